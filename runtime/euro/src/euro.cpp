// Currency conversion through the home currency.
#include "euro/euro.h"

#include "runlib/globals.h"

namespace {
SCString Code(const SCString& c) {
  SCString s = c;
  s.Trim();
  s.MakeUpper();
  return s;
}
}  // namespace

double EUR_Waeh(long appl, const SCString& from, const SCString& to, double rate, double amount,
                long mode, double& result) {
  (void)appl;
  (void)mode;
  SCString home = Code(SCGlbVar::GetText("GV_lwkz", 0));
  SCString f = Code(from), t = Code(to);
  if (f.IsEmpty()) f = home;
  if (t.IsEmpty()) t = home;
  if (f == t || rate == 0) result = amount;
  else if (f == home) result = amount * rate;
  else result = amount / rate;
  return result;
}

double EUR_Waeh(long appl, const SCString& from, const SCString& to, double rate, double amount,
                long mode) {
  double r = 0;
  return EUR_Waeh(appl, from, to, rate, amount, mode, r);
}
