// The position pick list of the document completion: a small dialog (mask
// ",203#") in which the user enters a position number of the document,
// helped by a list of the document's positions of line kind 3 with part,
// quantity, unit and status. A confirmed number becomes the program's
// position number (and its dialog field number); a cancelled dialog leaves
// the dialog text as it was.
#include "frame/fields.h"
#include "runlib/dbs.h"
#include "runlib/gui.h"
#include "runlib/mim.h"
#include "runlib/svc.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
long L(unsigned long status) { return static_cast<long>(status); }
constexpr const char* kListe = "SLSDOC_203_LBGZ";
}  // namespace

void SCSLSDOC::PositionslisteFuellen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl), p = rtype::POSITION, d = rtype::DISPOSATZ, k = KopfSatzart;
  GuiScrollDeleteAllItems(a, kListe);
  if (MidPadded(Belegart, 1, 1) != MidPadded(RestKennungen, 22, 1)) return;
  auto systemfehler = [&](long st) {
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = st;
    SvcSysError(SysFehlerAnfrage);
  };
  SCString pos = BlankRecord(p);
  PutField(pos, p, 1, MidPadded(RestKennungen, 3, 1));
  PutField(pos, p, 9, MidPadded(Belegbuchstabe, 1, 1));
  PutField(pos, p, 10, FieldTextIfDefined(KopfSatz, k, 1));
  const SCString schluessel = FieldText(pos, p, 1) + FieldText(pos, p, 9) + FieldText(pos, p, 10);
  long st = L(DbsSelect(a, p, 0, 3, pos));
  if (st != dbs::kOk && st != dbs::kNextDelivered) {
    if (st != dbs::kNotFound) systemfehler(st);
    return;
  }
  for (;;) {
    if (FieldText(pos, p, 1) + FieldText(pos, p, 9) + FieldText(pos, p, 10) != schluessel) break;
    SCString dispo = BlankRecord(d);
    PutField(dispo, d, 9, MidPadded(Belegbuchstabe, 1, 1));
    PutField(dispo, d, 11, FieldTextIfDefined(KopfSatz, k, 1));
    PutField(dispo, d, 12, MidPadded(FieldText(pos, p, 11), 1, 5));
    PutField(dispo, d, 17, MidPadded(FieldTextIfDefined(KopfSatz, k, 13), 1, 8));
    PutField(dispo, d, 40, MidPadded(FieldText(pos, p, 12), 1, 4));
    if (DbsSelect(a, d, 0, 12, dispo) != dbs::kOk) dispo = BlankRecord(d);
    const SCString zeile = FieldText(pos, p, 11) + "|" + FieldText(pos, p, 13) + "|" + FieldTextIfDefined(dispo, d, 22) + "|" +
                           FieldTextIfDefined(dispo, d, 33) + "|" + MidPadded(pos, DDp(p, 2), 3);
    GuiScrollAddItem(a, kListe, zeile.c_str(), -1);
    st = L(DbsFetchNext(a, p, 0, 3, pos));
    if (st == dbs::kEndOfIndex) break;
    if (st != dbs::kOk && st != dbs::kOutsideRange) {
      systemfehler(st);
      break;
    }
  }
}

long SCSLSDOC::PositionAuswahlListe() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long mostpp = GV_mostpp.Get();
  const long breite = DDl(rtype::POSITION, 11);
  SCString& daten = Arbeitstext203;
  if (daten.GetLength() < 400) daten = FitLeft(daten, 400);
  OverwriteAt(daten, 101, MidPadded(daten, 1, 100));
  long feld = 0, ereignis = 0, auswahl = 0;
  auto oeffnen = [&]() {
    OverwriteAt(daten, 1, MidPadded(daten, 101, 100));
    OverwriteAt(daten, 1, SPACE(5));
    OverwriteAt(daten, 201, SPACE(200));
    feld = 0;
    ereignis = 0;
    return MimBeginDialog(a, 11, 0, 0, "H:SLSDOC,203#xx##", &feld, &ereignis, &auswahl);
  };
  auto nummerText = [&](double wert) { return WertInFeld(wert, rtype::POSITION, 11); };
  long ergebnis = 1;
  long rc = oeffnen();
  for (;;) {
    if (rc == 11) {
      const long nummer = WholeNumber(MidPadded(daten, 11, breite));
      ANZPOS = nummer;
      PositionsFeldNr = nummer * 100 + 1079;
      ergebnis = 0;
      break;
    }
    if (rc != 12) {
      SvcMimError(a);
      ergebnis = 1;
      break;
    }
    long art = 1, naechstesFeld = feld, naechstesEreignis = ereignis;
    if (ereignis == 10) {
      PositionslisteFuellen();
      art = 5;
      naechstesFeld = 1;
      naechstesEreignis = 1000;
    } else if (ereignis == 11) {
      naechstesFeld = 0;
    } else if (ereignis == 12) {
      SCString zeile;
      GuiScrollQueryItem(a, kListe, zeile, auswahl, 0);
      OverwriteAt(daten, 1, nummerText(static_cast<double>(WholeNumber(TrimBlanks(zeile)))));
      art = 5;
      naechstesEreignis = 1000;
    } else if (ereignis == 104) {
      EASvcDBView ansicht;
      ansicht.appl = a;
      MimQueryActiveFrame(a, &ansicht.lRahmen);
      const SCString menue = GV_menue.Get();
      GV_menue = "435";
      SvcDBView(ansicht);
      GV_menue = menue;
    } else if (ereignis == 106) {
      ergebnis = 1;
      break;
    } else if (ereignis == 110) {
      ergebnis = 2;
      break;
    } else if (ereignis == 109) {
      art = 16;
      naechstesFeld = 0;
    } else if (ereignis > 3) {
      rc = oeffnen();
      continue;
    } else if (feld == 9003 && WholeNumber(MidPadded(daten, 11, breite)) > ANZPOSStart) {
      Interaktion.sMeldung = "F435085";
      Interaktion.appl = a;
      SvcConfirmBox(Interaktion);
      OverwriteAt(daten, 11, nummerText(static_cast<double>(ANZPOSStart)));
      art = 5;
      naechstesEreignis = 1000;
    } else {
      naechstesFeld = 1;
    }
    rc = MimContinueDialog(a, 12, art, naechstesFeld, naechstesEreignis, &feld, &ereignis, &auswahl);
  }
  if (ergebnis != 0) {
    OverwriteAt(daten, 1, MidPadded(daten, 101, 100));
    OverwriteAt(daten, 1, SPACE(5));
  }
  GV_mostpp = mostpp;
  MimDestroyDialog(a, 4, 0, 1);
  return ergebnis;
}
