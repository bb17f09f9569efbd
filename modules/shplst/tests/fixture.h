// A company for the shipping list: the demo tour "Nord" (customer 20451, two
// orders of parts kept on stock places and in batches, shipping stock place
// V-NORD in store 100, number range NK451VLP at 41), runs of SHPLST with an
// input script, and the program object of a started run for single steps.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "erptest/company.h"
#include "erptest/records.h"
#include "erptest/script.h"
#include "runlib/frames.h"
#include "runlib/gui.h"
#include "runlib/msg.h"
#include "runlib/script.h"
#include "shplst.h"

namespace shplsttest {

class Versand : public ::testing::Test {
 protected:
  void SetUp() override {
    co.Ini("ERP.INI",
           "[GENERAL]\nFIRMA=Test GmbH\nUSER=TEST\n[GLOBALS]\nGV_abfrtab=\"JN    AB\"\n"
           "GV_bukennz=\"          K   A\"\nGV_rest=\"KSGZTAF  JJJJJ     ABRG    QP   EUR\"\n");
    co.Ini("SHPLST.INI", "[SHPLST]\nTERMNEU=Y\n");
    rt::SeedMessages(co.company());  // record type 2 holds the texts the list reads (N451001)
    Stammdaten();
  }
  void TearDown() override {
    if (haupt) GuiCloseFrame(haupt->GetFrame());
    scope.reset();
  }

  void Stammdaten() {
    recs.Rec(6, {{3, "VL-100"}, {4, "Welle"}, {13, "STK"}, {30, "50"}, {87, "1"}});
    recs.Rec(6, {{3, "VL-200"}, {4, "Deckel"}, {13, "STK"}, {30, "4"}, {87, "1"}});
    recs.Rec(24, {{3, "VL-100"}, {4, "100"}, {7, "50"}, {8, "50"}});
    recs.Rec(24, {{3, "VL-200"}, {4, "100"}, {7, "4"}, {8, "4"}});
    recs.Rec(41, {{3, "20451"}, {4, "Nordlicht"}, {5, "NORD"}, {85, "01"}});
    Auftrag("4510001");
    Auftrag("4510002");
    Position("4510001", "10", "VL-100", "12");
    Position("4510001", "20", "VL-200", "3");
    Position("4510002", "10", "VL-100", "6");
    recs.Rec(84, {{1, "100"}, {2, "A-01-01"}});
    recs.Rec(84, {{1, "100"}, {2, "A-02-01"}});
    recs.Rec(84, {{1, "100"}, {2, "V-NORD"}, {11, "1"}, {33, "V"}, {35, "TOUR-NORD"}});
    recs.Rec(88, {{2, "VL-100"}, {3, "100"}, {4, "C-2601"}, {6, "1"}, {7, "8"}});
    recs.Rec(88, {{2, "VL-100"}, {3, "100"}, {4, "C-2602"}, {6, "2"}, {7, "20"}});
    recs.Rec(88, {{2, "VL-200"}, {3, "100"}, {4, "C-2610"}, {6, "1"}, {7, "4"}});
    Bestand("A-01-01", "VL-100", "C-2601", "8");
    Bestand("A-02-01", "VL-100", "C-2602", "20");
    Bestand("A-01-01", "VL-200", "C-2610", "4");
    Bestand("V-NORD", "VL-100", "C-2601", "0");
    Bestand("V-NORD", "VL-100", "C-2602", "0");
    Bestand("V-NORD", "VL-200", "C-2610", "0");
    recs.SetParameter("NK451VLP", "00000041");
  }
  void Auftrag(const std::string& nr) {
    recs.Rec(38, {{1, nr}, {3, "10"}, {4, "20"}, {13, "20451"}, {75, "TOUR-NORD"}});
  }
  // A position: main record K, its sub-position S 1 and the disposition.
  void Position(const std::string& auftrag, const std::string& pos, const std::string& teil, const std::string& menge,
                const std::string& upos = "1", bool mitHaupt = true) {
    if (mitHaupt)
      recs.Rec(47, {{1, "K"}, {9, "K"}, {10, auftrag}, {11, pos}, {12, "0"}, {13, teil}, {14, "20451"}, {54, "20260318"}});
    recs.Rec(47, {{1, "S"}, {9, "K"}, {10, auftrag}, {11, pos}, {12, upos}, {13, teil}, {14, "20451"}, {54, "20260318"}});
    recs.Rec(23, {{9, "K"}, {11, auftrag}, {12, pos}, {40, upos}, {7, teil}, {8, "100"}, {17, "20451"}, {2, "20"},
                  {23, menge}, {24, menge}, {31, "20260318"}, {33, "STK"}, {34, "1"}, {18, "LS-" + pos}});
  }
  void Bestand(const std::string& platz, const std::string& teil, const std::string& charge, const std::string& menge) {
    recs.Rec(85, {{3, "100"}, {4, platz}, {5, teil}, {6, charge}, {7, menge}, {8, "STK"}});
  }

  // The script of the printer run over orders from..to (list mode 1 unless given).
  static std::string DruckSkript(const std::string& von, const std::string& bis, const std::string& ausgabe = "2",
                                 const std::string& extra = "") {
    return "type SHPLST_1_AUFTRAG_VON " + von + "\nleave SHPLST_1_AUFTRAG_VON\n" + "type SHPLST_1_AUFTRAG_BIS " +
           bis + "\nleave SHPLST_1_AUFTRAG_BIS\ntype SHPLST_1_TAGE \"  14\"\nleave SHPLST_1_TAGE\n" +
           "type SHPLST_1_MENGENBED 1\ntype SHPLST_1_AUSGABE " + ausgabe + "\nleave SHPLST_1_AUSGABE\n" + extra +
           "press SHPLST_1_DRUCKEN\n";
  }
  int Lauf(const std::string& skript) { return co.Run("SHPLST", {.menu = "451"}, skript); }

  // The printer list (channel 2) of the last print job, lines without their CR.
  std::vector<std::string> Liste(int kanal = 2) const {
    std::vector<std::string> zeilen;
    std::filesystem::path neueste;
    for (const auto& e : std::filesystem::directory_iterator(co.root() / "print")) {
      std::string n = e.path().filename().string();
      if (n.find("_K" + std::to_string(kanal)) != std::string::npos && e.path() > neueste) neueste = e.path();
    }
    if (neueste.empty()) return zeilen;
    std::ifstream in(neueste, std::ios::binary);
    std::string z;
    while (std::getline(in, z)) {
      while (!z.empty() && (z.back() == '\r' || z.back() == '\f')) z.pop_back();
      zeilen.push_back(z);
    }
    return zeilen;
  }
  std::vector<rt::CaptureEntry> Boxen(const std::string& key) const {
    std::vector<rt::CaptureEntry> out;
    for (const auto& e : co.Captured("box"))
      if (e.data.count("key") && e.data.at("key") == key) out.push_back(e);
    return out;
  }
  std::string Feld(long rt, long index, const erptest::FieldValues& key, long feld) {
    auto r = recs.Find(rt, index, key);
    return r ? erptest::Records::Field(rt, *r, feld, false) : "<none>";
  }

  // Starts SHPLST in a new application through its entry and gives its
  // program object (page 1 open).
  SCSHPLST& Programm(const std::string& skript = "") {
    h = co.App("SHPLST", {.menu = "451"});
    if (!skript.empty()) rt::SetInputScript(h, skript);
    scope = std::make_unique<rt::ApplScope>(h);
    EXPECT_EQ(StartProgramm(static_cast<int>(h)), 1);
    SCGlbVar zeiger;
    zeiger.Use("DialogPointer", h);
    haupt = static_cast<HauptApplikation*>(zeiger.GetDataPointer());
    return haupt->prog;
  }

  erptest::TestCompany co{"2026-03-16"};
  erptest::Records recs{co};
  long h = 0;
  std::unique_ptr<rt::ApplScope> scope;
  HauptApplikation* haupt = nullptr;
};

}  // namespace shplsttest
