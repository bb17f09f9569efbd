# Build helpers shared by every folder: test executables, modules
# (deliverables), the common libraries, and the check that a module's private
# headers stay inside it.

# erp_add_test(NAME SOURCES... LIBS lib...)
# One GoogleTest executable registered with CTest; tests are discovered at test
# time so the build stays fast. The working directory is the source root so
# tests find data/ (dictionary, messages, masks, forms, demo).
function(erp_add_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  erp_use_pch(${name} test)
  target_link_libraries(${name} PRIVATE ${T_LIBS} erptest GTest::gtest GTest::gtest_main Threads::Threads)
  target_compile_definitions(${name} PRIVATE ERP_SOURCE_ROOT="${CMAKE_SOURCE_DIR}"
                             ERP_MODULE_DIR="${CMAKE_BINARY_DIR}/modules")
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
                       DISCOVERY_TIMEOUT 30)
endfunction()

# erp_add_module(NAME [LIBS lib...])
# A deliverable from the *.cpp of the calling folder (modules/<name>/):
# - <name>_objects: the sources compiled once (hidden visibility, PIC), with
#   the module folder on the include path PRIVATE and include/ (what other
#   deliverables call, include/<name>/*.h) PUBLIC where it exists;
# - <name>: lib<lower-case name>.so in build/modules from those objects, whose
#   only exported symbols are those marked ERP_EXPORT (runlib/export.h);
# - <name>_test: tests/*.cpp with the same objects, so tests can drive single
#   procedures and include the module's private headers; it exports what the
#   library exports (ERP_EXPORT), so tests find those functions by name, and
#   depends on the library because tests may load modules by name;
# - bench/ when Google Benchmark is found and the folder has a CMakeLists.txt.
# LIBS names what the module links (runlib always).
function(erp_add_module name)
  cmake_parse_arguments(M "" "" "LIBS" ${ARGN})
  string(TOLOWER ${name} lname)
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  add_library(${lname}_objects OBJECT ${sources})
  set_target_properties(${lname}_objects PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
                        POSITION_INDEPENDENT_CODE ON)
  target_include_directories(${lname}_objects PRIVATE ${dir})
  target_link_libraries(${lname}_objects PUBLIC runlib ${M_LIBS})
  erp_use_pch(${lname}_objects module)

  add_library(${lname} SHARED $<TARGET_OBJECTS:${lname}_objects>)
  set_target_properties(${lname} PROPERTIES LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/modules)
  target_link_libraries(${lname} PUBLIC runlib ${M_LIBS})
  if(IS_DIRECTORY ${dir}/include)
    target_include_directories(${lname}_objects PUBLIC ${dir}/include)
    target_include_directories(${lname} PUBLIC ${dir}/include)
  endif()

  file(GLOB tests CONFIGURE_DEPENDS ${dir}/tests/*.cpp)
  if(tests)
    erp_add_test(${lname}_test SOURCES ${tests} $<TARGET_OBJECTS:${lname}_objects> LIBS ${M_LIBS})
    target_include_directories(${lname}_test PRIVATE ${dir})
    if(IS_DIRECTORY ${dir}/include)
      target_include_directories(${lname}_test PRIVATE ${dir}/include)
    endif()
    set_target_properties(${lname}_test PROPERTIES ENABLE_EXPORTS ON)
    add_dependencies(${lname}_test ${lname})
  endif()

  if(benchmark_FOUND AND EXISTS ${dir}/bench/CMakeLists.txt)
    add_subdirectory(bench)
  endif()

  # For erp_check_module_headers: the module's own headers, private and public.
  file(GLOB private_headers RELATIVE ${dir} CONFIGURE_DEPENDS ${dir}/*.h)
  file(GLOB public_headers RELATIVE ${dir}/include CONFIGURE_DEPENDS ${dir}/include/${lname}/*.h)
  set_target_properties(${lname}_objects PROPERTIES ERP_PRIVATE_HEADERS "${private_headers}"
                        ERP_PUBLIC_HEADERS "${public_headers}")
  set_property(GLOBAL APPEND PROPERTY ERP_MODULES ${lname})
endfunction()

# erp_check_module_headers()
# Called once after every module is added. For each module with private
# headers, CTest compiles small probes that fail when one of them is
# reachable (by its bare name or as "<module>/<header>"):
# - <module>_headers_for_users: with the include path a deliverable linking
#   the module gets; every public header must compile there on its own;
# - <module>_headers_for_<other>: with the include path of each other module.
# The probes only ask __has_include, so no other compile error can pass as
# "not reachable"; each also checks that the include path is the real one.
function(erp_check_module_headers)
  get_property(modules GLOBAL PROPERTY ERP_MODULES)
  set(std ${CMAKE_CXX${CMAKE_CXX_STANDARD}_EXTENSION_COMPILE_OPTION})
  set(probes ${CMAKE_BINARY_DIR}/header_checks)
  foreach(m ${modules})
    get_target_property(private ${m}_objects ERP_PRIVATE_HEADERS)
    get_target_property(public ${m}_objects ERP_PUBLIC_HEADERS)
    if(NOT private)
      continue()
    endif()
    foreach(user users ${modules})
      if(user STREQUAL m)
        continue()
      endif()
      set(own "")
      if(user STREQUAL "users")
        set(includes "$<TARGET_PROPERTY:${m},INTERFACE_INCLUDE_DIRECTORIES>")
        set(text "// Generated: what a deliverable linking ${m} sees of it.\n")
        foreach(h ${public})
          string(APPEND text "#include \"${h}\"\n")
        endforeach()
      else()
        set(includes "$<TARGET_PROPERTY:${user}_objects,INCLUDE_DIRECTORIES>")
        get_target_property(own ${user}_objects ERP_PRIVATE_HEADERS)
        set(text "// Generated: what ${user} sees of ${m}.\n")
      endif()
      string(APPEND text "#if !__has_include(\"runlib/scstring.h\")\n#error \"not the include path of a module\"\n#endif\n")
      foreach(h ${private})
        set(spellings ${m}/${h})
        if(NOT h IN_LIST own)
          list(APPEND spellings ${h})
        endif()
        foreach(s ${spellings})
          string(APPEND text "#if __has_include(\"${s}\")\n#error \"private header ${s} of ${m} is reachable\"\n#endif\n")
        endforeach()
      endforeach()
      file(CONFIGURE OUTPUT ${probes}/${m}_for_${user}.cpp CONTENT "${text}")
      add_test(NAME ${m}_headers_for_${user}
               COMMAND ${CMAKE_CXX_COMPILER} ${std} -fsyntax-only "-I$<JOIN:${includes},;-I>"
                       ${probes}/${m}_for_${user}.cpp
               COMMAND_EXPAND_LISTS)
    endforeach()
  endforeach()
endfunction()

# erp_add_common(NAME)
# A folder of common/: static library erp_<NAME> from its *.cpp, linked into
# every module that contains this code, built with hidden visibility and
# ERP_HIDDEN_COPY so each module keeps its own copy and statics; optional
# deps.cmake for extra links; tests/*.cpp become common_<NAME>_test.
function(erp_add_common name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_library(erp_${name} STATIC ${sources})
  set_target_properties(erp_${name} PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_compile_definitions(erp_${name} PRIVATE ERP_HIDDEN_COPY)
  target_include_directories(erp_${name} PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/..)
  target_link_libraries(erp_${name} PUBLIC runlib)
  erp_use_pch(erp_${name} module)
  set(${name}_sources ${sources})
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/deps.cmake)
    include(${CMAKE_CURRENT_SOURCE_DIR}/deps.cmake)
  endif()
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(tests)
    erp_add_test(common_${name}_test SOURCES ${tests} LIBS erp_${name})
  endif()
endfunction()
