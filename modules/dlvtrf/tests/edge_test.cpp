// Bad input and held records in allocation runs of DLVTRF: a request number
// that cannot be drawn, a missing disposition, parts excluded from the list
// (released at once, or skipped while another application holds the line).
#include "dbsend/dbsend.h"
#include "fixture.h"
#include "runlib/appl.h"
#include "runlib/dbs.h"

namespace dlvtrftest {
namespace {

bool Enthaelt(const std::string& s, const std::string& t) { return s.find(t) != std::string::npos; }

// Locks the record of rt found by the key for a second application.
long Sperre(erptest::TestCompany& co, long rt, long index, const erptest::FieldValues& key) {
  long andere = co.App("SLSDOC");
  rt::ApplScope s(andere);
  SCString k(erptest::KeyRecord(rt, key));
  ULONG isn = 0;
  EXPECT_EQ(DbsSelect(andere, rt, 0, index, k, isn), 0u);
  EXPECT_EQ(DbsLockSelected(andere, rt, 1, index, k, isn), 0u);
  return andere;
}

TEST_F(Lauf, GesperrteViadatNummerSendetMitFragezeichen) {
  recs.SetParameter("PVIAD", "0000000000000041");
  Sperre(co, 1, 1, {{1, "PVIAD"}});
  ASSERT_EQ(Lauf453(Skript(false)), 0);
  EXPECT_EQ(Boxen("FVIA003").size(), 1u);
  std::string req = co.ReadFile("dbsend/VIADAT.jsonl");
  EXPECT_TRUE(Enthaelt(req, "\"header\":{\"%orderid\":\"???\"")) << req;
  EXPECT_TRUE(Enthaelt(req, "\"lines\":[{\"%orderid\":\"???\"")) << req;
  EXPECT_EQ(PosFeld("1000003", "20", 3), "18");
}

TEST_F(Lauf, FehlenderDispositionssatzBeendetDieAuswahlOhneFreigabe) {
  // A second line of order 1000002 without its disposition record.
  recs.Rec(47, {{1, "K"}, {9, "K"}, {10, "1000002"}, {11, "20"}, {12, "0"}, {13, "A-100"}, {14, "10002"},
                {3, "10"}, {52, "L01"}, {54, "20260320"}});
  ASSERT_EQ(Lauf453(Skript(false)), 0);
  auto b = Boxen("F000151");
  ASSERT_EQ(b.size(), 1u) << testing::PrintToString(Boxen());
  EXPECT_TRUE(Enthaelt(b[0], "1000002/20")) << b[0];
  EXPECT_TRUE(Listen().empty());
  EXPECT_EQ(PosFeld("1000002", "10", 3), "10");
  EXPECT_EQ(PosFeld("1000003", "10", 3), "10");
}

TEST_F(Lauf, TeileOhneListeWerdenSofortFreigegebenGesperrteUebersprungen) {
  // NOLIST: position 765 of the part record (field 89), length 1, value "1":
  // the part of the external warehouse is released without being listed.
  co.Ini("DLVTRF.INI", std::string(kDlvtrfIni) + "NOLIST=765,01,1\n");
  ASSERT_EQ(Lauf453(Skript(false)), 0);
  EXPECT_FALSE(Enthaelt(Liste(Listen().size() - 1), "E-400"));
  EXPECT_EQ(PosFeld("1000003", "10", 3), "18");
  EXPECT_EQ(DispoFeld("1000003", "10", 2), "18");
  EXPECT_TRUE(Enthaelt(Liste(Listen().size() - 1), "V-500"));

  // A trial run neither lists nor releases such a line; a line held by
  // another application is skipped in a real run.
  Position("1000003", "30", "E-400", "10003", "1", "");
  Sperre(co, 47, 1, {{9, "K"}, {10, "1000003"}, {11, "30"}, {12, "0"}});
  ASSERT_EQ(Lauf453(Skript(false)), 0);
  EXPECT_EQ(PosFeld("1000003", "30", 3), "10");
}

}  // namespace
}  // namespace dlvtrftest

namespace dlvtrftest {
namespace {

TEST_F(Lauf, GescheiterterAbgleichWirdGemeldetUndDasUebergabedatumBleibtOffen) {
  // A line of order 1000003 outside the selection (status 60), held by
  // another application: the reconciliation of the order cannot lock it.
  recs.Rec(47, {{1, "K"}, {9, "K"}, {10, "1000003"}, {11, "30"}, {12, "0"}, {13, "A-100"}, {14, "10003"},
                {3, "60"}, {52, "L01"}, {54, "20260320"}});
  recs.Rec(23, {{9, "K"}, {11, "1000003"}, {12, "30"}, {40, "0"}, {7, "A-100"}, {8, "L01"}, {2, "60"}, {22, "1"},
                {23, "1"}, {24, "1"}, {31, "20260320"}, {34, "1"}});
  Sperre(co, 47, 1, {{9, "K"}, {10, "1000003"}, {11, "30"}, {12, "0"}});
  ASSERT_EQ(Lauf453(Skript(false)), 0);
  auto b = Boxen("F453009");
  ASSERT_EQ(b.size(), 1u) << testing::PrintToString(Boxen());
  EXPECT_NE(b[0].find("1000003"), std::string::npos);
  EXPECT_EQ(Feld(38, 1, {{1, "1000003"}}, 111), "00000000");  // set again by the next run
  EXPECT_EQ(Feld(38, 1, {{1, "1000002"}}, 111), "20260316");
  EXPECT_EQ(PosFeld("1000003", "10", 3), "18");  // the release itself stands
}

}  // namespace
}  // namespace dlvtrftest
