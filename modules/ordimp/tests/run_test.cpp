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
  EXPECT_EQ(gen[0].substr(0, 23), "260316448   0   0101 38");
  EXPECT_EQ(gen[0].substr(23, 7), "4700001");
  EXPECT_EQ(gen[1], "260316448" + std::string(14, ' ') + "4700001");
  EXPECT_EQ(gen[2].substr(0, 23), "260316448   0   0101 47");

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
