// Entry pattern, local blocks and registered strings.
#include <gtest/gtest.h>

#include "erptest/company.h"
#include "frame/program.h"
#include "frame/subframe.h"

namespace {

struct Trace {
  bool bodyRan = false;
  bool destroyed = false;
  _iSCB2C* runningInBody = nullptr;
  bool escape = false;
  long escapeCode = 0;
  long basicError = 0;  // an uncaught BASIC error of this number
};
Trace gTrace;

class SCTESTPROG : public _iSCB2C {
 public:
  SCTESTPROG() { frame::ProgramConstructed(this); }
  ~SCTESTPROG() override {
    frame::ProgramDestroyed(this);
    gTrace.destroyed = true;
  }
  void Body() {
    gTrace.bodyRan = true;
    gTrace.runningInBody = frame::RunningProgram();
    member = "kept";
    if (gTrace.basicError) rt::RaiseBasicError(gTrace.basicError, "test");
    if (gTrace.escape) rt::Escape("test escape", gTrace.escapeCode);
  }
  RegStr member;
};

}  // namespace

TEST(EntryPattern, NotReadySkipsBodyAndDestroys) {
  gTrace = {};
  // Handle 0 names no application: the runtime is not ready.
  EXPECT_EQ(frame::RunEntry<SCTESTPROG>(0), 0);
  EXPECT_FALSE(gTrace.bodyRan);
  EXPECT_TRUE(gTrace.destroyed);
  EXPECT_EQ(frame::RunningProgram(), nullptr);
}

TEST(EntryPattern, BodyRunsWithRunningPointerSet) {
  erptest::TestCompany co;
  long h = co.App();
  rt::ApplScope scope(h);
  gTrace = {};
  EXPECT_EQ(frame::RunEntry<SCTESTPROG>(static_cast<int>(h)), 0);
  EXPECT_TRUE(gTrace.bodyRan);
  EXPECT_NE(gTrace.runningInBody, nullptr);
  EXPECT_TRUE(gTrace.destroyed);
  EXPECT_EQ(frame::RunningProgram(), nullptr);
}

TEST(EntryPattern, EscapeInBodyDestroysAndReturnsZero) {
  erptest::TestCompany co;
  long h = co.App();
  rt::ApplScope scope(h);
  gTrace = {};
  gTrace.escape = true;
  EXPECT_EQ(frame::RunEntry<SCTESTPROG>(static_cast<int>(h)), 0);
  EXPECT_TRUE(gTrace.bodyRan);
  EXPECT_TRUE(gTrace.destroyed);
  EXPECT_EQ(frame::RunningProgram(), nullptr);
}

// A program END leaves the run sound; a fatal escape or an uncaught BASIC
// error is noted on the application (the host's exit status tells it).
TEST(EntryPattern, FatalEscapeIsNotedOnTheApplicationProgramEndIsNot) {
  struct Case {
    const char* what;
    long code;
    long basic;
    const char* fatal;  // part of the noted text, "" none
  } cases[] = {{"program end", 0, 0, ""},
               {"fatal runtime error", 3, 0, "test escape"},
               {"uncaught BASIC error", 0, 53, "BASIC error 53"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    erptest::TestCompany co;
    long h = co.App();
    rt::ApplScope scope(h);
    gTrace = {};
    gTrace.escape = true;
    gTrace.escapeCode = c.code;
    gTrace.basicError = c.basic;
    EXPECT_EQ(frame::RunEntry<SCTESTPROG>(static_cast<int>(h)), 0);
    EXPECT_TRUE(gTrace.destroyed);
    std::string fatal = rt::ApplFatalError(h);
    if (*c.fatal) {
      EXPECT_NE(fatal.find(c.fatal), std::string::npos) << fatal;
      EXPECT_EQ(co.Captured("fatal").size(), 1u);
    } else {
      EXPECT_EQ(fatal, "");
      EXPECT_TRUE(co.Captured("fatal").empty());
    }
  }
}

TEST(EntryPattern, ConstructorWritesSelfWord) {
  SCTESTPROG p;
  EXPECT_EQ(p.selfWord, &p);
  EXPECT_EQ(frame::RunningProgram(), &p);
}

// Registered strings need a running program object.
class RegStrTest : public ::testing::Test {
 protected:
  SCTESTPROG prog;
};

TEST_F(RegStrTest, CreateRegistersAndReleaseUnregisters) {
  size_t before = prog.RegisteredStringCount();  // the member holder
  alignas(RegStr) unsigned char storage[sizeof(RegStr)];
  RegStr* h = RegStrCreateFromChars(storage, "abc");
  EXPECT_EQ(prog.RegisteredStringCount(), before + 1);
  EXPECT_EQ(h->owner, &prog);
  EXPECT_EQ(RegStrQueryString(h), "abc");
  RegStrRelease(h);
  EXPECT_EQ(prog.RegisteredStringCount(), before);
}

TEST_F(RegStrTest, CopyIsIndependent) {
  RegStr a("source");
  RegStr b(a);
  EXPECT_NE(a.str, b.str);
  EXPECT_NE(a.handle, b.handle);
  b += "-changed";
  RegStrAppendChars(&b, "!");
  EXPECT_EQ(a.Get(), "source");
  EXPECT_EQ(b.Get(), "source-changed!");
  RegStrAssignString(&b, SCString("x"));
  EXPECT_EQ(a.Get(), "source");
}

TEST_F(RegStrTest, FromSubString) {
  SCString base("Hello World");
  RegStr part(_iSCB2C::MID(base, 7, 5));
  EXPECT_EQ(part.Get(), "World");
  RegStr empty(_iSCB2C::MID(base, 20, 3));  // window beyond the end
  EXPECT_TRUE(empty.Get().IsEmpty());
  RegStr zero(_iSCB2C::MID(base, 1, 0));
  EXPECT_TRUE(zero.Get().IsEmpty());
  // A change of the copy does not reach the source string.
  part = "Earth";
  EXPECT_EQ(base, "Hello World");
}

TEST_F(RegStrTest, ReleaseWithNullStringOnlyUnregisters) {
  size_t before = prog.RegisteredStringCount();
  alignas(RegStr) unsigned char storage[sizeof(RegStr)];
  RegStr* h = RegStrCreate(storage);
  EXPECT_EQ(prog.RegisteredStringCount(), before + 1);
  delete h->str;
  h->str = nullptr;
  RegStrRelease(h);
  EXPECT_EQ(prog.RegisteredStringCount(), before);
}

TEST_F(RegStrTest, CodePageConversionsReplaceTheString) {
  RegStr s(SCString("\xE4"));  // CP1252 a-umlaut
  RegStrIsoToAsc(&s);
  EXPECT_EQ(s.Get(), "\x84");  // CP850 a-umlaut
  RegStrAscToIso(&s);
  EXPECT_EQ(s.Get(), "\xE4");
}

TEST(RegStrOutsideRun, WorksWithoutProgramObject) {
  ASSERT_EQ(frame::RunningProgram(), nullptr);
  RegStr s("free");
  EXPECT_EQ(s.owner, nullptr);
  EXPECT_EQ(s.Get(), "free");
}

TEST(LocalBlock, OpensOnRunningProgramAndCloses) {
  SCTESTPROG prog;
  frame::LocalBlock blk;
  EXPECT_EQ(blk->Program(), &prog);
  EXPECT_EQ(blk->SubRegisterReturn(), 0);
  blk->SubReturn();
  EXPECT_EQ(blk->Depth(), 0);
}
