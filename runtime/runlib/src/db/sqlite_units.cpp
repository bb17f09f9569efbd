// The units of work of the SQLite engine. The company's connection of this
// process is shared by all its applications, so a unit is the connection's
// transaction, owned by one application: the first level is BEGIN IMMEDIATE
// (the unit holds the database's write lock until it ends; writers of other
// processes wait up to the busy timeout and then fail with 97) plus a
// savepoint, every further level a savepoint of the same name. While a unit
// is open, other applications of this process may read (they see the unit's
// writes so far) and take or release record locks; every other write of
// theirs is refused (97), so no unit ever takes another application's writes
// with it. Other processes see the unit's records and locks when it commits.
//
// Lock rows are written through the same transaction, but locks are not part
// of a unit: a roll back puts the lock rows of this process back as they
// stood before it, so a lock stays held or released as the calls inside the
// unit reported.
// Not for: the transaction of a single call (Begin/Commit/Rollback in
// sqlite_store.cpp), the lock rules themselves (sqlite_locks.cpp).
#include <cstdlib>
#include <string>
#include <vector>

#include "sqlite_store.h"

namespace rt {
namespace db {

namespace {

// One value of a lock row, whatever its column.
struct Cell {
  int type = SQLITE_NULL;
  long long i = 0;
  double d = 0;
  std::string b;
  bool operator==(const Cell& o) const { return type == o.type && i == o.i && d == o.d && b == o.b; }
};

// The lock rows of one process, every column as stored.
struct LockRows {
  std::vector<std::string> columns;
  std::vector<std::vector<Cell>> rows;
  bool operator==(const LockRows& o) const { return rows == o.rows; }
};

LockRows ReadLockRows(sqlite3* db, long pid) {
  LockRows out;
  Stmt q;
  q.Prepare(db, "SELECT * FROM dbs_locks WHERE pid=?1 ORDER BY rt, isn");
  sqlite3_bind_int64(q.get(), 1, pid);
  int n = sqlite3_column_count(q.get());
  for (int c = 0; c < n; ++c) out.columns.push_back(sqlite3_column_name(q.get(), c));
  int rc;
  while ((rc = sqlite3_step(q.get())) == SQLITE_ROW) {
    std::vector<Cell> row(static_cast<size_t>(n));
    for (int c = 0; c < n; ++c) {
      Cell& v = row[static_cast<size_t>(c)];
      v.type = sqlite3_column_type(q.get(), c);
      if (v.type == SQLITE_INTEGER) v.i = sqlite3_column_int64(q.get(), c);
      else if (v.type == SQLITE_FLOAT) v.d = sqlite3_column_double(q.get(), c);
      else if (v.type == SQLITE_TEXT) v.b = ColText(q.get(), c);
      else if (v.type == SQLITE_BLOB) v.b = ColBlob(q.get(), c);
    }
    out.rows.push_back(std::move(row));
  }
  if (rc != SQLITE_DONE) throw std::runtime_error(std::string("lock rows: ") + sqlite3_errmsg(db));
  return out;
}

// Replaces the lock rows of the process by `rows`.
void WriteLockRows(sqlite3* db, long pid, const LockRows& rows) {
  Stmt del;
  del.Prepare(db, "DELETE FROM dbs_locks WHERE pid=?1");
  sqlite3_bind_int64(del.get(), 1, pid);
  if (sqlite3_step(del.get()) != SQLITE_DONE) throw std::runtime_error(std::string("lock rows: ") + sqlite3_errmsg(db));
  if (rows.rows.empty()) return;
  std::string cols, params;
  for (size_t c = 0; c < rows.columns.size(); ++c) {
    cols += (c ? ", \"" : "\"") + rows.columns[c] + "\"";
    params += (c ? ", ?" : "?") + std::to_string(c + 1);
  }
  Stmt put;
  put.Prepare(db, "INSERT OR REPLACE INTO dbs_locks(" + cols + ") VALUES(" + params + ")");
  for (const auto& row : rows.rows) {
    Reset r(put.get());
    for (size_t c = 0; c < row.size(); ++c) {
      int at = static_cast<int>(c + 1);
      const Cell& v = row[c];
      if (v.type == SQLITE_INTEGER) sqlite3_bind_int64(put.get(), at, v.i);
      else if (v.type == SQLITE_FLOAT) sqlite3_bind_double(put.get(), at, v.d);
      else if (v.type == SQLITE_TEXT) sqlite3_bind_text(put.get(), at, v.b.c_str(), -1, SQLITE_TRANSIENT);
      else if (v.type == SQLITE_BLOB) BindBlob(put.get(), at, v.b);
      else sqlite3_bind_null(put.get(), at);
    }
    if (sqlite3_step(put.get()) != SQLITE_DONE)
      throw std::runtime_error(std::string("lock rows: ") + sqlite3_errmsg(db));
  }
}

}  // namespace

unsigned long SqliteStore::WorkGuard(long appl) {
  if (workLevels_ == 0 || appl == workAppl_ || (appl == 0 && CurrentAppl() == workAppl_)) return kOk;
  SetLastError("application " + std::to_string(appl) + " cannot write while application " +
               std::to_string(workAppl_) + " has a unit of work open on this company in this process");
  return kDbError;
}

bool SqliteStore::WorkLost() {
  if (workLevels_ == 0) return false;
  if (!workLost_ && !sqlite3_get_autocommit(db_)) return false;
  if (!workLost_)
    SetLastError("the unit of work of application " + std::to_string(workAppl_) +
                 " was rolled back by a database error (" + sqlite3_errmsg(db_) +
                 "); nothing more is written for it until it ends");
  workLost_ = true;
  return true;
}

unsigned long SqliteStore::BeginWork(long appl) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  if (appl == 0 || !ApplFind(appl)) {
    SetLastError("a unit of work needs a running application (handle " + std::to_string(appl) + ")");
    return kDbError;
  }
  if (workLevels_ > 0) {
    if (appl != workAppl_) return WorkGuard(appl);
    if (WorkLost()) return kDbError;
    if (!StepOnce(unitSave_, "SAVEPOINT dbs_unit")) {
      SetLastError(std::string("begin unit of work: ") + sqlite3_errmsg(db_));
      return kDbError;
    }
    ++workLevels_;
    return kOk;
  }
  if (!sqlite3_get_autocommit(db_)) {
    SetLastError("begin unit of work: the store is inside a transaction");
    return kDbError;
  }
  // BEGIN IMMEDIATE waits (busy timeout) for a writer of another process.
  if (!StepOnce(begin_, "BEGIN IMMEDIATE")) {
    SetLastError(std::string("begin unit of work: ") + sqlite3_errmsg(db_));
    return kDbError;
  }
  if (!StepOnce(unitSave_, "SAVEPOINT dbs_unit")) {
    SetLastError(std::string("begin unit of work: ") + sqlite3_errmsg(db_));
    StepOnce(rollback_, "ROLLBACK");
    return kDbError;
  }
  workAppl_ = appl;
  workLevels_ = 1;
  writeMarks_.clear();
  workLost_ = false;
  return kOk;
}

unsigned long SqliteStore::CommitWork(long appl) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  if (workLevels_ == 0 || appl != workAppl_) {
    SetLastError("application " + std::to_string(appl) + " has no unit of work open");
    return kNoWork;
  }
  if (WorkLost()) {
    // The level ends; what it wrote is gone already.
    EndLostLevel();
    return kDbError;
  }
  long level = workLevels_;
  bool done = level > 1 ? StepOnce(unitRelease_, "RELEASE dbs_unit") : StepOnce(commit_, "COMMIT");
  if (!done) {
    std::string why = sqlite3_errmsg(db_);
    // A unit that cannot be committed is taken back whole.
    while (workLevels_ > 0 && RollbackLevel() == kOk) {
    }
    SetLastError("commit unit of work: " + why + "; the unit of work was rolled back");
    return kDbError;
  }
  --workLevels_;
  // What the level built now belongs to the level around it (or stays).
  for (auto& [rt, t] : specs_)
    if (t->unitLevel > workLevels_) t->unitLevel = workLevels_;
  for (auto& [a, t] : work_)
    if (t->unitLevel > workLevels_) t->unitLevel = workLevels_;
  if (workLevels_ == 0) workAppl_ = 0;
  return kOk;
}

unsigned long SqliteStore::RollbackWork(long appl) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  if (workLevels_ == 0 || appl != workAppl_) {
    SetLastError("application " + std::to_string(appl) + " has no unit of work open");
    return kNoWork;
  }
  return RollbackLevel();
}

unsigned long SqliteStore::RollbackLevel() {
  long level = workLevels_;
  if (WorkLost()) {
    EndLostLevel();
    return kDbError;
  }
  try {
    LockRows before = ReadLockRows(db_, pid_);
    if (!StepOnce(unitRollbackTo_, "ROLLBACK TO dbs_unit"))
      throw std::runtime_error(std::string("roll back: ") + sqlite3_errmsg(db_));
    if (!(ReadLockRows(db_, pid_) == before)) WriteLockRows(db_, pid_, before);
    if (!StepOnce(unitRelease_, "RELEASE dbs_unit"))
      throw std::runtime_error(std::string("roll back: ") + sqlite3_errmsg(db_));
    if (level == 1 && !StepOnce(commit_, "COMMIT"))
      throw std::runtime_error(std::string("roll back: ") + sqlite3_errmsg(db_));
  } catch (const std::exception& e) {
    // The level cannot be rolled back on its own: the whole unit is, locks
    // taken inside it with it.
    SetLastError(std::string("unit of work: ") + e.what() + "; the whole unit was rolled back");
    if (!sqlite3_get_autocommit(db_)) StepOnce(rollback_, "ROLLBACK");
    workLevels_ = 0;
    workAppl_ = 0;
    workLost_ = false;
    ForgetRolledBack(1);
    return kDbError;
  }
  if (--workLevels_ == 0) workAppl_ = 0;
  ForgetRolledBack(level);
  return kOk;
}

void SqliteStore::EndLostLevel() {
  if (--workLevels_ == 0) {
    workAppl_ = 0;
    workLost_ = false;
  }
  ForgetRolledBack(1);
}

void SqliteStore::AbandonWork() {
  while (workLevels_ > 0) RollbackLevel();
}

void SqliteStore::ForgetRolledBack(long level) {
  lastSpec_ = nullptr;
  for (auto it = specs_.begin(); it != specs_.end();) {
    if (it->second->unitLevel >= level) it = specs_.erase(it);
    else ++it;
  }
  for (auto it = work_.begin(); it != work_.end();) {
    if (it->second->unitLevel >= level) {
      DropCursors(it->first, 64);
      it = work_.erase(it);
    } else {
      ++it;
    }
  }
  // A work table dropped inside the level came back with the roll back: its
  // application has none any more.
  std::vector<std::string> orphans;
  {
    Stmt q;
    q.Prepare(db_, "SELECT name FROM temp.sqlite_master WHERE type='table' AND name GLOB 'w64_*'");
    while (sqlite3_step(q.get()) == SQLITE_ROW) {
      std::string name = ColText(q.get(), 0);
      long owner = std::atol(name.c_str() + 4);
      if (work_.find(owner) == work_.end()) orphans.push_back(name);
    }
  }
  for (const auto& name : orphans) {
    try {
      Exec("DROP TABLE IF EXISTS temp." + name);
      Exec("DELETE FROM temp.sqlite_sequence WHERE name='" + name + "'");
    } catch (...) {
    }
  }
  // Rows read ahead may hold records the roll back took away.
  for (auto& [key, c] : cursors_) c.Restart();
}

}  // namespace db
}  // namespace rt
