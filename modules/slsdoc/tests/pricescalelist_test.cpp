// The list of the price-scale overview: header and underline, one line per
// valid scale of the customer's condition (net price after discount and
// surcharges, replacing values inside the validity window, marked scales
// passed), and the base-price line when there is no customer.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "frame/fields.h"
#include "runlib/company_setup.h"
#include "runlib/gui.h"
#include "runlib/paths.h"

namespace {

namespace ff = frame::fields;

class Staffelliste : public slsdoctest::Programm {
 protected:
  void SetUp() override {
    rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
    recs.Rec(6, {{3, "S-1"}, {13, "STK"}, {23, "1"}});
    recs.Rec(28, {{1, "S-1"}, {2, "STK"}, {3, "10.00"}});
    // Scales of customer 10001: 1 with an amount and a running percentage,
    // 10 with a discount, 50 marked, 100 with a future price from 2026.
    recs.Rec(43, {{3, "1"}, {5, "10001"}, {6, "S-1"}, {8, "2"}, {10, "1"}, {13, "10"}, {15, "1"}, {17, "STK"},
                  {19, "EUR"}, {22, "99999999"}, {41, "0.5"}, {47, "10"}, {50, "1"}});
    recs.Rec(43, {{3, "1"}, {5, "10001"}, {6, "S-1"}, {8, "2"}, {10, "10"}, {13, "9"}, {14, "10"}, {15, "1"},
                  {17, "STK"}, {19, "EUR"}, {22, "99999999"}});
    recs.Rec(43, {{1, "X"}, {3, "1"}, {5, "10001"}, {6, "S-1"}, {8, "2"}, {10, "50"}, {13, "1"}, {15, "1"},
                  {17, "STK"}, {19, "EUR"}, {22, "99999999"}});
    recs.Rec(43, {{3, "1"}, {5, "10001"}, {6, "S-1"}, {8, "2"}, {10, "100"}, {13, "8"}, {15, "1"}, {17, "STK"},
                  {19, "EUR"}, {20, "20260101"}, {22, "20261231"}, {24, "7"}});
    // Another customer's condition for the part follows in the index.
    recs.Rec(43, {{3, "1"}, {5, "10002"}, {6, "S-1"}, {8, "2"}, {10, "1"}, {13, "5"}, {15, "1"}, {17, "STK"},
                  {19, "EUR"}, {22, "99999999"}});
  }
  SCSLSDOC& Uebersicht(const std::string& kunde) {
    SCSLSDOC& p = Start("435");
    p.VbStartKonfig();
    std::string rest = p.RestKennungen.str();
    rest.replace(38, 4, "1000");
    p.RestKennungen = rest.c_str();
    p.StaffelParameter = ff::BlankRecord(1);
    ff::OverwriteAt(p.StaffelParameter, 9, "je Staffelangabe          Nettopreis je PE");
    p.StaffelTeil = SCString(recs.Find(6, 1, {{3, "S-1"}})->c_str());
    p.StaffelTeil28 = SCString(recs.Find(28, 1, {{1, "S-1"}})->c_str());
    p.StaffelKunde = SCString(recs.Find(rtype::KUNDE, 1, {{3, "10001"}})->c_str());
    p.StaffelPuffer = SCString(1000, ' ');
    ff::OverwriteAt(p.StaffelPuffer, 26, kunde.empty() ? SCString(8, ' ') : SCString(kunde.c_str()));
    ff::OverwriteAt(p.StaffelPuffer, 34, "20260615");
    p.PreisStaffelListeAufbauen();
    return p;
  }
  static std::string Zeile(SCSLSDOC& p, size_t i) { return i < p.StaffelZeilen.size() ? p.StaffelZeilen[i].str() : ""; }
};

TEST_F(Staffelliste, OneLinePerValidScaleWithNetPriceAfterSurcharges) {
  SCSLSDOC& p = Uebersicht("10001");
  ASSERT_EQ(p.StaffelZeilen.size(), 5u);
  EXPECT_EQ(GuiScrollQueryItemCount(h, "PGM108_1_LBOX"), 5);
  EXPECT_EQ(ff::TrimBlanksRight(SCString(Zeile(p, 0).c_str())), "Staffelangabe          Nettopreis je PE");
  EXPECT_EQ(Zeile(p, 1).substr(0, 5), "-----");
  // 10 + 0.50 = 10.50, then 10 % of the running price: 11.55.
  EXPECT_EQ(Zeile(p, 2).rfind("1,000 STK", 0), 0u) << Zeile(p, 2);
  EXPECT_NE(Zeile(p, 2).find("11,5500 EUR"), std::string::npos) << Zeile(p, 2);
  // 9 less 10 %: 8.10.
  EXPECT_NE(Zeile(p, 3).find("8,1000 EUR"), std::string::npos) << Zeile(p, 3);
  // The marked scale 50 is passed; inside its window scale 100 costs 7.
  EXPECT_EQ(Zeile(p, 4).rfind("100,000 STK", 0), 0u) << Zeile(p, 4);
  EXPECT_NE(Zeile(p, 4).find("7,0000 EUR"), std::string::npos) << Zeile(p, 4);
}

TEST_F(Staffelliste, WithoutCustomerTheBasePriceLine) {
  SCSLSDOC& p = Uebersicht("");
  ASSERT_EQ(p.StaffelZeilen.size(), 3u);
  EXPECT_EQ(Zeile(p, 2).substr(0, 19), std::string(19, ' '));
  EXPECT_NE(Zeile(p, 2).find("10,0000 EUR je"), std::string::npos) << Zeile(p, 2);
}

}  // namespace
