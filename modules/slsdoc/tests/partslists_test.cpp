// Parts lists: the multi-level walk (order of lines and texts, pass-over,
// the level limit, a list that contains its own parent), the quantity
// conversion of a line, the explosion of picked parts into positions on the
// demo company, and a parts list written from document lines that replaces
// an existing list in one unit of work.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "erptest/records.h"
#include "fixture.h"
#include "frame/fields.h"
#include "runlib/company_setup.h"
#include "runlib/gui.h"
#include "runlib/ini.h"
#include "runlib/paths.h"
#include "runlib/script.h"
#include "erptest/script.h"

using namespace frame::fields;
using erptest::Records;

namespace {

std::string Meldungen(const erptest::TestCompany& co) {
  std::string k;
  for (const auto& b : co.Captured("box")) k += (k.empty() ? "" : ",") + b.data.at("key");
  return k;
}

class Stueckliste : public slsdoctest::Programm {
 protected:
  SCSLSDOC& Bereit() {
    SCSLSDOC& p = Start();
    p.PufferAnlegen();
    p.Abfragetabelle = "JN    AB";
    return p;
  }
  void Zeile(const std::string& teil, const std::string& pos, const std::string& komp, const std::string& menge = "1",
             const std::string& kz = " ") {
    recs.Rec(7, {{3, teil}, {4, pos}, {5, "1"}, {7, komp}, {8, menge}, {14, kz}});
  }
  void Text(const std::string& teil, const std::string& pos, const std::string& upos, const std::string& text) {
    recs.Rec(8, {{3, teil}, {4, pos}, {5, upos}, {7, text}});
  }
  // Walks the list of `kopf`, choosing the mode after each item; one entry
  // per item: level, "L" + component or "T" + text.
  std::vector<std::string> Lauf(SCSLSDOC& p, const std::string& kopf, long nachZeile, long ohneTexte = 0) {
    std::vector<std::string> r;
    p.SLKopfTeil = kopf.c_str();
    p.SLOhneUnterzeilen = ohneTexte;
    p.SLSchritt = 1;
    for (int n = 0; n < 200; ++n) {
      p.NaechsteStuecklistenzeile();
      if (p.SLEnde != 0) break;
      if (p.SLUnterzeile == 0) {
        r.push_back(std::to_string(p.SLStufe) + " L" + TrimBlanks(FieldTextIfDefined(p.SLZeile, 7, 7)).c_str());
        p.SLSchritt = nachZeile;
      } else {
        r.push_back(std::to_string(p.SLStufe) + " T" + TrimBlanks(FieldTextIfDefined(p.SLUnterzeileSatz, 8, 7)).c_str());
        p.SLSchritt = 5;
      }
    }
    return r;
  }
};

TEST_F(Stueckliste, WalkMergesTextsByPositionAndDescendsOnRequest) {
  Zeile("A", "10", "B");
  Zeile("A", "20", "C");
  Text("A", "5", "1", "vorne");
  Text("A", "10", "1", "zu10");
  Text("A", "15", "1", "zu15");
  Zeile("B", "10", "D");
  Text("B", "10", "2", "zuB10");
  SCSLSDOC& p = Bereit();
  using V = std::vector<std::string>;
  // Mode 3: the texts of a line before the line's own list.
  EXPECT_EQ(Lauf(p, "A", 3), (V{"1 Tvorne", "1 LB", "1 Tzu10", "2 LD", "2 TzuB10", "1 Tzu15", "1 LC"}));
  // Mode 5: no descent.
  EXPECT_EQ(Lauf(p, "A", 5), (V{"1 Tvorne", "1 LB", "1 Tzu10", "1 Tzu15", "1 LC"}));
  // Mode 4: the texts of the line's position are passed over as well.
  EXPECT_EQ(Lauf(p, "A", 4), (V{"1 Tvorne", "1 LB", "1 Tzu15", "1 LC"}));
  // Lines only.
  EXPECT_EQ(Lauf(p, "A", 3, 1), (V{"1 LB", "2 LD", "1 LC"}));
  // A part without a list ends at once.
  EXPECT_TRUE(Lauf(p, "X", 3).empty());
  EXPECT_EQ(p.SLEnde, 2);
  EXPECT_EQ(Meldungen(co), "");
}

TEST_F(Stueckliste, WalkStopsAtLevel31AndAtAListContainingItsParent) {
  // P1 -> P2 -> ... -> P40: 31 levels are walked, F000026 once at the limit.
  for (int i = 1; i < 40; ++i) Zeile("P" + std::to_string(i), "10", "P" + std::to_string(i + 1));
  // A -> B -> C -> B: the cycle is reported (not walked 31 levels deep).
  Zeile("ZA", "10", "ZB");
  Zeile("ZB", "10", "ZC");
  Zeile("ZC", "10", "ZB");
  Zeile("ZC", "20", "ZD");
  SCSLSDOC& p = Bereit();
  auto tief = Lauf(p, "P1", 3);
  ASSERT_EQ(tief.size(), 31u);
  EXPECT_EQ(tief.back(), "31 LP32");
  EXPECT_EQ(Meldungen(co), "F000026");
  co.company().ClearCapture();
  EXPECT_EQ(Lauf(p, "ZA", 3), (std::vector<std::string>{"1 LZB", "2 LZC", "3 LZB", "3 LZD"}));
  EXPECT_EQ(Meldungen(co), "F000117");
  EXPECT_EQ(TrimBlanks(p.SLZyklusTeil), SCString("ZB"));
  // The explosion's check finds it before anything is made, only where the
  // explosion descends ("S" lines).
  co.company().ClearCapture();
  EXPECT_EQ(p.StuecklisteZyklusPruefen("ZA"), 0);
  recs.Rec(7, {{3, "SA"}, {4, "10"}, {7, "SB"}, {8, "1"}, {14, "S"}});
  recs.Rec(7, {{3, "SB"}, {4, "10"}, {7, "SA"}, {8, "1"}, {14, "S"}});
  EXPECT_EQ(p.StuecklisteZyklusPruefen("SA"), 1);
  EXPECT_EQ(Meldungen(co), "F000117");
}

TEST_F(Stueckliste, QuantityConversionForwardAndReverse) {
  SCSLSDOC& p = Bereit();
  struct Fall {
    const char* regel;
    const char* bezug;
    long modus;
    double menge;
    long rueck;
    double ergebnis;
  } faelle[] = {
      {"1", "100", 1, 250, 1, 9}, {"2", "100", 1, 250, 1, 6}, {"1", "0", 1, 250, 1, 3},
      {"1", "100", 2, 10, 1, 300}, {"2", "100", 2, 10, 1, 400}, {"1", "0", 2, 2, 1, 0},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(std::string(f.regel) + "/" + f.bezug + "/" + std::to_string(f.modus));
    SCString z = BlankRecord(7);
    PutField(z, 7, 8, "3");
    PutField(z, 7, 54, "1");
    PutField(z, 7, 55, f.regel);
    PutField(z, 7, 56, f.bezug);
    double e = -1;
    EXPECT_EQ(p.StuecklistenMengeUmrechnen(f.modus, f.menge, z, e), f.rueck);
    EXPECT_DOUBLE_EQ(e, f.ergebnis);
  }
  // Enough for the owning part without a reference quantity: the format's
  // largest value; no rule: nothing converted.
  SCString z = BlankRecord(7);
  PutField(z, 7, 8, "3");
  PutField(z, 7, 54, "1");
  double e = -1;
  EXPECT_EQ(p.StuecklistenMengeUmrechnen(2, 3, z, e), 1);
  EXPECT_GT(e, 1000);
  PutField(z, 7, 54, "0");
  e = -1;
  EXPECT_EQ(p.StuecklistenMengeUmrechnen(1, 3, z, e), 0);
  EXPECT_EQ(e, -1);
}

TEST_F(Stueckliste, SparePartsPerGroupWithSummedDuplicates) {
  for (const char* t : {"M", "G1", "G2", "X"}) recs.Rec(6, {{3, t}});
  recs.Rec(6, {{3, "E1"}, {58, "1"}});
  recs.Rec(6, {{3, "E2"}, {58, "3"}});
  Zeile("M", "10", "G1");
  Zeile("M", "20", "G2");
  Zeile("G1", "10", "E1", "2");
  Zeile("G1", "20", "X");
  Zeile("G1", "30", "E1", "3");
  Zeile("X", "10", "E2");
  Zeile("G2", "10", "E1", "4");
  Zeile("E1", "10", "G9");  // below a spare part: not walked
  SCSLSDOC& p = Bereit();
  auto tabelle = [&] {
    std::vector<std::string> r;
    for (long i = 0; i < p.ErsatzteilTabelle.row_count(); ++i) {
      const GridRt& z = p.ErsatzteilTabelle.row(i);
      r.push_back(std::string(z.get_data(1).c_str()) + " " + z.get_data(2).c_str() + " " + TrimBlanks(z.get_data(3)).c_str());
    }
    return r;
  };
  SCString m = BlankRecord(6);
  PutField(m, 6, 3, "M");
  using V = std::vector<std::string>;
  p.ErsatzteilKlasse = "3";
  EXPECT_EQ(p.ErsatzteileAufloesen(m), 0);
  EXPECT_EQ(tabelle(), (V{"1 0 G1", "0 5 E1", "0 1 E2", "1 0 G2", "0 4 E1"}));
  EXPECT_EQ(p.ErsatzteilZeilen, 5);
  // Class filter 2: E2 (class 3) is left out.
  p.ErsatzteilKlasse = "2";
  EXPECT_EQ(p.ErsatzteileAufloesen(m), 0);
  EXPECT_EQ(tabelle(), (V{"1 0 G1", "0 5 E1", "1 0 G2", "0 4 E1"}));
  // No spare parts below the groups / no parts list at all: 5.
  p.ErsatzteilKlasse = "1";
  PutField(m, 6, 3, "X");
  EXPECT_EQ(p.ErsatzteileAufloesen(m), 5);
  EXPECT_EQ(tabelle(), (V{"2 0 E2"}));
  PutField(m, 6, 3, "E2");
  EXPECT_EQ(p.ErsatzteileAufloesen(m), 5);
  EXPECT_TRUE(tabelle().empty());
  EXPECT_EQ(Meldungen(co), "");
}

// ---- The explosion and the list written from document lines, demo company ----

class Aufloesung : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
    {
      // Parts without conditions are priced silently.
      std::string ini = co.ReadFile("ini/SLSDOC.INI");
      ini.replace(ini.find("COMSG=Y"), 7, "COMSG=N");
      co.File("ini/SLSDOC.INI", ini);
      rt::IniFlushCache();
    }
    for (const char* k : {"K-1", "K-2", "K-3", "K-4", "K-5", "W-300", "SUB", "NEU"}) {
      recs.Rec(6, {{3, k}, {4, std::string("Teil ") + k}, {13, "STK"}});
      recs.Rec(24, {{3, k}, {4, "001"}, {7, "100"}});
      recs.Rec(27, {{1, k}, {2, "001"}});
      recs.Rec(28, {{1, k}, {2, "STK"}, {3, "4.00"}});
    }
    // W-300: K-1 x2, K-2 x0, K-3 valid from 2079, the "S" line SUB x3
    // whose own list holds K-4 x2 and K-5 x0.
    recs.Rec(7, {{3, "W-300"}, {4, "10"}, {7, "K-1"}, {8, "2"}});
    recs.Rec(7, {{3, "W-300"}, {4, "20"}, {7, "K-2"}, {8, "0"}});
    recs.Rec(7, {{3, "W-300"}, {4, "30"}, {7, "K-3"}, {8, "1"}, {11, "A"}, {12, "791231"}});
    recs.Rec(7, {{3, "W-300"}, {4, "40"}, {7, "SUB"}, {8, "3"}, {14, "S"}});
    recs.Rec(7, {{3, "SUB"}, {4, "10"}, {7, "K-4"}, {8, "2"}});
    recs.Rec(7, {{3, "SUB"}, {4, "20"}, {7, "K-5"}, {8, "0"}});
    // An order with one line to hang the positions on.
    ASSERT_EQ(co.Run("SLSDOC", {.menu = "435"},
                     "event 106\nenter 13=\"10001\"\nevent 0 field 13\nend\nenter 19=\"R\"\nevent 0 field 19\nend\nend\n"
                     "enter 13=\"K-1\"\nevent 0 field 13\nenter 122=\"1\"\nevent 0 field 122\nend\nevent 106\nevent 110\n"),
              0);
    beleg = recs.Parameter("NK400dis")->substr(8, 7);
  }
  void Ini(const std::string& zeile) {
    std::string ini = co.ReadFile("ini/SLSDOC.INI");
    size_t at = ini.find("SLmenge0=");
    ini.replace(at, ini.find('\n', at) - at, zeile);
    co.File("ini/SLSDOC.INI", ini);
    rt::IniFlushCache();
  }
  // A program object started on the order.
  void Oeffnen(const std::string& skript = "") {
    h = co.App("SLSDOC", {.menu = "435"});
    if (!skript.empty()) rt::SetInputScript(h, skript);
    scope = std::make_unique<rt::ApplScope>(h);
    p = std::make_unique<SCSLSDOC>();
    p->appl = static_cast<unsigned long>(h);
    p->StandardGlobaleBinden();
    p->VbVariablenInit();
    p->VbStartKonfig();
    SCString kopf = SCString(recs.Find(rtype::AUFTRAGSKOPF, 1, {{1, beleg}})->c_str());
    p->KopfSatz = p->KopfPuffer = p->KopfGesichert = kopf;
    p->Belegart = FieldTextIfDefined(kopf, rtype::AUFTRAGSKOPF, 6);
    p->AusliefernVorbelegen();  // document kind and mask table
  }
  void TearDown() override {
    p.reset();
    scope.reset();
  }
  // Every position the explosion of `teil` x `menge` makes: number/sub-position part quantity.
  std::vector<std::string> Explodieren(const char* teil, double menge) {
    std::vector<std::string> r;
    p->AuswahlAnzahl = 1;
    p->AuswahlTeilNr[0] = teil;
    p->AuswahlMenge[0] = menge;
    p->AuswahlEinheit[0] = "STK";
    p->TabellenZeile = 1;
    long art = 0;
    for (int n = 0; n < 50 && p->StuecklistenPositionenErzeugen(art) == 1; ++n) {
      char z[96];
      std::snprintf(z, sizeof z, "%s/%s %s %.3f", TrimBlanks(FieldTextIfDefined(p->PosSatz, 47, 11)).c_str(),
                    TrimBlanks(FieldTextIfDefined(p->PosSatz, 47, 12)).c_str(),
                    TrimBlanks(FieldTextIfDefined(p->PosSatz, 47, 13)).c_str(),
                    FieldNumberIfDefined(p->DispoSatz, 23, 22));
      r.push_back(z);
      art = 1;
    }
    return r;
  }

  erptest::TestCompany co;
  Records recs{co};
  std::string beleg;
  long h = 0;
  std::unique_ptr<rt::ApplScope> scope;
  std::unique_ptr<SCSLSDOC> p;
};

TEST_F(Aufloesung, PickedPartBecomesPositionsUnderEachZeroQuantityRule) {
  struct Fall {
    const char* slmenge0;
    std::vector<std::string> zeilen;
  } faelle[] = {
      {"0", {"10/20 K-1 10.000", "20/20 K-4 30.000"}},
      {"1", {"10/20 K-1 10.000", "20/20 K-2 1.000", "30/20 K-4 30.000", "40/20 K-5 1.000"}},
      {"2", {"10/20 K-1 10.000", "20/20 K-2 0.000", "30/20 K-4 30.000", "40/20 K-5 0.000"}},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.slmenge0);
    Ini(std::string("SLmenge0=") + f.slmenge0);
    Oeffnen();
    co.company().ClearCapture();
    auto z = Explodieren("W-300", 5);
    // The sub-position step of the menu stands after the number.
    for (auto& s : z) s.replace(s.find('/') + 1, s.find(' ') - s.find('/') - 1, "20");
    EXPECT_EQ(z, f.zeilen);
    EXPECT_EQ(Meldungen(co), "");
    EXPECT_EQ(p->Antwort, 0);
    EXPECT_EQ(p->StuecklisteLaeuft, 0);
    TearDown();
  }
}

TEST_F(Aufloesung, CycleOrMissingPartStopsBeforeAnyPosition) {
  recs.Rec(6, {{3, "ZY"}, {13, "STK"}});
  recs.Rec(6, {{3, "ZX"}, {13, "STK"}});
  recs.Rec(7, {{3, "ZY"}, {4, "10"}, {7, "K-1"}, {8, "1"}});
  recs.Rec(7, {{3, "ZY"}, {4, "20"}, {7, "ZX"}, {8, "1"}, {14, "S"}});
  recs.Rec(7, {{3, "ZX"}, {4, "10"}, {7, "ZX"}, {8, "1"}, {14, "S"}});
  Oeffnen();
  co.company().ClearCapture();
  EXPECT_TRUE(Explodieren("ZY", 1).empty());
  EXPECT_EQ(p->Antwort, -1);
  EXPECT_EQ(Meldungen(co), "F000117");
  // An unknown picked part: F000052 prepared for the caller.
  EXPECT_TRUE(Explodieren("NIX", 1).empty());
  EXPECT_EQ(TrimBlanks(p->Interaktion.sMeldung), SCString("F000052"));
}

TEST_F(Aufloesung, ListFromDocumentLinesReplacesTheOldListInOneUnitOfWork) {
  // NEU has an old list of two lines and a text.
  recs.Rec(7, {{3, "NEU"}, {4, "10"}, {7, "K-5"}, {8, "9"}});
  recs.Rec(7, {{3, "NEU"}, {4, "20"}, {7, "K-4"}, {8, "9"}});
  recs.Rec(8, {{3, "NEU"}, {4, "10"}, {5, "2"}, {7, "alt"}});
  recs.Rec(8, {{3, "SUB"}, {4, "10"}, {5, "2"}, {7, "zu K-4"}});
  Oeffnen();
  auto zeile = [&](const char* teil, const char* aufl, const char* ueb, const char* menge) {
    // columns 0-12: 3 part, 7 resolve, 8 mark, 9 variant, 10 take-over, 11 quantity
    std::string r = std::string("10|||") + teil + "||||" + aufl + "|X||" + ueb + "|" + menge + "|";
    GuiScrollAddItem(h, "SLSDOC_SL_LB", r.c_str());
  };
  SCString neu = BlankRecord(6);
  PutField(neu, 6, 3, "NEU");
  p->TeilSatz = neu;
  auto liste = [&](long rt) {
    std::vector<std::string> r;
    for (const auto& s : recs.All(rt)) {
      if (Records::Field(rt, s, 3) != "NEU") continue;
      r.push_back(Records::Field(rt, s, 4) + "/" + Records::Field(rt, s, 5) + " " + Records::Field(rt, s, 7) +
                  (rt == 7 ? " " + Records::Field(7, s, 8) + " " + Records::Field(7, s, 6) : ""));
    }
    return r;
  };
  using V = std::vector<std::string>;
  // Nothing marked: F435004 and the old list stays whole.
  zeile("K-1", "N", "N", "2");
  p->SLErsetzen = 1;
  co.company().ClearCapture();
  EXPECT_EQ(p->StuecklisteAusBelegSchreiben(1), 0);
  EXPECT_EQ(Meldungen(co), "F435004");
  EXPECT_EQ(liste(7).size(), 2u);
  EXPECT_EQ(liste(8), V{"10/2 alt"});
  // Three rows: K-1, SUB resolved into its own list (K-4, K-5 and the text
  // of K-4's position), K-2; the old list is gone.
  GuiScrollDeleteAllItems(h, "SLSDOC_SL_LB");
  zeile("K-1", "N", "J", "2");
  zeile("SUB", "J", "J", "4");
  zeile("K-2", "N", "J", "3");
  co.company().ClearCapture();
  EXPECT_EQ(p->StuecklisteAusBelegSchreiben(3), 5);
  EXPECT_EQ(Meldungen(co), "M435060");
  EXPECT_EQ(liste(7), (V{"10/1 K-1 2.000 S", "20/1 K-4 4.000 ", "30/1 K-5 4.000 ", "40/1 K-2 3.000 S"}));
  EXPECT_EQ(liste(8), V{"20/2 zu K-4"});
  // A row of the parent part itself: F000117, the other rows are written.
  GuiScrollDeleteAllItems(h, "SLSDOC_SL_LB");
  zeile("NEU", "N", "J", "1");
  zeile("K-3", "N", "J", "1");
  p->SLErsetzen = 1;
  co.company().ClearCapture();
  EXPECT_EQ(p->StuecklisteAusBelegSchreiben(2), 1);
  EXPECT_EQ(Meldungen(co), "F000117,M435060");
  EXPECT_EQ(liste(7), (V{"10/1 K-3 1.000 S"}));
  EXPECT_TRUE(liste(8).empty());
}

}  // namespace

namespace {

TEST_F(Aufloesung, CreationDialogReplacesTheListOnlyAfterConsent) {
  recs.Rec(7, {{3, "NEU"}, {4, "10"}, {7, "K-5"}, {8, "9"}});
  auto liste = [&] {
    std::vector<std::string> r;
    for (const auto& s : recs.All(7))
      if (Records::Field(7, s, 3) == "NEU") r.push_back(Records::Field(7, s, 4) + " " + Records::Field(7, s, 7));
    return r;
  };
  using V = std::vector<std::string>;
  // Answered no: the part is entered again, nothing is deleted; an unknown
  // part gives F000049; event 110 leaves with 1.
  erptest::Script nein;
  nein.Event(10).Enter(1, "NEU").Event(0, 1).Box("Q435035", 2).Enter(1, "NIX").Event(0, 1).Event(110);
  Oeffnen(nein);
  EXPECT_EQ(p->StuecklisteAusBelegAnlegen(), 1);
  EXPECT_EQ(Meldungen(co), "Q435035,F000049");
  EXPECT_EQ(liste(), V{"10 K-5"});
  TearDown();
  // Answered yes, every row taken over, end of input: the document's line
  // K-1 is the new list; event 106 leaves with 0.
  co.company().ClearCapture();
  erptest::Script ja;
  ja.Event(10).Enter(1, "NEU").Event(0, 1).Box("Q435035", 1).Enter(8, "J").Event(0, 8).End().Event(106);
  Oeffnen(ja);
  EXPECT_EQ(p->StuecklisteAusBelegAnlegen(), 0);
  EXPECT_EQ(Meldungen(co), "Q435035,M435060");
  EXPECT_EQ(liste(), V{"10 K-1"});
}

}  // namespace

namespace {

TEST_F(Aufloesung, SparePartsBecomeLinesBelowTheMachine) {
  // The machine W-300 (fixture list): group K-1 with the spare part SUB
  // (class 1, x2) and group SUB itself ("S" line, with K-4 and K-5 below it,
  // no spare parts).
  SCString sub = BlankRecord(6);
  ULONG isn = 0;
  Oeffnen();
  PutField(sub, 6, 3, "SUB");
  ASSERT_EQ(DbsSelect(h, 6, 0, 1, sub, isn), dbs::kOk);
  PutField(sub, 6, 58, "1");
  ASSERT_EQ(DbsUpdate(h, 6, sub, isn, 0), dbs::kOk);
  recs.Rec(7, {{3, "K-1"}, {4, "10"}, {7, "SUB"}, {8, "2"}});
  SCString m = BlankRecord(6);
  PutField(m, 6, 3, "W-300");
  ASSERT_EQ(DbsSelect(h, 6, 0, 1, m, isn), dbs::kOk);
  p->ErsatzteilKlasse = "3";
  p->TabellenZeile = 1;
  // Text lines (kind 8) admitted for status class 1 in this menu.
  p->ZeilentypTabelle[5][1] = 1;
  p->ZeilentypTabelle[5][2] = 9;
  ASSERT_EQ(p->ErsatzteileAufloesen(m), 0);
  std::vector<std::string> zeilen;
  auto merken = [&] {
    zeilen.push_back(std::string(TrimBlanks(FieldTextIfDefined(p->PosSatz, 47, 1)).c_str()) + " " +
                     TrimBlanks(FieldTextIfDefined(p->PosSatz, 47, 11)).c_str() + "/" +
                     TrimBlanks(FieldTextIfDefined(p->PosSatz, 47, 12)).c_str() + " " +
                     TrimBlanks(FieldTextIfDefined(p->PosSatz, 47, 13)).c_str());
  };
  ASSERT_EQ(p->ErsatzteilzeileAnlegen(0, m), 0);
  merken();
  for (p->ErsatzteilAktZeile = 0; p->ErsatzteilAktZeile < p->ErsatzteilZeilen; ++p->ErsatzteilAktZeile) {
    ASSERT_EQ(p->ErsatzteilzeileAnlegen(1, m), 0) << Meldungen(co);
    merken();
  }
  // The item line, then per group (K-1, K-2, SUB; K-3 is not valid yet) a
  // text line and below K-1 the spare part SUB as an S-line.
  std::string alle;
  for (const auto& z : zeilen) alle += z.substr(0, 2) + z.substr(z.rfind(' ') + 1) + ";";
  EXPECT_EQ(alle, "K W-300;T ;S SUB;T ;T ;");
  // The group texts: a banner, "Ohne Ersatzteile" for the groups without spare parts.
  std::vector<std::string> texte;
  for (const auto& t : recs.All(46))
    if (Records::Field(46, t, 1) == "IND") texte.push_back(Records::Field(46, t, 11).substr(0, 25));
  EXPECT_EQ(texte, (std::vector<std::string>{"===================== K-1", "===Ohne Ersatzteile== K-2",
                                             "===Ohne Ersatzteile== SUB"}));
  SCString s = "a %1 b %1 c      ";
  SCSLSDOC::PlatzhalterErsetzen("%1", s, "  XY ");
  EXPECT_EQ(s, SCString("a XY b XY c      "));
}

}  // namespace

namespace {

TEST_F(Aufloesung, ReplacementEndsWhenTheOldListCannotBeDeleted) {
  recs.Rec(7, {{3, "NEU"}, {4, "10"}, {7, "K-5"}, {8, "9"}});
  recs.Rec(7, {{3, "NEU"}, {4, "20"}, {7, "K-4"}, {8, "9"}});
  // Another application holds the first line of the old list.
  long andere = co.App("TEST");
  SCString gesperrt = BlankRecord(7);
  PutField(gesperrt, 7, 3, "NEU");
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(andere, 7, 0, 1, gesperrt, isn), dbs::kNextDelivered);
  ASSERT_EQ(DbsLockSelected(andere, 7, 1, 1, gesperrt, isn), dbs::kOk);
  Oeffnen();
  GuiScrollAddItem(h, "SLSDOC_SL_LB", "10|||K-1|||||||J|2|");
  SCString neu = BlankRecord(6);
  PutField(neu, 6, 3, "NEU");
  p->TeilSatz = neu;
  p->SLErsetzen = 1;
  co.company().ClearCapture();
  EXPECT_EQ(p->StuecklisteAusBelegSchreiben(1), -1);
  // Ended with the system error, once; the old list is whole.
  std::vector<std::string> liste;
  for (const auto& s : recs.All(7))
    if (Records::Field(7, s, 3) == "NEU") liste.push_back(Records::Field(7, s, 7));
  EXPECT_EQ(liste, (std::vector<std::string>{"K-5", "K-4"}));
  EXPECT_EQ(Meldungen(co), "");
}

}  // namespace
