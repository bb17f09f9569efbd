// Field update of posting codes 918 and 919 from Lua scripts: fields named
// by the INI file or the document, the key text, "SPACE" and quoted values,
// the sales-order guards and follow-ups, and the status of the calculation
// requests in an outside SQLite database.
#include "posting_fixture.h"
#include "runlib/sil.h"

namespace {

class FieldUpdateTest : public PostingTest {
 protected:
  void SetUp() override {
    PostingTest::SetUp();
    recs.Rec(23, {{9, "K"}, {11, "1001"}, {12, "10"}, {40, "0"}, {31, "20260401"}, {43, "old"}, {22, "5"}});
    recs.Rec(38, {{1, "1001"}});
    recs.Rec(47, {{9, "K"}, {10, "1001"}, {11, "10"}, {12, "0"}});
  }
  static std::string Upd(const char* code, const std::string& more) {
    return Doc(std::string("postingcode=\"") + code + "\" usflag1=\"23\" usflag2=\"4\" " + more);
  }
  std::string Dispo() { return Rec(23, 4, {{9, "K"}, {11, "1001"}, {12, "10"}, {40, "0"}}); }
  std::string Sql(const std::string& call) { return SilDo(SCString(call), appl).str(); }
};

TEST_F(FieldUpdateTest, BothNamesUpdateFieldsNamedByIniOrDocument) {
  tc.Ini("ERP.INI", "[STKPST]\nPC918-23-Feld1=43\nPC918-23-Feld2=22\nPC918-23-Feld3=44\n");
  const std::string key = "description=\"&quot;K\\x1001\\x10\\x0&quot;\" ";
  EXPECT_EQ(Post("LME_PC918", Upd("918", key + "usstring1=\"&quot;new&quot;\" usstring2=\"7.5\" usstring3=\"\"")), 0);
  std::string d = Dispo();
  EXPECT_EQ(T(23, d, 43) + "|" + T(23, d, 22), "new|7.500");
  // 919 through the other name: fields from the document, "SPACE" blanks.
  EXPECT_EQ(Post("LME_PC919", Upd("919", key + "usstring1=\"SPACE\" usnumber1=\"43\" usstring2=\"x\" usnumber2=\"0\" "
                                         "usstring3=\"t44\" usnumber3=\"44\"")),
            0);
  d = Dispo();
  EXPECT_EQ(T(23, d, 43) + "|" + T(23, d, 44), "|t44");
  EXPECT_TRUE(Unlocked(23, 4, {{9, "K"}, {11, "1001"}, {12, "10"}, {40, "0"}}));

  const struct {
    std::string doc;
    long rc;
    const char* error;
  } cases[] = {
      {Upd("918.0", key), 2, "2 PC918 918.0"},
      {Doc("postingcode=\"918\" usflag1=\"998\" usflag2=\"1\""), 4, "4 PC918 998"},
      {Doc("postingcode=\"918\" usflag1=\"23\" usflag2=\"42\""), 5, "5 PC918 42"},
      {Upd("918", "description=\"K\\x1001\\x99\\x0\""), 3, "3 PC918 \"K\\x1001\\x99\\x0\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Post("LME_PC918", c.doc), c.rc) << c.doc;
    EXPECT_EQ(Error(), c.error);
  }
}

TEST_F(FieldUpdateTest, DispositionFollowUpDatesThePositionUnlessTheHeaderIsLocked) {
  tc.Ini("ERP.INI", "[STKPST]\nPC918-23-Feld1=31\nPC918-23-Feld1-SB=1\n");
  const std::string doc = Upd("918", "description=\"K\\x1001\\x10\\x0\" usstring1=\"20260505\"");
  // Another user holds the sales-order header.
  const long other = tc.App("OTHER");
  SCString h(Rec(38, 1, {{1, "1001"}}));
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(other, 38, 1, 1, h, isn), dbs::kOk);
  EXPECT_EQ(Post("LME_PC918", doc), 7);
  EXPECT_EQ(ErrorCode(), "-99");
  EXPECT_EQ(T(23, Dispo(), 31), "20260401");
  DbsUnlock(other, 38, 3, 0);
  EXPECT_EQ(Post("LME_PC918", doc), 0);
  EXPECT_EQ(ErrorCode(), "0");
  EXPECT_EQ(T(47, Rec(47, 1, {{9, "K"}, {10, "1001"}, {11, "10"}, {12, "0"}}), 54), "20260505");
  EXPECT_TRUE(Unlocked(47, 1, {{9, "K"}, {10, "1001"}, {11, "10"}, {12, "0"}}));
}

TEST_F(FieldUpdateTest, Code919SetsTheCalculationRequestsOfTheOffer) {
  tc.Ini("ERP.INI", "[ORDIMP]\nSQLITE=ext\\calc.db\n[ORDIMP-MT]\nMarlowtide=Y\n");
  tc.File("ext/calc.db", "");
  ASSERT_EQ(Sql("SQLExec(ORDIMP,\"CREATE TABLE SF_CalculationRequests(OfferNumber TEXT, CalculationStatus TEXT)\","
                "/CMD)"),
            "");
  ASSERT_EQ(Sql("SQLExec(ORDIMP,\"INSERT INTO SF_CalculationRequests VALUES('1001','InProgress'),"
                "('1002','InProgress'),('1001','Done')\",/CMD)"),
            "");
  auto status = [&](const char* offer) {
    return Sql(std::string("SQLSelect(ORDIMP,\"SELECT group_concat(CalculationStatus) FROM SF_CalculationRequests "
                           "WHERE OfferNumber = '") +
               offer + "'\",/CMD)");
  };
  // 919 on a sales-order position: its offer number is field 10.
  const std::string doc = "postingcode=\"919\" usflag1=\"47\" usflag2=\"1\" description=\"K\\x1001\\x10\\x0\" ";
  EXPECT_EQ(Post("LME_PC918", Doc(doc + "usstring1=\"20260606\" usnumber1=\"54\"")), 0);
  EXPECT_EQ(status("1001"), "Processed,Done");
  EXPECT_EQ(status("1002"), "InProgress");
  // A posting that fails before it read a record names no offer.
  EXPECT_EQ(Post("LME_PC918", Doc("postingcode=\"919\" usflag1=\"47\" usflag2=\"1\" description=\"K\\x1002\\x10\"")), 3);
  EXPECT_EQ(status("1002"), "InProgress");
  // No outside database: the posting stands, the failure is reported.
  tc.Ini("ERP.INI", "[ORDIMP]\nSQLITE=ext\\missing.db\n[ORDIMP-MT]\nMarlowtide=Y\n");
  checkRun = false;
  EXPECT_EQ(Post("LME_PC918", Doc(doc + "usstring1=\"20260607\" usnumber1=\"54\"")), 0);
  EXPECT_EQ(inst.QueryErrorObject().QueryRcGeneral(), 24);
}

}  // namespace
