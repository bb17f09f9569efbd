// A throw-away company with one PURINV application and its program object,
// set up the way go sets it up before the dialog (bindings, start values,
// buffers, dd255, table sizes, buffer registration, settings), for tests of
// single procedures. Boxes are read back as "key:param1|param2|...".
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "erptest/company.h"
#include "erptest/records.h"
#include "erptest/script.h"
#include "frame/fields.h"
#include "purinv.h"
#include "runlib/appl.h"
#include "runlib/dd.h"
#include "runlib/ini.h"
#include "runlib/script.h"

namespace purinvtest {

namespace ff = frame::fields;

class Programm : public ::testing::Test {
 protected:
  // Booking-code text: receipt code "WE" (characters 2 and 12), order prefix
  // "E" (12), priced-movement code "XA" (14 and 1), credit-note prefix "G" (16).
  static constexpr const char* kBukennz = "AW_________E_X_G";

  void SetUp() override {
    co.Ini("ERP.INI", std::string("[GLOBALS]\nGV_bukennz=") + kBukennz + "\nGV_sbkurz=TST\n");
  }
  SCPURINV& Start(const std::string& menu = "751", const std::string& script = "") {
    rt::IniFlushCache();
    h = co.App("PURINV", {.menu = menu});
    if (!script.empty()) rt::SetInputScript(h, script);
    scope = std::make_unique<rt::ApplScope>(h);
    prog = std::make_unique<SCPURINV>();
    prog->appl = static_cast<unsigned long>(h);
    EXPECT_EQ(prog->startVorbereiten(), 0);
    prog->MuStNeu();
    return *prog;
  }
  void TearDown() override {
    prog.reset();
    scope.reset();
  }
  std::vector<std::string> Boxen() {
    std::vector<std::string> v;
    for (const auto& b : co.Captured("box")) {
      std::vector<std::string> teile;
      std::string p = b.data.at("params") + "|";
      for (size_t a = 0, e; (e = p.find('|', a)) != std::string::npos; a = e + 1)
        teile.push_back(ff::TrimBlanks(SCString(p.substr(a, e - a))).str());
      while (!teile.empty() && teile.back().empty()) teile.pop_back();
      std::string t;
      for (size_t i = 0; i < teile.size(); ++i) t += (i ? "|" : "") + teile[i];
      v.push_back(b.data.at("key") + ":" + t);
    }
    return v;
  }
  // Tax rules of tax group 1: code 1 19 %, code 2 7 %.
  void Steuertabelle() {
    recs.SetParameter("MW-11", "00000000V19V19");
    recs.SetParameter("MW-12", "00000000V07V07");
    recs.SetParameter("MWST V19", " 19.00" + std::string(50, ' ') + "N");
    recs.SetParameter("MWST V07", "  7.00" + std::string(50, ' ') + "N");
  }
  double D(long puffer, long feld) { return prog->getD(puffer, feld); }

  erptest::TestCompany co;
  erptest::Records recs{co};
  long h = 0;
  std::unique_ptr<rt::ApplScope> scope;
  std::unique_ptr<SCPURINV> prog;
};

}  // namespace purinvtest
