// Record locks: between applications, status families, release rules, and
// between processes (a holder that dies frees its locks; a holder in another
// PID namespace keeps them; a forked child neither keeps its parent's locks
// alive nor takes locks through its parent's store).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "../../src/db/lock_holder.h"
#include "../../src/db/sqlite_store.h"
#include "erptest/company.h"
#include "erptest/records.h"
#include "runlib/dbs.h"
#include "runlib/globals.h"
#include "testdict.h"

namespace {

namespace fs = std::filesystem;

// Both ends of a pipe, closed with the test.
struct Pipe {
  int r = -1, w = -1;
  Pipe() {
    int fd[2];
    if (pipe(fd) == 0) {
      r = fd[0];
      w = fd[1];
    }
  }
  ~Pipe() {
    close(r);
    close(w);
  }
  template <class T>
  void Send(T v) {
    if (write(w, &v, sizeof v) != static_cast<ssize_t>(sizeof v)) _exit(9);
  }
  template <class T>
  bool Receive(T& v) {
    return read(r, &v, sizeof v) == static_cast<ssize_t>(sizeof v);
  }
};

// The names in the company's holder folder.
std::vector<std::string> HolderNames(const fs::path& company) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(company / "data" / "holders", ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  return names;
}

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

// A holder in another PID namespace (a container sharing the company
// folder, as `unshare --pid --fork --mount-proc` makes one): process 1 there,
// unknown to this /proc. Its lock holds until it dies.
TEST_F(LockTest, HolderInAnotherPidNamespaceKeepsItsLockUntilItDies) {
  long app = co.App();
  rt::DbsCloseStore(co.company());
  Pipe pids, status;
  fs::path root = co.root();
  pid_t mid = fork();
  ASSERT_GE(mid, 0);
  if (mid == 0) {
    if (unshare(CLONE_NEWPID | CLONE_NEWNS) != 0) {
      pids.Send(-static_cast<long>(errno));
      _exit(0);
    }
    pid_t holder = fork();
    if (holder == 0) {
      char c = 'M';
      if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
          mount("proc", "/proc", "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) == 0) {
        try {
          auto company = rt::OpenCompany(root);
          long h = rt::ApplCreate(company, "CHILD");
          SCString buf(erptest::Record(901, {{3, "A-100"}}));
          ULONG isn = 0;
          c = getpid() == 1 && DbsSelect(h, 901, 1, 1, buf, isn) == 0 ? '0' : '2';
        } catch (...) {
          c = '3';
        }
      }
      status.Send(c);
      pause();  // holds the lock until killed
      _exit(0);
    }
    pids.Send(static_cast<long>(holder));
    waitpid(holder, nullptr, 0);
    _exit(0);
  }
  long holder = 0;
  ASSERT_TRUE(pids.Receive(holder));
  if (holder <= 0) {
    waitpid(mid, nullptr, 0);
    GTEST_SKIP() << "no PID namespace can be made here (unshare: " << std::strerror(static_cast<int>(-holder))
                 << "); the test needs root or CAP_SYS_ADMIN";
  }
  char c = 0;
  bool got = status.Receive(c);
  if (!got || c != '0') {
    kill(static_cast<pid_t>(holder), SIGKILL);
    waitpid(mid, nullptr, 0);
    if (c == 'M') GTEST_SKIP() << "no /proc can be mounted in a new PID namespace here";
    FAIL() << "the holder in the new namespace did not lock (" << c << ")";
  }
  ULONG isn = 0;
  EXPECT_EQ(LockRead(app, "A-100", isn), 641u);
  long state = -1;
  EXPECT_EQ(DbsTestLockOnISN(app, 901, isnA, state), 0u);
  EXPECT_EQ(state, 641);
  SCString buf(erptest::Record(901, {{3, "A-100"}, {7, "overwritten"}}));
  EXPECT_EQ(DbsUpdate(app, 901, buf, isnA, 0), 41u);
  EXPECT_EQ(DbsDelete(app, 901, buf, isnA), 41u);
  kill(static_cast<pid_t>(holder), SIGKILL);
  waitpid(mid, nullptr, 0);
  EXPECT_EQ(LockRead(app, "A-100", isn), 0u);  // the dead holder's lock is gone
  EXPECT_EQ(DbsUpdate(app, 901, buf, isnA, 0), 0u);
}

// A process that holds locks forks a child that never opens the store; when
// the holder dies its locks go, although the child still has a copy of
// every descriptor the holder had.
TEST_F(LockTest, ChildOfAHolderDoesNotKeepItsLocksAlive) {
  long app = co.App();
  rt::DbsCloseStore(co.company());
  Pipe p, running;
  fs::path root = co.root();
  pid_t holder = fork();
  ASSERT_GE(holder, 0);
  if (holder == 0) {
    long child = -1;
    try {
      auto company = rt::OpenCompany(root);
      long h = rt::ApplCreate(company, "CHILD");
      SCString buf(erptest::Record(901, {{3, "B-100"}}));
      ULONG isn = 0;
      if (DbsSelect(h, 901, 1, 1, buf, isn) == 0) {
        child = fork();
        if (child == 0) {
          running.Send('r');  // past fork: its copy of the holder file is closed
          pause();
          _exit(0);
        }
      }
    } catch (...) {
    }
    p.Send(child);
    pause();
    _exit(0);
  }
  long child = 0;
  char r = 0;
  bool got = p.Receive(child) && child > 0 && running.Receive(r);
  if (!got) {
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
    FAIL() << "the holder did not lock and fork";
  }
  ULONG isn = 0;
  EXPECT_EQ(LockRead(app, "B-100", isn), 641u);
  kill(holder, SIGKILL);
  waitpid(holder, nullptr, 0);
  EXPECT_EQ(kill(static_cast<pid_t>(child), 0), 0);  // the child still runs
  EXPECT_EQ(LockRead(app, "B-100", isn), 0u);
  kill(static_cast<pid_t>(child), SIGKILL);
}

// A child forked while the store is open would take locks in its parent's
// name: it gets 97 and is told to open the company itself.
TEST_F(LockTest, ForkedChildCannotLockThroughItsParentsStore) {
  long app = co.App();
  ULONG isn = 0;
  ASSERT_EQ(LockRead(app, "A-100", isn), 0u);
  ASSERT_EQ(DbsUnlockDB(app), 0u);
  Pipe p;
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ULONG i = 0;
    SCString buf(erptest::Record(901, {{3, "A-100"}}));
    ULONG st = DbsSelect(app, 901, 1, 1, buf, i);
    p.Send(st == 97 && rt::DbsLastError().find("forked") != std::string::npos ? '0' : '1');
    _exit(0);
  }
  char c = 0;
  ASSERT_TRUE(p.Receive(c));
  waitpid(pid, nullptr, 0);
  EXPECT_EQ(c, '0');
  EXPECT_EQ(LockRead(app, "A-100", isn), 0u);  // the parent locks as before
  long other = co.App();
  EXPECT_EQ(LockRead(other, "A-100", isn), 641u);
}

// Lock rows of other holders: judged by their holder file; rows written
// before holder files by process id and start time; a holder name that
// leads out of the holder folder is never judged dead or touched.
TEST_F(LockTest, LockRowsOfOtherHoldersAreJudgedByTheirHolderFile) {
  long app = co.App();
  ULONG isn = 0;
  ASSERT_EQ(LockRead(app, "A-100", isn), 0u);  // the store and its holder folder exist
  DbsUnlockDB(app);
  fs::path holders = co.root() / "data" / "holders";
  pid_t gone = fork();
  if (gone == 0) _exit(0);
  waitpid(gone, nullptr, 0);
  co.File("data/victim", "kept");
  co.File("data/holders/1-2-00000000000000aa", "");  // nobody locks it
  int lockedFd = open((holders / "1-2-00000000000000bb").c_str(), O_RDWR | O_CREAT, 0644);
  ASSERT_GE(lockedFd, 0);
  ASSERT_EQ(flock(lockedFd, LOCK_EX), 0);
  long me = static_cast<long>(getpid());
  long long myStart = rt::db::ProcessStart(me);
  struct Case {
    const char* what;
    const char* holder;  // nullptr: a row without holder file name
    long pid;
    long long pstart;
    ULONG status;
  } cases[] = {
      {"old row of a running process", nullptr, me, myStart, 641},
      {"old row of a process that is gone", nullptr, static_cast<long>(gone), 12345, 0},
      {"holder file locked by a running process", "1-2-00000000000000bb", 99999, 1, 641},
      {"holder file nobody locks", "1-2-00000000000000aa", me, myStart, 0},
      {"holder file missing", "1-2-00000000000000cc", me, myStart, 0},
      {"name leading out of the holder folder", "../victim", static_cast<long>(gone), 1, 641},
      {"name with a slash", "x/../../victim", static_cast<long>(gone), 1, 641},
  };
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((co.root() / "data" / "company.db").c_str(), &db), SQLITE_OK);
  sqlite3_busy_timeout(db, 5000);
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    sqlite3_stmt* ins = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db,
                                 "INSERT OR REPLACE INTO dbs_locks(rt, isn, appl, pid, pstart, kind, user, station, seq,"
                                 " holder) VALUES(901, ?1, 1, ?2, ?3, 'R', 'other', 'there', 1, ?4)",
                                 -1, &ins, nullptr),
              SQLITE_OK);
    sqlite3_bind_int64(ins, 1, static_cast<sqlite3_int64>(isnA));
    sqlite3_bind_int64(ins, 2, c.pid);
    sqlite3_bind_int64(ins, 3, c.pstart);
    if (c.holder) sqlite3_bind_text(ins, 4, c.holder, -1, SQLITE_STATIC);
    ASSERT_EQ(sqlite3_step(ins), SQLITE_DONE);
    sqlite3_finalize(ins);
    EXPECT_EQ(LockRead(app, "A-100", isn), c.status);
    DbsUnlockDB(app);
    ASSERT_EQ(sqlite3_exec(db, "DELETE FROM dbs_locks", nullptr, nullptr, nullptr), SQLITE_OK);
  }
  sqlite3_close(db);
  EXPECT_EQ(co.ReadFile("data/victim"), "kept");
  EXPECT_FALSE(fs::exists(holders / "1-2-00000000000000aa"));  // a dead holder's file is cleared
  EXPECT_TRUE(fs::exists(holders / "1-2-00000000000000bb"));
  close(lockedFd);
}

// Each store has its holder file while it is open; files of dead holders
// are cleared when a store opens.
TEST_F(LockTest, HolderFileLivesWithTheStore) {
  long app = co.App();
  ULONG isn = 0;
  ASSERT_EQ(LockRead(app, "A-100", isn), 0u);
  auto names = HolderNames(co.root());
  ASSERT_EQ(names.size(), 1u);
  EXPECT_TRUE(rt::db::IsHolderName(names[0]));
  EXPECT_EQ(names[0].rfind(std::to_string(getpid()) + "-", 0), 0u);
  rt::DbsCloseStore(co.company());
  EXPECT_TRUE(HolderNames(co.root()).empty());
  co.File("data/holders/77-88-00000000000000dd", "");  // left by a process that is gone
  ASSERT_EQ(LockRead(app, "B-100", isn), 0u);
  names = HolderNames(co.root());
  ASSERT_EQ(names.size(), 1u);
  EXPECT_NE(names[0], "77-88-00000000000000dd");
}

TEST(HolderFiles, NamesThatCanBeHolderNames) {
  struct Case {
    const char* name;
    bool ok;
  } cases[] = {{"12-345-0123456789abcdef", true}, {"", false}, {"..", false}, {"../x", false},
               {"a/b", false},                   {".hidden", false}, {"12-AB", false}, {"12 34", false}};
  for (auto& c : cases) EXPECT_EQ(rt::db::IsHolderName(c.name), c.ok) << c.name;
  EXPECT_FALSE(rt::db::IsHolderName(std::string(81, '1')));
}

// The holder folder takes the permissions of the data folder, the file is
// readable by everyone whatever the umask (others test its lock), and it is
// alive exactly while it is open.
TEST(HolderFiles, FileAndFolderPermissionsAndLife) {
  erptest::TestCompany co;
  fs::path data = co.root() / "shared";
  fs::create_directories(data);
  ASSERT_EQ(chmod(data.c_str(), 02775), 0);
  mode_t old = umask(077);
  rt::db::HolderFile h;
  h.Open(data / "holders", 42, 7);
  umask(old);
  struct stat st {};
  ASSERT_EQ(stat((data / "holders").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 02775u);
  ASSERT_EQ(stat((data / "holders" / h.name()).c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  EXPECT_EQ(h.name().rfind("42-7-", 0), 0u);
  EXPECT_TRUE(h.Owned());
  EXPECT_TRUE(rt::db::HolderAlive(data / "holders", h.name()));
  std::string name = h.name();
  h.Close();
  EXPECT_FALSE(fs::exists(data / "holders" / name));
  EXPECT_FALSE(rt::db::HolderAlive(data / "holders", name));
}

}  // namespace
