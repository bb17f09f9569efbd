// Collecting and re-valuing an order of 1,000 item lines over 500 parts
// (two lines each), beside the bare keyed reads of the same positions and
// dispo records: the merge should cost a few indexed reads and writes per
// line (work table, position, dispo record), never a walk per line.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "erptest/company.h"
#include "erptest/records.h"
#include "frame/fields.h"
#include "runlib/appl.h"
#include "runlib/company_setup.h"
#include "runlib/dbs.h"
#include "runlib/paths.h"
#include "slsdoc.h"

namespace {

constexpr int kZeilen = 1000;
constexpr int kTeile = 500;

struct Sammelwelt {
  erptest::TestCompany co;
  long appl = 0;
  std::optional<rt::ApplScope> scope;
  std::unique_ptr<SCSLSDOC> prog;
  long naechsterBeleg = 4700000;

  Sammelwelt() {
    rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
    appl = co.App("SLSDOC", {.menu = "435"});
    scope.emplace(appl);
    prog = std::make_unique<SCSLSDOC>();
    prog->appl = static_cast<unsigned long>(appl);
    prog->StandardGlobaleBinden();
    prog->VbVariablenInit();
    prog->VbStartKonfig();
  }
  // A new order of kZeilen lines; the program stands on its header.
  std::string NeuerBeleg() {
    const std::string beleg = std::to_string(++naechsterBeleg);
    erptest::Records r(co);
    r.Rec(rtype::AUFTRAGSKOPF, {{1, beleg}, {13, "10001"}});
    for (int i = 1; i <= kZeilen; ++i) {
      const std::string pos = std::to_string(i * 10), teil = "P-" + std::to_string(i % kTeile);
      r.Rec(rtype::POSITION, {{1, "K"}, {3, "10"}, {9, "K"}, {10, beleg}, {11, pos}, {12, "0"}, {13, teil}, {23, "2.00"},
                              {46, "2"}});
      r.Rec(rtype::DISPOSATZ, {{2, "10"}, {9, "K"}, {11, beleg}, {12, pos}, {40, "0"}, {22, "1"}, {26, "1"}, {34, "1"},
                               {37, "1"}});
    }
    prog->KopfPuffer = SCString(*r.Find(rtype::AUFTRAGSKOPF, 1, {{1, beleg}}));
    prog->KopfSatz = prog->KopfPuffer;
    return beleg;
  }
};

void BM_PositionenSammelnUndNeuBewerten_1000Zeilen(benchmark::State& state) {
  // A world of its own, gone when the benchmark ends, so that the other
  // benchmarks of the executable keep their application.
  Sammelwelt w;
  for (auto _ : state) {
    state.PauseTiming();
    w.NeuerBeleg();
    state.ResumeTiming();
    if (w.prog->PositionenSammeln() != 1 || w.prog->PositionenNeuBewerten() != 1) {
      state.SkipWithError("collecting failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * kZeilen);
}
BENCHMARK(BM_PositionenSammelnUndNeuBewerten_1000Zeilen)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same lines read bare: the position walk and one keyed read of each
// dispo record.
void BM_BareReads_1000Zeilen(benchmark::State& state) {
  Sammelwelt w;
  const std::string beleg = w.NeuerBeleg();
  for (auto _ : state) {
    SCString pos(erptest::KeyRecord(rtype::POSITION, {{9, "K"}, {10, beleg}}));
    ULONG isn = 0;
    ULONG st = DbsSelect(w.appl, rtype::POSITION, 0, 1, pos, isn);
    long n = 0;
    while ((st == 0 || st == 10) && erptest::Records::Field(rtype::POSITION, pos.str(), 10) == beleg) {
      std::string nr = erptest::Records::Field(rtype::POSITION, pos.str(), 11);
      SCString dispo(erptest::KeyRecord(rtype::DISPOSATZ, {{9, "K"}, {11, beleg}, {12, nr}, {40, "0"}}));
      ULONG disn = 0;
      DbsSelect(w.appl, rtype::DISPOSATZ, 0, 4, dispo, disn);
      ++n;
      st = DbsFetchNext(w.appl, rtype::POSITION, 0, 1, pos, isn);
    }
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * kZeilen);
}
BENCHMARK(BM_BareReads_1000Zeilen)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
