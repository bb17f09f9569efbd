// The two header percentages after an entry: the second needs a first above
// 0, together at most 99.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "frame/fields.h"
#include "runlib/company_setup.h"
#include "runlib/paths.h"

namespace {

namespace ff = frame::fields;
constexpr long H = rtype::AUFTRAGSKOPF;

class Kopfprozente : public slsdoctest::Programm {
 protected:
  void SetUp() override { rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root()); }
};

TEST_F(Kopfprozente, SecondNeedsAFirstAndBothAtMost99) {
  struct Fall {
    const char *a, *b;
    long argument, ergebnis;
    double a2, b2;
    const char* meldung;
  };
  const Fall faelle[] = {
      {"0", "0", 1, 1, 0, 0, ""},
      {"0", "5", 2, 1, 0, 0, "M411268"},   // second without a first: both 0
      {"0", "5", 1, 1, 0, 0, ""},          // the same after the first field: no message
      {"-3", "2", 1, 1, 0, 0, ""},         // a negative first counts as none
      {"60", "39", 2, 1, 60, 39, ""},      // 99 is allowed
      {"60", "40", 2, 0, 60, 40, "M411269"},
      {"60", "40", 1, 0, 60, 40, "M411269"},
  };
  SCSLSDOC& p = Start("435");
  p.VbStartKonfig();
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::string(f.a) + " " + f.b + " " + std::to_string(f.argument));
    p.KopfSatzart = H;
    p.KopfSatz = ff::BlankRecord(H);
    ff::PutField(p.KopfSatz, H, 248, f.a);
    ff::PutField(p.KopfSatz, H, 249, f.b);
    const size_t vorher = Boxen().size();
    EXPECT_EQ(p.KopfProzentePruefen(f.argument), f.ergebnis);
    EXPECT_DOUBLE_EQ(ff::Number(ff::FieldText(p.KopfSatz, H, 248)), f.a2);
    EXPECT_DOUBLE_EQ(ff::Number(ff::FieldText(p.KopfSatz, H, 249)), f.b2);
    std::string neu;
    for (size_t i = vorher; i < Boxen().size(); ++i) neu += Boxen()[i].data.at("key");
    EXPECT_EQ(neu, f.meldung);
  }
}

}  // namespace
