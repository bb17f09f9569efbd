// Follow-ups of a reversed movement: the reorder proposal of the part and
// the movement statistics of its period and year.
#include <gtest/gtest.h>

#include "fixture.h"
#include "runlib/appl.h"
#include "frame/fields.h"
#include "runlib/dbs.h"

namespace dlvrevtest {
namespace {

TEST_F(Storno, ReorderProposalAndStatisticsFollowTheStockChange) {
  co.Ini("ERP.INI",
         "[GLOBALS]\nGV_abfrtab=\"JN    AB\"\nGV_bukennz=\"-+        K   A\"\n"
         "GV_rest=\"KSGZTAF  JJJJJ     ABRG    QP   EUR\"\nGV_sbkurz=\"TST\"\nGV_mwi=\"   N\"\n"
         "GV_mwistat1=\"                                     2\"\n"
         "[EDIOUT]\nProdukt=EDI\n[DLVREV]\nWhdLS=1\n");
  SCString teil, bew;
  DbsFilReadRecord(0, 6, isnTeil, teil);
  frame::fields::PutField(teil, 6, 14, "V");
  DbsUpdate(0, 6, teil, isnTeil);
  DbsFilReadRecord(0, 22, isnBew, bew);
  frame::fields::PutFieldRightIfDefined(bew, 22, 33, "100.00");
  DbsUpdate(0, 22, bew, isnBew);
  auto teilDispo = recs.Find(27, 1, {{1, "T-100"}});
  ASSERT_TRUE(teilDispo);
  SCString td(*teilDispo);
  frame::fields::PutFieldRightIfDefined(td, 27, 22, "100.000");
  frame::fields::PutField(td, 27, 12, "1");
  ULONG tdIsn = 0;
  SCString schluessel = td;
  DbsSelect(0, 27, 0, 1, schluessel, tdIsn);
  DbsUpdate(0, 27, td, tdIsn);
  const unsigned long meldung =
      recs.Rec(36, {{3, "1"}, {4, "T-100"}, {5, "L01"}, {6, "00000000"}, {14, "3"}});
  const unsigned long monat = recs.Rec(
      32, {{1, "2026"}, {2, "03"}, {3, "T-100"}, {24, "1"}, {10, "20"}, {11, "20"}, {12, "200"}});
  const unsigned long jahr = recs.Rec(
      32, {{1, "2026"}, {2, "00"}, {3, "T-100"}, {24, "1"}, {10, "20"}, {11, "20"}, {12, "200"}});
  ASSERT_EQ(Lauf(StornoSkript()), 0);
  EXPECT_EQ(Feld(22, isnBew, 1), "S");
  EXPECT_EQ(Zahl(36, meldung, 14), 2) << "stock still below the reorder level: the counter goes down";
  for (unsigned long s : {monat, jahr}) {
    EXPECT_EQ(Zahl(32, s, 10), 10);
    EXPECT_EQ(Zahl(32, s, 11), 10);
    EXPECT_EQ(Zahl(32, s, 12), 100);
    EXPECT_EQ(Zahl(32, s, 22), 60) << "the part's stock after the reversal";
  }
  EXPECT_EQ(recs.Count(32), 2) << "the reversal creates no statistics record";
}

}  // namespace
}  // namespace dlvrevtest

namespace dlvrevtest {
namespace {

TEST_F(Storno, PositionExtensionStoredWithParameterSwitch2) {
  // parameter record of menu 459: confirmation "S", statistics digits, switch 2 = 1
  recs.SetParameter("P459", "S002200100101");
  const unsigned long zusatz = recs.Rec(94, {{1, "4711"}, {2, "1"}, {3, "0"}, {5, "3"}, {7, "10"}});
  ASSERT_EQ(Lauf(StornoSkript()), 0);
  EXPECT_EQ(Feld(22, isnBew, 1), "S");
  EXPECT_EQ(Boxen("F459016").size(), 1u);
  EXPECT_EQ(Zahl(94, zusatz, 5), 3) << "switch 1: stored unchanged";
  EXPECT_EQ(Zahl(94, zusatz, 7), 10);
}

TEST(PosZusatzMengen, GroupArithmetic) {
  erptest::TestCompany co;
  const long h = co.App("DLVREV", {.menu = "459"});
  rt::ApplScope scope(h);
  SCDLVREV p;
  p.appl = static_cast<unsigned long>(h);
  p.StartUp();
  const struct {
    long modus;
    double f1, f2, f3;
  } faelle[] = {{1, 3, 4, 7}, {2, 0, 4, 10}, {3, 3, 0, 10}, {4, 3, 4, 10}};
  for (const auto& f : faelle) {
    p.PosZusatz = SCString(erptest::Record(94, {{5, "3"}, {6, "4"}, {7, "10"}, {9, "3"}, {10, "4"}, {11, "10"}}));
    p.posZusatzMengen(f.modus);
    for (long g : {1L, 2L}) {
      EXPECT_EQ(frame::fields::FieldNumber(p.PosZusatz, 94, 4 * g + 1), f.f1) << f.modus;
      EXPECT_EQ(frame::fields::FieldNumber(p.PosZusatz, 94, 4 * g + 2), f.f2) << f.modus;
      EXPECT_EQ(frame::fields::FieldNumber(p.PosZusatz, 94, 4 * g + 3), f.f3) << f.modus;
    }
  }
}

}  // namespace
}  // namespace dlvrevtest

namespace dlvrevtest {
namespace {

TEST_F(Storno, AllocationsOnAShippingPlaceMoveToTheReversalPlace) {
  SCString teil;
  DbsFilReadRecord(0, 6, isnTeil, teil);
  frame::fields::PutField(teil, 6, 87, "1");
  DbsUpdate(0, 6, teil, isnTeil);
  recs.Rec(87, {{1, "T-100"}});
  co.File("kyr/459-SBU.KYR", "return 0\n");
  co.Ini("DLVREV.INI", "[DLVREV]\nStornoLpz=STORNO\n[PATH]\nKYR=\\KYR\\\n");
  // shipping place V-1 (kind "V", field 35 another than the movement's place)
  recs.Rec(84, {{1, "L01"}, {2, "V-1"}, {5, "Versand"}, {33, "V"}, {34, "0"}, {35, "RAMPE"}});
  recs.Rec(85, {{3, "L01"}, {4, "V-1"}, {5, "T-100"}, {6, "CH1"}, {7, "10"}});
  const unsigned long zuordnung = recs.Rec(
      86, {{2, "1"}, {4, "T-100"}, {5, "CH1"}, {7, "10"}, {14, "L01"}, {15, "V-1"}, {22, "-K"}, {23, "100"}, {24, "1"}});
  ASSERT_EQ(Lauf(StornoSkript()), 0);
  EXPECT_EQ(Feld(22, isnBew, 1), "S");
  EXPECT_EQ(Feld(86, zuordnung, 15), "STORNO");
  EXPECT_EQ(Feld(86, zuordnung, 19), "STORNO");
  auto platz = recs.Find(84, 1, {{1, "L01"}, {2, "STORNO"}});
  ASSERT_TRUE(platz) << "the reversal place is created";
  EXPECT_EQ(erptest::Records::Field(84, *platz, 3), "Sto") << "field 3 takes the text \"Storno\" as far as it reaches";
  EXPECT_TRUE(recs.Find(85, 1, {{5, "T-100"}, {3, "L01"}, {6, "CH1"}, {4, "STORNO"}}));
  int zeilen = 0;
  for (const auto& z : Listenzeilen()) zeilen += z.find("Lagerplatz") != std::string::npos;
  EXPECT_EQ(zeilen, 1) << "one allocation line";
}

}  // namespace
}  // namespace dlvrevtest

namespace dlvrevtest {
namespace {

TEST_F(Storno, StatisticsLevelFourBooksEveryKeyForm) {
  co.Ini("ERP.INI",
         "[GLOBALS]\nGV_abfrtab=\"JN    AB\"\nGV_bukennz=\"-+        K   A\"\n"
         "GV_rest=\"KSGZTAF  JJJJJ     ABRG    QP   EUR\"\nGV_mwistat1=\"                                     2\"\n"
         "[EDIOUT]\nProdukt=EDI\n");
  auto teilDispo = recs.Find(27, 1, {{1, "T-100"}});
  ASSERT_TRUE(teilDispo);
  SCString td(*teilDispo), schluessel(*teilDispo);
  frame::fields::PutField(td, 27, 12, "4");
  ULONG tdIsn = 0;
  DbsSelect(0, 27, 0, 1, schluessel, tdIsn);
  DbsUpdate(0, 27, td, tdIsn);
  std::vector<unsigned long> saetze;
  const struct {
    const char* stufe;
    const char* lager;
    const char* kunde;
  } formen[] = {{"4", "L01", "K100"}, {"3", "", "K100"}, {"2", "L01", ""}, {"1", "", ""}};
  for (const auto& f : formen)
    for (const char* periode : {"03", "00"})
      saetze.push_back(recs.Rec(32, {{1, "2026"}, {2, periode}, {3, "T-100"}, {4, f.lager},
                                     {5, *f.kunde ? "1" : ""}, {6, f.kunde}, {24, f.stufe}, {10, "20"}}));
  ASSERT_EQ(Lauf(StornoSkript()), 0);
  for (unsigned long s : saetze) EXPECT_EQ(Zahl(32, s, 10), 10) << Feld(32, s, 24) << "/" << Feld(32, s, 2);
  EXPECT_EQ(Zahl(32, saetze[4], 22), 60) << "levels without warehouse: the part's stock";
  EXPECT_EQ(Zahl(32, saetze[0], 22), 60) << "levels with warehouse: the stock record's quantity";
}

}  // namespace
}  // namespace dlvrevtest
