// Checks of the invoice header fields (record 125) when the user leaves
// them in the main mask: transfer mark and state with the state rules,
// supplier, supplier's invoice number, dates, currency and exchange rate
// (positions follow a changed rate), payee, tax date, the amounts the
// totals follow, deduction and rest, payment terms, rounding switch,
// deviation amount and the down-payment mode. Every check compares with the
// header's before-copy (-125); a refused value goes back to it.
#include <algorithm>
#include <cctype>
#include <string>

#include "frame/fields.h"
#include "modutil/modutil.h"
#include "purinv.h"
#include "runlib/dd.h"
#include "runlib/mim.h"

namespace ff = frame::fields;
using modutil::DDFeldDefiniert;

const char* SCPURINV::statusVerboten(const SCString& neu, const SCString& alt) {
  if (neu == "60") return "F751033";
  if (!(alt < SCString("60"))) return "F751002";
  if (neu == "40" && alt < SCString("40")) return "F751023";
  return nullptr;
}

bool SCPURINV::zahlText(const SCString& text) {
  SCString t = ff::TrimBlanks(text);
  if (t.IsEmpty()) return true;
  long ziffern = 0, punkte = 0;
  for (long i = 0; i < t.GetLength(); ++i) {
    char c = t[i];
    if (std::isdigit(static_cast<unsigned char>(c))) ++ziffern;
    else if (c == '.' || c == ',') ++punkte;
    else if (!((c == '-' || c == '+') && (i == 0 || i == t.GetLength() - 1))) return false;
  }
  return ziffern > 0 && punkte <= 1;
}

long SCPURINV::kopfFeld(long feld) {
  auto alt = [&](long f) { return getS(-125, f); };
  auto neu = [&](long f) { return getS(125, f); };
  auto zurueck = [&](long f) { setToFeld(125, f, -125, f); };
  const bool geaendert = !(neu(feld) == alt(feld));
  // A number field whose text does not parse goes back to its before-copy.
  if (geaendert && ff::IsNumericField(125, feld) && !zahlText(neu(feld))) {
    zurueck(feld);
    BEEP();
    bleiben();
    return 0;
  }
  switch (feld) {
    case 1:
      if (!geaendert) return kopfAkzeptiert(), 0;
      DialogKopfButtons("");
      if (neu(1) == "E" || MsgFrage("Q751008") == 1) {
        if (!updaShowStaZu("Status", 2, STLfld_RAB, STLfld_RAL, STLfld_REM)) return -9;
      }
      kopfAkzeptiert();
      return 0;
    case 7:
      return kopfStatus();
    case 10: {
      if (!geaendert && !ff::IsBlank(neu(10))) return weiter(), 0;
      if (!leseLief(neu(10), b100)) return -9;
      if (dbStatus == -1) {
        if (rechGespeichert) {
          zurueck(10);
        } else {
          liefGefunden = 0;
          return kopfAkzeptiert(), 0;
        }
      }
      if (dbStatus != 0) {
        liefGefunden = 0;
        if (!rechGespeichert && ff::IsBlank(neu(10))) return kopfAkzeptiert(), 0;
        if (ausINI_Long("PURINV", "Zahlempf", 0) != 0) return fortsetzung37(), 0;
        zurueck(10);
        msg.sPar1 = ff::TrimBlanks(neu(10));
        MsgZeigen("F751005");
        if (!leseLief(neu(10), b100)) return -9;
        fortsetzung37();
        return 0;
      }
      liefGefunden = 1;
      if (!rechGespeichert) {
        if (!ausZahlEmpf("")) return -9;
        return kopfAkzeptiert(), 0;
      }
      return kopfLiefGespeichert();
    }
    case 11:
      return kopfSteuerEintrag();
    case 12: {
      if (!geaendert) return kopfAkzeptiert(), 0;
      SCString such = b125;
      long isnSuch = 0;
      if (!DbsSelectChk(such, 125, 0, 2, isnSuch, 0, "")) return -9;
      if (dbStatus == 0 && isnSuch != isn125) {
        MsgZeigen("F751038");
        fortsetzung37();
        return 0;
      }
      dbStatus = 0;
      kopfAkzeptiert();
      return 0;
    }
    case 14: {
      if (!testLeerWert(neu(14), 1)) {
        zurueck(14);
        fortsetzung37();
        return 0;
      }
      if (!geaendert) return kopfAkzeptiert(), 0;
      if (alt(46) == alt(14)) {
        setToFeld(125, 46, 125, 14);
        if (!(neu(46) == alt(46)) && !valutaDatum(neu(46), 0, "inValuta")) return -9;
      }
      if (DDFeldDefiniert(125, 83) && getL(125, 83) == 0) setToFeld(125, 83, 125, 14);
      if (einRechDatKurs != 0 && rechGespeichert) {
        setToFeld(125, 20, 125, 14);
        if (kursAbfrage() != 0 && !updaPosit("Kurs", 2, STLfld_REM)) return -9;
      }
      kopfAkzeptiert();
      return 0;
    }
    case 18:
      if (!geaendert) return weiter(), 0;
      leseKurs(neu(18));
      if (dbStatus != 0 ||
          (ff::TrimBlanks(getS(44, 1)).IsEmpty() && ff::TrimBlanks(neu(18)) != ff::TrimBlanks(lwkz))) {
        for (long f : {18L, 19L, 20L, 21L}) zurueck(f);
        dbStatus = 0;
        fortsetzung37();
        return 0;
      }
      kopfAkzeptiert();
      return 0;
    case 19:
      if (getD(125, 19) == 0) {
        zurueck(19);
        BEEP();
        bleiben();
        return 0;
      }
      if (!geaendert) return weiter(), 0;
      setToScs(125, 20, GV_termin.Get());
      if (!updaPosit("Kurs", 2, STLfld_REM)) return -9;
      bM125 = b125;
      weiter();
      return 0;
    case 23:
    case 28:
      return kopfBetrag(feld);
    case 25:
      if (!geaendert) return weiter(), 0;
      rechne(125, 31, 23, '-', 25);
      if (getD(125, 31) < 0 && MsgFrage("Q751013") != 1) {
        zurueck(25);
        rechne(125, 31, 23, '-', 25);
        bleiben();
        return 0;
      }
      kopfAkzeptiert();
      return 0;
    case 31:
      if (!geaendert) return weiter(), 0;
      if (getD(125, 31) + getD(125, 25) > getD(125, 23) && MsgFrage("Q751014") != 1) {
        zurueck(31);
        bleiben();
        return 0;
      }
      kopfAkzeptiert();
      return 0;
    case 45:
      if (ff::IsBlank(neu(45))) return kopfAkzeptiert(), 0;
      if (!geaendert) return weiter(), 0;
      if (!leseWaehrung(neu(45), "To125") || dbStatus != 0) zurueck(45);
      dbStatus = 0;
      kopfAkzeptiert();
      return 0;
    case 46:
      if (getL(125, 46) == 0) setToFeld(125, 46, 125, 14);
      if (!(neu(46) == alt(46)) && !valutaDatum(neu(46), 0, "inValuta")) return -9;
      kopfAkzeptiert();
      return 0;
    case 47:
    case 50:
    case 53:
      if (!geaendert) return weiter(), 0;
      if (!valutaDatum(neu(46), 0, "NrZaBeWeg")) return -9;
      return kopfAkzeptiert(), 0;
    case 48:
    case 51:
      if (!geaendert) return weiter(), 0;
      setToScs(125, 45, leer(125, 45));
      return kopfAkzeptiert(), 0;
    case 49:
    case 52:
    case 54: {
      if (!geaendert) return weiter(), 0;
      if (!testLeerWert(neu(feld), 9) && getL(125, feld) != 0) {
        zurueck(feld);
        return bleiben(), 0;
      }
      const long tageFeld = feld == 49 ? 47 : feld == 52 ? 50 : 53;
      setToScs(125, tageFeld, rechneTage(neu(feld), "NrZaBeWeg"));
      return kopfAkzeptiert(), 0;
    }
    case 72: {
      long ergebnis = 0;
      if (!checkLiefNr(ergebnis, "Lief")) return -9;
      if (ergebnis == 11) return weiter(), 0;
      if (ergebnis == 37) return fortsetzung37(), 0;
      return kopfAkzeptiert(), 0;
    }
    case 80:
      return kopfAnzModus();
    case 82:
      if (!geaendert) return weiter(), 0;
      if (rundung.RundungAktiv() && testRundung(neu(18)) == 1) {
        if (getL(125, 82) != 0 && summeRechnungGesamt(2, 0, -1, 1, 0) != 1) return bleiben(), 0;
        return kopfAkzeptiert(), 0;
      }
      if (getL(125, 82) != 0) {
        setToScs(125, 82, "0");
        MsgZeigen("F751043");
        return bleiben(), 0;
      }
      return weiter(), 0;
    case 83:
      if (!DDFeldDefiniert(125, 83)) return weiter(), 0;
      if (getL(125, 83) == 0) {
        setToFeld(125, 83, 125, 14);
        return fortsetzung37(), 0;
      }
      if (!geaendert) return kopfAkzeptiert(), 0;
      steuerDatGeaendert = 1;
      if (setStKenn(2) > 1 || summeRechnungGesamt(2, 0, -1, 1, 0) != 1) return steuerDatGeaendert = 0, -9;
      steuerDatGeaendert = 0;
      return kopfAkzeptiert(), 0;
    case 86:
      if (getD(125, 86) > getD(125, 23)) {
        zurueck(86);
        MsgZeigen("F751054");
        return fortsetzung37(), 0;
      }
      if (neu(7) < SCString("20") && getD(125, 86) != getD(125, 36) + getD(125, 41)) setToScs(125, 7, "20");
      setAbwFarbe();
      return kopfAkzeptiert(), 0;
    default:
      // Fields without a check of their own are taken as typed.
      if (!geaendert) return weiter(), 0;
      return kopfAkzeptiert(), 0;
  }
}

long SCPURINV::kopfStatus() {
  const SCString neu = getS(125, 7), alt = getS(-125, 7);
  if (const char* key = statusVerboten(neu, alt)) {
    MsgZeigen(key);
    setToFeld(125, 7, -125, 7);
    bleiben();
    return 0;
  }
  if (!(neu == alt)) {
    if (!(SCString("10") < neu) && summeRechnung(0, 1, 0) == 0) return -9;
    DialogKopfButtons("");
  }
  kopfAkzeptiert();
  return 0;
}

long SCPURINV::kopfBetrag(long feld) {
  if (getS(125, feld) == getS(-125, feld)) return weiter(), 0;
  const long modus = feld == 23 ? 3 : 1;
  // A total the tolerances refuse takes the old amount back and is computed
  // once more with it; the old amount was accepted before, so this ends.
  for (long runde = 0; runde < 2; ++runde) {
    if (summeRechnung(modus, 1, 0) == 0) return -9;
    if (getS(125, 7) < SCString("20")) setToScs(125, 7, "20");
    if (summeRechnungGesamt(2, 0, -1, 1, 0) != 1) return -9;
    if (pruefRechWert(1, "akzptNO") == 0 || runde == 1) break;
    setToFeld(125, feld, -125, feld);
  }
  kopfAkzeptiert();
  return 0;
}

long SCPURINV::kopfAnzModus() {
  const SCString neu = ff::TrimBlanks(getS(125, 80));
  const SCString alt = ff::TrimBlanks(getS(-125, 80));
  const bool mit85 = DDFeldDefiniert(125, 85) && getL(125, 85) == 1;
  auto zurueck = [&](const char* key) {
    setToFeld(125, 80, -125, 80);
    MsgZeigen(key);
    bleiben();
    return 0L;
  };
  if (mit85 && getL(125, 80) != 0) return zurueck("F751046");
  if (neu == alt) {
    wbnKenn = setWBKenn(einBestNrSummen, einBestNrSummenVerr);
    return kopfAkzeptiert(), 0;
  }
  if (neu == "1" && STL_REM.row_count() > 0) return zurueck("F751034");
  if (anzANZ("") != 0 && ((anzModus == 1 && neu != "1") || (anzModus == 2 && neu != "2"))) {
    setToScs(125, 80, SCString(std::to_string(anzModus)));
    MsgZeigen("F751035");
    bleiben();
    return 0;
  }
  const long vorher = anzModus;
  anzModus = ff::WholeNumber(neu);
  if (anzModus == 1 && vorher != 1) {
    if (!delAlleANZpos()) return -9;
    DialogKopfButtons("Anzahlung");
    setToScs(255, 320, "");
    setToScs(255, 708, "");
  } else if (vorher == 1) {
    DialogKopfButtons("Anzahlung weg");
  } else if (anzModus == 2 && !delAlleANZpos()) {
    return -9;
  }
  wbnKenn = setWBKenn(einBestNrSummen, einBestNrSummenVerr);
  kopfAkzeptiert();
  return 0;
}

long SCPURINV::kopfSteuerEintrag() {
  if (getS(125, 72) == leer(125, 72)) {
    setToScs(125, 11, "");
    MsgZeigen("F751053");
    return kopfAkzeptiert(), 0;
  }
  if (!leseSatz117()) return fortsetzung37(), 0;
  const bool ohne = dbStatus == -1;
  dbStatus = 0;
  if (!ff::HasField(117, 37)) return kopfAkzeptiert(), 0;
  if (!(getS(125, 11) == getS(-125, 11))) {
    if (ohne) {
      // Without a tax entry the indicators come from the order position.
      setToFeld(125, 16, 106, 39);
      setToFeld(125, 17, 106, 45);
      setToFeld(125, 70, 106, 40);
    } else {
      SCString kz, satz, flag;
      if (!getMwst(getS(117, 35), getS(117, 35), getS(117, 37), getS(125, 14), kz, satz, flag)) return -9;
      if (dbStatus != 0) {
        msg.sPar1 = getS(117, 37);
        msg.sPar2 = getS(117, 35);
        msg.sPar3 = getS(117, 4);
        dbStatus = 0;
        MsgZeigen("F751052");
        return fortsetzung37(), 0;
      }
      setToFeld(125, 16, 117, 36);
      setToFeld(125, 17, 117, 35);
      setToFeld(125, 70, 117, 37);
    }
  }
  bool anders = false;
  for (long f : {16L, 17L, 70L}) anders |= !(getS(125, f) == getS(-125, f));
  if (!anders) return kopfAkzeptiert(), 0;
  MuStNeu();
  long r = setStKenn(2);
  if (r == 0) return fortsetzung37(), 0;
  if (r != 1) return -9;
  if (summeRechnungGesamt(2, 0, -1, 1, 0) != 1) return -9;
  kopfAkzeptiert();
  return 0;
}

long SCPURINV::vonBisFeld(long feld) {
  struct Paar {
    long von, bis, satz, satzFeld, posVon, posBis;
  };
  static const Paar paare[] = {{200, 201, 6, 3, 1000, 1025},    {202, 203, 6, 5, 2500, 2520},
                               {204, 205, 6, 11, 1060, 1064},   {206, 207, 27, 13, 1068, 1074},
                               {208, 209, 6, 10, 1080, 1081},   {210, 211, 23, 8, 1082, 1085},
                               {222, 223, 23, 18, 1148, 1173},  {224, 225, 107, 5, 1198, 1203}};
  for (const auto& p : paare) {
    if (feld != p.von && feld != p.bis) continue;
    // The pairs lie close together in the work record: a field longer than
    // the gap to its "to" value is compared over the gap only.
    const long len = std::min(DDl(p.satz, p.satzFeld), p.posBis - p.posVon);
    const SCString von = ff::MidPadded(dd255satz, p.posVon, len), bis = ff::MidPadded(dd255satz, p.posBis, len);
    if (!(bis < von)) return naechstesFeld(), 0;
    if (feld == p.von) {
      ff::OverwriteAt(dd255satz, p.posBis, von);
      MsgZeigen("M000012");
      return naechstesFeld(), 0;
    }
    ff::OverwriteAt(dd255satz, p.posVon, bis);
    MsgZeigen("M000013");
    fCode = 5, fFeld = 101, fEreignis = 1000;
    return 0;
  }
  weiter();
  return 0;
}

long SCPURINV::kopfLiefGespeichert() {
  // An invoice stored under the new key is opened instead. Otherwise the
  // invoice keeps its number: the new supplier is taken only when the clerk
  // confirms it and its tax and currency fit the invoice; a transferred or
  // checked invoice, or a refused change, leaves it for a new invoice of the
  // new supplier.
  SCString gefunden;
  long isnGef = 0;
  const long vorhanden = kopfNeuerSchluesselSuchen(gefunden, isnGef);
  if (vorhanden < 0) return -9;
  if (vorhanden == 1) return rechNeuerSchluessel(&gefunden, isnGef);
  msg.sPar1 = ff::TrimBlanks(getS(-125, 10));
  msg.sPar2 = ff::TrimBlanks(getS(125, 13));
  msg.sPar3 = ff::TrimBlanks(getS(125, 10));
  const SCString p1 = msg.sPar1, p2 = msg.sPar2, p3 = msg.sPar3;
  bool q10 = false;
  if (!ff::IsBlank(getS(125, 1)) || !(getS(125, 7) < SCString("40"))) {
    if (MsgFrage("Q751010") != 1) {
      setToFeld(125, 10, -125, 10);
      return bleiben(), 0;
    }
    q10 = true;
  }
  msg.sPar1 = p1, msg.sPar2 = p2, msg.sPar3 = p3;
  if (q10 || MsgFrage("Q751009") != 1) return rechNeuerSchluessel(nullptr, 0);
  SCString waehrung = ff::FieldTextIfDefined(b100, 100, 59);
  if (ff::IsBlank(waehrung)) waehrung = lwkz;
  auto anders = [&](long lf, long kf) {
    return ff::HasField(100, lf) && ff::TrimBlanks(ff::FieldText(b100, 100, lf)) != ff::TrimBlanks(getS(125, kf));
  };
  if (anders(21, 17) || ff::TrimBlanks(waehrung) != ff::TrimBlanks(getS(125, 18)) || anders(34, 70)) {
    setToFeld(125, 10, -125, 10);
    if (!leseLief(getS(125, 72), b100)) return -9;
    dbStatus = 0;
    MsgZeigen("F751037");
    return kopfAkzeptiert(), 0;
  }
  if (!ausZahlEmpf("nur_aus_ZE")) return -9;
  kopfAkzeptiert();
  return 0;
}
