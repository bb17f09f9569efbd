# Precompiled headers: the standard headers most units include,
# runlib/scstring.h (in nearly every unit through the runtime headers) and,
# for tests, GoogleTest. Each is compiled once per kind and reused by every
# target of that kind, whose flags match:
#   runtime  default visibility: the runtime libraries and the test harness
#   module   hidden visibility: module objects and the common libraries
#   test     the test executables
# The kinds differ in visibility, which GCC does not check when it loads a
# precompiled header, so a target never borrows one of another kind; test
# executables are compiled as PIE, so their header is too. CMake adds
# -Winvalid-pch: a header that cannot be used is reported (an error in CI
# builds). ERP_PCH=OFF builds without them.
option(ERP_PCH "Precompiled headers for the runtime libraries, modules and tests" ON)

set(ERP_PCH_HEADERS
    <algorithm> <cctype> <cmath> <cstdio> <cstdlib> <cstring> <filesystem> <fstream> <functional> <map>
    <memory> <mutex> <optional> <set> <sstream> <stdexcept> <string> <string_view> <unordered_map> <vector>
    ${CMAKE_SOURCE_DIR}/runtime/runlib/include/runlib/scstring.h)

if(ERP_PCH)
  # ccache caches units that use a precompiled header only with this
  # sloppiness (set for the launcher's run, whatever ccache.conf says).
  if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "ccache")
    set(CMAKE_CXX_COMPILER_LAUNCHER env CCACHE_SLOPPINESS=pch_defines,time_macros ${CMAKE_CXX_COMPILER_LAUNCHER})
  endif()
  # Clang writes the times of the headers into a precompiled header and
  # refuses it when they differ; a header ccache hands back from an earlier
  # build (a fresh checkout with the same text) would fail every unit.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
  endif()
  set(owner ${CMAKE_BINARY_DIR}/pch/owner.cpp)
  file(CONFIGURE OUTPUT ${owner} CONTENT "// Compiles a shared precompiled header (cmake/pch.cmake).\n")
  add_library(erp_pch_runtime OBJECT ${owner})
  target_precompile_headers(erp_pch_runtime PRIVATE ${ERP_PCH_HEADERS})
  add_library(erp_pch_module OBJECT ${owner})
  set_target_properties(erp_pch_module PROPERTIES CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_precompile_headers(erp_pch_module PRIVATE ${ERP_PCH_HEADERS})
  add_library(erp_pch_test OBJECT ${owner})
  set_target_properties(erp_pch_test PROPERTIES POSITION_INDEPENDENT_CODE OFF)
  target_compile_options(erp_pch_test PRIVATE ${CMAKE_CXX_COMPILE_OPTIONS_PIE})
  target_link_libraries(erp_pch_test PRIVATE GTest::gtest)
  target_precompile_headers(erp_pch_test PRIVATE ${ERP_PCH_HEADERS} <gtest/gtest.h>)
endif()

# erp_use_pch(TARGET KIND): TARGET uses the precompiled header of KIND
# (runtime, module or test).
# GCC before 13 does not keep the "#pragma GCC diagnostic" lines of a header
# in its precompiled form, so the three warnings libstdc++ switches off in
# char_traits.h (false alarms on inlined string copies) come back in every
# unit that uses one; they stay on where no precompiled header is used.
function(erp_use_pch target kind)
  if(ERP_PCH)
    target_precompile_headers(${target} REUSE_FROM erp_pch_${kind})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
      target_compile_options(${target} PRIVATE -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
    endif()
  endif()
endfunction()
