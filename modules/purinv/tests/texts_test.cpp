// Texts of the invoice and its orders in the two text lists: the own text
// as "MEMO" in row 0, the order texts of the orders with positions, the
// order position's texts for the position, searching and removing.
#include "fixture.h"

using purinvtest::Programm;
namespace ff = frame::fields;

namespace {
class Texte : public Programm {
 protected:
  // A text under key (record 114 and the text service).
  void Text(const std::string& schl, const std::string& inhalt) {
    recs.Rec(114, {{2, schl}});
    EASvcText t;
    t.appl = h;
    t.lSatzart = 114;
    t.sSchluessel = ff::FitLeft(SCString(schl), DDl(114, 2)) + SCString(static_cast<size_t>(DDl(114, 3)), ' ');
    t.sText = SCString(inhalt);
    t.lOperation = 5;
    SvcTextOperation(t);
  }
};
}  // namespace

TEST_F(Texte, InvoiceAndPositionLists) {
  SCPURINV& p = Start();
  Text("RE-TXT", "Rechnungstext");
  Text("B-KOPF", "Bestelltext");
  Text("B-POS1", "Positionstext 1");
  Text("B-POS2", "Positionstext 2");
  recs.Rec(108, {{2, "E"}, {3, "4711"}, {4, "1"}, {5, "0"}, {6, "0"}, {8, "B-KOPF"}});
  recs.Rec(108, {{2, "E"}, {3, "4711"}, {4, "5"}, {5, "1"}, {6, "0"}, {8, "B-POS1"}});
  recs.Rec(108, {{2, "E"}, {3, "4711"}, {4, "5"}, {5, "2"}, {6, "0"}, {8, "B-POS2"}});
  recs.Rec(108, {{2, "E"}, {3, "4711"}, {4, "9"}, {5, "0"}, {6, "0"}, {8, "LEER"}});  // no text behind it
  p.setToScs(125, 55, "RE-TXT");
  p.setToScs(106, 0, "");
  p.setArrayBST(-1, "E 4711", 1);
  EXPECT_EQ(p.leseTexteRech(p.TXR_K), 1);
  ASSERT_EQ(p.TXR_K.row_count(), 2);
  EXPECT_EQ(p.TXR_K.row(0).get_data(0), "MEMO");
  EXPECT_EQ(ff::TrimBlanks(p.TXR_K.row(1).get_data(1)), "B-KOPF");  // position texts are left out
  EXPECT_EQ(ff::TrimBlanks(p.textRech).Left(13), "Rechnungstext");
  // The position's texts: only its own order position's.
  p.setToScs(128, 86, "");
  EXPECT_EQ(p.leseTextePos(p.TXR_P, "E 4711", "2"), 1);
  ASSERT_EQ(p.TXR_P.row_count(), 1);
  EXPECT_EQ(ff::TrimBlanks(p.TXR_P.row(0).get_data(1)), "B-POS2");
  // Searching by key, the own-text check, removing an order's texts.
  SCString schl = "B-K", eigner;
  EXPECT_EQ(p.getTID(-1, p.TXR_K, schl, eigner), 1);
  EXPECT_EQ(eigner, "E 4711");
  EXPECT_EQ(p.getTID(-2, p.TXR_K, schl, eigner), 0);
  schl = "";
  EXPECT_EQ(p.getTID(5, p.TXR_K, schl, eigner), -2);
  EXPECT_EQ(schl, p.leer(128, 86));
  EXPECT_EQ(p.loeTexteBest(p.TXR_K, "E 4711"), 0);
  EXPECT_EQ(p.TXR_K.row_count(), 1);
  // The own text inserted twice keeps one MEMO row.
  EXPECT_EQ(p.pos_inArrayTXR(p.TXR_K, "RE-TXT", 0, ""), 1);
  EXPECT_EQ(p.TXR_K.row_count(), 1);
  EXPECT_EQ(p.leseTextKopf("   ", 0, 1), 0);
  EXPECT_EQ(Boxen(), std::vector<std::string>{});
}
