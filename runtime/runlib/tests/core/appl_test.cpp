// Global variables across applications and their typed views, INI look-ups
// and write-through, and the error escape of a program object.
#include <gtest/gtest.h>

#include <chrono>

#include "erptest/company.h"
#include "runlib/b2c.h"
#include "runlib/dos.h"
#include "runlib/globals.h"
#include "runlib/ini.h"

namespace {

// ---- global variables ----

TEST(Globals, PerApplicationAndProcessWide) {
  erptest::TestCompany co;
  long a = co.App("AAA"), b = co.App("BBB");
  SCGlbVarSTRING va, vb, p1, p2;
  va.Use("GV_test", a);
  vb.Use("GV_test", b);
  p1.Use("GV_shared", 0);
  p2.Use("gv_SHARED", 0);  // names compare case-insensitively
  va = "from a";
  vb = "from b";
  p1 = "both";
  EXPECT_EQ(va.Get(), "from a");
  EXPECT_EQ(vb.Get(), "from b");
  EXPECT_EQ(p2.Get(), "both");
  SCGlbVarSTRING unset;
  unset.Use("GV_never_set", a);
  EXPECT_EQ(unset.Get(), "");
}

TEST(Globals, LongAndStringAreViewsOfOneText) {
  erptest::TestCompany co;
  long a = co.App();
  SCGlbVarLONG l;
  SCGlbVarSTRING s;
  SCGlbVarDOUBLE d;
  SCGlbVarULONG u;
  l.Use("GV_STKPST_errorcode", 0);
  s.Use("GV_STKPST_errorcode", 0);
  d.Use("GV_STKPST_errorcode", 0);
  u.Use("GV_STKPST_errorcode", 0);
  s = "-3";
  EXPECT_EQ(l.Get(), -3);
  l = 1234;
  EXPECT_EQ(s.Get(), "1234");  // digits without a leading blank
  s = "";
  EXPECT_EQ(l.Get(), 0);
  s = " 17.9xyz";
  EXPECT_EQ(l.Get(), 17);     // VAL, cut toward zero
  EXPECT_DOUBLE_EQ(d.Get(), 17.9);
  d = 2.5;
  EXPECT_EQ(s.Get(), "2.5");
  s = "-1";
  EXPECT_EQ(u.Get(), 0UL);  // a negative text never wraps around
  s = "1e40";
  EXPECT_EQ(l.Get(), std::numeric_limits<long>::max());
  (void)a;
}

TEST(Globals, StandardSetFromCompanySettings) {
  erptest::TestCompany co("2026-12-31");
  co.Ini("ERP.INI",
         "[GENERAL]\nFIRMA=Muster GmbH\nLWKZ=CHF\n"
         "[GLOBALS]\nGV_rest=\"AB   EUR  \"\nGV_bukennz=XYZ\n");
  long a = co.App("SLSDOC", {.menu = "431"});
  EXPECT_EQ(SCGlbVar::GetText("GV_firma", 0), "Muster GmbH");
  EXPECT_EQ(SCGlbVar::GetText("GV_lwkz", 0), "CHF");
  EXPECT_EQ(SCGlbVar::GetText("GV_rest", 0), "AB   EUR  ");  // quotes keep the blanks
  EXPECT_EQ(SCGlbVar::GetText("GV_bukennz", 0), "XYZ");
  EXPECT_EQ(SCGlbVar::GetText("GV_datum", a), "261231");
  EXPECT_EQ(SCGlbVar::GetText("GV_termin", a), "20261231");
  EXPECT_EQ(SCGlbVar::GetText("GV_woche", a), "2653");  // 31.12.2026 lies in ISO week 53 of 2026
  EXPECT_EQ(SCGlbVar::GetText("GV_menue", a), "431");
  EXPECT_EQ(SCGlbVar::GetText("GV_modul", a), "SLSDOC");
}

TEST(Options, ConfiguredValueOrTheCallersPreset) {
  erptest::TestCompany co;
  co.Ini("ERP.INI", "[OPTIONS]\n3.373=1\n");
  co.App("SLSDOC");
  SCString on, dec(",");
  long status = -1;
  EXPECT_EQ(PgiQueryKO(3, 373, 1, status, on), 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(on, "1");
  EXPECT_EQ(PgiQueryKO(1, 108, 1, dec), 0);
  EXPECT_EQ(dec, ",");  // not configured: the preset stays
}

TEST(Globals, ExistsEndsWithTheApplication) {
  erptest::TestCompany co;
  long a = co.App();
  SCGlbVarSTRING v;
  v.Use("GV_appdata_test", a);
  v = "x";
  EXPECT_TRUE(SCGlbVar::Exists("GV_appdata_test", a));
  EXPECT_TRUE(SCGlbVar::Exists("GV_appldata", a));
  EXPECT_FALSE(SCGlbVar::Exists("GV_not_there", a));
  rt::ApplEnd(a);
  EXPECT_FALSE(SCGlbVar::Exists("GV_appdata_test", a));
  EXPECT_FALSE(SCGlbVar::Exists("GV_appldata", a));
  EXPECT_EQ(SCGlbVar::GetText("GV_appdata_test", a), "");
}

TEST(Globals, DataPointerDestructorRunsAtApplicationEnd) {
  erptest::TestCompany co;
  long a = co.App();
  static int freed = 0;
  freed = 0;
  SCGlbVarSTRING v;
  v.Use("GV_ptr", a);
  v.SetDataPointer(new int(7));
  v.RegisterDestruktor([](void* p) {
    delete static_cast<int*>(p);
    ++freed;
  });
  EXPECT_EQ(*static_cast<int*>(v.GetDataPointer()), 7);
  rt::ApplEnd(a);
  EXPECT_EQ(freed, 1);
}

// ---- INI ----

class Ini : public ::testing::Test {
 protected:
  void SetUp() override {
    co.Ini("ERP.INI",
           "; company settings\n"
           "[GENERAL]\nFIRMA=Müller GmbH\nEMPTY=\nFLAG= yes \n"
           "[Shared]\nKey=company\nOnlyHere=1\n");
    co.Ini("TEST.INI", "[shared]\nKEY=module\n[LIST]\nA=1\nB=\nC=three\n");
    appl = co.App("TEST");
  }
  erptest::TestCompany co;
  long appl = 0;
};

TEST_F(Ini, LookUps) {
  rt::ApplScope scope(appl);
  SCString v;
  EXPECT_EQ(IniQueryValue("GENERAL", "FIRMA", v), 0);
  EXPECT_EQ(v, "Müller GmbH"_dos);
  EXPECT_EQ(IniQueryValue("general", "firma", v), 0);  // case-insensitive
  v = "stale";
  EXPECT_NE(IniQueryValue("GENERAL", "MISSING", v), 0);
  EXPECT_EQ(v, "");
  EXPECT_NE(IniQueryValue("NOSECTION", "FIRMA", v), 0);
  EXPECT_EQ(IniQueryValue("GENERAL", "EMPTY", v), 0);  // found, empty
  EXPECT_EQ(v, "");
  EXPECT_EQ(IniQueryValue("SHARED", "key", v), 0);
  EXPECT_EQ(v, "module");  // the module's file wins over the company file
  EXPECT_EQ(IniQueryValue("SHARED", "OnlyHere", v), 0);
  EXPECT_EQ(v, "1");
  EXPECT_EQ(IniValueIsTrue("GENERAL", "FLAG"), 1);
  bool exists = true;
  EXPECT_EQ(IniValueIsTrue("GENERAL", "NOFLAG", exists), 0);
  EXPECT_FALSE(exists);
  EXPECT_EQ(IniValueIsTrue("GENERAL", "EMPTY", 1L), 1);  // empty takes the default
}

TEST_F(Ini, EntriesInFileOrder) {
  rt::ApplScope scope(appl);
  SCString k, v;
  EXPECT_EQ(IniQueryEntry("LIST", 1, k, v), 0);
  EXPECT_EQ(k, "A");
  EXPECT_EQ(IniQueryEntry("LIST", 2, k, v), 0);
  EXPECT_EQ(k, "B");
  EXPECT_EQ(v, "");
  EXPECT_EQ(IniQueryEntry("list", 3, k, v), 0);
  EXPECT_EQ(v, "three");
  EXPECT_NE(IniQueryEntry("LIST", 4, k, v), 0);
  EXPECT_NE(IniQueryEntry("LIST", 0, k, v), 0);
}

TEST_F(Ini, RepeatedSectionsAndKeysMergeInFileOrder) {
  co.Ini("TEST.INI", "[Twice]\nk=1\nx=a\n[Other]\nk=9\n[TWICE]\nK=2\nz=3\n");
  rt::ApplScope scope(appl);
  SCString k, v;
  EXPECT_EQ(IniQueryValue("twice", "K", v), 0);
  EXPECT_EQ(v, "2");  // the later value, at the first key's place
  const char* order[][2] = {{"k", "2"}, {"x", "a"}, {"z", "3"}};
  for (long n = 1; n <= 3; ++n) {
    EXPECT_EQ(IniQueryEntry("Twice", n, k, v), 0);
    EXPECT_EQ(k, order[n - 1][0]);
    EXPECT_EQ(v, order[n - 1][1]);
  }
  EXPECT_NE(IniQueryEntry("Twice", 4, k, v), 0);
}

// Parsing and looking up are linear in the size of the file: a file with
// 200,000 sections (which took minutes) is read and searched at once.
TEST_F(Ini, ManySectionsAreIndexed) {
  std::string text;
  constexpr int kSections = 200000;
  for (int i = 0; i < kSections; ++i) text += "[S" + std::to_string(i) + "]\nKey=" + std::to_string(i) + "\n";
  co.Ini("TEST.INI", text);
  rt::ApplScope scope(appl);
  auto t0 = std::chrono::steady_clock::now();
  SCString v;
  for (int i = kSections - 1; i >= 0; i -= 97) {
    ASSERT_EQ(IniQueryValue(("s" + std::to_string(i)).c_str(), "KEY", v), 0) << i;
    EXPECT_EQ(v.str(), std::to_string(i));
  }
  EXPECT_NE(IniQueryValue("S200000", "Key", v), 0);
  // written through: the file is read again and still indexed
  EXPECT_EQ(IniSetValue("S199999", "Key", "last"), 0);
  EXPECT_EQ(IniQueryValue("S199999", "Key", v), 0);
  EXPECT_EQ(v, "last");
  auto s = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - t0).count();
  EXPECT_LT(s, 20);
}

TEST_F(Ini, SetValueWritesThroughAndKeepsTheRestOfTheFile) {
  rt::ApplScope scope(appl);
  EXPECT_EQ(IniSetValue("GENERAL", "firma", "Neu AG"), 0);
  EXPECT_EQ(IniSetValue("GENERAL", "ADDED", "x"), 0);
  EXPECT_EQ(IniSetValue("NEWSECTION", "K", "line1\nline2"), 0);
  SCString v;
  EXPECT_EQ(IniQueryValue("GENERAL", "FIRMA", v), 0);
  EXPECT_EQ(v, "Neu AG");
  EXPECT_EQ(IniQueryValue("GENERAL", "ADDED", v), 0);
  EXPECT_EQ(v, "x");
  EXPECT_EQ(IniQueryValue("NEWSECTION", "K", v), 0);
  EXPECT_EQ(v, "line1 line2");  // a value never breaks the file into lines
  std::string company = co.ReadFile("ini/ERP.INI");
  EXPECT_NE(company.find("; company settings"), std::string::npos);  // comments stay
  EXPECT_NE(company.find("FIRMA=Neu AG"), std::string::npos);
  EXPECT_EQ(company.find("ADDED"), std::string::npos);
  // a key that no file has goes to the module's file, into its section
  EXPECT_EQ(IniSetValue("shared", "Second", "2"), 0);
  std::string module = co.ReadFile("ini/TEST.INI");
  EXPECT_NE(module.find("[NEWSECTION]"), std::string::npos);
  EXPECT_NE(module.find("ADDED=x"), std::string::npos);
  EXPECT_LT(module.find("Second=2"), module.find("[LIST]"));
}

TEST_F(Ini, ProfileValuesLoseTheirQuotes) {
  rt::ApplScope scope(appl);
  EXPECT_EQ(GuiPrfSetValue("Layout", "Col", "\"12 34\""), 0);
  SCString v;
  EXPECT_EQ(GuiPrfQueryValue("LAYOUT", "col", v), 0);
  EXPECT_EQ(v, "12 34");
  EXPECT_EQ(GuiPrfRemoveSection("layout"), 0);
  EXPECT_NE(GuiPrfQueryValue("LAYOUT", "col", v), 0);
}

// ---- the error escape of a program object ----

struct Counter {
  int* n;
  explicit Counter(int* c) : n(c) {}
  ~Counter() { ++*n; }
};

class SCPROBE;
SCPROBE* pPROBE = nullptr;

class SCPROBE : public _iSCB2C {
 public:
  explicit SCPROBE(int* destroyed) : member(destroyed) {
    pPROBE = this;
    selfWord = this;
  }
  ~SCPROBE() override { pPROBE = nullptr; }
  void Body(int how) {
    ran = true;
    SCString local("x");
    if (how == 1) rt::Escape("fatal");
    if (how == 2) OPEN("I", 1, "no such file.txt");  // uncaught BASIC error 53
    if (how == 3) {
      _iSCLocalBlock block(this);
      block.ErrRegisterErrorHandle();
      try {
        OPEN("I", 1, "no such file.txt");
      } catch (const rt::BasicError& e) {
        block.ErrNumber = e.number();  // the trap takes the number, the run goes on
      }
      trapped = block.ErrNumber;
    }
  }
  Counter member;
  bool ran = false;
  long trapped = 0;
};

int probeEntry(int applHandle, int how, int* destroyed, long* trapped = nullptr) {
  SCPROBE prog(destroyed);
  prog.appl = static_cast<unsigned long>(applHandle);
  if (!prog.IsReady()) return 0;
  try {
    prog.Body(how);
  } catch (const rt::RuntimeEscape&) {
    return 0;  // the object is destroyed on the way out
  }
  if (trapped) *trapped = prog.trapped;
  return 0;
}

TEST(Escape, FatalErrorRunsTheDestructorAndReturnsZero) {
  erptest::TestCompany co;
  long a = co.App();
  rt::ApplScope running(a);
  for (int how : {0, 1, 2}) {
    int destroyed = 0;
    EXPECT_EQ(probeEntry(static_cast<int>(a), how, &destroyed), 0);
    EXPECT_EQ(destroyed, 1) << how;
    EXPECT_EQ(pPROBE, nullptr);
  }
  EXPECT_EQ(co.Captured("escape").size(), 1u);
}

TEST(Escape, TrappedBasicErrorKeepsRunning) {
  erptest::TestCompany co;
  long a = co.App();
  int destroyed = 0;
  long trapped = 0;
  EXPECT_EQ(probeEntry(static_cast<int>(a), 3, &destroyed, &trapped), 0);
  EXPECT_EQ(trapped, 53);
  EXPECT_EQ(destroyed, 1);
}

TEST(Escape, NotReadySkipsTheBody) {
  erptest::TestCompany co;
  long a = co.App();
  rt::ApplEnd(a);
  int destroyed = 0;
  EXPECT_EQ(probeEntry(static_cast<int>(a), 1, &destroyed), 0);
  EXPECT_EQ(destroyed, 1);
  EXPECT_TRUE(co.Captured("escape").empty());
  EXPECT_EQ(probeEntry(0, 1, &destroyed), 0);
}

TEST(Registry, StringsRegisterAndRelease) {
  int destroyed = 0;
  SCPROBE prog(&destroyed);
  SCString a, b;
  long ha = prog.StrRegisterStringCreation(&a);
  long hb = prog.StrRegisterStringCreation(&b);
  EXPECT_NE(ha, hb);
  EXPECT_EQ(prog.RegisteredStringCount(), 2u);
  prog.StrReleaseRegisteredString(ha, &a);
  prog.StrReleaseRegisteredString(ha, &a);  // twice: harmless
  prog.StrReleaseRegisteredString(hb, nullptr);
  EXPECT_EQ(prog.RegisteredStringCount(), 0u);
}

}  // namespace
