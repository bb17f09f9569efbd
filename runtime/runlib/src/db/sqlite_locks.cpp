// The lock table of the SQLite engine: record and table locks in dbs_locks,
// shared by every process that opens the company, each with its holder
// (application, process id and start, holder file of the process), so a
// lock of a process or application that is gone holds nothing and is cleared
// when met. Whether another process is gone is told by its holder file
// (lock_holder.h), which works across PID namespaces. Also the store's lock
// calls (DbsUnlock, DbsTestLockOnISN, table locks, lock holder queries).
// Not for: taking a lock while reading (sqlite_store.cpp LockAndReread) or
// checking one before a write (BeginWrite): those use SqliteLocks from there.
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "../textutil.h"
#include "runlib/globals.h"
#include "sqlite_store.h"

namespace rt {
namespace db {

namespace {

// The holder in columns 0-3 (appl, pid, pstart, holder) of a dbs_locks row.
Holder HolderAt(sqlite3_stmt* s) {
  Holder h;
  h.appl = static_cast<long>(sqlite3_column_int64(s, 0));
  h.pid = static_cast<long>(sqlite3_column_int64(s, 1));
  h.pstart = sqlite3_column_int64(s, 2);
  h.holder = ColText(s, 3);
  return h;
}

bool HasColumn(sqlite3* db, const char* table, const char* column) {
  Stmt q;
  q.Prepare(db, std::string("SELECT 1 FROM pragma_table_info('") + table + "') WHERE name='" + column + "'");
  return StepRead(db, q.get(), "lock table") == SQLITE_ROW;
}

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

// ---------------------------------------------------------------- the lock table

void SqliteLocks::Prepare(sqlite3* db, long pid, long long pstart, const fs::path& holdersDir) {
  db_ = db;
  pid_ = pid;
  pstart_ = pstart;
  holdersDir_ = holdersDir;
  // A lock table made before holder files gets the column (another process
  // may add it at the same moment).
  if (!HasColumn(db_, "dbs_locks", "holder")) {
    try {
      ExecSql(db_, "ALTER TABLE dbs_locks ADD COLUMN holder TEXT");
    } catch (const std::exception&) {
      if (!HasColumn(db_, "dbs_locks", "holder")) throw;
    }
  }
  ExecSql(db_, "CREATE INDEX IF NOT EXISTS dbs_locks_by_holder ON dbs_locks(holder, appl)");
  me_.Open(holdersDir_, pid_, pstart_);
  get_.Prepare(db_, "SELECT appl, pid, pstart, holder, kind FROM dbs_locks WHERE rt=?1 AND isn=?2");
  put_.Prepare(db_, "INSERT OR REPLACE INTO dbs_locks(rt, isn, appl, pid, pstart, kind, user, station, seq, holder)"
                    " VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)");
  del_.Prepare(db_, "DELETE FROM dbs_locks WHERE rt=?1 AND isn=?2 AND holder=?3 AND appl=?4");
  delRt_.Prepare(db_, "DELETE FROM dbs_locks WHERE rt=?1 AND isn>0 AND holder=?2 AND appl=?3");
  delAppl_.Prepare(db_, "DELETE FROM dbs_locks WHERE holder=?1 AND appl=?2");
  foreignRt_.Prepare(db_, "SELECT appl, pid, pstart, holder, isn FROM dbs_locks WHERE rt=?1 AND isn>0"
                          " AND NOT (holder IS ?2 AND appl=?3)");
  latest_.Prepare(db_, "SELECT appl, pid, pstart, holder, user, station, isn FROM dbs_locks"
                       " WHERE rt=?1 AND (?2=0 OR isn=?2) ORDER BY seq DESC");
  byPid_.Prepare(db_, "SELECT user, station FROM dbs_locks WHERE pid=?1 LIMIT 1");
}

void SqliteLocks::Finalize() {
  for (Stmt* s : {&get_, &put_, &del_, &delRt_, &delAppl_, &foreignRt_, &latest_, &byPid_}) s->Finalize();
  me_.Close();
}

bool SqliteLocks::IsMe(long appl, const Holder& h) const {
  return h.appl == appl && me_.Owned() && h.holder == me_.name();
}

bool SqliteLocks::HolderAlive(const Holder& h) {
  if (!h.holder.empty()) {
    if (h.holder == me_.name() && me_.Owned()) return h.appl == 0 || ApplFind(h.appl) != nullptr;
    return db::HolderAlive(holdersDir_, h.holder);
  }
  // A row written before holder files: its process by id and start time.
  long long st = ProcessStart(h.pid);
  return st != 0 && st == h.pstart;
}

unsigned long SqliteLocks::ConflictStatus(long appl) const {
  Application* a = appl ? ApplFind(appl) : nullptr;
  LockFamily f = a ? a->lockFamily : LockFamily::F640;
  return static_cast<unsigned long>(f) + 1;
}

bool SqliteLocks::Find(long rt, long long isn, Holder& h, std::string* kind) {
  sqlite3_stmt* s = get_.get();
  Reset r(s);
  BindInts(s, rt, isn);
  if (StepRead(db_, s, "lock table") != SQLITE_ROW) return false;
  h = HolderAt(s);
  if (kind) *kind = ColText(s, 4);
  return true;
}

void SqliteLocks::DropDead(long rt, long long isn) {
  ExecSql(db_, "DELETE FROM dbs_locks WHERE rt=" + std::to_string(rt) + " AND isn=" + std::to_string(isn));
}

bool SqliteLocks::ForeignRecordLocks(long appl, long rt) {
  std::vector<Holder> holders;
  {
    sqlite3_stmt* q = foreignRt_.get();
    Reset r(q);
    BindInts(q, rt);
    if (me_.Owned()) sqlite3_bind_text(q, 2, me_.name().c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(q, 3, appl);
    while (StepRead(db_, q, "lock table") == SQLITE_ROW) holders.push_back(HolderAt(q));
  }
  for (auto& h : holders)
    if (HolderAlive(h)) return true;
  return false;
}

int SqliteLocks::Put(long appl, long rt, long long isn, const char* kind) {
  if (!me_.Owned()) {
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    throw std::runtime_error("the record store was opened by process " + std::to_string(pid_) +
                             " before it forked; a child process opens the company itself to take locks");
  }
  sqlite3_stmt* p = put_.get();
  Reset r(p);
  std::string user = LoginName(), station = StationName();
  BindInts(p, rt, isn, appl, pid_, pstart_);
  sqlite3_bind_text(p, 6, kind, -1, SQLITE_STATIC);  // bindings are cleared before return
  sqlite3_bind_text(p, 7, user.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_text(p, 8, station.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int64(p, 9, NowMicros());
  sqlite3_bind_text(p, 10, me_.name().c_str(), -1, SQLITE_TRANSIENT);
  return sqlite3_step(p);
}

// The drops below remove only rows of this store's holder; in a forked
// child (holder not owned) they match nothing.
int SqliteLocks::Drop(long appl, long rt, long long isn) {
  sqlite3_stmt* d = del_.get();
  Reset r(d);
  BindInts(d, rt, isn);
  if (me_.Owned()) sqlite3_bind_text(d, 3, me_.name().c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int64(d, 4, appl);
  return sqlite3_step(d);
}

int SqliteLocks::DropOnTable(long appl, long rt) {
  sqlite3_stmt* d = delRt_.get();
  Reset r(d);
  BindInts(d, rt);
  if (me_.Owned()) sqlite3_bind_text(d, 2, me_.name().c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int64(d, 3, appl);
  return sqlite3_step(d);
}

int SqliteLocks::DropAll(long appl) {
  sqlite3_stmt* d = delAppl_.get();
  Reset r(d);
  if (me_.Owned()) sqlite3_bind_text(d, 1, me_.name().c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int64(d, 2, appl);
  return sqlite3_step(d);
}

void SqliteLocks::DropRecordLocks(long rt) {
  ExecSql(db_, "DELETE FROM dbs_locks WHERE rt=" + std::to_string(rt) + " AND isn>0");
}

void SqliteLocks::DropProcess() {
  if (!me_.Owned()) return;
  Stmt d;
  d.Prepare(db_, "DELETE FROM dbs_locks WHERE holder=?1");
  sqlite3_bind_text(d.get(), 1, me_.name().c_str(), -1, SQLITE_TRANSIENT);
  if (sqlite3_step(d.get()) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
}

unsigned long SqliteLocks::WriteAllowed(long appl, long rt, long long isn) {
  for (long long which : {0LL, isn}) {
    Holder h;
    if (Find(rt, which, h) && !IsMe(appl, h)) {
      if (HolderAlive(h)) return which == 0 ? kTableLocked : kRecordLocked;
      DropDead(rt, which);
    }
    if (isn == 0) break;
  }
  return kOk;
}

unsigned long SqliteLocks::Acquire(long appl, long rt, long long isn) {
  for (long long which : {0LL, isn}) {
    Holder h;
    std::string kind;
    if (!Find(rt, which, h, &kind)) continue;
    if (IsMe(appl, h)) {
      if (which == isn) return kOk;  // locking again what this application holds
      continue;
    }
    if (!HolderAlive(h)) {
      DropDead(rt, which);
      continue;
    }
    if (which == 0) {
      if (kind == "L") return kTableLocked;
      continue;  // a protected table may still be read with locks
    }
    return ConflictStatus(appl);
  }
  if (Put(appl, rt, isn, "R") != SQLITE_DONE) return kDbError;
  return kOk;
}

bool SqliteLocks::Latest(long rt, unsigned long isn, std::string& user, std::string& station, long& pid, long& appl) {
  sqlite3_stmt* q = latest_.get();
  Reset r(q);
  BindInts(q, rt, isn);
  while (StepRead(db_, q, "lock table") == SQLITE_ROW) {
    Holder h = HolderAt(q);
    if (!HolderAlive(h)) continue;
    user = ColText(q, 4);
    station = ColText(q, 5);
    pid = h.pid;
    appl = h.appl;
    return true;
  }
  return false;
}

bool SqliteLocks::Client(long pid, std::string& user, std::string& station) {
  Reset r(byPid_.get());
  sqlite3_bind_int64(byPid_.get(), 1, pid);
  if (StepRead(db_, byPid_.get(), "lock table") != SQLITE_ROW) return false;
  user = ColText(byPid_.get(), 0);
  station = ColText(byPid_.get(), 1);
  return true;
}

// ---------------------------------------------------------------- the store's lock calls

unsigned long SqliteStore::Unlock(long appl, long rt, long mode, unsigned long isn) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  if (mode == 1 && isn != 0) {
    if (locks_.Drop(appl, rt, static_cast<long long>(isn)) != SQLITE_DONE) return Fail("unlock");
  } else {
    if (locks_.DropOnTable(appl, rt) != SQLITE_DONE) return Fail("unlock");
  }
  return kOk;
}

unsigned long SqliteStore::UnlockAll(long appl) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  if (locks_.DropAll(appl) != SQLITE_DONE) return Fail("unlock");
  return kOk;
}

unsigned long SqliteStore::TestLock(long appl, long rt, unsigned long isn, long& state) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  state = 0;
  if (rt == 64) return kOk;
  Holder h;
  if (!locks_.Find(rt, static_cast<long long>(isn), h) || locks_.IsMe(appl, h)) return kOk;
  if (locks_.HolderAlive(h)) {
    state = static_cast<long>(locks_.ConflictStatus(appl));
    return kOk;
  }
  try {
    locks_.DropDead(rt, static_cast<long long>(isn));
  } catch (...) {
  }
  return kOk;
}

unsigned long SqliteStore::TableLock(long appl, long rt, char kind) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  unsigned long st;
  TableSpec* t = Spec(appl, rt, st);
  if (!t) return st;
  if (t->temp) return kOk;
  if ((st = BeginWrite(appl, *t, 0)) != kOk) return st;
  if (locks_.ForeignRecordLocks(appl, rt)) {
    Rollback();
    return kTableLocked;
  }
  std::string k(1, kind);
  // An application that locks a table it protects keeps the stronger lock.
  Holder h;
  std::string held;
  if (locks_.Find(rt, 0, h, &held) && held == "L") k = "L";
  if (locks_.Put(appl, rt, 0, k.c_str()) != SQLITE_DONE) return Fail("lock table");
  if (!Commit()) return Fail("commit");
  return kOk;
}

unsigned long SqliteStore::TableUnlock(long appl, long rt, char) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  if (locks_.Drop(appl, rt, 0) != SQLITE_DONE) return Fail("unlock table");
  return kOk;
}

bool SqliteStore::LockInfo(long rt, unsigned long isn, std::string& user, std::string& station, long& pid, long& appl) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  return locks_.Latest(rt, isn, user, station, pid, appl);
}

bool SqliteStore::ClientInfo(long pid, std::string& user, std::string& station) {
  std::lock_guard<std::recursive_mutex> g(mu_);
  return locks_.Client(pid, user, station);
}

}  // namespace db
}  // namespace rt
