// The take-over steps of a new line's pre-fill: a call-off line takes an
// item line read into the position buffer over with its dispo record and open
// quantity (never below 0); a sub-line or a checked line inherits dates,
// discounts, flags and status marks from its item line.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "frame/fields.h"
#include "runlib/company_setup.h"
#include "runlib/ini.h"
#include "runlib/paths.h"

namespace {

namespace ff = frame::fields;
constexpr long P = rtype::POSITION, D = rtype::DISPOSATZ;

class Uebernahme : public slsdoctest::Programm {
 protected:
  void SetUp() override {
    rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
    rt::IniFlushCache();
  }
  // The program on a new order of customer 10002 with a fresh item line;
  // `abruf` makes it a call-off document.
  SCSLSDOC& Beleg(bool abruf) {
    SCSLSDOC& p = Start("435");
    p.VbStartKonfig();
    p.KopfSatz = ff::BlankRecord(rtype::AUFTRAGSKOPF);
    ff::PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 1, "4711");
    ff::PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 13, "10002");
    p.KopfPuffer = p.KopfSatz;
    p.KundenSatz = ff::BlankRecord(rtype::KUNDE);
    ff::PutField(p.KundenSatz, rtype::KUNDE, 3, "10002");
    p.KundeLesen();
    p.AusliefernVorbelegen();
    if (abruf) p.Belegart = p.AbrufKennung;
    p.ZeilenArt = p.MaskenArt = 4;
    p.PositionVorbelegen();
    EXPECT_GE(p.Antwort, 0);
    return p;
  }
  // The stored source line 10 of document `beleg` with `offen` open pieces,
  // read into the position buffer.
  void Quellzeile(SCSLSDOC& p, const std::string& beleg, const char* offen) {
    const std::string b = p.Belegbuchstabe.str();
    recs.Rec(P, {{1, "K"}, {9, b}, {10, beleg}, {11, "10"}, {12, "0"}, {13, "W-100"}, {23, "7.5"}, {26, "0"},
                 {47, "0"}, {54, "20270115"}});
    recs.Rec(D, {{2, "10"}, {9, b}, {11, beleg}, {12, "10"}, {40, "0"}, {22, "9"}, {23, offen}, {31, "20270115"},
                 {33, "ABCDEF"}, {39, "5"}});
    p.PosPuffer = SCString(*recs.Find(P, 1, {{9, b}, {10, beleg}, {11, "10"}, {12, "0"}}));
  }
  static double Zahl(const SCString& satz, long rt, long f) { return ff::Number(ff::FieldText(satz, rt, f)); }
  static std::string Text(const SCString& satz, long rt, long f) { return ff::TrimBlanks(ff::FieldText(satz, rt, f)).str(); }
};

TEST_F(Uebernahme, CallOffLineTakesTheSourceLineAndItsOpenQuantity) {
  struct Fall {
    const char *beleg, *offen;
    double menge;
  };
  for (const Fall f : {Fall{"4801", "4", 4}, Fall{"4802", "-3", 0}}) {
    SCOPED_TRACE(f.offen);
    SCSLSDOC& p = Beleg(true);
    Quellzeile(p, f.beleg, f.offen);
    p.VorbelegOperation = 2;
    p.PositionVorbelegen();
    EXPECT_GE(p.Antwort, 0);
    EXPECT_EQ(p.VorbelegAblehnung, 0);
    EXPECT_EQ(p.VorbelegOperation, 1);  // used once
    EXPECT_EQ(Text(p.PosSatz, P, 13), "W-100");
    EXPECT_DOUBLE_EQ(Zahl(p.PosSatz, P, 23), 7.5);
    EXPECT_EQ(Text(p.PosSatz, P, 54), "20270115");
    EXPECT_EQ(Text(p.PosSatz, P, 26), "0");
    EXPECT_DOUBLE_EQ(Zahl(p.DispoSatz, D, 22), f.menge);
    EXPECT_DOUBLE_EQ(Zahl(p.DispoSatz, D, 39), 5);
    EXPECT_EQ(p.UebernahmeMerkwert, "ABCDEF");
    EXPECT_EQ(Text(p.TeilSatz, rtype::TEILESTAMM, 3), "W-100");  // completed from its part
    TearDown();
  }
}

TEST_F(Uebernahme, NoTakeOverOutsideACallOffOrWithoutTheSourceDispo) {
  // Not a call-off document: nothing comes from the position buffer.
  SCSLSDOC& p = Beleg(false);
  Quellzeile(p, "4803", "4");
  const SCString vorher = p.PosSatz;
  p.VorbelegOperation = 2;
  p.PositionVorbelegen();
  EXPECT_EQ(p.PosSatz, vorher);
  TearDown();
  // A call-off whose source line has no dispo record: F000151, the line is
  // given up.
  SCSLSDOC& q = Beleg(true);
  q.PosPuffer = q.PosSatz;
  ff::PutField(q.PosPuffer, P, 11, "990");
  q.VorbelegOperation = 2;
  q.PositionVorbelegen();
  EXPECT_LT(q.Antwort, 0);
  bool gemeldet = false;
  for (const auto& b : Boxen()) gemeldet |= b.data.count("key") && b.data.at("key") == "F000151";
  EXPECT_TRUE(gemeldet);
}

TEST_F(Uebernahme, SubLineInheritsFromItsItemLine) {
  struct Fall {
    const char* erste46;  // status mark of the item line
    char box1425, box1426;  // set options: 'J' set, 'N' not set, ' ' untouched
    bool raster;
    const char *p46, *p57, *dispo2;
  };
  const Fall faelle[] = {
      {"2", 'N', 'N', false, "1", "1", "02"},  // marked "2", options off: "1", dispo status "02"
      {"2", 'J', 'N', false, "0", "1", "10"},  // first option set: "0"
      {"2", ' ', ' ', false, "0", "0", "10"},  // untouched options count as set
      {"0", 'N', 'N', false, "0", "0", "10"},  // taken from the item line (57 too)
      {"1", 'N', 'N', true, "0", "0", "10"},   // spare-parts grid: always "0"
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::string(f.erste46) + f.box1425 + f.box1426 + (f.raster ? " raster" : ""));
    SCSLSDOC& p = Beleg(false);
    p.ErstePosSatz = p.PosSatz;
    p.ErsteDispoSatz = p.DispoSatz;
    ff::PutField(p.ErstePosSatz, P, 46, f.erste46);
    ff::PutField(p.ErstePosSatz, P, 57, "0");
    ff::PutField(p.ErstePosSatz, P, 54, "20270301");
    ff::PutField(p.ErstePosSatz, P, 26, "0");
    ff::PutField(p.ErsteDispoSatz, D, 31, "20270301");
    ff::PutField(p.ErsteDispoSatz, D, 14, "XY");
    auto box = [&](char c) { return c == 'J' ? p.JaZeichen : c == 'N' ? p.NeinZeichen : SCString(" "); };
    ff::OverwriteAt(p.Maskenpuffer, 1425, box(f.box1425));
    ff::OverwriteAt(p.Maskenpuffer, 1426, box(f.box1426));
    p.ErsatzteilRaster = f.raster;
    p.ZeilenArt = p.MaskenArt = 5;
    p.VorbelegOperation = 4;
    p.PositionVorbelegen();
    EXPECT_GE(p.Antwort, 0);
    EXPECT_EQ(Text(p.PosSatz, P, 46), f.p46);
    EXPECT_EQ(Text(p.PosSatz, P, 57), f.p57);
    EXPECT_EQ(Text(p.DispoSatz, D, 2), f.dispo2);
    EXPECT_EQ(Text(p.PosSatz, P, 54), "20270301");
    EXPECT_EQ(Text(p.DispoSatz, D, 31), "20270301");
    EXPECT_EQ(Text(p.DispoSatz, D, 14), "XY");
    EXPECT_EQ(Text(p.PosSatz, P, 26), "0");
    EXPECT_EQ(ff::MidPadded(p.Maskenpuffer, 1145, 1), p.NeinZeichen);
    TearDown();
  }
}

}  // namespace
