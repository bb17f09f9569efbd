// Pricing of imported positions: one import run whose N position lines each
// build a position of their own part from the part master and price it by
// the condition search (command 96) over 10,000 condition records (record
// type 43: 10 quantity scales for each of 1,000 parts), beside the bare
// indexed selects of record type 43 that each search makes (two per
// position: the condition, then its scale). The run should cost a multiple
// of those reads and grow linearly with N: every condition is reached by
// the index, record type 43 is never scanned.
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

constexpr long kTeile = 1000, kStaffeln = 10;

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
std::string Ganz(long puffer) { return R8(puffer) + Z8(1) + Z8(1) + std::string(8, ' '); }
std::string Ein(long start, long laenge) { return R8(0) + Z8(start) + Z8(laenge); }
const std::string kNichts(24, ' ');
std::string Teil(long i) {
  char b[16];
  std::snprintf(b, sizeof b, "P%05ld", i);
  return b;
}

struct Preiswelt {
  erptest::TestCompany co;
  Preiswelt() {
    erptest::Records r(co);
    r.SetParameter("P448    ", std::string(10, ' ') + "Z 405" + std::string(5, ' ') + "60" + std::string(4, ' ') + "1" + "0001");
    r.SetParameter("P448file", "ERKENN.INF" + std::string(30, ' ') + "MOVE.INF" + std::string(32, ' ') + "EDI.INF");
    r.SetParameter("P448prot", std::string(40, ' ') + "FEHL.LOG");
    // condition sequence "1" and the search switch in GV_rest
    std::string erp = co.ReadFile("ini/ERP.INI");
    const size_t von = erp.find("GV_rest=\""), bis = erp.find('\n', von);
    if (von != std::string::npos && bis != std::string::npos)
      erp.replace(von, bis - von, "GV_rest=\"KSGZTAF  JJJJJ     ABRG    QP   EUR   1000              1\"");
    co.File("ini/ERP.INI", erp);
    for (long i = 1; i <= kTeile; ++i) {
      const std::string t = Teil(i);
      r.Rec(6, {{3, t}, {13, "STK"}, {22, "1.00"}});
      r.Rec(27, {{1, t}, {2, "001"}});
      r.Rec(28, {{1, t}, {2, "STK"}, {3, "10.00"}});
      r.Rec(104, {{1, t}});
      r.Rec(24, {{3, t}, {4, "001"}});
      for (long s = 1; s <= kStaffeln; ++s)
        r.Rec(43, {{3, "1"}, {5, "10001"}, {6, t}, {8, "2"}, {10, std::to_string(s * 10)}, {13, std::to_string(10 - s * 0.5)},
                   {19, "EUR"}, {20, "00000000"}, {22, "99999999"}, {26, "1"}});
    }
    std::ofstream erk(co.root() / "ERKENN.INF", std::ios::binary), mv(co.root() / "MOVE.INF", std::ios::binary);
    erk << R8(1) << R8(0) << R8(2) << R8(1) << R8(1) << "K\r\n" << R8(2) << R8(0) << R8(2) << R8(1) << R8(1) << "P\r\n";
    const std::vector<std::pair<long, std::string>> zeilen = {
        {1, Feld(38, 1) + kNichts + "220"},      {1, Ganz(41) + kNichts + "901"},
        {1, Feld(41, 3) + Ein(3, 8)},            {1, Ganz(41) + kNichts + "100"},
        {1, Feld(38, 1) + kNichts + "219"},      {1, Feld(38, 1) + kNichts + "001 4699999"},
        {2, Feld(47, 1) + kNichts + "221 K"},    {2, Feld(47, 13) + Ein(3, 6)},
        {2, R8(448) + Z8(400) + Z8(1) + std::string(8, ' ') + kNichts + "222 K"},
        {2, Feld(23, 22) + Ein(10, 5)},          {2, Feld(23, 22) + kNichts + "223 K"},
        {2, Feld(47, 23) + kNichts + "096"}};
    for (const auto& [block, z] : zeilen) mv << R8(block) << z << "\r\n";
  }
  void Eingabe(long n) {
    std::ofstream e(co.root() / "EDI.INF", std::ios::binary);
    e << "K 10001\r\n";
    for (long i = 1; i <= n; ++i) e << "P " << Teil((i - 1) % kTeile + 1) << " " << (i % 97 + 1) << "\r\n";
  }
};

Preiswelt& DiePreiswelt() {
  static Preiswelt w;
  return w;
}

void BM_PositionenBepreisen(benchmark::State& state) {
  Preiswelt& w = DiePreiswelt();
  erptest::Script s;
  s.Enter(1, "J").End().Event(110);  // a trial run: positions built and priced, nothing written
  for (auto _ : state) {
    state.PauseTiming();
    w.Eingabe(state.range(0));
    state.ResumeTiming();
    w.co.Run("ORDIMP", {.menu = "448"}, s);
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PositionenBepreisen)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_BloßeKonditionslesungen(benchmark::State& state) {
  Preiswelt& w = DiePreiswelt();
  for (auto _ : state) {
    state.PauseTiming();
    long h = w.co.App("TEST");
    rt::ApplScope sc(h);
    state.ResumeTiming();
    for (long i = 1; i <= state.range(0); ++i) {
      for (int zweimal = 0; zweimal < 2; ++zweimal) {
        SCString k(erptest::KeyRecord(43, {{3, "1"}, {5, "10001"}, {6, Teil((i - 1) % kTeile + 1)}}));
        DbsSelect(h, 43, 0, 1, k);
      }
    }
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_BloßeKonditionslesungen)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace
