// Bill-of-materials explosion, one record per call (script id 72): the
// positions (record type 7) and, when wanted, sub-positions (record type 8)
// of a part's structure, depth-first (mode 1) or level by level (mode 2).
// The explosion's state lives in the data object (SlLong, SlText, SlTabA,
// SlTabB) and in the two named buffers, which receive the current records.
#pragma once
#include "hookfn/hookfn.h"

// request: below 3 starts (1 depth-first, 2 level by level); 3 next record,
// going into the structure below the position just returned; 4 next record,
// neither going below it nor returning its sub-positions; above 4 as 4 but
// with its sub-positions (after a sub-position, 4 and above become 3).
// withSub: 1 = sub-positions too (start call only). part: top part (start
// call only). status out: 0 record, 1 record that starts a parent's list
// (mode 2), 2 complete, 3 a store step failed. level, isn out: level and
// record number of the returned record. unused: neither read nor written.
// Results: 0, also at the end; 1 a buffer is missing; 3 a store step failed.
ERP_EXPORT long SLaufloesen(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long& request,
                            long& withSub, SCString& part, long& status, long& level, long& unused, long& isn,
                            SCString& posBuffer, SCString& subBuffer);
