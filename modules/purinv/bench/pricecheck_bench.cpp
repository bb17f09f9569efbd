// Price-correction posting of program 745 (command 337) over N marked
// receipt rows with two stock allocations and batches each, beside the bare
// indexed reads and updates of the same receipts, allocations and batches.
// Both must grow linearly with N.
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

struct Preiswelt {
  erptest::TestCompany co;
  long appl = 0;
  long zeilen = 0;
  std::optional<rt::ApplScope> scope;
  std::unique_ptr<SCPURINV> p;

  explicit Preiswelt(long n) : zeilen(n) {
    co.Ini("ERP.INI", "[GLOBALS]\nGV_bukennz=AW_________E_X_G\nGV_sbkurz=TST\n[PATH]\nKYR=kyr\n");
    co.File("kyr/PrsKorrP.KYR", "return 0\n");
    erptest::Records recs(co);
    recs.Rec(6, {{1, " "}, {3, "T-1"}, {13, "ST"}, {87, "1"}});
    for (long i = 0; i < n; ++i) {
      const std::string we = std::to_string(10000 + i);
      for (long k = 0; k < 2; ++k) {
        const std::string charge = "B" + std::to_string(i) + (k ? "b" : "a");
        recs.Rec(86, {{2, k ? "2" : "1"}, {4, "T-1"}, {5, charge}, {7, "5"}, {10, "25"}, {14, "L01"},
                      {15, "P1"}, {22, "WE"}, {23, we}, {24, "1"}, {39, "5"}});
        recs.Rec(88, {{2, "T-1"}, {3, "L01"}, {4, charge}, {7, "5"}, {12, "25"}, {14, "5"}});
      }
      recs.Rec(22, {{2, "20260310"}, {5, "T-1"}, {6, "L01"}, {7, "WE"}, {10, we}, {11, "1"}, {24, "10"},
                    {28, "ST"}, {29, "1"}, {30, "ST"}, {31, "5"}, {32, "1"}, {33, "50"}});
    }
    appl = co.App("PURINV", {.menu = "745"});
    scope.emplace(appl);
    p = std::make_unique<SCPURINV>();
    p->appl = static_cast<unsigned long>(appl);
    p->startVorbereiten();
    p->MuStNeu();
  }
  // The price-check list: every receipt a marked row at 60.00.
  void Liste() {
    SCPURINV& q = *p;
    q.setToScs(6, 0, "");
    q.setToScs(6, 3, "T-1");
    q.setToScs(6, 87, "1");
    q.b104 = ff::BlankRecord(104);
    q.b106 = ff::BlankRecord(106);
    q.pos_inArrayBP(-1, 1);
    q.setToScs(128, 0, "");
    q.setToScs(128, 9, "E4711");
    q.setToScs(128, 19, "T-1");
    q.setToScs(128, 26, "EUR");
    q.SetToDOUBLE(128, 27, 1);
    q.SetToDOUBLE(128, 31, 60);
    q.SetToDOUBLE(128, 105, 6);
    q.SetToDOUBLE(128, 62, 10);
    q.setToScs(128, 91, "2");
    for (long i = 0; i < zeilen; ++i) {
      q.setToScs(22, 0, "");
      for (auto [f, v] : std::vector<std::pair<long, std::string>>{{2, "20260310"}, {5, "T-1"}, {6, "L01"},
                                                                   {7, "WE"}, {10, std::to_string(10000 + i)},
                                                                   {11, "1"}, {24, "10"}, {28, "ST"}, {29, "1"},
                                                                   {30, "ST"}, {31, "5"}, {32, "1"}, {33, "50"}})
        q.setToScs(22, f, v);
      long z = q.STL_GAL.insert_row(-1);
      q.STL_GAL.row(z).set_data(0, "0");
      q.STL_GAL.row(z).set_data(1, q.b128);
      q.STL_GAL.row(z).set_data(2, q.b22);
      q.STL_GAL.row(z).set_data(3, SCString(60, '0'));
    }
    q.setArrayBST(-1, q.getS(128, 9), 1);
    q.stlGalZeile = 0;
  }
};

void BM_PreisKorrektur(benchmark::State& st) {
  Preiswelt w(st.range(0));
  for (auto _ : st) {
    st.PauseTiming();
    w.Liste();
    st.ResumeTiming();
    benchmark::DoNotOptimize(w.p->befehlPreisKorr());
  }
  st.SetComplexityN(st.range(0));
}
BENCHMARK(BM_PreisKorrektur)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The same receipts, allocations and batches read by their indexes and
// rewritten, without the program.
void BM_BlankeZugriffe(benchmark::State& st) {
  Preiswelt w(st.range(0));
  SCPURINV& q = *w.p;
  for (auto _ : st) {
    for (long i = 0; i < w.zeilen; ++i) {
      const std::string we = std::to_string(10000 + i);
      SCString r22 = erptest::KeyRecord(22, {{2, "20260310"}, {10, we}, {11, "1"}});
      long i22 = 0;
      q.DbsSelectChk(r22, 22, 0, 1, i22);
      SCString r86 = erptest::KeyRecord(86, {{22, "WE"}, {23, we}, {24, "1"}});
      long i86 = 0;
      q.DbsSelectChk(r86, 86, 1, 4, i86);
      for (long k = 0; k < 2 && q.dbStatus == 0; ++k) {
        SCString r88 = erptest::KeyRecord(88, {{2, "T-1"}, {3, "L01"}, {4, ff::FieldText(r86, 86, 5).str()}});
        long i88 = 0;
        q.DbsSelectChk(r88, 88, 1, 1, i88);
        q.DbsUpdateChk(r88, 88, i88);
        q.DbsUpdateChk(r86, 86, i86);
        q.DbsFetchNextChk(r86, 86, 1, 4, i86);
      }
    }
  }
  st.SetComplexityN(st.range(0));
}
BENCHMARK(BM_BlankeZugriffe)->Arg(500)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
