// Record keys every storage engine builds: the key of a record on an index,
// the key range a select buffer sets (blank and filler key parts), and a
// record brought to its record type's length.
#include <gtest/gtest.h>

#include <string>

#include "../../src/db/engine.h"
#include "../../src/db/keys.h"

namespace {

using rt::db::IndexSpec;

// Key parts: characters 1-3, 4-7 (its format's high value "ZZZZ"), 8-9.
IndexSpec ThreePartIndex() {
  IndexSpec ix;
  ix.number = 1;
  ix.parts = {{1, 3, ""}, {4, 4, "ZZZZ"}, {8, 2, ""}};
  ix.keyLength = 9;
  return ix;
}

TEST(RecordKeys, KeyTakesThePartsAndPadsAShortRecord) {
  IndexSpec ix;
  ix.parts = {{5, 2, ""}, {1, 3, ""}};
  ix.keyLength = 5;
  struct Case {
    std::string rec, key;
  } cases[] = {
      {"ABCDEFGH", "EFABC"},  // parts in key order, not record order
      {"ABCDE", "E ABC"},     // a part cut by the record's end
      {"AB", "  AB "},        // a part beyond the record's end
      {"", "     "},
  };
  for (const auto& c : cases) EXPECT_EQ(rt::db::BuildKey(ix, c.rec), c.key) << "record: " << c.rec;
}

TEST(RecordKeys, RangeEndsAfterTheLastFilledKeyPart) {
  IndexSpec ix = ThreePartIndex();
  struct Case {
    std::string buf, range;
  } cases[] = {
      {"ABC      ", "ABC"},
      {"ABCDEFG  ", "ABCDEFG"},
      {"   DEFG  ", "   DEFG"},          // a blank leading part inside the range
      {"ABCDEFGXY", "ABCDEFGXY"},
      {"ABC9999  ", "ABC"},              // all nines: a filler
      {"ABCZZZZ  ", "ABC"},              // the format's high value: a filler
      {"ABC\xFF\xFE\xFF\xFF  ", "ABC"},  // characters 254/255: a filler
      {"ABCZZZZXY", "ABCZZZZXY"},        // a filler before a filled part stays in
      {std::string("ABC\0\0\0\0  ", 9), "ABC"},  // NULs count as blank
      {"ABC99    ", "ABC99  "},            // not all nines
      {"         ", ""},
      {"AB", "AB "},                     // short buffer
  };
  for (const auto& c : cases) EXPECT_EQ(rt::db::RangeOf(ix, c.buf), c.range) << "buffer: " << c.buf;
}

TEST(RecordKeys, RecordIsPaddedOrCutToItsLength) {
  struct Case {
    std::string buf;
    unsigned long status;
    std::string rec;
  } cases[] = {
      {"ABC", rt::db::kOk, "ABC  "},
      {"ABCDE", rt::db::kOk, "ABCDE"},
      {std::string("ABCDE  \0 ", 9), rt::db::kOk, "ABCDE"},  // only blanks and NULs beyond: cut
      {"ABCDE  X", rt::db::kTooLong, ""},
  };
  for (const auto& c : cases) {
    std::string rec;
    EXPECT_EQ(rt::db::Normalize(901, 5, SCString(c.buf), rec), c.status) << "buffer: " << c.buf;
    if (c.status == rt::db::kOk) {
      EXPECT_EQ(rec, c.rec) << "buffer: " << c.buf;
    }
  }
  std::string rec;
  rt::db::Normalize(901, 5, SCString("ABCDEF"), rec);
  EXPECT_EQ(rt::db::LastError(), "record of type 901 is 6 characters long, the record type holds 5");
}

}  // namespace
