// Withdrawal proposals (EntnahmeStrategie) for a part with 10,000 batches in
// one warehouse, each on its own storage place, beside the bare index reads
// of the same records: the first proposal should cost a few keyed reads, and
// each further proposal of a sequence one step on the batch and place
// indexes, never a walk over the part's records from the start.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <optional>
#include <string>

#include "erptest/company.h"
#include "erptest/records.h"
#include "hookfn/storage_places.h"
#include "runlib/appl.h"
#include "runlib/dbs.h"
#include "runlib/globals.h"

namespace {

constexpr int kBatches = 10000;
constexpr int kSequence = 100;

std::string numbered(const char* prefix, int i) {
  char b[32];
  std::snprintf(b, sizeof b, "%s%05d", prefix, i);
  return b;
}

struct StockWorld {
  erptest::TestCompany co;
  long appl = 0;
  std::optional<rt::ApplScope> scope;
  HookRtInstance inst;
  HookRtDataMWI data{7201};

  StockWorld() {
    appl = co.App("STKALC");
    scope.emplace(appl);
    inst.SetApplHandle(appl);
    co.Ini("ERP.INI", "[CONDITION]\nFR=0\n");
    erptest::Records r(co);
    r.Rec(87, {{1, "A-100"}, {2, "1"}, {8, "1"}});
    r.Rec(24, {{3, "A-100"}, {4, "001"}, {8, "50000"}});
    for (int i = 1; i <= kBatches; ++i) {
      const std::string batch = numbered("C", i), place = numbered("P", i);
      r.Rec(84, {{1, "001"}, {2, place}, {11, "2"}});
      r.Rec(88, {{1, " "}, {2, "A-100"}, {3, "001"}, {4, batch}, {6, numbered("S", i)}, {16, "99991231"}});
      r.Rec(85, {{1, "FR"}, {3, "001"}, {4, place}, {5, "A-100"}, {6, batch}, {7, "5"}});
    }
    inst.CreateBuffer("LCV", 87, 0, 1);
    inst.BufSetStringAtPIS("LCV", 1, -1, SCString(erptest::Record(87, {{1, "A-100"}, {8, "1"}})));
    inst.CreateBuffer("DISPO", 23, 0, 1);
    data.TextA[29] = "20260320";
    data.TextB[6] = "FR";
  }

  // One proposal of the running sequence; false when nothing was found.
  bool Next(double requested, double& total) {
    SCString mode, groups, lcv("LCV"), dispo("DISPO"), wh("001"), pl, ch, msg, w, p, b;
    double q = 0;
    const long rc = EntnahmeStrategie(appl, inst, data, mode, groups, lcv, dispo, requested, wh, pl, ch, msg, q, w,
                                      p, b, total, "", "");
    return rc == 0 && q > 0;
  }
  void Restart() {
    SCGlbVar::SetText("GV_ENT_ChbISN", appl, "0");
    SCGlbVar::SetText("GV_ENT_LpbISN", appl, "0");
  }
};

StockWorld& World() {
  static StockWorld w;
  return w;
}

void BM_EntnahmeStrategie_FirstProposal(benchmark::State& state) {
  StockWorld& w = World();
  for (auto _ : state) {
    w.Restart();
    double total = 0;
    if (!w.Next(3, total)) state.SkipWithError("no proposal");
  }
}
BENCHMARK(BM_EntnahmeStrategie_FirstProposal)->Unit(benchmark::kMicrosecond);

// A sequence of 100 proposals (5 pieces on each place).
void BM_EntnahmeStrategie_Sequence100(benchmark::State& state) {
  StockWorld& w = World();
  for (auto _ : state) {
    w.Restart();
    double total = 0;
    for (int i = 0; i < kSequence; ++i)
      if (!w.Next(5.0 * kSequence, total)) {
        state.SkipWithError("sequence ended early");
        break;
      }
  }
  state.SetItemsProcessed(state.iterations() * kSequence);
}
BENCHMARK(BM_EntnahmeStrategie_Sequence100)->Unit(benchmark::kMillisecond);

// The bare reads of such a sequence: the batch index walked from the part's
// first batch, one keyed read of each batch's place stock and its place.
void BM_BareReads_Sequence100(benchmark::State& state) {
  StockWorld& w = World();
  for (auto _ : state) {
    SCString batch(erptest::KeyRecord(88, {{2, "A-100"}, {3, "001"}}));
    ULONG isn = 0;
    ULONG st = DbsSelect(w.appl, rtype::CHARGE, 0, 2, batch, isn);
    for (int i = 0; i < kSequence && (st == 0 || st == 10 || st == 18); ++i) {
      SCString stock(erptest::KeyRecord(
          85, {{5, "A-100"}, {3, "001"}, {6, erptest::Records::Field(88, batch.str(), 4)}}));
      ULONG sisn = 0;
      DbsSelect(w.appl, rtype::PLATZBESTAND, 0, 1, stock, sisn);
      SCString place(erptest::KeyRecord(84, {{1, "001"}, {2, erptest::Records::Field(85, stock.str(), 4)}}));
      DbsSelect(w.appl, rtype::LAGERPLATZ, 0, 1, place, sisn);
      st = DbsFetchNext(w.appl, rtype::CHARGE, 0, 2, batch, isn);
    }
  }
  state.SetItemsProcessed(state.iterations() * kSequence);
}
BENCHMARK(BM_BareReads_Sequence100)->Unit(benchmark::kMillisecond);

}  // namespace
