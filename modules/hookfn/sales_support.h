// Small helpers of the sales business functions (statistics, positions,
// headers, prices): fields of record texts laid out by the data dictionary,
// single characters of buffer fields, numbers formatted into a field's
// format, global texts and the line kind of a record-list entry. Internal to
// HOOKFN; nothing here is exported.
#pragma once
#include <string>

#include "frame/fields.h"
#include "hookfn/hookfn.h"
#include "runlib/b2c.h"
#include "runlib/dd.h"
#include "runlib/globals.h"

namespace hookfn::sales {

// A record of blanks of the record type's length.
inline SCString BlankRecord(long rt) { return frame::fields::BlankRecord(rt); }

// Field text of a record text, always of the field's length (blank-padded
// where the record is shorter); a field the dictionary lacks is a fatal
// escape, as everywhere in the sales functions.
inline SCString Fld(const SCString& rec, long rt, long field) { return SCString(frame::fields::FieldText(rec.str(), rt, field)); }

// Writes text left-aligned into the field (blank-padded, cut); a record
// shorter than the field's end is first filled up with blanks.
inline void SetFld(SCString& rec, long rt, long field, const SCString& text) {
  frame::fields::PutField(rec.str(), rt, field, text.str());
}

// Field read as a number (a blank field is 0).
inline double Num(const SCString& rec, long rt, long field) { return frame::fields::FieldNumber(rec.str(), rt, field); }

// Own rule: these two trim tabs and line ends as well as blanks (SCString::Trim).
inline SCString Trimmed(SCString s) { return s.Trim(); }
inline SCString TrimmedRight(SCString s) { return s.TrimRight(); }
inline bool IsBlank(const SCString& s) { return frame::fields::IsBlank(s.str()); }
inline SCString Upper(const SCString& s) { return SCString(frame::fields::Upper(s.str())); }

// Character n (1-based) of a text; a blank beyond its end.
inline char CharAt(const SCString& s, long n) {
  return n >= 1 && n <= s.GetLength() ? s[n - 1] : ' ';
}
// Characters from..to (1-based, inclusive) of a text, blank-padded.
inline SCString Bytes(const SCString& s, long from, long to) {
  std::string v = s.GetLength() >= from ? s.str().substr(static_cast<size_t>(from - 1), static_cast<size_t>(to - from + 1)) : std::string();
  v.resize(static_cast<size_t>(to - from + 1), ' ');
  return SCString(v);
}

// Text of a process-wide global variable.
inline SCString GlobalText(const char* name, long appl = 0) { return frame::fields::GlobalText(name, appl); }

// value in the format of (rt, field) through FeldwertFormatieren with an
// empty parameter text.
inline SCString Formatted(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, double value, long rt,
                          long field, const char* key = "") {
  return FeldwertFormatieren(appl, inst, data, value, rt, field, key, "");
}

// Plain text of a number (for fields that hold a number as free text).
// Own rule: whole numbers keep all their digits at any size ("%lld"), where
// frame::fields::NumberText switches to "%.10g" from 1e15.
std::string NumberText(double v);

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
