// Intrastat arrivals of an invoice: records 61 of the foreign positions,
// their running number within the month (also when the month's records are
// the last of the table), the position and header marks, and that an error
// leaves neither records nor marks behind.
#include <string>
#include <vector>

#include "fixture.h"

using purinvtest::Programm;
namespace ff = frame::fields;

namespace {

class Intrastat : public Programm {
 protected:
  void SetUp() override {
    co.Ini("ERP.INI", std::string("[GLOBALS]\nGV_bukennz=") + kBukennz +
                          "\nGV_sbkurz=TST\n[PURINV]\nIntrastatGeschArt=11\nIntrastatGewicht=250\n");
    // Own country "DE"; tax number at 31, region at 38, branch at 45.
    recs.SetParameter("PG157   ", "DE" + std::string(20, ' ') + "STNR" + std::string(3, ' ') + "BY1" +
                                      std::string(4, ' ') + "UN9");
  }
  // Orders 4711 and 4712 of supplier L100 from France, one receipt each,
  // both taken over into the invoice list.
  SCPURINV& Rechnung(const std::string& land = "FR") {
    Steuertabelle();
    for (const char* teil : {"T-1", "T-2"}) {
      recs.Rec(6, {{1, " "}, {3, teil}, {13, "ST"}, {23, "1"}});
      recs.Rec(104, {{1, teil}, {16, "1"}, {17, "3400"}});
      recs.Rec(27, {{1, teil}});
    }
    for (const char* nr : {"4711", "4712"}) {
      recs.Rec(106, {{2, "E"}, {3, nr}, {4, "L100"}, {45, "1"}, {47, "EUR"}, {46, "FR"}});
      recs.Rec(107, {{2, "E"}, {3, nr}, {4, "5"}, {5, "1"}, {6, "0"}, {7, "L100"}, {8, nr[3] == '1' ? "T-1" : "T-2"},
                     {45, "1"}, {57, "1"}, {58, "4.80"}, {59, "4.80"}, {67, "84713000"}, {76, "1"}, {77, "1"}});
      recs.Rec(23, {{9, "E"}, {11, nr}, {12, "1"}, {40, "0"}, {33, "ST"}, {34, "1"}, {35, "ST"}, {22, "10"}});
    }
    recs.Rec(22, {{1, " "}, {2, "20260310"}, {5, "T-1"}, {7, "WE"}, {10, "1001"}, {11, "1"}, {16, "L100"},
                  {18, "E"}, {19, "4711"}, {20, "1"}, {24, "10"}, {28, "ST"}, {29, "1"}, {30, "ST"}, {31, "5"},
                  {32, "1"}, {33, "50"}, {51, "X"}, {53, "WE-1"}, {69, "0"}});
    recs.Rec(22, {{1, " "}, {2, "20260311"}, {5, "T-2"}, {7, "WE"}, {10, "1002"}, {11, "1"}, {16, "L100"},
                  {18, "E"}, {19, "4712"}, {20, "1"}, {24, "4"}, {28, "ST"}, {29, "1"}, {30, "ST"}, {31, "5"},
                  {32, "1"}, {33, "20"}, {51, "X"}, {53, "WE-2"}, {69, "0"}});
    SCPURINV& p = Start("751");
    p.setToScs(125, 12, "501");
    p.setToScs(125, 13, "LRE-77");
    p.setToScs(125, 17, "1");
    p.setToScs(125, 10, "L100");
    p.setToScs(125, 72, "L100");
    p.setToScs(125, 18, "EUR");
    p.SetToDOUBLE(125, 19, 1);
    p.setToScs(125, 14, "20260315");
    p.setToScs(125, 16, land);
    p.leseParameterPG157();
    for (const char* nr : {"4711", "4712"}) {
      p.setToScs(255, 840, nr);
      EXPECT_EQ(p.leseBewFolge("start", ""), 1);
      p.b22 = p.bM22;
      EXPECT_EQ(p.leseBepo(22), 1);
      EXPECT_EQ(p.leseDis(107), 1);
      EXPECT_EQ(p.leseTeil("alles", p.getS(107, 8), "", "", 1), 1);
      long isn = 0;
      SCString schl = "E " + SCString(nr);
      EXPECT_EQ(p.leseBestPos106(schl, 0, isn, 1, 1), 1);
      long m = 107;
      p.MultiSteuerAnzahl = p.MultiSteuer(p.getS(107, 45), m, "", "", "");
      p.initPos();
      double rest = 0;
      EXPECT_EQ(p.ausSatzNach128(rest, 22, ""), 1);
      p.setToScs(128, 9, schl);
      long bp = p.pos_inArrayBP(-1, 1);
      long re = p.pos_inArrayRE(1, -1, 0);
      EXPECT_EQ(p.pos_inArrayRx(2, bp, re), 1);
      if (p.suchRowBST(p.getS(128, 9)) < 0) {
        EXPECT_GE(p.setArrayBST(-1, p.getS(128, 9), 1), 0);
      }
    }
    // The dialog computes the positions and totals the invoice after every change.
    for (long r = 0; r < p.RE.row_count(); ++r) {
      long bp = 0, re = 0;
      p.getRows(r, 2, bp, re);
      p.getRePos("", bp, re);
      EXPECT_EQ(p.posBetrMitZuAbPos(0), 1);
      p.RE.row(re).set_data(1, 0, p.b128);
    }
    EXPECT_EQ(p.summeRechnungGesamt(2, 0, -1, 0, 0), 1);
    EXPECT_EQ(Boxen(), std::vector<std::string>{});
    return p;
  }
  void Satz61(const char* monat, const char* nr, const char* jahr = "26") {
    recs.Rec(61, {{1, "1"}, {2, "1"}, {4, monat}, {5, "00"}, {6, nr}, {31, jahr}});
  }
  // Running numbers of the records 61 of March 2026 in key order.
  std::vector<std::string> Maerz() {
    std::vector<std::string> v;
    for (const auto& r : recs.All(61))
      if (erptest::Records::Field(61, r, 4) == "03" && erptest::Records::Field(61, r, 31) == "26")
        v.push_back(erptest::Records::Field(61, r, 6));
    return v;
  }
  std::string Marke(SCPURINV& p, long re) {
    return std::string(1, ff::CharAt(ff::FieldText(p.RE.row(re).get_data(1, 0), 128, 21), 10));
  }
};

}  // namespace

struct Nummernfall {
  const char* was;
  std::vector<std::pair<const char*, const char*>> vorhanden;  // month, number of 2026
  std::vector<std::string> maerz;                              // numbers of March afterwards
  long ergebnis;
};

void PrintTo(const Nummernfall& f, std::ostream* os) { *os << f.was; }

class Nummern : public Intrastat, public ::testing::WithParamInterface<Nummernfall> {};

TEST_P(Nummern, OfTheMonth) {
  const Nummernfall& f = GetParam();
  for (auto [m, n] : f.vorhanden) Satz61(m, n);
  SCPURINV& p = Rechnung();
  EXPECT_EQ(p.intrastat(2, 0), f.ergebnis);
  EXPECT_EQ(Maerz(), f.maerz);
  const std::string marke = f.ergebnis == 0 ? "1" : " ";
  EXPECT_EQ(Marke(p, 0), marke);
  EXPECT_EQ(Marke(p, 1), marke);
  EXPECT_EQ(ff::CharAt(p.getS(125, 4), 10), marke[0]);
  if (f.ergebnis == 9) {
    auto boxen = Boxen();
    ASSERT_EQ(boxen.size(), 2u);
    EXPECT_EQ(boxen[0], "F465005:");
    EXPECT_EQ(boxen[1].substr(0, 8), "F755011:");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Intrastat, Nummern,
    ::testing::Values(
        Nummernfall{"first of the month", {{"02", "000005"}}, {"000001", "000002"}, 0},
        Nummernfall{"month last in the table", {{"03", "000007"}}, {"000007", "000008", "000009"}, 0},
        Nummernfall{"a later month follows", {{"03", "000007"}, {"04", "000003"}}, {"000007", "000008", "000009"}, 0},
        Nummernfall{"range exhausted", {{"03", "999999"}}, {"999999"}, 9},
        // The first position would get the last number, the second none:
        // neither is written.
        Nummernfall{"range runs out midway", {{"03", "999998"}}, {"999998"}, 9}));

TEST_F(Intrastat, RecordOfAForeignPositionAndNoSecondReport) {
  SCPURINV& p = Rechnung();
  ASSERT_EQ(p.intrastat(2, 0), 0);
  auto alle = recs.All(61);
  ASSERT_EQ(alle.size(), 2u);
  const std::string& r = alle[0];
  auto feld = [&](long f) { return erptest::Records::Field(61, r, f); };
  EXPECT_EQ(feld(1) + feld(2) + "/" + feld(4) + feld(5) + "/" + feld(6), "11/0300/000001");
  EXPECT_EQ(feld(8), "STNR   BY1");
  EXPECT_EQ(feld(12), "FR");
  EXPECT_EQ(feld(15), "11");
  EXPECT_EQ(feld(19), "84713000");
  // No weight on the part: 10 pieces at 250 thousandths.
  EXPECT_DOUBLE_EQ(erptest::Records::Number(61, r, 22), 2.5);
  EXPECT_DOUBLE_EQ(erptest::Records::Number(61, r, 23), 10);
  EXPECT_EQ(feld(27) + "/" + feld(28) + "/" + feld(31), "0326/2/26");
  // 10 pieces at 5.00 EUR; the statistical value is the invoice amount.
  EXPECT_DOUBLE_EQ(erptest::Records::Number(61, r, 25), 50);
  EXPECT_DOUBLE_EQ(erptest::Records::Number(61, r, 26), 50);
  EXPECT_EQ(ff::CharAt(p.getS(125, 4), 10), '1');
  // Saved again: the marked positions are passed over.
  EXPECT_EQ(p.intrastat(2, 0), 0);
  EXPECT_EQ(recs.Count(61), 2);
}

TEST_F(Intrastat, CreditNoteAndDomesticSupplier) {
  SCPURINV& p = Rechnung("DE");
  p.gutschrift = 1;
  EXPECT_EQ(p.intrastat(2, 0), 0);
  EXPECT_EQ(ff::CharAt(p.getS(125, 4), 10), ' ');
  p.gutschrift = 0;
  EXPECT_EQ(p.intrastat(2, 0), 0);
  EXPECT_EQ(recs.Count(61), 0);
  EXPECT_EQ(Marke(p, 0), " ");
  EXPECT_EQ(ff::CharAt(p.getS(125, 4), 10), '1');
}

TEST_F(Intrastat, TrialRunWritesNothingButMarks) {
  SCPURINV& p = Rechnung();
  EXPECT_EQ(p.intrastat(2, 1), 0);
  EXPECT_EQ(recs.Count(61), 0);
  EXPECT_EQ(Marke(p, 1), "1");
  EXPECT_EQ(p.getS(61, 6), "000001");
}

TEST_F(Intrastat, SpecialSettingWeightAndOrigin) {
  co.Ini("ERP.INI", std::string("[GLOBALS]\nGV_bukennz=") + kBukennz +
                        "\nGV_sbkurz=TST\n[PURINV]\nIntrastatSpezial=1\nIntrastatGewicht=250\n");
  SCPURINV& p = Rechnung();
  // Part T-1 weighs 12 with no reference quantity; its order position names
  // the own country as origin.
  SCString teil = p.BP.row(0).get_data(3);
  ff::PutField(teil, 6, 24, p.formatFeld(12, 6, 24));
  p.BP.row(0).set_data(3, teil);
  SCString pos = p.BP.row(0).get_data(1, 0);
  ff::PutField(pos, 107, 69, "DE");
  p.BP.row(0).set_data(1, 0, pos);
  ASSERT_EQ(p.intrastat(2, 0), 0);
  auto alle = recs.All(61);
  ASSERT_EQ(alle.size(), 2u);
  const std::string& r = alle[0];
  EXPECT_DOUBLE_EQ(erptest::Records::Number(61, r, 22), 120);
  EXPECT_EQ(erptest::Records::Field(61, r, 20), "FR");
  EXPECT_DOUBLE_EQ(erptest::Records::Number(61, r, 23), 0);
  EXPECT_DOUBLE_EQ(erptest::Records::Number(61, r, 26), 0);
  EXPECT_DOUBLE_EQ(erptest::Records::Number(61, r, 25), 50);
  // Without a nature-of-transaction setting the order's own code counts.
  EXPECT_EQ(erptest::Records::Field(61, r, 15), "");
}

// Saving an invoice reports it only with setting INTRASTAT of PGM127 at 1,
// an origin in header field 16 and no report mark in header field 4.
TEST_F(Intrastat, SaveReportsWithTheSettingAndAnOrigin) {
  SCPURINV& p = Rechnung();
  struct Fall {
    const char* was;
    const char* einstellung;
    const char* land;
    const char* marke;
    long saetze;
  };
  const Fall faelle[] = {{"setting off", "0", "FR", " ", 0},
                         {"no origin", "1", "", " ", 0},
                         {"reported before", "1", "FR", "1", 0},
                         {"reported now", "1", "FR", " ", 2}};
  for (const Fall& f : faelle) {
    co.Ini("ERP.INI", std::string("[GLOBALS]\nGV_bukennz=") + kBukennz +
                          "\nGV_sbkurz=TST\n[PURINV]\nIntrastatGeschArt=11\nIntrastatGewicht=250\n[PGM127]\nINTRASTAT=" +
                          f.einstellung + "\n");
    rt::IniFlushCache();
    p.setToScs(125, 16, f.land);
    p.setTeilString(125, 4, 10, f.marke);
    EXPECT_EQ(p.intrastatBeimSpeichern(), 0) << f.was;
    EXPECT_EQ(recs.Count(61), f.saetze) << f.was;
  }
  EXPECT_EQ(ff::CharAt(p.getS(125, 4), 10), '1');
}
