// Conversions of outside values for records and messages: a value brought
// into the form of a record field (dates, numbers, texts), and a number text
// with the client's decimal separator.
#pragma once
#include "runlib/scstring.h"

namespace modutil {

// The value in the form of field `feld` of record type `satzart`, chosen by
// the first letter of the field's format: "D" a YYMMDD value as a two-digit
// year date, "d" a YYYYMMDD value as a four-digit year date (the zero dates
// 01.01.00, 01.01.1900, 01.01.2000 give the empty date), "N" formatted in
// the field's format, "C" (or no format) blank-padded to the field's length;
// texts converted to the DOS code page. Any other format: unchanged.
SCString DatumEingabeUmwandeln(const SCString& wert, long satzart, long feld);

// The number text with its first "." (not in the first position) replaced
// by the client's decimal separator; unchanged when that is the point.
SCString DezimalpunktAnpassen(const SCString& zahl);

}  // namespace modutil
