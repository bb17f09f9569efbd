// The printed lists of DOCLST against golden lists: the order list with
// conversion into the home currency (run totals), without conversion (no
// run totals), the quote list, stock-movement lines under an order position,
// print channel 2 alone, and a selection that finds nothing.
#include "fixture.h"

namespace doclsttest {
namespace {

// Start the list from the first mask (key 109), then end the program.
const char* kSofort = "event 109 level 1\nevent 110 level 1\n";

TEST_F(Liste, OrderListWithConversionEqualsTheGoldenList) {
  Laden(kBelege);
  ASSERT_EQ(Lauf("436", kSofort), 0);
  const std::string k1 = Druck(1);
  GleichGolden("auftraege-hauswaehrung.txt", k1);
  // Channel 2 prints the same layouts as channel 1.
  EXPECT_EQ(Druck(2), k1);
  // One print job per document on each channel.
  EXPECT_EQ(DruckDateien(1), 4u);
  // The order in crowns has no rate record: the message once.
  EXPECT_EQ(Boxen("F436002"), 1u);
}

TEST_F(Liste, WithoutConversionTheRunTotalsStayZero) {
  Laden(kBelege);
  // Leave the first mask, answer "no" to the currency option (field 36).
  ASSERT_EQ(Lauf("436", "end level 1\nevent 1 field 36 36=\"N\" level 2\nend level 2\nevent 110 level 1\n"), 0);
  GleichGolden("auftraege-belegwaehrung.txt", Druck(1));
  EXPECT_EQ(Boxen("F436002"), 0u);
}

TEST_F(Liste, QuoteListUsesItsOwnHeadersFormAndPageHeader) {
  Laden(kBelege);
  ASSERT_EQ(Lauf("433", kSofort), 0);
  const std::string k1 = Druck(1);
  GleichGolden("angebote.txt", k1);
  EXPECT_EQ(k1.rfind("PGM-220", 0), 0u);
  EXPECT_NE(co.root().string(), "");
  size_t pgm220 = 0;
  for (const auto& e : std::filesystem::directory_iterator(co.root() / "print"))
    pgm220 += e.path().filename().string().find("_PGM220_") != std::string::npos;
  EXPECT_EQ(pgm220, 2u);
}

TEST_F(Liste, StockMovementLinesOnlyWithOption229) {
  Laden(kBelege);
  ASSERT_EQ(Lauf("436", kSofort), 0);
  const std::string mit = Druck(1);
  // The movement of the order's posting kind is listed, the other one not.
  EXPECT_NE(mit.find("Bewegung 10.03.2026"), std::string::npos);
  EXPECT_EQ(mit.find("Bewegung 11.03.2026"), std::string::npos);
  std::filesystem::remove_all(co.root() / "print");
  ASSERT_EQ(Lauf("436", "end level 1\nevent 1 field 33 33=\"N\" level 2\nend level 2\nevent 110 level 1\n"), 0);
  EXPECT_EQ(Druck(1).find("Bewegung"), std::string::npos);
}

TEST_F(Liste, ChannelTwoAloneLeavesChannelOneUntouched) {
  Einstellungen("PV_Kanal=2\n");
  Laden(kBelege);
  ASSERT_EQ(Lauf("436", kSofort), 0);
  EXPECT_EQ(DruckDateien(1), 0u);
  EXPECT_EQ(DruckDateien(2), 4u);
  for (const auto& c : co.Captured("print"))
    EXPECT_NE(c.data.count("channel") ? c.data.at("channel") : "", "1") << c.text;
}

TEST_F(Liste, NothingSelectedShowsF000047AndOpensNoChannel) {
  Laden(kBelege);
  ASSERT_EQ(Lauf("436", "event 1 field 2 2=\"4369000\" level 1\nevent 109 level 1\nevent 110 level 1\n"), 0);
  EXPECT_EQ(Boxen("F000047"), 1u);
  EXPECT_EQ(DruckDateien(1) + DruckDateien(2), 0u);
}

}  // namespace
}  // namespace doclsttest

namespace doclsttest {
namespace {

TEST_F(Liste, Option230PrintsTheSecondLayoutSet) {
  Laden(kBelege);
  ASSERT_EQ(Lauf("436", "end level 1\nevent 1 field 34 34=\"J\" level 2\nend level 2\nevent 110 level 1\n"), 0);
  const std::string k1 = Druck(1);
  // Page header of layout 3, document lines 12 and 13, the second line of
  // main positions (211) and the closing lines 222 and 221.
  EXPECT_EQ(k1.rfind("DOC-LST", 0), 0u);
  EXPECT_NE(k1.find("Auftrag 4360001  Kunde 10001"), std::string::npos);
  EXPECT_NE(k1.find("      Kundenteil"), std::string::npos);
  EXPECT_NE(k1.find("Summe Auftrag 4360002"), std::string::npos);
  EXPECT_NE(k1.find("Summe Lauf"), std::string::npos);
  EXPECT_EQ(k1.find("Pos   Teil"), std::string::npos);  // the heading of layout 1 is not printed
}

}  // namespace
}  // namespace doclsttest

namespace doclsttest {
namespace {

TEST_F(Liste, ListKindsReadTheHeadersInTheirOrder) {
  Laden(kBelege);
  Laden("record 38 | 1=4360005 | 3=10 | 4=10 | 7=A | 13=10001 | 14=ALPHA | 49=EUR | 94=1\n");
  struct Fall {
    const char* art;
    const char* reihe;  // document numbers in printed order
  };
  const Fall faelle[] = {{"1", "4360001 4360002 4360003 4360004 4360005"},
                         {"2", "4360001 4360003 4360005 4360002 4360004"},
                         {"3", "4360005 4360001 4360003 4360002 4360004"}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(std::string("list kind ") + f.art);
    std::filesystem::remove_all(co.root() / "print");
    ASSERT_EQ(Lauf("436", std::string("event 1 field 1 1=\"") + f.art + "\" level 1\nevent 109 level 1\nevent 110\n"),
              0);
    const std::string k1 = Druck(1);
    std::string reihe;
    for (size_t p = k1.find("\nAuftrag 436"); p != std::string::npos; p = k1.find("\nAuftrag 436", p + 1))
      reihe += (reihe.empty() ? "" : " ") + k1.substr(p + 9, 7);
    EXPECT_EQ(reihe, f.reihe);
  }
}

}  // namespace
}  // namespace doclsttest
