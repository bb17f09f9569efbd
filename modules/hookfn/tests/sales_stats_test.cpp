// Sales-order statistics (record type 142): position records, monthly
// summaries and correction records of closed months, against a test company
// with the real dictionary.
#include <functional>
#include <optional>

#include "hookfn/sales_stats.h"
#include "sales_fixture.h"

namespace {

using salestest::SalesTest;

class SalesStatsTest : public SalesTest {
 protected:
  void SetUp() override {
    SalesTest::SetUp();
    tc.Ini("ERP.INI", "[SLSDOC]\nAEstat=Y\n");
    // Counted kind "A", second kind "G", uncounted header code "X",
    // commission code "K".
    SetRest({{1, 'A'}, {3, 'G'}, {23, 'X'}, {28, 'K'}});
    cust = erptest::Record(41, {{3, "K1"}, {9, "GRP1"}});
    part = erptest::Record(6, {{3, "P-1"}, {13, "STK"}, {22, "50"}, {23, "1"}});
    sales = erptest::Record(28, {{1, "P-1"}, {2, "STK"}, {4, "X"}, {5, "60"}});
    extra = erptest::Record(27, {{1, "P-1"}, {7, "STK"}, {14, "40"}, {24, "45"}});
    head = erptest::Record(38, {{1, "4711"}, {13, "K1"}});
  }

  // A position of order 4711 with its dispo record.
  struct Line {
    std::string pos, dispo;
  };
  static Line Position(const std::string& date, const std::string& qty, const std::string& value,
                       erptest::FieldValues posExtra = {}, erptest::FieldValues dispoExtra = {}) {
    erptest::FieldValues p = {{1, "A"}, {57, "1"}, {6, date}, {10, "4711"}, {11, "10"}, {12, "0"}, {13, "P-1"},
                              {14, "K1"}, {3, "20"}, {20, "1"}, {50, value}, {78, value}};
    p.insert(p.end(), posExtra.begin(), posExtra.end());
    erptest::FieldValues d = {{7, "P-1"}, {12, "10"}, {40, "0"}, {22, qty}, {33, "STK"}, {34, "1"}, {36, "100"},
                              {37, "1"}};
    d.insert(d.end(), dispoExtra.begin(), dispoExtra.end());
    return {erptest::Record(47, p), erptest::Record(23, d)};
  }
  void Stat(long mode, const Line& now, const Line& before) {
    AEstatAUF(appl, mode, now.pos, now.dispo, head, before.pos, before.dispo, head, cust, part, sales, extra);
  }
  void New(const Line& l) { Stat(1, l, l); }

  // Statistics records of a kind ("1", "2", "3"), in key order.
  std::vector<std::string> Records(const std::string& kind) {
    std::vector<std::string> out;
    for (const auto& r : recs.All(142))
      if (F(142, r, 23) == kind) out.push_back(r);
    return out;
  }
  std::optional<std::string> Summary(const std::string& month, const std::string& part = "P-1") {
    for (const auto& r : Records("1"))
      if (F(142, r, 1) == month + "00" && F(142, r, 2) == part) return r;
    return std::nullopt;
  }

  std::string cust, part, sales, extra, head;
};

TEST_F(SalesStatsTest, NewPositionCreatesItsRecordAndTheMonthlySummary) {
  New(Position("20260310", "10", "1000"));
  auto pos = Records("2");
  ASSERT_EQ(pos.size(), 1u);
  const std::string& r = pos[0];
  EXPECT_EQ(F(142, r, 1), "20260310");
  EXPECT_EQ(F(142, r, 2), "P-1");
  EXPECT_EQ(F(142, r, 3), "K1");
  EXPECT_EQ(N(142, r, 4), 4711);
  EXPECT_EQ(N(142, r, 5), 10);
  EXPECT_EQ(F(142, r, 7), "GRP1");
  EXPECT_EQ(N(142, r, 8), 60);
  EXPECT_EQ(N(142, r, 9), 10);
  EXPECT_EQ(F(142, r, 10), "STK");
  EXPECT_EQ(N(142, r, 11), 1000);
  EXPECT_EQ(F(142, r, 12), "") << "no header discount";
  EXPECT_EQ(F(142, r, 13), "") << "no value difference";
  EXPECT_EQ(N(142, r, 14), 100);
  EXPECT_EQ(N(142, r, 15), 1);
  EXPECT_EQ(F(142, r, 16), "X");
  EXPECT_EQ(N(142, r, 17), 50);
  EXPECT_EQ(N(142, r, 18), 40);
  EXPECT_EQ(N(142, r, 19), 45);
  EXPECT_EQ(F(142, r, 27), "A");
  EXPECT_EQ(F(142, r, 28), "20260310");

  auto sum = Summary("202603");
  ASSERT_TRUE(sum);
  EXPECT_EQ(N(142, *sum, 9), 10);
  EXPECT_EQ(N(142, *sum, 11), 1000);
  EXPECT_EQ(F(142, *sum, 4), "");
  EXPECT_EQ(F(142, *sum, 27), "");
  EXPECT_EQ(F(142, *sum, 28), "00000000");

  // The same position stored again as new: its values are added, the
  // counters stay.
  New(Position("20260310", "10", "1000"));
  pos = Records("2");
  ASSERT_EQ(pos.size(), 1u);
  EXPECT_EQ(N(142, pos[0], 9), 20);
  EXPECT_EQ(N(142, pos[0], 11), 2000);
  EXPECT_EQ(N(142, pos[0], 24), 0);
  sum = Summary("202603");
  EXPECT_EQ(N(142, *sum, 9), 20);
  EXPECT_EQ(N(142, *sum, 24), 0);
}

TEST_F(SalesStatsTest, SecondDocumentKindGoesIntoItsOwnSummaryFields) {
  tc.Ini("ERP.INI", "[SLSDOC]\nAEstat=Y\nAEstatGZ=Y\n");
  New(Position("20260310", "4", "400", {{1, "G"}}));
  auto sum = Summary("202603");
  ASSERT_TRUE(sum);
  EXPECT_EQ(N(142, *sum, 29), 4);
  EXPECT_EQ(N(142, *sum, 30), 400);
  EXPECT_EQ(F(142, *sum, 9), "");
  EXPECT_EQ(F(142, *sum, 11), "");
}

TEST_F(SalesStatsTest, HeaderDiscounts) {
  head = erptest::Record(38, {{1, "4711"}, {13, "K1"}, {37, "10"}, {85, "5"}, {100, "1"}});
  New(Position("20260310", "1", "1000", {{18, "1"}}));
  auto pos = Records("2");
  ASSERT_EQ(pos.size(), 1u);
  EXPECT_EQ(N(142, pos[0], 12), -145);
  EXPECT_EQ(N(142, pos[0], 11), 855);
  head = erptest::Record(38, {{1, "4711"}, {13, "K1"}, {37, "10"}, {85, "5"}});
  New(Position("20260310", "1", "1000", {{18, "1"}, {11, "20"}}));
  pos = Records("2");
  ASSERT_EQ(pos.size(), 2u);
  EXPECT_EQ(N(142, pos[1], 12), -150);
  EXPECT_EQ(N(142, pos[1], 11), 850);
}

TEST_F(SalesStatsTest, ChangeInTheOpenPeriodRewritesThePositionRecord) {
  Line before = Position("20260310", "10", "1000");
  New(before);
  Line now = Position("20260310", "15", "1500");
  Stat(2, now, before);
  auto pos = Records("2");
  ASSERT_EQ(pos.size(), 1u);
  EXPECT_EQ(N(142, pos[0], 9), 15);
  EXPECT_EQ(N(142, pos[0], 11), 1500);
  EXPECT_EQ(N(142, pos[0], 24), 1);
  auto sum = Summary("202603");
  EXPECT_EQ(N(142, *sum, 9), 15);
  EXPECT_EQ(N(142, *sum, 11), 1500);
  EXPECT_EQ(N(142, *sum, 24), 1);
  EXPECT_TRUE(Records("3").empty());

  // Stored again unchanged: nothing to do.
  Stat(2, now, now);
  EXPECT_EQ(N(142, Records("2")[0], 24), 1);
}

TEST_F(SalesStatsTest, ChangeOfAClosedMonthGoesIntoCorrectionRecords) {
  Line feb = Position("20260210", "10", "1000");
  New(feb);
  Line more = Position("20260210", "12", "1200");
  Stat(2, more, feb);
  // The position record and the February summary stay.
  auto pos = Records("2");
  ASSERT_EQ(pos.size(), 1u);
  EXPECT_EQ(N(142, pos[0], 9), 10);
  EXPECT_EQ(N(142, *Summary("202602"), 9), 10);
  auto corr = Records("3");
  ASSERT_EQ(corr.size(), 1u);
  EXPECT_EQ(F(142, corr[0], 1), "20260316");
  EXPECT_EQ(F(142, corr[0], 9), "");
  EXPECT_EQ(N(142, corr[0], 20), 2);
  EXPECT_EQ(N(142, corr[0], 21), 200);
  EXPECT_EQ(N(142, corr[0], 24), 1);
  auto march = Summary("202603");
  ASSERT_TRUE(march);
  EXPECT_EQ(N(142, *march, 20), 2);
  EXPECT_EQ(N(142, *march, 21), 200);

  // A second change the same day updates the correction record.
  Line most = Position("20260210", "15", "1500");
  Stat(2, most, more);
  corr = Records("3");
  ASSERT_EQ(corr.size(), 1u);
  EXPECT_EQ(N(142, corr[0], 20), 5);
  EXPECT_EQ(N(142, corr[0], 21), 500);
  EXPECT_EQ(N(142, corr[0], 24), 2);
  EXPECT_EQ(N(142, *Summary("202603"), 20), 5);
  EXPECT_EQ(N(142, *Summary("202603"), 24), 2);

  // Less than before: a negative correction.
  Stat(2, Position("20260210", "9", "900"), most);
  EXPECT_EQ(N(142, Records("3")[0], 20), -1);
  EXPECT_EQ(N(142, *Summary("202603"), 20), -1);

  // A change that moves neither quantity nor net value: nothing to post.
  Line marked = Position("20260210", "9", "900", {{18, "1"}});
  Stat(2, marked, Position("20260210", "9", "900"));
  EXPECT_EQ(N(142, Records("3")[0], 24), 3);
  EXPECT_EQ(N(142, *Summary("202603"), 24), 3);
}

TEST_F(SalesStatsTest, PartChangeInAClosedMonthMovesTheValuesBetweenParts) {
  Line feb = Position("20260210", "10", "1000");
  New(feb);
  recs.Rec(6, {{3, "P-2"}, {13, "STK"}, {23, "1"}});
  recs.Rec(28, {{1, "P-2"}, {2, "STK"}});
  Line other = Position("20260210", "10", "1000", {{13, "P-2"}}, {{7, "P-2"}});
  Stat(2, other, feb);
  auto corr = Records("3");
  ASSERT_EQ(corr.size(), 2u);
  for (const auto& c : corr) {
    SCOPED_TRACE(F(142, c, 2));
    EXPECT_EQ(N(142, c, 20), F(142, c, 2) == "P-1" ? -10 : 10);
    EXPECT_EQ(N(142, c, 21), F(142, c, 2) == "P-1" ? -1000 : 1000);
    EXPECT_EQ(N(142, c, 25), 1);
  }
  // The old part's March summary loses the quantity, the new part's gains it.
  ASSERT_TRUE(Summary("202603", "P-1"));
  ASSERT_TRUE(Summary("202603", "P-2"));
  EXPECT_EQ(N(142, *Summary("202603", "P-1"), 20), -10);
  EXPECT_EQ(N(142, *Summary("202603", "P-2"), 20), 10);
  EXPECT_EQ(N(142, *Summary("202603", "P-1"), 21), -1000);
}

TEST_F(SalesStatsTest, CompletedAndDeletedPositionsOfTheOpenPeriod) {
  Line l = Position("20260310", "10", "1000");
  New(l);
  Line done = Position("20260310", "10", "1000", {{2, "E"}, {3, "30"}});
  Stat(4, done, l);
  auto pos = Records("2");
  ASSERT_EQ(pos.size(), 1u);
  EXPECT_EQ(F(142, pos[0], 9), "");
  EXPECT_EQ(F(142, pos[0], 11), "");
  EXPECT_EQ(N(142, pos[0], 24), 1);
  EXPECT_EQ(N(142, *Summary("202603"), 9), 0);
  EXPECT_EQ(N(142, *Summary("202603"), 11), 0);

  // A second position, deleted.
  Line second = Position("20260311", "3", "300", {{11, "20"}}, {{12, "20"}});
  New(second);
  EXPECT_EQ(N(142, *Summary("202603"), 9), 3);
  Stat(3, second, second);
  EXPECT_EQ(Records("2").size(), 1u);
  EXPECT_EQ(N(142, *Summary("202603"), 9), 0);
  EXPECT_EQ(N(142, *Summary("202603"), 11), 0);
}

TEST_F(SalesStatsTest, MovedDates) {
  // Inside the current month: the record takes the new date.
  Line l = Position("20260310", "10", "1000");
  New(l);
  Stat(2, Position("20260312", "10", "1000"), l);
  auto pos = Records("2");
  ASSERT_EQ(pos.size(), 1u);
  EXPECT_EQ(F(142, pos[0], 1), "20260312");
  EXPECT_EQ(N(142, pos[0], 26), 1);
  EXPECT_EQ(N(142, pos[0], 24), 1);

  // A record of a closed month: nothing is written.
  Line feb = Position("20260210", "5", "500", {{11, "30"}}, {{12, "30"}});
  New(feb);
  auto all = recs.All(142);
  Stat(2, Position("20260305", "6", "600", {{11, "30"}}, {{12, "30"}}), feb);
  EXPECT_EQ(recs.All(142), all);
}

TEST_F(SalesStatsTest, PositionsAndOrdersThatAreNotCounted) {
  Line l = Position("20260310", "10", "1000");
  struct Case {
    const char* what;
    std::function<void()> call;
  } cases[] = {
      {"mode 5", [&] { Stat(5, l, l); }},
      {"mode 0", [&] { Stat(0, l, l); }},
      {"position not marked in field 57", [&] { New(Position("20260310", "1", "1", {{57, "0"}})); }},
      {"unchanged dispo key in mode 2",
       [&] { Stat(2, Position("20260310", "2", "2", {{57, "0"}}), Position("20260310", "1", "1", {{57, "0"}})); }},
      {"other document kind", [&] { New(Position("20260310", "1", "1", {{1, "B"}})); }},
      {"second kind without AEstatGZ", [&] { New(Position("20260310", "1", "1", {{1, "G"}})); }},
      {"deleted position of status 40", [&] { Stat(3, Position("20260310", "1", "1", {{3, "40"}}), l); }},
      {"header code of GV_rest position 23", [&] {
         head = erptest::Record(38, {{1, "4711"}, {13, "K1"}, {7, "X"}});
         New(l);
         head = erptest::Record(38, {{1, "4711"}, {13, "K1"}});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.call();
    EXPECT_EQ(recs.Count(142), 0);
  }
  // A changed dispo key counts an unmarked position in mode 2 (its record
  // must exist to be re-keyed, so nothing is written here either).
  EXPECT_EQ(SysErrors(), 0u);
}

TEST_F(SalesStatsTest, CommissionOrders) {
  Line l = Position("20260310", "10", "1000");
  tc.Ini("ERP.INI", "[SLSDOC]\nAEstat=Y\nAESTATKOMM=2\n");
  head = erptest::Record(38, {{1, "4711"}, {13, "K1"}, {8, "K"}});
  New(l);
  EXPECT_EQ(recs.Count(142), 0);
  // Mode 1: an order referring to a commission order is not counted.
  tc.Ini("ERP.INI", "[SLSDOC]\nAEstat=Y\nAESTATKOMM=1\n");
  recs.Rec(38, {{1, "4000"}, {13, "K1"}, {8, "K"}});
  head = erptest::Record(38, {{1, "4711"}, {13, "K1"}, {138, "4000"}});
  New(l);
  EXPECT_EQ(recs.Count(142), 0);
  // Referring to an ordinary order (or one that cannot be read) counts.
  head = erptest::Record(38, {{1, "4711"}, {13, "K1"}, {138, "4001"}});
  New(l);
  EXPECT_EQ(Records("2").size(), 1u);
}

TEST_F(SalesStatsTest, SwitchedOff) {
  tc.Ini("ERP.INI", "[SLSDOC]\nAEstat=N\n");
  New(Position("20260310", "10", "1000"));
  EXPECT_EQ(recs.Count(142), 0);
}

TEST_F(SalesStatsTest, LockedRecordIsReportedAndNothingChanges) {
  Line l = Position("20260310", "10", "1000");
  New(l);
  long other = tc.App("OTHER");
  SCString key(erptest::KeyRecord(142, {{1, "20260310"}, {2, "P-1"}, {3, "K1"}, {4, "4711"}, {5, "10"}, {6, "0"}}));
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(other, rtype::VKSTATISTIK, 1, 1, key, isn), 0u);
  auto all = recs.All(142);
  Stat(2, Position("20260310", "15", "1500"), l);
  EXPECT_EQ(SysErrors(), 1u);
  EXPECT_EQ(recs.All(142), all);
  DbsUnlock(other, rtype::VKSTATISTIK, 3, 0);
}

}  // namespace

namespace {

TEST_F(SalesStatsTest, RecordTypeWithoutField32KeepsNoStatistics) {
  std::string dd;
  for (const auto& line : {"table 142 VKSTATISTIK", "field 1 DATUM d", "field 2 TEILENR C25", "field 3 KUNDE C8",
                           "field 4 BELEGNR n7", "field 5 POSNR n5", "field 6 UPOS n4", "field 9 MENGE N9.3",
                           "field 11 NETTOWERT N11.2", "field 23 SATZART C1", "index 1 unique 1 2 3 4 5 6",
                           "index 5 4 5 6"})
    dd += std::string(line) + "\n";
  tc.File("dictionary/142-vkstatistik.dd", dd);
  rt::dd::SetProcessDictionary(nullptr);
  New(Position("20260310", "10", "1000"));
  EXPECT_EQ(recs.Count(142), 0);
  rt::dd::SetProcessDictionary(nullptr);
}

}  // namespace
