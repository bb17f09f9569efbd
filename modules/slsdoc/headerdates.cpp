// Header delivery dates that use the lead-time helpers of the item-line
// entry: the delivery week typed on the first header mask (field 100), the
// date of field 174 with the delivery date proposed from it (TERMBINLIEF),
// the steps after a changed delivery date (allocation warning M435069, the
// TERMLIEFINB proposal of field 174 and the question of change reason 20
// or 4), and the delivery date proposed from the base date 236
// (TermLZprioSpez).
#include "frame/fields.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
SCString Acht(const SCString& s) { return _iSCB2C::MID(s + _iSCB2C::SPACE(8), 1, 8); }
}  // namespace

// Week display of the date operation's output into columns 61-66 of the
// header mask string; the delivery week value from columns 63-66.
void SCSLSDOC::KopfWocheAnzeigen() {
  const SCString ausgabe = MID(DatumOperation.sAusgabe + SPACE(96), 1, 96);
  if (Maskenpuffer.GetLength() < 66) Maskenpuffer = Maskenpuffer + SPACE(66 - Maskenpuffer.GetLength());
  OverwriteAt(Maskenpuffer, 61, MID(ausgabe, 16, 6));
  Lieferwoche = WholeNumber(TrimBlanks(MID(Maskenpuffer, 63, 4)));
}

// The week of header field 28 shown again (date operation 10).
void SCSLSDOC::KopfWocheAusDatum() {
  frame::LocalBlock blk;
  DatumOperation.Init(static_cast<long>(appl));
  DatumOperation.sEingabe = SPACE(64);
  OverwriteAt(DatumOperation.sEingabe, 7, Acht(FieldTextIfDefined(KopfSatz, KopfSatzart, 28)));
  OverwriteAt(DatumOperation.sEingabe, 9, MID(Acht(FieldTextIfDefined(KopfSatz, KopfSatzart, 28)), 3, 6));
  WochenEingabe = 0;
  Sonderdatum();
  if (!SonderdatumGefunden) {
    DatumOperation.lParameter = DatumsArt;
    if (DatumOperation.Function(10) != 0) return;
  }
  KopfWocheAnzeigen();
}

// Steps after a checked header delivery date (field 29 from its allocation
// check on). The delivery date of a stored document reaches its positions
// with change reason 20 (field 174 proposed) or 4.
long SCSLSDOC::LieferdatumKopfFolgeschritte() {
  frame::LocalBlock blk;
  const long k = KopfSatzart;
  if (BelegVorhanden && MID(FieldTextIfDefined(KopfSatz, k, 29) + SPACE(6), 1, 6) !=
                            MID(FieldTextIfDefined(KopfPuffer, k, 29) + SPACE(6), 1, 6) &&
      ReservierungVorhanden(2, SCString(DispoSatz), 0) == 1) {
    Interaktion.sMeldung = "M435069";
    Interaktion.appl = static_cast<long>(appl);
    SvcConfirmBox(Interaktion);
  }
  long vorschlagen = TERMLIEFINB == 1;
  if (TERMLIEFINB == 2) {
    Interaktion.sMeldung = "Q435033";
    FrageZeigen();
    if (Antwort < 0) return sEnde;
    vorschlagen = Antwort == 1;
    Antwort = 0;
  }
  if (vorschlagen) {
    SCString termin;
    LieferterminAusLieferzeit(termin, 1, 1, Acht(FieldTextIfDefined(KopfSatz, k, 28)));
    PutFieldIfDefined(KopfSatz, k, 174, Acht(termin));
    if (BelegVorhanden) {
      Interaktion.sMeldung = "Q435031";
      FrageZeigen();
      if (Antwort < 0) return sEnde;
      if (Antwort == 1) {
        LieferterminAendern(20);
        if (Antwort < 0) return sEnde;
      }
      Antwort = 0;
    }
    return AusgangUebernommen();
  }
  if (BelegVorhanden) return LieferterminFrage(4, 0);
  return AusgangUebernommen();
}

// Field 100: the delivery week typed on the mask (columns 63-66).
long SCSLSDOC::LieferwocheFeldKopf() {
  frame::LocalBlock blk;
  const long k = KopfSatzart;
  if (Maskenpuffer.GetLength() < 66) Maskenpuffer = Maskenpuffer + SPACE(66 - Maskenpuffer.GetLength());
  const SCString woche = MID(Maskenpuffer, 63, 4);
  if (WholeNumber(TrimBlanks(woche)) == Lieferwoche && !IsBlank(woche)) return AusgangWeiterfeld();
  DatumOperation.Init(static_cast<long>(appl));
  DatumOperation.sEingabe = SPACE(64);
  OverwriteAt(DatumOperation.sEingabe, 18, woche);
  WochenEingabe = 1;
  Sonderdatum();
  WochenEingabe = 0;
  if (!SonderdatumGefunden) {
    DatumOperation.lParameter = DatumsArt;
    if (DatumOperation.Function(21) != 0) {
      ParameterSetzen(Interaktion.sPar1, TrimBlanks(STR(DatumOperation.lFehler)));
      Interaktion.sMeldung = "F000095";
      MeldungZeigen();
      Lieferwoche = 10000;
      return AusgangAbgelehnt();
    }
    AuslieferdatumWerktag();
  }
  const SCString datum = MID(DatumOperation.sAusgabe + SPACE(14), 7, 8);
  KopfWocheAnzeigen();
  PutFieldIfDefined(KopfSatz, k, 28, datum);
  DatumEingabePruefen(datum, Acht(FieldTextIfDefined(KopfSatz, k, 10)));
  return LieferdatumKopfFolgeschritte();
}

// Field 174: a date whose waiting time has passed; with TERMBINLIEF the
// delivery date follows from it.
long SCSLSDOC::Termin174FeldKopf() {
  frame::LocalBlock blk;
  const long k = KopfSatzart;
  if (!FeldGesperrt) return AusgangWeiterfeld();
  if (TerminWartezeitPruefen(1) == 0) return AusgangFortfahren();
  const SCString t174 = Acht(FieldTextIfDefined(KopfSatz, k, 174));
  if (TermBinWunsch && !BelegVorhanden && Acht(FieldTextIfDefined(KopfSatz, k, 173)) == "00000000")
    PutFieldIfDefined(KopfSatz, k, 173, t174);
  // A date that does not parse is refused and the stored date comes back.
  if (DatumEingabePruefen(t174, Acht(FieldTextIfDefined(KopfSatz, k, 10))) == 2) {
    PutFieldIfDefined(KopfSatz, k, 174, FieldTextIfDefined(KopfPuffer, k, 174));
    return AusgangAbgelehnt();
  }
  bool liefertermin = TERMBINLIEF == 1;
  if (TERMBINLIEF == 2) {
    Interaktion.sMeldung = "Q435030";
    FrageZeigen();
    if (Antwort < 0) return sEnde;
    liefertermin = Antwort == 1;
    Antwort = 0;
  }
  if (!liefertermin) {
    if (!BelegVorhanden) return AusgangWeiterfeld();
    return LieferterminFrage(19, 0);
  }
  SCString termin;
  LieferterminAusLieferzeit(termin, 1, 2, t174);
  PutFieldIfDefined(KopfSatz, k, 28, Acht(termin));
  KopfWocheAusDatum();
  if (BelegVorhanden) {
    if (MID(FieldTextIfDefined(KopfSatz, k, 29) + SPACE(6), 1, 6) != MID(FieldTextIfDefined(KopfPuffer, k, 29) + SPACE(6), 1, 6) &&
        ReservierungVorhanden(2, SCString(DispoSatz), 0) == 1) {
      Interaktion.sMeldung = "M435069";
      Interaktion.appl = static_cast<long>(appl);
      SvcConfirmBox(Interaktion);
    }
    Interaktion.sMeldung = "Q435031";
    FrageZeigen();
    if (Antwort < 0) return sEnde;
    if (Antwort == 1) {
      LieferterminAendern(20);
      if (Antwort < 0) return sEnde;
    }
    Antwort = 0;
  }
  return AusgangUebernommen();
}

// Field 1236, step 3: the header delivery date proposed from the base date
// 236; with TERMLIEFINB field 174 takes the base date.
long SCSLSDOC::Basisdatum236Liefertermin() {
  frame::LocalBlock blk;
  const long k = KopfSatzart;
  if (!TermLZprioSpez) return 0;
  const SCString basis = Acht(FieldTextIfDefined(KopfSatz, k, 236));
  SCString termin;
  LieferterminAusLieferzeit(termin, 1, 2, basis);
  if (Acht(termin) == Acht(FieldTextIfDefined(KopfSatz, k, 28))) return 0;
  PutFieldIfDefined(KopfSatz, k, 28, Acht(termin));
  DatumEingabePruefen(Acht(termin), Acht(FieldTextIfDefined(KopfSatz, k, 10)));
  KopfWocheAusDatum();
  if (ReservierungVorhanden(2, SCString(DispoSatz), 0) == 1) {
    Interaktion.sMeldung = "M435069";
    Interaktion.appl = static_cast<long>(appl);
    SvcConfirmBox(Interaktion);
  }
  if (TERMLIEFINB == 0) return 0;
  if (TERMLIEFINB == 2) {
    Interaktion.sMeldung = "Q435033";
    FrageZeigen();
    if (Antwort < 0) return -1;
    const long ja = Antwort == 1;
    Antwort = 0;
    if (!ja) return 0;
  }
  PutFieldIfDefined(KopfSatz, k, 174, basis);
  return 0;
}
