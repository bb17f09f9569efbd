# holeIniWert and DDFeldDefiniert come from the shared module procedures, the
# field vocabulary from the frame library.
target_link_libraries(erp_contract PUBLIC erp_modutil erp_frame)
