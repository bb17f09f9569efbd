// Saving an invoice of N positions over N/10 orders (the check into UPDA and
// the writer: header, positions, links, order positions, order headers) and
// reading it back with leseRech, each beside the bare indexed reads and
// updates of the same records. Both must grow linearly with N.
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

namespace ff = frame::fields;

struct Speicherwelt {
  erptest::TestCompany co;
  long appl = 0;
  long positionen = 0;
  std::optional<rt::ApplScope> scope;
  std::unique_ptr<SCPURINV> p;
  long laufNr = 0;

  explicit Speicherwelt(long n) : positionen(n) {
    co.Ini("ERP.INI", "[GLOBALS]\nGV_bukennz=AW_________E_X_G\nGV_sbkurz=TST\n");
    erptest::Records recs(co);
    recs.SetParameter("MW-11", "00000000V19V19");
    recs.SetParameter("MWST V19", " 19.00" + std::string(50, ' ') + "N");
    recs.SetParameter("NK750RE", " 0000000   0000001   9999999");
    recs.Rec(100, {{3, "L100"}});
    recs.Rec(6, {{1, " "}, {3, "T-1"}, {13, "ST"}, {23, "1"}});
    recs.Rec(104, {{1, "T-1"}, {16, "1"}, {17, "3400"}});
    recs.Rec(27, {{1, "T-1"}});
    for (long o = 0; o < n / 10; ++o) {
      const std::string nr = std::to_string(4000 + o);
      recs.Rec(106, {{2, "E"}, {3, nr}, {4, "L100"}, {45, "1"}, {47, "EUR"}});
      for (long k = 1; k <= 10; ++k) {
        recs.Rec(107, {{2, "E"}, {3, nr}, {4, "5"}, {5, std::to_string(k)}, {6, "0"}, {7, "L100"}, {8, "T-1"},
                       {14, "40"}, {45, "1"}, {57, "1"}, {58, "2.00"}, {59, "2.00"}, {76, "1"}, {77, "1"}});
        recs.Rec(23, {{9, "E"}, {11, nr}, {12, std::to_string(k)}, {40, "0"}, {33, "ST"}, {34, "1"}, {35, "ST"},
                      {22, "10"}, {25, "10"}});
      }
    }
    appl = co.App("PURINV", {.menu = "751"});
    scope.emplace(appl);
    p = std::make_unique<SCPURINV>();
    p->appl = static_cast<unsigned long>(appl);
    p->startVorbereiten();
    p->MuStNeu();
  }
  // A new invoice with every position of every order taken over.
  void Aufbauen() {
    p->initRech("ALL");
    p->setToScs(125, 13, "B-" + std::to_string(++laufNr));
    p->setToScs(125, 14, "20260316");
    for (long o = 0; o < positionen / 10; ++o) {
      p->setToScs(255, 700, std::to_string(4000 + o));
      p->interaktiv = 0;
      p->L_t1c21(0);
      p->aktListe = 0;
      p->uebModus = 3;
      p->startZeile = 0;
      p->endeZeile = p->STL_GAB.row_count();
      p->L_t1f451_453();
    }
  }
};

void BM_RechnungSpeichern(benchmark::State& state) {
  Speicherwelt w(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    w.Aufbauen();
    state.ResumeTiming();
    w.p->testRech(2, 1030);
    benchmark::DoNotOptimize(w.p->schreibRech(0, 1030, w.p->STL_REM.row_count()));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RechnungSpeichern)->Arg(250)->Arg(500)->Iterations(3)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The bare store work of the same save: header insert, per position a
// position insert and an order-position read and update, per order a header
// read and update; rolled back so every round starts alike.
void BM_BlankSchreiben(benchmark::State& state) {
  Speicherwelt w(state.range(0));
  const long a = w.appl;
  for (auto _ : state) {
    DbsBeginWork(a);
    SCString kopf = ff::BlankRecord(125);
    ff::PutField(kopf, 125, 12, "9999999");
    ULONG isn = 0;
    DbsInsert(a, 125, kopf, isn);
    for (long o = 0; o < w.positionen / 10; ++o) {
      SCString h = ff::BlankRecord(106);
      ff::PutField(h, 106, 2, "E");
      ff::PutField(h, 106, 3, std::to_string(4000 + o));
      DbsSelect(a, 106, 0, 1, h, isn);
      DbsUpdate(a, 106, h, isn);
      for (long k = 1; k <= 10; ++k) {
        SCString bp = ff::BlankRecord(107);
        ff::PutField(bp, 107, 2, "E");
        ff::PutField(bp, 107, 3, std::to_string(4000 + o));
        ff::PutField(bp, 107, 4, "5");
        ff::PutField(bp, 107, 5, std::to_string(k));
        ff::PutField(bp, 107, 6, "0");
        DbsSelect(a, 107, 0, 1, bp, isn);
        DbsUpdate(a, 107, bp, isn);
        SCString pos = ff::BlankRecord(128);
        ff::PutField(pos, 128, 4, "9999999");
        ff::PutField(pos, 128, 6, std::to_string(o * 10 + k));
        DbsInsert(a, 128, pos, isn);
      }
    }
    DbsRollbackWork(a);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BlankSchreiben)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// Reading the stored invoice back into the tables, beside the bare reads of
// its positions and their order positions.
void BM_LeseRech(benchmark::State& state) {
  Speicherwelt w(state.range(0));
  w.Aufbauen();
  w.p->testRech(2, 1030);
  w.p->schreibRech(0, 1030, w.p->STL_REM.row_count());
  const SCString kopf = w.p->b125;
  for (auto _ : state) {
    w.p->initRech("ALL");
    w.p->b125 = kopf;
    benchmark::DoNotOptimize(w.p->leseRech(2, 0));
  }
  state.counters["Positionen"] = static_cast<double>(w.p->RE.row_count());
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LeseRech)->Arg(250)->Arg(500)->Iterations(3)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_BlankLesen(benchmark::State& state) {
  Speicherwelt w(state.range(0));
  w.Aufbauen();
  w.p->testRech(2, 1030);
  w.p->schreibRech(0, 1030, w.p->STL_REM.row_count());
  const long a = w.appl;
  const SCString nummer = w.p->getS(125, 12);
  long gelesen = 0;
  for (auto _ : state) {
    gelesen = 0;
    SCString pos = ff::BlankRecord(128);
    ff::PutField(pos, 128, 4, nummer);
    ULONG isn = 0;
    for (ULONG st = DbsSelect(a, 128, 0, 1, pos, isn); (st == 0 || st == 10) && ff::FieldText(pos, 128, 4) == nummer;
         st = DbsFetchNext(a, 128, 0, 1, pos, isn)) {
      SCString bp = ff::BlankRecord(107);
      for (long f : {2L, 3L}) ff::PutField(bp, 107, f, ff::FieldText(pos, 128, f == 2 ? 10 : 11));
      ff::PutField(bp, 107, 4, ff::FieldText(pos, 128, 12));
      ff::PutField(bp, 107, 5, ff::FieldText(pos, 128, 14));
      ff::PutField(bp, 107, 6, ff::FieldText(pos, 128, 15));
      ULONG i107 = 0;
      benchmark::DoNotOptimize(DbsSelect(a, 107, 0, 1, bp, i107));
      ++gelesen;
    }
  }
  state.counters["Positionen"] = static_cast<double>(gelesen);
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BlankLesen)->Arg(250)->Arg(500)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
