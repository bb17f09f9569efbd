// Buffer substring, goods-receipt inspection number and file writing.
#include <filesystem>

#include "stats_fixture.h"

namespace {

using statstest::StatsTest;

using SmallScriptFunctionsTest = StatsTest;

TEST_F(SmallScriptFunctionsTest, BufGetSubString) {
  ASSERT_EQ(inst.CreateBuffer("P", 1), 0);
  std::string rec(128, ' ');
  rec.replace(118, 10, "ABCDEFGHIJ");
  ASSERT_EQ(inst.BufSetStringAtPIS("P", 1, -1, rec), 0);
  SCString out("alt");
  EXPECT_EQ(BufGetSubString(appl, inst, data, "P", "126", "3", out), 0);
  EXPECT_EQ(out.str(), "HIJ");
  EXPECT_EQ(BufGetSubString(appl, inst, data, "P", "119.9", "3.7", out), 0);
  EXPECT_EQ(out.str(), "ABC");
  out = "alt";
  struct Case {
    const char* start;
    const char* len;
  } refused[] = {{"127", "3"}, {"0", "2"}, {"-5", "2"}, {"5", "-1"}};
  for (const auto& c : refused) {
    SCOPED_TRACE(std::string(c.start) + "/" + c.len);
    inst.SetGeneralError(0, "");
    EXPECT_EQ(BufGetSubString(appl, inst, data, "P", c.start, c.len, out), 3);
    EXPECT_EQ(out.str(), "alt");
    EXPECT_EQ(GeneralError(), 3);
    EXPECT_EQ(ErrorArea(), "BUF");
    EXPECT_EQ(ErrorParam(1), "P");
    EXPECT_EQ(ErrorParam(2), "128");
    EXPECT_EQ(ErrorParam(3), c.start);
  }
  EXPECT_EQ(BufGetSubString(appl, inst, data, "FEHLT", "1", "1", out), 1);
}

TEST_F(SmallScriptFunctionsTest, InspectionNumbers) {
  SCString date("20260316"), number;
  EXPECT_EQ(WEPBnummer(appl, inst, data, "WEPB", date, number), 0);
  EXPECT_EQ(number.str(), "26030001");
  EXPECT_EQ(WEPBnummer(appl, inst, data, "WEPB", date, number), 0);
  EXPECT_EQ(number.str(), "26030002");
  auto counter = recs.Parameter("WEPB2603");
  ASSERT_TRUE(counter);
  EXPECT_EQ(counter->substr(9, 7), "      2");

  // No date: the working date, handed back.
  for (const char* none : {"", "0", "99999999"}) {
    SCString d(none);
    EXPECT_EQ(WEPBnummer(appl, inst, data, "WEX", d, number), 0) << none;
    EXPECT_EQ(d.str(), "20260316");
  }
  EXPECT_EQ(number.str(), "26030003");
  EXPECT_TRUE(recs.Parameter("WEX 2603"));

  // Past the 9999th number the counter goes on, the number shows its last
  // four digits; past six digits it still counts.
  recs.SetParameter("WEPB2604", "    9999");
  date = "20260401";
  EXPECT_EQ(WEPBnummer(appl, inst, data, "WEPB", date, number), 0);
  EXPECT_EQ(number.str(), "26040000");
  EXPECT_EQ(recs.Parameter("WEPB2604")->substr(9, 7), "  10000");
  recs.SetParameter("WEPB2605", "  999999");
  date = "20260501";
  EXPECT_EQ(WEPBnummer(appl, inst, data, "WEPB", date, number), 0);
  EXPECT_EQ(recs.Parameter("WEPB2605")->substr(9, 7), "1000000");
  EXPECT_EQ(number.str(), "26050000");
}

TEST_F(SmallScriptFunctionsTest, InspectionCounterLockedByAnotherApplication) {
  SCString date("20260316"), number;
  ASSERT_EQ(WEPBnummer(appl, inst, data, "WEPB", date, number), 0);
  long other = tc.App("OTHER");
  SCString held(std::string("WEPB2603") + std::string(120, ' '));
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(other, rtype::PARAMETER, 1, 1, held, isn), 0u);
  long rc = WEPBnummer(appl, inst, data, "WEPB", date, number);
  EXPECT_NE(rc, 0);
  EXPECT_EQ(number.str(), "2603    ");
  EXPECT_EQ(Boxes("FKYR001"), 1u);
  EXPECT_EQ(recs.Parameter("WEPB2603")->substr(9, 7), "      1");
  DbsUnlock(other, rtype::PARAMETER, 3, 0);
  EXPECT_EQ(WEPBnummer(appl, inst, data, "WEPB", date, number), 0);
  EXPECT_EQ(number.str(), "26030002");
}

TEST_F(SmallScriptFunctionsTest, OSIWriteCreatesAndAppends) {
  EXPECT_EQ(OSIWrite(appl, inst, data, "export\\Pruef.txt", "abc", "w"), 0);
  EXPECT_EQ(tc.ReadFile("export/Pruef.txt"), "abc");
  EXPECT_EQ(OSIWrite(appl, inst, data, "EXPORT\\PRUEF.TXT", "abc", "W"), 0) << "upper-case mode appends";
  EXPECT_EQ(OSIWrite(appl, inst, data, "C:\\export\\pruef.txt", "", "a"), 0);
  EXPECT_EQ(tc.ReadFile("export/Pruef.txt"), "abcabc");
  EXPECT_EQ(OSIWrite(appl, inst, data, "export/Pruef.txt", "x", "w"), 0);
  EXPECT_EQ(tc.ReadFile("export/Pruef.txt"), "x");
  EXPECT_EQ(OSIWrite(appl, inst, data, "neu.txt", "n", "a"), 0) << "append creates a missing file";
  EXPECT_EQ(tc.ReadFile("neu.txt"), "n");
  EXPECT_EQ(Boxes(), 0u);
}

TEST_F(SmallScriptFunctionsTest, OSIWriteStaysInsideTheCompany) {
  namespace fs = std::filesystem;
  fs::path outside = tc.root().parent_path() / "osiwrite-outside.txt";
  fs::remove(outside);
  for (const char* name : {"..\\osiwrite-outside.txt", "export\\..\\..\\osiwrite-outside.txt", "kein\\ordner\\x.txt"}) {
    SCOPED_TRACE(name);
    size_t before = Boxes("FKYR002");
    long rc = OSIWrite(appl, inst, data, name, "abc", "w");
    EXPECT_NE(rc, 0);
    auto boxes = tc.Captured("box");
    ASSERT_EQ(Boxes("FKYR002"), before + 1);
    EXPECT_EQ(boxes.back().data.at("params"), std::string(name) + " (OPEN)|" + std::to_string(rc));
  }
  EXPECT_FALSE(fs::exists(outside));
}

TEST_F(SmallScriptFunctionsTest, ScriptCalls) {
  tc.File("kyr/WE.KYR", R"(
local rc, d, nr = WEPBnummer("WEPB", "", "")
local rc2, piece = BufGetSubString("P", "1", "4", "")
local rc3 = OSIWrite("export\\skript.txt", nr, "w")
data.TextA[0] = rc .. "|" .. d .. "|" .. nr .. "|" .. rc2 .. "|" .. piece .. "|" .. rc3
return 0
)");
  ASSERT_EQ(inst.CreateBuffer("P", 1), 0);
  ASSERT_EQ(inst.BufSetStringAtPIS("P", 1, 4, "KEY1"), 0);
  ASSERT_EQ(inst.Run("kyr\\WE.KYR", data, 1), 0);
  EXPECT_EQ(data.TextA[0].str(), "0|20260316|26030001|0|KEY1|0");
  EXPECT_EQ(tc.ReadFile("export/skript.txt"), "26030001");
}

}  // namespace

namespace {

// Every table row of these functions reaches its function: with buffer
// names that name no buffer each answers 1 (Fehlbedarf always 0) instead of
// the dispatcher's 2 for a row without a route.
using StatisticsRowsTest = statstest::StatsTest;
TEST_F(StatisticsRowsTest, EveryStatisticsRowIsRouted) {
  struct Row {
    long id;
    long rc;
  } rows[] = {{17, 1},  {18, 1},  {19, 1},  {20, 1},  {21, 1},  {22, 1},  {80, 1},  {97, 0},  {102, 1}, {103, 1},
              {104, 1}, {105, 1}, {111, 1}, {112, 1}, {113, 1}, {155, 1}, {156, 1}, {157, 1}, {158, 1}};
  for (const auto& r : rows) {
    long longs[4] = {};
    double doubles[4] = {};
    SCString strings[12];
    for (auto& s : strings) s = "FEHLT";
    EXPECT_EQ(FunktionsVerteiler(r.id, appl, &inst, &data, longs, doubles, strings), r.rc) << r.id;
  }
}

}  // namespace
