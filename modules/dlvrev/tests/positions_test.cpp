// Dependent positions of a reversed line: the sub-positions of a main
// position reduced in proportion, the main position recomputed after a
// sub-position with its value in home currency, the third-kind position.
#include <gtest/gtest.h>

#include "fixture.h"
#include "frame/fields.h"
#include "runlib/dbs.h"

namespace dlvrevtest {
namespace {

TEST_F(Storno, MainPositionReducesItsSubPositionsInProportion) {
  // two units of the sub part per unit of the main position, all delivered
  const unsigned long unterPos =
      recs.Rec(47, {{1, "S"}, {3, "60"}, {9, "K"}, {10, "4711"}, {11, "1"}, {12, "1"}, {13, "T-200"}});
  const unsigned long unterDispo =
      recs.Rec(23, {{9, "K"}, {11, "4711"}, {12, "1"}, {40, "1"}, {7, "T-200"}, {22, "20"}, {23, "0"}, {24, "0"},
                    {25, "20"}, {26, "20"}, {27, "0"}, {34, "1"}});
  const unsigned long drittePos =
      recs.Rec(47, {{1, "G"}, {3, "60"}, {9, "K"}, {10, "4711"}, {11, "1"}, {12, "2"}});
  const unsigned long dritteDispo = recs.Rec(
      23, {{9, "K"}, {11, "4711"}, {12, "1"}, {40, "2"}, {7, "T-300"}, {22, "4"}, {25, "4"}, {34, "1"}});
  ASSERT_EQ(Lauf(StornoSkript()), 0);
  EXPECT_TRUE(Boxen("F459010").empty());
  EXPECT_EQ(Zahl(23, unterDispo, 25), 0);
  EXPECT_EQ(Zahl(23, unterDispo, 23), 20) << "delivered quantity 0: the whole ordered quantity is open";
  EXPECT_EQ(Zahl(23, unterDispo, 24), 20);
  EXPECT_EQ(Zahl(23, unterDispo, 26), 20);
  EXPECT_EQ(Feld(23, unterDispo, 2), "20");
  EXPECT_EQ(Feld(47, unterPos, 3), "20");
  EXPECT_EQ(Zahl(23, dritteDispo, 25), 0) << "third kind: 4 - 10, not below 0";
  EXPECT_EQ(Feld(47, drittePos, 3), "20");
  int zeilen = 0;
  for (const auto& z : Listenzeilen()) zeilen += z.find("T-200") != std::string::npos;
  EXPECT_EQ(zeilen, 1) << "the sub-position's list line";
}

TEST_F(Storno, SubPositionRecomputesTheMainPositionWithItsHomeCurrencyValue) {
  // the main position in US dollars (rate 2), 5 of 10 units still to invoice
  SCString pos;
  DbsFilReadRecord(0, 47, isnPos, pos);
  frame::fields::PutField(pos, 47, 21, "USD");
  frame::fields::PutField(pos, 47, 20, "2");
  DbsUpdate(0, 47, pos, isnPos);
  SCString dispo;
  DbsFilReadRecord(0, 23, isnDispo, dispo);
  frame::fields::PutFieldRightIfDefined(dispo, 23, 24, "5.000");
  frame::fields::PutFieldRightIfDefined(dispo, 23, 26, "5.000");
  DbsUpdate(0, 23, dispo, isnDispo);
  const struct {
    const char* unterStatus;
    double offen;
    const char* status;
  } faelle[] = {{"20", 10, "02"}, {"40", 0, "02"}, {"60", 0, "60"}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.unterStatus);
    auto& p = Programm();
    DbsFilReadRecord(0, 22, isnBew, p.Bewegung);
    DbsFilReadRecord(0, 38, isnKopf, p.Kopf);
    p.MaskeSetzen(20, "4711", 7);
    p.Dispo = SCString(erptest::Record(23, {{2, f.unterStatus}}));
    p.StornoMenge = 10;
    p.hauptpositionStornieren();
    EXPECT_EQ(p.Fehlernummer, 0);
    EXPECT_EQ(Zahl(47, isnPos, 25), 50) << "price 10 x 5 to invoice";
    EXPECT_EQ(Zahl(47, isnPos, 24), 25) << "in home currency at rate 2";
    EXPECT_EQ(Feld(23, isnDispo, 2), f.status);
    EXPECT_EQ(Zahl(23, isnDispo, 23), f.offen) << "below 40 the main position is open again";
    TearDown();
    DbsUpdate(0, 23, dispo, isnDispo);
    DbsUpdate(0, 47, pos, isnPos);
  }
}

}  // namespace
}  // namespace dlvrevtest

namespace dlvrevtest {
namespace {

TEST_F(Storno, ConsignmentOrderReversesBothMovementsOfThePair) {
  // a consignment order (header field 8 = character 28 of GV_rest): the
  // delivery left the consignment store K01 and was booked out of the
  // position's warehouse L01 by its pair
  SCString kopf, bew;
  DbsFilReadRecord(0, 38, isnKopf, kopf);
  frame::fields::PutField(kopf, 38, 8, "Q");
  DbsUpdate(0, 38, kopf, isnKopf);
  DbsFilReadRecord(0, 22, isnBew, bew);
  frame::fields::PutField(bew, 22, 6, "K01");
  DbsUpdate(0, 22, bew, isnBew);
  const unsigned long konsiLager = recs.Rec(24, {{1, "L"}, {3, "T-100"}, {4, "K01"}, {8, "30"}});
  frame::fields::PutField(bew, 22, 6, "L01");
  frame::fields::PutField(bew, 22, 7, "+K");
  frame::fields::PutFieldRightIfDefined(bew, 22, 11, "2");
  ULONG paar = 0;
  DbsInsert(0, 22, bew, paar);
  ASSERT_EQ(Lauf(StornoSkript()), 0);
  EXPECT_TRUE(Boxen("F459010").empty());
  EXPECT_EQ(Feld(22, isnBew, 1), "S");
  EXPECT_EQ(Feld(22, paar, 1), "S") << "the pair is reversed with it";
  EXPECT_EQ(Zahl(24, konsiLager, 8), 40) << "the movement's store gets the quantity back";
  EXPECT_EQ(Zahl(24, isnLager, 8), 40) << "the position's warehouse gives it up";
  EXPECT_EQ(Zahl(6, isnTeil, 30), 50) << "consignment: the part's stock stays";
}

TEST_F(Storno, ConsignmentWithoutItsPairIsNotReversed) {
  SCString kopf, bew;
  DbsFilReadRecord(0, 38, isnKopf, kopf);
  frame::fields::PutField(kopf, 38, 8, "Q");
  DbsUpdate(0, 38, kopf, isnKopf);
  ASSERT_EQ(Lauf(StornoSkript()), 0);
  EXPECT_EQ(Boxen("F459010").size(), 1u);
  EXPECT_EQ(Feld(22, isnBew, 1), "");
  EXPECT_EQ(Zahl(24, isnLager, 8), 50);
}

}  // namespace
}  // namespace dlvrevtest
