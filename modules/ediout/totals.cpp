// Freight and surcharge lines of an invoice folded into its RGD line: the
// freight lines ("F") of the invoice add to the tax, gross and net totals
// and fill the freight amount, and the unit price follows the new net
// total; the surcharge lines ("Z") directly behind an invoice line add to
// its totals and fill the surcharge fields, unless setting "ZSatz" = "Y"
// asks for a line of their own. Amounts in hundredths, 13 digits.
#include "ediout.h"
#include "frame/fields.h"
#include "runlib/dd.h"
#include "runlib/mil.h"

using namespace frame::fields;

namespace {

double Betrag(const SCString& zeile, long pos) { return Number(MidPadded(zeile, pos, 13)); }

}  // namespace

bool SCEDIOUT::ZeileAusgeschlossen(const SCString& satz) {
  // the second character of field 6 "S" marks a line that is not transferred
  return CharAt(MidPadded(satz, DDp(50, 6), 2), 2) == 'S';
}

void SCEDIOUT::frachtSummieren() {
  const long a = static_cast<long>(appl);
  // the freight lines pass through buffer 50 (element 120 prints them); the
  // invoice line the run stands on comes back afterwards
  const SCString gesichert = Rechnungszeile;
  Rechnungszeile = BlankRecord(50);
  PutField(Rechnungszeile, 50, 1, FieldText(RechnungszeileKopie, 50, 1));
  PutField(Rechnungszeile, 50, 20, FieldText(RechnungszeileKopie, 50, 20));
  ULONG isn = 0;
  ULONG st = DbsSelect(a, 50, 0, 1, Rechnungszeile, isn);
  double netto = 0, steuer = 0;
  while (st == dbs::kOk || st == dbs::kNextDelivered || st == dbs::kOutsideRange) {
    if (FieldText(Rechnungszeile, 50, 20) != FieldText(RechnungszeileKopie, 50, 20) ||
        FieldText(Rechnungszeile, 50, 1) != FieldText(RechnungszeileKopie, 50, 1))
      break;
    if (CharAt(FieldText(Rechnungszeile, 50, 5), 1) == 'F' && !ZeileAusgeschlossen(Rechnungszeile)) {
      netto += Number(FieldText(Rechnungszeile, 50, 86));
      steuer += Number(FieldText(Rechnungszeile, 50, 88));
      MilPrint(a, 120, 0);
    }
    st = DbsFetchNext(a, 50, 0, 1, Rechnungszeile, isn);
  }
  Rechnungszeile = gesichert;
  if (netto == 0) return;
  RgdSetzen(582, 13, zahlMitNullen(Betrag(rechnungsZeile, 582) + steuer * 100, 13));
  RgdSetzen(595, 13, zahlMitNullen(Betrag(rechnungsZeile, 595) + (netto + steuer) * 100, 13));
  RgdSetzen(625, 13, zahlMitNullen(Betrag(rechnungsZeile, 625) + netto * 100, 13));
  RgdSetzen(638, 13, zahlMitNullen(netto * 100, 13));
  // the unit price in the scale of the line builder (net total in hundredths
  // divided by the quantity)
  const double preis = rechnungsMenge != 0 ? Betrag(rechnungsZeile, 625) / rechnungsMenge : 0;
  RgdSetzen(666, 13, zahlMitNullen(preis, 13));
  RgdSetzen(679, 13, MidPadded(rechnungsZeile, 625, 13));
  frachtGeschrieben = 1;
  frachtRechnungsNr = FieldText(RechnungszeileKopie, 50, 20);
}

long SCEDIOUT::zuschlagSummieren(unsigned long /*adresse*/, const SCString& rechnungsNummer) {
  const long a = static_cast<long>(appl);
  const SCString kopie = Rechnungszeile;
  Rechnungszeile = BlankRecord(50);
  for (long feld : {1L, 20L, 3L}) PutField(Rechnungszeile, 50, feld, FieldText(kopie, 50, feld));
  ULONG isn = 0;
  if (DbsSelect(a, 50, 0, 1, Rechnungszeile, isn) != dbs::kOk) return -99;
  long ergebnis = 0;
  double netto = 0, steuer = 0;
  for (;;) {
    const ULONG st = DbsFetchNext(a, 50, 0, 1, Rechnungszeile, isn);
    if (st != dbs::kOk && st != dbs::kOutsideRange) break;
    if (CharAt(FieldText(Rechnungszeile, 50, 5), 1) != 'Z' || FieldText(Rechnungszeile, 50, 20) != rechnungsNummer ||
        ZeileAusgeschlossen(Rechnungszeile))
      break;
    if (ergebnis == 0 && TrimBlanks(Ini("ZSatz")) == "Y") return 1;
    netto += Number(FieldText(Rechnungszeile, 50, 86));
    steuer += Number(FieldText(Rechnungszeile, 50, 88));
    RgdSetzen(777, 1, "A");
    RgdSetzen(778, 13, zahlMitNullen(netto * 100, 13));
    RgdSetzen(791, 13, zahlMitNullen((netto + steuer) * 100, 13));
    ergebnis = 2;
  }
  if (netto != 0 || steuer != 0) {
    RgdSetzen(582, 13, zahlMitNullen(Betrag(rechnungsZeile, 582) + steuer * 100, 13));
    RgdSetzen(595, 13, zahlMitNullen(Betrag(rechnungsZeile, 595) + (netto + steuer) * 100, 13));
    RgdSetzen(625, 13, zahlMitNullen(Betrag(rechnungsZeile, 625) + netto * 100, 13));
    // the copy of the net total follows the net total
    RgdSetzen(679, 13, MidPadded(rechnungsZeile, 625, 13));
  }
  return ergebnis;
}

void SCEDIOUT::zuschlagPruefen() {
  zuschlagZeile = 0;
  if (rechnungsAusgabe == 0) return;
  // the surcharge lines behind an invoice line are taken once, at the first
  // movement after it
  if (zuschlagAdresse == 0 || zuschlagAdresse == zuschlagVon) return;
  zuschlagVon = zuschlagAdresse;
  const SCString gesichert = Rechnungszeile;
  const unsigned long adresse = rechnungsZeileAdresse;
  rechnungsMenge = Number(FieldText(Rechnungszeile, 50, 29));
  if (zuschlagSummieren(zuschlagAdresse, rechnungsNr) == 1) {
    zuschlagZeile = 1;
    Bewegung = vorigeBewegung;
    rechnungsZeileAufbauen();
    Bewegung = neueBewegung;
  }
  Rechnungszeile = gesichert;
  rechnungsZeileAdresse = adresse;
}
