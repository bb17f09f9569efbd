// Opening an invoice from its number: the reset of the invoice and of the
// goods lists of an order, the header search with its lock, reading a stored
// invoice back into the position tables (with the conversion of closing
// lines stored in the old form) and the supplier, payee and currency checks
// of an invoice against its orders.
#include <string>

#include "frame/fields.h"
#include "modutil/modutil.h"
#include "purinv.h"
#include "runlib/dd.h"
#include "runlib/gui.h"
#include "runlib/mim.h"
#include "runlib/svc.h"

namespace ff = frame::fields;
using modutil::DDFeldDefiniert;

long SCPURINV::initRech(const SCString& modus) {
  const long a = ApplHandle();
  for (GridRtBase* t : {&BP, &RE, &BST, &D129, &UPDA, &ANZ, &ANZb, &STL_GAB, &STL_RAB, &STL_GAL, &STL_RAL, &STL_REM,
                        &STL_ZuAbP, &TXR_K, &TXR_P, &FIBU})
    t->delete_all_rows();
  d129IndexVerwerfen();
  bpIndexVerwerfen();
  geloeschte129_.clear();
  for (const char* l : {"PURINV_1_BEST", "PURINV_1_LIEF", "PURINV_2_GAB", "PURINV_2_RAB", "PURINV_3_GAL",
                        "PURINV_3_RAL", "PURINV_4_REM", "PURINV_6_RTXT"})
    GuiScrollDeleteAllItems(a, l);
  MuStNeu();
  if (modus == "ALL") {
    // Everything of the invoice but the number just entered.
    SCString nr = getS(255, pf125_13a);
    SCString schalter = ff::MidPadded(dd255satz, 421, 1);
    b125 = ff::BlankRecord(125);
    bM125 = b125;
    b1125 = b125;
    b10125 = b125;
    b11125 = b125;
    for (long nr255 : {313L, 320L, 700L, 707L, 708L, 800L, 820L, 840L, 847L}) setToScs(255, nr255, "");
    setToScs(255, pf125_13a, nr);
    ff::OverwriteAt(dd255satz, 421, schalter);
    initSaetze(0);
    for (long nr2 : {106L, 110L, 128L, 129L}) setToScs(nr2, 0, "");
    bM128 = b128;
    bM129 = b129;
    isn125 = 0;
    rechGespeichert = 0;
    aenderModus = 0;
    rechGeaendert = 0;
    anzModus = 0;
    liefGefunden = 0;
    liefAkzeptiert = 0;
    interaktiv = 0;
    unmarkiert = 0;
    teilHinweis = 0;
  }
  aktGutZeile = -1;
  aktZeile = -1;
  aktListe = 0;
  aktD129Zeile = -1;
  aktAnzZeile = -1;
  return 1;
}

long SCPURINV::initAuftrag(long gab, long rab, long rem, GridRtBase& texte, const SCString& text) {
  // The goods of the last order go: its texts when it has no position left,
  // the position buffers, the goods list and the order's invoice list (whose
  // rows no longer use their BP and RE rows).
  const char* proz = "initAuftrag-";
  const SCString bestSchl = getS(106, 2) + getS(106, 3);
  if (!texteOhnePos(bestSchl, rem, texte, text)) return 0;
  for (long p : {6L, 22L, 23L, 24L, 27L, 104L, 106L, 107L, 128L}) setToScs(p, 0, "");
  bM128 = b128;
  b138 = b22;
  GridRtBase& gl = liste(gab);
  if (gl.row_count() > 0) {
    GuiScrollDeleteAllItems(ApplHandle(), "PURINV_2_GAB");
    if (!gl.delete_all_rows()) return Spur(proz, "STL_GAB,delete_all_rows"), 0;
  }
  if (!listeAbbauen(rab, "PURINV_2_RAB", proz)) return 0;
  bepoGefunden = 0;
  aktZeile = -1;
  aktListe = -1;
  aktGutZeile = -1;
  return 1;
}

long SCPURINV::feldRechNr() {
  if (!DDFeldDefiniert(125, 85)) ff::OverwriteAt(dd255satz, 421, " ");
  bool schalterNeu = false;
  const char schalter = ff::CharAt(dd255satz, 421);
  if (schalter == '0' && gutschriftZustand == 1) gutschriftZustand = 0, schalterNeu = true;
  if (schalter == '1' && gutschriftZustand == 0) gutschriftZustand = 1, schalterNeu = true;
  if (schalterNeu) setToScs(125, 85, SCString(1, schalter));
  gutschrift = gutschriftZustand;
  const SCString nr = getS(255, pf125_13a);
  if (ff::IsBlank(nr)) {
    if (aktFeld == 1) {
      MsgZeigen("F751001");
      fortsetzung37();
    } else {
      weiter();
    }
    return 0;
  }
  const bool erzwungen = neuLadenAnsicht || neuLadenLief;
  if (!erzwungen && nr == getS(125, 13) && !schalterNeu) {
    weiter();
    return 0;
  }
  if (erzwungen || nr != getS(125, 13)) {
    if (!initRech("ALL")) return -9;
    neuLadenLief = 0;
    if (einReNrint) setFeldFlag2(1, 125012);
    else SetToDOUBLE(125, 12, 0);
    setFeldFlag2(1, 125072);
  }
  return rechSuchen(nr, schalter);
}

long SCPURINV::rechSuchen(const SCString& nr, char schalter) {
  // The header search with the pending forced reloads, which it uses up,
  // then the opening of what it found.
  wbnKenn = setWBKenn(einBestNrSummen, einBestNrSummenVerr);
  for (long rt : {128L, 125L, 114L}) DbsUnlockChk(rt, 3, 0);
  kopfSperre = 0;
  const long st = suchKopf125(neuLadenAnsicht, neuLadenLief);
  neuLadenAnsicht = 0;
  neuLadenLief = 0;
  return rechOeffnen(st, nr, schalter);
}

long SCPURINV::rechOeffnen(long st, const SCString& nr, char schalter) {
  if (st == 0) {
    if (!DbsTestLockOnISNChk(125, isn125, 1, "F751018")) return -9;
    if (dbStatus != 0) {
      setToScs(125, 13, "");
      isn125 = 0;
      wiederholen();
      return 0;
    }
    if (!DbsLockSelectedChk(125, 2, 1, b125, isn125, "", "F751018") || dbStatus != 0) {
      setToScs(125, 13, "");
      isn125 = 0;
      wiederholen();
      return 0;
    }
    kopfSperre = isn125;
    rechGespeichert = 1;
  } else if (st == 10 || st == 32) {
    rechGespeichert = 0;
    isn125 = 0;
  } else if (st == -1) {
    MsgZeigen("M751017");
    setToScs(125, 13, "");
    isn125 = 0;
    bleiben();
    return 0;
  } else {
    return -9;
  }
  if (rechGespeichert) {
    setFeldFlag1(1, 125012);
    setFeldFlag1(1, 125072);
    if (!leseLief(getS(125, 10), b100)) return -9;
    liefGefunden = dbStatus == 0;
    if (!leseLief(getS(125, 72), b1100)) return -9;
    liefAkzeptiert = dbStatus == 0;
    long r = leseRech(2, 0);
    wbnKenn = setWBKenn(einBestNrSummen, einBestNrSummenVerr);
    if (r < 0) return -9;
    if (r >= 1) {
      if (!initRech("ALL")) return -9;
      wbnKenn = setWBKenn(einBestNrSummen, einBestNrSummenVerr);
      wiederholen();
      return 0;
    }
    if (setListenBestLief(0) < 0) return -9;
  } else {
    // A new invoice: its number, state and date of entry.
    setToScs(125, 13, nr);
    setToScs(125, 7, "10");
    if (DDFeldDefiniert(125, 85)) setToScs(125, 85, SCString(1, schalter == '1' ? '1' : '0'));
  }
  zeigeStatus();
  if (getS(125, 1) != leer(125, 1) || getS(125, 7) >= SCString("40")) {
    setFeldFlag1(1, 125012);
  } else {
    setFeldFlag2(1, 125012);
    if (!einReNrint) setFokusFeld(1, 125012, "", "");
  }
  kopfAkzeptiert();
  b125Gelesen = b125;
  return 0;
}

long SCPURINV::suchKopf125(long mitAnsicht, long mitLief) {
  // Headers by invoice number (index 3: number, supplier) whose credit-note
  // switch equals the mask's. A header just picked in the database view is
  // taken as it is, when its switch fits. Otherwise one matching header is
  // taken; when several suppliers have stored that number the clerk picks
  // one in the view, and a view closed without a choice takes the first of
  // them. With the supplier in hand (record 100) only that supplier's
  // headers count, and more than one of them is "not found".
  const bool mit85 = DDFeldDefiniert(125, 85);
  const SCString schalter = SCString(1, ff::CharAt(dd255satz, 421));
  auto passt = [&](const SCString& d) {
    return !mit85 || d == schalter || (ff::IsBlank(d) && schalter == "0") || ff::IsBlank(schalter);
  };
  // A view answer serves one search only, so a later search with a stale
  // pick cannot open the wrong header.
  const bool ansicht = mitAnsicht && dbAnsicht.lGewaehlt != 0 && dbAnsicht.lSatzartGewaehlt == 125;
  dbAnsicht.lGewaehlt = 0;
  dbAnsicht.lSatzartGewaehlt = 0;
  SCString such = ff::BlankRecord(125);
  const SCString lief = ff::FieldText(b100, 100, 3);
  if (ansicht) {
    such = dbAnsicht.sSatz.Left(such.GetLength());
    b125 = such;
    isn125 = static_cast<long>(dbAnsicht.ulIsn);
  } else {
    ff::PutField(such, 125, 13, getS(255, pf125_13a));
    if (mitLief) ff::PutField(such, 125, 10, lief);
  }
  long isnLesen = 0;
  if (!DbsSelectChk(such, 125, 0, 3, isnLesen)) return dbStatus == 0 ? -9 : dbStatus;
  if (ansicht && dbStatus != 0) {
    // The picked header is gone: the number is searched as entered.
    b125 = ff::BlankRecord(125);
    isn125 = 0;
  }
  if (dbStatus == 10 && mitLief) return 10;
  if (dbStatus == 32) return 32;
  if (ansicht && dbStatus == 0) {
    const SCString d = mit85 ? ff::FieldText(b125, 125, 85) : SCString(" ");
    if (passt(d)) return dbStatus = 0;
    ff::OverwriteAt(dd255satz, 421, ff::FitLeft(d, 1));
    return dbStatus = -1;
  }
  const SCString nr = ff::FitLeft(getS(255, pf125_13a), DDl(125, 13));
  const SCString liefSchl = ff::FieldText(such, 125, 10);
  long anzahl = 0, passend = 0;
  SCString kandidat, letzterSchalter;
  long isnKandidat = 0;
  while ((dbStatus == 0 || dbStatus == 10) && ff::FieldText(such, 125, 13) == nr &&
         (!mitLief || ff::FieldText(such, 125, 10) == liefSchl)) {
    ++anzahl;
    SCString d = mit85 ? ff::FieldText(such, 125, 85) : SCString(" ");
    letzterSchalter = d;
    if (passt(d) && ++passend == 1) kandidat = such, isnKandidat = isnLesen;
    if (!DbsFetchNextChk(such, 125, 0, 3, isnLesen)) return -9;
  }
  if (passend == 0) {
    if (anzahl == 0) return dbStatus = 10;
    ff::OverwriteAt(dd255satz, 421, ff::FitLeft(letzterSchalter, 1));
    return dbStatus = -1;
  }
  if (passend > 1 && mitLief) return dbStatus = 10;
  b125 = kandidat;
  isn125 = isnKandidat;
  if (passend > 1) {
    dbAnsicht = EASvcDBView{};
    dbAnsicht.appl = ApplHandle();
    dbAnsicht.lModus = 1;
    dbAnsicht.lFeld = 1;
    dbAnsicht.lProgTeil = 10002;
    dbAnsicht.tabellen[0].lSatzart = 125;
    dbAnsicht.tabellen[0].lIndex = 3;
    GV_auskeing = 2;
    MimQueryActiveFrame(ApplHandle(), &dbAnsicht.lRahmen);
    if (SvcDBView(dbAnsicht) == 6 && dbAnsicht.lSatzartGewaehlt == 125) {
      b125 = dbAnsicht.sSatz.Left(b125.GetLength());
      isn125 = static_cast<long>(dbAnsicht.ulIsn);
      setToScs(255, pf125_13a, ff::FieldText(b125, 125, 13));
    }
  }
  return dbStatus = 0;
}

long SCPURINV::leseRech(long, long) {
  const char* proz = "leseRech:";
  const SCString intern = getS(125, 12);
  anzModus = getL(125, 80);
  gutschrift = getS(125, 85) == "1" ? 1 : 0;
  // Positions in key order (internal number, position number).
  SCString pos = ff::BlankRecord(128);
  ff::PutField(pos, 128, 4, intern);
  long isnPos = 0;
  if (!DbsSelectChk(pos, 128, 0, 1, isnPos)) return -1;
  while ((dbStatus == 0 || dbStatus == 10) && ff::FieldText(pos, 128, 4) == intern) {
    b128 = pos;
    // The order, the order position with its disposition, the part and the
    // receipt of the position.
    SCString bestSchl = getS(128, 9);
    long bst = suchRowBST(bestSchl);
    if (bst < -1) return -1;
    if (bst == -1 && getS(128, 10) != "X") {
      long i106 = 0;
      if (!leseBestPos106(bestSchl, 0, i106, 1, 0)) return -1;
      bst = setArrayBST(-1, bestSchl, 0);
      if (bst < 0) return -1;
    }
    initSaetze(0);
    setToScs(107, 0, "");
    setToFeld(107, 2, 128, 10);
    setToFeld(107, 3, 128, 11);
    setToFeld(107, 4, 128, 12);
    setToFeld(107, 5, 128, 14);
    setToFeld(107, 6, 128, 15);
    long i107 = 0;
    if (!DbsSelectChk(b107, 107, 0, 1, i107)) return -1;
    if (!leseDis(128)) return -1;
    if (!leseTeil("alles", getS(128, 19), getS(128, 69), "", 0)) return -1;
    b128 = pos;
    if (!leseBew(128)) return -1;
    b128 = pos;
    long anz = 0;
    long bp = suchRowBP(2, anz);
    if (bp < -1) return -1;
    bp = pos_inArrayBP(bp, 2);
    if (bp < 0) return -1;
    long re = pos_inArrayRE(1, -1, isnPos);  // shown once: in PURINV_4_REM
    if (re < 0) return -1;
    if (!pos_inArrayRx(2, bp, re)) return -1;
    if (setArrayBST(bst, bestSchl, 1) < 0) return -1;
    if (!DbsFetchNextChk(pos, 128, 0, 1, isnPos)) return -1;
  }
  // Links of the invoice and its positions.
  SCString zl = ff::BlankRecord(129);
  ff::PutField(zl, 129, 2, intern);
  long isnZ = 0;
  if (!DbsSelectChk(zl, 129, 0, 1, isnZ)) return -1;
  while ((dbStatus == 0 || dbStatus == 10) && ff::FieldText(zl, 129, 2) == intern) {
    b129 = zl;
    if (setArrayD129(-1, isnZ, "") < 0) return -1;
    if (!DbsFetchNextChk(zl, 129, 0, 1, isnZ)) return -1;
  }
  // The closing surcharges of the orders: those already linked keep their
  // stored link.
  for (long o = 0; o < BST.row_count(); ++o) {
    if (!getBkoAusBST(o)) return -1;
    if (leseZuAbAbschl(BST.row(o).get_data(1)) < 0) return -1;
  }
  dbStatus = 0;
  if (konvZuAbAbschl() < 0) return -1;
  bM125 = b125;
  if (RE.row_count() > 0 && !summeRechnungGesamt(2, 0, -1, 1, 0)) {
    Spur(proz, "summeRechnungGesamt");
    return -1;
  }
  // The list starts empty after the reset: each position is added with its
  // own record in the buffers.
  for (long r = 0; r < STL_REM.row_count(); ++r) {
    long bp = 0, re = 0;
    if (!getRows(r, 2, bp, re) || !getRePos("ALLES", bp, re)) return -1;
    showZuAbZeilen("PURINV_4_REM", -1, STLfld_REM);
  }
  bM125 = b125;
  return 0;
}

long SCPURINV::konvZuAbAbschl() {
  // Closing lines stored in the old form carry no order kind (field 47):
  // they become program closing entries of the invoice, marked "U", so the
  // next save writes them in the new form.
  for (long r = 0; r < D129.row_count(); ++r) {
    long z = r;
    if (getD129(z, "", "") < 0) return -1;
    if (getL(129, 45) != 0 || !ff::IsBlank(getS(129, 47))) continue;
    setToScs(129, 47, "U");
    setToScs(129, 49, "9");
    if (ff::IsBlank(getS(129, 55)))
      setToScs(129, 55, getS(129, 78) == "4" ? SCString("Autodifferenz 751") : SCString("Eingabe 751"));
    if (setArrayD129(r, -1, "") < 0) return -1;
  }
  return 0;
}

long SCPURINV::checkLiefNr(long& ergebnis, const SCString&) {
  const SCString lief = getS(125, 72);
  if (liefAkzeptiert && getS(-125, 72) == lief) {
    ergebnis = 11;
    return 1;
  }
  if (!leseLief(lief, b1100)) return 0;
  if (dbStatus != 0) {
    ergebnis = 37;
    return 1;
  }
  liefAkzeptiert = 1;
  setToScs(-125, 72, lief);
  ergebnis = 51;
  return 1;
}

long SCPURINV::ausZahlEmpf(const SCString&) {
  if (getS(125, 10) == leer(125, 10)) setToFeld(125, 10, 125, 72);
  if (!leseLief(getS(125, 10), b100)) return 0;
  liefGefunden = dbStatus == 0;
  dbStatus = 0;
  return 1;
}

long SCPURINV::testZahlEmpf(const SCString& lief, const SCString& rechLief, const SCString& key, long einmal,
                            long& gezeigt) {
  if (ff::TrimBlanks(lief) == ff::TrimBlanks(rechLief)) return 1;
  if (getS(125, 10) != leer(125, 10) && DDFeldDefiniert(100, 101)) {
    SCString satz;
    if (leseLief(lief, satz) && dbStatus == 0 && ff::FieldText(satz, 100, 101) == getS(100, 3)) return 1;
  }
  if (einmal == 0 || gezeigt == 0) {
    msg.sPar1 = lief;
    msg.sPar2 = ff::TrimBlanks(getS(125, 72));
    MsgZeigen(key);
    if (einmal) gezeigt = 1;
  }
  return 0;
}

long SCPURINV::testWaehrung(const SCString& waehrung) {
  const SCString h = ff::TrimBlanks(getS(125, 18));
  const SCString c = ff::TrimBlanks(waehrung);
  const SCString haus = ff::TrimBlanks(lwkz);
  if (c.IsEmpty() || c == haus) return (h == c || h == haus || h.IsEmpty()) ? 1 : 0;
  return h == c ? 1 : 0;
}
