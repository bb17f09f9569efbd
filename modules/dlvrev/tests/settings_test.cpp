// Start-up settings of DLVREV and the classification of an order header.
#include <gtest/gtest.h>

#include <memory>

#include "dlvrev.h"
#include "erptest/company.h"
#include "erptest/records.h"
#include "frame/fields.h"
#include "runlib/appl.h"

namespace {

using namespace frame::fields;

struct Programm {
  explicit Programm(const std::string& ini) {
    co.Ini("ERP.INI", "[GLOBALS]\nGV_rest=\"KSGZTAF  JJJJJ     ABRG    QP   EUR\"\nGV_bukennz=\"-+        K\"\n");
    co.Ini("DLVREV.INI", ini);
    h = co.App("DLVREV", {.menu = "459"});
    scope = std::make_unique<rt::ApplScope>(h);
    prog = std::make_unique<SCDLVREV>();
    prog->appl = static_cast<unsigned long>(h);
    prog->StartUp();
  }
  erptest::TestCompany co;
  long h = 0;
  std::unique_ptr<rt::ApplScope> scope;
  std::unique_ptr<SCDLVREV> prog;
};

TEST(Einstellungen, ListSizeAndQuantityModes) {
  const struct {
    const char* ini;
    long liste, zuLiefern, zuFakturieren;
  } faelle[] = {
      {"", 100, 2, -1},
      {"[DLVREV]\nANZPOS=9\n", 100, 2, -1},
      {"[DLVREV]\nANZPOS=10\n", 10, 2, -1},
      {"[DLVREV]\nMngZuLief=0\n", 100, 0, -1},
      {"[DLVREV]\nMngZuLief=1\nMngZuFakt=0\n", 100, 1, 0},
      {"[DLVREV]\nMngZuFakt=1\n", 100, 2, -1},
      {"[DLVREV]\nMngZuFakt=1\n[PGM106L]\nLiefNachFakt=0\n", 100, 2, -1},
      {"[DLVREV]\nMngZuFakt=1\n[PGM106L]\nLiefNachFakt=1\n", 100, 2, 1},
      {"[DLVREV]\nMngZuFakt=2\n", 100, 2, 2},
  };
  for (const auto& f : faelle) {
    Programm p(f.ini);
    EXPECT_EQ(p.prog->Listengroesse, f.liste) << f.ini;
    EXPECT_EQ(p.prog->MengeZuLiefernModus, f.zuLiefern) << f.ini;
    EXPECT_EQ(p.prog->MengeZuFakturierenModus, f.zuFakturieren) << f.ini;
    EXPECT_EQ(static_cast<long>(p.prog->Listenzeilen.size()), f.liste + 2);
  }
}

TEST(Einstellungen, ScriptFileWithAndWithoutTrailingBackslashAndPrintDefaults) {
  for (const char* ordner : {"C:\\KYR", "C:\\KYR\\"}) {
    Programm p(std::string("[PATH]\nKYR=") + ordner + "\n[KYR]\n459-SBU=STORNO\n[DLVREV]\nStornoLpz=ST\n");
    EXPECT_EQ(p.prog->Skriptdatei.str(), "C:\\KYR\\STORNO.KYR");
    EXPECT_EQ(p.prog->StornoLagerplatz.GetLength(), 10);
    EXPECT_EQ(p.prog->Bestaetigungszeichen.str(), "S");
    EXPECT_EQ(p.prog->Statistikparameter.str(), "0022001001");
    EXPECT_EQ(p.prog->Bewegungscode.str(), "K");
  }
}

TEST(Auftragspruefung, KindStatusAndConsignment) {
  Programm p("");
  auto& prog = *p.prog;
  const struct {
    const char* art2;
    const char* status;
    const char* kz7;
    const char* konsi;
    long kopfStatus, unter40, konsignation;
  } faelle[] = {
      {"A", "60", "", "", 0, 0, 0},  {"A", "39", "", "", 0, 1, 0},  {"A", "40", "", "", 0, 0, 0},
      {"E", "60", "", "", 2, 0, 0},  {"E", "60", "", "Q", 0, 0, 1}, {"A", "60", "G", "Q", 5, 0, 1},
  };
  for (const auto& f : faelle) {
    prog.Kopf = SCString(erptest::Record(38, {{1, "1"}, {2, f.art2}, {4, f.status}, {7, f.kz7}, {8, f.konsi},
                                              {13, "K1"}}));
    prog.MaskeSetzen(10, "K1", 8);
    prog.auftragsKopfPruefen();
    EXPECT_EQ(prog.kopfStatus, f.kopfStatus) << f.art2 << f.status << f.kz7 << f.konsi;
    EXPECT_EQ(prog.statusUnter40, f.unter40) << f.status;
    EXPECT_EQ(prog.konsignation, f.konsignation);
    EXPECT_EQ(prog.andererKunde, 0);
  }
  prog.MaskeSetzen(10, "K2", 8);
  prog.auftragsKopfPruefen();
  EXPECT_EQ(prog.andererKunde, 1);
}

}  // namespace
