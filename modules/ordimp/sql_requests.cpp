// The way of the SQL interfaces to outside databases: requests to the SQL
// plug-in through the string interpreter under the connection "ORDIMP" (a
// row-set query into GV_SQLSelect_XML, a single-row query, a command), the
// walk over the rows and columns of a result document, the column list of
// a company table as the outside database lists it, and the two value
// helpers of every SQL import: WandleSQLWert (an outside value as the text
// of a record field) and ZieheNummer (the next number of a number range).
//
// Outside values never become part of a statement: each statement carries
// parameter markers and the values travel as bound arguments of the
// plug-in call. Table names from a request document are used only when
// they are plain identifiers; a value holding a double quote is refused
// without a call.
#include <string>

#include "frame/fields.h"
#include "ordimp.h"
#include "runlib/globals.h"
#include "runlib/ini.h"

using namespace frame::fields;
using ordimp::SqlErgebnis;
using ordimp::SqlWert;

namespace {
SCString Quotiert(const SCString& wert) {
  std::string out = "\"";
  for (char c : wert.str()) {
    if (c == '"') out += '"';
    out += c;
  }
  return SCString(out + "\"");
}
}  // namespace

bool ordimp::SqlGanzeZahl(const SCString& text, long long& zahl) {
  const SCString t = TrimBlanks(text);
  if (t.IsEmpty() || t.GetLength() > 18) return false;
  for (char c : t.str())
    if (c < '0' || c > '9') return false;
  zahl = std::stoll(t.str());
  return true;
}

void ordimp::FeldSetzen(SCString& satz, long satzart, long feld, const SCString& wert) {
  if (!HasField(satzart, feld)) return;
  OverwriteAtGrowing(satz, DDp(satzart, feld), FitLeft(wert, DDl(satzart, feld)));
}

void SCORDIMP::SqlFehler(const SCString& code, const SCString& text) {
  GV_STKPST_errorcode = code;
  GV_STKPST_errortext = text;
}

bool SCORDIMP::SqlNameZulaessig(const SCString& name) {
  // Letters, digits and underscores, not starting with a digit, optionally
  // in parts joined by points.
  const std::string s = name.str();
  if (s.empty() || s.size() > 128) return false;
  bool anfang = true;
  for (char c : s) {
    if (c == '.') {
      if (anfang) return false;
      anfang = true;
      continue;
    }
    const bool buchstabe = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    if (!buchstabe && !(c >= '0' && c <= '9')) return false;
    if (anfang && !buchstabe) return false;
    anfang = false;
  }
  return !anfang;
}

bool SCORDIMP::SqlAnfrageZulaessig(const SCString& tabelle, const std::vector<SqlWert>& werte) {
  if (!tabelle.IsEmpty() && !SqlNameZulaessig(tabelle)) {
    SqlFehler("0", SCString("Tabellenname nicht zulässig: ") + tabelle);
    return false;
  }
  for (const SqlWert& w : werte) {
    if (w.text.Find('"') >= 0) {
      SqlFehler("0", "Wert mit Anführungszeichen in SQL-Abfrage nicht zulässig");
      return false;
    }
  }
  return true;
}

SCString SCORDIMP::SqlAufruf(const char* funktion, const SCString& anweisung, const char* optionen,
                             const std::vector<SqlWert>& werte) {
  SCString aufruf = SCString(funktion) + "ORDIMP," + Quotiert(anweisung) + optionen;
  for (const SqlWert& w : werte) aufruf = aufruf + "," + (w.zahl ? w.text : Quotiert(w.text));
  return aufruf + ")";
}

bool SCORDIMP::LiesSQLErgebnis(const SCString& anweisung, const std::vector<SqlWert>& werte, const SCString& label,
                               SqlErgebnis& erg, unsigned long& status, bool pruefen) {
  const long a = static_cast<long>(appl);
  erg.dok.reset();
  erg.zeile = SCString();
  SqlLeeresErgebnis = false;
  SCGlbVar::SetText("GV_SQLSelect_XML", a, "");
  SCString aufruf = SqlAufruf("SQLSelect(", anweisung, ",/CMD/ALL/XML", werte);
  status = SilResolveString(aufruf, nullptr, a, 1);
  if (pruefen) {
    const SCString statusText(std::to_string(status));
    if (status == 0 && aufruf.Left(10) == SCString("SQLSelect(")) {
      SqlFehler(statusText, "Das Programm erfordert das QUELMAADO-Plugin!");
      return false;
    }
    if (status != 0) {
      SqlFehler(statusText, SCString("Die durch das Programm angeforderte SQL-Abfrage lieferte folgenden Fehler (") +
                                statusText + "):\n" + aufruf);
      return false;
    }
  }
  const SCString xml = SCGlbVar::GetText("GV_SQLSelect_XML", a);
  if (pruefen && xml.IsEmpty()) {
    SqlLeeresErgebnis = true;
    SqlFehler(SCString(std::to_string(status)),
              SCString("Die durch das Programm angeforderte SQL-Abfrage") + label + " lieferte kein Ergebnis");
    return false;
  }
  // The document is parsed once; the rows are walked on it.
  erg.dok = std::make_unique<HookRt_xml_dom_impl>();
  erg.dok->Init();
  if (!xml.IsEmpty()) erg.dok->LoadXml(xml.c_str());
  erg.dok->GetDocNode();
  const char* name = erg.dok->GetNodeByXPath("ResultSet/Data");
  erg.zeile = name ? SCString(name) : SCString();
  return true;
}

void SCORDIMP::NaechsteSQLZeile(SqlErgebnis& erg) {
  if (!erg.dok || !erg.AufZeile()) {
    erg.zeile = SCString();
    return;
  }
  // One whitespace node between two rows is passed over.
  const char* name = erg.dok->GetNextSibling();
  if (name && SCString(name) == SCString("#text")) name = erg.dok->GetNextSibling();
  erg.zeile = name ? SCString(name) : SCString();
}

bool SCORDIMP::LiesSQLSpalte(SqlErgebnis& erg, const char* spalte, SCString& wert) {
  wert = SCString();
  if (!erg.dok || !erg.AufZeile()) return false;
  erg.dok->PushNode();
  const bool gefunden = erg.dok->FindChild(spalte) != nullptr;
  if (gefunden) {
    const char* t = erg.dok->GetText();
    if (t) wert = t;
  }
  erg.dok->PopNode();
  return gefunden;
}

SCString SCORDIMP::LiesSQLSpalte(SqlErgebnis& erg, const char* spalte) {
  SCString wert;
  LiesSQLSpalte(erg, spalte, wert);
  return wert;
}

SCString SCORDIMP::LiesSQLWert(const SCString& anweisung, const std::vector<SqlWert>& werte) {
  return SilDo(SqlAufruf("SQLSelect(", anweisung, ",/CMD", werte), static_cast<long>(appl));
}

SCString SCORDIMP::FuehreSQLBefehlAus(const SCString& anweisung, const std::vector<SqlWert>& werte) {
  return SilDo(SqlAufruf("SQLExec(", anweisung, ",/CMD", werte), static_cast<long>(appl));
}

std::vector<SCString> SCORDIMP::SpaltenDerTabelle(const char* tabelle) {
  // Position k of the list is the k-th column as the database lists it; a
  // column whose name begins with "SYS" keeps its place but no name.
  std::vector<SCString> namen;
  SqlErgebnis erg;
  unsigned long status = 0;
  // The table is one of the module's own names, never outside input.
  LiesSQLErgebnis(SCString("select COLUMN_NAME from INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME = '") + tabelle + "'", {},
                  SCString(), erg, status, false);
  for (; erg.AufZeile(); NaechsteSQLZeile(erg)) {
    const SCString name = LiesSQLSpalte(erg, "COLUMN_NAME");
    namen.push_back(name.Left(3) == SCString("SYS") ? SCString() : name);
  }
  if (erg.dok) erg.dok->UnInit();
  return namen;
}

SCString SCORDIMP::WandleSQLWert(const SCString& wertIn, long datei, long feld, const SCString& typIn) {
  SCString wert = wertIn, typ = typIn;
  const double zahl = Number(wert);
  // A field the dictionary does not know has no length and no format.
  const bool definiert = HasField(datei, feld);
  long breite = 0;
  if (typ == SCString("C")) {
    breite = definiert ? DDl(datei, feld) : 0;
  } else if (typ == SCString("K")) {
    const SCString getrimmt = TrimBlanks(wert);
    const long ganz = static_cast<long>(zahl);
    wert = SCString(std::to_string(ganz));
    if (ganz == 0 && !getrimmt.IsEmpty()) wert = getrimmt;
    typ = "C";
    breite = 8;
  } else if (typ == SCString("D")) {
    if (!definiert) return SCString();
    if (!IsNumericField(datei, feld)) {
      // A character field holds the number in plain decimal form.
      const SCString text = CompactNumberText(zahl);
      const long laenge = DDl(datei, feld);
      return text.GetLength() > laenge ? text : FitRight(text, laenge);
    }
    SCString text;
    Formatieren(zahl, DDf(datei, feld), text);
    const long laenge = DDl(datei, feld);
    return text.GetLength() > laenge ? text.Right(laenge) : text;
  } else if (typ == SCString("F")) {
    breite = 2;
  } else {
    return SCString();
  }
  return PadAtLeast(wert, breite);
}

long SCORDIMP::ZieheNummer(const SCString& art, const SCString& aktion) {
  const long a = static_cast<long>(appl);
  const bool s = art == SCString("S");
  const long posLetzte = s ? 9 : 35, posObere = s ? 16 : 24, posErste = s ? 23 : 13, breite = s ? 7 : 10;
  NummernkreisSatz = SCString(128, ' ');
  OverwriteAt(NummernkreisSatz, 1, NummernkreisSchluessel.Left(8));
  ULONG isn = 0;
  LetzterStatus = static_cast<long>(DbsSelect(a, 1, 1, 1, NummernkreisSatz, isn));
  if (LetzterStatus != 0 && LetzterStatus != 10) {
    DbsUnlock(a, 1, 1, isn);
    return 2770;
  }
  if (LetzterStatus == 10 && NummernkreisSatz.Left(NummernkreisSchluessel.GetLength()) != NummernkreisSchluessel) {
    DbsUnlock(a, 1, 1, isn);
    return 2770;
  }
  if (aktion == SCString("seek")) return 0;
  const double letzte = Number(MidPadded(NummernkreisSatz, posLetzte, breite));
  const double obere = Number(MidPadded(NummernkreisSatz, posObere, breite));
  const double erste = Number(MidPadded(NummernkreisSatz, posErste, breite));
  const double naechste = letzte >= obere ? erste : letzte + 1;
  SCString text;
  if (!Formatieren(naechste, s ? SCString("n7   ") : SCString("n10  "), text)) return 2771;
  if (s) {
    OverwriteAt(NummernkreisSatz, 9, FitLeft(SCString(std::to_string(static_cast<long long>(Number(text)))), 7));
  } else {
    OverwriteAt(NummernkreisSatz, 35, FitRight(text, 10));
  }
  LetzterStatus = static_cast<long>(DbsUpdate(a, 1, NummernkreisSatz, isn, 0));
  if (LetzterStatus != 0 && LetzterStatus != 42 && LetzterStatus != 44) return 2772;
  return 0;
}
