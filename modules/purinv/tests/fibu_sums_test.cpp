// Consolidation, totals and the transferred state of an invoice in the
// transfer program 755: two positions on the same account and tax code with
// different cost centres, with and without KoRe and KontoNichtVerdichten.
#include <string>
#include <vector>

#include "fixture.h"

using purinvtest::Programm;
namespace ff = frame::fields;

namespace {

struct Fall {
  const char* was;
  std::string ini;   // section PGM127
  bool verdichtet;
};

void PrintTo(const Fall& f, std::ostream* os) { *os << f.was; }

class RechnungBasis : public Programm {
 protected:
  // Orders 4711 (T-1, 10 at 5.00) and 4712 (T-2, 4 at 20.00), both tax
  // code 1 and account 3400; position 2 on cost centre KST2.
  SCPURINV& Rechnung() {
    Steuertabelle();
    for (const char* teil : {"T-1", "T-2"}) {
      recs.Rec(6, {{1, " "}, {3, teil}, {13, "ST"}, {23, "1"}});
      recs.Rec(104, {{1, teil}, {16, "1"}, {17, "3400"}});
      recs.Rec(27, {{1, teil}});
    }
    for (const char* nr : {"4711", "4712"}) {
      recs.Rec(106, {{2, "E"}, {3, nr}, {4, "L100"}, {45, "1"}, {47, "EUR"}});
      recs.Rec(107, {{2, "E"}, {3, nr}, {4, "5"}, {5, "1"}, {6, "0"}, {7, "L100"}, {8, nr[3] == '1' ? "T-1" : "T-2"},
                     {45, "1"}, {57, "1"}, {58, "4.80"}, {59, "4.80"}, {76, "1"}, {77, "1"}});
      recs.Rec(23, {{9, "E"}, {11, nr}, {12, "1"}, {40, "0"}, {33, "ST"}, {34, "1"}, {35, "ST"}, {22, "10"}});
    }
    recs.Rec(22, {{1, " "}, {2, "20260310"}, {5, "T-1"}, {7, "WE"}, {10, "1001"}, {11, "1"}, {16, "L100"},
                  {18, "E"}, {19, "4711"}, {20, "1"}, {24, "10"}, {28, "ST"}, {29, "1"}, {30, "ST"}, {31, "5"},
                  {32, "1"}, {33, "50"}, {51, "X"}, {53, "WE-1"}, {69, "0"}});
    recs.Rec(22, {{1, " "}, {2, "20260311"}, {5, "T-2"}, {7, "WE"}, {10, "1002"}, {11, "1"}, {16, "L100"},
                  {18, "E"}, {19, "4712"}, {20, "1"}, {24, "4"}, {28, "ST"}, {29, "1"}, {30, "ST"}, {31, "20"},
                  {32, "1"}, {33, "80"}, {51, "X"}, {53, "WE-2"}, {69, "0"}});
    SCPURINV& p = Start("755");
    p.setToScs(125, 12, "501");
    p.setToScs(125, 13, "LRE-77");
    p.setToScs(125, 17, "1");
    p.setToScs(125, 10, "L100");
    p.setToScs(125, 72, "L100");
    p.setToScs(125, 18, "EUR");
    p.SetToDOUBLE(125, 19, 1);
    p.setToScs(125, 14, "20260315");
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
    // The positions as read from the store: amounts computed, account set,
    // position 2 on another cost centre.
    for (long r = 0; r < p.RE.row_count(); ++r) {
      long bp = 0, re = 0;
      p.getRows(r, 2, bp, re);
      p.getRePos("", bp, re);
      EXPECT_EQ(p.posBetrMitZuAbPos(0), 1);
      p.setToScs(128, 82, "3400");
      p.setToScs(128, 79, r == 0 ? "KST1" : "KST2");
      p.lwUmrechPos();
      for (long el : {0L, 1L}) p.RE.row(re).set_data(1, el, p.b128);
      p.RE.row(re).set_data(1, 2, p.b1128);
      p.RE.row(re).set_data(1, 3, p.b10128);
      p.RE.row(re).set_data(1, 4, p.b11128);
    }
    EXPECT_EQ(Boxen(), std::vector<std::string>{});
    return p;
  }
  SCString Pos(SCPURINV& p, long re) { return p.RE.row(re).get_data(1, 0); }
};

class Verdichten : public RechnungBasis, public ::testing::WithParamInterface<Fall> {
 protected:
  void SetUp() override {
    co.Ini("ERP.INI", std::string("[GLOBALS]\nGV_bukennz=") + kBukennz + "\nGV_sbkurz=TST\n[PGM127]\n" +
                          GetParam().ini);
  }
};

// Account checks: input-tax account V19 from the settings only in the
// second case.
class Konten : public RechnungBasis {
 protected:
  void Ini(const std::string& mehr) {
    co.Ini("ERP.INI", std::string("[GLOBALS]\nGV_bukennz=") + kBukennz + "\nGV_sbkurz=TST\n" + mehr);
  }
};

}  // namespace

TEST_P(Verdichten, PositionsOfOneAccount) {
  const Fall& f = GetParam();
  SCPURINV& p = Rechnung();
  ASSERT_EQ(p.verdichtRech(2), 0);
  EXPECT_EQ(ff::FieldText(Pos(p, 1), 128, 1), f.verdichtet ? "V" : " ");
  EXPECT_DOUBLE_EQ(ff::FieldNumber(Pos(p, 0), 128, 31), f.verdichtet ? 130 : 50);
  EXPECT_EQ(ff::CharAt(p.RE.row(0).get_data(5), 1), f.verdichtet ? '?' : ' ');
  long pos = -2, zuAb = -2;
  EXPECT_EQ(p.summeFIBU(2, "OHNE_ANZ", pos, zuAb), f.verdichtet ? 1 : 2);
  EXPECT_EQ(pos, f.verdichtet ? 0 : 1);
  EXPECT_EQ(zuAb, -1);
  EXPECT_DOUBLE_EQ(p.fibuSummen[0][0][1], 130);
  // 19 % of 130.00, or of 50.00 and 80.00 one by one: the same 24.70.
  EXPECT_DOUBLE_EQ(p.fibuSummen[0][0][3], 24.7);
  EXPECT_DOUBLE_EQ(p.fibuSummen[0][0][5], 154.7);
  EXPECT_DOUBLE_EQ(p.fibuSummen[0][1][1], 130);
  // Transferred: the amounts are those read, every part in state "E"/"60".
  ASSERT_EQ(p.setZustandInFIBU(2, 1, 0), 0);
  EXPECT_DOUBLE_EQ(ff::FieldNumber(Pos(p, 0), 128, 31), 50);
  EXPECT_DOUBLE_EQ(ff::FieldNumber(Pos(p, 1), 128, 31), 80);
  for (long re : {0L, 1L}) {
    EXPECT_EQ(ff::FieldText(Pos(p, re), 128, 1) + ff::FieldText(Pos(p, re), 128, 2), "E60");
    EXPECT_EQ(ff::CharAt(ff::FieldText(Pos(p, re), 128, 21), 4), '1');
  }
  EXPECT_EQ(p.getS(125, 1) + p.getS(125, 7), "E60");
  EXPECT_EQ(Boxen(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Uebergabe, Verdichten,
                         ::testing::Values(Fall{"by account", "", true},
                                           Fall{"cost objects must agree", "KoRe=1\n", false},
                                           Fall{"account not to be consolidated", "KontoNichtVerdichten=12,34\n",
                                                false}));

TEST_F(Programm, CreditNoteTotalsAreNegative) {
  SCPURINV& p = Start("755");
  p.setToScs(125, 85, "1");
  p.setToScs(125, 18, "EUR");
  p.D129.delete_all_rows();
  long r = p.D129.insert_row(-1);
  p.b129 = ff::BlankRecord(129);
  p.SetToDOUBLE(129, 20, 10);
  p.SetToDOUBLE(129, 21, 10);
  p.SetToDOUBLE(129, 31, 19);
  for (long el = 0; el < 5; ++el) p.D129.row(r).set_data(0, el, p.b129);
  long pos = 0, zuAb = 0;
  EXPECT_EQ(p.summeFIBU(2, "OHNE_ANZ", pos, zuAb), 1);
  EXPECT_EQ(zuAb, 0);
  EXPECT_DOUBLE_EQ(p.fibuSummen[0][0][1], -10);
  EXPECT_DOUBLE_EQ(p.fibuSummen[0][0][3], -1.9);
  EXPECT_DOUBLE_EQ(p.fibuSummen[0][0][6], -1.9);
  EXPECT_DOUBLE_EQ(p.fibuSummen[0][1][6], -1.9);
  // Down payments only: nothing counted.
  EXPECT_EQ(p.summeFIBU(2, "NUR_ANZ", pos, zuAb), 0);
}

TEST_P(Verdichten, SurchargeLineOfThePositionsAccount) {
  const Fall& f = GetParam();
  SCPURINV& p = Rechnung();
  const SCString kz = ff::FieldText(Pos(p, 0), 128, 20);
  // Two invoice-level lines of 12.00 on account 3400; the second is excluded (field 62).
  for (long ausgeschl : {0L, 1L}) {
    p.b129 = ff::BlankRecord(129);
    p.setToScs(129, 6, kz);
    p.setToScs(129, 29, "3400");
    p.SetToDOUBLE(129, 20, 12);
    p.SetToDOUBLE(129, 21, 12);
    p.SetToDOUBLE(129, 62, static_cast<double>(ausgeschl));
    p.lwUmrech129();
    ASSERT_GE(p.setArrayD129(-1, 0, ""), 0);
  }
  ASSERT_EQ(p.verdichtRech(2), 0);
  auto zuAbSatz = [&](long r) { return p.D129.row(r).get_data(0, 0); };
  EXPECT_EQ(ff::FieldText(zuAbSatz(0), 129, 1), f.verdichtet ? "V" : " ");
  EXPECT_EQ(ff::FieldText(zuAbSatz(1), 129, 1), " ");
  EXPECT_DOUBLE_EQ(ff::FieldNumber(Pos(p, 0), 128, 31), f.verdichtet ? 142 : 50);
  long pos = 0, zuAb = 0;
  EXPECT_EQ(p.summeFIBU(2, "OHNE_ANZ", pos, zuAb), f.verdichtet ? 1 : 3);
  EXPECT_DOUBLE_EQ(p.fibuSummen[0][0][1], 142);
  ASSERT_EQ(p.setZustandInFIBU(2, 0, 0), 0);
  EXPECT_EQ(ff::FieldText(zuAbSatz(0), 129, 1), "E");
  EXPECT_DOUBLE_EQ(ff::FieldNumber(zuAbSatz(0), 129, 21), 12);
  EXPECT_EQ(p.getS(125, 1) + p.getS(125, 7), "E  ");
}

TEST_P(Verdichten, HeaderTotalsFromTheTaxTable) {
  SCPURINV& p = Rechnung();
  ASSERT_EQ(p.summeRechnungGesamt(2, 0, -1, 0, 0), 1);
  EXPECT_EQ(p.summeKopfFIBU("OHNE_ANZ"), 1);
  EXPECT_DOUBLE_EQ(p.getD(125, 28), 130);
  EXPECT_DOUBLE_EQ(p.getD(125, 38), 24.7);
  EXPECT_DOUBLE_EQ(p.getD(125, 23), 154.7);
  EXPECT_DOUBLE_EQ(p.getD(125, 22), p.getD(125, 27) + p.getD(125, 37));
  EXPECT_DOUBLE_EQ(p.getD(125, 29), 130 - p.getD(125, 27));
  EXPECT_DOUBLE_EQ(p.getD(125, 24), p.getD(125, 23) - p.getD(125, 22));
}

TEST_F(Programm, SurchargeLineWrittenLikeAPosition) {
  SCPURINV& p = Start("755");
  p.b1128 = ff::BlankRecord(128);
  ff::PutField(p.b1128, 128, 10, "X10");
  ff::PutField(p.b1128, 128, 11, "4711");
  p.b129 = ff::BlankRecord(129);
  p.setToScs(129, 6, "1");
  p.setToScs(129, 16, "USD");
  p.SetToDOUBLE(129, 21, 12);
  p.setToScs(129, 29, "4711000");
  p.setToScs(129, 38, "KST9");
  p.b1129 = p.b129;
  p.SetToDOUBLE(1129, 21, 9.6);
  p.b10129 = p.b129;
  p.b11129 = p.b1129;
  p.posAusZuAb();
  EXPECT_EQ(p.getS(128, 11, "T"), "4711");
  EXPECT_EQ(p.getS(128, 20, "T"), "1");
  EXPECT_EQ(p.getS(128, 26, "T"), "USD");
  EXPECT_DOUBLE_EQ(p.getD(128, 31), 12);
  EXPECT_DOUBLE_EQ(p.getD(1128, 31), 9.6);
  EXPECT_EQ(p.getS(128, 82, "T"), "4711000");
  EXPECT_EQ(p.getS(128, 79, "T"), "KST9");
  EXPECT_DOUBLE_EQ(ff::FieldNumber(p.b11128, 128, 31), 9.6);
  EXPECT_EQ(Boxen(), std::vector<std::string>{});
}

TEST_F(Konten, MissingAccountsBecomeQuestionMarksAndRaiseTheLevel) {
  Ini("");
  SCPURINV& p = Rechnung();
  // Position 2: no account in its part data and none of its own.
  {
    long bp = 0, re = 0;
    p.getRows(1, 2, bp, re);
    SCString teil = p.BP.row(bp).get_data(4);
    ff::PutField(teil, 104, 17, "");
    p.BP.row(bp).set_data(4, teil);
    SCString pos = Pos(p, re);
    ff::PutField(pos, 128, 82, "");
    p.RE.row(re).set_data(1, 0, pos);
  }
  long stufe = 0;
  EXPECT_EQ(p.testPos(2, stufe), 3);
  EXPECT_EQ(stufe, 3);
  EXPECT_EQ(ff::TrimBlanks(ff::FieldText(Pos(p, 0), 128, 88)), "???");
  EXPECT_EQ(ff::TrimBlanks(ff::FieldText(Pos(p, 0), 128, 82)), "3400");
  EXPECT_EQ(ff::TrimBlanks(ff::FieldText(Pos(p, 1), 128, 82)), "???");
}

TEST_F(Konten, InputTaxAccountFromTheSettingsAndAFixedAccount) {
  Ini("[EKA_VSt]\nMWSt_V19=157,,,Vorsteuer 19\n");
  SCPURINV& p = Rechnung();
  // Position 1 keeps its fixed account, position 2 takes that of its part.
  for (long r : {0L, 1L}) {
    long bp = 0, re = 0;
    p.getRows(r, 2, bp, re);
    SCString pos = Pos(p, re);
    ff::PutField(pos, 128, 82, "9999");
    ff::PutField(pos, 128, 92, r == 0 ? "1" : "0");
    p.RE.row(re).set_data(1, 0, pos);
    SCString lw = p.RE.row(re).get_data(1, 2);
    ff::PutField(lw, 128, 82, "9999");
    p.RE.row(re).set_data(1, 2, lw);
  }
  long stufe = 0;
  EXPECT_EQ(p.testPos(2, stufe), 0);
  EXPECT_EQ(ff::TrimBlanks(ff::FieldText(Pos(p, 0), 128, 88)), "157");
  EXPECT_EQ(ff::TrimBlanks(ff::FieldText(Pos(p, 0), 128, 89)), "Vorsteuer 19");
  EXPECT_EQ(ff::TrimBlanks(ff::FieldText(Pos(p, 0), 128, 82)), "9999");
  EXPECT_EQ(ff::TrimBlanks(ff::FieldText(Pos(p, 1), 128, 82)), "3400");
  EXPECT_EQ(ff::TrimBlanks(p.getS(125, 75)), "157");
  EXPECT_EQ(Boxen(), std::vector<std::string>{});
}

TEST_F(Konten, InvoiceLevelLinesTakeTheAccountOfTheirKind) {
  Ini("[EKA_VSt]\nMWSt_V19=157,,,Vorsteuer 19\n[PGM127]\nKontoZU_AB=,4800\n");
  SCPURINV& p = Rechnung();
  // Three invoice-level ZU_AB lines: one to check, one of amount 0, one excluded.
  for (auto [betrag, ausgeschl] : {std::pair<double, double>{12, 0}, {0, 0}, {12, 1}}) {
    p.b129 = ff::BlankRecord(129);
    p.setToScs(129, 30, "V19");
    p.setToScs(129, 78, "4");
    p.SetToDOUBLE(129, 20, betrag);
    p.SetToDOUBLE(129, 21, betrag);
    p.SetToDOUBLE(129, 62, ausgeschl);
    p.lwUmrech129();
    ASSERT_GE(p.setArrayD129(-1, 0, ""), 0);
  }
  EXPECT_EQ(p.testZuAb(0, -2), 0);
  auto konto = [&](long r) { return ff::TrimBlanks(ff::FieldText(p.D129.row(r).get_data(0, 0), 129, 29)); };
  EXPECT_EQ(konto(0), "4800");
  EXPECT_EQ(ff::TrimBlanks(ff::FieldText(p.D129.row(0).get_data(0, 0), 129, 41)), "157");
  EXPECT_EQ(konto(1), "");
  EXPECT_EQ(konto(2), "");
  // Without the kind's account the line is reported missing.
  p.kontenZuAb[3][0] = "";
  SCString z = p.D129.row(0).get_data(0, 0);
  ff::PutField(z, 129, 29, "");
  p.D129.row(0).set_data(0, 0, z);
  EXPECT_EQ(p.testZuAb(0, -2), 2);
  EXPECT_EQ(konto(0), "???");
}
