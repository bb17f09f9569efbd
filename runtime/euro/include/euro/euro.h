// Currency conversion. Rates are "units of the other currency per unit of the
// home currency" (the home currency is the process-wide global GV_lwkz); the
// callers read the rate of the other currency themselves and pass it in.
#pragma once
#include "runlib/scstring.h"

// Converts amount from currency `from` into currency `to` (codes compared
// trimmed and case-insensitive; a blank code counts as the home currency):
//   from == to            -> amount
//   to   == home          -> amount / rate
//   from == home          -> amount * rate
//   neither is home       -> amount / rate (callers chain through the home
//                            currency, passing the rate of `from`)
//   rate 0                -> amount unchanged
// No rounding. The result is returned and also written to `result`; `mode`
// (always 1) is accepted and ignored.
double EUR_Waeh(long appl, const SCString& from, const SCString& to, double rate, double amount,
                long mode, double& result);
double EUR_Waeh(long appl, const SCString& from, const SCString& to, double rate, double amount,
                long mode = 1);
