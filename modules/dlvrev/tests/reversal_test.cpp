// The reversal of a delivered order line through the module entry: the user
// picks order 4711, marks its delivery movement and answers Q459013; and what
// keeps a line from being reversed (missing records, a blocked storage place,
// a record held by another application, a failing script).
#include <gtest/gtest.h>

#include "dlvrev.h"
#include "fixture.h"
#include "frame/fields.h"
#include "runlib/dbs.h"

namespace dlvrevtest {
namespace {

// Nothing of the line was written.
void Unveraendert(Storno& t) {
  EXPECT_EQ(t.Feld(22, t.isnBew, 1), "");
  EXPECT_EQ(t.Zahl(6, t.isnTeil, 30), 50);
  EXPECT_EQ(t.Zahl(24, t.isnLager, 8), 50);
  EXPECT_EQ(t.Zahl(23, t.isnDispo, 25), 10);
  EXPECT_EQ(t.Feld(47, t.isnPos, 3), "60");
  EXPECT_EQ(t.Zahl(143, t.isnVertrag, 9), 100);
  EXPECT_EQ(t.recs.Count(173), 2);
  EXPECT_EQ(t.Feld(169, t.isnLog, 12), "10");
}

TEST_F(Storno, ReversedLineRestoresQuantitiesAndMarksTheMovement) {
  ASSERT_EQ(Lauf(StornoSkript()), 0);
  EXPECT_EQ(Feld(22, isnBew, 1), "S");
  EXPECT_EQ(Feld(22, isnBew, 49), "TST");
  EXPECT_EQ(Zahl(6, isnTeil, 30), 60);
  EXPECT_EQ(Zahl(24, isnLager, 8), 60);
  EXPECT_EQ(Zahl(23, isnDispo, 25), 0);
  EXPECT_EQ(Zahl(23, isnDispo, 23), 10);
  EXPECT_EQ(Feld(23, isnDispo, 2), "20");
  EXPECT_EQ(Feld(47, isnPos, 3), "20");
  EXPECT_EQ(Zahl(143, isnVertrag, 9), 90);
  EXPECT_EQ(recs.Count(173), 0) << "both transmission records of the position";
  EXPECT_EQ(recs.Count(82), 0) << "WhdLS=1: the delivery note of the reversed delivery is deleted";
  EXPECT_EQ(Feld(169, isnLog, 12), "20");
  EXPECT_EQ(Feld(38, isnKopf, 20), "0") << "the header's delivery-note reference is cleared";
  EXPECT_EQ(Boxen("F459010"), std::vector<std::string>{});
  // the reversal list, after the standard page header
  auto zeilen = Listenzeilen();
  ASSERT_EQ(zeilen.size(), 5u);
  zeilen.erase(zeilen.begin(), zeilen.begin() + 2);
  EXPECT_EQ(zeilen, (std::vector<std::string>{
                        "Stornoliste Auftrag 4711     Kunde K100     Muster GmbH",
                        "Teil                      Lager Menge          Einheit Lfd.Nr. Datum      Grund",
                        "T-100                     L01           10.000 STK         100 10.03.2026",
                    }));
}

TEST_F(Storno, DeliveryNoteMarkedWithWhdLS2AndLeftWithout) {
  for (const char* whdls : {"2", "0"}) {
    co.Ini("DLVREV.INI", std::string("[DLVREV]\nWhdLS=") + whdls + "\n");
    ASSERT_EQ(Lauf(StornoSkript()), 0);
    EXPECT_EQ(recs.Count(82), 1);
    EXPECT_EQ(Feld(82, isnLs, 13), std::string(whdls) == "2" ? "S" : "") << whdls;
    // the next run finds the movement reversed
    SCString ls(erptest::Record(82, {{1, "0"}, {2, "5001"}}));
    DbsUpdate(0, 82, ls, isnLs);
    SCString bew;
    DbsFilReadRecord(0, 22, isnBew, bew);
    frame::fields::PutField(bew, 22, 1, "");
    DbsUpdate(0, 22, bew, isnBew);
  }
}

TEST_F(Storno, MissingPartLeavesTheLineOut) {
  SCString teil;
  DbsFilReadRecord(0, 6, isnTeil, teil);
  DbsDelete(0, 6, teil, isnTeil);
  ASSERT_EQ(Lauf(StornoSkript()), 0);
  EXPECT_FALSE(Boxen("F000052").empty());
  EXPECT_EQ(Feld(22, isnBew, 1), "");
  EXPECT_EQ(Zahl(24, isnLager, 8), 50);
}

TEST_F(Storno, BlockedStoragePlaceStopsTheLine) {
  SCString teil;
  DbsFilReadRecord(0, 6, isnTeil, teil);
  frame::fields::PutField(teil, 6, 87, "1");
  DbsUpdate(0, 6, teil, isnTeil);
  recs.Rec(84, {{1, "L01"}, {2, "P-1"}, {34, "0"}});
  recs.Rec(84, {{1, "L01"}, {2, "P-2"}, {34, "1"}});
  recs.Rec(86, {{2, "1"}, {4, "T-100"}, {7, "6"}, {14, "L01"}, {15, "P-1"}, {22, "-K"}, {23, "100"}, {24, "1"}});
  recs.Rec(86, {{2, "2"}, {4, "T-100"}, {7, "4"}, {14, "L01"}, {15, "P-2"}, {22, "-K"}, {23, "100"}, {24, "1"}});
  ASSERT_EQ(Lauf(StornoSkript()), 0);
  EXPECT_EQ(Boxen("F000262").size(), 1u);
  Unveraendert(*this);
}

TEST_F(Storno, RecordHeldByAnotherApplicationLeavesEverythingAsItWas) {
  const long anderer = co.App("TEST");
  SCString lager;
  ASSERT_EQ(DbsLockSelected(anderer, 24, 1, 1, lager, isnLager), dbs::kOk);
  ASSERT_EQ(Lauf(StornoSkript()), 0);
  Unveraendert(*this);
  // the dialog went on to the user's end of the run
  EXPECT_FALSE(co.Captured("syserror").empty() && Boxen().empty());
}

TEST_F(Storno, FailingScriptIsReportedAndTheOrderStaysAsItWas) {
  SCString teil;
  DbsFilReadRecord(0, 6, isnTeil, teil);
  frame::fields::PutField(teil, 6, 87, "1");
  DbsUpdate(0, 6, teil, isnTeil);
  recs.Rec(87, {{1, "T-100"}});
  co.File("kyr/459-SBU.KYR", "return 7\n");
  co.Ini("DLVREV.INI", "[PATH]\nKYR=\\KYR\\\n");
  ASSERT_EQ(Lauf(StornoSkript()), 0);
  EXPECT_FALSE(Boxen("F459010").empty()) << "the line stopped with its error number";
  Unveraendert(*this);
  const std::string prot = co.ReadFile("prot/AUF-FEHL.PRO");
  EXPECT_NE(prot.find("Skript endet mit 7"), std::string::npos) << prot;
  EXPECT_EQ(prot.find('|'), std::string::npos);
  bool fehlerZeile = false;
  for (const auto& z : Listenzeilen()) fehlerZeile = fehlerZeile || z.rfind("Skriptfehler:", 0) == 0;
  EXPECT_TRUE(fehlerZeile);
}

TEST_F(Storno, LastIssueDateSetBackThroughTheStockFunction) {
  // the stock record's last issue date is the reversed movement's; an earlier
  // issue of the part from the warehouse (another order) dates 1 March
  SCString lager, bew;
  DbsFilReadRecord(0, 24, isnLager, lager);
  frame::fields::PutField(lager, 24, 23, "20260310");
  DbsUpdate(0, 24, lager, isnLager);
  DbsFilReadRecord(0, 22, isnBew, bew);
  frame::fields::PutField(bew, 22, 89, "-");
  DbsUpdate(0, 22, bew, isnBew);
  recs.Rec(22, {{2, "20260301"}, {5, "T-100"}, {6, "L01"}, {7, "-K"}, {9, "K"}, {10, "90"}, {11, "1"}, {18, "K"},
                {19, "4712"}, {20, "1"}, {24, "2"}, {39, "0"}, {40, "0"}, {89, "-"}});
  ASSERT_EQ(Lauf(StornoSkript()), 0);
  EXPECT_EQ(Feld(22, isnBew, 1), "S");
  EXPECT_EQ(Feld(24, isnLager, 23), "20260301");
  EXPECT_EQ(Zahl(24, isnLager, 8), 60);
}

TEST_F(Storno, StockDateFromTheStockFunctionGoesToItsDirectionsField) {
  auto& fn = dlvrev::DatumZuAbneuStornoFunktion();
  const auto alt = fn;
  fn = [](unsigned long, HookRtInstance& inst, HookRtDataMWI&, const char* teil, const char* lager,
          const char* bewegung, SCString& datum, SCString& vorzeichen) -> long {
    SCString t, l, b;
    if (inst.QueryBufferWork(teil, t) || inst.QueryBufferWork(lager, l) || inst.QueryBufferWork(bewegung, b))
      return 1;
    datum = "20260302";
    vorzeichen = "+";
    return 0;
  };
  ASSERT_EQ(Lauf(StornoSkript()), 0);
  fn = alt;
  EXPECT_EQ(Feld(24, isnLager, 21), "20260302") << "a receipt's date";
  EXPECT_EQ(Feld(24, isnLager, 23), "00000000") << "the issue date stays";
}

TEST_F(Storno, StkpstPostingOnlyWithZfDataAndItsErrorsReported) {
  SCString bew;
  DbsFilReadRecord(0, 22, isnBew, bew);
  frame::fields::PutField(bew, 22, 97, "ZF");
  frame::fields::PutField(bew, 22, 98, "5");
  frame::fields::PutField(bew, 22, 99, "7");
  DbsUpdate(0, 22, bew, isnBew);
  // without ZF-Buchen nothing is posted
  ASSERT_EQ(Lauf(StornoSkript()), 0);
  EXPECT_TRUE(co.Captured("posting").empty());
  DbsFilReadRecord(0, 22, isnBew, bew);
  frame::fields::PutField(bew, 22, 1, "");
  DbsUpdate(0, 22, bew, isnBew);
  co.Ini("DLVREV.INI", "[PGM106L]\nZF-Buchen=1\n");
  ASSERT_EQ(Lauf(StornoSkript()), 0);
  auto buchungen = co.Captured("posting");
  ASSERT_EQ(buchungen.size(), 1u);
  EXPECT_EQ(buchungen[0].data.at("postingcode"), "300");
  EXPECT_EQ(buchungen[0].data.at("usstring3"), "7         ") << "the field's full text";
  EXPECT_TRUE(Boxen("M459003").empty());
  // an error code of STKPST: its box and M459003
  DbsFilReadRecord(0, 22, isnBew, bew);
  frame::fields::PutField(bew, 22, 1, "");
  DbsUpdate(0, 22, bew, isnBew);
  ASSERT_EQ(Lauf("stkpst 7 \"Lager\tgesperrt\"\n" + StornoSkript()), 0);
  EXPECT_EQ(Boxen("M459003").size(), 1u);
  bool titel = false;
  for (const auto& b : co.Captured("box"))
    if (b.data.count("title") && b.data.at("title") == "Fehler ZF-Buchung") titel = b.text == "Lager gesperrt";
  EXPECT_TRUE(titel);
}

}  // namespace
}  // namespace dlvrevtest

namespace dlvrevtest {
namespace {

TEST_F(Storno, OrderPickedInTheDatabaseView) {
  // key 104 on the order field: the view's order goes into the mask
  ASSERT_EQ(Lauf("pick 38 1\nevent 104 field 4 level 1\nevent 0 field 4 level 1\nend level 1\n"
                 "enter 2=\"S\"\nevent 0 field 2 level 2\nbox Q459013 yes\nend level 2\nevent 110 level 2\n"),
            0);
  EXPECT_EQ(Feld(22, isnBew, 1), "S");
}

TEST_F(Storno, CustomerFieldFindsTheLatestUsableOrder) {
  // a newer order of kind "E" is passed over, an older one of another customer never reached
  recs.Rec(38, {{1, "4800"}, {2, "E"}, {4, "60"}, {13, "K100"}});
  recs.Rec(38, {{1, "4700"}, {2, "A"}, {4, "60"}, {13, "K050"}});
  ASSERT_EQ(Lauf("enter 3=\"K100\"\nevent 0 field 3 level 1\nend level 1\nenter 2=\"S\"\nevent 0 field 2 level 2\n"
                 "box Q459013 yes\nend level 2\nevent 110 level 2\n"),
            0);
  EXPECT_TRUE(Boxen("F459008").empty());
  EXPECT_EQ(Feld(22, isnBew, 1), "S") << "order 4711 was taken";
}

}  // namespace
}  // namespace dlvrevtest
