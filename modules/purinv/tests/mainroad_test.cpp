// Scripted users on menu 751 through the module's entry function: an invoice
// entered by its number, an order taken over with its positions, saved and
// opened again; a blank number, an unknown order and a second application
// that finds the invoice locked. Also the invoice number range.
#include "fixture.h"
#include "runlib/dbs.h"
#include "runlib/mim.h"

using purinvtest::Programm;
namespace ff = frame::fields;

namespace {

class Hauptweg : public Programm {
 protected:
  // Supplier L100 with order 4711 (two positions of parts T-1 and T-2, ten
  // pieces each received, both at state 40, tax code 1) and a closing
  // freight surcharge of 12.00; number range NK750RE from 1 to 9999999.
  void Stammdaten() {
    Steuertabelle();
    recs.Rec(100, {{3, "L100"}});
    for (const char* teil : {"T-1", "T-2"}) {
      recs.Rec(6, {{1, " "}, {3, teil}, {13, "ST"}, {23, "1"}});
      recs.Rec(104, {{1, teil}, {16, "1"}, {17, "3400"}});
      recs.Rec(27, {{1, teil}});
    }
    recs.Rec(106, {{2, "E"}, {3, "4711"}, {4, "L100"}, {45, "1"}, {47, "EUR"}, {56, "20"}});
    long pos = 1;
    for (const char* teil : {"T-1", "T-2"}) {
      std::string p = std::to_string(pos);
      recs.Rec(107, {{2, "E"}, {3, "4711"}, {4, "5"}, {5, p}, {6, "0"}, {7, "L100"}, {8, teil}, {14, "40"},
                     {45, "1"}, {57, "1"}, {58, pos == 1 ? "4.80" : "2.50"}, {59, pos == 1 ? "4.80" : "2.50"},
                     {76, "1"}, {77, "1"}});
      recs.Rec(23, {{9, "E"}, {11, "4711"}, {12, p}, {40, "0"}, {33, "ST"}, {34, "1"}, {35, "ST"}, {22, "10"},
                    {25, "10"}});
      ++pos;
    }
    recs.Rec(110, {{2, "E"}, {3, "4711"}, {4, "9"}, {5, "0"}, {6, "0"}, {7, "1"}, {15, "020"}, {18, "3"},
                   {27, "12.00"}, {26, "12.00"}});
    recs.SetParameter("NK750RE", " 0000000   0000001   9999999");
  }

  std::string Script(const std::string& nummer, const std::string& danach) {
    return "enter 1=\"" + nummer + "\"\nevent 1 field 1\nenter 125014=20260316 125072=L100\nevent 1 field 125014\n" +
           "event 1111\nenter 11=4711\nevent 1 field 11\n" + danach + "event 110\n";
  }
  int Lauf(const std::string& script) { return co.Run("PURINV", {.menu = "751"}, script); }
  std::vector<std::string> Positionen() { return recs.All(128); }
  double Berechnet(long pos) {
    auto s = recs.Find(107, 1, {{2, "E"}, {3, "4711"}, {4, "5"}, {5, std::to_string(pos)}, {6, "0"}});
    return s ? erptest::Records::Number(107, *s, 91) : -1;
  }
  std::vector<std::string> BoxKeys() {
    std::vector<std::string> v;
    for (const auto& b : co.Captured("box")) v.push_back(b.data.at("key"));
    return v;
  }
};

}  // namespace

TEST_F(Hauptweg, OrderTakenOverAndSaved) {
  Stammdaten();
  EXPECT_EQ(Lauf(Script("RE-2026-1", "event 1030\n")), 0);
  auto kopf = recs.All(125);
  ASSERT_EQ(kopf.size(), 1u) << ::testing::PrintToString(Boxen());
  EXPECT_EQ(erptest::Records::Number(125, kopf[0], 12), 1) << "numbered from NK750RE";
  EXPECT_EQ(ff::TrimBlanks(SCString(erptest::Records::Field(125, kopf[0], 13))), "RE-2026-1");
  EXPECT_EQ(ff::TrimBlanks(SCString(erptest::Records::Field(125, kopf[0], 72))), "L100");
  auto pos = Positionen();
  ASSERT_EQ(pos.size(), 2u);
  for (size_t i = 0; i < pos.size(); ++i) {
    EXPECT_EQ(erptest::Records::Number(128, pos[i], 4), 1);
    EXPECT_EQ(erptest::Records::Number(128, pos[i], 6), static_cast<double>(i + 1));
    EXPECT_DOUBLE_EQ(erptest::Records::Number(128, pos[i], 59), 10);
  }
  // Four closing entries of the program and the order's freight line.
  auto links = recs.All(129);
  EXPECT_EQ(links.size(), 5u);
  long eingabe = 0;
  for (const auto& l : links)
    if (ff::TrimBlanks(SCString(erptest::Records::Field(129, l, 47))) == "U") ++eingabe;
  EXPECT_EQ(eingabe, 4);
  EXPECT_DOUBLE_EQ(Berechnet(1), 10);
  EXPECT_DOUBLE_EQ(Berechnet(2), 10);
  // The number range holds the number handed out.
  auto nk = recs.Find(1, 1, {{1, "NK750RE"}});
  ASSERT_TRUE(nk);
  EXPECT_EQ(ff::WholeNumber(SCString(nk->substr(9, 7))), 1);
}

TEST_F(Hauptweg, StoredInvoiceOpensWithItsPositionsAndIsLockedForOthers) {
  Stammdaten();
  ASSERT_EQ(Lauf(Script("RE-2026-2", "event 1030\n")), 0);
  ASSERT_EQ(recs.Count(128), 2);
  // Open it again, hold it, and let a second application try.
  long h1 = co.App("PURINV", {.menu = "751"});
  rt::SetInputScript(h1, "enter 1=\"RE-2026-2\"\nevent 1 field 1\nevent 110\n");
  {
    rt::ApplScope s(h1);
    SCPURINV p;
    p.appl = static_cast<unsigned long>(h1);
    ASSERT_EQ(p.startVorbereiten(), 0);
    p.MuStNeu();
    ASSERT_TRUE(p.initRech("ALL"));
    p.setToScs(255, p.pf125_13a, "RE-2026-2");
    p.aktFeld = 1;
    ASSERT_EQ(p.feldRechNr(), 0);
    EXPECT_EQ(p.rechGespeichert, 1) << ::testing::PrintToString(Boxen());
    EXPECT_EQ(p.RE.row_count(), 2);
    EXPECT_EQ(p.STL_REM.row_count(), 2);
    EXPECT_EQ(p.BST.row_count(), 1);
    EXPECT_EQ(p.D129.row_count(), 5);
    EXPECT_GT(p.getD(125, 23), 0) << "totals rebuilt";
    // A second application gets F751018 while the first holds the header.
    EXPECT_EQ(Lauf("enter 1=\"RE-2026-2\"\nevent 1 field 1\nevent 110\n"), 0);
    auto k = BoxKeys();
    EXPECT_NE(std::find(k.begin(), k.end(), "F751018"), k.end()) << ::testing::PrintToString(k);
  }
}

TEST_F(Hauptweg, BadInputIsRefusedAndNothingWritten) {
  Stammdaten();
  // Blank number, then an unknown order.
  EXPECT_EQ(Lauf("enter 1=\"\"\nevent 1 field 1\nenter 1=\"X-1\"\nevent 1 field 1\nenter 125014=20260316\n"
                 "event 1 field 125014\nevent 1111\nenter 11=9999\nevent 1 field 11\nevent 1031\nevent 110\n"),
            0);
  auto k = BoxKeys();
  EXPECT_NE(std::find(k.begin(), k.end(), "F751001"), k.end()) << ::testing::PrintToString(k);
  EXPECT_NE(std::find(k.begin(), k.end(), "F000116"), k.end()) << ::testing::PrintToString(k);
  EXPECT_EQ(recs.Count(125), 0);
  EXPECT_EQ(recs.Count(128), 0);
}

TEST_F(Hauptweg, NumberRangeWrapsPassesTakenNumbersAndEnds) {
  Stammdaten();
  SCPURINV& p = Start("751", "box Q751012 yes\nbox Q751012 no\nbox Q751012 yes\n");
  struct Fall {
    const char* bereich;
    std::vector<long> vergeben;
    long erwartet;  // number, or -99
  };
  const Fall faelle[] = {
      {" 0000005   0000001   0000009", {}, 6},
      {" 0000009   0000001   0000009", {}, 1},   // wraps to the low number
      {" 0000001   0000001   0000009", {2}, 3},  // a taken number: Q751012 yes
      {" 0000001   0000001   0000003", {2}, -99},  // Q751012 no
      {" 0000001   0000001   0000002", {2, 1}, -99},  // exhausted: F731057
      {" 12345678  0000001   99999999", {}, 1234568},  // counter read at its written width
  };
  for (const auto& f : faelle) {
    recs.SetParameter("NK750RE", f.bereich);
    for (long v : f.vergeben) recs.Rec(125, {{12, std::to_string(v)}, {13, "V" + std::to_string(v)}});
    long nr = 0;
    long r = p.holeNummer("NK750RE", nr);
    if (f.erwartet == -99) EXPECT_EQ(r, -99) << f.bereich;
    else {
      EXPECT_EQ(r, 0) << f.bereich;
      EXPECT_EQ(nr, f.erwartet) << f.bereich;
    }
    DbsDeleteAll(h, 125);
  }
  auto k = BoxKeys();
  EXPECT_NE(std::find(k.begin(), k.end(), "F731057"), k.end());
}

TEST_F(Hauptweg, DeletingTheInvoiceGivesBackTheInvoicedQuantities) {
  Stammdaten();
  ASSERT_EQ(Lauf(Script("RE-2026-3", "event 1030\n")), 0);
  ASSERT_EQ(recs.Count(125), 1);
  ASSERT_DOUBLE_EQ(Berechnet(1), 10);
  // Opened again, every position out (Q751007 yes), saved: the invoice is gone.
  EXPECT_EQ(Lauf("enter 1=\"RE-2026-3\"\nevent 1 field 1\nbox Q751007 yes\nevent 461\nevent 110\n"), 0);
  EXPECT_EQ(recs.Count(125), 0) << ::testing::PrintToString(Boxen());
  EXPECT_EQ(recs.Count(128), 0);
  EXPECT_EQ(recs.Count(129), 0);
  EXPECT_DOUBLE_EQ(Berechnet(1), 0);
  EXPECT_DOUBLE_EQ(Berechnet(2), 0);
  // The order's freight surcharge is no longer marked as invoiced.
  auto zuschlag = recs.Find(110, 1, {{2, "E"}, {3, "4711"}, {4, "9"}, {5, "0"}, {6, "0"}, {7, "1"}});
  ASSERT_TRUE(zuschlag);
  EXPECT_EQ(erptest::Records::Field(110, *zuschlag, 14), "0");
}

TEST_F(Hauptweg, OnePositionTakenOffIsDeletedOnTheNextSave) {
  Stammdaten();
  ASSERT_EQ(Lauf(Script("RE-2026-4", "event 1030\n")), 0);
  SCPURINV& p = Start("751", "box Q751011 yes\n");
  ASSERT_TRUE(p.initRech("ALL"));
  p.setToScs(255, p.pf125_13a, "RE-2026-4");
  p.aktFeld = 1;
  ASSERT_EQ(p.feldRechNr(), 0);
  ASSERT_EQ(p.STL_REM.row_count(), 2);
  p.aktListe = 2;
  p.aktZeile = 0;
  ASSERT_EQ(p.positionenEntfernen(1454), 0);
  EXPECT_EQ(p.STL_REM.row_count(), 1);
  ASSERT_EQ(p.testRech(2, 1030), 1);
  ASSERT_EQ(p.schreibRech(0, 1030, 1), 0) << ::testing::PrintToString(Boxen());
  EXPECT_EQ(recs.Count(128), 1);
  EXPECT_DOUBLE_EQ(Berechnet(1), 0);
  EXPECT_DOUBLE_EQ(Berechnet(2), 10);
}

namespace {

class Auftrag : public Hauptweg {
 protected:
  // Order 4811 of supplier L200 and order 4911 of L100 whose second position
  // carries tax code 2; order 5011 of L100 with a position below state 40.
  void WeitereAuftraege() {
    recs.Rec(100, {{3, "L200"}});
    recs.Rec(106, {{2, "E"}, {3, "4811"}, {4, "L200"}, {45, "1"}, {47, "EUR"}});
    recs.Rec(106, {{2, "E"}, {3, "4911"}, {4, "L100"}, {45, "1"}, {47, "EUR"}});
    recs.Rec(106, {{2, "E"}, {3, "5011"}, {4, "L100"}, {45, "1"}, {47, "EUR"}});
    struct P {
      const char* auftrag;
      const char* pos;
      const char* teil;
      const char* steuer;
      const char* stand;
    };
    for (const P& p : {P{"4811", "1", "T-1", "1", "40"}, P{"4911", "1", "T-1", "1", "40"},
                       P{"4911", "2", "T-2", "2", "40"}, P{"5011", "1", "T-1", "1", "20"}}) {
      recs.Rec(107, {{2, "E"}, {3, p.auftrag}, {4, "5"}, {5, p.pos}, {6, "0"}, {7, "L100"}, {8, p.teil}, {14, p.stand},
                     {45, p.steuer}, {57, "1"}, {58, "3.00"}, {59, "3.00"}, {76, "1"}, {77, "1"}});
      recs.Rec(23, {{9, "E"}, {11, p.auftrag}, {12, p.pos}, {40, "0"}, {33, "ST"}, {34, "1"}, {35, "ST"},
                    {22, "4"}, {25, "4"}});
    }
  }
  SCPURINV& Neu(const std::string& script = "") {
    SCPURINV& p = Start("751", script);
    EXPECT_TRUE(p.initRech("ALL"));
    p.setToScs(125, 13, "NEU-1");
    return p;
  }
  long Nimm(SCPURINV& p, const char* auftrag, long flag) {
    p.setToScs(255, 700, auftrag);
    p.interaktiv = flag;
    return p.L_t1c21(flag);
  }
};

}  // namespace

TEST_F(Auftrag, ResultsOfTakingAnOrder) {
  Stammdaten();
  WeitereAuftraege();
  SCPURINV& p = Neu();
  // Interactive with marked rows: 15, the goods list is to be taken over.
  EXPECT_EQ(Nimm(p, "4711", 1), 15);
  EXPECT_EQ(p.STL_GAB.row_count(), 2);
  // The same order again: nothing to do.
  EXPECT_EQ(p.L_t1c21(1), 10);
  // Order number 0, an unknown order, an order of another supplier.
  EXPECT_EQ(Nimm(p, "0", 1), 11);
  EXPECT_EQ(Nimm(p, "9999", 1), 12);
  EXPECT_EQ(Nimm(p, "4811", 1), 12);
  // Without the user (field 21): the list is filled, nothing taken over.
  EXPECT_EQ(Nimm(p, "4711", 0), 14);
  // No marked position: 14 after M751009.
  EXPECT_EQ(Nimm(p, "5011", 1), 14);
  auto b = Boxen();
  std::vector<std::string> keys;
  for (const auto& x : b) keys.push_back(x.substr(0, x.find(':')));
  EXPECT_EQ(keys, (std::vector<std::string>{"F000116", "F751011", "M751009"}));
}

TEST_F(Auftrag, SecondTaxCodeIsLeftOutWithoutMultiSteuer) {
  Stammdaten();
  WeitereAuftraege();
  SCPURINV& p = Neu();
  EXPECT_EQ(Nimm(p, "4911", 1), 15);
  EXPECT_EQ(p.STL_GAB.row_count(), 1);
  auto b = Boxen();
  ASSERT_EQ(b.size(), 1u);
  EXPECT_EQ(b[0], "F751015:E 4911|2|2");
}

TEST_F(Auftrag, OrderHeaderHeldByAnotherUserFailsTheSaveAndWritesNothing) {
  Stammdaten();
  // Another application holds order 4711's header.
  long anderer = co.App("PURINV", {.menu = "751"});
  {
    rt::ApplScope s(anderer);
    SCString satz = ff::BlankRecord(106);
    ff::PutField(satz, 106, 2, "E");
    ff::PutField(satz, 106, 3, "4711");
    ULONG isnA = 0;
    ASSERT_EQ(DbsSelect(anderer, 106, 0, 1, satz, isnA), 0u);
    ASSERT_EQ(DbsLockSelected(anderer, 106, 2, 1, satz, isnA), 0u);
  }
  EXPECT_EQ(Lauf(Script("RE-2026-5", "event 1030\n")), 0);
  auto k = BoxKeys();
  EXPECT_NE(std::find(k.begin(), k.end(), "F751026"), k.end()) << ::testing::PrintToString(k);
  EXPECT_EQ(recs.Count(125), 0);
  EXPECT_EQ(recs.Count(128), 0);
  EXPECT_EQ(recs.Count(129), 0);
  EXPECT_DOUBLE_EQ(Berechnet(1), 0);
  auto nk = recs.Find(1, 1, {{1, "NK750RE"}});
  ASSERT_TRUE(nk);
  EXPECT_EQ(ff::WholeNumber(SCString(nk->substr(9, 7))), 0) << "the number range is rolled back too";
}

TEST_F(Auftrag, OldClosingLinesAreConvertedOnOpeningAndWrittenOnSave) {
  Stammdaten();
  ASSERT_EQ(Lauf(Script("RE-2026-6", "event 1030\n")), 0);
  SCPURINV& p = Start("751");
  // The program's closing entries as an older release stored them: no kind.
  SCString l = ff::BlankRecord(129);
  ULONG i129 = 0;
  for (ULONG st = DbsSelect(h, 129, 0, 1, l, i129); st == 0 || st == 10; st = DbsFetchNext(h, 129, 0, 1, l, i129)) {
    if (ff::TrimBlanks(ff::FieldText(l, 129, 47)) != "U") continue;
    ff::PutField(l, 129, 47, "");
    ff::PutField(l, 129, 49, "");
    ASSERT_EQ(DbsUpdate(h, 129, l, i129), 0u);
  }
  ASSERT_TRUE(p.initRech("ALL"));
  p.setToScs(255, p.pf125_13a, "RE-2026-6");
  p.aktFeld = 1;
  ASSERT_EQ(p.feldRechNr(), 0);
  long umgesetzt = 0;
  for (long r = 0; r < p.D129.row_count(); ++r)
    if (ff::FieldText(p.D129.row(r).get_data(0, 0), 129, 47).Left(1) == "U") ++umgesetzt;
  EXPECT_EQ(umgesetzt, 4);
  ASSERT_EQ(p.testRech(2, 1030), 1);
  ASSERT_EQ(p.schreibRech(0, 1030, 2), 0);
  long gespeichert = 0;
  for (const auto& l : recs.All(129))
    if (ff::TrimBlanks(SCString(erptest::Records::Field(129, l, 47))) == "U") ++gespeichert;
  EXPECT_EQ(gespeichert, 4);
}

TEST_F(Auftrag, TwoOrdersInOneInvoiceAreNumberedThroughAndBothBooked) {
  Stammdaten();
  WeitereAuftraege();
  EXPECT_EQ(Lauf(Script("RE-2026-7", "enter 11=4911\nevent 1 field 11\nevent 1030\n")), 0);
  auto pos = Positionen();
  ASSERT_EQ(pos.size(), 3u) << ::testing::PrintToString(Boxen());
  std::vector<double> nummern;
  for (const auto& p : pos) nummern.push_back(erptest::Records::Number(128, p, 6));
  EXPECT_EQ(nummern, (std::vector<double>{1, 2, 3}));
  auto b = recs.Find(107, 1, {{2, "E"}, {3, "4911"}, {4, "5"}, {5, "1"}, {6, "0"}});
  ASSERT_TRUE(b);
  EXPECT_DOUBLE_EQ(erptest::Records::Number(107, *b, 91), 4);
  EXPECT_DOUBLE_EQ(Berechnet(1), 10);
}

// The surcharge and discount lines of the order positions (group "5") come
// over with the positions as links of each position: origin "2", group "5",
// numbered per position, the discount negated, and saved with the invoice.
TEST_F(Hauptweg, PositionSurchargesBecomeLinksOfTheirPosition) {
  Stammdaten();
  recs.Rec(110, {{2, "E"}, {3, "4711"}, {4, "5"}, {5, "1"}, {6, "0"}, {7, "1"}, {15, "030"}, {18, "3"},
                 {27, "3.00"}, {26, "3.00"}});
  recs.Rec(110, {{2, "E"}, {3, "4711"}, {4, "5"}, {5, "1"}, {6, "0"}, {7, "2"}, {15, "090"}, {17, "-"},
                 {18, "3"}, {27, "1.50"}, {26, "1.50"}});
  recs.Rec(110, {{2, "E"}, {3, "4711"}, {4, "5"}, {5, "2"}, {6, "0"}, {7, "1"}, {15, "020"}, {18, "3"},
                 {27, "2.00"}, {26, "2.00"}});
  ASSERT_EQ(Lauf(Script("RE-2026-7", "event 1030\n")), 0);
  auto pos = Positionen();
  ASSERT_EQ(pos.size(), 2u) << ::testing::PrintToString(Boxen());
  struct Fall {
    long bestPos;
    long zeile;
    double wert;
  };
  const Fall faelle[] = {{1, 1, 3.00}, {1, 2, -1.50}, {2, 1, 2.00}};
  auto links = recs.All(129);
  EXPECT_EQ(links.size(), 5u + 3u);
  for (const auto& f : faelle) {
    SCOPED_TRACE(::testing::Message() << "order position " << f.bestPos << " line " << f.zeile);
    const std::string* gefunden = nullptr;
    for (const auto& l : links)
      if (erptest::Records::Field(129, l, 49) == "5" && erptest::Records::Number(129, l, 50) == f.bestPos &&
          erptest::Records::Number(129, l, 46) == f.zeile)
        gefunden = &l;
    ASSERT_NE(gefunden, nullptr);
    EXPECT_EQ(ff::TrimBlanks(SCString(erptest::Records::Field(129, *gefunden, 14))), "2");
    EXPECT_EQ(ff::TrimBlanks(SCString(erptest::Records::Field(129, *gefunden, 48))), "4711");
    EXPECT_DOUBLE_EQ(erptest::Records::Number(129, *gefunden, 63), f.wert);
    EXPECT_DOUBLE_EQ(erptest::Records::Number(129, *gefunden, 20), f.wert);
    // Tied to the saved position of that order position.
    const std::string& p = pos[static_cast<size_t>(f.bestPos - 1)];
    ASSERT_EQ(erptest::Records::Number(128, p, 14), f.bestPos);
    EXPECT_EQ(erptest::Records::Number(129, *gefunden, 45), erptest::Records::Number(128, p, 97));
  }
}
