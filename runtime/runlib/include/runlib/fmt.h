// Value formats: numbers into record fields (storage form), the limits of a
// format, and the text conversions between stored and displayed form.
//
// Format codes are 5 characters, blank-padded (trailing blanks ignored):
//   "Nw.d"  signed number, at most w integer digits, d decimals, "." as the
//           separator, "-" directly before the first digit, no leading zeros
//   "Nw"    signed whole number
//   "nw"    unsigned whole number of at most w digits (negative = error)
//   "C..."  character, no conversion
//   "D"     date, stored YYMMDD, displayed "DD.MM.YY"
//   "d"     date, stored YYYYMMDD, displayed "DD.MM.YYYY"
//   "dJJJJ-MM-TT" (or any picture after "d" with JJJJ/JJ, MM, TT)
//           date picture for display; stored YYYYMMDD
//   "U(c)w" / "Uw" (ExtFormat only) whole number right-aligned in w
//           characters, filled on the left with c / blanks
// Storage form (both rounding modes): right-aligned in a 22-character result;
// the caller takes the rightmost field-length characters. Overflow (more
// integer digits than the format holds, negative into "n"/"U", not a number)
// gives an error code != 0 and a result of "*" over the field width.
#pragma once
#include "runlib/scstring.h"

// Request of SvcFormatValue (one per program object, reused).
struct EASvcFormatValue {
  long appl = 0;
  long lModus = 1;                 // 1 round half away from zero, 0 cut after rounding to 9 decimals
  double dWert = 0;                // the value
  SCString sFormat = SCString(5, ' ');     // format code
  SCString sErgebnis = SCString(22, ' ');  // out: storage form, right-aligned in 22 characters
  long lFehler = 0;                // out: 0 fits, else 1 overflow / 2 bad format / 3 negative into unsigned
  long lStatus = 0;                // out: same as lFehler (callers read either word)
};

// Formats rq.dWert by rq.sFormat into rq.sErgebnis; returns rq.lFehler.
long SvcFormatValue(EASvcFormatValue& rq);
long SvcFormatValue(EASvcFormatValue* rq);

// ---- Limits of a format (stored form) ----
// Highest value: N "9..9.9..9", n nines, U nines, C 0xFF x length,
// D "991231", d "99991231". Right-aligned in the format's storage size.
long FmtQueryUHigh(SCString& out, const SCString& fmt);
SCString FmtQueryUHigh(const SCString& fmt);
// Lowest (= empty) value: N zero in storage form ("0.00" for N6.2, right-
// aligned), n "0", U zeros, C blanks, D "000000", d "00000000".
long FmtQueryULow(SCString& out, const SCString& fmt);
SCString FmtQueryULow(const SCString& fmt);
// Null value of a format: the same as the lowest value (empty field).
long FmtQueryUNull(SCString& out, const SCString& fmt);
// Storage size (characters a stored value takes): N w+d+1 (sign) + 1 (".")
// when d > 0; n w; C its width (0 = unknown); D 6; d 8.
long FmtQueryUSize(const SCString& fmt);
// Display size (characters of the displayed form): N as storage; D 8; d 10;
// pictures their length.
long FmtQueryFSize(const SCString& fmt, long reserved = 0);
// Largest absolute value of a numeric format (0 for others).
double FmtQueryFMax(const SCString& fmt);

// ---- Stored <-> displayed ----
// Stored text -> displayed text (dates "DD.MM.YY"/"DD.MM.YYYY"/picture,
// numbers trimmed with the company decimal point, characters unchanged).
// 0 ok, != 0 the text is not a value of the format (out = text).
long FmtFormatText(const SCString& text, SCString& out, const SCString& fmt, long reserved = 0);
// Displayed text -> stored form of the format (right-aligned in the storage
// size for numbers). Dates accept "DD.MM.YY", "DD.MM.YYYY", "DDMMYY",
// "DDMMYYYY"; "00.00.00" and blanks give the empty date. 0 ok, != 0 bad text.
long FmtUnFormatText(SCString& out, const SCString& text, const SCString& fmt, long reserved = 0);
// Compares two stored texts as values of the format: -1, 0, 1. Numbers by
// value (blank = 0), dates and characters by text with trailing blanks ignored.
long FmtCompareUText(const SCString& a, const SCString& b, const SCString& fmt);

// Date-format helper class of the runtime (same table as the Fmt* calls).
class SCKDT {
 public:
  static long FormatText(const SCString& text, SCString& out, const SCString& fmt, long reserved = 0) {
    return FmtFormatText(text, out, fmt, reserved);
  }
  static long UnFormatText(SCString& out, const SCString& text, const SCString& fmt, long reserved = 0) {
    return FmtUnFormatText(out, text, fmt, reserved);
  }
  static long QueryUHigh(SCString& out, const SCString& fmt) { return FmtQueryUHigh(out, fmt); }
  static long QueryULow(SCString& out, const SCString& fmt) { return FmtQueryULow(out, fmt); }
  // Displayed forms of the null and high values.
  static long QueryFNull(SCString& out, const SCString& fmt);
  static long QueryFHigh(SCString& out, const SCString& fmt);
};

namespace rt {
// Storage form of v in format fmt with rounding mode (1 half away from zero,
// 0 cut): the 22-character right-aligned result; returns the error code.
long FormatValue(double v, const SCString& fmt, long mode, SCString& result22);
// v rounded half away from zero at `decimals` decimals, the value taken at
// 15 significant digits (2.675 -> 2.68, 1234.5678905 -> 1234.567891).
double RoundHalfAway(double v, int decimals);
// Convenience: the rightmost `width` characters of the storage form, or
// "*" x width on overflow (ok set false).
std::string FormatField(double v, const std::string& fmt, long width, bool* ok = nullptr);
// The script runtime's edit formats "U(c)w" / "Uw" (also accepts N/n forms):
// result = the value in the format's width; 0 ok, != 0 overflow / negative /
// bad format (result "*" x width).
long ExtFormat(SCString& result, double value, const SCString& fmt);
// Parsed format.
struct Format {
  char kind = 0;       // 'N', 'n', 'C', 'D', 'd', 'U', 'P' (date picture), 0 bad
  long width = 0;      // integer digits (N/n/U), character width (C, 0 = any)
  long decimals = 0;
  char fill = ' ';     // U fill character
  std::string picture; // date picture (after "d")
};
bool ParseFormat(const std::string& fmt, Format& out);
}  // namespace rt
