// Test fixture of the sales business functions (statistics, positions,
// headers, prices): a throw-away company with the real dictionary, one
// application, a script instance with named buffers and the data object.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "erptest/company.h"
#include "erptest/records.h"
#include "hooks/hookrt.h"
#include "runlib/appl.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/globals.h"

namespace salestest {

class SalesTest : public ::testing::Test {
 public:
  void SetUp() override {
    appl = tc.App("HOOKFN");
    scope = std::make_unique<rt::ApplScope>(appl);
    inst.SetApplHandle(appl);
    SetGlobal("GV_termin", "20260316");
    SetGlobal("GV_lwkz", "EUR");
    SetGlobal("GV_sbkurz", "MM");
    SetGlobal("GV_bukennz", "ABCD       XY");
    SetGlobal("GV_rest", "");
  }
  void TearDown() override {
    for (auto* e : owned_) delete e;
    scope.reset();
  }

  static void SetGlobal(const char* name, const std::string& v) { SCGlbVar::SetText(name, 0, v); }
  // GV_rest of 60 blanks with the given characters at 1-based positions.
  static void SetRest(std::initializer_list<std::pair<int, char>> at) {
    std::string r(60, ' ');
    for (const auto& [p, c] : at) r[static_cast<size_t>(p - 1)] = c;
    SetGlobal("GV_rest", r);
  }

  // A named buffer of record type rt holding the record with these fields.
  void Buf(const char* name, long rt, const erptest::FieldValues& v) {
    ASSERT_EQ(inst.CreateBuffer(name, rt), 0) << name;
    ASSERT_EQ(inst.BufSetStringAtPIS(name, 1, -1, SCString(erptest::Record(rt, v))), 0) << name;
  }
  void BufText(const char* name, long rt, const std::string& text) {
    ASSERT_EQ(inst.CreateBuffer(name, rt), 0) << name;
    ASSERT_EQ(inst.BufSetStringAtPIS(name, 1, -1, SCString(text)), 0) << name;
  }
  std::string BufRec(const char* name) {
    SCString r;
    EXPECT_EQ(inst.QueryBufferWork(name, r), 0) << name;
    return r.str();
  }
  // Field of a buffer, blanks around cut.
  std::string BufField(const char* name, long field) {
    SCString v;
    EXPECT_EQ(inst.BufQueryField(name, field, v), 0) << name << " " << field;
    return v.Trim().str();
  }
  double BufNumber(const char* name, long field) {
    double v = 0;
    EXPECT_EQ(inst.BufQueryField(name, field, v), 0) << name << " " << field;
    return v;
  }
  // A record text with bytes placed at 1-based positions (control and
  // document-line records are read by position).
  static std::string Bytes(size_t length, std::initializer_list<std::pair<size_t, std::string>> at) {
    std::string r(length, ' ');
    for (const auto& [p, v] : at) r.replace(p - 1, v.size(), v);
    return r;
  }

  static std::string F(long rt, const std::string& rec, long field) { return erptest::Records::Field(rt, rec, field); }
  static double N(long rt, const std::string& rec, long field) { return erptest::Records::Number(rt, rec, field); }
  static std::string Trim(std::string s) {
    s.erase(0, s.find_first_not_of(' '));
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
  }

  // The data object's record list: one entry per (dispo, position) record.
  void List(const std::vector<std::pair<std::string, std::string>>& entries) {
    list_.clear();
    for (const auto& [d, p] : entries) {
      auto* e = new DreiTextSatz;
      e->Text1 = d;
      e->Text3 = p;
      owned_.push_back(e);
      list_.push_back(e);
    }
    data.Satzliste = list_.empty() ? nullptr : list_.data();
    data.SatzlisteVon = list_.empty() ? -1 : 0;
    data.SatzlisteBis = static_cast<long>(list_.size()) - 1;
    data.SatzlisteAnzahl = static_cast<long>(list_.size());
  }

  size_t Boxes(const std::string& key = "") {
    size_t n = 0;
    for (const auto& e : tc.Captured("box"))
      if (key.empty() || (e.data.count("key") && e.data.at("key") == key)) ++n;
    return n;
  }
  size_t SysErrors() {
    size_t n = 0;
    for (const auto& e : tc.Captured("box"))
      if (e.data.count("source") && e.data.at("source") == "SvcSysError") ++n;
    return n;
  }
  long GeneralError() { return inst.QueryErrorObject().QueryRcGeneral(); }
  std::string ErrorArea() { return inst.QueryErrorObject().QueryPrefixMSG().str(); }
  std::string ErrorParam(int i) { return Trim(inst.QueryErrorObject().QueryParameter(i).str()); }

  erptest::TestCompany tc;
  erptest::Records recs{tc};
  long appl = 0;
  std::unique_ptr<rt::ApplScope> scope;
  HookRtInstance inst;
  HookRtDataMWI data;

 private:
  std::vector<DreiTextSatz*> owned_;
  std::vector<DreiTextSatz*> list_;
};

}  // namespace salestest
