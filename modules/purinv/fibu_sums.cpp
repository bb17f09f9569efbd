// Consolidation, totals and the transferred mark of the invoice transfer
// (program 755): positions and surcharge or discount lines that book to the
// same account and tax indicator are added into one booking line (the others
// marked "V"), the net, tax and gross totals of the invoice for the sum lines
// (fibuSummen), and at the end the transferred state of the invoice and all
// its parts with the position amounts as read again.
#include "frame/fields.h"
#include "modutil/modutil.h"
#include "purinv.h"
#include "runlib/dd.h"

namespace ff = frame::fields;
using modutil::DDFeldDefiniert;

namespace {

bool gleich(const SCString& a, const SCString& b) { return ff::TrimBlanks(a) == ff::TrimBlanks(b); }

}  // namespace

// x in the dictionary format of the field, read back as a number.
double SCPURINV::rundFeld(double x, long satz, long feld) {
  return ff::Number(formatZahl(x, ff::TrimBlanks(DDf(satz, feld, 1))));
}

long SCPURINV::verdichtRech(long listeNr) {
  const char* proz = "verdichtRech:";
  const bool koRe = ausINI_Bool("PGM127", "KoRe", 0) != 0;
  auto ausgenommen = [&](const SCString& konto) { return istKontoNichtVerdichten(konto) != 0; };
  auto setzeFlags = [](SCString& flags, long i) { ff::OverwriteAtGrowing(flags, i, "?"); };
  GridRtBase& l = liste(listeNr);
  // Positions, with the later positions and the link records of their account.
  for (long e = 0; e < l.row_count(); ++e) {
    long bpE = -1, reE = -1;
    if (!getRows(e, listeNr, bpE, reE) || !getRePos("akt128+LW", bpE, reE)) return -9;
    if (getS(128, 1) == "V" || ausgenommen(getS(128, 82))) continue;
    SCString w = b128;
    SCString flags = ff::PadAtLeast(RE.row(reE).get_data(5), 4);
    const SCString kz = getS(128, 20), konto = getS(128, 82);
    auto feldW = [&](long f) { return ff::FieldText(w, 128, f); };
    bool addiert = false;
    for (long m = e + 1; m < l.row_count(); ++m) {
      long bp = -1, re = -1;
      if (!getRows(m, listeNr, bp, re) || !getRePos("akt128+LW", bp, re)) return -9;
      if (getS(128, 1) == "V" || !gleich(getS(128, 82), konto) || !gleich(getS(128, 20), kz)) continue;
      if (koRe && (getS(128, 79) != feldW(79) || getS(128, 80) != feldW(80) || getS(128, 81) != feldW(81))) continue;
      setToScs(128, 1, "V");
      for (long f = 30; f <= 46; ++f) {
        if (!DDFeldDefiniert(128, f)) continue;
        ff::PutField(w, 128, f, formatZahl(rundFeld(ff::FieldNumber(w, 128, f) + getD(128, f), 128, f),
                                           ff::TrimBlanks(DDf(128, f, 1))));
      }
      if (!RE.row(re).set_data(1, 0, b128)) return Spur(proz, "REtst,set_data1,0"), -9;
      SCString text = BP.row(bp).get_data(8);
      if (!text.IsEmpty() && !BP.row(bpE).set_data(8, text)) return Spur(proz, "BPakt,set_data8"), -9;
      for (long i = 0; i < 3; ++i)
        if (getS(128, 79 + i) != feldW(79 + i)) setzeFlags(flags, i + 1);
      addiert = true;
    }
    for (long d = 0; d < D129.row_count(); ++d) {
      if (getD129(d, "", "") < 0) return -9;
      if (getD(129, 21) == 0 || getD(129, 62) != 0 || getS(129, 1) == "V") continue;
      if (!gleich(getS(129, 6), kz) || ausgenommen(getS(129, 29)) || !gleich(getS(129, 29), konto)) continue;
      if (koRe && (!gleich(getS(129, 38), feldW(79)) || !gleich(getS(129, 39), feldW(80)) ||
                   !gleich(getS(129, 40), feldW(81))))
        continue;
      setToScs(129, 1, "V");
      for (long i = 0; i < 5; ++i) {
        const long f = 30 + i;
        ff::PutField(w, 128, f, formatZahl(rundFeld(ff::FieldNumber(w, 128, f) + getD(129, 20 + i), 128, f),
                                           ff::TrimBlanks(DDf(128, f, 1))));
      }
      if (!D129.row(d).set_data(0, 0, b129)) return Spur(proz, "D129tst,set_data1,0"), -9;
      for (long i = 0; i < 3; ++i)
        if (!gleich(getS(129, 38 + i), feldW(79 + i))) setzeFlags(flags, i + 1);
      addiert = true;
    }
    if (!addiert) continue;
    b128 = w;
    GridRt& z = RE.row(reE);
    if (!z.set_data(1, 0, b128)) return Spur(proz, "REakt,set_data1,0"), -9;
    lwUmrechPos();
    if (!z.set_data(1, 2, b1128)) return Spur(proz, "REakt,set_data1,2"), -9;
    if (!z.set_data(1, 3, b10128)) return Spur(proz, "REakt,set_data1,3"), -9;
    if (!z.set_data(1, 4, b11128)) return Spur(proz, "REakt,set_data1,4"), -9;
    if (!z.set_data(5, flags)) return Spur(proz, "REakt,set_data5"), -9;
  }
  // Link records among themselves.
  for (long c = 0; c < D129.row_count(); ++c) {
    if (getD129(c, "", "") < 0) return -9;
    if (ausgenommen(getS(129, 29)) || getD(129, 21) == 0 || getS(129, 1) == "V" || getD(129, 62) != 0) continue;
    SCString w = b129;
    auto feldW = [&](long f) { return ff::FieldText(w, 129, f); };
    bool addiert = false;
    for (long d = c + 1; d < D129.row_count(); ++d) {
      if (getD129(d, "", "") < 0) return -9;
      if (getD(129, 21) == 0 || getS(129, 1) == "V" || getD(129, 62) != 0) continue;
      if (!gleich(getS(129, 6), feldW(6)) || !gleich(getS(129, 29), feldW(29))) continue;
      if (koRe && (getS(129, 38) != feldW(38) || getS(129, 39) != feldW(39) || getS(129, 40) != feldW(40))) continue;
      setToScs(129, 1, "V");
      for (long f = 20; f <= 24; ++f)
        ff::PutField(w, 129, f, formatZahl(rundFeld(ff::FieldNumber(w, 129, f) + getD(129, f), 129, f),
                                           ff::TrimBlanks(DDf(129, f, 1))));
      if (!D129.row(d).set_data(0, 0, b129)) return Spur(proz, "D129,set_data1,0"), -9;
      addiert = true;
    }
    if (!addiert) continue;
    if (getD129(c, "", "") < 0) return -9;
    b129 = w;
    lwUmrech129();
    if (setArrayD129(c, -1, "") < 0) return -9;
  }
  return 0;
}

long SCPURINV::summeFIBU(long listeNr, const SCString& modus, long& letztePos, long& letzteZuAb) {
  const double s = DDFeldDefiniert(125, 85) && getD(125, 85) != 0 ? -1 : 1;
  const bool runden = rundung.RundungAktiv() != 0;
  auto addiere = [&](long satz, const SCString& satzBuf, const SCString& lwBuf, long o, long i, long r) {
    const long fo = satz == 140 ? 17 : 31, fi = satz == 140 ? 18 : 31, fs = satz == 140 ? 140 : 128;
    auto R = [&](double x, long f) { return rundFeld(x, fs, f); };
    const double satzProz = ff::FieldNumber(satzBuf, satz, r);
    const double ov = ff::FieldNumber(satzBuf, satz, o), iv = ff::FieldNumber(satzBuf, satz, i);
    const double X = R(iv * satzProz / 100, fi);
    const double N = s * iv;
    double T = s * X;
    double G = R(N + T, fi);
    if (satz != 140 && runden) {
      G = rundung.RundenWaehrung(G, getS(125, 18));
      T = R(G - N, fi);
    }
    double* z0 = fibuSummen[0][0];
    z0[0] += s * ov;
    z0[1] += N;
    z0[2] += s * R(ov * satzProz / 100, fo);
    z0[3] += T;
    if (T < 0) z0[6] += T;
    z0[4] = z0[0] + z0[2];
    z0[5] = z0[1] + z0[3];
    double* z1 = fibuSummen[0][1];
    const double olw = ff::FieldNumber(lwBuf, satz, o), ilw = ff::FieldNumber(lwBuf, satz, i);
    z1[0] += s * olw;
    z1[1] += s * ilw;
    z1[2] += s * R(olw * satzProz / 100, fo);
    const double Y = s * R(ilw * satzProz / 100, fi);
    z1[3] += Y;
    if (Y < 0) z1[6] += Y;
    z1[4] = z1[0] + z1[2];
    z1[5] = z1[1] + z1[3];
  };
  long anzahl = 0;
  if (modus != "NUR_ANZ") {
    letztePos = -1;
    GridRtBase& l = liste(listeNr);
    for (long e = 0; e < l.row_count(); ++e) {
      long bp = -1, re = -1;
      if (!getRows(e, listeNr, bp, re) || !getRePos("akt128+LW", bp, re)) return -9;
      if (getS(128, 1) == "V") continue;
      ++anzahl;
      letztePos = re;
      addiere(128, b128, b1128, 30, 31, 77);
    }
    letzteZuAb = -1;
    for (long d = 0; d < D129.row_count(); ++d) {
      if (getD129(d, "", "") < 0) return -9;
      if (getD(129, 21) == 0 || getS(129, 1) == "V" || getD(129, 62) != 0) continue;
      if (getD(129, 45) == 0) letzteZuAb = d;
      ++anzahl;
      addiere(129, b129, b1129, 20, 21, 31);
    }
  }
  if (modus != "OHNE_ANZ") {
    for (long k = 0; k < anzANZ(""); ++k) {
      long kb = -1;
      if (!getANZ("DRUCK", k, kb)) return -1;
      if (getS(140, 7) != "- ") addiere(140, b140, b1140, 17, 18, 25);
    }
  }
  return anzahl;
}

long SCPURINV::setZustandInFIBU(long listeNr, long endgueltig, long ohneAnz) {
  const char* proz = "setZustandInFIBU:";
  setToScs(125, 1, "E");
  if (endgueltig != 0) {
    setToScs(125, 7, "60");
    setTeilString(125, 4, 4, "1");
  }
  GridRtBase& l = liste(listeNr);
  for (long e = 0; e < l.row_count(); ++e) {
    long bp = -1, re = -1;
    if (!getRows(e, listeNr, bp, re) || !getRePos("NUR_REP", bp, re)) return -9;
    bM128 = RE.row(re).get_data(1, 1);
    setToScs(128, 1, "E");
    if (endgueltig != 0) {
      setToScs(128, 2, "60");
      setTeilString(128, 21, 4, "1");
    }
    // The amounts as read: the consolidation sums are not stored.
    for (long f = 30; f <= 46; ++f)
      if (DDFeldDefiniert(128, f)) setToFeld(128, f, -128, f);
    if (!RE.row(re).set_data(1, 0, b128)) return Spur(proz, "RE,set_data1,0"), -9;
  }
  for (long d = 0; d < D129.row_count(); ++d) {
    if (getD129(d, "", "") < 0) return -9;
    setToScs(129, 1, "E");
    if (endgueltig != 0) {
      setToScs(129, 2, "60");
      setTeilString(129, 11, 4, "1");
    }
    for (long f = 20; f <= 24; ++f) setToFeld(129, f, -129, f);
    if (!D129.row(d).set_data(0, 0, b129)) return Spur(proz, "D129,set_data0,0"), -9;
  }
  if (ohneAnz == 0) {
    for (long k = 0; k < anzANZ(""); ++k) {
      b140 = ANZ.row(k).get_data(0, 0);
      setToScs(140, 1, "E");
      if (endgueltig != 0) setToScs(140, 7, "60");
      if (!ANZ.row(k).set_data(0, 0, b140)) return Spur(proz, "ANZ,set_data1,0"), -9;
    }
  }
  minMaxBelegNr(listeNr);
  return 0;
}

long SCPURINV::summeKopfFIBU(const SCString& modus) {
  const long k = modus == "NUR_ANZ" ? 1 : 0;
  auto spalten = [this](long von, long bis) {
    double s = 0;
    for (long c = von; c <= bis; ++c) s += MultiSteuerWert(0, c);
    return s;
  };
  double t1 = 0, t2 = 0, t3 = 0, basis = 0;
  SetToDOUBLE(125, 27, k == 0 ? spalten(5, 9) : MultiSteuerWert(0, 10));
  MultiSteuerRechne(t1, t2, t3, basis, k + 1);
  SetToDOUBLE(125, 37, t1);
  rechne(125, 22, 27, '+', 37);
  SetToDOUBLE(125, 28, k == 0 ? spalten(14, 18) : MultiSteuerWert(0, 19));
  MultiSteuerRechne(t1, t2, t3, basis, k + 1);
  if ((pgmNr == 751 || pgmNr == 752) && rundung.RundungAktiv() != 0) t2 = rundung.RundenWaehrung(t2, getS(125, 18));
  SetToDOUBLE(125, 38, t2);
  rechne(125, 23, 28, '+', 38);
  SetToDOUBLE(255, 166, getD(255, 151) - getD(255, 136));
  rechne(125, 29, 28, '-', 27);
  rechne(125, 44, 43, '-', 42);
  rechne(125, 39, 38, '-', 37);
  rechne(125, 24, 23, '-', 22);
  SetToDOUBLE(255, 2023, 0);
  return 1;
}

void SCPURINV::posAusZuAb() {
  SCString neu = ff::BlankRecord(128);
  for (long f : {10L, 11L}) ff::PutField(neu, 128, f, ff::FieldText(b1128, 128, f));
  b128 = b1128 = b10128 = b11128 = neu;
  // Position field from link field; the local-currency copy of the amounts
  // (26-32 from 16-22) comes from 1129.
  auto kopiere = [this](long ziel, long quelle, bool lwAus1129) {
    // Fields the dictionary of either record does not have are left out.
    if (!DDFeldDefiniert(128, ziel) || !DDFeldDefiniert(129, quelle)) return;
    setToFeld(128, ziel, 129, quelle);
    setToFeld(1128, ziel, lwAus1129 ? 1129 : 129, quelle);
    setPRTbuf(128, ziel, 129, quelle);
    setPRTbuf(1128, ziel, 1129, quelle);
  };
  for (long f = 1; f <= 5; ++f) kopiere(f, f, false);
  kopiere(20, 6, false);
  kopiere(78, 7, false);
  for (long i = 0; i <= 6; ++i) kopiere(26 + i, 16 + i, true);
  kopiere(82, 29, false);
  kopiere(76, 30, false);
  kopiere(77, 31, false);
  for (long i = 0; i < 3; ++i) kopiere(79 + i, 38 + i, false);
  kopiere(88, 41, false);
  if (DDFeldDefiniert(128, 95) && DDFeldDefiniert(129, 44))
    for (long i = 0; i < 3; ++i) kopiere(93 + i, 42 + i, false);
  if (DDFeldDefiniert(128, 108)) {
    const long vb = ausINI_Long("PURINV", "VbSktFaehig", 0);
    const SCString wert = vb >= 2 && vb <= 4 ? SCString("1") : SCString(" ");
    setToScs(128, 108, wert);
    setToScs(1128, 108, wert);
  }
}
