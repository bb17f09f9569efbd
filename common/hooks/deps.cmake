# The script engine behind the classes, the XML runtime behind the wrapper,
# the field-and-text vocabulary of the frame and the GUI callbacks (STKPST
# start).
target_link_libraries(erp_hooks PUBLIC erpxml hookrt erp_frame winlib)
