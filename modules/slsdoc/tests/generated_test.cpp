// Freight and percentage positions of a stored order of the demo company:
// at most one freight position however often it is asked for, and
// percentage positions from the header's percentages that replace the ones
// of an earlier run only when new ones are written.
#include <gtest/gtest.h>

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

class Wertpositionen : public slsdoctest::Programm {
 protected:
  void SetUp() override {
    rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
    // The freight part, and line kinds 9 and 10 admitted.
    recs.Rec(6, {{1, "P"}, {3, "FRACHT-1"}, {4, "Fracht"}, {13, "STK"}});
    recs.Rec(24, {{3, "FRACHT-1"}, {4, "001"}});
    recs.Rec(27, {{1, "FRACHT-1"}, {2, "001"}});
    recs.Rec(28, {{1, "FRACHT-1"}, {2, "STK"}});
    std::string p435 = recs.Parameter("P435    ")->substr(8);
    p435.replace(10 - 9, 10, "1234670000");
    p435.replace(40 - 9, 8, "01010101");
    recs.SetParameter("P435    ", p435);
    std::string ini = co.ReadFile("ini/SLSDOC.INI");
    ini.insert(ini.find("[SLSDOC]\n") + 9, "FRACHTTNR=FRACHT-1\n");
    co.File("ini/SLSDOC.INI", ini);
    rt::IniFlushCache();
    ASSERT_EQ(co.Run("SLSDOC", {.menu = "435"},
                     "event 106\nenter 13=\"10001\"\nevent 0 field 13\nend\nenter 19=\"R\"\nevent 0 field 19\nend\nend\n"
                     "enter 13=\"W-100\"\nevent 0 field 13\nenter 122=\"10\"\nevent 0 field 122\nend\n"
                     "event 106\nevent 110\n"),
              0);
    beleg = recs.Parameter("NK400dis")->substr(8, 7);
  }
  // The program on the stored order.
  SCSLSDOC& Programm() {
    SCSLSDOC& p = Start("435");
    p.VbStartKonfig();
    SCString kopf = ff::BlankRecord(rtype::AUFTRAGSKOPF);
    ff::PutField(kopf, rtype::AUFTRAGSKOPF, 1, beleg.c_str());
    ULONG isn = 0;
    EXPECT_EQ(DbsSelect(h, rtype::AUFTRAGSKOPF, 0, 1, kopf, isn), dbs::kOk);
    p.IsnKopf = static_cast<long>(isn);
    p.KopfPuffer = p.KopfSatz = p.KopfGesichert = kopf;
    p.Belegart = ff::FieldText(kopf, rtype::AUFTRAGSKOPF, 6);
    // The kind settings and mask table the header flow sets up.
    p.AusliefernVorbelegen();
    return p;
  }
  void Kopf(SCSLSDOC& p, long feld, const std::string& wert) {
    for (SCString* k : {&p.KopfPuffer, &p.KopfSatz}) ff::PutField(*k, rtype::AUFTRAGSKOPF, feld, wert.c_str());
  }
  // Lines of the order: kind letter, part, value 25, field 47.
  std::vector<std::string> Zeilen(const std::string& art) {
    std::vector<std::string> z;
    for (const auto& pos : recs.All(rtype::POSITION)) {
      if (Records::Field(47, pos, 10) != beleg || Records::Field(47, pos, 1) != art) continue;
      char wert[32];
      std::snprintf(wert, sizeof wert, "%.2f", Records::Number(47, pos, 25));
      z.push_back(Records::Field(47, pos, 13) + " " + wert + " " + Records::Field(47, pos, 47));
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

TEST_F(Wertpositionen, FreightPositionOnlyOnce) {
  SCSLSDOC& p = Programm();
  const std::string fracht = p.RestKennungen.str().substr(6, 1);
  Kopf(p, 131, "2");
  co.company().ClearCapture();
  p.FrachtpositionAnlegen();
  p.FrachtpositionAnlegen();
  EXPECT_EQ(Meldungen(), "");
  auto z = Zeilen(fracht);
  ASSERT_EQ(z.size(), 1u);
  // 2 % of the remaining order value the reconciliation returns.
  const double basis = ff::Number(p.GV_ZuFaktAuftrag.Get());
  char erwartet[32];
  std::snprintf(erwartet, sizeof erwartet, "FRACHT-1 %.2f", basis * 0.02);
  EXPECT_EQ(z[0].substr(0, std::string(erwartet).size()), erwartet);
}

TEST_F(Wertpositionen, PercentagePositionsReplacedByNewOnes) {
  SCSLSDOC& p = Programm();
  const std::string prozent = p.RestKennungen.str().substr(5, 1);
  Kopf(p, 90, "200");
  Kopf(p, 134, "2");
  Kopf(p, 135, "3");
  Kopf(p, 136, "0");
  co.company().ClearCapture();
  p.ProzentpositionAnlegen(0);
  EXPECT_EQ(Meldungen(), "");
  EXPECT_EQ(Zeilen(prozent), (std::vector<std::string>{" 4.00 1", " 6.00 0"}));
  // Again with 5 %: the generated positions give way after the question.
  Kopf(p, 134, "5");
  Kopf(p, 135, "0");
  p.ProzentpositionAnlegen(0);
  EXPECT_EQ(Meldungen(), "Q435020");
  EXPECT_EQ(Zeilen(prozent), (std::vector<std::string>{" 10.00 1"}));
  // No first percentage: nothing new, so the old position stays.
  Kopf(p, 134, "0");
  Kopf(p, 135, "5");
  p.ProzentpositionAnlegen(0);
  EXPECT_EQ(Zeilen(prozent), (std::vector<std::string>{" 10.00 1"}));
  // The completion check makes none while the document has one.
  Kopf(p, 134, "7");
  co.company().ClearCapture();
  p.ProzentpositionAnlegen(1);
  EXPECT_EQ(Meldungen(), "");
  EXPECT_EQ(Zeilen(prozent), (std::vector<std::string>{" 10.00 1"}));
}

}  // namespace
