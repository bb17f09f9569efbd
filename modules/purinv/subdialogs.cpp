// Sub-dialogs of the invoice: down payments (dialog 10: list, amounts,
// transfer mark and state with the state rules), closing surcharges and
// discounts of one kind (dialog 30 with its line details 31-34), the lines
// of a position (detail 41 from the position detail), the totals and tax
// rates (dialog 90), the project assignment of a position (dialog 99) with
// the other costs handed to SonstKostFST (command 901), and the text keys
// of invoice and position (459, 1459).
#include <ctime>
#include <string>

#include "frame/fields.h"
#include "purinv.h"
#include "runlib/dd.h"
#include "runlib/gui.h"
#include "runlib/mim.h"

namespace ff = frame::fields;

// ---- Down payments (dialog 10) ----

void SCPURINV::zeigeANZZeile(long zeile) {
  showZuAbZeilen("PURINV_10_LANZ", zeile, anzModus == 1 ? STLfld_ANZ : STLfld_VER);
}

void SCPURINV::DialogANZButtons() {
  const long a = ApplHandle();
  const bool offen = ff::IsBlank(getS(140, 1)) && getS(140, 7) < SCString("40");
  if (offen) {
    GuiControlEnable(a, "PURINV_10", "PURINV_10_ANZ");
    GuiControlEnable(a, "PURINV_10", "PB_GEPR");
    GuiControlEnable(a, "PURINV_10", "PB_OKAY");
  } else {
    GuiControlDisable(a, "PURINV_10", "PURINV_10_ANZ");
    GuiControlDisable(a, "PURINV_10", "PB_GEPR");
    GuiControlDisable(a, "PURINV_10", "PB_OKAY");
  }
}

long SCPURINV::anzFuellen() {
  const long a = ApplHandle();
  GuiScrollDeleteAllItems(a, "PURINV_10_LANZ");
  long zb = 0;
  for (long i = 0; i < anzANZ(""); ++i) {
    if (!getANZ("ALLES", i, zb)) return -9;
    zeigeANZZeile(-1);
  }
  if (ANZ.row_count() > 0) {
    if (!getANZ("ALLES", anzGeladen, zb)) return -9;
    bM140 = b140;
    GuiScrollSelectItem(a, "PURINV_10_LANZ", aktAnzZeile);
  }
  DialogANZButtons();
  fCode = 12, fFeld = 0, fEreignis = 1000;
  return 0;
}

long SCPURINV::anzFeld(long feld) {
  auto akzeptiert = [&]() {
    bM140 = b140;
    naechstesFeld();
    return 0L;
  };
  if (ANZ.row_count() == 0) return weiter(), 0;
  long zb = 0;
  switch (feld) {
    case 52:
      aktAnzZeile = zeilenIndex;
      aktGutZeile = -1;
      if (aktAnzZeile == anzGeladen) return weiter(), 0;
      if (aktAnzZeile < 0 || aktAnzZeile >= ANZ.row_count()) return weiter(), 0;
      if (!pos_inArrayANZ(anzGeladen) || !getANZ("ALLES", aktAnzZeile, zb)) return -9;
      anzGeladen = aktAnzZeile;
      DialogANZButtons();
      return akzeptiert();
    case 50:
    case 51: {
      const long wf = feld == 50 ? 1700 : 1730;
      if (!zahlText(getS(255, wf))) {
        setToScs(255, wf, getS(-140, 18));
        BEEP();
        return bleiben(), 0;
      }
      if (getD(255, wf) == getD(-140, 18)) return weiter(), 0;
      if (!setANZbetr(aktAnzZeile)) return -9;
      if (getS(140, 7) < SCString("20") && getS(140, 7) != "- ") setToScs(140, 7, "20");
      zeigeANZZeile(aktAnzZeile);
      return akzeptiert();
    }
    case 140001:
      if (getS(140, 1) == getS(-140, 1)) return weiter(), 0;
      DialogANZButtons();
      return akzeptiert();
    default: {
      const SCString neu = getS(140, 7), alt = getS(-140, 7);
      if (neu == alt) return weiter(), 0;
      const char* key = statusVerboten(neu, alt);
      if (!key && neu == "40" && getD(140, 43) != 0) key = "F751036";
      if (key) {
        MsgZeigen(key);
        setToScs(140, 7, alt);
        return bleiben(), 0;
      }
      const long wf = anzModus == 1 ? 1700 : 1730, sf = anzModus == 1 ? 35 : 36;
      if (alt == "40" && neu < SCString("40") && ff::HasField(139, sf))
        SetToDOUBLE(139, sf, getD(139, sf) - getD(255, wf));
      if (neu == "- ") SetToDOUBLE(255, wf, 0);
      else if (alt == "- ") setToFeld(255, wf, 255, anzModus == 1 ? 1715 : 1745);
      if (!setANZbetr(aktAnzZeile)) return -9;
      zeigeANZZeile(aktAnzZeile);
      DialogANZButtons();
      return akzeptiert();
    }
  }
}

// ---- Closing surcharges and discounts (dialog 30, details 31-34) ----

long SCPURINV::abschlFuellen() {
  const long a = ApplHandle();
  GuiScrollDeleteAllItems(a, "PURINV_30_ZUAB");
  long erste = -1;
  for (long i = 0; i < D129.row_count(); ++i) {
    long z = i;
    if (getD129(z, "", "") < 0) return -9;
    if (getL(129, 45) != 0 || ff::TrimBlanks(getS(129, 78)) != zuabArt) continue;
    if (erste < 0) erste = i;
    if (showZuAbZeilen("PURINV_30_ZUAB", -1, STLfld_ZuAbA) != 0) return -9;
  }
  if (erste >= 0) {
    long z = erste;
    if (getD129(z, "", "") < 0) return -9;
  }
  fCode = 12, fFeld = 0, fEreignis = 1000;
  return 0;
}

long SCPURINV::abschlZeileWahl() {
  aktGutZeile = -1;
  return abschlDetail(ereignisCode == 12 ? zeilenIndex : -1);
}

long SCPURINV::abschlDetail(long listZeile) {
  zuabListZeile = listZeile;
  zuabZeile = -1;
  if (zuabListZeile >= 0) {
    long n = 0;
    for (long i = 0; i < D129.row_count() && zuabZeile < 0; ++i) {
      long z = i;
      if (getD129(z, "", "") < 0) return -9;
      if (getL(129, 45) != 0 || ff::TrimBlanks(getS(129, 78)) != zuabArt) continue;
      if (n++ == zuabListZeile) zuabZeile = i;
    }
  }
  if (zuabZeile < 0) return kopfAkzeptiert(), 0;
  holeZposAbschl();
  GuiScrollSelectItem(ApplHandle(), "PURINV_30_ZUAB", zuabListZeile);
  b10129 = b129;
  bM129 = b129;
  zuabBestaetigt = 0;
  aktD129Zeile = zuabZeile;
  if (!RechnungSave(0)) return -9;
  return dialogOeffnen(30 + ff::WholeNumber(zuabArt), 3, "H:PURINV,301#");
}

long SCPURINV::abschlDetailEnde() {
  const long a = ApplHandle();
  MimDestroyDialog(a, 3, 0, 1);
  GV_mostpp = 30;
  dlgEbene = 2;
  if (zuabBestaetigt && zuabZeile >= 0) {
    showZuAbZeilen("PURINV_30_ZUAB", zuabListZeile, STLfld_ZuAbA);
    if (setArrayD129(zuabZeile, -1, "") < 0) return -9;
    if (b129 != b10129 && summeRechnungGesamt(2, 0, -1, 1, 0) != 1) return -9;
    MimRefreshDialog(a, 0, 0, hilfeId.c_str());
    // The next line of the kind opens at once.
    zuabBestaetigt = 0;
    GuiScrollDeselectAllItems(a, "PURINV_30_ZUAB");
    return abschlDetail(zuabListZeile + 1);
  }
  zuabBestaetigt = 0;
  kopfAkzeptiert();
  return 0;
}

void SCPURINV::DialogAbschlZuAb() {
  const long a = ApplHandle();
  if (ff::IsBlank(getS(125, 1)) && getS(125, 7) < SCString("40")) {
    GuiControlEnable(a, "PURINV_301", "PURINV_301_ZUAB_1");
    GuiControlEnable(a, "PURINV_301", "PURINV_301_ZUAB_2");
    if (ff::TrimBlanks(getS(129, 47)) == "U") {
      if (ff::TrimBlanks(getS(129, 78)) == "4") setFeldFlag1(3, 129021);
      for (long f : {129062L, 129065L, 129068L}) setFeldFlag1(3, f);
    } else {
      setFeldFlag1(3, 129021);
    }
  } else {
    GuiControlDisable(a, "PURINV_301", "PURINV_301_ZUAB_1");
    GuiControlDisable(a, "PURINV_301", "PURINV_301_ZUAB_2");
  }
}

// ---- Surcharge lines of a position (detail 41) ----

long SCPURINV::posZuAbWahl() {
  zuabDetail = 0;
  return posZuAbDetail(ereignisCode == 12 && verknZeile >= 0 ? zeilenIndex + verknZeile : -1);
}

long SCPURINV::posZuAbDetail(long zeile) {
  zuabZeile = zeile;
  if (zuabZeile < 0 || zuabZeile >= D129.row_count()) return naechstesFeld(), 0;
  zuabBestaetigt = 0;
  long z = zuabZeile;
  if (getD129(z, "", "") < 0) return -9;
  if (getL(129, 45) != getL(128, 97)) {
    long v = verknZeile;
    if (getD129(v, "", "") < 0) return -9;
    return naechstesFeld(), 0;
  }
  GuiScrollSelectItem(ApplHandle(), "PURINV_21_4_ZUAB", zuabZeile - verknZeile);
  bM129 = b129;
  aktD129Zeile = zuabZeile;
  if (!RechnungSave(129)) return -9;
  return dialogOeffnen(41, 3, "H:PURINV,214#");
}

long SCPURINV::posZuAbDetailEnde() {
  MimDestroyDialog(ApplHandle(), 3, 0, 1);
  GV_mostpp = 3;
  dlgEbene = 2;
  if (zuabBestaetigt && zuabZeile >= 0) {
    showZuAbZeilen("PURINV_21_4_ZUAB", zuabZeile - verknZeile, STLfld_ZuAbP);
    if (setArrayD129(zuabZeile, -1, "") < 0) return -9;
    posGeaendert = 1;
    // The next line of the position opens at once.
    zuabBestaetigt = 0;
    GuiScrollDeselectAllItems(ApplHandle(), "PURINV_21_4_ZUAB");
    return posZuAbDetail(zuabZeile + 1);
  }
  zuabBestaetigt = 0;
  naechstesFeld();
  return 0;
}

void SCPURINV::DialogPosZuAb() {
  const long a = ApplHandle();
  if (ff::IsBlank(getS(128, 1)) && getS(128, 2) < SCString("40")) {
    GuiControlEnable(a, "PURINV_214", "PURINV_214_ZUAB_1");
    GuiControlEnable(a, "PURINV_214", "PURINV_214_ZUAB_2");
    if (getS(129, 2) < SCString("60")) {
      setFeldFlag2(3, 129001);
      setFeldFlag2(3, 122002);
    }
  } else {
    GuiControlDisable(a, "PURINV_214", "PURINV_214_ZUAB_1");
    GuiControlDisable(a, "PURINV_214", "PURINV_214_ZUAB_2");
  }
}

long SCPURINV::zuAbFeld(long feld) {
  const bool abschl = GV_mostpp.Get() >= 31 && GV_mostpp.Get() <= 34;
  const long f = feld - 129000;
  const bool geaendert = !(getS(129, f) == getS(-129, f));
  if (geaendert && !zahlText(getS(129, f)) && ff::IsNumericField(129, f)) {
    setToFeld(129, f, -129, f);
    BEEP();
    return bleiben(), 0;
  }
  static const long kopfFelder[] = {0, 42, 36, 39, 45};
  const long art = ff::WholeNumber(zuabArt);
  const long kopfFeldNr = art >= 1 && art <= 4 ? kopfFelder[art] : 42;
  long fehler = 0;
  switch (f) {
    case 21:
      setToFeld(129, 25, 129, 21);
      SetToDOUBLE(129, 22, getD(129, 21) - getD(129, 20));
      break;
    case 26:
      break;
    case 62:
      if (abschl) return naechstesFeld(), 0;
      if (geaendert) {
        if (setArrayD129(zuabZeile, -1, "") < 0) return -9;
        if (!posBetrMitZuAbPos(0)) return -9;
        long z = zuabZeile;
        if (getD129(z, "", "") < 0) return -9;
        if (summeRechnungGesamt(aktListe, 0, aktZeile, 1, 0) != 1) return -9;
      }
      break;
    case 65:
      if (abschl) {
        if (geaendert) {
          SCString f11 = getS(129, 11);
          ff::OverwriteAt(f11, 1, "1");
          setToScs(129, 11, f11);
        }
        SetToDOUBLE(129, 68, 0);
        zu_ab(fehler, art, 1, kopfFeldNr, zuabZeile);
        if (fehler) return -9;
        bM129 = b129;
        return naechstesFeld(), 0;
      }
      if (geaendert) {
        zu_ab(fehler, 999, 1, 100, -1);
        if (fehler) return -9;
        if (setArrayD129(zuabZeile, -1, "") < 0) return -9;
        if (!posBetrMitZuAbPos(0)) return -9;
        long z = zuabZeile;
        if (getD129(z, "", "") < 0) return -9;
        if (summeRechnungGesamt(aktListe, 0, aktZeile, 0, steuerZeilePos) != 1) return -9;
      }
      break;
    case 68:
      SetToDOUBLE(129, 68, 0);
      if (abschl) {
        zu_ab(fehler, art, 1, kopfFeldNr, zuabZeile);
        if (fehler) return -9;
      }
      bM129 = b129;
      return naechstesFeld(), 0;
    default:
      return weiter(), 0;
  }
  testPrKorr("", aktListe);
  bM129 = b129;
  naechstesFeld();
  return 0;
}

// ---- Totals and tax rates (dialog 90) ----

long SCPURINV::summenFuellen() {
  const long a = ApplHandle();
  GuiScrollDeleteAllItems(a, "PURINV_90_SUMM");
  for (long i = 1; i < MultiSteuerAnzRows(); ++i) {
    setUstVstBuf(i);
    if (showZuAbZeilen("PURINV_90_SUMM", -1, STLfld_SUMM) != 0) return -9;
  }
  setUstVstBuf(summenZeile + 1);
  GuiScrollSelectItem(a, "PURINV_90_SUMM", summenZeile);
  DialogSummeEinAus();
  fCode = 12, fFeld = 0, fEreignis = 1000;
  return 0;
}

long SCPURINV::summenFeld(long feld) {
  const long a = ApplHandle();
  if (feld == 74) {
    summenZeile = zeilenIndex;
    aktGutZeile = -1;
    setUstVstBuf(summenZeile + 1);
    GuiScrollSelectItem(a, "PURINV_90_SUMM", summenZeile);
    return naechstesFeld(), 0;
  }
  const long pos = feld == 260030 ? 30 : 120;
  const long laenge = DDl(125, feld == 260030 ? 28 : 23);
  const long spalte = feld == 260030 ? 20 : 22;
  const SCString text = ff::MidPadded(b260, pos, laenge);
  if (!zahlText(text)) {
    setUstVstBuf(summenZeile + 1);
    BEEP();
    return bleiben(), 0;
  }
  if (ff::Number(text) == MultiSteuerWert(summenZeile + 1, spalte)) return weiter(), 0;
  if (summeRechnung(feld == 260030 ? 10 : 30, 0, summenZeile + 1) == 0) return -9;
  if (getS(125, 7) < SCString("20")) setToScs(125, 7, "20");
  if (summeRechnungGesamt(2, 0, -1, 1, 0) != 1) return -9;
  setUstVstBuf(summenZeile + 1);
  showZuAbZeilen("PURINV_90_SUMM", summenZeile, STLfld_SUMM);
  MimRefreshDialog(a, 0, 0, hilfeId.c_str());
  kopfAkzeptiert();
  return 0;
}

// ---- Project assignment (dialog 99) and other costs ----

long SCPURINV::projektFeld(long feld) {
  const long a = ApplHandle();
  if (feld == 259111) {
    if (ereignisCode != 12) return weiter(), 0;
    pspZeile = GuiScrollQueryFirstSelectedItem(a, "PURINV_900_PSP");
    SCString text;
    GuiScrollQueryItem(a, "PURINV_900_PSP", text, pspZeile < 0 ? zeilenIndex : pspZeile, 0);
    ff::OverwriteAtGrowing(b259, 81, ff::FitLeft(text, 30));
    return naechstesFeld(), 0;
  }
  if (ff::TrimBlanks(getS(128, 10)) == "X") return naechstesFeld(), 0;
  const SCString schl = ff::MidPadded(b259, 1, DDl(40, 1));
  // The production order (record 40) is read into its own buffer.
  b40 = ff::BlankRecord(40);
  ff::PutField(b40, 40, 1, schl);
  msg.sPar1 = ff::TrimBlanks(schl);
  long isn40 = 0;
  if (!DbsSelectChk(b40, 40, 0, 1, isn40, 1, "F000116") || dbStatus != 0) {
    dbStatus = 0;
    return fortsetzung37(), 0;
  }
  if (ff::TrimBlanks(ff::FieldText(b40, 40, 2)) == "E") return MsgZeigen("F311025"), fortsetzung37(), 0;
  const SCString st = ff::FieldText(b40, 40, 3);
  if (st < SCString("30") || !(st < SCString("60"))) return MsgZeigen("F311213"), fortsetzung37(), 0;
  naechstesFeld();
  return 0;
}

long SCPURINV::befehlSonstKost() {
  if (GV_mostpp.Get() != 99) return BEEP(), wiederholen(), 0;
  const long auftrag = ff::WholeNumber(ff::MidPadded(b259, 1, DDl(40, 1)));
  const double betrag = ff::Number(ff::MidPadded(b259, 66, 15));
  if (auftrag != 0 && betrag != 0) {
    if (ff::HasField(128, 94)) setToScs(128, 94, ff::MidPadded(b259, 81, DDl(128, 94)));
    if (ff::HasField(128, 95)) setToScs(128, 95, SCString(std::to_string(auftrag)));
    posGeaendert = 1;
    struct Teil {
      long pos, satz, feld;
    };
    const Teil teile[] = {{161, 128, 19}, {186, 125, 12}, {210, 128, 90},
                          {235, 125, 10}, {280, 125, 13}, {270, 125, 14}};
    for (const auto& t : teile) ff::OverwriteAtGrowing(b259, t.pos, ff::FitLeft(getS(t.satz, t.feld), DDl(t.satz, t.feld)));
    ff::OverwriteAtGrowing(b259, 200, SCString(10, ' '));
    hookInstanz.SetApplHandle(ApplHandle());
    runSkript("SonstKostFST");
  }
  return dialogeFortsetzung(dialogStufeEnde());
}

// ---- Text keys ----

long SCPURINV::befehlTextKey(long befehl) {
  const bool kopf = befehl == 459;
  GridRtBase& texte = kopf ? TXR_K : TXR_P;
  SCString schl;
  long r = getTIDstd(-2, texte, schl);
  if (r == -3) return -9;
  const long pos = kopf ? 1300 : 1400;
  if (r < 0) {
    if (kopf) {
      setToScs(255, pos, "MR-" + ff::TrimBlanks(getS(125, 13)));
    } else {
      // "MR-" with the date and the time (hhmmss): a new key on every call.
      std::time_t t = std::time(nullptr);
      char zeit[16];
      std::strftime(zeit, sizeof zeit, "%y%m%d%H%M%S", std::localtime(&t));
      setToScs(255, pos, SCString("MR-") + SCString(zeit).Left(DDl(114, 2) - 3));
    }
  } else {
    setToFeld(255, pos, kopf ? 125 : 128, kopf ? 55 : 86);
  }
  setFeldFlag2(kopf ? 1 : 2, kopf ? 5 : 7);
  setFeldFlag2(kopf ? 1 : 2, kopf ? 6 : 8);
  setFokusFeld(kopf ? 6 : 21, 255000 + pos, "", "noCheck");
  naechstesFeld();
  return 0;
}
