// Conversions of the price-condition lookup: value formatting into field
// formats, currency rates and amounts, weight units, unit conversions of a
// part (record 25) and the check of a scale record against its condition.
#include <cmath>

#include "euro/euro.h"
#include "purchasing/eka_intern.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/fmt.h"
#include "runlib/ini.h"

using namespace frame::fields;

namespace eka {

long WertFormatieren(long appl, long rt, long field, double value, SCString& out) {
  EASvcFormatValue rq;
  rq.appl = appl;
  rq.sFormat = DDf(rt, field);
  rq.sErgebnis = _iSCB2C::SPACE(22);
  rq.dWert = value;
  rq.lModus = 1;
  SvcFormatValue(rq);
  if (rq.lFehler != 0) return 1;
  out = _iSCB2C::RIGHT(rq.sErgebnis, DDl(rt, field, 0));
  return 0;
}

namespace {
// The home currency of the no-conversion test: positions 33 onward of the
// process-wide GV_rest in the length of the currency code. When GV_rest does
// not reach that far the runtime has not filled it; GV_lwkz stands in then.
SCString HeimatWaehrung(long len) {
  SCString rest = GlobalTextNoCreate("GV_rest");
  if (rest.GetLength() >= 32 + len) return _iSCB2C::MID(rest, 33, len);
  return FitLeft(GlobalTextNoCreate("GV_lwkz"), len);
}
}  // namespace

long WaehrungsKursLesen(long appl, const SCString& waehrung, double& kurs, long& einheit) {
  kurs = 1;
  einheit = 1;
  long len = DDl(rtype::WAEHRUNG, 1, 0);
  SCString code = FitLeft(waehrung, len);
  if (IsBlank(code) || code == HeimatWaehrung(len)) return 0;
  SCString satz = BlankRecord(rtype::WAEHRUNG);
  PutField(satz, rtype::WAEHRUNG, 1, code);
  ULONG isn = 0;
  if (DbsSelect(appl, rtype::WAEHRUNG, 0, 1, satz, isn) != dbs::kOk) return 1;
  kurs = FieldNumber(satz, rtype::WAEHRUNG, 4);
  if (kurs == 0) kurs = 1;
  einheit = static_cast<long>(FieldNumber(satz, rtype::WAEHRUNG, 5));
  if (einheit == 0) einheit = 1;
  return 0;
}

long BetragUmrechnen(long appl, SCString& out, const SCString& ziel, const SCString& quelle, double betrag) {
  SCString heimat = GlobalTextNoCreate("GV_lwkz");
  if (betrag != 0 && TrimBlanksRight(UpperCp850(ziel)) != TrimBlanksRight(UpperCp850(quelle))) {
    double kurs = 1;
    long einheit = 1;
    if (WaehrungsKursLesen(appl, quelle, kurs, einheit) != 0) return 1;
    double ergebnis = 0;
    EUR_Waeh(appl, quelle, heimat, kurs, betrag, 1, ergebnis);
    betrag = ergebnis;
    if (WaehrungsKursLesen(appl, ziel, kurs, einheit) != 0) return 2;
    EUR_Waeh(appl, heimat, ziel, kurs, betrag, 1, ergebnis);
    betrag = ergebnis;
  }
  if (WertFormatieren(appl, rtype::EKSTAFFEL, 7, betrag, out) != 0) return 3;
  return 0;
}

long GewichtsFaktor(const SCString& einheit, double& faktor) {
  faktor = 1;
  long len = DDl(rtype::EKKONDITION, 37, 0);
  SCString e = FitLeft(_iSCB2C::UCASE(einheit), len);
  if (IsBlank(e)) return 1;
  SCString schluessel = _iSCB2C::RTRIM(e);
  if (schluessel == "KG") return 0;
  if (schluessel == "T") { faktor = 1000.0; return 0; }
  if (schluessel == "G") { faktor = 0.001; return 0; }
  SCString wert;
  if (IniQueryValue("WEIGHT", schluessel, wert) != 0) return 2;
  faktor = _iSCB2C::VAL(wert);
  if (faktor == 0) return 3;
  return 0;
}

long GewichtUmrechnen(long appl, SCString& out, const SCString& ziel, const SCString& quelle, double gewicht) {
  if (gewicht != 0 && TrimBlanksRight(UpperCp850(ziel)) != TrimBlanksRight(UpperCp850(quelle))) {
    double faktor = 1;
    if (GewichtsFaktor(quelle, faktor) != 0) return 1;
    gewicht *= faktor;
    if (GewichtsFaktor(ziel, faktor) != 0) return 2;
    gewicht /= faktor;
  }
  if (WertFormatieren(appl, rtype::EKSTAFFEL, 7, gewicht, out) != 0) return 3;
  return 0;
}

long EinheitenFaktor(long appl, const SCString& zielEinheit, const SCString& teileNr, double& faktor,
                     double& dritterFaktor) {
  faktor = 1;
  dritterFaktor = 1;
  SCString teil = BlankRecord(rtype::TEILESTAMM);
  PutField(teil, rtype::TEILESTAMM, 3, teileNr);
  ULONG isn = 0;
  if (DbsSelect(appl, rtype::TEILESTAMM, 0, 1, teil, isn) != dbs::kOk) return 1;
  dritterFaktor = FieldNumber(teil, rtype::TEILESTAMM, 23);
  SCString teilEinheit = _iSCB2C::UCASE(FieldTextClipped(teil, rtype::TEILESTAMM, 13));
  if (TrimBlanksRight(UpperCp850(teilEinheit)) != TrimBlanksRight(UpperCp850(zielEinheit))) {
    SCString satz = BlankRecord(rtype::EINHEITUMR);
    PutField(satz, rtype::EINHEITUMR, 1, teilEinheit);
    PutField(satz, rtype::EINHEITUMR, 2, _iSCB2C::UCASE(zielEinheit));
    PutField(satz, rtype::EINHEITUMR, 3, teileNr);
    ULONG status = DbsSelect(appl, rtype::EINHEITUMR, 0, 1, satz, isn);
    if (status == dbs::kNextDelivered || status == dbs::kNotFound) return 2;
    if (status != dbs::kOk) return 3;
    double nenner = FieldNumber(satz, rtype::EINHEITUMR, 5);
    if (nenner == 0) nenner = 1;
    SCString text;
    double faktorWert = FieldNumber(satz, rtype::EINHEITUMR, 4) / nenner;
    if (WertFormatieren(appl, rtype::EKKONDITION, 12, faktorWert, text) != 0) return 4;
    faktor = _iSCB2C::VAL(text);
    if (faktor == 0) faktor = 1;
    dritterFaktor = FieldNumber(satz, rtype::EINHEITUMR, 8);
  }
  if (dritterFaktor < 1) dritterFaktor = 1;
  return 0;
}

long StaffelPruefen(const SCString& staffel, const SCString& kondition, long periode, long bisKennzeichen,
                    const SCString& staffelWert, bool vertrag) {
  long rtStaffel = vertrag ? rtype::EKVERTRAGSTAFFEL : rtype::EKSTAFFEL;
  long rtKond = vertrag ? rtype::EKVERTRAG : rtype::EKKONDITION;
  long schluesselFelder = vertrag ? 4 : 5;
  bool gehoertDazu = true;
  if (!vertrag && static_cast<long>(FieldNumber(staffel, rtStaffel, 6)) != periode) gehoertDazu = false;
  for (long f = 1; gehoertDazu && f <= schluesselFelder; ++f)
    if (_iSCB2C::RTRIM(FieldTextClipped(staffel, rtStaffel, f)) !=
        _iSCB2C::RTRIM(FieldTextClipped(kondition, rtKond, f)))
      gehoertDazu = false;
  if (!gehoertDazu) return bisKennzeichen != 0 ? 9 : 1;
  double q = _iSCB2C::VAL(staffelWert);
  double s = FieldNumber(staffel, rtStaffel, 7);
  if (bisKennzeichen == 0) return q < s ? 1 : 0;
  return s < q ? 8 : 0;
}

}  // namespace eka
