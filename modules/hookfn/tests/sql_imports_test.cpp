// Customer and supplier import of posting code 922 from an outside SQLite
// database through the SQL plug-in: insert then update, the exclusion list,
// single addresses, and the refusals (no plug-in, SQL error, no row, an
// unknown partner, a table name that is no identifier).
#include <sqlite3.h>

#include <fstream>
#include <sstream>

#include "posting_fixture.h"
#include "runlib/sil.h"

namespace {

class ImportTest : public PostingTest {
 protected:
  void SetUp() override {
    PostingTest::SetUp();
    tc.Ini("ERP.INI", "[SQL]\nSQLITE=ext\\outside.db\n[STKPST]\nPC922-NoSync41=5, 8\n");
    tc.File("ext/outside.db", "");
    for (const char* sql :
         {"CREATE TABLE KUNDE(ID INTEGER, F1 TEXT, F2 TEXT, Knd TEXT, Name1 TEXT, Such TEXT, Art TEXT, Stat TEXT, "
          "SYS_CREATED TEXT, Late TEXT)",
          "CREATE TABLE ADRESSEN(ID INTEGER, St TEXT, Datum TEXT, Knd TEXT, AdrNr INTEGER, Name5 TEXT)",
          "CREATE TABLE EKALIEF(ID INTEGER, Sp TEXT, F2 TEXT, Lief TEXT, Name1 TEXT, Name2 TEXT)",
          "CREATE TABLE EKAADR(ID INTEGER, Lief TEXT, AdrNr INTEGER, Name TEXT)",
          "INSERT INTO KUNDE VALUES(1,'A','','K100','Kunde Hundert','SUCH','AR','ST1','x','late')",
          "INSERT INTO ADRESSEN VALUES(1,'','20260102','K100',1,'Lager')",
          "INSERT INTO ADRESSEN VALUES(2,'','20260103','K100',2,'Buero')",
          "INSERT INTO EKALIEF VALUES(1,'','','L7','Lieferant Sieben','Zusatz')",
          "INSERT INTO EKAADR VALUES(1,'L7',1,'Werk 1')"})
      ASSERT_EQ(SilDo(SCString(std::string("SQLExec(X,\"") + sql + "\",/CMD)"), appl).str(), "") << sql;
  }
  static std::string Imp(const std::string& more) {
    return Doc("postingcode=\"922\" linkpostingid=\"K100\" fromstoreno=\"KUNDE\" tostoreno=\"ADRESSEN\" " + more);
  }
  std::string ErrorText() { return SCGlbVar::GetText("GV_STKPST_errortext", 0).str(); }
};

TEST_F(ImportTest, CustomerIsInsertedThenUpdatedWithItsAddresses) {
  EXPECT_EQ(Post("LME_PC922", Imp("")), 0);
  std::string c = Rec(41, 1, {{3, "K100"}});
  EXPECT_EQ(T(41, c, 1) + "|" + T(41, c, 4) + "|" + T(41, c, 5) + "|" + T(41, c, 8) + "|" + T(41, c, 9),
            "A|Kunde Hundert||AR|ST1");
  EXPECT_EQ(T(42, Rec(42, 1, {{3, "K100"}, {4, "1"}}), 5), "Lager");
  EXPECT_EQ(T(42, Rec(42, 1, {{3, "K100"}, {4, "2"}}), 2), "260103");

  // Field 5 is excluded ("5, 8" frames 5 only): never written, also not on
  // insert. Changed outside, the customer and its address are updated.
  ASSERT_EQ(SilDo("SQLExec(X,\"UPDATE KUNDE SET Name1 = 'Neu', Such = 'NEU', Art = 'NA'\",/CMD)", appl).str(), "");
  ASSERT_EQ(SilDo("SQLExec(X,\"UPDATE ADRESSEN SET Name5 = 'Halle' WHERE AdrNr = 1\",/CMD)", appl).str(), "");
  EXPECT_EQ(Post("LME_PC922", Imp("")), 0);
  c = Rec(41, 1, {{3, "K100"}});
  EXPECT_EQ(T(41, c, 4) + "|" + T(41, c, 5) + "|" + T(41, c, 8), "Neu||NA");
  EXPECT_EQ(T(42, Rec(42, 1, {{3, "K100"}, {4, "1"}}), 5), "Halle");

  // One address of a known customer.
  ASSERT_EQ(SilDo("SQLExec(X,\"UPDATE ADRESSEN SET Name5 = 'Tor' WHERE AdrNr = 2\",/CMD)", appl).str(), "");
  EXPECT_EQ(Post("LME_PC922", Imp("itemno=\"2\"")), 0);
  EXPECT_EQ(T(42, Rec(42, 1, {{3, "K100"}, {4, "2"}}), 5), "Tor");
}

TEST_F(ImportTest, SupplierWithItsAddress) {
  EXPECT_EQ(Post("LME_PC922", Doc("postingcode=\"922\" usflag1=\"100\" linkpostingid=\"L7\" fromstoreno=\"EKALIEF\" "
                                  "tostoreno=\"EKAADR\"")),
            0);
  const std::string s = Rec(100, 1, {{3, "L7"}});
  EXPECT_EQ(T(100, s, 4) + "|" + T(100, s, 5), "Lieferant Sieben|Zusatz");
  EXPECT_EQ(T(117, Rec(117, 1, {{1, "L7"}, {2, "1"}}), 3), "Werk 1");
}

TEST_F(ImportTest, RefusalsAreFailuresWithTheirTexts) {
  const struct {
    std::string doc;
    long rc;
    const char* code;
    const char* text;
  } cases[] = {
      {Imp("itemno=\"1\""), 1, "1", "Kunde für Anlage der Adresse unbekannt. Bitte prüfen!"},
      {Doc("postingcode=\"922\" linkpostingid=\"K999\" fromstoreno=\"KUNDE\" tostoreno=\"ADRESSEN\""), 1, "1",
       "Die durch das Programm angeforderte SQL-Abfrage(1) lieferte kein Ergebnis."},
      {Doc("postingcode=\"922\" linkpostingid=\"K100\" fromstoreno=\"KUNDE;DROP TABLE KUNDE\" tostoreno=\"A\""), 1, "1",
       "Ungueltiger Tabellenname: KUNDE;DROP TABLE KUNDE"},
  };
  for (const auto& c : cases) {
    checkRun = false;
    EXPECT_EQ(Post("LME_PC922", c.doc), c.rc) << c.doc;
    EXPECT_EQ(ErrorCode(), c.code) << c.doc;
    EXPECT_EQ(ErrorText(), c.text) << c.doc;
  }
  EXPECT_FALSE(Has(42, 1, {{3, "K100"}, {4, "1"}}));
  // A partner number with quotes is only a value.
  EXPECT_EQ(Post("LME_PC922", Doc("postingcode=\"922\" linkpostingid=\"K100' OR '1'='1\" fromstoreno=\"KUNDE\" "
                                  "tostoreno=\"ADRESSEN\"")),
            1);
  EXPECT_FALSE(Has(41, 1, {{3, "K100"}}));
  // An SQL error: its status and text.
  EXPECT_EQ(Post("LME_PC922", Doc("postingcode=\"922\" linkpostingid=\"K100\" fromstoreno=\"NOSUCH\" "
                                  "tostoreno=\"ADRESSEN\"")),
            1);
  EXPECT_EQ(ErrorText().find("Die durch das Programm angeforderte SQL-Abfrage lieferte folgenden Fehler ("), 0u);
  EXPECT_NE(ErrorCode(), "0");
  // Without the plug-in.
  tc.Ini("ERP.INI", "[SQL]\nPLUGIN=N\n");
  EXPECT_EQ(Post("LME_PC922", Imp("")), 1);
  EXPECT_EQ(ErrorCode() + " " + ErrorText(), "1 Das Programm erfordert das QUELMAADO-Plugin!");
}

}  // namespace

// The demo company's outside database (data/demo/aussen/aussen.sql, named in
// ERP.INI [HOOKFN] SQLITE) serves the customer import as it stands.
class DemoOutsideDatabase : public PostingTest {};

TEST_F(DemoOutsideDatabase, CustomerImportReadsItsTables) {
  tc.Ini("ERP.INI", "[HOOKFN]\nSQLITE=ext\\aussen.db\n");
  tc.File("ext/aussen.db", "");
  std::ifstream in(std::string(ERP_SOURCE_ROOT) + "/data/demo/aussen/aussen.sql");
  std::stringstream sql;
  sql << in.rdbuf();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((tc.root() / "ext" / "aussen.db").c_str(), &db), SQLITE_OK);
  char* err = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql.str().c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
  sqlite3_free(err);
  sqlite3_close(db);
  EXPECT_EQ(Post("LME_PC922", Doc("postingcode=\"922\" linkpostingid=\"20900\" fromstoreno=\"KUNDE\" "
                                  "tostoreno=\"ADRESSEN\"")),
            0);
  const std::string c = Rec(41, 1, {{3, "20900"}});
  EXPECT_EQ(T(41, c, 4), "Weber Fahrzeugtechnik GmbH");
  EXPECT_EQ(T(42, Rec(42, 1, {{3, "20900"}, {4, "2"}}), 5), "Lager Manching");
}
