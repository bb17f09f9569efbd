// Pieces of an order position taken over from an outside order database:
// its text lines from the outside text table as text records of the
// position (UebernehmeTexteExtern), its disposition values from the outside
// disposition table mapped by the column order of DISPBEW
// (UebernehmeDispoExtern), and the order stock of its part in the part
// master and the part's store record (SetzeAuftragsbestand).
#include <unordered_map>

#include "frame/fields.h"
#include "modutil/input_conversion.h"
#include "ordimp.h"

using namespace frame::fields;
using ordimp::SqlErgebnis;
using ordimp::SqlWert;

namespace {
// Field of the disposition record that column p of DISPBEW feeds (0: none).
long DispofeldDerSpalte(long p) {
  if (p < 2) return 0;
  if (p <= 6) return p - 1;
  if (p <= 18) return p;
  if (p <= 26) return p + 3;
  if (p == 27) return 31;
  return p + 5;
}
}  // namespace

long SCORDIMP::UebernehmeTexteExtern(const SCString& texttabelle, SCString& pos, SCString& textsatz,
                                     const SCString& auftragNr, const SCString& kopf, long posNr, long uposNr) {
  const long a = static_cast<long>(appl);
  const SCString bezug = FieldText(pos, 47, 40);
  const bool eigen = bezug == FitLeft("IND", DDl(47, 40));
  SCString schluessel;
  if (eigen) {
    schluessel = FieldText(pos, 47, 9) + " " + FieldText(pos, 47, 10) + FieldText(pos, 47, 11) + FieldText(pos, 47, 12);
  } else if (bezug.Left(2) == SCString("TN")) {
    schluessel = MidPadded(pos, DDp(47, 13), 25);
  } else if (bezug.Left(2) == SCString("TK")) {
    schluessel = MidPadded(pos, DDp(47, 13), 16) + FieldText(pos, 47, 14);
  }
  if (!SqlAnfrageZulaessig(texttabelle, {SqlWert::Text(bezug), SqlWert::Text(schluessel)})) return 0;
  SqlErgebnis erg;
  unsigned long status = 0;
  if (!LiesSQLErgebnis("select t.Id, t.Schluessel, t.Sprache, t.Zeile, t.Text, t.DruckKenn, t.DruckG, t.DruckAEB from " +
                           texttabelle + " t where t.Id = ? and t.Schluessel like ?",
                       {SqlWert::Text(bezug), SqlWert::Text(schluessel + "%")}, "(3)", erg, status))
    return static_cast<long>(status);
  textsatz = BlankRecord(46);
  if (posNr == 0 && uposNr == 0) {
    posNr = WholeNumber(MidPadded(pos, DDp(47, 11), 5));
    uposNr = WholeNumber(MidPadded(pos, DDp(47, 12), 4));
  }
  long zeile = 1;
  for (; erg.AufZeile(); NaechsteSQLZeile(erg), ++zeile) {
    // A column the row lacks leaves the value of the row before.
    struct Spalte {
      const char* name;
      long posFeld, textFeld;
    };
    static constexpr Spalte kSpalten[] = {{"Id", 1, 1},    {"Schluessel", 2, 2}, {"Sprache", 9, 9},
                                          {"Zeile", 10, 10}, {"DruckKenn", 12, 12}, {"DruckG", 15, 15},
                                          {"DruckAEB", 16, 16}};
    SCString wert;
    for (const Spalte& s : kSpalten)
      if (LiesSQLSpalte(erg, s.name, wert))
        ordimp::FeldSetzen(textsatz, 46, s.textFeld,
               HasField(47, s.posFeld) ? modutil::DatumEingabeUmwandeln(wert, 47, s.posFeld) : wert);
    if (LiesSQLSpalte(erg, "Text", wert)) ordimp::FeldSetzen(textsatz, 46, 11, SCString(wert).IsoToAsc());
    if (!eigen) {
      OverwriteAt(textsatz, DDp(46, 1), "IND");
      OverwriteAt(textsatz, DDp(46, 5), FitLeft(SCString(CharAt(FieldText(pos, 47, 9), 1)), DDl(46, 5)));
    }
    ordimp::FeldSetzen(textsatz, 46, 7, WandleSQLWert(SCString(std::to_string(posNr)), 47, 11, "D"));
    ordimp::FeldSetzen(textsatz, 46, 8, WandleSQLWert(SCString(std::to_string(uposNr)), 47, 12, "D"));
    ordimp::FeldSetzen(textsatz, 46, 6, WandleSQLWert(auftragNr, 38, 1, "D"));
    ordimp::FeldSetzen(textsatz, 46, 9, MidPadded(kopf, DDp(38, 48), DDl(46, 9)));
    SCString zeilenfeld = FieldText(textsatz, 46, 10);
    OverwriteAt(zeilenfeld, 1, FitRight(SCString(std::to_string(zeile)), 4));
    ordimp::FeldSetzen(textsatz, 46, 10, zeilenfeld);
    ULONG isn = 0;
    LetzterStatus = static_cast<long>(DbsInsert(a, 46, textsatz, isn, 0));
    if (LetzterStatus != 0) {
      SqlFehler("0", "Positionssatz Datei 46 anlegen gescheitert");
      erg.dok->UnInit();
      return 0;
    }
  }
  PutField(pos, 47, 40, "IND");
  PutFieldIfDefined(pos, 47, 41, "000");
  erg.dok->UnInit();
  return 0;
}

long SCORDIMP::UebernehmeDispoExtern(const SCString& dispotabelle, SCString& pos, SCString& dispo) {
  const std::vector<SqlWert> schluessel{SqlWert::Text(FieldText(pos, 47, 9)), SqlWert::Text(FieldText(pos, 47, 10)),
                                        SqlWert::Text(FieldText(pos, 47, 11)), SqlWert::Text(FieldText(pos, 47, 12))};
  if (!SqlAnfrageZulaessig(dispotabelle, schluessel)) return 0;
  SqlErgebnis erg;
  unsigned long status = 0;
  if (!LiesSQLErgebnis("select t.* from " + dispotabelle +
                           " t where t.BstArt = ? and t.Auftrag = ? and t.Pos = ? and t.Upos = ?",
                       schluessel, "(14)", erg, status))
    return static_cast<long>(status);
  // The column order of DISPBEW is read once per request.
  if (!SpaltenDispbewGelesen) {
    SpaltenDispbew = SpaltenDerTabelle("DISPBEW");
    SpaltenDispbewGelesen = true;
  }
  const std::vector<SCString>& spalten = SpaltenDispbew;
  const bool feld39 = DDFeldDefiniert(23, 39) != 0;
  bool halt = false;
  for (; erg.AufZeile() && !halt; NaechsteSQLZeile(erg)) {
    std::unordered_map<std::string, SCString> zeile;
    HookRt_xml_dom_impl& d = *erg.dok;
    d.PushNode();
    for (const char* n = d.GetFirstChild(); n; n = d.GetNextSibling()) {
      const std::string name = n;  // the wrapper reuses its text buffer
      const char* t = d.GetText();
      zeile[name] = t ? SCString(t) : SCString();
    }
    d.PopNode();
    for (size_t p = 2; p <= spalten.size(); ++p) {
      const long f = DispofeldDerSpalte(static_cast<long>(p));
      if (!DDFeldDefiniert(23, f)) continue;
      if (f == 39 && feld39) {
        halt = true;
        break;
      }
      SCString wert;
      if (!spalten[p - 1].IsEmpty()) {
        auto it = zeile.find(spalten[p - 1].str());
        if (it != zeile.end()) wert = it->second;
      }
      ordimp::FeldSetzen(dispo, 23, f,
             (f == 11 || f == 12 || f == 40) ? WandleSQLWert(wert, 23, f, "D")
                                             : modutil::DatumEingabeUmwandeln(wert, 23, f));
    }
  }
  erg.dok->UnInit();
  return 0;
}

long SCORDIMP::SetzeAuftragsbestand(long abziehen, long neuLesen) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  LetzterStatus = 0;
  SCString& teil = Satzpuffer(6);
  SCString& lager = Satzpuffer(24);
  const SCString& pos = Satzpuffer(47);
  const SCString& dispo = Satzpuffer(23);
  if (CharAt(FieldText(teil, 6, 1), 1) == 'P') return 0;
  if (neuLesen == 1) {
    teil = BlankRecord(6);
    PutField(teil, 6, 3, FieldText(pos, 47, 13));
  }
  ULONG teilIsn = 0, lagerIsn = 0;
  if (DbsSelect(a, 6, 1, 1, teil, teilIsn) != 0) return 0;
  if (neuLesen == 1) {
    lager = BlankRecord(24);
    PutField(lager, 24, 3, FieldText(teil, 6, 3));
    PutField(lager, 24, 4, FieldText(dispo, 23, 8));
  }
  if (DbsSelect(a, 24, 1, 1, lager, lagerIsn) != 0) {
    DbsUnlock(a, 6, 1, teilIsn);
    return 0;
  }
  double faktor = FieldNumber(dispo, 23, 34);
  if (faktor == 0) faktor = 1;
  const double menge = FieldNumber(dispo, 23, 23) * faktor * (abziehen ? -1 : 1);
  auto neuerBestand = [&](SCString& satz, long satzart, long feld) {
    double wert = FieldNumber(satz, satzart, feld) + menge;
    if (wert < 0) wert = 0;
    SCString text;
    if (!Formatieren(wert, DDf(satzart, feld), text)) return false;
    OverwriteAt(satz, DDp(satzart, feld), FitRight(text, DDl(satzart, feld)));
    return true;
  };
  SCString teilNeu = teil, lagerNeu = lager;
  if (!neuerBestand(teilNeu, 6, 34) || !neuerBestand(lagerNeu, 24, 12)) {
    LetzterStatus = 0;
    return 1;
  }
  teil = teilNeu;
  lager = lagerNeu;
  LetzterStatus = static_cast<long>(DbsUpdate(a, 6, teil, teilIsn, 0));
  if (LetzterStatus != 0 && LetzterStatus != 42 && LetzterStatus != 44) return 1;
  LetzterStatus = static_cast<long>(DbsUpdate(a, 24, lager, lagerIsn, 0));
  if (LetzterStatus != 0 && LetzterStatus != 42 && LetzterStatus != 44) return 1;
  return 0;
}
