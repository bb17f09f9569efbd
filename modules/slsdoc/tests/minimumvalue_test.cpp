// The customer's minimum order value on a stored order of the demo company:
// a difference line for the shortfall that follows later values, goes to 0
// once the minimum is reached, and the fixed-amount line of rule "1".
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fixture.h"
#include "frame/fields.h"
#include "runlib/company_setup.h"
#include "runlib/ini.h"
#include "runlib/paths.h"

namespace {

using erptest::Records;
namespace ff = frame::fields;

class Mindestwert : public slsdoctest::Programm {
 protected:
  void SetUp() override {
    rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
    for (const char* t : {"MINDIFF", "MINFIX"}) {
      recs.Rec(6, {{3, t}, {4, "Mindermengenzuschlag"}, {13, "STK"}});
      recs.Rec(24, {{3, t}, {4, "001"}});
      recs.Rec(27, {{1, t}, {2, "001"}});
      recs.Rec(28, {{1, t}, {2, "STK"}});
    }
    std::string ini = co.ReadFile("ini/SLSDOC.INI");
    ini.insert(ini.find("[SLSDOC]\n") + 9, "MinAufArtDiff=MINDIFF\nMinAufArtFix=MINFIX\nMinMeldTyp=0\n");
    co.File("ini/SLSDOC.INI", ini);
    rt::IniFlushCache();
    ASSERT_EQ(co.Run("SLSDOC", {.menu = "435"},
                     "event 106\nenter 13=\"10001\"\nevent 0 field 13\nend\nenter 19=\"R\"\nevent 0 field 19\nend\nend\n"
                     "enter 13=\"W-100\"\nevent 0 field 13\nenter 122=\"10\"\nevent 0 field 122\nend\n"
                     "event 106\nevent 110\n"),
              0);
    beleg = recs.Parameter("NK400dis")->substr(8, 7);
  }
  SCSLSDOC& Programm(const std::string& regel, const std::string& fest) {
    SCSLSDOC& p = Start("435");
    p.VbStartKonfig();
    SCString kopf = ff::BlankRecord(rtype::AUFTRAGSKOPF);
    ff::PutField(kopf, rtype::AUFTRAGSKOPF, 1, beleg.c_str());
    ULONG isn = 0;
    EXPECT_EQ(DbsSelect(h, rtype::AUFTRAGSKOPF, 0, 1, kopf, isn), dbs::kOk);
    p.IsnKopf = static_cast<long>(isn);
    p.KopfPuffer = p.KopfSatz = p.KopfGesichert = kopf;
    p.Belegart = ff::FieldText(kopf, rtype::AUFTRAGSKOPF, 6);
    p.AusliefernVorbelegen();
    p.KundenSatz = SCString(recs.Find(rtype::KUNDE, 1, {{3, "10001"}})->c_str());
    ff::PutField(p.KundenSatz, rtype::KUNDE, 364, "500");
    ff::PutField(p.KundenSatz, rtype::KUNDE, 365, regel.c_str());
    ff::PutField(p.KundenSatz, rtype::KUNDE, 366, fest.c_str());
    return p;
  }
  long Pruefen(SCSLSDOC& p, double wert) {
    SCString kopf = p.KopfPuffer;
    ff::PutField(kopf, rtype::AUFTRAGSKOPF, 90, std::to_string(wert).c_str());
    co.company().ClearCapture();
    return p.MindestauftragswertPruefen(kopf);
  }
  // Surcharge lines: part, price 23, home value 24, value 25, dispo quantity.
  std::vector<std::string> Zuschlag() {
    std::vector<std::string> z;
    for (const auto& pos : recs.All(rtype::POSITION)) {
      const std::string teil = Records::Field(47, pos, 13);
      if (Records::Field(47, pos, 10) != beleg || teil.rfind("MIN", 0) != 0) continue;
      auto dispo = recs.Find(rtype::DISPOSATZ, 4,
                             {{9, "K"}, {11, beleg}, {12, Records::Field(47, pos, 11)}, {40, Records::Field(47, pos, 12)}});
      char text[96];
      std::snprintf(text, sizeof text, "%s %.2f %.2f %.2f %.0f", teil.c_str(), Records::Number(47, pos, 23),
                    Records::Number(47, pos, 24), Records::Number(47, pos, 25), dispo ? Records::Number(23, *dispo, 22) : -1.0);
      z.push_back(text);
    }
    return z;
  }
  std::string Meldungen() const {
    std::string k;
    for (const auto& b : co.Captured("box")) k += (k.empty() ? "" : ",") + b.data.at("key");
    return k;
  }
  std::string beleg;
};

TEST_F(Mindestwert, DifferenceLineFollowsTheDocumentValue) {
  SCSLSDOC& p = Programm("2", "0");
  // 480 against 500: a line for the 20 missing.
  EXPECT_EQ(Pruefen(p, 480), 1);
  // (M435018: the surcharge part has no condition of the customer.)
  EXPECT_EQ(Meldungen(), "M435075,M435018,M435076");
  EXPECT_EQ(Zuschlag(), std::vector<std::string>{"MINDIFF 20.00 20.00 20.00 1"});
  // Unchanged shortfall (480 plus the line): nothing changes.
  EXPECT_EQ(Pruefen(p, 500), 1);
  EXPECT_EQ(Meldungen(), "");
  // 490 without the line: the line follows with 10, its home value too.
  EXPECT_EQ(Pruefen(p, 510), 1);
  EXPECT_EQ(Zuschlag(), std::vector<std::string>{"MINDIFF 10.00 10.00 10.00 1"});
  // 520 without the line: the minimum is reached, price and values go to 0.
  EXPECT_EQ(Pruefen(p, 530), 1);
  EXPECT_EQ(Meldungen(), "M435077");
  EXPECT_EQ(Zuschlag(), std::vector<std::string>{"MINDIFF 0.00 0.00 0.00 1"});
}

TEST_F(Mindestwert, FixedAmountUnderRule1) {
  SCSLSDOC& p = Programm("1", "25");
  EXPECT_EQ(Pruefen(p, 480), 1);
  EXPECT_EQ(Zuschlag(), std::vector<std::string>{"MINFIX 25.00 25.00 25.00 1"});
  // A fixed line stays as it is, below and above the minimum.
  EXPECT_EQ(Pruefen(p, 470), 1);
  EXPECT_EQ(Pruefen(p, 600), 1);
  EXPECT_EQ(Meldungen(), "M435077");
  EXPECT_EQ(Zuschlag(), std::vector<std::string>{"MINFIX 25.00 25.00 25.00 1"});
}

TEST_F(Mindestwert, NoRuleOrNoMinimumLeavesTheDocument) {
  SCSLSDOC& p = Programm(" ", "0");
  EXPECT_EQ(Pruefen(p, 100), 1);
  EXPECT_EQ(Meldungen(), "");
  EXPECT_TRUE(Zuschlag().empty());
}

}  // namespace
