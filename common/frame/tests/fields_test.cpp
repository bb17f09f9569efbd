// Record-field and text helpers shared by the modules.
#include "frame/fields.h"

#include <gtest/gtest.h>

#include "erptest/company.h"
#include "runlib/appl.h"
#include "runlib/dd.h"
#include "runlib/globals.h"

namespace {

using namespace frame::fields;

// Part master: field 3 is the 25-character part number, field 15 a numeric
// format, field 9 is not defined.
constexpr long kRt = 6;

TEST(Fields, TextHelpers) {
  EXPECT_EQ(Trim("  a b  "), "a b");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(TrimRight("  a  "), "  a");
  EXPECT_TRUE(IsBlank(""));
  EXPECT_TRUE(IsBlank("   "));
  EXPECT_FALSE(IsBlank(" x "));
  EXPECT_EQ(Upper("gr\x94\xe1" "e"), "GR\x99\xe1" "E");  // ö -> Ö, ß stays
  EXPECT_EQ(Fit("abc", 5), "abc  ");
  EXPECT_EQ(Fit("abcdef", 3), "abc");
  EXPECT_EQ(Fit("abc", -1), "");
  EXPECT_EQ(Number("  12.5"), 12.5);
  EXPECT_EQ(Number("   "), 0);
  EXPECT_EQ(NumberText(42), "42");
  EXPECT_EQ(NumberText(-3.25), "-3.25");
  EXPECT_EQ(NumberText(1e15), "1e+15");
}

TEST(Fields, ReadsPaddedToTheFieldLength) {
  erptest::TestCompany co;
  long pos = DDp(kRt, 3), len = DDl(kRt, 3);
  ASSERT_EQ(len, 25);
  std::string rec(static_cast<size_t>(pos - 1), ' ');
  rec += "P-100";  // record ends inside the field
  EXPECT_EQ(FieldText(rec, kRt, 3), Fit("P-100", 25));
  EXPECT_EQ(FieldTextIfDefined(rec, kRt, 3), Fit("P-100", 25));
  EXPECT_EQ(FieldText("", kRt, 3), std::string(25, ' '));
  EXPECT_TRUE(HasField(kRt, 3));
  EXPECT_FALSE(HasField(kRt, 9));
  EXPECT_TRUE(IsNumericField(kRt, 15));
  EXPECT_FALSE(IsNumericField(kRt, 3));
  EXPECT_FALSE(IsNumericField(kRt, 9));
}

TEST(Fields, WritesCutPaddedAndGrowsTheRecord) {
  erptest::TestCompany co;
  long pos = DDp(kRt, 3);
  std::string rec;
  PutField(rec, kRt, 3, std::string(30, 'x'));
  EXPECT_EQ(rec.size(), static_cast<size_t>(pos - 1 + 25));
  EXPECT_EQ(FieldText(rec, kRt, 3), std::string(25, 'x'));
  PutFieldIfDefined(rec, kRt, 3, "ab");
  EXPECT_EQ(FieldText(rec, kRt, 3), Fit("ab", 25));
  PutFieldRightIfDefined(rec, kRt, 3, "17");
  EXPECT_EQ(FieldText(rec, kRt, 3), std::string(23, ' ') + "17");
  PutFieldRightIfDefined(rec, kRt, 3, std::string(20, '1') + "abcdefgh");
  EXPECT_EQ(FieldText(rec, kRt, 3), std::string(17, '1') + "abcdefgh");
  rec[0] = 'Z';
  PutFieldRightIfDefined(rec, kRt, 3, "5");
  EXPECT_EQ(rec[0], 'Z');  // only the field is written
  EXPECT_EQ(FieldNumber(rec, kRt, 3), 5);
}

TEST(Fields, MissingFieldEscapesOrIsEmpty) {
  erptest::TestCompany co;
  std::string rec(100, 'r');
  EXPECT_THROW(FieldText(rec, kRt, 9), rt::RuntimeEscape);
  EXPECT_THROW(PutField(rec, kRt, 9, "x"), rt::RuntimeEscape);
  EXPECT_EQ(FieldTextIfDefined(rec, kRt, 9), "");
  EXPECT_EQ(FieldNumberIfDefined(rec, kRt, 9), 0);
  PutFieldIfDefined(rec, kRt, 9, "x");
  PutFieldRightIfDefined(rec, kRt, 9, "x");
  EXPECT_EQ(rec, std::string(100, 'r'));
}

TEST(Fields, BlankRecordAndGlobals) {
  erptest::TestCompany co;
  EXPECT_EQ(BlankRecord(kRt).str(), std::string(static_cast<size_t>(SvcQueryRecordLen(kRt)), ' '));
  EXPECT_EQ(BlankRecord(99999).str(), "");
  SCGlbVar::SetText("GV_FIELDS_TEST", 0, SCString("wert"));
  EXPECT_EQ(GlobalText("GV_FIELDS_TEST").str(), "wert");
}

}  // namespace
