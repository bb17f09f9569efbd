// The header of an order taken over from an outside SQL copy of the order
// tables: UebernehmeKopfAusSQL fills the prepared header (record type 38)
// from the order's row of the outside header table, either by a fixed list
// of 28 columns (INI ORDIMP Norwalde) or by the fields listed in INI STKPST
// PC896-Sync38 mapped to their SQL column names through the data
// dictionary (LeseDDSpalten, BildeSpaltenliste); UebernehmeKopftexteAusSQL
// inserts the lines of every individual header text ("000" in a header
// text field) from the outside text table as text records (record type 46).
#include <array>

#include "frame/fields.h"
#include "modutil/input_conversion.h"
#include "ordimp.h"
#include "runlib/ini.h"

using namespace frame::fields;
using ordimp::SqlErgebnis;
using ordimp::SqlWert;

namespace {
struct FesteSpalte {
  const char* spalte;
  long feld;
};
constexpr std::array<FesteSpalte, 28> kFesteSpalten{{
    {"Such", 14},       {"LiefTerm", 28},   {"LiefTermB", 174}, {"UnsZeich", 41},  {"Sb", 42},
    {"TextKop", 43},    {"TextFus1", 44},   {"TextFus2", 45},   {"TextVrs", 46},   {"TextInt", 47},
    {"TextKop2", 151},  {"TextKop3", 152},  {"TextVrs2", 153},  {"TextVrs3", 154}, {"TextFu12", 155},
    {"TextFu13", 156},  {"TextFu22", 157},  {"TextFu23", 158},  {"AdrKndV", 31},   {"AdrNrV", 32},
    {"AuftrKenn", 6},   {"AuftragID", 257}, {"Ben2", 80},       {"Ben9", 113},     {"KstStelle", 121},
    {"Ben19", 180},     {"AdrKndAB", 114},  {"AdrNrAB", 115},
}};

// Text kind of a header text field; null for any other field.
const char* Textart(long feld) {
  switch (feld) {
    case 43: return "KOP";
    case 44: return "FU1";
    case 45: return "FU2";
    case 46: return "VRS";
    case 47: return "INT";
    case 151: return "KO2";
    case 152: return "KO3";
    case 153: return "VR2";
    case 154: return "VR3";
    case 155: return "FU3";
    case 156: return "FU4";
    case 157: return "FU5";
    case 158: return "FU6";
    default: return nullptr;
  }
}

}  // namespace

void SCORDIMP::LeseDDSpalten(GridRtBase& tabelle, long satzart) {
  if (!CDBClient::QueryObject(static_cast<long>(appl))) return;
  long felder = 0;
  if (DbsDDQueryTable(satzart, nullptr, nullptr, &felder) != 0) return;
  SCKTable* t = CDBDaDictMgr::KTable(satzart);
  long laufend = 1;
  for (long feld = 1; feld <= felder; ++feld) {
    long pos = 0, typ = 0;
    SCString format;
    if (DbsDDQueryField(satzart, feld, &pos, nullptr, nullptr, nullptr, &format, &typ) != 0) continue;
    SCString spalte, sqlTyp = "--";
    if (SCKCol* k = t ? t->KColumn(feld) : nullptr) {
      spalte = k->ColName;
      SCString f = k->EDF()->SQLFormat;
      if (!spalte.IsEmpty() && !f.IsEmpty()) {
        const long blank = f.Find(' ');
        sqlTyp = blank >= 2 ? f.Left(blank) : f;
      }
    }
    if (sqlTyp != SCString("--")) ++laufend;
    const long z = tabelle.insert_row(-1);
    GridRt& row = tabelle.row(z);
    row.set_data(0, SCString(std::to_string(satzart)));
    row.set_data(1, SCString(std::to_string(feld)));
    row.set_data(2, spalte);
    row.set_data(3, TrimBlanks(format));
    row.set_data(4, sqlTyp);
    row.set_data(5, SCString(std::to_string(typ)));
    row.set_data(6, CDBClient::QueryObject(static_cast<long>(appl))->DDFieldLabel(satzart, feld));
    row.set_data(7, SCString(std::to_string(laufend)));
  }
}

SCString SCORDIMP::BildeSpaltenliste(GridRtBase& auswahl, GridRtBase& ddSpalten, const SCString& listeIn,
                                     const SCString& alias, long satzart, long fangfeld, SCString& fangspalte) {
  const SCString liste = TrimBlanks(listeIn);
  if (liste.IsEmpty()) return SCString();
  const SCString umschlossen = "," + liste + ",";
  SCString ergebnis;
  for (long i = 0; i < ddSpalten.row_count(); ++i) {
    GridRt& r = ddSpalten.row(i);
    if (WholeNumber(r.get_data(0)) != satzart) continue;
    const long feld = WholeNumber(r.get_data(1));
    const SCString name = r.get_data(2);
    if (fangfeld != 0 && fangfeld == feld) fangspalte = alias + "." + name;
    if (umschlossen.Find(("," + std::to_string(feld) + ",")) < 0) continue;
    const long z = auswahl.insert_row(-1);
    GridRt& neu = auswahl.row(z);
    neu.set_data(0, SCString(std::to_string(satzart)));
    neu.set_data(1, SCString(std::to_string(feld)));
    neu.set_data(2, name);
    neu.set_data(3, r.get_data(3));
    ergebnis = ergebnis.IsEmpty() ? alias + "." + name : ergebnis + ", " + alias + "." + name;
  }
  return ergebnis;
}

long SCORDIMP::UebernehmeKopfAusSQL(const SCString& kopftabelle, const SCString& neueNr, SCString& kopf,
                                    const SCString& externeNr, const SCString& texttabelle) {
  GridRtBase ddSpalten{8}, auswahl{8};
  SCString liste;
  IniQueryValue("STKPST", "PC896-Sync38", liste);
  liste = TrimBlanks(liste);
  if (liste.IsEmpty()) {
    SqlFehler("-3", "Kein INI-Eintrag für Synchronisation vorhanden.");
    return 1;
  }
  long long nummer = 0;
  if (!ordimp::SqlGanzeZahl(externeNr, nummer)) {
    SqlFehler("0", SCString("Auftragsnummer ist keine ganze Zahl: ") + externeNr);
    return 1;
  }
  if (!SqlAnfrageZulaessig(kopftabelle, {})) return 1;
  const bool fest = FesteSpaltenlisten != 0;
  SCString spalten;
  if (fest) {
    for (const FesteSpalte& s : kFesteSpalten) spalten = spalten.IsEmpty() ? SCString(s.spalte) : spalten + ", " + s.spalte;
  } else {
    LeseDDSpalten(ddSpalten, 38);
    SCString ungenutzt;
    spalten = BildeSpaltenliste(auswahl, ddSpalten, liste, "k", 38, 0, ungenutzt);
  }
  SqlErgebnis erg;
  unsigned long status = 0;
  // A header row that the outside system does not deliver fails the header:
  // the order would otherwise be built without its header data.
  if (!LiesSQLErgebnis("select " + spalten + " from " + kopftabelle + " k where k.Auftrag = ?",
                       {SqlWert::Zahl(nummer)}, "(13)", erg, status))
    return status != 0 ? static_cast<long>(status) : 1;
  if (!erg.AufZeile()) {
    SqlFehler("0", "Die durch das Programm angeforderte SQL-Abfrage(13) lieferte kein Ergebnis");
    erg.dok->UnInit();
    return 1;
  }
  SCString textsatz = BlankRecord(46);
  for (; erg.AufZeile(); NaechsteSQLZeile(erg)) {
    if (fest) {
      for (const FesteSpalte& s : kFesteSpalten) {
        SCString wert;
        if (!LiesSQLSpalte(erg, s.spalte, wert) || !HasField(38, s.feld)) continue;
        ordimp::FeldSetzen(kopf, 38, s.feld, modutil::DatumEingabeUmwandeln(wert, 38, s.feld));
        if (const char* art = Textart(s.feld))
          UebernehmeKopftexteAusSQL(kopf, textsatz, neueNr, s.feld, art, externeNr, texttabelle);
      }
      continue;
    }
    // Dictionary columns: the header is filled from the first row only.
    for (long i = 0; i < auswahl.row_count(); ++i) {
      GridRt& r = auswahl.row(i);
      const long satzart = WholeNumber(r.get_data(0)), feld = WholeNumber(r.get_data(1));
      const SCString wert = TrimBlanks(LiesSQLSpalte(erg, r.get_data(2).c_str()));
      if (wert.IsEmpty()) continue;
      ordimp::FeldSetzen(kopf, satzart, feld, modutil::DatumEingabeUmwandeln(wert, satzart, feld));
      if (const char* art = Textart(feld))
        UebernehmeKopftexteAusSQL(kopf, textsatz, neueNr, feld, art, externeNr, texttabelle);
    }
    break;
  }
  erg.dok->UnInit();
  return 0;
}

long SCORDIMP::UebernehmeKopftexteAusSQL(const SCString& kopf, SCString& textsatz, const SCString& neueNr,
                                         long textfeld, const SCString& textart, const SCString& externeNr,
                                         const SCString& texttabelle) {
  const long a = static_cast<long>(appl);
  if (TrimBlanks(FieldText(kopf, 38, textfeld)) != SCString("000")) return 0;
  const SCString schluessel = "K " + WandleSQLWert(externeNr, 38, 1, "D") + "     " + textart;
  if (!SqlAnfrageZulaessig(texttabelle, {SqlWert::Text(schluessel)})) return 0;
  SqlErgebnis erg;
  unsigned long status = 0;
  if (!LiesSQLErgebnis("SELECT Id, Schluessel, Sprache, Zeile, Text, DruckKenn, DruckG, DruckAEB FROM " + texttabelle +
                           " as t WHERE t.Id = 'IND' and t.Schluessel like ?",
                       {SqlWert::Text(schluessel + "%")}, "(15)", erg, status))
    return static_cast<long>(status);
  long zeile = 1;
  for (; erg.AufZeile(); NaechsteSQLZeile(erg), ++zeile) {
    textsatz = BlankRecord(46);
    SCString wert;
    if (LiesSQLSpalte(erg, "Text", wert)) ordimp::FeldSetzen(textsatz, 46, 11, SCString(wert).IsoToAsc());
    if (LiesSQLSpalte(erg, "DruckKenn", wert)) ordimp::FeldSetzen(textsatz, 46, 12, modutil::DatumEingabeUmwandeln(wert, 46, 12));
    if (LiesSQLSpalte(erg, "DruckG", wert)) ordimp::FeldSetzen(textsatz, 46, 15, modutil::DatumEingabeUmwandeln(wert, 46, 15));
    if (LiesSQLSpalte(erg, "DruckAEB", wert)) ordimp::FeldSetzen(textsatz, 46, 16, modutil::DatumEingabeUmwandeln(wert, 46, 16));
    ordimp::FeldSetzen(textsatz, 46, 1, "IND");
    ordimp::FeldSetzen(textsatz, 46, 2, schluessel);
    ordimp::FeldSetzen(textsatz, 46, 3, "K");
    ordimp::FeldSetzen(textsatz, 46, 4, schluessel);
    ordimp::FeldSetzen(textsatz, 46, 5, "K ");
    OverwriteAtGrowing(textsatz, DDp(46, 6), FitLeft(WandleSQLWert(neueNr, 38, 1, "D"), DDl(46, 6)));
    ordimp::FeldSetzen(textsatz, 46, 7, "     ");
    ordimp::FeldSetzen(textsatz, 46, 8, textart + " ");
    ordimp::FeldSetzen(textsatz, 46, 9, MidPadded(kopf, DDp(38, 48), DDl(46, 9)));
    OverwriteAtGrowing(textsatz, DDp(46, 10), FitRight(SCString(std::to_string(zeile)), 4));
    ULONG isn = 0;
    LetzterStatus = static_cast<long>(DbsInsert(a, 46, textsatz, isn, 0));
    if (LetzterStatus != 0) {
      SqlFehler("0", "Kopfsatz Datei 46 anlegen gescheitert");
      break;
    }
  }
  erg.dok->UnInit();
  return 0;
}
