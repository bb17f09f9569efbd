// A company with the EDIOUT settings and a program object after its
// start-up, for tests of single procedures; the boxes shown and the files
// of the transfer folder "EDI".
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ediout.h"
#include "erptest/company.h"
#include "erptest/records.h"
#include "runlib/appl.h"

namespace ediouttest {

struct Programm {
  // `ini`: the lines of section [EDIOUT] (the defaults give DFUE-SW 1 and
  // transfer folder "EDI").
  explicit Programm(const std::string& ini = "DFUE-SW=1\nPath1=EDI\n", const std::string& weiteres = "");
  // Boxes shown: "KEY text" each.
  std::vector<std::string> Boxen() const;
  std::string Datei(const std::string& name) const;
  erptest::TestCompany co;
  erptest::Records recs{co};
  long h = 0;
  bool gestartet = false;
  std::unique_ptr<rt::ApplScope> scope;
  std::unique_ptr<SCEDIOUT> prog;
};

}  // namespace ediouttest
