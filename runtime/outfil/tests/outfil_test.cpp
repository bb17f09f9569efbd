#include <gtest/gtest.h>

#include "erptest/company.h"
#include "outfil/outfil.h"

namespace {

TEST(OutFil, DefaultsWriteSemicolonLinesIntoTheExportFolder) {
  erptest::TestCompany c;
  long appl = c.App("PRDMAT");
  OutFil out(appl, "VURADI");
  EXPECT_EQ(out.add_field("early"), 2);  // not started
  EXPECT_EQ(out.finish_export(), 2);
  ASSERT_EQ(out.start_export(0), 0);
  out.add_field("F0000004711");
  out.add_field("");
  out.add_field("multi\nline");
  EXPECT_EQ(out.new_line(), 0);
  out.add_field("R");
  EXPECT_EQ(out.finish_export(), 0);  // the open line is ended
  EXPECT_EQ(c.ReadFile("export/VURADI_000001.txt"), "F0000004711;;multi line\r\nR\r\n");
  auto cap = c.Captured("export");
  ASSERT_EQ(cap.size(), 1u);
  EXPECT_EQ(cap[0].data["lines"], "2");
  EXPECT_EQ(cap[0].data["name"], "VURADI");
  // A second export takes the next number.
  ASSERT_EQ(out.start_export(0), 0);
  out.add_field("x");
  EXPECT_EQ(out.finish_export(), 0);
  EXPECT_EQ(c.ReadFile("export/VURADI_000002.txt"), "x\r\n");
}

TEST(OutFil, IniSectionChoosesFileSeparatorAndLineEnd) {
  erptest::TestCompany c;
  c.Ini("ERP.INI", "[Export_LIFT]\nFILE=lift_%D.csv\nPATH=out\\lift\nSEPARATOR=TAB\nLINEEND=LF\n");
  long appl = c.App("PRDMAT");
  {
    OutFil out(appl, "LIFT");
    ASSERT_EQ(out.start_export(0), 0);
    out.add_field("a");
    out.add_field("b");
    out.new_line();
    // Destroyed while open: finished, not lost.
  }
  EXPECT_EQ(c.ReadFile("out/lift/lift_20260316.csv"), "a\tb\n");
  // The same fixed name again: appended, the first export stays.
  OutFil again(appl, "LIFT");
  again.start_export(0);
  again.add_field("c");
  again.finish_export();
  EXPECT_EQ(c.ReadFile("out/lift/lift_20260316.csv"), "a\tb\nc\n");
}

}  // namespace
