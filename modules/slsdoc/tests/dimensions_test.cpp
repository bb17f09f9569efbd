// Quantity from the three dimensions of the detail mask and the waste
// percentage: blank dimensions count as 1, the waste raises the quantity, a
// waste of 100 % or more is refused instead of dividing by zero.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "frame/fields.h"

using namespace frame::fields;

namespace {

class Abmessungen : public slsdoctest::Programm {};

TEST_F(Abmessungen, NetAndGrossQuantity) {
  struct Fall {
    const char *d1, *d2, *d3, *verschnitt;
    double netto, brutto;
    long ueberlauf;
  } faelle[] = {
      {"2", "", "3", "", 6, 6, 0},       {"", "", "", "", 1, 1, 0},
      {"2", "4", "1", "20", 8, 10, 0},   {"2", "4", "1", "-25", 8, 6.4, 0},
      {"2", "4", "1", "100", 8, -1, 1},  {"2", "4", "1", "150", 8, -1, 1},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(std::string(f.d1) + "x" + f.d2 + "x" + f.d3 + " " + f.verschnitt);
    SCSLSDOC& p = Start();
    p.Maskenpuffer = SCString(2600, ' ');
    OverwriteAt(p.Maskenpuffer, 1461, FitLeft(f.d1, 15));
    OverwriteAt(p.Maskenpuffer, 1476, FitLeft(f.d2, 15));
    OverwriteAt(p.Maskenpuffer, 1491, FitLeft(f.d3, 15));
    OverwriteAt(p.Maskenpuffer, 1521, FitLeft(f.verschnitt, 5));
    OverwriteAt(p.Maskenpuffer, 1530, SCString("alt"));
    p.MengeAusAbmessungen();
    EXPECT_DOUBLE_EQ(p.AbmessungsMenge, f.netto);
    EXPECT_DOUBLE_EQ(Number(MidPadded(p.Maskenpuffer, 1506, DDl(rtype::TEILESTAMM, 15))), f.netto);
    EXPECT_EQ(p.FormatUeberlauf, f.ueberlauf);
    if (f.ueberlauf) {
      EXPECT_EQ(MidPadded(p.Maskenpuffer, 1530, 3), SCString("alt"));
    } else {
      EXPECT_NEAR(Number(MidPadded(p.Maskenpuffer, 1530, DDl(rtype::TEILESTAMM, 15))), f.brutto, 0.001);
    }
    // A zero dimension is shown blank.
    if (!*f.d2) {
      EXPECT_EQ(MidPadded(p.Maskenpuffer, 1476, 15), SCString(15, ' '));
    }
    TearDown();
  }
}

}  // namespace
