// Database error policy, the lock question, message boxes and collected
// messages.
#include "fixture.h"

using slsdoctest::Programm;

namespace {
struct Fall {
  const char* name;
  long status, sperreWarten, sammelModus;
  const char* skript;       // box answers
  long dbStatus, antwort, wiederholen;
  const char* boxen;        // keys of the boxes shown, in order
};
}  // namespace

class DbFehler : public Programm {};

TEST_F(DbFehler, StatusTabelle) {
  const Fall faelle[] = {
      {"0 nothing", 0, 0, 0, "", 0, 7, 0, ""},
      {"42 success", 42, 0, 0, "", 0, 7, 0, ""},
      {"44 success", 44, 1, 0, "", 0, 7, 0, ""},
      {"41 no waiting: silent failure", 41, 0, 0, "", 41, -2, 0, ""},
      {"41 waiting, retry", 41, 1, 0, "box Q000100 2\n", 41, 2, 1, "Q000100"},
      {"41 waiting, no retry", 41, 1, 0, "box Q000100 1\n", 41, -2, 0, "Q000100"},
      {"41 waiting, cancel", 41, 1, 0, "box Q000100 -1\n", 41, -1, 0, "Q000100"},
      {"43 waiting, retry", 43, 1, 0, "box Q000100 2\n", 43, 2, 1, "Q000100"},
      {"520 waiting 1: lock question", 520, 1, 0, "box Q000100 2\n", 520, 2, 1, "Q000100"},
      {"520 waiting 2: system error", 520, 2, 0, "", 520, -2, 0, "syserror"},
      {"14 system error", 14, 1, 0, "", 14, -2, 0, "syserror"},
      {"collect mode", 41, 1, 1, "", 41, -2, 0, ""},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    co.company().ClearCapture();
    SCSLSDOC& p = Start("435", f.skript);
    p.GV_STKPST_errortext.Use("GV_STKPST_errortext", 0);
    p.GV_STKPST_errorcode.Use("GV_STKPST_errorcode", 0);
    p.GV_STKPST_errortext = "";
    p.DbStatus = f.status;
    p.SperreWarten = f.sperreWarten;
    p.SammelModus = f.sammelModus;
    p.Antwort = 7;
    p.Wiederholen = 9;
    p.DbFehlerBehandeln();
    EXPECT_EQ(p.DbStatus, f.dbStatus);
    EXPECT_EQ(p.Antwort, f.antwort);
    EXPECT_EQ(p.Wiederholen, f.wiederholen);
    std::string keys;
    for (const auto& b : Boxen()) {
      if (!keys.empty()) keys += ",";
      keys += b.data.at("source") == "SvcSysError" || b.data.at("key").empty() ? "syserror" : b.data.at("key");
    }
    EXPECT_EQ(keys, f.boxen);
    TearDown();
  }
}

TEST_F(DbFehler, CollectModeCollectsF435094WithTheStatus) {
  SCSLSDOC& p = Start();
  rt::SeedMessages(co.company());
  p.GV_STKPST_errortext.Use("GV_STKPST_errortext", 0);
  p.GV_STKPST_errorcode.Use("GV_STKPST_errorcode", 0);
  p.GV_STKPST_errortext = "bisher ";
  p.SammelModus = 1;
  p.DbStatus = 41;
  p.DbFehlerBehandeln();
  EXPECT_EQ(p.Antwort, -2);
  EXPECT_TRUE(Boxen().empty());
  EXPECT_EQ(p.GV_STKPST_errorcode.Get(), "-3");
  EXPECT_EQ(p.GV_STKPST_errortext.Get(), SCString("bisher Datenbankfehler 41 bei der Buchung (F435094)"));
}

class Sammeln : public Programm {
 protected:
  SCSLSDOC& Sammelnd() {
    SCSLSDOC& p = Start();
    rt::SeedMessages(co.company());
    p.GV_STKPST_errortext.Use("GV_STKPST_errortext", 0);
    p.GV_STKPST_errorcode.Use("GV_STKPST_errorcode", 0);
    p.GV_STKPST_errortext = "";
    p.GV_STKPST_errorcode = "0";
    p.SammelModus = 1;
    return p;
  }
};

TEST_F(Sammeln, FillsPlaceholdersAndAppendsKey) {
  SCSLSDOC& p = Sammelnd();
  p.Interaktion.sMeldung = "F435093";
  SCSLSDOC::ParameterSetzen(p.Interaktion.sPar1, "0890");
  p.MeldungSammelnOderZeigen();
  EXPECT_EQ(p.GV_STKPST_errorcode.Get(), "-3");
  EXPECT_EQ(p.GV_STKPST_errortext.Get(), SCString("Buchungscode 0890 wird nicht unterstützt (F435093)"_dos));
  EXPECT_TRUE(Boxen().empty());
}

TEST_F(Sammeln, PlaceholderRules) {
  SCSLSDOC& p = Sammelnd();
  recs.Raw(rtype::MELDUNG, "F999001A@ B@ C@ D@ E@");
  p.Interaktion.sMeldung = "F999001";
  p.Interaktion.sPar1 = "  x@rest";     // value up to the first "@", trimmed
  p.Interaktion.sPar2 = SCString(20, ' ');     // empty: one blank
  p.Interaktion.sPar3 = "no end mark";  // without "@": the whole field
  p.MeldungSammelnOderZeigen();
  // at most three placeholders are filled
  EXPECT_EQ(p.GV_STKPST_errortext.Get(), SCString("Ax B  Cno end mark D@ E@ (F999001)"));
}

TEST_F(Sammeln, TextWithoutPlaceholdersIgnoresParameters) {
  SCSLSDOC& p = Sammelnd();
  recs.Raw(rtype::MELDUNG, "F999002   Ohne Platzhalter   ");
  p.Interaktion.sMeldung = "F999002";
  SCSLSDOC::ParameterSetzen(p.Interaktion.sPar1, "123");
  p.MeldungSammelnOderZeigen();
  EXPECT_EQ(p.GV_STKPST_errortext.Get(), SCString("Ohne Platzhalter (F999002)"));
}

TEST_F(Sammeln, UnknownKeysAppendOnlyTheKey) {
  SCSLSDOC& p = Sammelnd();
  p.Interaktion.sMeldung = "F999998";
  p.MeldungSammelnOderZeigen();
  p.Interaktion.sMeldung = "F999999";
  p.MeldungSammelnOderZeigen();
  EXPECT_EQ(p.GV_STKPST_errortext.Get(), SCString("F999998F999999"));
  EXPECT_EQ(p.GV_STKPST_errorcode.Get(), "-3");
}

TEST_F(Sammeln, OutsideCollectModeShowsABoxAndLeavesGlobals) {
  SCSLSDOC& p = Sammelnd();
  p.SammelModus = 0;
  p.Interaktion.sMeldung = "F435093";
  SCSLSDOC::ParameterSetzen(p.Interaktion.sPar1, "0890");
  p.MeldungSammelnOderZeigen();
  ASSERT_EQ(Boxen().size(), 1u);
  EXPECT_EQ(Boxen()[0].data.at("key"), "F435093");
  EXPECT_EQ(Boxen()[0].data.at("params"), "0890");
  EXPECT_EQ(p.GV_STKPST_errortext.Get(), SCString(""));
  EXPECT_EQ(p.GV_STKPST_errorcode.Get(), "0");
}

TEST_F(Sammeln, QuestionCopiesTheAnswer) {
  SCSLSDOC& p = Start("435", "box Q000100 2\n");
  p.Interaktion.sMeldung = "Q000100";
  p.FrageZeigen();
  EXPECT_EQ(p.Antwort, 2);
  ASSERT_EQ(Boxen().size(), 1u);
  EXPECT_EQ(Boxen()[0].data.at("offered"), "1,2");
}
