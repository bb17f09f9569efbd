// The date operation ACDateOperation, the factory calendar and the date
// arithmetic behind them (day numbers, ISO weeks).
#include "runlib/date.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

#include "datecore.h"
#include "runlib/company.h"
#include "runlib/ini.h"
#include "runlib/prot.h"

namespace {

// Days since 01.01.1970 of a civil date (proleptic Gregorian calendar).
constexpr long long daysFromCivil(long long y, unsigned m, unsigned d) {
  y -= m <= 2;
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

constexpr void civilFromDays(long long z, int& y, int& m, int& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (m <= 2));
}

constexpr long long kDay0 = daysFromCivil(1979, 12, 31);

bool leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
  static const int dm[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap(y) ? 29 : dm[m - 1];
}

int digitsValue(std::string_view s) {
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

void put(char* out, int pos1, const char* text) { std::memcpy(out + pos1 - 1, text, std::strlen(text)); }

using rt::datecore::field;
using rt::datecore::trimmed;

// Monday of ISO week 1 of a year, as a day number (may be <= 0 for 1980).
long firstMonday(int year) {
  long jan4 = static_cast<long>(daysFromCivil(year, 1, 4) - kDay0);
  return jan4 - (rt::WeekdayOfDay(jan4) - 1);
}

int weeksInYear(int year) {
  // a year has 53 weeks when it starts on a Thursday, or is a leap year starting on a Wednesday
  long jan1 = static_cast<long>(daysFromCivil(year, 1, 1) - kDay0);
  int wd = rt::WeekdayOfDay(jan1 + 7000);  // keep the modulo on positive numbers
  return wd == 4 || (wd == 3 && leap(year)) ? 53 : 52;
}

// ---- calendars ----

struct CalendarCache {
  struct Recent {
    unsigned long generation = 0;
    std::chrono::steady_clock::time_point at;
    std::shared_ptr<const rt::datecore::Calendar> calendar;
  };
  std::mutex mu;
  std::map<std::string, std::shared_ptr<const rt::datecore::Calendar>> byText;  // parsed holiday lists
  std::map<std::string, Recent> recent;  // application + code -> calendar
};

CalendarCache& calendarCache() {
  static CalendarCache& c = *new CalendarCache;
  return c;
}

// Collects the HOLIDAYS* values of a section; false when the section has no entry at all.
bool holidayText(const std::string& section, std::string& text) {
  text.clear();
  bool any = false;
  for (long i = 1;; ++i) {
    SCString key, value;
    if (IniQueryEntry(section.c_str(), i, key, value) != 0) break;
    any = true;
    SCString up = key;
    up.MakeUpper();
    if (up.str().rfind("HOLIDAYS", 0) == 0) {
      text += value.str();
      text += ';';
    }
  }
  return any;
}

std::shared_ptr<const rt::datecore::Calendar> parseCalendar(const std::string& section, const std::string& text) {
  auto cal = std::make_shared<rt::datecore::Calendar>();
  std::string bad;
  size_t i = 0;
  while (i < text.size()) {
    size_t b = text.find_first_not_of(" ,;\t", i);
    if (b == std::string::npos) break;
    size_t e = text.find_first_of(" ,;\t", b);
    if (e == std::string::npos) e = text.size();
    std::string_view item(text.data() + b, e - b);
    long day = rt::datecore::ParseYYYYMMDD(item);
    if (day == 0) {
      bad += (bad.empty() ? "" : ", ") + std::string(item);
    } else if (rt::WeekdayOfDay(day) <= 5) {
      cal->holidays.push_back(day);
    }
    i = e;
  }
  std::sort(cal->holidays.begin(), cal->holidays.end());
  cal->holidays.erase(std::unique(cal->holidays.begin(), cal->holidays.end()), cal->holidays.end());
  if (!bad.empty())
    SCSysLog::Output(("factory calendar [" + section + "]: not a date YYYYMMDD: " + bad).c_str(), "CALENDAR", 1, 0);
  return cal;
}

}  // namespace

namespace rt {

long DayNumber(int year, int month, int day) {
  if (!IsValidDate(year, month, day)) return 0;
  long long n = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kDay0;
  return n >= 1 && n <= datecore::kMaxDay ? static_cast<long>(n) : 0;
}

bool DateOfDay(long dayNumber, int& year, int& month, int& day) {
  if (dayNumber < 1 || dayNumber > datecore::kMaxDay) return false;
  civilFromDays(kDay0 + dayNumber, year, month, day);
  return true;
}

bool IsValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

void IsoWeek(int year, int month, int day, int& weekYear, int& week) {
  long n = static_cast<long>(daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kDay0);
  weekYear = year;
  if (n < firstMonday(year)) weekYear = year - 1;
  else if (n >= firstMonday(year + 1)) weekYear = year + 1;
  week = static_cast<int>((n - firstMonday(weekYear)) / 7 + 1);
}

bool IsWorkingDay(long dayNumber, const std::string& calendar, long appl) {
  return datecore::LoadCalendar(calendar, appl)->working(dayNumber);
}

namespace datecore {

bool Calendar::working(long day) const {
  return WeekdayOfDay(day) <= 5 && !std::binary_search(holidays.begin(), holidays.end(), day);
}

long Calendar::workingDaysUpTo(long day) const {
  if (day < 1) return 0;
  // day 0 (31.12.1979) is a Monday: count Monday..Friday in [0, day], minus day 0
  long full = (day + 1) / 7, rest = (day + 1) % 7;
  long weekdays = full * 5 + std::min(rest, 5L) - 1;
  long hol = static_cast<long>(std::upper_bound(holidays.begin(), holidays.end(), day) - holidays.begin());
  return weekdays - hol;
}

std::shared_ptr<const Calendar> LoadCalendar(const std::string& codeIn, long appl) {
  std::string code = trimmed(codeIn);
  long who = appl != 0 ? appl : CurrentAppl();
  auto& cache = calendarCache();
  // A calendar read for an application is kept for a second (or until this
  // process writes INI files): date loops stay cheap, edits are seen soon.
  std::string useKey = std::to_string(who) + '\n' + code;
  unsigned long gen = IniGeneration();
  auto now = std::chrono::steady_clock::now();
  {
    std::lock_guard<std::mutex> g(cache.mu);
    auto it = cache.recent.find(useKey);
    if (it != cache.recent.end() && it->second.generation == gen && now - it->second.at < std::chrono::seconds(1))
      return it->second.calendar;
  }
  std::optional<ApplScope> scope;
  if (who != 0 && who != CurrentAppl() && ApplFind(who)) scope.emplace(who);
  std::string section = "CALENDAR";
  std::string text;
  bool company = code.empty() || code == "0" || code == "1";
  if (company || !holidayText("CALENDAR_" + code, text)) holidayText(section, text);
  else section = "CALENDAR_" + code;
  std::string key = section + '\n' + text;
  std::shared_ptr<const Calendar> cal;
  {
    std::lock_guard<std::mutex> g(cache.mu);
    auto it = cache.byText.find(key);
    if (it != cache.byText.end()) cal = it->second;
  }
  if (!cal) {
    cal = parseCalendar(section, text);
    std::lock_guard<std::mutex> g(cache.mu);
    cal = cache.byText.emplace(key, cal).first->second;
  }
  std::lock_guard<std::mutex> g(cache.mu);
  if (cache.recent.size() > 256) cache.recent.clear();  // ended applications leave entries behind
  cache.recent[useKey] = {gen, now, cal};
  return cal;
}

void Analyse(long day, const Calendar& cal, char* out) {
  int y, m, d;
  DateOfDay(day, y, m, d);
  int wy, wk;
  IsoWeek(y, m, d, wy, wk);
  char b[40];
  std::snprintf(b, sizeof b, "%06ld%04d%02d%02d", day, y, m, d);
  put(out, 1, b);
  std::snprintf(b, sizeof b, "%04d%02d%d%09ld", wy, wk, WeekdayOfDay(day),
                cal.working(day) ? cal.workingDaysUpTo(day) : 0L);
  put(out, 16, b);
  long doy = day - (static_cast<long>(daysFromCivil(y, 1, 1) - kDay0) - 1);
  std::snprintf(b, sizeof b, "%03ld", doy);
  put(out, 32, b);
  out[58] = static_cast<char>('0' + (m - 1) / 3 + 1);
}

bool AllDigits(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool AllBlank(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c == ' '; });
}

long ParseYYMMDD(std::string_view s) {
  if (s.size() != 6 || !AllDigits(s)) return 0;
  int yy = digitsValue(s.substr(0, 2));
  return DayNumber(yy >= 80 ? 1900 + yy : 2000 + yy, digitsValue(s.substr(2, 2)), digitsValue(s.substr(4, 2)));
}

long ParseYYYYMMDD(std::string_view s) {
  if (s.size() != 8 || !AllDigits(s)) return 0;
  return DayNumber(digitsValue(s.substr(0, 4)), digitsValue(s.substr(4, 2)), digitsValue(s.substr(6, 2)));
}

}  // namespace datecore
}  // namespace rt

// ---------------------------------------------------------------- ACDateOperation

namespace {

constexpr long kErrDate = 1, kErrDayNumber = 2, kErrWeek = 3, kErrDays = 4, kErrRange = 5, kErrFunction = 9;

// The input date: YYYYMMDD at 7-14 or YYMMDD at 9-14; 0 when invalid.
long inputDate(const std::string& in) {
  std::string_view full = field(in, 7, 8);
  if (rt::datecore::AllDigits(full)) return rt::datecore::ParseYYYYMMDD(full);
  if (rt::datecore::AllBlank(field(in, 7, 2))) return rt::datecore::ParseYYMMDD(field(in, 9, 6));
  return 0;
}

// A number of days at 44-52: blank = 0; decimals are cut off.
bool inputDays(const std::string& in, long& days) {
  std::string t = trimmed(field(in, 44, 9));
  days = 0;
  if (t.empty()) return true;
  const char* b = t.data();
  if (*b == '+') ++b;
  double v = 0;
  auto r = std::from_chars(b, t.data() + t.size(), v);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size() || std::fabs(v) > rt::datecore::kMaxDay) return false;
  days = static_cast<long>(std::trunc(v));
  return true;
}

}  // namespace

ACDateOperation::ACDateOperation() : sEingabe(64, ' '), sAusgabe(96, ' ') {}

long ACDateOperation::Init(long applHandle) {
  appl = static_cast<unsigned long>(applHandle);
  sEingabe = SCString(64, ' ');
  sAusgabe = SCString(96, ' ');
  lFehler = 0;
  return 0;
}

long ACDateOperation::Function(long codeArg) {
  using namespace rt::datecore;
  long code = codeArg < 0 ? lFunktion : codeArg;
  std::string in = sEingabe.str();
  in.resize(96, ' ');
  std::string out(96, ' ');
  long err = 0;
  long day = 0;
  auto cal = LoadCalendar(lParameter <= 1 ? std::string() : std::to_string(lParameter), static_cast<long>(appl));
  switch (code) {
    case 0:
    case 3:
    case 6: {
      std::string t = trimmed(field(in, 1, 6));
      day = AllDigits(t) ? std::atol(t.c_str()) : 0;
      if (day < 1 || day > kMaxDay) err = kErrDayNumber;
      break;
    }
    case 10:
    case 100:
      day = inputDate(in);
      if (day == 0) err = kErrDate;
      break;
    case 21:
    case 22: {
      int year = 0, week = 0;
      if (AllDigits(field(in, 16, 6))) {
        year = std::atoi(std::string(field(in, 16, 4)).c_str());
        week = std::atoi(std::string(field(in, 20, 2)).c_str());
      } else if (AllBlank(field(in, 16, 2)) && AllDigits(field(in, 18, 4))) {
        int yy = std::atoi(std::string(field(in, 18, 2)).c_str());
        year = yy >= 80 ? 1900 + yy : 2000 + yy;
        week = std::atoi(std::string(field(in, 20, 2)).c_str());
      }
      if (year < 1980 || year > 4716 || week < 1 || week > weeksInYear(year)) {
        err = kErrWeek;
        break;
      }
      day = firstMonday(year) + (week - 1) * 7 + (code == 21 ? 6 : 0);
      if (day < 1 || day > kMaxDay) err = kErrRange;
      break;
    }
    case 51:
    case 52:
    case 61:
    case 62: {
      day = inputDate(in);
      long n = 0;
      if (day == 0) {
        err = kErrDate;
      } else if (!inputDays(in, n)) {
        err = kErrDays;
      } else if (code == 51 || code == 52) {
        day += code == 51 ? n : -n;
        if (day < 1 || day > kMaxDay) err = kErrRange;
      } else {
        if (code == 62) n = -n;
        long step = n < 0 ? -1 : 1;
        for (long left = n < 0 ? -n : n; left > 0 && err == 0;) {
          day += step;
          if (day < 1 || day > kMaxDay) err = kErrRange;
          else if (cal->working(day)) --left;
        }
      }
      break;
    }
    case 70: {
      day = inputDate(in);
      if (day == 0) {
        err = kErrDate;
        break;
      }
      int y, m, d;
      rt::DateOfDay(day, y, m, d);
      day = rt::DayNumber(y, m, daysInMonth(y, m));
      if (day == 0) err = kErrRange;
      break;
    }
    default:
      err = kErrFunction;
  }
  if (err == 0) Analyse(day, *cal, out.data());
  sAusgabe = SCString(std::move(out));
  lFehler = err;
  return err;
}
