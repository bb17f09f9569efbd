// holeIniWert: missing key, empty value and a value with a global reference.
#include <gtest/gtest.h>

#include "erptest/company.h"
#include "modutil/ini_value.h"
#include "runlib/appl.h"
#include "runlib/globals.h"

namespace {

TEST(HoleIniWert, DefaultOnlyForAMissingKeyAndPlaceholdersResolved) {
  erptest::TestCompany co;
  co.Ini("ERP.INI", "[EDI]\nSuchePerSQL=Y\nLeer=\nPfad=$GV_firma\\x\n");
  const long h = co.App("TEST");
  rt::ApplScope scope(h);
  SCGlbVarSTRING firma;
  firma.Use("GV_firma", 0);
  firma = SCString("F01");
  EXPECT_EQ(modutil::holeIniWert(h, "EDI", "SuchePerSQL", "N").str(), "Y");
  EXPECT_EQ(modutil::holeIniWert(h, "EDI", "Fehlt", "N").str(), "N");
  EXPECT_EQ(modutil::holeIniWert(h, "EDI", "Leer", "N").str(), "");
  EXPECT_EQ(modutil::holeIniWert(h, "EDI", "Pfad", "").str(), "F01\\x");
}

}  // namespace
