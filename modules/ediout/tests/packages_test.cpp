// Package lines: runs of equal packages with their first and last numbers,
// the partial last package, the line of inner packaging, contract type 2,
// and a contract level without load-carrier splitting.
#include <gtest/gtest.h>

#include "fixture.h"
#include "frame/fields.h"

namespace {

using namespace frame::fields;
using ediouttest::Programm;

struct Pakete : Programm {
  Pakete() {
    auto& p = *prog;
    p.lieferscheinNr = "5001";
    p.empfaengerNr = "K100";
    p.teilNr = "T-1";
    p.kundenTeilNrPaket = "KT-1";
    p.packTeilNr = "GITTERBOX";
    p.positionsNr = "10";
    p.uebertragungsArt = 1;
    p.packStufe = 1;
    p.packDatenGewuenscht = 1;
    p.packGesamtMenge = 250;
    p.mengeProPack = 100;
    p.stufenPaketAnzahl = 3;
    p.nettoEinzelGewicht = 2;
    p.tara = 30;
  }
  std::string L(long r, long pos, long len) const {
    return MidPadded(prog->paketTabelle.row(r).get_data(0), pos, len).str();
  }
};

TEST(EdioutPakete, RunOfFullPackagesAndThePartialLastOne) {
  Pakete t;
  auto& p = *t.prog;
  p.paketZeilenAufbauen();
  ASSERT_EQ(p.paketTabelle.row_count(), 2);
  // count, weights, quantity per package, first and last number
  EXPECT_EQ(t.L(0, 1, 15), "650,VDA00005001");
  EXPECT_EQ(t.L(0, 16, 9) + t.L(0, 445, 9), "000000001000000002");
  EXPECT_EQ(t.L(0, 319, 21), "023002000020000100000");
  EXPECT_EQ(t.L(0, 340, 1) + t.L(0, 347, 10) + t.L(0, 545, 1), "DGITTERBOX S");
  EXPECT_EQ(t.L(0, 357, 4) + t.L(0, 379, 3), "KT-1T-1");
  EXPECT_EQ(t.L(1, 16, 9) + t.L(1, 445, 9), "000000003000000003");
  EXPECT_EQ(t.L(1, 327, 13), "0010000050000");
  EXPECT_EQ(p.paketTabelle.row(1).get_data(1).str(), "10");
  EXPECT_EQ(p.paketTabelle.row(0).get_data(0).GetLength(), 654);
}

TEST(EdioutPakete, WithoutTransmissionSoftwareNoNumbersAndNoMarker) {
  Pakete t;
  auto& p = *t.prog;
  p.uebertragungsArt = 0;
  p.paketZeilenAufbauen();
  ASSERT_EQ(p.paketTabelle.row_count(), 3);
  for (long r = 0; r < 3; ++r) {
    EXPECT_EQ(t.L(r, 16, 9) + t.L(r, 445, 9), "000000000000000000") << r;
    EXPECT_EQ(t.L(r, 545, 1), " ");
  }
  EXPECT_EQ(t.L(2, 330, 10), "0000050000");
}

TEST(EdioutPakete, InnerPackagingLineFollowsWithBlankNumbers) {
  Pakete t;
  auto& p = *t.prog;
  p.innenpackMenge = 5;
  p.innenpackCode = "KARTON";
  p.paketZeilenAufbauen();
  ASSERT_EQ(p.paketTabelle.row_count(), 3);
  EXPECT_EQ(t.L(2, 327, 3), "  5");
  EXPECT_EQ(t.L(2, 347, 10), "KARTON    ");
  EXPECT_EQ(t.L(2, 16, 9) + t.L(2, 445, 9), std::string(18, ' '));
  EXPECT_EQ(p.innenpackMenge, 0);
  EXPECT_EQ(p.paketPhase, 0);
}

TEST(EdioutPakete, ContractTypeTwoRepeatsTheLinePerPackage) {
  Pakete t;
  auto& p = *t.prog;
  p.vertragsTyp = 2;
  PutField(p.Position, 47, 106, "777000111");
  p.bruttoSumme = 55;
  p.nettoSumme = 50;
  p.paketZeilenAufbauen();
  ASSERT_EQ(p.paketTabelle.row_count(), 3);
  for (long r = 0; r < 3; ++r) {
    EXPECT_EQ(t.L(r, 16, 9) + t.L(r, 445, 9), "777000111777000111");
    EXPECT_EQ(t.L(r, 319, 21), "005500500010000018000");
    EXPECT_EQ(t.L(r, 357, 22), std::string(22, ' '));
  }
}

TEST(EdioutPakete, ContractLevelWithTheCustomersPackagingCode) {
  Pakete t;
  auto& p = *t.prog;
  t.recs.Rec(83, {{1, "0"}, {2, "K100"}, {3, "GITTERBOX"}, {4, "GB-K"}});
  PutField(p.Position, 47, 14, "K100");
  PutField(p.Vertrag, 143, 25, "100");
  p.packFeld = 24;
  p.packMenge = 3;
  p.paketZeilenAufbauen();
  ASSERT_EQ(p.paketTabelle.row_count(), 2);
  EXPECT_EQ(t.L(0, 327, 13), "0020000100000");
  EXPECT_EQ(t.L(0, 347, 10), "GB-K      ");
  EXPECT_EQ(t.L(1, 327, 13), "0010000050000");
  EXPECT_EQ(t.L(1, 16, 9) + t.L(1, 445, 9), "000000003000000003");
  EXPECT_EQ(p.packFeld, 0);
}

}  // namespace

namespace {

std::string Lfd(const std::string& teil, const std::string& menge13) {
  std::string z(1390, ' ');
  z.replace(0, 3, "LFD");
  z.replace(28, 8, "00005001");
  z.replace(342, teil.size(), teil);
  z.replace(389, 13, menge13);
  z.replace(440, 8, "0001,000");
  return z;
}

TEST(EdioutPakete, CollectedLinesShareTheirPartlyFilledPackage) {
  Pakete t;
  auto& p = *t.prog;
  p.lfdSammeln = 1;
  p.stufenPaketAnzahl = 5;
  p.tara = 0;
  for (const char* menge : {"0000000150000", "0000000070000"}) {
    const long r = p.lfdTabelle.insert_row(-1);
    p.lfdTabelle.row(r).set_data(0, SCString(Lfd("T-1", menge)));
    p.lfdTabelle.row(r).set_data(1, "100");
  }
  p.paketZeilenAufbauen();
  ASSERT_EQ(p.lfdTabelle.row_count(), 6);
  auto L = [&](long r, long pos, long len) { return MidPadded(p.lfdTabelle.row(r).get_data(0), pos, len).str(); };
  EXPECT_EQ(L(0, 1, 3) + L(3, 1, 3), "LFDLFD");
  // row: first number, last number, quantity per package
  const struct {
    long row;
    const char* text;
  } pakete[] = {{1, "0000000010000000010000100000"},
                {2, "0000000020000000020000050000"},
                {4, "0000000020000000020000050000"},
                {5, "0000000030000000030000020000"}};
  for (const auto& k : pakete) EXPECT_EQ(L(k.row, 16, 9) + L(k.row, 445, 9) + L(k.row, 330, 10), k.text) << k.row;
  EXPECT_EQ(L(1, 323, 4), "0100");
  EXPECT_EQ(p.lfdTabelle.row(0).get_data(3).str(), "10");
  EXPECT_EQ(p.packDatenGewuenscht, 0);
}

}  // namespace
