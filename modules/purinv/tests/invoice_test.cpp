// An invoice made from goods receipts of two orders under two tax codes, one
// receipt in a foreign currency and one in the second movement register:
// readers, take-over into positions, surcharge lines and the grand total with
// its tax rows, the automatic difference line and the copies.
#include "fixture.h"

using purinvtest::Programm;
namespace ff = frame::fields;

namespace {

class Rechnung : public Programm {
 protected:
  // Two orders of supplier L100: 4711 (part T-1, tax code 1 = 19 %, ordered
  // at 4.80, received 10 at 5.00 in register 22) and 4712 (part T-2, tax code
  // 2 = 7 %, ordered at 15.50, received 4 at 20.00 USD, rate 1.25, in register 138).
  void Stammdaten() {
    Steuertabelle();
    for (const char* teil : {"T-1", "T-2"}) {
      recs.Rec(6, {{1, " "}, {3, teil}, {13, "ST"}, {23, "1"}});
      recs.Rec(104, {{1, teil}, {16, "1"}, {17, "3400"}});
      recs.Rec(27, {{1, teil}});
    }
    recs.Rec(106, {{2, "E"}, {3, "4711"}, {4, "L100"}, {45, "1"}, {47, "EUR"}, {56, "55"}});
    recs.Rec(106, {{2, "E"}, {3, "4712"}, {4, "L100"}, {45, "1"}, {47, "USD"}, {56, "64"}});
    recs.Rec(107, {{2, "E"}, {3, "4711"}, {4, "5"}, {5, "1"}, {6, "0"}, {7, "L100"}, {8, "T-1"}, {45, "1"},
                   {57, "1"}, {58, "4.80"}, {59, "4.80"}, {76, "1"}, {77, "1"}});
    recs.Rec(107, {{2, "E"}, {3, "4712"}, {4, "5"}, {5, "1"}, {6, "0"}, {7, "L100"}, {8, "T-2"}, {45, "2"},
                   {57, "1"}, {58, "15.50"}, {59, "15.50"}, {76, "1"}, {77, "1"}});
    for (const char* nr : {"4711", "4712"})
      recs.Rec(23, {{9, "E"}, {11, nr}, {12, "1"}, {40, "0"}, {33, "ST"}, {34, "1"}, {35, "ST"}, {22, "10"}});
    recs.Rec(22, {{1, " "}, {2, "20260310"}, {5, "T-1"}, {7, "WE"}, {10, "1001"}, {11, "1"}, {16, "L100"},
                  {18, "E"}, {19, "4711"}, {20, "1"}, {24, "10"}, {28, "ST"}, {29, "1"}, {30, "ST"}, {31, "5"},
                  {32, "1"}, {33, "50"}, {51, "X"}, {53, "WE-1"}, {69, "0"}});
    recs.Rec(138, {{1, " "}, {2, "20260311"}, {5, "T-2"}, {7, "WE"}, {10, "1002"}, {11, "1"}, {16, "L100"},
                   {18, "E"}, {19, "4712"}, {20, "1"}, {24, "4"}, {28, "ST"}, {29, "1"}, {30, "ST"}, {31, "0"},
                   {32, "1"}, {51, "X"}, {53, "WE-2"}, {67, "20.00"}, {68, "ST"}, {69, "1"}, {70, "1"},
                   {71, "USD"}, {72, "1.25"}});
  }

  void Kopf(SCPURINV& p) {
    p.setToScs(125, 12, "501");
    p.setToScs(125, 13, "LRE-77");
    p.setToScs(125, 10, "L100");
    p.setToScs(125, 72, "L100");
    p.setToScs(125, 17, "1");
    p.setToScs(125, 18, "EUR");
    p.SetToDOUBLE(125, 19, 1);
    p.setToScs(125, 14, "20260315");
  }

  // The receipt of one order becomes a position of the invoice list STL_REM.
  void Uebernehmen(SCPURINV& p, const char* bestellung) {
    p.setToScs(255, 840, bestellung);
    ASSERT_EQ(p.leseBewFolge("start", ""), 1);
    ASSERT_EQ(p.dbStatus, 0) << "no movement of " << bestellung;
    p.b22 = p.bM22;
    ASSERT_EQ(p.leseBepo(22), 1);
    ASSERT_EQ(p.leseDis(107), 1);
    ASSERT_EQ(p.leseTeil("alles", p.getS(107, 8), "", "", 1), 1);
    long isn = 0;
    SCString schl = "E " + SCString(bestellung);
    ASSERT_EQ(p.leseBestPos106(schl, 0, isn, 1, 1), 1);
    long m = 107;  // the tax row of the order position's code comes first
    p.MultiSteuerAnzahl = p.MultiSteuer(p.getS(107, 45), m, "", "", "");
    p.initPos();
    double rest = 0;
    ASSERT_EQ(p.ausSatzNach128(rest, 22, ""), 1);
    p.setToScs(128, 9, schl);
    long bp = p.pos_inArrayBP(-1, 1);
    long re = p.pos_inArrayRE(1, -1, 0);
    ASSERT_EQ(p.pos_inArrayRx(2, bp, re), 1);
    if (p.suchRowBST(p.getS(128, 9)) < 0) {
      ASSERT_GE(p.setArrayBST(-1, p.getS(128, 9), 1), 0);
    }
  }

  // A surcharge line: position link (45), kind code, class, rates order/invoice side.
  long Linie(SCPURINV& p, long verkn, const char* code, const char* klasse, double satzBest, double satzRech,
             long rechArt, const char* bestellung = "", const char* steuer = "1") {
    p.setToScs(129, 0, "");
    p.SetToDOUBLE(129, 45, static_cast<double>(verkn));
    p.setToScs(129, 8, code);
    p.setToScs(129, 78, klasse);
    p.setToScs(129, 6, steuer);
    p.setToScs(129, 47, "E");
    p.setToScs(129, 48, bestellung);
    p.SetToDOUBLE(129, 57, static_cast<double>(rechArt));
    p.SetToDOUBLE(129, 58, 1);
    p.SetToDOUBLE(129, 63, satzBest);
    p.SetToDOUBLE(129, 65, satzRech);
    return p.setArrayD129(-1, 0, "");
  }

  // Invoice with both receipts, the freight line of order 4711 (12.00 on each
  // side), empty postage and packing lines and a 10 % surcharge on position 1.
  SCPURINV& Aufbauen(const std::string& menu = "751") {
    Stammdaten();
    SCPURINV& p = Start(menu);
    Kopf(p);
    Uebernehmen(p, "4711");
    Uebernehmen(p, "4712");
    Linie(p, 0, "010", "1", 0, 0, 4, "4711");
    Linie(p, 0, "020", "2", 12, 12, 4, "4711");
    Linie(p, 0, "030", "3", 0, 0, 4, "4711");
    Linie(p, 1, "ZU1", "", 10, 10, 1);
    for (long r = 0; r < p.RE.row_count(); ++r) {
      long bp = 0, re = 0;
      p.getRows(r, 2, bp, re);
      p.getRePos("", bp, re);
      EXPECT_EQ(p.posBetrMitZuAbPos(0), 1);
      p.RE.row(re).set_data(1, 0, p.b128);
    }
    return p;
  }

  SCString Pos(SCPURINV& p, long re) { return p.RE.row(re).get_data(1, 0); }
  double PosD(SCPURINV& p, long re, long feld) { return ff::FieldNumber(Pos(p, re), 128, feld); }
};

}  // namespace

TEST_F(Rechnung, ReceiptsOfBothRegistersBecomePositions) {
  SCPURINV& p = Aufbauen();
  ASSERT_EQ(p.RE.row_count(), 2);
  // Position 1 from register 22: the receipt price in local currency.
  EXPECT_EQ(ff::FieldText(Pos(p, 0), 128, 7), SCString("WE-1").str() + std::string(7, ' '));
  EXPECT_DOUBLE_EQ(PosD(p, 0, 51), 5.0);
  EXPECT_DOUBLE_EQ(PosD(p, 0, 59), 10.0);
  EXPECT_DOUBLE_EQ(PosD(p, 0, 47), 4.8);
  EXPECT_EQ(ff::FieldText(Pos(p, 0), 128, 91), "1");
  EXPECT_EQ(ff::TrimBlanks(ff::FieldText(Pos(p, 0), 128, 76)), "V19");
  EXPECT_DOUBLE_EQ(PosD(p, 0, 77), 19.0);
  EXPECT_EQ(ff::TrimBlanks(ff::FieldText(Pos(p, 0), 128, 82)), "3400");
  EXPECT_DOUBLE_EQ(PosD(p, 0, 97), 1.0);
  // Position 2 from register 138: 20.00 USD at 1.25 is 16.00 in the invoice currency.
  EXPECT_DOUBLE_EQ(PosD(p, 1, 51), 16.0);
  EXPECT_DOUBLE_EQ(PosD(p, 1, 59), 4.0);
  EXPECT_EQ(ff::TrimBlanks(ff::FieldText(Pos(p, 1), 128, 76)), "V07");
  // Amounts of the positions with the 10 % surcharge of position 1 (kind 100).
  EXPECT_DOUBLE_EQ(PosD(p, 0, 30), 48.0);
  EXPECT_DOUBLE_EQ(PosD(p, 0, 98), 4.8);
  EXPECT_DOUBLE_EQ(PosD(p, 0, 31), 50.0);
  EXPECT_DOUBLE_EQ(PosD(p, 0, 100), 5.0);
  EXPECT_DOUBLE_EQ(PosD(p, 1, 30), 62.0);
  EXPECT_DOUBLE_EQ(PosD(p, 1, 31), 64.0);
  EXPECT_EQ(p.RE.row(0).get_data(6), "3");  // the position's first link row
  EXPECT_EQ(p.MuSt.row_count(), 3);
  EXPECT_EQ(Boxen(), std::vector<std::string>{});
}

TEST_F(Rechnung, GrandTotalPerTaxRateAndDifferenceLine) {
  SCPURINV& p = Aufbauen();
  ASSERT_EQ(p.summeRechnungGesamt(2, 0, -1, 0, 0), 1);
  EXPECT_EQ(Boxen(), std::vector<std::string>{});
  // Freight of order 4711 falls on position 1 only.
  EXPECT_DOUBLE_EQ(PosD(p, 0, 35), 12.0);
  EXPECT_DOUBLE_EQ(PosD(p, 0, 36), 12.0);
  EXPECT_DOUBLE_EQ(PosD(p, 1, 36), 0.0);
  // Tax rows: 19 % on 52.80 + 12.00 ordered and 55.00 + 12.00 invoiced, 7 % on 62.00 and 64.00.
  long r19 = p.MultiSteuerFindRow("1 ");
  long r7 = p.MultiSteuerFindRow("2 ");
  ASSERT_EQ(r19, 1);
  ASSERT_EQ(r7, 2);
  EXPECT_NEAR(p.MultiSteuerWert(r19, 11), 64.8, 1e-9);
  EXPECT_NEAR(p.MultiSteuerWert(r19, 20), 67.0, 1e-9);
  EXPECT_NEAR(p.MultiSteuerWert(r19, 21), 12.73, 1e-9);
  EXPECT_NEAR(p.MultiSteuerWert(r7, 21), 4.48, 1e-9);
  EXPECT_NEAR(p.MultiSteuerWert(0, 22), 148.21, 1e-9);
  EXPECT_NEAR(p.MultiSteuerWert(r19, 16), 12.0, 1e-9);  // freight, invoice side, kind 2
  // Header: two rates, so the header net is the computed total.
  EXPECT_DOUBLE_EQ(D(125, 27), 126.80);
  EXPECT_DOUBLE_EQ(D(125, 28), 131.00);
  EXPECT_DOUBLE_EQ(D(125, 37), 16.65);
  EXPECT_DOUBLE_EQ(D(125, 38), 17.21);
  EXPECT_DOUBLE_EQ(D(125, 22), 143.45);
  EXPECT_DOUBLE_EQ(D(125, 23), 148.21);
  EXPECT_DOUBLE_EQ(D(125, 24), 4.76);
  EXPECT_DOUBLE_EQ(D(125, 29), 4.20);
  EXPECT_DOUBLE_EQ(D(125, 32), 114.80);
  EXPECT_DOUBLE_EQ(D(125, 33), 119.00);
  EXPECT_DOUBLE_EQ(D(125, 36), 0.0);
  EXPECT_DOUBLE_EQ(D(125, 86), 0.0);
  EXPECT_DOUBLE_EQ(D(255, 2023), 3.31);
  EXPECT_EQ(p.getS(125, 68), p.leer(128, 76));  // several rates: no header indicator
  EXPECT_EQ(ff::CharAt(p.dd255satz, 305), '*');
  // dd255 sums of kind 2 (freight): ordered, invoiced, difference.
  EXPECT_DOUBLE_EQ(D(255, 46), 12.0);
  EXPECT_DOUBLE_EQ(D(255, 61), 12.0);
  EXPECT_DOUBLE_EQ(D(255, 76), 0.0);
  EXPECT_DOUBLE_EQ(D(255, 226), 12.0);
  // The local-currency copy of an invoice in the local currency is the header itself.
  EXPECT_EQ(p.b1125, p.b125);

  // The supplier's net of the 19 % row is 67.60: the difference goes into a
  // "090" line of that tax code once the invoice is verified.
  p.setToScs(125, 7, "20");
  ff::OverwriteAt(p.b260, 30, ff::FitRight("67.60", 15));
  ASSERT_EQ(p.summeRechnungGesamt(2, 10, -1, 0, r19), 1);
  long z = -1;
  ASSERT_GE(p.getD129(z, "090", "1 "), 0);
  EXPECT_DOUBLE_EQ(D(129, 21), 0.60);
  EXPECT_EQ(p.getS(129, 78), "4");
  EXPECT_NEAR(p.MultiSteuerWert(r19, 20), 67.60, 1e-9);
  EXPECT_DOUBLE_EQ(D(125, 28), 131.60);
  EXPECT_DOUBLE_EQ(D(125, 38), 17.32);
  EXPECT_DOUBLE_EQ(D(125, 23), 148.92);
  EXPECT_DOUBLE_EQ(D(125, 29), 4.80);
}

TEST_F(Rechnung, CreditNoteCopiesCarryTheDocumentSign) {
  SCPURINV& p = Aufbauen("752");
  p.gutschrift = 1;
  ASSERT_EQ(p.summeRechnungGesamt(2, 0, -1, 0, 0), 1);
  EXPECT_DOUBLE_EQ(D(125, 28), 131.00);
  EXPECT_DOUBLE_EQ(ff::FieldNumber(p.b10125, 125, 28), -131.00);
  EXPECT_DOUBLE_EQ(ff::FieldNumber(p.b11125, 125, 23), -148.21);
  EXPECT_DOUBLE_EQ(ff::FieldNumber(p.b1125, 125, 23), 148.21);
  // Program 752 keeps the local-currency and print copies of each position.
  SCString lw = p.RE.row(0).get_data(1, 2), druck = p.RE.row(0).get_data(1, 3);
  EXPECT_DOUBLE_EQ(ff::FieldNumber(lw, 128, 31), 50.0);
  EXPECT_DOUBLE_EQ(ff::FieldNumber(druck, 128, 31), -50.0);
  // Print copies of the sums with "-" in front of a positive value.
  EXPECT_EQ(ff::CharAt(p.dd255satz, 3800 + 61), '-');
}

TEST_F(Rechnung, DownPaymentOfAnEarlierInvoiceIsOffset) {
  // Agreement of order 4711 over 300.00 with tax code 3, of which the
  // down-payment invoice 400 raised 100.00 (state 40).
  recs.SetParameter("MW-13", "00000000V19V19");
  recs.Rec(139, {{1, " "}, {2, "E"}, {3, "4711"}, {4, "9"}, {5, "1"}, {6, "0"}, {11, "300"}, {13, "100"},
                 {15, "0"}, {23, "3"}});
  recs.Rec(140, {{1, " "}, {2, "0"}, {3, "400"}, {4, "1"}, {5, "ANZ-1"}, {7, "40"}, {8, "E 4711"}, {9, "E"},
                 {10, "4711"}, {13, "1"}, {14, "0"}, {17, "100"}, {18, "100"}, {23, "3"}});
  SCPURINV& p = Aufbauen();
  p.anzModus = 2;
  long isn = 0;
  ASSERT_EQ(p.leseBestPos106("E 4711", 0, isn, 1, 1), 1);
  EXPECT_EQ(p.leseANZpos("Neu"), 1);
  ASSERT_EQ(p.ANZ.row_count(), 1);
  SCString zeile = p.ANZ.row(0).get_data(0, 0);
  EXPECT_EQ(ff::FieldText(zeile, 140, 2), "1");
  EXPECT_EQ(ff::FieldText(zeile, 140, 7), "10");
  EXPECT_DOUBLE_EQ(ff::FieldNumber(zeile, 140, 18), -100);
  EXPECT_DOUBLE_EQ(ff::FieldNumber(zeile, 140, 44), 400);
  EXPECT_DOUBLE_EQ(ff::FieldNumber(p.ANZ.row(0).get_data(2, 0), 140, 43), 100);  // offset so far
  EXPECT_DOUBLE_EQ(ff::FieldNumber(p.ANZb.row(0).get_data(0, 0), 139, 15), 100);
  long r3 = p.MultiSteuerFindRow("3 ");
  ASSERT_GT(r3, 0);
  EXPECT_DOUBLE_EQ(p.MultiSteuerWert(r3, 19), -100);
  EXPECT_DOUBLE_EQ(D(125, 43), -100);
  // The totals take each down payment with its own tax code, whatever buffer 140 holds.
  p.setToScs(140, 0, "");
  co.company().ClearCapture();
  ASSERT_EQ(p.summeRechnungGesamt(2, 0, -1, 0, 0), 1);
  EXPECT_EQ(Boxen(), std::vector<std::string>{});
  EXPECT_NEAR(p.MultiSteuerWert(r3, 21), -19, 1e-9);
  EXPECT_DOUBLE_EQ(D(125, 28), 31.00);
  EXPECT_DOUBLE_EQ(D(125, 38), -1.79);
  EXPECT_DOUBLE_EQ(D(125, 23), 29.21);
  EXPECT_DOUBLE_EQ(D(125, 42), -100);
  // Only 80.00 are offset after all.
  long zeileB = -1;
  ASSERT_EQ(p.getANZ("ALLES", 0, zeileB), 1);
  EXPECT_DOUBLE_EQ(D(255, 1730), 100);
  p.SetToDOUBLE(255, 1730, 80);
  ASSERT_EQ(p.setANZbetr(0), 1);
  EXPECT_DOUBLE_EQ(ff::FieldNumber(p.ANZ.row(0).get_data(0, 0), 140, 18), -80);
  EXPECT_DOUBLE_EQ(ff::FieldNumber(p.ANZ.row(0).get_data(2, 0), 140, 43), 80);
  EXPECT_DOUBLE_EQ(ff::FieldNumber(p.ANZb.row(0).get_data(0, 0), 139, 15), 80);
  EXPECT_DOUBLE_EQ(D(125, 43), -80);
  // A second look at the order offers nothing new.
  EXPECT_EQ(p.leseANZpos(""), -1);
  EXPECT_EQ(p.ANZ.row_count(), 1);
}

TEST_F(Rechnung, SaveRestoreAndRemovingAPositionWithItsLines) {
  SCPURINV& p = Aufbauen();
  ASSERT_EQ(p.summeRechnungGesamt(2, 0, -1, 0, 0), 1);
  // A change to a line within the sub-dialog is taken back by the restore.
  ASSERT_EQ(p.RechnungSave(129), 1);
  long z = 1;
  p.getD129(z, "", "");
  p.SetToDOUBLE(129, 25, 99);
  p.setArrayD129(1, -1, "");
  ASSERT_EQ(p.RechnungRestore(129), 1);
  p.getD129(z, "", "");
  EXPECT_DOUBLE_EQ(D(129, 25), 0);
  EXPECT_DOUBLE_EQ(D(125, 28), 131.00);
  // Order counts: both orders have one position.
  EXPECT_EQ(p.setAnzahlPos(2, "", 2, 751), 1);
  EXPECT_EQ(p.getAnzahlPosBST(""), 2);
  EXPECT_EQ(p.setListenBestLief(0), 2);
  // Position 1 leaves the invoice with its two lines of its own.
  Linie(p, 1, "ZU2", "", 5, 5, 1);
  ASSERT_EQ(p.D129.row_count(), 5);
  long bp = 0, re = 0;
  p.getRows(0, 2, bp, re);
  p.getRePos("", bp, re);
  ASSERT_EQ(p.loePos(0, 2), 1);
  EXPECT_EQ(p.D129.row_count(), 3);
  EXPECT_EQ(p.STL_REM.row_count(), 1);
  EXPECT_EQ(p.setAnzahlPos(2, "E 4711       ", 2, 751), 2);
  co.company().ClearCapture();
  EXPECT_EQ(p.loePos(5, 2), 0);
  EXPECT_EQ(Boxen(), (std::vector<std::string>{"F000231:loePos:|row > count"}));
}
