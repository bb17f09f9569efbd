// The outside databases of the SQL interfaces in tests: an SQLite file named
// by INI [ORDIMP] SQLITE holding the outside order tables (orders,
// positions, dispositions, texts, header) and the column lists of DISPAUF
// and DISPBEW, and a program object started with a request document.
#pragma once
#include <sqlite3.h>

#include "fixture.h"
#include "runlib/globals.h"
#include "runlib/sil.h"

namespace ordimptest {

// Column k of DISPAUF (and of the outside position table): the name of the
// position field that k feeds, a few by their outside names.
inline std::string PosSpalte(long k) {
  if (k == 1) return "PosIdnr";
  long f = k <= 7 ? k - 1 : k <= 34 ? k : k <= 59 ? k + 1 : k == 60 ? 62 : k + 3;
  switch (f) {
    case 1: return "Zeilenart";
    case 9: return "BstArt";
    case 10: return "Auftrag";
    case 11: return "Pos";
    case 12: return "Upos";
    case 13: return "Teil";
    case 40: return "TextBezug";
    default: return "P" + std::to_string(f);
  }
}
// Column p of DISPBEW (and of the outside disposition table).
inline std::string DispoSpalte(long p) {
  if (p == 1) return "DispoId";
  if (p == 35) return "Upos";
  long f = p <= 6 ? p - 1 : p <= 18 ? p : p <= 26 ? p + 3 : p == 27 ? 31 : p + 5;
  switch (f) {
    case 7: return "Teil";
    case 8: return "Lager";
    case 9: return "BstArt";
    case 11: return "Auftrag";
    case 12: return "Pos";
    case 22: return "MngAuftr";
    case 23: return "MngRest";
    default: return "D" + std::to_string(f);
  }
}
inline constexpr long kPosSpalten = 60, kDispoSpalten = 35;

class SqlLauf : public Lauf {
 protected:
  void SetUp() override {
    Lauf::SetUp();
    co.Ini("ORDIMP.INI", ini_);
    co.File("ext/aussen.db", "");
    // Two parts that an order may carry (part master, sales and purchasing
    // data, stock of store 001).
    for (const char* t : {"S-100", "S-200"}) {
      recs.Rec(6, {{3, t}, {4, std::string("Teil ") + t}, {13, "STK"}, {34, "10"}});
      recs.Rec(27, {{1, t}, {2, "001"}});
      recs.Rec(28, {{1, t}, {2, "STK"}, {3, "12.50"}});
      recs.Rec(104, {{1, t}});
      recs.Rec(24, {{3, t}, {4, "001"}, {12, "4"}});
    }
    Neu();
    std::string pos = "CREATE TABLE DISPAUF(", dispo = "CREATE TABLE DISPBEW(";
    for (long k = 1; k <= kPosSpalten; ++k) pos += (k > 1 ? "," : "") + PosSpalte(k) + (k == 1 || PosSpalte(k) == "Auftrag" ? " INTEGER" : " TEXT");
    for (long p = 1; p <= kDispoSpalten; ++p) {
      const std::string n = DispoSpalte(p);
      dispo += (p > 1 ? "," : "") + n + (n == "Auftrag" || n == "Pos" || n == "Upos" ? " INTEGER" : " TEXT");
    }
    Sql(pos + ")");
    Sql(dispo + ")");
    Sql("CREATE TABLE POSITIONEN AS SELECT * FROM DISPAUF");
    Sql("CREATE TABLE DISPOS AS SELECT * FROM DISPBEW");
    Sql("CREATE TABLE AUFTRAEGE(OrderId TEXT, Status TEXT, OrderNrImp TEXT, OrderNumber TEXT, CustomerId TEXT, "
        "ImportType TEXT, Project TEXT, PosID TEXT, CompanyName TEXT, Street TEXT, HouseNumber TEXT, Country TEXT, "
        "PostalCode TEXT, City TEXT)");
    Sql("CREATE TABLE TEXTE(Id TEXT, Schluessel TEXT, Sprache TEXT, Zeile TEXT, Text TEXT, DruckKenn TEXT, "
        "DruckG TEXT, DruckAEB TEXT)");
    Sql("CREATE TABLE KOPF(Auftrag INTEGER, LIEFDAT TEXT, BENUTZER1 TEXT, TEXTKOPF TEXT)");
  }
  // The outside order "A-1" (outside number 5001, customer 10001, project
  // PRJ7) in status "Posted": two item lines and a text line with their
  // dispositions, the header row with an individual header text, and the
  // texts.
  void AussenauftragAnlegen() {
    // The order 5001 of customer 10001: two item lines and a text line.
    Sql("INSERT INTO AUFTRAEGE(OrderId,Status,OrderNumber,CustomerId,ImportType,Project) "
        "VALUES('A-1','Posted','5001','10001','','PRJ7')");
    Position({{"PosIdnr", "1"}, {"Zeilenart", "K"}, {"BstArt", "K"}, {"Auftrag", "5001"}, {"Pos", "10"},
              {"Upos", "0"}, {"Teil", "S-100"}, {"P32", "EXTERN-32-LANG"}});
    Position({{"PosIdnr", "2"}, {"Zeilenart", "K"}, {"BstArt", "K"}, {"Auftrag", "5001"}, {"Pos", "20"},
              {"Upos", "0"}, {"Teil", "S-200"}});
    Position({{"PosIdnr", "3"}, {"Zeilenart", "T"}, {"BstArt", "K"}, {"Auftrag", "5001"}, {"Pos", "30"},
              {"Upos", "0"}, {"TextBezug", "IND"}});
    Dispo({{"BstArt", "K"}, {"Auftrag", "5001"}, {"Pos", "10"}, {"Upos", "0"}, {"Teil", "S-100"}, {"Lager", "001"},
           {"MngAuftr", "5"}, {"MngRest", "5"}});
    Dispo({{"BstArt", "K"}, {"Auftrag", "5001"}, {"Pos", "20"}, {"Upos", "0"}, {"Teil", "S-200"}, {"Lager", "001"},
           {"MngAuftr", "3"}, {"MngRest", "3"}});
    Sql("INSERT INTO KOPF VALUES(5001,'20260420','SB1','000')");
    // Header text "KOP" of the outside order and the text of position 30.
    SCORDIMP& p = Vorbereitet();
    const std::string kopfSchluessel = "K " + p.WandleSQLWert("5001", 38, 1, "D").str() + "     KOP";
    posSchluessel_ = "K " + p.WandleSQLWert("5001", 47, 10, "D").str() + p.WandleSQLWert("30", 47, 11, "D").str() +
                     p.WandleSQLWert("0", 47, 12, "D").str();
    Sql("INSERT INTO TEXTE VALUES('IND',?,'D','1','Kopfzeile eins','','','')", {kopfSchluessel});
    Sql("INSERT INTO TEXTE VALUES('IND',?,'D','2','Kopfzeile zwei','','','')", {kopfSchluessel});
    Sql("INSERT INTO TEXTE VALUES('IND',?,'D','1','Bitte mit Zeugnis 3.1','','','')", {posSchluessel_});
  }
  std::string Anfrage896(const std::string& kopf = "KOPF") {
    return "postingcode=\"896\" linkpostingid=\"A-1\" fromstoreno=\"AUFTRAEGE\" batchno=\"POSITIONEN\" "
           "serialno=\"TEXTE\" costcenter=\"DISPOS\" usstring1=\"" +
           kopf + "\"";
  }
  double Bestand(long rt, const erptest::FieldValues& key, long feld) {
    auto r = recs.Find(rt, 1, key);
    return r ? erptest::Records::Number(rt, *r, feld) : -1;
  }
  std::string posSchluessel_;

  // Runs a statement on the outside database file directly (the layout of
  // the outside system, not a request of the module); values bound in order.
  void Sql(const std::string& anweisung, const std::vector<std::string>& werte = {}) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open((co.root() / "ext" / "aussen.db").c_str(), &db), SQLITE_OK);
    sqlite3_busy_timeout(db, 5000);
    sqlite3_exec(db, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, anweisung.c_str(), -1, &st, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    for (size_t i = 0; i < werte.size(); ++i)
      sqlite3_bind_text(st, static_cast<int>(i + 1), werte[i].c_str(), -1, SQLITE_TRANSIENT);
    EXPECT_EQ(sqlite3_step(st), SQLITE_DONE) << anweisung << ": " << sqlite3_errmsg(db);
    sqlite3_finalize(st);
    sqlite3_close(db);
  }
  // The first row of a query, its values joined by commas.
  std::string Wert(const std::string& anweisung) {
    return SilDo(SCString("SQLSelect(ORDIMP," + rt::SilQuote(anweisung) + ",/CMD)"), h).str();
  }
  // An outside position row: column name -> value.
  void Position(const std::map<std::string, std::string>& werte, const char* tabelle = "POSITIONEN") {
    std::string spalten, marken;
    std::vector<std::string> v;
    for (auto& [k, w] : werte) {
      spalten += (spalten.empty() ? "" : ",") + k;
      marken += marken.empty() ? "?" : ",?";
      v.push_back(w);
    }
    Sql(std::string("INSERT INTO ") + tabelle + "(" + spalten + ") VALUES(" + marken + ")", v);
  }
  void Dispo(const std::map<std::string, std::string>& werte) { Position(werte, "DISPOS"); }
  // Starts the module with a request document; returns the program object.
  SCORDIMP& Anfrage(const std::string& attribute) {
    SCGlbVar::SetText("GV_STKPST_xmldata", 0, "<Posting><Record " + attribute + "/></Posting>");
    SCGlbVar::SetText("GV_STKPST_errorcode", 0, "0");
    SCGlbVar::SetText("GV_STKPST_errortext", 0, "");
    SCORDIMP& p = Starte("");
    SCGlbVar::SetText("GV_STKPST_xmldata", 0, "");
    return p;
  }
  static std::string Fehlercode() { return SCGlbVar::GetText("GV_STKPST_errorcode", 0).str(); }
  static std::string Fehlertext() { return SCGlbVar::GetText("GV_STKPST_errortext", 0).str(); }

  std::string ini_ =
      "[ORDIMP]\nSQLITE=ext\\aussen.db\n[STKPST]\nPC896-Sync38=28,41,43\n[AUF]\nNKaufNr=NK400dis\n";
};

}  // namespace ordimptest
