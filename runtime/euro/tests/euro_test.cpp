#include <gtest/gtest.h>

#include "erptest/company.h"
#include "euro/euro.h"
#include "runlib/globals.h"

namespace {

TEST(Euro, ConversionTable) {
  erptest::TestCompany c;
  SCGlbVar::SetText("GV_lwkz", 0, "EUR");
  struct Case {
    const char* from;
    const char* to;
    double rate, amount, expected;
  } cases[] = {
      {"EUR", "EUR", 1.5, 100, 100},     // same currency
      {"USD", "USD", 1.5, 100, 100},
      {"USD", "EUR", 1.25, 100, 80},     // into home: divide
      {"EUR", "USD", 1.25, 80, 100},     // out of home: multiply
      {"CHF", "USD", 0.5, 10, 20},       // neither is home: divide by the rate of from
      {"USD", "EUR", 0, 100, 100},       // rate 0: unchanged
      {"usd ", " EUR", 2, 10, 5},        // codes trimmed and case-insensitive
      {"", "USD", 2, 10, 20},            // blank code = home currency
      {"USD", "   ", 2, 10, 5},
  };
  for (const auto& k : cases) {
    double result = -1;
    double ret = EUR_Waeh(0, k.from, k.to, k.rate, k.amount, 1, result);
    EXPECT_DOUBLE_EQ(result, k.expected) << k.from << "->" << k.to;
    EXPECT_DOUBLE_EQ(ret, result);
  }
  EXPECT_DOUBLE_EQ(EUR_Waeh(0, "EUR", "USD", 2, 3), 6);
}

}  // namespace
