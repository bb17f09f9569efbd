// A company with a delivered order to reverse: part, stock record, order
// header, position and disposition, the delivery movement, contract,
// history, delivery note, logistics record; and the scripted user.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "erptest/company.h"
#include "erptest/records.h"
#include "runlib/appl.h"

#include "dlvrev.h"

namespace dlvrevtest {

class Storno : public ::testing::Test {
 public:
  void SetUp() override;
  // Runs DLVREV (menu 459) with the input script; returns the entry's result.
  int Lauf(const std::string& script);
  // The standard script: order 4711, mark the first movement, confirm, end.
  static std::string StornoSkript(const std::string& auftrag = "4711");
  std::string Feld(long rt, unsigned long isn, long feld);
  double Zahl(long rt, unsigned long isn, long feld);
  std::vector<std::string> Boxen(const std::string& key = "");
  // Printed lines of the reversal list.
  std::vector<std::string> Listenzeilen();
  // The program object of an application of DLVREV after its start-up, for
  // tests of single procedures (input script optional).
  SCDLVREV& Programm(const std::string& script = "");
  void TearDown() override;
  std::unique_ptr<rt::ApplScope> scope;
  std::unique_ptr<SCDLVREV> prog;

  erptest::TestCompany co;
  erptest::Records recs{co};
  unsigned long isnTeil = 0, isnLager = 0, isnKopf = 0, isnPos = 0, isnDispo = 0, isnBew = 0, isnVertrag = 0,
                isnLs = 0, isnLog = 0;
};

}  // namespace dlvrevtest
