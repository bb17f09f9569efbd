// Delivery-date helpers: the delivery date proposed from a base date and
// the lead time of the part or the customer (by the priority TermLZprio,
// with the customer's lead time only within its horizon LZZeitraum), a
// weekend delivery date moved back to the previous working day
// (AusLiefKW), and the waiting time TERMBWARTEN that must pass after a
// record's reference time before its date may be changed.
#include "frame/fields.h"
#include "runlib/date.h"
#include "runlib/ini.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
// A whole number of days as characters 11-22 of a time-operation input.
SCString Tagesmenge(EASvcFormatValue& anfrage, long appl, long tage) {
  anfrage.appl = appl;
  anfrage.lModus = 1;
  anfrage.dWert = static_cast<double>(tage);
  anfrage.sFormat = "N5.5";
  SvcFormatValue(anfrage);
  return _iSCB2C::MID(anfrage.sErgebnis + _iSCB2C::SPACE(22), 11, 12);
}
}  // namespace

SCString SCSLSDOC::LieferterminAusLieferzeit(SCString& ergebnis, long art, long modus, const SCString& basis) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long v = rtype::TEILEVERKAUF, k = rtype::KUNDE;
  ergebnis = basis;
  if (VAL(basis) == 0 || VAL(MID(basis, 3, 6)) == 999999) return ergebnis;
  if (!DDFeldDefiniert(v, 47) || !DDFeldDefiniert(k, 208)) return ergebnis;
  SCString wert;
  long prioritaeten[2] = {0, 0};
  if (IniQueryValue("SLSDOC", "TermLZprio", wert) == 0 && !TrimBlanks(wert).IsEmpty()) {
    const SCString liste = "(" + TrimBlanks(wert) + ")";
    long pos = 0;
    for (long i = 0; i < 2; ++i) {
      const SCString eintrag = TrimBlanks(liste.XprArgument(pos));
      if (eintrag.IsEmpty() || WholeNumber(eintrag) == 0) break;
      prioritaeten[i] = WholeNumber(eintrag);
    }
  }
  const SCString datum8 = MID(basis + SPACE(8), 1, 8);
  long tage = 0;
  for (long prio : prioritaeten) {
    if (prio == 1 && art != 1) {
      tage = WholeNumber(TrimBlanks(FieldTextIfDefined(Teil28Satz, v, 47)));
      const SCString ab = MID(FieldTextIfDefined(Teil28Satz, v, 74) + SPACE(8), 1, 8);
      if (DDFeldDefiniert(v, 75) && VAL(ab) > 0 && ab <= datum8)
        tage = WholeNumber(TrimBlanks(FieldTextIfDefined(Teil28Satz, v, 75)));
    } else if (prio == 2) {
      tage = WholeNumber(TrimBlanks(FieldTextIfDefined(KundenSatz, k, 208)));
      const SCString ab = MID(FieldTextIfDefined(KundenSatz, k, 339) + SPACE(8), 1, 8);
      if (DDFeldDefiniert(k, 340) && VAL(ab) > 0 && ab <= datum8)
        tage = WholeNumber(TrimBlanks(FieldTextIfDefined(KundenSatz, k, 340)));
      SCString zeitraum;
      IniQueryValue("SLSDOC", "LZZeitraum", zeitraum);
      const long feld = WholeNumber(TrimBlanks(zeitraum));
      if (feld > 0) tage = LieferzeitZeitraumPruefen(feld, datum8, tage);
    } else {
      continue;
    }
    if (tage > 0) break;
  }
  if (tage <= 0) return ergebnis;
  ZeitAnfrage.appl = static_cast<unsigned long>(a);
  ZeitAnfrage.lOperation = modus;
  ZeitAnfrage.lModus = 2;
  ZeitAnfrage.lVariante = 1;
  ZeitAnfrage.sEingabe = SPACE(65);
  OverwriteAt(ZeitAnfrage.sEingabe, 1, MID(datum8, 3, 6));
  if (modus == 2) OverwriteAt(ZeitAnfrage.sEingabe, 24, MID(ZeitAnfrage.sEingabe, 1, 10));
  else ++tage;
  OverwriteAt(ZeitAnfrage.sEingabe, 11, Tagesmenge(FormatAnfrage, a, tage));
  OverwriteAt(ZeitAnfrage.sEingabe, 23, "T");
  if (SvcTimeOperation(ZeitAnfrage) != 0 || ZeitAnfrage.lErgebnis != 0) return ergebnis;
  ergebnis = MID(ZeitAnfrage.sAusgabe + SPACE(14), 7, 8);
  return ergebnis;
}

int SCSLSDOC::LieferzeitZeitraumPruefen(long kundenFeld, const SCString& datum, long lieferzeit) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long k = rtype::KUNDE;
  const double horizont = FieldNumberIfDefined(KundenSatz, k, kundenFeld);
  const long neu = WholeNumber(TrimBlanks(FieldTextIfDefined(KundenSatz, k, 340)));
  if (static_cast<long>(horizont) == 0) return static_cast<int>(lieferzeit);
  const SCString heute = DATE();  // MM-DD-YYYY
  const SCString heute8 = MID(heute, 7, 4) + MID(heute, 1, 2) + MID(heute, 4, 2);
  ZeitAnfrage.appl = static_cast<unsigned long>(a);
  ZeitAnfrage.lOperation = 1;
  ZeitAnfrage.lModus = 0;
  ZeitAnfrage.lVariante = 1;
  ZeitAnfrage.sEingabe = SPACE(65);
  OverwriteAt(ZeitAnfrage.sEingabe, 1, MID(heute8, 3, 6));
  OverwriteAt(ZeitAnfrage.sEingabe, 11, Tagesmenge(FormatAnfrage, a, static_cast<long>(horizont) + 1));
  OverwriteAt(ZeitAnfrage.sEingabe, 23, "T");
  if (SvcTimeOperation(ZeitAnfrage) != 0 || ZeitAnfrage.lErgebnis != 0) return 0;
  const double grenze = VAL(MID(ZeitAnfrage.sAusgabe + SPACE(14), 7, 8));
  if (grenze < VAL(datum)) return 0;
  return static_cast<int>(neu);
}

void SCSLSDOC::AuslieferdatumWerktag() {
  frame::LocalBlock blk;
  const SCString gesichert = DatumOperation.sAusgabe;
  if (MID(gesichert + SPACE(22), 22, 1) < SCString("6")) return;
  SCString wert;
  IniQueryValue("SLSDOC", "AusLiefKW", wert);
  if (TrimBlanks(wert) != "1") return;
  long tag = WholeNumber(TrimBlanks(MID(gesichert, 1, 6))) - 1;
  if (MID(gesichert, 22, 1) == "7") --tag;
  for (long versuch = 0; versuch < 5; ++versuch) {
    DatumOperation.lParameter = DatumsArt;
    DatumOperation.sEingabe = SPACE(64);
    OverwriteAt(DatumOperation.sEingabe, 1, " " + MID(TrimBlanks(STR(100000 + tag)), 2, 5));
    if (DatumOperation.Function(0) != 0) break;
    if (VAL(MID(DatumOperation.sAusgabe + SPACE(31), 23, 9)) != 0) return;
    --tag;
  }
  DatumOperation.sAusgabe = gesichert;
  Interaktion.sMeldung = "F435088";
  MeldungZeigen();
}

long SCSLSDOC::TerminWartezeitPruefen(long art) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION;
  SCString wert;
  IniQueryValue("SLSDOC", "TERMBWARTEN", wert);
  const double stunden = VAL(TrimBlanks(wert));
  if (static_cast<long>(stunden) == 0) return 1;
  ZeitAnfrage.appl = static_cast<unsigned long>(a);
  ZeitAnfrage.lOperation = 1;
  ZeitAnfrage.lModus = 0;
  ZeitAnfrage.lVariante = 1;
  ZeitAnfrage.sEingabe = SPACE(65);
  if (art == 1) {
    OverwriteAt(ZeitAnfrage.sEingabe, 1, MID(FieldTextIfDefined(KopfSatz, KopfSatzart, 11) + SPACE(6), 1, 6));
    OverwriteAt(ZeitAnfrage.sEingabe, 7, MID(FieldTextIfDefined(KopfSatz, KopfSatzart, 119) + SPACE(4), 1, 4));
  } else {
    OverwriteAt(ZeitAnfrage.sEingabe, 1, MID(FieldTextIfDefined(PosSatz, p, 7) + SPACE(6), 1, 6));
    OverwriteAt(ZeitAnfrage.sEingabe, 7, MID(FieldTextIfDefined(PosSatz, p, 124) + SPACE(4), 1, 4));
  }
  OverwriteAt(ZeitAnfrage.sEingabe, 11, MID(TrimBlanks(STR(stunden)) + SPACE(12), 1, 12));
  OverwriteAt(ZeitAnfrage.sEingabe, 23, "H");
  if (SvcTimeOperation(ZeitAnfrage) != 0 || ZeitAnfrage.lErgebnis != 0) return 1;
  const SCString ende = MID(ZeitAnfrage.sAusgabe + SPACE(81), 7, 8);
  const SCString heute = MID(GV_termin.Get() + SPACE(8), 1, 8);
  if (heute > ende) return 1;
  const SCString zeit = TIME();  // HH:MM:SS
  if (heute == ende && MID(zeit, 1, 2) + MID(zeit, 4, 2) >= MID(ZeitAnfrage.sAusgabe + SPACE(81), 78, 4)) return 1;
  ParameterSetzen(Interaktion.sPar1, TrimBlanks(STR(stunden)));
  Interaktion.sMeldung = "F435109";
  MeldungZeigen();
  if (art == 1) PutFieldIfDefined(KopfSatz, KopfSatzart, 174, FieldTextIfDefined(KopfGesichert, KopfSatzart, 174));
  else PutFieldIfDefined(PosSatz, p, 126, FieldTextIfDefined(PosGelesen, p, 126));
  return 0;
}
