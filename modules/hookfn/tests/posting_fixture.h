// A throw-away company in which Lua scripts call the posting-code functions
// with a stock-posting document pending in GV_STKPST_xmldata; the result,
// the result globals and the general error of the run are read back.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "erptest/company.h"
#include "erptest/records.h"
#include "hookrt/classes.h"
#include "hookrt/interface.h"
#include "runlib/appl.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/globals.h"

class PostingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::dd::SetProcessDictionary(nullptr);
    appl = tc.App("HOOKFN");
    for (const char* g : {"GV_rest", "GV_sbkurz", "GV_termin", "GV_datum", "GV_STKPST_xmldata", "GV_STKPST_errorcode",
                          "GV_STKPST_errortext", "GV_STKPST_refcode"})
      saved.emplace_back(g, SCGlbVar::GetText(g, 0));
    SCGlbVar::SetText("GV_sbkurz", 0, "MM");
    SCGlbVar::SetText("GV_termin", 0, "20260316");
    SCGlbVar::SetText("GV_datum", 0, "260317");
    scope = std::make_unique<rt::ApplScope>(appl);
    inst.SetApplHandle(appl);
  }
  void TearDown() override {
    for (auto& [g, v] : saved) SCGlbVar::SetText(g.c_str(), 0, v);
    scope.reset();
  }

  // Runs a script calling `function` with the document pending; the result
  // comes back through TextA[1]. errorcode is preset to `preset`.
  long Post(const char* function, const std::string& xml, const char* preset = "x") {
    SCGlbVar::SetText("GV_STKPST_xmldata", 0, SCString(xml));
    SCGlbVar::SetText("GV_STKPST_errorcode", 0, preset);
    SCGlbVar::SetText("GV_STKPST_refcode", 0, "R");
    tc.File("kyr/PC.KYR", std::string("data.TextA[1] = tostring(") + function + "(\"ignored\"))\nreturn 0\n");
    data.TextA[1] = "";
    inst.QueryErrorObject().Clear();
    const long run = inst.Run("kyr\\PC.KYR", data, 1);
    const long rc = std::stol(data.TextA[1].str());
    if (checkRun) {
      EXPECT_EQ(run, rc == 0 ? 0L : static_cast<long>(RCKYR_ErrorIS));
    }
    if (rc == 0 && checkRun) {
      EXPECT_EQ(SCGlbVar::GetText("GV_STKPST_refcode", 0).str(), "");
    }
    return rc;
  }
  static std::string Doc(const std::string& attrs) { return "<data><row " + attrs + "/></data>"; }
  std::string ErrorCode() { return SCGlbVar::GetText("GV_STKPST_errorcode", 0).str(); }
  // "code area p1 p2 ..." of the general error of the last run.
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
  bool Has(long rt, long index, erptest::FieldValues key) { return recs.Find(rt, index, key).has_value(); }
  static std::string T(long rt, const std::string& rec, long f) { return erptest::Records::Field(rt, rec, f); }
  // No lock of this application is left on the record type.
  bool Unlocked(long rt, long index, erptest::FieldValues key) {
    const long other = tc.App("OTHER");
    SCString r(erptest::Record(rt, key));
    ULONG isn = 0;
    const ULONG st = DbsSelect(other, rt, 1, index, r, isn);
    DbsUnlock(other, rt, 3, 0);
    return st == dbs::kOk;
  }

  // A run reports a general error exactly when the posting fails, and a
  // successful one leaves GV_STKPST_refcode empty.
  bool checkRun = true;
  erptest::TestCompany tc;
  erptest::Records recs{tc};
  long appl = 0;
  std::unique_ptr<rt::ApplScope> scope;
  HookRtInstance inst;
  HookRtDataMWI data{7201};
  std::vector<std::pair<std::string, SCString>> saved;
};
