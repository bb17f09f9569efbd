// Sales-order line and header updates after a document, serial-number,
// stock-movement and outgoing-invoice records, against a test company with
// the real dictionary; through the exports and through scripts.
#include "hookfn/sales_docs.h"
#include "sales_fixture.h"

namespace {

using salestest::SalesTest;

// Control record: bytes 171 delivery-note mark, 173 complete at once, 174
// rule, 175 delivery counting off, 177 invoice marks off, 61-90 amounts,
// 406-420 weight. Document line: 41-56 delivered, 61-76 reversed
// quantity, 233-247 line value, 630-632 line kind.
std::string Control(std::initializer_list<std::pair<size_t, std::string>> at) { return SalesTest::Bytes(1411, at); }
std::string Line(const std::string& kind, std::initializer_list<std::pair<size_t, std::string>> at = {}) {
  std::string l = SalesTest::Bytes(1411, at);
  l.replace(629, 3, kind);
  return l;
}

class SalesPositionTest : public SalesTest {
 protected:
  void SetUp() override {
    SalesTest::SetUp();
    Buf("Kopf", 38, {{1, "4711"}, {6, "AU"}});
    BufText("Steuer", 49, Control({{175, "0"}}));
    BufText("Zeile", 49, Line("110"));
    Buf("Frei", 6, {});
    data.Benutzer() = "MM";
    data.Auftragsnummer() = "4711";
    data.Positionsnummer() = "10";
  }
  void Dispo(const erptest::FieldValues& v) { Buf("Dispo", 23, v); }
  void Pos(const erptest::FieldValues& v) { Buf("Pos", 47, v); }
  long Run(const std::string& mode, const std::string& kind, const std::string& dateSwitch = "0") {
    SCString d("Dispo"), f("Frei"), p("Pos");
    return PositionAUF(appl, inst, data, mode, kind, dateSwitch, "Steuer", "Kopf", "Zeile", d, f, p);
  }
  char Mark(long n) { return BufRec("Pos")[static_cast<size_t>(DDp(rtype::POSITION, 4) + n - 2)]; }
};

TEST_F(SalesPositionTest, MissingBuffersBadModeAndBadKind) {
  Dispo({{2, "40"}});
  Pos({{3, "20"}});
  std::string before = BufRec("Pos");
  const char* names[] = {"Steuer", "Kopf", "Zeile", "Dispo", "Frei", "Pos"};
  for (int missing = 0; missing < 6; ++missing) {
    SCOPED_TRACE(names[missing]);
    SCString n[6];
    for (int i = 0; i < 6; ++i) n[i] = i == missing ? "nix" : names[i];
    EXPECT_EQ(PositionAUF(appl, inst, data, "UP", "AB", "0", n[0], n[1], n[2], n[3], n[4], n[5]), 1);
    EXPECT_EQ(BufRec("Pos"), before);
  }
  EXPECT_EQ(Run("XX", "AB"), 4);
  EXPECT_EQ(ErrorArea(), "DIS");
  EXPECT_EQ(ErrorParam(1), "XX");
  EXPECT_EQ(ErrorParam(2), "4711");
  EXPECT_EQ(ErrorParam(3), "10");
  // "ST" is a valid mode: the kind is refused.
  EXPECT_EQ(Run("ST", "ZZ"), 3);
  EXPECT_EQ(ErrorArea(), "APO");
  EXPECT_EQ(ErrorParam(1), "ZZ");
  EXPECT_EQ(BufRec("Pos"), before);
}

TEST_F(SalesPositionTest, OrderConfirmationRaisesTheStatus) {
  data.Dispositionszustand() = "40";
  Dispo({{2, "20"}});
  Pos({{3, "20"}});
  EXPECT_EQ(Run("UP", "AB", "1"), 0);
  EXPECT_EQ(BufField("Pos", 3), "40");
  EXPECT_EQ(BufField("Dispo", 2), "40");
  EXPECT_EQ(Mark(2), '1');
  EXPECT_EQ(BufField("Pos", 86), "20260316");
  EXPECT_EQ(BufField("Pos", 85), "00000000");
  EXPECT_EQ(BufField("Pos", 5), "260316");
  EXPECT_EQ(BufField("Dispo", 57), "MM");
  EXPECT_EQ(BufField("Dispo", 6), "260316");
  // A higher status stays.
  data.Dispositionszustand() = "10";
  EXPECT_EQ(Run("UP", "AB"), 0);
  EXPECT_EQ(BufField("Pos", 3), "40");
  EXPECT_EQ(BufField("Pos", 85), "20260316");
}

TEST_F(SalesPositionTest, CountedDeliveryNote) {
  tc.Ini("ERP.INI", "[PGM106L]\nLiefNachFakt=1\n");
  data.Dispositionszustand() = "50";
  data.Buchungsmenge() = "4";
  data.OffeneMenge() = "4";
  data.Lieferscheinnummer() = "812";
  Dispo({{2, "40"}, {22, "4"}, {26, "0"}, {37, "1"}, {39, "10"}});
  Pos({{3, "40"}, {23, "10"}, {20, "1"}, {38, "3"}});
  EXPECT_EQ(Run("UP", "LS"), 0);
  EXPECT_EQ(Mark(5), '1');
  EXPECT_EQ(Mark(4), ' ');
  EXPECT_EQ(BufField("Pos", 34), "20260316");
  EXPECT_EQ(BufField("Pos", 36), "812");
  EXPECT_EQ(BufNumber("Pos", 38), 4);
  // Nothing stays open: complete status.
  EXPECT_EQ(BufField("Pos", 3), "60");
  EXPECT_EQ(BufField("Dispo", 2), "60");
  // Delivered quantity becomes quantity to invoice, its value less 10 %.
  EXPECT_EQ(BufNumber("Dispo", 26), 4);
  EXPECT_EQ(BufNumber("Pos", 25), 36);
  EXPECT_EQ(BufNumber("Pos", 24), 36);

  // A counter of 99 stays 99; uncounted delivery notes (control byte 175)
  // set character 4 instead.
  Pos({{3, "40"}, {38, "99"}});
  EXPECT_EQ(Run("UP", "LS"), 0);
  EXPECT_EQ(BufNumber("Pos", 38), 99);
  BufText("Steuer", 49, Control({{175, "1"}}));
  Pos({{3, "40"}, {38, "5"}});
  EXPECT_EQ(Run("UP", "LS"), 0);
  EXPECT_EQ(Mark(4), '1');
  EXPECT_EQ(BufNumber("Pos", 38), 5);
}

TEST_F(SalesPositionTest, InvoiceBooksAndCompletesTheLine) {
  data.Dispositionszustand() = "60";
  data.Buchungsmenge() = "10";
  data.OffeneMenge() = "10";
  data.Rechnungsnummer() = "900001";
  Dispo({{2, "50"}, {22, "10"}, {26, "10"}, {27, "0"}, {37, "1"}});
  Pos({{3, "50"}, {23, "10"}, {25, "100"}, {27, "0"}, {38, "2"}});
  EXPECT_EQ(Run("UP", "RE"), 0);
  EXPECT_EQ(data.ErledigtKz(), 1);
  EXPECT_EQ(BufField("Pos", 2), "E");
  EXPECT_EQ(BufField("Dispo", 1), "E");
  EXPECT_EQ(BufField("Pos", 3), "60");
  EXPECT_EQ(BufField("Dispo", 2), "60");
  EXPECT_EQ(BufNumber("Dispo", 27), 10);
  EXPECT_EQ(BufNumber("Dispo", 26), 0);
  EXPECT_EQ(BufNumber("Pos", 27), 100);
  EXPECT_EQ(BufNumber("Dispo", 38), 100);
  EXPECT_EQ(BufNumber("Pos", 24), 0);
  EXPECT_EQ(BufNumber("Pos", 25), 0);
  EXPECT_EQ(Mark(8), '1');
  EXPECT_EQ(BufNumber("Pos", 82), 900001);
  EXPECT_EQ(BufField("Pos", 83), "20260316");
  EXPECT_EQ(BufNumber("Pos", 38), 0);
}

TEST_F(SalesPositionTest, InvoiceReversal) {
  data.Dispositionszustand() = "60";
  data.Buchungsmenge() = "0";
  data.OffeneMenge() = "10";
  data.Rechnungsnummer() = "900001";
  BufText("Zeile", 49, Line("110", {{61, "10"}, {233, "100"}}));
  Dispo({{1, "E"}, {2, "60"}, {22, "10"}, {25, "10"}, {26, "0"}, {27, "10"}, {37, "1"}});
  Pos({{2, "E"}, {3, "60"}, {4, "       1"}, {23, "10"}, {27, "100"}, {82, "900001"}, {83, "20260301"}});
  EXPECT_EQ(Run("ST", "RE"), 0);
  EXPECT_EQ(BufField("Pos", 3), "40");
  EXPECT_EQ(BufField("Dispo", 2), "40");
  EXPECT_EQ(data.Dispositionszustand().str(), "40");
  EXPECT_EQ(BufField("Pos", 2), "");
  EXPECT_EQ(BufField("Dispo", 1), "");
  EXPECT_EQ(Mark(8), '0');
  EXPECT_EQ(BufNumber("Pos", 82), 0);
  EXPECT_EQ(BufField("Pos", 83), "00000000");
  EXPECT_EQ(BufNumber("Dispo", 27), 0);
  EXPECT_EQ(BufNumber("Dispo", 26), 10);
  EXPECT_EQ(BufNumber("Pos", 27), 0);
  EXPECT_EQ(BufNumber("Pos", 25), 100);
}

TEST_F(SalesPositionTest, PartialCancellation) {
  data.Buchungsmenge() = "4";
  data.OffeneMenge() = "10";
  Dispo({{22, "10"}, {24, "5"}, {57, "XX"}});
  Pos({{50, "100"}, {78, "80"}, {51, "20"}, {39, "2"}, {88, "10"}});
  EXPECT_EQ(Run("UPAT", "AB"), 0);
  EXPECT_EQ(BufNumber("Dispo", 22), 6);
  EXPECT_EQ(BufNumber("Dispo", 23), 6);
  EXPECT_EQ(BufNumber("Dispo", 24), 1);
  EXPECT_EQ(BufNumber("Pos", 50), 60);
  EXPECT_EQ(BufNumber("Pos", 78), 48);
  EXPECT_EQ(BufNumber("Pos", 51), 12);
  EXPECT_EQ(BufNumber("Pos", 39), 1.2);
  EXPECT_EQ(BufNumber("Pos", 88), 6);
  EXPECT_EQ(BufField("Dispo", 57), "XX") << "no finish in mode UPAT";
  // More than ordered: quantities 0, values unscaled.
  data.Buchungsmenge() = "12";
  EXPECT_EQ(Run("UPAT", "AB"), 0);
  EXPECT_EQ(BufNumber("Dispo", 22), 0);
  EXPECT_EQ(BufNumber("Dispo", 23), 0);
  EXPECT_EQ(BufNumber("Dispo", 24), 0);
  EXPECT_EQ(BufNumber("Pos", 50), 60);
}

TEST_F(SalesPositionTest, SetLineSumsItsEntriesOfTheRecordList) {
  data.Dispositionszustand() = "40";
  data.Lieferscheinnummer() = "812";
  data.OffeneMenge() = "5";
  data.Buchungsmenge() = "5";
  BufText("Zeile", 49, Line("300"));
  Dispo({{12, "10"}, {22, "5"}, {2, "20"}});
  Pos({{3, "20"}, {38, "1"}});
  std::string done = erptest::Record(47, {{2, "E"}});
  List({{erptest::Record(23, {{90, "101"}, {12, "5"}, {25, "9"}}), done},
        {erptest::Record(23, {{90, "101"}, {12, "10"}, {25, "3"}}), done},
        {erptest::Record(23, {{90, "111"}, {12, "10"}, {25, "2"}, {27, "5"}}), done},
        {erptest::Record(23, {{90, "111"}, {12, "20"}, {25, "7"}, {27, "7"}}), done}});
  EXPECT_EQ(Run("UP", "LG"), 0);
  EXPECT_EQ(BufNumber("Dispo", 24), 0);
  EXPECT_EQ(BufNumber("Dispo", 25), 5);
  EXPECT_EQ(BufNumber("Dispo", 27), 5);
  EXPECT_EQ(BufField("Pos", 3), "60");
  EXPECT_EQ(BufField("Dispo", 1), "E");
  EXPECT_EQ(BufField("Pos", 2), "E");
  EXPECT_EQ(Mark(5), '1');
  EXPECT_EQ(BufNumber("Pos", 38), 2);
  EXPECT_EQ(BufField("Pos", 36), "812");
  EXPECT_EQ(BufField("Pos", 37), "0");
  EXPECT_EQ(BufField("Dispo", 57), "MM");

  // One line of the set not complete: no completion mark.
  List({{erptest::Record(23, {{90, "101"}, {12, "10"}, {25, "5"}}), erptest::Record(47, {{2, " "}})},
        {erptest::Record(23, {{90, "111"}, {12, "10"}, {27, "5"}}), done}});
  Dispo({{12, "10"}, {22, "5"}});
  Pos({{3, "20"}});
  EXPECT_EQ(Run("UP", "LGE"), 0);
  EXPECT_EQ(BufField("Dispo", 1), "");
  EXPECT_EQ(BufField("Pos", 37), "1");
}

TEST_F(SalesPositionTest, ScriptCallsPositionAUF) {
  data.Dispositionszustand() = "40";
  Dispo({{2, "20"}});
  Pos({{3, "20"}});
  tc.File("kyr/POS.KYR", R"(
local rc, d, f, p = PositionAUF("UP", "AB", "0", "Steuer", "Kopf", "Zeile", "Dispo", "Frei", "Pos")
data.TextA[0] = rc .. "|" .. d .. "|" .. f .. "|" .. p
local rc2 = PositionAUF("UP", "AB", "0", "Steuer", "Kopf", "Zeile", "Dispo", "Frei", "nix")
data.TextA[1] = tostring(rc2)
return 0
)");
  EXPECT_EQ(inst.Run("kyr\\POS.KYR", data, 1), 0);
  EXPECT_EQ(data.TextA[0].str(), "0|Dispo|Frei|Pos");
  EXPECT_EQ(data.TextA[1].str(), "1");
  EXPECT_EQ(BufField("Pos", 3), "40");
}

// ---------------------------------------------------------------------------
// Header update

class SalesHeaderTest : public SalesTest {
 protected:
  void SetUp() override {
    SalesTest::SetUp();
    Buf("Kopf", 38, {{1, "4711"}, {13, "K1"}, {22, "2"}, {106, "10"}, {107, "20"}, {72, " "}});
    BufText("Steuer", 49, Control({{175, "0"}}));
    data.Auftragsnummer() = "4711";
    data.Buchungsdatum() = "20260316";
  }
  long Run(const std::string& kind) {
    SCString h("Kopf");
    return KopfupdAUF(appl, inst, data, kind, "Steuer", h);
  }
  static std::pair<std::string, std::string> Entry(const std::string& kind, const std::string& mark,
                                                   const std::string& status, const std::string& dispoMark = " ") {
    return {erptest::Record(23, {{90, kind}, {1, dispoMark}}), erptest::Record(47, {{2, mark}, {3, status}})};
  }
};

TEST_F(SalesHeaderTest, DeliveryNoteWritesStatusesNumbersAndWeight) {
  tc.Ini("ERP.INI", "[PGM106L]\nKgInKopf=1\n");
  BufText("Steuer", 49, Control({{171, "1"}, {175, "0"}, {406, "12.5"}}));
  data.Lieferscheinnummer() = "812";
  List({Entry("110", "E", "60"), Entry("110", " ", "50"), Entry("100", " ", "40"), Entry("110", "E", "10")});
  EXPECT_EQ(Run("LS"), 0);
  EXPECT_EQ(BufField("Kopf", 3), "50");
  EXPECT_EQ(BufField("Kopf", 4), "60");
  EXPECT_EQ(BufField("Kopf", 2), "");
  EXPECT_EQ(BufNumber("Kopf", 20), 812);
  EXPECT_EQ(BufField("Kopf", 21), "1");
  EXPECT_EQ(BufField("Kopf", 23), "20260316");
  EXPECT_EQ(BufNumber("Kopf", 22), 3);
  EXPECT_EQ(BufNumber("Kopf", 116), 12.5);
  EXPECT_EQ(data.KopfGeaendert, 1);
}

TEST_F(SalesHeaderTest, InvoiceAndItsReversal) {
  BufText("Steuer", 49, Control({{175, "0"}, {61, "100"}, {76, "19"}}));
  data.Rechnungsnummer() = "900001";
  List({Entry("110", "E", "60"), Entry("111", "E", "60")});
  EXPECT_EQ(Run("RE"), 0);
  EXPECT_EQ(BufField("Kopf", 2), "E");
  EXPECT_EQ(BufField("Kopf", 3), "60");
  EXPECT_EQ(BufNumber("Kopf", 25), 900001);
  EXPECT_EQ(BufField("Kopf", 26), "20260316");
  EXPECT_EQ(BufNumber("Kopf", 22), 0);
  EXPECT_EQ(BufNumber("Kopf", 106), 110);
  EXPECT_EQ(BufNumber("Kopf", 107), 39);

  EXPECT_EQ(Run("RS"), 0);
  EXPECT_EQ(BufField("Kopf", 2), "") << "a reversal always opens the header";
  EXPECT_EQ(BufNumber("Kopf", 25), 0);
  EXPECT_EQ(BufField("Kopf", 26), "00000000");
  EXPECT_EQ(BufNumber("Kopf", 106), 10);
  EXPECT_EQ(BufNumber("Kopf", 107), 20);
}

TEST_F(SalesHeaderTest, EmptyListAndUnchangedHeader) {
  Buf("Kopf", 38, {{1, "4711"}, {3, "20"}, {4, "30"}});
  List({});
  EXPECT_EQ(Run("AB"), 0);
  EXPECT_EQ(data.KopfGeaendert, 0);
  EXPECT_EQ(BufField("Kopf", 3), "20");
  // An invoice with an empty list completes the header.
  data.Rechnungsnummer() = "900002";
  EXPECT_EQ(Run("RE"), 0);
  EXPECT_EQ(BufField("Kopf", 2), "E");
  EXPECT_EQ(BufField("Kopf", 3), "20");
  EXPECT_EQ(data.KopfGeaendert, 1);
}

TEST_F(SalesHeaderTest, MainLineLosesItsCompletionWhenASubLineIsOpen) {
  std::string posRec = erptest::Record(47, {{9, "A"}, {10, "4711"}, {11, "10"}, {12, "0"}, {2, "E"}, {3, "60"}});
  std::string dispoRec =
      erptest::Record(23, {{90, "110"}, {9, "A"}, {11, "4711"}, {12, "10"}, {40, "0"}, {1, "E"}, {2, "60"}});
  recs.Raw(47, posRec);
  recs.Raw(23, dispoRec);
  // Walked backwards: the open sub-line comes before its main line.
  List({{dispoRec, posRec}, Entry("210", " ", "40")});
  EXPECT_EQ(Run("AB"), 0);
  auto p = recs.Find(47, 1, {{9, "A"}, {10, "4711"}, {11, "10"}, {12, "0"}});
  auto d = recs.Find(23, 4, {{9, "A"}, {11, "4711"}, {12, "10"}, {40, "0"}});
  ASSERT_TRUE(p && d);
  EXPECT_EQ(F(47, *p, 2), "");
  EXPECT_EQ(F(23, *d, 1), "");
  EXPECT_EQ(SysErrors(), 0u);

  // With field 118 set the main line keeps its marks.
  std::string posKeep = erptest::Record(47, {{9, "A"}, {10, "4711"}, {11, "20"}, {12, "0"}, {2, "E"}, {118, "1"}});
  recs.Raw(47, posKeep);
  List({{erptest::Record(23, {{90, "110"}}), posKeep}, Entry("210", " ", "40")});
  EXPECT_EQ(Run("AB"), 0);
  p = recs.Find(47, 1, {{9, "A"}, {10, "4711"}, {11, "20"}, {12, "0"}});
  ASSERT_TRUE(p);
  EXPECT_EQ(F(47, *p, 2), "E");
}

TEST_F(SalesHeaderTest, BadKindAndMissingBuffers) {
  std::string before = BufRec("Kopf");
  EXPECT_EQ(Run("XX"), 3);
  EXPECT_EQ(ErrorArea(), "AKO");
  EXPECT_EQ(ErrorParam(1), "XX");
  EXPECT_EQ(ErrorParam(2), "4711");
  EXPECT_EQ(BufRec("Kopf"), before);
  SCString h("nix");
  EXPECT_EQ(KopfupdAUF(appl, inst, data, "RE", "Steuer", h), 1);
  h = "Kopf";
  EXPECT_EQ(KopfupdAUF(appl, inst, data, "RE", "nix", h), 1);
  EXPECT_EQ(BufRec("Kopf"), before);
}

TEST_F(SalesHeaderTest, ScriptCallsKopfupdAUF) {
  List({Entry("110", "E", "60")});
  data.Rechnungsnummer() = "900003";
  tc.File("kyr/KOPF.KYR", R"(
local rc, h = KopfupdAUF("RE", "Steuer", "Kopf")
data.TextA[0] = rc .. "|" .. h
return 0
)");
  EXPECT_EQ(inst.Run("kyr\\KOPF.KYR", data, 1), 0);
  EXPECT_EQ(data.TextA[0].str(), "0|Kopf");
  EXPECT_EQ(BufNumber("Kopf", 25), 900003);
  EXPECT_EQ(data.KopfGeaendert, 1);
}

// ---------------------------------------------------------------------------
// Serial-number record

class SalesSerialTest : public SalesTest {
 protected:
  void SetUp() override {
    SalesTest::SetUp();
    Buf("SNR", 124, {{1, "ALT"}, {70, "ALTTEIL"}});
    Buf("Kopf", 38, {{4, "40"}});
    Buf("Teil", 6, {{4, "Pumpe"}, {16, "STK"}});
    Buf("Kunde", 41,
        {{3, "K1"}, {4, "Muster GmbH"}, {12, "Werk 2"}, {13, "Hauptstr. 1"}, {14, "DE"}, {15, "12345"}, {16, "Musterstadt"}});
    Buf("Adr", 42, {});
    Buf("Dispo", 23, {{36, "99.5"}});
    Buf("Pos", 47, {{10, "4711"}, {11, "10"}, {12, "1"}, {13, "PUMPE-1"}, {14, "K1"}});
    data.Benutzer() = "MM";
  }
  long Run(const std::string& kind, const std::string& mode, const std::string& serial = "", long* out = nullptr) {
    SCString s("SNR");
    long r = -1;
    long rc = SerieAUF(appl, inst, data, kind, mode, s, r, "Kopf", "Teil", "Kunde", "Adr", "Dispo", "Pos", serial);
    if (out) *out = r;
    return rc;
  }
};

TEST_F(SalesSerialTest, NewRecordOfADeliveryNote) {
  data.Lieferscheinnummer() = "812";
  long result = -1;
  EXPECT_EQ(Run("LS", "INS", "SN-0001", &result), 0);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(BufField("SNR", 1), "SN-0001");
  EXPECT_EQ(BufField("SNR", 70), "PUMPE-1");
  EXPECT_EQ(BufField("SNR", 2), "40");
  EXPECT_EQ(BufField("SNR", 9), "2");
  EXPECT_EQ(BufField("SNR", 39), "K1");
  EXPECT_EQ(BufField("SNR", 40), "Pumpe");
  EXPECT_EQ(BufNumber("SNR", 43), 4711);
  EXPECT_EQ(BufNumber("SNR", 44), 812);
  EXPECT_EQ(BufField("SNR", 45), "20260316");
  EXPECT_EQ(BufField("SNR", 75), "20260316");
  EXPECT_EQ(BufField("SNR", 48), "K1");
  EXPECT_EQ(BufField("SNR", 50), "Muster GmbH");
  EXPECT_EQ(BufField("SNR", 52), "Werk 2");
  EXPECT_EQ(BufField("SNR", 53), "DE");
  EXPECT_EQ(BufField("SNR", 73), "20260316");
  EXPECT_EQ(BufField("SNR", 74), "MM");
  EXPECT_EQ(BufNumber("SNR", 79), 10);
  EXPECT_EQ(BufNumber("SNR", 80), 1);

  // A delivery address of its own wins over the customer's (fields 3, 5,
  // 6, 7, 9, 10, 11, 8 into 48, 50 ... 55, 78).
  Buf("Adr", 42, {{3, "K1"}, {5, "Lager Nord"}, {7, "Tor 3"}, {9, "Ring 5"}});
  EXPECT_EQ(Run("LS", "INS", "SN-0002"), 0);
  EXPECT_EQ(BufField("SNR", 50), "Lager Nord");
  EXPECT_EQ(BufField("SNR", 52), "Tor 3");
  EXPECT_EQ(BufField("SNR", 53), "Ring 5");
}

TEST_F(SalesSerialTest, InvoiceUpdateKeepsKeyAndDeliveryDate) {
  inst.BufSetField("SNR", 75, "20260101");
  data.Rechnungsnummer() = "900001";
  EXPECT_EQ(Run("RE", "UP"), 0);
  EXPECT_EQ(BufField("SNR", 1), "ALT");
  EXPECT_EQ(BufField("SNR", 70), "ALTTEIL");
  EXPECT_EQ(BufField("SNR", 75), "20260101");
  EXPECT_EQ(BufNumber("SNR", 46), 900001);
  EXPECT_EQ(BufField("SNR", 47), "20260316");
}

TEST_F(SalesSerialTest, ReversalChangesOnlyItsMarks) {
  data.Lieferscheinnummer() = "812";
  EXPECT_EQ(Run("LS", "INS", "SN-0001"), 0);
  std::string filled = BufRec("SNR");
  // The document numbers to compare stand in the serial record itself here.
  SCString s("SNR");
  long r = -1;
  data.Benutzer() = "XY";
  EXPECT_EQ(SerieAUF(appl, inst, data, "LS", "ST", s, r, "Kopf", "Teil", "Kunde", "Adr", "Dispo", "SNR", ""), 0);
  std::string after = BufRec("SNR");
  EXPECT_EQ(BufField("SNR", 9), "3");
  EXPECT_EQ(BufNumber("SNR", 44), 0);
  EXPECT_EQ(BufField("SNR", 45), "00000000");
  EXPECT_EQ(BufField("SNR", 74), "XY");
  for (long f : {1L, 2L, 39L, 40L, 43L, 48L, 50L, 70L, 75L, 79L})
    EXPECT_EQ(F(124, after, f), F(124, filled, f)) << f;
}

TEST_F(SalesSerialTest, BadKindAndMissingBuffer) {
  std::string before = BufRec("SNR");
  long result = -1;
  EXPECT_EQ(Run("AB", "INS", "X", &result), 3);
  EXPECT_EQ(result, 3);
  EXPECT_EQ(ErrorArea(), "SNR");
  EXPECT_EQ(ErrorParam(1), "AB");
  EXPECT_EQ(ErrorParam(2), "AB");
  EXPECT_EQ(BufRec("SNR"), before);
  SCString s("SNR");
  long r = -1;
  EXPECT_EQ(SerieAUF(appl, inst, data, "LS", "INS", s, r, "Kopf", "Teil", "nix", "Adr", "Dispo", "Pos", "X"), 1);
  EXPECT_EQ(r, -1);
  EXPECT_EQ(BufRec("SNR"), before);
}

TEST_F(SalesSerialTest, ScriptCallsSerieAUF) {
  data.Lieferscheinnummer() = "812";
  tc.File("kyr/SNR.KYR", R"(
local rc, buf, res = SerieAUF("LS", "INS", "SNR", 0, "Kopf", "Teil", "Kunde", "Adr", "Dispo", "Pos", "SN-9")
data.TextA[0] = rc .. "|" .. buf .. "|" .. res
local rc2, buf2, res2 = SerieAUF("XX", "INS", "SNR", 0, "Kopf", "Teil", "Kunde", "Adr", "Dispo", "Pos")
data.TextA[1] = rc2 .. "|" .. res2
return 0
)");
  inst.Run("kyr\\SNR.KYR", data, 1);
  EXPECT_EQ(data.TextA[0].str(), "0|SNR|0");
  EXPECT_EQ(data.TextA[1].str(), "3|3");
  EXPECT_EQ(BufField("SNR", 1), "SN-9");
}

// ---------------------------------------------------------------------------
// Stock movement and outgoing invoice of a line

class SalesMovementTest : public SalesTest {
 protected:
  void SetUp() override {
    SalesTest::SetUp();
    Buf("B3", 22, {{6, "001"}, {68, "Referenz"}});
    Buf("Pos", 47, {{19, "SN-1"}, {36, "700"}, {37, "0"}});
    Buf("Bew", 22, {});
    Buf("Dispo", 23, {{25, "0"}, {27, "0"}, {34, "2.5"}});
    data.OffeneMenge() = "10";
    data.Buchungsmenge() = "4";
    data.Lieferscheinnummer() = "812";
  }
  long Run(const std::string& mode) {
    SCString m("Bew");
    return BewegungsSatzAUF(appl, inst, data, mode, "", "B3", "Pos", m, "Dispo");
  }
};

TEST_F(SalesMovementTest, CompletesTheMovement) {
  EXPECT_EQ(Run("CR"), 0);
  EXPECT_EQ(BufNumber("Bew", 22), 6);
  EXPECT_EQ(BufField("Bew", 40), "0");
  EXPECT_EQ(BufNumber("Bew", 41), 812);
  EXPECT_EQ(BufField("Bew", 42), "001");
  EXPECT_EQ(BufField("Bew", 43), "Referenz");
  EXPECT_EQ(BufField("Bew", 44), "SN-1");
  EXPECT_EQ(BufNumber("Bew", 65), 4);
  EXPECT_EQ(BufNumber("Bew", 66), 2.5);
  // The delivery note completes the delivered quantity.
  inst.BufSetField("Dispo", 27, "4");
  EXPECT_EQ(Run("CR"), 0);
  EXPECT_EQ(BufField("Bew", 40), "2");
  // A set posting takes the position's delivery-note number.
  inst.BufSetField("Pos", 37, "1");
  EXPECT_EQ(Run("CR"), 0);
  EXPECT_EQ(BufField("Bew", 40), "3");
  EXPECT_EQ(BufNumber("Bew", 41), 700);
  // An invoice number wins over everything.
  data.Rechnungsnummer() = "900001";
  EXPECT_EQ(Run("CR"), 0);
  EXPECT_EQ(BufField("Bew", 40), "1");
  EXPECT_EQ(BufNumber("Bew", 41), 900001);
  // Mode KL writes the sub-number only.
  data.BewUnternummer() = "3";
  EXPECT_EQ(Run("KL"), 0);
  EXPECT_EQ(BufNumber("Bew", 11), 3);
}

TEST_F(SalesMovementTest, BadModeAndMissingBuffer) {
  data.Teilenummer() = "P-1";
  data.Auftragsnummer() = "4711";
  std::string before = BufRec("Bew");
  EXPECT_EQ(Run("XX"), 4);
  EXPECT_EQ(ErrorArea(), "BEW");
  EXPECT_EQ(ErrorParam(1), "P-1");
  EXPECT_EQ(ErrorParam(3), "4711");
  EXPECT_EQ(BufRec("Bew"), before);
  SCString m("Bew");
  EXPECT_EQ(BewegungsSatzAUF(appl, inst, data, "CR", "", "B3", "Pos", m, "nix"), 1);
  EXPECT_EQ(BufRec("Bew"), before);
}

TEST_F(SalesMovementTest, ScriptCallsBewegungsSatzAUF) {
  tc.File("kyr/BEW.KYR", R"(
local rc, m = BewegungsSatzAUF("CR", "", "B3", "Pos", "Bew", "Dispo")
data.TextA[0] = rc .. "|" .. m
return 0
)");
  EXPECT_EQ(inst.Run("kyr\\BEW.KYR", data, 1), 0);
  EXPECT_EQ(data.TextA[0].str(), "0|Bew");
  EXPECT_EQ(BufNumber("Bew", 22), 6);
}

class SalesInvoiceRecordTest : public SalesTest {
 protected:
  void SetUp() override {
    SalesTest::SetUp();
    Buf("R", 50, {{5, "K"}});
    Buf("B3", 50, {{3, "41"}});
    Buf("B4", 38, {{23, "20260301"}, {20, "812"}});
    Buf("Dispo", 23, {{22, "10"}, {25, "10"}, {34, "2"}});
    data.Rechnungsnummer() = "900001";
  }
  long Run(const std::string& mode, const std::string& dispo = "Dispo") {
    SCString r("R");
    return RechnungAusgang(appl, inst, data, mode, r, "B3", "B4", dispo);
  }
};

TEST_F(SalesInvoiceRecordTest, FillsTheRecordAndTheLineValue) {
  EXPECT_EQ(Run(""), 0);
  EXPECT_EQ(BufNumber("R", 3), 42);
  EXPECT_EQ(BufField("R", 18), "20260316");
  EXPECT_EQ(BufNumber("R", 20), 900001);
  EXPECT_EQ(BufNumber("R", 21), 20260301);
  EXPECT_EQ(BufNumber("R", 23), 812);
  EXPECT_EQ(BufNumber("R", 28), 20);
  // Not fully delivered and not complete: the value stays.
  inst.BufSetField("R", 28, 0.0);
  inst.BufSetField("Dispo", 25, "4");
  EXPECT_EQ(Run(""), 0);
  EXPECT_EQ(BufNumber("R", 28), 0);
  inst.BufSetField("Dispo", 1, "E");
  EXPECT_EQ(Run(""), 0);
  EXPECT_EQ(BufNumber("R", 28), 8);
}

TEST_F(SalesInvoiceRecordTest, RunningNumberWrapsAndModes) {
  inst.BufSetField("B3", 3, 999999L);
  EXPECT_EQ(Run("SR", "nix"), 0) << "mode SR never needs the dispo buffer";
  EXPECT_EQ(BufNumber("R", 3), 1);
  // Fields 21 and 23 that are set stay.
  inst.BufSetField("B4", 20, "999");
  EXPECT_EQ(Run("SR", "nix"), 0);
  EXPECT_EQ(BufNumber("R", 23), 812);
  // The value rule needs the dispo buffer.
  EXPECT_EQ(Run("", "nix"), 1);
  // Reversal.
  inst.BufSetField("R", 6, "RE");
  EXPECT_EQ(Run("ST"), 0);
  EXPECT_EQ(BufField("R", 6), "RS");
  EXPECT_EQ(BufField("R", 126), "20260316");
  EXPECT_EQ(BufField("R", 127), "MM");
  SCString r("R");
  EXPECT_EQ(RechnungAusgang(appl, inst, data, "", r, "nix", "B4", "Dispo"), 1);
}

TEST_F(SalesInvoiceRecordTest, ScriptCallsRechnungAusgang) {
  tc.File("kyr/RA.KYR", R"(
local rc, r = RechnungAusgang("SR", "R", "B3", "B4")
data.TextA[0] = rc .. "|" .. r
return 0
)");
  EXPECT_EQ(inst.Run("kyr\\RA.KYR", data, 1), 0);
  EXPECT_EQ(data.TextA[0].str(), "0|R");
  EXPECT_EQ(BufNumber("R", 3), 42);
}

}  // namespace
