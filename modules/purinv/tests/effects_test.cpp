// Price effects of a verified position: the price-correction script, the
// value difference spread over the receipt's stock allocations and batches,
// the pricing of the part's unpriced movements of the period and the
// operation records of a production order.
#include "fixture.h"
#include "runlib/dbs.h"
#include "store_faults.h"

using purinvtest::Programm;
namespace ff = frame::fields;

namespace {

class Preiswirkung : public Programm {
 protected:
  void SetUp() override {
    // GV_rest character 60 and 61: the operation-record kinds "R" and "S".
    co.Ini("ERP.INI", std::string("[GLOBALS]\nGV_bukennz=") + kBukennz + "\nGV_sbkurz=TST\nGV_rest=" +
                          std::string(59, '0') + "RS\n[PATH]\nKYR=kyr\n");
  }
  // Receipt 1001 of 10 pieces of T-1 stored at 50.00 with two allocations of
  // 6 and 4 pieces on batches B1 and B2; the invoice says 60.00.
  SCPURINV& Aufbauen(const std::string& skript) {
    co.File("kyr/PrsKorrP.KYR", skript);
    recs.Rec(6, {{1, " "}, {3, "T-1"}, {13, "ST"}, {87, "1"}});
    recs.Rec(86, {{2, "1"}, {4, "T-1"}, {5, "B1"}, {7, "6"}, {10, "30"}, {14, "L01"}, {15, "P1"}, {22, "WE"},
                  {23, "1001"}, {24, "1"}, {39, "6"}});
    recs.Rec(86, {{2, "2"}, {4, "T-1"}, {5, "B2"}, {7, "4"}, {10, "20"}, {14, "L01"}, {15, "P2"}, {22, "WE"},
                  {23, "1001"}, {24, "1"}, {39, "4"}});
    recs.Rec(88, {{2, "T-1"}, {3, "L01"}, {4, "B1"}, {7, "6"}, {12, "30"}, {14, "5"}});
    recs.Rec(88, {{2, "T-1"}, {3, "L01"}, {4, "B2"}, {7, "4"}, {12, "20"}, {14, "5"}});
    SCPURINV& p = Start("745");
    p.setToScs(6, 0, "");
    p.setToScs(6, 3, "T-1");
    p.setToScs(6, 87, "1");
    p.setToScs(22, 0, "");
    for (auto [f, v] : std::vector<std::pair<long, const char*>>{{2, "20260310"}, {5, "T-1"}, {6, "L01"},
                                                                 {7, "WE"}, {10, "1001"}, {11, "1"}, {19, "100"},
                                                                 {20, "1"}, {24, "10"}, {28, "ST"}, {29, "1"},
                                                                 {30, "ST"}, {31, "6"}, {32, "1"}, {33, "60"}})
      p.setToScs(22, f, v);
    p.bM22 = p.b22;
    p.SetToDOUBLE(-22, 31, 0);
    p.SetToDOUBLE(-22, 33, 50);
    p.setToScs(128, 0, "");
    p.setToScs(128, 19, "T-1");
    p.setToScs(128, 26, "EUR");
    p.SetToDOUBLE(128, 27, 1);
    p.SetToDOUBLE(128, 31, 60);
    p.SetToDOUBLE(128, 105, 6);
    p.SetToDOUBLE(128, 62, 10);
    return p;
  }
  std::string Charge(const char* nr, long feld) {
    auto r = recs.Find(88, 1, {{2, "T-1"}, {3, "L01"}, {4, nr}});
    return r ? erptest::Records::Field(88, *r, feld) : "?";
  }
  // The allocation whose field 2 holds nr (no index leads with field 2).
  std::string Zuordnung(const char* nr, long feld) {
    for (const std::string& r : recs.All(86))
      if (erptest::Records::Field(86, r, 2) == nr) return erptest::Records::Field(86, r, feld);
    return "?";
  }
};

}  // namespace

TEST_F(Preiswirkung, CorrectionGoesToTheScriptAndIsSpreadByQuantity) {
  SCPURINV& p = Aufbauen("data.TextB[0] = data.TextA[31]\ndata.TextB[1] = data.TextA[19]\nreturn 0\n");
  long korrigiert = 0, fehl = 0;
  EXPECT_EQ(p.buchePreisKorr(korrigiert, fehl), 0);
  EXPECT_EQ(korrigiert, 1);
  EXPECT_EQ(fehl, 0);
  // The script saw the value difference 50.00 - 60.00 and the invoiced value.
  EXPECT_DOUBLE_EQ(ff::Number(p.hookDaten.TextB[0]), -10);
  EXPECT_DOUBLE_EQ(ff::Number(p.hookDaten.TextB[1]), 60);
  // -10.00 spread 6 : 4 over the allocations and their batches.
  EXPECT_DOUBLE_EQ(ff::Number(Zuordnung("1", 10)), 36);
  EXPECT_DOUBLE_EQ(ff::Number(Zuordnung("2", 10)), 24);
  EXPECT_DOUBLE_EQ(ff::Number(Charge("B1", 12)), 36);
  EXPECT_DOUBLE_EQ(ff::Number(Charge("B2", 12)), 24);
  EXPECT_DOUBLE_EQ(ff::Number(Charge("B1", 14)), 6);
  EXPECT_EQ(Charge("B1", 26), "TST");
  EXPECT_EQ(Boxen(), std::vector<std::string>{});
}

TEST_F(Preiswirkung, FailingScriptIsReportedAndPostsNothing) {
  SCPURINV& p = Aufbauen("return 7\n");
  long korrigiert = 0, fehl = 0;
  EXPECT_EQ(p.buchePreisKorr(korrigiert, fehl), 1);
  EXPECT_EQ(korrigiert, 0);
  EXPECT_EQ(fehl, 1);
  EXPECT_EQ(co.Captured("box").size(), 1u);
  std::string prot = co.ReadFile("prot/EKA-FEHL.DAT");
  EXPECT_FALSE(prot.empty());
  EXPECT_EQ(prot.back(), '\n');
  EXPECT_DOUBLE_EQ(ff::Number(Zuordnung("1", 10)), 30);
  EXPECT_DOUBLE_EQ(ff::Number(Charge("B1", 12)), 30);
}

TEST_F(Preiswirkung, LockedBatchLeavesItsAllocationUnchanged) {
  SCPURINV& p = Aufbauen("return 0\n");
  long other = co.App("OTHER");
  SCString gehalten = erptest::KeyRecord(88, {{2, "T-1"}, {3, "L01"}, {4, "B2"}});
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(other, 88, 1, 1, gehalten, isn), 0u);
  rt::ApplScope zurueck(h);
  long korrigiert = 0, fehl = 0;
  EXPECT_EQ(p.buchePreisKorr(korrigiert, fehl), 0);
  // B1 and its allocation are corrected, B2 and its allocation both stay.
  EXPECT_DOUBLE_EQ(ff::Number(Charge("B1", 12)), 36);
  EXPECT_DOUBLE_EQ(ff::Number(Charge("B2", 12)), 20);
  EXPECT_DOUBLE_EQ(ff::Number(Zuordnung("2", 10)), 20);
  bool f745 = false;
  for (const auto& b : Boxen()) f745 |= b.rfind("F745001:T-1|L01|P2|B2", 0) == 0;
  EXPECT_TRUE(f745);
}

TEST_F(Preiswirkung, UnpricedMovementsOfThePeriodAndTheOperationRecords) {
  SCPURINV& p = Aufbauen("return 0\n");
  // Issues "XA" of T-1 to production order 100/1: one in the period, one before it, one priced.
  recs.Rec(22, {{2, "20260312"}, {5, "T-1"}, {7, "XA"}, {10, "2001"}, {11, "1"}, {18, "F"}, {19, "100"}, {20, "1"},
                {24, "3"}, {29, "1"}, {31, "0"}, {32, "1"}});
  recs.Rec(22, {{2, "20260201"}, {5, "T-1"}, {7, "XA"}, {10, "2002"}, {11, "1"}, {18, "F"}, {19, "100"}, {20, "1"},
                {24, "2"}, {29, "1"}, {31, "0"}, {32, "1"}});
  recs.Rec(65, {{1, "R"}, {4, "1"}, {5, "0"}, {6, "100"}, {7, "1"}, {8, "0"}});
  ff::OverwriteAt(p.dd255satz, 1444, "20260301");
  ff::OverwriteAt(p.dd255satz, 1452, "20260331");
  EXPECT_EQ(p.preisNach22(), 1);
  auto bew = recs.Find(22, 1, {{2, "20260312"}, {3, ""}, {10, "2001"}, {11, "1"}});
  ASSERT_TRUE(bew.has_value());
  EXPECT_DOUBLE_EQ(erptest::Records::Number(22, *bew, 31), 6);   // 60.00 / 10 pieces
  EXPECT_DOUBLE_EQ(erptest::Records::Number(22, *bew, 33), 18);  // 3 pieces
  auto alt = recs.Find(22, 1, {{2, "20260201"}, {3, ""}, {10, "2002"}, {11, "1"}});
  ASSERT_TRUE(alt.has_value());
  EXPECT_DOUBLE_EQ(erptest::Records::Number(22, *alt, 31), 0);    // outside the period
  auto op = recs.Find(65, 1, {{1, "R"}, {4, "1"}, {5, "0"}});
  ASSERT_TRUE(op.has_value());
  EXPECT_DOUBLE_EQ(erptest::Records::Number(65, *op, 29), 18);
  EXPECT_DOUBLE_EQ(erptest::Records::Number(65, *op, 80), 6);
  // The buffers of the receipt are as they were.
  EXPECT_EQ(p.getS(22, 10, "T"), "1001");
  // The operation of the order position takes the invoiced value.
  recs.Rec(65, {{1, "S"}, {4, "2"}, {5, "0"}, {6, "200"}, {7, "1"}, {8, "0"}, {29, "40"}});
  p.setToScs(107, 0, "");
  p.SetToDOUBLE(107, 93, 200);
  p.SetToDOUBLE(107, 94, 1);
  p.SetToDOUBLE(107, 95, 0);
  EXPECT_EQ(p.preisNach65(), 1);
  auto op2 = recs.Find(65, 1, {{1, "S"}, {4, "2"}, {5, "0"}});
  ASSERT_TRUE(op2.has_value());
  EXPECT_DOUBLE_EQ(erptest::Records::Number(65, *op2, 29), 50);  // 40 - 50 stored + 60 invoiced
}

TEST_F(Preiswirkung, LockedMovementIsReportedAndTheRunGoesOn) {
  SCPURINV& p = Aufbauen("return 0\n");
  recs.Rec(22, {{2, "20260312"}, {5, "T-1"}, {7, "XA"}, {10, "2001"}, {11, "1"}, {18, "F"}, {19, "100"}, {20, "1"},
                {24, "3"}, {29, "1"}, {31, "0"}, {32, "1"}});
  recs.Rec(22, {{2, "20260313"}, {5, "T-1"}, {7, "XA"}, {10, "2003"}, {11, "1"}, {18, "F"}, {19, "101"}, {20, "1"},
                {24, "1"}, {29, "1"}, {31, "0"}, {32, "1"}});
  ff::OverwriteAt(p.dd255satz, 1444, "20260301");
  ff::OverwriteAt(p.dd255satz, 1452, "20260331");
  long other = co.App("OTHER");
  SCString gehalten = erptest::KeyRecord(22, {{2, "20260312"}, {10, "2001"}, {11, "1"}});
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(other, 22, 1, 1, gehalten, isn), 0u);
  rt::ApplScope zurueck(h);
  EXPECT_EQ(p.preisNach22(), 1);
  auto gesperrt = recs.Find(22, 1, {{2, "20260312"}, {10, "2001"}, {11, "1"}});
  auto frei = recs.Find(22, 1, {{2, "20260313"}, {10, "2003"}, {11, "1"}});
  EXPECT_DOUBLE_EQ(erptest::Records::Number(22, *gesperrt, 31), 0);
  EXPECT_DOUBLE_EQ(erptest::Records::Number(22, *frei, 31), 6);
  bool gemeldet = false;
  for (const auto& b : Boxen()) gemeldet |= b.rfind("F751027", 0) == 0;
  EXPECT_TRUE(gemeldet);
}

TEST_F(Preiswirkung, BatchAndAllocationChangeTogetherOrNotAtAll) {
  SCPURINV& p = Aufbauen("return 0\n");
  // Every write of an allocation after a batch was written is refused.
  ASSERT_TRUE(purinvtest::FailWritesAfter(co, 88, 86));
  long korrigiert = 0, fehl = 0;
  EXPECT_EQ(p.buchePreisKorr(korrigiert, fehl), 0);
  EXPECT_DOUBLE_EQ(ff::Number(Charge("B1", 12)), 30);
  EXPECT_DOUBLE_EQ(ff::Number(Charge("B2", 12)), 20);
  EXPECT_DOUBLE_EQ(ff::Number(Zuordnung("1", 10)), 30);
  EXPECT_DOUBLE_EQ(ff::Number(Zuordnung("2", 10)), 20);
  long f745 = 0;
  for (const auto& b : Boxen()) f745 += b.rfind("F745001", 0) == 0 ? 1 : 0;
  EXPECT_EQ(f745, 2);
}
