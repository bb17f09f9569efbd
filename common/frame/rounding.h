// Commercial rounding of money amounts to a default step or to a step per
// currency, configured in INI section ROUNDING:
//   Faktor=0.05            default step; its presence switches rounding on
//   Waehrungsanzahl=2      how many currency keys follow
//   Waehrung1=CHF 0.05     characters 1-3 code, 5-9 step
// A step of 0 (or no number) means 0.01. At most 49 currencies are kept.
#pragma once
#include "runlib/scstring.h"

class WaehrungRundung {
 public:
  static constexpr long MaxWaehrungen = 49;

  // Reads section ROUNDING of the running application's INI files.
  WaehrungRundung();

  // Rounds with the default step when rounding is on, else returns wert.
  double RundenStandard(double wert) const;
  // Rounds with the step of `waehrung` when rounding is on: three blanks
  // take the default step, an unknown code (also "") steps of 0.01.
  double RundenWaehrung(double wert, const SCString& waehrung) const;
  long RundungAktiv() const { return RundungEin; }
  // Rounds wert to the step 1/faktor; a fraction above 0.49 of a step
  // rounds away from zero.
  static double KaufmRunden(double wert, double faktor);

  double Standardfaktor = 100.0;
  long Waehrungsanzahl = 0;
  SCString Waehrungscodes[MaxWaehrungen + 1];
  double Waehrungsfaktoren[MaxWaehrungen + 1] = {};
  long RundungEin = 0;
};
