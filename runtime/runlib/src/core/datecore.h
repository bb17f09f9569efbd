// Shared pieces of the date operation (date.cpp) and the time service
// (timeop.cpp): the factory calendar and the date analysis text. Private to
// the runtime library.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../textutil.h"

namespace rt::datecore {

constexpr long kMaxDay = 999999;

// Working days: Monday to Friday except the holidays (weekday holidays only,
// as sorted day numbers).
struct Calendar {
  std::vector<long> holidays;
  bool working(long day) const;
  // Number of working days in [1, day] (0 for day < 1).
  long workingDaysUpTo(long day) const;
};

// The calendar of a code ("" / "0" / "1" = the company calendar) read from
// the INI files of application appl (0 = the running one).
std::shared_ptr<const Calendar> LoadCalendar(const std::string& code, long appl);

// Writes the analysis of `day` into out (96 bytes, blanks elsewhere kept):
// 1-6 day number, 7-14 YYYYMMDD, 16-21 YYYYWW, 22 weekday, 23-31 factory day
// number, 32-34 day of year, 59 quarter.
void Analyse(long day, const Calendar& cal, char* out);

// Day number of a six-digit YYMMDD (century 19 for YY >= 80); 0 when invalid.
long ParseYYMMDD(std::string_view s);
// Day number of an eight-digit YYYYMMDD; 0 when invalid.
long ParseYYYYMMDD(std::string_view s);

bool AllDigits(std::string_view s);
bool AllBlank(std::string_view s);

// Characters pos1 (from 1) to pos1 + len - 1 of a request text.
inline std::string_view field(const std::string& s, int pos1, int len) {
  return std::string_view(s).substr(static_cast<size_t>(pos1 - 1), static_cast<size_t>(len));
}

// Without blanks around.
inline std::string trimmed(std::string_view s) { return text::Trim(s, " "); }

}  // namespace rt::datecore
