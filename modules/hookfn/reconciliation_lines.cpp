// The per-line steps of an order reconciliation: line type, sequence, set,
// consignment and disposition checks with the header's processing state;
// the recomputation of the line values; the raw price and gross profit; the
// order sums with surcharge lines and position-group discounts.
#include "euro/euro.h"
#include "reconciliation_run.h"
#include "runlib/b2c.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/ini.h"

namespace hookfn::recon {

// ---------------------------------------------------------------- checks

bool Run::ZeilenPruefen() {
  const char art = Ch1(zeile_, kLine, 1);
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
  std::string kopfArt = Fld(kopf_, kHead, 6);
  std::string zeilenArt = Fld(zeile_, kLine, 8);
  if (zeilenArt.substr(0, kopfArt.size()) != kopfArt) {
    bool zeileAbschlag = CharAt(rest_, 29) != ' ' && CharAt(zeilenArt, 2) == CharAt(rest_, 29);
    if (modus_ == 1 && abschlagKopf_ && !zeileAbschlag && t != kA) {
      SetFld(zeile_, kLine, 47, "0");
      if (folgeKz_ == 0) SetFld(kopfZeile_, kLine, 47, "0");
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
          if (Ch1(letzteK_, kLine, 1) != zeilenart_[kK]) Fehler(19);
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
    SetFld(s, kLine, 1, std::string(1, zeilenart_[kS]));
    ULONG isn = 0;
    ULONG st = DbsSelect(appl_, kLine, 0, 3, s, isn);
    // Nothing at or after the key (32) only means that there is no set
    // component; every other status is a database error.
    if (st != 0 && st != 10 && st != 32) {
      SysFehler(st);
      abbruch_ = -1;
      return false;
    }
    bool setkopf = (st == 0 || st == 10) && Ch1(s, kLine, 1) == zeilenart_[kS] &&
                   Fld(s, kLine, 10) == Fld(zeile_, kLine, 10) && Fld(s, kLine, 11) == Fld(zeile_, kLine, 11) &&
                   Ch1(s, kLine, 9) == praefix_;
    if (setkopf) setKomponente_ = s;
    if (setkopf && Ch1(zeile_, kLine, 46) == '2')
      Fehler(22);
    else if (!setkopf && (Ch1(zeile_, kLine, 46) != '2' || Ch1(zeile_, kLine, 57) != '1'))
      Fehler(23);
  }

  if (t == kK || t == kS || t == kG) {
    // Consignment store.
    if (konsiAuftrag_) {
      if (IsBlank(Fld(zeile_, kLine, 16))) Fehler(41);
    } else if (!IsBlank(Fld(zeile_, kLine, 16))) {
      Fehler(42);
    }

    // Disposition record of the line.
    SCString d = BlankRecord(kDispo);
    SetFld(d, kDispo, 9, Fld(zeile_, kLine, 9));
    SetFld(d, kDispo, 11, Fld(kopf_, kHead, 1));
    SetFld(d, kDispo, 12, Fld(zeile_, kLine, 11));
    SetFld(d, kDispo, 40, Fld(zeile_, kLine, 12));
    ULONG isn = 0;
    ULONG st = DbsSelect(appl_, kDispo, 0, 4, d, isn);
    if (st != 0) {
      dispo_ = BlankRecord(kDispo);
      dispoDa_ = false;
      dispoIsn_ = 0;
      if (folgeKz_ == 0) kopfDispo_ = kopfDispoGelesen_ = dispo_;
      Fehler(3);
    } else {
      dispo_ = d;
      dispoDa_ = true;
      dispoIsn_ = isn;
      if (folgeKz_ == 0) kopfDispo_ = kopfDispoGelesen_ = d;
      std::string zustand = Fld(dispo_, kDispo, 2).substr(0, 2);
      char s46 = Ch1(zeile_, kLine, 46);
      if ((t == kK && s46 < '1') || (t == kS && s46 > '0')) {
        if (zustand != "02") Fehler(6);
      } else if (t == kK || t == kS) {
        if (gutschrift_) {
          if (zustand != "01") Fehler(5);
        } else if (zustand != Fld(zeile_, kLine, 3)) {
          Fehler(7);
        }
      } else if (zustand != "08") {  // G line
        Fehler(4);
      }
      if (Fld(dispo_, kDispo, 1) != Fld(zeile_, kLine, 2)) Fehler(10);
      // Store and project come from the disposition.
      if (TrimRight(Fld(zeile_, kLine, 52)) != TrimRight(Fld(dispo_, kDispo, 8))) Fehler(38);
      if (TrimRight(Fld(zeile_, kLine, 55)) != TrimRight(Fld(dispo_, kDispo, 18))) Fehler(43);
    }
  } else {
    dispo_ = BlankRecord(kDispo);
    dispoDa_ = false;
    dispoIsn_ = 0;
  }

  if (t == kK || t == kS || t == kG || t == kA || t == kF) {
    typisierteZeile_ = 1;
    char erl = Ch1(zeile_, kLine, 2);
    if (erl == ' ') alleErledigt_ = 0;
    if (t == kA && erl == 'E' && Fld(zeile_, kLine, 3) == "60") alleErledigt_ = 0;
  }

  // Processing state of the header.
  bool zustandZaehlt = t == kK || t == kS;
  if (t == kG) {
    SCString v;
    inst_.GetIni(v, "SLSDOC", "GZ-VZkopf");
    zustandZaehlt = Upper(v.str()) == "Y";
  }
  if (zustandZaehlt) {
    char s57 = Ch1(zeile_, kLine, 57);
    bool erledigt = Ch1(zeile_, kLine, 2) == 'E';
    std::string z = Fld(zeile_, kLine, 3);
    bool zaehlen = true;
    if ((t == kK && s57 == '0') || (t == kS && s57 == '1'))
      zaehlen = false;
    else if (erledigt && z < erledigtSchwelle_)
      zaehlen = false;
    else if (kopfTyp_ != 38 && Ch1(zeile_, kLine, 84) == '1')
      zaehlen = false;
    if (zaehlen) {
      ++gezaehlteZeilen_;
      if (z > hoechsterZustand_) hoechsterZustand_ = z;
      if (z < niedrigsterZustand_) niedrigsterZustand_ = z;
      if (!(kopfTyp_ == 38 && erledigt && z < "60") && z < niedrigsterOffen_) niedrigsterOffen_ = z;
    }
  }
  return true;
}

// ---------------------------------------------------------------- values

bool Run::TeilLesen(const std::string& teil, SCString& rec) {
  const std::string nr = teil.substr(0, 25);
  if (!teilGelesen_ || nr != teilNr_) {
    teilSatz_ = BlankRecord(kPart);
    SetFld(teilSatz_, kPart, 3, nr);
    ULONG isn = 0;
    teilDa_ = DbsSelect(appl_, kPart, 0, 1, teilSatz_, isn) == 0;
    if (!teilDa_) teilSatz_ = BlankRecord(kPart);
    teilNr_ = nr;
    teilGelesen_ = true;
  }
  rec = teilSatz_;
  return teilDa_;
}

double Run::InHauswaehrung(const SCString& line, double betrag) {
  double ergebnis = betrag;
  EUR_Waeh(appl_, SCString(Fld(line, kLine, 21)), SCString(lwkz_), Or1(Num(line, kLine, 20)), betrag, 1, ergebnis);
  return ergebnis;
}

void Run::PositionswerteAbgleichen() {
  zurueckgestellt_ = 1;
  const long t = zeilentyp_;
  const char s57 = Ch1(zeile_, kLine, 57);

  // Net value of the line in field 112.
  if (nettoSchalter_ && (t == kK || t == kS)) {
    if (t == kK && s57 == '1') {
      if (Fld(zeile_, kLine, 112) != Fld(zeile_, kLine, 50)) {
        SetFld(zeile_, kLine, 112, Fld(zeile_, kLine, 50));
        PositionSchreiben(zeile_);
        letzteK_ = zeile_;
      }
    } else if (t == kK || s57 != '0') {
      if (Num(zeile_, kLine, 112) != 0) {
        SetFld(zeile_, kLine, 112, FeldwertFormatieren(applU_, inst_, data_, 0, kLine, 112, "", "").str());
        PositionSchreiben(zeile_);
        if (t == kK) letzteK_ = zeile_;
      }
    }
  }

  const bool voll = ruhig_ || modus_ == 5 || ((modus_ == 2 || modus_ == 3) && (optionen_ & 1));
  const double menge = Num(dispo_, kDispo, 22);
  const double preis = Num(zeile_, kLine, 23);
  const double pe = Or1(Num(dispo_, kDispo, 37));
  const double rabatt = Num(dispo_, kDispo, 39);

  if (!voll) {
    // Fill-in rule: only a missing gross value is computed.
    if ((t == kK || t == kS || t == kG) && Num(zeile_, kLine, 78) == 0 && menge != 0)
      PruefenUndSetzen(78, preis * menge / pe);
    return;
  }

  const SCString zeileKopie = zeile_, dispoKopie = dispo_;
  if (t == kZ) {
    if (Num(zeile_, kLine, 30) != 0) {
      if (Num(zeile_, kLine, 25) != 0) {
        PruefenUndSetzen(28, Num(zeile_, kLine, 25) * Num(zeile_, kLine, 30) / 100);
        PruefenUndSetzen(29, InHauswaehrung(zeile_, Num(zeile_, kLine, 28)));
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
    if (Upper(v.str()) == "Y" && TeilLesen(Fld(zeile_, kLine, 13), teil) && Ch1(teil, kPart, 40) == '1')
      qualifiziert = true;
  }
  if (!qualifiziert) return;

  if (menge != 0) PruefenUndSetzen(78, preis * menge / pe);
  SetFldStart(zeile_, kLine, 22, "0");

  // Net unit price in home currency (only for a line with a disposition).
  if (dispoDa_) {
    double r = InHauswaehrung(zeile_, preis);
    double x = r - r * rabatt / 100;
    std::string text;
    if (!FormatForField(appl_, x, kDispo, 36, text)) {
      Fehler(36, 36, x);
    } else {
      if (Num(dispo_, kDispo, 36) != _iSCB2C::VAL(SCString(text))) Fehler(37, 36, x, text);
      SetFld(dispo_, kDispo, 36, text);
    }
  }

  // Remaining values.
  const double rest = Num(dispo_, kDispo, 26);
  const double q = t == kG ? menge : rest;
  if (q != 0) {
    double x = preis * q / pe;
    x = x - rabatt * x / 100;
    PruefenUndSetzen(25, x);
    PruefenUndSetzen(24, InHauswaehrung(zeile_, Num(zeile_, kLine, 25)));
  }

  // Line value.
  if (rest != 0 && Fld(dispo_, kDispo, 26) == Fld(dispo_, kDispo, 22) && Ch1(dispo_, kDispo, 1) != 'E') {
    SetFld(zeile_, kLine, 50, Fld(zeile_, kLine, 25));
  } else if (menge != 0) {
    double x = preis * menge / pe;
    x = x - rabatt * x / 100;
    PruefenUndSetzen(50, x);
  }

  if (nettoSchalter_ && t == kK && s57 == '1') {
    SetFld(zeile_, kLine, 112, Fld(zeile_, kLine, 50));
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
  const char s57 = Ch1(zeile_, kLine, 57);
  if ((t == kK && s57 == '0') || (t == kS && s57 == '1')) return;
  if (IniSwitch("PRDCHK", "RohNurVDAabrufA") && Ch1(kopf_, kHead, 148) != 'A') return;

  zurueckgestellt_ = 0;
  double rohkosten = 0;
  bool eigenerPreis = false;
  RohpreisBestimmen(rohkosten, eigenerPreis);
  std::string text;
  if (FormatForField(appl_, rohkosten, kLine, 51, text)) rohkosten = _iSCB2C::VAL(SCString(text));
  PruefenUndSetzen(51, Num(zeile_, kLine, 50) - rohkosten);
}

double Run::RohpreisBestimmen(double& rohkosten, bool& eigenerPreis) {
  const double kurs = Or1(Num(zeile_, kLine, 20));
  const std::string teilnr = Fld(zeile_, kLine, 13).substr(0, 25);
  const double menge = Num(dispo_, kDispo, 22);

  SCString teil;
  TeilLesen(teilnr, teil);
  SCString preis = BlankRecord(27);
  SetFld(preis, 27, 1, teilnr);
  ULONG isn = 0;
  if (DbsSelect(appl_, 27, 0, 1, preis, isn) != 0) preis = BlankRecord(27);

  const double teilPE = Or1(Num(teil, kPart, 23));
  const double teilPreis = Num(teil, kPart, 22) / teilPE;
  double umrechnung = 1, umrFaktor = teilPE;
  const std::string e1 = Upper(Fld(teil, kPart, 13)), e2 = Upper(Fld(preis, 27, 7));
  if (e1.substr(0, 6) != e2.substr(0, 6)) {
    umrFaktor = 1;
    SCString u = BlankRecord(25);
    SetFld(u, 25, 1, e1);
    SetFld(u, 25, 2, e2);
    SetFld(u, 25, 3, Fld(teil, kPart, 3));
    ULONG uisn = 0;
    if (DbsSelect(appl_, 25, 0, 1, u, uisn) == 0) {
      umrFaktor = Or1(Num(u, 25, 8));
      umrechnung = Or1(Num(u, 25, 4)) / Or1(Num(u, 25, 5));
    }
  }
  const double teiler = umrechnung * umrFaktor;
  const double preis1 = Num(preis, 27, 14) / teiler;
  const double preis2 = Num(preis, 27, 24) / teiler;

  // Raw price taken from a configured field: "record type, field, unit mode".
  double konfPreis = 0;
  SCString konf;
  if (IniQueryValue("PGM158", "RohPreis", konf) == 0 && !IsBlank(konf.str())) {
    SCString ausdruck = "(" + konf + ")";
    long pos = 0;
    long rt = static_cast<long>(_iSCB2C::VAL(ausdruck.XprArgument(pos)));
    long feld = static_cast<long>(_iSCB2C::VAL(ausdruck.XprArgument(pos)));
    long einheit = _iSCB2C::VAL(ausdruck.XprArgument(pos)) == 2 ? 2 : 1;
    if ((rt == 6 || rt == 27 || rt == 104) && DDp(rt, feld, 1) >= 1) {
      rohPreisKonfiguriert_ = true;
      SCString quelle = rt == 6 ? teil : preis;
      if (rt == 104) {
        quelle = BlankRecord(104);
        SetFld(quelle, 104, 1, Fld(zeile_, kLine, 13));
        ULONG qisn = 0;
        if (DbsSelect(appl_, 104, 0, 1, quelle, qisn) != 0) quelle = BlankRecord(104);
      }
      double w = Num(quelle, rt, feld);
      konfPreis = einheit == 1 ? w / teilPE : w / teiler;
    }
  }

  double rohpreis = 0;
  eigenerPreis = Num(zeile_, kLine, 58) != 0;
  if (eigenerPreis) {
    rohpreis = Num(zeile_, kLine, 58) / Or1(Num(dispo_, kDispo, 37));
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
  EUR_Waeh(appl_, SCString(lwkz_), SCString(Fld(zeile_, kLine, 21)), kurs, rohpreis, 1, inPositionswaehrung);
  rohpreis = inPositionswaehrung;
  rohkosten = menge * Or1(Num(dispo_, kDispo, 34)) * rohpreis;
  return rohpreis;
}

// ---------------------------------------------------------------- sums

void Run::PositionSummieren() {
  const long t = zeilentyp_;
  const bool angebot = kopfTyp_ != 38;
  const char s57 = Ch1(zeile_, kLine, 57);

  if (angebot && (t == kK || t == kS) && Ch1(zeile_, kLine, 84) == '1') return;
  if (t != kK && t != kS && t != kZ) return;
  if ((t == kK && s57 == '0') || (t == kS && s57 == '1')) return;
  if (modus_ == 5) {
    bool kredit = IniSwitch("SLSDOC", "KREDPRUEFOMF");
    const SCString& p = t == kZ ? letzteK_ : zeile_;
    if (Ch1(p, kLine, 2) == 'E' || (Ch1(p, kLine, 47) != '1' && !kredit)) return;
  }
  auto erledigtUnterSchwelle = [&](const SCString& p) {
    return Ch1(p, kLine, 2) == 'E' && Fld(p, kLine, 3) < erledigtSchwelle_;
  };
  if (erledigtUnterSchwelle(zeile_)) return;
  if (t == kZ && (erledigtUnterSchwelle(letzteK_) || (angebot && Ch1(letzteK_, kLine, 84) == '1'))) return;

  if (t == kZ) {
    const bool kTraegt = Ch1(letzteK_, kLine, 57) == '1';
    if (kTraegt)
      ZuschlagAnzahl = 1;
    else if (ZuschlagAnzahl < 50)
      ++ZuschlagAnzahl;
    auto kennz = [&](long feld) { return _iSCB2C::VAL(SCString(std::string(1, Ch1(zeile_, kLine, feld)))); };
    Zuschlag& z = Zuschlagliste[static_cast<size_t>(ZuschlagAnzahl)];
    z.proMenge = kennz(111);
    z.prozent = Num(zeile_, kLine, 30);
    z.betrag = Num(zeile_, kLine, 28);
    z.kumulativ = kennz(79);
    z.restanteil = kennz(80);
    if (kTraegt) ZuschlaegeAnwenden();
    return;
  }

  if (t == kK) ZuschlagAnzahl = 0;
  const double wert = Num(zeile_, kLine, 50), wertTeil = Num(zeile_, kLine, 25);
  Zeilenwert = Laufwert = wert;
  ZeilenwertTeil = LaufwertTeil = wertTeil;

  // Position-group discounts defined in the header.
  if (HasField(41, 258) && HasField(kHead, 219) && rabattSchalter_ && Num(dispo_, kDispo, 39) == 0 &&
      HasField(kLine, 158) && Ch1(zeile_, kLine, 18) == '1') {
    const std::string gruppe = TrimRight(Fld(zeile_, kLine, 158));
    if (!gruppe.empty())
      for (long i = 1; i <= 6; ++i) {
        if (TrimRight(Fld(kopf_, kHead, 206 + i)) != gruppe) continue;
        double prozent = Num(kopf_, kHead, 212 + i);
        if (prozent != 0) {
          double betrag = wert * prozent / 100;
          FeldwertRunden(betrag, kPart, 27);
          GruppenrabattSumme += betrag;
        }
        WertKz18Summe -= wert;
        GruppenwertSumme += wert;
      }
  }

  WertSumme += wert;
  WertTeilSumme += wertTeil;
  RohertragSumme += Num(zeile_, kLine, 51);
  BruttowertSumme += Num(zeile_, kLine, 78);
  Gewicht39Summe += Num(zeile_, kLine, 39);
  Gewicht88Summe += Num(zeile_, kLine, 88);
  if (HasField(kDispo, 81)) Dispo81Summe += Num(dispo_, kDispo, 81);
  if (Ch1(zeile_, kLine, 18) == '1') {
    WertKz18Summe += wert;
    WertTeilKz18Summe += wertTeil;
  }
  if (Ch1(zeile_, kLine, 17) == '1') WertKz17Summe += wert;

  if (HasField(kLine, 136)) {
    SCString teil;
    TeilLesen(Fld(zeile_, kLine, 13), teil);
    TeilewertSumme += Num(zeile_, kLine, 136) * Num(dispo_, kDispo, 22) * Or1(Num(dispo_, kDispo, 34)) /
                      Or1(Num(teil, kPart, 23));
  }

  if (t == kS && Ch1(letzteK_, kLine, 57) == '0') ZuschlaegeAnwenden();
}

void Run::ZuschlaegeAnwenden() {
  double anteil = 1;
  const double kWert = Num(letzteK_, kLine, 50);
  if (kWert != 0) {
    anteil = Num(letzteK_, kLine, 25) / kWert;
    if (anteil == 0) anteil = 1;
  }
  const bool sTraegt = Ch1(letzteK_, kLine, 57) == '0';
  const bool kz18 = Ch1(zeile_, kLine, 18) == '1', kz17 = Ch1(zeile_, kLine, 17) == '1';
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
      const double pe = Or1(Num(d, kDispo, 37));
      a = Num(d, kDispo, 22) * z.betrag / pe;
      b = Num(d, kDispo, 26) * z.betrag / pe;
    }
    FeldwertRunden(a, kPart, 27);
    FeldwertRunden(b, kPart, 27);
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
  SCString schluessel = BlankRecord(kLine);
  for (long f : {9L, 10L, 11L, 12L}) SetFld(schluessel, kLine, f, Fld(traeger, kLine, f));
  ULONG isn = 0;
  if (DbsSelect(appl_, kLine, 0, 1, schluessel, isn) != 0) return;
  double netto = (zZeile ? Num(traeger, kLine, 112) : Num(traeger, kLine, 50)) + Zuschlagsumme;
  SetFld(traeger, kLine, 112, FeldwertFormatieren(applU_, inst_, data_, netto, kLine, 112, "", "").str());
  SetFldStart(traeger, kLine, 5, datum6_);
  ULONG st = DbsUpdate(appl_, kLine, traeger, isn, 0);
  if (st != 0 && st != 42 && st != 44) {
    // A net value that could not be stored is not passed over in silence.
    SysFehler(st);
    abbruch_ = -1;
    return;
  }
  if (zZeile) {
    bool istKopfzeile = true;
    for (long f : {9L, 10L, 11L, 12L})
      if (Fld(letzteK_, kLine, f) != Fld(kopfZeile_, kLine, f)) istKopfzeile = false;
    if (istKopfzeile) {
      SetFld(kopfZeile_, kLine, 112, Fld(letzteK_, kLine, 112));
      SetFld(kopfZeile_, kLine, 5, Fld(letzteK_, kLine, 5));
    }
  }
}

}  // namespace hookfn::recon
