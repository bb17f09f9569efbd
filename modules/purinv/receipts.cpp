// Taking goods receipts into the invoice: the receipt selection of the main
// mask (header order number in receipt mode, receipt document number field
// 25, order number field 26) and of the price check of program 745 (fields
// 525/526), the receipt reader leseWE over record types 22 and 138, the reset
// of the delivery lists (initLiefersch), and the row events of the five
// position lists.
#include <string>

#include "frame/fields.h"
#include "modutil/modutil.h"
#include "purinv.h"
#include "runlib/dd.h"
#include "runlib/gui.h"
#include "runlib/mim.h"
#include "runlib/msg.h"

namespace ff = frame::fields;
using modutil::DDFeldDefiniert;

namespace {
SCString Zahl(long n) { return SCString(std::to_string(n)); }
}  // namespace

void SCPURINV::ausINI_Wareneingang() {
  einMarkAbZuWE = ausINI_String("PURINV", "MarkAbZuWE", "40");
  einFilterWE = ausINI_Long("PURINV", "FilterWE", 0);
  einRabattPos = ausINI_Long("EKA", "RabattPos", einRabattPos);
  ausINI_PreisTSS();
}

long SCPURINV::leseWE(const SCString& modus, const SCString& lief) {
  // The invoice's supplier narrows a selection by receipt document only; a
  // selection by order number checks the supplier receipt by receipt.
  if (!leseBewFolge(modus, lief)) return 0;
  if (modus == "start") {
    weAuswahlArt = bewSchluessel;
    bestFlag = 1;
  }
  weStatus = dbStatus;
  dbStatus = 0;
  return 1;
}

bool SCPURINV::weMitBestellung() {
  // A receipt belongs to an order when it names one; a company whose order
  // prefix is blank books its receipts with a blank posting code.
  if (getL(-22, 19) == 0) return false;
  return !ff::IsBlank(getS(-22, 18)) || ff::IsBlank(bestKz);
}

SCString SCPURINV::weBestSchl() {
  // Order key of the current receipt (-22): posting code and order number,
  // laid out as record 106 fields 2 and 3 so it matches the BST rows of
  // orders taken over by order number; receipts without an order are keyed
  // by the "ungeplant" text.
  const SCString kz = getS(-22, 18), nr = ff::TrimBlanks(getS(-22, 19));
  if (!weMitBestellung()) {
    SCString t;
    if (SvcGetMeldung(ApplHandle(), "Txt_Ungpl", t) != 0 || ff::IsBlank(t)) t = "ungeplant";
    t = ff::TrimBlanks(t);
    return t + " " + nr;
  }
  return ff::FitLeft(kz, DDl(106, 2)) + ff::FitLeft(nr, DDl(106, 3));
}

long SCPURINV::initLiefersch(long gal, long ral, long rem, GridRtBase& texte, const SCString& text, long flag) {
  const char* proz = "initLiefersch-";
  const long a = ApplHandle();
  // The position buffers of the last receipt go.
  for (long p : {6L, 22L, 23L, 24L, 27L, 104L, 106L, 107L, 128L}) setToScs(p, 0, "");
  bM128 = b128;
  b138 = b22;
  // Orders left without a position lose their texts.
  for (long i = BST.row_count() - 1; i >= 0; --i) {
    const SCString anz = BST.row(i).get_data(0);
    if (anz.IsEmpty() || ff::WholeNumber(anz) < 0) return Spur(proz, "BST,get_data0"), 0;
    if (ff::WholeNumber(anz) != 0) continue;
    if (!texteOhnePos(BST.row(i).get_data(1), rem, texte, text)) return 0;
  }
  GridRtBase& gl = liste(gal);
  if (gl.row_count() > 0) {
    if (pgmNr == 745) GuiScrollDeleteAllItems(a, "PGM120_1_PRK");
    else if (pgmNr == 751 || pgmNr == 752) GuiScrollDeleteAllItems(a, "PURINV_3_GAL");
    if (!gl.delete_all_rows()) return Spur(proz, "STL_GAL,delete_all_rows"), 0;
  }
  if (!listeAbbauen(ral, "PURINV_3_RAL", proz)) return 0;
  if (pgmNr == 745) setEingabePRK("nichtEingabe");
  if (flag == 1 && liste(rem).row_count() == 0) liefAkzeptiert = 0;
  bepoGefunden = 0;
  aktZeile = -1;
  aktListe = -1;
  aktGutZeile = -1;
  return 1;
}

long SCPURINV::texteOhnePos(const SCString& bestSchl, long rem, GridRtBase& texte, const SCString& text) {
  if (ff::IsBlank(bestSchl)) return 1;
  long r = setAnzahlPos(rem, bestSchl, 2, 0);
  if (r == -1) return 0;
  if (r != 2) return 1;
  if (loeTexteBest(texte, bestSchl) < 0) return 0;
  if (showAlleZeilenInTXR("PURINV_6_RTXT", texte) == 0) setTID(texte, text);
  return 1;
}

long SCPURINV::listeAbbauen(long listeNr, const char* name, const char* proz) {
  // An invoice list of one source is emptied: its rows no longer use their
  // BP and RE rows.
  GridRtBase& l = liste(listeNr);
  if (l.row_count() == 0) return 1;
  GuiScrollDeleteAllItems(ApplHandle(), name);
  for (long i = l.row_count() - 1; i >= 0; --i) {
    const long bp = ff::WholeNumber(l.row(i).get_data(0));
    const long re = ff::WholeNumber(l.row(i).get_data(1));
    if (bp >= 0 && bp < BP.row_count()) {
      GridRt& z = BP.row(bp);
      if (!z.set_data(0, Zahl(ff::WholeNumber(z.get_data(0)) - 1))) return Spur(proz, "BP,set_data"), 0;
    }
    if (re >= 0 && re < RE.row_count()) {
      GridRt& z = RE.row(re);
      if (!z.set_data(0, Zahl(ff::WholeNumber(z.get_data(0)) - 1))) return Spur(proz, "RE,set_data"), 0;
    }
  }
  if (!l.delete_all_rows()) return Spur(proz, Zahl(listeNr) + ",delete_all_rows"), 0;
  return 1;
}

long SCPURINV::feldWE11() {
  // Header order number in receipt mode: the receipts of that order.
  setToFeld(255, 840, 255, 313);
  setToScs(255, 800, "");
  setToScs(255, 820, "");
  return wareneingangAuswahl(true, 11);
}

long SCPURINV::feldWE25() {
  const long f800 = pgmNr == 745 ? 525 : 25;
  if (getS(255, 800) == getS(255, 820)) return weiter(), 0;
  setToFeld(255, 820, 255, 800);
  if (!initLiefersch(3, 4, 2, TXR_K, einRText, 0)) return -9;
  if (ff::IsBlank(getS(255, 800))) return naechstesFeld(), 0;
  interaktiv = 0;
  return wareneingangAuswahl(false, f800);
}

long SCPURINV::feldWE26() {
  interaktiv = 0;
  if (getS(255, 840) == getS(255, 847)) return weiter(), 0;
  if (getL(255, 840) != 0) return wareneingangAuswahl(true, pgmNr == 745 ? 526 : 26);
  return naechstesFeld(), 0;
}

long SCPURINV::wareneingangAuswahl(bool zuruecksetzen, long ausFeld) {
  const bool p745 = pgmNr == 745;
  unmarkiert = 0;
  setToFeld(255, 847, 255, 840);
  if (zuruecksetzen && !initLiefersch(3, 4, 2, TXR_K, einRText, 0)) return -9;
  if (getL(255, 840) == 0 && ff::IsBlank(getS(255, 800))) return naechstesFeld(), 0;
  SCString lpcv;
  double rest = 0;
  long r128 = 0;  // last result of ausSatzNach128: 2 = more positions from the same receipt
  // The invoice list does not change while the receipts are read: its rows
  // by order position, and the RE rows already in RAL.
  remNachBp_.clear();
  for (long lz = 0; lz < STL_REM.row_count(); ++lz)
    remNachBp_[ff::WholeNumber(STL_REM.row(lz).get_data(0))].push_back(lz);
  ralRe_.clear();
  for (long r = 0; r < STL_RAL.row_count(); ++r) ralRe_.insert(ff::WholeNumber(STL_RAL.row(r).get_data(1)));
  // Invoice positions by order position for anzPos while the receipts are read.
  struct IndexAus {
    SCPURINV& p;
    ~IndexAus() { p.reIndexAus(); }
  } indexAus{*this};
  reIndexAn();
  if (!leseWE("start", p745 ? SCString() : getS(125, 72))) return -9;
  SCString bestSchl;
  while (weStatus < 1) {
    bool auslassen = weStatus != 0;
    if (!auslassen) {
      long e = weEinPosten(bestSchl, lpcv, rest, r128);
      if (e == -9) return -9;
      if (e == 1) return wiederholen(), 0;
      if (e == 2) auslassen = true;
    }
    if (auslassen) r128 = 0;
    if (r128 == 2) continue;
    if (!p745 && teilHinweis == 0 && getD(104, 63) != 0) teilHinweis = 1;
    if (!leseWE("next", "")) return -9;
    lpcv = "";
    r128 = 0;
  }
  return weAuswahlEnde(bestSchl, ausFeld);
}

long SCPURINV::weEinPosten(SCString& bestSchl, SCString& lpcv, double& rest, long& r128) {
  // One receipt standing in -22 becomes one position (or, with the stock
  // price, one of several). 0 taken, 1 repeat the entry, 2 receipt skipped,
  // -9 fatal.
  const bool p745 = pgmNr == 745;
  const bool nachBest = weAuswahlArt == 2;
  if (p745) {
    if (!liefAkzeptiert) {
      setToFeld(125, 72, -22, 16);
      long erg = 0;
      if (!checkLiefNr(erg, "745")) return -9;
      if (erg == 37) return nachBest ? 1 : 2;
      if (erg == 51) {
        setToScs(125, 10, getS(-125, 72));
        if (!ausZahlEmpf("ZEistLif")) return -9;
      }
    }
    if (ff::TrimBlanks(getS(-22, 16)) != ff::TrimBlanks(getS(125, 72))) {
      msg.sPar1 = ff::TrimBlanks(getS(-22, 16));
      msg.sPar2 = ff::TrimBlanks(getS(-22, 10));
      msg.sPar3 = ff::TrimBlanks(getS(125, 72));
      MsgZeigen("F751041");
      return nachBest ? 1 : 2;
    }
  }
  bestSchl = weBestSchl();
  long bst = suchRowBST(bestSchl);
  if (bst < -1) return -9;
  if (bst >= 0) {
    if (!getBkoAusBST(bst)) return -9;
  } else {
    if (weMitBestellung()) {
      bestFlag = 1;
      long i106 = 0;
      if (!leseBestPos106(ff::FitLeft(getS(-22, 18), DDl(106, 2)) + ff::TrimBlanks(getS(-22, 19)), 0, i106, 1, 1))
        return -9;
      if (dbStatus != 0) return nachBest ? 1 : 2;
    } else {
      bestFlag = 0;
      setToScs(106, 0, "");
    }
    if (!p745) {
      if (!liefAkzeptiert) {
        setToFeld(125, 72, 106, 4);
        long erg = 0;
        if (!checkLiefNr(erg, "ausWe")) return -9;
        if (erg == 37) return nachBest ? 1 : 2;
        if (erg == 51 && !rechGespeichert && !ausZahlEmpf("mitZE")) return -9;
      }
      long gezeigt = 0;
      if (!testZahlEmpf(getS(-22, 16), getS(125, 72), "F751029", 0, gezeigt)) return nachBest ? 1 : 2;
    }
    b22 = bM22;
    if (!leseBepo(22)) return -9;
    if (bepoGefunden && !leseDis(107)) return -9;
    // The tax table needs the header's tax group, which the first order
    // brings (ausBPosNach125 below); the position's own step reads it again.
    if (!ff::IsBlank(getS(125, 17))) {
      long m = 107;
      MultiSteuerAnzahl = MultiSteuer(getS(107, 45), m, "", "", "");
    }
    if (p745) {
      setToFeld(125, 18, -22, 71);
    } else if (STL_GAL.row_count() > 0 || STL_REM.row_count() > 0) {
      if (ff::TrimBlanks(getS(107, 45)) != ff::TrimBlanks(getS(255, 707)) && einMultiSteuer == 0) {
        msg.sPar1 = ff::TrimBlanks(bestSchl);
        msg.sPar2 = ff::TrimBlanks(getS(107, 5));
        msg.sPar3 = ff::TrimBlanks(getS(107, 45));
        MsgZeigen("F751015");
        return 2;
      }
      if (bestFlag && !testBestPos()) return nachBest ? 1 : 2;
    } else if (bestFlag) {
      setToFeld(255, 707, 107, 45);
      long r = ausBPosNach125();
      if (r == -1) return -9;
      if (r != 0) {
        if (!initLiefersch(3, 4, 2, TXR_K, einRText, 1)) return -9;
        return 2;
      }
    }
    if (setArrayBST(-1, bestSchl, 0) < 0) return -9;
    if (bestFlag && leseZuAbAbschl(bestSchl) < 0) return -9;
    long t = leseTextZeilen(TXR_K, bestSchl, "");
    if (t == -1) return -9;
    if (t > 0) {
      showAlleZeilenInTXR("PURINV_6_RTXT", TXR_K);
      setTID(TXR_K, einRText);
    }
  }
  if (p745) {
    const SCString w = getS(-22, 71);
    if (!testWaehrung(w)) {
      msg.sPar1 = ff::TrimBlanks(w);
      msg.sPar2 = ff::TrimBlanks(getS(-22, 10));
      MsgZeigen("F751040");
      return 2;
    }
  }
  // Part, order position, new position.
  initSaetze(2);
  if (!leseTeil("alles", getS(-22, 5), getS(-22, 16), getS(-22, 6), 1)) return -9;
  if (dbStatus != 0) return dbStatus = 0, 2;
  b22 = bM22;
  if (!leseBepo(22)) return -9;
  if (bepoGefunden && !leseDis(107)) return -9;
  long m = 107;
  MultiSteuerAnzahl = MultiSteuer(getS(107, 45), m, "", "", "");
  initPos();
  if (p745) lpcv = "";
  else lpcv = r128 == 0 ? SCString("LPCVstart") : r128 == 2 ? SCString("LPCVnext") : SCString();
  r128 = ausSatzNach128(rest, 22, lpcv);
  if (r128 == 0) return -9;
  if (r128 == 3) return r128 = 0, 2;
  if (!p745 && r128 != 2) r128 = 1;
  setToScs(128, 9, bestSchl);
  long anz = 0;
  long bp = suchRowBP(2, anz);
  if (bp < -1) return -9;
  if (bp < 0) bp = pos_inArrayBP(-1, 0);
  if (bp < 0) return -9;
  const long d129 = leseZuAbPos(22, 3);
  if (d129 < -1) return -9;
  if (p745) {
    if (!posBetrMitZuAbPos(einRabattPos * 2 + 3)) return -9;
    posZuAbAbschl(0);
    long neu = 0;
    if (!pos_inArrayGel(3, bp, d129, neu)) return -9;
    leseSatz35(getS(22, 6));
    showZuAbZeilen("PGM120_1_PRK", -1, STLfld_GAL);
    return 0;
  }
  if (!posBetrMitZuAbPos(0)) return -9;
  setMwstKopf(getS(125, 68), STL_GAL.row_count(), 128);
  const long schonDa = anzPos(3);
  if (schonDa < 0) return -9;
  if (getS(107, 14) >= einMarkAbZuWE && schonDa < 1 && getD(128, 62) != 0) setToScs(128, 1, "+");
  else ++unmarkiert;
  if (d129 >= 0 && getD(22, 84) + getD(22, 85) == 0 && istPreisGleich()) {
    setToScs(128, 91, "2");
    if (einTLB_Auto) ff::OverwriteAt(dd255satz, 1441, "1");
  }
  if (einFilterWE == 0 || getS(128, 1) != "+") {
    long neu = 0;
    if (!pos_inArrayGel(3, bp, d129, neu)) return -9;
    showZuAbZeilen("PURINV_3_GAL", -1, STLfld_GAL);
  }
  // Invoice positions of the same order position and receipt into RAL
  // (the invoice list's rows of this order position through the index of the
  // selection, the rows of RAL through its set).
  auto it = remNachBp_.find(bp);
  if (it == remNachBp_.end()) return 0;
  for (long lz : it->second) {
    const long re = ff::WholeNumber(STL_REM.row(lz).get_data(1));
    if (re < 0 || re >= RE.row_count()) continue;
    const SCString satz = RE.row(re).get_data(1, 0), bew = RE.row(re).get_data(3, 0);
    const bool passt = ff::IsBlank(ff::FieldText(satz, 128, 16)) ||
                       (ff::FieldText(satz, 128, 16) == getS(-22, 7) && ff::FieldText(bew, 22, 10) == getS(-22, 10) &&
                        ff::FieldText(bew, 22, 11) == getS(-22, 11));
    if (!passt || !ralRe_.insert(re).second) continue;
    const SCString pos128 = b128, bew22 = b22;
    if (!getRePos("NUR_REP", bp, re) || !pos_inArrayRx(4, bp, re) || !anzVerw(1, bp, re)) return -9;
    showZuAbZeilen("PURINV_3_RAL", -1, STLfld_RAL);
    b128 = pos128;
    b22 = bew22;
  }
  return 0;
}

long SCPURINV::weAuswahlEnde(const SCString& bestSchl, long ausFeld) {
  const bool p745 = pgmNr == 745;
  if (STL_GAL.row_count() == 0) {
    if (!p745 && !bestSchl.IsEmpty()) {
      long r = setAnzahlPos(2, bestSchl, 2, 0);
      if (r == -1) return -9;
      if (r == 2) {
        if (loeTexteBest(TXR_K, bestSchl) < 0) return -9;
        showAlleZeilenInTXR("PURINV_6_RTXT", TXR_K);
        setTID(TXR_K, einRText);
      }
    }
    const SCString kz = ff::TrimBlanks(bestKz);
    const SCString p800 = ff::TrimBlanks(getS(255, 800)), p840 = ff::TrimBlanks(getS(255, 840));
    if (p745) {
      setEingabePRK("nichtEingabe");
      msg.sPar1 = p800;
      if (!p840.IsEmpty() && ff::WholeNumber(p840) != 0) msg.sPar1 += "/" + kz + p840;
      MsgZeigen(ausFeld == 525 && bestFlag == 0 ? "F751032" : "F751028");
    } else {
      if (einBestNrSummen) {
        msg.sPar1 = kz + p840;
        if (!p800.IsEmpty()) msg.sPar1 += "/" + p800;
      } else {
        msg.sPar1 = p800.IsEmpty() ? kz + p840 : p800;
      }
      MsgZeigen(ausFeld == 25 && bestFlag == 0 ? "F751031" : "F751028");
    }
    weiter();
    return 0;
  }
  if (p745) {
    GuiScrollSelectItem(ApplHandle(), "PGM120_1_PRK", 0);
    aktZeile = 0;
    aktListe = 3;
    stlGalZeile = 0;
    if (!getCursorPos()) return -9;
    setEingabePRK("aufEingabe");
    GuiControlSetFocus(ApplHandle(), "PGM120_1_F128551");
    kopfAkzeptiert();
    return 0;
  }
  if (!deselectScrolls("")) return -9;
  const SCString pruefModus = anzANZ("") == 0 && anzModus == 2 ? SCString("Neu") : SCString();
  if (anzModus != 1) {
    long p = pruefANZ(pruefModus, "");
    if (p < -8) return -9;
    if (p > 0 && !summeRechnungGesamt(2, 0, -1, 1, 0)) return -9;
    if (anzANZ("") == 0 && anzModus != 0) {
      setToScs(125, 80, "0");
      anzModus = 0;
      wbnKenn = setWBKenn(einBestNrSummen, einBestNrSummenVerr);
    }
  }
  if (teilHinweis == 1) {
    MsgZeigen("M751020");
    teilHinweis = 2;
  }
  aktZeile = -1;
  aktListe = 3;
  aktGutZeile = 4;
  zielListe = 4;
  if (interaktiv) {
    if (STL_GAL.row_count() != unmarkiert) {
      uebModus = 0;
      return uebernahmeStart(0);
    }
    MsgZeigen("M751010");
  }
  kopfAkzeptiert();
  return 0;
}

// ---- Row events of the position lists ----

long SCPURINV::listenZeile(long feld) {
  struct Liste {
    long feld, nr, gutZeile;
    const char* name;
  };
  static const Liste listen[] = {{22, 0, 1, "PURINV_2_GAB"},
                                 {23, 1, -1, "PURINV_2_RAB"},
                                 {27, 3, 4, "PURINV_3_GAL"},
                                 {28, 4, -1, "PURINV_3_RAL"},
                                 {31, 2, -1, "PURINV_4_REM"}};
  for (const auto& l : listen) {
    if (l.feld != feld) continue;
    aktZeile = zeilenIndex;
    aktListe = l.nr;
    aktGutZeile = l.gutZeile;
    if (l.nr == 0) zielListe = 1;
    if (l.nr == 3) zielListe = 4;
    if (!deselectScrolls(l.name)) return -9;
    // Event 12 on a row of an invoice list opens the position detail.
    if (ereignisCode == 12 && l.gutZeile == -1) return positionOeffnen();
    weiter();
    return 0;
  }
  weiter();
  return 0;
}

long SCPURINV::uebernahmeAuswahl() {
  // Command 453: the current row, or from the first selected row to the end.
  if (aktGutZeile == -1 || aktZeile < 0 || (aktListe != 0 && aktListe != 3)) {
    BEEP();
    wiederholen();
    return 0;
  }
  const char* name = aktListe == 3 ? "PURINV_3_GAL" : "PURINV_2_GAB";
  GridRtBase& gl = liste(aktListe);
  long anzahl = 0;
  GuiScrollQuerySelectedItemCount(ApplHandle(), name, anzahl);
  startZeile = aktZeile;
  endeZeile = aktZeile + 1;
  if (anzahl > 1) {
    long erste = -1;
    GuiScrollQueryFirstSelectedItem(ApplHandle(), name, erste);
    if (erste >= 0) startZeile = erste;
    endeZeile = gl.row_count();
  } else if (anzahl == 0) {
    // Nothing selected in the control: the current row stands for itself.
    GuiScrollSelectItem(ApplHandle(), name, aktZeile);
  }
  uebModus = 1;
  if (L_t1f451_453() == -9) return -9;
  naechstesFeld();
  return 0;
}

long SCPURINV::dialog20Schliessen() {
  // Command 339: the selection dialog closes and every row of the current
  // goods list that passes its ranges comes over.
  if (GV_mostpp.Get() == 20) MimDestroyDialog(ApplHandle(), 2, 0, 1);
  GV_mostpp = 2;
  dlgEbene = 1;
  return uebernahmeStart(2);
}

long SCPURINV::positionenZuruecksetzen() {
  // Command 457: every position back to the values it was taken over with.
  const char* proz = "L_t1f457:";
  for (long j = 0; j < STL_REM.row_count(); ++j) {
    long bp = 0, re = 0;
    if (!getRows(j, 2, bp, re) || !getRePos("ALLES", bp, re)) return -9;
    bM128 = b128;
    long bst = suchRowBST(getS(128, 9));
    if (bst < -1) return -9;
    if (bst >= 0 && !getBkoAusBST(bst)) return -9;
    setToScs(128, 2, "10");
    const long paare[][2] = {{36, 35}, {39, 38}, {42, 41}, {45, 44}, {51, 47}, {52, 48}, {53, 49},
                             {54, 50}, {57, 55}, {58, 56}, {62, 59}, {63, 60}, {64, 61}};
    for (const auto& p : paare) setToFeld(128, p[0], 128, p[1]);
    if (!posBetrMitZuAbPos(3)) return -9;
    if (!RE.row(re).set_data(1, 0, b128)) {
      msg.sPar1 = proz;
      msg.sPar2 = "RE,set_data1,0";
      MsgZeigen("F000231");
      return -9;
    }
    if (!RE.row(re).set_data(4, "0")) {
      msg.sPar1 = proz;
      msg.sPar2 = "RE,set_data4";
      MsgZeigen("F000231");
      return -9;
    }
    const double alt59 = ff::FieldNumber(bM128, 128, 59);
    if (getD(128, 59) != alt59 && !setMengenBpo_Bew(bp, re, getD(128, 59) - alt59, 0)) return -9;
    if (ff::FieldText(bM128, 128, 2) >= SCString("40")) {
      if (!setMengenBpo_Bew(bp, re, -getD(128, 62), 1)) return -9;
      SetToDOUBLE(128, 62, 0);
      if (!RE.row(re).set_data(1, 0, b128)) return Spur(proz, "RE,set_data1,0"), -9;
    }
    showZuAbZeilen("PURINV_4_REM", j, STLfld_REM);
    for (long l : {1L, 4L}) {
      long z = suchRx_uebRE(0, l, re);
      if (z < -1) return -9;
      if (z >= 0) showZuAbZeilen(l == 1 ? "PURINV_2_RAB" : "PURINV_3_RAL", z, l == 1 ? STLfld_RAB : STLfld_RAL);
    }
  }
  setToScs(125, 7, "10");
  const long kopie[][2] = {{1, 16}, {46, 61}, {91, 106}, {136, 151}};
  for (const auto& k : kopie) setToFeld(255, k[1], 255, k[0]);
  for (long p : {271L, 181L, 211L, 241L}) SetToDOUBLE(255, p, 0);
  if (!summeRechnungGesamt(2, 0, -1, 1, 0)) return -9;
  DialogKopfButtons("");
  kopfAkzeptiert();
  return 0;
}
