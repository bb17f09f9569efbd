// Run-through mode (question Q459001 answered yes): every movement of the
// selection is reversed without the user; one that cannot be reversed gets
// its reason character and a list line of its own.
#include <gtest/gtest.h>

#include "fixture.h"

namespace dlvrevtest {
namespace {

TEST_F(Storno, RunThroughReversesWhatItCanAndMarksTheRestWithTheirReason) {
  const unsigned long schon = recs.Rec(
      22, {{1, "S"}, {2, "20260309"}, {5, "T-100"}, {6, "L01"}, {7, "-K"}, {9, "K"}, {10, "101"}, {11, "1"},
           {16, "K100"}, {18, "K"}, {19, "4711"}, {20, "1"}, {24, "3"}, {30, "STK"}, {39, "0"}, {40, "0"},
           {41, "5001"}});
  const unsigned long status1 = recs.Rec(
      22, {{2, "20260311"}, {5, "T-100"}, {6, "L01"}, {7, "-K"}, {9, "K"}, {10, "102"}, {11, "1"}, {16, "K100"},
           {18, "K"}, {19, "4711"}, {20, "1"}, {24, "2"}, {30, "STK"}, {39, "0"}, {40, "1"}, {41, "5001"}});
  ASSERT_EQ(Lauf("enter 4=\"4711\"\nevent 0 field 4 level 1\nend level 1\nevent 522 level 2\nbox Q459001 yes\n"
                 "end level 2\nevent 110 level 1\n"),
            0);
  EXPECT_EQ(Feld(22, isnBew, 1), "S");
  EXPECT_EQ(Zahl(24, isnLager, 8), 60) << "only the delivered movement was reversed";
  EXPECT_EQ(Feld(22, status1, 1), "");
  EXPECT_EQ(Feld(22, schon, 1), "S");
  int abgelehnt = 0;
  std::string gruende;
  for (const auto& z : Listenzeilen())
    if (z.find("abgelehnt") != std::string::npos) {
      ++abgelehnt;
      gruende += z.substr(z.size() - 1);
    }
  EXPECT_EQ(abgelehnt, 2);
  EXPECT_EQ(gruende, "23") << "already marked; field 40 neither 0 nor 3";
  EXPECT_EQ(recs.Count(82), 0) << "the delivery ends with its note (WhdLS=1)";
}

}  // namespace
}  // namespace dlvrevtest
