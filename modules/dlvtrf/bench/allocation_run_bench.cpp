// An allocation run of DLVTRF (trial and real) over 1,000 and 10,000 open
// sales-order lines of 100 and 1,000 orders (ten lines each, ten parts),
// beside the bare indexed reads of the same position, disposition, header
// and part records. The run should grow linearly with the lines: the work
// table is read through its index, the candidate table is sorted once, and
// each record of a line is read once.
#include <benchmark/benchmark.h>

#include <string>

#include "erptest/company.h"
#include "erptest/records.h"
#include "erptest/script.h"
#include "runlib/appl.h"
#include "runlib/dbs.h"

namespace {

constexpr int kZeilenJeAuftrag = 10;

struct Welt {
  erptest::TestCompany co;
  int auftraege;
  explicit Welt(int n) : auftraege(n) {
    co.Ini("ERP.INI",
           "[GLOBALS]\nGV_abfrtab=\"JN    AB\"\nGV_bukennz=\"          K   A\"\n"
           "GV_rest=\"KSGZTAF  JJJJJ     ABRG    QP   EUR\"\n");
    co.Ini("DLVTRF.INI", "[DLVTRF]\nVbVZ2=18,48,58\n");
    erptest::Records r(co);
    r.SetParameter("P453", "           1000");
    for (int t = 0; t < 10; ++t) {
      std::string teil = "T-" + std::to_string(100 + t);
      r.Rec(6, {{3, teil}, {4, "Teil " + teil}});
      r.Rec(28, {{1, teil}, {2, "STK"}});
      r.Rec(24, {{3, teil}, {4, "L01"}, {8, "1000000"}});
    }
    r.Rec(41, {{3, "10001"}, {4, "Kunde"}});
    for (int a = 0; a < n; ++a) {
      std::string nr = std::to_string(3000000 + a);
      r.Rec(38, {{1, nr}, {13, "10001"}, {63, "1"}, {28, "20260320"}, {111, "00000000"}});
      for (int z = 1; z <= kZeilenJeAuftrag; ++z) {
        std::string pos = std::to_string(z * 10), teil = "T-" + std::to_string(100 + (a + z) % 10);
        r.Rec(47, {{1, "K"}, {9, "K"}, {10, nr}, {11, pos}, {12, "0"}, {13, teil}, {14, "10001"}, {3, "10"},
                   {52, "L01"}, {54, "20260320"}});
        r.Rec(23, {{9, "K"}, {11, nr}, {12, pos}, {40, "0"}, {7, teil}, {8, "L01"}, {2, "10"}, {22, "1"},
                   {23, "1"}, {24, "1"}, {31, "20260320"}, {34, "1"}});
      }
    }
  }
  std::string Skript(bool probelauf) {
    erptest::Script s;
    s.Enter(38, "2").Event(1, 38).Enter(29, probelauf ? "1" : "0").Enter(53, "2").End();
    return s.str();
  }
};


void BM_ProbelaufDlvtrf(benchmark::State& state) {
  Welt w(static_cast<int>(state.range(0)));  // each benchmark its own company, removed at its end
  for (auto _ : state) benchmark::DoNotOptimize(w.co.Run("DLVTRF", {.menu = "453"}, w.Skript(true)));
  state.SetItemsProcessed(state.iterations() * state.range(0) * kZeilenJeAuftrag);
}

void BM_EchtlaufDlvtrf(benchmark::State& state) {
  Welt w(static_cast<int>(state.range(0)));  // each benchmark its own company, removed at its end
  for (auto _ : state) benchmark::DoNotOptimize(w.co.Run("DLVTRF", {.menu = "453"}, w.Skript(false)));
  state.SetItemsProcessed(state.iterations() * state.range(0) * kZeilenJeAuftrag);
}

// The same records read bare through their indexes: every position (47),
// its disposition (23), the header (38) once per order and the part (6).
void BM_IndizierteLesezugriffe(benchmark::State& state) {
  Welt w(static_cast<int>(state.range(0)));  // each benchmark its own company, removed at its end
  long appl = w.co.App("DLVTRF");
  rt::ApplScope scope(appl);
  for (auto _ : state) {
    SCString p(erptest::KeyRecord(47, {{1, "K"}, {9, "K"}}));
    ULONG st = DbsSelect(appl, 47, 0, 5, p);
    std::string letzter;
    while (st == 0 || st == 10 || st == 18) {
      std::string nr = erptest::Records::Field(47, p.str(), 10);
      SCString d(erptest::KeyRecord(23, {{9, "K"}, {11, nr}, {12, erptest::Records::Field(47, p.str(), 11)},
                                         {40, "0"}}));
      DbsSelect(appl, 23, 0, 4, d);
      if (nr != letzter) {
        SCString k(erptest::KeyRecord(38, {{1, nr}}));
        DbsSelect(appl, 38, 0, 1, k);
        letzter = nr;
      }
      SCString t(erptest::KeyRecord(6, {{3, erptest::Records::Field(47, p.str(), 13)}}));
      DbsSelect(appl, 6, 0, 1, t);
      st = DbsFetchNext(appl, 47, 0, 5, p);
      if (st == 17) break;
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0) * kZeilenJeAuftrag);
}

BENCHMARK(BM_IndizierteLesezugriffe)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ProbelaufDlvtrf)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_EchtlaufDlvtrf)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
