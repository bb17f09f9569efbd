// The date operation, the time service and SCTime against a company calendar.
#include <gtest/gtest.h>

#include "erptest/company.h"
#include "runlib/date.h"

namespace {

// Fills input positions (1-based) of a 64-character request.
SCString input(std::initializer_list<std::pair<int, std::string>> fields, size_t width = 64) {
  std::string s(width, ' ');
  for (const auto& [pos, text] : fields) s.replace(static_cast<size_t>(pos - 1), text.size(), text);
  return SCString(s);
}

std::string out(const ACDateOperation& d, int pos, int len) {
  return d.sAusgabe.str().substr(static_cast<size_t>(pos - 1), static_cast<size_t>(len));
}

class Dates : public ::testing::Test {
 protected:
  void SetUp() override {
    // 2026: Good Friday 03.04., Easter Monday 06.04.; the Saturday entry is harmless
    co.Ini("ERP.INI", "[CALENDAR]\nHOLIDAYS=20260403, 20260406;20261226\nHOLIDAYS2027=20270101\n"
                      "[CALENDAR_7]\nHOLIDAYS=20260316\n");
    appl = co.App("TEST");
    op.Init(appl);
  }
  long run(long code, SCString in, long calendar = 0) {
    op.lFunktion = code;
    op.lParameter = calendar;
    op.sEingabe = std::move(in);
    return op.Function(-1);
  }
  erptest::TestCompany co;
  long appl = 0;
  ACDateOperation op;
};

TEST_F(Dates, DayNumbers) {
  struct Case {
    const char* date;
    const char* day;
  } cases[] = {
      {"19800101", "000001"}, {"19800229", "000060"}, {"20000101", "007306"},
      {"20260316", "016877"}, {"47171126", "999999"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(run(10, input({{7, c.date}})), 0) << c.date;
    EXPECT_EQ(out(op, 1, 6), c.day) << c.date;
    ASSERT_EQ(run(0, input({{1, c.day}})), 0) << c.day;
    EXPECT_EQ(out(op, 7, 8), c.date) << c.day;
  }
  EXPECT_EQ(run(10, input({{7, "47171127"}})), 1);  // beyond the last day number
  EXPECT_EQ(run(3, input({{1, " 16877"}})), 0);  // " " + five digits
  EXPECT_EQ(out(op, 7, 8), "20260316");
  EXPECT_EQ(run(6, input({{1, "16877"}})), 0);
  EXPECT_EQ(out(op, 7, 8), "20260316");
  EXPECT_EQ(run(0, input({{1, "     0"}})), 2);
  EXPECT_EQ(run(0, input({{1, "  12x4"}})), 2);
  EXPECT_EQ(op.sAusgabe, SCString(96, ' '));  // blank after an error
}

TEST_F(Dates, AnalysisOfADate) {
  // Monday 16.03.2026, six-digit input at 9-14
  ASSERT_EQ(run(10, input({{9, "260316"}})), 0);
  EXPECT_EQ(op.sAusgabe.GetLength(), 96);
  EXPECT_EQ(out(op, 7, 8), "20260316");
  EXPECT_EQ(out(op, 16, 6), "202612");  // ISO week 12
  EXPECT_EQ(out(op, 22, 1), "1");       // Monday
  EXPECT_NE(std::stol(out(op, 23, 9)), 0);
  EXPECT_EQ(out(op, 32, 3), "075");     // day of the year
  EXPECT_EQ(out(op, 59, 1), "1");       // quarter
  // Saturday and a holiday are no working days
  ASSERT_EQ(run(10, input({{7, "20260321"}})), 0);
  EXPECT_EQ(out(op, 22, 1), "6");
  EXPECT_EQ(out(op, 23, 9), "000000000");
  ASSERT_EQ(run(10, input({{7, "20260403"}})), 0);
  EXPECT_EQ(out(op, 23, 9), "000000000");
  // the factory day number counts working days: Thursday 02.04. -> Tuesday 07.04. is one step
  ASSERT_EQ(run(10, input({{7, "20260402"}})), 0);
  long thu = std::stol(out(op, 23, 9));
  ASSERT_EQ(run(10, input({{7, "20260407"}})), 0);
  EXPECT_EQ(std::stol(out(op, 23, 9)), thu + 1);
  // the century of six-digit dates
  ASSERT_EQ(run(10, input({{9, "791231"}})), 0);
  EXPECT_EQ(out(op, 7, 8), "20791231");
  ASSERT_EQ(run(10, input({{9, "800101"}})), 0);
  EXPECT_EQ(out(op, 7, 8), "19800101");
}

TEST_F(Dates, WeeksOverAYearEnd) {
  struct Case {
    const char* date;
    const char* week;
  } cases[] = {
      {"20261231", "202653"}, {"20270103", "202653"}, {"20270104", "202701"},  // 2026 has 53 weeks
      {"20241230", "202501"}, {"20210101", "202053"}, {"20230101", "202252"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(run(10, input({{7, c.date}})), 0) << c.date;
    EXPECT_EQ(out(op, 16, 6), c.week) << c.date;
  }
  struct WeekCase {
    long code;
    int pos;
    const char* week;
    const char* date;
  } weeks[] = {
      {22, 16, "202653", "20261228"}, {21, 16, "202653", "20270103"},  // first / last day
      {22, 18, "2501", "20241230"},   {21, 18, "2501", "20250105"},    // YYWW at 18-21
      {22, 16, "202612", "20260316"},
  };
  for (const auto& w : weeks) {
    ASSERT_EQ(run(w.code, input({{w.pos, w.week}})), 0) << w.week;
    EXPECT_EQ(out(op, 7, 8), w.date) << w.code << " " << w.week;
  }
  EXPECT_EQ(run(22, input({{16, "202553"}})), 3);  // 2025 has 52 weeks
  EXPECT_EQ(run(22, input({{16, "202600"}})), 3);
  EXPECT_EQ(run(21, input({{16, "      "}})), 3);
}

TEST_F(Dates, CalendarAndWorkingDays) {
  struct Case {
    long code;
    const char* date;
    const char* days;
    const char* result;
  } cases[] = {
      {51, "20260227", "2", "20260301"},         // calendar days over a month end
      {52, "20260301", "2", "20260227"},
      {51, "20261231", "1", "20270101"},
      {51, "20260316", "   12.000", "20260328"}, // a formatted number, decimals cut
      {51, "20260316", "-1", "20260315"},        // negative: the other way
      {61, "20260320", "1", "20260323"},         // Friday + 1 working day: over the weekend
      {61, "20260402", "1", "20260407"},         // Thursday + 1: over Good Friday, weekend, Easter Monday
      {62, "20260407", "1", "20260402"},
      {61, "20260321", "1", "20260323"},         // from a Saturday
      {61, "20260316", "0", "20260316"},
      {61, "20260316", "5", "20260323"},
      {62, "20260323", "5", "20260316"},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(run(c.code, input({{7, c.date}, {44, c.days}})), 0) << c.code << " " << c.date;
    EXPECT_EQ(out(op, 7, 8), c.result) << c.code << " " << c.date << " " << c.days;
  }
  EXPECT_EQ(run(51, input({{7, "20260316"}, {44, "abc"}})), 4);
  EXPECT_EQ(run(52, input({{7, "19800101"}, {44, "1"}})), 5);  // before the first day
  // another calendar: calendar 7 knows only 16.03.2026 as a holiday
  ASSERT_EQ(run(61, input({{7, "20260313"}, {44, "1"}}), 7), 0);
  EXPECT_EQ(out(op, 7, 8), "20260317");
  ASSERT_EQ(run(61, input({{7, "20260402"}, {44, "1"}}), 7), 0);
  EXPECT_EQ(out(op, 7, 8), "20260403");  // Good Friday works there
  // a calendar number without its own section is the company calendar
  ASSERT_EQ(run(61, input({{7, "20260402"}, {44, "1"}}), 9), 0);
  EXPECT_EQ(out(op, 7, 8), "20260407");
  EXPECT_TRUE(rt::IsWorkingDay(rt::DayNumber(2026, 4, 2), "", appl));
  EXPECT_FALSE(rt::IsWorkingDay(rt::DayNumber(2026, 4, 6), "", appl));
}

TEST_F(Dates, MonthEndAndValidity) {
  struct Case {
    const char* date;
    const char* end;
  } cases[] = {{"20240210", "20240229"}, {"20250210", "20250228"}, {"20260430", "20260430"}, {"20261201", "20261231"}};
  for (const auto& c : cases) {
    ASSERT_EQ(run(70, input({{7, c.date}})), 0);
    EXPECT_EQ(out(op, 7, 8), c.end) << c.date;
  }
  const std::pair<const char*, long> validity[] = {
      {"20240229", 0}, {"20250229", 1}, {"20260431", 1}, {"20261301", 1}, {"20260100", 1},
      {"99999999", 1}, {"00000000", 1}, {"19791231", 1}, {"2026031x", 1}, {"        ", 1},
  };
  for (const auto& [date, err] : validity) {
    EXPECT_EQ(run(100, input({{7, date}})), err) << date;
    EXPECT_EQ(op.lFehler, err);
  }
  EXPECT_EQ(run(42, input({})), 9);
}

TEST_F(Dates, BadHolidayEntryIsReported) {
  co.Ini("ERP.INI", "[CALENDAR]\nHOLIDAYS=20260406,2026-12-25\n");
  ASSERT_EQ(run(61, input({{7, "20260402"}, {44, "2"}})), 0);
  EXPECT_EQ(out(op, 7, 8), "20260407");  // the good entry still counts
  auto log = co.Captured("syslog");
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].text.find("2026-12-25"), std::string::npos);
}

// ---- time service ----

class TimeOp : public Dates {
 protected:
  long time(long operation, long mode, long variant, SCString in) {
    t.appl = static_cast<unsigned long>(appl);
    t.lOperation = operation;
    t.lModus = mode;
    t.lVariante = variant;
    t.sEingabe = std::move(in);
    return SvcTimeOperation(t);
  }
  std::string res(int pos, int len) { return t.sAusgabe.str().substr(static_cast<size_t>(pos - 1), static_cast<size_t>(len)); }
  EASvcTimeOperation t;
};

TEST_F(TimeOp, AddAndSubtract) {
  struct Case {
    long op, mode;
    const char* start;  // YYMMDDHHMM
    const char* amount;
    const char* unit;
    const char* hours;  // per day
    const char* date;
    const char* time;
  } cases[] = {
      {1, 0, "2603162400", "3", "T", "", "20260319", "2400"},    // end of day + 3 days
      {1, 0, "260316", "4", "T", "", "20260319", "2400"},        // 0000 + 4 days ends on the 19th
      {1, 0, "2603161000", "20", "H", "", "20260317", "0600"},
      {1, 0, "2603161000", "90", "M", "", "20260316", "1130"},
      {2, 0, "260316", "2", "T", "", "20260314", "0000"},        // subtraction: the later day at 0000
      {2, 0, "2603161000", "    1.50000", "H", "", "20260316", "0830"},
      {1, 1, "2603202400", "1", "T", "", "20260323", "2400"},    // working days: Friday -> Monday
      {1, 2, "2604022400", "1", "T", "", "20260407", "2400"},    // over Easter
      {2, 2, "2604070000", "1", "T", "", "20260402", "0000"},
      {1, 2, "2603160600", "4", "H", "    8.00", "20260317", "0200"},  // 8-hour days
      {1, 2, "2603200700", "3", "H", "    8.00", "20260323", "0200"},  // Friday 7:00 + 3h
  };
  for (const auto& c : cases) {
    std::string s = c.start;
    SCString in = input({{1, s.substr(0, 6)}, {7, s.size() > 6 ? s.substr(6) : ""}, {11, c.amount}, {23, c.unit},
                         {56, c.hours}, {64, "0"}},
                        65);
    ASSERT_EQ(time(c.op, c.mode, 1, in), 0) << c.start << " " << c.amount << c.unit;
    EXPECT_EQ(res(7, 8), c.date) << c.start << " " << c.op << " " << c.amount << c.unit;
    EXPECT_EQ(res(78, 4), c.time) << c.start << " " << c.op << " " << c.amount << c.unit;
  }
  // the result's day number is in the output, as the date operation gives it
  ASSERT_EQ(time(1, 0, 1, input({{1, "260316"}, {7, "2400"}, {11, "1"}, {23, "T"}}, 65)), 0);
  EXPECT_EQ(res(1, 6), "016878");
  // operation 2 may carry its point in 24-33
  ASSERT_EQ(time(2, 0, 1, input({{24, "2603160000"}, {11, "1"}, {23, "T"}}, 65)), 0);
  EXPECT_EQ(res(7, 8), "20260315");
}

TEST_F(TimeOp, DurationsOnTheClockAndOnTheCalendar) {
  struct Case {
    long mode;
    const char* from;
    const char* to;
    const char* unit;
    const char* hours;
    const char* calendarCode;
    double value;
  } cases[] = {
      {0, "2603160800", "2603161630", "H", "", "", 8.5},
      {0, "2603160800", "2603161630", "M", "", "", 510},
      {0, "2603160800", "2603161630", "I", "", "", 850},
      {0, "2603200000", "2603232400", "T", "", "", 4},
      {0, "2603161000", "2603160800", "H", "", "", -2},
      {2, "2603200000", "2603232400", "H", "    8.00", "", 16},  // Fri + Mon, the weekend does not count
      {2, "2604012400", "2604072400", "H", "    8.00", "", 16},  // Thursday and Tuesday of Easter week
      {2, "2603200000", "2603232400", "T", "    8.00", "", 2},
      {2, "2603130000", "2603172400", "H", "   24.00", "7", 48},  // calendar code 7: 16.03. is free
  };
  for (const auto& c : cases) {
    std::string f = c.from, to = c.to;
    SCString in = input({{1, f.substr(0, 6)}, {7, f.substr(6)}, {23, c.unit}, {24, to.substr(0, 6)},
                         {30, to.substr(6)}, {34, c.calendarCode}, {56, c.hours}, {64, "0"}},
                        65);
    ASSERT_EQ(time(3, c.mode, *c.calendarCode ? 2 : 1, in), 0) << c.from << " " << c.to;
    EXPECT_DOUBLE_EQ(std::stod(res(82, 8)), c.value) << c.from << "-" << c.to << " " << c.unit;
  }
}

TEST_F(TimeOp, Errors) {
  EXPECT_EQ(time(1, 0, 1, input({{1, "261316"}, {11, "1"}, {23, "T"}}, 65)), 1);
  EXPECT_EQ(time(1, 0, 1, input({{1, "260316"}, {7, "2401"}, {11, "1"}, {23, "T"}}, 65)), 1);
  EXPECT_EQ(time(1, 0, 1, input({{1, "260316"}, {11, "x1"}, {23, "T"}}, 65)), 3);
  EXPECT_EQ(time(3, 0, 1, input({{1, "260316"}, {23, "H"}, {24, "000000"}}, 65)), 2);
  EXPECT_EQ(time(1, 2, 1, input({{1, "260316"}, {11, "1"}, {23, "T"}, {56, "   30.00"}}, 65)), 6);
  EXPECT_EQ(time(7, 0, 1, input({{1, "260316"}}, 65)), 9);
  EXPECT_EQ(t.sAusgabe, SCString(96, ' '));
}

// ---- SCTime ----

TEST_F(Dates, SCTimeTextsAndShift) {
  rt::PinNow({2026, 3, 16, 9, 5, 7});
  SCTime now;
  EXPECT_EQ(now.StrDateTime("%Y-%m-%dT%H:%M:%S", 0), "2026-03-16T09:05:07");
  EXPECT_EQ(now.StrDateTime(30), "09:05:07");
  EXPECT_EQ(now.StrDateTime(1), "260316");
  EXPECT_EQ(now.StrDateTime(4), "20260316");
  SCTime d("16.03.2026");
  ASSERT_TRUE(d.IsCorrectConstructed());
  d.Shift(4 * 604800);
  EXPECT_EQ(d.StrDateTime(4), "20260413");
  EXPECT_EQ(d.StrDateTime("%A"), "Monday");
  SCTime shortYear("01.02.99 13:45");
  ASSERT_TRUE(shortYear.IsCorrectConstructed());
  EXPECT_EQ(shortYear.StrDateTime("%d.%m.%Y %H:%M"), "01.02.1999 13:45");
  EXPECT_LT(shortYear.Time(), d.Time());
  for (const char* bad : {"31.02.2026", "16.3", "", "16.03.2026 25:00", "x", "1603202"})
    EXPECT_FALSE(SCTime(bad).IsCorrectConstructed()) << bad;
  EXPECT_TRUE(SCTime("20260316").IsCorrectConstructed());
}

}  // namespace
