// Transmission history of delivery notes (record type 173): one record per
// transmitted line, keyed by delivery note, order, position, sub-position
// and running number. A delivery note sent again is written with the lines
// (and so the numbers, dates and times) of its first transmission.
#include "ediout.h"
#include "frame/fields.h"
#include "modutil/modutil.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"

using namespace frame::fields;

namespace {

// The key fields 1 to 4 (numbers) in the record's storage form.
void SchluesselSetzen(SCEDIOUT& p, SCString& satz) {
  const SCString* werte[] = {&p.lieferscheinNr, &p.auftragsNr, &p.positionsNr, &p.unterPositionsNr};
  for (long feld = 1; feld <= 4; ++feld)
    PutField(satz, 173, feld,
             FitRight(p.Formatieren(Number(TrimBlanks(*werte[feld - 1])), DDf(173, feld)), DDl(173, feld)));
}

bool GleicherSchluessel(const SCString& satz, const SCString& schluessel) {
  for (long feld = 1; feld <= 4; ++feld)
    if (FieldText(satz, 173, feld) != FieldText(schluessel, 173, feld)) return false;
  return true;
}

}  // namespace

long SCEDIOUT::historieLesen(const SCString& art, const SCString& modus, const SCString& posNr) {
  if (!modutil::DDFeldDefiniert(173, 43)) return 1;
  const long a = static_cast<long>(appl);
  const bool lfd = art == "LFD";
  const long laenge = lfd ? zeilenLaenge : paketZeilenLaenge;
  Historie = BlankRecord(173);
  if (lfd) {
    positionsNr = posNr.IsEmpty() ? FieldText(Position, 47, 11) : posNr;
    unterPositionsNr = FieldText(Position, 47, 12);
  }
  SchluesselSetzen(*this, Historie);
  const SCString schluessel = Historie;
  ULONG isn = 0;
  const ULONG st = DbsSelect(a, 173, 0, 1, Historie, isn);
  // an exact hit (running number 0) counts like the first record behind the key
  bool gefunden = (st == 10 || st == dbs::kOk) && GleicherSchluessel(Historie, schluessel);
  if (gefunden) {
    historienSicherung = Historie;
    if (lfd) {
      paketLfdNr = WholeNumber(FieldText(Historie, 173, 5));
      positionsNr = FieldText(Historie, 173, 3);
      unterPositionsNr = FieldText(Historie, 173, 4);
    }
  } else {
    if (!historienSicherung.IsEmpty()) Historie = historienSicherung;
    if (st != 10 && st != 32 && st != dbs::kOk) {
      SvcSysError(a, static_cast<long>(st));
      return 0;
    }
  }
  if (gefunden && !lfd) {
    long r = 2;
    while (r == 2) r = naechsterPaketSatz(Historie, paketLfdNr);
    if (r == 1) {
      paketLfdNr = WholeNumber(FieldText(Historie, 173, 5));
    } else {
      gefunden = false;
      paketLfdNr = 0;
    }
  }
  if (!gefunden) return 1;
  if (modus == "Test") return 2;
  const long pos = DDp(173, 16);
  if (TrimBlanks(FieldText(Historie, 173, 15)) == "650")
    paketZeile = MidPadded(Historie, pos, paketZeilenLaenge);
  else
    ausgabeZeile = MidPadded(Historie, pos, laenge);
  return 2;
}

long SCEDIOUT::naechsterPaketSatz(SCString& satz, long laufendeNr) {
  ULONG isn = 0;
  const ULONG st = DbsFetchNext(static_cast<long>(appl), 173, 0, 1, satz, isn);
  if (st != dbs::kOk && st != 18) return 0;
  SCString schluessel = BlankRecord(173);
  SchluesselSetzen(*this, schluessel);
  if (!GleicherSchluessel(satz, schluessel)) return 0;
  return WholeNumber(FieldText(satz, 173, 5)) > laufendeNr ? 1 : 2;
}
