# The record-buffer layer keeps its lists in position tables (GRIDRT) and
# reads fields through the frame's field helpers. Number formatting comes from
# the host (the module's own purchasing library).
target_link_libraries(erp_rcbuf PUBLIC gridrt erp_frame erp_modutil)
