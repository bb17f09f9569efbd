// The end of a position group in an order reconciliation: the sums of the
// follow-up lines (call-offs of a G line, components of a set) and what a
// group's end corrects in its head line and head disposition.
#include "reconciliation_run.h"
#include "runlib/b2c.h"
#include "runlib/dbs.h"
#include "runlib/ini.h"

namespace hookfn::recon {

void Run::FolgezeileSummieren() {
  if (zeilentyp_ == kK && abrufauftrag_) {
    SCString v;
    inst_.GetIni(v, "SLSDOC", "GZ-RestOhneE20");
    const bool ohneE20 = Upper(v.str()) == "Y";
    const double faktor = Or1(Num(dispo_, kDispo, 34));
    // Each product is rounded to the quantity format of the part master.
    auto addieren = [&](double& summe, long feld) {
      double produkt = Num(dispo_, kDispo, feld) * faktor;
      double gerundet = produkt;
      if (!RoundToField(appl_, gerundet, kPart, 15)) {
        Fehler(8, feld, produkt);
        gerundet = produkt;
      }
      summe += gerundet;
    };
    if (!(ohneE20 && Ch1(dispo_, kDispo, 1) == 'E' && Fld(dispo_, kDispo, 2).substr(0, 2) < "40"))
      addieren(abrufMenge_, 22);
    addieren(abruf25_, 25);
    addieren(abruf27_, 27);
  } else if (zeilentyp_ == kS) {
    if (Ch1(kopfZeile_, kLine, 46) != Ch1(zeile_, kLine, 46)) Fehler(29, 46, 0);
    if (Ch1(kopfZeile_, kLine, 57) != Ch1(zeile_, kLine, 57)) Fehler(29, 57, 0);
    setWert_ += Num(zeile_, kLine, 50);
    setRohertrag_ += Num(zeile_, kLine, 51);
    setBrutto_ += Num(zeile_, kLine, 78);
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
  if (IsBlank(kopfDispoGelesen_.str())) return;
  SCString& F = kopfDispo_;
  const double faktor = Or1(Num(F, kDispo, 34));
  const long felder[3] = {23, 25, 27};
  const double neu[3] = {Num(F, kDispo, 22) - abrufMenge_ / faktor, abruf25_ / faktor, abruf27_ / faktor};
  for (int i = 0; i < 3; ++i) {
    double gerundet = neu[i];
    std::string text;
    if (!RoundToField(appl_, gerundet, kPart, 15) || !FormatForField(appl_, gerundet, kDispo, felder[i], text)) {
      Fehler(8, felder[i], neu[i]);
      continue;
    }
    if (_iSCB2C::VAL(SCString(text)) != Num(F, kDispo, felder[i])) Fehler(9, felder[i], gerundet);
    SetFld(F, kDispo, felder[i], text);
  }

  SCString v;
  inst_.GetIni(v, "SLSDOC", "GZ-VZausMng");
  if (Upper(v.str()) == "Y" && modus_ != 2 && modus_ != 5) {
    const double f22 = Num(F, kDispo, 22), f25 = Num(F, kDispo, 25), f27 = Num(F, kDispo, 27);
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
      SetFld(kopfZeile_, kLine, 3, zustand);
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
  const bool traegt = Ch1(H, kLine, 57) == '1';
  if (Upper(var.str()) != "Y" && traegt) return;
  bool ausnahme = false;
  if (parameterSchalter_) {
    SCString teil;
    ausnahme = TeilLesen(Fld(H, kLine, 13), teil) && Ch1(teil, kPart, 40) == '1';
  }
  if (traegt && !ausnahme) return;

  // Value, gross profit and gross value are the sums of the S lines.
  const long felder[3] = {50, 51, 78};
  const double summen[3] = {setWert_, setRohertrag_, setBrutto_};
  for (int i = 0; i < 3; ++i) {
    std::string text;
    long rc = SetwertPruefen(felder[i], summen[i], text);
    if (rc == 30 || rc == 31) Fehler(rc, felder[i], summen[i]);
    SetFld(H, kLine, felder[i], text);
  }

  const double pe = Or1(Num(F, kDispo, 37)), rabatt = Num(F, kDispo, 39), menge = Num(F, kDispo, 22);
  // Rounds v to the format of a part-master field and writes it into the
  // target field; a value that does not fit is error 31 with fehlerFeld.
  auto setzen = [&](SCString& ziel, long rt, long feld, double wert, long formatFeld, long fehlerFeld) {
    double g = wert;
    std::string text;
    if (!RoundToField(appl_, g, kPart, formatFeld) || !FormatForField(appl_, g, rt, feld, text)) {
      Fehler(31, fehlerFeld, wert);
      return;
    }
    SetFld(ziel, rt, feld, text);
  };
  if (menge != 0) {
    double preis = Num(H, kLine, 50) * pe / menge / (1 - rabatt / 100);
    if (preis < 0) preis = 0;
    setzen(H, kLine, 23, preis, 22, 23);
  }

  SetFldStart(H, kLine, 22, "1");
  const double rest = Num(F, kDispo, 26);
  const bool erledigt = Ch1(F, kDispo, 1) == 'E';
  if ((menge == rest || rest == 0) && !erledigt) {
    SetFld(H, kLine, 25, Fld(H, kLine, 50));
  } else {
    double m = erledigt ? 0 : rest;
    double restwert = Num(H, kLine, 23) * m / pe;
    restwert = restwert - rabatt * restwert / 100;
    setzen(H, kLine, 25, restwert, 27, 25);
    SetFldStart(H, kLine, 22, "0");
  }

  setzen(F, kDispo, 36, InHauswaehrung(H, Num(H, kLine, 23)), 22, 36);
  setzen(H, kLine, 24, InHauswaehrung(H, Num(H, kLine, 25)), 27, 24);

  if (modus_ == 2 || modus_ == 5) return;
  KopfzeileSchreiben(naechsteDa, naechste);
  if (DispoSchreibenWennGeaendert(F, kopfDispoGelesen_, dispo_) == -1) abbruch_ = -1;
}

void Run::KopfzeileSchreiben(bool naechsteDa, const SCString& naechste) {
  if (abbruch_ == -1 || kopfZeile_ == kopfZeileGelesen_) return;
  SCString gespeichert = kopfZeileGelesen_;
  ULONG isn = 0;
  ULONG st = DbsSelect(appl_, kLine, 1, 1, gespeichert, isn);
  if (st != 0) {
    SysFehler(st);
    abbruch_ = -1;
    return;
  }
  SetFldStart(kopfZeile_, kLine, 5, datum6_);
  st = DbsUpdate(appl_, kLine, kopfZeile_, isn, 0);
  if (st != 0 && st != 42 && st != 44) {
    SysFehler(st);
    abbruch_ = -1;
    return;
  }
  if (naechsteDa) {
    SCString n = naechste;
    ULONG nisn = 0;
    st = DbsSelect(appl_, kLine, 0, 1, n, nisn);
    if (st != 0) {
      SysFehler(st);
      abbruch_ = -1;
    }
  }
}

}  // namespace hookfn::recon
