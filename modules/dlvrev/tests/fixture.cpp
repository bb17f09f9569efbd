// The delivered order of the reversal tests (see fixture.h).
#include "fixture.h"

#include "erptest/script.h"
#include "runlib/appl.h"
#include "runlib/company.h"
#include "runlib/script.h"
#include "runlib/dbs.h"
#include "dlvrev.h"

#include <fstream>

namespace dlvrevtest {

void Storno::SetUp() {
  co.Ini("ERP.INI",
         "[GLOBALS]\nGV_abfrtab=\"JN    AB\"\nGV_bukennz=\"-+        K   A\"\n"
         "GV_rest=\"KSGZTAF  JJJJJ     ABRG    QP   EUR\"\nGV_sbkurz=\"TST\"\n"
         "[EDIOUT]\nProdukt=EDI\n[DLVREV]\nWhdLS=1\n[LogBase]\nM459=1\nM458=0\n");
  isnTeil = recs.Rec(6, {{1, "L"}, {3, "T-100"}, {13, "STK"}, {30, "50"}, {34, "0"}, {87, "0"}});
  recs.Rec(27, {{1, "T-100"}, {12, "0"}, {36, "EDI"}});
  isnLager = recs.Rec(24, {{1, "L"}, {3, "T-100"}, {4, "L01"}, {8, "50"}, {12, "0"}});
  recs.Rec(41, {{3, "K100"}, {4, "Muster GmbH"}, {14, "DE"}, {15, "70173"}, {16, "Stuttgart"}});
  isnKopf = recs.Rec(38, {{1, "4711"}, {2, "A"}, {4, "60"}, {13, "K100"}, {20, "5001"}, {22, "1"}, {148, "A"},
                          {161, "T-100"}, {162, "W1"}, {163, "AB1"}});
  isnPos = recs.Rec(47, {{1, "K"}, {3, "60"}, {9, "K"}, {10, "4711"}, {11, "1"}, {12, "0"}, {13, "T-100"},
                         {16, "L01"}, {23, "10"}, {25, "100"}, {46, "1"}, {216, "4001"}});
  isnDispo = recs.Rec(23, {{9, "K"}, {11, "4711"}, {12, "1"}, {40, "0"}, {7, "T-100"}, {8, "L01"}, {22, "10"},
                           {23, "0"}, {24, "0"}, {25, "10"}, {26, "10"}, {27, "0"}, {34, "1"}, {37, "1"}});
  isnBew = recs.Rec(22, {{2, "20260310"}, {5, "T-100"}, {6, "L01"}, {7, "-K"}, {9, "K"}, {10, "100"}, {11, "1"},
                         {16, "K100"}, {18, "K"}, {19, "4711"}, {20, "1"}, {24, "10"}, {30, "STK"}, {39, "0"},
                         {40, "0"}, {41, "5001"}});
  isnVertrag = recs.Rec(143, {{1, "K100"}, {2, "W1"}, {3, "AB1"}, {50, "W1"}, {49, "AB1"}, {4, "T-100"}, {9, "100"}});
  recs.Rec(173, {{1, "5001"}, {2, "4711"}, {3, "1"}, {4, "0"}, {5, "1"}, {43, "X"}});
  recs.Rec(173, {{1, "5001"}, {2, "4711"}, {3, "1"}, {4, "0"}, {5, "2"}, {43, "X"}});
  isnLs = recs.Rec(82, {{1, "0"}, {2, "5001"}, {4, "K100"}});
  isnLog = recs.Rec(169, {{1, "4001"}, {3, "4711"}, {4, "1"}, {5, "0"}, {6, "         0"}, {12, "10"}});
}

int Storno::Lauf(const std::string& script) {
  // the entry of this test program (not a loaded library), so that the
  // tests' stand-in of DatumZuAbneuStorno is the one the module calls
  const long h = rt::ApplCreate(co.shared(), "DLVREV");
  const std::filesystem::path p = co.root() / ("input-" + std::to_string(h) + ".txt");
  std::ofstream(p, std::ios::binary) << script;
  rt::ApplGet(h).inputScript = p;
  rt::FillStandardGlobals(h, {.menu = "459"});
  int rc = 0;
  {
    rt::ApplScope scope(h);
    rc = DLVREV(static_cast<int>(h));
  }
  rt::Yield();
  rt::ApplEnd(h);
  return rc;
}

SCDLVREV& Storno::Programm(const std::string& script) {
  const long h = co.App("DLVREV", {.menu = "459"});
  if (!script.empty()) rt::SetInputScript(h, script);
  scope = std::make_unique<rt::ApplScope>(h);
  prog = std::make_unique<SCDLVREV>();
  prog->appl = static_cast<unsigned long>(h);
  prog->StartUp();
  return *prog;
}

void Storno::TearDown() {
  prog.reset();
  scope.reset();
}

std::vector<std::string> Storno::Listenzeilen() {
  std::vector<std::string> out;
  for (const auto& e : co.Captured("print"))
    if (e.data.count("event") && e.data.at("event") == "line") out.push_back(e.text);
  return out;
}

std::string Storno::StornoSkript(const std::string& auftrag) {
  return "enter 4=\"" + auftrag +
         "\"\nevent 0 field 4 level 1\nend level 1\nenter 2=\"S\"\nevent 0 field 2 level 2\nbox Q459013 yes\n"
         "end level 2\nevent 110 level 2\n";
}

std::string Storno::Feld(long rt, unsigned long isn, long feld) {
  SCString buf;
  DbsFilReadRecord(0, rt, isn, buf);
  return erptest::Records::Field(rt, buf.str(), feld);
}

double Storno::Zahl(long rt, unsigned long isn, long feld) {
  SCString buf;
  DbsFilReadRecord(0, rt, isn, buf);
  return erptest::Records::Number(rt, buf.str(), feld);
}

std::vector<std::string> Storno::Boxen(const std::string& key) {
  std::vector<std::string> out;
  for (const auto& b : co.Captured("box"))
    if (key.empty() || b.data.at("key") == key) out.push_back(b.data.at("key"));
  return out;
}

}  // namespace dlvrevtest
