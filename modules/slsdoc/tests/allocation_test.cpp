// Allocation on the demo company: open allocation records of a position,
// and the hand-out of the stock on the shipping stock place of a shipping
// area to the open positions with the "435-ZUO" script; an area without a
// usable place.
#include <string>

#include "fixture.h"
#include "frame/fields.h"
#include "runlib/company_setup.h"
#include "runlib/dbs.h"
#include "runlib/ini.h"
#include "runlib/paths.h"

using namespace frame::fields;
using erptest::Records;
using slsdoctest::Programm;

namespace {

constexpr const char* kBeleg = "4600001";

class Zuordnung : public Programm {
 protected:
  void SetUp() override {
    rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
    rt::IniFlushCache();
    // The sales documents the demo template holds for other programs go
    // first: the tests build their own order.
    for (long satzart : {rtype::AUFTRAGSKOPF, rtype::POSITION, rtype::DISPOSATZ, rtype::ZUORDNUNG, rtype::DISPOINDEX})
      DbsDeleteAll(0, satzart);
  }
  void Teil(const char* f52, const char* f53, const char* f87) {
    long a = co.App("TEST");
    SCString teil(*recs.Find(rtype::TEILESTAMM, 1, {{3, "W-100"}}));
    ULONG isn = 0;
    ASSERT_EQ(DbsSelect(a, rtype::TEILESTAMM, 0, 1, teil, isn), dbs::kOk);
    PutField(teil, rtype::TEILESTAMM, 52, f52);
    PutField(teil, rtype::TEILESTAMM, 53, f53);
    PutField(teil, rtype::TEILESTAMM, 87, f87);
    ASSERT_EQ(DbsUpdate(a, rtype::TEILESTAMM, teil, isn, 0), dbs::kOk);
  }
  void Auftrag() {
    recs.Rec(rtype::AUFTRAGSKOPF, {{1, kBeleg}, {13, "10001"}, {75, "VB1"}});
    recs.Rec(rtype::POSITION, {{1, "K"}, {3, "10"}, {9, "K"}, {10, kBeleg}, {11, "10"}, {12, "0"}, {13, "W-100"}, {52, "001"}});
    recs.Rec(rtype::DISPOSATZ, {{2, "10"}, {7, "W-100"}, {8, "001"}, {9, "K"}, {11, kBeleg}, {12, "10"}, {40, "0"},
                                {22, "5"}, {24, "0"}, {33, "ST"}});
  }
  SCSLSDOC& Offen(const std::string& skript = "") {
    SCSLSDOC& p = Start("435", skript);
    p.VbStartKonfig();
    EXPECT_GE(p.Antwort, 0);
    p.KopfPuffer = SCString(*recs.Find(rtype::AUFTRAGSKOPF, 1, {{1, kBeleg}}));
    p.KopfSatz = p.KopfPuffer;
    return p;
  }
  std::string Meldungen() const {
    std::string k;
    for (const auto& b : Boxen()) k += (k.empty() ? "" : ",") + b.data.at("key");
    return k;
  }
  SCString Dispo() { return SCString(*recs.Find(rtype::DISPOSATZ, 4, {{9, "K"}, {11, kBeleg}, {12, "10"}, {40, "0"}})); }
};

TEST_F(Zuordnung, OffeneZuordnungssaetze) {
  Auftrag();
  SCSLSDOC& p = Offen();
  SCString dispo = Dispo();
  Teil("", "", "1");
  p.TeilSatz = SCString(*recs.Find(rtype::TEILESTAMM, 1, {{3, "W-100"}}));
  EXPECT_EQ(p.ReservierungVorhanden(1, dispo, 0), 0) << "none";
  recs.Rec(rtype::ZUORDNUNG, {{1, "E"}, {2, "W-100"}, {10, "K"}, {11, kBeleg}, {12, "10"}, {13, "0"}, {6, "1"}, {22, "1"}});
  EXPECT_EQ(p.ReservierungVorhanden(1, dispo, 0), 0) << "only a closed one";
  recs.Rec(rtype::ZUORDNUNG, {{1, " "}, {2, "W-100"}, {10, "K"}, {11, kBeleg}, {12, "10"}, {13, "0"}, {6, "1"}, {22, "2"}});
  EXPECT_EQ(p.ReservierungVorhanden(1, dispo, 0), 1) << "a later open one";
  EXPECT_EQ(p.ReservierungVorhanden(0, dispo, 0), 0) << "a new position";
  PutField(p.TeilSatz, rtype::TEILESTAMM, 87, "0");
  EXPECT_EQ(p.ReservierungVorhanden(1, dispo, 0), 0) << "not place-managed";
}

TEST_F(Zuordnung, VersandplatzGibtBestandAnDiePosition) {
  Auftrag();
  Teil("1", "1", "1");
  recs.Rec(rtype::LAGERPLATZ, {{1, "001"}, {2, "V01"}, {33, "V"}, {35, "VB1"}});
  recs.Rec(rtype::PLATZBESTAND, {{2, " "}, {3, "001"}, {4, "V01"}, {5, "W-100"}, {7, "3"}, {8, "ST"}});
  std::string ini = co.ReadFile("ini/ERP.INI");
  co.File("ini/ERP.INI", ini + "\n[PATH]\nKYR=kyr\n");
  rt::IniFlushCache();
  co.File("kyr/435-ZUO.KYR", R"(
if data.TextB[6] ~= "FR" then return 3 end
return 0
)");
  SCSLSDOC& p = Offen();
  p.VersandlagerplatzZuordnen();
  EXPECT_EQ(Meldungen(), "M435045");
  EXPECT_EQ(Boxen().back().data.at("params"), "1|1");
  EXPECT_DOUBLE_EQ(Records::Number(rtype::DISPOSATZ, Dispo().str(), 24), 3);
  EXPECT_EQ(Records::Field(rtype::POSITION, *recs.Find(rtype::POSITION, 1, {{9, "K"}, {10, kBeleg}, {11, "10"}, {12, "0"}}), 26), "1");
  EXPECT_TRUE(co.Captured("script-error").empty());
}

TEST_F(Zuordnung, BereichOhneNutzbarenPlatz) {
  Auftrag();
  Teil("1", "1", "1");
  {
    // No place at or after the area at all: a silent end.
    SCSLSDOC& p = Offen();
    p.VersandlagerplatzZuordnen();
    EXPECT_EQ(Meldungen(), "");
  }
  // Only a place of another area follows: F435095.
  recs.Rec(rtype::LAGERPLATZ, {{1, "001"}, {2, "V09"}, {33, "V"}, {35, "VB2"}});
  co.company().ClearCapture();
  prog.reset();
  scope.reset();
  SCSLSDOC& p = Offen();
  p.VersandlagerplatzZuordnen();
  EXPECT_EQ(Meldungen(), "F435095");
  // Blocked places of the area only: F435098.
  recs.Rec(rtype::LAGERPLATZ, {{1, "001"}, {2, "V02"}, {10, "X"}, {33, "V"}, {35, "VB1"}});
  co.company().ClearCapture();
  p.VersandlagerplatzZuordnen();
  EXPECT_EQ(Meldungen(), "F435098");
  EXPECT_DOUBLE_EQ(Records::Number(rtype::DISPOSATZ, Dispo().str(), 24), 0);
}

}  // namespace

namespace {

// Storing a changed position: a new quantity or unit of a position with an
// open allocation is pointed out (M435041), the record is stored all the
// same; a price change alone says nothing.
TEST_F(Zuordnung, GeaenderteMengeMitZuordnungWirdGemeldet) {
  Auftrag();
  Teil("", "", "1");
  recs.Rec(rtype::ZUORDNUNG, {{1, " "}, {2, "W-100"}, {10, "K"}, {11, kBeleg}, {12, "10"}, {13, "0"}, {6, "1"}, {22, "2"}});
  struct Fall {
    long feld;
    const char* wert;
    const char* meldung;
  };
  const Fall faelle[] = {{36, "9.5", ""}, {22, "7", "M435041"}, {33, "KG", "M435041"}};
  SCSLSDOC& p = Offen();
  p.TeilSatz = SCString(*recs.Find(rtype::TEILESTAMM, 1, {{3, "W-100"}}));
  p.PositionVorhanden = 1;
  p.ZeilenArt = 4;
  for (const auto& f : faelle) {
    const size_t vorher = Boxen().size();
    p.DispoAlt = Dispo();
    ULONG isn = 0;
    SCString suche = p.DispoAlt;
    ASSERT_EQ(DbsSelect(co.App("TEST"), rtype::DISPOSATZ, 0, 4, suche, isn), dbs::kOk);
    p.IsnDispo = static_cast<long>(isn);
    p.DispoSatz = p.DispoAlt;
    PutField(p.DispoSatz, rtype::DISPOSATZ, f.feld, f.wert);
    EXPECT_EQ(p.DispoSatzSchreiben(0), 0) << f.feld;
    std::string neu;
    for (size_t i = vorher; i < Boxen().size(); ++i) neu += Boxen()[i].data.at("key");
    EXPECT_EQ(neu, f.meldung) << f.feld;
    EXPECT_EQ(Records::Field(rtype::DISPOSATZ, Dispo().str(), f.feld), f.wert) << "stored in any case";
  }
}

}  // namespace
