// The outside databases of the SQL interfaces in tests: an SQLite file named
// by INI [ORDIMP] SQLITE holding the outside order tables (orders,
// positions, dispositions, texts, header) and the column lists of DISPAUF
// and DISPBEW, and a program object started with a request document.
#pragma once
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
  // Runs a statement on the outside database; values bound in order.
  void Sql(const std::string& anweisung, const std::vector<std::string>& werte = {}) {
    std::string aufruf = "SQLExec(ORDIMP," + rt::SilQuote(anweisung) + ",/CMD";
    for (auto& w : werte) aufruf += "," + rt::SilQuote(w);
    ASSERT_EQ(SilDo(SCString(aufruf + ")"), h).str(), "") << anweisung;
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
