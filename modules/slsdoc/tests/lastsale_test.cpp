// The sales block of a part (message per code, reaction 1 switches to the
// replacement part) and the last sale written into the part's sales data.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "frame/fields.h"
#include "runlib/company_setup.h"
#include "runlib/ini.h"
#include "runlib/paths.h"

namespace {

using erptest::Records;
namespace ff = frame::fields;

class Verkaufsdaten : public slsdoctest::Programm {
 protected:
  void SetUp() override { rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root()); }
  std::string Meldungen() const {
    std::string k;
    for (const auto& b : co.Captured("box")) k += (k.empty() ? "" : ",") + b.data.at("key");
    return k;
  }
};

TEST_F(Verkaufsdaten, SalesBlockMessageAndReplacementPart) {
  co.File("ini/SLSDOC.INI", co.ReadFile("ini/SLSDOC.INI") + "\n[AUF]\nSperrV3=2\nSperrV12=1\n");
  rt::IniFlushCache();
  SCSLSDOC& p = Start("435");
  p.VbStartKonfig();
  struct Fall {
    const char* code;
    long ergebnis;
    const char *meldung, *text;
  } faelle[] = {{"3", 0, "MSPV003", ""}, {"12", 1, "MSPV012", "W-200"}, {"4", 0, "", ""}, {"0", 0, "", ""}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.code);
    co.company().ClearCapture();
    p.Teil27Satz = ff::BlankRecord(rtype::TEILEDISPO);
    ff::PutField(p.Teil27Satz, rtype::TEILEDISPO, 101, f.code);
    p.TeilSatz = ff::BlankRecord(rtype::TEILESTAMM);
    ff::PutField(p.TeilSatz, rtype::TEILESTAMM, 108, "W-200");
    p.PosSatz = ff::BlankRecord(rtype::POSITION);
    SCString text;
    EXPECT_EQ(p.VerkaufssperrePruefen(text), f.ergebnis);
    EXPECT_EQ(Meldungen(), f.meldung);
    if (f.ergebnis == 1) {
      EXPECT_EQ(text.str(), f.text);
    }
  }
}

TEST_F(Verkaufsdaten, LastSaleOfAnOrderLineNotOfAQuote) {
  SCSLSDOC& p = Start("435");
  p.VbStartKonfig();
  p.ZeilenArt = 4;
  p.PositionVorhanden = 0;
  p.KopfSatz = ff::BlankRecord(rtype::AUFTRAGSKOPF);
  p.DispoSatz = p.DispoAlt = ff::BlankRecord(rtype::DISPOSATZ);
  ff::PutField(p.DispoSatz, rtype::DISPOSATZ, 7, "W-100");
  ff::PutField(p.DispoSatz, rtype::DISPOSATZ, 22, "7");
  ff::PutField(p.DispoSatz, rtype::DISPOSATZ, 33, "KAR");
  p.LetzteVerkaufsmengeSchreiben();
  auto v = recs.Find(rtype::TEILEVERKAUF, 1, {{1, "W-100"}});
  EXPECT_DOUBLE_EQ(Records::Number(28, *v, 67), 7);
  EXPECT_EQ(Records::Field(28, *v, 68), "KAR");
  // A quote line leaves the sales data as they are.
  p.KopfSatzart = rtype::ANGEBOTSKOPF;
  ff::PutField(p.DispoSatz, rtype::DISPOSATZ, 22, "9");
  p.LetzteVerkaufsmengeSchreiben();
  EXPECT_DOUBLE_EQ(Records::Number(28, *recs.Find(rtype::TEILEVERKAUF, 1, {{1, "W-100"}}), 67), 7);
  EXPECT_EQ(Meldungen(), "");
}

}  // namespace
