// The purchase-order header update on an order of 1,000 positions (each
// with its disposition record, every tenth with a surcharge line) beside the
// bare reads of the same records through their indexes: the update should
// cost about one indexed read per dependent record, not a walk per record.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "erptest/company.h"
#include "erptest/records.h"
#include "hookfn/hookfn.h"
#include "hookfn/purch_order.h"
#include "runlib/appl.h"
#include "runlib/dbs.h"

namespace {

constexpr int kPositions = 1000;
constexpr const char* kOrder = "4500001";

struct OrderWorld {
  erptest::TestCompany co;
  long appl = 0;
  std::optional<rt::ApplScope> scope;
  HookRtInstance inst;
  HookRtDataMWI data{7201};

  OrderWorld() {
    appl = co.App("PURORD");
    scope.emplace(appl);
    inst.SetApplHandle(appl);
    erptest::Records r(co);
    for (int i = 1; i <= kPositions; ++i) {
      std::string pos = std::to_string(i);
      r.Rec(105, {{2, "B"}, {3, kOrder}, {4, "5"}, {5, pos}, {6, "0"}, {7, "107"}});
      r.Rec(107, {{2, "B"}, {3, kOrder}, {4, "5"}, {5, pos}, {6, "0"}, {8, "A-100"}, {11, "20260401"},
                  {14, "20"}, {53, "100"}, {58, "10"}, {60, "100"}, {62, "110"}, {63, "10"}, {83, "100"}});
      r.Rec(23, {{9, "B"}, {11, kOrder}, {12, pos}, {40, "0"}, {22, "10"}, {34, "1"}});
      if (i % 10 == 0) {
        r.Rec(105, {{2, "B"}, {3, kOrder}, {4, "5"}, {5, pos}, {6, "1"}, {7, "110"}});
        r.Rec(110, {{2, "B"}, {3, kOrder}, {4, "5"}, {5, pos}, {6, "1"}, {7, "1"}, {18, "1"}, {19, "1"},
                    {26, "3"}});
      }
    }
    inst.CreateBuffer("Bestellkopf", 106, 0, 1);
    inst.BufSetStringAtPIS("Bestellkopf", 1, -1, SCString(erptest::Record(106, {{2, "B"}, {3, kOrder}})));
    data.Auftragsart() = "B";
    data.Auftragsnummer() = kOrder;
    data.Benutzer() = "MM";
    data.SatzlisteVon = -1;
    data.SatzlisteBis = -1;
    // First run values and rewrites the surcharge lines; the measured runs
    // find them up to date.
    SCString mode("ALL"), buf("Bestellkopf");
    KopfupdEKA(appl, inst, data, mode, buf);
  }
};

OrderWorld& World() {
  static OrderWorld w;
  return w;
}

void BM_KopfupdEKA_1000Positions(benchmark::State& state) {
  OrderWorld& w = World();
  SCString mode("ALL"), buf("Bestellkopf");
  for (auto _ : state) {
    long rc = KopfupdEKA(w.appl, w.inst, w.data, mode, buf);
    if (rc != 0) state.SkipWithError("KopfupdEKA failed");
  }
  state.SetItemsProcessed(state.iterations() * kPositions);
}
BENCHMARK(BM_KopfupdEKA_1000Positions)->Unit(benchmark::kMillisecond);

// The same records read bare: the index walk and one keyed read of each
// dependent record and disposition record.
void BM_BareReads_1000Positions(benchmark::State& state) {
  OrderWorld& w = World();
  for (auto _ : state) {
    SCString index(erptest::KeyRecord(105, {{2, "B"}, {3, kOrder}}));
    ULONG isn = 0;
    ULONG st = DbsSelect(w.appl, rtype::EKZEILENINDEX, 0, 1, index, isn);
    long n = 0;
    while (st == 0 || st == 10) {
      long rt = static_cast<long>(erptest::Records::Number(105, index.str(), 7));
      std::string pos = erptest::Records::Field(105, index.str(), 5);
      std::string sub = erptest::Records::Field(105, index.str(), 6);
      SCString dep(erptest::KeyRecord(rt, {{2, "B"}, {3, kOrder}, {4, "5"}, {5, pos}, {6, sub}}));
      ULONG disn = 0;
      DbsSelect(w.appl, rt, 0, 1, dep, disn);
      if (rt == 107) {
        SCString dispo(erptest::KeyRecord(23, {{9, "B"}, {11, kOrder}, {12, pos}, {40, "0"}}));
        DbsSelect(w.appl, rtype::DISPOSATZ, 0, 4, dispo, disn);
      }
      ++n;
      st = DbsFetchNext(w.appl, rtype::EKZEILENINDEX, 0, 1, index, isn);
    }
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * kPositions);
}
BENCHMARK(BM_BareReads_1000Positions)->Unit(benchmark::kMillisecond);

}  // namespace
