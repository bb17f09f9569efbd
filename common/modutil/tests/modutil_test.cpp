// Century digits and the dictionary query shared by the list modules.
#include <gtest/gtest.h>

#include "erptest/company.h"
#include "modutil/modutil.h"
#include "runlib/appl.h"
#include "runlib/ini.h"
#include "runlib/record_types.h"

namespace {

TEST(Jahrhundert, TwoDigitYearsAndTheOpenBounds) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"790101", "20"}, {"800101", "19"}, {"991231", "19"}, {"000101", "20"},
      {"0000", "00"},   {"00000000", "00"}, {"9999", "99"}, {"999912", "99"},
      {"2607", "20"},   {"85", "19"},
  };
  for (const auto& c : cases) EXPECT_EQ(modutil::holeJahrhundert(c.in).str(), c.out) << c.in;
}

TEST(DDFeldDefiniert, AnswersFromTheCompanyDictionary) {
  erptest::TestCompany co;
  rt::ApplScope scope(co.App("TEST"));
  EXPECT_EQ(modutil::DDFeldDefiniert(rtype::KUNDE, 1), 1);
  EXPECT_EQ(modutil::DDFeldDefiniert(rtype::KUNDE, 9999), 0);
  EXPECT_EQ(modutil::DDFeldDefiniert(9999, 1), 0);
}

}  // namespace

namespace {

TEST(KuerzelListe, EntriesTrimmedUnquotedUpperCaseAndCut) {
  struct Fall {
    const char* liste;
    long breite;
    long anzahl;
    std::string anfang;
  } faelle[] = {
      {"a, \"b\" ,c", 1, 3, "ABC"},
      {" xy ,\"Z\"", 3, 2, "XY Z  "},
      {"abcd", 2, 1, "AB"},
      {"a,,b", 1, 1, "A "},
      {"", 1, 0, " "},
      {"1,2,3,4,5,6,7,8,9,10,11", 2, 10, "1 2 3 4 5 6 7 8 9 10"},
  };
  for (auto& f : faelle) {
    long n = -1;
    const SCString r = modutil::ZerlegeKuerzelListe(f.liste, n, f.breite);
    EXPECT_EQ(r.GetLength(), 150) << f.liste;
    EXPECT_EQ(n, f.anzahl) << f.liste;
    EXPECT_EQ(r.Left(static_cast<long>(f.anfang.size())).str(), f.anfang) << f.liste;
  }
}

TEST(KuerzelListe, MachineTypesExcludedByTheIniList) {
  erptest::TestCompany co;
  long h = co.App("TEST");
  rt::ApplScope sc(h);
  EXPECT_EQ(modutil::MaschinentypErlaubt("P"), 1);  // no list
  co.Ini("ERP.INI", "[PGM105]\nMaTypNot=P, \"S\"\n");
  rt::IniFlushCache();
  EXPECT_EQ(modutil::MaschinentypErlaubt("P"), 0);
  EXPECT_EQ(modutil::MaschinentypErlaubt("S"), 0);
  EXPECT_EQ(modutil::MaschinentypErlaubt("M"), 1);
}

}  // namespace
