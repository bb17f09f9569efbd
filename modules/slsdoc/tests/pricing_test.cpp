// Prices of a new item line on the demo company: the customer's condition,
// quantity scales, future values, inactive conditions and the default price
// of the part's sales record; and the header write-back with or without the
// order reconciliation.
#include <cmath>

#include "fixture.h"
#include "frame/fields.h"
#include "runlib/company_setup.h"
#include "runlib/ini.h"
#include "runlib/paths.h"

using namespace frame::fields;
using slsdoctest::Programm;

namespace {

struct Fall {
  const char* name;
  erptest::FieldValues kondition;  // a condition of customer 10002 for W-100 (none when empty)
  erptest::FieldValues staffel2;   // a second scale tier
  double menge;
  double preis;                    // expected position field 23
  double rabatt;                   // expected dispo field 39
};

class Preise : public Programm {
 protected:
  void SetUp() override {
    rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
    rt::IniFlushCache();
  }
  // A new item line of customer `kunde` for W-100 with `menge` pieces,
  // priced as the quantity field does it.
  SCSLSDOC& Zeile(const std::string& kunde, double menge) {
    SCSLSDOC& p = Start("435");
    p.VbStartKonfig();
    p.KopfSatz = BlankRecord(rtype::AUFTRAGSKOPF);
    PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 13, kunde);
    p.KopfPuffer = p.KopfSatz;
    p.KundenSatz = BlankRecord(rtype::KUNDE);
    PutField(p.KundenSatz, rtype::KUNDE, 3, kunde);
    p.KundeLesen();
    p.AusliefernVorbelegen();
    p.ZeilenArt = 4;
    p.MaskenArt = 4;
    p.PositionVorbelegen();
    EXPECT_GE(p.Antwort, 0);
    PutField(p.PosSatz, rtype::POSITION, 13, "W-100");
    p.PositionAusTeil();
    EXPECT_EQ(p.UebernahmeErgebnis, 0);
    PutField(p.DispoSatz, rtype::DISPOSATZ, 22, p.STR(menge));
    p.MengePruefen();
    return p;
  }
  static double Preis(SCSLSDOC& p) { return FieldNumber(p.PosSatz, rtype::POSITION, 23); }
  static double Rabatt(SCSLSDOC& p) { return FieldNumber(p.DispoSatz, rtype::DISPOSATZ, 39); }
};

TEST_F(Preise, ConditionLookupCases) {
  const erptest::FieldValues schluessel = {{3, "1"}, {5, "10002"}, {6, "W-100"}, {15, "1"}, {18, "1"}, {19, "EUR"},
                                           {20, "00000000"}, {22, "99999999"}};
  auto mit = [&](erptest::FieldValues extra) {
    erptest::FieldValues v = schluessel;
    v.insert(v.end(), extra.begin(), extra.end());
    return v;
  };
  const Fall faelle[] = {
      {"no condition: the sales record's price", {}, {}, 5, 19.50, 0},
      {"plain condition with discount", mit({{8, "1"}, {13, "18.00"}, {14, "3"}, {26, "2"}}), {}, 5, 18.00, 3},
      {"inactive condition (release below 1)", mit({{8, "1"}, {13, "18.00"}, {26, "0"}}), {}, 5, 19.50, 0},
      {"quantity scale, tier up to 10", mit({{8, "2"}, {10, "10"}, {13, "18.00"}, {26, "2"}}),
       mit({{8, "2"}, {10, "50"}, {13, "16.00"}, {26, "2"}}), 5, 18.00, 0},
      {"quantity scale, tier up to 50", mit({{8, "2"}, {10, "10"}, {13, "18.00"}, {26, "2"}}),
       mit({{8, "2"}, {10, "50"}, {13, "16.00"}, {26, "2"}}), 30, 16.00, 0},
      {"quantity scale, above the last tier", mit({{8, "2"}, {10, "10"}, {13, "18.00"}, {26, "2"}}),
       mit({{8, "2"}, {10, "50"}, {13, "16.00"}, {26, "2"}}), 70, 19.50, 0},
      {"future values valid today", mit({{8, "1"}, {13, "18.00"}, {24, "15.00"}, {25, "2"}, {26, "2"}, {20, "20260301"},
                                         {22, "20261231"}}),
       {}, 5, 15.00, 2},
      {"future values not yet valid", mit({{8, "1"}, {13, "18.00"}, {24, "15.00"}, {26, "2"}, {20, "20260401"},
                                           {22, "20261231"}}),
       {}, 5, 18.00, 0},
  };
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.name);
    // Each case on its own conditions of customer 10002.
    for (const std::string& satz : recs.All(rtype::VKKONDITION)) {
      if (erptest::Records::Field(43, satz, 5) != "10002") continue;
      SCString s(satz);
      long isn = 0;
      ASSERT_EQ(DbsSelect(0, rtype::VKKONDITION, 0, 1, s, isn), dbs::kOk);
      DbsDelete(0, rtype::VKKONDITION, s, static_cast<ULONG>(isn));
    }
    if (!f.kondition.empty()) recs.Rec(rtype::VKKONDITION, f.kondition);
    if (!f.staffel2.empty()) recs.Rec(rtype::VKKONDITION, f.staffel2);
    SCSLSDOC& p = Zeile("10002", f.menge);
    EXPECT_DOUBLE_EQ(Preis(p), f.preis);
    EXPECT_DOUBLE_EQ(Rabatt(p), f.rabatt);
    // The line value: quantity x price less the discount, rounded.
    double wert = f.menge * f.preis;
    wert = std::round((wert - wert * f.rabatt / 100) * 100) / 100;
    EXPECT_DOUBLE_EQ(FieldNumber(p.PosSatz, rtype::POSITION, 25), wert);
    TearDown();
  }
}

TEST_F(Preise, HeaderWriteBackDirectOrThroughTheReconciliation) {
  SCSLSDOC& p = Start("435");
  p.VbStartKonfig();
  auto isn = recs.Rec(rtype::AUFTRAGSKOPF, {{1, "4600009"}, {13, "10001"}, {12, "250101"}});
  p.IsnKopf = static_cast<long>(isn);
  auto lesen = [&] { return *recs.Find(rtype::AUFTRAGSKOPF, 1, {{1, "4600009"}}); };
  p.KopfPuffer = SCString(lesen());
  p.KopfSatz = p.KopfPuffer;
  // Unchanged, call 0: nothing is written.
  p.KopfZurueckschreiben(0);
  EXPECT_EQ(erptest::Records::Field(38, lesen(), 12), "250101");
  // Field 100 changed: the order reconciliation writes the header.
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 100, "1");
  p.KopfZurueckschreiben(0);
  EXPECT_EQ(erptest::Records::Field(38, lesen(), 100), "1");
  EXPECT_EQ(erptest::Records::Field(38, std::string(p.KopfSatz.str()), 100), "1");
  // Another field changed: written directly with the working date in 12.
  PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 19, "NEU");
  p.KopfZurueckschreiben(0);
  EXPECT_EQ(erptest::Records::Field(38, lesen(), 19), "NEU");
  EXPECT_EQ(erptest::Records::Field(38, lesen(), 12), "260316");
}

}  // namespace
