// Part-stock functions of HOOKFN: postings of the part's total stock (record
// type 6 field 30) and its warehouse stock (24 field 8) with the
// negative-stock rules and the last receipt and issue dates, their
// reversals, the order quantities of the part stock (6 fields 31-34, 24
// fields 9-12) and the moving average purchase price (27 field 24, 100).
//
// Every function takes the application handle, the running script instance
// and the script data object first, then the script's arguments in the
// order of its row of the script-function table; buffer arguments are the
// names of the script's record buffers. The posting quantity is the data
// object's TextA[14], the posting date TextA[29]. Results: 0 done, 1 a named
// buffer (or a field read from it) does not exist (nothing recorded), other
// codes with a general error on the instance (area text per function).
#pragma once
#include "hookfn/hookfn.h"

// ---- Posting core (not in the script table) ----
// One quantity change of the part stock: kind 0 issue ("TSSA"), 1 receipt
// ("TSSZ"), 2 take-over into a warehouse without stock ("TSSU"), 3
// correction ("TSSK"), 4 reversal of an issue ("TSSSA"), 5 reversal of a
// receipt ("TSSSZ"), 6 forced issue ("TSSA", never refused). Issues,
// corrections and reversed receipts below zero follow [BUCHEN]
// "Unter0-"+warehouse, else the GV_mwi/GV_abfrtab lock (code 3; issues and
// reversed receipts pass the total check while GV_Umlagerung is
// "Umlagerung"); a figure that does not fit its field gives 4 (3 for kinds
// 1 and 4). [PGM142] MengenRisikoBei0 resets record 27 field 60 of the part
// once a posting leaves the total at zero or below. Kinds 4 and 5 with a
// movement buffer restore the last receipt/issue date (DatumZuAbneuStorno).
long TSSBuchen(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& partBuf,
               const SCString& stockBuf, long kind, const SCString& moveBuf);
// The "S"-marked stock (24 field 13) after a reversal of a movement marked
// "S" (22 field 34): kind 4 adds TextA[14], kind 5 takes it off (4 when it
// does not fit).
long TSSStornoSBestand(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& stockBuf,
                       const SCString& moveBuf, long kind);

// ---- Script functions ----
// Issue (kind 0; kind 6 when force is "J") and receipt (kind 1).
ERP_EXPORT long TSSAbgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& partBuf,
                          SCString& stockBuf, const SCString& force);
ERP_EXPORT long TSSZugang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& partBuf,
                          SCString& stockBuf);
// Take-over (kind 2) and correction (kind 3).
ERP_EXPORT long TSSUebernahme(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& partBuf,
                              SCString& stockBuf);
ERP_EXPORT long TSSKorrektur(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& partBuf,
                             SCString& stockBuf);
// Reversal of an issue (kind 4) / a receipt (kind 5) of the movement in
// moveBuf: TextA[14] becomes the movement's quantity (field 24) and stays
// so; then the "S"-stock follow-up.
ERP_EXPORT long TSSStornoAbgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& partBuf,
                                SCString& stockBuf, SCString& moveBuf);
ERP_EXPORT long TSSStornoZugang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& partBuf,
                                SCString& stockBuf, SCString& moveBuf);
// Reversals with the quantity the script put into TextA[14], without any
// refusal: an issue (+), a receipt (-), a correction (-). They restore the
// date (3 "DAZUAB" when that fails) and the "S" stock of an "S" movement.
ERP_EXPORT long TSSStornoAbgangMWI(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data,
                                   SCString& partBuf, SCString& stockBuf, const SCString& moveBuf);
ERP_EXPORT long TSSStornoZugangMWI(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data,
                                   SCString& partBuf, SCString& stockBuf, const SCString& moveBuf);
ERP_EXPORT long TSSStornoKorrektur(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data,
                                   SCString& partBuf, SCString& stockBuf, const SCString& moveBuf);
// The date a reversal of the movement in moveBuf restores: empty (nothing to
// restore) or the date of the newest earlier movement of the same direction,
// part and warehouse that counts (field 1 blank); sign is the movement's
// direction "+" (receipt, into 24 field 21) or "-" (issue, into field 23).
// Only a movement whose date is the stock record's last date of its
// direction is looked at. 1 a buffer is missing, 3 "DAZUAB" store failure.
ERP_EXPORT long DatumZuAbneuStorno(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data,
                                   SCString& partBuf, SCString& stockBuf, SCString& moveBuf, SCString& date,
                                   SCString& sign);

// ---- Order quantities (area "TSSDB", code 3 when a figure does not fit) ----
// Lower the production-order (6 field 31, 24 field 9) and RB (33, 11)
// quantities after an issue (data object: R = TextA[23], A = TextA[27],
// B = TextA[28], switch S = PosErledigt). secondStockBuf may be missing (the
// stock buffer is then changed). TSSRBAbgang is the script's TSSFRBAbgang.
ERP_EXPORT long TSSFAAbgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& partBuf,
                            SCString& stockBuf, SCString& secondStockBuf, const SCString& dispoBuf);
ERP_EXPORT long TSSRBAbgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& partBuf,
                            SCString& stockBuf, SCString& secondStockBuf, const SCString& dispoBuf);
// Purchase-order quantity (32, 10) after a receipt of TextA[15] order units
// (open TextA[23]; the whole open quantity when PosErledigt is 1). A
// position of another warehouse than the stock buffer's is updated in the
// store through a temporary buffer "Dispolager".
ERP_EXPORT long TSSBBAbgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& partBuf,
                            SCString& stockBuf, const SCString& dispoBuf);
// Customer-order quantity (34, 12) lowered by TextA[14].
ERP_EXPORT long TSSKAAbgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& partBuf,
                            SCString& stockBuf, SCString& secondStockBuf, const SCString& dispoBuf);
// The reversals raise them again; fifthBuf must exist. rest "REST": the
// customer-order reversal adds the open quantity instead.
ERP_EXPORT long TSSStornoBBAbgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& partBuf,
                                  SCString& stockBuf, SCString& secondStockBuf, const SCString& dispoBuf,
                                  const SCString& fifthBuf);
ERP_EXPORT long TSSStornoFAAbgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& partBuf,
                                  SCString& stockBuf, SCString& secondStockBuf, const SCString& dispoBuf,
                                  const SCString& fifthBuf);
ERP_EXPORT long TSSStornoRBAbgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& partBuf,
                                  SCString& stockBuf, SCString& secondStockBuf, const SCString& dispoBuf,
                                  const SCString& fifthBuf);
ERP_EXPORT long TSSStornoKAAbgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& partBuf,
                                  SCString& stockBuf, SCString& secondStockBuf, const SCString& dispoBuf,
                                  const SCString& fifthBuf, const SCString& rest);

// ---- Moving average purchase price ("TSSGEK") ----
// mode "N" receipt (part field 30 = stock after it), "S" reversal (stock
// before it), "W" revaluation by TextA[31]. Writes 27 field 24 and, for a
// foreign-currency part under [EKA] DEKP-FW, field 100 of the part-extension
// buffer. 3 unit conversions unavailable, 4 bad mode, 5 store failure on
// the conversion, 6 price does not fit.
ERP_EXPORT long TSSGleitenderEK(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& mode,
                                const SCString& partBuf, SCString& extBuf, const SCString& moveBuf);
