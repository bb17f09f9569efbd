// Units of work of the record store: commit and roll back, nested levels,
// locks across a roll back, the other applications of the process, the
// application's end, the scope class, the work table, and other processes
// (what they see, a writer waiting for the unit, a killed unit).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>

#include "erptest/company.h"
#include "erptest/records.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "testdict.h"

namespace {

using erptest::Records;

class WorkTest : public ::testing::Test {
 protected:
  WorkTest() : recs(co) {
    dbtest::WriteTestDictionary(co);
    isnA = recs.Rec(901, {{3, "A-100"}, {7, "as stored"}});
    isnB = recs.Rec(901, {{3, "B-100"}, {7, "as stored"}});
  }
  ULONG Insert(long app, const char* part) {
    SCString buf(erptest::Record(901, {{3, part}}));
    ULONG isn = 0;
    return DbsInsert(app, 901, buf, isn, 0);
  }
  ULONG Update(long app, ULONG isn, const char* part, const char* text) {
    SCString buf(erptest::Record(901, {{3, part}, {7, text}}));
    return DbsUpdate(app, 901, buf, isn, 0);
  }
  ULONG LockRead(long app, const char* part) {
    SCString buf(erptest::Record(901, {{3, part}}));
    ULONG isn = 0;
    return DbsSelect(app, 901, 1, 1, buf, isn);
  }
  bool Has(const char* part) { return recs.Find(901, 1, {{3, part}}).has_value(); }
  std::string Text(const char* part) {
    auto r = recs.Find(901, 1, {{3, part}});
    return r ? Records::Field(901, *r, 7) : "<none>";
  }

  erptest::TestCompany co;
  Records recs;
  ULONG isnA = 0, isnB = 0;
};

TEST_F(WorkTest, CommitKeepsAndRollBackUndoesEveryWrite) {
  struct Case {
    bool commit;
    bool hasNew;
    const char* textA;
    bool hasB;
  } cases[] = {{false, false, "as stored", true}, {true, true, "changed", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.commit ? "commit" : "roll back");
    long app = co.App();
    ASSERT_EQ(DbsBeginWork(app), 0u);
    EXPECT_EQ(Insert(app, "N-100"), 0u);
    EXPECT_EQ(Update(app, isnA, "A-100", "changed"), 0u);
    SCString b;
    EXPECT_EQ(DbsDelete(app, 901, b, isnB), 0u);
    // Inside the unit its own writes are read back.
    EXPECT_TRUE(Has("N-100"));
    EXPECT_EQ(c.commit ? DbsCommitWork(app) : DbsRollbackWork(app), 0u);
    EXPECT_EQ(Has("N-100"), c.hasNew);
    EXPECT_EQ(Text("A-100"), c.textA);
    EXPECT_EQ(Has("B-100"), c.hasB);
    // The level has ended.
    EXPECT_EQ(DbsCommitWork(app), dbs::kNoWork);
    EXPECT_EQ(DbsRollbackWork(app), dbs::kNoWork);
  }
}

TEST_F(WorkTest, LevelsNestAsSavepoints) {
  long app = co.App();
  ASSERT_EQ(DbsBeginWork(app), 0u);
  ASSERT_EQ(Insert(app, "OUTER"), 0u);
  ASSERT_EQ(DbsBeginWork(app), 0u);
  ASSERT_EQ(Insert(app, "INNER-1"), 0u);
  EXPECT_EQ(DbsRollbackWork(app), 0u);  // takes back the inner level only
  EXPECT_FALSE(Has("INNER-1"));
  EXPECT_TRUE(Has("OUTER"));
  ASSERT_EQ(DbsBeginWork(app), 0u);
  ASSERT_EQ(Insert(app, "INNER-2"), 0u);
  EXPECT_EQ(DbsCommitWork(app), 0u);  // into the outer level
  EXPECT_EQ(DbsRollbackWork(app), 0u);  // and the outer level takes it back
  EXPECT_FALSE(Has("OUTER"));
  EXPECT_FALSE(Has("INNER-2"));

  ASSERT_EQ(DbsBeginWork(app), 0u);
  ASSERT_EQ(DbsBeginWork(app), 0u);
  ASSERT_EQ(Insert(app, "INNER-3"), 0u);
  EXPECT_EQ(DbsCommitWork(app), 0u);
  EXPECT_EQ(DbsCommitWork(app), 0u);
  EXPECT_TRUE(Has("INNER-3"));
  EXPECT_EQ(DbsCommitWork(app), dbs::kNoWork);
}

TEST_F(WorkTest, BadCallsAreRefused) {
  long app = co.App();
  EXPECT_EQ(DbsBeginWork(0), dbs::kDatabaseError);       // the process has no unit
  EXPECT_EQ(DbsBeginWork(987654), dbs::kDatabaseError);  // no such application
  EXPECT_EQ(DbsCommitWork(app), dbs::kNoWork);
  EXPECT_EQ(DbsRollbackWork(app), dbs::kNoWork);
}

// A failed write inside a unit takes back only itself; a roll back leaves
// the locks as the calls inside the unit left them.
TEST_F(WorkTest, FailedWritesAndLocksInsideAUnit) {
  long a = co.App(), b = co.App();
  ASSERT_EQ(LockRead(a, "A-100"), 0u);  // held before the unit
  ASSERT_EQ(DbsBeginWork(a), 0u);
  ASSERT_EQ(Insert(a, "N-100"), 0u);
  EXPECT_EQ(Insert(a, "B-100"), dbs::kDuplicate);   // the unit goes on
  EXPECT_EQ(Update(a, isnA, "A-100", "changed"), 0u);  // releases the lock held before
  EXPECT_EQ(LockRead(a, "B-100"), 0u);                 // a lock taken inside the unit
  EXPECT_EQ(LockRead(b, "B-100"), dbs::kLockConflict640);  // a conflict as without a unit
  ASSERT_EQ(DbsRollbackWork(a), 0u);
  EXPECT_FALSE(Has("N-100"));
  EXPECT_EQ(Text("A-100"), "as stored");
  EXPECT_EQ(LockRead(b, "A-100"), 0u);                     // released by the update, still released
  EXPECT_EQ(LockRead(b, "B-100"), dbs::kLockConflict640);  // taken inside, still held
  DbsUnlockDB(a);
  EXPECT_EQ(LockRead(b, "B-100"), 0u);

  // The failed write of a unit that commits is not in it, the others are.
  DbsUnlockDB(b);
  ASSERT_EQ(DbsBeginWork(a), 0u);
  ASSERT_EQ(Insert(a, "N-200"), 0u);
  EXPECT_EQ(Insert(a, "A-100"), dbs::kDuplicate);
  ASSERT_EQ(Insert(a, "N-300"), 0u);
  ASSERT_EQ(DbsCommitWork(a), 0u);
  EXPECT_TRUE(Has("N-200"));
  EXPECT_TRUE(Has("N-300"));
  EXPECT_EQ(recs.Count(901), 4);
}

// Calls refused inside a unit leave nothing behind and the unit goes on: a
// write over another application's lock, clearing a table with locked
// records, locking a record that is gone (no lock stays on it), an update
// of a record that is gone.
TEST_F(WorkTest, RefusedCallsInsideAUnitLeaveNothingBehind) {
  long a = co.App(), b = co.App();
  ASSERT_EQ(LockRead(b, "B-100"), 0u);
  ASSERT_EQ(DbsBeginWork(a), 0u);
  ASSERT_EQ(Insert(a, "N-100"), 0u);
  EXPECT_NE(Update(a, isnB, "B-100", "changed"), 0u);
  EXPECT_EQ(DbsDeleteAll(a, 901), dbs::kTableLocked);
  SCString buf;
  ASSERT_EQ(DbsDelete(a, 901, buf, isnA), 0u);
  EXPECT_EQ(DbsLockSelected(a, 901, 1, 1, buf, isnA), dbs::kEndOfIndex);
  long state = -1;
  EXPECT_EQ(DbsTestLockOnISN(b, 901, isnA, state), 0u);
  EXPECT_EQ(state, 0);
  EXPECT_NE(Update(a, isnA, "A-100", "changed"), 0u);
  ASSERT_EQ(DbsCommitWork(a), 0u);
  EXPECT_TRUE(Has("N-100"));
  EXPECT_FALSE(Has("A-100"));
  EXPECT_EQ(Text("B-100"), "as stored");
  EXPECT_EQ(recs.Count(901), 2);
}

TEST_F(WorkTest, OtherApplicationsOfTheProcessReadAndLockButDoNotWrite) {
  long a = co.App(), b = co.App();
  ASSERT_EQ(DbsBeginWork(a), 0u);
  ASSERT_EQ(Insert(a, "N-100"), 0u);
  SCString buf(erptest::Record(901, {{3, "N-100"}}));
  ULONG isn = 0;
  EXPECT_EQ(DbsSelect(b, 901, 0, 1, buf, isn), 0u);  // one connection: b reads the unit's writes
  EXPECT_EQ(LockRead(b, "B-100"), 0u);
  struct Write {
    const char* name;
    std::function<ULONG()> call;
  } writes[] = {
      {"insert", [&] { return Insert(b, "X-100"); }},
      {"update", [&] { return Update(b, isnB, "B-100", "by b"); }},
      {"delete", [&] { SCString r; return DbsDelete(b, 901, r, isnA); }},
      {"delete all", [&] { return DbsDeleteAll(b, 901); }},
      {"default record", [&] { SCString r(erptest::Record(901, {})); return DbsFilWriteRecord(901, r, 1, b); }},
      {"table lock", [&] { return DbsProtectTable(b, 901); }},
      {"temporary index", [&] { long f[] = {3, 0}; return DbsCreateTmpIndex(b, 901, 0, 0, f); }},
      {"unit of its own", [&] { return DbsBeginWork(b); }},
  };
  for (auto& w : writes) {
    SCOPED_TRACE(w.name);
    EXPECT_EQ(w.call(), dbs::kDatabaseError);
    EXPECT_NE(rt::DbsLastError().find("unit of work"), std::string::npos) << rt::DbsLastError();
  }
  ASSERT_EQ(DbsRollbackWork(a), 0u);
  EXPECT_FALSE(Has("N-100"));
  EXPECT_EQ(Text("B-100"), "as stored");
  EXPECT_EQ(LockRead(a, "B-100"), dbs::kLockConflict640);  // b's lock outlives a's roll back
  EXPECT_EQ(Insert(b, "X-100"), 0u);                       // and b writes again
}

TEST_F(WorkTest, ApplicationEndRollsItsUnitBack) {
  long a = co.App();
  ASSERT_EQ(DbsBeginWork(a), 0u);
  ASSERT_EQ(DbsBeginWork(a), 0u);
  ASSERT_EQ(Insert(a, "N-100"), 0u);
  ASSERT_EQ(LockRead(a, "A-100"), 0u);
  rt::ApplEnd(a);
  EXPECT_FALSE(Has("N-100"));
  long b = co.App();
  EXPECT_EQ(LockRead(b, "A-100"), 0u);
  EXPECT_EQ(DbsBeginWork(b), 0u);  // the store is free for a unit again
  EXPECT_EQ(DbsCommitWork(b), 0u);
}

TEST_F(WorkTest, ScopeRollsBackUnlessCommitted) {
  long app = co.App();
  {
    dbs::UnitOfWork unit(app);
    ASSERT_TRUE(unit.begun());
    ASSERT_EQ(Insert(app, "LEFT-OPEN"), 0u);
  }
  EXPECT_FALSE(Has("LEFT-OPEN"));
  EXPECT_THROW(
      {
        dbs::UnitOfWork unit(app);
        Insert(app, "ESCAPED");
        rt::Escape("fatal error inside the unit", 3);
      },
      rt::RuntimeEscape);
  EXPECT_FALSE(Has("ESCAPED"));
  {
    dbs::UnitOfWork unit(app);
    ASSERT_EQ(Insert(app, "COMMITTED"), 0u);
    EXPECT_EQ(unit.Commit(), 0u);
    EXPECT_EQ(unit.Commit(), dbs::kNoWork);
    EXPECT_EQ(unit.Rollback(), dbs::kNoWork);
  }
  EXPECT_TRUE(Has("COMMITTED"));
  // A scope whose unit did not begin ends nothing of another application.
  long other = co.App();
  dbs::UnitOfWork outer(app);
  {
    dbs::UnitOfWork refused(other);
    EXPECT_EQ(refused.status(), dbs::kDatabaseError);
  }
  ASSERT_EQ(Insert(app, "STILL-OPEN"), 0u);
  EXPECT_EQ(outer.Commit(), 0u);
  EXPECT_TRUE(Has("STILL-OPEN"));
}

// Record types first used and work tables made inside a level that is
// rolled back are gone with it; later calls build them again.
TEST_F(WorkTest, WhatARolledBackLevelBuiltGoesWithIt) {
  long app = co.App();
  long fields[] = {7, 3, 0};
  ASSERT_EQ(DbsCreateTmpIndex(app, 901, 0, 0, fields), 0u);
  SCString w(erptest::Record(901, {{3, "W-1"}, {7, "before"}}));
  ULONG isn = 0;
  ASSERT_EQ(DbsInsert(app, 64, w, isn, 0), 0u);

  ASSERT_EQ(DbsBeginWork(app), 0u);
  SCString w2(erptest::Record(901, {{3, "W-2"}, {7, "inside"}}));
  ASSERT_EQ(DbsInsert(app, 64, w2, isn, 0), 0u);
  // A record type this company's store has not used yet: its table is made now.
  SCString part(erptest::Record(rtype::TEILESTAMM, {{3, "P-1"}}));
  ASSERT_EQ(DbsInsert(app, rtype::TEILESTAMM, part, isn, 0), 0u);
  ASSERT_EQ(DbsRollbackWork(app), 0u);

  SCString r(erptest::KeyRecord(901, {}));
  EXPECT_EQ(DbsSelect(app, 64, 0, 1, r, isn), 10u);
  EXPECT_EQ(Records::Field(901, r.str(), 3), "W-1");
  EXPECT_EQ(DbsFetchNext(app, 64, 0, 1, r, isn), 17u);  // the row written inside is gone
  SCString p(erptest::Record(rtype::TEILESTAMM, {{3, "P-1"}}));
  EXPECT_EQ(DbsSelect(app, rtype::TEILESTAMM, 0, 1, p, isn), dbs::kNotFound);
  EXPECT_EQ(DbsInsert(app, rtype::TEILESTAMM, p, isn, 0), 0u);

  // A temporary index made inside the level is gone; one dropped inside it
  // stays dropped.
  ASSERT_EQ(DbsBeginWork(app), 0u);
  long other[] = {3, 0};
  ASSERT_EQ(DbsCreateTmpIndex(app, 901, 0, 0, other), 0u);
  ASSERT_EQ(DbsRollbackWork(app), 0u);
  EXPECT_EQ(DbsSelect(app, 64, 0, 1, r, isn), dbs::kUnknownType);
  ASSERT_EQ(DbsCreateTmpIndex(app, 901, 0, 0, fields), 0u);
  ASSERT_EQ(DbsBeginWork(app), 0u);
  ASSERT_EQ(DbsDropTmpIndex(app), 0u);
  ASSERT_EQ(DbsRollbackWork(app), 0u);
  EXPECT_EQ(DbsSelect(app, 64, 0, 1, r, isn), dbs::kUnknownType);
  EXPECT_EQ(DbsCreateTmpIndex(app, 901, 0, 0, fields), 0u);
  EXPECT_EQ(DbsSelect(app, 64, 0, 1, r, isn), dbs::kNotFound);
}

// What a committed level built belongs to the level around it: a later roll
// back of another level leaves it alone.
TEST_F(WorkTest, WhatACommittedLevelBuiltStays) {
  long app = co.App();
  long fields[] = {3, 0};
  ULONG isn = 0;
  for (bool nested : {false, true}) {
    SCOPED_TRACE(nested ? "inner level committed into the outer one" : "unit committed");
    ASSERT_EQ(DbsBeginWork(app), 0u);
    if (nested) {
      ASSERT_EQ(DbsBeginWork(app), 0u);
    }
    ASSERT_EQ(DbsCreateTmpIndex(app, 901, 0, 0, fields), 0u);
    SCString w(erptest::Record(901, {{3, "W-1"}}));
    ASSERT_EQ(DbsInsert(app, 64, w, isn, 0), 0u);
    ASSERT_EQ(DbsCommitWork(app), 0u);
    ASSERT_EQ(DbsBeginWork(app), 0u);
    ASSERT_EQ(DbsRollbackWork(app), 0u);
    if (nested) {
      ASSERT_EQ(DbsCommitWork(app), 0u);
    }
    SCString r(erptest::KeyRecord(901, {{3, "W-1"}}));
    EXPECT_EQ(DbsSelect(app, 64, 0, 1, r, isn), 0u);
  }
}

// A fetch loop that read ahead before a roll back does not deliver records
// the roll back took away.
TEST_F(WorkTest, RowsReadAheadDoNotOutliveARollBack) {
  long app = co.App();
  ASSERT_EQ(DbsBeginWork(app), 0u);
  ASSERT_EQ(Insert(app, "C-100"), 0u);
  ASSERT_EQ(Insert(app, "D-100"), 0u);
  SCString r(erptest::Record(901, {{3, "A-100"}}));
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(app, 901, 0, 1, r, isn), 0u);
  ASSERT_EQ(DbsFetchNext(app, 901, 0, 1, r, isn), dbs::kOutsideRange);  // B-100, C-100 and D-100 read ahead
  ASSERT_EQ(DbsRollbackWork(app), 0u);
  EXPECT_EQ(DbsFetchNext(app, 901, 0, 1, r, isn), dbs::kEndOfIndex);
}

// ---------------------------------------------------------------- other processes

class WorkProcessTest : public WorkTest {
 protected:
  // Starts a child on the same company that runs `body` (its exit code the
  // result) with a pipe to the parent (ready) and from it (go). No
  // connection of this process may be open across the fork.
  pid_t Child(const std::function<int(long appl)>& body) {
    rt::DbsCloseStore(co.company());
    if (pipe(toParent) != 0 || pipe(toChild) != 0) return -1;
    std::filesystem::path root = co.root();
    pid_t pid = fork();
    if (pid == 0) {
      int rc = 1;
      try {
        auto company = rt::OpenCompany(root);
        rc = body(rt::ApplCreate(company, "CHILD"));
      } catch (...) {
        rc = 3;
      }
      _exit(rc);
    }
    return pid;
  }
  void Tell(int fd) {
    char c = 'x';
    if (write(fd, &c, 1) != 1) _exit(5);
  }
  bool Wait(int fd) {
    char c = 0;
    return read(fd, &c, 1) == 1;
  }
  ~WorkProcessTest() override {
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]})
      if (fd >= 0) close(fd);
  }
  int toParent[2] = {-1, -1}, toChild[2] = {-1, -1};
};

TEST_F(WorkProcessTest, OtherProcessesSeeTheUnitWhenItCommitsAndTheirWritesWaitForIt) {
  pid_t pid = Child([&](long h) {
    if (DbsBeginWork(h) != 0 || Insert(h, "CHILD-1") != 0) return 2;
    Tell(toParent[1]);
    if (!Wait(toChild[0])) return 4;
    usleep(300000);  // the parent's write waits meanwhile
    return DbsCommitWork(h) == 0 ? 0 : 2;
  });
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(Wait(toParent[0]));
  long app = co.App();
  EXPECT_FALSE(Has("CHILD-1"));  // not committed yet
  Tell(toChild[1]);
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Insert(app, "PARENT-1"), 0u);  // waits for the child's unit, then lands
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(200));
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(Has("CHILD-1"));
  EXPECT_TRUE(Has("PARENT-1"));
}

TEST_F(WorkProcessTest, KilledProcessLeavesNothingOfItsUnit) {
  pid_t pid = Child([&](long h) {
    SCString a(erptest::Record(901, {{3, "A-100"}}));
    ULONG isn = 0;
    if (DbsSelect(h, 901, 1, 1, a, isn) != 0) return 2;  // a lock from before the unit
    if (DbsBeginWork(h) != 0) return 2;
    if (Insert(h, "CHILD-1") != 0 || Insert(h, "CHILD-2") != 0) return 2;
    if (Update(h, isnB, "B-100", "by the child") != 0) return 2;
    if (LockRead(h, "B-100") != 0) return 2;
    Tell(toParent[1]);
    pause();
    return 0;
  });
  ASSERT_GT(pid, 0);
  ASSERT_TRUE(Wait(toParent[0]));
  long app = co.App();
  long state = 0;
  EXPECT_EQ(DbsTestLockOnISN(app, 901, isnA, state), 0u);
  EXPECT_EQ(state, static_cast<long>(dbs::kLockConflict640));  // the holder lives
  EXPECT_FALSE(Has("CHILD-1"));
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_FALSE(Has("CHILD-1"));
  EXPECT_FALSE(Has("CHILD-2"));
  EXPECT_EQ(Text("B-100"), "as stored");
  EXPECT_EQ(LockRead(app, "A-100"), 0u);
  EXPECT_EQ(LockRead(app, "B-100"), 0u);
  // The write lock went with the process: a unit begins at once.
  auto start = std::chrono::steady_clock::now();
  ASSERT_EQ(DbsBeginWork(app), 0u);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
  EXPECT_EQ(Insert(app, "CHILD-1"), 0u);
  EXPECT_EQ(DbsCommitWork(app), 0u);
}

}  // namespace
