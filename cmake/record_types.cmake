# Record-type names for the code: one constant per record type of the data
# dictionary ("table 6 TEILESTAMM" in data/dictionary/*.dd gives
# rtype::TEILESTAMM = 6), so module code names record types instead of
# comparing bare numbers. The header is written at configure time and only
# when its text changes; every .dd file is a configure dependency, so a new or
# renamed record type regenerates it on the next build.
file(GLOB erp_dd_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/dictionary/*.dd)
list(SORT erp_dd_files)
set(erp_rtype_lines "")
foreach(dd ${erp_dd_files})
  file(STRINGS ${dd} table_line REGEX "^table[ \t]+[0-9]+[ \t]+[A-Za-z_][A-Za-z0-9_]*")
  if(table_line)
    list(GET table_line 0 first)
    string(REGEX MATCH "^table[ \t]+([0-9]+)[ \t]+([A-Za-z_][A-Za-z0-9_]*)" _ "${first}")
    string(APPEND erp_rtype_lines "inline constexpr long ${CMAKE_MATCH_2} = ${CMAKE_MATCH_1};\n")
  endif()
endforeach()
set(erp_rtype_header ${CMAKE_BINARY_DIR}/generated/runlib/record_types.h)
set(erp_rtype_text "// Generated from data/dictionary/*.dd at configure time; do not edit.
// Record-type numbers by their dictionary names.
#pragma once

namespace rtype {
${erp_rtype_lines}}  // namespace rtype
")
file(CONFIGURE OUTPUT ${erp_rtype_header} CONTENT "${erp_rtype_text}" @ONLY)
