// pruefeIndex against the project's dictionary: an index that exists gives
// its number back, a missing index or record type gives 0.
#include "modutil/index.h"

#include <gtest/gtest.h>

#include "erptest/company.h"

TEST(PruefeIndex, AnswersTheNumberOnlyForIndexesTheDictionaryHas) {
  erptest::TestCompany co;
  struct Case {
    long rt, index, want;
  } cases[] = {
      {85, 1, 1}, {85, 5, 5},   // stock of a place: by part, by shipping-list mark
      {85, 6, 0},               // no sixth index in this dictionary
      {23, 11, 11},             // disposition: mark, customer, date, order
      {9999, 1, 0},             // no such record type
  };
  for (const auto& c : cases) EXPECT_EQ(modutil::pruefeIndex(c.rt, c.index), c.want) << c.rt << "/" << c.index;
}
