// Page 2 of the shipping list: the list control filled in two fill modes,
// rows deleted, the list taken over and printed from page 1 through the work
// file, with the new delivery date written back; and the printed lines of
// the seven list modes against golden files.
#include "erptest/output.h"
#include "fixture.h"

using shplsttest::Versand;

namespace {

const char* kListe = "SHPLST_2_SCRTL";

// Page 2 with the list of orders 4510001 (fill mode 1), then 4510001..4510002
// (fill mode 4), then the same once more.
std::string fuellen() {
  return "press SHPLST_1_LISTE\n"
         "type SHPLST_2_FUELLART 1\n"
         "type SHPLST_2_AUFTRAG_VON 4510001\n"
         "type SHPLST_2_AUFTRAG_BIS 4510001\n"
         "type SHPLST_2_DATUM_BIS 20260331\n"
         "press SHPLST_2_FUELLEN\n"
         "type SHPLST_2_FUELLART 4\n"
         "type SHPLST_2_AUFTRAG_BIS 4510002\n"
         "press SHPLST_2_FUELLEN\n"
         "press SHPLST_2_FUELLEN\n";
}

}  // namespace

TEST_F(Versand, ListFilledInTwoModesThinnedOutTakenOverAndPrintedWithNewDates) {
  SCSHPLST& p = Programm(fuellen() +
                         "select SHPLST_2_SCRTL 0 2\n"
                         "press SHPLST_2_LOESCHEN\n"
                         "type SHPLST_2_RUECKSCHREIBEN 1\n"
                         "type SHPLST_2_VERSATZ \"    2\"\n"
                         "leave SHPLST_2_VERSATZ\n"
                         "type SHPLST_2_POSART 0\n");
  rt::RunFrameSteps(h, 100);
  // Fill mode 1 listed the two positions of order 4510001, fill mode 4 the
  // third; the second fill of mode 4 found nothing new.
  EXPECT_EQ(Boxen("F000047").size(), 1u);
  EXPECT_EQ(p.ZeilenZugefuegt, 0);
  ASSERT_EQ(GuiScrollQueryItemCount(h, kListe), 1);  // rows 0 and 2 deleted
  SCString spalte;
  GuiScrollQueryItem(h, kListe, spalte, 0, 2);
  EXPECT_EQ(spalte, "4510001   20   1");
  GuiScrollQueryItem(h, kListe, spalte, 0, 1);
  EXPECT_EQ(spalte, "2026.03.18");
  rt::SetInputScript(h,
                     "press SHPLST_2_UEBERNEHMEN\n"
                     "type SHPLST_1_AUSGABE 2\n"
                     "leave SHPLST_1_AUSGABE\n"
                     "type SHPLST_1_MENGENBED 1\n"
                     "press SHPLST_1_DRUCKEN\n");
  rt::RunFrameSteps(h, 100);
  EXPECT_EQ(p.Zeilenzahl, 1);
  auto b = co.Captured("posting");
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0].data.at("itemno").substr(0, 6), "VL-200");
  // Two working days after 18.03.2026: 20.03.2026, in the position and the disposition.
  EXPECT_EQ(Feld(47, 1, {{9, "K"}, {10, "4510001"}, {11, "20"}, {12, "1"}}, 54), "20260320");
  EXPECT_EQ(Feld(23, 4, {{9, "K"}, {11, "4510001"}, {12, "20"}, {40, "1"}}, 31), "20260320");
  EXPECT_EQ(Feld(47, 1, {{9, "K"}, {10, "4510001"}, {11, "10"}, {12, "1"}}, 54), "20260318");
}

TEST_F(Versand, PrintedLinesOfTheSevenListModes) {
  for (int modus = 1; modus <= 7; ++modus) {
    std::string s = std::string(modus == 6 ? "press SHPLST_1_LISTE\ntype SHPLST_2_AUFTRAG_VON 4510001\n"
                                             "type SHPLST_2_DATUM_BIS 20260331\npress SHPLST_2_FUELLEN\n"
                                             "press SHPLST_2_UEBERNEHMEN\n"
                                           : "") +
                    "type SHPLST_1_LISTENART " + std::to_string(modus) + "\nleave SHPLST_1_LISTENART\n" +
                    DruckSkript("4510001", "4510002", "1");
    Lauf(s);
    std::string text;
    for (const auto& z : Liste(1)) text += z + "\n";
    EXPECT_EQ(text, erptest::Golden("modules/shplst/tests/golden/mode" + std::to_string(modus) + ".txt", text)) << "list mode " << modus;
  }
}
