// Production-order functions of HOOKFN: the capacity factor of an order
// line, other costs booked onto an order, the first and last line of an
// order, and serial numbers drawn for the quantity of an order line.
#pragma once
#include "hookfn/hookfn.h"

// Load factor of a production-order line (record type 53) on its work centre
// and on the work centre's alternate: fields 120-125 of `line` (work centre,
// alternate, start and end in minutes, the two factors) and, in mode 3,
// field 103. mode 1: only lines of status "20" and above; 2: only lines below
// "20"; 3: start and end from `dates` (record type 55); other: no condition.
// `workCentre` (record type 9) is read again when it is not the line's.
// `plants`: characters 1-2 the line's own plant, 3-4 the alternates' plant.
// Messages F500001-F500007 are shown only when showMessages is non-zero.
// 0 done or the line does not qualify; 1 work centre missing; 2/3 start/end
// date not convertible; 4 available time not computable; 5 available time
// negative; 6 factor not formattable; 7 alternate work centre missing.
extern "C" ERP_EXPORT long FstKapFaktor(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long mode,
                                        int showMessages, SCString& line, SCString dates, SCString workCentre,
                                        SCString plants);

// Books an outside cost onto a production order: a finished line (record
// type 53) and its feedback record (record type 65, reference number from
// the number range "NKref1"), and moves the order's status on to "5050" (or
// "5555" with PRDFBK Vzkopf55). `position` is the text PURINV fills from the
// invoice position (order number at 1). Errors are recorded with area "ZAG":
// 1 database call failed, 3 order or its lines missing, 4 order finished,
// 6 order status outside 30-59, 9 number range unusable, 10 reference number
// taken. Every lock on record types 1, 40, 53 and 65 is released at the end.
extern "C" ERP_EXPORT long SonstKostFST(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString code,
                                        SCString position, long& unused);

// Whether the line in buffer `lineBuf` is the first (posOut 1) or the last
// (posOut 9) line of its order, looked up on index 2 of record type 53;
// check "1" asks only backwards, "9" only forwards. For the last line of an
// order that takes product feedback with its last line (header field 29
// "1"), flags character 1 becomes "9" (PRDFBK ERZEUGNIS_MIT_L_AG, status
// between the threshold at 90-91 of `thirdBuf` and "60", line finished) or
// "1" (PRDFBK L_AG_SOFORT_ANTEILIG). clientOut 3: the line belongs to another
// client. When reselectIndex is not 0 the line is selected again on that
// index at the end. 0; 1 a buffer is missing; -9 the line cannot be
// selected; -1 reading a neighbour failed.
extern "C" ERP_EXPORT long FSTrueckMit1stemLetztemAG(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data,
                                                     SCString& unused, SCString& check, SCString& thirdBuf,
                                                     SCString& headerBuf, SCString& lineBuf, long reselectIndex,
                                                     long& clientOut, long& posOut, SCString& flags);

// One serial-number record (record type 124) per whole unit of the line's
// quantity (field 53.45), numbered from the counter of the part's
// serial-number settings (record type 28, fields 42-45), which is advanced;
// only with SPECIAL SerienNrAusFst = 1 for a serial-number managed part.
// error: 0 done or nothing to do; 1 the number exists already; 2 insert
// failed; 3 settings not readable; 4 settings not updatable (status: the
// database status). `settings` holds the settings record as last read or
// written, `serial` the number of the last pass begun.
extern "C" ERP_EXPORT void SerieFST(unsigned long appl, SCString unused, SCString part, SCString header, SCString line,
                                    long& error, long& status, SCString& settings, SCString& serial);
