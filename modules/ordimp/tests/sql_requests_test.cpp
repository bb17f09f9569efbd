// The SQL layer of the interfaces on a prepared program object: outside
// values as field texts by type letter, table names and values that are
// refused before any request, values with an apostrophe reaching the
// database unchanged, the row walk of a result, the failure texts of a
// request, and the number ranges of both layouts at their limits.
#include "sql_fixture.h"

namespace ordimptest {
namespace {

using ordimp::SqlErgebnis;
using ordimp::SqlWert;

class SqlSchicht : public SqlLauf {};

TEST_F(SqlSchicht, WandleSQLWertByTypeLetter) {
  SCORDIMP& p = Vorbereitet();
  const long l4 = DDl(41, 4);
  struct Fall {
    const char* wert;
    long datei, feld;
    const char* typ;
    std::string soll;
  } faelle[] = {
      {"Neu", 41, 4, "C", "Neu" + std::string(static_cast<size_t>(l4 - 3), ' ')},
      {"", 41, 4, "C", std::string(static_cast<size_t>(l4), ' ')},
      {" 4711 ", 41, 3, "K", "4711    "},
      {"abc", 41, 3, "K", "abc     "},
      {"  ", 41, 3, "K", "0       "},
      {"12.9", 41, 3, "K", "12      "},
      {"-3", 41, 3, "K", "-3      "},
      {"x", 41, 3, "F", "x "},
      {"", 41, 3, "F", "  "},
      {"abc", 41, 3, "c", ""},
      {"abc", 41, 3, "X", ""},
      {"5", 23, 22, "D", std::string(static_cast<size_t>(DDl(23, 22) - 5), ' ') + "5.000"},
      {"5001", 47, 10, "D", "   5001"},
  };
  for (auto& f : faelle) {
    SCOPED_TRACE(std::string(f.wert) + "/" + f.typ);
    EXPECT_EQ(p.WandleSQLWert(f.wert, f.datei, f.feld, f.typ).str(), f.soll);
  }
  // A value longer than the field is returned whole.
  const std::string lang(static_cast<size_t>(l4 + 5), 'x');
  EXPECT_EQ(p.WandleSQLWert(SCString(lang), 41, 4, "C").str(), lang);
}

TEST_F(SqlSchicht, TableNamesAndValuesAreRefusedWithoutARequest) {
  SCORDIMP& p = Vorbereitet();
  for (const char* gut : {"AUFTRAEGE", "dbo.AUFTRAEGE", "_t1", "a.b.c"}) EXPECT_TRUE(p.SqlNameZulaessig(gut)) << gut;
  for (const char* schlecht : {"", "KOPF x", "KOPF;DROP TABLE TEXTE", "1abc", "a..b", "a.", "t'", "t\"", "[t]"})
    EXPECT_FALSE(p.SqlNameZulaessig(schlecht)) << schlecht;
  EXPECT_FALSE(p.SqlAnfrageZulaessig("AUFTRAEGE", {SqlWert::Text("A\"1")}));
  EXPECT_EQ(Fehlertext(), "Wert mit Anführungszeichen in SQL-Abfrage nicht zulässig");
  EXPECT_FALSE(p.SqlAnfrageZulaessig("A B", {}));
  EXPECT_EQ(Fehlertext(), "Tabellenname nicht zulässig: A B");
  // Values travel bound: the request text carries markers, never the value.
  const SCString aufruf = p.SqlAufruf("SQLSelect(", "select * from T o where o.OrderId = ?", ",/CMD",
                                      {SqlWert::Text("x' or '1'='1"), SqlWert::Zahl(42)});
  EXPECT_EQ(aufruf.str(), "SQLSelect(ORDIMP,\"select * from T o where o.OrderId = ?\",/CMD,\"x' or '1'='1\",42)");
}

TEST_F(SqlSchicht, ValuesWithApostrophesSelectAndChangeOnlyTheirRows) {
  Sql("INSERT INTO AUFTRAEGE(OrderId, Status) VALUES('O''Brien', 'Posted')");
  Sql("INSERT INTO AUFTRAEGE(OrderId, Status) VALUES('x', 'Posted')");
  SCORDIMP& p = Vorbereitet();
  EXPECT_EQ(p.LiesSQLWert("select Status from AUFTRAEGE where OrderId = ?", {SqlWert::Text("O'Brien")}).str(), "Posted");
  EXPECT_EQ(p.LiesSQLWert("select Status from AUFTRAEGE where OrderId = ?", {SqlWert::Text("x' or '1'='1")}).str(), "");
  p.SetzeExternenAuftragsstatus(2, "O'Brien", "AUFTRAEGE");
  p.SetzeExternenAuftragsstatus(2, "x' or '1'='1", "AUFTRAEGE");
  p.SetzeExternenAuftragsstatus(2, "x", "AUFTRAEGE;DELETE FROM AUFTRAEGE");
  EXPECT_EQ(Wert("select group_concat(OrderId || '=' || Status, '|') from AUFTRAEGE"), "O'Brien=OnHold|x=Posted");
}

TEST_F(SqlSchicht, RowsAreWalkedAndFailuresReported) {
  Sql("INSERT INTO TEXTE(Id, Text) VALUES('A', 'eins  ')");
  Sql("INSERT INTO TEXTE(Id) VALUES('B')");
  SCORDIMP& p = Vorbereitet();
  SqlErgebnis erg;
  unsigned long status = 9;
  ASSERT_TRUE(p.LiesSQLErgebnis("select Id, Text from TEXTE order by Id", {}, "(3)", erg, status));
  EXPECT_EQ(status, 0u);
  std::vector<std::string> gelesen;
  for (; erg.AufZeile(); p.NaechsteSQLZeile(erg))
    gelesen.push_back(p.LiesSQLSpalte(erg, "Id").str() + "=" + p.LiesSQLSpalte(erg, "Text").str() + "|" +
                      p.LiesSQLSpalte(erg, "Fehlt").str());
  EXPECT_EQ(gelesen, (std::vector<std::string>{"A=eins|", "B=|"}));

  SCGlbVar::SetText("GV_STKPST_errorcode", 0, "");
  EXPECT_FALSE(p.LiesSQLErgebnis("select Id from TEXTE where Id = ?", {SqlWert::Text("Z")}, " (11)", erg, status));
  EXPECT_EQ(Fehlercode(), "0");
  EXPECT_EQ(Fehlertext(), "Die durch das Programm angeforderte SQL-Abfrage (11) lieferte kein Ergebnis");
  EXPECT_FALSE(p.LiesSQLErgebnis("select Id from GIBTESNICHT", {}, "(2)", erg, status));
  EXPECT_NE(status, 0u);
  EXPECT_EQ(Fehlercode(), std::to_string(status));
  // The request text as the resolver left it: the plug-in's message.
  EXPECT_EQ(Fehlertext(), "Die durch das Programm angeforderte SQL-Abfrage lieferte folgenden Fehler (" +
                              std::to_string(status) + "):\nSQL-Fehler (1): no such table: GIBTESNICHT");
  // A failed command leaves no trace in the result variables.
  SCGlbVar::SetText("GV_STKPST_errortext", 0, "");
  p.FuehreSQLBefehlAus("update GIBTESNICHT set a = ?", {SqlWert::Text("1")});
  EXPECT_EQ(Fehlertext(), "");
}

TEST_F(SqlSchicht, NumberRangesOfBothLayouts) {
  // Layout A (kind "S"): last 9-15, upper 16-22, first 23-29; layout J
  // (other kinds): first 13-22, upper 24-33, last 35-44.
  recs.SetParameter("NKtestS", "4600998" "4600999" "4600001");
  std::string j(40, ' ');
  j.replace(4, 10, "       100");
  j.replace(15, 10, "       102");
  j.replace(26, 10, "       101");
  recs.SetParameter("NKtestJ", j);
  SCORDIMP& p = Vorbereitet();
  p.NummernkreisSchluessel = "NKtestS ";
  EXPECT_EQ(p.ZieheNummer("S", "seek"), 0);
  EXPECT_EQ(p.NummernkreisSatz.Mid(8, 7).str(), "4600998");
  struct Zug {
    const char* art;
    const char* schluessel;
    long pos, laenge;
    const char* soll;
  } zuege[] = {
      {"S", "NKtestS ", 9, 7, "4600999"},
      {"S", "NKtestS ", 9, 7, "4600001"},  // at the upper limit: the first number
      {"F", "NKtestJ ", 35, 10, "       102"},
      {"F", "NKtestJ ", 35, 10, "       100"},
  };
  for (auto& z : zuege) {
    SCOPED_TRACE(z.soll);
    p.NummernkreisSchluessel = z.schluessel;
    EXPECT_EQ(p.ZieheNummer(z.art, "write"), 0);
    EXPECT_EQ(p.NummernkreisSatz.Mid(z.pos - 1, z.laenge).str(), z.soll);
    EXPECT_EQ(recs.Parameter(std::string(z.schluessel).substr(0, 7))->substr(static_cast<size_t>(z.pos - 1),
                                                                           static_cast<size_t>(z.laenge)),
              z.soll);
  }
  p.NummernkreisSchluessel = "NKfehlt ";
  EXPECT_EQ(p.ZieheNummer("S", "seek"), 2770);
  EXPECT_EQ(p.ZieheNummer("F", "write"), 2770);
}

}  // namespace
}  // namespace ordimptest
