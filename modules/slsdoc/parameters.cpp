// Parameter records of SLSDOC (record type 1, 8-character keys): the values
// the start-up takes from them, and the substitution of foreign part numbers
// that "P435 TNR" switches on.
#include "frame/fields.h"
#include "runlib/appl.h"
#include "runlib/ini.h"
#include "slsdoc.h"

using namespace frame::fields;

bool SCSLSDOC::ParameterSatzLesen(const SCString& schluessel) {
  P800Satz = SPACE(128);
  MID(P800Satz, 1, 8) = FitLeft(schluessel, 8);
  OpParameter = 0;
  ParameterLesen();
  if (Antwort < 0) return false;
  return DbStatus == dbs::kOk;
}

void SCSLSDOC::ParameterFehlt(const SCString& parameter) {
  ParameterSetzen(Interaktion.sPar1, parameter);
  Interaktion.sMeldung = "F000007";
  MeldungZeigen();
  Antwort = -1;
}

void SCSLSDOC::ParameterRecordsP800() {
  frame::LocalBlock blk;
  if (!ParameterSatzLesen("P800    ")) {
    if (Antwort >= 0) ParameterFehlt("P800");
    return;
  }
  P800Wert9 = MID(P800Satz, 9, 2);
  P800Zeichen13 = MID(P800Satz, 13, 1);
  P800Schalter67 = MID(P800Satz, 67, 1) == "1" ? FALSCH : WAHR;
  if (MID(P800Satz, 68, 1) == "1") {
    P800Schalter68 = FALSCH;
    HilfeIdDetail = FitLeft("H:SLSDOC,801#xx##", 20);
  } else {
    P800Schalter68 = WAHR;
    HilfeIdDetail = FitLeft("H:SLSDOC,800#xx##", 20);
  }
  P800Schalter71 = MID(P800Satz, 71, 1) == "1" ? FALSCH : WAHR;
}

void SCSLSDOC::ParameterFK821() {
  // The switch is false only when runtime option 373 of group 3 is "1" and
  // the parameter record "FK821   " exists; the record is read only when the
  // option is set. A failed read leaves a negative Antwort for the start-up.
  FK821Schalter = WAHR;
  SCString option(" ");
  long optionStatus = 0;
  PgiQueryKO(3, 373, 1, optionStatus, option);
  if (TrimBlanksRight(option) != "1") return;
  if (ParameterSatzLesen("FK821   ")) FK821Schalter = FALSCH;
}

void SCSLSDOC::ParameterRecordsMenue() {
  frame::LocalBlock blk;
  // The menu's own record; "12S" and "45J" read "P435    ".
  SCString schluessel = (Menuecode == "12S" || Menuecode == "45J") ? SCString("P435") : "P" + Menuecode;
  if (!ParameterSatzLesen(schluessel)) {
    if (Antwort >= 0) ParameterFehlt(Menuecode);
    return;
  }
  DatumsArt = WholeNumber(MidClipped(P800Satz, 9, 1));
  for (auto& zeile : ZeilentypTabelle)
    for (long& wert : zeile) wert = 0;
  ZeilentypenErlaubt = FALSCH;
  for (long i = 10; i <= 19; ++i) {
    long z = WholeNumber(MidClipped(P800Satz, i, 1));
    if (z < 1 || z > 9) continue;
    ZeilentypTabelle[z][1] = WholeNumber(MidClipped(P800Satz, 4 * z + 16, 2));
    ZeilentypTabelle[z][2] = WholeNumber(MidClipped(P800Satz, 4 * z + 18, 2));
    if (ZeilentypTabelle[z][1] < 2 && ZeilentypTabelle[z][2] > 0) ZeilentypenErlaubt = WAHR;
  }
  MaskenWahl = MID(P800Satz, 60, 8);
  UposSchritt = WholeNumber(MidClipped(P800Satz, 70, 2));
  if (UposSchritt < 1) UposSchritt = 20;
  Menue72 = WholeNumber(MidClipped(P800Satz, 72, 1));
  for (long n = 1; n <= 27; ++n) BelegSchalter(n) = WholeNumber(MidClipped(P800Satz, 73 + n, 1));

  // "P435-AW ": minimum document value, -1 = no check
  MindestBelegwert = ParameterSatzLesen("P435-AW ") ? VAL(MID(P800Satz, 9, 15)) : -1;
  if (Antwort < 0) return;

  // "P435 ALL"
  if (ParameterSatzLesen("P435 ALL")) {
    RohProzent = VAL(MID(P800Satz, 9, 7));
    FrachtTeil = MID(P800Satz, 16, 25);
    AbschlagTeil = MID(P800Satz, 41, 25);
    KundenVorgabe = MID(P800Satz, 72, 29);
    DetailWert = MID(P800Satz, 101, 2);
  } else {
    if (Antwort < 0) return;
    RohProzent = 0;
    FrachtTeil = FitLeft("FRACHT", 25);
    AbschlagTeil = FitLeft("ABSCHLAG", 25);
    KundenVorgabe = SPACE(29);
    DetailWert = SPACE(2);
  }

  // "P435 KOM" (required)
  if (!ParameterSatzLesen("P435 KOM")) {
    if (Antwort >= 0) ParameterFehlt("P435 KOM");
    return;
  }
  KennzeichenListe = MID(P800Satz, 9, 120);

  // "P435 TNR" (optional): part-number substitution
  TnrUmsetzen = ParameterSatzLesen("P435 TNR") ? WAHR : FALSCH;
  if (Antwort < 0) return;
  if (TnrUmsetzen) {
    TnrMarker = MID(P800Satz, 9, 1);
    TnrSatzart = WholeNumber(MidClipped(P800Satz, 10, 3));
    TnrIndex = WholeNumber(MidClipped(P800Satz, 13, 2));
    TnrSchluesselFeld = WholeNumber(MidClipped(P800Satz, 15, 3));
    TnrErgebnisFeld = WholeNumber(MidClipped(P800Satz, 18, 3));
  }
}

void SCSLSDOC::FremdTeilnummerUmsetzen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  if (!TnrUmsetzen) return;
  long p13 = DDp(rtype::POSITION, 13);
  if (MID(PosPuffer, p13, 1) != MID(TnrMarker, 1, 1)) return;
  long satzlaenge = 0, posS = 0, lenS = 0, posE = 0, lenE = 0;
  if (DbsDDQueryTable(TnrSatzart, &satzlaenge) != dbs::kOk ||
      DbsDDQueryField(TnrSatzart, TnrSchluesselFeld, &posS, &lenS) != dbs::kOk ||
      DbsDDQueryField(TnrSatzart, TnrErgebnisFeld, &posE, &lenE) != dbs::kOk) {
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = dbs::kUnknownType;  // also for an unknown field
    Antwort = SvcSysError(SysFehlerAnfrage);
    return;
  }
  SCString satz = SPACE(satzlaenge);
  MID(satz, posS, lenS) = FitLeft(MID(PosPuffer, p13 + 1, 24), lenS);
  ULONG isn = 0;
  if (DbsSelect(a, TnrSatzart, 0, TnrIndex, satz, isn) != dbs::kOk) return;
  MID(PosPuffer, p13, 25) = FitLeft(MID(satz, posE, lenE), 25);
}
