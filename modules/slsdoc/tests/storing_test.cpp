// Storing a position and drawing a document number on the demo company:
// a failed write leaves the position's records as they were, the lock
// question retries an update, collect mode gathers the messages in
// GV_STKPST_errortext, every error path releases the number-range lock,
// and the customer's postal address reads the settled record layout.
#include <functional>
#include <memory>

#include "fixture.h"
#include "frame/fields.h"
#include "hookfn/hookfn_api.h"
#include "runlib/company_setup.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/ini.h"
#include "runlib/paths.h"

using namespace frame::fields;
using slsdoctest::Programm;

namespace {

class Speichern : public Programm {
 protected:
  void SetUp() override {
    rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
    rt::IniFlushCache();
    // The tests count the order headers and positions stored: the sales
    // documents the demo template holds for other programs go first.
    DbsDeleteAll(0, rtype::AUFTRAGSKOPF);
    DbsDeleteAll(0, rtype::POSITION);
  }
  // A started program object on the demo company (orders).
  SCSLSDOC& Bereit(const std::string& script = "") {
    SCSLSDOC& p = Start("435", script);
    p.VbStartKonfig();
    EXPECT_GE(p.Antwort, 0);
    return p;
  }
  std::string Meldungen() const {
    std::string k;
    for (const auto& b : Boxen()) k += (k.empty() ? "" : ",") + b.data.at("key");
    return k;
  }
  // Lets the test act when a box of `key` is shown.
  void BeiMeldung(const std::string& key, std::function<void()> tun) {
    co.company().SetTrace([key, tun](const rt::CaptureEntry& e) {
      if (e.kind == "box" && e.data.count("key") && e.data.at("key") == key) tun();
    });
  }
  double TeilBedarf() { return erptest::Records::Number(6, *recs.Find(rtype::TEILESTAMM, 1, {{3, "W-100"}}), 34); }
};

TEST_F(Speichern, FailedDispoWriteLeavesTheLineUnstored) {
  // A disposition with the key of the new line is there already (left from
  // elsewhere): its insert fails after the committed quantities were
  // posted, and the unit of work takes the posting back.
  recs.Rec(rtype::DISPOSATZ, {{9, "K"}, {11, "4600001"}, {12, "10"}, {40, "0"}, {7, "ALT"}});
  std::string skript =
      "event 106\nenter 13=\"10001\"\nevent 0 field 13\nend\nenter 19=\"R\"\nevent 0 field 19\nend\nend\n"
      "enter 13=\"W-100\"\nevent 0 field 13\nenter 122=\"5\"\nevent 0 field 122\nend\n";
  EXPECT_EQ(co.Run("SLSDOC", {.menu = "435"}, skript), 0);
  EXPECT_EQ(recs.Count(rtype::AUFTRAGSKOPF), 1);
  EXPECT_EQ(recs.Count(rtype::POSITION), 0);
  auto dispo = recs.Find(rtype::DISPOSATZ, 4, {{9, "K"}, {11, "4600001"}, {12, "10"}, {40, "0"}});
  ASSERT_TRUE(dispo);
  EXPECT_EQ(erptest::Records::Field(23, *dispo, 7), "ALT");
  EXPECT_DOUBLE_EQ(TeilBedarf(), 0);
  EXPECT_DOUBLE_EQ(erptest::Records::Number(24, *recs.Find(rtype::LAGERSATZ, 1, {{3, "W-100"}, {4, "001"}}), 12), 0);
  EXPECT_EQ(recs.Count(rtype::VKSTATISTIK), 0);
}

TEST_F(Speichern, LockQuestionRetriesThePositionUpdate) {
  auto isn = recs.Rec(rtype::POSITION, {{1, "K"}, {9, "K"}, {10, "4600001"}, {11, "10"}, {12, "0"}, {13, "W-100"}});
  long andere = co.App("TEST");
  SCString gesperrt(SvcQueryRecordLen(rtype::POSITION), ' ');
  ASSERT_EQ(DbsLockSelected(andere, rtype::POSITION, 1, 1, gesperrt, isn), dbs::kOk);

  // Answered "retry" while the other application lets go: the update lands.
  SCSLSDOC& p = Bereit("box Q000100 2\n");
  BeiMeldung("Q000100", [&] { DbsUnlock(andere, rtype::POSITION, 1, isn); });
  p.PosPuffer = SCString(*recs.Find(rtype::POSITION, 1, {{9, "K"}, {10, "4600001"}, {11, "10"}, {12, "0"}}));
  PutField(p.PosPuffer, rtype::POSITION, 23, FitRight("17.9000", DDl(rtype::POSITION, 23)));
  p.IsnPosition = static_cast<long>(isn);
  p.SperreWarten = 1;
  p.OpPosition = 4;
  p.PositionIO();
  EXPECT_EQ(p.DbStatus, dbs::kOk);
  EXPECT_GE(p.Antwort, 0);
  EXPECT_EQ(Meldungen(), "Q000100");
  auto pos = recs.Find(rtype::POSITION, 1, {{9, "K"}, {10, "4600001"}, {11, "10"}, {12, "0"}});
  EXPECT_DOUBLE_EQ(erptest::Records::Number(47, *pos, 23), 17.9);
}

TEST_F(Speichern, LockQuestionCancelledStopsTheStore) {
  auto isn = recs.Rec(rtype::POSITION, {{1, "K"}, {9, "K"}, {10, "4600001"}, {11, "10"}, {12, "0"}, {13, "W-100"}});
  long andere = co.App("TEST");
  SCString gesperrt(SvcQueryRecordLen(rtype::POSITION), ' ');
  ASSERT_EQ(DbsLockSelected(andere, rtype::POSITION, 1, 1, gesperrt, isn), dbs::kOk);
  // "Retry" while the lock stays, then cancel: the update is tried twice and
  // the storing step reports the failure; the record is unchanged.
  SCSLSDOC& p = Bereit("box Q000100 2\nbox Q000100 cancel\n");
  p.PositionVorhanden = 1;
  p.PosGelesen = SCString(*recs.Find(rtype::POSITION, 1, {{9, "K"}, {10, "4600001"}, {11, "10"}, {12, "0"}}));
  p.PosSatz = p.PosGelesen;
  p.PosPuffer = p.PosGelesen;
  PutField(p.PosSatz, rtype::POSITION, 23, FitRight("17.9000", DDl(rtype::POSITION, 23)));
  p.IsnPosition = static_cast<long>(isn);
  p.KopfSatzart = rtype::ANGEBOTSKOPF;  // no statistics in this test
  EXPECT_EQ(p.PositionSatzSchreiben(1), -1);
  EXPECT_EQ(p.Antwort, -1);
  EXPECT_EQ(Meldungen(), "Q000100,Q000100");
  auto pos = recs.Find(rtype::POSITION, 1, {{9, "K"}, {10, "4600001"}, {11, "10"}, {12, "0"}});
  EXPECT_DOUBLE_EQ(erptest::Records::Number(47, *pos, 23), 0);
}

TEST_F(Speichern, CollectModeGathersTheMessagesOfAFailedPosting) {
  long andere = co.App("TEST");
  auto teil = recs.Find(rtype::TEILESTAMM, 1, {{3, "W-100"}});
  ASSERT_TRUE(teil);
  SCSLSDOC& p = Bereit();
  p.SammelModus = 1;
  // The part is read, then locked by another application before the posting.
  p.TeilSatz = BlankRecord(rtype::TEILESTAMM);
  PutField(p.TeilSatz, rtype::TEILESTAMM, 3, "W-100");
  p.OpTeil = 0;
  p.TeilIO();
  ASSERT_EQ(p.DbStatus, dbs::kOk);
  p.IsnTeil = p.LetzteIsn;
  SCString gesperrt = p.TeilSatz;
  ASSERT_EQ(DbsLockSelected(andere, rtype::TEILESTAMM, 1, 1, gesperrt, static_cast<ULONG>(p.IsnTeil)), dbs::kOk);
  p.TeilGelesen = 1;
  p.ZeilenArt = 4;
  p.PosSatz = BlankRecord(rtype::POSITION);
  PutField(p.PosSatz, rtype::POSITION, 46, "2");
  p.DispoAlt = BlankRecord(rtype::DISPOSATZ);
  p.DispoSatz = p.DispoAlt;
  PutField(p.DispoSatz, rtype::DISPOSATZ, 7, "W-100");
  PutField(p.DispoSatz, rtype::DISPOSATZ, 23, "5");
  p.IsnLagerBestand = 0;
  EXPECT_EQ(p.PositionBedarfBuchen(), 0);  // storing goes on
  EXPECT_EQ(Meldungen(), "");               // nothing shown
  std::string text = p.GV_STKPST_errortext.Get().str();
  EXPECT_NE(text.find("(F435094)"), std::string::npos) << text;
  EXPECT_NE(text.find("Bedarfsmenge konnte nicht fortgeschrieben werden (F531046)"), std::string::npos) << text;
  EXPECT_DOUBLE_EQ(TeilBedarf(), 0);
}

TEST_F(Speichern, EveryFailedNumberDrawReleasesTheRangeLock) {
  // The first free number is taken already and the user declines the next.
  recs.Rec(rtype::AUFTRAGSKOPF, {{1, "4600001"}, {13, "10001"}});
  SCSLSDOC& p = Bereit("box Q000029 no\n");
  p.KopfSatz = BlankRecord(rtype::AUFTRAGSKOPF);
  p.Belegart = "  ";
  p.KopfDialogModus = 0;
  p.BelegnummerVergeben();
  EXPECT_EQ(p.Antwort, -1);
  EXPECT_EQ(Meldungen(), "Q000029");
  EXPECT_EQ(recs.Parameter("NK400dis")->substr(8, 7), "4600000");
  // Another application can lock the range at once.
  long andere = co.App("TEST");
  SCString satz(128, ' ');
  satz.str().replace(0, 8, "NK400dis");
  EXPECT_EQ(DbsSelect(andere, rtype::PARAMETER, 1, 1, satz), dbs::kOk);

}

TEST_F(Speichern, CustomerAddressHasOneLayoutForDocumentsAndPostalBlock) {
  // A record type of 1000 characters for the composed block.
  co.File("dictionary/999-posttext.dd", "table 999 POSTTEXT\nfield 1 TEXT C1000\nindex 1 1(1,8)\n");
  rt::dd::SetProcessDictionary(nullptr);
  SCSLSDOC& p = Bereit();
  // The customer as the sales documents read it.
  p.KundenSatz = BlankRecord(rtype::KUNDE);
  PutField(p.KundenSatz, rtype::KUNDE, 3, "10004");
  p.KundeLesen();
  ASSERT_EQ(p.DbStatus, dbs::kOk);
  EXPECT_EQ(TrimBlanksRight(FieldText(p.KundenSatz, rtype::KUNDE, 13)), "Bahnhofstrasse 5");
  EXPECT_EQ(TrimBlanksRight(FieldText(p.KundenSatz, rtype::KUNDE, 15)), "8001");
  EXPECT_EQ(TrimBlanksRight(FieldText(p.KundenSatz, rtype::KUNDE, 16)), "Z\x81rich");
  // The postal block of the same record (template CH of the demo company).
  HookRtInstance inst;
  HookRtDataMWI daten{7201};
  inst.SetApplHandle(h);
  ASSERT_EQ(inst.CreateBuffer("Adr", rtype::KUNDE), 0);
  ASSERT_EQ(inst.BufSetStringAtPIS("Adr", 1, -1, p.KundenSatz), 0);
  ASSERT_EQ(inst.CreateBuffer("Post", 999), 0);
  long status = 0, rt41 = rtype::KUNDE, kontakt = 0;
  ASSERT_EQ(PostAnschrift(p.appl, inst, daten, status, rt41, "Adr", kontakt, "", "Post", ""), 0);
  SCString block;
  ASSERT_EQ(inst.QueryBufferWork("Post", block), 0);
  std::string t = block.str();
  EXPECT_NE(t.find("Alpen Technik AG"), std::string::npos) << t;
  EXPECT_NE(t.find("Bahnhofstrasse 5"), std::string::npos) << t;
  EXPECT_NE(t.find("CH-8001 Z\x81rich"), std::string::npos) << t;
  rt::dd::SetProcessDictionary(nullptr);
}

}  // namespace
