// Settings and rules of the allocation run on the program object: code sets
// and their ranges, the enumerated entries with their stop rules, NOLIST,
// the index setting, the layout choice, the sort-level rules and the status
// raise of a release.
#include <memory>

#include "dlvtrf.h"
#include "erptest/company.h"
#include "runlib/appl.h"

namespace {

class Programm : public ::testing::Test {
 protected:
  SCDLVTRF& Start(const std::string& ini, const std::string& menu = "453") {
    co.Ini("ERP.INI", "[GLOBALS]\nGV_abfrtab=\"JN\"\nGV_bukennz=\"          K\"\n");
    co.Ini("DLVTRF.INI", ini);
    h = co.App("DLVTRF", {.menu = menu});
    scope = std::make_unique<rt::ApplScope>(h);
    prog = std::make_unique<SCDLVTRF>();
    prog->appl = static_cast<unsigned long>(h);
    prog->Startup();
    return *prog;
  }
  void TearDown() override {
    prog.reset();
    scope.reset();
  }
  erptest::TestCompany co;
  long h = 0;
  std::unique_ptr<rt::ApplScope> scope;
  std::unique_ptr<SCDLVTRF> prog;
};

TEST(Regeln, CodeSetsKeepOnlyCodesInTheirRange) {
  struct Fall {
    const char* wert;
    int satz;
    const char* codes;
  } faelle[] = {
      {"15,45,55", 0, "154555"}, {"45,45,55", 0, "  4555"}, {"55,55,55", 0, "    55"}, {"55,55,55", 2, "555555"},
      {"10,40,50", 1, "      "}, {"39,49,59", 1, "394959"}, {"1x,45", 0, "  45  "},   {"", 0, "      "},
  };
  for (const Fall& f : faelle) EXPECT_EQ(SCDLVTRF::PruefeVbVZ(f.wert, f.satz).str(), f.codes) << f.wert;
}

TEST(Regeln, StatusIsRaisedNeverLowered) {
  struct Fall {
    const char *status, *c1, *c2, *c3, *neu;
  } faelle[] = {
      {"15", "45", "48", "  ", "48"}, {"20", "18", "  ", "  ", "20"}, {"60", "15", "45", "55", "60"},
      {"15", "  ", "45", "55", "15"}, {"42", "15", "45", "55", "45"}, {"52", "15", "45", "58", "58"},
      {"05", "15", "45", "55", "05"},
  };
  for (const Fall& f : faelle)
    EXPECT_EQ(SCDLVTRF::HebeStatus(f.status, f.c1, f.c2, f.c3).str(), f.neu) << f.status << " " << f.c1;
}

TEST_F(Programm, EnumeratedEntriesStopAtTheFirstInvalidOne) {
  SCDLVTRF& p = Start(
      "[DLVTRF]\nTRK-SPEZK38-1=300,1,5\nTRK-SPEZK38-2=290,1,9\nTRK-SPEZK38-3=400,1,5\n"
      "TRK-SPEZP47-1=\"310\",2,3\nAF-1=1,10,55\nAF-2=11,8,203,d\nAF-3=20,2,999\nAF-4=30,2,3\n"
      "MitAuftragskopf=y\nMitAuftragskopfNrJeKunde=y\nIndPfad=9,1\nNOLIST=089,01,1\n"
      "PKNOLIST=A,\"B\",,C\nProdKenn=Y\nZuLiefMng=2\n");
  EXPECT_TRUE(p.trkK38.empty());  // read only in the extended layout
  EXPECT_EQ(p.afListe.size(), 2u);
  EXPECT_EQ(p.afListe[1].feld, 203);
  EXPECT_EQ(p.afListe[1].format.str(), "d");
  EXPECT_EQ(p.mitAuftragskopf, 0);
  EXPECT_EQ(p.mitAuftragskopfNrJeKunde, 1);
  EXPECT_EQ(p.indexNr, 5);  // record type 47 has fewer indexes
  EXPECT_EQ(p.nolistPos, 89);
  EXPECT_EQ(p.nolistLen, 1);
  EXPECT_EQ(p.nolistWert.str(), "1");
  ASSERT_EQ(p.pkNoListe.size(), 2u);
  EXPECT_EQ(p.pkNoListe[1].str(), "B");
  EXPECT_EQ(p.zuLiefMng, 2);
  EXPECT_EQ(p.programmName.str(), "DLVTRF");
  EXPECT_EQ(p.GV_vers.Get().str(), "8.0a");
}

TEST_F(Programm, ExtendedLayoutReadsExtraFieldsUpToTheFirstInvalidEntry) {
  SCDLVTRF& p = Start(
      "[EXTERNLAGER]\nDLVTRFERW=1\n[DLVTRF]\nTRK-SPEZK38-1=300,1,5\nTRK-SPEZK38-2=290,1,9\n"
      "TRK-SPEZK38-3=400,1,5\nTRK-SPEZP47-1=310,2,3\n");
  EXPECT_EQ(p.hostLayout, 1);
  ASSERT_EQ(p.trkK38.size(), 1u);
  EXPECT_EQ(p.trkK38[0].ziel, 300);
  ASSERT_EQ(p.trkP47.size(), 1u);
  EXPECT_EQ(p.trkP47[0].laenge, 3);
}

TEST_F(Programm, OtherMenuReadsItsOwnSectionOnlyWithExtraMenue) {
  EXPECT_EQ(Start("[DLVTRF]\n", "460").iniSektion.str(), "DLVTRF");
  TearDown();
  EXPECT_EQ(Start("[DLVTRF]\nEXTRAMENUE=J\n", "460").iniSektion.str(), "DLVTRF460");
}

TEST_F(Programm, SortLevelsAndLayoutChoice) {
  SCDLVTRF& p = Start("[DLVTRF]\n");
  struct Fall {
    const char *ein, *aus;
    long layout;
  } faelle[] = {
      {"7112", "3100", 1}, {"1234", "1234", 2}, {"2100", "2100", 3}, {"4000", "4000", 4},
      {"5000", "5000", 5}, {"9200", "9100", 1}, {"1600", "1000", 2}, {"0000", "3000", 1},
  };
  for (const Fall& f : faelle) {
    p.SetM(530, f.ein);
    p.pruefeSortierung();
    EXPECT_EQ(p.M(530, 4).str(), f.aus) << f.ein;
    for (int i = 1; i <= 4; ++i) p.sortStufe[i] = static_cast<long>(SCDLVTRF::VAL(p.M(529 + i, 1)));
    p.waehleLayout();
    EXPECT_EQ(p.layoutNr, f.layout) << f.ein;
  }
}

}  // namespace
