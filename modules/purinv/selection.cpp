// Selection ranges of the work record (from/to pairs of dd255) with their
// start values and the correction of a range left out of order, the
// conversion between dates and weeks of a date range, and the time stamp
// that marks changed texts.
#include <string>

#include "frame/fields.h"
#include "purinv.h"
#include "runlib/dd.h"

namespace ff = frame::fields;

namespace {
SCString Zahl(long n) { return SCString(std::to_string(n)); }
}  // namespace

void SCPURINV::initSelektion() {
  ff::OverwriteAt(dd255satz, 1000, SCString(226, ' '));
  auto oben = [&](long nr, long satz, long feld) {
    setToScs(255, nr, SCString(static_cast<size_t>(DDl(satz, feld)), static_cast<char>(254)));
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
    MsgZeigen("M000012");
    return 1;
  }
  if (seite == 'B') {
    ff::OverwriteAt(dd255satz, von, t);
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
    MsgZeigen("M000013");
    return 1;
  }
  if (seite == 'V') {
    ff::OverwriteAt(dd255satz, db, ff::MidPadded(dd255satz, dv, 8));
    if (wb != 0) ff::OverwriteAt(dd255satz, wb, ff::MidPadded(dd255satz, wv, 6));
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
