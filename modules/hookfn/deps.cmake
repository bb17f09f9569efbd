# Further libraries of HOOKFN: currency conversion of the order reconciliation.
target_link_libraries(hookfn PRIVATE euro)
