// The delivery-date change of an order of 1,000 positions (each with its
// dispo record) beside the bare keyed reads of the same records: the change
// should cost about one indexed read, lock and update per position and dispo
// record, not a walk of the document per position.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "erptest/company.h"
#include "erptest/records.h"
#include "frame/fields.h"
#include "runlib/appl.h"
#include "runlib/dbs.h"
#include "slsdoc.h"

namespace {

constexpr int kPositions = 1000;
constexpr const char* kBeleg = "4600001";

struct Auftrag {
  erptest::TestCompany co;
  long appl = 0;
  std::optional<rt::ApplScope> scope;
  std::unique_ptr<SCSLSDOC> prog;

  Auftrag() {
    appl = co.App("SLSDOC", {.menu = "435"});
    scope.emplace(appl);
    erptest::Records r(co);
    r.Rec(rtype::AUFTRAGSKOPF, {{1, kBeleg}, {13, "10001"}, {28, "20270110"}});
    for (int i = 1; i <= kPositions; ++i) {
      std::string pos = std::to_string(i * 10);
      r.Rec(rtype::POSITION, {{1, "K"}, {3, "10"}, {9, "K"}, {10, kBeleg}, {11, pos}, {12, "0"}, {54, "20270110"}});
      r.Rec(rtype::DISPOSATZ, {{2, "10"}, {9, "K"}, {11, kBeleg}, {12, pos}, {40, "0"}, {22, "1"}, {31, "20270110"}});
    }
    prog = std::make_unique<SCSLSDOC>();
    prog->appl = static_cast<unsigned long>(appl);
    prog->StandardGlobaleBinden();
    prog->VbVariablenInit();
    prog->VbStartKonfig();
    prog->KopfPuffer = SCString(*r.Find(rtype::AUFTRAGSKOPF, 1, {{1, kBeleg}}));
    prog->KopfSatz = prog->KopfPuffer;
    prog->BelegSchalter(2) = 0;
  }
};

Auftrag& Welt() {
  static Auftrag w;
  return w;
}

void BM_LieferterminAendern_1000Positionen(benchmark::State& state) {
  Auftrag& w = Welt();
  bool wechsel = false;
  for (auto _ : state) {
    frame::fields::PutField(w.prog->KopfSatz, rtype::AUFTRAGSKOPF, 28, wechsel ? "20270110" : "20270220");
    wechsel = !wechsel;
    w.prog->LieferterminAendern(4);
    if (w.prog->Antwort < 0) state.SkipWithError("LieferterminAendern failed");
  }
  state.SetItemsProcessed(state.iterations() * kPositions);
}
BENCHMARK(BM_LieferterminAendern_1000Positionen)->Unit(benchmark::kMillisecond);

// The same records read bare: the position walk and one keyed read of each
// dispo record.
void BM_BareReads_1000Positionen(benchmark::State& state) {
  Auftrag& w = Welt();
  for (auto _ : state) {
    SCString pos(erptest::KeyRecord(rtype::POSITION, {{9, "K"}, {10, kBeleg}}));
    ULONG isn = 0;
    ULONG st = DbsSelect(w.appl, rtype::POSITION, 0, 1, pos, isn);
    long n = 0;
    while (st == 0 || st == 10) {
      std::string nr = erptest::Records::Field(rtype::POSITION, pos.str(), 11);
      SCString dispo(erptest::KeyRecord(rtype::DISPOSATZ, {{9, "K"}, {11, kBeleg}, {12, nr}, {40, "0"}}));
      ULONG disn = 0;
      DbsSelect(w.appl, rtype::DISPOSATZ, 0, 4, dispo, disn);
      ++n;
      st = DbsFetchNext(w.appl, rtype::POSITION, 0, 1, pos, isn);
    }
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * kPositions);
}
BENCHMARK(BM_BareReads_1000Positionen)->Unit(benchmark::kMillisecond);

}  // namespace
