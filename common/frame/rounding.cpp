// Currency rounding from INI section ROUNDING.
#include "frame/rounding.h"

#include <cmath>
#include <string>

#include "frame/fields.h"
#include "runlib/ini.h"

using namespace frame::fields;

namespace {
double multiplierOf(double step) { return step == 0.0 ? 100.0 : 1.0 / step; }
}  // namespace

WaehrungRundung::WaehrungRundung() {
  SCString value;
  if (IniQueryValue("ROUNDING", "Faktor", value) != 0) {
    RundungEin = 0;
    return;
  }
  RundungEin = 1;
  Standardfaktor = multiplierOf(Number(value));

  SCString count;
  IniQueryValue("ROUNDING", "Waehrungsanzahl", count);
  long n = WholeNumber(count);
  // More entries than slots are not read; a negative count reads none.
  if (n > MaxWaehrungen) n = MaxWaehrungen;
  if (n < 0) n = 0;
  Waehrungsanzahl = n;
  for (long i = 1; i <= n; ++i) {
    SCString entry;
    std::string key = "Waehrung" + std::to_string(i);
    // A listed but missing key leaves an empty code: it rounds like an
    // unknown currency.
    IniQueryValue("ROUNDING", key.c_str(), entry);
    Waehrungsfaktoren[i] = multiplierOf(Number(MidClipped(entry, 5, 5)));
    Waehrungscodes[i] = MidClipped(entry, 1, 3);
  }
}

double WaehrungRundung::KaufmRunden(double wert, double faktor) {
  double a = wert * faktor;
  double d = std::trunc(a);
  // The fraction is compared at 9 decimals, so binary noise of the product
  // (234.49 stored as 234.48999...) does not decide the step.
  double frac = std::round(std::fabs(a - d) * 1e9) / 1e9;
  if (frac > 0.49) {
    d = std::fabs(d) + 1.0;
    if (a < 0) d = -d;
  }
  return d / faktor;
}

double WaehrungRundung::RundenStandard(double wert) const {
  if (RundungEin != 1) return wert;
  return KaufmRunden(wert, Standardfaktor);
}

double WaehrungRundung::RundenWaehrung(double wert, const SCString& waehrung) const {
  if (RundungEin != 1) return wert;
  double faktor = 100.0;
  if (waehrung == "   ") {
    faktor = Standardfaktor;
  } else {
    for (long i = 1; i <= Waehrungsanzahl; ++i) {
      if (Waehrungscodes[i] == waehrung) {
        faktor = Waehrungsfaktoren[i];
        break;
      }
    }
  }
  return KaufmRunden(wert, faktor);
}
