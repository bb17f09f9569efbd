// The demo company: created from data/demo, its records laid out through the
// dictionary, the parameter records SLSDOC needs at start, the catalogue.
#include <gtest/gtest.h>

#include <fstream>

#include "erptest/company.h"
#include "erptest/records.h"
#include "runlib/company_setup.h"
#include "runlib/dbs.h"
#include "runlib/msg.h"

namespace {

namespace fs = std::filesystem;

// A copy of the demo template with every optional sub-folder present.
fs::path DemoTemplate(erptest::TestCompany& co) {
  fs::path tpl = co.root() / "demo-template";
  fs::copy(rt::SourceRoot() / "data" / "demo", tpl, fs::copy_options::recursive);
  fs::create_directories(tpl / "ini");
  fs::create_directories(tpl / "kyr");
  return tpl;
}

TEST(DemoCompany, CreatedFromTheTemplate) {
  erptest::TestCompany co;
  fs::path demo = DemoTemplate(co);
  rt::CreateCompanyFromTemplate(demo, co.root());
  erptest::Records recs(co);
  for (const char* key : {"P800    ", "P435    ", "P431    ", "P435-AW ", "P435 ALL", "P435 KOM", "P435 TNR"})
    EXPECT_TRUE(recs.Parameter(key).has_value()) << key;
  auto all = recs.Parameter("P435 ALL");
  ASSERT_TRUE(all);
  EXPECT_EQ(all->substr(15, 6), "FRACHT");
  EXPECT_EQ(all->substr(40, 8), "ABSCHLAG");
  auto part = recs.Find(6, 1, {{3, "B-200"}});
  ASSERT_TRUE(part);
  EXPECT_EQ(erptest::Records::Field(6, *part, 4), rt::Utf8ToCp850("Gehäuse komplett"));
  EXPECT_DOUBLE_EQ(erptest::Records::Number(6, *part, 22), 189.0);
  EXPECT_GE(recs.Count(41), 3);
  EXPECT_TRUE(recs.Find(24, 1, {{3, "A-100"}, {4, "001"}}).has_value());
  long app = co.App();
  EXPECT_EQ(rt::MessageText(app, "F000007", {"P800"}), "Parametersatz P800 fehlt oder ist nicht lesbar");
  // Creating it again over the same folder keeps what is there.
  long parts = recs.Count(6);
  rt::CreateCompanyFromTemplate(demo, co.root());
  EXPECT_EQ(recs.Count(6), parts);
}

TEST(DemoCompany, BadRecordLineNamesFileAndLine) {
  erptest::TestCompany co;
  fs::path tpl = co.root() / "tpl";
  fs::create_directories(tpl / "records");
  fs::create_directories(tpl / "ini");
  fs::create_directories(tpl / "kyr");
  std::ofstream(tpl / "records" / "x.txt") << "# comment\nrecord 6 | 3=A-1 | 999=x\n";
  try {
    rt::CreateCompanyFromTemplate(tpl, co.root() / "new");
    FAIL() << "no error";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("x.txt:2: record type 6 has no field 999"), std::string::npos) << e.what();
  }
  std::ofstream(tpl / "records" / "x.txt") << "record 6 | 3=" << std::string(30, 'A') << "\n";
  try {
    rt::CreateCompanyFromTemplate(tpl, co.root() / "new2");
    FAIL() << "no error";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("does not fit field 3"), std::string::npos) << e.what();
  }
}

}  // namespace
