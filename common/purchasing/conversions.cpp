// Conversions of the price-condition lookup: record fields by dictionary
// position, value formatting into field formats, currency rates and amounts,
// weight units, unit conversions of a part (record 25) and the check of a
// scale record against its condition.
#include <cmath>

#include "euro/euro.h"
#include "purchasing/eka_intern.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/fmt.h"
#include "runlib/globals.h"
#include "runlib/ini.h"

namespace eka {

SCString Feld(const SCString& rec, long rt, long field) {
  return _iSCB2C::MID(rec, DDp(rt, field, 0), DDl(rt, field, 0));
}

double FeldWert(const SCString& rec, long rt, long field) { return _iSCB2C::VAL(Feld(rec, rt, field)); }

void FeldSetzen(SCString& rec, long rt, long field, const SCString& text) {
  frame::fields::PutField(rec.str(), rt, field, text.str());
}

SCString LeerFeld(long rt, long field) { return _iSCB2C::SPACE(DDl(rt, field, 0)); }

SCString Auffuellen(const SCString& text, long n) { return SCString(frame::fields::Fit(text.str(), n)); }

bool IstLeer(const SCString& text) { return frame::fields::IsBlank(text.str()); }

SCString Normiert(const SCString& text) { return SCString(frame::fields::TrimRight(frame::fields::Upper(text.str()))); }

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
  SCString rest = SCGlbVar::GetText("GV_rest", 0);
  if (rest.GetLength() >= 32 + len) return _iSCB2C::MID(rest, 33, len);
  return Auffuellen(SCGlbVar::GetText("GV_lwkz", 0), len);
}
}  // namespace

long WaehrungsKursLesen(long appl, const SCString& waehrung, double& kurs, long& einheit) {
  kurs = 1;
  einheit = 1;
  long len = DDl(kWaehrung, 1, 0);
  SCString code = Auffuellen(waehrung, len);
  if (IstLeer(code) || code == HeimatWaehrung(len)) return 0;
  SCString satz = frame::fields::BlankRecord(kWaehrung);
  FeldSetzen(satz, kWaehrung, 1, code);
  ULONG isn = 0;
  if (DbsSelect(appl, kWaehrung, 0, 1, satz, isn) != 0) return 1;
  kurs = FeldWert(satz, kWaehrung, 4);
  if (kurs == 0) kurs = 1;
  einheit = static_cast<long>(FeldWert(satz, kWaehrung, 5));
  if (einheit == 0) einheit = 1;
  return 0;
}

long BetragUmrechnen(long appl, SCString& out, const SCString& ziel, const SCString& quelle, double betrag) {
  SCString heimat = SCGlbVar::GetText("GV_lwkz", 0);
  if (betrag != 0 && Normiert(ziel) != Normiert(quelle)) {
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
  if (WertFormatieren(appl, kStaffel, 7, betrag, out) != 0) return 3;
  return 0;
}

long GewichtsFaktor(const SCString& einheit, double& faktor) {
  faktor = 1;
  long len = DDl(kKondition, 37, 0);
  SCString e = Auffuellen(_iSCB2C::UCASE(einheit), len);
  if (IstLeer(e)) return 1;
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
  if (gewicht != 0 && Normiert(ziel) != Normiert(quelle)) {
    double faktor = 1;
    if (GewichtsFaktor(quelle, faktor) != 0) return 1;
    gewicht *= faktor;
    if (GewichtsFaktor(ziel, faktor) != 0) return 2;
    gewicht /= faktor;
  }
  if (WertFormatieren(appl, kStaffel, 7, gewicht, out) != 0) return 3;
  return 0;
}

long EinheitenFaktor(long appl, const SCString& zielEinheit, const SCString& teileNr, double& faktor,
                     double& dritterFaktor) {
  faktor = 1;
  dritterFaktor = 1;
  SCString teil = frame::fields::BlankRecord(kTeil);
  FeldSetzen(teil, kTeil, 3, teileNr);
  ULONG isn = 0;
  if (DbsSelect(appl, kTeil, 0, 1, teil, isn) != 0) return 1;
  dritterFaktor = FeldWert(teil, kTeil, 23);
  SCString teilEinheit = _iSCB2C::UCASE(Feld(teil, kTeil, 13));
  if (Normiert(teilEinheit) != Normiert(zielEinheit)) {
    SCString satz = frame::fields::BlankRecord(kEinheit);
    FeldSetzen(satz, kEinheit, 1, teilEinheit);
    FeldSetzen(satz, kEinheit, 2, _iSCB2C::UCASE(zielEinheit));
    FeldSetzen(satz, kEinheit, 3, teileNr);
    ULONG status = DbsSelect(appl, kEinheit, 0, 1, satz, isn);
    if (status == 10 || status == 32) return 2;
    if (status != 0) return 3;
    double nenner = FeldWert(satz, kEinheit, 5);
    if (nenner == 0) nenner = 1;
    SCString text;
    if (WertFormatieren(appl, kKondition, 12, FeldWert(satz, kEinheit, 4) / nenner, text) != 0) return 4;
    faktor = _iSCB2C::VAL(text);
    if (faktor == 0) faktor = 1;
    dritterFaktor = FeldWert(satz, kEinheit, 8);
  }
  if (dritterFaktor < 1) dritterFaktor = 1;
  return 0;
}

long StaffelPruefen(const SCString& staffel, const SCString& kondition, long periode, long bisKennzeichen,
                    const SCString& staffelWert, bool vertrag) {
  long rtStaffel = vertrag ? kVertragStaffel : kStaffel;
  long rtKond = vertrag ? kVertrag : kKondition;
  long schluesselFelder = vertrag ? 4 : 5;
  bool gehoertDazu = true;
  if (!vertrag && static_cast<long>(FeldWert(staffel, rtStaffel, 6)) != periode) gehoertDazu = false;
  for (long f = 1; gehoertDazu && f <= schluesselFelder; ++f)
    if (_iSCB2C::RTRIM(Feld(staffel, rtStaffel, f)) != _iSCB2C::RTRIM(Feld(kondition, rtKond, f)))
      gehoertDazu = false;
  if (!gehoertDazu) return bisKennzeichen != 0 ? 9 : 1;
  double q = _iSCB2C::VAL(staffelWert);
  double s = FeldWert(staffel, rtStaffel, 7);
  if (bisKennzeichen == 0) return q < s ? 1 : 0;
  return s < q ? 8 : 0;
}

}  // namespace eka
