// The grand total of an invoice of N positions of one order, each with three
// surcharge lines of its own, plus the order's three closing lines, beside a
// bare walk that reads every invoice position into the buffers once. The
// total must grow linearly with N: a position's lines are found from its
// first link row and the closing lines from their index, never by a walk
// over the whole link table per position.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "erptest/company.h"
#include "erptest/records.h"
#include "purinv.h"
#include "runlib/appl.h"

namespace {

struct Rechnungswelt {
  erptest::TestCompany co;
  long appl = 0;
  std::optional<rt::ApplScope> scope;
  std::unique_ptr<SCPURINV> p;

  explicit Rechnungswelt(long positionen) {
    co.Ini("ERP.INI", "[GLOBALS]\nGV_bukennz=AW_________E_X_G\n");
    erptest::Records recs(co);
    recs.SetParameter("MW-11", "00000000V19V19");
    recs.SetParameter("MWST V19", " 19.00" + std::string(50, ' ') + "N");
    appl = co.App("PURINV", {.menu = "751"});
    scope.emplace(appl);
    p = std::make_unique<SCPURINV>();
    p->appl = static_cast<unsigned long>(appl);
    p->startVorbereiten();
    p->MuStNeu();
    p->setToScs(125, 17, "1");
    p->setToScs(125, 18, "EUR");
    p->setToScs(106, 0, "");
    p->setToScs(106, 2, "E");
    p->setToScs(106, 3, "4711");
    p->SetToDOUBLE(106, 56, 100.0 * static_cast<double>(positionen));
    p->setArrayBST(-1, "E 4711       ", 0);
    long m = 107;
    p->MultiSteuer("1 ", m, "", "", "");
    for (const char* code : {"010", "020", "030"}) Linie(0, code, 4, 30);
    for (long i = 0; i < positionen; ++i) {
      p->setToScs(107, 0, "");
      p->setToScs(128, 0, "");
      p->setToScs(128, 9, "E 4711");
      p->setToScs(128, 10, "E");
      p->setToScs(128, 11, "4711");
      p->setToScs(128, 20, "1");
      for (long f : {30L, 31L, 102L, 104L}) p->SetToDOUBLE(128, f, 100);
      for (long f : {59L, 62L}) p->SetToDOUBLE(128, f, 10);
      long bp = p->pos_inArrayBP(-1, 1);
      long re = p->pos_inArrayRE(1, -1, 0);
      p->pos_inArrayRx(2, bp, re);
      for (int k = 0; k < 3; ++k) Linie(i + 1, "ZU1", 1, 2);
    }
  }
  void Linie(long verkn, const char* code, long art, double satz) {
    p->setToScs(129, 0, "");
    p->SetToDOUBLE(129, 45, static_cast<double>(verkn));
    p->setToScs(129, 8, code);
    p->setToScs(129, 6, "1");
    p->setToScs(129, 47, "E");
    p->setToScs(129, 48, verkn == 0 ? "4711" : "");
    p->SetToDOUBLE(129, 57, static_cast<double>(art));
    p->SetToDOUBLE(129, 58, 1);
    p->SetToDOUBLE(129, 63, satz);
    p->SetToDOUBLE(129, 65, satz);
    p->setArrayD129(-1, 0, "");
  }
};

void BM_SummeRechnungGesamt(benchmark::State& state) {
  Rechnungswelt w(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(w.p->summeRechnungGesamt(2, 0, -1, 0, 0));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SummeRechnungGesamt)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The bare walk: every position of the list into the buffers once.
void BM_PositionenLesen(benchmark::State& state) {
  Rechnungswelt w(state.range(0));
  for (auto _ : state) {
    for (long d = 0; d < w.p->STL_REM.row_count(); ++d) {
      long bp = 0, re = 0;
      w.p->getRows(d, 2, bp, re);
      benchmark::DoNotOptimize(w.p->getRePos("", bp, re));
    }
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PositionenLesen)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
