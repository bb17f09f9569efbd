// A throw-away company with one SLSDOC application and its program object,
// built the way the entry function builds it, for tests of single procedures.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "erptest/company.h"
#include "erptest/records.h"
#include "erptest/script.h"
#include "runlib/dos.h"
#include "runlib/msg.h"
#include "runlib/script.h"
#include "slsdoc.h"

namespace slsdoctest {

class Programm : public ::testing::Test {
 protected:
  // Creates the application (menu code) with an input script and the program
  // object with its standard globals bound and working values initialised.
  SCSLSDOC& Start(const std::string& menu = "435", const std::string& script = "") {
    h = co.App("SLSDOC", {.menu = menu});
    if (!script.empty()) rt::SetInputScript(h, script);
    scope = std::make_unique<rt::ApplScope>(h);
    prog = std::make_unique<SCSLSDOC>();
    prog->appl = static_cast<unsigned long>(h);
    prog->StandardGlobaleBinden();
    prog->VbVariablenInit();
    return *prog;
  }
  // Boxes shown so far.
  std::vector<rt::CaptureEntry> Boxen() const { return co.Captured("box"); }
  void TearDown() override {
    prog.reset();
    scope.reset();
  }

  erptest::TestCompany co;
  erptest::Records recs{co};
  long h = 0;
  std::unique_ptr<rt::ApplScope> scope;
  std::unique_ptr<SCSLSDOC> prog;
};

}  // namespace slsdoctest
