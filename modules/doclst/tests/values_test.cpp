// The list value procedure on one document: the thirteen position columns
// of every list kind, the sign rule of credit documents and the status mark
// with SUMKOMM, the header charges of a document end, an amount that does
// not fit its slot, and a VAT read that fails with a database error.
#include "fixture.h"
#include "frame/fields.h"

namespace doclsttest {
namespace {

using frame::fields::MidPadded;
using frame::fields::TrimBlanks;

class Werte : public Liste {
 protected:
  // The program with a document of the home currency, its position (price
  // 10.00, 5 ordered, 3 open, 2 delivered, amounts 25 = 50.00, 27 = 20.00,
  // 51 = 6.00, 10 %, both marks) and its disposition, after modes 1 and 2.
  SCDOCLST& Beleg(const erptest::FieldValues& kopf = {}, const erptest::FieldValues& pos = {}) {
    Laden("param MW-10001 | @9=00000000 | @17=019 | @20=019\nparam MWST 019 | @9= 19.00 | @65=V\n");
    SCDOCLST& p = Programm();
    p.listenStart();
    erptest::FieldValues k{{1, "4360001"}, {7, "A"}, {13, "10001"}, {49, "EUR"}, {76, "001"}, {94, "1"}};
    k.insert(k.end(), kopf.begin(), kopf.end());
    p.kopfSatz = erptest::Record(38, k);
    erptest::FieldValues ps{{1, "K"},   {3, "30"},   {9, "K"},  {10, "4360001"}, {11, "10"}, {17, "1"},
                            {18, "1"},  {23, "10"},  {25, "50"}, {27, "20"},     {30, "10"}, {48, "1"},
                            {49, "0"},  {51, "6"},   {57, "1"}};
    ps.insert(ps.end(), pos.begin(), pos.end());
    p.posSatz = erptest::Record(47, ps);
    p.dispoSatz = erptest::Record(23, {{22, "5"}, {23, "3"}, {24, "2"}, {26, "2"}, {27, "2"}, {37, "1"}});
    long modus = 1;
    p.listenWerte(modus);
    return p;
  }
  static std::string Spalte(const SCDOCLST& p, long pos) { return TrimBlanks(p.mp(pos, 15)).str(); }
};

struct ArtFall {
  long art;
  const char* feld2;
  const char* feld3;
  const char* feld57;
  const char* feld27;
  bool vorherArt1;  // a kind-1 position first (the kind-6 bases)
  const char* spalten[13];
  const char* mark3;
};

// Columns 1000 (line value), 1015, 1030, 1045 (mark 17), 1060 (mark 18),
// 1075 (both), 1090, 1105, 1120 (remainders with marks), 1135 (remainder),
// 1150 (field-51 share), 1165 (field-27 amount), 1180 (field 25, kind 7).
const ArtFall kArten[] = {
    {1, "", "30", "1", "20", false,
     {"50.00", "50.00", "0.00", "50.00", "50.00", "50.00", "30.00", "30.00", "30.00", "30.00", "2.40", "20.00", "0.00"}, " "},
    {1, "", "30", "0", "20", false,
     {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}, " "},
    {1, "E", "30", "1", "20", false,
     {"50.00", "50.00", "0.00", "50.00", "50.00", "50.00", "0.00", "0.00", "0.00", "0.00", "2.40", "20.00", "0.00"}, " "},
    {2, "", "30", "1", "20", false,
     {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "30.00", "0.00", "0.00", "0.00"}, " "},
    {3, "", "30", "1", "20", false,
     {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}, " "},
    {4, "", "30", "0", "20", false,
     {"50.00", "50.00", "0.00", "50.00", "50.00", "50.00", "30.00", "30.00", "30.00", "30.00", "2.40", "20.00", "0.00"}, " "},
    {4, "", "30", "1", "20", false,
     {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}, " "},
    {5, "", "30", "1", "20", false,
     {"50.00", "0.00", "50.00", "50.00", "50.00", "50.00", "50.00", "50.00", "50.00", "50.00", "0.00", "0.00", "0.00"}, " "},
    {5, "E", "50", "1", "20", false,
     {"50.00", "0.00", "50.00", "50.00", "50.00", "50.00", "0.00", "0.00", "0.00", "0.00", "0.00", "50.00", "0.00"}, " "},
    {6, "", "30", "1", "0", true,
     {"3.00", "5.00", "0.00", "5.00", "5.00", "5.00", "3.00", "3.00", "3.00", "3.00", "2.00", "2.00", "0.00"}, "1"},
    {7, "", "30", "1", "20", false,
     {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "50.00"}, " "},
    {7, "E", "60", "1", "20", false,
     {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "50.00", "50.00"}, " "},
    {8, "", "30", "1", "20", false,
     {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}, " "},
};

TEST_F(Werte, ThirteenPositionColumnsPerListKind) {
  for (const ArtFall& f : kArten) {
    SCOPED_TRACE("kind " + std::to_string(f.art) + " field 2 '" + f.feld2 + "' field 57 " + f.feld57);
    SCDOCLST& p = Beleg({}, {{2, f.feld2}, {3, f.feld3}, {57, f.feld57}, {27, f.feld27}});
    if (f.vorherArt1) {
      const SCString pos = p.posSatz;
      p.posSatz = erptest::Record(47, {{1, "K"}, {9, "K"}, {10, "4360001"}, {11, "10"}, {23, "10"}, {27, "20"},
                                       {48, "1"}, {49, "0"}, {57, "1"}});
      p.posArt = 1;
      long drei = 3;
      p.listenWerte(drei);
      p.posSatz = pos;
    }
    p.posArt = f.art;
    long modus = 3;
    p.listenWerte(modus);
    EXPECT_EQ(p.ergebnis, 0);
    for (long i = 0; i < 13; ++i) EXPECT_EQ(Spalte(p, 1000 + 15 * i), f.spalten[i]) << "column " << 1000 + 15 * i;
    if (f.art == 6) {
      EXPECT_EQ(p.mp(3, 1).str(), f.mark3);
    }
    TearDown();
  }
}

TEST_F(Werte, CreditDocumentsCountNegativelyAndTheStatusMarkNeedsSumkomm) {
  struct Fall {
    const char* feld7;
    const char* feld8;
    bool sumKomm;
    double lauf1400, lauf1810;
    const char* zeichen1805;
  };
  // Header field 7 = GV_rest character 23 ("G"): sign -1; header field 8 =
  // character 28 ("Q"): no run totals unless SUMKOMM puts "1" at 202.
  const Fall faelle[] = {{"A", "", false, 20, 0, "0"},
                         {"G", "", false, -20, 20, "1"},
                         {"A", "Q", false, 0, 0, "0"},
                         {"A", "Q", true, 20, 0, "0"}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::string("field 7 ") + f.feld7 + " field 8 " + f.feld8);
    Einstellungen(f.sumKomm ? "[DOCLST]\nSUMKOMM=y\n" : "");
    SCDOCLST& p = Beleg({{7, f.feld7}, {8, f.feld8}});
    p.dispoSatz = erptest::Record(23, {{22, "5"}, {23, "4"}, {27, "2"}, {37, "1"}});
    p.posArt = 1;
    long modus = 3;
    p.listenWerte(modus);
    EXPECT_DOUBLE_EQ(p.ls.b1400, f.lauf1400);
    EXPECT_DOUBLE_EQ(p.ls.b1810, f.lauf1810);
    EXPECT_EQ(p.mp(1805, 1).str(), f.zeichen1805);
    // The document's own totals stay positive.
    EXPECT_DOUBLE_EQ(p.bs.betrag27, 20);
    // With the status mark the remainder is the open quantity's value.
    EXPECT_EQ(Spalte(p, 1135), *f.feld8 == 'Q' ? "40.00" : "30.00");
    TearDown();
  }
}

TEST_F(Werte, DocumentEndWithFreightAndPercentageCharge) {
  // Freight 25.00 (field 91) and 3 % (field 85 = -3) on the marked values.
  SCDOCLST& p = Beleg({{91, "25"}, {85, "-3"}, {90, "100"}, {97, "40"}});
  p.posArt = 1;
  long modus = 3;
  p.listenWerte(modus);
  modus = 4;
  p.listenWerte(modus);
  EXPECT_EQ(Spalte(p, 1200), "50.00");    // sum of line values
  EXPECT_EQ(Spalte(p, 1515), "25.00");    // charge 1 as given
  EXPECT_EQ(Spalte(p, 2036), "1.50");     // 3 % of 50.00
  EXPECT_EQ(Spalte(p, 1545), "76.50");    // line values with both charges
  EXPECT_EQ(Spalte(p, 1530), "25.00");    // remainder part of the freight
  EXPECT_EQ(Spalte(p, 2052), "0.90");     // 3 % of the remainder 30.00
  EXPECT_EQ(Spalte(p, 1575), "55.90");
  EXPECT_EQ(p.mp(1396, 1).str(), "1");    // charge 2 from its percentage
  EXPECT_EQ(Spalte(p, 1445), "55.90");    // run remainder with the header parts
  EXPECT_EQ(Spalte(p, 2234), "100.00");   // run sum of header field 90
}

TEST_F(Werte, AValueOverflowingItsSlotSetsTheLegendOnceAndGoesOn) {
  SCDOCLST& p = Beleg({}, {{23, "99999999"}});
  p.dispoSatz = erptest::Record(23, {{22, "99999"}, {37, "1"}});
  p.posArt = 1;
  long modus = 3;
  p.listenWerte(modus);
  EXPECT_EQ(p.ergebnis, 1);
  EXPECT_EQ(MidPadded(p.listenZeile, 260, 20).str(), "*** = Feldueberlauf ");
  EXPECT_EQ(p.mp(1000, 15).str(), std::string(15, '*'));
  // The values that fit are written all the same.
  EXPECT_EQ(Spalte(p, 1165), "20.00");
}

TEST_F(Werte, ZeroQuantityOfKindSixGivesZeroNotADivision) {
  SCDOCLST& p = Beleg({}, {{28, "12"}, {111, "1"}});
  p.posArt = 6;
  long modus = 3;
  p.listenWerte(modus);
  EXPECT_EQ(p.ergebnis, 0);
  EXPECT_DOUBLE_EQ(p.pw.menge24, 0);
  EXPECT_DOUBLE_EQ(p.pw.menge26, 0);
}

TEST_F(Werte, MissingVatRecordLeavesTheRateBlankAndGoesOn) {
  SCDOCLST& p = Beleg({{76, "999"}});
  p.posArt = 1;
  long modus = 3;
  p.listenWerte(modus);
  EXPECT_EQ(p.ergebnis, 0);
  EXPECT_EQ(p.mp(860, 6).str(), "      ");
  EXPECT_EQ(Boxen("M000045"), 1u);
  EXPECT_EQ(Spalte(p, 1000), "50.00");
}

}  // namespace
}  // namespace doclsttest
