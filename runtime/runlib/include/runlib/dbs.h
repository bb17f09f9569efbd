// The record store: every database call the modules make (Dbs*), by record
// type (rt) and record number (isn). One SQLite database per company holds one
// table per record type (isn, record bytes, one key column per index); locks
// live in a lock table of the same database, so every process that opens the
// company sees them. A lock's holder counts as alive while its process runs,
// told by the flock the process holds on its own file in data/holders/ (so
// also for processes in other PID namespaces sharing the company folder); a
// forked child must open the company itself to take locks (97 otherwise).
// The store of an existing company must be there: a missing, empty or
// foreign data/company.db is an error naming the file (every call gives 97),
// never a new empty store; only a company opened to be created
// (CompanyOpen::kCreate) gets a new one. A read that meets a damaged file
// gives 97 with SQLite's text, never "not found"; so does a record type's
// table that cannot be set up (a fatal escape before).
//
// Statuses (unsigned long):
//   0  done                      10 select: no exact key, next record delivered
//   14 duplicate key (insert/update)
//   17 fetch: end of index / isn beyond the last record
//   18 fetch: record delivered, but outside the selected key range
//   19 update/delete: the record is gone
//   32 select: nothing at or after the key
//   40 table protected / locked by another application
//   41 write over a record locked by another application; lock conflict of
//      family 40
//   513 / 641 lock conflict of families 512 / 640 (the application's family)
//   99 record type unknown to the dictionary; 98 record text longer than the
//      record type (never shortened); 97 database error (see DbsLastError);
//   96 the record type has no such index; 95 no unit of work open
// Buffers: a record is one SCString of the record type's length; shorter
// buffers are padded with blanks when written, longer ones refused (98)
// unless only blanks/NULs stand beyond the length. A read replaces the buffer
// by the record (a longer buffer keeps its length, blank beyond the record).
// Record number 1 of every table is its default record (DbsFil*Record);
// data records are numbered from 2 and numbers are never reused.
// A key range (status 18) is set by a select: the leading key fields up to
// the last one of the select buffer that is neither blank nor a filler (all
// "9", all characters 254/255, or the high value of its format).
// Lock modes: 0 read only; 1, 2, 3 read and lock. Index 0 = index 1.
// No call ever waits for a record lock; a write (locks included) waits up to
// 5 seconds while another process writes or holds a unit of work open, then
// fails with 97.
#pragma once
#include <string>

#include "runlib/record_types.h"
#include "runlib/scstring.h"

typedef unsigned long ULONG;

// The statuses above by name, for callers that test them (the number stands
// beside each name, so a reader who knows the numbers finds them).
namespace dbs {
inline constexpr ULONG kOk = 0;                  // 0 done
inline constexpr ULONG kNextDelivered = 10;      // 10 select: next record instead of the exact key
inline constexpr ULONG kDuplicate = 14;          // 14 duplicate key
inline constexpr ULONG kEndOfIndex = 17;         // 17 end of index / no such record number
inline constexpr ULONG kOutsideRange = 18;       // 18 fetch: record outside the selected key range
inline constexpr ULONG kGone = 19;               // 19 update/delete: the record is gone
inline constexpr ULONG kNotFound = 32;           // 32 select: nothing at or after the key
inline constexpr ULONG kTableLocked = 40;        // 40 table protected / locked by another application
inline constexpr ULONG kForeignLock = 41;        // 41 write over a record another application locks
inline constexpr ULONG kChangedByOther = 43;     // 43 record changed by another since read (reserved)
inline constexpr ULONG kLockConflict512 = 513;   // 513 lock conflict of lock family 512
inline constexpr ULONG kLockConflict640 = 641;   // 641 lock conflict of lock family 640
inline constexpr ULONG kNoWork = 95;             // 95 the application has no unit of work open
inline constexpr ULONG kNoSuchIndex = 96;        // 96 the record type has no such index
inline constexpr ULONG kDatabaseError = 97;      // 97 database error (DbsLastError)
inline constexpr ULONG kTooLong = 98;            // 98 record text longer than the record type
inline constexpr ULONG kUnknownType = 99;        // 99 record type unknown to the dictionary
}  // namespace dbs

// ---- Select and fetch ----
// First record at or after the key built from buf's key fields of `index`
// (0 exact, 10 next record delivered, 32 none: buf unchanged, isn 0, cursor at
// the end of the index). Sets the key range of following fetches.
ULONG DbsSelect(long appl, long rt, long lock, long index, SCString& buf, ULONG& isn);
ULONG DbsSelect(long appl, long rt, long lock, long index, SCString& buf, long& isn);
ULONG DbsSelect(long appl, long rt, long lock, long index, SCString& buf);
// Next/previous record in index order: 0 inside the selected key range,
// 18 outside it (record delivered), 17 end of index (buf unchanged). Without a
// prior select they start at the begin/end of the index.
ULONG DbsFetchNext(long appl, long rt, long lock, long index, SCString& buf, ULONG& isn);
ULONG DbsFetchNext(long appl, long rt, long lock, long index, SCString& buf, long& isn);
ULONG DbsFetchNext(long appl, long rt, long lock, long index, SCString& buf);
ULONG DbsFetchPrev(long appl, long rt, long lock, long index, SCString& buf, ULONG& isn);
ULONG DbsFetchPrev(long appl, long rt, long lock, long index, SCString& buf, long& isn);
ULONG DbsFetchPrev(long appl, long rt, long lock, long index, SCString& buf);
// Reads record isn (0 / 17 no such record) and positions the cursor of
// `index` on it; keeps the key range of the last select on that index.
ULONG DbsSelectISN(long appl, long rt, long lock, long index, SCString& buf, ULONG isn);
// Re-reads record isn and locks it for appl (0 / lock conflict of the family,
// the record delivered all the same / 17 no such record).
ULONG DbsLockSelected(long appl, long rt, long lock, long index, SCString& buf, ULONG isn);

// ---- Writes (a write lands whole or not at all) ----
// 0 (isn = new record number); 14 duplicate key on a unique index; 40 table
// protected/locked by another application. Extra trailing arguments are
// ignored.
ULONG DbsInsert(long appl, long rt, SCString& buf, ULONG& isn, long flag = 0);
ULONG DbsInsert(long appl, long rt, SCString& buf, long& isn, long flag = 0);
ULONG DbsInsert(long appl, long rt, SCString& buf, ULONG& isn, long flag, long extra1, long extra2 = 0);
// 0 (own lock on the record released); 14 duplicate; 19 gone; 41 held by
// another application. flag is accepted and ignored.
ULONG DbsUpdate(long appl, long rt, SCString& buf, ULONG isn, long flag = 0);
// 0 (own lock released); 19 already gone; 41 held by another application.
ULONG DbsDelete(long appl, long rt, SCString& buf, ULONG isn);
ULONG DbsDelete(long rt, SCString& buf, ULONG isn);
// Empties the table; 40 when another application holds locks on it.
ULONG DbsDeleteAll(long appl, long rt);

// ---- Units of work ----
// The records of one document (header, positions, dispositions, statistics)
// land together or not at all when they are written inside a unit of work.
// One unit per application, nestable: each DbsBeginWork opens a level, each
// DbsCommitWork or DbsRollbackWork ends the innermost one. A roll back undoes
// the level's writes (work table 64 included: a temporary index created
// inside it is gone); committing the outermost level makes the unit's writes
// durable and visible to other processes, which until then read the records
// as before the unit. The application's end rolls an open unit back; a
// process that dies with one open leaves nothing of it.
// Locks are not part of a unit: the calls inside it take and release them as
// without a unit (other processes see them when the unit commits), and a
// roll back leaves them as they stand. A lock conflict or failed write inside
// a unit is reported as without one; the caller rolls the unit back.
// An open unit holds the company's write lock: writes and locks of other
// processes wait for it (see above) -- keep units short. The applications of
// one process share the company's store: while one has a unit open, the
// others read what it has written so far and may take and release record
// locks, but every other write of theirs (records, default records, work
// table, table locks, a unit of their own) fails with 97.
// 0 a level opened; 97 not begun (no such application, another application
// of this process holds the unit, the wait for another process ran out, a
// database error; DbsLastError says which).
ULONG DbsBeginWork(long appl);
// 0 the innermost level committed (into the level around it, or for good);
// 95 no unit open; 97 the commit failed and the whole unit is rolled back.
ULONG DbsCommitWork(long appl);
// 0 the innermost level rolled back; 95 no unit open; 97 the whole unit is
// rolled back, the locks taken inside it with it (a database error).
ULONG DbsRollbackWork(long appl);

namespace dbs {
// A unit of work for the lifetime of a scope: the constructor begins it, the
// destructor rolls it back unless Commit() ended it -- also when a runtime
// escape or another exception leaves the scope.
class UnitOfWork {
 public:
  explicit UnitOfWork(long appl);
  ~UnitOfWork();
  UnitOfWork(const UnitOfWork&) = delete;
  UnitOfWork& operator=(const UnitOfWork&) = delete;
  // Status of DbsBeginWork (0 begun; else there is nothing to end).
  ULONG status() const { return status_; }
  bool begun() const { return status_ == kOk; }
  // DbsCommitWork / DbsRollbackWork of the level; either ends it (95 when it
  // is not open).
  ULONG Commit();
  ULONG Rollback();

 private:
  long appl_;
  ULONG status_;
  bool open_;
};
}  // namespace dbs

// ---- Locks ----
// mode 1 with isn != 0 releases that record; every other combination releases
// all locks of appl on rt. 0 also when nothing was held. `out` is ignored.
ULONG DbsUnlock(long appl, long rt, long mode, ULONG isn);
ULONG DbsUnlock(long appl, long rt, long mode, ULONG isn, long out);
// Releases every lock of the application.
ULONG DbsUnlockDB(long appl);
// Status 0; state 0 free (or held by appl itself), else the asking
// application's conflict status (641/41/513): held by another application.
ULONG DbsTestLockOnISN(long appl, long rt, ULONG isn, long& state);
ULONG DbsTestLockOnISN(long rt, ULONG isn, long& state);

// ---- Records by number ----
// 0; a free slot (deleted or never written) gives 0 with a record whose byte 1
// and bytes 6-9 are 0xFF (rest blank); isn beyond the last record 17.
ULONG DbsFilReadRecord(long rt, SCString& buf, ULONG isn, long appl);
ULONG DbsFilReadRecord(long appl, long rt, ULONG isn, SCString& buf);
// Writes the record at isn (default record 1), replacing what stands there.
ULONG DbsFilWriteRecord(long rt, SCString& buf, ULONG isn, long appl);
ULONG DbsFilWriteRecord(long appl, long rt, ULONG isn, SCString& buf);

// ---- Temporary indexes ----
// The work table of an application (record type 64): DbsCreateTmpIndex
// starts it afresh with the record layout of rt and, as its index 1 (and 0),
// the key made of `fields` (field numbers of rt, up to 6, 0-terminated).
// The application then inserts records of rt's layout into record type 64 and
// reads them back in key order (select/fetch on 64, index 1). `flag` is
// accepted and ignored. Dropped by DbsDropTmpIndex or at application end.
// 0 ok; 99 unknown rt; 2 no or unknown key field.
ULONG DbsCreateTmpIndex(long appl, long rt, long flag, long reserved, const long* fields);
ULONG DbsDropTmpIndex(long appl);

// ---- Tables ----
// Open/close: 0 for a known record type, 99 unknown (nothing else happens).
ULONG DbsOpenTable(long appl, long rt, long mode = 0);
ULONG DbsCloseTable(long appl, long rt, long mode = 0);
// Protect: other applications may read but not write (their writes get 40).
// Lock: other applications may neither lock nor write. 40 when another
// application already protects/locks the table or holds record locks on it.
ULONG DbsProtectTable(long appl, long rt);
ULONG DbsUnprotectTable(long appl, long rt);
ULONG DbsLockTable(long appl, long rt);
ULONG DbsUnlockTable(long appl, long rt);

// ---- Bookkeeping of the last call (for error boxes) ----
long DbsSysQueryAktDbsCall();   // code of the last Dbs call of this thread
long DbsSysQueryAktTable();     // its record type
namespace rt {
// Names of the call codes DbsSysQueryAktDbsCall returns ("Select", ...).
std::string DbsCallName(long code);
// Text of the last database error of this thread (status 97, and the texts
// of 96, 98, 99).
std::string DbsLastError();
class Company;
// Opens the record store of a company now (it is otherwise opened by the
// first call); throws std::runtime_error naming the file when it cannot.
void DbsOpenStore(Company& company);
// Closes the record store of a company (tests; the next call reopens it).
void DbsCloseStore(Company& company);
// SQLite's quick check of the company's store file (read only, beside a
// running store): true when sound; findings gets SQLite's lines ("ok") or
// why the file cannot be checked (missing, empty, not a store).
bool DbsCheckStore(Company& company, std::string& findings);
}  // namespace rt

// ---- Database client: lock holders, table info ----
struct _LCKINFOSTRUCT {
  long lockFlag = 0;         // 1 = a lock is held
  unsigned long client = 0xFFFF;  // holder's client number (0xFFFF none)
  unsigned long isn = 0;
  long appl = 0;
  long pid = 0;
  char user[64] = {};
  char station[64] = {};
};
struct _SDBCLIENTINFOSTRUCT {
  unsigned long client = 0;
  char user[64] = {};
  char station[64] = {};
};

class CDBClient {
 public:
  // The client object of the application (one per application); null for an
  // unknown handle.
  static CDBClient* QueryObject(long appl);
  long Appl() const { return appl_; }

  // Binary fields are shown hidden (1) or plain (0) in views; remembered only.
  void SysHideBinaryFields(long hide) { hideBinary_ = hide; }
  long QueryHideBinaryFields() const { return hideBinary_; }
  // Label of a field (dictionary name), "" unknown.
  SCString DDFieldLabel(long rt, long field);
  // SQL table name of a record type ("" unknown).
  SCString DDTableName(long rt);
  // The connection of a record type: 0 = the company store, -1 unknown rt.
  long QueryPrimaryDBCE(long rt);
  long QueryUserManagerDBCE() { return -1; }
  long QueryDBCEHandle(long dbce) { return dbce; }
  // Extension functions: "QueryClassicTableInfo" is offered (fills record
  // counts); every other name gives null.
  typedef long (*ExtFunction)(long dbceHandle, long rt, long* count1, long* count2, long* count3,
                              long* count4, char* text, long, long, void*);
  long QueryExtAPIFunction(long dbce, const char* name, ExtFunction* fn);
  // Latest lock on the record type: 0 and the holder filled, else != 0.
  long SysQueryLatestLockInfo(long dbce, _LCKINFOSTRUCT* info);
  // User and station of a client number: 0 found, else != 0 (texts
  // "<unbekannt>").
  long SysQueryClientInfo(unsigned long client, _SDBCLIENTINFOSTRUCT* info, long reserved = 0);
  // Convenience: user and station of the holder of a lock on rt/isn (isn 0 =
  // the latest lock on rt); both "<unbekannt>" when nobody holds one.
  void LockHolder(long rt, unsigned long isn, SCString& user, SCString& station);
  // Number of records of the table (0 status, count filled).
  long SysQueryTableRecords(long rt, long& count);

  explicit CDBClient(long appl) : appl_(appl) {}

 private:
  long appl_;
  long hideBinary_ = 0;
};
