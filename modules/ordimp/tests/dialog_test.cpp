// The main dialog: answer letters, the file selector with its input check,
// the function-key choice of the trace level, and the pause boxes of the
// highest trace levels.
#include "fixture.h"

using namespace ordimptest;

TEST_F(Lauf, DialogChecksAnswersSelectsFilesAndTheTraceLevel) {
  erptest::Script s;
  s.Enter(1, "X").Event(0, 1);                     // neither yes nor no: F000046
  s.File("EDI\\NEU.INF").Event(143);               // file selector for the input file
  s.F3(19).Event(103);                             // trace level 19 - 16 = 3
  s.Event(110);
  SCORDIMP& p = Starte(s);
  EXPECT_EQ(flucht, "");
  EXPECT_EQ(Boxen("F000046").size(), 1u);
  EXPECT_EQ(frame::fields::TrimBlanks(p.GV_DatEdi.Get()), SCString("EDI\\NEU.INF"));
  EXPECT_EQ(p.Maske.Mid(179, 40), frame::fields::FitLeft("EDI\\NEU.INF", 40));
  EXPECT_EQ(Boxen("F448001").size(), 1u);  // the chosen file does not exist
  EXPECT_EQ(p.Protokollstufe, 3);
  // the refused answer continues with mode 33, the file check with mode 5
  std::vector<std::string> modi;
  for (auto& d : co.Captured("dialog"))
    if (d.data.count("mode")) modi.push_back(d.data.at("mode"));
  ASSERT_GE(modi.size(), 2u);
  EXPECT_EQ(modi[0], "33");
  EXPECT_EQ(modi[1], "5");
}

TEST_F(Lauf, HighTraceLevelsPauseAfterLinesAndCommands) {
  Beschreibung({Pruefung(1, 2, 1, 1, "K"), Pruefung(2, 2, 1, 1, "P")},
               {Befehl(1, ZielPos(448, 1, 1), kKeineQuelle, "900 7"), Befehl(1, ZielPos(448, 1, 1), kKeineQuelle, "001 A")},
               {"K"});
  Starte(EinLauf());
  EXPECT_EQ(flucht, "");
  long zeile = 0, befehl = 0;
  for (auto& b : co.Captured("box")) {
    if (b.text.find("Pause nach Zeile") != std::string::npos) ++zeile;
    if (b.text.find("Pause nach Befehl") != std::string::npos) ++befehl;
  }
  EXPECT_EQ(zeile, 1);
  EXPECT_EQ(befehl, 2);
  // trace level 7: descriptions (98), target traces (96) of both commands
  EXPECT_EQ(Druckzeilen(98).size(), 1u);
  EXPECT_GE(Druckzeilen(96).size(), 2u);
}
