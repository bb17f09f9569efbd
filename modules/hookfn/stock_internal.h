// Inside HOOKFN: what the part-stock, storage-place and strategy functions
// share — the negative-stock rule, numbers formatted into a field's format,
// buffer fields read and written by number, and the store reads by key that
// the strategies walk.
#pragma once
#include <string>

#include "frame/fields.h"
#include "hookfn/hookfn.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "stats_util.h"

namespace hookfn::stock {

using hookfn::stat::BufRecord;

// Negative stock is locked when the first character of GV_mwi equals the
// first character of GV_abfrtab (both process-wide).
bool NegativeStockLocked();
// [BUCHEN] "Unter0-" + warehouse: its truth value; exists tells whether the
// key is there.
bool UnderZeroKey(const SCString& warehouse, bool& exists);
// May the warehouse go below zero: the key decides when it exists, else the
// general lock.
bool UnderZeroAllowed(const SCString& warehouse);

// value in the format of (fmtRt, fmtField), cut to the rightmost len
// characters; false when it does not fit.
bool FormatIn(unsigned long appl, double value, long fmtRt, long fmtField, long len, SCString& out);
// The same with len = the length of (rt, field): the text to store there.
bool FormatFor(unsigned long appl, double value, long fmtRt, long fmtField, long rt, long field, SCString& out);

// A buffer's field as text/number; false when the buffer or field is missing.
bool Text(HookRtInstance& inst, const SCString& buf, long field, SCString& out);
bool Num(HookRtInstance& inst, const SCString& buf, long field, double& out);
// Writes text into a buffer's field (placed and cut by the dictionary).
void Put(HookRtInstance& inst, const SCString& buf, long field, const SCString& text);

// The first three characters of the application's GV_menue.
SCString MenuCode(unsigned long appl);
// The application's global of this name (bound, so a missing one is empty).
SCString ApplGlobal(unsigned long appl, const char* name);
void SetApplGlobal(unsigned long appl, const char* name, const SCString& value);
long ApplGlobalNumber(unsigned long appl, const char* name);
void SetApplGlobalNumber(unsigned long appl, const char* name, long value);

// Text compare of two fields/texts after cutting trailing blanks.
inline bool SameText(const SCString& a, const SCString& b) {
  return frame::fields::TrimBlanksRight(a) == frame::fields::TrimBlanksRight(b);
}
inline std::string C(const SCString& s) { return s.str(); }

// A record text of rt with these fields set over blanks.
SCString KeyRecord(long rt, std::initializer_list<std::pair<long, SCString>> fields);
// SvcSysError for a status, SvcDBError for 40..44.
void ShowStoreError(unsigned long appl, ULONG status);

// The place-empty test of a storage-place issue: 1 when no other part or
// batch holds stock at the place (record type 85, index 2), else 0.
long LagerplatzLeerPruefen(unsigned long appl, const SCString& warehouse, const SCString& place,
                           const SCString& part, const SCString& batch);
// The attribute (field 5) of a storage place; blanks when there is none.
SCString LagerplatzFeld5Lesen(unsigned long appl, const SCString& warehouse, const SCString& place);
// The order-of-entries search of a fixed-width list: the first of n entries
// of width w that does not occur in done (as a substring); "" when none.
SCString ErsterOffenerEintrag(const SCString& list, long n, long w, const SCString& done);
// The expiry date of a new batch: the posting date plus the shelf life in
// days; "99999999" without shelf life. Non-zero: the date operation's code.
long ExpiryDate(unsigned long appl, const SCString& postingDate, long days, SCString& out);
// The assigned quantity q (a text) of a storage-place movement's part and
// batch moved from its source (fields 18, 19) to its target (14, 15): on the
// place stocks (85 field 9) and, between warehouses, on the batch stocks (88
// field 10), each record locked for its update. 1 no buffer, 9 store.
long ZuordnungBestaendeUmbuchen(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& moveBuf,
                          const SCString& qText);
long ZuordnungChargenbestandUmbuchen(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& moveBuf,
                          const SCString& qText);
// The index number when the dictionary describes index `index` of rt, else 0.
long IndexVorhanden(long rt, long index);
// 1 when the container-full handling applies to a withdrawal, else 0.
long BehaelterVollPruefen(unsigned long appl, HookRtInstance& inst, long lineCode, const SCString& batchRecord);

}  // namespace hookfn::stock
