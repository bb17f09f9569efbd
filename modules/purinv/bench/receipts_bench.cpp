// The receipt selection of one delivery note with N receipts over N/10
// orders (leseWE, the order and part reads, a position per receipt into
// PURINV_3_GAL) beside the bare indexed reads of the same receipts, order
// positions and dispositions. Both must grow linearly with N.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "erptest/company.h"
#include "erptest/records.h"
#include "frame/fields.h"
#include "purinv.h"
#include "runlib/appl.h"
#include "runlib/dbs.h"

namespace {

struct Lieferwelt {
  erptest::TestCompany co;
  long appl = 0;
  long eingaenge = 0;
  std::optional<rt::ApplScope> scope;
  std::unique_ptr<SCPURINV> p;

  explicit Lieferwelt(long n) : eingaenge(n) {
    co.Ini("ERP.INI", "[GLOBALS]\nGV_bukennz=AW_________E_X_G\nGV_sbkurz=TST\n");
    erptest::Records recs(co);
    recs.SetParameter("MW-11", "00000000V19V19");
    recs.SetParameter("MWST V19", " 19.00" + std::string(50, ' ') + "N");
    recs.Rec(100, {{3, "L100"}});
    recs.Rec(6, {{1, " "}, {3, "T-1"}, {13, "ST"}, {23, "1"}});
    recs.Rec(104, {{1, "T-1"}, {16, "1"}, {17, "3400"}});
    recs.Rec(27, {{1, "T-1"}, {7, "ST"}});
    recs.Rec(24, {{3, "T-1"}, {4, "L1"}});
    long bew = 1000;
    for (long o = 0; o < n / 10; ++o) {
      const std::string nr = std::to_string(4000 + o);
      recs.Rec(106, {{2, "E"}, {3, nr}, {4, "L100"}, {45, "1"}, {47, "EUR"}});
      for (long k = 1; k <= 10; ++k) {
        const std::string pos = std::to_string(k);
        recs.Rec(107, {{2, "E"}, {3, nr}, {4, "5"}, {5, pos}, {6, "0"}, {7, "L100"}, {8, "T-1"}, {14, "40"},
                       {45, "1"}, {57, "1"}, {58, "2.00"}, {59, "2.00"}, {76, "1"}, {77, "1"}});
        recs.Rec(23, {{9, "E"}, {11, nr}, {12, pos}, {40, "0"}, {33, "ST"}, {34, "1"}, {35, "ST"}, {22, "10"},
                      {25, "10"}});
        recs.Rec(22, {{1, " "}, {2, "20260310"}, {5, "T-1"}, {6, "L1"}, {7, "WE"}, {10, std::to_string(++bew)},
                      {11, "1"}, {16, "L100"}, {18, "E"}, {19, nr}, {20, pos}, {24, "10"}, {28, "ST"}, {29, "1"},
                      {30, "ST"}, {31, "2.00"}, {32, "1"}, {33, "20"}, {51, "X"}, {53, "LS-1"}, {69, "0"}});
      }
    }
    appl = co.App("PURINV", {.menu = "751"});
    scope.emplace(appl);
    p = std::make_unique<SCPURINV>();
    p->appl = static_cast<unsigned long>(appl);
    p->startVorbereiten();
    p->MuStNeu();
  }
};

void BM_WareneingangAuswahl(benchmark::State& state) {
  Lieferwelt w(state.range(0));
  for (auto _ : state) {
    w.p->initRech("ALL");
    w.p->setToScs(125, 72, "L100");
    w.p->setToScs(255, 800, "LS-1");
    w.p->interaktiv = 0;
    w.p->wareneingangAuswahl(true, 25);
    if (w.p->STL_GAL.row_count() != w.eingaenge) state.SkipWithError("not every receipt became a row");
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WareneingangAuswahl)->Arg(250)->Arg(500)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

void BM_WareneingangBlank(benchmark::State& state) {
  Lieferwelt w(state.range(0));
  for (auto _ : state) {
    SCString such = erptest::KeyRecord(22, {{53, "LS-1"}});
    unsigned long isn = 0;
    long n = 0;
    unsigned long st = DbsSelect(w.appl, 22, 0, 6, such, isn);
    while (st == 0 || st == 10) {
      SCString b107 = erptest::KeyRecord(
          107, {{2, "E"}, {3, frame::fields::FieldText(such, 22, 19).str()}, {4, "5"},
                {5, frame::fields::FieldText(such, 22, 20).str()}, {6, "0"}});
      DbsSelect(w.appl, 107, 0, 1, b107, isn);
      SCString b23 = erptest::KeyRecord(
          23, {{9, "E"}, {11, frame::fields::FieldText(such, 22, 19).str()},
               {12, frame::fields::FieldText(such, 22, 20).str()}, {40, "0"}});
      DbsSelect(w.appl, 23, 0, 4, b23, isn);
      ++n;
      st = DbsFetchNext(w.appl, 22, 0, 6, such, isn);
    }
    benchmark::DoNotOptimize(n);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WareneingangBlank)->Arg(250)->Arg(500)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace
