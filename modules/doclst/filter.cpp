// Selection filter of DOCLST: decides for each document header read by the
// print run whether it is printed (0), skipped (1), or whether reading stops
// because the headers left the range of the list's sort key (2).
#include <algorithm>

#include "doclst.h"
#include "frame/fields.h"

using namespace frame::fields;

namespace {
// Header fields tested by their own ranges or text references: left out of
// the test against the header bound images.
bool eigenerTest(long k) {
  switch (k) {
    case 1: case 3: case 13: case 14: case 42: case 43: case 44: case 45: case 46: case 47:
    case 67: case 75: case 88: case 98: case 99: case 114: case 171:
      return true;
    default:
      return k >= 151 && k <= 158;
  }
}
}  // namespace

void SCDOCLST::belegPruefen() {
  auswahlErgebnis = 0;
  // Sort key of the list kind.
  bool ausserhalb;
  if (listenArt == 2)
    ausserhalb = aktKundenNr < mp(74, 8) || aktKundenNr > mp(82, 8);
  else if (listenArt == 3)
    ausserhalb = aktSuchName < mp(34, 20) || aktSuchName > mp(54, 20);
  else
    ausserhalb = aktBelegNr < mp(20, 7) || aktBelegNr > mp(27, 7);
  if (ausserhalb) {
    auswahlErgebnis = 2;
    return;
  }
  auto bereich = [&](const SCString& wert, long von, long bis, long len) {
    const SCString w = FitLeft(wert, len);
    return w < mp(von, len) || w > mp(bis, len);
  };
  // Range tests on a record field: compared at the field's dictionary
  // length, at most the length the mask positions are laid out for.
  struct Test {
    long rt, feld, von, bis, laenge;
  };
  if (bereich(aktBelegNr, 20, 27, 7) || bereich(aktSuchName, 34, 54, 20) || bereich(aktKundenNr, 74, 82, 8)) {
    auswahlErgebnis = 1;
    return;
  }
  static constexpr Test kTests[] = {{41, 5, 90, 105, 15},      {41, 85, 2200, 2202, 2}, {38, 171, 984, 986, 2},
                                    {41, 9, 120, 128, 8},       {38, 67, 136, 144, 8},   {38, 75, 2460, 2475, 15},
                                    {38, 114, 2444, 2452, 8},   {38, 42, 2490, 2510, 20}, {41, 14, 194, 197, 3},
                                    {41, 15, 152, 158, 6},      {41, 88, 2531, 2551, 20}};
  for (const Test& t : kTests) {
    if (!HasField(t.rt, t.feld)) continue;  // optional fields (38/171) are skipped when missing
    const SCString& rec = t.rt == 41 ? kundenSatz : kopfSatz;
    if (bereich(FieldText(rec, t.rt, t.feld), t.von, t.bis, std::min(DDl(t.rt, t.feld), t.laenge))) {
      auswahlErgebnis = 1;
      return;
    }
  }
  // Dates of ranges 1 and 2 (header fields 10 and 28).
  const double d10 = Number(MidPadded(kf(10), 1, 8)), d28 = Number(MidPadded(kf(28), 1, 8));
  if (d10 < datum1Von || d10 > datum1Bis || d28 < datum2Von || d28 > datum2Bis) {
    auswahlErgebnis = 1;
    return;
  }
  if (HasField(38, 128)) {
    const double d128 = Number(MidPadded(kf(128), 1, 8));
    if (d128 < Number(mp(968, 8)) || d128 > Number(mp(976, 8))) {
      auswahlErgebnis = 1;
      return;
    }
    const char k126 = FieldChar1IfDefined(kopfSatz, 38, 126);
    if ((k126 == ' ' && mp(965, 1) != "1") || (k126 == '1' && mp(966, 1) != "1") ||
        (k126 == '2' && mp(967, 1) != "1")) {
      auswahlErgebnis = 1;
      return;
    }
  }
  // Document state.
  const char zustand = kf(2)[0];
  if (opt2149 != 0) {
    if (zustand != 'E') {
      auswahlErgebnis = 1;
      return;
    }
  } else if (!(zustand == ' ' || (zustand == 'E' && opt(218)) || (zustand == 'S' && opt960))) {
    auswahlErgebnis = 1;
    return;
  }
  // Two-character codes of header fields 3 and 4 against 214/216.
  const long bereichsArt = static_cast<long>(Number(mp(200, 1)));
  const SCString f3 = MidPadded(kf(3), 1, 2), f4 = MidPadded(kf(4), 1, 2);
  const SCString& gegenVon = (bereichsArt == 1 || bereichsArt == 2) ? f4 : f3;
  const SCString& gegenBis = (bereichsArt == 1 || bereichsArt == 3) ? f4 : f3;
  if (gegenVon < mp(214, 2) || gegenBis > mp(216, 2)) {
    auswahlErgebnis = 1;
    return;
  }
  // Kind code (header field 7) and type code (header field 8).
  const char art = kf(7)[0];
  for (long i = 0; i < 4; ++i) {
    if (art == restText[static_cast<size_t>(19 + i)]) {
      if (!opt(219 + i)) auswahlErgebnis = 1;
      break;
    }
  }
  if (auswahlErgebnis) return;
  const char typ = kf(8)[0];
  for (long i = 0; i < 6; ++i) {
    if (typ == restText[static_cast<size_t>(25 + i)]) {
      if (!(i < 5 ? opt(223 + i) : opt2530)) auswahlErgebnis = 1;
      break;
    }
  }
  if (auswahlErgebnis) return;
  // Currency: a blank one becomes the home currency.
  const long l49 = DDl(38, 49);
  if (IsBlank(kf(49))) PutField(kopfSatz, 38, 49, heimWaehrung(l49));
  if (kf(49) != heimWaehrung(l49) && opt18) {
    auswahlErgebnis = 1;
    return;
  }
  const SCString auswahlWaehrung = mp(231, l49);
  if (!IsBlank(auswahlWaehrung) && auswahlWaehrung != kf(49)) {
    auswahlErgebnis = 1;
    return;
  }
  // Every other header field against the bound images.
  const std::string_view kopf = kopfSatz.view(), lo = kopfSatzMin.view(), hi = kopfSatzMax.view();
  auto teil = [](std::string_view rec, const KopfFeld& f) {
    const size_t p = static_cast<size_t>(f.pos - 1);
    return p < rec.size() ? rec.substr(p, static_cast<size_t>(f.len)) : std::string_view();
  };
  for (const KopfFeld& f : kopfFelder) {
    if (eigenerTest(f.feld)) continue;
    const std::string_view wert = teil(kopf, f), min = teil(lo, f), max = teil(hi, f);
    if (f.numerisch) {
      const double w = Number(SCString(wert));
      if (Number(SCString(min)) > w || Number(SCString(max)) < w) {
        auswahlErgebnis = 1;
        return;
      }
    } else if ((wert < min && min != f.tiefst.view()) || wert > max) {
      auswahlErgebnis = 1;
      return;
    }
  }
}
