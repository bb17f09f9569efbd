// The customer-order reconciliation: keeps a sales order or quote consistent
// with its position lines (record type 47) and their disposition records
// (record type 23). Modules call it directly after changing an order;
// scripts reach it as script function 162.
#pragma once
#include "hookfn/hookfn.h"

// Reconciles the order or quote whose header (record type 38, or a quote of
// type 49 laid out like 38) stands in `header`; headerIsn is its record number
// and headerType 38 for an order, any other value for a quote.
//   mode 1 corrections written, header stored when changed
//        2 check only: every finding listed, nothing written
//        3 corrections written and listed
//        4 as 1, quiet: line values always fully recomputed
//        5 nothing written; valueText gets the remaining order value
//   options (modes 2 and 3): 1 full recomputation of the line values,
//        2 gross-profit check, 3 both.
// The header fields the run recomputes come back in `header` in every mode.
// errorCount/errorList: the numbered error entries of modes 2 and 3 (found
// value 20, expected value 20, text 89, then the line record concerned).
// Result 0, or -1 after a database error or when a record of the order is
// locked by another application (shown through the system-error box).
extern "C" ERP_EXPORT long KA_AB_Abgleich(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data,
                                          SCString& header, long headerIsn, long headerType, long mode,
                                          long options, SCString& valueText, long& errorCount,
                                          SCString& errorList);
