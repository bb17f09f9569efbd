// The library's callbacks looked up by name, RTF to text, the file
// selector, path splitting and profile files.
#include <gtest/gtest.h>

#include <fstream>

#include "erptest/company.h"
#include "runlib/gui.h"
#include "runlib/script.h"
#include "winlib/winlib.h"

namespace {
int privateCb(GwCore*, GwEvent*, const GwUD&) { return 7; }
}  // namespace

TEST(ResourceManager, FindsLibraryAndPrivateCallbacks) {
  erptest::TestCompany c;
  long appl = c.App("TEST");
  for (const char* n : {"CBsCallModProc", "CBsExecModProc", "CBsGotoModProc", "CBgRTFEditRTFtoText",
                        "CBpProcessMakroFile", "CBgGuiActivatePatchPage", "CBgLayoutEnableDialog",
                        "CBgLayoutDisableDialog", "interpreter", "CBgIQUERYAutoSQLQuery"})
    EXPECT_NE(gw_def_mgr.function(n), nullptr) << n;
  EXPECT_EQ(gw_def_mgr->function("CBgIQUERYAutoSQLQuery")(nullptr, nullptr, GwUD()), 0);  // no SQL mode
  EXPECT_EQ(gw_def_mgr.function("CBpNoSuchThing"), nullptr);
  EXPECT_EQ(gw_def_mgr.function(nullptr), nullptr);
  static const GuiNamedCallback table[] = {{"CBpDtmAction", privateCb}, {nullptr, nullptr}};
  GuiRegisterPrivateCBs(table, appl);
  EXPECT_EQ(gw_def_mgr.function("CBpDtmAction"), nullptr);  // not the running application's
  rt::ApplScope scope(appl);
  ASSERT_NE(gw_def_mgr.function("CBpDtmAction"), nullptr);
  EXPECT_EQ(gw_def_mgr.function("CBpDtmAction")(nullptr, nullptr, GwUD()), 7);
  // Valid children: live objects of a running application.
  long f = 0;
  GuiStartFrame("X", "X_1", 0, appl, &f, 0);
  GwCore* frame = GuiFrameQueryFrameObject(f);
  GwCore* child = GuiFrameFindChild(f, "X_1_F1");
  EXPECT_TRUE(gw_def_mgr.is_valid_child(frame));
  EXPECT_TRUE(gw_def_mgr.is_valid_child(child));
  GuiCloseFrame(f);
  EXPECT_FALSE(gw_def_mgr.is_valid_child(frame));
  EXPECT_FALSE(gw_def_mgr.is_valid_child(nullptr));
  // The macro file callback is recorded and answers 1.
  SCString file("C:\\MAKRO\\ANGEBOT.MAK");
  EXPECT_EQ(CBpProcessMakroFile(nullptr, nullptr, GwUD(file)), 1);
  ASSERT_EQ(c.Captured("macro").size(), 1u);
  EXPECT_EQ(c.Captured("macro")[0].text, "C:\\MAKRO\\ANGEBOT.MAK");
}

TEST(Rtf, ControlWordsAndGroupsAreRemoved) {
  struct Case {
    const char* rtf;
    std::string text;
  } cases[] = {
      {"{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}\\f0\\fs20 Zeile 1\\par Zeile 2\\par}",
       "Zeile 1\r\nZeile 2"},
      {"{\\rtf1 Gr\\'f6\\'dfe \\{x\\} a\\\\b\\tab c}", rt::Utf8ToCp850("Größe {x} a\\b\tc")},
      {"{\\rtf1{\\*\\generator Riched20;}\\pard Text\\line mehr}", "Text\r\nmehr"},
      {"{\\rtf1 \\u8364? Euro}", "? Euro"},
      {"kein RTF\r\n", "kein RTF\r\n"},
      {"{\\rtf1 offen", "offen"},
  };
  for (const auto& k : cases) {
    SCString s(k.rtf);
    EXPECT_EQ(CBgRTFEditRTFtoText(nullptr, nullptr, GwUD(s)), 1);
    EXPECT_EQ(s.str(), k.text) << k.rtf;
  }
}

TEST(FileSelector, AnswersFromTheScript) {
  erptest::TestCompany c;
  long appl = c.App("TEST");
  rt::SetInputScript(appl, "file \"C:\\PRUEF\\Z1.PDF\"\nfile cancel\n");
  long f = 0;
  GuiApplQueryFrame(appl, &f);
  GwCore* parent = GuiFrameQueryFrameObject(f);
  SCString path("C:\\PRUEF\\*.PDF");
  EXPECT_EQ(GwFileSelector(path, parent, "\\PRUEF\\", "*.PDF", 0, nullptr), 1);
  EXPECT_EQ(path, "C:\\PRUEF\\Z1.PDF");
  char buf[512] = "proposal";
  EXPECT_EQ(GwFileSelector(buf, parent, "", "*.*"), 0);  // cancelled
  EXPECT_STREQ(buf, "proposal");
  EXPECT_EQ(GwFileSelector(buf, parent, "", "*.*"), 0);  // no step left: cancel
  EXPECT_EQ(c.Captured("file-selector").size(), 3u);
}

TEST(FileSelector, SplitPath) {
  struct Case {
    const char *path, *drive, *dir, *name, *ext;
  } cases[] = {
      {"C:\\DATEN\\IMPORT\\LIEF.CSV", "C:", "\\DATEN\\IMPORT\\", "LIEF", ".CSV"},
      {"LIEF", "", "", "LIEF", ""},
      {"\\\\srv\\share\\a.b.c", "", "\\\\srv\\share\\", "a.b", ".c"},
      {"D:", "D:", "", "", ""},
  };
  for (const auto& k : cases) {
    SCString d, f, n, e;
    GwSplitpath(k.path, d, f, n, e);
    EXPECT_EQ(d, k.drive) << k.path;
    EXPECT_EQ(f, k.dir) << k.path;
    EXPECT_EQ(n, k.name) << k.path;
    EXPECT_EQ(e, k.ext) << k.path;
    char cd[3], cf[256], cn[256], ce[256];
    GwSplitpath(k.path, cd, cf, cn, ce);
    EXPECT_STREQ(cf, k.dir);
  }
}

// A profile named through a link leading outside is neither read nor written.
TEST(Profile, LinksLeadingOutsideAreRefused) {
  namespace fs = std::filesystem;
  erptest::TestCompany c;
  fs::path outside = c.root().parent_path() / (c.root().filename().string() + "-outside");
  fs::create_directories(outside);
  std::ofstream(outside / "USER1.EXV") << "[meier]\r\nexpanded=9\r\n";
  fs::create_directory_symlink(outside, c.root() / "aus");
  long appl = c.App("TEST");
  rt::ApplScope scope(appl);
  GwProfile p;
  EXPECT_FALSE(p.load("C:\\AUS\\USER1.EXV"));
  p.set_section("Meier");
  EXPECT_FALSE(p.value("expanded").found());
  p.set_value("Expanded", "1");
  EXPECT_FALSE(p.save());
  EXPECT_FALSE(p.save("aus\\neu\\USER2.EXV"));
  std::ifstream in(outside / "USER1.EXV");
  std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "[meier]\r\nexpanded=9\r\n");
  EXPECT_FALSE(fs::exists(outside / "neu"));
  std::error_code ec;
  fs::remove_all(outside, ec);
}

TEST(Profile, SectionsAndValuesSurviveSaveAndLoad) {
  erptest::TestCompany c;
  long appl = c.App("TEST");
  rt::ApplScope scope(appl);
  GwProfile p;
  EXPECT_FALSE(p.load("C:\\PROT\\USER1.EXV"));
  p.set_section("Meier");
  p.set_value("Expanded", "1,4,7");
  p.set_section("Huber");
  p.set_value("Expanded", "\"2\"");
  ASSERT_TRUE(p.save());
  GwProfile q;
  ASSERT_TRUE(q.load("c:\\prot\\user1.exv"));
  q.set_section("MEIER");
  EXPECT_STREQ(q.value("expanded"), "1,4,7");
  EXPECT_TRUE(q.value("expanded").found());
  q.set_section("Huber");
  EXPECT_STREQ(q.value("Expanded"), "2");
  q.section_clear();
  EXPECT_FALSE(q.value("Expanded").found());
}
