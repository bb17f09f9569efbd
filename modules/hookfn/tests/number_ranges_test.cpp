// Document numbers and movement running numbers drawn from number ranges of
// a real company: locks, the end of a range, the register check, ranges
// locked by another application, and the settings that name the range.
#include "erptest/script.h"
#include "hookfn/number_ranges.h"
#include "purch_test_fixture.h"
#include "runlib/script.h"

namespace {

using purchtest::PurchFixture;

// A range record's text from position 9, numbers right-aligned at the
// positions given (1-based positions of the record).
std::string RangeText(std::initializer_list<std::tuple<long, long, long>> numbers) {
  std::string t(120, ' ');
  for (auto [pos, width, value] : numbers) {
    std::string v = std::to_string(value);
    t.replace(static_cast<size_t>(pos - 9 + width) - v.size(), v.size(), v);
  }
  return t;
}
// Short layout of document ranges (width 7 of field 41 of record type 22).
std::string DocRange(long current, long highest, long restart) {
  return RangeText({{9, 7, current}, {16, 7, highest}, {23, 7, restart}});
}

class BelegnummerTest : public PurchFixture {
 protected:
  long Draw(const std::string& kind, const std::string& key, std::string& number, const std::string& plant = "",
            const std::string& source = "", const std::string& reg = "") {
    SCString k(kind), r(key), n(number), p(plant), s(source), g(reg);
    long rc = Belegnummer(appl, inst, data, k, r, n, p, s, g);
    number = n.str();
    return rc;
  }
  double Current(const std::string& key) {
    auto rec = recs.Parameter(key);
    return rec ? _iSCB2C::VAL(SCString(rec->substr(8, 7))) : -1;
  }
  HookRtError& Err() { return inst.QueryErrorObject(); }
};

TEST_F(BelegnummerTest, PlainCounterAndTheEndOfTheRange) {
  recs.SetParameter("NK453", DocRange(100, 102, 5));
  std::string nr;
  EXPECT_EQ(Draw("", "NK453", nr), 0);
  EXPECT_EQ(nr, "    101");
  EXPECT_EQ(Draw("", "NK453", nr), 0);
  EXPECT_EQ(nr, "    102");
  EXPECT_EQ(Draw("", "NK453", nr), 0) << "the range's end: the restart number follows";
  EXPECT_EQ(nr, "      5");
  EXPECT_EQ(Current("NK453"), 5);
  EXPECT_TRUE(data.Lieferscheinnummer().IsEmpty());
  EXPECT_TRUE(data.Rechnungsnummer().IsEmpty());
  // The range's lock was released: another application draws at once.
  long other = tc.App("OTHER");
  SCString k(""), r("NK453"), n, e;
  EXPECT_EQ(Belegnummer(other, inst, data, k, r, n, e, e, e), 0);
  EXPECT_EQ(n.str(), "      6");
}

TEST_F(BelegnummerTest, DeliveryNoteDerivesItsKeyAndNumbersOnce) {
  recs.SetParameter("NKliefnr", DocRange(7000, 7999, 7000));
  std::string nr = "x";
  EXPECT_EQ(Draw("LS", "", nr), 0);
  EXPECT_EQ(data.Lieferscheinnummer().str(), "   7001");
  // Numbered already: nothing happens, the number argument stays.
  nr = "x";
  EXPECT_EQ(Draw("LS", "", nr), 0);
  EXPECT_EQ(nr, "x");
  EXPECT_EQ(Current("NKliefnr"), 7001);
}

TEST_F(BelegnummerTest, RangeKeysFromSiteAndPlantSettings) {
  struct Case {
    const char* ini;
    const char* site;  // data object's site member
    const char* kind;
    const char* plant;
    const char* key;
  } cases[] = {
      {"", "", "LS", "", "NKliefnr"},
      {"[AUF]\nSTANDORT=02\n", "", "LS", "", "NKlinr02"},
      {"[AUF]\nSTANDORT=02\n[STANDORT-S1]\nNKlief=1\n", "S1", "LS", "", "NKliefS1"},
      {"[PGM106R]\nWerksnr=1\n", "", "RE", "2", "NKrenrW2"},
      {"[PGM106R]\nWerksnr=1\n", "", "RE", "4", "NKrechnr"},
      {"[PGM106G]\nWerksnr=1\n", "", "GU", "", "NKgutnr"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.kind) + " " + c.key);
    tc.Ini("ERP.INI", c.ini);
    recs.SetParameter(c.key, DocRange(10, 99, 1));
    data.Lieferscheinnummer() = "";
    data.Rechnungsnummer() = "";
    data.Standort() = c.site;
    DbsDeleteAll(appl, 50);
    Buffer("Werk", 38, erptest::Record(38, {{85, c.plant}}));
    Buffer("Quelle", 38, "");
    Buffer("Register", 50, "");
    std::string nr;
    EXPECT_EQ(Draw(c.kind, "", nr, "Werk", "Quelle", "Register"), 0);
    EXPECT_EQ(Current(c.key), 11);
  }
}

TEST_F(BelegnummerTest, InvoicePassesOverRegisteredNumbersAndWritesTheRegister) {
  recs.SetParameter("NKrechnr", DocRange(500, 999, 1));
  // 501 is in the register under another order, 502 under this number only.
  recs.Rec(50, {{20, "501"}, {8, "77"}, {9, "1"}, {10, "1"}});
  recs.Rec(50, {{20, "502"}, {8, "78"}, {9, "1"}, {10, "1"}});
  data.Auftragsnummer() = "4711";
  Buffer("Quelle", 38, erptest::Record(38, {{6, "RE"}, {10, "20260316"}}));
  Buffer("Register", 50, "");
  std::string nr;
  EXPECT_EQ(Draw("RE", "", nr, "", "Quelle", "Register"), 0);
  EXPECT_EQ(nr, "    503");
  EXPECT_EQ(data.Rechnungsnummer().str(), "    503");
  EXPECT_EQ(Current("NKrechnr"), 503);
  auto reg = recs.Find(50, 3, {{20, "503"}});
  ASSERT_TRUE(reg.has_value());
  EXPECT_EQ(Trimmed(50, *reg, 1), "20260316");
  EXPECT_EQ(Trimmed(50, *reg, 8), "4711");
  EXPECT_EQ(Trimmed(50, *reg, 7), "RE");
  EXPECT_EQ(Trimmed(50, *reg, 4), "");
}

TEST_F(BelegnummerTest, SearchLimitAsksTheUser) {
  tc.Ini("ERP.INI", "[GENERAL]\nNKsuchAnz=2\n");
  recs.SetParameter("NKgutnr", DocRange(0, 999, 1));
  for (int i = 1; i <= 3; ++i) recs.Rec(50, {{20, std::to_string(i)}, {8, "1"}});
  Buffer("Quelle", 38, "");
  Buffer("Register", 50, "");
  // The third taken number reaches the limit: the user declines.
  rt::SetInputScript(appl, erptest::Script().Box("Q000031", 2));
  std::string nr;
  EXPECT_EQ(Draw("GU", "", nr, "", "Quelle", "Register"), 6);
  EXPECT_EQ(Err().QueryPrefixMSG().str(), "BENR");
  EXPECT_EQ(Err().QueryParameter(1).str(), "      3");
  EXPECT_EQ(Current("NKgutnr"), 0) << "range unchanged";
  EXPECT_EQ(Boxes("Q000031"), 1u);
  // Yes: the search goes on.
  rt::SetInputScript(appl, erptest::Script().Box("Q000031", 1));
  EXPECT_EQ(Draw("GU", "", nr, "", "Quelle", "Register"), 0);
  EXPECT_EQ(nr, "      4");
  auto reg = recs.Find(50, 3, {{20, "4"}});
  ASSERT_TRUE(reg.has_value());
  EXPECT_EQ(Trimmed(50, *reg, 4), "G");
}

TEST_F(BelegnummerTest, RangeLockedByAnotherApplication) {
  recs.SetParameter("NK453", DocRange(100, 999, 1));
  long other = tc.App("OTHER");
  SCString held = erptest::KeyRecord(1, {{1, "NK453"}});
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(other, rtype::PARAMETER, 1, 1, held, isn), 0u);
  std::string nr;
  EXPECT_EQ(Draw("", "NK453", nr), 3);
  EXPECT_EQ(Err().QueryPrefixMSG().str(), "LNR");
  EXPECT_EQ(Err().QueryParameter(1).str(), "NK453   ");
  EXPECT_EQ(Current("NK453"), 100);
  EXPECT_EQ(tc.Captured("box").empty(), false) << "system error shown";
  DbsUnlock(other, rtype::PARAMETER, 1, isn);
  EXPECT_EQ(Draw("", "NK453", nr), 0);
  EXPECT_EQ(nr, "    101");
}

TEST_F(BelegnummerTest, BadRangesEndWithTheirCodes) {
  std::string nr = "x";
  // No key can be formed.
  EXPECT_EQ(Draw("", "", nr), 3);
  EXPECT_EQ(Err().QueryPrefixMSG().str(), "BENR");
  EXPECT_EQ(nr, "x");
  // The range does not exist.
  EXPECT_EQ(Draw("AB", "NKfehlt", nr), 4);
  EXPECT_EQ(Err().QueryParameter(1).str(), "NKfehlt");
  EXPECT_EQ(Err().QueryParameter(2).str(), "AB");
  // Exhausted range without a restart number: no number 0 is handed out.
  recs.SetParameter("NKende", DocRange(50, 50, 0));
  EXPECT_EQ(Draw("", "NKende", nr), 5);
  EXPECT_EQ(Err().QueryParameter(1).str(), "0");
  EXPECT_EQ(Current("NKende"), 50);
  // Kinds RE/GU need their buffers.
  EXPECT_EQ(Draw("RE", "NK453", nr, "", "Quelle", "Register"), 1);
  // The range record is free again after each error.
  recs.SetParameter("NKende", DocRange(50, 60, 0));
  EXPECT_EQ(Draw("", "NKende", nr), 0);
  EXPECT_EQ(nr, "     51");
}

TEST_F(BelegnummerTest, ScriptDrawsANumber) {
  recs.SetParameter("NK453", DocRange(41, 99, 1));
  tc.File("kyr/NR.KYR", R"(
local rc, nr = Belegnummer("", "NK453", "")
data.TextA[1] = rc .. "|" .. nr
return 0
)");
  EXPECT_EQ(inst.Run("kyr\\NR.KYR", data, 1), 0);
  EXPECT_EQ(data.TextA[1].str(), "0|     42");
}

// ---------------------------------------------------------------------------

class BewLnrTest : public PurchFixture {
 protected:
  void SetUp() override {
    PurchFixture::SetUp();
    data.Buchungsart() = "WE";
  }
  // Long layout of the main-number field 22.10 ("n7"): 9, 20, 31, 42, 47.
  void Range(const std::string& key, long current, long highest, long restart, long first, long step) {
    recs.SetParameter(key, RangeText({{9, 7, current}, {20, 7, highest}, {31, 7, restart}, {42, 5, first},
                                      {47, 5, step}}));
  }
  long Call(const std::string& code, const std::string& key, const std::string& mode) {
    long longs[20] = {};
    double doubles[20] = {};
    SCString s[20];
    s[0] = code;
    s[1] = key;
    s[2] = mode;
    return FunktionsVerteiler(1, appl, &inst, &data, longs, doubles, s);
  }
  std::string Pair() {
    return data.BewHauptnummer().str() + "/" + data.BewUnternummer().str();
  }
  double Current(const std::string& key) {
    auto rec = recs.Parameter(key);
    return rec ? _iSCB2C::VAL(SCString(rec->substr(8, 7))) : -1;
  }
};

TEST_F(BewLnrTest, StepsSubNumbersUnderOneMainNumber) {
  Range("NK600eff", 100, 9999999, 1, 0, 0);
  EXPECT_EQ(Call("M", "", "E"), 0);  // character 13 of GV_bukennz
  EXPECT_EQ(Pair(), "    101/   10");
  EXPECT_EQ(data.SchrittE, 10);
  // A movement already carries 101/20: passed over.
  recs.Rec(22, {{7, "WE"}, {10, "101"}, {11, "20"}});
  EXPECT_EQ(Call("M", "", "E"), 0);
  EXPECT_EQ(Pair(), "    101/   30");
  EXPECT_EQ(Current("NK600eff"), 101) << "stepping leaves the range alone";

  // 9990 + 10 is not below 10000: a new main number.
  data.BewUnternummer() = " 9990";
  EXPECT_EQ(Call("M", "", "E"), 0);
  EXPECT_EQ(Pair(), "    102/   10");
}

TEST_F(BewLnrTest, MarkerDrawsANewMainNumberEveryTime) {
  Range("NKeigen", 5, 9999999, 1, 20, 5);
  data.SchrittE = -1;
  EXPECT_EQ(Call("Z", "NKeigen", "E"), 0);
  EXPECT_EQ(Pair(), "      6/    1");
  EXPECT_EQ(data.SchrittE, -1);
  EXPECT_EQ(Call("Z", "NKeigen", "E"), 0);
  EXPECT_EQ(Pair(), "      7/    1");
  data.SchrittE = 0;
  EXPECT_EQ(Call("Z", "NKeigen", "E"), 0);
  EXPECT_EQ(Pair(), "      8/   20");
  EXPECT_EQ(data.SchrittE, 5);
}

TEST_F(BewLnrTest, DefaultKeysByPostingCode) {
  struct Case {
    const char* code;
    const char* key;
  } cases[] = {{"M", "NK600eff"}, {"L", "NK350eff"}, {"K", "NK400eff"}, {"N", "NKUGPeff"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    Range(c.key, 10, 99, 1, 0, 0);
    data.SchrittE = 0;
    EXPECT_EQ(Call(c.code, "", "E"), 0);
    EXPECT_EQ(Current(c.key), 11);
  }
}

TEST_F(BewLnrTest, ErrorsAndQuestion) {
  EXPECT_EQ(Call("Z", "", "E"), 4) << "posting code matching no default range";
  EXPECT_EQ(inst.QueryErrorObject().QueryPrefixMSG().str(), "LNR");
  EXPECT_EQ(inst.QueryErrorObject().QueryParameter(1).str(), "Z");
  EXPECT_EQ(Call("M", "NK600eff", "X"), 4) << "unknown mode";
  EXPECT_EQ(Call("M", "NKfehlt", "E"), 7);
  EXPECT_EQ(inst.QueryErrorObject().QueryParameter(1).str(), "NKfehlt");

  // NKsuchAnz 0: the first used pair already asks.
  tc.Ini("ERP.INI", "[GENERAL]\nNKsuchAnz=0\n");
  Range("NK600eff", 100, 9999999, 1, 0, 0);
  recs.Rec(138, {{7, "WE"}, {10, "101"}, {11, "10"}});
  rt::SetInputScript(appl, erptest::Script().Box("Q000031", 2));
  EXPECT_EQ(Call("M", "", "E"), 8);
  EXPECT_EQ(inst.QueryErrorObject().QueryParameter(1).str(), "    101");
  EXPECT_EQ(Current("NK600eff"), 100);
  EXPECT_EQ(data.SchrittE, 0);
  rt::SetInputScript(appl, erptest::Script().Box("Q000031", 1));
  EXPECT_EQ(Call("M", "", "E"), 0);
  EXPECT_EQ(Pair(), "    102/   10");
}

TEST_F(BewLnrTest, ScriptGetsConsecutivePairs) {
  Range("NK600eff", 0, 9999999, 1, 0, 0);
  tc.File("kyr/LNR.KYR", R"(
local out = ""
for i = 1, 3 do
  local rc = BewLnr("M", "", "E")
  out = out .. rc .. ":" .. data.TextA[0] .. "/" .. data.TextA[1] .. ";"
end
data.TextA[5] = out
return 0
)");
  EXPECT_EQ(inst.Run("kyr\\LNR.KYR", data, 1), 0);
  EXPECT_EQ(data.TextA[5].str(), "0:      1/   10;0:      1/   20;0:      1/   30;");
}

// Mode L: stock-place movements (record type 86) with a layout whose
// sub-number field is five digits wide.
class BewLnrPlaceTest : public BewLnrTest {
 protected:
  void SetUp() override {
    BewLnrTest::SetUp();
    tc.File("data/dictionary/086-test.dd",
            "table 86 PLATZBEWEGUNG\n"
            "field 1 KZ C1\n"
            "field 11 DATUM d\n"
            "field 12 ART C2\n"
            "field 42 EIGENNR n7\n"
            "field 43 BUCHNR n5\n"
            "index 1 unique 42 43 12\n"
            "index 5 12 42 43\n");
    rt::dd::SetProcessDictionary(rt::dd::LoadDictionary((rt::SourceRoot() / "data/dictionary").string(),
                                                        (tc.root() / "data/dictionary").string()));
    data.LplBuchungsart() = "UL";
  }
  void TearDown() override {
    BewLnrTest::TearDown();
    rt::dd::SetProcessDictionary(nullptr);
  }
};

TEST_F(BewLnrPlaceTest, PlaceMovementsUseTheGivenRange) {
  Range("NKlpl", 40, 99, 1, 100, 100);
  recs.Rec(86, {{12, "UL"}, {42, "41"}, {43, "100"}});  // first pair is taken
  EXPECT_EQ(Call("", "NKlpl", "L"), 0);
  EXPECT_EQ(data.LplHauptnummer().str() + "/" + data.LplUnternummer().str(), "     42/  100");
  EXPECT_EQ(Call("", "NKlpl", "L"), 0);
  EXPECT_EQ(data.LplUnternummer().str(), "  200");
  EXPECT_EQ(Call("", "", "L"), 0) << "stepping needs no key";
  EXPECT_EQ(data.LplUnternummer().str(), "  300");
  data.SchrittL = 0;
  EXPECT_EQ(Call("", "", "L"), 4);
}

}  // namespace
