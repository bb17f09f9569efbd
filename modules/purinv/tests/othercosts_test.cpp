// Project assignment of a position: the production-order checks of field
// 259001 and command 901, which writes the assignment into the position
// and books the other costs through SonstKostFST (order line and feedback).
#include <cstdio>

#include "fixture.h"

using purinvtest::Programm;
namespace ff = frame::fields;

namespace {

class Projekt : public Programm {
 protected:
  void Auftrag(long nr, const std::string& stand, const std::string& erledigt = " ") {
    recs.Rec(40, {{1, std::to_string(nr)}, {2, erledigt}, {3, stand}, {11, "KST11"}});
    recs.Rec(53, {{1, "A"}, {6, std::to_string(nr)}, {7, "10"}, {8, "0"}, {3, "30"}});
  }
  SCPURINV& Aufbauen() {
    char b[64];
    std::snprintf(b, sizeof b, "%10ld%10ld%10ld", 100L, 999999L, 1L);
    recs.SetParameter("NKref1", std::string(30, ' ') + b);
    Auftrag(1001, "30");
    Auftrag(1002, "29");
    Auftrag(1003, "60");
    Auftrag(1004, "40", "E");
    auto& p = Start();
    p.GV_mostpp = 99;
    p.setToScs(128, 0, "");
    p.setToScs(128, 19, "WELLE-20");
    p.setToScs(125, 10, "L100");
    p.setToScs(125, 13, "RE-2026-0815");
    p.setToScs(125, 14, "20260310");
    return p;
  }
  void Schluessel(SCPURINV& p, long nr) {
    char k[16];
    std::snprintf(k, sizeof k, "%7ld", nr);
    ff::OverwriteAt(p.b259, 1, k);
  }
};

TEST_F(Projekt, ProductionOrderChecks) {
  auto& p = Aufbauen();
  struct Fall {
    long nr;
    const char* meldung;
    long fCode;
  };
  const Fall faelle[] = {{1001, "", 5}, {1002, "F311213", 37}, {1003, "F311213", 37}, {1004, "F311025", 37},
                         {1999, "F000116", 37}};
  for (const auto& f : faelle) {
    const size_t vorher = Boxen().size();
    Schluessel(p, f.nr);
    p.aktFeld = 259001;
    long rc = 0;
    ASSERT_TRUE(p.pruefFeld(rc));
    EXPECT_EQ(p.fCode, f.fCode) << f.nr;
    auto b = Boxen();
    b.erase(b.begin(), b.begin() + static_cast<long>(vorher));
    if (*f.meldung) {
      ASSERT_EQ(b.size(), 1u) << f.nr;
      EXPECT_EQ(b[0].substr(0, 7), f.meldung) << f.nr;
    } else {
      EXPECT_TRUE(b.empty()) << ::testing::PrintToString(b);
    }
  }
  // Field 10 "X": no check.
  Schluessel(p, 1999);
  p.setToScs(128, 10, "X");
  long rc = 0;
  ASSERT_TRUE(p.pruefFeld(rc));
  EXPECT_EQ(p.fCode, 5);
}

TEST_F(Projekt, OtherCostsBookedForTheProductionOrder) {
  auto& p = Aufbauen();
  Schluessel(p, 1001);
  ff::OverwriteAt(p.b259, 66, "          48.00");
  ff::OverwriteAt(p.b259, 81, "ZM81");
  p.ereignisCode = 901;
  long rc = 0;
  ASSERT_TRUE(p.pruefBefehl(rc));
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(ff::TrimBlanks(p.getS(128, 94)), "ZM81");
  EXPECT_EQ(p.getL(128, 95), 1001);
  bool zeile = false;
  for (const auto& r : recs.All(53))
    if (erptest::Records::Number(53, r, 6) == 1001 && erptest::Records::Number(53, r, 7) > 10) zeile = true;
  EXPECT_TRUE(zeile) << "the order has a new line of the cost";
  EXPECT_EQ(recs.Count(65), 1);
  // Without an amount nothing is booked.
  ff::OverwriteAt(p.b259, 66, "           0.00");
  ASSERT_TRUE(p.pruefBefehl(rc));
  EXPECT_EQ(recs.Count(65), 1);
}

}  // namespace
