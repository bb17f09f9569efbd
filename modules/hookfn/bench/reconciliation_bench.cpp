// The customer-order reconciliation over one order of N positions (each a
// value-carrying K line with its disposition; every fifth position a set of
// a K line and two S lines, every tenth with a surcharge line); the time of
// a check run and of a writing run must grow linearly with N.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "erptest/company.h"
#include "erptest/records.h"
#include "hookfn/reconciliation.h"
#include "hookrt/classes.h"
#include "runlib/appl.h"
#include "runlib/dbs.h"

namespace {

struct Order {
  std::unique_ptr<erptest::TestCompany> co;
  long appl = 0;
  unsigned long headerIsn = 0;
  std::string header;
};

std::string rest() {
  std::string r = "KSGZTAF";
  r.resize(44, ' ');
  r[21] = 'R';
  r[22] = 'C';
  r[27] = 'K';
  r[28] = 'V';
  r[43] = '1';
  return r;
}

// The order of the running benchmark: built by Setup, removed by Teardown
// (not at static destruction, when the runtime is already gone).
std::unique_ptr<Order> gOrder;

void buildOrder(const benchmark::State& state) {
  const long n = state.range(0);
  gOrder = std::make_unique<Order>();
  Order& o = *gOrder;
  o.co = std::make_unique<erptest::TestCompany>();
  o.co->Ini("ERP.INI", "[GENERAL]\nLWKZ=EUR\n[GLOBALS]\nGV_rest=\"" + rest() + "\"\nGV_bukennz=\"          A   B\"\n");
  o.appl = o.co->App("PRDCHK");
  rt::ApplScope scope(o.appl);
  erptest::Records recs(*o.co);
  o.headerIsn = recs.Rec(38, {{1, "1001"}, {6, "AU"}});
  recs.Rec(6, {{3, "P-1"}, {22, "4"}, {23, "1"}});
  auto line = [&](const char* type, long pos, long sub, erptest::FieldValues v) {
    erptest::FieldValues all = {{1, type}, {9, "A"}, {10, "1001"}, {11, std::to_string(pos)},
                                {12, std::to_string(sub)}, {8, "AU"}, {3, "20"}, {13, "P-1"}};
    all.insert(all.end(), v.begin(), v.end());
    recs.Rec(47, all);
  };
  auto dispo = [&](long pos, long sub, const char* state) {
    recs.Rec(23, {{9, "A"}, {11, "1001"}, {12, std::to_string(pos)}, {40, std::to_string(sub)}, {2, state},
                  {22, "3"}, {26, "3"}, {37, "1"}, {36, "10"}});
  };
  for (long p = 1; p <= n; ++p) {
    if (p % 5 == 0) {
      line("K", p, 0, {{46, "1"}, {57, "0"}, {50, "60"}, {78, "60"}});
      dispo(p, 0, "20");
      line("S", p, 1, {{46, "1"}, {57, "0"}, {23, "10"}, {50, "30"}, {25, "30"}, {78, "30"}});
      dispo(p, 1, "02");
      line("S", p, 2, {{46, "1"}, {57, "0"}, {23, "10"}, {50, "30"}, {25, "30"}, {78, "30"}});
      dispo(p, 2, "02");
    } else {
      line("K", p, 0, {{46, "2"}, {57, "1"}, {18, "1"}, {23, "10"}, {50, "30"}, {25, "30"}, {78, "30"}});
      dispo(p, 0, "20");
    }
    if (p % 10 == 1) line("Z", p, 5, {{30, "5"}, {25, "30"}});
  }
  o.header = *recs.Find(38, 1, {{1, "1001"}});
}

void dropOrder(const benchmark::State&) { gOrder.reset(); }

void runMode(benchmark::State& state, long mode, long options) {
  const long n = state.range(0);
  Order& o = *gOrder;
  rt::ApplScope scope(o.appl);
  HookRtInstance inst;
  HookRtDataMWI data(7201);
  for (auto _ : state) {
    SCString header(o.header), value, list;
    long count = 0;
    long rc = KA_AB_Abgleich(static_cast<unsigned long>(o.appl), inst, data, header, static_cast<long>(o.headerIsn),
                             38, mode, options, value, count, list);
    if (rc != 0) state.SkipWithError("reconciliation failed");
    benchmark::DoNotOptimize(list);
  }
  state.SetComplexityN(n);
  state.counters["positions"] = static_cast<double>(n);
}
// Check run: full recomputation and gross profit, everything listed;
// repeated on the same order.
void BM_ReconciliationCheckRun(benchmark::State& state) { runMode(state, 2, 3); }
BENCHMARK(BM_ReconciliationCheckRun)
    ->Setup(buildOrder)
    ->Teardown(dropOrder)
    ->RangeMultiplier(2)
    ->Range(125, 2000)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// Writing run of the module callers (mode 4) on a freshly built order: it
// corrects and stores most lines, the set heads and the header, after the
// look for records locked by other applications. One pass per order.
void BM_ReconciliationRepairRun(benchmark::State& state) { runMode(state, 4, 0); }
BENCHMARK(BM_ReconciliationRepairRun)
    ->Setup(buildOrder)
    ->Teardown(dropOrder)
    ->Iterations(1)
    ->RangeMultiplier(2)
    ->Range(250, 4000)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
