// Opening a company: only a company folder with its record store opens as an
// existing company; a missing, emptied or foreign store file is an error
// naming it and stays as it was; a store damaged inside answers 97 with
// SQLite's text, and SQLite's quick check finds the damage.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>

#include "erptest/company.h"
#include "erptest/records.h"
#include "runlib/dbs.h"
#include "testdict.h"

namespace {

namespace fs = std::filesystem;

fs::path NewFolder(const std::string& tag) {
  static int n = 0;
  fs::path p = fs::temp_directory_path() / "erp-test" / ("open-" + std::to_string(getpid()) + "-" + tag + "-" +
                                                         std::to_string(++n));
  fs::remove_all(p);
  return p;
}

void WriteFile(const fs::path& p, const std::string& bytes) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A SQLite database of something else.
void WriteForeignDatabase(const fs::path& p) {
  fs::create_directories(p.parent_path());
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE invoices(no INTEGER); INSERT INTO invoices VALUES(1)", nullptr, nullptr,
                         nullptr),
            SQLITE_OK);
  sqlite3_close(db);
}

std::string OpenError(const fs::path& root) {
  try {
    rt::OpenCompany(root);
  } catch (const std::exception& e) {
    return e.what();
  }
  return "";
}

TEST(CompanyOpen, WhatIsNotACompanyIsRefusedNamingTheFolderOrFile) {
  struct Case {
    const char* what;
    void (*make)(const fs::path& root);
    const char* named;    // relative path the text names ("" the folder)
    const char* because;  // part of the text
  } cases[] = {
      {"mistyped folder", [](const fs::path&) {}, "", "does not exist"},
      {"empty folder", [](const fs::path& r) { fs::create_directories(r); }, "", "is not a company folder"},
      {"a file", [](const fs::path& r) { WriteFile(r, "x"); }, "", "is not a folder"},
      {"no store", [](const fs::path& r) { fs::create_directories(r / "ini"); }, "data/company.db", "missing"},
      {"store of 0 bytes",
       [](const fs::path& r) {
         fs::create_directories(r / "ini");
         WriteFile(r / "data" / "company.db", "");
       },
       "data/company.db", "empty"},
      {"store that is no database",
       [](const fs::path& r) {
         fs::create_directories(r / "ini");
         WriteFile(r / "data" / "company.db", std::string(8192, 'x'));
       },
       "data/company.db", "not a database"},
      {"database of something else",
       [](const fs::path& r) {
         fs::create_directories(r / "ini");
         WriteForeignDatabase(r / "data" / "company.db");
       },
       "data/company.db", "not a company's record store"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path root = NewFolder("refused");
    c.make(root);
    std::string store = ReadFile(root / "data" / "company.db");
    std::string e = OpenError(root);
    std::string named = *c.named ? (root / c.named).string() : root.string();
    EXPECT_NE(e.find(named), std::string::npos) << e;
    EXPECT_NE(e.find(c.because), std::string::npos) << e;
    // Nothing made, nothing changed.
    EXPECT_TRUE(ReadFile(root / "data" / "company.db") == store);
    std::string what = c.what;
    if (what == "mistyped folder") {
      EXPECT_FALSE(fs::exists(root));
    }
    if (what == "empty folder" || what == "no store") {
      EXPECT_FALSE(fs::exists(root / "data"));
      EXPECT_FALSE(fs::exists(root / "print"));
    }
    fs::remove_all(root);
  }
}

TEST(CompanyOpen, CreatedCompanyOpensAsExistingWithItsRecords) {
  fs::path root = NewFolder("made");
  {
    auto made = rt::OpenCompany(root, rt::CompanyOpen::kCreate);
    rt::DbsOpenStore(*made);
  }
  auto c = rt::OpenCompany(root);
  EXPECT_EQ(c->root(), fs::absolute(root));
  EXPECT_TRUE(fs::is_directory(root / "print"));
  c.reset();
  fs::remove_all(root);
}

// The store is opened again after it was closed: emptied in between, every
// call gives 97 naming the file, and the file stays empty.
TEST(CompanyOpen, StoreEmptiedWhileClosedGives97NamingTheFile) {
  erptest::TestCompany co;
  dbtest::WriteTestDictionary(co);
  erptest::Records recs(co);
  recs.Rec(901, {{3, "A-100"}});
  rt::DbsCloseStore(co.company());
  auto c = rt::OpenCompany(co.root());
  long app = rt::ApplCreate(c, "TEST");
  rt::DbsCloseStore(*c);
  fs::path file = co.root() / "data" / "company.db";
  fs::resize_file(file, 0);
  for (int i = 0; i < 2; ++i) {
    SCString buf(erptest::Record(901, {{3, "A-100"}}));
    ULONG isn = 0;
    EXPECT_EQ(DbsSelect(app, 901, 0, 1, buf, isn), 97u);
    EXPECT_NE(rt::DbsLastError().find(file.string()), std::string::npos) << rt::DbsLastError();
    EXPECT_NE(rt::DbsLastError().find("empty"), std::string::npos) << rt::DbsLastError();
  }
  EXPECT_EQ(fs::file_size(file), 0u);
  rt::ApplEnd(app);
}

// A company whose store is damaged inside one b-tree (its pages overwritten).
class DamagedStore : public ::testing::Test {
 protected:
  DamagedStore() : recs(co) {
    dbtest::WriteTestDictionary(co);
    for (int i = 0; i < 500; ++i) {
      char part[16];
      std::snprintf(part, sizeof part, "P-%05d", i);
      unsigned long isn = recs.Rec(901, {{3, part}, {4, "L01"}, {7, "a text of twenty ch"}});
      if (i == 250) isnMid = isn;
    }
    app = co.App();
  }
  // Overwrites the root page of the b-tree `name` (table or index) while
  // the store is closed.
  void Damage(const std::string& name) {
    rt::DbsCloseStore(co.company());
    fs::path file = co.root() / "data" / "company.db";
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_stmt* q = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT rootpage, (SELECT page_size FROM pragma_page_size) FROM sqlite_master"
                                     " WHERE name=?1",
                                 -1, &q, nullptr),
              SQLITE_OK);
    sqlite3_bind_text(q, 1, name.c_str(), -1, SQLITE_TRANSIENT);
    ASSERT_EQ(sqlite3_step(q), SQLITE_ROW) << name;
    long root = sqlite3_column_int(q, 0);
    long pageSize = sqlite3_column_int(q, 1);
    sqlite3_finalize(q);
    sqlite3_close(db);
    ASSERT_GT(root, 1);
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    f.seekp((root - 1) * pageSize);
    std::string junk(static_cast<size_t>(pageSize), '\xAB');
    f.write(junk.data(), static_cast<std::streamsize>(junk.size()));
  }
  erptest::TestCompany co;
  erptest::Records recs;
  ULONG isnMid = 0;
  long app = 0;
};

TEST_F(DamagedStore, SoundStorePassesTheQuickCheck) {
  std::string findings;
  EXPECT_TRUE(rt::DbsCheckStore(co.company(), findings));
  EXPECT_EQ(findings, "ok");
}

TEST_F(DamagedStore, EveryCallOnDamagedRecordsGives97WithSQLitesText) {
  Damage("r901");
  SCString key(erptest::Record(901, {{3, "P-00250"}}));
  struct Case {
    const char* call;
    ULONG (*run)(long app, SCString& buf, ULONG isn);
  } cases[] = {
      {"select", [](long a, SCString& b, ULONG) { ULONG i = 0; return DbsSelect(a, 901, 0, 1, b, i); }},
      {"select and lock", [](long a, SCString& b, ULONG) { ULONG i = 0; return DbsSelect(a, 901, 1, 1, b, i); }},
      {"select by another index", [](long a, SCString& b, ULONG) { ULONG i = 0; return DbsSelect(a, 901, 0, 4, b, i); }},
      {"fetch next", [](long a, SCString& b, ULONG) { ULONG i = 0; return DbsFetchNext(a, 901, 0, 1, b, i); }},
      {"fetch previous", [](long a, SCString& b, ULONG) { ULONG i = 0; return DbsFetchPrev(a, 901, 0, 1, b, i); }},
      {"select by record number", [](long a, SCString& b, ULONG isn) { return DbsSelectISN(a, 901, 0, 1, b, isn); }},
      {"lock by record number", [](long a, SCString& b, ULONG isn) { return DbsLockSelected(a, 901, 1, 1, b, isn); }},
      {"read by record number", [](long a, SCString& b, ULONG isn) { return DbsFilReadRecord(901, b, isn, a); }},
      {"update", [](long a, SCString& b, ULONG isn) { return DbsUpdate(a, 901, b, isn, 0); }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.call);
    SCString buf = key;
    EXPECT_EQ(c.run(co.App(), buf, isnMid), 97u);  // a new application: no cursor yet
    EXPECT_NE(rt::DbsLastError().find("malformed"), std::string::npos) << rt::DbsLastError();
  }
  std::string findings;
  EXPECT_FALSE(rt::DbsCheckStore(co.company(), findings));
  EXPECT_NE(findings, "ok");
  EXPECT_FALSE(findings.empty());
}

TEST_F(DamagedStore, DamagedIndexOrTableListGives97) {
  for (const char* btree : {"r901_k1", "dbs_tables"}) {
    SCOPED_TRACE(btree);
    Damage(btree);
    SCString buf(erptest::Record(901, {{3, "P-00250"}}));
    ULONG isn = 0;
    EXPECT_EQ(DbsSelect(app, 901, 0, 1, buf, isn), 97u);
    EXPECT_NE(rt::DbsLastError().find("malformed"), std::string::npos) << rt::DbsLastError();
    std::string findings;
    EXPECT_FALSE(rt::DbsCheckStore(co.company(), findings));
  }
}

TEST(CompanyCheck, StoreThatCannotBeCheckedIsNotSound) {
  struct Case {
    const char* what;
    std::string bytes;  // of data/company.db; "-" none
    const char* finding;
  } cases[] = {{"missing", "-", "missing"}, {"empty", "", "empty"}, {"no database", std::string(4096, 'x'), "not a database"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::path root = NewFolder("check");
    fs::create_directories(root / "data");
    if (c.bytes != "-") WriteFile(root / "data" / "company.db", c.bytes);
    rt::Company company(root);
    std::string findings;
    EXPECT_FALSE(rt::DbsCheckStore(company, findings));
    EXPECT_NE(findings.find(c.finding), std::string::npos) << findings;
    fs::remove_all(root);
  }
}

}  // namespace
