// Price-correction posting of program 745 over the marked receipt rows:
// only rows marked "2" are posted, the counters reach M745001, and a
// receipt stored at the corrected value already is not spread again.
#include "fixture.h"

using purinvtest::Programm;
namespace ff = frame::fields;

namespace {

class Preispruefung : public Programm {
 protected:
  void SetUp() override {
    co.Ini("ERP.INI", std::string("[GLOBALS]\nGV_bukennz=") + kBukennz + "\nGV_sbkurz=TST\n[PATH]\nKYR=kyr\n");
  }
  // Receipt 1001 of 10 pieces of T-1 with allocations of 6 and 4 pieces on
  // batches B1 and B2 (values 30 and 20); stored at `gespeichert`, the
  // invoice says 60.00. Two rows in the price-check list, the first marked.
  SCPURINV& Aufbauen(const std::string& gespeichert) {
    co.File("kyr/PrsKorrP.KYR", "return 0\n");
    recs.Rec(6, {{1, " "}, {3, "T-1"}, {13, "ST"}, {87, "1"}});
    recs.Rec(86, {{2, "1"}, {4, "T-1"}, {5, "B1"}, {7, "6"}, {10, "30"}, {14, "L01"}, {15, "P1"}, {22, "WE"},
                  {23, "1001"}, {24, "1"}, {39, "6"}});
    recs.Rec(86, {{2, "2"}, {4, "T-1"}, {5, "B2"}, {7, "4"}, {10, "20"}, {14, "L01"}, {15, "P2"}, {22, "WE"},
                  {23, "1001"}, {24, "1"}, {39, "4"}});
    recs.Rec(88, {{2, "T-1"}, {3, "L01"}, {4, "B1"}, {7, "6"}, {12, "30"}, {14, "5"}});
    recs.Rec(88, {{2, "T-1"}, {3, "L01"}, {4, "B2"}, {7, "4"}, {12, "20"}, {14, "5"}});
    const std::vector<std::pair<long, std::string>> empfang = {
        {2, "20260310"}, {5, "T-1"}, {6, "L01"}, {7, "WE"},  {10, "1001"}, {11, "1"}, {19, "100"},
        {20, "1"},       {24, "10"}, {28, "ST"}, {29, "1"}, {30, "ST"},   {31, "5"}, {32, "1"}};
    auto gesp = empfang;
    gesp.push_back({33, gespeichert});
    recs.Rec(22, gesp);
    SCPURINV& p = Start("745");
    p.setToScs(6, 0, "");
    p.setToScs(6, 3, "T-1");
    p.setToScs(6, 87, "1");
    p.setToScs(22, 0, "");
    for (const auto& [f, v] : empfang) p.setToScs(22, f, v);
    p.setToScs(22, 33, "50");
    p.b104 = ff::BlankRecord(104);
    p.b106 = ff::BlankRecord(106);
    EXPECT_EQ(p.pos_inArrayBP(-1, 1), 0);
    for (long r = 0; r < 2; ++r) {
      p.setToScs(128, 0, "");
      p.setToScs(128, 9, "E4711");
      p.setToScs(128, 19, "T-1");
      p.setToScs(128, 26, "EUR");
      p.SetToDOUBLE(128, 27, 1);
      p.SetToDOUBLE(128, 31, 60);
      p.SetToDOUBLE(128, 105, 6);
      p.SetToDOUBLE(128, 62, 10);
      p.setToScs(128, 91, r == 0 ? "2" : "1");
      long z = p.STL_GAL.insert_row(-1);
      EXPECT_TRUE(p.STL_GAL.row(z).set_data(0, "0"));
      EXPECT_TRUE(p.STL_GAL.row(z).set_data(1, p.b128));
      EXPECT_TRUE(p.STL_GAL.row(z).set_data(2, p.b22));
      EXPECT_TRUE(p.STL_GAL.row(z).set_data(3, SCString(60, '0')));
    }
    EXPECT_GE(p.setArrayBST(-1, p.getS(128, 9), 1), 0);
    p.stlGalZeile = 1;
    return p;
  }
  double Zuordnung(const char* nr) {
    for (const std::string& r : recs.All(86))
      if (erptest::Records::Field(86, r, 2) == nr) return erptest::Records::Number(86, r, 10);
    return -1;
  }
  bool Gezeigt(const std::string& text) {
    auto b = Boxen();
    return std::find(b.begin(), b.end(), text) != b.end();
  }
};

TEST_F(Preispruefung, MarkedRowsArePostedAndCounted) {
  SCPURINV& p = Aufbauen("50");
  ASSERT_EQ(p.befehlPreisKorr(), 0);
  EXPECT_TRUE(Gezeigt("M745001:1|0")) << ::testing::PrintToString(Boxen());
  // 10.00 more spread 6 : 4 over the allocations.
  EXPECT_DOUBLE_EQ(Zuordnung("1"), 36);
  EXPECT_DOUBLE_EQ(Zuordnung("2"), 24);
  EXPECT_EQ(p.STL_GAL.row_count(), 0) << "a new selection follows";
}

TEST_F(Preispruefung, ReceiptStoredAtTheCorrectedValueIsNotSpreadAgain) {
  SCPURINV& p = Aufbauen("60");
  ASSERT_EQ(p.befehlPreisKorr(), 0);
  EXPECT_TRUE(Gezeigt("M745001:1|0")) << ::testing::PrintToString(Boxen());
  EXPECT_DOUBLE_EQ(Zuordnung("1"), 30);
  EXPECT_DOUBLE_EQ(Zuordnung("2"), 20);
}

TEST_F(Preispruefung, ChangedExchangeRateMarksTheReceiptsOfAnotherRate) {
  SCPURINV& p = Aufbauen("50");
  // The second receipt was booked at rate 1.5, the first at 1.0.
  SCString we2 = p.STL_GAL.row(1).get_data(2);
  ff::PutField(we2, 22, 72, "1.5");
  ASSERT_TRUE(p.STL_GAL.row(1).set_data(2, we2));
  for (long r = 0; r < 2; ++r) {
    SCString pos = p.STL_GAL.row(r).get_data(1);
    ff::PutField(pos, 128, 1, " ");
    ff::PutField(pos, 128, 91, "1");
    ASSERT_TRUE(p.STL_GAL.row(r).set_data(1, pos));
  }
  p.SetToDOUBLE(22, 72, 1);
  p.SetToDOUBLE(125, 19, 1);
  p.bM125 = p.b125;
  p.SetToDOUBLE(125, 19, 1.5);
  p.aktZeile = 1;
  p.aktFeld = 125519;
  p.ereignisCode = 1;
  long rc = 0;
  ASSERT_TRUE(p.pruefFeld745(rc));
  EXPECT_EQ(rc, 0);
  struct Fall {
    long zeile;
    const char *mark, *f91;
  };
  const Fall faelle[] = {{0, "*", "2"}, {1, "", "1"}};
  for (const auto& f : faelle) {
    const SCString pos = p.STL_GAL.row(f.zeile).get_data(1);
    EXPECT_DOUBLE_EQ(ff::FieldNumber(pos, 128, 27), 1.5) << f.zeile;
    EXPECT_EQ(ff::TrimBlanks(ff::FieldText(pos, 128, 1)), f.mark) << f.zeile;
    EXPECT_EQ(ff::TrimBlanks(ff::FieldText(pos, 128, 91)), f.f91) << f.zeile;
    EXPECT_EQ(ff::FieldText(pos, 128, 28), p.getS(125, 20)) << f.zeile;
  }
  EXPECT_FALSE(ff::IsBlank(p.getS(125, 20)));
  // The clerk stays on the row he stood on, the header is its before-copy.
  EXPECT_EQ(p.stlGalZeile, 1);
  EXPECT_DOUBLE_EQ(p.getD(-125, 19), 1.5);
  EXPECT_EQ(p.fFeld, 1);
}

}  // namespace
