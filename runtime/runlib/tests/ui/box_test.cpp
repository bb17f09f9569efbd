// The box engine behind every box service: offered answers, scripted
// answers in order and by key, parameters, the two call forms, error boxes,
// choices, function menus, the cancel box, rights and titles.
#include <gtest/gtest.h>

#include "erptest/company.h"
#include "erptest/script.h"
#include "runlib/dbs.h"
#include "runlib/globals.h"
#include "runlib/gui.h"
#include "runlib/script.h"
#include "runlib/svc.h"
#include "message_records.h"

namespace {

class Boxes : public ::testing::Test {
 protected:
  void SetUp() override {
    appl = c.App("TEST");
    addMessage("Q000100", "Satz gesperrt. Wiederholen?");
    addMessage("F435093", "Kunde @ gesperrt (@)");
    addMessage("M999001", "Wert % von %");
  }
  void addMessage(const std::string& key, const std::string& text) { AddMessage(appl, key, text); }
  EAInteraction question(const char* key, long w1, long w2, long w3 = 0) {
    EAInteraction rq;
    rq.appl = appl;
    rq.sMeldung = key;
    rq.lTyp = w1;
    rq.lDefault = w2;
    rq.lFlag = w3;
    return rq;
  }
  rt::CaptureEntry lastBox() {
    auto b = c.Captured("box");
    return b.empty() ? rt::CaptureEntry{} : b.back();
  }
  erptest::TestCompany c;
  long appl = 0;
};

}  // namespace

TEST_F(Boxes, RequestFormOffersItsBoxWordsAndTakesScriptedAnswers) {
  rt::SetInputScript(appl, "box 2\nbox Q000100 1\nbox 3\n");
  // A notice takes no answer from the script.
  EAInteraction notice = question("F435093", 0, 0);
  EXPECT_EQ(SvcMessageBox(notice, 0), 0);
  // The keyed answer is taken before the in-order one.
  EAInteraction q = question("Q000100", 1, 2);
  EXPECT_EQ(SvcMessageBox(q, 0), 1);
  EXPECT_EQ(q.lAntwort, 1);
  EXPECT_EQ(lastBox().data["offered"], "1,2");
  EXPECT_EQ(lastBox().data["answered"], "script");
  EXPECT_EQ(lastBox().text, "Satz gesperrt. Wiederholen?");
  // In order.
  EXPECT_EQ(SvcMessageBox(&q), 2);
  // An answer the box does not offer: a script error, the box is cancelled.
  EXPECT_EQ(SvcMessageBox(q, 0), -1);
  auto errs = c.Captured("script-error");
  ASSERT_EQ(errs.size(), 1u);
  EXPECT_NE(errs[0].text.find("line 3"), std::string::npos);
  EXPECT_NE(errs[0].text.find("does not offer answer 3"), std::string::npos);
  // Script run out: a question is cancelled.
  EAInteraction no = question("Q000100", 2, 1);
  EXPECT_EQ(SvcMessageBox(no), -1);
  // A box with a single offered answer needs no decision.
  EAInteraction single = question("Q000100", 101, 0);
  EXPECT_EQ(SvcMessageBox(single), 101);
}

// A question offers every answer code of its box-mode words up to the first
// 0, all five of them (the delivery-date box offers 91, 92, 93 and 3), and
// passes the scripted answer through unchanged.
TEST_F(Boxes, RequestFormOffersEveryBoxWordUpToTheFirstZero) {
  struct Case {
    long words[5];
    const char* script;
    long answer;
    const char* offered;
  } cases[] = {
      {{91, 92, 93, 3, 0}, "box 3", 3, "91,92,93,3"},
      {{91, 92, 93, 3, 0}, "box Q000100 92", 92, "91,92,93,3"},
      {{1, 2, 101, 0, 7}, "box 101", 101, "1,2,101"},
      {{1, 2, 101, 0, 7}, "box 7", -1, "1,2,101"},  // behind the 0: not offered
      {{6, 7, 8, 9, 10}, "box 10", 10, "6,7,8,9,10"},
      {{6, 7, 0, 0, 0}, "box 6", 6, "6,7"},
      {{6, 7, 0, 0, 0}, "box cancel", -1, "6,7"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(std::string(k.script) + " offered " + k.offered);
    rt::SetInputScript(appl, k.script);
    EAInteraction rq = question("Q000100", k.words[0], k.words[1], k.words[2]);
    rq.lModus4 = k.words[3];
    rq.lModus5 = k.words[4];
    EXPECT_EQ(SvcMessageBox(rq, 0), k.answer);
    EXPECT_EQ(rq.lAntwort, k.answer);
    EXPECT_EQ(lastBox().data["offered"], k.offered);
  }
}

TEST_F(Boxes, PlainFormKinds) {
  struct Case {
    long kind;
    const char* script;  // answer line or ""
    long answer;
  } cases[] = {
      {0, "", 0},       {1, "box yes", 1}, {1, "box no", 2},  {1, "", -1},      {2, "box 2", 2},
      {4, "box 3", 3},  {4, "", -1},       {6, "", 0},        {6, "box 101", 101}, {6, "box cancel", -1},
  };
  for (const auto& k : cases) {
    rt::SetInputScript(appl, k.script);
    EXPECT_EQ(SvcMessageBox(appl, "Q000100", k.kind), k.answer) << k.kind << " " << k.script;
  }
  // A catalogue key is shown with its text, anything else as it stands.
  SvcMessageBox(appl, "Q000100", 0);
  EXPECT_EQ(lastBox().text, "Satz gesperrt. Wiederholen?");
  EXPECT_EQ(lastBox().data["key"], "Q000100");
  SvcMessageBox(appl, "Datei fehlt", 0);
  EXPECT_EQ(lastBox().text, "Datei fehlt");
  EXPECT_EQ(lastBox().data["key"], "");
}

TEST_F(Boxes, Parameters) {
  struct Case {
    const char *p1, *p2;
    const char* text;
  } cases[] = {
      {"4711@              ", "abc@xyz", "Kunde 4711 gesperrt (abc)"},
      {"A@B@               ", "                    ", "Kunde A gesperrt (B)"},  // several in field 1
      {"AB@DE@garbage      ", "X@                  ", "Kunde AB gesperrt (X)"},  // field 2 wins
      {"12345678901234567890", "", "Kunde 12345678901234567890 gesperrt ()"},     // full field, no "@"
  };
  for (const auto& k : cases) {
    EAInteraction rq = question("F435093", 0, 0);
    rq.sPar1 = k.p1;
    rq.sPar2 = k.p2;
    SvcConfirmBox(rq);
    EXPECT_EQ(lastBox().text, k.text) << k.p1;
  }
  SvcMsgBox(appl, "M999001", "1", "2", nullptr);
  EXPECT_EQ(lastBox().text, "Wert 1 von 2");  // "%" placeholders when the text has no "@"
  EXPECT_EQ(lastBox().data["params"], "1|2");
  SvcConfirmBox("Q999999", appl);
  EXPECT_EQ(lastBox().text, "Message Q999999 not found");
}

TEST_F(Boxes, ErrorBoxes) {
  rt::SetInputScript(appl, "syserror 3\ndberror 1\n");
  EASvcSysError se;
  se.appl = appl;
  se.lFehler = 97;
  EXPECT_EQ(SvcSysError(se), 3);
  EXPECT_EQ(se.lAntwort, 3);
  EXPECT_NE(lastBox().text.find("97"), std::string::npos);
  EXPECT_EQ(SvcSysError(appl, 99), 0);  // default answer
  EASvcDBError de;
  de.appl = appl;
  de.lFehler = 41;
  EXPECT_EQ(SvcDBError(&de), 1);
  EXPECT_EQ(de.lAntwort, 1);
  EXPECT_EQ(SvcDBError(appl, 41), 0);  // carry on
  EXPECT_EQ(lastBox().data["source"], "SvcDBError");
}

TEST_F(Boxes, CheckChoice) {
  c.Ini("ERP.INI", "[CHOICES]\n10=Nn\n11=L\n");
  struct Case {
    const char* script;
    const char* typed;
    long answer;
  } cases[] = {
      {"choice 10", "", 10}, {"choice 12", "", 0}, {"choice cancel", "X", -1}, {"", "11", 11},
      {"", "n", 10},         {"", "L", 11},        {"", "Q", 0},             {"", "", 0},
  };
  for (const auto& k : cases) {
    rt::SetInputScript(appl, k.script);
    EAInteraction rq = question("", 9, 10, 11);
    rq.lModus4 = 19;
    rq.sAuswahl = k.typed;
    EXPECT_EQ(SvcCheckChoice(rq), k.answer) << k.script << "/" << k.typed;
    EXPECT_EQ(rq.lAntwort, k.answer);
  }
}

TEST_F(Boxes, FunctionMenu) {
  struct Case {
    long modus;
    std::vector<long> codes;
    const char* script;
    long answer;
    bool consumed;
  } cases[] = {
      {2, {6}, "f3 17", 6, false},           // one function: available, no question
      {6, {}, "f3 17", 6, false},            // the function named in the first word
      {2, {6, 17, 18}, "f3 17", 17, true},   // a menu: the script chooses
      {2, {6, 17, 18}, "f3 none", 0, true},
      {2, {6, 17, 18}, "", 0, false},        // run out: nothing chosen
      {2, {}, "f3 6", 0, false},             // nothing offered
  };
  for (const auto& k : cases) {
    rt::SetInputScript(appl, k.script);
    EASvcF3Function rq;
    rq.appl = appl;
    rq.lModus = k.modus;
    for (size_t i = 0; i < k.codes.size(); ++i) rq.lCodes[i] = k.codes[i];
    EXPECT_EQ(SvcCheckF3Function(rq), k.answer) << k.script;
    EXPECT_EQ(rq.lFunktion, k.answer);
    EXPECT_EQ(rt::ScriptOf(appl).Unused().empty(), k.consumed || !*k.script) << k.script;
  }
  rt::SetInputScript(appl, "f3 5\n");
  EASvcF3Function rq;
  rq.appl = appl;
  rq.lModus = 2;
  rq.lCodes[0] = 6;
  rq.lCodes[1] = 17;
  EXPECT_EQ(SvcCheckF3Function(rq), 0);
  EXPECT_EQ(c.Captured("script-error").size(), 1u);
}

TEST_F(Boxes, GuiAndTimerBoxesGoThroughTheSameEngine) {
  rt::SetInputScript(appl, "box yes\n");
  EXPECT_EQ(GuiMsgBox("Weiter?", 4, "Abfrage", 0, nullptr, appl), 1);
  EXPECT_EQ(lastBox().data["title"], "Abfrage");
  EXPECT_EQ(GuiMsgBox("Fehler im Ablauf", 3, "Fehler", 0, nullptr, appl), 0);
  GwCore* box = nullptr;
  GuiMsgBox("Bitte warten", 6, "Unmodale Message Box", 1, nullptr, appl, "", &box);
  ASSERT_NE(box, nullptr);
  long boxFrame = box->handle();
  SvcDestroyCancelBox(appl);  // the modeless box goes with it
  EXPECT_EQ(GuiFrameQueryFrameObject(boxFrame), nullptr);
  EAInteraction rq = question("M999001", 0, 0);
  rq.sPar1 = "3@";
  rq.sPar2 = "9@";
  SvcTimerBox(rq);
  EXPECT_EQ(lastBox().text, "Wert 3 von 9");
  EXPECT_EQ(c.Captured("box").size(), 4u);
}

TEST_F(Boxes, CancelBoxChecksAreCountedAndRunStartedPrograms) {
  static int runs = 0;
  rt::RegisterStandIn("UITESTPRG", [](long) {
    ++runs;
    return 0;
  });
  c.File("programs", "UT1 UITESTPRG\n");
  rt::SetInputScript(appl, "cancel 3\n");
  static std::vector<long> seen;
  rt::SetProgressSink([](long, long checks, const std::string&) { seen.push_back(checks); });
  ASSERT_NE(rt::QueueProgramStart(appl, "UT1:/X"), 0);
  EASvcCancelBox cb;
  cb.appl = appl;
  std::vector<long> flags;
  for (int i = 0; i < 4; ++i) {
    SvcCancelBox(cb);
    flags.push_back(cb.lAbbruch);
    cb.lAbbruch = 0;
    if (i == 0) {
      EXPECT_EQ(runs, 1);  // the start ran at the first check
    }
  }
  EXPECT_EQ(flags, (std::vector<long>{0, 0, 1, 0}));
  SvcDestroyCancelBox(appl);
  EXPECT_EQ(seen, (std::vector<long>{1, 2, 3, 4, -1}));
  rt::SetProgressSink(nullptr);
  EXPECT_EQ(c.Captured("cancel").size(), 1u);
}

TEST_F(Boxes, RightsAndInstallation) {
  EXPECT_EQ(SvcIsInstalled(appl, 34), 1);
  EXPECT_EQ(SvcIsUserAllowed("Standort", "001"), 1);
  EXPECT_EQ(SvcIsProgramAllowed("574"), 1);
  EXPECT_EQ(SvcIsLoggedIn(), 1);
  c.Ini("ERP.INI", "[INSTALLED]\n34=N\n[DENY]\nStandort=002, 003\nPROGRAMS=574\nDispo=*\n");
  long flag = -1;
  EXPECT_EQ(SvcIsInstalled(appl, 34, flag), 0);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(SvcIsInstalled(appl, 30), 1);
  EXPECT_EQ(SvcIsUserAllowed("STANDORT", "003"), 0);
  EXPECT_EQ(SvcIsUserAllowed("Standort", "001"), 1);
  EXPECT_EQ(SvcIsUserAllowed("Dispo", "x"), 0);
  EXPECT_EQ(SvcIsProgramAllowed("574"), 0);
  EXPECT_EQ(SvcIsProgramAllowed("742"), 1);
}

TEST_F(Boxes, FrameTitlesAndHints) {
  SvcSetFrameTitle("Auftragserfassung", appl, nullptr, 1);
  SCString t;
  SvcQueryFrameTitle(t, appl, nullptr, 1);
  EXPECT_EQ(t, "Auftragserfassung");
  EAInteraction rq = question("F435093", 0, 0);
  rq.sPar1 = "7@";
  rq.sPar2 = "x@";
  SvcSetFrameTitle(rq, nullptr, 1);
  SvcQueryFrameTitle(t, appl);
  EXPECT_EQ(t, "Kunde 7 gesperrt (x)");
  SvcShowHint(rq);
  auto hints = c.Captured("hint");
  ASSERT_EQ(hints.size(), 1u);
  EXPECT_EQ(hints[0].text, "Kunde 7 gesperrt (x)");
}
