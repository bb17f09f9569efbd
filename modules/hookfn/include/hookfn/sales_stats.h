// Sales-order statistics (record type 142): one position record per order
// position (kind "2"), a monthly summary per month, part and customer (kind
// "1") and correction records of the current period for changes of
// positions whose statistics lie in a closed month (kind "3").
#pragma once
#include "hookfn/hookfn.h"

// Brings the statistics in step with a position of a sales order after it
// was stored (mode 1 new, 2 changed), deleted (3) or completed (4): the
// position's records in their new and old state, the order header new and
// old, and the customer, part master, part sales and part extra records of
// the position (records by value; the caller's buffers are not changed).
// Works only with INI SLSDOC AEstat "Y" and field 32 of record type 142 in
// the dictionary; filters by document kind, header codes and position
// status. Database errors are shown (system-error box) and end the call; the
// application's locks on record type 142 are released on failing ends.
ERP_EXPORT void AEstatAUF(unsigned long appl, long mode, SCString newPosition, SCString newDispo,
                          SCString newHeader, SCString oldPosition, SCString oldDispo, SCString oldHeader,
                          SCString customer, SCString part, SCString partSales, SCString partExtra);
