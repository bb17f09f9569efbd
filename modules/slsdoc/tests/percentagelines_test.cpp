// Base, percentage and amount of percentage lines after an edit, in the
// field layouts of processing modes 7 and 9, with the home-currency values.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "frame/fields.h"
#include "runlib/company_setup.h"
#include "runlib/paths.h"

namespace {

namespace ff = frame::fields;

class Prozentzeile : public slsdoctest::Programm {
 protected:
  void SetUp() override { rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root()); }
  SCSLSDOC& Zeile(const char* f25, const char* f28, const char* f30) {
    SCSLSDOC& p = *prog;
    p.PosSatz = ff::BlankRecord(rtype::POSITION);
    ff::PutField(p.PosSatz, rtype::POSITION, 25, f25);
    ff::PutField(p.PosSatz, rtype::POSITION, 28, f28);
    ff::PutField(p.PosSatz, rtype::POSITION, 30, f30);
    return p;
  }
  static std::string F(SCSLSDOC& p, long feld) { return ff::TrimBlanks(ff::FieldText(p.PosSatz, rtype::POSITION, feld)).str(); }
};

TEST_F(Prozentzeile, Mode7AmountFromBaseAndPercentageFromAmount) {
  SCSLSDOC& p = Start("435");
  p.VbStartKonfig();
  // Set-up: 5 % of 200.
  Zeile("200", "", "5");
  p.ProzentBearbeitet = 1;
  p.ProzentAusBetragRechnen();
  EXPECT_EQ(p.ProzentFehler, 0);
  EXPECT_DOUBLE_EQ(ff::Number(ff::FieldText(p.PosSatz, rtype::POSITION, 28)), 10);
  EXPECT_DOUBLE_EQ(ff::Number(ff::FieldText(p.PosSatz, rtype::POSITION, 29)), 10);
  EXPECT_DOUBLE_EQ(ff::Number(ff::FieldText(p.PosSatz, rtype::POSITION, 24)), 200);
  // The amount edited to 20: 10 %.
  ff::PutField(p.PosSatz, rtype::POSITION, 28, "20");
  p.ProzentBearbeitet = 2;
  p.ProzentAusBetragRechnen();
  EXPECT_DOUBLE_EQ(ff::Number(ff::FieldText(p.PosSatz, rtype::POSITION, 30)), 10);
  // The same amount again changes nothing.
  ff::PutField(p.PosSatz, rtype::POSITION, 30, "7");
  p.ProzentAusBetragRechnen();
  EXPECT_DOUBLE_EQ(ff::Number(ff::FieldText(p.PosSatz, rtype::POSITION, 30)), 7);
  // Percentage 0: a fixed amount, only the home value follows; "*" lets
  // the percentage follow the amount.
  Zeile("200", "15", "0");
  p.ProzentAusBetragRechnen();
  EXPECT_DOUBLE_EQ(ff::Number(ff::FieldText(p.PosSatz, rtype::POSITION, 30)), 0);
  EXPECT_DOUBLE_EQ(ff::Number(ff::FieldText(p.PosSatz, rtype::POSITION, 29)), 15);
  Zeile("200", "30", "*");
  p.ProzentAusBetragRechnen();
  EXPECT_DOUBLE_EQ(ff::Number(ff::FieldText(p.PosSatz, rtype::POSITION, 30)), 15);
  // Base 0 with a percentage: the percentage is blanked.
  Zeile("0", "12", "5");
  p.ProzentAusBetragRechnen();
  EXPECT_EQ(F(p, 30), "");
}

TEST_F(Prozentzeile, Mode9AmountAndPercentage) {
  SCSLSDOC& p = Start("435");
  p.VbStartKonfig();
  Zeile("", "200", "5");
  p.ProzentBearbeitet = 1;
  p.BetragAusProzentRechnen();
  EXPECT_DOUBLE_EQ(ff::Number(ff::FieldText(p.PosSatz, rtype::POSITION, 25)), 10);
  EXPECT_DOUBLE_EQ(ff::Number(ff::FieldText(p.PosSatz, rtype::POSITION, 24)), 10);
  EXPECT_DOUBLE_EQ(ff::Number(ff::FieldText(p.PosSatz, rtype::POSITION, 29)), 200);
  // The amount edited to 30: 15 %.
  ff::PutField(p.PosSatz, rtype::POSITION, 25, "30");
  p.ProzentBearbeitet = 3;
  p.BetragAusProzentRechnen();
  EXPECT_DOUBLE_EQ(ff::Number(ff::FieldText(p.PosSatz, rtype::POSITION, 30)), 15);
  // Percentage 0: base, amount and home values are blanked.
  Zeile("10", "200", "0");
  p.ProzentBearbeitet = 1;
  p.BetragAusProzentRechnen();
  for (long f : {28L, 29L, 24L, 25L}) EXPECT_EQ(F(p, f), "") << f;
  // The base edited to 0: everything blank, the percentage too.
  Zeile("10", "0", "5");
  p.ProzentBearbeitet = 2;
  p.BetragAusProzentRechnen();
  for (long f : {28L, 29L, 24L, 25L, 30L}) EXPECT_EQ(F(p, f), "") << f;
  EXPECT_EQ(p.ProzentFehler, 0);
}

}  // namespace
