// BASIC builtins of the program base at their boundaries, and code pages.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

#include "erptest/company.h"
#include "runlib/b2c.h"
#include "runlib/dos.h"

namespace {

using B = _iSCB2C;

struct ValCase {
  const char* text;
  double value;
};

TEST(Builtins, ValReadsTheLeadingNumber) {
  const ValCase cases[] = {
      {"1.5E3", 1500},  {"1.5e-2", 0.015}, {"", 0},      {"   ", 0},   {"abc", 0},    {" -3", -3},
      {"12abc", 12},    {"  +7.25", 7.25}, {".5", 0.5},  {"-.5", -0.5}, {"1D2", 100}, {"3E", 3},
      {"-", 0},         {"1.2.3", 1.2},    {"0042", 42}, {"1,5", 1},    {"\t8", 8},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(B::VAL(c.text), c.value) << '"' << c.text << '"';
}

TEST(Builtins, ValAndStrIgnoreTheProcessLocale) {
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  std::string keep = old ? old : "C";
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale installed";
  EXPECT_DOUBLE_EQ(B::VAL("1.5"), 1.5);
  EXPECT_EQ(B::STR(1.5), " 1.5");
  std::setlocale(LC_NUMERIC, keep.c_str());
}

TEST(Builtins, StrHasTheSignPlace) {
  const std::pair<double, const char*> cases[] = {
      {0, " 0"},          {-0.0, " 0"},    {5, " 5"},   {-5, "-5"},        {1.5, " 1.5"},
      {-2.25, "-2.25"},   {0.1, " 0.1"},   {1e20, " 1e+20"}, {123456789012.0, " 123456789012"},
      {0.1 + 0.2, " 0.3"}, {1.0 / 3, " 0.333333333333333"},
  };
  for (const auto& [v, s] : cases) EXPECT_EQ(B::STR(v), s) << v;
}

TEST(Builtins, MidLeftRightAtTheEdges) {
  SCString s("ABCDEF");
  EXPECT_EQ(B::MID(SCString(s), 3, 2), "CD");
  EXPECT_EQ(B::MID(SCString(s), 5, 10), "EF");  // beyond the end: cut
  EXPECT_EQ(B::MID(SCString(s), 7, 1), "");     // starts behind the end
  EXPECT_EQ(B::MID(SCString(s), 3), "CDEF");    // no length: to the end
  EXPECT_EQ(B::MID(SCString(s), 2, 0), "");
  EXPECT_EQ(B::LEFT(s, 10), "ABCDEF");
  EXPECT_EQ(B::LEFT(s, 0), "");
  EXPECT_EQ(B::RIGHT(s, 2), "EF");
  EXPECT_EQ(B::RIGHT(s, 99), "ABCDEF");
  EXPECT_EQ(B::LEN(SCString()), 0);
}

TEST(Builtins, MidAssignmentOverwritesInPlace) {
  struct Case {
    long pos, len;
    const char* value;
    const char* result;
  } cases[] = {
      {2, 3, "xyz", "AxyzEF"},    // exact window
      {2, 3, "xy", "AxyDEF"},     // shorter value: only its bytes
      {2, 2, "wxyz", "AwxDEF"},   // longer value: cut to the window
      {5, 5, "12345", "ABCD12"},  // window cut at the end: length never changes
      {9, 2, "zz", "ABCDEF"},     // behind the end: nothing
      {1, -1, "0123456789", "012345"},
  };
  for (const auto& c : cases) {
    SCString s("ABCDEF");
    B::MID(s, c.pos, c.len) = c.value;
    EXPECT_EQ(s, c.result) << c.pos << "," << c.len << " " << c.value;
    EXPECT_EQ(s.GetLength(), 6);
  }
}

TEST(Builtins, InstrWithStart) {
  SCString s("ABCABC");
  EXPECT_EQ(B::INSTR(s, "BC"), 2);
  EXPECT_EQ(B::INSTR(3, s, "BC"), 5);
  EXPECT_EQ(B::INSTR(6, s, "BC"), 0);
  EXPECT_EQ(B::INSTR(7, s, "C"), 0);
  EXPECT_EQ(B::INSTR(0, s, "A"), 1);
  EXPECT_EQ(B::INSTR(s, "X"), 0);
  EXPECT_EQ(B::INSTR(s, ""), 1);
  EXPECT_EQ(B::INSTR(SCString(), ""), 0);
}

TEST(Builtins, FixIntIntegerOfNegatives) {
  EXPECT_EQ(B::FIX(-2.7), -2);
  EXPECT_EQ(B::INT(-2.7), -3);
  EXPECT_EQ(B::INTEGER(-2.7), -2);
  EXPECT_EQ(B::FIX(2.7), 2);
  EXPECT_EQ(B::INT(2.7), 2);
  EXPECT_EQ(B::INTEGER(1e300), std::numeric_limits<long>::max());  // no undefined overflow
  EXPECT_EQ(B::INTEGER(std::nan("")), 0);
}

TEST(Builtins, StringsSpaceChrAscTrim) {
  EXPECT_EQ(B::SPACE(3), "   ");
  EXPECT_EQ(B::SPACE(-1), "");
  EXPECT_EQ(B::STRINGS(3, '*'), "***");
  EXPECT_EQ(B::STRINGS(2, SCString("xy")), "xx");
  EXPECT_EQ(B::CHR(0x84), SCString("\x84"));
  EXPECT_EQ(B::ASC(SCString("\x84")), 0x84);
  EXPECT_EQ(B::ASC(SCString()), 0);
  EXPECT_EQ(B::LTRIM("  a b  "), "a b  ");
  EXPECT_EQ(B::RTRIM("  a b  "), "  a b");
}

TEST(Builtins, UcaseOfUmlauts) {
  EXPECT_EQ(B::UCASE("Größe äöü"_dos), "GRÖßE ÄÖÜ"_dos);
  EXPECT_EQ(B::UCASE("éàçñ"_dos), "ÉÀÇÑ"_dos);
  EXPECT_EQ(B::LCASE("ÄÖÜ"_dos), "äöü"_dos);
  EXPECT_EQ(SCString("STRAßE"_dos).CompareNoCase("straße"_dos), 0);
}

TEST(Builtins, DateAndTimeForms) {
  erptest::TestCompany co("2026-03-16");
  rt::PinNow({2026, 3, 5, 7, 4, 9});
  EXPECT_EQ(B::DATE(), "03-05-2026");
  EXPECT_EQ(B::TIME(), "07:04:09");
}

TEST(Builtins, StringIndexOutsideIsABasicError) {
  SCString s("AB");
  EXPECT_EQ(s.GetAt(1), 'B');
  try {
    s.GetAt(2);
    FAIL();
  } catch (const rt::BasicError& e) {
    EXPECT_EQ(e.number(), 9);
  }
}

// ---- code pages ----

TEST(CodePages, DosLiteralGivesCp850Bytes) {
  EXPECT_STREQ("äöüÄÖÜß"_dos, "\x84\x94\x81\x8E\x99\x9A\xE1");
  EXPECT_STREQ("Lieferschein für"_dos, "Lieferschein f\x81r");
  EXPECT_STREQ("€ and 😀"_dos, "? and ?");  // not in CP850
  const char* a = "für"_dos;
  const char* b = "für"_dos;
  EXPECT_EQ(a, b);  // one static array per literal
  static_assert(rt::Cp850FromUnicode(U'ü') == 0x81);
}

TEST(CodePages, RoundTripsBetweenDosAndWindows) {
  const std::string dos = "\x84\x94\x81\x8E\x99\x9A\xE1\x82";  // äöüÄÖÜßé
  const std::string win = "\xE4\xF6\xFC\xC4\xD6\xDC\xDF\xE9";
  EXPECT_EQ(rt::Cp850ToCp1252(dos), win);
  EXPECT_EQ(rt::Cp1252ToCp850(win), dos);
  SCString s(dos);
  s.AscToIso();
  EXPECT_EQ(s.str(), win);
  s.IsoToAsc();
  EXPECT_EQ(s.str(), dos);
  // every byte that both code pages know survives the round trip
  for (int b = 0x80; b < 0x100; ++b) {
    std::string one(1, static_cast<char>(b));
    std::string there = rt::Cp850ToCp1252(one);
    if (there != "?") {
      EXPECT_EQ(rt::Cp1252ToCp850(there), one) << b;
    }
  }
  EXPECT_EQ(rt::Cp1252ToCp850("\x80"), "?");  // the euro sign has no DOS byte
  EXPECT_EQ(rt::Utf8ToCp850("Straße"), "Stra\xE1" "e");
  EXPECT_EQ(rt::Cp850ToUtf8("Stra\xE1" "e"), "Straße");
}

TEST(CodePages, InPlaceConversionWithLengthKeepsNuls) {
  char buf[4] = {'\xE4', '\0', '\xFC', 'x'};
  SCString::pchIsoToAsc(buf, 4);
  EXPECT_EQ(std::string(buf, 4), std::string("\x84\0\x81x", 4));
}

}  // namespace
