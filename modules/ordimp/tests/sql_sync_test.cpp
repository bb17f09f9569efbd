// Posting code 897 on an order taken over by posting code 896: a changed
// ordered quantity (order stock re-set up and down, the order reconciled),
// a new position ("N") and a removed one ("L"), each outside position row
// then "Processed"; a locked position and an unknown position leave the
// order as it was and the row "OnHold" with the message.
#include "sql_fixture.h"

namespace ordimptest {
namespace {

using erptest::Records;

class PositionSync : public SqlLauf {
 protected:
  void SetUp() override {
    ini_.replace(ini_.find("[ORDIMP]\n"), 9, "[ORDIMP]\nNorwalde=Y\n");
    SqlLauf::SetUp();
    AussenauftragAnlegen();
    // The header row in the fixed column list.
    Sql("DROP TABLE KOPF");
    Sql("CREATE TABLE KOPF(Auftrag INTEGER, Such, LiefTerm, LiefTermB, UnsZeich, Sb, TextKop, TextFus1, TextFus2, "
        "TextVrs, TextInt, TextKop2, TextKop3, TextVrs2, TextVrs3, TextFu12, TextFu13, TextFu22, TextFu23, AdrKndV, "
        "AdrNrV, AuftrKenn, AuftragID, Ben2, Ben9, KstStelle, Ben19, AdrKndAB, AdrNrAB)");
    Sql("INSERT INTO KOPF(Auftrag, UnsZeich, TextKop) VALUES(5001, 'SB1', '000')");
    teil100_ = Bestand(6, {{3, "S-100"}}, 34);
    teil200_ = Bestand(6, {{3, "S-200"}}, 34);
    Anfrage(Anfrage896());
    ASSERT_EQ(flucht, "");
    ASSERT_EQ(Fehlercode(), "0") << Fehlertext();
    // The order copy: company keys of the outside positions, the order.
    Sql("CREATE TABLE KKOPF(AuftragID TEXT, Auftrag INTEGER)");
    Sql("INSERT INTO KKOPF VALUES('A-1', 4600001)");
    for (const char* p : {"1,'K',4600001,10,0", "2,'K',4600001,20,0", "3,'K',4600001,30,0"})
      Sql(std::string("INSERT INTO DISPAUF(PosIdnr,BstArt,Auftrag,Pos,Upos) VALUES(") + p + ")");
    // The columns of the fixed synchronisation list.
    for (const char* c : {"MngZuLief", "MngBeweg", "MngZuBewert", "MngBewert", "MngDiff", "AendGrund", "KstStelle",
                          "Lag", "Industry", "EndTerm"})
      Sql(std::string("ALTER TABLE DISPOS ADD COLUMN ") + c + " TEXT");
    for (const char* c : {"LiefTermB", "WunschTerm", "ErlKonto"})
      Sql(std::string("ALTER TABLE POSITIONEN ADD COLUMN ") + c + " TEXT");
    Sql("UPDATE DISPOS SET Lag = '001'");
  }
  // A changed position of the outside order waiting for the synchronisation.
  void Aenderung(const std::string& posId, const std::string& typ) {
    Sql("INSERT INTO AUFTRAEGE(OrderId,Status,OrderNumber,CustomerId,ImportType,Project,PosID) "
        "VALUES('A-1','Posted','5001','10001',?,'PRJ7',?)",
        {typ, posId});
  }
  std::string Anfrage897(const std::string& posId) {
    return "postingcode=\"897\" linkpostingid=\"A-1\" itemno=\"" + posId +
           "\" fromstoreno=\"AUFTRAEGE\" batchno=\"POSITIONEN\" serialno=\"TEXTE\" costcenter=\"DISPOS\"";
  }
  std::string Status(const std::string& posId) {
    return Wert("select Status from AUFTRAEGE where PosID = '" + posId + "' order by rowid desc");
  }
  std::optional<std::string> Dispo(const char* pos) {
    return recs.Find(23, 4, {{9, "K"}, {11, "4600001"}, {12, pos}, {40, "0"}});
  }
  double teil100_ = 0, teil200_ = 0;
};

TEST_F(PositionSync, ChangedQuantityReSetsTheOrderStockBothWays) {
  for (const char* menge : {"8", "2"}) {
    SCOPED_TRACE(menge);
    Sql("UPDATE DISPOS SET MngAuftr = ?, MngRest = ? WHERE Pos = 10", {menge, menge});
    Aenderung("1", "K");
    Anfrage(Anfrage897("1"));
    EXPECT_EQ(flucht, "");
    EXPECT_EQ(Fehlercode(), "0") << Fehlertext();
    auto d = Dispo("10");
    ASSERT_TRUE(d);
    EXPECT_EQ(Records::Number(23, *d, 22), std::stod(menge));
    EXPECT_EQ(Records::Number(23, *d, 23), std::stod(menge));
    EXPECT_EQ(Records::Field(23, *d, 8), "001");
    EXPECT_EQ(Bestand(6, {{3, "S-100"}}, 34), teil100_ + std::stod(menge));
    EXPECT_EQ(Status("1"), "Processed");
    Sql("UPDATE AUFTRAEGE SET Status = 'Done' WHERE PosID = '1'");
  }
}

TEST_F(PositionSync, NewPositionIsAddedAndRemovedOneDeleted) {
  Position({{"PosIdnr", "4"}, {"Zeilenart", "K"}, {"BstArt", "K"}, {"Auftrag", "5001"}, {"Pos", "40"}, {"Upos", "0"},
            {"Teil", "S-200"}});
  Sql("INSERT INTO DISPOS(BstArt,Auftrag,Pos,Upos,Teil,Lager,MngAuftr,MngRest,Lag) "
      "VALUES('K',5001,40,0,'S-200','001','6','6','001')");
  Aenderung("4", "N");
  Anfrage(Anfrage897("4"));
  EXPECT_EQ(Fehlercode(), "0") << Fehlertext();
  auto p40 = recs.Find(47, 1, {{9, "K"}, {10, "4600001"}, {11, "40"}, {12, "0"}});
  ASSERT_TRUE(p40);
  EXPECT_EQ(Records::Field(47, *p40, 13), "S-200");
  EXPECT_EQ(Records::Field(47, *p40, 55), "PRJ7");
  ASSERT_TRUE(Dispo("40"));
  EXPECT_EQ(Bestand(6, {{3, "S-200"}}, 34), teil200_ + 3 + 6);
  EXPECT_EQ(Status("4"), "Processed");

  Aenderung("2", "L");
  Anfrage(Anfrage897("2"));
  EXPECT_EQ(Fehlercode(), "0") << Fehlertext();
  EXPECT_FALSE(recs.Find(47, 1, {{9, "K"}, {10, "4600001"}, {11, "20"}, {12, "0"}}));
  EXPECT_FALSE(Dispo("20"));
  EXPECT_EQ(Bestand(6, {{3, "S-200"}}, 34), teil200_ + 6);
  EXPECT_EQ(Status("2"), "Processed");
}

TEST_F(PositionSync, IniFieldListsSynchroniseTheListedFields) {
  // Without the fixed lists the fields of INI STKPST PC897-Sync47 and
  // PC897-Sync23 are taken under their SQL column names; the outside
  // position is found by the column of position field 255.
  Sql("ALTER TABLE POSITIONEN ADD COLUMN VERWEIS2 TEXT");
  Sql("ALTER TABLE POSITIONEN ADD COLUMN FELD126 TEXT");
  Sql("ALTER TABLE DISPOS ADD COLUMN MENGE TEXT");
  Sql("UPDATE POSITIONEN SET VERWEIS2 = PosIdnr, FELD126 = 'NEU126'");
  Sql("UPDATE DISPOS SET MENGE = '7' WHERE Pos = 10");
  co.Ini("ORDIMP.INI", "[ORDIMP]\nSQLITE=ext\\aussen.db\n[STKPST]\nPC896-Sync38=28,41,43\nPC897-Sync47=126\n"
                       "PC897-Sync23=22\n");
  rt::IniFlushCache();
  Aenderung("1", "K");
  Anfrage(Anfrage897("1"));
  EXPECT_EQ(flucht, "");
  EXPECT_EQ(Fehlercode(), "0") << Fehlertext();
  auto p10 = recs.Find(47, 1, {{9, "K"}, {10, "4600001"}, {11, "10"}, {12, "0"}});
  ASSERT_TRUE(p10);
  EXPECT_EQ(Records::Field(47, *p10, 126), "NEU126");
  EXPECT_EQ(Records::Number(23, *Dispo("10"), 22), 7);
  EXPECT_EQ(Status("1"), "Processed");
}

TEST_F(PositionSync, FailuresPutThePositionOnHold) {
  // Position 10 locked by another user.
  const long andere = co.App("TEST");
  SCString satz = SCString(erptest::KeyRecord(47, {{9, "K"}, {10, "4600001"}, {11, "10"}, {12, "0"}}));
  ASSERT_EQ(DbsSelect(andere, 47, 1, 1, satz), 0u);
  Sql("UPDATE DISPOS SET MngAuftr = '9', MngRest = '9' WHERE Pos = 10");
  Aenderung("1", "K");
  Anfrage(Anfrage897("1"));
  EXPECT_EQ(Fehlercode(), "-3");
  EXPECT_EQ(Fehlertext(), "Auftragsposition (Datei 47) konnte nicht gesperrt werden");
  EXPECT_EQ(Status("1"), "OnHold");
  EXPECT_EQ(Records::Number(23, *Dispo("10"), 22), 5);
  EXPECT_EQ(Bestand(6, {{3, "S-100"}}, 34), teil100_ + 5);
  DbsUnlock(andere, 47, 3, 0);

  // A position the order copy does not know; a removal of one either.
  for (const char* typ : {"K", "L"}) {
    SCOPED_TRACE(typ);
    Aenderung("9", typ);
    Anfrage(Anfrage897("9"));
    EXPECT_EQ(Fehlercode(), "-3");
    EXPECT_EQ(Fehlertext(), std::string(typ) == "K" ? "Die durch das Programm angeforderte SQL-Abfrage(12) lieferte kein Ergebnis"
                                                    : "Keine passende Auftragposition gefunden.");
    EXPECT_EQ(Status("9"), "OnHold");
    Sql("DELETE FROM AUFTRAEGE WHERE PosID = '9'");
  }
  EXPECT_EQ(recs.Count(47), 3);

  // Field lists instead of the fixed columns, but none given.
  co.Ini("ORDIMP.INI", "[ORDIMP]\nSQLITE=ext\\aussen.db\n");
  rt::IniFlushCache();
  Aenderung("1", "K");
  Anfrage(Anfrage897("1"));
  EXPECT_EQ(Fehlercode(), "-3");
  EXPECT_EQ(Fehlertext(), "Keine INI-Einträge für Synchronisation vorhanden.");
  EXPECT_EQ(Status("1"), "OnHold");
}

}  // namespace
}  // namespace ordimptest
