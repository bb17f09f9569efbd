// The order list over 500 and 5,000 orders of ten positions each (each with
// its disposition and part) beside the bare walk over the same records: the
// headers on the list kind's index and, per position, the indexed position,
// disposition and part reads. The list should cost a constant multiple of
// the bare walk and grow linearly with the number of orders. The list runs
// with option 6 (one print job for the whole run) on both channels.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include "erptest/company.h"
#include "erptest/records.h"
#include "runlib/appl.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/script.h"

extern "C" int DOCLST(int appl);

namespace {

struct Welt {
  erptest::TestCompany co;
  explicit Welt(int belege) {
    co.Ini("ERP.INI",
           "[GENERAL]\nFIRMA=Muster Metallbau GmbH\nLWKZ=EUR\nUSER=BENCH\n"
           "[GLOBALS]\nGV_abfrtab=\"JN    AB\"\nGV_bukennz=\"          K   A\"\n"
           "GV_rest=\"KSGZTAF  JJJJJ     ABRG    QP   EUR\"\n");
    erptest::Records r(co);
    r.SetParameter("MW-10001", "00000000019019");
    r.SetParameter("MWST 019", " 19.00");
    for (int k = 0; k < 10; ++k) {
      r.Rec(41, {{3, std::to_string(10001 + k)}, {4, "Kunde " + std::to_string(k)}, {15, "Augsburg"}});
      r.Rec(6, {{1, "L"}, {3, "T-" + std::to_string(k)}, {4, "Teil"}});
    }
    for (int b = 0; b < belege; ++b) {
      const std::string nr = std::to_string(4000000 + b);
      r.Rec(38, {{1, nr}, {3, "10"}, {4, "10"}, {7, "A"}, {13, std::to_string(10001 + b % 10)}, {49, "EUR"},
                 {76, "001"}, {94, "1"}});
      for (int p = 1; p <= 10; ++p) {
        const std::string pos = std::to_string(p * 10);
        r.Rec(47, {{1, "K"}, {3, "10"}, {9, "K"}, {10, nr}, {11, pos}, {12, "0"}, {13, "T-" + std::to_string(p % 10)},
                   {23, "12.50"}, {48, "1"}, {49, "0"}, {57, "1"}});
        r.Rec(23, {{9, "K"}, {11, nr}, {12, pos}, {40, "0"}, {7, "T-" + std::to_string(p % 10)}, {22, "4"},
                   {23, "4"}, {37, "1"}});
      }
    }
  }
};

Welt& WeltFuer(int belege) {
  static std::map<int, std::unique_ptr<Welt>> welten;
  auto& w = welten[belege];
  if (!w) w = std::make_unique<Welt>(belege);
  return *w;
}

void BM_Auftragsliste(benchmark::State& state) {
  Welt& w = WeltFuer(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    long h = w.co.App("DOCLST", {.menu = "436"});
    rt::SetInputScript(h, "end level 1\nevent 1 field 42 42=\"J\" level 2\nend level 2\nevent 110 level 1\n");
    {
      rt::ApplScope scope(h);
      DOCLST(static_cast<int>(h));
    }
    std::filesystem::remove_all(w.co.root() / "print");
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BlosserLauf(benchmark::State& state) {
  Welt& w = WeltFuer(static_cast<int>(state.range(0)));
  long h = w.co.App("BENCH");
  rt::ApplScope scope(h);
  for (auto _ : state) {
    long positionen = 0;
    SCString kopf = erptest::Record(38, {});
    ULONG st = DbsSelect(h, 38, 0, 1, kopf);
    while (st == dbs::kOk || st == dbs::kNextDelivered || st == dbs::kOutsideRange) {
      SCString pos = erptest::KeyRecord(47, {{9, "K"}, {10, kopf.Mid(0, 7).str()}});
      ULONG ps = DbsSelect(h, 47, 0, 1, pos);
      while ((ps == dbs::kOk || ps == dbs::kNextDelivered || ps == dbs::kOutsideRange) &&
             pos.Mid(DDp(47, 10) - 1, 7) == kopf.Mid(0, 7)) {
        SCString dispo = erptest::KeyRecord(23, {{9, "K"}, {11, kopf.Mid(0, 7).str()},
                                                 {12, pos.Mid(DDp(47, 11) - 1, 5).str()}, {40, "0"}});
        DbsSelect(h, 23, 0, 4, dispo);
        SCString teil = erptest::KeyRecord(6, {{3, pos.Mid(DDp(47, 13) - 1, 25).str()}});
        DbsSelect(h, 6, 0, 1, teil);
        ++positionen;
        ps = DbsFetchNext(h, 47, 0, 1, pos);
      }
      st = DbsFetchNext(h, 38, 0, 1, kopf);
    }
    benchmark::DoNotOptimize(positionen);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_Auftragsliste)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BlosserLauf)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(1);
