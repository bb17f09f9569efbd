// Surcharge and discount amounts of a position: the lines attached to the
// position itself (kinds 100, 101, 999) and the position's share of the
// closing lines of its order (classes 1-4, kind 9). The position's lines are
// found from its first link row (RE column 6), the closing lines from their
// index, so one position never walks the lines of the others.
#include <cctype>
#include <cmath>
#include <string>

#include "frame/fields.h"
#include "modutil/modutil.h"
#include "purchasing/purchasing.h"
#include "purinv.h"
#include "runlib/dd.h"

namespace ff = frame::fields;

namespace {
SCString Zahl(long n) { return SCString(std::to_string(n)); }
}  // namespace

const std::vector<long>& SCPURINV::abschlZeilen() {
  if (!abschlGueltig_ || static_cast<long>(istAbschl_.size()) != D129.row_count()) {
    abschlZeilen_.clear();
    istAbschl_.assign(static_cast<size_t>(D129.row_count()), 0);
    for (long i = 0; i < D129.row_count(); ++i) {
      if (ff::WholeNumber(ff::FieldText(D129.row(i).get_data(0, 0), 129, 45)) == 0) {
        abschlZeilen_.push_back(i);
        istAbschl_[static_cast<size_t>(i)] = 1;
      }
    }
    abschlGueltig_ = true;
  }
  return abschlZeilen_;
}

long SCPURINV::holeZposAbschl() {
  setToScs(110, 0, "");
  long r = suchRowBST(getS(129, 47) + getS(129, 48));
  if (r < 0) return 0;
  const GridRt& z = BST.row(r);
  long n = ff::WholeNumber(z.get_data(4));
  SCString schl = getS(129, 47) + getS(129, 48) + getS(129, 49) + getS(129, 50) + getS(129, 51);
  for (long e = 0; e < n && e < z.column_size(5); ++e) {
    SCString s = z.get_data(5, e);
    SCString k = ff::FieldText(s, 110, 2) + ff::FieldText(s, 110, 3) + ff::FieldText(s, 110, 4) +
                 ff::FieldText(s, 110, 5) + ff::FieldText(s, 110, 6);
    if (k == schl) {
      b110 = s;
      return 1;
    }
  }
  return 0;
}

double SCPURINV::zu_ab(long& fehler, long art, long seite, long zielFeld, long zeile) {
  fehler = 0;
  SCString detail;
  auto fehlerAusgang = [&]() -> double {
    fehler = 1;
    Spur("zu_ab/", detail);
    return 0;
  };
  const bool posModus = art >= 100;
  const bool s1 = seite == 1;
  const double T = getD(106, 56), F59 = getD(106, 59), F60 = getD(106, 60), F91 = getD(106, 91);
  const double P64 = getD(107, 64);
  const double R = umrechMenge(getS(23, 35), "1", getS(23, 22), getS(23, 33), getS(23, 34));
  const double U = s1 ? umrechMenge(getS(128, 68), "1", getS(128, 62), getS(128, 63), getS(128, 64))
                      : umrechMenge(getS(128, 68), "1", getS(128, 59), getS(128, 60), getS(128, 61));
  double W = s1 ? getD(128, 104) : getD(128, 102);
  if (!posModus) W += s1 ? getD(128, 100) + getD(128, 101) : getD(128, 98) + getD(128, 99);
  const double Y0 = posModus ? W : (getD(107, 51) != 0 ? W : 0);
  bool gewichtDa = false;
  double w = 0;
  auto gew = [&]() {
    if (!gewichtDa) {
      double menge = U, faktor = 1.0;
      w = gewicht(ApplHandle(), b106, b6, menge, faktor);
      gewichtDa = true;
    }
    return w;
  };
  const long feldB = s1 ? 68 : 66, feldR = s1 ? 65 : 63, feldInkl = s1 ? 62 : 60;

  // One line in buffer 129: base, rate and amount (steps 4 to 8).
  auto betrag = [&](double Y, double& an, long& N, long dm) -> double {
    long m = getL(129, 57);
    double q = getD(129, 76);
    if (q < 1) q = 1;
    double B = getD(129, feldB), r = getD(129, feldR);
    long bk = getL(129, 58);
    N = 1;
    an = 0;
    if (posModus) {
      if (art == 999) {
        an = B;
      } else {
        switch (bk) {
          case 1: an = getD(129, 59) != 0 ? Y : W; break;
          case 5: case 14: an = B; N = 0; break;
          case 6: an = s1 ? getD(128, 105) : getD(128, 103); break;
          case 7: an = s1 ? getD(128, 57) : getD(128, 55); break;
          case 10: an = gew(); break;
          case 11: an = (R == 0 ? 0 : P64 / R) * U + gew(); break;
          case 13: an = s1 ? getD(128, 62) : getD(128, 59); break;
          case 15:
            if (m != 2) {
              an = getD(129, 59) != 0 ? Y : W;
            } else {
              double S = getD(129, 74) * 1000;
              if (getD(129, 75) != 0) S /= getD(129, 75);
              if (modutil::DDFeldDefiniert(129, 80) && getD(129, 80) != 0) S *= getD(129, 80);
              an = (s1 ? getD(128, 62) : getD(128, 59)) * S;
              double f = s1 ? getD(128, 64) : getD(128, 61);
              if (f != 0) an *= f;
            }
            break;
          default: an = 0;
        }
      }
    } else {
      double f = F59 == 0 ? 0 : F60 / F59;
      double V = R == 0 ? 0 : P64 / R;
      switch (bk) {
        case 1: case 99: an = W; break;
        case 2: an = getD(107, 51) != 0 ? W : 0; break;
        case 3: an = Y; break;
        case 4: an = getD(107, 52) != 0 ? W : 0; break;
        case 5: an = T != 0 ? B / T * W : 0; N = 0; break;
        case 10: an = gew(); break;
        case 11: an = f * gew() + V * U + gew(); break;
        case 12: an = 1; break;
        case 13: an = s1 ? getD(128, 62) : getD(128, 59); break;
        case 14: an = F91 != 0 ? B / F91 * (f * gew() + V * U + gew()) : 0; N = 0; break;
        case 20: an = W; N = 0; break;
        default: an = 0;
      }
    }
    double ab = 0;
    switch (m) {
      case 1: ab = an * r / 100; break;
      case 2:
        ab = (!s1 || posModus) ? an * r : getD(128, zielFeld - 1);
        if (bk == 15) {
          ab /= 1000;
          if (q > 0) ab /= q;
        }
        break;
      case 3:
      case 9:
        if (posModus) {
          ab = R == 0 ? r : r / R * U;
        } else {
          char c = ff::CharAt(getS(129, 11), 1);
          if (dm == 2 || (c >= '1' && c <= '9')) ab = verteilBasis == 0 ? r : r / verteilBasis * an;
          else ab = (T != 0 && dm == 0) ? r / T * an : r;
        }
        if (std::fabs(ab) > std::fabs(r)) ab = r;
        break;
      case 4: ab = r; break;
      default: ab = 0;
    }
    if (posModus && (bk == 6 || bk == 7)) {
      double d = s1 ? getD(128, 54) : getD(128, 50);
      if (d != 0) ab = (s1 ? getD(128, 62) : getD(128, 59)) * ab / d;
    }
    return ff::Number(formatFeld(ab, 128, zielFeld));
  };

  if (posModus) {
    if (art == 999) {
      double an = 0;
      long N = 1;
      return betrag(W, an, N, 0);
    }
    if (art != 100 && art != 101) {
      detail = Zahl(art);
      return fehlerAusgang();
    }
    const long p = getL(128, 97);
    if (anzRowsD129() < 4) return 0;
    // The position's first link row; without a known one the walk starts at row 0.
    long start = 0;
    if (p > 0 && p <= RE.row_count()) {
      const GridRt& re = RE.row(p - 1);
      if (ff::FieldNumber(re.get_data(1, 0), 128, 97) == p) {
        long s = ff::WholeNumber(re.get_data(6));
        if (s < 0) return 0;  // the position has no lines
        start = s;
      }
    }
    for (int durchlauf = 0; durchlauf < 100; ++durchlauf) {
      double X = 0, Y = Y0;
      bool wiederholen = false;
      for (long i = start; i < D129.row_count(); ++i) {
        long zz = i;
        if (getD129(zz, "", "") < 0) {
          detail = "getD129";
          return fehlerAusgang();
        }
        long f45 = getL(129, 45);
        if (p >= 0 ? f45 > p : f45 < p) break;
        if (f45 != p) continue;
        double an = 0;
        long N = 1;
        double ab = betrag(Y, an, N, 0);
        Y += ab;
        bool inkl = getD(129, feldInkl) != 0;
        if ((art == 100 && !inkl) || (art == 101 && inkl)) X += ab;
        if (N) {
          if (an - getD(129, feldB) > 0.000001) wiederholen = true;
          SetToDOUBLE(129, feldB, an);
        }
        SetToDOUBLE(129, s1 ? 26 : 20, ab);
        if (setArrayD129(i, -1, "") < 0) {
          detail = "setD129zuabP";
          return fehlerAusgang();
        }
      }
      if (!wiederholen) return X;
    }
    return 0;
  }

  // Closing mode.
  SCString schl = zeile >= 0 ? getS(129, 47) + getS(129, 48) : getS(128, 9);
  long bst = suchRowBST(schl);
  if (bst < 0) return 0;
  if (ff::WholeNumber(BST.row(bst).get_data(4)) < 0) {
    detail = "BST,get_data4";
    return fehlerAusgang();
  }
  long dmIni = ausINI_Long("PURINV", "EingabeAbschlVert", 0);
  double X = 0, Y = Y0, klasse = 0;
  std::vector<long> zeilen;
  if (zeile >= 0) zeilen.push_back(zeile);
  else zeilen = abschlZeilen();
  for (long i : zeilen) {
    if (zeile < 0) {
      long zz = i;
      if (getD129(zz, "", "") < 0) {
        detail = "ZuAbPos:" + schl;
        return fehlerAusgang();
      }
      if (getS(129, 49) != "9") continue;
      if (ff::TrimBlanks(getS(129, 48)).IsEmpty()) {
        setToFeld(129, 48, 128, 11);
        ff::OverwriteAtGrowing(b10129, DDp(129, 48), getS(128, 11));
      }
      if (getS(129, 48) != getS(128, 11) || ff::TrimBlanks(getS(129, 47)) == "U") continue;
      holeZposAbschl();
    }
    long dm = 0;
    long k78 = getL(129, 78);
    if (dmIni != 0 && ff::TrimBlanks(getS(129, 47)) != "U" && (k78 == 1 || k78 == 2)) {
      dm = 1;
      if (art == 9 && getD(129, 62) != 0) dm = 2;
    }
    double an = 0;
    long N = 1;
    double ab = betrag(Y, an, N, dm);
    if (getD(129, 59) != 0) Y += ab;
    bool inkl = getD(129, feldInkl) != 0;
    bool gewaehlt = (art == 9 && inkl) || (art == k78 && !inkl);
    if (!gewaehlt) continue;
    long m = getL(129, 57);
    bool nichtU = ff::TrimBlanks(getS(129, 47)) != "U";
    if (s1) {
      if (nichtU && m == 3) {
        double t = ff::Number(formatFeld(ab + (zeile < 0 ? getD(129, 21) : 0), 129, 21));
        if (std::fabs(t) > std::fabs(getD(129, 65))) {
          Y -= ab;
          ab = 0;
        }
      }
      if (zeile >= 0) {
        SetToDOUBLE(129, 21, ab);
        SetToDOUBLE(129, 26, ab);
      } else {
        SetToDOUBLE(129, 21, getD(129, 21) + ab);
        SetToDOUBLE(129, 26, getD(129, 26) + ab);
      }
      SetToDOUBLE(129, 22, getD(129, 21) - getD(129, 20));
      if (N) SetToDOUBLE(129, 68, getD(129, 68) + an);
    } else {
      if (nichtU && m == 3) {
        double t = ff::Number(formatFeld(getD(129, 20) + ab, 129, 20));
        if (std::fabs(t) > std::fabs(getD(110, 27))) {
          Y -= ab;
          ab = 0;
        }
      }
      SetToDOUBLE(129, 20, getD(129, 20) + ab);
      if (N) SetToDOUBLE(129, 66, getD(129, 66) + an);
    }
    long mode = 129;
    MultiSteuerAnzahl = MultiSteuer(getS(129, 6), mode, "", "", "");
    if (zeile < 0 && setArrayD129(i, -1, "") < 0) {
      detail = "setD129zuab";
      return fehlerAusgang();
    }
    if (art == 9) X += ab;
    else klasse += ab;
    if (zeile >= 0) return X + klasse;
  }
  if (art >= 1 && art <= 4) X += klasse;
  return X;
}
