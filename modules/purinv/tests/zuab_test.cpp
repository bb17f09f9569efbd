// Surcharge and discount amounts of a position: the position's own lines by
// value, quantity and weight, a cumulative line on the running base, a fixed
// amount capped at its rate, and the share of a closing line distributed by
// value and capped at the line's total.
#include "fixture.h"

using purinvtest::Programm;
namespace ff = frame::fields;

namespace {
class ZuAb : public Programm {
 protected:
  // Position 1 of order 4711: 20 pieces invoiced for 200.00 (100.00 more of
  // the lines already on it stay out), the order position of 10 pieces, the
  // part 2.5 kg a piece.
  SCPURINV& Aufbauen() {
    SCPURINV& p = Start();
    p.setToScs(6, 0, "");
    p.SetToDOUBLE(6, 24, 2.5);
    p.setToScs(106, 0, "");
    p.setToScs(106, 68, "KG");
    p.SetToDOUBLE(106, 56, 300);
    p.setToScs(23, 0, "");
    p.SetToDOUBLE(23, 22, 10);
    p.SetToDOUBLE(23, 34, 1);
    p.setToScs(23, 33, "ST");
    p.setToScs(23, 35, "ST");
    p.setToScs(128, 0, "");
    p.SetToDOUBLE(128, 62, 20);
    p.setToScs(128, 63, "ST");
    p.SetToDOUBLE(128, 64, 1);
    p.setToScs(128, 68, "ST");
    p.SetToDOUBLE(128, 104, 200);
    p.setToScs(128, 11, "4711");
    p.setToScs(128, 9, "E 4711");
    p.pos_inArrayRE(1, -1, 0);  // link number 1, no lines yet
    p.setArrayBST(-1, p.getS(128, 9), 1);
    return p;
  }
  long Linie(SCPURINV& p, long verkn, long bezug, long art, double satz, bool kumuliert = false,
             const char* klasse = "") {
    p.setToScs(129, 0, "");
    p.SetToDOUBLE(129, 45, static_cast<double>(verkn));
    p.SetToDOUBLE(129, 58, static_cast<double>(bezug));
    p.SetToDOUBLE(129, 57, static_cast<double>(art));
    p.SetToDOUBLE(129, 65, satz);
    p.SetToDOUBLE(129, 63, satz);
    p.SetToDOUBLE(129, 59, kumuliert ? 1 : 0);
    p.setToScs(129, 6, "1");
    p.setToScs(129, 78, klasse);
    if (verkn == 0) {
      p.setToScs(129, 8, "020");
      p.setToScs(129, 47, "E");
      p.setToScs(129, 48, "4711");
    }
    return p.setArrayD129(-1, 0, "");
  }
};
}  // namespace

TEST_F(ZuAb, PositionLinesByValueQuantityWeightAndRunningBase) {
  SCPURINV& p = Aufbauen();
  long fehler = 0;
  // Fewer than four link rows: no position line counts yet.
  Linie(p, 1, 1, 1, 10);
  EXPECT_DOUBLE_EQ(p.zu_ab(fehler, 100, 1, 100, -1), 0);
  Linie(p, 1, 13, 2, 0.5);        // 0.50 per piece: 10.00
  Linie(p, 1, 10, 2, 0.2);        // 0.20 per kg of 50 kg: 10.00
  Linie(p, 1, 1, 1, 10, true);    // 10 % of the running base 200 + 20 + 10 + 10: 24.00
  Linie(p, 1, 1, 3, 5);           // 5.00 spread by quantity 20 of 10 ordered, capped at 5.00
  EXPECT_EQ(p.RE.row(0).get_data(6), "0");
  double x = p.zu_ab(fehler, 100, 1, 100, -1);
  EXPECT_EQ(fehler, 0);
  EXPECT_DOUBLE_EQ(x, 20 + 10 + 10 + 24 + 5);
  const double anteile[] = {20, 10, 10, 24, 5};
  for (long i = 0; i < 5; ++i) {
    long z = i;
    p.getD129(z, "", "");
    EXPECT_DOUBLE_EQ(p.getD(129, 26), anteile[i]) << i;
  }
  long z = 3;
  p.getD129(z, "", "");
  EXPECT_DOUBLE_EQ(p.getD(129, 68), 240);  // the stored base of the cumulative line
  // Kind 101 sums only the lines included in the price: none here.
  EXPECT_DOUBLE_EQ(p.zu_ab(fehler, 101, 1, 101, -1), 0);
  EXPECT_EQ(Boxen(), std::vector<std::string>{});
}

TEST_F(ZuAb, ClosingLineSharedByValueUpToItsTotal) {
  SCPURINV& p = Aufbauen();
  for (long i = 0; i < 3; ++i) Linie(p, 1, 1, 4, 0);  // position lines so the link table counts
  long zeile = Linie(p, 0, 1, 3, 30, false, "2");
  long fehler = 0;
  // 30.00 over the order total 300.00: the position of 200.00 carries 20.00.
  EXPECT_DOUBLE_EQ(p.zu_ab(fehler, 2, 1, 36, -1), 20);
  long z = zeile;
  p.getD129(z, "", "");
  EXPECT_DOUBLE_EQ(p.getD(129, 21), 20);
  // A second position of the same value would pass the line's 30.00: its share is dropped.
  EXPECT_DOUBLE_EQ(p.zu_ab(fehler, 2, 1, 36, -1), 0);
  p.getD129(z, "", "");
  EXPECT_DOUBLE_EQ(p.getD(129, 21), 20);
  // An order that is not in the invoice gets no share.
  p.setToScs(128, 9, "E 9999");
  EXPECT_DOUBLE_EQ(p.zu_ab(fehler, 2, 1, 36, -1), 0);
  EXPECT_EQ(fehler, 0);
  // An unknown kind is an error.
  co.company().ClearCapture();
  EXPECT_DOUBLE_EQ(p.zu_ab(fehler, 102, 1, 100, -1), 0);
  EXPECT_EQ(fehler, 1);
  EXPECT_EQ(Boxen(), (std::vector<std::string>{"F000231:zu_ab/|102"}));
}
