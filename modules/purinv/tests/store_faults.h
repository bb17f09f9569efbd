// Fault injection for the price effects: triggers in the company's SQLite
// store refuse the writes of one record type from the first write of another
// on, as a full disk would. A roll back of the write that armed the fault
// disarms it again.
#pragma once
#include <sqlite3.h>

#include <cstdio>
#include <string>

#include "erptest/company.h"

namespace purinvtest {

inline bool FailWritesAfter(erptest::TestCompany& tc, long after, long failing) {
  auto table = [](long rt) {
    char b[16];
    std::snprintf(b, sizeof b, "r%03ld", rt);
    return std::string(b);
  };
  sqlite3* db = nullptr;
  std::string file = (tc.root() / "data" / "company.db").string();
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return false;
  }
  sqlite3_busy_timeout(db, 5000);
  const std::string a = table(after), f = table(failing);
  const std::string armed = " WHEN EXISTS(SELECT 1 FROM test_fault_armed) BEGIN SELECT RAISE(ABORT, "
                            "'injected write failure'); END;";
  std::string sql = "CREATE TABLE IF NOT EXISTS test_fault_armed(x);"
                    "CREATE TRIGGER test_fault_arm_update AFTER UPDATE ON " + a +
                    " BEGIN INSERT INTO test_fault_armed VALUES(1); END;"
                    "CREATE TRIGGER test_fault_update BEFORE UPDATE ON " + f + armed;
  bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

}  // namespace purinvtest
