// Data dictionary: the source tree's files load, the loader names file and
// line of a bad description, the dictionary calls.
#include <algorithm>
#include <gtest/gtest.h>

#include <fstream>

#include "erptest/company.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "testdict.h"

namespace {

namespace fs = std::filesystem;

class DictFolder : public ::testing::Test {
 protected:
  DictFolder() {
    dir = fs::temp_directory_path() / ("ddtest" + std::to_string(::getpid()) + "_" + std::to_string(++n));
    fs::create_directories(dir);
  }
  ~DictFolder() override { fs::remove_all(dir); }
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
  std::string LoadError() {
    try {
      rt::dd::LoadDictionary(dir.string());
    } catch (const std::exception& e) {
      return e.what();
    }
    return "";
  }
  fs::path dir;
  static inline int n = 0;
};

TEST_F(DictFolder, LoaderErrorsNameFileAndLine) {
  struct Case {
    const char* text;
    const char* expect;  // part of the message after "<file>:"
  } cases[] = {
      {"table 5 X\nfield 1 A C5\nfield 2 B C5 at 3\nindex 1 1\n", "t.dd:3: field 2 (positions 3-7) overlaps field 1"},
      {"table 5 X\nfield 1 A Q5\nindex 1 1\n", "t.dd:2: unknown format \"Q5\""},
      {"table 5 X\nfield 1 A C5\nindex 1 2\n", "t.dd:3: index 1 names field 2, which the record type does not have"},
      {"table 5 X\nfield 1 A C5\n", "record type 5 has no index"},
      {"field 1 A C5\n", "t.dd:1: the file must start with"},
      {"table 5 X\nfield 1 A C5\nfield 1 B C5\nindex 1 1\n", "t.dd:3: field 1 is defined twice"},
      {"table 5 X\nlength 4\nfield 1 A C5\nindex 1 1\n", "t.dd:3: field 1 ends at 5, beyond the record length 4"},
      {"table 5 X\nfield 1 A N6.2 len 0\nindex 1 1\n", "t.dd:2: bad length"},
      {"table 5 X\nfield 1 A C5\nindex 1 1(4,3)\n", "t.dd:3: key part \"1(4,3)\" lies outside field 1"},
      {"table 5 X\nfield 1 A C5\nfoo\nindex 1 1\n", "t.dd:3: unknown keyword \"foo\""},
      {"", "t.dd:1: empty file"},
      // widths, lengths and positions are bounded like the other numbers
      {"table 5 X\nfield 1 A C99999999999\nindex 1 1\n", "t.dd:2: width of format \"C99999999999\" exceeds"},
      {"table 5 X\nfield 1 A C4000000000\nindex 1 1\n", "t.dd:2: width of format \"C4000000000\" exceeds"},
      {"table 5 X\nfield 1 A C32768\nindex 1 1\n", "t.dd:2: width of format \"C32768\" exceeds"},
      {"table 5 X\nfield 1 A N6.2 len 999999999\nindex 1 1\n", "t.dd:2: bad length"},
      {"table 5 X\nfield 1 A C5 at 999999999\nindex 1 1\n", "t.dd:2: bad position"},
      {"table 5 X\nfield 1 A C5\nfield 2 B C32767\nindex 1 1\n", "t.dd:3: field 2 ends at 32772, beyond the largest"},
      {"table 5 X\nfield 1 A C5 at 32767\nindex 1 1\n", "t.dd:2: field 1 ends at 32771, beyond the largest"},
      {"table 5 X\nlength 999999999\nfield 1 A C5\nindex 1 1\n", "t.dd:2: record length 999999999 exceeds"},
      // a view lies over fields defined above it and inside the record
      {"table 5 X\nfield 2 B C10 over 1 3\nfield 1 A C5\nindex 1 1\n", "t.dd:2: field 2 lies over field 1, which is not"},
      {"table 5 X\nfield 1 A C5\nfield 2 B C10 over 1 3\nindex 1 1\n", "t.dd:3: field 2 over other fields ends at 12"},
      {"table 5 X\nfield 1 A C5\nfield 2 B C2 over 1\nindex 1 1\n", "t.dd:3: unexpected \"over\""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    Write("t.dd", c.text);
    std::string e = LoadError();
    EXPECT_NE(e.find(c.expect), std::string::npos) << e;
  }
}

TEST_F(DictFolder, TwoFilesForOneRecordTypeAndMissingFolder) {
  Write("a.dd", "table 5 X\nfield 1 A C5\nindex 1 1\n");
  Write("b.dd", "table 5 Y\nfield 1 A C5\nindex 1 1\n");
  EXPECT_NE(LoadError().find("is also described in"), std::string::npos);
  EXPECT_THROW(rt::dd::LoadDictionary((dir / "none").string()), std::runtime_error);
}

TEST_F(DictFolder, TheLargestRecordLengthItselfLoads) {
  Write("t.dd", "table 5 X\nfield 1 A C5\nfield 2 B C32762\nindex 1 1\n");
  EXPECT_EQ(LoadError(), "");
  Write("t.dd", "table 5 X\nlength 32767\nfield 1 A C5 at 32763\nindex 1 1\n");
  EXPECT_EQ(LoadError(), "");
}

TEST_F(DictFolder, PositionsLengthsAndFormats) {
  Write("t.dd",
        "table 5 X   # comment\nsql XTAB\nfield 1 A C5\nfield 3 B N6.2\nfield 4 C d\nfield 5 D n7 label Beleg Nr\n"
        "field 9 E C2 at 40\nindex 1 unique 1 3\nindex 2 atorbefore 4(1,4) 1\n");
  auto d = rt::dd::LoadDictionary(dir.string());
  const rt::dd::TableDef* t = rt::dd::Find(*d, 5);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->length, 41);
  EXPECT_EQ(t->sqlName, "XTAB");
  EXPECT_EQ(t->Field(3)->pos, 6);
  EXPECT_EQ(t->Field(3)->len, 10);
  EXPECT_EQ(t->Field(3)->format, "N6.2 ");
  EXPECT_EQ(t->Field(4)->pos, 16);
  EXPECT_EQ(t->Field(4)->len, 8);
  EXPECT_EQ(t->Field(5)->len, 7);
  EXPECT_EQ(t->Field(5)->name, "Beleg Nr");
  EXPECT_EQ(t->Field(9)->pos, 40);
  EXPECT_EQ(t->Field(2), nullptr);
  EXPECT_EQ(t->Index(0), t->Index(1));
  EXPECT_EQ(t->Index(2)->keyLength, 9);
  EXPECT_TRUE(t->Index(2)->atOrBefore);
  EXPECT_TRUE(t->Field(4)->key);
  EXPECT_FALSE(t->Field(5)->key);
}

// A date-and-time view over a date and the time after it: it reads and
// writes their bytes, takes no room, and leaves the empty record alone.
TEST_F(DictFolder, ViewsOverOtherFields) {
  Write("t.dd", "table 5 X\nfield 1 A C3\nfield 2 D d\nfield 4 T C4\nfield 3 DT C10 over 2 3\nfield 5 E C2\n"
                "index 1 1\n");
  auto d = rt::dd::LoadDictionary(dir.string());
  const rt::dd::TableDef* t = rt::dd::Find(*d, 5);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->Field(3)->pos, 6);
  EXPECT_EQ(t->Field(5)->pos, 16);
  EXPECT_EQ(t->length, 17);
  std::string rec = rt::dd::EmptyRecord(*t);
  EXPECT_EQ(rec.substr(3, 8), "00000000");
  ASSERT_TRUE(rt::dd::SetField(*t, *t->Field(3), rec, "2603200800"));
  EXPECT_EQ(rt::dd::FieldText(*t, *t->Field(2), rec), "00260320");
  EXPECT_EQ(rt::dd::FieldText(*t, *t->Field(4), rec), "0800");
}

class DictCalls : public ::testing::Test {
 protected:
  DictCalls() { dbtest::WriteTestDictionary(co); }
  erptest::TestCompany co;
};

TEST_F(DictCalls, QueriesAndQuietForms) {
  EXPECT_EQ(DDp(901, 3), 2);
  EXPECT_EQ(DDl(901, 3, 0), 10);
  EXPECT_EQ(DDf(901, 6), "N7.2 ");
  EXPECT_EQ(DDl(901, 2, 1, 0), 0);
  EXPECT_EQ(DDp(901, 2, 1, 0), 0);
  EXPECT_EQ(DDf(901, 2, 1, 0), "");
  EXPECT_THROW(DDl(901, 2), rt::RuntimeEscape);
  EXPECT_THROW(DDp(999, 1), rt::RuntimeEscape);
  long pos = 0, len = 0, size = 0, ctrl = 0, type = 0;
  SCString fmt;
  EXPECT_EQ(DbsDDQueryField(901, 3, &pos, &len, &size, &ctrl, &fmt, &type), 0u);
  EXPECT_EQ(pos, 2);
  EXPECT_EQ(len, 10);
  EXPECT_EQ(size, 10);
  EXPECT_EQ(ctrl, 1);
  EXPECT_EQ(type, 0);
  EXPECT_NE(DbsDDQueryField(901, 2), 0u);
  EXPECT_NE(DbsDDQueryField(999, 1), 0u);
  long attr = -1, count = 0, other = 0, fields[11] = {};
  EXPECT_EQ(DbsDDQueryIndex(901, 2, &attr, &count, &other, fields), 0u);
  EXPECT_EQ(attr, 0);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(fields[0], 4);
  EXPECT_EQ(fields[2], 3);
  EXPECT_EQ(fields[3], 0);
  EXPECT_EQ(DbsDDQueryIndex(901, 3, &attr), 0u);
  EXPECT_EQ(attr, 1);
  EXPECT_NE(DbsDDQueryIndex(901, 7), 0u);
  long reclen = 0, ixc = 0, fc = 0;
  SCString name;
  EXPECT_EQ(DbsDDQueryTable(901, &reclen, &ixc, &fc, &name), 0u);
  EXPECT_EQ(reclen, SvcQueryRecordLen(901));
  EXPECT_EQ(ixc, 4);
  EXPECT_EQ(fc, 7);
  EXPECT_EQ(name, "TESTTEIL");
  EXPECT_NE(DbsDDQueryTable(999), 0u);
  SCString rec;
  EXPECT_EQ(DbsFormatRecord(901, rec), 0u);
  EXPECT_EQ(rec.GetLength(), reclen);
  EXPECT_EQ(rec.Mid(DDp(901, 6) - 1, DDl(901, 6)), "       0.00");  // N7.2: 7 digits, point, 2 decimals, sign
  EXPECT_EQ(rec.Mid(DDp(901, 5) - 1, 8), "00000000");
  EXPECT_EQ(rec.Mid(DDp(901, 3) - 1, 10), "          ");
  SCKTable* kt = CDBDaDictMgr::KTable(901);
  ASSERT_NE(kt, nullptr);
  ASSERT_NE(kt->KColumn(6), nullptr);
  EXPECT_EQ(kt->KColumn(6)->EDF()->SQLFormat, "NUMERIC(9,2)");
  EXPECT_EQ(kt->KColumn(3)->ColName, "TEILENR");
  EXPECT_EQ(CDBClient(0).DDFieldLabel(901, 3), "Teilenummer");
  EXPECT_EQ(CDBDaDictMgr::KTable(999), nullptr);
}

TEST(SourceDictionary, EveryFileLoads) {
  erptest::TestCompany co;
  auto d = rt::dd::LoadDictionary((rt::SourceRoot() / "data" / "dictionary").string());
  ASSERT_NE(rt::dd::Find(*d, 1), nullptr);
  EXPECT_TRUE(rt::dd::Find(*d, 1)->parameter);
  EXPECT_EQ(SvcQueryRecordLen(1), 128);
  EXPECT_EQ(SvcQueryRecordLen(2), 96);
}

// Quote headers (49) are read and written with the order header's (38)
// field positions: the two record types must keep one layout.
TEST(SourceDictionary, QuoteHeaderKeepsTheOrderHeaderLayout) {
  erptest::TestCompany co;
  long len38 = 0, len49 = 0, fields38 = 0, fields49 = 0;
  ASSERT_EQ(DbsDDQueryTable(38, &len38, nullptr, &fields38), 0u);
  ASSERT_EQ(DbsDDQueryTable(49, &len49, nullptr, &fields49), 0u);
  EXPECT_EQ(len38, len49);
  for (long f = 1; f <= std::max(fields38, fields49); ++f) {
    long p38 = 0, l38 = 0, p49 = 0, l49 = 0;
    SCString f38, f49;
    unsigned long s38 = DbsDDQueryField(38, f, &p38, &l38, nullptr, nullptr, &f38);
    unsigned long s49 = DbsDDQueryField(49, f, &p49, &l49, nullptr, nullptr, &f49);
    EXPECT_EQ(s38, s49) << "field " << f;
    if (s38 == 0 && s49 == 0) {
      EXPECT_EQ(p38, p49) << "field " << f;
      EXPECT_EQ(l38, l49) << "field " << f;
      EXPECT_EQ(f38, f49) << "field " << f;
    }
  }
}

}  // namespace
