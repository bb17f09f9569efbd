// Value formats: parsing a format code, numbers into their storage form, the
// limits of a format, and stored <-> displayed text. Pure functions; nothing
// here touches the record store. The decimal point and date separator of the
// displayed form come from the company settings (SCCfg).
#include "runlib/fmt.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "../textutil.h"
#include "runlib/b2c.h"

namespace rt {

namespace {

// Without blanks and tabs around (and NULs at the end).
std::string TrimBlanks(std::string_view s) { return text::Trim(s, " \t", std::string_view(" \t\0", 3)); }

bool AllDigits(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

char DecPointChar() {
  try {
    return SCCfg::DecPoint();
  } catch (...) {
    return ',';
  }
}
char DateSepChar() {
  try {
    return SCCfg::DateSep();
  } catch (...) {
    return '.';
  }
}

std::string RightAlign(const std::string& s, size_t width) {
  if (s.size() >= width) return s.substr(s.size() - width);
  return std::string(width - s.size(), ' ') + s;
}

// |a| * 10^d rounded half away from zero, as a digit string. The value is
// taken at 15 significant digits (what a double holds reliably), so a typed
// 2.675 is rounded as 2.675 and not as the binary 2.67499999...
std::string ScaledRounded(double a, long d) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.14e", std::fabs(a));
  std::string digits;
  digits += buf[0];
  for (int i = 2; i < 16; ++i) digits += buf[i];
  long exp = std::atol(buf + 17);
  long keep = exp + 1 + d;  // digits of round(a * 10^d)
  std::string s;
  int roundDigit = 0;
  if (keep >= 15) {
    s = digits + std::string(static_cast<size_t>(keep - 15), '0');
  } else if (keep >= 0) {
    s = digits.substr(0, static_cast<size_t>(keep));
    roundDigit = digits[static_cast<size_t>(keep)] - '0';
  }
  if (roundDigit >= 5) {
    int i = static_cast<int>(s.size()) - 1;
    for (; i >= 0; --i) {
      if (s[static_cast<size_t>(i)] == '9') {
        s[static_cast<size_t>(i)] = '0';
      } else {
        ++s[static_cast<size_t>(i)];
        break;
      }
    }
    if (i < 0) s.insert(s.begin(), '1');
  }
  size_t nz = s.find_first_not_of('0');
  return nz == std::string::npos ? "0" : s.substr(nz);
}

// Inserts the decimal point d digits from the right ("5", 2 -> "0.05").
std::string WithPoint(std::string n, long d) {
  if (d <= 0) return n;
  if (static_cast<long>(n.size()) <= d) n = std::string(static_cast<size_t>(d + 1) - n.size(), '0') + n;
  n.insert(n.size() - static_cast<size_t>(d), ".");
  return n;
}

// Decimal text of |v| rounded (mode 1) or cut (mode 0) at d decimals; sign
// separately. Returns false for values that are not finite.
bool DecimalText(double v, long d, long mode, std::string& digits, bool& negative) {
  if (!std::isfinite(v)) return false;
  if (d < 0) d = 0;
  if (d > 15) d = 15;
  double a = std::fabs(v);
  if (a >= 1e21) return false;
  if (mode == 0) {
    // Absorb binary noise first (1.2299999999 is 1.23), then cut.
    std::string s9 = WithPoint(ScaledRounded(a, 9), 9);
    size_t dot = s9.find('.');
    digits = d == 0 ? s9.substr(0, dot) : s9.substr(0, dot + 1 + static_cast<size_t>(d));
  } else {
    digits = WithPoint(ScaledRounded(a, d), d);
  }
  bool zero = true;
  for (char c : digits)
    if (c >= '1' && c <= '9') zero = false;
  negative = v < 0 && !zero;
  return true;
}

long IntegerDigits(const std::string& digits) {
  size_t dot = digits.find('.');
  return static_cast<long>(dot == std::string::npos ? digits.size() : dot);
}

// Parses a displayed or stored number: blanks around, "+"/"-" sign (also
// trailing "-"), "," or "." as the decimal separator; when both occur, the
// last one is the separator and the others group thousands.
bool ParseNumber(const std::string& text, double& out) {
  std::string s = TrimBlanks(text);
  if (s.empty()) {
    out = 0;
    return true;
  }
  bool neg = false;
  if (s.back() == '-') {
    neg = true;
    s.pop_back();
  }
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    if (s[0] == '-') neg = !neg;
    s.erase(0, 1);
  }
  s = TrimBlanks(s);
  size_t lastDot = s.rfind('.'), lastComma = s.rfind(',');
  size_t sep = std::string::npos;
  if (lastDot != std::string::npos && lastComma != std::string::npos) sep = std::max(lastDot, lastComma);
  else if (lastDot != std::string::npos) sep = lastDot;
  else if (lastComma != std::string::npos) sep = lastComma;
  std::string clean;
  for (size_t i = 0; i < s.size(); ++i) {
    char c = s[i];
    if (c >= '0' && c <= '9') clean += c;
    else if (i == sep) clean += '.';
    else if ((c == '.' || c == ',') && i < sep) continue;  // thousands grouping
    else return false;
  }
  if (clean.empty() || clean == ".") return false;
  out = std::strtod(clean.c_str(), nullptr);
  if (neg) out = -out;
  return true;
}

int DaysInMonth(int y, int m) {
  static const int dm[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m == 2) return (y % 4 == 0 && (y % 100 != 0 || y % 400 == 0)) ? 29 : 28;
  return dm[m - 1];
}

bool ValidDate(int y, int m, int d) { return m >= 1 && m <= 12 && d >= 1 && d <= DaysInMonth(y, m); }

// Splits a displayed date into day, month, year digits. Accepts separated
// forms ("1.2.26", "01.02.2026") and run-together digits ("010226",
// "01022026"). yearDigits receives 2 or 4.
bool SplitDisplayDate(const std::string& text, std::string& dd, std::string& mm, std::string& yy) {
  std::string s = TrimBlanks(text);
  if (AllDigits(s)) {
    if (s.size() != 6 && s.size() != 8) return false;
    dd = s.substr(0, 2);
    mm = s.substr(2, 2);
    yy = s.substr(4);
    return true;
  }
  std::string parts[3];
  int n = 0;
  for (char c : s) {
    if (c >= '0' && c <= '9') {
      parts[n] += c;
    } else {
      if (parts[n].empty() || ++n > 2) return false;
    }
  }
  if (n != 2 || parts[2].empty()) return false;
  if (parts[0].size() > 2 || parts[1].size() > 2 || (parts[2].size() != 2 && parts[2].size() != 4)) return false;
  dd = std::string(2 - parts[0].size(), '0') + parts[0];
  mm = std::string(2 - parts[1].size(), '0') + parts[1];
  yy = parts[2];
  return true;
}

std::string CenturyOf(const std::string& yy) { return yy < "80" ? "20" : "19"; }

// Displayed date by picture (JJJJ year, JJ two-digit year, MM month, TT day).
std::string ApplyPicture(const std::string& pic, const std::string& ymd8) {
  std::string out;
  for (size_t i = 0; i < pic.size();) {
    if (pic.compare(i, 4, "JJJJ") == 0) {
      out += ymd8.substr(0, 4);
      i += 4;
    } else if (pic.compare(i, 2, "JJ") == 0) {
      out += ymd8.substr(2, 2);
      i += 2;
    } else if (pic.compare(i, 2, "MM") == 0) {
      out += ymd8.substr(4, 2);
      i += 2;
    } else if (pic.compare(i, 2, "TT") == 0) {
      out += ymd8.substr(6, 2);
      i += 2;
    } else {
      out += pic[i++];
    }
  }
  return out;
}

bool ReadPicture(const std::string& pic, const std::string& text, std::string& ymd8) {
  std::string y, m, d;
  size_t t = 0;
  for (size_t i = 0; i < pic.size();) {
    auto take = [&](std::string& dst, size_t n) {
      if (t + n > text.size()) return false;
      dst = text.substr(t, n);
      t += n;
      return AllDigits(dst);
    };
    if (pic.compare(i, 4, "JJJJ") == 0) {
      if (!take(y, 4)) return false;
      i += 4;
    } else if (pic.compare(i, 2, "JJ") == 0) {
      if (!take(y, 2)) return false;
      y = CenturyOf(y) + y;
      i += 2;
    } else if (pic.compare(i, 2, "MM") == 0) {
      if (!take(m, 2)) return false;
      i += 2;
    } else if (pic.compare(i, 2, "TT") == 0) {
      if (!take(d, 2)) return false;
      i += 2;
    } else {
      if (t >= text.size()) return false;
      ++t;
      ++i;
    }
  }
  if (y.empty() || m.empty() || d.empty()) return false;
  ymd8 = y + m + d;
  return true;
}

}  // namespace

bool ParseFormat(const std::string& raw, Format& f) {
  f = Format();
  std::string s = raw;
  s = text::TrimPadding(std::move(s));
  while (!s.empty() && s.front() == ' ') s.erase(0, 1);
  if (s.empty()) return false;
  char k = s[0];
  std::string rest = s.substr(1);
  auto parseWD = [&](const std::string& r) {
    size_t dot = r.find('.');
    std::string w = r.substr(0, dot);
    std::string d = dot == std::string::npos ? "" : r.substr(dot + 1);
    if (!AllDigits(w)) return false;
    if (dot != std::string::npos && !AllDigits(d)) return false;
    f.width = std::atol(w.c_str());
    f.decimals = d.empty() ? 0 : std::atol(d.c_str());
    return f.width >= 1 && f.width <= 18 && f.decimals <= 15;
  };
  switch (k) {
    case 'N':
    case 'n':
      f.kind = k;
      return parseWD(rest) || (f.kind = 0, false);
    case 'C':
      f.kind = 'C';
      if (rest.empty()) return true;
      if (!AllDigits(rest)) return f.kind = 0, false;
      f.width = std::atol(rest.c_str());
      return true;
    case 'D':
      if (!rest.empty()) return false;
      f.kind = 'D';
      return true;
    case 'd':
      if (rest.empty()) {
        f.kind = 'd';
        return true;
      }
      if (rest.find("JJ") == std::string::npos || rest.find("MM") == std::string::npos ||
          rest.find("TT") == std::string::npos)
        return false;
      f.kind = 'P';
      f.picture = rest;
      return true;
    case 'U': {
      if (rest.size() >= 3 && rest[0] == '(') {
        size_t close = rest.find(')', 2);
        if (close != 2) return false;  // exactly one fill character
        f.fill = rest[1];
        rest = rest.substr(close + 1);
      }
      if (!AllDigits(rest)) return false;
      f.kind = 'U';
      f.width = std::atol(rest.c_str());
      return f.width >= 1 && f.width <= 21 ? true : (f.kind = 0, false);
    }
    default:
      return false;
  }
}

double RoundHalfAway(double v, int decimals) {
  std::string digits;
  bool neg = false;
  if (!DecimalText(v, decimals, 1, digits, neg)) return v;
  double r = std::strtod(digits.c_str(), nullptr);
  return neg ? -r : r;
}

long FormatValue(double v, const SCString& fmtText, long mode, SCString& result22) {
  Format f;
  std::string stars(22, '*');
  if (!ParseFormat(fmtText.str(), f)) {
    result22 = stars;
    return 2;
  }
  std::string digits;
  bool neg = false;
  switch (f.kind) {
    case 'N':
    case 'n':
    case 'U': {
      long dec = f.kind == 'U' ? 0 : f.decimals;
      if (!DecimalText(v, dec, mode == 0 ? 0 : 1, digits, neg)) {
        result22 = stars;
        return 1;
      }
      if (neg && f.kind != 'N') {
        result22 = stars;
        return 3;
      }
      if (IntegerDigits(digits) > f.width) {
        result22 = stars;
        return 1;
      }
      std::string text = (neg ? "-" : "") + digits;
      if (f.kind == 'U') text = std::string(static_cast<size_t>(f.width) - digits.size(), f.fill) + digits;
      if (text.size() > 22) {
        result22 = stars;
        return 1;
      }
      result22 = RightAlign(text, 22);
      return 0;
    }
    case 'D':
    case 'd':
    case 'P': {
      // A date given as a number (YYMMDD / YYYYMMDD).
      if (!DecimalText(v, 0, 1, digits, neg) || neg) {
        result22 = stars;
        return 1;
      }
      size_t w = f.kind == 'D' ? 6 : 8;
      if (digits.size() > w) {
        result22 = stars;
        return 1;
      }
      result22 = RightAlign(std::string(w - digits.size(), '0') + digits, 22);
      return 0;
    }
    default:
      result22 = stars;
      return 2;
  }
}

std::string FormatField(double v, const std::string& fmt, long width, bool* ok) {
  SCString r;
  long e = FormatValue(v, fmt, 1, r);
  if (ok) *ok = e == 0;
  if (width <= 0) return "";
  if (e != 0) return std::string(static_cast<size_t>(width), '*');
  return RightAlign(r.str(), static_cast<size_t>(width));
}

long ExtFormat(SCString& result, double value, const SCString& fmt) {
  Format f;
  if (!ParseFormat(fmt.str(), f)) {
    result = "*";
    return 2;
  }
  long size = FmtQueryUSize(fmt);
  SCString r;
  long e = FormatValue(value, fmt, 1, r);
  if (size <= 0) size = 22;
  if (e != 0) {
    result = SCString(static_cast<size_t>(size), '*');
    return e;
  }
  result = RightAlign(r.str(), static_cast<size_t>(size));
  return 0;
}

}  // namespace rt

using rt::Format;
using rt::ParseFormat;

long SvcFormatValue(EASvcFormatValue& rq) {
  SCString r;
  long e = rt::FormatValue(rq.dWert, rq.sFormat, rq.lModus, r);
  rq.sErgebnis = r;
  rq.lFehler = e;
  rq.lStatus = e;
  return e;
}

long SvcFormatValue(EASvcFormatValue* rq) { return rq ? SvcFormatValue(*rq) : 2; }

long FmtQueryUSize(const SCString& fmt) {
  Format f;
  if (!ParseFormat(fmt.str(), f)) return 0;
  switch (f.kind) {
    case 'N': return f.width + (f.decimals > 0 ? f.decimals + 1 : 0) + 1;
    case 'n': return f.width + (f.decimals > 0 ? f.decimals + 1 : 0);
    case 'U': return f.width;
    case 'C': return f.width;
    case 'D': return 6;
    case 'd':
    case 'P': return 8;
  }
  return 0;
}

long FmtQueryFSize(const SCString& fmt, long) {
  Format f;
  if (!ParseFormat(fmt.str(), f)) return 0;
  switch (f.kind) {
    case 'D': return 8;
    case 'd': return 10;
    case 'P': return static_cast<long>(f.picture.size());
  }
  return FmtQueryUSize(fmt);
}

double FmtQueryFMax(const SCString& fmt) {
  Format f;
  if (!ParseFormat(fmt.str(), f)) return 0;
  if (f.kind == 'N' || f.kind == 'n') return std::pow(10.0, f.width) - std::pow(10.0, -f.decimals);
  if (f.kind == 'U') return std::pow(10.0, f.width) - 1;
  return 0;
}

namespace {

// The highest or lowest stored value of a format: 0, or 1 (out "") when the
// format has none.
long QueryBound(SCString& out, const SCString& fmt, bool high) {
  Format f;
  out = "";
  if (!ParseFormat(fmt.str(), f)) return 1;
  const char digit = high ? '9' : '0';
  std::string s;
  switch (f.kind) {
    case 'N':
    case 'n':
      s = high ? std::string(static_cast<size_t>(f.width), '9') : "0";
      if (f.decimals > 0) s += "." + std::string(static_cast<size_t>(f.decimals), digit);
      s = rt::RightAlign(s, static_cast<size_t>(FmtQueryUSize(fmt)));
      break;
    case 'U': s = std::string(static_cast<size_t>(f.width), digit); break;
    case 'C':
      if (f.width <= 0) return 1;
      s = std::string(static_cast<size_t>(f.width), high ? '\xFF' : ' ');
      break;
    case 'D': s = high ? "991231" : "000000"; break;
    case 'd':
    case 'P': s = high ? "99991231" : "00000000"; break;
    default: return 1;
  }
  out = s;
  return 0;
}

SCString Bound(const SCString& fmt, bool high) {
  SCString s;
  QueryBound(s, fmt, high);
  return s;
}

// The bound in its displayed form.
long DisplayedBound(SCString& out, const SCString& fmt, bool high) {
  SCString v;
  if (QueryBound(v, fmt, high)) {
    out = "";
    return 1;
  }
  return FmtFormatText(v, out, fmt, 0);
}

}  // namespace

long FmtQueryUHigh(SCString& out, const SCString& fmt) { return QueryBound(out, fmt, true); }
SCString FmtQueryUHigh(const SCString& fmt) { return Bound(fmt, true); }
long FmtQueryULow(SCString& out, const SCString& fmt) { return QueryBound(out, fmt, false); }
SCString FmtQueryULow(const SCString& fmt) { return Bound(fmt, false); }

long FmtQueryUNull(SCString& out, const SCString& fmt) { return FmtQueryULow(out, fmt); }

namespace {
// A conversion that leaves the text as it is: rc.
long Unchanged(SCString& out, const SCString& textIn, long rc) {
  out = textIn;
  return rc;
}
}  // namespace

long FmtFormatText(const SCString& textIn, SCString& out, const SCString& fmt, long) {
  Format f;
  std::string text = textIn.str();
  if (!ParseFormat(fmt.str(), f)) return Unchanged(out, textIn, 2);
  std::string t = rt::TrimBlanks(text);
  switch (f.kind) {
    case 'C':
      return Unchanged(out, textIn, 0);
    case 'N':
    case 'n':
    case 'U': {
      double v;
      if (!rt::ParseNumber(t, v)) return Unchanged(out, textIn, 1);
      std::string s = t;
      if (s.empty()) {
        SCString low;
        FmtQueryULow(low, fmt);
        s = rt::TrimBlanks(low.str());
      }
      char dp = rt::DecPointChar();
      for (char& c : s)
        if (c == '.') c = dp;
      out = s;
      return 0;
    }
    case 'D':
    case 'd':
    case 'P': {
      size_t w = f.kind == 'D' ? 6 : 8;
      if (t.empty()) {
        out = SCString(static_cast<size_t>(FmtQueryFSize(fmt)), ' ');
        return 0;
      }
      if (t.size() != w || !rt::AllDigits(t)) return Unchanged(out, textIn, 1);
      char sep = rt::DateSepChar();
      if (f.kind == 'D') out = t.substr(4, 2) + sep + t.substr(2, 2) + sep + t.substr(0, 2);
      else if (f.kind == 'd') out = t.substr(6, 2) + sep + t.substr(4, 2) + sep + t.substr(0, 4);
      else out = rt::ApplyPicture(f.picture, t);
      return 0;
    }
  }
  return Unchanged(out, textIn, 2);
}

long FmtUnFormatText(SCString& out, const SCString& textIn, const SCString& fmt, long) {
  Format f;
  if (!ParseFormat(fmt.str(), f)) return Unchanged(out, textIn, 2);
  std::string t = rt::TrimBlanks(textIn.str());
  switch (f.kind) {
    case 'C':
      return Unchanged(out, textIn, 0);
    case 'N':
    case 'n':
    case 'U': {
      double v;
      if (!rt::ParseNumber(t, v)) return Unchanged(out, textIn, 1);
      SCString r;
      long e = rt::FormatValue(v, fmt, 1, r);
      if (e) return Unchanged(out, textIn, e);
      out = rt::RightAlign(r.str(), static_cast<size_t>(FmtQueryUSize(fmt)));
      return 0;
    }
    case 'D':
    case 'd': {
      if (t.empty()) return FmtQueryULow(out, fmt);
      std::string dd, mm, yy;
      if (!rt::SplitDisplayDate(t, dd, mm, yy)) return Unchanged(out, textIn, 1);
      bool zero = dd == "00" && mm == "00" && std::strspn(yy.c_str(), "0") == yy.size();
      if (zero) return FmtQueryULow(out, fmt);
      std::string yyyy = yy.size() == 4 ? yy : rt::CenturyOf(yy) + yy;
      if (!rt::ValidDate(std::atoi(yyyy.c_str()), std::atoi(mm.c_str()), std::atoi(dd.c_str())))
        return Unchanged(out, textIn, 1);
      out = f.kind == 'D' ? yyyy.substr(2) + mm + dd : yyyy + mm + dd;
      return 0;
    }
    case 'P': {
      if (t.empty()) return FmtQueryULow(out, fmt);
      std::string ymd;
      if (!rt::ReadPicture(f.picture, t, ymd)) return Unchanged(out, textIn, 1);
      if (ymd != "00000000" && !rt::ValidDate(std::atoi(ymd.substr(0, 4).c_str()), std::atoi(ymd.substr(4, 2).c_str()),
                                              std::atoi(ymd.substr(6, 2).c_str())))
        return Unchanged(out, textIn, 1);
      out = ymd;
      return 0;
    }
  }
  return Unchanged(out, textIn, 2);
}

long FmtCompareUText(const SCString& a, const SCString& b, const SCString& fmt) {
  Format f;
  ParseFormat(fmt.str(), f);
  if (f.kind == 'N' || f.kind == 'n' || f.kind == 'U') {
    double x = 0, y = 0;
    bool okA = rt::ParseNumber(a.str(), x), okB = rt::ParseNumber(b.str(), y);
    if (okA && okB) return x < y ? -1 : (x > y ? 1 : 0);
  }
  std::string x = rt::text::TrimPadding(a.str()), y = rt::text::TrimPadding(b.str());
  int c = x.compare(y);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

long SCKDT::QueryFNull(SCString& out, const SCString& fmt) { return DisplayedBound(out, fmt, false); }
long SCKDT::QueryFHigh(SCString& out, const SCString& fmt) { return DisplayedBound(out, fmt, true); }
