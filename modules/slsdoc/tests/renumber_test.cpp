// Renumbering of the positions of a document: 5, 5, 7, 30 (two
// sub-positions under 5) become 10/20, 10/40, 20/20, 30/20 with their dispo
// and allocation records following; the refusal by status; a stop leaves
// the document as it was.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "erptest/records.h"
#include "fixture.h"
#include "frame/fields.h"
#include "runlib/company_setup.h"
#include "runlib/globals.h"
#include "runlib/paths.h"

namespace {

using erptest::Records;

class Neunummer : public slsdoctest::Programm {
 protected:
  void SetUp() override { rt::CreateCompanyFromTemplate(rt::SourceRoot() / "data" / "demo", co.root()); }
  // The order 4600001 with its positions, dispo records and one allocation;
  // the line kind letter is the first of the program's line kinds.
  void Beleg(const std::string& k) {
    recs.Rec(rtype::AUFTRAGSKOPF, {{1, "4600001"}, {4, "10"}, {13, "10001"}});
    const std::vector<std::pair<std::string, std::string>> positionen = {{"5", "1"}, {"5", "3"}, {"7", "1"}, {"30", "1"}};
    for (const auto& [pos, upos] : positionen) {
      recs.Rec(rtype::POSITION, {{1, k}, {9, "K"}, {10, "4600001"}, {11, pos}, {12, upos}, {13, "W-100"}});
      recs.Rec(rtype::DISPOSATZ, {{9, "K"}, {11, "4600001"}, {12, pos}, {40, upos}, {7, "W-100"}});
    }
    recs.Rec(rtype::ZUORDNUNG, {{10, "K"}, {11, "4600001"}, {12, "7"}, {13, "1"}});
  }
  SCSLSDOC& Programm(const std::string& status = "10", const std::string& skript = "") {
    SCSLSDOC& p = Start("435", skript);
    p.VbStartKonfig();
    if (!recs.Find(rtype::AUFTRAGSKOPF, 1, {{1, "4600001"}})) Beleg(p.RestKennungen.Left(1).c_str());
    p.KopfPuffer = SCString(recs.Find(rtype::AUFTRAGSKOPF, 1, {{1, "4600001"}})->c_str());
    frame::fields::PutField(p.KopfPuffer, rtype::AUFTRAGSKOPF, 4, status.c_str());
    p.Nummernschritt = 10;
    p.UposSchritt = 20;
    p.UPOSBEIABRUF = 0;
    return p;
  }
  std::vector<std::string> Schluessel(long rt, long f1, long f2) {
    std::vector<std::string> v;
    for (const auto& r : recs.All(rt, 1))
      v.push_back(Records::Field(rt, r, f1) + "/" + Records::Field(rt, r, f2));
    return v;
  }
};

TEST_F(Neunummer, PositionsDispoAndAllocationsFollow) {
  SCSLSDOC& p = Programm();
  EXPECT_EQ(p.PositionenNeuNummerieren(), 1);
  std::vector<std::string> pos;
  for (const auto& r : recs.All(rtype::POSITION))
    if (Records::Field(47, r, 10) == "4600001") pos.push_back(Records::Field(47, r, 11) + "/" + Records::Field(47, r, 12));
  EXPECT_EQ(pos, (std::vector<std::string>{"10/20", "10/40", "20/20", "30/20"}));
  std::vector<std::string> dispo;
  for (const auto& r : recs.All(rtype::DISPOSATZ, 4))
    if (Records::Field(23, r, 11) == "4600001") dispo.push_back(Records::Field(23, r, 12) + "/" + Records::Field(23, r, 40));
  EXPECT_EQ(dispo, (std::vector<std::string>{"10/20", "10/40", "20/20", "30/20"}));
  std::vector<std::string> res;
  for (const auto& r : recs.All(rtype::ZUORDNUNG))
    if (Records::Field(90, r, 11) == "4600001") res.push_back(Records::Field(90, r, 12) + "/" + Records::Field(90, r, 13));
  EXPECT_EQ(res, std::vector<std::string>{"20/20"});
  EXPECT_EQ(Boxen().back().data.at("key"), "M731028");
}

TEST_F(Neunummer, StatusAboveTheLimitIsRefused) {
  SCSLSDOC& p = Programm("20");
  const auto vorher = recs.All(rtype::POSITION);
  EXPECT_EQ(p.PositionenNeuNummerieren(), 0);
  EXPECT_EQ(Boxen().back().data.at("key"), "F435126");
  EXPECT_EQ(recs.All(rtype::POSITION), vorher);
}

TEST_F(Neunummer, StopInTheMiddleLeavesTheDocumentAsItWas) {
  SCSLSDOC& p = Programm("10", "syserror 1\n");
  // The dispo record of position 7 is missing: the second pass stops there.
  SCString dispo = SCString(recs.Find(rtype::DISPOSATZ, 4, {{9, "K"}, {11, "4600001"}, {12, "7"}, {40, "1"}})->c_str());
  ULONG isn = 0;
  ASSERT_EQ(DbsSelect(0, rtype::DISPOSATZ, 1, 4, dispo, isn), dbs::kOk);
  ASSERT_EQ(DbsDelete(0, rtype::DISPOSATZ, dispo, isn), dbs::kOk);
  const auto vorher = recs.All(rtype::POSITION);
  const auto dispoVorher = recs.All(rtype::DISPOSATZ);
  EXPECT_EQ(p.PositionenNeuNummerieren(), 0);
  EXPECT_EQ(Boxen().back().data.at("key"), "M731029");
  EXPECT_EQ(recs.All(rtype::POSITION), vorher);
  EXPECT_EQ(recs.All(rtype::DISPOSATZ), dispoVorher);
}

}  // namespace
