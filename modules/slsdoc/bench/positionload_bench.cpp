// The position list of an order of 1,000 lines: building the list (one
// screen of rows, each line with its dispo, part and stock records) and
// paging forward through the whole document one line at a time, beside the
// bare keyed reads of the same records. Each line should cost a few indexed
// reads, whatever its place in the document.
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

constexpr int kZeilen = 1000;
constexpr const char* kBeleg = "4600002";

struct Beleg {
  erptest::TestCompany co;
  long appl = 0;
  std::optional<rt::ApplScope> scope;
  std::unique_ptr<SCSLSDOC> prog;

  Beleg() {
    rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
    rt::IniFlushCache();
    appl = co.App("SLSDOC", {.menu = "435"});
    scope.emplace(appl);
    erptest::Records r(co);
    r.Rec(rtype::AUFTRAGSKOPF, {{1, kBeleg}, {13, "10001"}, {28, "20270110"}});
    for (int i = 1; i <= kZeilen; ++i) {
      std::string pos = std::to_string(i * 10);
      r.Rec(rtype::POSITION, {{1, "K"}, {3, "10"}, {9, "K"}, {10, kBeleg}, {11, pos}, {12, "0"}, {13, "W-100"}, {54, "20270110"}});
      r.Rec(rtype::DISPOSATZ, {{2, "10"}, {7, "W-100"}, {8, "001"}, {9, "K"}, {11, kBeleg}, {12, pos}, {40, "0"}, {22, "1"}, {31, "20270110"}});
    }
    prog = std::make_unique<SCSLSDOC>();
    prog->appl = static_cast<unsigned long>(appl);
    prog->StandardGlobaleBinden();
    prog->VbVariablenInit();
    prog->VbStartKonfig();
    prog->KopfPuffer = SCString(*r.Find(rtype::AUFTRAGSKOPF, 1, {{1, kBeleg}}));
    prog->KopfSatz = prog->KopfPuffer;
    prog->AusliefernVorbelegen();
    prog->ZeilentypTabelle[1][1] = 1;
    prog->ZeilentypTabelle[1][2] = 6;
    prog->ZeilenAnzahl = prog->ANZPOS;
    for (long z = 1; z <= prog->ZeilenAnzahl; ++z) prog->ZeilenTabelle(z, 1) = z + 10;
  }
  // The list from the document's first line; the line of row 1 loaded.
  bool ListeAufbauen() {
    prog->Arbeit257 = SPACE(400);
    prog->LadeModus = 1;
    prog->AktZeile = 1;
    prog->PositionLaden();
    return prog->Antwort >= 0 && !prog->ListeLeer;
  }
  static SCString SPACE(long n) { return SCString(std::string(static_cast<size_t>(n), ' ')); }
};

Beleg& Welt() {
  static Beleg w;
  return w;
}

void BM_Positionsliste_EinBildschirm(benchmark::State& state) {
  Beleg& w = Welt();
  for (auto _ : state) {
    if (!w.ListeAufbauen()) state.SkipWithError("list not built");
  }
  state.SetItemsProcessed(state.iterations() * w.prog->ZeilenAnzahl);
}
BENCHMARK(BM_Positionsliste_EinBildschirm)->Unit(benchmark::kMillisecond);

// From the first screen to the document's last line, one line per step:
// the table moves up a row and the line behind it fills the last row.
void BM_Blaettern_1000Zeilen(benchmark::State& state) {
  Beleg& w = Welt();
  SCSLSDOC& p = *w.prog;
  long schritte = 0;
  for (auto _ : state) {
    if (!w.ListeAufbauen()) state.SkipWithError("list not built");
    for (;;) {
      p.BlaetterRichtung = 0;
      p.BlaetterStartzeile = p.ZeilenAnzahl;
      p.BlaetterWeiter = 0;
      p.BlaetterPruefung = 0;
      p.BlaetterUmlauf = 0;
      p.BlaetterStill = 1;
      p.SchiebeStart = 1;
      p.SchiebeEnde = p.ZeilenAnzahl - 1;
      p.PositionenBlaettern();
      if (p.Antwort < 0) state.SkipWithError("paging failed");
      if (p.BlaetterEnde) break;
      p.TabZeileAendern = p.ZeilenAnzahl;
      p.TeilPruefungWiederholen();
      ++schritte;
    }
  }
  state.counters["Schritte"] = static_cast<double>(schritte) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * kZeilen);
}
BENCHMARK(BM_Blaettern_1000Zeilen)->Unit(benchmark::kMillisecond);

// The same records read bare: the position walk with one keyed read of each
// line's dispo, part and stock record.
void BM_BareReads_1000Zeilen(benchmark::State& state) {
  Beleg& w = Welt();
  for (auto _ : state) {
    SCString pos(erptest::KeyRecord(rtype::POSITION, {{9, "K"}, {10, kBeleg}}));
    ULONG isn = 0;
    ULONG st = DbsSelect(w.appl, rtype::POSITION, 0, 1, pos, isn);
    long n = 0;
    while (st == 0 || st == 10) {
      std::string nr = erptest::Records::Field(rtype::POSITION, pos.str(), 11);
      SCString dispo(erptest::KeyRecord(rtype::DISPOSATZ, {{9, "K"}, {11, kBeleg}, {12, nr}, {40, "0"}}));
      SCString teil(erptest::KeyRecord(rtype::TEILESTAMM, {{3, "W-100"}}));
      SCString lager(erptest::KeyRecord(rtype::LAGERSATZ, {{3, "W-100"}, {4, "001"}}));
      DbsSelect(w.appl, rtype::DISPOSATZ, 0, 4, dispo);
      DbsSelect(w.appl, rtype::TEILESTAMM, 0, 1, teil);
      DbsSelect(w.appl, rtype::LAGERSATZ, 0, 1, lager);
      ++n;
      st = DbsFetchNext(w.appl, rtype::POSITION, 0, 1, pos, isn);
    }
    benchmark::DoNotOptimize(n);
  }
  state.SetItemsProcessed(state.iterations() * kZeilen);
}
BENCHMARK(BM_BareReads_1000Zeilen)->Unit(benchmark::kMillisecond);

}  // namespace
