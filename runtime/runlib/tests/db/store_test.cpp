// Record store: select/fetch statuses, key ranges, writes, record numbers,
// temporary indexes, table locks.
#include <gtest/gtest.h>

#include "erptest/company.h"
#include "erptest/records.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "testdict.h"

using erptest::Records;

namespace {

class StoreTest : public ::testing::Test {
 protected:
  StoreTest() : recs(co) { dbtest::WriteTestDictionary(co); }
  erptest::TestCompany co;
  Records recs;

  // Parts: (part, warehouse, date, qty)
  void FillParts() {
    recs.Rec(901, {{3, "A-100"}, {4, "L1"}, {5, "20260101"}, {6, "1"}});
    recs.Rec(901, {{3, "A-200"}, {4, "L1"}, {5, "20260201"}, {6, "2"}});
    recs.Rec(901, {{3, "A-300"}, {4, "L2"}, {5, "20260301"}, {6, "3"}});
    recs.Rec(901, {{3, "B-100"}, {4, "L2"}, {5, "20260401"}, {6, "4"}});
  }
  static std::string Part(const SCString& buf) { return Records::Field(901, buf.str(), 3); }
};

TEST_F(StoreTest, SelectAndFetchStatuses) {
  FillParts();
  long a = co.App();
  struct Case {
    const char* name;
    std::vector<std::string> steps;  // "S<key>" select, "N" next, "P" prev
    std::vector<std::pair<unsigned long, std::string>> expect;  // status, part delivered ("" = buffer unchanged)
  };
  std::vector<Case> cases = {
      {"exact", {"SA-200"}, {{0, "A-200"}}},
      {"next record delivered", {"SA-150"}, {{10, "A-200"}}},
      {"nothing at or after", {"SZ"}, {{32, "Z"}}},
      // the part "Z" is the key range: the records before it lie outside
      {"backwards after 32 gives the last", {"SZ", "P", "P"}, {{32, "Z"}, {18, "B-100"}, {18, "A-300"}}},
      {"next after exact leaves the range", {"SA-100", "N"}, {{0, "A-100"}, {18, "A-200"}}},
      {"end of index", {"SB-100", "N"}, {{0, "B-100"}, {17, "B-100"}}},
      {"fetch before the first", {"SA-100", "P"}, {{0, "A-100"}, {17, "A-100"}}},
      {"no select: fetch starts at the begin", {"N", "N"}, {{0, "A-100"}, {0, "A-200"}}},
      {"no select: prev starts at the end", {"P"}, {{0, "B-100"}}},
      {"prev after the end of index", {"SB-100", "N", "P"}, {{0, "B-100"}, {17, "B-100"}, {0, "B-100"}}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    long app = co.App();
    SCString buf;
    ULONG isn = 0;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      const std::string& s = c.steps[i];
      ULONG st;
      if (s[0] == 'S') {
        buf = erptest::Record(901, {{3, s.substr(1)}});
        st = DbsSelect(app, 901, 0, 1, buf, isn);
      } else if (s == "N") {
        st = DbsFetchNext(app, 901, 0, 1, buf, isn);
      } else {
        st = DbsFetchPrev(app, 901, 0, 1, buf, isn);
      }
      EXPECT_EQ(st, c.expect[i].first) << "step " << i;
      EXPECT_EQ(Part(buf), c.expect[i].second) << "step " << i;
      if (st == 32) {
        EXPECT_EQ(isn, 0u);
      }
    }
  }
  (void)a;
}

TEST_F(StoreTest, KeyRangeGives18OutsideTheSelectedLeadingFields) {
  FillParts();
  long app = co.App();
  // index 2 = warehouse, date, part: select warehouse L1 only.
  SCString buf(erptest::KeyRecord(901, {{4, "L1"}}));
  ULONG isn = 0;
  EXPECT_EQ(DbsSelect(app, 901, 0, 2, buf, isn), 10u);
  EXPECT_EQ(Part(buf), "A-100");
  EXPECT_EQ(DbsFetchNext(app, 901, 0, 2, buf, isn), 0u);
  EXPECT_EQ(Part(buf), "A-200");
  EXPECT_EQ(DbsFetchNext(app, 901, 0, 2, buf, isn), 18u);  // first record of L2
  EXPECT_EQ(Part(buf), "A-300");
  // A date of nines is a positioning filler: it does not narrow the range
  // beyond the warehouse, so walking back stays inside L1 until its start.
  buf = erptest::KeyRecord(901, {{4, "L1"}, {5, "99999999"}});
  EXPECT_EQ(DbsSelect(app, 901, 0, 2, buf, isn), 10u);
  EXPECT_EQ(Part(buf), "A-300");
  EXPECT_EQ(DbsFetchPrev(app, 901, 0, 2, buf, isn), 0u);
  EXPECT_EQ(Part(buf), "A-200");
  EXPECT_EQ(DbsFetchPrev(app, 901, 0, 2, buf, isn), 0u);
  EXPECT_EQ(Part(buf), "A-100");
  EXPECT_EQ(DbsFetchPrev(app, 901, 0, 2, buf, isn), 17u);
  // A real date narrows the range to warehouse + date.
  buf = erptest::KeyRecord(901, {{4, "L1"}, {5, "20260101"}});
  EXPECT_EQ(DbsSelect(app, 901, 0, 2, buf, isn), 10u);
  EXPECT_EQ(DbsFetchNext(app, 901, 0, 2, buf, isn), 18u);
}

TEST_F(StoreTest, SelectAtOrBeforeIndex) {
  FillParts();
  long app = co.App();
  // index 3 (at or before) = warehouse, date: the newest record of a
  // warehouse at or before a date; a date of nines = "the newest of all".
  SCString buf(erptest::KeyRecord(901, {{4, "L1"}, {5, "99999999"}}));
  ULONG isn = 0;
  EXPECT_EQ(DbsSelect(app, 901, 0, 3, buf, isn), 10u);
  EXPECT_EQ(Part(buf), "A-200");
  EXPECT_EQ(DbsFetchPrev(app, 901, 0, 3, buf, isn), 0u);  // same warehouse, earlier
  EXPECT_EQ(Part(buf), "A-100");
  EXPECT_EQ(DbsFetchPrev(app, 901, 0, 3, buf, isn), 17u);
  buf = erptest::KeyRecord(901, {{4, "L2"}, {5, "20260315"}});
  EXPECT_EQ(DbsSelect(app, 901, 0, 3, buf, isn), 10u);
  EXPECT_EQ(Part(buf), "A-300");
  EXPECT_EQ(DbsFetchNext(app, 901, 0, 3, buf, isn), 18u);  // later than the date: outside
  EXPECT_EQ(Part(buf), "B-100");
  buf = erptest::KeyRecord(901, {{4, "L2"}, {5, "20260301"}});
  EXPECT_EQ(DbsSelect(app, 901, 0, 3, buf, isn), 0u);
  EXPECT_EQ(Part(buf), "A-300");
  buf = erptest::KeyRecord(901, {{4, "L0"}});
  EXPECT_EQ(DbsSelect(app, 901, 0, 3, buf, isn), 32u);
  EXPECT_EQ(DbsFetchNext(app, 901, 0, 3, buf, isn), 18u);
  EXPECT_EQ(Part(buf), "A-100");
}

TEST_F(StoreTest, DuplicatesOnNonUniqueIndexKeepRecordNumberOrder) {
  for (int i = 0; i < 40; ++i) recs.Rec(901, {{3, "P" + std::to_string(100 + i)}, {4, "L9"}, {5, "20260101"}});
  long app = co.App();
  SCString buf(erptest::KeyRecord(901, {{4, "L9"}}));
  ULONG isn = 0, last = 0;
  int n = 0;
  ULONG st = DbsSelect(app, 901, 0, 4, buf, isn);  // index 4: warehouse only
  while (st == 0 || st == 10) {
    EXPECT_GT(isn, last);
    last = isn;
    ++n;
    st = DbsFetchNext(app, 901, 0, 4, buf, isn);
  }
  EXPECT_EQ(n, 40);
  EXPECT_EQ(st, 17u);
  // and backwards in the opposite order
  n = 0;
  st = DbsFetchPrev(app, 901, 0, 4, buf, isn);
  while (st == 0) {
    EXPECT_LT(isn, last + 1);
    last = isn;
    ++n;
    st = DbsFetchPrev(app, 901, 0, 4, buf, isn);
  }
  EXPECT_EQ(n, 40);
}

TEST_F(StoreTest, InsertDuplicateUpdateDelete) {
  long app = co.App();
  SCString rec(erptest::Record(901, {{3, "A-100"}, {6, "1.5"}}));
  ULONG isn = 0;
  ASSERT_EQ(DbsInsert(app, 901, rec, isn, 0), 0u);
  EXPECT_GE(isn, 2u);  // record number 1 is the default record
  ULONG isn2 = 0;
  SCString dup(erptest::Record(901, {{3, "A-100"}}));
  EXPECT_EQ(DbsInsert(app, 901, dup, isn2, 0), 14u);
  // Update to a key another record holds: 14, nothing changed.
  SCString other(erptest::Record(901, {{3, "A-200"}}));
  ASSERT_EQ(DbsInsert(app, 901, other, isn2, 0), 0u);
  SCString clash(erptest::Record(901, {{3, "A-100"}}));
  EXPECT_EQ(DbsUpdate(app, 901, clash, isn2, 0), 14u);
  EXPECT_TRUE(recs.Find(901, 1, {{3, "A-200"}}).has_value());
  EXPECT_EQ(DbsDelete(app, 901, rec, isn), 0u);
  EXPECT_EQ(DbsDelete(app, 901, rec, isn), 19u);
  EXPECT_EQ(DbsUpdate(app, 901, rec, isn, 0), 19u);
  EXPECT_FALSE(recs.Find(901, 1, {{3, "A-100"}}).has_value());
}

TEST_F(StoreTest, RecordLongerThanItsTypeIsRefusedNotCut) {
  long app = co.App();
  long len = SvcQueryRecordLen(901);
  SCString rec(erptest::Record(901, {{3, "A-100"}}));
  rec += "EXTRA";
  ULONG isn = 0;
  EXPECT_EQ(DbsInsert(app, 901, rec, isn, 0), 98u);
  EXPECT_EQ(recs.Count(901), 0);
  // Blanks beyond the record length lose nothing and are accepted.
  SCString padded(erptest::Record(901, {{3, "A-100"}}) + std::string(20, ' '));
  EXPECT_EQ(DbsInsert(app, 901, padded, isn, 0), 0u);
  SCString back;
  EXPECT_EQ(DbsFilReadRecord(901, back, isn, app), 0u);
  EXPECT_EQ(back.GetLength(), len);
}

TEST_F(StoreTest, UnknownRecordTypeAndIndex) {
  long app = co.App();
  SCString buf("x");
  ULONG isn = 0;
  EXPECT_EQ(DbsSelect(app, 777, 0, 1, buf, isn), 99u);
  EXPECT_EQ(DbsInsert(app, 777, buf, isn, 0), 99u);
  EXPECT_EQ(DbsSelect(app, 901, 0, 42, buf, isn), 96u);
  EXPECT_EQ(SvcQueryRecordLen(777), 0);
}

TEST_F(StoreTest, RecordNumbersFreeSlotsAndDefaultRecord) {
  FillParts();
  long app = co.App();
  SCString buf(erptest::Record(901, {{3, "A-200"}}));
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(app, 901, 0, 1, buf, isn), 0u);
  ASSERT_EQ(DbsDelete(app, 901, buf, isn), 0u);
  SCString r;
  EXPECT_EQ(DbsFilReadRecord(901, r, isn, app), 0u);  // free slot
  ASSERT_EQ(r.GetLength(), SvcQueryRecordLen(901));
  EXPECT_EQ(static_cast<unsigned char>(r[0]), 0xFF);
  for (int i = 5; i < 9; ++i) EXPECT_EQ(static_cast<unsigned char>(r[i]), 0xFF);
  EXPECT_EQ(r[1], ' ');
  EXPECT_EQ(DbsFilReadRecord(901, r, 9999, app), 17u);  // beyond the last
  EXPECT_EQ(DbsSelectISN(app, 901, 0, 1, r, isn), 17u);
  // The default record (number 1) is kept apart from the data records.
  SCString def(erptest::Record(901, {{7, "DEFAULT"}}));
  EXPECT_EQ(DbsFilWriteRecord(901, def, 1, app), 0u);
  EXPECT_EQ(DbsFilReadRecord(app, 901, 1, r), 0u);
  EXPECT_EQ(Records::Field(901, r.str(), 7), "DEFAULT");
  EXPECT_EQ(recs.Count(901), 3);
  // Writing a record at its number re-keys it.
  ULONG isnB = 0;
  SCString b(erptest::Record(901, {{3, "B-100"}}));
  ASSERT_EQ(DbsSelect(app, 901, 0, 1, b, isnB), 0u);
  SCString nb(erptest::Record(901, {{3, "C-100"}}));
  EXPECT_EQ(DbsFilWriteRecord(901, nb, isnB, app), 0u);
  EXPECT_TRUE(recs.Find(901, 1, {{3, "C-100"}}).has_value());
  EXPECT_FALSE(recs.Find(901, 1, {{3, "B-100"}}).has_value());
}

TEST_F(StoreTest, SelectIsnPositionsTheCursorAndKeepsTheRange) {
  FillParts();
  long app = co.App();
  SCString buf(erptest::KeyRecord(901, {{4, "L1"}}));
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(app, 901, 0, 2, buf, isn), 10u);
  ULONG first = isn;
  ASSERT_EQ(DbsFetchNext(app, 901, 0, 2, buf, isn), 0u);
  ASSERT_EQ(DbsSelectISN(app, 901, 0, 2, buf, first), 0u);
  EXPECT_EQ(Part(buf), "A-100");
  EXPECT_EQ(DbsFetchNext(app, 901, 0, 2, buf, isn), 0u);
  EXPECT_EQ(Part(buf), "A-200");
  EXPECT_EQ(DbsFetchNext(app, 901, 0, 2, buf, isn), 18u);
}

TEST_F(StoreTest, FetchSeesOwnWritesBetweenCalls) {
  FillParts();
  long app = co.App();
  SCString buf(erptest::KeyRecord(901, {}));
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(app, 901, 0, 1, buf, isn), 10u);  // A-100, reads ahead on the next fetch
  ASSERT_EQ(DbsFetchNext(app, 901, 0, 1, buf, isn), 0u);
  recs.Rec(901, {{3, "A-250"}});
  ASSERT_EQ(DbsFetchNext(app, 901, 0, 1, buf, isn), 0u);
  EXPECT_EQ(Part(buf), "A-250");
}

TEST_F(StoreTest, TemporaryIndexWorkTable) {
  long app = co.App();
  long fields[6] = {4, 3, 0, 0, 0, 0};  // warehouse, part
  ASSERT_EQ(DbsCreateTmpIndex(app, 901, 1, 0, fields), 0u);
  for (auto [p, l] : std::vector<std::pair<const char*, const char*>>{{"Z-1", "L1"}, {"A-1", "L2"}, {"M-1", "L1"}}) {
    SCString r(erptest::Record(901, {{3, p}, {4, l}}));
    ULONG isn = 0;
    ASSERT_EQ(DbsInsert(app, 64, r, isn, 0), 0u);
  }
  SCString buf(std::string(static_cast<size_t>(SvcQueryRecordLen(901)), ' '));
  ULONG isn = 0;
  std::vector<std::string> order;
  ULONG st = DbsSelect(app, 64, 0, 1, buf, isn);
  while (st == 0 || st == 10) {
    order.push_back(Part(buf));
    st = DbsFetchNext(app, 64, 0, 1, buf, isn);
  }
  EXPECT_EQ(order, (std::vector<std::string>{"M-1", "Z-1", "A-1"}));
  // Another application has its own work table.
  long other = co.App();
  EXPECT_EQ(DbsSelect(other, 64, 0, 1, buf, isn), 99u);
  // A new temporary index starts empty; dropping it ends the work table.
  ASSERT_EQ(DbsCreateTmpIndex(app, 901, 0, 0, fields), 0u);
  EXPECT_EQ(DbsSelect(app, 64, 0, 1, buf, isn), 32u);
  EXPECT_EQ(DbsDropTmpIndex(app), 0u);
  EXPECT_EQ(DbsSelect(app, 64, 0, 1, buf, isn), 99u);
  long bad[6] = {55, 0, 0, 0, 0, 0};
  EXPECT_NE(DbsCreateTmpIndex(app, 901, 0, 0, bad), 0u);
}

TEST_F(StoreTest, DeleteAllAndTableLocks) {
  FillParts();
  long a = co.App(), b = co.App();
  SCString buf(erptest::Record(901, {{3, "A-100"}}));
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(a, 901, 1, 1, buf, isn), 0u);
  EXPECT_EQ(DbsDeleteAll(b, 901), 40u);  // a holds a lock on the table
  EXPECT_EQ(DbsUnlock(a, 901, 0, 0), 0u);
  EXPECT_EQ(DbsProtectTable(a, 901), 0u);
  SCString nw(erptest::Record(901, {{3, "N-1"}}));
  EXPECT_EQ(DbsInsert(b, 901, nw, isn, 0), 40u);  // protected: others may not write
  SCString rd(erptest::Record(901, {{3, "A-100"}}));
  EXPECT_EQ(DbsSelect(b, 901, 0, 1, rd, isn), 0u);  // but may read
  EXPECT_EQ(DbsLockTable(b, 901), 40u);
  EXPECT_EQ(DbsUnprotectTable(a, 901), 0u);
  EXPECT_EQ(DbsLockTable(b, 901), 0u);
  EXPECT_EQ(DbsSelect(a, 901, 1, 1, rd, isn), 40u);  // locked table: no record locks for others
  EXPECT_EQ(DbsDeleteAll(a, 901), 40u);
  EXPECT_EQ(DbsDeleteAll(b, 901), 0u);
  EXPECT_EQ(recs.Count(901), 0);
  EXPECT_EQ(DbsUnlockTable(b, 901), 0u);
  EXPECT_EQ(DbsOpenTable(a, 901, 0), 0u);
  EXPECT_EQ(DbsCloseTable(a, 901, 0), 0u);
  EXPECT_EQ(DbsOpenTable(a, 777, 0), 99u);
}

TEST_F(StoreTest, LastCallBookkeeping) {
  long app = co.App();
  SCString buf(erptest::Record(901, {{3, "X"}}));
  ULONG isn = 0;
  DbsSelect(app, 901, 0, 1, buf, isn);
  EXPECT_EQ(DbsSysQueryAktTable(), 901);
  EXPECT_EQ(rt::DbsCallName(DbsSysQueryAktDbsCall()), "Select");
  EXPECT_EQ(DbsSysQueryTableNames(901), "TESTTEIL");
}

}  // namespace

namespace {

// The dictionary of an existing company changes: the store re-keys its
// records on the next open, nothing is lost.
TEST(StoreMigration, NewIndexOnExistingRecords) {
  erptest::TestCompany co;
  dbtest::WriteTestDictionary(co);
  erptest::Records recs(co);
  recs.Rec(901, {{3, "A-1"}, {7, "zwei"}});
  recs.Rec(901, {{3, "B-1"}, {7, "eins"}});
  rt::DbsCloseStore(co.company());
  co.File("dictionary/901.dd",
          "table 901 TESTTEIL\nfield 1 KZ C1\nfield 3 TEILENR C10\nfield 4 LAGER C3\nfield 5 DATUM d\n"
          "field 6 MENGE N7.2\nfield 7 TEXT C20\nindex 1 unique 3\nindex 5 7\n");
  rt::dd::SetProcessDictionary(nullptr);  // dictionaries are read again
  long app = co.App();
  SCString buf(erptest::KeyRecord(901, {}));
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(app, 901, 0, 5, buf, isn), 10u);
  EXPECT_EQ(erptest::Records::Field(901, buf.str(), 3), "B-1");  // "eins" before "zwei"
  EXPECT_EQ(DbsFetchNext(app, 901, 0, 5, buf, isn), 0u);
  EXPECT_EQ(erptest::Records::Field(901, buf.str(), 3), "A-1");
  EXPECT_EQ(DbsSelect(app, 901, 0, 2, buf, isn), 96u);  // index 2 is gone
}

// A bad dictionary file stops the run with a clear text instead of
// answering with half a dictionary.
TEST(StoreMigration, CorruptCompanyDictionaryIsAFatalErrorNamingTheFile) {
  erptest::TestCompany co;
  co.File("dictionary/901.dd", "table 901 X\nfield 1 A C5\nfield 2 B Z9\nindex 1 1\n");
  long app = co.App();
  SCString buf("x");
  ULONG isn = 0;
  try {
    DbsSelect(app, 901, 0, 1, buf, isn);
    FAIL() << "no escape";
  } catch (const rt::RuntimeEscape& e) {
    EXPECT_NE(std::string(e.what()).find("901.dd:3: unknown format \"Z9\""), std::string::npos) << e.what();
  }
}

}  // namespace
