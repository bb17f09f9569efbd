// Purchasing script functions of goods-receipt postings and the site values
// of parts, against a real company and named buffers.
#include <vector>

#include "hookfn/purch_postings.h"
#include "hookfn/site_values.h"
#include "purch_test_fixture.h"

namespace {

using purchtest::PurchFixture;

class PurchPostingTest : public PurchFixture {
 protected:
  void SetUp() override {
    // Record types of the buffers the posting scripts pass (their own
    // layouts in an installation): a protocol record and a source record.
    tc.File("data/dictionary/991-protokoll.dd",
            "table 991 PROTOKOLL\n"
            "field 1 KZ C1\nfield 9 STATUS C2\nfield 18 MENGE N9.3\nfield 23 WERT N11.2\n"
            "field 30 DATUM d\nfield 32 BENUTZER C6\nindex 1 9\n");
    tc.File("data/dictionary/992-quelle.dd",
            "table 992 QUELLE\n"
            "field 7 EINHEIT C6\nfield 13 ME C6\nfield 15 MENGE N9.3\nfield 17 KZ C1\nfield 22 F22 C10\n"
            "field 23 FAKTOR N6.5\nfield 33 F33 C10\nfield 34 F34 C10\nfield 35 F35 C10\nfield 53 F53 C10\n"
            "field 55 F55 C10\nfield 56 F56 C10\nfield 57 F57 C10\nfield 58 F58 C10\nfield 59 F59 C10\n"
            "field 60 F60 C10\nindex 1 7\n");
    rt::dd::SetProcessDictionary(rt::dd::LoadDictionary((rt::SourceRoot() / "data/dictionary").string(),
                                                        (tc.root() / "data/dictionary").string()));
    PurchFixture::SetUp();
    data.Auftragsnummer() = "4500001";
    data.Positionsnummer() = "10";
  }
  void TearDown() override {
    PurchFixture::TearDown();
    rt::dd::SetProcessDictionary(nullptr);
  }
  HookRtError& Err() { return inst.QueryErrorObject(); }
};

// ---- purchase-order position ----

TEST_F(PurchPostingTest, BPosSatzPostingAndReversal) {
  Buffer("Dispo", 23, erptest::Record(23, {{22, "10"}, {25, "4"}, {37, "1"}}));
  Buffer("Quelle", 992, erptest::Record(992, {{53, "LS-77"}}));
  Buffer("Pos", 107, erptest::Record(107, {{1, " "}, {21, "2"}, {55, "2.5"}, {86, "20260401"}}));
  data.ErledigtKz() = 1;
  data.Dispositionszustand() = "50";
  data.BewHauptnummer() = "    123";
  data.Buchungsdatum() = "20260316";
  data.BPosZusatz2() = "Z2";
  SCString up("UP"), st("ST"), dispo("Dispo"), src("Quelle"), pos("Pos");
  EXPECT_EQ(BPosSatzEKA(appl, inst, data, up, dispo, src, pos), 0);
  EXPECT_EQ(BufField("Pos", 1), "E");
  EXPECT_EQ(BufField("Pos", 14), "50");
  EXPECT_EQ(BufNum("Pos", 21), 3);
  EXPECT_EQ(BufField("Pos", 34), "123");
  EXPECT_EQ(BufField("Pos", 35), "LS-77");
  EXPECT_EQ(BufField("Pos", 36), "20260316");
  EXPECT_DOUBLE_EQ(BufNum("Pos", 83), 15);  // (10 - 4) x 2.5 / 1
  EXPECT_EQ(BufField("Pos", 71), "");
  EXPECT_EQ(BufField("Pos", 72), "Z2");
  EXPECT_EQ(BufField("Pos", 86), "20260401") << "done position keeps its date";

  // Reversal: open again, date cleared, receipt fields untouched.
  data.BewHauptnummer() = "999";
  EXPECT_EQ(BPosSatzEKA(appl, inst, data, st, dispo, src, pos), 0);
  EXPECT_EQ(BufField("Pos", 1), "");
  EXPECT_EQ(BufField("Pos", 86), "00000000");
  EXPECT_EQ(BufNum("Pos", 21), 3);
  EXPECT_EQ(BufField("Pos", 34), "123");
}

TEST_F(PurchPostingTest, BPosSatzEdges) {
  Buffer("Dispo", 23, erptest::Record(23, {{22, "10"}, {25, "12"}, {37, "0"}}));
  Buffer("Quelle", 992, "");
  Buffer("Pos", 107, erptest::Record(107, {{21, "999"}, {55, "3"}, {83, "7"}}));
  SCString up("UP"), bad("XX"), dispo("Dispo"), src("Quelle"), pos("Pos"), missing("Fehlt");
  EXPECT_EQ(BPosSatzEKA(appl, inst, data, up, dispo, src, pos), 0);
  EXPECT_EQ(BufNum("Pos", 21), 999) << "the counter stops at 999";
  EXPECT_DOUBLE_EQ(BufNum("Pos", 83), 0) << "received more than ordered";

  std::string before = BufText("Pos");
  EXPECT_EQ(BPosSatzEKA(appl, inst, data, bad, dispo, src, pos), 4);
  EXPECT_EQ(Err().QueryPrefixMSG().str(), "DIS");
  EXPECT_EQ(Err().QueryParameter(1).str(), "XX");
  EXPECT_EQ(Err().QueryParameter(2).str(), "4500001");
  EXPECT_EQ(Err().QueryParameter(3).str(), "10");
  EXPECT_EQ(BufText("Pos"), before);
  EXPECT_EQ(BPosSatzEKA(appl, inst, data, up, dispo, missing, pos), 1);
}

// ---- listed purchase records ----

class PurchZPosTest : public PurchPostingTest {
 protected:
  std::vector<DreiTextSatz> entries;
  std::vector<DreiTextSatz*> list;
  void List(std::initializer_list<std::pair<std::string, long>> quantityAndLine) {
    entries.clear();
    list.clear();
    for (auto& [q, line] : quantityAndLine) {
      std::string rec = recs.Find(110, 1, Key(line)).value_or(erptest::Record(110, Key(line)));
      std::string qty = q;
      qty.resize(15, ' ');
      entries.push_back({SCString(qty + "rest"), SCString(), SCString(rec)});
    }
    for (auto& e : entries) list.push_back(&e);
    data.Satzliste = list.data();
    data.SatzlisteAnzahl = static_cast<long>(list.size());
    data.SatzlisteAktiv = 1;
    data.SatzlisteVon = 0;
    data.SatzlisteBis = static_cast<long>(list.size()) - 1;
  }
  erptest::FieldValues Key(long line) {
    return {{2, "B"}, {3, "4500001"}, {4, "5"}, {5, "10"}, {6, std::to_string(line)}, {7, std::to_string(line)}};
  }
  std::string Line(long line) { return recs.Find(110, 1, Key(line)).value_or(""); }
  void TearDown() override {
    data.Satzliste = nullptr;
    PurchPostingTest::TearDown();
  }
};

TEST_F(PurchZPosTest, AddsAndTakesBackReceivedQuantities) {
  erptest::FieldValues a = Key(1), b = Key(2);
  a.push_back({27, "10"});
  b.push_back({27, "10"});
  b.push_back({52, "6"});
  recs.Rec(110, a);
  recs.Rec(110, b);
  List({{"4", 1}, {"-4", 2}});
  SCString up("UP5"), st("ST9"), none("");
  EXPECT_EQ(ZPosSatzEKA(appl, inst, data, up, none), 0);
  EXPECT_DOUBLE_EQ(Number(110, Line(1), 52), 4);
  EXPECT_EQ(Trimmed(110, Line(1), 8), "40");
  EXPECT_DOUBLE_EQ(Number(110, Line(2), 52), 10) << "a minus sign counts as the amount";
  EXPECT_EQ(Trimmed(110, Line(2), 8), "50");
  EXPECT_EQ(Trimmed(110, Line(2), 46), "20260316");
  EXPECT_EQ(Trimmed(110, Line(2), 48), "MM");
  EXPECT_EQ(data.SatzlisteAktiv, 0);
  EXPECT_EQ(data.SatzlisteVon, -1);
  EXPECT_EQ(data.SatzlisteBis, -1);
  EXPECT_EQ(ZPosSatzEKA(appl, inst, data, up, none), 0) << "the list is used up";
  EXPECT_DOUBLE_EQ(Number(110, Line(1), 52), 4);

  // Taking back more than was received stops at 0.
  List({{"9", 1}});
  EXPECT_EQ(ZPosSatzEKA(appl, inst, data, st, none), 0);
  EXPECT_DOUBLE_EQ(Number(110, Line(1), 52), 0);
  EXPECT_EQ(Trimmed(110, Line(1), 8), "10");
}

TEST_F(PurchZPosTest, ErrorsAndTheEmptyList) {
  recs.Rec(110, Key(1));
  SCString bad("XY7"), good("UP5"), wrongMode("XX5"), none(""), missing("Fehlt");
  data.SatzlisteAktiv = 0;
  EXPECT_EQ(ZPosSatzEKA(appl, inst, data, bad, none), 0) << "nothing listed: no check";
  List({{"1", 1}});
  EXPECT_EQ(ZPosSatzEKA(appl, inst, data, good, missing), 1);
  List({{"1", 1}});
  EXPECT_EQ(ZPosSatzEKA(appl, inst, data, bad, none), 4);
  EXPECT_EQ(Err().QueryParameter(1).str(), "XY");
  List({{"1", 1}});
  EXPECT_EQ(ZPosSatzEKA(appl, inst, data, wrongMode, none), 4);
  // A listed record that is not in the store: 2 "ZPO"; the record before it
  // stays updated, nothing stays locked, the work buffer is gone.
  List({{"1", 1}, {"1", 5}});
  EXPECT_EQ(ZPosSatzEKA(appl, inst, data, good, none), 2);
  EXPECT_EQ(Err().QueryPrefixMSG().str(), "ZPO");
  EXPECT_DOUBLE_EQ(Number(110, Line(1), 52), 1);
  SCString work;
  EXPECT_NE(inst.QueryBufferWork("ZPOS", work), 0);
  long other = tc.App("OTHER");
  SCString rec(Line(1));
  ULONG isn = 0;
  EXPECT_EQ(DbsSelect(other, rtype::ZUSCHLAG, 1, 1, rec, isn), 0u) << "the record is not held";
}

// ---- part-supplier record ----

class PurchTlbTest : public PurchPostingTest {
 protected:
  void SetUp() override {
    PurchPostingTest::SetUp();
    SCGlbVar::SetText("GV_menue", appl, "737A");
    Buffer("B3", 992, erptest::Record(992, {{13, "kar"}, {23, "1"}}));
    Buffer("B4", 992, erptest::Record(992, {{7, "STK"}, {13, "EK1"}}));
    Buffer("B5", 992, erptest::Record(992, {{59, "USD"}}));
    Buffer("B6", 992, "");
    Buffer("B7", 992, erptest::Record(992, {{22, "v22"}, {33, "v33"}, {34, "v34"}, {35, "v35"}}));
    Buffer("B8", 992, erptest::Record(992, {{55, "a"}, {56, "b"}, {57, "c"}, {58, "d"}, {59, "e"}, {60, "f"}}));
    recs.Rec(25, {{1, "KAR"}, {2, "STK"}, {3, "A-100"}, {4, "10"}, {5, "1"}, {8, "5"}});
    recs.Rec(104, {{1, "A-100"}, {43, "T43"}});
    recs.Rec(44, {{1, "GBP"}, {4, "0.5"}});
    data.Teilenummer() = "A-100";
    data.Lieferant() = "70001";
  }
  long Call(const char* mode, const char* isNew) {
    SCString m(mode), n(isNew), b3("B3"), b4("B4"), b5("B5"), b6("B6"), b7("B7"), b8("B8"), b9("TLB");
    return TLBpflegen_EKA(appl, inst, data, m, n, b3, b4, b5, b6, b7, b8, b9);
  }
};

TEST_F(PurchTlbTest, BasisOfANewRecord) {
  Buffer("TLB", 116, "");
  std::string before = BufText("TLB");
  EXPECT_EQ(Call("0", "J"), 0);
  EXPECT_EQ(BufText("TLB"), before) << "mode 0 does nothing";

  data.TlbFeld3() = "ART-9";
  EXPECT_EQ(Call("1", "J"), 0);
  EXPECT_EQ(BufField("TLB", 1), "70001");
  EXPECT_EQ(BufField("TLB", 2), "A-100");
  EXPECT_EQ(BufField("TLB", 3), "ART-9");
  EXPECT_EQ(BufField("TLB", 11), "20260316");
  EXPECT_EQ(BufField("TLB", 15), "EK1");
  EXPECT_DOUBLE_EQ(BufNum("TLB", 18), 5);   // factor of the unit conversion
  EXPECT_EQ(BufField("TLB", 19), "STK");
  EXPECT_DOUBLE_EQ(BufNum("TLB", 20), 10);  // numerator / denominator
  EXPECT_EQ(BufField("TLB", 21), "USD");
  EXPECT_EQ(BufField("TLB", 22), "v22");
  EXPECT_EQ(BufField("TLB", 27), "v35");
  EXPECT_EQ(BufField("TLB", 31), "0");
  EXPECT_EQ(BufField("TLB", 32), "a");
  EXPECT_EQ(BufField("TLB", 37), "f");
  EXPECT_EQ(BufField("TLB", 42), "T43");
  EXPECT_EQ(BufField("TLB", 9), "20260316");
  EXPECT_EQ(BufField("TLB", 10), "MM");
  EXPECT_EQ(BufField("TLB", 30), "737");
}

TEST_F(PurchTlbTest, PricesOfAnExistingRecord) {
  // Existing record in the home currency: the purchase price is not divided
  // by the rate, the document price is multiplied by it.
  ASSERT_EQ(inst.BufSetField("B3", 13, SCString("stk")), 0);
  Buffer("TLB", 116, erptest::Record(116, {{1, "70001"}, {2, "A-100"}, {9, "20250101"}, {18, "1"}, {19, "STK"},
                                            {20, "1"}}));
  data.Einkaufspreis() = 9;
  data.Belegpreis() = 10;
  data.Zusatzwert() = 4;
  data.Kurs() = "2";
  data.Waehrung() = "USD";
  data.Preiseinheit() = "1";
  data.PreisME() = "stk";
  data.PreisFaktor() = "1";
  EXPECT_EQ(Call("2", "N"), 0);
  EXPECT_DOUBLE_EQ(BufNum("TLB", 17), 9);
  EXPECT_DOUBLE_EQ(BufNum("TLB", 40), 20);
  EXPECT_DOUBLE_EQ(BufNum("TLB", 41), 4);
  EXPECT_EQ(BufField("TLB", 9), "20260316");
  // The same values again: no change stamp.
  ASSERT_EQ(inst.BufSetField("TLB", 9, SCString("20250101")), 0);
  EXPECT_EQ(Call("2", "N"), 0);
  EXPECT_EQ(BufField("TLB", 9), "20250101");

  // Record in GBP, posting in USD: rate of GBP from record type 44.
  ASSERT_EQ(inst.BufSetField("TLB", 21, SCString("GBP")), 0);
  data.Zusatzpreis() = "8";
  EXPECT_EQ(Call("2", "N"), 0);
  EXPECT_DOUBLE_EQ(BufNum("TLB", 17), 4.5);  // 9 / 2
  EXPECT_DOUBLE_EQ(BufNum("TLB", 40), 10);
  EXPECT_DOUBLE_EQ(BufNum("TLB", 47), 8);    // 8 / 2 / 0.5

  EXPECT_EQ(Call("3", "N"), 3);
  EXPECT_EQ(Err().QueryPrefixMSG().str(), "TLB");
  SCString m("2"), n("N"), b3("B3"), b4("B4"), b5("B5"), b6("Fehlt"), b7("B7"), b8("B8"), b9("TLB");
  EXPECT_EQ(TLBpflegen_EKA(appl, inst, data, m, n, b3, b4, b5, b6, b7, b8, b9), 1);
}

// ---- protocol record and disposition state ----

TEST_F(PurchPostingTest, ProtokollSatzRunningTotals) {
  Buffer("Prot", 991, erptest::Record(991, {{1, "X"}, {18, "5"}, {23, "50"}}));
  data.Buchungsmenge() = "3";
  data.Buchungswert() = 30;
  data.Dispositionszustand() = "40";
  SCString up("UP"), st("ST"), bad("U"), buf("Prot");
  EXPECT_EQ(ProtokollSatzEKA(appl, inst, data, up, buf), 0);
  EXPECT_DOUBLE_EQ(BufNum("Prot", 18), 8);
  EXPECT_DOUBLE_EQ(BufNum("Prot", 23), 80);
  EXPECT_EQ(BufField("Prot", 1), "X") << "not completed: field 1 stays";
  EXPECT_EQ(BufField("Prot", 9), "40");
  EXPECT_EQ(BufField("Prot", 30), "20260316");
  EXPECT_EQ(BufField("Prot", 32), "MM");
  data.Buchungsmenge() = "10";
  data.Buchungswert() = 100;
  EXPECT_EQ(ProtokollSatzEKA(appl, inst, data, st, buf), 0);
  EXPECT_DOUBLE_EQ(BufNum("Prot", 18), -2) << "no lower bound";
  EXPECT_DOUBLE_EQ(BufNum("Prot", 23), -20);
  EXPECT_EQ(BufField("Prot", 1), "");
  EXPECT_EQ(ProtokollSatzEKA(appl, inst, data, bad, buf), 4);
  SCString missing("Fehlt");
  EXPECT_EQ(ProtokollSatzEKA(appl, inst, data, up, missing), 1);
}

TEST_F(PurchPostingTest, DispositionZustandAfterAReversal) {
  struct Case {
    const char* mode;
    const char* kind;
    const char* state;
    const char* received;
    const char* f17;
    const char* f15;
    long rc;
    const char* want;  // state afterwards
    const char* member;
  } cases[] = {
      {"ST", "EKAB ", "50", "0", "1", "0", 0, "30", "30"},
      {"ST", "EKAB ", "50", "0", " ", "0", 0, "10", "10"},
      {"ST", "EKAB ", "50", "0", " ", "2", 0, "20", "20"},
      {"ST", "EKAB ", "39", "0", "1", "0", 0, "39", "39"},
      {"ST", "EKAB ", "50", "1", "1", "0", 0, "50", "alt"},
      {"UP", "EKAB ", "50", "0", "1", "0", 0, "50", "alt"},
      {"ST", "EKAV ", "50", "0", "1", "0", 0, "50", "alt"},
      {"ST", "EKAB", "50", "0", "1", "0", 3, "50", "alt"},
      {"XX", "EKAB ", "50", "0", "1", "0", 4, "50", "alt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + "/" + c.kind + "/" + c.state + "/" + c.received + "/" + c.f17);
    Buffer("Dispo", 23, erptest::Record(23, {{2, c.state}, {25, c.received}}));
    Buffer("Zweit", 992, erptest::Record(992, {{15, c.f15}, {17, c.f17}}));
    data.Dispositionszustand() = "alt";
    long longs[20] = {};
    double doubles[20] = {};
    SCString s[20] = {SCString(c.mode), SCString(c.kind), SCString("Dispo"), SCString("Zweit")};
    EXPECT_EQ(FunktionsVerteiler(110, appl, &inst, &data, longs, doubles, s), c.rc);
    EXPECT_EQ(BufField("Dispo", 2), c.want);
    EXPECT_EQ(data.Dispositionszustand().str(), c.member);
  }
}

TEST_F(PurchPostingTest, ScriptCallsThePostingFunctions) {
  Buffer("Prot", 991, erptest::Record(991, {{18, "1"}}));
  data.Buchungsmenge() = "2";
  tc.File("kyr/WE.KYR", R"(
local rc, name = ProtokollSatzEKA("UP", "Prot")
local rc2 = ZPosSatzEKA("UP5", "")
data.TextA[1] = rc .. "|" .. name .. "|" .. rc2
return 0
)");
  EXPECT_EQ(inst.Run("kyr\\WE.KYR", data, 1), 0);
  EXPECT_EQ(data.TextA[1].str(), "0|Prot|0");
  EXPECT_DOUBLE_EQ(BufNum("Prot", 18), 3);
}

TEST_F(PurchPostingTest, DispatcherRoutesEveryPurchasingRow) {
  // Each row answers with its own result (1: its buffers are missing), not 2.
  for (long id : {101L, 106L, 107L, 108L, 109L, 110L}) {
    long longs[20] = {};
    double doubles[20] = {};
    SCString s[20] = {SCString("UP5"), SCString("Fehlt1"), SCString("Fehlt2"), SCString("Fehlt3"),
                      SCString("Fehlt4"), SCString("Fehlt5"), SCString("Fehlt6"), SCString("Fehlt7"),
                      SCString("Fehlt8")};
    s[0] = id == 108 ? "1" : "UP";
    EXPECT_EQ(FunktionsVerteiler(id, appl, &inst, &data, longs, doubles, s), 1) << id;
  }
}

// ---- site values ----

TEST_F(PurchPostingTest, StandortWertTable) {
  recs.Rec(152, {{1, "A-100"}, {2, "S1"}, {23, "1"}, {24, "L24"}, {25, "L25"}, {26, ""}, {27, "0.5"},
                 {28, "x"}, {29, "70002"}, {30, "2"}, {31, "W"}});
  struct Case {
    long kind;
    const char* site;
    int rc;
    const char* value;
  } cases[] = {
      {0, "S1", 0, ""},        // switch 27 is one half: off
      {5, "S1", 0, ""},        // the same switch
      {1, "S1", 1, "W"},       // switch 30
      {2, "S1", 1, "L24"},     // switch 23
      {3, "S1", 1, "L25"},
      {4, "S1", 1, ""},        // a blank value is delivered too
      {6, "S1", 0, ""},        // unknown kind
      {-1, "S1", 0, ""},
      {2, "S2", 0, ""},        // no record for the site
      {2, "   ", 0, ""},       // no site
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + c.site);
    SCString value("alt");
    EXPECT_EQ(StandortWert(appl, c.kind, c.site, "A-100", value), c.rc);
    EXPECT_EQ(SCString(value).Trim().str(), c.value);
    if (c.rc == 0) {
      EXPECT_TRUE(value.IsEmpty());
    }
  }
}

}  // namespace
