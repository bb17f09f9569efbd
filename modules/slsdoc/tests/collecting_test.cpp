// Merging the item lines of one part in a stored order of the demo company:
// the lower position number survives with the summed quantity and its new
// value; the other line goes with its dispo record. A selection that matches
// nothing says so.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fixture.h"
#include "frame/fields.h"
#include "runlib/company_setup.h"
#include "runlib/paths.h"

namespace {

using erptest::Records;
namespace ff = frame::fields;

std::string Zeile(const std::string& teil, const std::string& menge) {
  return "enter 13=\"" + teil + "\"\nevent 0 field 13\nenter 122=\"" + menge + "\"\nevent 0 field 122\nend\n";
}

class Zusammenfassen : public slsdoctest::Programm {
 protected:
  void SetUp() override {
    rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
    recs.Rec(6, {{3, "K-9"}, {4, "Komponente"}, {13, "STK"}});
    recs.Rec(24, {{3, "K-9"}, {4, "001"}, {7, "100"}});
    recs.Rec(27, {{1, "K-9"}, {2, "001"}});
    recs.Rec(28, {{1, "K-9"}, {2, "STK"}, {3, "4.00"}});
    ASSERT_EQ(co.Run("SLSDOC", {.menu = "435"},
                     "event 106\nenter 13=\"10001\"\nevent 0 field 13\nend\nenter 19=\"R\"\nevent 0 field 19\nend\nend\n" +
                         Zeile("W-100", "10") + Zeile("K-9", "1") + Zeile("W-100", "5") + "event 106\nevent 110\n"),
              0);
    beleg = recs.Parameter("NK400dis")->substr(8, 7);
  }
  SCSLSDOC& Programm() {
    SCSLSDOC& p = Start("435");
    p.VbStartKonfig();
    SCString kopf = ff::BlankRecord(rtype::AUFTRAGSKOPF);
    ff::PutField(kopf, rtype::AUFTRAGSKOPF, 1, beleg.c_str());
    ULONG isn = 0;
    EXPECT_EQ(DbsSelect(h, rtype::AUFTRAGSKOPF, 0, 1, kopf, isn), dbs::kOk);
    p.IsnKopf = static_cast<long>(isn);
    p.KopfPuffer = p.KopfSatz = p.KopfGesichert = kopf;
    return p;
  }
  // Position, part, dispo quantity, value 25.
  std::vector<std::string> Zeilen() {
    std::vector<std::string> z;
    for (const auto& pos : recs.All(rtype::POSITION)) {
      if (Records::Field(47, pos, 10) != beleg) continue;
      auto dispo = recs.Find(rtype::DISPOSATZ, 4,
                             {{9, "K"}, {11, beleg}, {12, Records::Field(47, pos, 11)}, {40, Records::Field(47, pos, 12)}});
      char text[64];
      std::snprintf(text, sizeof text, "%s %s %.3f %.2f", Records::Field(47, pos, 11).c_str(),
                    Records::Field(47, pos, 13).c_str(), dispo ? Records::Number(23, *dispo, 22) : -1.0,
                    Records::Number(47, pos, 25));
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

TEST_F(Zusammenfassen, LowerPositionKeepsTheSummedQuantity) {
  auto vorher = Zeilen();
  ASSERT_EQ(vorher.size(), 3u) << ::testing::PrintToString(vorher) << Meldungen();
  EXPECT_EQ(vorher[0].substr(0, 16), "10 W-100 10.000 ");
  SCSLSDOC& p = Programm();
  co.company().ClearCapture();
  ASSERT_EQ(p.PositionenSammeln(), 1) << Meldungen();
  ASSERT_EQ(p.PositionenNeuBewerten(), 1);
  EXPECT_EQ(Meldungen(), "M000023");
  auto nachher = Zeilen();
  ASSERT_EQ(nachher.size(), 2u);
  // 15 x 17.90 less 5 %.
  EXPECT_EQ(nachher[0], "10 W-100 15.000 255.08");
  EXPECT_EQ(nachher[1], vorher[1]);
  EXPECT_FALSE(recs.Find(rtype::DISPOSATZ, 4, {{9, "K"}, {11, beleg}, {12, "30"}, {40, "0"}}));
}

TEST_F(Zusammenfassen, SelectionWithoutLinesSaysSo) {
  SCSLSDOC& p = Programm();
  p.SammelTeilVon = "X";
  p.SammelTeilBis = "Y";
  co.company().ClearCapture();
  EXPECT_EQ(p.PositionenSammeln(), 0);
  EXPECT_EQ(Meldungen(), "M000023,F000047");
  // A single line of a part is not touched.
  p.SammelTeilVon = "K";
  p.SammelTeilBis = "K-999";
  auto vorher = Zeilen();
  ASSERT_EQ(p.PositionenSammeln(), 1);
  EXPECT_EQ(p.PositionenNeuBewerten(), 1);
  EXPECT_EQ(Zeilen(), vorher);
}

}  // namespace
