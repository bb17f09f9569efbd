// Scripted users in the fields of the position line: the status range of
// orders and quotes, the sub-position number that exists already, a date
// that does not exist.
#include <gtest/gtest.h>

#include <string>

#include "erptest/company.h"
#include "erptest/records.h"
#include "runlib/company_setup.h"
#include "runlib/dbs.h"
#include "runlib/ini.h"
#include "runlib/paths.h"

namespace {

using erptest::Records;

class Positionsfelder : public ::testing::Test {
 protected:
  void SetUp() override {
    rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
    rt::IniFlushCache();
  }
  int Lauf(const std::string& menu, const std::string& zeilen) {
    return co.Run("SLSDOC", {.menu = menu},
                  "event 106\nenter 13=\"10001\"\nevent 0 field 13\nend\nenter 19=\"R\"\nevent 0 field 19\nend\nend\n" +
                      zeilen + "event 106\nevent 110\n");
  }
  std::string Meldungen() const {
    std::string k;
    for (const auto& b : co.Captured("box")) k += (k.empty() ? "" : ",") + b.data.at("key");
    return k;
  }

  erptest::TestCompany co;
  Records recs{co};
};

TEST_F(Positionsfelder, StatusRangeOfOrdersAndQuotes) {
  struct Fall {
    const char* menu;
    const char* status;
    const char* meldungen;
  } faelle[] = {
      {"435", "40", "F701444"}, {"435", "09", "F701444"}, {"435", "39", ""},
      {"431", "30", "F701444"}, {"431", "20", ""},
  };
  const long vorher = recs.Count(rtype::POSITION);
  for (const auto& f : faelle) {
    SCOPED_TRACE(std::string(f.menu) + " " + f.status);
    co.company().ClearCapture();
    ASSERT_EQ(Lauf(f.menu, std::string("enter 3=\"") + f.status + "\"\nevent 0 field 3\n"), 0);
    EXPECT_EQ(Meldungen(), f.meldungen);
    EXPECT_TRUE(co.Captured("script-error").empty());
  }
  // Only the status was typed: no line was stored.
  EXPECT_EQ(recs.Count(rtype::POSITION), vorher);
}

TEST_F(Positionsfelder, SubPositionThatExistsIsRefused) {
  // The first line is stored as 10/0, the second as 10/5; the third names
  // sub-position 0 (no number), something that is no number, then 5 again.
  const std::string teil = "enter 13=\"W-100\"\nevent 0 field 13\nenter 122=\"5\"\nevent 0 field 122\n";
  std::string zeilen = teil + "end\n" +
                       "enter 11=\"10\"\nevent 0 field 11\nenter 12=\"5\"\nevent 0 field 12\n" + teil + "end\n" +
                       "enter 11=\"10\"\nevent 0 field 11\nenter 12=\"0\"\nevent 0 field 12\n"
                       "enter 12=\"abc\"\nevent 0 field 12\n"
                       "enter 12=\"5\"\nevent 0 field 12\n";
  ASSERT_EQ(Lauf("435", zeilen), 0);
  EXPECT_EQ(Meldungen(), "F000027,F000027,F435016");
  EXPECT_TRUE(co.Captured("script-error").empty());
  const std::string beleg = recs.Parameter("NK400dis")->substr(8, 7);
  EXPECT_TRUE(recs.Find(rtype::POSITION, 1, {{9, "K"}, {10, beleg}, {11, "10"}, {12, "5"}})) << [&] {
    std::string s;
    for (const auto& pos : recs.All(rtype::POSITION)) s += pos.substr(0, 70) + "\n";
    return s;
  }();
  long zeilenDesBelegs = 0;
  for (const auto& pos : recs.All(rtype::POSITION)) zeilenDesBelegs += Records::Field(47, pos, 10) == beleg;
  EXPECT_EQ(zeilenDesBelegs, 2);
}

TEST_F(Positionsfelder, UnknownWarehouseIsRefusedAndAnotherTaken) {
  // W-100 has stock only in warehouse 001; a second stock record in 002.
  recs.Rec(24, {{3, "W-100"}, {4, "002"}, {7, "10"}});
  std::string zeilen =
      "enter 13=\"W-100\"\nevent 0 field 13\n"
      "enter 108=\"777\"\nevent 0 field 108\n"
      "enter 108=\"002\"\nevent 0 field 108\n"
      "enter 122=\"5\"\nevent 0 field 122\nend\n";
  ASSERT_EQ(Lauf("435", zeilen), 0);
  EXPECT_EQ(Meldungen(), "F000044");
  const std::string beleg = recs.Parameter("NK400dis")->substr(8, 7);
  auto dispo = recs.Find(rtype::DISPOSATZ, 4, {{9, "K"}, {11, beleg}, {12, "10"}, {40, "0"}});
  ASSERT_TRUE(dispo);
  EXPECT_EQ(Records::Field(23, *dispo, 8), "002");
  // The committed quantity goes to the warehouse of the line.
  EXPECT_DOUBLE_EQ(Records::Number(24, *recs.Find(rtype::LAGERSATZ, 1, {{3, "W-100"}, {4, "002"}}), 12), 5);
  EXPECT_DOUBLE_EQ(Records::Number(24, *recs.Find(rtype::LAGERSATZ, 1, {{3, "W-100"}, {4, "001"}}), 12), 0);
}

}  // namespace
