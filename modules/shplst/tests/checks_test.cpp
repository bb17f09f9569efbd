// The mask handler of the work-dialog pages: from/to ranges with their
// corrections, flags and focus steps; code fields; the date window of dates,
// weeks and a day count completing each other; the entry and its frames.
#include "fixture.h"

using shplsttest::Versand;

namespace {

struct Aufruf {
  long ergebnis, art, feld, code, flags;
};

Aufruf pruefe(SCSHPLST& p, long feld) {
  long art = 3, f = feld, code = 1, flags = 0;
  long r = p.maskeVerarbeiten(art, f, code, flags);
  return {r, art, f, code, flags};
}

}  // namespace

TEST_F(Versand, EntryStartsTheApplicationFrameAndPageOneAndTheScriptEndClosesIt) {
  EXPECT_EQ(Lauf(""), 1);
  std::vector<std::string> frames;
  for (const auto& e : co.Captured("frame")) frames.push_back(e.text);
  ASSERT_GE(frames.size(), 6u);
  EXPECT_EQ(frames[0], "start application SHPLST_APPLFRAME");
  EXPECT_EQ(frames[1], "create SHPLST_APPLFRAME (CBp451DialogCreate) -> 1");
  EXPECT_EQ(frames[2], "start SHPLST_1");
  EXPECT_EQ(frames.back(), "frame program SHPLST_APPLFRAME closed");
  long antwort = 0;
  EXPECT_EQ(PrivateAktionBehandeln(nullptr, 11, &antwort), 1);
  EXPECT_EQ(antwort, 1);
  antwort = 5;
  EXPECT_EQ(PrivateAktionBehandeln(nullptr, 12, &antwort), 1);
  EXPECT_EQ(antwort, 5);
}

TEST_F(Versand, RangeFieldsCorrectTheirPartnerWithFlagsAndFocusSteps) {
  SCSHPLST& p = Programm();
  struct Fall {
    long feld;
    long vonPos, bisPos, breite;
    const char *von, *bis;
    long flags, fokus;
    const char *vonDanach, *bisDanach, *meldung;
  } faelle[] = {
      // leaving a from field above its to field: the to field takes it
      {6, 61, 71, 7, "4510009", "4510001", 5, 1, "4510009", "4510009", "M000012"},
      // leaving a to field below its from field: the from field takes it, focus one back
      {7, 61, 71, 7, "4510009", "4510001", 5, 101, "4510001", "4510001", "M000013"},
      {2, 11, 21, 8, "20451   ", "30000   ", 1, 1, "20451   ", "30000   ", nullptr},
      {116, 1119, 1144, 25, "VL-200", "VL-100", 5, 101, "VL-100", "VL-100", "M000013"},
      {124, 1239, 1242, 3, "200", "100", 5, 101, "100", "100", "M000013"},
      {12, 125, 135, 2, "30", "05", 37, 0, "30", "05", "F451006"},  // below 10
      {17, 490, 492, 2, "09", "50", 37, 0, "09", "50", "F451006"},
  };
  for (const auto& f : faelle) {
    size_t boxen = co.Captured("box").size();
    p.SetM(f.vonPos, f.breite, f.von);
    p.SetM(f.bisPos, f.breite, f.bis);
    Aufruf a = pruefe(p, f.feld);
    EXPECT_EQ(a.ergebnis, 0) << f.feld;
    EXPECT_EQ(a.flags, f.flags) << f.feld;
    EXPECT_EQ(a.feld, f.fokus) << f.feld;
    EXPECT_EQ(a.code, f.flags == 1 ? 1 : 1000) << f.feld;
    EXPECT_EQ(p.M(f.vonPos, f.breite), frame::fields::FitLeft(f.von == nullptr ? "" : f.vonDanach, f.breite).str())
        << f.feld;
    EXPECT_EQ(p.M(f.bisPos, f.breite).str(), frame::fields::FitLeft(f.bisDanach, f.breite).str()) << f.feld;
    auto b = co.Captured("box");
    if (f.meldung) {
      ASSERT_EQ(b.size(), boxen + 1) << f.feld;
      EXPECT_EQ(b.back().data.at("key"), f.meldung) << f.feld;
    } else {
      EXPECT_EQ(b.size(), boxen) << f.feld;
    }
  }
}

TEST_F(Versand, CodeFieldsKeepTheUserOnAWrongValue) {
  SCSHPLST& p = Programm();
  struct Fall {
    long feld, pos;
    const char* wert;
    long flags;
    const char* meldung;
    const char* danach;
  } faelle[] = {
      {1, 1, "8", 5, "F000062", "1"},  {1, 1, "4", 1, nullptr, "4"},   {10, 120, "B", 5, nullptr, "B"},
      {10, 120, "X", 37, "F451004", "X"}, {13, 130, "Q", 5, nullptr, "Q"}, {13, 130, "Z", 37, "F451005", "Z"},
      {25, 520, "7", 37, "F000062", "7"}, {25, 520, "3", 1, nullptr, "3"},
  };
  for (const auto& f : faelle) {
    size_t boxen = co.Captured("box").size();
    p.SetM(f.pos, 1, f.wert);
    Aufruf a = pruefe(p, f.feld);
    EXPECT_EQ(a.flags, f.flags) << f.feld << f.wert;
    EXPECT_EQ(p.M(f.pos, 1).str(), f.danach) << f.feld << f.wert;
    auto b = co.Captured("box");
    EXPECT_EQ(b.size(), boxen + (f.meldung ? 1 : 0)) << f.feld << f.wert;
    if (f.meldung && b.size() > boxen) {
      EXPECT_EQ(b.back().data.at("key"), f.meldung);
    }
  }
}

TEST_F(Versand, DatesWeeksAndDaysCompleteEachOther) {
  SCSHPLST& p = Programm();
  // Opening page 1 presets the to side to today (16.03.2026, week 12) and 0 days.
  EXPECT_EQ(p.M(188, 8), "20260316");
  EXPECT_EQ(p.M(250, 6), "202612");
  EXPECT_EQ(p.M(140, 4), "   0");
  // 30 days with an open from date: today + 30.
  p.SetM(140, 4, "  30");
  EXPECT_EQ(pruefe(p, 14).flags, 5);
  EXPECT_EQ(p.M(188, 8), "20260415");
  EXPECT_EQ(p.M(250, 6), "202616");
  // A from date: its week and the day count up to the to date.
  p.SetM(198, 6, "260401");
  Aufruf a = pruefe(p, 26);
  EXPECT_EQ(a.flags, 5);
  EXPECT_EQ(p.M(196, 8), "20260401");
  EXPECT_EQ(p.M(256, 6), "202614");
  EXPECT_EQ(p.M(140, 4), "  14");
  // A to date before the from date: the from side follows, focus two back.
  p.SetM(190, 6, "260325");
  a = pruefe(p, 15);
  EXPECT_EQ(a.flags, 5);
  EXPECT_EQ(a.feld, 102);
  EXPECT_EQ(p.M(196, 8), "20260325");
  EXPECT_EQ(p.M(140, 4), "   0");
  // A to week: the week's Sunday.
  p.SetM(252, 4, "2614");
  a = pruefe(p, 16);
  EXPECT_EQ(p.M(188, 8), "20260405");
  EXPECT_EQ(p.M(140, 4), "  11");
  // "9999" opens the to side: 99999999, no day count.
  p.SetM(252, 4, "9999");
  pruefe(p, 16);
  EXPECT_EQ(p.M(188, 8), "99999999");
  EXPECT_EQ(p.M(250, 6), "999999");
  EXPECT_EQ(p.M(140, 4), "   0");
  // "000000" opens the from side downwards.
  p.SetM(198, 6, "000000");
  p.SetM(190, 6, "260320");
  pruefe(p, 26);
  EXPECT_EQ(p.M(196, 8), "00000000");
  EXPECT_EQ(p.M(256, 6), "000000");
  EXPECT_EQ(p.M(188, 8), "20260320");
  EXPECT_EQ(p.M(140, 4), "   4");
}

TEST_F(Versand, ADateOrWeekThatDoesNotConvertKeepsTheUser) {
  SCSHPLST& p = Programm();
  p.SetM(190, 6, "261345");
  Aufruf a = pruefe(p, 15);
  EXPECT_EQ(a.flags, 37);
  EXPECT_EQ(a.feld, 0);
  EXPECT_EQ(Boxen("F000015").size(), 1u);
  EXPECT_EQ(p.M(188, 8), "20261345");  // the field keeps what was typed
  EXPECT_EQ(p.M(250, 6), "202612");
  p.SetM(258, 4, "2660");
  a = pruefe(p, 27);
  EXPECT_EQ(a.flags, 37);
  EXPECT_EQ(Boxen("F000095").size(), 1u);
}

TEST_F(Versand, AShippingPlaceCheckStrictAndLenient) {
  recs.Rec(84, {{1, "100"}, {2, "V-ALLG"}, {11, "1"}, {33, "V"}});
  recs.Rec(84, {{1, "100"}, {2, "V-SUED"}, {11, "1"}, {33, "V"}, {35, "TOUR-SUED"}});
  recs.Rec(84, {{1, "100"}, {2, "A-09-09"}});
  struct Fall {
    const char* ini;
    const char* platz;
    long ergebnis;
    const char* meldung;
  } faelle[] = {
      {"", "V-NORD", 1, nullptr},          {"", "V-ALLG", 0, "Q451001"},
      {"", "V-SUED", 0, "Q451001"},        {"100", "V-NORD", 1, nullptr},
      {"100", "V-SUED", 0, "F451013"},     {"100", "A-09-09", 0, "F24A005"},
      {"100", "V-NIX", 0, "F451012"},      {"100", "V-ALLG", 1, nullptr},
  };
  for (const auto& f : faelle) {
    co.Ini("SHPLST.INI", std::string("[SHPLST]\nVRS-LagerCheck=") + f.ini + "\n");
    SCSHPLST& p = Programm();
    p.SetM(4, 1, "2");
    p.SetM(61, 7, "4510001");
    p.SetM(71, 7, "4510001");
    p.SetM(609, 10, f.platz);
    size_t boxen = co.Captured("box").size();
    EXPECT_EQ(p.pruefeVersandLager(), f.ergebnis) << f.ini << "/" << f.platz;
    auto b = co.Captured("box");
    if (f.meldung) {
      ASSERT_GT(b.size(), boxen) << f.ini << "/" << f.platz;
      EXPECT_EQ(b.back().data.at("key"), f.meldung) << f.ini << "/" << f.platz;
    }
    GuiCloseFrame(haupt->GetFrame());
    haupt = nullptr;
    scope.reset();
  }
}

TEST_F(Versand, FieldControlsAreFoundByNumberAndSteps) {
  Programm();
  const long seite = haupt->seite->GetFrame();
  auto nummer = [&](long feld, long n) {
    GwCore* c = feldObjektSuchen(seite, feld, n);
    return c ? feldnummer(c) : -1;
  };
  EXPECT_EQ(nummer(0, 0), 1);     // the first field control
  EXPECT_EQ(nummer(15, 0), 15);
  EXPECT_EQ(nummer(15, -2), 26);  // two back: the from date
  EXPECT_EQ(nummer(6, 3), 9);     // three forward
  EXPECT_EQ(nummer(1, -1), -1);   // nothing before the first control
  EXPECT_EQ(nummer(41, 5), -1);   // the last control: nothing after it
  EXPECT_EQ(nummer(999, 0), -1);  // no such field

  // Leaving the to date below the from date moves the focus two fields back.
  SCSHPLST& p = haupt->prog;
  p.SetM(198, 6, "260401");
  EXPECT_EQ(CBp451CheckField(rt::FindControl(h, "SHPLST_1_DATUM_VON"), nullptr, GwUD()), 1);
  p.SetM(190, 6, "260320");
  GwCore* bis = rt::FindControl(h, "SHPLST_1_DATUM_BIS");
  ASSERT_NE(bis, nullptr);
  EXPECT_EQ(CBp451CheckField(bis, nullptr, GwUD()), 1);
  GwCore* fokus = nullptr;
  GuiFrameQueryFocusObject(seite, fokus);
  EXPECT_EQ(feldnummer(fokus), 26);
}
