// Test fixture of the sales business functions (statistics, positions,
// headers, prices): a throw-away company with the real dictionary, one
// application, a script instance with named buffers and the data object.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "frame/fields.h"
#include "hookrt/classes.h"
#include "stats_fixture.h"

namespace salestest {

using frame::fields::TrimBlanks;

class SalesTest : public hookfntest::BufferTest {
 public:
  void SetUp() override {
    BufferTest::SetUp();
    SetGlobal("GV_termin", "20260316");
    SetGlobal("GV_lwkz", "EUR");
    SetGlobal("GV_sbkurz", "MM");
    SetGlobal("GV_bukennz", "ABCD       XY");
    SetGlobal("GV_rest", "");
  }
  void TearDown() override {
    for (auto* e : owned_) delete e;
    BufferTest::TearDown();
  }

  // GV_rest of 60 blanks with the given characters at 1-based positions.
  static void SetRest(std::initializer_list<std::pair<int, char>> at) {
    std::string r(60, ' ');
    for (const auto& [p, c] : at) r[static_cast<size_t>(p - 1)] = c;
    SetGlobal("GV_rest", r);
  }

  void BufText(const char* name, long rt, const std::string& text) {
    ASSERT_EQ(inst.CreateBuffer(name, rt), 0) << name;
    ASSERT_EQ(inst.BufSetStringAtPIS(name, 1, -1, SCString(text)), 0) << name;
  }
  // Field of a buffer, blanks around cut.
  std::string BufField(const char* name, long field) {
    SCString v;
    EXPECT_EQ(inst.BufQueryField(name, field, v), 0) << name << " " << field;
    return v.Trim().str();
  }
  // A record text with bytes placed at 1-based positions (control and
  // document-line records are read by position).
  static std::string Bytes(size_t length, std::initializer_list<std::pair<size_t, std::string>> at) {
    std::string r(length, ' ');
    for (const auto& [p, v] : at) r.replace(p - 1, v.size(), v);
    return r;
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

  size_t SysErrors() {
    size_t n = 0;
    for (const auto& e : tc.Captured("box"))
      if (e.data.count("source") && e.data.at("source") == "SvcSysError") ++n;
    return n;
  }
  std::string ErrorParam(int i) { return TrimBlanks(inst.QueryErrorObject().QueryParameter(i).str()).str(); }

 private:
  std::vector<DreiTextSatz*> owned_;
  std::vector<DreiTextSatz*> list_;
};

}  // namespace salestest
