// Negative-stock check, shortage quantity, reorder-level messages and the
// disposition and movement buffers of a posting.
#include <optional>

#include "stats_fixture.h"

namespace {

using statstest::StatsTest;

// ---- PruefeUnter0 / Fehlbedarf ----
class StockIssueCheckTest : public StatsTest {
 public:
  double Check(const std::string& kind, const std::string& total, const std::string& wh, const std::string& q) {
    Buf("TEIL", 6, {{1, kind}, {3, "A-100"}, {30, total}});
    Buf("LAG", 24, {{3, "A-100"}, {4, "001"}, {8, wh}});
    data.TextA[14] = q;
    double quantity = -1;
    EXPECT_EQ(PruefeUnter0(appl, inst, data, "TEIL", "LAG", quantity), 0);
    EXPECT_EQ(data.UnterNullMenge, quantity);
    return quantity;
  }
};

TEST_F(StockIssueCheckTest, NegativeStock) {
  struct Case {
    const char* name;
    const char* kind;
    const char* total;
    const char* wh;
    const char* key;   // [BUCHEN] Unter0-001, "" absent
    bool sameFirst;    // first characters of GV_mwi and GV_abfrtab equal
    double expected;
  } cases[] = {
      {"pseudo part", "P", "0", "0", "", true, 0},
      {"total below zero", "L", "5", "20", "Y", true, 8},
      {"total below zero, other rule", "L", "5", "20", "Y", false, 0},
      {"warehouse may go negative", "L", "20", "5", "Y", true, 0},
      {"warehouse may not", "L", "20", "5", "N", true, 8},
      {"warehouse may not, other rule", "L", "20", "5", "N", false, 8},
      {"no key, general rule", "L", "20", "5", "", true, 8},
      {"no key, other rule", "L", "20", "5", "", false, 0},
      {"exactly the stock", "L", "8", "8", "", true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tc.Ini("ERP.INI", std::string("[BUCHEN]\n") + (*c.key ? std::string("Unter0-001=") + c.key + "\n" : ""));
    SetGlobal("GV_abfrtab", c.sameFirst ? "11" : "21");
    EXPECT_EQ(Check(c.kind, c.total, c.wh, "8"), c.expected);
  }
  double quantity = 0;
  EXPECT_EQ(PruefeUnter0(appl, inst, data, "TEIL", "FEHLT", quantity), 1);
}

TEST_F(StockIssueCheckTest, Shortage) {
  struct Case {
    const char* mwi;
    const char* kind;
    const char* q;
    double expected;
  } cases[] = {
      {"1L", "AB", "3", 3}, {"1L", "AB", "8", 5}, {"1L", "ZU", "4", -4},  // warehouse 10, reference 15
      {"1 ", "AB", "3", 0},                                                 // part 15, reference 15
      {"1 ", "AB", "30", 0},
  };
  Buf("TEIL", 6, {{3, "A-100"}, {30, "15"}});
  Buf("MWI", 27, {{1, "A-100"}, {23, "15"}});
  Buf("LAG", 24, {{3, "A-100"}, {4, "001"}, {7, "15"}, {8, "10"}});
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mwi) + c.kind + c.q);
    SetGlobal("GV_mwi", c.mwi);
    data.TextA[14] = c.q;
    EXPECT_EQ(Fehlbedarf(appl, inst, data, "", c.kind, "TEIL", "MWI", "LAG"), 0);
    EXPECT_EQ(data.TextA[32].GetLength(), DDl(rtype::TEILESTAMM, 30));
    EXPECT_DOUBLE_EQ(_iSCB2C::VAL(data.TextA[32]), c.expected);
  }
  // Missing buffers read as 0.
  SetGlobal("GV_mwi", "1L");
  data.TextA[14] = "3";
  EXPECT_EQ(Fehlbedarf(appl, inst, data, "", "AB", "TEIL", "MWI", "FEHLT"), 0);
  EXPECT_DOUBLE_EQ(_iSCB2C::VAL(data.TextA[32]), 0);
}

// ---- NachrAusgabe ----
class NachrAusgabeTest : public StatsTest {
 public:
  void SetUp() override {
    StatsTest::SetUp();
    Buf("TEIL", 6, {{3, "A-100"}, {13, "STK"}, {14, "V"}, {21, "L-9"}, {53, "1"}});
    Buf("MWI", 27, {{1, "A-100"}, {7, "KAR"}, {8, "0"}});
    Stock("10", "10");
    data.TextA[0] = "4711";
    data.TextA[1] = "2";
    data.TextA[22] = "PLATZ-1";
    data.TextA[29] = "20260316";
  }
  void Stock(const std::string& stock, const std::string& level) {
    Buf("LAG", 24, {{3, "A-100"}, {4, "001"}, {6, level}, {8, stock}});
  }
  long Move(const std::string& kind, const std::string& q) {
    data.TextA[14] = q;
    return NachrAusgabe(appl, inst, data, kind, "AB", "TEIL", "MWI", "LAG");
  }
  std::optional<std::string> Message() { return recs.Find(36, 2, {{4, "A-100"}, {5, "001"}, {3, "1"}}); }
  double Counter() {
    auto m = Message();
    return m ? N(36, *m, 14) : -1;
  }
};

TEST_F(NachrAusgabeTest, CreatedCountedAndDeletedAcrossTheLevel) {
  ASSERT_EQ(Move("AB", "1"), 0);  // 10 -> 9, below the level 10
  auto m = Message();
  ASSERT_TRUE(m);
  EXPECT_EQ(F(36, *m, 1), "");
  EXPECT_EQ(F(36, *m, 2), "260316");
  EXPECT_EQ(F(36, *m, 6), "00000000");
  EXPECT_EQ(F(36, *m, 8), "HOO");
  EXPECT_EQ(F(36, *m, 9), "AB");
  EXPECT_EQ(F(36, *m, 10), "4711");
  EXPECT_EQ(F(36, *m, 12), "20260316");
  EXPECT_EQ(N(36, *m, 14), 1);
  EXPECT_EQ(F(36, *m, 15), "X");
  EXPECT_EQ(N(36, *m, 16), 1);
  EXPECT_EQ(F(36, *m, 17), "STK");
  EXPECT_EQ(N(36, *m, 18), 1);
  EXPECT_EQ(F(36, *m, 19), "STK");
  EXPECT_EQ(F(36, *m, 20), "L-9");
  EXPECT_EQ(F(36, *m, 21), "PLATZ-1");

  Stock("5", "10");
  ASSERT_EQ(Move("AB", "2"), 0);
  ASSERT_EQ(Move("AB", "1"), 0);
  EXPECT_EQ(Counter(), 3);
  ASSERT_EQ(Move("SZ", "1"), 0);  // a reversed receipt counts as an issue
  EXPECT_EQ(Counter(), 4);
  ASSERT_EQ(Move("ZU", "2"), 0);
  EXPECT_EQ(Counter(), 3);
  ASSERT_EQ(Move("SZ", "-2"), 0);  // with a negative quantity: a reversed issue
  EXPECT_EQ(Counter(), 2);
  ASSERT_EQ(Move("KO", "0"), 0);  // a correction of 0 counts as an issue
  EXPECT_EQ(Counter(), 3);
  ASSERT_EQ(Move("ZU", "1"), 0);
  ASSERT_EQ(Move("ZU", "1"), 0);
  ASSERT_EQ(Move("ZU", "1"), 0);
  EXPECT_EQ(Counter(), 1) << "never below 1";
  EXPECT_EQ(recs.Count(36), 1);

  Stock("9", "10");
  ASSERT_EQ(Move("ZU", "1"), 0);  // back to the level
  EXPECT_FALSE(Message());
}

TEST_F(NachrAusgabeTest, NothingToDo) {
  Stock("3", "0");
  EXPECT_EQ(Move("AB", "1"), 0) << "no reorder level";
  Stock("10", "10");
  SetGlobal("GV_abfrtab", "12");
  EXPECT_EQ(Move("AB", "1"), 0);
  SetGlobal("GV_abfrtab", "11");
  Buf("TEIL", 6, {{3, "A-100"}, {13, "STK"}, {14, "B"}});
  EXPECT_EQ(Move("AB", "1"), 0);
  EXPECT_EQ(recs.Count(36), 0);
  EXPECT_EQ(Move("XY", "1"), 3);
  EXPECT_EQ(GeneralError(), 3);
  EXPECT_EQ(ErrorArea(), "NA");
  EXPECT_EQ(ErrorParam(1), "A-100");
  EXPECT_EQ(ErrorParam(2), "001");
  EXPECT_EQ(NachrAusgabe(appl, inst, data, "AB", "AB", "TEIL", "FEHLT", "LAG"), 1);
}

TEST_F(NachrAusgabeTest, TakeoverDeletesAndHandledMessages) {
  ASSERT_EQ(Move("AB", "1"), 0);
  ASSERT_TRUE(Message());
  Stock("2", "10");
  EXPECT_EQ(Move("UE", "0"), 0);
  EXPECT_FALSE(Message());

  // A message handled by another program is not counted; when the stock
  // falls below the level again it is refreshed and keeps its mark.
  Stock("10", "10");
  ASSERT_EQ(Move("AB", "1"), 0);
  SCString rec(*Message());
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(appl, rtype::DISPOINDEX, 1, 2, rec, isn), 0u);
  rec.str()[static_cast<size_t>(DDp(rtype::DISPOINDEX, 1) - 1)] = 'H';
  ASSERT_EQ(DbsUpdate(appl, rtype::DISPOINDEX, rec, isn, 0), 0u);
  Stock("5", "10");
  ASSERT_EQ(Move("AB", "1"), 0);
  EXPECT_EQ(Counter(), 1);
  Stock("12", "10");
  data.TextA[0] = "4712";
  ASSERT_EQ(Move("AB", "5"), 0);
  auto m = Message();
  EXPECT_EQ(F(36, *m, 1), "H");
  EXPECT_EQ(F(36, *m, 10), "4712");
  EXPECT_EQ(recs.Count(36), 1);
}

TEST_F(NachrAusgabeTest, OrderQuantityAndUnits) {
  recs.Rec(25, {{1, "STK"}, {2, "KAR"}, {3, "A-100"}, {4, "12"}, {5, "1"}});
  Buf("MWI", 27, {{1, "A-100"}, {7, "kar"}, {8, "5"}});
  ASSERT_EQ(Move("AB", "1"), 0);
  auto m = Message();
  ASSERT_TRUE(m);
  EXPECT_EQ(N(36, *m, 16), 5);
  EXPECT_EQ(F(36, *m, 17), "kar");
  EXPECT_EQ(N(36, *m, 18), 12);

  // Units that differ only in case are the same unit.
  DbsDeleteAll(appl, 36);
  Buf("MWI", 27, {{1, "A-100"}, {7, "stk"}, {8, "5"}});
  ASSERT_EQ(Move("AB", "1"), 0);
  m = Message();
  EXPECT_EQ(F(36, *m, 17), "STK");
  EXPECT_EQ(N(36, *m, 18), 1);

  // No conversion record: the stock unit and factor 1.
  DbsDeleteAll(appl, 36);
  Buf("MWI", 27, {{1, "A-100"}, {7, "PAL"}, {8, "5"}});
  ASSERT_EQ(Move("AB", "1"), 0);
  m = Message();
  EXPECT_EQ(F(36, *m, 17), "STK");
  EXPECT_EQ(N(36, *m, 16), 5);
}

TEST_F(NachrAusgabeTest, MessageLockedByAnotherApplication) {
  ASSERT_EQ(Move("AB", "1"), 0);
  long other = tc.App("OTHER");
  SCString held(*Message());
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(other, rtype::DISPOINDEX, 1, 2, held, isn), 0u);
  std::string before = *Message();
  Stock("5", "10");
  EXPECT_EQ(Move("AB", "1"), 0);  // not counted
  Stock("12", "10");
  EXPECT_EQ(Move("AB", "5"), 0);  // not refreshed
  Stock("9", "10");
  EXPECT_EQ(Move("ZU", "3"), 0);  // not deleted
  EXPECT_EQ(*Message(), before);
  EXPECT_EQ(Boxes(), 0u) << "store failures are not shown";
  DbsUnlock(other, rtype::DISPOINDEX, 3, 0);
}

// ---- DispositionsSatz ----
class DispositionsSatzTest : public StatsTest {
 public:
  void Dispo(const erptest::FieldValues& v) { Buf("DIS", 23, v); }
  long Run(const std::string& update, const std::string& doc) {
    SCString dis("DIS");
    return DispositionsSatz(appl, inst, data, update, doc, dis);
  }
  void Context(const char* P, const char* q, const char* r, const char* u) {
    data.TextA[28] = P;
    data.TextA[15] = q;
    data.TextA[17] = r;
    data.TextA[23] = u;
    data.TextA[30] = "MM";
  }
};

TEST_F(DispositionsSatzTest, ArgumentsAndNothingToDo) {
  Dispo({{2, "20"}, {24, "4"}});
  std::string before = BufRec("DIS");
  EXPECT_EQ(Run("UP", "XXXXX"), 3);
  EXPECT_EQ(ErrorArea(), "DIS");
  EXPECT_EQ(ErrorParam(1), "XXXXX");
  EXPECT_EQ(Run("QQ", "AUFLS"), 4);
  EXPECT_EQ(ErrorParam(1), "QQ");
  Context("10", "0", "0", "5");
  EXPECT_EQ(Run("UP", "AUFRE"), 0);
  EXPECT_EQ(BufRec("DIS"), before) << "a sales return of nothing changes nothing, not even the date";
  SCString missing("FEHLT");
  EXPECT_EQ(DispositionsSatz(appl, inst, data, "UP", "AUFLS", missing), 1);
}

TEST_F(DispositionsSatzTest, ReversalLimitsTheOpenQuantity) {
  Dispo({{2, "20"}, {24, "2"}, {25, "8"}, {28, "4"}});
  Context("10", "5", "5", "8");
  ASSERT_EQ(Run("ST", "AUFLS"), 0);
  EXPECT_EQ(BufNumber("DIS", 23), 6);
  EXPECT_EQ(BufNumber("DIS", 24), 7);
  EXPECT_EQ(BufNumber("DIS", 25), 3);
  EXPECT_EQ(BufField("DIS", 57), "MM");
  EXPECT_EQ(BufField("DIS", 6), "260316");
}

TEST_F(DispositionsSatzTest, ProductionStatus) {
  struct Case {
    const char* u;
    const char* status;
    const char* mark;
  } cases[] = {{"10", "40", ""}, {"3", "50", ""}, {"0", "60", "E"}, {"-1", "60", "E"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.u);
    Dispo({{1, "E"}, {2, "40"}});
    Context("10", "0", "0", c.u);
    ASSERT_EQ(Run("UP", "FSTEZ"), 0);
    EXPECT_EQ(BufField("DIS", 2), c.status);
    EXPECT_EQ(BufField("DIS", 1), c.mark);
    EXPECT_EQ(BufNumber("DIS", 23), std::stod(c.u));
  }
}

TEST_F(DispositionsSatzTest, SalesCloseAndCompletion) {
  Dispo({{2, "20"}, {24, "5"}, {27, "10"}});
  Context("10", "5", "5", "5");
  data.TextA[11] = "1";
  data.TextA[33] = "4070";
  ASSERT_EQ(Run("UP", "AUFLS"), 0);
  EXPECT_EQ(BufField("DIS", 2), "70");
  EXPECT_EQ(data.TextA[33].str(), "70");
  EXPECT_EQ(BufNumber("DIS", 23), 0);
  EXPECT_EQ(BufField("DIS", 1), "E");
  EXPECT_EQ(data.PosErledigt, 1);
  EXPECT_EQ(BufNumber("DIS", 27), 10) << "a sales posting writes the totals back unchanged";

  Dispo({{2, "20"}, {24, "5"}});
  data.TextA[33] = "45";
  ASSERT_EQ(Run("UP", "AUFLS"), 0);
  EXPECT_EQ(BufField("DIS", 2), "60");

  // Still open: the position's status text, cut to the field.
  Dispo({{2, "20"}, {24, "9"}});
  Context("10", "1", "1", "5");
  data.TextA[33] = "4070";
  ASSERT_EQ(Run("UP", "AUFLS"), 0);
  EXPECT_EQ(BufField("DIS", 2), "40");
  EXPECT_EQ(BufNumber("DIS", 23), 4);

  // The completion flag then closes the purchasing disposition.
  Dispo({{24, "3"}, {26, "1"}});
  Context("10", "2", "1", "5");
  data.TextA[33] = "50";
  ASSERT_EQ(Run("UP", "EKAB "), 0);
  EXPECT_EQ(BufField("DIS", 1), "E");
  EXPECT_EQ(BufNumber("DIS", 24), 0);
  EXPECT_EQ(BufNumber("DIS", 23), 4);
  EXPECT_EQ(BufNumber("DIS", 26), 2);
  EXPECT_EQ(BufField("DIS", 2), "50");
}

TEST_F(DispositionsSatzTest, PurchasingPostingAndReversal) {
  Dispo({{24, "9"}, {25, "1"}, {26, "0"}, {27, "1"}, {38, "10"}});
  Context("10", "3", "2", "9");
  data.TextA[11] = "1";
  data.TextA[19] = "30";
  ASSERT_EQ(Run("UP", "EKAB"), 0);  // the blank of "EKAB " may be left out
  EXPECT_EQ(BufNumber("DIS", 23), 7);
  EXPECT_EQ(BufNumber("DIS", 24), 7) << "the first quantity is the open quantity";
  EXPECT_EQ(BufNumber("DIS", 25), 4);
  EXPECT_EQ(BufNumber("DIS", 26), 1);
  EXPECT_EQ(BufNumber("DIS", 27), 4);
  EXPECT_EQ(BufNumber("DIS", 38), 40);

  Context("10", "3", "2", "7");
  ASSERT_EQ(Run("ST", "EKAB "), 0);
  EXPECT_EQ(BufNumber("DIS", 23), 9);
  EXPECT_EQ(BufNumber("DIS", 26), 0);
  EXPECT_EQ(BufNumber("DIS", 27), 1);
  EXPECT_EQ(BufNumber("DIS", 38), 10);

  // "BaR" leaves the second quantity, the difference and the totals alone.
  Context("10", "3", "2", "7");
  std::string f25 = BufField("DIS", 25), f26 = BufField("DIS", 26), f27 = BufField("DIS", 27),
              f38 = BufField("DIS", 38);
  ASSERT_EQ(Run("BaR", "EKAB "), 0);
  EXPECT_EQ(BufField("DIS", 25), f25);
  EXPECT_EQ(BufField("DIS", 26), f26);
  EXPECT_EQ(BufField("DIS", 27), f27);
  EXPECT_EQ(BufField("DIS", 38), f38);
  EXPECT_EQ(BufNumber("DIS", 23), 10);

  // A value correction changes the value total, the clerk and the date only.
  Dispo({{23, "5"}, {24, "5"}, {27, "1"}, {38, "10"}});
  std::string before = BufRec("DIS");
  data.TextA[11] = "0";
  data.TextA[31] = "4";
  data.TextA[30] = "KK";
  ASSERT_EQ(Run("WK", "EKAV "), 0);
  EXPECT_EQ(BufNumber("DIS", 38), 6);
  EXPECT_EQ(BufField("DIS", 57), "KK");
  std::string after = BufRec("DIS");
  for (long f : {57L, 6L, 38L}) {
    long p = DDp(rtype::DISPOSATZ, f) - 1, l = DDl(rtype::DISPOSATZ, f);
    before.replace(static_cast<size_t>(p), static_cast<size_t>(l), after.substr(static_cast<size_t>(p), static_cast<size_t>(l)));
  }
  EXPECT_EQ(after, before);
}

TEST_F(DispositionsSatzTest, ConvertedPurchasingQuantities) {
  Dispo({{34, "2"}, {47, "10"}, {48, "0"}, {24, "99"}});
  Context("100", "12", "12", "40");
  data.TextA[13] = "3";
  ASSERT_EQ(Run("UP", "EKAV "), 0);
  EXPECT_EQ(BufNumber("DIS", 47), 8);
  EXPECT_EQ(BufNumber("DIS", 48), 2);
  EXPECT_EQ(BufNumber("DIS", 24), 99);
  EXPECT_EQ(BufNumber("DIS", 23), 0) << "the converted record leaves the open quantity alone";
}

// ---- BewegungsSatz ----
class BewegungsSatzTest : public StatsTest {
 public:
  void SetUp() override {
    StatsTest::SetUp();
    Buf("TEIL", 6, {{3, "A-100"}, {13, "STK"}, {23, "1"}});
    Buf("MWI", 27, {{1, "A-100"}, {6, "X"}, {7, "STK"}, {24, "12.3456"}});
    Buf("LAG", 24, {{3, "A-100"}, {4, "001"}});
    Buf("BEW", 22, {});
    Buf("DIS", 23, {{8, "002"}, {9, "A"}, {11, "1234"}, {12, "10"}, {22, "50"}, {28, "3"}, {33, "KG"}, {40, "2"}});
    SetGlobal("GV_bukennz", "ABBD");
    for (int i = 0; i < 39; ++i) data.TextA[i] = "";
    data.TextA[4] = "A1";
    data.TextA[10] = "STK";
    data.TextA[11] = "5";
    data.TextA[12] = "10";
    data.TextA[13] = "1";
    data.TextA[14] = "6";
    data.TextA[15] = "6";
    data.TextA[16] = "2";
    data.TextA[19] = "60";
    data.TextA[20] = "K-1";
    data.TextA[21] = std::string(10, ' ');
    data.TextA[23] = "20";
    data.TextA[29] = "20260316";
    data.TextA[30] = "MM";
    data.NumA[2] = 1;
    data.NumA[4] = 2;
    data.NumA[5] = 3;
  }
  long Run(const std::string& update) {
    SCString bew("BEW");
    return BewegungsSatz(appl, inst, data, update, "TEIL", "MWI", "LAG", bew, "DIS");
  }
};

TEST_F(BewegungsSatzTest, CreateWithDisposition) {
  ASSERT_EQ(Run("CR"), 0);
  EXPECT_EQ(BufField("BEW", 2), "20260316");
  EXPECT_EQ(BufField("BEW", 5), "A-100");
  EXPECT_EQ(BufField("BEW", 6), "001");
  EXPECT_EQ(BufField("BEW", 7), "A1");
  EXPECT_EQ(BufField("BEW", 16), "K-1") << "a blank supplier gives the customer";
  EXPECT_EQ(BufField("BEW", 18), "A");
  EXPECT_EQ(BufNumber("BEW", 19), 1234);
  EXPECT_EQ(BufNumber("BEW", 20), 10);
  EXPECT_EQ(BufNumber("BEW", 39), 2);
  EXPECT_EQ(BufNumber("BEW", 21), 50);
  EXPECT_EQ(BufNumber("BEW", 22), 0);
  EXPECT_EQ(BufNumber("BEW", 23), 14);
  EXPECT_EQ(BufNumber("BEW", 24), 6);
  EXPECT_EQ(BufNumber("BEW", 26), 6);
  EXPECT_EQ(BufNumber("BEW", 27), 3);
  EXPECT_EQ(BufField("BEW", 30), "STK");
  EXPECT_DOUBLE_EQ(BufNumber("BEW", 31), 35);
  EXPECT_DOUBLE_EQ(BufNumber("BEW", 33), 66);
  EXPECT_EQ(BufField("BEW", 35), "KG");
  EXPECT_EQ(BufField("BEW", 38), "002");
  EXPECT_EQ(BufField("BEW", 48), "MM");
  EXPECT_EQ(BufField("BEW", 54), BufField("MWI", 24)) << "the purchase price as stored";
  EXPECT_EQ(BufField("BEW", 89), "-") << "character 1 of GV_bukennz: outgoing";

  // The completed position carries its open quantity into field 27.
  data.PosErledigt = 1;
  ASSERT_EQ(Run("CR"), 0);
  EXPECT_EQ(BufNumber("BEW", 27), 23);
  // Characters 2 and 3 both match: character 3 decides, by the sign.
  data.TextA[14] = "-6";
  data.TextA[4] = "B";
  ASSERT_EQ(Run("CR"), 0);
  EXPECT_EQ(BufField("BEW", 89), "-");
  data.TextA[14] = "6";
  ASSERT_EQ(Run("CR"), 0);
  EXPECT_EQ(BufField("BEW", 89), "+");
}

TEST_F(BewegungsSatzTest, CreateWithoutDisposition) {
  data.OhneDispo = 1;
  data.ArtText = "Z";
  data.TextA[8] = "777";
  data.TextA[9] = "3";
  data.TextA[24] = "9";
  data.TextA[21] = "L-2";
  ASSERT_EQ(Run("CR"), 0);
  EXPECT_EQ(BufField("BEW", 16), "L-2");
  EXPECT_EQ(BufField("BEW", 18), "Z");
  EXPECT_EQ(BufField("BEW", 19), "777");
  EXPECT_EQ(BufNumber("BEW", 21), 9);
  EXPECT_EQ(BufNumber("BEW", 22), 14);
  EXPECT_EQ(BufNumber("BEW", 23), 0);
  EXPECT_EQ(BufField("BEW", 35), "STK");
  EXPECT_EQ(BufField("BEW", 38), "");
}

TEST_F(BewegungsSatzTest, UpdateAndReversal) {
  ASSERT_EQ(Run("CR"), 0);
  data.TextA[11] = "5.5";
  data.TextA[30] = "NN";
  ASSERT_EQ(Run("UP"), 0);
  EXPECT_EQ(BufField("BEW", 31), "5.5") << "the price as the context holds it";
  EXPECT_EQ(BufField("BEW", 49), "NN");
  EXPECT_EQ(BufField("BEW", 48), "MM");

  std::string before = BufRec("BEW");
  data.TextA[30] = "OO";
  ASSERT_EQ(Run("ST"), 0);
  std::string after = BufRec("BEW");
  EXPECT_EQ(BufField("BEW", 1), "S");
  EXPECT_EQ(BufField("BEW", 49), "OO");
  for (long f : {1L, 4L, 49L}) {
    long p = DDp(rtype::LAGERBEWEGUNG, f) - 1, l = DDl(rtype::LAGERBEWEGUNG, f);
    before.replace(static_cast<size_t>(p), static_cast<size_t>(l), after.substr(static_cast<size_t>(p), static_cast<size_t>(l)));
  }
  EXPECT_EQ(after, before);
  EXPECT_EQ(Run("XX"), 4);
  EXPECT_EQ(ErrorArea(), "BEW");
}

TEST_F(BewegungsSatzTest, PriceInTheMovementUnit) {
  Buf("MWI", 27, {{1, "A-100"}, {7, "KAR"}, {24, "24"}});
  recs.Rec(25, {{1, "STK"}, {2, "KAR"}, {3, "A-100"}, {4, "12"}, {5, "1"}});
  ASSERT_EQ(Run("CR"), 0);
  EXPECT_DOUBLE_EQ(BufNumber("BEW", 54), 20);  // 24 per carton of 12, price unit 10
  // No conversion: divided by the part's price unit.
  Buf("MWI", 27, {{1, "A-100"}, {7, "PAL"}, {24, "24"}});
  Buf("TEIL", 6, {{3, "A-100"}, {13, "STK"}, {23, "4"}});
  ASSERT_EQ(Run("CR"), 0);
  EXPECT_DOUBLE_EQ(BufNumber("BEW", 54), 60);
}

TEST_F(BewegungsSatzTest, QuantityThatDoesNotFit) {
  Buf("DIS", 23, {{28, "1"}});
  data.PosErledigt = 1;
  data.TextA[23] = "1e12";
  EXPECT_EQ(Run("CR"), 3);
  EXPECT_EQ(GeneralError(), 3);
  EXPECT_EQ(BufNumber("BEW", 27), 0) << "field 27 keeps the zero text";
}

}  // namespace
