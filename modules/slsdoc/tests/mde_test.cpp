// Postings of mobile data entry run through the entry function without a
// dialog: a posting document in GV_STKPST_xmldata, the module started, the
// answer read from GV_STKPST_errorcode / GV_STKPST_errortext and the records
// it wrote. The order is entered by a scripted user on the demo company (part
// W-100, 5 pieces, position 10).
#include <gtest/gtest.h>

#include <string>

#include "erptest/records.h"
#include "erptest/script.h"
#include "fixture.h"
#include "frame/fields.h"
#include "runlib/company_setup.h"
#include "runlib/globals.h"
#include "runlib/ini.h"
#include "runlib/paths.h"

namespace {

using erptest::Records;

class Mde : public slsdoctest::Programm {
 protected:
  void SetUp() override {
    // The posting globals are process-wide: no document left from a test before.
    SCGlbVar::SetText("GV_STKPST_xmldata", 0, "");
    rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
    ASSERT_EQ(co.Run("SLSDOC", {.menu = "435"},
                     "event 106\nenter 13=\"10001\"\nevent 0 field 13\nend\nenter 19=\"R\"\nevent 0 field 19\nend\nend\n"
                     "enter 13=\"W-100\"\nevent 0 field 13\nenter 122=\"5\"\nevent 0 field 122\nend\n"
                     "event 106\nevent 110\n"),
              0);
    beleg = recs.Parameter("NK400dis")->substr(8, 7);
    while (!beleg.empty() && beleg[0] == ' ') beleg.erase(0, 1);
  }
  void TearDown() override {
    SCGlbVar::SetText("GV_STKPST_xmldata", 0, "");
    slsdoctest::Programm::TearDown();
  }
  void Ini(const std::string& text) {
    std::string ini = co.ReadFile("ini/ERP.INI");
    co.File("ini/ERP.INI", ini + "\n" + text + "\n");
    rt::IniFlushCache();
  }
  // Runs SLSDOC with the posting document; returns the collected text.
  std::string Buchen(const std::string& attribute, const std::string& skript = "") {
    SCGlbVar::SetText("GV_STKPST_xmldata", 0, SCString(("<data><row " + attribute + "/></data>").c_str()));
    SCGlbVar::SetText("GV_STKPST_errorcode", 0, "0");
    SCGlbVar::SetText("GV_STKPST_errortext", 0, "");
    co.Run("SLSDOC", {.menu = "435"}, skript);
    return Text();
  }
  std::string Text() { return SCGlbVar::GetText("GV_STKPST_errortext", 0).c_str(); }
  std::string Code() { return SCGlbVar::GetText("GV_STKPST_errorcode", 0).c_str(); }
  std::string Auftrag() { return "orderno=\"" + beleg + "\" posno=\"10\" "; }
  std::optional<std::string> Pos(const std::string& upos = "0") {
    return recs.Find(rtype::POSITION, 1, {{9, "K"}, {10, beleg}, {11, "10"}, {12, upos}});
  }
  std::optional<std::string> Dispo(const std::string& upos = "0") {
    return recs.Find(rtype::DISPOSATZ, 4, {{9, "K"}, {11, beleg}, {12, "10"}, {40, upos}});
  }
  double DispoZahl(long f) { return Records::Number(23, *Dispo(), f); }

  std::string beleg;
};

TEST_F(Mde, UnknownPostingCodeIsCollectedWithItsText) {
  struct Fall {
    const char* attribute;
    const char* parameter;
  } faelle[] = {{"postingcode=\"0890\"", "0890"}, {"postingcode=\"899\"", "899"}, {"itemno=\"W-100\"", " "}};
  for (const auto& f : faelle) {
    const std::string text = Buchen(f.attribute);
    EXPECT_EQ(Code(), "-3") << f.attribute;
    EXPECT_EQ(text.rfind(std::string("Buchungscode ") + f.parameter + " wird nicht unterst", 0), 0u) << text;
    EXPECT_EQ(text.substr(text.size() - 10), " (F435093)") << text;
  }
  // A document that does not load answers the same way.
  SCGlbVar::SetText("GV_STKPST_xmldata", 0, "<data><row postingcode=\"891\"></data>");
  SCGlbVar::SetText("GV_STKPST_errortext", 0, "");
  co.Run("SLSDOC", {.menu = "435"}, "");
  EXPECT_NE(Text().find("(F435093)"), std::string::npos);
}

TEST_F(Mde, ChangeOfQuantityStatusAndPrice891) {
  // Blanks around the code select the code itself.
  const std::string text =
      Buchen("postingcode=\" 891 \" " + Auftrag() + "usstring1=\"0\" bookquantity=\"3\" usflag1=\"30\" price=\"12.5\" "
             "usdate1=\"24.12.2026\" clientname=\"MDE1\"");
  EXPECT_EQ(text, "");
  EXPECT_DOUBLE_EQ(DispoZahl(22), 3);
  EXPECT_EQ(Records::Field(47, *Pos(), 3), "30");
  EXPECT_EQ(Records::Field(23, *Dispo(), 2), "30");
  EXPECT_DOUBLE_EQ(Records::Number(47, *Pos(), 23), 12.5);
  EXPECT_EQ(Records::Field(47, *Pos(), 54), "20261224");
  EXPECT_EQ(Records::Field(23, *Dispo(), 57), "MDE1");
  // A price of 0 leaves the price; a status outside 10-39 changes nothing.
  Buchen("postingcode=\"891\" " + Auftrag() + "usstring1=\"0\" bookquantity=\"3\" usflag1=\"40\" price=\"0\"");
  EXPECT_DOUBLE_EQ(Records::Number(47, *Pos(), 23), 12.5);
  EXPECT_EQ(Records::Field(47, *Pos(), 3), "30");
}

TEST_F(Mde, RefusedPositionPostingsWriteNothing) {
  const std::string vorher = *Pos(), dispoVorher = *Dispo();
  struct Fall {
    std::string attribute;
    const char* key;
  } faelle[] = {
      {"postingcode=\"891\" orderno=\"9999999\" posno=\"10\" bookquantity=\"1\"", "(F435007)"},
      {"postingcode=\"891\" " + Auftrag() + "usstring1=\"20\" bookquantity=\"1\"", "(F574001)"},
      {"postingcode=\"891\" " + Auftrag() + "usstring1=\"0\" itemno=\"X-1\" bookquantity=\"1\"", "(F435117)"},
      {"postingcode=\"891\" " + Auftrag() + "usstring1=\"0\" bookquantity=\"abc\"", "(F435190)"},
      {"postingcode=\"890\" " + Auftrag() + "usstring1=\"0\" bookquantity=\"1\"", "(F435142)"},
      {"postingcode=\"890\" orderno=\"" + beleg + "\" bookquantity=\"1\"", "(F435146)"},
  };
  for (const auto& f : faelle) {
    const std::string text = Buchen(f.attribute);
    EXPECT_NE(text.find(f.key), std::string::npos) << f.attribute << " -> " << text;
    EXPECT_EQ(Code(), "-3");
  }
  EXPECT_EQ(*Pos(), vorher);
  EXPECT_EQ(*Dispo(), dispoVorher);
}

TEST_F(Mde, QuantityPostings900SetAnd901Add) {
  const std::string basis = "usstring1=\"0\" bookquantity=\"2\" fromstoreid=\"001\" ";
  for (int i = 0; i < 2; ++i) EXPECT_EQ(Buchen("postingcode=\"900\" " + Auftrag() + basis), "");
  EXPECT_DOUBLE_EQ(DispoZahl(24), 2);
  EXPECT_DOUBLE_EQ(DispoZahl(26), 2);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(Buchen("postingcode=\"901\" " + Auftrag() + basis), "");
  EXPECT_DOUBLE_EQ(DispoZahl(24), 6);
  EXPECT_EQ(Records::Field(47, *Pos(), 26), "1");
  // After 1 piece delivered the change to 0.5 pieces would make it negative.
  EXPECT_EQ(Buchen("postingcode=\"900\" " + Auftrag() + "usstring1=\"0\" bookquantity=\"1\" fromstoreid=\"001\" "), "");
  const std::string text = Buchen("postingcode=\"891\" " + Auftrag() + "usstring1=\"0\" bookquantity=\"0.5\"");
  EXPECT_NE(text.find("(F435140)"), std::string::npos) << text;
  EXPECT_DOUBLE_EQ(DispoZahl(22), 5);
  // A quantity that is not a number is refused, not posted as 0.
  EXPECT_NE(Buchen("postingcode=\"900\" " + Auftrag() + "usstring1=\"0\" bookquantity=\"1x\"").find("(F435190)"),
            std::string::npos);
  EXPECT_DOUBLE_EQ(DispoZahl(24), 1);
}

TEST_F(Mde, ViadatTransferGoesThroughStkpst) {
  Ini("[Viadat]\nLager=VIA\n[PGM109]\nVertriebslager=001\n[STKPST]\nPC900-VZ=30");
  EXPECT_EQ(Buchen("postingcode=\"900\" " + Auftrag() + "usstring1=\"0\" bookquantity=\"2\""), "");
  auto posting = co.Captured("posting");
  ASSERT_EQ(posting.size(), 1u);
  EXPECT_EQ(posting[0].data["postingcode"], "193");
  EXPECT_EQ(posting[0].data["fromstoreid"], "VIA        ");
  EXPECT_EQ(posting[0].data["bookquantity"], "2");
  EXPECT_EQ(SCGlbVar::GetText("GV_STKPST_xmldata", 0), "");
  EXPECT_EQ(Records::Field(47, *Pos(), 3), "30");
  // 32 (open 5 above the 2 delivered), then raised with the position to 30.
  EXPECT_EQ(Records::Field(23, *Dispo(), 2), "30");
  // STKPST answers with an error: the posting stops, the dispo stays.
  const std::string dispoVorher = *Dispo();
  Buchen("postingcode=\"901\" " + Auftrag() + "usstring1=\"0\" bookquantity=\"1\"",
         erptest::Script().Stkpst(-7, "Lager gesperrt"));
  EXPECT_EQ(Code(), "-7");
  EXPECT_EQ(Text(), "Lager gesperrt");
  EXPECT_EQ(*Dispo(), dispoVorher);
}

TEST_F(Mde, CompletionByHand892) {
  EXPECT_EQ(Buchen("postingcode=\"892\" " + Auftrag() + "usstring1=\"0\""), "");
  EXPECT_EQ(Records::Field(47, *Pos(), 2), "E");
  // A completed position is refused afterwards.
  EXPECT_NE(Buchen("postingcode=\"891\" " + Auftrag() + "usstring1=\"0\" bookquantity=\"1\"").find("(F435002)"),
            std::string::npos);
}

TEST_F(Mde, SerialNumbers903NewAndExisting) {
  const std::string basis = "postingcode=\"903\" " + Auftrag() + "usstring1=\"0\" itemno=\"W-100\" ";
  // Assign mode accepts only existing serial numbers.
  EXPECT_NE(Buchen(basis + "serialno=\"SN-1\" usflag1=\"1\"").find("(F454013)"), std::string::npos);
  EXPECT_EQ(Buchen(basis + "serialno=\"SN-1\" usdate1=\"01.02.2026\" clientname=\"MDE1\""), "");
  auto snr = recs.Find(rtype::SERIENNR, 1, {{1, "SN-1"}, {70, "W-100"}});
  ASSERT_TRUE(snr);
  EXPECT_EQ(Records::Field(124, *snr, 9), "3");
  EXPECT_EQ(Records::Field(124, *snr, 43), beleg);
  EXPECT_EQ(Records::Field(124, *snr, 73), "20260201");
  EXPECT_EQ(Records::Field(124, *snr, 74), "MDE1");
  EXPECT_EQ(Records::Field(47, *Pos(), 19), "SN-1");
  // The same number again for the same position is accepted; an empty one refused.
  EXPECT_EQ(Buchen(basis + "serialno=\"SN-1\" usflag2=\"1\""), "");
  EXPECT_EQ(Records::Field(47, *Pos(), 26), "1");
  EXPECT_NE(Buchen(basis + "serialno=\"  \"").find("(F574025)"), std::string::npos);
}

TEST_F(Mde, PrintPosting908) {
  EXPECT_EQ(Buchen("postingcode=\"908\" usstring1=\"Erster Text\" usstring3=\"   \" serialno=\"A1,A2\""), "");
  auto druck = co.Captured("print");
  EXPECT_FALSE(druck.empty());
  EXPECT_NE(Buchen("postingcode=\"908\"").find("(FPC9081)"), std::string::npos);
}

TEST_F(Mde, NewPosition890NumberedAfterTheLastOne) {
  const std::string text = Buchen("postingcode=\"890\" orderno=\"" + beleg +
                                  "\" itemno=\"W-100\" bookquantity=\"4\" price=\"0\" usdate1=\"01.04.2026\"");
  // Only the note that the part has no condition is collected.
  EXPECT_EQ(text.find("(F"), std::string::npos) << text;
  // Position step 10 after the last position, the sub-position step of the menu's record.
  auto pos = recs.Find(rtype::POSITION, 1, {{9, "K"}, {10, beleg}, {11, "20"}, {12, "10"}});
  ASSERT_TRUE(pos) << text;
  EXPECT_EQ(Records::Field(47, *pos, 13), "W-100");
  EXPECT_DOUBLE_EQ(Records::Number(47, *pos, 23), 0);
  EXPECT_EQ(Records::Field(47, *pos, 54), "20260401");
  auto dispo = recs.Find(rtype::DISPOSATZ, 4, {{9, "K"}, {11, beleg}, {12, "20"}, {40, "10"}});
  ASSERT_TRUE(dispo);
  for (long f : {22L, 23L, 26L}) EXPECT_DOUBLE_EQ(Records::Number(23, *dispo, f), 4) << f;
  // Named position and sub-position: created as given.
  EXPECT_EQ(Buchen("postingcode=\"890\" " + Auftrag() + "usstring1=\"5\" itemno=\"W-100\" bookquantity=\"1\"").find("(F"),
            std::string::npos);
  EXPECT_TRUE(recs.Find(rtype::POSITION, 1, {{9, "K"}, {10, beleg}, {11, "10"}, {12, "5"}}));
}

// The stock-posting exchange on the paths of the STKPST stand-in.
TEST_F(Mde, StockTransferExchangePaths) {
  const SCString start = "3193:/StartBV=311-4  /StartDialog=PGM139_4";
  const SCString vorgabe = start + " konnte nicht gestartet werden";
  struct Fall {
    const char* name;
    std::string skript;
    std::string ini;
    long ergebnis;
    const char* text;
  } faelle[] = {
      {"ok", "", "", 0, ""},
      {"error code", erptest::Script().Stkpst(-5, "Bestand fehlt"), "", -5, "Bestand fehlt"},
      {"text untouched", erptest::Script().StkpstIgnore(), "", -1004, nullptr},
      {"not startable", "", "[DENY]\nPROGRAMS=3193", -1003, nullptr},
  };
  for (const auto& f : faelle) {
    if (!f.ini.empty()) Ini(f.ini);
    SCSLSDOC& p = Start("435", f.skript);
    p.VbStartKonfig();
    p.TeilSatz = frame::fields::BlankRecord(rtype::TEILESTAMM);
    frame::fields::PutField(p.TeilSatz, rtype::TEILESTAMM, 3, "W-100");
    p.DispoSatz = frame::fields::BlankRecord(rtype::DISPOSATZ);
    SCGlbVar::SetText("GV_STKPST_xmldata", 0, "vorher");
    EXPECT_EQ(p.LagerUmbuchungStarten(start, "VIA", "001", "2"), f.ergebnis) << f.name;
    EXPECT_EQ(SCGlbVar::GetText("GV_STKPST_xmldata", 0), "") << f.name;
    const SCString text = SCGlbVar::GetText("GV_STKPST_errortext", 0);
    if (f.text) EXPECT_EQ(text, f.text) << f.name;
    else EXPECT_EQ(text, vorgabe) << f.name;
    TearDown();
  }
  auto posting = co.Captured("posting");
  ASSERT_FALSE(posting.empty());
  EXPECT_EQ(posting[0].data["itemno"], std::string("W-100") + std::string(20, ' '));
  EXPECT_EQ(posting[0].data["tostoreid"], "001");
}

}  // namespace
