// Delivery schedules on an order with positions around a two-week frozen
// zone: command 213 (modes 3 and 1, trial run), the walk of command 281 with
// the Z-lines of 282, closing an order's open positions (266), and the small
// commands of the range 250-282.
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

class Lieferplan : public Lauf {
 protected:
  // Part T-FZ with two frozen weeks, 100 committed on part and stock.
  void Stammdaten(const char* wochen = "2") {
    recs.Rec(6, {{3, "T-FZ"}, {13, "STK"}, {34, "100"}});
    recs.Rec(24, {{3, "T-FZ"}, {4, "001"}, {12, "100"}});
    recs.Rec(27, {{1, "T-FZ"}, {2, "001"}});
    recs.Rec(28, {{1, "T-FZ"}, {2, "STK"}, {79, wochen}});
    recs.Rec(38, {{1, kAuftrag}, {13, "10001"}, {6, "AB"}});
  }
  // An item position with its disposition (open quantity = ordered - delivered).
  void Position(long nr, const char* datum, const char* status = "20", double menge = 10, double geliefert = 0,
                const char* marker = "") {
    const std::string n = std::to_string(nr);
    recs.Rec(47, {{1, "K"}, {3, status}, {9, "K"}, {10, kAuftrag}, {11, n}, {12, "0"}, {13, "T-FZ"}, {54, datum},
                  {133, marker}});
    recs.Rec(23, {{2, "20"}, {7, "T-FZ"}, {8, "001"}, {9, "K"}, {11, kAuftrag}, {12, n}, {40, "0"},
                  {22, std::to_string(menge)}, {23, std::to_string(menge - geliefert)},
                  {25, std::to_string(geliefert)}});
  }
  void Zeile(char art, long nr, long upos) {
    recs.Rec(47, {{1, std::string(1, art)}, {9, "K"}, {10, kAuftrag}, {11, std::to_string(nr)},
                  {12, std::to_string(upos)}, {13, "T-FZ"}});
  }
  bool Da(long nr, long upos = 0) {
    return recs.Find(47, 1, {{9, "K"}, {10, kAuftrag}, {11, std::to_string(nr)}, {12, std::to_string(upos)}})
        .has_value();
  }
  std::string Pos(long nr, long upos = 0) {
    return *recs.Find(47, 1, {{9, "K"}, {10, kAuftrag}, {11, std::to_string(nr)}, {12, std::to_string(upos)}});
  }
  double Teil34() { return erptest::Records::Number(6, *recs.Find(6, 1, {{3, "T-FZ"}}), 34); }
  double Lager12() { return erptest::Records::Number(24, *recs.Find(24, 1, {{3, "T-FZ"}, {4, "001"}}), 12); }
  // Free-text protocol lines (kind 95) from the n-th on.
  std::vector<std::string> Freitexte(size_t ab = 0) {
    std::vector<std::string> r;
    const auto z = Druckzeilen(95);
    for (size_t i = ab; i < z.size(); ++i) r.push_back(z[i].text);
    return r;
  }
  SCORDIMP& Bereit(long probe = 0) {
    SCORDIMP& p = Vorbereitet();
    EXPECT_EQ(p.GV_termin.Get(), SCString("20260316"));
    p.OhneUpdate = probe;
    p.Satzpuffer(143) = BlankRecord(143);
    PutField(p.Satzpuffer(143), 143, 4, "T-FZ");
    p.Satzpuffer(38) = *recs.Find(38, 1, {{1, kAuftrag}});
    return p;
  }
  static std::string Befehl213(long modus) {
    return Befehl(1, ZielFeld(38, 1), kKeineQuelle, "213 " + std::to_string(modus));
  }
};

bool Enthaelt(const std::vector<std::string>& zeilen, const std::string& text) {
  for (auto& z : zeilen)
    if (z.find(text) != std::string::npos) return true;
  return false;
}
}  // namespace

TEST_F(Lieferplan, FrozenZoneKeepsTheZoneAndDeletesTheRest) {
  Stammdaten();
  Position(10, "20260316");                  // today: not looked at
  Position(20, "20260319", "20", 10, 0, "1");  // inside, called off with 0 before
  Position(30, "20260323");                  // inside (D + 7)
  Position(40, "20260330");                  // inside (D + 14)
  Position(50, "20260331", "20", 6);         // outside (D + 15)
  Zeile('T', 50, 1);                         // a further line of 50
  Position(60, "20999999", "20", 4);         // open date: outside without a check
  size_t gesehen = 0;
  for (long probe : {1L, 0L}) {
    SCORDIMP& p = Bereit(probe);
    EXPECT_EQ(Ausfuehren(p, Befehl213(3)), 0) << probe;
    EXPECT_EQ(p.Eigensatz.Mid(265, 5), SCString("1   3")) << probe;
    EXPECT_EQ(TrimBlanks(FieldText(p.FrozenZoneCursor, 47, 11)), SCString("30"));
    const auto texte = Freitexte(gesehen);
    EXPECT_TRUE(Enthaelt(texte, "Anzahl Positionen in FrozenZone: 3"));
    EXPECT_TRUE(Enthaelt(texte, "zuvor mit Menge 0 abgerufen"));
    EXPECT_TRUE(Enthaelt(texte, "Pos. in FrozenZone: "));
    // The trial run counts and reports the zone but deletes nothing.
    EXPECT_EQ(Da(50) && Da(50, 1) && Da(60), probe == 1) << probe;
    for (long nr : {10, 20, 30, 40}) EXPECT_TRUE(Da(nr)) << nr;
    gesehen = Druckzeilen(95).size();
  }
  // The dispositions of the deleted positions give their open quantities back.
  EXPECT_DOUBLE_EQ(Teil34(), 90);
  EXPECT_DOUBLE_EQ(Lager12(), 90);
  EXPECT_FALSE(recs.Find(23, 4, {{9, "K"}, {11, kAuftrag}, {12, "50"}, {40, "0"}}));

  // Mode 3 on an order without positions starts the count afresh.
  SCORDIMP& p = Bereit();
  p.Eigensatz.SetAt(265, '1');
  PutField(p.Satzpuffer(38), 38, 1, "4799999");
  const size_t vorher = Druckzeilen(95).size();
  EXPECT_EQ(Ausfuehren(p, Befehl213(3)), 0);
  EXPECT_EQ(p.Eigensatz.Mid(265, 5), SCString("    0"));
  EXPECT_FALSE(Enthaelt(Freitexte(vorher), "Anzahl Positionen"));
  // A blank order number: 912.
  PutField(p.Satzpuffer(38), 38, 1, "");
  EXPECT_EQ(Ausfuehren(p, Befehl213(3)), 912);
}

TEST_F(Lieferplan, WithoutFrozenWeeksMode3WorksAsMode1) {
  Stammdaten("0");
  Position(10, "20260323");                         // status 20: deleted
  Position(20, "20260323", "45", 100, 60);          // in delivery: cut back to 60
  SCORDIMP& p = Bereit();
  EXPECT_EQ(Ausfuehren(p, Befehl213(3)), 0);
  EXPECT_FALSE(Da(10));
  ASSERT_TRUE(Da(20));
  const auto d = *recs.Find(23, 4, {{9, "K"}, {11, kAuftrag}, {12, "20"}, {40, "0"}});
  EXPECT_DOUBLE_EQ(erptest::Records::Number(23, d, 22), 60);
  EXPECT_DOUBLE_EQ(erptest::Records::Number(23, d, 23), 0);
  // 10 open of position 10 and 40 cut from position 20 leave the committed quantities.
  EXPECT_DOUBLE_EQ(Teil34(), 50);
  EXPECT_DOUBLE_EQ(Lager12(), 50);
}

TEST_F(Lieferplan, FrozenZoneWalkWithZLines) {
  Stammdaten();
  Position(30, "20260323");
  Zeile('Z', 30, 1);
  Position(40, "20260330", "20", 10, 0, "1");  // already called off with 0: overread
  Position(50, "20260327");
  Zeile('Z', 50, 1);
  Position(60, "20260410");  // outside
  SCORDIMP& p = Bereit();
  ASSERT_EQ(Ausfuehren(p, Befehl213(3)), 0);
  ASSERT_EQ(p.Eigensatz.Mid(265, 1), SCString("1"));
  EXPECT_FALSE(Da(60));
  const std::string b281 = Befehl(1, ZielFeld(47, 1), kKeineQuelle, "281");
  const std::string b282 = Befehl(1, ZielFeld(47, 1), kKeineQuelle, "282");
  // First call: position 30 with quantity 0 is cleared, its Z-line with it.
  OverwriteAt(p.Eigensatz, 288, FitRight("0", 15));
  EXPECT_EQ(Ausfuehren(p, b281), 0);
  EXPECT_FALSE(Da(30));
  EXPECT_FALSE(Da(30, 1));
  EXPECT_EQ(p.Eigensatz.Mid(302, 1), SCString("1"));
  EXPECT_TRUE(Enthaelt(Freitexte(), "1. Position in FrozenZone gel"));
  EXPECT_TRUE(Enthaelt(Freitexte(), "zuvor mit Menge 0 abgerufen"));
  // Second call: position 50 with a new quantity is handed over locked.
  OverwriteAt(p.Eigensatz, 288, FitRight("7", 15));
  EXPECT_EQ(Ausfuehren(p, b281), 0);
  EXPECT_EQ(TrimBlanks(FieldText(p.Satzpuffer(47), 47, 11)), SCString("50"));
  EXPECT_EQ(p.Eigensatz.Mid(302, 1), SCString(" "));
  EXPECT_TRUE(Enthaelt(Freitexte(), "2. Position in FrozenZone wird aktualisiert: "));
  EXPECT_EQ(p.Eigensatz.Mid(265, 1), SCString("2"));
  EXPECT_EQ(Ausfuehren(p, b282), 0);
  EXPECT_FALSE(Da(50, 1));
  // Without a Z-line behind it 282 is done; the walk's end blanks the state.
  EXPECT_EQ(Ausfuehren(p, b282), 0);
  EXPECT_EQ(Ausfuehren(p, b281), 0);
  EXPECT_EQ(p.Eigensatz.Mid(265, 1), SCString(" "));
  EXPECT_TRUE(Da(50));
  EXPECT_TRUE(Da(40));
}

TEST_F(Lieferplan, ClosingOpenPositions) {
  Stammdaten();
  Position(10, "20260323", "20", 25);
  Zeile('T', 10, 1);
  Position(20, "20260323", "40", 5);
  Position(30, "20260323", "20", 8);
  SCString heute;
  for (long probe : {1L, 0L}) {
    SCORDIMP& p = Bereit(probe);
    heute = p.GV_datum.Get();
    EXPECT_EQ(Ausfuehren(p, Befehl(1, ZielFeld(38, 1), kKeineQuelle, "266")), 2666) << probe;
    ASSERT_EQ(Boxen().size(), 0u);
    EXPECT_EQ(erptest::Records::Field(47, Pos(10), 2) == "E", probe == 0);
    EXPECT_EQ(erptest::Records::Field(47, Pos(10, 1), 2) == "E", probe == 0);
  }
  EXPECT_EQ(erptest::Records::Field(47, Pos(10, 1), 5), std::string(TrimBlanks(MidPadded(heute, 1, DDl(47, 5)))));
  EXPECT_EQ(erptest::Records::Field(47, Pos(20), 2), "");
  // 25 and 8 open leave the committed quantities.
  EXPECT_DOUBLE_EQ(Teil34(), 67);
  EXPECT_DOUBLE_EQ(Lager12(), 67);
}

TEST_F(Lieferplan, SmallCommandsOfTheRange) {
  Stammdaten();
  recs.Rec(38, {{1, "4700002"}, {13, "10001"}, {19, "4711"}, {6, "AB"}});
  recs.Rec(38, {{1, "4700003"}, {13, "10001"}, {19, "4711-7"}, {6, "AB"}});
  recs.Rec(38, {{1, "4700004"}, {13, "10002"}, {19, "4711-9"}, {6, "AB"}});
  SCORDIMP& p = Bereit();
  p.Satzpuffer(41) = *recs.Find(41, 1, {{3, "10001"}});
  // 250: the output line from the input line, the source in columns 3-6.
  p.Eingabezeile = "abcdefghij";
  EXPECT_EQ(Ausfuehren(p, Befehl(1, ZielPos(0, 3, 4), QuellPos(1231, 0, 0), "250")), 0);
  p.Eingabezeile = "abcdefghij";
  p.Textvariablen(1) = "XYZUVW";
  Ausfuehren(p, Befehl(1, ZielPos(0, 3, 4), QuellPos(931, 1, 6), "250"));
  EXPECT_EQ(p.Ausgabezeile, SCString("abXYZUghij"));
  Ausfuehren(p, Befehl(1, ZielPos(6, 3, 4), QuellPos(931, 1, 6), "250"));
  EXPECT_EQ(p.Ausgabezeile, SCString("abcdefghij"));
  // 252: the counter pair of record 83.
  struct Paar {
    const char* g;
    const char* n;
    const char* g2;
    const char* n2;
  };
  for (const Paar& f : std::vector<Paar>{{"5", "3", "5", "4"}, {"5", "18", "6", "1"}, {"999", "18", "1", "1"},
                                         {"0", "2", "1", "3"}}) {
    p.Satzpuffer(83) = BlankRecord(83);
    PutField(p.Satzpuffer(83), 83, 6, f.g);
    PutField(p.Satzpuffer(83), 83, 8, f.n);
    EXPECT_EQ(Ausfuehren(p, Befehl(1, ZielSatz(83), kKeineQuelle, "252")), 0);
    EXPECT_DOUBLE_EQ(FieldNumber(p.Satzpuffer(83), 83, 6), SCORDIMP::VAL(SCString(f.g2))) << f.g << "/" << f.n;
    EXPECT_DOUBLE_EQ(FieldNumber(p.Satzpuffer(83), 83, 8), SCORDIMP::VAL(SCString(f.n2))) << f.g << "/" << f.n;
  }
  // 271: eight columns of the target text, then the source.
  p.Textvariablen(1) = "abc";
  p.Textvariablen(2) = "0123456789";
  Ausfuehren(p, Befehl(1, ZielPos(931, 1, 3), QuellPos(932, 1, 10), "271"));
  ASSERT_EQ(p.Sammelzeilen, 1);
  EXPECT_EQ(p.Sammeltabelle.row(0).get_data(0), SCString("abc     0123456789"));
  // 272: the reference made unique among the customer's orders.
  struct Ref {
    const char* ein;
    const char* aus;
  };
  for (const Ref& r : std::vector<Ref>{{"4711", "4711-8"}, {"0815", "0815"}, {"", ""}}) {
    p.Textvariablen(1) = r.ein;
    Ausfuehren(p, Befehl(1, ZielPos(1131, 1, 20), QuellPos(931, 1, 20), "272"));
    EXPECT_EQ(TrimBlanks(p.Textvariablen2(1).Left(20)), SCString(r.aus)) << r.ein;
  }
  // 262 / 267: the customer's order by a header field, whole or as a prefix.
  p.Textvariablen(1) = "4711-7";
  Ausfuehren(p, Befehl(1, ZielPos(1131, 1, 7), QuellPos(931, 1, 6), "262 19"));
  EXPECT_EQ(p.Textvariablen2(1).Left(7), SCString("4700003"));
  p.Textvariablen(1) = "4711-";
  Ausfuehren(p, Befehl(1, ZielPos(1131, 1, 7), QuellPos(931, 1, 5), "262 19"));
  EXPECT_EQ(p.Textvariablen2(1).Left(7), SCString("       "));
  Ausfuehren(p, Befehl(1, ZielPos(1131, 1, 7), QuellPos(931, 1, 5), "267 19"));
  EXPECT_EQ(p.Textvariablen2(1).Left(7), SCString("4700003"));
  // 257: a key translated by record type 103; an unknown key gives blanks.
  recs.Rec(103, {{1, "PCE"}, {3, "STK"}});
  for (const auto& [ein, aus] : std::vector<std::pair<const char*, const char*>>{{"PCE", "STK  "}, {"XYZ", "     "}}) {
    p.Textvariablen(1) = ein;
    EXPECT_EQ(Ausfuehren(p, Befehl(1, ZielPos(1131, 1, 5), QuellPos(931, 1, 3), "257")), 0);
    EXPECT_EQ(p.Textvariablen2(1).Left(5), SCString(aus)) << ein;
  }
  // 276: quotes from now on.
  Ausfuehren(p, Befehl(1, ZielSatz(38), kKeineQuelle, "276"));
  EXPECT_EQ(p.KopfDatei, 49);
  EXPECT_EQ(p.Satzkennung, SCString("A"));
  EXPECT_EQ(p.Eigensatz.Mid(248, 1), SCString("1"));
  // 275 and the codes without a command of the range.
  EXPECT_EQ(Ausfuehren(p, Befehl(1, ZielSatz(38), kKeineQuelle, "240")), -1);
}

TEST_F(Lieferplan, NumberRangeAndRunData) {
  SCORDIMP& p = Bereit();
  // "NKLP    ": last 999, highest 999, first 1 -> wraps to 1.
  recs.SetParameter("NKLP    ", "       999       999         1");
  recs.SetParameter("NKLQ    ", "     12344     99999         1");
  p.Textvariablen(1) = "NKLP";
  EXPECT_EQ(Ausfuehren(p, Befehl(1, ZielPos(1131, 1, 4), QuellPos(931, 1, 8), "277")), 0);
  EXPECT_EQ(p.Textvariablen2(1).Left(4), SCString("0001"));
  EXPECT_EQ(recs.Parameter("NKLP    ")->substr(8, 10), "         1");
  p.Textvariablen(1) = "NKLQ";
  p.OhneUpdate = 1;
  EXPECT_EQ(Ausfuehren(p, Befehl(1, ZielPos(1131, 1, 4), QuellPos(931, 1, 8), "277 6")), 0);
  EXPECT_EQ(p.Textvariablen2(1).Left(4), SCString("2345"));
  EXPECT_EQ(recs.Parameter("NKLQ    ")->substr(8, 10), "     12344");
  p.OhneUpdate = 0;
  EXPECT_EQ(Ausfuehren(p, Befehl(1, ZielPos(1131, 1, 4), QuellPos(931, 1, 8), "277 6")), 0);
  EXPECT_EQ(recs.Parameter("NKLQ    ")->substr(8, 10), "     12345");
  p.Textvariablen(1) = "NKNIX";
  EXPECT_EQ(Ausfuehren(p, Befehl(1, ZielPos(1131, 1, 4), QuellPos(931, 1, 8), "277")), 2770);

  // 251: run data into record 134; one held by another application is reported.
  recs.Rec(134, {{1, "LAUF1"}});
  OverwriteAt(p.Maske, 351, "LAUF1    ");
  OverwriteAt(p.Maske, 364, "WERT-364     ");
  OverwriteAt(p.Maske, 308, "W308   ");
  EXPECT_EQ(Ausfuehren(p, Befehl(1, ZielSatz(134), kKeineQuelle, "251")), 0);
  auto s = *recs.Find(134, 1, {{1, "LAUF1"}});
  EXPECT_EQ(erptest::Records::Field(134, s, 4), "WERT-364");
  EXPECT_EQ(erptest::Records::Field(134, s, 41), "W308");
  long andere = co.App("TEST");
  SCString gehalten = s;
  ULONG isn = 0;
  {
    rt::ApplScope sc(andere);
    ASSERT_EQ(DbsSelect(andere, 134, 1, 1, gehalten, isn), 0u);
  }
  EXPECT_EQ(Ausfuehren(p, Befehl(1, ZielSatz(134), kKeineQuelle, "251")), 1023);
  {
    rt::ApplScope sc(andere);
    DbsUnlock(andere, 134, 1, isn);
  }
  OverwriteAt(p.Maske, 351, "LAUF2    ");
  EXPECT_EQ(Ausfuehren(p, Befehl(1, ZielSatz(134), kKeineQuelle, "251")), 1023);
}

TEST_F(Lieferplan, ScheduleRunThroughTheDescription) {
  // A whole run: the contract part, the order number from the input line,
  // then the frozen zone of that order (a trial run first, then a real one).
  Stammdaten();
  Position(10, "20260323");
  Position(20, "20260501");
  Beschreibung({Pruefung(1, 2, 1, 1, "A"), Pruefung(2, 2, 1, 1, "B")},
               {Befehl(1, ZielFeld(143, 4), kKeineQuelle, "001 T-FZ"), Befehl(1, ZielFeld(38, 1), QuellPos(0, 2, 7)),
                Befehl(1, ZielFeld(38, 1), kKeineQuelle, "213 3")},
               {std::string("A") + kAuftrag});
  Starte(EinLauf("J"));
  EXPECT_TRUE(Enthaelt(Freitexte(), "Anzahl Positionen in FrozenZone: 1"));
  EXPECT_TRUE(Da(20));
  const size_t vorher = Druckzeilen(95).size();
  Starte(EinLauf("N"));
  EXPECT_TRUE(Enthaelt(Freitexte(vorher), "Anzahl Positionen in FrozenZone: 1"));
  EXPECT_TRUE(Da(10));
  EXPECT_FALSE(Da(20));
}
