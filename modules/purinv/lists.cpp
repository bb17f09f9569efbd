// Order counts and the header's order and delivery-note lists, searches of
// the position lists, removing a position with its lines, saving and
// restoring positions around a sub-dialog, the class of a surcharge code,
// the tax data of a position's lines and of the whole invoice after a change
// of the header's tax code, the list rows of surcharge lines and the print
// values of single fields.
#include <cmath>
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

long SCPURINV::setAnzahlPos(long listeNr, const SCString& bestellung, long modus, long variante) {
  const char* proz = "setAnzahlPos:";
  long vorher = 0;
  if (!bestellung.IsEmpty()) {
    long r = suchRowBST(bestellung);
    if (r < -1) return -1;
    if (r >= 0) {
      vorher = getAnzahlPosBST(bestellung);
      if (vorher < 0) return -1;
      BST.row(r).set_data(0, "0");
    }
  } else {
    for (long i = 0; i < BST.row_count(); ++i) BST.row(i).set_data(0, "0");
  }
  GridRtBase& l = liste(listeNr);
  for (long j = 0; j < l.row_count(); ++j) {
    SCString e = l.row(j).get_data(1);
    long re = ff::WholeNumber(e);
    if (e.IsEmpty() || re < 0) return Spur(proz, "REM,get_data1"), -1;
    SCString satz = RE.row(re).get_data(1, 0);
    SCString o = ff::FieldText(satz, 128, 9);
    if (satz.IsEmpty() || ff::IsBlank(o)) return Spur(proz, "RE,get_data1,0"), -1;
    long k = suchRowBST(o);
    if (k == -2) return -1;
    if (k == -1) {
      if (modus == 1) {
        long i106 = 0;
        if (!leseBestPos106(o, 0, i106, 1, 0)) return -1;
        if (variante == 755 && (getS(106, 105) < getS(255, 2620) || getS(106, 105) > getS(255, 2623))) return 3;
      }
      if (setArrayBST(-1, o, 1) < 0) return -1;
    } else if (bestellung.IsEmpty() || o == bestellung) {
      if (setArrayBST(k, o, 1) < 0) return -1;
    }
    merkeKontierung(satz, j == 0 ? "Start" : "");
  }
  long nachher = getAnzahlPosBST(bestellung);
  if (nachher < 0) return -1;
  if (!bestellung.IsEmpty() && vorher > 0 && nachher > 0) return 0;
  return nachher > 0 ? 1 : 2;
}

long SCPURINV::setListenBestLief(long) {
  const long a = ApplHandle();
  long st = GuiScrollDeleteAllItems(a, "PURINV_1_BEST");
  long n = 0;
  for (long i = 0; st == 0 && i < BST.row_count(); ++i) {
    const GridRt& z = BST.row(i);
    long anz = ff::WholeNumber(z.get_data(0));
    SCString o = z.get_data(1);
    if (anz == 0) anz = anzANZ(o);
    if (!o.IsEmpty() && anz > 0) {
      st = GuiScrollAddItem(a, "PURINV_1_BEST", o, -1);
      ++n;
    }
  }
  if (st == 0 && n > 0) st = GuiScrollSelectItem(a, "PURINV_1_BEST", 0);
  if (st == 0) st = GuiScrollDeleteAllItems(a, "PURINV_1_LIEF");
  std::vector<SCString> gesehen;
  for (long i = 0; st == 0 && i < RE.row_count(); ++i) {
    const GridRt& z = RE.row(i);
    SCString d = ff::TrimBlanks(ff::FieldText(z.get_data(3, 0), 22, 53));
    if (!d.IsEmpty() && ff::WholeNumber(z.get_data(0)) > 0) {
      bool da = false;
      for (const auto& g : gesehen) da |= g == d;
      if (!da) {
        gesehen.push_back(d);
        st = GuiScrollAddItem(a, "PURINV_1_LIEF", d, -1);
      }
    }
    merkeKontierung(z.get_data(1, 0), i == 0 ? "Start" : "");
  }
  if (st == 0 && !gesehen.empty()) st = GuiScrollSelectItem(a, "PURINV_1_LIEF", 0);
  if (st != 0) {
    sysFehler.lFehler = st;
    SvcSysError(sysFehler);
    return -1;
  }
  return n;
}

long SCPURINV::suchRowListe(long start, long listeNr, long nummer, long& reZeile, long& listZeile) {
  GridRtBase& l = liste(listeNr);
  reZeile = -1;
  for (listZeile = start < 0 ? 0 : start; listZeile < l.row_count(); ++listZeile) {
    const GridRt& z = l.row(listZeile);
    if (ff::WholeNumber(z.get_data(0)) != nummer) continue;
    reZeile = ff::WholeNumber(z.get_data(1));
    SCString satz = RE.row(reZeile).get_data(1, 0);
    SCString bew = RE.row(reZeile).get_data(3, 0);
    if (ff::IsBlank(ff::FieldText(satz, 128, 16))) return 1;
    if (ff::FieldText(satz, 128, 16) == getS(-22, 7) && ff::FieldText(bew, 22, 10) == getS(-22, 10) &&
        ff::FieldText(bew, 22, 11) == getS(-22, 11))
      return 1;
    reZeile = -1;
  }
  reZeile = -1;
  listZeile = -1;
  return 1;
}

long SCPURINV::suchRx_uebRE(long muss, long listeNr, long reZeile) {
  GridRtBase& l = liste(listeNr);
  for (long i = 0; i < l.row_count(); ++i)
    if (ff::WholeNumber(l.row(i).get_data(1)) == reZeile) return i;
  if (muss) return Spur("suchRx_uebRE/", "Rx,get_data"), -2;
  return -1;
}

long SCPURINV::loePos(long zeile, long listeNr) {
  const char* proz = "loePos:";
  GridRtBase& l = liste(listeNr);
  if (zeile >= l.row_count() || zeile < 0) return Spur(proz, "row > count"), 0;
  // The position's first link row is taken from the RE row of the list row.
  long re = ff::WholeNumber(l.row(zeile).get_data(1));
  long start = re >= 0 && re < RE.row_count() ? ff::WholeNumber(RE.row(re).get_data(6)) : -1;
  const long verkn = getL(128, 97);
  if (start >= 0) {
    for (long i = start; i < D129.row_count();) {
      long z = i;
      if (getD129(z, "", "") < 0)
        return Spur(proz, "getD129:" + getS(128, 4, "T") + "/" + getS(128, 97, "T")), 0;
      if (getL(129, 45) == verkn) {
        // A stored link goes from the store with the next save.
        if (isn129 > 0) geloeschte129_.push_back({bM129, isn129});
        if (!D129.delete_row(i)) return Spur(proz, "delete_row"), 0;
        d129ZeileEntfernt(i);
        d129IndexVerwerfen();
        continue;
      }
      ++i;
    }
  }
  if (!l.delete_row(zeile)) return Spur(proz, Zahl(listeNr) + ",delete_row"), 0;
  return 1;
}

long SCPURINV::getCursorPos() {
  if (stlGalZeile < 0 || stlGalZeile >= STL_GAL.row_count()) return 0;
  const GridRt& z = STL_GAL.row(stlGalZeile);
  long bp = ff::WholeNumber(z.get_data(0));
  b128 = z.get_data(1);
  bM128 = b128;
  b22 = z.get_data(2);
  b138 = b22;
  ff::OverwriteAtGrowing(dd255satz, 1441, ff::FitLeft(z.get_data(3), 60));
  if (!getRePos("OHNE_REP", bp, 0)) return 0;
  if (!getBkoAusBST(suchRowBST(getS(128, 9)))) return 0;
  b35 = ff::BlankRecord(35);
  ff::OverwriteAt(dd255satz, 1442, getD(125, 19) == getD(22, 72) ? "0" : "1");
  return 1;
}

long SCPURINV::deselectScrolls(const SCString& behalten) {
  for (const char* l : {"PURINV_2_GAB", "PURINV_2_RAB", "PURINV_3_GAL", "PURINV_3_RAL", "PURINV_4_REM"}) {
    if (behalten == l) continue;
    if (GuiScrollDeselectAllItems(ApplHandle(), l) != 0) return 0;
  }
  return 1;
}

long SCPURINV::RechnungSave(long modus) {
  const char* proz = "RechnungSave:";
  for (long i = 0; i < D129.row_count(); ++i) {
    SCString s = D129.row(i).get_data(0, 0);
    if (s.IsEmpty()) return Spur(proz, "D129,get_data0,1/" + Zahl(i)), 0;
    if (!D129.row(i).set_data(4, s)) return Spur(proz, "D129,set_data4/" + Zahl(i)), 0;
  }
  if (modus == 129) return 1;
  for (long j = 0; j < STL_REM.row_count(); ++j) {
    long re = ff::WholeNumber(STL_REM.row(j).get_data(1));
    SCString s = RE.row(re).get_data(1, 0);
    if (s.IsEmpty()) return Spur(proz, "D128,get_data1,1/" + Zahl(j)), 0;
    if (!RE.row(re).set_data(7, s)) return Spur(proz, "RE,set_data7/" + Zahl(j)), 0;
  }
  return 1;
}

long SCPURINV::RechnungRestore(long modus) {
  const char* proz = "RechnungRestore:";
  for (long i = 0; i < D129.row_count(); ++i) {
    SCString s = D129.row(i).get_data(4);
    if (s.IsEmpty()) return Spur(proz, "D129,get_data4/" + Zahl(i)), 0;
    if (!D129.row(i).set_data(0, 0, s)) return Spur(proz, "D129,set_data0,1/" + Zahl(i)), 0;
  }
  d129IndexVerwerfen();
  if (modus != 129) {
    for (long j = 0; j < STL_REM.row_count(); ++j) {
      long re = ff::WholeNumber(STL_REM.row(j).get_data(1));
      SCString s = RE.row(re).get_data(7);
      if (s.IsEmpty()) return Spur(proz, "D128,get_data7/" + Zahl(j)), 0;
      if (!RE.row(re).set_data(1, 0, s)) return Spur(proz, "RE,set_data1,1/" + Zahl(j)), 0;
    }
  }
  return summeRechnungGesamt(2, 2, -1, 0, 0) == 1 ? 1 : 0;
}

long SCPURINV::zuAbKlasse(const SCString& code) {
  const SCString* listenText[] = {&einZASPorto, &einZASFracht, &einZASVerpackung, &einZASZuAb};
  SCString c = ff::TrimBlanks(code);
  if (!c.IsEmpty()) {
    for (long k = 0; k < 4; ++k)
      if (listenText[k]->Find(c.view()) >= 0 && *listenText[k] != "*") return k + 1;
  }
  char erstes = ff::CharAt(code, 1);
  if (einZASPorto == "*" && erstes == 'P') return 1;
  if (einZASFracht == "*" && erstes == 'F') return 2;
  if (einZASVerpackung == "*" && erstes == 'V') return 3;
  if (einZASZuAb == "*") return 4;
  return 0;
}

long SCPURINV::vstSchlZuAb(long reZeile) {
  long start = ff::WholeNumber(RE.row(reZeile).get_data(6));
  if (start < 0) return 1;
  for (long i = start; i < D129.row_count(); ++i) {
    long z = i;
    if (getD129(z, "", "") < 0) return 0;
    if (getL(128, 97) != getL(129, 45)) continue;
    setToFeld(129, 6, 128, 20);
    setToScs(129, 30, steuerKz);
    SetToDOUBLE(129, 31, ff::Number(steuerSatz));
    setToScs(129, 41, vstSchl);
    setToScs(129, 79, vstText);
    SCString konto;
    long code = 0;
    if (!KontoErmitteln(getS(129, 3), getS(125, 65), getS(129, 29), getS(129, 41), konto, code)) return 0;
    if (code >= 0) setToScs(129, 29, konto);
    MultiSteuerVStSchl(getS(125, 12), 129, getS(129, 6), getS(129, 41), getS(129, 79));
    if (setArrayD129(i, -1, "") < 0) return 0;
  }
  return 1;
}

long SCPURINV::showZuAbZeilen(const SCString& liste, long eintrag, GridRtBase& felder) {
  if (liste == "PURINV_21_4_ZUAB" || liste == "PURINV_30_ZUAB") {
    ff::OverwriteAt(dd255satz, 1500, SCString(100, ' '));
    ff::OverwriteAt(dd255satz, 1500, ff::FitLeft(getD(129, 62) != 0 ? txtJa : txtNein, 5));
    double f20 = getD(129, 20), f21 = getD(129, 21);
    double d = (f20 == 0 || f21 == 0) ? 0 : (f21 - f20) / f20 * 100;
    if (d > 999.99) d = 999.99;
    if (d < -999.99) d = -999.99;
    SetToDOUBLE(255, 1520, d);
  }
  SCString zeile;
  for (long i = 0; i < felder.row_count(); ++i) {
    const GridRt& z = felder.row(i);
    SCString label = liste;
    if (i > 0) zeile += "|";
    zeile += formatAusPuffer(ff::WholeNumber(z.get_data(1)), ff::WholeNumber(z.get_data(2)), z.get_data(3),
                             ff::WholeNumber(z.get_data(5)), label);
  }
  long st = eintrag < 0 ? GuiScrollAddItem(ApplHandle(), liste, zeile, -1)
                        : GuiScrollSetItem(ApplHandle(), liste, zeile, eintrag, -1);
  if (st != 0) {
    sysFehler.lFehler = st;
    SvcSysError(sysFehler);
  }
  return 0;
}

long SCPURINV::showAnzZeile(long eintrag) {
  return showZuAbZeilen("PURINV_10_LANZ", eintrag, anzModus == 1 ? STLfld_ANZ : STLfld_VER);
}

long SCPURINV::setStKenn(long listeNr) {
  GridRtBase& l = liste(listeNr);
  auto steuer = [&](const SCString& code, const SCString& land) {
    return getMwstVSt(getS(125, 17), code, land, steuerKz, steuerSatz, steuerFlag, vstSchl, vstText);
  };
  for (long j = 0; j < l.row_count(); ++j) {
    long s = ff::WholeNumber(l.row(j).get_data(1));
    b128 = RE.row(s).get_data(1, 0);
    setToFeld(128, 78, 125, 70);
    long g = steuer(getS(128, 20), getS(128, 78));
    if (g == 0) return 0;
    if (g != 1) return -1;
    setToScs(128, 76, steuerKz);
    SetToDOUBLE(128, 77, ff::Number(steuerSatz));
    setToScs(128, 88, vstSchl);
    setToScs(128, 89, vstText);
    long m = -128;
    MultiSteuerAnzahl = MultiSteuer(getS(128, 20), m, getS(128, 76), getS(128, 77), getS(128, 88));
    MultiSteuerVStSchl(getS(125, 12), 128, getS(128, 20), getS(128, 88), getS(128, 89));
    SCString konto;
    long code = 0;
    if (!KontoErmitteln(getS(128, 3), getS(128, 87), getS(128, 82), getS(128, 88), konto, code)) return 0;
    if (code >= 0) setToScs(128, 82, konto);
    RE.row(s).set_data(1, 0, b128);
    if (MultiSteuerAnzahl < 2) {
      setToFeld(255, 301, 128, 76);
      setToFeld(255, 304, 128, 77);
      setToFeld(125, 68, 128, 76);
      setToFeld(125, 69, 128, 77);
      setToScs(125, 75, vstSchl);
    }
    merkeKontierung(b128, j == 0 ? "Start" : "");
  }
  for (long i = 0; i < D129.row_count(); ++i) {
    long z = i;
    if (getD129(z, "", "") < 0) return -1;
    setToFeld(129, 7, 125, 70);
    setToFeld(129, 10, 125, 17);
    if (!ff::IsBlank(getS(129, 6))) {
      if (steuer(getS(129, 6), getS(129, 7)) != 1) return 0;
      setToScs(129, 30, steuerKz);
      SetToDOUBLE(129, 31, ff::Number(steuerSatz));
      setToScs(129, 41, vstSchl);
      setToScs(129, 79, vstText);
    }
    long m = -129;
    MultiSteuerAnzahl = MultiSteuer(getS(129, 6), m, getS(129, 30), getS(129, 31), getS(129, 41));
    MultiSteuerVStSchl(getS(125, 12), 129, getS(129, 6), getS(129, 41), getS(129, 79));
    SCString konto;
    long code = 0;
    if (!KontoErmitteln(getS(129, 3), getS(125, 65), getS(129, 29), getS(129, 41), konto, code)) return 0;
    if (code >= 0) setToScs(129, 29, konto);
    if (!D129.row(i).set_data(0, 0, b129) || !D129.row(i).set_data(2, getS(129, 78))) {
      Spur("setStKenn:", "D129,set_data0,0");
      return -1;
    }
  }
  // Each down payment is refreshed from its own row (the row's record 140).
  long n = anzANZ("");
  for (long q = 0; q < n; ++q) {
    b140 = ANZ.row(q).get_data(0, 0);
    long g = steuer(getS(140, 23), getS(125, 70));
    if (g == 0) return 0;
    if (g != 1) return -1;
    setToScs(140, 24, steuerKz);
    SetToDOUBLE(140, 25, ff::Number(steuerSatz));
    setToScs(140, 40, vstSchl);
    setToScs(140, 41, vstText);
    long m = -140;
    MultiSteuerAnzahl = MultiSteuer(getS(140, 23), m, getS(140, 24), getS(140, 25), getS(140, 40));
    MultiSteuerVStSchl(getS(125, 12), 140, getS(140, 23), getS(140, 40), getS(140, 41));
    SCString konto;
    long code = 0;
    if (!KontoErmitteln(getS(140, 35), getS(140, 22), getS(140, 21), getS(140, 40), konto, code)) {
      Spur("setStKenn:", "KontoErmitteln");
      return -1;
    }
    if (code >= 0) setToScs(140, 20, konto);
    ANZ.row(q).set_data(0, 0, b140);
    if (MultiSteuerAnzahl < 2) {
      setToFeld(255, 301, 140, 24);
      setToFeld(255, 304, 140, 25);
      setToFeld(125, 68, 140, 24);
      setToFeld(125, 69, 140, 25);
    }
  }
  return 1;
}

void SCPURINV::setAbwFarbe() {
  if (!einSkontoBetrag || !DDFeldDefiniert(125, 86)) return;
  SCString text = formatFeld(getD(125, 23), 125, 86);
  GuiControlSetColor(ApplHandle(), "PURINV_1_125086", "Default", getS(125, 86) != text ? "red" : "Default");
}

void SCPURINV::setPRTwert(long pf, const SCString& bild, double wert, long basis) {
  SCString t = formatZahl(wert, bild);
  if (gutschrift == 1 && basis == 3800 && !t.IsEmpty()) t.SetAt(0, wert > 0 ? '-' : ' ');
  ff::OverwriteAtGrowing(dd255satz, basis + pf, t);
}

void SCPURINV::setSktBetr() {
  if (b257.GetLength() < 300) b257 = ff::FitLeft(b257, 300);
  SCString fmt = ff::TrimBlanks(DDf(125, 23, 1));
  double g = getD(125, 23), gLw = ff::FieldNumber(b1125, 125, 23);
  ff::OverwriteAt(b257, 112, formatZahl(g * getD(125, 48) / 100, fmt));
  ff::OverwriteAt(b257, 127, formatZahl(g * getD(125, 51) / 100, fmt));
  ff::OverwriteAt(b257, 142, formatZahl(gLw * getD(125, 48) / 100, fmt));
  ff::OverwriteAt(b257, 157, formatZahl(gLw * getD(125, 51) / 100, fmt));
}

void SCPURINV::setPRTbuf(long ziel, long zielFeld, long quelle, long quellFeld) {
  SCString text;
  if (quelle == 129) text = ff::FieldText(b10129, 129, quellFeld);
  else if (quelle == 1129) text = ff::FieldText(b11129, 129, quellFeld);
  else {
    msg.sPar1 = "setPRTbuf, Q: Di=" + Zahl(quelle);
    msg.sPar2 = ", Fi=" + Zahl(quellFeld);
    MsgZeigen("F000231");
    return;
  }
  if (ziel == 128) ff::PutField(b10128, 128, zielFeld, text);
  else if (ziel == 1128) ff::PutField(b11128, 128, zielFeld, text);
  else {
    msg.sPar1 = "setPRTbuf, Z: Di=" + Zahl(ziel);
    msg.sPar2 = ", Fi=" + Zahl(zielFeld);
    MsgZeigen("F000231");
  }
}

void SCPURINV::showSteuerKz(long satzart) {
  SCString kz = satzart == 128 ? getS(128, 20) : getS(129, 6);
  ff::OverwriteAtGrowing(dd255satz, 2485, " ");
  if (ff::IsBlank(kz)) return;
  long r = MultiSteuerFindRow(kz);
  if (r >= 0) ff::OverwriteAt(dd255satz, 2485, ff::FitLeft(MuSt.row(r).get_data(4), 1));
}

void SCPURINV::setPosStatus20() {
  if (getS(128, 2) < SCString("20")) setToScs(128, 2, "20");
}
