// Sales documents: the updates of a sales-order line and of the order header
// after a document of the sales cycle (quote, confirmation, delivery note,
// invoice, credit note ...) was produced for it, and the serial-number,
// stock-movement and outgoing-invoice records a document script builds.
// Every function works on record buffers of the caller's instance, named by
// the arguments; storing the records is left to the caller.
#pragma once
#include "hookfn/hookfn.h"

// Updates the line after a document: status codes, completion marks,
// document numbers and dates, delivered / invoiced / open quantities and
// values in the position buffer (record type 47) and the dispo buffer
// (record type 23). mode "UP", "UPAL", "UPAT" (partial cancellation) or
// "ST" (reversal); kind "AN", "AB", "AEB", "LS", "LG", "LGE", "LR", "RE",
// "RG", "RP", "RV", "GU"; dateSwitch "1..." puts the confirmation date into
// position field 86 (else 85); control and document-line buffers are read
// at fixed byte positions. 0 done; 1 a buffer is missing; 3 unknown kind
// (general error "APO"); 4 unknown mode (general error "DIS").
ERP_EXPORT long PositionAUF(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString mode,
                            SCString kind, SCString dateSwitch, SCString controlBuffer, SCString headerBuffer,
                            SCString lineBuffer, SCString& dispoBuffer, SCString& otherBuffer,
                            SCString& positionBuffer);

// Updates the order header (record type 38) from all lines of the document
// (the data object's record list): lowest and highest status, completion
// mark, delivery-note and invoice numbers and dates, delivery counter,
// weight and invoiced amounts; takes the completion marks of a main line
// back in the database when its sub-lines are not all complete. Sets
// KopfGeaendert when the header changed. kind "AN", "AB", "AEB", "LS",
// "LSAL", "RE", "RS" (invoice reversal), "GU", "RP", "RV". 0 done; 1 a
// buffer is missing; 3 unknown kind (general error "AKO"); -2 record type
// 23 or 47 has no record length.
ERP_EXPORT long KopfupdAUF(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString kind,
                           SCString controlBuffer, SCString& headerBuffer);

// Fills the serial-number record (record type 124) of a serial number that
// leaves with delivery note ("LS") or invoice ("RE"), or marks it taken back
// (mode "ST"); mode "INS" starts a new record with serial number `serial`.
// Fields come from the six source buffers b5..b10 (b10 the position). 0
// done; 1 a buffer is missing; 3 unknown document kind (also in result,
// general error "SNR").
ERP_EXPORT long SerieAUF(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString kind, SCString mode,
                         SCString& serialBuffer, long& result, SCString b5, SCString b6, SCString b7, SCString b8,
                         SCString b9, SCString b10, SCString serial);

// Completes the stock movement (record type 22) of a delivery or invoice of
// a sales-order line: mode "CR" open quantity, document kind and number and
// references; mode "KL" only the movement sub-number. 0 done; 1 a buffer is
// missing; 4 unknown mode (general error "BEW").
ERP_EXPORT long BewegungsSatzAUF(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString mode,
                                 SCString unused, SCString b3, SCString positionBuffer, SCString& movementBuffer,
                                 SCString dispoBuffer);

// Fills the outgoing-invoice record of a line: running number after the one
// in b3 field 3 (999999 wraps to 1), date, invoice number, fields 21/23 from
// b4 when 0 and, for fully delivered lines, the line value (needs the dispo
// buffer); mode "SR" without the value rule; "ST" marks it reversed. 0 done;
// 1 a buffer is missing.
ERP_EXPORT long RechnungAusgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString mode,
                                SCString& invoiceBuffer, SCString b3, SCString b4, SCString dispoBuffer);
