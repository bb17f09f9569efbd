// Field access on record texts for the purchasing, numbering and
// bill-of-materials functions: records are fixed-width texts laid out by the
// data dictionary; fields are read and written by number, numbers are read
// with the runtime's text-to-number conversion (a blank field is 0).
//
// Lookups are quiet: a field the dictionary does not define reads as an
// empty text and is not written, so a company dictionary that leaves out an
// optional field never ends a run with a fatal escape.
#pragma once
#include <string>

#include "frame/fields.h"
#include "runlib/b2c.h"
#include "runlib/dd.h"
#include "runlib/globals.h"
#include "runlib/scstring.h"

namespace hookfn::purch {

using frame::fields::BlankRecord;
using frame::fields::IsBlank;
using frame::fields::IsNumericField;
using frame::fields::NumberText;
using frame::fields::Trim;
using frame::fields::TrimRight;

// The field's text as stored (padded with blanks when the record is short).
inline std::string Text(const SCString& rec, long rt, long field) { return frame::fields::FieldTextIfDefined(rec.str(), rt, field); }

// The field's trimmed text.
inline std::string TrimmedText(const SCString& rec, long rt, long field) { return Trim(Text(rec, rt, field)); }
// The field's first character (blank for an undefined or empty field).
inline char Char1(const SCString& rec, long rt, long field) {
  std::string t = Text(rec, rt, field);
  return t.empty() ? ' ' : t[0];
}
// The field read as a number.
inline double Num(const SCString& rec, long rt, long field) { return frame::fields::FieldNumberIfDefined(rec.str(), rt, field); }
// The field's whole-number value (toward zero).
inline long Whole(const SCString& rec, long rt, long field) { return _iSCB2C::INTEGER(Num(rec, rt, field)); }

// Writes text left-aligned into the field, blank-padded and cut; the record
// is lengthened with blanks when it is shorter than the field's end.
inline void Put(SCString& rec, long rt, long field, const std::string& value) {
  frame::fields::PutFieldIfDefined(rec.str(), rt, field, value);
}

// Writes `value` at a 1-based position of a text, for its own length (the
// text keeps its length; what lies beyond its end is not written).
// Own rule: unlike prodrec::PutAt the text never grows here.
inline void PutAt(SCString& rec, long pos, const std::string& value) {
  std::string& r = rec.str();
  for (size_t i = 0; i < value.size(); ++i) {
    size_t at = static_cast<size_t>(pos - 1) + i;
    if (at >= r.size()) break;
    r[at] = value[i];
  }
}

// Copies a key or value from a field of another record type: into a numeric
// field the trimmed text is placed right-aligned (so a position "  10" of a
// four-digit field finds "   10" of a five-digit one), into a character field
// left-aligned. A blank value stays blank.
inline void PutValue(SCString& rec, long rt, long field, const std::string& value) {
  if (!IsNumericField(rt, field)) {
    Put(rec, rt, field, value);
    return;
  }
  frame::fields::PutFieldRightIfDefined(rec.str(), rt, field, Trim(value));
}

// A global variable's text: the application's own when it has one, else the
// process-wide one. Own rule: falls back to the process-wide global and never
// creates one, unlike frame::fields::GlobalText.
inline SCString Global(const char* name, unsigned long appl) {
  long a = static_cast<long>(appl);
  if (a != 0 && SCGlbVar::Exists(name, a)) return SCGlbVar::GetText(name, a);
  return SCGlbVar::GetText(name, 0);
}

}  // namespace hookfn::purch
