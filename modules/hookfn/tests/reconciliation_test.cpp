// The customer-order reconciliation KA_AB_Abgleich: check and repair runs,
// values, gross profit, surcharges, sets, call-off orders, header discounts
// and state, locks, missing records and the script entry.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "reconciliation_fixture.h"
#include "runlib/b2c.h"
#include "store_faults.h"

namespace recontest {
namespace {

// An order with deliberate inconsistencies:
//  pos 1  K line, consistent with its disposition;
//  pos 2  K line with a wrong order kind, a disposition state differing from
//         the line's, another store, and value fields that do not match
//         price x quantity;
//  pos 3  K line without a disposition;
//  pos 4  a line whose type letter is no line type.
class InconsistentOrder : public ReconTest {
 public:
  void SetUp() override {
    ReconTest::SetUp();
    Header({{38, "500"}, {3, "10"}, {4, "10"}});
    Line("K", 1, 0,
         {{57, "1"}, {46, "2"}, {18, "1"}, {47, "1"}, {23, "10"}, {50, "100"}, {25, "100"}, {24, "100"}, {78, "100"},
          {52, "L01"}});
    Dispo(1, 0, {{22, "10"}, {26, "10"}, {37, "1"}, {8, "L01"}, {36, "10"}});
    Line("K", 2, 0,
         {{57, "1"}, {46, "2"}, {47, "1"}, {8, "XX"}, {23, "5"}, {50, "30"}, {25, "20"}, {24, "20"}, {78, "20"},
          {52, "L01"}});
    Dispo(2, 0, {{2, "10"}, {22, "4"}, {26, "2"}, {37, "1"}, {8, "L02"}, {36, "5"}});
    Line("K", 3, 0, {{57, "1"}, {46, "2"}});
    Line("Q", 4, 0);
  }
};

TEST_F(InconsistentOrder, CheckRunListsEveryFindingAndWritesNothing) {
  std::string before = Snapshot();
  EXPECT_EQ(Run(2, 1), 0);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(count, static_cast<long>(Entries().size()));

  auto e1 = Errors(1);
  ASSERT_EQ(e1.size(), 1u);
  EXPECT_EQ(e1[0].found, "Q");
  auto e2 = Errors(2);
  ASSERT_EQ(e2.size(), 1u);
  EXPECT_EQ(e2[0].found, "XX");
  EXPECT_EQ(e2[0].expected, "AU");
  EXPECT_EQ(F(47, e2[0].record, 11), "2");
  ASSERT_EQ(Errors(3).size(), 1u);
  EXPECT_EQ(F(47, Errors(3)[0].record, 11), "3");
  auto e7 = Errors(7);
  ASSERT_EQ(e7.size(), 1u);
  EXPECT_EQ(e7[0].found, "10");
  EXPECT_EQ(e7[0].expected, "20");
  auto e38 = Errors(38);
  ASSERT_EQ(e38.size(), 1u);
  EXPECT_EQ(e38[0].found, "L01");
  EXPECT_EQ(e38[0].expected, "L02");

  // Remaining values of pos 2: 5 x 2 = 10 (stored 20), line value 5 x 4 = 20
  // (stored 30).
  std::vector<std::string> fields;
  for (const auto& e : Errors(33)) fields.push_back(e.text);
  EXPECT_NE(std::find(fields.begin(), fields.end(), "F33: Positionswert fehlerhaft, Feld F25"), fields.end());
  EXPECT_NE(std::find(fields.begin(), fields.end(), "F33: Positionswert fehlerhaft, Feld F50"), fields.end());
  for (const auto& e : Errors(33))
    if (e.text.find("F50") != std::string::npos) {
      EXPECT_EQ(e.found, "30.00");
      EXPECT_EQ(e.expected, "20");
    }

  // The header comes back recomputed: 100 + 20 + 0.
  EXPECT_DOUBLE_EQ(HN(38), 120);
  auto e25 = Errors(25);
  ASSERT_FALSE(e25.empty());
  EXPECT_EQ(e25[0].text, "F25: Auftragswert im Kopf fehlerhaft, Feld F38");
  EXPECT_EQ(e25[0].found, "500.00");
  EXPECT_EQ(e25[0].record, std::string(e25[0].record.size(), ' '));
  EXPECT_EQ(HF(3), "20");
  EXPECT_EQ(HF(4), "20");
  auto e28 = Errors(28);
  ASSERT_EQ(e28.size(), 1u);
  EXPECT_EQ(e28[0].found, "1010");
  EXPECT_EQ(e28[0].expected, "2020");
}

TEST_F(InconsistentOrder, RepairRunCorrectsLinesDispositionsAndHeader) {
  EXPECT_EQ(Run(3, 1), 0);
  EXPECT_GT(count, 0);
  std::string p2 = LineRec(2, 0);
  EXPECT_EQ(F(47, p2, 8), "AU");
  EXPECT_EQ(F(47, p2, 52), "L02");
  EXPECT_DOUBLE_EQ(N(47, p2, 50), 20);
  EXPECT_DOUBLE_EQ(N(47, p2, 25), 10);
  EXPECT_DOUBLE_EQ(N(47, p2, 24), 10);
  EXPECT_EQ(F(47, p2, 5), "260316");
  std::string d2 = DispoRec(2, 0);
  EXPECT_EQ(F(23, d2, 2), "20");
  EXPECT_EQ(F(23, d2, 57), "TST");
  std::string h = HeaderRec();
  EXPECT_DOUBLE_EQ(N(38, h, 38), 120);
  EXPECT_EQ(F(38, h, 3), "20");
  EXPECT_EQ(F(38, h, 12), "260316");
  EXPECT_EQ(F(38, h, 100), "0");
  // The line of unknown type and the line without disposition stay as they were.
  EXPECT_EQ(F(47, LineRec(4, 0), 5), "000000");
  EXPECT_EQ(DispoRec(3, 0), "");
  // A second repair run finds nothing left to repair in the lines.
  EXPECT_EQ(Run(3, 1), 0);
  EXPECT_FALSE(Has(2));
  EXPECT_FALSE(Has(7));
  EXPECT_FALSE(Has(33));
  EXPECT_FALSE(Has(25));
  EXPECT_TRUE(Has(1));
  EXPECT_TRUE(Has(3));
}

TEST_F(InconsistentOrder, ModeOneCorrectsWithoutListing) {
  EXPECT_EQ(Run(1), 0);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(list, "");
  std::string p2 = LineRec(2, 0);
  EXPECT_EQ(F(47, p2, 8), "AU");
  // Without the quiet flag only a missing gross value is filled in.
  EXPECT_DOUBLE_EQ(N(47, p2, 50), 30);
  EXPECT_DOUBLE_EQ(N(38, HeaderRec(), 38), 130);
}

TEST_F(InconsistentOrder, ModeFourRecomputesTheLineValues) {
  EXPECT_EQ(Run(4), 0);
  EXPECT_EQ(count, 0);
  EXPECT_DOUBLE_EQ(N(47, LineRec(2, 0), 50), 20);
  EXPECT_EQ(F(47, LineRec(2, 0), 22), "0");
}

TEST_F(InconsistentOrder, ModeFiveGivesTheOpenValueAndWritesNothing) {
  std::string before = Snapshot();
  EXPECT_EQ(Run(5), 0);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(count, 0);
  // Remaining values 100 (pos 1) + 10 (pos 2, recomputed in memory).
  EXPECT_EQ(valueText.GetLength(), DDl(rtype::POSITION, 25));
  EXPECT_EQ(TrimBlanks(valueText).str(), "110.00");
}

TEST_F(ReconTest, ModeFiveTakesTheHeaderDiscountsOff) {
  Header({{37, "10"}});
  Line("K", 1, 0, {{57, "1"}, {46, "2"}, {18, "1"}, {47, "1"}, {23, "10"}, {50, "100"}, {25, "100"}});
  Dispo(1, 0, {{22, "10"}, {26, "10"}, {37, "1"}});
  Line("K", 2, 0, {{57, "1"}, {46, "2"}, {47, "0"}, {23, "10"}, {50, "50"}, {25, "50"}});
  Dispo(2, 0, {{22, "5"}, {26, "5"}, {37, "1"}});
  EXPECT_EQ(Run(5), 0);
  // Pos 2 is not released for delivery (47.47 not "1"): out of the sums.
  EXPECT_EQ(TrimBlanks(valueText).str(), "90.00");
}

TEST_F(ReconTest, DiscountLargerThanTheRemainingValueGivesZero) {
  Header({{91, "500"}});
  Line("K", 1, 0, {{57, "1"}, {46, "2"}, {18, "1"}, {47, "1"}, {23, "10"}, {50, "100"}, {25, "100"}});
  Dispo(1, 0, {{22, "10"}, {26, "10"}, {37, "1"}});
  EXPECT_EQ(Run(5), 0);
  EXPECT_EQ(TrimBlanks(valueText).str(), "0.00");
}

TEST_F(ReconTest, UnknownModeIsRefused) {
  Header();
  std::string before = Snapshot();
  for (long mode : {0L, 6L, -1L}) {
    EXPECT_EQ(Run(mode), -1) << mode;
    EXPECT_EQ(count, 0);
    EXPECT_EQ(list, "");
  }
  EXPECT_EQ(Snapshot(), before);
}

// ---------------------------------------------------------------- bad input

TEST_F(InconsistentOrder, LineLockedByAnotherApplicationWritesNothing) {
  long other = tc.App("SLSDOC");
  SCString rec(LineRec(2, 0));
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(other, rtype::POSITION, 1, 1, rec, isn), 0u);
  std::string before = Snapshot();
  EXPECT_EQ(Run(3, 1), -1);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(SysErrors(), 1u);
  // The check run reads only: the lock does not hinder it.
  EXPECT_EQ(Run(2, 1), 0);
  EXPECT_TRUE(Has(2));
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(InconsistentOrder, HeaderOrDispositionLockedByAnotherApplication) {
  long other = tc.App("SLSDOC");
  std::string before = Snapshot();
  SCString d(DispoRec(1, 0));
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(other, rtype::DISPOSATZ, 1, 4, d, isn), 0u);
  EXPECT_EQ(Run(1), -1);
  EXPECT_EQ(Snapshot(), before);
  DbsUnlockDB(other);
  SCString h(HeaderRec());
  ASSERT_EQ(DbsSelect(other, rtype::AUFTRAGSKOPF, 1, 1, h, isn), 0u);
  EXPECT_EQ(Run(1), -1);
  EXPECT_EQ(Snapshot(), before);
  DbsUnlockDB(other);
  EXPECT_EQ(Run(1), 0);
  EXPECT_EQ(F(47, LineRec(2, 0), 8), "AU");
}

// A writing run whose last write fails takes back the corrections it had
// already stored: here the header vanished while the caller held it.
TEST_F(InconsistentOrder, FailedWriteLeavesTheOrderAsItWas) {
  for (long mode : {1L, 3L, 4L}) {
    SCOPED_TRACE(mode);
    header = SCString(HeaderRec());
    SCString gone(header);
    ASSERT_EQ(DbsDelete(appl, headerRt, gone, headerIsn), 0u);
    std::string before = Snapshot();
    size_t errors = SysErrors();
    EXPECT_EQ(KA_AB_Abgleich(static_cast<unsigned long>(appl), inst, data, header, static_cast<long>(headerIsn),
                             headerRt, mode, 1, valueText, count, list),
              -1);
    EXPECT_EQ(Snapshot(), before) << "line 2 keeps its wrong order kind";
    EXPECT_EQ(SysErrors(), errors + 1);
    Header({{38, "500"}, {3, "10"}, {4, "10"}});
  }
  // With its header in place the same run stores its corrections.
  EXPECT_EQ(Run(1), 0);
  EXPECT_EQ(F(47, LineRec(2, 0), 8), "AU");
}

// A net value that cannot be stored fails the run; the header and the lines
// stored before it are taken back.
TEST_F(ReconTest, NetValueThatCannotBeStoredFailsTheRun) {
  Start("[SLSDOC]\nNETTOWERTF112=Y\n");
  Header({{37, "10"}, {85, "5"}, {100, "1"}});
  Line("K", 1, 0, {{57, "1"}, {46, "2"}, {18, "1"}, {50, "200"}, {25, "200"}});
  Dispo(1, 0);
  std::string why;
  ASSERT_TRUE(storefaults::FailWritesAfter(tc, rtype::AUFTRAGSKOPF, rtype::POSITION, why)) << why;
  std::string before = Snapshot();
  size_t errors = SysErrors();
  EXPECT_EQ(Run(1), -1);
  EXPECT_EQ(Snapshot(), before);
  EXPECT_EQ(SysErrors(), errors + 1);
}

TEST_F(ReconTest, OrderWithoutPositionsGetsTheEmptyOrderState) {
  Header({{38, "75"}, {3, "40"}, {4, "50"}});
  EXPECT_EQ(Run(1), 0);
  std::string h = HeaderRec();
  EXPECT_DOUBLE_EQ(N(38, h, 38), 0);
  EXPECT_EQ(F(38, h, 3), "10");
  EXPECT_EQ(F(38, h, 4), "10");
  EXPECT_DOUBLE_EQ(N(38, h, 195), 100);
}

TEST_F(ReconTest, UnchangedHeaderIsNotStoredAgain) {
  Header();
  EXPECT_EQ(Run(1), 0);
  std::string first = HeaderRec();
  EXPECT_EQ(F(38, first, 12), "260316");
  // Change the stamp behind the run's back: an unchanged header keeps it.
  SCString h(first);
  h.str().replace(static_cast<size_t>(DDp(rtype::AUFTRAGSKOPF, 12) - 1), 6, "250101");
  ASSERT_EQ(DbsUpdate(appl, rtype::AUFTRAGSKOPF, h, headerIsn, 0), 0u);
  EXPECT_EQ(Run(1), 0);
  EXPECT_EQ(F(38, HeaderRec(), 12), "250101");
}

TEST_F(ReconTest, MissingDispositionIsListedAndLeftAlone) {
  Header();
  Line("K", 1, 0, {{57, "1"}, {46, "2"}, {23, "10"}, {52, "L01"}, {55, "P1"}});
  EXPECT_EQ(Run(3, 3), 0);
  ASSERT_EQ(Errors(3).size(), 1u);
  EXPECT_FALSE(Has(37));
  EXPECT_FALSE(Has(38));
  EXPECT_EQ(SysErrors(), 0u);
  EXPECT_EQ(F(47, LineRec(1, 0), 52), "L01");
  EXPECT_EQ(recs.Count(23), 0);
}

// ---------------------------------------------------------------- line checks

TEST_F(ReconTest, SequenceRulesOfTheLineTypes) {
  Header();
  Line("S", 1, 0, {{46, "1"}, {57, "0"}});  // S heading a position
  Line("Z", 2, 0);                          // Z heading a position
  Line("G", 3, 0);                          // G outside a call-off order
  Line("A", 4, 0);                          // A without the down-payment kind
  Line("K", 5, 0, {{57, "1"}, {46, "2"}});
  Line("K", 5, 1, {{57, "1"}, {46, "2"}});  // K as follow-up line
  Line("G", 5, 2);                          // G as follow-up line
  Line("A", 5, 3);                          // A as follow-up line
  Line("Z", 5, 4);                          // Z after a K head: fine
  Line("T", 5, 5);                          // type 5: no rule
  EXPECT_EQ(Run(2), 0);
  for (int nr : {12, 14, 13, 15, 16, 18, 20}) EXPECT_EQ(Errors(nr).size(), 1u) << nr;
  EXPECT_FALSE(Has(19));
  EXPECT_FALSE(Has(11));
  EXPECT_FALSE(Has(17));
}

TEST_F(ReconTest, SetFlagsOfKLines) {
  Header();
  // Pos 1: a set head whose flags say "no set"; pos 2: a plain K line whose
  // flags say "set".
  Line("K", 1, 0, {{46, "2"}, {57, "1"}});
  Line("S", 1, 1, {{46, "1"}, {57, "0"}});
  Line("K", 2, 0, {{46, "1"}, {57, "0"}});
  Line("K", 3, 0, {{46, "2"}, {57, "1"}});
  Line("S", 4, 1, {{46, "1"}, {57, "0"}});  // set component of the next position: no set head for pos 3
  EXPECT_EQ(Run(2), 0);
  auto e22 = Errors(22);
  ASSERT_EQ(e22.size(), 1u);
  EXPECT_EQ(e22[0].found, "21");
  EXPECT_EQ(e22[0].expected, "10");
  auto e23 = Errors(23);
  ASSERT_EQ(e23.size(), 1u);
  EXPECT_EQ(e23[0].found, "F46= 1, F57= 0");
  EXPECT_EQ(e23[0].expected, "F46= 2, F57= 1");
  EXPECT_EQ(F(47, e23[0].record, 11), "2");
}

TEST_F(ReconTest, ConsignmentOrderWithoutConsignmentStores) {
  Header({{8, "K"}});
  Line("K", 1, 0, {{46, "2"}, {57, "1"}});
  EXPECT_EQ(Run(3), 0);
  EXPECT_TRUE(Has(39));
  EXPECT_TRUE(Has(41));
  EXPECT_FALSE(Has(40));
}

TEST_F(ReconTest, ConsignmentStoresOutsideAConsignmentOrder) {
  Header({{66, "KL1"}});
  Line("K", 1, 0, {{46, "2"}, {57, "1"}, {16, "KL2"}});
  EXPECT_EQ(Run(3), 0);
  ASSERT_TRUE(Has(40));
  EXPECT_EQ(Errors(40)[0].found, "KL1");
  ASSERT_TRUE(Has(42));
  EXPECT_EQ(Errors(42)[0].found, "KL2");
  EXPECT_EQ(F(47, LineRec(1, 0), 16), "");
}

TEST_F(ReconTest, DispositionStatesOfSetsCreditNotesAndCallOffs) {
  Header({{6, "CU"}});  // credit note
  Line("K", 1, 0, {{46, "2"}, {57, "1"}, {8, "CU"}});
  Dispo(1, 0, {{2, "20"}, {1, "E"}});
  EXPECT_EQ(Run(3), 0);
  auto e5 = Errors(5);
  ASSERT_EQ(e5.size(), 1u);
  EXPECT_EQ(e5[0].found, "20");
  EXPECT_EQ(e5[0].expected, "01");
  auto e10 = Errors(10);
  ASSERT_EQ(e10.size(), 1u);
  EXPECT_EQ(e10[0].found, "E");
  std::string d = DispoRec(1, 0);
  EXPECT_EQ(F(23, d, 2), "01");
  EXPECT_EQ(F(23, d, 1), "");
}

TEST_F(ReconTest, HeaderStateCountsOnlyTheLinesThatCarryState) {
  Header();
  Line("K", 1, 0, {{46, "2"}, {57, "1"}, {3, "30"}, {2, "E"}});  // done below the threshold 40: not counted
  Line("K", 2, 0, {{46, "2"}, {57, "1"}, {3, "50"}, {2, "E"}});  // done: highest and lowest, not lowest open
  Line("K", 3, 0, {{46, "2"}, {57, "1"}, {3, "20"}});
  Line("K", 4, 0, {{46, "1"}, {57, "0"}, {3, "10"}});  // set head that carries no value: not counted
  Line("S", 4, 1, {{46, "1"}, {57, "0"}, {3, "20"}});
  EXPECT_EQ(Run(2), 0);
  EXPECT_EQ(HF(3), "20");
  EXPECT_EQ(HF(4), "50");
  EXPECT_EQ(HF(2), "");
}

// ---------------------------------------------------------------- values

TEST_F(ReconTest, ForeignCurrencyValuesGoThroughTheExchangeRate) {
  Start("[SLSDOC]\nROHPRS0=N\n");
  Header();
  recs.Rec(6, {{3, "P-1"}, {22, "3"}, {23, "1"}});
  Line("K", 1, 0,
       {{57, "1"}, {46, "2"}, {13, "P-1"}, {21, "USD"}, {20, "2"}, {23, "10"}, {50, "100"}, {25, "100"},
        {24, "100"}, {51, "0"}});
  Dispo(1, 0, {{22, "10"}, {26, "10"}, {37, "1"}, {34, "1"}, {36, "10"}});
  Line("Z", 1, 1, {{21, "USD"}, {20, "2"}, {25, "100"}, {30, "10"}});
  EXPECT_EQ(Run(3, 3), 0);
  std::string k = LineRec(1, 0);
  EXPECT_DOUBLE_EQ(N(23, DispoRec(1, 0), 36), 5);  // 10 USD at 2 USD per EUR
  EXPECT_DOUBLE_EQ(N(47, k, 24), 50);
  // Raw price 3 EUR = 6 USD per unit, 10 units: gross profit 100 - 60.
  EXPECT_DOUBLE_EQ(N(47, k, 51), 40);
  auto e37 = Errors(37);
  ASSERT_EQ(e37.size(), 1u);
  EXPECT_EQ(e37[0].text, "F37: Positionswert fehlerhaft, Dispofeld F36");
  std::string z = LineRec(1, 1);
  EXPECT_DOUBLE_EQ(N(47, z, 28), 10);
  EXPECT_DOUBLE_EQ(N(47, z, 29), 5);
}

TEST_F(ReconTest, PriceUnitZeroCountsAsOneAndRemainingValuesOfGLines) {
  Header({{6, "RA"}});
  Line("G", 1, 0, {{23, "2"}, {8, "RA"}});
  Dispo(1, 0, {{2, "08"}, {22, "50"}, {26, "10"}, {37, "0"}});
  EXPECT_EQ(Run(3, 1), 0);
  std::string g = LineRec(1, 0);
  EXPECT_DOUBLE_EQ(N(47, g, 78), 100);
  EXPECT_DOUBLE_EQ(N(47, g, 25), 100);  // a G line's remaining value uses the full quantity
  EXPECT_DOUBLE_EQ(N(47, g, 50), 100);
}

TEST_F(ReconTest, OwnRawPriceOfThePositionWins) {
  Header();
  recs.Rec(6, {{3, "P-1"}, {22, "99"}, {23, "1"}});
  Line("K", 1, 0, {{57, "1"}, {46, "2"}, {13, "P-1"}, {23, "25"}, {50, "100"}, {78, "10"}, {58, "5"}});
  Dispo(1, 0, {{22, "4"}, {26, "4"}, {37, "10"}});
  EXPECT_EQ(Run(2, 2), 0);
  // 5 per price unit 10, 4 units: raw cost 2.
  auto e33 = Errors(33);
  ASSERT_EQ(e33.size(), 1u);
  EXPECT_EQ(e33[0].text, "F33: Positionswert fehlerhaft, Feld F51");
  EXPECT_EQ(e33[0].expected, "98");
  EXPECT_DOUBLE_EQ(HN(39), 98);
}

TEST_F(ReconTest, GrossProfitNeedsOptionTwoAndAModeThatLists) {
  Header();
  Line("K", 1, 0, {{57, "1"}, {46, "2"}, {23, "100"}, {50, "100"}, {25, "100"}, {24, "100"}, {78, "100"}, {51, "7"}});
  Dispo(1, 0, {{22, "1"}, {26, "1"}, {36, "100"}});
  for (long options : {0L, 1L}) {
    EXPECT_EQ(Run(3, options), 0);
    EXPECT_FALSE(Has(33)) << options;
  }
  EXPECT_EQ(Run(1), 0);
  EXPECT_DOUBLE_EQ(N(47, LineRec(1, 0), 51), 7);
  // No raw price anywhere and ROHPRS0: the gross profit is the line value.
  Start("[SLSDOC]\nROHPRS0=Y\n");
  EXPECT_EQ(Run(3, 2), 0);
  EXPECT_DOUBLE_EQ(N(47, LineRec(1, 0), 51), 100);
}

TEST_F(ReconTest, RawPriceFromTheProductionOrderDispositions) {
  struct Case {
    const char* name;
    const char* lineDate;
    std::vector<std::pair<std::string, std::string>> dispos;  // due date, part
    double expected;  // raw price per unit
  } cases[] = {
      {"same and next month: the first from the line's date", "20240315",
       {{"20240320", "P-1"}, {"20240410", "P-1"}}, 7},
      {"month before after the forward search", "20240315", {{"20240229", "P-1"}, {"20240601", "P-2"}}, 7},
      {"earlier in the line's own month: not taken", "20240315", {{"20240310", "P-1"}, {"20240601", "P-2"}}, 0},
      {"nothing at or after the key", "20240315", {{"20240229", "P-1"}}, 0},
      {"December line, January disposition", "20231215", {{"20240105", "P-1"}}, 7},
      {"January line, December disposition", "20240110", {{"20231220", "P-1"}, {"20240601", "P-2"}}, 7},
      {"January line, December two years back", "20240110", {{"20221220", "P-1"}, {"20240601", "P-2"}}, 0},
      {"no line date", "00000000", {{"20240320", "P-1"}}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    erptest::TestCompany co;
    erptest::Records r(co);
    co.Ini("ERP.INI", "[GENERAL]\nLWKZ=EUR\n[GLOBALS]\nGV_rest=\"" + Rest() +
                          "\"\nGV_bukennz=\"          A   B\"\n[PRDCHK]\nROHausFA=Y\n[SLSDOC]\nROHPRS0=Y\n");
    long a = co.App("PRDCHK");
    rt::ApplScope s(a);
    unsigned long hisn = r.Rec(38, {{1, "1001"}, {6, "AU"}});
    r.Rec(47, {{1, "K"}, {9, "A"}, {10, "1001"}, {11, "1"}, {12, "0"}, {8, "AU"}, {3, "20"}, {46, "2"}, {57, "1"},
               {13, "P-1"}, {6, c.lineDate}, {50, "100"}});
    r.Rec(23, {{9, "A"}, {11, "1001"}, {12, "1"}, {40, "0"}, {2, "20"}, {22, "1"}, {26, "1"}});
    long fa = 500;
    for (const auto& d : c.dispos)
      r.Rec(23, {{9, "F"}, {11, std::to_string(fa++)}, {4, d.first}, {7, d.second}, {36, "14"}, {37, "2"}});
    SCString h(*r.Find(38, 1, {{1, "1001"}})), v, l;
    long n = 0;
    HookRtInstance in;
    HookRtDataMWI dat(7201);
    EXPECT_EQ(KA_AB_Abgleich(static_cast<unsigned long>(a), in, dat, h, static_cast<long>(hisn), 38, 2, 2, v, n, l),
              0);
    EXPECT_DOUBLE_EQ(erptest::Records::Number(38, h.str(), 39), 100 - c.expected);
  }
}

TEST_F(ReconTest, RawPriceOfAProductionDispositionWithoutPriceUnitOrFactor) {
  Start("[PRDCHK]\nROHausFA=Y\n[SLSDOC]\nROHPRS0=Y\n");
  Header();
  Line("K", 1, 0, {{57, "1"}, {46, "2"}, {13, "P-1"}, {6, "20240315"}, {50, "100"}});
  Dispo(1, 0, {{22, "1"}, {26, "1"}});
  recs.Rec(23, {{9, "F"}, {11, "500"}, {4, "20240320"}, {7, "P-1"}, {36, "8.5"}});
  EXPECT_EQ(Run(2, 2), 0);
  EXPECT_DOUBLE_EQ(HN(39), 91.5);
}

// ---------------------------------------------------------------- sums

TEST_F(ReconTest, SurchargesOfAValueCarryingKLine) {
  Start("[SLSDOC]\nNETTOWERTF112=Y\n");
  Header();
  Line("K", 1, 0, {{57, "1"}, {46, "2"}, {50, "100"}, {25, "100"}});
  Line("Z", 1, 1, {{30, "10"}});
  Line("Z", 1, 2, {{30, "10"}, {79, "1"}});
  EXPECT_EQ(Run(1), 0);
  EXPECT_DOUBLE_EQ(N(38, HeaderRec(), 38), 121);
  EXPECT_DOUBLE_EQ(N(47, LineRec(1, 0), 112), 121);
}

TEST_F(ReconTest, FixedSurchargeGoesToTheFirstSLineOnly) {
  Start("[SLSDOC]\nNETTOWERTF112=Y\n");
  Header();
  Line("K", 1, 0, {{57, "0"}, {46, "1"}});
  Dispo(1, 0);
  Line("Z", 1, 1, {{28, "5"}});
  Line("S", 1, 2, {{57, "0"}, {46, "1"}, {50, "30"}, {25, "30"}});
  Dispo(1, 2, {{2, "02"}});
  Line("S", 1, 3, {{57, "0"}, {46, "1"}, {50, "70"}, {25, "70"}});
  Dispo(1, 3, {{2, "02"}});
  EXPECT_EQ(Run(1), 0);
  EXPECT_DOUBLE_EQ(N(47, LineRec(1, 2), 112), 35);
  EXPECT_DOUBLE_EQ(N(47, LineRec(1, 3), 112), 70);
  EXPECT_DOUBLE_EQ(N(38, HeaderRec(), 38), 105);
}

TEST_F(ReconTest, SurchargeAfterTheSLinesReachesNoneOfThem) {
  Start("[SLSDOC]\nNETTOWERTF112=Y\n");
  Header();
  Line("K", 1, 0, {{57, "0"}, {46, "1"}});
  Dispo(1, 0);
  Line("S", 1, 1, {{57, "0"}, {46, "1"}, {50, "30"}, {25, "30"}});
  Dispo(1, 1, {{2, "02"}});
  Line("Z", 1, 2, {{28, "5"}});
  EXPECT_EQ(Run(1), 0);
  EXPECT_DOUBLE_EQ(N(38, HeaderRec(), 38), 30);
  EXPECT_DOUBLE_EQ(N(47, LineRec(1, 1), 112), 30);
}

TEST_F(ReconTest, GroupCodeInTwoHeaderSlotsCountsTwice) {
  Start("[SLSDOC]\nPGrabatt=Y\n");
  Header({{207, "GR1"}, {213, "10"}, {209, "GR1"}, {215, "5"}});
  Line("K", 1, 0, {{57, "1"}, {46, "2"}, {18, "1"}, {158, "GR1"}, {50, "200"}, {25, "200"}});
  Dispo(1, 0);
  EXPECT_EQ(Run(2), 0);
  EXPECT_DOUBLE_EQ(HN(252), 30);
  EXPECT_DOUBLE_EQ(HN(219), 400);
  EXPECT_DOUBLE_EQ(HN(95), -200);
  // Without the PGrabatt switch there is no group discount.
  Start("[SLSDOC]\nPGrabatt=N\n");
  EXPECT_EQ(Run(2), 0);
  EXPECT_DOUBLE_EQ(HN(252), 0);
  EXPECT_DOUBLE_EQ(HN(95), 200);
}

TEST_F(ReconTest, PositionGroupDiscountFromTheHeader) {
  Start("[SLSDOC]\nPGrabatt=Y\n");
  Header({{207, "GR1"}, {213, "10"}, {208, "GR2"}, {214, "0"}});
  Line("K", 1, 0, {{57, "1"}, {46, "2"}, {18, "1"}, {158, "GR1"}, {50, "200"}, {25, "200"}});
  Dispo(1, 0);
  Line("K", 2, 0, {{57, "1"}, {46, "2"}, {18, "1"}, {158, "GR3"}, {50, "50"}, {25, "50"}});
  Dispo(2, 0);
  EXPECT_EQ(Run(2), 0);
  EXPECT_DOUBLE_EQ(HN(252), 20);
  EXPECT_DOUBLE_EQ(HN(219), 200);
  EXPECT_DOUBLE_EQ(HN(95), 50);
  EXPECT_DOUBLE_EQ(HN(90), 230);
}

TEST_F(ReconTest, HeaderDiscounts) {
  struct Case {
    const char* name;
    FieldValues header;
    double net;        // header field 90
    double remaining;  // mode 5 value text
  } cases[] = {
      {"percentage wins over the amount", {{37, "10"}, {91, "50"}}, 180, 180},
      {"amount spread over nothing remaining", {{91, "50"}, {104, "1"}}, 200, 0},
      {"second percentage from what is left", {{37, "10"}, {85, "5"}, {100, "1"}}, 171, 171},
      {"second percentage from the full value", {{37, "10"}, {85, "5"}, {100, "0"}}, 170, 170},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    erptest::TestCompany co;
    erptest::Records r(co);
    co.Ini("ERP.INI", "[GENERAL]\nLWKZ=EUR\n[GLOBALS]\nGV_rest=\"" + Rest() +
                          "\"\nGV_bukennz=\"          A   B\"\n");
    long a = co.App("PRDCHK");
    rt::ApplScope s(a);
    FieldValues hv = {{1, "1001"}, {6, "AU"}};
    hv.insert(hv.end(), c.header.begin(), c.header.end());
    unsigned long hisn = r.Rec(38, hv);
    bool nothingRemains = std::string(c.name).find("nothing") != std::string::npos;
    r.Rec(47, {{1, "K"}, {9, "A"}, {10, "1001"}, {11, "1"}, {12, "0"}, {8, "AU"}, {3, "20"}, {46, "2"}, {57, "1"},
               {18, "1"}, {47, "1"}, {50, "200"}, {25, nothingRemains ? "0" : "200"}});
    r.Rec(23, {{9, "A"}, {11, "1001"}, {12, "1"}, {40, "0"}, {2, "20"}});
    HookRtInstance in;
    HookRtDataMWI dat(7201);
    SCString h(*r.Find(38, 1, {{1, "1001"}})), v, l;
    long n = 0;
    EXPECT_EQ(KA_AB_Abgleich(static_cast<unsigned long>(a), in, dat, h, static_cast<long>(hisn), 38, 2, 0, v, n, l),
              0);
    EXPECT_DOUBLE_EQ(erptest::Records::Number(38, h.str(), 90), c.net);
    h = SCString(*r.Find(38, 1, {{1, "1001"}}));
    EXPECT_EQ(KA_AB_Abgleich(static_cast<unsigned long>(a), in, dat, h, static_cast<long>(hisn), 38, 5, 0, v, n, l),
              0);
    EXPECT_DOUBLE_EQ(_iSCB2C::VAL(v), c.remaining);
  }
}

TEST_F(ReconTest, HeaderDiscountsReachTheLineNetValues) {
  Start("[SLSDOC]\nNETTOWERTF112=Y\n");
  Header({{37, "10"}, {85, "5"}, {100, "1"}});
  Line("K", 1, 0, {{57, "1"}, {46, "2"}, {18, "1"}, {50, "200"}, {25, "200"}});
  Dispo(1, 0);
  Line("K", 2, 0, {{57, "1"}, {46, "2"}, {18, "0"}, {50, "100"}, {25, "100"}});
  Dispo(2, 0);
  Line("K", 3, 0, {{57, "0"}, {46, "1"}, {18, "1"}});  // carries no value
  Dispo(3, 0);
  Line("S", 3, 1, {{57, "0"}, {46, "1"}, {18, "1"}, {50, "40"}, {25, "40"}});
  Dispo(3, 1, {{2, "02"}});
  EXPECT_EQ(Run(1), 0);
  EXPECT_DOUBLE_EQ(N(47, LineRec(1, 0), 112), 171);  // 200 - 20 - 9
  EXPECT_DOUBLE_EQ(N(47, LineRec(2, 0), 112), 100);  // takes no header discounts
  EXPECT_DOUBLE_EQ(N(47, LineRec(3, 0), 112), 0);
  EXPECT_DOUBLE_EQ(N(47, LineRec(3, 1), 112), 34.2);  // 40 - 4 - 1.80
  // Check and value runs leave the net values alone.
  std::string before = Snapshot();
  EXPECT_EQ(Run(2), 0);
  EXPECT_EQ(Run(5), 0);
  EXPECT_EQ(Snapshot(), before);
}

TEST_F(ReconTest, AmountDiscountBecomesAPercentageOfTheDiscountBase) {
  Start("[SLSDOC]\nNETTOWERTF112=Y\n");
  Header({{91, "100"}});
  Line("K", 1, 0, {{57, "1"}, {46, "2"}, {18, "1"}, {50, "400"}, {25, "400"}});
  Dispo(1, 0);
  Line("K", 2, 0, {{57, "1"}, {46, "2"}, {18, "1"}, {50, "600"}, {25, "600"}});
  Dispo(2, 0);
  EXPECT_EQ(Run(1), 0);
  EXPECT_DOUBLE_EQ(N(47, LineRec(1, 0), 112), 360);
  EXPECT_DOUBLE_EQ(N(47, LineRec(2, 0), 112), 540);
}

// ---------------------------------------------------------------- groups

TEST_F(ReconTest, SetHeadTakesItsValuesFromTheSetComponents) {
  Header();
  Line("K", 1, 0, {{57, "0"}, {46, "1"}, {50, "90"}, {51, "0"}, {78, "90"}});
  Dispo(1, 0, {{22, "1"}, {26, "1"}, {37, "1"}});
  Line("S", 1, 1, {{57, "0"}, {46, "1"}, {23, "30"}, {50, "30"}, {25, "30"}, {24, "30"}, {78, "30"}});
  Dispo(1, 1, {{2, "02"}, {22, "1"}, {26, "1"}, {37, "1"}});
  Line("S", 1, 2, {{57, "0"}, {46, "0"}, {23, "70"}, {50, "70"}, {25, "70"}, {24, "70"}, {78, "70"}});
  Dispo(1, 2, {{2, "02"}, {22, "1"}, {26, "1"}, {37, "1"}});
  EXPECT_EQ(Run(3, 1), 0);
  auto e30 = Errors(30);
  ASSERT_EQ(e30.size(), 2u);  // fields 50 and 78 (51 is 0 both ways)
  EXPECT_EQ(e30[0].text, "F30: Auftragswert im SET fehlerhaft, Feld F50");
  EXPECT_EQ(F(47, e30[0].record, 12), "0");
  auto e29 = Errors(29);
  ASSERT_EQ(e29.size(), 1u);
  EXPECT_EQ(e29[0].text, "F29: SET fehlerhaft, Kennung Feld F46");
  std::string k = LineRec(1, 0);
  EXPECT_DOUBLE_EQ(N(47, k, 50), 100);
  EXPECT_DOUBLE_EQ(N(47, k, 78), 100);
  EXPECT_DOUBLE_EQ(N(47, k, 23), 100);
  EXPECT_DOUBLE_EQ(N(47, k, 25), 100);
  EXPECT_DOUBLE_EQ(N(47, k, 24), 100);
  EXPECT_EQ(F(47, k, 22), "1");
  EXPECT_DOUBLE_EQ(N(23, DispoRec(1, 0), 36), 100);
  EXPECT_EQ(F(47, LineRec(1, 2), 46), "1");
  EXPECT_DOUBLE_EQ(N(38, HeaderRec(), 38), 100);
}

TEST_F(ReconTest, ValueCarryingKLineKeepsItsValuesAtTheGroupEnd) {
  Header();
  Line("K", 1, 0, {{57, "1"}, {46, "2"}, {50, "90"}});
  Line("Z", 1, 1);
  EXPECT_EQ(Run(3), 0);
  EXPECT_FALSE(Has(30));
  EXPECT_DOUBLE_EQ(N(47, LineRec(1, 0), 50), 90);
}

TEST_F(ReconTest, CallOffQuantitiesOfAGLine) {
  Header({{6, "RA"}});
  Line("G", 1, 0, {{3, "20"}, {8, "RA"}});
  Dispo(1, 0, {{2, "08"}, {22, "100"}, {23, "100"}, {34, "1"}});
  Line("K", 1, 1, {{46, "2"}, {57, "1"}, {8, "RA"}});
  Dispo(1, 1, {{22, "10"}, {34, "4"}, {25, "10"}});
  Line("K", 1, 2, {{46, "2"}, {57, "1"}, {8, "RA"}, {2, "E"}, {3, "10"}});
  Dispo(1, 2, {{22, "5"}, {1, "E"}, {2, "10"}});
  EXPECT_EQ(Run(3), 0);
  EXPECT_FALSE(Has(11));
  EXPECT_FALSE(Has(16));
  auto e9 = Errors(9);
  ASSERT_EQ(e9.size(), 2u);  // fields 23 and 25
  EXPECT_EQ(e9[0].text, "F9: Menge in G-Zeile fehlerhaft, Dispofeld F23");
  EXPECT_EQ(e9[0].found, "100.000");
  EXPECT_EQ(e9[0].expected, "55");
  std::string g = DispoRec(1, 0);
  EXPECT_DOUBLE_EQ(N(23, g, 23), 55);
  EXPECT_DOUBLE_EQ(N(23, g, 25), 40);

  // With GZ-RestOhneE20 the done call-off in state 10 does not count.
  Start("[SLSDOC]\nGZ-RestOhneE20=Y\n");
  EXPECT_EQ(Run(3), 0);
  EXPECT_DOUBLE_EQ(N(23, DispoRec(1, 0), 23), 60);
}

TEST_F(ReconTest, StateOfAGLineDerivedFromItsQuantities) {
  Start("[SLSDOC]\nGZ-VZausMng=Y\n");
  Header({{6, "RA"}});
  Line("G", 1, 0, {{3, "08"}, {8, "RA"}});
  Dispo(1, 0, {{2, "08"}, {22, "100"}, {23, "100"}});
  Line("K", 1, 1, {{46, "2"}, {57, "1"}, {8, "RA"}});
  Dispo(1, 1, {{22, "10"}, {25, "100"}});
  Line("K", 2, 0, {{46, "2"}, {57, "1"}, {8, "XX"}});
  Dispo(2, 0);
  EXPECT_EQ(Run(1), 0);
  EXPECT_EQ(F(47, LineRec(1, 0), 3), "60");
  EXPECT_EQ(F(47, LineRec(2, 0), 8), "RA");  // reached after the G line was written
}

// ---------------------------------------------------------------- quotes, texts, script

TEST_F(ReconTest, QuoteUsesItsOwnPrefixAndRecordType) {
  Header({{38, "10"}}, 49);
  Line("K", 1, 0, {{46, "2"}, {57, "1"}, {50, "40"}}, "B");
  Dispo(1, 0, {}, "B");
  Line("K", 2, 0, {{46, "2"}, {57, "1"}, {50, "60"}, {84, "1"}}, "B");  // left out of the quote's sums
  Dispo(2, 0, {}, "B");
  Line("K", 1, 0, {{46, "2"}, {57, "1"}, {50, "999"}}, "A");  // an order line of the same number
  EXPECT_EQ(Run(1), 0);
  EXPECT_DOUBLE_EQ(N(49, HeaderRec(), 38), 40);
}

TEST_F(ReconTest, CatalogueTextOfAnErrorWithItsFieldSuffix) {
  Header();
  Line("K", 1, 0, {{46, "2"}, {57, "1"}, {23, "5"}, {50, "30"}});
  Dispo(1, 0, {{22, "4"}, {37, "1"}});
  // The installation's own text, 88 characters long.
  std::string text(88, 'x');
  SCString probe(96, ' ');
  probe.str().replace(0, 7, "TD04033");
  EXPECT_EQ(Run(2, 1), 0);  // the catalogue is in place
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(appl, rtype::MELDUNG, 0, 1, probe, isn), 0u);
  probe.str().replace(7, 88, text);
  ASSERT_EQ(DbsUpdate(appl, rtype::MELDUNG, probe, isn, 0), 0u);
  EXPECT_EQ(Run(2, 1), 0);
  auto e = Entries();
  bool found = false;
  for (const auto& x : e)
    if (x.text == std::string(85, 'x') + " F50") found = true;
  EXPECT_TRUE(found);
}

TEST_F(ReconTest, EntryLayout) {
  Header({{38, "1"}, {195, "100"}, {3, "10"}, {4, "10"}});
  EXPECT_EQ(Run(2), 0);
  const size_t r = static_cast<size_t>(SvcQueryRecordLen(rtype::POSITION));
  ASSERT_EQ(count, 1);
  ASSERT_EQ(list.GetLength(), static_cast<long>(129 + r));
  EXPECT_EQ(list.str().substr(0, 20), "           1.00     ");  // the field's own text
  EXPECT_EQ(list.str().substr(20, 20), std::string(" 0") + std::string(18, ' '));
  EXPECT_EQ(list.str().substr(40, 89), "F25: Auftragswert im Kopf fehlerhaft, Feld F38" + std::string(89 - 46, ' '));
}

TEST_F(ReconTest, ScriptCallThroughTheDispatcher) {
  Header({{38, "1"}, {195, "100"}, {3, "10"}, {4, "10"}});
  long longs[5] = {static_cast<long>(headerIsn), 38, 2, 0, -1};
  double doubles[1] = {0};
  SCString strings[3] = {SCString(HeaderRec()), SCString(), SCString("x")};
  EXPECT_EQ(FunktionsVerteiler(162, static_cast<unsigned long>(appl), &inst, &data, longs, doubles, strings), 0);
  EXPECT_EQ(longs[4], 1);
  EXPECT_EQ(strings[2].GetLength(), 129 + SvcQueryRecordLen(rtype::POSITION));
  EXPECT_DOUBLE_EQ(erptest::Records::Number(38, strings[0].str(), 38), 0);
}

}  // namespace
}  // namespace recontest
