// Field and text helpers shared by the modules (see fields.h). Character
// tests and case changes go through explicit byte ranges or the CP850 table
// of the runtime, never through <cctype>, so the process locale has no say.
#include "frame/fields.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "runlib/b2c.h"
#include "runlib/dd.h"
#include "runlib/globals.h"

namespace frame::fields {

namespace {

constexpr std::string_view kWhitespace = " \t\r\n";

// s without the characters of `set` on both sides / at its end.
SCString trimmed(const SCString& s, std::string_view set) {
  const std::string& t = s.str();
  size_t b = t.find_first_not_of(set);
  if (b == std::string::npos) return SCString();
  return SCString(t.substr(b, t.find_last_not_of(set) - b + 1));
}

SCString trimmedRight(const SCString& s, std::string_view set) {
  const std::string& t = s.str();
  size_t e = t.find_last_not_of(set);
  return e == std::string::npos ? SCString() : SCString(t.substr(0, e + 1));
}

// Overwrites s from the 1-based pos (at least 1) with v, growing s with
// blanks first when it is too short (v may be a view into s).
void placeGrowing(SCString& s, long pos, std::string_view v) {
  std::string& t = s.str();
  size_t at = static_cast<size_t>(pos - 1);
  if (t.size() < at + v.size()) {
    std::string keep(v);
    t.resize(at + keep.size(), ' ');
    t.replace(at, keep.size(), keep);
    return;
  }
  t.replace(at, v.size(), v);
}

// Position and length of a field, quiet: false for an undefined field.
bool definedField(long rt, long field, long& pos, long& len) {
  len = DDl(rt, field, 1);
  if (len <= 0) return false;
  pos = DDp(rt, field, 1);
  return true;
}

}  // namespace

// ---- Texts ----

SCString TrimBlanks(const SCString& s) { return trimmed(s, " "); }

SCString TrimBlanksRight(const SCString& s) { return trimmedRight(s, " "); }

SCString TrimWhitespace(const SCString& s) { return trimmed(s, kWhitespace); }

SCString TrimWhitespaceRight(const SCString& s) { return trimmedRight(s, kWhitespace); }

bool IsBlank(const SCString& s) { return s.str().find_first_not_of(' ') == std::string::npos; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

SCString UpperCp850(const SCString& s) { return _iSCB2C::UCASE(s); }

SCString UpperAscii(const SCString& s) {
  SCString r(s);
  for (char& c : r.str())
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

SCString FitLeft(const SCString& s, long n) {
  if (n <= 0) return SCString();
  std::string r = s.str().substr(0, static_cast<size_t>(n));
  r.resize(static_cast<size_t>(n), ' ');
  return SCString(std::move(r));
}

SCString FitRight(const SCString& s, long n) {
  if (n <= 0) return SCString();
  const std::string& t = s.str();
  size_t w = static_cast<size_t>(n);
  if (t.size() >= w) return SCString(t.substr(t.size() - w));
  return SCString(std::string(w - t.size(), ' ') + t);
}

SCString PadAtLeast(const SCString& s, long n) {
  std::string r = s.str();
  if (n > 0 && r.size() < static_cast<size_t>(n)) r.resize(static_cast<size_t>(n), ' ');
  return SCString(std::move(r));
}

SCString MidPadded(const SCString& s, long pos, long len) {
  if (len <= 0) return SCString();
  const std::string& t = s.str();
  std::string r;
  size_t at = static_cast<size_t>(pos - 1);
  if (pos >= 1 && at < t.size()) r = t.substr(at, static_cast<size_t>(len));
  r.resize(static_cast<size_t>(len), ' ');
  return SCString(std::move(r));
}

SCString MidClipped(const SCString& s, long pos, long len) {
  const std::string& t = s.str();
  if (pos < 1 || len <= 0 || static_cast<size_t>(pos) > t.size()) return SCString();
  return SCString(t.substr(static_cast<size_t>(pos - 1), static_cast<size_t>(len)));
}

char CharAt(const SCString& s, long n) { return n >= 1 && n <= s.GetLength() ? s[n - 1] : ' '; }

void OverwriteAt(SCString& s, long pos, const SCString& v) {
  if (pos < 1) return;
  std::string& t = s.str();
  size_t at = static_cast<size_t>(pos - 1);
  if (at >= t.size()) return;
  size_t n = std::min(v.str().size(), t.size() - at);
  t.replace(at, n, v.str(), 0, n);
}

void OverwriteAtGrowing(SCString& s, long pos, const SCString& v) {
  if (pos < 1) return;
  placeGrowing(s, pos, v.view());
}

// ---- Numbers ----

double Number(const SCString& s) { return _iSCB2C::VAL(s); }

long WholeNumber(const SCString& s) { return _iSCB2C::INTEGER(_iSCB2C::VAL(s)); }

namespace {
// printf's "%.10g" / "%.0f" without the process locale's decimal point.
SCString charsText(double v, std::chars_format format, int precision) {
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v, format, precision);
  return SCString(buf, static_cast<size_t>(r.ptr - buf));
}
}  // namespace

SCString CompactNumberText(double v) {
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) return charsText(v, std::chars_format::fixed, 0);
  return charsText(v, std::chars_format::general, 10);
}

SCString WholeNumberText(double v) {
  char buf[64];
  // The cast is only defined inside the range of long long.
  if (std::isfinite(v) && std::fabs(v) < 9.2e18 && v == static_cast<double>(static_cast<long long>(v)))
    std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
  else
    return charsText(v, std::chars_format::general, 10);
  return SCString(buf);
}

// ---- Fields ----

bool HasField(long rt, long field) { return DDl(rt, field, 1) > 0; }

bool IsNumericField(long rt, long field) {
  std::string f = DDf(rt, field, 1).str();
  return !f.empty() && (f[0] == 'N' || f[0] == 'n');
}

SCString FieldText(const SCString& rec, long rt, long field) {
  long pos = DDp(rt, field), len = DDl(rt, field);
  return MidPadded(rec, pos, len);
}

SCString FieldTextIfDefined(const SCString& rec, long rt, long field) {
  long pos = 0, len = 0;
  return definedField(rt, field, pos, len) ? MidPadded(rec, pos, len) : SCString();
}

SCString FieldTextClipped(const SCString& rec, long rt, long field) {
  return _iSCB2C::MID(rec, DDp(rt, field), DDl(rt, field));
}

char FieldChar1IfDefined(const SCString& rec, long rt, long field) {
  return CharAt(FieldTextIfDefined(rec, rt, field), 1);
}

double FieldNumber(const SCString& rec, long rt, long field) { return Number(FieldText(rec, rt, field)); }

double FieldNumberIfDefined(const SCString& rec, long rt, long field) {
  return Number(FieldTextIfDefined(rec, rt, field));
}

long FieldWholeIfDefined(const SCString& rec, long rt, long field) {
  return _iSCB2C::INTEGER(FieldNumberIfDefined(rec, rt, field));
}

void PutField(SCString& rec, long rt, long field, const SCString& text) {
  long pos = DDp(rt, field), len = DDl(rt, field);
  placeGrowing(rec, pos, FitLeft(text, len).view());
}

void PutFieldIfDefined(SCString& rec, long rt, long field, const SCString& text) {
  long pos = 0, len = 0;
  if (definedField(rt, field, pos, len)) placeGrowing(rec, pos, FitLeft(text, len).view());
}

void PutFieldRightIfDefined(SCString& rec, long rt, long field, const SCString& text) {
  long pos = 0, len = 0;
  if (definedField(rt, field, pos, len)) placeGrowing(rec, pos, FitRight(text, len).view());
}

void PutFieldByFormatIfDefined(SCString& rec, long rt, long field, const SCString& text) {
  if (IsNumericField(rt, field)) PutFieldRightIfDefined(rec, rt, field, TrimBlanks(text));
  else PutFieldIfDefined(rec, rt, field, text);
}

void OverwriteFieldStartIfDefined(SCString& rec, long rt, long field, const SCString& text) {
  long pos = 0, len = 0;
  if (!definedField(rt, field, pos, len)) return;
  placeGrowing(rec, pos, text.view().substr(0, static_cast<size_t>(len)));
}

SCString BlankField(long rt, long field) { return _iSCB2C::SPACE(DDl(rt, field)); }

SCString BlankRecord(long rt) {
  long len = SvcQueryRecordLen(rt);
  return SCString(static_cast<size_t>(len > 0 ? len : 0), ' ');
}

// ---- Globals ----

SCString GlobalText(const char* name, long appl) {
  SCGlbVarSTRING g;
  g.Use(name, appl);
  return g.Get();
}

SCString GlobalTextNoCreate(const char* name, long appl) { return SCGlbVar::GetText(name, appl); }

SCString GlobalTextOrProcess(const char* name, long appl) {
  if (appl != 0 && SCGlbVar::Exists(name, appl)) return SCGlbVar::GetText(name, appl);
  return SCGlbVar::GetText(name, 0);
}

}  // namespace frame::fields
