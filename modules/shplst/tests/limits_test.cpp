// Edges of the shipping list: a full booking table, a number range that
// cannot be drawn, the day offset of the new delivery date, a cancel during
// the print and a release without a number.
#include "fixture.h"

using shplsttest::Versand;

TEST_F(Versand, AFullBookingTableRefusesFurtherBookingsAndSaysSoOnce) {
  SCSHPLST& p = Programm();
  for (unsigned long i = 1; i <= 5000; ++i) ASSERT_TRUE(p.buchen(i, -1, 1.0));
  EXPECT_FALSE(p.buchen(9001, -1, 2.0));
  EXPECT_FALSE(p.buchen(9002, -1, 2.0));
  EXPECT_EQ(Boxen("F451010").size(), 1u);
  // A stock record booked before still takes more.
  EXPECT_TRUE(p.buchen(7, 6, 2.0));
  EXPECT_DOUBLE_EQ(p.VLPEntnahmen[6].menge, 3.0);
  long e = -1;
  EXPECT_DOUBLE_EQ(p.fruehereEntnahmen(7, 10.0, e), 7.0);
  EXPECT_EQ(e, 6);
}

TEST_F(Versand, WithoutTheNumberRangeTheMovesArePostedAndNothingIsMarked) {
  SCString key = SCString(std::string("NK451VLP") + std::string(120, ' '));
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(0, 1, 1, 1, key, isn), dbs::kOk);
  ASSERT_EQ(DbsDelete(0, 1, key, isn), dbs::kOk);
  Lauf(DruckSkript("4510001", "4510001"));
  auto b = co.Captured("posting");
  ASSERT_EQ(b.size(), 3u);
  EXPECT_EQ(b[0].data.at("serialno"), "VLP        ");
  auto m = recs.Find(85, 1, {{5, "VL-100"}, {3, "100"}, {6, "C-2601"}, {4, "V-NORD"}});
  ASSERT_TRUE(m);
  EXPECT_EQ(erptest::Records::Field(85, *m, 21, false), "           ");
}

TEST_F(Versand, TheDayOffsetTakesAllFivePlaces) {
  SCSHPLST& p = Programm();
  p.TerminLauf = 1;
  p.Dispo = *recs.Find(23, 4, {{9, "K"}, {11, "4510001"}, {12, "10"}, {40, "1"}});
  p.Position = *recs.Find(47, 1, {{9, "K"}, {10, "4510001"}, {11, "10"}, {12, "1"}});
  struct Fall {
    const char* versatz;
    const char* datum;
    const char* code;
  } faelle[] = {
      {"    2", "20260320", "1"},   // two working days after 18.03.2026
      {"   -2", "20260316", "1"},   // two back: 16.03.2026, today
      {"   -5", "20260316", "2"},   // before today: today
      {"12345", "        ", "4"},   // 12345 days are beyond the field's four places of days
      {"    0", "        ", "0"},   // neither offset nor fixed date
  };
  p.SetM(1614, 1, "0");
  p.SetM(1600, 1, "1");
  p.SetM(1606, 8, "00000000");
  for (const auto& f : faelle) {
    p.SetM(1601, 5, f.versatz);
    p.terminNeuBerechnen();
    EXPECT_EQ(p.M(1615, 8), f.datum) << f.versatz;
    EXPECT_EQ(p.M(1623, 1), f.code) << f.versatz;
    EXPECT_EQ(p.Rueckschreiben, std::string(f.code) == "1" || std::string(f.code) == "2" ? 1 : 0) << f.versatz;
  }
  // A fixed date with offset 0 is taken as it is; the position kind "2" alone
  // leaves an S position at code 0.
  p.SetM(1601, 5, "    0");
  p.SetM(1606, 8, "20260301");
  p.terminNeuBerechnen();
  EXPECT_EQ(p.M(1615, 8), "20260301");
  p.SetM(1614, 1, "1");
  p.terminNeuBerechnen();
  EXPECT_EQ(p.M(1623, 1), "0");
}

TEST_F(Versand, ACancelClosesTheChannelsAndStopsAtOnce) {
  Lauf(DruckSkript("4510001", "4510002", "2", "cancel 2\n"));
  // The second cancel check, in the first position's source walk: its line
  // was printed, then the run stopped with the channels closed.
  auto liste = Liste();
  long positionen = 0;
  for (const auto& z : liste)
    if (z.rfind("45100", 0) == 0) ++positionen;
  EXPECT_EQ(positionen, 1);
  EXPECT_TRUE(co.Captured("posting").empty());  // stopped before the first move
  EXPECT_TRUE(Boxen("F451002").empty());
}

TEST_F(Versand, AReleaseWithoutANumberOnlyBeeps) {
  Lauf("type SHPLST_1_FREIGABE_NR 00000000\npress SHPLST_1_MARKENFREI\n");
  EXPECT_TRUE(Boxen("M451001").empty());
}

TEST_F(Versand, APrintChannelThatFailsEndsTheRunWithTheChannelsClosed) {
  // The company's own form lacks the position line of list mode 1.
  co.File("forms/SHPLST451", "[1]\nKopf {252,1,7}\n");
  Lauf(DruckSkript("4510001", "4510001", "1"));
  auto fehler = co.Captured("box");
  bool milas = false;
  for (const auto& b : fehler) milas |= b.data.count("source") && b.data.at("source") == "SvcMilasError";
  EXPECT_TRUE(milas);
  long offen = 0;
  for (const auto& e : co.Captured("print")) {
    if (!e.data.count("event")) continue;
    if (e.data.at("event") == "open") ++offen;
    if (e.data.at("event") == "close") --offen;
  }
  EXPECT_EQ(offen, 0);
  EXPECT_TRUE(co.Captured("posting").empty());
}

TEST_F(Versand, MovementLinesShowEveryDispositionOfThePartWithItsBalance) {
  Lauf(DruckSkript("4510001", "4510001", "1", "type SHPLST_1_BEWEGUNGEN 1\n"));
  std::vector<std::string> bewegungen;
  for (const auto& z : Liste(1))
    if (z.find("Saldo") != std::string::npos) bewegungen.push_back(z);
  // Under each position the open dispositions of its part: VL-100 the two
  // orders (12 and 6) lowering the stock of 50, VL-200 one of 3 from 4.
  ASSERT_EQ(bewegungen.size(), 3u);
  EXPECT_NE(bewegungen[0].find("VL-100"), std::string::npos);
  EXPECT_NE(bewegungen[0].find("Saldo         38.000"), std::string::npos);
  EXPECT_NE(bewegungen[0].find("-12.000"), std::string::npos);
  EXPECT_NE(bewegungen[1].find("Saldo         32.000"), std::string::npos);
  EXPECT_NE(bewegungen[2].find("VL-200"), std::string::npos);
  EXPECT_NE(bewegungen[2].find("Saldo          1.000"), std::string::npos);
}

TEST_F(Versand, F3OnTheOrderFieldTakesTheOrderOfThePickedPosition) {
  SCSHPLST& p = Programm("pick 47 key K 4510002\n");
  long art = 3, feld = 6, code = 104, flags = 0;
  EXPECT_EQ(p.maskeVerarbeiten(art, feld, code, flags), 0);
  EXPECT_EQ(flags, 37);
  EXPECT_EQ(p.DbViewAnfrage.tabellen[0].lSatzart, 38);
  EXPECT_EQ(p.DbViewAnfrage.tabellen[1].lSatzart, 23);
  EXPECT_EQ(p.DbViewAnfrage.tabellen[2].lSatzart, 47);
  EXPECT_EQ(p.M(61, 7), "4510002");
}

TEST_F(Versand, ANewPagePerOrderStartsAListWithANumberOfItsOwn) {
  co.Ini("SHPLST.INI", "[SHPLST]\nNeueSeiteBeiSortAuftrag=Y\n");
  Lauf(DruckSkript("4510001", "4510002"));
  // Order 4510001 is list 42; order 4510002 becomes list 43, whose move meets
  // the shipping place's stock of VL-100 marked for list 42.
  auto b = co.Captured("posting");
  ASSERT_EQ(b.size(), 3u);
  for (const auto& p : b) EXPECT_EQ(p.data.at("serialno"), "VLP00000042");
  EXPECT_EQ(recs.Parameter("NK451VLP")->substr(8, 8), "00000043");
  auto liste = Liste();
  ASSERT_GE(liste.size(), 7u);
  EXPECT_NE(liste[1].find("Versandliste 00000043"), std::string::npos);
  EXPECT_EQ(liste[3].substr(0, 13), "4510002/   10");
  EXPECT_EQ(liste.back(), "    Buchung 1 Liste 00000042");
}
