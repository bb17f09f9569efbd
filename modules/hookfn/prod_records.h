// Field access on record texts for the production-order, address and
// payment-slip functions: fields placed by the data dictionary, a field the
// dictionary lacks reads as empty and is never written.
#pragma once
#include <string>
#include <string_view>

#include "frame/fields.h"
#include "runlib/b2c.h"
#include "runlib/dd.h"
#include "runlib/globals.h"
#include "runlib/scstring.h"

namespace hookfn::prodrec {

using frame::fields::BlankRecord;
using frame::fields::HasField;
using frame::fields::IsBlank;
using frame::fields::IsNumericField;
using frame::fields::Number;
using frame::fields::Trim;
using frame::fields::TrimRight;

// The field's text in its full length (blanks beyond the record's end); ""
// for a field the dictionary lacks.
inline std::string Get(const SCString& rec, long rt, long field) { return frame::fields::FieldTextIfDefined(rec.str(), rt, field); }

// Characters [pos, pos+len) of a text (1-based), blanks beyond its end.
// Own rule: pads to len, where stat::Mid clips at the text's end.
inline std::string Mid(const std::string& s, size_t pos, size_t len) {
  std::string v = pos >= 1 && pos - 1 < s.size() ? s.substr(pos - 1, len) : std::string();
  v.resize(len, ' ');
  return v;
}

// Overwrites the text from 1-based pos; the record grows with blanks when it
// is too short. Own rule: grows the text, where purch::PutAt never does.
inline void PutAt(SCString& rec, size_t pos, std::string_view v) {
  if (pos < 1) return;
  std::string& s = rec.str();
  if (s.size() < pos - 1 + v.size()) s.resize(pos - 1 + v.size(), ' ');
  s.replace(pos - 1, v.size(), v);
}

// Writes v left-aligned into the field, blank-padded and cut to its length.
inline void Set(SCString& rec, long rt, long field, std::string_view v) {
  frame::fields::PutFieldIfDefined(rec.str(), rt, field, v);
}

// Character n (1-based) of a process-wide global text; blank beyond its end.
// Own rule: reads without binding, so a missing global is not created.
inline char GlobalChar(const char* name, size_t n) {
  std::string v = SCGlbVar::GetText(name, 0).str();
  return n - 1 < v.size() ? v[n - 1] : ' ';
}

}  // namespace hookfn::prodrec
