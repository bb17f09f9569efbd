// The SQLite engine of the record store (not a public header; the Dbs*
// calls reach it through engine.h).
//
// One database file <company>/data/company.db in WAL mode. Per record type a
// table r<rt> (isn INTEGER PRIMARY KEY AUTOINCREMENT, rec BLOB, k<i> BLOB per
// index) with an SQL index on every key column; isn 1 is kept free for the
// table's default record (dbs_defaults). Locks live in dbs_locks, shared by
// every process that opens the company (SqliteLocks). Per application:
// cursors (position and key range per record type and index), the work
// table 64 of the temporary index (a TEMP table of this connection) and the
// unit of work (one connection per company and process: the unit of one
// application is the connection's transaction, its levels savepoints).
// The code: sqlite_store.cpp (tables, cursors, reads and writes),
// sqlite_locks.cpp (the lock table), lock_holder.cpp (whether a lock's
// process still runs), sqlite_worktable.cpp (work table 64),
// sqlite_check.cpp (the store file: there, a store, sound),
// sqlite_units.cpp (units of work).
#pragma once
#include <sqlite3.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "dbimpl.h"
#include "engine.h"
#include "keys.h"
#include "lock_holder.h"
#include "runlib/company.h"
#include "runlib/dd.h"

namespace rt {
namespace db {

// ---- SQLite helpers of the engine's files ----
// Resets and clears a statement when the scope ends.
struct Reset {
  sqlite3_stmt* s;
  explicit Reset(sqlite3_stmt* st) : s(st) {}
  ~Reset() {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
};
inline void BindBlob(sqlite3_stmt* s, int i, const std::string& v) {
  sqlite3_bind_blob(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
}
inline std::string ColBlob(sqlite3_stmt* s, int i) {
  const void* p = sqlite3_column_blob(s, i);
  int n = sqlite3_column_bytes(s, i);
  return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
}
inline std::string ColText(sqlite3_stmt* s, int i) {
  const unsigned char* p = sqlite3_column_text(s, i);
  return p ? reinterpret_cast<const char*>(p) : "";
}
// Binds integers to the parameters 1, 2, ... of s.
template <class... V>
void BindInts(sqlite3_stmt* s, V... v) {
  int i = 0;
  (sqlite3_bind_int64(s, ++i, static_cast<sqlite3_int64>(v)), ...);
}
// Runs SQL without results; throws std::runtime_error with SQLite's text.
void ExecSql(sqlite3* db, const std::string& sql);
// A read that failed (SQLite answered neither a row nor "done": a damaged
// file, an I/O error): rolls back an open transaction and throws
// std::runtime_error with what and SQLite's text (the call gives 97).
[[noreturn]] void ThrowDbError(sqlite3* db, const std::string& what);
// The result of sqlite3_step on a read: SQLITE_ROW or SQLITE_DONE, else
// ThrowDbError.
int StepRead(sqlite3* db, sqlite3_stmt* s, const char* what);

class Stmt {
 public:
  Stmt() = default;
  Stmt(const Stmt&) = delete;
  Stmt& operator=(const Stmt&) = delete;
  ~Stmt() { Finalize(); }
  void Finalize() {
    if (s_) sqlite3_finalize(s_);
    s_ = nullptr;
  }
  void Prepare(sqlite3* db, const std::string& sql);
  sqlite3_stmt* get() const { return s_; }
  explicit operator bool() const { return s_ != nullptr; }

 private:
  sqlite3_stmt* s_ = nullptr;
};

// The statements of an index (each gives isn, rec; a row's key is built
// from its record): select (ge, le) and the fetch batches.
struct IndexStmts {
  Stmt ge, le, sameNext, gt, samePrev, lt, first, last;
};

struct TableSpec {
  long rt = 0;
  std::string table;   // SQL name of the store table (r006, temp.w64_12)
  long length = 0;
  bool temp = false;
  std::vector<IndexSpec> indexes;
  const dd::TableDef* def = nullptr;  // dictionary entry it was built from
  // Prepared statements (built on first use).
  bool prepared = false;
  Stmt insert, insertAt, update, del, byIsn, count, seqOf;
  std::vector<std::unique_ptr<IndexStmts>> ix;  // parallel to indexes
  long generation = 0;  // bumped by every write of this process
  // Level of the unit of work that was open when the spec was built (0
  // none): rolling that level back may take the table itself back.
  long unitLevel = 0;
  const IndexSpec* Index(long n) const;
  // The statements of index ix (one of indexes).
  IndexStmts& StmtsOf(const IndexSpec& ix) { return *this->ix[static_cast<size_t>(&ix - indexes.data())]; }
};

struct Row {
  long long isn = 0;
  std::string rec;
  std::string key;
};

struct Cursor {
  enum State { kNone, kAt, kBegin, kEnd } state = kNone;
  std::string key;
  long long isn = 0;
  bool selected = false;    // a select set the range
  std::string range;        // key prefix of the range ("" = none)
  // Rows read ahead in the last fetch direction: their records stand back
  // to back in `arena` (kept between batches, so a fetch loop allocates
  // nothing per row); a row's key is built from its record when delivered.
  struct Ahead {
    long long isn;
    size_t rec, recLen;  // offset and length in arena
  };
  std::vector<Ahead> ahead;
  std::string arena;
  size_t next = 0;
  bool forward = true;
  long generation = -1;
  size_t batch = 16;
  std::string_view RecOf(const Ahead& a) const { return {arena.data() + a.rec, a.recLen}; }
  // Forgets the rows read ahead; the next fetch starts with a small batch.
  void Restart() {
    ahead.clear();
    arena.clear();
    next = 0;
    batch = 16;
  }
  // Stands on row.
  void At(const Row& row) {
    state = kAt;
    key = row.key;
    isn = row.isn;
  }
};

// ---- The lock table (sqlite_locks.cpp) ----
// dbs_locks: one row per lock, record locks with isn > 0 and table locks
// (kind "P" protect, "L" lock) with isn 0, each with its holder: application,
// process id, the process's start time and the name of the process's holder
// file (lock_holder.h). A holder whose file is no longer locked (its process
// is gone, in whatever PID namespace it ran), or whose application ended,
// holds nothing. Rows without a holder file name (written before there were
// holder files) are judged by process id and start time.
struct Holder {
  long appl = 0;
  long pid = 0;
  long long pstart = 0;
  std::string holder;  // holder file name ("" in old rows)
};

class SqliteLocks {
 public:
  // Prepares the statements (dbs_locks exists; the holder column is added
  // to an older table) and opens this process's holder file in holdersDir.
  // Throws std::runtime_error when either fails.
  void Prepare(sqlite3* db, long pid, long long pstart, const fs::path& holdersDir);
  // Finalizes the statements and removes the holder file.
  void Finalize();

  // True when h is appl of this store (same holder file, not a forked child).
  bool IsMe(long appl, const Holder& h) const;
  bool HolderAlive(const Holder& h);
  // The conflict status of appl's lock family (641 / 41 / 513).
  unsigned long ConflictStatus(long appl) const;
  // The lock on rt/isn (0: the table lock): false when there is none.
  bool Find(long rt, long long isn, Holder& h, std::string* kind = nullptr);
  // Removes the lock on rt/isn left by an application that is gone (throws
  // on a database error).
  void DropDead(long rt, long long isn);
  // True when an application other than appl, still alive, holds a record
  // lock on rt.
  bool ForeignRecordLocks(long appl, long rt);
  // 0 when appl may write rt/isn (isn 0: the table), else 40 (table locked
  // or protected) / 41 (record locked); locks of dead holders are dropped.
  unsigned long WriteAllowed(long appl, long rt, long long isn);
  // Locks rt/isn for appl (inside a write transaction): 0, 40, a conflict
  // status, or kDbError when the lock row cannot be written. Throws (the
  // call gives 97) in a forked child that uses its parent's store: its locks
  // would count as the parent's.
  unsigned long Acquire(long appl, long rt, long long isn);
  // The sqlite3_step result; throws in a forked child using its parent's store.
  int Put(long appl, long rt, long long isn, const char* kind);
  int Drop(long appl, long rt, long long isn);                   // the sqlite3_step result
  int DropOnTable(long appl, long rt);                           // appl's record locks on rt
  int DropAll(long appl);                                        // every lock of appl
  // Every record lock on rt (DeleteAll; throws on a database error).
  void DropRecordLocks(long rt);
  // Every lock of this store's holder (the store closes; throws on a
  // database error; nothing in a forked child).
  void DropProcess();
  bool Latest(long rt, unsigned long isn, std::string& user, std::string& station, long& pid, long& appl);
  bool Client(long pid, std::string& user, std::string& station);

 private:
  sqlite3* db_ = nullptr;
  long pid_ = 0;
  long long pstart_ = 0;
  fs::path holdersDir_;
  HolderFile me_;
  Stmt get_, put_, del_, delRt_, delAppl_, foreignRt_, latest_, byPid_;
};

class SqliteStore final : public StorageEngine {
 public:
  explicit SqliteStore(Company& c);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  unsigned long Select(long appl, long rt, long lock, long index, SCString& buf, unsigned long& isn) override;
  unsigned long Fetch(long appl, long rt, long lock, long index, SCString& buf, unsigned long& isn,
                      bool forward) override;
  unsigned long SelectIsn(long appl, long rt, long lock, long index, SCString& buf, unsigned long isn,
                          bool lockAlways) override;
  unsigned long Insert(long appl, long rt, SCString& buf, unsigned long& isn) override;
  unsigned long Update(long appl, long rt, SCString& buf, unsigned long isn) override;
  unsigned long Delete(long appl, long rt, unsigned long isn) override;
  unsigned long DeleteAll(long appl, long rt) override;
  unsigned long Unlock(long appl, long rt, long mode, unsigned long isn) override;
  unsigned long UnlockAll(long appl) override;
  unsigned long TestLock(long appl, long rt, unsigned long isn, long& state) override;
  unsigned long TableLock(long appl, long rt, char kind) override;
  unsigned long TableUnlock(long appl, long rt, char kind) override;
  bool LockInfo(long rt, unsigned long isn, std::string& user, std::string& station, long& pid,
                long& appl) override;
  bool ClientInfo(long pid, std::string& user, std::string& station) override;
  unsigned long FilRead(long appl, long rt, SCString& buf, unsigned long isn) override;
  unsigned long FilWrite(long appl, long rt, SCString& buf, unsigned long isn) override;
  unsigned long CreateWorkTable(long appl, long rt, const long* fields) override;
  unsigned long DropWorkTable(long appl) override;
  unsigned long TableKnown(long rt) override;
  unsigned long CountRecords(long appl, long rt, long& count, long& highest) override;
  bool ReadByKey(long rt, long index, const std::string& keyRec, std::string& rec) override;
  unsigned long BeginWork(long appl) override;
  unsigned long CommitWork(long appl) override;
  unsigned long RollbackWork(long appl) override;
  void ReleaseAppl(long appl) override;

  sqlite3* handle() { return db_; }
  // For the benchmark and tests: the store table of a record type (created
  // when missing); "" unknown.
  std::string TableName(long rt);

 private:
  // Settings, the store's own tables and statements on the open connection
  // (throws std::runtime_error with SQLite's text).
  void Setup(Company& c, const fs::path& dir);
  TableSpec* Spec(long appl, long rt, unsigned long& status);
  // The table of rt and buf as one of its records (Normalize): null, with
  // the status, when either fails.
  TableSpec* SpecFor(long appl, long rt, const SCString& buf, std::string& rec, unsigned long& status);
  TableSpec* BaseSpec(long rt);
  void EnsureTable(TableSpec& t);
  void Prepare(TableSpec& t);
  // Binds rec and its key per index from parameter first on, in place (rec
  // must stay unchanged until s has run); the next free parameter number.
  int BindRecord(sqlite3_stmt* s, int first, const TableSpec& t, const std::string& rec);
  void Deliver(const TableSpec& t, const Row& r, SCString& buf, unsigned long& isn) const {
    Deliver(t, r.rec, buf);
    isn = static_cast<unsigned long>(r.isn);
  }
  // buf := rec, blank-padded to the record length (a longer buffer keeps its length).
  void Deliver(const TableSpec& t, std::string_view rec, SCString& buf) const;
  bool ReadIsn(TableSpec& t, long long isn, Row& r, const IndexSpec* ix);
  bool Step(sqlite3_stmt* s, std::vector<Row>& out, size_t max);
  Cursor& CursorOf(long appl, long rt, long index);
  // Drops the cursors of appl on rt (0: on every record type).
  void DropCursors(long appl, long rt);
  // The index of a cursor call; null (status 96, text kept) when rt lacks it.
  const IndexSpec* CursorIndex(const TableSpec& t, long index);
  // Reads up to want rows beyond the cursor position in one direction into
  // its rows read ahead: edge from the first/last row, else rows of the same
  // key after the cursor's record number (same), then rows of the keys
  // beyond (beyond).
  void ReadAhead(Cursor& c, const IndexSpec& ix, Stmt& edge, Stmt& same, Stmt& beyond, size_t want);
  // Steps s (isn, rec) into the cursor's rows read ahead, up to want.
  void StepAhead(sqlite3_stmt* s, Cursor& c, size_t want);
  // Locks row for appl (read again inside the lock): status when that
  // succeeds, else the conflict status, or kGone when the row vanished.
  unsigned long LockedStatus(long appl, TableSpec& t, Row& row, unsigned long status);
  // Locks row for appl and reads it again inside the lock: 0, a conflict
  // status (row as read stays), 19 when the row vanished.
  unsigned long LockAndReread(long appl, TableSpec& t, Row& row);
  // Begins the write transaction of a change to rt/isn (0: the whole table);
  // a lock of another application ends it again with 40 / 41.
  unsigned long BeginWrite(long appl, const TableSpec& t, long long isn, bool several = false);
  // Steps a statement that writes a record: 0, 14 (duplicate key, rolled back)
  // or 97.
  unsigned long StepWrite(sqlite3_stmt* s, const char* what);
  // Commits a change of t's rows.
  unsigned long CommitWrite(TableSpec& t);
  // After the update or delete of row isn: 19 when no row changed, else the
  // application's lock on it goes and the change is committed.
  unsigned long FinishRowChange(long appl, TableSpec& t, unsigned long isn);
  // The transaction of one store call. Inside a unit of work a failed call
  // takes back only itself: a call of one change needs nothing for that (a
  // failed statement undoes itself), a call of several changes (`several`)
  // opens a savepoint of its own.
  bool Begin(bool several = false);
  bool Commit();
  void Rollback();
  unsigned long Fail(const std::string& what);

  // ---- Units of work (sqlite_units.cpp) ----
  // 0 when appl may write now; 97 while another application's unit is open.
  unsigned long WorkGuard(long appl);
  // True when the database itself ended the open unit (an error rolled the
  // whole transaction back); the unit is then forgotten.
  bool WorkLost();
  // Rolls the innermost level back; the lock rows of this process stay as
  // they stand, and what the level built (tables, work tables, rows read
  // ahead) goes with it. 0 / 97 (the whole unit is then rolled back).
  unsigned long RollbackLevel();
  // Ends a level of a unit the database already rolled back.
  void EndLostLevel();
  // Rolls every level back (application end).
  void AbandonWork();
  // After a roll back to below `level`: forgets the tables and work tables
  // built inside it and every cursor's rows read ahead.
  void ForgetRolledBack(long level);
  bool StepOnce(Stmt& s, const char* sql);

  void Exec(const std::string& sql) { ExecSql(db_, sql); }

  Company& company_;
  sqlite3* db_ = nullptr;
  std::recursive_mutex mu_;
  std::shared_ptr<dd::Dictionary> dict_;
  long dictGeneration_ = 0;  // dd::DictionaryGeneration when dict_ was taken
  // The table and the cursor of the last call (a fetch loop asks for the
  // same ones again); null after their map lost entries.
  long lastSpecRt_ = 0;
  TableSpec* lastSpec_ = nullptr;
  std::tuple<long, long, long> lastCursorKey_;
  Cursor* lastCursor_ = nullptr;
  std::string searchKey_;               // the key a select looks for (its room kept)
  std::vector<std::string> bindKeys_;   // the keys of a record being written
  std::map<long, std::unique_ptr<TableSpec>> specs_;
  std::map<long, std::unique_ptr<TableSpec>> work_;  // per application
  std::map<std::tuple<long, long, long>, Cursor> cursors_;
  SqliteLocks locks_;
  Stmt begin_, commit_, rollback_, defGet_, defPut_, seqGet_;
  // The unit of work: its application (0 none) and open levels.
  long workAppl_ = 0;
  long workLevels_ = 0;
  // Per open call inside a unit: whether it opened a savepoint of its own.
  std::vector<bool> writeMarks_;
  bool workLost_ = false;  // the database ended the unit before its application did
  Stmt unitSave_, unitRelease_, unitRollbackTo_, writeSave_, writeRelease_, writeRollbackTo_;
  long pid_ = 0;
  long long pstart_ = 0;
};

// Start time of a process (clock ticks since boot), 0 when it does not run
// (or is a zombie).
long long ProcessStart(long pid);

// ---- The store file (sqlite_check.cpp) ----
// Why the store file of an existing company cannot be opened: "" when it is
// a file with content, else a text naming it (missing, empty, not a file).
std::string StoreFileProblem(const fs::path& file);
// Throws std::runtime_error when the open database has no store tables (a
// SQLite file of something else) or its schema cannot be read.
void RequireStoreTables(sqlite3* db);

}  // namespace db
}  // namespace rt
