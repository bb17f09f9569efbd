// Schedule lines against the stored positions of an order (263, 264, 269)
// and the date commands of the schedules (268, 279, 280).
#include "fixture.h"

using namespace ordimptest;
using namespace frame::fields;

namespace {
long Ausfuehren(SCORDIMP& p, const std::string& zeile) {
  p.Befehlstabelle[1] = ordimp::Befehlszeile{};
  p.Zeilenindex = 1;
  EXPECT_EQ(p.MoveZeileZerlegen(SCString(zeile), p.Befehlstabelle[1]), 0) << zeile;
  p.BefehlAnzahl = std::max(p.BefehlAnzahl, 1L);
  p.AktBlock = 1;
  p.ZielfeldPruefen();
  p.Arbeitsfeld = SCString(2048, ' ');
  p.Befehlsindex = 1;
  p.FuehreBefehlAus();
  return p.Befehlsstatus;
}
constexpr const char* kAuftrag = "4700001";
}  // namespace

TEST_F(Lauf, DeliveryDatesWeeksAndLeadTimes) {
  erptest::Script s;
  s.Box("Q448001", 1).Box("Q448001", 2).Box("Q448001", 1);
  SCORDIMP& p = Vorbereitet(s.str());
  ASSERT_EQ(p.GV_termin.Get(), SCString("20260316"));  // a Monday of week 12
  struct Fall {
    const char* datum;
    long status;
    const char* ergebnis;
  };
  for (const Fall& f : std::vector<Fall>{
           {"20260320", 0, "0000"},  // Friday of this week, 4 days ahead
           {"20260324", 0, "0000"},  // Tuesday of a later week
           {"20260326", 0, "0001"},  // a Thursday: asked, yes
           {"20260318", 0, "0002"},  // two days ahead: asked, no
           {"20260317", 0, "0001"},  // asked whatever the weekday
           {"2026032", 2681, "2681"},
           {"20261399", 2682, "2682"},
       }) {
    p.Textvariablen(1) = f.datum;
    EXPECT_EQ(Ausfuehren(p, Befehl(1, ZielPos(1131, 1, 4), QuellPos(931, 1, 8), "268")), f.status) << f.datum;
    EXPECT_EQ(p.Textvariablen2(1).Left(4), SCString(f.ergebnis)) << f.datum;
  }
  EXPECT_EQ(Boxen("Q448001").size(), 3u);
  EXPECT_EQ(Druckzeilen(99).size(), 2u);  // F448077 twice

  // 279: the weekday of a week; 0 and 8 mean Thursday.
  struct Woche {
    const char* woche;
    const char* parameter;
    const char* datum;
  };
  for (const Woche& w : std::vector<Woche>{{"2613", "1", "20260323"},
                                           {"2613", "0", "20260326"},
                                           {"2613", "8", "20260326"},
                                           {"2613", "7", "20260329"},
                                           {"0000", "1", "00000000"}}) {
    p.Textvariablen(1) = w.woche;
    Ausfuehren(p, Befehl(1, ZielPos(1131, 1, 8), QuellPos(931, 1, 4), std::string("279 ") + w.parameter));
    EXPECT_EQ(p.Textvariablen2(1).Left(8), SCString(w.datum)) << w.woche << " " << w.parameter;
  }

  // 280: a date against the lead time of record 27 (field 41).
  p.Satzpuffer(27) = BlankRecord(27);
  p.Satzpuffer(41) = BlankRecord(41);
  struct Vorlauf {
    const char* tage;
    const char* datum;
    const char* zeichen;
  };
  for (const Vorlauf& v : std::vector<Vorlauf>{{"5", "99999999", " "},
                                               {"5", "", " "},
                                               {"5", "20260301", "1"},
                                               {"0", "20260317", " "},
                                               {"5", "20260318", "1"},
                                               {"5", "20260401", " "}}) {
    if (HasField(27, 41)) PutField(p.Satzpuffer(27), 27, 41, v.tage);
    p.Textvariablen(1) = SCString(v.datum) + "        ";
    OverwriteAt(p.Textvariablen2(1), 1, "x");
    Ausfuehren(p, Befehl(1, ZielPos(1131, 1, 1), QuellPos(931, 1, 8), "280"));
    EXPECT_EQ(p.Textvariablen2(1).Left(1), SCString(v.zeichen)) << v.tage << " " << v.datum;
  }
}

TEST_F(Lauf, StoredPositionsTakenUp) {
  recs.Rec(6, {{3, "T-AB"}, {13, "STK"}, {34, "100"}});
  recs.Rec(24, {{3, "T-AB"}, {4, "001"}, {12, "100"}});
  recs.Rec(27, {{1, "T-AB"}, {2, "001"}});
  recs.Rec(28, {{1, "T-AB"}, {2, "STK"}});
  recs.Rec(104, {{1, "T-AB"}});
  recs.Rec(38, {{1, kAuftrag}, {13, "10001"}, {6, "AB"}});
  // Stored positions of kind G (character 3 of GV_rest): 10 without open
  // quantity, 20 with 5 open, both of T-AB; 30 of another part.
  auto position = [&](const char* nr, const char* teil, const char* offen, const char* art = "G") {
    recs.Rec(47, {{1, art}, {9, "K"}, {10, kAuftrag}, {11, nr}, {12, "0"}, {13, teil}, {54, "20260401"}});
    recs.Rec(23, {{7, teil}, {8, "001"}, {9, "K"}, {11, kAuftrag}, {12, nr}, {40, "0"}, {22, "10"}, {23, offen}});
  };
  position("10", "T-AB", "0");
  position("20", "T-AB", "5");
  position("30", "T-XY", "7");
  SCORDIMP& p = Vorbereitet();
  p.Satzpuffer(38) = *recs.Find(38, 1, {{1, kAuftrag}});
  p.Satzpuffer(41) = *recs.Find(41, 1, {{3, "10001"}});
  auto neu = [&](const char* teil) {
    p.Satzpuffer(47) = BlankRecord(47);
    PutField(p.Satzpuffer(47), 47, 10, kAuftrag);
    PutField(p.Satzpuffer(47), 47, 13, teil);
    p.Satzpuffer(23) = BlankRecord(23);
  };
  const std::string b263 = Befehl(1, ZielSatz(47), kKeineQuelle, "263");
  neu("T-AB");
  EXPECT_EQ(Ausfuehren(p, b263), 0);
  EXPECT_EQ(TrimBlanks(FieldText(p.Satzpuffer(47), 47, 11)), SCString("10"));
  neu("T-AB");
  EXPECT_EQ(Ausfuehren(p, b263 + " 1"), 0);
  EXPECT_EQ(TrimBlanks(FieldText(p.Satzpuffer(47), 47, 11)), SCString("20"));
  neu("T-NONE");
  EXPECT_EQ(Ausfuehren(p, b263), 2631);
  EXPECT_TRUE(IsBlank(FieldText(p.Satzpuffer(47), 47, 11)));

  // 264: the stored position 20 refilled with its disposition's open quantity.
  neu("T-AB");
  PutField(p.Satzpuffer(47), 47, 11, "   20");
  EXPECT_EQ(Ausfuehren(p, Befehl(1, ZielSatz(47), kKeineQuelle, "264")), 0);
  EXPECT_EQ(FieldText(p.Satzpuffer(47), 47, 54), FieldText(*recs.Find(47, 1, {{9, "K"}, {10, kAuftrag}, {11, "20"}, {12, "0"}}), 47, 54));
  EXPECT_DOUBLE_EQ(FieldNumber(p.Satzpuffer(23), 23, 22), 5);
  EXPECT_EQ(TrimBlanks(FieldText(p.Satzpuffer(23), 23, 8)), SCString("001"));
  neu("T-AB");
  PutField(p.Satzpuffer(47), 47, 11, "   40");
  const SCString vorher = p.Satzpuffer(47);
  EXPECT_EQ(Ausfuehren(p, Befehl(1, ZielSatz(47), kKeineQuelle, "264")), 2641);
  EXPECT_EQ(p.Satzpuffer(47), vorher);

  // 269: the incoming 80 added to the stored sub-position of the same date
  // (100): the disposition holds 180 and 80 more are committed.
  recs.Rec(47, {{1, "K"}, {3, "20"}, {9, "K"}, {10, kAuftrag}, {11, "50"}, {12, "0"}, {13, "T-AB"}, {54, "20260410"}});
  recs.Rec(23, {{2, "20"}, {7, "T-AB"}, {8, "001"}, {9, "K"}, {11, kAuftrag}, {12, "50"}, {40, "0"}, {22, "100"},
                {23, "100"}, {31, "20260410"}});
  neu("T-AB");
  PutField(p.Satzpuffer(47), 47, 11, "   50");
  PutField(p.Satzpuffer(23), 23, 22, "80");
  PutField(p.Satzpuffer(23), 23, 31, "20260409");
  EXPECT_EQ(Ausfuehren(p, Befehl(1, ZielPos(1131, 1, 1), kKeineQuelle, "269")), 0);
  EXPECT_EQ(p.Textvariablen2(1).Left(1), SCString("0"));  // no stored line of that date
  PutField(p.Satzpuffer(23), 23, 31, "20260410");
  EXPECT_EQ(Ausfuehren(p, Befehl(1, ZielPos(1131, 1, 1), kKeineQuelle, "269")), 0);
  EXPECT_EQ(p.Textvariablen2(1).Left(1), SCString("1"));
  EXPECT_DOUBLE_EQ(FieldNumber(p.Satzpuffer(23), 23, 22), 180);
  EXPECT_DOUBLE_EQ(SCORDIMP::VAL(p.Eigensatz.Mid(219, 15)), 100);
  EXPECT_DOUBLE_EQ(erptest::Records::Number(6, *recs.Find(6, 1, {{3, "T-AB"}}), 34), 180);
  EXPECT_DOUBLE_EQ(erptest::Records::Number(24, *recs.Find(24, 1, {{3, "T-AB"}, {4, "001"}}), 12), 180);
}

TEST_F(Lauf, OrderChosenAmongOrdersSharingAValue) {
  recs.Rec(38, {{1, "4700011"}, {13, "10001"}, {109, "LAB-7"}, {42, "ERST"}});
  recs.Rec(38, {{1, "4700012"}, {13, "10001"}, {109, "LAB-7"}, {42, "ZWEIT"}});
  recs.Rec(38, {{1, "4700013"}, {13, "10001"}, {109, "LAB-8"}});
  recs.Rec(38, {{1, "4700014"}, {13, "10002"}, {109, "LAB-7"}});
  const std::string b275 = Befehl(1, ZielPos(1131, 1, 7), QuellPos(931, 1, 5), "275 1");
  // Trial run: the user picks the second line; the real run preselects it.
  erptest::Script s;
  s.Event(10).Select("ORDIMP_LBSPEZ1", {1}).Event(11).End();
  s.Event(10).End();
  s.Event(10).End();
  s.Event(10).Event(110);
  SCORDIMP& p = Vorbereitet(s.str());
  p.Satzpuffer(41) = *recs.Find(41, 1, {{3, "10001"}});
  p.Textvariablen(1) = "LAB-7";
  p.OhneUpdate = 1;
  EXPECT_EQ(Ausfuehren(p, b275), 0);
  EXPECT_EQ(p.Textvariablen2(1).Left(7), SCString("4700012"));
  p.OhneUpdate = 0;
  OverwriteAt(p.Textvariablen2(1), 1, "       ");
  EXPECT_EQ(Ausfuehren(p, b275), 0);
  EXPECT_EQ(p.Textvariablen2(1).Left(7), SCString("4700012"));
  // A further trial run starts from nothing: the first line is preselected.
  p.OhneUpdate = 1;
  EXPECT_EQ(Ausfuehren(p, b275), 0);
  EXPECT_EQ(p.Textvariablen2(1).Left(7), SCString("4700011"));
  // Cancelled: blanks.
  EXPECT_EQ(Ausfuehren(p, b275), 0);
  EXPECT_EQ(p.Textvariablen2(1).Left(7), SCString("       "));
  // One match: no dialog; another parameter: 2750.
  p.Textvariablen(1) = "LAB-8";
  EXPECT_EQ(Ausfuehren(p, b275), 0);
  EXPECT_EQ(p.Textvariablen2(1).Left(7), SCString("4700013"));
  EXPECT_EQ(Ausfuehren(p, Befehl(1, ZielPos(1131, 1, 7), QuellPos(931, 1, 5), "275 2")), 2750);
}
