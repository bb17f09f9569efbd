// The parts-list creation dialog (mask ",SL#"): the document's lines are
// listed in "SLSDOC_SL_LB" (event 10), the user names the new parent part,
// marks the rows to take over, may resolve a row into its own parts list
// (with a variant code) and give each row a line mark. At the end of input
// the marked rows are written as the new parts list (bomwrite.cpp) and the
// dialog starts again. A part that already has a parts list is replaced only
// after Q435035, and only when the new list is written: the old list is
// deleted in the unit of work that writes the new one.
#include "frame/fields.h"
#include "runlib/gui.h"
#include "runlib/mim.h"
#include "runlib/pgi.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
constexpr const char* kListe = "SLSDOC_SL_LB";
constexpr long kPuffer = 206;
// Positions in the dialog data.
constexpr long kTeil = 1, kAufloesen = 26, kUebernahme = 28, kPosition = 29, kKennz = 34, kAlleUeb = 35,
               kAlleKennz = 36, kVariante = 37;
}  // namespace

long SCSLSDOC::StuecklisteAusBelegAnlegen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION, d = rtype::DISPOSATZ, t = rtype::TEILESTAMM, k = KopfSatzart;
  const long lTeil = DDl(t, 3), lPos = DDl(rtype::STUECKLISTE, 4), lVar = DDl(rtype::STUECKLISTE, 1);
  SCString& daten = SLDialogDaten;
  daten = SCString(1000, ' ');
  PgiAssociateBUFINDEX(kPuffer, daten, a);
  GV_mostpp = 69;
  long zeilen = 0, feld = 0, ereignis = 0, auswahl = 0, letztesEreignis = 0;
  auto setzen = [&](long pos, const SCString& wert, long laenge) { OverwriteAt(daten, pos, FitLeft(wert, laenge)); };
  auto oeffnen = [&]() {
    if (Maskenpuffer.GetLength() > 25) OverwriteAt(Maskenpuffer, 26, SCString(Maskenpuffer.GetLength() - 25, ' '));
    for (long pos : {kAufloesen, kUebernahme, kKennz, kAlleUeb}) setzen(pos, "N", 1);
    TeilSatz = BlankRecord(t);
    zeilen = 0;
    SLErsetzen = 0;
    DbStatus = 0;
    DateiEntsperren(t, 1);
    feld = ereignis = auswahl = 0;
    return MimBeginDialog(a, 8, 0, 0, "H:SLSDOC,SL#", &feld, &ereignis, &auswahl);
  };
  auto zeileHolen = [&](long zeile) {
    SCString w;
    GuiScrollQueryItem(a, kListe, w, zeile, 7);
    setzen(kAufloesen, w, 1);
    GuiScrollQueryItem(a, kListe, w, zeile, 8);
    setzen(kKennz, w, 1);
    GuiScrollQueryItem(a, kListe, w, zeile, 9);
    setzen(kVariante, w, lVar);
    GuiScrollQueryItem(a, kListe, w, zeile, 10);
    setzen(kUebernahme, w, 1);
    GuiScrollQueryItem(a, kListe, w, zeile, 0);
    setzen(kPosition, w, lPos);
  };
  // The part check of field 1: the part must exist; a part with a parts list
  // is replaced only after Q435035. 0 accepted, 1 entered again.
  auto teilPruefen = [&]() -> long {
    const SCString nummer = MidPadded(daten, kTeil, lTeil);
    TeilSatz = BlankRecord(t);
    PutField(TeilSatz, t, 3, nummer);
    ULONG isn = 0;
    if (IsBlank(nummer) || DbsSelect(a, t, 0, 1, TeilSatz, isn) != dbs::kOk) {
      Interaktion.sMeldung = "F000049";
      Interaktion.appl = a;
      SvcConfirmBox(Interaktion);
      TeilSatz = BlankRecord(t);
      return 1;
    }
    SLErsetzen = 0;
    bool vorhanden = false;
    for (long rt : {rtype::STUECKLISTE, rtype::STLTEXT}) {
      SCString satz = BlankRecord(rt);
      PutField(satz, rt, 3, nummer);
      const ULONG st = DbsSelect(a, rt, 0, 1, satz, isn);
      if ((st == dbs::kOk || st == dbs::kNextDelivered) && MidPadded(satz, DDp(rt, 3), DDl(rt, 3)) == FitLeft(nummer, DDl(rt, 3)))
        vorhanden = true;
      if (vorhanden) break;
    }
    if (!vorhanden) return 0;
    Interaktion.sMeldung = "Q435035";
    FrageZeigen();
    if (Antwort != 1) {
      Antwort = 0;
      return 1;
    }
    Antwort = 0;
    SLErsetzen = 1;
    return 0;
  };
  // The document's lines with a blank field 2, one row each.
  auto listeFuellen = [&]() -> bool {
    GuiScrollDeleteAllItems(a, kListe);
    GuiScrollSetSorting(a, kListe, 1, 0, 0);
    zeilen = 0;
    SCString pos = BlankRecord(p);
    PutField(pos, p, 1, MID(RestKennungen, 1, 1));
    PutField(pos, p, 9, Belegbuchstabe);
    PutField(pos, p, 10, FieldTextIfDefined(KopfSatz, k, 1));
    const SCString schluessel = FieldText(pos, p, 1) + FieldText(pos, p, 9) + FieldText(pos, p, 10);
    ULONG st = DbsSelect(a, p, 0, 3, pos);
    while (st == dbs::kOk || st == dbs::kNextDelivered || st == dbs::kOutsideRange) {
      if (FieldText(pos, p, 1) + FieldText(pos, p, 9) + FieldText(pos, p, 10) != schluessel) break;
      if (IsBlank(FieldTextIfDefined(pos, p, 2))) {
        SCString dispo = BlankRecord(d);
        PutField(dispo, d, 9, Belegbuchstabe);
        PutField(dispo, d, 11, FieldTextIfDefined(KopfSatz, k, 1));
        PutField(dispo, d, 12, FieldTextIfDefined(pos, p, 11));
        PutField(dispo, d, 17, MID(FieldTextIfDefined(KopfSatz, k, 13), 1, 8));
        PutField(dispo, d, 40, FieldTextIfDefined(pos, p, 12));
        if (DbsSelect(a, d, 0, 12, dispo) != dbs::kOk) dispo = BlankRecord(d);
        SCString teil = BlankRecord(t);
        PutField(teil, t, 3, FieldTextIfDefined(pos, p, 13));
        if (DbsSelect(a, t, 0, 1, teil) != dbs::kOk) teil = BlankRecord(t);
        const SCString zeile = TrimBlanks(FieldText(pos, p, 11)) + "|" + TrimBlanks(FieldText(pos, p, 12)) + "|" +
                               FieldText(pos, p, 1) + "|" + TrimBlanks(FieldText(pos, p, 13)) + "|" +
                               TrimBlanks(FieldTextIfDefined(teil, t, 4)) + "|" + TrimBlanks(FieldTextIfDefined(dispo, d, 33)) +
                               "||N| ||N|" + TrimBlanks(FieldTextIfDefined(dispo, d, 22)) + "|";
        GuiScrollAddItem(a, kListe, zeile.c_str(), -1);
        if (zeilen++ == 0) {
          GuiScrollSelectItem(a, kListe, 0);
          setzen(kAufloesen, "N", 1);
          setzen(kUebernahme, "N", 1);
          setzen(kPosition, TrimBlanks(FieldText(pos, p, 11)), lPos);
          setzen(kKennz, " ", 1);
          setzen(kVariante, " ", lVar);
        }
      }
      st = DbsFetchNext(a, p, 0, 3, pos);
    }
    if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kOutsideRange && st != dbs::kEndOfIndex &&
        st != dbs::kNotFound) {
      SysFehlerAnfrage.appl = a;
      SysFehlerAnfrage.lFehler = static_cast<long>(st);
      SvcSysError(SysFehlerAnfrage);
      return false;
    }
    if (zeilen == 0) {
      Interaktion.sMeldung = "F435004";
      Interaktion.appl = a;
      SvcConfirmBox(Interaktion);
      return false;
    }
    TeilSatz = BlankRecord(t);
    return true;
  };

  long rc = oeffnen();
  for (;;) {
    long art = 1, naechstesFeld = 0, naechstesEreignis = 0;
    if (rc == 8) {
      // End of input: a part that was not checked is checked now, so a list
      // is never written under a blank or unknown parent part.
      if (IsBlank(MidPadded(daten, kTeil, lTeil))) {
        BEEP();
      } else if (MidPadded(TeilSatz, DDp(t, 3), lTeil) != MidPadded(daten, kTeil, lTeil) && teilPruefen() != 0) {
        art = 37, naechstesEreignis = 1000;
      } else {
        if (StuecklisteAusBelegSchreiben(zeilen) < 0) break;
        rc = oeffnen();
        continue;
      }
      rc = MimContinueDialog(a, 9, art, naechstesFeld, naechstesEreignis, &feld, &ereignis, &auswahl);
      continue;
    }
    if (rc != 9) {
      SvcMimError(a);
      break;
    }
    letztesEreignis = ereignis;
    GV_mostfeld = feld;
    const long gewaehlt = GuiScrollQueryFirstSelectedItem(a, kListe);
    bool abbruch = false;
    if (ereignis < 4) {
      long geaendert = 0;
      MimEntryFieldFlag(a, 3, 0, feld, 2, &geaendert);
      if (ereignis == 0 && geaendert != 2 && feld != 1) {
        naechstesFeld = 1;
      } else if (feld == 1) {
        if (teilPruefen() != 0) {
          art = 37, naechstesEreignis = 1000;
        } else {
          art = 5, naechstesFeld = 1, naechstesEreignis = 1000;
        }
      } else if ((feld >= 2 && feld <= 5) || feld == 7) {
        if (gewaehlt < 0) {
          BEEP();
        } else if (feld == 2) {
          if (MID(daten, kAufloesen, 1) == "J")
            setzen(kKennz, " ", 1);
          else
            setzen(kVariante, " ", lVar);
          art = 5, naechstesFeld = 1, naechstesEreignis = 1000;
        } else if (feld == 3 && MID(daten, kAufloesen, 1) != "J" && !IsBlank(MidPadded(daten, kVariante, lVar))) {
          BEEP();
          setzen(kVariante, " ", lVar);
          art = 5, naechstesFeld = 1, naechstesEreignis = 1000;
        } else if (feld == 7 && MID(daten, kAufloesen, 1) == "J" && MID(daten, kKennz, 1) != " ") {
          BEEP();
          setzen(kKennz, " ", 1);
          art = 5, naechstesFeld = 1, naechstesEreignis = 1000;
        } else {
          naechstesFeld = 1;
        }
      } else if (feld == 8 || feld == 9) {
        if (zeilen == 0) {
          BEEP();
        } else {
          for (long z = 0; z < zeilen; ++z)
            GuiScrollSetItem(a, kListe, SCString(MID(daten, feld == 8 ? kAlleUeb : kAlleKennz, 1)).c_str(), z, feld == 8 ? 10 : 8);
          naechstesFeld = 1;
        }
      } else {
        naechstesFeld = 1;
      }
    } else if (ereignis == 10) {
      if (!listeFuellen()) break;
      naechstesFeld = 1;
    } else if (ereignis == 11 || ereignis == 12) {
      zeileHolen(auswahl);
      if (ereignis == 11) {
        art = 5, naechstesFeld = 1, naechstesEreignis = 1000;
      } else {
        GuiControlSetFocus(a, "SLSDOC_SL_4", 1, 1);
      }
    } else if (ereignis == 53) {
      naechstesFeld = 1;
    } else if (ereignis == 54) {
      naechstesFeld = 101, naechstesEreignis = ereignis;
    } else if (ereignis == 100) {
      rc = oeffnen();
      continue;
    } else if (ereignis == 109) {
      art = 16, naechstesEreignis = ereignis;
    } else if (ereignis == 453) {
      if (gewaehlt < 0) {
        BEEP();
      } else {
        GuiScrollSetItem(a, kListe, SCString(MID(daten, kAufloesen, 1)).c_str(), gewaehlt, 7);
        GuiScrollSetItem(a, kListe, SCString(MID(daten, kKennz, 1)).c_str(), gewaehlt, 8);
        GuiScrollSetItem(a, kListe, TrimBlanks(MidPadded(daten, kVariante, lVar)).c_str(), gewaehlt, 9);
        GuiScrollSetItem(a, kListe, SCString(MID(daten, kUebernahme, 1)).c_str(), gewaehlt, 10);
        GuiScrollSetItem(a, kListe, TrimBlanks(MidPadded(daten, kPosition, lPos)).c_str(), gewaehlt, 0);
        GuiControlSetFocus(a, kListe, 1, 1);
      }
    } else if (ereignis == 106 || ereignis == 110) {
      abbruch = true;
    } else {
      BEEP();
    }
    if (abbruch) break;
    rc = MimContinueDialog(a, 9, art, naechstesFeld, naechstesEreignis, &feld, &ereignis, &auswahl);
  }
  DbStatus = 0;
  DateiEntsperren(t, 1);
  MimDestroyDialog(a, 3, 0, 1);
  return letztesEreignis == 106 ? 0 : 1;
}
