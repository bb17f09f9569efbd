// Down payments of the invoice: the rows of ANZ (record 140 per down
// payment, column 2 the settled down-payment invoice, column 3 the ANZb row
// of its agreement 139), their edited amounts and their share of the tax
// table and of the header totals.
#include <string>

#include "frame/fields.h"
#include "modutil/modutil.h"
#include "purinv.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/gui.h"

namespace ff = frame::fields;

long SCPURINV::anzANZ(const SCString& auswahl) {
  if (auswahl.IsEmpty()) return ANZ.row_count();
  long n = 0;
  for (long i = 0; i < ANZ.row_count(); ++i) {
    b140 = ANZ.row(i).get_data(0, 0);
    if (getS(140, 7) == "- ") continue;
    if (auswahl == "?aktiv" || getS(140, 8) == auswahl) ++n;
  }
  return n;
}

void SCPURINV::setANZdiff() {
  SetToDOUBLE(255, 1715, getD(139, 11) - getD(139, 13));
  if (anzModus == 1) SetToDOUBLE(255, 1745, getD(139, 13) - getD(139, 15));
  else SetToDOUBLE(255, 1745, getD(2140, 18) - getD(2140, 43));
}

long SCPURINV::setANZbetr(long zeile) {
  const char* proz = "setANZbetr/";
  if (zeile >= 0) {
    double alt = getD(140, 18);
    if (anzModus == 1) {
      SetToDOUBLE(139, 13, getD(139, 13) - alt + getD(255, 1700));
      SetToDOUBLE(140, 18, getD(255, 1700));
    } else {
      SetToDOUBLE(139, 15, getD(139, 15) + alt + getD(255, 1730));
      SetToDOUBLE(140, 18, -getD(255, 1730));
      SetToDOUBLE(2140, 43, getD(2140, 43) + alt + getD(255, 1730));
      if (!ANZ.row(zeile).set_data(2, 0, b2140)) return Spur(proz, "ANZ,set_data2,0"), 0;
    }
    rechne(140, 19, 18, '-', 17);
    if (!ANZ.row(zeile).set_data(0, 0, b140)) return Spur(proz, "ANZ,set_data0,0"), 0;
    long k = ff::WholeNumber(ANZ.row(zeile).get_data(3));
    if (k < 0) return Spur(proz, "ANZb,row"), 0;
    if (!ANZb.row(k).set_data(0, 0, b139)) return Spur(proz, "ANZb,set_data0,0"), 0;
    setANZdiff();
  }
  for (long i = 0; i < MuSt.row_count(); ++i) {
    if (!MuSt.row(i).set_data(10, "0") || !MuSt.row(i).set_data(19, "0")) return Spur(proz, "MuSt,set_data"), 0;
  }
  double s17 = 0, s18 = 0;
  long n = anzANZ("");
  for (long q = 0; q < n; ++q) {
    SCString satz = ANZ.row(q).get_data(0, 0);
    if (ff::FieldText(satz, 140, 7) == "- ") continue;
    // Each down payment with its own tax code (the row's record, not the
    // record last loaded into buffer 140).
    SCString kz = ff::FieldText(satz, 140, 23);
    long m = 140;
    MultiSteuerAnzahl = MultiSteuer(kz, m, "", "", "");
    long r = MultiSteuerFindRow(kz);
    double v = ff::FieldNumber(satz, 140, 17);
    s17 += v;
    if (!MultiSteuerAddSteuerBasis(r, 10, v, 0)) return 0;
    double w = ff::FieldNumber(satz, 140, 18);
    s18 += w;
    if (!MultiSteuerAddSteuerBasis(r, 19, w, 0)) return 0;
  }
  SetToDOUBLE(125, 42, s17);
  SetToDOUBLE(125, 43, s18);
  return 1;
}

namespace {
SCString ZahlText(long n) { return SCString(std::to_string(n)); }
}  // namespace

long SCPURINV::getANZ(const SCString& modus, long zeile, long& zeileB) {
  const char* proz = "getANZ/";
  zeileB = -1;
  if (zeile < 0 || zeile >= ANZ.row_count()) return Spur(proz, "ANZ,row"), 0;
  const GridRt& z = ANZ.row(zeile);
  b140 = z.get_data(0, 0);
  if (b140.IsEmpty()) return Spur(proz, "ANZ,get_data0"), 0;
  zeileB = ff::WholeNumber(z.get_data(3));
  if (zeileB < 0 || z.get_data(3).IsEmpty()) return Spur(proz, "ANZb,row"), 0;
  b139 = ANZb.row(zeileB).get_data(0, 0);
  if (b139.IsEmpty()) return Spur(proz, "ANZb,get_data0"), 0;
  if (modus == "DRUCK") {
    b1140 = z.get_data(0, 2);
    if (b1140.IsEmpty()) return Spur(proz, "ANZ_LW,get_data"), 0;
    b140Druck = z.get_data(0, 3);
    if (b140Druck.IsEmpty()) return Spur(proz, "ANZ_PRT,get_data"), 0;
    b140DruckLw = z.get_data(0, 4);
    if (b140DruckLw.IsEmpty()) return Spur(proz, "ANZ_PRTLW,get_data"), 0;
    ff::OverwriteAtGrowing(dd255satz, 2477, ff::FitLeft(z.get_data(4), 23));
  }
  if (anzModus == 1) {
    SetToDOUBLE(255, 1700, getD(140, 18));
    SetToDOUBLE(255, 1730, getD(139, 15));
  } else {
    b2140 = z.get_data(2, 0);
    if (b2140.IsEmpty()) return Spur(proz, "ANZ,get_data2"), 0;
    SetToDOUBLE(255, 1700, getD(2140, 18));
    SetToDOUBLE(255, 1730, -getD(140, 18));
  }
  setANZdiff();
  return 1;
}

long SCPURINV::pos_inArrayANZ(long zeile) {
  const char* proz = "pos_inArrayANZ-";
  if (zeile < 0 || zeile >= ANZ.row_count()) return Spur(proz, "ANZ,row"), 0;
  long zeileB = ff::WholeNumber(ANZ.row(zeile).get_data(3));
  if (zeileB < 0 || zeileB >= ANZb.row_count()) return Spur(proz, "ANZb,row"), 0;
  if (!ANZb.row(zeileB).set_data(0, 0, b139)) return Spur(proz, "APO,set_data0,0"), 0;
  if (!ANZ.row(zeile).set_data(0, 0, b140)) return Spur(proz, "REA,set_data0,0"), 0;
  if (anzModus != 1 && !ANZ.row(zeile).set_data(2, 0, b2140)) return Spur(proz, "REA,set_data2,0"), 0;
  return 1;
}

long SCPURINV::delAlleANZpos() {
  if (!ANZ.delete_all_rows()) return Spur("delAlleANZpos:", "ANZ,delete_all_rows"), 0;
  if (!ANZb.delete_all_rows()) return Spur("delAlleANZpos:", "ANZb,delete_all_rows"), 0;
  return 1;
}

long SCPURINV::suchRowANZb() {
  SCString schl = getS(139, 2) + getS(139, 3) + getS(139, 4) + getS(139, 5) + getS(139, 6);
  for (long i = 0; i < ANZb.row_count(); ++i) {
    SCString s = ANZb.row(i).get_data(0, 1);
    if (s.IsEmpty()) return Spur("suchRowANZb/", "ANZb,get_data0,1"), -9;
    SCString k = ff::FieldText(s, 139, 2) + ff::FieldText(s, 139, 3) + ff::FieldText(s, 139, 4) +
                 ff::FieldText(s, 139, 5) + ff::FieldText(s, 139, 6);
    if (k == schl) {
      bM139 = s;
      return i;
    }
  }
  return -1;
}

long SCPURINV::suchRowANZzuVER() {
  SCString schl = getS(140, 3) + getS(140, 4);
  for (long i = 0; i < ANZ.row_count(); ++i) {
    SCString s = ANZ.row(i).get_data(2, 1);
    if (s.IsEmpty()) return Spur("suchRowANZzuVER/", "ANZ,get_data2,1"), -9;
    if (ff::FieldText(s, 140, 3) + ff::FieldText(s, 140, 4) == schl) {
      bM2140 = s;
      return i;
    }
  }
  return -1;
}

void SCPURINV::setMwstKopf(const SCString& kopfKz, long zeilen, long satzart) {
  long m = -1;
  MultiSteuerAnzahl = MultiSteuer("", m, "", "", "");
  if (zeilen == 0 && ff::IsBlank(kopfKz)) {
    if (satzart == 140) {
      setToFeld(125, 68, 140, 24);
      setToFeld(125, 69, 140, 25);
    } else {
      setToFeld(125, 68, 128, 76);
      setToFeld(125, 69, 128, 77);
    }
  }
  if (MuSt.row_count() > 2) {
    setToScs(125, 68, leer(125, 68));
    SetToDOUBLE(125, 69, 0);
    setToScs(125, 75, leer(125, 75));
    setToScs(255, 301, "*");
    setToScs(255, 304, "*");
    ff::OverwriteAt(dd255satz, 305, "*");
  }
}

long SCPURINV::testBestPos() {
  if (getS(106, 45) != getS(125, 17)) {
    msg.sPar1 = getS(106, 45);
    msg.sPar2 = getS(125, 17);
    MsgZeigen("F751012");
    return 0;
  }
  if (ff::IsBlank(getS(106, 47))) {
    MsgZeigen("F751013");
    return 0;
  }
  if (getS(106, 40) != getS(125, 70)) {
    msg.sPar1 = getS(106, 40);
    msg.sPar2 = getS(125, 70);
    MsgZeigen("M751003");
  }
  if (getS(106, 52) != getS(125, 45)) {
    msg.sPar1 = getS(106, 52);
    msg.sPar2 = getS(125, 45);
    MsgZeigen("F751014");
    return 0;
  }
  return 1;
}

void SCPURINV::lwUmrechANZ() {
  SCString w = ff::TrimBlanks(getS(140, 36));
  SCString kurs = getS(140, 37);
  b1140 = b140;
  const long felder[] = {17, 18, 19, 43};
  if (w != ff::TrimBlanks(lwkz)) {
    for (long f : felder)
      if (getD(140, f) != 0) setToScs(1140, f, umrechWaehrung(lwkz, 140, f, getS(140, f), w, kurs));
    setToScs(1140, 36, lwkz);
    SetToDOUBLE(1140, 37, 1);
  }
  const SCString k140 = b140, k1140 = b1140;
  if (gutschrift == 1) {
    for (long f : felder) {
      if (ff::FieldNumber(k140, 140, f) == 0) continue;
      SetToDOUBLE(140, f, -getD(140, f));
      SetToDOUBLE(1140, f, -getD(1140, f));
    }
  }
  b140Druck = b140;
  b140DruckLw = b1140;
  b140 = k140;
  b1140 = k1140;
}

long SCPURINV::bildeANZsatz(const SCString& modus, double betrag) {
  const bool erhoben = anzModus == 1;
  setToScs(140, 0, "");
  vorbelegen(Vb140A);
  setToScs(140, 2, erhoben ? "0" : "1");
  setToFeld(140, 3, 125, 12);
  setToFeld(140, 5, 125, 13);
  SCString datum = getS(139, 17);
  if (datum == keinDatum || datum == maxDatum) setToFeld(140, 6, 125, 54);
  else setToScs(140, 6, datum);
  setToScs(140, 7, modus == "Neu" ? "10" : "- ");
  if (erhoben) {
    setToFeld(140, 9, 139, 2);
    setToFeld(140, 10, 139, 3);
    setToFeld(140, 11, 139, 4);
    setToFeld(140, 13, 139, 5);
    setToFeld(140, 14, 139, 6);
    setToScs(140, 8, ff::FitLeft(ff::TrimBlanks(getS(139, 2)), 1) + " " + ff::TrimBlanks(getS(139, 3)));
  } else {
    for (long f = 8; f <= 14; ++f)
      if (modutil::DDFeldDefiniert(140, f)) setToFeld(140, f, 2140, f);
  }
  long r = suchRowBST(getS(140, 8));
  if (r == -2) return -9;
  if (r == -1) {
    if (!testBestPos()) return -2;
    if (setArrayBST(-1, getS(140, 8), 0) < 0) return -9;
  }
  setToFeld(140, 16, 106, 4);
  SetToDOUBLE(140, 17, erhoben ? betrag : -betrag);
  if (modus == "Neu") SetToDOUBLE(140, 18, erhoben ? betrag : -betrag);
  if (erhoben) {
    setToFeld(140, 21, 139, 22);
    setToFeld(140, 22, 125, 65);
    setToFeld(140, 23, 139, 23);
    long g = getMwstVSt(getS(125, 17), getS(140, 23), getS(125, 70), steuerKz, steuerSatz, steuerFlag, vstSchl,
                        vstText);
    if (g == 0) return -2;
    if (g != 1) return -9;
    setToScs(140, 24, steuerKz);
    SetToDOUBLE(140, 25, ff::Number(steuerSatz));
  } else {
    for (long f = 21; f <= 25; ++f) setToFeld(140, f, 2140, f);
  }
  setMwstKopf(getS(125, 68), ANZ.row_count(), 140);
  setToScs(140, 28, GV_termin.Get());
  setToScs(140, 29, GV_sbkurz.Get());
  setToScs(140, 30, "751");
  setToFeld(140, 35, 125, 10);
  for (long f = 36; f <= 39; ++f) setToFeld(140, f, erhoben ? 125 : 2140, erhoben ? f - 18 : f);
  setToScs(140, 40, vstSchl);
  setToScs(140, 41, vstText);
  if (!erhoben) {
    setToFeld(140, 42, 2140, 5);
    setToFeld(140, 44, 2140, 3);
    setToFeld(140, 45, 2140, 4);
  }
  if (modutil::DDFeldDefiniert(140, 46)) setToScs(140, 46, holeSAPbewKennz());
  return 0;
}

long SCPURINV::leseANZpos(const SCString& modus) {
  const char* proz = "leseANZpos/";
  const bool rech = modus == "Rech";
  long quelle = anzModus == 1 ? 139 : 140;
  long schluessel = anzModus == 1 ? 1 : 2;
  if (rech) quelle = 140, schluessel = 1;
  const bool ersteLadung = !rech && modus != "Neu" && ANZ.row_count() == 0;
  long anzahl = 0;
  isn = 0;
  dbStatus = 0;
  auto passt = [&]() {
    if (quelle == 139)
      return getS(139, 2) == ff::FitLeft(getS(106, 2), DDl(139, 2)) && getS(139, 3) == getS(106, 3) &&
             getS(139, 4) == "9";
    if (schluessel == 1) return getS(140, 3) == getS(125, 12);
    return getS(140, 9) == ff::FitLeft(getS(106, 2), DDl(140, 9)) && getS(140, 10) == getS(106, 3);
  };
  SCString* puffer = quelle == 139 ? &b139 : &b140;
  setToScs(quelle, 0, "");
  if (quelle == 139) {
    setToFeld(139, 2, 106, 2);
    setToFeld(139, 3, 106, 3);
    setToScs(139, 4, "9");
  } else {
    setToFeld(140, 3, 125, 12);
    setToFeld(140, 9, 106, 2);
    setToFeld(140, 10, 106, 3);
    if (schluessel == 1) setToScs(140, 9, ""), setToScs(140, 10, "");
  }
  long isnSatz = 0;
  if (!DbsSelectChk(*puffer, quelle, 0, schluessel, isnSatz)) return -9;
  if (dbStatus == 32 || !passt()) {
    setToScs(quelle, 0, "");
    return 0;
  }
  const long mehrSteuer = einMultiSteuer;
  while (dbStatus == 0 || dbStatus == 10) {
    const long isnGelesen = isnSatz;
    bool nehmen = true;
    long zeileB = -1;
    if (quelle == 139) {
      double offen = getD(139, 11) - getD(139, 13);
      nehmen = getS(139, 1) == " " && offen > 0;
      if (nehmen) {
        long m = 139;
        MultiSteuerAnzahl = MultiSteuer(getS(139, 23), m, "", "", "");
        if (ANZ.row_count() == 0) {
          setToFeld(255, 707, 139, 23);
        } else if (getS(139, 23) != ff::FitLeft(getS(255, 707), DDl(139, 23)) && mehrSteuer == 0) {
          msg.sPar1 = getS(139, 2) + getS(139, 3);
          msg.sPar2 = getS(139, 5);
          msg.sPar3 = getS(139, 23);
          MsgZeigen("F751015");
          nehmen = false;
        }
      }
      if (nehmen) {
        zeileB = suchRowANZb();
        if (zeileB < -1) return -9;
        nehmen = zeileB < 0;
      }
      if (nehmen) {
        bM139 = b139;
        long r = bildeANZsatz(modus, offen);
        if (r == -9) return -9;
        nehmen = r == 0;
        isn = 0;
      }
      if (nehmen) {
        if (getS(125, 75) == leer(125, 75)) setToFeld(125, 75, 140, 40);
        if (modus == "Neu") {
          SetToDOUBLE(139, 13, getD(139, 13) + offen);
          zeileB = -1;
          ++anzahl;
        } else if (ersteLadung) {
          ++anzahl;
        }
      }
    } else {
      double offen = getD(140, 18) - getD(140, 43);
      if (!rech) {
        nehmen = getS(140, 1) != "S" && getL(140, 2) == 0 && getS(140, 7) >= SCString("40") &&
                 suchRowANZzuVER() < 0 && offen > 0;
      }
      if (nehmen) {
        long m = 140;
        MultiSteuerAnzahl = MultiSteuer(getS(140, 23), m, "", "", "");
        if (ANZ.row_count() == 0) {
          setToFeld(255, 707, 140, 23);
        } else if (getS(140, 23) != ff::FitLeft(getS(255, 707), DDl(140, 23)) && mehrSteuer == 0) {
          msg.sPar1 = getS(140, 9) + getS(140, 10);
          msg.sPar2 = getS(140, 13);
          msg.sPar3 = getS(140, 23);
          MsgZeigen("F751015");
          nehmen = false;
        }
      }
      if (nehmen) {
        const SCString gelesen = b140;
        setToScs(139, 0, "");
        setToFeld(139, 2, 140, 9);
        setToFeld(139, 3, 140, 10);
        setToScs(139, 4, "9");
        setToFeld(139, 5, 140, 13);
        setToFeld(139, 6, 140, 14);
        zeileB = suchRowANZb();
        if (zeileB < -1) return -9;
        if (zeileB < 0) {
          long i139 = 0;
          if (!DbsSelectChk(b139, 139, 0, 1, i139)) return -9;
          if (dbStatus != 0) setToScs(139, 0, "");
          long r = suchRowBST(getS(140, 8));
          if (r == -2) return -9;
          if (r == -1) {
            if (rech) {
              long i106 = 0;
              if (!leseBestPos106(getS(140, 8), 0, i106, 1, 0)) return -9;
            }
            if (setArrayBST(-1, getS(140, 8), 0) < 0) return -9;
          }
          bM139 = b139;
        } else {
          b139 = ANZb.row(zeileB).get_data(0, 0);
          bM139 = ANZb.row(zeileB).get_data(0, 1);
        }
        if (!rech) {
          b2140 = gelesen;
          bM2140 = gelesen;
          long r = bildeANZsatz(modus, offen);
          if (r == -9) return -9;
          nehmen = r == 0;
          isn = 0;
          if (nehmen) {
            if (getS(125, 75) == leer(125, 75)) setToFeld(125, 75, 140, 40);
            if (modus == "Neu") {
              SetToDOUBLE(139, 15, getD(139, 15) + offen);
              SetToDOUBLE(2140, 43, getD(2140, 43) + offen);
              ++anzahl;
            } else if (ersteLadung) {
              ++anzahl;
            }
          }
        } else {
          isn = isnGelesen;
        }
      }
    }
    if (nehmen) {
      bM140 = b140;
      long code = 0;
      if (!KontoErmitteln(getS(140, 35), getS(140, 22), getS(140, 21), getS(140, 40), kontoVar, code)) return -9;
      dbStatus = 0;
      if (code != -1) setToScs(140, 20, kontoVar);
      if ((rech || modus == "Neu") && !ff::IsBlank(getS(140, 23))) {
        if (getMwstVSt(getS(125, 17), getS(140, 23), getS(125, 70), steuerKz, steuerSatz, steuerFlag, vstSchl,
                       vstText) == 1) {
          setToScs(140, 24, steuerKz);
          SetToDOUBLE(140, 25, ff::Number(steuerSatz));
          setToScs(140, 40, vstSchl);
          setToScs(140, 41, vstText);
        }
        long m = -140;
        MultiSteuerAnzahl = MultiSteuer(getS(140, 23), m, getS(140, 24), getS(140, 25), getS(140, 40));
        MultiSteuerVStSchl(getS(125, 12), 140, getS(140, 23), getS(140, 40), getS(140, 41));
      }
      if (zeileB < 0) {
        zeileB = ANZb.insert_row(-1);
        if (zeileB < 0) return Spur(proz, "ANZb,insert_row"), -2;
      }
      GridRt& zb = ANZb.row(zeileB);
      if (!zb.set_data(0, 1, bM139)) return Spur(proz, "APO,set_data0,1"), -2;
      if (!zb.set_data(0, 0, b139)) return Spur(proz, "APO,set_data0,0"), -2;
      long r = ANZ.insert_row(-1);
      if (r < 0) return Spur(proz, "ANZ,insert_row"), -2;
      GridRt& z = ANZ.row(r);
      if (!z.set_data(0, 0, b140)) return Spur(proz, "REA,set_data0,0"), -2;
      if (!z.set_data(0, 1, bM140)) return Spur(proz, "REA,set_data0,1"), -2;
      if (!z.set_data(1, ZahlText(isn))) return Spur(proz, "ANZ,set_data1"), -2;
      if (pgmNr > 751) {
        lwUmrechANZ();
        if (!z.set_data(0, 2, b1140)) return Spur(proz, "ANZ,set_data0,2"), -2;
        if (!z.set_data(0, 3, b140Druck)) return Spur(proz, "ANZ,set_data0,3"), -2;
        if (!z.set_data(0, 4, b140DruckLw)) return Spur(proz, "ANZ,set_data0,4"), -2;
        if (!z.set_data(4, SCString(23, ' '))) return Spur(proz, "ANZ,set_data4"), -2;
      }
      if (!rech && anzModus != 1) {
        if (!z.set_data(2, 0, b2140)) return Spur(proz, "REA,set_data2,0"), -2;
        if (!z.set_data(2, 1, bM2140)) return Spur(proz, "REA,set_data2,1"), -2;
      }
      if (!z.set_data(3, ZahlText(zeileB))) return Spur(proz, "ANZ,set_data1"), -2;
    }
    // The next record of the source by the same key; the buffer the loop
    // works on is read again, for the steps above changed it.
    SCString weiter = quelle == 139 ? b139 : b140;
    if (quelle == 140 && nehmen && !rech) weiter = b2140;
    SCString naechster = weiter;
    DbsSelectISN(ApplHandle(), quelle, 0, schluessel, naechster, static_cast<unsigned long>(isnGelesen));
    *puffer = naechster;
    if (!DbsFetchNextChk(*puffer, quelle, 0, schluessel, isnSatz)) return -9;
    if (dbStatus != 0 || !passt()) break;
  }
  if (rech && anzModus == 2) {
    for (long i = 0; i < ANZ.row_count(); ++i) {
      bM140 = ANZ.row(i).get_data(0, 1);
      setToScs(2140, 0, "");
      setToFeld(2140, 3, -140, 44);
      setToFeld(2140, 4, -140, 45);
      long i140 = 0;
      if (!DbsSelectChk(b2140, 140, 0, 1, i140)) return -9;
      if (getS(2140, 3) != getS(-140, 44) || getS(2140, 4) != getS(-140, 45) || getL(2140, 2) != 0)
        setToScs(2140, 0, "");
      bM2140 = b2140;
      if (!ANZ.row(i).set_data(2, 0, b2140)) return Spur(proz, "REA,set_data2,0"), -2;
      if (!ANZ.row(i).set_data(2, 1, bM2140)) return Spur(proz, "REA,set_data2,1"), -2;
    }
  }
  if (!setANZbetr(-1)) return -9;
  if (anzahl != 0) return anzahl;
  return ANZ.row_count() > 0 ? -1 : 0;
}

long SCPURINV::pruefANZ(const SCString& modus, const SCString& aktion) {
  const long vorher = ANZ.row_count();
  const SCString lesen = modus == "NoMess" ? SCString() : modus;
  for (long i = 0; i < BST.row_count(); ++i) {
    const GridRt& z = BST.row(i);
    if (z.get_data(1).IsEmpty()) continue;
    b106 = z.get_data(3);
    if (leseANZpos(lesen) == -9) return 0;
  }
  if (modus == "Neu") {
    if (ANZ.row_count() == 0) MsgZeigen("M751011");
    else if (ANZ.row_count() == vorher) MsgZeigen("M751012");
  } else if (modus.IsEmpty() && ANZ.row_count() != vorher) {
    MsgZeigen(anzModus == 1 ? "M751014" : "M751013");
  }
  long ergebnis = 0;
  if (aktion == "delANZ" && !delAlleANZpos()) ergebnis = -10;
  if (modus != "NoMess" && vorher == 0 && ANZ.row_count() > 0) GuiControlEnable(ApplHandle(), "PURINV_1", "PB_DETA");
  return ergebnis;
}

void SCPURINV::DialogANZEinAus() {
  const long a = ApplHandle();
  if (anzModus == 0) {
    if (anzMaskeEin) {
      GuiControlDisable(a, "PURINV_10", "PURINV_10_ANZ");
      setFeldFlag2(2, 52);
      GuiControlDisable(a, "PURINV_10", "PB_GEPR");
      GuiControlDisable(a, "PURINV_10", "PB_OKAY");
      anzMaskeEin = 0;
    }
    return;
  }
  const bool editierbar = getS(140, 1) == leer(140, 1) && getS(140, 7) < SCString("40");
  if (editierbar && !anzMaskeEin) {
    GuiControlEnable(a, "PURINV_10", "PURINV_10_ANZ");
    GuiControlEnable(a, "PURINV_10", "PB_GEPR");
    GuiControlEnable(a, "PURINV_10", "PB_OKAY");
    anzMaskeEin = 1;
  } else if (!editierbar && anzMaskeEin) {
    GuiControlDisable(a, "PURINV_10", "PURINV_10_ANZ");
    GuiControlDisable(a, "PURINV_10", "PB_GEPR");
    anzMaskeEin = 0;
  }
  if (!anzMaskeEin) {
    GuiControlEnable(a, "PURINV_10", "PB_OKAY");
    GuiControlEnable(a, "PURINV_10", "PB_CANCEL");
    setFeldFlag2(2, 52);
    if (getS(140, 7) < SCString("60")) {
      setFeldFlag2(2, 140001);
      setFeldFlag2(2, 140007);
    }
  }
}
