// The two take-over steps of a new line's pre-fill (PositionVorbelegen):
// the call-off take-over (operations 2 and 7), which copies an item line read
// into the position buffer (PosPuffer) with its dispo record and its open
// quantity into the new line of a call-off document and completes it from
// its part; and the completion of a sub-line or a checked line from the item
// line it belongs to (operations 3 and 4: ErstePosSatz, ErsteDispoSatz),
// which inherits dates, discounts, flags and status marks.
#include "frame/fields.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
constexpr long P = rtype::POSITION, D = rtype::DISPOSATZ;

// Copies `laenge` characters (0: the target field's own length) from the
// start of field `quellFeld` of `quelle` to the start of field `zielFeld` of
// `ziel`; a length beyond the field carries the fields that follow it.
void Kopieren(SCString& ziel, long zielTyp, long zielFeld, const SCString& quelle, long quellTyp, long quellFeld,
              long laenge = 0) {
  if (!DDFeldDefiniert(zielTyp, zielFeld) || !DDFeldDefiniert(quellTyp, quellFeld)) return;
  const long n = laenge > 0 ? laenge : DDl(zielTyp, zielFeld);
  OverwriteAt(ziel, DDp(zielTyp, zielFeld), MidPadded(quelle, DDp(quellTyp, quellFeld), n));
}
}  // namespace

bool SCSLSDOC::AbrufUebernahme(long operation) {
  frame::LocalBlock blk;
  if ((operation != 2 && operation != 7) || ZeilenArt != 4 || AbrufKennung == " " ||
      MID(Belegart, 1, 1) != AbrufKennung)
    return true;
  const SCString& quelle = PosPuffer;
  // 1. The dispo record of the source line (into DispoAlt).
  DispoLesen();
  if (Antwort < 0) return false;
  const SCString quellDispo = DispoAlt;
  NeuBepreisen = FALSCH;

  // Position fields of the source line, the dispo fields of its record.
  for (long f : {65L, 23L}) Kopieren(PosSatz, P, f, quelle, P, f);
  Kopieren(DispoSatz, D, 39, quellDispo, D, 39);
  Kopieren(PosSatz, P, 17, quelle, P, 17, 2);  // fields 17 and 18 together
  for (long f : {31L, 62L, 68L, 77L, 79L, 80L}) Kopieren(PosSatz, P, f, quelle, P, f);
  if (VBGZ != "Y")
    for (long f : {26L, 47L}) Kopieren(PosSatz, P, f, quelle, P, f);
  for (long f : {48L, 49L}) Kopieren(PosSatz, P, f, quelle, P, f);
  Kopieren(PosSatz, P, 32, quelle, P, 32, 10);
  Kopieren(PosSatz, P, 33, quelle, P, 33);
  Kopieren(PosSatz, P, 54, quelle, P, 54, 8);
  if (TermLiefInAF > 0) Kopieren(DispoSatz, D, TermLiefInAF, PosSatz, P, 54, 8);
  Kopieren(DispoSatz, D, 31, quellDispo, D, 31, 8);
  Kopieren(PosSatz, P, 55, quelle, P, 55);
  for (long f : {13L, 14L, 15L, 16L, 18L}) Kopieren(DispoSatz, D, f, quellDispo, D, f);
  // The open quantity of the source line, never below 0.
  Kopieren(DispoSatz, D, 22, quellDispo, D, 23, DDl(D, 23));
  if (FieldNumberIfDefined(DispoSatz, D, 22) < 0) {
    FormatAnfrage.appl = static_cast<long>(appl);
    FormatAnfrage.lModus = 0;
    FormatAnfrage.dWert = 0;
    FormatAnfrage.sFormat = DDf(D, 22);
    if (SvcFormatValue(FormatAnfrage) == 0 && FormatAnfrage.lFehler == 0)
      PutFieldIfDefined(DispoSatz, D, 22, FitRight(TrimBlanks(FormatAnfrage.sErgebnis), DDl(D, 22)));
  }
  Kopieren(DispoSatz, D, 33, quellDispo, D, 33, 24);
  UebernahmeMerkwert = MID(FieldTextIfDefined(quellDispo, D, 33), 1, 6);
  for (long f : {37L, 8L}) Kopieren(DispoSatz, D, f, quellDispo, D, f);
  Kopieren(PosSatz, P, 52, quelle, P, 52, 11);
  Kopieren(PosSatz, P, 56, quelle, P, 56);
  Kopieren(DispoSatz, D, 41, quelle, P, 56, DDFeldDefiniert(P, 56) ? DDl(P, 56) : 0);
  Kopieren(DispoSatz, D, 65, quellDispo, D, 65);
  if (Teil123Definiert)
    for (long f : {76L, 77L, 78L}) Kopieren(DispoSatz, D, f, quellDispo, D, f);
  Kopieren(DispoSatz, D, 80, quellDispo, D, 80);
  for (long f : {127L, 129L}) Kopieren(PosSatz, P, f, quelle, P, f);
  PutFieldIfDefined(PosSatz, P, 176, "2");
  for (long f : {177L, 178L, 181L}) Kopieren(PosSatz, P, f, quelle, P, f);
  Kopieren(PosSatz, P, 13, quelle, P, 13, 25);

  // The line from its part, in the take-over mode.
  UebernahmeModus = 2;
  PositionAusTeil();
  UebernahmeModus = 1;
  if (Antwort < 0) return false;
  if (UebernahmeErgebnis < 2) {
    Satz83Modus = 1;
    Satz83Fortschreiben();
    return true;
  }
  MeldungZeigen();
  VorbelegAblehnung = 1;
  return true;
}

void SCSLSDOC::AusErsterZeileVervollstaendigen() {
  frame::LocalBlock blk;
  const SCString& erste = ErstePosSatz;
  const SCString& ersteDispo = ErsteDispoSatz;
  const long k = KopfSatzart;
  const SCString termin = MID(GV_termin.Get(), 1, 8);
  PutFieldIfDefined(DispoSatz, D, 4, VbPos_ErfDatKopf ? FieldTextIfDefined(KopfGesichert, k, 10) : termin);
  PutFieldIfDefined(DispoSatz, D, 56, GV_sbkurz.Get());
  PutFieldIfDefined(PosSatz, P, 6, VbPos_ErfDatKopf ? FieldTextIfDefined(KopfGesichert, k, 10) : termin);
  PutFieldIfDefined(PosSatz, P, 90, VbPos_ErfDatKopfF90 ? FieldTextIfDefined(KopfGesichert, k, 10) : termin);
  PutFieldIfDefined(PosSatz, P, 254, Verweis124Kopf);

  for (long f : {31L, 62L}) Kopieren(PosSatz, P, f, erste, P, f, 6);
  for (long f : {14L, 15L, 16L}) Kopieren(DispoSatz, D, f, ersteDispo, D, f, 8);
  Kopieren(DispoSatz, D, 18, ersteDispo, D, 18, DDFeldDefiniert(P, 55) ? DDl(P, 55) : 0);
  Kopieren(PosSatz, P, 55, erste, P, 55);
  Kopieren(DispoSatz, D, 31, ersteDispo, D, 31, 8);
  Kopieren(PosSatz, P, 54, erste, P, 54, 8);
  if (TermLiefInAF > 0) Kopieren(DispoSatz, D, TermLiefInAF, PosSatz, P, 54, 8);
  LieferwocheAnzeigen();
  for (long f : {31L, 62L}) Kopieren(PosSatz, P, f, erste, P, f, 6);
  for (long f : {77L, 79L, 80L, 26L, 47L}) Kopieren(PosSatz, P, f, erste, P, f);

  // Check boxes of the mask.
  OverwriteAt(Maskenpuffer, 1145, FieldTextIfDefined(PosSatz, P, 26) == "1" ? JaZeichen : NeinZeichen);
  OverwriteAt(Maskenpuffer, 1127, FieldTextIfDefined(PosSatz, P, 47) == "1" ? JaZeichen : NeinZeichen);

  // Status marks: inherited from the item line; an item line marked "2"
  // leaves them to the set check boxes at 1425 and 1426. A box the set
  // options have not touched yet counts as set, their default.
  PutFieldIfDefined(PosSatz, P, 46, "1");
  PutFieldIfDefined(PosSatz, P, 57, "1");
  auto gesetzt = [&](long stelle) { return MID(Maskenpuffer, stelle, 1) != NeinZeichen; };
  const SCString erste46 = FieldTextIfDefined(erste, P, 46);
  if (erste46 != "2") {
    PutFieldIfDefined(PosSatz, P, 46, erste46);
    PutFieldIfDefined(PosSatz, P, 57, FieldTextIfDefined(erste, P, 57));
  } else {
    if (gesetzt(1425)) PutFieldIfDefined(PosSatz, P, 46, "0");
    if (gesetzt(1426)) PutFieldIfDefined(PosSatz, P, 57, "0");
  }
  if (ErsatzteilRaster) {
    PutFieldIfDefined(PosSatz, P, 46, "0");
    PutFieldIfDefined(PosSatz, P, 57, "0");
  }
  if (FieldTextIfDefined(PosSatz, P, 46) == "1") PutFieldIfDefined(DispoSatz, D, 2, "02");
  Kopieren(DispoSatz, D, 80, ersteDispo, D, 80);
  Kopieren(PosSatz, P, 127, erste, P, 127);
}
