// The time service SvcTimeOperation (date and time plus/minus an amount,
// the time between two points, on a 24-hour clock or on the factory calendar)
// and the time value SCTime.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "datecore.h"
#include "runlib/appl.h"
#include "runlib/date.h"

namespace {

using rt::datecore::AllBlank;
using rt::datecore::AllDigits;
using rt::datecore::kMaxDay;

constexpr long kErrStart = 1, kErrEnd = 2, kErrAmount = 3, kErrRange = 5, kErrHours = 6, kErrOperation = 9;
constexpr long long kDayMin = 1440;

using rt::datecore::field;
using rt::datecore::trimmed;

// A number (sign and decimals allowed); blank = 0; false for anything else.
bool number(std::string_view s, double& v) {
  std::string t = trimmed(s);
  v = 0;
  if (t.empty()) return true;
  const char* b = t.data();
  if (*b == '+') ++b;
  auto r = std::from_chars(b, t.data() + t.size(), v);
  return r.ec == std::errc() && r.ptr == t.data() + t.size() && std::isfinite(v);
}

// Date YYMMDD and time HHMM (blank = 0000, up to 2400) → day and minute of day.
bool point(std::string_view date, std::string_view time, long& day, long long& minute) {
  day = rt::datecore::ParseYYMMDD(date);
  if (day == 0) return false;
  if (AllBlank(time)) {
    minute = 0;
    return true;
  }
  if (!AllDigits(time)) return false;
  int hh = (time[0] - '0') * 10 + (time[1] - '0');
  int mm = (time[2] - '0') * 10 + (time[3] - '0');
  if (hh > 24 || mm > 59 || (hh == 24 && mm != 0)) return false;
  minute = hh * 60 + mm;
  return true;
}

// Minutes per unit letter.
double unitMinutes(char unit, long long dayMinutes) {
  switch (unit) {
    case 'T': case 't': return static_cast<double>(dayMinutes);
    case 'M': case 'm': return 1.0;
    case 'I': case 'i': return 0.6;
    default: return 60.0;
  }
}

// Working-time position of a point on the calendar, in minutes.
long long calendarPosition(const rt::datecore::Calendar& cal, long day, long long minute, long long perDay) {
  long long before = static_cast<long long>(cal.workingDaysUpTo(day - 1)) * perDay;
  return before + (cal.working(day) ? std::min(minute, perDay) : 0);
}

}  // namespace

EASvcTimeOperation::EASvcTimeOperation() : sEingabe(65, ' '), sAusgabe(96, ' ') {}

long SvcTimeOperation(EASvcTimeOperation& r) {
  using namespace rt::datecore;
  std::string in = r.sEingabe.str();
  in.resize(96, ' ');
  std::string out(96, ' ');
  long err = 0;
  bool calendarMode = r.lModus != 0;
  std::string code = r.lVariante == 2 || r.lVariante == 3 ? trimmed(field(in, 34, 5)) : std::string();
  auto cal = LoadCalendar(code, static_cast<long>(r.appl));

  double hours = 0;
  if (!number(field(in, 56, 8), hours) || hours < 0 || hours > 24) err = kErrHours;
  long long perDay = calendarMode && hours > 0 ? std::llround(hours * 60) : kDayMin;
  if (perDay < 1) perDay = kDayMin;
  char unit = in[22];

  long day1 = 0, day2 = 0;
  long long min1 = 0, min2 = 0;
  long resultDay = 0;
  long long resultMin = 0;

  if (err == 0) switch (r.lOperation) {
    case 1:
    case 2: {
      std::string_view d = field(in, 1, 6), t = field(in, 7, 4);
      if (r.lOperation == 2 && AllBlank(d)) {
        d = field(in, 24, 6);
        t = field(in, 30, 4);
      }
      double amount = 0;
      if (!point(d, t, day1, min1)) {
        err = kErrStart;
        break;
      }
      if (!number(field(in, 11, 12), amount)) {
        err = kErrAmount;
        break;
      }
      double minutesD = amount * unitMinutes(unit, perDay);
      if (std::fabs(minutesD) > static_cast<double>(kMaxDay) * kDayMin) {
        err = kErrRange;
        break;
      }
      long long minutes = std::llround(minutesD);
      bool add = r.lOperation == 1;
      if (minutes < 0) {
        add = !add;
        minutes = -minutes;
      }
      if (minutes == 0) {
        resultDay = day1;
        resultMin = min1;
      } else if (!calendarMode) {
        long long total = static_cast<long long>(day1) * kDayMin + min1 + (add ? minutes : -minutes);
        resultDay = static_cast<long>(total / kDayMin);
        resultMin = total % kDayMin;
        if (add && resultMin == 0) {
          // ends on a day boundary: the earlier day at 2400
          --resultDay;
          resultMin = kDayMin;
        }
      } else if (add) {
        long day = day1;
        long long rem = minutes;
        long long t0 = std::min(min1, perDay);
        if (cal->working(day) && rem <= perDay - t0) {
          resultDay = day;
          resultMin = t0 + rem;
        } else {
          if (cal->working(day)) rem -= perDay - t0;
          for (;;) {
            if (++day > kMaxDay) break;
            if (!cal->working(day)) continue;
            if (rem <= perDay) break;
            rem -= perDay;
          }
          resultDay = day;
          resultMin = rem;
        }
      } else {
        long day = day1;
        long long rem = minutes;
        long long avail = std::min(min1, perDay);
        if (cal->working(day) && rem <= avail) {
          resultDay = day;
          resultMin = avail - rem;
        } else {
          if (cal->working(day)) rem -= avail;
          for (;;) {
            if (--day < 1) break;
            if (!cal->working(day)) continue;
            if (rem <= perDay) break;
            rem -= perDay;
          }
          resultDay = day;
          resultMin = perDay - rem;
        }
      }
      if (resultDay < 1 || resultDay > kMaxDay) {
        err = kErrRange;
        break;
      }
      Analyse(resultDay, *cal, out.data());
      int hh = static_cast<int>(resultMin / 60), mm = static_cast<int>(resultMin % 60);
      char hhmm[4] = {static_cast<char>('0' + hh / 10), static_cast<char>('0' + hh % 10),
                      static_cast<char>('0' + mm / 10), static_cast<char>('0' + mm % 10)};
      std::memcpy(out.data() + 77, hhmm, 4);
      break;
    }
    case 3: {
      if (!point(field(in, 1, 6), field(in, 7, 4), day1, min1)) {
        err = kErrStart;
        break;
      }
      if (!point(field(in, 24, 6), field(in, 30, 4), day2, min2)) {
        err = kErrEnd;
        break;
      }
      long long diff = calendarMode ? calendarPosition(*cal, day2, min2, perDay) - calendarPosition(*cal, day1, min1, perDay)
                                    : (static_cast<long long>(day2) - day1) * kDayMin + (min2 - min1);
      double value = static_cast<double>(diff) / unitMinutes(unit, perDay);
      char b[32] = "";
      bool fits = false;
      for (int decimals = 2; decimals >= 0 && !fits; --decimals) {
        std::snprintf(b, sizeof b, "%8.*f", decimals, value);
        fits = std::strlen(b) == 8;
      }
      if (!fits) {
        err = kErrRange;
        break;
      }
      Analyse(day2, *cal, out.data());
      std::memcpy(out.data() + 81, b, 8);
      break;
    }
    case 4:
      // The analysis (day number at 1-6) of date 1 itself; the time is not read.
      day1 = rt::datecore::ParseYYMMDD(field(in, 1, 6));
      if (day1 == 0) {
        err = kErrStart;
        break;
      }
      Analyse(day1, *cal, out.data());
      break;
    default:
      err = kErrOperation;
  }
  r.sAusgabe = SCString(std::move(out));
  if (err != 0) r.sAusgabe = SCString(96, ' ');
  r.lErgebnis = err;
  return err;
}

// ---------------------------------------------------------------- SCTime

namespace {

long long secondsOf(int y, int mo, int d, int h, int mi, int s) {
  long day = rt::DayNumber(y, mo, d);
  // day 1 = 01.01.1980 = 3652 days after 01.01.1970
  return (static_cast<long long>(day) + 3651) * 86400 + h * 3600LL + mi * 60LL + s;
}

void civil(long long secs, int& y, int& mo, int& d, int& h, int& mi, int& s) {
  long long days = secs >= 0 ? secs / 86400 : (secs - 86399) / 86400;
  long long rest = secs - days * 86400;
  if (!rt::DateOfDay(static_cast<long>(days - 3651), y, mo, d)) y = mo = d = 0;
  h = static_cast<int>(rest / 3600);
  mi = static_cast<int>(rest % 3600 / 60);
  s = static_cast<int>(rest % 60);
}

int readInt(const char*& p, int digitsMin, int digitsMax) {
  int v = 0, n = 0;
  while (n < digitsMax && *p >= '0' && *p <= '9') {
    v = v * 10 + (*p++ - '0');
    ++n;
  }
  return n >= digitsMin ? v : -1;
}

}  // namespace

SCTime::SCTime() {
  rt::DateTime n = rt::Now();
  secs_ = secondsOf(n.year, n.month, n.day, n.hour, n.minute, n.second);
  ok_ = true;
}

SCTime::SCTime(int year, int month, int day, int hour, int minute, int second) {
  ok_ = rt::DayNumber(year, month, day) != 0 && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 && second >= 0 &&
        second < 60;
  if (ok_) secs_ = secondsOf(year, month, day, hour, minute, second);
}

SCTime::SCTime(const char* text) {
  std::string t = trimmed(text ? text : "");
  const char* p = t.c_str();
  int y = -1, mo = -1, d = -1, h = 0, mi = 0, s = 0;
  bool digitsOnly = !t.empty() && t.find_first_not_of("0123456789") == std::string::npos;
  if (digitsOnly && (t.size() == 8 || t.size() == 6)) {
    long day = t.size() == 8 ? rt::datecore::ParseYYYYMMDD(t) : rt::datecore::ParseYYMMDD(t);
    if (day != 0) {
      rt::DateOfDay(day, y, mo, d);
      p += t.size();
    }
  } else {
    d = readInt(p, 1, 2);
    if (d >= 0 && *p == '.') ++p, mo = readInt(p, 1, 2);
    if (mo >= 0 && *p == '.') {
      ++p;
      const char* start = p;
      y = readInt(p, 2, 4);
      if (y >= 0 && p - start == 2) y += y >= 80 ? 1900 : 2000;
      else if (y >= 0 && p - start != 4) y = -1;
    }
    if (y >= 0 && *p == ' ') {
      ++p;
      h = readInt(p, 1, 2);
      if (h >= 0 && *p == ':') ++p, mi = readInt(p, 2, 2);
      else h = mi = -1;
      if (mi >= 0 && *p == ':') ++p, s = readInt(p, 2, 2);
    }
  }
  ok_ = *p == '\0' && y > 0 && h >= 0 && mi >= 0 && s >= 0 && h < 24 && mi < 60 && s < 60 &&
        rt::DayNumber(y, mo, d) != 0;
  if (ok_) secs_ = secondsOf(y, mo, d, h, mi, s);
}

int SCTime::Year() const { int y, mo, d, h, mi, s; civil(secs_, y, mo, d, h, mi, s); return y; }
int SCTime::Month() const { int y, mo, d, h, mi, s; civil(secs_, y, mo, d, h, mi, s); return mo; }
int SCTime::Day() const { int y, mo, d, h, mi, s; civil(secs_, y, mo, d, h, mi, s); return d; }
int SCTime::Hour() const { int y, mo, d, h, mi, s; civil(secs_, y, mo, d, h, mi, s); return h; }
int SCTime::Minute() const { int y, mo, d, h, mi, s; civil(secs_, y, mo, d, h, mi, s); return mi; }
int SCTime::Second() const { int y, mo, d, h, mi, s; civil(secs_, y, mo, d, h, mi, s); return s; }

SCString SCTime::StrDateTime(const char* pattern, long) const {
  int y, mo, d, h, mi, s;
  civil(secs_, y, mo, d, h, mi, s);
  std::tm tm{};
  tm.tm_year = y - 1900;
  tm.tm_mon = mo - 1;
  tm.tm_mday = d;
  tm.tm_hour = h;
  tm.tm_min = mi;
  tm.tm_sec = s;
  long day = rt::DayNumber(y, mo, d);
  tm.tm_wday = day ? rt::WeekdayOfDay(day) % 7 : 0;
  tm.tm_yday = day ? static_cast<int>(day - rt::DayNumber(y, 1, 1)) : 0;
  char buf[512];
  size_t n = std::strftime(buf, sizeof buf, pattern ? pattern : "", &tm);
  return SCString(buf, n);
}

SCString SCTime::StrDateTime(int form) const {
  switch (form) {
    case 1: return StrDateTime("%y%m%d");
    case 4: return StrDateTime("%Y%m%d");
    case 30: return StrDateTime("%H:%M:%S");
    default: return StrDateTime("%d.%m.%Y");
  }
}
