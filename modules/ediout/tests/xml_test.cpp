// The two start modes without the dialog: the grid export of EDI messages
// (rows of EDIFACT/EDIPACK/EDIADR through the SQL plug-in, a customer
// stylesheet, the file "DESADV-customer-date-document.xml", the message
// records marked) and the correction of cumulative quantities of the
// delivery contracts from table Fortschrittszahl.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "ediout.h"
#include "erptest/company.h"
#include "erptest/records.h"
#include "frame/fields.h"
#include "runlib/appl.h"
#include "runlib/globals.h"
#include "runlib/script.h"
#include "runlib/sil.h"

namespace {

using erptest::Records;
using erptest::TestCompany;

const char* const kStil =
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">"
    "<xsl:template match=\"/\"><DESADV><xsl:for-each select=\"ResultSet/Data\">"
    "<Zeile nr=\"{lfdNr}\"><Menge><xsl:value-of select=\"Menge\"/></Menge>"
    "<Paket><xsl:value-of select=\"Packstueck\"/></Paket><Name><xsl:value-of select=\"Name\"/></Name></Zeile>"
    "</xsl:for-each></DESADV></xsl:template></xsl:stylesheet>";

struct Export {
  explicit Export(const std::string& ini = "XSLDateiDESADV=EDI\\desadv.xsl\nXMLPfadDESADV=XML\n") {
    co.Ini("ERP.INI", "[GLOBALS]\nGV_bukennz=\"-+        K\"\n[EDIOUT]\nDFUE-SW=1\nPath1=EDI\nSysLog=1\n" + ini);
    std::filesystem::create_directories(co.root() / "EDI");
    std::filesystem::create_directories(co.root() / "XML");
    co.File("EDI/desadv.xsl", kStil);
    recs.Rec(41, {{3, "K100"}, {4, "Muster GmbH"}});
    for (const char* art : {"DESADV", "INVOIC"}) recs.Rec(176, {{1, "N"}, {2, art}, {5, "4711"}});
    recs.Rec(176, {{1, "N"}, {2, "DESADV"}, {5, "4712"}});
  }
  void Sql(const std::string& anweisung) {
    const long a = co.App("EDIOUT");
    rt::ApplScope s(a);
    SCString r = SilDo(SCString(("SQLExec(ORDIMP," + rt::SilQuote(anweisung) + ",/CMD)").c_str()), a);
    ASSERT_EQ(r.str(), "") << anweisung;
  }
  void Tabellen() {
    Sql("CREATE TABLE EDIFACT(Belegnummer TEXT, Satzart TEXT, lfdNr INTEGER, Menge REAL)");
    Sql("CREATE TABLE EDIPACK(Belegnummer1 TEXT, Satzart1 TEXT, lfdNr1 INTEGER, Packstueck TEXT)");
    Sql("CREATE TABLE EDIADR(Belegnummer2 TEXT, Satzart2 TEXT, lfdNr2 INTEGER, Name TEXT)");
    Sql("INSERT INTO EDIFACT VALUES('4711','PROD',1,250),('4711','PROD',2,20),('4711','KOPF',3,0)");
    Sql("INSERT INTO EDIPACK VALUES('4711','PROD',1,'PAL-1'),('4711','PROD',2,'PAL-2')");
    Sql("INSERT INTO EDIADR VALUES('4711','PROD',1,'Werk Nord'),('4711','PROD',2,'Werk Sued')");
  }
  // Starts EDIOUT in the grid-export mode with the rows given.
  std::vector<std::string> Lauf(const std::string& zeilen, const std::string& script = "") {
    const long a = co.App("EDIOUT", {.menu = "488"});
    rt::ApplScope s(a);
    SCGlbVar::SetText("GV_IC_selection_xml", a, ("<GridSelection>" + zeilen + "</GridSelection>").c_str());
    SCGlbVar::SetText("GV_reportlinkobject", 0, "488IC");
    if (!script.empty()) rt::SetInputScript(a, script);
    auto prog = std::make_unique<SCEDIOUT>();
    prog->appl = static_cast<unsigned long>(a);
    prog->Body();
    EXPECT_EQ(SCGlbVar::GetText("GV_reportlinkobject", 0).str(), "");
    std::vector<std::string> boxen;
    for (const auto& b : co.Captured("box")) boxen.push_back(b.data.at("key"));
    return boxen;
  }
  std::string Markiert(const char* art, const char* beleg) {
    auto r = recs.Find(176, 1, {{2, art}, {5, beleg}});
    return r ? Records::Field(176, *r, 113) + "/" + Records::Field(176, *r, 126) : "<fehlt>";
  }
  std::string Datei(const std::string& name) {
    const auto p = co.root() / "XML" / name;
    return std::filesystem::exists(p) ? co.ReadFile("XML/" + name) : "<fehlt>";
  }
  TestCompany co;
  Records recs{co};
};

std::string Zeile(const char* beleg, const char* typ, const char* kunde, const char* vorher) {
  return std::string("<Row><Column>") + beleg + "</Column><Column>" + typ + "</Column><Column>" + kunde +
         "</Column><Column>" + vorher + "</Column></Row>";
}

TEST(EdioutXmlExport, DispatchAdviceThroughTheStylesheetAndMarkedRecords) {
  Export e;
  e.Tabellen();
  EXPECT_EQ(e.Lauf(Zeile("4711", "DESADV", "K100", "0")), std::vector<std::string>{"M488001"});
  EXPECT_EQ(e.Datei("DESADV-K100-20260316-4711.xml"),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<DESADV><Zeile nr=\"1\"><Menge>250.0</Menge><Paket>PAL-1"
            "</Paket><Name>Werk Nord</Name></Zeile><Zeile nr=\"2\"><Menge>20.0</Menge><Paket>PAL-2</Paket><Name>"
            "Werk Sued</Name></Zeile></DESADV>\r\n");
  // every record of the document: transmitted, output date of the run;
  // another document untouched
  EXPECT_EQ(e.Markiert("DESADV", "4711"), "1/20260316");
  EXPECT_EQ(e.Markiert("INVOIC", "4711"), "1/20260316");
  EXPECT_EQ(e.Markiert("DESADV", "4712"), "/00000000");
}

TEST(EdioutXmlExport, FailedExportsClearTheDateAndShowM488002) {
  const struct {
    const char* fall;
    const char* ini;
    bool tabellen;
    const char* zeile_kunde;
  } faelle[] = {
      {"ohne Tabellen (SQL-Fehler)", "XSLDateiDESADV=EDI\\desadv.xsl\nXMLPfadDESADV=XML\n", false, "K100"},
      {"ohne Stylesheet", "XMLPfadDESADV=XML\n", true, "K100"},
      {"ohne Ablageordner", "XSLDateiDESADV=EDI\\desadv.xsl\n", true, "K100"},
      {"Kunde fehlt", "XSLDateiDESADV=EDI\\desadv.xsl\nXMLPfadDESADV=XML\n", true, "K999"},
      {"Plug-in abgeschaltet", "XSLDateiDESADV=EDI\\desadv.xsl\nXMLPfadDESADV=XML\n[SQL]\nPLUGIN=N\n", false, "K100"},
  };
  for (const auto& f : faelle) {
    Export e(f.ini);
    if (f.tabellen) e.Tabellen();
    EXPECT_EQ(e.Lauf(Zeile("4711", "DESADV", f.zeile_kunde, "0")), std::vector<std::string>{"M488002"}) << f.fall;
    EXPECT_EQ(e.Markiert("DESADV", "4711"), "/00000000") << f.fall;
  }
  // a document without rows: the stylesheet sees nothing, the export fails
  Export e;
  e.Tabellen();
  EXPECT_EQ(e.Lauf(Zeile("4712", "DESADV", "K100", "0")), std::vector<std::string>{"M488002"});
  EXPECT_EQ(e.Markiert("DESADV", "4712"), "/00000000");
}

TEST(EdioutXmlExport, SentBeforeAskedDeclinedRowIsSkippedAndShortRowsEndTheExport) {
  Export e;
  e.Tabellen();
  const auto boxen = e.Lauf(Zeile("4711", "DESADV", "K100", "1") +
                                "<Row><Column>4712</Column><Column>DESADV</Column></Row>" +
                                Zeile("4711", "DESADV", "K100", "0"),
                            "box Q488002 no\n");
  EXPECT_EQ(boxen, std::vector<std::string>{"Q488002"});
  EXPECT_EQ(e.Datei("DESADV-K100-20260316-4711.xml"), "<fehlt>");
  EXPECT_EQ(e.Markiert("DESADV", "4711"), "/00000000");
  // answered yes: exported again
  Export nochmal;
  nochmal.Tabellen();
  EXPECT_EQ(nochmal.Lauf(Zeile("4711", "DESADV", "K100", "1"), "box Q488002 yes\n"),
            (std::vector<std::string>{"Q488002", "M488001"}));
  EXPECT_NE(nochmal.Datei("DESADV-K100-20260316-4711.xml"), "<fehlt>");
}

TEST(EdioutXmlExport, InternalDateAndCenturyOfTheFileName) {
  Export e;
  const long a = e.co.App("EDIOUT");
  rt::ApplScope s(a);
  SCEDIOUT p;
  p.appl = static_cast<unsigned long>(a);
  p.GlobaleBinden();
  EXPECT_EQ(p.datumIntern("260316").str(), "20260316");
  EXPECT_EQ(p.datumIntern("").str(), "00000000");
}

struct Korrektur : Export {
  Korrektur() {
    Sql("CREATE TABLE Fortschrittszahl(Knd TEXT, Ablade TEXT, WerkKnd TEXT, Teil TEXT, EDIVertragID BLOB, "
        "NeuFortLief REAL)");
    for (const char* teil : {"T-1", "T-2", "T-3"})
      isns.push_back(recs.Rec(143, {{1, "K100"}, {4, teil}, {49, "TOR5"}, {50, "W1"}, {9, "10"}}));
  }
  std::string Menge(size_t i) {
    SCString satz;
    const long a = co.App("TEST");
    rt::ApplScope s(a);
    DbsFilReadRecord(a, 143, isns[i], satz);
    return frame::fields::TrimBlanks(frame::fields::FieldText(satz, 143, 9)).str() + "/" +
           frame::fields::FieldText(satz, 143, 10).str();
  }
  std::vector<std::string> Lauf() {
    // through the entry, as a calling program starts it
    co.Run("EDIOUT", {.menu = "488", .startupData = "X NeFoZa"});
    std::vector<std::string> boxen;
    for (const auto& b : co.Captured("box")) boxen.push_back(b.text);
    return boxen;
  }
  std::vector<unsigned long> isns;
};

TEST(EdioutFortschrittszahl, ContractsCorrectedALockedOneReportedTheRestStillCorrected) {
  Korrektur k;
  k.Sql("INSERT INTO Fortschrittszahl VALUES('K100','TOR5','W1','T-1',zeroblob(16),125.5),"
        "('K100','TOR5','W1','T-2','                ',300),('K100','TOR5','W1','T-3',NULL,77),"
        "('K100','TOR5','W1','T-9',NULL,1)");
  // contract T-2 is held by another application
  const long andere = k.co.App("ANDERE");
  SCString satz;
  {
    rt::ApplScope s(andere);
    ASSERT_EQ(DbsSelectISN(andere, 143, 1, 1, satz, k.isns[1]), dbs::kOk);
  }
  const auto boxen = k.Lauf();
  EXPECT_EQ(k.Menge(0), "125.500/20260316");
  EXPECT_EQ(k.Menge(1), "10.000/00000000");
  EXPECT_EQ(k.Menge(2), "77.000/20260316");
  ASSERT_GE(boxen.size(), 2u);
  EXPECT_EQ(boxen.front(), "Fehler beim Lesen/Schreiben des Satzes in Datei 143");
  EXPECT_EQ(boxen.back(), "Lieferfortschrittszahlen korrigiert.");
}

TEST(EdioutFortschrittszahl, NoRowsNoContractTouched) {
  Korrektur k;
  EXPECT_EQ(k.Lauf(), std::vector<std::string>{"Die durch das Programm angeforderte SQL-Abfrage lieferte kein Ergebnis"});
  EXPECT_EQ(k.Menge(0), "10.000/00000000");
}

}  // namespace
