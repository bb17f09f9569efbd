// Selection ranges of the work record (from/to pairs of dd255) with their
// start values and the correction of a range left out of order, the
// conversion between dates and weeks of a date range, and the time stamp
// that marks changed texts.
#include <iterator>
#include <string>

#include "frame/fields.h"
#include "purinv.h"
#include "runlib/dd.h"

namespace ff = frame::fields;

namespace {
SCString Zahl(long n) { return SCString(std::to_string(n)); }

// The from/to pairs of the work record with the field each bounds and the
// room the work record leaves a bound: where this dictionary's field is
// longer than that room (6.10, 6.11, 27.13), a range holds and compares the
// characters that fit, so no bound runs into the next one.
struct Bereich {
  long von, bis, satz, feld, platz;
};
constexpr Bereich kBereiche[] = {{1000, 1025, 6, 3, 25},    {1050, 1055, 125, 57, 5}, {1060, 1064, 6, 11, 4},
                                 {1068, 1074, 27, 13, 6},   {1080, 1081, 6, 10, 1},   {1082, 1085, 23, 8, 3},
                                 {1148, 1173, 23, 18, 25},  {2500, 2520, 6, 5, 20}};
// M000012 and M000013 carry no parameters: those a reader left are dropped.
void OhneParameter(EAInteraction& m) {
  m.sPar1 = SCString(20, ' ');
  m.sPar2 = SCString(20, ' ');
  m.sPar3 = SCString();
  m.sPar4 = SCString();
}

long Laenge(const Bereich& b) {
  const long l = DDl(b.satz, b.feld, 1);
  return l > 0 && l < b.platz ? l : b.platz;
}
}  // namespace

void SCPURINV::initSelektion() {
  ff::OverwriteAt(dd255satz, 1000, SCString(226, ' '));
  auto oben = [&](long nr, long, long) {
    for (const auto& b : kBereiche)
      if (b.bis == nr) ff::OverwriteAt(dd255satz, nr, SCString(static_cast<size_t>(Laenge(b)), static_cast<char>(254)));
  };
  oben(1025, 6, 3);
  oben(1055, 125, 57);
  oben(1064, 6, 11);
  oben(1074, 27, 13);
  oben(1081, 6, 10);
  oben(1085, 23, 8);
  const SCString woche = "20" + GV_woche.Get();
  setToScs(255, 1102, GV_termin.Get());
  ff::OverwriteAt(dd255satz, 1110, woche);
  setToScs(255, 1130, GV_termin.Get());
  ff::OverwriteAt(dd255satz, 1138, woche);
  setToScs(255, 1144, "00");
  setToScs(255, 1146, "99");
  oben(1173, 23, 18);
  SetToDOUBLE(255, 1203, 9999.0);
  oben(2520, 6, 5);
}

long SCPURINV::pruefBereich(char seite, long von, long bis, long laenge) {
  const SCString f = ff::MidPadded(dd255satz, von, laenge);
  const SCString t = ff::MidPadded(dd255satz, bis, laenge);
  if (!(f > t)) return 0;
  if (seite == 'V') {
    ff::OverwriteAt(dd255satz, bis, f);
    OhneParameter(msg);
    MsgZeigen("M000012");
    return 1;
  }
  if (seite == 'B') {
    ff::OverwriteAt(dd255satz, von, t);
    OhneParameter(msg);
    MsgZeigen("M000013");
    return 1;
  }
  return 0;
}

long SCPURINV::pruefDatumBereich(char seite, char art, long dv, long db, long wv, long wb) {
  SCString f, t;
  if (art == 'T') {
    f = ff::MidPadded(dd255satz, dv, 8);
    t = ff::MidPadded(dd255satz, db, 8);
  } else if (art == 'W') {
    f = ff::MidPadded(dd255satz, wv, 6);
    t = ff::MidPadded(dd255satz, wb, 6);
  } else {
    return 0;
  }
  if (!(f > t)) return 0;
  if (seite == 'B') {
    ff::OverwriteAt(dd255satz, dv, ff::MidPadded(dd255satz, db, 8));
    if (wv != 0) ff::OverwriteAt(dd255satz, wv, ff::MidPadded(dd255satz, wb, 6));
    OhneParameter(msg);
    MsgZeigen("M000013");
    return 1;
  }
  if (seite == 'V') {
    ff::OverwriteAt(dd255satz, db, ff::MidPadded(dd255satz, dv, 8));
    if (wb != 0) ff::OverwriteAt(dd255satz, wb, ff::MidPadded(dd255satz, wv, 6));
    OhneParameter(msg);
    MsgZeigen("M000012");
    return 1;
  }
  return 0;
}

SCString SCPURINV::wocheZuDatum(const SCString& woche) {
  if (woche == "999999") return maxDatum;
  if (woche == "000000") return keinDatum;
  datumOp.sEingabe = SCString(64, ' ');
  ff::OverwriteAt(datumOp.sEingabe, 16, ff::FitLeft(woche, 6));
  datumOp.lParameter = 0;
  if (datumOp.Function(21) != 0) {
    msg.sPar1 = Zahl(datumOp.lFehler);
    msg.sPar2 = woche;
    MsgZeigen("F751003");
  }
  return ff::MidPadded(datumOp.sAusgabe, 7, 8);
}

SCString SCPURINV::datumZuWoche(const SCString& datum) {
  if (datum == maxDatum) return "999999";
  if (datum == keinDatum) return "000000";
  datumOp.sEingabe = SCString(64, ' ');
  ff::OverwriteAt(datumOp.sEingabe, 7, ff::FitLeft(datum, 8));
  datumOp.lParameter = 0;
  if (datumOp.Function(10) != 0) {
    msg.sPar1 = Zahl(datumOp.lFehler);
    msg.sPar2 = datum;
    MsgZeigen("F751003");
  }
  return ff::MidPadded(datumOp.sAusgabe, 16, 6);
}

SCString SCPURINV::insZeitStempel(const SCString& text) {
  const SCString zeit = TIME();
  return text + GV_datum.Get() + zeit.Left(2) + zeit.Mid(3, 2) + zeit.Right(2);
}

long SCPURINV::pruefSelektion() {
  // The position (128), its order position (107, 23) and its part (6, 27)
  // against every range of the work record; texts compared as stored.
  leseTeil("nur006", getS(128, 19), "", "", 0);
  leseSatz27(getS(128, 19), 0);
  dbStatus = 0;
  auto ausserhalb = [&](const SCString& wert, long von, long bis, long laenge) {
    const SCString w = ff::FitLeft(wert, laenge);
    return w < ff::MidPadded(dd255satz, von, laenge) || w > ff::MidPadded(dd255satz, bis, laenge);
  };
  struct Wert {
    long satz, feld;
  };
  const Wert werte[] = {{128, 19}, {125, 57}, {6, 11}, {27, 13}, {6, 10}, {23, 8}, {23, 18}, {6, 5}};
  for (size_t i = 0; i < std::size(kBereiche); ++i) {
    const Bereich& b = kBereiche[i];
    if (werte[i].satz == 125) continue;  // the header's range is not the position's
    if (ausserhalb(getS(werte[i].satz, werte[i].feld), b.von, b.bis, Laenge(b))) return 0;
  }
  if (ausserhalb(getS(107, 11), 1088, 1102, 8)) return 0;
  if (ausserhalb(getS(107, 14), 1144, 1146, 2)) return 0;
  const long l5 = DDl(107, 5);
  if (ausserhalb(getS(107, 5), 1198, 1203, l5 > 0 && l5 <= 5 ? l5 : 5)) return 0;
  return 1;
}
