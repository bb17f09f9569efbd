// Commercial rounding from INI section ROUNDING.
#include <gtest/gtest.h>

#include "erptest/company.h"
#include "frame/rounding.h"

namespace {

// Builds the rounding object inside an application of a company whose
// module INI holds `ini`.
class Rounding : public ::testing::Test {
 protected:
  WaehrungRundung Make(const std::string& ini) {
    co.Ini("TEST.INI", ini);
    long h = co.App("TEST");
    rt::ApplScope scope(h);
    return WaehrungRundung();
  }
  erptest::TestCompany co;
};

}  // namespace

TEST_F(Rounding, WithoutFaktorEverythingUnchanged) {
  auto r = Make("[ROUNDING]\nWaehrungsanzahl=1\nWaehrung1=CHF 0.05\n");
  EXPECT_EQ(r.RundungAktiv(), 0);
  EXPECT_DOUBLE_EQ(r.RundenStandard(1.024), 1.024);
  EXPECT_DOUBLE_EQ(r.RundenWaehrung(1.024, "CHF"), 1.024);
}

TEST_F(Rounding, DefaultStepTable) {
  struct Case { const char* faktor; double in, out; };
  const Case cases[] = {
      {"0.05", 1.024, 1.00}, {"0.05", 1.025, 1.05}, {"0.05", -1.025, -1.05},
      {"0.01", 2.3448, 2.34}, {"0.01", 2.3450, 2.35}, {"0.01", 2.34495, 2.35},
      {"0.01", -2.34495, -2.35},
      // the threshold is 0.49 of a step, not 0.5: exactly 0.49 stays down
      {"0.01", 2.3449, 2.34}, {"0.01", -2.3449, -2.34}, {"0.01", 2.34491, 2.35},
      {"0", 1.236, 1.24},      // 0 means 0.01
      {"abc", 1.236, 1.24},    // no number means 0.01
      {"1", 7.49, 7.0}, {"1", 7.491, 8.0},
  };
  for (const auto& c : cases) {
    auto r = Make(std::string("[ROUNDING]\nFaktor=") + c.faktor + "\n");
    EXPECT_EQ(r.RundungAktiv(), 1);
    EXPECT_NEAR(r.RundenStandard(c.in), c.out, 1e-9) << c.faktor << " " << c.in;
    EXPECT_NEAR(r.RundenWaehrung(c.in, "   "), c.out, 1e-9) << c.faktor << " " << c.in;
  }
}

TEST_F(Rounding, CurrencySteps) {
  auto r = Make(
      "[ROUNDING]\nFaktor=0.05\nWaehrungsanzahl=2\nWaehrung1=CHF 0.05\nWaehrung2=JPY 1\n");
  EXPECT_EQ(r.Waehrungsanzahl, 2);
  EXPECT_NEAR(r.RundenWaehrung(1.024, "CHF"), 1.00, 1e-9);
  EXPECT_NEAR(r.RundenWaehrung(1.025, "CHF"), 1.05, 1e-9);
  EXPECT_NEAR(r.RundenWaehrung(12.6, "JPY"), 13.0, 1e-9);
  // unknown currency and the empty code: 0.01 steps, not the default step
  EXPECT_NEAR(r.RundenWaehrung(1.024, "USD"), 1.02, 1e-9);
  EXPECT_NEAR(r.RundenWaehrung(1.024, ""), 1.02, 1e-9);
  // three blanks: the default step
  EXPECT_NEAR(r.RundenWaehrung(1.024, "   "), 1.00, 1e-9);
}

TEST_F(Rounding, ListedButMissingKeyRoundsLikeUnknown) {
  auto r = Make("[ROUNDING]\nFaktor=0.05\nWaehrungsanzahl=2\nWaehrung1=CHF 0\n");
  EXPECT_NEAR(r.RundenWaehrung(1.024, "CHF"), 1.02, 1e-9);  // step 0 → 0.01
  EXPECT_NEAR(r.RundenWaehrung(1.024, "   "), 1.00, 1e-9);
}

TEST_F(Rounding, AtMost49Currencies) {
  std::string ini = "[ROUNDING]\nFaktor=0.01\nWaehrungsanzahl=60\n";
  for (int i = 1; i <= 60; ++i) ini += "Waehrung" + std::to_string(i) + "=C" + (i < 10 ? "0" : "") + std::to_string(i) + " 1\n";
  auto r = Make(ini);
  EXPECT_EQ(r.Waehrungsanzahl, 49);
  EXPECT_NEAR(r.RundenWaehrung(2.6, "C49"), 3.0, 1e-9);
  EXPECT_NEAR(r.RundenWaehrung(2.6, "C50"), 2.6, 1e-9);  // not kept: 0.01 step
}
