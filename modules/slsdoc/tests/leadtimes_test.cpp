// Delivery-date helpers: the date proposed from the lead time of the part
// or the customer by TermLZprio (with the customer's horizon LZZeitraum),
// the weekend delivery date moved back to a working day, and the waiting
// time before a date may be changed. The test company's working date is
// Monday, 16 March 2026.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "frame/fields.h"
#include "runlib/company_setup.h"
#include "runlib/ini.h"
#include "runlib/paths.h"

namespace {

using erptest::Records;
using namespace frame::fields;

class Lieferzeit : public slsdoctest::Programm {
 protected:
  void SetUp() override {
    rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
    rt::IniFlushCache();
  }
  // Writes the [SLSDOC] keys `zeilen` ("KEY=value" lines) and starts the program.
  SCSLSDOC& MitEinstellungen(const std::string& zeilen, const std::string& skript = "") {
    std::string ini = co.ReadFile("ini/SLSDOC.INI");
    ini.replace(ini.find("[SLSDOC]"), 8, "[SLSDOC]\r\n" + zeilen);
    co.File("ini/SLSDOC.INI", ini);
    rt::IniFlushCache();
    SCSLSDOC& p = Start("435", skript);
    p.VbStartKonfig();
    p.Teil28Satz = SCString(erptest::Record(28, {{47, teilTage}}).c_str());
    p.KundenSatz = SCString(erptest::Record(41, {{208, kundeTage}, {340, kundeNeu}, {260, horizont}}).c_str());
    return p;
  }
  std::string Termin(SCSLSDOC& p, long art, long modus, const std::string& basis) {
    SCString ergebnis;
    p.LieferterminAusLieferzeit(ergebnis, art, modus, basis.c_str());
    return ergebnis.c_str();
  }
  std::string teilTage = "0", kundeTage = "5", kundeNeu = "0", horizont = "";
};

TEST_F(Lieferzeit, LeadTimeByPriority) {
  {
    SCSLSDOC& p = MitEinstellungen("");
    // No TermLZprio: every date stays.
    EXPECT_EQ(Termin(p, 2, 2, "20260316"), "20260316");
    TearDown();
  }
  SCSLSDOC& p = MitEinstellungen("TermLZprio=1,2\r\n");
  // The part has no lead time: the customer's five working days count,
  // back from a requested date (operation 2) or ahead of a delivery date
  // (operation 1, one day more).
  const std::string fuenf = Termin(p, 2, 2, "20260316");
  EXPECT_EQ(fuenf, "20260309");
  EXPECT_GT(Termin(p, 2, 1, "20260316"), "20260321");
  // Open date and no date stay.
  EXPECT_EQ(Termin(p, 2, 2, "99999999"), "99999999");
  EXPECT_EQ(Termin(p, 2, 2, "00000000"), "00000000");
  // A part lead time of ten days comes first; the header's skip-part flag
  // leaves it out.
  p.Teil28Satz = SCString(erptest::Record(28, {{47, "10"}}).c_str());
  const std::string zehn = Termin(p, 2, 2, "20260316");
  EXPECT_EQ(zehn, "20260302");
  EXPECT_EQ(Termin(p, 1, 2, "20260316"), fuenf);
  // A new part lead time from the base date itself applies.
  p.Teil28Satz = SCString(erptest::Record(28, {{47, "10"}, {74, "20260316"}, {75, "5"}}).c_str());
  EXPECT_EQ(Termin(p, 2, 2, "20260316"), fuenf);
  p.Teil28Satz = SCString(erptest::Record(28, {{47, "10"}, {74, "20260317"}, {75, "5"}}).c_str());
  EXPECT_EQ(Termin(p, 2, 2, "20260316"), zehn);
}

TEST_F(Lieferzeit, CustomerLeadTimeOnlyWithinItsHorizon) {
  // Customer field 260 names the horizon: 10 days from today (16 March).
  horizont = "10";
  kundeNeu = "3";
  SCSLSDOC& p = MitEinstellungen("TermLZprio=2\r\nLZZeitraum=260\r\n");
  ASSERT_TRUE(DDFeldDefiniert(41, 260));
  // Within the horizon the new lead time (3 days) counts, beyond it none
  // (today + 11 days from midnight ends on the tenth day at 24:00).
  EXPECT_EQ(p.LieferzeitZeitraumPruefen(260, "20260326", 5), 3);
  EXPECT_EQ(p.LieferzeitZeitraumPruefen(260, "20260327", 5), 0);
  EXPECT_EQ(Termin(p, 2, 2, "20260420"), "20260420");
  EXPECT_NE(Termin(p, 2, 2, "20260320"), "20260320");
  // Horizon 0: the lead time passed stays.
  p.KundenSatz = SCString(erptest::Record(41, {{260, "0"}, {340, "3"}}).c_str());
  EXPECT_EQ(p.LieferzeitZeitraumPruefen(260, "20260420", 5), 5);
}

TEST_F(Lieferzeit, WeekendDateMovesBackToFriday) {
  SCSLSDOC& p = MitEinstellungen("AusLiefKW=1\r\n");
  for (const auto& [woche, datum] : {std::pair{"2612", "20260320"}, {"2613", "20260327"}}) {
    SCOPED_TRACE(woche);
    p.DatumOperation.Init(h);
    p.DatumOperation.sEingabe = std::string(64, ' ').c_str();
    OverwriteAt(p.DatumOperation.sEingabe, 18, woche);
    ASSERT_EQ(p.DatumOperation.Function(21), 0);  // the Sunday of the week
    p.AuslieferdatumWerktag();
    EXPECT_EQ(std::string(p.DatumOperation.sAusgabe.Mid(6, 8).c_str()), datum);
  }
}

TEST_F(Lieferzeit, DateChangeWaitsForTheConfiguredHours) {
  SCSLSDOC& p = MitEinstellungen("TERMBWARTEN=24\r\n");
  // Stamped today: the 24 hours have not passed; the old date comes back.
  PutField(p.PosSatz, rtype::POSITION, 7, "260316");
  PutField(p.PosSatz, rtype::POSITION, 126, "20260501");
  PutField(p.PosGelesen, rtype::POSITION, 126, "20260401");
  EXPECT_EQ(p.TerminWartezeitPruefen(2), 0);
  EXPECT_EQ(Records::Field(47, p.PosSatz.c_str(), 126), "20260401");
  EXPECT_EQ(Boxen().back().data.at("key"), "F435109");
  // Stamped two days ago: the change stands.
  PutField(p.PosSatz, rtype::POSITION, 7, "260314");
  PutField(p.PosSatz, rtype::POSITION, 126, "20260501");
  EXPECT_EQ(p.TerminWartezeitPruefen(2), 1);
  EXPECT_EQ(Records::Field(47, p.PosSatz.c_str(), 126), "20260501");
}

}  // namespace
