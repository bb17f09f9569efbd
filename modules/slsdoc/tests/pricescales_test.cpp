// The price-scale overview's pieces: the condition search over the kinds of
// the search order and the customer's price groups, and the availability
// figures from the master totals and counted from the dispo records up to a
// to-date (hand-counted below).
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "frame/fields.h"
#include "runlib/company_setup.h"
#include "runlib/ini.h"
#include "runlib/paths.h"

namespace {

using erptest::Records;
namespace ff = frame::fields;

class Preisstaffel : public slsdoctest::Programm {
 protected:
  void SetUp() override { rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root()); }
  static void Setzen(SCString& text, long stelle, const std::string& wert) {
    while (text.GetLength() < stelle + static_cast<long>(wert.size())) text += " ";
    for (size_t i = 0; i < wert.size(); ++i) text.SetAt(stelle - 1 + static_cast<long>(i), wert[i]);
  }
  double Zahl(SCSLSDOC& p, long spalte) {
    return ff::Number(SCString(p.StaffelPuffer.str().substr(spalte - 1, DDl(rtype::TEILESTAMM, 26)).c_str()));
  }
};

TEST_F(Preisstaffel, ConditionSearchOverKindsAndPriceGroups) {
  recs.Rec(6, {{3, "K-9"}, {13, "STK"}});
  recs.Rec(28, {{1, "K-9"}, {2, "STK"}});
  recs.Rec(43, {{3, "3"}, {4, "PG2"}, {6, "K-9"}, {8, "1"}, {13, "3.50"}});
  SCSLSDOC& p = Start("435");
  p.VbStartKonfig();
  SCString kunde = SCString(recs.Find(rtype::KUNDE, 1, {{3, "10001"}})->c_str());
  ff::PutField(kunde, rtype::KUNDE, 31, "PG2");
  auto suchen = [&](const std::string& reihenfolge, const std::string& teil) {
    Setzen(p.RestKennungen, 39, reihenfolge);
    SCString t = SCString(recs.Find(rtype::TEILESTAMM, 1, {{3, teil}})->c_str());
    SCString t28 = SCString(recs.Find(rtype::TEILEVERKAUF, 1, {{1, teil}})->c_str());
    SCString kond;
    const long r = p.StaffelKonditionSuchen(kond, kunde, t, t28);
    return r == 0 ? Records::Field(43, kond.str(), 3) + " " + Records::Field(43, kond.str(), 13) : std::string("-");
  };
  EXPECT_EQ(suchen("1000", "W-100"), "1 17.9000");
  EXPECT_EQ(suchen("0000", "W-100"), "-");
  // Kind 3 finds the customer's price group before kind 1 is tried.
  EXPECT_EQ(suchen("3100", "K-9"), "3 3.5000");
  // Another price group: kinds 3 and 1 find nothing; a kind 5 ends the search.
  ff::PutField(kunde, rtype::KUNDE, 31, "PG1");
  EXPECT_EQ(suchen("3100", "K-9"), "-");
  EXPECT_EQ(suchen("5300", "K-9"), "-");
}

TEST_F(Preisstaffel, AvailabilityFiguresWithAndWithoutToDate) {
  SCSLSDOC& p = Start("435");
  p.VbStartKonfig();
  p.Bukennz = SCString(10, ' ') + "KBFRA";
  Setzen(p.RestKennungen, 72, "0000000000");
  p.TeilSatz = ff::BlankRecord(rtype::TEILESTAMM);
  ff::PutField(p.TeilSatz, rtype::TEILESTAMM, 3, "V-1");
  const char* teil[][2] = {{"30", "100"}, {"31", "5"}, {"32", "10"}, {"33", "3"}, {"34", "20"}};
  for (auto& f : teil) ff::PutField(p.TeilSatz, rtype::TEILESTAMM, std::stol(f[0]), f[1]);
  p.LagerSatz = ff::BlankRecord(rtype::LAGERSATZ);
  const char* lager[][2] = {{"4", "001"}, {"8", "50"}, {"9", "1"}, {"10", "2"}, {"11", "0"}, {"12", "7"}};
  for (auto& f : lager) ff::PutField(p.LagerSatz, rtype::LAGERSATZ, std::stol(f[0]), f[1]);
  // Dispo records of V-1: an order of 4 (warehouse 001), one dated after the
  // to-date, a quote of 2, a purchase order of 6 x 2.5 in warehouse 002, an
  // order with status 50 outside the range 0-40, one of quantity 0.
  auto dispo = [&](const char* art, const char* status, const char* menge, const char* faktor, const char* datum,
                   const char* lagerNr, const char* nr) {
    recs.Rec(23, {{2, status}, {7, "V-1"}, {8, lagerNr}, {9, art}, {11, "9"}, {12, nr}, {23, menge}, {34, faktor},
                  {31, datum}});
  };
  dispo("K", "10", "4", "0", "20270115", "001", "10");
  dispo("K", "10", "9", "0", "20270201", "001", "20");
  dispo("A", "10", "2", "0", "20270131", "001", "30");
  dispo("B", "10", "6", "2.5", "20270110", "002", "40");
  dispo("K", "50", "8", "0", "20270110", "001", "50");
  dispo("K", "10", "0", "0", "20270110", "001", "60");
  co.File("ini/SLSDOC.INI", co.ReadFile("ini/SLSDOC.INI") + "\n[PGM108]\nKABIS=40\n");
  rt::IniFlushCache();
  p.StaffelPuffer = SCString(1000, ' ');
  Setzen(p.StaffelPuffer, 42, "99999999");
  ASSERT_TRUE(p.VerfuegbarkeitszahlenErmitteln());
  // Master totals: 100 + 10 + 5 - 3 - 20 and 50 + 2 + 1 - 0 - 7.
  EXPECT_DOUBLE_EQ(Zahl(p, 340), 92);
  EXPECT_DOUBLE_EQ(Zahl(p, 360), 46);
  EXPECT_DOUBLE_EQ(Zahl(p, 300), 92);
  EXPECT_DOUBLE_EQ(Zahl(p, 100), 20);
  EXPECT_DOUBLE_EQ(Zahl(p, 220), 2);
  // Up to 31 January 2027: orders 4 + quote 2, purchases 15 (whole part only).
  Setzen(p.StaffelPuffer, 42, "20270131");
  ASSERT_TRUE(p.VerfuegbarkeitszahlenErmitteln());
  EXPECT_DOUBLE_EQ(Zahl(p, 100), 6);
  EXPECT_DOUBLE_EQ(Zahl(p, 120), 15);
  EXPECT_DOUBLE_EQ(Zahl(p, 200), 6);
  EXPECT_DOUBLE_EQ(Zahl(p, 220), 0);
  EXPECT_DOUBLE_EQ(Zahl(p, 300), 100 + 15 - 6);
  EXPECT_DOUBLE_EQ(Zahl(p, 320), 50 - 6);
  EXPECT_DOUBLE_EQ(Zahl(p, 340), 92);
}

}  // namespace
