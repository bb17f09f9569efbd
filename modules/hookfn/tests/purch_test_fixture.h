// Fixture of the purchasing, numbering and bill-of-materials tests: a
// throw-away company with an application in scope, an instance whose
// buffers the functions read, and a data object as the modules prepare it.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "erptest/company.h"
#include "erptest/records.h"
#include "hookfn/hookfn.h"
#include "runlib/appl.h"
#include "runlib/b2c.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/globals.h"

namespace purchtest {

class PurchFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    appl = tc.App("HOOKFN");
    scope = std::make_unique<rt::ApplScope>(appl);
    inst.SetApplHandle(appl);
    savedBukennz = SCGlbVar::GetText("GV_bukennz", 0);
    savedTnixE = SCGlbVar::GetText("GV_731_73TnixE", 0);
    SCGlbVar::SetText("GV_bukennz", 0, "ABCDEFGHIJKLMNOP");  // 11 K, 12 L, 13 M, 14 N
    SCGlbVar::SetText("GV_menue", appl, "737");
    SCGlbVar::SetText("GV_731_73TnixE", 0, "0");
    data.MeldungFlag = 1;
    data.Benutzer() = "MM";
  }
  void TearDown() override {
    // Process-wide globals go back to what other tests of the process see.
    SCGlbVar::SetText("GV_bukennz", 0, savedBukennz);
    SCGlbVar::SetText("GV_731_73TnixE", 0, savedTnixE);
    scope.reset();
  }

  // A buffer of the instance holding `record` as record type rt.
  void Buffer(const char* name, long rt, const std::string& record) {
    ASSERT_EQ(inst.CreateBuffer(name, rt, 0, 1), 0);
    if (!record.empty()) {
      ASSERT_EQ(inst.BufSetStringAtPIS(name, 1, -1, SCString(record)), 0);
    }
  }
  std::string BufText(const char* name) {
    SCString r;
    EXPECT_EQ(inst.QueryBufferWork(name, r), 0);
    return r.str();
  }
  std::string BufField(const char* name, long field) {
    SCString v;
    EXPECT_EQ(inst.BufQueryField(name, field, v), 0) << field;
    std::string s = v.str();
    size_t e = s.find_last_not_of(' ');
    s.erase(e == std::string::npos ? 0 : e + 1);
    size_t b = s.find_first_not_of(' ');
    return b == std::string::npos ? std::string() : s.substr(b);
  }
  double BufNum(const char* name, long field) { return _iSCB2C::VAL(SCString(BufField(name, field))); }
  size_t Boxes(const std::string& key = "") {
    size_t n = 0;
    for (auto& b : tc.Captured("box")) {
      std::string all = b.text;
      for (auto& [k, v] : b.data) all += "|" + k + "=" + v;
      if (key.empty() || all.find(key) != std::string::npos) ++n;
    }
    return n;
  }
  // Lines of the system log with their text.
  std::vector<std::string> SysLog() {
    std::vector<std::string> out;
    for (auto& e : tc.Captured("syslog")) {
      std::string all = e.text;
      for (auto& [k, v] : e.data) all += "|" + k + "=" + v;
      out.push_back(all);
    }
    return out;
  }
  std::string Trimmed(long rt, const std::string& rec, long field) { return erptest::Records::Field(rt, rec, field); }
  double Number(long rt, const std::string& rec, long field) { return erptest::Records::Number(rt, rec, field); }

  erptest::TestCompany tc;
  erptest::Records recs{tc};
  long appl = 0;
  std::unique_ptr<rt::ApplScope> scope;
  HookRtInstance inst;
  HookRtDataMWI data{7201};
  SCString savedBukennz, savedTnixE;
};

}  // namespace purchtest
