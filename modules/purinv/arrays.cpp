// The in-memory tables of the invoice: order positions (BP), invoice
// positions (RE), goods and invoice lists, the order table (BST), the link
// table of surcharge and discount lines (D129) and the update list (UPDA).
// Rows hold whole record images; element 1 keeps a record as taken in.
#include <cmath>
#include <string>

#include "frame/fields.h"
#include "modutil/modutil.h"
#include "purinv.h"
#include "runlib/dd.h"

namespace ff = frame::fields;
using modutil::DDFeldDefiniert;

namespace {
SCString Zahl(long n) { return SCString(std::to_string(n)); }
long Wert(const SCString& s) { return ff::WholeNumber(s); }
}  // namespace

GridRtBase& SCPURINV::liste(long nr) {
  if (nr < 0 || nr > 6 || listen[static_cast<size_t>(nr)] == nullptr) return STL_REM;
  return *listen[static_cast<size_t>(nr)];
}

long SCPURINV::pos_inArrayBP(long zeile, long anzahl) {
  const char* proz = "pos_inArrayBP:";
  if (zeile >= 0) {
    if (anzahl == 0) return zeile;
    GridRt& z = BP.row(zeile);
    if (!z.set_data(0, Zahl(Wert(z.get_data(0)) + anzahl))) {
      Spur(proz, "BP,set_data0");
      return -1;
    }
    return zeile;
  }
  long r = BP.insert_row(-1);
  if (r < 0) {
    Spur(proz, "BP,insert_row");
    return -1;
  }
  GridRt& z = BP.row(r);
  if (!z.set_data(0, Zahl(anzahl))) return Spur(proz, "BP,set_data0"), -1;
  if (!z.set_data(1, 0, b107)) return Spur(proz, "BP,set_data1,0"), -1;
  if (!z.set_data(1, 1, b107)) return Spur(proz, "BP,set_data1,1"), -1;
  const SCString* spalten[] = {&b23, &b6, &b104, &b116, &b27, &b24};
  for (long s = 2; s <= 7; ++s)
    if (!z.set_data(s, *spalten[s - 2])) return Spur(proz, "BP,set_data" + Zahl(s)), -1;
  setToScs(114, 0, "");
  if (!z.set_data(8, b114)) return Spur(proz, "BP,set_data8"), -1;
  return r;
}

long SCPURINV::pos_inArrayRE(long anzahl, long einfuegen, long isnSatz) {
  const char* proz = "pos_inArrayRE/";
  long r = RE.insert_row(einfuegen);
  if (r < 0) return Spur(proz, "RE,insert_row"), -1;
  GridRt& z = RE.row(r);
  if (!z.set_data(0, Zahl(anzahl))) return Spur(proz, "RE,set_data0"), -1;
  if (!z.set_data(1, 1, b128)) return Spur(proz, "RE,set_data1,1"), -1;
  if (getL(128, 97) < 1) SetToDOUBLE(128, 97, static_cast<double>(r + 1));
  if (!z.set_data(1, 0, b128)) return Spur(proz, "RE,set_data1,0"), -1;
  if (pgmNr > 751) {
    lwUmrechPos();
    if (!z.set_data(1, 2, b1128)) return Spur(proz, "RE,set_data1,2"), -1;
    if (!z.set_data(1, 3, b10128)) return Spur(proz, "RE,set_data1,3"), -1;
    if (!z.set_data(1, 4, b11128)) return Spur(proz, "RE,set_data1,4"), -1;
    if (!z.set_data(5, SCString(23, ' '))) return Spur(proz, "RE,set_data5"), -1;
  }
  if (!z.set_data(2, Zahl(isnSatz))) return Spur(proz, "RE,set_data2"), -1;
  if (!z.set_data(3, 0, b22)) return Spur(proz, "RE,set_data3,0"), -1;
  if (!z.set_data(3, 1, b22)) return Spur(proz, "RE,set_data3,1"), -1;
  if (!z.set_data(4, "0")) return Spur(proz, "RE,set_data4"), -1;
  if (!z.set_data(6, "-1")) return Spur(proz, "RE,set_data6"), -1;
  return r;
}

long SCPURINV::pos_inArrayGel(long listeNr, long bpZeile, long d129Zeile, long& neueZeile) {
  GridRtBase& l = liste(listeNr);
  long r = l.insert_row(-1);
  neueZeile = r;
  SCString proz = "pos_inArrayGel:row" + Zahl(r);
  if (r < 0) return Spur(proz, Zahl(listeNr) + ",insert_row"), 0;
  GridRt& z = l.row(r);
  if (!z.set_data(0, Zahl(bpZeile))) return Spur(proz, "STL_GAB,set_data0"), 0;
  if (getL(128, 97) == 0) SetToDOUBLE(128, 97, -static_cast<double>(r + 1));
  if (!z.set_data(1, b128)) return Spur(proz, "STL_GAB,set_data1"), 0;
  if (!z.set_data(2, b22)) return Spur(proz, "STL_GAB,set_data2"), 0;
  if (pgmNr == 745 && listeNr == 3) {
    SCString t = "0" + SCString(59, ' ');
    if (einMaterialKorrektur) {
      long st = 0;
      ff::OverwriteAt(t, 4, ff::FitLeft(testDatum(GV_termin.Get(), -einMaterialKorrekturVon, st), 8));
      ff::OverwriteAt(t, 12, ff::FitLeft(GV_termin.Get(), 8));
    }
    if (!z.set_data(3, t)) return Spur(proz, "STL_GAB,set_data3"), 0;
  }
  if (!z.set_data(4, Zahl(d129Zeile))) return Spur(proz, "STL_GAB,set_data4"), 0;
  return 1;
}

long SCPURINV::pos_inArrayRx(long listeNr, long bpZeile, long reZeile) {
  GridRtBase& l = liste(listeNr);
  long r = l.insert_row(-1);
  if (r < 0) return Spur("pos_inArrayRx:", "STL_RXX,insert_row"), 0;
  if (!l.row(r).set_data(0, Zahl(bpZeile))) return Spur("pos_inArrayRx:", "STL_RXX,set_data0"), 0;
  if (!l.row(r).set_data(1, Zahl(reZeile))) return Spur("pos_inArrayRx:", "STL_RXX,set_data1"), 0;
  return 1;
}

long SCPURINV::getRePos(const SCString& modus, long bpZeile, long reZeile) {
  const char* proz = "getRePos-";
  if (modus == "ZuAbAbs") {
    b107 = BP.row(bpZeile).get_data(1, 0);
    b23 = BP.row(bpZeile).get_data(2);
    b128 = RE.row(reZeile).get_data(1, 0);
    return 1;
  }
  if (modus == "ZuAbOBE") {
    b128 = RE.row(reZeile).get_data(1, 0);
    return 1;
  }
  bool bestell = modus != "NUR_REP" && modus != "akt128+LW";
  bool rech = modus != "OHNE_REP";
  bool druck = modus == "DRUCK" || modus == "akt128+LW";
  if (bestell) {
    const GridRt& z = BP.row(bpZeile);
    b107 = z.get_data(1, 0);
    b23 = z.get_data(2);
    b6 = z.get_data(3);
    b104 = z.get_data(4);
    b116 = z.get_data(5);
    b27 = z.get_data(6);
    b24 = z.get_data(7);
    b114 = z.get_data(8);
    if (b104.IsEmpty()) return Spur(proz, "BP,get_data"), 0;
  }
  if (rech) {
    const GridRt& z = RE.row(reZeile);
    b128 = z.get_data(1, 0);
    b22 = z.get_data(3, 0);
    ff::OverwriteAtGrowing(dd255satz, 1441, ff::FitLeft(z.get_data(4), 60));
    if (b128.IsEmpty()) return Spur(proz, "RE,get_data"), 0;
  }
  if (druck) {
    const GridRt& z = RE.row(reZeile);
    b1128 = z.get_data(1, 2);
    if (b1128.IsEmpty()) return Spur(proz, "RE_LW,get_data"), 0;
    b10128 = z.get_data(1, 3);
    if (b10128.IsEmpty()) return Spur(proz, "RE_PRT,get_data"), 0;
    b11128 = z.get_data(1, 4);
    if (b11128.IsEmpty()) return Spur(proz, "RE_PRTLW,get_data"), 0;
    b114 = BP.row(bpZeile).get_data(8);
    if (b114.IsEmpty()) return Spur(proz, "RE_txt,get_data"), 0;
    ff::OverwriteAtGrowing(dd255satz, 2477, ff::FitLeft(z.get_data(5), 23));
  }
  return 1;
}

long SCPURINV::getRows(long zeile, long listeNr, long& bpZeile, long& reZeile) {
  GridRtBase& l = liste(listeNr);
  if (zeile < 0 || zeile >= l.row_count()) return Spur("getRows:", Zahl(listeNr) + ",get_data"), 0;
  bpZeile = Wert(l.row(zeile).get_data(0));
  reZeile = Wert(l.row(zeile).get_data(1));
  return 1;
}

long SCPURINV::anzVerw(long anzahl, long bpZeile, long reZeile) {
  if (bpZeile >= 0) {
    GridRt& z = BP.row(bpZeile);
    if (!z.set_data(0, Zahl(Wert(z.get_data(0)) + anzahl))) return Spur("anzVerw:", "BP,set_data0"), 0;
  }
  if (reZeile >= 0) {
    GridRt& z = RE.row(reZeile);
    if (!z.set_data(0, Zahl(Wert(z.get_data(0)) + anzahl))) return Spur("anzVerw:", "RE,set_data0"), 0;
  }
  return 1;
}

long SCPURINV::anzPos(long) {
  if (getS(128, 16) == leer(128, 16)) return 0;
  if (reIndexZeilen_ >= 0) return anzPosIndex();
  SCString schl = getS(128, 16) + getS(128, 17) + getS(128, 18);
  long n = 0;
  for (long i = 0; i < RE.row_count(); ++i) {
    const GridRt& z = RE.row(i);
    SCString satz = z.get_data(1, 0);
    SCString k = ff::FieldText(satz, 128, 16) + ff::FieldText(satz, 128, 17) + ff::FieldText(satz, 128, 18);
    if (k == schl) {
      long anz = Wert(z.get_data(0));
      if (anz < 0) return Spur("anzPos:", "RE,get_data0"), -1;
      if (anz != 0) ++n;
    }
    merkeKontierung(satz, i == 0 ? "Start" : "");
  }
  return n;
}

void SCPURINV::merkeKontierung(const SCString& satz, const SCString& modus) {
  long p82 = DDp(128, 82, 1);
  SCString teil82 = ff::MidPadded(satz, p82, 15);
  SCString f79 = ff::FieldText(satz, 128, 79);
  bool mit106 = DDFeldDefiniert(128, 106);
  SCString f106 = mit106 ? ff::FieldText(satz, 128, 106) : SCString();
  if (b300.GetLength() < 300) b300 = ff::FitLeft(b300, 300);
  if (modus == "Start") {
    ff::OverwriteAtGrowing(b300, 201, teil82);
    ff::OverwriteAtGrowing(b300, 216, f79);
    if (mit106) ff::OverwriteAtGrowing(b300, 224, f106);
    return;
  }
  if (ff::MidPadded(b300, 201, 15) != teil82) ff::OverwriteAtGrowing(b300, 201, SCString(15, ' '));
  if (ff::MidPadded(b300, 216, f79.GetLength()) != f79)
    ff::OverwriteAtGrowing(b300, 216, SCString(static_cast<size_t>(f79.GetLength()), ' '));
  if (mit106 && ff::MidPadded(b300, 224, f106.GetLength()) != f106)
    ff::OverwriteAtGrowing(b300, 224, SCString(static_cast<size_t>(f106.GetLength()), ' '));
}

void SCPURINV::minMaxBelegNr(long listeNr) {
  SCString min2 = "zz", max2, min1 = "z", max1;
  if (listeNr >= 0) {
    GridRtBase& l = liste(listeNr);
    for (long i = 0; i < l.row_count(); ++i) {
      SCString satz = RE.row(Wert(l.row(i).get_data(1))).get_data(1, 0);
      SCString f1 = ff::FieldText(satz, 128, 1), f2 = ff::FieldText(satz, 128, 2);
      if (f2 < min2) min2 = f2;
      if (f2 > max2) max2 = f2;
      if (f1 < min1) min1 = f1;
      if (f1 > max1) max1 = f1;
      merkeKontierung(satz, i == 0 ? "Start" : "");
    }
  }
  long n = anzANZ("");
  for (long i = 0; i < n && i < ANZ.row_count(); ++i) {
    SCString satz = ANZ.row(i).get_data(0, 0);
    if (ff::FieldText(satz, 140, 7) == "- ") continue;
    SCString f1 = ff::FieldText(satz, 140, 1), f7 = ff::FieldText(satz, 140, 7);
    if (f7 < min2) min2 = f7;
    if (f7 > max2) max2 = f7;
    if (f1 < min1) min1 = f1;
    if (f1 > max1) max1 = f1;
  }
  if (min2 == "zz") {
    min2 = max2 = "  ";
    min1 = max1 = " ";
  }
  setToScs(125, 8, min2);
  setToScs(125, 9, max2);
  setToScs(125, 73, min1);
  setToScs(125, 74, max1);
}

// ---- Orders of the invoice ----

long SCPURINV::setArrayBST(long zeile, const SCString& bestSchl, long anzahl) {
  const char* proz = "setArrayBST:";
  if (zeile < 0) {
    long r = BST.insert_row(-1);
    if (r < 0) return Spur(proz, "BST,insert_row"), -2;
    GridRt& z = BST.row(r);
    if (!z.set_data(0, Zahl(anzahl))) return Spur(proz, "BST,set_data0"), -2;
    if (!z.set_data(1, bestSchl)) return Spur(proz, "BST,set_data1"), -2;
    if (!z.set_data(2, "0")) return Spur(proz, "BST,set_data2"), -2;
    if (!z.set_data(3, b106)) return Spur(proz, "BST,set_data3"), -2;
    if (!z.set_data(4, "0")) return Spur(proz, "BST,set_data4"), -2;
    // The order's closing surcharges (leseZuAbAbschl) are read in by the
    // order take-over of the main road.
    return r;
  }
  GridRt& z = BST.row(zeile);
  SCString alt = z.get_data(0);
  if (alt.IsEmpty()) return Spur(proz, "BST,get_data0"), -2;
  long summe = Wert(alt) + anzahl;
  if (summe < 0) return Spur(proz, "BST,Anz < 0"), -2;
  if (!z.set_data(0, Zahl(summe))) return Spur(proz, "BST,set_data0"), -2;
  return zeile;
}

long SCPURINV::suchRowBST(const SCString& bestSchl) {
  for (long i = 0; i < BST.row_count(); ++i) {
    SCString k = BST.row(i).get_data(1);
    if (k.IsEmpty()) return Spur("suchRowBST/", "BST,get_data1"), -2;
    if (k == bestSchl) return i;
  }
  return -1;
}

long SCPURINV::getAnzahlPosBST(const SCString& bestNr) {
  long summe = 0;
  for (long i = 0; i < BST.row_count(); ++i) {
    const GridRt& z = BST.row(i);
    SCString k = z.get_data(1);
    if (k.IsEmpty()) return Spur("getAnzahlPosBST/", "BST,get_data1"), -1;
    long n = Wert(z.get_data(0));
    if (n < 0) return Spur("getAnzahlPosBST/", "BST,get_data0"), -1;
    if (bestNr.IsEmpty()) summe += n;
    else if (k == bestNr) return n;
  }
  return bestNr.IsEmpty() ? summe : 0;
}

long SCPURINV::getBkoAusBST(long zeile) {
  if (zeile < 0) return Spur("getBkoAusBST:", ",row<0"), 0;
  SCString satz = BST.row(zeile).get_data(3);
  if (satz.IsEmpty()) return Spur("getBkoAusBST:", ",get_data3"), 0;
  b106 = satz;
  return 1;
}

// ---- Links (D129) ----

long SCPURINV::anzRowsD129() { return D129.row_count(); }

long SCPURINV::getD129(long& zeile, const SCString& modus, const SCString& steuerSchl) {
  const char* proz = "getD129:";
  long n = D129.row_count();
  if (n == 0) {
    zeile = -1;
    return -1;
  }
  if (modus.IsEmpty()) {
    if (zeile < 0 || zeile >= n) {
      zeile = -1;
      return -1;
    }
    const GridRt& z = D129.row(zeile);
    b129 = z.get_data(0, 0);
    if (b129.IsEmpty()) return Spur(proz, "D129,get_data0,0"), -9;
    bM129 = z.get_data(0, 1);
    isn129 = Wert(z.get_data(1));
    if (pgmNr < 752) return zeile;
    b1129 = z.get_data(0, 2);
    if (b1129.IsEmpty()) return Spur(proz, "D129,get_data0,2"), -9;
    b10129 = z.get_data(0, 3);
    if (b10129.IsEmpty()) return Spur(proz, "D129,get_data0,3"), -9;
    b11129 = z.get_data(0, 4);
    if (b11129.IsEmpty()) return Spur(proz, "D129,get_data0,4"), -9;
    ff::OverwriteAtGrowing(dd255satz, 2477, ff::FitLeft(z.get_data(3), 23));
    return zeile;
  }
  auto lade = [&](long i, bool rueckfall) -> long {
    const GridRt& z = D129.row(i);
    b129 = z.get_data(0, 0);
    if (b129.IsEmpty()) return Spur(proz, "D129,get_data0,1"), -9;
    bM129 = z.get_data(0, 1);
    if (rueckfall) {
      double f3 = getD(110, 3);
      SetToDOUBLE(129, 48, f3);
      SetToDOUBLE(-129, 48, f3);
    }
    isn129 = Wert(z.get_data(1));
    zeile = i;
    return rueckfall ? -1 : i;
  };
  if (modus == "zuZpos" || modus == "zuZposU") {
    bool mitU = modus == "zuZposU";
    bool f3da = !ff::TrimBlanks(getS(110, 3)).IsEmpty();
    SCString voll = getS(110, 2) + getS(110, 3) + getS(110, 4) + getS(110, 5) + getS(110, 6);
    SCString kurz = getS(110, 2) + getS(110, 4) + getS(110, 5) + getS(110, 6);
    if (mitU) {
      voll += getS(110, 15);
      kurz += getS(110, 15);
    }
    bool rueckfall = false;
    for (long i = 0; i < n; ++i) {
      SCString satz = D129.row(i).get_data(0, 0);
      if (satz.IsEmpty()) return Spur(proz, "D129,get_data0,1"), -9;
      bM129 = satz;
      SCString f47 = ff::FieldText(satz, 129, 47), f48 = ff::FieldText(satz, 129, 48),
               f4951 = ff::FieldText(satz, 129, 49) + ff::FieldText(satz, 129, 50) + ff::FieldText(satz, 129, 51);
      SCString zVoll = f47 + f48 + f4951;
      SCString zKurz = f3da ? f47 + f4951 : zVoll;
      if (mitU) {
        zVoll += ff::FieldText(satz, 129, 8);
        zKurz += ff::FieldText(satz, 129, 8);
      }
      if (mitU && f3da && !rueckfall && ff::TrimBlanks(f48).IsEmpty()) rueckfall = true;
      bool gleich = rueckfall ? zKurz == kurz : zVoll == voll;
      if (gleich) return lade(i, rueckfall);
    }
    zeile = -1;
    return -1;
  }
  for (long i = 0; i < n; ++i) {
    SCString satz = D129.row(i).get_data(0, 0);
    if (satz.IsEmpty()) return Spur(proz, "D129,get_data0,1"), -9;
    bM129 = satz;
    if (ff::FieldText(satz, 129, 8) != ff::FitLeft(modus, DDl(129, 8))) continue;
    if (!steuerSchl.IsEmpty() && ff::FieldText(satz, 129, 6) != ff::FitLeft(steuerSchl, DDl(129, 6))) continue;
    return lade(i, false);
  }
  if (!steuerSchl.IsEmpty()) {
    // A closing line of the fourth kind for this tax key: made from the
    // header (insAbschlZuAb / ausKopfNach129 of the main road complete it).
    setToScs(129, 0, "");
    setToScs(129, 8, modus);
    setToScs(129, 78, "4");
    setToFeld(129, 2, 125, 12);
    setToFeld(129, 16, 125, 18);
    setToFeld(129, 17, 125, 19);
    setToScs(129, 6, steuerSchl);
    SetToDOUBLE(129, 45, 0);
    long r = setArrayD129(-1, 0, "");
    if (r < 0) return Spur(proz, "D129,setArray"), -9;
    if (!D129.row(r).set_data(4, b129)) return Spur(proz, "D129,set_data4/" + Zahl(r)), -9;
    zeile = r;
    aktD129Zeile = r;
    return r;
  }
  zeile = -1;
  return -1;
}

long SCPURINV::setArrayD129(long zeile, long isnStatus, const SCString& text) {
  const char* proz = "setArrayD129:";
  if (zeile < -1) return -1;
  long r = zeile;
  const bool neu = zeile < 0;
  if (neu) {
    r = D129.insert_row(-1);
    if (r < 0) return Spur(proz, "D129,insert_row"), -1;
    if (!D129.row(r).set_data(3, "")) return Spur(proz, "D129,set_data3"), -1;
  }
  GridRt& z = D129.row(r);
  if (isnStatus >= 0) {
    if (!z.set_data(0, 1, b129)) return Spur(proz, "D129,set_data0,1"), -1;
    if (!z.set_data(1, Zahl(isnStatus))) return Spur(proz, "D129,set_data1"), -1;
  }
  if (getL(129, 45) == 0 && getS(129, 49) == " ") setToScs(129, 49, "9");
  if (getL(129, 46) == 0) SetToDOUBLE(129, 46, static_cast<double>(r + 1));
  if (getL(129, 45) == 0 && getS(129, 78) == leer(129, 78)) {
    SCString art = ff::TrimBlanks(getS(129, 8));
    if (art == "010") setToScs(129, 78, "1");
    else if (art == "020") setToScs(129, 78, "2");
    else if (art == "030") setToScs(129, 78, "3");
    else if (art == "090") setToScs(129, 78, "4");
  }
  // The index of closing lines follows a row that changes its kind; a new
  // position line becomes the first line of its position when it has none.
  long verkn = getL(129, 45);
  if (abschlGueltig_) {
    if (r >= static_cast<long>(istAbschl_.size()) || (istAbschl_[static_cast<size_t>(r)] != 0) != (verkn == 0))
      abschlGueltig_ = false;
  }
  if (neu && verkn > 0 && verkn <= RE.row_count()) {
    GridRt& re = RE.row(verkn - 1);
    if (ff::WholeNumber(re.get_data(6)) < 0 && ff::FieldNumber(re.get_data(1, 0), 128, 97) == verkn)
      re.set_data(6, Zahl(r));
  }
  if (!z.set_data(0, 0, b129)) return Spur(proz, "D129,set_data0,0"), -1;
  if (!z.set_data(2, getS(129, 78))) return Spur(proz, "D129,set_data2"), -1;
  if (pgmNr < 752) return r;
  lwUmrech129();
  if (!z.set_data(0, 2, b1129)) return Spur(proz, "D129,set_data0,2"), -1;
  if (!z.set_data(0, 3, b10129)) return Spur(proz, "D129,set_data0,3"), -1;
  if (!z.set_data(0, 4, b11129)) return Spur(proz, "D129,set_data0,4"), -1;
  if (text.IsEmpty()) {
    if (z.get_data(3).IsEmpty() && !z.set_data(3, SCString(23, ' '))) return Spur(proz, "D129,set_data3"), -1;
  } else if (!z.set_data(3, text)) {
    return Spur(proz, "D129,set_data3"), -1;
  }
  return r;
}

long SCPURINV::insUPDA(long satzart, long art, long zeile, long zeile2) {
  long r = UPDA.insert_row(-1);
  if (r < 0) return Spur("insUPDA-", "Upda,insert_row"), -1;
  GridRt& z = UPDA.row(r);
  if (!z.set_data(0, Zahl(satzart))) return Spur("insUPDA-", "Upda,set_data0"), -1;
  if (!z.set_data(1, Zahl(art))) return Spur("insUPDA-", "Upda,set_data0"), -1;
  if (!z.set_data(2, Zahl(zeile))) return Spur("insUPDA-", "Upda,set_data2"), -1;
  if (!z.set_data(3, Zahl(zeile2))) return Spur("insUPDA-", "Upda,set_data3"), -1;
  return r;
}
