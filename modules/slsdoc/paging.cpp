// Moving between the lines of a document in the database: paging the
// position list by one line forward or backward (the line table and the
// list move by one row, the fetched line is left for the caller to load),
// the check whether a line of a given kind follows inside the position, and
// the item line of the position above the cursor.
#include "frame/fields.h"
#include "slsdoc.h"

using namespace frame::fields;

void SCSLSDOC::PositionenBlaettern() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION;
  const long sSchalter = SZeilenSchalter;
  if (BlaetterPruefung > 0) SZeilenSchalter = 1;
  struct Wiederherstellen {
    long& ziel;
    long wert;
    ~Wiederherstellen() { ziel = wert; }
  } zurueck{SZeilenSchalter, sSchalter};
  Antwort = 0;
  for (;;) {
    BlaetterEnde = 0;
    if (BlaetterWeiter != 1) {
      const long zeile = BlaetterPruefung > 0 ? BlaetterStartzeile - 1 : BlaetterStartzeile;
      const long isn = zeile >= 1 && zeile <= ZeilenAnzahl ? ZeilenTabelle(zeile, 2) : 0;
      if (isn == 0) {
        BlaetterEnde = 1;
        return;
      }
      ULONG st = DbsFilReadRecord(a, p, static_cast<ULONG>(isn), PosPuffer);
      if (st != dbs::kOk) {
        SysFehlerAnfrage.appl = a;
        SysFehlerAnfrage.lFehler = static_cast<long>(st);
        SvcSysError(SysFehlerAnfrage);
        Antwort = -2;
        return;
      }
      OpPosition = 0;
      IndexPosition = 1;
      SperreWarten = 0;
      PositionIO();
      if (Antwort < 0) return;
      if (DbStatus != dbs::kOk) {
        Antwort = -2;
        return;
      }
    }
    // The neighbour: the next visible line of the document.
    bool gefunden = false;
    for (;;) {
      OpPosition = BlaetterRichtung == 0 ? 7 : 8;
      IndexPosition = 1;
      PositionIO();
      if (Antwort < 0) return;
      if (PositionFremd == 2) break;
      const SCString merk = PosSatz;
      PosSatz = PosPuffer;
      ZeilenartErmitteln();
      if (Antwort < 0) return;
      const long art = ZeilenartErgebnis;
      const long zeilenArt = ZeilenArt, vorhanden = PositionVorhanden;
      ZeilenArt = art;
      PositionVorhanden = WAHR;
      StatusklasseErmitteln();
      PositionVorhanden = vorhanden;
      PosSatz = merk;
      if (Antwort < 0) {
        ZeilenArt = zeilenArt;
        return;
      }
      if (StatusklasseGesperrt ||
          (MID(FieldTextIfDefined(PosPuffer, p, 2), 1, 1) == "E" && MID(Arbeit257, 16, 1) == "0")) {
        ZeilenArt = zeilenArt;
        continue;
      }
      if (BlaetterPruefung == 1) {
        ZeilenArt = zeilenArt;
        if (WholeNumber(TrimBlanks(FieldTextIfDefined(PosPuffer, p, 11))) != ZeilenTabelle(BlaetterStartzeile - 1, 3))
          BlaetterEnde = 1;
        return;
      }
      MaskenArt = art;
      gefunden = true;
      break;
    }
    if (gefunden) {
      if (BlaetterRichtung == 1 || BlaetterPruefung == 2) {
        ZeileVon = SchiebeStart;
        ZeileBis = SchiebeEnde;
        TabellenzeilenSchieben();
        ScrollSchritt = -1;
      } else {
        ZeileVon = SchiebeStart;
        ZeileBis = SchiebeEnde;
        if (ZeileVon < ZeileBis) TabellenzeilenAufruecken();
        ScrollSchritt = 1;
      }
      ScrollFeld = 1102;
      ScrollWert = ZeilenAnzahl * 100 + 1079;
      ListeScrollen();
      if (ZeilenTabelle(1, 2) == 0) BlaetterStartzeile = 1;
      return;
    }
    if (BlaetterUmlauf) {
      BlaetterRichtung = 1;
      BlaetterUmlauf = 0;
      BlaetterStartzeile = ZeilenTabelle(1, 2) == 0 ? 2 : 1;
      SchiebeStart = AktZeile;
      SchiebeEnde = 2;
      BlaetterWeiter = 0;
      continue;
    }
    BlaetterEnde = 1;
    if (BlaetterStill != 1) {
      Interaktion.sMeldung = BlaetterRichtung == 1 ? "M000008" : "M000009";
      MeldungZeigen();
    }
    return;
  }
}

void SCSLSDOC::NaechstePositionSuchen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION;
  PosLeseErgebnis = 1;
  PosPuffer = PosSatz;
  if (DbsSelect(a, p, 0, 2, PosPuffer) != dbs::kOk) {
    PosLeseErgebnis = 0;
    return;
  }
  for (;;) {
    ULONG st = DbsFetchNext(a, p, 0, 2, PosPuffer);
    if (st == dbs::kEndOfIndex) return;
    if (st != dbs::kOk && st != dbs::kOutsideRange) {
      SysFehlerAnfrage.appl = a;
      SysFehlerAnfrage.lFehler = static_cast<long>(st);
      SvcSysError(SysFehlerAnfrage);
      return;
    }
    if (FieldTextIfDefined(PosPuffer, p, 9) != Belegbuchstabe) return;
    for (long f : {14L, 10L, 11L})
      if (FieldTextIfDefined(PosPuffer, p, f) != FieldTextIfDefined(PosSatz, p, f)) return;
    const SCString art = MID(FieldTextIfDefined(PosPuffer, p, 1), 1, 1);
    if (art == MID(RestKennungen, 1, 1)) return;
    if (PosLeseArt >= 1 && PosLeseArt <= 9 && art == MID(RestKennungen, PosLeseArt, 1)) {
      PosLeseErgebnis = 0;
      return;
    }
  }
}

void SCSLSDOC::VorigePositionSuchen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION;
  PosLeseErgebnis = 0;
  auto nichtGefunden = [&]() {
    Interaktion.sMeldung = "F435015";
    MeldungZeigen();
    PosLeseErgebnis = 1;
  };
  const long isn = AktZeile >= 2 ? ZeilenTabelle(AktZeile - 1, 2) : 0;
  ULONG st = isn > 0 ? DbsFilReadRecord(a, p, static_cast<ULONG>(isn), PosPuffer) : dbs::kEndOfIndex;
  if (st != dbs::kOk) {
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = static_cast<long>(st);
    SvcSysError(SysFehlerAnfrage);
    return nichtGefunden();
  }
  const SCString zeile = PosPuffer;
  if (DbsSelect(a, p, 0, 2, PosPuffer) != dbs::kOk) return nichtGefunden();
  for (;;) {
    if (MID(FieldTextIfDefined(PosPuffer, p, 1), 1, 1) == MID(RestKennungen, 1, 1)) {
      if (MID(FieldTextIfDefined(PosPuffer, p, 2), 1, 1) == "E") {
        Interaktion.sMeldung = "F435032";
        MeldungZeigen();
        PosLeseErgebnis = 1;
      }
      return;
    }
    st = DbsFetchPrev(a, p, 0, 2, PosPuffer);
    if (st == dbs::kEndOfIndex) return nichtGefunden();
    if (st != dbs::kOk && st != dbs::kOutsideRange) {
      SysFehlerAnfrage.appl = a;
      SysFehlerAnfrage.lFehler = static_cast<long>(st);
      SvcSysError(SysFehlerAnfrage);
      return nichtGefunden();
    }
    if (FieldTextIfDefined(PosPuffer, p, 9) != Belegbuchstabe) return nichtGefunden();
    for (long f : {14L, 10L, 11L})
      if (FieldTextIfDefined(PosPuffer, p, f) != FieldTextIfDefined(zeile, p, f)) return nichtGefunden();
  }
}
