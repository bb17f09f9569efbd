// Posting code 896 through the host's start with a request document: an
// outside order in status "Posted" becomes a sales order with positions,
// dispositions, texts and committed quantities, its outside rows
// "Processed"; an unknown customer is created from the pattern; a missing
// header row, a bad table name or a missing plug-in leave no order behind
// and the rows on hold; a second run leaves a processed order alone.
#include <algorithm>
#include <functional>

#include "sql_fixture.h"

namespace ordimptest {
namespace {

using erptest::Records;

class GebuchterAuftrag : public SqlLauf {
 protected:
  void SetUp() override {
    SqlLauf::SetUp();
    AussenauftragAnlegen();
  }
};

TEST_F(GebuchterAuftrag, PostedOrderBecomesSalesOrder) {
  const double teil6 = Bestand(6, {{3, "S-100"}}, 34), lager24 = Bestand(24, {{3, "S-100"}, {4, "001"}}, 12);
  const long saetze23 = recs.Count(23);
  Anfrage(Anfrage896());
  EXPECT_EQ(flucht, "");
  EXPECT_EQ(Fehlercode(), "0");
  EXPECT_EQ(Fehlertext(), "");
  // Header numbered from NK400dis, with the outside order number, project
  // and the header row's fields.
  auto kopf = recs.Find(38, 1, {{1, "4600001"}});
  ASSERT_TRUE(kopf);
  EXPECT_EQ(Records::Field(38, *kopf, 19), "5001");
  EXPECT_EQ(Records::Field(38, *kopf, 75), "PRJ7");
  EXPECT_EQ(Records::Field(38, *kopf, 41), "SB1");
  EXPECT_EQ(Records::Field(38, *kopf, 43), "000");
  EXPECT_EQ(Records::Field(38, *kopf, 2), "");
  EXPECT_EQ(Records::Field(38, *kopf, 13), "10001");
  EXPECT_EQ(recs.Parameter("NK400dis")->substr(8, 7), "4600001");
  // Positions 47 and dispositions 23 (none for the text line).
  auto alle47 = recs.All(47);
  ASSERT_EQ(alle47.size(), 3u);
  struct Soll {
    const char* art;
    const char* pos;
    const char* teil;
  } soll[] = {{"K", "10", "S-100"}, {"K", "20", "S-200"}, {"T", "30", ""}};
  for (size_t i = 0; i < 3; ++i) {
    const std::string& r = alle47[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(Records::Field(47, r, 1), soll[i].art);
    EXPECT_EQ(Records::Field(47, r, 9), "K");
    EXPECT_EQ(Records::Number(47, r, 10), 4600001);
    EXPECT_EQ(Records::Field(47, r, 11), soll[i].pos);
    EXPECT_EQ(Records::Field(47, r, 13), soll[i].teil);
    EXPECT_EQ(Records::Field(47, r, 55), "PRJ7");
  }
  EXPECT_EQ(Records::Field(47, alle47[0], 32).substr(0, 10), "EXTERN-32-");
  EXPECT_EQ(Records::Field(47, alle47[2], 40), "IND");
  EXPECT_NE(Records::Number(47, alle47[0], 23), 0);  // priced from the part master
  EXPECT_EQ(recs.Count(23), saetze23 + 2);
  auto d10 = recs.Find(23, 4, {{9, "K"}, {11, "4600001"}, {12, "10"}, {40, "0"}});
  ASSERT_TRUE(d10);
  EXPECT_EQ(Records::Number(23, *d10, 22), 5);
  EXPECT_EQ(Records::Field(23, *d10, 8), "001");
  EXPECT_EQ(Records::Field(23, *d10, 18), "PRJ7");
  // Committed quantities of part and store.
  EXPECT_EQ(Bestand(6, {{3, "S-100"}}, 34), teil6 + 5);
  EXPECT_EQ(Bestand(24, {{3, "S-100"}, {4, "001"}}, 12), lager24 + 5);
  // Texts: two header lines "KOP" and the line of position 30.
  std::vector<std::string> texte;
  for (auto& t : recs.All(46))
    if (Records::Number(46, t, 6) == 4600001) texte.push_back(Records::Field(46, t, 11));
  EXPECT_EQ(texte.size(), 3u);
  EXPECT_NE(std::find(texte.begin(), texte.end(), "Kopfzeile zwei"), texte.end());
  EXPECT_NE(std::find(texte.begin(), texte.end(), "Bitte mit Zeugnis 3.1"), texte.end());
  // Outside rows processed with the order number.
  EXPECT_EQ(Wert("select Status, OrderNrImp from AUFTRAEGE"), "Processed,4600001");

  // A second run finds the order processed and leaves it alone.
  SCGlbVar::SetText("GV_STKPST_xmldata", 0, "<Posting><Record " + Anfrage896() + "/></Posting>");
  SCGlbVar::SetText("GV_STKPST_errorcode", 0, "unberuehrt");
  Starte("");
  SCGlbVar::SetText("GV_STKPST_xmldata", 0, "");
  EXPECT_EQ(Fehlercode(), "unberuehrt");
  EXPECT_EQ(Fehlertext(), "");
  EXPECT_EQ(recs.Count(38), 1);
  EXPECT_EQ(Wert("select Status, OrderNrImp from AUFTRAEGE"), "Processed,4600001");
}

TEST_F(GebuchterAuftrag, UnknownCustomerIsCreatedFromThePattern) {
  co.Ini("ORDIMP.INI", ini_ + "[ORDIMP-WD]\nMusteradresse=10003\nNummerkreisKD=NKkunde\n");
  rt::IniFlushCache();
  // Number range of layout J: first number at 13, upper limit at 24, last at 35.
  std::string nk(120, ' ');
  nk.replace(12, 10, "     20000");
  nk.replace(23, 10, "     29999");
  nk.replace(34, 10, "     20000");
  recs.SetParameter("NKkunde", nk.substr(8));
  Sql("UPDATE AUFTRAEGE SET CustomerId = '777', CompanyName = 'Neu GmbH', Street = 'Weg', HouseNumber = '5', "
      "City = 'Ulm'");
  Anfrage(Anfrage896());
  EXPECT_EQ(flucht, "");
  EXPECT_EQ(Fehlercode(), "0") << Fehlertext();
  EXPECT_EQ(Fehlertext(), "");
  auto kunde = recs.Find(41, 1, {{3, "20001"}});
  ASSERT_TRUE(kunde);
  EXPECT_EQ(Records::Field(41, *kunde, 4), "Neu GmbH");
  EXPECT_EQ(Records::Field(41, *kunde, 13), "Weg 5");
  EXPECT_EQ(Records::Field(41, *kunde, 16), "Ulm");
  EXPECT_EQ(Records::Field(41, *kunde, 15), "");  // the pattern's postal code is not kept
  auto kopf = recs.Find(38, 1, {{1, "4600001"}});
  ASSERT_TRUE(kopf);
  EXPECT_EQ(Records::Field(38, *kopf, 13), "20001");
}

TEST_F(GebuchterAuftrag, FailuresLeaveNoOrderAndPutTheRowsOnHold) {
  const double teil6 = Bestand(6, {{3, "S-100"}}, 34);
  const std::string nk = *recs.Parameter("NK400dis");
  const long saetze23 = recs.Count(23), saetze46 = recs.Count(46);
  struct Fall {
    const char* name;
    std::function<void()> vorher;
    std::string anfrage;
    std::string text;
  } faelle[] = {
      {"no header row", [&] { Sql("DELETE FROM KOPF"); }, Anfrage896(),
       "Kopf nicht gefunden!!! "},
      {"table name with a blank", [] {}, Anfrage896("KOPF x"), "Tabellenname nicht zulässig: KOPF x"},
      {"table name with a semicolon", [] {}, Anfrage896("KOPF;DROP TABLE TEXTE"),
       "Tabellenname nicht zulässig: KOPF;DROP TABLE TEXTE"},
      {"no field list", [&] { co.Ini("ORDIMP.INI", "[ORDIMP]\nSQLITE=ext\\aussen.db\n");
         rt::IniFlushCache();
       }, Anfrage896(),
       "Kopf nicht gefunden!!! "},
      {"SQL error of the disposition query", [&] { co.Ini("ORDIMP.INI", ini_);
         rt::IniFlushCache();
         Sql("INSERT INTO KOPF VALUES(5001,'20260420','SB1','000')");
         Sql("DROP TABLE DISPOS");
       },
       Anfrage896(), "Dispositionen zur Position nicht gefunden!!! "},
  };
  for (auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Sql("UPDATE AUFTRAEGE SET Status = 'Posted'");
    f.vorher();
    Anfrage(f.anfrage);
    EXPECT_EQ(flucht, "");
    EXPECT_EQ(Fehlercode(), "-3");
    if (!f.text.empty()) {
      EXPECT_EQ(Fehlertext(), f.text);
    }
    EXPECT_EQ(recs.Count(38), 0);
    EXPECT_EQ(recs.Count(47), 0);
    EXPECT_EQ(recs.Count(23), saetze23);
    EXPECT_EQ(recs.Count(46), saetze46);
    EXPECT_EQ(Bestand(6, {{3, "S-100"}}, 34), teil6);
    EXPECT_EQ(*recs.Parameter("NK400dis"), nk);
    EXPECT_EQ(Wert("select Status from AUFTRAEGE"), "OnHold");
    EXPECT_EQ(Wert("select count(*) from TEXTE"), "3");  // the semicolon ran nothing
  }
}

TEST_F(GebuchterAuftrag, PluginSwitchedOffOrNoRowsIsReported) {
  Sql("UPDATE AUFTRAEGE SET Status = 'OnHold'");
  Anfrage(Anfrage896());
  EXPECT_EQ(Fehlercode(), "-3");
  EXPECT_EQ(Fehlertext(), "Die durch das Programm angeforderte SQL-Abfrage(1) lieferte kein Ergebnis");
  co.Ini("ERP.INI", co.ReadFile("ini/ERP.INI") + "\n[SQL]\nPLUGIN=N\n");
  rt::IniFlushCache();
  Anfrage(Anfrage896());
  EXPECT_EQ(Fehlercode(), "-3");
  EXPECT_EQ(Fehlertext(), "Das Programm erfordert das QUELMAADO-Plugin!");
  EXPECT_EQ(recs.Count(38), 0);
}

TEST_F(GebuchterAuftrag, RequestWithoutOrderIdOrTablesIsRefused) {
  struct Fall {
    std::string anfrage, text;
  } faelle[] = {
      {"postingcode=\"896\" fromstoreno=\"AUFTRAEGE\"", "Keine Auftrags-ID in der Anfrage"},
      {"postingcode=\"896\" linkpostingid=\"A-1\" batchno=\"POSITIONEN\"", "Tabellenname fehlt in der Anfrage"},
      {"postingcode=\"896\" linkpostingid=\"A&quot;1\" fromstoreno=\"AUFTRAEGE\" batchno=\"POSITIONEN\" "
       "serialno=\"TEXTE\" costcenter=\"DISPOS\" usstring1=\"KOPF\"",
       "Wert mit Anführungszeichen in SQL-Abfrage nicht zulässig"},
  };
  for (auto& f : faelle) {
    SCOPED_TRACE(f.anfrage);
    Anfrage(f.anfrage);
    EXPECT_EQ(flucht, "");
    EXPECT_EQ(Fehlercode(), "-3");
    if (!f.text.empty()) {
      EXPECT_EQ(Fehlertext(), f.text);
    }
    EXPECT_EQ(recs.Count(38), 0);
  }
  // The rows of the order are left as they were.
  EXPECT_EQ(Wert("select Status from AUFTRAEGE"), "Posted");
}

}  // namespace
}  // namespace ordimptest
