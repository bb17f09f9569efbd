// Export files: names, separators and line ends from the INI section, running
// numbers, appending, and exports kept inside the company.
#include <gtest/gtest.h>

#include <fstream>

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

// A link in the export folder never leads an export outside the company:
// neither the folder of the INI nor the file itself.
TEST(OutFil, LinksLeadingOutsideAreRefused) {
  namespace fs = std::filesystem;
  erptest::TestCompany c;
  fs::path outside = c.root().parent_path() / (c.root().filename().string() + "-outside");
  fs::create_directories(outside);
  std::ofstream(outside / "victim.txt") << "victim";
  fs::create_directories(c.root() / "export");
  fs::create_directory_symlink(outside, c.root() / "aus");
  fs::create_symlink(outside / "victim.txt", c.root() / "export/FEST.txt");
  c.Ini("ERP.INI", "[Export_AUS]\nPATH=aus\\sub\n[Export_FEST]\nFILE=FEST.txt\n[Export_NEU]\nFILE=aus/neu.txt\nPATH=.\n");
  long appl = c.App("PRDMAT");
  OutFil aus(appl, "AUS");
  EXPECT_EQ(aus.start_export(0), 1);
  OutFil fest(appl, "FEST");
  ASSERT_EQ(fest.start_export(0), 0);
  fest.add_field("appended?");
  EXPECT_EQ(fest.finish_export(), 3);
  OutFil neu(appl, "NEU");
  ASSERT_EQ(neu.start_export(0), 0);
  neu.add_field("created?");
  EXPECT_EQ(neu.finish_export(), 3);
  std::ifstream in(outside / "victim.txt");
  std::string kept((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(kept, "victim");
  EXPECT_FALSE(fs::exists(outside / "sub"));
  EXPECT_FALSE(fs::exists(outside / "neu.txt"));
  EXPECT_FALSE(fs::exists(outside / "neu.txt.part"));
  std::error_code ec;
  fs::remove_all(outside, ec);
}

}  // namespace
