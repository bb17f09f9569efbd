// Price conversion between unit sets, price defaulting of a stock movement
// and the metal surcharge, against a test company with the real dictionary.
#include <functional>

#include "hookfn/sales_prices.h"
#include "sales_fixture.h"

namespace {

using frame::fields::TrimBlanks;
using salestest::SalesTest;

class SalesPriceTest : public SalesTest {
 protected:
  void SetUp() override {
    SalesTest::SetUp();
    // Carton of 12 pieces of part P-1.
    recs.Rec(25, {{1, "STK"}, {2, "KAR"}, {3, "P-1"}, {4, "1"}, {5, "12"}, {8, "1"}});
  }
  struct Conv {
    long rc;
    std::string price, tBase, tQty, tFactor, tPu;
  };
  Conv Convert(std::string sPrice, std::string sBase, std::string sQty, std::string sF, std::string sPu,
               std::string tBase, std::string tQty, std::string tF, std::string tPu, std::string price = "alt",
               std::string partPu = "5") {
    SCString mode, p(price), tb(tBase), tq(tQty), tf(tF), tp(tPu), part("P-1"), pu("STK"), ppu(partPu);
    SCString sp(sPrice), sb(sBase), sq(sQty), sf(sF), spu(sPu);
    long rt = 22, field = 31;
    long rc = PreisUmrechnen(appl, inst, data, mode, p, tb, tq, tf, tp, rt, field, part, pu, ppu, sp, sb, sq, sf, spu);
    return {rc, TrimBlanks(p).str(), tb.str(), tq.str(), TrimBlanks(tf).str(), TrimBlanks(tp).str()};
  }
};

TEST_F(SalesPriceTest, ConversionTable) {
  struct Case {
    const char* what;
    std::vector<std::string> args;  // source price, base, qty, factor, pu; target base, qty, factor, pu
    long rc;
    std::string price, tFactor, tPu;
  } cases[] = {
      {"equal sets copy the text", {"12.5", "STK", "STK", "1", "1", "STK", "STK", "1", "1"}, 0, "12.5", "1", "1"},
      {"letter case does not count", {"12.5", "stk", "stk", "1", "1", "STK", "STK", "1", "1"}, 0, "12.5", "1", "1"},
      {"other price unit", {"10", "STK", "STK", "1", "1", "STK", "STK", "1", "100"}, 0, "1000.0000", "1", "100"},
      {"target from the part's unit and price unit",
       {"10", "STK", "STK", "1", "1", "STK", "STK", "0", "7"}, 0, "50.0000", "1.00000", "5.00000"},
      {"target base equal to quantity unit", {"10", "STK", "STK", "1", "1", "KG", "KG", "0", "0"}, 0, "10.0000",
       "1.00000", "1.00000"},
      {"target from the conversion record", {"12", "STK", "STK", "1", "1", "STK", "KAR", "0", "0"}, 0, "1.0000",
       "0.08333", "1.00000"},
      {"source from the conversion record", {"1", "STK", "KAR", "0", "0", "STK", "STK", "1", "1"}, 0, "12.0000", "1",
       "1"},
      {"missing conversion of the target", {"12", "STK", "STK", "1", "1", "STK", "XX", "0", "0"}, 3, "alt", "0", "0"},
      {"missing conversion of the source", {"12", "STK", "XX", "0", "1", "STK", "STK", "1", "1"}, 3, "alt", "1", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto& a = c.args;
    Conv r = Convert(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8]);
    EXPECT_EQ(r.rc, c.rc);
    EXPECT_EQ(r.price, c.price);
    EXPECT_EQ(r.tFactor, c.tFactor);
    EXPECT_EQ(r.tPu, c.tPu);
    EXPECT_EQ(r.tBase, SCString(a[5]).MakeUpper().str()) << "target units are upper-cased in place";
  }
  // The failing pair is recorded with the part and that set's units.
  Convert("12", "STK", "XX", "0", "1", "STK", "STK", "1", "1");
  EXPECT_EQ(GeneralError(), 3);
  EXPECT_EQ(ErrorArea(), "UMP");
  EXPECT_EQ(ErrorParam(1), "P-1");
  EXPECT_EQ(ErrorParam(2), "STK");
  EXPECT_EQ(ErrorParam(3), "XX");
}

TEST_F(SalesPriceTest, ScriptSeesTheWorkedOutTargetSet) {
  tc.File("kyr/UMR.KYR", R"(
local rc, price, tb, tq, tf, tp = PreisUmrechnen("", "0", "stk", "stk", "0", "0", 22, 31, "P-1", "stk", "5",
                                                 "10", "STK", "STK", "1", "1")
data.TextA[0] = tostring(rc)
data.TextA[1] = price
data.TextA[2] = tb .. "|" .. tq .. "|" .. tf .. "|" .. tp
return 0
)");
  EXPECT_EQ(inst.Run("kyr\\UMR.KYR", data, 1), 0);
  EXPECT_EQ(data.TextA[0].str(), "0");
  EXPECT_EQ(TrimBlanks(data.TextA[1]).str(), "50.0000");
  EXPECT_EQ(data.TextA[2].str(), "STK|STK|      1.00000|      5.00000");
}

// ---------------------------------------------------------------------------
// Price defaulting

class SalesDefaultPriceTest : public SalesPriceTest {
 protected:
  void SetUp() override {
    SalesPriceTest::SetUp();
    Buf("Preise", 22, {{5, "P-1"}, {28, "STK"}, {30, "STK"}, {29, "1"}, {32, "1"}, {21, "50"}, {16, "K1"}});
    Buf("Tss", 6, {{3, "P-1"}, {13, "STK"}, {23, "1"}});
    Buf("MWI", 27, {{1, "P-1"}, {7, "STK"}, {14, "0"}, {24, "7.25"}});
    Buf("AEF", 28, {{1, "P-1"}, {2, "STK"}, {3, "18.5"}, {4, "16"}});
    Buf("Kond", 43, {});
  }
  long Run(const std::string& mode, const std::string& section, const std::string& key,
           const std::string& target = "I22F31", const char* r27 = "MWI", const char* r28 = "AEF") {
    SCString m(mode), res, sec(section), k(key), t(target), mov("Preise"), part("Tss"), b27(r27), b28(r28),
        unused("Dummy"), cond("Kond");
    long rc = PreisVorbelegen(appl, inst, data, m, res, sec, k, t, mov, part, b27, b28, unused, cond);
    result = res.str();
    return rc;
  }
  std::string result;
};

TEST_F(SalesDefaultPriceTest, FirstElementWithAPriceWins) {
  EXPECT_EQ(Run("AR", "NOINI", "I27F14,I28F3,DEF"), 0);
  EXPECT_EQ(result, "I28F3");
  EXPECT_EQ(BufNumber("Preise", 31), 18.5);
  EXPECT_EQ(BufField("Preise", 28), "STK");
  EXPECT_EQ(BufNumber("Preise", 29), 1);
  EXPECT_EQ(BufNumber("Preise", 32), 1);
  EXPECT_EQ(GeneralError(), 0);

  // The list of an INI entry; the record-27 price in its own unit set.
  tc.Ini("ERP.INI", "[PGM135]\nPreis-AR=I27F24, I28F3\n");
  EXPECT_EQ(Run("AR", "PGM135", "Preis-AR"), 0);
  EXPECT_EQ(result, "I27F24");
  EXPECT_EQ(BufNumber("Preise", 31), 7.25);
}

TEST_F(SalesDefaultPriceTest, NothingFoundStillWritesTheMovementSet) {
  inst.BufSetField("Preise", 67, "0");
  EXPECT_EQ(Run("AR", "NOINI", "I27F14,DEF"), 0);
  EXPECT_EQ(result, "-1");
  EXPECT_EQ(BufField("Preise", 31), "0");
  // An empty list is "DEF": the movement's own default price.
  inst.BufSetField("Preise", 67, "3.5");
  inst.BufSetField("Preise", 70, "1");
  inst.BufSetField("Preise", 69, "1");
  inst.BufSetField("Preise", 68, "STK");
  tc.Ini("ERP.INI", "[PGM135]\nLeer=\n");
  EXPECT_EQ(Run("AR", "PGM135", "Leer"), 0);
  EXPECT_EQ(result, "DEF");
  EXPECT_EQ(BufNumber("Preise", 31), 3.5);
}

// Field 65 of the movement is a quantity (receipt unit), not a unit: a "DEF"
// set whose factor and price unit are worked out from the conversion record
// takes the movement's base unit (field 30) as the unit it converts from.
TEST_F(SalesDefaultPriceTest, DefaultElementConvertsFromTheMovementBaseUnit) {
  inst.BufSetField("Preise", 65, "    12.000");
  inst.BufSetField("Preise", 67, "1");
  inst.BufSetField("Preise", 68, "KAR");
  inst.BufSetField("Preise", 69, "0");
  inst.BufSetField("Preise", 70, "0");
  EXPECT_EQ(Run("AR", "NOINI", "DEF"), 0);
  EXPECT_EQ(result, "DEF");
  EXPECT_EQ(BufNumber("Preise", 31), 12);  // 1 per carton of 12
  EXPECT_EQ(GeneralError(), 0);
  EXPECT_EQ(BufNumber("Preise", 65), 12);  // the quantity is left as it is
}

TEST_F(SalesDefaultPriceTest, BadArgumentsAndMissingBuffers) {
  struct Case {
    const char* what;
    std::string section, key, target;
    const char* r27;
    long rc;
    const char* area;
    std::string p1;
  } cases[] = {
      {"empty key", "PGM135", "", "I22F31", "MWI", 5, "VBP", ""},
      {"empty section", "", "Preis-AR", "I22F31", "MWI", 6, "VBP", ""},
      {"unknown target", "NOINI", "DEF", "I99F1", "MWI", 3, "VBP", "I99F1"},
      {"unknown element", "NOINI", "I28F3X", "I22F31", "MWI", 4, "VBP", ""},
      {"field the dictionary lacks", "NOINI", "I6F999", "I22F31", "MWI", 4, "VBP", ""},
      {"history element without -ZB", "NOINI", "I22F31", "I22F31", "MWI", 4, "VBP", ""},
      {"record-27 buffer missing at its element", "NOINI", "I27F24", "I22F31", "nix", 1, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    inst.SetGeneralError(0, "");
    EXPECT_EQ(Run("AR", c.section, c.key, c.target, c.r27), c.rc);
    EXPECT_EQ(result, "-1");
    if (*c.area) {
      EXPECT_EQ(GeneralError(), c.rc);
      EXPECT_EQ(ErrorArea(), c.area);
      EXPECT_EQ(ErrorParam(1), c.p1);
    } else {
      EXPECT_EQ(GeneralError(), 0);
    }
  }
  // A missing record-27 buffer does not matter while no I27 element is reached.
  EXPECT_EQ(Run("AR", "NOINI", "I28F3,I27F24", "I22F31", "nix"), 0);
  EXPECT_EQ(result, "I28F3");
  // Part master and movement buffers are needed at once.
  SCString m("AR"), res, sec("NOINI"), k("DEF"), t("I22F31"), mov("Preise"), part("nix"), b27("MWI"), b28("AEF"),
      unused, cond("Kond");
  EXPECT_EQ(PreisVorbelegen(appl, inst, data, m, res, sec, k, t, mov, part, b27, b28, unused, cond), 1);
  EXPECT_EQ(res.str(), "-1");
}

TEST_F(SalesDefaultPriceTest, MovementHistoryTakesTheLatestMovementOfThePostingKind) {
  // Posting kind "BX" = characters 2 and 12 of GV_bukennz.
  recs.Rec(22, {{2, "20260110"}, {3, "0800"}, {10, "1"}, {5, "P-1"}, {7, "BX"}, {31, "4"}, {28, "STK"}, {29, "1"}, {32, "1"}});
  recs.Rec(22, {{2, "20260301"}, {3, "0800"}, {10, "2"}, {5, "P-1"}, {7, "BX"}, {31, "6"}, {28, "KAR"}, {29, "0.5"}, {32, "1"}});
  recs.Rec(22, {{2, "20260310"}, {3, "0800"}, {10, "3"}, {5, "P-1"}, {7, "ZZ"}, {31, "9"}});
  recs.Rec(22, {{1, "S"}, {2, "20260312"}, {3, "0800"}, {10, "4"}, {5, "P-1"}, {7, "BX"}, {31, "8"}});
  recs.Rec(22, {{2, "20260315"}, {3, "0800"}, {10, "5"}, {5, "P-2"}, {7, "BX"}, {31, "7"}});
  EXPECT_EQ(Run("AR", "NOINI", "I22F31-ZB"), 0);
  EXPECT_EQ(result, "I22F31-ZB");
  // 6 per carton with the stored factor 0.5, taken as its reciprocal 2.
  EXPECT_EQ(BufNumber("Preise", 31), 3);
  // "-P-" without a stock place passes the element over without reading.
  EXPECT_EQ(Run("AR", "NOINI", "I22F31-P-ZB"), 0);
  EXPECT_EQ(result, "-1");
}

TEST_F(SalesDefaultPriceTest, ConditionsFromTheConditionSearch) {
  // Kinds 2 and 1 at positions 39, 40; search on at position 57.
  SetRest({{39, '2'}, {40, '1'}, {57, '1'}});
  inst.BufSetField("Preise", 46, "12");
  recs.Rec(43, {{3, "1"}, {5, "K1"}, {6, "P-1"}, {8, "1"}, {13, "9.5"}, {15, "1"}, {16, "STK"}, {17, "STK"},
                {18, "1"}, {26, "2"}, {20, "00000000"}, {22, "99999999"}, {24, "1"}});
  EXPECT_EQ(Run("AR", "NOINI", "I43F13,DEF"), 0);
  EXPECT_EQ(result, "I43F13");
  EXPECT_EQ(BufNumber("Preise", 31), 9.5);
  EXPECT_EQ(BufField("Kond", 6), "P-1");

  // Without the switch at position 57 there is no search.
  SetRest({{39, '1'}, {57, '0'}});
  inst.BufSetField("Preise", 67, "0");
  EXPECT_EQ(Run("AR", "NOINI", "I43F13"), 0);
  EXPECT_EQ(result, "-1");
  EXPECT_EQ(TrimBlanks(BufRec("Kond")).str(), "");
}

TEST_F(SalesDefaultPriceTest, FutureValuesOfAValidCondition) {
  SetRest({{39, '1'}, {57, '1'}});
  inst.BufSetField("Preise", 46, "1");
  // Future values valid from 01.03.2026 on replace the current ones.
  recs.Rec(43, {{3, "1"}, {5, "K1"}, {6, "P-1"}, {8, "1"}, {13, "9.5"}, {24, "8.75"}, {15, "1"}, {16, "STK"},
                {17, "STK"}, {18, "1"}, {26, "2"}, {20, "20260301"}, {22, "20261231"}});
  EXPECT_EQ(Run("AR", "NOINI", "I43F13"), 0);
  EXPECT_EQ(BufNumber("Preise", 31), 8.75);
  EXPECT_EQ(BufNumber("Kond", 13), 8.75);
}

// A condition of status 1 ends the search; one of status 0 is passed over.
class SalesConditionStatusTest : public SalesDefaultPriceTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(SalesConditionStatusTest, DecidesWhetherTheNextKindIsTried) {
  SetRest({{39, '1'}, {40, '5'}, {57, '1'}});
  inst.BufSetField("Preise", 46, "15");
  recs.Rec(43, {{3, "1"}, {5, "K1"}, {6, "P-1"}, {8, "1"}, {13, "9.5"}, {15, "1"}, {16, "STK"}, {17, "STK"},
                {18, "1"}, {26, GetParam()}});
  recs.Rec(43, {{3, "5"}, {8, "1"}, {13, "3"}, {15, "1"}, {16, "STK"}, {17, "STK"}, {18, "1"}, {26, "2"}});
  EXPECT_EQ(Run("AR", "NOINI", "I43F13"), 0);
  if (std::string(GetParam()) == "1") {
    EXPECT_EQ(result, "-1");
    EXPECT_EQ(TrimBlanks(BufRec("Kond")).str(), "");
  } else {
    EXPECT_EQ(result, "I43F13");
    EXPECT_EQ(BufNumber("Preise", 31), 3);
  }
}
INSTANTIATE_TEST_SUITE_P(Status, SalesConditionStatusTest, ::testing::Values("1", "0"));

TEST_F(SalesDefaultPriceTest, ScaleConditionsByScaleMode) {
  SetRest({{39, '1'}, {57, '1'}});
  inst.BufSetField("Preise", 46, "1");
  for (auto [qty, price] : {std::pair<const char*, const char*>{"1", "10"}, {"10", "9"}, {"100", "8"}})
    recs.Rec(43, {{3, "1"}, {5, "K1"}, {6, "P-1"}, {8, "2"}, {10, qty}, {13, price}, {15, "1"}, {16, "STK"},
                  {17, "STK"}, {18, "1"}, {26, "2"}});
  // Needed quantity 50 (field 21): scale mode 0 takes the first scale at or
  // above it, any other mode the highest at or below it.
  EXPECT_EQ(Run("AR", "NOINI", "I43F13"), 0);
  EXPECT_EQ(BufNumber("Preise", 31), 8);
  recs.SetParameter("P435", std::string(80, ' ') + "1");
  EXPECT_EQ(Run("AR", "NOINI", "I43F13"), 0);
  EXPECT_EQ(BufNumber("Preise", 31), 9);
  // Above the highest scale the select runs past the last record: nothing.
  inst.BufSetField("Preise", 21, "500");
  EXPECT_EQ(Run("AR", "NOINI", "I43F13"), 0);
  EXPECT_EQ(result, "-1");
}

TEST_F(SalesDefaultPriceTest, ForeignCurrencyOfTheCondition) {
  SetRest({{39, '1'}, {57, '1'}});
  inst.BufSetField("Preise", 46, "1");
  recs.Rec(43, {{3, "1"}, {5, "K1"}, {6, "P-1"}, {8, "1"}, {13, "10"}, {15, "1"}, {16, "STK"}, {17, "STK"},
                {18, "1"}, {19, "USD"}, {26, "2"}});
  EXPECT_EQ(Run("AR", "NOINI", "I43F13"), 8);
  EXPECT_EQ(ErrorArea(), "VBP");
  EXPECT_EQ(ErrorParam(1), "USD");
  EXPECT_EQ(BufField("Preise", 71), "USD");
  recs.Rec(44, {{1, "USD"}, {4, "1.25"}});
  EXPECT_EQ(Run("AR", "NOINI", "I43F13"), 0);
  EXPECT_EQ(BufNumber("Preise", 31), 12.5);
}

TEST_F(SalesDefaultPriceTest, Mode43AFillsTheDataObject) {
  data.BuchMngIntern() = "4";
  inst.BufSetField("Preise", 32, "10");
  EXPECT_EQ(Run("43A", "NOINI", "I28F3"), 0);
  EXPECT_EQ(BufNumber("Preise", 31), 185);
  EXPECT_EQ(TrimBlanks(data.VbpPreis()).str(), "185.0000");
  EXPECT_EQ(TrimBlanks(data.VbpPreiseinheit()).str(), "10");
  EXPECT_EQ(TrimBlanks(data.VbpFaktorKehrwert()).str(), "1.00000");
  EXPECT_EQ(TrimBlanks(data.VbpWert()).str(), "74.00");
  EXPECT_EQ(TrimBlanks(data.VbpPreisBasiseinheit()).str(), "185.0000");
  EXPECT_EQ(TrimBlanks(data.VbpPreiseinheitBasis()).str(), "10");
}

TEST_F(SalesDefaultPriceTest, MetalPriceInModeMetallNeu) {
  inst.BufSetField("AEF", 29, "500");
  inst.BufSetField("AEF", 30, "10");
  inst.BufSetField("AEF", 31, "150");
  EXPECT_EQ(Run("MetallNeu", "NOINI", "I28F3"), 0);
  EXPECT_EQ(BufNumber("Preise", 31), 400);
  EXPECT_EQ(BufNumber("Preise", 61), 150);
  // A computed metal price below 0 passes the element over.
  inst.BufSetField("AEF", 31, "900");
  EXPECT_EQ(Run("MetallNeu", "NOINI", "I28F3"), 0);
  EXPECT_EQ(result, "-1");
}

TEST_F(SalesDefaultPriceTest, ScriptCallsPreisVorbelegen) {
  tc.File("kyr/VBP.KYR", R"(
local rc, res, mov = PreisVorbelegen("AR", "", "NOINI", "I27F14,I28F3", "I22F31", "Preise", "Tss", "MWI", "AEF")
data.TextA[0] = rc .. "|" .. res .. "|" .. mov
return 0
)");
  EXPECT_EQ(inst.Run("kyr\\VBP.KYR", data, 1), 0);
  EXPECT_EQ(data.TextA[0].str(), "0|I28F3|Preise");
  EXPECT_EQ(BufNumber("Preise", 31), 18.5);
}

// ---------------------------------------------------------------------------
// Metal surcharge

class SalesMetalTest : public SalesTest {
 protected:
  void SetUp() override {
    SalesTest::SetUp();
    part = erptest::Record(6, {{3, "KABEL"}, {13, "M"}, {23, "1"}});
    sales = erptest::Record(28, {{1, "KABEL"}, {6, "1"}});
    // Copper: quotation 800 + 2 % less base 150 per 100 kg; brass: plain 300 per 100 kg.
    recs.Rec(6, {{3, "CU"}, {13, "KG"}, {23, "100"}});
    recs.Rec(28, {{1, "CU"}, {3, "700"}, {29, "800"}, {30, "2"}});
    recs.Rec(6, {{3, "MS"}, {13, "KG"}, {23, "100"}});
    recs.Rec(28, {{1, "MS"}, {3, "300"}});
    recs.Rec(151, {{1, "KABEL"}, {2, "CU"}, {7, "2"}, {8, "10"}, {18, "150"}});
    recs.Rec(151, {{1, "KABEL"}, {2, "MS"}, {7, "5"}, {8, "10"}});
  }
  long Run(const std::string& customer = "", const std::string& area = "AUF", double factor = 1,
           const std::string& qty = "100") {
    SCString line(500, ' ');
    total = perUnit = -1;
    long rc = Metallzuschlag(appl, area, "", "", part, "", sales, customer, "", "", qty, "M", factor, total, totalText,
                             perUnit, perUnitText, line);
    lineText = line.str();
    return rc;
  }
  std::string part, sales, lineText;
  double total = 0, perUnit = 0;
  SCString totalText, perUnitText;
};

TEST_F(SalesMetalTest, SumsTheMetalsAndTheirTax) {
  EXPECT_EQ(Run(), 0);
  // Copper: 0.2 kg per metre x (816 - 150) / 100 = 1.332 -> 1.33 per metre;
  // 100 m: 133.20. Brass: 0.5 kg x 300 / 100 = 1.50; 100 m: 150.00.
  EXPECT_DOUBLE_EQ(total, 283.20);
  EXPECT_DOUBLE_EQ(perUnit, 2.83);
  EXPECT_EQ(TrimBlanks(totalText).str(), "283.20");
  EXPECT_EQ(TrimBlanks(perUnitText).str(), "2.83");
  EXPECT_EQ(TrimBlanks(lineText.substr(0, 15)).str(), "337.01");   // 283.20 + 19 %
  EXPECT_EQ(TrimBlanks(lineText.substr(15, 15)).str(), "53.81");
  EXPECT_EQ(TrimBlanks(lineText.substr(30, 15)).str(), "3.37");
  EXPECT_EQ(TrimBlanks(lineText.substr(45, 15)).str(), "0.54");
}

TEST_F(SalesMetalTest, NothingToComputeGivesZero) {
  struct Case {
    const char* what;
    std::function<void()> prepare;
    std::string customer, area;
  } cases[] = {
      {"area other than AUF", [] {}, "", "EKA"},
      {"customer without metal surcharge", [] {}, erptest::Record(41, {{3, "K1"}, {140, "1"}}), "AUF"},
      {"part excluded for the customer", [this] { recs.Rec(83, {{1, "0"}, {2, "K2"}, {3, "KABEL"}, {9, "1"}}); },
       erptest::Record(41, {{3, "K2"}}), "AUF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.prepare();
    EXPECT_EQ(Run(c.customer, c.area), 0);
    EXPECT_EQ(total, 0);
    EXPECT_EQ(perUnit, 0);
    EXPECT_EQ(totalText.str(), "");
    EXPECT_EQ(TrimBlanks(lineText).str(), "");
  }
  part = erptest::Record(6, {{3, "OHNE"}, {13, "M"}});
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(total, 0);
  EXPECT_EQ(TrimBlanks(lineText).str(), "");
}

// A metal whose part master or sales record is missing ends the function
// with -1 (F435060 goes to the private data object, whose messages are off);
// the metals summed before it stay in the totals.
TEST_F(SalesMetalTest, MissingMetalPartEndsWithMinusOne) {
  struct Fall {
    const char* was;
    long rt;  // the record type of brass's missing record; copper keeps its own
    erptest::FieldValues kupfer, messing;
  } faelle[] = {
      {"sales record of brass", 28, {{1, "CU"}, {3, "700"}, {29, "800"}, {30, "2"}}, {{1, "MS"}, {3, "300"}}},
      {"part master of brass", 6, {{3, "CU"}, {13, "KG"}, {23, "100"}}, {{3, "MS"}, {13, "KG"}, {23, "100"}}},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.was);
    DbsDeleteAll(appl, f.rt);
    recs.Rec(f.rt, f.kupfer);
    size_t boxen = tc.Captured("box").size();
    EXPECT_EQ(Run(), -1);
    EXPECT_DOUBLE_EQ(total, 133.20);  // copper, summed before brass
    EXPECT_DOUBLE_EQ(perUnit, 1.33);
    EXPECT_EQ(tc.Captured("box").size(), boxen);
    recs.Rec(f.rt, f.messing);
    EXPECT_EQ(Run(), 0);
    EXPECT_DOUBLE_EQ(total, 283.20);
  }
}

TEST_F(SalesMetalTest, CustomerConditionInForeignCurrency) {
  // 90 USD per 100 kg copper at 1.5 USD per EUR = 60 EUR per 100 kg.
  recs.Rec(43, {{3, "1"}, {5, "K3"}, {6, "CU"}, {8, "1"}, {13, "90"}, {15, "100"}, {18, "1"}, {19, "USD"}});
  recs.Rec(44, {{1, "USD"}, {4, "1.5"}});
  // Brass excluded for this customer.
  recs.Rec(83, {{1, "0"}, {2, "K3"}, {3, "MS"}, {9, "1"}});
  EXPECT_EQ(Run(erptest::Record(41, {{3, "K3"}})), 0);
  // 0.2 kg x 60 / 100 = 0.12 per metre.
  EXPECT_DOUBLE_EQ(perUnit, 0.12);
  EXPECT_DOUBLE_EQ(total, 12);
}

TEST_F(SalesMetalTest, RoundingStepAndMissingMetal) {
  sales = erptest::Record(28, {{1, "KABEL"}, {6, "3"}});
  recs.Rec(151, {{1, "DRAHT"}, {2, "MS"}, {7, "4"}, {8, "10"}, {21, "0.5"}});
  part = erptest::Record(6, {{3, "DRAHT"}, {13, "M"}});
  // 0.4 kg x 300 / 100 = 1.20 -> 1.50 per metre; 3 m: 3.60 -> 4.00; no tax.
  EXPECT_EQ(Run("", "AUF", 1, "3"), 0);
  EXPECT_DOUBLE_EQ(perUnit, 1.5);
  EXPECT_DOUBLE_EQ(total, 4);
  EXPECT_EQ(TrimBlanks(lineText.substr(0, 15)).str(), "4.00");
  EXPECT_EQ(TrimBlanks(lineText.substr(15, 15)).str(), "0.00");
  // 1.50 stays 1.50: 0.5 kg.
  recs.Rec(151, {{1, "DRAHT2"}, {2, "MS"}, {7, "5"}, {8, "10"}, {21, "0.5"}});
  part = erptest::Record(6, {{3, "DRAHT2"}, {13, "M"}});
  EXPECT_EQ(Run("", "AUF", 1, "1"), 0);
  EXPECT_DOUBLE_EQ(perUnit, 1.5);
  // A metal without part master.
  recs.Rec(151, {{1, "DRAHT3"}, {2, "NIX"}, {7, "5"}});
  part = erptest::Record(6, {{3, "DRAHT3"}, {13, "M"}});
  EXPECT_EQ(Run(), -1);
}

}  // namespace
