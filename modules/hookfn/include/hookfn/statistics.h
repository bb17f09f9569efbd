// Statistics and stock-record functions of HOOKFN: movement statistics
// (record type 32), the part's purchase data after a receipt, purchasing
// statistics (136), yearly turnover of parts, suppliers, customers and their
// site records (104, 100, 6, customer, 145, 146, 152), the negative-stock
// check and shortage quantity, reorder-level messages (36), the disposition
// (23) and stock-movement (22) buffers of a posting, a buffer substring, the
// goods-receipt inspection number and plain file output.
//
// Every function takes the application handle, the running script instance
// and the script data object first, then the script's arguments in the order
// of its row of the script-function table (by-value texts as const
// references). Results: 0 done (also when there was nothing to do), 1 a named
// buffer does not exist, further codes per function; a detected failure also
// records a general error on the instance (area text per function).
#pragma once
#include "hookfn/hookfn.h"

// ---- Movement statistics (record type 32) ----
// Posts one stock movement into the statistics records of the part: per
// period (week, month or quarter by character 38 of GV_mwistat1) and year,
// on the part's statistics level (field 12 of its record 27) and the levels
// below it. control: ten digits selecting posting rules 1-10 and their
// variants (an eleventh "S" is allowed); partner " ", "K" (customer, context
// text 20) or "L" (supplier, context text 21); correction " " or "K" (updates
// existing records of the movement's date only). The six buffer names: part
// (6), part record 27, stock record (24), movement (22), disposition (23) and
// due-date disposition (23). Sets context number 0 to the price per unit when
// movement field 61 is defined. Results: 0, 1 buffer missing, 3 control
// string not ten characters, 4 bad partner kind or correction flag, 5 record
// type 32 unknown, 6 store failure (system error shown), 7 value does not fit
// its field, 8 date cannot be broken down; 3-8 with general error "STAT".
ERP_EXPORT long Statistik(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& control,
                          const SCString& partnerKind, const SCString& correction, const SCString& partBuf,
                          const SCString& partExtraBuf, const SCString& stockBuf, const SCString& movementBuf,
                          const SCString& dispoBuf, const SCString& dueDispoBuf);

// ---- Purchase data of the part after a receipt (record type 27) ----
// Last purchase price (field 15, from MWI double 1) with its day (56), second
// price (89, from context text 18) with its day (90) and last supplier (16,
// from context text 21) in the part-extra buffer; INI [PURRCV] LtzEKbleibt,
// LtzEKwird0. 0, 1 buffer missing, 5 price does not fit (general error
// "SMWI", buffer unchanged).
ERP_EXPORT long StatistikMWI(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& partBuf,
                             SCString& partExtraBuf, const SCString& stockBuf);

// ---- Purchasing statistics (record type 136) ----
// kind "WE" receipt, "RU" return, "WK" value correction, "UPM" unit update
// (third character "S": reversal); source "P" takes switches and statistics
// supplier/part from the buffers of supplierSwitchBuf (62/63) and
// partSwitchBuf (65/66). Finds or creates and locks the record of month,
// statistics part and supplier in statBuf, posts into it and marks the
// movement (third character of field 50 "E"); posted = 1 when both buffers
// hold a posting the script must write. Results: 0, 1, 3-11 (general error
// "SEKA"), or a failed buffer operation's code (general error "KYR").
ERP_EXPORT long StatistikEKA(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& kind,
                             const SCString& source, const SCString& supplierBuf, const SCString& partBuf,
                             const SCString& partExtraBuf, const SCString& partPurchaseBuf,
                             const SCString& supplierSwitchBuf, const SCString& dispoBuf,
                             const SCString& partSwitchBuf, SCString& movementBuf, SCString& statBuf, long& posted);

// ---- Turnover years ----
// The year slot of a posting for a record whose current-year fields belong
// to recordYear: 0 older than the record's previous year (nothing posted), 1
// the record's year, 2 the following year (roll over by one year), 3 two or
// more years later or no valid year (clear), 4 the record's previous year.
// kindSwitch on: fiscal years beginning on the month and day of
// GV_gjbeginn (characters 5-8; none or "0101" = calendar years), named after
// the year they end in when [NEUJAHR] GJnormal is on, else after the year
// they begin in. In slots 2 and 3 exactly one flag tells which year the
// record takes: year (Y), year + 1 or year - 1.
ERP_EXPORT void UmsatzjahrErmitteln(unsigned long appl, HookRtDataMWI& data, long kindSwitch,
                                    const SCString& recordYear, const SCString& year, const SCString& previousYear,
                                    long& slot, long& takeYear, long& takeNextYear, long& takePreviousYear);
// Adds amount × sign (sign -99: subtracts amount) to the sales ("AUF") or
// purchasing ("EKA") turnover of the part-and-site record (152) of context
// text 5 and extra string 3, creating it when missing. 0 nothing to do (no
// record type 152 or no site), 1 done, -1 store failure (message F43A063).
ERP_EXPORT long StandortstatistikBuchen(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data,
                                        const SCString& group, double amount, long sign);

// Purchasing turnover of the part (record 104 in partPurchaseBuf; sign -1
// issue, 1 receipt, -99 value correction). 0, 1, 3 no unit-conversion record
// type, 4 conversion lookup failed (general errors "STEK").
ERP_EXPORT long UmsatzTeilEKA(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& partBuf,
                              const SCString& partExtraBuf, SCString& partPurchaseBuf, long sign);
// Purchasing turnover of the supplier (record 100 in supplierBuf) and its
// supplier-and-site record (146). 0, 1.
ERP_EXPORT long UmsatzLieferantEKA(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data,
                                   SCString& supplierBuf, long sign);
// Sales turnover of the part (record 6) and its part-and-site record. 0, 1.
ERP_EXPORT long UmsatzTeilAUF(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& partBuf,
                              double value, double quantity, long sign);
// Sales turnover of the customer and its customer-and-site record (145). 0, 1.
ERP_EXPORT long UmsatzKundeAUF(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& customerBuf,
                               double value, long sign);

// The script functions of the turnover table rows.
ERP_EXPORT long UmsatzTeilAbgang_EKA(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data,
                                     const SCString& partBuf, const SCString& partExtraBuf,
                                     SCString& partPurchaseBuf);
ERP_EXPORT long UmsatzTeilZugang_EKA(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data,
                                     const SCString& partBuf, const SCString& partExtraBuf,
                                     SCString& partPurchaseBuf);
ERP_EXPORT long UmsatzTeilKorrektur_EKA(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data,
                                        const SCString& partBuf, const SCString& partExtraBuf,
                                        SCString& partPurchaseBuf);
ERP_EXPORT long UmsatzAbgangLIF_EKA(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data,
                                    SCString& supplierBuf);
ERP_EXPORT long UmsatzZugangLIF_EKA(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data,
                                    SCString& supplierBuf);
ERP_EXPORT long UmsatzKorrekturLIF_EKA(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data,
                                       SCString& supplierBuf);
ERP_EXPORT long UmsatzTeilAbgang_AUF(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& partBuf,
                                     double value, double quantity);
ERP_EXPORT long UmsatzTeilZugang_AUF(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& partBuf,
                                     double value, double quantity);
ERP_EXPORT long UmsatzAbgangKND(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& customerBuf,
                                double value);
ERP_EXPORT long UmsatzZugangKND(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& customerBuf,
                                double value);

// ---- Stock checks ----
// quantity := the part of the issue (context text 14) that may not be posted
// because total or warehouse stock would go below zero (0 when it may; part
// kind "P" always may); the data object's under-zero quantity likewise. 0,
// or 1 when a buffer or one of its fields cannot be read.
ERP_EXPORT long PruefeUnter0(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& partBuf,
                             const SCString& stockBuf, double& quantity);
// Context text 32 := the part of the posting quantity that falls into a
// shortage against the reference quantity (warehouse or part level by
// character 2 of GV_mwi), in the format of part field 30. Always 0.
ERP_EXPORT long Fehlbedarf(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& unused,
                           const SCString& kind, const SCString& partBuf, const SCString& partExtraBuf,
                           const SCString& stockBuf);

// ---- Reorder-level messages (record type 36) ----
// kind "AB", "ZU", "UE", "KO", "SA", "SZ": creates, counts, refreshes or
// deletes the part and warehouse's message as the posting takes the stock
// below or back to the reorder level. 0 (also after a store failure), 1, 3
// unknown kind, 4 record type 36 unknown (general error "NA").
ERP_EXPORT long NachrAusgabe(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& kind,
                             const SCString& text, const SCString& partBuf, const SCString& purchaseBuf,
                             const SCString& stockBuf);

// ---- Disposition and movement buffers of a posting ----
// update "UP", "ST", "BaR", "STR", "WK"; document "EKAB ", "EKAV ", "AUFLS",
// "AUFRE", "AUFGU", "FSTEZ", "FSTMZ". 0, 1, 3 bad document kind, 4 bad update
// kind (general error "DIS").
ERP_EXPORT long DispositionsSatz(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data,
                                 const SCString& update, const SCString& documentKind, SCString& dispoBuf);
// update "CR", "UP", "ST". 0, 1, 3 quantity does not fit, 4 bad update kind
// (general error "BEW").
ERP_EXPORT long BewegungsSatz(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& update,
                              const SCString& partBuf, const SCString& purchaseBuf, const SCString& stockBuf,
                              SCString& movementBuf, const SCString& dispoBuf);
// Price per movement unit for movement field 54 (the purchase price of
// purchasing field 24 converted to the movement's unit); error 1 no
// conversion record type, 3 price does not fit (general error "BEW", the
// unconverted price is returned).
ERP_EXPORT SCString BewegungspreisErmitteln(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data,
                                            const SCString& partRecord, const SCString& purchaseRecord,
                                            const SCString& movementBuf, const SCString& warehouse, long& error);

// ---- Small utilities ----
// result := length characters of the buffer from start (1-based; both
// numbers truncated). 0, 1, 3 the substring does not lie inside the buffer
// (general error "BUF", result unchanged).
ERP_EXPORT long BufGetSubString(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data,
                                const SCString& bufName, const SCString& start, const SCString& length,
                                SCString& result);
// Next goods-receipt inspection number of a kind and month (counter record
// of record type 1: kind, YYMM, counter at 10-16): number := YYMM + last four
// digits. A date 0 or "99999999" becomes GV_termin. 0, or the store status
// of the failed step (message FKYR001).
ERP_EXPORT long WEPBnummer(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& kind,
                           SCString& date, SCString& number);
// Writes text to the file (path-mapped into the company's folders): mode "w"
// creates it new, anything else appends. 0, or the file status of the failed
// step (message FKYR002).
ERP_EXPORT long OSIWrite(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& fileName,
                         const SCString& text, const SCString& mode);
