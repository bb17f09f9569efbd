// Field access on record texts for the production-order, address and
// payment-slip functions: fields placed by the data dictionary, a field the
// dictionary lacks reads as empty and is never written.
#pragma once
#include <string>
#include <string_view>

#include "runlib/b2c.h"
#include "runlib/dd.h"
#include "runlib/globals.h"
#include "runlib/scstring.h"

namespace hookfn::prodrec {

inline bool HasField(long rt, long field) { return DDl(rt, field, 1) > 0; }

// The field's text in its full length (blanks beyond the record's end); ""
// for a field the dictionary lacks.
inline std::string Get(const SCString& rec, long rt, long field) {
  long len = DDl(rt, field, 1);
  if (len <= 0) return {};
  size_t pos = static_cast<size_t>(DDp(rt, field, 1) - 1);
  const std::string& s = rec.str();
  std::string v = pos < s.size() ? s.substr(pos, static_cast<size_t>(len)) : std::string();
  v.resize(static_cast<size_t>(len), ' ');
  return v;
}

// Characters [pos, pos+len) of a text (1-based), blanks beyond its end.
inline std::string Mid(const std::string& s, size_t pos, size_t len) {
  std::string v = pos >= 1 && pos - 1 < s.size() ? s.substr(pos - 1, len) : std::string();
  v.resize(len, ' ');
  return v;
}

// Overwrites the text from 1-based pos; the record grows with blanks when it
// is too short.
inline void PutAt(SCString& rec, size_t pos, std::string_view v) {
  if (pos < 1) return;
  std::string& s = rec.str();
  if (s.size() < pos - 1 + v.size()) s.resize(pos - 1 + v.size(), ' ');
  s.replace(pos - 1, v.size(), v);
}

// Writes v left-aligned into the field, blank-padded and cut to its length.
inline void Set(SCString& rec, long rt, long field, std::string_view v) {
  long len = DDl(rt, field, 1);
  if (len <= 0) return;
  std::string t(v.substr(0, static_cast<size_t>(len)));
  t.resize(static_cast<size_t>(len), ' ');
  PutAt(rec, static_cast<size_t>(DDp(rt, field, 1)), t);
}

// A record of blanks of the record type's length.
inline SCString Blank(long rt) { return SCString(static_cast<size_t>(SvcQueryRecordLen(rt)), ' '); }

inline std::string Trim(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  size_t e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}
inline std::string RTrim(std::string_view s) {
  size_t e = s.find_last_not_of(' ');
  return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}
inline bool IsBlank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

inline double Num(std::string_view s) { return _iSCB2C::VAL(SCString(std::string(s))); }

inline bool NumericFormat(long rt, long field) {
  SCString f = DDf(rt, field, 1);
  return !f.str().empty() && (f.str()[0] == 'N' || f.str()[0] == 'n');
}

// Character n (1-based) of a process-wide global text; blank beyond its end.
inline char GlobalChar(const char* name, size_t n) {
  std::string v = SCGlbVar::GetText(name, 0).str();
  return n - 1 < v.size() ? v[n - 1] : ' ';
}

}  // namespace hookfn::prodrec
