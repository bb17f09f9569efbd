// Storage-place functions of HOOKFN: postings of the place stock (record
// type 85) and of the storage place (84) in the script's buffers, the
// movement record of a posting (86), the check whether a part may go into a
// place, the preparation of new place-stock records and of the records of a
// receipt, the putaway strategies and the withdrawal strategies.
//
// Every function takes the application handle, the running script instance
// and the script data object first, then the script's arguments in the
// order of its row of the script-function table; buffer arguments are names
// of the script's record buffers. The quantity of a storage-place posting is
// the data object's TextA[34], its date TextA[29], its text TextA[30], its
// stock state TextB[6]. Results: 0 done, 1 a named buffer does not exist
// (nothing recorded), other codes with a general error on the instance.
#pragma once
#include "hookfn/hookfn.h"

// ---- Postings ("LPL") ----
// Issue from / receipt into a storage place: place, stock, part (6) and
// part-settings (87) buffers. 3 place barred (GV_KYR_LPZ_Status "Ok" waives
// it), 6 stock below zero (allowed by flag "J", program 535, [BUCHEN]
// Unter0-, GV_KYR_LPZ_Rest "Ok"), 7 / 8 quantity / weight does not fit, 9
// place full (recorded only), 10 capacity exceeded, 11 another stock state.
ERP_EXPORT long LPLAbgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& placeBuf,
                          SCString& stockBuf, const SCString& partBuf, const SCString& settingsBuf,
                          const SCString& flag);
ERP_EXPORT long LPLZugang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& placeBuf,
                          SCString& stockBuf, const SCString& partBuf, const SCString& settingsBuf);
// A signed correction: below 0 an issue (flag "N") of the absolute quantity,
// else a receipt; TextA[34] is restored afterwards.
ERP_EXPORT long LPLKorrektur(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& placeBuf,
                             SCString& stockBuf, const SCString& partBuf, const SCString& settingsBuf);
// Reversals of a receipt (the quantity leaves the place) and of an issue
// (it comes back), without negative-stock, stock-state and capacity checks;
// a barred place is refused (3) whatever GV_KYR_LPZ_Status says. The
// reversal of a correction: above 0 as a reversed receipt, else as a
// reversed issue of the absolute quantity.
ERP_EXPORT long LPLStornoZugang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& placeBuf,
                                SCString& stockBuf, const SCString& partBuf, const SCString& settingsBuf);
ERP_EXPORT long LPLStornoAbgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& placeBuf,
                                SCString& stockBuf, const SCString& partBuf, const SCString& settingsBuf);
ERP_EXPORT long LPLStornoKorrektur(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data,
                                   SCString& placeBuf, SCString& stockBuf, const SCString& partBuf,
                                   const SCString& settingsBuf);

// ---- Movement record ("LBW") ----
// mode "CR" fills a new movement from the data object, "UP" refreshes value
// and change stamp, "ST" marks it reversed ("S"); every mode completes both
// place pairs (14/15, 18/19) and their place attributes (17, 21). 3 for
// another mode.
ERP_EXPORT long LagerplatzBewegung(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data,
                                   const SCString& mode, const SCString& partBuf, SCString& moveBuf);

// ---- Storage-place check ("LPZCHK") ----
// May the part go into the place of the warehouse: 0 yes; 3 no part settings
// (87) or place (84), or a store failure; 4 / 5 the place's kinds (84 fields
// 21 / 22) are not those the part requires (87 fields 10 / 11); 6 place full;
// 7 a one-part place holding stock of another part. Reads only.
ERP_EXPORT long CheckLagerplatz(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& warehouse,
                                SCString& place, SCString& part);

// ---- New place-stock record ("LPBC") ----
// flag "N" when the place-stock record of the buffer exists, else "J" and
// the buffer's quantities 7 and 9 become 0. 3 store failure, 4 zero does not
// fit.
ERP_EXPORT long LPBcheck(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& flag,
                         const SCString& stockBuf);

// ---- Records of a receipt into a place ("CNR") ----
// Loads the batch stock (88), batch state sum (89) and place stock (85) of
// the receipt into their buffers, or prepares new ones; status positions
// 1-3 "1" for each new record. 3 store failure on 88, 4 expiry date cannot
// be computed, 6 batch barred, 7 no batch number.
ERP_EXPORT long ChaCzsLpbLesenInit(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data,
                                   const SCString& mode, const SCString& unused, const SCString& partBuf,
                                   const SCString& settingsBuf, const SCString& stockBuf, SCString& status,
                                   SCString& batchBuf, SCString& stateBuf, SCString& placeStockBuf);

// ---- Putaway strategies ("LES") ----
// The first place of the warehouse (part stock buffer 24) that may take the
// part, by the part's putaway strategy (87 field 18 or [GENERAL]
// EinlagStrategie: 1 empty places, 2 empty then occupied, 3 occupied then
// empty); the place also goes into TextB[3]. 5 none, 4 store failure.
ERP_EXPORT long LPZEinlagStrat(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& place,
                               const SCString& stockBuf, const SCString& settingsBuf);
// The same with the part's master place first, full, barred and lift places
// skipped, and the free capacity of the place (format of 22 field 24).
ERP_EXPORT long LPZEinlagStrat2(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& place,
                                const SCString& stockBuf, const SCString& settingsBuf, SCString& freeCapacity);
// The place of a receipt: the posting's place, the master place or the
// strategy's first free place; the place record goes into placeBuf, the
// batch record into batchBuf when it exists (status position 1: "0" found,
// "1" not found, "2" no batch), the free capacity into capacity.
ERP_EXPORT long EinlagerungsStrategie(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data,
                                      const SCString& mode, const SCString& unused, const SCString& settingsBuf,
                                      const SCString& stockBuf, SCString& status, SCString& batchBuf,
                                      SCString& placeBuf, double& capacity);

// ---- Withdrawal strategy ("ENT") ----
// One withdrawal proposal per call (warehouse, place, batch and quantity)
// for the part of settingsBuf (87) and the dispo record of dispoBuf (23);
// a sequence resumes through the globals GV_ENT_ChbISN / GV_ENT_LpbISN
// (both 0 start afresh) and adds each proposal to total. quantity 0: nothing
// (more) found. 4 store failure, 5 no part stock in the warehouse, 7 store
// reports nothing at all, 8 a cursor record is gone, 13 warehouse blocked.
ERP_EXPORT long EntnahmeStrategie(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& mode,
                                  SCString& groups, SCString& settingsBuf, SCString& dispoBuf, double& requested,
                                  SCString& warehouses, SCString& places, SCString& batch, SCString& message,
                                  double& quantity, SCString& warehouse, SCString& place, SCString& batchOut,
                                  double& total, SCString zeroStockMode, SCString placeType);
// ---- Withdrawal strategy by marks ("ENT") ----
// One place-stock record per call: the part's master place in the given
// store first, else the batches in strategy order over the store list (the
// given store, the main store, the part's other stores) and the places of
// each batch. Out: batch, place, store, the available quantity (empty when
// nothing is found), "J" for the main store; batchCursor / placeCursor name
// the records of the result, handed back for the next one; mode "D" takes
// records without stock where stock may go below zero. kind "1" only the
// given store, "2" second-stage batches, "3" only the given place; mark "V"
// only the given place, else the place mark exempt from the lift and mark
// tests. 4 store failure, 5 no stores, 6 condition not released, 7 nothing
// where a record was expected, 8 a cursor record is gone, 9 quantity does
// not fit.
ERP_EXPORT long EntnahmStratKenn(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& store,
                                 SCString& batch, SCString& place, SCString& prevStore, SCString& quantity,
                                 SCString& mainFlag, SCString& batchCursor, SCString& placeCursor, SCString& mode,
                                 const SCString& settingsBuf, SCString& group, const SCString& kind,
                                 const SCString& mark);
// The same without material group, selection kind and place mark.
ERP_EXPORT long EntnahmStrat(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& store,
                             SCString& batch, SCString& place, SCString& prevStore, SCString& quantity,
                             SCString& mainFlag, SCString& batchCursor, SCString& placeCursor, SCString& mode,
                             const SCString& settingsBuf);
// The part's master place in a warehouse as withdrawal place: batch, place
// and the posting quantity (empty when there is no stock record there).
ERP_EXPORT long EntnahmStratStammLpl(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data,
                                     SCString& warehouse, SCString& batch, SCString& place, SCString& quantity,
                                     const SCString& settingsBuf);
