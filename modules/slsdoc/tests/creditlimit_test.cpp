// The credit-limit check against the open orders of a customer on the demo
// company (an order entered by a scripted user): the display columns, the
// question Q435025 when the limit is exceeded (the macro amount on top) and
// the settings that switch the check off.
#include <gtest/gtest.h>

#include <string>

#include "erptest/records.h"
#include "fixture.h"
#include "frame/fields.h"
#include "runlib/company_setup.h"
#include "runlib/ini.h"
#include "runlib/paths.h"

namespace {

using erptest::Records;

class Kredit : public slsdoctest::Programm {
 protected:
  void SetUp() override {
    rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
    Ini("[SLSDOC]\nKREDPRUEF=1\nKREDANZ=Y");
    // Customer 10001 with an order of 5 x W-100 and a credit limit.
    ASSERT_EQ(co.Run("SLSDOC", {.menu = "435"},
                     "event 106\nenter 13=\"10001\"\nevent 0 field 13\nend\nenter 19=\"R\"\nevent 0 field 19\nend\nend\n"
                     "enter 13=\"W-100\"\nevent 0 field 13\nenter 122=\"5\"\nevent 0 field 122\nend\n"
                     "event 106\nevent 110\n"),
              0);
  }
  void Ini(const std::string& text) {
    std::string ini = co.ReadFile("ini/ERP.INI");
    co.File("ini/ERP.INI", ini + "\n" + text + "\n");
    rt::IniFlushCache();
  }
  SCSLSDOC& Programm(const std::string& limit, const std::string& skript = "") {
    SCSLSDOC& p = Start("435", skript);
    p.VbStartKonfig();
    p.KundenSatz = SCString(recs.Find(rtype::KUNDE, 1, {{3, "10001"}})->c_str());
    frame::fields::PutField(p.KundenSatz, rtype::KUNDE, 102, limit.c_str());
    return p;
  }
  double Spalte(SCSLSDOC& p, long pos) {
    return frame::fields::Number(p.Arbeit260.Mid(pos - 1, DDl(rtype::TEILESTAMM, 27)));
  }
  double Offen() {
    SCSLSDOC& p = Programm("1000000");
    p.KreditlimitPruefen(1);
    const double v = Spalte(p, 16);
    TearDown();
    return v;
  }
};

TEST_F(Kredit, ExceededLimitAsksAndTheAnswerDecides) {
  // The macro amount (KREDOPMAKRO) comes on top of the open orders.
  Ini("[SLSDOC]\nKREDOPMAKRO=500");
  const double offen = Offen();
  SCSLSDOC& p = Programm("100", "box Q435025 2\n");
  EXPECT_EQ(p.KreditlimitPruefen(2), 0);
  EXPECT_DOUBLE_EQ(Spalte(p, 1), 100);
  EXPECT_DOUBLE_EQ(Spalte(p, 31), 500);
  EXPECT_DOUBLE_EQ(Spalte(p, 46), 100 - offen - 500);
  ASSERT_FALSE(Boxen().empty());
  EXPECT_EQ(Boxen().back().data.at("key"), "Q435025");
  TearDown();
  SCSLSDOC& q = Programm("100", "box Q435025 1\n");
  EXPECT_EQ(q.KreditlimitPruefen(2), 1);
  TearDown();
  // Remaining credit of 0 or more passes without a question.
  SCSLSDOC& r = Programm("10000");
  const auto boxen = Boxen().size();
  EXPECT_EQ(r.KreditlimitPruefen(2), 1);
  EXPECT_EQ(Boxen().size(), boxen);
}

TEST_F(Kredit, SwitchedOffOrExemptPassesWithABlankDisplay) {
  struct Fall {
    long pruef, anzeige, art;
    const char* feld10;
  } faelle[] = {{0, 1, 2, " "}, {1, 0, 1, " "}, {1, 1, 2, "1"}};
  for (const auto& f : faelle) {
    SCSLSDOC& p = Programm("1");
    p.KREDPRUEF = f.pruef;
    p.KREDANZ = f.anzeige;
    frame::fields::PutField(p.KundenSatz, rtype::KUNDE, 10, f.feld10);
    EXPECT_EQ(p.KreditlimitPruefen(f.art), 1) << f.pruef << f.anzeige << f.feld10;
    EXPECT_EQ(std::string(p.Arbeit260.c_str()), std::string(400, ' '));
    TearDown();
  }
}

}  // namespace
