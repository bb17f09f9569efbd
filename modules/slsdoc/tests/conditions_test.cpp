// Customer conditions that follow a typed position price (COUPD "Y"): the
// existing kind-"1" condition takes the price after the question, a missing
// one is created, an unchanged line asks nothing (the unit compared without
// case), and without COUPD nothing is touched.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "fixture.h"
#include "frame/fields.h"
#include "runlib/company_setup.h"
#include "runlib/ini.h"
#include "runlib/paths.h"

namespace {

using erptest::Records;
namespace ff = frame::fields;

class KonditionAusPosition : public slsdoctest::Programm {
 protected:
  void SetUp() override {
    rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root());
    recs.Rec(6, {{3, "K-9"}, {4, "Komponente"}, {13, "STK"}});
    recs.Rec(28, {{1, "K-9"}, {2, "STK"}, {3, "4.00"}});
  }
  void Coupd(const std::string& wert) {
    std::string ini = co.ReadFile("ini/SLSDOC.INI");
    ini.insert(ini.find("[SLSDOC]\n") + 9, "COUPD=" + wert + "\n");
    co.File("ini/SLSDOC.INI", ini);
    rt::IniFlushCache();
  }
  // The program with a line of `teil` at the typed price.
  SCSLSDOC& Zeile(const std::string& teil, const std::string& preis, const std::string& script) {
    SCSLSDOC& p = Start("435", script);
    p.VbStartKonfig();
    p.KundenSatz = SCString(recs.Find(rtype::KUNDE, 1, {{3, "10001"}})->c_str());
    p.TeilSatz = SCString(recs.Find(rtype::TEILESTAMM, 1, {{3, teil}})->c_str());
    p.Teil28Satz = SCString(recs.Find(rtype::TEILEVERKAUF, 1, {{1, teil}})->c_str());
    p.KopfPuffer = p.KopfSatz = ff::BlankRecord(rtype::AUFTRAGSKOPF);
    p.PosSatz = p.PosGelesen = ff::BlankRecord(rtype::POSITION);
    ff::PutField(p.PosSatz, rtype::POSITION, 23, preis.c_str());
    p.DispoSatz = p.DispoAlt = ff::BlankRecord(rtype::DISPOSATZ);
    ff::PutField(p.DispoSatz, rtype::DISPOSATZ, 37, "1");
    ff::PutField(p.DispoSatz, rtype::DISPOSATZ, 34, "1");
    ff::PutField(p.DispoSatz, rtype::DISPOSATZ, 33, "STK");
    ff::PutField(p.DispoSatz, rtype::DISPOSATZ, 31, "20240601");
    p.ZeilenArt = 4;
    return p;
  }
  std::string Meldungen() const {
    std::string k;
    for (const auto& b : co.Captured("box")) k += (k.empty() ? "" : ",") + b.data.at("key");
    return k;
  }
  std::optional<std::string> Kondition(const std::string& teil) {
    for (const auto& r : recs.All(rtype::VKKONDITION))
      if (Records::Field(43, r, 3) == "1" && Records::Field(43, r, 5) == "10001" && Records::Field(43, r, 6) == teil) return r;
    return std::nullopt;
  }
};

TEST_F(KonditionAusPosition, TypedPriceUpdatesTheCustomersCondition) {
  Coupd("Y");
  SCSLSDOC& p = Zeile("W-100", "18.5000", "box Q435015 yes\n");
  p.PositionVorhanden = 0;
  p.KonditionAusPositionAendern();
  EXPECT_EQ(Meldungen(), "Q435015");
  auto k = Kondition("W-100");
  ASSERT_TRUE(k);
  EXPECT_DOUBLE_EQ(Records::Number(43, *k, 13), 18.5);
  EXPECT_EQ(Records::Field(43, *k, 17), "STK");
  EXPECT_EQ(Records::Field(43, *k, 8), "1");
}

TEST_F(KonditionAusPosition, MissingConditionIsCreatedAfterTheQuestion) {
  Coupd("Y");
  SCSLSDOC& p = Zeile("K-9", "5.0000", "box Q435014 yes\n");
  p.PositionVorhanden = 1;
  p.KonditionAusPositionAendern();
  EXPECT_EQ(Meldungen(), "Q435014");
  auto k = Kondition("K-9");
  ASSERT_TRUE(k);
  EXPECT_DOUBLE_EQ(Records::Number(43, *k, 13), 5);
  EXPECT_DOUBLE_EQ(Records::Number(43, *k, 10), 1);
  EXPECT_EQ(Records::Field(43, *k, 20), "00000000");
  EXPECT_EQ(Records::Field(43, *k, 22), "99999999");
  EXPECT_EQ(Records::Field(43, *k, 26), "2");
}

TEST_F(KonditionAusPosition, NoQuestionWhenNothingChangedOrSwitchedOff) {
  Coupd("Y");
  {
    // Price, price unit and factor unchanged; the unit differs only in case.
    SCSLSDOC& p = Zeile("W-100", "18.5000", "");
    p.PositionVorhanden = 1;
    p.PosGelesen = p.PosSatz;
    p.DispoAlt = p.DispoSatz;
    ff::PutField(p.DispoAlt, rtype::DISPOSATZ, 33, "stk");
    p.KonditionAusPositionAendern();
    EXPECT_EQ(Meldungen(), "");
    // The typed price equals the condition: nothing to ask either.
    ff::PutField(p.PosSatz, rtype::POSITION, 23, "17.9000");
    p.KonditionAusPositionAendern();
    EXPECT_EQ(Meldungen(), "");
  }
  TearDown();
  std::string ini = co.ReadFile("ini/SLSDOC.INI");
  ini.replace(ini.find("COUPD=Y"), 7, "COUPD=N");
  co.File("ini/SLSDOC.INI", ini);
  rt::IniFlushCache();
  SCSLSDOC& p = Zeile("K-9", "5.0000", "");
  p.PositionVorhanden = 1;
  p.KonditionAusPositionAendern();
  EXPECT_EQ(Meldungen(), "");
  EXPECT_FALSE(Kondition("K-9"));
  EXPECT_DOUBLE_EQ(Records::Number(43, *Kondition("W-100"), 13), 17.9);
}

}  // namespace

namespace {

// A new quote line with CoGenM431 1: the customer's condition of another
// kind gives way to a generated condition of kind "2" from the line; a
// second line of the same quantity replaces it.
TEST_F(KonditionAusPosition, QuoteLineGeneratesTheCustomersCondition) {
  std::string ini = co.ReadFile("ini/SLSDOC.INI");
  ini.insert(ini.find("[SLSDOC]\n") + 9, "CoGenM431=1\n");
  co.File("ini/SLSDOC.INI", ini);
  rt::IniFlushCache();
  SCSLSDOC& p = Zeile("W-100", "16.0000", "");
  p.KopfSatzart = rtype::ANGEBOTSKOPF;
  p.KopfPuffer = p.KopfSatz = ff::BlankRecord(rtype::ANGEBOTSKOPF);
  ff::PutField(p.DispoSatz, rtype::DISPOSATZ, 22, "10");
  p.KonditionGenerieren();
  EXPECT_EQ(Meldungen(), "");
  auto k = Kondition("W-100");
  ASSERT_TRUE(k);
  EXPECT_EQ(Records::Field(43, *k, 8), "2");
  EXPECT_DOUBLE_EQ(Records::Number(43, *k, 13), 16);
  EXPECT_DOUBLE_EQ(Records::Number(43, *k, 10), 10);
  ff::PutField(p.PosSatz, rtype::POSITION, 23, "15.0000");
  p.KonditionGenerieren();
  long anzahl = 0;
  for (const auto& r : recs.All(rtype::VKKONDITION))
    if (Records::Field(43, r, 5) == "10001" && Records::Field(43, r, 6) == "W-100") ++anzahl;
  EXPECT_EQ(anzahl, 1);
  EXPECT_DOUBLE_EQ(Records::Number(43, *Kondition("W-100"), 13), 15);
}

}  // namespace
