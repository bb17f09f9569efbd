// Record-field and text helpers shared by the modules (see fields.h).
#include "frame/fields.h"

#include <cmath>
#include <cstdio>

#include "runlib/b2c.h"
#include "runlib/dd.h"
#include "runlib/globals.h"

namespace frame::fields {

std::string Trim(std::string_view s) {
  size_t b = s.find_first_not_of(' ');
  if (b == std::string_view::npos) return std::string();
  size_t e = s.find_last_not_of(' ');
  return std::string(s.substr(b, e - b + 1));
}

std::string TrimRight(std::string_view s) {
  size_t e = s.find_last_not_of(' ');
  return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

bool IsBlank(std::string_view s) { return s.find_first_not_of(' ') == std::string_view::npos; }

std::string Upper(std::string_view s) { return _iSCB2C::UCASE(SCString(std::string(s))).str(); }

std::string Fit(std::string_view s, long n) {
  if (n <= 0) return std::string();
  std::string r(s.substr(0, static_cast<size_t>(n)));
  r.resize(static_cast<size_t>(n), ' ');
  return r;
}

double Number(std::string_view s) { return _iSCB2C::VAL(SCString(std::string(s))); }

std::string NumberText(double v) {
  char buf[64];
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15)
    std::snprintf(buf, sizeof buf, "%.0f", v);
  else
    std::snprintf(buf, sizeof buf, "%.10g", v);
  return buf;
}

bool HasField(long rt, long field) { return DDl(rt, field, 1) > 0; }

bool IsNumericField(long rt, long field) {
  std::string f = DDf(rt, field, 1).str();
  return !f.empty() && (f[0] == 'N' || f[0] == 'n');
}

namespace {

// Characters [pos, pos+len) of rec, blank-padded to len.
std::string cut(const std::string& rec, long pos, long len) {
  size_t p = static_cast<size_t>(pos - 1);
  std::string v = p < rec.size() ? rec.substr(p, static_cast<size_t>(len)) : std::string();
  v.resize(static_cast<size_t>(len), ' ');
  return v;
}

// Overwrites rec from pos with the field-length text v, growing it with
// blanks first when it is too short.
void place(std::string& rec, long pos, const std::string& v) {
  size_t p = static_cast<size_t>(pos - 1);
  if (rec.size() < p + v.size()) rec.resize(p + v.size(), ' ');
  rec.replace(p, v.size(), v);
}

std::string rightAligned(std::string_view text, long len) {
  size_t n = static_cast<size_t>(len);
  if (text.size() >= n) return std::string(text.substr(text.size() - n));
  return std::string(n - text.size(), ' ') + std::string(text);
}

}  // namespace

std::string FieldText(const std::string& rec, long rt, long field) {
  long pos = DDp(rt, field), len = DDl(rt, field);
  return cut(rec, pos, len);
}

std::string FieldTextIfDefined(const std::string& rec, long rt, long field) {
  long len = DDl(rt, field, 1);
  if (len <= 0) return std::string();
  return cut(rec, DDp(rt, field, 1), len);
}

double FieldNumber(const std::string& rec, long rt, long field) { return Number(FieldText(rec, rt, field)); }

double FieldNumberIfDefined(const std::string& rec, long rt, long field) {
  return Number(FieldTextIfDefined(rec, rt, field));
}

void PutField(std::string& rec, long rt, long field, std::string_view text) {
  long pos = DDp(rt, field), len = DDl(rt, field);
  place(rec, pos, Fit(text, len));
}

void PutFieldIfDefined(std::string& rec, long rt, long field, std::string_view text) {
  long len = DDl(rt, field, 1);
  if (len <= 0) return;
  place(rec, DDp(rt, field, 1), Fit(text, len));
}

void PutFieldRightIfDefined(std::string& rec, long rt, long field, std::string_view text) {
  long len = DDl(rt, field, 1);
  if (len <= 0) return;
  place(rec, DDp(rt, field, 1), rightAligned(text, len));
}

SCString BlankRecord(long rt) {
  long len = SvcQueryRecordLen(rt);
  return SCString(static_cast<size_t>(len > 0 ? len : 0), ' ');
}

SCString GlobalText(const char* name, long appl) {
  SCGlbVarSTRING g;
  g.Use(name, appl);
  return g.Get();
}

}  // namespace frame::fields
