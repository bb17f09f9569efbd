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

SCString Zahl(long rt, long field, double v) {
  SCString t;
  if (WertFormatieren(0, rt, field, v, t) != 0) t = LeerFeld(rt, field);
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
    lieferantFilter_ = !(l.GetLength() > 0 && l[0] == '!' && IstLeer(l.Mid(1)));
  }

  if (vertragZuerst && frame::fields::HasField(kVertrag, 24)) {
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
  SCString preis = IstLeer(e_.preisEinheit) ? e_.mengenEinheit : e_.preisEinheit;
  a_.einheit = Auffuellen(preis, DDl(kKondition, 10));
  mengenEinheitU_ = Normiert(menge);
  preisEinheitU_ = Normiert(preis);
  return 0;
}

long Suche::Vertragssuche(bool& gefunden) {
  gefunden = false;
  // Contract pass: condition kind 5, document-kind code "1".
  if (IstLeer(e_.lieferant) && IstLeer(e_.teileNr) && IstLeer(e_.teileGruppe)) return 103;
  if (IstLeer(e_.vertragTeileNr)) return 103;
  Einheiten();

  SCString kond = frame::fields::BlankRecord(kVertrag);
  FeldSetzen(kond, kVertrag, 1, e_.lieferant);
  FeldSetzen(kond, kVertrag, 2, e_.teileNr);
  FeldSetzen(kond, kVertrag, 4, e_.vertragTeileNr);
  FeldSetzen(kond, kVertrag, 5, "1");
  ULONG isn = 0;
  ULONG st = DbsSelect(appl_, kVertrag, 0, 1, kond, isn);
  if (st == 10 || st == 32) return 0;
  if (st != 0) return DbFehler(st);
  if (FeldWert(kond, kVertrag, 14) == 0) return 0;
  long bis = static_cast<long>(FeldWert(kond, kVertrag, 15));
  double u = FeldWert(kond, kVertrag, 12);
  if (u == 0) u = 1;

  SCString schluessel = frame::fields::BlankRecord(kVertragStaffel);
  for (long f = 1; f <= 4; ++f) FeldSetzen(schluessel, kVertragStaffel, f, Feld(kond, kVertrag, f));
  FeldSetzen(schluessel, kVertragStaffel, 6, Zahl(kVertragStaffel, 6, 1));
  if (IstLeer(e_.mengenEinheit)) return 106;
  double wert = e_.menge;
  if (mengenEinheitU_ != Normiert(Feld(kond, kVertrag, 10))) {
    double faktor = 1, dritter = 1;
    if (EinheitenFaktor(appl_, e_.mengenEinheit, e_.teileNr, faktor, dritter) != 0) return 54;
    wert = wert * faktor / u;
  }
  SCString wertText;
  if (WertFormatieren(appl_, kVertragStaffel, 7, wert, wertText) != 0) return 53;
  FeldSetzen(schluessel, kVertragStaffel, 7, wertText);

  SCString staffel;
  switch (StaffelSuchen(kVertragStaffel, schluessel, kond, 1, bis, wertText, true, staffel)) {
    case Staffelfund::Nehmen: break;
    case Staffelfund::Fehler: return 99;
    default: return 0;  // a fallback candidate or nothing usable: not found
  }

  double r = FeldWert(staffel, kVertragStaffel, 9), s = 1, p = 1;
  long we = 1;
  if (long f = PreisUmrechnen(kond, kVertrag, e_.vertragTeileNr, r, s, p, we)) return f;
  if (r == 0) return 0;
  if (long f = AusgabeFuellen(kond, kVertrag, staffel, kVertragStaffel, true, true, r, s, p, we, r, true))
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
  if (kondArt == 5 && IstLeer(e_.lieferant) && IstLeer(e_.teileNr) && IstLeer(e_.teileGruppe)) return 103;
  if (scan_ && IstLeer(e_.teileNr)) return 103;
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
  SCString k = frame::fields::BlankRecord(kKondition);
  FeldSetzen(k, kKondition, 4, e_.konditionsArt);
  FeldSetzen(k, kKondition, 5, belegCode);
  ueberspringen = false;
  bool ohneLieferant = IstLeer(e_.lieferant);
  switch (stufe) {
    case 1:
      ueberspringen = ohneLieferant || IstLeer(e_.teileNr);
      FeldSetzen(k, kKondition, 1, e_.lieferant);
      FeldSetzen(k, kKondition, 2, e_.teileNr);
      break;
    case 2:
      ueberspringen = kondArt == 9 || ohneLieferant || IstLeer(e_.teileGruppe);
      FeldSetzen(k, kKondition, 1, e_.lieferant);
      FeldSetzen(k, kKondition, 3, e_.teileGruppe);
      break;
    case 3:
      ueberspringen = ohneLieferant;
      FeldSetzen(k, kKondition, 1, e_.lieferant);
      break;
    case 4:
      ueberspringen = IstLeer(e_.teileNr);
      FeldSetzen(k, kKondition, 2, e_.teileNr);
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
      ULONG st = DbsSelect(appl_, kKondition, 0, 1, kond, isn);
      // 10: no condition with exactly this key; 32: none at or after it,
      // which says nothing about the other levels.
      if (st == 10 || st == 32) continue;
      if (st != 0) return DbFehler(st);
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
  ULONG st = DbsSelect(appl_, kKondition, 0, 2, kond, isn);
  if (st == 32) return 9;
  if (st != 0 && st != 10) return DbFehler(st);
  for (;;) {
    Schritt s = Pruefen(kond, static_cast<long>(FeldWert(kond, kKondition, 6)));
    if (s.weiter == Weiter::Fehler || s.weiter == Weiter::Ende) return s.code;
    if (s.weiter == Weiter::Annehmen) {
      if (scanArt_ != 2 && scanArt_ != 3) return s.code;
      angenommen_ = true;
      letzterCode_ = s.code;
    }
    st = DbsFetchNext(appl_, kKondition, 0, 2, kond, isn);
    if (st == 17) {
      if (!angenommen_) return 9;
      return letzterCode_ > 1 ? 9 : letzterCode_;
    }
    if (st != 0 && st != 18) return DbFehler(st);
  }
}

// Examines one condition record: scan filters, type, flags, validity period,
// scale value by price basis and the scale search.
Schritt Suche::Pruefen(const SCString& kond, long stufe) {
  if (scan_) {
    if (_iSCB2C::RTRIM(Feld(kond, kKondition, 2)) != _iSCB2C::RTRIM(e_.teileNr))
      return {Weiter::Ende, a_.preisGefunden == 1 ? 0L : 9L};
    if (stufe == 1 && lieferantFilter_) {
      SCString lief = _iSCB2C::RTRIM(Feld(kond, kKondition, 1));
      SCString gesucht = _iSCB2C::RTRIM(e_.lieferant);
      if (lief > gesucht) return {Weiter::Ende, a_.preisGefunden == 1 ? 0L : 9L};
      if (lief < gesucht) return Uebergehen();
    }
    if (!StufeGesucht(stufe)) return Uebergehen();
  }
  if (static_cast<long>(FeldWert(kond, kKondition, 8)) == 4) return Uebergehen();
  bool preisKz = FeldWert(kond, kKondition, 14) != 0;
  bool rabattKz = FeldWert(kond, kKondition, 15) != 0;
  if (scan_ && !preisKz) return Uebergehen();
  if (!preisKz && !rabattKz) return Uebergehen();

  // Validity: up to three periods; a to-date of 0 ends the list.
  static const long kVon[3] = {17, 20, 23}, kBis[3] = {18, 21, 24};
  long periode = 0;
  SCString datum = Auffuellen(e_.datum, 8);
  for (long p = 0; p < 3; ++p) {
    SCString bis = Feld(kond, kKondition, kBis[p]);
    if (_iSCB2C::VAL(bis) == 0) break;
    SCString von = Feld(kond, kKondition, kVon[p]);
    if (von <= datum && datum <= bis) {
      periode = p + 1;
      break;
    }
  }
  if (periode == 0) return Uebergehen();

  // Scale value by price basis.
  long basis = static_cast<long>(FeldWert(kond, kKondition, 7));
  long bisKz = static_cast<long>(FeldWert(kond, kKondition, 26));
  double u = FeldWert(kond, kKondition, 12);
  if (u == 0) u = 1;
  SCString wertText;
  switch (basis) {
    case 0: {
      if (IstLeer(e_.mengenEinheit)) return Fehler(106);
      double wert = e_.menge;
      if (mengenEinheitU_ != Normiert(Feld(kond, kKondition, 10))) {
        double faktor = 1, dritter = 1;
        if (EinheitenFaktor(appl_, e_.mengenEinheit, e_.teileNr, faktor, dritter) != 0) return Fehler(54);
        wert = wert * faktor / u;
      }
      if (WertFormatieren(appl_, kStaffel, 7, wert, wertText) != 0) return Fehler(53);
      break;
    }
    case 10: case 11: case 12: {
      if (scan_) return Uebergehen();
      double betrag = basis == 10 ? e_.betrag10 : basis == 11 ? e_.betrag11 : e_.betrag12;
      if (BetragUmrechnen(appl_, wertText, Feld(kond, kKondition, 9), e_.waehrungsCode, betrag) != 0)
        return Fehler(50);
      break;
    }
    case 20: case 21: {
      double gew = basis == 20 ? e_.gewicht20 : e_.gewicht21;
      if (GewichtUmrechnen(appl_, wertText, Feld(kond, kKondition, 37), e_.gewichtsEinheit, gew) != 0)
        return Fehler(51);
      break;
    }
    default:
      if (scan_) return Uebergehen();
      return Fehler(90);
  }

  SCString schluessel = frame::fields::BlankRecord(kStaffel);
  for (long f = 1; f <= 5; ++f) FeldSetzen(schluessel, kStaffel, f, Feld(kond, kKondition, f));
  FeldSetzen(schluessel, kStaffel, 6, Zahl(kStaffel, 6, static_cast<double>(periode)));
  FeldSetzen(schluessel, kStaffel, 7, wertText);
  SCString staffel;
  switch (StaffelSuchen(kStaffel, schluessel, kond, periode, bisKz, wertText, false, staffel)) {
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
  if (st == 32) {
    // Nothing at or after the key: the condition's scales, if any, end the
    // table; the cursor stands at its end, so the previous record is read as
    // after a scale of another condition.
    staffel = schluessel;
    pruef = bis != 0 ? 9 : 1;
  } else if (st != 0 && st != 10) {
    a_.dbStatus = st;
    return Staffelfund::Fehler;
  } else {
    pruef = StaffelPruefen(staffel, kond, periode, bis, wertText, vertrag);
    if (st == 0) return pruef == 0 ? Staffelfund::Nehmen : Staffelfund::Uebergehen;
  }
  switch (pruef) {
    case 0: return Staffelfund::Nehmen;
    case 8: return staffelBis_ ? Staffelfund::Kandidat : Staffelfund::Uebergehen;
    case 1:
    case 9: {
      st = DbsFetchPrev(appl_, rtStaffel, 0, 1, staffel, isn);
      if (st == 17) return Staffelfund::Uebergehen;
      if (st != 0 && st != 18) {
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
  double u = FeldWert(kond, rtKond, 12);
  if (u == 0) u = 1;
  double q = std::trunc(FeldWert(kond, rtKond, 13));
  if (q == 0) q = 1;
  s = u;
  p = q;
  waehrungsEinheit = 1;
  if (preisEinheitU_ != Normiert(Feld(kond, rtKond, 10))) {
    SCString preisEinheit = IstLeer(e_.preisEinheit) ? e_.mengenEinheit : e_.preisEinheit;
    if (EinheitenFaktor(appl_, preisEinheit, teil, s, p) != 0) return 54;
    r = r * s / u / q * p;
  }
  SCString kondWaehrung = Feld(kond, rtKond, 9);
  if (Normiert(kondWaehrung) != Normiert(e_.waehrungsCode)) {
    SCString heimat = SCGlbVar::GetText("GV_lwkz", 0);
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
  if (WertFormatieren(appl_, kStaffel, 10, r, text) != 0) return 52;
  r = _iSCB2C::VAL(text);
  return 0;
}

// Price, net price and discount of a condition on its scale; accepted, passed
// over, or (fallback candidate) remembered and the answer reset.
Schritt Suche::Bewerten(const SCString& kond, const SCString& staffel, bool kandidat) {
  bool preisKz = FeldWert(kond, kKondition, 14) != 0;
  bool rabattKz = FeldWert(kond, kKondition, 15) != 0;
  long code = 0;
  double r = 0, s = 1, p = 1;
  long we = 1;
  if (preisKz) {
    r = FeldWert(staffel, kStaffel, 10);
    if (long f = PreisUmrechnen(kond, kKondition, e_.teileNr, r, s, p, we)) return Fehler(f);
    if (r == 0) {
      if (scan_) return Uebergehen();
      code = 2;
    }
  }
  double v = r;
  if (rabattKz) {
    double d = FeldWert(staffel, kStaffel, 9);
    if (d != 0) v = (100 - d) * r / 100;
    else code += 1;
  }
  if (scan_ && angenommen_) {
    if (scanArt_ == 2 && v > a_.nettoPreis) return Uebergehen();
    if (scanArt_ == 3 && v < a_.nettoPreis) return Uebergehen();
  }
  if (long f = AusgabeFuellen(kond, kKondition, staffel, kStaffel, preisKz, rabattKz, r, s, p, we, v, false))
    return Fehler(f);
  if (kandidat) {
    double preis = 0;
    if (r != 0) {
      SCString text;
      if (WertFormatieren(appl_, kStaffel, 10, r, text) == 0) preis = _iSCB2C::VAL(text);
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
    if (WertFormatieren(appl_, kStaffel, 10, r, a_.preisText) != 0) return 52;
    a_.preis = a_.nettoPreis = _iSCB2C::VAL(a_.preisText);
    a_.faktor12 = s;
    if (WertFormatieren(appl_, kKondition, 12, s, a_.faktor12Text) != 0) return 52;
    a_.waehrungsEinheit = waehrungsEinheit;
    if (WertFormatieren(appl_, kWaehrung, 5, static_cast<double>(waehrungsEinheit), a_.waehrungsEinheitText) != 0)
      return 52;
    a_.faktor13 = p;
    if (WertFormatieren(appl_, kKondition, 13, p, a_.faktor13Text) != 0) return 52;
  }
  if (vertrag) {
    // Contract prices carry their discount beside the price; nothing is deducted.
    a_.rabattGefunden = 1;
    a_.rabatt = frame::fields::HasField(rtStaffel, 18) ? FeldWert(staffel, rtStaffel, 18) : 0;
    if (WertFormatieren(appl_, kStaffel, 9, a_.rabatt, a_.rabattText) != 0) return 52;
  } else if (rabattKz) {
    a_.rabattGefunden = 1;
    a_.rabattText = Feld(staffel, rtStaffel, 9);
    a_.rabatt = _iSCB2C::VAL(a_.rabattText);
  } else {
    a_.rabattGefunden = 0;
    a_.rabatt = 0;
    if (WertFormatieren(appl_, kStaffel, 9, 0, a_.rabattText) != 0) return 52;
  }
  if (frame::fields::HasField(rtStaffel, 29)) {
    a_.wert29Text = Feld(staffel, rtStaffel, 29);
    a_.wert29 = _iSCB2C::VAL(a_.wert29Text);
  }
  a_.nettoPreis = vertrag ? a_.preis : v;
  a_.kennzeichen16 = frame::fields::HasField(rtKond, 16) && FeldWert(kond, rtKond, 16) != 0 ? 1 : 0;
  a_.konditionsSatz = kond;
  a_.staffelSatz = staffel;
  a_.preisQuelle = vertrag ? 10 : 6;
  a_.konditionsTyp = static_cast<long>(FeldWert(kond, rtKond, 8));
  return 0;
}

}  // namespace

long EKA_Kond_Get(EAEKA_Kond_Eing& eing, EAEKA_Kond_Ausg& ausg) {
  SCGlbVarSTRING lwkz;
  lwkz.Use("GV_lwkz", 0);
  Suche suche(eing, ausg);
  return suche.Ausfuehren();
}
