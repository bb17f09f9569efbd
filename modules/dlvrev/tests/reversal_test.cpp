// The reversal of a delivered order line through the module entry: the user
// picks order 4711, marks its delivery movement and answers Q459013.
#include <gtest/gtest.h>

#include "fixture.h"
#include "runlib/dbs.h"

namespace dlvrevtest {
namespace {

TEST_F(Storno, ReversedLineRestoresQuantitiesAndMarksTheMovement) {
  ASSERT_EQ(Lauf(StornoSkript()), 0);
  EXPECT_EQ(Feld(22, isnBew, 1), "S");
  EXPECT_EQ(Zahl(6, isnTeil, 30), 60);
  EXPECT_EQ(Zahl(24, isnLager, 8), 60);
  EXPECT_EQ(Zahl(23, isnDispo, 25), 0);
  EXPECT_EQ(Zahl(23, isnDispo, 23), 10);
  EXPECT_EQ(Feld(23, isnDispo, 2), "20");
  EXPECT_EQ(Feld(47, isnPos, 3), "20");
  EXPECT_EQ(Zahl(143, isnVertrag, 9), 90);
  EXPECT_EQ(recs.Count(173), 0);
  EXPECT_EQ(recs.Count(82), 0) << "WhdLS=1: the delivery note of the reversed delivery is deleted";
  EXPECT_EQ(Feld(169, isnLog, 12), "20");
}

}  // namespace
}  // namespace dlvrevtest
