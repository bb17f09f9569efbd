# The script engine behind the classes and the XML runtime behind the wrapper.
target_link_libraries(erp_hooks PUBLIC erpxml hookrt)
