// Pricing of an order position on a prepared program object: the condition
// search over record type 43 (kinds in sequence, validity, quantity, weight
// and value scales, future prices, condition currency other than the order
// currency), the customer's special sequence, the rounding rules, the raw
// price warnings and the position values.
#include "fixture.h"

using namespace ordimptest;
using erptest::Records;
using namespace frame::fields;

namespace {
// GV_rest with the condition sequence at 39-42 and the search switch at 57.
SCString Rest(const std::string& folge, char schalter = '1') {
  std::string r = "KSGZTAF  JJJJJ     ABRG    QP   EUR";
  r.resize(60, ' ');
  r.replace(38, folge.size(), folge);
  r[56] = schalter;
  return SCString(r);
}

struct Bedingung {
  std::string stufe, kunde, teil, typ, staffel, preis, waehrung, von = "00000000", bis = "99999999", neu = "",
                                                               rabatt = "";
};

class Preis : public Lauf {
 protected:
  void Kondition(const Bedingung& b) {
    erptest::FieldValues v = {{3, b.stufe}, {5, b.kunde}, {6, b.teil}, {8, b.typ}, {13, b.preis},
                              {19, b.waehrung}, {20, b.von}, {22, b.bis}, {26, "1"}};
    if (!b.staffel.empty()) v.push_back({b.typ == "3" ? 11L : 10L, b.staffel});
    if (!b.neu.empty()) v.push_back({24, b.neu});
    if (!b.rabatt.empty()) v.push_back({14, b.rabatt});
    recs.Rec(43, v);
  }
  // A position of part T-100 for customer 10001 in an order in USD (rate 1.08).
  SCORDIMP& Position(double menge, const std::string& folge = "1000") {
    if (!recs.Find(6, 1, {{3, "T-100"}})) {
      recs.Rec(6, {{3, "T-100"}, {13, "STK"}, {22, "4.00"}, {24, "0.500"}});
      recs.Rec(28, {{1, "T-100"}, {2, "STK"}, {3, "9.00"}});
    }
    SCORDIMP& p = Vorbereitet();
    DbsDeleteAll(h, 43);
    p.RestKopie = Rest(folge);
    auto& k = p.Satzpuffer(38);
    k = BlankRecord(38);
    PutField(k, 38, 1, "4600009");
    PutField(k, 38, 13, "10001");
    PutField(k, 38, 49, "USD");
    PutField(k, 38, 50, "1");
    p.Satzpuffer(44) = *recs.Find(44, 1, {{1, "USD"}});
    p.Satzpuffer(41) = *recs.Find(41, 1, {{3, "10001"}});
    p.Satzpuffer(6) = *recs.Find(6, 1, {{3, "T-100"}});
    p.Satzpuffer(28) = *recs.Find(28, 1, {{1, "T-100"}});
    auto& d = p.Satzpuffer(23);
    d = BlankRecord(23);
    p.ZahlInFeld(d, 23, 22, menge);
    p.ZahlInFeld(d, 23, 34, 1);
    p.ZahlInFeld(d, 23, 37, 1);
    auto& pos = p.Satzpuffer(47);
    pos = BlankRecord(47);
    PutField(pos, 47, 1, "K");
    p.ZahlInFeld(pos, 47, 39, menge * 0.5);
    p.Positionsmenge = menge;
    return p;
  }
  static double Preisfeld(SCORDIMP& p) { return FieldNumber(p.Satzpuffer(47), 47, 23); }
  static double Rabatt(SCORDIMP& p) { return FieldNumber(p.Satzpuffer(23), 23, 39); }
};
}  // namespace

TEST_F(Preis, ConditionSearchTable) {
  struct Fall {
    const char* name;
    std::vector<Bedingung> bedingungen;
    std::string folge;
    long richtung;  // column 89 of "P435    ": 1 lower limits
    double menge, preis, rabatt;
  };
  const Bedingung staffel1{"1", "10001", "T-100", "2", "1", "8.00", "EUR"};
  const Bedingung staffel10{"1", "10001", "T-100", "2", "10", "7.00", "EUR"};
  const std::vector<Fall> faelle = {
      {"no condition: the list price in USD", {}, "1000", 1, 5, 9.72, 0},
      {"no search digit: the list price", {staffel1}, "0000", 1, 5, 9.72, 0},
      {"quantity between lower limits", {staffel1, staffel10}, "1000", 1, 5, 8.64, 0},
      {"quantity on a lower limit", {staffel1, staffel10}, "1000", 1, 10, 7.56, 0},
      {"quantity above the highest limit", {staffel1, staffel10}, "1000", 1, 50, 7.56, 0},
      {"quantity between upper limits", {staffel1, staffel10}, "1000", 0, 5, 7.56, 0},
      {"quantity above every upper limit", {staffel1, staffel10}, "1000", 0, 50, 9.72, 0},
      {"kind 1 missing, the second kind of the sequence applies",
       {{"2", "10001", "", "1", "", "5.00", "EUR"}}, "1200", 1, 5, 5.4, 0},
      {"fixed price in CHF converted through the home currency",
       {{"1", "10001", "T-100", "1", "", "9.50", "CHF"}}, "1000", 1, 3, 10.8, 0},
      {"not yet valid: future prices left alone, condition applies",
       {{"1", "10001", "T-100", "1", "", "8.00", "EUR", "20260101", "20261231", "6.00"}}, "1000", 1, 3, 6.48, 0},
      {"validity window over: current price",
       {{"1", "10001", "T-100", "1", "", "8.00", "EUR", "20250101", "20251231", "6.00"}}, "1000", 1, 3, 8.64, 0},
      {"weight scale", {{"1", "10001", "T-100", "4", "1", "8.00", "EUR"}}, "1000", 1, 4, 8.64 * 2 / 4, 0},
      {"value scale: discount only",
       {{"1", "10001", "T-100", "3", "10", "1.00", "EUR", "00000000", "99999999", "", "5"}}, "1000", 1, 4, 9.72, 5},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    SCORDIMP& p = Position(f.menge, f.folge);
    for (auto& b : f.bedingungen) Kondition(b);
    p.VkOption89 = f.richtung;
    p.BerechnePosPreisKunde();
    EXPECT_EQ(p.Preisergebnis, 0);
    EXPECT_NEAR(Preisfeld(p), f.preis, 0.0001);
    EXPECT_NEAR(Rabatt(p), f.rabatt, 0.001);
  }
}

TEST_F(Preis, CustomerSpecialSequence) {
  struct Fall {
    const char* name;
    std::string f155, f156, f157, f158, menue;
    double preis;
  };
  // Normal sequence "1": kind 1 gives 8.00 EUR; special sequence "2": kind 2 gives 5.00 or 9.50 EUR.
  const std::vector<Fall> faelle = {
      {"valid special sequence, no comparison", "1", "", "20260101", "", "448", 5.4},
      {"valid from a later date: normal sequence", "1", "", "20270101", "", "448", 8.64},
      {"no special prices", "", "", "20260101", "", "448", 8.64},
      {"not for programs other than 431", "1", "2", "20260101", "", "448", 8.64},
      {"not for program 431", "1", "1", "20260101", "", "431", 8.64},
      {"cheaper of two: the normal price wins", "1", "", "20260101", "1", "448", 8.64},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    SCORDIMP& p = Position(5, "1000");
    Kondition({"1", "10001", "T-100", "1", "", "8.00", "EUR"});
    const bool vergleich = f.f158 == "1";
    Kondition({"2", "10001", "", "1", "", vergleich ? "9.50" : "5.00", "EUR"});
    auto& k = p.Satzpuffer(41);
    PutField(k, 41, 151, "2000");
    PutField(k, 41, 155, f.f155);
    PutField(k, 41, 156, f.f156);
    PutField(k, 41, 157, f.f157);
    PutField(k, 41, 158, f.f158);
    p.GV_menue = SCString(f.menue);
    p.BerechnePosPreisKunde();
    EXPECT_NEAR(Preisfeld(p), f.preis, 0.0001);
  }
}

TEST_F(Preis, RoundingRules) {
  co.Ini("ORDIMP.INI",
         "[ROUNDING]\nRD-R3=x,3,10,0.05,100,0.1,MAX,1\nRD-R1=x,1,10,0.05,100,0.1,MAX,1\nRD-R0=x,3,MAX,0\n"
         "RD-ZEHN=x,1,1,1,2,1,3,1,4,1,5,1,6,1,7,1,8,1,9,1,10,1,MAX,1\nRD-GLEICH=x,1,10,1,10,1,MAX,1\n"
         "RD-M9=x,9,MAX,1\n[SLSDOC]\nVORNETTOPREIS=41\n");
  rt::IniFlushCache();
  struct Fall {
    const char* name;
    std::string regel;
    double preis, rabatt, ergebnis, rabattDanach;
    bool fehler;
  };
  const std::vector<Fall> faelle = {
      {"method 3 to the nearest 0.05", "R3", 10.00, 0.3, 9.95, 0, false},
      {"method 1 above the last limit: unit after MAX", "R1", 151.00, 0.5, 151, 0, false},
      {"unit 0 after MAX: unrounded", "R0", 10.00, 1.5, 9.85, 0, false},
      {"no discount: nothing changes", "R3", 10.00, 0, 10.00, 0, false},
      {"ten pairs are a bad rule", "ZEHN", 10.00, 10, 10.00, 10, true},
      {"equal limits are a bad rule", "GLEICH", 10.00, 10, 10.00, 10, true},
      {"method outside 0-3 is a bad rule", "M9", 10.00, 10, 10.00, 10, true},
      {"missing rule is a bad rule", "FEHLT", 10.00, 10, 10.00, 10, true},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    SCORDIMP& p = Position(1);
    auto& k = p.Satzpuffer(43);
    k = BlankRecord(43);
    PutField(k, 43, 98, f.regel);
    p.ZahlInFeld(p.Satzpuffer(47), 47, 23, f.preis);
    p.ZahlInFeld(p.Satzpuffer(23), 23, 39, f.rabatt);
    const size_t vorher = Boxen("F435078").size();
    p.VornettopreisRunden();
    EXPECT_NEAR(Preisfeld(p), f.ergebnis, 0.00001);
    EXPECT_NEAR(Rabatt(p), f.rabattDanach, 0.00001);
    EXPECT_EQ(Boxen("F435078").size() - vorher, f.fehler ? 1u : 0u);
    if (!f.fehler && f.rabatt != 0) {
      EXPECT_NEAR(FieldNumber(p.Satzpuffer(47), 47, 41), f.preis, 0.0001);
    }
  }
}

TEST_F(Preis, RawPriceWarningsAndPositionValues) {
  struct Fall {
    const char* name;
    std::string teilpreis;
    bool rohprs0;
    double wert50, marge;
    bool m008, m009;
  };
  // 3 pieces, part master price 4.00 EUR in an order in USD: raw value 12.96 USD.
  const std::vector<Fall> faelle = {
      {"margin above the minimum", "4.00", false, 30.0, 30.0 - 12.96, false, false},
      {"margin below the minimum", "4.00", false, 13.0, 13.0 - 12.96, false, true},
      {"raw price zero", "0", false, 10.0, 10.0, true, false},
      {"raw price zero accepted", "0", true, 10.0, 10.0, true, false},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    co.Ini("ORDIMP.INI", f.rohprs0 ? "[SLSDOC]\nROHPRS0=Y\n" : "[SLSDOC]\nROHPRS0=N\n");
    rt::IniFlushCache();
    SCORDIMP& p = Position(3);
    p.RestKopie = Rest("1000");
    p.RestKopie[43] = '1';
    p.VkProzent = 10;
    PutField(p.Satzpuffer(6), 6, 22, f.teilpreis);
    p.ZahlInFeld(p.Satzpuffer(47), 47, 50, f.wert50);
    const size_t vor8 = Druckzeilen(99).size();
    p.ErmittleRohpreisPos();
    EXPECT_NEAR(FieldNumber(p.Satzpuffer(47), 47, 51), f.marge, 0.005);
    const size_t meldungen = Druckzeilen(99).size() - vor8;
    EXPECT_EQ(meldungen, (f.m008 ? 1u : 0u) + (f.m009 ? 1u : 0u));
  }

  // Values: price 2.50 USD, 4 ordered, 2 to invoice, 10 % discount, rate 1.08.
  SCORDIMP& p = Position(4);
  auto& pos = p.Satzpuffer(47);
  auto& d = p.Satzpuffer(23);
  p.ZahlInFeld(pos, 47, 23, 2.5);
  PutField(pos, 47, 20, "1.08");
  p.ZahlInFeld(d, 23, 26, 2);
  p.ZahlInFeld(d, 23, 39, 10);
  EXPECT_EQ(p.BerechnePositionswerte(), 0);
  EXPECT_NEAR(FieldNumber(pos, 47, 25), 4.5, 0.001);
  EXPECT_NEAR(FieldNumber(pos, 47, 24), 4.17, 0.001);
  EXPECT_NEAR(FieldNumber(pos, 47, 78), 10, 0.001);
  EXPECT_NEAR(FieldNumber(pos, 47, 50), 9, 0.001);
  EXPECT_NEAR(FieldNumber(d, 23, 36), 2.0833, 0.0001);
  PutField(pos, 47, 1, "X");
  EXPECT_EQ(p.BerechnePositionswerte(), 2180);
}
