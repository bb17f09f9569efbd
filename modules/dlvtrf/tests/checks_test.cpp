// Field checks and corrections of the selection mask and the stock
// candidates (passes 0, 1 and 2) on the program object.
#include <memory>

#include "dlvtrf.h"
#include "erptest/company.h"
#include "erptest/records.h"
#include "frame/fields.h"
#include "runlib/appl.h"
#include "runlib/globals.h"
#include "runlib/script.h"

namespace {

class Pruefung : public ::testing::Test {
 protected:
  void SetUp() override {
    co.Ini("ERP.INI",
           "[GLOBALS]\nGV_abfrtab=\"JN\"\nGV_bukennz=\"          K   A\"\n"
           "GV_rest=\"KSGZTAF  JJJJJ     ABRG    QP   EUR\"\n");
    co.Ini("DLVTRF.INI", "[DLVTRF]\nVbVZ=15,45,55\nVbVZ1=16,46,56\nVbVZ2=18,48,58\n");
    h = co.App("DLVTRF", {.menu = "453"});
    scope = std::make_unique<rt::ApplScope>(h);
    p = std::make_unique<SCDLVTRF>();
    p->appl = static_cast<unsigned long>(h);
    p->Startup();
    p->setzeMaskenvorgaben();
  }
  void TearDown() override {
    p.reset();
    scope.reset();
  }
  struct Ergebnis {
    long modus, feld, ereignis;
  };
  Ergebnis Pruefe(long feld, long ereignis = 1) {
    Ergebnis e{0, feld, ereignis};
    p->pruefeMaskenfeld(feld, ereignis, e.modus, e.feld, e.ereignis);
    return e;
  }
  std::string LetzteBox() {
    auto b = co.Captured("box");
    return b.empty() ? "" : b.back().data["key"];
  }
  std::string M(long pos, long len) { return p->M(pos, len).str(); }
  // True when a box of the key was shown after the first `seit` boxes.
  bool BoxSeit(const std::string& key, size_t seit) {
    auto b = co.Captured("box");
    for (size_t i = seit; i < b.size(); ++i)
      if (b[i].data["key"] == key) return true;
    return false;
  }

  erptest::TestCompany co;
  erptest::Records recs{co};
  long h = 0;
  std::unique_ptr<rt::ApplScope> scope;
  std::unique_ptr<SCDLVTRF> p;
};

TEST_F(Pruefung, VonBisPaareWerdenKorrigiert) {
  p->SetM(1, "1000009");
  p->SetM(8, "1000001");
  Ergebnis e = Pruefe(3);
  EXPECT_EQ(LetzteBox(), "M000013");
  EXPECT_EQ(M(1, 7), "1000001");
  EXPECT_EQ(e.modus, 5);
  EXPECT_EQ(e.feld, 101);
  EXPECT_EQ(e.ereignis, 3);
  p->SetM(55, "20000   ");
  p->SetM(63, "10000   ");
  e = Pruefe(6);
  EXPECT_EQ(LetzteBox(), "M000012");
  EXPECT_EQ(M(63, 8), "20000   ");
  EXPECT_EQ(e.modus, 5);
  EXPECT_EQ(e.feld, 1);
  EXPECT_EQ(e.ereignis, 1000);
  // In order: accepted.
  e = Pruefe(7);
  EXPECT_EQ(e.modus, 1);
  EXPECT_EQ(e.feld, 1);
}

TEST_F(Pruefung, CodesUndKennzeichen) {
  struct Fall {
    long feld, pos;
    const char* wert;
    const char* box;
    long modus;
  } faelle[] = {
      {12, 77, "09", "F453007", 37}, {13, 79, "61", "F453007", 37}, {19, 280, "X", "F453002", 37},
      {19, 280, "A", "", 1},         {24, 281, "Q", "", 1},         {24, 281, "Z", "F453003", 37},
      {1, 109, "X", "F000062", 37},  {18, 279, "N", "", 1},         {41, 538, "45", "", 5},
  };
  for (const Fall& f : faelle) {
    size_t vorher = co.Captured("box").size();
    p->SetM(77, "10");
    p->SetM(79, "50");
    p->SetM(f.pos, f.wert);
    Ergebnis e = Pruefe(f.feld);
    std::string box = co.Captured("box").size() > vorher ? LetzteBox() : "";
    EXPECT_EQ(box, f.box) << f.feld << " " << f.wert;
    EXPECT_EQ(e.modus, f.modus) << f.feld << " " << f.wert;
  }
  // A code out of its range returns to the code of the selected set.
  p->SetM(168, "1");
  p->SetM(535, "1");
  p->SetM(536, "09");
  Ergebnis e = Pruefe(40);
  EXPECT_EQ(LetzteBox(), "F453007");
  EXPECT_EQ(M(536, 2), "16");
  EXPECT_EQ(e.modus, 33);
}

TEST_F(Pruefung, AuswahlartSetztDieStatuscodes) {
  p->SetM(168, "2");
  Pruefe(38);
  EXPECT_EQ(M(535, 1), "1");
  EXPECT_EQ(M(536, 6), "184858");
  p->SetM(168, "0");
  Pruefe(38);
  EXPECT_EQ(M(535, 1), "0");
  EXPECT_EQ(M(536, 6), "      ");
  // Event 0 leaves the field as it is.
  p->SetM(168, "1");
  Pruefe(38, 0);
  EXPECT_EQ(M(536, 6), "      ");
}

TEST_F(Pruefung, WarenempfaengerMussExistieren) {
  recs.Rec(41, {{3, "10001"}});
  p->SetM(648, "99999   ");
  p->SetM(656, "00001");
  Ergebnis e = Pruefe(50);
  EXPECT_EQ(LetzteBox(), "F000227");
  EXPECT_EQ(M(656, 5), "     ");
  EXPECT_EQ(e.modus, 37);
  p->SetM(648, "10001   ");
  e = Pruefe(50);
  EXPECT_EQ(e.modus, 1);
}

TEST_F(Pruefung, EchtlaufSchaltetDenDruckEin) {
  p->GV_print = 0;
  p->SetM(177, "0");
  Ergebnis e = Pruefe(29);
  EXPECT_EQ(p->GV_print.Get(), 1);
  EXPECT_EQ(p->probelauf, 0);
  EXPECT_EQ(e.modus, 1);
}

// Candidate rows of part P-1 in store L01 (stock s) needing the quantities
// given, dated one day apart.
class Kandidaten : public Pruefung {
 protected:
  void Zeilen(double bestand, const std::vector<double>& mengen, bool komplett = false) {
    recs.Rec(24, {{3, "P-1"}, {4, "L01"}, {8, std::to_string(bestand)}});
    long nr = 0;
    for (double m : mengen) {
      ++nr;
      std::string auftrag = std::to_string(2000000 + nr);
      p->satz47 = SCString(erptest::KeyRecord(47, {{1, "K"}, {9, "K"}, {10, auftrag}, {11, "10"}, {12, "0"},
                                                   {13, "P-1"}, {52, "L01"}, {54, "2026031" + std::to_string(nr)},
                                                   {8, komplett ? "B" : ""}}));
      p->satz23 = SCString(erptest::Record(23, {{9, "K"}, {11, auftrag}, {12, "10"}, {7, "P-1"}, {8, "L01"},
                                                {23, std::to_string(m)}, {24, std::to_string(m)},
                                                {31, "2026031" + std::to_string(nr)}, {34, "1"}}));
      recs.Raw(23, p->satz23.str());
      p->kandidatenNeu.push_back({p->bildeKandidatenschluessel().str(),
                                  (p->F(p->satz47, 47, 10) + p->F(p->satz47, 47, 11) + p->F(p->satz47, 47, 12) +
                                   p->F(p->satz47, 47, 8))
                                      .str()});
    }
    p->baueKandidatenTabelle();
  }
  std::string Marken() {
    std::string s;
    for (long g = 0; g < p->kandidatenAnzahl; ++g) s += p->kandidatenTabelle.row(g).get_data(2) == "1" ? "x" : ".";
    return s;
  }
};

TEST_F(Kandidaten, ModusZweiGibtDenRestNichtAnSpaetereZeilen) {
  p->SetM(661, "2");
  Zeilen(10, {6, 5, 3});
  EXPECT_EQ(p->pruefePositionsauswahl(0), 0);
  EXPECT_EQ(Marken(), ".xx");
}

TEST_F(Kandidaten, ModusEinsOhneBestandMarkiertAlles) {
  p->SetM(661, "1");
  Zeilen(0, {1, 1});
  EXPECT_EQ(p->pruefePositionsauswahl(0), 0);
  EXPECT_EQ(Marken(), "xx");
}

TEST_F(Kandidaten, ProjektierterBestandNullMarkiertNurInModusDrei) {
  Zeilen(5, {5});
  p->SetM(661, "3");
  EXPECT_EQ(p->pruefePositionsauswahl(0), 0);
  EXPECT_EQ(Marken(), "x");
  p->kandidatenTabelle.row(0).set_data(2, " ");
  p->SetM(661, "4");
  EXPECT_EQ(p->pruefePositionsauswahl(0), 0);
  EXPECT_EQ(Marken(), ".");
}

TEST_F(Kandidaten, KomplettauftraegeVerlierenAlleZeilen) {
  p->SetM(661, "2");
  Zeilen(6, {5, 5}, true);
  EXPECT_EQ(p->pruefePositionsauswahl(0), 0);
  EXPECT_EQ(Marken(), ".x");
  ASSERT_EQ(p->komplettAuftraege.size(), 1u);
  EXPECT_EQ(p->komplettAuftraege[0].str(), "2000002");
  // Pass 2 does not remember further orders.
  EXPECT_EQ(p->pruefePositionsauswahl(2), 0);
  EXPECT_EQ(p->komplettAuftraege.size(), 1u);
}

TEST_F(Kandidaten, EinzelzeileOhneBestandWirdAusgelassen) {
  p->SetM(661, "1");
  recs.Rec(24, {{3, "P-1"}, {4, "L01"}, {8, "0"}});
  p->satz6 = SCString(erptest::Record(6, {{3, "P-1"}, {1, "L"}}));
  p->satz23 = SCString(erptest::Record(23, {{7, "P-1"}, {8, "L01"}, {11, "2000001"}, {24, "1"}}));
  EXPECT_EQ(p->pruefePositionsauswahl(1), 1);
  p->satz6 = SCString(erptest::Record(6, {{3, "P-1"}, {1, "P"}}));
  EXPECT_EQ(p->pruefePositionsauswahl(1), 0);  // parts of kind "P" are always taken
}

}  // namespace

namespace {

TEST_F(Pruefung, DatumUndWocheWerdenUmgerechnetUndGeordnet) {
  // From-date 16.03.2026 (a Monday, week 12): the week follows.
  p->SetM(81, "20260316");
  Ergebnis e = Pruefe(14);
  EXPECT_EQ(M(81, 14), "20260316202612");
  EXPECT_EQ(e.modus, 5);
  // 000000 and 999999 need no conversion.
  p->SetM(81, "00000000");
  Pruefe(14);
  EXPECT_EQ(M(81, 14), "00000000000000");
  // A to-week before the from-week: the from side takes the to values.
  p->SetM(81, "20260316202612");
  p->SetM(95, "20261231202653");
  p->SetM(103, "202610");
  e = Pruefe(17);
  EXPECT_EQ(LetzteBox(), "M000013");
  EXPECT_EQ(M(95, 14), "20260308202610");
  EXPECT_EQ(M(81, 14), M(95, 14));
  EXPECT_EQ(e.feld, 102);
  // An invalid date is refused.
  p->SetM(81, "20261399");
  e = Pruefe(14);
  EXPECT_EQ(LetzteBox(), "F000015");
  EXPECT_EQ(e.modus, 37);
}

}  // namespace

namespace {

TEST_F(Pruefung, SuchhilfeUebernimmtDenSchluesselDesGewaehltenSatzes) {
  recs.Rec(41, {{3, "10077"}, {4, "Zeller"}});
  rt::SetInputScript(h, "pick 41 1\n");
  long modus = 0, feld = 7, ereignis = 104;
  EXPECT_EQ(p->behandleMaskenereignis(modus, feld, ereignis), 0);
  EXPECT_EQ(M(63, 8), "10077   ");
  EXPECT_EQ(modus, 37);
  EXPECT_EQ(p->GV_menue.Get().str(), "453");
}

}  // namespace

namespace {

TEST_F(Pruefung, FehlendeSaetzeEinerListenzeileSetzenDenZeilenfehler) {
  recs.Rec(38, {{1, "1000001"}, {13, "10001"}});
  struct Fall {
    const char *auftrag, *teil, *box;
  } faelle[] = {{"9999999", "A-100", "F576004"}, {"1000001", "A-100", "F000151"}};
  for (const Fall& f : faelle) {
    p->satz47 = SCString(erptest::KeyRecord(47, {{1, "K"}, {9, "K"}, {10, f.auftrag}, {11, "10"}, {12, "0"},
                                                 {13, f.teil}}));
    p->letzterKopfSchluessel = "";
    size_t seit = co.Captured("box").size();
    p->leseZeilensaetze(true);
    EXPECT_EQ(p->zeilenFehler, 1) << f.auftrag;
    EXPECT_TRUE(BoxSeit(f.box, seit)) << f.auftrag;
  }
  // The part missing behind an existing disposition: F000052.
  recs.Rec(23, {{9, "K"}, {11, "1000001"}, {12, "10"}, {40, "0"}, {7, "X-999"}, {31, "20260320"}});
  size_t seit = co.Captured("box").size();
  p->leseZeilensaetze(true);
  EXPECT_EQ(p->zeilenFehler, 1);
  EXPECT_TRUE(BoxSeit("F000052", seit));
}

}  // namespace

namespace {

TEST(Transfer, ZahlRechtsbuendig) {
  EXPECT_EQ(SCDLVTRF::zahlRechtsbuendig(" 12.500 ", 8).str(), "   12500");
  EXPECT_EQ(SCDLVTRF::zahlRechtsbuendig("1.234.567", 4).str(), "1234567");
  EXPECT_EQ(SCDLVTRF::zahlRechtsbuendig("", 3).str(), "   ");
}

TEST_F(Pruefung, TextzeilenAusRichTextUndLangeTexte) {
  SCString key(erptest::KeyRecord(46, {{1, "TN1"}, {3, "00009"}}));
  // A text that names a global variable holding rich text.
  recs.Raw(46, erptest::KeyRecord(46, {{1, "TN1"}, {3, "00009"}, {10, "     1"}, {11, "$RTF$[GV_RTF1]"}}));
  SCGlbVar::SetText("GV_RTF1", h, "{\\rtf1\\ansi Zeile eins\\par Zeile zwei}");
  p->leseTextzeilen(key);
  ASSERT_EQ(p->textZeilenAnzahl, 2);
  EXPECT_EQ(frame::fields::TrimBlanks(p->textZeilen[1]).str(), "Zeile eins");
  EXPECT_EQ(frame::fields::TrimBlanks(p->textZeilen[2]).str(), "Zeile zwei");
  EXPECT_EQ(p->textZeilen[1].GetLength(), 80);
  // A text that cannot be read gives one blank line.
  p->leseTextzeilen(SCString(erptest::KeyRecord(46, {{1, "TN1"}, {3, "00404"}})));
  EXPECT_EQ(p->textZeilenAnzahl, 1);
  EXPECT_TRUE(frame::fields::IsBlank(p->textZeilen[1]));
}

}  // namespace
