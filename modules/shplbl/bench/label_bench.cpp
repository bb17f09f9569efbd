// Goods-issue notes (kind 5) over 1,000 and 10,000 goods-issue lines and
// transport labels (kind 6) over 200 and 2,000 lines of five shipping units
// each, beside the bare walk over index 8 of the goods-issue lines with the
// indexed reads of each line (order header, position, disposition, part).
// The runs should cost a constant multiple of the bare walk and grow
// linearly with the number of lines.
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

extern "C" int SHPLBL(int appl);

namespace {

struct Welt {
  erptest::TestCompany co;
  Welt(int zeilen, int einheiten) {
    co.Ini("ERP.INI",
           "[GENERAL]\nFIRMA=Muster Metallbau GmbH\nLWKZ=EUR\nUSER=BENCH\n"
           "[GLOBALS]\nGV_abfrtab=\"JN    AB\"\nGV_bukennz=\"A         K   A\"\n"
           "GV_rest=\"KSGZTAF  JJJJJ     ABRG    QP   EUR\"\n");
    erptest::Records r(co);
    r.SetParameter("PG157", std::string(56, ' ') + "HAUPT");
    r.Rec(153, {{3, "HAUPT"}, {4, "Muster Metallbau GmbH"}});
    r.Rec(41, {{3, "10001"}, {4, "Kunde"}, {15, "86150"}, {16, "Augsburg"}});
    for (int k = 0; k < 10; ++k) r.Rec(6, {{1, "L"}, {3, "T-" + std::to_string(k)}, {4, "Teil"}, {24, "1.5"}});
    for (int z = 0; z < zeilen; ++z) {
      const std::string nr = std::to_string(4000000 + z / 10), pos = std::to_string(z % 10 + 1);
      const std::string teil = "T-" + std::to_string(z % 10), lfd = std::to_string(100000 + z);
      if (z % 10 == 0) r.Rec(38, {{1, nr}, {3, "10"}, {4, "10"}, {7, "A"}, {13, "10001"}});
      r.Rec(47, {{1, "K"}, {3, "30"}, {9, "K"}, {10, nr}, {11, pos}, {12, "0"}, {13, teil}, {14, "10001"}});
      r.Rec(23, {{9, "K"}, {11, nr}, {12, pos}, {40, "0"}, {7, teil}, {17, "10001"}});
      r.Rec(22, {{2, "20261217"}, {5, teil}, {7, "AK"}, {10, lfd}, {16, "10001"}, {19, nr}, {20, pos}, {39, "0"},
                 {24, "1"}, {41, lfd}});
      for (int e = 1; e <= einheiten; ++e)
        r.Rec(173, {{1, lfd}, {2, nr}, {3, pos}, {4, "0"}, {5, std::to_string(e)}, {8, "A"},
                    {9, std::to_string(e)}, {10, "1"}, {11, "1"}});
    }
  }
};

Welt& WeltFuer(int zeilen, int einheiten) {
  static std::map<std::pair<int, int>, std::unique_ptr<Welt>> welten;
  auto& w = welten[{zeilen, einheiten}];
  if (!w) w = std::make_unique<Welt>(zeilen, einheiten);
  return *w;
}

void Lauf(Welt& w, const char* art) {
  long h = w.co.App("SHPLBL", {.menu = "457"});
  rt::SetInputScript(h, std::string("enter @1=") + art + "\nend\nend\nevent 110\n");
  {
    rt::ApplScope scope(h);
    SHPLBL(static_cast<int>(h));
  }
  std::filesystem::remove_all(w.co.root() / "print");
}

void BM_Warenausgangsscheine(benchmark::State& state) {
  Welt& w = WeltFuer(static_cast<int>(state.range(0)), 0);
  for (auto _ : state) Lauf(w, "5");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_Transportetiketten(benchmark::State& state) {
  Welt& w = WeltFuer(static_cast<int>(state.range(0)), 5);
  for (auto _ : state) Lauf(w, "6");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void BM_BlosserLauf(benchmark::State& state) {
  Welt& w = WeltFuer(static_cast<int>(state.range(0)), 0);
  long h = w.co.App("BENCH");
  rt::ApplScope scope(h);
  for (auto _ : state) {
    long zeilen = 0;
    SCString wa = erptest::KeyRecord(22, {{7, "AK"}});
    ULONG st = DbsSelect(h, 22, 0, 8, wa);
    while (st == dbs::kOk || st == dbs::kNextDelivered || st == dbs::kOutsideRange) {
      const SCString nr = wa.Mid(DDp(22, 19) - 1, 7), pos = wa.Mid(DDp(22, 20) - 1, 5);
      SCString kopf = erptest::KeyRecord(38, {{1, nr.str()}});
      DbsSelect(h, 38, 0, 1, kopf);
      SCString p = erptest::KeyRecord(47, {{9, "K"}, {1, "K"}, {10, nr.str()}, {11, pos.str()}, {12, "0"}});
      DbsSelect(h, 47, 0, 3, p);
      SCString dispo = erptest::KeyRecord(23, {{9, "K"}, {11, nr.str()}, {12, pos.str()}, {40, "0"}});
      DbsSelect(h, 23, 0, 4, dispo);
      SCString teil = erptest::KeyRecord(6, {{3, wa.Mid(DDp(22, 5) - 1, 25).str()}});
      DbsSelect(h, 6, 0, 1, teil);
      ++zeilen;
      st = DbsFetchNext(h, 22, 0, 8, wa);
    }
    benchmark::DoNotOptimize(zeilen);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

}  // namespace

BENCHMARK(BM_Warenausgangsscheine)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Transportetiketten)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_BlosserLauf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);
