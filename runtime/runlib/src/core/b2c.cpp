// Program base: string registry and the string/number builtins.
#include "runlib/b2c.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runlib/company.h"
#include "runlib/fmt.h"
#include "runlib/ini.h"

namespace rt {
[[noreturn]] void RaiseBasicError(long number, const std::string& detail) {
  throw BasicError(number, "BASIC error " + std::to_string(number) + (detail.empty() ? "" : ": " + detail));
}
}  // namespace rt

_iSCB2C::_iSCB2C() { selfWord = this; }

_iSCB2C::~_iSCB2C() { CLOSE(); }

bool _iSCB2C::IsReady() const {
  if (appl == 0) return false;
  return rt::ApplFind(static_cast<long>(appl)) != nullptr;
}

long _iSCB2C::StrRegisterStringCreation(SCString* s) {
  long h = nextHandle_++;
  registry_[h] = s;
  return h;
}

void _iSCB2C::StrReleaseRegisteredString(long handle, SCString* s) {
  auto it = registry_.find(handle);
  if (it != registry_.end() && (s == nullptr || it->second == s)) registry_.erase(it);
}

double _iSCB2C::VAL(const SCString& s) {
  // Leading blanks, optional sign, digits with one point, optional exponent
  // (E or D); anything after the number is ignored, no number gives 0. The
  // decimal point is always "." whatever the process locale says.
  const char* p = s.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  bool neg = false;
  if (*p == '+' || *p == '-') neg = *p++ == '-';
  const char* digits = p;
  bool any = false;
  while (std::isdigit(static_cast<unsigned char>(*p))) { ++p; any = true; }
  if (*p == '.') {
    ++p;
    while (std::isdigit(static_cast<unsigned char>(*p))) { ++p; any = true; }
  }
  if (!any) return 0.0;
  const char* end = p;
  if (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd') {
    const char* q = p + 1;
    if (*q == '+' || *q == '-') ++q;
    if (std::isdigit(static_cast<unsigned char>(*q))) {
      while (std::isdigit(static_cast<unsigned char>(*q))) ++q;
      end = q;
    }
  }
  std::string num(digits, end);
  for (auto& c : num)
    if (c == 'D' || c == 'd') c = 'E';
  if (!num.empty() && num[0] == '.') num.insert(num.begin(), '0');
  double v = 0;
  auto r = std::from_chars(num.data(), num.data() + num.size(), v);
  if (r.ec == std::errc::result_out_of_range) v = std::numeric_limits<double>::infinity();
  return neg ? -v : v;
}

SCString _iSCB2C::STR(double v) {
  // Whole numbers in plain digits; others in the shortest form of at most
  // 15 significant digits that reads back as the same value (else 15 digits).
  // Non-negative numbers get a leading blank (the sign place). Independent
  // of the process locale.
  if (v == 0) v = 0.0;  // no "-0"
  char b[64];
  char* e;
  if (v == std::floor(v) && std::fabs(v) < 1e15) {
    e = std::to_chars(b + 1, b + sizeof b, v, std::chars_format::fixed, 0).ptr;
  } else {
    e = std::to_chars(b + 1, b + sizeof b, v, std::chars_format::general, 15).ptr;
    for (int prec = 7; prec < 15; ++prec) {
      char t[64];
      char* te = std::to_chars(t, t + sizeof t, v, std::chars_format::general, prec).ptr;
      double back = 0;
      std::from_chars(t, te, back);
      if (back == v) {
        e = std::copy(t, te, b + 1);
        break;
      }
    }
  }
  std::string_view r(b + 1, static_cast<size_t>(e - (b + 1)));
  if (!r.empty() && r[0] == '-') return SCString(r);
  b[0] = ' ';
  return SCString(std::string_view(b, r.size() + 1));
}

SCString _iSCB2C::MID(const SCString& s, long pos, long len) {
  if (pos < 1) pos = 1;
  if (len == 0) return SCString();
  return s.Mid(pos - 1, len);
}

SCString _iSCB2C::LEFT(const SCString& s, long n) { return s.Left(n); }
SCString _iSCB2C::RIGHT(const SCString& s, long n) { return s.Right(n); }

long _iSCB2C::INSTR(const SCString& s, const SCString& sub) { return INSTR(1, s, sub); }

long _iSCB2C::INSTR(long start, const SCString& s, const SCString& sub) {
  if (start < 1) start = 1;
  if (start > s.GetLength() + 1) return 0;
  if (sub.IsEmpty()) return start <= s.GetLength() ? start : 0;
  long p = s.Find(sub.view(), start - 1);
  return p < 0 ? 0 : p + 1;
}

SCString _iSCB2C::SPACE(long n) { return SCString(n > 0 ? static_cast<size_t>(n) : 0, ' '); }

SCString _iSCB2C::STRINGS(long n, long ch) {
  return SCString(n > 0 ? static_cast<size_t>(n) : 0, static_cast<char>(ch & 0xFF));
}

SCString _iSCB2C::STRINGS(long n, const SCString& ch) {
  if (ch.IsEmpty()) return SCString();
  return STRINGS(n, static_cast<unsigned char>(ch[0]));
}

SCString _iSCB2C::UCASE(const SCString& s) {
  SCString r(s);
  return r.MakeUpper();
}

SCString _iSCB2C::LCASE(const SCString& s) {
  SCString r(s);
  return r.MakeLower();
}

SCString _iSCB2C::LTRIM(const SCString& s) {
  size_t b = s.str().find_first_not_of(' ');
  return b == std::string::npos ? SCString() : SCString(s.str().substr(b));
}

SCString _iSCB2C::RTRIM(const SCString& s) {
  size_t e = s.str().find_last_not_of(' ');
  return e == std::string::npos ? SCString() : SCString(s.str().substr(0, e + 1));
}

SCString _iSCB2C::CHR(long code) { return SCString(static_cast<char>(code & 0xFF)); }

long _iSCB2C::ASC(const SCString& s) { return s.IsEmpty() ? 0 : static_cast<unsigned char>(s[0]); }

double _iSCB2C::FIX(double v) { return std::trunc(v); }
double _iSCB2C::INT(double v) { return std::floor(v); }
long _iSCB2C::INTEGER(double v) {
  if (!(v == v)) return 0;
  double t = std::trunc(v);
  if (t <= static_cast<double>(std::numeric_limits<long>::min())) return std::numeric_limits<long>::min();
  if (t >= static_cast<double>(std::numeric_limits<long>::max())) return std::numeric_limits<long>::max();
  return static_cast<long>(t);
}

SCString _iSCB2C::DATE() {
  rt::DateTime n = rt::Now();
  char b[16];
  std::snprintf(b, sizeof b, "%02d-%02d-%04d", n.month, n.day, n.year);
  return SCString(b);
}

SCString _iSCB2C::TIME() {
  rt::DateTime n = rt::Now();
  char b[16];
  std::snprintf(b, sizeof b, "%02d:%02d:%02d", n.hour, n.minute, n.second);
  return SCString(b);
}

double _iSCB2C::pow(double a, double b) { return std::pow(a, b); }

// ---------------------------------------------------------------- arrays

long _iSCDynArray::SetDimension(long lo1, long hi1, long lo2, long hi2) {
  if (hi1 < lo1 || (hi2 >= 0 && hi2 < lo2)) rt::RaiseBasicError(9, "bad array bounds");
  lo1_ = lo1;
  hi1_ = hi1;
  lo2_ = lo2;
  hi2_ = hi2;
  return 0;
}

size_t _iSCDynArray::size() const {
  if (hi1_ < lo1_) return 0;
  size_t n1 = static_cast<size_t>(hi1_ - lo1_ + 1);
  size_t n2 = hi2_ >= lo2_ && hi2_ >= 0 ? static_cast<size_t>(hi2_ - lo2_ + 1) : 1;
  return n1 * n2;
}

size_t _iSCDynArray::index(long i, long j) const {
  if (i < lo1_ || i > hi1_ || hi1_ < lo1_) rt::RaiseBasicError(9, "subscript out of range");
  bool two = hi2_ >= lo2_ && hi2_ >= 0;
  if (!two) return static_cast<size_t>(i - lo1_);
  if (j < lo2_ || j > hi2_) rt::RaiseBasicError(9, "subscript out of range");
  return static_cast<size_t>(i - lo1_) * static_cast<size_t>(hi2_ - lo2_ + 1) + static_cast<size_t>(j - lo2_);
}

// ---------------------------------------------------------------- numbers, config

double SCDouble::Round(double v, int decimals) { return rt::RoundHalfAway(v, decimals); }

char SCCfg::DecPoint() {
  SCString v;
  if (IniQueryValue("GENERAL", "DECPOINT", v) == 0 && v.GetLength() == 1) return v[0];
  return ',';
}

char SCCfg::DateSep() {
  SCString v;
  if (IniQueryValue("GENERAL", "DATESEP", v) == 0 && v.GetLength() == 1) return v[0];
  return '.';
}
