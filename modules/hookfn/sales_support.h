// Small helpers of the sales business functions (statistics, positions,
// headers, prices) beside the field vocabulary of frame/fields.h: single
// characters and texts of named buffer fields, numbers formatted into a
// field's format and the line kind of a record-list entry. Internal to
// HOOKFN; nothing here is exported.
#pragma once
#include "frame/fields.h"
#include "hookfn/hookfn.h"
#include "runlib/b2c.h"
#include "runlib/dd.h"
#include "runlib/globals.h"
#include <string>

namespace hookfn::sales {

// value in the format of (rt, field) through FeldwertFormatieren with an
// empty parameter text.
inline SCString Formatted(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, double value, long rt,
                          long field, const char* key = "") {
  return FeldwertFormatieren(appl, inst, data, value, rt, field, key, "");
}

// The line kind of a record-list entry: the integer part of the number that
// leads its first text (the line's dispo record, which starts with its line
// kind), as an absolute value; 0 when the text does not start with a number.
long EntryLineKind(const SCString& dispoText);

// Entry i of the data object's record list; null when the list or the entry
// is missing.
inline const DreiTextSatz* ListEntry(const HookRtDataMWI& data, long i) {
  if (!data.Satzliste || i < 0) return nullptr;
  return data.Satzliste[i];
}

// Character at pos (1-based) of the named buffer's field read as text; empty
// when pos is 0 or less or beyond the field's length (or the field cannot be
// read).
SCString ZeichenAusFeld(HookRtInstance& inst, const char* buffer, long field, long pos);
// Overwrites the field from pos on with text, cut at the field's end, and
// writes it back; an empty text or a pos beyond the field's end leaves the
// field untouched.
void ZeichenInFeldSetzen(HookRtInstance& inst, const char* buffer, long field, long pos, const SCString& text);

// Field of a named buffer as text / as a number (blank or unreadable: "" / 0).
SCString BufText(HookRtInstance& inst, const char* buffer, long field);
double BufNumber(HookRtInstance& inst, const char* buffer, long field);

}  // namespace hookfn::sales
