// The polled delivery-report run over 10,000 interface records (layout 1,
// trial run, so every pass sees the same data) against an order of 1,000
// positions, beside the bare keyed reads of header, customer, position and
// dispo record per record: each record should cost a few indexed reads and
// its protocol line, not a walk over the order.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "erptest/company.h"
#include "erptest/records.h"
#include "frame/fields.h"
#include "runlib/appl.h"
#include "runlib/dbs.h"
#include "slsdoc.h"

namespace {

constexpr int kPositionen = 1000;
constexpr int kSaetze = 10000;
constexpr const char* kBeleg = "4600001";

std::string Rechts(const std::string& v, std::size_t n) { return std::string(n - v.size(), ' ') + v; }

struct Lauf {
  erptest::TestCompany co;
  long appl = 0;
  std::optional<rt::ApplScope> scope;
  std::unique_ptr<SCSLSDOC> prog;
  std::vector<SCString> saetze;

  Lauf() {
    appl = co.App("SLSDOC", {.menu = "435"});
    scope.emplace(appl);
    erptest::Records r(co);
    r.Rec(rtype::KUNDE, {{3, "10001"}});
    r.Rec(rtype::AUFTRAGSKOPF, {{1, kBeleg}, {6, "AU"}, {13, "10001"}});
    for (int i = 1; i <= kPositionen; ++i) {
      std::string pos = std::to_string(i * 10);
      r.Rec(rtype::POSITION, {{1, "K"}, {3, "20"}, {9, "K"}, {10, kBeleg}, {11, pos}, {12, "0"}, {13, "W-100"}});
      r.Rec(rtype::DISPOSATZ,
            {{2, "20"}, {7, "W-100"}, {9, "K"}, {11, kBeleg}, {12, pos}, {40, "0"}, {22, "100"}, {23, "100"}});
    }
    for (int i = 0; i < kSaetze; ++i) {
      std::string s = Rechts(kBeleg, 8) + Rechts(std::to_string((i % kPositionen + 1) * 10), 5) + "  0" +
                      "W-100          " + Rechts("1", 12) + "11";
      s += std::string(325 - s.size(), ' ') + "\r\n";
      saetze.emplace_back(s.c_str());
    }
    prog = std::make_unique<SCSLSDOC>();
    prog->appl = static_cast<unsigned long>(appl);
    prog->StandardGlobaleBinden();
    prog->VbVariablenInit();
    prog->VbStartKonfig();
    prog->SammelModus = 1;
  }
};

Lauf& Welt() {
  static Lauf w;
  return w;
}

void BM_Auslieferungslauf_10000Saetze(benchmark::State& state) {
  Lauf& w = Welt();
  long nichtGebucht = 0;
  for (auto _ : state) {
    long erste = 1;
    for (const SCString& s : w.saetze)
      if (w.prog->AuslieferungssatzBuchen(s, 1, 1, "PROT.TXT", erste) != 0) ++nichtGebucht;
  }
  state.counters["nicht_gebucht"] = static_cast<double>(nichtGebucht);
  state.SetItemsProcessed(state.iterations() * kSaetze);
}
BENCHMARK(BM_Auslieferungslauf_10000Saetze)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same 10,000 records as bare keyed reads of header, customer, position
// and dispo record.
void BM_NurSchluesselzugriffe_10000Saetze(benchmark::State& state) {
  Lauf& w = Welt();
  const long a = w.appl;
  for (auto _ : state) {
    for (const SCString& s : w.saetze) {
      ULONG isn = 0;
      SCString kopf = frame::fields::BlankRecord(rtype::AUFTRAGSKOPF);
      frame::fields::PutField(kopf, rtype::AUFTRAGSKOPF, 1, kBeleg);
      DbsSelect(a, rtype::AUFTRAGSKOPF, 0, 1, kopf, isn);
      SCString kunde = frame::fields::BlankRecord(rtype::KUNDE);
      frame::fields::PutField(kunde, rtype::KUNDE, 3, "10001");
      DbsSelect(a, rtype::KUNDE, 0, 1, kunde, isn);
      SCString pos = frame::fields::BlankRecord(rtype::POSITION);
      frame::fields::PutField(pos, rtype::POSITION, 9, "K");
      frame::fields::PutField(pos, rtype::POSITION, 10, kBeleg);
      frame::fields::PutField(pos, rtype::POSITION, 11, SCString(s.Mid(8, 5)));
      frame::fields::PutField(pos, rtype::POSITION, 12, "   0");
      DbsSelect(a, rtype::POSITION, 0, 1, pos, isn);
      SCString dispo = frame::fields::BlankRecord(rtype::DISPOSATZ);
      frame::fields::PutField(dispo, rtype::DISPOSATZ, 9, "K");
      frame::fields::PutField(dispo, rtype::DISPOSATZ, 11, kBeleg);
      frame::fields::PutField(dispo, rtype::DISPOSATZ, 12, SCString(s.Mid(8, 5)));
      frame::fields::PutField(dispo, rtype::DISPOSATZ, 40, "   0");
      DbsSelect(a, rtype::DISPOSATZ, 0, 4, dispo, isn);
      benchmark::DoNotOptimize(dispo);
    }
  }
  state.SetItemsProcessed(state.iterations() * kSaetze);
}
BENCHMARK(BM_NurSchluesselzugriffe_10000Saetze)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
