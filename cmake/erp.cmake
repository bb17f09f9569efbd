# Build helpers shared by every folder.

# erp_add_test(NAME SOURCES... LIBS lib...)
# One GoogleTest executable registered with CTest; tests are discovered at test
# time so the build stays fast. The working directory is the source root so
# tests find data/ (dictionary, messages, masks, forms, demo).
function(erp_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} erptest GTest::gtest GTest::gtest_main Threads::Threads)
  target_compile_definitions(${name} PRIVATE ERP_SOURCE_ROOT="${CMAKE_SOURCE_DIR}"
                             ERP_MODULE_DIR="${CMAKE_BINARY_DIR}/modules")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                       DISCOVERY_TIMEOUT 30)
endfunction()

# erp_add_module(NAME SOURCES... LIBS lib...)
# A deliverable: shared library lib<lower-case name>.so in build/modules whose
# only exported symbols are those marked ERP_EXPORT (entry functions and the
# business functions other modules call).
function(erp_add_module name)
  cmake_parse_arguments(M "" "" "SOURCES;LIBS" ${ARGN})
  string(TOLOWER ${name} lname)
  add_library(${lname} SHARED ${M_SOURCES})
  set_target_properties(${lname} PROPERTIES
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/modules
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_libraries(${lname} PUBLIC runlib ${M_LIBS})
endfunction()

# erp_add_common(NAME)
# A folder of common/: static library erp_<NAME> from its *.cpp, linked into
# every module that contains this code, built with hidden visibility so each
# module keeps its own copy and statics; optional deps.cmake for extra links;
# tests/*.cpp become common_<NAME>_test.
function(erp_add_common name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_library(erp_${name} STATIC ${sources})
  set_target_properties(erp_${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_include_directories(erp_${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
  target_link_libraries(erp_${name} PUBLIC runlib)
  set(${name}_sources ${sources})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/deps.cmake)
    include(${CMAKE_CURRENT_SOURCE_DIR}/deps.cmake)
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(tests)
    erp_add_test(common_${name}_test SOURCES ${tests} LIBS erp_${name})
  endif()
endfunction()
