// Purchase-order header update: walks the dependent records of a purchasing
// document (order positions, surcharge and discount lines, contract
// positions, call-offs), values the surcharge lines, rolls call-offs up into
// their contract positions and writes totals, dates and states into the
// caller's header buffer. Called by the purchasing modules after writing or
// before printing an order, and by scripts (script id 101).
#pragma once
#include "hookfn/hookfn.h"

// Brings the header record (record type 106) in the instance's buffer `buffer`
// up to date with the document's dependent records.
// mode: "374" also decides the automatic release (header field 136), "750"
// also writes header fields 30, 31, 82 and 87, "VRT" takes order kind and
// number from the header instead of the data object, anything else plain.
// The data object gives order kind (Auftragsart) and number
// (Auftragsnummer), the user short code (Benutzer), the message switch and
// the record source (SatzlisteAktiv 0 store, 1 Satzliste from SatzlisteVon to
// SatzlisteBis). KopfGeaendert is 1 afterwards when the header buffer changed.
// Results: 0; 1 header buffer not readable; -2 a record type of purchasing is
// missing in the dictionary; 2 run of the order-writing program (GV_menue
// "731...") that rewrote a dependent record; else the failing store status
// (the header is then not written when a read of the walk failed). The
// dependent records are rewritten in one unit of work of the application:
// with any result but 0 and 2 they stay as they were before the call.
ERP_EXPORT long KopfupdEKA(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& mode,
                           SCString& buffer);

// One dependent record of the document per call, in index order, with its
// disposition record (record type 23). op "Next..." = the following record,
// anything else = the first. Output: record type (0 none), dependent record,
// disposition record (empty text for surcharge lines), record numbers of
// dependent and disposition record; listPos is the position in the data
// object's Satzliste (record-list source; -1 from the store); index is the
// current index record (record type 105), kept by the caller between calls.
// Results: 0 a record; 17 no further record; 32 first call finds nothing;
// 10 first read lands on another document; else the failing store status.
ERP_EXPORT long BestellSatzLesen(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& op,
                                 long& satzart, long lock, SCString& satz, SCString& dispo, long& isn,
                                 long& dispoIsn, long& listPos, SCString& index);

// Reads the disposition record (record type 23, index 4) of an order or
// contract position (source = its index record, srcType 107 or 111) or of a
// call-off (source = the call-off record, srcType 112). Returns the status of
// the read (only 0 counts as found).
ERP_EXPORT long DispoSatzLesen(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& op,
                               long lock, SCString& dispo, long& dispoIsn, long srcType, const SCString& src);
