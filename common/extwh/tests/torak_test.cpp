// Host files of the external warehouse (TorakHostDatei) and the Viadat
// request numbers (HoleExtLagerNummer) on a real company: number ranges
// under a record lock, file names, terminators, character conversion,
// both reader modes and the three kinds of close.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "erptest/company.h"
#include "erptest/records.h"
#include "extwh/extlager.h"
#include "extwh/torak.h"
#include "runlib/appl.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"

namespace {

namespace fs = std::filesystem;

class TorakTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Settings("");
    fs::create_directories(tc.root() / "lager" / "HOST");
    fs::create_directories(tc.root() / "lager" / "KA");
    appl = tc.App("DLVTRF");
    scope = std::make_unique<rt::ApplScope>(appl);
  }
  void TearDown() override { scope.reset(); }

  // ERP.INI with the interface on, folder lager\ and the extra lines given.
  void Settings(const std::string& extra) {
    tc.Ini("ERP.INI", "[PATH]\nEXTERNLAGER=lager\n[EXTERNLAGER]\nTORAK_ON=1\n" + extra);
  }
  // Number-range record: last, highest and restart number (7 characters each).
  void Range(const std::string& key, const std::string& last, const std::string& high, const std::string& restart) {
    recs.SetParameter(key, last + high + restart);
  }
  std::string RangeText(const std::string& key) {
    auto r = recs.Parameter(key);
    return r ? r->substr(8, 21) : std::string("<none>");
  }
  // A part record whose field 89 holds c.
  SCString Part(char c) {
    SCString p = SCString(erptest::Record(6, {{3, "A-100"}}));
    p[DDp(6, 89) - 1] = c;
    return p;
  }
  std::string Read(const std::string& rel) { return tc.ReadFile(rel); }
  bool Exists(const std::string& rel) { return fs::exists(tc.root() / rel); }

  erptest::TestCompany tc;
  erptest::Records recs{tc};
  long appl = 0;
  std::unique_ptr<rt::ApplScope> scope;
};

TEST_F(TorakTest, SettingsGiveFolderPrefixAndNumberRangeOfEveryKind) {
  struct Case {
    long art;
    std::string ini;
    std::string stem;
    std::string range;
    long erste;
  };
  const Case cases[] = {
      {8, "", "lager\\HOST\\INF_", "NKtorakH", 0},
      {8, "HostDatVerkauf=\\VK\\TV_\n", "lager\\VK\\TV_", "NKtorakV", 0},
      {6, "", "lager\\HOST\\INF_", "NKtorakH", 0},
      {6, "HostDatFertigung=FE\\F_\n", "lager\\FE\\F_", "NKtorakF", 0},
      {9, "HostDatUngeplant=U\\U_\n", "lager\\U\\U_", "NKtorakH", 0},
      {2, "", "lager\\KA\\TRK_", "NKtorakK", 0},
      {2, "KDat_ErsteDateiLesen=J\n", "lager\\KA\\TRK_", "NKtorakK", 1},
      {3, "", "lager\\RES\\TRR_", "NKtorakR", 0},
      {11, "", "lager\\HOST\\INF_", "NKtorakH", 0},
  };
  for (const Case& c : cases) {
    Settings(c.ini);
    TorakHostDatei h(appl, c.art);
    EXPECT_EQ(h.Aktiv, 1) << c.art;
    EXPECT_EQ(h.Pfad.str(), "lager\\") << c.art;
    EXPECT_EQ(h.DateiStamm.str(), c.stem) << c.art << " " << c.ini;
    EXPECT_EQ(h.NummernKreis().str(), c.range) << c.art << " " << c.ini;
    EXPECT_EQ(h.ErsteDatei, c.erste) << c.art;
  }
  tc.Ini("ERP.INI", "[EXTERNLAGER]\nTORAK_ON=N\n");
  TorakHostDatei aus(appl, 8);
  EXPECT_EQ(aus.Aktiv, 0);
  EXPECT_TRUE(aus.DateiStamm.IsEmpty());
}

TEST_F(TorakTest, WriterCommitsNumberedDatFileWithCrLf) {
  Settings("HostDatVerkauf=HOST\\INF_\n");
  Range("NKtorakV", "0000041", "9999999", "0000001");
  TorakHostDatei h(appl, 8);
  h.Zeile = "Kopf";
  EXPECT_EQ(h.SchreibeZeile(Part('1')), 0);
  EXPECT_TRUE(h.Zeile.IsEmpty());
  EXPECT_EQ(h.TmpName.str(), "lager\\HOST\\INF_0000042.TMP");
  EXPECT_TRUE(Exists("lager/HOST/INF_0000042.TMP"));
  h.Zeile = "Zeile mit Ende\r\n";  // already terminated: no second CR LF
  EXPECT_EQ(h.SchreibeZeile(Part('1')), 0);
  h.Zeile = "nur LF\n";  // CR missing: one CR appended after it
  EXPECT_EQ(h.SchreibeZeile(Part('1')), 0);
  // The number is consumed at the first line.
  EXPECT_EQ(RangeText("NKtorakV"), "000004299999990000001");
  EXPECT_EQ(h.Schliessen(0, 0), 0);
  EXPECT_FALSE(Exists("lager/HOST/INF_0000042.TMP"));
  EXPECT_EQ(Read("lager/HOST/INF_0000042.DAT"), "Kopf\r\nZeile mit Ende\r\nnur LF\n\r");
  // The next line opens the next file.
  h.Zeile = "zweite Datei";
  EXPECT_EQ(h.SchreibeZeile(Part('1')), 0);
  EXPECT_EQ(h.Schliessen(0, 1), 0);
  EXPECT_EQ(Read("lager/HOST/INF_0000043.ERR"), "zweite Datei\r\n");
}

TEST_F(TorakTest, NothingWrittenWhileOffOrForPartsOutsideTheWarehouse) {
  Range("NKtorakH", "0000001", "9999999", "0000001");
  TorakHostDatei h(appl, 8);
  h.Zeile = "x";
  EXPECT_EQ(h.SchreibeZeile(Part('2')), 0);
  EXPECT_EQ(h.Zeile.str(), "x");  // kept for the caller
  EXPECT_EQ(h.Offen, 0);
  tc.Ini("ERP.INI", "[EXTERNLAGER]\nTORAK_ON=0\n");
  TorakHostDatei aus(appl, 8);
  aus.Zeile = "x";
  EXPECT_EQ(aus.SchreibeZeile(Part('1')), 0);
  EXPECT_EQ(aus.Schliessen(0, 0), 0);
  EXPECT_EQ(RangeText("NKtorakH"), "000000199999990000001");
  EXPECT_TRUE(fs::is_empty(tc.root() / "lager" / "HOST"));
}

TEST_F(TorakTest, WidthOfTheHighestNumberAndRestart) {
  // Highest 9999 with four digits (blanks in front), last 9999: restart 1 as
  // "0001"; positions 9-11 keep what they held.
  Range("NKtorakH", "XYZ9999", "   9999", "0000001");
  TorakHostDatei h(appl, 8);
  h.Zeile = "a";
  ASSERT_EQ(h.SchreibeZeile(Part('1')), 0);
  EXPECT_EQ(h.Nummer.str(), "0001");
  EXPECT_EQ(RangeText("NKtorakH"), "XYZ0001   99990000001");
  EXPECT_EQ(h.Schliessen(0, 0), 0);
  EXPECT_TRUE(Exists("lager/HOST/INF_0001.DAT"));
}

TEST_F(TorakTest, IsoConversionWhenSwitchedOn) {
  Settings("TORAK_ISO=J\n");
  Range("NKtorakH", "0000000", "9999999", "0000001");
  TorakHostDatei h(appl, 8);
  h.Zeile = SCString("Gr\x81\xe1" "e");  // CP850 ü and ß
  ASSERT_EQ(h.SchreibeZeile(Part('1')), 0);
  ASSERT_EQ(h.Schliessen(0, 0), 0);
  EXPECT_EQ(Read("lager/HOST/INF_0000001.DAT"), "Gr\xfc\xdf" "e\r\n");
}

TEST_F(TorakTest, FailuresGiveStepCodesWithTheStatus) {
  // Number-range record missing: step 1 with the select status.
  TorakHostDatei h(appl, 8);
  h.Zeile = "a";
  EXPECT_EQ(h.SchreibeZeile(Part('1')), TorakHostDatei::kNummerFehlt);
  EXPECT_NE(h.Fehler, 0);

  // Held by another application: step 1 with the lock status, no message.
  Range("NKtorakH", "0000005", "9999999", "0000001");
  long andere = tc.App("PRDFBK");
  SCString k = SCString("NKtorakH");
  ULONG isn = 0;
  {
    rt::ApplScope s(andere);
    ASSERT_EQ(DbsSelect(andere, 1, 0, 1, k, isn), 0u);
    ASSERT_EQ(DbsLockSelected(andere, 1, 1, 1, k, isn), 0u);
  }
  size_t boxes = tc.Captured("box").size();
  EXPECT_EQ(h.SchreibeZeile(Part('1')), TorakHostDatei::kNummerFehlt);
  EXPECT_GE(h.Fehler, 640);
  EXPECT_LE(h.Fehler, 767);
  EXPECT_EQ(tc.Captured("box").size(), boxes);
  {
    rt::ApplScope s(andere);
    DbsUnlock(andere, 1, 3, 0);
  }

  // A folder that does not exist: step 2, the number is consumed.
  Settings("HostDatVerkauf=FEHLT\\X_\n");
  Range("NKtorakV", "0000007", "9999999", "0000001");
  TorakHostDatei f(appl, 8);
  f.Zeile = "a";
  EXPECT_EQ(f.SchreibeZeile(Part('1')), TorakHostDatei::kNichtGeoeffnet);
  EXPECT_NE(f.Fehler, 0);
  EXPECT_EQ(f.TmpName.str(), "lager\\FEHLT\\X_0000008.TMP");
  EXPECT_EQ(f.Schliessen(0, 0), 0);
  EXPECT_EQ(RangeText("NKtorakV"), "000000899999990000001");
}

TEST_F(TorakTest, ReaderInNumberedModeAndItsThreeCloses) {
  Range("NKtorakK", "0000005", "9999999", "0000001");
  tc.File("lager/KA/TRK_0000006.DAT", "\r\n\r\nerste\r\nzweite\rdritte\n\n");
  TorakHostDatei r(appl, 2);
  ASSERT_EQ(r.LeseZeile(), 0);
  EXPECT_EQ(r.Eingabezeile.str(), "erste");
  EXPECT_TRUE(Exists("lager/KA/TRK_0000006.TMP"));
  ASSERT_EQ(r.LeseZeile(), 0);
  EXPECT_EQ(r.Eingabezeile.str(), "zweite");
  ASSERT_EQ(r.LeseZeile(), 0);
  EXPECT_EQ(r.Eingabezeile.str(), "dritte");
  ASSERT_EQ(r.LeseZeile(), 0);
  EXPECT_TRUE(r.Eingabezeile.IsEmpty());
  // Not processed: back to ".DAT", the range unchanged.
  EXPECT_EQ(r.Schliessen(0, 0), 0);
  EXPECT_TRUE(Exists("lager/KA/TRK_0000006.DAT"));
  EXPECT_EQ(RangeText("NKtorakK"), "000000599999990000001");
  // Processed: deleted, the range advanced.
  ASSERT_EQ(r.LeseZeile(), 0);
  EXPECT_EQ(r.Eingabezeile.str(), "erste");
  EXPECT_EQ(r.Schliessen(1, 0), 0);
  EXPECT_FALSE(Exists("lager/KA/TRK_0000006.DAT"));
  EXPECT_FALSE(Exists("lager/KA/TRK_0000006.TMP"));
  EXPECT_EQ(RangeText("NKtorakK"), "000000699999990000001");
  // No next file: step 5; the close releases the record without consuming.
  EXPECT_EQ(r.LeseZeile(), TorakHostDatei::kNichtUmbenannt);
  EXPECT_EQ(r.Schliessen(0, 0), 0);
  EXPECT_EQ(RangeText("NKtorakK"), "000000699999990000001");
  // Error close: ".ERR".
  tc.File("lager/KA/TRK_0000007.DAT", "x\r\n");
  ASSERT_EQ(r.LeseZeile(), 0);
  EXPECT_EQ(r.Schliessen(1, 1), 0);
  EXPECT_TRUE(Exists("lager/KA/TRK_0000007.ERR"));
}

TEST_F(TorakTest, ReaderInFirstFileModeAndOverlongLines) {
  Settings("KDat_ErsteDateiLesen=J\nTORAK_ISO=1\n");
  Range("NKtorakK", "0000001", "9999999", "0000001");
  std::string lang(25000, 'x');
  tc.File("lager/KA/TRK_0000050.DAT", lang + "\r\nGr\xfc\xdf" "e\r\n");
  tc.File("lager/KA/TRK_0000090.DAT", "spaeter\r\n");
  TorakHostDatei r(appl, 2);
  ASSERT_EQ(r.LeseZeile(), 0);
  EXPECT_EQ(r.Eingabezeile.GetLength(), TorakHostDatei::kLesepuffer);
  ASSERT_EQ(r.LeseZeile(), 0);
  EXPECT_EQ(r.Eingabezeile.str(), "Gr\x81\xe1" "e");  // back to CP850
  ASSERT_EQ(r.LeseZeile(), 0);
  EXPECT_TRUE(r.Eingabezeile.IsEmpty());
  EXPECT_EQ(r.Schliessen(1, 0), 0);
  EXPECT_FALSE(Exists("lager/KA/TRK_0000050.DAT"));
  // Kind 2 processed in first-file mode: deleted; the range is untouched.
  EXPECT_EQ(RangeText("NKtorakK"), "000000199999990000001");
  ASSERT_EQ(r.LeseZeile(), 0);
  EXPECT_EQ(r.Eingabezeile.str(), "spaeter");
  EXPECT_EQ(r.Schliessen(0, 0), 0);
}

TEST_F(TorakTest, ViadatRequestNumbers) {
  EAInteraction m;
  SCString nr = "alt";
  ASSERT_FALSE(recs.Parameter("PVIAD").has_value());
  EXPECT_EQ(extwh::HoleExtLagerNummer(appl, m, nr), 1);
  EXPECT_EQ(nr.str(), "0000000000000001");
  EXPECT_EQ(extwh::HoleExtLagerNummer(appl, m, nr), 1);
  EXPECT_EQ(nr.str(), "0000000000000002");
  EXPECT_EQ(recs.Parameter("PVIAD")->substr(8, 16), "0000000000000002");

  // Held by another application: FVIA003 with the lock status, nothing drawn.
  long andere = tc.App("PRDFBK");
  SCString k = SCString("PVIAD");
  ULONG isn = 0;
  {
    rt::ApplScope s(andere);
    ASSERT_EQ(DbsSelect(andere, 1, 0, 1, k, isn), 0u);
    ASSERT_EQ(DbsLockSelected(andere, 1, 1, 1, k, isn), 0u);
  }
  EXPECT_EQ(extwh::HoleExtLagerNummer(appl, m, nr), 0);
  EXPECT_EQ(nr.str(), "0000000000000002");
  auto boxes = tc.Captured("box");
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back().data["key"], "FVIA003");
}

}  // namespace
