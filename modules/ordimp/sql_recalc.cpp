// Posting code 895: one quote position of a configurator request is costed
// again. KalkPos reads the position (quote number, position and
// sub-position from the request document), its disposition and the quote
// header, recomputes the material price (ErmittleMaterialpreis), the press
// costs of the part's routing and the costing data (ErmittleKalkulationsdaten:
// material values with the material surcharge, costs, margin), lets the
// position's prices and values be computed, writes position and disposition
// back and reconciles the quote. The whole recalculation is one unit of
// work.
#include "frame/fields.h"
#include "hookfn/reconciliation.h"
#include "ordimp.h"

using namespace frame::fields;

long SCORDIMP::ErmittleMaterialpreis(SCString& pos) {
  const long a = static_cast<long>(appl);
  SCString teil = BlankRecord(6), dispo27 = BlankRecord(27);
  PutField(teil, 6, 3, FieldText(pos, 47, 114));
  LetzterStatus = static_cast<long>(DbsSelect(a, 6, 0, 1, teil));
  if (LetzterStatus != 0) return 0;
  PutField(dispo27, 27, 1, FieldText(pos, 47, 114));
  LetzterStatus = static_cast<long>(DbsSelect(a, 27, 0, 1, dispo27));
  if (LetzterStatus != 0) return 0;
  // A part without weight per piece has no material price per weight.
  const double gewicht = FieldNumber(teil, 6, 24);
  if (gewicht == 0) return 0;
  if (!ZahlMitFormat(pos, 47, 96, FieldNumber(dispo27, 27, 15) / gewicht, "N6.2 ", 1)) return 0;
  if (!ZahlMitFormat(pos, 47, 208, FieldNumberIfDefined(teil, 6, 141), "N6.2 ", 1)) return 0;
  return 1;
}

long SCORDIMP::ErmittleKalkulationsdaten(SCString& pos, unsigned long applHandle) {
  const long a = static_cast<long>(applHandle);
  double zuschlag = 0;
  if (DbsDDQueryTable(260) == 0) {
    SCString material = BlankRecord(260);
    PutField(material, 260, 1, FieldText(pos, 47, 65));
    const ULONG st = DbsSelect(a, 260, 0, 1, material);
    // The surcharge in percent stands in the material record's rate.
    if ((st == 0 || st == 10) && TrimBlanks(FieldText(material, 260, 1)) == TrimBlanks(FieldText(pos, 47, 65)))
      zuschlag = FieldNumber(material, 260, 4);
  }
  auto n = [&](long feld) { return FieldNumberIfDefined(pos, 47, feld); };
  double wert1 = n(119), wert2 = n(120);
  if (zuschlag > 0) {
    wert1 = n(119) + n(225) / 100 * zuschlag;
    wert2 = n(120) + n(226) / 100 * zuschlag;
  }
  const double kosten1 = wert1 + n(66), kosten2 = wert2 + n(66);
  const double voll1 = kosten1 + n(220), voll2 = kosten2 + n(220);
  const double preis1 = voll1 / 100 * n(122) + voll1, preis2 = voll2 / 100 * n(122) + voll2;
  return ZahlMitFormat(pos, 47, 221, preis1, "N9.2 ", 1) && ZahlMitFormat(pos, 47, 222, preis2, "N9.2 ", 1) &&
                 ZahlMitFormat(pos, 47, 23, preis2, "N9.2 ", 1) && ZahlMitFormat(pos, 47, 223, kosten1, "N6.2 ", 1) &&
                 ZahlMitFormat(pos, 47, 224, kosten2, "N6.2 ", 1) &&
                 ZahlMitFormat(pos, 47, 207, wert2 - wert1, "N6.2 ", 1)
             ? 1
             : 0;
}

long SCORDIMP::KalkPos() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  // The procedure's own script-hook instance: it records a failure of the
  // recalculation and serves the reconciliation at the end.
  HookRtInstance instanz;
  auto fehler = [&](const char* text) {
    LetzterStatus = 7;
    instanz.SetGeneralError(23, "PC895", "KalkPos", "7", "", "", "");
    SqlFehler("7", text);
    return 0L;
  };
  dbs::UnitOfWork einheit(a);
  if (!einheit.begun()) return fehler("Fehler bei Update Datei 47");
  SCString pos = BlankRecord(47), dispo = BlankRecord(23), kopf = BlankRecord(49);
  PutField(pos, 47, 9, "A");
  PutField(pos, 47, 10, WandleSQLWert(KalkAngebotNr, 47, 10, "D"));
  PutField(pos, 47, 11, WandleSQLWert(KalkPosNr, 47, 11, "D"));
  PutField(pos, 47, 12, WandleSQLWert(KalkUposNr, 47, 12, "D"));
  ULONG posIsn = 0, dispoIsn = 0, kopfIsn = 0;
  LetzterStatus = static_cast<long>(DbsSelect(a, 47, 1, 1, pos, posIsn));
  if (LetzterStatus != 0) return fehler("Satz in Datei 47 nicht gefunden");
  if (KalkOhneMaterialpreis != SCString("1") && ErmittleMaterialpreis(pos) == 0)
    return fehler("Fehler bei Ermittlung Materialpreis");
  PutField(dispo, 23, 9, "A");
  PutField(dispo, 23, 11, WandleSQLWert(KalkAngebotNr, 47, 10, "D"));
  PutField(dispo, 23, 12, WandleSQLWert(KalkPosNr, 47, 11, "D"));
  PutField(dispo, 23, 40, WandleSQLWert(KalkUposNr, 47, 12, "D"));
  LetzterStatus = static_cast<long>(DbsSelect(a, 23, 1, 4, dispo, dispoIsn));
  if (LetzterStatus != 0) return fehler("Satz in Datei 23 nicht gefunden");
  if (ErmittlePresskosten(pos, dispo) == 0) return fehler("Presskostenermittlung gescheitert");
  if (ErmittleKalkulationsdaten(pos, appl) == 0) return fehler("Fehler bei Ermittlung Kalkulationsdaten");
  PutField(kopf, 49, 1, WandleSQLWert(KalkAngebotNr, 49, 1, "D"));
  LetzterStatus = static_cast<long>(DbsSelect(a, 49, 1, 1, kopf, kopfIsn));
  if (LetzterStatus != 0) return fehler("Datei 49 konnte nicht gelesen werden");
  Satzpuffer(23) = dispo;
  Satzpuffer(47) = pos;
  Satzpuffer(38) = kopf;
  if (BerechnePositionswerte() != 0) return fehler("Fehler bei Preise und Werte berechnen");
  dispo = Satzpuffer(23);
  pos = Satzpuffer(47);
  LetzterStatus = static_cast<long>(DbsUpdate(a, 47, pos, posIsn, 0));
  if (LetzterStatus != 0 && LetzterStatus != 42 && LetzterStatus != 44) return fehler("Fehler bei Update Datei 47");
  LetzterStatus = static_cast<long>(DbsUpdate(a, 23, dispo, dispoIsn, 0));
  if (LetzterStatus != 0 && LetzterStatus != 42 && LetzterStatus != 44) return fehler("Fehler bei Update Datei 23");
  HookRtDataMWI daten(7201);
  SCString text1, text2;
  long zahl = 0;
  LetzterStatus = KA_AB_Abgleich(appl, instanz, daten, kopf, static_cast<long>(kopfIsn), 49, 4, 0, text1, zahl, text2);
  DbsUnlock(a, 49, 1, kopfIsn);
  DbsUnlock(a, 47, 1, posIsn);
  DbsUnlock(a, 23, 1, dispoIsn);
  if (LetzterStatus != 0) {
    SqlFehler("0", "Auftragsdatenabgleich gescheitert");
    return 0;
  }
  if (einheit.Commit() != 0) return fehler("Fehler bei Update Datei 23");
  return 1;
}
