// Verification of an invoice: the loop head of the sub-dialogs (first
// events, dispatch, closing of each dialog code), the routing of the
// verification's field and command events, the list rows of the main mask
// and the position detail (dialog 3): opening with the invoice state saved,
// its first event, the deviation colouring, and the closing that writes the
// position back into its RE row, books changed quantities and refreshes the
// lists and totals, or leaves the arrays as saved after a cancel.
#include <string>

#include "frame/fields.h"
#include "purinv.h"
#include "runlib/dd.h"
#include "runlib/gui.h"
#include "runlib/mil.h"
#include "runlib/mim.h"
#include "runlib/svc.h"

namespace ff = frame::fields;

namespace {
SCString Zahl(long n) { return SCString(std::to_string(n)); }
}  // namespace

void SCPURINV::herkunftFarbe() {
  if (einFeldUrsprungsland == 0 || !ff::HasField(128, einFeldUrsprungsland)) return;
  const bool leer = ff::IsBlank(getS(128, einFeldUrsprungsland));
  GuiControlSetColor(ApplHandle(), "PURINV_21_F96", "Default", leer ? "red" : "Default");
}

long SCPURINV::dialogeFortsetzung(long rc) {
  switch (rc) {
    case 10: fortsetzung37(); return 0;
    case 11: BEEP(); wiederholen(); return 0;
    case 12: naechstesFeld(); return 0;
    case 13: Spur("Dialoge:", msg.sPar2); return -9;
    case -9: return -9;
    default: fCode = 16, fFeld = 0, fEreignis = 0; return 0;
  }
}

long SCPURINV::unterDialogSchritt() {
  const long a = ApplHandle();
  const long pp = GV_mostpp.Get();
  const long ereignis = dlgEbene * 3, geschlossen = dlgEbene * 3 - 1;
  const bool erstes = dlgErgebnis == ereignis && ereignisCode == 10;
  auto ersterSchritt = [&]() { fCode = 12, fFeld = 0, fEreignis = 1000; };
  switch (pp) {
    case 3:
      if (erstes) return positionInit();
      if (dlgErgebnis == ereignis) return ereignisVerteilen();
      if (dlgErgebnis == geschlossen) return positionSchliessen();
      break;
    case 10:
      if (erstes) return anzFuellen();
      if (dlgErgebnis == ereignis) return ereignisVerteilen();
      if (dlgErgebnis == geschlossen) {
        MimDestroyDialog(a, 2, 0, 1);
        if (summeRechnungGesamt(2, 0, -1, -1, 0) != 1) return -9;
        if (setListenBestLief(0) < 0) return -9;
        minMaxBelegNr(2);
        GV_mostpp = 2, dlgEbene = 1;
        kopfAkzeptiert();
        return 0;
      }
      break;
    case 20:
      if (dlgErgebnis == ereignis) return ereignisVerteilen();
      if (dlgErgebnis == geschlossen) {
        MimDestroyDialog(a, 2, 0, 1);
        GV_mostpp = 2, dlgEbene = 1;
        weiter();
        return 0;
      }
      break;
    case 30:
      if (erstes) return abschlFuellen();
      if (dlgErgebnis == ereignis) return ereignisVerteilen();
      if (dlgErgebnis == geschlossen) {
        MimDestroyDialog(a, 2, 0, 1);
        zuabDetail = 0;
        GV_mostpp = 2, dlgEbene = 1;
        naechstesFeld();
        return 0;
      }
      break;
    case 31:
    case 32:
    case 33:
    case 34:
      if (erstes) return DialogAbschlZuAb(), ersterSchritt(), 0;
      if (dlgErgebnis == ereignis) return ereignisVerteilen();
      if (dlgErgebnis == geschlossen) return abschlDetailEnde();
      break;
    case 41:
      if (erstes) return DialogPosZuAb(), ersterSchritt(), 0;
      if (dlgErgebnis == ereignis) return ereignisVerteilen();
      if (dlgErgebnis == geschlossen) return posZuAbDetailEnde();
      break;
    case 90:
      if (erstes) return summenFuellen();
      if (dlgErgebnis == ereignis) return ereignisVerteilen();
      if (dlgErgebnis == geschlossen) {
        MimDestroyDialog(a, 2, 0, 1);
        GV_mostpp = 2, dlgEbene = 1;
        kopfAkzeptiert();
        return 0;
      }
      break;
    case 99:
      if (erstes) return naechstesFeld(), 0;
      if (dlgErgebnis == ereignis) return ereignisVerteilen();
      if (dlgErgebnis == geschlossen) {
        MimDestroyDialog(a, 3, 0, 1);
        GV_mostpp = 3, dlgEbene = 2;
        weiter();
        return 0;
      }
      break;
    default:
      return -9;
  }
  SvcMimError(a);
  return -9;
}

bool SCPURINV::pruefFeld(long& rc) {
  rc = 0;
  const long f = aktFeld;
  if (f >= 2 && f <= 4) {
    static const char* arten[] = {"010", "020", "030"};
    static const long pos[] = {16, 61, 106};
    long r = setAbschlBetrag(arten[f - 2], getD(255, pos[f - 2]));
    if (r == -9) return rc = -9, true;
    if (r == 0) return bleiben(), true;
    return kopfAkzeptiert(), true;
  }
  if (f == 81 || f == 82) {
    const long korr = datumVonBis(f == 82);
    if (f == 82 && korr) fCode = 5, fFeld = 101, fEreignis = 1000;
    else naechstesFeld();
    return true;
  }
  if ((f >= 200 && f <= 211) || (f >= 222 && f <= 225)) return rc = vonBisFeld(f), true;
  if (f >= 5 && f <= 8) return rc = textFeld(f), true;
  if (f == 61 || f == 71) return rc = textListe(f), true;
  if (f == 50 || f == 51 || f == 52 || f == 140001 || f == 140007) return rc = anzFeld(f), true;
  if (f == 72) return rc = posZuAbWahl(), true;
  if (f == 73) return rc = abschlZeileWahl(), true;
  if (f == 74 || f == 260030 || f == 260120) return rc = summenFeld(f), true;
  if (f == 80) {
    if (getS(128, 91) != "2" && ff::CharAt(dd255satz, 1441) == '1') {
      MsgZeigen("F000130");
      ff::OverwriteAt(dd255satz, 1441, "0");
      posAkzeptiert();
    }
    return true;
  }
  if (f == 259001 || f == 259111) return rc = projektFeld(f), true;
  if (f > 125000 && f < 126000) return rc = kopfFeld(f - 125000), true;
  if (f > 128000 && f < 129000) return rc = posFeld(f - 128000), true;
  if (f == 129006) return rc = linieSteuer(), true;
  if (f == 129021 || f == 129026 || f == 129062 || f == 129065 || f == 129068) return rc = zuAbFeld(f), true;
  return false;
}

bool SCPURINV::pruefBefehl(long& rc) {
  rc = 0;
  const long e = ereignisCode;
  const long pp = GV_mostpp.Get();
  letztesEreignis = e;
  switch (e) {
    case 103: {
      // F3: the function menu of the print state.
      EASvcF3Function f3;
      f3.appl = ApplHandle();
      f3.lModus = 6;
      SvcCheckF3Function(f3);
      if (f3.lFunktion == 6) MilTogglePrintState(ApplHandle(), -1);
      else if (f3.lFunktion == 0) BEEP();
      bleiben();
      return true;
    }
    case 195:
      if (pgmNr != 751 && pgmNr != 752) return false;
      if (!initAuftrag(0, 1, 2, TXR_K, einRText)) return rc = -9, true;
      setToScs(255, 700, "");
      setToScs(255, 708, "");
      setToFeld(255, 313, 255, 700);
      setToFeld(255, 320, 255, 700);
      setFokusFeld(2, 255700, "", "noCheck");
      naechstesFeld();
      return true;
    case 104: rc = wertAuswahl(); return true;
    case 684:
      // The prices of every position read again from their order positions.
      if (pgmNr != 751 && pgmNr != 752) return false;
      if (MsgFrage("Q751016") == 1) HolePreisNeuBELS();
      bleiben();
      return true;
    case 455:
      if ((pgmNr != 751 && pgmNr != 752) || (pp != 1 && pp != 2)) return false;
      if (!RechnungSave(0)) return rc = -9, true;
      rc = dialogOeffnen(20, 2, pgmNr == 751 ? "H:PURINV,20#" : "");
      return true;
    case 109: rc = befehlAbbruch(); return true;
    case 111: posBestaetigt = 1; return false;
    case 3111: zuabBestaetigt = 1; return false;
    case 330: rc = positionOeffnen(); return true;
    case 333:
      if (pp >= 3) rc = positionOeffnen();
      else BEEP(), wiederholen();
      return true;
    case 337: rc = befehlPreisKorr(); return true;
    case 460: rc = neueAuswahl(); return true;
    case 458: rc = befehlGeprueft(); return true;
    case 1458: rc = befehlPosGeprueft(); return true;
    case 2453:
    case 2454: rc = befehlAnzStatus(e); return true;
    case 2458: rc = befehlAnzGeprueft(); return true;
    case 459:
    case 1459: rc = befehlTextKey(e); return true;
    case 901: rc = befehlSonstKost(); return true;
    case 462:
    case 463:
    case 900:
    case 1462:
    case 2462:
    case 3462:
    case 4462: rc = befehlOeffnen(e); return true;
    default: return false;
  }
}

long SCPURINV::befehlAbbruch() {
  const long pp = GV_mostpp.Get();
  long ok = 1;
  if ((pp == 3 && !posBestaetigt) || (pp >= 31 && pp <= 34 && !zuabBestaetigt) || pp == 90) ok = RechnungRestore(0);
  else if (pp == 41 || pp == 10) ok = RechnungRestore(129);
  if (!ok) return -9;
  // The cancelled position goes back to the state it had when it opened.
  if (pp == 3 && !posBestaetigt) b128 = b128Start, bM128 = b128Start, posGeaendert = 0;
  return dialogeFortsetzung(dialogStufeEnde());
}

// ---- Position detail ----

long SCPURINV::positionOeffnen() {
  const long a = ApplHandle();
  if (aktZeile < 0 || aktListe == 0 || aktListe == 3 || liste(aktListe).row_count() == 0 ||
      aktZeile >= liste(aktListe).row_count()) {
    BEEP();
    wiederholen();
    return 0;
  }
  long bp = 0, re = 0;
  if (!getRows(aktZeile, aktListe, bp, re)) return -9;
  if (!getRePos("ALLES", bp, re)) return -9;
  posBp = bp, posRe = re;
  steuerZeilePos = MultiSteuerFindRow(getS(128, 20));
  setUstVstBuf(steuerZeilePos);
  b128Start = b128;
  b11128 = b128;
  bM128 = b128;
  verknZeile = ff::WholeNumber(RE.row(re).get_data(6));
  if (!ff::IsBlank(getS(128, 9)) && !getBkoAusBST(suchRowBST(getS(128, 9)))) return -9;
  posGeaendert = 0;
  posBestaetigt = 0;
  posPreisTest(0, "");
  const bool mitBest = !ff::IsBlank(getS(128, 16));
  ff::OverwriteAt(dd255satz, 1442, mitBest && getD(22, 72) != getD(125, 19) ? "1" : "0");
  GV_mostpp = 3;
  dlgEbene = 2;
  if (!mitBest || !istPreisGleich()) {
    MimPrepareEntryFieldFlag(a, 2, 128091, 1);
    MimPrepareEntryFieldFlag(a, 2, 80, 1);
    setToScs(128, 91, "0");
    ff::OverwriteAt(dd255satz, 1441, "0");
  }
  if (!RechnungSave(0)) return -9;
  dlgErgebnis = MimBeginDialog(a, 5, 0, 0, hilfeId21.c_str(), &feldCode, &ereignisCode, &zeilenIndex);
  ergebnisLiegtVor = 1;
  return 0;
}

long SCPURINV::positionInit() {
  const long a = ApplHandle();
  if (leseTextePos(TXR_P, getS(128, 9), getS(128, 14)) < 0) return -9;
  if (showAlleZeilenInTXR("PURINV_21_RPTXT", TXR_P) != 0) return -9;
  SCString schl;
  if (getTIDstd(0, TXR_P, schl) < -2) return -9;
  setToScs(255, 1400, schl);
  if (!(schl == getS(128, 86))) {
    if (leseTextKopf(schl, 0, 0) < 0) return -9;
    txtPosKopie = textPos;
    setFeldFlag1(2, 7);
    setFeldFlag1(2, 8);
  } else {
    textPos = txtPosKopie;
  }
  DialogPosButtons();
  if (setListTitel("PURINV_21_4_ZUAB", STLfld_ZuAbP) != 0) return -9;
  GuiScrollDeleteAllItems(a, "PURINV_21_4_ZUAB");
  if (verknZeile >= 0) {
    const long verkn = getL(128, 97);
    for (long i = verknZeile; i < D129.row_count(); ++i) {
      long z = i;
      if (getD129(z, "", "") < 0) return -9;
      if (getL(129, 45) == verkn && showZuAbZeilen("PURINV_21_4_ZUAB", -1, STLfld_ZuAbP) != 0) return -9;
    }
    long z = verknZeile;
    if (getD129(z, "", "") < 0) return -9;
    aktD129Zeile = verknZeile;
  }
  herkunftFarbe();
  fCode = 12, fFeld = 0, fEreignis = 1000;
  return 0;
}

long SCPURINV::positionSchliessen() {
  const long a = ApplHandle();
  MimDestroyDialog(a, 2, 0, 1);
  GV_mostpp = 2;
  dlgEbene = 1;
  const long steuerZeile = steuerZeilePos;
  steuerZeilePos = 0;
  const char* proz = "L_t1mim3:";
  if (posGeaendert != 0 && b128 != b128Start) {
    const SCString start = b128Start;
    bM128 = start;
    if (!RE.row(posRe).set_data(1, 0, b128)) return Spur(proz, "RE,set_data1,0"), -9;
    if (!RE.row(posRe).set_data(4, ff::MidPadded(dd255satz, 1441, 60))) return Spur(proz, "RE,set_data4"), -9;
    const double m59 = getD(128, 59) - ff::Number(ff::FieldText(start, 128, 59));
    const SCString stNeu = getS(128, 2), stAlt = ff::FieldText(start, 128, 2);
    const double f62 = getD(128, 62), f62alt = ff::Number(ff::FieldText(start, 128, 62));
    const SCString vierzig = "40";
    if (m59 != 0 && !setMengenBpo_Bew(posBp, posRe, m59, 0)) return -9;
    if (stNeu != stAlt) {
      if (stAlt < vierzig && !(stNeu < vierzig) && !setMengenBpo_Bew(posBp, posRe, f62, 1)) return -9;
      if (!(stAlt < vierzig) && stNeu < vierzig && !setMengenBpo_Bew(posBp, posRe, -f62alt, 1)) return -9;
    } else if (!(stNeu < vierzig) && f62 != f62alt && !setMengenBpo_Bew(posBp, posRe, f62 - f62alt, 1)) {
      return -9;
    }
    // A new or changed position text gets its stamp; one stamped under a new
    // key becomes the position's text key.
    SCString schl;
    if (getTIDstd(-2, TXR_P, schl) >= 0) {
      const long t = testTextKey(getS(128, 86), textPos);
      SCString k = ff::TrimBlanks(getS(128, 86));
      if (t > 0 && setAenderStempel(t, k, textPos) &&
          !(ff::FitLeft(k, DDl(128, 86)) == getS(128, 86))) {
        setToScs(128, 86, k);
        if (!RE.row(posRe).set_data(1, 0, b128)) return Spur(proz, "RE,set_data1,0"), -9;
      }
    }
    // The rows of the position in the three invoice lists.
    struct L {
      long nr;
      const char* name;
      GridRtBase* felder;
    };
    const L listen3[] = {{1, "PURINV_2_RAB", &STLfld_RAB}, {2, "PURINV_4_REM", &STLfld_REM},
                         {4, "PURINV_3_RAL", &STLfld_RAL}};
    for (const auto& l : listen3) {
      long z = suchRx_uebRE(0, l.nr, posRe);
      if (z < -1) return -9;
      if (z >= 0 && showZuAbZeilen(l.name, z, *l.felder) != 0) return -9;
    }
    if (summeRechnungGesamt(2, 0, -1, 1, steuerZeile) != 1) return -9;
    setMwstKopf(getS(125, 68), STL_REM.row_count(), 125);
    long n = setAnzahlPos(2, getS(128, 9), 0, 0);
    if (n == -1) return -9;
    if ((n == 1 || n == 2) && setListenBestLief(0) < 0) return -9;
    bM125 = b125;
  } else {
    b128 = b128Start;
    bM128 = b128Start;
  }
  posGeaendert = 0;
  if (aktListe == 2 && (letztesEreignis == 111 || letztesEreignis == 1458) &&
      aktZeile + 1 < STL_REM.row_count()) {
    ++aktZeile;
    GuiScrollDeselectAllItems(a, "PURINV_4_REM");
    GuiScrollSelectItem(a, "PURINV_4_REM", aktZeile);
    letztesEreignis = 0;
    return positionOeffnen();
  }
  naechstesFeld();
  return 0;
}

// Openings of the sub-dialogs by command.
long SCPURINV::dialogOeffnen(long code, long ebene, const SCString& hilfe) {
  GV_mostpp = code;
  dlgEbene = ebene;
  dlgErgebnis = MimBeginDialog(ApplHandle(), ebene * 3 - 1, 0, 0, hilfe.c_str(), &feldCode, &ereignisCode,
                               &zeilenIndex);
  ergebnisLiegtVor = 1;
  return 0;
}

long SCPURINV::befehlOeffnen(long befehl) {
  const long pp = GV_mostpp.Get();
  switch (befehl) {
    case 462:
      if (pp != 1 && pp != 2) break;
      anzGeladen = aktAnzZeile = 0;
      aktGutZeile = -1;
      if (!RechnungSave(129)) return -9;
      if (setListTitel("PURINV_10_LANZ", anzModus == 1 ? STLfld_ANZ : STLfld_VER) != 0) return -9;
      prepFeldFlag(2, anzModus == 1 ? 50 : 51);
      return dialogOeffnen(10, 2, "H:PURINV,10#");
    case 463:
      if (pp != 1 && pp != 2) break;
      aktGutZeile = -1;
      summenZeile = 0;
      if (setListTitel("PURINV_90_SUMM", STLfld_SUMM) != 0) return -9;
      if (!RechnungSave(0)) return -9;
      return dialogOeffnen(90, 2, "H:PURINV,90#");
    case 900: {
      if (pp != 3) break;
      SCString lw = umrechWaehrung(lwkz, 128, 31, getS(128, 31), getS(128, 26), getS(128, 27));
      ff::OverwriteAtGrowing(b259, 66, ff::FitRight(ff::TrimBlanks(lw), DDl(128, 31)));
      return dialogOeffnen(99, 3, "H:PURINV,900#");
    }
    default:
      if (pp != 1 && pp != 2) break;
      aktGutZeile = -1;
      zuabArt = Zahl(befehl / 1000);
      zuabDetail = 30 + befehl / 1000;
      return dialogOeffnen(30, 2, "H:PURINV,30#");
  }
  BEEP();
  wiederholen();
  return 0;
}
