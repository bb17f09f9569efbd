// Batch numbers: the part's own counter with a date element and a period
// restart continuing from the period's highest batch, the shared counter
// "PLCV", a counter that overflows its positions, a counter record locked
// by another application, two applications drawing one after the other
// (never the same number), the sub-counter of mode "NEXT" and a script call.
#include <memory>

#include "hookfn/batch_stock.h"
#include "stock_fixture.h"

namespace {

using frame::fields::Number;
using stocktest::StockTest;

class BatchNumberTest : public StockTest {
 public:
  void SetUp() override {
    StockTest::SetUp();
    SCGlbVar::SetText("GV_termin", appl, "20260320");
    SetGlobal("GV_woche", "2612");
  }
  // The part's settings record, read into buffer LCV from the store.
  void Settings87(const erptest::FieldValues& v) {
    erptest::FieldValues all = {{1, "A-100"}, {2, "1"}};
    all.insert(all.end(), v.begin(), v.end());
    recs.Rec(87, all);
    ASSERT_EQ(inst.CreateBuffer("LCV", 87), 0);
    inst.BufSetField("LCV", 1, "A-100");
    long out = 0;
    ASSERT_EQ(inst.SelectBuffer("LCV", 1, out, 1), 0);
  }
  long Draw(const char* mode = "Start") {
    SCString b("LCV");
    return NrChargeAuft(appl, inst, data, b, mode);
  }
  std::string Stored87(long field) { return F(87, *recs.Find(87, 1, {{1, "A-100"}}), field); }
  std::string Shared() {
    SCString rec(std::string(static_cast<size_t>(SvcQueryRecordLen(1)), ' '));
    frame::fields::OverwriteAt(rec, 1, "PLCV    ");
    ULONG isn = 0;
    if (DbsSelect(appl, 1, 0, 1, rec, isn) != 0) return "";
    return rec.str();
  }
  std::string Batch() {
    std::string s = data.TextB[5].str();
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
};

TEST_F(BatchNumberTest, OwnCounterWithYearAndPeriodRestart) {
  Settings87({{3, "JJJJ-####"}, {4, "1"}, {6, "0"}, {7, "0"}, {23, "20260301"}});
  ASSERT_EQ(Draw(), 0);
  EXPECT_EQ(Batch(), "2026-0001");
  EXPECT_EQ(Number(Stored87(6)), 1);
  EXPECT_EQ(Stored87(23), "20260320");
  // The next number is taken already: the question is not answered with
  // "go on", so nothing is handed out.
  recs.Rec(88, {{2, "A-100"}, {3, "001"}, {4, "2026-0002"}});
  data.TextB[5] = "alt";
  EXPECT_EQ(Draw(), 6);
  EXPECT_EQ(Boxes("Q088001"), 1u);
  EXPECT_EQ(data.TextB[5].str(), "alt");
  EXPECT_EQ(Number(Stored87(6)), 1);
}

TEST_F(BatchNumberTest, PeriodSearchContinuesFromTheHighestNumberAndStoresIt) {
  Settings87({{3, "JJJJ-####"}, {4, "1"}, {6, "55"}, {7, "0"}, {23, "20251231"}, {30, "1"}});
  recs.Rec(88, {{2, "A-100"}, {3, "001"}, {4, "2025-0055"}});
  recs.Rec(88, {{2, "A-100"}, {3, "002"}, {4, "2026-0007"}});
  recs.Rec(88, {{2, "B-200"}, {3, "001"}, {4, "2026-0042"}});
  ASSERT_EQ(Draw(), 0);
  EXPECT_EQ(Batch(), "2026-0008");
  // The drawn counter is stored, so the next draw never repeats it.
  EXPECT_EQ(Number(Stored87(6)), 8);
  ASSERT_EQ(Draw(), 0);
  EXPECT_EQ(Batch(), "2026-0009");
}

TEST_F(BatchNumberTest, SharedCounterOverflowLockAndTwoApplications) {
  tc.Ini("HOOKFN.INI", "[GENERAL]\nNrCharge=(C\\JJJ##,1,0,0,N)\n");
  Settings87({{7, "1"}});
  ASSERT_EQ(Draw(), 0);
  EXPECT_EQ(Batch(), "CJ2601");  // the escaped J is a literal
  EXPECT_EQ(Number(SCString(Shared().substr(8, 15))), 1);

  // Another application draws next: never the same number.
  const long other = tc.App("HOOKFN");
  HookRtInstance inst2;
  inst2.SetApplHandle(other);
  HookRtDataMWI data2;
  SCGlbVar::SetText("GV_termin", other, "20260320");
  ASSERT_EQ(inst2.CreateBuffer("LCV", 87), 0);
  inst2.BufSetField("LCV", 1, "A-100");
  long out = 0;
  ASSERT_EQ(inst2.SelectBuffer("LCV", 1, out, 1), 0);
  SCString b("LCV");
  ASSERT_EQ(NrChargeAuft(static_cast<unsigned long>(other), inst2, data2, b, "Start"), 0);
  EXPECT_EQ(data2.TextB[5].str().substr(0, 6), "CJ2602");

  // While the other application holds the counter record, a draw is
  // refused and nothing changes.
  SCString rec(Shared());
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(other, 1, 1, 1, rec, isn), 0u);
  data.TextB[5] = "alt";
  EXPECT_EQ(Draw(), 5);
  EXPECT_EQ(ErrorArea(), "NRC");
  EXPECT_EQ(data.TextB[5].str(), "alt");
  DbsUnlock(other, 1, 1, isn);
  ASSERT_EQ(Draw(), 0);
  EXPECT_EQ(Batch(), "CJ2603");

  // A counter beyond its positions: 4, the counter stays.
  SCString full(Shared());
  ASSERT_EQ(DbsSelect(appl, 1, 1, 1, full, isn), 0u);
  frame::fields::OverwriteAt(full, 9, SCString(std::string(13, ' ') + "99"));
  ASSERT_EQ(DbsUpdate(appl, 1, full, isn, 0), 0u);
  EXPECT_EQ(Draw(), 4);
  EXPECT_EQ(Number(SCString(Shared().substr(8, 15))), 99);
  ASSERT_EQ(Draw(), 4);  // the lock was released: the next try gets as far
}

TEST_F(BatchNumberTest, NextModeRaisesTheSubCounterAndScriptsDraw) {
  Settings87({{3, "JJ##$$"}, {4, "1"}, {7, "0"}});
  data.TextB[5] = "260503";
  ASSERT_EQ(Draw("next"), 0);
  EXPECT_EQ(Batch(), "260504");
  EXPECT_EQ(Number(Stored87(6)), 0);  // the main counter is untouched

  // A part that is not numbered gets blanks.
  recs.Rec(87, {{1, "C-300"}, {2, "2"}});
  ASSERT_EQ(inst.CreateBuffer("LCV2", 87), 0);
  inst.BufSetField("LCV2", 1, "C-300");
  long out = 0;
  ASSERT_EQ(inst.SelectBuffer("LCV2", 1, out, 1), 0);
  tc.File("kyr/NRC.KYR", "local rc = NrCharge(\"LCV2\")\ndata.TextA[1] = tostring(rc)\nreturn 0\n");
  data.TextB[5] = "x";
  inst.Run("kyr\\NRC.KYR", data, 1);
  EXPECT_EQ(data.TextA[1].str(), "0");
  EXPECT_EQ(Batch(), "");
  EXPECT_EQ(data.TextB[5].GetLength(), 15u);
}

}  // namespace
