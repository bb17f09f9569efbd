// Runs of menu 488 over a small company: two delivery notes (two
// movements of one part merged into one LFD line, a packaging position whose
// packages follow as 650 lines, a second order), an invoice with a surcharge
// line and a freight line; the transfer files against their golden copies,
// the transferred marks, the protocol list and the traces. Then the position
// kinds, the invoice-line lookup and the repeat question; a delivery contract
// with packaging levels 24/27/38, with and without load-carrier splitting
// (customer field 260), against golden files of their own.
#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "erptest/company.h"
#include "erptest/records.h"
#include "frame/fields.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/script.h"

namespace {

using erptest::Records;
using FieldValuesList = erptest::FieldValues;
using erptest::TestCompany;

const char* const kIni =
    "[GLOBALS]\nGV_bukennz=\"-+        K\"\nGV_rest=\"KSGZTAF\"\n[EDIOUT]\nDFUE-SW=1\nPath1=EDI\nKunde=A\n"
    "Produkt=PROD\nVerpackung=VERP\nFracht=1\nSysLog=1\n";

std::string Golden(const std::string& name) {
  std::ifstream in(std::filesystem::path(ERP_SOURCE_ROOT) / "modules/ediout/tests/golden" / name, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The demo-like company of the runs: customer K100 (kind A), parts T-100
// (product, 100 per package), T-200 (product) and PAL (packaging).
struct Firma {
  explicit Firma(const std::string& weiteres = "");
  // Menu 488 with the script; the boxes shown ("KEY" each).
  std::vector<std::string> Lauf(const std::string& script);
  std::string Datei(const std::string& name) const {
    const auto p = co.root() / "EDI" / name;
    return std::filesystem::exists(p) ? co.ReadFile("EDI/" + name) : "<fehlt>";
  }
  std::vector<std::string> Spuren() const {
    std::vector<std::string> out;
    for (const auto& e : co.Captured("syslog")) out.push_back(e.data.at("source") + " " + e.text);
    return out;
  }
  TestCompany co;
  Records recs{co};
};

void Bereich(Records& recs, const char* key, const char* letzte) {
  std::string satz = std::string(key) + std::string(128 - std::string(key).size(), ' ');
  satz.replace(8, 9, letzte);
  satz.replace(17, 9, "        1");
  satz.replace(27, 9, "999999999");
  recs.Raw(1, satz);
}

// t100: the packaging fields of part T-100; kunde: further fields of K100.
void Stammdaten(Records& recs, const FieldValuesList& t100 = {{70, "100"}}, const FieldValuesList& kunde = {}) {
  Bereich(recs, "NK488PN", "000000040");
  FieldValuesList k100 = {{3, "K100"}, {4, "Muster GmbH"}, {8, "A"}, {13, "Hauptstr. 1"}, {14, "D"}, {15, "89073"},
                          {16, "Ulm"}, {58, "LIEF-77"}};
  k100.insert(k100.end(), kunde.begin(), kunde.end());
  recs.Rec(41, k100);
  for (const char* auftrag : {"4711", "4712"})
    recs.Rec(38, {{1, auftrag}, {13, "K100"}, {19, "BESTELL-1"}, {148, " "}, {162, "W1"}, {163, "TOR5"},
                  {167, "20260320"}, {168, "0800"}});
  FieldValuesList teil = {{3, "T-100"}, {4, "Welle"}, {24, "2"}, {57, "Stahl"}};
  teil.insert(teil.end(), t100.begin(), t100.end());
  recs.Rec(6, teil);
  recs.Rec(6, {{3, "T-200"}, {4, "Flansch"}, {24, "1.5"}});
  recs.Rec(6, {{3, "PAL"}, {4, "Palette"}, {24, "20"}});
  for (const char* teil : {"T-100", "T-200"}) recs.Rec(27, {{1, teil}, {36, "PROD"}});
  recs.Rec(27, {{1, "PAL"}, {36, "VERP"}});
  recs.Rec(83, {{1, "0"}, {2, "K100"}, {3, "T-100"}, {4, "KT-100"}});
}

void Position(Records& recs, const char* auftrag, const char* pos, const char* teil) {
  recs.Rec(47, {{1, "K"}, {9, "K"}, {10, auftrag}, {11, pos}, {12, "0"}, {13, teil}, {14, "K100"}});
  recs.Rec(23, {{7, teil}, {9, "K"}, {11, auftrag}, {12, pos}, {17, "K100"}, {40, "0"}});
}

void Bewegung(Records& recs, const char* ls, const char* auftrag, const char* pos, const char* teil,
              const char* menge) {
  static long laufendeNr = 0;
  recs.Rec(22, {{2, "20260316"}, {10, std::to_string(++laufendeNr)}, {3, "1030"}, {5, teil}, {7, "AK"}, {8, "-"}, {9, "K"}, {16, "K100"}, {18, "K"}, {19, auftrag},
                {20, pos}, {24, menge}, {39, "0"}, {40, "L"}, {41, ls}});
}

// An invoice line: invoice, sequence, kind, order position, delivery note, amounts.
unsigned long Zeile(Records& recs, const char* seq, const char* art, const char* pos, const char* netto,
                    const char* steuer) {
  return recs.Rec(50, {{1, "20260316"}, {3, seq}, {5, art}, {8, "4711"}, {9, pos}, {10, "0"}, {19, "260316"},
                       {20, "900001"}, {23, "5001"}, {29, "100"}, {35, "19"}, {40, "1"}, {85, netto},
                       {86, netto}, {88, steuer}});
}

void Belege(Records& recs) {
  Position(recs, "4711", "10", "T-100");
  Position(recs, "4711", "20", "T-100");
  Position(recs, "4711", "30", "PAL");
  Position(recs, "4712", "10", "T-200");
  Bewegung(recs, "5001", "4711", "10", "T-100", "150");
  Bewegung(recs, "5001", "4711", "20", "T-100", "100");
  Bewegung(recs, "5001", "4711", "30", "PAL", "3");
  Bewegung(recs, "5002", "4712", "10", "T-200", "20");
  Zeile(recs, "1", " ", "10", "300", "57");
  Zeile(recs, "2", " ", "20", "200", "38");
  Zeile(recs, "3", "Z", "20", "5", "0.95");
  Zeile(recs, "4", "F", "", "10", "1.90");
  recs.Rec(50, {{1, "20260316"}, {3, "999999"}, {4, "S"}, {20, "900001"}, {23, "5001"}});
}

Firma::Firma(const std::string& weiteres) {
  co.Ini("ERP.INI", kIni + weiteres);
  std::filesystem::create_directories(co.root() / "EDI");
  Stammdaten(recs);
  Belege(recs);
}

std::vector<std::string> Firma::Lauf(const std::string& script) {
  co.Run("EDIOUT", {.menu = "488"}, script);
  if (std::getenv("EDIOUT_GOLDEN"))
    for (const char* name : {"LFSCH.DAT", "RGDAT.DTA"})
      std::filesystem::copy_file(co.root() / "EDI" / name, std::string(std::getenv("EDIOUT_GOLDEN")) + "/" + name,
                                 std::filesystem::copy_options::overwrite_existing);
  std::vector<std::string> out;
  for (const auto& b : co.Captured("box")) out.push_back(b.data.at("key"));
  return out;
}

// The transfer file of a run against its golden copy (EDIOUT_GOLDEN set:
// the file is copied there instead, to renew the golden copy).
void WieGolden(const TestCompany& co, const std::string& name, const std::string& golden) {
  if (std::getenv("EDIOUT_GOLDEN"))
    std::filesystem::copy_file(co.root() / "EDI" / name, std::string(std::getenv("EDIOUT_GOLDEN")) + "/" + golden,
                               std::filesystem::copy_options::overwrite_existing);
  EXPECT_EQ(co.ReadFile("EDI/" + name), Golden(golden));
}

const char* const kBereich = "enter 1=\"   5001\" 2=\"   5002\"\nend\nevent 110\n";

TEST(EdioutLauf488, TwoDeliveryNotesAndTheirInvoiceEqualTheGoldenFiles) {
  Firma f;
  EXPECT_EQ(f.Lauf(kBereich), std::vector<std::string>{});
  EXPECT_EQ(f.Datei("LFSCH.DAT"), Golden("LFSCH.DAT"));
  EXPECT_EQ(f.Datei("RGDAT.DTA"), Golden("RGDAT.DTA"));
  // both product lines of the invoice are marked transferred, the others not
  for (const char* seq : {"1", "2"}) {
    auto z = f.recs.Find(50, 1, {{20, "900001"}, {1, "20260316"}, {3, seq}});
    ASSERT_TRUE(z.has_value());
    EXPECT_EQ(f.recs.Field(50, *z, 125), "1") << seq;
  }
  auto z = f.recs.Find(50, 1, {{20, "900001"}, {1, "20260316"}, {3, "4"}});
  EXPECT_EQ(f.recs.Field(50, *z, 125), "");
  // three packages drew three numbers
  auto nk = f.recs.Find(1, 1, {{1, "NK488PN"}});
  ASSERT_TRUE(nk.has_value());
  EXPECT_EQ(nk->substr(8, 9), "000000043");
  const auto spuren = f.Spuren();
  const std::vector<std::string> erwartet = {
      "EDIOUT-7 Anr/Pos:   4711/   10, Typ:K",
      "EDIOUT-9 Teil:T-100                    , Tart:1",
      "EDIOUT BEW:4711       /   10/   0 LiNr:   5001 UEB-LiNr:   5001 UEB-ReNr: 900001",
      "EDIOUT-11 Ende Anr/Ponr:   4711/   30, Ztyp:K",
      "EDIOUT BEW:4712       /   10/   0 LiNr:   5002 UEB-LiNr:   5002 UEB-ReNr:-------",
  };
  for (const auto& e : erwartet) EXPECT_NE(std::find(spuren.begin(), spuren.end(), e), spuren.end()) << e;
}


std::vector<std::string> DruckZeilen(const TestCompany& co, const std::string& element) {
  std::vector<std::string> out;
  for (const auto& e : co.Captured("print"))
    if (e.data.count("event") && e.data.at("event") == "line" && e.data.count("line") && e.data.at("line") == element)
      out.push_back(e.text);
  return out;
}

TEST(EdioutLauf488, ProtocolLinesPerProductPackagingAndFreightLine) {
  Firma f;
  f.Lauf(kBereich);
  // three products (two of them merged into one LFD line), one packaging
  // position, one freight line; the delivery-note count on the product lines
  const auto produkte = DruckZeilen(f.co, "100");
  ASSERT_EQ(produkte.size(), 3u);
  EXPECT_NE(produkte[0].find("T-100"), std::string::npos);
  EXPECT_NE(produkte[0].find("     1"), std::string::npos);
  EXPECT_NE(produkte[2].find("     2"), std::string::npos);
  EXPECT_EQ(DruckZeilen(f.co, "110").size(), 1u);
  EXPECT_EQ(DruckZeilen(f.co, "120").size(), 1u);
}

TEST(EdioutLauf488, InvoiceSentBeforeIsAskedForAndDeclinedOncePerDeliveryNote) {
  const struct {
    const char* ini;
    const char* antwort;
    long fragen;
    bool wieder;  // the invoice lines are written again
  } faelle[] = {
      {"", "box Q488001 no\n", 1, false},
      // a yes is not remembered: the invoice's next position asks again
      {"", "box Q488001 yes\nbox Q488001 yes\n", 2, true},
      // a batch file configured: no question, the lines again
      {"Batch=EDI\\FEHLT.TXT\n", "", 0, true},
  };
  for (const auto& fall : faelle) {
    Firma f(fall.ini);
    f.Lauf(kBereich);
    const std::string erste = f.Datei("RGDAT.DTA");
    ASSERT_EQ(erste.size(), 2u * 981);
    const auto boxen = f.Lauf(std::string(fall.antwort) + kBereich);
    EXPECT_EQ(std::count(boxen.begin(), boxen.end(), "Q488001"), fall.fragen) << fall.antwort;
    const std::string rgd = f.Datei("RGDAT.DTA");
    EXPECT_EQ(rgd.size(), (fall.wieder ? 4u : 2u) * 981) << fall.antwort;
    // the delivery-note file takes the lines again in every case
    EXPECT_EQ(f.Datei("LFSCH.DAT").size(), 2u * 4096) << fall.antwort;
  }
}

TEST(EdioutLauf488, SurchargeLineOfItsOwnWithZSatzAndExcludedFreight) {
  Firma f("ZSatz=Y\n");
  // a second freight line marked "not transferred" (second character of field 6)
  f.recs.Rec(50, {{1, "20260316"}, {3, "5"}, {5, "F"}, {6, " S"}, {20, "900001"}, {23, "5001"}, {86, "99"},
                  {88, "9"}});
  f.Lauf(kBereich);
  const std::string rgd = f.Datei("RGDAT.DTA");
  ASSERT_EQ(rgd.size(), 3u * 981);
  auto feld = [&](long zeile, long pos, long len) { return rgd.substr(zeile * 981 + pos - 1, len); };
  // freight of 10.00 only, in the first line
  EXPECT_EQ(feld(0, 638, 13), "0000000001000");
  EXPECT_EQ(feld(0, 625, 13), "0000000031000");
  // line 2 unchanged by the surcharge, line 3 the surcharge line itself
  EXPECT_EQ(feld(1, 625, 13), "0000000020000");
  EXPECT_EQ(feld(1, 777, 1), " ");
  EXPECT_EQ(feld(2, 625, 13), "0000000000500");
  EXPECT_EQ(feld(2, 24, 3), "020");
}

TEST(EdioutLauf488, PositionFaultsShowTheirMessagesAndDropOrSkip) {
  const struct {
    const char* fall;
    std::vector<std::string> boxen;
    long lfdZeilen;
  } faelle[] = {
      // the disposition of position 4711/10 is missing: the document is dropped,
      // its further movements are taken as a document again
      {"dispo", {"F442003"}, 2},
      // the movement of a position of kind 2 ("G"): no line, no message
      {"art", {}, 2},
      // a movement whose position does not exist (end of the table): message, then on
      {"position", {"F574001"}, 2},
  };
  for (const auto& fall : faelle) {
    TestCompany co;
    co.Ini("ERP.INI", kIni);
    std::filesystem::create_directories(co.root() / "EDI");
    Records recs(co);
    Stammdaten(recs);
    const std::string f = fall.fall;
    if (f == "dispo") {
      recs.Rec(47, {{1, "K"}, {9, "K"}, {10, "4711"}, {11, "10"}, {12, "0"}, {13, "T-100"}, {14, "K100"}});
    } else if (f == "art") {
      recs.Rec(47, {{1, "G"}, {9, "K"}, {10, "4711"}, {11, "10"}, {12, "0"}, {13, "T-100"}, {14, "K100"}});
      recs.Rec(23, {{7, "T-100"}, {9, "K"}, {11, "4711"}, {12, "10"}, {17, "K100"}, {40, "0"}});
    }
    if (f != "position") Position(recs, "4711", "20", "T-100");
    Position(recs, "4712", "10", "T-200");
    Bewegung(recs, "5001", "4711", f == "position" ? "90" : "10", "T-100", "150");
    Bewegung(recs, "5001", "4711", "20", "T-100", "100");
    Bewegung(recs, "5002", "4712", "10", "T-200", "20");
    if (f == "position") Position(recs, "4711", "20", "T-100");
    co.Run("EDIOUT", {.menu = "488"}, kBereich);
    std::vector<std::string> boxen;
    for (const auto& b : co.Captured("box")) boxen.push_back(b.data.at("key"));
    EXPECT_EQ(boxen, fall.boxen) << f;
    const std::string lfd = co.ReadFile("EDI/LFSCH.DAT");
    EXPECT_EQ(static_cast<long>(std::count(lfd.begin(), lfd.end(), '\n')), fall.lfdZeilen) << f;
    EXPECT_EQ(lfd.substr(0, 3), "LFD") << f;
  }
}


// A delivery note of one position (T-100, 100 pieces, order 4713) under the
// delivery contract of K100 with package data: mesh boxes GIBO (4 boxes
// each), boxes KART (10 pieces each), covers DECK; the contract's call-off
// order reference ABRUF-0815. kunde: further fields of K100.
struct Vertragslauf {
  explicit Vertragslauf(const FieldValuesList& kunde = {}) {
    co.Ini("ERP.INI",
           "[GLOBALS]\nGV_bukennz=\"-+        K\"\nGV_rest=\"KSGZTAF\"\n[EDIOUT]\nDFUE-SW=1\nPath1=EDI\n"
           "WaUnterVerpackung=1\nWaZusatzVerpackung=1\n");
    std::filesystem::create_directories(co.root() / "EDI");
    Stammdaten(recs, {{70, "100"}}, kunde);
    recs.Rec(38, {{1, "4713"}, {13, "K100"}, {148, "A"}, {161, "T-100"}, {162, "W1"}, {163, "TOR5"}});
    for (const char* teil : {"GIBO", "KART", "DECK"}) recs.Rec(6, {{3, teil}, {4, teil}, {24, "5"}});
    recs.Rec(143, {{1, "K100"}, {2, "W1"}, {3, "TOR5"}, {4, "T-100"}, {6, "ABRUF-0815"}, {24, "GIBO"}, {25, "4"},
                   {27, "KART"}, {28, "10"}, {38, "DECK"}, {41, "1"}});
    Position(recs, "4713", "10", "T-100");
    Bewegung(recs, "6001", "4713", "10", "T-100", "100");
    co.Run("EDIOUT", {.menu = "488"}, "enter 1=\"   6001\" 2=\"   6001\" 22=\"0\"\nend\nevent 110\n");
    for (const auto& b : co.Captured("box")) boxen.push_back(b.data.at("key"));
  }
  TestCompany co;
  Records recs{co};
  std::vector<std::string> boxen;
};

TEST(EdioutLauf488, ContractWithPackageDataListsItsLoadCarrierInnerAndAdditionalPackaging) {
  // no product groups set: the packaging comes from the delivery contract
  Vertragslauf v;
  EXPECT_EQ(v.boxen, std::vector<std::string>{});
  const TestCompany& co = v.co;
  const std::string datei = co.ReadFile("EDI/LFSCH.DAT");
  ASSERT_GE(datei.size(), 1392u);
  auto feld = [&](long pos, long len) { return datei.substr(pos - 1, len); };
  EXPECT_EQ(feld(1, 3), "LFD");
  // the three levels: 3 mesh boxes, 10 boxes, 3 covers
  EXPECT_EQ(feld(451, 17), "0000000000003GIBO");
  EXPECT_EQ(feld(519, 17), "0000000000010KART");
  EXPECT_EQ(feld(587, 17), "0000000000003DECK");
  // the package lines follow the delivery-note line
  EXPECT_EQ(datei.substr(1392, 4), "650,");
  EXPECT_EQ(DruckZeilen(co, "110").size(), 3u);
}


TEST(EdioutLauf488, DeliveryNoteSentBeforeKeepsItsFirstDatesAndPackageNumbers) {
  Firma f;
  // the history of the first transmission: the LFD line of position 20 and
  // the package line stored under the packaging position 30
  std::string lfd(1390, ' '), paket(654, ' ');
  lfd.replace(0, 3, "LFD");
  lfd.replace(160, 10, "2512312359");
  paket.replace(0, 4, "650,");
  paket.replace(15, 9, "000000777");
  paket.replace(444, 9, "000000778");
  f.recs.Rec(173, {{1, "5001"}, {2, "4711"}, {3, "20"}, {4, "0"}, {5, "1"}, {15, "LFD"}, {16, lfd}, {43, "X"}});
  // a position's first history record leads its package records
  f.recs.Rec(173, {{1, "5001"}, {2, "4711"}, {3, "30"}, {4, "0"}, {5, "1"}, {15, "LFD"}, {16, lfd}, {43, "X"}});
  f.recs.Rec(173, {{1, "5001"}, {2, "4711"}, {3, "30"}, {4, "0"}, {5, "2"}, {15, "650"}, {16, paket}, {43, "X"}});
  f.Lauf(kBereich);
  const std::string datei = f.Datei("LFSCH.DAT");
  ASSERT_EQ(datei.size(), 4096u);
  // the delivery-note line: date and time of the first transmission
  EXPECT_EQ(datei.substr(160, 10), "2512312359");
  // the first package line is the stored one with its numbers
  EXPECT_EQ(datei.substr(1392, 4), "650,");
  EXPECT_EQ(datei.substr(1392 + 15, 9), "000000777");
  EXPECT_EQ(datei.substr(1392 + 444, 9), "000000778");
  // the protocol lines of the delivery note sent before carry "*"
  const auto produkte = DruckZeilen(f.co, "100");
  ASSERT_EQ(produkte.size(), 3u);
  EXPECT_NE(produkte[1].find('*'), std::string::npos);
}


TEST(EdioutLauf488, ContractTypesChooseTheFileAndMixedDocumentsEndTheRun) {
  const struct {
    const char *erster, *zweiter, *lsNrKopf;
    std::vector<std::string> boxen;
    const char* datei;
    long zeilen;
  } faelle[] = {
      // consignment (P) without the order's delivery-note number: JLFSCH.DAT;
      // a second order of another type in the delivery note ends the run
      {"P", "A", "", {"F488001"}, "JLFSCH.DAT", 1},
      // with it: TFSCH.DAT, each line written at once
      {"P", "P", "EXT-9", {}, "TFSCH.DAT", 2},
      // delivery contract wanted (A) but none found: dropped; a P order then ends the run
      {"A", "P", "", {"F488003", "F488002"}, "", 0},
      // T: the contract is searched per position; without one the lines still go out
      {"T", "T", "", {"F488003", "F488003"}, "TFSCH.DAT", 2},
      // M: one delivery-note line, the same part of both orders merged
      {"M", "M", "", {}, "LFSCH.DAT", 1},
  };
  for (const auto& fall : faelle) {
    TestCompany co;
    co.Ini("ERP.INI", kIni);
    std::filesystem::create_directories(co.root() / "EDI");
    Records recs(co);
    Stammdaten(recs);
    const char* buchstaben[] = {fall.erster, fall.zweiter};
    for (int i = 0; i < 2; ++i) {
      const std::string auftrag = i == 0 ? "4721" : "4722";
      recs.Rec(38, {{1, auftrag}, {13, "K100"}, {148, buchstaben[i]}, {161, "T-100"}, {162, "W1"}, {163, "TOR5"},
                    {166, fall.lsNrKopf}});
      Position(recs, auftrag.c_str(), "10", "T-100");
      Bewegung(recs, "5001", auftrag.c_str(), "10", "T-100", "10");
    }
    co.Run("EDIOUT", {.menu = "488"}, "enter 1=\"   5001\" 2=\"   5001\" 22=\"0\"\nend\nevent 110\n");
    std::vector<std::string> boxen;
    for (const auto& b : co.Captured("box")) boxen.push_back(b.data.at("key"));
    const std::string art = std::string(fall.erster) + fall.zweiter + fall.lsNrKopf;
    EXPECT_EQ(boxen, fall.boxen) << art;
    for (const char* name : {"LFSCH.DAT", "JLFSCH.DAT", "TFSCH.DAT"}) {
      const auto pfad = co.root() / "EDI" / name;
      if (std::string(name) != fall.datei) {
        EXPECT_TRUE(!std::filesystem::exists(pfad) || std::filesystem::file_size(pfad) == 0) << art << name;
        continue;
      }
      const std::string inhalt = co.ReadFile(std::string("EDI/") + name);
      EXPECT_EQ(static_cast<long>(inhalt.size() / 1392), fall.zeilen) << art;
    }
  }
}


TEST(EdioutLauf488, EveryInvoiceOfTheRunGetsItsFreight) {
  Firma f;
  // invoice 900002 for the second delivery note, with a freight line of its own
  for (const auto& z : std::vector<FieldValuesList>{
           {{3, "1"}, {8, "4712"}, {9, "10"}, {23, "5002"}, {29, "20"}, {86, "40"}, {88, "7.60"}, {85, "40"}},
           {{3, "2"}, {5, "F"}, {23, "5002"}, {86, "8"}, {88, "1.52"}},
           {{3, "999999"}, {4, "S"}, {23, "5002"}}}) {
    erptest::FieldValues werte = {{1, "20260316"}, {20, "900002"}, {10, "0"}};
    werte.insert(werte.end(), z.begin(), z.end());
    f.recs.Rec(50, werte);
  }
  f.Lauf(kBereich);
  const std::string rgd = f.Datei("RGDAT.DTA");
  ASSERT_EQ(rgd.size(), 3u * 981);
  EXPECT_EQ(rgd.substr(0 * 981 + 637, 13), "0000000001000");
  EXPECT_EQ(rgd.substr(2 * 981 + 15, 8), "00900002");
  EXPECT_EQ(rgd.substr(2 * 981 + 637, 13), "0000000000800");
  EXPECT_EQ(rgd.substr(2 * 981 + 624, 13), "0000000004800");
}


TEST(EdioutLauf488, SetPartWithQuantitiesIsOutputAsItsMainPosition) {
  for (const char* setKennzeichen : {"5", " ", "ohne Hauptposition"}) {
    const bool ohneHaupt = std::string(setKennzeichen) == "ohne Hauptposition";
    if (ohneHaupt) setKennzeichen = "5";
    TestCompany co;
    co.Ini("ERP.INI", kIni);
    std::filesystem::create_directories(co.root() / "EDI");
    Records recs(co);
    Stammdaten(recs);
    // main position 10 (T-100) and its set part 10/1 (kind letter "S", T-200)
    if (!ohneHaupt) Position(recs, "4711", "10", "T-100");
    recs.Rec(47, {{1, "S"}, {9, "K"}, {10, "4711"}, {11, "10"}, {12, "1"}, {13, "T-200"}, {14, "K100"},
                  {46, setKennzeichen}});
    recs.Rec(23, {{7, "T-200"}, {9, "K"}, {11, "4711"}, {12, "10"}, {17, "K100"}, {40, "1"}});
    recs.Rec(22, {{2, "20260316"}, {10, "1"}, {5, "T-200"}, {7, "AK"}, {8, "-"}, {9, "K"}, {16, "K100"}, {18, "K"},
                  {19, "4711"}, {20, "10"}, {24, "4"}, {39, "1"}, {40, "L"}, {41, "5001"}});
    co.Run("EDIOUT", {.menu = "488"}, "enter 1=\"   5001\" 2=\"   5001\" 22=\"0\"\nend\nevent 110\n");
    const auto pfad = co.root() / "EDI" / "LFSCH.DAT";
    std::vector<std::string> boxen;
    for (const auto& b : co.Captured("box")) boxen.push_back(b.data.at("key"));
    if (ohneHaupt) {
      // no main position: the message, the document dropped
      EXPECT_EQ(boxen, (std::vector<std::string>{"F574001", "F000047"}));
      EXPECT_TRUE(!std::filesystem::exists(pfad) || std::filesystem::file_size(pfad) == 0);
    } else if (std::string(setKennzeichen) == "5") {
      // the main position's part goes out for the set part's movement
      const std::string lfd = co.ReadFile("EDI/LFSCH.DAT");
      ASSERT_EQ(lfd.size(), 1392u);
      EXPECT_EQ(lfd.substr(342, 5), "T-100");
    } else {
      // a set part without quantities is a kind-4 position: nothing goes out
      EXPECT_TRUE(!std::filesystem::exists(pfad) || std::filesystem::file_size(pfad) == 0);
    }
  }
}


TEST(EdioutLauf488, MovementAfterAnOrderChangeStillPassesTheSkipTests) {
  // contract type 9 (no contract, product groups set): the order change ends
  // the delivery note; the next movement is an invoice-only one ("1")
  for (const char* art : {"L", "1"}) {
    TestCompany co;
    co.Ini("ERP.INI", kIni);
    std::filesystem::create_directories(co.root() / "EDI");
    Records recs(co);
    Stammdaten(recs);
    Position(recs, "4711", "10", "T-100");
    Position(recs, "4712", "10", "T-200");
    Bewegung(recs, "5001", "4711", "10", "T-100", "10");
    recs.Rec(22, {{2, "20260316"}, {10, "99"}, {5, "T-200"}, {7, "AK"}, {8, "-"}, {9, "K"}, {16, "K100"},
                  {18, "K"}, {19, "4712"}, {20, "10"}, {24, "5"}, {39, "0"}, {40, art}, {41, "5001"}});
    co.Run("EDIOUT", {.menu = "488"}, "enter 1=\"   5001\" 2=\"   5001\" 22=\"0\"\nend\nevent 110\n");
    const std::string lfd = co.ReadFile("EDI/LFSCH.DAT");
    EXPECT_EQ(lfd.size(), (std::string(art) == "1" ? 1u : 2u) * 1392) << art;
  }
}

TEST(EdioutLauf488, ContractWithPackagingLevelsEqualsTheGoldenFile) {
  // the delivery-note line with its three packaging levels and the contract's
  // order reference, then its package lines: mesh boxes, boxes, covers
  Vertragslauf v;
  EXPECT_EQ(v.boxen, std::vector<std::string>{});
  const std::string datei = v.co.ReadFile("EDI/LFSCH.DAT");
  ASSERT_GE(datei.size(), 1392u);
  EXPECT_EQ(datei.substr(302, 12), "ABRUF-0815  ");
  WieGolden(v.co, "LFSCH.DAT", "LFSCH-VERTRAG.DAT");
}

TEST(EdioutLauf488, LoadCarrierSplittingWritesOneLinePerLoadCarrier) {
  // customer field 260 set: 100 pieces on load carriers of 4 boxes by 10,
  // that is lines of 40, 40 and 20 pieces, each with its own packaging levels
  Vertragslauf v({{260, "1"}});
  EXPECT_EQ(v.boxen, std::vector<std::string>{});
  const std::string datei = v.co.ReadFile("EDI/LFSCH.DAT");
  std::vector<std::string> lfd;
  for (size_t p = 0; p < datei.size();) {
    const size_t ende = datei.find("\r\n", p);
    if (ende == std::string::npos) break;
    if (datei.compare(p, 3, "LFD") == 0) lfd.push_back(datei.substr(p, ende - p));
    p = ende + 2;
  }
  ASSERT_EQ(lfd.size(), 3u);
  std::vector<std::string> mengen;
  for (const auto& z : lfd) mengen.push_back(z.substr(389, 13));
  EXPECT_EQ(mengen, (std::vector<std::string>{"0000000040000", "0000000040000", "0000000020000"}));
  WieGolden(v.co, "LFSCH.DAT", "LFSCH-LADUNG.DAT");
}

TEST(EdioutLauf488, OnlyTextFieldsOfThePartNameAQuantityPerPackage) {
  // T-100 without a quantity in field 70; its text field 77 names 125 per
  // package of PAL: the 250 pieces of delivery note 5001 go in two packages
  // (three when field 70 gives 100)
  const struct {
    FieldValuesList t100;
    const char* nummer;  // NK488PN after the run: one number per package
  } faelle[] = {{{{77, "PAL:125"}}, "000000042"}, {{{70, "100"}}, "000000043"}};
  for (const auto& fall : faelle) {
    TestCompany co;
    co.Ini("ERP.INI", kIni);
    std::filesystem::create_directories(co.root() / "EDI");
    Records recs(co);
    Stammdaten(recs, fall.t100);
    Belege(recs);
    co.Run("EDIOUT", {.menu = "488"}, kBereich);
    auto nk = recs.Find(1, 1, {{1, "NK488PN"}});
    ASSERT_TRUE(nk.has_value());
    EXPECT_EQ(nk->substr(8, 9), fall.nummer) << fall.nummer;
  }
}

}  // namespace
