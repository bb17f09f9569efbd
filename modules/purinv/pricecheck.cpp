// Price check of goods receipts (program 745): posting the price
// corrections of every receipt row marked for correction (command 337) and
// the new selection that follows it or is asked for by command 460.
#include <string>

#include "frame/fields.h"
#include "purinv.h"
#include "runlib/dd.h"
#include "runlib/gui.h"
#include "runlib/mim.h"

namespace ff = frame::fields;

long SCPURINV::befehlPreisKorr() {
  if (pgmNr != 745 || stlGalZeile < 0 || stlGalZeile >= STL_GAL.row_count()) return BEEP(), wiederholen(), 0;
  const char* proz = "L_t1c337:";
  GridRt& akt = STL_GAL.row(stlGalZeile);
  if (!akt.set_data(1, b128)) return Spur(proz, "GAL,set_data,1"), -9;
  if (!akt.set_data(2, b22)) return Spur(proz, "GAL,set_data,2"), -9;
  if (!akt.set_data(3, ff::MidPadded(dd255satz, 1441, 60))) return Spur(proz, "GAL,set_data,3"), -9;
  long korrigiert = 0, fehlgeschlagen = 0;
  for (long r = 0; r < STL_GAL.row_count(); ++r) {
    const GridRt& z = STL_GAL.row(r);
    b128 = z.get_data(1);
    if (ff::TrimBlanks(getS(128, 91)) != "2") continue;
    bM128 = b128;
    b22 = z.get_data(2);
    bM22 = b22;
    // The receipt as stored now: one corrected at this price already has
    // nothing left to spread.
    SCString gespeichert = b22;
    long isn22 = 0;
    if (!DbsSelectChk(gespeichert, 22, 0, 1, isn22, 0, "")) return -9;
    if (dbStatus == 0) bM22 = gespeichert;
    dbStatus = 0;
    b138 = b22;
    const long bp = ff::WholeNumber(z.get_data(0));
    if (!getRePos("OHNE_REP", bp, 0)) return -9;
    ff::OverwriteAtGrowing(dd255satz, 1441, ff::FitLeft(z.get_data(3), 60));
    if (!getBkoAusBST(suchRowBST(getS(128, 9)))) return -9;
    if (buchePreisKorr(korrigiert, fehlgeschlagen) == 9) return -9;
    if (ff::CharAt(dd255satz, 1443) != '0' && ff::CharAt(dd255satz, 1443) != ' ' && getD(107, 93) != 0 &&
        preisNach65() == 0)
      return -9;
    if (einMaterialKorrektur && preisNach22() == 0) return -9;
  }
  msg.sPar1 = SCString(std::to_string(korrigiert));
  msg.sPar2 = SCString(std::to_string(fehlgeschlagen));
  MsgZeigen("M745001");
  return neueAuswahl();
}

long SCPURINV::neueAuswahl() {
  const long a = ApplHandle();
  if (pgmNr == 745) {
    if (!initRech("ALL")) return -9;
    ff::OverwriteAt(dd255satz, 1441, "0");
    b35 = leseSatz35(getS(22, 6));
  }
  // The goods lists of the selection are emptied; the invoice stays.
  for (GridRtBase* l : {&STL_GAL, &STL_GAB}) {
    while (l->row_count() > 0)
      if (!l->delete_row(l->row_count() - 1)) return Spur("initLiefersch:", "GAL,delete_row"), -9;
  }
  GuiScrollDeleteAllItems(a, pgmNr == 745 ? "PGM120_1_PRK" : "PURINV_3_GAL");
  if (pgmNr != 745) GuiScrollDeleteAllItems(a, "PURINV_2_GAB");
  stlGalZeile = -1;
  aktGutZeile = -1;
  for (long p : {800L, 820L}) setToScs(255, p, leer(22, 53));
  for (long p : {840L, 847L}) setToScs(255, p, "");
  setToFeld(255, 313, 255, 840);
  setToFeld(255, 320, 255, 840);
  if (pgmNr == 745) {
    GuiControlSetFocus(a, "PGM120_1_F255800");
    for (long f : {527L, 128531L, 128551L, 128604L, 128601L}) MimEntryFieldFlag(a, 1, 1, f, 1);
  } else {
    setFokusFeld(3, 255800, "", "noCheck");
  }
  naechstesFeld();
  return 0;
}

// ---- Field events of the price-check mask ----

long SCPURINV::datumVonBis(bool bis) {
  SCString von = ff::MidPadded(dd255satz, 1444, 8), bisD = ff::MidPadded(dd255satz, 1452, 8);
  if (ff::IsBlank(bisD)) bisD = maxDatum, ff::OverwriteAt(dd255satz, 1452, bisD);
  if (!(bisD < von)) return 0;
  if (bis) {
    ff::OverwriteAt(dd255satz, 1444, bisD);
    MsgZeigen("M000013");
  } else {
    ff::OverwriteAt(dd255satz, 1452, von);
    MsgZeigen("M000012");
  }
  return 1;
}

bool SCPURINV::pruefFeld745(long& rc) {
  rc = 0;
  const long a = ApplHandle();
  const long f = aktFeld;
  auto ende = [&](const SCString& modus) {
    testPrKorr(modus, 3);
    if (stlGalZeile >= 0) showZuAbZeilen("PGM120_1_PRK", stlGalZeile, STLfld_GAL);
    bM128 = b128;
    naechstesFeld();
    return 0L;
  };
  switch (f) {
    case 581:
    case 582: {
      const long korr = datumVonBis(f == 582);
      if (f == 582 && korr) fCode = 5, fFeld = 101, fEreignis = 1000;
      else naechstesFeld();
      return true;
    }
    case 580:
      if (ff::TrimBlanks(getS(128, 91)) != "2" && ff::CharAt(dd255satz, 1441) == '1') {
        MsgZeigen("F000130");
        ff::OverwriteAt(dd255satz, 1441, "0");
        bM128 = b128;
        naechstesFeld();
      } else {
        weiter();
      }
      return true;
    case 527: {
      if (STL_GAL.row_count() == 0) return weiter(), true;
      if (stlGalZeile >= 0 && stlGalZeile < STL_GAL.row_count()) {
        GridRt& z = STL_GAL.row(stlGalZeile);
        if (!z.set_data(1, b128)) return Spur("L_t1c527:", "GAL,set_data,1"), rc = -9, true;
        if (!z.set_data(2, b22)) return Spur("L_t1c527:", "GAL,set_data,2"), rc = -9, true;
        if (!z.set_data(3, ff::MidPadded(dd255satz, 1441, 60))) return Spur("L_t1c527:", "GAL,set_data,3"), rc = -9, true;
      }
      stlGalZeile = zeilenIndex;
      aktZeile = zeilenIndex;
      aktListe = 3;
      if (!getCursorPos()) return rc = -9, true;
      if (ereignisCode == 11) return bleiben(), true;
      if (ereignisCode == 12) GuiControlSetFocus(a, "PGM120_1_F128551");
      bM128 = b128;
      naechstesFeld();
      return true;
    }
    case 125519:
      if (getD(125, 19) == 0) {
        setToFeld(125, 19, -125, 19);
        BEEP();
        bleiben();
        return true;
      }
      if (getS(125, 19) == getS(-125, 19)) return weiter(), true;
      // The rate of today into every receipt row: a row whose receipt was
      // booked at another rate is marked for the price correction.
      setToScs(125, 20, GV_termin.Get());
      if (!updaPosit("Kurs", 3, STLfld_GAL)) return rc = -9, true;
      bM125 = b125;
      bM128 = b128;
      naechstesFeld();
      return true;
    default:
      break;
  }
  const long feld = f - 128500;
  if (feld != 1 && feld != 31 && feld != 51 && feld != 101 && feld != 104) return false;
  if (getS(128, feld) == getS(-128, feld)) return weiter(), true;
  if (ff::IsNumericField(128, feld) && !zahlText(getS(128, feld))) {
    setToFeld(128, feld, -128, feld);
    BEEP();
    return bleiben(), true;
  }
  switch (feld) {
    case 1:
      if (STL_GAL.row_count() == 0) return weiter(), true;
      rc = ende("ohneTestFeld91setzen");
      return true;
    case 31:
      MsgZeigen("M751301");
      if (!rechnePreis(2, 0)) return rc = -9, true;
      SetToDOUBLE(128, 101, getD(128, 31) - getD(128, 104) - getD(128, 34));
      rechnePreis(3, 0);
      break;
    case 51:
      if (einRabattPos) SetToDOUBLE(128, 104, posMengeUmrech());
      if (!rechnePreis(1, 0) || !posBetrMitZuAbPos(0) || !posZuAbAbschl(0)) return rc = -9, true;
      break;
    case 101:
      MsgZeigen("M751301");
      SetToDOUBLE(128, 31, getD(128, 104) + getD(128, 101) + getD(128, 34));
      rechnePreis(3, 0);
      break;
    default:
      if (!rechnePreis(2, 0)) return rc = -9, true;
      SetToDOUBLE(128, 31, getD(128, 104) + getD(128, 101) + getD(128, 34));
      rechnePreis(3, 0);
      if ((getD(128, 104) == 0) != (getD(128, 105) == 0)) MsgZeigen("M751019");
      break;
  }
  rc = ende("");
  return true;
}

void SCPURINV::setEingabePRK(const SCString& modus) {
  // The list and the correction fields of a position are enterable only
  // while the list has rows; before the mask is begun the state is prepared
  // ("nichtEingabeVorDia").
  for (long f : {527L, 128531L, 128551L, 128604L, 128601L}) {
    if (modus == "aufEingabe") setFeldFlag2(1, f);
    else if (modus == "nichtEingabeVorDia") prepFeldFlag(1, f);
    else setFeldFlag1(1, f);
  }
}
