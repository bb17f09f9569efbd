// A throw-away company for the tests of DOCLST: the company settings and
// login values of the demo company, records stated in the text form of the
// demo template ("record <rt> | f=v ..." and "param <key> | @pos=v ..."),
// runs of the module through its entry with a scripted user, the printed
// lists by channel, and a program object for tests of single procedures.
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

#include "doclst.h"
#include "erptest/company.h"
#include "erptest/output.h"
#include "erptest/records.h"
#include "runlib/appl.h"
#include "runlib/globals.h"
#include "runlib/script.h"

namespace doclsttest {

// Orders, a quote and their master data: three orders of two customers, one
// in the home currency with a freight charge (91) and a 3 % header discount
// (85), one in US dollars at the rate record's rate, one in Swedish crowns
// without a rate record; header and position texts, a main position with two
// following positions, two positions of 0.333 and a stock movement.
inline const char* kBelege = R"(
param MW-10001 | @9=00000000 | @17=019 | @20=019
param MWST 019 | @9= 19.00 | @65=V
record 44 | 1=USD | 4=1.08 | 5=1
record 41 | 3=10001 | 4=Bauer Maschinenbau KG | 13=Industriestraße 12 | 14=DE | 15=86150 | 16=Augsburg
record 41 | 3=10002 | 4=Hoffmann Anlagenbau GmbH | 13=Am Hafen 3 | 14=DE | 15=70327 | 16=Stuttgart
record 41 | 3=10003 | 4=Keller & Söhne OHG | 15=90429 | 16=Nürnberg
record 6 | 1=L | 3=A-100 | 4=Welle
record 6 | 1=L | 3=A-200 | 4=Flansch
record 6 | 1=L | 3=A-300 | 4=Lagerbock
record 6 | 1=L | 3=B-100 | 4=Rahmen
record 6 | 1=L | 3=B-200 | 4=Gehäuse
record 6 | 1=L | 3=M-200 | 4=Blech
record 35 | 1=7 | 2=A | 5=Auftrag
record 35 | 1=3 | 2=K 10 | 5=erfasst
record 35 | 1=3 | 2=A 10 | 5=offen
record 38 | 1=4360001 | 3=10 | 4=10 | 7=A | 10=20260302 | 13=10001 | 14=BAUER | 28=20260320 | 43=00000 | 49=EUR | 51=1 | 74=1 | 76=001 | 85=-3 | 90=299.90 | 91=25.00 | 94=299.90 | 97=80.00
record 46 | 1=IND | 5=K | 6=4360001 | 8=KOP | 10=1 | 11=Bitte Liefertermin bestätigen
record 47 | 1=K | 3=30 | 9=K | 10=4360001 | 11=10 | 12=0 | 13=A-100 | 14=10001 | 18=1 | 23=18.50 | 27=74.00 | 48=1 | 49=0 | 57=1
record 23 | 9=K | 11=4360001 | 12=10 | 40=0 | 7=A-100 | 22=10 | 23=6 | 24=4 | 27=4 | 32=260320 | 37=1
record 22 | 1=A | 2=20260310 | 5=A-100 | 6=002 | 7=LA | 9=K | 10=1 | 18=K | 19=4360001 | 20=10 | 39=0 | 24=4
record 22 | 1=A | 2=20260311 | 5=A-100 | 6=002 | 7=UM | 9=X | 10=2 | 18=K | 19=4360001 | 20=10 | 39=0 | 24=1
record 47 | 1=K | 3=10 | 9=K | 10=4360001 | 11=20 | 12=0 | 13=B-100 | 14=10001 | 48=1 | 49=0 | 57=0
record 23 | 9=K | 11=4360001 | 12=20 | 40=0 | 7=B-100 | 22=1 | 23=1 | 32=260327 | 37=1
record 47 | 1=S | 3=10 | 9=K | 10=4360001 | 11=20 | 12=1 | 13=A-200 | 14=10001 | 18=1 | 23=27.50 | 48=1 | 49=0
record 23 | 9=K | 11=4360001 | 12=20 | 40=1 | 7=A-200 | 22=2 | 23=2 | 32=260327 | 37=1
record 47 | 1=S | 3=10 | 9=K | 10=4360001 | 11=20 | 12=2 | 13=A-300 | 14=10001 | 18=1 | 23=7.35 | 48=1 | 49=0
record 23 | 9=K | 11=4360001 | 12=20 | 40=2 | 7=A-300 | 22=4 | 23=4 | 32=260327 | 37=1
record 47 | 1=T | 3=10 | 9=K | 10=4360001 | 11=30 | 12=0 | 40=STD | 41=00030
record 46 | 1=STD | 3=00030 | 10=1 | 11=Lieferung frei Haus
record 47 | 1=K | 3=10 | 9=K | 10=4360001 | 11=40 | 12=0 | 13=M-200 | 14=10001 | 18=1 | 23=0.333 | 48=1 | 49=0 | 57=1
record 23 | 9=K | 11=4360001 | 12=40 | 40=0 | 7=M-200 | 22=1 | 23=1 | 32=260327 | 37=1
record 47 | 1=K | 3=10 | 9=K | 10=4360001 | 11=50 | 12=0 | 13=M-200 | 14=10001 | 18=1 | 23=0.333 | 48=1 | 49=0 | 57=1
record 23 | 9=K | 11=4360001 | 12=50 | 40=0 | 7=M-200 | 22=1 | 23=1 | 32=260327 | 37=1
record 38 | 1=4360002 | 3=10 | 4=10 | 7=A | 10=20260305 | 13=10002 | 14=HOFFMANN | 28=20260410 | 49=USD | 50=1 | 51=1 | 76=001 | 90=690.00 | 94=690.00 | 97=150.00
record 47 | 1=K | 3=10 | 9=K | 10=4360002 | 11=10 | 12=0 | 13=B-200 | 14=10002 | 23=540.00 | 48=1 | 49=0 | 57=1
record 23 | 9=K | 11=4360002 | 12=10 | 40=0 | 7=B-200 | 22=1 | 23=1 | 32=260410 | 37=1
record 47 | 1=K | 3=10 | 9=K | 10=4360002 | 11=20 | 12=0 | 13=A-200 | 14=10002 | 23=30.00 | 48=1 | 49=0 | 57=1
record 23 | 9=K | 11=4360002 | 12=20 | 40=0 | 7=A-200 | 22=5 | 23=5 | 32=260410 | 37=1
record 38 | 1=4360003 | 3=10 | 4=10 | 7=A | 10=20260309 | 13=10001 | 14=BAUER | 28=20260415 | 49=SEK | 51=1 | 74=11.5 | 76=001 | 90=690.00 | 94=690.00 | 97=100.00
record 47 | 1=K | 3=10 | 9=K | 10=4360003 | 11=10 | 12=0 | 13=A-100 | 14=10001 | 20=11.5 | 23=230.00 | 48=1 | 49=0 | 57=1
record 23 | 9=K | 11=4360003 | 12=10 | 40=0 | 7=A-100 | 22=3 | 23=3 | 32=260415 | 37=1
record 38 | 1=4360004 | 3=10 | 4=10 | 7=A | 13=10003 | 14=KELLER | 49=EUR | 76=001 | 94=1
record 49 | 1=4330001 | 3=10 | 4=10 | 7=A | 10=20260303 | 13=10003 | 14=KELLER | 28=20260401 | 49=EUR | 51=1 | 76=001 | 90=378.00 | 94=378.00 | 97=90.00
record 47 | 1=K | 3=10 | 9=A | 10=4330001 | 11=10 | 12=0 | 13=A-200 | 14=10003 | 23=27.50 | 48=1 | 49=0 | 57=1
record 23 | 9=A | 11=4330001 | 12=10 | 40=0 | 7=A-200 | 22=12 | 23=12 | 32=260401 | 37=1
)";

class Liste : public ::testing::Test {
 protected:
  // PV_Kanal is process-wide: no test leaves it to the next.
  void SetUp() override {
    SCGlbVar::SetText("PV_Kanal", 0, "0");
    Einstellungen("");
  }
  // Company settings and login values; `extra` adds INI lines (sections).
  void Einstellungen(const std::string& extra) {
    co.Ini("ERP.INI",
           "[GENERAL]\nFIRMA=Muster Metallbau GmbH\nLWKZ=EUR\nUSER=TEST\n"
           "[GLOBALS]\nGV_abfrtab=\"JN    AB\"\nGV_bukennz=\"          K   A\"\n"
           "GV_rest=\"KSGZTAF  JJJJJ     ABRG    QP   EUR\"\n" +
               extra);
  }
  // Records in the text form of the demo template.
  void Laden(const std::string& text) { recs.Load(text); }
  // Runs DOCLST through its entry under the menu with the script.
  int Lauf(const std::string& menue, const std::string& script) {
    return co.Run("DOCLST", {.menu = menue}, script);
  }
  // The printed lists of a channel, in the order they were written (each
  // document a print job of its own), without form feeds and CRs.
  std::string Druck(int kanal) const { return erptest::PrintedText(co, kanal); }
  size_t DruckDateien(int kanal) const { return erptest::PrintFiles(co, kanal).size(); }
  // Boxes of a message key shown so far.
  size_t Boxen(const std::string& key) const { return erptest::BoxCount(co, key); }
  // Compares a printed list with its golden file (CP850 bytes); with
  // ERP_UPDATE_GOLDEN set the file is written instead (review it before
  // committing).
  void GleichGolden(const std::string& name, const std::string& text) const {
    EXPECT_EQ(text, erptest::Golden("modules/doclst/tests/golden/" + name, text)) << "golden list " << name;
  }

  // ---- The program object, for tests of single procedures ----
  SCDOCLST& Programm(const std::string& menue = "436", const std::string& script = "") {
    h = co.App("DOCLST", {.menu = menue});
    if (!script.empty()) rt::SetInputScript(h, script);
    scope = std::make_unique<rt::ApplScope>(h);
    prog = std::make_unique<SCDOCLST>();
    prog->appl = static_cast<unsigned long>(h);
    EXPECT_TRUE(prog->startUp());
    prog->selektionZuruecksetzen();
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
  std::unique_ptr<SCDOCLST> prog;
};

}  // namespace doclsttest
