// Century digits and the dictionary query shared by the list modules.
#include <gtest/gtest.h>

#include "erptest/company.h"
#include "modutil/modutil.h"
#include "runlib/record_types.h"

namespace {

TEST(Jahrhundert, TwoDigitYearsAndTheOpenBounds) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"790101", "20"}, {"800101", "19"}, {"991231", "19"}, {"000101", "20"},
      {"0000", "00"},   {"00000000", "00"}, {"9999", "99"}, {"999912", "99"},
      {"2607", "20"},   {"85", "19"},
  };
  for (const auto& c : cases) EXPECT_EQ(modutil::holeJahrhundert(c.in).str(), c.out) << c.in;
}

TEST(DDFeldDefiniert, AnswersFromTheCompanyDictionary) {
  erptest::TestCompany co;
  rt::ApplScope scope(co.App("TEST"));
  EXPECT_EQ(modutil::DDFeldDefiniert(rtype::KUNDE, 1), 1);
  EXPECT_EQ(modutil::DDFeldDefiniert(rtype::KUNDE, 9999), 0);
  EXPECT_EQ(modutil::DDFeldDefiniert(9999, 1), 0);
}

}  // namespace
