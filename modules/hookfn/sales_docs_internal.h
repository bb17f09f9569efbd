// What the sales-document functions share inside HOOKFN: buffer access of
// one call by buffer name, the line kinds that book, and the comparison of
// document numbers. Not for: record-text field access (frame/fields.h).
#pragma once
#include <initializer_list>

#include "frame/fields.h"
#include "sales_support.h"

namespace hookfn::sales {

// k is one of the values of set.
inline bool isOneOf(long k, std::initializer_list<long> set) {
  for (long v : set)
    if (v == k) return true;
  return false;
}
// Line kinds of delivery, invoice and credit-note bookings.
inline bool booking(long k) { return isOneOf(k, {100, 101, 110, 111, 200, 201, 210, 211}); }

// Buffer access of one call by name.
struct Buffers {
  HookRtInstance& inst;
  SCString text(const SCString& b, long f) { return BufText(inst, b.c_str(), f); }
  double num(const SCString& b, long f) { return BufNumber(inst, b.c_str(), f); }
  void set(const SCString& b, long f, const SCString& v) { inst.BufSetField(b.c_str(), f, v); }
  void set(const SCString& b, long f, const char* v) { inst.BufSetField(b.c_str(), f, SCString(v)); }
  void setNum(const SCString& b, long f, double v) { inst.BufSetField(b.c_str(), f, v); }
  void setLong(const SCString& b, long f, long v) { inst.BufSetField(b.c_str(), f, v); }
  void copy(const SCString& t, long tf, const SCString& s, long sf) { inst.CopyField(t.c_str(), tf, s.c_str(), sf, 0); }
  void setChar(const SCString& b, long f, long pos, const char* c) { ZeichenInFeldSetzen(inst, b.c_str(), f, pos, c); }
  char charOf(const SCString& b, long f, long pos) {
    SCString c = ZeichenAusFeld(inst, b.c_str(), f, pos);
    return c.IsEmpty() ? ' ' : c[0];
  }
  // Status of a field: its first two characters.
  SCString status(const SCString& b, long f) { return text(b, f).Left(2); }
  long iniNumber(const char* section, const char* key, bool* present = nullptr) {
    long v = 0;
    long rc = inst.GetIni(v, section, key);
    if (present) *present = rc == 0;
    return rc == 0 ? v : 0;
  }
};

// Trimmed texts are equal (document numbers stored left- or right-aligned).
inline bool sameNumber(const SCString& a, const SCString& b) {
  return frame::fields::TrimWhitespace(a) == frame::fields::TrimWhitespace(b);
}

}  // namespace hookfn::sales
