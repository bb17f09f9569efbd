// Part creation of posting code 921 from an outside SQLite row: the part
// master from a pattern with its further part records, routing and bill of
// materials, the number drawn from a range, the row's state, a known
// drawing number, and the refusals.
#include "posting_fixture.h"
#include "runlib/sil.h"

namespace {

class PartCreationTest : public PostingTest {
 protected:
  void SetUp() override {
    PostingTest::SetUp();
    checkRun = false;  // the part creation records no general error
    tc.Ini("ERP.INI", kIni);
    tc.File("ext/src.db", "");
    for (const char* sql :
         {"CREATE TABLE ARTIKEL(Nr INTEGER, Teil TEXT, Bez TEXT, Ben35 TEXT, Status TEXT DEFAULT '')",
          "CREATE TABLE TEILE(Teil TEXT, Ben35 TEXT)",
          "INSERT INTO ARTIKEL(Nr, Teil, Bez, Ben35) VALUES(1, 'X-1', 'Welle', 'Z-100')",
          "INSERT INTO ARTIKEL(Nr, Teil, Bez, Ben35) VALUES(2, 'X-2', 'Nabe', 'Z-200')"})
      ASSERT_EQ(SilDo(SCString(std::string("SQLExec(X,\"") + sql + "\",/CMD)"), appl).str(), "") << sql;
    recs.Rec(6, {{3, "MUSTER"}, {4, "Muster"}, {13, "ST"}, {24, "5"}});
    recs.Rec(27, {{1, "MUSTER"}, {2, "L1"}});
    recs.Rec(24, {{3, "MUSTER"}, {4, "L1"}});
    recs.Rec(28, {{1, "MUSTER"}, {2, "VK"}});
    recs.Rec(104, {{1, "MUSTER"}});
    recs.Rec(10, {{3, "MUSTER"}, {4, "10"}});
    recs.Rec(10, {{3, "MUSTER"}, {4, "20"}});
    recs.Rec(10, {{3, "MUSTERX"}, {4, "10"}});
    recs.Rec(7, {{3, "MUSTER"}, {4, "1"}});
    // Number range ARTNR: first 1, template A-#####, fill 0.
    std::string range(128, ' ');
    range.replace(0, 8, "ARTNR   ");
    range.replace(8, 11, "          1");
    range.replace(51, 1, "0");
    range.replace(52, 7, "A-#####");
    SCString r(range);
    ULONG isn = 0;
    ASSERT_EQ(DbsInsert(appl, 1, r, isn, 0), dbs::kOk);
  }
  static constexpr const char* kIni =
      "[SQL]\nSQLITE=ext\\src.db\n[STKPST]\nPC921-MusterArtikel=MUSTER\nPC921-ArtNrGen=ARTNR\n"
      "PC921-CheckBen35=Y\nPC921-MusterAPlan=MUSTER\nPC921-MusterSTL=MUSTER\n";
  static std::string Part(const char* nr, const std::string& more = "") {
    return Doc(std::string("postingcode=\"921\" linkpostingid=\"") + nr +
               "\" itemno=\"Nr\" fromstoreno=\"ARTIKEL\" account1=\"Status\" usflag1=\"6\" "
               "usstring1=\"3,Teil,4,Bez,162,Ben35\" " + more);
  }
  std::string State(const char* nr) {
    return SilDo(SCString(std::string("SQLSelect(X,\"select Status from ARTIKEL where Nr = ") + nr + "\",/CMD)"), appl)
        .str();
  }
  std::string ErrorText() { return SCGlbVar::GetText("GV_STKPST_errortext", 0).str(); }
};

TEST_F(PartCreationTest, APartWithItsPatternRecordsAndADrawnNumber) {
  EXPECT_EQ(Post("LME_PC921", Part("1"), "kept"), 0) << ErrorText();
  EXPECT_EQ(ErrorText(), "");
  EXPECT_EQ(SCGlbVar::GetText("GV_STKPST_refcode", 0).str(), "");
  EXPECT_EQ(State("1"), "09");
  const std::string p = Rec(6, 1, {{3, "A-00001"}});
  EXPECT_EQ(T(6, p, 4) + "|" + T(6, p, 13) + "|" + T(6, p, 24) + "|" + T(6, p, 162), "Welle|ST||Z-100");
  EXPECT_EQ(T(27, Rec(27, 1, {{1, "A-00001"}}), 2), "L1");
  EXPECT_TRUE(Has(24, 1, {{3, "A-00001"}, {4, "L1"}}));
  EXPECT_EQ(T(28, Rec(28, 1, {{1, "A-00001"}}), 2), "VK");
  EXPECT_TRUE(Has(104, 1, {{1, "A-00001"}}));
  EXPECT_TRUE(Has(10, 1, {{3, "A-00001"}, {4, "10"}}));
  EXPECT_TRUE(Has(10, 1, {{3, "A-00001"}, {4, "20"}}));
  EXPECT_TRUE(Has(7, 1, {{3, "A-00001"}, {4, "1"}}));
  // The row is done: a second posting finds no row with an empty status.
  EXPECT_EQ(Post("LME_PC921", Part("1")), 1);
  EXPECT_EQ(ErrorCode() + " " + ErrorText(), "1 Die durch das Programm angeforderte SQL-Abfrage lieferte kein Ergebnis.");
  // The next part draws the next number.
  ASSERT_EQ(SilDo("SQLExec(X,\"insert into TEILE values('A-00001','Z-100')\",/CMD)", appl).str(), "");
  EXPECT_EQ(Post("LME_PC921", Part("2")), 0);
  EXPECT_TRUE(Has(6, 1, {{3, "A-00002"}}));
}

TEST_F(PartCreationTest, KnownDrawingNumberAndRefusals) {
  ASSERT_EQ(SilDo("SQLExec(X,\"insert into TEILE values('OLD','Z-100')\",/CMD)", appl).str(), "");
  EXPECT_EQ(Post("LME_PC921", Part("1")), 0);
  EXPECT_EQ(ErrorText(), "Datensatz mit dieser Zeichnungsnummer bereits vorhanden. ");
  EXPECT_EQ(State("1"), "04");
  // No part-number column mapped.
  EXPECT_EQ(Post("LME_PC921", Doc("postingcode=\"921\" linkpostingid=\"2\" itemno=\"Nr\" fromstoreno=\"ARTIKEL\" "
                                  "account1=\"Status\" usflag1=\"6\" usstring1=\"4,Bez\"")),
            1);
  EXPECT_EQ(ErrorCode() + " " + ErrorText(), "1 Datensatz kann ohne Artikelnummer nicht gespeichert werden.");
  EXPECT_EQ(State("2"), "05");
  // Names that are no identifiers and keys that are no numbers reach no statement.
  EXPECT_EQ(Post("LME_PC921", Part("1 or 1=1")), 1);
  EXPECT_EQ(Post("LME_PC921", Doc("postingcode=\"921\" linkpostingid=\"1\" itemno=\"Nr\" "
                                  "fromstoreno=\"ARTIKEL;drop table TEILE\" account1=\"Status\" usflag1=\"6\"")),
            1);
  EXPECT_EQ(SilDo("SQLSelect(X,\"select count(*) from TEILE\",/CMD)", appl).str(), "1");
  tc.Ini("ERP.INI", "[SQL]\nPLUGIN=N\n");
  EXPECT_EQ(Post("LME_PC921", Part("1")), 1);
  EXPECT_EQ(ErrorCode() + " " + ErrorText(), "1 Das Programm erfordert das QUELMAADO-Plugin!");
}

}  // namespace
