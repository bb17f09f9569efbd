// Serial numbers of item lines drawn from one number range (serial-number
// mode 3, INI SLSDOC SERIENNRMNG): the range is the parameter record
// "NKSNR? " with start number, upper limit, current number and a template
// whose run of "#" takes the running number. The next number is drawn under
// the range record's lock; the counter is written back when the line is
// stored. Every path that ends the drawing releases the lock first.
#include "frame/fields.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
const char* const kBereich = "NKSNR?  ";
}  // namespace

void SCSLSDOC::SnrBereichFreigeben() {
  frame::LocalBlock blk;
  if (SnrSperre == 0) return;
  DbsUnlock(static_cast<long>(appl), rtype::PARAMETER, 0, static_cast<ULONG>(SnrSperre));
  SnrSperre = 0;
}

// Reads the range record into SnrBereich and scans its template: the first
// "#" and the length of the run that starts there. 0 when the template is
// usable; 1 after F000007 or F435710 (no proposal); 2 after F435711.
long SCSLSDOC::SnrVorlageLesen(bool sperren) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long laenge = DDl(rtype::POSITION, 19);
  SnrErsteStelle = 0;
  SnrStellenzahl = 0;
  SnrVorlage = SPACE(laenge);
  SnrBereich = BlankRecord(rtype::PARAMETER);
  OverwriteAt(SnrBereich, 1, kBereich);
  ULONG isn = 0;
  if (DbsSelect(a, rtype::PARAMETER, 0, 1, SnrBereich, isn) != dbs::kOk || MID(SnrBereich, 1, 8) != kBereich) {
    ParameterSetzen(Interaktion.sPar1, "NKSNR?");
    Interaktion.sMeldung = "F000007";
    MeldungZeigen();
    SnrVorschlag = SPACE(laenge);
    return 1;
  }
  if (RTRIM(MID(SnrBereich, 53, 75)).GetLength() > laenge) {
    ParameterSetzen(Interaktion.sPar1, TrimBlanks(STR(laenge)));
    Interaktion.sMeldung = "F435710";
    MeldungZeigen();
    SnrVorschlag = SPACE(laenge);
    return 1;
  }
  if (sperren) {
    SnrBereichFreigeben();
    ULONG st = DbsLockSelected(a, rtype::PARAMETER, 1, 1, SnrBereich, isn);
    if (st != dbs::kOk) {
      SysFehlerAnfrage.appl = a;
      SysFehlerAnfrage.lFehler = static_cast<long>(st);
      SvcSysError(SysFehlerAnfrage);
      return 1;
    }
    SnrSperre = static_cast<long>(isn);
  }
  SnrVorlage = MID(SnrBereich + SPACE(laenge), 53, laenge);
  for (long i = 1; i <= laenge; ++i) {
    if (CharAt(SnrVorlage, i) == '#') {
      if (SnrErsteStelle == 0) SnrErsteStelle = i;
      ++SnrStellenzahl;
    } else if (SnrErsteStelle != 0) {
      break;
    }
  }
  if (SnrStellenzahl < 1 || SnrStellenzahl > 10) {
    Interaktion.sMeldung = "F435711";
    MeldungZeigen();
    return 2;
  }
  return 0;
}

// Draws the next serial number of the range into SnrVorschlag. 0 drawn,
// 1 no proposal (message shown), -1 the module ends (lock released).
long SCSLSDOC::SeriennummerZiehen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  SnrVorschlag = SPACE(DDl(rtype::POSITION, 19));
  const long ergebnis = SnrVorlageLesen(true);
  if (ergebnis == 1) return 1;
  if (ergebnis == 2) {
    SnrBereichFreigeben();
    Antwort = -1;
    return -1;
  }
  const double aktuell = VAL(MID(SnrBereich, 35, 7)), grenze = VAL(MID(SnrBereich, 24, 7)),
               start = VAL(MID(SnrBereich, 13, 7));
  double naechste = aktuell + 1;
  if (grenze <= aktuell + FieldNumberIfDefined(DispoSatz, rtype::DISPOSATZ, 22)) {
    Interaktion.sMeldung = "F435719";
    MeldungZeigen();
    naechste = start;
  }
  FormatAnfrage.appl = a;
  FormatAnfrage.lModus = 1;
  FormatAnfrage.dWert = naechste;
  FormatAnfrage.sFormat = "N" + TrimBlanks(STR(SnrStellenzahl));
  if (SvcFormatValue(FormatAnfrage) != 0 || FormatAnfrage.lFehler != 0 ||
      TrimBlanks(FormatAnfrage.sErgebnis).GetLength() > SnrStellenzahl) {
    ParameterSetzen(Interaktion.sPar1, TrimBlanks(STR(SnrStellenzahl)));
    ParameterSetzen(Interaktion.sPar2, TrimBlanks(STR(SnrLetzte)));
    Interaktion.sMeldung = "F435712";
    MeldungZeigen();
    SnrBereichFreigeben();
    Antwort = -1;
    return -1;
  }
  SCString ziffern = RIGHT(SPACE(SnrStellenzahl) + TrimBlanks(FormatAnfrage.sErgebnis), SnrStellenzahl);
  ziffern.Replace(" ", "0");
  SnrVorschlag = SnrVorlage;
  OverwriteAt(SnrVorschlag, SnrErsteStelle, ziffern);
  SnrLetzte = naechste;
  return 0;
}

// The serial number in position field 19 already exists for the line's part
// in the serial-number file (record type 124, key number and part):
// SnrGefunden 1.
void SCSLSDOC::SeriennummerVorhanden() {
  frame::LocalBlock blk;
  SCString satz = BlankRecord(rtype::SERIENNR);
  PutFieldIfDefined(satz, rtype::SERIENNR, 1, FieldTextIfDefined(PosSatz, rtype::POSITION, 19));
  PutFieldIfDefined(satz, rtype::SERIENNR, 70, FieldTextIfDefined(PosSatz, rtype::POSITION, 13));
  SnrGefunden = DbsSelect(static_cast<long>(appl), rtype::SERIENNR, 0, 1, satz) == dbs::kOk ? 1 : 0;
}

// Writes the last drawn number back into the range record held under its
// lock and releases the lock. 0 done (or nothing to do), 1 failed (the
// message was shown, the lock released).
long SCSLSDOC::SnrZaehlerZurueckschreiben() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  if (SnrSperre == 0) return 0;
  SCString text = RIGHT(SPACE(11) + TrimBlanks(STR(SnrLetzte)), 11);
  text.Replace(" ", "0");
  if (SnrLetzte < 0 || TrimBlanks(STR(SnrLetzte)).GetLength() > 11) {
    ParameterSetzen(Interaktion.sPar1, "10");
    ParameterSetzen(Interaktion.sPar2, TrimBlanks(STR(SnrLetzte)));
    Interaktion.sMeldung = "F435713";
    MeldungZeigen();
    SnrBereichFreigeben();
    return 1;
  }
  OverwriteAt(SnrBereich, 31, text);
  ULONG st = DbsUpdate(a, rtype::PARAMETER, SnrBereich, static_cast<ULONG>(SnrSperre), 0);
  SnrBereichFreigeben();
  if (st != dbs::kOk) {
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = static_cast<long>(st);
    SvcSysError(SysFehlerAnfrage);
    return 1;
  }
  return 0;
}
