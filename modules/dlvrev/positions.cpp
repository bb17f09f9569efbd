// Order positions around a reversed line: the record access positionZugriff
// with its key check, the sub-positions of a reversed main position (in
// proportion), the main position after a sub-position (with its value in
// home currency), the third-kind position, the header's delivery-note
// reference and the reconciliation of the order through HOOKFN.
#include "dlvrev.h"

#include <cmath>

#include "euro/euro.h"
#include "frame/fields.h"
#include "hookfn/reconciliation.h"
#include "runlib/dd.h"
#include "winlib/winlib.h"

using namespace frame::fields;

// op: 0-2 select, 3 lock, 4 update, 5 insert, 6 delete, 7 next, 8 previous.
// ergebnis: 0 found and belonging, 1 another movement line, 2 none / another
// order. Result: the store's status (0 done).
long SCDLVREV::positionZugriff(long op, long index, unsigned long& isn, long& ergebnis) {
  const long a = static_cast<long>(appl);
  ergebnis = 0;
  for (;;) {
    ULONG st = 0;
    bool pruefen = false;
    switch (op) {
      case 3: st = DbsLockSelected(a, 47, 2, index, Position, isn); break;
      case 4:
        st = DbsUpdate(a, 47, Position, isn);
        if (st == dbs::kOk) {
          DbsUnlock(a, 47, 1, isn);
          return 0;
        }
        if (st >= 40 && st <= 44) {
          DbFehlerAnfrage.lFehler = static_cast<long>(st);
          SvcDBError(DbFehlerAnfrage);
          if (DbFehlerAnfrage.lAntwort != 0) DbsUnlock(a, 47, 1, isn);
          return static_cast<long>(st);
        }
        SystemFehler(st);
        Naechster = Schritt::Ende;
        return static_cast<long>(st);
      case 5: {
        ULONG neu = 0;
        st = DbsInsert(a, 47, Position, neu);
        break;
      }
      case 6:
        st = DbsDelete(a, 47, Position, isn);
        if (st == dbs::kGone) st = dbs::kOk;
        break;
      case 7:
      case 8:
        st = op == 7 ? DbsFetchNext(a, 47, 0, index, Position, isn) : DbsFetchPrev(a, 47, 0, index, Position, isn);
        if (st == dbs::kEndOfIndex) {
          ergebnis = 2;
          return 0;
        }
        if (st == dbs::kOutsideRange) st = dbs::kOk;
        pruefen = st == dbs::kOk;
        break;
      default:
        st = DbsSelect(a, 47, op, index, Position, isn);
        if (st == dbs::kNotFound) {
          ergebnis = 2;
          return 0;
        }
        if (st == dbs::kNextDelivered) st = dbs::kOk;
        pruefen = st == dbs::kOk;
        break;
    }
    if (pruefen) {
      if (CharAt(FieldText(Position, 47, 9), 1) != CharAt(Bewegungscode, 1) ||
          Number(FieldText(Position, 47, 10)) != Number(FieldText(Kopf, 38, 1)))
        ergebnis = 2;
      else if (MidPadded(FieldText(Position, 47, 11), 1, 5) != MidPadded(FieldText(Bewegung, 22, 20), 1, 5))
        ergebnis = 1;
      return 0;
    }
    if (st == dbs::kOk) return 0;
    if (!(st >= 40 && st <= 44) && !Sperrstatus(st)) {
      SystemFehler(st);
      Naechster = Schritt::Ende;
      return static_cast<long>(st);
    }
    DbFehlerAnfrage.lFehler = static_cast<long>(st);
    SvcDBError(DbFehlerAnfrage);
    if (DbFehlerAnfrage.lAntwort == 0) return static_cast<long>(st);
    for (;;) {
      const long antwort = Meldung("Q000100", SCString(), SCString(), SCString(), SCString(), 1);
      if (antwort == 0) {
        GwSound::beep();
        continue;
      }
      if (antwort == 2 && op < 4) break;  // again
      if (antwort == -1) return static_cast<long>(st);
      Naechster = Schritt::Ende;
      return static_cast<long>(st);
    }
  }
}

// The disposition of the position in the buffer, read and locked.
long SCDLVREV::UnterDispoLesen(unsigned long& isn) {
  const long a = static_cast<long>(appl);
  SCString d = BlankRecord(23);
  PutField(d, 23, 9, FieldText(Position, 47, 9) + " ");
  PutField(d, 23, 11, FieldText(Position, 47, 10));
  PutField(d, 23, 12, MidPadded(FieldText(Position, 47, 11), 1, 5));
  PutField(d, 23, 40, MidPadded(FieldText(Position, 47, 12), 1, 4));
  ULONG st = DbsSelect(a, 23, 0, 4, d, isn);
  if (st == dbs::kNextDelivered || st == dbs::kNotFound) return 1;
  if (st != dbs::kOk) {
    SystemFehler(st);
    Naechster = Schritt::Ende;
    return -1;
  }
  st = DbsLockSelected(a, 23, 2, 4, d, isn);
  if (st != dbs::kOk) {
    if (!Sperrstatus(st)) SystemFehler(st);
    Naechster = Schritt::Ende;
    return -1;
  }
  Dispo = d;
  DispoVorher = d;
  return 0;
}

void SCDLVREV::unterpositionenStornieren() {
  const long a = static_cast<long>(appl);
  const SCString hauptStatus = MidPadded(FieldText(Dispo, 23, 2), 1, 2);
  const double hauptBestellt = BestellMenge;
  long erg = 0;
  unsigned long isn = positionsIsn;
  Position = PositionKopie;
  if (positionZugriff(0, 3, isn, erg) != 0 || erg != 0) return;
  if (positionZugriff(0, 1, isn, erg) != 0 || erg != 0) return;
  if (CharAt(FieldText(Position, 47, 1), 1) != CharAt(Rest, 1)) return;
  for (;;) {
    if (positionZugriff(7, 1, isn, erg) != 0 || erg != 0) return;
    if (CharAt(FieldText(Position, 47, 1), 1) != CharAt(Rest, 2)) continue;
    if (positionZugriff(3, 1, isn, erg) != 0) {
      Naechster = Schritt::Ende;
      return;
    }
    unsigned long dIsn = 0;
    const long r = UnterDispoLesen(dIsn);
    if (r != 0) return;
    const double bestellt = FieldNumber(Dispo, 23, 22), offen = FieldNumber(Dispo, 23, 23);
    const double m24 = FieldNumber(Dispo, 23, 24), m25 = FieldNumber(Dispo, 23, 25);
    const double m26 = FieldNumber(Dispo, 23, 26), m27 = FieldNumber(Dispo, 23, 27);
    const double verhaeltnis = hauptBestellt != 0 ? bestellt / hauptBestellt : 0;
    const double unterMenge = StornoMenge * verhaeltnis;
    if (mengeFormatieren(m25 - unterMenge, Dispo, 23, 25) != 0) {
      Fehlernummer = 302;
      return;
    }
    const double neu25 = FieldNumber(Dispo, 23, 25);
    double neuOffen = offen + unterMenge;
    if (neuOffen > bestellt || neu25 == 0) neuOffen = bestellt;
    if (neuOffen < 0) neuOffen = 0;
    if (mengeFormatieren(neuOffen, Dispo, 23, 23) != 0) {
      Fehlernummer = 301;
      return;
    }
    neuOffen = FieldNumber(Dispo, 23, 23);
    const double liefern = MengeZuLiefernModus == 0 ? 0 : MengeZuLiefernModus == 1 ? m24 : m24 + unterMenge;
    if (mengeFormatieren(liefern, Dispo, 23, 24) != 0) {
      Fehlernummer = 302;
      return;
    }
    const double neu24 = FieldNumber(Dispo, 23, 24);
    double fakt = MengeZuFakturierenModus == 0   ? 0
                  : MengeZuFakturierenModus == 1 ? m26 - unterMenge
                  : MengeZuFakturierenModus == 2 ? neu25 - m27
                                                 : m26;
    if (MengeZuFakturierenModus != 2 && fakt > neu24) fakt = neu24;
    if (fakt < 0) fakt = 0;
    if (mengeFormatieren(fakt, Dispo, 23, 26) != 0) {
      Fehlernummer = 303;
      return;
    }
    if (FieldNumber(Dispo, 23, 26) > neu24) PutField(Dispo, 23, 26, FieldText(Dispo, 23, 24));
    SCString status = bestellt > neuOffen ? "40" : "20";
    if (m27 > 0) status = "50";
    PutField(Dispo, 23, 1, " ");
    PutField(Position, 47, 2, " ");
    PutField(Position, 47, 3, hauptStatus.view() < status.view() ? hauptStatus : status);
    PutField(Dispo, 23, 2, status);
    if (MidPadded(FieldText(Dispo, 23, 2), 1, 2).view() > MidPadded(FieldText(Position, 47, 3), 1, 2).view())
      PutField(Dispo, 23, 2, FieldText(Position, 47, 3));
    if (FieldNumber(Dispo, 23, 27) >= FieldNumber(Dispo, 23, 25)) {
      SCString f4 = FieldText(Position, 47, 4);
      OverwriteAt(f4, 5, SCString(CharAt(FieldText(Kopf, 38, 5), 5)));
      PutField(Position, 47, 4, f4);
    }
    PutField(Position, 47, 26, "0");
    PutField(Position, 47, 47, "0");
    if (Number(FieldText(Position, 47, 37)) == 0) {
      PutField(Position, 47, 36, "");
      PutField(Position, 47, 37, "0");
      const double z = FieldNumber(Position, 47, 38) - 1;
      wertFormatieren(z < 0 ? 0 : z, DDf(47, 38, 1), Position, 47, 38);
    }
    PutField(Position, 47, 5, Arbeitsdatum);
    PutField(Dispo, 23, 6, Arbeitsdatum);
    PutField(Dispo, 23, 57, Benutzerkurz);
    const SCString bewegung = Bewegung;
    bewegungAusDispo(unterMenge);
    stornoZeileDrucken(101, "");
    Bewegung = bewegung;
    if (positionZugriff(4, 1, isn, erg) != 0) {
      Naechster = Schritt::Ende;
      return;
    }
    ULONG st = DbsUpdate(a, 23, Dispo, dIsn);
    if (st >= 40 && st <= 44) {
      DbFehlerAnfrage.lFehler = static_cast<long>(st);
      SvcDBError(DbFehlerAnfrage);
      if (DbFehlerAnfrage.lAntwort != 0) {
        Naechster = Schritt::Ende;
        return;
      }
    } else if (st != dbs::kOk) {
      SystemFehler(st);
      Naechster = Schritt::Ende;
      return;
    }
    DbsUnlock(a, 23, 1, dIsn);
  }
}

void SCDLVREV::hauptpositionStornieren() {
  const long a = static_cast<long>(appl);
  const SCString unterStatus = MidPadded(FieldText(Dispo, 23, 2), 1, 2);
  const double unterStatusWert = Number(unterStatus);
  Position = BlankRecord(47);
  PutField(Position, 47, 9, Bewegungscode);
  PutField(Position, 47, 1, SCString(CharAt(Rest, 1)));
  ZahlSetzen(Position, 47, 10, TrimBlanks(FieldText(Bewegung, 22, 19)));
  PutField(Position, 47, 11, MidPadded(FieldText(Bewegung, 22, 20), 1, 5));
  long erg = 0;
  unsigned long isn = 0;
  if (positionZugriff(0, 3, isn, erg) != 0 || erg != 0) return;
  if (CharAt(FieldText(Position, 47, 1), 1) != CharAt(Rest, 1)) return;
  unsigned long dIsn = 0;
  if (UnterDispoLesen(dIsn) != 0) return;
  if (positionZugriff(3, 3, isn, erg) != 0) {
    Naechster = Schritt::Ende;
    return;
  }
  if (HauptpositionErledigt) return;
  const double bestellt = FieldNumber(Dispo, 23, 22);
  if (FehlerUebergehen && Anteil != 0 && bestellt != 0 &&
      std::abs(OffenVerhaeltnis - FieldNumber(Dispo, 23, 23) / bestellt) < 0.001) {
    const double menge = bestellt * Anteil;
    double v = FieldNumber(Dispo, 23, 23) + menge;
    if (mengeFormatieren(v > bestellt ? bestellt : v, Dispo, 23, 23) != 0) {
      Fehlernummer = 301;
      return;
    }
    v = FieldNumber(Dispo, 23, 24) + menge;
    if (mengeFormatieren(v > bestellt ? bestellt : v, Dispo, 23, 24) != 0) {
      Fehlernummer = 302;
      return;
    }
    v = FieldNumber(Dispo, 23, 25) - StornoMenge;
    if (mengeFormatieren(v < 0 ? 0 : v, Dispo, 23, 25) != 0) {
      Fehlernummer = 302;
      return;
    }
    const double z = FieldNumber(Position, 47, 38) - 1;
    wertFormatieren(z < 0 ? 0 : z, DDf(47, 38, 1), Position, 47, 38);
    HauptpositionErledigt = 1;
  } else {
    if (FehlerUebergehen) {
      PutField(Dispo, 23, 24, MengeNullText);
      PutField(Dispo, 23, 26, MengeNullText);
    }
    if (MengeZuLiefernModus == 0) PutField(Dispo, 23, 24, MengeNullText);
    if (MengeZuFakturierenModus == 0) PutField(Dispo, 23, 26, MengeNullText);
  }
  if (unterStatusWert < 40) {
    PutField(Dispo, 23, 23, FieldText(Dispo, 23, 22));
    PutField(Dispo, 23, 25, MengeNullText);
    PutField(Dispo, 23, 27, MengeNullText);
  }
  if (FieldNumber(Dispo, 23, 24) < FieldNumber(Dispo, 23, 26)) PutField(Dispo, 23, 26, FieldText(Dispo, 23, 24));
  const double menge = FieldNumber(Dispo, 23, 26);
  double wert = FieldNumber(Position, 47, 25);
  if (menge != 0) {
    double pe = FieldNumber(Dispo, 23, 37);
    if (pe == 0) pe = 1;
    wert = FieldNumber(Position, 47, 23) * menge / pe;
    wert -= FieldNumber(Dispo, 23, 39) * wert / 100;
  }
  FormatAnfrage.lModus = 1;
  if (wertFormatieren(wert, DDf(6, 27, 1), Position, 47, 25) != 0) {
    Fehlernummer = 26;
    return;
  }
  PutField(Position, 47, 22, "0");
  double kurs = FieldNumber(Position, 47, 20);
  if (kurs == 0) kurs = 1;
  double haus = 0;
  EUR_Waeh(a, FieldText(Position, 47, 21), Hauswaehrung, kurs, FieldNumber(Position, 47, 25), 1, haus);
  if (wertFormatieren(haus, DDf(6, 27, 1), Position, 47, 24) != 0) {
    Fehlernummer = 26;
    return;
  }
  PutField(Dispo, 23, 1, " ");
  PutField(Dispo, 23, 2, unterStatusWert == 60 ? "60" : "02");
  PutField(Position, 47, 2, " ");
  if (unterStatus.view() < MidPadded(FieldText(Position, 47, 3), 1, 2).view()) PutField(Position, 47, 3, unterStatus);
  if (FieldNumber(Dispo, 23, 27) == 0 && MidPadded(FieldText(Position, 47, 3), 1, 2).view() > "50")
    PutField(Position, 47, 3, "50");
  PutField(Dispo, 23, 6, Arbeitsdatum);
  PutField(Dispo, 23, 57, Benutzerkurz);
  PutField(Position, 47, 5, Arbeitsdatum);
  PutField(Position, 47, 26, "0");
  PutField(Position, 47, 47, "0");
  const SCString bewegung = Bewegung;
  bewegungAusDispo(0);
  stornoZeileDrucken(101, "");
  Bewegung = bewegung;
  ULONG st = DbsUpdate(a, 23, Dispo, dIsn);
  if (st >= 40 && st <= 44) {
    DbFehlerAnfrage.lFehler = static_cast<long>(st);
    SvcDBError(DbFehlerAnfrage);
    if (DbFehlerAnfrage.lAntwort != 0) {
      Naechster = Schritt::Ende;
      return;
    }
  } else if (st != dbs::kOk) {
    SystemFehler(st);
    Naechster = Schritt::Ende;
    return;
  }
  DbsUnlock(a, 23, 1, dIsn);
  if (positionZugriff(4, 3, isn, erg) != 0) Naechster = Schritt::Ende;
}

void SCDLVREV::nebenpositionStornieren() {
  const long a = static_cast<long>(appl);
  Position = PositionKopie;
  if (CharAt(FieldText(Position, 47, 1), 1) != CharAt(Rest, 1)) return;
  Position = BlankRecord(47);
  PutField(Position, 47, 9, Bewegungscode);
  PutField(Position, 47, 1, SCString(CharAt(Rest, 3)));
  ZahlSetzen(Position, 47, 10, TrimBlanks(FieldText(Bewegung, 22, 19)));
  PutField(Position, 47, 11, MidPadded(FieldText(Bewegung, 22, 20), 1, 5));
  long erg = 0;
  unsigned long isn = 0;
  if (positionZugriff(0, 3, isn, erg) != 0 || erg != 0) return;
  if (CharAt(FieldText(Position, 47, 1), 1) != CharAt(Rest, 3)) return;
  unsigned long dIsn = 0;
  if (UnterDispoLesen(dIsn) != 0) return;
  const double v = FieldNumber(Dispo, 23, 25) - StornoMenge;
  if (mengeFormatieren(v < 0 ? 0 : v, Dispo, 23, 25) != 0) {
    Fehlernummer = 301;
    return;
  }
  PutField(Dispo, 23, 1, " ");
  PutField(Dispo, 23, 6, Arbeitsdatum);
  PutField(Dispo, 23, 57, Benutzerkurz);
  ULONG st = DbsUpdate(a, 23, Dispo, dIsn);
  if (st != dbs::kOk) {
    bool weiter = false;
    if (st >= 40 && st <= 44) {
      DbFehlerAnfrage.lFehler = static_cast<long>(st);
      SvcDBError(DbFehlerAnfrage);
      weiter = DbFehlerAnfrage.lAntwort == 0;
    } else {
      SystemFehler(st);
    }
    if (!weiter) {
      Naechster = Schritt::Ende;
      return;
    }
  }
  DbsUnlock(a, 23, 1, dIsn);
  if (positionZugriff(3, 3, isn, erg) != 0) {
    Naechster = Schritt::Ende;
    return;
  }
  PutField(Position, 47, 2, " ");
  PutField(Position, 47, 3, FieldNumber(Dispo, 23, 25) != 0 ? "40" : "20");
  if (positionZugriff(4, 3, isn, erg) != 0) Naechster = Schritt::Ende;
}

void SCDLVREV::lieferscheinbezugLoeschen() {
  if (Number(FieldText(Bewegung, 22, 41)) != Number(FieldText(Kopf, 38, 20))) return;
  if (Number(FieldText(Kopf, 38, 20)) > 0) {
    const double z = FieldNumber(Kopf, 38, 22) - 1;
    wertFormatieren(z < 0 ? 0 : z, DDf(38, 22, 1), Kopf, 38, 22);
  }
  wertFormatieren(0, DDf(38, 20, 1), Kopf, 38, 20);
  PutField(Kopf, 38, 23, "00000000");
}

void SCDLVREV::auftragAbgleichen() {
  const long a = static_cast<long>(appl);
  SCString wertText, fehlerListe;
  long fehlerAnzahl = 0;
  // the cleared delivery-note reference is stored before the reconciliation,
  // which writes the header only when it changes it itself
  ULONG st = DbsUpdate(a, 38, Kopf, kopfIsn);
  if (st != dbs::kOk) {
    SystemFehler(st);
    Fehlernummer = 38;
    return;
  }
  KA_AB_Abgleich(appl, AbgleichInstanz, AbgleichDaten, Kopf, static_cast<long>(kopfIsn), 38, 1, 1, wertText,
                 fehlerAnzahl, fehlerListe);
  DbsUnlock(a, 38, 1, kopfIsn);
  Kopf = BlankRecord(38);
  ZahlSetzen(Kopf, 38, 1, TrimBlanks(MaskeAuftrag()));
  ULONG isn = 0;
  if (DbsSelect(a, 38, 1, 1, Kopf, isn) != dbs::kOk) {
    Naechster = Schritt::Ende;
    return;
  }
  kopfIsn = isn;
  schluesselTexteSetzen();
}
