// One import run over an input file of N lines, every line recognised among
// 50 groups of the recognition file and running 15 command lines with one
// record insert (order position, record type 47), beside the bare DbsInsert
// of the same N records. The run should cost a small multiple of the bare
// inserts and grow linearly with N: the description files are loaded once
// per file, each line is recognised in one pass over the recognition table
// and each block run is one pass over the command table.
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

constexpr int kGruppen = 50;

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
std::string Feld(long puffer, long feld) { return R8(puffer) + "F" + std::string(7 - std::to_string(feld).size(), ' ') + std::to_string(feld) + std::string(16, ' '); }
std::string Ganz(long puffer) { return R8(puffer) + Z8(1) + Z8(1) + std::string(8, ' '); }
std::string Var(long n) { std::string s = "R" + std::string(n < 10 ? " " : "") + std::to_string(n); s.resize(32, ' '); return s; }
std::string Ein(long start, long laenge) { return R8(0) + Z8(start) + Z8(laenge); }
std::string QFeld(long puffer, long feld) { return R8(puffer) + "F" + std::string(7 - std::to_string(feld).size(), ' ') + std::to_string(feld) + std::string(8, ' '); }
std::string QVar(long n) { std::string s = "R  " + std::to_string(n); s.resize(24, ' '); return s; }
const std::string kNichts(24, ' ');
// the numeric constant 999: "033 99" (999 below the quantity) never jumps
const std::string QNull999 = "N999" + std::string(20, ' ');

struct Welt {
  erptest::TestCompany co;
  Welt() {
    erptest::Records r(co);
    // no trace, no cancel check; no generation log
    r.SetParameter("P448    ", std::string(10, ' ') + "Z 405" + std::string(5, ' ') + "60" + std::string(4, ' ') + "1" + "0001");
    r.SetParameter("P448file", "ERKENN.INF" + std::string(30, ' ') + "MOVE.INF" + std::string(32, ' ') + "EDI.INF");
    r.SetParameter("P448prot", std::string(40, ' ') + "FEHL.LOG");
    std::ofstream erk(co.root() / "ERKENN.INF", std::ios::binary), mv(co.root() / "MOVE.INF", std::ios::binary);
    for (int g = 1; g <= kGruppen; ++g) {
      char t[3];
      std::snprintf(t, sizeof t, "%02d", g);
      erk << R8(g) << R8(0) << R8(2) << R8(1) << R8(2) << t << "\r\n";
      const std::vector<std::string> zeilen = {
          Feld(47, 9) + kNichts + "001 K",  Feld(47, 10) + Ein(4, 7),       Feld(47, 11) + Ein(12, 5),
          Feld(47, 12) + kNichts + "002 0", Feld(47, 13) + Ein(18, 25) + "000 U", Var(1) + Ein(44, 8) + "000 K",
          Feld(47, 23) + kNichts + "002 9.5", Feld(47, 25) + QFeld(47, 23),  Feld(47, 25) + QVar(1) + "013",
          Var(2) + kNichts + "010 1",       Var(1) + QNull999 + "033 99",      Feld(47, 3) + kNichts + "001 OK",
          Feld(47, 21) + kNichts + "001 EUR", Feld(47, 6) + kNichts + "006 1", Ganz(47) + kNichts + "101"};
      for (const auto& z : zeilen) mv << R8(g) << z << std::string(z.size() < 56 ? 56 - z.size() : 0, ' ') << "\r\n";
    }
  }
  void Eingabe(long n) {
    std::ofstream e(co.root() / "EDI.INF", std::ios::binary);
    for (long i = 1; i <= n; ++i) {
      char z[80];
      std::snprintf(z, sizeof z, "%02ld %07ld %05ld %-25s %-8s", (i % kGruppen) + 1, 4700000 + i / 1000, i % 1000 + 1,
                    "a-100", "12,5");
      e << z << "\r\n";
    }
  }
};

Welt& DieWelt() {
  static Welt w;
  return w;
}

void BM_Importlauf(benchmark::State& state) {
  Welt& w = DieWelt();
  erptest::Script s;
  s.Enter(1, "N").End().Event(110);
  for (auto _ : state) {
    state.PauseTiming();
    long h = w.co.App("TEST");
    {
      rt::ApplScope sc(h);
      DbsDeleteAll(h, 47);
    }
    w.Eingabe(state.range(0));
    state.ResumeTiming();
    w.co.Run("ORDIMP", {.menu = "448"}, s);
  }
  erptest::Records r(w.co);
  if (r.Count(47) != state.range(0)) {
    for (auto& b : w.co.Captured()) if (b.kind != "print") std::fprintf(stderr, "%s: %s\n", b.kind.c_str(), b.text.c_str());
    std::fprintf(stderr, "%ld records\n", r.Count(47));
    state.SkipWithError("not every line was inserted");
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Importlauf)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_BloßeEinfuegungen(benchmark::State& state) {
  Welt& w = DieWelt();
  for (auto _ : state) {
    state.PauseTiming();
    long h = w.co.App("TEST");
    rt::ApplScope sc(h);
    DbsDeleteAll(h, 47);
    std::vector<SCString> saetze;
    for (long i = 1; i <= state.range(0); ++i)
      saetze.emplace_back(erptest::Record(47, {{9, "K"}, {10, std::to_string(4700000 + i / 1000)}, {11, std::to_string(i % 1000 + 1)},
                                             {12, "0"}, {13, "A-100"}, {25, "118.75"}}));
    state.ResumeTiming();
    for (auto& s : saetze) {
      ULONG isn = 0;
      DbsInsert(h, 47, s, isn);
    }
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BloßeEinfuegungen)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
