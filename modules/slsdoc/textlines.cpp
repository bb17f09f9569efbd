// Text lines at the start of a new document: for each text kind switched on
// in TEXTGENIDK the customer's text of that kind (in the document's
// language) becomes one text line, stored at once under its own position
// number and carrying the text as its individual text.
#include "frame/fields.h"
#include "slsdoc.h"

using namespace frame::fields;

void SCSLSDOC::TextzeileAnlegen(const SCString& art) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION, x = rtype::TEXTE;
  if (ZeilentypTabelle[5][1] > 1 || ZeilentypTabelle[5][2] < 1) return;
  // The customer's text of this kind.
  SCString schluessel = BlankRecord(x);
  PutFieldIfDefined(schluessel, x, 1, art);
  PutFieldIfDefined(schluessel, x, 2, FieldTextIfDefined(KopfPuffer, KopfSatzart, 13));
  PutFieldIfDefined(schluessel, x, 9, FieldTextIfDefined(KopfPuffer, KopfSatzart, 48));
  EASvcText kunde;
  kunde.appl = a;
  kunde.sSchluessel = LEFT(schluessel, DDp(x, 10) - 1);
  kunde.lOperation = 4;
  if (SvcTextOperation(kunde) != 0) return;

  const long artGemerkt = ZeilenArt, maskeGemerkt = MaskenArt;
  ZeilenArt = 8;
  MaskenArt = 8;
  PositionVorbelegen();
  if (Antwort < 0 || VorbelegAblehnung) {
    ZeilenArt = artGemerkt;
    MaskenArt = maskeGemerkt;
    return;
  }
  const SCString attribute = kunde.sAttribute;
  PutFieldIfDefined(PosSatz, p, 42, MID(attribute + SPACE(4), 1, 4));
  if (DDFeldDefiniert(p, 87)) PutFieldIfDefined(PosSatz, p, 87, attribute.GetLength() >= 5 ? MID(attribute, 5, 1) : SCString(" "));
  if (DDFeldDefiniert(p, 154)) PutFieldIfDefined(PosSatz, p, 154, MID(attribute + SPACE(6), 6, 1));
  PutFieldIfDefined(PosSatz, p, 40, "IND");
  PutFieldIfDefined(PosSatz, p, 41, SCString(DDl(p, 41), '0'));
  OverwriteAtGrowing(Maskenpuffer, 1001, FitLeft(kunde.sZeile, 80));
  const long nummer = TEXTGENPOS != 0 ? TEXTGENPOS + 2 * AktZeile - 2 : (AktZeile - 1) * Nummernschritt + PosNrErste;
  PutFieldByFormatIfDefined(PosSatz, p, 12, TrimBlanks(STR(UposSchritt)));
  PutFieldByFormatIfDefined(PosSatz, p, 11, TrimBlanks(STR(nummer)));
  PutField(PosSatz, p, 9, MidPadded(Belegbuchstabe, 1, 1));
  PutField(PosSatz, p, 10, FieldTextIfDefined(KopfPuffer, KopfSatzart, 1));
  PosGelesen = PosSatz;
  PosPuffer = PosGelesen;
  OpPosition = 5;
  SperreWarten = 1;
  PositionIO();
  if (Antwort < 0 || DbStatus != dbs::kOk) return;
  const long isn = LetzteIsn;
  if (AktZeile >= 1 && AktZeile <= ZeilenAnzahl) {
    ZeilenTabelle(AktZeile, 2) = isn;
    ZeilenTabelle(AktZeile, 3) = WholeNumber(TrimBlanks(FieldTextIfDefined(PosSatz, p, 11)));
    ZeilenTabelle(AktZeile, 4) = WholeNumber(TrimBlanks(FieldTextIfDefined(PosSatz, p, 12)));
    ZeilenTabelle(AktZeile, 5) = ZeilenArt;
  }
  ++AktZeile;
  // The customer's text becomes the line's individual text.
  SCString ind = BlankRecord(x);
  PutFieldIfDefined(ind, x, 1, "IND");
  PutFieldIfDefined(ind, x, 5, Belegbuchstabe);
  PutFieldByFormatIfDefined(ind, x, 6, TrimBlanks(FieldTextIfDefined(PosSatz, p, 10)));
  PutFieldByFormatIfDefined(ind, x, 7, TrimBlanks(FieldTextIfDefined(PosSatz, p, 11)));
  PutFieldIfDefined(ind, x, 8, MID(FieldTextIfDefined(PosSatz, p, 12) + SPACE(4), 1, 4));
  PutFieldIfDefined(ind, x, 9, FieldTextIfDefined(KopfPuffer, KopfSatzart, 48));
  TextAnfrage.appl = a;
  TextAnfrage.sText = kunde.sText;
  TextAnfrage.sAttribute = kunde.sAttribute;
  TextAnfrage.sSchluessel = LEFT(ind, DDp(x, 10) - 1);
  TextAnfrage.lOperation = 5;
  SvcTextOperation(TextAnfrage);
  ZeilenArt = artGemerkt;
  MaskenArt = maskeGemerkt;
}

// New document: the text lines of TEXTGENIDK fill the first table rows;
// with any of them the document counts as existing.
void SCSLSDOC::TextzeilenNeuerBeleg() {
  frame::LocalBlock blk;
  if (BelegVorhanden) return;
  AktZeile = 1;
  for (long n = 1; n <= 3; ++n) {
    if (!TEXTGENIDKEin[n]) continue;
    TextzeileAnlegen(TEXTGENIDK[n]);
    if (Antwort < 0) return;
  }
  if (AktZeile > 1) BelegVorhanden = WAHR;
  AktZeile = 1;
}
