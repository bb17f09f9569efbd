// Text records (record type 46) of headers and positions: one record per text
// line; the lines of one text share the key in front of field 10 (the line
// number). TexteIO builds the key of the current header text field or
// position and reads, writes or deletes lines; TextSchluesselBilden builds
// the key without database access; TexteLoeschen deletes all lines of a text.
#include "slsdoc.h"

namespace {
long L(unsigned long status) { return static_cast<long>(status); }

// Header text kinds of the individual texts, by header text field.
const char* KopfTextArt(long feld) {
  switch (feld) {
    case 98: return "ZU1";
    case 99: return "ZU2";
    case 151: return "KO2";
    case 152: return "KO3";
    case 153: return "VR2";
    case 154: return "VR3";
    case 155: return "FU3";
    case 156: return "FU4";
    case 157: return "FU5";
    case 158: return "FU6";
    default: return nullptr;
  }
}
}  // namespace

void SCSLSDOC::TextSchluesselRegeln(bool positionsText) {
  TextSchluesselErgebnis = 99;
  if (TextSpalte1 > 0) MID(Maskenpuffer, TextSpalte1, 80) = SPACE(80);
  if (TextSpalte2 > 0) MID(Maskenpuffer2, TextSpalte2, 80) = SPACE(80);
  if (AttributSpalte > 0) MID(Maskenpuffer2, AttributSpalte, 6) = SPACE(6);
  if (TextSatz.GetLength() < SvcQueryRecordLen(46)) TextSatz = LeerSatz(46);
  FeldSetzen(TextSatz, 46, 1, TextArt);
  FeldSetzen(TextSatz, 46, 2, SPACE(50));
  FeldSetzen(TextSatz, 46, 9, Feld(KopfSatz, KopfSatzart, 48));
  bool individuell = false;
  if (!positionsText) {
    SCString nummer = LEFT(Feld(KopfSatz, KopfSatzart, TextFeld) + SPACE(DDl(46, 3)), DDl(46, 3));
    if (Leer(nummer)) return;
    TextSchluesselErgebnis = 0;
    SCString t = RTRIM(nummer);
    bool nullen = !t.IsEmpty() && t.str().find_first_not_of('0') == std::string::npos;
    if (!nullen) {
      FeldSetzen(TextSatz, 46, 3, nummer);  // number of a shared text
      return;
    }
    FeldSetzen(TextSatz, 46, 8, Feld(TextSatz, 46, 1));
    if (const char* art = KopfTextArt(TextFeld)) FeldSetzen(TextSatz, 46, 8, art);
    individuell = true;
  } else {
    SCString art = MID(Feld(PosSatz, 47, 40), 1, 3);
    if (Leer(art)) return;
    FeldSetzen(TextSatz, 46, 1, art);
    TextSchluesselErgebnis = 0;
    if (art == "IND") {
      FeldSetzen(TextSatz, 46, 7, Feld(PosSatz, 47, 11));
      FeldSetzen(TextSatz, 46, 8, Feld(PosSatz, 47, 12));
      individuell = true;
    } else if (LEFT(art, 2) == "TN") {
      FeldSetzen(TextSatz, 46, 4, MID(Feld(PosSatz, 47, 13), 1, 25));
    } else if (LEFT(art, 2) == "TK") {
      FeldSetzen(TextSatz, 46, 4, MID(Feld(PosSatz, 47, 13), 1, 25));
      FeldSetzen(TextSatz, 46, 13, Feld(PosSatz, 47, 14));
    } else if (art == "URS") {
      long n = DDl(46, 3);
      FeldSetzen(TextSatz, 46, 3, STRINGS(n - 1, '0') + "1");
    } else {
      FeldSetzen(TextSatz, 46, 3, Feld(PosSatz, 47, 41));
    }
  }
  if (individuell) {
    FeldSetzen(TextSatz, 46, 5, Belegbuchstabe);
    FeldSetzen(TextSatz, 46, 6, Feld(KopfSatz, KopfSatzart, 1));
    FeldSetzen(TextSatz, 46, 1, "IND");
  }
}

void SCSLSDOC::TextSchluesselBilden() {
  frame::LocalBlock blk;
  bool kopf = ZeilenArt < 4 || ProgrammModus == 9 || ProgrammModus == 10;
  TextSchluesselRegeln(!kopf);
}

void SCSLSDOC::TexteIO() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  DbStatus = 32;
  if (OpText < 2) {
    TextSchluesselRegeln(ZeilenArt > 3 && ProgrammModus != 10);
    if (TextSchluesselErgebnis != 0) return;
  }
  Suchschluessel = LEFT(TextSatz, DDp(46, 10) - 1);
  if (OpText > 6) OpText -= 7;
  bool pruefen = false;
  switch (OpText) {
    case 2:
      DbStatus = L(DbsFetchNext(a, 46, 0, 1, TextSatz, LetzteIsn));
      if (DbStatus == 17) return;
      pruefen = DbStatus == 0 || DbStatus == 18;
      break;
    case 3:
      DbStatus = L(DbsDelete(a, 46, TextSatz, static_cast<ULONG>(IsnText)));
      if (DbStatus == 0 || DbStatus == 19 || DbStatus == 30) return;
      break;
    case 4:
      DbStatus = L(DbsUpdate(a, 46, TextSatz, static_cast<ULONG>(IsnText), 0));
      break;
    case 5:
      DbStatus = L(DbsInsert(a, 46, TextSatz, LetzteIsn, 0));
      break;
    case 6:
      DbStatus = L(DbsLockSelected(a, 46, 1, 1, TextSatz, static_cast<ULONG>(IsnText)));
      break;
    default:
      DbStatus = L(DbsSelect(a, 46, OpText, 1, TextSatz, LetzteIsn));
      if (DbStatus == 32) return;
      pruefen = DbStatus == 0 || DbStatus == 10;
      break;
  }
  if (!pruefen) {
    DbFehlerBehandeln();
    return;
  }
  if (LEFT(TextSatz, Suchschluessel.GetLength()) != Suchschluessel) {
    DbStatus = 17;  // no further line of the same text
    return;
  }
  DbStatus = 0;
  SCString zeile = LEFT(Feld(TextSatz, 46, 11) + SPACE(80), 80);
  if (TextSpalte1 > 0) MID(Maskenpuffer, TextSpalte1, 80) = zeile;
  if (TextSpalte2 > 0) MID(Maskenpuffer2, TextSpalte2, 80) = zeile;
  if (AttributSpalte > 0) {
    SCString attribute = MID(Feld(TextSatz, 46, 15), 1, 1) + LEFT(Feld(TextSatz, 46, 12) + SPACE(4), 4);
    if (DDFeldDefiniert(46, 16)) attribute += MID(Feld(TextSatz, 46, 16), 1, 1);
    MID(Maskenpuffer2, AttributSpalte, attribute.GetLength()) = attribute;
  }
}

void SCSLSDOC::TexteLoeschen() {
  frame::LocalBlock blk;
  SCString gesichert = TextSatz;
  FeldSetzen(TextSatz, 46, 10, SPACE(4));
  for (;;) {
    OpText = 7;
    TexteIO();
    if (Antwort < 0 || DbStatus != 0) break;
    IsnText = LetzteIsn;
    OpText = 6;
    TexteIO();
    if (Antwort < 0) break;
    OpText = 3;
    TexteIO();
    if (Antwort < 0) break;
  }
  TextSatz = gesichert;
}
