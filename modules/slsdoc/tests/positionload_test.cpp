// Stored lines of an order through the dialog: the order is entered with two
// item lines, then opened again by its number; its lines are listed, the
// first one opens for editing, a changed quantity is stored with its
// committed quantities, another row is picked, and the action field deletes
// or closes the line of the current row. Also the loading of a single line
// with its refusals (missing dispo record, missing part).
#include <gtest/gtest.h>

#include <string>

#include "storedorder.h"

namespace {

using erptest::Records;
using slsdoctest::GespeicherteZeilen;

TEST_F(GespeicherteZeilen, ChangedQuantityOfTheFirstLineIsStoredWithItsCommittedQuantities) {
  ASSERT_EQ(Bedarf("W-100"), 8);
  ASSERT_EQ(Oeffnen("enter 122=\"8\"\nevent 0 field 122\nend\n"), 0);
  // The open quantity followed the change (M435017).
  EXPECT_EQ(Meldungen(), "M435017");
  // Both lines were drawn into the list; the first one was edited.
  EXPECT_GE(GezeichneteZeilen(), 2);
  EXPECT_DOUBLE_EQ(Records::Number(23, *Dispo("10"), 22), 8);
  EXPECT_DOUBLE_EQ(Records::Number(23, *Dispo("10"), 23), 8);
  EXPECT_DOUBLE_EQ(Bedarf("W-100"), 11);
  EXPECT_DOUBLE_EQ(LagerBedarf("W-100"), 11);
  // Re-priced from the condition: 8 x 17.90 less 5 %.
  EXPECT_DOUBLE_EQ(Records::Number(47, *Position("10"), 25), 136.04);
  // The second line is untouched; nothing new was stored.
  EXPECT_DOUBLE_EQ(Records::Number(23, *Dispo("20"), 22), 3);
  EXPECT_FALSE(Position("30"));
  auto kopf = recs.Find(rtype::AUFTRAGSKOPF, 1, {{1, beleg}});
  EXPECT_DOUBLE_EQ(Records::Number(38, *kopf, 90),
                   136.04 + Records::Number(47, *Position("20"), 25));
}

TEST_F(GespeicherteZeilen, PickedRowOpensItsLineForEditing) {
  // Leaving the first line towards row 2 (list number 12), then changing it.
  ASSERT_EQ(Oeffnen("event 56 field 0 third 12\nend\nenter 122=\"4\"\nevent 0 field 122\nend\n"), 0);
  EXPECT_DOUBLE_EQ(Records::Number(23, *Dispo("10"), 22), 5);
  EXPECT_DOUBLE_EQ(Records::Number(23, *Dispo("20"), 22), 4);
  EXPECT_DOUBLE_EQ(Bedarf("W-100"), 9);
}

TEST_F(GespeicherteZeilen, ActionFieldDeletesTheLineOfTheCurrentRow) {
  // The order-requirement record of line 20 (kind "2", document and position).
  auto bedarf = [&]() {
    for (const auto& r : recs.All(rtype::DISPOINDEX, 3)) {
      auto feld = [&](long f) {
        std::string t = Records::Field(rtype::DISPOINDEX, r, f);
        return t.erase(0, t.find_first_not_of(' '));
      };
      if (feld(3) == "2" && feld(10) == beleg && feld(11) == "20") return true;
    }
    return false;
  };
  ASSERT_TRUE(bedarf());
  // Row 2, action "delete" (choice 11), confirmed.
  ASSERT_EQ(Oeffnen("event 56 field 0 third 12\nend\nevent 0 field 150\nchoice 11\nbox Q000017 1\n"), 0);
  EXPECT_FALSE(Position("20"));
  EXPECT_FALSE(Dispo("20"));
  EXPECT_DOUBLE_EQ(Bedarf("W-100"), 5);
  EXPECT_TRUE(Position("10"));
  // The order requirement of the deleted line went with it.
  EXPECT_FALSE(bedarf());
  // Not confirmed: nothing is deleted.
  ASSERT_EQ(Oeffnen("event 0 field 150\nchoice 11\nbox Q000017 2\n"), 0);
  EXPECT_TRUE(Position("10"));
  EXPECT_TRUE(Dispo("10"));
}

TEST_F(GespeicherteZeilen, DeletingTheOnlyLineLeavesANewLine) {
  // Row 1 deleted, then row 2 (now row 1) deleted: the list is empty and the
  // order takes a new line, which is stored.
  ASSERT_EQ(Oeffnen("event 0 field 150\nchoice 11\nbox Q000017 1\n"
                    "event 0 field 150\nchoice 11\nbox Q000017 1\n"
                    "enter 13=\"W-100\"\nevent 0 field 13\nenter 122=\"2\"\nevent 0 field 122\nend\n"),
            0);
  EXPECT_FALSE(Position("20"));
  auto neu = Position("10");
  ASSERT_TRUE(neu);
  EXPECT_DOUBLE_EQ(Records::Number(23, *Dispo("10"), 22), 2);
  EXPECT_DOUBLE_EQ(Bedarf("W-100"), 2);
}

TEST_F(GespeicherteZeilen, ActionFieldClosesTheLineAndBooksOutItsQuantity) {
  ASSERT_EQ(Oeffnen("event 0 field 150\nchoice 19\nbox Q435003 1\n"), 0);
  EXPECT_EQ(Records::Field(47, *Position("10"), 2), "E");
  EXPECT_EQ(Records::Field(23, *Dispo("10"), 1), "E");
  EXPECT_DOUBLE_EQ(Bedarf("W-100"), 3);
  EXPECT_DOUBLE_EQ(LagerBedarf("W-100"), 3);
  // The second line stays open.
  EXPECT_EQ(Records::Field(47, *Position("20"), 2), "");
  // An unknown choice is refused with F000102 and changes nothing.
  ASSERT_EQ(Oeffnen("event 56 field 0 third 12\nend\nevent 0 field 150\nchoice 99\n"), 0);
  EXPECT_EQ(Meldungen(), "F000102");
  EXPECT_EQ(Records::Field(47, *Position("20"), 2), "");
}

TEST_F(GespeicherteZeilen, LoadingRefusesALineWithoutItsRecords) {
  // The dispo record of line 20 and then the part of line 10 are missing.
  struct Fall {
    const char* name;
    long zeile;
    const char* meldung;
  };
  SCSLSDOC& p = Geladen();
  ULONG isn = 0;
  ASSERT_EQ(p.Antwort, 0);
  EXPECT_EQ(p.ListeLeer, 0);
  EXPECT_EQ(p.ZeilenTabelle(1, 3), 10);
  EXPECT_EQ(p.ZeilenTabelle(2, 3), 20);
  EXPECT_EQ(p.ZeilenTabelle(3, 2), 0);
  EXPECT_EQ(p.PositionVorhanden, 1);
  EXPECT_EQ(Records::Field(47, p.PosGelesen.c_str(), 13), "W-100");

  SCString dispo = SCString(Dispo("20")->c_str());
  ASSERT_EQ(DbsSelect(h, rtype::DISPOSATZ, 1, 4, dispo, isn), dbs::kOk);
  ASSERT_EQ(DbsDelete(h, rtype::DISPOSATZ, dispo, isn), dbs::kOk);
  SCString teil = SCString(recs.Find(rtype::TEILESTAMM, 1, {{3, "W-100"}})->c_str());
  ASSERT_EQ(DbsSelect(h, rtype::TEILESTAMM, 1, 1, teil, isn), dbs::kOk);
  ASSERT_EQ(DbsDelete(h, rtype::TEILESTAMM, teil, isn), dbs::kOk);
  for (const Fall& f : {Fall{"dispo missing", 2, "F000151"}, Fall{"part missing", 1, "F000053"}}) {
    SCOPED_TRACE(f.name);
    p.LadeModus = 4;
    p.AktZeile = f.zeile;
    p.PositionLaden();
    EXPECT_EQ(p.Antwort, -2);
    auto boxen = Boxen();
    ASSERT_FALSE(boxen.empty());
    EXPECT_EQ(boxen.back().data.at("key"), f.meldung);
  }
}

TEST_F(GespeicherteZeilen, NewItemLineAddedToAStoredOrder) {
  // Event 657 on the first stored line: a new item line after it.
  ASSERT_EQ(Oeffnen("event 657\nenter 13=\"W-100\"\nevent 0 field 13\nenter 122=\"2\"\nevent 0 field 122\nend\n"), 0);
  auto neu = Position("30");
  ASSERT_TRUE(neu);
  EXPECT_EQ(Records::Field(47, *neu, 1), "K");
  EXPECT_DOUBLE_EQ(Records::Number(23, *Dispo("30"), 22), 2);
  EXPECT_DOUBLE_EQ(Bedarf("W-100"), 10);
  // The stored lines stay as they were.
  EXPECT_DOUBLE_EQ(Records::Number(23, *Dispo("10"), 22), 5);
  EXPECT_DOUBLE_EQ(Records::Number(23, *Dispo("20"), 22), 3);
}

}  // namespace
