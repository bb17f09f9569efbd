// Text records (record type 46) of headers and positions: one record per text
// line; the lines of one text share the key in front of field 10 (the line
// number). TexteIO builds the key of the current header text field or
// position and reads, writes or deletes lines; TextSchluesselBilden builds
// the key without database access; TexteLoeschen deletes all lines of a text.
#include "frame/fields.h"
#include "slsdoc.h"

using namespace frame::fields;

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
  if (TextSatz.GetLength() < SvcQueryRecordLen(rtype::TEXTE)) TextSatz = BlankRecord(rtype::TEXTE);
  PutField(TextSatz, rtype::TEXTE, 1, TextArt);
  PutField(TextSatz, rtype::TEXTE, 2, SPACE(50));
  PutField(TextSatz, rtype::TEXTE, 9, FieldTextClipped(KopfSatz, KopfSatzart, 48));
  bool individuell = false;
  if (!positionsText) {
    SCString nummer = FitLeft(FieldTextClipped(KopfSatz, KopfSatzart, TextFeld), DDl(rtype::TEXTE, 3));
    if (IsBlank(nummer)) return;
    TextSchluesselErgebnis = 0;
    SCString t = RTRIM(nummer);
    bool nullen = !t.IsEmpty() && t.str().find_first_not_of('0') == std::string::npos;
    if (!nullen) {
      PutField(TextSatz, rtype::TEXTE, 3, nummer);  // number of a shared text
      return;
    }
    PutField(TextSatz, rtype::TEXTE, 8, FieldTextClipped(TextSatz, rtype::TEXTE, 1));
    if (const char* art = KopfTextArt(TextFeld)) PutField(TextSatz, rtype::TEXTE, 8, art);
    individuell = true;
  } else {
    SCString art = MID(FieldTextClipped(PosSatz, rtype::POSITION, 40), 1, 3);
    if (IsBlank(art)) return;
    PutField(TextSatz, rtype::TEXTE, 1, art);
    TextSchluesselErgebnis = 0;
    if (art == "IND") {
      PutField(TextSatz, rtype::TEXTE, 7, FieldTextClipped(PosSatz, rtype::POSITION, 11));
      PutField(TextSatz, rtype::TEXTE, 8, FieldTextClipped(PosSatz, rtype::POSITION, 12));
      individuell = true;
    } else if (LEFT(art, 2) == "TN") {
      PutField(TextSatz, rtype::TEXTE, 4, MID(FieldTextClipped(PosSatz, rtype::POSITION, 13), 1, 25));
    } else if (LEFT(art, 2) == "TK") {
      PutField(TextSatz, rtype::TEXTE, 4, MID(FieldTextClipped(PosSatz, rtype::POSITION, 13), 1, 25));
      PutField(TextSatz, rtype::TEXTE, 13, FieldTextClipped(PosSatz, rtype::POSITION, 14));
    } else if (art == "URS") {
      long n = DDl(rtype::TEXTE, 3);
      PutField(TextSatz, rtype::TEXTE, 3, STRINGS(n - 1, '0') + "1");
    } else {
      PutField(TextSatz, rtype::TEXTE, 3, FieldTextClipped(PosSatz, rtype::POSITION, 41));
    }
  }
  if (individuell) {
    PutField(TextSatz, rtype::TEXTE, 5, Belegbuchstabe);
    PutField(TextSatz, rtype::TEXTE, 6, FieldTextClipped(KopfSatz, KopfSatzart, 1));
    PutField(TextSatz, rtype::TEXTE, 1, "IND");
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
  DbStatus = dbs::kNotFound;
  if (OpText < 2) {
    TextSchluesselRegeln(ZeilenArt > 3 && ProgrammModus != 10);
    if (TextSchluesselErgebnis != 0) return;
  }
  Suchschluessel = LEFT(TextSatz, DDp(rtype::TEXTE, 10) - 1);
  if (OpText > 6) OpText -= 7;
  bool pruefen = false;
  switch (OpText) {
    case 2:
      DbStatus = L(DbsFetchNext(a, rtype::TEXTE, 0, 1, TextSatz, LetzteIsn));
      if (DbStatus == dbs::kEndOfIndex) return;
      pruefen = DbStatus == dbs::kOk || DbStatus == dbs::kOutsideRange;
      break;
    case 3:
      DbStatus = L(DbsDelete(a, rtype::TEXTE, TextSatz, static_cast<ULONG>(IsnText)));
      if (DbStatus == dbs::kOk || DbStatus == dbs::kGone || DbStatus == 30) return;
      break;
    case 4:
      DbStatus = L(DbsUpdate(a, rtype::TEXTE, TextSatz, static_cast<ULONG>(IsnText), 0));
      break;
    case 5:
      DbStatus = L(DbsInsert(a, rtype::TEXTE, TextSatz, LetzteIsn, 0));
      break;
    case 6:
      DbStatus = L(DbsLockSelected(a, rtype::TEXTE, 1, 1, TextSatz, static_cast<ULONG>(IsnText)));
      break;
    default:
      DbStatus = L(DbsSelect(a, rtype::TEXTE, OpText, 1, TextSatz, LetzteIsn));
      if (DbStatus == dbs::kNotFound) return;
      pruefen = DbStatus == dbs::kOk || DbStatus == dbs::kNextDelivered;
      break;
  }
  if (!pruefen) {
    DbFehlerBehandeln();
    return;
  }
  if (LEFT(TextSatz, Suchschluessel.GetLength()) != Suchschluessel) {
    DbStatus = dbs::kEndOfIndex;  // no further line of the same text
    return;
  }
  DbStatus = dbs::kOk;
  SCString zeile = FitLeft(FieldTextClipped(TextSatz, rtype::TEXTE, 11), 80);
  if (TextSpalte1 > 0) MID(Maskenpuffer, TextSpalte1, 80) = zeile;
  if (TextSpalte2 > 0) MID(Maskenpuffer2, TextSpalte2, 80) = zeile;
  if (AttributSpalte > 0) {
    SCString attribute = MID(FieldTextClipped(TextSatz, rtype::TEXTE, 15), 1, 1) +
                         FitLeft(FieldTextClipped(TextSatz, rtype::TEXTE, 12), 4);
    if (DDFeldDefiniert(rtype::TEXTE, 16)) attribute += MID(FieldTextClipped(TextSatz, rtype::TEXTE, 16), 1, 1);
    MID(Maskenpuffer2, AttributSpalte, attribute.GetLength()) = attribute;
  }
}

void SCSLSDOC::TexteLoeschen() {
  frame::LocalBlock blk;
  SCString gesichert = TextSatz;
  PutField(TextSatz, rtype::TEXTE, 10, SPACE(4));
  for (;;) {
    OpText = 7;
    TexteIO();
    if (Antwort < 0 || DbStatus != dbs::kOk) break;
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
