// Weight, amount and step rounding of a metal surcharge line, shared by the
// sales documents and the order import (see metallzeile.h).
#include "modutil/metallzeile.h"

#include <cmath>

#include "frame/fields.h"
#include "modutil/modutil.h"
#include "runlib/b2c.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/fmt.h"

using namespace frame::fields;

namespace modutil {

namespace {
using B = _iSCB2C;
}  // namespace

double MetallGewicht(const SCString& position, const SCString& dispo) {
  const long p = rtype::POSITION, d = rtype::DISPOSATZ;
  double gewicht = FieldNumberIfDefined(position, p, 149);
  if (FieldNumberIfDefined(position, p, 144) != 0) gewicht /= FieldNumberIfDefined(position, p, 144);
  gewicht *= FieldNumberIfDefined(dispo, d, 22);
  if (FieldNumberIfDefined(dispo, d, 34) != 0) gewicht *= FieldNumberIfDefined(dispo, d, 34);
  return gewicht;
}

double MetallBetrag(const SCString& position, double gewicht) {
  const long p = rtype::POSITION;
  double teiler = FieldNumberIfDefined(position, p, 143);
  if (teiler == 0) teiler = 1;
  double betrag = gewicht * FieldNumberIfDefined(position, p, 142) / teiler;
  if (FieldNumberIfDefined(position, p, 146) != 0) betrag *= FieldNumberIfDefined(position, p, 146);
  if (DDFeldDefiniert(p, 157) && FieldNumberIfDefined(position, p, 156) != 0)
    betrag *= FieldNumberIfDefined(position, p, 156);
  return betrag;
}

SCString MetallBetragAufSchritt(long appl, const SCString& betrag, double schritt) {
  if (schritt <= 0) return betrag;
  const double x = B::VAL(TrimBlanks(betrag));
  const SCString format = DDf(rtype::POSITION, 28);
  long stellen = 0;
  const long punkt = B::INSTR(1, format, ".");
  if (punkt > 2 && punkt < 5) stellen = static_cast<long>(std::floor(B::VAL(B::MID(format, punkt + 1, format.GetLength()))));
  const double skala = std::pow(10.0, static_cast<double>(stellen));
  // Compared in whole units of the last decimal, so that binary fractions
  // of an amount that is already a multiple do not round it up.
  const double wert = std::round(skala * x * 1e6) / 1e6, e = std::round(skala * schritt * 1e6) / 1e6;
  const double n = std::trunc(wert / e + 1e-9 * (wert >= 0 ? 1 : -1));
  const double g = n * e;
  if (std::fabs(g - wert) < 1e-9) return betrag;
  EASvcFormatValue anfrage;
  anfrage.appl = appl;
  anfrage.lModus = 1;
  anfrage.dWert = (g + e) / skala;
  anfrage.sFormat = format;
  if (SvcFormatValue(anfrage) != 0 || anfrage.lFehler != 0) return betrag;
  return FitRight(TrimBlanks(anfrage.sErgebnis), DDl(rtype::POSITION, 28));
}

}  // namespace modutil
