// The SQLite engine of the record store: tables per record type, key columns
// per index, cursors with key ranges, reads and writes, default records.
// Every write runs in one IMMEDIATE transaction (inside a unit of work: in a
// savepoint of its own), so it lands whole or not at all; no call waits for a
// record lock (SQLite's own short busy wait aside).
// Not for: the lock table (sqlite_locks.cpp), the work table 64
// (sqlite_worktable.cpp), building keys (keys.cpp).
#include "sqlite_store.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <sstream>

namespace rt {
namespace db {

namespace {

std::string Quote(const std::string& id) {
  std::string q = "\"";
  for (char c : id) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

std::string TableNameOf(long rt) {
  char b[32];
  std::snprintf(b, sizeof b, "r%03ld", rt);
  return b;
}

}  // namespace

void ExecSql(sqlite3* db, const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string e = err ? err : "?";
    sqlite3_free(err);
    throw std::runtime_error("SQL failed: " + e + " [" + sql + "]");
  }
}

void ThrowDbError(sqlite3* db, const std::string& what) {
  std::string e = what + ": " + (db ? sqlite3_errmsg(db) : "no database");
  if (db && !sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
  throw std::runtime_error(e);
}

int StepRead(sqlite3* db, sqlite3_stmt* s, const char* what) {
  int rc = sqlite3_step(s);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) ThrowDbError(db, what);
  return rc;
}

void Stmt::Prepare(sqlite3* db, const std::string& sql) {
  if (s_) sqlite3_finalize(s_);
  s_ = nullptr;
  if (sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s_, nullptr) != SQLITE_OK) {
    std::string e = sqlite3_errmsg(db);
    s_ = nullptr;
    throw std::runtime_error("SQL prepare failed: " + e + " [" + sql + "]");
  }
}

const IndexSpec* TableSpec::Index(long n) const {
  if (n == 0) n = 1;
  for (auto& ix : indexes)
    if (ix.number == n) return &ix;
  return nullptr;
}

SqliteStore::SqliteStore(Company& c) : company_(c) {
  pid_ = static_cast<long>(getpid());
  pstart_ = ProcessStart(pid_);
  fs::path dir = c.dataDir();
  fs::path file = dir / "company.db";
  // Only a company being created gets a new store: a missing or emptied
  // store of an existing company is an error, never a new empty company.
  if (c.creating()) {
    std::error_code ec;
    fs::create_directories(dir, ec);
  } else if (std::string why = StoreFileProblem(file); !why.empty()) {
    throw std::runtime_error(why);
  }
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (c.creating() ? SQLITE_OPEN_CREATE : 0);
  if (sqlite3_open_v2(file.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    std::string e = db_ ? sqlite3_errmsg(db_) : "out of memory";
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error("record store " + file.string() + " cannot be opened: " + e);
  }
  try {
    Setup(c, dir);
  } catch (const std::exception& e) {
    // The statements made so far are finalized with their members.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    throw std::runtime_error("record store " + file.string() + ": " + e.what());
  }
}

void SqliteStore::Setup(Company& c, const fs::path& dir) {
  sqlite3_busy_timeout(db_, 5000);
  // Before anything is written: a database of something else stays as it is.
  if (!c.creating()) RequireStoreTables(db_);
  Exec("PRAGMA journal_mode=WAL");
  Exec("PRAGMA synchronous=NORMAL");
  Exec("PRAGMA temp_store=MEMORY");
  Exec("CREATE TABLE IF NOT EXISTS dbs_tables(rt INTEGER PRIMARY KEY, tname TEXT, signature TEXT)");
  Exec("CREATE TABLE IF NOT EXISTS dbs_locks(rt INTEGER, isn INTEGER, appl INTEGER, pid INTEGER, pstart INTEGER,"
       " kind TEXT, user TEXT, station TEXT, seq INTEGER, PRIMARY KEY(rt, isn)) WITHOUT ROWID");
  Exec("CREATE INDEX IF NOT EXISTS dbs_locks_holder ON dbs_locks(pid, appl)");
  Exec("CREATE TABLE IF NOT EXISTS dbs_defaults(rt INTEGER PRIMARY KEY, rec BLOB)");
  // An AUTOINCREMENT table makes SQLite create sqlite_sequence at once.
  Exec("CREATE TABLE IF NOT EXISTS dbs_anchor(id INTEGER PRIMARY KEY AUTOINCREMENT)");
  begin_.Prepare(db_, "BEGIN IMMEDIATE");
  commit_.Prepare(db_, "COMMIT");
  rollback_.Prepare(db_, "ROLLBACK");
  locks_.Prepare(db_, pid_, pstart_, dir / "holders");
  defGet_.Prepare(db_, "SELECT rec FROM dbs_defaults WHERE rt=?1");
  defPut_.Prepare(db_, "INSERT OR REPLACE INTO dbs_defaults(rt, rec) VALUES(?1, ?2)");
  seqGet_.Prepare(db_, "SELECT seq FROM sqlite_sequence WHERE name=?1");
  // The dictionary is taken on first use (BaseSpec): asking the company for
  // another service here, while it builds this one, would deadlock.
}

SqliteStore::~SqliteStore() {
  // An open unit of work is rolled back; locks of this process's
  // applications do not outlive the store.
  if (db_) {
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    try {
      locks_.DropProcess();
    } catch (...) {
    }
  }
  work_.clear();
  specs_.clear();
  locks_.Finalize();
  for (Stmt* s : {&begin_, &commit_, &rollback_, &defGet_, &defPut_, &seqGet_, &unitSave_, &unitRelease_,
                  &unitRollbackTo_, &writeSave_, &writeRelease_, &writeRollbackTo_})
    s->Finalize();
  if (db_) sqlite3_close_v2(db_);
}

unsigned long SqliteStore::Fail(const std::string& what) {
  // A write refused because the database ended the open unit keeps the text
  // WorkLost gave.
  if (!WorkLost()) SetLastError(what + ": " + (db_ ? sqlite3_errmsg(db_) : "no database"));
  if (db_ && !sqlite3_get_autocommit(db_)) Rollback();
  return kDbError;
}

bool SqliteStore::StepOnce(Stmt& s, const char* sql) {
  if (!s) s.Prepare(db_, sql);
  Reset r(s.get());
  return sqlite3_step(s.get()) == SQLITE_DONE;
}

// Inside a unit of work a call that makes one change needs no savepoint of
// its own: a failing statement takes back only itself, and what a call
// checks before its change writes nothing that must be undone. Only calls of
// several changes (`several`) open one. A savepoint per call would cost more
// the longer the unit grows: SQLite's savepoints get dearer with the pages a
// transaction has already changed, and a unit of thousands of writes went
// quadratic.
bool SqliteStore::Begin(bool several) {
  if (workLevels_ > 0) {
    // Nothing is written for a unit the database already ended: the rest of
    // it would land without its first part.
    if (WorkLost()) return false;
    if (several && !StepOnce(writeSave_, "SAVEPOINT dbs_write")) return false;
    writeMarks_.push_back(several);
    return true;
  }
  if (!sqlite3_get_autocommit(db_)) return true;  // already inside (nested use by the store itself)
  Reset r(begin_.get());
  return sqlite3_step(begin_.get()) == SQLITE_DONE;
}

bool SqliteStore::Commit() {
  if (workLevels_ > 0) {
    if (writeMarks_.empty()) return true;
    if (writeMarks_.back() && !StepOnce(writeRelease_, "RELEASE dbs_write")) return false;
    writeMarks_.pop_back();
    return true;
  }
  Reset r(commit_.get());
  return sqlite3_step(commit_.get()) == SQLITE_DONE;
}

void SqliteStore::Rollback() {
  if (sqlite3_get_autocommit(db_)) return;
  if (workLevels_ > 0) {
    // Only the call's own savepoint, when it opened one: the unit goes on
    // (nothing happens when the call had not begun).
    if (writeMarks_.empty()) return;
    bool saved = writeMarks_.back();
    writeMarks_.pop_back();
    if (saved && StepOnce(writeRollbackTo_, "ROLLBACK TO dbs_write")) StepOnce(writeRelease_, "RELEASE dbs_write");
    return;
  }
  Reset r(rollback_.get());
  sqlite3_step(rollback_.get());
}

// ---------------------------------------------------------------- tables

TableSpec* SqliteStore::BaseSpec(long rt) {
  long generation = dd::DictionaryGeneration();
  if (!dict_ || generation != dictGeneration_) {
    auto cur = dd::ForCompany(company_);
    dictGeneration_ = generation;
    if (cur != dict_) {
      dict_ = cur;
      specs_.clear();
      lastSpec_ = nullptr;
    }
  }
  const dd::TableDef* def = dict_->Find(rt);
  if (!def || def->workTable) return nullptr;
  auto it = specs_.find(rt);
  if (it != specs_.end() && it->second->def == def) return it->second.get();
  auto t = std::make_unique<TableSpec>();
  t->rt = rt;
  t->def = def;
  t->table = TableNameOf(rt);
  t->length = def->length;
  t->unitLevel = workLevels_;
  for (auto& ix : def->indexes) t->indexes.push_back(KeyLayoutOf(*def, ix));
  EnsureTable(*t);
  TableSpec* p = t.get();
  if (lastSpec_ && lastSpecRt_ == rt) lastSpec_ = nullptr;  // replaced
  specs_[rt] = std::move(t);
  return p;
}

void SqliteStore::EnsureTable(TableSpec& t) {
  std::ostringstream sig;
  sig << "len " << t.length;
  for (auto& ix : t.indexes) {
    sig << "|" << ix.number << (ix.unique ? "u" : "") << ":";
    for (auto& p : ix.parts) sig << p.pos << "+" << p.len << ",";
  }
  if (t.def)
    for (auto& f : t.def->fields) sig << ";" << f.number << " " << f.column << " " << f.pos << " " << f.len;
  std::string signature = sig.str();
  std::string old;
  bool known = false;
  {
    Stmt q;
    q.Prepare(db_, "SELECT signature FROM dbs_tables WHERE rt=?1");
    sqlite3_bind_int64(q.get(), 1, t.rt);
    if (StepRead(db_, q.get(), "read dbs_tables") == SQLITE_ROW) {
      known = true;
      old = ColText(q.get(), 0);
    }
  }
  if (known && old == signature) return;
  Begin(true);
  try {
    std::string T = t.table;
    if (!known) {
      std::string cols;
      for (auto& ix : t.indexes) cols += ", k" + std::to_string(ix.number) + " BLOB";
      Exec("CREATE TABLE IF NOT EXISTS " + T + "(isn INTEGER PRIMARY KEY AUTOINCREMENT, rec BLOB NOT NULL" + cols + ")");
      // isn 1 is the table's default record: data records start at 2.
      Exec("INSERT INTO sqlite_sequence(name, seq) SELECT '" + T + "', 1 WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence"
           " WHERE name='" + T + "')");
    } else {
      // The dictionary changed: add missing key columns, recompute every key.
      std::vector<std::string> have;
      {
        Stmt q;
        q.Prepare(db_, "SELECT name FROM pragma_table_info('" + T + "')");
        while (StepRead(db_, q.get(), "read columns") == SQLITE_ROW) have.push_back(ColText(q.get(), 0));
      }
      for (auto& ix : t.indexes) {
        std::string k = "k" + std::to_string(ix.number);
        if (std::find(have.begin(), have.end(), k) == have.end()) Exec("ALTER TABLE " + T + " ADD COLUMN " + k + " BLOB");
      }
      std::vector<std::string> drop;
      {
        Stmt q;
        q.Prepare(db_, "SELECT name FROM sqlite_master WHERE type='index' AND tbl_name='" + T + "' AND sql IS NOT NULL");
        while (StepRead(db_, q.get(), "read indexes") == SQLITE_ROW) drop.push_back(ColText(q.get(), 0));
      }
      for (auto& d : drop) Exec("DROP INDEX " + Quote(d));
      if (!t.indexes.empty()) {
        std::string set;
        for (size_t i = 0; i < t.indexes.size(); ++i)
          set += (i ? ", k" : "k") + std::to_string(t.indexes[i].number) + "=?" + std::to_string(i + 1);
        Stmt upd, all;
        upd.Prepare(db_, "UPDATE " + T + " SET " + set + " WHERE isn=?" + std::to_string(t.indexes.size() + 1));
        all.Prepare(db_, "SELECT isn, rec FROM " + T);
        while (StepRead(db_, all.get(), "read records") == SQLITE_ROW) {
          long long isn = sqlite3_column_int64(all.get(), 0);
          std::string rec = ColBlob(all.get(), 1);
          for (size_t i = 0; i < t.indexes.size(); ++i) BindBlob(upd.get(), static_cast<int>(i + 1), BuildKey(t.indexes[i], rec));
          sqlite3_bind_int64(upd.get(), static_cast<int>(t.indexes.size() + 1), isn);
          if (sqlite3_step(upd.get()) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
          sqlite3_reset(upd.get());
        }
      }
    }
    for (auto& ix : t.indexes) {
      std::string k = "k" + std::to_string(ix.number);
      Exec(std::string("CREATE ") + (ix.unique ? "UNIQUE " : "") + "INDEX IF NOT EXISTS " + T + "_" + k + " ON " + T +
           "(" + k + ")");
    }
    {
      Stmt put;
      put.Prepare(db_, "INSERT OR REPLACE INTO dbs_tables(rt, tname, signature) VALUES(?1, ?2, ?3)");
      sqlite3_bind_int64(put.get(), 1, t.rt);
      sqlite3_bind_text(put.get(), 2, T.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(put.get(), 3, signature.c_str(), -1, SQLITE_TRANSIENT);
      if (sqlite3_step(put.get()) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
    }
    if (!Commit()) throw std::runtime_error(sqlite3_errmsg(db_));
  } catch (const std::exception& e) {
    // A database error (97 to the caller), not a fatal escape: a damaged
    // store answers every call alike.
    Rollback();
    throw std::runtime_error("record type " + std::to_string(t.rt) + " cannot be set up: " + e.what());
  }
}

void SqliteStore::Prepare(TableSpec& t) {
  if (t.prepared) return;
  const std::string& T = t.table;
  std::string cols, params, set;
  int n = 1;
  for (auto& ix : t.indexes) {
    std::string k = "k" + std::to_string(ix.number);
    cols += ", " + k;
    params += ", ?" + std::to_string(++n);
    set += ", " + k + "=?" + std::to_string(n);
  }
  t.insert.Prepare(db_, "INSERT INTO " + T + "(rec" + cols + ") VALUES(?1" + params + ")");
  {
    std::string p2;
    for (int i = 2; i <= n; ++i) p2 += ", ?" + std::to_string(i + 1);
    t.insertAt.Prepare(db_, "INSERT INTO " + T + "(isn, rec" + cols + ") VALUES(?1, ?2" + p2 + ")");
  }
  t.update.Prepare(db_, "UPDATE " + T + " SET rec=?1" + set + " WHERE isn=?" + std::to_string(n + 1));
  t.del.Prepare(db_, "DELETE FROM " + T + " WHERE isn=?1");
  t.byIsn.Prepare(db_, "SELECT isn, rec FROM " + T + " WHERE isn=?1");
  t.count.Prepare(db_, "SELECT count(*), coalesce(max(isn), 0) FROM " + T);
  t.ix.clear();
  for (auto& ix : t.indexes) {
    std::string k = "k" + std::to_string(ix.number);
    std::string sel = "SELECT isn, rec FROM " + T;
    auto s = std::make_unique<IndexStmts>();
    s->ge.Prepare(db_, sel + " WHERE " + k + " >= ?1 ORDER BY " + k + ", isn LIMIT ?2");
    s->le.Prepare(db_, sel + " WHERE " + k + " <= ?1 ORDER BY " + k + " DESC, isn DESC LIMIT ?2");
    s->sameNext.Prepare(db_, sel + " WHERE " + k + " = ?1 AND isn > ?2 ORDER BY isn LIMIT ?3");
    s->gt.Prepare(db_, sel + " WHERE " + k + " > ?1 ORDER BY " + k + ", isn LIMIT ?2");
    s->samePrev.Prepare(db_, sel + " WHERE " + k + " = ?1 AND isn < ?2 ORDER BY isn DESC LIMIT ?3");
    s->lt.Prepare(db_, sel + " WHERE " + k + " < ?1 ORDER BY " + k + " DESC, isn DESC LIMIT ?2");
    s->first.Prepare(db_, sel + " ORDER BY " + k + ", isn LIMIT ?1");
    s->last.Prepare(db_, sel + " ORDER BY " + k + " DESC, isn DESC LIMIT ?1");
    t.ix.push_back(std::move(s));
  }
  t.prepared = true;
}

TableSpec* SqliteStore::Spec(long appl, long rt, unsigned long& status) {
  status = kOk;
  if (lastSpec_ && rt == lastSpecRt_ && dictGeneration_ == dd::DictionaryGeneration()) return lastSpec_;
  if (rt == 64) {
    auto it = work_.find(appl);
    if (it != work_.end()) {
      Prepare(*it->second);
      return it->second.get();
    }
  }
  TableSpec* t = BaseSpec(rt);
  if (!t) {
    status = kUnknownTable;
    SetLastError("record type " + std::to_string(rt) +
                 (rt == 64 ? " (work table) has no temporary index in this application" : " is not in the data dictionary"));
    return nullptr;
  }
  Prepare(*t);
  lastSpecRt_ = rt;
  lastSpec_ = t;
  return t;
}

TableSpec* SqliteStore::SpecFor(long appl, long rt, const SCString& buf, std::string& rec, unsigned long& status) {
  TableSpec* t = Spec(appl, rt, status);
  if (t && (status = Normalize(t->rt, t->length, buf, rec)) != kOk) return nullptr;
  return t;
}

std::string SqliteStore::TableName(long rt) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  unsigned long st;
  TableSpec* t = Spec(0, rt, st);
  return t ? t->table : "";
}

unsigned long SqliteStore::TableKnown(long rt) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  if (rt == 64) return kOk;
  return BaseSpec(rt) ? kOk : kUnknownTable;
}

// ---------------------------------------------------------------- rows, cursors

int SqliteStore::BindRecord(sqlite3_stmt* s, int first, const TableSpec& t, const std::string& rec) {
  // Bound in place: rec and the keys stay as they are until the statement
  // has run (the caller steps it before it returns).
  int n = first;
  sqlite3_bind_blob(s, n++, rec.data(), static_cast<int>(rec.size()), SQLITE_STATIC);
  if (bindKeys_.size() < t.indexes.size()) bindKeys_.resize(t.indexes.size());
  for (size_t i = 0; i < t.indexes.size(); ++i) {
    std::string& k = bindKeys_[i];
    BuildKeyInto(t.indexes[i], rec, k);
    sqlite3_bind_blob(s, n++, k.data(), static_cast<int>(k.size()), SQLITE_STATIC);
  }
  return n;
}

void SqliteStore::Deliver(const TableSpec& t, std::string_view rec, SCString& buf) const {
  size_t want = std::max(static_cast<size_t>(t.length), static_cast<size_t>(buf.GetLength()));
  std::string& s = buf.str();
  s.assign(rec);
  if (s.size() < want) s.resize(want, ' ');
}

bool SqliteStore::Step(sqlite3_stmt* s, std::vector<Row>& out, size_t max) {
  // A read error ends the call with 97, never as "no more rows".
  while (out.size() < max && StepRead(db_, s, "read") == SQLITE_ROW) {
    Row r;
    r.isn = sqlite3_column_int64(s, 0);
    r.rec = ColBlob(s, 1);
    out.push_back(std::move(r));
  }
  return true;
}

bool SqliteStore::ReadIsn(TableSpec& t, long long isn, Row& r, const IndexSpec* ix) {
  sqlite3_stmt* s = t.byIsn.get();
  Reset rs(s);
  sqlite3_bind_int64(s, 1, isn);
  if (StepRead(db_, s, "read") != SQLITE_ROW) return false;
  r.isn = sqlite3_column_int64(s, 0);
  r.rec = ColBlob(s, 1);
  r.key = ix ? BuildKey(*ix, r.rec) : std::string();
  return true;
}

Cursor& SqliteStore::CursorOf(long appl, long rt, long index) {
  auto key = std::make_tuple(appl, rt, index == 0 ? 1 : index);
  if (lastCursor_ && key == lastCursorKey_) return *lastCursor_;
  // Map entries stay where they are until erased (DropCursors).
  lastCursorKey_ = key;
  lastCursor_ = &cursors_[key];
  return *lastCursor_;
}

void SqliteStore::DropCursors(long appl, long rt) {
  // The cursors are ordered by application, record type, index.
  constexpr long kLow = std::numeric_limits<long>::min();
  auto from = cursors_.lower_bound({appl, rt == 0 ? kLow : rt, kLow});
  auto to = rt == 0 ? cursors_.lower_bound({appl + 1, kLow, kLow}) : cursors_.lower_bound({appl, rt + 1, kLow});
  cursors_.erase(from, to);
  lastCursor_ = nullptr;
}

const IndexSpec* SqliteStore::CursorIndex(const TableSpec& t, long index) {
  const IndexSpec* ix = t.Index(index);
  if (!ix) SetLastError("record type " + std::to_string(t.rt) + " has no index " + std::to_string(index));
  return ix;
}

void SqliteStore::StepAhead(sqlite3_stmt* s, Cursor& c, size_t want) {
  while (c.ahead.size() < want && StepRead(db_, s, "read") == SQLITE_ROW) {
    Cursor::Ahead a;
    a.isn = sqlite3_column_int64(s, 0);
    const void* rec = sqlite3_column_blob(s, 1);
    a.recLen = static_cast<size_t>(sqlite3_column_bytes(s, 1));
    a.rec = c.arena.size();
    if (rec) c.arena.append(static_cast<const char*>(rec), a.recLen);
    c.ahead.push_back(a);
  }
}

void SqliteStore::ReadAhead(Cursor& c, const IndexSpec& ix, Stmt& edge, Stmt& same, Stmt& beyond, size_t want) {
  c.ahead.clear();
  c.arena.clear();
  c.next = 0;
  if (c.state != Cursor::kAt) {
    Reset r(edge.get());
    sqlite3_bind_int64(edge.get(), 1, static_cast<long long>(want));
    StepAhead(edge.get(), c, want);
    return;
  }
  if (!ix.unique) {
    Reset r(same.get());
    sqlite3_bind_blob(same.get(), 1, c.key.data(), static_cast<int>(c.key.size()), SQLITE_STATIC);
    sqlite3_bind_int64(same.get(), 2, c.isn);
    sqlite3_bind_int64(same.get(), 3, static_cast<long long>(want));
    StepAhead(same.get(), c, want);
  }
  if (c.ahead.size() < want) {
    Reset r(beyond.get());
    sqlite3_bind_blob(beyond.get(), 1, c.key.data(), static_cast<int>(c.key.size()), SQLITE_STATIC);
    sqlite3_bind_int64(beyond.get(), 2, static_cast<long long>(want - c.ahead.size()));
    StepAhead(beyond.get(), c, want);
  }
}

unsigned long SqliteStore::LockedStatus(long appl, TableSpec& t, Row& row, unsigned long status) {
  unsigned long ls = LockAndReread(appl, t, row);
  if (ls == kGone) return kGone;
  return ls != kOk ? ls : status;
}

unsigned long SqliteStore::BeginWrite(long appl, const TableSpec& t, long long isn, bool several) {
  if (unsigned long guard = WorkGuard(appl)) return guard;
  if (!Begin(several)) return Fail("begin");
  unsigned long st = t.temp ? kOk : locks_.WriteAllowed(appl, t.rt, isn);
  if (st != kOk) Rollback();
  return st;
}

unsigned long SqliteStore::StepWrite(sqlite3_stmt* s, const char* what) {
  int rc = sqlite3_step(s);
  if (rc == SQLITE_CONSTRAINT) {
    Rollback();
    return kDuplicate;
  }
  return rc == SQLITE_DONE ? kOk : Fail(what);
}

unsigned long SqliteStore::CommitWrite(TableSpec& t) {
  if (!Commit()) return Fail("commit");
  ++t.generation;
  return kOk;
}

// ---------------------------------------------------------------- calls

unsigned long SqliteStore::Select(long appl, long rt, long lock, long index, SCString& buf, unsigned long& isn) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  unsigned long st;
  TableSpec* t = Spec(appl, rt, st);
  if (!t) return st;
  const IndexSpec* ix = CursorIndex(*t, index);
  if (!ix) return kUnknownIndex;
  IndexStmts& s = t->StmtsOf(*ix);
  const std::string& b = buf.str();
  std::string& key = searchKey_;
  BuildKeyInto(*ix, b, key);
  Cursor& c = CursorOf(appl, rt, ix->number);
  c.Restart();
  c.selected = true;
  c.range = RangeOf(*ix, b);
  {
    sqlite3_stmt* q = ix->atOrBefore ? s.le.get() : s.ge.get();
    Reset r(q);
    sqlite3_bind_blob(q, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(q, 2, 1);
    StepAhead(q, c, 1);
  }
  if (c.ahead.empty()) {
    c.state = ix->atOrBefore ? Cursor::kBegin : Cursor::kEnd;
    isn = 0;
    return kNothing;
  }
  // The record found stays in the cursor's arena; it is no row read ahead.
  const Cursor::Ahead a = c.ahead[0];
  c.ahead.clear();
  c.state = Cursor::kAt;
  BuildKeyInto(*ix, c.RecOf(a), c.key);
  c.isn = a.isn;
  unsigned long status = c.key == key ? kOk : kNext;
  if (lock) {
    Row row;
    row.isn = a.isn;
    row.rec.assign(c.RecOf(a));
    row.key = c.key;
    if ((status = LockedStatus(appl, *t, row, status)) == kGone) return kGone;
    Deliver(*t, row, buf, isn);
    return status;
  }
  Deliver(*t, c.RecOf(a), buf);
  isn = static_cast<unsigned long>(a.isn);
  return status;
}

unsigned long SqliteStore::Fetch(long appl, long rt, long lock, long index, SCString& buf, unsigned long& isn,
                                 bool forward) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  unsigned long st;
  TableSpec* t = Spec(appl, rt, st);
  if (!t) return st;
  const IndexSpec* ix = CursorIndex(*t, index);
  if (!ix) return kUnknownIndex;
  IndexStmts& s = t->StmtsOf(*ix);
  Cursor& c = CursorOf(appl, rt, ix->number);
  if (!(c.state == Cursor::kAt && c.next < c.ahead.size() && c.forward == forward && c.generation == t->generation)) {
    c.ahead.clear();
    c.arena.clear();
    c.next = 0;
    if (c.state == Cursor::kNone) c.state = forward ? Cursor::kBegin : Cursor::kEnd;
    // Past the end in the direction of the fetch: nothing more.
    if (c.state == (forward ? Cursor::kEnd : Cursor::kBegin)) return kEnd;
    if (forward) ReadAhead(c, *ix, s.first, s.sameNext, s.gt, c.batch);
    else ReadAhead(c, *ix, s.last, s.samePrev, s.lt, c.batch);
    if (c.ahead.empty()) {
      c.state = forward ? Cursor::kEnd : Cursor::kBegin;
      return kEnd;
    }
    c.forward = forward;
    c.generation = t->generation;
    c.batch = std::min<size_t>(c.batch * 2, 256);
  }
  const Cursor::Ahead& a = c.ahead[c.next++];
  c.state = Cursor::kAt;
  BuildKeyInto(*ix, c.RecOf(a), c.key);
  c.isn = a.isn;
  unsigned long status = (!c.range.empty() && c.key.compare(0, c.range.size(), c.range) != 0) ? kOutOfRange : kOk;
  if (lock) {
    Row row;
    row.isn = a.isn;
    row.rec.assign(c.RecOf(a));
    row.key = c.key;
    if ((status = LockedStatus(appl, *t, row, status)) == kGone) return kGone;
    Deliver(*t, row, buf, isn);
    return status;
  }
  Deliver(*t, c.RecOf(a), buf);
  isn = static_cast<unsigned long>(a.isn);
  return status;
}

unsigned long SqliteStore::SelectIsn(long appl, long rt, long lock, long index, SCString& buf, unsigned long isn,
                                     bool lockAlways) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  unsigned long st;
  TableSpec* t = Spec(appl, rt, st);
  if (!t) return st;
  const IndexSpec* ix = CursorIndex(*t, index);
  if (!ix) return kUnknownIndex;
  Row row;
  if (isn < 2 || !ReadIsn(*t, static_cast<long long>(isn), row, ix)) return kEnd;
  unsigned long status = kOk;
  if ((lock || lockAlways) && (status = LockedStatus(appl, *t, row, status)) == kGone) return kEnd;
  Cursor& c = CursorOf(appl, rt, ix->number);
  c.Restart();
  c.At(row);
  if (!c.selected) c.range.clear();
  unsigned long out;
  Deliver(*t, row, buf, out);
  return status;
}

unsigned long SqliteStore::LockAndReread(long appl, TableSpec& t, Row& row) {
  if (t.temp) return kOk;
  if (!Begin()) return Fail("begin");
  unsigned long st = locks_.Acquire(appl, t.rt, row.isn);
  if (st == kDbError) return Fail("lock");
  if (st != kOk) {
    Rollback();
    return st;
  }
  Row fresh;
  if (!ReadIsn(t, row.isn, fresh, nullptr)) {
    // No lock stays on a record that is gone (inside a unit of work nothing
    // else takes the lock back).
    locks_.Drop(appl, t.rt, row.isn);
    Rollback();
    return kGone;
  }
  if (!Commit()) return Fail("commit");
  row.rec = std::move(fresh.rec);
  return kOk;
}

unsigned long SqliteStore::Insert(long appl, long rt, SCString& buf, unsigned long& isn) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  unsigned long st;
  std::string rec;
  TableSpec* t = SpecFor(appl, rt, buf, rec, st);
  if (!t) return st;
  if ((st = BeginWrite(appl, *t, 0)) != kOk) return st;
  sqlite3_stmt* s = t->insert.get();
  {
    Reset r(s);
    BindRecord(s, 1, *t, rec);
    if ((st = StepWrite(s, "insert")) != kOk) return st;
  }
  long long id = sqlite3_last_insert_rowid(db_);
  if ((st = CommitWrite(*t)) != kOk) return st;
  isn = static_cast<unsigned long>(id);
  return kOk;
}

unsigned long SqliteStore::Update(long appl, long rt, SCString& buf, unsigned long isn) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  unsigned long st;
  std::string rec;
  TableSpec* t = SpecFor(appl, rt, buf, rec, st);
  if (!t) return st;
  if ((st = BeginWrite(appl, *t, static_cast<long long>(isn))) != kOk) return st;
  sqlite3_stmt* s = t->update.get();
  {
    Reset r(s);
    int n = BindRecord(s, 1, *t, rec);
    sqlite3_bind_int64(s, n, static_cast<long long>(isn));
    if ((st = StepWrite(s, "update")) != kOk) return st;
  }
  return FinishRowChange(appl, *t, isn);
}

unsigned long SqliteStore::Delete(long appl, long rt, unsigned long isn) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  unsigned long st;
  TableSpec* t = Spec(appl, rt, st);
  if (!t) return st;
  if ((st = BeginWrite(appl, *t, static_cast<long long>(isn))) != kOk) return st;
  {
    Reset r(t->del.get());
    sqlite3_bind_int64(t->del.get(), 1, static_cast<long long>(isn));
    if (sqlite3_step(t->del.get()) != SQLITE_DONE) return Fail("delete");
  }
  return FinishRowChange(appl, *t, isn);
}

unsigned long SqliteStore::FinishRowChange(long appl, TableSpec& t, unsigned long isn) {
  if (sqlite3_changes(db_) == 0) {
    Rollback();
    return kGone;
  }
  if (!t.temp) locks_.Drop(appl, t.rt, static_cast<long long>(isn));
  return CommitWrite(t);
}

unsigned long SqliteStore::DeleteAll(long appl, long rt) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  unsigned long st;
  TableSpec* t = Spec(appl, rt, st);
  if (!t) return st;
  if ((st = BeginWrite(appl, *t, 0, true)) != kOk) return st;
  if (!t->temp && locks_.ForeignRecordLocks(appl, rt)) {
    Rollback();
    return kTableLocked;
  }
  try {
    Exec("DELETE FROM " + t->table);
    if (!t->temp) locks_.DropRecordLocks(rt);
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  return CommitWrite(*t);
}

unsigned long SqliteStore::FilRead(long appl, long rt, SCString& buf, unsigned long isn) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  unsigned long st;
  TableSpec* t = Spec(appl, rt, st);
  if (!t) return st;
  auto freeSlot = [&] {
    std::string rec(static_cast<size_t>(t->length), ' ');
    rec[0] = '\xFF';
    for (size_t i = 5; i < 9 && i < rec.size(); ++i) rec[i] = '\xFF';
    buf = rec;
  };
  if (isn == 0) return kEnd;
  if (isn == 1) {
    if (t->temp) {
      freeSlot();
      return kOk;
    }
    Reset r(defGet_.get());
    sqlite3_bind_int64(defGet_.get(), 1, rt);
    if (StepRead(db_, defGet_.get(), "read default record") == SQLITE_ROW) {
      Row row;
      row.rec = ColBlob(defGet_.get(), 0);
      row.isn = 1;
      unsigned long out;
      Deliver(*t, row, buf, out);
    } else {
      freeSlot();
    }
    return kOk;
  }
  Row row;
  if (ReadIsn(*t, static_cast<long long>(isn), row, nullptr)) {
    unsigned long out;
    Deliver(*t, row, buf, out);
    return kOk;
  }
  long long highest = 1;
  if (!t->temp) {
    Reset r(seqGet_.get());
    sqlite3_bind_text(seqGet_.get(), 1, t->table.c_str(), -1, SQLITE_TRANSIENT);
    if (StepRead(db_, seqGet_.get(), "count") == SQLITE_ROW) highest = sqlite3_column_int64(seqGet_.get(), 0);
  } else {
    Reset r(t->count.get());
    if (StepRead(db_, t->count.get(), "count") == SQLITE_ROW) highest = sqlite3_column_int64(t->count.get(), 1);
  }
  if (static_cast<long long>(isn) > highest) return kEnd;
  freeSlot();
  return kOk;
}

unsigned long SqliteStore::FilWrite(long appl, long rt, SCString& buf, unsigned long isn) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  unsigned long st;
  std::string rec;
  TableSpec* t = SpecFor(appl, rt, buf, rec, st);
  if (!t) return st;
  if (isn <= 1) {
    if (t->temp) return kOk;
    if ((st = WorkGuard(appl)) != kOk) return st;
    Reset r(defPut_.get());
    sqlite3_bind_int64(defPut_.get(), 1, rt);
    BindBlob(defPut_.get(), 2, rec);
    if (sqlite3_step(defPut_.get()) != SQLITE_DONE) return Fail("write default record");
    return kOk;
  }
  if ((st = BeginWrite(appl, *t, static_cast<long long>(isn))) != kOk) return st;
  for (Stmt* which : {&t->update, &t->insertAt}) {
    sqlite3_stmt* s = which->get();
    Reset r(s);
    bool update = which == &t->update;
    if (!update) sqlite3_bind_int64(s, 1, static_cast<long long>(isn));
    int n = BindRecord(s, update ? 1 : 2, *t, rec);
    if (update) sqlite3_bind_int64(s, n, static_cast<long long>(isn));
    if ((st = StepWrite(s, "write record")) != kOk) return st;
    if (update && sqlite3_changes(db_) > 0) break;
  }
  return CommitWrite(*t);
}

unsigned long SqliteStore::CountRecords(long appl, long rt, long& count, long& highest) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  unsigned long st;
  TableSpec* t = Spec(appl, rt, st);
  if (!t) return st;
  Reset r(t->count.get());
  if (sqlite3_step(t->count.get()) != SQLITE_ROW) return Fail("count");
  count = static_cast<long>(sqlite3_column_int64(t->count.get(), 0));
  highest = static_cast<long>(sqlite3_column_int64(t->count.get(), 1));
  if (highest < 1) highest = 1;
  return kOk;
}

bool SqliteStore::ReadByKey(long rt, long index, const std::string& keyRec, std::string& rec) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  unsigned long st;
  TableSpec* t = Spec(0, rt, st);
  if (!t) return false;
  const IndexSpec* ix = t->Index(index);
  if (!ix) return false;
  std::string key = BuildKey(*ix, keyRec);
  IndexStmts& s = t->StmtsOf(*ix);
  std::vector<Row> rows;
  Reset r(s.ge.get());
  BindBlob(s.ge.get(), 1, key);
  sqlite3_bind_int(s.ge.get(), 2, 1);
  Step(s.ge.get(), rows, 1);
  if (rows.empty() || BuildKey(*ix, rows[0].rec) != key) return false;
  rec = rows[0].rec;
  return true;
}

void SqliteStore::ReleaseAppl(long appl) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  if (workLevels_ > 0 && workAppl_ == appl) AbandonWork();
  UnlockAll(appl);
  DropWorkTable(appl);
  DropCursors(appl, 0);
}

}  // namespace db
}  // namespace rt
