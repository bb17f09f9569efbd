// Text lines (kind 8) below a new item line from the texts stored for its
// part and for the customer's part: up to six text kinds in a fixed order
// (TN1, TN2, TN3, URS, TKN, TK2), one text line per call. A text of an
// individual kind is copied under the new line's own key ("IND").
#include "frame/fields.h"
#include "runlib/ini.h"
#include "slsdoc.h"

using namespace frame::fields;

void SCSLSDOC::TeiletexteUebernehmen(long aufruf) {
  frame::LocalBlock blk;
  const long p = rtype::POSITION, x = rtype::TEXTE;
  auto schalter = [&](const char* key, const char* wert) {
    SCString text;
    IniQueryValue("SLSDOC", key, text);
    return UCASE(TrimBlanks(text)) == wert;
  };
  const bool aus[4] = {false, schalter("TextTN1", "N"), schalter("TextTN2", "N"), schalter("TextTN3", "N")};
  const bool ind[4] = {false, schalter("TextTN1ind", "Y"), schalter("TextTN2ind", "Y"), schalter("TextTN3ind", "Y")};
  TexteFertig = 1;
  if (ZeilentypTabelle[5][1] > 1 || ZeilentypTabelle[5][2] < 1) return;
  if (TextStart) {
    if (ZeilenArt == 7 || ZeilenArt == 8) return;
    if (ZeilenArt == 4 && MID(Belegart, 1, 1) == AbrufKennung && AbrufKennung != " ") return;
    TextartZaehler = 0;
    ZeilenartGemerkt = ZeilenArt;
    if (ZeilenArt != 5 && ErsteAusGeladen) ErstePosSatz = PosGelesen;
    ZeilenArt = 8;
    MaskenArt = 8;
    TextStart = 0;
  }
  static const char* const kArten[7] = {"", "TN1", "TN2", "TN3", "URS", "TKN", "TK2"};
  const SCString teil = MidPadded(ErstePosSatz, DDp(p, 13), 25);
  bool keinePosition = false;
  for (;;) {
    if (TextartZaehler >= 6) {
      ZeilenArt = ZeilenartGemerkt;
      MaskenArt = ZeilenArt;
      return;
    }
    ++TextartZaehler;
    const long nr = TextartZaehler;
    if (nr <= 3 && aus[nr]) continue;
    if (nr == 4 && !UrsTextKz) continue;
    // Without a free sub-position only the kind "TK2" is tried, once.
    if (keinePosition && nr != 6) continue;
    TextSatz = BlankRecord(x);
    PutFieldIfDefined(TextSatz, x, 1, kArten[nr]);
    if (nr == 4) {
      SCString nummer(DDl(x, 3), '0');
      OverwriteAt(nummer, nummer.GetLength(), "1");
      PutFieldIfDefined(TextSatz, x, 3, nummer);
    } else {
      PutFieldIfDefined(TextSatz, x, 4, teil);
    }
    if (nr >= 5) PutFieldIfDefined(TextSatz, x, 13, FieldTextIfDefined(ErstePosSatz, p, 14));
    PutFieldIfDefined(TextSatz, x, 9, FieldTextIfDefined(KopfSatz, KopfSatzart, 48));
    OpText = 7;
    TexteIO();
    if (Antwort < 0) return;
    if (DbStatus != dbs::kOk) continue;
    const SCString textSatz = TextSatz;
    const bool individuell = nr >= 5 || (nr <= 3 && ind[nr]);
    // The new text line under the item line's position number.
    PositionVorbelegen();
    if (Antwort < 0 || VorbelegAblehnung) return;
    PutFieldIfDefined(PosSatz, p, 11, FieldTextIfDefined(ErstePosSatz, p, 11));
    PutFieldIfDefined(PosSatz, p, 40, kArten[nr]);
    PutFieldIfDefined(PosSatz, p, 41, SPACE(5));
    PutFieldIfDefined(PosSatz, p, 42, MID(FieldTextIfDefined(textSatz, x, 12) + SPACE(4), 1, 4));
    PutFieldIfDefined(PosSatz, p, 87, FieldTextIfDefined(textSatz, x, 15));
    if (DDFeldDefiniert(x, 16)) PutFieldIfDefined(PosSatz, p, 154, FieldTextIfDefined(textSatz, x, 16));
    if (nr != 4) PutFieldIfDefined(PosSatz, p, 13, teil);
    OverwriteAtGrowing(Maskenpuffer, 1001, FitLeft(FieldTextIfDefined(textSatz, x, 11), 80));
    if (individuell) {
      TextAnfrage.appl = static_cast<long>(appl);
      TextAnfrage.sSchluessel = LEFT(textSatz, DDp(x, 10) - 1) + SPACE(DDl(x, 10));
      TextAnfrage.lOperation = 8;
      if (SvcTextOperation(TextAnfrage) != 0) return;
      PutFieldIfDefined(PosSatz, p, 40, "IND");
      PutFieldIfDefined(PosSatz, p, 41, SCString(DDl(p, 41), '0'));
    }
    if (aufruf != 2) {
      PosPuffer = ErstePosSatz;
      UposDirekt = 0;
      UnterpositionErmitteln();
      if (Antwort < 0) return;
      if (UposFehler) {
        keinePosition = true;
        if (TextartZaehler < 5) TextartZaehler = 5;
        continue;
      }
    }
    if (individuell) {
      SCString schluessel = BlankRecord(x);
      PutFieldIfDefined(schluessel, x, 1, "IND");
      PutFieldIfDefined(schluessel, x, 5, Belegbuchstabe);
      PutFieldByFormatIfDefined(schluessel, x, 6, TrimBlanks(FieldTextIfDefined(KopfSatz, KopfSatzart, 1)));
      PutFieldByFormatIfDefined(schluessel, x, 7, TrimBlanks(FieldTextIfDefined(PosSatz, p, 11)));
      PutFieldIfDefined(schluessel, x, 8, MID(FieldTextIfDefined(PosSatz, p, 12) + SPACE(4), 1, 4));
      PutFieldIfDefined(schluessel, x, 9, FieldTextIfDefined(KopfSatz, KopfSatzart, 48));
      TextAnfrage.sSchluessel = LEFT(schluessel, DDp(x, 10) - 1);
      TextAnfrage.lOperation = 5;
      const long st = SvcTextOperation(TextAnfrage);
      if (st != 0 && st != 5) return;
    }
    TexteFertig = 0;
    return;
  }
}
