// Assignments of stock to order positions: booking with the position's next
// sequence number, taking the next open assignment with its remainder, the
// lookups by batch, and the transfer of a batch's assignments with a
// storage-place movement (whole and split, the assigned quantities of the
// place and batch stocks following).
#include "hookfn/batch_stock.h"
#include "stock_fixture.h"

namespace {

using frame::fields::Number;
using stocktest::StockTest;

class AssignmentTest : public StockTest {
 public:
  void Assignment(const std::string& place, const std::string& qty, const std::string& seq,
                  const std::string& mark = " ", const std::string& factor = "1", const std::string& wh = "001",
                  const std::string& doc = "1234") {
    recs.Rec(90, {{1, mark}, {2, "A-100"}, {3, wh}, {4, "CH1"}, {5, place}, {6, qty}, {8, factor}, {10, "A"},
                  {11, doc}, {12, "10"}, {13, "0"}, {22, seq}});
  }
  void Dispo(const std::string& factor = "0", const std::string& doc = "1234") {
    Buf("DISPO", 23, {{8, "001"}, {9, "A"}, {11, doc}, {12, "10"}, {40, "0"}, {34, factor}, {35, "STK"}});
  }
  std::vector<std::string> At(const std::string& wh, const std::string& place) {
    std::vector<std::string> out;
    for (const auto& r : recs.All(90, 1))
      if (F(90, r, 3) == wh && F(90, r, 5) == place) out.push_back(r);
    return out;
  }
  double Assigned85(const std::string& place, const std::string& wh = "001") {
    return N(85, *recs.Find(85, 1, {{5, "A-100"}, {3, wh}, {6, "CH1"}, {4, place}}), 9);
  }
  double Assigned88(const std::string& wh) { return N(88, *recs.Find(88, 1, {{2, "A-100"}, {3, wh}, {4, "CH1"}}), 10); }
};

TEST_F(AssignmentTest, BookingTakesTheNextSequenceNumber) {
  Dispo("4");
  Buf("LPB", 85, {{3, "001"}, {4, "P1"}, {5, "A-100"}, {6, "CH1"}, {9, "1"}});
  Buf("CHB", 88, {{2, "A-100"}, {3, "001"}, {4, "CH1"}, {10, "1"}});
  Buf("ZUO", 90, {});
  SCString l("LPB"), c("CHB"), z("ZUO");
  // No assignment of the position yet: sequence 0; factor 4: 10 gives 2.5.
  ASSERT_EQ(ZuordnungBuchen2(appl, inst, data, 10, "DISPO", l, c, z), 0);
  EXPECT_EQ(BufNumber("ZUO", 22), 0);
  EXPECT_EQ(BufNumber("ZUO", 6), 2.5);
  EXPECT_EQ(BufNumber("LPB", 9), 11);
  EXPECT_EQ(BufNumber("CHB", 10), 11);
  EXPECT_EQ(BufField("ZUO", 5), "P1");
  // The position's last assignment has 200: the next one gets 300, also
  // when it is the last record of the index; another position follows.
  Assignment("P1", "1", "200");
  ASSERT_EQ(ZuordnungBuchen2(appl, inst, data, 1, "DISPO", l, c, z), 0);
  EXPECT_EQ(BufNumber("ZUO", 22), 300);
  Assignment("P1", "1", "0", " ", "1", "001", "9999");
  tc.Ini("ERP.INI", "[Zuordnung]\nZuordnung_Increment=2.9\n");
  ASSERT_EQ(ZuordnungBuchen2(appl, inst, data, 1, "DISPO", l, c, z), 0);
  EXPECT_EQ(BufNumber("ZUO", 22), 202);
}

TEST_F(AssignmentTest, ReadingTakesTheNextOpenAssignmentAndPreparesItsRemainder) {
  Dispo();
  Assignment("P1", "4", "100", "D");  // already taken
  Assignment("P1", "5", "200", " ", "2");
  Assignment("P1", "1", "300", "D");  // same part, place and batch: the run goes on
  Assignment("P2", "1", "400");
  Buf("ZUO", 90, {});
  Buf("REST", 90, {});
  SCString d("DISPO"), z("ZUO"), r("REST"), q("3"), taken, stock, neg, found, rest;
  long isn = 0;
  ASSERT_EQ(ZuordnungLesen(appl, inst, data, d, z, r, q, taken, stock, neg, found, rest, isn, "", "", ""), 0);
  EXPECT_EQ(found.str(), "J");
  EXPECT_EQ(Number(q), 0);
  EXPECT_EQ(Number(taken), 3);
  EXPECT_EQ(Number(stock), 6);
  EXPECT_EQ(Number(neg), -6);
  EXPECT_EQ(rest.str(), "J");
  EXPECT_EQ(BufNumber("REST", 6), 2);
  EXPECT_EQ(BufNumber("REST", 22), 301);
  EXPECT_EQ(BufField("ZUO", 1), "D");
  EXPECT_NE(isn, 0);

  // Batch mode: the warehouse, batch and place come from the assignment buffer.
  Buf("ZUO", 90, {{3, "001"}, {4, "CH1"}, {5, "P2"}});
  q = "10";
  ASSERT_EQ(ZuordnungLesen(appl, inst, data, d, z, r, q, taken, stock, neg, found, rest, isn, "", "", "Charge"), 0);
  EXPECT_EQ(Number(taken), 1);
  EXPECT_EQ(Number(q), 9);
  EXPECT_EQ(rest.str(), "N");

  // Lookups by batch: the first assignment is open with a quantity: 8.
  Buf("CHB", 88, {{2, "A-100"}, {3, "001"}, {4, "CH1"}});
  SCString c("CHB");
  EXPECT_EQ(ZuordnungLesenCHBAlle(appl, inst, data, c, z, found, isn), 0);  // the first (seq 100) is "D"
  EXPECT_EQ(found.str(), "J");
  EXPECT_EQ(ZuordnungLesenD(appl, inst, data, d, z, found, isn), 0);
  EXPECT_EQ(found.str(), "J");
}

TEST_F(AssignmentTest, TransferMovesOneWholeAndSplitsTheNext) {
  // 10 from P1 to P2 of warehouse 001: assignments of 4 and 8 at P1.
  Place("P1");
  Place("P2");
  recs.Rec(85, {{1, "FR"}, {3, "001"}, {4, "P1"}, {5, "A-100"}, {6, "CH1"}, {7, "20"}, {9, "12"}});
  recs.Rec(85, {{1, "FR"}, {3, "001"}, {4, "P2"}, {5, "A-100"}, {6, "CH1"}, {7, "0"}, {9, "0"}});
  recs.Rec(88, {{2, "A-100"}, {3, "001"}, {4, "CH1"}, {7, "20"}, {10, "12"}});
  Assignment("P1", "4", "100");
  Assignment("P1", "8", "200");
  Assignment("P1", "3", "300", "D");  // marked: passed over
  Buf("BEW", 86, {{4, "A-100"}, {5, "CH1"}, {18, "001"}, {19, "P1"}, {14, "001"}, {15, "P2"}, {39, "10"}});
  SCString b("BEW");
  ASSERT_EQ(ZuordnungUmlagern(appl, inst, data, b), 0);
  const auto atP1 = At("001", "P1"), atP2 = At("001", "P2");
  ASSERT_EQ(atP1.size(), 2u);
  ASSERT_EQ(atP2.size(), 2u);
  EXPECT_EQ(N(90, atP1[0], 6), 2);  // the split one stays with what is left
  EXPECT_EQ(N(90, atP2[0], 6), 4);
  EXPECT_EQ(N(90, atP2[1], 6), 6);
  EXPECT_EQ(N(90, atP2[1], 22), 400);  // the position's next number
  EXPECT_EQ(Assigned85("P1"), 2);
  EXPECT_EQ(Assigned85("P2"), 10);
  EXPECT_EQ(Assigned88("001"), 12);  // same warehouse: untouched

  // Into another warehouse, factor 2: an assignment of 3 (stock 6) and a
  // movement of 4 is split into 1 and 2; the batch stocks follow.
  recs.Rec(84, {{1, "002"}, {2, "Q1"}});
  recs.Rec(85, {{1, "FR"}, {3, "002"}, {4, "Q1"}, {5, "A-100"}, {6, "CH1"}, {7, "0"}, {9, "0"}});
  recs.Rec(88, {{2, "A-100"}, {3, "002"}, {4, "CH1"}, {7, "0"}, {10, "0"}});
  recs.Rec(85, {{1, "FR"}, {3, "001"}, {4, "P3"}, {5, "A-100"}, {6, "CH1"}, {7, "6"}, {9, "6"}});
  Assignment("P3", "3", "500", " ", "2");
  Buf("BEW", 86, {{4, "A-100"}, {5, "CH1"}, {18, "001"}, {19, "P3"}, {14, "002"}, {15, "Q1"}, {39, "4"}});
  ASSERT_EQ(ZuordnungUmlagern(appl, inst, data, b), 0);
  ASSERT_EQ(At("001", "P3").size(), 1u);
  EXPECT_EQ(N(90, At("001", "P3")[0], 6), 1);
  ASSERT_EQ(At("002", "Q1").size(), 1u);
  EXPECT_EQ(N(90, At("002", "Q1")[0], 6), 2);
  EXPECT_EQ(Assigned85("P3"), 2);
  EXPECT_EQ(Assigned85("Q1", "002"), 4);
  EXPECT_EQ(Assigned88("001"), 8);
  EXPECT_EQ(Assigned88("002"), 4);

  // A missing place stock at the target: 9, recorded.
  Assignment("P1", "1", "700");
  Buf("BEW", 86, {{4, "A-100"}, {5, "CH1"}, {18, "001"}, {19, "P1"}, {14, "001"}, {15, "P9"}, {39, "1"}});
  EXPECT_EQ(ZuordnungUmlagern(appl, inst, data, b), 9);
  EXPECT_EQ(ErrorArea(), "ZUO");
  // Onto its own place: nothing moves.
  Buf("BEW", 86, {{4, "A-100"}, {5, "CH1"}, {18, "001"}, {19, "P1"}, {14, "001"}, {15, "P1"}, {39, "1"}});
  EXPECT_EQ(ZuordnungUmlagern(appl, inst, data, b), 0);
}

}  // namespace
