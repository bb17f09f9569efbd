// The string interpreter end to end: SQL calls on the record store and on
// outside databases (values, rewrites, failures, the guard around each call),
// globals, formatting, macros, mail, hostile texts, and description trees.
// Not for: the statement rewrites alone (rewrite_test.cpp).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstddef>
#include <fstream>
#include <functional>
#include <memory>
#include <string_view>

#include <sqlite3.h>
#include <unistd.h>

#include "erptest/company.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/globals.h"
#include "runlib/pgi.h"
#include "runlib/sil.h"
#include "watchdog.h"

namespace {

namespace fs = std::filesystem;

// A dictionary with the delivery-contract table only.
void UseContractDictionary() {
  fs::path dir = fs::temp_directory_path() / ("erp-sil-test-dd-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  std::ofstream(dir / "143-aufvert.dd") << "table 143 AUFVERT\n"
                                           "sql AUFVERT\n"
                                           "field 1 Knd C8\n"
                                           "field 2 EDIWerk C3\n"
                                           "field 3 Teil C10\n"
                                           "field 4 Menge N7.2\n"
                                           "index 1 unique 1 2 3\n";
  rt::dd::SetProcessDictionary(rt::dd::LoadDictionary(dir.string()));
  std::error_code ec;
  fs::remove_all(dir, ec);
}

struct SilTest : ::testing::Test {
  erptest::TestCompany c;
  long appl = 0;
  void SetUp() override {
    UseContractDictionary();
    appl = c.App("SLSDOC");
  }
  void TearDown() override { rt::dd::SetProcessDictionary(nullptr); }
  void Contract(const std::string& knd, const std::string& werk, const std::string& teil, const std::string& menge,
                long app = 0) {
    std::string rec(8 + 3 + 10 + 10, ' ');
    rec.replace(0, knd.size(), knd);
    rec.replace(8, werk.size(), werk);
    rec.replace(11, teil.size(), teil);
    rec.replace(21 + 10 - menge.size(), menge.size(), menge);
    SCString r(rec);
    ULONG isn = 0;
    ASSERT_EQ(DbsInsert(app ? app : appl, 143, r, isn), 0u);
  }
  // A locking read of the contract 4711/01/P-100 by application app.
  ULONG LockContract(long app) {
    std::string rec(31, ' ');
    rec.replace(0, 4, "4711");
    rec.replace(8, 2, "01");
    rec.replace(11, 5, "P-100");
    SCString r(rec);
    ULONG isn = 0;
    return DbsSelect(app, 143, 1, 1, r, isn);
  }
  // fn(src,"statement",/CMD) with the statement quoted for the interpreter.
  std::string Sql(const std::string& fn, const std::string& src, const std::string& statement) {
    return Do(fn + "(" + src + "," + rt::SilQuote(statement) + ",/CMD)");
  }
  std::string Do(const std::string& text) { return SilDo(SCString(text), appl).str(); }
  unsigned long Resolve(std::string& text) {
    SCString t(text);
    unsigned long rc = SilResolveString(t, nullptr, appl, 1);
    text = t.str();
    return rc;
  }
};

TEST_F(SilTest, SqlSelectInItsThreeFormsOnTheRecordStore) {
  Contract("4711", "01", "P-100", "12.50");
  Contract("4711", "02", "P-200", "3");
  Contract("4712", "01", "P-100", "1");
  // First row; values bound, never put into the statement.
  EXPECT_EQ(Do("SQLSelect(EDI,\"SELECT ISN FROM AUFVERT with(nolock) WHERE Knd = ? and Teil = ? ORDER BY ISN\",/CMD,"
               "\"4711\",\"P-100\")"),
            "2");
  EXPECT_EQ(Do("SQLSelect(EDI,\"SELECT Knd, EDIWerk, Menge FROM AUFVERT WHERE Teil = @Teil ORDER BY Knd DESC\","
               "/NOHEAD/CMD,@Teil=\"P-100\")"),
            "4712,01,1");
  EXPECT_EQ(Do("SQLSelect(EDI,\"SELECT ISN FROM AUFVERT WHERE Knd = '9999'\",/CMD)"), "");
  // All rows as XML in the application's global.
  std::string call =
      "SQLSelect(EDI,\"SELECT a.Knd, a.Teil, a.Menge FROM AUFVERT a WHERE a.Knd = '4711' ORDER BY a.ISN\",/CMD/ALL/XML)";
  EXPECT_EQ(Resolve(call), 0u);
  EXPECT_EQ(call, "");
  EXPECT_EQ(SCGlbVar::GetText("GV_SQLSelect_XML", appl),
            "<ResultSet><Data><Knd>4711</Knd><Teil>P-100</Teil><Menge>12.5</Menge></Data>"
            "<Data><Knd>4711</Knd><Teil>P-200</Teil><Menge>3</Menge></Data></ResultSet>");
  // No row: the global is emptied.
  call = "SQLSelect(EDI,\"SELECT Knd FROM AUFVERT WHERE Knd = 'none'\",/CMD/ALL/XML)";
  EXPECT_EQ(Resolve(call), 0u);
  EXPECT_EQ(SCGlbVar::GetText("GV_SQLSelect_XML", appl), "");
  EXPECT_FALSE(c.Captured("sql").empty());
}

TEST_F(SilTest, SqlExecAndFailuresOnAnOutsideDatabase) {
  c.Ini("ERP.INI", "[ORDIMP]\nSQLITE=ext\\orders.db\n");
  c.File("ext/orders.db", "");
  EXPECT_EQ(Do("SQLExec(ORDIMP,\"CREATE TABLE SF_CalculationRequests(OfferNumber TEXT, CalculationStatus TEXT)\",/CMD)"),
            "");
  EXPECT_EQ(Do("SQLExec(ORDIMP,\"INSERT INTO SF_CalculationRequests VALUES('A-1','InProgress'),"
               "('O''Brien','InProgress')\",/CMD)"),
            "");
  EXPECT_EQ(Do("SQLExec(ORDIMP,\"UPDATE SF_CalculationRequests SET CalculationStatus = 'Processed' WHERE OfferNumber "
               "= ? AND CalculationStatus = 'InProgress'\",/CMD,\"O'Brien\")"),
            "");
  EXPECT_EQ(Do("SQLSelect(ORDIMP,\"SELECT CalculationStatus FROM SF_CalculationRequests WHERE OfferNumber = "
               "'O''Brien'\",/CMD)"),
            "Processed");
  // A failing statement: status and message in the call's place.
  std::string bad = "SQLSelect(ORDIMP,\"SELECT nosuchcolumn FROM SF_CalculationRequests\",/CMD/ALL/XML)";
  unsigned long rc = Resolve(bad);
  EXPECT_NE(rc, 0u);
  EXPECT_EQ(bad.rfind("SQL-Fehler (", 0), 0u) << bad;
  EXPECT_NE(bad.find("nosuchcolumn"), std::string::npos);
  EXPECT_NE(Do("SQLExec(ORDIMP,\"UPDATE nosuchtable SET a = 1\",/CMD)"), "");
  // More values than markers, a named value without its marker, a value that is no value.
  EXPECT_NE(Do("SQLExec(ORDIMP,\"DELETE FROM SF_CalculationRequests WHERE OfferNumber = ?\",/CMD,\"a\",\"b\")"), "");
  EXPECT_NE(Do("SQLExec(ORDIMP,\"DELETE FROM SF_CalculationRequests\",/CMD,@Auftrag=\"a\")"), "");
  EXPECT_NE(Do("SQLExec(ORDIMP,\"DELETE FROM SF_CalculationRequests WHERE OfferNumber = ?\",/CMD,abc)"), "");
  EXPECT_EQ(Do("SQLSelect(ORDIMP,\"SELECT COUNT(*) FROM SF_CalculationRequests\",/CMD)"), "2");
  // The column list of a table, asked the outside database's way.
  std::string cols = "SQLSelect(ORDIMP,\"select COLUMN_NAME from INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = "
                     "'SF_CalculationRequests'\",/CMD/ALL/XML)";
  EXPECT_EQ(Resolve(cols), 0u);
  EXPECT_EQ(SCGlbVar::GetText("GV_SQLSelect_XML", appl),
            "<ResultSet><Data><COLUMN_NAME>OfferNumber</COLUMN_NAME></Data>"
            "<Data><COLUMN_NAME>CalculationStatus</COLUMN_NAME></Data></ResultSet>");
  // A database that does not exist.
  c.Ini("ERP.INI", "[ORDIMP]\nSQLITE=ext\\missing.db\n");
  std::string miss = "SQLSelect(ORDIMP,\"SELECT 1\",/CMD/ALL/XML)";
  EXPECT_NE(Resolve(miss), 0u);
}

TEST_F(SilTest, DialectRewritesRunOnSqlite) {
  c.Ini("ERP.INI", "[SQL]\nSQLITE=t.db\n");
  c.File("t.db", "");
  ASSERT_EQ(Do("SQLExec(X,\"CREATE TABLE T(a TEXT, b BLOB)\",/CMD)"), "");
  ASSERT_EQ(Do("SQLExec(X,\"INSERT INTO T VALUES('x', X'4142'), (NULL, X'43')\",/CMD)"), "");
  struct Case {
    const char* statement;
    const char* result;
  } cases[] = {
      {"SELECT TOP 1 a FROM T with(nolock) ORDER BY a DESC", "x"},
      {"select top (1) ISNULL(a,'leer') from T WITH (NOLOCK) order by a", "leer"},
      {"SELECT a FROM T WHERE b = 0x4142", "x"},
      {"SELECT COUNT(*) FROM T WHERE a <> 'with(nolock)'", "1"},  // literals stay as written
      {"SELECT length(GETDATE()) > 0", "1"},
      {"SELECT b FROM T WHERE a = 'x'", "0x4142"},
  };
  for (const auto& k : cases)
    EXPECT_EQ(Do(std::string("SQLSelect(X,\"") + k.statement + "\",/CMD)"), k.result) << k.statement;
}

TEST_F(SilTest, SwitchedOffPluginLeavesTheCallAlone) {
  c.Ini("ERP.INI", "[SQL]\nPLUGIN=N\n");
  std::string call = "SQLSelect(PGM105_ZIZ,\"SELECT 1\",/CMD/ALL/XML)";
  std::string before = call;
  EXPECT_EQ(Resolve(call), 0u);
  EXPECT_EQ(call, before);
  EXPECT_EQ(Do("SQLSelect(EDI,\"SELECT 1\",/CMD)"), "");
  EXPECT_EQ(Do("SQLExec(EDI,\"DELETE FROM x\",/CMD)"), "");
  EXPECT_TRUE(c.Captured("sql").empty());
}

TEST_F(SilTest, CannedAnswers) {
  rt::SqlAnswer rows;
  rows.columns = {"BstArt", "Auftrag"};
  rows.rows = {{"K", "100"}, {"A", "200"}};
  rt::SqlRegisterAnswer(c.company(), "SELECT d.BstArt*FROM DISPAUF*", rows);
  rt::SqlAnswer fail;
  fail.status = 4711;
  fail.message = "Verbindung fehlt";
  rt::SqlRegisterAnswer(c.company(), "*SF_Calc*", fail);
  std::string call = "SQLSelect(PGM105_ZIZ,\"SELECT d.BstArt, d.Auftrag FROM DISPAUF as d WHERE d.Typ = ?\","
                     "/CMD/ALL/XML,\"K\")";
  EXPECT_EQ(Resolve(call), 0u);
  EXPECT_EQ(SCGlbVar::GetText("GV_SQLSelect_XML", appl),
            "<ResultSet><Data><BstArt>K</BstArt><Auftrag>100</Auftrag></Data>"
            "<Data><BstArt>A</BstArt><Auftrag>200</Auftrag></Data></ResultSet>");
  std::string failing = "SQLExec(ORDIMP,\"UPDATE SF_CalculationRequests SET x = 1\",/CMD)";
  EXPECT_EQ(Resolve(failing), 4711u);
  EXPECT_EQ(failing, "Verbindung fehlt");
  rt::SqlClearAnswers(c.company());
}

TEST_F(SilTest, ScreenFormatGlobalsAndUnknownFunctions) {
  struct Case {
    const char* text;
    const char* result;
  } cases[] = {
      {"ScreenFormat(12.5,N9.2 )", "12,50"},
      {"ScreenFormat(-3,N5   )", "-3"},
      {"ScreenFormat(260316,D)", "16.03.26"},
      {"ScreenFormat(20260316,d)", "16.03.2026"},
      {"ScreenFormat(abc,C10)", "abc"},
      {"Menge ScreenFormat(1234.567,N9.3) kg", "Menge 1234,567 kg"},
      {"01,\"J\",02,\"N\"", "01,\"J\",02,\"N\""},  // plain text stays
      {"DBFIELD(AKONDIT, AendDat)", "DBFIELD(AKONDIT, AendDat)"},  // unknown table: unchanged
      {"KREDOP(4711)", "KREDOP(4711)"},                            // unknown function: unchanged
      {"TRIM(  a b  )|", "a b|"},
      {"Wert $GV_test und $(GV_test) und $GV_unbekannt", "Wert 42 und 42 und $GV_unbekannt"},
      {"US$ 5", "US$ 5"},
  };
  SCGlbVar::SetText("GV_test", 0, "42");
  for (const auto& k : cases) {
    std::string t = k.text;
    EXPECT_EQ(Resolve(t), 0u) << k.text;
    EXPECT_EQ(t, k.result) << k.text;
  }
  // The application's own global wins over the process-wide one.
  SCGlbVar::SetText("GV_test", appl, "7");
  EXPECT_EQ(Do("$GV_test"), "7");
  // A registered macro replaces its call.
  rt::SilRegisterMacro("KREDOP", [](long, const std::vector<std::string>& a, long& status) {
    status = 0;
    return "macro:" + (a.empty() ? std::string() : a[0]);
  });
  EXPECT_EQ(Do("KREDOP(\"4711\")"), "macro:4711");
  rt::SilUnregisterMacro("KREDOP");
  EXPECT_EQ(rt::SilQuote("a\"b"), "\"a\"\"b\"");
}

TEST_F(SilTest, SendMailWithResolvedSubject) {
  SCString contract(31, ' ');
  contract.str().replace(11, 5, "P-100");
  PgiAssociateBUFINDEX(143, contract, appl);
  std::string call = "SendMail(\"einkauf@example.com\",,\"Bitte Teil TRIM(DBFIELD(AUFVERT, Teil)) pruefen\","
                     "\"ASCTOISO(Gr" + rt::Utf8ToCp850("öß") + "e), Zeile 2\")";
  EXPECT_EQ(Resolve(call), 0u);
  EXPECT_EQ(call, "");
  auto mails = c.Captured("mail");
  ASSERT_EQ(mails.size(), 1u);
  EXPECT_EQ(mails[0].data["subject"], "Bitte Teil P-100 pruefen");
  EXPECT_EQ(mails[0].text, "Gr\xF6\xDF" "e, Zeile 2");  // the body in the Windows character set
  std::string file;
  {
    std::ifstream in(mails[0].data["file"], std::ios::binary);
    file.assign(std::istreambuf_iterator<char>(in), {});
  }
  EXPECT_EQ(file.rfind("To: einkauf@example.com\r\nSubject: Bitte Teil P-100 pruefen\r\n", 0), 0u) << file;
  std::string none = "SendMail(,,\"x\",\"y\")";
  EXPECT_EQ(Resolve(none), 1u);
}

// Unquoted values that no statement value can hold (beyond 64-bit integers,
// not finite, not decimal, bytes that are not two hex digits each) give the
// interpreter's error instead of an exception out of the call or a wrong
// value. No call leaves a transaction open behind it:
// the next write of the process is committed at once, and the store's own
// writes do not wait for the interpreter's connection.
TEST_F(SilTest, UnusableValuesAreRefusedAndNoTransactionStaysOpen) {
  Contract("4711", "01", "P-100", "1");
  ASSERT_EQ(Sql("SQLExec", "EDI", "CREATE TABLE EdiLog(n)"), "");
  const char* unusable[] = {"99999999999999999999", "-99999999999999999999", "9223372036854775808",
                            "1e999",  "-1e999", "1e-999", "nan", "NaN", "-nan", "inf", "-Infinity",
                            "0x1p3", "1e", "1e+", ".", "-", "+", "1.2.3", "1 2", "12abc", "0x-1", "0x 1",
                            "0x+F", "0x4G"};
  for (const char* v : unusable) {
    std::string call = std::string("SQLExec(EDI,\"INSERT INTO EdiLog VALUES(?)\",/CMD,") + v + ")";
    std::string message = std::string("SQL-Fehler (1): Wert '") + v + "' nicht verwendbar";
    unsigned long rc = 0;
    std::string text = call;
    EXPECT_NO_THROW(rc = Resolve(text)) << v;
    EXPECT_EQ(rc, 1u) << v;
    EXPECT_EQ(text, message) << v;
    std::string done;
    EXPECT_NO_THROW(done = Do(call)) << v;
    EXPECT_EQ(done, message) << v;
  }
  EXPECT_EQ(Do("SQLExec(EDI,\"INSERT INTO EdiLog VALUES(?)\",/CMD,5)"), "");
  // The store writes on its own connection at once: nothing of the
  // interpreter's holds the database.
  long other = c.App("ORDIMP");
  auto start = std::chrono::steady_clock::now();
  Contract("4712", "01", "P-100", "1", other);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
  EXPECT_EQ(Sql("SQLSelect", "EDI", "SELECT COUNT(*) FROM EdiLog"), "1");

  struct Case {
    const char* value;
    const char* bound;
  } usable[] = {
      {"9223372036854775807", "9223372036854775807"}, {"-9223372036854775808", "-9223372036854775808"},
      {"+7", "7"}, {"007", "7"}, {"-0.25", "-0.25"}, {"2.5e3", "2500.0"}, {"1E2", "100.0"}, {"1.", "1.0"},
      {".5", "0.5"}, {"1e-300", "1.0e-300"}, {"0x4142", "0x4142"}, {"0Xff00", "0xFF00"},
  };
  for (const auto& k : usable)
    EXPECT_EQ(Do(std::string("SQLSelect(EDI,\"SELECT ?\",/CMD,") + k.value + ")"), k.bound) << k.value;
}

// A call whose work cannot be kept (a reader of the outside database holds
// it beyond the wait) reports the failure and leaves nothing behind, instead
// of answering success with its transaction still open.
TEST_F(SilTest, WorkThatCannotBeKeptIsAFailureAndLeavesNothing) {
  c.Ini("ERP.INI", "[ORDIMP]\nSQLITE=ext\\orders.db\n");
  c.File("ext/orders.db", "");
  ASSERT_EQ(Sql("SQLExec", "ORDIMP", "CREATE TABLE Req(a TEXT)"), "");
  sqlite3* reader = nullptr;
  ASSERT_EQ(sqlite3_open((c.root() / "ext" / "orders.db").c_str(), &reader), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(reader, "BEGIN; SELECT COUNT(*) FROM Req", nullptr, nullptr, nullptr), SQLITE_OK);
  std::string call = "SQLExec(ORDIMP,\"INSERT INTO Req VALUES('x')\",/CMD)";
  EXPECT_EQ(Resolve(call), static_cast<unsigned long>(SQLITE_BUSY));
  EXPECT_EQ(call.rfind("SQL-Fehler (5): ", 0), 0u) << call;
  EXPECT_EQ(sqlite3_exec(reader, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  // The interpreter holds nothing: a writer gets the database at once.
  EXPECT_EQ(sqlite3_exec(reader, "BEGIN IMMEDIATE; COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(reader);
  EXPECT_EQ(Sql("SQLSelect", "ORDIMP", "SELECT COUNT(*) FROM Req"), "0");
  EXPECT_EQ(Sql("SQLExec", "ORDIMP", "INSERT INTO Req VALUES('y')"), "");
  EXPECT_EQ(Sql("SQLSelect", "ORDIMP", "SELECT group_concat(a) FROM Req"), "y");
}

// One statement per call: a second one is refused before anything runs. A
// trailing ";", blanks and comments are no statement; semicolons inside
// literals, quoted names and comments are text.
TEST_F(SilTest, OneStatementPerCall) {
  c.Ini("ERP.INI", "[ORDIMP]\nSQLITE=ext\\orders.db\n");
  c.File("ext/orders.db", "");
  ASSERT_EQ(Sql("SQLExec", "ORDIMP", "CREATE TABLE Req(a TEXT)"), "");
  ASSERT_EQ(Sql("SQLExec", "ORDIMP", "INSERT INTO Req VALUES('x;y');"), "");
  struct Case {
    const char* statement;
    const char* result;
  } accepted[] = {
      {"SELECT a FROM Req;", "x;y"},
      {"SELECT a FROM Req ;  \t\r\n", "x;y"},
      {"SELECT a FROM Req;;", "x;y"},
      {"SELECT 'a;b'", "a;b"},
      {"SELECT 1 AS \"x;y\"", "1"},
      {"SELECT [a;b] FROM (SELECT 2 AS [a;b])", "2"},
      {"SELECT 3 -- ; DELETE FROM Req", "3"},
      {"SELECT 4 /* ; DELETE FROM Req; */ ;", "4"},
      {"SELECT 5; -- the end", "5"},
      {"SELECT 6; /* the end */ ", "6"},
      {"SELECT TOP 1 a FROM Req;", "x;y"},
      {"  ", ""},
  };
  for (const auto& k : accepted) EXPECT_EQ(Sql("SQLSelect", "ORDIMP", k.statement), k.result) << k.statement;
  const char* refused[] = {
      "DELETE FROM Req; SELECT 1",
      "SELECT 1; DELETE FROM Req",
      "SELECT 1;DELETE FROM Req;",
      "SELECT 1;;DELETE FROM Req",
      "SELECT ';'; DELETE FROM Req",
      "SELECT 1 /* ; */; DELETE FROM Req -- ;",
      "INSERT INTO Req VALUES('z'); DELETE FROM Req",
      "SELECT 1; no statement at all",
      "SELECT TOP 1 a FROM Req; DELETE FROM Req",
  };
  for (const char* statement : refused) {
    std::string call = "SQLExec(ORDIMP," + rt::SilQuote(statement) + ",/CMD)";
    EXPECT_EQ(Resolve(call), 1u) << statement;
    EXPECT_EQ(call, "SQL-Fehler (1): nur eine Anweisung je Aufruf") << statement;
  }
  EXPECT_EQ(Sql("SQLSelect", "ORDIMP", "SELECT group_concat(a) FROM Req"), "x;y");
}

// The record store's own tables (locks, table directory, default records,
// record number counters) are out of the interpreter's reach, and so are
// ATTACH, DETACH, PRAGMA, extensions and transaction statements. Record
// types, their tables and the tables an interface makes stay usable, and the
// store's own work goes on.
TEST_F(SilTest, StoreBookkeepingAndConnectionSettingsAreOutOfReach) {
  Contract("4711", "01", "P-100", "1");
  long holder = c.App("ORDIMP");
  ASSERT_EQ(LockContract(holder), 0u);
  const char* refused[] = {
      "SELECT COUNT(*) FROM dbs_locks",
      "DELETE FROM dbs_locks",
      "DELETE FROM main.DBS_LOCKS",
      "UPDATE dbs_tables SET tname = 'r999'",
      "SELECT tname FROM dbs_tables",
      "INSERT INTO dbs_defaults VALUES(143, X'00')",
      "DROP TABLE dbs_anchor",
      "DROP INDEX dbs_locks_holder",
      "CREATE INDEX mine ON dbs_locks(pid)",
      "ALTER TABLE dbs_locks ADD COLUMN x",
      "CREATE TABLE dbs_mine(a)",
      "UPDATE sqlite_sequence SET seq = 0",
      "DELETE FROM sqlite_sequence",
      "CREATE TRIGGER mine AFTER UPDATE ON r143 BEGIN DELETE FROM r143; END",
      "ATTACH 'other.db' AS other",
      "DETACH other",
      "PRAGMA journal_mode = DELETE",
      "PRAGMA writable_schema = ON",
      "PRAGMA table_info(r143)",
      "SELECT file FROM pragma_database_list",
      "SELECT load_extension('libmine')",
      "VACUUM INTO 'copy.db'",
      "VACUUM",
      "BEGIN",
      "COMMIT",
      "SAVEPOINT mine",
      "RELEASE sil_call",
      "ROLLBACK",
  };
  for (const char* statement : refused) {
    std::string call = "SQLExec(EDI," + rt::SilQuote(statement) + ",/CMD)";
    EXPECT_NE(Resolve(call), 0u) << statement;
    EXPECT_EQ(call.rfind("SQL-Fehler (", 0), 0u) << statement << ": " << call;
  }
  // The lock is still there for everyone else.
  long other = c.App("PURORD");
  EXPECT_EQ(LockContract(other), 641u);
  struct Case {
    const char* statement;
    const char* result;
  } usable[] = {
      {"SELECT Teil FROM AUFVERT WHERE Knd = '4711'", "P-100"},
      {"SELECT COUNT(*) FROM r143", "1"},
      {"CREATE TABLE EdiQueue(id INTEGER PRIMARY KEY AUTOINCREMENT, msg TEXT)", ""},
      {"INSERT INTO EdiQueue(msg) VALUES('a')", ""},
      {"UPDATE EdiQueue SET msg = 'b'", ""},
      {"SELECT id || msg FROM EdiQueue", "1b"},
      {"SELECT COLUMN_NAME FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = 'EdiQueue'", "id"},
      {"CREATE INDEX EdiQueue_msg ON EdiQueue(msg)", ""},
      {"CREATE TEMP TRIGGER EdiQueue_log AFTER DELETE ON EdiQueue BEGIN SELECT 1; END", ""},
      {"DELETE FROM EdiQueue", ""},
      {"DROP TABLE EdiQueue", ""},
  };
  for (const auto& k : usable) {
    std::string fn = k.result[0] ? "SQLSelect" : "SQLExec";
    EXPECT_EQ(Sql(fn, "EDI", k.statement), k.result) << k.statement;
  }
  // The store goes on with its own tables.
  DbsUnlockDB(holder);
  EXPECT_EQ(LockContract(other), 0u);
  Contract("4712", "01", "P-200", "2", other);
  EXPECT_EQ(Sql("SQLSelect", "EDI", "SELECT COUNT(*) FROM AUFVERT"), "2");

  // Outside databases: the connection settings are guarded alike; table
  // names are the interface's own.
  c.Ini("ERP.INI", "[ORDIMP]\nSQLITE=ext\\orders.db\n");
  c.File("ext/orders.db", "");
  for (const char* statement : {"ATTACH 'other.db' AS other", "PRAGMA user_version = 3",
                                "SELECT load_extension('libmine')", "BEGIN"}) {
    std::string call = "SQLExec(ORDIMP," + rt::SilQuote(statement) + ",/CMD)";
    EXPECT_NE(Resolve(call), 0u) << statement;
  }
  EXPECT_EQ(Sql("SQLExec", "ORDIMP", "CREATE TABLE dbs_orders(a)"), "");
  EXPECT_EQ(Sql("SQLExec", "ORDIMP", "CREATE TRIGGER dbs_orders_log AFTER INSERT ON dbs_orders BEGIN SELECT 1; END"),
            "");
  EXPECT_EQ(Sql("SQLExec", "ORDIMP", "INSERT INTO dbs_orders VALUES(1)"), "");
  EXPECT_EQ(Sql("SQLSelect", "ORDIMP", "SELECT COUNT(*) FROM dbs_orders"), "1");
}

std::string Repeat(std::string_view s, size_t times) {
  std::string out;
  out.reserve(s.size() * times);
  for (size_t i = 0; i < times; ++i) out += s;
  return out;
}

// Hostile texts of megabytes through the interpreter: as statements of an SQL
// call (rewritten and handed to SQLite), as texts the interpreter reads
// itself, and with the plug-in switched off, when it reads the statement
// text too. Each ends within a generous time (rescanning the rest of the
// text at every call name or parenthesis takes hours) and without running
// out of stack; the work runs in a child process.
TEST_F(SilTest, HostileTextsTakeLinearTimeAndNoDeepRecursion) {
  const size_t mb = size_t(1) << 20;
  c.Ini("ERP.INI", "[HOSTILE]\nSQLITE=ext\\hostile.db\n");
  c.File("ext/hostile.db", "");
  rt::DbsCloseStore(c.company());  // the child opens its own connections
  struct Case {
    const char* name;
    std::string statement;
    const char* result;  // null: an SQL error
  } statements[] = {
      {"blanks", "SELECT" + std::string(5 * mb, ' ') + "1", "1"},
      {"blanks around TOP", "SELECT TOP" + std::string(mb, ' ') + "1" + std::string(mb, ' ') + "2", "2"},
      {"trailing blanks and semicolons", "SELECT 3" + Repeat(" ;", mb), "3"},
      {"opening parentheses", "SELECT " + std::string(mb, '('), nullptr},
      {"nested parentheses", "SELECT " + std::string(mb, '(') + "1" + std::string(mb, ')'), nullptr},
      {"open literal", "SELECT '" + std::string(2 * mb, 'x'), nullptr},
      {"quotes", "SELECT " + std::string(2 * mb + 1, '"'), nullptr},
      {"0x run", "SELECT " + Repeat("0x", mb), nullptr},
      {"keywords", "SELECT " + Repeat("isnull(getdate(),", 100000), nullptr},
      {"call names", "SELECT " + Repeat("SQLSelect(TRIM(a(", 100000), nullptr},
      {"statements", Repeat("SELECT 1;", 200000), nullptr},
  };
  auto run = [&](const Case& k) { return Do("SQLSelect(HOSTILE," + rt::SilQuote(k.statement) + ",/CMD)"); };
  auto finishes = [](const std::function<void()>& fn) {
    return siltest::FinishesWithin(std::chrono::seconds(20), fn);
  };
  // What came out is checked here only where the child finished in time.
  for (const auto& k : statements) {
    bool inTime = finishes([&] { run(k); });
    EXPECT_TRUE(inTime) << k.name;
    if (!inTime) continue;
    std::string r = run(k);
    if (k.result) EXPECT_EQ(r, k.result) << k.name;
    else EXPECT_EQ(r.rfind("SQL-Fehler (", 0), 0u) << k.name << ": " << r.substr(0, 200);
  }

  struct Text {
    const char* name;
    std::string text;
    bool kept;  // the text stays as it is
  } texts[] = {
      {"unknown calls left open", Repeat("a(", mb), true},
      {"unknown calls nested", Repeat("f(", 300000) + Repeat(")", 300000), true},
      {"known calls left open", Repeat("TRIM(", 300000), true},
      {"known calls with open quotes", Repeat("TRIM(\"x ", 200000), true},
      {"known calls with closing quotes", Repeat("TRIM(\"x\",", 200000), true},
      {"known calls nested", Repeat("TRIM(", 200000) + "x" + Repeat(")", 200000), false},
      {"unknown fields left open", Repeat("DBFIELD(DBFIELD(", 100000), true},
      {"unknown fields nested", Repeat("DBFIELD(", 100000) + "T" + Repeat(",F)", 100000), true},
      {"open global references", Repeat("$(", mb), true},
      {"global references", Repeat("$GV_none$(GV_none)", 100000), true},
      {"quotes", std::string(2 * mb, '"'), true},
      {"SQL calls left open", Repeat("SQLSelect(", 200000), true},
      {"SQL calls with open statements", Repeat("SQLExec(X,\"", 200000), true},
  };
  auto resolveAll = [&](const char* when) {
    for (const auto& t : texts) {
      bool inTime = finishes([&] {
        std::string s = t.text;
        Resolve(s);
      });
      EXPECT_TRUE(inTime) << when << t.name;
      if (!inTime || !t.kept) continue;
      std::string s = t.text;
      EXPECT_EQ(Resolve(s), 0u) << when << t.name;
      EXPECT_TRUE(s == t.text) << when << t.name;
    }
  };
  resolveAll("");
  // With the plug-in off the interpreter reads through the statements too.
  c.Ini("ERP.INI", "[SQL]\nPLUGIN=N\n");
  for (const auto& k : statements) EXPECT_TRUE(finishes([&] { run(k); })) << "plug-in off: " << k.name;
  resolveAll("plug-in off: ");
}

TEST(SilNodes, TokenizeKeyDataAndSetters) {
  std::unique_ptr<SCNode> p(SilTokenizeParams(" \"&Datei\" ,, 123:abc , (a,b) ,\"x\"\"y\""));
  ASSERT_TRUE(p);
  ASSERT_EQ(p->GetMaxNrOfChildren(), 5);
  EXPECT_EQ(p->GetChildAt(1)->GetElement(), "&Datei");
  EXPECT_EQ(p->GetChildAt(2)->GetElement(), "");
  EXPECT_EQ(p->GetChildAt(3)->GetElement(), "123:abc");
  EXPECT_EQ(p->GetChildAt(4)->GetElement(), "(a,b)");
  EXPECT_EQ(p->GetChildAt(5)->GetElement(), "x\"y");
  EXPECT_EQ(SilTokenizeParams("a,(b"), nullptr);
  EXPECT_EQ(SilTokenizeParams("\"open"), nullptr);
  std::unique_ptr<SCNode> empty(SilTokenizeParams("  "));
  ASSERT_TRUE(empty);
  EXPECT_EQ(empty->GetNrOfChildren(), 0);

  SCString key, data;
  EXPECT_EQ(SilGetKeyAndData(SCString(" Frames = 1,2 ,3"), key, data), 0);
  EXPECT_EQ(key, "Frames");
  EXPECT_EQ(data, "1,2 ,3");
  EXPECT_EQ(SilGetKeyAndData(SCString("no equals"), key, data), 1);
  EXPECT_EQ(SilGetKeyAndData(SCString(" = x"), key, data), 1);

  struct Rec {
    uint32_t special = 0, start = 0, flags = 0;
    uint32_t frames[4] = {9, 9, 9, 9};
    uint32_t* list = nullptr;
    SCString* msg = nullptr;
    SCString* dialogs[3] = {};
    SCNode* fields = nullptr;
  } rec;
  _KEYLIST table[] = {
      {"Special", SilSetULong, 0, offsetof(Rec, special)},
      {"Start", SilSetChar, 0, offsetof(Rec, start)},
      {"Modify", SilDefineBit32, 0x01, offsetof(Rec, flags)},
      {"Create", SilDefineBit32, 0x02, offsetof(Rec, flags)},
      {"Frames", SilSetULArray, 4, offsetof(Rec, frames)},
      {"List", SilSetVarULArray, 0, offsetof(Rec, list)},
      {"Msg", SilSetSCSptr, 0, offsetof(Rec, msg)},
      {"LockedDialogs", SilSetSCSpArray, 3, offsetof(Rec, dialogs)},
      {"LockedFields", SilSetSCNptr, 0, offsetof(Rec, fields)},
      {nullptr, nullptr, 0, 0},
  };
  SCNode section("DtmGeneral");
  for (const char* e : {"special = 12", "START=M", "modify=YES", "Create = ja", "Frames = 3,4", "List=5,6,7",
                        "Msg = \"FDTM001\"", "LockedDialogs = A,\"B C\"", "LockedFields = F1,F2", "Unknown = 1"})
    section.AddChild(SCString(e));
  ASSERT_EQ(SilSetElements(&section, table, &rec, 0), 0);
  EXPECT_EQ(rec.special, 12u);
  EXPECT_EQ(rec.start, static_cast<uint32_t>('M'));
  EXPECT_EQ(rec.flags, 3u);
  EXPECT_EQ(rec.frames[0], 3u);
  EXPECT_EQ(rec.frames[1], 4u);
  EXPECT_EQ(rec.frames[2], 0u);
  ASSERT_NE(rec.list, nullptr);
  EXPECT_EQ(rec.list[0], 3u);
  EXPECT_EQ(rec.list[3], 7u);
  EXPECT_EQ(*rec.msg, "FDTM001");
  EXPECT_EQ(*rec.dialogs[1], "B C");
  EXPECT_EQ(rec.dialogs[2], nullptr);
  EXPECT_EQ(rec.fields->GetNrOfChildren(), 2);
  delete[] rec.list;
  delete rec.msg;
  for (auto* d : rec.dialogs) delete d;
  delete rec.fields;

  SCNode bad("x");
  bad.AddChild(SCString("Special = zwölf"));
  EXPECT_EQ(SilSetElements(&bad, table, &rec, 0), 2);
  bad.AddChild(SCString("garbage"));
  bad.DeleteChildAt(1);
  EXPECT_EQ(SilSetElements(&bad, table, &rec, 0), 1);

  // Tree walking and copies.
  SCNode root("root");
  root.AddChild(SCString("DtmField a"));
  SCNode* b = root.AddChild(SCString("DtmField b"));
  b->AddChild(SCString("child"));
  root.DeleteChildAt(1);
  EXPECT_EQ(root.NextChild(), b);
  EXPECT_EQ(root.NextChildLike(SCString("dtmfield *")), b);
  EXPECT_EQ(root.NextChildEqual(SCString("DtmField a")), nullptr);
  std::unique_ptr<SCNode> copy(b->Clone());
  EXPECT_EQ(copy->GetChildAt(1)->GetElement(), "child");
  EXPECT_EQ(copy->GetParent(), nullptr);
  EXPECT_EQ(b->GetChildAt(1)->GetParent(), b);
}

}  // namespace
