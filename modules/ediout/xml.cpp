// EDI messages as XML files and the correction of cumulative delivery
// quantities, the two start modes of EDIOUT without the dialog. The grid
// export takes the selected rows (document, message type, customer,
// "transmitted before"), fetches each document's message rows (tables
// EDIFACT, EDIPACK, EDIADR) through the SQL plug-in as XML, transforms them
// with the customer's stylesheet and saves "TYPE-customer-date-document.xml";
// the message records (record type 176) carry the output date while the
// export runs and the transmitted mark after a success. The correction
// writes the quantities of table Fortschrittszahl into the delivery
// contracts (record type 143, fields 9 and 10).
#include <string>

#include "contract/contract.h"
#include "ediout.h"
#include "frame/fields.h"
#include "hooks/xml_dom.h"
#include "modutil/ini_value.h"
#include "modutil/messages.h"
#include "modutil/modutil.h"
#include "runlib/dd.h"
#include "runlib/fmt.h"
#include "runlib/gui.h"
#include "runlib/osi.h"
#include "runlib/prot.h"
#include "runlib/sil.h"

using namespace frame::fields;

namespace {

// Status of an export that got no data: plug-in missing, no row.
constexpr long kKeineDaten = 98;
constexpr long kFehlgeschlagen = 99;

struct NachrichtenArt {
  const char* typ;
  long kundenFeld;
};

const NachrichtenArt* ArtVon(long art) {
  static const NachrichtenArt arten[] = {{"ORDRSP", 363}, {"DESADV", 361}, {"INVOIC", 362}, {"INVOIC", 362}};
  return art >= 1 && art <= 4 ? &arten[art - 1] : nullptr;
}

SCString Text(const char* p) { return p ? SCString(p) : SCString(); }

bool Unaufgeloest(const SCString& antwort) { return TrimBlanks(antwort).Left(10) == "SQLSelect("; }

}  // namespace

SCString SCEDIOUT::datumIntern(const SCString& datum) {
  SCString anzeige, intern;
  // an empty text gives the empty date
  if (!TrimBlanks(datum).IsEmpty()) FmtFormatText(datum, anzeige, "D");
  FmtUnFormatText(intern, anzeige, "d");
  return intern;
}

SCString SCEDIOUT::comFehlerText(const XmlComError& e) {
  return SCString(("COM-Fehler(" + std::to_string(e.Error()) + "," + std::to_string(e.WCode()) + "): " + e.Source() +
                   " / " + e.Description() + " / " + e.ErrorMessage() + " /)")
                      .c_str());
}

void SCEDIOUT::XmlSpur(const SCString& text) const {
  if (xmlSpur > 0) SCSysLog::Output(text.c_str(), "XML-Export");
}

long SCEDIOUT::exportiereAuswahl() {
  HookRt_xml_dom_impl auswahl;
  auswahl.Init();
  if (auswahl.LoadXml(auswahlXml.c_str()) != 0) return 0;
  xmlSpur = IniZahl("SysLog");
  auswahl.GetDocNode();
  if (!auswahl.GetNodeByXPath("GridSelection/Row")) return 0;
  while (Text(auswahl.GetNodeName()) == "Row") {
    auswahl.PushNode();
    SCString spalten[4];
    bool vollstaendig = auswahl.FindChild("Column") != nullptr;
    for (int i = 0; i < 4 && vollstaendig; ++i) {
      if (i > 0) {
        // the next element: text nodes between the columns are passed over
        const char* n = auswahl.GetNextSibling();
        while (n && std::string(n) == "#text") n = auswahl.GetNextSibling();
        if (!n || std::string(n) != "Column") {
          vollstaendig = false;
          break;
        }
      }
      spalten[i] = Text(auswahl.GetText());
    }
    auswahl.PopNode();
    if (!vollstaendig) break;
    const long art = TrimBlanks(spalten[1]) == "INVOIC" ? 3 : 2;
    bool exportieren = true;
    if (TrimBlanks(spalten[3]) == "1") {
      Interaktion.sPar1 = TrimBlanks(spalten[0]) + "@";
      Interaktion.sPar2 = "";
      exportieren = modutil::frageJaNein(Interaktion, "Q488002");
    }
    if (exportieren) {
      const SCString beleg = TrimBlanks(spalten[0]), kunde = TrimBlanks(spalten[2]);
      // a row without document or customer number is no export
      const long ergebnis = !beleg.IsEmpty() && !kunde.IsEmpty() ? EDIausgabe(beleg, kunde, art) : kFehlgeschlagen;
      Interaktion.sPar1 = beleg + "@";
      Interaktion.sPar2 = "";
      if (ergebnis == 0) {
        Meldung("M488001", beleg + "@");
        XmlSpur("XML-Datei wurde erfolgreich erstellt.");
      } else {
        Meldung("M488002", beleg + "@");
        XmlSpur("Das Erstellen der XML-Datei ist gescheitert.");
      }
    }
    const char* n = auswahl.GetNextSibling();
    while (n && std::string(n) == "#text") n = auswahl.GetNextSibling();
    if (!n) break;
  }
  return 0;
}

long SCEDIOUT::EDIausgabe(const SCString& belegNr, const SCString& kunde, long art) {
  if (!modutil::DDFeldDefiniert(176, 1)) return 0;
  xmlSpur = IniZahl("SysLog");
  if (markiereNachrichten(belegNr, 1, 0) != 0) {
    markiereNachrichten(belegNr, 2, 1);
    return 9;
  }
  const long ergebnis = holeSqlDaten(belegNr, kunde, art);
  const long markiert = markiereNachrichten(belegNr, 2, ergebnis);
  return ergebnis != 0 ? ergebnis : markiert;
}

long SCEDIOUT::markiereNachrichten(const SCString& belegNr, long modus, long fehlgeschlagen) {
  const long a = static_cast<long>(appl);
  // the document number in the storage form of field 5; the records of the
  // document are those with the same number
  SCString satz = BlankRecord(176);
  ZahlFeldSetzen(satz, 176, 5, belegNr);
  const double nummer = Number(belegNr);
  ULONG isn = 0;
  ULONG st = DbsSelect(a, 176, 0, 2, satz, isn);
  if (st == dbs::kNotFound) return 0;
  if (st != dbs::kOk && st != dbs::kNextDelivered) return 9;
  for (;;) {
    // the document's records end at another number or at the end of the index
    if (Number(FieldText(satz, 176, 5)) != nummer) return 0;
    long zustand = 0;
    if (DbsTestLockOnISN(a, 176, isn, zustand) != dbs::kOk || zustand != 0) return 9;
    if (DbsLockSelected(a, 176, 1, 2, satz, isn) != dbs::kOk) return 9;
    if (modus == 1) {
      PutField(satz, 176, 126, datumIntern(GV_datum.Get()));
    } else if (fehlgeschlagen != 0) {
      PutField(satz, 176, 126, datumIntern(""));
    } else {
      PutField(satz, 176, 113, "1");
    }
    st = DbsUpdate(a, 176, satz, isn, 0);
    DbsUnlock(a, 176, 1, isn);
    if (st != dbs::kOk) return 9;
    st = DbsFetchNext(a, 176, 0, 2, satz, isn);
    if (st == dbs::kEndOfIndex) return 0;
    if (st != dbs::kOk && st != dbs::kOutsideRange) return 9;
  }
}

long SCEDIOUT::holeSqlDaten(const SCString& belegNr, const SCString& kunde, long art) {
  const long a = static_cast<long>(appl);
  SCGlbVarSTRING ergebnisXml;
  ergebnisXml.Use("GV_SQLSelect_XML", a);
  ergebnisXml = "";
  if (art < 2 || art > 4) return kKeineDaten;
  const char* verbindung = art == 2 ? "INNER" : "LEFT";
  std::string anweisung = std::string("SELECT * FROM EDIFACT t ") + verbindung +
                          " JOIN EDIPACK p ON t.Belegnummer = p.Belegnummer1 AND t.Satzart = p.Satzart1 AND "
                          "t.lfdNr = p.lfdNr1 " +
                          verbindung +
                          " JOIN EDIADR a ON t.Belegnummer = a.Belegnummer2 AND t.Satzart = a.Satzart2 AND "
                          "t.lfdNr = a.lfdNr2 WHERE t.Belegnummer = ?";
  if (art == 2) anweisung += " AND t.Satzart = 'PROD'";
  // the document number goes to the plug-in as a bound value
  SCString aufruf(("SQLSelect(ORDIMP," + rt::SilQuote(anweisung) + ",/CMD/ALL/XML," + rt::SilQuote(belegNr.str()) +
                   ")")
                      .c_str());
  const long status = static_cast<long>(SilResolveString(aufruf, nullptr, a, 1));
  if (status == 0 && Unaufgeloest(aufruf)) {
    XmlSpur("Das Programm erfordert das QUELMAADO-Plugin!");
    return kKeineDaten;
  }
  if (status != 0) {
    XmlSpur("Die durch das Programm angeforderte SQL-Abfrage lieferte einen Fehler");
    return status;
  }
  const SCString daten = ergebnisXml.Get();
  if (TrimBlanks(daten).IsEmpty()) {
    XmlSpur("Die durch das Programm angeforderte SQL-Abfrage lieferte kein Ergebnis");
    return kKeineDaten;
  }
  return transformiereUndSpeichere(daten, belegNr, art, kunde);
}

long SCEDIOUT::transformiereUndSpeichere(const SCString& xml, const SCString& belegNr, long art,
                                         const SCString& kunde) {
  const long a = static_cast<long>(appl);
  SCString satz = BlankRecord(41);
  PutField(satz, 41, 3, kunde);
  ULONG isn = 0;
  if (DbsSelect(a, 41, 0, 1, satz, isn) != dbs::kOk) {
    XmlSpur("Kunde " + kunde + " fehlt");
    return kFehlgeschlagen;
  }
  const NachrichtenArt* nachricht = ArtVon(art);
  if (!nachricht) return 1;
  // the customer's profile suffix; an INI key holds no trailing blanks, so a
  // blank profile reads the plain keys
  const SCString profil = TrimBlanksRight(FieldTextIfDefined(satz, 41, nachricht->kundenFeld));
  const std::string xslSchluessel = std::string("XSLDatei") + nachricht->typ + profil.str();
  const std::string pfadSchluessel = std::string("XMLPfad") + nachricht->typ + profil.str();
  const SCString xslDatei = TrimBlanks(modutil::holeIniWert(a, "EDIOUT", xslSchluessel.c_str(), ""));
  SCString ordner = TrimBlanks(modutil::holeIniWert(a, "EDIOUT", pfadSchluessel.c_str(), ""));
  auto kanalSchliessen = [&] { CLOSE(1); };
  HookRt_xml_dom_impl stil, daten, ausgabe;
  ausgabe.Init();
  stil.Init();
  daten.Init();
  if (xslDatei.IsEmpty() || stil.Load(xslDatei.c_str()) != 0) {
    kanalSchliessen();
    XmlSpur("Lesen der XSL-Datei gescheitert.");
    return kFehlgeschlagen;
  }
  if (daten.LoadXml(xml.c_str()) != 0) {
    kanalSchliessen();
    XmlSpur("Laden der XML-Datei aus Datei 176 gescheitert");
    return kFehlgeschlagen;
  }
  SCString ergebnis;
  bool andererFehler = false;
  try {
    daten.GetDocNode();
    ergebnis = Text(daten.TransformNode(stil.GetDocumentElement()));
  } catch (const XmlComError& e) {
    XmlSpur(comFehlerText(e));
    ergebnis = SCString();
  } catch (...) {
    andererFehler = true;
  }
  // the output document opens with the declaration "version='1.0' encoding='UTF-8'"
  if (!ergebnis.IsEmpty() && ergebnis.Left(5) != "<?xml")
    ergebnis = SCString("<?xml version='1.0' encoding='UTF-8'?>") + ergebnis;
  bool geladen = false;
  try {
    geladen = !ergebnis.IsEmpty() && ausgabe.LoadXml(ergebnis.c_str()) == 0;
  } catch (const XmlComError& e) {
    XmlSpur(comFehlerText(e));
  }
  if (!geladen) {
    kanalSchliessen();
    XmlSpur("Umwandlung der XML-Datei gescheitert");
    return kFehlgeschlagen;
  }
  if (andererFehler) {
    kanalSchliessen();
    XmlSpur("Fehler bei der Transformation");
    return kFehlgeschlagen;
  }
  if (ordner.IsEmpty()) {
    XmlSpur("Achtung: Kein Pfad für Ablage der XML-Datei hinterlegt. ");
    return kFehlgeschlagen;
  }
  if (CharAt(ordner, ordner.GetLength()) != '\\') ordner = ordner + "\\";
  const SCString datum = GV_datum.Get();
  const SCString jahrhundert = datum.Left(2).str() < "80" ? "20" : "19";
  const SCString name = SCString(nachricht->typ) + "-" + TrimBlanks(kunde) + "-" + jahrhundert + TrimBlanks(datum) +
                        "-" + TrimBlanks(belegNr) + ".xml";
  const long gespeichert = ausgabe.Save((ordner + name).c_str());
  ausgabe.UnInit();
  if (gespeichert != 0) {
    XmlSpur("Speichern der XML-Datei gescheitert");
    return kFehlgeschlagen;
  }
  return 0;
}

long SCEDIOUT::korrigiereFortschrittszahlen() {
  const long a = static_cast<long>(appl);
  SCGlbVarSTRING ergebnisXml;
  ergebnisXml.Use("GV_SQLSelect_XML", a);
  ergebnisXml = "";
  CDBClient* client = CDBClient::QueryObject(a);
  if (client) client->SysHideBinaryFields(0);
  auto box = [&](const char* text) { GuiMsgBox(text, 0, "Fehler", 0, nullptr, a); };
  auto ende = [&](long status) {
    if (client) client->SysHideBinaryFields(1);
    return status;
  };
  SCString aufruf(
      "SQLSelect(EDIOUT,\"SELECT f.Knd, f.Ablade, f.WerkKnd, f.Teil, f.EDIVertragID, f.NeuFortLief FROM "
      "Fortschrittszahl f\",/CMD/ALL/XML)");
  const long status = static_cast<long>(SilResolveString(aufruf, nullptr, a, 1));
  if (status == 0 && Unaufgeloest(aufruf)) {
    box("Das Programm erfordert das QUELMAADO-Plugin!");
    return ende(status);
  }
  if (status != 0) {
    box("Die durch das Programm angeforderte SQL-Abfrage lieferte einen Fehler");
    return ende(status);
  }
  const SCString daten = ergebnisXml.Get();
  if (TrimBlanks(daten).IsEmpty()) {
    box("Die durch das Programm angeforderte SQL-Abfrage lieferte kein Ergebnis");
    return ende(status);
  }
  HookRt_xml_dom_impl dok;
  dok.Init();
  if (dok.LoadXml(daten.c_str()) != 0 || !dok.GetDocNode() || !dok.GetNodeByXPath("ResultSet/Data")) {
    box("Die durch das Programm angeforderte SQL-Abfrage lieferte kein Ergebnis");
    return ende(status);
  }
  SCGlbVarSTRING termin;
  termin.Use("GV_termin", 0);
  while (Text(dok.GetNodeName()) == "Data") {
    auto kind = [&](const char* name) {
      dok.PushNode();
      const SCString t = dok.FindChild(name) ? Text(dok.GetText()) : SCString();
      dok.PopNode();
      return t;
    };
    const SCString kunde = kind("Knd"), ablade = kind("Ablade"), werk = kind("WerkKnd"), teil = kind("Teil"),
                   kennung = kind("EDIVertragID"), menge = kind("NeuFortLief");
    Vertrag = BlankRecord(143);
    unsigned long vertragsIsn = 0;
    auto isnAus = [](const SCString& antwort) -> unsigned long {
      const SCString t = TrimWhitespace(antwort);
      if (t.IsEmpty()) return 0;
      for (char c : t.view())
        if (!IsDigit(c)) return 0;
      return static_cast<unsigned long>(WholeNumber(t));
    };
    const SCString hex = contract::KennungAlsHex(kennung);
    if (!hex.IsEmpty())
      vertragsIsn = isnAus(SilDo(
          "SQLSelect(EDIOUT,\"SELECT ISN FROM AUFVERT with(nolock) WHERE SYSUUID = 0x" + hex + "\",/CMD)", a));
    if (vertragsIsn == 0) {
      const std::string anweisung =
          "SELECT ISN FROM AUFVERT with(nolock) WHERE Knd = ? AND EDIWerk = ? AND EDIAbladestelle = ? AND Teil = ?";
      SCSysLog::Output(anweisung.c_str(), "Brennick Fortschritt - Suche ISN");
      const std::string befehl = "SQLSelect(EDIOUT," + rt::SilQuote(anweisung) + ",/CMD," + rt::SilQuote(kunde.str()) +
                                 "," + rt::SilQuote(werk.str()) + "," + rt::SilQuote(ablade.str()) + "," +
                                 rt::SilQuote(teil.str()) + ")";
      vertragsIsn = isnAus(SilDo(SCString(befehl.c_str()), a));
    }
    if (vertragsIsn == 0) {
      SCSysLog::Output("ISN ist leer", "Brennick Fortschritt - ISN leer");
    } else {
      SCSysLog::Output(std::to_string(vertragsIsn).c_str(), "Brennick Fortschritt - ISN ok");
      ULONG st = DbsFilReadRecord(a, 143, vertragsIsn, Vertrag);
      if (st == dbs::kOk) st = DbsSelectISN(a, 143, 1, 1, Vertrag, vertragsIsn);
      if (st == dbs::kOk) {
        const long laenge = DDl(143, 9);
        SCString wert = Formatieren(Number(menge), DDf(143, 9));
        wert = wert.GetLength() > laenge ? wert.Right(laenge) : FitRight(wert, laenge);
        PutField(Vertrag, 143, 9, wert);
        PutField(Vertrag, 143, 10, termin.Get());
        st = DbsUpdate(a, 143, Vertrag, vertragsIsn, 0);
      }
      if (st != dbs::kOk) {
        box("Fehler beim Lesen/Schreiben des Satzes in Datei 143");
        DbsUnlock(a, 143, 1, vertragsIsn);
        // the system error of the call that failed, not of the release
        SysFehlerAnfrage.lFehler = static_cast<long>(st);
        SvcSysError(SysFehlerAnfrage);
      } else {
        DbsUnlock(a, 143, 1, vertragsIsn);
      }
    }
    const char* n = dok.GetNextSibling();
    while (n && std::string(n) == "#text") n = dok.GetNextSibling();
    if (!n) break;
  }
  box("Lieferfortschrittszahlen korrigiert.");
  return ende(status);
}
