// Transfer files: the folder test, the line ends, the exclusive open with
// numbering, and the file messages of failed steps.
#include <gtest/gtest.h>

#include "fixture.h"
#include "runlib/osi.h"

namespace {

using ediouttest::Programm;

TEST(EdioutDateien, FolderTestLeavesNothingBehindWithOrWithoutBackslash) {
  Programm p;
  for (const char* ordner : {"EDI", "EDI\\", "EDI\\   "}) {
    unsigned long code = 99;
    EXPECT_NE(p.prog->dateiOeffnen(ordner, "???", "NoLock", code), 0) << ordner;
    EXPECT_EQ(code, 0u);
    EXPECT_EQ(p.Datei("TestFB.fil"), "<fehlt>");
  }
  unsigned long code = 0;
  EXPECT_EQ(p.prog->dateiOeffnen("FEHLT", "???", "NoLock", code), 0);
  EXPECT_EQ(code, 187u);
  ASSERT_EQ(p.Boxen().size(), 1u);
  EXPECT_EQ(p.Boxen()[0].substr(0, 7), "F755002");
  EXPECT_NE(p.Boxen()[0].find("FEHLT\\TestFB.fil"), std::string::npos);
  EXPECT_NE(p.Boxen()[0].find("Schritt Open"), std::string::npos);
}

TEST(EdioutDateien, LinesEndWithCarriageReturnAndLineFeedAndAreAppended) {
  Programm p;
  p.co.File("EDI/LFSCH.DAT", "ALT\r\n");
  long zaehler = 0;
  const long h = p.prog->transferDateiOeffnen("EDI\\", "LFSCH.DAT", zaehler);
  ASSERT_GT(h, 0);
  EXPECT_EQ(zaehler, 0);
  const struct {
    const char* zeile;
  } faelle[] = {{"A"}, {"B\r\n"}, {"C\n"}, {"D\r"}, {"\x8E\x99\x9A"}};
  for (const auto& f : faelle) EXPECT_EQ(p.prog->zeileSchreiben(h, f.zeile, "EDI\\LFSCH.DAT"), 0);
  OsiClose(h);
  EXPECT_EQ(p.Datei("LFSCH.DAT"), "ALT\r\nA\r\nB\r\nC\n\rD\r\n\x8E\x99\x9A\r\n");
  // a handle that is not open: the write fails with its message
  EXPECT_EQ(p.prog->zeileSchreiben(h, "X", "EDI\\LFSCH.DAT"), -2);
  ASSERT_EQ(p.Boxen().size(), 1u);
  EXPECT_EQ(p.Boxen()[0].substr(0, 7), "F755005");
}

TEST(EdioutDateien, NumberingSkipsFilesWithContentAndFilesHeldElsewhere) {
  Programm p("DFUE-SW=1\nPath1=EDI\nFileName=1\n");
  p.co.File("EDI/LFSCH1.DAT", "WARTET\r\n");
  long zaehler = 0;
  long h = p.prog->transferDateiOeffnen("EDI", "LFSCH.DAT", zaehler);
  ASSERT_GT(h, 0);
  EXPECT_EQ(zaehler, 2);
  EXPECT_EQ(p.prog->zeileSchreiben(h, "X", "EDI\\LFSCH2.DAT"), 0);
  OsiClose(h);
  EXPECT_EQ(p.Datei("LFSCH1.DAT"), "WARTET\r\n");
  EXPECT_EQ(p.Datei("LFSCH2.DAT"), "X\r\n");
  // number 3 is held by another handle: it is reported and number 4 is taken
  long fremd = 0;
  ASSERT_EQ(OsiOpen("EDI\\LFSCH3.DAT", 0, 2, 0, fremd), 0);
  h = p.prog->transferDateiOeffnen("EDI", "LFSCH.DAT", zaehler);
  ASSERT_GT(h, 0);
  EXPECT_EQ(zaehler, 4);
  OsiClose(h);
  OsiClose(fremd);
  EXPECT_EQ(p.Datei("LFSCH4.DAT"), "");
  ASSERT_EQ(p.Boxen().size(), 1u);
  EXPECT_EQ(p.Boxen()[0].substr(0, 7), "F755012");
}

TEST(EdioutDateien, WithoutNumberingAFileHeldElsewhereIsNotOpened) {
  Programm p;
  long fremd = 0;
  ASSERT_EQ(OsiOpen("EDI\\RGDAT.DTA", 0, 2, 0, fremd), 0);
  long zaehler = 0;
  EXPECT_EQ(p.prog->transferDateiOeffnen("EDI", "RGDAT.DTA", zaehler), -1);
  OsiClose(fremd);
  EXPECT_EQ(zaehler, 0);
}

TEST(EdioutDateien, NumberedNamesAndEmptyTest) {
  Programm p("DFUE-SW=1\nPath1=EDI\nFileProRE=Y\n");
  long zaehler = 2;
  const long h = p.prog->transferDateiOeffnen("EDI", "RGDAT", zaehler);
  ASSERT_GT(h, 0);
  OsiClose(h);
  EXPECT_EQ(p.Datei("RGDAT3"), "");
  long long groesse = -1;
  EXPECT_EQ(p.prog->dateiIstLeer("EDI\\RGDAT3", groesse).str(), "1");
  EXPECT_EQ(p.prog->dateiIstLeer("EDI\\FEHLT", groesse).str(), "1");
  p.co.File("EDI/VOLL", "12345");
  EXPECT_EQ(p.prog->dateiIstLeer("EDI\\VOLL", groesse).str(), " ");
  EXPECT_EQ(groesse, 5);
}

}  // namespace
