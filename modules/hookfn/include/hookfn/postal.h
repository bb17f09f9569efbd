// Postal address block of a business partner and the coding line of the
// Swiss inpayment slip with reference number.
#pragma once
#include "hookfn/hookfn.h"

// Composes the address block of the address record in buffer `addressBuf`
// (record type 41, 42, 100 or 117; above 1000 reduced by 1000) and the
// contact person in `contactBuf` (record type 98 or 102; 0 none) from the
// INI template of section "ADDRESS-<variant>" or "ADDRESS" for the country
// (or "Native"), and writes it as up to ten lines of 100 characters into the
// first 1000 characters of buffer `outputBuf`. `status` becomes non-zero
// when section "ADDRESS" has no template for the country (0, 1 or 2 by the
// ADDRESS MESSAGE setting "No", other, "Break"). 0; 1 a buffer is missing;
// 3 unknown address record type; 4 unknown contact record type; any other
// value the status of the failed output-buffer operation.
extern "C" ERP_EXPORT long PostAnschrift(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long& status,
                                         long& addressRt, const SCString& addressBuf, long& contactRt,
                                         const SCString& contactBuf, const SCString& outputBuf, SCString variant);

// Writes the coding line of the inpayment slip (form type, amount, reference
// number with check digits, participant number from section VESR) for the
// sales-order header in buffer `orderBuf` into the record of buffer
// `outputBuf` from position 1. `amount`: whole units right-aligned in
// characters 1-10 (blanks there become "0"), separator, hundredths in 12-13.
// 0; 1 a buffer is missing (nothing written, amount unchanged).
extern "C" ERP_EXPORT long Vesr(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& orderBuf,
                                SCString& amount, SCString& outputBuf);
