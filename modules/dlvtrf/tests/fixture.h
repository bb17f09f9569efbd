// A company with three sales orders ready for delivery, for runs of DLVTRF
// on its real entry: order 1000001 must be delivered complete and one of its
// lines lacks stock; order 1000002 holds an allocation-managed part with an
// allocation; order 1000003 holds a part of the external warehouse and one
// of the Viadat warehouse.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "erptest/company.h"
#include "erptest/records.h"
#include "erptest/script.h"
#include "dbsend/dbsend.h"

namespace dlvtrftest {

namespace fs = std::filesystem;

inline const char* kErpIni =
    "[GENERAL]\nFIRMA=Muster Metallbau GmbH\nUSER=DEMO\n"
    "[GLOBALS]\nGV_abfrtab=\"JN    AB\"\nGV_bukennz=\"          K   A\"\n"
    "GV_rest=\"KSGZTAF  JJJJJ     ABRG    QP   EUR\"\n"
    "[PATH]\nEXTERNLAGER=lager\nKYR=kyr\n"
    "[EXTERNLAGER]\nTORAK_ON=J\nHostDatVerkauf=HOST\\VK_\n"
    "[Viadat]\nLager=V1\n"
    "[KYR]\n453-ZUO=ZUORD\n";

inline const char* kDlvtrfIni =
    "[DLVTRF]\nZUORDNUNG=J\nVbVZ=15,45,55\nVbVZ1=15,45,55\nVbVZ2=18,48,58\nUebergabe_Datum=Y\n";

class Lauf : public ::testing::Test {
 protected:
  void SetUp() override {
    co.Ini("ERP.INI", kErpIni);
    co.Ini("DLVTRF.INI", kDlvtrfIni);
    fs::create_directories(co.root() / "lager" / "HOST");
    fs::create_directories(co.root() / "kyr");
    Stammdaten();
  }

  void Stammdaten() {
    recs.SetParameter("P453", "           1000");  // 20-23 sort levels: order
    recs.SetParameter("NK453", "000500099999990000001");
    recs.SetParameter("NKtorakV", "000001199999990000001");
    recs.Rec(41, {{3, "10001"}, {4, "Berger Maschinenbau"}, {13, "Hauptstr. 1"}, {14, "DE"}, {15, "80331"}, {16, "München"}});
    recs.Rec(41, {{3, "10002"}, {4, "Christ Anlagen"}});
    recs.Rec(41, {{3, "10003"}, {4, "Dorn Fördertechnik"}});
    Teil("A-100", "Flansch", "0", "0", 100);
    Teil("B-200", "Rahmen", "0", "0", 0);
    Teil("Z-300", "Welle zugeordnet", "1", "0", 50);
    Teil("E-400", "Lager extern", "0", "1", 40);
    Teil("V-500", "Viadat Teil", "0", "2", 30);
    Kopf("1000001", "10001", "B", "01");
    Position("1000001", "10", "A-100", "10001", "5", "B");
    Position("1000001", "20", "B-200", "10001", "10", "B");
    Kopf("1000002", "10002", "", "01");
    Position("1000002", "10", "Z-300", "10002", "4", "");
    recs.Rec(90, {{10, "K"}, {11, "1000002"}, {12, "10"}, {13, "0"}, {2, "Z-300"}, {3, "L01"}, {4, "CH-77"},
                  {6, "4"}, {22, "1"}});
    Kopf("1000003", "10003", "", "02");
    Position("1000003", "10", "E-400", "10003", "3", "");
    Position("1000003", "20", "V-500", "10003", "2", "");
  }
  void Teil(const std::string& nr, const std::string& name, const std::string& f87, const std::string& f89,
            double bestand) {
    recs.Rec(6, {{3, nr}, {4, name}, {87, f87}, {89, f89}});
    recs.Rec(28, {{1, nr}, {2, "STK"}});
    recs.Rec(24, {{3, nr}, {4, "L01"}, {8, std::to_string(bestand)}});
  }
  void Kopf(const std::string& nr, const std::string& kunde, const std::string& f7, const std::string& kopien) {
    recs.Rec(38, {{1, nr}, {13, kunde}, {7, f7}, {63, kopien}, {28, "20260320"}, {42, "DEMO"}, {75, "B" + nr},
                  {111, "00000000"}, {4, "10"}, {3, "10"}});
  }
  void Position(const std::string& auftrag, const std::string& pos, const std::string& teil,
                const std::string& kunde, const std::string& menge, const std::string& f8) {
    recs.Rec(47, {{1, "K"}, {9, "K"}, {10, auftrag}, {11, pos}, {12, "0"}, {13, teil}, {14, kunde}, {3, "10"},
                  {8, f8}, {52, "L01"}, {54, "20260320"}, {23, "12.5"}, {55, "R" + auftrag}});
    recs.Rec(23, {{9, "K"}, {11, auftrag}, {12, pos}, {40, "0"}, {7, teil}, {8, "L01"}, {2, "10"}, {22, menge},
                  {23, menge}, {24, menge}, {31, "20260320"}, {34, "1"}});
  }
  std::string Feld(long rt, long index, const erptest::FieldValues& key, long feld) {
    auto r = recs.Find(rt, index, key);
    return r ? erptest::Records::Field(rt, *r, feld) : std::string("<fehlt>");
  }
  std::string PosFeld(const std::string& auftrag, const std::string& pos, long feld) {
    return Feld(47, 1, {{9, "K"}, {10, auftrag}, {11, pos}, {12, "0"}}, feld);
  }
  std::string DispoFeld(const std::string& auftrag, const std::string& pos, long feld) {
    return Feld(23, 4, {{9, "K"}, {11, auftrag}, {12, pos}, {40, "0"}}, feld);
  }
  // The printed list files of the runs, in order.
  std::vector<std::string> Listen() {
    std::vector<std::string> out;
    if (!fs::exists(co.root() / "print")) return out;
    for (auto& e : fs::directory_iterator(co.root() / "print")) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  std::vector<std::string> Boxen(const std::string& key = "") {
    std::vector<std::string> out;
    for (auto& b : co.Captured("box"))
      if (key.empty() || b.data["key"] == key) out.push_back(b.data["key"] + ": " + b.text);
    return out;
  }
  // Script of one run: selection kind 2 (codes of VbVZ2), trial or real run,
  // stock check mode.
  std::string Skript(bool probelauf, const std::string& bestand = "2", const std::string& zusatz = "") {
    erptest::Script s;
    s.Enter(38, "2").Event(1, 38);
    s.Enter(29, probelauf ? "1" : "0").Enter(53, bestand).End();
    return s.str() + zusatz;
  }
  int Lauf453(const std::string& skript) { return co.Run("DLVTRF", {.menu = "453"}, skript); }
  std::string Liste(size_t i) {
    auto l = Listen();
    return i < l.size() ? co.ReadFile("print/" + l[i]) : std::string();
  }
  bool Existiert(const std::string& rel) { return fs::exists(co.root() / rel); }
  std::string Parameter(const std::string& key) {
    auto r = recs.Parameter(key);
    return r ? r->substr(8, 21) : std::string("<fehlt>");
  }

  erptest::TestCompany co;
  erptest::Records recs{co};
};

}  // namespace dlvtrftest
