// Batch structures: a production order with two product and three
// component batches gives six links; the records of document positions
// written per movement and removed for one position; the refusals and the
// quiet mode.
#include "hookfn/batch_stock.h"
#include "stock_fixture.h"

namespace {

using stocktest::StockTest;

class BatchStructureTest : public StockTest {
 public:
  void SetUp() override {
    StockTest::SetUp();
    SetGlobal("GV_bukennz", "ABCDEFGHIJKLMNOP");  // 11 K, 12 L, 13 M, 14 N, 16 P
  }
  void Move(const char* kind, const char* doc, const char* pos, const char* part, const char* batch,
            const char* qty, const char* date = "20260310", const char* mark = " ") {
    recs.Rec(86, {{1, mark}, {4, part}, {5, batch}, {7, qty}, {8, "STK"}, {11, date}, {14, "001"}, {25, kind},
                  {26, doc}, {27, pos}, {39, qty}, {41, "STK"}});
  }
  // A code left by the last call does not switch on quiet mode.
  static bool IsDigits(const SCString& s) {
    return !s.IsEmpty() && s.str().find_first_not_of("0123456789") == std::string::npos;
  }
  // Normal mode unless the result text comes in non-blank.
  long Create(const char* kind, const char* doc, SCString& result) {
    if (IsDigits(result)) result = "";
    SCString k(kind), d(doc);
    return ChargenstrukturCreate(appl, inst, data, k, d, result);
  }
  long Delete(const char* kind, const char* doc, SCString& result) {
    if (IsDigits(result)) result = "";
    SCString unused;
    return ChargenstrukturDelete(appl, inst, data, kind, doc, result, unused);
  }
};

TEST_F(BatchStructureTest, ProductionOrderLinksEveryProductWithEveryComponentBatch) {
  recs.Rec(40, {{1, "1001"}, {2, "E"}});
  Move("M", "1001", "0", "F-1", "P1", "4", "20260312");
  Move("M", "1001", "0", "F-1", "P1", "6", "20260311");  // same batch: summed, earliest date
  Move("M", "1001", "0", "F-1", "P2", "5");
  Move("M", "1001", "0", "F-1", "P3", "5", "20260310", "S");  // reversed: left out
  Move("N", "1001", "10", "K-1", "C1", "2");
  Move("N", "1001", "20", "K-2", "C2", "3");
  Move("N", "1001", "30", "K-3", "C3", "1");
  SCString result;
  ASSERT_EQ(Create("M", "1001", result), 0);
  EXPECT_EQ(result.str(), "0");
  const auto links = recs.All(91, 1);
  ASSERT_EQ(links.size(), 6u);
  for (const auto& l : links) {
    EXPECT_EQ(F(91, l, 11), "N");  // stored under kind code 14
    if (F(91, l, 3) == "P1") {
      EXPECT_EQ(N(91, l, 4), 10);
      EXPECT_EQ(F(91, l, 10), "20260311");
    }
  }
  // A second creation finds them: 9; quiet mode gives 0 with "9".
  EXPECT_EQ(Create("M", "1001", result), 9);
  SCString quiet("x");
  EXPECT_EQ(Create("M", "1001", quiet), 0);
  EXPECT_EQ(quiet.str(), "9");
  // An order not finished, a kind code 14 given: 6, 3.
  recs.Rec(40, {{1, "1002"}, {2, " "}});
  EXPECT_EQ(Create("M", "1002", result), 6);
  EXPECT_EQ(Create("N", "1001", result), 3);
  EXPECT_EQ(ErrorArea(), "CST");

  // Removal of the whole order.
  ASSERT_EQ(Delete("M", "1001", result), 0);
  EXPECT_EQ(recs.All(91, 1).size(), 0u);
  EXPECT_EQ(Delete("M", "1001", result), 5);
}

TEST_F(BatchStructureTest, PositionRecordsAreWrittenPerMovementAndRemovedPerPosition) {
  recs.Rec(88, {{2, "A-100"}, {3, "001"}, {4, "B1"}, {5, "Text88"}, {20, "Herkunft"}});
  Move("L", "5000", "10", "A-100", "B1", "2");
  Move("L", "5000", "10", "A-100", "B2", "3");
  Move("L", "5000", "20", "A-100", "B3", "4");
  data.TextA[8] = "5000";
  data.TextA[21] = "L4711";
  SCString result;
  for (const char* pos : {"10", "20"}) {
    data.TextA[9] = pos;
    ASSERT_EQ(Create("L", "5000", result), 0) << pos;
  }
  auto all = recs.All(91, 1);
  ASSERT_EQ(all.size(), 3u);
  for (const auto& r : all)
    if (F(91, r, 3) == "B1") {
      EXPECT_EQ(F(91, r, 15), "Text88");
      EXPECT_EQ(F(91, r, 18), "Herkunft");
      EXPECT_EQ(F(91, r, 17), "L4711");
    }
  // Another document in TextA[8]: 6.
  data.TextA[8] = "5001";
  EXPECT_EQ(Create("L", "5000", result), 6);

  data.TextA[9] = "10";
  ASSERT_EQ(Delete("L", "5000", result), 0);
  all = recs.All(91, 1);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(F(91, all[0], 3), "B3");
  SCString quiet("q");
  EXPECT_EQ(Delete("X", "5000", quiet), 0);
  EXPECT_EQ(quiet.str(), "3");
}

TEST_F(BatchStructureTest, StructureOfOneMovementWrittenAndRemoved) {
  // A delivery (posting code "AK": characters 1 and 11) with an invoice.
  Buf("FLAG", 86, {});
  Buf("CHB", 88, {{2, "A-100"}, {3, "001"}, {4, "CH1"}, {5, "Text88"}});
  Buf("LBW", 86, {{4, "A-100"}, {5, "CH1"}, {7, "3"}, {8, "STK"}, {11, "20260310"}, {12, "3"}, {25, "K"},
                  {26, "5000"}, {27, "10"}, {39, "3"}, {41, "STK"}, {42, "501"}, {43, "1"}});
  Buf("BEW", 22, {{7, "AK"}, {10, "77"}, {11, "1"}});
  data.TextA[20] = "K100";
  data.TextE[1] = "R-9";
  SCString unused;
  ASSERT_EQ(ChargenStruktur(appl, inst, data, "RE", "", unused, "FLAG", "CHB", "LBW", "BEW", ""), 0);
  auto all = recs.All(91, 1);
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(F(91, all[0], 7), "CH1");
  EXPECT_EQ(F(91, all[0], 16), "K100");
  EXPECT_EQ(F(91, all[0], 24), "20260310");
  EXPECT_EQ(F(91, all[0], 25), "");
  EXPECT_EQ(F(91, all[0], 27), "R-9");
  EXPECT_EQ(F(91, all[0], 15), "Text88");
  // Its reversal removes exactly that record; a second one finds none.
  ASSERT_EQ(ChargenStruktur(appl, inst, data, "RE", "DEL", unused, "FLAG", "CHB", "LBW", "BEW", ""), 0);
  EXPECT_EQ(recs.All(91, 1).size(), 0u);
  recs.Rec(91, {{2, "A-100"}, {3, "CH9"}, {11, "K"}, {12, "5000"}, {13, "10"}});
  ASSERT_EQ(ChargenStruktur(appl, inst, data, "RE", "DEL", unused, "FLAG", "CHB", "LBW", "BEW", ""), 0);
  EXPECT_EQ(Boxes("F459018"), 1u);
  EXPECT_EQ(recs.All(91, 1).size(), 1u);
  EXPECT_EQ(ChargenStruktur(appl, inst, data, "RE", "", unused, "FLAG", "CHB", "LBW", "BEW", "FEHLT"), 1);
}

TEST_F(BatchStructureTest, MovementsOfAStockMovementOneByOne) {
  auto move = [&](const char* mark, const char* own, const char* part) {
    recs.Rec(86, {{1, mark}, {4, part}, {11, "20260310"}, {12, "3"}, {22, "AB"}, {23, "77"}, {24, "1"}, {42, own},
                  {43, "1"}});
  };
  move(" ", "501", "A-100");
  move("S", "502", "A-100");  // reversed: skipped
  move(" ", "503", "B-200");
  recs.Rec(86, {{22, "AB"}, {23, "78"}, {24, "1"}, {42, "999"}});  // another stock movement
  Buf("LBW", 86, {});
  SCString k, n, u, isn;
  std::vector<std::string> seen;
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(LagerplatzBewegungLesen(appl, inst, data, "LBW", "AB", "77", "1", k, n, u, isn), 0);
    if (isn.IsEmpty()) break;
    seen.push_back(frame::fields::TrimBlanks(n).str());
    EXPECT_EQ(BufField("LBW", 11), "20260310");
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"501", "503"}));
  EXPECT_EQ(BufField("LBW", 42), "");
  // Program 749: only the posting's part counts.
  SCGlbVar::SetText("GV_menue", appl, "749");
  data.TextA[5] = "B-200";
  isn = "0";
  ASSERT_EQ(LagerplatzBewegungLesen(appl, inst, data, "LBW", "AB", "77", "1", k, n, u, isn), 0);
  EXPECT_EQ(frame::fields::TrimBlanks(n).str(), "503");
  isn = "";
  EXPECT_EQ(LagerplatzBewegungLesen(appl, inst, data, "LBW", "ZZ", "1", "1", k, n, u, isn), 4);
}

}  // namespace
