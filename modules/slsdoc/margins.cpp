// Negative gross margin of sales-document lines (INI SLSDOC NegRohCheck):
// an item line is marked in position field 257 when its net value after the
// two header discounts lies below its cost (net value 50 less the gross
// margin 51; less a tolerance percentage, NegRohTolProz); the header's
// status field 2 carries "S" while any line of the document is marked, and
// the main dialog shows the state in its indicator. Parts (6.136) and
// customers (41.186) can be exempt.
#include "frame/fields.h"
#include "runlib/ini.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
bool PruefungAn() {
  SCString wert;
  IniQueryValue("SLSDOC", "NegRohCheck", wert);
  return SCSLSDOC::UCASE(TrimBlanks(wert)) == "Y";
}
// The mark field must be the one-character mark: where the installation
// gives field 257 another meaning (a wider identifier) nothing is marked.
bool MarkeDefiniert() { return DDFeldDefiniert(rtype::POSITION, 257) && DDl(rtype::POSITION, 257) == 1; }
}  // namespace

void SCSLSDOC::RohertragKennzeichnen() {
  frame::LocalBlock blk;
  const long p = rtype::POSITION;
  if (!PruefungAn() || !MarkeDefiniert()) return;
  if (static_cast<long>(FieldNumberIfDefined(TeilSatz, rtype::TEILESTAMM, 136)) == 1 ||
      static_cast<long>(FieldNumberIfDefined(KundenSatz, rtype::KUNDE, 186)) == 1)
    return;
  SCString tol;
  IniQueryValue("SLSDOC", "NegRohTolProz", tol);
  const double toleranz = VAL(TrimBlanks(tol));
  // Field 51 holds the line's gross margin (RohpreisErmitteln): its cost is
  // the net value less that margin.
  const double netto = FieldNumberIfDefined(PosSatz, p, 50);
  const double kosten = netto - FieldNumberIfDefined(PosSatz, p, 51);
  double rabattiert = netto - netto / 100 * FieldNumberIfDefined(KopfPuffer, KopfSatzart, 37);
  rabattiert -= rabattiert / 100 * FieldNumberIfDefined(KopfPuffer, KopfSatzart, 85);
  // The discounted net value is held against the cost value: a line sold
  // below its cost (beyond the tolerance) has a negative margin.
  const double grenze = kosten - kosten / 100 * toleranz;
  PutFieldIfDefined(PosSatz, p, 257, rabattiert >= grenze ? " " : "1");
  RohertragNegativPruefen(FieldTextIfDefined(PosSatz, p, 257));
}

void SCSLSDOC::RohertragNegativPruefen(const SCString& marke) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION;
  if (!PruefungAn() || !MarkeDefiniert()) return;
  const SCString beleg = MID(FieldTextIfDefined(KopfSatz, KopfSatzart, 2) + " ", 1, 1);
  if ((marke == "1" && beleg == "S") || (marke == " " && beleg == " ") || beleg == "E") return;
  auto kopfSchreiben = [&](const SCString& neu) {
    PutFieldIfDefined(KopfSatz, KopfSatzart, 2, neu);
    KopfPuffer = KopfSatz;
    OpKopf = 4;
    KopfIO();
    KopfSatz = KopfPuffer;
  };
  auto anzeige = [&](bool markiert) { OverwriteAt(Maskenpuffer, 762, MID(Abfragetabelle, markiert ? 1 : 2, 1)); };
  if (marke == "1" && beleg == " ") {
    anzeige(true);
    kopfSchreiben("S");
    return;
  }
  // The lines of this document only: the scan ends at the first line of
  // another document, which counts as the end of the document's lines.
  const SCString nummer = FieldTextIfDefined(KopfPuffer, KopfSatzart, 1);
  SCString satz = BlankRecord(p);
  PutFieldIfDefined(satz, p, 9, Belegbuchstabe);
  PutFieldIfDefined(satz, p, 10, nummer);
  ULONG st = DbsSelect(a, p, 0, 1, satz);
  if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound) {
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = static_cast<long>(st);
    SvcSysError(SysFehlerAnfrage);
    return;
  }
  bool gefunden = false;
  while ((st == dbs::kOk || st == dbs::kNextDelivered) && !gefunden) {
    if (MID(FieldTextIfDefined(satz, p, 9), 1, 1) != MID(Belegbuchstabe, 1, 1) || FieldTextIfDefined(satz, p, 10) != nummer)
      break;
    const bool bearbeitet = marke != "X" && FieldNumberIfDefined(satz, p, 11) == FieldNumberIfDefined(PosSatz, p, 11) &&
                            FieldNumberIfDefined(satz, p, 12) == FieldNumberIfDefined(PosSatz, p, 12);
    if (!bearbeitet && FieldTextIfDefined(satz, p, 257) == "1") gefunden = true;
    if (!gefunden) st = DbsFetchNext(a, p, 0, 1, satz);
  }
  if (marke == "1") gefunden = true;  // the edited line itself is marked
  anzeige(gefunden);
  if (!gefunden && beleg == "S") kopfSchreiben(" ");
  else if (gefunden && beleg == " ") kopfSchreiben("S");
}
