// Helpers of the sales business functions (see sales_support.h).
#include "sales_support.h"

#include "frame/fields.h"
#include "runlib/b2c.h"

namespace hookfn::sales {

long EntryLineKind(const SCString& dispoText) {
  // Only the leading whole number counts: the fields behind it ("E", "40")
  // must not be read as an exponent or a fraction.
  const std::string& s = dispoText.str();
  size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
  long v = 0;
  bool any = false;
  while (i < s.size() && frame::fields::IsDigit(s[i]) && v < 100000000) {
    v = v * 10 + (s[i] - '0');
    ++i;
    any = true;
  }
  return any ? v : 0;
}

SCString ZeichenAusFeld(HookRtInstance& inst, const char* buffer, long field, long pos) {
  SCString v;
  if (pos <= 0 || inst.BufQueryField(buffer, field, v) != 0) return SCString();
  if (pos > v.GetLength()) return SCString();
  return SCString(v[pos - 1]);
}

void ZeichenInFeldSetzen(HookRtInstance& inst, const char* buffer, long field, long pos, const SCString& text) {
  if (text.IsEmpty() || pos <= 0) return;
  SCString v;
  if (inst.BufQueryField(buffer, field, v) != 0) return;
  if (pos > v.GetLength()) return;
  frame::fields::OverwriteAt(v, pos, text);
  inst.BufSetField(buffer, field, v);
}

SCString BufText(HookRtInstance& inst, const char* buffer, long field) {
  SCString v;
  if (inst.BufQueryField(buffer, field, v) != 0) return SCString();
  return v;
}

double BufNumber(HookRtInstance& inst, const char* buffer, long field) {
  return _iSCB2C::VAL(BufText(inst, buffer, field));
}

}  // namespace hookfn::sales
