// Several companies in one process: test companies made one after the other
// and overlapping (ended in either order), a company set up while an
// application of another company is still current on the thread, and
// companies whose objects end after the thread's own objects (as companies
// held by static objects do at process exit).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include "erptest/company.h"
#include "erptest/records.h"
#include "runlib/company.h"
#include "runlib/dbs.h"
#include "runlib/globals.h"

namespace {

// The part number of the part record with key `part` as application appl
// sees it ("" when its company has no such part).
std::string PartSeen(long appl, const std::string& part) {
  rt::ApplScope scope(appl);
  SCString buf(erptest::KeyRecord(6, {{3, part}}));
  ULONG isn = 0;
  if (DbsSelect(appl, 6, 0, 1, buf, isn) != 0) return "";
  return erptest::Records::Field(6, buf.str(), 3);
}

struct Today {
  int year, month, day;
};
Today Pinned() {
  rt::DateTime d = rt::Now();
  return {d.year, d.month, d.day};
}

TEST(Companies, OneAfterTheOtherEachSeesOnlyItsOwn) {
  std::filesystem::path firstFolder;
  struct Round {
    const char* today;
    const char* part;
    const char* other;
    Today pinned;
  };
  for (const Round& r : {Round{"2026-03-16", "A-1", "B-1", {2026, 3, 16}}, Round{"2026-07-01", "B-1", "A-1", {2026, 7, 1}}}) {
    SCOPED_TRACE(r.part);
    erptest::TestCompany co(r.today);
    erptest::Records(co).Rec(6, {{3, r.part}, {13, "STK"}});
    EXPECT_EQ(rt::DefaultCompany().get(), &co.company());
    EXPECT_EQ(Pinned().month, r.pinned.month);
    long h = co.App("TEST");
    EXPECT_EQ(PartSeen(h, r.part), r.part);
    EXPECT_EQ(PartSeen(h, r.other), "");
    EXPECT_EQ(erptest::Records(co).Count(6), 1);
    if (firstFolder.empty()) firstFolder = co.root();
  }
  EXPECT_FALSE(std::filesystem::exists(firstFolder));
  EXPECT_EQ(rt::DefaultCompany(), nullptr);
}

// Two companies alive at once; whichever ends first, the other stays the
// default company with its own "today", and its records and applications
// keep working.
TEST(Companies, OverlappingEndedInEitherOrder) {
  for (bool newestEndsFirst : {true, false}) {
    SCOPED_TRACE(newestEndsFirst ? "newest ends first" : "oldest ends first");
    auto a = std::make_unique<erptest::TestCompany>("2026-03-16");
    erptest::Records(*a).Rec(6, {{3, "A-1"}, {13, "STK"}});
    long ha = a->App("TEST");
    auto b = std::make_unique<erptest::TestCompany>("2026-07-01");
    erptest::Records(*b).Rec(6, {{3, "B-1"}, {13, "STK"}});
    long hb = b->App("TEST");
    EXPECT_EQ(rt::DefaultCompany().get(), &b->company());
    EXPECT_EQ(PartSeen(ha, "B-1"), "");
    EXPECT_EQ(PartSeen(hb, "A-1"), "");

    auto& ends = newestEndsFirst ? b : a;
    auto& stays = newestEndsFirst ? a : b;
    long hStays = newestEndsFirst ? ha : hb;
    const char* own = newestEndsFirst ? "A-1" : "B-1";
    ends.reset();
    EXPECT_EQ(rt::DefaultCompany().get(), &stays->company());
    EXPECT_EQ(Pinned().month, newestEndsFirst ? 3 : 7);
    EXPECT_EQ(PartSeen(hStays, own), own);
    erptest::Records(*stays).Rec(6, {{3, "C-1"}, {13, "STK"}});
    EXPECT_EQ(erptest::Records(*stays).Count(6), 2);
    EXPECT_EQ(PartSeen(stays->App("TEST"), "C-1"), "C-1");
    stays.reset();
    EXPECT_EQ(rt::DefaultCompany(), nullptr);
  }
}

// A set-up that keeps an application of its company current on the thread
// (as benchmarks do) must not draw the records of a company set up after it.
TEST(Companies, SetUpWhileAnotherCompanysApplicationIsCurrent) {
  erptest::TestCompany a;
  erptest::Records(a).Rec(6, {{3, "A-1"}, {13, "STK"}});
  long ha = a.App("TEST");
  std::optional<rt::ApplScope> held(ha);
  {
    erptest::TestCompany b;
    erptest::Records rb(b);
    rb.Rec(6, {{3, "B-1"}, {13, "STK"}});
    rb.SetParameter("P999", "B");
    EXPECT_TRUE(rb.Find(6, 1, {{3, "B-1"}}).has_value());
    EXPECT_FALSE(rb.Find(6, 1, {{3, "A-1"}}).has_value());
    EXPECT_EQ(rb.Count(6), 1);
    long hb = b.App("TEST");
    EXPECT_EQ(PartSeen(hb, "B-1"), "B-1");
    EXPECT_EQ(PartSeen(ha, "B-1"), "");
    EXPECT_FALSE(erptest::Records(a).Parameter("P999").has_value());
    // The thread's current application is the held one again.
    EXPECT_EQ(rt::CurrentAppl(), ha);
  }
  EXPECT_EQ(erptest::Records(a).Count(6), 1);
  EXPECT_EQ(PartSeen(ha, "A-1"), "A-1");
  EXPECT_EQ(rt::CurrentAppl(), ha);
}

// Scopes ended out of order leave the others as they stand; a company scope
// turns process-level calls to its company and has no application.
TEST(Companies, ScopesOutOfOrderAndCompanyScope) {
  erptest::TestCompany a, b;
  long ha = a.App("TEST"), hb = b.App("TEST");
  auto outer = std::make_unique<rt::ApplScope>(ha);
  auto inner = std::make_unique<rt::ApplScope>(hb);
  EXPECT_EQ(rt::CurrentAppl(), hb);
  {
    rt::CompanyScope cs(a.shared());
    EXPECT_EQ(rt::CurrentAppl(), 0);
    EXPECT_EQ(&rt::ApplCompany(0), &a.company());
    EXPECT_EQ(rt::DefaultCompany().get(), &a.company());
  }
  EXPECT_EQ(&rt::ApplCompany(0), &b.company());
  outer.reset();
  EXPECT_EQ(rt::CurrentAppl(), hb);
  inner.reset();
  EXPECT_EQ(rt::CurrentAppl(), 0);
}

// Companies held by objects that end after the thread's own objects (a
// static object at process exit ends after them): their applications still
// end, their stores close, store errors on the way are sound, and nothing is
// freed twice.
TEST(Companies, EndAfterTheThreadsOwnObjects) {
  struct World {
    erptest::TestCompany co;
    long appl = 0;
    std::optional<rt::ApplScope> scope;
    explicit World(const char* part) {
      erptest::Records(co).Rec(6, {{3, part}, {13, "STK"}});
      appl = co.App("TEST");
      scope.emplace(appl);
      SCString bad("x");
      ULONG isn = 0;
      DbsInsert(appl, 9999, bad, isn);  // an unknown record type leaves an error text
    }
    ~World() {
      SCString bad("x");
      ULONG isn = 0;
      DbsInsert(appl, 9999, bad, isn);
      (void)rt::DbsLastError();
      scope.reset();
    }
  };
  std::filesystem::path folders[2];
  std::thread t([&] {
    // Made before any object of the runtime on this thread: ends after them.
    thread_local std::optional<World> first, second;
    first.emplace("A-1");
    second.emplace("B-1");
    EXPECT_EQ(PartSeen(second->appl, "B-1"), "B-1");
    EXPECT_EQ(PartSeen(second->appl, "A-1"), "");
    folders[0] = first->co.root();
    folders[1] = second->co.root();
  });
  t.join();
  EXPECT_FALSE(std::filesystem::exists(folders[0]));
  EXPECT_FALSE(std::filesystem::exists(folders[1]));
  EXPECT_EQ(rt::CurrentAppl(), 0);
}

// Two companies held by static objects made before the runtime's registries
// are first used (a benchmark's companies): at process exit they end after
// the objects made later, and the process still ends cleanly.
TEST(Companies, HeldByStaticObjectsEndCleanlyAtExit) {
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    static std::optional<erptest::TestCompany> first, second;
    first.emplace("2026-03-16");
    second.emplace("2026-07-01");
    for (auto* co : {&*first, &*second}) {
      erptest::Records(*co).Rec(6, {{3, "A-1"}, {13, "STK"}});
      long h = co->App("TEST");
      rt::ApplScope scope(h);
      SCGlbVarSTRING v;
      v.Use("GV_kept", h);
      v = "until the company ends";
      if (PartSeen(h, "A-1") != "A-1") std::_Exit(3);
    }
    std::exit(0);  // the static objects end here, after the runtime's
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status)) << "the process ended by signal " << WTERMSIG(status);
  if (WIFEXITED(status)) {
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}

}  // namespace
