// Turnover years (calendar and fiscal), the part-and-site record and the
// purchasing and sales turnover functions.
#include <optional>

#include "stats_fixture.h"

namespace {

using statstest::StatsTest;

class TurnoverYearTest : public StatsTest {
 public:
  struct Slot {
    long slot;
    std::string year;  // the year the record takes, "" none
  };
  Slot Ermitteln(const std::string& date, const std::string& recordYear, long kindSwitch = 0) {
    data.TextA[29] = date;
    std::string y = date.substr(0, 4);
    std::string prev = std::to_string(std::stol(y) - 1);
    long slot = -1, fy = 0, fn = 0, fp = 0;
    UmsatzjahrErmitteln(appl, data, kindSwitch, recordYear, y, prev, slot, fy, fn, fp);
    EXPECT_LE(fy + fn + fp, 1);
    std::string take = fy ? y : (fn ? std::to_string(std::stol(y) + 1) : (fp ? prev : ""));
    return {slot, take};
  }
  // Replaces the part-and-site record of A-100/S1 by one with these fields.
  void Overwrite(erptest::FieldValues fields) {
    fields.insert(fields.begin(), {{1, "A-100"}, {2, "S1"}});
    SCString rec(erptest::KeyRecord(152, {{1, "A-100"}, {2, "S1"}}));
    ULONG isn = 0;
    ASSERT_EQ(DbsSelect(appl, rtype::TEILSTANDORT, 1, 1, rec, isn), 0u);
    rec = erptest::Record(152, fields);
    ASSERT_EQ(DbsUpdate(appl, rtype::TEILSTANDORT, rec, isn, 0), 0u);
  }
  std::optional<std::string> Site(const std::string& part = "A-100", const std::string& site = "S1") {
    return recs.Find(152, 1, {{1, part}, {2, site}});
  }
};

TEST_F(TurnoverYearTest, CalendarYearSlots) {
  struct Case {
    const char* record;
    long slot;
    const char* take;
  } cases[] = {{"2024", 1, ""}, {"2023", 2, "2024"}, {"2025", 4, ""}, {"2026", 0, ""},
               {"2021", 3, "2024"}, {"", 3, "2024"}, {"    ", 3, "2024"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record);
    Slot s = Ermitteln("20240315", c.record);
    EXPECT_EQ(s.slot, c.slot);
    EXPECT_EQ(s.year, c.take);
  }
}

TEST_F(TurnoverYearTest, FiscalYearBeginningInJuly) {
  SetGlobal("GV_gjbeginn", "20000701");
  struct Case {
    const char* normal;
    const char* date;
    const char* year;  // the fiscal year the posting belongs to
  } cases[] = {{"Y", "20240315", "2024"}, {"Y", "20240901", "2025"}, {"Y", "20240701", "2025"},
               {"N", "20240315", "2023"}, {"N", "20240901", "2024"}, {"N", "20240630", "2023"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.normal) + " " + c.date);
    tc.Ini("ERP.INI", std::string("[NEUJAHR]\nGJnormal=") + c.normal + "\n");
    EXPECT_EQ(Ermitteln(c.date, c.year, 1).slot, 1);
    Slot s = Ermitteln(c.date, "", 1);
    EXPECT_EQ(s.slot, 3);
    EXPECT_EQ(s.year, c.year);
    // The kind switch off: calendar years.
    EXPECT_EQ(Ermitteln(c.date, std::string(c.date).substr(0, 4), 0).slot, 1);
  }
  // A fiscal year beginning on 1 January, or no begin at all, is the
  // calendar year whatever GJnormal says.
  tc.Ini("ERP.INI", "[NEUJAHR]\nGJnormal=Y\n");
  for (const char* begin : {"20000101", "", "00000000"}) {
    SetGlobal("GV_gjbeginn", begin);
    EXPECT_EQ(Ermitteln("20240901", "2024", 1).slot, 1) << begin;
  }
}

TEST_F(TurnoverYearTest, PartAndSiteRecord) {
  data.TextA[5] = "A-100";
  data.TextA[29] = "20240315";
  EXPECT_EQ(StandortstatistikBuchen(appl, inst, data, "AUF", 100, 1), 0) << "no site";
  EXPECT_EQ(recs.Count(152), 0);

  data.TextC[3] = "S1";
  EXPECT_EQ(StandortstatistikBuchen(appl, inst, data, "AUF", 100, 1), 1);
  EXPECT_EQ(StandortstatistikBuchen(appl, inst, data, "EKA", 40, -1), 1);
  auto r = Site();
  ASSERT_TRUE(r);
  EXPECT_EQ(F(152, *r, 4), "2024");
  EXPECT_EQ(N(152, *r, 5), 100);
  EXPECT_EQ(N(152, *r, 18), -40);

  // Previous year: previous-year fields; a correction subtracts.
  data.TextA[29] = "20230601";
  EXPECT_EQ(StandortstatistikBuchen(appl, inst, data, "AUF", 7, -99), 1);
  r = Site();
  EXPECT_EQ(N(152, *r, 6), -7);
  EXPECT_EQ(F(152, *r, 4), "2024");

  // Following year: both groups roll over.
  Overwrite({{4, "2024"}, {5, "100"}, {6, "-7"}, {18, "-40"}, {7, "1"}, {8, "2"}, {9, "3"}, {20, "11"}, {21, "12"},
             {22, "13"}});
  data.TextA[29] = "20250110";
  EXPECT_EQ(StandortstatistikBuchen(appl, inst, data, "EKA", 5, 1), 1);
  r = Site();
  EXPECT_EQ(F(152, *r, 4), "2025");
  EXPECT_EQ(N(152, *r, 6), 100);
  EXPECT_EQ(N(152, *r, 5), 0);
  EXPECT_EQ(N(152, *r, 8), 1);
  EXPECT_EQ(N(152, *r, 7), 3);
  EXPECT_EQ(N(152, *r, 9), 0);
  EXPECT_EQ(N(152, *r, 19), -40);
  EXPECT_EQ(N(152, *r, 18), 5);
  EXPECT_EQ(N(152, *r, 21), 11);
  EXPECT_EQ(N(152, *r, 20), 13);

  // Two years later: cleared; the following-year value becomes the previous.
  Overwrite({{4, "2025"}, {5, "50"}, {7, "1"}, {8, "2"}, {9, "3"}});
  data.TextA[29] = "20270110";
  EXPECT_EQ(StandortstatistikBuchen(appl, inst, data, "AUF", 5, 1), 1);
  r = Site();
  EXPECT_EQ(F(152, *r, 4), "2027");
  EXPECT_EQ(N(152, *r, 5), 5);
  EXPECT_EQ(N(152, *r, 6), 0);
  EXPECT_EQ(N(152, *r, 8), 3);
  EXPECT_EQ(N(152, *r, 7), 0);
  EXPECT_EQ(N(152, *r, 9), 0);

  // Older than the previous year: nothing changes (also not by a correction).
  std::string before = *Site();
  data.TextA[29] = "20240110";
  EXPECT_EQ(StandortstatistikBuchen(appl, inst, data, "AUF", 5, -99), 1);
  EXPECT_EQ(*Site(), before);
}

TEST_F(TurnoverYearTest, PartAndSiteRecordLockedByAnotherApplication) {
  data.TextA[5] = "A-100";
  data.TextA[29] = "20240315";
  data.TextC[3] = "S1";
  data.MeldungFlag = 1;
  ASSERT_EQ(StandortstatistikBuchen(appl, inst, data, "AUF", 100, 1), 1);
  long other = tc.App("OTHER");
  SCString held(erptest::KeyRecord(152, {{1, "A-100"}, {2, "S1"}}));
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(other, rtype::TEILSTANDORT, 1, 1, held, isn), 0u);
  std::string before = *Site();
  EXPECT_EQ(StandortstatistikBuchen(appl, inst, data, "AUF", 100, 1), -1);
  EXPECT_EQ(Boxes("F43A063"), 1u);
  EXPECT_EQ(*Site(), before);
  // The part's own turnover goes on.
  Buf("TEIL", 6, {{3, "A-100"}, {41, "2024"}, {43, "10"}});
  SCString part("TEIL");
  EXPECT_EQ(UmsatzTeilZugang_AUF(appl, inst, data, part, 5, 1), 0);
  EXPECT_EQ(BufNumber("TEIL", 43), 15);
  DbsUnlock(other, rtype::TEILSTANDORT, 3, 0);
}

class PurchasingTurnoverTest : public TurnoverYearTest {
 public:
  void SetUp() override {
    TurnoverYearTest::SetUp();
    Buf("TEIL", 6, {{3, "A-100"}, {13, "STK"}});
    Buf("MWI", 27, {{1, "A-100"}, {7, "KAR"}});
    Buf("EK", 104, {{1, "A-100"}, {26, "2024"}, {27, "10"}, {28, "200"}});
    data.TextA[5] = "A-100";
    data.TextA[10] = "KAR";
    data.TextA[14] = "24";
    data.TextA[16] = "2";
    data.TextA[19] = "50";
    data.NumA[2] = 1;
    data.NumA[4] = 2;
    data.NumA[5] = 3;
    data.TextA[29] = "20240315";
  }
  long Part(long sign) {
    SCString ek("EK");
    return UmsatzTeilEKA(appl, inst, data, "TEIL", "MWI", ek, sign);
  }
};

TEST_F(PurchasingTurnoverTest, ReceiptIssueAndCorrection) {
  ASSERT_EQ(Part(1), 0);
  EXPECT_EQ(BufNumber("EK", 27), 12) << "quantity in the movement's unit";
  EXPECT_EQ(BufNumber("EK", 28), 256) << "value with the additions";
  EXPECT_EQ(data.UmsatzPosAnzahl, 1);
  ASSERT_EQ(Part(-1), 0);
  EXPECT_EQ(BufNumber("EK", 27), 10);
  EXPECT_EQ(BufNumber("EK", 28), 200);
  EXPECT_EQ(data.UmsatzPosAnzahl, 0);
  data.TextA[31] = "15";
  ASSERT_EQ(Part(-99), 0);
  EXPECT_EQ(BufNumber("EK", 28), 185);
  EXPECT_EQ(BufNumber("EK", 27), 10);
  EXPECT_EQ(data.UmsatzPosAnzahl, 0);
  EXPECT_EQ(recs.Count(152), 0) << "no site";
}

TEST_F(PurchasingTurnoverTest, QuantityConversionAndSite) {
  data.TextA[10] = "BOX";
  // The record-27 unit is the stock unit: the stock quantity.
  Buf("MWI", 27, {{1, "A-100"}, {7, "stk"}});
  ASSERT_EQ(Part(1), 0);
  EXPECT_EQ(BufNumber("EK", 27), 34);

  // Another unit: converted from the stock unit (12 stock units per carton).
  Buf("MWI", 27, {{1, "A-100"}, {7, "KAR"}});
  Buf("EK", 104, {{1, "A-100"}, {26, "2024"}, {56, "1"}});
  recs.Rec(25, {{1, "STK"}, {2, "KAR"}, {3, "A-100"}, {4, "12"}, {5, "1"}});
  ASSERT_EQ(Part(1), 0);
  EXPECT_EQ(BufNumber("EK", 27), 2);
  EXPECT_EQ(BufNumber("EK", 57), 2) << "field 56 is set";

  // No conversion: the value is posted, the quantity is not.
  Buf("MWI", 27, {{1, "A-100"}, {7, "PAL"}});
  Buf("EK", 104, {{1, "A-100"}, {26, "2024"}});
  ASSERT_EQ(Part(1), 0);
  EXPECT_EQ(BufNumber("EK", 28), 56);
  EXPECT_EQ(BufNumber("EK", 27), 0);

  // With a site the purchasing value of the part-and-site record follows.
  data.TextC[3] = "S1";
  ASSERT_EQ(Part(-1), 0);
  auto r = Site();
  ASSERT_TRUE(r);
  EXPECT_EQ(N(152, *r, 18), -56);
  data.DataVersion = 7000;  // older data objects keep no site records
  ASSERT_EQ(Part(-1), 0);
  EXPECT_EQ(N(152, *Site(), 18), -56);
}

TEST_F(PurchasingTurnoverTest, NewYearAndOldPostings) {
  data.TextA[29] = "20250105";
  ASSERT_EQ(Part(1), 0);
  EXPECT_EQ(BufField("EK", 26), "2025");
  EXPECT_EQ(BufNumber("EK", 29), 10);
  EXPECT_EQ(BufNumber("EK", 30), 200);
  EXPECT_EQ(BufNumber("EK", 27), 2);
  EXPECT_EQ(BufNumber("EK", 28), 56);
  // A posting for the previous year goes into the previous-year fields.
  data.TextA[29] = "20241220";
  ASSERT_EQ(Part(1), 0);
  EXPECT_EQ(BufNumber("EK", 29), 12);
  EXPECT_EQ(BufNumber("EK", 30), 256);
  EXPECT_EQ(BufField("EK", 26), "2025");
  // Older postings are dropped.
  std::string before = BufRec("EK");
  data.TextA[29] = "20230601";
  ASSERT_EQ(Part(1), 0);
  EXPECT_EQ(BufRec("EK"), before);
}

TEST_F(PurchasingTurnoverTest, SupplierTurnoverCountsAndSite) {
  Buf("LIF", 100, {{3, "L-1"}, {73, "2024"}, {74, "1000"}, {109, "3"}});
  SCString lif("LIF");
  data.MwiDouble[4] = 250;
  data.UmsatzPosAnzahl = 2;
  ASSERT_EQ(UmsatzZugangLIF_EKA(appl, inst, data, lif), 0);
  EXPECT_EQ(BufNumber("LIF", 74), 1250);
  EXPECT_EQ(BufNumber("LIF", 109), 5);
  EXPECT_EQ(BufField("LIF", 48), "20260316");
  data.UmsatzPosAnzahl = -9;
  ASSERT_EQ(UmsatzAbgangLIF_EKA(appl, inst, data, lif), 0);
  EXPECT_EQ(BufNumber("LIF", 74), 1000);
  EXPECT_EQ(BufNumber("LIF", 109), 0) << "never below 0";
  data.TextA[31] = "100";
  ASSERT_EQ(UmsatzKorrekturLIF_EKA(appl, inst, data, lif), 0);
  EXPECT_EQ(BufNumber("LIF", 74), 900);
  EXPECT_EQ(BufNumber("LIF", 109), 0);

  // A new year rolls the supplier over before posting.
  data.TextA[29] = "20250201";
  data.UmsatzPosAnzahl = 1;
  data.TextC[3] = "S1";
  ASSERT_EQ(UmsatzZugangLIF_EKA(appl, inst, data, lif), 0);
  EXPECT_EQ(BufNumber("LIF", 75), 900);
  EXPECT_EQ(BufNumber("LIF", 74), 250);
  EXPECT_EQ(BufNumber("LIF", 110), 0);
  EXPECT_EQ(BufNumber("LIF", 109), 1);
  EXPECT_EQ(BufField("LIF", 73), "2025");
  auto s = recs.Find(146, 1, {{1, "L-1"}, {2, "S1"}});
  ASSERT_TRUE(s);
  EXPECT_EQ(F(146, *s, 6), "2025");
  EXPECT_EQ(N(146, *s, 7), 250);

  SCString missing("FEHLT");
  EXPECT_EQ(UmsatzZugangLIF_EKA(appl, inst, data, missing), 1);
}

TEST_F(PurchasingTurnoverTest, SupplierWithoutPostingCounts) {
  tc.File("dictionary/100-lieferant.dd",
          "table 100 LIEFERANT\nfield 3 LIEFERANT C10\nfield 48 LETZTBEW d\nfield 73 UMSJAHR C4\n"
          "field 74 UMSATZ N11.2\nfield 75 UMSATZVJ N11.2\nfield 109 POSANZ n7\nindex 1 unique 3\n");
  rt::dd::SetProcessDictionary(nullptr);
  Buf("LIF", 100, {{3, "L-1"}, {73, "2024"}, {109, "3"}});
  SCString lif("LIF");
  data.MwiDouble[4] = 10;
  data.UmsatzPosAnzahl = 2;
  ASSERT_EQ(UmsatzZugangLIF_EKA(appl, inst, data, lif), 0);
  EXPECT_EQ(BufNumber("LIF", 74), 10);
  EXPECT_EQ(BufNumber("LIF", 109), 3);
  rt::dd::SetProcessDictionary(nullptr);
}

class SalesTurnoverTest : public TurnoverYearTest {
 public:
  void SetUp() override {
    TurnoverYearTest::SetUp();
    Buf("TEIL", 6, {{3, "A-100"}, {41, "2024"}, {42, "10"}, {43, "1000"}, {44, "7"}, {45, "700"}});
    Buf("KND", 41, {{3, "K-1"}, {73, "2024"}, {74, "5000"}, {75, "4000"}, {47, "20240101"}});
    data.TextA[5] = "A-100";
    data.TextA[29] = "20240315";
  }
};

TEST_F(SalesTurnoverTest, PartTurnoverBySlot) {
  SCString teil("TEIL");
  data.TextC[3] = "S1";
  ASSERT_EQ(UmsatzTeilAbgang_AUF(appl, inst, data, teil, 100, 4), 0);
  EXPECT_EQ(BufNumber("TEIL", 43), 900);
  EXPECT_EQ(BufNumber("TEIL", 42), 6);
  EXPECT_EQ(N(152, *Site(), 5), -100);

  data.TextA[29] = "20231201";  // previous year
  ASSERT_EQ(UmsatzTeilZugang_AUF(appl, inst, data, teil, 50, 1), 0);
  EXPECT_EQ(BufNumber("TEIL", 45), 750);
  EXPECT_EQ(BufNumber("TEIL", 44), 8);
  EXPECT_EQ(BufField("TEIL", 41), "2024");

  data.TextA[29] = "20250102";  // a new year
  ASSERT_EQ(UmsatzTeilZugang_AUF(appl, inst, data, teil, -20, 2), 0);
  EXPECT_EQ(BufField("TEIL", 41), "2025");
  EXPECT_EQ(BufNumber("TEIL", 44), 6);
  EXPECT_EQ(BufNumber("TEIL", 45), 900);
  EXPECT_EQ(BufNumber("TEIL", 42), 2);
  EXPECT_EQ(BufNumber("TEIL", 43), -20);

  data.TextA[29] = "20270102";  // two years later
  ASSERT_EQ(UmsatzTeilZugang_AUF(appl, inst, data, teil, 1, 1), 0);
  EXPECT_EQ(BufField("TEIL", 41), "2027");
  EXPECT_EQ(BufNumber("TEIL", 44), 0);
  EXPECT_EQ(BufNumber("TEIL", 45), 0);
  EXPECT_EQ(BufNumber("TEIL", 43), 1);
}

TEST_F(SalesTurnoverTest, FiscalYearOfThePart) {
  SetGlobal("GV_gjbeginn", "20000401");
  tc.Ini("ERP.INI", "[NEUJAHR]\nGJtss=Y\nGJnormal=Y\n");
  // 15.03.2024 lies in the fiscal year ending in 2024, 15.04.2024 in 2025.
  SCString teil("TEIL");
  ASSERT_EQ(UmsatzTeilZugang_AUF(appl, inst, data, teil, 10, 1), 0);
  EXPECT_EQ(BufNumber("TEIL", 43), 1010);
  data.TextA[29] = "20240415";
  ASSERT_EQ(UmsatzTeilZugang_AUF(appl, inst, data, teil, 10, 1), 0);
  EXPECT_EQ(BufField("TEIL", 41), "2025");
  EXPECT_EQ(BufNumber("TEIL", 45), 1010);
  EXPECT_EQ(BufNumber("TEIL", 43), 10);
}

TEST_F(SalesTurnoverTest, CustomerTurnoverAndSite) {
  SCString knd("KND");
  data.TextC[3] = "S1";
  ASSERT_EQ(UmsatzZugangKND(appl, inst, data, knd, 300), 0);
  EXPECT_EQ(BufNumber("KND", 74), 5300);
  EXPECT_EQ(BufField("KND", 47), "20240315");
  auto s = recs.Find(145, 1, {{1, "K-1"}, {2, "S1"}});
  ASSERT_TRUE(s);
  EXPECT_EQ(N(145, *s, 7), 300);
  EXPECT_EQ(F(145, *s, 6), "2024");

  // Older than the customer's previous year: the customer record stays as it
  // was, also its date; the site record follows its own year.
  data.TextA[29] = "20220301";
  std::string before = BufRec("KND");
  ASSERT_EQ(UmsatzAbgangKND(appl, inst, data, knd, 50), 0);
  EXPECT_EQ(BufRec("KND"), before);
  s = recs.Find(145, 1, {{1, "K-1"}, {2, "S1"}});
  EXPECT_EQ(N(145, *s, 7), 300);

  // Site record locked by another application: message, customer posted.
  data.TextA[29] = "20240320";
  data.MeldungFlag = 1;
  long other = tc.App("OTHER");
  SCString held(*s);
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(other, rtype::STANDORT, 1, 1, held, isn), 0u);
  ASSERT_EQ(UmsatzZugangKND(appl, inst, data, knd, 1), 0);
  EXPECT_EQ(Boxes("F43A060"), 1u);
  EXPECT_EQ(BufNumber("KND", 74), 5301);
  EXPECT_EQ(N(145, *recs.Find(145, 1, {{1, "K-1"}, {2, "S1"}}), 7), 300);
  DbsUnlock(other, rtype::STANDORT, 3, 0);
}

TEST_F(SalesTurnoverTest, ScriptRowsReachTheFunctions) {
  long longs[4] = {};
  double doubles[4] = {25, 3};
  SCString strings[4] = {"TEIL"};
  EXPECT_EQ(FunktionsVerteiler(156, appl, &inst, &data, longs, doubles, strings), 0);
  EXPECT_EQ(BufNumber("TEIL", 43), 1025);
  EXPECT_EQ(BufNumber("TEIL", 42), 13);
  strings[0] = "KND";
  EXPECT_EQ(FunktionsVerteiler(157, appl, &inst, &data, longs, doubles, strings), 0);
  EXPECT_EQ(BufNumber("KND", 74), 4975);

  tc.File("kyr/UMS.KYR", R"(
local rc, name = UmsatzTeilAbgang_AUF("TEIL", 25.0, 3.0)
data.TextA[0] = rc .. "|" .. name
return 0
)");
  ASSERT_EQ(inst.Run("kyr\\UMS.KYR", data, 1), 0);
  EXPECT_EQ(data.TextA[0].str(), "0|TEIL");
  EXPECT_EQ(BufNumber("TEIL", 43), 1000);
}

}  // namespace
