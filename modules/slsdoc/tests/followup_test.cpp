// Scripted users on the demo company entering an item line whose part has a
// parts list and a condition with surcharges: the S-lines and Z-lines that
// follow the stored item line, one per generator call, with their
// quantities, sub-positions and values.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "erptest/company.h"
#include "erptest/records.h"
#include "fixture.h"
#include "frame/fields.h"
#include "runlib/company_setup.h"
#include "runlib/dbs.h"
#include "runlib/ini.h"
#include "runlib/paths.h"

namespace {

using erptest::Records;

std::string Auftrag(const std::string& teil, const std::string& menge) {
  return "event 106\nenter 13=\"10001\"\nevent 0 field 13\nend\nenter 19=\"R\"\nevent 0 field 19\nend\nend\n"
         "enter 13=\"" + teil + "\"\nevent 0 field 13\nenter 122=\"" + menge + "\"\nevent 0 field 122\nend\n"
         "event 106\nevent 110\n";
}

class Folgezeilen : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
    Ini("COMSG=Y", "COMSG=N");
    // Components: plain parts with stock in the main warehouse.
    for (const char* k : {"K-1", "K-2", "K-3", "K-4", "K-5"}) {
      recs.Rec(6, {{3, k}, {4, std::string("Komponente ") + k}, {13, "STK"}});
      recs.Rec(24, {{3, k}, {4, "001"}, {7, "100"}});
      recs.Rec(27, {{1, k}, {2, "001"}});
      recs.Rec(28, {{1, k}, {2, "STK"}, {3, "4.00"}});
    }
    // Parts list of W-100: a valid line, a line of quantity 0, a valid-from
    // line dated 2079 ("79"), a valid-until line dated 1980 ("80"), a
    // valid-until line dated 2079; K-4 has a list of its own.
    recs.Rec(7, {{3, "W-100"}, {4, "10"}, {7, "K-1"}, {8, "2"}});
    recs.Rec(7, {{3, "W-100"}, {4, "20"}, {7, "K-2"}, {8, "0"}});
    recs.Rec(7, {{3, "W-100"}, {4, "30"}, {7, "K-3"}, {8, "1"}, {11, "A"}, {12, "791231"}});
    recs.Rec(7, {{3, "W-100"}, {4, "40"}, {7, "K-3"}, {8, "1"}, {11, "B"}, {12, "800101"}});
    recs.Rec(7, {{3, "W-100"}, {4, "50"}, {7, "K-4"}, {8, "3"}, {11, "B"}, {12, "791231"}});
    recs.Rec(7, {{3, "K-4"}, {4, "10"}, {7, "K-5"}, {8, "1"}});
    rt::IniFlushCache();
  }
  void Ini(const std::string& alt, const std::string& neu) {
    std::string ini = co.ReadFile("ini/SLSDOC.INI");
    ini.replace(ini.find(alt), alt.size(), neu);
    co.File("ini/SLSDOC.INI", ini);
    rt::IniFlushCache();
  }
  std::string Meldungen() const {
    std::string k;
    for (const auto& b : co.Captured("box")) k += (k.empty() ? "" : ",") + b.data.at("key");
    return k;
  }
  // Lines of the order last numbered, in key order: kind letter, position /
  // sub-position, part, quantity.
  std::vector<std::string> Zeilen() {
    std::vector<std::string> z;
    const std::string beleg = recs.Parameter("NK400dis")->substr(8, 7);
    for (const auto& pos : recs.All(rtype::POSITION)) {
      if (Records::Field(47, pos, 10) != beleg) continue;
      auto dispo = recs.Find(rtype::DISPOSATZ, 4,
                             {{9, "K"}, {11, Records::Field(47, pos, 10)}, {12, Records::Field(47, pos, 11)},
                              {40, Records::Field(47, pos, 12)}});
      char menge[32] = "-";
      if (dispo) std::snprintf(menge, sizeof menge, "%.3f", Records::Number(23, *dispo, 22));
      z.push_back(Records::Field(47, pos, 1) + " " + Records::Field(47, pos, 11) + "/" + Records::Field(47, pos, 12) + " " +
                  Records::Field(47, pos, 13) + " " + menge);
    }
    return z;
  }

  erptest::TestCompany co;
  Records recs{co};
};

TEST_F(Folgezeilen, SLinesFollowTheItemLineOnePerComponent) {
  struct Fall {
    const char* slmenge0;
    std::vector<std::string> zeilen;
  } faelle[] = {
      // 0: the line of quantity 0 is left out.
      {"0", {"K 10/0 W-100 5.000", "S 10/10 K-1 10.000", "S 10/20 K-4 15.000"}},
      // 1: it counts as 1 per assembly.
      {"1", {"K 10/0 W-100 5.000", "S 10/10 K-1 10.000", "S 10/20 K-2 5.000", "S 10/30 K-4 15.000"}},
      // 2: it is taken as it is.
      {"2", {"K 10/0 W-100 5.000", "S 10/10 K-1 10.000", "S 10/20 K-2 0.000", "S 10/30 K-4 15.000"}},
  };
  std::string bisher = "SLmenge0=1";
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.slmenge0);
    Ini(bisher, std::string("SLmenge0=") + f.slmenge0);
    bisher = std::string("SLmenge0=") + f.slmenge0;
    co.company().ClearCapture();
    ASSERT_EQ(co.Run("SLSDOC", {.menu = "435"}, Auftrag("W-100", "5")), 0);
    EXPECT_EQ(Meldungen(), "");
    EXPECT_EQ(Zeilen(), f.zeilen);
  }
  // The S-lines commit their quantities like item lines.
  EXPECT_DOUBLE_EQ(Records::Number(6, *recs.Find(rtype::TEILESTAMM, 1, {{3, "K-1"}}), 34), 30);
  EXPECT_DOUBLE_EQ(Records::Number(24, *recs.Find(rtype::LAGERSATZ, 1, {{3, "K-4"}, {4, "001"}}), 12), 45);
}

TEST_F(Folgezeilen, ChangedItemQuantityIsCarriedIntoTheOpenSLines) {
  Ini("SLmenge0=1", "SLmenge0=0\nS-ZEILEMNG=2");
  ASSERT_EQ(co.Run("SLSDOC", {.menu = "435"}, Auftrag("W-100", "5")), 0);
  const std::string beleg = recs.Parameter("NK400dis")->substr(8, 7);
  // The item line changed from 5 to 10 and stored: its S-lines follow.
  long h = co.App("SLSDOC", {.menu = "435"});
  rt::ApplScope scope(h);
  SCSLSDOC p;
  p.appl = static_cast<unsigned long>(h);
  p.StandardGlobaleBinden();
  p.VbVariablenInit();
  p.VbStartKonfig();
  ULONG isn = 0;
  SCString kopf = SCString(recs.Find(rtype::AUFTRAGSKOPF, 1, {{1, beleg}})->c_str());
  p.KopfSatz = p.KopfPuffer = kopf;
  SCString pos = SCString(recs.Find(rtype::POSITION, 1, {{9, "K"}, {10, beleg}, {11, "10"}, {12, "0"}})->c_str());
  DbsSelect(h, rtype::POSITION, 0, 1, pos, isn);
  p.PosSatz = p.PosGelesen = pos;
  SCString dispo = SCString(recs.Find(rtype::DISPOSATZ, 4, {{9, "K"}, {11, beleg}, {12, "10"}, {40, "0"}})->c_str());
  p.DispoVorher = dispo;
  frame::fields::PutField(dispo, rtype::DISPOSATZ, 22, "10");
  p.DispoSatz = dispo;
  p.PositionVorhanden = 1;
  p.ZeilenArt = 4;
  p.SZeilenDispoAnpassen();
  EXPECT_EQ(Meldungen(), "");
  EXPECT_EQ(Zeilen(), (std::vector<std::string>{"K 10/0 W-100 5.000", "S 10/10 K-1 20.000", "S 10/20 K-4 30.000"}));
  auto s1 = recs.Find(rtype::DISPOSATZ, 4, {{9, "K"}, {11, beleg}, {12, "10"}, {40, "10"}});
  EXPECT_DOUBLE_EQ(Records::Number(23, *s1, 23), 20);
  // The committed quantities follow the open quantities of the S-lines.
  EXPECT_DOUBLE_EQ(Records::Number(6, *recs.Find(rtype::TEILESTAMM, 1, {{3, "K-1"}}), 34), 20);
  EXPECT_DOUBLE_EQ(Records::Number(24, *recs.Find(rtype::LAGERSATZ, 1, {{3, "K-4"}, {4, "001"}}), 12), 30);
  // The S-line's value follows its quantity: 20 x 4.00.
  auto sp = recs.Find(rtype::POSITION, 1, {{9, "K"}, {10, beleg}, {11, "10"}, {12, "10"}});
  EXPECT_DOUBLE_EQ(Records::Number(47, *sp, 25), 80);
}

TEST_F(Folgezeilen, ItemPartAsItsOwnComponentEndsTheSLines) {
  recs.Rec(7, {{3, "W-100"}, {4, "5"}, {7, "W-100"}, {8, "1"}});
  ASSERT_EQ(co.Run("SLSDOC", {.menu = "435"}, Auftrag("W-100", "5")), 0);
  EXPECT_EQ(Meldungen(), "F435028");
  EXPECT_EQ(Zeilen(), std::vector<std::string>{"K 10/0 W-100 5.000"});
}

// An item line whose condition has a rate in surcharge 1 and an amount in
// surcharge 3: two Z-lines below it, in that order; the surcharge sum and
// the VAT of the line follow them.
class Zuschlagszeilen : public slsdoctest::Programm {
 protected:
  std::string Meldungen() {
    std::string k;
    for (const auto& b : co.Captured("box")) k += (k.empty() ? "" : ",") + b.data.at("key");
    for (const auto& pos : recs.All(rtype::POSITION)) k += "\n" + pos.substr(0, 60);
    return k;
  }
  void SetUp() override {
    rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
    recs.Rec(6, {{3, "W-200"}, {4, "Welle 30 mm"}, {13, "STK"}, {22, "11.40"}});
    recs.Rec(24, {{3, "W-200"}, {4, "001"}, {7, "80"}});
    recs.Rec(27, {{1, "W-200"}, {2, "001"}});
    recs.Rec(28, {{1, "W-200"}, {2, "STK"}, {3, "19.50"}});
    recs.Rec(43, {{3, "1"}, {5, "10001"}, {6, "W-200"}, {8, "1"}, {13, "20.00"}, {14, "5"}, {15, "1"}, {18, "1"},
                  {19, "EUR"}, {26, "2"}, {20, "00000000"}, {22, "99999999"}, {40, "3"}, {55, "2.50"}});
    // Line kind 10 admits new lines: surcharge lines are made.
    std::string p435 = recs.Parameter("P435    ")->substr(8);
    p435.replace(10 - 9, 10, "1234700000");
    p435.replace(44 - 9, 4, "0101");
    recs.SetParameter("P435    ", p435);
    rt::IniFlushCache();
  }
};

TEST_F(Zuschlagszeilen, SurchargeLinesFollowTheConditionAndTheTotals) {
  ASSERT_EQ(co.Run("SLSDOC", {.menu = "435"}, Auftrag("W-200", "5")), 0);
  const std::string beleg = recs.Parameter("NK400dis")->substr(8, 7);
  auto kopf = recs.Find(rtype::AUFTRAGSKOPF, 1, {{1, beleg}});
  ASSERT_TRUE(kopf);
  auto z1 = recs.Find(rtype::POSITION, 1, {{9, "K"}, {10, beleg}, {11, "10"}, {12, "10"}});
  auto z2 = recs.Find(rtype::POSITION, 1, {{9, "K"}, {10, beleg}, {11, "10"}, {12, "20"}});
  ASSERT_TRUE(z1 && z2) << Meldungen();
  EXPECT_EQ(Records::Field(47, *z1, 1), "Z");
  EXPECT_DOUBLE_EQ(Records::Number(47, *z1, 30), 3);
  EXPECT_DOUBLE_EQ(Records::Number(47, *z1, 28), 0);
  EXPECT_EQ(Records::Field(47, *z2, 1), "Z");
  EXPECT_DOUBLE_EQ(Records::Number(47, *z2, 30), 0);
  EXPECT_DOUBLE_EQ(Records::Number(47, *z2, 28), 2.50);
  EXPECT_DOUBLE_EQ(Records::Number(47, *z2, 29), 2.50);
  EXPECT_FALSE(recs.Find(rtype::POSITION, 1, {{9, "K"}, {10, beleg}, {11, "10"}, {12, "30"}}));
  // Z-lines have no dispo record.
  EXPECT_FALSE(recs.Find(rtype::DISPOSATZ, 4, {{9, "K"}, {11, beleg}, {12, "10"}, {40, "10"}}));

  // The item line as stored: 5 x 20.00 less 5 % = 95.00; 3 % of it is 2.85,
  // with the 2.50 amount 5.35; VAT 19 % of 100.35.
  auto k = recs.Find(rtype::POSITION, 1, {{9, "K"}, {10, beleg}, {11, "10"}, {12, "0"}});
  ASSERT_TRUE(k);
  recs.SetParameter("MW-" + Records::Field(47, *k, 48, false) + Records::Field(38, (*kopf), 76, false),
                    "00000000001001");
  SCSLSDOC& p = Start("435");
  p.VbStartKonfig();
  p.PosPuffer = SCString(k->c_str());
  p.ZuschlagModus = 2;
  p.PositionswerteSummieren();
  EXPECT_NEAR(p.Zuschlagsumme, 5.35, 1e-9);
  EXPECT_NEAR(p.WertMitZuschlag, 100.35, 1e-9);
  p.PosSatz = SCString(k->c_str());
  p.PositionVorhanden = 1;
  p.KopfPuffer = SCString((*kopf).c_str());
  p.DispoSatz = SCString(recs.Find(rtype::DISPOSATZ, 4, {{9, "K"}, {11, beleg}, {12, "10"}, {40, "0"}})->c_str());
  p.MwstErmitteln();
  EXPECT_EQ(p.MwstFehlt, 0);
  EXPECT_NEAR(p.MwstBetrag, 19.07, 1e-9);
  EXPECT_NEAR(p.BruttoMitZuschlag, 119.42, 1e-9);
}

}  // namespace
