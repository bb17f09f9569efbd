// The order requirement (record 36, kind "2") of a stored position: a new
// position adds its quantity, a stored position only the change of its
// quantity, and storing it unchanged adds nothing and asks nothing.
#include <gtest/gtest.h>

#include <string>

#include "erptest/records.h"
#include "fixture.h"
#include "frame/fields.h"
#include "runlib/company_setup.h"
#include "runlib/dbs.h"
#include "runlib/ini.h"
#include "runlib/paths.h"

using namespace frame::fields;
using erptest::Records;

namespace {

class Auftragsbedarf : public slsdoctest::Programm {
 protected:
  void SetUp() override {
    rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
    rt::IniFlushCache();
    for (long satzart : {rtype::AUFTRAGSKOPF, rtype::POSITION, rtype::DISPOSATZ, rtype::DISPOINDEX}) DbsDeleteAll(0, satzart);
  }
};

TEST_F(Auftragsbedarf, StoredPositionAddsOnlyItsChange) {
  long a = co.App("TEST");
  SCString teil(*recs.Find(rtype::TEILESTAMM, 1, {{3, "W-100"}}));
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(a, rtype::TEILESTAMM, 0, 1, teil, isn), dbs::kOk);
  PutField(teil, rtype::TEILESTAMM, 14, "B");
  ASSERT_EQ(DbsUpdate(a, rtype::TEILESTAMM, teil, isn, 0), dbs::kOk);
  auto dispo = [](const char* menge) {
    SCString d = BlankRecord(rtype::DISPOSATZ);
    PutField(d, rtype::DISPOSATZ, 7, "W-100");
    PutField(d, rtype::DISPOSATZ, 8, "001");
    PutField(d, rtype::DISPOSATZ, 11, "4600001");
    PutField(d, rtype::DISPOSATZ, 12, "10");
    PutField(d, rtype::DISPOSATZ, 40, "0");
    PutFieldRightIfDefined(d, rtype::DISPOSATZ, 22, menge);
    PutFieldRightIfDefined(d, rtype::DISPOSATZ, 34, "2.00000");
    return d;
  };
  auto speichern = [&](bool gespeichert, const char* vorher, const char* menge) {
    TearDown();
    co.company().ClearCapture();
    SCSLSDOC& p = Start("435", "box Q000019 1\n");
    p.VbStartKonfig();
    p.MwiSchalter = 0;
    p.FK821Schalter = SCSLSDOC::WAHR;
    OverwriteAtGrowing(p.Mwi, 6, p.JaZeichen);
    p.ProgrammModus = 4;
    p.TeilSatz = SCString(*recs.Find(rtype::TEILESTAMM, 1, {{3, "W-100"}}));
    p.KopfSatz = BlankRecord(rtype::AUFTRAGSKOPF);
    PutField(p.KopfSatz, rtype::AUFTRAGSKOPF, 6, "KN");
    p.PosSatz = BlankRecord(rtype::POSITION);
    PutField(p.PosSatz, rtype::POSITION, 46, "1");
    p.PositionVorhanden = gespeichert ? 1 : 0;
    p.DispoVorher = dispo(vorher);
    p.DispoSatz = dispo(menge);
    p.AuftragsbedarfSchreiben();
    auto satz = recs.All(rtype::DISPOINDEX);
    return satz.empty() ? -1.0 : Records::Number(rtype::DISPOINDEX, satz.at(0), 16);
  };
  std::string fragen;
  auto meldungen = [&] {
    for (const auto& b : co.Captured("box")) fragen += b.data.at("key") + ",";
  };
  EXPECT_DOUBLE_EQ(speichern(false, "", "4.000"), 4);
  meldungen();
  // Stored again unchanged: nothing added, nothing asked.
  EXPECT_DOUBLE_EQ(speichern(true, "4.000", "4.000"), 4);
  meldungen();
  // Raised from 4 to 6: the change of 2 is added.
  EXPECT_DOUBLE_EQ(speichern(true, "4.000", "6.000"), 6);
  meldungen();
  EXPECT_EQ(fragen, "Q000019,Q000019,");
}

}  // namespace
