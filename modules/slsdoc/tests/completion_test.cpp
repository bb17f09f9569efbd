// Completing an order by hand after a scripted user entered it: lines and
// dispo records "E", committed quantities booked out, statistics posted, the
// header derived from its lines, and the one line of the interface change
// file in the configured folder; a line that is not settled stays open.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "erptest/records.h"
#include "fixture.h"
#include "frame/fields.h"
#include "runlib/company_setup.h"
#include "runlib/dbs.h"
#include "runlib/ini.h"
#include "runlib/paths.h"

namespace {

using erptest::Records;

class Erledigung : public slsdoctest::Programm {
 protected:
  void SetUp() override {
    rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
    // The folder of the change file, inside the company.
    std::filesystem::create_directories(std::filesystem::path(co.root()) / "io");
    std::string ini = co.ReadFile("ini/ERP.INI");
    co.File("ini/ERP.INI", ini + "\n[DIVERSIOFILES]\nPATH=io\n");
    rt::IniFlushCache();
    ASSERT_EQ(co.Run("SLSDOC", {.menu = "435"},
                     "event 106\nenter 13=\"10001\"\nevent 0 field 13\nend\nenter 19=\"R\"\nevent 0 field 19\nend\nend\n"
                     "enter 13=\"W-100\"\nevent 0 field 13\nenter 122=\"5\"\nevent 0 field 122\nend\n"
                     "event 106\nevent 110\n"),
              0);
    beleg = recs.Parameter("NK400dis")->substr(8, 7);
  }
  // The program object with the stored order loaded as the current document.
  SCSLSDOC& Geladen(const std::string& skript) {
    SCSLSDOC& p = Start("435", skript);
    p.VbStartKonfig();
    SCString kopf = SCString(recs.Find(rtype::AUFTRAGSKOPF, 1, {{1, beleg}})->c_str());
    ULONG isn = 0;
    DbsSelect(h, rtype::AUFTRAGSKOPF, 0, 1, kopf, isn);
    p.KopfSatz = p.KopfPuffer = p.KopfGesichert = kopf;
    p.IsnKopf = static_cast<long>(isn);
    p.Belegart = SCString(Records::Field(38, kopf.c_str(), 6, false).c_str());
    p.BelegSchalter(2) = 1;
    return p;
  }
  std::string Pos(long f) { return Records::Field(47, *recs.Find(rtype::POSITION, 1, {{9, "K"}, {10, beleg}, {11, "10"}, {12, "0"}}), f); }
  std::string Dispo(long f) {
    return Records::Field(23, *recs.Find(rtype::DISPOSATZ, 4, {{9, "K"}, {11, beleg}, {12, "10"}, {40, "0"}}), f);
  }

  std::string beleg;
};

TEST_F(Erledigung, DocumentCompletedByHandWritesItsChangeLine) {
  const auto statistik = recs.All(rtype::VKSTATISTIK);
  SCSLSDOC& p = Geladen("box Q435004 1\n");
  p.PositionManuellErledigen(1);
  EXPECT_EQ(p.Antwort, 0);
  EXPECT_EQ(Pos(2), "E");
  EXPECT_EQ(Dispo(1), "E");
  EXPECT_DOUBLE_EQ(Records::Number(6, *recs.Find(rtype::TEILESTAMM, 1, {{3, "W-100"}}), 34), 0);
  EXPECT_DOUBLE_EQ(Records::Number(24, *recs.Find(rtype::LAGERSATZ, 1, {{3, "W-100"}, {4, "001"}}), 12), 0);
  EXPECT_NE(recs.All(rtype::VKSTATISTIK), statistik);
  auto kopf = recs.Find(rtype::AUFTRAGSKOPF, 1, {{1, beleg}});
  EXPECT_EQ(Records::Field(38, *kopf, 2), "E");
  const std::string datei = co.ReadFile("io/435.DAT");
  std::string erwartet = std::string(" ") + beleg + " mit F3/E erledigt von ";
  std::string name = p.Loginname.c_str();
  name.resize(15, ' ');
  EXPECT_EQ(datei, erwartet + name + "\r\n");
  EXPECT_EQ(datei.size(), 48u);
  auto boxen = Boxen();
  ASSERT_FALSE(boxen.empty());
  EXPECT_EQ(boxen.back().data.at("key"), "M435020");
}

TEST_F(Erledigung, UnsettledLineOfStatus40StaysOpen) {
  // The line's status becomes "40" and its dispo quantities are not settled
  // (field 27 below field 25).
  {
    SCSLSDOC& p = Geladen("");
    SCString pos = SCString(recs.Find(rtype::POSITION, 1, {{9, "K"}, {10, beleg}, {11, "10"}, {12, "0"}})->c_str());
    ULONG isn = 0;
    DbsSelect(h, rtype::POSITION, 1, 1, pos, isn);
    frame::fields::PutField(pos, rtype::POSITION, 3, "40");
    ASSERT_EQ(DbsUpdate(h, rtype::POSITION, pos, isn, 0), dbs::kOk);
    SCString dispo = SCString(recs.Find(rtype::DISPOSATZ, 4, {{9, "K"}, {11, beleg}, {12, "10"}, {40, "0"}})->c_str());
    DbsSelect(h, rtype::DISPOSATZ, 1, 4, dispo, isn);
    frame::fields::PutField(dispo, rtype::DISPOSATZ, 25, "5");
    ASSERT_EQ(DbsUpdate(h, rtype::DISPOSATZ, dispo, isn, 0), dbs::kOk);
    DbsUnlock(h, rtype::POSITION, 3, 0);
    DbsUnlock(h, rtype::DISPOSATZ, 3, 0);
    (void)p;
    TearDown();
  }
  SCSLSDOC& p = Geladen("box Q435004 1\n");
  p.PositionManuellErledigen(1);
  EXPECT_EQ(Pos(2), "");
  EXPECT_EQ(Dispo(1), "");
  EXPECT_EQ(Boxen().back().data.at("key"), "F435031");
  // Committed quantity untouched.
  EXPECT_DOUBLE_EQ(Records::Number(6, *recs.Find(rtype::TEILESTAMM, 1, {{3, "W-100"}}), 34), 5);
}

TEST_F(Erledigung, ChangeFileThatCannotBeOpenedLosesNoDocumentData) {
  std::string ini = co.ReadFile("ini/ERP.INI");
  co.File("ini/ERP.INI", ini + "\n[DIVERSIOFILES]\nPATH=fehlt\n");
  rt::IniFlushCache();
  SCSLSDOC& p = Geladen("box Q435004 1\n");
  p.PositionManuellErledigen(1);
  EXPECT_EQ(Pos(2), "E");
  EXPECT_EQ(Records::Field(38, *recs.Find(rtype::AUFTRAGSKOPF, 1, {{1, beleg}}), 2), "E");
  std::string keys;
  for (const auto& b : Boxen()) keys += b.data.at("key") + ",";
  EXPECT_NE(keys.find("F435079"), std::string::npos) << keys;
  EXPECT_EQ(p.BelegSchalter(2), 0);
}

}  // namespace
