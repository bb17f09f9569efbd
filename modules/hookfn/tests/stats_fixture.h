// Test fixture of the statistics and stock-record functions: a throw-away
// company with one application, a script instance with named buffers laid
// out by the dictionary, the data object and the globals the functions read.
// Its base BufferTest also serves the sales fixture.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "erptest/company.h"
#include "erptest/records.h"
#include "hookfn/statistics.h"
#include "hookrt/classes.h"
#include "runlib/appl.h"
#include "runlib/b2c.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/globals.h"

namespace hookfntest {

// The part both fixtures share: the application and its scope, the script
// instance with named buffers, the data object and the checks of what the
// functions showed or reported.
class BufferTest : public ::testing::Test {
 public:
  void SetUp() override {
    appl = tc.App("HOOKFN");
    scope = std::make_unique<rt::ApplScope>(appl);
    inst.SetApplHandle(appl);
  }
  void TearDown() override { scope.reset(); }

  static void SetGlobal(const char* name, const std::string& v) { SCGlbVar::SetText(name, 0, v); }

  // A named buffer of record type rt holding the record with these fields.
  void Buf(const char* name, long rt, const erptest::FieldValues& v) {
    ASSERT_EQ(inst.CreateBuffer(name, rt), 0) << name;
    ASSERT_EQ(inst.BufSetStringAtPIS(name, 1, -1, SCString(erptest::Record(rt, v))), 0) << name;
  }
  std::string BufRec(const char* name) {
    SCString r;
    EXPECT_EQ(inst.QueryBufferWork(name, r), 0) << name;
    return r.str();
  }
  double BufNumber(const char* name, long field) {
    double v = 0;
    EXPECT_EQ(inst.BufQueryField(name, field, v), 0) << name << " " << field;
    return v;
  }
  // Field of a record text.
  static std::string F(long rt, const std::string& rec, long field) { return erptest::Records::Field(rt, rec, field); }
  static double N(long rt, const std::string& rec, long field) { return erptest::Records::Number(rt, rec, field); }

  size_t Boxes(const std::string& key = "") {
    size_t n = 0;
    for (const auto& e : tc.Captured("box"))
      if (key.empty() || (e.data.count("key") && e.data.at("key") == key)) ++n;
    return n;
  }
  long GeneralError() { return inst.QueryErrorObject().QueryRcGeneral(); }
  std::string ErrorArea() { return inst.QueryErrorObject().QueryPrefixMSG().str(); }

  erptest::TestCompany tc;
  erptest::Records recs{tc};
  long appl = 0;
  std::unique_ptr<rt::ApplScope> scope;
  HookRtInstance inst;
  HookRtDataMWI data;
};

}  // namespace hookfntest

namespace statstest {

class StatsTest : public hookfntest::BufferTest {
 public:
  void SetUp() override {
    BufferTest::SetUp();
    // Process-wide settings every test starts from.
    SetGlobal("GV_mwistat1", std::string(37, '0') + "4");
    SetGlobal("GV_mwi", "1L 1");
    SetGlobal("GV_abfrtab", "11");
    SetGlobal("GV_bukennz", "ABCD       XY");
    SetGlobal("GV_gjbeginn", "");
  }

  // Field of a buffer, trailing blanks cut.
  std::string BufField(const char* name, long field) {
    SCString v;
    EXPECT_EQ(inst.BufQueryField(name, field, v), 0) << name << " " << field;
    std::string s = v.str();
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
  std::string ErrorParam(int i) {
    std::string s = inst.QueryErrorObject().QueryParameter(i).str();
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }
};

}  // namespace statstest
