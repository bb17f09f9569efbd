// Scripted users on the demo company entering an item line of a part that
// contains copper and brass: the metal surcharge lines that follow it under
// each METALLZUS method, their recomputation when the item quantity changes,
// the tax fields handed on to the surcharge lines, and the rounding of a
// metal amount to a step.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "fixture.h"
#include "frame/fields.h"
#include "runlib/company_setup.h"
#include "runlib/dbs.h"
#include "runlib/ini.h"
#include "runlib/paths.h"

namespace {

using erptest::Records;
namespace ff = frame::fields;

std::string Auftrag(const std::string& teil, const std::string& menge) {
  return "event 106\nenter 13=\"10001\"\nevent 0 field 13\nend\nenter 19=\"R\"\nevent 0 field 19\nend\nend\n"
         "enter 13=\"" + teil + "\"\nevent 0 field 13\nenter 122=\"" + menge + "\"\nevent 0 field 122\nend\n"
         "event 106\nevent 110\n";
}

class Metallzuschlag : public slsdoctest::Programm {
 protected:
  void SetUp() override {
    rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
    // MT-1 contains 1.5 kg copper (metal base 150.00) and 2 kg brass (amount
    // rounded up to 0.05) per piece; as a whole it weighs 3 kg of metal code C.
    recs.Rec(6, {{3, "MT-1"}, {4, "Messingrahmen"}, {13, "STK"}, {50, "3"}, {51, "C"}});
    recs.Rec(24, {{3, "MT-1"}, {4, "001"}, {7, "50"}});
    recs.Rec(27, {{1, "MT-1"}, {2, "001"}});
    recs.Rec(28, {{1, "MT-1"}, {2, "STK"}, {3, "80.00"}});
    recs.Rec(43, {{3, "1"}, {5, "10001"}, {6, "MT-1"}, {8, "1"}, {13, "80.00"}, {15, "1"}, {18, "1"}, {19, "EUR"},
                  {26, "2"}, {20, "00000000"}, {22, "99999999"}});
    recs.Rec(151, {{1, "MT-1"}, {2, "CU"}, {7, "1.5"}, {8, "1"}, {18, "150.00"}});
    recs.Rec(151, {{1, "MT-1"}, {2, "MS"}, {7, "2"}, {8, "1"}, {21, "0.05"}});
    // Metal parts need their purchasing record.
    recs.Rec(104, {{1, "CU"}});
    recs.Rec(104, {{1, "MS"}});
    // The surcharge part of metal code C: 2.00 per kg, 5 % of the net price.
    recs.Rec(6, {{3, "MZ-C"}, {4, "Metallzuschlag C"}, {13, "KG"}, {23, "1"}, {48, "5"}});
    recs.Rec(28, {{1, "MZ-C"}, {2, "KG"}, {3, "2.00"}});
    recs.SetParameter("METALLC ", "MZ-C");
    // Line kinds 7 and 10 admit new lines.
    std::string p435 = recs.Parameter("P435    ")->substr(8);
    p435.replace(10 - 9, 10, "1234700000");
    p435.replace(44 - 9, 4, "0101");
    recs.SetParameter("P435    ", p435);
    rt::IniFlushCache();
  }
  void Methode(const std::string& wert) {
    std::string ini = co.ReadFile("ini/SLSDOC.INI");
    const auto von = ini.find("METALLZUS=");
    ini.replace(von, ini.find('\n', von) - von, "METALLZUS=" + wert);
    co.File("ini/SLSDOC.INI", ini);
    rt::IniFlushCache();
  }
  std::string Beleg() { return recs.Parameter("NK400dis")->substr(8, 7); }
  std::string Meldungen() const {
    std::string k;
    for (const auto& b : co.Captured("box")) k += (k.empty() ? "" : ",") + b.data.at("key");
    return k;
  }
  // Lines of the last order: kind, position/sub-position, part, metal mark
  // of a surcharge line, amount 28.
  std::string Alle() const {
    std::string k;
    for (const auto& b : co.Captured()) {
      k += b.kind + ":";
      for (const auto& [n, w] : b.data) k += n + "=" + w + " ";
      k += "\n";
    }
    return k;
  }
  std::vector<std::string> Zeilen() {
    std::vector<std::string> z;
    const std::string beleg = Beleg();
    for (const auto& pos : recs.All(rtype::POSITION)) {
      if (Records::Field(47, pos, 10) != beleg) continue;
      const std::string f4 = Records::Field(47, pos, 4, false);
      char betrag[32];
      std::snprintf(betrag, sizeof betrag, "%.2f", Records::Number(47, pos, 28));
      z.push_back(Records::Field(47, pos, 1) + " " + Records::Field(47, pos, 11) + "/" + Records::Field(47, pos, 12) + " " +
                  Records::Field(47, pos, 13) + " " + (Records::Field(47, pos, 1) != "Z" ? "-" : f4.size() >= 9 ? f4.substr(8, 1) : " ") + " " + betrag);
    }
    return z;
  }
  std::optional<std::string> Zeile(const std::string& upos) {
    return recs.Find(rtype::POSITION, 1, {{9, "K"}, {10, Beleg()}, {11, "10"}, {12, upos}});
  }
};

TEST_F(Metallzuschlag, OneLinePerActiveMetalRecordUnderMethod4) {
  Methode("4");
  ASSERT_EQ(co.Run("SLSDOC", {.menu = "435"}, Auftrag("MT-1", "5")), 0);
  EXPECT_EQ(Meldungen(), "");
  // Copper: (812.50 + 2 % - 150.00) x 7.5 kg / 100 = 50.90625; brass:
  // 310.00 x 10 kg / 100 = 31.00, already a multiple of 0.05.
  EXPECT_EQ(Zeilen(), (std::vector<std::string>{"K 10/0 MT-1 - 0.00", "Z 10/10 CU M 50.91", "Z 10/20 MS M 31.00"}));
  auto cu = Zeile("10");
  ASSERT_TRUE(cu);
  EXPECT_DOUBLE_EQ(Records::Number(47, *cu, 142), 678.75);
  EXPECT_DOUBLE_EQ(Records::Number(47, *cu, 143), 100);
  EXPECT_DOUBLE_EQ(Records::Number(47, *cu, 149), 1.5);
  EXPECT_DOUBLE_EQ(Records::Number(47, *cu, 39), 7500);
  EXPECT_DOUBLE_EQ(Records::Number(47, *cu, 29), 50.91);
  EXPECT_DOUBLE_EQ(Records::Number(47, *cu, 100), 812.5);
  EXPECT_DOUBLE_EQ(Records::Number(47, *cu, 102), 150);
  EXPECT_EQ(Records::Field(47, *cu, 145), "KG");
  EXPECT_EQ(Records::Field(47, *cu, 80), "1");
  EXPECT_EQ(Records::Field(47, *cu, 176), "6");
  // Surcharge lines keep no dispo record.
  EXPECT_FALSE(recs.Find(rtype::DISPOSATZ, 4, {{9, "K"}, {11, Beleg()}, {12, "10"}, {40, "10"}}));
}

TEST_F(Metallzuschlag, OneLineFromTheSurchargePartUnderMethods1And2) {
  Methode("1");
  ASSERT_EQ(co.Run("SLSDOC", {.menu = "435"}, Auftrag("MT-1", "5")), 0);
  EXPECT_EQ(Meldungen(), "");
  // 3 kg x 5 pieces = 15 kg at 2.00.
  EXPECT_EQ(Zeilen(), (std::vector<std::string>{"K 10/0 MT-1 - 0.00", "Z 10/10  M 30.00"}));
  auto z = Zeile("10");
  ASSERT_TRUE(z);
  EXPECT_EQ(Records::Field(47, *z, 13), "");  // the line names no part: only the surcharge text
  EXPECT_DOUBLE_EQ(Records::Number(47, *z, 58), 2);
  EXPECT_DOUBLE_EQ(Records::Number(47, *z, 39), 15);
  EXPECT_EQ(Records::Field(47, *z, 41), "MZC");

  Methode("2");
  co.company().ClearCapture();
  ASSERT_EQ(co.Run("SLSDOC", {.menu = "435"}, Auftrag("MT-1", "5")), 0);
  EXPECT_EQ(Meldungen(), "");
  z = Zeile("10");
  ASSERT_TRUE(z);
  auto dispo = recs.Find(rtype::DISPOSATZ, 4, {{9, "K"}, {11, Beleg()}, {12, "10"}, {40, "0"}});
  ASSERT_TRUE(dispo);
  // 5 % of the item's net price.
  EXPECT_DOUBLE_EQ(Records::Number(47, *z, 30), 5);
  EXPECT_NEAR(Records::Number(47, *z, 58), Records::Number(23, *dispo, 36) * 0.05, 1e-4);
  EXPECT_GT(Records::Number(47, *z, 58), 0);
}

TEST_F(Metallzuschlag, OtherMethodsGiveNoMetalLines) {
  for (const char* m : {"0", "3", "-1", "5"}) {
    SCOPED_TRACE(m);
    Methode(m);
    co.company().ClearCapture();
    ASSERT_EQ(co.Run("SLSDOC", {.menu = "435"}, Auftrag("MT-1", "5")), 0);
    EXPECT_EQ(Meldungen(), "");
    EXPECT_EQ(Zeilen(), std::vector<std::string>{"K 10/0 MT-1 - 0.00"});
  }
}

TEST_F(Metallzuschlag, MissingMetalPartEndsTheWalkWithoutALine) {
  // The first metal record names a metal without part records: F435060, and
  // the valid metals after it get no line either.
  recs.Rec(151, {{1, "MT-1"}, {2, "AL"}, {7, "1"}, {8, "1"}});
  Methode("4");
  ASSERT_EQ(co.Run("SLSDOC", {.menu = "435"}, Auftrag("MT-1", "5")), 0);
  EXPECT_EQ(Meldungen(), "F435060");
  EXPECT_EQ(Zeilen(), std::vector<std::string>{"K 10/0 MT-1 - 0.00"});
}

TEST_F(Metallzuschlag, ExcludedAndInactiveMetalsAreLeftOut) {
  // Brass is excluded for the customer, copper is blocked: no line.
  recs.Rec(83, {{1, "0"}, {2, "10001"}, {3, "MS"}, {9, "1"}});
  auto cu = recs.Find(rtype::METALL, 1, {{1, "MT-1"}, {2, "CU"}});
  ASSERT_TRUE(cu);
  Methode("4");
  Start("435");
  SCString neu = SCString(cu->c_str());
  ff::PutField(neu, rtype::METALL, 3, "X");
  ULONG isn = 0;
  SCString alt = SCString(cu->c_str());
  ASSERT_EQ(DbsSelect(h, rtype::METALL, 0, 1, alt, isn), dbs::kOk);
  ASSERT_EQ(DbsUpdate(h, rtype::METALL, neu, isn, 0), dbs::kOk);
  prog.reset();
  scope.reset();
  ASSERT_EQ(co.Run("SLSDOC", {.menu = "435"}, Auftrag("MT-1", "5")), 0);
  EXPECT_EQ(Meldungen(), "");
  EXPECT_EQ(Zeilen(), std::vector<std::string>{"K 10/0 MT-1 - 0.00"});
}

TEST_F(Metallzuschlag, QuantityChangeRecomputesTheMetalLinesAndTaxFieldsFollow) {
  Methode("4");
  ASSERT_EQ(co.Run("SLSDOC", {.menu = "435"}, Auftrag("MT-1", "5")), 0);
  const std::string beleg = Beleg();
  // The brass line is completed: it keeps its amount and tax field.
  {
    auto ms = Zeile("20");
    ASSERT_TRUE(ms);
    SCString satz = SCString(ms->c_str());
    ULONG isn = 0;
    long hh = co.App("SLSDOC", {.menu = "435"});
    rt::ApplScope s(hh);
    SCString such = satz;
    ASSERT_EQ(DbsSelect(hh, rtype::POSITION, 0, 1, such, isn), dbs::kOk);
    ff::PutField(satz, rtype::POSITION, 2, "E");
    ASSERT_EQ(DbsUpdate(hh, rtype::POSITION, satz, isn, 0), dbs::kOk);
  }
  // The stored item line changed from 5 to 10 pieces and to tax code 2.
  SCSLSDOC& p = Start("435");
  p.VbStartKonfig();
  SCString kopf = SCString(recs.Find(rtype::AUFTRAGSKOPF, 1, {{1, beleg}})->c_str());
  ULONG kIsn = 0;
  SCString such = kopf;
  ASSERT_EQ(DbsSelect(h, rtype::AUFTRAGSKOPF, 0, 1, such, kIsn), dbs::kOk);
  p.IsnKopf = static_cast<long>(kIsn);
  p.KopfSatz = p.KopfPuffer = p.KopfGesichert = kopf;
  p.Belegart = ff::FieldText(kopf, rtype::AUFTRAGSKOPF, 6);
  SCString pos = SCString(Zeile("0")->c_str());
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(h, rtype::POSITION, 0, 1, pos, isn), dbs::kOk);
  p.IsnPosition = static_cast<long>(isn);
  p.PosGelesen = pos;
  ff::PutField(pos, rtype::POSITION, 48, "2");
  p.PosSatz = pos;
  SCString dispo =
      SCString(recs.Find(rtype::DISPOSATZ, 4, {{9, "K"}, {11, beleg}, {12, "10"}, {40, "0"}})->c_str());
  ULONG dIsn = 0;
  ASSERT_EQ(DbsSelect(h, rtype::DISPOSATZ, 0, 4, dispo, dIsn), dbs::kOk);
  p.IsnDispo = static_cast<long>(dIsn);
  p.DispoAlt = dispo;
  ff::PutField(dispo, rtype::DISPOSATZ, 22, "10");
  ff::PutField(dispo, rtype::DISPOSATZ, 23, "10");
  p.DispoSatz = dispo;
  p.PositionVorhanden = 1;
  p.ZeilenArt = 4;
  // The item's part as the line loaded it.
  SCString teil = SCString(recs.Find(rtype::TEILESTAMM, 1, {{3, "MT-1"}})->c_str());
  ULONG tIsn = 0;
  ASSERT_EQ(DbsSelect(h, rtype::TEILESTAMM, 0, 1, teil, tIsn), dbs::kOk);
  p.TeilSatz = teil;
  p.IsnTeil = static_cast<long>(tIsn);
  ASSERT_EQ(p.PositionEinheitSchreiben(), 0) << Alle();
  EXPECT_EQ(p.MengeGeaendert, 1);
  EXPECT_DOUBLE_EQ(p.MengenVerhaeltnis, 2);
  p.AlleSperrenAufheben();
  EXPECT_EQ(Meldungen(), "F435061") << Alle();
  // Copper: 678.75 x 15 kg / 100 = 101.8125; no new metal lines.
  EXPECT_EQ(Zeilen(), (std::vector<std::string>{"K 10/0 MT-1 - 0.00", "Z 10/10 CU M 101.81", "Z 10/20 MS M 31.00"}));
  auto cu = Zeile("10");
  EXPECT_DOUBLE_EQ(Records::Number(47, *cu, 39), 15000);
  EXPECT_EQ(Records::Field(47, *cu, 48), "2");
  EXPECT_NE(Records::Field(47, *Zeile("20"), 48), "2");
}

TEST_F(Metallzuschlag, ChangeSwitchesOfTheDispoStep) {
  SCSLSDOC& p = Start("435");
  struct Fall {
    const char *alt22, *neu22, *alt34, *neu34, *alt24, *neu24;
    long menge;
    double verhaeltnis, verhaeltnis24;
    long feld24;
  } faelle[] = {
      {"10", "15", "1", "1", "0", "0", 1, 1.5, -1, 0},
      {"0", "15", "1", "1", "0", "0", 1, 0, -1, 0},
      {"10", "10", "1", "2", "0", "0", 1, 1, -1, 0},
      {"0", "0", "1", "1", "0", "4", 0, 1, -1, 1},
      {"10", "10", "1", "1", "0", "5", 0, 1, 0.5, 1},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(std::string(f.alt22) + "->" + f.neu22);
    SCString alt = ff::BlankRecord(rtype::DISPOSATZ), neu = alt;
    ff::PutField(alt, rtype::DISPOSATZ, 22, f.alt22);
    ff::PutField(neu, rtype::DISPOSATZ, 22, f.neu22);
    ff::PutField(alt, rtype::DISPOSATZ, 34, f.alt34);
    ff::PutField(neu, rtype::DISPOSATZ, 34, f.neu34);
    ff::PutField(alt, rtype::DISPOSATZ, 24, f.alt24);
    ff::PutField(neu, rtype::DISPOSATZ, 24, f.neu24);
    p.DispoAlt = alt;
    p.DispoSatz = neu;
    p.PosSatz = p.PosGelesen = ff::BlankRecord(rtype::POSITION);
    p.MengeGeaendert = 0;
    p.MengenVerhaeltnis = 1;
    p.Feld24Verhaeltnis = -1;
    p.PosAenderungenErmitteln();
    EXPECT_EQ(p.MengeGeaendert, f.menge);
    EXPECT_DOUBLE_EQ(p.MengenVerhaeltnis, f.verhaeltnis);
    EXPECT_DOUBLE_EQ(p.Feld24Verhaeltnis, f.verhaeltnis24);
    EXPECT_EQ(p.Feld24Geaendert, f.feld24);
    EXPECT_EQ(p.Feld26Geaendert, 0);
  }
}

TEST_F(Metallzuschlag, AmountRoundedUpToTheStep) {
  SCSLSDOC& p = Start("435");
  struct Fall {
    double betrag, schritt, ergebnis;
  } faelle[] = {
      {12.30, 0.05, 12.30}, {12.31, 0.05, 12.35}, {12.30, 5, 15.00}, {15.00, 5, 15.00}, {12.31, 0, 12.31},
      {12.31, -1, 12.31},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(std::to_string(f.betrag) + " / " + std::to_string(f.schritt));
    SCString text = ff::BlankRecord(rtype::POSITION);
    ff::PutField(text, rtype::POSITION, 28, std::to_string(f.betrag).c_str());
    const SCString feld = ff::FieldText(text, rtype::POSITION, 28);
    EXPECT_NEAR(ff::Number(p.AufFeldformatRunden(feld, f.schritt)), f.ergebnis, 1e-9);
  }
}

}  // namespace
