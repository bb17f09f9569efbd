// Shop-floor postings on large data, called from a script as the terminals
// do: a start and an end of execution (codes 215 and 216) on one operation
// of an order of 500 operations, and the import (code 922) of a customer
// with 200 addresses from an outside SQLite database. Both should cost keyed
// reads and writes per record touched, not walks over the order or the
// address file.
#include <benchmark/benchmark.h>

#include <optional>
#include <string>

#include "erptest/company.h"
#include "erptest/records.h"
#include "hookrt/classes.h"
#include "runlib/appl.h"
#include "runlib/globals.h"
#include "runlib/sil.h"

namespace {

constexpr int kOperations = 500;
constexpr int kAddresses = 200;

struct PostingWorld {
  erptest::TestCompany co;
  long appl = 0;
  std::optional<rt::ApplScope> scope;
  HookRtInstance inst;
  HookRtDataMWI data{7201};

  PostingWorld() {
    appl = co.App("HOOKFN");
    scope.emplace(appl);
    inst.SetApplHandle(appl);
    std::string rest(120, ' ');
    rest[60] = 'A';
    rest[68] = '1';
    SCGlbVar::SetText("GV_rest", 0, SCString(rest));
    SCGlbVar::SetText("GV_sbkurz", 0, "MM");
    SCGlbVar::SetText("GV_termin", 0, "20260316");
  }

  // Posts the document through the script function of that name.
  long Post(const std::string& xml, const char* function) {
    co.File("kyr/PB.KYR", std::string("data.TextA[1] = tostring(") + function + "(\"\"))\nreturn 0\n");
    SCGlbVar::SetText("GV_STKPST_xmldata", 0, SCString(xml));
    data.TextA[1] = "";
    inst.Run("kyr\\PB.KYR", data, 1);
    return std::stol(data.TextA[1].str());
  }
};

void BM_ExecutionDeclarationOnALargeOrder(benchmark::State& state) {
  PostingWorld w;
  w.co.Ini("ERP.INI", "[STKPST]\nPC215-PS=N\nPC216-PS=N\n");
  erptest::Records r(w.co);
  r.Rec(40, {{1, "1001"}, {3, "30"}});
  r.Rec(53, {{6, "1001"}, {7, "0"}});
  r.Rec(23, {{9, "F"}, {11, "1001"}, {12, "0"}, {40, "0"}});
  r.Rec(9, {{16, "AP"}, {3, "W1"}, {20, "8"}});
  r.Rec(9, {{16, "PS"}, {3, "P1"}});
  for (int i = 1; i <= kOperations; ++i) {
    const std::string pos = std::to_string(i * 10);
    r.Rec(53, {{1, "A"}, {6, "1001"}, {7, pos}, {8, "0"}, {3, "30"}, {57, "AP"}, {58, "W1"}, {63, "H"}});
    r.Rec(65, {{1, "A"}, {4, pos}, {5, "0"}, {6, "1001"}, {7, pos}, {8, "0"}});
  }
  // Each pass declares on the next operation of the order (an operation
  // keeps at most nine feedback records under key 1 of record type 65).
  int op = 0;
  for (auto _ : state) {
    const std::string common =
        "orderno=\"1001\" posno=\"" + std::to_string(10 * (1 + op++ % kOperations)) + "\" staffnumber=\"P1\" ";
    if (w.Post("<data><row postingcode=\"215\" " + common + "startdateexec=\"16.03.2026 01:00:00\"/></data>",
               "LME_PC215") != 0 ||
        w.Post("<data><row postingcode=\"216\" " + common +
                   "duedateexec=\"16.03.2026 02:00:00\" bookquantity=\"1\"/></data>",
               "LME_PC216") != 0) {
      state.SkipWithError(("declaration failed, errorcode " + SCGlbVar::GetText("GV_STKPST_errorcode", 0).str()).c_str());
      break;
    }
  }
}
BENCHMARK(BM_ExecutionDeclarationOnALargeOrder)->Unit(benchmark::kMillisecond);

void BM_CustomerImportWithManyAddresses(benchmark::State& state) {
  PostingWorld w;
  w.co.Ini("ERP.INI", "[SQL]\nSQLITE=ext\\outside.db\n");
  w.co.File("ext/outside.db", "");
  auto sql = [&](const std::string& s) { SilDo(SCString("SQLExec(X,\"" + s + "\",/CMD)"), w.appl); };
  sql("CREATE TABLE KUNDE(ID INTEGER, F1 TEXT, F2 TEXT, Knd TEXT, Name1 TEXT)");
  sql("CREATE TABLE ADRESSEN(ID INTEGER, St TEXT, Datum TEXT, Knd TEXT, AdrNr INTEGER, Name5 TEXT)");
  sql("INSERT INTO KUNDE VALUES(1,'','','K100','Kunde')");
  for (int i = 1; i <= kAddresses; ++i)
    sql("INSERT INTO ADRESSEN VALUES(" + std::to_string(i) + ",'','20260101','K100'," + std::to_string(i) +
        ",'Adresse " + std::to_string(i) + "')");
  const std::string doc =
      "<data><row postingcode=\"922\" linkpostingid=\"K100\" fromstoreno=\"KUNDE\" tostoreno=\"ADRESSEN\"/></data>";
  for (auto _ : state) {
    if (w.Post(doc, "LME_PC922") != 0) {
      state.SkipWithError("import failed");
      break;
    }
  }
}
BENCHMARK(BM_CustomerImportWithManyAddresses)->Unit(benchmark::kMillisecond);

}  // namespace
