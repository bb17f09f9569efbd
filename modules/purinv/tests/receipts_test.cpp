// Scripted users on menu 751 who take goods receipts into the invoice: by
// receipt document number over two delivery notes (PURINV_3_GAL) with one
// position taken out again before saving, by the header order number in
// receipt mode (automatic take-over of the marked rows), and the refusals
// of the receipt loop; the check before writing, the position reset, the
// price refresh and the part master prices on a stored invoice. Also the
// selection ranges and date helpers.
#include <algorithm>
#include <memory>

#include "fixture.h"
#include "runlib/dbs.h"
#include "runlib/script.h"

using purinvtest::Programm;
namespace ff = frame::fields;

namespace {

class Eingang : public Programm {
 protected:
  // Supplier L100 with order 4711: position 1 (part T-1) received on
  // delivery note WE-1, position 2 (T-2) on WE-2, ten pieces each, both
  // positions at state 40. Supplier L200 with order 4800 received on WE-9.
  void Stammdaten() {
    Steuertabelle();
    recs.Rec(100, {{3, "L100"}});
    recs.Rec(100, {{3, "L200"}});
    for (const char* teil : {"T-1", "T-2", "T-9"}) {
      recs.Rec(6, {{1, " "}, {3, teil}, {13, "ST"}, {23, "1"}});
      recs.Rec(104, {{1, teil}, {16, "1"}, {17, "3400"}});
      recs.Rec(27, {{1, teil}, {7, "ST"}});
      recs.Rec(24, {{3, teil}, {4, "L1"}});
    }
    recs.Rec(106, {{2, "E"}, {3, "4711"}, {4, "L100"}, {45, "1"}, {47, "EUR"}, {56, "20"}});
    recs.Rec(106, {{2, "E"}, {3, "4800"}, {4, "L200"}, {45, "1"}, {47, "EUR"}, {56, "20"}});
    struct P {
      const char* best;
      const char* pos;
      const char* teil;
      const char* lief;
      const char* we;
      const char* bew;
    };
    const P ps[] = {{"4711", "1", "T-1", "L100", "WE-1", "1001"},
                    {"4711", "2", "T-2", "L100", "WE-2", "1002"},
                    {"4800", "1", "T-9", "L200", "WE-9", "1009"}};
    for (const auto& p : ps) {
      recs.Rec(107, {{2, "E"}, {3, p.best}, {4, "5"}, {5, p.pos}, {6, "0"}, {7, p.lief}, {8, p.teil}, {14, "40"},
                     {45, "1"}, {57, "1"}, {58, "4.80"}, {59, "4.80"}, {76, "1"}, {77, "1"}});
      recs.Rec(23, {{9, "E"}, {11, p.best}, {12, p.pos}, {40, "0"}, {33, "ST"}, {34, "1"}, {35, "ST"}, {22, "10"},
                    {25, "10"}});
      recs.Rec(22, {{1, " "}, {2, "20260310"}, {5, p.teil}, {6, "L1"}, {7, "WE"}, {10, p.bew}, {11, "1"}, {16, p.lief},
                    {18, "E"}, {19, p.best}, {20, p.pos}, {24, "10"}, {28, "ST"}, {29, "1"}, {30, "ST"},
                    {31, "4.80"}, {32, "1"}, {33, "48"}, {51, "X"}, {53, p.we}, {69, "0"}});
    }
    recs.SetParameter("NK750RE", " 0000000   0000001   9999999");
  }
  std::string Kopf(const std::string& nummer, const std::string& lief = "L100") {
    return "enter 1=\"" + nummer + "\"\nevent 1 field 1\nenter 125014=20260316 125072=" + lief +
           "\nevent 1 field 125014\nevent 1111\n";
  }
  int Lauf(const std::string& script) { return co.Run("PURINV", {.menu = "751"}, script); }
  double Feld(long rt, const std::vector<std::pair<long, std::string>>& schl, long feld, long index = 1) {
    auto s = recs.Find(rt, index, schl);
    return s ? erptest::Records::Number(rt, *s, feld) : -1;
  }
  double Berechnet(const char* best, const char* pos) {
    return Feld(107, {{2, "E"}, {3, best}, {4, "5"}, {5, pos}, {6, "0"}}, 91);
  }
  double WeBerechnet(const char* bew) { return Feld(22, {{7, "WE"}, {10, bew}, {11, "1"}}, 73, 4); }
  std::vector<std::string> BoxKeys() {
    std::vector<std::string> v;
    for (const auto& b : co.Captured("box")) v.push_back(b.data.at("key"));
    return v;
  }
  // A program object of its own application holding the stored invoice.
  struct Offen {
    long h = 0;
    std::unique_ptr<rt::ApplScope> scope;
    std::unique_ptr<SCPURINV> p;
  };
  Offen Oeffnen(const std::string& nummer) {
    Offen o;
    o.h = co.App("PURINV", {.menu = "751"});
    rt::SetInputScript(o.h, "box Q751016 yes\n");
    o.scope = std::make_unique<rt::ApplScope>(o.h);
    o.p = std::make_unique<SCPURINV>();
    SCPURINV& p = *o.p;
    p.appl = static_cast<unsigned long>(o.h);
    EXPECT_EQ(p.startVorbereiten(), 0);
    p.MuStNeu();
    EXPECT_TRUE(p.initRech("ALL"));
    p.setToScs(255, p.pf125_13a, nummer.c_str());
    p.aktFeld = 1;
    EXPECT_EQ(p.feldRechNr(), 0);
    EXPECT_EQ(p.rechGespeichert, 1) << ::testing::PrintToString(Boxen());
    return o;
  }
  // The invoice RE-S of order 4711 (two positions, a surcharge on the first).
  void Gespeichert(const std::string& nummer) {
    Stammdaten();
    recs.Rec(110, {{2, "E"}, {3, "4711"}, {4, "5"}, {5, "1"}, {6, "0"}, {7, "1"}, {15, "ZU1"}, {17, "+"},
                   {18, "3"}, {26, "2.00"}, {27, "2.00"}});
    ASSERT_EQ(Lauf(Kopf(nummer) + "enter 11=4711\nevent 1 field 11\nevent 1030\nevent 110\n"), 0);
    ASSERT_EQ(recs.Count(128), 2) << ::testing::PrintToString(Boxen());
  }
  static std::vector<std::string> Updates(SCPURINV& p) {
    std::vector<std::string> v;
    for (long u = 0; u < p.UPDA.row_count(); ++u)
      v.push_back(p.UPDA.row(u).get_data(0).str() + "/" + p.UPDA.row(u).get_data(1).str());
    std::sort(v.begin(), v.end());
    return v;
  }
  // Whether a box with the key was shown after the first `ab` boxes.
  bool Gezeigt(const std::string& key, size_t ab = 0) {
    auto k = BoxKeys();
    return std::find(k.begin() + static_cast<long>(std::min(ab, k.size())), k.end(), key) != k.end();
  }
};

TEST_F(Eingang, PriceCheckFieldsAreProtectedUntilReceiptsAreLoaded) {
  Stammdaten();
  auto fehler = [&] {
    std::string t;
    for (const auto& e : co.Captured("script-error")) t += e.text + "\n";
    return t;
  };
  // Before a selection the correction fields refuse an entry; after WE-1 is
  // loaded they take one, and the exchange rate of the mask is a field.
  const std::string s = "enter 128551=5\nevent 1 field 128551\n"
                        "enter 525=\"WE-1\"\nevent 1 field 525\n"
                        "enter 128551=5\nevent 1 field 128551\n"
                        "enter 125519=1.2\nevent 1 field 125519\nevent 110\n";
  ASSERT_EQ(co.Run("PURINV", {.menu = "745"}, s), 0);
  const std::string f = fehler();
  EXPECT_NE(f.find("line 1: field 128551"), std::string::npos) << f;
  EXPECT_EQ(f.find("line 5"), std::string::npos) << f;
  EXPECT_EQ(f.find("125519"), std::string::npos) << f;
  std::string d;
  for (const auto& c : co.Captured("dialog")) d += c.text + "\n";
  EXPECT_NE(d.find("event 1 field 125519"), std::string::npos) << d;
}

}  // namespace

TEST_F(Eingang, TwoDeliveryNotesOnePositionTakenOutAgain) {
  Stammdaten();
  // WE-1 into the delivery list and over; WE-2 likewise; the WE-2 position
  // selected in PURINV_3_RAL and taken out (454); save.
  EXPECT_EQ(Lauf(Kopf("RE-W1") +
                 "enter 25=WE-1\nevent 1 field 25\nevent 1 field 27 third 0\nevent 451\n"
                 "enter 25=WE-2\nevent 1 field 25\nevent 1 field 27 third 0\nevent 451\n"
                 "event 1 field 28 third 0\nevent 454\nevent 1030\nevent 110\n"),
            0);
  ASSERT_EQ(recs.Count(125), 1) << ::testing::PrintToString(Boxen());
  EXPECT_EQ(Boxen(), std::vector<std::string>{});
  auto pos = recs.All(128);
  ASSERT_EQ(pos.size(), 1u) << ::testing::PrintToString(Boxen());
  EXPECT_EQ(ff::TrimBlanks(SCString(erptest::Records::Field(128, pos[0], 7))), "WE-1");
  EXPECT_EQ(ff::TrimBlanks(SCString(erptest::Records::Field(128, pos[0], 19))), "T-1");
  EXPECT_DOUBLE_EQ(erptest::Records::Number(128, pos[0], 59), 10);
  // Invoiced quantities: order position 1 and receipt 1001 carry it, the
  // position taken out left order position 2 and receipt 1002 untouched.
  EXPECT_DOUBLE_EQ(Berechnet("4711", "1"), 10);
  EXPECT_DOUBLE_EQ(Berechnet("4711", "2"), 0);
  EXPECT_DOUBLE_EQ(WeBerechnet("1001"), 10);
  EXPECT_DOUBLE_EQ(WeBerechnet("1002"), 0);
}

TEST_F(Eingang, ReceiptModeTakesTheMarkedRowsOfTheOrder) {
  Stammdaten();
  co.Ini("PURINV.INI", "[PURINV]\nBestNrSummen=1\n");
  EXPECT_EQ(Lauf(Kopf("RE-W2") + "enter 11=4711\nevent 1 field 11\nevent 1030\nevent 110\n"), 0);
  ASSERT_EQ(recs.Count(125), 1) << ::testing::PrintToString(Boxen());
  EXPECT_EQ(recs.Count(128), 2) << ::testing::PrintToString(Boxen());
  EXPECT_DOUBLE_EQ(Berechnet("4711", "1"), 10);
  EXPECT_DOUBLE_EQ(Berechnet("4711", "2"), 10);
  EXPECT_DOUBLE_EQ(WeBerechnet("1001"), 10);
  EXPECT_DOUBLE_EQ(WeBerechnet("1002"), 10);
}

TEST_F(Eingang, RefusedSelections) {
  struct Fall {
    const char* name;
    const char* eingabe;
    const char* meldung;
  };
  const Fall faelle[] = {
      // A receipt of another supplier by order number: the entry is repeated.
      {"fremder Lieferant",
       "enter 25=WE-1\nevent 1 field 25\nenter 25=\"\"\nevent 1 field 25\nenter 26=4800\nevent 1 field 26\n",
       "F751029"},
      // A receipt document number nobody received on.
      {"kein Eingang", "enter 25=WE-7\nevent 1 field 25\n", "F751028"},
      // An order without receipts.
      {"Bestellung ohne Eingang", "enter 26=4999\nevent 1 field 26\n", "F751028"},
  };
  Stammdaten();
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    const size_t ab = BoxKeys().size();
    EXPECT_EQ(Lauf(Kopf("RE-X") + f.eingabe + "event 1031\nevent 110\n"), 0);
    EXPECT_TRUE(Gezeigt(f.meldung, ab)) << ::testing::PrintToString(Boxen());
    EXPECT_EQ(recs.Count(128), 0);
    EXPECT_EQ(recs.Count(125), 0);
  }
}

TEST_F(Eingang, DeliveryListResetGivesBackUsageCounts) {
  Stammdaten();
  SCPURINV& p = Start("751");
  p.setToScs(125, 72, "L100");
  p.setToScs(255, 800, "WE-1");
  p.interaktiv = 0;
  ASSERT_EQ(p.wareneingangAuswahl(true, 25), 0) << ::testing::PrintToString(Boxen());
  ASSERT_EQ(p.STL_GAL.row_count(), 1);
  ASSERT_EQ(p.BST.row_count(), 1);
  p.aktListe = 3;
  p.aktGutZeile = 4;
  ASSERT_EQ(p.uebernahmeStart(3), 0);
  ASSERT_EQ(p.STL_RAL.row_count(), 1);
  ASSERT_EQ(p.STL_REM.row_count(), 1);
  const long re = ff::WholeNumber(p.STL_RAL.row(0).get_data(1));
  const long bp = ff::WholeNumber(p.STL_RAL.row(0).get_data(0));
  const long vorherRE = ff::WholeNumber(p.RE.row(re).get_data(0));
  const long vorherBP = ff::WholeNumber(p.BP.row(bp).get_data(0));
  ASSERT_EQ(p.initLiefersch(3, 4, 2, p.TXR_K, "", 0), 1);
  EXPECT_EQ(p.STL_GAL.row_count(), 0);
  EXPECT_EQ(p.STL_RAL.row_count(), 0);
  EXPECT_EQ(p.STL_REM.row_count(), 1) << "the invoice keeps its position";
  EXPECT_EQ(ff::WholeNumber(p.RE.row(re).get_data(0)), vorherRE - 1);
  EXPECT_EQ(ff::WholeNumber(p.BP.row(bp).get_data(0)), vorherBP - 1);
  // The same delivery note again: the position already in the invoice comes
  // back into PURINV_3_RAL with its usage count.
  p.setToScs(255, 820, "");
  ASSERT_EQ(p.wareneingangAuswahl(true, 25), 0);
  EXPECT_EQ(p.STL_GAL.row_count(), 1);
  EXPECT_EQ(p.STL_RAL.row_count(), 1);
  EXPECT_EQ(ff::WholeNumber(p.RE.row(re).get_data(0)), vorherRE);
  // A BST row with a broken count fails before any list is touched.
  p.BST.row(0).set_data(0, "-1");
  EXPECT_EQ(p.initLiefersch(3, 4, 2, p.TXR_K, "", 0), 0);
  EXPECT_EQ(p.STL_GAL.row_count(), 1);
}

TEST_F(Eingang, SelectionRangesAndDates) {
  SCPURINV& p = Start("751");
  p.GV_woche = "2612";
  p.initSelektion();
  EXPECT_EQ(ff::MidPadded(p.dd255satz, 1144, 2), "00");
  EXPECT_EQ(ff::MidPadded(p.dd255satz, 1146, 2), "99");
  EXPECT_EQ(ff::MidPadded(p.dd255satz, 1110, 6), "202612");
  EXPECT_TRUE(ff::IsBlank(ff::MidPadded(p.dd255satz, 1116, 8)));
  EXPECT_TRUE(ff::IsBlank(ff::MidPadded(p.dd255satz, 1124, 6)));
  EXPECT_EQ(static_cast<unsigned char>(ff::CharAt(p.dd255satz, 1025)), 254);
  EXPECT_TRUE(ff::IsBlank(ff::MidPadded(p.dd255satz, 1082, 3))) << "no bound runs into the next";
  // A position inside every range passes; one part number above the upper
  // bound does not, one equal to it does.
  p.setToScs(128, 19, "T-1");
  p.setToScs(107, 14, "40");
  p.SetToDOUBLE(107, 5, 1);
  EXPECT_EQ(p.pruefSelektion(), 1);
  ff::OverwriteAt(p.dd255satz, 1025, ff::FitLeft("T-0", 25));
  EXPECT_EQ(p.pruefSelektion(), 0);
  ff::OverwriteAt(p.dd255satz, 1025, ff::FitLeft("T-1", 25));
  EXPECT_EQ(p.pruefSelektion(), 1);
  ff::OverwriteAt(p.dd255satz, 1146, "30");
  EXPECT_EQ(p.pruefSelektion(), 0) << "state 40 above the upper bound 30";
  struct Fall {
    char seite;
    const char* von;
    const char* bis;
    long ergebnis;
    const char* vonDanach;
    const char* bisDanach;
    const char* meldung;
  };
  const Fall faelle[] = {{'V', "B", "A", 1, "B", "B", "M000012"},
                         {'B', "B", "A", 1, "A", "A", "M000013"},
                         {'V', "A", "A", 0, "A", "A", ""},
                         {'X', "B", "A", 0, "B", "A", ""}};
  for (const auto& f : faelle) {
    const size_t ab = Boxen().size();
    ff::OverwriteAt(p.dd255satz, 2000, f.von);
    ff::OverwriteAt(p.dd255satz, 2001, f.bis);
    EXPECT_EQ(p.pruefBereich(f.seite, 2000, 2001, 1), f.ergebnis);
    EXPECT_EQ(ff::MidPadded(p.dd255satz, 2000, 1), f.vonDanach);
    EXPECT_EQ(ff::MidPadded(p.dd255satz, 2001, 1), f.bisDanach);
    auto alle = Boxen();
    std::vector<std::string> k(alle.begin() + static_cast<long>(ab), alle.end());
    if (*f.meldung) EXPECT_EQ(k, std::vector<std::string>{std::string(f.meldung) + ":"});
    else EXPECT_TRUE(k.empty());
  }
  // Dates out of order, weeks in order: kind W leaves them.
  ff::OverwriteAt(p.dd255satz, 1088, "20260320");
  ff::OverwriteAt(p.dd255satz, 1102, "20260310");
  ff::OverwriteAt(p.dd255satz, 1096, "202610");
  ff::OverwriteAt(p.dd255satz, 1110, "202612");
  EXPECT_EQ(p.pruefDatumBereich('V', 'W', 1088, 1102, 1096, 1110), 0);
  EXPECT_EQ(p.pruefDatumBereich('V', 'T', 1088, 1102, 1096, 1110), 1);
  EXPECT_EQ(ff::MidPadded(p.dd255satz, 1102, 8), "20260320");
  EXPECT_EQ(ff::MidPadded(p.dd255satz, 1110, 6), "202610");
  EXPECT_EQ(p.wocheZuDatum("999999"), "99999999");
  EXPECT_EQ(p.datumZuWoche("00000000"), "000000");
  EXPECT_EQ(p.datumZuWoche("20260316"), "202612");
  EXPECT_EQ(p.datumZuWoche(p.wocheZuDatum("202612")), "202612");
  p.GV_datum = "20260316";
  SCString s = p.insZeitStempel("$MR");
  EXPECT_EQ(s.Left(11), "$MR20260316");
  EXPECT_EQ(s.GetLength(), 17);
}

TEST_F(Eingang, PositionTakenOffAStoredInvoiceTakesItsStoredLinks) {
  Stammdaten();
  // A surcharge line on order position 1: it becomes a link of position 1.
  recs.Rec(110, {{2, "E"}, {3, "4711"}, {4, "5"}, {5, "1"}, {6, "0"}, {7, "1"}, {15, "ZU1"}, {17, "+"}, {18, "3"},
                 {26, "2.00"}, {27, "2.00"}});
  ASSERT_EQ(Lauf(Kopf("RE-L1") + "enter 11=4711\nevent 1 field 11\nevent 1030\nevent 110\n"), 0);
  ASSERT_EQ(recs.Count(128), 2) << ::testing::PrintToString(Boxen());
  auto positionsLinks = [&] {
    long n = 0;
    for (const auto& l : recs.All(129))
      if (erptest::Records::Number(129, l, 45) != 0) ++n;
    return n;
  };
  ASSERT_EQ(positionsLinks(), 1);
  const long alle = recs.Count(129);
  // Open it again, take position 1 (first row of PURINV_4_REM) off, save.
  EXPECT_EQ(Lauf("enter 1=\"RE-L1\"\nevent 1 field 1\nevent 1 field 31 third 0\nevent 1454\nevent 1030\nevent 110\n"),
            0);
  EXPECT_EQ(recs.Count(128), 1) << ::testing::PrintToString(Boxen());
  EXPECT_EQ(positionsLinks(), 0);
  EXPECT_EQ(recs.Count(129), alle - 1);
  EXPECT_DOUBLE_EQ(Berechnet("4711", "1"), 0);
  EXPECT_DOUBLE_EQ(Berechnet("4711", "2"), 10);
}

TEST_F(Eingang, CheckBeforeWritingListsEveryChange) {
  Gespeichert("RE-S1");
  Offen o = Oeffnen("RE-S1");
  SCPURINV& p = *o.p;
  ASSERT_EQ(p.RE.row_count(), 2);
  EXPECT_EQ(Boxen(), std::vector<std::string>{}) << "opened without a complaint";
  // Unchanged: nothing to write.
  EXPECT_EQ(p.testRech(2, 1030), 0);
  EXPECT_TRUE(Updates(p).empty());
  // Position 1 changed, its link changed, a new link of position 1;
  // position 2 taken off.
  long bp = 0, re = 0;
  ASSERT_TRUE(p.getRows(0, 2, bp, re));
  ASSERT_TRUE(p.getRePos("ALLES", bp, re));
  p.setToScs(128, 70, "20260401");
  ASSERT_TRUE(p.RE.row(re).set_data(1, 0, p.b128));
  const long verkn = p.getL(128, 97);
  long link = -1;
  for (long j = 0; j < p.D129.row_count() && link < 0; ++j) {
    long jj = j;
    ASSERT_GE(p.getD129(jj, "", ""), 0);
    if (p.getL(129, 45) == verkn) link = j;
  }
  ASSERT_GE(link, 0);
  p.SetToDOUBLE(129, 63, 3);
  ASSERT_GE(p.setArrayD129(link, -1, ""), 0);
  p.SetToDOUBLE(129, 46, 2);
  ASSERT_GE(p.setArrayD129(-1, 0, ""), 0);
  long bp2 = 0, re2 = 0;
  ASSERT_TRUE(p.getRows(1, 2, bp2, re2));
  ASSERT_TRUE(p.getRePos("ALLES", bp2, re2));
  ASSERT_TRUE(p.anzVerw(-1, bp2, re2));
  ASSERT_TRUE(p.loePos(1, 2));
  // Down-payment lines: a new one, a stored one whose amount went to 0, a
  // stored one changed, a stored one unchanged, a new one of amount 0.
  p.b139 = ff::BlankRecord(139);
  long q = p.ANZb.insert_row(-1);
  ASSERT_TRUE(p.ANZb.row(q).set_data(0, 0, p.b139));
  ASSERT_TRUE(p.ANZb.row(q).set_data(0, 1, p.b139));
  struct Zeile {
    const char* isn;
    double betrag, gespeichert;
  };
  const Zeile zeilen[] = {{"0", 50, 50}, {"7", 0, 20}, {"8", 30, 20}, {"9", 20, 20}, {"0", 0, 0}};
  for (const auto& z : zeilen) {
    SCString alt = ff::BlankRecord(140), neu = ff::BlankRecord(140);
    ff::PutField(alt, 140, 18, SCString(std::to_string(z.gespeichert)));
    ff::PutField(neu, 140, 18, SCString(std::to_string(z.betrag)));
    long r = p.ANZ.insert_row(-1);
    ASSERT_TRUE(p.ANZ.row(r).set_data(0, 0, neu));
    ASSERT_TRUE(p.ANZ.row(r).set_data(0, 1, alt));
    ASSERT_TRUE(p.ANZ.row(r).set_data(1, z.isn));
    ASSERT_TRUE(p.ANZ.row(r).set_data(2, 0, ff::BlankRecord(140)));
    ASSERT_TRUE(p.ANZ.row(r).set_data(3, SCString(std::to_string(q))));
  }
  EXPECT_EQ(p.testRech(2, 1030), 1);
  EXPECT_EQ(Updates(p), (std::vector<std::string>{"128/1", "128/4", "129/2", "129/4", "140/1", "140/2", "140/4"}));
  // The new line is numbered after the stored ones.
  EXPECT_EQ(ff::FieldNumber(p.ANZ.row(0).get_data(0, 0), 140, 4), 1);
}

TEST_F(Eingang, ResetPositionsAndRefreshPricesFromTheOrders) {
  Gespeichert("RE-S2");
  Offen o = Oeffnen("RE-S2");
  SCPURINV& p = *o.p;
  // Position 1: invoiced price and quantity changed, state checked.
  long bp = 0, re = 0;
  ASSERT_TRUE(p.getRows(0, 2, bp, re));
  ASSERT_TRUE(p.getRePos("ALLES", bp, re));
  p.SetToDOUBLE(128, 51, 9.99);
  p.SetToDOUBLE(128, 62, 4);
  ASSERT_TRUE(p.RE.row(re).set_data(1, 0, p.b128));
  EXPECT_EQ(p.positionenZuruecksetzen(), 0);
  ASSERT_TRUE(p.getRePos("ALLES", bp, re));
  EXPECT_EQ(p.getS(128, 2), "10");
  EXPECT_DOUBLE_EQ(p.getD(128, 51), p.getD(128, 47));
  EXPECT_DOUBLE_EQ(p.getD(128, 62), p.getD(128, 59));
  EXPECT_EQ(p.RE.row(re).get_data(4), "0");
  // The order price of position 2 rises to 5.20: the refresh takes it into
  // the stored position.
  SCString such = erptest::KeyRecord(107, {{2, "E"}, {3, "4711"}, {4, "5"}, {5, "2"}, {6, "0"}});
  long i107 = 0;
  ASSERT_TRUE(p.DbsSelectChk(such, 107, 0, 1, i107));
  ASSERT_EQ(p.dbStatus, 0);
  ff::PutField(such, 107, 58, "5.20");
  ASSERT_TRUE(p.DbsUpdateChk(such, 107, i107));
  EXPECT_EQ(p.HolePreisNeuBELS(), 1) << ::testing::PrintToString(Boxen());
  ASSERT_TRUE(p.getRows(1, 2, bp, re));
  EXPECT_DOUBLE_EQ(ff::FieldNumber(p.RE.row(re).get_data(1, 0), 128, 47), 5.20);
  auto pos = recs.All(128);
  ASSERT_EQ(pos.size(), 2u);
  EXPECT_DOUBLE_EQ(erptest::Records::Number(128, pos[1], 47), 5.20);
  EXPECT_DOUBLE_EQ(erptest::Records::Number(128, pos[1], 51), 5.20);
  // A checked invoice refuses the refresh.
  p.setToScs(125, 7, "40");
  EXPECT_EQ(p.HolePreisNeuBELS(), 0);
  EXPECT_EQ(Boxen().back().substr(0, 7), "F751057");
}

TEST_F(Eingang, PartMasterPricesFromACheckedPosition) {
  Gespeichert("RE-S3");
  Offen o = Oeffnen("RE-S3");
  SCPURINV& p = *o.p;
  struct Fall {
    long tss;
    const char* s14;
    const char* s15;
    double preis14, preis15;
  };
  // Gross 6.00, net 5.00 on the position; the part starts at 1.00 / 2.00.
  const Fall faelle[] = {{3, "*", "*", 6, 5}, {0, "NETTO", "*", 5, 2}, {0, "*", "BRUTTO", 1, 6}, {0, "*", "*", 1, 2}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.tss);
    SCString t27 = erptest::KeyRecord(27, {{1, "T-1"}});
    long i27 = 0;
    ASSERT_TRUE(p.DbsSelectChk(t27, 27, 0, 1, i27));
    ASSERT_EQ(p.dbStatus, 0);
    ff::PutField(t27, 27, 14, "1");
    ff::PutField(t27, 27, 15, "2");
    ASSERT_TRUE(p.DbsUpdateChk(t27, 27, i27));
    long bp = 0, re = 0;
    ASSERT_TRUE(p.getRows(0, 2, bp, re));
    ASSERT_TRUE(p.getRePos("ALLES", bp, re));
    p.isn128 = ff::WholeNumber(p.RE.row(re).get_data(2));
    p.setToScs(128, 2, "40");
    p.SetToDOUBLE(128, 57, 6);
    p.SetToDOUBLE(128, 105, 5);
    p.einPreisTSS = f.tss;
    p.einPreisTSS14 = f.s14;
    p.einPreisTSS15 = f.s15;
    EXPECT_EQ(p.PreisTSS(4), 0) << ::testing::PrintToString(Boxen());
    auto teil = recs.Find(27, 1, {{1, "T-1"}});
    ASSERT_TRUE(teil);
    EXPECT_DOUBLE_EQ(erptest::Records::Number(27, *teil, 14), f.preis14);
    EXPECT_DOUBLE_EQ(erptest::Records::Number(27, *teil, 15), f.preis15);
  }
  // A credit note changes no part price.
  p.gutschrift = 1;
  p.einPreisTSS = 3;
  p.einPreisTSS14 = "*";
  p.einPreisTSS15 = "*";
  EXPECT_EQ(p.PreisTSS(4), 0);
  auto teil = recs.Find(27, 1, {{1, "T-1"}});
  EXPECT_DOUBLE_EQ(erptest::Records::Number(27, *teil, 14), 1);
}

TEST_F(Eingang, PriceCheckProgramSelectsTheReceiptsOfADeliveryNote) {
  Stammdaten();
  SCPURINV& p = Start("745");
  ASSERT_EQ(p.pgmNr, 745);
  ASSERT_TRUE(p.initRech("ALL"));
  p.setToScs(255, 800, "WE-1");
  p.aktFeld = 525;
  ASSERT_EQ(p.feldWE25(), 0) << ::testing::PrintToString(Boxen());
  EXPECT_EQ(p.STL_GAL.row_count(), 1);
  EXPECT_EQ(ff::TrimBlanks(p.getS(125, 72)), "L100") << "the receipt's supplier";
  EXPECT_EQ(p.aktListe, 3);
  EXPECT_EQ(ff::TrimBlanks(p.getS(128, 19)), "T-1") << "the first row in the buffers";
  EXPECT_EQ(Boxen(), std::vector<std::string>{});
  // A delivery note of another supplier on the same invoice: refused, and
  // nothing is left to check.
  p.setToScs(255, 800, "WE-9");
  ASSERT_EQ(p.feldWE25(), 0);
  EXPECT_EQ(p.STL_GAL.row_count(), 0);
  auto b = Boxen();
  ASSERT_EQ(b.size(), 2u) << ::testing::PrintToString(b);
  EXPECT_EQ(b[0], "F751041:L200|1009|L100");
  EXPECT_EQ(b[1].substr(0, 7), "F751028");
}

TEST_F(Eingang, PositionsWithoutOrderAreWrittenAloneAndDeletedWhenTakenOff) {
  Gespeichert("RE-X1");
  Offen o = Oeffnen("RE-X1");
  SCPURINV& p = *o.p;
  // Both positions lose their order reference ("X"); the first is changed,
  // the second taken off.
  for (long r = 0; r < 2; ++r) {
    long bp = 0, re = 0;
    ASSERT_TRUE(p.getRows(r, 2, bp, re));
    for (long e = 0; e < 2; ++e) {
      SCString s = p.RE.row(re).get_data(1, e);
      ff::PutField(s, 128, 10, "X");
      if (r == 0 && e == 0) ff::PutField(s, 128, 70, "20260402");
      ASSERT_TRUE(p.RE.row(re).set_data(1, e, s));
    }
  }
  long bp = 0, re = 0;
  ASSERT_TRUE(p.getRows(1, 2, bp, re));
  ASSERT_TRUE(p.getRePos("ALLES", bp, re));
  ASSERT_TRUE(p.anzVerw(-1, bp, re));
  ASSERT_TRUE(p.loePos(1, 2));
  ASSERT_EQ(p.testRech(2, 1030), 1);
  EXPECT_EQ(Updates(p), (std::vector<std::string>{"128/1", "128/4"}));
  ASSERT_EQ(p.schreibRech(1, 1030, p.STL_REM.row_count()), 0) << ::testing::PrintToString(Boxen());
  auto pos = recs.All(128);
  ASSERT_EQ(pos.size(), 1u) << "the position taken off is deleted, not written back";
  EXPECT_EQ(erptest::Records::Field(128, pos[0], 70), "20260402");
  EXPECT_EQ(erptest::Records::Field(128, pos[0], 10), "X");
  // Without order reference no order position changes.
  EXPECT_DOUBLE_EQ(Berechnet("4711", "1"), 10);
  EXPECT_DOUBLE_EQ(Berechnet("4711", "2"), 10);
}

TEST_F(Eingang, RateAndCheckedStateGoIntoEveryPosition) {
  Gespeichert("RE-U1");
  Offen o = Oeffnen("RE-U1");
  SCPURINV& p = *o.p;
  auto pos = [&](long r) {
    long bp = 0, re = 0;
    EXPECT_TRUE(p.getRows(r, 2, bp, re));
    return p.RE.row(re).get_data(1, 0);
  };
  // A new rate of the header: every position and link takes it; a position
  // with a price-check state is checked again.
  for (long r = 0; r < 2; ++r) {
    long bp = 0, re = 0;
    ASSERT_TRUE(p.getRows(r, 2, bp, re));
    SCString s = p.RE.row(re).get_data(1, 0);
    ff::PutField(s, 128, 91, r == 0 ? "1" : "0");
    ASSERT_TRUE(p.RE.row(re).set_data(1, 0, s));
  }
  p.bM128 = pos(0);
  p.SetToDOUBLE(125, 19, 1.25);
  ASSERT_EQ(p.updaPosit("Kurs", 2, p.STLfld_REM), 1);
  for (long r = 0; r < 2; ++r) EXPECT_DOUBLE_EQ(ff::FieldNumber(pos(r), 128, 27), 1.25);
  EXPECT_EQ(ff::FieldText(pos(0), 128, 91), "2");
  EXPECT_EQ(ff::FieldText(pos(1), 128, 91), "0");
  for (long j = 0; j < p.D129.row_count(); ++j)
    EXPECT_DOUBLE_EQ(ff::FieldNumber(p.D129.row(j).get_data(0, 0), 129, 17), 1.25);
  // Checked: every position below 40 takes the header's state, date and
  // clerk, and its checked quantity goes to the order position.
  p.setToScs(125, 7, "40");
  ASSERT_EQ(p.updaShowStaZu("Geprueft", 2, p.STLfld_RAB, p.STLfld_RAL, p.STLfld_REM), 1);
  for (long r = 0; r < 2; ++r) {
    EXPECT_EQ(ff::FieldText(pos(r), 128, 2), "40");
    EXPECT_EQ(ff::TrimBlanks(ff::FieldText(pos(r), 128, 71)), "TST");
    long bp = 0, re = 0;
    ASSERT_TRUE(p.getRows(r, 2, bp, re));
    EXPECT_DOUBLE_EQ(ff::FieldNumber(p.BP.row(bp).get_data(1, 0), 107, 92), ff::FieldNumber(pos(r), 128, 62));
  }
  // Run again: nothing is booked twice.
  long bp = 0, re = 0;
  ASSERT_TRUE(p.getRows(0, 2, bp, re));
  const double vorher = ff::FieldNumber(p.BP.row(bp).get_data(1, 0), 107, 92);
  ASSERT_EQ(p.updaShowStaZu("Geprueft", 2, p.STLfld_RAB, p.STLfld_RAL, p.STLfld_REM), 1);
  EXPECT_DOUBLE_EQ(ff::FieldNumber(p.BP.row(bp).get_data(1, 0), 107, 92), vorher);
  // The transfer mark goes into every position.
  p.setToScs(125, 1, "X");
  ASSERT_EQ(p.updaShowStaZu("Status", 2, p.STLfld_RAB, p.STLfld_RAL, p.STLfld_REM), 1);
  EXPECT_EQ(ff::FieldText(pos(1), 128, 1), "X");
}

TEST_F(Eingang, LinkDefaultsFromThePartAndTheCostKind) {
  Stammdaten();
  SCPURINV& p = Start("751");
  p.kontenZuAb[1] = {"K-FR", "KS-FR", "KT-FR", "KA-FR", "", "", "2", "Z-FR"};
  p.kontenZuAb[3] = {"K-ZU", "KS-ZU", "", "", "", "1.Pos", "1", "Z-ZU"};
  struct Fall {
    const char* name;
    const char* teil;
    long art;
    const char* modus;
    const char* konto29;
    const char* steuer6;
    const char* kost38;
  };
  // T-1 has tax key 1 and account 3400 in record 104.
  const Fall faelle[] = {
      {"Teil", "T-1", 2, "", "3400", "1", ""},
      {"Teil, nur Konto", "T-1", 2, "konto", "3400", "", ""},
      {"ohne Teil: Fracht", "", 2, "", "K-FR", "2", "KS-FR"},
      {"ohne Teil: Zu/Ab erst ab 1. Position", "", 4, "", "", "1", ""},
      {"unbekannte Art", "", 5, "", "", "", ""},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    p.setToScs(129, 0, "");
    p.setToScs(110, 0, "");
    long r = p.ausTeilNach129(f.teil, "", f.modus);
    EXPECT_EQ(r, *f.teil ? 1 : 0);
    if (r != 1) p.ausZASNach129(f.art, f.modus);
    EXPECT_EQ(ff::TrimBlanks(p.getS(129, 29)), f.konto29);
    EXPECT_EQ(ff::TrimBlanks(p.getS(129, 6)), f.steuer6);
    EXPECT_EQ(ff::TrimBlanks(p.getS(129, 38)), f.kost38);
  }
  // Account identifiers: a program closing entry from its kind, an order
  // line from its surcharge record, a position from its part.
  p.setToScs(129, 0, "");
  p.setToScs(129, 47, "U");
  p.setToScs(129, 78, "2");
  EXPECT_EQ(ff::TrimBlanks(p.holeKontoKenn(129, "VG")), "K-FR");
  p.setToScs(129, 47, "E");
  p.setToScs(110, 54, "K-110");
  EXPECT_EQ(ff::TrimBlanks(p.holeKontoKenn(129, "VG")), "K-110");
  p.setToScs(110, 54, "");
  EXPECT_EQ(p.holeKontoKenn(129, "VG"), "VG");
  ASSERT_EQ(p.leseTeil("nur104", "T-1", "", "", 1), 1);
  EXPECT_EQ(ff::TrimBlanks(p.holeKontoKenn(128, "VG")), "3400");
  EXPECT_EQ(p.holeKontoKenn(130, "VG"), "VG");
  EXPECT_EQ(Boxen().back(), "F000231:holeKontoKenn:|130nicht vorhanden");
}

TEST_F(Eingang, TakeOverOfTheCurrentOrSelectedRows) {
  Stammdaten();
  struct Fall {
    const char* nummer;
    const char* auswahl;
    std::vector<std::string> teile;
  };
  // Order 4711's receipts by order number: T-1 (row 0) and T-2 (row 1).
  const Fall faelle[] = {
      {"RE-A1", "event 1 field 27 third 1\nevent 453\n", {"T-2"}},
      {"RE-A2", "select PURINV_3_GAL 0 1\nevent 1 field 27 third 0\nevent 453\n", {"T-1", "T-2"}},
  };
  long vorher = 0;
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.nummer);
    ASSERT_EQ(Lauf(Kopf(f.nummer) + "enter 26=4711\nevent 1 field 26\n" + f.auswahl + "event 1030\nevent 110\n"), 0);
    auto pos = recs.All(128);
    ASSERT_EQ(pos.size(), vorher + f.teile.size()) << ::testing::PrintToString(Boxen());
    for (size_t i = 0; i < f.teile.size(); ++i)
      EXPECT_EQ(erptest::Records::Field(128, pos[vorher + i], 19), f.teile[i]);
    vorher = static_cast<long>(pos.size());
  }
}
