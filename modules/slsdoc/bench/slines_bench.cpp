// The S-lines of an item line whose part has a parts list of 500 components,
// generated one per call as the main dialog does (without storing them),
// beside the bare indexed reads of the same records: the parts-list walk and
// one keyed read of each component's part, sales, stock-data and stock
// record. Generating should cost a small constant number of indexed reads
// per component, never a walk per component.
#include <benchmark/benchmark.h>

#include <memory>
#include <optional>
#include <string>

#include "erptest/company.h"
#include "erptest/records.h"
#include "frame/fields.h"
#include "runlib/appl.h"
#include "runlib/company_setup.h"
#include "runlib/dbs.h"
#include "runlib/ini.h"
#include "runlib/paths.h"
#include "slsdoc.h"

namespace {

constexpr int kKomponenten = 500;

struct Welt {
  erptest::TestCompany co;
  long appl = 0;
  std::optional<rt::ApplScope> scope;
  std::unique_ptr<SCSLSDOC> prog;

  Welt() {
    rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
    std::string ini = co.ReadFile("ini/SLSDOC.INI");
    ini.replace(ini.find("COMSG=Y"), 7, "COMSG=N");
    co.File("ini/SLSDOC.INI", ini);
    rt::IniFlushCache();
    erptest::Records r(co);
    for (int i = 1; i <= kKomponenten; ++i) {
      std::string k = "C-" + std::to_string(i);
      r.Rec(6, {{3, k}, {13, "STK"}});
      r.Rec(24, {{3, k}, {4, "001"}, {7, "100"}});
      r.Rec(27, {{1, k}, {2, "001"}});
      r.Rec(28, {{1, k}, {2, "STK"}, {3, "1.00"}});
      r.Rec(7, {{3, "W-100"}, {4, std::to_string(i)}, {7, k}, {8, "1"}});
    }
    appl = co.App("SLSDOC", {.menu = "435"});
    scope.emplace(appl);
    prog = std::make_unique<SCSLSDOC>();
    prog->appl = static_cast<unsigned long>(appl);
    prog->StandardGlobaleBinden();
    prog->VbVariablenInit();
    prog->VbStartKonfig();
    using namespace frame::fields;
    prog->ErstePosSatz = BlankRecord(rtype::POSITION);
    PutField(prog->ErstePosSatz, rtype::POSITION, 9, "K");
    PutField(prog->ErstePosSatz, rtype::POSITION, 10, "4600001");
    PutField(prog->ErstePosSatz, rtype::POSITION, 11, "10");
    PutField(prog->ErstePosSatz, rtype::POSITION, 12, "0");
    PutField(prog->ErstePosSatz, rtype::POSITION, 13, "W-100");
    prog->ErsteDispoSatz = BlankRecord(rtype::DISPOSATZ);
    PutField(prog->ErsteDispoSatz, rtype::DISPOSATZ, 22, "2");
    prog->Sondermaske = 1;
    prog->Belegart = "K ";
    prog->AusliefernVorbelegen();  // the mask table of the document kind
  }
};

Welt& W() {
  static Welt w;
  return w;
}

void BM_StrukturZeilen_500Komponenten(benchmark::State& state) {
  Welt& w = W();
  for (auto _ : state) {
    long zeilen = 0;
    w.prog->SZeilenSchritt = 1;
    for (;;) {
      w.prog->ZeilenArt = 4;
      w.prog->StrukturZeilenErzeugen();
      if (w.prog->Antwort < 0) {
        state.SkipWithError(("StrukturZeilenErzeugen failed: " + std::string(w.prog->Interaktion.sMeldung.c_str())).c_str());
        break;
      }
      if (w.prog->SZeilenEnde) break;
      ++zeilen;
      w.prog->SZeilenSchritt = 2;
    }
    if (zeilen != kKomponenten) state.SkipWithError("not every component gave an S-line");
  }
  state.SetItemsProcessed(state.iterations() * kKomponenten);
}
BENCHMARK(BM_StrukturZeilen_500Komponenten)->Unit(benchmark::kMillisecond);

void BM_BareReads_500Komponenten(benchmark::State& state) {
  Welt& w = W();
  for (auto _ : state) {
    SCString zeile(erptest::KeyRecord(7, {{3, "W-100"}}));
    ULONG isn = 0;
    ULONG st = DbsSelect(w.appl, rtype::STUECKLISTE, 0, 1, zeile, isn);
    long n = 0;
    while ((st == 0 || st == 10) && erptest::Records::Field(7, zeile.str(), 3) == "W-100") {
      std::string k = erptest::Records::Field(7, zeile.str(), 7);
      SCString teil(erptest::KeyRecord(6, {{3, k}})), vk(erptest::KeyRecord(28, {{1, k}})),
          dispo(erptest::KeyRecord(27, {{1, k}})), lager(erptest::KeyRecord(24, {{3, k}, {4, "001"}}));
      DbsSelect(w.appl, rtype::TEILESTAMM, 0, 1, teil);
      DbsSelect(w.appl, rtype::TEILEVERKAUF, 0, 1, vk);
      DbsSelect(w.appl, rtype::TEILEDISPO, 0, 1, dispo);
      DbsSelect(w.appl, rtype::LAGERSATZ, 0, 1, lager);
      ++n;
      st = DbsFetchNext(w.appl, rtype::STUECKLISTE, 0, 1, zeile, isn);
    }
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * kKomponenten);
}
BENCHMARK(BM_BareReads_500Komponenten)->Unit(benchmark::kMillisecond);

}  // namespace
