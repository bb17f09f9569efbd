// The SQLite record store of a company: tables per record type, key columns
// per index, cursors with key ranges, locks shared between processes.
// Every write runs in one IMMEDIATE transaction, so it lands whole or not at
// all; no call waits for a record lock (SQLite's own short busy wait aside).
#include "store.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>

#include "../textutil.h"
#include "runlib/fmt.h"
#include "runlib/globals.h"

namespace rt {
namespace db {

namespace {
thread_local std::string tLastError;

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

void BindBlob(sqlite3_stmt* s, int i, const std::string& v) {
  sqlite3_bind_blob(s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
}

std::string ColBlob(sqlite3_stmt* s, int i) {
  const void* p = sqlite3_column_blob(s, i);
  int n = sqlite3_column_bytes(s, i);
  return p ? std::string(static_cast<const char*>(p), static_cast<size_t>(n)) : std::string();
}

std::string ColText(sqlite3_stmt* s, int i) {
  const unsigned char* p = sqlite3_column_text(s, i);
  return p ? reinterpret_cast<const char*>(p) : "";
}

// Binds integers to the parameters 1, 2, ... of s.
template <class... V>
void BindInts(sqlite3_stmt* s, V... v) {
  int i = 0;
  (sqlite3_bind_int64(s, ++i, static_cast<sqlite3_int64>(v)), ...);
}

// The holder in columns 0-2 (appl, pid, pstart) of a dbs_locks row.
Holder HolderAt(sqlite3_stmt* s) {
  Holder h;
  h.appl = static_cast<long>(sqlite3_column_int64(s, 0));
  h.pid = static_cast<long>(sqlite3_column_int64(s, 1));
  h.pstart = sqlite3_column_int64(s, 2);
  return h;
}

// The highest stored value of a field's format, as long as the field; false
// when the format has none.
bool FieldHigh(const dd::FieldDef& f, std::string& out) {
  SCString high;
  if (FmtQueryUHigh(high, f.format) != 0) return false;
  const std::string& h = high.str();
  out = static_cast<long>(h.size()) >= f.len ? h.substr(h.size() - static_cast<size_t>(f.len))
                                              : std::string(static_cast<size_t>(f.len) - h.size(), ' ') + h;
  return true;
}

struct Reset {
  sqlite3_stmt* s;
  explicit Reset(sqlite3_stmt* st) : s(st) {}
  ~Reset() {
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
  }
};

long long NowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// A global text without its trailing blanks.
std::string GlobalText(const char* name) {
  return text::TrimEnd(SCGlbVar::GetText(name, 0).str(), " ");
}

std::string LoginName() { return GlobalText("GV_loginname"); }

std::string StationName() {
  std::string s = GlobalText("GV_station");
  if (s.empty()) {
    char h[256] = {};
    if (gethostname(h, sizeof h - 1) == 0) s = h;
  }
  return s;
}
}  // namespace

std::string LastError() { return tLastError; }

long long ProcessStart(long pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  if (!in) return 0;
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t close = all.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream rest(all.substr(close + 2));
  std::string state;
  rest >> state;
  if (state == "Z" || state == "X" || state == "x") return 0;
  // fields after the state: ppid pgrp session tty tpgid flags minflt cminflt
  // majflt cmajflt utime stime cutime cstime priority nice threads itrealvalue
  // starttime (the 19th after the state)
  std::string v;
  for (int i = 0; i < 19 && rest >> v; ++i) {
  }
  return std::atoll(v.c_str());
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

RecordStore::RecordStore(Company& c) : company_(c) {
  pid_ = static_cast<long>(getpid());
  pstart_ = ProcessStart(pid_);
  fs::path dir = c.dataDir();
  std::error_code ec;
  fs::create_directories(dir, ec);
  fs::path file = dir / "company.db";
  if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    std::string e = db_ ? sqlite3_errmsg(db_) : "out of memory";
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
    throw std::runtime_error("record store " + file.string() + " cannot be opened: " + e);
  }
  sqlite3_busy_timeout(db_, 5000);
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
  lockGet_.Prepare(db_, "SELECT appl, pid, pstart, kind FROM dbs_locks WHERE rt=?1 AND isn=?2");
  lockPut_.Prepare(db_, "INSERT OR REPLACE INTO dbs_locks(rt, isn, appl, pid, pstart, kind, user, station, seq)"
                        " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)");
  lockDel_.Prepare(db_, "DELETE FROM dbs_locks WHERE rt=?1 AND isn=?2 AND pid=?3 AND pstart=?4 AND appl=?5");
  lockDelRt_.Prepare(db_, "DELETE FROM dbs_locks WHERE rt=?1 AND isn>0 AND pid=?2 AND pstart=?3 AND appl=?4");
  lockDelAppl_.Prepare(db_, "DELETE FROM dbs_locks WHERE pid=?1 AND pstart=?2 AND appl=?3");
  lockForeignRt_.Prepare(db_, "SELECT appl, pid, pstart, isn FROM dbs_locks WHERE rt=?1 AND isn>0"
                              " AND NOT (pid=?2 AND pstart=?3 AND appl=?4)");
  lockLatest_.Prepare(db_, "SELECT appl, pid, pstart, user, station, isn FROM dbs_locks WHERE rt=?1 AND (?2=0 OR isn=?2)"
                           " ORDER BY seq DESC");
  lockByPid_.Prepare(db_, "SELECT user, station FROM dbs_locks WHERE pid=?1 LIMIT 1");
  defGet_.Prepare(db_, "SELECT rec FROM dbs_defaults WHERE rt=?1");
  defPut_.Prepare(db_, "INSERT OR REPLACE INTO dbs_defaults(rt, rec) VALUES(?1, ?2)");
  seqGet_.Prepare(db_, "SELECT seq FROM sqlite_sequence WHERE name=?1");
  // The dictionary is taken on first use (BaseSpec): asking the company for
  // another service here, while it builds this one, would deadlock.
}

RecordStore::~RecordStore() {
  // Locks of this process's applications do not outlive the store.
  if (db_) {
    try {
      Exec("DELETE FROM dbs_locks WHERE pid=" + std::to_string(pid_) + " AND pstart=" + std::to_string(pstart_));
    } catch (...) {
    }
  }
  work_.clear();
  specs_.clear();
  for (Stmt* s : {&begin_, &commit_, &rollback_, &lockGet_, &lockPut_, &lockDel_, &lockDelRt_, &lockDelAppl_,
                  &lockForeignRt_, &lockLatest_, &lockByPid_, &defGet_, &defPut_, &seqGet_})
    s->Finalize();
  if (db_) sqlite3_close_v2(db_);
}

void RecordStore::Exec(const std::string& sql) {
  char* err = nullptr;
  if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
    std::string e = err ? err : "?";
    sqlite3_free(err);
    throw std::runtime_error("SQL failed: " + e + " [" + sql + "]");
  }
}

unsigned long RecordStore::Fail(const std::string& what) {
  tLastError = what + ": " + (db_ ? sqlite3_errmsg(db_) : "no database");
  if (db_ && !sqlite3_get_autocommit(db_)) Rollback();
  return kDbError;
}

bool RecordStore::Begin() {
  if (!sqlite3_get_autocommit(db_)) return true;  // already inside (nested use by the store itself)
  Reset r(begin_.get());
  return sqlite3_step(begin_.get()) == SQLITE_DONE;
}

bool RecordStore::Commit() {
  Reset r(commit_.get());
  return sqlite3_step(commit_.get()) == SQLITE_DONE;
}

void RecordStore::Rollback() {
  if (sqlite3_get_autocommit(db_)) return;
  Reset r(rollback_.get());
  sqlite3_step(rollback_.get());
}

// ---------------------------------------------------------------- tables

TableSpec* RecordStore::BaseSpec(long rt) {
  auto cur = dd::ForCompany(company_);
  if (cur != dict_) {
    dict_ = cur;
    specs_.clear();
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
  for (auto& ix : def->indexes) {
    IndexSpec s;
    s.number = ix.number;
    s.unique = ix.unique;
    s.atOrBefore = ix.atOrBefore;
    s.keyLength = ix.keyLength;
    for (auto& p : ix.parts) {
      PartSpec ps;
      ps.pos = p.pos;
      ps.len = p.len;
      const dd::FieldDef* f = def->Field(p.field);
      std::string h;
      if (f && FieldHigh(*f, h)) ps.high = h.substr(static_cast<size_t>(p.pos - f->pos), static_cast<size_t>(p.len));
      s.parts.push_back(ps);
    }
    t->indexes.push_back(s);
  }
  EnsureTable(*t);
  TableSpec* p = t.get();
  specs_[rt] = std::move(t);
  return p;
}

void RecordStore::EnsureTable(TableSpec& t) {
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
    if (sqlite3_step(q.get()) == SQLITE_ROW) {
      known = true;
      old = ColText(q.get(), 0);
    }
  }
  if (known && old == signature) return;
  Begin();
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
        while (sqlite3_step(q.get()) == SQLITE_ROW) have.push_back(ColText(q.get(), 0));
      }
      for (auto& ix : t.indexes) {
        std::string k = "k" + std::to_string(ix.number);
        if (std::find(have.begin(), have.end(), k) == have.end()) Exec("ALTER TABLE " + T + " ADD COLUMN " + k + " BLOB");
      }
      std::vector<std::string> drop;
      {
        Stmt q;
        q.Prepare(db_, "SELECT name FROM sqlite_master WHERE type='index' AND tbl_name='" + T + "' AND sql IS NOT NULL");
        while (sqlite3_step(q.get()) == SQLITE_ROW) drop.push_back(ColText(q.get(), 0));
      }
      for (auto& d : drop) Exec("DROP INDEX " + Quote(d));
      if (!t.indexes.empty()) {
        std::string set;
        for (size_t i = 0; i < t.indexes.size(); ++i)
          set += (i ? ", k" : "k") + std::to_string(t.indexes[i].number) + "=?" + std::to_string(i + 1);
        Stmt upd, all;
        upd.Prepare(db_, "UPDATE " + T + " SET " + set + " WHERE isn=?" + std::to_string(t.indexes.size() + 1));
        all.Prepare(db_, "SELECT isn, rec FROM " + T);
        while (sqlite3_step(all.get()) == SQLITE_ROW) {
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
    Rollback();
    Escape("record store: record type " + std::to_string(t.rt) + " cannot be set up: " + e.what(), 3);
  }
}

void RecordStore::Prepare(TableSpec& t) {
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
    std::string sel = "SELECT isn, rec, " + k + " FROM " + T;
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

TableSpec* RecordStore::Spec(long appl, long rt, unsigned long& status) {
  status = kOk;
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
    tLastError = "record type " + std::to_string(rt) + (rt == 64 ? " (work table) has no temporary index in this application"
                                                                 : " is not in the data dictionary");
    return nullptr;
  }
  Prepare(*t);
  return t;
}

TableSpec* RecordStore::SpecFor(long appl, long rt, const SCString& buf, std::string& rec, unsigned long& status) {
  TableSpec* t = Spec(appl, rt, status);
  if (t && (status = Normalize(*t, buf, rec)) != kOk) return nullptr;
  return t;
}

std::string RecordStore::TableName(long rt) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  unsigned long st;
  TableSpec* t = Spec(0, rt, st);
  return t ? t->table : "";
}

unsigned long RecordStore::TableKnown(long rt) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  if (rt == 64) return kOk;
  return BaseSpec(rt) ? kOk : kUnknownTable;
}

// ---------------------------------------------------------------- keys, rows

std::string RecordStore::BuildKey(const IndexSpec& ix, const std::string& rec) const {
  std::string k;
  k.reserve(static_cast<size_t>(ix.keyLength));
  for (auto& p : ix.parts) {
    size_t from = static_cast<size_t>(p.pos - 1);
    size_t n = static_cast<size_t>(p.len);
    if (from >= rec.size()) {
      k.append(n, ' ');
    } else {
      size_t have = std::min(n, rec.size() - from);
      k.append(rec, from, have);
      if (have < n) k.append(n - have, ' ');
    }
  }
  return k;
}

std::string RecordStore::RangeOf(const IndexSpec& ix, const std::string& buf) const {
  std::string key = BuildKey(ix, buf);
  size_t off = 0, prefix = 0;
  for (auto& p : ix.parts) {
    std::string_view v(key.data() + off, static_cast<size_t>(p.len));
    off += static_cast<size_t>(p.len);
    bool blank = true, nines = true, highChars = true;
    for (char c : v) {
      unsigned char u = static_cast<unsigned char>(c);
      if (c != ' ' && c != '\0') blank = false;
      if (c != '9') nines = false;
      if (u != 254 && u != 255) highChars = false;
    }
    bool filler = nines || highChars || (!p.high.empty() && v == p.high);
    if (!blank && !filler) prefix = off;
  }
  return key.substr(0, prefix);
}

unsigned long RecordStore::Normalize(const TableSpec& t, const SCString& buf, std::string& rec) const {
  rec = buf.str();
  if (static_cast<long>(rec.size()) > t.length) {
    for (size_t i = static_cast<size_t>(t.length); i < rec.size(); ++i)
      if (rec[i] != ' ' && rec[i] != '\0') {
        tLastError = "record of type " + std::to_string(t.rt) + " is " + std::to_string(rec.size()) +
                     " characters long, the record type holds " + std::to_string(t.length);
        return kTooLong;
      }
    rec.resize(static_cast<size_t>(t.length));
  } else if (static_cast<long>(rec.size()) < t.length) {
    rec.resize(static_cast<size_t>(t.length), ' ');
  }
  return kOk;
}

int RecordStore::BindRecord(sqlite3_stmt* s, int first, const TableSpec& t, const std::string& rec) const {
  int n = first;
  BindBlob(s, n++, rec);
  for (auto& ix : t.indexes) BindBlob(s, n++, BuildKey(ix, rec));
  return n;
}

void RecordStore::Deliver(const TableSpec& t, const Row& r, SCString& buf, unsigned long& isn) const {
  size_t want = std::max(static_cast<size_t>(t.length), static_cast<size_t>(buf.GetLength()));
  std::string& s = buf.str();
  s.assign(r.rec);
  if (s.size() < want) s.resize(want, ' ');
  isn = static_cast<unsigned long>(r.isn);
}

bool RecordStore::Step(sqlite3_stmt* s, std::vector<Row>& out, size_t max) {
  int rc;
  while (out.size() < max && (rc = sqlite3_step(s)) == SQLITE_ROW) {
    Row r;
    r.isn = sqlite3_column_int64(s, 0);
    r.rec = ColBlob(s, 1);
    if (sqlite3_column_count(s) > 2) r.key = ColBlob(s, 2);
    out.push_back(std::move(r));
  }
  return true;
}

bool RecordStore::ReadIsn(TableSpec& t, long long isn, Row& r, const IndexSpec* ix) {
  sqlite3_stmt* s = t.byIsn.get();
  Reset rs(s);
  sqlite3_bind_int64(s, 1, isn);
  if (sqlite3_step(s) != SQLITE_ROW) return false;
  r.isn = sqlite3_column_int64(s, 0);
  r.rec = ColBlob(s, 1);
  r.key = ix ? BuildKey(*ix, r.rec) : std::string();
  return true;
}

Cursor& RecordStore::CursorOf(long appl, long rt, long index) {
  return cursors_[std::make_tuple(appl, rt, index == 0 ? 1 : index)];
}

void RecordStore::DropCursors(long appl, long rt) {
  // The cursors are ordered by application, record type, index.
  constexpr long kLow = std::numeric_limits<long>::min();
  auto from = cursors_.lower_bound({appl, rt == 0 ? kLow : rt, kLow});
  auto to = rt == 0 ? cursors_.lower_bound({appl + 1, kLow, kLow}) : cursors_.lower_bound({appl, rt + 1, kLow});
  cursors_.erase(from, to);
}

const IndexSpec* RecordStore::CursorIndex(const TableSpec& t, long index) {
  const IndexSpec* ix = t.Index(index);
  if (!ix) tLastError = "record type " + std::to_string(t.rt) + " has no index " + std::to_string(index);
  return ix;
}

void RecordStore::ReadAhead(const Cursor& c, const IndexSpec& ix, Stmt& edge, Stmt& same, Stmt& beyond, size_t want,
                            std::vector<Row>& rows) {
  if (c.state != Cursor::kAt) {
    Reset r(edge.get());
    sqlite3_bind_int64(edge.get(), 1, static_cast<long long>(want));
    Step(edge.get(), rows, want);
    return;
  }
  if (!ix.unique) {
    Reset r(same.get());
    BindBlob(same.get(), 1, c.key);
    sqlite3_bind_int64(same.get(), 2, c.isn);
    sqlite3_bind_int64(same.get(), 3, static_cast<long long>(want));
    Step(same.get(), rows, want);
  }
  if (rows.size() < want) {
    Reset r(beyond.get());
    BindBlob(beyond.get(), 1, c.key);
    sqlite3_bind_int64(beyond.get(), 2, static_cast<long long>(want - rows.size()));
    Step(beyond.get(), rows, want);
  }
}

unsigned long RecordStore::LockedStatus(long appl, TableSpec& t, Row& row, unsigned long status) {
  unsigned long ls = LockAndReread(appl, t, row);
  if (ls == kGone) return kGone;
  return ls != kOk ? ls : status;
}

// ---------------------------------------------------------------- locks

bool RecordStore::IsMe(long appl, const Holder& h) const {
  return h.appl == appl && h.pid == pid_ && h.pstart == pstart_;
}

bool RecordStore::HolderAlive(const Holder& h) {
  if (h.pid == pid_) {
    if (h.pstart != pstart_) return false;
    if (h.appl == 0) return true;
    return ApplFind(h.appl) != nullptr;
  }
  long long st = ProcessStart(h.pid);
  return st != 0 && st == h.pstart;
}

unsigned long RecordStore::ConflictStatus(long appl) const {
  Application* a = appl ? ApplFind(appl) : nullptr;
  LockFamily f = a ? a->lockFamily : LockFamily::F640;
  return static_cast<unsigned long>(f) + 1;
}

bool RecordStore::FindLock(long rt, long long isn, Holder& h, std::string* kind) {
  sqlite3_stmt* s = lockGet_.get();
  Reset r(s);
  BindInts(s, rt, isn);
  if (sqlite3_step(s) != SQLITE_ROW) return false;
  h = HolderAt(s);
  if (kind) *kind = ColText(s, 3);
  return true;
}

void RecordStore::DropDeadLock(long rt, long long isn) {
  Exec("DELETE FROM dbs_locks WHERE rt=" + std::to_string(rt) + " AND isn=" + std::to_string(isn));
}

bool RecordStore::ForeignRecordLocks(long appl, long rt) {
  std::vector<Holder> holders;
  {
    sqlite3_stmt* q = lockForeignRt_.get();
    Reset r(q);
    BindInts(q, rt, pid_, pstart_, appl);
    while (sqlite3_step(q) == SQLITE_ROW) holders.push_back(HolderAt(q));
  }
  for (auto& h : holders)
    if (HolderAlive(h)) return true;
  return false;
}

int RecordStore::PutLock(long appl, long rt, long long isn, const char* kind) {
  sqlite3_stmt* p = lockPut_.get();
  Reset r(p);
  std::string user = LoginName(), station = StationName();
  BindInts(p, rt, isn, appl, pid_, pstart_);
  sqlite3_bind_text(p, 6, kind, -1, SQLITE_STATIC);  // bindings are cleared before return
  sqlite3_bind_text(p, 7, user.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(p, 8, station.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int64(p, 9, NowMicros());
  return sqlite3_step(p);
}

int RecordStore::DropLock(long appl, long rt, long long isn) {
  Reset r(lockDel_.get());
  BindInts(lockDel_.get(), rt, isn, pid_, pstart_, appl);
  return sqlite3_step(lockDel_.get());
}

unsigned long RecordStore::WriteAllowed(long appl, const TableSpec& t, long long isn) {
  if (t.temp) return kOk;
  for (long long which : {0LL, isn}) {
    Holder h;
    if (FindLock(t.rt, which, h) && !IsMe(appl, h)) {
      if (HolderAlive(h)) return which == 0 ? kTableLocked : kRecordLocked;
      DropDeadLock(t.rt, which);
    }
    if (isn == 0) break;
  }
  return kOk;
}

unsigned long RecordStore::BeginWrite(long appl, const TableSpec& t, long long isn) {
  if (!Begin()) return Fail("begin");
  unsigned long st = WriteAllowed(appl, t, isn);
  if (st != kOk) Rollback();
  return st;
}

unsigned long RecordStore::StepWrite(sqlite3_stmt* s, const char* what) {
  int rc = sqlite3_step(s);
  if (rc == SQLITE_CONSTRAINT) {
    Rollback();
    return kDuplicate;
  }
  return rc == SQLITE_DONE ? kOk : Fail(what);
}

unsigned long RecordStore::CommitWrite(TableSpec& t) {
  if (!Commit()) return Fail("commit");
  ++t.generation;
  return kOk;
}

unsigned long RecordStore::AcquireLock(long appl, const TableSpec& t, long long isn) {
  if (t.temp) return kOk;
  for (long long which : {0LL, isn}) {
    Holder h;
    std::string kind;
    if (!FindLock(t.rt, which, h, &kind)) continue;
    if (IsMe(appl, h)) {
      if (which == isn) return kOk;  // locking again what this application holds
      continue;
    }
    if (!HolderAlive(h)) {
      DropDeadLock(t.rt, which);
      continue;
    }
    if (which == 0) {
      if (kind == "L") return kTableLocked;
      continue;  // a protected table may still be read with locks
    }
    return ConflictStatus(appl);
  }
  if (PutLock(appl, t.rt, isn, "R") != SQLITE_DONE) return Fail("lock");
  return kOk;
}

// ---------------------------------------------------------------- calls

unsigned long RecordStore::Select(long appl, long rt, long lock, long index, SCString& buf, unsigned long& isn) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  unsigned long st;
  TableSpec* t = Spec(appl, rt, st);
  if (!t) return st;
  const IndexSpec* ix = CursorIndex(*t, index);
  if (!ix) return kUnknownIndex;
  IndexStmts& s = t->StmtsOf(*ix);
  const std::string& b = buf.str();
  std::string key = BuildKey(*ix, b);
  Cursor& c = CursorOf(appl, rt, ix->number);
  c.Restart();
  c.selected = true;
  c.range = RangeOf(*ix, b);
  std::vector<Row> rows;
  {
    sqlite3_stmt* q = ix->atOrBefore ? s.le.get() : s.ge.get();
    Reset r(q);
    BindBlob(q, 1, key);
    sqlite3_bind_int(q, 2, 1);
    Step(q, rows, 1);
  }
  if (rows.empty()) {
    c.state = ix->atOrBefore ? Cursor::kBegin : Cursor::kEnd;
    isn = 0;
    return kNothing;
  }
  Row& row = rows[0];
  c.At(row);
  unsigned long status = row.key == key ? kOk : kNext;
  if (lock && (status = LockedStatus(appl, *t, row, status)) == kGone) return kGone;
  Deliver(*t, row, buf, isn);
  return status;
}

unsigned long RecordStore::Fetch(long appl, long rt, long lock, long index, SCString& buf, unsigned long& isn,
                                 bool forward) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  unsigned long st;
  TableSpec* t = Spec(appl, rt, st);
  if (!t) return st;
  const IndexSpec* ix = CursorIndex(*t, index);
  if (!ix) return kUnknownIndex;
  IndexStmts& s = t->StmtsOf(*ix);
  Cursor& c = CursorOf(appl, rt, ix->number);
  Row row;
  if (c.state == Cursor::kAt && c.next < c.ahead.size() && c.forward == forward && c.generation == t->generation) {
    row = std::move(c.ahead[c.next++]);
  } else {
    c.ahead.clear();
    c.next = 0;
    if (c.state == Cursor::kNone) c.state = forward ? Cursor::kBegin : Cursor::kEnd;
    // Past the end in the direction of the fetch: nothing more.
    if (c.state == (forward ? Cursor::kEnd : Cursor::kBegin)) return kEnd;
    std::vector<Row> rows;
    if (forward) ReadAhead(c, *ix, s.first, s.sameNext, s.gt, c.batch, rows);
    else ReadAhead(c, *ix, s.last, s.samePrev, s.lt, c.batch, rows);
    if (rows.empty()) {
      c.state = forward ? Cursor::kEnd : Cursor::kBegin;
      return kEnd;
    }
    row = std::move(rows[0]);
    c.ahead = std::move(rows);
    c.next = 1;
    c.forward = forward;
    c.generation = t->generation;
    c.batch = std::min<size_t>(c.batch * 2, 256);
  }
  c.At(row);
  unsigned long status = (!c.range.empty() && row.key.compare(0, c.range.size(), c.range) != 0) ? kOutOfRange : kOk;
  if (lock && (status = LockedStatus(appl, *t, row, status)) == kGone) return kGone;
  Deliver(*t, row, buf, isn);
  return status;
}

unsigned long RecordStore::SelectIsn(long appl, long rt, long lock, long index, SCString& buf, unsigned long isn,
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

unsigned long RecordStore::LockAndReread(long appl, TableSpec& t, Row& row) {
  if (t.temp) return kOk;
  if (!Begin()) return Fail("begin");
  unsigned long st = AcquireLock(appl, t, row.isn);
  if (st == kDbError) return st;
  if (st != kOk) {
    Rollback();
    return st;
  }
  Row fresh;
  if (!ReadIsn(t, row.isn, fresh, nullptr)) {
    Rollback();
    return kGone;
  }
  if (!Commit()) return Fail("commit");
  row.rec = std::move(fresh.rec);
  return kOk;
}

unsigned long RecordStore::Insert(long appl, long rt, SCString& buf, unsigned long& isn) {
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

unsigned long RecordStore::Update(long appl, long rt, SCString& buf, unsigned long isn) {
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

unsigned long RecordStore::Delete(long appl, long rt, unsigned long isn) {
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

unsigned long RecordStore::FinishRowChange(long appl, TableSpec& t, unsigned long isn) {
  if (sqlite3_changes(db_) == 0) {
    Rollback();
    return kGone;
  }
  if (!t.temp) DropLock(appl, t.rt, static_cast<long long>(isn));
  return CommitWrite(t);
}

unsigned long RecordStore::DeleteAll(long appl, long rt) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  unsigned long st;
  TableSpec* t = Spec(appl, rt, st);
  if (!t) return st;
  if ((st = BeginWrite(appl, *t, 0)) != kOk) return st;
  if (!t->temp && ForeignRecordLocks(appl, rt)) {
    Rollback();
    return kTableLocked;
  }
  try {
    Exec("DELETE FROM " + t->table);
    if (!t->temp) Exec("DELETE FROM dbs_locks WHERE rt=" + std::to_string(rt) + " AND isn>0");
  } catch (const std::exception& e) {
    return Fail(e.what());
  }
  return CommitWrite(*t);
}

unsigned long RecordStore::Unlock(long appl, long rt, long mode, unsigned long isn) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  if (mode == 1 && isn != 0) {
    if (DropLock(appl, rt, static_cast<long long>(isn)) != SQLITE_DONE) return Fail("unlock");
  } else {
    Reset r(lockDelRt_.get());
    BindInts(lockDelRt_.get(), rt, pid_, pstart_, appl);
    if (sqlite3_step(lockDelRt_.get()) != SQLITE_DONE) return Fail("unlock");
  }
  return kOk;
}

unsigned long RecordStore::UnlockAll(long appl) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  Reset r(lockDelAppl_.get());
  BindInts(lockDelAppl_.get(), pid_, pstart_, appl);
  if (sqlite3_step(lockDelAppl_.get()) != SQLITE_DONE) return Fail("unlock");
  return kOk;
}

unsigned long RecordStore::TestLock(long appl, long rt, unsigned long isn, long& state) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  state = 0;
  if (rt == 64) return kOk;
  Holder h;
  if (!FindLock(rt, static_cast<long long>(isn), h) || IsMe(appl, h)) return kOk;
  if (HolderAlive(h)) {
    state = static_cast<long>(ConflictStatus(appl));
    return kOk;
  }
  try {
    DropDeadLock(rt, static_cast<long long>(isn));
  } catch (...) {
  }
  return kOk;
}

unsigned long RecordStore::FilRead(long appl, long rt, SCString& buf, unsigned long isn) {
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
    if (sqlite3_step(defGet_.get()) == SQLITE_ROW) {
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
    if (sqlite3_step(seqGet_.get()) == SQLITE_ROW) highest = sqlite3_column_int64(seqGet_.get(), 0);
  } else {
    Reset r(t->count.get());
    if (sqlite3_step(t->count.get()) == SQLITE_ROW) highest = sqlite3_column_int64(t->count.get(), 1);
  }
  if (static_cast<long long>(isn) > highest) return kEnd;
  freeSlot();
  return kOk;
}

unsigned long RecordStore::FilWrite(long appl, long rt, SCString& buf, unsigned long isn) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  unsigned long st;
  std::string rec;
  TableSpec* t = SpecFor(appl, rt, buf, rec, st);
  if (!t) return st;
  if (isn <= 1) {
    if (t->temp) return kOk;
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

unsigned long RecordStore::CreateWorkTable(long appl, long rt, const long* fields) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  DropWorkTable(appl);
  auto cur = dd::ForCompany(company_);
  const dd::TableDef* def = cur->Find(rt);
  if (!def || def->workTable) {
    tLastError = "temporary index: record type " + std::to_string(rt) + " is not in the data dictionary";
    return kUnknownTable;
  }
  auto t = std::make_unique<TableSpec>();
  t->rt = 64;
  t->temp = true;
  t->table = "temp.w64_" + std::to_string(appl);
  t->length = def->length;
  IndexSpec ix;
  ix.number = 1;
  for (int i = 0; fields && i < 10 && fields[i] != 0; ++i) {
    const dd::FieldDef* f = def->Field(fields[i]);
    if (!f) {
      tLastError = "temporary index: record type " + std::to_string(rt) + " has no field " + std::to_string(fields[i]);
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
    tLastError = "temporary index without key fields";
    return 2;
  }
  t->indexes.push_back(ix);
  try {
    Exec("CREATE TEMP TABLE w64_" + std::to_string(appl) + "(isn INTEGER PRIMARY KEY AUTOINCREMENT, rec BLOB NOT NULL, k1 BLOB)");
    Exec("INSERT INTO temp.sqlite_sequence(name, seq) VALUES('w64_" + std::to_string(appl) + "', 1)");
    Exec("CREATE INDEX temp.w64_" + std::to_string(appl) + "_k1 ON w64_" + std::to_string(appl) + "(k1)");
  } catch (const std::exception& e) {
    tLastError = e.what();
    return kDbError;
  }
  work_[appl] = std::move(t);
  DropCursors(appl, 64);
  return kOk;
}

unsigned long RecordStore::DropWorkTable(long appl) {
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

unsigned long RecordStore::TableLock(long appl, long rt, char kind) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  unsigned long st;
  TableSpec* t = Spec(appl, rt, st);
  if (!t) return st;
  if (t->temp) return kOk;
  if ((st = BeginWrite(appl, *t, 0)) != kOk) return st;
  if (ForeignRecordLocks(appl, rt)) {
    Rollback();
    return kTableLocked;
  }
  std::string k(1, kind);
  // An application that locks a table it protects keeps the stronger lock.
  Holder h;
  std::string held;
  if (FindLock(rt, 0, h, &held) && held == "L") k = "L";
  if (PutLock(appl, rt, 0, k.c_str()) != SQLITE_DONE) return Fail("lock table");
  if (!Commit()) return Fail("commit");
  return kOk;
}

unsigned long RecordStore::TableUnlock(long appl, long rt, char) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  if (DropLock(appl, rt, 0) != SQLITE_DONE) return Fail("unlock table");
  return kOk;
}

unsigned long RecordStore::CountRecords(long appl, long rt, long& count, long& highest) {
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

bool RecordStore::LockInfo(long rt, unsigned long isn, std::string& user, std::string& station, long& pid, long& appl) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  sqlite3_stmt* q = lockLatest_.get();
  Reset r(q);
  BindInts(q, rt, isn);
  while (sqlite3_step(q) == SQLITE_ROW) {
    Holder h = HolderAt(q);
    if (!HolderAlive(h)) continue;
    user = ColText(q, 3);
    station = ColText(q, 4);
    pid = h.pid;
    appl = h.appl;
    return true;
  }
  return false;
}

bool RecordStore::ClientInfo(long pid, std::string& user, std::string& station) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  Reset r(lockByPid_.get());
  sqlite3_bind_int64(lockByPid_.get(), 1, pid);
  if (sqlite3_step(lockByPid_.get()) != SQLITE_ROW) return false;
  user = ColText(lockByPid_.get(), 0);
  station = ColText(lockByPid_.get(), 1);
  return true;
}

bool RecordStore::ReadByKey(long rt, long index, const std::string& keyRec, std::string& rec) {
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
  if (rows.empty() || rows[0].key != key) return false;
  rec = rows[0].rec;
  return true;
}

void RecordStore::ReleaseAppl(long appl) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  UnlockAll(appl);
  DropWorkTable(appl);
  DropCursors(appl, 0);
}

RecordStore& StoreOf(Company& c) {
  static std::once_flag hook;
  std::call_once(hook, [] {
    OnApplEnd([](Application& a) {
      if (!a.company) return;
      if (RecordStore* s = a.company->FindService<RecordStore>()) s->ReleaseAppl(a.handle);
    });
  });
  return c.Service<RecordStore>();
}

}  // namespace db
}  // namespace rt
