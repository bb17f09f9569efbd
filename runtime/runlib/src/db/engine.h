// The storage engine behind the Dbs* calls (not a public header; the modules
// use runlib/dbs.h): what a record store of one company must do, whatever
// database holds it. SQLite is the engine today (sqlite_store.h); a
// PostgreSQL engine for a company shared by many machines can stand beside
// it. The Dbs* calls make exactly one call of this interface per operation.
//
// Every engine keeps the contract of runlib/dbs.h: statuses, key ranges,
// record number 1 as the default record, locks visible to every process that
// opens the company, the work table 64 of an application, the units of work
// of applications. `appl` 0 is the process itself (no cursors, no locks and
// no unit of work of its own).
// Not for: building keys and ranges from the dictionary (keys.h), SQL.
#pragma once
#include <string>

#include "runlib/scstring.h"

namespace rt {
class Company;
namespace db {

// Statuses of the store beyond those of the contract.
enum : unsigned long {
  kOk = 0, kNext = 10, kDuplicate = 14, kEnd = 17, kOutOfRange = 18, kGone = 19, kNothing = 32,
  kTableLocked = 40, kRecordLocked = 41, kNoWork = 95, kUnknownIndex = 96, kDbError = 97, kTooLong = 98,
  kUnknownTable = 99
};

// Text of the last database error of this thread.
std::string LastError();
// Sets it; an engine does so for every failure it reports (96-99, 2).
void SetLastError(std::string text);

class StorageEngine {
 public:
  virtual ~StorageEngine() = default;

  // ---- Cursors (one per application, record type and index) ----
  // DbsSelect: first record at or after the key of buf (at or before for an
  // index that reads backwards); sets the key range. 0 / 10 / 32.
  virtual unsigned long Select(long appl, long rt, long lock, long index, SCString& buf, unsigned long& isn) = 0;
  // DbsFetchNext (forward) / DbsFetchPrev: 0 / 18 / 17.
  virtual unsigned long Fetch(long appl, long rt, long lock, long index, SCString& buf, unsigned long& isn,
                              bool forward) = 0;
  // DbsSelectISN, and DbsLockSelected with lockAlways: 0 / 17 / a lock
  // conflict (the record delivered all the same).
  virtual unsigned long SelectIsn(long appl, long rt, long lock, long index, SCString& buf, unsigned long isn,
                                  bool lockAlways) = 0;

  // ---- Writes (whole or not at all) ----
  virtual unsigned long Insert(long appl, long rt, SCString& buf, unsigned long& isn) = 0;  // 0 / 14 / 40
  virtual unsigned long Update(long appl, long rt, SCString& buf, unsigned long isn) = 0;   // 0 / 14 / 19 / 41
  virtual unsigned long Delete(long appl, long rt, unsigned long isn) = 0;                  // 0 / 19 / 41
  virtual unsigned long DeleteAll(long appl, long rt) = 0;                                  // 0 / 40

  // ---- Locks ----
  // DbsUnlock: mode 1 with isn != 0 that record, else all of appl on rt.
  virtual unsigned long Unlock(long appl, long rt, long mode, unsigned long isn) = 0;
  virtual unsigned long UnlockAll(long appl) = 0;
  // Status 0; state 0 free / held by appl, else appl's conflict status.
  virtual unsigned long TestLock(long appl, long rt, unsigned long isn, long& state) = 0;
  // Table locks: kind 'P' protect, 'L' lock. 0 / 40.
  virtual unsigned long TableLock(long appl, long rt, char kind) = 0;
  virtual unsigned long TableUnlock(long appl, long rt, char kind) = 0;
  // Holder of a lock on rt/isn (isn 0: the latest lock on rt) that is still
  // alive: user, station, process and application; false when none.
  virtual bool LockInfo(long rt, unsigned long isn, std::string& user, std::string& station, long& pid,
                        long& appl) = 0;
  // User and station of a process holding locks; false when none.
  virtual bool ClientInfo(long pid, std::string& user, std::string& station) = 0;

  // ---- Records by number (DbsFilReadRecord / DbsFilWriteRecord) ----
  virtual unsigned long FilRead(long appl, long rt, SCString& buf, unsigned long isn) = 0;
  virtual unsigned long FilWrite(long appl, long rt, SCString& buf, unsigned long isn) = 0;

  // ---- The work table 64 of an application (DbsCreateTmpIndex) ----
  virtual unsigned long CreateWorkTable(long appl, long rt, const long* fields) = 0;  // 0 / 99 / 2
  virtual unsigned long DropWorkTable(long appl) = 0;

  // ---- Tables ----
  virtual unsigned long TableKnown(long rt) = 0;  // 0 / 99
  // Records of the table and its highest record number (at least 1).
  virtual unsigned long CountRecords(long appl, long rt, long& count, long& highest) = 0;
  // Exact read by the whole key of an index (key fields taken from keyRec),
  // without touching any cursor: true when found.
  virtual bool ReadByKey(long rt, long index, const std::string& keyRec, std::string& rec) = 0;

  // ---- Units of work (DbsBeginWork / DbsCommitWork / DbsRollbackWork) ----
  // One unit per application, nestable: each begin opens a level, each
  // commit or roll back ends the innermost one. While a unit is open, the
  // other applications of this process may read and take or release record
  // locks on the company, nothing else is written for them (97); a roll back
  // leaves the locks as they stand. 0 / 95 no unit open / 97.
  virtual unsigned long BeginWork(long appl) = 0;
  virtual unsigned long CommitWork(long appl) = 0;
  virtual unsigned long RollbackWork(long appl) = 0;

  // Application end: its open unit of work is rolled back; its locks,
  // cursors and work table go.
  virtual void ReleaseAppl(long appl) = 0;
};

// The store of a company (opened on first use; released applications are
// handed to it when they end).
StorageEngine& StoreOf(Company& c);
// The store of an application's company (appl 0: of the current
// application, else the process's default company).
StorageEngine& StoreOfAppl(long appl);
// Closes the store of a company; the next call opens it again.
void CloseStore(Company& c);

}  // namespace db
}  // namespace rt
