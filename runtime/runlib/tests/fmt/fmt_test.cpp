// Value formats: storage form per format, rounding, overflow, limits,
// stored <-> displayed text.
#include <gtest/gtest.h>

#include "erptest/company.h"
#include "runlib/fmt.h"

namespace {

std::string Fmt(double v, const char* fmt, long mode = 1, long* err = nullptr) {
  EASvcFormatValue rq;
  rq.dWert = v;
  rq.sFormat = fmt;
  rq.lModus = mode;
  long e = SvcFormatValue(rq);
  if (err) *err = e;
  EXPECT_EQ(rq.sErgebnis.GetLength(), 22);
  EXPECT_EQ(e, rq.lFehler);
  std::string s = rq.sErgebnis.str();
  size_t a = s.find_first_not_of(' ');
  return a == std::string::npos ? "" : s.substr(a);
}

TEST(FormatValue, StorageFormPerForm) {
  struct Case {
    double v;
    const char* fmt;
    long mode;
    const char* expect;
    long err;
  } cases[] = {
      {5.5, "N6.2 ", 1, "5.50", 0},
      {-5.5, "N6.2 ", 1, "-5.50", 0},
      {0, "N6.2 ", 1, "0.00", 0},
      {-0.001, "N6.2 ", 1, "0.00", 0},          // no "-0.00"
      {2.675, "N6.2 ", 1, "2.68", 0},           // half away from zero despite binary 2.67499..
      {-2.675, "N6.2 ", 1, "-2.68", 0},
      {0.125, "N3.2", 1, "0.13", 0},
      {0.125, "N3.2", 0, "0.12", 0},            // mode 0 cuts
      {1.2299999999, "N3.2", 0, "1.23", 0},     // after rounding away the binary noise
      {-1.239, "N3.2", 0, "-1.23", 0},          // cut toward zero
      {999999.994, "N6.2", 1, "999999.99", 0},
      {999999.995, "N6.2", 1, "**********************", 1},  // rounds to 7 integer digits
      {1234567, "N6.2", 1, "**********************", 1},
      {42, "N9", 1, "42", 0},
      {42.5, "N9", 1, "43", 0},
      {-42.5, "N9", 1, "-43", 0},
      {7, "n7   ", 1, "7", 0},
      {-7, "n7", 1, "**********************", 3},
      {12345678, "n7", 1, "**********************", 1},
      {0.5, "N5.5", 1, "0.50000", 0},
      {12.3456789, "N12.8", 1, "12.34567890", 0},
      {1234567.125, "N9.2", 1, "1234567.13", 0},
      {0.1 + 0.2, "N3.1", 0, "0.3", 0},
      {999.9999996, "N3.6", 1, "**********************", 1},
      {1e30, "N9", 1, "**********************", 1},
      {1, "X9", 1, "**********************", 2},
      {1, "", 1, "**********************", 2},
      {1, "C10", 1, "**********************", 2},
      {260316, "D", 1, "260316", 0},
      {20260316, "d", 1, "20260316", 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.fmt) + " " + std::to_string(c.v) + " mode " + std::to_string(c.mode));
    long err = -1;
    EXPECT_EQ(Fmt(c.v, c.fmt, c.mode, &err), c.expect);
    EXPECT_EQ(err, c.err);
  }
}

TEST(FormatValue, RoundHalfAway) {
  EXPECT_DOUBLE_EQ(rt::RoundHalfAway(2.675, 2), 2.68);
  EXPECT_DOUBLE_EQ(rt::RoundHalfAway(-2.5, 0), -3);
  EXPECT_DOUBLE_EQ(rt::RoundHalfAway(1.005, 2), 1.01);
  EXPECT_DOUBLE_EQ(rt::RoundHalfAway(12345678.905, 2), 12345678.91);
  EXPECT_DOUBLE_EQ(rt::RoundHalfAway(0.0049, 2), 0.0);
}

TEST(FormatValue, ResultIsRightAlignedIn22) {
  EASvcFormatValue rq;
  rq.dWert = 1.5;
  rq.sFormat = "N6.2 ";
  SvcFormatValue(&rq);
  EXPECT_EQ(rq.sErgebnis.str(), std::string(18, ' ') + "1.50");
  EXPECT_EQ(rt::FormatField(1.5, "N6.2", 6), "  1.50");
  bool ok = true;
  EXPECT_EQ(rt::FormatField(1e9, "N6.2", 4, &ok), "****");
  EXPECT_FALSE(ok);
}

TEST(FormatValue, ExtFormatFillCharacter) {
  struct Case {
    double v;
    const char* fmt;
    const char* expect;
    bool ok;
  } cases[] = {
      {42, "U(0)6", "000042", true}, {42, "U(*)4", "**42", true}, {42, "U6", "    42", true},
      {123456, "U(0)6", "123456", true}, {1234567, "U(0)6", "******", false}, {-1, "U(0)3", "***", false},
      {42, "U(0", "*", false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.fmt);
    SCString r;
    long e = rt::ExtFormat(r, c.v, c.fmt);
    EXPECT_EQ(r.str(), c.expect);
    EXPECT_EQ(e == 0, c.ok);
  }
}

TEST(FormatLimits, HighLowSizes) {
  struct Case {
    const char* fmt;
    const char* high;
    const char* low;
    long usize, fsize;
  } cases[] = {
      {"N6.2 ", " 999999.99", "      0.00", 10, 10},
      {"N9   ", " 999999999", "         0", 10, 10},  // room for the sign
      {"n7   ", "9999999", "      0", 7, 7},
      {"U(0)4", "9999", "0000", 4, 4},
      {"D    ", "991231", "000000", 6, 8},
      {"d    ", "99991231", "00000000", 8, 10},
      {"C5   ", "\xFF\xFF\xFF\xFF\xFF", "     ", 5, 5},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.fmt);
    SCString h, l;
    EXPECT_EQ(FmtQueryUHigh(h, c.fmt), 0);
    EXPECT_EQ(h.str(), c.high);
    EXPECT_EQ(FmtQueryULow(l, c.fmt), 0);
    EXPECT_EQ(l.str(), c.low);
    EXPECT_EQ(FmtQueryUSize(c.fmt), c.usize);
    EXPECT_EQ(FmtQueryFSize(c.fmt), c.fsize);
    SCString n;
    FmtQueryUNull(n, c.fmt);
    EXPECT_EQ(n.str(), c.low);
  }
  SCString x;
  EXPECT_NE(FmtQueryUHigh(x, "Q3"), 0);
  EXPECT_DOUBLE_EQ(FmtQueryFMax("N3.2"), 999.99);
  // The "smallest positive quantity" callers build from the low value.
  SCString low = FmtQueryULow("N9.3");
  low[low.GetLength() - 1] = '1';
  EXPECT_EQ(FmtCompareUText(low, "0.001", "N9.3"), 0);
}

class FormatText : public ::testing::Test {
 protected:
  erptest::TestCompany co;  // regional settings: "," and "."
};

TEST_F(FormatText, StoredToDisplayedAndBack) {
  struct Case {
    const char* fmt;
    const char* stored;
    const char* shown;
  } cases[] = {
      {"D", "260316", "16.03.26"},
      {"d", "20260316", "16.03.2026"},
      {"dJJJJ-MM-TT", "20260316", "2026-03-16"},
      {"N9.2", "  1234.50", "1234,50"},
      {"C10", "Abc       ", "Abc       "},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.fmt);
    SCString out;
    EXPECT_EQ(FmtFormatText(c.stored, out, c.fmt, 0), 0);
    EXPECT_EQ(out.str(), c.shown);
  }
  struct Back {
    const char* fmt;
    const char* shown;
    const char* stored;
    long err;
  } back[] = {
      {"D", "16.03.26", "260316", 0},
      {"D", "1.3.26", "260301", 0},
      {"d", "16.03.26", "20260316", 0},
      {"d", "16.03.85", "19850316", 0},
      {"d", "16032026", "20260316", 0},
      {"D", "00.00.00", "000000", 0},
      {"d", "", "00000000", 0},
      {"d", "31.02.2026", "31.02.2026", 1},
      {"d", "kein Datum", "kein Datum", 1},
      {"dJJJJ-MM-TT", "2026-03-16", "20260316", 0},
      {"N6.2", "1.234,5", "   1234.50", 0},
      {"N6.2", "-3,456", "     -3.46", 0},
      {"N6.2", "", "      0.00", 0},
      {"N6.2", "12a", "12a", 1},
      {"N2", "123", "123", 1},
  };
  for (auto& c : back) {
    SCOPED_TRACE(std::string(c.fmt) + " '" + c.shown + "'");
    SCString out;
    EXPECT_EQ(FmtUnFormatText(out, c.shown, c.fmt, 0), c.err);
    EXPECT_EQ(out.str(), c.stored);
  }
}

TEST(FormatCompare, ByValueForNumbersByTextOtherwise) {
  EXPECT_EQ(FmtCompareUText("  10.00", "9.5", "N6.2"), 1);
  EXPECT_EQ(FmtCompareUText("   0.00", "", "N6.2"), 0);
  EXPECT_EQ(FmtCompareUText("-1", "0", "N6.2"), -1);
  EXPECT_EQ(FmtCompareUText("ABC  ", "ABC", "C5"), 0);
  EXPECT_EQ(FmtCompareUText("ABD", "ABC", "C5"), 1);
  EXPECT_EQ(FmtCompareUText("20260101", "20251231", "d"), 1);
}

}  // namespace
