// Start-up of EDIOUT: the settings of section EDIOUT, the checks that end
// the program before the dialog, and the start modes through the entry.
#include <gtest/gtest.h>

#include "fixture.h"
#include "runlib/dd.h"
#include "runlib/globals.h"

namespace {

using ediouttest::Programm;

TEST(EdioutEinstellungen, MissingTransmissionSoftwareOrFolderEndsTheStart) {
  const struct {
    const char* ini;
    const char* meldung;
  } faelle[] = {
      {"Path1=EDI\n", "F000252 Einstellung DFUE-SW im Abschnitt EDIOUT fehlt"},
      {"DFUE-SW=0\nPath1=EDI\n", "F000252 Einstellung DFUE-SW im Abschnitt EDIOUT fehlt"},
      {"DFUE-SW=abc\nPath1=EDI\n", "F000252 Einstellung DFUE-SW im Abschnitt EDIOUT fehlt"},
      {"DFUE-SW=2\n", "F000252 Einstellung Path1 im Abschnitt EDIOUT fehlt"},
      {"DFUE-SW=2\nPath1=  \n", "F000252 Einstellung Path1 im Abschnitt EDIOUT fehlt"},
  };
  for (const auto& f : faelle) {
    Programm p(f.ini);
    EXPECT_FALSE(p.gestartet) << f.ini;
    ASSERT_EQ(p.Boxen().size(), 1u) << f.ini;
    EXPECT_EQ(p.Boxen()[0], f.meldung);
  }
}

TEST(EdioutEinstellungen, FolderGroupingDeliveryDateAndBatchFile) {
  const struct {
    const char* ini;
    const char* ordner;
    long gruppierungAus, liefTerm;
    const char* batchOrdner;
    const char* batchName;
  } faelle[] = {
      {"DFUE-SW=2\nPath1=C:\\DFUE\n", "C:\\DFUE\\", 1, 0, "", ""},
      {"DFUE-SW=1\nPath1=C:\\DFUE\\\nLiefTerm=167\nKunde=AB\nProdukt=P\nVerpackung=V\n", "C:\\DFUE\\", 0, 0, "", ""},
      {"DFUE-SW=1\nPath1=EDI\nLiefTerm=174\nKunde=AB\nProdukt=P\n", "EDI\\", 1, 174, "", ""},
      {"DFUE-SW=1\nPath1=EDI\nBatch=C:\\STEUER\\LS\\LISTE.TXT\n", "EDI\\", 1, 0, "C:\\STEUER\\LS\\", "LISTE.TXT"},
      {"DFUE-SW=1\nPath1=EDI\nBatch=LISTE.TXT\n", "EDI\\", 1, 0, "", ""},
  };
  for (const auto& f : faelle) {
    Programm p(f.ini);
    ASSERT_TRUE(p.gestartet) << f.ini;
    auto& prog = *p.prog;
    EXPECT_EQ(prog.transferOrdner.str(), f.ordner);
    EXPECT_EQ(prog.dateiWABAR.str(), std::string(f.ordner) + "WABAR.SEQ");
    EXPECT_EQ(prog.gruppierungAus, f.gruppierungAus) << f.ini;
    EXPECT_EQ(prog.liefTerm, f.liefTerm) << f.ini;
    EXPECT_EQ(prog.batchOrdner.str(), f.batchOrdner);
    EXPECT_EQ(prog.batchName.str(), f.batchName);
    EXPECT_TRUE(p.Boxen().empty());
  }
}

TEST(EdioutEinstellungen, PackagingSwitchesReadOnlyWithoutGrouping) {
  Programm mit("DFUE-SW=1\nPath1=EDI\nKunde=AB\nProdukt=P\nVerpackung=V\nWaUnterVerpackung=1\n");
  EXPECT_EQ(mit.prog->waUnterVerpackung, 0);
  EXPECT_EQ(mit.prog->produktGruppe.GetLength(), DDl(27, 36));
  Programm ohne("DFUE-SW=1\nPath1=EDI\nKunde=AB\nProdukt=P\nWaUnterVerpackung=1\nWaZusatzVerpackung=2\n");
  EXPECT_EQ(ohne.prog->waUnterVerpackung, 1);
  EXPECT_EQ(ohne.prog->waZusatzVerpackung, 2);
}

TEST(EdioutEinstieg, PartNumberGivenBackAndGridModeNeedsASelection) {
  erptest::TestCompany co;
  co.Ini("ERP.INI", "[EDIOUT]\nPath1=EDI\n");
  const long h = co.App("EDIOUT", {.menu = "488"});
  {
    rt::ApplScope scope(h);
    SCGlbVarSTRING teil, link;
    teil.Use("GV_teilnr", 0);
    link.Use("GV_reportlinkobject", 0);
    teil = SCString("T-1");
    link = SCString("488IC");
    // an empty selection is a normal start: the settings are checked
    EXPECT_EQ(EDIOUT(static_cast<int>(h)), 0);
    EXPECT_EQ(teil.Get().str(), "T-1");
  }
  ASSERT_EQ(co.Captured("box").size(), 1u);
  EXPECT_EQ(co.Captured("box")[0].data.at("key"), "F000252");
}

}  // namespace
