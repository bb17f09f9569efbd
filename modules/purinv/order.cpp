// Taking an order into the invoice: the order and its positions into the
// goods list PURINV_2_GAB (L_t1c21), goods-list rows into the invoice
// (L_t1f451_453), the order-position row of a position, the invoiced
// quantities carried into the order position and the receipt, and the
// closing entries of an order and of the program.
#include <string>

#include "frame/fields.h"
#include "modutil/modutil.h"
#include "purinv.h"
#include "runlib/dd.h"
#include "runlib/gui.h"

namespace ff = frame::fields;
using modutil::DDFeldDefiniert;

namespace {
SCString Zahl(long n) { return SCString(std::to_string(n)); }
}  // namespace

long SCPURINV::L_t1c21(long flag) {
  if (flag == 0) interaktiv = 0;
  bewZuBestellung = 1;
  unmarkiert = 0;
  if (getS(255, 708) == getS(255, 700)) return 10;
  if (!initAuftrag(0, 1, 2, TXR_K, textRech)) return -9;
  setToFeld(255, 708, 255, 700);
  if (getL(255, 700) == 0) return 11;
  const SCString schl = bestKz + " " + ff::TrimBlanks(getS(255, 700));
  long i106 = 0;
  if (!leseBestPos106(schl, 0, i106, 1, 1)) return -9;
  if (dbStatus != 0) return 12;
  const SCString bestSchl = getS(106, 2) + getS(106, 3);
  if (interaktiv && !meldungenAus && getAnzahlPosBST(bestSchl) > 0) {
    msg.sPar1 = ff::TrimBlanks(getS(106, 3));
    if (MsgFrage("Q751002") != 1) return 12;
  }
  if (!liefAkzeptiert) {
    setToFeld(125, 72, 106, 4);
    long ergebnis = 0;
    if (!checkLiefNr(ergebnis, "ausBst")) return -9;
    if (ergebnis == 37) return 12;
    if (ergebnis == 51 && !rechGespeichert && !ausZahlEmpf("mitZE")) return -9;
  }
  long gezeigt = 0;
  if (!testZahlEmpf(getS(106, 4), getS(125, 72), "F751011", 0, gezeigt)) return 12;
  if (STL_REM.row_count() == 0 && anzANZ("") == 0) {
    long r = ausBPosNach125();
    if (r == -1) return -9;
    if (r != 0) return 13;
  } else if (!testBestPos()) {
    return 12;
  }
  // The positions of the order.
  if (!leseBepo(106)) return -9;
  if (dbStatus == 10) dbStatus = 0;
  long bstZeile = suchRowBST(bestSchl);
  if (bstZeile < -1) return -9;
  long i107 = isn;  // the walk's own record number (the readers below reuse isn)
  while (dbStatus < 1) {
    // The kind is one character in the position and two in the header.
    if (ff::TrimBlanks(getS(107, 2)) != ff::TrimBlanks(getS(106, 2)) || getS(107, 3) != getS(106, 3)) break;
    long m = 107;
    MultiSteuerAnzahl = MultiSteuer(getS(107, 45), m, "", "", "");
    bool auslassen = false;
    if (STL_GAB.row_count() > 0 || STL_REM.row_count() > 0) {
      if (ff::TrimBlanks(getS(107, 45)) != ff::TrimBlanks(getS(255, 707)) && einMultiSteuer == 0) {
        msg.sPar1 = ff::TrimBlanks(bestSchl);
        msg.sPar2 = ff::TrimBlanks(getS(107, 5));
        msg.sPar3 = ff::TrimBlanks(getS(107, 45));
        MsgZeigen("F751015");
        auslassen = true;
      }
    } else {
      setToFeld(255, 707, 107, 45);
    }
    const SCString pos107 = b107;
    if (!auslassen) {
      initSaetze(1);
      if (!leseDis(107)) return -9;
      if (bepoGefunden) {
        initPos();
        if (!leseTeil("ohne024", getS(107, 8), getS(107, 7), "", 1)) return -9;
        double rest = 0;
        if (dbStatus == 0 && !ausSatzNach128(rest, 107, "")) return -9;
        setToScs(128, 9, bestSchl);
      }
      if (dbStatus == 0 && bepoGefunden) {
        long anz = 0;
        long bp = suchRowBP(2, anz);
        if (bp < -1) return -9;
        if (bp < 0) bp = pos_inArrayBP(-1, 0);
        if (bp < 0) return -9;
        if (STL_GAB.row_count() == 0 && bstZeile < 0) {
          bstZeile = setArrayBST(-1, bestSchl, 0);
          if (bstZeile < 0) return -9;
          if (leseZuAbAbschl(bestSchl) < 0) return -9;
        }
        const long d129 = leseZuAbPos(107, 0);
        if (d129 < -1) return -9;
        if (!posBetrMitZuAbPos(0)) return -9;
        setMwstKopf(getS(125, 68), STL_GAB.row_count(), 128);
        if (getS(107, 14) >= einMarkAbZuB && anz < 1 && getD(128, 62) != 0) setToScs(128, 1, "+");
        else ++unmarkiert;
        long neu = 0;
        if (!pos_inArrayGel(0, bp, d129, neu)) return -9;
        showZuAbZeilen("PURINV_2_GAB", -1, STLfld_GAB);
        if (teilHinweis == 0 && getD(104, 63) != 0) teilHinweis = 1;
      }
    }
    // The next position of the order.
    b107 = pos107;
    if (!DbsFetchNextChk(b107, 107, 0, 1, i107)) return -9;
  }
  dbStatus = 0;
  if (!deselectScrolls("")) return -9;
  aktionText = "";
  if (teilHinweis == 1) {
    if (!meldungenAus) MsgZeigen("M751020");
    teilHinweis = 2;
  }
  aktGutZeile = -1;
  aktListe = 0;
  zielListe = 1;
  if (STL_GAB.row_count() > 0) aktGutZeile = 0;
  if (interaktiv && !meldungenAus) {
    if (STL_GAB.row_count() != unmarkiert) {
      uebModus = 0;
      return 15;
    }
    MsgZeigen("M751009");
  }
  return 14;
}

long SCPURINV::L_t1f451_453() {
  GridRtBase& gl = aktListe == 3 ? STL_GAL : STL_GAB;
  const char* glName = aktListe == 3 ? "PURINV_3_GAL" : "PURINV_2_GAB";
  for (long z = startZeile; z < endeZeile && z < gl.row_count(); ++z) {
    if (uebModus == 1) {
      long erste = -1;
      GuiScrollQueryFirstSelectedItem(ApplHandle(), glName, erste);
      if (erste != z) continue;
      GuiScrollDeselectItem(ApplHandle(), glName, z);
    }
    GridRt& zeile = gl.row(z);
    long bp = ff::WholeNumber(zeile.get_data(0));
    b128 = zeile.get_data(1);
    b22 = zeile.get_data(2);
    long d129 = ff::WholeNumber(zeile.get_data(4));
    if (uebModus == 0 && !meldungenAus && getS(128, 1) != "+") continue;
    if (!getRePos("OHNE_REP", bp, -1)) return -9;
    long bst = suchRowBST(getS(128, 9));
    if (bst < -1) return -9;
    if (bst >= 0 && !getBkoAusBST(bst)) return -9;
    if (uebModus == 2 && !pruefSelektion()) continue;
    long t = testPosInRech(getS(107, 14), getS(128, 14), acpbZUST_P);
    if (t == 0) continue;
    if (t != 1) return -9;
    long anz = ff::WholeNumber(BP.row(bp).get_data(0));
    if (anz > 0 && getS(128, 1) != "+" && !meldungenAus) {
      msg.sPar1 = ff::TrimBlanks(getS(128, 11)) + "/" + ff::TrimBlanks(getS(128, 14));
      if (MsgFrage("Q751003") != 1) continue;
    }
    setToScs(128, 1, " ");
    setToScs(128, 2, "10");
    const long altVerkn = getL(128, 97);
    SetToDOUBLE(128, 97, 0);
    long re = pos_inArrayRE(2, -1, 0);
    if (re < 0) return -9;
    if (getS(128, 91) == "2" && einTLB_Auto) {
      ff::OverwriteAt(dd255satz, 1441, "1");
      if (!RE.row(re).set_data(4, ff::MidPadded(dd255satz, 1441, 60))) {
        msg.sPar1 = "L_t1f451_453:";
        msg.sPar2 = "RE,set_data4";
        MsgZeigen("F000231");
        return -9;
      }
    }
    if (ff::WholeNumber(RE.row(re).get_data(6)) < 0 && d129 >= 0 && !RE.row(re).set_data(6, Zahl(d129))) return -9;
    if (pos_inArrayBP(bp, 2) < 0) return -9;
    const long neuVerkn = getL(128, 97);
    if (d129 >= 0) {
      for (long j = d129; j < D129.row_count(); ++j) {
        long jj = j;
        if (getD129(jj, "", "") < 0) return -9;
        if (getL(129, 45) != altVerkn) continue;
        SetToDOUBLE(129, 45, static_cast<double>(neuVerkn));
        if (setArrayD129(j, -1, "") < 0) return -9;
      }
    }
    // New positions of the delivery list go to its invoice list RAL, those
    // of the order list to RAB.
    const long ziel = aktListe == 3 ? 4 : 1;
    if (!pos_inArrayRx(ziel, bp, re) || !pos_inArrayRx(2, bp, re)) return -9;
    zeile.set_data(1, b128);
    showZuAbZeilen(glName, z, aktListe == 3 ? STLfld_GAL : STLfld_GAB);
    showZuAbZeilen(ziel == 4 ? "PURINV_3_RAL" : "PURINV_2_RAB", -1, ziel == 4 ? STLfld_RAL : STLfld_RAB);
    const long andere = ziel == 4 ? 1 : 4;
    const long za = suchRx_uebRE(0, andere, re);
    if (za < -1) return -9;
    if (za >= 0)
      showZuAbZeilen(andere == 4 ? "PURINV_3_RAL" : "PURINV_2_RAB", za, andere == 4 ? STLfld_RAL : STLfld_RAB);
    if (getD(128, 59) > 0 && !setMengenBpo_Bew(bp, re, getD(128, 59), 0)) return -9;
    showZuAbZeilen("PURINV_4_REM", -1, STLfld_REM);
    if (!summeRechnungGesamt(2, 0, -1, -1, 0)) return -9;
    bM125 = b125;
  }
  long r = setAnzahlPos(2, "", 2, 0);
  if (r == -1) return -9;
  if ((r == 1 || r == 2) && setListenBestLief(0) < 0) return -9;
  return 12;
}

SCString SCPURINV::bpSchluessel(const SCString* teile) {
  SCString k;
  for (long i = 0; i < 5; ++i) {
    k += ff::TrimBlanks(teile[i]);
    k += "\x1f";
  }
  return k;
}

long SCPURINV::suchRowBP(long art, long& anzahl) {
  anzahl = 0;
  if (art != 1 && art != 2) {
    msg.sPar1 = "suchRowBP/";
    msg.sPar2 = "lWas=" + Zahl(art);
    MsgZeigen("F000231");
    return -1;
  }
  const long q1[] = {2, 3, 4, 5, 6};
  const long q128[] = {10, 11, 12, 14, 15};
  const long mindest = DDp(107, 6, 1) + DDl(107, 6) - 1;
  // Bring the index up to the rows of BP (a shorter BP was emptied).
  if (BP.row_count() < bpIndexZeilen_) bpIndexVerwerfen();
  for (; bpIndexZeilen_ < BP.row_count(); ++bpIndexZeilen_) {
    const SCString satz = BP.row(bpIndexZeilen_).get_data(1, 0);
    if (satz.GetLength() < mindest) {
      if (bpKaputt_ < 0) bpKaputt_ = bpIndexZeilen_;
      continue;
    }
    SCString teile[5];
    for (long i = 0; i < 5; ++i) teile[i] = ff::FieldText(satz, 107, q1[i]);
    bpIndex_[bpSchluessel(teile).str()].push_back(bpIndexZeilen_);
  }
  SCString gesucht[5];
  for (long i = 0; i < 5; ++i) gesucht[i] = art == 1 ? getS(128, q128[i]) : getS(107, q1[i]);
  // The first row with the key; a broken row before it ends the search as
  // a walk over the rows would.
  long treffer = -1;
  auto it = bpIndex_.find(bpSchluessel(gesucht).str());
  if (it != bpIndex_.end()) {
    for (long r : it->second) {
      if (bpKaputt_ >= 0 && r > bpKaputt_) break;
      const SCString satz = BP.row(r).get_data(1, 0);
      bool gleich = satz.GetLength() >= mindest;
      for (long i = 0; i < 5 && gleich; ++i) {
        const SCString w = ff::FieldText(satz, 107, q1[i]);
        gleich = art == 1 ? ff::TrimBlanks(gesucht[i]) == ff::TrimBlanks(w) : gesucht[i] == w;
      }
      if (gleich) {
        treffer = r;
        break;
      }
    }
  }
  if (treffer < 0 && bpKaputt_ >= 0) {
    msg.sPar1 = "suchRowBP/";
    msg.sPar2 = "BP,get_data";
    MsgZeigen("F000231");
    return -2;
  }
  if (treffer >= 0) anzahl = ff::WholeNumber(BP.row(treffer).get_data(0));
  return treffer;
}

long SCPURINV::setMengenBpo_Bew(long bp, long re, double menge, long funktion) {
  const char* proz = "setMengenBpo_Bew:";
  if (bp < 0 || bp >= BP.row_count()) return Spur(proz, "BP,row"), 0;
  if (re < 0 || re >= RE.row_count()) return Spur(proz, "RP,row"), 0;
  double u = getD(22, 66);
  if (u == 0) u = getD(22, 29) == 0 ? 1.0 : 1.0 / getD(22, 29);
  const bool mitBew = getS(128, 16) != leer(128, 16);
  long feldB = 0, feldW = 0;
  double mengeB = menge, mengeW = menge;
  if (funktion == 0) {
    feldB = 91;
    feldW = 73;
  } else if (funktion == 1) {
    feldB = 92;
    feldW = 74;
    mengeB = umrechMenge(getS(23, 33), getS(23, 34), formatFeld(menge, 128, 62), getS(128, 60), getS(128, 61));
    mengeW = umrechMenge(getS(22, 28), formatFeld(u, 128, 61), formatFeld(menge, 128, 62), getS(128, 60),
                         getS(128, 61));
  } else {
    return Spur(proz, "funktion"), 0;
  }
  double b = getD(107, feldB) + mengeB;
  SetToDOUBLE(107, feldB, b < 0 ? 0 : b);
  if (!BP.row(bp).set_data(1, 0, b107)) return Spur(proz, "BP,set_data1,0"), 0;
  if (!mitBew) return 1;
  double w = getD(22, feldW) + mengeW;
  SetToDOUBLE(22, feldW, w < 0 ? 0 : w);
  if (!RE.row(re).set_data(3, 0, b22)) return Spur(proz, "RE,set_data3,0"), 0;
  return 1;
}

long SCPURINV::leseZuAbAbschl(const SCString& bestSchl) {
  // The order's closing surcharges and discounts (record 110, group "9")
  // into its BST row (column 4 the count, column 5 one record per element)
  // and a link of the invoice for each.
  long bst = suchRowBST(bestSchl);
  if (bst < 0) return -1;
  GridRt& zeile = BST.row(bst);
  SCString such = ff::BlankRecord(110);
  ff::PutField(such, 110, 2, getS(106, 2));
  ff::PutField(such, 110, 3, getS(106, 3));
  ff::PutField(such, 110, 4, "9");
  long i110 = 0;
  if (!DbsSelectChk(such, 110, 0, 1, i110)) return -1;
  long n = 0;
  while ((dbStatus == 0 || dbStatus == 10) && ff::FieldText(such, 110, 2) == getS(106, 2) &&
         ff::FieldText(such, 110, 3) == getS(106, 3) && ff::FieldText(such, 110, 4) == "9") {
    if (!zeile.set_data(5, n, such)) return Spur("leseZuAbAbschl:", "BST,set_data5"), -1;
    ++n;
    b110 = such;
    bool verknuepft = false;
    for (long r = 0; r < D129.row_count() && !verknuepft; ++r) {
      const SCString l = D129.row(r).get_data(0, 0);
      verknuepft = ff::TrimBlanks(ff::FieldText(l, 129, 47)) == ff::TrimBlanks(getS(110, 2)) &&
                   ff::TrimBlanks(ff::FieldText(l, 129, 48)) == ff::TrimBlanks(getS(110, 3)) &&
                   ff::FieldText(l, 129, 49) == "9" && ff::WholeNumber(ff::FieldText(l, 129, 50)) == getL(110, 5) &&
                   ff::WholeNumber(ff::FieldText(l, 129, 51)) == getL(110, 6);
    }
    if (verknuepft) {
      if (!DbsFetchNextChk(such, 110, 0, 1, i110)) return -1;
      continue;
    }
    const bool abschlag = getS(110, 17) == "-";
    setToScs(129, 0, "");
    setToFeld(129, 1, 125, 1);
    setToFeld(129, 2, 125, 12);
    setToFeld(129, 6, 255, 707);
    setToFeld(129, 8, 110, 15);
    setToFeld(129, 10, 125, 17);
    setToScs(129, 14, "2");
    if (DDFeldDefiniert(129, 15)) setToScs(129, 15, "751");
    setToFeld(129, 16, 125, 18);
    setToFeld(129, 17, 125, 19);
    double betrag = getD(110, 27) * (abschlag ? -1 : 1);
    SetToDOUBLE(129, 20, betrag);
    SetToDOUBLE(129, 21, betrag);
    SetToDOUBLE(129, 45, 0);
    setToFeld(129, 47, 110, 2);
    setToFeld(129, 48, 110, 3);
    setToScs(129, 49, "9");
    setToFeld(129, 50, 110, 5);
    setToFeld(129, 51, 110, 6);
    setToFeld(129, 57, 110, 18);
    setToFeld(129, 58, 110, 19);
    SetToDOUBLE(129, 63, getD(110, 26) * (abschlag ? -1 : 1));
    setToFeld(129, 65, 129, 63);
    if (setArrayD129(-1, 0, "") < 0) return -1;
    if (!DbsFetchNextChk(such, 110, 0, 1, i110)) return -1;
  }
  dbStatus = 0;
  if (!zeile.set_data(4, Zahl(n))) return Spur("leseZuAbAbschl:", "BST,set_data4"), -1;
  return n;
}

long SCPURINV::leseZuAbPos(long quelle, long listeNr) {
  // The surcharge and discount lines of the current order position (record
  // 110, group "5") become links of the invoice position: one D129 row each,
  // tied to the position by its link number (128.97, field 45 of the link).
  SetToDOUBLE(128, 97, -static_cast<double>(liste(listeNr).row_count() + STL_REM.row_count() + 1));
  dbStatus = 0;
  if (quelle != 22 && quelle != 107) return Spur("leseZuAbPos-", Zahl(quelle)), -3;
  auto kopiere = [&](long zf, long qp, long qf) {
    if (DDFeldDefiniert(129, zf) && DDFeldDefiniert(qp, qf)) setToFeld(129, zf, qp, qf);
  };
  auto setze = [&](long zf, const SCString& wert) {
    if (DDFeldDefiniert(129, zf)) setToScs(129, zf, wert);
  };
  const SCString pos128 = b128;
  const SCString kopf125 = b125;
  SCString such = ff::BlankRecord(110);
  ff::PutField(such, 110, 2, getS(128, 10));
  ff::PutField(such, 110, 3, getS(128, 11));
  ff::PutField(such, 110, 4, "5");
  ff::PutField(such, 110, 5, getS(128, 14));
  long i110 = 0;
  if (!DbsSelectChk(such, 110, 0, 1, i110)) return -9;
  if (dbStatus == 10) dbStatus = 0;
  long anzahl = 0, erste = -1;
  while (dbStatus < 1) {
    if (ff::FieldNumber(such, 110, 5) != getD(128, 14) || ff::FieldText(such, 110, 4) != "5" ||
        ff::FieldText(such, 110, 3) != getS(128, 11) ||
        ff::TrimBlanks(ff::FieldText(such, 110, 2)) != ff::TrimBlanks(getS(128, 10)))
      break;
    b110 = such;
    const bool auslassen = DDFeldDefiniert(110, 67) && DDFeldDefiniert(110, 19) && getL(110, 19) == 15 &&
                           getS(110, 67) == "1";
    if (!auslassen) {
      const bool abschlag = getS(110, 17) == "-";
      ++anzahl;
      setToScs(129, 0, "");
      kopiere(1, 125, 1);
      kopiere(2, 125, 7);
      kopiere(3, 125, 10);
      kopiere(4, 125, 12);
      kopiere(5, 125, 13);
      kopiere(6, 128, 20);
      kopiere(7, 125, 70);
      kopiere(8, 110, 15);
      kopiere(9, 110, 24);
      kopiere(10, 125, 17);
      setze(14, quelle == 22 ? "3" : "2");
      setze(15, "751");
      for (long i = 0; i < 4; ++i) kopiere(16 + i, 125, 18 + i);
      const double betrag = (DDFeldDefiniert(110, 27) ? getD(110, 27) : 0) * (abschlag ? -1 : 1);
      for (long f : {20L, 21L, 26L})
        if (DDFeldDefiniert(129, f)) SetToDOUBLE(129, f, betrag);
      kopiere(29, 110, 54);
      kopiere(30, 128, 76);
      kopiere(31, 128, 77);
      kopiere(32, 125, 56);
      kopiere(33, 125, 57);
      setze(34, GV_termin.Get());
      setze(35, GV_termin.Get());
      setze(36, GV_sbkurz.Get());
      setze(37, GV_sbkurz.Get());
      // Cost centre, cost unit and cost type: the line's own, else the
      // position's.
      auto kontierung = [&] {
        for (long j = 38; j <= 40; ++j) {
          if (!DDFeldDefiniert(129, j) || getS(129, j) != leer(129, j)) continue;
          kopiere(j, 128, j + 41);
        }
      };
      // Then the defaults of the surcharge kind in the price settings.
      static const char* const elemente[] = {"KoSt", "KoTr", "KoArt"};
      auto kontierungZuAb = [&] {
        for (long j = 38; j <= 40; ++j)
          if (DDFeldDefiniert(129, j) && getS(129, j) == leer(129, j))
            setToScs(129, j, holeZuAbPKontierung(elemente[j - 38], getS(129, 8)));
      };
      for (long j = 38; j <= 40; ++j) kopiere(j, 110, j + 17);
      kontierung();
      kontierungZuAb();
      if (DDFeldDefiniert(129, 45)) SetToDOUBLE(129, 45, getD(128, 97));
      if (DDFeldDefiniert(129, 46)) SetToDOUBLE(129, 46, static_cast<double>(anzahl));
      kopiere(47, 110, 2);
      kopiere(48, 110, 3);
      setze(49, "5");
      kopiere(50, 110, 5);
      kopiere(51, 110, 6);
      for (long i = 0; i < 7; ++i) kopiere(55 + i, 110, 16 + i);
      if (DDFeldDefiniert(129, 62) && DDFeldDefiniert(110, 21) && getD(110, 21) > 1) SetToDOUBLE(129, 62, 1);
      // The value; a line of calculation kind 4 already settled on an
      // invoice counts 0.
      double wert = (DDFeldDefiniert(110, 26) ? getD(110, 26) : 0) * (abschlag ? -1 : 1);
      if (getL(110, 18) == 4 &&
          (getS(110, 14) == "1" ||
           (DDFeldDefiniert(110, 69) && getS(110, 14) == "0" && getD(110, 69) != 0)))
        wert = 0;
      if (DDFeldDefiniert(129, 63)) SetToDOUBLE(129, 63, wert);
      kopiere(64, 110, 51);
      kopiere(65, 129, 63);
      kopiere(66, 110, 25);
      kopiere(67, 110, 50);
      kopiere(68, 129, 66);
      kopiere(69, 128, 87);
      for (long i = 0; i < 8; ++i) kopiere(70 + i, 110, 58 + i);
      kopiere(80, 110, 66);
      if (DDFeldDefiniert(129, 29) && getS(129, 29) == leer(129, 29))
        setToScs(129, 29, holeZuAbPKontierung("KoKenn", getS(129, 8)));
      if (DDFeldDefiniert(129, 29) && getS(129, 29) == leer(129, 29)) kopiere(29, 128, 82);
      kontierung();
      const long z = setArrayD129(-1, 0, "");
      b128 = pos128;
      b125 = kopf125;
      if (z < 0) return -2;
      if (erste == -1) erste = z;
    }
    if (!DbsFetchNextChk(such, 110, 0, 1, i110)) return -9;
  }
  dbStatus = 0;
  return erste;
}

long SCPURINV::insAbschlZuAb(long k, const SCString& bestNr) {
  auto setze = [&](long puffer, long feld, const SCString& wert) {
    if (DDFeldDefiniert(puffer, feld)) setToScs(puffer, feld, wert);
  };
  auto kopiere = [&](long zp, long zf, long qp, long qf) {
    if (DDFeldDefiniert(zp, zf) && DDFeldDefiniert(qp, qf)) setToFeld(zp, zf, qp, qf);
  };
  setToScs(110, 0, "");
  setToScs(129, 0, "");
  setToScs(110, 2, "U");
  if (!bestNr.IsEmpty()) setToScs(110, 3, bestNr);
  setToScs(110, 4, "9");
  SetToDOUBLE(110, 5, 0);
  // The link's key is the internal invoice number (field 2) and its running
  // number (field 3, given when it is written).
  kopiere(129, 1, 125, 1);
  kopiere(129, 2, 125, 12);
  setze(129, 55, "Eingabe 751");
  static const char* const codes[] = {"010", "020", "030", "090"};
  if (k >= 0 && k <= 3) {
    const auto& konto = kontenZuAb[static_cast<size_t>(k)];
    setToScs(110, 15, codes[k]);
    setze(110, 35, konto[6]);
    for (long i = 0; i < 4; ++i) setze(110, 54 + i, konto[static_cast<size_t>(i)]);
    if (k != 3 || ff::TrimBlanks(konto[5]) != "1.Pos") setze(110, 24, konto[7]);
    setToScs(129, 78, SCString(1, static_cast<char>('1' + k)));
    if (k == 3) setze(129, 55, "Autodifferenz 751");
  }
  setToScs(110, 18, "9");
  setToScs(110, 19, "99");
  kopiere(110, 36, 106, 47);
  kopiere(110, 37, 106, 49);
  kopiere(129, 6, 110, 35);
  kopiere(129, 7, 125, 70);
  kopiere(129, 8, 110, 15);
  kopiere(129, 9, 110, 24);
  kopiere(129, 10, 125, 17);
  setze(129, 14, "0");
  setze(129, 15, "751");
  for (long i = 0; i < 4; ++i) kopiere(129, 16 + i, 125, 18 + i);
  kopiere(129, 29, 110, 54);
  setze(129, 34, GV_termin.Get());
  setze(129, 35, GV_termin.Get());
  setze(129, 36, GV_sbkurz.Get());
  setze(129, 37, GV_sbkurz.Get());
  SetToDOUBLE(129, 45, 0);
  SetToDOUBLE(129, 46, static_cast<double>(D129.row_count() + 1));
  setToFeld(129, 47, 110, 2);
  setToFeld(129, 48, 110, 3);
  setToScs(129, 49, "9");
  SetToDOUBLE(129, 50, 0);
  setToFeld(129, 57, 110, 18);
  setToFeld(129, 58, 110, 19);
  return 1;
}

long SCPURINV::ausKopfNach129(const SCString& steuerSchl) {
  // A new link from the header: transfer mark, internal number (the link's
  // key), country and tax group, check date and clerk, currency and rate;
  // then the blank fields from the surcharge's part or, without one, from
  // the account settings of its additional-cost kind; then its tax. The
  // part reading borrows buffer 104, which gets its record back.
  const SCString kopie104 = b104;
  auto kopiere = [&](long zf, long qf) {
    if (DDFeldDefiniert(129, zf) && DDFeldDefiniert(125, qf)) setToFeld(129, zf, 125, qf);
  };
  kopiere(1, 1);
  kopiere(2, 12);
  kopiere(7, 70);
  kopiere(10, 17);
  kopiere(32, 56);
  kopiere(33, 57);
  for (long i = 0; i < 4; ++i) kopiere(16 + i, 18 + i);
  const long r = ausTeilNach129(getS(129, 9), "", "");
  if (r == -9) {
    b104 = kopie104;
    return -9;
  }
  if (r != 1) ausZASNach129(getL(129, 78), "");
  if (!steuerSchl.IsEmpty()) setToScs(129, 6, steuerSchl);
  // Without a key of its own the link takes the tax key of the invoice.
  if (ff::IsBlank(getS(129, 6)) && !ff::IsBlank(getS(255, 707))) setToFeld(129, 6, 255, 707);
  SCString kz, satz, flag, vst, text;
  if (!ff::IsBlank(getS(129, 6)) &&
      getMwstVSt(getS(125, 17), getS(129, 6), getS(129, 7), kz, satz, flag, vst, text) == 1) {
    setToScs(129, 30, kz);
    SetToDOUBLE(129, 31, ff::Number(satz));
    setToScs(129, 41, vst);
    if (DDFeldDefiniert(129, 79)) setToScs(129, 79, text);
    long m = -129;
    MultiSteuerAnzahl = MultiSteuer(getS(129, 6), m, getS(129, 30), getS(129, 31), getS(129, 41));
    MultiSteuerVStSchl(getS(125, 12), 129, getS(129, 6), getS(129, 41), getS(129, 79));
    // The marker of a link whose tax was determined (where the field is
    // long enough to carry it).
    if (DDl(129, 11) >= 20) {
      SCString f = getS(129, 11);
      ff::OverwriteAt(f, 20, "1");
      setToScs(129, 11, f);
    }
  }
  b104 = kopie104;
  dbStatus = 0;
  return 1;
}

long SCPURINV::positionHeraus(long reZeile, long bp) {
  // The quantities booked against the order position and the receipt go
  // back; the checked quantity only where the position was checked.
  if (!setMengenBpo_Bew(bp, reZeile, -getD(128, 59), 0)) return 0;
  SetToDOUBLE(128, 59, 0);
  if (getS(128, 2) >= SCString("40") && !setMengenBpo_Bew(bp, reZeile, -getD(128, 62), 1)) return 0;
  if (getS(128, 2) >= SCString("40")) SetToDOUBLE(128, 62, 0);
  if (!RE.row(reZeile).set_data(1, 0, b128)) return Spur("positionHeraus:", "RE,set_data1,0"), 0;
  return 1;
}

long SCPURINV::positionenEntfernen(long befehl) {
  const long a = ApplHandle();
  if (befehl == 454) {
    GridRtBase& l = liste(aktListe);
    if (aktZeile < 0 || (aktListe != 1 && aktListe != 4) || aktZeile >= l.row_count()) {
      BEEP();
      wiederholen();
      return 0;
    }
    long bp = 0, re = 0;
    if (!getRows(aktZeile, aktListe, bp, re) || !getRePos("ALLES", bp, re)) return -9;
    long rem = suchRx_uebRE(1, 2, re);
    if (rem < 0) return -9;
    if (!anzVerw(-2, bp, re) || !loePos(aktZeile, aktListe)) return -9;
    if (!positionHeraus(re, bp)) return -9;
    GuiScrollDeleteItem(a, aktListe == 1 ? "PURINV_2_RAB" : "PURINV_3_RAL", aktZeile);
    const long andere = aktListe == 1 ? 4 : 1;
    long z = suchRx_uebRE(0, andere, re);
    if (z < -1) return -9;
    if (z >= 0) {
      GuiScrollDeleteItem(a, andere == 1 ? "PURINV_2_RAB" : "PURINV_3_RAL", z);
      if (!loePos(z, andere) || !anzVerw(-1, bp, re)) return -9;
    }
    if (!loePos(rem, 2)) return -9;
    GuiScrollDeleteItem(a, "PURINV_4_REM", rem);
    long r = setAnzahlPos(2, getS(128, 9), 2, 0);
    if (r == -1) return -9;
    if ((r == 1 || r == 2) && setListenBestLief(0) < 0) return -9;
    if (!summeRechnungGesamt(2, 0, -1, 1, 0)) return -9;
    aktListe = -1;
    aktGutZeile = -1;
    kopfAkzeptiert();
    return 0;
  }
  if (befehl == 461) {
    if (MsgFrage("Q751007") != 1) {
      weiter();
      return 0;
    }
    if (!anzZurueckVor461()) return -9;
    aktListe = 2;
    aktZeile = 0;
    aktGutZeile = -1;
    startZeile = 0;
    endeZeile = STL_REM.row_count();
  } else {
    if (aktListe != 2 || aktZeile < 0) {
      BEEP();
      wiederholen();
      return 0;
    }
    startZeile = aktZeile;
    endeZeile = aktZeile + 1;
  }
  for (long n = startZeile; n < endeZeile; ++n) {
    if (STL_REM.row_count() == 0 || aktZeile >= STL_REM.row_count()) {
      BEEP();
      break;
    }
    long bp = 0, re = 0;
    if (!getRows(aktZeile, 2, bp, re) || !getRePos("ALLES", bp, re)) return -9;
    long anzahl = 1;
    for (long l : {1L, 4L}) {
      long z = suchRx_uebRE(0, l, re);
      if (z < -1) return -9;
      if (z < 0) continue;
      ++anzahl;
      if (!loePos(z, l)) return -9;
      GuiScrollDeleteItem(a, l == 1 ? "PURINV_2_RAB" : "PURINV_3_RAL", z);
    }
    if (!anzVerw(-anzahl, bp, re) || !loePos(aktZeile, 2)) return -9;
    if (!positionHeraus(re, bp)) return -9;
    GuiScrollDeleteItem(a, "PURINV_4_REM", aktZeile);
    long r = setAnzahlPos(2, getS(128, 9), 2, 0);
    if (r == -1) return -9;
    if ((r == 1 || r == 2) && setListenBestLief(0) < 0) return -9;
  }
  if (!summeRechnungGesamt(2, 0, -1, 1, 0)) return -9;
  if (befehl == 461) return speichern(461);
  aktListe = -1;
  aktGutZeile = -1;
  kopfAkzeptiert();
  return 0;
}
