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

// Splits a list of short codes given as interpreter arguments ("A, B" or
// "\"A\",\"B\""): each entry trimmed, freed of one pair of double quotes,
// trimmed again and put in upper case, cut to `breite` and written at
// position n * breite + 1 (n from 0) of a text of 150 blanks; stops at the
// first empty entry or after 10 entries. `anzahl` receives the count.
SCString ZerlegeKuerzelListe(const SCString& liste, long& anzahl, long breite);

// 0 when the machine type (one character) stands in INI PGM105 "MaTypNot"
// (compared as given), 1 otherwise, also for an empty or missing list.
long MaschinentypErlaubt(const SCString& typ);

}  // namespace modutil
