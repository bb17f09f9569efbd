# Libraries of the purchasing code: currency conversion (EURO) and the shared
# record-field helpers (frame).
target_link_libraries(erp_purchasing PUBLIC euro erp_frame)

# PURINV exports the purchasing functions and records to other modules: it
# links this variant, compiled without ERP_HIDDEN_COPY, in which ERP_EXPORT
# gives them default visibility. Every other module links erp_purchasing (all
# hidden, its own copy).
add_library(erp_purchasing_exported STATIC ${purchasing_sources})
set_target_properties(erp_purchasing_exported PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
target_include_directories(erp_purchasing_exported PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
target_link_libraries(erp_purchasing_exported PUBLIC runlib euro erp_frame)
erp_use_pch(erp_purchasing_exported module)

# Benchmark: a price question over 10,000 conditions beside one indexed select.
if(benchmark_FOUND)
  file(GLOB purchasing_bench CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/bench/*.cpp)
  if(purchasing_bench)
    add_executable(purchasing_bench ${purchasing_bench})
    target_link_libraries(purchasing_bench PRIVATE erp_purchasing erptest benchmark::benchmark)
  endif()
endif()
