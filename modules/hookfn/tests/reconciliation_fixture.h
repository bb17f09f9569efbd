// Test fixture of the customer-order reconciliation: a throw-away company
// with the settings and globals the run reads, an order header, its lines
// and dispositions stated by field values, the call and its error list.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "erptest/company.h"
#include "erptest/records.h"
#include "frame/fields.h"
#include "hookfn/reconciliation.h"
#include "hookrt/classes.h"
#include "runlib/appl.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/globals.h"

namespace recontest {

using frame::fields::TrimBlanks;

using erptest::FieldValues;

// GV_rest: line letters K S G Z T A F (1-7), call-off kind "R" (22), credit
// note "C" (23), consignment mark "K" (28), down-payment kind "V" (29), raw
// price source 1 (44).
inline std::string Rest() {
  std::string r = "KSGZTAF";
  r.resize(44, ' ');
  r[21] = 'R';
  r[22] = 'C';
  r[27] = 'K';
  r[28] = 'V';
  r[43] = '1';
  return r;
}

struct Entry {
  std::string found, expected, text, record;
};

class ReconTest : public ::testing::Test {
 public:
  void SetUp() override { Start(""); }
  void TearDown() override { scope.reset(); }

  // (Re)starts the application with ERP.INI settings added to the standard ones.
  void Start(const std::string& extraIni) {
    scope.reset();
    tc.Ini("ERP.INI", "[GENERAL]\nLWKZ=EUR\n[GLOBALS]\nGV_rest=\"" + Rest() +
                          "\"\nGV_bukennz=\"          A   B\"\nGV_sbkurz=TST\n" + extraIni);
    appl = tc.App("PRDCHK");
    scope = std::make_unique<rt::ApplScope>(appl);
    inst.SetApplHandle(appl);
  }

  // Header of order 1001 (kind "AU"); returns its record number.
  unsigned long Header(FieldValues v = {}, long rt = 38) {
    FieldValues all = {{1, "1001"}, {6, "AU"}};
    all.insert(all.end(), v.begin(), v.end());
    headerRt = rt;
    headerIsn = recs.Rec(rt, all);
    return headerIsn;
  }
  // A line of order 1001 (state 20, order kind "AU").
  unsigned long Line(const std::string& type, long pos, long sub, FieldValues v = {}, const char* prefix = "A") {
    FieldValues all = {{1, type},       {9, prefix}, {10, "1001"}, {11, std::to_string(pos)}, {12, std::to_string(sub)},
                       {8, "AU"},       {3, "20"}};
    all.insert(all.end(), v.begin(), v.end());
    return recs.Rec(47, all);
  }
  // A disposition of a line (state 20).
  unsigned long Dispo(long pos, long sub, FieldValues v = {}, const char* prefix = "A") {
    FieldValues all = {{9, prefix}, {11, "1001"}, {12, std::to_string(pos)}, {40, std::to_string(sub)}, {2, "20"}};
    all.insert(all.end(), v.begin(), v.end());
    return recs.Rec(23, all);
  }

  std::string LineRec(long pos, long sub, const char* prefix = "A") {
    auto r = recs.Find(47, 1, {{9, prefix}, {10, "1001"}, {11, std::to_string(pos)}, {12, std::to_string(sub)}});
    return r ? *r : std::string();
  }
  std::string DispoRec(long pos, long sub, const char* prefix = "A") {
    auto r = recs.Find(23, 4, {{9, prefix}, {11, "1001"}, {12, std::to_string(pos)}, {40, std::to_string(sub)}});
    return r ? *r : std::string();
  }
  std::string HeaderRec() {
    auto r = recs.Find(headerRt, 1, {{1, "1001"}});
    return r ? *r : std::string();
  }

  // Runs the reconciliation on the stored header.
  long Run(long mode, long options = 0) {
    header = SCString(HeaderRec());
    valueText = SCString("unchanged");
    count = -1;
    list = SCString("old");
    return KA_AB_Abgleich(static_cast<unsigned long>(appl), inst, data, header, static_cast<long>(headerIsn),
                          headerRt, mode, options, valueText, count, list);
  }

  std::vector<Entry> Entries() const {
    std::vector<Entry> out;
    const size_t r = static_cast<size_t>(SvcQueryRecordLen(rtype::POSITION));
    const std::string& s = list.str();
    for (size_t at = 0; at + 129 + r <= s.size(); at += 129 + r)
      out.push_back({TrimBlanks(s.substr(at, 20)).str(), TrimBlanks(s.substr(at + 20, 20)).str(),
                     TrimBlanks(s.substr(at + 40, 89)).str(), s.substr(at + 129, r)});
    return out;
  }
  // The entries whose text starts with "F<nr>:" (error 43 reads "F42:").
  std::vector<Entry> Errors(int nr) const {
    std::vector<Entry> out;
    for (const auto& e : Entries())
      if (e.text.rfind("F" + std::to_string(nr) + ":", 0) == 0) out.push_back(e);
    return out;
  }
  bool Has(int nr) const { return !Errors(nr).empty(); }

  // Everything of the order as stored (to show that nothing was written).
  std::string Snapshot() {
    std::string s;
    for (long rt : {38L, 49L, 47L, 23L})
      for (const auto& r : recs.All(rt)) s += r + "\n";
    return s;
  }
  size_t SysErrors() {
    size_t n = 0;
    for (const auto& e : tc.Captured("box"))
      if (e.data.count("source") && e.data.at("source") == "SvcSysError") ++n;
    return n;
  }

  static std::string F(long rt, const std::string& rec, long field) { return erptest::Records::Field(rt, rec, field); }
  static double N(long rt, const std::string& rec, long field) { return erptest::Records::Number(rt, rec, field); }
  // Field of the header buffer the run hands back.
  std::string HF(long field) const { return TrimBlanks(erptest::Records::Field(38, header.str(), field)).str(); }
  double HN(long field) const { return erptest::Records::Number(38, header.str(), field); }

  erptest::TestCompany tc;
  erptest::Records recs{tc};
  long appl = 0;
  std::unique_ptr<rt::ApplScope> scope;
  HookRtInstance inst;
  HookRtDataMWI data{7201};
  long headerRt = 38;
  unsigned long headerIsn = 0;
  SCString header, valueText, list;
  long count = 0;
};

}  // namespace recontest
