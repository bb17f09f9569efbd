// Price-condition lookup: search levels from the INI file, and a table of
// lookups against one seeded set of conditions, scales, contracts, units and
// currencies.
#include <filesystem>
#include <functional>
#include <optional>

#include <gtest/gtest.h>

#include "erptest/company.h"
#include "erptest/records.h"
#include "purchasing/eka_intern.h"
#include "purchasing/purchasing.h"
#include "runlib/globals.h"
#include "runlib/company_setup.h"
#include "runlib/dd.h"
#include "runlib/ini.h"
#include "runlib/record_types.h"

namespace {

using erptest::FieldValues;
using erptest::Records;
using erptest::TestCompany;
using frame::fields::FitLeft;

struct Staffel {
  int periode;
  double wert;
  double preis;
  double rabatt;
};

// A condition (record 118) with its scales (119). Defaults: kind 5, document
// kind "1", price basis 0, type 1, EUR, unit ST, factors 1, price flag on,
// valid through 2026; `extra` overrides.
void Kondition(Records& r, const std::string& lief, const std::string& teil, const std::string& gruppe, int stufe,
               const FieldValues& extra, const std::vector<Staffel>& staffeln, const std::string& art = "5",
               const std::string& beleg = "1") {
  FieldValues v = {{1, lief},  {2, teil},  {3, gruppe}, {4, art},        {5, beleg},      {6, std::to_string(stufe)},
                   {7, "0"},   {8, "1"},   {9, "EUR"},  {10, "ST"},      {12, "1"},       {13, "1"},
                   {14, "1"},  {15, "0"},  {17, "20260101"}, {18, "20261231"}};
  v.insert(v.end(), extra.begin(), extra.end());
  r.Rec(rtype::EKKONDITION, v);
  for (const Staffel& s : staffeln)
    r.Rec(rtype::EKSTAFFEL, {{1, lief},
                             {2, teil},
                             {3, gruppe},
                             {4, art},
                             {5, beleg},
                             {6, std::to_string(s.periode)},
                             {7, _iSCB2C::STR(s.wert).str()},
                             {9, _iSCB2C::STR(s.rabatt).str()},
                             {10, _iSCB2C::STR(s.preis).str()}});
}

// The seeded master data and conditions of the lookup table.
void Stammdaten(Records& r) {
  r.Rec(rtype::TEILESTAMM, {{3, "T-100"}, {13, "ST"}, {23, "1"}});
  r.Rec(rtype::TEILESTAMM, {{3, "T-200"}, {13, "ST"}, {23, "1"}});
  r.Rec(rtype::TEILESTAMM, {{3, "T-300"}, {13, "ST"}, {23, "1"}});
  // 12 ST are 1 KAR (price per KAR = 12 x price per ST).
  r.Rec(rtype::EINHEITUMR, {{1, "ST"}, {2, "KAR"}, {3, "T-100"}, {4, "12"}, {5, "1"}, {8, "1"}});
  r.Rec(rtype::WAEHRUNG, {{1, "USD"}, {4, "1.25"}, {5, "1"}});
  r.Rec(rtype::WAEHRUNG, {{1, "JPY"}, {4, "1.60"}, {5, "100"}});

  // Level 1, from-scales with discounts.
  Kondition(r, "L1", "T-100", "", 1, {{15, "1"}}, {{1, 1, 10.0, 0}, {1, 10, 9.0, 5}, {1, 50, 8.0, 10}});
  // Level 3 of the same supplier: every part from quantity 0.
  Kondition(r, "L1", "", "", 3, {}, {{1, 0, 20.0, 0}});
  // Level 2: supplier and part group.
  Kondition(r, "L1", "", "G1", 2, {}, {{1, 0, 7.0, 0}});
  // Discount-only condition (kind 9).
  Kondition(r, "L1", "T-100", "", 1, {{14, "0"}, {15, "1"}}, {{1, 0, 0, 2.5}}, "9");
  // Level 1 with up-to scales.
  Kondition(r, "L2", "T-100", "", 1, {{26, "1"}}, {{1, 10, 12.0, 0}, {1, 20, 11.0, 0}, {1, 50, 10.0, 0}});
  // Level 3 only.
  Kondition(r, "L3", "", "", 3, {}, {{1, 0, 6.0, 0}});
  // Document kinds: "2" (V) and "0" (every kind).
  Kondition(r, "L4", "T-100", "", 1, {}, {{1, 0, 4.2, 0}}, "5", "2");
  Kondition(r, "L4", "T-100", "", 1, {}, {{1, 0, 4.4, 0}}, "5", "0");
  // Two periods: 2025 (price 3.00) and 2026 (price 3.30).
  Kondition(r, "L5", "T-100", "", 1, {{17, "20250101"}, {18, "20251231"}, {20, "20260101"}, {21, "20261231"}},
            {{1, 0, 3.0, 0}, {2, 0, 3.3, 0}});
  // Level 1 ended in 2025; level 3 valid.
  Kondition(r, "L6", "T-100", "", 1, {{17, "20250101"}, {18, "20251231"}}, {{1, 0, 1.0, 0}});
  Kondition(r, "L6", "", "", 3, {}, {{1, 0, 1.5, 0}});
  // Foreign currencies: USD known, CHF without a currency record.
  Kondition(r, "L7", "T-100", "", 1, {{9, "USD"}}, {{1, 0, 12.5, 0}});
  Kondition(r, "L8", "T-100", "", 1, {{9, "CHF"}}, {{1, 0, 5.0, 0}});
  // Price 0: code 2; with the discount flag and a discount 0: code 3.
  Kondition(r, "L9", "T-100", "", 1, {}, {{1, 0, 0, 0}});
  Kondition(r, "L9", "T-300", "", 1, {{15, "1"}}, {{1, 0, 0, 0}});
  // Unknown price basis; type 4 (never used); amount basis; weight basis.
  Kondition(r, "LA", "T-100", "", 1, {{7, "30"}}, {{1, 0, 1.0, 0}});
  Kondition(r, "LB", "T-100", "", 1, {{8, "4"}}, {{1, 0, 1.0, 0}});
  Kondition(r, "LC", "T-100", "", 1, {{7, "10"}, {9, "USD"}}, {{1, 0, 2.0, 0}, {1, 100, 1.5, 0}});
  Kondition(r, "LD", "T-100", "", 1, {{7, "20"}, {37, "KG"}}, {{1, 0, 1.0, 0}, {1, 100, 0.9, 0}});
  // A part that is not in the part master, priced in KAR.
  Kondition(r, "LE", "T-999", "", 1, {{10, "KAR"}}, {{1, 0, 1.0, 0}});
  // Level 4: the part alone.
  Kondition(r, "", "T-400", "", 4, {}, {{1, 0, 5.0, 0}});
  // Three suppliers of T-500 for the scan modes.
  Kondition(r, "S1", "T-500", "", 1, {}, {{1, 0, 12.0, 0}});
  Kondition(r, "S2", "T-500", "", 1, {}, {{1, 0, 8.0, 0}});
  Kondition(r, "S3", "T-500", "", 1, {}, {{1, 0, 11.0, 0}});
  // Up-to scales that end the scale table (nothing sorts after them).
  Kondition(r, "ZZ", "T-100", "", 1, {{26, "1"}}, {{1, 10, 12.0, 0}, {1, 20, 11.0, 0}, {1, 50, 10.0, 0}});

  // Contract of L1 for T-100 under contract part number V-100.
  r.Rec(rtype::EKVERTRAG, {{1, "L1"}, {2, "T-100"}, {4, "V-100"}, {5, "1"}, {8, "7"}, {9, "EUR"}, {10, "ST"},
                           {12, "1"}, {13, "1"}, {14, "1"}, {15, "0"}});
  r.Rec(rtype::EKVERTRAGSTAFFEL, {{1, "L1"}, {2, "T-100"}, {4, "V-100"}, {6, "1"}, {7, "1"}, {9, "7.5"}, {18, "3"}});
}

class KondTest : public ::testing::Test {
 protected:
  void SetUp() override {
    appl_ = co_.App("PURINV");
    scope_.emplace(appl_);
    SCGlbVar::SetText("GV_lwkz", 0, "EUR");
  }
  // A question after EKA_Kond_Init with the common defaults.
  EAEKA_Kond_Eing Frage(long& init) {
    EAEKA_Kond_Eing e;
    e.appl = static_cast<unsigned long>(appl_);
    EAEKA_Kond_Ausg a;
    init = EKA_Kond_Init(e, a);
    EKA_Kond_Eing_Init(e);
    auto setze = [](SCString& f, const char* v) { f = FitLeft(v, f.GetLength()); };
    setze(e.konditionsArt, "5");
    setze(e.belegArt, "B");
    e.datum = "20260316";
    setze(e.waehrungsCode, "EUR");
    setze(e.mengenEinheit, "ST");
    e.menge = 15;
    return e;
  }

  TestCompany co_;
  Records recs_{co_};
  long appl_ = 0;
  std::optional<rt::ApplScope> scope_;
};

// ---------------------------------------------------------------- levels

struct StufenFall {
  const char* name;
  std::optional<std::string> level;  // INI PRICE/LEVEL; nullopt: no key
  std::string modul;
  long ergebnis;
  std::vector<long> stufen;
};

TEST_F(KondTest, LevelsFromIniAndModule) {
  const StufenFall faelle[] = {
      {"absent", std::nullopt, "PURINV", 0, {1, 2, 3, 4}},
      {"2,4", "2,4", "PURINV", 0, {2, 4}},
      {"blanks", " 3 , 1 ", "PURINV", 0, {3, 1}},
      {"1,5 stops at 5", "1,5", "PURINV", 200, {1}},
      {"decimal level", "2.5", "PURINV", 200, {}},
      {"0 ends the list", "0", "PURINV", 201, {}},
      {"empty value", "", "PURINV", 201, {}},
      {"0 after levels", "4,0,1", "PURINV", 0, {4}},
      {"at most ten", "1,2,3,4,1,2,3,4,1,2,3,4", "PURINV", 0, {1, 2, 3, 4, 1, 2, 3, 4, 1, 2}},
      {"VNK ignores INI", "2", "VNK", 0, {4, 1}},
  };
  for (const StufenFall& f : faelle) {
    SCOPED_TRACE(f.name);
    co_.Ini("ERP.INI", f.level ? "[PRICE]\nLEVEL=" + *f.level + "\n" : "[GENERAL]\n");
    long appl = co_.App(f.modul);
    rt::ApplScope scope(appl);
    EAEKA_Kond_Eing e;
    e.appl = static_cast<unsigned long>(appl);
    e.suchModus = 3;
    EAEKA_Kond_Ausg a;
    EXPECT_EQ(EKA_Kond_Init(e, a), f.ergebnis);
    EXPECT_EQ(e.stufenMax, 10u);
    EXPECT_EQ(e.suchModus, 3u);  // kept
    ASSERT_EQ(e.letzteStufe, static_cast<long>(f.stufen.size()) - 1);
    for (size_t i = 0; i < f.stufen.size(); ++i) EXPECT_EQ(e.stufen(static_cast<long>(i)), f.stufen[i]);
    // Question blanked to the field lengths, answer reset.
    EXPECT_EQ(e.teileNr.GetLength(), 25);
    EXPECT_EQ(e.datum, "00000000");
    EXPECT_EQ(a.konditionsSatz.GetLength(), SvcQueryRecordLen(rtype::EKKONDITION));
    EXPECT_EQ(a.preisText.str(), std::string(15, ' '));
  }
}

// ---------------------------------------------------------------- lookups

struct Fall {
  const char* name;
  std::function<void(EAEKA_Kond_Eing&)> frage;
  long ergebnis;
  double preis = 0;
  double netto = 0;
  double rabatt = 0;
  long quelle = 0;
  const char* lieferant = nullptr;  // supplier of the condition used
  long ersatz = 0;
};

void Setze(SCString& f, const char* v) { f = FitLeft(v, f.GetLength()); }
auto Lt(const char* lief, const char* teil, double menge) {
  return [=](EAEKA_Kond_Eing& e) {
    Setze(e.lieferant, lief);
    Setze(e.teileNr, teil);
    e.menge = menge;
  };
}
template <class F>
auto Und(const char* lief, const char* teil, double menge, F weiter) {
  return [=](EAEKA_Kond_Eing& e) {
    Lt(lief, teil, menge)(e);
    weiter(e);
  };
}

TEST_F(KondTest, LookupTable) {
  Stammdaten(recs_);
  co_.Ini("ERP.INI", "[GENERAL]\n");
  const Fall faelle[] = {
      // From-scales 1, 10, 50 of L1/T-100 and their boundaries.
      {"scale of 10 for 15", Lt("L1", "T-100", 15), 0, 9.0, 8.55, 5, 6, "L1"},
      {"exact scale 10", Lt("L1", "T-100", 10), 0, 9.0, 8.55, 5, 6, "L1"},
      {"just below 10", Lt("L1", "T-100", 9.999), 1, 10.0, 10.0, 0, 6, "L1"},
      {"scale 50", Lt("L1", "T-100", 50), 0, 8.0, 7.2, 10, 6, "L1"},
      {"far above", Lt("L1", "T-100", 1e6), 0, 8.0, 7.2, 10, 6, "L1"},
      {"below the first scale: next level", Lt("L1", "T-100", 0.5), 0, 20.0, 20.0, 0, 6, "L1"},
      // Up-to scales 10, 20, 50 of L2/T-100.
      {"up-to 15 takes 20", Lt("L2", "T-100", 15), 0, 11.0, 11.0, 0, 6, "L2"},
      {"up-to exact 20", Lt("L2", "T-100", 20), 0, 11.0, 11.0, 0, 6, "L2"},
      {"up-to just above 20", Lt("L2", "T-100", 20.001), 0, 10.0, 10.0, 0, 6, "L2"},
      {"up-to above the last", Lt("L2", "T-100", 80), 9},
      {"up-to above the last, end of table", Lt("ZZ", "T-100", 80), 9},
      // Levels.
      {"level 2: supplier and group", Und("L1", "T-200", 1, [](auto& e) { Setze(e.teileGruppe, "G1"); }), 0, 7.0,
       7.0, 0, 6, "L1"},
      {"level 3: supplier", Lt("L3", "T-300", 1), 0, 6.0, 6.0, 0, 6, "L3"},
      {"level 3 before level 4", Lt("L3", "T-400", 1), 0, 6.0, 6.0, 0, 6, "L3"},
      {"level 4 without supplier", Lt("", "T-400", 1), 0, 5.0, 5.0, 0, 6, ""},
      {"no condition at all", Lt("QQ", "T-777", 1), 9},
      // Document kinds and the pass with "0".
      {"V: kind 2", Und("L4", "T-100", 1, [](auto& e) { Setze(e.belegArt, "V"); }), 0, 4.2, 4.2, 0, 6, "L4"},
      {"B: kind 0 in the second pass", Lt("L4", "T-100", 1), 0, 4.4, 4.4, 0, 6, "L4"},
      // Periods.
      {"second period", Lt("L5", "T-100", 1), 0, 3.3, 3.3, 0, 6, "L5"},
      {"outside every period", Und("L5", "T-100", 1, [](auto& e) { e.datum = "20270101"; }), 9},
      {"ended period: next level", Lt("L6", "T-100", 1), 0, 1.5, 1.5, 0, 6, "L6"},
      // Contract first (mode 10).
      {"contract wins", Und("L1", "T-100", 15, [](auto& e) {
         e.suchModus = 10;
         Setze(e.vertragTeileNr, "V-100");
       }), 0, 7.5, 7.5, 3, 10, "L1"},
      {"no contract: condition", Und("L1", "T-100", 15, [](auto& e) {
         e.suchModus = 10;
         Setze(e.vertragTeileNr, "V-999");
       }), 0, 9.0, 8.55, 5, 6, "L1"},
      {"contract without its part number", Und("L1", "T-100", 15, [](auto& e) { e.suchModus = 10; }), 103},
      // Currencies.
      {"USD condition in EUR", Lt("L7", "T-100", 1), 0, 10.0, 10.0, 0, 6, "L7"},
      {"USD condition in JPY per 100", Und("L7", "T-100", 1, [](auto& e) { Setze(e.waehrungsCode, "JPY"); }), 0,
       16.0, 16.0, 0, 6, "L7"},
      {"currency not readable", Lt("L8", "T-100", 1), 55},
      // Units through record 25.
      {"quantity in KAR", Und("L1", "T-100", 2, [](auto& e) { Setze(e.mengenEinheit, "KAR"); }), 0, 108.0,
       102.6, 5, 6, "L1"},
      {"price wanted per KAR", Und("L1", "T-100", 15, [](auto& e) { Setze(e.preisEinheit, "kar"); }), 0, 108.0,
       102.6, 5, 6, "L1"},
      {"no conversion record", Und("L1", "T-100", 2, [](auto& e) { Setze(e.mengenEinheit, "PAL"); }), 54},
      {"part not in the part master", Lt("LE", "T-999", 1), 54},
      // Codes.
      {"price 0", Lt("L9", "T-100", 1), 2, 0, 0, 0, 6, "L9"},
      {"price 0 and discount 0", Lt("L9", "T-300", 1), 3, 0, 0, 0, 6, "L9"},
      {"discount-only condition", Und("L1", "T-100", 1, [](auto& e) { Setze(e.konditionsArt, "9"); }), 0, 0, 0,
       2.5, 6, "L1"},
      {"type 4 is never used", Lt("LB", "T-100", 1), 9},
      // Price bases.
      {"unknown price basis", Lt("LA", "T-100", 1), 90},
      // 79 EUR are 98.75 USD (scale 0, 2.00 USD); 80 EUR are 100 USD (1.50 USD).
      {"amount basis below 100 USD", Und("LC", "T-100", 1, [](auto& e) { e.betrag10 = 79; }), 0, 1.6, 1.6, 0, 6,
       "LC"},
      {"amount basis at 100 USD", Und("LC", "T-100", 1, [](auto& e) { e.betrag10 = 80; }), 0, 1.2, 1.2, 0, 6,
       "LC"},
      {"amount currency missing", Und("LC", "T-100", 1, [](auto& e) {
         e.betrag10 = 80;
         Setze(e.waehrungsCode, "XXX");
       }), 50},
      {"weight basis 0.1 T", Und("LD", "T-100", 1, [](auto& e) {
         e.gewicht20 = 0.1;
         Setze(e.gewichtsEinheit, "T");
       }), 0, 0.9, 0.9, 0, 6, "LD"},
      {"weight basis 99 KG", Und("LD", "T-100", 1, [](auto& e) {
         e.gewicht20 = 99;
         Setze(e.gewichtsEinheit, "KG");
       }), 0, 1.0, 1.0, 0, 6, "LD"},
      {"weight unit unknown", Und("LD", "T-100", 1, [](auto& e) {
         e.gewicht20 = 1;
         Setze(e.gewichtsEinheit, "LB");
       }), 51},
      // Scan modes over three suppliers (no supplier filter).
      {"scan first", Und("!", "T-500", 1, [](auto& e) { e.suchModus = 1; }), 0, 12.0, 12.0, 0, 6, "S1"},
      {"scan lowest", Und("!", "T-500", 1, [](auto& e) { e.suchModus = 2; }), 0, 8.0, 8.0, 0, 6, "S2"},
      {"scan highest", Und("!", "T-500", 1, [](auto& e) { e.suchModus = 3; }), 0, 12.0, 12.0, 0, 6, "S1"},
      {"scan with supplier filter", Und("S2", "T-500", 1, [](auto& e) { e.suchModus = 3; }), 0, 8.0, 8.0, 0, 6,
       "S2"},
      {"scan: letter used as code", Und("!", "T-500", 1, [](auto& e) {
         e.suchModus = 1;
         Setze(e.belegArt, "X");
       }), 0, 12.0, 12.0, 0, 6, "S1"},
      {"scan without part", Und("!", "", 1, [](auto& e) { e.suchModus = 1; }), 103},
      {"contract first, then lowest", Und("!", "T-500", 1, [](auto& e) {
         e.suchModus = 12;
         Setze(e.vertragTeileNr, "V-500");
       }), 0, 8.0, 8.0, 0, 6, "S2"},
      // Question errors.
      {"document kind X", Und("L1", "T-100", 1, [](auto& e) { Setze(e.belegArt, "X"); }), 100},
      {"condition kind 0", Und("L1", "T-100", 1, [](auto& e) { Setze(e.konditionsArt, "0"); }), 101},
      {"condition kind 7", Und("L1", "T-100", 1, [](auto& e) { Setze(e.konditionsArt, "7"); }), 102},
      {"no key", Lt("", "", 1), 103},
      {"quantity unit blank", Und("L1", "T-100", 1, [](auto& e) { Setze(e.mengenEinheit, ""); }), 106},
      {"no search level", Und("L1", "T-100", 1, [](auto& e) { e.letzteStufe = -1; }), 201},
      {"levels never dimensioned", Und("L1", "T-100", 1, [](auto& e) { e.stufen = DynLONG(); }), 201},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    long init = -1;
    EAEKA_Kond_Eing e = Frage(init);
    ASSERT_EQ(init, 0);
    f.frage(e);
    EAEKA_Kond_Ausg a;
    long r = EKA_Kond_Get(e, a);
    EXPECT_EQ(r, f.ergebnis);
    EXPECT_DOUBLE_EQ(a.preis, f.preis);
    EXPECT_NEAR(a.nettoPreis, f.netto, 1e-9);
    EXPECT_DOUBLE_EQ(a.rabatt, f.rabatt);
    EXPECT_EQ(a.preisQuelle, f.quelle);
    EXPECT_EQ(a.staffelErsatz, f.ersatz);
    if (f.lieferant) {
      long rtKond = f.quelle == 10 ? rtype::EKVERTRAG : rtype::EKKONDITION;
      EXPECT_EQ(Records::Field(rtKond, a.konditionsSatz.str(), 1), f.lieferant);
    }
  }
}

// The answer's texts and factors of a found price.
TEST_F(KondTest, AnswerTextsAndFactors) {
  Stammdaten(recs_);
  long init = -1;
  EAEKA_Kond_Eing e = Frage(init);
  Lt("L1", "T-100", 2)(e);
  Setze(e.mengenEinheit, "kar");
  EAEKA_Kond_Ausg a;
  ASSERT_EQ(EKA_Kond_Get(e, a), 0);
  EXPECT_EQ(a.einheit.str(), "kar   ");      // as given, before upper-casing
  EXPECT_EQ(a.preisText.str(), "       108.0000");
  EXPECT_EQ(a.rabattText.str(), "   5.00");
  EXPECT_EQ(a.preisGefunden, 1);
  EXPECT_EQ(a.rabattGefunden, 1);
  EXPECT_DOUBLE_EQ(a.faktor12, 12);
  EXPECT_EQ(a.faktor12Text.str(), "     12.00000");
  EXPECT_DOUBLE_EQ(a.faktor13, 1);
  EXPECT_EQ(a.waehrungsEinheit, 1);
  EXPECT_EQ(a.konditionsTyp, 1);
  EXPECT_EQ(Records::Number(rtype::EKSTAFFEL, a.staffelSatz.str(), 7), 10);
  EXPECT_EQ(a.wert29Text.GetLength(), DDl(rtype::EKSTAFFEL, 29));  // field 29 of the scale as stored

  // A discount-only condition leaves the price empty.
  Setze(e.konditionsArt, "9");
  Setze(e.mengenEinheit, "ST");
  ASSERT_EQ(EKA_Kond_Get(e, a), 0);
  EXPECT_EQ(a.preisGefunden, 0);
  EXPECT_EQ(a.rabattGefunden, 1);
  EXPECT_EQ(a.rabattText.str(), "   2.50");
}

// Fallback scales (INI PRICE/StaffelBis): an up-to table below the quantity.
TEST_F(KondTest, FallbackScale) {
  Stammdaten(recs_);
  co_.Ini("ERP.INI", "[PRICE]\nStaffelBis=1\n");
  for (const char* lief : {"L2", "ZZ"}) {
    SCOPED_TRACE(lief);
    long init = -1;
    EAEKA_Kond_Eing e = Frage(init);
    Lt(lief, "T-100", 80)(e);
    EAEKA_Kond_Ausg a;
    EXPECT_EQ(EKA_Kond_Get(e, a), 9);
    EXPECT_EQ(a.staffelErsatz, 1);
    EXPECT_EQ(a.preisGefunden, 1);
    EXPECT_DOUBLE_EQ(a.preis, 10.0);
    EXPECT_EQ(Records::Number(rtype::EKSTAFFEL, a.staffelSatz.str(), 7), 50);
    // Within the table the switch changes nothing.
    e.menge = 15;
    EXPECT_EQ(EKA_Kond_Get(e, a), 0);
    EXPECT_EQ(a.staffelErsatz, 0);
    EXPECT_DOUBLE_EQ(a.preis, 11.0);
  }
  // Scan modes never use the fallback.
  long init = -1;
  EAEKA_Kond_Eing e = Frage(init);
  Lt("L2", "T-100", 80)(e);
  e.suchModus = 1;
  EAEKA_Kond_Ausg a;
  EXPECT_EQ(EKA_Kond_Get(e, a), 9);
  EXPECT_EQ(a.staffelErsatz, 0);
}

// With levels "4,1" the part's own condition comes before the supplier's.
TEST_F(KondTest, LevelOrderFromIni) {
  Stammdaten(recs_);
  recs_.Rec(rtype::TEILESTAMM, {{3, "T-400"}, {13, "ST"}});
  Kondition(recs_, "L3", "T-400", "", 1, {}, {{1, 0, 9.5, 0}});
  for (auto [level, preis] : {std::pair{"1,3,4", 9.5}, std::pair{"4,1", 5.0}, std::pair{"3", 6.0}}) {
    SCOPED_TRACE(level);
    co_.Ini("ERP.INI", std::string("[PRICE]\nLEVEL=") + level + "\n");
    long init = -1;
    EAEKA_Kond_Eing e = Frage(init);
    ASSERT_EQ(init, 0);
    Lt("L3", "T-400", 1)(e);
    EAEKA_Kond_Ausg a;
    EXPECT_EQ(EKA_Kond_Get(e, a), 0);
    EXPECT_DOUBLE_EQ(a.preis, preis);
  }
}

}  // namespace

namespace {

// The demo company's conditions answer the price questions they are made for.
TEST_F(KondTest, DemoCompanyConditions) {
  // The demo template's records (and empty ini/kyr folders).
  namespace fs = std::filesystem;
  fs::path vorlage = co_.root() / "vorlage";
  fs::create_directories(vorlage / "ini");
  fs::create_directories(vorlage / "kyr");
  fs::copy(rt::SourceRoot() / "data" / "demo" / "records", vorlage / "records", fs::copy_options::recursive);
  rt::CreateCompanyFromTemplate(vorlage, co_.root());
  struct DemoFall {
    const char* name;
    std::function<void(EAEKA_Kond_Eing&)> frage;
    long ergebnis;
    double preis;
    long quelle;
  } faelle[] = {
      {"scale 50", Lt("70001", "A-100", 60), 0, 9.2, 6},
      {"per carton", Und("70001", "A-100", 6, [](auto& e) { Setze(e.mengenEinheit, "KAR"); }), 0, 92.0, 6},
      {"second period", Und("70001", "A-100", 60, [](auto& e) { e.datum = "20270301"; }), 1, 10.1, 6},
      {"discount condition",
       Und("70001", "A-100", 60, [](auto& e) { Setze(e.konditionsArt, "9"); }), 0, 0, 6},
      {"US dollars", Lt("70002", "A-100", 1), 0, 10.1852, 6},
      {"up-to scales", Lt("70002", "A-200", 30), 0, 18.8, 6},
      {"supplier's catch-all before kind 0", Und("70002", "A-300", 3, [](auto& e) { Setze(e.belegArt, "Z"); }), 0,
       1.45, 6},
      {"part group", Und("70001", "M-100", 600, [](auto& e) {
         Setze(e.teileGruppe, "RST");
         Setze(e.mengenEinheit, "M");
       }), 0, 2.95, 6},
      {"by weight", Und("70002", "M-200", 1, [](auto& e) {
         Setze(e.mengenEinheit, "KG");
         e.gewicht20 = 1.2;
         Setze(e.gewichtsEinheit, "T");
       }), 0, 1.35, 6},
      {"any supplier, any kind", Lt("70009", "A-300", 3), 0, 7.1, 6},
      {"contract", Und("70001", "A-100", 60, [](auto& e) {
         e.suchModus = 10;
         Setze(e.vertragTeileNr, "V-A100");
       }), 0, 9.1, 10},
  };
  for (auto& f : faelle) {
    SCOPED_TRACE(f.name);
    long init = -1;
    EAEKA_Kond_Eing e = Frage(init);
    Setze(e.mengenEinheit, "STK");
    f.frage(e);
    EAEKA_Kond_Ausg a;
    EXPECT_EQ(EKA_Kond_Get(e, a), f.ergebnis);
    EXPECT_DOUBLE_EQ(a.preis, f.preis);
    EXPECT_EQ(a.preisQuelle, f.quelle);
  }
}

}  // namespace
