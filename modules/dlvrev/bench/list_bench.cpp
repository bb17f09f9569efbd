// The movement list of DLVREV over an order of N delivery movements, half
// live (record type 22), half archived (138): the first page, paging to the
// end of the order, and beside them the bare index reads of the same
// movements. A page costs the same wherever it stands (the cursor goes on
// from the last row, no rescan from the start), so paging to the end grows
// linearly with N, like the bare reads.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

#include "dlvrev.h"
#include "erptest/company.h"
#include "erptest/records.h"
#include "frame/fields.h"
#include "runlib/appl.h"
#include "runlib/dbs.h"

namespace {

struct Auftragswelt {
  erptest::TestCompany co;
  long appl = 0;

  explicit Auftragswelt(long n) {
    co.Ini("ERP.INI",
           "[GLOBALS]\nGV_abfrtab=\"JN    AB\"\nGV_bukennz=\"-+        K   A\"\n"
           "GV_rest=\"KSGZTAF  JJJJJ     ABRG    QP   EUR\"\n[DLVREV]\nANZPOS=100\n");
    erptest::Records r(co);
    r.Rec(6, {{1, "L"}, {3, "T-100"}, {13, "STK"}, {30, "50"}});
    r.Rec(24, {{1, "L"}, {3, "T-100"}, {4, "L01"}, {8, "50"}});
    r.Rec(38, {{1, "4711"}, {2, "A"}, {4, "60"}, {13, "K100"}});
    r.Rec(47, {{1, "K"}, {3, "60"}, {9, "K"}, {10, "4711"}, {11, "1"}, {12, "0"}, {13, "T-100"}, {16, "L01"}});
    r.Rec(23, {{9, "K"}, {11, "4711"}, {12, "1"}, {40, "0"}, {7, "T-100"}, {8, "L01"}, {22, "10"}, {34, "1"}});
    appl = co.App("DLVREV", {.menu = "459"});
    rt::ApplScope scope(appl);
    for (long i = 1; i <= n; ++i) {
      SCString satz(erptest::Record(22, {{2, "20260310"}, {5, "T-100"}, {6, "L01"}, {7, "-K"}, {9, "K"},
                                         {10, std::to_string(i)}, {11, "1"}, {16, "K100"}, {18, "K"}, {19, "4711"},
                                         {20, "1"}, {24, "1"}, {30, "STK"}, {39, "0"}, {40, "0"}, {41, "5001"}}));
      ULONG isn = 0;
      DbsInsert(appl, i <= n / 2 ? 22 : 138, satz, isn);
    }
  }
};

Auftragswelt& Welt(long n) {
  // kept to the end of the process: the runtime's own statics go first
  static auto* welten = new std::map<long, std::unique_ptr<Auftragswelt>>();
  auto& w = (*welten)[n];
  if (!w) w = std::make_unique<Auftragswelt>(n);
  return *w;
}

std::unique_ptr<SCDLVREV> Programm(Auftragswelt& w) {
  auto p = std::make_unique<SCDLVREV>();
  p->appl = static_cast<unsigned long>(w.appl);
  p->StartUp();
  p->MaskeSetzen(20, "4711", 7);
  p->AuftragGewaehltSchalter = 1;
  return p;
}

void Laden(SCDLVREV& p) {
  p.bewegungsDatei = 22;
  p.bewegungsOp = 6;
  p.Cursorzeile = 1;
  p.ListeLaden();
}

void BM_ErsteSeite(benchmark::State& state) {
  auto& w = Welt(state.range(0));
  rt::ApplScope scope(w.appl);
  auto p = Programm(w);
  for (auto _ : state) Laden(*p);
  state.counters["Zeilen"] = static_cast<double>(p->Listengroesse);
}

void BM_BisZumEnde(benchmark::State& state) {
  auto& w = Welt(state.range(0));
  rt::ApplScope scope(w.appl);
  auto p = Programm(w);
  long seiten = 0;
  for (auto _ : state) {
    Laden(*p);
    seiten = 1;
    p->SeiteVor = 2;
    for (;;) {
      const unsigned long letzte = p->Listenzeilen[static_cast<size_t>(p->Listengroesse)].isn;
      p->SeiteVorwaerts(0);
      if (p->Listenzeilen[static_cast<size_t>(p->Listengroesse)].isn == letzte) break;
      ++seiten;
    }
  }
  state.counters["Seiten"] = static_cast<double>(seiten);
  state.counters["je Seite"] =
      benchmark::Counter(static_cast<double>(seiten), benchmark::Counter::kIsIterationInvariantRate |
                                                          benchmark::Counter::kInvert);
  state.SetComplexityN(state.range(0));
}

void BM_IndexLesen(benchmark::State& state) {
  auto& w = Welt(state.range(0));
  rt::ApplScope scope(w.appl);
  long gelesen = 0;
  for (auto _ : state) {
    gelesen = 0;
    for (long rt : {22L, 138L}) {
      SCString satz(erptest::KeyRecord(22, {{18, "K"}, {19, "4711"}}));
      ULONG isn = 0;
      ULONG st = DbsSelect(w.appl, rt, 0, 2, satz, isn);
      while (st == dbs::kOk || st == dbs::kNextDelivered) {
        ++gelesen;
        st = DbsFetchNext(w.appl, rt, 0, 2, satz, isn);
      }
    }
  }
  state.counters["Bewegungen"] = static_cast<double>(gelesen);
  state.SetComplexityN(state.range(0));
}

BENCHMARK(BM_ErsteSeite)->Arg(5000)->Arg(20000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BisZumEnde)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();
BENCHMARK(BM_IndexLesen)->Arg(5000)->Arg(10000)->Arg(20000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace
