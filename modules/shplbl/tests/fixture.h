// A throw-away company for the tests of SHPLBL: company settings and login
// values, records in the text form of the demo template ("record <rt> |
// f=v ..." and "param <key> | @pos=v ..."), runs of the module through its
// entry with a scripted user, the printed lists by channel, and a program
// object for tests of single procedures.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "erptest/company.h"
#include "erptest/output.h"
#include "erptest/records.h"
#include "runlib/appl.h"
#include "runlib/globals.h"
#include "runlib/script.h"
#include "shplbl.h"

namespace shplbltest {

// An order of customer 10001 with goods recipient-free delivery, three
// positions and their dispositions, parts with weights and package
// quantities (record 104 field 57), the own customer of "P457" and three
// goods-issue lines: 25 pieces at 10 a package, 8 at 4, 0.125 at 1.
inline const char* kWarenausgang = R"(
param P457 | @9=10009
record 41 | 3=10001 | 4=Bauer Maschinenbau KG | 13=Industriestraße 12 | 14=DE | 15=86150 | 16=Augsburg
record 41 | 3=10009 | 4=Muster Metallbau GmbH | 13=Werkstraße 1 | 14=DE | 15=70565 | 16=Stuttgart
record 6 | 1=L | 3=A-100 | 4=Welle | 24=1.25
record 6 | 1=L | 3=A-200 | 4=Flansch | 24=0.4
record 6 | 1=L | 3=M-200 | 4=Blech | 24=8
record 104 | 1=A-100 | 57=10
record 104 | 1=A-200 | 57=4
record 104 | 1=M-200 | 57=1
record 38 | 1=4570001 | 3=10 | 4=10 | 7=A | 13=10001 | 14=BAUER | 19=REF-4711 | 28=20261220
record 47 | 1=K | 3=30 | 9=K | 10=4570001 | 11=10 | 12=0 | 13=A-100 | 14=10001
record 23 | 9=K | 11=4570001 | 12=10 | 40=0 | 7=A-100 | 17=10001 | 44=KISTE
record 47 | 1=K | 3=30 | 9=K | 10=4570001 | 11=20 | 12=0 | 13=A-200 | 14=10001
record 23 | 9=K | 11=4570001 | 12=20 | 40=0 | 7=A-200 | 17=10001
record 47 | 1=K | 3=30 | 9=K | 10=4570001 | 11=30 | 12=0 | 13=M-200 | 14=10001
record 23 | 9=K | 11=4570001 | 12=30 | 40=0 | 7=M-200 | 17=10001
record 22 | 2=20261215 | 5=A-100 | 7=AK | 10=1 | 16=10001 | 19=4570001 | 20=10 | 39=0 | 24=25 | 41=1001
record 22 | 2=20261215 | 5=A-200 | 7=AK | 10=2 | 16=10001 | 19=4570001 | 20=20 | 39=0 | 24=8 | 41=1002
record 22 | 2=20261216 | 5=M-200 | 7=AK | 10=3 | 16=10001 | 19=4570001 | 20=30 | 39=0 | 24=0.125 | 41=1003
)";

class Etiketten : public ::testing::Test {
 protected:
  void SetUp() override {
    SCGlbVar::SetText("PV_Kanal", 0, "0");
    Einstellungen("[SHPLBL]\nAnzJeGebindeWaDDp=104,F57\n");
  }
  void Einstellungen(const std::string& extra) {
    co.Ini("ERP.INI",
           "[GENERAL]\nFIRMA=Muster Metallbau GmbH\nLWKZ=EUR\nUSER=TEST\n"
           "[GLOBALS]\nGV_abfrtab=\"JN    AB\"\nGV_bukennz=\"A         K   A\"\n"
           "GV_rest=\"KSGZTAF  JJJJJ     ABRG    QP   EUR\"\n" +
               extra);
  }
  void Laden(const std::string& text) { recs.Load(text); }
  int Lauf(const std::string& script) { return co.Run("SHPLBL", {.menu = "457"}, script); }
  // The printed lists of a channel in the order they were written, without
  // form feeds and CRs.
  std::string Druck(int kanal) const { return erptest::PrintedText(co, kanal); }
  size_t Boxen(const std::string& key) const { return erptest::BoxCount(co, key); }
  // Compares a printed list with its golden file; with ERP_UPDATE_GOLDEN set
  // the file is written instead (review it before committing).
  void GleichGolden(const std::string& name, const std::string& text) const {
    EXPECT_EQ(text, erptest::Golden("modules/shplbl/tests/golden/" + name, text)) << "golden list " << name;
  }
  // The program object after its start-up, for tests of single procedures.
  SCSHPLBL& Programm(const std::string& script = "") {
    h = co.App("SHPLBL", {.menu = "457"});
    if (!script.empty()) rt::SetInputScript(h, script);
    scope = std::make_unique<rt::ApplScope>(h);
    prog = std::make_unique<SCSHPLBL>();
    prog->appl = static_cast<unsigned long>(h);
    prog->startUp();
    prog->neueAuswahl();
    return *prog;
  }
  void TearDown() override {
    prog.reset();
    scope.reset();
    SCGlbVar::SetText("PV_Kanal", 0, "0");
  }

  erptest::TestCompany co;
  erptest::Records recs{co};
  long h = 0;
  std::unique_ptr<rt::ApplScope> scope;
  std::unique_ptr<SCSHPLBL> prog;
};

}  // namespace shplbltest
