// The end of a position group in an order reconciliation: the sums of the
// follow-up lines (call-offs of a G line, components of a set) and what a
// group's end corrects in its head line and head disposition.
#include "frame/fields.h"
#include "reconciliation_run.h"
#include "runlib/b2c.h"
#include "runlib/dbs.h"
#include "runlib/ini.h"

namespace hookfn::recon {

using namespace frame::fields;

void Run::FolgezeileSummieren() {
  if (zeilentyp_ == kK && abrufauftrag_) {
    SCString v;
    inst_.GetIni(v, "SLSDOC", "GZ-RestOhneE20");
    const bool ohneE20 = UpperCp850(v) == "Y";
    const double faktor = Or1(FieldNumberIfDefined(dispo_, rtype::DISPOSATZ, 34));
    // Each product is rounded to the quantity format of the part master.
    auto addieren = [&](double& summe, long feld) {
      double produkt = FieldNumberIfDefined(dispo_, rtype::DISPOSATZ, feld) * faktor;
      double gerundet = produkt;
      if (!RoundToField(appl_, gerundet, rtype::TEILESTAMM, 15)) {
        Fehler(8, feld, produkt);
        gerundet = produkt;
      }
      summe += gerundet;
    };
    if (!(ohneE20 && FieldChar1IfDefined(dispo_, rtype::DISPOSATZ, 1) == 'E' &&
          MidClipped(FieldTextIfDefined(dispo_, rtype::DISPOSATZ, 2), 1, 2).str() < "40"))
      addieren(abrufMenge_, 22);
    addieren(abruf25_, 25);
    addieren(abruf27_, 27);
  } else if (zeilentyp_ == kS) {
    if (FieldChar1IfDefined(kopfZeile_, rtype::POSITION, 46) != FieldChar1IfDefined(zeile_, rtype::POSITION, 46))
      Fehler(29, 46, 0);
    if (FieldChar1IfDefined(kopfZeile_, rtype::POSITION, 57) != FieldChar1IfDefined(zeile_, rtype::POSITION, 57))
      Fehler(29, 57, 0);
    setWert_ += FieldNumberIfDefined(zeile_, rtype::POSITION, 50);
    setRohertrag_ += FieldNumberIfDefined(zeile_, rtype::POSITION, 51);
    setBrutto_ += FieldNumberIfDefined(zeile_, rtype::POSITION, 78);
  }
}

void Run::GruppeAbschliessen(bool naechsteDa, const SCString& naechste) {
  if (gruppentyp_ == kG && abrufauftrag_)
    GZeileAbschliessen(naechsteDa, naechste);
  else if (gruppentyp_ == kK)
    SetAbschliessen(naechsteDa, naechste);
}

void Run::GZeileAbschliessen(bool naechsteDa, const SCString& naechste) {
  // A G line without a disposition record has no call-off quantities to
  // correct (its missing disposition is already an error entry).
  if (IsBlank(kopfDispoGelesen_)) return;
  SCString& F = kopfDispo_;
  const double faktor = Or1(FieldNumberIfDefined(F, rtype::DISPOSATZ, 34));
  const long felder[3] = {23, 25, 27};
  const double neu[3] = {FieldNumberIfDefined(F, rtype::DISPOSATZ, 22) - abrufMenge_ / faktor, abruf25_ / faktor,
                         abruf27_ / faktor};
  for (int i = 0; i < 3; ++i) {
    double gerundet = neu[i];
    SCString text;
    if (!RoundToField(appl_, gerundet, rtype::TEILESTAMM, 15) ||
        !FormatForField(appl_, gerundet, rtype::DISPOSATZ, felder[i], text)) {
      Fehler(8, felder[i], neu[i]);
      continue;
    }
    if (_iSCB2C::VAL(text) != FieldNumberIfDefined(F, rtype::DISPOSATZ, felder[i])) Fehler(9, felder[i], gerundet);
    PutFieldIfDefined(F, rtype::DISPOSATZ, felder[i], text);
  }

  SCString v;
  inst_.GetIni(v, "SLSDOC", "GZ-VZausMng");
  if (UpperCp850(v) == "Y" && modus_ != 2 && modus_ != 5) {
    const double f22 = FieldNumberIfDefined(F, rtype::DISPOSATZ, 22),
                 f25 = FieldNumberIfDefined(F, rtype::DISPOSATZ, 25),
                 f27 = FieldNumberIfDefined(F, rtype::DISPOSATZ, 27);
    std::string zustand;
    if (f27 <= 0) {
      if (f22 <= f25)
        zustand = "60";
      else if (f25 > 0)
        zustand = "40";
    } else {
      zustand = f22 > f25 ? "50" : "60";
    }
    if (!zustand.empty()) {
      PutFieldIfDefined(kopfZeile_, rtype::POSITION, 3, zustand);
      KopfzeileSchreiben(naechsteDa, naechste);
    }
  }
  if (DispoSchreibenWennGeaendert(F, kopfDispoGelesen_, dispo_) == -1) abbruch_ = -1;
}

void Run::SetAbschliessen(bool naechsteDa, const SCString& naechste) {
  SCString& H = kopfZeile_;
  SCString& F = kopfDispo_;
  SCString var("N");
  IniQueryValue("SLSDOC", "VARKZEIL", var);
  const bool traegt = FieldChar1IfDefined(H, rtype::POSITION, 57) == '1';
  if (UpperCp850(var) != "Y" && traegt) return;
  bool ausnahme = false;
  if (parameterSchalter_) {
    SCString teil;
    ausnahme = TeilLesen(FieldTextIfDefined(H, rtype::POSITION, 13), teil) &&
               FieldChar1IfDefined(teil, rtype::TEILESTAMM, 40) == '1';
  }
  if (traegt && !ausnahme) return;

  // Value, gross profit and gross value are the sums of the S lines.
  const long felder[3] = {50, 51, 78};
  const double summen[3] = {setWert_, setRohertrag_, setBrutto_};
  for (int i = 0; i < 3; ++i) {
    SCString text;
    long rc = SetwertPruefen(felder[i], summen[i], text);
    if (rc == 30 || rc == 31) Fehler(rc, felder[i], summen[i]);
    PutFieldIfDefined(H, rtype::POSITION, felder[i], text);
  }

  const double pe = Or1(FieldNumberIfDefined(F, rtype::DISPOSATZ, 37)),
               rabatt = FieldNumberIfDefined(F, rtype::DISPOSATZ, 39),
               menge = FieldNumberIfDefined(F, rtype::DISPOSATZ, 22);
  // Rounds v to the format of a part-master field and writes it into the
  // target field; a value that does not fit is error 31 with fehlerFeld.
  auto setzen = [&](SCString& ziel, long rt, long feld, double wert, long formatFeld, long fehlerFeld) {
    double g = wert;
    SCString text;
    if (!RoundToField(appl_, g, rtype::TEILESTAMM, formatFeld) || !FormatForField(appl_, g, rt, feld, text)) {
      Fehler(31, fehlerFeld, wert);
      return;
    }
    PutFieldIfDefined(ziel, rt, feld, text);
  };
  if (menge != 0) {
    double preis = FieldNumberIfDefined(H, rtype::POSITION, 50) * pe / menge / (1 - rabatt / 100);
    if (preis < 0) preis = 0;
    setzen(H, rtype::POSITION, 23, preis, 22, 23);
  }

  OverwriteFieldStartIfDefined(H, rtype::POSITION, 22, "1");
  const double rest = FieldNumberIfDefined(F, rtype::DISPOSATZ, 26);
  const bool erledigt = FieldChar1IfDefined(F, rtype::DISPOSATZ, 1) == 'E';
  if ((menge == rest || rest == 0) && !erledigt) {
    PutFieldIfDefined(H, rtype::POSITION, 25, FieldTextIfDefined(H, rtype::POSITION, 50));
  } else {
    double m = erledigt ? 0 : rest;
    double restwert = FieldNumberIfDefined(H, rtype::POSITION, 23) * m / pe;
    restwert = restwert - rabatt * restwert / 100;
    setzen(H, rtype::POSITION, 25, restwert, 27, 25);
    OverwriteFieldStartIfDefined(H, rtype::POSITION, 22, "0");
  }

  setzen(F, rtype::DISPOSATZ, 36, InHauswaehrung(H, FieldNumberIfDefined(H, rtype::POSITION, 23)), 22, 36);
  setzen(H, rtype::POSITION, 24, InHauswaehrung(H, FieldNumberIfDefined(H, rtype::POSITION, 25)), 27, 24);

  if (modus_ == 2 || modus_ == 5) return;
  KopfzeileSchreiben(naechsteDa, naechste);
  if (DispoSchreibenWennGeaendert(F, kopfDispoGelesen_, dispo_) == -1) abbruch_ = -1;
}

void Run::KopfzeileSchreiben(bool naechsteDa, const SCString& naechste) {
  if (abbruch_ == -1 || kopfZeile_ == kopfZeileGelesen_) return;
  SCString gespeichert = kopfZeileGelesen_;
  ULONG isn = 0;
  ULONG st = DbsSelect(appl_, rtype::POSITION, 1, 1, gespeichert, isn);
  if (st != dbs::kOk) {
    SysFehler(st);
    abbruch_ = -1;
    return;
  }
  OverwriteFieldStartIfDefined(kopfZeile_, rtype::POSITION, 5, datum6_);
  st = DbsUpdate(appl_, rtype::POSITION, kopfZeile_, isn, 0);
  if (st != dbs::kOk && st != 42 && st != 44) {
    SysFehler(st);
    abbruch_ = -1;
    return;
  }
  if (naechsteDa) {
    SCString n = naechste;
    ULONG nisn = 0;
    st = DbsSelect(appl_, rtype::POSITION, 0, 1, n, nisn);
    if (st != dbs::kOk) {
      SysFehler(st);
      abbruch_ = -1;
    }
  }
}

}  // namespace hookfn::recon
