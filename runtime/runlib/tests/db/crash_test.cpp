// Crash test of the record store: a child process that changes records,
// holds locks and commits or rolls back units of work is killed at random
// points, a few dozen times. After every kill the store opens, every record
// is whole, no lock is left (its holder is gone), and every unit of work is
// all or nothing. The kill points and the child's steps are random (the seed
// is printed, ERP_CRASH_SEED repeats a run); the assertions are not.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>

#include "erptest/company.h"
#include "erptest/records.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "testdict.h"

namespace {

using erptest::Records;

constexpr long kRt = 901;
constexpr int kRounds = 30;
constexpr int kPlain = 12;  // records the child locks and changes outside units

std::string PlainPart(unsigned i) {
  char b[8];
  std::snprintf(b, sizeof b, "R-%02u", i);
  return b;
}
std::string UnitPart(long unit, char member) {
  char b[32];
  std::snprintf(b, sizeof b, "U%06ld%c", unit, member);
  return b;
}
// Field 7 of every record written here: a check text made of its part and
// warehouse, so a record that is not whole shows.
std::string Check(const std::string& part, const std::string& store) { return "chk:" + part + "/" + store; }
SCString Rec(const std::string& part, const std::string& store, long qty = 0) {
  return SCString(erptest::Record(kRt, {{3, part}, {4, store}, {6, std::to_string(qty)}, {7, Check(part, store)}}));
}

// The child: works on the store until it is killed. Each step either changes
// a record under its lock and locks another one for good, or writes a unit of
// work (two records and the unit counter) that it commits or rolls back.
[[noreturn]] void ChildWork(const std::filesystem::path& root, unsigned seed, int readyFd) {
  auto company = rt::OpenCompany(root);
  long h = rt::ApplCreate(company, "CRASH");
  std::mt19937 rng(seed);
  SCString counter = Rec("COUNTER", "CNT");
  ULONG isn = 0;
  if (DbsSelect(h, kRt, 0, 1, counter, isn) != 0) _exit(2);
  long unit = static_cast<long>(Records::Number(kRt, counter.str(), 6)) + 1;
  char c = 'r';
  if (write(readyFd, &c, 1) != 1) _exit(3);
  for (;;) {
    if (rng() % 3 == 0) {
      SCString r = Rec(PlainPart(rng() % kPlain), "");
      if (DbsSelect(h, kRt, 1, 1, r, isn) == 0) {
        std::string part = Records::Field(kRt, r.str(), 3);
        std::string store = std::to_string(rng() % 900 + 100);
        SCString changed = Rec(part, store);
        DbsUpdate(h, kRt, changed, isn, 0);
      }
      SCString keep = Rec(PlainPart(rng() % kPlain), "");
      DbsSelect(h, kRt, 1, 1, keep, isn);
      continue;
    }
    if (DbsBeginWork(h) != 0) continue;
    for (char member : {'A', 'B'}) {
      SCString r = Rec(UnitPart(unit, member), "UNT");
      DbsInsert(h, kRt, r, isn, 0);
    }
    SCString cnt = Rec("COUNTER", "CNT");
    if (DbsSelect(h, kRt, 1, 1, cnt, isn) == 0) {
      SCString next = Rec("COUNTER", "CNT", unit);
      DbsUpdate(h, kRt, next, isn, 0);
    }
    if (rng() % 4 == 0) {
      DbsRollbackWork(h);
    } else if (DbsCommitWork(h) == 0) {
      ++unit;
    }
  }
}

class CrashTest : public ::testing::Test {
 protected:
  CrashTest() : recs(co) {
    dbtest::WriteTestDictionary(co);
    for (unsigned i = 0; i < kPlain; ++i) recs.Raw(kRt, Rec(PlainPart(i), "000").str());
    recs.Raw(kRt, Rec("COUNTER", "CNT").str());
  }

  // Every record through index 1: whole, and as many as through index 4 and
  // by count. The units found: unit number -> members.
  void ExpectWholeRecords(std::map<long, std::string>& units, long& counter) {
    std::vector<std::string> all = recs.All(kRt, 1);
    EXPECT_EQ(all.size(), recs.All(kRt, 4).size());
    EXPECT_EQ(static_cast<long>(all.size()), recs.Count(kRt));
    for (const auto& r : all) {
      std::string part = Records::Field(kRt, r, 3);
      ASSERT_EQ(r.size(), static_cast<size_t>(SvcQueryRecordLen(kRt)));
      EXPECT_EQ(Records::Field(kRt, r, 7), Check(part, Records::Field(kRt, r, 4))) << part;
      if (part == "COUNTER") counter = static_cast<long>(Records::Number(kRt, r, 6));
      if (part.size() == 8 && part[0] == 'U') units[std::atol(part.substr(1, 6).c_str())] += part[7];
    }
  }

  // No lock of the dead child holds: none on the table, none on a record.
  void ExpectNoLockLeft(long app) {
    EXPECT_EQ(DbsProtectTable(app, kRt), 0u) << "a record lock of another application is left";
    EXPECT_EQ(DbsUnprotectTable(app, kRt), 0u);
    for (unsigned i = 0; i < kPlain; ++i) {
      SCString r = Rec(PlainPart(i), "");
      ULONG isn = 0;
      EXPECT_EQ(DbsSelect(app, kRt, 1, 1, r, isn), 0u) << PlainPart(i);
      long state = -1;
      EXPECT_EQ(DbsTestLockOnISN(app, kRt, isn, state), 0u);
      EXPECT_EQ(state, 0);
    }
    EXPECT_EQ(DbsUnlockDB(app), 0u);
  }

  erptest::TestCompany co;
  Records recs;
};

TEST_F(CrashTest, KilledWriterLeavesASoundStore) {
  unsigned seed = std::random_device{}();
  if (const char* s = std::getenv("ERP_CRASH_SEED")) seed = static_cast<unsigned>(std::strtoul(s, nullptr, 10));
  std::printf("crash test seed %u (ERP_CRASH_SEED=%u repeats it)\n", seed, seed);
  RecordProperty("seed", std::to_string(seed));
  std::mt19937 rng(seed);
  long app = co.App();
  long committed = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round) + ", seed " + std::to_string(seed));
    rt::DbsCloseStore(co.company());  // no connection of this process across the fork
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    unsigned childSeed = static_cast<unsigned>(rng());
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) ChildWork(co.root(), childSeed, ready[1]);
    char c = 0;
    ASSERT_EQ(read(ready[0], &c, 1), 1);
    close(ready[0]);
    close(ready[1]);
    usleep(static_cast<useconds_t>(rng() % 30000));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself: " << status;

    std::map<long, std::string> units;
    long counter = -1;
    ExpectWholeRecords(units, counter);
    // Every unit is whole: both records and the counter moved on with them.
    long highest = 0;
    for (const auto& [unit, members] : units) {
      EXPECT_EQ(members, "AB") << "unit " << unit;
      highest = unit;
    }
    EXPECT_EQ(counter, highest);
    EXPECT_GE(counter, committed);  // nothing committed is lost
    committed = counter;
    ExpectNoLockLeft(app);
    if (HasFatalFailure() || HasFailure()) break;
  }
  EXPECT_GT(committed, 0) << "no unit was committed in " << kRounds << " rounds";
  std::printf("%ld units committed\n", committed);
}

}  // namespace
