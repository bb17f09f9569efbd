// The per-line steps of an order reconciliation: line type, sequence, set,
// consignment and disposition checks with the header's processing state;
// the recomputation of the line values; the raw price and gross profit; the
// order sums with surcharge lines and position-group discounts.
#include "euro/euro.h"
#include "frame/fields.h"
#include "reconciliation_run.h"
#include "runlib/b2c.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/ini.h"

namespace hookfn::recon {

using namespace frame::fields;

// ---------------------------------------------------------------- checks

bool Run::ZeilenPruefen() {
  const char art = FieldChar1IfDefined(zeile_, rtype::POSITION, 1);
  zeilentyp_ = kNone;
  if (art != ' ')
    for (long i = 1; i <= 7 && zeilentyp_ == kNone; ++i)
      if (zeilenart_[static_cast<size_t>(i)] == art) zeilentyp_ = i;
  if (zeilentyp_ == kNone) {
    Fehler(1);
    return false;
  }
  const long t = zeilentyp_;
  if (gruppentyp_ == -1) gruppentyp_ = t;

  // Order kind of the line.
  const SCString kopfArt = FieldTextIfDefined(kopf_, kHead, 6);
  const SCString zeilenArt = FieldTextIfDefined(zeile_, rtype::POSITION, 8);
  if (MidClipped(zeilenArt, 1, kopfArt.GetLength()) != kopfArt) {
    bool zeileAbschlag = CharAt(rest_, 29) != ' ' && CharAt(zeilenArt, 2) == CharAt(rest_, 29);
    if (modus_ == 1 && abschlagKopf_ && !zeileAbschlag && t != kA) {
      PutFieldIfDefined(zeile_, rtype::POSITION, 47, "0");
      if (folgeKz_ == 0) PutFieldIfDefined(kopfZeile_, rtype::POSITION, 47, "0");
    }
    Fehler(2);
  }

  // Which line types may head a position or follow in it.
  if (folgeKz_ != 0) {
    switch (t) {
      case kK:
        if (!(abrufauftrag_ && gruppentyp_ == kG)) Fehler(16);
        break;
      case kS:
        if (gruppentyp_ != kK) Fehler(17);
        break;
      case kG:
        Fehler(18);
        break;
      case kZ:
        if (gruppentyp_ == kG) {
          if (FieldChar1IfDefined(letzteK_, rtype::POSITION, 1) != zeilenart_[kK]) Fehler(19);
        } else if (gruppentyp_ != kK) {
          Fehler(19);
        }
        break;
      case kA:
        Fehler(20);
        break;
      case kF:
        if (abrufauftrag_) Fehler(21);
        break;
      default:
        break;
    }
  } else {
    switch (t) {
      case kK:
        if (abrufauftrag_) Fehler(11);
        break;
      case kS:
        Fehler(12);
        break;
      case kG:
        if (!abrufauftrag_) Fehler(13);
        break;
      case kZ:
        Fehler(14);
        break;
      case kA:
        if (!abschlagKopf_) Fehler(15);
        break;
      default:
        break;
    }
  }

  // Set flags of K lines: a K line whose position has S lines heads a set.
  if (t == kK) {
    letzteK_ = zeile_;
    ZuschlagAnzahl = 0;
    SCString s = zeile_;
    PutFieldIfDefined(s, rtype::POSITION, 1, SCString(zeilenart_[kS]));
    ULONG isn = 0;
    ULONG st = DbsSelect(appl_, rtype::POSITION, 0, 3, s, isn);
    // Nothing at or after the key (32) only means that there is no set
    // component; every other status is a database error.
    if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound) {
      SysFehler(st);
      abbruch_ = -1;
      return false;
    }
    bool setkopf = (st == dbs::kOk || st == dbs::kNextDelivered) &&
                   FieldChar1IfDefined(s, rtype::POSITION, 1) == zeilenart_[kS] &&
                   FieldTextIfDefined(s, rtype::POSITION, 10) == FieldTextIfDefined(zeile_, rtype::POSITION, 10) &&
                   FieldTextIfDefined(s, rtype::POSITION, 11) == FieldTextIfDefined(zeile_, rtype::POSITION, 11) &&
                   FieldChar1IfDefined(s, rtype::POSITION, 9) == praefix_;
    if (setkopf) setKomponente_ = s;
    if (setkopf && FieldChar1IfDefined(zeile_, rtype::POSITION, 46) == '2')
      Fehler(22);
    else if (!setkopf && (FieldChar1IfDefined(zeile_, rtype::POSITION, 46) != '2' ||
                          FieldChar1IfDefined(zeile_, rtype::POSITION, 57) != '1'))
      Fehler(23);
  }

  if (t == kK || t == kS || t == kG) {
    // Consignment store.
    if (konsiAuftrag_) {
      if (IsBlank(FieldTextIfDefined(zeile_, rtype::POSITION, 16))) Fehler(41);
    } else if (!IsBlank(FieldTextIfDefined(zeile_, rtype::POSITION, 16))) {
      Fehler(42);
    }

    // Disposition record of the line.
    SCString d = BlankRecord(rtype::DISPOSATZ);
    PutFieldIfDefined(d, rtype::DISPOSATZ, 9, FieldTextIfDefined(zeile_, rtype::POSITION, 9));
    PutFieldIfDefined(d, rtype::DISPOSATZ, 11, FieldTextIfDefined(kopf_, kHead, 1));
    PutFieldIfDefined(d, rtype::DISPOSATZ, 12, FieldTextIfDefined(zeile_, rtype::POSITION, 11));
    PutFieldIfDefined(d, rtype::DISPOSATZ, 40, FieldTextIfDefined(zeile_, rtype::POSITION, 12));
    ULONG isn = 0;
    ULONG st = DbsSelect(appl_, rtype::DISPOSATZ, 0, 4, d, isn);
    if (st != dbs::kOk) {
      dispo_ = BlankRecord(rtype::DISPOSATZ);
      dispoDa_ = false;
      dispoIsn_ = 0;
      if (folgeKz_ == 0) kopfDispo_ = kopfDispoGelesen_ = dispo_;
      Fehler(3);
    } else {
      dispo_ = d;
      dispoDa_ = true;
      dispoIsn_ = isn;
      if (folgeKz_ == 0) kopfDispo_ = kopfDispoGelesen_ = d;
      const SCString zustand = MidClipped(FieldTextIfDefined(dispo_, rtype::DISPOSATZ, 2), 1, 2);
      char s46 = FieldChar1IfDefined(zeile_, rtype::POSITION, 46);
      if ((t == kK && s46 < '1') || (t == kS && s46 > '0')) {
        if (zustand != "02") Fehler(6);
      } else if (t == kK || t == kS) {
        if (gutschrift_) {
          if (zustand != "01") Fehler(5);
        } else if (zustand != FieldTextIfDefined(zeile_, rtype::POSITION, 3)) {
          Fehler(7);
        }
      } else if (zustand != "08") {  // G line
        Fehler(4);
      }
      if (FieldTextIfDefined(dispo_, rtype::DISPOSATZ, 1) != FieldTextIfDefined(zeile_, rtype::POSITION, 2)) Fehler(10);
      // Store and project come from the disposition.
      if (TrimBlanksRight(FieldTextIfDefined(zeile_, rtype::POSITION, 52)) !=
          TrimBlanksRight(FieldTextIfDefined(dispo_, rtype::DISPOSATZ, 8)))
        Fehler(38);
      if (TrimBlanksRight(FieldTextIfDefined(zeile_, rtype::POSITION, 55)) !=
          TrimBlanksRight(FieldTextIfDefined(dispo_, rtype::DISPOSATZ, 18)))
        Fehler(43);
    }
  } else {
    dispo_ = BlankRecord(rtype::DISPOSATZ);
    dispoDa_ = false;
    dispoIsn_ = 0;
  }

  if (t == kK || t == kS || t == kG || t == kA || t == kF) {
    typisierteZeile_ = 1;
    char erl = FieldChar1IfDefined(zeile_, rtype::POSITION, 2);
    if (erl == ' ') alleErledigt_ = 0;
    if (t == kA && erl == 'E' && FieldTextIfDefined(zeile_, rtype::POSITION, 3) == "60") alleErledigt_ = 0;
  }

  // Processing state of the header.
  bool zustandZaehlt = t == kK || t == kS;
  if (t == kG) {
    SCString v;
    inst_.GetIni(v, "SLSDOC", "GZ-VZkopf");
    zustandZaehlt = UpperCp850(v) == "Y";
  }
  if (zustandZaehlt) {
    char s57 = FieldChar1IfDefined(zeile_, rtype::POSITION, 57);
    bool erledigt = FieldChar1IfDefined(zeile_, rtype::POSITION, 2) == 'E';
    const SCString z = FieldTextIfDefined(zeile_, rtype::POSITION, 3);
    bool zaehlen = true;
    if ((t == kK && s57 == '0') || (t == kS && s57 == '1'))
      zaehlen = false;
    else if (erledigt && z < erledigtSchwelle_)
      zaehlen = false;
    else if (kopfTyp_ != rtype::AUFTRAGSKOPF && FieldChar1IfDefined(zeile_, rtype::POSITION, 84) == '1')
      zaehlen = false;
    if (zaehlen) {
      ++gezaehlteZeilen_;
      if (z > hoechsterZustand_) hoechsterZustand_ = z;
      if (z < niedrigsterZustand_) niedrigsterZustand_ = z;
      if (!(kopfTyp_ == rtype::AUFTRAGSKOPF && erledigt && z.str() < "60") && z < niedrigsterOffen_)
        niedrigsterOffen_ = z;
    }
  }
  return true;
}

// ---------------------------------------------------------------- values

bool Run::TeilLesen(const SCString& teil, SCString& rec) {
  const SCString nr = MidClipped(teil, 1, 25);
  if (!teilGelesen_ || nr != teilNr_) {
    teilSatz_ = BlankRecord(rtype::TEILESTAMM);
    PutFieldIfDefined(teilSatz_, rtype::TEILESTAMM, 3, nr);
    ULONG isn = 0;
    teilDa_ = DbsSelect(appl_, rtype::TEILESTAMM, 0, 1, teilSatz_, isn) == dbs::kOk;
    if (!teilDa_) teilSatz_ = BlankRecord(rtype::TEILESTAMM);
    teilNr_ = nr;
    teilGelesen_ = true;
  }
  rec = teilSatz_;
  return teilDa_;
}

double Run::InHauswaehrung(const SCString& line, double betrag) {
  double ergebnis = betrag;
  EUR_Waeh(appl_, SCString(FieldTextIfDefined(line, rtype::POSITION, 21)), SCString(lwkz_),
           Or1(FieldNumberIfDefined(line, rtype::POSITION, 20)), betrag, 1, ergebnis);
  return ergebnis;
}

void Run::PositionswerteAbgleichen() {
  zurueckgestellt_ = 1;
  const long t = zeilentyp_;
  const char s57 = FieldChar1IfDefined(zeile_, rtype::POSITION, 57);

  // Net value of the line in field 112.
  if (nettoSchalter_ && (t == kK || t == kS)) {
    if (t == kK && s57 == '1') {
      if (FieldTextIfDefined(zeile_, rtype::POSITION, 112) != FieldTextIfDefined(zeile_, rtype::POSITION, 50)) {
        PutFieldIfDefined(zeile_, rtype::POSITION, 112, FieldTextIfDefined(zeile_, rtype::POSITION, 50));
        PositionSchreiben(zeile_);
        letzteK_ = zeile_;
      }
    } else if (t == kK || s57 != '0') {
      if (FieldNumberIfDefined(zeile_, rtype::POSITION, 112) != 0) {
        PutFieldIfDefined(zeile_, rtype::POSITION, 112,
                          FeldwertFormatieren(applU_, inst_, data_, 0, rtype::POSITION, 112, "", ""));
        PositionSchreiben(zeile_);
        if (t == kK) letzteK_ = zeile_;
      }
    }
  }

  const bool voll = ruhig_ || modus_ == 5 || ((modus_ == 2 || modus_ == 3) && (optionen_ & 1));
  const double menge = FieldNumberIfDefined(dispo_, rtype::DISPOSATZ, 22);
  const double preis = FieldNumberIfDefined(zeile_, rtype::POSITION, 23);
  const double pe = Or1(FieldNumberIfDefined(dispo_, rtype::DISPOSATZ, 37));
  const double rabatt = FieldNumberIfDefined(dispo_, rtype::DISPOSATZ, 39);

  if (!voll) {
    // Fill-in rule: only a missing gross value is computed.
    if ((t == kK || t == kS || t == kG) && FieldNumberIfDefined(zeile_, rtype::POSITION, 78) == 0 && menge != 0)
      PruefenUndSetzen(78, preis * menge / pe);
    return;
  }

  const SCString zeileKopie = zeile_, dispoKopie = dispo_;
  if (t == kZ) {
    if (FieldNumberIfDefined(zeile_, rtype::POSITION, 30) != 0) {
      if (FieldNumberIfDefined(zeile_, rtype::POSITION, 25) != 0) {
        PruefenUndSetzen(28, FieldNumberIfDefined(zeile_, rtype::POSITION, 25) *
                                 FieldNumberIfDefined(zeile_, rtype::POSITION, 30) / 100);
        PruefenUndSetzen(29, InHauswaehrung(zeile_, FieldNumberIfDefined(zeile_, rtype::POSITION, 28)));
      }
      if (zeile_ != zeileKopie) PositionSchreiben(zeile_);
    }
    return;
  }

  bool qualifiziert = t == kS || t == kG || (t == kK && s57 == '1');
  if (!qualifiziert && t == kK && parameterSchalter_) {
    SCString v("N");
    IniQueryValue("SLSDOC", "VARKZEIL", v);
    SCString teil;
    if (UpperCp850(v) == "Y" && TeilLesen(FieldTextIfDefined(zeile_, rtype::POSITION, 13), teil) &&
        FieldChar1IfDefined(teil, rtype::TEILESTAMM, 40) == '1')
      qualifiziert = true;
  }
  if (!qualifiziert) return;

  if (menge != 0) PruefenUndSetzen(78, preis * menge / pe);
  OverwriteFieldStartIfDefined(zeile_, rtype::POSITION, 22, "0");

  // Net unit price in home currency (only for a line with a disposition).
  if (dispoDa_) {
    double r = InHauswaehrung(zeile_, preis);
    double x = r - r * rabatt / 100;
    SCString text;
    if (!FormatForField(appl_, x, rtype::DISPOSATZ, 36, text)) {
      Fehler(36, 36, x);
    } else {
      if (FieldNumberIfDefined(dispo_, rtype::DISPOSATZ, 36) != _iSCB2C::VAL(SCString(text))) Fehler(37, 36, x, text);
      PutFieldIfDefined(dispo_, rtype::DISPOSATZ, 36, text);
    }
  }

  // Remaining values.
  const double rest = FieldNumberIfDefined(dispo_, rtype::DISPOSATZ, 26);
  const double q = t == kG ? menge : rest;
  if (q != 0) {
    double x = preis * q / pe;
    x = x - rabatt * x / 100;
    PruefenUndSetzen(25, x);
    PruefenUndSetzen(24, InHauswaehrung(zeile_, FieldNumberIfDefined(zeile_, rtype::POSITION, 25)));
  }

  // Line value.
  if (rest != 0 &&
      FieldTextIfDefined(dispo_, rtype::DISPOSATZ, 26) == FieldTextIfDefined(dispo_, rtype::DISPOSATZ, 22) &&
      FieldChar1IfDefined(dispo_, rtype::DISPOSATZ, 1) != 'E') {
    PutFieldIfDefined(zeile_, rtype::POSITION, 50, FieldTextIfDefined(zeile_, rtype::POSITION, 25));
  } else if (menge != 0) {
    double x = preis * menge / pe;
    x = x - rabatt * x / 100;
    PruefenUndSetzen(50, x);
  }

  if (nettoSchalter_ && t == kK && s57 == '1') {
    PutFieldIfDefined(zeile_, rtype::POSITION, 112, FieldTextIfDefined(zeile_, rtype::POSITION, 50));
    letzteK_ = zeile_;
  }
  if (zeile_ != zeileKopie) PositionSchreiben(zeile_);
  if (dispo_ != dispoKopie) DispoSchreiben(dispo_);
}

// ---------------------------------------------------------------- gross profit

void Run::RohertragAbgleichen() {
  if (!(modus_ == 2 || modus_ == 3) || !(optionen_ & 2)) return;
  const long t = zeilentyp_;
  if (t != kK && t != kS && t != kG) return;
  const char s57 = FieldChar1IfDefined(zeile_, rtype::POSITION, 57);
  if ((t == kK && s57 == '0') || (t == kS && s57 == '1')) return;
  if (IniSwitch("PRDCHK", "RohNurVDAabrufA") && FieldChar1IfDefined(kopf_, kHead, 148) != 'A') return;

  zurueckgestellt_ = 0;
  double rohkosten = 0;
  bool eigenerPreis = false;
  RohpreisBestimmen(rohkosten, eigenerPreis);
  SCString text;
  if (FormatForField(appl_, rohkosten, rtype::POSITION, 51, text)) rohkosten = _iSCB2C::VAL(SCString(text));
  PruefenUndSetzen(51, FieldNumberIfDefined(zeile_, rtype::POSITION, 50) - rohkosten);
}

double Run::RohpreisBestimmen(double& rohkosten, bool& eigenerPreis) {
  const double kurs = Or1(FieldNumberIfDefined(zeile_, rtype::POSITION, 20));
  const SCString teilnr = MidClipped(FieldTextIfDefined(zeile_, rtype::POSITION, 13), 1, 25);
  const double menge = FieldNumberIfDefined(dispo_, rtype::DISPOSATZ, 22);

  SCString teil;
  TeilLesen(teilnr, teil);
  SCString preis = BlankRecord(rtype::TEILEDISPO);
  PutFieldIfDefined(preis, rtype::TEILEDISPO, 1, teilnr);
  ULONG isn = 0;
  if (DbsSelect(appl_, rtype::TEILEDISPO, 0, 1, preis, isn) != dbs::kOk) preis = BlankRecord(rtype::TEILEDISPO);

  const double teilPE = Or1(FieldNumberIfDefined(teil, rtype::TEILESTAMM, 23));
  const double teilPreis = FieldNumberIfDefined(teil, rtype::TEILESTAMM, 22) / teilPE;
  double umrechnung = 1, umrFaktor = teilPE;
  const SCString e1 = UpperCp850(FieldTextIfDefined(teil, rtype::TEILESTAMM, 13));
  const SCString e2 = UpperCp850(FieldTextIfDefined(preis, rtype::TEILEDISPO, 7));
  if (MidClipped(e1, 1, 6) != MidClipped(e2, 1, 6)) {
    umrFaktor = 1;
    SCString u = BlankRecord(rtype::EINHEITUMR);
    PutFieldIfDefined(u, rtype::EINHEITUMR, 1, e1);
    PutFieldIfDefined(u, rtype::EINHEITUMR, 2, e2);
    PutFieldIfDefined(u, rtype::EINHEITUMR, 3, FieldTextIfDefined(teil, rtype::TEILESTAMM, 3));
    ULONG uisn = 0;
    if (DbsSelect(appl_, rtype::EINHEITUMR, 0, 1, u, uisn) == dbs::kOk) {
      umrFaktor = Or1(FieldNumberIfDefined(u, rtype::EINHEITUMR, 8));
      umrechnung =
          Or1(FieldNumberIfDefined(u, rtype::EINHEITUMR, 4)) / Or1(FieldNumberIfDefined(u, rtype::EINHEITUMR, 5));
    }
  }
  const double teiler = umrechnung * umrFaktor;
  const double preis1 = FieldNumberIfDefined(preis, rtype::TEILEDISPO, 14) / teiler;
  const double preis2 = FieldNumberIfDefined(preis, rtype::TEILEDISPO, 24) / teiler;

  // Raw price taken from a configured field: "record type, field, unit mode".
  double konfPreis = 0;
  SCString konf;
  if (IniQueryValue("PGM158", "RohPreis", konf) == 0 && !IsBlank(konf)) {
    SCString ausdruck = "(" + konf + ")";
    long pos = 0;
    long rt = static_cast<long>(_iSCB2C::VAL(ausdruck.XprArgument(pos)));
    long feld = static_cast<long>(_iSCB2C::VAL(ausdruck.XprArgument(pos)));
    long einheit = _iSCB2C::VAL(ausdruck.XprArgument(pos)) == 2 ? 2 : 1;
    if ((rt == rtype::TEILESTAMM || rt == rtype::TEILEDISPO || rt == rtype::TEILEEINKAUF) && DDp(rt, feld, 1) >= 1) {
      rohPreisKonfiguriert_ = true;
      SCString quelle = rt == rtype::TEILESTAMM ? teil : preis;
      if (rt == rtype::TEILEEINKAUF) {
        quelle = BlankRecord(rtype::TEILEEINKAUF);
        PutFieldIfDefined(quelle, rtype::TEILEEINKAUF, 1, FieldTextIfDefined(zeile_, rtype::POSITION, 13));
        ULONG qisn = 0;
        if (DbsSelect(appl_, rtype::TEILEEINKAUF, 0, 1, quelle, qisn) != dbs::kOk)
          quelle = BlankRecord(rtype::TEILEEINKAUF);
      }
      double w = FieldNumberIfDefined(quelle, rt, feld);
      konfPreis = einheit == 1 ? w / teilPE : w / teiler;
    }
  }

  double rohpreis = 0;
  eigenerPreis = FieldNumberIfDefined(zeile_, rtype::POSITION, 58) != 0;
  if (eigenerPreis) {
    rohpreis =
        FieldNumberIfDefined(zeile_, rtype::POSITION, 58) / Or1(FieldNumberIfDefined(dispo_, rtype::DISPOSATZ, 37));
    rohkosten = menge * rohpreis;
    return rohpreis;
  }
  long quelle = static_cast<long>(_iSCB2C::VAL(SCString(std::string(1, CharAt(rest_, 44)))));
  if (quelle == 4 && !rohPreisKonfiguriert_) quelle = 1;
  switch (quelle) {
    case 1: rohpreis = teilPreis; break;
    case 2: rohpreis = preis1; break;
    case 3: rohpreis = preis2; break;
    case 4: rohpreis = konfPreis; break;
    default: rohpreis = 0; break;
  }
  if (rohpreis == 0 && !IniSwitch("SLSDOC", "ROHPRS0")) {
    rohpreis = teilPreis;
    if (rohpreis == 0) rohpreis = preis1;
    if (rohpreis == 0) rohpreis = preis2;
  }
  if (IniSwitch("PRDCHK", "ROHausFA")) rohpreis = RohpreisAusFADispo(rohpreis, zeile_);
  double inPositionswaehrung = rohpreis;
  EUR_Waeh(appl_, SCString(lwkz_), SCString(FieldTextIfDefined(zeile_, rtype::POSITION, 21)), kurs, rohpreis, 1,
           inPositionswaehrung);
  rohpreis = inPositionswaehrung;
  rohkosten = menge * Or1(FieldNumberIfDefined(dispo_, rtype::DISPOSATZ, 34)) * rohpreis;
  return rohpreis;
}

// ---------------------------------------------------------------- sums

void Run::PositionSummieren() {
  const long t = zeilentyp_;
  const bool angebot = kopfTyp_ != 38;
  const char s57 = FieldChar1IfDefined(zeile_, rtype::POSITION, 57);

  if (angebot && (t == kK || t == kS) && FieldChar1IfDefined(zeile_, rtype::POSITION, 84) == '1') return;
  if (t != kK && t != kS && t != kZ) return;
  if ((t == kK && s57 == '0') || (t == kS && s57 == '1')) return;
  if (modus_ == 5) {
    bool kredit = IniSwitch("SLSDOC", "KREDPRUEFOMF");
    const SCString& p = t == kZ ? letzteK_ : zeile_;
    if (FieldChar1IfDefined(p, rtype::POSITION, 2) == 'E' ||
        (FieldChar1IfDefined(p, rtype::POSITION, 47) != '1' && !kredit))
      return;
  }
  auto erledigtUnterSchwelle = [&](const SCString& p) {
    return FieldChar1IfDefined(p, rtype::POSITION, 2) == 'E' &&
           FieldTextIfDefined(p, rtype::POSITION, 3) < erledigtSchwelle_;
  };
  if (erledigtUnterSchwelle(zeile_)) return;
  if (t == kZ &&
      (erledigtUnterSchwelle(letzteK_) || (angebot && FieldChar1IfDefined(letzteK_, rtype::POSITION, 84) == '1')))
    return;

  if (t == kZ) {
    const bool kTraegt = FieldChar1IfDefined(letzteK_, rtype::POSITION, 57) == '1';
    if (kTraegt)
      ZuschlagAnzahl = 1;
    else if (ZuschlagAnzahl < 50)
      ++ZuschlagAnzahl;
    auto kennz = [&](long feld) {
      return _iSCB2C::VAL(SCString(std::string(1, FieldChar1IfDefined(zeile_, rtype::POSITION, feld))));
    };
    Zuschlag& z = Zuschlagliste[static_cast<size_t>(ZuschlagAnzahl)];
    z.proMenge = kennz(111);
    z.prozent = FieldNumberIfDefined(zeile_, rtype::POSITION, 30);
    z.betrag = FieldNumberIfDefined(zeile_, rtype::POSITION, 28);
    z.kumulativ = kennz(79);
    z.restanteil = kennz(80);
    if (kTraegt) ZuschlaegeAnwenden();
    return;
  }

  if (t == kK) ZuschlagAnzahl = 0;
  const double wert = FieldNumberIfDefined(zeile_, rtype::POSITION, 50),
               wertTeil = FieldNumberIfDefined(zeile_, rtype::POSITION, 25);
  Zeilenwert = Laufwert = wert;
  ZeilenwertTeil = LaufwertTeil = wertTeil;

  // Position-group discounts defined in the header.
  if (HasField(rtype::KUNDE, 258) && HasField(kHead, 219) && rabattSchalter_ &&
      FieldNumberIfDefined(dispo_, rtype::DISPOSATZ, 39) == 0 && HasField(rtype::POSITION, 158) &&
      FieldChar1IfDefined(zeile_, rtype::POSITION, 18) == '1') {
    const SCString gruppe = TrimBlanksRight(FieldTextIfDefined(zeile_, rtype::POSITION, 158));
    if (!gruppe.IsEmpty())
      for (long i = 1; i <= 6; ++i) {
        if (TrimBlanksRight(FieldTextIfDefined(kopf_, kHead, 206 + i)) != gruppe) continue;
        double prozent = FieldNumberIfDefined(kopf_, kHead, 212 + i);
        if (prozent != 0) {
          double betrag = wert * prozent / 100;
          FeldwertRunden(betrag, rtype::TEILESTAMM, 27);
          GruppenrabattSumme += betrag;
        }
        WertKz18Summe -= wert;
        GruppenwertSumme += wert;
      }
  }

  WertSumme += wert;
  WertTeilSumme += wertTeil;
  RohertragSumme += FieldNumberIfDefined(zeile_, rtype::POSITION, 51);
  BruttowertSumme += FieldNumberIfDefined(zeile_, rtype::POSITION, 78);
  Gewicht39Summe += FieldNumberIfDefined(zeile_, rtype::POSITION, 39);
  Gewicht88Summe += FieldNumberIfDefined(zeile_, rtype::POSITION, 88);
  if (HasField(rtype::DISPOSATZ, 81)) Dispo81Summe += FieldNumberIfDefined(dispo_, rtype::DISPOSATZ, 81);
  if (FieldChar1IfDefined(zeile_, rtype::POSITION, 18) == '1') {
    WertKz18Summe += wert;
    WertTeilKz18Summe += wertTeil;
  }
  if (FieldChar1IfDefined(zeile_, rtype::POSITION, 17) == '1') WertKz17Summe += wert;

  if (HasField(rtype::POSITION, 136)) {
    SCString teil;
    TeilLesen(FieldTextIfDefined(zeile_, rtype::POSITION, 13), teil);
    TeilewertSumme += FieldNumberIfDefined(zeile_, rtype::POSITION, 136) *
                      FieldNumberIfDefined(dispo_, rtype::DISPOSATZ, 22) *
                      Or1(FieldNumberIfDefined(dispo_, rtype::DISPOSATZ, 34)) /
                      Or1(FieldNumberIfDefined(teil, rtype::TEILESTAMM, 23));
  }

  if (t == kS && FieldChar1IfDefined(letzteK_, rtype::POSITION, 57) == '0') ZuschlaegeAnwenden();
}

void Run::ZuschlaegeAnwenden() {
  double anteil = 1;
  const double kWert = FieldNumberIfDefined(letzteK_, rtype::POSITION, 50);
  if (kWert != 0) {
    anteil = FieldNumberIfDefined(letzteK_, rtype::POSITION, 25) / kWert;
    if (anteil == 0) anteil = 1;
  }
  const bool sTraegt = FieldChar1IfDefined(letzteK_, rtype::POSITION, 57) == '0';
  const bool kz18 = FieldChar1IfDefined(zeile_, rtype::POSITION, 18) == '1',
             kz17 = FieldChar1IfDefined(zeile_, rtype::POSITION, 17) == '1';
  Zuschlagsumme = 0;
  for (long k = 1; k <= ZuschlagAnzahl; ++k) {
    Zuschlag& z = Zuschlagliste[static_cast<size_t>(k)];
    double a = 0, b = 0;
    if (z.proMenge != 1 && z.betrag == 0) {
      if (z.kumulativ == 1) {
        a = Laufwert / 100 * z.prozent;
        b = LaufwertTeil / 100 * z.prozent;
      } else {
        a = Zeilenwert / 100 * z.prozent;
        b = ZeilenwertTeil / 100 * z.prozent;
      }
    } else if (z.proMenge != 1) {
      a = b = z.betrag;
      if (sTraegt) z.betrag = 0;  // a fixed amount goes to one S line only
      if (z.restanteil == 1) b = b * anteil;
    } else {
      const SCString& d = sTraegt ? dispo_ : kopfDispo_;
      const double pe = Or1(FieldNumberIfDefined(d, rtype::DISPOSATZ, 37));
      a = FieldNumberIfDefined(d, rtype::DISPOSATZ, 22) * z.betrag / pe;
      b = FieldNumberIfDefined(d, rtype::DISPOSATZ, 26) * z.betrag / pe;
    }
    FeldwertRunden(a, rtype::TEILESTAMM, 27);
    FeldwertRunden(b, rtype::TEILESTAMM, 27);
    Laufwert += a;
    Zuschlagsumme += a;
    LaufwertTeil += b;
    WertSumme += a;
    RohertragSumme += a;
    WertTeilSumme += b;
    if (kz18) {
      WertKz18Summe += a;
      WertTeilKz18Summe += b;
    }
    if (kz17) WertKz17Summe += a;
  }
  NettowertSchreiben();
}

void Run::NettowertSchreiben() {
  if (!nettoSchalter_ || modus_ == 2 || modus_ == 5 || abbruch_ == -1) return;
  const bool zZeile = zeilentyp_ == kZ;
  SCString& traeger = zZeile ? letzteK_ : zeile_;
  SCString schluessel = BlankRecord(rtype::POSITION);
  for (long f : {9L, 10L, 11L, 12L})
    PutFieldIfDefined(schluessel, rtype::POSITION, f, FieldTextIfDefined(traeger, rtype::POSITION, f));
  ULONG isn = 0;
  if (DbsSelect(appl_, rtype::POSITION, 0, 1, schluessel, isn) != dbs::kOk) return;
  double netto = (zZeile ? FieldNumberIfDefined(traeger, rtype::POSITION, 112)
                         : FieldNumberIfDefined(traeger, rtype::POSITION, 50)) +
                 Zuschlagsumme;
  PutFieldIfDefined(traeger, rtype::POSITION, 112,
                    FeldwertFormatieren(applU_, inst_, data_, netto, rtype::POSITION, 112, "", ""));
  OverwriteFieldStartIfDefined(traeger, rtype::POSITION, 5, datum6_);
  ULONG st = DbsUpdate(appl_, rtype::POSITION, traeger, isn, 0);
  if (st != dbs::kOk && st != 42 && st != 44) {
    // A net value that could not be stored is not passed over in silence.
    SysFehler(st);
    abbruch_ = -1;
    return;
  }
  if (zZeile) {
    bool istKopfzeile = true;
    for (long f : {9L, 10L, 11L, 12L})
      if (FieldTextIfDefined(letzteK_, rtype::POSITION, f) != FieldTextIfDefined(kopfZeile_, rtype::POSITION, f))
        istKopfzeile = false;
    if (istKopfzeile) {
      PutFieldIfDefined(kopfZeile_, rtype::POSITION, 112, FieldTextIfDefined(letzteK_, rtype::POSITION, 112));
      PutFieldIfDefined(kopfZeile_, rtype::POSITION, 5, FieldTextIfDefined(letzteK_, rtype::POSITION, 5));
    }
  }
}

}  // namespace hookfn::recon
