// A printer run of the shipping list over N dispositions of N/5 parts kept
// on stock places (every position a main record and one sub-position, ten
// positions an order), each moved through the STKPST stand-in (answering 0)
// and marked, beside bare indexed reads of the same records 23, 47, 6 and
// 85. Both must grow linearly with N: the booking tables are looked up by
// record number, never walked per position.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "erptest/company.h"
#include "erptest/records.h"
#include "runlib/appl.h"
#include "runlib/dbs.h"
#include "runlib/msg.h"
#include "shplst.h"

namespace {

struct Firma {
  std::unique_ptr<erptest::TestCompany> co;
  long n = 0;
};
std::unique_ptr<Firma> gFirma;

std::string nummer(const char* vorsatz, long i, int breite) {
  char b[32];
  std::snprintf(b, sizeof b, "%s%0*ld", vorsatz, breite, i);
  return b;
}

void aufbauen(const benchmark::State& state) {
  gFirma = std::make_unique<Firma>();
  Firma& f = *gFirma;
  f.n = state.range(0);
  f.co = std::make_unique<erptest::TestCompany>("2026-03-16");
  f.co->Ini("ERP.INI",
            "[GENERAL]\nFIRMA=Bench\n[GLOBALS]\nGV_abfrtab=\"JN    AB\"\nGV_bukennz=\"          K   A\"\n"
            "GV_rest=\"KSGZTAF  JJJJJ     ABRG    QP   EUR\"\n");
  rt::SeedMessages(f.co->company());
  erptest::Records recs(*f.co);
  const long teile = f.n / 5;
  dbs::UnitOfWork unit(0);
  recs.Rec(41, {{3, "20451"}, {5, "NORD"}});
  recs.Rec(84, {{1, "100"}, {2, "V-NORD"}, {11, "1"}, {33, "V"}, {35, "TOUR"}});
  recs.Rec(84, {{1, "100"}, {2, "A-01-01"}});
  recs.SetParameter("NK451VLP", "00000001");
  for (long t = 1; t <= teile; ++t) {
    const std::string teil = nummer("T-", t, 6), charge = nummer("C-", t, 6);
    recs.Rec(6, {{3, teil}, {13, "STK"}, {30, "100000"}, {87, "1"}});
    recs.Rec(24, {{3, teil}, {4, "100"}, {8, "100000"}});
    recs.Rec(88, {{2, teil}, {3, "100"}, {4, charge}, {7, "100000"}});
    recs.Rec(85, {{3, "100"}, {4, "A-01-01"}, {5, teil}, {6, charge}, {7, "100000"}, {8, "STK"}});
    recs.Rec(85, {{3, "100"}, {4, "V-NORD"}, {5, teil}, {6, charge}, {7, "0"}, {8, "STK"}});
  }
  for (long d = 0; d < f.n; ++d) {
    const std::string auftrag = nummer("", 1000000 + d / 10, 7), pos = std::to_string(10 * (d % 10 + 1));
    const std::string teil = nummer("T-", d % teile + 1, 6);
    if (d % 10 == 0) recs.Rec(38, {{1, auftrag}, {3, "10"}, {4, "20"}, {13, "20451"}, {75, "TOUR"}});
    recs.Rec(47, {{1, "K"}, {9, "K"}, {10, auftrag}, {11, pos}, {12, "0"}, {13, teil}, {14, "20451"}});
    recs.Rec(47, {{1, "S"}, {9, "K"}, {10, auftrag}, {11, pos}, {12, "1"}, {13, teil}, {14, "20451"}});
    recs.Rec(23, {{9, "K"}, {11, auftrag}, {12, pos}, {40, "1"}, {7, teil}, {8, "100"}, {17, "20451"}, {2, "20"},
                  {23, "2"}, {24, "2"}, {31, "20260318"}, {33, "STK"}, {34, "1"}});
  }
  unit.Commit();
}

void abbauen(const benchmark::State&) { gFirma.reset(); }

void BM_DruckLaufMitUmlagerungen(benchmark::State& state) {
  Firma& f = *gFirma;
  long postings = 0;
  for (auto _ : state) {
    long h = f.co->App("SHPLST", {.menu = "451"});
    rt::ApplScope scope(h);
    StartProgramm(static_cast<int>(h));
    SCGlbVar zeiger;
    zeiger.Use("DialogPointer", h);
    auto* haupt = static_cast<HauptApplikation*>(zeiger.GetDataPointer());
    SCSHPLST& p = haupt->prog;
    p.SetM(2, 1, "1");
    p.SetM(4, 1, "2");
    p.SetM(61, 7, "1000000");
    p.SetM(188, 8, "20261231");
    p.GV_mostpp = 1L;
    long r = p.versandlisteErstellen();
    if (r != 3) state.SkipWithError("run did not end normally");
    GuiCloseFrame(haupt->GetFrame());
    postings = static_cast<long>(f.co->Captured("posting").size());
  }
  if (postings != f.n) state.SkipWithError("not every disposition was moved");
  state.SetComplexityN(f.n);
  state.counters["dispositions"] = static_cast<double>(f.n);
}
BENCHMARK(BM_DruckLaufMitUmlagerungen)
    ->Setup(aufbauen)
    ->Teardown(abbauen)
    ->Iterations(1)
    ->Arg(1000)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The same records read bare by their keys: disposition (23 index 4), order
// position (47 index 1), part (6 index 1) and the source stock (85 index 1).
void BM_BlosseLesezugriffe(benchmark::State& state) {
  Firma& f = *gFirma;
  const long teile = f.n / 5;
  long h = f.co->App("BENCH");
  rt::ApplScope scope(h);
  for (auto _ : state) {
    for (long d = 0; d < f.n; ++d) {
      const std::string auftrag = nummer("", 1000000 + d / 10, 7), pos = std::to_string(10 * (d % 10 + 1));
      const std::string teil = nummer("T-", d % teile + 1, 6);
      SCString k23 = erptest::KeyRecord(23, {{9, "K"}, {11, auftrag}, {12, pos}, {40, "1"}});
      SCString k47 = erptest::KeyRecord(47, {{9, "K"}, {10, auftrag}, {11, pos}, {12, "1"}});
      SCString k6 = erptest::KeyRecord(6, {{3, teil}});
      SCString k85 = erptest::KeyRecord(85, {{5, teil}, {3, "100"}, {6, nummer("C-", d % teile + 1, 6)}});
      benchmark::DoNotOptimize(DbsSelect(h, 23, 0, 4, k23));
      benchmark::DoNotOptimize(DbsSelect(h, 47, 0, 1, k47));
      benchmark::DoNotOptimize(DbsSelect(h, 6, 0, 1, k6));
      benchmark::DoNotOptimize(DbsSelect(h, 85, 0, 1, k85));
    }
  }
  state.SetComplexityN(f.n);
}
BENCHMARK(BM_BlosseLesezugriffe)
    ->Setup(aufbauen)
    ->Teardown(abbauen)
    ->Iterations(1)
    ->Arg(1000)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace
