# The script engine behind the classes, the XML runtime behind the wrapper and
# the field-and-text vocabulary of the frame.
target_link_libraries(erp_hooks PUBLIC erpxml hookrt erp_frame)
