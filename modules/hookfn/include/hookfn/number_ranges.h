// Number ranges (parameter records of record type 1): document numbers of
// delivery notes, invoices, credit notes and other counters (`Belegnummer`,
// script id 79) and two-part running numbers of stock movements and
// stock-place movements (`BewLnr`, script id 1).
#pragma once
#include "hookfn/hookfn.h"

// Draws the next number of a range under a lock on the range record.
// kind "LS" delivery note, "RE" invoice and "GU" credit note (both checked
// against the register, record type 50), "RP"/"RV" further invoice kinds,
// anything else a plain counter of the given range key. rangeKey empty:
// derived from kind, site and plant settings. number: the number drawn (in
// the format of field 41 of record type 22). plantBuffer, sourceBuffer,
// registerBuffer: named buffers of the instance for kinds "RE"/"GU".
// The number goes to the data object's Lieferscheinnummer ("LS") or
// Rechnungsnummer ("RE", "GU", "RP", "RV").
// Results: 0 drawn, or nothing to do; 1 a named buffer missing; 3 no key or
// a store failure on the range; 4 range missing; 5 number does not fit;
// 6 the user declined to search on (or record type 1 missing); 7 register
// lookup failed; else the status of the register insert.
ERP_EXPORT long Belegnummer(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& kind,
                            SCString& rangeKey, SCString& number, SCString& plantBuffer, SCString& sourceBuffer,
                            SCString& registerBuffer);
