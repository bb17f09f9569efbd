// The module is loaded by name and its entry runs on a test company.
#include <gtest/gtest.h>

#include "erptest/company.h"
#include "runlib/globals.h"

TEST(SlsdocEntry, LoadsAndRunsOnCompany) {
  erptest::TestCompany co;
  EXPECT_EQ(co.Run("SLSDOC", {.menu = "431"}), 0);
}

TEST(SlsdocEntry, UnknownModuleIsAClearError) {
  erptest::TestCompany co;
  long h = co.App("NOSUCH");
  try {
    rt::RunModule("NOSUCH", h);
    FAIL() << "expected an error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("cannot be loaded"), std::string::npos);
  }
}
