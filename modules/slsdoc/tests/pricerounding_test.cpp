// Price rounding of a line: the condition discount folded into the price and
// the net price rounded by the condition's rule of section "ROUNDING"; faulty
// rules show F435078 and leave price and discount as they were.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "frame/fields.h"
#include "runlib/company_setup.h"
#include "runlib/ini.h"
#include "runlib/paths.h"

namespace {

namespace ff = frame::fields;
constexpr long P = rtype::POSITION, D = rtype::DISPOSATZ, K = rtype::VKKONDITION;

class Preisrundung : public slsdoctest::Programm {
 protected:
  void SetUp() override {
    rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
    std::string ini = co.ReadFile("ini/SLSDOC.INI");
    ini.insert(ini.find("[ROUNDING]\n") + 11,
               "RD-R0=X, 0, 10, 0.05, MAX, 0.1\nRD-R1=X, 1, 10, 0.05, MAX, 0.1\n"
               "RD-R2=X, 2, 10, 0.05, MAX, 0.1\nRD-R3=X, 3, 10, 0.05, MAX, 0.1\n"
               "RD-L=R, 3, 10, 0.05, 100, 0.5, MAX, 1\nRD-Z=X, 3, 100, 0, MAX, 1\n"
               "RD-M4=X, 4, MAX, 1\nRD-OM=X, 1, 10, 0.05\nRD-AS=X, 1, 100, 1, 50, 1, MAX, 1\n"
               "RD-NS=X, 1, 10, -1, MAX, 1\nRD-NM=X, 1, 10, 1, MAX\n"
               "RD-P10=X, 1, 1, 1, 2, 1, 3, 1, 4, 1, 5, 1, 6, 1, 7, 1, 8, 1, 9, 1, 10, 1, MAX, 1\n");
    ini.insert(ini.find("[SLSDOC]\n") + 9, "VORNETTOPREIS=41\n");
    co.File("ini/SLSDOC.INI", ini);
    rt::IniFlushCache();
    Start("435");
    prog->VbStartKonfig();
  }
  // A line priced `preis` with `rabatt` % from a condition naming `regel`.
  void Zeile(const char* preis, const char* rabatt, const char* regel) {
    prog->PosSatz = ff::BlankRecord(P);
    prog->DispoSatz = ff::BlankRecord(D);
    prog->KondSatz = ff::BlankRecord(K);
    ff::PutField(prog->PosSatz, P, 23, preis);
    ff::PutField(prog->DispoSatz, D, 39, rabatt);
    ff::PutField(prog->KondSatz, K, 98, regel);
  }
  double Preis() const { return ff::Number(ff::FieldText(prog->PosSatz, P, 23)); }
  double Rabatt() const { return ff::Number(ff::FieldText(prog->DispoSatz, D, 39)); }
  size_t Fehler() const {
    size_t n = 0;
    for (const auto& b : Boxen())
      if (b.data.count("key") && b.data.at("key") == "F435078") ++n;
    return n;
  }
};

TEST_F(Preisrundung, DiscountFoldedIntoPriceAndRoundedByMode) {
  struct Fall {
    const char *preis, *rabatt, *regel;
    double netto;
  };
  const Fall faelle[] = {
      {"12.34", "10", "R3", 11.1},    // 11.106, no limit above it: step 0.1 commercial
      {"12.34", "10", "R1", 11.2},    // up
      {"12.34", "10", "R2", 11.1},    // down
      {"12.34", "10", "R0", 11.106},  // mode 0: the net price unrounded
      {"11.2", "0.01", "R1", 11.2},   // 11.19888 up to 11.2
      {"9.99", "0.01", "L", 10.0},    // 9.989 below the limit 10: step 0.05, commercial
      {"150", "10", "L", 135.0},      // above the last limit: whole units
      {"120", "10", "L", 108.0},      // 108: no limit above it, already on the step 1
      {"12.34", "10", "Z", 11.106},   // step 0: folded without rounding
      {"12.34", "150", "R3", 0.0},    // over 100 %: net 0
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::string(f.preis) + " " + f.rabatt + " " + f.regel);
    Zeile(f.preis, f.rabatt, f.regel);
    prog->PreisRundungAnwenden();
    EXPECT_NEAR(Preis(), f.netto, 1e-9);
    EXPECT_EQ(Rabatt(), 0);
    // The price before the change is kept in field 41 (VORNETTOPREIS).
    EXPECT_DOUBLE_EQ(ff::Number(ff::FieldText(prog->PosSatz, P, 41)), ff::Number(f.preis));
  }
  EXPECT_EQ(Fehler(), 0u);
}

TEST_F(Preisrundung, NothingWithoutDiscountOrRoundingKey) {
  Zeile("12.34", "0", "R3");
  prog->PreisRundungAnwenden();
  EXPECT_DOUBLE_EQ(Preis(), 12.34);
  EXPECT_TRUE(ff::IsBlank(ff::FieldText(prog->PosSatz, P, 41)));
  Zeile("12.34", "10", "");
  prog->PreisRundungAnwenden();
  EXPECT_DOUBLE_EQ(Preis(), 12.34);
  EXPECT_DOUBLE_EQ(Rabatt(), 10);
  EXPECT_EQ(Fehler(), 0u);
}

TEST_F(Preisrundung, FaultyRulesShowTheirKeyAndChangeNothing) {
  // Mode 4, no "MAX", limits not ascending, negative step, nothing after
  // "MAX", ten pairs, a key without a rule.
  for (const char* regel : {"M4", "OM", "AS", "NS", "NM", "P10", "XX"}) {
    SCOPED_TRACE(regel);
    const size_t vorher = Fehler();
    Zeile("12.34", "10", regel);
    prog->PreisRundungAnwenden();
    EXPECT_EQ(Fehler(), vorher + 1);
    EXPECT_DOUBLE_EQ(Preis(), 12.34);
    EXPECT_DOUBLE_EQ(Rabatt(), 10);
    EXPECT_TRUE(ff::IsBlank(ff::FieldText(prog->PosSatz, P, 41)));
  }
  const auto boxen = Boxen();
  ASSERT_FALSE(boxen.empty());
  EXPECT_NE(boxen.back().text.find("XX"), std::string::npos);
}

// The condition lookup of a line rounds at its end when it took the
// condition's discount into the line (without a rounding key the line keeps
// price and discount, as the pricing tests show).
TEST_F(Preisrundung, ConditionLookupRoundsTheLineItPrices) {
  recs.Rec(K, {{3, "1"}, {5, "10002"}, {6, "W-100"}, {8, "1"}, {13, "18.00"}, {14, "3"}, {15, "1"}, {18, "1"},
               {19, "EUR"}, {20, "00000000"}, {22, "99999999"}, {26, "2"}, {98, "R2"}});
  SCSLSDOC& p = *prog;
  p.KopfSatz = ff::BlankRecord(rtype::AUFTRAGSKOPF);
  ff::PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 13, "10002");
  p.KopfPuffer = p.KopfSatz;
  p.KundenSatz = ff::BlankRecord(rtype::KUNDE);
  ff::PutField(p.KundenSatz, rtype::KUNDE, 3, "10002");
  p.KundeLesen();
  p.AusliefernVorbelegen();
  p.ZeilenArt = p.MaskenArt = 4;
  p.PositionVorbelegen();
  ff::PutField(p.PosSatz, P, 13, "W-100");
  p.PositionAusTeil();
  ASSERT_EQ(p.UebernahmeErgebnis, 0);
  ff::PutField(p.DispoSatz, D, 22, "5");
  p.MengePruefen();
  // 18.00 less 3 %: 17.46, rounded down to the step 0.1.
  EXPECT_NEAR(Preis(), 17.4, 1e-9);
  EXPECT_EQ(Rabatt(), 0);
  EXPECT_DOUBLE_EQ(ff::Number(ff::FieldText(p.PosSatz, P, 41)), 18);
  EXPECT_EQ(Fehler(), 0u);
}

}  // namespace
