// A price question over 10,000 conditions (with three scales each) beside a
// single indexed select of the same records: the lookup should cost a few
// selects, not a walk over the table.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <vector>

#include "erptest/company.h"
#include "erptest/records.h"
#include "purchasing/eka_intern.h"
#include "purchasing/purchasing.h"
#include "runlib/dbs.h"
#include "runlib/globals.h"
#include "runlib/ini.h"

namespace {

using frame::fields::FitLeft;

constexpr int kKonditionen = 10000;

std::string Teil(int i) { return "B-" + std::to_string(100000 + i); }
std::string Lieferant(int i) { return "L" + std::to_string(i % 50); }

struct Welt {
  erptest::TestCompany co;
  long appl = 0;
  std::optional<rt::ApplScope> scope;

  Welt() {
    appl = co.App("PURINV");
    scope.emplace(appl);
    erptest::Records r(co);
    r.Rec(rtype::TEILESTAMM, {{3, "B-0"}, {13, "ST"}});
    for (int i = 0; i < kKonditionen; ++i) {
      std::string lief = Lieferant(i), teil = Teil(i);
      r.Rec(rtype::EKKONDITION, {{1, lief}, {2, teil}, {4, "5"}, {5, "1"}, {6, "1"}, {9, "EUR"}, {10, "ST"},
                                 {12, "1"}, {13, "1"}, {14, "1"}, {15, "1"}, {17, "20260101"}, {18, "20261231"}});
      for (int s : {1, 10, 100})
        r.Rec(rtype::EKSTAFFEL, {{1, lief}, {2, teil}, {4, "5"}, {5, "1"}, {6, "1"}, {7, std::to_string(s)},
                                 {9, "2"}, {10, _iSCB2C::STR(10.0 - s / 100.0).str()}});
    }
  }
};

Welt& Daten() {
  static Welt w;
  return w;
}

EAEKA_Kond_Eing Frage(Welt& w, int i) {
  EAEKA_Kond_Eing e;
  e.appl = static_cast<unsigned long>(w.appl);
  EAEKA_Kond_Ausg a;
  EKA_Kond_Init(e, a);
  auto setze = [](SCString& f, const std::string& v) { f = FitLeft(SCString(v), f.GetLength()); };
  setze(e.lieferant, Lieferant(i));
  setze(e.teileNr, Teil(i));
  setze(e.konditionsArt, "5");
  setze(e.belegArt, "B");
  setze(e.waehrungsCode, "EUR");
  setze(e.mengenEinheit, "ST");
  e.datum = "20260316";
  e.menge = 15;
  return e;
}

// Questions prepared outside the timed loop.
std::vector<EAEKA_Kond_Eing> Fragen(Welt& w, unsigned long modus, const char* lieferant) {
  std::vector<EAEKA_Kond_Eing> v;
  for (int i = 0; i < 1000; ++i) {
    v.push_back(Frage(w, (i * 7919) % kKonditionen));
    v.back().suchModus = modus;
    if (lieferant) v.back().lieferant = FitLeft(lieferant, v.back().lieferant.GetLength());
  }
  return v;
}

// A standard lookup found on level 1.
void BM_KondGet(benchmark::State& state) {
  Welt& w = Daten();
  auto fragen = Fragen(w, 0, nullptr);
  size_t i = 0;
  for (auto _ : state) {
    EAEKA_Kond_Eing& e = fragen[i++ % fragen.size()];
    EAEKA_Kond_Ausg a;
    long r = EKA_Kond_Get(e, a);
    if (r != 0) state.SkipWithError("lookup failed");
    benchmark::DoNotOptimize(a.preis);
  }
}
BENCHMARK(BM_KondGet);

// A lookup that finds nothing: every level in both document-kind passes.
void BM_KondGetNichtsGefunden(benchmark::State& state) {
  Welt& w = Daten();
  EAEKA_Kond_Eing e = Frage(w, 0);
  e.teileNr = FitLeft("X-0", e.teileNr.GetLength());
  for (auto _ : state) {
    EAEKA_Kond_Ausg a;
    if (EKA_Kond_Get(e, a) != 9) state.SkipWithError("unexpected result");
  }
}
BENCHMARK(BM_KondGetNichtsGefunden);

// Scan for the lowest price of a part (index 2).
void BM_KondGetScan(benchmark::State& state) {
  Welt& w = Daten();
  auto fragen = Fragen(w, 2, "!");
  size_t i = 0;
  for (auto _ : state) {
    EAEKA_Kond_Eing& e = fragen[i++ % fragen.size()];
    EAEKA_Kond_Ausg a;
    if (EKA_Kond_Get(e, a) != 0) state.SkipWithError("scan failed");
  }
}
BENCHMARK(BM_KondGetScan);

// One indexed select of a condition by its key, for comparison.
void BM_EinSelect(benchmark::State& state) {
  Welt& w = Daten();
  int i = 0;
  for (auto _ : state) {
    int n = (i++ * 7919) % kKonditionen;
    SCString k(erptest::KeyRecord(rtype::EKKONDITION, {{1, Lieferant(n)}, {2, Teil(n)}, {4, "5"}, {5, "1"}}));
    ULONG isn = 0;
    if (DbsSelect(w.appl, rtype::EKKONDITION, 0, 1, k, isn) != dbs::kOk) state.SkipWithError("select failed");
  }
}
BENCHMARK(BM_EinSelect);

// The one INI read of every standard lookup (PRICE/StaffelBis), for scale.
void BM_IniStaffelBis(benchmark::State& state) {
  Daten();
  for (auto _ : state) {
    SCString wert;
    benchmark::DoNotOptimize(IniQueryValue("PRICE", "StaffelBis", wert));
  }
}
BENCHMARK(BM_IniStaffelBis);

}  // namespace

BENCHMARK_MAIN();
