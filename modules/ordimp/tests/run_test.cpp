// Whole runs of the order import on the demo company, menu 448: the demo
// description files move and convert fields (letters, constants, dates),
// compute, jump on a comparison, insert and update records, print protocol
// lines and append log lines; the same run as a trial run.
#include "fixture.h"

using namespace ordimptest;

TEST_F(Lauf, DemoRunWritesRecordsLogsAndRewritesTheInput) {
  const std::string eingabe = Datei("EDI/EDI.INF");
  SCORDIMP& p = Starte(EinLauf());
  EXPECT_EQ(flucht, "");

  // Header: number, customer, date with its century, constants, and the
  // position count the update of the position block wrote.
  auto kopf = recs.Find(38, 1, {{1, "4700001"}});
  ASSERT_TRUE(kopf);
  EXPECT_EQ(erptest::Records::Field(38, *kopf, 13), "10001");
  EXPECT_EQ(erptest::Records::Field(38, *kopf, 10), "20260318");
  EXPECT_EQ(erptest::Records::Field(38, *kopf, 6), "AB");
  EXPECT_EQ(erptest::Records::Field(38, *kopf, 49), "EUR");
  EXPECT_EQ(erptest::Records::Field(38, *kopf, 7), "1");

  // The position of the known part: upper-case part, price constant, value
  // computed from the quantity, marked "KL" by the jump for small quantities.
  auto alle = recs.All(47);
  ASSERT_EQ(alle.size(), 1u);
  const std::string* pos = &alle[0];
  EXPECT_EQ(erptest::Records::Field(47, *pos, 10), "4700001");
  EXPECT_EQ(erptest::Records::Number(47, *pos, 11), 10);
  EXPECT_EQ(erptest::Records::Field(47, *pos, 13), "A-100");
  EXPECT_EQ(erptest::Records::Field(47, *pos, 3), "KL");
  EXPECT_DOUBLE_EQ(erptest::Records::Number(47, *pos, 23), 9.5);
  EXPECT_DOUBLE_EQ(erptest::Records::Number(47, *pos, 25), 38.0);
  // The unknown part is reported and its position never written.
  EXPECT_EQ(recs.Count(47), 1);

  // Generation log: the inserted header, the log line of command 75, the
  // inserted position (date, program number, status, "   0", command, record type).
  auto gen = Zeilen(Datei("EDI/EDI-GEN.LOG"));
  ASSERT_EQ(gen.size(), 3u);
  auto ohneEnde = [](std::string t) { return t.erase(t.find_last_not_of(' ') + 1); };
  // the header as inserted, before the position block's update of field 7
  SCString eingefuegt(*kopf);
  frame::fields::PutField(eingefuegt, 38, 7, "");
  EXPECT_EQ(gen[0], "260316448   0   0101 38" + ohneEnde(eingefuegt.str()));
  EXPECT_EQ(gen[1], "260316448" + std::string(14, ' ') + "4700001");
  EXPECT_EQ(gen[2], "260316448   0   0101 47" + ohneEnde(alle[0]).substr(0));

  // Error log: the failed read of part Z-999 (status 1002, command line 16
  // of block 2, its fields, its command text).
  auto fehl = Zeilen(Datei("EDI/EDI-FEHL.LOG"));
  ASSERT_EQ(fehl.size(), 1u);
  EXPECT_EQ(fehl[0], "2603164481002  16  2   6   1   1        0   0   0100");

  // The input file is replaced by its rewrite copy (all non-blank lines),
  // and no copy is left.
  EXPECT_EQ(Zeilen(Datei("EDI/EDI.INF")), Zeilen(eingabe));
  EXPECT_FALSE(Existiert("EDI/EDI.INF1"));

  // Protocol: the header line of command 70, the written records, the
  // message line of the error.
  EXPECT_EQ(Druckzeilen(138).size(), 2u);  // the insert and command 70
  EXPECT_EQ(Druckzeilen(147).size(), 1u);
  ASSERT_EQ(Druckzeilen(99).size(), 1u);
  EXPECT_NE(Druckzeilen(99)[0].text.find("FEDI017"), std::string::npos);

  // Counters in the mask and the summary.
  auto zaehler = [&](long pos) { return SCORDIMP::VAL(p.Maske.Mid(pos - 1, 10)); };
  EXPECT_EQ(zaehler(500), 2);  // records written
  EXPECT_EQ(zaehler(510), 0);  // record type 23
  EXPECT_EQ(zaehler(520), 1);  // record type 38
  EXPECT_EQ(zaehler(530), 1);  // record type 47
  EXPECT_EQ(zaehler(550), 1);  // errors
  EXPECT_EQ(zaehler(560), 3);  // input lines
  auto summe = Boxen("M448001");
  ASSERT_EQ(summe.size(), 1u);
  EXPECT_EQ(summe[0].data.at("params"), "1|2|1");
}

TEST_F(Lauf, TrialRunWritesNothingButPrints) {
  const std::string eingabe = Datei("EDI/EDI.INF");
  SCORDIMP& p = Starte(EinLauf("J"));
  EXPECT_EQ(flucht, "");
  EXPECT_EQ(recs.Count(38), 0);
  EXPECT_EQ(recs.Count(47), 0);
  EXPECT_FALSE(Existiert("EDI/EDI-GEN.LOG"));
  EXPECT_FALSE(Existiert("EDI/EDI-FEHL.LOG"));
  EXPECT_EQ(Datei("EDI/EDI.INF"), eingabe);
  EXPECT_FALSE(Existiert("EDI/EDI.INF1"));
  // the records the commands would have written are printed and counted
  EXPECT_EQ(Druckzeilen(147).size(), 1u);
  EXPECT_EQ(Druckzeilen(99).size(), 1u);
  EXPECT_EQ(p.ZaehlerSaetze, 2);
  // the number range stays untouched
  EXPECT_EQ(recs.Parameter("NK400dis")->substr(8, 7), "4600000");
}

TEST_F(Lauf, RemoveSwitchKeepsABackupCopyUnderItsPatternName) {
  co.Ini("ORDIMP.INI", "[ORDIMP]\nSichDatei=SICH\n[ORDIMP-0]\nSichDateiFormat=JJJJMMTT_HHMISS_JJ.BAK\n");
  co.File("SICH/LIESMICH", "");
  rt::IniFlushCache();
  const std::string eingabe = Datei("EDI/EDI.INF");
  erptest::Script s;
  s.Enter(1, "N").Enter(8, "J").End().Event(110);
  Starte(s);
  EXPECT_EQ(flucht, "");
  std::string name;
  for (auto& e : std::filesystem::directory_iterator(co.root() / "SICH"))
    if (e.path().filename() != "LIESMICH") name = e.path().filename().string();
  // year, month, day, hour, minute, second of the run, and "JJ" after "JJJJ"
  EXPECT_EQ(name.substr(0, 9), "20260316_");
  EXPECT_EQ(name.size(), std::string("20260316_080000_26.BAK").size());
  EXPECT_EQ(name.substr(15), "_26.BAK");
  EXPECT_EQ(Datei("SICH/" + name), eingabe);
  // records were written, so the processed input file is removed
  EXPECT_FALSE(Existiert("EDI/EDI.INF"));
  EXPECT_FALSE(Existiert("EDI/EDI.INF1"));
}

TEST_F(Lauf, WildcardRunGoesOverEveryMatchingFile) {
  for (int i = 1; i <= 3; ++i)
    co.File("EDI/IN" + std::to_string(i) + ".INF", Text({"K 470001" + std::to_string(i) + " 10001     260318"}));
  erptest::Script s;
  s.Enter(1, "N").EnterAt(180, "EDI\\IN*.INF", 40).End().Event(110);
  SCORDIMP& p = Starte(s);
  EXPECT_EQ(flucht, "");
  EXPECT_EQ(p.ZaehlerDateien, 3);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_TRUE(recs.Find(38, 1, {{1, "470001" + std::to_string(i)}})) << i;
    EXPECT_TRUE(Existiert("EDI/IN" + std::to_string(i) + ".INF"));
    EXPECT_FALSE(Existiert("EDI/IN" + std::to_string(i) + ".INF1"));
  }
  std::vector<std::string> hinweise;
  for (auto& e : co.Captured("hint")) hinweise.push_back(e.text);
  ASSERT_EQ(hinweise.size(), 3u);
  EXPECT_NE(hinweise[0].find("EDI\\IN1.INF (Datei 1)"), std::string::npos);
  EXPECT_NE(hinweise[2].find("EDI\\IN3.INF (Datei 3)"), std::string::npos);
}

TEST_F(Lauf, InterfaceKindFromTheListSetsTheFileNames) {
  co.Ini("ORDIMP.INI",
         "[ORDIMP]\nTYP5=Kunde Fuenf\n[ORDIMP-5]\nErkDaten=EDI\\ERKENN.INF\nSteDaten=EDI\\MOVE.INF\n"
         "UebDaten=EDI\\K5.INF\nGenDaten=EDI\\K5-GEN.LOG\nFehDaten=EDI\\K5-FEHL.LOG\n");
  rt::IniFlushCache();
  erptest::Script s;
  s.Event(10).Select("ORDIMP_1_F9", {1}).Event(0, 9).Event(110);
  SCORDIMP& p = Starte(s);
  EXPECT_EQ(flucht, "");
  EXPECT_EQ(p.Profilzeile, 1);
  EXPECT_EQ(p.Schnittstellenart, SCString("5"));
  EXPECT_EQ(frame::fields::TrimBlanks(p.GV_DatEdi.Get()), SCString("EDI\\K5.INF"));
  EXPECT_EQ(frame::fields::TrimBlanks(p.GV_DatEdiGen.Get()), SCString("EDI\\K5-GEN.LOG"));
  EXPECT_EQ(frame::fields::TrimBlanks(p.GV_DatEdiFehl.Get()), SCString("EDI\\K5-FEHL.LOG"));
  EXPECT_EQ(p.Maske.Mid(179, 40), frame::fields::FitLeft("EDI\\K5.INF", 40));
  EXPECT_EQ(p.Maske.Mid(59, 40), frame::fields::FitLeft("EDI\\EDI-FALS.LOG", 40));
  EXPECT_EQ(p.Profiltabelle.row_count(), 2);
  EXPECT_EQ(p.Profiltabelle.row(1).get_data(9), SCString("XMLtmp.INF"));
}

TEST_F(Lauf, BackgroundStartRunsOnceWithoutTheDialog) {
  SCGlbVar::SetText("GV_STKPST_xmldata", 0, "<Posting><Record postingcode=\" 893 \"/></Posting>");
  SCGlbVar::SetText("GV_STKPST_errorcode", 0, "0");
  Starte("");
  EXPECT_EQ(flucht, "");
  EXPECT_TRUE(recs.Find(38, 1, {{1, "4700001"}}));
  for (auto& d : co.Captured("dialog")) EXPECT_EQ(d.data.at("code"), "1") << d.text;
  EXPECT_TRUE(Boxen().empty());
  // the error line of the unknown part shows no message in the background
  EXPECT_EQ(SCGlbVar::GetText("GV_STKPST_errorcode", 0), SCString("0"));
  SCGlbVar::SetText("GV_STKPST_xmldata", 0, "");
}

TEST_F(Lauf, BackgroundErrorsGoToTheCallerConcatenated) {
  // The description switches the message switch (mask position 2) to the no
  // letter, so the error lines hand their messages to the caller.
  Beschreibung({Pruefung(1, 2, 1, 1, "K"), Pruefung(1, 2, 2, 1, " ")},
               {Befehl(1, ZielPos(255, 2, 1), kKeineQuelle, "001 N"),
                Befehl(1, ZielFeld(41, 3), QuellPos(0, 3, 5)),
                Befehl(1, ZielSatz(41), kKeineQuelle, "100"),
                Befehl(1, ZielSatz(41), kKeineQuelle, "082 030")},
               {"K 99999", "X unbekannt"});
  SCGlbVar::SetText("GV_STKPST_xmldata", 0, "<Posting><Record postingcode=\"893\"/></Posting>");
  SCGlbVar::SetText("GV_STKPST_errorcode", 0, "0");
  Starte("");
  EXPECT_EQ(flucht, "");
  EXPECT_EQ(SCGlbVar::GetText("GV_STKPST_errorcode", 0), SCString("-3"));
  EXPECT_EQ(SCGlbVar::GetText("GV_STKPST_errortext", 0),
            SCString("Kunde 41 unbekannt (Status 32) (FEDI030)Zeile wurde keinem Block zugeordnet (F448021)"));
  EXPECT_TRUE(Boxen().empty());
  SCGlbVar::SetText("GV_STKPST_xmldata", 0, "");
}

TEST_F(Lauf, UnknownPostingCodeIsShownAndTheRunGoesOnInteractively) {
  for (const char* dokument : {"<Posting><Record postingcode=\"999\"/></Posting>", "<Posting><kaputt"}) {
    SCGlbVar::SetText("GV_STKPST_xmldata", 0, dokument);
    erptest::Script s;
    s.Event(110);
    SCORDIMP& p = Starte(s);
    EXPECT_EQ(flucht, "");
    EXPECT_EQ(p.HintergrundModus, 0);
  }
  auto boxen = Boxen("F435093");
  ASSERT_EQ(boxen.size(), 2u);
  EXPECT_EQ(boxen[0].data.at("params").substr(0, 3), "999");
  EXPECT_EQ(co.Captured("dialog").size(), 2u);  // the main dialog opened each time
  SCGlbVar::SetText("GV_STKPST_xmldata", 0, "");
}

TEST_F(Lauf, UnattendedUnknownCodeEndsThroughTheRuntimesStop) {
  // Nobody answers the dialog that the refused start document leaves: the
  // runtime stops the module with a reported error; nothing is written
  // (the outer start makes every run a trial run).
  SCGlbVar::SetText("GV_STKPST_xmldata", 0, "<Posting><Record postingcode=\"999\"/></Posting>");
  co.File("EDI/ERKENN.INF", Text({Pruefung(1, 2, 1, 1, "K"), Pruefung(2, 2, 1, 1, "P")}));
  co.File("EDI/MOVE.INF", Text({Befehl(1, ZielSatz(38), kKeineQuelle, "101")}));
  const std::string eingabe = Datei("EDI/EDI.INF");
  Starte("");
  SCGlbVar::SetText("GV_STKPST_xmldata", 0, "");
  EXPECT_NE(flucht.find("keeps asking"), std::string::npos) << flucht;
  EXPECT_EQ(recs.Count(38), 0);
  EXPECT_EQ(Datei("EDI/EDI.INF"), eingabe);
  EXPECT_FALSE(Existiert("EDI/EDI-GEN.LOG"));
}
