// Posting code 896 over an outside order of N positions (each an item line
// with its disposition row), run through the entry function as the host
// starts it, beside the bare select of the same position rows through the
// SQL plug-in and the bare inserts of N positions and N dispositions. The
// import should grow linearly with N: the position result is parsed once,
// the DISPAUF and DISPBEW column orders are read once per request, and each
// disposition row is found through the outside table's key.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <string>
#include <vector>

#include "erptest/company.h"
#include "erptest/records.h"
#include "runlib/appl.h"
#include "runlib/company_setup.h"
#include "runlib/dbs.h"
#include "runlib/globals.h"
#include "runlib/ini.h"
#include "runlib/sil.h"

namespace {

constexpr long kSpalten = 60, kDispoSpalten = 35;

std::string PosSpalte(long k) {
  if (k == 1) return "PosIdnr";
  const long f = k <= 7 ? k - 1 : k <= 34 ? k : k <= 59 ? k + 1 : k == 60 ? 62 : k + 3;
  switch (f) {
    case 1: return "Zeilenart";
    case 9: return "BstArt";
    case 10: return "Auftrag";
    case 11: return "Pos";
    case 12: return "Upos";
    case 13: return "Teil";
    default: return "P" + std::to_string(f);
  }
}
std::string DispoSpalte(long p) {
  if (p == 1) return "DispoId";
  if (p == 35) return "Upos";
  const long f = p <= 6 ? p - 1 : p <= 18 ? p : p <= 26 ? p + 3 : p == 27 ? 31 : p + 5;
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

struct Welt {
  erptest::TestCompany co;
  std::string datei;
  long n = 0;
  Welt() {
    rt::CreateCompanyFromTemplate(std::filesystem::path(ERP_SOURCE_ROOT) / "data" / "demo", co.root());
    rt::IniFlushCache();
    co.Ini("ORDIMP.INI", "[ORDIMP]\nSQLITE=ext\\aussen.db\n[STKPST]\nPC896-Sync38=41\n[AUF]\nNKaufNr=NK400dis\n");
    erptest::Records r(co);
    for (const char* t : {"S-100", "S-200"}) {
      r.Rec(6, {{3, t}, {13, "STK"}});
      r.Rec(27, {{1, t}, {2, "001"}});
      r.Rec(28, {{1, t}, {2, "STK"}, {3, "12.50"}});
      r.Rec(104, {{1, t}});
      r.Rec(24, {{3, t}, {4, "001"}});
    }
    datei = (co.root() / "ext" / "aussen.db").string();
    co.File("ext/aussen.db", "");
    std::string pos = "CREATE TABLE DISPAUF(", dispo = "CREATE TABLE DISPBEW(";
    for (long k = 1; k <= kSpalten; ++k) pos += (k > 1 ? "," : "") + PosSpalte(k) + (k == 1 || k == 10 ? " INTEGER" : " TEXT");
    for (long p = 1; p <= kDispoSpalten; ++p) {
      const std::string s = DispoSpalte(p);
      dispo += (p > 1 ? "," : "") + s + (s == "Auftrag" || s == "Pos" || s == "Upos" ? " INTEGER" : " TEXT");
    }
    Sql(pos + ");" + dispo +
        ");CREATE TABLE POSITIONEN AS SELECT * FROM DISPAUF;CREATE TABLE DISPOS AS SELECT * FROM DISPBEW;"
        "CREATE INDEX DISPOS_KEY ON DISPOS(BstArt, Auftrag, Pos, Upos);"
        "CREATE TABLE AUFTRAEGE(OrderId TEXT, Status TEXT, OrderNrImp TEXT, OrderNumber TEXT, CustomerId TEXT, "
        "ImportType TEXT, Project TEXT, PosID TEXT);"
        "CREATE TABLE TEXTE(Id TEXT, Schluessel TEXT, Sprache TEXT, Zeile TEXT, Text TEXT, DruckKenn TEXT, "
        "DruckG TEXT, DruckAEB TEXT);"
        "CREATE TABLE KOPF(Auftrag INTEGER, BENUTZER1 TEXT);INSERT INTO KOPF VALUES(5001, 'SB1');"
        "INSERT INTO AUFTRAEGE VALUES('A-1','Posted','','5001','10001','','PRJ','')");
  }
  void Sql(const std::string& skript) {
    sqlite3* db = nullptr;
    sqlite3_open(datei.c_str(), &db);
    sqlite3_exec(db, ("PRAGMA synchronous=OFF;BEGIN;" + skript + ";COMMIT").c_str(), nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  // The outside order gets N positions (and is posted again).
  void Positionen(long anzahl) {
    std::string s = "UPDATE AUFTRAEGE SET Status = 'Posted';";
    if (anzahl != n) {
      s += "DELETE FROM POSITIONEN;DELETE FROM DISPOS;";
      for (long i = 1; i <= anzahl; ++i) {
        const std::string teil = i % 2 ? "S-100" : "S-200", p = std::to_string(i * 10);
        s += "INSERT INTO POSITIONEN(PosIdnr,Zeilenart,BstArt,Auftrag,Pos,Upos,Teil) VALUES(" + std::to_string(i) +
             ",'K','K',5001," + p + ",0,'" + teil + "');";
        s += "INSERT INTO DISPOS(BstArt,Auftrag,Pos,Upos,Teil,Lager,MngAuftr,MngRest) VALUES('K',5001," + p +
             ",0,'" + teil + "','001','2','2');";
      }
      n = anzahl;
    }
    Sql(s);
  }
  void Leeren(long h) {
    rt::ApplScope sc(h);
    for (long rt : {38L, 47L, 23L, 46L}) DbsDeleteAll(h, rt);
  }
};

Welt& DieWelt() {
  static Welt w;
  return w;
}

void BM_GebuchterAuftrag(benchmark::State& state) {
  Welt& w = DieWelt();
  const std::string anfrage =
      "<Posting><Record postingcode=\"896\" linkpostingid=\"A-1\" fromstoreno=\"AUFTRAEGE\" batchno=\"POSITIONEN\" "
      "serialno=\"TEXTE\" costcenter=\"DISPOS\" usstring1=\"KOPF\"/></Posting>";
  for (auto _ : state) {
    state.PauseTiming();
    w.Leeren(w.co.App("TEST"));
    w.Positionen(state.range(0));
    SCGlbVar::SetText("GV_STKPST_xmldata", 0, anfrage);
    SCGlbVar::SetText("GV_STKPST_errorcode", 0, "0");
    state.ResumeTiming();
    w.co.Run("ORDIMP", {.menu = "448"});
  }
  SCGlbVar::SetText("GV_STKPST_xmldata", 0, "");
  erptest::Records r(w.co);
  if (r.Count(47) != state.range(0)) {
    std::fprintf(stderr, "%ld positions: %s\n", r.Count(47), SCGlbVar::GetText("GV_STKPST_errortext", 0).c_str());
    state.SkipWithError("not every position was imported");
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_GebuchterAuftrag)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_BloßePositionsabfrage(benchmark::State& state) {
  Welt& w = DieWelt();
  w.Positionen(state.range(0));
  const long h = w.co.App("ORDIMP");
  for (auto _ : state) {
    SCString aufruf("SQLSelect(ORDIMP,\"select p.* from POSITIONEN p where p.Auftrag = ?\",/CMD/ALL/XML,5001)");
    SilResolveString(aufruf, nullptr, h, 1);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BloßePositionsabfrage)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_BloßePositionenUndDispos(benchmark::State& state) {
  Welt& w = DieWelt();
  for (auto _ : state) {
    state.PauseTiming();
    const long h = w.co.App("TEST");
    w.Leeren(h);
    rt::ApplScope sc(h);
    std::vector<SCString> pos, dispo;
    for (long i = 1; i <= state.range(0); ++i) {
      const std::string p = std::to_string(i * 10);
      pos.emplace_back(erptest::Record(47, {{1, "K"}, {9, "K"}, {10, "4600001"}, {11, p}, {12, "0"}, {13, "S-100"}}));
      dispo.emplace_back(erptest::Record(23, {{9, "K"}, {11, "4600001"}, {12, p}, {40, "0"}, {7, "S-100"}, {22, "2"}}));
    }
    state.ResumeTiming();
    for (long i = 0; i < state.range(0); ++i) {
      ULONG isn = 0;
      DbsInsert(h, 23, dispo[static_cast<size_t>(i)], isn);
      DbsInsert(h, 47, pos[static_cast<size_t>(i)], isn);
    }
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BloßePositionenUndDispos)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
