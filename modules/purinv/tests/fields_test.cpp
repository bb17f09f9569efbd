// Single field events of the verification on the program object: the
// price-check mask of 745 (acceptance flag, date range, exchange rate, goods
// value, a value that is no number) and the invoice text key.
#include "fixture.h"

using purinvtest::Programm;
namespace ff = frame::fields;

namespace {

class Felder : public Programm {
 protected:
  long Feld(SCPURINV& p, long feld, long ereignis = 1) {
    p.aktFeld = feld;
    p.ereignisCode = ereignis;
    p.weiter();
    long rc = 0;
    if (p.pgmNr == 745) {
      EXPECT_TRUE(p.pruefFeld745(rc)) << feld;
    } else {
      EXPECT_TRUE(p.pruefFeld(rc)) << feld;
    }
    return rc;
  }
  bool Gezeigt(const std::string& text) {
    auto b = Boxen();
    for (const auto& x : b)
      if (x.rfind(text, 0) == 0) return true;
    return false;
  }
};

TEST_F(Felder, AcceptanceFlagOfAPositionNotMarkedForCorrection) {
  auto& p = Start("745");
  p.setToScs(128, 91, "1");
  ff::OverwriteAt(p.dd255satz, 1441, "1");
  EXPECT_EQ(Feld(p, 580), 0);
  EXPECT_TRUE(Gezeigt("F000130"));
  EXPECT_EQ(ff::CharAt(p.dd255satz, 1441), '0');
  // Marked "2": the flag stays.
  p.setToScs(128, 91, "2");
  ff::OverwriteAt(p.dd255satz, 1441, "1");
  EXPECT_EQ(Feld(p, 580), 0);
  EXPECT_EQ(ff::CharAt(p.dd255satz, 1441), '1');
}

TEST_F(Felder, DateRangeCorrectedFromEitherSide) {
  auto& p = Start("745");
  struct Fall {
    long feld;
    const char *von, *bis, *vonNeu, *bisNeu, *meldung;
    long weiterFeld;
  };
  const Fall faelle[] = {{581, "20260401", "20260301", "20260401", "20260401", "M000012", 1},
                         {582, "20260401", "20260301", "20260301", "20260301", "M000013", 101},
                         {582, "20260201", "20260301", "20260201", "20260301", "", 1}};
  for (const auto& f : faelle) {
    ff::OverwriteAt(p.dd255satz, 1444, f.von);
    ff::OverwriteAt(p.dd255satz, 1452, f.bis);
    EXPECT_EQ(Feld(p, f.feld), 0);
    EXPECT_EQ(ff::MidPadded(p.dd255satz, 1444, 8), f.vonNeu) << f.feld << f.von;
    EXPECT_EQ(ff::MidPadded(p.dd255satz, 1452, 8), f.bisNeu) << f.feld << f.von;
    EXPECT_EQ(p.fFeld, f.weiterFeld);
    if (*f.meldung) {
      EXPECT_TRUE(Gezeigt(f.meldung)) << f.meldung;
    }
  }
}

TEST_F(Felder, ExchangeRateZeroIsRefusedAndAChangedRateReachesTheRows) {
  auto& p = Start("745");
  p.SetToDOUBLE(125, 19, 1.25);
  p.bM125 = p.b125;
  p.SetToDOUBLE(125, 19, 0);
  EXPECT_EQ(Feld(p, 125519), 0);
  EXPECT_DOUBLE_EQ(p.getD(125, 19), 1.25);
  EXPECT_EQ(p.fCode, 5);
  EXPECT_EQ(p.fFeld, 0);
  // A changed rate while the list is still empty: its date, the next field
  // (the rows are covered by the price-check tests).
  p.aktZeile = -1;
  p.stlGalZeile = -1;
  p.SetToDOUBLE(125, 19, 1.5);
  EXPECT_EQ(Feld(p, 125519), 0);
  EXPECT_FALSE(ff::IsBlank(p.getS(125, 20)));
  EXPECT_EQ(p.fCode, 5);
  EXPECT_EQ(p.fFeld, 1);
  EXPECT_DOUBLE_EQ(p.getD(-125, 19), 1.5);
}

TEST_F(Felder, GoodsValueGivesTheAmountAndBadInputIsReset) {
  auto& p = Start("745");
  p.setToScs(128, 0, "");
  p.SetToDOUBLE(128, 62, 10);
  p.SetToDOUBLE(128, 104, 50);
  p.SetToDOUBLE(128, 105, 5);
  p.bM128 = p.b128;
  p.SetToDOUBLE(128, 104, 0);
  p.SetToDOUBLE(128, 105, 5);
  EXPECT_EQ(Feld(p, 128604), 0);
  EXPECT_DOUBLE_EQ(p.getD(128, 31), 0);
  // A value typed that is no number goes back to its before-copy.
  p.bM128 = p.b128;
  p.setToScs(128, 31, "12x");
  EXPECT_EQ(Feld(p, 128531), 0);
  EXPECT_DOUBLE_EQ(p.getD(128, 31), 0);
  EXPECT_EQ(p.fFeld, 0);
}

TEST_F(Felder, BlankTextKeyGetsATimeStampAndAnEmptyTextIsNotKept) {
  auto& p = Start();
  p.setToScs(255, 1300, "");
  EXPECT_EQ(Feld(p, 5), 0);
  EXPECT_EQ(p.getS(255, 1300).Left(3), "$MR");
  EXPECT_TRUE(ff::IsBlank(p.getS(125, 55))) << "an empty text does not store its key";
}

TEST_F(Felder, FromToFieldsOfTheReceiptSelection) {
  auto& p = Start();
  struct Fall {
    long feld;
    const char *von, *bis, *vonNeu, *bisNeu;
    long weiterFeld;
  };
  // Part numbers at 1000/1025, the part field 11 at 1060/1064 (four
  // characters between them).
  const Fall faelle[] = {{200, "B", "A", "B", "B", 1}, {201, "B", "A", "A", "A", 101}, {201, "A", "B", "A", "B", 1},
                         {205, "L2", "L1", "L1", "L1", 101}};
  for (const auto& f : faelle) {
    const long pv = f.feld <= 201 ? 1000 : 1060, pb = f.feld <= 201 ? 1025 : 1064;
    const long len = f.feld <= 201 ? DDl(6, 3) : 4;
    ff::OverwriteAt(p.dd255satz, pv, ff::FitLeft(f.von, len));
    ff::OverwriteAt(p.dd255satz, pb, ff::FitLeft(f.bis, len));
    EXPECT_EQ(Feld(p, f.feld), 0);
    EXPECT_EQ(ff::TrimBlanks(ff::MidPadded(p.dd255satz, pv, len)), f.vonNeu) << f.feld << f.von;
    EXPECT_EQ(ff::TrimBlanks(ff::MidPadded(p.dd255satz, pb, len)), f.bisNeu) << f.feld << f.von;
    EXPECT_EQ(p.fFeld, f.weiterFeld) << f.feld << f.von;
  }
}

TEST_F(Felder, PositionUnitWithoutConversionAndFactorZero) {
  auto& p = Start();
  p.setToScs(128, 0, "");
  p.setToScs(128, 19, "T-1");
  p.setToScs(128, 68, "ST");
  p.setToScs(128, 52, "ST");
  p.SetToDOUBLE(128, 54, 1);
  p.b128Start = p.b128;
  p.bM128 = p.b128;
  // A unit without a conversion record: F000244, the unit goes back.
  p.setToScs(128, 52, "KG");
  EXPECT_EQ(Feld(p, 128052), 0);
  EXPECT_TRUE(Gezeigt("F000244"));
  EXPECT_EQ(ff::TrimBlanks(p.getS(128, 52)), "ST");
  EXPECT_EQ(p.fCode, 1);
  EXPECT_EQ(p.fFeld, 0);
  // A second factor of 0: F000027, the factor goes back, the cursor stays.
  p.SetToDOUBLE(128, 54, 0);
  EXPECT_EQ(Feld(p, 128054), 0);
  EXPECT_TRUE(Gezeigt("F000027"));
  EXPECT_DOUBLE_EQ(p.getD(128, 54), 1);
  EXPECT_EQ(p.fCode, 5);
  EXPECT_EQ(p.fFeld, 0);
  // Price-correction mark 1 on a position without a receipt: F751030.
  p.setToScs(128, 91, "1");
  EXPECT_EQ(Feld(p, 128091), 0);
  EXPECT_TRUE(Gezeigt("F751030"));
  EXPECT_EQ(p.getS(128, 91), "0");
}

TEST_F(Felder, BadHeaderInputGoesBackToTheBeforeCopy) {
  auto& p = Start();
  p.setToScs(125, 14, "20260316");
  p.setToScs(125, 46, "20260316");
  p.setToScs(125, 18, "EUR");
  p.SetToDOUBLE(125, 19, 1);
  p.SetToDOUBLE(125, 23, 119);
  p.setToScs(125, 45, "");
  p.bM125 = p.b125;
  struct Fall {
    long feld;
    const char* wert;
    const char* meldung;  // "" = a beep only
    long fCode;
  };
  const Fall faelle[] = {
      {14, "99999999", "F000062", 37},  // date out of range
      {23, "12a.5", "", 5},             // no number
      {19, "0", "", 5},                 // rate 0
      {45, "ZZ9", "F000237", 5},        // unknown payment terms: reset, header accepted
      {86, "500", "F751054", 37},       // deviation above the invoice amount
  };
  for (const auto& f : faelle) {
    const SCString vorher = p.getS(125, f.feld);
    p.setToScs(125, f.feld, f.wert);
    EXPECT_EQ(Feld(p, 125000 + f.feld), 0) << f.feld;
    EXPECT_EQ(p.getS(125, f.feld), vorher) << f.feld;
    EXPECT_EQ(p.fCode, f.fCode) << f.feld;
    if (*f.meldung) {
      EXPECT_TRUE(Gezeigt(f.meldung)) << f.feld << ::testing::PrintToString(Boxen());
    }
  }
  // A state of 60 typed, and any change once the state is 60.
  p.setToScs(125, 7, "60");
  EXPECT_EQ(Feld(p, 125007), 0);
  EXPECT_TRUE(Gezeigt("F751033"));
  p.setToScs(-125, 7, "60");
  p.setToScs(125, 7, "20");
  EXPECT_EQ(Feld(p, 125007), 0);
  EXPECT_TRUE(Gezeigt("F751002"));
  EXPECT_EQ(p.getS(125, 7), "60");
}

}  // namespace
