// A small dictionary of test record types, written into the company's own
// dictionary folder (it adds to the source tree's dictionary).
#pragma once
#include "erptest/company.h"

namespace dbtest {
inline void WriteTestDictionary(erptest::TestCompany& co) {
  co.File("dictionary/901.dd",
          "table 901 TESTTEIL\n"
          "sql TESTTEIL\n"
          "field 1 KZ      C1\n"
          "field 3 TEILENR C10   label Teilenummer\n"
          "field 4 LAGER   C3\n"
          "field 5 DATUM   d\n"
          "field 6 MENGE   N7.2\n"
          "field 7 TEXT    C20\n"
          "index 1 unique 3\n"
          "index 2 4 5 3\n"
          "index 3 atorbefore 4 5\n"
          "index 4 4\n");
}
}  // namespace dbtest
