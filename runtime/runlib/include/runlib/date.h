// Dates and times of the runtime: the date operation ACDateOperation, the
// time service SvcTimeOperation with its request EASvcTimeOperation, the
// time value SCTime, and the factory calendar they share.
//
// Day numbers count days since 31.12.1979: 01.01.1980 is day 1. Supported
// dates run from 01.01.1980 to the day 999999 (year 4717); other dates are
// errors. Weekdays are 1 Monday ... 7 Sunday; weeks are ISO weeks (Monday to
// Sunday; week 1 holds the year's first Thursday). A six-digit date YYMMDD
// gets the century 19 for YY >= 80, else 20.
//
// Factory calendar (which days are working days): Monday to Friday, except
// the holidays of the company INI (ERP.INI, or the module's INI file):
//   [CALENDAR]            the company calendar (calendar number 0 and 1)
//   HOLIDAYS=20261225,20261226,20270101
//   HOLIDAYS2027=...      every key starting with HOLIDAYS is read, so long
//                         lists can be split; dates YYYYMMDD separated by
//                         commas, semicolons or blanks
//   [CALENDAR_<code>]     a further calendar: calendar number n >= 2 reads
//                         [CALENDAR_n], a calendar code c of the time service
//                         (input 34-38) reads [CALENDAR_c]; a calendar without
//                         its own section is the company calendar.
// An entry that is no valid date is skipped and reported once in the system
// log.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "runlib/scstring.h"

// Date operation request. Set the function code and the calendar word, put
// the input into sEingabe (64 characters; positions 1-based), call
// Function(-1); lFehler (also the result) is 0 on success, and sAusgabe
// (96 characters) holds the analysis of the result date:
//   1-6   day number (6 digits)     7-14  date YYYYMMDD (7-10 year, 11-12 month)
//   16-21 ISO week YYYYWW (18-21 YYWW, 20-21 week)
//   22    weekday 1 Mon .. 7 Sun
//   23-31 factory day number (9 digits): the running number of the working
//         day since 01.01.1980, 0 when the date is no working day
//   32-34 day of the year           59    quarter 1-4
// Input dates: YYYYMMDD at 7-14, or YYMMDD at 9-14 (7-8 blank).
// Function codes:
//   0, 3, 6  day number at 1-6 (digits, blanks around allowed) -> that date
//   10       analyse the input date
//   21 / 22  week YYYYWW at 16-21, or YYWW at 18-21 -> the week's last
//            (Sunday) / first (Monday) day
//   51 / 52  input date plus / minus the number of calendar days at 44-52
//   61 / 62  input date plus / minus the number of working days at 44-52:
//            the n-th working day after / before the date (n = 0: the date)
//   70       the last day of the input date's month
//   100      validity of the input date (the analysis is filled too)
// A number of days is read as a number (decimals cut off); a negative number
// reverses the direction.
// lFehler: 1 invalid date, 2 invalid day number, 3 invalid week, 4 invalid
// number of days, 5 result outside the supported dates, 9 unknown function.
// On an error sAusgabe is 96 blanks.
class ACDateOperation {
 public:
  long lFunktion = 0;    // function code
  long lParameter = 0;   // calendar number (0 and 1: the company calendar)
  long lFehler = 0;      // out: 0 = success
  SCString sEingabe;     // input, 64 characters
  SCString sAusgabe;     // output, 96 characters
  unsigned long appl = 0;

  ACDateOperation();
  // Binds the application (its INI files give the calendar) and blanks the texts.
  long Init(long applHandle);
  // Runs function `code`, or lFunktion when code < 0. Returns lFehler.
  long Function(long code = -1);
};

// Time service request. Positions 1-based; the input is 65 characters:
//   1-6   date YYMMDD      7-10  time HHMM (blank = 0000; "2400" = end of day)
//   11-22 amount (a number, decimals allowed)
//   23    unit: T days, H hours, M minutes, I hundredths of an hour; other = hours
//   24-29 second date YYMMDD   30-33 second time HHMM
//   34-38 calendar code (variants 2 and 3)
//   39-40 resource kind, 41-55 resource number (informational)
//   56-63 hours per working day (calendar modes; blank or 0 = 24)
//   64    "0"
// lOperation 1 adds, 2 subtracts the amount to/from date/time 1 (operation 2
// reads date/time 2 when date 1 is blank); 3 gives the time from date/time 1
// to date/time 2 in the unit; 4 analyses date 1 (its day number at 1-6; the
// time is not read).
// lModus 0: a plain 24-hour clock, every day counts. Any other mode (the
// callers use 1 and 2): factory calendar, only working days count, each with
// `hours per day` of working time from 00:00 on; a day amount is that many
// working days.
// lVariante 1: the company calendar; 2 and 3: the calendar of the code at
// 34-38 (the company calendar when blank).
// An addition that ends exactly on a day boundary gives the earlier day at
// 2400, a subtraction the later day at 0000 ("2400 + 1 day" is the next
// day's 2400; "0000 + 1 day" is the same day's 2400).
// Output (96 characters): operations 1/2: the result date's analysis as for
// ACDateOperation at 1-34 and 59, the time HHMM at 78-81 (operation 4: the
// analysis of date 1 only); operation 3: the
// second date's analysis and at 82-89 the duration, right-aligned with up to
// two decimals, negative when date/time 2 lies before date/time 1.
// lErgebnis (also the result): 0 ok, 1 invalid date/time 1, 2 invalid
// date/time 2, 3 invalid amount, 5 result outside the supported dates or too
// wide for 82-89, 6 invalid hours per day, 9 unknown operation.
struct EASvcTimeOperation {
  unsigned long appl = 0;
  long lReserve = 0;
  long lOperation = 0;   // 1 add, 2 subtract, 3 difference
  long lModus = 0;       // 0 24-hour clock, else factory calendar
  long lVariante = 1;    // 1 company calendar, 2/3 calendar code at 34-38
  long lSkala = 100000000;  // not used
  long lErgebnis = 0;    // out
  SCString sEingabe;     // 65 characters
  SCString sAusgabe;     // 96 characters
  EASvcTimeOperation();
};

long SvcTimeOperation(EASvcTimeOperation& request);

// A point in time (civil time of the runtime clock, no time zone).
class SCTime {
 public:
  SCTime();  // now (rt::Now, pinned in tests)
  // "DD.MM.YYYY" or "DD.MM.YY", optionally followed by " HH:MM" or
  // " HH:MM:SS"; also "YYYYMMDD" and "YYMMDD". Check IsCorrectConstructed.
  explicit SCTime(const char* text);
  SCTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
  bool IsCorrectConstructed() const { return ok_; }
  // Seconds since 01.01.1970 00:00 of the civil time (for comparisons).
  long long Time() const { return secs_; }
  void Shift(long long seconds) { secs_ += seconds; }
  // strftime pattern ("%Y-%m-%dT%H:%M:%S"); the flag is not used.
  SCString StrDateTime(const char* pattern, long flag = 0) const;
  // Fixed forms: 1 YYMMDD, 4 YYYYMMDD, 30 "HH:MM:SS"; any other "DD.MM.YYYY".
  SCString StrDateTime(int form) const;
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;

 private:
  long long secs_ = 0;
  bool ok_ = false;
};

namespace rt {
// Day number of a date (0 when the date is not valid or outside the
// supported range) and the date of a day number (false when out of range).
long DayNumber(int year, int month, int day);
bool DateOfDay(long dayNumber, int& year, int& month, int& day);
bool IsValidDate(int year, int month, int day);
// ISO week and its year.
void IsoWeek(int year, int month, int day, int& weekYear, int& week);
// 1 Monday .. 7 Sunday of a day number.
inline int WeekdayOfDay(long dayNumber) { return static_cast<int>(dayNumber % 7) + 1; }
// True when the day is a working day of the calendar (calendar "" or "1" =
// the company calendar) for the INI files of application appl.
bool IsWorkingDay(long dayNumber, const std::string& calendar = "", long appl = 0);
}  // namespace rt
