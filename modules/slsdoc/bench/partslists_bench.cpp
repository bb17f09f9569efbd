// The explosion of a parts list of about 2,000 lines over four levels
// (5 x 5 x 4 "S" assemblies, 19 components under each of the 100 lowest):
// the walk alone, descending into every "S" line as the explosion does, and
// the whole explosion into positions (one position per call, not stored).
// Both should grow with the number of lines: each line read once through
// index 1, plus the re-reads by record number of a continuing call.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "erptest/company.h"
#include "erptest/records.h"
#include "frame/fields.h"
#include "runlib/appl.h"
#include "runlib/company_setup.h"
#include "runlib/ini.h"
#include "runlib/paths.h"
#include "slsdoc.h"

namespace {

struct Stueckliste {
  erptest::TestCompany co;
  long appl = 0;
  std::optional<rt::ApplScope> scope;
  std::unique_ptr<SCSLSDOC> prog;
  long zeilen = 0;

  Stueckliste() {
    rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
    erptest::Records r(co);
    for (int i = 1; i <= 19; ++i) {
      std::string k = "C-" + std::to_string(i);
      r.Rec(6, {{3, k}, {13, "STK"}});
      r.Rec(24, {{3, k}, {4, "001"}, {7, "100"}});
      r.Rec(27, {{1, k}, {2, "001"}});
      r.Rec(28, {{1, k}, {2, "STK"}, {3, "1.00"}});
    }
    auto zeile = [&](const std::string& teil, int pos, const std::string& komp, const char* kz) {
      if (*kz == 'S') r.Rec(6, {{3, komp}, {13, "STK"}});
      r.Rec(7, {{3, teil}, {4, std::to_string(pos * 10)}, {7, komp}, {8, "1"}, {14, kz}});
      ++zeilen;
    };
    r.Rec(6, {{3, "TOP"}, {13, "STK"}});
    for (int a = 1; a <= 5; ++a) {
      std::string ta = "A" + std::to_string(a);
      zeile("TOP", a, ta, "S");
      for (int b = 1; b <= 5; ++b) {
        std::string tb = ta + "B" + std::to_string(b);
        zeile(ta, b, tb, "S");
        for (int c = 1; c <= 4; ++c) {
          std::string tc = tb + "C" + std::to_string(c);
          zeile(tb, c, tc, "S");
          for (int k = 1; k <= 19; ++k) zeile(tc, k, "C-" + std::to_string(k), " ");
        }
      }
    }
    appl = co.App("SLSDOC", {.menu = "435"});
    scope.emplace(appl);
    prog = std::make_unique<SCSLSDOC>();
    prog->appl = static_cast<unsigned long>(appl);
    prog->StandardGlobaleBinden();
    prog->VbVariablenInit();
    prog->VbStartKonfig();
    prog->Abfragetabelle = "JN    AB";
    prog->AusliefernVorbelegen();  // document kind and mask table
    // Parts without conditions are priced silently.
    prog->COMSG = "N";
  }
};

Stueckliste& Welt() {
  static Stueckliste w;
  return w;
}

void BM_StuecklistenLauf(benchmark::State& state) {
  SCSLSDOC& p = *Welt().prog;
  long geliefert = 0;
  for (auto _ : state) {
    p.SLKopfTeil = "TOP";
    p.SLOhneUnterzeilen = 0;
    p.SLSchritt = 1;
    geliefert = 0;
    for (;;) {
      p.NaechsteStuecklistenzeile();
      if (p.SLEnde != 0) break;
      ++geliefert;
      p.SLSchritt = frame::fields::FieldTextIfDefined(p.SLZeile, rtype::STUECKLISTE, 14) == "S" ? 3 : 5;
    }
  }
  state.counters["zeilen"] = static_cast<double>(geliefert);
}
BENCHMARK(BM_StuecklistenLauf)->Unit(benchmark::kMillisecond);

void BM_StuecklisteInPositionen(benchmark::State& state) {
  SCSLSDOC& p = *Welt().prog;
  long positionen = 0;
  for (auto _ : state) {
    p.AuswahlAnzahl = 1;
    p.AuswahlTeilNr[0] = "TOP";
    p.AuswahlMenge[0] = 1;
    p.AuswahlEinheit[0] = "STK";
    p.TabellenZeile = 1;
    positionen = 0;
    long art = 0;
    while (p.StuecklistenPositionenErzeugen(art) == 1) {
      ++positionen;
      art = 1;
    }
  }
  state.counters["positionen"] = static_cast<double>(positionen);
  if (positionen == 0) state.SkipWithError(p.Interaktion.sMeldung.c_str());
}
BENCHMARK(BM_StuecklisteInPositionen)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
