// The maintenance-part run over owner parts with due and not-due lines:
// interval, customer and key ranges, the next due date from the last
// service (December into January, the 31st kept as day), the last
// generation after the last service, a missing owner, and the list of due
// and error lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "erptest/records.h"
#include "fixture.h"
#include "frame/fields.h"
#include "runlib/company_setup.h"
#include "runlib/ini.h"
#include "runlib/paths.h"

namespace {

using erptest::Records;

class Wartung : public slsdoctest::Programm {
 protected:
  void SetUp() override {
    rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
    std::string ini = co.ReadFile("ini/ERP.INI");
    co.File("ini/ERP.INI", ini + "\n[PGM154]\nFeldLtzGen=63\n");
    rt::IniFlushCache();
    // Owner, interval, customer, last service, last generation, lines.
    Owner("OW-JAN31", "1", "10001", "20260131", "20260101", 2);   // next 20260231: due
    Owner("OW-DEZ", "1", "10001", "20251231", "20251201", 1);     // next 20260131: due
    Owner("OW-FEB20", "1", "10001", "20260220", "20260101", 1);   // next 20260320: error 11
    Owner("OW-ALT", "1", "10001", "20251101", "20251215", 1);     // service before generation: error 10
    Owner("OW-QUART", "3", "10001", "20250101", "20250101", 1);   // other interval: not listed
    Owner("OW-OHNEKD", "1", "", "20250101", "20250101", 1);       // no customer: not listed
  }
  void Owner(const std::string& teil, const std::string& intervall, const std::string& kunde,
             const std::string& service, const std::string& generation, int zeilen) {
    recs.Rec(rtype::TEILESTAMM, {{3, teil}, {7, "WART"}, {147, intervall}, {148, kunde}, {63, generation}});
    recs.Rec(rtype::TEILEVERKAUF, {{1, teil}, {50, service}});
    for (int i = 1; i <= zeilen; ++i) recs.Rec(rtype::STUECKLISTE, {{3, teil}, {4, std::to_string(i * 10)}});
  }
  // The printed lines of the run list.
  std::vector<std::string> Liste() {
    std::vector<std::string> zeilen;
    for (const auto& c : co.Captured("print")) zeilen.push_back(c.text);
    return zeilen;
  }
};

TEST_F(Wartung, NextDueDateRule) {
  struct Fall {
    long service, intervall, naechster;
  } faelle[] = {{20261215, 1, 20270115}, {20260131, 1, 20260231}, {20261015, 3, 20270115},
                {20260915, 3, 20261215}, {20260715, 6, 20270115}, {20260228, 12, 20270228},
                {20260228, 2, 0}};
  for (const auto& f : faelle)
    EXPECT_EQ(SCSLSDOC::WartungNaechsterTermin(f.service, f.intervall), f.naechster) << f.service << "/" << f.intervall;
}

TEST_F(Wartung, TrialRunListsDueLinesAndErrors) {
  SCSLSDOC& p = Start("435", "");
  p.VbStartKonfig();
  p.Wartungswahl = SCString(std::string(500, ' ').c_str());
  frame::fields::OverwriteAt(p.Wartungswahl, 1, "1");
  frame::fields::OverwriteAt(p.Wartungswahl, 2, "  1");
  frame::fields::OverwriteAt(p.Wartungswahl, 35, SCString(std::string(10, '\xfe').c_str()));
  frame::fields::OverwriteAt(p.Wartungswahl, 73, SCString(std::string(8, '\xfe').c_str()));
  frame::fields::OverwriteAt(p.Wartungswahl, 81, "1");
  recs.Rec(rtype::STUECKLISTE, {{3, "OW-FEHLT"}, {4, "10"}});  // owner part missing: error 05
  const long vorher = recs.Count(rtype::AUFTRAGSKOPF);
  p.WartungslaufAusfuehren();
  std::string alles;
  for (const auto& z : Liste()) alles += z + "\n";
  // Due: both lines of OW-JAN31, OW-DEZ; the error lines of the others.
  EXPECT_NE(alles.find("OW-JAN31"), std::string::npos) << alles;
  EXPECT_NE(alles.find("OW-DEZ"), std::string::npos) << alles;
  EXPECT_EQ(alles.find("OW-QUART"), std::string::npos) << alles;
  EXPECT_EQ(alles.find("OW-OHNEKD"), std::string::npos) << alles;
  EXPECT_NE(alles.find("Fehler 11"), std::string::npos) << alles;
  EXPECT_NE(alles.find("Fehler 10"), std::string::npos) << alles;
  EXPECT_NE(alles.find("Fehler 05"), std::string::npos) << alles;
  EXPECT_NE(alles.find("Teil Owner fehl"), std::string::npos) << alles;
  EXPECT_EQ(std::string(p.Wartungswahl.Mid(401, 8).c_str()), "       3");
  // A trial run writes nothing.
  EXPECT_EQ(recs.Count(rtype::AUFTRAGSKOPF), vorher);
}

TEST_F(Wartung, NothingDueShowsF000047) {
  SCSLSDOC& p = Start("435", "");
  p.VbStartKonfig();
  p.Wartungswahl = SCString(std::string(500, ' ').c_str());
  frame::fields::OverwriteAt(p.Wartungswahl, 1, "1");
  frame::fields::OverwriteAt(p.Wartungswahl, 2, " 12");
  frame::fields::OverwriteAt(p.Wartungswahl, 35, SCString(std::string(10, '\xfe').c_str()));
  frame::fields::OverwriteAt(p.Wartungswahl, 73, SCString(std::string(8, '\xfe').c_str()));
  p.WartungslaufAusfuehren();
  ASSERT_FALSE(Boxen().empty());
  EXPECT_EQ(Boxen().back().data.at("key"), "F000047");
}

TEST_F(Wartung, RealRunCreatesOneOrderPerOwner) {
  recs.Rec(rtype::TEILESTAMM, {{3, "PFLEGE"}});
  recs.Rec(rtype::TEILEVERKAUF, {{1, "PFLEGE"}});
  recs.Rec(rtype::LAGERSATZ, {{3, "PFLEGE"}, {4, "001"}});
  SCSLSDOC& p = Start("435", "");
  p.VbStartKonfig();
  p.WartungArtikel = "PFLEGE";
  p.Wartungswahl = SCString(std::string(500, ' ').c_str());
  frame::fields::OverwriteAt(p.Wartungswahl, 1, "0");
  frame::fields::OverwriteAt(p.Wartungswahl, 2, "  1");
  frame::fields::OverwriteAt(p.Wartungswahl, 35, SCString(std::string(10, '\xfe').c_str()));
  frame::fields::OverwriteAt(p.Wartungswahl, 73, SCString(std::string(8, '\xfe').c_str()));
  frame::fields::OverwriteAt(p.Wartungswahl, 81, "1");
  const long vorher = recs.Count(rtype::AUFTRAGSKOPF);
  p.WartungslaufAusfuehren();
  // OW-JAN31 and OW-DEZ get an order each: 2 and 1 positions of PFLEGE.
  ASSERT_EQ(recs.Count(rtype::AUFTRAGSKOPF), vorher + 2);
  std::vector<std::string> neu;
  for (const auto& k : recs.All(rtype::AUFTRAGSKOPF))
    if (Records::Field(38, k, 14) == "WARTUNG") neu.push_back(k);
  ASSERT_EQ(neu.size(), 2u);
  long positionen = 0;
  for (const auto& k : neu) {
    EXPECT_EQ(Records::Field(38, k, 13), "10001");
    EXPECT_EQ(Records::Field(38, k, 43), "M");
    EXPECT_EQ(Records::Field(38, k, 28), "20260301");
    const std::string nr = Records::Field(38, k, 1);
    for (const auto& pos : recs.All(rtype::POSITION))
      if (Records::Field(47, pos, 10) == nr) {
        ++positionen;
        EXPECT_EQ(Records::Field(47, pos, 13), "PFLEGE");
      }
  }
  EXPECT_EQ(positionen, 3);
  // The owner's last generation is the processing date.
  EXPECT_EQ(Records::Field(6, *recs.Find(rtype::TEILESTAMM, 1, {{3, "OW-DEZ"}}), 63), "20260316");
  EXPECT_EQ(Records::Field(6, *recs.Find(rtype::TEILESTAMM, 1, {{3, "OW-FEB20"}}), 63), "20260101");
}

}  // namespace
