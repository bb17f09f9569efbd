// Texts of the invoice, its positions and its orders: the text head (record
// 114) and the text service, the order's text references (record 108), and
// the two text lists TXR_K (the invoice's own text and its orders' texts)
// and TXR_P (the position's own text and its order position's texts).
#include <string>

#include "frame/fields.h"
#include "purinv.h"
#include "runlib/dd.h"
#include "runlib/gui.h"

namespace ff = frame::fields;

long SCPURINV::leseTextKopf(const SCString& schl, long flag, long nurSuchen) {
  textAnfrage.appl = ApplHandle();
  textAnfrage.lSatzart = 114;
  textAnfrage.sText = SCString(3000, ' ');
  textAnfrage.sZeile = SCString(80, ' ');
  if (ff::TrimBlanks(schl).IsEmpty()) return 0;
  setToScs(114, 0, "");
  setToScs(114, 2, schl);
  long i114 = 0;
  if (!DbsSelectChk(b114, 114, 0, 1, i114)) return -1;
  if (dbStatus != 0 && dbStatus != 10) return 0;
  if (getS(114, 2) != ff::FitLeft(schl, DDl(114, 2))) {
    setToScs(114, 0, "");
    return 0;
  }
  textAnfrage.sSchluessel = getS(114, 2) + getS(114, 3);
  textAnfrage.lOperation = 2;
  textAnfrage.sKennung = "00";
  if (SvcTextOperation(textAnfrage) != 0) return 0;
  if (nurSuchen) return 1;
  textAnfrage.sSchluessel = getS(114, 2) + getS(114, 3);
  textAnfrage.lOperation = flag == 1 ? 9 : 8;
  textAnfrage.sKennung = flag == 1 ? "10" : "00";
  SvcTextOperation(textAnfrage);
  return 1;
}

long SCPURINV::pos_inArrayTXR(GridRtBase& feld, const SCString& schl, long zeile, const SCString& eigner) {
  const char* proz = "pos_inArrayTXR:";
  SCString e = eigner;
  long r = zeile;
  if (zeile == 0) {
    e = "MEMO";
    if (feld.row_count() > 0 && feld.row(0).get_data(0).IsEmpty()) return Spur(proz, "TXR,get_data0"), 0;
    if (feld.row_count() == 0 || feld.row(0).get_data(0) != "MEMO") {
      r = feld.insert_row(0);
      if (r < 0) return Spur(proz, "TXR,insert_row"), 0;
    }
  } else if (zeile < 0) {
    r = feld.insert_row(-1);
    if (r < 0) return Spur(proz, "TXR,insert_row"), 0;
  }
  GridRt& z = feld.row(r);
  if (!z.set_data(0, e)) return Spur(proz, "TXR,set_data0"), 0;
  if (!z.set_data(1, schl)) return Spur(proz, "TXR,set_data1"), 0;
  if (!z.set_data(2, textAnfrage.sZeile)) return Spur(proz, "TXR,set_data2"), 0;
  return 1;
}

long SCPURINV::leseTextZeilen(GridRtBase& feld, const SCString& eigner, const SCString& art) {
  SCString bild = ff::BlankRecord(108);
  ff::PutField(bild, 108, 2, eigner.Left(DDl(108, 2)));
  ff::PutField(bild, 108, 3, eigner.Mid(2));
  if (!art.IsEmpty()) {
    ff::PutField(bild, 108, 4, "5");
    ff::PutFieldByFormatIfDefined(bild, 108, 5, ff::TrimBlanks(art));
    ff::PutField(bild, 108, 6, "");
  } else {
    ff::OverwriteAt(bild, DDp(108, 4), SCString(10, ' '));
  }
  const SCString e2 = ff::FieldText(bild, 108, 2), e3 = ff::FieldText(bild, 108, 3), e5 = ff::FieldText(bild, 108, 5);
  long i108 = 0;
  if (!DbsSelectChk(bild, 108, 0, 1, i108)) return -1;
  bool dazu = false;
  while (dbStatus == 0 || dbStatus == 10) {
    if (ff::FieldText(bild, 108, 2) != e2 || ff::FieldText(bild, 108, 3) != e3) break;
    SCString k4 = ff::FieldText(bild, 108, 4);
    bool nehmen = false;
    if (!art.IsEmpty()) {
      if (ff::FieldText(bild, 108, 5) != e5 || k4 != "5") break;
      nehmen = true;
    } else if (k4 == "1" || k4 == "9") {
      nehmen = true;
    } else if (k4 == "5") {
      // Past the position texts: the next read continues after them.
      ff::PutField(bild, 108, 4, "9");
      ff::OverwriteAt(bild, DDp(108, 5), SCString(9, ' '));
      if (!DbsSelectChk(bild, 108, 0, 1, i108)) return -1;
      continue;
    }
    if (nehmen) {
      SCString t = ff::FieldText(bild, 108, 8);
      if (leseTextKopf(t, 0, 1) != 0) {
        if (!pos_inArrayTXR(feld, t, -1, eigner)) return -1;
        dazu = true;
      }
    }
    if (!DbsFetchNextChk(bild, 108, 0, 1, i108)) return -1;
  }
  return dazu ? 1 : 0;
}

long SCPURINV::leseTextePos(GridRtBase& feld, const SCString& eigner, const SCString& art) {
  if (!feld.delete_all_rows()) return Spur("leseTextePos-", "TXR_P,delete_all_rows"), -1;
  SCString t = getS(128, 86);
  long eigen = leseTextKopf(t, 1, 0);
  if (eigen != 0 && !pos_inArrayTXR(feld, t, 0, "")) return -1;
  textPos = textAnfrage.sText;
  long r = leseTextZeilen(feld, eigner, art);
  if (r < 0) return -1;
  return r > 0 ? 1 : (eigen > 0 ? 1 : eigen);
}

long SCPURINV::leseTexteRech(GridRtBase& feld) {
  const char* proz = "leseTexteRech:";
  if (!feld.delete_all_rows()) return Spur(proz, "TXR_K,delete_all_rows"), -1;
  SCString t = getS(125, 55);
  long eigen = leseTextKopf(t, 1, 0);
  if (eigen != 0 && !pos_inArrayTXR(feld, t, 0, "")) return -1;
  textRech = textAnfrage.sText;
  bool dazu = false;
  for (long i = 0; i < BST.row_count(); ++i) {
    SCString o = BST.row(i).get_data(1);
    if (o.IsEmpty()) return Spur(proz, "BST,get_data1"), -1;
    long n = ff::WholeNumber(BST.row(i).get_data(0));
    if (n < 0) return Spur(proz, "BST,get_data0"), -1;
    if (n == 0) n = anzANZ(o);
    if (n >= 1) {
      long r = leseTextZeilen(feld, o, "");
      if (r < 0) return -1;
      if (r > 0) dazu = true;
    }
  }
  return dazu ? 1 : (eigen > 0 ? 1 : eigen);
}

long SCPURINV::loeTexteBest(GridRtBase& feld, const SCString& eigner) {
  for (long i = 0; i < feld.row_count();) {
    SCString e = feld.row(i).get_data(0);
    if (e.IsEmpty()) return Spur("loeTexteBest-", "TXR,get_data0"), -1;
    if (e == eigner) {
      if (!feld.delete_row(i)) return Spur("loeTexteBest-", "TXR,delete_row"), -1;
      continue;
    }
    ++i;
  }
  return 0;
}

long SCPURINV::getTID(long zeile, GridRtBase& feld, SCString& schl, SCString& eigner) {
  const char* proz = "getTID:";
  if (feld.row_count() == 0 || zeile >= feld.row_count()) {
    schl = leer(128, 86);
    return -2;
  }
  long r = zeile;
  if (zeile == -1) {
    SCString k = ff::TrimBlanks(schl);
    if (k.IsEmpty()) k = " ";
    r = 0;
    for (long i = 0; i < feld.row_count(); ++i) {
      SCString c = feld.row(i).get_data(1);
      if (c.IsEmpty()) return Spur(proz, "TXR,get_data1"), -2;
      if (c.Left(k.GetLength()) == k) {
        r = i;
        break;
      }
    }
  } else if (zeile < -1) {
    SCString c = feld.row(0).get_data(0);
    if (c.IsEmpty()) return Spur(proz, "TXR,get_data0"), -2;
    return c == "MEMO" ? 0 : -1;
  }
  schl = feld.row(r).get_data(1);
  if (schl.IsEmpty()) return Spur(proz, "TXR,get_data1"), -2;
  eigner = feld.row(r).get_data(0);
  if (eigner.IsEmpty()) return Spur(proz, "TXR,get_data0"), -2;
  return r;
}

long SCPURINV::getTIDstd(long zeile, GridRtBase& feld, SCString& schl) { return getTID(zeile, feld, schl, stdTextEigner); }

long SCPURINV::showAlleZeilenInTXR(const SCString& liste, GridRtBase& feld) {
  const long a = ApplHandle();
  GuiScrollDeleteAllItems(a, liste);
  if (feld.row_count() == 0) return 0;
  SCString kopie;
  if (liste == "PURINV_6_RTXT") kopie = ausINI_String("PURINV", "RTextCopy", "");
  for (long i = 0; i < feld.row_count(); ++i) {
    const GridRt& z = feld.row(i);
    SCString c[3];
    for (long k = 0; k < 3; ++k) {
      c[k] = z.get_data(k);
      if (c[k].IsEmpty()) return Spur("showAlleZeilenInTXR/", "TXR,get_data" + SCString(std::to_string(k))), -1;
    }
    SCString eintrag = c[0] + "|" + c[1] + "|" + c[2];
    long st = GuiScrollAddItem(a, liste, eintrag, -1);
    if (st == 0 && !ff::TrimBlanks(kopie).IsEmpty()) st = GuiScrollAddItem(a, ff::TrimBlanks(kopie), eintrag, -1);
    if (st != 0) {
      sysFehler.lFehler = st;
      SvcSysError(sysFehler);
      return st;
    }
  }
  return 0;
}

long SCPURINV::setTID(GridRtBase& feld, const SCString& schl) {
  SCString k = schl;
  long r = getTIDstd(-1, feld, k);
  leseTextKopf(k, 0, 0);
  textRech = textAnfrage.sText;
  long breite = DDl(114, 2);
  setToScs(255, 1300, r < 0 ? SCString(static_cast<size_t>(breite), ' ') : ff::PadAtLeast(k, breite));
  return 1;
}

long SCPURINV::testTextKey(const SCString& schl, const SCString& referenz) {
  if (ff::TrimBlanks(referenz).IsEmpty() || ff::TrimBlanks(schl).IsEmpty()) return 0;
  long r = leseTextKopf(schl, 1, 0);
  if (r < 0) return -1;
  if (r == 0) return 1;
  return textAnfrage.sText != referenz ? 2 : 0;
}
