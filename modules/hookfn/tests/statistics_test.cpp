// Movement statistics (Statistik and its posting rules) and the part's
// purchase data after a receipt (StatistikMWI).
#include <functional>
#include <optional>

#include "stats_fixture.h"

namespace {

using statstest::StatsTest;

class StatistikTest : public StatsTest {
 public:
  void SetUp() override {
    StatsTest::SetUp();
    Part();
    Level("1");
    Buf("LAG", 24, {{3, "A-100"}, {4, "001"}, {8, "40"}});
    Buf("BEW", 22, {{2, "20260310"}, {5, "A-100"}, {6, "001"}});
    Buf("DIS", 23, {});
    Buf("TDIS", 23, {});
    data.TextA[14] = "5";
    data.TextA[29] = "20260316";  // a Monday of ISO week 12, March, first quarter
  }
  void Part(const std::string& stock = "100") {
    Buf("TEIL", 6, {{3, "A-100"}, {13, "STK"}, {23, "1"}, {30, stock}});
  }
  void Level(const std::string& level) { Buf("MWI", 27, {{1, "A-100"}, {12, level}}); }
  void Period(char code) { SetGlobal("GV_mwistat1", std::string(37, '0') + code); }

  long Post(const std::string& control, const std::string& partner = " ", const std::string& correction = " ") {
    return Statistik(appl, inst, data, control, partner, correction, "TEIL", "MWI", "LAG", "BEW", "DIS", "TDIS");
  }
  // The statistics record of year, period, warehouse and partner.
  std::optional<std::string> Stat(const std::string& year, const std::string& period, const std::string& wh = "",
                                  const std::string& kind = "", const std::string& partner = "") {
    erptest::FieldValues key{{1, year}, {2, period}, {3, "A-100"}};
    if (!wh.empty()) key.push_back({4, wh});
    if (!kind.empty()) key.push_back({5, kind});
    if (!partner.empty()) key.push_back({6, partner});
    return recs.Find(32, 1, key);
  }
  double Field(const std::optional<std::string>& r, long f) { return r ? N(32, *r, f) : -99999; }
};

TEST_F(StatistikTest, PeriodKindsWeekMonthQuarterYear) {
  struct Case {
    char code;
    const char* date;
    std::vector<std::pair<std::string, std::string>> records;  // year, period
  } cases[] = {
      {'1', "20260316", {{"2026", "12"}, {"2026", "00"}}},
      {'2', "20260316", {{"2026", "03"}, {"2026", "00"}}},
      {'3', "20260316", {{"2026", "01"}, {"2026", "00"}}},
      {'3', "20261001", {{"2026", "04"}, {"2026", "00"}}},
      {'4', "20260316", {{"2026", "00"}}},
      {'7', "20260316", {{"2026", "00"}}},  // an unknown kind posts the year record once
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(1, c.code) + " " + c.date);
    DbsDeleteAll(appl, 32);
    Period(c.code);
    data.TextA[29] = c.date;
    ASSERT_EQ(Post("1000000000"), 0);
    EXPECT_EQ(recs.Count(32), static_cast<long>(c.records.size()));
    for (const auto& [y, p] : c.records) {
      auto r = Stat(y, p);
      ASSERT_TRUE(r) << y << "/" << p;
      EXPECT_EQ(N(32, *r, 7), 5);
      EXPECT_EQ(N(32, *r, 21), 95) << "a new record's opening stock excludes the receipt";
      EXPECT_EQ(F(32, *r, 24), "1");
      EXPECT_EQ(F(32, *r, 25), "STK");
    }
  }
  // A second receipt in the same period adds to the records found.
  DbsDeleteAll(appl, 32);
  Period('2');
  ASSERT_EQ(Post("1000000000"), 0);
  data.TextA[29] = "20260320";
  ASSERT_EQ(Post("1000000000"), 0);
  EXPECT_EQ(Field(Stat("2026", "03"), 7), 10);
  EXPECT_EQ(Field(Stat("2026", "03"), 21), 95);
  EXPECT_EQ(Field(Stat("2026", "00"), 7), 10);
}

TEST_F(StatistikTest, LevelsAndPartners) {
  Level("4");
  data.TextA[20] = "K1";
  ASSERT_EQ(Post("1000000000", "K"), 0);
  EXPECT_EQ(recs.Count(32), 4);
  EXPECT_TRUE(Stat("2026", "00", "001", "1", "K1"));
  EXPECT_TRUE(Stat("2026", "00", "", "1", "K1"));
  EXPECT_TRUE(Stat("2026", "00", "001"));
  EXPECT_TRUE(Stat("2026", "00"));
  // The warehouse levels start from the warehouse's stock, the others from
  // the part's.
  EXPECT_EQ(Field(Stat("2026", "00", "001"), 21), 35);
  EXPECT_EQ(Field(Stat("2026", "00"), 21), 95);

  // A customer posting without a customer number: warehouse and part only.
  DbsDeleteAll(appl, 32);
  data.TextA[20] = "   ";
  ASSERT_EQ(Post("1000000000", "K"), 0);
  EXPECT_EQ(recs.Count(32), 2);
  EXPECT_TRUE(Stat("2026", "00", "001"));
  EXPECT_TRUE(Stat("2026", "00"));

  // Level 3 with a supplier: partner level and part level.
  DbsDeleteAll(appl, 32);
  Level("3");
  data.TextA[21] = "L77";
  ASSERT_EQ(Post("1000000000", "L"), 0);
  EXPECT_EQ(recs.Count(32), 2);
  EXPECT_TRUE(Stat("2026", "00", "", "0", "L77"));
  EXPECT_TRUE(Stat("2026", "00"));
}

TEST_F(StatistikTest, NothingPostedAndArgumentErrors) {
  Level("0");
  EXPECT_EQ(Post("1000000000"), 0);
  Level("1");
  EXPECT_EQ(Post("0000000000"), 0);
  EXPECT_EQ(recs.Count(32), 0);

  struct Case {
    const char* control;
    const char* partner;
    const char* correction;
    long rc;
  } cases[] = {
      {"100000000", " ", " ", 3},   {"1000000000X", " ", " ", 3}, {"10000000000", " ", " ", 3},
      {"1000000000", "X", " ", 4},  {"1000000000", "", " ", 4},   {"1000000000", " ", "S", 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.control + std::string("|") + c.partner + "|" + c.correction);
    inst.SetGeneralError(0, "");
    EXPECT_EQ(Post(c.control, c.partner, c.correction), c.rc);
    EXPECT_EQ(GeneralError(), c.rc);
    EXPECT_EQ(ErrorArea(), "STAT");
    EXPECT_EQ(ErrorParam(1), "A-100");
    EXPECT_EQ(ErrorParam(2), "001");
  }
  EXPECT_EQ(recs.Count(32), 0);

  // Ten digits followed by "S" post like the ten digits.
  EXPECT_EQ(Post("1000000000S"), 0);
  EXPECT_EQ(Field(Stat("2026", "00"), 7), 5);

  // A buffer that does not exist: 1, no error recorded.
  inst.SetGeneralError(0, "");
  EXPECT_EQ(Statistik(appl, inst, data, "1000000000", " ", " ", "TEIL", "MWI", "LAG", "BEW", "DIS", "FEHLT"), 1);
  EXPECT_EQ(GeneralError(), 0);
}

TEST_F(StatistikTest, PostingDateOutsideTheCalendarWritesNothing) {
  for (const char* date : {"19700101", "00000000", "20261340", ""}) {
    SCOPED_TRACE(date);
    data.TextA[29] = date;
    EXPECT_EQ(Post("1000000000"), 8);
    EXPECT_EQ(GeneralError(), 8);
    EXPECT_EQ(ErrorArea(), "STAT");
  }
  EXPECT_EQ(recs.Count(32), 0);
}

TEST_F(StatistikTest, Corrections) {
  Level("1");
  data.TextA[21] = "L77";
  // No statistics record for the movement's date: nothing is created.
  EXPECT_EQ(Post("1000000000", "L", "K"), 0);
  EXPECT_EQ(recs.Count(32), 0);

  // Records of all four levels for the movement's date (field 2 of the
  // movement, March 2026) exist: a correction with a partner updates them
  // all, although the part counts on level 1 only.
  Level("4");
  Period('2');
  data.TextA[29] = "20260310";
  ASSERT_EQ(Post("1000000000", "L"), 0);
  ASSERT_EQ(recs.Count(32), 8);
  Level("1");
  data.TextA[29] = "20260901";  // the posting date does not matter for a correction
  data.TextA[14] = "-2";
  ASSERT_EQ(Post("1000000000", "L", "K"), 0);
  EXPECT_EQ(recs.Count(32), 8);
  for (auto r : {Stat("2026", "03", "001", "0", "L77"), Stat("2026", "00", "", "0", "L77"), Stat("2026", "03", "001"),
                 Stat("2026", "00")})
    EXPECT_EQ(Field(r, 7), 3);
  // Without a partner only the warehouse and part records.
  data.TextA[14] = "-1";
  ASSERT_EQ(Post("1000000000", " ", "K"), 0);
  EXPECT_EQ(Field(Stat("2026", "03", "001"), 7), 2);
  EXPECT_EQ(Field(Stat("2026", "03"), 7), 2);
  EXPECT_EQ(Field(Stat("2026", "03", "001", "0", "L77"), 7), 3);
}

TEST_F(StatistikTest, RecordLockedByAnotherApplication) {
  Level("2");
  ASSERT_EQ(Post("1000000000"), 0);  // creates (001) and (part) records
  long other = tc.App("OTHER");
  SCString held(erptest::KeyRecord(32, {{1, "2026"}, {2, "00"}, {3, "A-100"}}));
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(other, rtype::STATISTIK, 1, 1, held, isn), 0u);
  size_t boxes = Boxes();
  EXPECT_EQ(Post("1000000000"), 6);
  EXPECT_EQ(GeneralError(), 6);
  EXPECT_EQ(Boxes(), boxes + 1) << "the store's status is shown";
  // The warehouse level was written before; the part level is not changed.
  EXPECT_EQ(Field(Stat("2026", "00", "001"), 7), 10);
  EXPECT_EQ(Field(Stat("2026", "00"), 7), 5);
  DbsUnlock(other, rtype::STATISTIK, 3, 0);
}

TEST_F(StatistikTest, ValueTooLargeWritesNothing) {
  data.TextA[14] = "12345678901";
  EXPECT_EQ(Post("1000000000"), 7);
  EXPECT_EQ(GeneralError(), 7);
  EXPECT_EQ(ErrorArea(), "STAT");
  EXPECT_EQ(ErrorParam(1), "A-100");
  EXPECT_EQ(recs.Count(32), 0);
}

// The posting rules on a new record of level 1 (part stock 100).
TEST_F(StatistikTest, PostingRules) {
  struct Case {
    const char* name;
    const char* control;
    const char* q;
    std::function<void(StatistikTest&)> setup;
    std::vector<std::pair<long, double>> fields;  // expected field values
  } cases[] = {
      {"receipt v4", "4000000000", "5", nullptr, {{7, -5}, {21, 105}}},
      {"receipt v4 of an issue", "4000000000", "-5", nullptr, {{7, 0}, {21, 100}}},
      {"receipt opening stock", "1000000000", "30", nullptr, {{7, 30}, {21, 70}}},
      {"issue v3", "0030000000", "-5", nullptr, {{10, 5}, {21, 105}}},
      {"issue v3 of a receipt", "0030000000", "5", nullptr, {{10, 0}, {21, 100}}},
      {"issue v4", "0040000000", "-5", nullptr, {{10, -5}, {21, 95}}},
      {"issue opening stock", "0030000000", "-30", [](StatistikTest& t) { t.Part("70"); }, {{10, 30}, {21, 100}}},
      {"valued receipt v1", "0100000000", "4",
       [](StatistikTest& t) {
         t.data.TextA[19] = "40";
         t.data.NumA[1] = 1;
         t.data.NumA[5] = 2;
       },
       {{8, 4}, {9, 43}}},
      {"valued receipt v2", "0200000000", "4", [](StatistikTest& t) { t.data.TextA[19] = "40"; }, {{8, -4}, {9, -40}}},
      {"valued receipt v3 without value", "0300000000", "4", [](StatistikTest& t) { t.data.TextA[31] = "7"; },
       {{8, 0}, {9, 0}}},
      {"valued receipt v4 value missing", "0430000000", "5",
       [](StatistikTest& t) { t.Buf("BEW", 22, {{2, "20260310"}, {33, "99"}}); },
       {{8, -5}, {9, 0}, {10, 5}}},
      {"valued issue v1", "0001000000", "-3",
       [](StatistikTest& t) {
         t.data.TextA[19] = "30";
         t.data.NumA[2] = 1.5;
       },
       {{11, -3}, {12, 31.5}}},
      {"valued issue v4 of a receipt", "0004000000", "3", [](StatistikTest& t) { t.data.TextA[19] = "30"; },
       {{11, 0}, {12, 0}}},
      {"additional quantity v2", "0000020000", "6", nullptr, {{16, -6}}},
      {"count and value", "0000001000", "6", [](StatistikTest& t) { t.data.TextA[32] = "12.5"; },
       {{17, 1}, {18, 12.5}}},
      {"count without value", "0000001000", "6", [](StatistikTest& t) { t.data.TextA[32] = "0"; },
       {{17, 0}, {18, 0}}},
      {"quantity and additional value", "0000000100", "6", [](StatistikTest& t) { t.data.TextA[25] = "8"; },
       {{20, 6}, {19, 8}}},
      {"opening stock after a receipt", "1000000010", "30", nullptr, {{7, 30}, {21, 100}}},
      {"opening stock v2", "0000000020", "30", nullptr, {{21, 70}}},
      {"closing stock", "0000000001", "30", nullptr, {{22, 100}}},
      {"closing stock v2", "0000000002", "30", nullptr, {{22, -30}}},
      {"closing stock v3", "0000000003", "30", nullptr, {{22, 30}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DbsDeleteAll(appl, 32);
    Part();
    Buf("BEW", 22, {{2, "20260310"}});
    data = HookRtDataMWI();
    data.TextA[29] = "20260316";
    data.TextA[14] = c.q;
    if (c.setup) c.setup(*this);
    ASSERT_EQ(Post(c.control), 0);
    auto r = Stat("2026", "00");
    ASSERT_TRUE(r);
    for (const auto& [f, v] : c.fields) EXPECT_DOUBLE_EQ(N(32, *r, f), v) << "field " << f;
  }
}

TEST_F(StatistikTest, InventoryRelevantCustomerIssues) {
  Level("1");
  data.TextA[14] = "-4";
  data.TextA[20] = "K1";
  tc.Ini("ERP.INI", "[INVENTUR]\nLAGEREXKL=\"002\",\"001\"\n");
  ASSERT_EQ(Post("0010000000", "K"), 0);
  EXPECT_EQ(Field(Stat("2026", "00"), 10), -4);
  EXPECT_EQ(Field(Stat("2026", "00"), 27), 0) << "warehouse 001 is excluded";

  DbsDeleteAll(appl, 32);
  tc.Ini("ERP.INI", "[INVENTUR]\nLAGEREXKL=002\n");
  ASSERT_EQ(Post("0010000000", "K"), 0);
  EXPECT_EQ(Field(Stat("2026", "00"), 27), -4);

  DbsDeleteAll(appl, 32);
  data.TextA[21] = "L1";
  ASSERT_EQ(Post("0010000000", "L"), 0);
  EXPECT_EQ(Field(Stat("2026", "00"), 10), -4);
  EXPECT_EQ(Field(Stat("2026", "00"), 27), 0) << "never for suppliers";
}

TEST_F(StatistikTest, DeviationFromTheDueDate) {
  struct Case {
    const char* kind;
    const char* due8;
    const char* due6;
    double days;
  } cases[] = {
      {"10", "20260313", "260313", 3},  // three days late
      {"10", "20260316", "260316", 0},  // on the due date
      {"10", "20260313", "999999", 0},  // no due date
      {"40", "20260313", "260313", 0},  // the disposition is closed
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.due6);
    DbsDeleteAll(appl, 32);
    Buf("DIS", 23, {{2, c.kind}});
    Buf("TDIS", 23, {{29, c.due8}, {30, c.due6}});
    ASSERT_EQ(Post("0000100000"), 0);
    auto r = Stat("2026", "00");
    ASSERT_TRUE(r);
    EXPECT_EQ(N(32, *r, 13), c.days);
    EXPECT_EQ(N(32, *r, 14), c.days ? 5 : 0);
    EXPECT_EQ(N(32, *r, 15), c.days ? 1 : 0);
  }
  // A due date the date service cannot break down.
  Buf("DIS", 23, {{2, "10"}});
  Buf("TDIS", 23, {{29, "20261399"}, {30, "261399"}});
  EXPECT_EQ(Post("0000100000"), 8);
}

TEST_F(StatistikTest, PricePerUnitFromTheMovement) {
  Buf("TEIL", 6, {{3, "A-100"}, {13, "STK"}, {23, "10"}, {30, "100"}});
  Buf("BEW", 22, {{2, "20260310"}, {61, "25"}});
  data.NumA[0] = 99;
  ASSERT_EQ(Post("0000000000"), 0);
  EXPECT_EQ(data.NumA[0], 99) << "nothing to post";
  ASSERT_EQ(Post("1000000000"), 0);
  EXPECT_DOUBLE_EQ(data.NumA[0], 2.5);
}

// ---- StatistikMWI ----
class StatistikMWITest : public StatsTest {
 public:
  void SetUp() override {
    StatsTest::SetUp();
    Buf("TEIL", 6, {{3, "A-100"}});
    Buf("MWI", 27, {{1, "A-100"}, {15, "12.5"}, {16, "L-ALT"}, {56, "20250101"}, {89, "3"}, {90, "20250101"}});
    Buf("LAG", 24, {{3, "A-100"}, {4, "001"}});
  }
  long Call() {
    SCString extra("MWI");
    return StatistikMWI(appl, inst, data, "TEIL", extra, "LAG");
  }
};

TEST_F(StatistikMWITest, NewPricesDaysAndSupplier) {
  data.MwiDouble[1] = 13.75;
  data.TextA[18] = "4";
  data.TextA[21] = "L-NEU";
  ASSERT_EQ(Call(), 0);
  EXPECT_EQ(BufNumber("MWI", 15), 13.75);
  EXPECT_EQ(BufField("MWI", 56), "20260316");
  EXPECT_EQ(BufNumber("MWI", 89), 4);
  EXPECT_EQ(BufField("MWI", 90), "20260316");
  EXPECT_EQ(BufField("MWI", 16), "L-NEU");
}

TEST_F(StatistikMWITest, SamePriceKeepsItsDay) {
  data.MwiDouble[1] = 12.5;
  data.TextA[18] = "3";
  data.TextA[21] = std::string(10, ' ');
  ASSERT_EQ(Call(), 0);
  EXPECT_EQ(BufField("MWI", 56), "20250101");
  EXPECT_EQ(BufField("MWI", 90), "20250101");
  EXPECT_EQ(BufField("MWI", 16), "L-ALT");
  data.TextA[21] = "";  // no supplier either
  ASSERT_EQ(Call(), 0);
  EXPECT_EQ(BufField("MWI", 16), "L-ALT");
}

TEST_F(StatistikMWITest, Settings) {
  data.MwiDouble[1] = 20;
  data.TextA[21] = "L-NEU";
  tc.Ini("HOOKFN.INI", "[PURRCV]\nLtzEKbleibt=1\n");
  ASSERT_EQ(Call(), 0);
  EXPECT_EQ(BufNumber("MWI", 15), 12.5);
  EXPECT_EQ(BufField("MWI", 16), "L-NEU");

  // A receipt without a price against a last price: message when switched on.
  data.MwiDouble[1] = 0;
  data.MeldungFlag = 1;
  tc.Ini("HOOKFN.INI", "[PURRCV]\nLtzEKwird0=1\n");
  ASSERT_EQ(Call(), 0);
  EXPECT_EQ(Boxes("M742015"), 1u);
  EXPECT_EQ(BufNumber("MWI", 15), 12.5);
  tc.Ini("HOOKFN.INI", "");
  ASSERT_EQ(Call(), 0);
  EXPECT_EQ(Boxes("M742015"), 1u);
}

TEST_F(StatistikMWITest, PriceTooLargeChangesNothing) {
  std::string before = BufRec("MWI");
  data.MwiDouble[1] = 1e12;
  data.TextA[21] = "L-NEU";
  EXPECT_EQ(Call(), 5);
  EXPECT_EQ(GeneralError(), 5);
  EXPECT_EQ(ErrorArea(), "SMWI");
  EXPECT_EQ(BufRec("MWI"), before);
  SCString extra("MWI");
  EXPECT_EQ(StatistikMWI(appl, inst, data, "TEIL", extra, "FEHLT"), 1);
}

TEST_F(StatistikMWITest, WithoutTheDayField) {
  tc.File("dictionary/027-teiledispo.dd",
          "table 27 TEILEDISPO\nfield 1 TEILENR C25\nfield 7 EINHEIT3 C6\nfield 12 FELD12 n1\n"
          "field 15 PREIS15 N9.4\nfield 16 LETZTLIEF C10\nindex 1 unique 1\n");
  // A fresh company dictionary is read for the next lookups.
  rt::dd::SetProcessDictionary(nullptr);
  Buf("MWI", 27, {{1, "A-100"}, {15, "12.5"}});
  data.MwiDouble[1] = 13;
  data.TextA[18] = "4";
  ASSERT_EQ(Call(), 0);
  EXPECT_EQ(BufNumber("MWI", 15), 13);
  rt::dd::SetProcessDictionary(nullptr);
}

}  // namespace
