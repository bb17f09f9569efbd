// Surcharge and discount line values, position weights, value formatting
// into field formats and the conversions of the price lookup.
#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "erptest/company.h"
#include "erptest/records.h"
#include "purchasing/eka_intern.h"
#include "purchasing/purchasing.h"
#include "runlib/dd.h"
#include "runlib/globals.h"
#include "runlib/record_types.h"

namespace {

using erptest::FieldValues;
using erptest::Record;
using erptest::TestCompany;

class PurchasingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    appl_ = co_.App("PURINV");
    scope_.emplace(appl_);
    SCGlbVar::SetText("GV_lwkz", 0, "EUR");
  }
  std::vector<rt::CaptureEntry> Boxes() { return co_.Captured("box"); }

  TestCompany co_;
  erptest::Records recs_{co_};
  long appl_ = 0;
  std::optional<rt::ApplScope> scope_;
};

// ---------------------------------------------------------------- surcharge lines

struct ZeileFall {
  const char* name;
  FieldValues position;  // record 106
  FieldValues zuschlag;  // record 110
  double basis[3];
  double basisBetrag;
  double divisor;
  double erwartet[9];
  char code;
  bool stueck;  // position 52 of the line flags
};

TEST_F(PurchasingTest, SurchargeLineValues) {
  const ZeileFall faelle[] = {
      {"percent discount", {}, {{19, "1"}, {18, "1"}, {26, "10"}, {17, "-"}}, {200, 100, 50}, 0, 0,
       {-20, -10, -5, 0, 0, 0, 200, 100, 50}, '1', false},
      {"percent, copied", {}, {{19, "2"}, {18, "1"}, {26, "10"}, {20, "1"}}, {200, 100, 50}, 0, 0,
       {20, 10, 5, 20, 10, 5, 200, 100, 50}, '1', false},
      {"per unit, kind 15", {}, {{19, "15"}, {18, "2"}, {26, "3"}, {64, "2"}}, {1000, 500, 0}, 0, 0,
       {1.5, 0.75, 0, 0, 0, 0, 1000, 500, 0}, '2', true},
      {"percent, kind 15", {}, {{19, "15"}, {18, "1"}, {26, "3"}}, {1000, 500, 0}, 0, 0,
       {30, 15, 0, 0, 0, 0, 1000, 500, 0}, '1', false},
      {"per unit, kind 10", {}, {{19, "10"}, {18, "2"}, {26, "0.5"}}, {10, 4, 2}, 0, 0,
       {5, 2, 1, 0, 0, 0, 10, 4, 2}, '2', true},
      {"kind 5 scaled by a / f", {{56, "4"}}, {{19, "5"}, {4, "1"}, {25, "2"}, {18, "1"}, {26, "10"}},
       {200, 100, 50}, 0, 0, {10, 5, 2.5, 0, 0, 0, 100, 50, 25}, '1', false},
      {"kind 5 with type 5 unchanged", {{56, "4"}}, {{19, "5"}, {4, "5"}, {25, "2"}, {18, "1"}, {26, "10"}},
       {200, 100, 50}, 0, 0, {20, 10, 5, 0, 0, 0, 200, 100, 50}, '1', false},
      {"kind 5 with f 0 unchanged", {}, {{19, "5"}, {4, "1"}, {25, "2"}, {18, "1"}, {26, "10"}}, {200, 100, 50}, 0,
       0, {20, 10, 5, 0, 0, 0, 200, 100, 50}, '1', false},
      {"kind 14 scaled by a / g", {{56, "4"}, {91, "8"}}, {{19, "14"}, {4, "1"}, {25, "2"}, {18, "1"}, {26, "10"}},
       {200, 100, 50}, 0, 0, {5, 2.5, 1.25, 0, 0, 0, 50, 25, 12.5}, '2', false},
      {"fixed amount, type 5", {{56, "4"}}, {{19, "1"}, {4, "5"}, {18, "3"}, {26, "30"}, {52, "10"}},
       {200, 100, 50}, 0, 0, {30, 20, 10, 0, 0, 0, 200, 100, 50}, '1', false},
      {"fixed amount, type 5, equal bases", {}, {{19, "1"}, {4, "5"}, {18, "3"}, {26, "30"}, {52, "10"}},
       {200, 200, 50}, 0, 0, {20, 20, 10, 0, 0, 0, 200, 200, 50}, '1', false},
      {"fixed amount, f 0", {}, {{19, "12"}, {4, "1"}, {18, "3"}, {26, "30"}, {52, "10"}, {17, "-"}},
       {200, 200, 50}, 0, 0, {-30, -20, -10, 0, 0, 0, 200, 200, 50}, '3', false},
      {"fixed amount over f", {{56, "4"}}, {{19, "13"}, {4, "1"}, {18, "3"}, {26, "30"}}, {200, 100, 50}, 0, 0,
       {1500, 750, 375, 0, 0, 0, 200, 100, 50}, '4', false},
      {"kind 6 on the base amount", {}, {{19, "6"}, {18, "1"}, {26, "5"}}, {200, 100, 50}, 1000, 200,
       {50, 25, 12.5, 0, 0, 0, 200, 100, 50}, '5', false},
      {"kind 7, divisor 0", {}, {{19, "7"}, {18, "2"}, {26, "5"}}, {200, 100, 50}, 1000, 0,
       {0, 0, 0, 0, 0, 0, 200, 100, 50}, '5', false},
      {"kind 20", {}, {{19, "20"}, {18, "1"}, {26, "10"}}, {200, 100, 50}, 0, 0,
       {20, 10, 5, 0, 0, 0, 200, 100, 50}, '0', false},
      {"unknown kind", {}, {{19, "99"}, {18, "1"}, {26, "10"}}, {200, 100, 50}, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0},
       ' ', false},
  };
  for (const ZeileFall& f : faelle) {
    SCOPED_TRACE(f.name);
    SCString pos(Record(rtype::BESTELLUNG, f.position)), zus(Record(rtype::ZUSCHLAG, f.zuschlag));
    double erg[9];
    for (double& d : erg) d = -999;
    SCString kennung = "x";
    long r = EKA_Zzeile(appl_, pos, zus, f.basis[0], f.basis[1], f.basis[2], 0, erg, kennung, f.basisBetrag, 0,
                        f.divisor);
    EXPECT_EQ(r, 0);
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(erg[i], f.erwartet[i], 1e-9) << "result " << i;
    ASSERT_EQ(kennung.GetLength(), 200);
    EXPECT_EQ(kennung[0], f.code);
    EXPECT_EQ(kennung[51], f.stueck ? '1' : ' ');
  }
  EXPECT_TRUE(Boxes().empty());
}

// Kinds 6 and 7 report a line value that does not fit record 107 field 58.
TEST_F(PurchasingTest, SurchargeLineFormatError) {
  SCString pos(Record(rtype::BESTELLUNG, {})), zus(Record(rtype::ZUSCHLAG, {{19, "6"}, {18, "1"}, {26, "5"}}));
  double erg[9] = {};
  SCString kennung;
  long r = EKA_Zzeile(appl_, pos, zus, 1, 1, 1, 0, erg, kennung, 1e15, 0, 1);
  EXPECT_NE(r, 0);
  auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].data["key"], "F000020");
  EXPECT_EQ(boxes[0].data["params"], "D107F58");
}

// ---------------------------------------------------------------- weights

TEST_F(PurchasingTest, PositionWeight) {
  co_.Ini("ERP.INI", "[WEIGHT]\nLB=0.4536\nNU=0\n");
  struct {
    const char* einheit;
    const char* teiler46;
    double erwartet;
  } faelle[] = {
      {"KG", "0", 10},        {"T", "0", 0.01},          {"t", "0", 0.01},  {"G", "0", 10000},
      {"LB", "0", 10 / 0.4536}, {"XX", "0", 10},         {"NU", "0", 10}, {"KG", "2", 5},
      {"T", "4", 0.0025},
  };
  for (auto& f : faelle) {
    SCOPED_TRACE(f.einheit);
    SCString pos(Record(rtype::BESTELLUNG, {{68, f.einheit}}));
    SCString teil(Record(rtype::TEILESTAMM, {{3, "T-100"}, {24, "2.5"}, {46, f.teiler46}}));
    double menge = 4, faktor = 1;
    EXPECT_NEAR(gewicht(appl_, pos, teil, menge, faktor), f.erwartet, 1e-9);
  }
}

// ---------------------------------------------------------------- formats

TEST_F(PurchasingTest, FormatOverflowReportsTheField) {
  long len = DDl(rtype::BESTELLUNG, 49);
  SCString t = EKA_Format(appl_, 1e15, 1, rtype::BESTELLUNG, 49UL);
  EXPECT_EQ(t.str(), std::string(static_cast<size_t>(len), '*'));
  auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].data["key"], "F000020");
  EXPECT_EQ(boxes[0].data["params"], "D106F49");
  EXPECT_NE(boxes[0].text.find("D106F49"), std::string::npos);

  // Message switch 0: the same text, no message.
  co_.company().ClearCapture();
  EXPECT_EQ(EKA_Format(appl_, 1e15, 0, rtype::BESTELLUNG, 49UL).str(), t.str());
  EXPECT_TRUE(Boxes().empty());

  // The caller's key and parameter.
  EKA_Format(appl_, 1e15, 1, rtype::BESTELLUNG, 49UL, "F000087", "Preis");
  boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].data["key"], "F000087");
  EXPECT_EQ(boxes[0].data["params"], "Preis");

  // A given format: the error code is the parameter.
  co_.company().ClearCapture();
  SCString g = EKA_Format(appl_, 123456.0, 1, SCString("N4.2 "), 8UL);
  EXPECT_EQ(g.str(), "********");
  boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].data["params"], "1");
}

TEST_F(PurchasingTest, FormatValues) {
  EXPECT_EQ(EKA_Format(appl_, 12.346, 1, SCString("N6.2 "), 10UL).str(), "     12.35");
  EXPECT_EQ(EKA_Format(appl_, -0.5, 1, SCString("N6.2 "), 6UL).str(), " -0.50");

  double zahl = -1;
  long fehler = -1;
  SCString t = EKA_Formatprt(appl_, 0, 1, SCString("N6.2 "), 9UL, 1, zahl, fehler);
  EXPECT_EQ(t.str(), std::string(9, ' '));
  EXPECT_EQ(fehler, 0);
  EXPECT_EQ(zahl, 0);

  t = EKA_Formatprt(appl_, 0, 1, rtype::BESTELLUNG, 49UL, 0, zahl, fehler);
  EXPECT_EQ(t.GetLength(), DDl(rtype::BESTELLUNG, 49));
  EXPECT_EQ(fehler, 0);

  t = EKA_Formatprt(appl_, 7.125, 1, SCString("N6.2 "), 9UL, 1, zahl, fehler);
  EXPECT_EQ(t.str(), "     7.13");
  EXPECT_DOUBLE_EQ(zahl, 7.13);

  t = EKA_Formatprt(appl_, -3, 0, SCString("n3   "), 3UL, 0, zahl, fehler, "F000087", "");
  EXPECT_NE(fehler, 0);
  EXPECT_TRUE(Boxes().empty());
  EKA_Formatprt(appl_, 1e9, 1, SCString("N6.2 "), 9UL, 1, zahl, fehler, "", "Menge");
  auto boxes = Boxes();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].data["key"], "F000020");
  EXPECT_EQ(boxes[0].data["params"], "Menge");
  EXPECT_NE(fehler, 0);
}

// ---------------------------------------------------------------- conversions

TEST_F(PurchasingTest, WeightFactors) {
  co_.Ini("ERP.INI", "[WEIGHT]\nLB=0.4536\nNU=0\n");
  struct {
    const char* einheit;
    long status;
    double faktor;
  } faelle[] = {{"t  ", 0, 1000}, {"KG", 0, 1}, {"g", 0, 0.001}, {"LB", 0, 0.4536},
                {"OZ", 2, 0},     {"NU", 3, 0}, {"   ", 1, 1}};
  for (auto& f : faelle) {
    SCOPED_TRACE(f.einheit);
    double faktor = -1;
    EXPECT_EQ(eka::GewichtsFaktor(f.einheit, faktor), f.status);
    if (f.status == 0 || f.status == 1) {
      EXPECT_DOUBLE_EQ(faktor, f.faktor);
    }
  }
  SCString text;
  EXPECT_EQ(eka::GewichtUmrechnen(appl_, text, "KG", "T", 0.25), 0);
  EXPECT_DOUBLE_EQ(_iSCB2C::VAL(text), 250);
  EXPECT_EQ(eka::GewichtUmrechnen(appl_, text, "OZ", "KG", 1), 2);
  EXPECT_EQ(eka::GewichtUmrechnen(appl_, text, "KG", "OZ", 1), 1);
  EXPECT_EQ(eka::GewichtUmrechnen(appl_, text, "OZ", "KG", 0), 0);  // 0 needs no factor
}

TEST_F(PurchasingTest, AmountConversion) {
  recs_.Rec(rtype::WAEHRUNG, {{1, "USD"}, {4, "1.25"}, {5, "1"}});
  SCString text = "unchanged";
  // Amount 0: no currency is read, 0 is formatted.
  EXPECT_EQ(eka::BetragUmrechnen(appl_, text, "QQQ", "RRR", 0), 0);
  EXPECT_EQ(_iSCB2C::VAL(text), 0);
  EXPECT_EQ(text.GetLength(), DDl(rtype::EKSTAFFEL, 7));
  EXPECT_EQ(eka::BetragUmrechnen(appl_, text, "USD", "EUR", 100), 0);
  EXPECT_DOUBLE_EQ(_iSCB2C::VAL(text), 125);
  EXPECT_EQ(eka::BetragUmrechnen(appl_, text, "EUR", "USD", 100), 0);
  EXPECT_DOUBLE_EQ(_iSCB2C::VAL(text), 80);
  EXPECT_EQ(eka::BetragUmrechnen(appl_, text, "USD", "QQQ", 100), 1);
  EXPECT_EQ(eka::BetragUmrechnen(appl_, text, "QQQ", "USD", 100), 2);
  EXPECT_EQ(eka::BetragUmrechnen(appl_, text, "USD", "EUR", 1e20), 3);

  // The home currency needs no record; GV_rest from position 33 names it.
  double kurs = 0;
  long einheit = 0;
  EXPECT_EQ(eka::WaehrungsKursLesen(appl_, "EUR", kurs, einheit), 0);
  EXPECT_EQ(eka::WaehrungsKursLesen(appl_, "   ", kurs, einheit), 0);
  SCGlbVar::SetText("GV_rest", 0, SCString(32, ' ') + "CHF   " + "1");
  EXPECT_EQ(eka::WaehrungsKursLesen(appl_, "CHF", kurs, einheit), 0);
  EXPECT_EQ(kurs, 1);
  EXPECT_EQ(eka::WaehrungsKursLesen(appl_, "EUR", kurs, einheit), 1);
  SCGlbVar::SetText("GV_rest", 0, "");
}

TEST_F(PurchasingTest, UnitFactors) {
  recs_.Rec(rtype::TEILESTAMM, {{3, "T-1"}, {13, "st"}, {23, "100"}});
  recs_.Rec(rtype::TEILESTAMM, {{3, "T-2"}, {13, "KG"}, {23, "0"}});
  recs_.Rec(rtype::EINHEITUMR, {{1, "KG"}, {2, "T"}, {3, "T-2"}, {4, "1000"}, {5, "0"}, {8, "2"}});
  double faktor = 0, dritter = 0;
  // Same unit as the part: no record 25 needed, third factor from the part.
  EXPECT_EQ(eka::EinheitenFaktor(appl_, "ST", "T-1", faktor, dritter), 0);
  EXPECT_EQ(faktor, 1);
  EXPECT_EQ(dritter, 100);
  EXPECT_EQ(eka::EinheitenFaktor(appl_, "KG", "T-2", faktor, dritter), 0);
  EXPECT_EQ(dritter, 1);  // 0 becomes 1
  // Record 25 with a denominator of 0 (counts as 1).
  EXPECT_EQ(eka::EinheitenFaktor(appl_, "t", "T-2", faktor, dritter), 0);
  EXPECT_EQ(faktor, 1000);
  EXPECT_EQ(dritter, 2);
  EXPECT_EQ(eka::EinheitenFaktor(appl_, "M", "T-2", faktor, dritter), 2);
  EXPECT_EQ(eka::EinheitenFaktor(appl_, "ST", "T-9", faktor, dritter), 1);
}

TEST_F(PurchasingTest, ScaleCheck) {
  SCString kond(Record(rtype::EKKONDITION, {{1, "L1"}, {2, "T-100"}, {4, "5"}, {5, "1"}}));
  auto staffel = [](const char* lief, int periode, const char* wert) {
    return SCString(Record(rtype::EKSTAFFEL,
                           {{1, lief}, {2, "T-100"}, {4, "5"}, {5, "1"}, {6, std::to_string(periode)}, {7, wert}}));
  };
  struct {
    const char* name;
    SCString staffel;
    long bis;
    const char* wert;
    long erwartet;
  } faelle[] = {
      {"from-scale 10 for 15", staffel("L1", 1, "10"), 0, "15", 0},
      {"from-scale 20 for 15", staffel("L1", 1, "20"), 0, "15", 1},
      {"from-scale 15 for 15", staffel("L1", 1, "15"), 0, "15", 0},
      {"up-to 10 for 15", staffel("L1", 1, "10"), 1, "15", 8},
      {"up-to 20 for 15", staffel("L1", 1, "20"), 1, "15", 0},
      {"other condition", staffel("L2", 1, "10"), 0, "15", 1},
      {"other condition, up-to", staffel("L2", 1, "10"), 1, "15", 9},
      {"other period", staffel("L1", 2, "10"), 0, "15", 1},
      {"other period, up-to", staffel("L1", 2, "10"), 1, "15", 9},
  };
  for (auto& f : faelle) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(eka::StaffelPruefen(f.staffel, kond, 1, f.bis, f.wert, false), f.erwartet);
  }
  // Contract form: the period is not compared, the key is fields 1-4.
  SCString vertrag(Record(rtype::EKVERTRAG, {{1, "L1"}, {2, "T-100"}, {4, "V-1"}}));
  SCString vs(Record(rtype::EKVERTRAGSTAFFEL, {{1, "L1"}, {2, "T-100"}, {4, "V-1"}, {6, "3"}, {7, "10"}}));
  EXPECT_EQ(eka::StaffelPruefen(vs, vertrag, 1, 0, "15", true), 0);
  SCString andere(Record(rtype::EKVERTRAGSTAFFEL, {{1, "L1"}, {2, "T-100"}, {4, "V-2"}, {6, "1"}, {7, "10"}}));
  EXPECT_EQ(eka::StaffelPruefen(andere, vertrag, 1, 1, "15", true), 9);
}

}  // namespace
