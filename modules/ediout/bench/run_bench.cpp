// A run of menu 488 over N movements of N/5 delivery notes (five positions
// of one order each, every position with its disposition and part) beside
// the bare work of such a run: the walk over index 8 of the movements and
// the indexed reads per movement (position, disposition, part records,
// customer part number, invoice lines of the position). The run must stay
// within a small factor of the bare walk and grow linearly with N
// (1,000 to 10,000 movements).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "erptest/company.h"
#include "erptest/records.h"
#include "runlib/appl.h"
#include "runlib/dbs.h"

namespace {

std::string Zahl(long n) { return std::to_string(n); }

struct Welt {
  explicit Welt(long bewegungen) : anzahl(bewegungen) {
    co.Ini("ERP.INI",
           "[GLOBALS]\nGV_bukennz=\"-+        K\"\nGV_rest=\"KSGZTAF\"\n[EDIOUT]\nDFUE-SW=1\nPath1=EDI\nKunde=A\n"
           "Produkt=PROD\nVerpackung=VERP\n");
    std::filesystem::create_directories(co.root() / "EDI");
    erptest::Records r(co);
    r.Rec(41, {{3, "K100"}, {4, "Muster GmbH"}, {8, "A"}});
    for (long t = 0; t < 50; ++t) {
      r.Rec(6, {{3, "T-" + Zahl(t)}, {4, "Teil"}, {24, "1"}});
      r.Rec(27, {{1, "T-" + Zahl(t)}, {36, "PROD"}});
    }
    const long belege = anzahl / 5;
    for (long b = 0; b < belege; ++b) {
      const std::string auftrag = Zahl(100000 + b), ls = Zahl(500000 + b);
      r.Rec(38, {{1, auftrag}, {13, "K100"}, {162, "W1"}, {163, "TOR5"}});
      for (long p = 1; p <= 5; ++p) {
        const std::string pos = Zahl(p * 10), teil = "T-" + Zahl((b + p) % 50);
        r.Rec(47, {{1, "K"}, {9, "K"}, {10, auftrag}, {11, pos}, {12, "0"}, {13, teil}, {14, "K100"}});
        r.Rec(23, {{7, teil}, {9, "K"}, {11, auftrag}, {12, pos}, {17, "K100"}, {40, "0"}});
        r.Rec(22, {{2, "20260316"}, {10, Zahl(b * 5 + p)}, {5, teil}, {7, "AK"}, {8, "-"}, {9, "K"}, {16, "K100"},
                   {18, "K"}, {19, auftrag}, {20, pos}, {24, "10"}, {39, "0"}, {40, "L"}, {41, ls}});
      }
    }
  }
  long anzahl;
  erptest::TestCompany co;
};

Welt& WeltFuer(long n) {
  static std::map<long, std::unique_ptr<Welt>> welten;
  auto& w = welten[n];
  if (!w) w = std::make_unique<Welt>(n);
  return *w;
}

void BM_Lauf488(benchmark::State& state) {
  Welt& w = WeltFuer(state.range(0));
  // the range as the mask holds the numbers: right-aligned in 7 characters
  const std::string script = "enter 1=\" " + Zahl(500000) + "\" 2=\" " + Zahl(500000 + w.anzahl / 5 - 1) +
                             "\" 22=\"0\"\nend\nevent 110\n";
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(w.co.root() / "EDI" / "LFSCH.DAT");
    state.ResumeTiming();
    w.co.Run("EDIOUT", {.menu = "488"}, script);
  }
  const auto datei = w.co.root() / "EDI" / "LFSCH.DAT";
  if (!std::filesystem::exists(datei) || std::filesystem::file_size(datei) == 0) {
    std::string boxen;
    for (const auto& b : w.co.Captured("box")) boxen += b.data.at("key") + " ";
    state.SkipWithError(("nothing written; boxes: " + boxen).c_str());
  }
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_Lauf488)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The bare walk: index 8 of the movements and per movement the reads a run
// makes by key.
void BM_IndexWegNackt(benchmark::State& state) {
  Welt& w = WeltFuer(state.range(0));
  const long a = w.co.App("EDIOUT");
  rt::ApplScope scope(a);
  for (auto _ : state) {
    SCString bew(erptest::KeyRecord(22, {{18, "K"}, {7, "AK"}}).c_str());
    ULONG isn = 0;
    ULONG st = DbsSelect(a, 22, 0, 8, bew, isn);
    long gelesen = 0;
    while (st == dbs::kOk || st == dbs::kNextDelivered || st == dbs::kOutsideRange) {
      ++gelesen;
      for (const auto& [rt, index, key] :
           {std::tuple{47L, 1L, erptest::KeyRecord(47, {{9, "K"}, {10, "100000"}, {11, "10"}, {12, "0"}})},
            std::tuple{23L, 12L, erptest::KeyRecord(23, {{9, "K"}, {11, "100000"}, {12, "10"}})},
            std::tuple{6L, 1L, erptest::KeyRecord(6, {{3, "T-1"}})}, std::tuple{27L, 1L, erptest::KeyRecord(27, {{1, "T-1"}})},
            std::tuple{28L, 1L, erptest::KeyRecord(28, {{1, "T-1"}})},
            std::tuple{83L, 1L, erptest::KeyRecord(83, {{1, "0"}, {2, "K100"}, {3, "T-1"}})},
            std::tuple{50L, 2L, erptest::KeyRecord(50, {{8, "100000"}, {9, "10"}, {10, "0"}})}}) {
        SCString satz(key.c_str());
        ULONG i2 = 0;
        DbsSelect(a, rt, 0, index, satz, i2);
      }
      st = DbsFetchNext(a, 22, 0, 8, bew, isn);
    }
    if (gelesen != w.anzahl) state.SkipWithError("walk incomplete");
  }
  state.SetComplexityN(state.range(0));
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_IndexWegNackt)->Arg(1000)->Arg(5000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
