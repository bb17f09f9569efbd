// Quantity of a line from the three dimensions of the piece and a waste
// percentage (the dimension fields of the detail mask): the net quantity is
// the product of the dimensions (a blank or zero dimension counts as 1 and
// is shown blank), the gross quantity the net quantity raised by the waste.
// Both are written in the format of the part's quantity field. A waste of
// 100 % or more has no gross quantity: the entry is refused (FormatUeberlauf)
// and the gross field is left as it was.
#include "frame/fields.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
constexpr long kNetto = 1506, kVerschnitt = 1521, kBrutto = 1530;
}

void SCSLSDOC::MengeAusAbmessungen() {
  frame::LocalBlock blk;
  FormatUeberlauf = 0;
  double produkt = 1;
  for (long pos : {1461L, 1476L, 1491L}) {
    double d = Number(MidPadded(Maskenpuffer, pos, 15));
    if (d == 0) {
      d = 1;
      OverwriteAtGrowing(Maskenpuffer, pos, SCString(15, ' '));
    }
    produkt *= d;
  }
  AbmessungsMenge = produkt;
  FormatAnfrage.dWert = produkt;
  MengeInMaske(kNetto, produkt);
  MengeMitVerschnitt();
}

void SCSLSDOC::MengeMitVerschnitt() {
  frame::LocalBlock blk;
  const double prozent = Number(MidPadded(Maskenpuffer, kVerschnitt, 5));
  if (prozent >= 100) {
    FormatUeberlauf = 1;
    return;
  }
  const double menge = FormatAnfrage.dWert / (1 - prozent / 100);
  VerschnittMenge = menge;
  MengeInMaske(kBrutto, menge);
}

// Writes `menge` at mask position `pos` in the format of part field 15.
void SCSLSDOC::MengeInMaske(long pos, double menge) {
  const long t = rtype::TEILESTAMM;
  FormatAnfrage.appl = static_cast<long>(appl);
  FormatAnfrage.lModus = 0;
  FormatAnfrage.dWert = menge;
  FormatAnfrage.sFormat = DDf(t, 15);
  SvcFormatValue(FormatAnfrage);
  if (FormatAnfrage.lFehler != 0) FormatUeberlauf = 1;
  const long laenge = DDl(t, 15);
  OverwriteAtGrowing(Maskenpuffer, pos, FitRight(TrimBlanksRight(FormatAnfrage.sErgebnis), laenge));
  FormatAnfrage.dWert = menge;
}
