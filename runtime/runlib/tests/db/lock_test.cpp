// Record locks: between applications, status families, release rules, and
// between two processes (a holder that dies frees its locks).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "erptest/company.h"
#include "erptest/records.h"
#include "runlib/dbs.h"
#include "runlib/globals.h"
#include "testdict.h"

namespace {

bool IsZombie(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t close = all.rfind(')');
  return close != std::string::npos && close + 2 < all.size() && all[close + 2] == 'Z';
}

class LockTest : public ::testing::Test {
 protected:
  LockTest() : recs(co) {
    dbtest::WriteTestDictionary(co);
    isnA = recs.Rec(901, {{3, "A-100"}});
    isnB = recs.Rec(901, {{3, "B-100"}});
  }
  ULONG LockRead(long app, const char* part, ULONG& isn) {
    SCString buf(erptest::Record(901, {{3, part}}));
    return DbsSelect(app, 901, 1, 1, buf, isn);
  }
  erptest::TestCompany co;
  erptest::Records recs;
  ULONG isnA = 0, isnB = 0;
};

TEST_F(LockTest, ConflictStatusFollowsTheApplicationsFamily) {
  long holder = co.App();
  ULONG isn = 0;
  ASSERT_EQ(LockRead(holder, "A-100", isn), 0u);
  struct Case {
    rt::LockFamily family;
    unsigned long status;
  } cases[] = {{rt::LockFamily::F640, 641}, {rt::LockFamily::F40, 41}, {rt::LockFamily::F512, 513}};
  for (auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.family));
    long other = co.App();
    rt::ApplGet(other).lockFamily = c.family;
    ULONG i = 0;
    SCString buf(erptest::Record(901, {{3, "A-100"}}));
    EXPECT_EQ(DbsSelect(other, 901, 1, 1, buf, i), c.status);
    EXPECT_EQ(erptest::Records::Field(901, buf.str(), 3), "A-100");  // the record is delivered all the same
    EXPECT_EQ(DbsLockSelected(other, 901, 1, 1, buf, isnA), c.status);
    long state = -1;
    EXPECT_EQ(DbsTestLockOnISN(other, 901, isnA, state), 0u);
    EXPECT_EQ(state, static_cast<long>(c.status));
    // Writes over a foreign lock: 41 whatever the family.
    EXPECT_EQ(DbsUpdate(other, 901, buf, isnA, 0), 41u);
    EXPECT_EQ(DbsDelete(other, 901, buf, isnA), 41u);
    // Reading without lock is free.
    EXPECT_EQ(DbsSelect(other, 901, 0, 1, buf, i), 0u);
  }
}

TEST_F(LockTest, ReleaseRules) {
  long a = co.App(), b = co.App();
  ULONG isn = 0;
  ASSERT_EQ(LockRead(a, "A-100", isn), 0u);
  EXPECT_EQ(LockRead(a, "A-100", isn), 0u);  // again: own lock
  long state = -1;
  DbsTestLockOnISN(a, 901, isn, state);
  EXPECT_EQ(state, 0);  // own lock counts as free for the holder
  // Unlock mode 1 with the record number releases that record.
  EXPECT_EQ(DbsUnlock(a, 901, 1, isn), 0u);
  EXPECT_EQ(LockRead(b, "A-100", isn), 0u);
  EXPECT_EQ(DbsUnlock(b, 901, 1, isn, 0), 0u);
  // Mode 0, 2, 3 or record number 0 release all locks of the record type.
  for (long mode : {0L, 2L, 3L}) {
    ASSERT_EQ(LockRead(a, "A-100", isn), 0u);
    ASSERT_EQ(LockRead(a, "B-100", isn), 0u);
    EXPECT_EQ(DbsUnlock(a, 901, mode, mode == 3 ? 0 : isn), 0u);
    EXPECT_EQ(LockRead(b, "A-100", isn), 0u);
    EXPECT_EQ(LockRead(b, "B-100", isn), 0u);
    DbsUnlockDB(b);
  }
  EXPECT_EQ(DbsUnlock(a, 901, 1, 12345), 0u);  // nothing held: still 0
  // A successful update releases the lock; a refused one keeps it.
  ASSERT_EQ(LockRead(a, "A-100", isn), 0u);
  SCString clash(erptest::Record(901, {{3, "B-100"}}));
  EXPECT_EQ(DbsUpdate(a, 901, clash, isn, 0), 14u);
  EXPECT_EQ(LockRead(b, "A-100", isn), 641u);
  SCString rec(erptest::Record(901, {{3, "A-100"}, {7, "changed"}}));
  EXPECT_EQ(DbsUpdate(a, 901, rec, isn, 1), 0u);
  EXPECT_EQ(LockRead(b, "A-100", isn), 0u);
  // Application end releases every lock.
  long c = co.App();
  ASSERT_EQ(LockRead(c, "B-100", isn), 0u);
  EXPECT_EQ(LockRead(a, "B-100", isn), 641u);
  rt::ApplEnd(c);
  EXPECT_EQ(LockRead(a, "B-100", isn), 0u);
}

TEST_F(LockTest, LockHolderUserAndStation) {
  long a = co.App(), b = co.App();
  SCGlbVar::SetText("GV_station", 0, "PLATZ7");
  ULONG isn = 0;
  ASSERT_EQ(LockRead(a, "A-100", isn), 0u);
  SCString user, station;
  CDBClient::QueryObject(b)->LockHolder(901, isn, user, station);
  EXPECT_EQ(station, "PLATZ7");
  EXPECT_NE(user, "");
  DbsUnlockDB(a);
  CDBClient::QueryObject(b)->LockHolder(901, isn, user, station);
  EXPECT_EQ(user, "<unbekannt>");
  EXPECT_EQ(station, "<unbekannt>");
  EXPECT_EQ(CDBClient::QueryObject(987654), nullptr);
}

// A second process opens the same company, locks a record and waits; this
// process sees the lock in its family; killing the other frees it.
TEST_F(LockTest, LockBetweenTwoProcesses) {
  long app = co.App();
  // No connection of this process may be open across fork.
  rt::DbsCloseStore(co.company());
  int toParent[2], toChild[2];
  ASSERT_EQ(pipe(toParent), 0);
  ASSERT_EQ(pipe(toChild), 0);
  std::filesystem::path root = co.root();
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    int rc = 1;
    try {
      auto company = rt::OpenCompany(root);
      long h = rt::ApplCreate(company, "CHILD");
      SCString buf(erptest::Record(901, {{3, "A-100"}}));
      ULONG isn = 0;
      rc = DbsSelect(h, 901, 1, 1, buf, isn) == 0 ? 0 : 2;
    } catch (...) {
      rc = 3;
    }
    char c = static_cast<char>('0' + rc);
    if (write(toParent[1], &c, 1) != 1) _exit(4);
    char wait;
    if (read(toChild[0], &wait, 1) < 0) _exit(5);  // holds the lock until killed
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(toParent[0], &c, 1), 1);
  ASSERT_EQ(c, '0');
  ULONG isn = 0;
  EXPECT_EQ(LockRead(app, "A-100", isn), 641u);
  long f40 = co.App();
  rt::ApplGet(f40).lockFamily = rt::LockFamily::F40;
  EXPECT_EQ(LockRead(f40, "A-100", isn), 41u);
  SCString buf(erptest::Record(901, {{3, "A-100"}}));
  EXPECT_EQ(DbsUpdate(app, 901, buf, isnA, 0), 41u);
  EXPECT_EQ(LockRead(app, "B-100", isn), 0u);  // other records stay free
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_EQ(LockRead(app, "A-100", isn), 0u);  // the dead holder's lock is gone
  close(toParent[0]);
  close(toParent[1]);
  close(toChild[0]);
  close(toChild[1]);
}

TEST_F(LockTest, KilledChildBeforeReapIsDeadToo) {
  long app = co.App();
  rt::DbsCloseStore(co.company());
  int toParent[2];
  ASSERT_EQ(pipe(toParent), 0);
  std::filesystem::path root = co.root();
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    auto company = rt::OpenCompany(root);
    long h = rt::ApplCreate(company, "CHILD");
    SCString buf(erptest::Record(901, {{3, "B-100"}}));
    ULONG isn = 0;
    char c = DbsSelect(h, 901, 1, 1, buf, isn) == 0 ? '0' : '1';
    if (write(toParent[1], &c, 1) != 1) _exit(4);
    pause();
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(toParent[0], &c, 1), 1);
  ASSERT_EQ(c, '0');
  ULONG isn = 0;
  EXPECT_EQ(LockRead(app, "B-100", isn), 641u);
  kill(pid, SIGKILL);
  // not reaped yet: a zombie holds nothing
  for (int i = 0; i < 400 && !IsZombie(pid); ++i) usleep(5000);
  ASSERT_TRUE(IsZombie(pid));
  EXPECT_EQ(LockRead(app, "B-100", isn), 0u);
  waitpid(pid, nullptr, 0);
  close(toParent[0]);
  close(toParent[1]);
}

}  // namespace
