// Small procedures that several modules use the same way: dictionary queries
// and the century of a two-digit year.
#pragma once
#include "runlib/scstring.h"

namespace modutil {

// 1 when the dictionary defines field `feld` of record type `satzart`, else 0.
long DDFeldDefiniert(long satzart, long feld);

// Century digits for a text that begins with a two-digit year (YYMMDD or
// YYWW): "20" below "80", else "19"; "00" for "0000" and "99" for "9999".
SCString holeJahrhundert(const SCString& jahr);

}  // namespace modutil
