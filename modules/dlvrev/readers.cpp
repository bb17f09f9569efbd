// Master data of a movement and the order header: part, stock record,
// disposition and position, warehouse text, header with its classification,
// the release of a line's locks, and the number formatting of quantities.
// A record held by another user gives -2 (the dialog is left, nothing of the
// line is written); other database errors are shown and give -1.
#include "dlvrev.h"

#include "frame/fields.h"
#include "runlib/dd.h"

using namespace frame::fields;

long SCDLVREV::SystemFehler(ULONG st) {
  SysFehlerAnfrage.lFehler = static_cast<long>(st);
  SvcSysError(SysFehlerAnfrage);
  return -1;
}

long SCDLVREV::wertFormatieren(double wert, const SCString& format, SCString& ziel, long rt, long feld) {
  FormatAnfrage.appl = static_cast<long>(appl);
  FormatAnfrage.dWert = wert;
  FormatAnfrage.sFormat = format;
  SvcFormatValue(FormatAnfrage);
  if (FormatAnfrage.lFehler != 0) return FormatAnfrage.lFehler;
  if (rt == 0) {
    ziel = FormatAnfrage.sErgebnis;
  } else {
    PutField(ziel, rt, feld, FitRight(FormatAnfrage.sErgebnis, DDl(rt, feld, 1)));
  }
  return 0;
}

long SCDLVREV::mengeFormatieren(double wert, SCString& text, long rt, long feld) {
  const long st = wertFormatieren(wert, DDf(6, 15, 1), text, rt, feld);
  if (rt == 6 && feld == 15) text = FitRight(FormatAnfrage.sErgebnis, DDl(6, 15, 1));
  return st;
}

long SCDLVREV::bestandFormatieren(double wert, SCString& text, long rt, long feld) {
  return wertFormatieren(wert, DDf(6, 26, 1), text, rt, feld);
}

long SCDLVREV::bewegungsTeilLesen() {
  const long a = static_cast<long>(appl);
  teilStatus = 0;
  pTeil = 0;
  PutField(Teil, 6, 3, MidPadded(FieldText(Bewegung, 22, 5), 1, 25));
  ULONG st = DbsSelect(a, 6, leseModus, 1, Teil, teilIsn);
  if (st == dbs::kNextDelivered || st == dbs::kNotFound) {
    const SCString nummer = FieldText(Bewegung, 22, 5);
    Teil = BlankRecord(6);
    Meldung("F000052", TrimBlanksRight(nummer));
    teilStatus = 9;
    return 9;
  }
  if (Sperrstatus(st)) {
    Teil = BlankRecord(6);
    SystemFehler(st);
    return -2;
  }
  if (st != dbs::kOk) {
    Teil = BlankRecord(6);
    return SystemFehler(st);
  }
  const char art = FieldChar1IfDefined(Teil, 6, 1);
  long code = 0;
  if (art != ' ' && art != 'L') code = 9;
  if (art == 'P') {
    code = 1;
    pTeil = 1;
  }
  if (art == 'E') code = 2;
  TeilDispo = BlankRecord(27);
  PutField(TeilDispo, 27, 1, FieldText(Teil, 6, 3));
  st = DbsSelect(a, 27, 0, 1, TeilDispo);
  if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound) return SystemFehler(st);
  if (st != dbs::kOk) TeilDispo = BlankRecord(27);
  teilStatus = code;
  return code;
}

long SCDLVREV::lagerLesen() {
  lagerIsn = 0;
  if (teilStatus == 1) {
    Lager = BlankRecord(24);
    return 1;
  }
  PutField(Lager, 24, 3, MidPadded(FieldText(Bewegung, 22, 5), 1, 25));
  PutField(Lager, 24, 4, MidPadded(FieldText(Bewegung, 22, 6), 1, 3));
  ULONG st = DbsSelect(static_cast<long>(appl), 24, leseModus, 1, Lager, lagerIsn);
  if (st == dbs::kNextDelivered || st == dbs::kNotFound) {
    const SCString teil = FieldText(Bewegung, 22, 5), lager = FieldText(Bewegung, 22, 6);
    Lager = BlankRecord(24);
    lagerIsn = 0;
    Meldung("F000137", TrimBlanksRight(teil), TrimBlanksRight(lager));
    return 9;
  }
  if (Sperrstatus(st)) {
    Lager = BlankRecord(24);
    SystemFehler(st);
    return -2;
  }
  if (st != dbs::kOk) {
    Lager = BlankRecord(24);
    return SystemFehler(st);
  }
  const char art = FieldChar1IfDefined(Lager, 24, 1);
  return (art == ' ' || art == 'L' || art == 'E') ? 0 : 9;
}

long SCDLVREV::dispoUndPositionLesen() {
  const long a = static_cast<long>(appl);
  dispoFehlt = 0;
  auto melden = [&] {
    if (ohneFehlerMeldung != 1 && FieldChar1IfDefined(Bewegung, 22, 1) != 'S') Meldung("F000093");
  };
  const SCString gruppe = SCString(CharAt(FieldText(Bewegung, 22, 18), 1));
  const SCString auftrag = TrimBlanks(FieldText(Bewegung, 22, 19));
  Dispo = BlankRecord(23);
  PutField(Dispo, 23, 9, gruppe + " ");
  ZahlSetzen(Dispo, 23, 11, auftrag);
  PutField(Dispo, 23, 12, FieldText(Bewegung, 22, 20));
  PutField(Dispo, 23, 40, FieldText(Bewegung, 22, 39));
  ULONG st = DbsSelect(a, 23, leseModus, 4, Dispo, dispoIsn);
  if (st == dbs::kNextDelivered || st == dbs::kNotFound) {
    dispoFehlt = 1;
    dispoIsn = 0;
    melden();
    return 1;
  }
  if (Sperrstatus(st)) {
    SystemFehler(st);
    return -2;
  }
  if (st != dbs::kOk) return SystemFehler(st);
  dispoArt = WholeNumber(FieldText(Dispo, 23, 67));
  if (zusatzAktiv) {
    posZusatzIO(98);
    posZusatzIO(leseModus);
  }
  Position = BlankRecord(47);
  PutField(Position, 47, 9, gruppe);
  ZahlSetzen(Position, 47, 10, auftrag);
  PutField(Position, 47, 11, FieldText(Bewegung, 22, 20));
  PutField(Position, 47, 12, FieldText(Bewegung, 22, 39));
  st = DbsSelect(a, 47, leseModus, 1, Position, positionsIsn);
  if (st == dbs::kNextDelivered || st == dbs::kNotFound) {
    dispoFehlt = 1;
    positionsIsn = 0;
    melden();
    return 1;
  }
  if (Sperrstatus(st)) {
    SystemFehler(st);
    return -2;
  }
  if (st != dbs::kOk) return SystemFehler(st);
  PositionKopie = Position;
  return dispoFehlt;
}

void SCDLVREV::lagerTextLesen() {
  const SCString lager = MidPadded(FieldText(Bewegung, 22, 6), 1, 3);
  if (MidPadded(FieldText(LagerText, 35, 2), 1, 3) == lager && CharAt(LagerText, 1) == '0') return;
  LagerText = BlankRecord(35);
  PutField(LagerText, 35, 1, "0");
  PutField(LagerText, 35, 2, lager);
  ULONG st = DbsSelect(static_cast<long>(appl), 35, 0, 1, LagerText);
  if (st == dbs::kOk) return;
  if (st != dbs::kNextDelivered && st != dbs::kNotFound) SystemFehler(st);
  LagerText = BlankRecord(35);
}

long SCDLVREV::bewegungAusDispo(double menge) {
  OverwriteAt(Maskenpuffer, 122, "1");
  PutField(Bewegung, 22, 5, FieldText(Dispo, 23, 7));
  PutField(Bewegung, 22, 6, MidPadded(FieldText(Dispo, 23, 8), 1, 3));
  PutField(Bewegung, 22, 17, FieldText(Dispo, 23, 18));
  wertFormatieren(menge, DDf(22, 24, 1), Bewegung, 22, 24);
  PutField(Bewegung, 22, 28, FieldText(Dispo, 23, 33));
  PutField(Bewegung, 22, 30, FieldText(Dispo, 23, 35));
  PutField(Bewegung, 22, 31, FieldText(Dispo, 23, 36));
  PutField(Bewegung, 22, 32, FieldText(Dispo, 23, 37));
  leseModus = 0;
  bewegungsTeilLesen();
  lagerLesen();
  lagerTextLesen();
  leseModus = 1;
  return 0;
}

long SCDLVREV::sperrenAufheben(long satzart) {
  DbsUnlock(static_cast<long>(appl), 38, 0, 0);
  return positionsSperrenAufheben(satzart, 0);
}

long SCDLVREV::positionsSperrenAufheben(long satzart, unsigned long isn) {
  const long a = static_cast<long>(appl);
  const struct {
    long rt, modus;
    unsigned long isn;
  } folge[] = {{47, 3, 0}, {23, 3, 0}, {satzart, 1, isn}, {6, 0, 0}, {24, 3, 0}};
  for (const auto& f : folge) {
    ULONG st = DbsUnlock(a, f.rt, f.modus, f.isn);
    if (st != dbs::kOk) return SystemFehler(st);
  }
  // the contract of the line (read with a lock) goes with the line
  DbsUnlock(a, 143, 3, 0);
  return 0;
}

void SCDLVREV::auftragsKopfPruefen() {
  statusUnter40 = 0;
  konsignation = CharAt(FieldText(Kopf, 38, 8), 1) == CharAt(Rest, 28) ? 1 : 0;
  const long kl = DDl(41, 3, 1);
  andererKunde = MidPadded(FieldText(Kopf, 38, 13), 1, kl) != Maske(10, kl) ? 1 : 0;
  if (CharAt(FieldText(Kopf, 38, 7), 1) == CharAt(Rest, 23)) {
    kopfStatus = 5;
    return;
  }
  if (!konsignation && CharAt(FieldText(Kopf, 38, 2), 1) == 'E') {
    kopfStatus = 2;
    return;
  }
  if (WholeNumber(MidPadded(FieldText(Kopf, 38, 4), 1, 2)) < 40) statusUnter40 = 1;
  kopfStatus = 0;
}

void SCDLVREV::kopfZusatzLesen(long modus) {
  if (modus == 0) KopfZusatz = BlankRecord(93);
  if (modus < 0 || modus > 2) return;
  if (modus != 2 && HasField(38, 93) && !IsBlank(FieldText(Kopf, 38, 93))) {
    PutField(KopfZusatz, 93, 1, FieldText(Kopf, 38, 13));
    PutField(KopfZusatz, 93, 2, FieldText(Kopf, 38, 93));
  }
  if (IsBlank(FieldTextIfDefined(KopfZusatz, 93, 1)) || IsBlank(FieldTextIfDefined(KopfZusatz, 93, 2))) return;
  ULONG st = DbsSelect(static_cast<long>(appl), 93, 0, 1, KopfZusatz);
  if (st == dbs::kNextDelivered || st == dbs::kNotFound) KopfZusatz = BlankRecord(93);
  else if (st != dbs::kOk) SystemFehler(st);
}

long SCDLVREV::auftragsKopfLesen() {
  const long a = static_cast<long>(appl);
  kopfStatus = 0;
  andererKunde = 0;
  const long al = DDl(38, 1, 1);
  auto blanken = [&] { MaskeSetzen(20, "", al); };
  ULONG isn = 0;
  if (kopfSuche != 9) {
    Kopf = BlankRecord(38);
    ZahlSetzen(Kopf, 38, 1, TrimBlanks(MaskeAuftrag()));
    ULONG st = DbsSelect(a, 38, 0, 1, Kopf, isn);
    if (st != dbs::kOk) {
      Kopf = BlankRecord(38);
      kopfStatus = 1;
      blanken();
      return 0;
    }
    if (zusatzAktiv) kopfZusatzLesen(0);
    auftragsKopfPruefen();
    if (kopfStatus != 0) {
      blanken();
      return 0;
    }
  } else {
    Kopf = BlankRecord(38);
    PutField(Kopf, 38, 13, Maske(10, DDl(41, 3, 1)));
    PutField(Kopf, 38, 1, SCString(static_cast<size_t>(al), '\xFF'));
    ULONG st = DbsSelect(a, 38, 0, 2, Kopf, isn);
    // the select lands behind the customer's last order; step back to it
    if (st == dbs::kOk || st == dbs::kNextDelivered) st = DbsFetchPrev(a, 38, 0, 2, Kopf, isn);
    else if (st == dbs::kNotFound) st = DbsFetchPrev(a, 38, 0, 2, Kopf, isn);
    for (;;) {
      if (st != dbs::kOk && st != dbs::kOutsideRange) {
        if (st != dbs::kEndOfIndex && st != dbs::kNotFound) SystemFehler(st);
        kopfStatus = 1;
        Kopf = BlankRecord(38);
        blanken();
        return 0;
      }
      auftragsKopfPruefen();
      if (andererKunde) {
        kopfStatus = 1;
        Kopf = BlankRecord(38);
        blanken();
        return 0;
      }
      if (kopfStatus == 0) break;
      st = DbsFetchPrev(a, 38, 0, 2, Kopf, isn);
    }
  }
  // step L: lock the usable header
  kopfIsn = isn;
  ULONG st = DbsLockSelected(a, 38, 1, kopfSuche == 9 ? 2 : 1, Kopf, isn);
  if (st == dbs::kOk) return 0;
  if (Sperrstatus(st)) {
    kopfStatus = 1;
    blanken();
    return 0;
  }
  return SystemFehler(st);
}
