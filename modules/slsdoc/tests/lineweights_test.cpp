// Ring weights of a line from its dimensions, and the metal weight check of
// a metal surcharge line against its item line's quantity.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "frame/fields.h"
#include "runlib/company_setup.h"
#include "runlib/paths.h"

namespace {

namespace ff = frame::fields;

class Gewichte : public slsdoctest::Programm {
 protected:
  void SetUp() override { rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root()); }
};

TEST_F(Gewichte, RingWeightFullAndWithACutOutSector) {
  SCSLSDOC& p = Start("435");
  p.VbStartKonfig();
  struct Fall {
    const char* winkel;
    double gesamt;
  } faelle[] = {{"0", 44.504}, {"90", 33.378}};
  for (const auto& f : faelle) {
    SCString pos = ff::BlankRecord(rtype::POSITION), dispo = ff::BlankRecord(rtype::DISPOSATZ);
    ff::PutField(pos, rtype::POSITION, 134, "100");
    ff::PutField(pos, rtype::POSITION, 132, "80");
    ff::PutField(pos, rtype::POSITION, 133, "1000");
    ff::PutField(pos, rtype::POSITION, 131, f.winkel);
    ff::PutField(dispo, rtype::DISPOSATZ, 22, "2");
    p.RinggewichtBerechnen(pos, dispo);
    EXPECT_DOUBLE_EQ(ff::Number(ff::FieldText(pos, rtype::POSITION, 39)), f.gesamt) << f.winkel;
  }
}

TEST_F(Gewichte, MetalWeightOfALoadedSurchargeLine) {
  SCSLSDOC& p = Start("435");
  p.VbStartKonfig();
  p.PosSatz = ff::BlankRecord(rtype::POSITION);
  ff::PutField(p.PosSatz, rtype::POSITION, 149, "1.5");
  ff::PutField(p.PosSatz, rtype::POSITION, 144, "1");
  ff::PutField(p.PosSatz, rtype::POSITION, 39, "7500");
  ff::PutField(p.PosSatz, rtype::POSITION, 11, "10");
  SCString dispo = ff::BlankRecord(rtype::DISPOSATZ);
  ff::PutField(dispo, rtype::DISPOSATZ, 7, "MT-1");
  ff::PutField(dispo, rtype::DISPOSATZ, 22, "5");
  p.ZZeileMetallgewichtPruefen(dispo);
  EXPECT_TRUE(co.Captured("box").empty());
  // The item quantity changed without the metal line following it.
  ff::PutField(dispo, rtype::DISPOSATZ, 22, "6");
  p.ZZeileMetallgewichtPruefen(dispo);
  ASSERT_EQ(co.Captured("box").size(), 1u);
  // A completed item line is not compared.
  ff::PutField(dispo, rtype::DISPOSATZ, 1, "E");
  p.ZZeileMetallgewichtPruefen(dispo);
  EXPECT_EQ(co.Captured("box").size(), 1u);
}

}  // namespace
