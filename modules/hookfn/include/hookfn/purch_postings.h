// Purchasing script functions of goods-receipt postings: the purchase-order
// position and the listed purchase records of a posting, the part-supplier
// record, the protocol record and the disposition state. Mode "UP" posts,
// "ST" reverses; errors are recorded under area "DIS" ("ZPO", "TLB").
#pragma once
#include "hookfn/hookfn.h"

// Completes the purchase-order position (record type 107) in posBuffer from
// the posting (data object) and its disposition record in dispoBuffer; field
// 35 from field 53 of sourceBuffer. 0; 1 a buffer missing; 4 wrong mode.
ERP_EXPORT long BPosSatzEKA(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& mode,
                            SCString& dispoBuffer, SCString& sourceBuffer, SCString& posBuffer);
// Adds (or takes back) the posted quantities of the records of record type
// 110 listed in the data object's Satzliste and sets their delivery state;
// consumes the list. modeKind: "UP"/"ST" followed by kind "5" or "9".
// 0; 1 buffer missing or field unreadable; 2 a listed record not found;
// 4 wrong mode or kind; else the status of a buffer operation.
ERP_EXPORT long ZPosSatzEKA(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& modeKind,
                            SCString& buffer);
// Part-supplier record (record type 116) in buffer9: mode 1 basis of a new
// record, mode 2 prices in the record's basis. isNew "J" for a new record.
// 0 (also mode 0); 1 a buffer missing; 3 wrong mode; 4 store error on the
// exchange-rate or part purchasing record.
ERP_EXPORT long TLBpflegen_EKA(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& mode,
                               SCString& isNew, SCString& buffer3, SCString& buffer4, SCString& buffer5,
                               SCString& buffer6, SCString& buffer7, SCString& buffer8, SCString& buffer9);
// Running totals of the protocol record in buffer. 0; 1; 4 wrong mode.
ERP_EXPORT long ProtokollSatzEKA(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& mode,
                                 SCString& buffer);
// Puts the disposition record (dispoBuffer) back into an earlier state when a
// reversal (kind "EKAB ") leaves nothing received. 0; 1; 3 wrong kind;
// 4 wrong mode.
ERP_EXPORT long DispositionZustandEKA(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data,
                                      SCString& mode, SCString& kind, SCString& dispoBuffer,
                                      SCString& secondBuffer);
