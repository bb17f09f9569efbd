// Purchasing statistics (StatistikEKA): finding or creating the record of
// month, part and supplier, the posting computations and the re-expression
// of stored totals after a unit change.
#include <optional>

#include "stats_fixture.h"

namespace {

using statstest::StatsTest;

class StatistikEKATest : public StatsTest {
 public:
  void SetUp() override {
    StatsTest::SetUp();
    Buf("LIF", 100, {{3, "L-1"}, {40, "X40"}, {71, "1"}});
    Buf("TEIL", 6, {{3, "A-100"}, {13, "STK"}, {23, "1"}, {24, "2"}});
    Buf("MWI", 27, {{1, "A-100"}, {7, "STK"}, {13, "M13"}});
    Buf("EK", 104, {{1, "A-100"}, {31, "1"}});
    Buf("DIS", 23, {{34, "1"}});
    Buf("BEW", 22, {{2, "20260310"}});
    ASSERT_EQ(inst.CreateBuffer("STAT", 136), 0);
    data.TextA[5] = "A-100";
    data.TextA[21] = "L-1";
    data.TextA[29] = "20260316";
    Receipt("10", "250");
  }
  void Receipt(const char* qty, const char* value) {
    data.TextA[10] = "STK";
    data.TextA[14] = qty;
    data.TextA[15] = qty;
    data.TextA[16] = qty;
    data.TextA[17] = "0";
    data.TextA[19] = value;
  }
  long Post(const std::string& kind, const std::string& source = " ") {
    SCString bew("BEW"), stat("STAT");
    posted = -1;
    return StatistikEKA(appl, inst, data, kind, source, "LIF", "TEIL", "MWI", "EK", "SW1", "DIS", "SW2", bew, stat,
                        posted);
  }
  // Posts and writes both buffers as the calling script does.
  void PostAndWrite(const std::string& kind) {
    ASSERT_EQ(Post(kind), 0);
    ASSERT_EQ(posted, 1);
    ASSERT_EQ(inst.UpdateBuffer("STAT"), 0);
  }
  std::optional<std::string> Stat(const std::string& month = "202603", const std::string& part = "A-100",
                                   const std::string& supplier = "L-1") {
    return recs.Find(136, 1, {{1, month}, {2, part}, {3, supplier}});
  }
  long posted = 0;
};

TEST_F(StatistikEKATest, FirstReceiptOfAMonth) {
  ASSERT_EQ(Post("WE"), 0);
  EXPECT_EQ(posted, 1);
  // The record is created with its key and units, locked and filled in the
  // buffer; the script writes it.
  auto stored = Stat();
  ASSERT_TRUE(stored);
  EXPECT_EQ(F(136, *stored, 12), "STK");
  EXPECT_EQ(N(136, *stored, 6), 0);
  EXPECT_EQ(BufNumber("STAT", 6), 10);
  EXPECT_EQ(BufNumber("STAT", 7), 250);
  EXPECT_EQ(BufNumber("STAT", 8), 10);
  EXPECT_EQ(BufNumber("STAT", 9), 250);
  EXPECT_EQ(BufNumber("STAT", 10), 25);
  EXPECT_EQ(BufNumber("STAT", 11), 1);
  EXPECT_EQ(BufNumber("STAT", 16), 20);
  EXPECT_EQ(BufNumber("STAT", 17), 1);
  EXPECT_EQ(BufField("STAT", 4), "X40");
  EXPECT_EQ(BufField("STAT", 5), "M13");
  EXPECT_EQ(BufField("STAT", 13), "STK");
  EXPECT_EQ(BufField("BEW", 50), "  E");
  long state = 0;
  SCString rec(*stored);
  ULONG isn = 0;
  DbsSelect(appl, rtype::EKSTATISTIK, 0, 1, rec, isn);
  long other = tc.App("OTHER");
  DbsTestLockOnISN(other, rtype::EKSTATISTIK, isn, state);
  EXPECT_NE(state, 0) << "locked for the script's write";
}

TEST_F(StatistikEKATest, ReversalReturnAndCorrection) {
  PostAndWrite("WE");
  // Reversal of the receipt.
  PostAndWrite("WES");
  auto r = Stat();
  EXPECT_EQ(N(136, *r, 6), 0);
  EXPECT_EQ(N(136, *r, 7), 0);
  EXPECT_EQ(N(136, *r, 10), 25) << "no sums, the average price stays";
  EXPECT_EQ(N(136, *r, 17), 0);

  // A reversal of a movement that was never posted does nothing.
  Buf("BEW", 22, {{2, "20260310"}});
  EXPECT_EQ(Post("WES"), 0);
  EXPECT_EQ(posted, 0);

  PostAndWrite("WE");
  tc.Ini("HOOKFN.INI", "[EKA]\nLiefStatRLinDP=1\n");
  Receipt("2", "50");
  PostAndWrite("RU");
  r = Stat();
  EXPECT_EQ(N(136, *r, 18), 2);
  EXPECT_EQ(N(136, *r, 19), 50);
  EXPECT_EQ(N(136, *r, 20), 1);
  EXPECT_EQ(N(136, *r, 10), 25);
  EXPECT_EQ(N(136, *r, 6), 10);

  data.TextA[31] = "20";
  PostAndWrite("WK");
  r = Stat();
  EXPECT_EQ(N(136, *r, 7), 230);
  EXPECT_EQ(N(136, *r, 6), 10);
  EXPECT_EQ(N(136, *r, 18), 2);
  EXPECT_EQ(N(136, *r, 17), 1);
  EXPECT_EQ(N(136, *r, 20), 1);
}

TEST_F(StatistikEKATest, CountStopsBelow9999) {
  PostAndWrite("WE");
  SCString rec(*Stat());
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(appl, rtype::EKSTATISTIK, 1, 1, rec, isn), 0u);
  std::string t = rec.str();
  long p = DDp(rtype::EKSTATISTIK, 17) - 1, l = DDl(rtype::EKSTATISTIK, 17);
  std::string v = "9998";
  t.replace(static_cast<size_t>(p), static_cast<size_t>(l), std::string(static_cast<size_t>(l) - v.size(), ' ') + v);
  rec = t;
  ASSERT_EQ(DbsUpdate(appl, rtype::EKSTATISTIK, rec, isn, 0), 0u);
  PostAndWrite("WE");
  EXPECT_EQ(N(136, *Stat(), 17), 9998);
  EXPECT_EQ(N(136, *Stat(), 6), 20);
}

TEST_F(StatistikEKATest, SwitchesAndKinds) {
  Buf("LIF", 100, {{3, "L-1"}, {71, "0"}});
  EXPECT_EQ(Post("WE"), 0);
  EXPECT_EQ(posted, 0);
  Buf("LIF", 100, {{3, "L-1"}, {71, "9"}});  // the default of a missing LiefStat is 1
  Buf("EK", 104, {{1, "A-100"}, {31, "0"}});
  EXPECT_EQ(Post("WE"), 0);
  EXPECT_EQ(posted, 0);
  EXPECT_EQ(recs.Count(136), 0);
  Buf("EK", 104, {{1, "A-100"}, {31, "9"}});
  EXPECT_EQ(Post("WE"), 0);
  EXPECT_EQ(posted, 1);
  tc.Ini("HOOKFN.INI", "[EKA]\nLiefStat=0\n");
  EXPECT_EQ(Post("WE"), 0);
  EXPECT_EQ(posted, 0);

  EXPECT_EQ(Post("XY"), 8);
  EXPECT_EQ(GeneralError(), 8);
  EXPECT_EQ(ErrorArea(), "SEKA");
  EXPECT_EQ(ErrorParam(1), "XY");

  // Switches from the script's buffers ("P"), which must exist.
  tc.Ini("HOOKFN.INI", "");
  EXPECT_EQ(Post("WE", "P"), 1);
}

TEST_F(StatistikEKATest, StatisticsSupplierAndPart) {
  // A statistics supplier that does not exist: 3, nothing created.
  Buf("LIF", 100, {{3, "L-1"}, {71, "1"}, {72, "L-9"}});
  EXPECT_EQ(Post("WE"), 3);
  EXPECT_EQ(ErrorParam(1), "L-9");
  EXPECT_EQ(ErrorParam(2), "L-1");
  EXPECT_EQ(recs.Count(136), 0);
  SCString probe;
  EXPECT_NE(inst.QueryBufferWork("StaLieferant", probe), 0) << "work buffers are removed";

  // The statistics supplier exists: counted under it.
  recs.Rec(100, {{3, "L-9"}, {40, "X99"}});
  PostAndWrite("WE");
  auto r = Stat("202603", "A-100", "L-9");
  ASSERT_TRUE(r);
  EXPECT_EQ(F(136, *r, 4), "X99");
  EXPECT_EQ(F(136, *r, 23), "1");

  // A statistics part with another stock unit: refused in part mode 1,
  // taken in part mode 2 with the movement's quantity.
  Buf("LIF", 100, {{3, "L-1"}, {71, "1"}});
  recs.Rec(6, {{3, "B-200"}, {13, "KG"}, {23, "1"}});
  recs.Rec(27, {{1, "B-200"}, {7, "KG"}});
  Buf("EK", 104, {{1, "A-100"}, {31, "1"}, {32, "B-200"}});
  EXPECT_EQ(Post("WE"), 9);
  EXPECT_EQ(ErrorParam(1), "B-200");
  Buf("EK", 104, {{1, "A-100"}, {31, "2"}, {32, "B-200"}});
  PostAndWrite("WE");
  r = Stat("202603", "B-200", "L-1");
  ASSERT_TRUE(r);
  EXPECT_EQ(N(136, *r, 6), 10);
  EXPECT_EQ(F(136, *r, 22), "2");
  EXPECT_EQ(F(136, *r, 13), "KG");

  Buf("EK", 104, {{1, "A-100"}, {31, "1"}, {32, "C-300"}});
  EXPECT_EQ(Post("WE"), 4);
  recs.Rec(6, {{3, "C-300"}, {13, "STK"}});
  EXPECT_EQ(Post("WE"), 5);
}

TEST_F(StatistikEKATest, UnitUpdateReExpressesStoredTotals) {
  // Totals of two months computed in cartons (stored factor 2 stock units
  // per carton); the purchase unit is now the pallet of 4.
  for (const char* month : {"202601", "202602"})
    recs.Rec(136, {{1, month}, {2, "A-100"}, {3, "L-1"}, {6, "10"}, {7, "100"}, {8, "6"}, {12, "KAR"}, {13, "STK"},
                   {14, "2"}, {18, "2"}});
  recs.Rec(136, {{1, "202601"}, {2, "B-200"}, {3, "L-1"}, {6, "10"}, {12, "KAR"}, {13, "STK"}, {14, "2"}});
  recs.Rec(25, {{1, "STK"}, {2, "PAL"}, {3, "A-100"}, {4, "4"}, {5, "1"}});
  Buf("MWI", 27, {{1, "A-100"}, {7, "PAL"}, {13, "M13"}});
  EXPECT_EQ(Post("UPM"), 0);
  EXPECT_EQ(posted, 0);
  for (const char* month : {"202601", "202602"}) {
    auto r = Stat(month);
    ASSERT_TRUE(r);
    EXPECT_EQ(N(136, *r, 6), 5) << month;
    EXPECT_EQ(N(136, *r, 8), 3);
    EXPECT_EQ(N(136, *r, 18), 1);
    EXPECT_EQ(N(136, *r, 7), 100);
    EXPECT_EQ(F(136, *r, 12), "PAL");
    EXPECT_EQ(N(136, *r, 14), 4);
    EXPECT_EQ(N(136, *r, 10), 20);
    EXPECT_EQ(N(136, *r, 16), 40);
  }
  EXPECT_EQ(F(136, *Stat("202601", "B-200"), 12), "KAR") << "another part is left alone";

  // Units unchanged since: nothing is rewritten before the posting.
  std::string before = *Stat("202601");
  PostAndWrite("WE");
  EXPECT_EQ(*Stat("202601"), before);
  EXPECT_EQ(N(136, *Stat("202603"), 6), 2.5);

  // No conversion record for the stored units: 11.
  Buf("MWI", 27, {{1, "A-100"}, {7, "BOX"}});
  recs.Rec(25, {{1, "STK"}, {2, "BOX"}, {3, "A-100"}, {4, "3"}, {5, "1"}});
  SCString rec(*Stat("202601"));
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(appl, rtype::EKSTATISTIK, 1, 1, rec, isn), 0u);
  std::string t = rec.str();
  for (long f : {12L, 13L}) t.replace(static_cast<size_t>(DDp(rtype::EKSTATISTIK, f) - 1), 6, "KG    ");
  rec = t;
  ASSERT_EQ(DbsUpdate(appl, rtype::EKSTATISTIK, rec, isn, 0), 0u);
  EXPECT_EQ(Post("UPM"), 11);
  EXPECT_EQ(ErrorArea(), "SEKA");
}

TEST_F(StatistikEKATest, RecordLockedByAnotherApplication) {
  PostAndWrite("WE");
  long other = tc.App("OTHER");
  SCString held(*Stat());
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(other, rtype::EKSTATISTIK, 1, 1, held, isn), 0u);
  Buf("BEW", 22, {{2, "20260310"}});
  long rc = Post("WE");
  EXPECT_NE(rc, 0);
  EXPECT_EQ(GeneralError(), rc);
  EXPECT_EQ(ErrorArea(), "KYR");
  EXPECT_EQ(posted, 0);
  EXPECT_EQ(BufField("BEW", 50), "") << "the movement is not marked";
  EXPECT_EQ(N(136, *Stat(), 6), 10);
  DbsUnlock(other, rtype::EKSTATISTIK, 3, 0);
}

TEST_F(StatistikEKATest, ScriptCall) {
  tc.File("kyr/EKA.KYR", R"(
local rc, bew, stat, flag = StatistikEKA("WE", " ", "LIF", "TEIL", "MWI", "EK", "", "DIS", "", "BEW", "STAT", 0)
data.TextA[0] = rc .. "|" .. flag
if flag == 1 then UpdateBuffer("STAT") end
return 0
)");
  ASSERT_EQ(inst.Run("kyr\\EKA.KYR", data, 1), 0);
  EXPECT_EQ(data.TextA[0].str(), "0|1");
  EXPECT_EQ(N(136, *Stat(), 7), 250);
}

}  // namespace
