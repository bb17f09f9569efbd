// The module-facing header brings every exported business function.
#include <gtest/gtest.h>

#include "hookfn/hookfn_api.h"

TEST(HookfnApi, ExportsAreDeclaredTogether) {
  EXPECT_NE(&KopfupdEKA, nullptr);
  EXPECT_NE(&Belegnummer, nullptr);
  EXPECT_NE(&Vesr, nullptr);
  EXPECT_NE(&AEstatAUF, nullptr);
  EXPECT_NE(&Statistik, nullptr);
}
