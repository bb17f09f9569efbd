// Transmission numbers of the package lines: nine-digit running numbers of
// the number range "NK488PN" (record type 1), created from the template
// "NK499PN" or as a new range 1..999999999 when missing. A repeated
// transmission takes the numbers of its first transmission instead.
#include <string>

#include "ediout.h"
#include "frame/fields.h"
#include "runlib/dbs.h"

using namespace frame::fields;

long SCEDIOUT::nummernSchalter() const { return WholeNumber(MidPadded(Arbeitspuffer, 21, 1)); }

SCString SCEDIOUT::naechsteUebertragungsNr(long position) {
  if (wiederholModus == 2) return MidPadded(paketZeile, position, 9);
  if (nummernSchalter() == 0) return "000000000";
  const long a = static_cast<long>(appl);
  const SCString null9 = "000000000";
  ULONG status = 0;
  for (int versuch = 1; versuch <= 2; ++versuch) {
    SCString satz = FitLeft("NK488PN", 128);
    ULONG isn = 0;
    status = DbsSelect(a, 1, 1, 1, satz, isn);
    if (status == dbs::kOk) {
      const long letzte = WholeNumber(MidPadded(satz, 9, 9));
      const long von = WholeNumber(MidPadded(satz, 18, 9));
      const long bis = WholeNumber(MidPadded(satz, 28, 9));
      const long naechste = letzte < bis ? letzte + 1 : von;
      const SCString text = SCString(std::to_string(naechste + 1000000000L).c_str()).Right(9);
      OverwriteAt(satz, 9, text);
      const ULONG st = DbsUpdate(a, 1, satz, isn, 0);
      if (st != dbs::kOk) SvcSysError(a, static_cast<long>(st));
      return text;
    }
    // not found: stopped behind the key (10) or nothing behind it (32)
    if ((status != 10 && status != 32) || versuch == 2) break;
    // no range yet: from the template, else a new range 1..999999999
    SCString vorlage = FitLeft("NK499PN", 128);
    ULONG visn = 0;
    if (DbsSelect(a, 1, 0, 1, vorlage, visn) == dbs::kOk) {
      OverwriteAt(vorlage, 1, FitLeft("NK488PN", 8));
    } else {
      vorlage = FitLeft("NK488PN", 128);
      OverwriteAt(vorlage, 26, "1");
      OverwriteAt(vorlage, 28, "999999999");
    }
    status = DbsInsert(a, 1, vorlage, visn, 0);
    if (status != dbs::kOk) break;
  }
  SvcSysError(a, static_cast<long>(status));
  Meldung("F000007", "NK488PN");
  DbsUnlock(a, 1, 3, 0);
  return null9;
}
