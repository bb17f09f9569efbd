// HOOKFN, the script-function library: the functions customer scripts call
// by name (through the table that QueryInterface hands to the script engine)
// and that modules call directly, plus the small procedures they share.
#pragma once
#include "hookrt/classes.h"
#include "runlib/dbs.h"
#include "runlib/export.h"

// ---- Interface to the script engine ----
// Stores the table of script functions, its count (159) and the dispatch
// entry and returns 1; stores nothing and returns 0 when a pointer is null.
extern "C" ERP_EXPORT long QueryInterface(_REFFUNCTION** table, unsigned long* count, HookRtDispatchFn* dispatch);
// Calls the script function of id with the script's arguments (one array per
// type, in parameter order). 987 when the data object is not an
// HookRtDataMWI (nothing called); 2 for an id without a route; else the
// function's result.
extern "C" ERP_EXPORT long FunktionsVerteiler(long id, unsigned long appl, HookRtInstance* inst, HookRtDataMWI* data,
                                              long* longs, double* doubles, SCString* strings);

// ---- Shared procedures of the script functions ----
// Copy the process-wide GV_datum / GV_sbkurz / GV_termin into out.
ERP_EXPORT void GVdatumLesen(unsigned long appl, SCString& out);
ERP_EXPORT void GVsbkurzLesen(unsigned long appl, SCString& out);
ERP_EXPORT void GVterminLesen(unsigned long appl, SCString& out);
// "DD.MM.YYYY HH:MM:SS" -> date "YYYYMMDD", time "HHMM" (a missing time is
// "0000"); 0 for an empty text (outputs unchanged), else 1.
ERP_EXPORT long DatumZeitZerlegen(unsigned long appl, SCString text, SCString& date, SCString& time);
// 12-character key: the date's first 8 characters (when it is not 0), then
// the time's first 4 (when date and time are not 0), zeros elsewhere.
// (Also known as DatumZeitZusammensetzen.)
ERP_EXPORT SCString DatumZeitSchluessel(unsigned long appl, SCString date, SCString time);
// Unit conversion (record type 25) of unit1 -> unit2 for a part: 0 found
// (numerator field 4, denominator field 5, factor field 8), 10 none (numerator
// and denominator keep the caller's values), -1 record type 25 unknown, any
// other store status after a system-error box. Numerator and denominator 0
// become 1, a factor below 1 becomes 1.
ERP_EXPORT long MEUmrechnungLesen(unsigned long appl, const SCString& unit1, const SCString& unit2,
                                  const SCString& part, double& factor, double& numerator, double& denominator);
// 1 when the dictionary has field `field` of record type rt, else 0.
ERP_EXPORT long DDFeldVorhanden(long rt, long field);
// One store call chosen by the start of op: "Next", "Prev", "Insert" (then a
// select of the same key), "Updat", "FilRead" (then a select by number),
// "SelectISN", anything else a select by key. Statuses that are errors for
// the call are shown (SvcSysError). After 17 or 32, and after an error of a
// select, fetch or insert, record becomes blanks and isn 0. Returns the
// status (18 of a fetch and 42/44 of an insert or update as 0).
ERP_EXPORT long DbsZugriff(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& op, long rt,
                           long lock, long index, SCString& record, long& isn);
// DbsUnlock(appl, rt, mode, isn): mode 1 one record, else every lock of appl
// on rt. Returns its status.
ERP_EXPORT long SatzEntsperren(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long rt, long mode,
                               long isn);
// value in the format of field (rt, field), cut to the field length; a value
// that does not fit ("*" text) also shows key (default "F000020") with param
// (default "D<rt>F<field>", else the error code) through MeldungAnzeigen
// mode 0.
ERP_EXPORT SCString FeldwertFormatieren(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, double value,
                                        long rt, long field, const SCString& key, const SCString& param);
// Catalogue message key with two parameters: mode 1 notice (0), mode 2
// yes/no question (the answer), other modes a notice only when the data
// object's message switch is set (0).
ERP_EXPORT long MeldungAnzeigen(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& key,
                                const SCString& p1, const SCString& p2, long mode);

namespace hookfn {
// The record-store calls of DbsZugriff, replaceable by tests that need
// statuses the store never produces (42, 44).
struct DbsCalls {
  ULONG (*Select)(long, long, long, long, SCString&, ULONG&);
  ULONG (*FetchNext)(long, long, long, long, SCString&, ULONG&);
  ULONG (*FetchPrev)(long, long, long, long, SCString&, ULONG&);
  ULONG (*SelectISN)(long, long, long, long, SCString&, ULONG);
  ULONG (*Insert)(long, long, SCString&, ULONG&, long);
  ULONG (*Update)(long, long, SCString&, ULONG, long);
  ULONG (*FilReadRecord)(long, SCString&, ULONG, long);
};
ERP_EXPORT DbsCalls& DbsCallTable();
ERP_EXPORT void ResetDbsCallTable();
}  // namespace hookfn
