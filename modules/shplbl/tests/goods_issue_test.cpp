// Goods-issue notes (label kind 5): labels per package with their
// quantities, running numbers of the range "NK457PN" and weights, the note
// data, both print channels against a golden list; the number range.
#include "fixture.h"
#include "frame/fields.h"

namespace shplbltest {
namespace {

using frame::fields::MidPadded;

TEST_F(Etiketten, GoodsIssueNotesPerPackageOnBothChannels) {
  Laden(kWarenausgang);
  ASSERT_EQ(Lauf("enter @1=5\nend\nend\nevent 110\n"), 0);
  const std::string k1 = Druck(1), k2 = Druck(2);
  EXPECT_EQ(k1, k2);
  GleichGolden("warenausgang.txt", k1);
  // 25 at 10 a package: 10, 10, 5; 8 at 4: 4, 4; 0.125 at 1: 0.125.
  for (const char* m : {"Menge       10     G", "Menge        5     G", "Menge        4     G", "Menge        0.125 G"})
    EXPECT_NE(k1.find(m), std::string::npos) << m;
  for (const char* nr : {"000000001", "000000006"}) EXPECT_NE(k1.find(nr), std::string::npos) << nr;
  EXPECT_EQ(k1.find("000000007"), std::string::npos);
  EXPECT_EQ(Boxen("F000047"), 0u);
  // The range keeps the last number drawn.
  const auto zaehler = recs.Parameter("NK457PN");
  ASSERT_TRUE(zaehler.has_value());
  EXPECT_EQ(zaehler->substr(8, 9), "000000006");
}

TEST_F(Etiketten, PositionTextLinesAfterEachLabel) {
  // PosText 1: after each note the text lines of its position, by kind
  // (free text, part number of a "TN" line, "001" of "URS").
  Einstellungen("[SHPLBL]\nAnzJeGebindeWaDDp=104,F57\nPosText=1\n");
  Laden(kWarenausgang);
  Laden(R"(
record 47 | 1=T | 9=K | 10=4570001 | 11=30 | 12=1 | 40=TXT | 41=VORSICHT
record 47 | 1=T | 9=K | 10=4570001 | 11=30 | 12=2 | 40=TN1 | 13=M-900
record 47 | 1=T | 9=K | 10=4570001 | 11=30 | 12=3 | 40=URS
)");
  ASSERT_EQ(Lauf("enter @1=5\nend\nenter 27=\"   1003\"\nend\nevent 110\n"), 0);
  const std::string k1 = Druck(1);
  const size_t a = k1.find("  TXT VORSICHT"), b = k1.find("  TN1 M-900"), c = k1.find("  URS 001");
  ASSERT_NE(a, std::string::npos) << k1;
  EXPECT_TRUE(a < b && b < c && c != std::string::npos) << k1;
}

TEST_F(Etiketten, ShortDocumentNumberFindsItsOrder) {
  // The document number of the goods-issue line is text, the order number
  // a right-aligned number: "4571" finds order 4571.
  Laden(kWarenausgang);
  Laden(R"(
record 38 | 1=4571 | 3=10 | 4=10 | 7=A | 13=10001 | 14=BAUER | 19=KURZ
record 47 | 1=K | 3=30 | 9=K | 10=4571 | 11=1 | 12=0 | 13=A-200 | 14=10001
record 23 | 9=K | 11=4571 | 12=1 | 40=0 | 7=A-200 | 17=10001
record 22 | 2=20261217 | 5=A-200 | 7=AK | 10=9 | 16=10001 | 19=4571 | 20=1 | 39=0 | 24=4 | 41=900
)");
  ASSERT_EQ(Lauf("enter @1=5\nend\nenter 27=\"    900\" 28=\"    900\"\nend\nevent 110\n"), 0);
  const std::string k1 = Druck(1);
  EXPECT_NE(k1.find("Auftrag    4571 Pos.     1"), std::string::npos) << k1;
  EXPECT_NE(k1.find("KURZ"), std::string::npos) << k1;
}

}  // namespace
}  // namespace shplbltest
