// The selection mask of EDIOUT driven by a scripted user: the range checks
// of the delivery-note numbers and sites, the batch control file that
// replaces the typed range, and the run over the movements of a range with
// its order check and the end-of-run message.
#include <gtest/gtest.h>

#include <fstream>

#include "fixture.h"
#include "frame/fields.h"
#include "runlib/script.h"

namespace {

using ediouttest::Programm;

TEST(EdioutBatchListe, EntriesEndAtTheLaterLineEndAndAnEmptyEntryIsZero) {
  const struct {
    const char* liste;
    std::vector<long> nummern;
    const char* rest;
  } faelle[] = {
      {"123\r\n\r\n456\r\n", {123, 0, 456}, ""},
      {" 77 \n88", {77, 88}, ""},
      {"5\r6\r", {5, 6}, ""},
      {"9", {9}, ""},
  };
  for (const auto& f : faelle) {
    Programm p;
    auto& prog = *p.prog;
    prog.batchListe = SCString(f.liste);
    for (long n : f.nummern) EXPECT_EQ(prog.naechsterBatchEintrag(), n) << f.liste;
    EXPECT_EQ(prog.batchListe.str(), f.rest) << f.liste;
  }
}

TEST(EdioutMaske, RangeChecksCorrectTheOtherEndOfTheRange) {
  const struct {
    const char* schritte;
    const char* meldung;
    long pos;
    const char* wert;
  } faelle[] = {
      {"enter 1=\"0000200\" 2=\"0000100\"\nevent 1 field 1\nevent 110\n", "M000012", 312, "0000200"},
      {"enter 1=\"0000200\" 2=\"0000100\"\nevent 1 field 2\nevent 110\n", "M000013", 301, "0000100"},
      {"enter 5=\"02\" 6=\"01\"\nevent 1 field 5\nevent 110\n", "M000012", 77, "02"},
  };
  for (const auto& f : faelle) {
    Programm p;
    ASSERT_TRUE(p.gestartet);
    rt::SetInputScript(p.h, f.schritte);
    p.prog->Dialog();
    ASSERT_EQ(p.Boxen().size(), 1u) << f.schritte;
    EXPECT_EQ(p.Boxen()[0].substr(0, 7), f.meldung);
    EXPECT_EQ(p.prog->Maske(f.pos, static_cast<long>(std::string(f.wert).size())).str(), f.wert) << f.schritte;
  }
}

TEST(EdioutMaske, DefaultsAndEventHundredResetTheMask) {
  Programm p("DFUE-SW=2\nPath1=EDI\n");
  rt::SetInputScript(p.h, "enter 21=\"0\" 74=\"A\"\nevent 100\nevent 110\n");
  p.prog->Dialog();
  EXPECT_EQ(p.prog->Maske(21, 2).str(), "11");
  EXPECT_EQ(p.prog->Maske(23, 4).str(), "EDI\\");
  EXPECT_EQ(p.prog->Maske(73, 2).str(), "2 ");
  // no site of the user: every site passes
  EXPECT_EQ(p.prog->Maske(75, 2).str(), "  ");
  EXPECT_EQ(p.prog->Maske(77, 2).str(), std::string(2, static_cast<char>(254)));
}

TEST(EdioutLauf, BatchFileTakesEntriesUntilAnEmptyOne) {
  Programm p("DFUE-SW=1\nPath1=EDI\nSysLog=1\nBatch=EDI\\LISTE.TXT\n");
  std::ofstream(p.co.root() / "EDI" / "LISTE.TXT", std::ios::binary) << "123\r\n\r\n456\r\n";
  rt::SetInputScript(p.h, "end\nevent 110\n");
  p.prog->Dialog();
  // 123 was run; the empty entry ended the list, 456 was not taken
  EXPECT_EQ(frame::fields::WholeNumber(p.prog->Maske(301, 7)), 123);
  EXPECT_EQ(p.prog->batchListe.str(), "456\r\n");
  EXPECT_EQ(p.prog->batchStatus, 1);
  ASSERT_EQ(p.Boxen().size(), 1u);
  EXPECT_EQ(p.Boxen()[0].substr(0, 7), "F000047");
  std::vector<std::string> spuren;
  for (const auto& e : p.co.Captured("syslog")) spuren.push_back(e.data.at("source") + " " + e.text);
  ASSERT_FALSE(spuren.empty());
  EXPECT_EQ(spuren[0], "EDIOUT-1 W-Lnr:    123");
}

TEST(EdioutLauf, MovementWithoutOrderHeaderShowsItsMessage) {
  Programm p("DFUE-SW=1\nPath1=EDI\nBatch=EDI\\LISTE.TXT\n");
  std::ofstream(p.co.root() / "EDI" / "LISTE.TXT", std::ios::binary) << "123\r\n";
  p.recs.Rec(22, {{7, "AK"}, {8, "-"}, {9, "K"}, {18, "K"}, {19, "4711"}, {40, "L"}, {41, "123"}});
  rt::SetInputScript(p.h, "box F000116 ok\nend\nevent 110\n");
  p.prog->Dialog();
  const auto boxen = p.Boxen();
  ASSERT_FALSE(boxen.empty());
  EXPECT_EQ(boxen[0].substr(0, 7), "F000116");
}

TEST(EdioutLauf, DocumentChecksDropDocumentsOfMissingCustomersAndForeignContractTypes) {
  const struct {
    const char* buchstabe;  // contract letter of the order
    bool mitKunde;
    std::vector<std::string> boxen;
  } faelle[] = {
      {"A", false, {"F000227", "F000047"}},
      // delivery contract wanted, none found for customer, plant, unloading point and part
      {"A", true, {"F488003", "F000047"}},
      // no contract and grouping off: contract type 0, dropped silently
      {" ", true, {"F000047"}},
  };
  for (const auto& f : faelle) {
    Programm p("DFUE-SW=1\nPath1=EDI\nBatch=EDI\\LISTE.TXT\n");
    std::ofstream(p.co.root() / "EDI" / "LISTE.TXT", std::ios::binary) << "123\r\n";
    p.recs.Rec(22, {{7, "AK"}, {8, "-"}, {9, "K"}, {16, "K100"}, {18, "K"}, {19, "4711"}, {40, "L"}, {41, "123"}});
    p.recs.Rec(38, {{1, "4711"}, {13, "K100"}, {148, f.buchstabe}});
    if (f.mitKunde) p.recs.Rec(41, {{3, "K100"}, {8, "A"}});
    rt::SetInputScript(p.h, "end\nevent 110\n");
    p.prog->Dialog();
    std::vector<std::string> boxen;
    for (const auto& b : p.Boxen()) boxen.push_back(b.substr(0, 7));
    EXPECT_EQ(boxen, f.boxen) << f.buchstabe << f.mitKunde;
  }
}

TEST(EdioutLauf, SoftwareZeroChosenInTheMaskOpensTheSequenceFileBesideTheTransferFiles) {
  Programm p("DFUE-SW=1\nPath1=EDI\nPath0=EDI\nBatch=EDI\\LISTE.TXT\n");
  std::ofstream(p.co.root() / "EDI" / "LISTE.TXT", std::ios::binary) << "123\r\n";
  p.recs.Rec(22, {{7, "AK"}, {8, "-"}, {9, "K"}, {16, "K100"}, {18, "K"}, {19, "4711"}, {40, "L"}, {41, "123"}});
  p.recs.Rec(38, {{1, "4711"}, {13, "K100"}, {148, "A"}});
  p.recs.Rec(41, {{3, "K100"}, {8, "A"}});
  rt::SetInputScript(p.h, "enter 73=\"0\"\nevent 1 field 73\nend\nevent 110\n");
  p.prog->Dialog();
  EXPECT_EQ(p.prog->uebertragungsArt, 0);
  EXPECT_EQ(p.Datei("WABAR.SEQ"), "");
  EXPECT_EQ(p.Datei("LFSCH.DAT"), "");
}

}  // namespace
