// Batch stock functions of HOOKFN: postings of the batch stock (record type
// 88), the batch state sums (89) and the batch-state assignments (97) in the
// script's buffers, the check and creation of a batch stock record, the
// flag reconciliation over warehouses, the dependent records of a batch,
// the posting switches and the posting initialisations of a posting run.
//
// Every function takes the application handle, the running script instance
// and the script data object first, then the script's arguments in the
// order of its row of the script-function table; buffer arguments are names
// of the script's record buffers. The quantity of a posting is TextA[34],
// its date TextA[29], its user TextA[30], its stock state TextB[6] (the
// source state of a state change TextB[7]). Results: 0 done, 1 a named
// buffer does not exist (nothing recorded), other codes with a general
// error on the instance.
#pragma once
#include "hookfn/hookfn.h"

// ---- Batch stock ("CHB") ----
// Issue, receipt and corrections on the batch stock buffer; the second
// buffer holds the storage-place movement (86), the third the part storage
// settings (87). 3 no condition class for the state, 4 batch barred, 5 / 7 /
// 6 quantity / value / price does not fit, 8 below zero (flag "J", program
// 535 or [BUCHEN] Unter0- allow it).
ERP_EXPORT long CHBAbgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& batchBuf,
                          const SCString& moveBuf, const SCString& settingsBuf, const SCString& flag);
ERP_EXPORT long CHBZugang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& batchBuf,
                          const SCString& moveBuf, const SCString& settingsBuf);
ERP_EXPORT long CHBKorrektur(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& batchBuf,
                             const SCString& moveBuf, const SCString& settingsBuf);
// The stock value changes by -TextA[31]; the quantity stays.
ERP_EXPORT long CHBWerteKorrektur(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& batchBuf,
                                  const SCString& moveBuf, const SCString& settingsBuf);
ERP_EXPORT long CHBStornoAbgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& batchBuf,
                                const SCString& moveBuf, const SCString& settingsBuf);
ERP_EXPORT long CHBStornoZugang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& batchBuf,
                                const SCString& moveBuf, const SCString& settingsBuf);
ERP_EXPORT long CHBStornoKorrektur(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& batchBuf,
                                   const SCString& moveBuf, const SCString& settingsBuf);
// The same postings in the source state TextB[7]; TextB[6] is restored.
ERP_EXPORT long CHBAbgangVon(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& batchBuf,
                             const SCString& moveBuf, const SCString& settingsBuf);
ERP_EXPORT long CHBZugangVon(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& batchBuf,
                             const SCString& moveBuf, const SCString& settingsBuf);
ERP_EXPORT long CHBKorrekturVon(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& batchBuf,
                                const SCString& moveBuf, const SCString& settingsBuf);
ERP_EXPORT long CHBStornoAbgangVon(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& batchBuf,
                                   const SCString& moveBuf, const SCString& settingsBuf);
ERP_EXPORT long CHBStornoZugangVon(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& batchBuf,
                                   const SCString& moveBuf, const SCString& settingsBuf);
ERP_EXPORT long CHBStornoKorrekturVon(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data,
                                      SCString& batchBuf, const SCString& moveBuf, const SCString& settingsBuf);
// Spreads flag "1" of field 39 to the batch's records in every warehouse
// (mode "1"); problems are shown as messages, the result is 0 (1: no buffer).
ERP_EXPORT long CHBAbgleich(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& batchBuf,
                            const SCString& mode);
// Makes sure the batch stock record of TextB[5] exists (created with its
// expiry date from the shelf life) and is free ("CNR": 3 store, 4 date, 6
// barred). Kind "L" makes the batch "0".
ERP_EXPORT long CHBchkcreate(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& kind,
                             SCString& batchBuf, const SCString& partBuf, const SCString& settingsBuf);

// ---- Batch state sums ("CZS") and batch-state assignments ("CZV") ----
// 3 another state, 4 does not fit, 5 below zero (issue; flag "J" allows).
ERP_EXPORT long CZSAbgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& sumBuf,
                          const SCString& flag);
ERP_EXPORT long CZSZugang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& sumBuf);
ERP_EXPORT long CZSKorrektur(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& sumBuf);
ERP_EXPORT long CZSStornoAbgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& sumBuf);
ERP_EXPORT long CZSStornoZugang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& sumBuf);
ERP_EXPORT long CZSStornoKorrektur(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& sumBuf);
ERP_EXPORT long CZSAbgangVon(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& sumBuf);
ERP_EXPORT long CZSZugangVon(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& sumBuf);
ERP_EXPORT long CZSStornoAbgangVon(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& sumBuf);
ERP_EXPORT long CZSStornoZugangVon(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& sumBuf);
// Kind "N" (state TextB[6]) or "V" (TextB[7]); the used-up flag is "J" when
// an issue leaves nothing assigned. 3 another state, 4 does not fit, 5 the
// dispo record belongs to another position, 6 another kind.
ERP_EXPORT long CZVAbgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& assignBuf,
                          const SCString& dispoBuf, const SCString& kind, SCString& usedUp);
ERP_EXPORT long CZVZugang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& assignBuf,
                          const SCString& dispoBuf, const SCString& kind);
ERP_EXPORT long CZVKorrektur(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& assignBuf,
                             const SCString& dispoBuf, const SCString& kind, SCString& usedUp);
// The first state sum (89) / place stock (85) of the batch: found "J" when
// it holds nothing ("CZS" 6 / 7, "LPL" 12 / 13 otherwise).
ERP_EXPORT long ZustandssummenLesenCHBAlle(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data,
                                           SCString& batchBuf, SCString& sumBuf, SCString& found, long& isn);
ERP_EXPORT long LagerplatzbestaendeLesenCHBAlle(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data,
                                                SCString& batchBuf, SCString& stockBuf, SCString& found, long& isn);
// Sets the posting kinds TextA[4] and TextB[8] (blank arguments keep them).
ERP_EXPORT long SetBuchungsart(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& kind,
                               SCString& kind2);

// ---- Posting initialisation ("IBU") and run switches ("RIS") ----
// One storage-place share of the run total TextA[14]: checks the part stock
// (24), batch (88), state sum (89), place (84) and place stock (85), sets
// their keys in the buffers and leaves quantity, unit, factor and value in
// the data object; the running sum TextB[9] grows by the share.
ERP_EXPORT long InitBuchungLPZ(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& mode,
                               const SCString& partBuf, const SCString& batch, const SCString& place,
                               const SCString& warehouse, SCString& quantity, SCString& stockBuf, SCString& placeBuf,
                               SCString& batchBuf, SCString& placeStockBuf, SCString& sumBuf, SCString& runningSum,
                               const SCString& negative);
// The share only, limited by `limit` when that is above 0; argument 6 gets
// the running sum.
ERP_EXPORT long InitBuchungMenge(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data,
                                 const SCString& partBuf, const SCString& batch, const SCString& place,
                                 const SCString& warehouse, const SCString& quantity, SCString& runningSum,
                                 const SCString& limit);
ERP_EXPORT long InitBuchungZUO2(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data,
                                const SCString& partBuf, const SCString& batch, const SCString& place,
                                const SCString& warehouse, double total, double& runningSum, double& quantity,
                                SCString& stockBuf, SCString& placeBuf, SCString& batchBuf, SCString& placeStockBuf,
                                SCString& sumBuf);
ERP_EXPORT long InitBuchungZUO(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data,
                               const SCString& partBuf, const SCString& batch, const SCString& place,
                               const SCString& warehouse, const SCString& total, SCString& runningSum,
                               SCString& quantity, SCString& stockBuf, SCString& placeBuf, SCString& batchBuf,
                               SCString& placeStockBuf, SCString& sumBuf);
// The reversal of the storage-place movement in moveBuf.
ERP_EXPORT long InitBuchungStorno(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data,
                                  const SCString& partBuf, const SCString& moveBuf, SCString& stockBuf,
                                  SCString& placeBuf, SCString& batchBuf, SCString& placeStockBuf, SCString& sumBuf,
                                  SCString& runningSum);
ERP_EXPORT long SetBuchMngIntern(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& text,
                                 SCString& former);
ERP_EXPORT long ResetBuchMngIntern(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data,
                                   const SCString& text);
ERP_EXPORT long ResetBewMngInternSum(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& former);
ERP_EXPORT long SetBewMngInternSum(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& text);
ERP_EXPORT long SetCharge(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& text);

// ---- Assignments of stock to order positions ("ZUO", record type 90) ----
// Books quantity (stock unit) of the place stock to the dispo record's
// position: assigned quantities of 85 and 88 raised, the new assignment in
// assignBuf with the position's next sequence number. 5 store.
ERP_EXPORT long ZuordnungBuchen2(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, double quantity,
                                 const SCString& dispoBuf, SCString& placeStockBuf, SCString& batchBuf,
                                 SCString& assignBuf);
ERP_EXPORT long ZuordnungBuchen(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data,
                                const SCString& quantity, const SCString& dispoBuf, SCString& placeStockBuf,
                                SCString& batchBuf, SCString& assignBuf);
// Takes the next open assignment of the position for the quantity still to
// cover; a larger assignment leaves its remainder prepared in restBuf.
ERP_EXPORT long ZuordnungLesen(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& dispoBuf,
                               SCString& assignBuf, SCString& restBuf, SCString& quantity, SCString& taken,
                               SCString& takenStock, SCString& takenNegative, SCString& found, SCString& remainder,
                               long& isn, const SCString& selection, const SCString& lowerLimit,
                               const SCString& batchMode);
ERP_EXPORT long ZuordnungLesenD(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& dispoBuf,
                                SCString& assignBuf, SCString& found, long& isn);
ERP_EXPORT long ZuordnungLesenAlle(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& dispoBuf,
                                   SCString& assignBuf, SCString& found, long& isn);
ERP_EXPORT long ZuordnungLesenCHBAlle(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data,
                                      SCString& batchBuf, SCString& assignBuf, SCString& found, long& isn);
ERP_EXPORT long ZuordnungLesenLPBAlle(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data,
                                      SCString& stockBuf, SCString& assignBuf, SCString& found, long& isn);
// Moves the open assignments of the movement's part and batch from its
// source place to its target until the moved quantity is used up: whole
// assignments re-keyed, the last one split; the assigned quantities of the
// place and batch stocks follow. Writes the store, each record under lock.
ERP_EXPORT long ZuordnungUmlagern(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& moveBuf);

// ---- Batch numbers ("NRC") ----
// A new batch number for the part of the settings buffer (87) in TextB[5]:
// the part's or the general pattern ([GENERAL] NrCharge) with the part's own
// or the shared counter ("PLCV"), drawn and stored under lock. Mode "NEXT"
// raises the sub-counter of the number in TextB[5]. 3 no pattern or start,
// 4 counter does not fit, 5 shared counter, 6 search declined, 7 no
// parameter record; a failed lock or update of the settings: its status.
ERP_EXPORT long NrChargeAuft(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& settingsBuf,
                             const SCString& mode);
// NrChargeAuft with mode "Start"; called by goods receipt, production
// feedback and stock allocation with their buffer "TeilestammLCV".
ERP_EXPORT long NrCharge(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& settingsBuf);

// ---- Batch structures ("CST", record type 91) ----
// The batch structure of a document: kind code 13 (production order) links
// every product batch with every component batch (stored under kind code
// 14), kinds 11, 12 and 16 one record per movement of position TextA[9].
// A non-blank result text on entry is quiet mode (failures give 0, the code
// stays in the result text). 3 kind, 4 insert, 6 document, 7 / 8 batch row,
// 9 records exist.
ERP_EXPORT long ChargenstrukturCreate(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& kind,
                                      SCString& doc, SCString& result);
// The batch structure record of one storage-place movement (moveBuf, 86)
// with its stock movement (stockMoveBuf, 22) and batch (batchBuf, 88):
// inserted, or with mode "DEL" the record written for it removed (message
// F459018 when there is none). Field 2 "3" of flagBuf: nothing recorded.
ERP_EXPORT long ChargenStruktur(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data,
                                const SCString& docKind, const SCString& mode, SCString& unused,
                                const SCString& flagBuf, const SCString& batchBuf, const SCString& moveBuf,
                                const SCString& stockMoveBuf, const SCString& extraBuf);
// Removes them again (kind 13: the whole order). 3 kind, 4 store, 5 none.
ERP_EXPORT long ChargenstrukturDelete(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data,
                                      const SCString& kind, const SCString& doc, SCString& result, SCString& unused);

// ---- Storage-place movements of a stock movement ("LBL") ----
// One valid movement (86) of the stock movement (kind, running number) per
// call; isnText carries the position (empty: from the start; empty again
// when there is none further). 3 store, 4 nothing at the key, 5 the
// position cannot be found again.
ERP_EXPORT long LagerplatzBewegungLesen(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data,
                                        const SCString& buf, const SCString& kind, const SCString& no,
                                        const SCString& sub, SCString& ownKind, SCString& ownNo, SCString& ownSub,
                                        SCString& isnText);
