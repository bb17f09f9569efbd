// The place of a new line under the head line of its position number
// (NeueZeileZuordnen): which line kinds may stand under which head line,
// the head line that must be open, and the sub-position of the new line.
// The result code tells the caller what to do next (see slsdoc.h).
#include "frame/fields.h"
#include "slsdoc.h"

using namespace frame::fields;

long SCSLSDOC::NeueZeileZuordnen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION;
  const long art = ZeilenArt;
  const bool abruf = MID(Belegart, 1, 1) == AbrufKennung && AbrufKennung != " ";
  const SCString kBuchstabe = MID(RestKennungen, 1, 1), gBuchstabe = MID(RestKennungen, 3, 1),
                 fBuchstabe = MID(RestKennungen, 7, 1);
  auto vorbereiten = [&](const char* meldung) {
    Interaktion.sMeldung = meldung;
    return 1L;
  };
  auto keineHauptzeile = [&]() {
    Interaktion.sMeldung = "F435015";
    MeldungZeigen();
    FortsetzungsArt = 33;
    FeldNr = 0;
    return 8L;
  };
  if (art != 8 && WholeNumber(TrimBlanks(FieldTextIfDefined(PosSatz, p, 11))) == 0) return vorbereiten("F000027");

  // The head line: the first line of the position number in this document.
  SCString kopf = BlankRecord(p);
  for (long f : {9L, 10L, 11L}) PutFieldIfDefined(kopf, p, f, FieldTextIfDefined(PosSatz, p, f));
  const SCString schluessel = MidPadded(kopf, DDp(p, 9), DDl(p, 9)) + FieldText(kopf, p, 10) + FieldText(kopf, p, 11);
  ULONG isn = 0;
  const ULONG st = DbsSelect(a, p, 0, 1, kopf, isn);
  const bool gefunden = (st == dbs::kOk || st == dbs::kNextDelivered) &&
                        MidPadded(kopf, DDp(p, 9), DDl(p, 9)) + FieldText(kopf, p, 10) + FieldText(kopf, p, 11) == schluessel;
  if (!gefunden && st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound && st != dbs::kEndOfIndex &&
      st != dbs::kOutsideRange) {
    DbStatus = static_cast<long>(st);
    DbFehlerBehandeln();
    return 2;
  }
  const SCString kopfArt = MidPadded(FieldText(kopf, p, 1), 1, 1);
  SCString zeile = kopf;  // the line whose status mark counts
  if (!gefunden) {
    if (art == 5 || art == 7 || (art == 4 && abruf)) return keineHauptzeile();
    KopfzeileFehlt = 1;
  } else {
    KopfzeileFehlt = 0;
    switch (art) {
      case 6:
      case 9:
        return vorbereiten("F435016");
      case 10:
        if (kopfArt != kBuchstabe && kopfArt != fBuchstabe) return vorbereiten("F435016");
        break;
      case 4:
        if (!abruf) return vorbereiten("F435016");
        if (kopfArt != gBuchstabe) return keineHauptzeile();
        if (MidPadded(FieldText(kopf, p, 2), 1, 1) == "E") return vorbereiten("F435032");
        break;
      case 7: {
        if (abruf ? (!ZZBEIABRUF || kopfArt != gBuchstabe) : kopfArt != kBuchstabe) return keineHauptzeile();
        // An item line of this position number.
        const SCString gemerkt = PosPuffer;
        ZeilentypIndex = 1;
        PositionLesen();
        if (Antwort < 0) return 2;
        const bool kZeile = PositionStatus == 0;
        zeile = PosPuffer;
        PosPuffer = gemerkt;
        if (!kZeile) return 9;
        break;
      }
      case 5:
        if (kopfArt != kBuchstabe) return keineHauptzeile();
        break;
      default:
        break;
    }
    if (!IsBlank(FieldText(zeile, p, 2))) return vorbereiten("F435032");
  }
  if (art == 7) {
    // A surcharge line takes the item line's marks and leaves its values open.
    for (long f : {17L, 18L, 56L}) PutFieldIfDefined(PosSatz, p, f, FieldTextIfDefined(zeile, p, f));
    PutFieldIfDefined(PosSatz, p, 49, MidPadded(FieldTextIfDefined(zeile, p, 49), 1, 1));
    for (long f : {24L, 25L, 28L, 29L, 30L}) PutFieldIfDefined(PosSatz, p, f, "");
    const SCString ja = MID(GV_abfrtab.Get() + "  ", 1, 1), nein = MID(GV_abfrtab.Get() + "  ", 2, 1);
    if (Maskenpuffer.GetLength() < 1129) Maskenpuffer = Maskenpuffer + SPACE(1129 - Maskenpuffer.GetLength());
    OverwriteAt(Maskenpuffer, 1128, FieldTextIfDefined(zeile, p, 17) == "1" ? ja : nein);
    OverwriteAt(Maskenpuffer, 1129, FieldTextIfDefined(zeile, p, 18) == "1" ? ja : nein);
  }
  // The sub-position under the head line; a line on a free position number
  // is the head line itself.
  UposFehler = 0;
  if (gefunden) {
    PosPuffer = kopf;
    UposDirekt = 0;
    UnterpositionErmitteln();
    if (Antwort < 0) return 2;
  }
  if (art == 5) {
    NaechstesMaskenfeld = UposFehler ? 1 : 13;
    return 5;
  }
  KZeileEingegeben = art == 4;
  if (UposFehler) {
    UposGescheitert = WAHR;
    return 6;
  }
  if (art == 8 && DDFeldDefiniert(p, 41) &&
      FieldTextIfDefined(PosSatz, p, 41) == SCString(DDl(p, 41), '0')) {
    FfDialog = 1;
    FfWert = 2;
    FfFeld = 158;
    FfModus = 0;
    FeldFlagSetzen();
  }
  return 7;
}
