// Production-order functions through their exports against a throw-away
// company: capacity factor on the factory calendar, other costs of an order,
// first and last line of an order, serial numbers from production.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "erptest/company.h"
#include "erptest/records.h"
#include "hookfn/production.h"
#include "hookrt/classes.h"
#include "runlib/appl.h"
#include "runlib/date.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/globals.h"

namespace {

using erptest::Records;

// GV_rest with the characters these functions read: 61 client of the
// order lines, 66 letter of new lines and feedback records, 106 minutes in
// hundredths of an hour, 107/108 transfer switches.
std::string Rest(char client = 'A', char newLine = 'A', char hundredths = ' ', char s107 = ' ', char s108 = ' ') {
  std::string r(120, ' ');
  r[60] = client;
  r[65] = newLine;
  r[105] = hundredths;
  r[106] = s107;
  r[107] = s108;
  return r;
}

class ProductionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::dd::SetProcessDictionary(nullptr);
    appl = tc.App("HOOKFN");
    SCGlbVar::SetText("GV_rest", 0, Rest());
    SCGlbVar::SetText("GV_datum", 0, "160326");
    SCGlbVar::SetText("GV_termin", 0, "20260316");
    SCGlbVar::SetText("GV_sbkurz", 0, "MM");
    scope = std::make_unique<rt::ApplScope>(appl);
    inst.SetApplHandle(appl);
  }
  void TearDown() override {
    scope.reset();
    SCGlbVar::SetText("GV_rest", 0, "");
  }
  static std::string F(long rt, const std::string& rec, long field) { return Records::Field(rt, rec, field, false); }
  static std::string T(long rt, const std::string& rec, long field) { return Records::Field(rt, rec, field); }
  std::string Boxes() {
    std::string all;
    for (const auto& b : tc.Captured("box")) all += b.data.at("key") + "(" + b.data.at("params") + ");";
    return all;
  }

  erptest::TestCompany tc;
  Records recs{tc};
  long appl = 0;
  std::unique_ptr<rt::ApplScope> scope;
  HookRtInstance inst;
  HookRtDataMWI data;
};

TEST_F(ProductionTest, FunctionsAreExportedByName) {
  for (const char* name : {"FstKapFaktor", "SonstKostFST", "FSTrueckMit1stemLetztemAG", "SerieFST"})
    EXPECT_NE(dlsym(RTLD_DEFAULT, name), nullptr) << name;
}

// ---------------------------------------------------------------- capacity

class CapacityTest : public ProductionTest {
 protected:
  void SetUp() override {
    ProductionTest::SetUp();
    // Lathe of the own plant (8 hours a day, company calendar) with a
    // machine group of the second plant as alternate (16 hours for 2
    // machines).
    centre = erptest::Record(9, {{16, "MA"}, {3, "DREH1"}, {24, "1"}, {20, "8"}, {57, "2"}, {46, "GRP1"}});
    recs.Raw(9, centre);
    recs.Rec(9, {{16, "MG"}, {3, "GRP1"}, {24, "1"}, {20, "16"}, {19, "2"}, {57, "2"}});
  }
  // Friday 20.03.2026 08:00 to Tuesday 24.03.2026 16:00, 4 hours.
  SCString Line(std::initializer_list<std::pair<long, std::string>> more = {}) {
    erptest::FieldValues v{{1, "A"}, {3, "30"}, {6, "1001"}, {7, "10"}, {57, "MA"}, {58, "DREH1"}, {62, "2"},
                           {63, "H"}, {71, "4"}, {14, "2603200800"}, {26, "2603241600"}};
    for (const auto& m : more) v.push_back(m);
    return SCString(erptest::Record(53, v));
  }
  long Factor(SCString& line, long mode = 1, int messages = 0, const std::string& dates = "") {
    return FstKapFaktor(appl, inst, data, mode, messages, line, dates, centre, "MAMG");
  }
  static std::string Minutes(int y, int m, int d, int hh, int mm) {
    char b[32];
    std::snprintf(b, sizeof b, "%08ld", (rt::DayNumber(y, m, d) - 1) * 1440L + hh * 60L + mm);
    return b;
  }
  std::string centre;
};

TEST_F(CapacityTest, TimeServiceGivesTheDayNumberOfADate) {
  // Operation 4: the analysis of date 1; its time is not read.
  EASvcTimeOperation rq;
  rq.appl = static_cast<unsigned long>(appl);
  rq.lOperation = 4;
  rq.sEingabe = SCString("2603209975" + std::string(55, ' '));
  ASSERT_EQ(SvcTimeOperation(rq), 0);
  char day[8];
  std::snprintf(day, sizeof day, "%06ld", rt::DayNumber(2026, 3, 20));
  EXPECT_EQ(rq.sAusgabe.str().substr(0, 14), std::string(day) + "20260320");
  rq.sEingabe = SCString("2613200800" + std::string(55, ' '));
  EXPECT_EQ(SvcTimeOperation(rq), 1);
}

TEST_F(CapacityTest, FactorOverAWeekendAndAHoliday) {
  SCString line = Line();
  ASSERT_EQ(Factor(line), 0);
  const std::string& l = line.str();
  EXPECT_EQ(T(53, l, 120), "DREH1");
  EXPECT_EQ(T(53, l, 121), "GRP1");
  EXPECT_EQ(F(53, l, 122), Minutes(2026, 3, 20, 8, 0));
  EXPECT_EQ(F(53, l, 123), Minutes(2026, 3, 24, 16, 0));
  // Friday after 8:00, Saturday and Sunday add nothing: Monday and Tuesday
  // give 16 hours for 4 hours of demand.
  EXPECT_EQ(F(53, l, 124), "  0.2500");
  // The alternate: 16 hours for 2 machines = 8 a day, times the multiplier 2.
  EXPECT_EQ(F(53, l, 125), "  0.5000");

  // Monday a holiday of the company calendar: 8 hours left.
  tc.Ini("ERP.INI", "[CALENDAR]\nHOLIDAYS=20260323\n");
  line = Line();
  ASSERT_EQ(Factor(line), 0);
  EXPECT_EQ(F(53, line.str(), 124), "  0.5000");
  EXPECT_EQ(F(53, line.str(), 125), "  1.0000");

  // A calendar of the work centre's own code (variant 3 - 0 = 3).
  tc.Ini("ERP.INI", "[CALENDAR]\nHOLIDAYS=20260323\n[CALENDAR_WERK2]\nHOLIDAYS=20260324\n");
  centre = erptest::Record(9, {{16, "MA"}, {3, "DREH1"}, {24, "1"}, {20, "8"}, {57, "0"}, {23, "WERK2"}});
  line = Line();
  ASSERT_EQ(Factor(line), 0);
  EXPECT_EQ(F(53, line.str(), 124), "  0.5000");
  EXPECT_EQ(T(53, line.str(), 121), "");
}

TEST_F(CapacityTest, LinesThatDoNotQualify) {
  const std::string filled(62, '#');
  auto prefilled = [&](std::initializer_list<std::pair<long, std::string>> more) {
    SCString l = Line(more);
    l.str().replace(static_cast<size_t>(DDp(rtype::FAZEILE, 120) - 1), 62, filled);
    return l;
  };
  auto results = [](const SCString& l) {
    return l.str().substr(static_cast<size_t>(DDp(rtype::FAZEILE, 120) - 1), 62);
  };
  struct Case {
    const char* what;
    long mode;
    std::initializer_list<std::pair<long, std::string>> fields;
    bool untouched;
  } cases[] = {
      {"another client", 1, {{1, "B"}}, true},
      {"mode 2, status 20", 2, {{3, "20"}}, true},
      {"mode 1, status 10", 1, {{3, "10"}}, false},
      {"finished", 4, {{2, "E"}}, false},
      {"not capacity relevant", 1, {{58, "DREH2"}}, false},
      {"no start date", 1, {{14, "9999990800"}}, false},
      {"zero start date", 1, {{14, "0000000000"}}, false},
  };
  recs.Rec(9, {{16, "MA"}, {3, "DREH2"}, {24, "0"}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    SCString l = prefilled(c.fields);
    SCString before = l;
    EXPECT_EQ(Factor(l, c.mode), 0);
    if (c.untouched) EXPECT_EQ(l.str(), before.str());
    else EXPECT_EQ(results(l), std::string(62, ' '));
  }
}

TEST_F(CapacityTest, ZeroDemandSecondPlantAndDecimalMinutes) {
  // No time demand: both factors 1, start and end written.
  SCString line = Line({{71, "0"}});
  ASSERT_EQ(Factor(line), 0);
  EXPECT_EQ(F(53, line.str(), 124), "       1");
  EXPECT_EQ(F(53, line.str(), 125), "       1");
  EXPECT_EQ(F(53, line.str(), 122), Minutes(2026, 3, 20, 8, 0));

  // A line on the machine group itself: no own work centre, the factor goes
  // to the alternate's field, times the multiplier.
  line = Line({{57, "MG"}, {58, "GRP1"}});
  ASSERT_EQ(Factor(line), 0);
  EXPECT_EQ(T(53, line.str(), 120), "");
  EXPECT_EQ(T(53, line.str(), 121), "GRP1");
  EXPECT_EQ(T(53, line.str(), 124), "");
  EXPECT_EQ(F(53, line.str(), 125), "  0.5000");

  // Minutes in hundredths of an hour: 08:50 is 8 * 60 + 50 * 0.6 = 510.
  SCGlbVar::SetText("GV_rest", 0, Rest('A', 'A', '1'));
  line = Line({{14, "2603200850"}});
  ASSERT_EQ(Factor(line), 0);
  EXPECT_EQ(F(53, line.str(), 122), Minutes(2026, 3, 20, 8, 30));
}

TEST_F(CapacityTest, DatesOfRecord55InMode3) {
  // Field 127 "23": start from field 15, end from field 27 of record 55.
  std::string dates = erptest::Record(55, {{12, "2601010000"}, {15, "2603230000"}, {27, "2603240000"},
                                           {24, "2601020000"}});
  SCString line = Line({{127, "23"}});
  ASSERT_EQ(Factor(line, 3, 0, dates), 0);
  EXPECT_EQ(F(53, line.str(), 122), Minutes(2026, 3, 23, 0, 0));
  EXPECT_EQ(F(53, line.str(), 123), Minutes(2026, 3, 24, 0, 0));
  EXPECT_EQ(F(53, line.str(), 124), "  0.5000");  // Monday: 8 hours
  EXPECT_EQ(T(53, line.str(), 103), "1");
}

TEST_F(CapacityTest, FailuresAndTheirMessages) {
  // The alternate work centre is missing: 7, its results blank, the own kept.
  centre = erptest::Record(9, {{16, "MA"}, {3, "DREH3"}, {24, "1"}, {20, "8"}, {57, "2"}, {46, "FEHLT"}});
  recs.Raw(9, centre);
  SCString line = Line({{58, "DREH3"}});
  EXPECT_EQ(Factor(line, 1, 1), 7);
  EXPECT_EQ(F(53, line.str(), 124), "  0.2500");
  EXPECT_EQ(T(53, line.str(), 121), "");
  EXPECT_EQ(T(53, line.str(), 125), "");
  EXPECT_NE(Boxes().find("F500007(   1001/   10|MA/DREH3"), std::string::npos) << Boxes();

  struct Case {
    const char* what;
    std::initializer_list<std::pair<long, std::string>> fields;
    long rc;
    const char* key;
  } cases[] = {
      {"work centre missing", {{58, "FEHLT"}}, 1, "F500001(   1001/   10|MA/FEHLT"},
      {"bad start", {{14, "2613200800"}}, 2, "F500002(   1001/   10|1"},
      {"bad end", {{26, "2603321600"}}, 3, "F500003(   1001/   10|1"},
      {"bad time", {{26, "2603242600"}}, 4, "F500004(   1001/   10|2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    line = Line(c.fields);
    size_t boxes = tc.Captured("box").size();
    EXPECT_EQ(Factor(line, 1, 0), c.rc);
    EXPECT_EQ(tc.Captured("box").size(), boxes) << "silent without messages";
    if (c.rc != 1) {
      EXPECT_EQ(line.str().substr(static_cast<size_t>(DDp(rtype::FAZEILE, 120) - 1), 62), std::string(62, ' '));
    }
    EXPECT_EQ(Factor(line, 1, 1), c.rc);
    EXPECT_NE(Boxes().find(c.key), std::string::npos) << Boxes();
  }
}

TEST_F(CapacityTest, NegativeTimeAndOversizedFactorGoOn) {
  // End before start: negative available time, factor written as 1, code 5;
  // the alternate is still computed.
  SCString line = Line({{26, "2603190800"}});
  EXPECT_EQ(Factor(line), 5);
  EXPECT_EQ(F(53, line.str(), 124), "       1");
  EXPECT_EQ(F(53, line.str(), 125), "       1");
  EXPECT_EQ(T(53, line.str(), 121), "GRP1");
  // A factor beyond the format N3.4: written as 1, code 6 (it outranks 5).
  line = Line({{71, "99999"}});
  EXPECT_EQ(Factor(line), 6);
  EXPECT_EQ(F(53, line.str(), 124), "       1");
  EXPECT_EQ(F(53, line.str(), 125), "       1");
}

// ---------------------------------------------------------------- other costs

class OtherCostsTest : public ProductionTest {
 protected:
  void SetUp() override {
    ProductionTest::SetUp();
    recs.SetParameter("KOSTEN", std::string(43, ' ') + "FREMDKST");
    NumberRange(100, 999, 1);
    Order(1001, "3030");
    recs.Rec(53, {{1, "A"}, {6, "1001"}, {7, "10"}, {8, "0"}, {3, "30"}});
    recs.Rec(53, {{1, "A"}, {6, "1001"}, {7, "37"}, {8, "0"}, {3, "30"}});
    Order(1002, "3030");
    recs.Rec(53, {{1, "A"}, {6, "1002"}, {7, "10"}, {8, "0"}});
  }
  void NumberRange(long current, long highest, long restart) {
    char b[64];
    std::snprintf(b, sizeof b, "%10ld%10ld%10ld", current, highest, restart);
    recs.SetParameter("NKref1", std::string(30, ' ') + b);
  }
  void Order(long no, const std::string& status, const std::string& done = " ") {
    recs.Rec(40, {{1, std::to_string(no)}, {2, done}, {3, status.substr(0, 2)}, {4, status.substr(2)}, {11, "KST11"},
                  {54, "A54"}, {55, "A55"}});
  }
  // The position text PURINV fills from an invoice position.
  std::string Position(long order) {
    std::string p(330, ' ');
    auto put = [&p](size_t at, const std::string& v) { p.replace(at - 1, v.size(), v); };
    char no[16];
    std::snprintf(no, sizeof no, "%7ld", order);
    put(1, no);
    put(16, "Haertung extern");
    put(66, "F29");
    put(81, "ZM81");
    put(161, "WELLE-20");
    put(186, "   4711");
    put(210, "F10");
    put(235, "GRP8");
    put(270, "20260310");
    put(280, "RE-2026-0815");
    return p;
  }
  long Book(long order, const char* code = "FK001") {
    long unused = 0;
    return SonstKostFST(appl, inst, data, code, Position(order), unused);
  }
  // The line of an order with that line number (field 8 blank or not).
  std::optional<std::string> Line(long order, long no) {
    for (const auto& r : recs.All(53))
      if (Records::Number(53, r, 6) == order && Records::Number(53, r, 7) == no) return r;
    return std::nullopt;
  }
  std::string Header(long no) { return *recs.Find(40, 1, {{1, std::to_string(no)}}); }
  double Current() { return std::stod(recs.Parameter("NKref1")->substr(38, 10)); }
  std::string Error() {
    HookRtError& e = inst.QueryErrorObject();
    std::string s = std::to_string(e.QueryRcGeneral()) + " " + e.QueryPrefixMSG().str();
    for (int i = 1; i <= 2; ++i) s += " " + e.QueryParameter(i).str();
    return s;
  }
};

TEST_F(OtherCostsTest, BooksLineFeedbackAndStatus) {
  tc.Ini("ERP.INI", "[PRDFBK]\nFeldLB-ZM=96\n");
  SCGlbVar::SetText("GV_rest", 0, Rest('A', 'F', ' ', '1', ' '));
  ASSERT_EQ(Book(1001), 0);

  EXPECT_EQ(Current(), 101);
  auto fb = recs.Find(65, 1, {{1, "F"}, {4, "101"}, {5, "0"}});
  ASSERT_TRUE(fb);
  EXPECT_EQ(F(65, *fb, 3), " 1100");  // third transfer switch off by GV_rest 107
  EXPECT_EQ(T(65, *fb, 2), "E");
  EXPECT_EQ(Records::Number(65, *fb, 7), 40);
  EXPECT_EQ(T(65, *fb, 9), "KST11");
  EXPECT_EQ(T(65, *fb, 10), "F10");
  EXPECT_EQ(T(65, *fb, 11), "160326");
  EXPECT_EQ(T(65, *fb, 15), "20260316");
  EXPECT_EQ(T(65, *fb, 17), "00000000");
  EXPECT_EQ(T(65, *fb, 29), "F29");
  EXPECT_EQ(T(65, *fb, 30), "WELLE-20");
  EXPECT_EQ(T(65, *fb, 71), "A54");
  EXPECT_EQ(T(65, *fb, 72), "A55");
  EXPECT_EQ(T(65, *fb, 73), "FREMDKST");
  EXPECT_EQ(T(65, *fb, 76), "MM");
  EXPECT_EQ(T(65, *fb, 100), "FK001");

  // The new line after line 37 is line 40.
  auto line = Line(1001, 40);
  ASSERT_TRUE(line);
  EXPECT_EQ(T(53, *line, 1), "F");
  EXPECT_EQ(T(53, *line, 2), "E");
  EXPECT_EQ(T(53, *line, 3), "60");
  EXPECT_EQ(T(53, *line, 37), "101");
  EXPECT_EQ(T(53, *line, 38), "A55");
  EXPECT_EQ(T(53, *line, 40), "FREMDKST");
  EXPECT_EQ(T(53, *line, 51), "WELLE-20");
  EXPECT_EQ(T(53, *line, 86), "GRP8");
  EXPECT_EQ(T(53, *line, 96), "ZM81");
  EXPECT_EQ(T(53, *line, 117), "Haertung extern");
  EXPECT_EQ(T(53, *line, 119), "F29");
  EXPECT_EQ(T(53, *line, 135), "RE-2026-0815");
  EXPECT_EQ(Records::Number(53, *line, 166), 4711);
  EXPECT_EQ(T(53, *line, 167), "20260310");
  EXPECT_EQ(Records::Number(53, *line, 41), 1);
  EXPECT_EQ(Records::Number(53, *line, 67), 1);

  // The header moved on to 50 and took the feedback date.
  std::string h = Header(1001);
  EXPECT_EQ(T(40, h, 3) + T(40, h, 4), "5050");
  EXPECT_EQ(T(40, h, 9), "160326");

  // Every lock is released: another application locks the header.
  long other = tc.App("TEST");
  SCString rec = erptest::KeyRecord(40, {{1, "1001"}});
  ULONG isn = 0;
  EXPECT_EQ(DbsSelect(other, rtype::FAKOPF, 1, 1, rec, isn), 0u);
  SCString next = erptest::KeyRecord(53, {{6, "1002"}, {7, "10"}, {8, "0"}});
  EXPECT_EQ(DbsSelect(other, rtype::FAZEILE, 1, 1, next, isn), 0u);
}

TEST_F(OtherCostsTest, StatusLimitsAndTheHeaderStep) {
  struct Case {
    const char* status;
    const char* ini;
    long rc;
    const char* after;
  } cases[] = {
      {"5959", "", 0, "5959"},
      {"6060", "", 6, "6060"},
      {"2929", "", 6, "2929"},
      {"4848", "[PRDFBK]\nVzkopf55=y\n", 0, "5555"},
      {"5656", "[PRDFBK]\nVzkopf55=Y\n", 0, "5656"},
      {"4848", "[PRDFBK]\nVzkopf55=N\n", 0, "5050"},
  };
  long no = 2000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.status + std::string(" ") + c.ini);
    tc.Ini("ERP.INI", c.ini);
    ++no;
    Order(no, c.status);
    recs.Rec(53, {{1, "A"}, {6, std::to_string(no)}, {7, "10"}});
    double before = Current();
    EXPECT_EQ(Book(no), c.rc);
    std::string h = Header(no);
    EXPECT_EQ(T(40, h, 3) + T(40, h, 4), c.after);
    if (c.rc == 6) {
      EXPECT_EQ(Error(), "6 ZAG " + std::to_string(no) + " " + std::string(c.status).substr(0, 2));
      EXPECT_EQ(Current(), before);
      EXPECT_FALSE(Line(no, 20));
    } else {
      EXPECT_TRUE(Line(no, 20));
      EXPECT_EQ(T(40, h, 9), std::string(c.status) < "5555" ? "160326" : "");
    }
  }
}

TEST_F(OtherCostsTest, LineNumbersAndTheLastOrderOfTheTable) {
  // Line 40 is followed by 50; the order is the last one of the table, so
  // the select behind its lines finds nothing.
  Order(9000, "3030");
  recs.Rec(53, {{1, "A"}, {6, "9000"}, {7, "40"}, {8, "0"}});
  ASSERT_EQ(Book(9000), 0);
  EXPECT_TRUE(Line(9000, 50));
  EXPECT_EQ(recs.Count(53), 5);
}

TEST_F(OtherCostsTest, NumberRangeStartsAgainAtItsEnd) {
  NumberRange(999, 999, 5);
  ASSERT_EQ(Book(1001), 0);
  EXPECT_EQ(Current(), 5);
  EXPECT_TRUE(recs.Find(65, 1, {{1, "A"}, {4, "5"}, {5, "0"}}));
}

TEST_F(OtherCostsTest, ErrorsWriteNothing) {
  Order(3000, "3030");  // no lines
  Order(3001, "3535", "E");
  recs.Rec(53, {{1, "A"}, {6, "3001"}, {7, "10"}});
  struct Case {
    long order;
    long rc;
    std::string error;
  } cases[] = {
      {4711, 3, "3 ZAG 4711 "},
      {3000, 3, "3 ZAG 3000 "},
      {3001, 4, "4 ZAG 3001 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.order);
    long lines = recs.Count(53);
    EXPECT_EQ(Book(c.order), c.rc);
    EXPECT_EQ(Error(), c.error);
    EXPECT_EQ(recs.Count(53), lines);
    EXPECT_EQ(recs.Count(65), 0);
    EXPECT_EQ(Current(), 100);
  }
}

TEST_F(OtherCostsTest, ReferenceTakenAndRangeMissing) {
  // The next reference exists already: 10, only the range advanced.
  recs.Rec(65, {{1, "A"}, {4, "101"}, {5, "0"}});
  EXPECT_EQ(Book(1001), 10);
  EXPECT_EQ(Error(), "10 ZAG 101 1001");
  EXPECT_EQ(Current(), 101);
  EXPECT_FALSE(Line(1001, 40));
  EXPECT_EQ(T(40, Header(1001), 3) + T(40, Header(1001), 4), "3030");

  // No number range: 9 with the store's status.
  SCString nk = erptest::KeyRecord(1, {{1, "NKref1"}});
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(appl, rtype::PARAMETER, 0, 1, nk, isn), 0u);
  ASSERT_EQ(DbsDelete(appl, rtype::PARAMETER, nk, isn), 0u);
  EXPECT_EQ(Book(1001), 9);
  EXPECT_EQ(inst.QueryErrorObject().QueryRcGeneral(), 9);
  EXPECT_EQ(inst.QueryErrorObject().QueryParameter(1).str(), "1001");
}

TEST_F(OtherCostsTest, HeaderLockedByAnotherApplication) {
  long other = tc.App("TEST");
  SCString rec = erptest::KeyRecord(40, {{1, "1001"}});
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(other, rtype::FAKOPF, 1, 1, rec, isn), 0u);
  EXPECT_EQ(Book(1001), 1);
  EXPECT_EQ(inst.QueryErrorObject().QueryParameter(1).str(), "40");
  EXPECT_EQ(recs.Count(65), 0);
  EXPECT_EQ(Current(), 100);
}

// ---------------------------------------------------------------- first and last line

class FirstLastTest : public ProductionTest {
 protected:
  void SetUp() override {
    ProductionTest::SetUp();
    for (const char* l : {"10", "20", "30"}) recs.Rec(53, {{1, "A"}, {6, "1001"}, {7, "1"}, {8, l}, {3, "45"}});
    recs.Rec(53, {{1, "A"}, {6, "1002"}, {7, "1"}, {8, "10"}, {3, "45"}});
    recs.Rec(53, {{1, "A"}, {6, "1003"}, {7, "1"}, {8, "10"}, {3, "45"}});
    ASSERT_EQ(inst.CreateBuffer("FAKopf", 40), 0);
    ASSERT_EQ(inst.CreateBuffer("FAZeile", 53), 0);
    ASSERT_EQ(inst.CreateBuffer("Param", 1), 0);
  }
  void UseLine(const char* order, const char* line, const char* status = "45", const char* done = " ",
               const char* client = "A") {
    std::string l = erptest::Record(53, {{1, client}, {6, order}, {7, "1"}, {8, line}, {3, status}, {2, done}});
    ASSERT_EQ(inst.BufSetStringAtPIS("FAZeile", 1, -1, l), 0);
  }
  long Ask(const char* check, long& client, long& pos, SCString& flags, long reselect = 0) {
    SCString unused, c(check), third("Param"), head("FAKopf"), line("FAZeile");
    client = pos = -7;
    flags = "x";
    return FSTrueckMit1stemLetztemAG(appl, inst, data, unused, c, third, head, line, reselect, client, pos, flags);
  }
};

TEST_F(FirstLastTest, FirstMiddleLastAndOnlyLine) {
  struct Case {
    const char* order;
    const char* line;
    const char* check;
    long pos;
  } cases[] = {
      {"1001", "10", " ", 1}, {"1001", "20", " ", 0}, {"1001", "30", " ", 9}, {"1002", "10", " ", 9},
      {"1003", "10", " ", 9},  // the last record of the index
      {"1001", "10", "9", 0},  // forwards only
      {"1001", "30", "1", 0},  // backwards only
      {"1001", "20", "1", 0}, {"1001", "10", "1", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.order) + "/" + c.line + "/" + c.check);
    UseLine(c.order, c.line);
    long client = 0, pos = 0;
    SCString flags;
    EXPECT_EQ(Ask(c.check, client, pos, flags), 0);
    EXPECT_EQ(client, 0);
    EXPECT_EQ(pos, c.pos);
    EXPECT_EQ(flags.str(), std::string(10, ' '));
  }
}

TEST_F(FirstLastTest, ProductFlagsOfTheLastLine) {
  ASSERT_EQ(inst.BufSetField("FAKopf", 29, SCString("1")), 0);
  struct Case {
    const char* status;
    const char* done;
    const char* threshold;
    const char* ini;
    char flag;
  } cases[] = {
      {"45", "E", "  ", "[PRDFBK]\nERZEUGNIS_MIT_L_AG=Y\n", '9'},
      {"65", "E", "  ", "[PRDFBK]\nERZEUGNIS_MIT_L_AG=Y\n", ' '},
      {"45", " ", "  ", "[PRDFBK]\nERZEUGNIS_MIT_L_AG=Y\n", ' '},
      {"25", "E", "  ", "[PRDFBK]\nERZEUGNIS_MIT_L_AG=Y\n", ' '},
      {"25", "E", "20", "[PRDFBK]\nERZEUGNIS_MIT_L_AG=Y\n", '9'},
      {"45", "E", "  ", "[PRDFBK]\nERZEUGNIS_MIT_L_AG=N\n", ' '},
      {"65", "E", "  ", "[PRDFBK]\nERZEUGNIS_MIT_L_AG=Y\nL_AG_SOFORT_ANTEILIG=Y\n", '1'},
      {"45", "E", "  ", "[PRDFBK]\nERZEUGNIS_MIT_L_AG=Y\nL_AG_SOFORT_ANTEILIG=Y\n", '1'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.status) + c.done + "|" + c.threshold + "|" + c.ini);
    tc.Ini("ERP.INI", c.ini);
    ASSERT_EQ(inst.BufSetStringAtPIS("Param", 90, 2, c.threshold), 0);
    UseLine("1001", "30", c.status, c.done);
    long client = 0, pos = 0;
    SCString flags;
    EXPECT_EQ(Ask(" ", client, pos, flags), 0);
    EXPECT_EQ(pos, 9);
    EXPECT_EQ(flags.str(), std::string(1, c.flag) + std::string(9, ' '));
  }
  // Not the last line: no flags.
  UseLine("1001", "20", "45", "E");
  long client = 0, pos = 0;
  SCString flags;
  EXPECT_EQ(Ask(" ", client, pos, flags), 0);
  EXPECT_EQ(flags.str(), std::string(10, ' '));
}

TEST_F(FirstLastTest, OtherClientMissingBuffersAndLines) {
  long client = 0, pos = 0;
  SCString flags;
  UseLine("1001", "10", "45", " ", "B");
  EXPECT_EQ(Ask(" ", client, pos, flags), 0);
  EXPECT_EQ(client, 3);
  EXPECT_EQ(pos, 0);
  EXPECT_EQ(flags.str(), std::string(10, ' '));

  UseLine("1001", "15");  // not in the store
  EXPECT_EQ(Ask(" ", client, pos, flags), -9);

  ASSERT_EQ(inst.RemoveBuffer("Param"), 0);
  EXPECT_EQ(Ask(" ", client, pos, flags), 1);
  EXPECT_EQ(client, 0);
  EXPECT_EQ(pos, 0);
}

TEST_F(FirstLastTest, SelectsTheLineAgainAtTheEnd) {
  UseLine("1001", "10");
  long client = 0, pos = 0;
  SCString flags;
  ASSERT_EQ(Ask(" ", client, pos, flags, 1), 0);
  SCString next;
  ULONG st = DbsFetchNext(appl, rtype::FAZEILE, 0, 1, next);
  ASSERT_TRUE(st == 0 || st == 18) << st;  // 18: behind the selected key
  EXPECT_EQ(T(53, next.str(), 8), "20");
}

// ---------------------------------------------------------------- serial numbers

class SerialTest : public ProductionTest {
 protected:
  void SetUp() override {
    ProductionTest::SetUp();
    tc.Ini("ERP.INI", "[SPECIAL]\nSerienNrAusFst=1\n");
    part = erptest::Record(6, {{3, "SN-100"}, {4, "Seriengeraet"}, {93, "1"}});
    recs.Rec(28, {{1, "SN-100"}, {42, "AB"}, {43, "42"}, {44, "Z"}, {45, "7"}});
    header = erptest::Record(40, {{1, "1001"}, {10, "K10"}, {12, "P"}, {15, "4711"}, {16, "10"}, {17, "2"}});
  }
  std::string Line(const std::string& qty) { return erptest::Record(53, {{6, "1001"}, {45, qty}}); }
  void Draw(const std::string& qty) {
    error = status = -7;
    SerieFST(appl, "", part, header, Line(qty), error, status, settings, serial);
  }
  std::string Settings() { return *recs.Find(28, 1, {{1, "SN-100"}}); }

  std::string part, header;
  SCString settings, serial;
  long error = 0, status = 0;
};

TEST_F(SerialTest, OneNumberPerWholeUnit) {
  Draw("2.5");
  EXPECT_EQ(error, 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(recs.Count(124), 2);
  // prefix, zeros and counter: one character shorter than the counter field
  auto first = recs.Find(124, 1, {{1, "AB0000042"}, {70, "SN-100"}});
  ASSERT_TRUE(first);
  EXPECT_TRUE(recs.Find(124, 1, {{1, "AB0000043"}, {70, "SN-100"}}));
  EXPECT_EQ(T(124, *first, 84), "Z0000007");
  EXPECT_EQ(Records::Number(124, *first, 72), 1001);
  EXPECT_EQ(Records::Number(124, *first, 43), 4711);
  EXPECT_EQ(T(124, *first, 39), "K10");
  EXPECT_EQ(T(124, *first, 71), "P");
  EXPECT_EQ(T(124, *first, 73), "20260316");
  EXPECT_EQ(T(124, *first, 74), "MM");
  EXPECT_EQ(Records::Number(124, *first, 79), 10);
  EXPECT_EQ(Records::Number(124, *first, 80), 2);
  EXPECT_EQ(T(124, *first, 2), "Seriengera");
  EXPECT_EQ(serial.str(), std::string("AB0000043") + std::string(11, ' '));
  std::string s = Settings();
  EXPECT_EQ(Records::Number(28, s, 43), 44);
  EXPECT_EQ(Records::Number(28, s, 45), 9);
  EXPECT_EQ(settings.str(), s);
}

TEST_F(SerialTest, NothingToDo) {
  struct Case {
    const char* what;
    const char* ini;
    const char* managed;
    const char* qty;
  } cases[] = {
      {"less than one unit", "[SPECIAL]\nSerienNrAusFst=1\n", "1", "0.9"},
      {"switch absent", "", "1", "3"},
      {"switch 0", "[SPECIAL]\nSerienNrAusFst=0\n", "1", "3"},
      {"not managed", "[SPECIAL]\nSerienNrAusFst=1\n", "", "3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tc.Ini("ERP.INI", c.ini);
    part = erptest::Record(6, {{3, "SN-100"}, {93, c.managed}});
    Draw(c.qty);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(recs.Count(124), 0);
    EXPECT_EQ(Records::Number(28, Settings(), 43), 42);
  }
  // A counter of 0.
  tc.Ini("ERP.INI", "[SPECIAL]\nSerienNrAusFst=1\n");
  part = erptest::Record(6, {{3, "SN-100"}, {93, "1"}});
  settings = erptest::Record(28, {{1, "SN-100"}, {42, "AB"}, {43, "0"}});
  Draw("3");
  EXPECT_EQ(error, 0);
  EXPECT_EQ(recs.Count(124), 0);
}

TEST_F(SerialTest, GivenSettingsAreNotReadAgain) {
  settings = erptest::Record(28, {{1, "SN-100"}, {42, "XY"}, {43, "100"}});
  Draw("1");
  EXPECT_EQ(error, 0);
  EXPECT_TRUE(recs.Find(124, 1, {{1, "XY0000100"}, {70, "SN-100"}}));
  // The counter of this pass plus one goes into the record read with lock.
  std::string s = Settings();
  EXPECT_EQ(Records::Number(28, s, 43), 101);
  EXPECT_EQ(T(28, s, 42), "AB");
}

TEST_F(SerialTest, ExistingNumberAndFailures) {
  recs.Rec(124, {{1, "AB0000043"}, {70, "SN-100"}});
  Draw("3");
  EXPECT_EQ(error, 1);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(serial.str().substr(0, 9), "AB0000043");
  EXPECT_EQ(recs.Count(124), 2);  // 42 drawn, 43 found
  EXPECT_EQ(Records::Number(28, Settings(), 43), 43);

  // Settings of another part than the one stored: not readable.
  part = erptest::Record(6, {{3, "SN-999"}, {93, "1"}});
  Draw("1");
  EXPECT_EQ(error, 3);
  EXPECT_EQ(status, 32);
}

TEST_F(SerialTest, LockedSettingsStopAfterTheInsert) {
  long other = tc.App("TEST");
  SCString rec = erptest::KeyRecord(28, {{1, "SN-100"}});
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(other, rtype::TEILEVERKAUF, 1, 1, rec, isn), 0u);
  Draw("2");
  EXPECT_EQ(error, 3);
  EXPECT_NE(status, 0);
  EXPECT_EQ(recs.Count(124), 1);
  EXPECT_EQ(Records::Number(28, Settings(), 43), 42);
  DbsUnlock(other, rtype::TEILEVERKAUF, 1, isn);
  // A later call finds the number and stops with 1.
  settings = SCString();
  Draw("1");
  EXPECT_EQ(error, 1);
}

}  // namespace
