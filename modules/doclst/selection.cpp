// The selection of DOCLST in the 3000-character mask buffer: the defaults of
// every selection field and option, the header bound images kopfSatzMin and
// kopfSatzMax, the preparation before each dialog (centuries of dates and
// weeks), the options reset of the second mask and the reading of the
// options into program flags when a list run starts.
#include "doclst.h"
#include "frame/fields.h"

using namespace frame::fields;
using modutil::holeJahrhundert;

namespace {
SCString hoch(long n) { return SCString(static_cast<size_t>(n), '\xFE'); }

// Date and week fields of ranges 1, 2, 3 and 5 whose century is completed
// before each dialog (ranges 4 and 6 are not).
constexpr long kJahrhundertFelder[] = {164, 172, 178, 186, 904, 912, 918, 926,
                                       932, 940, 946, 954, 2249, 2257, 2263, 2271};
constexpr long kWochenFelder[] = {172, 186, 912, 926, 940, 954, 2257, 2271};
}  // namespace

long& SCDOCLST::wocheMerker(long w) {
  for (size_t i = 0; i < 8; ++i)
    if (kWochenFelder[i] == w) return wocheVorher[i];
  return wocheVorher[0];
}

void SCDOCLST::selektionZuruecksetzen() {
  const SCString ja(1, jaZeichen), nein(1, neinZeichen);
  maskenPuffer = SCString(3000, ' ');
  mpSetzen(1, "1");
  mpSetzen(6, nein);
  mpSetzen(7, "0");
  mpSetzen(18, nein);
  mpSetzen(19, ja);
  const long lBeleg = DDl(38, 1);
  mpSetzen(27, FitRight(FmtQueryUHigh(DDf(38, 1)), lBeleg));
  mpSetzen(54, hoch(20));
  mpSetzen(82, hoch(8));
  mpSetzen(105, hoch(15));
  mpSetzen(128, hoch(8));
  mpSetzen(144, hoch(8));
  mpSetzen(158, hoch(6));
  for (long p : {164L, 904L, 932L, 2249L}) mpSetzen(p, "00000000000000");
  for (long p : {178L, 918L, 946L, 2263L}) mpSetzen(p, "99999999999999");
  mpSetzen(193, hoch(1));
  mpSetzen(197, hoch(3));
  mpSetzen(202, sumKomm == 1 ? "1" : "0");
  mpSetzen(214, "10");
  mpSetzen(216, kopfSatzart == 49 ? "20" : "60");
  for (long p = 218; p <= 229; ++p) mpSetzen(p, ja);
  mpSetzen(230, nein);
  mpSetzen(961, "1");
  mpSetzen(963, "1");
  mpSetzen(965, "111");
  mpSetzen(968, "00000000");
  mpSetzen(976, "99999999");
  mpSetzen(986, hoch(2));
  mpSetzen(2020, "1");
  mpSetzen(2202, hoch(2));
  mpSetzen(2452, hoch(8));
  mpSetzen(2475, hoch(15));
  mpSetzen(2510, hoch(20));
  mpSetzen(2530, ja);
  mpSetzen(2551, FitLeft(FmtQueryUHigh(DDf(41, 88)), 20));
  mpSetzen(2571, "00000000");
  mpSetzen(2579, "99999999");
  datum1Von = datum2Von = datum5Von = 0;
  datum1Bis = datum2Bis = datum5Bis = 99999999;
  kopfBilderAufbauen();
}

// The header bound images: the upper bound of every header field is the
// highest value of its format, the lower bound the lowest (for a numeric
// field the most negative value it can show).
void SCDOCLST::kopfBilderAufbauen() {
  kopfSatzMin = kopfSatzMax = BlankRecord(38);
  kopfFelder.clear();
  for (long k = 1; k <= kopfFeldAnzahl; ++k) {
    if (!HasField(38, k)) continue;
    const SCString f = DDf(38, k);
    const long len = DDl(38, k);
    kopfFelder.push_back({k, DDp(38, k), len, UpperAscii(f.Left(1)) == "N", FitRight(FmtQueryULow(f), len)});
    const SCString hi = FitRight(FmtQueryUHigh(f), len);
    PutField(kopfSatzMax, 38, k, hi);
    if (UpperAscii(f.Left(1)) == "N") {
      SCString lo = hi;
      lo[0] = '-';
      PutField(kopfSatzMin, 38, k, lo);
    } else {
      PutField(kopfSatzMin, 38, k, FitRight(FmtQueryULow(f), len));
    }
  }
}

void SCDOCLST::vorDialog() {
  abbruch = 0;
  rahmenNeu = 1;
  aktBelegNr = SCString(7, '\x15');
  aktKundenNr = SCString(8, '\x15');
  aktSuchName = SCString(20, '\x15');
  letzteBelegNr = SCString(7, ' ');
  kundenSatz = SCString(static_cast<size_t>(kundenSatz.GetLength()), ' ');
  mpSetzen(2020, "1");
  mpSetzen(11, " ");
  summenFortlaufend = 1;
  long modus = 1;
  belegWerteRechnen(modus);
  GV_mostpp = 1;
  GV_mostfeld = 0;
  GV_mostmdd = SCString(8, ' ');
}

void SCDOCLST::jahrhunderteErgaenzen() {
  for (long p : kJahrhundertFelder) mpSetzen(p, holeJahrhundert(mp(p + 2, 4)));
}

void SCDOCLST::wochenMerken() {
  for (long w : kWochenFelder) wocheMerker(w) = static_cast<long>(Number(mp(w, 6)));
}

void SCDOCLST::optionenZuruecksetzen() {
  const SCString ja(1, jaZeichen), nein(1, neinZeichen);
  mpSetzen(6, nein);
  mpSetzen(7, "0");
  mpSetzen(202, sumKomm == 1 ? "1" : "0");
  for (long p = 218; p <= 229; ++p) mpSetzen(p, ja);
  mpSetzen(230, nein);
  mpSetzen(18, nein);
  mpSetzen(19, ja);
  mpSetzen(231, SCString(6, ' '));
  mpSetzen(963, "1");
  mpSetzen(2530, ja);
}

void SCDOCLST::listenStart() {
  datum1Von = Number(mp(164, 8));
  datum1Bis = Number(mp(178, 8));
  datum5Von = Number(mp(2249, 8));
  datum5Bis = Number(mp(2263, 8));
  datum2Von = Number(mp(904, 8));
  datum2Bis = Number(mp(918, 8));
  listenArt = static_cast<long>(Number(mp(1, 1)));
  if (listenArt < 1 || listenArt > 3) listenArt = 1;
  opt6 = istJa(6) ? 1 : 0;
  opt18 = istNein(18) ? 0 : 1;
  waehrungAlle = istNein(19) ? 0 : 1;
  if (opt18 == 1) waehrungAlle = 1;
  for (long p = 218; p <= 227; ++p) opt218bis227[static_cast<size_t>(p - 218)] = istNein(p) ? 0 : 1;
  opt2530 = istNein(2530) ? 0 : 1;
  opt228 = istNein(228) ? 0 : 1;
  mpSetzen(245, opt228 ? "1" : "0");
  opt229 = istNein(229) ? 0 : 1;
  opt230 = istJa(230) ? 1 : 0;
  opt960 = static_cast<long>(Number(mp(960, 1)));
  opt961 = static_cast<long>(Number(mp(961, 1)));
  opt962 = static_cast<long>(Number(mp(962, 1)));
  opt963 = static_cast<long>(Number(mp(963, 1)));
  opt2149 = static_cast<long>(Number(mp(2149, 1)));
  if (opt962 != 0) opt961 = 1;
  if (opt2149 != 0) opt218bis227[0] = 1;
  if (opt18 == 1) {
    waehrungAlle = 1;
    mpSetzen(231, SCString(6, ' '));
  }
  mpSetzen(7, "0");
  if (opt6 == 1) {
    mpSetzen(7, "1");
    opt228 = opt229 = opt230 = 0;
  }
  mpSetzen(11, " ");
  summenFortlaufend = 1;
  if (waehrungAlle == 0 && IsBlank(mp(231, 6))) {
    mpSetzen(11, "1");
    summenFortlaufend = 0;
  }
  layoutsFuellen();
}

void SCDOCLST::layoutsFuellen() {
  auto name = [&](long n) { return FitLeft("H:" + programmName + "," + WholeNumberText(static_cast<double>(n)) + "#xx#", 30); };
  const long basis = opt230 ? 200 : 100;
  layout201 = name(basis + 1);
  layout202 = name(basis + 2);
  layout203 = name(basis + 3);
  layout204 = name(basis + 4);
  layout205 = name(basis + 5);
  layout206 = name(basis + 6);
  layout207 = name(basis + 7);
  layout215 = name(basis + 15);
  layout220 = name(basis + 20);
  layout221 = name(basis + 21);
  layout222 = name(basis + 22);
  layout3 = name(opt230 ? 3 : 1);
  if (opt230) {
    layout12 = name(12);
    layout13 = name(13);
    layout211 = name(211);
  }
}
