// Printer runs of the shipping list against a real company: moves through
// STKPST with posting code 193, marks "VLP" + list number on the shipping
// place, the number range, the shipping mark of the order position; the
// group check, other lists' marks, STKPST errors and a refused start.
#include "fixture.h"

using shplsttest::Versand;

namespace {

const char* kAttribute =
    "postingcode,itemno,fromstoreid,fromstockplace,tostoreid,tostockplace,batchno,bookquantity,quantityunit,"
    "bookedquantity,serialno,costcenter,orderno,posno,uposno,documentno";

std::string marke(erptest::Records& recs, const std::string& platz, const std::string& teil,
                  const std::string& charge) {
  auto r = recs.Find(85, 1, {{5, teil}, {3, "100"}, {6, charge}, {4, platz}});
  return r ? erptest::Records::Field(85, *r, 21, false) : "<none>";
}

bool enthaelt(const std::vector<std::string>& zeilen, const std::string& text) {
  for (const auto& z : zeilen)
    if (z.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST_F(Versand, PrinterRunMovesEveryPositionToTheShippingPlaceAndMarksIt) {
  EXPECT_EQ(Lauf(DruckSkript("4510001", "4510001")), 1);
  auto b = co.Captured("posting");
  ASSERT_EQ(b.size(), 3u);
  // One document per move, the sixteen attributes in order, values as the
  // record fields hold them.
  for (const auto& p : b) {
    EXPECT_EQ(p.data.at("@attributes"), kAttribute);
    EXPECT_EQ(p.data.at("postingcode"), "193");
    EXPECT_EQ(p.data.at("bookedquantity"), p.data.at("bookquantity"));
    EXPECT_EQ(p.data.at("serialno"), "VLP00000042");
    EXPECT_EQ(p.data.at("tostockplace"), "V-NORD    ");
  }
  EXPECT_EQ(b[0].data.at("itemno"), "VL-100                   ");
  EXPECT_EQ(b[0].data.at("fromstockplace"), "A-01-01   ");
  EXPECT_EQ(b[0].data.at("batchno"), "C-2601         ");
  EXPECT_EQ(b[0].data.at("bookquantity"), "         8.000");
  EXPECT_EQ(b[0].data.at("orderno"), "4510001");
  EXPECT_EQ(b[0].data.at("posno"), "   10");
  EXPECT_EQ(b[0].data.at("uposno"), "   1");
  EXPECT_EQ(b[0].data.at("documentno"), "LS-10     ");
  EXPECT_EQ(b[1].data.at("batchno"), "C-2602         ");
  EXPECT_EQ(b[1].data.at("bookquantity"), "         4.000");
  EXPECT_EQ(b[2].data.at("itemno"), "VL-200                   ");
  EXPECT_EQ(b[2].data.at("bookquantity"), "         3.000");

  // Marks on the shipping place, the number drawn once, the shipping mark.
  EXPECT_EQ(marke(recs, "V-NORD", "VL-100", "C-2601"), "VLP00000042");
  EXPECT_EQ(marke(recs, "V-NORD", "VL-100", "C-2602"), "VLP00000042");
  EXPECT_EQ(marke(recs, "V-NORD", "VL-200", "C-2610"), "VLP00000042");
  EXPECT_EQ(marke(recs, "A-01-01", "VL-100", "C-2601"), "           ");
  EXPECT_EQ(recs.Parameter("NK451VLP")->substr(8, 8), "00000042");
  EXPECT_EQ(Feld(47, 1, {{9, "K"}, {10, "4510001"}, {11, "10"}, {12, "1"}}, 4).substr(0, 3), "  1");
  EXPECT_EQ(Feld(47, 1, {{9, "K"}, {10, "4510002"}, {11, "10"}, {12, "1"}}, 4).substr(0, 3), "   ");

  auto liste = Liste();
  EXPECT_TRUE(enthaelt(liste, "Versandliste 00000042"));
  EXPECT_TRUE(enthaelt(liste, "Quelle 100/A-01-01    Charge C-2601          Menge          8.000"));
  EXPECT_TRUE(Boxen("F451002").empty());
}

TEST_F(Versand, ScreenOutputPostsAndMarksNothingAndDrawsNoNumber) {
  Lauf(DruckSkript("4510001", "4510001", "1"));
  EXPECT_TRUE(co.Captured("posting").empty());
  EXPECT_EQ(marke(recs, "V-NORD", "VL-100", "C-2601"), "           ");
  EXPECT_EQ(recs.Parameter("NK451VLP")->substr(8, 8), "00000041");
  // The screen list shows the sources each position would take.
  EXPECT_TRUE(enthaelt(Liste(), "Quelle 100/A-02-01    Charge C-2602          Menge          4.000"));
}

TEST_F(Versand, ASecondPositionOfTheRunSeesOnlyWhatTheFirstLeft) {
  // Both orders want VL-100: 12 of the first take batch C-2601 (8) and 4 of
  // C-2602; the second order's 6 come from the rest of C-2602 only.
  Lauf(DruckSkript("4510001", "4510002", "1"));
  auto liste = Liste();
  std::vector<std::string> quellen;
  for (const auto& z : liste)
    if (z.find("Quelle") != std::string::npos) quellen.push_back(z.substr(4));
  // Each source line, and after the covering source the rest it keeps
  // (state 1): booked once, the second order sees 16 of C-2602.
  EXPECT_EQ(quellen, (std::vector<std::string>{
                         "Quelle 100/A-01-01    Charge C-2601          Menge          8.000 Zustand",
                         "Quelle 100/A-02-01    Charge C-2602          Menge          4.000 Zustand",
                         "Quelle 100/A-02-01    Charge C-2602          Menge         16.000 Zustand 1",
                         "Quelle 100/A-01-01    Charge C-2610          Menge          3.000 Zustand",
                         "Quelle 100/A-01-01    Charge C-2610          Menge          1.000 Zustand 1",
                         "Quelle 100/A-02-01    Charge C-2602          Menge          6.000 Zustand",
                         "Quelle 100/A-02-01    Charge C-2602          Menge         10.000 Zustand 1"}));
}

TEST_F(Versand, APositionWithASubPositionThatCannotBeServedMovesNothing) {
  // Position 30 of order 4510001: sub-position 1 of VL-200 (in stock), sub-
  // position 2 of VL-300 without any stock.
  recs.Rec(6, {{3, "VL-300"}, {4, "Ohne Bestand"}, {13, "STK"}, {87, "1"}});
  Position("4510001", "30", "VL-200", "1", "1");
  Position("4510001", "30", "VL-300", "2", "2", false);
  Lauf(DruckSkript("4510001", "4510001"));
  for (const auto& p : co.Captured("posting")) EXPECT_NE(p.data.at("posno"), "   30");
  EXPECT_EQ(co.Captured("posting").size(), 3u);  // positions 10 and 20 as before
  EXPECT_FALSE(enthaelt(Liste(), "4510001/   30"));
}

TEST_F(Versand, AMarkOfAnotherListRefusesThePlaceAndTheReleaseRemovesIt) {
  auto r = recs.Find(85, 1, {{5, "VL-200"}, {3, "100"}, {6, "C-2610"}, {4, "V-NORD"}});
  ASSERT_TRUE(r);
  // Mark the shipping place's stock of VL-200 with list 00000007.
  SCString satz(*r);
  ULONG isn = 0;
  SCString key = satz;
  ASSERT_EQ(DbsSelect(0, 85, 1, 1, key, isn), dbs::kOk);
  frame::fields::PutField(key, 85, 21, "VLP00000007");
  ASSERT_EQ(DbsUpdate(0, 85, key, isn), dbs::kOk);
  DbsUnlock(0, 85, 0, isn);

  Lauf(DruckSkript("4510001", "4510001"));
  auto b = co.Captured("posting");
  ASSERT_EQ(b.size(), 2u);  // position 20 (VL-200) is not moved
  for (const auto& p : b) EXPECT_EQ(p.data.at("itemno").substr(0, 6), "VL-100");
  EXPECT_EQ(marke(recs, "V-NORD", "VL-200", "C-2610"), "VLP00000007");
  // On the screen (a list without a number) the group check of each
  // position meets a mark of another list and prints 123456.
  Lauf(DruckSkript("4510001", "4510001", "1"));
  long gemeldet = 0;
  for (const auto& z : Liste())
    if (z.find("Zustand 4") != std::string::npos && z.find("Gruppe 3 123456") != std::string::npos) ++gemeldet;
  EXPECT_EQ(gemeldet, 2);

  // The release of list 7: one mark counted and removed.
  Lauf("type SHPLST_1_FREIGABE_NR 00000007\npress SHPLST_1_MARKENFREI\n");
  auto m = Boxen("M451001");
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].data.at("params"), " 1");
  EXPECT_EQ(marke(recs, "V-NORD", "VL-200", "C-2610"), "           ");
  EXPECT_EQ(marke(recs, "V-NORD", "VL-100", "C-2601"), "VLP00000042");
}

TEST_F(Versand, AnStkpstErrorIsPrintedAndTheRunGoesOn) {
  Lauf(DruckSkript("4510001", "4510001", "2", "stkpst 17 \"Lagerplatz A-01-01 gesperrt fuer Umlagerungen\"\n"));
  EXPECT_EQ(co.Captured("posting").size(), 1u);  // the third move, after the refused first
  EXPECT_TRUE(enthaelt(Liste(), "Buchung   Liste          Lagerplatz A-01-01 gesperrt fuer Umlagerungen"));
  EXPECT_EQ(marke(recs, "V-NORD", "VL-100", "C-2601"), "           ");
  EXPECT_EQ(marke(recs, "V-NORD", "VL-200", "C-2610"), "VLP00000042");
}

TEST_F(Versand, ARefusedStartOfStkpstIsPrintedAsSuch) {
  co.Ini("ERP.INI",
         "[GENERAL]\nFIRMA=Test GmbH\n[GLOBALS]\nGV_bukennz=\"          K   A\"\n"
         "GV_rest=\"KSGZTAF  JJJJJ     ABRG    QP   EUR\"\n[DENY]\nPROGRAMS=3193\n");
  Lauf(DruckSkript("4510001", "4510001"));
  EXPECT_TRUE(co.Captured("posting").empty());
  EXPECT_TRUE(enthaelt(Liste(), "3193:/StartBV=311-4  /StartDialog=PGM139_4 konnte nicht gestartet werden"));
}

TEST_F(Versand, AMoveThatCannotBeMarkedIsReportedNotTakenAsDone) {
  // No stock record of VL-200 on the shipping place: the posting is done,
  // the mark cannot be written, and the line says so.
  auto r = recs.Find(85, 1, {{5, "VL-200"}, {3, "100"}, {6, "C-2610"}, {4, "V-NORD"}});
  ASSERT_TRUE(r);
  SCString key(*r);
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(0, 85, 1, 1, key, isn), dbs::kOk);
  ASSERT_EQ(DbsDelete(0, 85, key, isn), dbs::kOk);
  Lauf(DruckSkript("4510001", "4510001"));
  EXPECT_EQ(co.Captured("posting").size(), 3u);
  EXPECT_TRUE(enthaelt(Liste(), "Umlagerung gebucht, VLP-Marke nicht geschrieben (Status 32)"));
}
