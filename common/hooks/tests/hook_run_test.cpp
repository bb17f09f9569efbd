// The hook run every module does (common/hooks/hook_run.h): the script name
// and folder of a hook point from the company's settings, and a failing run
// shown as a box and written to the module's protocol file.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "erptest/company.h"
#include "hookrt/classes.h"
#include "hooks/hook_run.h"
#include "runlib/appl.h"
#include "runlib/globals.h"
#include "runlib/ini.h"

namespace {

// A company whose hook key TEST-HOOK names script HOOK1 in folder kyr\.
class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tc.Ini("ERP.INI", "[KYR]\nPATH=kyr\\\nTEST-HOOK=HOOK1\n");
    appl = tc.App("TEST");
    scope = std::make_unique<rt::ApplScope>(appl);
  }
  void TearDown() override { scope.reset(); }
  void Script(const std::string& name, const std::string& text) { tc.File("kyr/" + name, text); }

  erptest::TestCompany tc;
  long appl = 0;
  std::unique_ptr<rt::ApplScope> scope;
};

TEST_F(ScriptTest, HookRunShowsShortTextAndWritesLongTextToProtocol) {
  EXPECT_EQ(hooks::HookScriptName("TEST-HOOK").str(), "HOOK1");
  EXPECT_EQ(hooks::HookScriptName("435-DEL").str(), "435-DEL");
  EXPECT_EQ(hooks::HookScriptFile(appl, "TEST-HOOK").str(), "kyr\\HOOK1.KYR");

  Script("HOOK1.KYR", "data.TextA[22] = 'gelaufen'\nerror('Abbruch')\n");
  std::string seen;
  long rc = hooks::RunHook(
      appl, hooks::HookScriptFile(appl, "TEST-HOOK"), "HOOKPROT.TXT",
      [](HookRtInstance&, HookRtDataMWI& d) { d.TextA[22] = "vorher"; },
      [&](HookRtInstance&, HookRtDataMWI& d) { seen = d.TextA[22].str(); });
  EXPECT_EQ(rc, RCKYR_RTE_CurrentLine);
  EXPECT_EQ(seen, "gelaufen");
  auto boxes = tc.Captured("box");
  ASSERT_FALSE(boxes.empty());
  EXPECT_NE(boxes.back().text.find("HOOK1.KYR, Zeile 2: Abbruch"), std::string::npos) << boxes.back().text;
  std::string prot = tc.ReadFile("prot/HOOKPROT.TXT");
  EXPECT_NE(prot.find("RCKYR_RTE_CurrentLine: -305"), std::string::npos) << prot;
  EXPECT_NE(prot.find("error('Abbruch')"), std::string::npos) << prot;
  EXPECT_EQ(prot.substr(prot.size() - 2), "\r\n");

  // Success: no box, no protocol line.
  Script("HOOK1.KYR", "return 0\n");
  size_t before = tc.Captured("box").size();
  EXPECT_EQ(hooks::RunHook(appl, hooks::HookScriptFile(appl, "TEST-HOOK"), "HOOKPROT.TXT", {}), 0);
  EXPECT_EQ(tc.Captured("box").size(), before);
}

TEST_F(ScriptTest, RunawayHookIsStoppedAndTheModuleGoesOn) {
  tc.Ini("ERP.INI", "[KYR]\nPATH=kyr\\\nTEST-HOOK=HOOK1\nFUNKTIONSBIBLIOTHEK=\nMAXANWEISUNGEN=100000\n");
  rt::IniFlushCache();
  Script("HOOK1.KYR", "data.TextA[22] = 'begonnen'\nwhile true do end\n");
  std::string seen;
  long rc = hooks::RunHook(appl, hooks::HookScriptFile(appl, "TEST-HOOK"), "HOOKPROT.TXT", {},
                           [&](HookRtInstance&, HookRtDataMWI& d) { seen = d.TextA[22].str(); });
  EXPECT_EQ(rc, RCKYR_RTE_CurrentLine);
  EXPECT_EQ(seen, "begonnen");  // what the script did before the stop stays, as after any failure
  auto boxes = tc.Captured("box");
  ASSERT_FALSE(boxes.empty());
  EXPECT_NE(boxes.back().text.find("HOOK1.KYR, Zeile 2: Skript abgebrochen: mehr als 100000 Anweisungen"),
            std::string::npos)
      << boxes.back().text;
  EXPECT_NE(tc.ReadFile("prot/HOOKPROT.TXT").find("RCKYR_RTE_CurrentLine: -305"), std::string::npos);
  // The next hook of the module runs as usual.
  Script("HOOK1.KYR", "return 0\n");
  EXPECT_EQ(hooks::RunHook(appl, hooks::HookScriptFile(appl, "TEST-HOOK"), "HOOKPROT.TXT", {}), 0);
}

TEST_F(ScriptTest, ScriptFolderFallsBackToTheCallersIniPath) {
  tc.Ini("ERP.INI", "[PATH]\nKYR=skripte\n");
  rt::IniFlushCache();
  EXPECT_EQ(hooks::HookScriptFolder(appl).str(), "skripte\\");
  tc.Ini("ERP.INI", "");
  rt::IniFlushCache();
  SCGlbVar::SetText("GV_inipath", appl, "C:\\ERP\\INI");
  EXPECT_EQ(hooks::HookScriptFolder(appl).str(), "C:\\ERP\\INI\\");
}

}  // namespace
