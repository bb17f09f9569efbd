target_link_libraries(erp_hooks PUBLIC erpxml)
target_link_libraries(erp_hooks PUBLIC hookrt)
