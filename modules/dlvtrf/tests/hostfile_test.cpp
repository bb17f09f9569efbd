// Host files of the allocation run, byte for byte against golden files: the
// standard layout (K, P, E) and the extended layout with extra fields,
// position texts (T), shipping and footer texts (V, F) in ISO 8859-1.
#include "erptest/output.h"
#include "fixture.h"

namespace dlvtrftest {
namespace {

// A golden file of tests/golden; with ERP_UPDATE_GOLDEN set it is first
// written from what the run produced (after a deliberate layout change).
std::string Golden(const std::string& name, const std::string& ist) {
  return erptest::Golden("modules/dlvtrf/tests/golden/" + name, ist);
}

// Order 1000004 of customer 10001: a part of the external warehouse with a
// position text line behind it, a shipping text and a footer text.
void AuftragMitTexten(Lauf& l, erptest::Records& recs) {
  recs.Rec(38, {{1, "1000004"}, {13, "10001"}, {63, "01"}, {28, "20260325"}, {42, "MEIER"}, {75, "B1000004"},
                {111, "00000000"}, {46, "00007"}, {45, "00008"}, {48, "DE"}, {69, "1.250"}, {79, "Tor 3"},
                {3, "10"}, {4, "10"}});
  recs.Rec(47, {{1, "K"}, {9, "K"}, {10, "1000004"}, {11, "10"}, {12, "0"}, {13, "E-400"}, {14, "10001"},
                {3, "10"}, {52, "L01"}, {54, "20260325"}, {23, "20.0000"}, {39, "2.500"}, {55, "R1000004"},
                {19, "SN-4711"}});
  recs.Rec(23, {{9, "K"}, {11, "1000004"}, {12, "10"}, {40, "0"}, {7, "E-400"}, {8, "L01"}, {2, "10"}, {22, "6"},
                {23, "6"}, {24, "6"}, {31, "20260325"}, {34, "1"}, {37, "1"}, {39, "10.00"}});
  // Text line behind the position: position text "TN1" 00005 of the part.
  recs.Rec(47, {{1, "T"}, {9, "K"}, {10, "1000004"}, {11, "10"}, {12, "1"}, {45, "J"}, {40, "TN1"}, {41, "00005"},
                {14, "10001"}, {13, "E-400"}});
  const char* z[] = {"     1", "     2"};
  recs.Raw(46, erptest::KeyRecord(46, {{1, "TN1"}, {3, "00005"}, {4, "E-400"}, {9, "DE"}, {10, z[0]}, {11, "Bitte stehend lagern"},
                {12, "   J"}}));
  recs.Raw(46, erptest::KeyRecord(46, {{1, "TN1"}, {3, "00005"}, {4, "E-400"}, {9, "DE"}, {10, z[1]}, {11, "Größe 2"}, {12, "   J"}}));
  recs.Raw(46, erptest::KeyRecord(46, {{1, "VRS"}, {3, "00007"}, {9, "DE"}, {10, z[0]}, {11, "Versand per Spedition"}, {12, "   J"}}));
  recs.Raw(46, erptest::KeyRecord(46, {{1, "FU2"}, {3, "00008"}, {9, "DE"}, {10, z[0]}, {11, "Zahlbar ohne Abzug"}, {12, "   J"}}));
  (void)l;
}

TEST_F(Lauf, ErweitertesLayoutMitTextenUndZusatzfeldern) {
  co.Ini("ERP.INI", std::string(kErpIni) + "[EXTERNLAGER]\nDLVTRFERW=1\nTORAK_ISO=J\n");
  co.Ini("DLVTRF.INI", std::string(kDlvtrfIni) + "TRK-SPEZK38-1=300,1,7\nTRK-SPEZP47-1=320,59,5\n");
  AuftragMitTexten(*this, recs);
  ASSERT_EQ(Lauf453(Skript(false)), 0);
  EXPECT_TRUE(Boxen().empty()) << testing::PrintToString(Boxen());
  std::string datei = co.ReadFile("lager/HOST/VK_0000013.DAT");
  EXPECT_EQ(datei, Golden("erweitert-1000004.DAT", datei));
  EXPECT_EQ(PosFeld("1000004", "10", 81), "1");
}

TEST_F(Lauf, StandardLayoutOhneTexte) {
  AuftragMitTexten(*this, recs);
  ASSERT_EQ(Lauf453(Skript(false)), 0);
  std::string datei = co.ReadFile("lager/HOST/VK_0000013.DAT");
  EXPECT_EQ(datei, Golden("standard-1000004.DAT", datei));
}

}  // namespace
}  // namespace dlvtrftest
