// Program starts through the start callbacks and the stock-posting exchange
// with the STKPST stand-in, played from the caller's side exactly as the
// modules do it: set the four globals, start by CBsCallModProc, poll the
// applications for GV_appldata = start string, wait while it exists, read
// the results.
#include <gtest/gtest.h>

#include <cctype>

#include "erptest/company.h"
#include "erptest/script.h"
#include "runlib/globals.h"
#include "runlib/gui.h"
#include "runlib/mim.h"
#include "runlib/script.h"
#include "runlib/svc.h"
#include "winlib/winlib.h"

namespace {

const char* kStart = "3193:/StartBV=311-5  /StartDialog=PGM139_5 /VB=BK";

std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The caller side of the exchange.
long postStock(long appl, const std::string& start, const std::string& xml, std::string& errText) {
  SCGlbVarSTRING xmldata, errortext, refcode;
  SCGlbVarLONG errorcode;
  xmldata.Use("GV_STKPST_xmldata", 0);
  errorcode.Use("GV_STKPST_errorcode", 0);
  errortext.Use("GV_STKPST_errortext", 0);
  refcode.Use("GV_STKPST_refcode", 0);
  long frame = 0;
  GwCore* frameObj = nullptr;
  GuiApplQueryFrame(appl, &frame);
  GuiFrameQueryFrameObject(frame, &frameObj);
  if (frameObj) frameObj->process_pending_events();
  std::string preset = start + " konnte nicht gestartet werden";
  errorcode = 0L;
  errortext = preset.c_str();
  refcode = "";
  GwCallbackFn cb = gw_def_mgr->function("CBsCallModProc");
  if (!cb) return -1002;
  xmldata = xml.c_str();
  if (cb(frameObj, nullptr, GwUDStr(GwString(start))) == 0) {
    xmldata = "";
    errText = preset;
    return -1003;
  }
  if (frameObj) frameObj->process_pending_events();
  long found = -1;
  for (int pass = 0; pass < 1000 && found < 0; ++pass) {
    for (long h = rt::PgiQueryNextValidAppl(0); h != -1; h = rt::PgiQueryNextValidAppl(h)) {
      if (lower(SCGlbVar::GetText("GV_appldata", h).str()) == lower(start)) {
        found = h;
        break;
      }
    }
    if (found < 0 && frameObj) frameObj->process_pending_events();
  }
  if (found >= 0)
    while (SCGlbVar::Exists("GV_appldata", found))
      if (frameObj) frameObj->wait_event();
  xmldata = "";
  if (errortext.Get() == SCString(preset)) {
    errText = preset;
    return -1004;
  }
  if (errorcode.Get() != 0) {
    errText = errortext.Get().str();
    return errorcode.Get();
  }
  return 0;
}

const char* kDoc =
    "<?xml version='1.0' encoding='UTF-8'?>"
    "<data><row postingcode=\"194\" itemno=\"4711      \" fromstoreid=\"01\" fromstockplace=\"\" tostoreid=\"01\" "
    "tostockplace=\"A-01\" batchno=\"\" bookquantity=\"-5\" quantityunit=\"ST\" bookedquantity=\"-5\" "
    "usstring2=\"\" orderno=\"100\" posno=\"1\" uposno=\"0\" id=\"\"/>"
    "<row postingcode=\"193\" itemno=\"G&#252;rtel\" bookquantity=\"2\"/></data>";

class Exchange : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::ClearStkpstAnswers();
    appl = c.App("PURRCV");
  }
  erptest::TestCompany c;
  long appl = 0;
  std::string err;
};

}  // namespace

TEST_F(Exchange, PostedWithoutErrorRecordsEveryPosting) {
  EXPECT_EQ(postStock(appl, kStart, kDoc, err), 0);
  auto p = c.Captured("posting");
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[0].data["postingcode"], "194");
  EXPECT_EQ(p[0].data["itemno"], "4711      ");  // values as they stand
  EXPECT_EQ(p[0].data["bookquantity"], "-5");
  EXPECT_EQ(p[0].data["start"], kStart);
  EXPECT_EQ(p[1].data["itemno"], rt::Utf8ToCp850("Gürtel"));
  EXPECT_EQ(SCGlbVar::GetText("GV_STKPST_errortext", 0), "");
  EXPECT_FALSE(SCGlbVar::GetText("GV_STKPST_refcode", 0).IsEmpty());
  EXPECT_EQ(SCGlbVar::GetText("GV_STKPST_xmldata", 0), "");
  // The program ran as its own application with the start string.
  auto starts = c.Captured("start");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].data["module"], "STKPST");
}

TEST_F(Exchange, ErrorCodeIsHandedBack) {
  rt::SetInputScript(appl, erptest::Script().Stkpst(-5, "Lagerplatz gesperrt"));
  EXPECT_EQ(postStock(appl, kStart, kDoc, err), -5);
  EXPECT_EQ(err, "Lagerplatz gesperrt");
  EXPECT_TRUE(c.Captured("posting").empty());
  EXPECT_EQ(c.Captured("stkpst").size(), 1u);
}

TEST_F(Exchange, UnchangedTextGivesMinus1004) {
  rt::StkpstAnswer a;
  a.ignore = true;
  rt::QueueStkpstAnswer(a);  // the harness form of "stkpst ignore"
  EXPECT_EQ(postStock(appl, kStart, kDoc, err), -1004);
  EXPECT_EQ(err, std::string(kStart) + " konnte nicht gestartet werden");
}

TEST_F(Exchange, RefusedStartGivesMinus1003) {
  EXPECT_EQ(postStock(appl, "9999:/StartBV=1", kDoc, err), -1003);
  EXPECT_EQ(SCGlbVar::GetText("GV_STKPST_xmldata", 0), "");
  auto starts = c.Captured("start");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_EQ(starts[0].data["result"], "refused");
  // A program the user may not start is refused the same way.
  c.Ini("ERP.INI", "[DENY]\nPROGRAMS=3193\n");
  EXPECT_EQ(postStock(appl, kStart, kDoc, err), -1003);
}

TEST_F(Exchange, UnreadableDocumentIsAnErrorOfTheProgram) {
  struct Case {
    const char* doc;
    const char* expect;
  } cases[] = {
      {"", "kein Buchungsdokument"},
      {"<data><row a=\"1\"></data>", "nicht lesbar"},
      {"<root><row postingcode=\"1\"/></root>", "Wurzel"},
  };
  for (const auto& k : cases) {
    EXPECT_EQ(postStock(appl, kStart, k.doc, err), 1) << k.doc;
    EXPECT_NE(err.find(k.expect), std::string::npos) << err;
  }
  EXPECT_TRUE(c.Captured("posting").empty());
}

TEST_F(Exchange, StartedProgramSeesStartStringAndCaller) {
  static std::string seenData, seenCaller;
  rt::RegisterStandIn("UIPROBE", [](long a) {
    seenData = SCGlbVar::GetText("GV_appldata", a).str();
    seenCaller = SCGlbVar::GetText("GV_applcaller", a).str();
    return 0;
  });
  c.File("programs", "P77 UIPROBE\n");
  GwUDStr ud(GwString("P77:/Mode=1"));
  {
    rt::ApplScope scope(appl);
    EXPECT_EQ(gw_def_mgr.function("CBsExecModProc")(nullptr, nullptr, ud), 1);
  }
  EXPECT_EQ(seenData, "");  // runs at the next yield point
  rt::Yield();
  EXPECT_EQ(seenData, "P77:/Mode=1");
  EXPECT_EQ(seenCaller, std::to_string(appl));
}

TEST_F(Exchange, GotoEndsTheCallerAtItsNextDialogCall) {
  rt::RegisterStandIn("UIPROBE2", [](long) { return 0; });
  c.File("programs", "P78 UIPROBE2\n");
  rt::SetInputScript(appl, "event 1\nevent 2\n");
  long f = 0, e = 0, t = 0;
  ASSERT_EQ(MimBeginDialog(appl, 2, 0, 0, "H:X,1#xx##", &f, &e, &t, nullptr, 1, 0), 3);
  rt::ApplScope scope(appl);
  EXPECT_EQ(CBsGotoModProc(nullptr, nullptr, GwUDStr("P78")), 1);
  EXPECT_THROW(MimContinueDialog(appl, 3, 1, 0, 0, &f, &e, &t), rt::RuntimeEscape);
  rt::Yield();
}
