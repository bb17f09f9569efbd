#include <gtest/gtest.h>

#include <cstdint>
#include <cstddef>
#include <fstream>
#include <memory>

#include <unistd.h>

#include "erptest/company.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/globals.h"
#include "runlib/pgi.h"
#include "runlib/sil.h"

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
  void Contract(const std::string& knd, const std::string& werk, const std::string& teil, const std::string& menge) {
    std::string rec(8 + 3 + 10 + 10, ' ');
    rec.replace(0, knd.size(), knd);
    rec.replace(8, werk.size(), werk);
    rec.replace(11, teil.size(), teil);
    rec.replace(21 + 10 - menge.size(), menge.size(), menge);
    SCString r(rec);
    ULONG isn = 0;
    ASSERT_EQ(DbsInsert(appl, 143, r, isn), 0u);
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
  ASSERT_EQ(Do("SQLExec(X,\"CREATE TABLE T(a TEXT, b BLOB); INSERT INTO T VALUES('x', X'4142'), (NULL, X'43')\",/CMD)"),
            "");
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
