// Position prices on the order and the invoice side, unit, price-unit,
// currency and date conversions, and the tolerance checks of positions and
// of the invoice total.
#include <cmath>
#include <cstdlib>
#include <string>

#include "euro/euro.h"
#include "frame/fields.h"
#include "purchasing/purchasing.h"
#include "purinv.h"
#include "modutil/modutil.h"
#include "runlib/dd.h"

namespace ff = frame::fields;

namespace {
SCString Zahl(long n) { return SCString(std::to_string(n)); }
bool Ueberlauf(const SCString& s) { return s.Left(2) == "**"; }
}  // namespace

// ---- Formatting ----

SCString SCPURINV::formatFeld(double wert, long satzart, long feld) {
  return EKA_Format(ApplHandle(), wert, 1, static_cast<unsigned long>(satzart), static_cast<unsigned long>(feld));
}

SCString SCPURINV::formatZahl(double wert, const SCString& bild) {
  SCString rest = bild.Mid(1);
  long punkt = rest.Find('.');
  long breite = punkt >= 0 ? ff::WholeNumber(rest.Left(punkt)) + ff::WholeNumber(rest.Mid(punkt + 1)) + 2
                           : ff::WholeNumber(rest) + 1;
  return EKA_Format(ApplHandle(), wert, 1, bild, static_cast<unsigned long>(breite));
}

SCString SCPURINV::formatZahlKDT(double wert, const SCString& bild, long trimmen) {
  return formatKDT(formatZahl(wert, bild), bild, trimmen);
}

// ---- Conversions ----

SCString SCPURINV::umrechWaehrung(const SCString& ziel, long satzart, long feld, const SCString& betrag,
                                  const SCString& quelle, const SCString& kurs) {
  if (ff::TrimBlanks(ziel).IsEmpty() || ff::TrimBlanks(quelle).IsEmpty()) return betrag;
  double ergebnis = 0;
  EUR_Waeh(ApplHandle(), ff::TrimBlanks(quelle), ff::TrimBlanks(ziel), ff::Number(kurs), ff::Number(betrag), 1,
           ergebnis);
  SCString text = formatFeld(ergebnis, satzart, feld);
  return Ueberlauf(text) ? betrag : text;
}

SCString SCPURINV::umrechPreisEinheit(const SCString& einheitA, double a1, double a2, const SCString& preis,
                                      const SCString& einheitB, double b1, double b2, long satzart, long feld) {
  if (ff::UpperCp850(einheitA) == ff::UpperCp850(einheitB) && a1 == b1 && a2 == b2) return preis;
  if (b1 == 0 || b2 == 0) return preis;  // no division by a zero factor: the price stays
  double wert = ff::Number(preis) / b1 / b2 * a1 * a2;
  SCString text = formatFeld(wert, satzart, feld);
  return Ueberlauf(text) ? preis : text;
}

long SCPURINV::leseUmrechnung(const SCString& teil, const SCString& einheit1, const SCString& einheit2,
                              double& faktor2, double& zaehler, double& nenner) {
  faktor2 = zaehler = nenner = 1;
  setToScs(25, 0, "");
  setToScs(25, 1, einheit1);
  setToScs(25, 2, einheit2);
  setToScs(25, 3, teil);
  msg.sPar1 = teil;
  msg.sPar2 = einheit2;
  if (!DbsSelectChk(b25, 25, 0, 1, isn, 1, "F000244")) return -1;
  if (dbStatus == 0) {
    zaehler = getD(25, 4);
    nenner = getD(25, 5);
    faktor2 = getD(25, 8);
    if (zaehler == 0) zaehler = 1;
    if (nenner == 0) nenner = 1;
    if (faktor2 < 1) faktor2 = 1;
  }
  return dbStatus;
}

long SCPURINV::holeUmrechFaktor(const SCString& teil, SCString& einheit1, SCString& einheit2, const SCString& fText1,
                                const SCString& fText2, double& faktor1, double& faktor2) {
  dbStatus = 0;
  einheit1 = ff::UpperCp850(einheit1);
  einheit2 = ff::UpperCp850(einheit2);
  if (!fText1.IsEmpty() && !fText2.IsEmpty()) {
    faktor1 = ff::Number(fText1);
    faktor2 = ff::Number(fText2);
  } else if (einheit1 == einheit2) {
    faktor1 = 1;
    faktor2 = getD(6, 23);
  } else {
    double zaehler = 1, nenner = 1;
    if (leseUmrechnung(teil, einheit1, einheit2, faktor2, zaehler, nenner) != 0) return -1;
    faktor1 = zaehler / nenner;
  }
  if (faktor1 == 0) faktor1 = 1;
  if (faktor2 == 0) faktor2 = 1;
  return dbStatus;
}

SCString SCPURINV::umrechPreis(const SCString& ersatz, const SCString& e11, const SCString& e12, const SCString& f11,
                               const SCString& f12, const SCString& ziel, const SCString& preis, const SCString& e21,
                               const SCString& e22, const SCString& f21, const SCString& f22,
                               const SCString& quelle, const SCString& kurs, const SCString& teil, long satzart,
                               long feld) {
  double a1 = 1, a2 = 1, b1 = 1, b2 = 1;
  SCString u11 = e11, u12 = e12, u21 = e21, u22 = e22;
  if (holeUmrechFaktor(teil, u11, u12, f11, f12, a1, a2) != 0) return ersatz;
  if (holeUmrechFaktor(teil, u21, u22, f21, f22, b1, b2) != 0) return ersatz;
  SCString p = umrechPreisEinheit(u12, a1, a2, preis, u22, b1, b2, satzart, feld);
  return umrechWaehrung(ziel, satzart, feld, p, quelle, kurs);
}

double SCPURINV::testPreisEinheit(double betrag, double preis, double menge, double preisEinheit) {
  long k = ausINI_Long("PURINV", "PeKorr", 2);
  if (k == 0) return preisEinheit;
  double ganz = std::trunc(preisEinheit);
  double u = ganz == 0 ? 1 : ganz;
  const double u0 = u;
  double schritt = 10, durchgang = 10;
  double p1 = ff::Number(formatFeld(preis, 128, 51));
  const double p10 = p1;
  double pc = preis;
  double d1 = 0;
  auto probe = [&]() { return std::fabs(ff::Number(formatFeld(p1 * menge / u, 128, 31)) - betrag); };
  double diff = probe();
  bool gesucht = false;
  while (diff > 0.005) {
    if (k == 1) {
      MsgZeigen("M751015");
      return preisEinheit;
    }
    gesucht = true;
    if (d1 == 0) d1 = diff;
    u *= schritt;
    if (formatFeld(u, 128, 54).Left(1) == "*") {
      u = std::trunc(u / schritt);
      if (schritt > 2) {
        schritt = 2;
        diff = probe();
        continue;
      }
      if (durchgang == 10) {
        u = u0;
        p1 = p10;
        pc = preis;
        schritt = 5;
        durchgang = 5;
        diff = probe();
        continue;
      }
      break;
    }
    pc *= schritt;
    SCString pt = formatFeld(pc, 128, 51);
    if (pt.Left(1) == "*") {
      u = std::trunc(u / schritt);
      break;
    }
    p1 = ff::Number(pt);
    diff = probe();
    if (durchgang == 5) schritt = 10;
  }
  double dr = ff::Number(formatFeld(diff, 128, 31)), d1r = ff::Number(formatFeld(d1, 128, 31));
  if (!gesucht || dr >= d1r) return ganz;
  if (u != ganz) MsgZeigen("M751016");
  return u;
}

SCString SCPURINV::testDatum(const SCString& datum, long tage, long& status) {
  status = 0;
  if (tage == 0) return keinDatum;
  datumOp.sEingabe = SCString(64, ' ');
  ff::OverwriteAt(datumOp.sEingabe, 7, ff::FitLeft(datum, 8));
  if (datumOp.Function(10) != 0) {
    msg.sPar1 = Zahl(datumOp.lFehler);
    msg.sPar2 = datum;
    MsgZeigen("F751003");
    status = 1;
    return datum;
  }
  // The runtime's day numbers count every calendar day, so the day number
  // plus the days is the date that many days later.
  long tag = ff::WholeNumber(datumOp.sAusgabe.Left(6)) + tage;
  datumOp.sEingabe = SCString(64, ' ');
  ff::OverwriteAt(datumOp.sEingabe, 1, ff::FitRight(EKA_Format(ApplHandle(), static_cast<double>(tag), 1, "N5", 6), 6));
  if (datumOp.Function(3) != 0) {
    msg.sPar1 = Zahl(datumOp.lFehler);
    msg.sPar2 = datum + "+" + datumOp.sEingabe.Left(6);
    MsgZeigen("F751003");
    status = 2;
    return datum;
  }
  return ff::MidPadded(datumOp.sAusgabe, 7, 8);
}

long SCPURINV::valutaDatum(const SCString& datum, long art, const SCString& modus) {
  long kind = getL(101, 7);
  SCString c = getS(125, 46);
  bool monat = false;
  if (modus == "NrZaBeWeg") setToScs(125, 45, leer(125, 45));
  if (modus == "MntBgEnd") monat = true;
  if (datum == keinDatum) return 1;
  if (c == keinDatum || ff::Number(c) == 0) c = datum;
  long st = 0;
  if ((art == 0 && modus != "inValuta") || monat) {
    switch (kind) {
      case 0:
        if (getL(125, 46) == 0) setToFeld(125, 46, 125, 14);
        c = getS(125, 46);
        break;
      case 1:
        if (getL(101, 8) >= 1) {
          setToScs(125, 46, testDatum(datum, getL(101, 8), st));
          c = getS(125, 46);
        }
        break;
      case 2: {
        ff::OverwriteAt(c, 7, "01");
        long m = ff::WholeNumber(datum.Mid(4, 2)) + 1;
        if (m < 13) {
          ff::OverwriteAt(c, 5, ff::FitRight("0" + SCString(std::to_string(m)), 2));
        } else {
          ff::OverwriteAt(c, 5, "01");
          ff::OverwriteAt(c, 1, SCString(std::to_string(ff::WholeNumber(datum.Left(4)) + 1)));
        }
        setToScs(125, 46, c);
        break;
      }
      case 3: {
        bool feb = datum.Mid(4, 2) == "02";
        ff::OverwriteAt(c, 7, feb ? "29" : "31");
        datumOp.sEingabe = SCString(64, ' ');
        ff::OverwriteAt(datumOp.sEingabe, 7, c);
        if (datumOp.Function(100) != 0) ff::OverwriteAt(c, 7, feb ? "28" : "30");
        if (monat) {
          if (b257.GetLength() < 227) b257 = ff::FitLeft(b257, 300);
          ff::OverwriteAt(b257, 212, datum.Left(6) + "01");
          ff::OverwriteAt(b257, 220, c);
          return 1;
        }
        setToScs(125, 46, c);
        break;
      }
      default:
        break;
    }
  }
  if (kind < 2) setToScs(125, 49, testDatum(c, getL(125, 47), st));
  if (kind == 0 || kind == 2) setToScs(125, 52, testDatum(c, getL(125, 50), st));
  if (kind == 0 || kind == 3) {
    setToScs(125, 54, testDatum(c, getL(125, 53), st));
    if (getL(125, 54) == 0) setToScs(125, 54, c);
  }
  return st == 0 ? 1 : 0;
}

long SCPURINV::testRundung(const SCString& waehrung) {
  if (!rundung.RundungAktiv()) return 0;
  return std::fabs(rundung.RundenWaehrung(0.004, waehrung)) > 0 || rundung.RundenWaehrung(0.006, waehrung) != 0.01
             ? 1
             : 0;
}

void SCPURINV::setRechWaehrung(const SCString& waehrung) {
  if (ff::TrimBlanks(waehrung).IsEmpty() || ff::TrimBlanks(waehrung) == ff::TrimBlanks(getS(44, 1)))
    setToScs(125, 18, lwkz);
  else
    setToScs(125, 18, waehrung);
  if (modutil::DDFeldDefiniert(125, 82)) {
    setToScs(125, 82, "0");
    if (rundung.RundungAktiv() && testRundung(getS(125, 18))) setToScs(125, 82, "1");
  }
}

// ---- Prices of a position ----

long SCPURINV::rechnePreis(long was, long aus) {
  bool best = aus == 2;
  long fEinh = best ? 48 : 52, fFakt = best ? 49 : 53, fMenge = best ? 59 : 62, fMEinh = best ? 60 : 63,
       fMFakt = best ? 61 : 64;
  double q = umrechMenge(getS(128, fMEinh), getS(128, fMFakt), getS(128, fMenge), getS(128, fEinh),
                         getS(128, fFakt));
  switch (was) {
    case 0:
      if (best) SetToDOUBLE(128, 103, getD(128, 55) - getD(128, 55) * getD(128, 56) / 100);
      else SetToDOUBLE(128, 105, getD(128, 57) - getD(128, 57) * getD(128, 58) / 100);
      return 1;
    case 1: {
      long netto = best ? 103 : 105, brutto = best ? 55 : 57, rabatt = best ? 56 : 58;
      double r = getD(128, rabatt);
      if (r >= 100) return 1;  // a discount of 100 percent gives no gross price
      SetToDOUBLE(128, brutto, getD(128, netto) * r / (100 - r) + getD(128, netto));
      return 1;
    }
    case 2:
    case 3: {
      long betragFeld = was == 2 ? (best ? 102 : 104) : (best ? 30 : 31);
      long preisFeld = was == 2 ? (best ? 103 : 105) : (best ? 47 : 51);
      long peFeld = best ? 50 : 54;
      if (q != 0) SetToDOUBLE(128, preisFeld, getD(128, betragFeld) / q * getD(128, peFeld));
      if (!best) {
        double p = getD(128, 54);
        if (q != 0) {
          double pNeu = testPreisEinheit(getD(128, betragFeld), getD(128, preisFeld), q, p);
          if (pNeu != p && p != 0) {
            SetToDOUBLE(128, 54, pNeu);
            SetToDOUBLE(128, preisFeld, getD(128, betragFeld) / q * pNeu);
            long a = was == 2 ? 51 : 105;
            SetToDOUBLE(128, a, getD(128, a) * pNeu / p);
            SetToDOUBLE(128, 57, getD(128, 57) * pNeu / p);
          }
        }
        if (was == 2 && !rechnePreis(1, 0)) return 0;
      }
      return 1;
    }
    case 4: {
      hookDaten.Zusatzpreis() = "0";
      double qi = umrechMenge(getS(128, 63), getS(128, 64), getS(128, 62), getS(128, 52), getS(128, 53));
      if (qi != 0) {
        double preis = getD(128, 31) / qi * getD(128, 54);
        SCString p = umrechPreis(getS(27, 89), getS(128, 68), getS(128, 52), getS(128, 53), getS(128, 54), lwkz,
                                 formatFeld(preis, 27, 89), getS(6, 13), getS(27, 7), "", "", getS(128, 26),
                                 getS(128, 27), getS(128, 19), 27, 89);
        hookDaten.Zusatzpreis() = p;
      }
      return 1;
    }
    default:
      msg.sPar1 = "rechnePreis,Was:";
      msg.sPar2 = Zahl(was) + ",aus:" + Zahl(aus);
      MsgZeigen("F000231");
      return 0;
  }
}

long SCPURINV::posBetrMitZuAbPos(long modus) {
  bool neuAusBrutto = !(modus == 2 || modus == 5);
  double q = umrechMenge(getS(128, 60), getS(128, 61), getS(128, 59), getS(128, 48), getS(128, 49));
  double p = getD(128, 50);
  if (p == 0) p = 1;
  if (!einRabattPos) {
    SetToDOUBLE(128, 30, getD(128, 103) * q / p);
  } else {
    double brutto = ff::Number(formatFeld(getD(128, 55) * q / p, 128, 30));
    SetToDOUBLE(128, 30, (100 - getD(128, 56)) * brutto / 100);
  }
  setToFeld(128, 102, 128, 30);
  long fehler = 0;
  if (pgmNr != 745) {
    SetToDOUBLE(128, 98, zu_ab(fehler, 100, 2, 98, -1));
    if (fehler) return 0;
    SetToDOUBLE(128, 99, zu_ab(fehler, 101, 2, 99, -1));
    if (fehler) return 0;
    SetToDOUBLE(128, 30, getD(128, 30) + getD(128, 99));
  } else {
    SetToDOUBLE(128, 30, getD(128, 102) + getD(128, 99));
  }
  rechnePreis(2, 2);
  double qi = getS(128, 52) == getS(128, 63)
                  ? getD(128, 62)
                  : umrechMenge(getS(128, 63), getS(128, 64), getS(128, 62), getS(128, 52), getS(128, 53));
  double pi = getD(128, 54);
  if (pi == 0) pi = 1;
  if (!einRabattPos) {
    SetToDOUBLE(128, 31, getD(128, 105) * qi / pi);
  } else if (neuAusBrutto) {
    double brutto = ff::Number(formatFeld(getD(128, 57) * qi / pi, 128, 31));
    SetToDOUBLE(128, 31, (100 - getD(128, 58)) * brutto / 100);
  }
  if (rundung.RundungAktiv()) SetToDOUBLE(128, 31, rundung.RundenWaehrung(getD(128, 31), getS(125, 18)));
  setToFeld(128, 104, 128, 31);
  if (pgmNr != 745) {
    double z100 = zu_ab(fehler, 100, 1, 100, -1);
    if (fehler) return 0;
    SetToDOUBLE(128, 100, z100);
    double z101 = zu_ab(fehler, 101, 1, 101, -1);
    if (fehler) return 0;
    SetToDOUBLE(128, 101, z101);
    SetToDOUBLE(128, 31, getD(128, 31) + getD(128, 101));
  } else {
    SetToDOUBLE(128, 31, getD(128, 104) + getD(128, 101));
  }
  rechnePreis(2, 0);
  return 1;
}

long SCPURINV::posZuAbAbschl(long zeigen) {
  long fehler = 0;
  auto anteil = [&](long art, long seite, long feld) -> bool {
    double w = zu_ab(fehler, art, seite, feld, -1);
    if (fehler) return false;
    SetToDOUBLE(128, feld, w);
    return true;
  };
  if (!anteil(9, 2, 33)) return 0;
  SetToDOUBLE(128, 30, getD(128, 102) + getD(128, 99) + getD(128, 33));
  rechnePreis(3, 2);
  if (!anteil(9, 1, 34)) return 0;
  SetToDOUBLE(128, 31, getD(128, 104) + getD(128, 101) + getD(128, 34));
  rechnePreis(3, 0);
  const long folge[][3] = {{2, 2, 35}, {3, 2, 38}, {1, 2, 41}, {4, 2, 44},
                           {2, 1, 36}, {3, 1, 39}, {1, 1, 42}, {4, 1, 45}};
  for (const auto& f : folge)
    if (!anteil(f[0], f[1], f[2])) return 0;
  posPreisTest(zeigen, "");
  return 1;
}

long SCPURINV::istPreisGleich() {
  double q = umrechMenge(getS(128, 63), getS(128, 64), getS(128, 62), getS(128, 68), "1");
  return formatFeld(q, 22, 24) == getS(22, 24) ? 1 : 0;
}

// ---- Tolerance checks ----

long SCPURINV::posPreisTest(long zeigen, const SCString& modus) {
  rechne(128, 32, 31, '-', 30);
  double f30 = getD(128, 30), f31 = getD(128, 31);
  double dv = (f30 == 0 || f31 == 0) ? 0 : (f31 - f30) / f30 * 100;
  SetToDOUBLE(255, 1434, (dv > -1000 && dv < 1000) ? dv : 999.99);
  double ref = ff::Number(umrechPreisEinheit(getS(128, 48), getD(128, 49), getD(128, 50), getS(128, 47),
                                             getS(128, 52), getD(128, 53), getD(128, 54), 128, 51));
  double f51 = getD(128, 51);
  double dp = (ref == 0 || f51 == 0) ? 0 : (f51 - ref) / ref * 100;
  SetToDOUBLE(255, 1427, (dp > -1000 && dp < 1000) ? dp : 999.99);
  bool gepr = modus == "GeprNO", akzpt = modus == "akzptNO";
  bool treffer = false;
  long ergebnis = 0;
  SCString key;
  // value amount
  SCString tol = umrechWaehrung(getS(128, 26), 128, 32, formatFeld(einTestPosWert, 128, 32), lwkz, getS(128, 27));
  double t = ff::Number(tol);
  if (t != 0 && getD(128, 32) > t) {
    msg.sPar1 = formatKDT(getS(128, 32), ff::TrimBlanks(DDf(128, 32, 1)), 1);
    msg.sPar2 = formatZahlKDT(t, ff::TrimBlanks(DDf(128, 32, 1)), 1);
    key = "M751005";
    if (gepr && einTestFlag[0][1] == "N") key = "M751105", treffer = true, ergebnis = 1;
    if (akzpt && einTestFlag[0][0] == "N" && einTestFlag[0][1] == "Y") key = "M751205", treffer = true, ergebnis = 1;
  }
  if (!treffer && einTestPosWertP != 0 && dv > einTestPosWertP) {
    msg.sPar1 = formatZahlKDT(dv, "N5.2", 1);
    msg.sPar2 = formatZahlKDT(einTestPosWertP, "N3.2", 1);
    key = "M751006";
    if (gepr && einTestFlag[1][1] == "N") key = "M751106", treffer = true, ergebnis = 2;
    if (akzpt && einTestFlag[1][1] == "Y" && einTestFlag[1][0] == "N") key = "M751206", treffer = true, ergebnis = 2;
  }
  if (!treffer && einTestPreisP != 0 && dp > einTestPreisP) {
    msg.sPar1 = formatZahlKDT(dp, "N5.2", 1);
    msg.sPar2 = formatZahlKDT(einTestPreisP, "N3.2", 1);
    key = "M751004";
    if (gepr && einTestFlag[4][1] == "N") key = "M751104", treffer = true, ergebnis = 3;
    if (akzpt && einTestFlag[4][1] == "Y" && einTestFlag[4][0] == "N") key = "M751204", treffer = true, ergebnis = 3;
  }
  bool zeige = zeigen != 0 && !key.IsEmpty() && !((gepr || akzpt) && !treffer);
  if (zeige) MsgZeigen(key);
  else if (!key.IsEmpty()) msg.sPar1 = SCString(20, ' '), msg.sPar2 = SCString(20, ' ');
  return treffer ? ergebnis : 0;
}

long SCPURINV::pruefRechWert(long zeigen, const SCString& modus) {
  bool gepr = modus == "GeprNO", akzpt = modus == "akzptNO";
  bool treffer = false;
  long ergebnis = 0;
  SCString key;
  double t = ff::Number(
      umrechWaehrung(getS(125, 18), 125, 24, formatFeld(einTestRechWert, 125, 24), lwkz, getS(125, 19)));
  double dr = getD(255, 2023);
  if (t != 0 && getD(125, 29) > t) {
    SCString fmt = ff::TrimBlanks(DDf(125, 29, 1));
    msg.sPar1 = formatKDT(getS(125, 29), fmt, 1);
    msg.sPar2 = formatZahlKDT(t, fmt, 1);
    key = "M751005";
    if (gepr && einTestFlag[2][1] == "N") key = "M751105", treffer = true, ergebnis = 4;
    if (akzpt && einTestFlag[2][0] == "N" && einTestFlag[2][1] == "Y") key = "M751205", treffer = true, ergebnis = 4;
  }
  if (!treffer && einTestRechWertP != 0 && dr > einTestRechWertP) {
    msg.sPar1 = formatZahlKDT(dr, "N5.2", 1);
    msg.sPar2 = formatZahlKDT(einTestRechWertP, "N3.2", 1);
    key = "M751006";
    if (gepr && einTestFlag[3][1] == "N") key = "M751106", treffer = true, ergebnis = 5;
    if (akzpt && einTestFlag[3][1] == "Y" && einTestFlag[3][0] == "N") key = "M751206", treffer = true, ergebnis = 5;
  }
  // The strict modes refuse with their own message only; the plain warning
  // of a deviation their settings do not count is not shown there.
  bool zeige = zeigen != 0 && !key.IsEmpty() && !((gepr || akzpt) && !treffer);
  if (zeige) MsgZeigen(key);
  else if (!key.IsEmpty()) msg.sPar1 = SCString(20, ' '), msg.sPar2 = SCString(20, ' ');
  if ((gepr || akzpt) && !treffer) {
    for (listZaehler = 0; listZaehler < STL_REM.row_count(); ++listZaehler) {
      long bp = 0, re = 0;
      if (!getRows(listZaehler, 2, bp, re)) return -9;
      if (!getRePos("NUR_REP", bp, re)) return -9;
      long r = posPreisTest(1, modus);
      if (r != 0) {
        treffer = true;
        ergebnis = r;
      }
    }
  }
  return treffer ? ergebnis : 0;
}

// ---- Price and input checks of positions ----

void SCPURINV::testPrKorr(const SCString& text, long listeNr) {
  if (pgmNr == 745) {
    if (text.IsEmpty()) {
      GridRtBase& l = liste(listeNr);
      SCString r = aktZeile >= 0 && aktZeile < l.row_count() ? l.row(aktZeile).get_data(1) : SCString();
      bool geaendert = ff::FieldText(r, 128, 31) != getS(128, 31) || ff::FieldText(r, 128, 51) != getS(128, 51) ||
                       getD(125, 19) != getD(22, 72);
      setToScs(128, 1, geaendert ? "*" : " ");
      ff::OverwriteAt(dd255satz, 1443, geaendert ? "1" : "0");
    }
    if (ff::IsBlank(getS(128, 1))) {
      setToScs(128, 91, "1");
      ff::OverwriteAt(dd255satz, 1441, "0");
    } else {
      setToScs(128, 91, "2");
      if (einTLB_Auto) ff::OverwriteAt(dd255satz, 1441, "1");
    }
    return;
  }
  if (pgmNr != 751 && pgmNr != 752) return;
  if (gutschrift == 1 || ff::IsBlank(getS(128, 16))) return;
  SCString rp;
  if (getD(22, 69) == 0) {
    double v = getD(22, 31);
    if (getD(22, 24) != 0 && getD(22, 64) != 0) v -= getD(22, 64) / getD(22, 24) * getD(22, 32);
    rp = umrechWaehrung(getS(128, 26), 128, 51, formatFeld(v, 128, 51), lwkz, getS(128, 27));
  } else if (ff::TrimBlanks(getS(22, 71)) == ff::TrimBlanks(getS(128, 26)) && getD(22, 72) == getD(128, 27)) {
    rp = formatFeld(getD(22, 67), 128, 51);
  } else {
    SCString lw = umrechWaehrung(lwkz, 128, 51, formatFeld(getD(22, 67), 128, 51), getS(22, 71), getS(22, 72));
    rp = umrechWaehrung(getS(128, 26), 128, 51, lw, lwkz, getS(128, 27));
  }
  if (istPreisGleich()) {
    setFeldFlag2(1, 128091);
    setFeldFlag2(1, 80);
    if (getS(128, 51) == rp && ff::TrimBlanks(getS(125, 19)) == ff::TrimBlanks(getS(22, 72)) &&
        getD(128, 31) == getD(-128, 31)) {
      setToScs(128, 91, "1");
      ff::OverwriteAt(dd255satz, 1441, "0");
      ff::OverwriteAt(dd255satz, 1443, "0");
    } else {
      setToScs(128, 91, "2");
      if (einTLB_Auto) ff::OverwriteAt(dd255satz, 1441, "1");
      ff::OverwriteAt(dd255satz, 1443, "1");
    }
  } else {
    setFeldFlag1(1, 128091);
    setFeldFlag1(1, 80);
    setToScs(128, 91, "0");
    ff::OverwriteAt(dd255satz, 1441, "0");
  }
}

long SCPURINV::testLeerWert(const SCString& text, long modus) {
  bool abgelehnt = (modus == 0 && text == maxDatum) || (modus == 1 && (text == keinDatum || text == maxDatum)) ||
                   (modus == 9 && text == keinDatum);
  if (!abgelehnt) return 1;
  MsgZeigen("F000062");
  return 0;
}

long SCPURINV::testEinheitUmrechnung(const SCString& teil, const SCString& einheit1, const SCString& einheit2) {
  dbStatus = 0;
  SCString e1 = ff::UpperCp850(einheit1), e2 = ff::UpperCp850(einheit2);
  if (ff::TrimBlanks(e1) == ff::TrimBlanks(e2)) return -1;
  setToScs(25, 0, "");
  setToScs(25, 1, e1);
  setToScs(25, 2, e2);
  setToScs(25, 3, teil);
  long i25 = 0;
  if (!DbsSelectChk(b25, 25, 0, 1, i25)) return -2;
  msg.sPar1 = teil;
  msg.sPar2 = einheit2;
  return dbStatus;
}

double SCPURINV::rechnePosBetrag() {
  double q = umrechMenge(getS(128, 52), getS(128, 53), getS(128, 62), getS(128, 63), getS(128, 64));
  double pe = getD(128, 54);
  if (pe == 0) pe = 1;
  return getD(128, 51) * q / pe;
}

SCString SCPURINV::rechneTage(const SCString& datum, const SCString& modus) {
  if (modus == "NrZaBeWeg") setToScs(125, 45, leer(125, 45));
  // Days in the format of the header field that receives them (47): field 2
  // of the payment terms is their text in this dictionary.
  auto null = [&]() { return formatFeld(0, 125, 47); };
  if (ff::Number(datum) == 0) return null();
  auto tagNr = [&](const SCString& d, long& nr) -> bool {
    datumOp.sEingabe = SCString(64, ' ');
    ff::OverwriteAt(datumOp.sEingabe, 7, ff::FitLeft(d, 8));
    if (datumOp.Function(10) != 0) return false;
    nr = ff::WholeNumber(datumOp.sAusgabe.Left(6));
    return true;
  };
  long a = 0, b = 0;
  if (!tagNr(datum, a)) {
    msg.sPar1 = SCString(std::to_string(datumOp.lFehler));
    msg.sPar2 = datum;
    MsgZeigen("F751003");
    return null();
  }
  if (!tagNr(getS(125, 46), b)) {
    msg.sPar1 = SCString(std::to_string(datumOp.lFehler));
    msg.sPar2 = getS(125, 46) + "+" + datumOp.sEingabe.Left(6);
    MsgZeigen("F751003");
    return null();
  }
  return formatFeld(static_cast<double>(a - b), 125, 47);
}
