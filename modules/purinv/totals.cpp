// Invoice totals: the grand total from the positions, the surcharge and
// discount lines and the down payments into the tax table and the header,
// the automatic difference line "090", the local-currency and credit-note
// copies of header, positions and lines, and the print values of the sums.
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
}  // namespace

// ---- Local-currency and sign-adjusted copies ----

namespace {
struct Kopie {
  long satz, waehrung, kurs, lw, druck, druckLw;
  std::vector<long> felder;
};
}  // namespace

static void KopieBilden(SCPURINV& p, const Kopie& k, bool umkehren, bool mit86) {
  const long R = k.satz, L = k.lw;
  SCString c = ff::TrimBlanks(p.getS(R, k.waehrung));
  SCString r = p.getS(R, k.kurs);
  *p.Puffer(L) = *p.Puffer(R);
  if (c != ff::TrimBlanks(p.lwkz)) {
    for (long f : k.felder) {
      if (p.getD(R, f) == 0) continue;
      p.setToScs(L, f, p.umrechWaehrung(p.lwkz, R, f, p.getS(R, f), c, r));
    }
    if (mit86) p.setToScs(L, 86, p.umrechWaehrung(p.lwkz, R, 86, p.getS(R, 86), c, r));
    p.setToScs(L, k.waehrung, p.lwkz);
    p.SetToDOUBLE(L, k.kurs, 1);
  }
  SCString merkeR = *p.Puffer(R), merkeL = *p.Puffer(L);
  if (umkehren) {
    for (long f : k.felder) {
      if (ff::FieldNumber(merkeR, R, f) == 0) continue;
      p.SetToDOUBLE(R, f, -p.getD(R, f));
      p.SetToDOUBLE(L, f, -p.getD(L, f));
    }
  }
  SCString* d = k.druck == 10125 ? &p.b10125 : k.druck == 10128 ? &p.b10128 : &p.b10129;
  SCString* dl = k.druckLw == 11125 ? &p.b11125 : k.druckLw == 11128 ? &p.b11128 : &p.b11129;
  *d = *p.Puffer(R);
  *dl = *p.Puffer(L);
  *p.Puffer(R) = merkeR;
  *p.Puffer(L) = merkeL;
}

void SCPURINV::lwUmrechKopf() {
  Kopie k{125, 18, 19, 1125, 10125, 11125, {}};
  for (long f = 22; f <= 44; ++f)
    if (DDFeldDefiniert(125, f)) k.felder.push_back(f);
  KopieBilden(*this, k, gutschrift == 1, DDFeldDefiniert(125, 86) != 0);
}

void SCPURINV::lwUmrechPos() {
  Kopie k{128, 26, 27, 1128, 10128, 11128, {}};
  for (long f = 30; f <= 47; ++f)
    if (DDFeldDefiniert(128, f)) k.felder.push_back(f);
  k.felder.push_back(51);
  k.felder.push_back(57);
  KopieBilden(*this, k, gutschrift == 1, false);
}

void SCPURINV::lwUmrech129() {
  Kopie k{129, 16, 17, 1129, 10129, 11129, {}};
  for (long f = 20; f <= 28; ++f)
    if (DDFeldDefiniert(129, f)) k.felder.push_back(f);
  KopieBilden(*this, k, gutschrift == 1 && pgmNr > 751, false);
}

// ---- Print values ----

void SCPURINV::setPRTkopie(long pf, const SCString& wert) {
  SCString t = wert;
  if (gutschrift == 1 && !t.IsEmpty()) t.SetAt(0, ff::Number(wert) > 0 ? '-' : ' ');
  ff::OverwriteAtGrowing(dd255satz, 3800 + pf, t);
}

long SCPURINV::setUstVstBuf(long zeile) {
  if (MuSt.row_count() == 0) return 0;
  if (zeile >= MuSt.row_count()) {
    msg.sPar2 = "Row " + Zahl(zeile) + " > max";
    msg.sPar1 = "setUstVstBuf:";
    MsgZeigen("F000231");
    return 0;
  }
  auto w = [&](long c) { return MultiSteuerWert(zeile, c); };
  auto zahl = [&](double v, long feld) { return ff::FitRight(formatZahl(v, ff::TrimBlanks(DDf(125, feld, 1))), 15); };
  const GridRt& z = MuSt.row(zeile);
  b260 = SCString(300, ' ');
  ff::OverwriteAt(b260, 1, ff::FitLeft(z.get_data(1), 3));
  ff::OverwriteAt(b260, 4, ff::FitRight(formatZahl(w(2), ff::TrimBlanks(DDf(125, 69, 1))), 6));
  ff::OverwriteAt(b260, 10, ff::FitLeft(z.get_data(3), 3));
  ff::OverwriteAt(b260, 14, ff::FitLeft(z.get_data(4), 1));
  double T = std::round(w(14) * w(2) / 100 * 1000) / 1000, A = std::round(w(21) * 1000) / 1000;
  double S = 0;
  if (A < T) S = T - A;
  if (S == 0) T = A;
  const double werte[] = {w(11), w(20), w(20) - w(11), w(12), w(21), w(21) - w(12), w(13), w(22), T, S};
  const long formate[] = {27, 28, 29, 37, 38, 39, 22, 23, 23, 23};
  for (int i = 0; i < 10; ++i) ff::OverwriteAt(b260, 15 + 15 * i, zahl(werte[i], formate[i]));
  ff::OverwriteAt(b260, 245, ff::FitLeft(z.get_data(33), 15));
  b1260 = b260;
  const long lwFormate[] = {27, 28, 29, 37, 38, 39, 40, 41, 42, 43};
  for (int i = 0; i < 10; ++i) {
    SCString t = umrechWaehrung(lwkz, 125, lwFormate[i], ff::MidPadded(b260, 15 + 15 * i, 15), getS(125, 18),
                                getS(125, 19));
    ff::OverwriteAt(b1260, 15 + 15 * i, ff::FitRight(t, 15));
  }
  b10260 = b260;
  b11260 = b1260;
  if (gutschrift == 1) {
    for (int i = 0; i < 10; ++i) {
      long pos = 15 + 15 * i;
      double v = ff::Number(ff::MidPadded(b260, pos, 15));
      if (v == 0) continue;
      b10260.SetAt(pos - 1, v < 0 ? ' ' : '-');
      b11260.SetAt(pos - 1, v < 0 ? ' ' : '-');
    }
  }
  for (long c : {11L, 20L, 12L, 21L, 13L, 22L})
    if (w(c) != 0) return 1;
  return 0;
}

// ---- Totals ----

void SCPURINV::setKopfRest() {
  if (getS(125, 23) == getS(-125, 23)) return;
  double offen = getD(125, 23) - getD(125, 30);
  SetToDOUBLE(125, 26, offen < 0 ? 0 : offen);
  SetToDOUBLE(125, 31, getD(125, 23) - getD(125, 25));
}

long SCPURINV::setSummenBuf() {
  for (long k = 1; k <= 4; ++k) {
    long p = 1 + 45 * (k - 1), q = 181 + 30 * (k - 1);
    SetToDOUBLE(255, p, MultiSteuerWert(0, 5 + k));
    SetToDOUBLE(255, p + 15, MultiSteuerWert(0, 14 + k));
    SetToDOUBLE(255, p + 30, getD(255, p + 15) - getD(255, p));
    for (long f : {p, p + 15, p + 30}) setPRTkopie(f, getS(255, f));
    SetToDOUBLE(255, q, MultiSteuerWert(0, 22 + k));
    SetToDOUBLE(255, q + 15, MultiSteuerWert(0, 26 + k));
  }
  rechne(125, 44, 43, '-', 42);
  rechne(125, 39, 38, '-', 37);
  rechne(125, 24, 23, '-', 22);
  return 1;
}

long SCPURINV::summe_WW(long listeNr) {
  const char* proz = "summe_WW:";
  for (long i = 0; i < MuSt.row_count(); ++i)
    for (long c = 5; c <= 32; ++c)
      if (!MuSt.row(i).set_data(c, "0")) return Spur(proz, "MuSt,set_data" + Zahl(c)), 0;
  // Rounding difference of the distributed closing lines.
  double D = 0;
  for (long i : abschlZeilen()) {
    long z = i;
    if (getD129(z, "", "") < 0) return Spur(proz, "getD129"), 0;
    if (getD(129, 62) == 0 || getS(129, 49) != "9" || (getD(129, 21) == 0 && getD(129, 65) == 0) ||
        getL(129, 57) != 3)
      continue;
    D += getD(129, 65) - getD(129, 21);
    setToFeld(129, 21, 129, 65);
    SetToDOUBLE(129, 22, getD(129, 21) - getD(129, 20));
    setToFeld(129, 26, 129, 65);
    if (setArrayD129(i, -1, "") < 0) return Spur(proz, "setD129:" + Zahl(i)), 0;
  }
  GridRtBase& l = liste(listeNr);
  if (std::fabs(D) >= 0.001) {
    if (RE.row_count() == 0) return 1;
    long best = 0;
    double groesste = -1;
    for (long i = 0; i < l.row_count(); ++i) {
      long re = ff::WholeNumber(l.row(i).get_data(1));
      double v = std::fabs(ff::FieldNumber(RE.row(re).get_data(1, 0), 128, 34));
      if (v > groesste) groesste = v, best = re;
    }
    SCString satz = RE.row(best).get_data(1, 0);
    ff::PutField(satz, 128, 34, formatFeld(ff::FieldNumber(satz, 128, 34) + D, 128, 34));
    ff::PutField(satz, 128, 31, formatFeld(ff::FieldNumber(satz, 128, 31) + D, 128, 31));
    if (!RE.row(best).set_data(1, 0, satz)) return Spur(proz, "RE,set_data(RwDiff):" + Zahl(best)), 0;
  }
  verteilBasis = 0;
  double sBest = 0, sRech = 0, skonto = 0;
  double s[8] = {0, 0, 0, 0, 0, 0, 0, 0};
  const long sf[8] = {35, 36, 38, 39, 41, 42, 44, 45};
  const bool mit108 = DDFeldDefiniert(128, 108) != 0;
  for (long i = 0; i < l.row_count(); ++i) {
    long re = ff::WholeNumber(l.row(i).get_data(1));
    const SCString satz = RE.row(re).get_data(1, 0);
    long r = MultiSteuerFindRow(ff::FieldText(satz, 128, 20));
    double n = ff::FieldNumber(satz, 128, 30) + ff::FieldNumber(satz, 128, 98);
    sBest += n;
    if (!MultiSteuerAddSteuerBasis(r, 5, n, 0)) return 0;
    double g = ff::FieldNumber(satz, 128, 31) + ff::FieldNumber(satz, 128, 100);
    verteilBasis += g - ff::FieldNumber(satz, 128, 34);
    sRech += g;
    if (!MultiSteuerAddSteuerBasis(r, 14, g, 0)) return 0;
    if (mit108 && ff::FieldNumber(satz, 128, 108) != 0) {
      skonto += g;
      if (!MultiSteuerAddSteuerBasis(r, 31, g, 0)) return 0;
    }
    for (int k = 0; k < 8; ++k) s[k] += ff::FieldNumber(satz, 128, sf[k]);
    merkeKontierung(satz, i == 0 ? "Start" : "");
  }
  if ((pgmNr == 751 || pgmNr == 752) && rundung.RundungAktiv()) {
    SCString w = getS(125, 18);
    for (double* v : {&sRech, &s[1], &s[3], &s[5]}) {
      double gerundet = rundung.RundenWaehrung(*v, w);
      s[7] += *v - gerundet;
      *v = gerundet;
    }
  }
  SetToDOUBLE(125, 36, skonto);
  SetToDOUBLE(125, 32, sBest);
  SetToDOUBLE(125, 33, sRech);
  rechne(125, 34, 33, '-', 32);
  SetToDOUBLE(255, 1, s[4]);
  SetToDOUBLE(255, 196, s[5]);
  SetToDOUBLE(255, 16, getD(255, 196) + getD(255, 181));
  SetToDOUBLE(255, 31, getD(255, 16) - getD(255, 1));
  SetToDOUBLE(255, 46, s[0]);
  SetToDOUBLE(255, 226, s[1]);
  SetToDOUBLE(255, 61, getD(255, 226) + getD(255, 211));
  SetToDOUBLE(255, 76, getD(255, 61) - getD(255, 46));
  SetToDOUBLE(255, 91, s[2]);
  SetToDOUBLE(255, 256, s[3]);
  SetToDOUBLE(255, 106, getD(255, 256) + getD(255, 241));
  SetToDOUBLE(255, 121, getD(255, 106) - getD(255, 91));
  SetToDOUBLE(255, 136, s[6]);
  SetToDOUBLE(255, 286, s[7]);
  minMaxBelegNr(listeNr);
  return 1;
}

long SCPURINV::summeRechnung(long modus, long pruefModus, long steuerZeile) {
  const char* proz = "summeRechnung:";
  long vbSkt = DDFeldDefiniert(128, 108) ? ausINI_Long("PURINV", "VbSktFaehig", 0) : 0;
  SCString waehrung = getS(125, 18);
  long anz = anzahlSteuerSaetze();
  long a = 1;
  if (anz > 1) {
    a = steuerZeile;
  } else {
    a = MultiSteuerFirstRow();
    if (a < 1) a = 1;
  }
  for (long i = 0; i < MuSt.row_count(); ++i) {
    GridRt& z = MuSt.row(i);
    if (!z.set_data(11, z.get_data(5))) return Spur(proz, "MuSt,set_data11=5"), 0;
    if (!z.set_data(20, z.get_data(14))) return Spur(proz, "MuSt,set_data20=14"), 0;
    for (long c : {6L, 7L, 8L, 9L, 15L, 16L, 17L, 18L, 23L, 24L, 25L, 26L, 27L, 28L, 29L, 30L, 12L, 21L, 32L})
      if (!z.set_data(c, "0")) return Spur(proz, "MuSt,set_data" + Zahl(c)), 0;
  }
  const bool status10 = getS(125, 7) <= SCString("10");
  for (long i : abschlZeilen()) {
    long z = i;
    if (getD129(z, "", "") < 0) return 0;
    if (getL(129, 45) != 0) continue;
    if (status10 && ff::TrimBlanks(getS(129, 8)) == "090") {
      for (long f = 21; f <= 28; ++f) SetToDOUBLE(129, f, 0);
      if (setArrayD129(i, -1, "") < 0) return Spur(proz, "setD129zuab"), 0;
      continue;
    }
    long r = MultiSteuerFindRow(getS(129, 6));
    long k = getL(129, 78);
    if (getD(129, 60) == 0 && !MultiSteuerAddSteuerBasis(r, -1, getD(129, 20), k)) return 0;
    if (getD(129, 62) == 0) {
      if (!MultiSteuerAddSteuerBasis(r, -2, getD(129, 21), k)) return 0;
      if (!MultiSteuerAddSteuerBasis(r, -3, getD(129, 25), k)) return 0;
      if (!MultiSteuerAddSteuerBasis(r, -4, getD(129, 26), k)) return 0;
      if (vbSkt > 1 && steuerZeile == 0 && !MultiSteuerAddSteuerBasis(r, -5, getD(129, 21), k)) return 0;
    }
  }
  if (!setANZbetr(-1)) return -9;
  anz = anzahlSteuerSaetze();
  long B = modus;
  if (getS(125, 7) > SCString("10") || modus == 1 || modus == 10) B = 1;
  if (modus == 3 || modus == 30) B = 2;
  if (anz > 1 && steuerZeile == 0) B = 0;
  const bool rundungEin = (pgmNr == 751 || pgmNr == 752) && rundung.RundungAktiv();
  double V = 0, W = 0;
  if (B != 0) {
    double satz = MultiSteuerWert(a, 2);
    double netto = 0;
    if (modus == 3) {
      double G = getD(125, 23);
      netto = G / (100 + satz) * 100;
      if (rundungEin) netto = rundung.RundenWaehrung(netto, waehrung);
      SetToDOUBLE(125, 28, netto);
      netto = getD(125, 28);
      SetToDOUBLE(125, 38, G - netto);
    } else if (modus == 30) {
      double G = ff::Number(ff::MidPadded(b260, 120, DDl(125, 23)));
      netto = G / (100 + satz) * 100;
      ff::OverwriteAt(b260, 30, ff::FitRight(formatZahl(netto, ff::TrimBlanks(DDf(125, 28, 1))), 15));
      netto = ff::Number(ff::MidPadded(b260, 30, DDl(125, 23)));
      ff::OverwriteAt(b260, 75, ff::FitRight(formatZahl(G - netto, ff::TrimBlanks(DDf(125, 38, 1))), 15));
    }
    if (modus == 1) {
      V = MultiSteuerWert(a, 20);
      W = getD(125, 28);
    } else if (modus == 3 || modus == 30) {
      V = MultiSteuerWert(a, 20);
      W = netto;
    } else if (modus == 10) {
      V = MultiSteuerWert(a, 20);
      W = ff::Number(ff::MidPadded(b260, 30, DDl(125, 28)));
    } else {
      V = steuerZeile > 0 ? ff::Number(ff::MidPadded(b260, 30, DDl(125, 28))) : getD(125, 28);
      W = MultiSteuerWert(a, 20);
      if (meldungenAus) V = W = getD(125, 28);
    }
  }
  const bool R = (pgmNr == 751 || pgmNr == 752) && rundung.RundungAktiv() && DDFeldDefiniert(125, 82) &&
                 testRundung(waehrung) == 1 && getL(125, 82) == 0;
  double stA = 0, stB = 0, stC = 0, basis = 0;
  if (!MultiSteuerRechne(stA, stB, stC, basis, 0)) return 0;
  if (modus == 0) {
    double n = 0;
    for (long c = 5; c <= 10; ++c) n += MultiSteuerWert(0, c);
    SetToDOUBLE(125, 27, n);
    SetToDOUBLE(125, 37, stA);
    SetToDOUBLE(125, 22, MultiSteuerWert(0, 13));
  }
  double Y = 0;
  double C30 = MultiSteuerWert(a, 30), C26 = MultiSteuerWert(a, 26);
  if (vbSkt > 1 && steuerZeile == 0) Y = C26;
  if (B != 0) {
    double X = V - W;
    if (modus == 1 || modus == 3 || modus == 10 || modus == 30) X = W - V;
    else SetToDOUBLE(125, 28, W + X);
    SetToDOUBLE(255, 271, X);
    X = getD(255, 271);
    SCString kz = (a == 0 || ohneBestModus) ? SCString() : MuSt.row(a).get_data(0);
    long zeile = -1;
    long r = getD129(zeile, "090", kz);
    if (r < 0) return Spur(proz, "getD129"), 0;
    SetToDOUBLE(129, 21, getD(129, 21) + X);
    SetToDOUBLE(129, 22, getD(129, 21) - getD(129, 20));
    setToFeld(129, 25, 129, 21);
    if (setArrayD129(zeile, -1, "") < 0) return Spur(proz, "setD129zuab"), 0;
    long rs = MultiSteuerFindRow(getS(129, 6));
    long k = getL(129, 78);
    if (getD(129, 62) == 0) {
      if (!MultiSteuerAddSteuerBasis(rs, -2, X, k)) return 0;
      if (!MultiSteuerAddSteuerBasis(rs, -3, X, k)) return 0;
      if (vbSkt > 1 && steuerZeile == 0 && !MultiSteuerAddSteuerBasis(rs, -5, X, k)) return 0;
    }
    if (modus != 0 && steuerZeile != 0 && anz > 1) {
      MultiSteuerRechne(stA, stB, stC, basis, 0);
      setUstVstBuf(steuerZeile);
      return 1;
    }
  } else {
    W = MultiSteuerWert(0, 20);
    double X = 0;
    if (rundungEin && !R) {
      double gerundet = rundung.RundenWaehrung(W, waehrung);
      C30 = W - gerundet + C30;
      X = C30;
      W = gerundet;
    }
    SetToDOUBLE(125, 28, W);
    SetToDOUBLE(255, 271, X);
  }
  if (vbSkt > 1 && steuerZeile == 0) Y += C30;
  if (!MultiSteuerRechne(stA, stB, stC, basis, 0)) return 0;
  if (vbSkt < 4 && steuerZeile == 0) Y = basis;
  SetToDOUBLE(125, 36, Y);
  if (vbSkt == 4 && steuerZeile == 0) {
    double yb = Y;
    MultiSteuerRechne(stA, stB, stC, yb, 3);
    stC = steuerExtra;
  }
  SetToDOUBLE(125, 41, stC);
  if (ff::Number(formatFeld(stB, 125, 38)) != getD(125, 38)) SetToDOUBLE(125, 38, stB);
  SetToDOUBLE(125, 23, getD(125, 28) + getD(125, 38));
  if (getS(125, 23) != getS(-125, 23)) setKopfRest();
  if (DDFeldDefiniert(125, 86)) {
    if (einSkontoBetrag && pgmNr == 755) setToFeld(-125, 7, 125, 7);
    if (!einSkontoBetrag || getS(-125, 7) < SCString("20") || anz > 1)
      SetToDOUBLE(125, 86, getD(125, 36) + getD(125, 41));
    if (getD(125, 86) > getD(125, 23)) setToFeld(125, 86, 125, 23);
  }
  rechne(125, 29, 28, '-', 27);
  double P = getD(125, 27), Q = getD(125, 28);
  double pct = (P == 0 || Q == 0) ? 0 : (Q - P) / P * 100;
  SetToDOUBLE(255, 2023, (pct > -1000 && pct < 1000) ? pct : 999.99);
  setSummenBuf();
  pruefRechWert(pruefModus, "");
  return 1;
}

long SCPURINV::summeRechnungGesamt(long listeNr, long modus, long listZeile, long flag, long steuerZeile) {
  const char* proz = "summeRechnungGesamt:";
  const SCString k107 = b107, k106 = b106, k23 = b23, k129 = b129;
  SCString k128 = b128;
  GridRtBase& l = liste(listeNr);
  if (listZeile >= 0 && listeNr >= 0) {
    long re = ff::WholeNumber(l.row(listZeile).get_data(1));
    if (!RE.row(re).set_data(1, 0, b128)) return Spur(proz, "RE,set_data1,0"), 0;
  }
  for (long i : abschlZeilen()) {
    long z = i;
    if (getD129(z, "", "") < 0) return 0;
    if (getL(129, 45) != 0 || ff::TrimBlanks(getS(129, 47)) == "U") continue;
    SetToDOUBLE(129, 20, 0);
    setToFeld(129, 21, 129, 25);
    SetToDOUBLE(129, 26, 0);
    long f58 = getL(129, 58);
    if (f58 != 5 && f58 != 14) {
      SetToDOUBLE(129, 66, 0);
      SetToDOUBLE(129, 68, 0);
    }
    if (setArrayD129(i, -1, "") < 0) return 0;
  }
  for (long d = 0; d < l.row_count(); ++d) {
    long bp = 0, re = 0;
    if (!getRows(d, listeNr, bp, re)) return 0;
    if (ohneBestModus) {
      if (!getRePos("ZuAbOBE", bp, re)) return 0;
    } else {
      if (!getRePos("ZuAbAbs", bp, re)) return 0;
      if (getS(128, 10) != "X") {
        aktBstZeile = suchRowBST(getS(128, 9));
        if (!getBkoAusBST(aktBstZeile)) return 0;
      }
    }
    b10128 = b128;
    if (!posZuAbAbschl((d == listZeile && flag) ? 1 : 0)) return 0;
    if (b128 == b10128) continue;
    if ((getS(128, 16) != leer(128, 16) || istPreisGleich() == 1) && getS(128, 31) != getS(10128, 31)) {
      setToScs(128, 91, "2");
      if (einTLB_Auto) ff::OverwriteAt(dd255satz, 1441, "1");
      ff::OverwriteAt(dd255satz, 1443, "1");
      if (!RE.row(re).set_data(4, dd255satz.Mid(1440, 60))) return Spur(proz, "RE,set_data4"), 0;
    }
    if (!RE.row(re).set_data(1, 0, b128)) return Spur(proz, "RE,set_data1,0"), 0;
    if (pgmNr >= 752) {
      lwUmrechPos();
      if (!RE.row(re).set_data(1, 2, b1128)) return Spur(proz, "RE,set_data1,2"), 0;
      if (!RE.row(re).set_data(1, 3, b10128)) return Spur(proz, "RE,set_data1,3"), 0;
      if (!RE.row(re).set_data(1, 4, b11128)) return Spur(proz, "RE,set_data1,4"), 0;
    }
    if (d == listZeile) k128 = b128;
  }
  if (!summe_WW(listeNr)) return 0;
  if (!setANZbetr(-1)) return -9;
  MultiSteuerAnzahl = anzahlSteuerSaetze();
  if (steuerZeile != 0) {
    long r = summeRechnung(modus, 0, steuerZeile);
    if (r != 1) return r == -9 ? -9 : 0;
  }
  long r = summeRechnung(modus, flag ? 1 : 0, 0);
  if (r != 1) return r == -9 ? -9 : 0;
  if (pgmNr >= 752) {
    for (long i = 0; i < D129.row_count(); ++i) {
      long z = i;
      if (getD129(z, "", "") < 0) return Spur(proz, "getD129:" + Zahl(i)), 0;
      if (getL(129, 45) != 0) continue;
      if (setArrayD129(i, -1, "") < 0) return Spur(proz, "setD129:" + Zahl(i)), 0;
    }
  }
  lwUmrechKopf();
  b107 = k107;
  b106 = k106;
  b23 = k23;
  b128 = k128;
  b129 = k129;
  return 1;
}

long SCPURINV::setAbschlBetrag(const SCString& art, double betrag) {
  long pf = 181, spalte = 15;
  if (art == "020") pf = 211, spalte = 16;
  else if (art == "030") pf = 241, spalte = 17;
  long zeile = -1;
  if (getD129(zeile, art, "") < 0) return -9;
  aktD129Zeile = zeile;
  if (getD(129, 21) == betrag) return 1;
  SetToDOUBLE(129, 21, getD(129, 21) + betrag - MultiSteuerWert(0, spalte));
  SetToDOUBLE(129, 22, getD(129, 21) - getD(129, 20));
  SetToDOUBLE(129, 25, betrag);
  if (setArrayD129(aktD129Zeile, -1, "") < 0) return -9;
  SetToDOUBLE(255, pf, betrag);
  return summeRechnungGesamt(2, 0, -1, 1, 0) == 1 ? 1 : 0;
}
