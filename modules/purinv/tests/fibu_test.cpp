// The financial-accounting transfer: the target list from the parameter
// records with the run lock, the choice of a target and its kind, and the
// transfer files written from the lines of the target's script (file
// switching, line length, trial run, CSV running number, folder test and
// the hand-over file "ok.txt").
#include <string>
#include <vector>

#include "fixture.h"
#include "runlib/dbs.h"

using purinvtest::Programm;
namespace ff = frame::fields;
namespace fs = std::filesystem;

namespace {

// Text of a target's base record from position 9: name, script, file names.
std::string Ziel(const std::string& name, const std::string& skript, const std::vector<std::string>& dateien,
                 char anzahl = 0) {
  std::string s = ff::FitLeft(SCString(name), 40).str() + ff::FitLeft(SCString(skript), 10).str();
  s += anzahl ? anzahl : static_cast<char>('0' + dateien.size());
  for (const auto& d : dateien) s += ff::FitLeft(SCString(d), 20).str();
  return s;
}

class Uebergabe : public Programm {
 protected:
  void SetUp() override {
    co.Ini("ERP.INI", std::string("[GLOBALS]\nGV_bukennz=") + kBukennz + "\nGV_sbkurz=TST\n[PATH]\nKYR=kyr\n" +
                          ini);
    recs.SetParameter("PlckFIBU", "");
    recs.SetParameter("PlckKuLi", "");
    co.File("fibu/.ordner", "");
  }
  // Targets of program 755: the base target, a CSV target whose settings
  // are the referenced "P465-11 ", and a target of two plain files.
  void Ziele755(const std::string& csvNummer = "00000041") {
    recs.SetParameter("P755-00 ", Ziel("Basis", "BASIS", {"basis.txt"}));
    recs.SetParameter("P755-01 ", Ziel("CSV-Rechnungen", "CSVRE", {"unused.csv"}));
    recs.SetParameter("P755-01a", "[P465-11 ]");
    recs.SetParameter("P465-11 ", "CSV1.85" + csvNummer);
    recs.SetParameter("P755-03 ", Ziel("Zwei Dateien", "ZWEI", {"eins.txt", "zwei.txt"}));
  }
  SCPURINV& Bereit(const std::string& menu = "755") {
    SCPURINV& p = Start(menu);
    p.pfSetzen(2402, 50, "fibu");
    return p;
  }
  // A fresh start inside a table of cases: the locks of the last run are
  // released and the transfer folder is emptied.
  void Neu() {
    if (h) DbsUnlockDB(h);
    TearDown();
    fs::remove_all(co.root() / "fibu");
    SetUp();
  }
  std::string ini;
};

}  // namespace

TEST_F(Uebergabe, TargetListWithReferencesChecksAndFileNames) {
  Ziele755();
  recs.SetParameter("P755-04 ", Ziel("Zu viele", "X", {}, '5'));
  recs.SetParameter("P755-05a", "ohne Basis");
  recs.SetParameter("P755-06 ", Ziel("Verweis weg", "X", {"v.txt"}));
  recs.SetParameter("P755-06a", "[P465-99 ]");
  recs.SetParameter("P755-07 ", Ziel("Verweis weg 2", "X", {"w.txt"}));
  recs.SetParameter("P755-07a", "[P465-98 ]");
  recs.SetParameter("P755-08 ", Ziel("SAP", "SAPUEB", {"fffER.dat"}));
  recs.SetParameter("P755-08a", "ABC");
  recs.SetParameter("P756-00 ", Ziel("Anderes Programm", "X", {"x.txt"}));
  SCPURINV& p = Bereit();
  ASSERT_EQ(p.leseFIBUpar("755"), 3);
  std::vector<std::string> namen;
  for (long r = 0; r < p.FIBU.row_count(); ++r) namen.push_back(ff::TrimBlanks(p.FIBU.row(r).get_data(0)).str());
  // Both targets whose reference led nowhere are gone, the rows after them kept their order.
  EXPECT_EQ(namen, (std::vector<std::string>{"Basis", "CSV-Rechnungen", "Zwei Dateien", "SAP"}));
  EXPECT_EQ(p.FIBU.row(1).get_data(3).Left(15), "P465-11 CSV1.85");
  EXPECT_EQ(p.FIBU.row(2).column_size(2), 2);
  EXPECT_EQ(ff::TrimBlanks(p.FIBU.row(2).get_data(2, 1)), "zwei.txt");
  EXPECT_EQ(ff::TrimBlanks(p.FIBU.row(3).get_data(2, 0)), "ABCER.dat");
  EXPECT_EQ(Boxen(), (std::vector<std::string>{"F000007:P755-04", "F000007:P755-05a", "F000007:P465-99",
                                               "F000007:P465-98"}));
}

TEST_F(Uebergabe, SupplierTransferSkipsItsBaseRecords) {
  recs.SetParameter("P754-00 ", Ziel("Basis", "B", {"b.txt"}));
  recs.SetParameter("P754-00x", "Einstellung der Basis");
  recs.SetParameter("P754-01 ", Ziel("Kreditoren", "KRED", {"kred.txt"}));
  SCPURINV& p = Bereit("754");
  ASSERT_EQ(p.leseFIBUpar("754"), 0);
  EXPECT_EQ(ff::TrimBlanks(p.FIBU.row(0).get_data(0)), "Kreditoren");
  EXPECT_EQ(p.holeFIBU(0, 1), 0);
  EXPECT_EQ(ff::TrimBlanks(p.pfText(2454, 20)), "KRED");
  EXPECT_EQ(Boxen(), std::vector<std::string>{});
}

TEST_F(Uebergabe, MissingRecordsAndTheRunLock) {
  {
    SCPURINV& p = Bereit();
    EXPECT_EQ(p.leseFIBUpar("755"), -3);
    EXPECT_EQ(Boxen(), std::vector<std::string>{"F000007:P755-00"});
  }
  Ziele755();
  // Another workstation runs the transfer: it holds the lock record.
  long andere = co.App("OTHER");
  SCString gehalten = SCString("PlckFIBU");
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(andere, 1, 2, 1, gehalten, isn), 0u);
  SCPURINV& p = Bereit();
  EXPECT_EQ(p.leseFIBUpar("755"), -2);
  auto boxen = Boxen();
  ASSERT_FALSE(boxen.empty());
  EXPECT_EQ(boxen.back().substr(0, 8), "F755009:");
  DbsUnlock(andere, 1, 0, 0);
  rt::ApplScope zurueck(h);
  EXPECT_EQ(p.leseFIBUpar("755"), 2);
}

TEST_F(Uebergabe, KindOfTheChosenTarget) {
  struct Fall {
    std::string einstellung, f8;
    long art;
    std::string pf2261, pf2266;
  };
  const std::vector<Fall> faelle = {
      {"P465-4  ", "", 3, "", ""},
      {"P755-10a1234XY", "", 10, "1234", "XY"},
      {"P755-07a" + std::string(11, ' ') + "5678ZZ", "Y", 7, "5678", "ZZ"},
      {"P755-07a" + std::string(11, ' ') + "5678ZZ", "", -1, "", ""},
      {"P465-11 CSV1.85", "", 1, "", ""},
      {"P465-11 CSV1.84", "", -1, "", ""},
      {"P755-08a", "", 8, "", ""},
      {"", "", -1, "", ""},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.einstellung + "/" + f.f8);
    ini = f.f8.empty() ? "" : "[PGM127-DIA]\nF8=" + f.f8 + "\n";
    Neu();
    SCPURINV& p = Bereit();
    p.FIBU.delete_all_rows();
    for (int i = 0; i < 3; ++i) {
      long r = p.FIBU.insert_row(-1);
      p.FIBU.row(r).set_data(0, "Ziel " + std::to_string(i));
      p.FIBU.row(r).set_data(1, "SKR" + std::to_string(i));
      p.FIBU.row(r).set_data(2, 0, "a.txt");
      p.FIBU.row(r).set_data(3, f.einstellung);
    }
    p.pfSetzen(2260, 8, "XXXXXXXX");
    EXPECT_EQ(p.holeFIBU(5, 1), 2);
    EXPECT_EQ(p.fibuArt, f.art);
    EXPECT_EQ(ff::TrimBlanks(p.pfText(2261, 4)), f.pf2261);
    EXPECT_EQ(ff::TrimBlanks(p.pfText(2266, 2)), f.pf2266);
    EXPECT_EQ(ff::TrimBlanks(p.pfText(2200, 40)), "Ziel 2");
    EXPECT_EQ(p.fibuPar.GetLength(), 128);
    EXPECT_TRUE(p.scriptDatei.str().ends_with("SKR2.KYR"));
  }
}

TEST_F(Uebergabe, WithoutTheInterfaceModule) {
  ini = "[INSTALLED]\n51=N\n";
  SetUp();
  Ziele755();
  SCPURINV& p = Bereit();
  ASSERT_EQ(p.leseFIBUpar("755"), 2);
  EXPECT_EQ(p.holeFIBU(2, 0), 0);
  EXPECT_EQ(Boxen(), std::vector<std::string>{"F755001:"});
  p.pgmNr = 754;
  EXPECT_EQ(p.holeFIBU(0, 0), -1);
  EXPECT_EQ(Boxen().back(), "F935007:");
  p.pgmNr = 755;
  p.FIBU.delete_all_rows();
  EXPECT_EQ(p.holeFIBU(0, 0), -2);
  EXPECT_EQ(Boxen().back(), "F754001:P755-nn");
}

TEST_F(Uebergabe, SelectionStartValuesAndPG157) {
  recs.SetParameter("PG157   ", "XXX" + std::string("DE0815471100") + "ABC");
  SCPURINV& p = Bereit();
  p.initFIBUauswahl();
  EXPECT_EQ(p.pfText(2400, 2), "10");
  EXPECT_EQ(p.pfText(2452, 2), "00");
  EXPECT_EQ(p.pfText(2604, 2), "11");
  EXPECT_EQ(p.pfText(1144, 2), "00");
  EXPECT_EQ(ff::CharAt(p.steuerSatzFIBU, 3), '0');
  // Characters 12-26 of the PG157 record into 26-40 of the control record.
  EXPECT_EQ(ff::MidPadded(p.steuerSatzFIBU, 26, 15), ff::FitLeft("DE0815471100ABC", 15));
}

namespace {

// A script that writes line kind, a running count and the file number it
// is given in TextD[2] of its own choosing: the file number comes from the
// line kind ("F1", "F2"), the length from characters 5-8 it sets.
const char* kZeilenSkript = R"(
local s = data.TextD[0]
local art = string.sub(s, 1, 2)
local datei = string.sub(art, 2, 2)
if art == "L1" then
  data.TextD[1] = "0123456789A\nxyz"
  data.TextD[0] = string.sub(s, 1, 3) .. "1" .. "  10" .. string.sub(s, 9)
  return 0
end
if art == "X0" then
  data.TextD[0] = string.sub(s, 1, 3) .. " " .. string.sub(s, 5)
  data.TextD[1] = "nichts"
  return 0
end
if art == "E9" then return 3 end
data.TextD[1] = art .. ";Zeile\r\n"
data.TextD[0] = string.sub(s, 1, 3) .. datei .. "  -1" .. string.sub(s, 9)
return 0
)";

}  // namespace

TEST_F(Uebergabe, LinesGoToTheFilesTheScriptChooses) {
  Ziele755();
  co.File("kyr/ZWEI.KYR", kZeilenSkript);
  co.File("kyr/CSVRE.KYR", kZeilenSkript);
  co.File("kyr/BASIS.KYR", "error('nie')");
  SCPURINV& p = Bereit();
  ASSERT_EQ(p.leseFIBUpar("755"), 2);
  // The base target writes nothing and runs no script.
  ASSERT_EQ(p.holeFIBU(0, 1), 0);
  EXPECT_EQ(p.schreibFIBUzeile("F1", 0, 0, 0), 0);
  ASSERT_EQ(p.holeFIBU(2, 1), 2);
  EXPECT_EQ(p.pruefeErsteDatei(2), "1");
  ff::OverwriteAt(p.steuerSatzFIBU, 103, "1");
  for (const char* art : {"F1", "F2", "F1", "X0", "L1"}) EXPECT_EQ(p.schreibFIBUzeile(art, 2, 0, 0), 0) << art;
  // Trial run and skip: the script runs, nothing is written.
  EXPECT_EQ(p.schreibFIBUzeile("F2", 2, 1, 0), 0);
  EXPECT_EQ(p.schreibFIBUzeile("F2", 2, 0, 1), 0);
  EXPECT_EQ(ff::CharAt(p.steuerSatzFIBU, 103), ' ');
  EXPECT_EQ(p.schreibFIBUzeile("F3", 2, 0, 0), -3);
  EXPECT_EQ(Boxen().back().substr(0, 8), "F755010:");
  EXPECT_EQ(p.schreibFIBUzeile("E9", 2, 0, 0), 1);
  EXPECT_FALSE(co.ReadFile("prot/EKA-FEHL.DAT").empty());
  EXPECT_EQ(p.dateiSchliessen(), 0);
  // Length 10 with a line feed at 12 writes 12 characters.
  EXPECT_EQ(co.ReadFile("fibu/eins.txt"), "F1;Zeile\r\nF1;Zeile\r\n0123456789A\n");
  EXPECT_EQ(co.ReadFile("fibu/zwei.txt"), "F2;Zeile\r\n");
  EXPECT_EQ(p.pruefeErsteDatei(2), " ");
}

TEST_F(Uebergabe, CsvFilesAreNumberedFromTheSettingsRecord) {
  struct Fall {
    std::string gespeichert, datei, danach;
  };
  for (const Fall& f : std::vector<Fall>{{"00000041", "Invoice00000042.CSV", "00000042"},
                                         {"99999999", "Invoice00000001.CSV", "00000001"}}) {
    SCOPED_TRACE(f.gespeichert);
    Neu();
    Ziele755(f.gespeichert);
    co.File("kyr/CSVRE.KYR", kZeilenSkript);
    SCPURINV& p = Bereit();
    ASSERT_EQ(p.leseFIBUpar("755"), 2);
    ASSERT_EQ(p.holeFIBU(1, 1), 1);
    ASSERT_EQ(p.fibuArt, 1);
    EXPECT_EQ(p.schreibFIBUzeile("F1", 1, 0, 0), 0);
    EXPECT_EQ(p.dateiSchliessen(), 0);
    EXPECT_EQ(co.ReadFile("fibu/" + f.datei), "F1;Zeile\r\n");
    EXPECT_EQ(recs.Parameter("P465-11 ")->substr(15, 8), f.danach);
  }
}

TEST_F(Uebergabe, UnreadableRunningNumberStopsTheRun) {
  Ziele755("0000004X");
  co.File("kyr/CSVRE.KYR", kZeilenSkript);
  SCPURINV& p = Bereit();
  ASSERT_EQ(p.leseFIBUpar("755"), 2);
  ASSERT_EQ(p.holeFIBU(1, 1), 1);
  EXPECT_EQ(p.schreibFIBUzeile("F1", 1, 0, 0), -1);
  EXPECT_EQ(Boxen(), std::vector<std::string>{"F755013:P465-11|0"});
  EXPECT_EQ(p.dateiHandle, 0);
  EXPECT_FALSE(fs::exists(co.root() / "fibu" / "Invoice***.CSV"));
  EXPECT_EQ(recs.Parameter("P465-11 ")->substr(15, 8), "0000004X");
}

TEST_F(Uebergabe, FolderTest) {
  co.File("keinordner", "eine Datei");
  SCPURINV& p = Bereit();
  EXPECT_NE(p.dateiOeffnen("fibu", "???"), 0);
  EXPECT_FALSE(fs::exists(co.root() / "fibu" / "TestFB.fil"));
  EXPECT_EQ(Boxen(), std::vector<std::string>{});
  // An empty folder tests in the current folder.
  EXPECT_NE(p.dateiOeffnen("  ", "???"), 0);
  EXPECT_FALSE(fs::exists(co.root() / "TestFB.fil"));
  EXPECT_EQ(p.dateiOeffnen("keinordner", "???"), 0);
  auto boxen = Boxen();
  ASSERT_EQ(boxen.size(), 1u);
  EXPECT_EQ(boxen[0].substr(0, 4), "F755");
  EXPECT_NE(boxen[0].find("keinordner\\TestFB.fil"), std::string::npos);
  EXPECT_NE(boxen[0].find("Open"), std::string::npos);
}

TEST_F(Uebergabe, OkFileHandsTheTransferOverAndBlocksTheNextRun) {
  for (bool mitMail : {false, true}) {
    SCOPED_TRACE(mitMail);
    ini = std::string("[PGM127-SAP]\nOKDATEI=1\n") + (mitMail ? "EMAIL=fibu@example.org\n" : "");
    Neu();
    recs.SetParameter("P755-00 ", Ziel("Basis", "BASIS", {"basis.txt"}));
    recs.SetParameter("P755-08 ", Ziel("SAP", "SAP", {"sap.txt"}));
    recs.SetParameter("P755-08a", "");
    SCPURINV& p = Bereit();
    ASSERT_EQ(p.leseFIBUpar("755"), 1);
    ASSERT_EQ(p.holeFIBU(1, 1), 1);
    ASSERT_EQ(p.fibuArt, 8);
    EXPECT_EQ(p.pruefeOKDatei(), 0);
    // No transfer file: no hand-over.
    EXPECT_EQ(p.schreibOKDatei(), 0);
    co.File("fibu/sap.txt", "daten");
    EXPECT_EQ(p.schreibOKDatei(), 1);
    EXPECT_TRUE(fs::exists(co.root() / "fibu" / "ok.txt"));
    EXPECT_EQ(p.pruefeOKDatei(), 1);
    EXPECT_EQ(p.okDateiErlaubt, 0);
    EXPECT_EQ(p.schreibOKDatei(), 0);
    auto boxen = Boxen();
    ASSERT_FALSE(boxen.empty());
    EXPECT_EQ(boxen.back().substr(0, 8), "F755014:");
    EXPECT_EQ(co.Captured("mail").size(), mitMail ? 1u : 0u);
  }
}

TEST_F(Uebergabe, FileFormatOfTargetP75502MustMatchItsName) {
  recs.SetParameter("P755-00 ", Ziel("Basis", "BASIS", {"basis.txt"}));
  recs.SetParameter("P755-02 ", Ziel("DATEV", "DATEV", {"ex.DF2"}));
  recs.SetParameter("P755-02a", std::string(66, ' ') + "DF1");
  SCPURINV& p = Bereit();
  EXPECT_EQ(p.leseFIBUpar("755"), 0);
  EXPECT_EQ(Boxen(), std::vector<std::string>{"F000007:P755-02a"});
}

TEST_F(Uebergabe, KindThreeStartsAFilePerSite) {
  recs.SetParameter("P755-00 ", Ziel("Basis", "BASIS", {"basis.txt"}));
  recs.SetParameter("P755-03 ", Ziel("Je Standort", "ZWEI", {"ex.txt"}));
  recs.SetParameter("P755-03a", "[P465-4  ]");
  recs.SetParameter("P465-4  ", std::string(74, ' ') + "1");
  co.File("kyr/ZWEI.KYR", kZeilenSkript);
  SCPURINV& p = Bereit();
  ASSERT_EQ(p.leseFIBUpar("755"), 1);
  ASSERT_EQ(p.holeFIBU(1, 1), 1);
  ASSERT_EQ(p.fibuArt, 3);
  for (const char* ort : {"A1", "A1", "B2"}) {
    p.setToScs(106, 105, ort);
    EXPECT_EQ(p.schreibFIBUzeile("F1", 1, 0, 0), 0);
  }
  p.dateiSchliessen();
  EXPECT_EQ(co.ReadFile("fibu/ex.txtA1"), "F1;Zeile\r\nF1;Zeile\r\n");
  EXPECT_EQ(co.ReadFile("fibu/ex.txtB2"), "F1;Zeile\r\n");
}

TEST_F(Uebergabe, TaxDifferenceLinesCarryOneHalfEach) {
  struct Fall {
    long gutschrift, haelfte;
    double betrag;
  };
  SCPURINV& p = Bereit();
  p.setToScs(125, 18, "EUR");
  p.SetToDOUBLE(125, 19, 1);
  auto slot = [](const SCString& s, long pos) { return ff::Number(ff::MidPadded(s, pos, 15)); };
  for (const Fall& f : std::vector<Fall>{{0, 1, 19}, {0, 2, -3}, {1, 1, -19}, {1, 2, 3}}) {
    SCOPED_TRACE(std::to_string(f.gutschrift) + "/" + std::to_string(f.haelfte));
    p.gutschrift = f.gutschrift;
    p.b260 = SCString(300, ' ');
    for (long pos = 15; pos <= 150; pos += 15) ff::OverwriteAt(p.b260, pos, ff::FitRight("7.00", 15));
    ff::OverwriteAt(p.b260, 135, ff::FitRight("19.00", 15));
    ff::OverwriteAt(p.b260, 150, ff::FitRight("3.00", 15));
    p.steuerZeileFIBU(1, f.haelfte);
    EXPECT_DOUBLE_EQ(slot(p.b260, 60), f.betrag);
    EXPECT_DOUBLE_EQ(slot(p.b260, 75), f.betrag);
    for (long pos : {15L, 30L, 45L, 90L, 105L, 120L}) EXPECT_DOUBLE_EQ(slot(p.b260, pos), 0) << pos;
    EXPECT_DOUBLE_EQ(slot(p.b260, 135), 19);
    for (long pos = 15; pos <= 150; pos += 15) EXPECT_DOUBLE_EQ(slot(p.b1260, pos), slot(p.b260, pos)) << pos;
    EXPECT_EQ(p.b10260, p.b260);
    EXPECT_EQ(p.b11260, p.b1260);
  }
}
