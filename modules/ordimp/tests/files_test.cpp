// Bad input around the files of a run: missing description and input
// files, a rewrite copy left over from an aborted run, an input file that
// cannot be replaced, and a run that finds nothing to do.
#include "fixture.h"

using namespace ordimptest;

TEST_F(Lauf, MissingFilesLeaveTheRunThroughTheFileErrorExit) {
  struct Fall {
    const char* was;
    const char* datei;
    const char* meldung;
  };
  for (const Fall& f : std::vector<Fall>{{"recognition file", "EDI/ERKENN.INF", "F448018"},
                                         {"MOVE file", "EDI/MOVE.INF", "F448019"},
                                         {"input file", "EDI/EDI.INF", "F448017"}}) {
    const std::string inhalt = Datei(f.datei);
    std::filesystem::remove(co.root() / f.datei);
    co.company().ClearCapture();
    SCORDIMP& p = Starte(EinLauf());
    EXPECT_EQ(flucht, "") << f.was;
    auto boxen = Boxen(f.meldung);
    ASSERT_EQ(boxen.size(), 1u) << f.was;
    EXPECT_EQ(boxen[0].data.at("params").substr(0, 3), " 53") << f.was;  // runtime error: file not found
    EXPECT_EQ(recs.Count(38), 0) << f.was;
    // the dialog started again at its outer start: the trial-run switch is back to yes
    EXPECT_EQ(p.Maske[0], 'J') << f.was;
    co.File(f.datei, inhalt);
  }
}

TEST_F(Lauf, LeftoverRewriteCopyIsStartedAfresh) {
  co.File("EDI/EDI.INF1", "ALTE ZEILE AUS EINEM ABGEBROCHENEN LAUF\r\n");
  const std::string eingabe = Datei("EDI/EDI.INF");
  Starte(EinLauf());
  EXPECT_EQ(Zeilen(Datei("EDI/EDI.INF")), Zeilen(eingabe));
  EXPECT_FALSE(Existiert("EDI/EDI.INF1"));
}

TEST_F(Lauf, InputFileStaysWholeWhenItCannotBeReplaced) {
  const std::string eingabe = Datei("EDI/EDI.INF");
  // A folder stands where the input file is moved aside: the replacement
  // fails after the input was read.
  std::filesystem::create_directories(co.root() / "EDI" / "EDI.INF~" / "X");
  Starte(EinLauf());
  EXPECT_EQ(flucht, "");
  EXPECT_EQ(Datei("EDI/EDI.INF"), eingabe);
  EXPECT_FALSE(Existiert("EDI/EDI.INF1"));
  ASSERT_EQ(Boxen("F448015").size(), 1u);
  // ended with the cancelled mark
  EXPECT_EQ(prog->Listenkopf.Mid(259, 17), SCString("Druck abgebrochen"));
}

TEST_F(Lauf, RunWithNothingToDoShowsF000047AndStartsTheDialogAfresh) {
  co.File("EDI/EDI.INF", "\r\n   \r\n");
  erptest::Script s;
  s.Enter(1, "N").Enter(8, "J").End().Event(110);
  SCORDIMP& p = Starte(s);
  EXPECT_EQ(flucht, "");
  ASSERT_EQ(Boxen("M448001").size(), 1u);
  EXPECT_EQ(Boxen("M448001")[0].data.at("params").substr(0, 5), "1|0|0");
  EXPECT_EQ(Boxen("F000047").size(), 1u);
  EXPECT_EQ(p.Maske.Mid(0, 3), SCString("JJN"));
  // blank lines are not written to the rewrite copy; the file is not removed
  EXPECT_EQ(Datei("EDI/EDI.INF"), "");
}

TEST_F(Lauf, ConfirmedCancelEndsTheRunWithItsCounters) {
  // cancel check before every input line (mode 3); no closing dialog
  recs.SetParameter("P448    ", std::string(10, ' ') + "2 305" + std::string(5, ' ') + "60" + std::string(4, ' ') + "1");
  erptest::Script s;
  s.Enter(1, "N").End().CancelAt(2).Box("Q000013", 1).Event(110);
  SCORDIMP& p = Starte(s);
  EXPECT_EQ(flucht, "");
  EXPECT_TRUE(recs.Find(38, 1, {{1, "4700001"}}));  // the first line ran
  EXPECT_EQ(recs.Count(47), 0);                      // the second was never read
  EXPECT_EQ(p.ZaehlerZeilen, 1);
  EXPECT_EQ(p.Listenkopf.Mid(259, 17), SCString("Druck abgebrochen"));
  ASSERT_EQ(Boxen("M448001").size(), 1u);
  EXPECT_EQ(Boxen("M448001")[0].data.at("params").substr(0, 5), "1|1|0");
}

TEST_F(Lauf, ErrorLineOptionsCopyTheInputLineAndListTheDescriptions) {
  // protocol flags 2 (extra lines), option flags 6 (input line from 10, and
  // to the log of unusable records), blanking option 1; MOVE listing 3
  // (lines with a check code of 2 or more)
  recs.SetParameter("P448    ", std::string(10, ' ') + "0 405" + " 3" + "   60" + "261" + " 1");
  Beschreibung({Pruefung(1, 2, 1, 1, "K"), Pruefung(2, 2, 1, 1, "P")},
               {Befehl(1, ZielSatz(448), kKeineQuelle, "001 A"), "       1 zu kurz"}, {"K", "X NICHT ERKANNT"});
  Starte(EinLauf());
  EXPECT_EQ(flucht, "");
  auto fehl = Zeilen(Datei("EDI/EDI-FEHL.LOG"));
  ASSERT_EQ(fehl.size(), 2u);
  EXPECT_EQ(fehl[0], "2603164489999   0" + std::string(32, ' ') + "X NICHT ERKANNT");
  EXPECT_EQ(fehl[1], "260316448X NICHT ERKANNT");
  EXPECT_EQ(Zeilen(Datei("EDI/EDI-FALS.LOG")), std::vector<std::string>{"X NICHT ERKANNT"});
  // the listing shows the rejected MOVE line with "v" in front
  bool gelistet = false;
  for (auto& z : Druckzeilen(96))
    if (z.text.find("v       1 zu kurz") != std::string::npos) gelistet = true;
  EXPECT_TRUE(gelistet);
}
