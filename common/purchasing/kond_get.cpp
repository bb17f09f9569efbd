// The price-condition lookup EKA_Kond_Get: contract conditions (164/165)
// first when asked, then the price conditions (118) over the search levels,
// each with up to three validity periods and its quantity scales (119).
// Standard mode reads one condition per level by its exact key (index 1);
// scan modes walk the conditions of one part in the order of index 2 and take
// the first, the lowest or the highest net price. Only records the key leads
// to are read.
#include <algorithm>
#include <cmath>

#include "euro/euro.h"
#include "purchasing/eka_intern.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/globals.h"
#include "runlib/ini.h"

using namespace eka;
using namespace frame::fields;

namespace {

// What examining one record leads to.
enum class Weiter {
  Uebergehen,  // passed over: next level / next record
  Annehmen,    // accepted with `code`
  Ende,        // scan ends with `code`
  Fehler       // the lookup ends with `code`
};
struct Schritt {
  Weiter weiter = Weiter::Uebergehen;
  long code = 0;
};
Schritt Uebergehen() { return {Weiter::Uebergehen, 0}; }
Schritt Fehler(long code) { return {Weiter::Fehler, code}; }

// Outcome of the scale search.
enum class Staffelfund { Nehmen, Uebergehen, Kandidat, Fehler };

class Suche {
 public:
  Suche(EAEKA_Kond_Eing& e, EAEKA_Kond_Ausg& a) : e_(e), a_(a), appl_(static_cast<long>(e.appl)) {}

  long Ausfuehren();

 private:
  // Preparation shared by the contract pass and the main pass.
  long Einheiten();
  long Vertragssuche(bool& gefunden);
  long Hauptdurchgang();
  long Standardsuche();
  long Scansuche();
  Schritt Pruefen(const SCString& kond, long stufe);
  Schritt Bewerten(const SCString& kond, const SCString& staffel, bool kandidat);
  Staffelfund StaffelSuchen(long rtStaffel, const SCString& schluessel, const SCString& kond, long periode,
                            long bis, const SCString& wertText, bool vertrag, SCString& staffel);
  long PreisUmrechnen(const SCString& kond, long rtKond, const SCString& teil, double& r, double& s, double& p,
                      long& waehrungsEinheit);
  long AusgabeFuellen(const SCString& kond, long rtKond, const SCString& staffel, long rtStaffel, bool preisKz,
                      bool rabattKz, double r, double s, double p, long waehrungsEinheit, double v,
                      bool vertrag);
  SCString KonditionsSchluessel(long stufe, const SCString& belegCode, bool& ueberspringen) const;
  bool StufeGesucht(long stufe) const;
  long DbFehler(unsigned long status) {
    a_.dbStatus = status;
    return 99;
  }

  EAEKA_Kond_Eing& e_;
  EAEKA_Kond_Ausg& a_;
  long appl_;
  long letzteStufe_ = -1;
  bool scan_ = false;
  long scanArt_ = 1;            // 1 first price, 2 lowest, 3 highest
  bool lieferantFilter_ = false;
  bool staffelBis_ = false;     // fallback switch INI PRICE/StaffelBis
  SCString belegCode_;
  SCString mengenEinheitU_, preisEinheitU_;
  // scan modes 2 and 3: a record has been accepted, with this code
  bool angenommen_ = false;
  long letzterCode_ = 9;
  // fallback candidate: condition and scale with the lowest non-zero price
  bool kandidat_ = false;
  double kandidatPreis_ = 0;
  SCString kandidatKond_, kandidatStaffel_;
};

// v in the format of field rt.field; blanks of the field's length when it does not fit.
SCString Zahl(long rt, long field, double v) {
  SCString t;
  if (WertFormatieren(0, rt, field, v, t) != 0) t = BlankField(rt, field);
  return t;
}

long Suche::Ausfuehren() {
  AusgabeLeeren(a_);
  // Levels beyond the dimensioned slots (a question never initialised) do
  // not exist.
  letzteStufe_ = e_.stufen.IsDimensioned() ? std::min(e_.letzteStufe, e_.stufen.UBound()) : -1;
  if (letzteStufe_ < 0) return 201;
  unsigned long modus = e_.suchModus;
  bool vertragZuerst = modus >= 10 && modus <= 13;
  scan_ = !(modus == 0 || modus == 10);
  scanArt_ = static_cast<long>(modus >= 11 && modus <= 13 ? modus - 10 : modus);
  if (scan_) {
    SCString l = e_.lieferant;
    lieferantFilter_ = !(l.GetLength() > 0 && l[0] == '!' && IsBlank(l.Mid(1)));
  }

  if (vertragZuerst && HasField(rtype::EKVERTRAG, 24)) {
    bool gefunden = false;
    long r = Vertragssuche(gefunden);
    if (r != 0 || gefunden) return r;
  }
  return Hauptdurchgang();
}

// Quantity and price units (upper case for comparisons); the answer's unit is
// the price unit as given.
long Suche::Einheiten() {
  SCString menge = e_.mengenEinheit;
  SCString preis = IsBlank(e_.preisEinheit) ? e_.mengenEinheit : e_.preisEinheit;
  a_.einheit = FitLeft(preis, DDl(rtype::EKKONDITION, 10));
  mengenEinheitU_ = TrimBlanksRight(UpperCp850(menge));
  preisEinheitU_ = TrimBlanksRight(UpperCp850(preis));
  return 0;
}

long Suche::Vertragssuche(bool& gefunden) {
  gefunden = false;
  // Contract pass: condition kind 5, document-kind code "1".
  if (IsBlank(e_.lieferant) && IsBlank(e_.teileNr) && IsBlank(e_.teileGruppe)) return 103;
  if (IsBlank(e_.vertragTeileNr)) return 103;
  Einheiten();

  SCString kond = BlankRecord(rtype::EKVERTRAG);
  PutField(kond, rtype::EKVERTRAG, 1, e_.lieferant);
  PutField(kond, rtype::EKVERTRAG, 2, e_.teileNr);
  PutField(kond, rtype::EKVERTRAG, 4, e_.vertragTeileNr);
  PutField(kond, rtype::EKVERTRAG, 5, "1");
  ULONG isn = 0;
  ULONG st = DbsSelect(appl_, rtype::EKVERTRAG, 0, 1, kond, isn);
  if (st == dbs::kNextDelivered || st == dbs::kNotFound) return 0;
  if (st != dbs::kOk) return DbFehler(st);
  if (FieldNumber(kond, rtype::EKVERTRAG, 14) == 0) return 0;
  long bis = static_cast<long>(FieldNumber(kond, rtype::EKVERTRAG, 15));
  double u = FieldNumber(kond, rtype::EKVERTRAG, 12);
  if (u == 0) u = 1;

  SCString schluessel = BlankRecord(rtype::EKVERTRAGSTAFFEL);
  for (long f = 1; f <= 4; ++f)
    PutField(schluessel, rtype::EKVERTRAGSTAFFEL, f, FieldTextClipped(kond, rtype::EKVERTRAG, f));
  PutField(schluessel, rtype::EKVERTRAGSTAFFEL, 6, Zahl(rtype::EKVERTRAGSTAFFEL, 6, 1));
  if (IsBlank(e_.mengenEinheit)) return 106;
  double wert = e_.menge;
  if (mengenEinheitU_ != TrimBlanksRight(UpperCp850(FieldTextClipped(kond, rtype::EKVERTRAG, 10)))) {
    double faktor = 1, dritter = 1;
    if (EinheitenFaktor(appl_, e_.mengenEinheit, e_.teileNr, faktor, dritter) != 0) return 54;
    wert = wert * faktor / u;
  }
  SCString wertText;
  if (WertFormatieren(appl_, rtype::EKVERTRAGSTAFFEL, 7, wert, wertText) != 0) return 53;
  PutField(schluessel, rtype::EKVERTRAGSTAFFEL, 7, wertText);

  SCString staffel;
  switch (StaffelSuchen(rtype::EKVERTRAGSTAFFEL, schluessel, kond, 1, bis, wertText, true, staffel)) {
    case Staffelfund::Nehmen: break;
    case Staffelfund::Fehler: return 99;
    default: return 0;  // a fallback candidate or nothing usable: not found
  }

  double r = FieldNumber(staffel, rtype::EKVERTRAGSTAFFEL, 9), s = 1, p = 1;
  long we = 1;
  if (long f = PreisUmrechnen(kond, rtype::EKVERTRAG, e_.vertragTeileNr, r, s, p, we)) return f;
  if (r == 0) return 0;
  if (long f = AusgabeFuellen(kond, rtype::EKVERTRAG, staffel, rtype::EKVERTRAGSTAFFEL, true, true, r, s, p, we, r,
                              true))
    return f;
  gefunden = true;
  return 0;
}

long Suche::Hauptdurchgang() {
  // Document-kind code.
  char art = e_.belegArt.GetLength() > 0 ? e_.belegArt[0] : ' ';
  switch (art) {
    case 'B': case 'Z': case 'W': belegCode_ = "1"; break;
    case 'V': belegCode_ = "2"; break;
    case 'A': belegCode_ = "3"; break;
    default:
      if (!scan_) return 100;
      belegCode_ = SCString(art);
  }
  long kondArt = static_cast<long>(_iSCB2C::VAL(e_.konditionsArt));
  if (kondArt == 0) return 101;
  if (kondArt != 5 && kondArt != 9) return 102;
  if (kondArt == 5 && IsBlank(e_.lieferant) && IsBlank(e_.teileNr) && IsBlank(e_.teileGruppe)) return 103;
  if (scan_ && IsBlank(e_.teileNr)) return 103;
  Einheiten();
  if (!scan_) {
    SCString wert;
    IniQueryValue("PRICE", "StaffelBis", wert);
    staffelBis_ = _iSCB2C::VAL(wert) != 0;
  }
  return scan_ ? Scansuche() : Standardsuche();
}

bool Suche::StufeGesucht(long stufe) const {
  for (long i = 0; i <= letzteStufe_; ++i)
    if (e_.stufen(i) == stufe) return true;
  return false;
}

SCString Suche::KonditionsSchluessel(long stufe, const SCString& belegCode, bool& ueberspringen) const {
  long kondArt = static_cast<long>(_iSCB2C::VAL(e_.konditionsArt));
  SCString k = BlankRecord(rtype::EKKONDITION);
  PutField(k, rtype::EKKONDITION, 4, e_.konditionsArt);
  PutField(k, rtype::EKKONDITION, 5, belegCode);
  ueberspringen = false;
  bool ohneLieferant = IsBlank(e_.lieferant);
  switch (stufe) {
    case 1:
      ueberspringen = ohneLieferant || IsBlank(e_.teileNr);
      PutField(k, rtype::EKKONDITION, 1, e_.lieferant);
      PutField(k, rtype::EKKONDITION, 2, e_.teileNr);
      break;
    case 2:
      ueberspringen = kondArt == 9 || ohneLieferant || IsBlank(e_.teileGruppe);
      PutField(k, rtype::EKKONDITION, 1, e_.lieferant);
      PutField(k, rtype::EKKONDITION, 3, e_.teileGruppe);
      break;
    case 3:
      ueberspringen = ohneLieferant;
      PutField(k, rtype::EKKONDITION, 1, e_.lieferant);
      break;
    case 4:
      ueberspringen = IsBlank(e_.teileNr);
      PutField(k, rtype::EKKONDITION, 2, e_.teileNr);
      break;
    default:
      ueberspringen = true;  // not a level
  }
  return k;
}

long Suche::Standardsuche() {
  // First pass with the document kind's own code, second with "0" (every kind).
  const SCString codes[2] = {belegCode_, SCString("0")};
  for (const SCString& code : codes) {
    for (long i = 0; i <= letzteStufe_; ++i) {
      long stufe = e_.stufen(i);
      bool ueberspringen = false;
      SCString kond = KonditionsSchluessel(stufe, code, ueberspringen);
      if (ueberspringen) continue;
      ULONG isn = 0;
      ULONG st = DbsSelect(appl_, rtype::EKKONDITION, 0, 1, kond, isn);
      // 10: no condition with exactly this key; 32: none at or after it,
      // which says nothing about the other levels.
      if (st == dbs::kNextDelivered || st == dbs::kNotFound) continue;
      if (st != dbs::kOk) return DbFehler(st);
      Schritt s = Pruefen(kond, stufe);
      if (s.weiter == Weiter::Uebergehen) continue;
      return s.code;
    }
  }
  if (staffelBis_ && kandidat_) {
    // Fallback run: the remembered condition on its scale below the quantity.
    Schritt s = Bewerten(kandidatKond_, kandidatStaffel_, false);
    if (s.weiter == Weiter::Fehler) return s.code;
    a_.staffelErsatz = 1;
    return 9;
  }
  return 9;
}

long Suche::Scansuche() {
  // Only the first level that applies positions the search; from there the
  // conditions of the part follow in the order of index 2.
  SCString kond;
  bool positioniert = false;
  for (long i = 0; i <= letzteStufe_ && !positioniert; ++i) {
    bool ueberspringen = false;
    kond = KonditionsSchluessel(e_.stufen(i), belegCode_, ueberspringen);
    if (ueberspringen) continue;
    positioniert = true;
  }
  if (!positioniert) return 9;
  ULONG isn = 0;
  ULONG st = DbsSelect(appl_, rtype::EKKONDITION, 0, 2, kond, isn);
  if (st == dbs::kNotFound) return 9;
  if (st != dbs::kOk && st != dbs::kNextDelivered) return DbFehler(st);
  for (;;) {
    Schritt s = Pruefen(kond, static_cast<long>(FieldNumber(kond, rtype::EKKONDITION, 6)));
    if (s.weiter == Weiter::Fehler || s.weiter == Weiter::Ende) return s.code;
    if (s.weiter == Weiter::Annehmen) {
      if (scanArt_ != 2 && scanArt_ != 3) return s.code;
      angenommen_ = true;
      letzterCode_ = s.code;
    }
    st = DbsFetchNext(appl_, rtype::EKKONDITION, 0, 2, kond, isn);
    if (st == dbs::kEndOfIndex) {
      if (!angenommen_) return 9;
      return letzterCode_ > 1 ? 9 : letzterCode_;
    }
    if (st != dbs::kOk && st != dbs::kOutsideRange) return DbFehler(st);
  }
}

// Examines one condition record: scan filters, type, flags, validity period,
// scale value by price basis and the scale search.
Schritt Suche::Pruefen(const SCString& kond, long stufe) {
  if (scan_) {
    if (_iSCB2C::RTRIM(FieldTextClipped(kond, rtype::EKKONDITION, 2)) != _iSCB2C::RTRIM(e_.teileNr))
      return {Weiter::Ende, a_.preisGefunden == 1 ? 0L : 9L};
    if (stufe == 1 && lieferantFilter_) {
      SCString lief = _iSCB2C::RTRIM(FieldTextClipped(kond, rtype::EKKONDITION, 1));
      SCString gesucht = _iSCB2C::RTRIM(e_.lieferant);
      if (lief > gesucht) return {Weiter::Ende, a_.preisGefunden == 1 ? 0L : 9L};
      if (lief < gesucht) return Uebergehen();
    }
    if (!StufeGesucht(stufe)) return Uebergehen();
  }
  if (static_cast<long>(FieldNumber(kond, rtype::EKKONDITION, 8)) == 4) return Uebergehen();
  bool preisKz = FieldNumber(kond, rtype::EKKONDITION, 14) != 0;
  bool rabattKz = FieldNumber(kond, rtype::EKKONDITION, 15) != 0;
  if (scan_ && !preisKz) return Uebergehen();
  if (!preisKz && !rabattKz) return Uebergehen();

  // Validity: up to three periods; a to-date of 0 ends the list.
  static const long kVon[3] = {17, 20, 23}, kBis[3] = {18, 21, 24};
  long periode = 0;
  SCString datum = FitLeft(e_.datum, 8);
  for (long p = 0; p < 3; ++p) {
    SCString bis = FieldTextClipped(kond, rtype::EKKONDITION, kBis[p]);
    if (_iSCB2C::VAL(bis) == 0) break;
    SCString von = FieldTextClipped(kond, rtype::EKKONDITION, kVon[p]);
    if (von <= datum && datum <= bis) {
      periode = p + 1;
      break;
    }
  }
  if (periode == 0) return Uebergehen();

  // Scale value by price basis.
  long basis = static_cast<long>(FieldNumber(kond, rtype::EKKONDITION, 7));
  long bisKz = static_cast<long>(FieldNumber(kond, rtype::EKKONDITION, 26));
  double u = FieldNumber(kond, rtype::EKKONDITION, 12);
  if (u == 0) u = 1;
  SCString wertText;
  switch (basis) {
    case 0: {
      if (IsBlank(e_.mengenEinheit)) return Fehler(106);
      double wert = e_.menge;
      if (mengenEinheitU_ != TrimBlanksRight(UpperCp850(FieldTextClipped(kond, rtype::EKKONDITION, 10)))) {
        double faktor = 1, dritter = 1;
        if (EinheitenFaktor(appl_, e_.mengenEinheit, e_.teileNr, faktor, dritter) != 0) return Fehler(54);
        wert = wert * faktor / u;
      }
      if (WertFormatieren(appl_, rtype::EKSTAFFEL, 7, wert, wertText) != 0) return Fehler(53);
      break;
    }
    case 10: case 11: case 12: {
      if (scan_) return Uebergehen();
      double betrag = basis == 10 ? e_.betrag10 : basis == 11 ? e_.betrag11 : e_.betrag12;
      SCString kondWaehrung = FieldTextClipped(kond, rtype::EKKONDITION, 9);
      if (BetragUmrechnen(appl_, wertText, kondWaehrung, e_.waehrungsCode, betrag) != 0) return Fehler(50);
      break;
    }
    case 20: case 21: {
      double gew = basis == 20 ? e_.gewicht20 : e_.gewicht21;
      SCString kondEinheit = FieldTextClipped(kond, rtype::EKKONDITION, 37);
      if (GewichtUmrechnen(appl_, wertText, kondEinheit, e_.gewichtsEinheit, gew) != 0) return Fehler(51);
      break;
    }
    default:
      if (scan_) return Uebergehen();
      return Fehler(90);
  }

  SCString schluessel = BlankRecord(rtype::EKSTAFFEL);
  for (long f = 1; f <= 5; ++f)
    PutField(schluessel, rtype::EKSTAFFEL, f, FieldTextClipped(kond, rtype::EKKONDITION, f));
  PutField(schluessel, rtype::EKSTAFFEL, 6, Zahl(rtype::EKSTAFFEL, 6, static_cast<double>(periode)));
  PutField(schluessel, rtype::EKSTAFFEL, 7, wertText);
  SCString staffel;
  switch (StaffelSuchen(rtype::EKSTAFFEL, schluessel, kond, periode, bisKz, wertText, false, staffel)) {
    case Staffelfund::Nehmen: return Bewerten(kond, staffel, false);
    case Staffelfund::Kandidat: return Bewerten(kond, staffel, true);
    case Staffelfund::Fehler: return Fehler(99);
    case Staffelfund::Uebergehen: break;
  }
  return Uebergehen();
}

// Scale search: scales without the up-to flag give the largest scale value at
// or below the scale value, scales with it the first at or above it. A scale
// below the value of an up-to table is only a fallback candidate.
Staffelfund Suche::StaffelSuchen(long rtStaffel, const SCString& schluessel, const SCString& kond, long periode,
                                 long bis, const SCString& wertText, bool vertrag, SCString& staffel) {
  staffel = schluessel;
  ULONG isn = 0;
  ULONG st = DbsSelect(appl_, rtStaffel, 0, 1, staffel, isn);
  long pruef;
  if (st == dbs::kNotFound) {
    // Nothing at or after the key: the condition's scales, if any, end the
    // table; the cursor stands at its end, so the previous record is read as
    // after a scale of another condition.
    staffel = schluessel;
    pruef = bis != 0 ? 9 : 1;
  } else if (st != dbs::kOk && st != dbs::kNextDelivered) {
    a_.dbStatus = st;
    return Staffelfund::Fehler;
  } else {
    pruef = StaffelPruefen(staffel, kond, periode, bis, wertText, vertrag);
    if (st == dbs::kOk) return pruef == 0 ? Staffelfund::Nehmen : Staffelfund::Uebergehen;
  }
  switch (pruef) {
    case 0: return Staffelfund::Nehmen;
    case 8: return staffelBis_ ? Staffelfund::Kandidat : Staffelfund::Uebergehen;
    case 1:
    case 9: {
      st = DbsFetchPrev(appl_, rtStaffel, 0, 1, staffel, isn);
      if (st == dbs::kEndOfIndex) return Staffelfund::Uebergehen;
      if (st != dbs::kOk && st != dbs::kOutsideRange) {
        a_.dbStatus = st;
        return Staffelfund::Fehler;
      }
      long vorher = StaffelPruefen(staffel, kond, periode, bis, wertText, vertrag);
      if (pruef == 1) return vorher == 0 ? Staffelfund::Nehmen : Staffelfund::Uebergehen;
      return vorher == 8 && staffelBis_ ? Staffelfund::Kandidat : Staffelfund::Uebergehen;
    }
    default: return Staffelfund::Uebergehen;
  }
}

// Price r of a scale into the price unit and the currency of the question:
// s and p are the unit factors (condition factors 12 and 13 without a unit
// change), waehrungsEinheit the unit count of the currency. 0, 54, 55 or 52.
long Suche::PreisUmrechnen(const SCString& kond, long rtKond, const SCString& teil, double& r, double& s,
                           double& p, long& waehrungsEinheit) {
  double u = FieldNumber(kond, rtKond, 12);
  if (u == 0) u = 1;
  double q = std::trunc(FieldNumber(kond, rtKond, 13));
  if (q == 0) q = 1;
  s = u;
  p = q;
  waehrungsEinheit = 1;
  if (preisEinheitU_ != TrimBlanksRight(UpperCp850(FieldTextClipped(kond, rtKond, 10)))) {
    SCString preisEinheit = IsBlank(e_.preisEinheit) ? e_.mengenEinheit : e_.preisEinheit;
    if (EinheitenFaktor(appl_, preisEinheit, teil, s, p) != 0) return 54;
    r = r * s / u / q * p;
  }
  SCString kondWaehrung = FieldTextClipped(kond, rtKond, 9);
  if (TrimBlanksRight(UpperCp850(kondWaehrung)) != TrimBlanksRight(UpperCp850(e_.waehrungsCode))) {
    SCString heimat = GlobalTextNoCreate("GV_lwkz");
    double kurs = 1, ergebnis = 0;
    long einheit = 1;
    if (WaehrungsKursLesen(appl_, kondWaehrung, kurs, einheit) != 0) return 55;
    EUR_Waeh(appl_, kondWaehrung, heimat, kurs, r, 1, ergebnis);
    r = ergebnis / einheit;
    if (WaehrungsKursLesen(appl_, e_.waehrungsCode, kurs, einheit) != 0) return 55;
    EUR_Waeh(appl_, heimat, e_.waehrungsCode, kurs, r, 1, ergebnis);
    r = ergebnis;
    waehrungsEinheit = einheit;
  }
  SCString text;
  if (WertFormatieren(appl_, rtype::EKSTAFFEL, 10, r, text) != 0) return 52;
  r = _iSCB2C::VAL(text);
  return 0;
}

// Price, net price and discount of a condition on its scale; accepted, passed
// over, or (fallback candidate) remembered and the answer reset.
Schritt Suche::Bewerten(const SCString& kond, const SCString& staffel, bool kandidat) {
  bool preisKz = FieldNumber(kond, rtype::EKKONDITION, 14) != 0;
  bool rabattKz = FieldNumber(kond, rtype::EKKONDITION, 15) != 0;
  long code = 0;
  double r = 0, s = 1, p = 1;
  long we = 1;
  if (preisKz) {
    r = FieldNumber(staffel, rtype::EKSTAFFEL, 10);
    if (long f = PreisUmrechnen(kond, rtype::EKKONDITION, e_.teileNr, r, s, p, we)) return Fehler(f);
    if (r == 0) {
      if (scan_) return Uebergehen();
      code = 2;
    }
  }
  double v = r;
  if (rabattKz) {
    double d = FieldNumber(staffel, rtype::EKSTAFFEL, 9);
    if (d != 0) v = (100 - d) * r / 100;
    else code += 1;
  }
  if (scan_ && angenommen_) {
    if (scanArt_ == 2 && v > a_.nettoPreis) return Uebergehen();
    if (scanArt_ == 3 && v < a_.nettoPreis) return Uebergehen();
  }
  if (long f = AusgabeFuellen(kond, rtype::EKKONDITION, staffel, rtype::EKSTAFFEL, preisKz, rabattKz, r, s, p, we, v,
                              false))
    return Fehler(f);
  if (kandidat) {
    double preis = 0;
    if (r != 0) {
      SCString text;
      if (WertFormatieren(appl_, rtype::EKSTAFFEL, 10, r, text) == 0) preis = _iSCB2C::VAL(text);
    }
    if (!kandidat_ || (preis != 0 && (kandidatPreis_ == 0 || preis < kandidatPreis_))) {
      kandidat_ = true;
      kandidatPreis_ = preis;
      kandidatKond_ = kond;
      kandidatStaffel_ = staffel;
    }
    SCString einheit = a_.einheit;
    AusgabeLeeren(a_);
    a_.einheit = einheit;
    return Uebergehen();
  }
  return {Weiter::Annehmen, code};
}

long Suche::AusgabeFuellen(const SCString& kond, long rtKond, const SCString& staffel, long rtStaffel,
                           bool preisKz, bool rabattKz, double r, double s, double p, long waehrungsEinheit,
                           double v, bool vertrag) {
  if (preisKz) {
    a_.preisGefunden = 1;
    if (WertFormatieren(appl_, rtype::EKSTAFFEL, 10, r, a_.preisText) != 0) return 52;
    a_.preis = a_.nettoPreis = _iSCB2C::VAL(a_.preisText);
    a_.faktor12 = s;
    if (WertFormatieren(appl_, rtype::EKKONDITION, 12, s, a_.faktor12Text) != 0) return 52;
    a_.waehrungsEinheit = waehrungsEinheit;
    if (WertFormatieren(appl_, rtype::WAEHRUNG, 5, static_cast<double>(waehrungsEinheit), a_.waehrungsEinheitText) != 0)
      return 52;
    a_.faktor13 = p;
    if (WertFormatieren(appl_, rtype::EKKONDITION, 13, p, a_.faktor13Text) != 0) return 52;
  }
  if (vertrag) {
    // Contract prices carry their discount beside the price; nothing is deducted.
    a_.rabattGefunden = 1;
    a_.rabatt = HasField(rtStaffel, 18) ? FieldNumber(staffel, rtStaffel, 18) : 0;
    if (WertFormatieren(appl_, rtype::EKSTAFFEL, 9, a_.rabatt, a_.rabattText) != 0) return 52;
  } else if (rabattKz) {
    a_.rabattGefunden = 1;
    a_.rabattText = FieldTextClipped(staffel, rtStaffel, 9);
    a_.rabatt = _iSCB2C::VAL(a_.rabattText);
  } else {
    a_.rabattGefunden = 0;
    a_.rabatt = 0;
    if (WertFormatieren(appl_, rtype::EKSTAFFEL, 9, 0, a_.rabattText) != 0) return 52;
  }
  if (HasField(rtStaffel, 29)) {
    a_.wert29Text = FieldTextClipped(staffel, rtStaffel, 29);
    a_.wert29 = _iSCB2C::VAL(a_.wert29Text);
  }
  a_.nettoPreis = vertrag ? a_.preis : v;
  a_.kennzeichen16 = HasField(rtKond, 16) && FieldNumber(kond, rtKond, 16) != 0 ? 1 : 0;
  a_.konditionsSatz = kond;
  a_.staffelSatz = staffel;
  a_.preisQuelle = vertrag ? 10 : 6;
  a_.konditionsTyp = static_cast<long>(FieldNumber(kond, rtKond, 8));
  return 0;
}

}  // namespace

long EKA_Kond_Get(EAEKA_Kond_Eing& eing, EAEKA_Kond_Ausg& ausg) {
  SCGlbVarSTRING lwkz;
  lwkz.Use("GV_lwkz", 0);
  Suche suche(eing, ausg);
  return suche.Ausfuehren();
}
