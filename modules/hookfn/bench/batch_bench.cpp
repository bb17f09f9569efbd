// Batch structures and assignment transfers over many records: the batch
// structure of a production order with 1,000 movements (20 product batches
// linked with 50 component batches) created and removed again, and the
// transfer of 1,000 assignments of a batch from one storage place to
// another and back. Both must read through their indexes: the batch table
// finds a batch's row by key, and the transfer starts each pass at the
// source place instead of walking the assignments it has already moved.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>

#include "erptest/company.h"
#include "erptest/records.h"
#include "hookfn/batch_stock.h"
#include "runlib/appl.h"
#include "runlib/globals.h"

namespace {

constexpr int kMovements = 1000;
constexpr int kProducts = 20;
constexpr int kComponents = 50;
constexpr int kAssignments = 1000;

std::string numbered(const char* prefix, int i) {
  char b[32];
  std::snprintf(b, sizeof b, "%s%05d", prefix, i);
  return b;
}

struct BatchWorld {
  erptest::TestCompany co;
  long appl = 0;
  std::optional<rt::ApplScope> scope;
  HookRtInstance inst;
  HookRtDataMWI data{7201};

  BatchWorld() {
    appl = co.App("HOOKFN");
    scope.emplace(appl);
    inst.SetApplHandle(appl);
    SCGlbVar::SetText("GV_bukennz", 0, "ABCDEFGHIJKLMNOP");
    SCGlbVar::SetText("GV_termin", appl, "20260320");
    erptest::Records r(co);
    // The production order and its movements: product receipts (M) and
    // component issues (N).
    r.Rec(40, {{1, "1001"}, {2, "E"}});
    for (int i = 0; i < kMovements; ++i) {
      const bool product = i < 100;
      const std::string batch = product ? numbered("P", i % kProducts) : numbered("C", i % kComponents);
      r.Rec(86, {{4, product ? "F-1" : "K-1"}, {5, batch}, {7, "1"}, {8, "STK"}, {11, "20260310"},
                 {25, product ? "M" : "N"}, {26, "1001"}, {27, "0"}, {39, "1"}, {41, "STK"}});
    }
    // The assignments of batch CH1 at place P1, and the stocks they rest on.
    r.Rec(85, {{1, "FR"}, {3, "001"}, {4, "P1"}, {5, "A-100"}, {6, "CH1"}, {7, "5000"}, {9, "1000"}});
    r.Rec(85, {{1, "FR"}, {3, "001"}, {4, "P2"}, {5, "A-100"}, {6, "CH1"}, {7, "0"}, {9, "0"}});
    r.Rec(88, {{2, "A-100"}, {3, "001"}, {4, "CH1"}, {7, "5000"}, {10, "1000"}});
    for (int i = 0; i < kAssignments; ++i)
      r.Rec(90, {{2, "A-100"}, {3, "001"}, {4, "CH1"}, {5, "P1"}, {6, "1"}, {8, "1"}, {10, "A"},
                 {11, std::to_string(1000 + i)}, {12, "10"}, {13, "0"}, {22, "100"}});
    inst.CreateBuffer("BEW", 86, 0, 1);
  }
  long Move(const char* from, const char* to) {
    inst.BufSetStringAtPIS("BEW", 1, -1,
                           SCString(erptest::Record(86, {{4, "A-100"}, {5, "CH1"}, {18, "001"}, {19, from},
                                                         {14, "001"}, {15, to}, {39, std::to_string(kAssignments)}})));
    SCString b("BEW");
    return ZuordnungUmlagern(static_cast<unsigned long>(appl), inst, data, b);
  }
};

BatchWorld& World() {
  static BatchWorld w;
  return w;
}

void BM_ChargenstrukturCreate_Order1000Movements(benchmark::State& state) {
  BatchWorld& w = World();
  for (auto _ : state) {
    SCString kind("M"), doc("1001"), result, unused;
    if (ChargenstrukturCreate(static_cast<unsigned long>(w.appl), w.inst, w.data, kind, doc, result) != 0)
      state.SkipWithError("create failed");
    SCString removed;
    if (ChargenstrukturDelete(static_cast<unsigned long>(w.appl), w.inst, w.data, "M", "1001", removed, unused) != 0)
      state.SkipWithError("delete failed");
  }
  state.SetItemsProcessed(state.iterations() * kMovements);
}
BENCHMARK(BM_ChargenstrukturCreate_Order1000Movements)->Unit(benchmark::kMillisecond);

void BM_ZuordnungUmlagern_1000Assignments(benchmark::State& state) {
  BatchWorld& w = World();
  for (auto _ : state) {
    if (w.Move("P1", "P2") != 0 || w.Move("P2", "P1") != 0) state.SkipWithError("transfer failed");
  }
  state.SetItemsProcessed(state.iterations() * 2 * kAssignments);
}
BENCHMARK(BM_ZuordnungUmlagern_1000Assignments)->Unit(benchmark::kMillisecond);

}  // namespace
