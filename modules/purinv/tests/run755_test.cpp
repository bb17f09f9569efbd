// The invoice transfer run of program 755: a saved invoice handed to the
// CSV target "P755-01" whose script writes one CSV line per transfer line;
// the file, the transferred marks and the running number stored back, and a
// trial run that writes nothing. Also the selection of invoice headers.
#include <filesystem>
#include <string>
#include <vector>

#include "fixture.h"
#include "runlib/dbs.h"

using purinvtest::Programm;
namespace ff = frame::fields;
namespace fs = std::filesystem;

namespace {

// Answers the question line with options A, G and S and writes every other
// line as "<kind>;<invoice number>" into file 1.
const char* kCsvSkript = R"(
local s = data.TextD[0]
local art = string.sub(s, 1, 2)
if art == "F?" then
  s = string.sub(s, 1, 3) .. " " .. string.sub(s, 5, 110) .. "A" .. string.sub(s, 112, 205) .. "G" ..
      string.sub(s, 207, 207) .. "S" .. string.sub(s, 209)
  data.TextD[0] = s
  data.TextD[1] = ""
  return 0
end
data.TextD[1] = art .. ";RE-2026-7\r\n"
data.TextD[0] = string.sub(s, 1, 3) .. "1" .. "  -1" .. string.sub(s, 9)
return 0
)";

std::string Ziel(const std::string& name, const std::string& skript, const std::string& datei) {
  return ff::FitLeft(SCString(name), 40).str() + ff::FitLeft(SCString(skript), 10).str() + "1" +
         ff::FitLeft(SCString(datei), 20).str();
}

class Lauf755 : public Programm {
 protected:
  void SetUp() override {
    co.Ini("ERP.INI", std::string("[GLOBALS]\nGV_bukennz=") + kBukennz +
                          "\nGV_sbkurz=TST\n[PATH]\nKYR=kyr\n[PGM127]\nPathFIBU=fibu\n"
                          "KontoFRACHT=,4800\nKontoZU_AB=,4800\n[EKA_VSt]\nMWSt_V19=157,,,Vorsteuer 19\n");
    recs.SetParameter("PlckFIBU", "");
    recs.SetParameter("PlckKuLi", "");
    recs.SetParameter("P755-00 ", Ziel("Basis", "BASIS", "basis.txt"));
    recs.SetParameter("P755-01 ", Ziel("CSV-Rechnungen", "CSVRE", "unused.csv"));
    recs.SetParameter("P755-01a", "[P465-11 ]");
    recs.SetParameter("P465-11 ", "CSV1.8500000000");
    co.File("fibu/.ordner", "");
    co.File("kyr/CSVRE.KYR", kCsvSkript);
    co.File("kyr/BASIS.KYR", "error('nie')");
    // Supplier L100, order 4711 with two received positions (tax code 1)
    // on account 3400.
    Steuertabelle();
    recs.Rec(100, {{3, "L100"}});
    for (const char* teil : {"T-1", "T-2"}) {
      recs.Rec(6, {{1, " "}, {3, teil}, {13, "ST"}, {23, "1"}});
      recs.Rec(104, {{1, teil}, {16, "1"}, {17, "3400"}});
      recs.Rec(27, {{1, teil}});
    }
    recs.Rec(106, {{2, "E"}, {3, "4711"}, {4, "L100"}, {45, "1"}, {47, "EUR"}, {56, "20"}});
    long pos = 1;
    for (const char* teil : {"T-1", "T-2"}) {
      std::string p = std::to_string(pos);
      recs.Rec(107, {{2, "E"}, {3, "4711"}, {4, "5"}, {5, p}, {6, "0"}, {7, "L100"}, {8, teil}, {14, "40"},
                     {45, "1"}, {57, "1"}, {58, "4.80"}, {59, "4.80"}, {76, "1"}, {77, "1"}});
      recs.Rec(23, {{9, "E"}, {11, "4711"}, {12, p}, {40, "0"}, {33, "ST"}, {34, "1"}, {35, "ST"}, {22, "10"},
                    {25, "10"}});
      ++pos;
    }
    recs.SetParameter("NK750RE", " 0000000   0000001   9999999");
    // The invoice entered and saved on menu 751.
    ASSERT_EQ(co.Run("PURINV", {.menu = "751"},
                     "enter 1=\"RE-2026-7\"\nevent 1 field 1\nenter 125014=20260316 125072=L100\n"
                     "event 1 field 125014\nevent 1111\nenter 11=4711\nevent 1 field 11\nevent 1030\nevent 110\n"),
              0);
    ASSERT_EQ(recs.Count(125), 1);
  }
  // Program 755 after its cycle start, target 1, everything selected.
  SCPURINV& Bereit(bool probe) {
    SCPURINV& p = Start("755");
    p.initFIBUauswahl();
    EXPECT_EQ(p.laufVorbereiten(), 0);
    // Every date and the state blank or above.
    p.setToScs(255, 1144, "  ");
    for (long von : {1088L, 1116L}) p.pfSetzen(von, 8, "");
    for (long bis : {1102L, 1130L}) p.setToScs(255, bis, "99991231");
    p.pfSetzen(2400, 1, probe ? "1" : "0");
    p.pfSetzen(2452, 2, "01");
    return p;
  }
  std::string Kopf(long feld) {
    return ff::TrimBlanks(SCString(erptest::Records::Field(125, recs.All(125)[0], feld))).str();
  }
};

}  // namespace

TEST_F(Lauf755, InvoiceTransferredIntoTheCsvFileAndMarked) {
  SCPURINV& p = Bereit(false);
  long zeile = 0, keine = 0;
  ASSERT_EQ(p.rechnungsLauf(zeile, keine), 0) << ::testing::PrintToString(Boxen());
  p.laufEnde(zeile);
  EXPECT_EQ(Boxen(), std::vector<std::string>{});
  std::string erwartet;
  for (const char* art :
       {"VS", "A1", "P1", "A2", "BS", "B1", "KR", "BS", "B1", "KR", "SR", "S#", "A9", "P#", "A#"})
    erwartet += std::string(art) + ";RE-2026-7\r\n";
  EXPECT_EQ(co.ReadFile("fibu/Invoice00000001.CSV"), erwartet);
  EXPECT_EQ(recs.Parameter("P465-11 ")->substr(15, 8), "00000001");
  // Header and positions carry the transferred mark; the header is final.
  EXPECT_EQ(Kopf(1), "E");
  EXPECT_EQ(Kopf(7), "60");
  for (const auto& pos : recs.All(128)) EXPECT_EQ(erptest::Records::Field(128, pos, 1), "E");
  // A second run finds nothing left to transfer.
  DbsUnlockDB(h);
  SCPURINV& q = Bereit(false);
  ASSERT_EQ(q.rechnungsLauf(zeile, keine), 0);
  q.laufEnde(zeile);
  ASSERT_FALSE(Boxen().empty());
  EXPECT_EQ(Boxen().back(), "F000047:");
  EXPECT_FALSE(fs::exists(co.root() / "fibu" / "Invoice00000002.CSV"));
}

TEST_F(Lauf755, TrialRunWritesNothing) {
  const auto vorher = recs.All(125);
  SCPURINV& p = Bereit(true);
  long zeile = 0, keine = 0;
  ASSERT_EQ(p.rechnungsLauf(zeile, keine), 0) << ::testing::PrintToString(Boxen());
  p.laufEnde(zeile);
  EXPECT_EQ(Boxen(), std::vector<std::string>{});
  EXPECT_FALSE(fs::exists(co.root() / "fibu" / "Invoice00000001.CSV"));
  EXPECT_EQ(recs.Parameter("P465-11 ")->substr(15, 8), "00000000");
  EXPECT_EQ(recs.All(125), vorher);
  for (const auto& pos : recs.All(128)) EXPECT_EQ(erptest::Records::Field(128, pos, 1), "");
}

TEST_F(Lauf755, SelectionOfTheHeader) {
  SCPURINV& p = Bereit(false);
  p.b125 = SCString(recs.All(125)[0]);
  p.b1100 = ff::BlankRecord(100);
  struct Fall {
    const char* was;
    long pf, len;
    const char* wert;
    long index, erwartet;
  };
  const Fall faelle[] = {
      {"taken", 0, 0, "", 1, 1},
      {"supplier beyond, read by supplier", 1268, 16, "L200", 3, 2},
      {"supplier beyond, read by date", 1268, 16, "L200", 4, 0},
      {"date beyond, read by date", 1088, 8, "20270101", 4, 2},
      {"state below the bound", 1144, 2, "99", 1, 0},
  };
  const SCString satz = p.dd255satz;
  for (const Fall& f : faelle) {
    p.dd255satz = satz;
    if (f.pf) p.setToScs(255, f.pf, f.wert);
    EXPECT_EQ(p.selektRech(f.index, 0), f.erwartet) << f.was;
  }
  // A transferred invoice is taken again only with the repeat option.
  p.dd255satz = satz;
  p.setToScs(125, 1, "E");
  EXPECT_EQ(p.selektRech(1, 0), 0);
  EXPECT_EQ(p.selektRech(1, 1), 1);
  p.setToScs(125, 1, "S");
  EXPECT_EQ(p.selektRech(1, 1), 0);
}

namespace {

// Writes "<kind>;Lieferant" into file 1 and chains a "D2" line to every "D1".
const char* kKredSkript = R"(
local s = data.TextD[0]
local art = string.sub(s, 1, 2)
local weiter = art
if art == "D1" then weiter = "D2" end
data.TextD[1] = art .. ";Lieferant\r\n"
data.TextD[0] = weiter .. string.sub(s, 3, 3) .. "1" .. "  -1" .. string.sub(s, 9)
return 0
)";

}  // namespace

TEST_F(Lauf755, SupplierRunWritesTheChainedLinesOfEverySupplier) {
  recs.Rec(100, {{3, "L200"}});
  recs.Rec(100, {{3, "L300"}});
  recs.SetParameter("P754-00 ", Ziel("Basis", "B", "b.txt"));
  recs.SetParameter("P754-01 ", Ziel("Kreditoren", "KRED", "kred.txt"));
  co.File("kyr/KRED.KYR", kKredSkript);
  struct Fall {
    const char* bis;
    const char* probe;
    std::string datei;
  };
  const std::string zwei = "D1;Lieferant\r\nD2;Lieferant\r\n";
  for (const Fall& f : {Fall{"L200", "0", zwei + zwei}, Fall{"L300", "1", ""}}) {
    SCOPED_TRACE(f.bis);
    fs::remove(co.root() / "fibu" / "kred.txt");
    if (h) DbsUnlockDB(h);
    SCPURINV& p = Start("754");
    p.initFIBUauswahl();
    ASSERT_EQ(p.laufVorbereiten(), 0);
    p.setToScs(255, 1283, f.bis);
    p.pfSetzen(2400, 1, f.probe);
    p.pfSetzen(2452, 2, "00");
    ASSERT_EQ(p.lieferantenLauf(), 0) << ::testing::PrintToString(Boxen());
    p.laufEnde(0);
    EXPECT_EQ(Boxen(), std::vector<std::string>{});
    EXPECT_EQ(co.ReadFile("fibu/kred.txt"), f.datei);
  }
}

TEST_F(Lauf755, SelectionMaskFields) {
  SCPURINV& p = Bereit(false);
  const std::string heute = p.GV_termin.Get().str();
  // Index: a number record 125 has no index for is refused.
  p.laufIndex = 1;
  p.pfSetzen(1227, 1, "9");
  EXPECT_EQ(p.auswahlFeld(232), 0);
  EXPECT_EQ(p.pfText(1227, 1), "1");
  EXPECT_EQ(p.fFeld, 0);
  p.pfSetzen(1227, 1, "4");
  EXPECT_EQ(p.auswahlFeld(232), 0);
  EXPECT_EQ(p.laufIndex, 4);
  // Fiscal year and month: out of range gives today's value and stays.
  struct Fall {
    long feld, pos, len;
    const char* wert;
    std::string danach;
    long fFeld;
  };
  for (const Fall& f : {Fall{319, 2261, 4, "2051", heute.substr(0, 4), 0}, Fall{319, 2261, 4, "2030", "2030", 1},
                        Fall{320, 2266, 2, " 0", heute.substr(4, 2), 0}, Fall{320, 2266, 2, "12", "12", 1}}) {
    p.pfSetzen(f.pos, f.len, f.wert);
    EXPECT_EQ(p.auswahlFeld(f.feld), 0);
    EXPECT_EQ(p.pfText(f.pos, f.len), f.danach) << f.wert;
    EXPECT_EQ(p.fFeld, f.fFeld) << f.wert;
  }
  // A supplier "to" below the "from" moves the "from" down.
  p.setToScs(255, 1268, "L300");
  p.setToScs(255, 1283, "L100");
  EXPECT_EQ(p.auswahlFeld(229), 0);
  EXPECT_EQ(ff::TrimBlanks(p.getS(255, 1268)), "L100");
  EXPECT_EQ(p.fFeld, 101);
  // A short date form "9912" belongs to the last century.
  p.pfSetzen(1098, 4, "9912");
  EXPECT_EQ(p.auswahlFeld(213), 0);
  EXPECT_EQ(p.pfText(1096, 6), "199912");
  auto k = Boxen();
  std::vector<std::string> schluessel;
  for (const auto& b : k) schluessel.push_back(b.substr(0, 7));
  EXPECT_EQ(schluessel, (std::vector<std::string>{"F753002", "F000130", "F000130", "M000013"}));
}


// Menu 755 through the entry function: the selection mask confirmed, the
// run, the mask again, the module's end with the file closed.
TEST_F(Lauf755, MenuRunsTheTransferAfterTheSelection) {
  ASSERT_EQ(co.Run("PURINV", {.menu = "755"},
                   "enter @2400:1=0 @2452:2=01 @1144:2=\"  \" @1088:8=\"\" @1102:8=99991231 @1116:8=\"\" "
                   "@1130:8=99991231\nevent 1 field 301\nend\n"),
            0);
  EXPECT_EQ(Boxen(), std::vector<std::string>{});
  EXPECT_EQ(co.ReadFile("fibu/Invoice00000001.CSV").substr(0, 14), "VS;RE-2026-7\r\n");
  EXPECT_EQ(Kopf(1), "E");
}

// Menu 753: the journal prints the invoice's header, its two positions and
// the closing lines on the form PGM125; nothing is marked.
TEST_F(Lauf755, JournalPrintsTheInvoice) {
  ASSERT_EQ(co.Run("PURINV", {.menu = "753"},
                   "enter @1144:2=\"  \" @1088:8=\"\" @1102:8=99991231 @1116:8=\"\" @1130:8=99991231\n"
                   "event 1 field 220\nend\n"),
            0);
  EXPECT_EQ(Boxen(), std::vector<std::string>{});
  std::vector<std::string> zeilen;
  for (const auto& e : co.Captured("print"))
    if (e.data.count("event") && e.data.at("event") == "line") zeilen.push_back(e.text);
  ASSERT_GE(zeilen.size(), 6u) << ::testing::PrintToString(zeilen);
  std::string alles;
  for (const auto& z : zeilen) alles += z + "\n";
  EXPECT_NE(alles.find("RE-2026-7"), std::string::npos) << alles;
  EXPECT_NE(alles.find("Pos     1 T-1"), std::string::npos) << alles;
  EXPECT_NE(alles.find("Pos     2 T-2"), std::string::npos) << alles;
  EXPECT_EQ(Kopf(1), "");
}
