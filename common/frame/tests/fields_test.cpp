// Field and text helpers shared by the modules: each table sets the variants
// of one rule side by side, so a case shows where they part.
#include "frame/fields.h"

#include <gtest/gtest.h>

#include <tuple>

#include "erptest/company.h"
#include "runlib/appl.h"
#include "runlib/dd.h"
#include "runlib/dos.h"
#include "runlib/globals.h"
#include "runlib/record_types.h"

namespace {

using namespace frame::fields;

// ---- Texts ----

TEST(FieldsText, TrimBlanksLeavesTabsAndLineEndsTrimWhitespaceTakesThem) {
  struct Case {
    const char* s;
    const char* blanks;
    const char* blanksRight;
    const char* whitespace;
    const char* whitespaceRight;
  };
  const Case cases[] = {
      {"  a b  ", "a b", "  a b", "a b", "  a b"},
      {"   ", "", "", "", ""},
      {"", "", "", "", ""},
      {"\t a \r\n", "\t a \r\n", "\t a \r\n", "a", "\t a"},
      {" a\t ", "a\t", " a\t", "a", " a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.s << '"');
    EXPECT_EQ(TrimBlanks(c.s), c.blanks);
    EXPECT_EQ(TrimBlanksRight(c.s), c.blanksRight);
    EXPECT_EQ(TrimWhitespace(c.s), c.whitespace);
    EXPECT_EQ(TrimWhitespaceRight(c.s), c.whitespaceRight);
  }
}

TEST(FieldsText, BlankMeansBlanksOnly) {
  const std::pair<const char*, bool> cases[] = {{"", true}, {"   ", true}, {" x ", false}, {"\t", false}};
  for (const auto& [s, blank] : cases) EXPECT_EQ(IsBlank(s), blank) << '"' << s << '"';
}

TEST(FieldsText, UpperCp850TakesUmlautsUpperAsciiLeavesThem) {
  struct Case {
    const char* s;
    const char* cp850;
    const char* ascii;
  };
  const Case cases[] = {
      {"abc-z 09", "ABC-Z 09", "ABC-Z 09"},
      {"größe äöü"_dos, "GRÖßE ÄÖÜ"_dos, "GRößE äöü"_dos},
      {"éàçñ"_dos, "ÉÀÇÑ"_dos, "éàçñ"_dos},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UpperCp850(c.s), c.cp850);
    EXPECT_EQ(UpperAscii(c.s), c.ascii);
  }
}

TEST(FieldsText, DigitsAreTheAsciiDigitsOnly) {
  for (char c : std::string("0123456789")) EXPECT_TRUE(IsDigit(c)) << c;
  for (char c : std::string("/:aO \xFD\xB9")) EXPECT_FALSE(IsDigit(c)) << static_cast<int>(c);
}

TEST(FieldsText, FitLeftCutsTheEndFitRightTheFrontPadAtLeastNeverCuts) {
  struct Case {
    const char* s;
    long n;
    const char* left;
    const char* right;
    const char* atLeast;
  };
  const Case cases[] = {
      {"abc", 5, "abc  ", "  abc", "abc  "},
      {"abcdef", 3, "abc", "def", "abcdef"},
      {"abc", 3, "abc", "abc", "abc"},
      {"", 2, "  ", "  ", "  "},
      {"abc", 0, "", "", "abc"},
      {"abc", -1, "", "", "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.s << "\" " << c.n);
    EXPECT_EQ(FitLeft(c.s, c.n), c.left);
    EXPECT_EQ(FitRight(c.s, c.n), c.right);
    EXPECT_EQ(PadAtLeast(c.s, c.n), c.atLeast);
  }
}

TEST(FieldsText, MidPaddedFillsWithBlanksMidClippedStopsAtTheEnd) {
  struct Case {
    const char* s;
    long pos, len;
    const char* padded;
    const char* clipped;
  };
  const Case cases[] = {
      {"abcdef", 2, 3, "bcd", "bcd"},
      {"abcdef", 5, 4, "ef  ", "ef"},
      {"abc", 4, 2, "  ", ""},
      {"abc", 0, 2, "  ", ""},
      {"abc", 2, 0, "", ""},
      {"abc", 2, -1, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.s << "\" " << c.pos << ',' << c.len);
    EXPECT_EQ(MidPadded(c.s, c.pos, c.len), c.padded);
    EXPECT_EQ(MidClipped(c.s, c.pos, c.len), c.clipped);
  }
}

TEST(FieldsText, CharAtIsBlankOutsideTheText) {
  const std::tuple<const char*, long, char> cases[] = {
      {"abc", 1, 'a'}, {"abc", 3, 'c'}, {"abc", 4, ' '}, {"abc", 0, ' '}, {"", 1, ' '}};
  for (const auto& [s, n, c] : cases) EXPECT_EQ(CharAt(s, n), c) << '"' << s << "\" " << n;
}

TEST(FieldsText, OverwriteAtKeepsTheLengthOverwriteAtGrowingExtends) {
  struct Case {
    const char* s;
    long pos;
    const char* v;
    const char* kept;
    const char* grown;
  };
  const Case cases[] = {
      {"abcdef", 2, "XY", "aXYdef", "aXYdef"},
      {"abc", 2, "XYZ", "aXY", "aXYZ"},
      {"abc", 4, "X", "abc", "abcX"},
      {"abc", 5, "XY", "abc", "abc XY"},
      {"abc", 0, "XY", "abc", "abc"},
      {"", 1, "XY", "", "XY"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << '"' << c.s << "\" " << c.pos << " \"" << c.v << '"');
    SCString kept(c.s), grown(c.s);
    OverwriteAt(kept, c.pos, c.v);
    OverwriteAtGrowing(grown, c.pos, c.v);
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(grown, c.grown);
  }
}

TEST(FieldsText, OverwriteAtGrowingCopiesTheTextItselfBehindItsEnd) {
  const SCString text = SCString(40, 'a') + SCString(40, 'b');
  SCString s = text;
  OverwriteAtGrowing(s, 81, s);  // the text grows and moves while it is written
  EXPECT_EQ(s, text + text);
}

// ---- Numbers ----

TEST(FieldsNumbers, TextValueAndItsWholePart) {
  const std::tuple<const char*, double, long> cases[] = {
      {"  12.5", 12.5, 12}, {"   ", 0, 0}, {"-7.9x", -7.9, -7}, {"abc", 0, 0}, {"1E3", 1000, 1000}};
  for (const auto& [s, v, whole] : cases) {
    EXPECT_EQ(Number(s), v) << '"' << s << '"';
    EXPECT_EQ(WholeNumber(s), whole) << '"' << s << '"';
  }
}

TEST(FieldsNumbers, CompactSwitchesToTenDigitsAt1e15WholeKeepsAllDigits) {
  struct Case {
    double v;
    const char* compact;
    const char* whole;
  };
  const Case cases[] = {
      {42, "42", "42"},
      {-3.25, "-3.25", "-3.25"},
      {0.1, "0.1", "0.1"},
      {999999999999999, "999999999999999", "999999999999999"},
      {1e15, "1e+15", "1000000000000000"},
      {-1234567890123456, "-1.23456789e+15", "-1234567890123456"},
      {-0.0, "-0", "0"},
      {1e19, "1e+19", "1e+19"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompactNumberText(c.v), c.compact) << c.v;
    EXPECT_EQ(WholeNumberText(c.v), c.whole) << c.v;
  }
}

// ---- Fields ----
// The records are part masters (rtype::TEILESTAMM): field 3 is the
// 25-character part number, field 4 follows it, field 15 has a numeric
// format, field 9 is not defined.

TEST(FieldsRecord, ReadsPaddedOrClippedToTheFieldLength) {
  erptest::TestCompany co;
  long pos = DDp(rtype::TEILESTAMM, 3);
  ASSERT_EQ(DDl(rtype::TEILESTAMM, 3), 25);
  SCString endsInside = SCString(static_cast<size_t>(pos - 1), 'r') + "P-100";
  SCString endsBefore(static_cast<size_t>(pos - 1), 'r');
  EXPECT_EQ(FieldText(endsInside, rtype::TEILESTAMM, 3), FitLeft("P-100", 25));
  EXPECT_EQ(FieldTextIfDefined(endsInside, rtype::TEILESTAMM, 3), FitLeft("P-100", 25));
  EXPECT_EQ(FieldTextClipped(endsInside, rtype::TEILESTAMM, 3), "P-100");
  EXPECT_EQ(FieldText(endsBefore, rtype::TEILESTAMM, 3), SCString(25, ' '));
  EXPECT_EQ(FieldTextClipped(endsBefore, rtype::TEILESTAMM, 3), "");
  EXPECT_EQ(FieldChar1IfDefined(endsInside, rtype::TEILESTAMM, 3), 'P');
  EXPECT_EQ(FieldChar1IfDefined(endsBefore, rtype::TEILESTAMM, 3), ' ');
  EXPECT_TRUE(HasField(rtype::TEILESTAMM, 3));
  EXPECT_FALSE(HasField(rtype::TEILESTAMM, 9));
  EXPECT_TRUE(IsNumericField(rtype::TEILESTAMM, 15));
  EXPECT_FALSE(IsNumericField(rtype::TEILESTAMM, 3));
  EXPECT_FALSE(IsNumericField(rtype::TEILESTAMM, 9));
}

TEST(FieldsRecord, ReadsNumbersOfTheField) {
  erptest::TestCompany co;
  SCString rec = BlankRecord(rtype::TEILESTAMM);
  PutField(rec, rtype::TEILESTAMM, 15, " -12.75");
  EXPECT_EQ(FieldNumber(rec, rtype::TEILESTAMM, 15), -12.75);
  EXPECT_EQ(FieldNumberIfDefined(rec, rtype::TEILESTAMM, 15), -12.75);
  EXPECT_EQ(FieldWholeIfDefined(rec, rtype::TEILESTAMM, 15), -12);
  EXPECT_EQ(FieldNumber(rec, rtype::TEILESTAMM, 3), 0);
}

TEST(FieldsRecord, WritesCutPaddedAlignedAndGrowsTheRecord) {
  erptest::TestCompany co;
  long pos = DDp(rtype::TEILESTAMM, 3);
  SCString rec;
  PutField(rec, rtype::TEILESTAMM, 3, SCString(30, 'x'));
  EXPECT_EQ(rec.GetLength(), pos - 1 + 25);
  EXPECT_EQ(FieldText(rec, rtype::TEILESTAMM, 3), SCString(25, 'x'));
  PutFieldIfDefined(rec, rtype::TEILESTAMM, 3, "ab");
  EXPECT_EQ(FieldText(rec, rtype::TEILESTAMM, 3), FitLeft("ab", 25));
  PutFieldRightIfDefined(rec, rtype::TEILESTAMM, 3, "17");
  EXPECT_EQ(FieldText(rec, rtype::TEILESTAMM, 3), FitRight("17", 25));
  PutFieldRightIfDefined(rec, rtype::TEILESTAMM, 3, SCString(20, '1') + "abcdefgh");
  EXPECT_EQ(FieldText(rec, rtype::TEILESTAMM, 3), SCString(17, '1') + "abcdefgh");
  rec[0] = 'Z';
  PutFieldRightIfDefined(rec, rtype::TEILESTAMM, 3, "5");
  EXPECT_EQ(rec[0], 'Z');  // only the field is written
}

TEST(FieldsRecord, PutByFormatAlignsNumbersRightAndTextLeft) {
  erptest::TestCompany co;
  long numLen = DDl(rtype::TEILESTAMM, 15);
  SCString rec = BlankRecord(rtype::TEILESTAMM);
  PutFieldByFormatIfDefined(rec, rtype::TEILESTAMM, 15, "  10 ");
  PutFieldByFormatIfDefined(rec, rtype::TEILESTAMM, 3, "  10 ");
  EXPECT_EQ(FieldText(rec, rtype::TEILESTAMM, 15), FitRight("10", numLen));
  EXPECT_EQ(FieldText(rec, rtype::TEILESTAMM, 3), FitLeft("  10 ", 25));
  PutFieldByFormatIfDefined(rec, rtype::TEILESTAMM, 15, "   ");
  EXPECT_TRUE(IsBlank(FieldText(rec, rtype::TEILESTAMM, 15)));
}

TEST(FieldsRecord, OverwriteFieldStartKeepsTheRestOfTheFieldAndTheNextField) {
  erptest::TestCompany co;
  SCString rec = BlankRecord(rtype::TEILESTAMM);
  PutField(rec, rtype::TEILESTAMM, 3, "abcdef");
  PutField(rec, rtype::TEILESTAMM, 4, "next");
  OverwriteFieldStartIfDefined(rec, rtype::TEILESTAMM, 3, "XY");
  EXPECT_EQ(FieldText(rec, rtype::TEILESTAMM, 3), FitLeft("XYcdef", 25));
  OverwriteFieldStartIfDefined(rec, rtype::TEILESTAMM, 3, SCString(30, 'L'));
  EXPECT_EQ(FieldText(rec, rtype::TEILESTAMM, 3), SCString(25, 'L'));
  EXPECT_EQ(FieldText(rec, rtype::TEILESTAMM, 4), FitLeft("next", 30));
  SCString shortRec;
  OverwriteFieldStartIfDefined(shortRec, rtype::TEILESTAMM, 3, "XY");
  EXPECT_EQ(shortRec, SCString(static_cast<size_t>(DDp(rtype::TEILESTAMM, 3) - 1), ' ') + "XY");
}

TEST(FieldsRecord, BlankFieldAndBlankRecord) {
  erptest::TestCompany co;
  EXPECT_EQ(BlankField(rtype::TEILESTAMM, 3), SCString(25, ' '));
  EXPECT_EQ(BlankRecord(rtype::TEILESTAMM), SCString(static_cast<size_t>(SvcQueryRecordLen(rtype::TEILESTAMM)), ' '));
  EXPECT_EQ(BlankRecord(99999), "");
}

TEST(FieldsRecord, UndefinedFieldEscapesOrIsQuiet) {
  erptest::TestCompany co;
  const SCString original(100, 'r');
  SCString rec = original;
  EXPECT_THROW(FieldText(rec, rtype::TEILESTAMM, 9), rt::RuntimeEscape);
  EXPECT_THROW(FieldTextClipped(rec, rtype::TEILESTAMM, 9), rt::RuntimeEscape);
  EXPECT_THROW(FieldNumber(rec, rtype::TEILESTAMM, 9), rt::RuntimeEscape);
  EXPECT_THROW(PutField(rec, rtype::TEILESTAMM, 9, "x"), rt::RuntimeEscape);
  EXPECT_THROW(BlankField(rtype::TEILESTAMM, 9), rt::RuntimeEscape);
  EXPECT_EQ(FieldTextIfDefined(rec, rtype::TEILESTAMM, 9), "");
  EXPECT_EQ(FieldNumberIfDefined(rec, rtype::TEILESTAMM, 9), 0);
  EXPECT_EQ(FieldWholeIfDefined(rec, rtype::TEILESTAMM, 9), 0);
  EXPECT_EQ(FieldChar1IfDefined(rec, rtype::TEILESTAMM, 9), ' ');
  PutFieldIfDefined(rec, rtype::TEILESTAMM, 9, "x");
  PutFieldRightIfDefined(rec, rtype::TEILESTAMM, 9, "x");
  PutFieldByFormatIfDefined(rec, rtype::TEILESTAMM, 9, "x");
  OverwriteFieldStartIfDefined(rec, rtype::TEILESTAMM, 9, "x");
  EXPECT_EQ(rec, original);
}

// ---- Globals ----

TEST(FieldsGlobals, OnlyGlobalTextCreatesAMissingGlobal) {
  erptest::TestCompany co;
  long appl = co.App();
  EXPECT_EQ(GlobalTextNoCreate("GV_FIELDS_NEW", appl), "");
  EXPECT_EQ(GlobalTextOrProcess("GV_FIELDS_NEW", appl), "");
  EXPECT_FALSE(SCGlbVar::Exists("GV_FIELDS_NEW", appl));
  EXPECT_FALSE(SCGlbVar::Exists("GV_FIELDS_NEW", 0));
  EXPECT_EQ(GlobalText("GV_FIELDS_NEW", appl), "");
  EXPECT_TRUE(SCGlbVar::Exists("GV_FIELDS_NEW", appl));
}

TEST(FieldsGlobals, OrProcessFallsBackToTheProcessWideGlobal) {
  erptest::TestCompany co;
  long appl = co.App();
  SCGlbVar::SetText("GV_FIELDS_TEST", 0, "process");
  EXPECT_EQ(GlobalText("GV_FIELDS_TEST"), "process");
  EXPECT_EQ(GlobalTextNoCreate("GV_FIELDS_TEST"), "process");
  EXPECT_EQ(GlobalTextOrProcess("GV_FIELDS_TEST", appl), "process");
  EXPECT_EQ(GlobalTextNoCreate("GV_FIELDS_TEST", appl), "");
  SCGlbVar::SetText("GV_FIELDS_TEST", appl, "own");
  EXPECT_EQ(GlobalTextOrProcess("GV_FIELDS_TEST", appl), "own");
  EXPECT_EQ(GlobalText("GV_FIELDS_TEST", appl), "own");
  SCGlbVar::Remove("GV_FIELDS_TEST", 0);
}

}  // namespace
