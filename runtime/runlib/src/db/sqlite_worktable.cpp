// The work table 64 of the SQLite engine: DbsCreateTmpIndex gives an
// application a TEMP table of this connection with the record layout of a
// record type and one key made of some of its fields (index 1); records
// inserted into record type 64 are read back in that key's order. Dropped by
// DbsDropTmpIndex or at the application's end. Inside a unit of work the
// table is part of the unit: a temporary index created inside a level that
// is rolled back is gone with it.
// Not for: the tables of the dictionary's record types (sqlite_store.cpp).
#include <string>

#include "sqlite_store.h"

namespace rt {
namespace db {

unsigned long SqliteStore::CreateWorkTable(long appl, long rt, const long* fields) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  if (unsigned long guard = WorkGuard(appl)) return guard;
  DropWorkTable(appl);
  auto cur = dd::ForCompany(company_);
  const dd::TableDef* def = cur->Find(rt);
  if (!def || def->workTable) {
    SetLastError("temporary index: record type " + std::to_string(rt) + " is not in the data dictionary");
    return kUnknownTable;
  }
  auto t = std::make_unique<TableSpec>();
  t->rt = 64;
  t->temp = true;
  t->table = "temp.w64_" + std::to_string(appl);
  t->length = def->length;
  t->unitLevel = workLevels_;
  IndexSpec ix;
  ix.number = 1;
  for (int i = 0; fields && i < 10 && fields[i] != 0; ++i) {
    const dd::FieldDef* f = def->Field(fields[i]);
    if (!f) {
      SetLastError("temporary index: record type " + std::to_string(rt) + " has no field " +
                   std::to_string(fields[i]));
      return 2;
    }
    PartSpec p;
    p.pos = f->pos;
    p.len = f->len;
    FieldHigh(*f, p.high);
    ix.parts.push_back(p);
    ix.keyLength += p.len;
  }
  if (ix.parts.empty()) {
    SetLastError("temporary index without key fields");
    return 2;
  }
  t->indexes.push_back(ix);
  try {
    Exec("CREATE TEMP TABLE w64_" + std::to_string(appl) + "(isn INTEGER PRIMARY KEY AUTOINCREMENT, rec BLOB NOT NULL, k1 BLOB)");
    Exec("INSERT INTO temp.sqlite_sequence(name, seq) VALUES('w64_" + std::to_string(appl) + "', 1)");
    Exec("CREATE INDEX temp.w64_" + std::to_string(appl) + "_k1 ON w64_" + std::to_string(appl) + "(k1)");
  } catch (const std::exception& e) {
    SetLastError(e.what());
    return kDbError;
  }
  work_[appl] = std::move(t);
  DropCursors(appl, 64);
  return kOk;
}

unsigned long SqliteStore::DropWorkTable(long appl) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  auto it = work_.find(appl);
  if (it == work_.end()) return kOk;
  work_.erase(it);
  try {
    Exec("DROP TABLE IF EXISTS temp.w64_" + std::to_string(appl));
    Exec("DELETE FROM temp.sqlite_sequence WHERE name='w64_" + std::to_string(appl) + "'");
  } catch (...) {
  }
  DropCursors(appl, 64);
  return kOk;
}

}  // namespace db
}  // namespace rt
