// Completing an order by hand after a scripted user entered it: lines and
// dispo records "E", committed quantities booked out, statistics posted, the
// header derived from its lines, and the one line of the interface change
// file in the configured folder; a line that is not settled stays open.
// Deleting its line, and the changeability rule of a line.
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
    co.File("ini/ERP.INI", ini + "\n[PATH]\nDIVERSIOFILES=io\n");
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
  // The order's item line loaded as the stored line of the current row.
  void ZeileLaden(SCSLSDOC& p) {
    ULONG isn = 0;
    SCString pos = SCString(recs.Find(rtype::POSITION, 1, {{9, "K"}, {10, beleg}, {11, "10"}, {12, "0"}})->c_str());
    DbsSelect(h, rtype::POSITION, 0, 1, pos, isn);
    p.PosSatz = p.PosGelesen = pos;
    p.IsnPosition = static_cast<long>(isn);
    SCString dispo = SCString(recs.Find(rtype::DISPOSATZ, 4, {{9, "K"}, {11, beleg}, {12, "10"}, {40, "0"}})->c_str());
    DbsSelect(h, rtype::DISPOSATZ, 0, 4, dispo, isn);
    p.DispoSatz = p.DispoAlt = dispo;
    p.IsnDispo = static_cast<long>(isn);
    p.PositionVorhanden = 1;
    p.ZeilenArt = 4;
    p.MaskenSpalte = 2;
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
  ini.replace(ini.find("DIVERSIOFILES=io"), 16, "DIVERSIOFILES=fehlt");
  co.File("ini/ERP.INI", ini);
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

TEST_F(Erledigung, DeletingALineBooksItOutAndReconcilesTheHeader) {
  SCSLSDOC& p = Geladen("box Q000017 1\n");
  ZeileLaden(p);
  EXPECT_EQ(p.PositionLoeschen(), 1);
  EXPECT_FALSE(recs.Find(rtype::POSITION, 1, {{9, "K"}, {10, beleg}, {11, "10"}, {12, "0"}}));
  EXPECT_FALSE(recs.Find(rtype::DISPOSATZ, 4, {{9, "K"}, {11, beleg}, {12, "10"}, {40, "0"}}));
  EXPECT_DOUBLE_EQ(Records::Number(6, *recs.Find(rtype::TEILESTAMM, 1, {{3, "W-100"}}), 34), 0);
  EXPECT_DOUBLE_EQ(Records::Number(24, *recs.Find(rtype::LAGERSATZ, 1, {{3, "W-100"}, {4, "001"}}), 12), 0);
  // The follow-up reconciled the header: the order has no value left.
  EXPECT_DOUBLE_EQ(Records::Number(38, *recs.Find(rtype::AUFTRAGSKOPF, 1, {{1, beleg}}), 90), 0);
  EXPECT_EQ(p.PositionVorhanden, 0);
}

TEST_F(Erledigung, DeletingIsRefusedBeforeAnythingIsWritten) {
  struct Fall {
    const char* name;
    long vorhanden, spalte, lieferungen;
    const char* skript;
    const char* meldung;
  } faelle[] = {
      {"a new line", 0, 1, 0, "", "F435030"},
      {"a line beyond the entry classes", 1, 4, 0, "", "M353001"},
      {"a line with deliveries", 1, 2, 2, "", "M435068"},
      {"the user says no", 1, 2, 0, "box Q000017 2\n", "Q000017"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    SCSLSDOC& p = Geladen(f.skript);
    ZeileLaden(p);
    p.PositionVorhanden = f.vorhanden;
    p.MaskenSpalte = f.spalte;
    if (f.lieferungen) frame::fields::PutField(p.PosGelesen, rtype::POSITION, 216, "2");
    EXPECT_EQ(p.PositionLoeschen(), 0);
    EXPECT_EQ(Boxen().back().data.at("key"), f.meldung);
    EXPECT_TRUE(recs.Find(rtype::POSITION, 1, {{9, "K"}, {10, beleg}, {11, "10"}, {12, "0"}}));
    EXPECT_DOUBLE_EQ(Records::Number(6, *recs.Find(rtype::TEILESTAMM, 1, {{3, "W-100"}}), 34), 5);
    TearDown();
  }
}

TEST_F(Erledigung, DeletedLineWritesItsChangeLineOfKind3) {
  SCSLSDOC& p = Geladen("box Q000017 1\n");
  ZeileLaden(p);
  frame::fields::PutField(p.KopfPuffer, rtype::AUFTRAGSKOPF, 4, "20");
  EXPECT_EQ(p.PositionLoeschen(), 1);
  const std::string datei = co.ReadFile("io/435.DAT");
  ASSERT_FALSE(datei.empty());
  EXPECT_EQ(datei.substr(0, 1), "3");
  EXPECT_EQ(datei.substr(1, 7), std::string(7 - beleg.size(), ' ') + beleg);
  EXPECT_EQ(datei.substr(8, 5), "   10");
  EXPECT_EQ(datei.substr(22, 5), "W-100");
  EXPECT_EQ(datei.find("\r\n"), datei.size() - 2) << "one line, no old values";
}

TEST_F(Erledigung, DeletingALineGoneOrOfThePartRuleClass) {
  {
    // Another user deleted the line since it was loaded.
    SCSLSDOC& p = Geladen("box Q000017 1\n");
    ZeileLaden(p);
    SCString pos = p.PosGelesen;
    ULONG isn = 0;
    ASSERT_EQ(DbsSelect(h, rtype::POSITION, 1, 1, pos, isn), dbs::kOk);
    ASSERT_EQ(DbsDelete(h, rtype::POSITION, pos, isn), dbs::kOk);
    EXPECT_EQ(p.PositionLoeschen(), 0);
    EXPECT_EQ(Boxen().back().data.at("key"), "F435030");
    EXPECT_TRUE(recs.Find(rtype::DISPOSATZ, 4, {{9, "K"}, {11, beleg}, {12, "10"}, {40, "0"}}));
    EXPECT_DOUBLE_EQ(Records::Number(6, *recs.Find(rtype::TEILESTAMM, 1, {{3, "W-100"}}), 34), 5);
    TearDown();
    ASSERT_EQ(DbsInsert(h, rtype::POSITION, pos, isn, 0), dbs::kOk);
  }
  {
    // A part of the part-rule class ("P800" characters 9-10) with one row
    // of the list selected: deleted after the usual confirmation only.
    SCSLSDOC& p = Geladen("box Q000017 1\n");
    ZeileLaden(p);
    p.FK821Schalter = 0;
    p.P800Wert9 = "W-";
    EXPECT_EQ(p.PositionLoeschen(), 1);
    for (const auto& b : Boxen()) EXPECT_NE(b.data.at("key"), "Q435702");
    TearDown();
  }
}

TEST_F(Erledigung, ChangeabilityFollowsTheHeadersStatusRange) {
  struct Fall {
    long art;
    const char* status;
    const char* geladen;
    long erlaubt, ausserhalb;
  } faelle[] = {
      {2, "10", "10", 0, 1},  // below the range "20".."40"
      {2, "30", "30", 1, 0},  // inside, loaded inside
      {2, "30", "20", 0, 0},  // inside, loaded on the lower bound
      {1, "20", "20", 0, 0},  // after a delete: on a bound
      {1, "30", "30", 1, 0},  // after a delete: inside leaves the switch
  };
  SCSLSDOC& p = Geladen("");
  ZeileLaden(p);
  frame::fields::PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 3, "20");
  frame::fields::PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 4, "40");
  frame::fields::PutField(p.PosSatz, rtype::POSITION, 57, "1");
  for (const auto& f : faelle) {
    SCOPED_TRACE(std::to_string(f.art) + " " + f.status + " " + f.geladen);
    frame::fields::PutField(p.PosSatz, rtype::POSITION, 3, f.status);
    frame::fields::PutField(p.PosGelesen, rtype::POSITION, 3, f.geladen);
    p.AenderungErlaubt = 1;
    p.PositionAenderbar(f.art);
    EXPECT_EQ(p.AenderungErlaubt, f.erlaubt);
    EXPECT_EQ(p.StatusAusserhalb, f.ausserhalb);
  }
  // A completed document: nothing may be changed.
  frame::fields::PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 2, "E");
  p.AenderungErlaubt = 1;
  p.PositionAenderbar(3);
  EXPECT_EQ(p.AenderungErlaubt, 0);
}

}  // namespace
