// Scripted users verifying an invoice on menu 751: the checked state with
// the payee's turnover (booked once, taken back when the invoice is left
// unsaved), the position detail with a refused and an accepted price change,
// cancel and confirm, the state rules of the header, the totals dialog.
#include <algorithm>

#include "fixture.h"
#include "runlib/dbs.h"

using purinvtest::Programm;
namespace ff = frame::fields;

namespace {

class Pruefen : public Programm {
 protected:
  // Supplier L100 with order 4711: parts T-1 (4.80) and T-2 (2.50), ten
  // pieces each received, tax code 1; number range NK750RE.
  // steuer2: tax code of the second order position (and of its part).
  void Stammdaten(const char* steuer2 = "1") {
    Steuertabelle();
    recs.Rec(100, {{3, "L100"}});
    for (const char* teil : {"T-1", "T-2"}) {
      recs.Rec(6, {{1, " "}, {3, teil}, {13, "ST"}, {23, "1"}});
      recs.Rec(104, {{1, teil}, {16, std::string(teil) == "T-2" ? steuer2 : "1"}, {17, "3400"}});
      recs.Rec(27, {{1, teil}});
    }
    recs.Rec(106, {{2, "E"}, {3, "4711"}, {4, "L100"}, {45, "1"}, {47, "EUR"}, {56, "20"}});
    long pos = 1;
    for (const char* teil : {"T-1", "T-2"}) {
      std::string p = std::to_string(pos);
      recs.Rec(107, {{2, "E"}, {3, "4711"}, {4, "5"}, {5, p}, {6, "0"}, {7, "L100"}, {8, teil}, {14, "40"},
                     {45, pos == 1 ? "1" : steuer2}, {57, "1"}, {58, pos == 1 ? "4.80" : "2.50"}, {59, pos == 1 ? "4.80" : "2.50"},
                     {76, "1"}, {77, "1"}});
      recs.Rec(23, {{9, "E"}, {11, "4711"}, {12, p}, {40, "0"}, {33, "ST"}, {34, "1"}, {35, "ST"}, {22, "10"},
                    {25, "10"}});
      ++pos;
    }
    recs.SetParameter("NK750RE", " 0000000   0000001   9999999");
  }
  std::string Script(const std::string& nummer, const std::string& danach) {
    return "enter 1=\"" + nummer + "\"\nevent 1 field 1\nenter 125014=20260316 125072=L100\nevent 1 field 125014\n" +
           "event 1111\nenter 11=4711\nevent 1 field 11\n" + danach + "event 110\n";
  }
  int Lauf(const std::string& script) { return co.Run("PURINV", {.menu = "751"}, script); }
  double Umsatz() {
    auto s = recs.Find(100, 1, {{3, "L100"}});
    return s ? erptest::Records::Number(100, *s, 197) : -1;
  }
  std::vector<std::string> Keys() {
    std::vector<std::string> v;
    for (const auto& b : co.Captured("box")) v.push_back(b.data.at("key"));
    return v;
  }
  bool Gezeigt(const std::string& key) {
    auto k = Keys();
    return std::find(k.begin(), k.end(), key) != k.end();
  }
};

TEST_F(Pruefen, CheckedInvoiceCarriesStateDateClerkAndBooksTheTurnoverOnce) {
  Stammdaten();
  // Checked twice before the save: the turnover is booked once.
  ASSERT_EQ(Lauf(Script("RE-1", "event 458\nevent 458\nevent 1030\n")), 0);
  auto kopf = recs.All(125);
  ASSERT_EQ(kopf.size(), 1u) << ::testing::PrintToString(Keys());
  EXPECT_EQ(erptest::Records::Field(125, kopf[0], 7), "40");
  EXPECT_EQ(erptest::Records::Field(125, kopf[0], 57), "TST");
  EXPECT_NE(erptest::Records::Number(125, kopf[0], 56), 0);
  const double netto = erptest::Records::Number(125, kopf[0], 28);
  EXPECT_GT(netto, 0);
  for (const auto& p : recs.All(128)) {
    EXPECT_EQ(erptest::Records::Field(128, p, 2), "40");
    EXPECT_EQ(erptest::Records::Field(128, p, 71), "TST");
  }
  EXPECT_DOUBLE_EQ(Umsatz(), netto);
  // Opened again and checked again: the stored checked amount is not counted twice.
  ASSERT_EQ(Lauf("enter 1=\"RE-1\"\nevent 1 field 1\nevent 458\nevent 1030\nevent 110\n"), 0);
  EXPECT_DOUBLE_EQ(Umsatz(), netto);
}

TEST_F(Pruefen, TurnoverIsTakenBackWhenTheCheckedInvoiceIsNotSaved) {
  Stammdaten();
  ASSERT_EQ(Lauf(Script("RE-2", "event 458\nevent 1031\nbox Q751005 yes\n")), 0);
  EXPECT_EQ(recs.Count(125), 0);
  EXPECT_DOUBLE_EQ(Umsatz(), 0);
  // Ending the program after the check without saving: the same.
  ASSERT_EQ(Lauf(Script("RE-3", "event 458\n")), 0);
  EXPECT_EQ(recs.Count(125), 0);
  EXPECT_DOUBLE_EQ(Umsatz(), 0);
}

TEST_F(Pruefen, BlockedSupplierIsNotChecked) {
  Stammdaten();
  recs.Rec(100, {{3, "L200"}, {29, "1"}});
  std::string s = "enter 1=\"RE-4\"\nevent 1 field 1\nenter 125014=20260316 125072=L200 125010=L200\n"
                  "event 1 field 125014\nevent 458\nevent 110\n";
  ASSERT_EQ(Lauf(s), 0);
  EXPECT_TRUE(Gezeigt("M751018")) << ::testing::PrintToString(Keys());
}

TEST_F(Pruefen, HeaderStateRules) {
  Stammdaten();
  struct Fall {
    const char* eingabe;
    const char* meldung;
  };
  const Fall faelle[] = {{"40", "F751023"}, {"60", "F751033"}};
  for (const auto& f : faelle) {
    std::string s = Script(std::string("RE-S") + f.eingabe,
                           std::string("enter 125007=") + f.eingabe + "\nevent 1 field 125007\nevent 1030\n");
    ASSERT_EQ(Lauf(s), 0);
    EXPECT_TRUE(Gezeigt(f.meldung)) << f.eingabe << ::testing::PrintToString(Keys());
    auto k = recs.Find(125, 2, {{12, std::to_string(recs.Count(125))}});
    ASSERT_TRUE(k) << f.eingabe;
    EXPECT_NE(erptest::Records::Field(125, *k, 7), f.eingabe);
  }
  // A state of 60 stored: every change is refused.
  ASSERT_EQ(Lauf("enter 1=\"RE-S40\"\nevent 1 field 1\nevent 110\n"), 0);
}

class Detail : public Pruefen {
 protected:
  void SetUp() override {
    Pruefen::SetUp();
    co.Ini("PURINV.INI", "[PURINV]\nTestPosWert%=5,N,Y\n");
  }
  std::string Pos(long lfd, long feld) {
    auto s = recs.Find(128, 1, {{4, "1"}, {6, std::to_string(lfd)}});
    return s ? erptest::Records::Field(128, *s, feld) : "?";
  }
  double PosN(long lfd, long feld) { return ff::Number(SCString(Pos(lfd, feld))); }
};

TEST_F(Detail, RefusedPriceGoesBackAndCancelLeavesThePosition) {
  Stammdaten();
  std::string s = Script("RE-5",
                         "event 12 field 31 third 0\nevent 10 level 2\n"
                         "enter 128057=9.99\nevent 1 field 128057 level 2\n"
                         "enter 128057=4.90\nevent 1 field 128057 level 2\n"
                         "event 109 level 2\nend level 2\nevent 1030\n");
  ASSERT_EQ(Lauf(s), 0);
  EXPECT_TRUE(Gezeigt("M751206")) << ::testing::PrintToString(Keys());
  EXPECT_DOUBLE_EQ(PosN(1, 57), 4.8);
  EXPECT_DOUBLE_EQ(PosN(1, 31), 48);
}

TEST_F(Detail, ConfirmedPriceReachesPositionListsAndTotals) {
  Stammdaten();
  std::string s = Script("RE-6",
                         "event 12 field 31 third 0\nevent 10 level 2\n"
                         "enter 128057=4.90\nevent 1 field 128057 level 2\n"
                         "event 111 level 2\nend level 2\nevent 1030\n");
  ASSERT_EQ(Lauf(s), 0);
  EXPECT_FALSE(Gezeigt("M751206")) << ::testing::PrintToString(Keys());
  EXPECT_DOUBLE_EQ(PosN(1, 57), 4.9);
  EXPECT_DOUBLE_EQ(PosN(1, 105), 4.9);
  EXPECT_DOUBLE_EQ(PosN(1, 31), 49);
  auto kopf = recs.All(125);
  ASSERT_EQ(kopf.size(), 1u);
  EXPECT_DOUBLE_EQ(erptest::Records::Number(125, kopf[0], 28), 49 + 25);
}

TEST_F(Detail, PositionStateRulesInTheDetail) {
  Stammdaten();
  std::string s = Script("RE-7",
                         "event 12 field 31 third 0\nevent 10 level 2\n"
                         "enter 128002=40\nevent 1 field 128002 level 2\n"
                         "event 1458 level 2\nend level 2\n"
                         "event 10 level 2\nevent 111 level 2\nend level 2\nevent 1030\n");
  ASSERT_EQ(Lauf(s), 0);
  EXPECT_TRUE(Gezeigt("F751023")) << ::testing::PrintToString(Keys());
  // 1458 checked the first position and moved on to the second.
  EXPECT_EQ(Pos(1, 2), "40");
  EXPECT_EQ(Pos(1, 71), "TST");
  EXPECT_NE(Pos(2, 2), "40");
}

TEST_F(Pruefen, ClosingAmountAndSuppliersNetAmount) {
  Stammdaten();
  // Closing amount of kind 010 (field 2), then the supplier's net amount in
  // the header (one tax rate): the difference line "090" takes the rest.
  std::string s = Script("RE-8", "enter 2=5.00\nevent 1 field 2\nenter 125028=80.00\nevent 1 field 125028\n"
                                 "event 463\nevent 10 level 2\nend level 2\nevent 1030\n");
  ASSERT_EQ(Lauf(s), 0);
  bool zeile = false;
  double differenz = 0;
  for (const auto& l : recs.All(129)) {
    if (erptest::Records::Number(129, l, 25) == 5) zeile = true;
    if (erptest::Records::Field(129, l, 8) == "090") differenz = erptest::Records::Number(129, l, 21);
  }
  EXPECT_TRUE(zeile) << "closing line of kind 010 carries the amount";
  auto kopf = recs.All(125);
  ASSERT_EQ(kopf.size(), 1u) << ::testing::PrintToString(Keys());
  EXPECT_DOUBLE_EQ(erptest::Records::Number(125, kopf[0], 28), 80);
  EXPECT_EQ(erptest::Records::Field(125, kopf[0], 7), "20");
  EXPECT_NE(differenz, 0);
}

TEST_F(Pruefen, TextKeysOfInvoiceAndPosition) {
  auto& p = Start();
  p.setToScs(125, 13, "RE-9");
  ASSERT_EQ(p.befehlTextKey(459), 0);
  EXPECT_EQ(ff::TrimBlanks(p.getS(255, 1300)), "MR-RE-9");
  ASSERT_EQ(p.befehlTextKey(1459), 0);
  EXPECT_EQ(p.getS(255, 1400).Left(3), "MR-");
  EXPECT_GT(ff::TrimBlanks(p.getS(255, 1400)).GetLength(), 3);
}

TEST_F(Pruefen, PriceCorrectionWithoutMarkedRowsStartsANewSelection) {
  auto& p = Start("745");
  long r = p.STL_GAL.insert_row(-1);
  ASSERT_GE(r, 0);
  p.b128 = ff::BlankRecord(128);
  p.setToScs(128, 91, "1");
  p.b22 = ff::BlankRecord(22);
  ASSERT_TRUE(p.STL_GAL.row(r).set_data(0, "0"));
  p.stlGalZeile = 0;
  p.setToScs(255, 800, "WE-1");
  ASSERT_EQ(p.befehlPreisKorr(), 0);
  auto b = Boxen();
  EXPECT_NE(std::find(b.begin(), b.end(), "M745001:0|0"), b.end()) << ::testing::PrintToString(b);
  EXPECT_EQ(p.STL_GAL.row_count(), 0);
  EXPECT_TRUE(ff::IsBlank(p.getS(255, 800)));
}

TEST_F(Pruefen, ValueSelectionTakesTheKeyOfTheChosenRecord) {
  Stammdaten();
  recs.Rec(100, {{3, "L200"}});
  struct Fall {
    const char* auswahl;
    const char* lief;
  };
  const Fall faelle[] = {{"pick 100 key L200\n", "L200"}, {"pick none\n", "L100"}};
  long n = 0;
  for (const auto& f : faelle) {
    const std::string nr = "RE-W" + std::to_string(++n);
    ASSERT_EQ(Lauf(Script(nr, std::string("event 104 field 125072\n") + f.auswahl + "event 1030\nbox Q751011 yes\n")), 0);
    auto k = recs.Find(125, 2, {{12, std::to_string(n)}});
    ASSERT_TRUE(k) << f.auswahl << ::testing::PrintToString(Keys());
    EXPECT_EQ(erptest::Records::Field(125, *k, 72), f.lief) << f.auswahl;
  }
}

TEST_F(Pruefen, ClosingLineOfKindTwoEditedInItsDetail) {
  Stammdaten();
  std::string s = Script("RE-Z",
                         "event 2462\nevent 10 level 2\nevent 12 field 73 third 0 level 2\nevent 10 level 3\n"
                         "enter 129021=7.00\nevent 1 field 129021 level 3\nevent 3111 level 3\nend level 3\n"
                         "end level 2\nevent 1030\n");
  ASSERT_EQ(Lauf(s), 0);
  std::string d;
  for (const auto& c : co.Captured("dialog")) d += c.text + "\n";
  long gefunden = 0;
  for (const auto& l : recs.All(129)) {
    if (erptest::Records::Number(129, l, 45) != 0 || erptest::Records::Field(129, l, 78) != "2") continue;
    ++gefunden;
    EXPECT_DOUBLE_EQ(erptest::Records::Number(129, l, 21), 7) << d;
    EXPECT_DOUBLE_EQ(erptest::Records::Number(129, l, 25), 7);
  }
  EXPECT_EQ(gefunden, 1) << d;
}

TEST_F(Pruefen, SupplierOfAStoredInvoice) {
  Stammdaten();
  recs.Rec(100, {{3, "L200"}});
  ASSERT_EQ(Lauf(Script("RE-L", "event 1030\n")), 0);
  const long positionen = recs.Count(128);
  ASSERT_GT(positionen, 0);
  auto kopfVon = [&](const char* lief) { return recs.Find(125, 3, {{13, "RE-L"}, {10, lief}}); };
  const std::string oeffnen = "enter 1=\"RE-L\"\nevent 1 field 1\n";
  // An unknown supplier: F751005, the supplier stays.
  ASSERT_EQ(Lauf(oeffnen + "enter 125010=L999\nevent 1 field 125010\nevent 1030\nevent 110\n"), 0);
  EXPECT_TRUE(Gezeigt("F751005")) << ::testing::PrintToString(Keys());
  ASSERT_EQ(recs.Count(125), 1);
  ASSERT_TRUE(kopfVon("L100"));
  // The change refused (Q751009 no): the stored invoice stays as it is and a
  // new invoice of the same number is started for L200.
  ASSERT_EQ(Lauf(oeffnen + "enter 125010=L200\nevent 1 field 125010\nbox Q751009 no\n"
                           "enter 125014=20260317\nevent 1 field 125014\nevent 1030\nbox Q751011 yes\nevent 110\n"),
            0);
  EXPECT_TRUE(Gezeigt("Q751009")) << ::testing::PrintToString(Keys());
  ASSERT_EQ(recs.Count(125), 2) << ::testing::PrintToString(Keys());
  auto alt = kopfVon("L100"), neu = kopfVon("L200");
  ASSERT_TRUE(alt && neu);
  EXPECT_EQ(erptest::Records::Field(125, *alt, 14), "20260316");
  EXPECT_EQ(erptest::Records::Field(125, *neu, 14), "20260317");
  EXPECT_NE(erptest::Records::Field(125, *alt, 12), erptest::Records::Field(125, *neu, 12));
  EXPECT_EQ(recs.Count(128), positionen) << "the positions stay with the invoice of L100";
  // L200 named again on the invoice of L100: the invoice stored under that
  // key is opened instead, without a question; its change is saved on it.
  auto fragen = [&] {
    auto k = Keys();
    return std::count(k.begin(), k.end(), std::string("Q751009"));
  };
  const auto vorher = fragen();
  ASSERT_EQ(Lauf(oeffnen + "enter 125010=L200\nevent 1 field 125010\nenter 125014=20260320\n"
                           "event 1 field 125014\nevent 1030\nevent 110\n"),
            0);
  EXPECT_EQ(fragen(), vorher) << ::testing::PrintToString(Keys());
  ASSERT_EQ(recs.Count(125), 2);
  EXPECT_EQ(erptest::Records::Field(125, *kopfVon("L100"), 14), "20260316");
  EXPECT_EQ(erptest::Records::Field(125, *kopfVon("L200"), 14), "20260320");
  // A stored invoice whose header alone changed is saved (the date).
  ASSERT_EQ(Lauf(oeffnen + "enter 125014=20260318\nevent 1 field 125014\nevent 1030\nevent 110\n"), 0);
  EXPECT_EQ(erptest::Records::Field(125, *kopfVon("L100"), 14), "20260318");
}

TEST_F(Pruefen, SupplierOfACheckedInvoice) {
  Stammdaten();
  recs.Rec(100, {{3, "L200"}});
  ASSERT_EQ(Lauf(Script("RE-C", "event 458\nevent 1030\n")), 0);
  auto kopfVon = [&](const char* lief) { return recs.Find(125, 3, {{13, "RE-C"}, {10, lief}}); };
  ASSERT_TRUE(kopfVon("L100"));
  ASSERT_EQ(erptest::Records::Field(125, *kopfVon("L100"), 7), "40");
  struct Fall {
    const char* antwort;
    long koepfe;
  };
  // Q751010 refused: the supplier stays. Confirmed: the checked invoice is
  // left as it is and a new one of the same number is made for L200
  // (Q751009 is not asked then).
  const Fall faelle[] = {{"no", 1}, {"yes", 2}};
  for (const auto& f : faelle) {
    ASSERT_EQ(Lauf(std::string("enter 1=\"RE-C\"\nevent 1 field 1\nenter 125010=L200\nevent 1 field 125010\n"
                               "box Q751010 ") +
                   f.antwort + "\nevent 1030\nbox Q751011 yes\nevent 110\n"),
              0);
    EXPECT_EQ(recs.Count(125), f.koepfe) << f.antwort << ::testing::PrintToString(Keys());
    EXPECT_EQ(erptest::Records::Field(125, *kopfVon("L100"), 7), "40") << f.antwort;
  }
  EXPECT_FALSE(Gezeigt("Q751009")) << ::testing::PrintToString(Keys());
  auto neu = kopfVon("L200");
  ASSERT_TRUE(neu);
  EXPECT_EQ(erptest::Records::Field(125, *neu, 7), "10");
}

TEST_F(Pruefen, StoredUncheckedInvoiceCheckedLaterBooksItsFullAmount) {
  Stammdaten();
  ASSERT_EQ(Lauf(Script("RE-U", "enter 125028=74.00\nevent 1 field 125028\nevent 1030\n")), 0);
  EXPECT_DOUBLE_EQ(Umsatz(), 0);
  ASSERT_EQ(Lauf("enter 1=\"RE-U\"\nevent 1 field 1\nevent 458\nevent 1030\nevent 110\n"), 0);
  auto kopf = recs.All(125);
  ASSERT_EQ(kopf.size(), 1u);
  EXPECT_EQ(erptest::Records::Field(125, kopf[0], 7), "40") << ::testing::PrintToString(Keys());
  EXPECT_DOUBLE_EQ(Umsatz(), erptest::Records::Number(125, kopf[0], 28));
  EXPECT_GT(Umsatz(), 0);
}

TEST_F(Pruefen, EndOfTheProgramAsksOnlyWithAbboFragenAndUnsavedChanges) {
  Stammdaten();
  auto fragen = [&] {
    auto k = Keys();
    return std::count(k.begin(), k.end(), std::string("Q751001"));
  };
  // A new invoice with positions taken over asks; answered yes, nothing is
  // written.
  co.Ini("PURINV.INI", "[PURINV]\nAbboFragen=1\n");
  std::string neu = Script("RE-F", "");
  neu += "box Q751001 yes\n";
  ASSERT_EQ(Lauf(neu), 0);
  EXPECT_EQ(fragen(), 1) << ::testing::PrintToString(Boxen());
  EXPECT_EQ(recs.Count(125), 0);
  EXPECT_EQ(recs.Count(128), 0);
  co.Ini("PURINV.INI", "[PURINV]\n");
  ASSERT_EQ(Lauf(Script("RE-E", "event 1030\n")), 0);
  auto datum = [&] { return erptest::Records::Field(125, *recs.Find(125, 3, {{13, "RE-E"}, {10, "L100"}}), 14); };
  const std::string oeffnen = "enter 1=\"RE-E\"\nevent 1 field 1\n";
  const std::string datumNeu = "enter 125014=20260319\nevent 1 field 125014\n";
  struct Fall {
    const char* name;
    bool abboFragen;
    std::string eingabe;
    long fragen;
  };
  // Ending without AbboFragen never asks; with it, a header changed on the
  // stored invoice asks (although no position is to be written), an
  // untouched invoice does not.
  const Fall faelle[] = {
      {"off, changed", false, oeffnen + datumNeu + "event 110\n", 0},
      {"on, untouched", true, oeffnen + "event 110\n", 0},
      {"on, changed, yes", true, oeffnen + datumNeu + "event 110\nbox Q751001 yes\n", 1},
      {"on, position in the detail changed", true,
       oeffnen + "event 12 field 31 third 0\nevent 10 level 2\nenter 128087=X\nevent 1 field 128087 level 2\n"
                 "event 110 level 2\nbox Q751001 yes\n",
       1},
  };
  for (const auto& f : faelle) {
    co.Ini("PURINV.INI", f.abboFragen ? "[PURINV]\nAbboFragen=1\n" : "[PURINV]\n");
    const auto vorher = fragen();
    ASSERT_EQ(Lauf(f.eingabe), 0) << f.name;
    EXPECT_EQ(fragen() - vorher, f.fragen) << f.name << ::testing::PrintToString(Keys());
    EXPECT_EQ(datum(), "20260316") << f.name << ": nothing saved";
  }
  // Answered no: the dialog goes on and the invoice can still be saved.
  co.Ini("PURINV.INI", "[PURINV]\nAbboFragen=1\n");
  ASSERT_EQ(Lauf(oeffnen + datumNeu + "event 110\nbox Q751001 no\nevent 1030\nevent 110\n"), 0);
  EXPECT_EQ(datum(), "20260319");
}

TEST_F(Pruefen, TotalsDialogWithTwoTaxRatesCorrectsTheChosenRate) {
  co.Ini("PURINV.INI", "[PURINV]\nMultiSteuer=1\n");
  Stammdaten("2");
  // T-1 48.00 at 19 % (tax 9.12), T-2 25.00 at 7 % (tax 1.75): net 73.00,
  // gross 83.87. List row 1 is the 7 % rate; its net amount becomes 30.00:
  // the invoice net 78.00, the tax 0.35 more, the gross 89.22.
  const std::string dialog = "event 463\nevent 10 level 2\nevent 12 field 74 third 1 level 2\n";
  ASSERT_EQ(Lauf(Script("RE-M", dialog + "enter 260030=30.00\nevent 1 field 260030 level 2\nend level 2\n"
                                         "event 1030\n")),
            0);
  auto kopf = recs.Find(125, 3, {{13, "RE-M"}, {10, "L100"}});
  ASSERT_TRUE(kopf) << ::testing::PrintToString(Boxen());
  EXPECT_TRUE(Boxen().empty()) << ::testing::PrintToString(Boxen());
  EXPECT_EQ(recs.Count(128), 2);
  EXPECT_DOUBLE_EQ(erptest::Records::Number(125, *kopf, 28), 78);
  EXPECT_NEAR(erptest::Records::Number(125, *kopf, 23), 89.22, 1e-9) << *kopf;
  EXPECT_EQ(erptest::Records::Field(125, *kopf, 7), "20");
}

}  // namespace
