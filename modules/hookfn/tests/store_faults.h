// Fault injection for tests of business functions that write several
// records: triggers in the company's SQLite store refuse the writes of one
// record type from the first write of another on, as a full disk or a broken
// database would refuse them. The store reports such a refused write as a
// failed write (status 14). A test shows with it what a failure between two
// writes of one call leaves behind.
#pragma once
#include <sqlite3.h>

#include <cstdio>
#include <string>

#include "erptest/company.h"

namespace storefaults {

// The store table of a record type (the SQLite engine names it r<rt>).
inline std::string Table(long rt) {
  char b[16];
  std::snprintf(b, sizeof b, "r%03ld", rt);
  return b;
}

// From the first insert or update of record type `after` on, every insert
// and update of record type `failing` is refused (both tables must exist).
// A roll back of the write that armed the fault disarms it again. False,
// with the reason in `why`, when the triggers cannot be made.
inline bool FailWritesAfter(erptest::TestCompany& tc, long after, long failing, std::string& why) {
  sqlite3* db = nullptr;
  std::string file = (tc.root() / "data" / "company.db").string();
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    why = db ? sqlite3_errmsg(db) : "out of memory";
    sqlite3_close(db);
    return false;
  }
  sqlite3_busy_timeout(db, 5000);
  const std::string a = Table(after), f = Table(failing);
  const std::string armed = " WHEN EXISTS(SELECT 1 FROM test_fault_armed) BEGIN SELECT RAISE(ABORT, "
                            "'injected write failure'); END;";
  std::string sql = "CREATE TABLE IF NOT EXISTS test_fault_armed(x);"
                    "CREATE TRIGGER test_fault_arm_insert AFTER INSERT ON " + a +
                    " BEGIN INSERT INTO test_fault_armed VALUES(1); END;"
                    "CREATE TRIGGER test_fault_arm_update AFTER UPDATE ON " + a +
                    " BEGIN INSERT INTO test_fault_armed VALUES(1); END;"
                    "CREATE TRIGGER test_fault_insert BEFORE INSERT ON " + f + armed +
                    "CREATE TRIGGER test_fault_update BEFORE UPDATE ON " + f + armed;
  char* err = nullptr;
  bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) == SQLITE_OK;
  if (!ok) why = err ? err : "?";
  sqlite3_free(err);
  sqlite3_close(db);
  return ok;
}

}  // namespace storefaults
