// The frozen-zone walk of command 213 (mode 3, a trial run so that every
// iteration sees the same order) over orders of 200 and 2,000 positions,
// half of them inside a two-week zone (each with its disposition read and a
// protocol line), half after it; beside the bare indexed reads of the same
// positions (one select, then the fetches along index 1). The walk should
// cost a small multiple of those reads and grow linearly with the positions.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "erptest/company.h"
#include "erptest/records.h"
#include "erptest/script.h"
#include "runlib/appl.h"
#include "runlib/dbs.h"

namespace {

std::string R8(long v) {
  char b[16];
  std::snprintf(b, sizeof b, "%8ld", v);
  return b;
}
std::string Z8(long v) {
  char b[16];
  std::snprintf(b, sizeof b, "%08ld", v);
  return b;
}
std::string Feld(long puffer, long feld) {
  return R8(puffer) + "F" + std::string(7 - std::to_string(feld).size(), ' ') + std::to_string(feld) + std::string(16, ' ');
}
std::string Ein(long start, long laenge) { return R8(0) + Z8(start) + Z8(laenge); }
const std::string kNichts(24, ' ');
std::string Auftrag(long n) { return "47" + std::string(5 - std::to_string(n).size(), '0') + std::to_string(n); }

struct Zonenwelt {
  erptest::TestCompany co;
  Zonenwelt() {
    erptest::Records r(co);
    r.SetParameter("P448    ", std::string(10, ' ') + "Z 405" + std::string(5, ' ') + "60" + std::string(4, ' ') + "1" + "0001");
    r.SetParameter("P448file", "ERKENN.INF" + std::string(30, ' ') + "MOVE.INF" + std::string(32, ' ') + "EDI.INF");
    r.SetParameter("P448prot", std::string(40, ' ') + "FEHL.LOG");
    r.Rec(6, {{3, "T-FZ"}, {13, "STK"}});
    r.Rec(28, {{1, "T-FZ"}, {2, "STK"}, {79, "2"}});
    for (long n : {200L, 2000L}) {
      for (long i = 1; i <= n; ++i) {
        const std::string pos = std::to_string(i * 10);
        r.Rec(47, {{1, "K"}, {3, "20"}, {9, "K"}, {10, Auftrag(n)}, {11, pos}, {12, "0"}, {13, "T-FZ"},
                   {54, i % 2 ? "20260323" : "20260501"}});
        r.Rec(23, {{2, "20"}, {7, "T-FZ"}, {8, "001"}, {9, "K"}, {11, Auftrag(n)}, {12, pos}, {40, "0"}, {22, "10"},
                   {23, "10"}});
      }
    }
    std::ofstream erk(co.root() / "ERKENN.INF", std::ios::binary), mv(co.root() / "MOVE.INF", std::ios::binary);
    erk << R8(1) << R8(0) << R8(2) << R8(1) << R8(1) << "A\r\n" << R8(2) << R8(0) << R8(2) << R8(1) << R8(1) << "B\r\n";
    const std::vector<std::pair<long, std::string>> zeilen = {
        {1, Feld(143, 4) + kNichts + "001 T-FZ"},
        {1, Feld(38, 1) + Ein(2, 7)},
        {1, Feld(38, 1) + kNichts + "213 3"},
    };
    for (const auto& [block, z] : zeilen) mv << R8(block) << z << "\r\n";
  }
  void Eingabe(long n) {
    std::ofstream e(co.root() / "EDI.INF", std::ios::binary);
    e << "A" << Auftrag(n) << "\r\n";
  }
};

Zonenwelt& DieZonenwelt() {
  static Zonenwelt w;
  return w;
}

void BM_FrozenZoneDurchlaufen(benchmark::State& state) {
  Zonenwelt& w = DieZonenwelt();
  erptest::Script s;
  s.Enter(1, "J").End().Event(110);  // a trial run: the zone counted and reported, nothing deleted
  for (auto _ : state) {
    state.PauseTiming();
    w.Eingabe(state.range(0));
    state.ResumeTiming();
    w.co.Run("ORDIMP", {.menu = "448"}, s);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_FrozenZoneDurchlaufen)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_BloßePositionslesungen(benchmark::State& state) {
  Zonenwelt& w = DieZonenwelt();
  for (auto _ : state) {
    state.PauseTiming();
    long h = w.co.App("TEST");
    rt::ApplScope sc(h);
    state.ResumeTiming();
    SCString k(erptest::KeyRecord(47, {{9, "K"}, {10, Auftrag(state.range(0))}}));
    DbsSelect(h, 47, 0, 1, k);
    for (long i = 1; i < state.range(0); ++i) DbsFetchNext(h, 47, 0, 1, k);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BloßePositionslesungen)->Arg(200)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
