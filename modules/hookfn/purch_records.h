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

#include "runlib/b2c.h"
#include "runlib/dd.h"
#include "runlib/globals.h"
#include "runlib/scstring.h"

namespace hookfn::purch {

// Position and length of a field (0 and 0 when undefined).
struct FieldPlace {
  long pos = 0;
  long len = 0;
};
inline FieldPlace Place(long rt, long field) {
  FieldPlace p;
  p.len = DDl(rt, field, 1);
  if (p.len > 0) p.pos = DDp(rt, field, 1);
  else p.len = 0;
  return p;
}

// The field's text as stored (padded with blanks when the record is short).
inline std::string Text(const SCString& rec, long rt, long field) {
  FieldPlace p = Place(rt, field);
  if (p.len <= 0) return std::string();
  std::string out(static_cast<size_t>(p.len), ' ');
  const std::string& r = rec.str();
  for (long i = 0; i < p.len; ++i) {
    size_t at = static_cast<size_t>(p.pos - 1 + i);
    if (at < r.size()) out[static_cast<size_t>(i)] = r[at];
  }
  return out;
}

inline std::string RTrim(std::string s) {
  size_t e = s.find_last_not_of(' ');
  s.erase(e == std::string::npos ? 0 : e + 1);
  return s;
}
inline std::string Trim(const std::string& s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string::npos) return std::string();
  size_t e = s.find_last_not_of(' ');
  return s.substr(b, e - b + 1);
}
inline bool Blank(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

// The field's trimmed text.
inline std::string TrimmedText(const SCString& rec, long rt, long field) { return Trim(Text(rec, rt, field)); }
// The field's first character (blank for an undefined or empty field).
inline char Char1(const SCString& rec, long rt, long field) {
  std::string t = Text(rec, rt, field);
  return t.empty() ? ' ' : t[0];
}
// The field read as a number.
inline double Num(const SCString& rec, long rt, long field) { return _iSCB2C::VAL(SCString(Text(rec, rt, field))); }
// The field's whole-number value (toward zero).
inline long Whole(const SCString& rec, long rt, long field) { return _iSCB2C::INTEGER(Num(rec, rt, field)); }

// Writes text left-aligned into the field, blank-padded and cut; the record
// is lengthened with blanks when it is shorter than the field's end.
inline void Put(SCString& rec, long rt, long field, const std::string& value) {
  FieldPlace p = Place(rt, field);
  if (p.len <= 0) return;
  std::string& r = rec.str();
  size_t end = static_cast<size_t>(p.pos - 1 + p.len);
  if (r.size() < end) r.resize(end, ' ');
  std::string v = value.substr(0, static_cast<size_t>(p.len));
  v.resize(static_cast<size_t>(p.len), ' ');
  r.replace(static_cast<size_t>(p.pos - 1), static_cast<size_t>(p.len), v);
}

// Writes `value` at a 1-based position of a text, for its own length (the
// text keeps its length; what lies beyond its end is not written).
inline void PutAt(SCString& rec, long pos, const std::string& value) {
  std::string& r = rec.str();
  for (size_t i = 0; i < value.size(); ++i) {
    size_t at = static_cast<size_t>(pos - 1) + i;
    if (at >= r.size()) break;
    r[at] = value[i];
  }
}

inline bool NumericFormat(long rt, long field) {
  std::string f = DDf(rt, field, 1).str();
  return !f.empty() && (f[0] == 'N' || f[0] == 'n');
}

// Copies a key or value from a field of another record type: into a numeric
// field the trimmed text is placed right-aligned (so a position "  10" of a
// four-digit field finds "   10" of a five-digit one), into a character field
// left-aligned. A blank value stays blank.
inline void PutValue(SCString& rec, long rt, long field, const std::string& value) {
  if (!NumericFormat(rt, field)) {
    Put(rec, rt, field, value);
    return;
  }
  std::string t = Trim(value);
  long len = Place(rt, field).len;
  if (len <= 0) return;
  if (static_cast<long>(t.size()) > len) t = t.substr(t.size() - static_cast<size_t>(len));
  Put(rec, rt, field, std::string(static_cast<size_t>(len) - t.size(), ' ') + t);
}

// Blank record of a record type (its dictionary length).
inline SCString BlankRecord(long rt) {
  long len = SvcQueryRecordLen(rt);
  return SCString(static_cast<size_t>(len > 0 ? len : 0), ' ');
}

// A global variable's text: the application's own when it has one, else the
// process-wide one.
inline SCString Global(const char* name, unsigned long appl) {
  long a = static_cast<long>(appl);
  if (a != 0 && SCGlbVar::Exists(name, a)) return SCGlbVar::GetText(name, a);
  return SCGlbVar::GetText(name, 0);
}

// A number as text in the runtime's plain form: whole numbers without
// decimals, others with up to ten significant digits.
std::string NumberText(double v);

}  // namespace hookfn::purch
