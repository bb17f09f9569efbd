// The Dbs* calls of the modules: argument forms of the contract, bookkeeping
// of the last call, and the hand-over to the company's record store.
#include "runlib/dbs.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine.h"
#include "runlib/company.h"
#include "runlib/dd.h"
#include "runlib/globals.h"

namespace {

enum CallCode : long {
  kCallSelect = 1, kCallFetchNext, kCallFetchPrev, kCallSelectIsn, kCallLockSelected, kCallInsert, kCallUpdate,
  kCallDelete, kCallDeleteAll, kCallUnlock, kCallUnlockDB, kCallTestLock, kCallFilRead, kCallFilWrite,
  kCallCreateTmpIndex, kCallDropTmpIndex, kCallOpenTable, kCallCloseTable, kCallProtectTable, kCallUnprotectTable,
  kCallLockTable, kCallUnlockTable, kCallBeginWork, kCallCommitWork, kCallRollbackWork
};

// The last call of this thread and its record type.
struct LastCall {
  long code = 0;
  long rt = 0;
};
thread_local LastCall tLast;

rt::db::StorageEngine& Store(long appl) { return rt::db::StoreOfAppl(appl); }

// Runs one store call; a failure of the store itself (SQLite could not
// prepare a statement, the dictionary cannot be read) becomes status 97 with
// its text kept for DbsLastError. Fatal escapes pass through.
template <class F>
ULONG Call(long code, long rt, F&& f) {
  tLast = {code, rt};
  try {
    return f();
  } catch (const rt::RuntimeEscape&) {
    throw;
  } catch (const std::exception& e) {
    // The one last-error text of the thread, so an older text of the engine
    // is not shown beside it.
    rt::db::SetLastError(e.what());
    return rt::db::kDbError;
  }
}

// The other forms of the cursor calls: a long record number (passed in and
// back) or none.
using CursorCall = ULONG (*)(long, long, long, long, SCString&, ULONG&);

ULONG WithLongIsn(CursorCall call, long appl, long rt, long lock, long index, SCString& buf, long& isn) {
  ULONG i = static_cast<ULONG>(isn);
  ULONG st = call(appl, rt, lock, index, buf, i);
  isn = static_cast<long>(i);
  return st;
}

ULONG WithoutIsn(CursorCall call, long appl, long rt, long lock, long index, SCString& buf) {
  ULONG i = 0;
  return call(appl, rt, lock, index, buf, i);
}

}  // namespace

ULONG DbsSelect(long appl, long rt, long lock, long index, SCString& buf, ULONG& isn) {
  return Call(kCallSelect, rt, [&] { return Store(appl).Select(appl, rt, lock, index, buf, isn); });
}
ULONG DbsSelect(long appl, long rt, long lock, long index, SCString& buf, long& isn) {
  return WithLongIsn(DbsSelect, appl, rt, lock, index, buf, isn);
}
ULONG DbsSelect(long appl, long rt, long lock, long index, SCString& buf) {
  return WithoutIsn(DbsSelect, appl, rt, lock, index, buf);
}

ULONG DbsFetchNext(long appl, long rt, long lock, long index, SCString& buf, ULONG& isn) {
  return Call(kCallFetchNext, rt, [&] { return Store(appl).Fetch(appl, rt, lock, index, buf, isn, true); });
}
ULONG DbsFetchNext(long appl, long rt, long lock, long index, SCString& buf, long& isn) {
  return WithLongIsn(DbsFetchNext, appl, rt, lock, index, buf, isn);
}
ULONG DbsFetchNext(long appl, long rt, long lock, long index, SCString& buf) {
  return WithoutIsn(DbsFetchNext, appl, rt, lock, index, buf);
}

ULONG DbsFetchPrev(long appl, long rt, long lock, long index, SCString& buf, ULONG& isn) {
  return Call(kCallFetchPrev, rt, [&] { return Store(appl).Fetch(appl, rt, lock, index, buf, isn, false); });
}
ULONG DbsFetchPrev(long appl, long rt, long lock, long index, SCString& buf, long& isn) {
  return WithLongIsn(DbsFetchPrev, appl, rt, lock, index, buf, isn);
}
ULONG DbsFetchPrev(long appl, long rt, long lock, long index, SCString& buf) {
  return WithoutIsn(DbsFetchPrev, appl, rt, lock, index, buf);
}

ULONG DbsSelectISN(long appl, long rt, long lock, long index, SCString& buf, ULONG isn) {
  return Call(kCallSelectIsn, rt, [&] { return Store(appl).SelectIsn(appl, rt, lock, index, buf, isn, false); });
}

ULONG DbsLockSelected(long appl, long rt, long lock, long index, SCString& buf, ULONG isn) {
  return Call(kCallLockSelected, rt, [&] { return Store(appl).SelectIsn(appl, rt, lock, index, buf, isn, true); });
}

ULONG DbsInsert(long appl, long rt, SCString& buf, ULONG& isn, long) {
  return Call(kCallInsert, rt, [&] { return Store(appl).Insert(appl, rt, buf, isn); });
}
ULONG DbsInsert(long appl, long rt, SCString& buf, long& isn, long flag) {
  ULONG i = static_cast<ULONG>(isn);
  ULONG st = DbsInsert(appl, rt, buf, i, flag);
  isn = static_cast<long>(i);
  return st;
}
ULONG DbsInsert(long appl, long rt, SCString& buf, ULONG& isn, long flag, long, long) {
  return DbsInsert(appl, rt, buf, isn, flag);
}

ULONG DbsUpdate(long appl, long rt, SCString& buf, ULONG isn, long) {
  return Call(kCallUpdate, rt, [&] { return Store(appl).Update(appl, rt, buf, isn); });
}

ULONG DbsDelete(long appl, long rt, SCString&, ULONG isn) {
  return Call(kCallDelete, rt, [&] { return Store(appl).Delete(appl, rt, isn); });
}
ULONG DbsDelete(long rt, SCString& buf, ULONG isn) { return DbsDelete(rt::CurrentAppl(), rt, buf, isn); }

ULONG DbsDeleteAll(long appl, long rt) {
  return Call(kCallDeleteAll, rt, [&] { return Store(appl).DeleteAll(appl, rt); });
}

ULONG DbsUnlock(long appl, long rt, long mode, ULONG isn) {
  return Call(kCallUnlock, rt, [&] { return Store(appl).Unlock(appl, rt, mode, isn); });
}
ULONG DbsUnlock(long appl, long rt, long mode, ULONG isn, long) { return DbsUnlock(appl, rt, mode, isn); }

ULONG DbsUnlockDB(long appl) {
  return Call(kCallUnlockDB, 0, [&] { return Store(appl).UnlockAll(appl); });
}

ULONG DbsTestLockOnISN(long appl, long rt, ULONG isn, long& state) {
  return Call(kCallTestLock, rt, [&] { return Store(appl).TestLock(appl, rt, isn, state); });
}
ULONG DbsTestLockOnISN(long rt, ULONG isn, long& state) { return DbsTestLockOnISN(rt::CurrentAppl(), rt, isn, state); }

ULONG DbsFilReadRecord(long rt, SCString& buf, ULONG isn, long appl) {
  return Call(kCallFilRead, rt, [&] { return Store(appl).FilRead(appl, rt, buf, isn); });
}
ULONG DbsFilReadRecord(long appl, long rt, ULONG isn, SCString& buf) { return DbsFilReadRecord(rt, buf, isn, appl); }

ULONG DbsFilWriteRecord(long rt, SCString& buf, ULONG isn, long appl) {
  return Call(kCallFilWrite, rt, [&] { return Store(appl).FilWrite(appl, rt, buf, isn); });
}
ULONG DbsFilWriteRecord(long appl, long rt, ULONG isn, SCString& buf) { return DbsFilWriteRecord(rt, buf, isn, appl); }

ULONG DbsCreateTmpIndex(long appl, long rt, long, long, const long* fields) {
  return Call(kCallCreateTmpIndex, rt, [&] { return Store(appl).CreateWorkTable(appl, rt, fields); });
}
ULONG DbsDropTmpIndex(long appl) {
  return Call(kCallDropTmpIndex, 64, [&] { return Store(appl).DropWorkTable(appl); });
}

ULONG DbsOpenTable(long appl, long rt, long) {
  return Call(kCallOpenTable, rt, [&] { return Store(appl).TableKnown(rt); });
}
ULONG DbsCloseTable(long appl, long rt, long) {
  return Call(kCallCloseTable, rt, [&] { return Store(appl).TableKnown(rt); });
}
ULONG DbsProtectTable(long appl, long rt) {
  return Call(kCallProtectTable, rt, [&] { return Store(appl).TableLock(appl, rt, 'P'); });
}
ULONG DbsUnprotectTable(long appl, long rt) {
  return Call(kCallUnprotectTable, rt, [&] { return Store(appl).TableUnlock(appl, rt, 'P'); });
}
ULONG DbsLockTable(long appl, long rt) {
  return Call(kCallLockTable, rt, [&] { return Store(appl).TableLock(appl, rt, 'L'); });
}
ULONG DbsUnlockTable(long appl, long rt) {
  return Call(kCallUnlockTable, rt, [&] { return Store(appl).TableUnlock(appl, rt, 'L'); });
}

ULONG DbsBeginWork(long appl) {
  return Call(kCallBeginWork, 0, [&] { return Store(appl).BeginWork(appl); });
}
ULONG DbsCommitWork(long appl) {
  return Call(kCallCommitWork, 0, [&] { return Store(appl).CommitWork(appl); });
}
ULONG DbsRollbackWork(long appl) {
  return Call(kCallRollbackWork, 0, [&] { return Store(appl).RollbackWork(appl); });
}

dbs::UnitOfWork::UnitOfWork(long appl) : appl_(appl), status_(DbsBeginWork(appl)), open_(status_ == kOk) {}

dbs::UnitOfWork::~UnitOfWork() {
  if (!open_) return;
  try {
    DbsRollbackWork(appl_);
  } catch (...) {
    // The application is gone (its end rolled the unit back already).
  }
}

ULONG dbs::UnitOfWork::Commit() {
  if (!open_) return kNoWork;
  open_ = false;
  return DbsCommitWork(appl_);
}

ULONG dbs::UnitOfWork::Rollback() {
  if (!open_) return kNoWork;
  open_ = false;
  return DbsRollbackWork(appl_);
}

long DbsSysQueryAktDbsCall() { return tLast.code; }
long DbsSysQueryAktTable() { return tLast.rt; }

namespace rt {
std::string DbsCallName(long code) {
  static const char* names[] = {"",          "Select",     "FetchNext",      "FetchPrev",     "SelectISN",
                                "LockSelected", "Insert",  "Update",         "Delete",        "DeleteAll",
                                "Unlock",    "UnlockDB",   "TestLockOnISN",  "FilReadRecord", "FilWriteRecord",
                                "CreateTmpIndex", "DropTmpIndex", "OpenTable", "CloseTable",   "ProtectTable",
                                "UnprotectTable", "LockTable", "UnlockTable", "BeginWork", "CommitWork",
                                "RollbackWork"};
  if (code < 0 || code >= static_cast<long>(sizeof names / sizeof names[0])) return "";
  return names[code];
}

std::string DbsLastError() { return db::LastError(); }

void DbsOpenStore(Company& company) { db::StoreOf(company); }

void DbsCloseStore(Company& company) { db::CloseStore(company); }
}  // namespace rt

// ---------------------------------------------------------------- CDBClient

namespace {
struct ClientState {
  std::unique_ptr<CDBClient> client;
};
void CopyText(char* dst, size_t n, const std::string& s) {
  std::memset(dst, 0, n);
  std::memcpy(dst, s.data(), std::min(n - 1, s.size()));
}
long ClassicTableInfo(long dbce, long rt, long* count1, long* count2, long* count3, long* count4, char* text, long,
                      long, void*) {
  (void)dbce;
  long count = 0, highest = 1;
  long appl = rt::CurrentAppl();
  ULONG st = 0;
  try {
    st = Store(appl).CountRecords(appl, rt, count, highest);
  } catch (const std::exception&) {
    return 1;
  }
  if (st) return static_cast<long>(st);
  // slots: highest record number; free: slots not holding a record (slot 1
  // is the default record) -- so slots - free - 1 = records.
  if (count1) *count1 = highest;
  if (count2) *count2 = highest - 1 - count;
  if (count3) *count3 = count;
  if (count4) *count4 = count;
  if (text) text[0] = 0;
  return 0;
}
}  // namespace

CDBClient* CDBClient::QueryObject(long appl) {
  rt::Application* a = rt::ApplFind(appl ? appl : rt::CurrentAppl());
  if (!a) return nullptr;
  auto& s = a->State<ClientState>();
  if (!s.client) s.client = std::make_unique<CDBClient>(a->handle);
  return s.client.get();
}

SCString CDBClient::DDFieldLabel(long rt, long field) {
  const rt::dd::TableDef* t = rt::dd::Table(rt);
  const rt::dd::FieldDef* f = t ? t->Field(field) : nullptr;
  return f ? SCString(f->name) : SCString("");
}

SCString CDBClient::DDTableName(long rt) {
  const rt::dd::TableDef* t = rt::dd::Table(rt);
  return t ? SCString(t->sqlName) : SCString("");
}

long CDBClient::QueryPrimaryDBCE(long rt) {
  if (rt == 64) return 64;
  return rt::dd::Table(rt) ? rt : -1;
}

long CDBClient::QueryExtAPIFunction(long, const char* name, ExtFunction* fn) {
  if (!fn) return 1;
  if (name && std::strcmp(name, "QueryClassicTableInfo") == 0) {
    *fn = &ClassicTableInfo;
    return 0;
  }
  *fn = nullptr;
  return 1;
}

long CDBClient::SysQueryLatestLockInfo(long dbce, _LCKINFOSTRUCT* info) {
  if (!info) return 1;
  *info = _LCKINFOSTRUCT();
  std::string user, station;
  long pid = 0, appl = 0;
  bool found = false;
  try {
    found = Store(appl_).LockInfo(dbce, 0, user, station, pid, appl);
  } catch (const std::exception&) {
    return 1;
  }
  if (!found) return 1;
  info->lockFlag = 1;
  info->client = static_cast<unsigned long>(pid);
  info->pid = pid;
  info->appl = appl;
  CopyText(info->user, sizeof info->user, user);
  CopyText(info->station, sizeof info->station, station);
  return 0;
}

long CDBClient::SysQueryClientInfo(unsigned long client, _SDBCLIENTINFOSTRUCT* info, long) {
  if (!info) return 1;
  *info = _SDBCLIENTINFOSTRUCT();
  info->client = client;
  std::string user, station;
  bool found = false;
  try {
    found = Store(appl_).ClientInfo(static_cast<long>(client), user, station);
  } catch (const std::exception&) {
    found = false;
  }
  CopyText(info->user, sizeof info->user, found && !user.empty() ? user : "<unbekannt>");
  CopyText(info->station, sizeof info->station, found && !station.empty() ? station : "<unbekannt>");
  return found ? 0 : 1;
}

void CDBClient::LockHolder(long rt, unsigned long isn, SCString& user, SCString& station) {
  std::string u, s;
  long pid = 0, appl = 0;
  bool found = false;
  try {
    found = Store(appl_).LockInfo(rt, isn, u, s, pid, appl);
  } catch (const std::exception&) {
  }
  user = found && !u.empty() ? u : "<unbekannt>";
  station = found && !s.empty() ? s : "<unbekannt>";
}

long CDBClient::SysQueryTableRecords(long rt, long& count) {
  long highest = 0;
  try {
    return static_cast<long>(Store(appl_).CountRecords(appl_, rt, count, highest));
  } catch (const std::exception&) {
    return rt::db::kDbError;
  }
}
