// Checks of the position fields in the position detail (record 128): the
// transfer mark, the state with the state rules, the tax key, the prices,
// units and quantities with the acceptance loop (recompute, test the
// deviation against the order, take the last accepted values back when the
// test refuses), the price-correction mark, the goods value through which a
// deviation is accepted, and the tax key of a surcharge line (129006).
// Three copies take part: the working position, the opening copy
// (b128Start) and the before-copy (-128, the last accepted state).
#include <string>

#include "frame/fields.h"
#include "purinv.h"
#include "runlib/dd.h"

namespace ff = frame::fields;

long SCPURINV::posFeld(long feld) {
  const SCString wert = getS(128, feld);
  const bool unveraendert = wert == ff::FieldText(b128Start, 128, feld) && getS(-128, feld) == wert;
  if (feld != 104 && !unveraendert && ff::IsNumericField(128, feld) && !zahlText(wert)) {
    setToFeld(128, feld, -128, feld);
    BEEP();
    bleiben();
    return 0;
  }
  switch (feld) {
    case 1:
      if (!(wert == ff::FieldText(b128Start, 128, 1)) || !(wert == getS(-128, 1))) DialogPosButtons();
      weiter();
      return 0;
    case 2:
      return posStatus();
    case 20:
      if (unveraendert) return weiter(), 0;
      return posSteuer();
    case 91:
      return posPreisKorrFeld();
    case 104: {
      long r = akzptPreisAbw();
      if (r == -9) return -9;
      if (r == 11) return weiter(), 0;
      if (r == 12) return posGeaendert = 1, posAkzeptiert(), 0;
      return posAnnahme(105);
    }
    default:
      break;
  }
  if (unveraendert) return weiter(), 0;
  posGeaendert = 1;
  switch (feld) {
    case 52:
    case 54:
    case 57:
    case 58:
    case 63:
    case 105:
      return posAnnahme(feld);
    case 59:
      if (!posBetrMitZuAbPos(0)) return -9;
      if (summeRechnungGesamt(aktListe, 0, aktZeile, 0, steuerZeilePos) != 1) return -9;
      naechstesFeld();
      return 0;
    case 62:
      if (!posBetrMitZuAbPos(0)) return -9;
      if (summeRechnungGesamt(aktListe, 0, aktZeile, 0, steuerZeilePos) != 1) return -9;
      testPrKorr("", aktListe);
      posAkzeptiert();
      return 0;
    case 82: {
      const SCString kz = ff::TrimBlanks(getS(128, 82));
      setToScs(128, 92, !kz.IsEmpty() && kz != ff::TrimBlanks(getS(104, 17)) ? "1" : "0");
      posAkzeptiert();
      return 0;
    }
    default:
      // Free position fields are taken as typed.
      posAkzeptiert();
      return 0;
  }
}

long SCPURINV::posStatus() {
  const SCString neu = getS(128, 2), start = ff::FieldText(b128Start, 128, 2);
  if (const char* key = statusVerboten(neu, start)) {
    MsgZeigen(key);
    setToScs(128, 2, start);
    bleiben();
    return 0;
  }
  if (!(neu == start) || !(neu == getS(-128, 2))) {
    posGeaendert = 1;
    DialogPosButtons();
  }
  weiter();
  return 0;
}

long SCPURINV::posSteuer() {
  SCString kz, satz, flag, vst, text;
  long r = getMwstVSt(getS(125, 17), getS(128, 20), getS(128, 78), kz, satz, flag, vst, text);
  if (r == 0) {
    setToScs(128, 20, ff::FieldText(b128Start, 128, 20));
    bleiben();
    return 0;
  }
  if (r != 1) return -9;
  setToScs(128, 76, kz);
  setToScs(128, 77, satz);
  setToScs(128, 88, vst);
  setToScs(128, 89, text);
  SCString ergebnis;
  long code = 0;
  if (!KontoErmitteln(getS(128, 19), "", getS(128, 87), getS(128, 20), ergebnis, code)) return bleiben(), 0;
  if (!ff::IsBlank(ergebnis)) setToScs(128, 82, ergebnis);
  long m = 0;
  MultiSteuerAnzahl = MultiSteuer(getS(128, 20), m, kz, satz, vst);
  if (!vstSchlZuAb(posRe)) return -9;
  posGeaendert = 1;
  steuerZeilePos = 0;
  posAkzeptiert();
  return 0;
}

double SCPURINV::posMengeUmrech() {
  double q = umrechMenge(getS(128, 52), getS(128, 53), getS(128, 62), getS(128, 63), getS(128, 64));
  double pe = getD(128, 54);
  return getD(128, 51) * q / (pe == 0 ? 1 : pe);
}

long SCPURINV::posAnnahme(long feld) {
  auto zurueckStart = [&](long f) { setToScs(128, f, ff::FieldText(b128Start, 128, f)); };
  // Before the loop: the unit and factor fields.
  if (feld == 52 || feld == 63) {
    const long faktor = feld == 52 ? 53 : 64;
    long t = testEinheitUmrechnung(getS(128, 19), getS(128, feld), getS(128, 68));
    if (t == -2) return -9;
    if (t != -1 && t != 0) {
      msg.sPar1 = ff::TrimBlanks(getS(128, 19));
      msg.sPar2 = ff::TrimBlanks(getS(128, 68));
      msg.sPar3 = ff::TrimBlanks(getS(128, feld));
      MsgZeigen("F000244");
      zurueckStart(feld);
      wiederholen();
      return 0;
    }
    SCString e68 = getS(128, 68), eNeu = getS(128, feld);
    double f1 = 1, f2 = 1;
    if (holeUmrechFaktor(getS(128, 19), e68, eNeu, "", "", f1, f2) != 0) return -9;
    SetToDOUBLE(128, faktor, f1);
    if (feld == 52) SetToDOUBLE(128, 54, f2);
    if (feld == 63 && getS(-128, 63) == getS(128, 52)) {
      const SCString preis = umrechPreisEinheit(getS(-128, 52), getD(-128, 53), getD(-128, 54), getS(128, 105),
                                                getS(128, 63), f1, f2, 128, 105);
      setToFeld(128, 52, 128, 63);
      SetToDOUBLE(128, 53, f1);
      SetToDOUBLE(128, 54, f2);
      setToScs(128, 105, preis);
    }
  }
  if (feld == 54 && getD(128, 54) == 0) {
    MsgZeigen("F000027");
    zurueckStart(54);
    bleiben();
    return 0;
  }
  struct Regel {
    long feld;
    long zurueck[3];
    long schalter;
  };
  static const Regel regeln[] = {{52, {52, 54, 57}, 1}, {54, {54, 57, 0}, 1}, {57, {57, 0, 0}, 0},
                                 {58, {57, 58, 0}, 1},  {63, {63, 57, 58}, 0}, {105, {105, 0, 0}, 1}};
  const Regel* regel = nullptr;
  for (const auto& r : regeln)
    if (r.feld == feld) regel = &r;
  if (!regel) return weiter(), 0;
  // The restored state was accepted before: a second refusal ends the loop.
  for (long runde = 0; runde < 3; ++runde) {
    long zuAbModus = 0;
    if (feld == 57 || feld == 58) rechnePreis(0, 0);
    if (feld == 63) rechnePreis(1, 0);
    if (feld == 105) {
      if (einRabattPos) SetToDOUBLE(128, 104, posMengeUmrech()), zuAbModus = 2;
      rechnePreis(1, 0);
    }
    if (!posBetrMitZuAbPos(zuAbModus)) return -9;
    if (!posZuAbAbschl(0)) return -9;
    if (posPreisTest(1, "akzptNO") == 0 || runde == 2) break;
    for (long f : regel->zurueck)
      if (f) setToFeld(128, f, -128, f);
  }
  if (summeRechnungGesamt(aktListe, 0, aktZeile, regel->schalter, steuerZeilePos) != 1) return -9;
  testPrKorr("", aktListe);
  posAkzeptiert();
  return 0;
}

long SCPURINV::posPreisKorrFeld() {
  const long mark = getL(128, 91);
  auto aus = [&](const char* key, bool start) {
    if (start) setToScs(128, 91, ff::FieldText(b128Start, 128, 91));
    else setToScs(128, 91, "0"), ff::OverwriteAt(dd255satz, 1441, "0");
    MsgZeigen(key);
    bleiben();
    return 0L;
  };
  if (gutschrift == 1 && mark != 0) return aus("F751046", false);
  if (ff::IsBlank(getS(128, 16)) && mark != 0) return aus("F751030", false);
  if (!ff::IsBlank(getS(128, 16)) && mark == 0) return aus("M751008", true);
  if (mark > 2) return aus("F000130", true);
  if (mark < 2) ff::OverwriteAt(dd255satz, 1441, "0");
  else if (einTLB_Auto) ff::OverwriteAt(dd255satz, 1441, "1");
  posGeaendert = 1;
  naechstesFeld();
  return 0;
}

long SCPURINV::linieSteuer() {
  if (getS(129, 6) == getS(-129, 6)) return weiter(), 0;
  SCString kz, satz, flag, vst, text;
  long r = getMwstVSt(getS(125, 17), getS(129, 6), getS(129, 7), kz, satz, flag, vst, text);
  if (r == 0) {
    setToFeld(129, 6, -129, 6);
    bleiben();
    return 0;
  }
  if (r != 1) return -9;
  setToScs(129, 30, kz);
  setToScs(129, 31, satz);
  setToScs(129, 41, vst);
  setToScs(129, 79, text);
  SCString ergebnis;
  long code = 0;
  if (!KontoErmitteln(getS(129, 3), "", getS(129, 29), getS(129, 6), ergebnis, code) || ff::IsBlank(ergebnis))
    return bleiben(), 0;
  setToScs(129, 29, ergebnis);
  long m = 0;
  MultiSteuerAnzahl = MultiSteuer(getS(129, 6), m, kz, satz, vst);
  MultiSteuerVStSchl(getS(125, 12), 129, getS(129, 6), getS(129, 79), getS(129, 41));
  bM129 = b129;
  posAkzeptiert();
  return 0;
}
