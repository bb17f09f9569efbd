// Shop-floor feedback postings of production orders, called from Lua
// scripts with the posting pending in GV_STKPST_xmldata, against a
// throw-away company: release of an order (915), lock release and field
// addition, and the start of the production feedback program.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "erptest/company.h"
#include "erptest/records.h"
#include "feedback.h"
#include "hookrt/classes.h"
#include "hookrt/interface.h"
#include "runlib/appl.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/globals.h"

namespace {

using erptest::Records;

// GV_rest with the line kinds of these postings: 59 the order's own line,
// 60 operation lines, 62 lines of which only the flag is set.
std::string Rest() {
  std::string r(120, ' ');
  r[58] = 'K';
  r[59] = 'A';
  r[61] = 'F';
  return r;
}

class FeedbackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::dd::SetProcessDictionary(nullptr);
    appl = tc.App("HOOKFN");
    for (const char* g : {"GV_rest", "GV_bukennz", "GV_STKPST_xmldata", "GV_STKPST_errorcode", "GV_STKPST_errortext"})
      saved.emplace_back(g, SCGlbVar::GetText(g, 0));
    SCGlbVar::SetText("GV_rest", 0, Rest());
    SCGlbVar::SetText("GV_bukennz", 0, "ABCDEFGHIJKLMNOP");  // 13 M order, 14 N lines
    SCGlbVar::SetText("GV_termin", 0, "20260316");
    scope = std::make_unique<rt::ApplScope>(appl);
    inst.SetApplHandle(appl);
  }
  void TearDown() override {
    for (auto& [g, v] : saved) SCGlbVar::SetText(g.c_str(), 0, v);
    scope.reset();
  }

  // Runs a script calling `function` with the document pending; the
  // script hands the result back in TextA[1].
  long Post(const char* function, const std::string& xml) {
    SCGlbVar::SetText("GV_STKPST_xmldata", 0, SCString(xml));
    tc.File("kyr/FB.KYR", std::string("data.TextA[1] = tostring(") + function + "(\"\"))\nreturn 0\n");
    data.TextA[1] = "";
    // A posting that fails records a general error: the run reports it.
    const long run = inst.Run("kyr\\FB.KYR", data, 1);
    const long rc = std::stol(data.TextA[1].str());
    EXPECT_EQ(run, rc == 0 ? 0L : static_cast<long>(RCKYR_ErrorIS));
    return rc;
  }
  static std::string Doc(const std::string& attrs) { return "<data><row " + attrs + "/></data>"; }
  std::string ErrorCode() { return SCGlbVar::GetText("GV_STKPST_errorcode", 0).str(); }
  std::string Error() {
    HookRtError& e = inst.QueryErrorObject();
    std::string s = std::to_string(e.QueryRcGeneral()) + " " + e.QueryPrefixMSG().str();
    for (long i = 1; i <= 5; ++i)
      if (!e.QueryParameter(i).IsEmpty()) s += " " + e.QueryParameter(i).str();
    return s;
  }
  std::string Rec(long rt, long index, erptest::FieldValues key) {
    auto r = recs.Find(rt, index, key);
    if (!r) ADD_FAILURE() << "no record of type " << rt;
    return r ? *r : erptest::Record(rt, {});
  }
  static std::string T(long rt, const std::string& rec, long f) { return Records::Field(rt, rec, f); }

  erptest::TestCompany tc;
  Records recs{tc};
  long appl = 0;
  std::unique_ptr<rt::ApplScope> scope;
  HookRtInstance inst;
  HookRtDataMWI data{7201};
  std::vector<std::pair<std::string, SCString>> saved;
};

// ---------------------------------------------------------------- code 915

class ReleaseTest : public FeedbackTest {
 protected:
  void Order(const char* no, const char* status, const char* flag = " ") {
    recs.Rec(40, {{1, no}, {2, flag}, {3, status}, {4, status}});
  }
  void Line(const char* no, const char* kind, const char* pos, const char* status, const char* done = " ",
            const char* flag = " ") {
    recs.Rec(53, {{1, kind}, {2, done}, {3, status}, {4, status}, {5, flag}, {6, no}, {7, pos}, {8, "0"}});
  }
  void Dispo(const char* kind, const char* no, const char* pos, const char* status = "30") {
    recs.Rec(23, {{9, kind}, {11, no}, {12, pos}, {40, "0"}, {2, status}});
  }
  std::string LineOf(const char* no, const char* pos) { return Rec(53, 1, {{6, no}, {7, pos}, {8, "0"}}); }
  std::string DispoOf(const char* kind, const char* no, const char* pos) {
    return Rec(23, 4, {{9, kind}, {11, no}, {12, pos}, {40, "0"}});
  }
};

TEST_F(ReleaseTest, OrderAndItsQualifyingLinesGetStatus40) {
  Order("1001", "30");
  Line("1001", "K", "0", "30");          // the order's own line: status and disposition M
  Line("1001", "A", "10", "35");         // operation line in 30..49: status and disposition N
  Line("1001", "A", "20", "50");         // beyond 49: left alone
  Line("1001", "A", "30", "30", "E");    // finished: never touched
  Line("1001", "F", "40", "20");         // flag-only kind: flag set, status kept
  Line("1001", "F", "50", "20", " ", "1");  // flag-only kind with its flag set: left alone
  Line("1002", "A", "10", "30");         // another order
  Dispo("M", "1001", "0");
  Dispo("N", "1001", "10");
  Dispo("N", "1001", "20");
  Dispo("N", "1002", "10");
  EXPECT_EQ(Post("UpdateFaStatLS", Doc("postingcode=\"915\" orderno=\"1001\"")), 0);
  EXPECT_EQ(ErrorCode(), "0");
  EXPECT_EQ(SCGlbVar::GetText("GV_STKPST_errortext", 0).str(), " ");
  std::string h = Rec(40, 1, {{1, "1001"}});
  EXPECT_EQ(T(40, h, 3) + T(40, h, 4) + T(40, h, 5).substr(0, 1), "40401");
  const struct {
    const char* pos;
    const char* statusFlag;
  } lines[] = {{"0", "40401"}, {"10", "40401"}, {"20", "5050"}, {"30", "3030"}, {"40", "20201"}, {"50", "20201"}};
  for (const auto& l : lines) {
    std::string r = LineOf("1001", l.pos);
    EXPECT_EQ(T(53, r, 3) + T(53, r, 4) + T(53, r, 5).substr(0, 1), l.statusFlag) << l.pos;
  }
  EXPECT_EQ(T(23, DispoOf("M", "1001", "0"), 2), "40");
  EXPECT_EQ(T(23, DispoOf("N", "1001", "10"), 2), "40");
  EXPECT_EQ(T(23, DispoOf("N", "1001", "20"), 2), "30");
  EXPECT_EQ(T(23, DispoOf("N", "1002", "10"), 2), "30");
  EXPECT_EQ(T(53, LineOf("1002", "10"), 3), "30");
  // Nothing stays locked.
  long other = tc.App("OTHER");
  SCString buf = SCString(Rec(40, 1, {{1, "1001"}}));
  EXPECT_EQ(DbsSelect(other, 40, 1, 1, buf), dbs::kOk);
}

TEST_F(ReleaseTest, RefusalsAndTheirResults) {
  Order("2001", "30", "E");
  Order("2002", "30", "P");
  Order("2003", "30", "X");
  Order("2004", "29");
  Order("2005", "50");
  Order("2006", "49");  // no lines: the header alone
  const struct {
    const char* doc;
    long rc;
    const char* error;
  } cases[] = {
      {"postingcode=\"914\" orderno=\"2001\"", 3, "3 ULA 914"},
      {"postingcode=\"915.7\" orderno=\"2009\"", 5, "5 ULA 915.7 2009"},
      {"postingcode=\"915\" orderno=\"2001\"", 6, "6 ULA 915 2001"},
      {"postingcode=\"915\" orderno=\"2002\"", 7, "7 ULA 915 2002"},
      {"postingcode=\"915\" orderno=\"2003\"", 8, "8 ULA 915 2003"},
      {"postingcode=\"915\" orderno=\"2004\"", 9, "9 ULA 915 2004 29"},
      {"postingcode=\"915\" orderno=\"2005\"", 9, "9 ULA 915 2005 50"},
      {"", 3, "3 ULA"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.doc);
    EXPECT_EQ(Post("UpdateFaStatLS", Doc(c.doc)), c.rc);
    EXPECT_EQ(ErrorCode(), std::to_string(c.rc));
    EXPECT_EQ(Error(), c.error);
  }
  EXPECT_EQ(Post("UpdateFaStatLS", "not a document"), 3);
  EXPECT_EQ(Post("UpdateFaStatLS", Doc("postingcode=\"915\" orderno=\"2006\"")), 0);
  std::string h = Rec(40, 1, {{1, "2006"}});
  EXPECT_EQ(T(40, h, 3) + T(40, h, 4), "4040");
}

// A line held by another application: result 4 after the lines before it
// were written, every lock of the posting released.
TEST_F(ReleaseTest, LockedLineStopsWithResult4) {
  Order("3001", "30");
  Line("3001", "A", "10", "30");
  Line("3001", "A", "20", "30");
  long other = tc.App("OTHER");
  SCString held = SCString(LineOf("3001", "20"));
  ASSERT_EQ(DbsSelect(other, 53, 1, 1, held), dbs::kOk);
  EXPECT_EQ(Post("UpdateFaStatLS", Doc("postingcode=\"915\" orderno=\"3001\"")), 4);
  EXPECT_EQ(Error().substr(0, 9), "4 ULA 53 ");
  EXPECT_EQ(T(53, LineOf("3001", "10"), 3), "40");
  EXPECT_EQ(T(53, LineOf("3001", "20"), 3), "30");
  EXPECT_EQ(T(40, Rec(40, 1, {{1, "3001"}}), 3), "30");
  DbsUnlockDB(other);
  SCString buf = SCString(Rec(40, 1, {{1, "3001"}}));
  EXPECT_EQ(DbsSelect(other, 40, 1, 1, buf), dbs::kOk);
}

// ---------------------------------------------------------------- services

TEST_F(FeedbackTest, FieldAdditionAndOrderLockRelease) {
  SCString target = SCString(erptest::Record(53, {{46, "2.5"}}));
  SCString source = SCString(erptest::Record(65, {{24, "1.25"}}));
  EXPECT_EQ(FeldwertAddieren(appl, target, 53, 46, source, 65, 24), 0);
  EXPECT_DOUBLE_EQ(Records::Number(53, target.str(), 46), 3.75);
  SCString blank = SCString(erptest::Record(53, {}));
  FeldwertAddieren(appl, blank, 53, 46, source, 65, 24);
  EXPECT_DOUBLE_EQ(Records::Number(53, blank.str(), 46), 1.25);

  recs.Rec(40, {{1, "4001"}});
  SCString h = SCString(Rec(40, 1, {{1, "4001"}}));
  ASSERT_EQ(DbsSelect(appl, 40, 1, 1, h), dbs::kOk);
  SCGlbVar::SetText("GV_STKPST_errorcode", 0, "7");
  FaSaetzeEntsperren(appl, inst, data, 0, 0, 0);
  EXPECT_EQ(ErrorCode(), "0");
  long other = tc.App("OTHER");
  EXPECT_EQ(DbsSelect(other, 40, 1, 1, h), dbs::kOk);
}

// The production feedback program is started and waited for; for a code
// other than 200 it finds the order's product posting in GV_STKPST_xmldata.
TEST_F(FeedbackTest, FeedbackProgramStartHandsOverTheProductPosting) {
  SCGlbVar::SetText("GV_STKPST_xmldata", 0, "kept");
  SCGlbVar::SetText("GV_PC200_FANr", 0, "1001");
  EXPECT_EQ(RueckmeldeprogrammStarten(appl, "200", "", ""), 0);
  auto runs = tc.Captured("prdfbk");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].data.at("GV_PC200_FANr"), "1001");
  EXPECT_EQ(runs[0].data.at("GV_STKPST_xmldata"), "kept");
  EXPECT_EQ(runs[0].data.at("start"), "574");

  const std::string header = erptest::Record(40, {{1, "5001"}, {18, "P-1"}, {24, "R7"}, {60, "001"}});
  recs.Rec(24, {{3, "P-1"}, {4, "001"}, {52, "LP-04"}});
  const struct {
    const char* ini;
    const char* batchAndPlace;
  } cases[] = {
      {"", "batchno=\"\" fromstockplace=\"\""},
      {"[STKPST]\nPC200-ErzeugnisMitLAG-LPCV=2\n", "batchno=\"   5001\" fromstockplace=\"LP-04\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini);
    tc.Ini("ERP.INI", c.ini);
    EXPECT_EQ(RueckmeldeprogrammStarten(appl, "181", "   12.500", SCString(header)), 0);
    const std::string doc = tc.Captured("prdfbk").back().data.at("GV_STKPST_xmldata");
    for (const std::string& want :
         {std::string("postingcode=\"181\""), std::string("orderno=\"   5001\""), std::string("itemno=\"P-1\""),
          std::string("fromstoreid=\"001\""), std::string("orderrowid=\"R7\""),
          std::string("bookquantity=\"   12.500\""), std::string("declarationdate=\"16.03.2026\""),
          std::string("serialno=\"\"")})
      EXPECT_NE(doc.find(want), std::string::npos) << want << " in " << doc;
    const std::string bp = c.batchAndPlace;
    const std::string batch = bp.substr(0, bp.find(' ')), place = bp.substr(bp.find(' ') + 1);
    EXPECT_NE(doc.find(batch), std::string::npos) << doc;
    EXPECT_NE(doc.find(place), std::string::npos) << doc;
  }
}

// ---------------------------------------------------------------- code 201

class AddedOperationTest : public FeedbackTest {
 protected:
  void SetUp() override {
    FeedbackTest::SetUp();
    std::string r = Rest();
    r[60] = 'F';   // 61: staff letter of the record
    r[65] = 'A';   // 66: kind of new lines and feedback records
    SCGlbVar::SetText("GV_rest", 0, r);
    SCGlbVar::SetText("GV_datum", 0, "260317");
    SCGlbVar::SetText("GV_sbkurz", 0, "MM");
    SCGlbVar::SetText("GV_arbzeit", 0, " H");
    recs.SetParameter("NKref1", "");
    Counter(41, 99, 1);
    recs.Rec(9, {{16, "MA"}, {3, "DREH1"}, {12, "K12"}, {13, "K13"}, {11, "42.5"}, {17, "K17"}});
  }
  void Counter(long last, long highest, long restart) {
    auto ten = [](long v) {
      std::string t = std::to_string(v);
      return std::string(10 - t.size(), ' ') + t;
    };
    // Characters 39-68 of the record; SetParameter fills from character 9.
    recs.SetParameter("NKref1", std::string(30, ' ') + ten(last) + ten(highest) + ten(restart));
  }
  void Order(const char* no, const char* status, const char* flag = " ", const char* latest = "") {
    recs.Rec(40, {{1, no}, {2, flag}, {3, status}, {4, status}, {11, "KST"}, {12, "PRJ"}, {45, latest}});
    recs.Rec(53, {{1, "K"}, {6, no}, {7, "0"}, {8, "0"}, {49, "2"}, {51, "P-9"}, {52, "001"}});
  }
  std::string Posting(const char* order, const std::string& extra = "") {
    return Doc(std::string("postingcode=\"201\" orderno=\"") + order +
               "\" moptype=\"MA\" mopno=\"DREH1\" exectime=\"2.5\" staffnumber=\"4711\" description=\"Nacharbeit\" " +
               extra);
  }
  static std::string Status(const std::string& h) { return T(40, h, 3) + T(40, h, 4); }
  // The added line (its third key part stays blank).
  std::string AddedLine(const std::string& order, const std::string& pos) {
    for (const std::string& r : recs.All(53))
      if (T(53, r, 6) == order && T(53, r, 7) == pos) return r;
    ADD_FAILURE() << "no line " << order << "/" << pos;
    return erptest::Record(53, {});
  }
};

TEST_F(AddedOperationTest, FinishedLineAndFeedbackRecordAppended) {
  Order("1001", "45");
  recs.Rec(53, {{1, "A"}, {6, "1001"}, {7, "35"}, {8, "0"}});
  recs.Rec(53, {{1, "A"}, {6, "1002"}, {7, "90"}, {8, "0"}});
  EXPECT_EQ(Post("LMEZkoArbgang", Posting("1001", "declarationdate=\"18.03.2026 07:30\"")), 0);
  EXPECT_EQ(ErrorCode(), "");
  std::string fb = Rec(65, 1, {{1, "A"}, {4, "42"}, {5, "0"}});
  EXPECT_EQ(T(65, fb, 2), "E");
  EXPECT_EQ(Records::Field(65, fb, 3, false), " 1110");
  EXPECT_EQ(Records::Number(65, fb, 7), 40);
  EXPECT_EQ(T(65, fb, 9) + "|" + T(65, fb, 10) + "|" + T(65, fb, 11) + "|" + T(65, fb, 15), "KST|PRJ|260317|20260318");
  EXPECT_EQ(T(65, fb, 17) + T(65, fb, 19) + "|" + T(65, fb, 20) + T(65, fb, 22), "000000000000|999999992400");
  EXPECT_EQ(T(65, fb, 34) + "|" + T(65, fb, 35) + "|" + T(65, fb, 30), "MA|DREH1|P-9");
  EXPECT_EQ(Records::Number(65, fb, 27), 2);
  EXPECT_EQ(Records::Number(65, fb, 28), 1);
  for (long f : {36, 37, 46, 47}) EXPECT_EQ(Records::Number(65, fb, f), 2.5) << f;
  EXPECT_EQ(T(65, fb, 62) + "|" + T(65, fb, 84) + "|" + T(65, fb, 90) + "|" + T(65, fb, 100), "4711|F|MM|PC201");
  EXPECT_EQ(T(65, fb, 102) + T(65, fb, 103) + T(65, fb, 104) + T(65, fb, 105), "K12K1342.50K17");
  std::string line = AddedLine("1001", "40");
  EXPECT_EQ(T(53, line, 1) + T(53, line, 2) + T(53, line, 3) + T(53, line, 4), "AE6060");
  EXPECT_EQ(T(53, line, 37), "42");
  EXPECT_EQ(T(53, line, 68) + "|" + T(53, line, 117) + "|" + T(53, line, 9), "4711|Nacharbeit|PRJ");
  EXPECT_EQ(Records::Number(53, line, 77), 2.5);
  std::string h = Rec(40, 1, {{1, "1001"}});
  EXPECT_EQ(Status(h), "5050");
  EXPECT_EQ(T(40, h, 9), "260317");
  EXPECT_EQ(Records::Field(40, h, 5, false).substr(5, 1), "1");
  EXPECT_EQ(recs.Parameter("NKref1")->substr(38, 10), "        42");
  // Nothing stays locked.
  SCString buf(h);
  EXPECT_EQ(DbsSelect(tc.App("OTHER"), 40, 1, 1, buf), dbs::kOk);
}

TEST_F(AddedOperationTest, StatusStepsPositionsAndTheCounter) {
  const struct {
    const char* name;
    const char* status;
    const char* ini;
    const char* latest;
    const char* statusAfter;
    const char* latestAfter;
  } cases[] = {
      {"below 50", "45", "", "", "5050", ""},
      {"Vzkopf55 in lower case", "45", "[PRDFBK]\nVzkopf55=y\n", "", "5555", ""},
      {"57 stays", "57", "[PRDFBK]\nVzkopf55=Y\n", "", "5757", ""},
      {"a real latest start gives way to the line's zeros", "50", "", "202603171200", "5050", "000000000000"},
  };
  long no = 2000;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tc.Ini("ERP.INI", c.ini);
    const std::string order = std::to_string(++no);
    Order(order.c_str(), c.status, " ", c.latest);
    EXPECT_EQ(Post("LMEZkoArbgang", Posting(order.c_str())), 0);
    std::string h = Rec(40, 1, {{1, order}});
    EXPECT_EQ(Status(h), c.statusAfter);
    EXPECT_EQ(T(40, h, 45), c.latestAfter);
    // Only line 0 before: the new line is position 10, posted on GV_termin.
    std::string line = AddedLine(order, "10");
    EXPECT_EQ(T(53, line, 42), "20260316");
  }
  // The counter at its highest number starts again.
  Counter(99, 99, 5);
  Order("3001", "30");
  EXPECT_EQ(Post("LMEZkoArbgang", Posting("3001")), 0);
  EXPECT_EQ(T(53, AddedLine("3001", "10"), 37), "5");
}

TEST_F(AddedOperationTest, RefusalsWriteNothingAndReleaseTheLocks) {
  Order("4001", "30", "E");
  Order("4002", "60", "P");
  Order("4003", "60");
  Order("4004", "29");
  Order("4005", "30");
  recs.Rec(40, {{1, "4006"}, {3, "30"}, {4, "30"}});  // no line 0
  recs.Rec(65, {{1, "A"}, {4, "42"}, {5, "0"}});       // the next reference is taken
  const struct {
    std::string doc;
    long rc;
    const char* error;
  } cases[] = {
      {Doc("postingcode=\"0201\" orderno=\"4005\""), 2, "2 ZAG 0201"},
      {Posting("4009"), 3, "3 ZAG    4009"},
      {Posting("4006"), 3, "3 ZAG    4006"},
      {Posting("4001"), 4, "4 ZAG    4001"},
      {Posting("4002"), 5, "5 ZAG    4002 60"},
      {Posting("4003"), 6, "6 ZAG    4003 60"},
      {Posting("4004"), 6, "6 ZAG    4004 29"},
      {Doc("postingcode=\"201\" orderno=\"4005\" moptype=\"MA\" mopno=\"FEHLT\""), 8, "8 FAG MA FEHLT    4005"},
      {Posting("4005"), 10, "10 ZAG 42    4005"},
  };
  const long before53 = recs.Count(53);
  const long other = tc.App("OTHER");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.doc);
    EXPECT_EQ(Post("LMEZkoArbgang", c.doc), c.rc);
    EXPECT_EQ(ErrorCode(), std::to_string(c.rc));
    EXPECT_EQ(Error(), c.error);
    EXPECT_EQ(recs.Count(53), before53);
    SCString h(Rec(40, 1, {{1, "4005"}}));
    EXPECT_EQ(DbsSelect(other, 40, 1, 1, h), dbs::kOk);
    DbsUnlockDB(other);
  }
}

// ---------------------------------------------------------------- codes 910/911

class DatesTest : public FeedbackTest {
 protected:
  void SetUp() override {
    FeedbackTest::SetUp();
    std::string abfrtab(40, ' ');
    abfrtab[27] = 'Z';  // 28: cycle-based execution time
    SCGlbVar::SetText("GV_abfrtab", 0, abfrtab);
  }
  std::string Line(const std::string& no, const std::string& pos, const std::string& third) {
    for (const std::string& r : recs.All(53))
      if (T(53, r, 6) == no && T(53, r, 7) == pos && T(53, r, 8) == third) return r;
    ADD_FAILURE() << "no line " << no << "/" << pos << "/" << third;
    return erptest::Record(53, {});
  }
  std::string Dispo(char kind, const std::string& no, const std::string& pos) {
    for (const std::string& r : recs.All(23))
      if (T(23, r, 9) == std::string(1, kind) && T(23, r, 11) == no && T(23, r, 12) == pos) return r;
    ADD_FAILURE() << "no disposition " << kind << no << "/" << pos;
    return erptest::Record(23, {});
  }
};

TEST_F(DatesTest, OrderDatesReachHeaderLinesAndDispositions) {
  recs.Rec(40, {{1, "1001"}, {3, "20"}, {4, "20"}});
  recs.Rec(53, {{1, "K"}, {3, "20"}, {4, "20"}, {6, "1001"}, {7, "0"}});
  recs.Rec(53, {{1, "A"}, {3, "30"}, {6, "1001"}, {7, "10"}, {8, "1"}});
  recs.Rec(53, {{1, "A"}, {2, "E"}, {3, "60"}, {6, "1001"}, {7, "20"}, {8, "1"}, {19, "20250101"}});
  recs.Rec(53, {{1, "B"}, {3, "30"}, {6, "1001"}, {7, "30"}, {8, "1"}});
  recs.Rec(23, {{9, "M"}, {11, "1001"}, {12, "0"}, {2, "20"}});
  recs.Rec(23, {{9, "N"}, {11, "1001"}, {12, "10"}, {40, "1"}});
  recs.Rec(23, {{9, "N"}, {11, "1001"}, {12, "20"}, {40, "1"}});
  EXPECT_EQ(Post("UpdateFaAusLS", Doc("postingcode=\"910\" orderno=\"1001\" usdate1=\"02.04.2026 06:15\" "
                                      "usdate2=\"09.04.2026\" usstring1=\"XY\" usdate3=\"15.04.2026\" usflag1=\"7\"")),
            0);
  EXPECT_EQ(ErrorCode(), "0");
  std::string h = Rec(40, 1, {{1, "1001"}});
  EXPECT_EQ(T(40, h, 31) + T(40, h, 34) + T(40, h, 37) + "|" + T(40, h, 33) + T(40, h, 36),
            "202604022026040220260402|06150615");
  EXPECT_EQ(T(40, h, 38) + T(40, h, 41) + T(40, h, 44) + "|" + T(40, h, 40) + "|" + T(40, h, 66) + "|" +
                T(40, h, 77) + "|" + T(40, h, 22) + "|" + T(40, h, 3) + T(40, h, 4),
            "202604092026040920260409||X|20260415|7|2424");
  std::string zero = Line("1001", "0", "0");
  EXPECT_EQ(T(53, zero, 3) + T(53, zero, 4) + "|" + T(53, zero, 13) + T(53, zero, 15) + "|" + T(53, zero, 28),
            "2424|202604020615|20260409");
  std::string m = Dispo('M', "1001", "0");
  EXPECT_EQ(T(23, m, 2) + "|" + T(23, m, 29) + "|" + T(23, m, 31), "24|20260402|20260409");
  EXPECT_EQ(T(53, Line("1001", "10", "1"), 19), "20260402");
  EXPECT_EQ(T(23, Dispo('N', "1001", "10"), 31), "20260402");
  EXPECT_EQ(T(53, Line("1001", "20", "1"), 19), "20250101");  // finished: read, not written
  EXPECT_EQ(T(23, Dispo('N', "1001", "20"), 31), "00000000");
  EXPECT_EQ(T(53, Line("1001", "30", "1"), 19), "00000000");  // another kind ends the walk
  SCString buf(h);
  EXPECT_EQ(DbsSelect(tc.App("OTHER"), 40, 1, 1, buf), dbs::kOk);
}

class OperationTimesTest : public DatesTest {
 protected:
  void SetUp() override {
    DatesTest::SetUp();
    recs.Rec(40, {{1, "2001"}, {3, "30"}, {18, "P-1"}});
    recs.Rec(9, {{16, "MA"}, {3, "DREH1"}});
    recs.Rec(6, {{3, "P-1"}, {15, "3"}});
  }
  // Line 10/5 of order 2001 with these fields; the posting's times.
  std::string Post911(erptest::FieldValues fields, const std::string& times) {
    erptest::FieldValues v = {{1, "A"}, {6, "2001"}, {7, "10"}, {8, "5"}, {44, "10"}, {63, "H"}, {62, "2"}};
    v.insert(v.end(), fields.begin(), fields.end());
    recs.Rec(53, v);
    EXPECT_EQ(Post("UpdateFaAusLS", Doc("postingcode=\"911\" orderno=\"2001\" usstring1=\"10\" usstring2=\"5\" " + times)),
              0);
    return Line("2001", "10", "5");
  }
  double N(const std::string& line, long f) { return Records::Number(53, line, f); }
};

TEST_F(OperationTimesTest, TargetTimesFromUnitAndSetupTime) {
  const std::string line = Post911({{3, "20"}, {4, "20"}, {67, "3"}, {80, "50"}, {120, "CAP"}},
                                   "usstring3=\"DREH1\" bookquantity=\"90\" bookedquantity=\"30\" "
                                   "usdate1=\"01.04.2026 07:00\"");
  EXPECT_EQ(T(53, line, 3) + T(53, line, 4) + "|" + T(53, line, 57) + "|" + T(53, line, 58), "2424|MA|DREH1");
  EXPECT_DOUBLE_EQ(N(line, 66), 1.5);       // 90 minutes in hours
  EXPECT_DOUBLE_EQ(N(line, 65), 0.075);     // 10 x 1.5 / 100, divided by 2 work places
  EXPECT_DOUBLE_EQ(N(line, 54), 0.5);
  EXPECT_DOUBLE_EQ(N(line, 64), 1.0);       // set-up percentage 50
  EXPECT_DOUBLE_EQ(N(line, 71), 1.075);
  EXPECT_DOUBLE_EQ(N(line, 72), 1.075);
  EXPECT_EQ(T(53, line, 120), "");
  EXPECT_EQ(T(53, line, 13) + T(53, line, 15), "202604010700");
}

TEST_F(OperationTimesTest, CyclesRemainingTimeAndOnlyOneTimeGiven) {
  const struct {
    const char* name;
    erptest::FieldValues fields;
    const char* times;
    long field;
    double value;
  } cases[] = {
      {"cycles rounded up", {{83, "Z"}, {178, "4"}, {177, "1"}, {62, "1"}}, "bookquantity=\"60\"", 65, 3},
      {"cycles rounded down", {{83, "Z"}, {178, "4"}, {177, "2"}, {62, "1"}}, "bookquantity=\"60\"", 65, 2},
      {"cycles as they come", {{83, "Z"}, {178, "4"}, {62, "1"}}, "bookquantity=\"60\"", 65, 2.5},
      {"remaining time after status 49", {{3, "50"}, {77, "0.25"}, {67, "1"}}, "bookedquantity=\"60\"", 72, 0.75},
      {"set-up only leaves the unit time", {{66, "7"}, {67, "1"}}, "bookedquantity=\"60\"", 66, 7},
      {"part's quantity base", {{67, " "}, {62, "1"}}, "bookquantity=\"60\"", 65, 0.1},
  };
  long pos = 100;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    erptest::FieldValues v = {{1, "A"}, {6, "2001"}, {7, std::to_string(++pos)}, {8, "5"}, {44, "10"}, {63, "H"}};
    v.insert(v.end(), c.fields.begin(), c.fields.end());
    recs.Rec(53, v);
    EXPECT_EQ(Post("UpdateFaAusLS", Doc("postingcode=\"911\" orderno=\"2001\" usstring1=\"" + std::to_string(pos) +
                                        "\" usstring2=\"5\" " + c.times)),
              0);
    EXPECT_DOUBLE_EQ(N(Line("2001", std::to_string(pos), "5"), c.field), c.value);
  }
}

TEST_F(OperationTimesTest, RefusalsAndTheLocksTheyRelease) {
  recs.Rec(40, {{1, "2002"}, {2, "E"}, {3, "30"}});
  recs.Rec(53, {{1, "A"}, {2, "E"}, {6, "2001"}, {7, "20"}, {8, "5"}});
  recs.Rec(53, {{1, "A"}, {6, "2001"}, {7, "30"}, {8, "5"}, {67, " "}});
  recs.Rec(40, {{1, "2003"}, {3, "30"}, {18, "FEHLT"}});
  recs.Rec(53, {{1, "A"}, {6, "2003"}, {7, "10"}, {8, "5"}, {67, " "}});
  auto doc = [](const std::string& order, const std::string& pos, const std::string& more = "") {
    return Doc("postingcode=\"911\" orderno=\"" + order + "\" usstring1=\"" + pos + "\" usstring2=\"5\" " + more);
  };
  const struct {
    std::string doc;
    long rc;
    const char* error;
  } cases[] = {
      {Doc("postingcode=\"912\" orderno=\"2001\""), 3, "3 ULS 912"},
      {doc("2009", "10"), 4, "4 ULS 911 2009"},
      {doc("2002", "10"), 5, "5 ULS 911 2002"},
      {doc("2001", "90"), 6, "6 ULS 911 2001 90 5"},
      {doc("2001", "20"), 8, "8 ULS 911 2001 20 5"},
      {doc("2001", "30", "usstring3=\"FEHLT\""), 9, "9 ULS 911 2001 30 5 FEHLT"},
      {doc("2003", "10", "bookquantity=\"5\""), 10, "10 ULS FEHLT"},
  };
  const long other = tc.App("OTHER");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.doc);
    EXPECT_EQ(Post("UpdateFaAusLS", c.doc), c.rc);
    EXPECT_EQ(ErrorCode(), std::to_string(c.rc));
    EXPECT_EQ(Error(), c.error);
    for (long rt : {40L, 53L}) {
      SCString any(recs.All(rt).front());
      EXPECT_EQ(DbsSelect(other, rt, 1, 1, any), dbs::kOk) << rt;
      DbsUnlockDB(other);
    }
  }
}

// ---------------------------------------------------------------- code 200

class OperationFeedbackTest : public FeedbackTest {
 protected:
  void SetUp() override {
    FeedbackTest::SetUp();
    SetRest(' ');
    SCGlbVar::SetText("GV_datum", 0, "260318");
    SCGlbVar::SetText("GV_sbkurz", 0, "MM");
    recs.Rec(40, {{1, "5001"}, {3, "30"}, {4, "30"}, {29, "1"}, {18, "P-1"}, {60, "001"}});
    recs.Rec(53, {{1, "K"}, {3, "30"}, {4, "30"}, {6, "5001"}, {7, "0"}, {45, "100"}});
    Operation("10", "30", "101");
    Operation("20", "40", "102");
    recs.Rec(23, {{9, "M"}, {11, "5001"}, {12, "0"}, {2, "30"}});
    recs.Rec(9, {{16, "MA"}, {3, "DREH1"}, {12, "KS1"}, {13, "KS2"}});
    recs.Rec(9, {{16, "PS"}, {3, "4711"}, {12, "P12"}, {13, "P13"}});
  }
  void SetRest(char single, char staffLetter = 'S') {
    std::string r = Rest();
    r[60] = 'R';  // 61: letter of feedback records
    r[63] = staffLetter;
    r[68] = single;
    SCGlbVar::SetText("GV_rest", 0, r);
  }
  void Operation(const char* pos, const char* status, const char* feedback, const char* done = " ") {
    recs.Rec(53, {{1, "A"}, {2, done}, {3, status}, {4, status}, {6, "5001"}, {7, pos}, {57, "MA"}, {58, "DREH1"},
                  {63, "M"}, {45, "50"}, {47, "50"}, {71, "100"}, {43, "1"}});
    recs.Rec(65, {{1, "R"}, {4, feedback}, {5, "0"}, {6, "5001"}, {7, pos}, {8, "0"}, {17, "0"}, {20, "99999999"},
                  {22, "2400"}});
  }
  std::string Feedback(const char* no, const char* seq = "0") { return Rec(65, 1, {{1, "R"}, {4, no}, {5, seq}}); }
  std::string Op(const char* pos) {
    for (const std::string& r : recs.All(53))
      if (T(53, r, 6) == "5001" && T(53, r, 7) == pos) return r;
    ADD_FAILURE() << "no operation " << pos;
    return erptest::Record(53, {});
  }
  static std::string Stamp(const std::string& r, long date, long time) { return T(65, r, date) + T(65, r, time); }
  long Report(const std::string& attrs) {
    return Post("LMEarbgang", Doc("postingcode=\"200\" posno=\"101\" " + attrs));
  }
};

TEST_F(OperationFeedbackTest, FeedbackAccumulatesAndTheOrderMovesOn) {
  tc.Ini("ERP.INI", "[PRDMAT]\nVZ-LKNEXTAG=45\n");
  SCGlbVar::SetText("GV_STKPST_errorcode", 0, "preset");
  EXPECT_EQ(Report("bookquantity=\"10\" qtyscrapped=\"1\" exectime=\"30\" preptime=\"5\" terminated=\"e\" "
                   "staffnumber=\"4711\" declarationdate=\"18.03.2026 07:30\" startdateexec=\"18.03.2026 06:00\" "
                   "duedateexec=\"18.03.2026 07:30\" startdateprep=\"18.03.2026 05:45\" user=\"U1\" user1=\"U2\""),
            0);
  EXPECT_EQ(ErrorCode(), "preset");
  std::string planned = Feedback("101");
  EXPECT_EQ(T(65, planned, 2) + "|" + T(65, planned, 100) + "|" + T(65, planned, 76) + "|" + T(65, planned, 62),
            "E|PC200|U2|4711");
  const struct {
    long field;
    double value;
  } sums[] = {{24, 10}, {25, 1}, {47, 30}, {38, 5}, {39, 5}, {37, 35}};
  for (const auto& c : sums) EXPECT_EQ(Records::Number(65, planned, c.field), c.value) << c.field;
  EXPECT_EQ(Stamp(planned, 17, 19) + "|" + Stamp(planned, 20, 22), "202603180545|202603180730");
  EXPECT_EQ(Stamp(planned, 48, 50) + "|" + Stamp(planned, 40, 42), "202603180600|202603180545");
  std::string op = Op("10");
  EXPECT_EQ(T(53, op, 2) + T(53, op, 3) + T(53, op, 4) + "|" + T(53, op, 10) + "|" + T(53, op, 42),
            "E6060|260318|20260318");
  EXPECT_EQ(Records::Number(53, op, 46), 10);
  EXPECT_EQ(Records::Number(53, op, 47), 40);
  EXPECT_EQ(Records::Number(53, op, 41), 1);
  EXPECT_EQ(Records::Number(53, op, 77), 35);
  EXPECT_EQ(Records::Number(53, op, 72), 65);
  std::string h = Rec(40, 1, {{1, "5001"}});
  EXPECT_EQ(T(40, h, 3) + T(40, h, 4) + "|" + T(40, h, 9), "5050|260318");
  std::string zero = Op("0");
  EXPECT_EQ(T(53, zero, 3) + T(53, zero, 4), "5050");
  EXPECT_EQ(T(23, Rec(23, 4, {{9, "M"}, {11, "5001"}, {12, "0"}, {40, "0"}}), 2), "50");
  // The next operation in status 40 gets 45.
  std::string next = Op("20");
  EXPECT_EQ(T(53, next, 3) + T(53, next, 4), "4545");
  // Outside single-record mode only the staff member's record is stored.
  std::string staff = Feedback("101", "1");
  EXPECT_EQ(T(65, staff, 84) + "|" + T(65, staff, 102) + T(65, staff, 103), "S|P12P13");
  EXPECT_EQ(recs.Count(65), 3);
  SCString buf(h);
  EXPECT_EQ(DbsSelect(tc.App("OTHER"), 40, 1, 1, buf), dbs::kOk);
}

TEST_F(OperationFeedbackTest, SingleRecordModeAndTheStaffSwitch) {
  SetRest('1');
  tc.Ini("ERP.INI", "[STKPST]\nPC200-PS=N\n");
  EXPECT_EQ(Report("bookquantity=\"4\" staffnumber=\"4711\""), 0);
  EXPECT_EQ(Records::Number(65, Feedback("101", "1"), 24), 4);
  EXPECT_EQ(recs.Count(65), 3);  // the two planned records and the new one: no staff record
  tc.Ini("ERP.INI", "");
  EXPECT_EQ(Report("bookquantity=\"2\" staffnumber=\"4711\""), 0);
  EXPECT_EQ(Records::Number(65, Feedback("101", "2"), 24), 2);
  EXPECT_EQ(T(65, Feedback("101", "3"), 62), "4711");
  EXPECT_EQ(Records::Number(65, Feedback("101"), 24), 6);
  std::string op = Op("10");
  EXPECT_EQ(T(53, op, 3) + T(53, op, 4) + T(53, op, 43), "50500");
}

TEST_F(OperationFeedbackTest, StaffTimeModeWritesNoQuantities) {
  EXPECT_EQ(Report("usflag1=\"1.7\" terminated=\"E\" bookquantity=\"9\" exectime=\"20\""), 19);
  EXPECT_EQ(Error(), "19 FAG 101");
  EXPECT_EQ(Report("usflag1=\"1\" terminated=\"E\" bookquantity=\"9\" exectime=\"20\" staffnumber=\"4711\""), 0);
  std::string planned = Feedback("101");
  EXPECT_EQ(Records::Number(65, planned, 24), 0);
  EXPECT_EQ(T(65, planned, 62) + "|" + T(65, planned, 2), "4711|");
  std::string op = Op("10");
  EXPECT_EQ(T(53, op, 2) + "|" + T(53, op, 3) + "|" + std::to_string(Records::Number(53, op, 46)), "|50|0.000000");
  EXPECT_EQ(Records::Number(65, Feedback("101", "1"), 24), 9);
}

TEST_F(OperationFeedbackTest, FirstOperationHandedToTheFeedbackProgram) {
  const struct {
    const char* ini;
    double share, shareM;
  } cases[] = {
      {"[STKPST]\nPC200-1AG_Pos_AnteiligA=Y\n", 0.5, 0.5},
      {"[STKPST]\nPC200-1AG_Pos_AnteiligM=Y\n[PRDFBK]\nMATERIAL_SOLL_MIT_AUSSCHUSS=Y\n", 0.6, 0.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini);
    tc.Ini("ERP.INI", c.ini);
    EXPECT_EQ(Report("bookquantity=\"25\" qtyscrapped=\"5\" user=\"U7\""), 0);
    const auto d = tc.Captured("prdfbk").back().data;
    EXPECT_EQ(d.at("GV_PC200_FANr"), "   5001");
    EXPECT_EQ(d.at("GV_PC200_AGPos") + "|" + d.at("GV_PC200_MKerl") + "|" + d.at("GV_PC200_Bearb"),
              "10|0|U7" + std::string(28, ' '));  // the user field of the feedback record
    EXPECT_DOUBLE_EQ(std::stod(d.at("GV_PC200_Mengteil")), c.share);
    EXPECT_DOUBLE_EQ(std::stod(d.at("GV_PC200_MengteilM")), c.shareM);
    EXPECT_EQ(SCGlbVar::GetText("GV_PC200_FANr", 0).str(), "");
  }
}

TEST_F(OperationFeedbackTest, ProductPostedWithTheLastOperation) {
  const struct {
    const char* name;
    const char* w;
    const char* terminated;
    const char* code;
    double quantity;
  } cases[] = {
      {"finished, total reported", "1", "E", "181", 80},
      {"finished, this feedback", "2", "E", "181", 20},
      {"partial feedback", "2", "", "182", 20},
  };
  long pos = 90, feedback = 900;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tc.Ini("ERP.INI", std::string("[STKPST]\nPC200-ErzeugnisMitLAG=") + c.w + "\n");
    // The last operation: 30 reported before.
    const std::string p = std::to_string(++pos), f = std::to_string(++feedback);
    recs.Rec(53, {{1, "A"}, {3, "50"}, {4, "50"}, {6, "5001"}, {7, p}, {57, "MA"}, {58, "DREH1"}, {45, "50"},
                  {46, "30"}});
    recs.Rec(65, {{1, "R"}, {4, f}, {5, "0"}, {6, "5001"}, {7, p}, {8, "0"}});
    EXPECT_EQ(Post("LMEarbgang", Doc("postingcode=\"200\" posno=\"" + f + "\" bookquantity=\"10\" terminated=\"" +
                                     c.terminated + "\"")),
              0);
    const auto d = tc.Captured("prdfbk").back().data;
    const std::string doc = d.at("GV_STKPST_xmldata");
    EXPECT_NE(doc.find(std::string("postingcode=\"") + c.code + "\""), std::string::npos) << doc;
    const size_t at = doc.find("bookquantity=\"");
    ASSERT_NE(at, std::string::npos);
    EXPECT_DOUBLE_EQ(std::stod(doc.substr(at + 14)), c.quantity);
    EXPECT_EQ(d.at("GV_PC200_FANr"), "vonPC200nachPC18x");
    // Only the last operation posts the product.
    const size_t runs = tc.Captured("prdfbk").size();
    EXPECT_EQ(Report("bookquantity=\"1\""), 0);
    EXPECT_EQ(tc.Captured("prdfbk").size(), runs);
  }
}

TEST_F(OperationFeedbackTest, HydraDocumentsAndRefusals) {
  // HYDRA: order and position in orderno, times in hundredths of the line's
  // unit, quantities in thousandths.
  tc.Ini("ERP.INI", "[PGM133]\nHYDRAlenAufNr=6\n");
  recs.Rec(40, {{1, "500"}, {3, "30"}, {4, "30"}});
  recs.Rec(53, {{1, "K"}, {6, "500"}, {7, "0"}});
  recs.Rec(23, {{9, "M"}, {11, "500"}, {12, "0"}});
  recs.Rec(53, {{1, "A"}, {3, "30"}, {6, "500"}, {7, "10"}, {57, "MA"}, {58, "DREH1"}, {63, "M"}});
  recs.Rec(65, {{1, "R"}, {4, "301"}, {5, "0"}, {6, "500"}, {7, "10"}, {8, "0"}});
  EXPECT_EQ(Post("LMEarbgang", Doc("postingcode=\"200\" posno=\"301\" software=\"HYDRA\" orderno=\"00050010\" "
                                   "moptype=\"MA\" mopno=\"DREH1\" exectime=\"150\" bookquantity=\"2500\" "
                                   "startdateexec=\"20260318\" hystarttime=\"0615\"")),
            0);
  std::string planned = Feedback("301");
  EXPECT_EQ(Records::Number(65, planned, 47), 90);
  EXPECT_EQ(Records::Number(65, planned, 24), 2.5);
  EXPECT_EQ(Stamp(planned, 48, 50), "202603180615");
  SCGlbVar::SetText("GV_STKPST_errortext", 0, "before");
  EXPECT_EQ(Post("LMEarbgang", Doc("postingcode=\"200\" posno=\"301\" software=\"HYDRA\" hysart=\"P\" hyherkunft=\"S\"")),
            17);
  EXPECT_EQ(Error(), "17 FAG 301");
  EXPECT_EQ(SCGlbVar::GetText("GV_STKPST_errortext", 0).str(), "before");

  Operation("30", "30", "103", "E");
  recs.Rec(40, {{1, "5002"}, {2, "E"}, {3, "60"}});
  recs.Rec(65, {{1, "R"}, {4, "401"}, {5, "0"}, {6, "5002"}, {7, "10"}, {8, "0"}});
  recs.Rec(53, {{1, "A"}, {6, "5002"}, {7, "10"}, {57, "MA"}, {58, "DREH1"}});
  const struct {
    const char* attrs;
    long rc;
    const char* error;
  } cases[] = {
      {"postingcode=\"0200\" posno=\"101\"", 5, "5 FAG 0200"},
      {"postingcode=\"200\" posno=\"999\"", 2, "2 FAG 999"},
      {"postingcode=\"200\" posno=\"103\"", 6, "6 FAG 5001 30"},
      {"postingcode=\"200\" posno=\"401\"", 7, "7 FAG 5002"},
      {"postingcode=\"200\" posno=\"101\" moptype=\"MA\" mopno=\"FEHLT\"", 8, "8 FAG MA FEHLT 101 5001"},
      {"postingcode=\"200\" posno=\"101\" staffnumber=\"0815\"", 8, "8 FAG PS 0815 101 5001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attrs);
    EXPECT_EQ(Post("LMEarbgang", Doc(c.attrs)), c.rc);
    EXPECT_EQ(ErrorCode(), std::to_string(c.rc));
    EXPECT_EQ(Error(), c.error);
  }
  // A finished operation takes feedback with AGerledigt.
  tc.Ini("ERP.INI", "[PRDFBK]\nAGerledigt=y\n");
  EXPECT_EQ(Post("LMEarbgang", Doc("postingcode=\"200\" posno=\"103\" bookquantity=\"1\"")), 0);
  SCString buf(Rec(40, 1, {{1, "5001"}}));
  EXPECT_EQ(DbsSelect(tc.App("OTHER"), 40, 1, 1, buf), dbs::kOk);
}

// ---------------------------------------------------------------- code 205

class NewOperationTest : public FeedbackTest {
 protected:
  void SetUp() override {
    FeedbackTest::SetUp();
    std::string r = Rest();
    r[60] = 'A';  // 61: kind of the new line
    SCGlbVar::SetText("GV_rest", 0, r);
    SCGlbVar::SetText("GV_datum", 0, "260318");
    SCGlbVar::SetText("GV_sbkurz", 0, "MM");
    SCGlbVar::SetText("GV_arbzeit", 0, " H");
    recs.Rec(9, {{16, "AG"}, {3, "DREHEN"}, {31, "80"}, {8, "KST9"}});
    recs.Rec(9, {{16, "AG"}, {3, "TAKT"}, {39, "P"}});
    recs.SetParameter("NKref", "        41     99999         1");
  }
  void Order(const char* no, const char* status, const char* flag = " ") {
    recs.Rec(40, {{1, no}, {2, flag}, {3, status}, {4, status}, {19, "10"}, {31, "20260401"}, {33, "0600"},
                  {37, "20260402"}, {38, "20260410"}, {40, "1600"}, {44, "20260411"}, {12, "PRJ"}});
    recs.Rec(53, {{1, "K"}, {6, no}, {7, "0"}, {45, "10"}, {51, "P-1"}});
  }
  std::string Line(const std::string& no, const std::string& pos) {
    for (const std::string& r : recs.All(53))
      if (T(53, r, 6) == no && T(53, r, 7) == pos) return r;
    ADD_FAILURE() << "no line " << no << "/" << pos;
    return erptest::Record(53, {});
  }
  long Add(const char* order, const std::string& more = "") {
    return Post("LMENeuAGinFA", Doc(std::string("postingcode=\"205\" orderno=\"") + order +
                                    "\" moptype=\"AG\" mopno=\"DREHEN\" preptime=\"30\" exectime=\"2\" " + more));
  }
};

TEST_F(NewOperationTest, LineFromHeaderLineZeroAndCatalogue) {
  Order("7001", "20");
  recs.Rec(53, {{1, "A"}, {6, "7001"}, {7, "37"}});
  SCGlbVar::SetText("GV_STKPST_errorcode", 0, "preset");
  EXPECT_EQ(Add("7001", "description=\"Entgraten\""), 0);
  EXPECT_EQ(ErrorCode(), "preset");
  std::string l = Line("7001", "40");
  EXPECT_EQ(T(53, l, 1) + T(53, l, 3) + T(53, l, 4) + "|" + T(53, l, 57) + "|" + T(53, l, 58), "A1010|AG|DREHEN");
  EXPECT_EQ(T(53, l, 115) + "|" + T(53, l, 39) + "|" + T(53, l, 9) + "|" + T(53, l, 10), "Entgraten|KST9|PRJ|260318");
  // Start and end from the header when the posting gives none.
  EXPECT_EQ(Records::Field(53, l, 13) + T(53, l, 15) + "|" + T(53, l, 19), "202604010600|20260402");
  EXPECT_EQ(Records::Field(53, l, 22) + T(53, l, 24) + "|" + T(53, l, 28), "202604101600|20260411");
  const struct {
    long field;
    double value;
  } times[] = {{54, 30}, {66, 2}, {64, 37.5}, {65, 20}, {71, 57.5}, {72, 57.5}, {44, 10}};
  for (const auto& t : times) EXPECT_DOUBLE_EQ(Records::Number(53, l, t.field), t.value) << t.field;
  EXPECT_EQ(recs.Count(65), 0);  // below status 30: no feedback record
  SCString h(Rec(40, 1, {{1, "7001"}}));
  const long other = tc.App("OTHER");
  EXPECT_EQ(DbsSelect(other, 40, 1, 1, h), dbs::kOk);
  DbsUnlockDB(other);
  // Per cycle: the execution time is the time itself.
  EXPECT_EQ(Post("LMENeuAGinFA", Doc("postingcode=\"205\" orderno=\"7001\" moptype=\"AG\" mopno=\"TAKT\" "
                                     "preptime=\"30\" exectime=\"2\" posno=\"25\"")),
            0)
      << Error();
  std::string cycle = Line("7001", "25");
  EXPECT_DOUBLE_EQ(Records::Number(53, cycle, 65), 2);
  EXPECT_DOUBLE_EQ(Records::Number(53, cycle, 71), 32);
}

TEST_F(NewOperationTest, OrdersFromStatus30GetTheirFeedbackRecord) {
  tc.Ini("ERP.INI", "[STKPST]\nPC205-VZmax=59\n");
  Order("7002", "30");
  EXPECT_EQ(Add("7002", "startdateexec=\"05.04.2026 07:15\""), 0);
  std::string l = Line("7002", "10");
  EXPECT_EQ(T(53, l, 3) + T(53, l, 37) + "|" + T(53, l, 146) + "|" + T(53, l, 147), "3042|20260316|MM");
  EXPECT_EQ(Records::Field(53, l, 13) + T(53, l, 15) + "|" + Records::Field(53, l, 19) + T(53, l, 21),
            "202604050715|202604050600");  // 21 always the header's start time
  std::string fb = Rec(65, 1, {{1, "A"}, {4, "42"}, {5, "0"}});
  EXPECT_EQ(Records::Field(65, fb, 3, false) + "|" + T(65, fb, 6) + "/" + T(65, fb, 7) + "|" + T(65, fb, 90),
            "  111|7002/10|MM");
  EXPECT_EQ(T(65, fb, 20) + T(65, fb, 22), "999999992400");
  EXPECT_EQ(recs.Parameter("NKref")->substr(8, 10), "        42");
  // The next reference is taken already: refused, the number used up.
  recs.Rec(65, {{1, "A"}, {4, "43"}, {5, "0"}});
  EXPECT_EQ(Add("7002"), 10);
  EXPECT_EQ(Error(), "10 M31M205         43    7002");
  EXPECT_EQ(recs.Parameter("NKref")->substr(8, 10), "        43");
}

TEST_F(NewOperationTest, PositionsStatusCodesAndRefusals) {
  const struct {
    const char* vz;
    const char* code;
  } codes[] = {{"7", "07"}, {"15", "10"}, {"28", "10"}, {"30", "10"}, {"0", "10"}, {"abc", "10"}};
  long no = 7100;
  for (const auto& c : codes) {
    SCOPED_TRACE(c.vz);
    tc.Ini("ERP.INI", std::string("[STKPST]\nPC205-VZ=") + c.vz + "\n");
    const std::string order = std::to_string(++no);
    Order(order.c_str(), "25");
    EXPECT_EQ(Add(order.c_str()), 0);
    EXPECT_EQ(T(53, Line(order, "10"), 3), c.code);
  }
  tc.Ini("ERP.INI", "");
  Order("7201", "30");
  Order("7202", "20", "E");
  Order("7203", "20", "P");
  Order("7204", "29");
  recs.Rec(40, {{1, "7205"}, {3, "20"}});  // no line 0
  const struct {
    std::string doc;
    long rc;
    const char* error;
  } cases[] = {
      {Doc("postingcode=\"206\" orderno=\"7204\""), 2, "2 M31M205 206"},
      {Doc("postingcode=\"205\" orderno=\"7999\""), 3, "3 M31M205    7999"},
      {Doc("postingcode=\"205\" orderno=\"7205\""), 3, "3 M31M205    7205"},
      {Doc("postingcode=\"205\" orderno=\"7202\""), 4, "4 M31M205    7202"},
      {Doc("postingcode=\"205\" orderno=\"7203\""), 5, "5 M31M205    7203 20"},
      {Doc("postingcode=\"205\" orderno=\"7201\""), 6, "6 M31M205    7201 30"},
      {Doc("postingcode=\"205\" orderno=\"7204\" posno=\"0\" moptype=\"AG\" mopno=\"DREHEN\""), 7,
       "7 M31M205    7204     0"},
      {Doc("postingcode=\"205\" orderno=\"7204\" moptype=\"AG\" mopno=\"FEHLT\""), 8, "8 FAG AG FEHLT    7204"},
  };
  const long lines = recs.Count(53);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.doc);
    EXPECT_EQ(Post("LMENeuAGinFA", c.doc), c.rc);
    EXPECT_EQ(ErrorCode(), std::to_string(c.rc));
    EXPECT_EQ(Error(), c.error);
    EXPECT_EQ(recs.Count(53), lines);
  }
  // Without a number range an order from status 30 gets no line.
  tc.Ini("ERP.INI", "[STKPST]\nPC205-VZmax=59\n");
  Order("7206", "30");
  DbsDeleteAll(appl, 1);
  EXPECT_EQ(Add("7206"), 9);
  EXPECT_EQ(Error().substr(0, 20), "9 M31M205    7206 32");
}

}  // namespace
