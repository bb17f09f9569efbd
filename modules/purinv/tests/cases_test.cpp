// Tables of cases of single procedures: position prices on both sides, the
// tolerance checks in their three modes, the conversions and dates, the
// input-tax key and the account determination.
#include "fixture.h"

using purinvtest::Programm;
namespace ff = frame::fields;

namespace {

class Faelle : public Programm {
 protected:
  // A position: order side price 47, quantity 59 in unit 60 (factor 61),
  // price unit of measure 48 (factor 49), price unit 50; invoice side likewise.
  void Position(SCPURINV& p, double menge, const char* einheit, double faktor, const char* prEinheit,
                double prFaktor, double preisEinheit) {
    p.setToScs(128, 0, "");
    for (long seite : {0, 1}) {
      long m = seite ? 62 : 59, e = seite ? 63 : 60, f = seite ? 64 : 61, pe = seite ? 52 : 48,
           pf = seite ? 53 : 49, pu = seite ? 54 : 50;
      p.SetToDOUBLE(128, m, menge);
      p.setToScs(128, e, einheit);
      p.SetToDOUBLE(128, f, faktor);
      p.setToScs(128, pe, prEinheit);
      p.SetToDOUBLE(128, pf, prFaktor);
      p.SetToDOUBLE(128, pu, preisEinheit);
    }
  }
};

}  // namespace

TEST_F(Faelle, PricesOnBothSides) {
  SCPURINV& p = Start();
  co.Ini("PURINV.INI", "[PURINV]\nPeKorr=0\n");
  rt::IniFlushCache();
  struct Fall {
    const char* name;
    long was, aus;
    double menge;
    const char* einheit;
    double faktor;
    const char* prEinheit;
    double prFaktor, preisEinheit;
    long eingabe;
    double wert;        // value of field `eingabe`
    double rabatt;      // discount % of the side
    long ziel;
    double erwartet;
  } faelle[] = {
      {"net from gross, invoice", 0, 0, 10, "ST", 1, "ST", 1, 1, 57, 10.0, 20, 105, 8.0},
      {"net from gross, order", 0, 2, 10, "ST", 1, "ST", 1, 1, 55, 10.0, 20, 103, 8.0},
      {"gross from net, discount 0", 1, 0, 10, "ST", 1, "ST", 1, 1, 105, 7.5, 0, 57, 7.5},
      {"gross from net, 25 %", 1, 2, 10, "ST", 1, "ST", 1, 1, 103, 7.5, 25, 55, 10.0},
      // 200 g ordered in kg at 12.00 per kg: quantity 200 × 1 ÷ 1000 = 0.2 kg
      {"net price from amount, units", 2, 2, 200, "G", 1000, "KG", 1, 1, 102, 2.4, 0, 103, 12.0},
      {"net price per 100 pieces", 2, 0, 50, "ST", 1, "ST", 1, 100, 104, 25.0, 0, 105, 50.0},
      {"price from amount", 3, 0, 4, "ST", 1, "ST", 1, 1, 31, 10.0, 0, 51, 2.5},
      {"price from order amount", 3, 2, 8, "ST", 1, "ST", 1, 10, 30, 4.0, 0, 47, 5.0},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    Position(p, f.menge, f.einheit, f.faktor, f.prEinheit, f.prFaktor, f.preisEinheit);
    p.SetToDOUBLE(128, f.eingabe, f.wert);
    p.SetToDOUBLE(128, f.aus == 2 ? 56 : 58, f.rabatt);
    EXPECT_EQ(p.rechnePreis(f.was, f.aus), 1);
    EXPECT_DOUBLE_EQ(p.getD(128, f.ziel), f.erwartet);
  }
  co.company().ClearCapture();
  EXPECT_EQ(p.rechnePreis(7, 2), 0);
  EXPECT_EQ(Boxen(), (std::vector<std::string>{"F000231:rechnePreis,Was:|7,aus:2"}));
  // A zero quantity leaves the price alone.
  Position(p, 0, "ST", 1, "ST", 1, 1);
  p.SetToDOUBLE(128, 51, 3.0);
  p.SetToDOUBLE(128, 31, 10.0);
  EXPECT_EQ(p.rechnePreis(3, 0), 1);
  EXPECT_DOUBLE_EQ(p.getD(128, 51), 3.0);
}

TEST_F(Faelle, PriceUnitSearchKeepsTheAmount) {
  SCPURINV& p = Start();
  // 3 pieces for 1.00: the rounded price 0.3333 gives 1.00 only with price unit 10 or more.
  EXPECT_DOUBLE_EQ(p.testPreisEinheit(1.0, 1.0 / 3, 3, 1), 1);  // already within 0.005
  double u = p.testPreisEinheit(10.0, 10.0 / 3000, 3000, 1);
  EXPECT_GT(u, 1);
  co.Ini("PURINV.INI", "[PURINV]\nPeKorr=0\n");
  rt::IniFlushCache();
  EXPECT_DOUBLE_EQ(p.testPreisEinheit(10.0, 10.0 / 3000, 3000, 1.5), 1.5);
}

TEST_F(Faelle, ToleranceChecksInTheirModes) {
  SCPURINV& p = Start();
  // Position: ordered 100.00, invoiced 110.00 (10 %), price 10 % above.
  auto position = [&]() {
    Position(p, 10, "ST", 1, "ST", 1, 1);
    p.SetToDOUBLE(128, 30, 100);
    p.SetToDOUBLE(128, 31, 110);
    p.SetToDOUBLE(128, 47, 10);
    p.SetToDOUBLE(128, 51, 11);
    p.setToScs(128, 26, "EUR");
    p.SetToDOUBLE(128, 27, 1);
  };
  struct Fall {
    const char* name;
    double posWert, posWertP, preisP;
    const char *f1, *f2;  // flags of all three settings
    const char* modus;
    long ergebnis;
    const char* box;      // key of the message shown, "" none
  } faelle[] = {
      {"all off", 0, 0, 0, "Y", "Y", "", 0, ""},
      {"plain: value amount", 5, 0, 0, "Y", "Y", "", 0, "M751005"},
      {"plain: last exceeded check shown", 5, 5, 5, "Y", "Y", "", 0, "M751004"},
      {"GeprNO counts flag 2 N", 5, 0, 0, "Y", "N", "GeprNO", 1, "M751105"},
      {"GeprNO without its flag: nothing", 5, 0, 0, "Y", "Y", "GeprNO", 0, ""},
      {"akzptNO: price percent", 0, 0, 5, "N", "Y", "akzptNO", 3, "M751204"},
      {"akzptNO: flag 2 N does not count", 0, 0, 5, "N", "N", "akzptNO", 0, ""},
      {"below the tolerance", 20, 20, 20, "N", "N", "GeprNO", 0, ""},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    position();
    p.einTestPosWert = f.posWert;
    p.einTestPosWertP = f.posWertP;
    p.einTestPreisP = f.preisP;
    for (int i : {0, 1, 4}) {
      p.einTestFlag[i][0] = f.f1;
      p.einTestFlag[i][1] = f.f2;
    }
    co.company().ClearCapture();
    EXPECT_EQ(p.posPreisTest(1, f.modus), f.ergebnis);
    auto b = Boxen();
    EXPECT_EQ(b.empty() ? "" : b[0].substr(0, 7), std::string(f.box));
    EXPECT_DOUBLE_EQ(p.getD(128, 32), 10.0);
    EXPECT_DOUBLE_EQ(p.getD(255, 1434), 10.0);
    EXPECT_NEAR(p.getD(255, 1427), 10.0, 1e-9);
  }
  // A deviation of 1000 % and more shows 999.99.
  position();
  p.SetToDOUBLE(128, 30, 1);
  p.posPreisTest(0, "");
  EXPECT_DOUBLE_EQ(p.getD(255, 1434), 999.99);
}

TEST_F(Faelle, InvoiceToleranceRefusesOnlyInTheStrictModes) {
  SCPURINV& p = Start();
  p.setToScs(125, 18, "EUR");
  p.SetToDOUBLE(125, 19, 1);
  p.SetToDOUBLE(125, 29, 50);
  p.SetToDOUBLE(255, 2023, 5);
  p.einTestRechWert = 10;
  struct Fall {
    const char* modus;
    const char* f2;
    long ergebnis;
    const char* box;
  } faelle[] = {
      {"", "Y", 0, "M751005"},          // plain: a warning
      {"GeprNO", "N", 4, "M751105"},    // strict and counted: its refusal
      {"GeprNO", "Y", 0, ""},           // strict, not counted: no plain warning
      {"akzptNO", "Y", 0, ""},          // flag 1 "Y": not counted
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(std::string(f.modus) + f.f2);
    p.einTestFlag[2][0] = "Y";
    p.einTestFlag[2][1] = f.f2;
    co.company().ClearCapture();
    EXPECT_EQ(p.pruefRechWert(1, f.modus), f.ergebnis);
    auto b = Boxen();
    EXPECT_EQ(b.empty() ? "" : b[0].substr(0, 7), std::string(f.box));
  }
}

TEST_F(Faelle, ConversionsKeepTheirInputWhenTheyCannot) {
  SCPURINV& p = Start();
  // Currency: from USD at 1.25 into the local currency and back.
  EXPECT_DOUBLE_EQ(ff::Number(p.umrechWaehrung("EUR", 128, 51, "20.0000", "USD", "1.25")), 16.0);
  EXPECT_DOUBLE_EQ(ff::Number(p.umrechWaehrung("USD", 128, 51, "16.0000", "EUR", "1.25")), 20.0);
  EXPECT_EQ(p.umrechWaehrung("", 128, 51, "abc", "USD", "1.25"), "abc");
  // An overflowing result keeps the amount.
  EXPECT_EQ(p.umrechWaehrung("USD", 128, 77, "99.00", "EUR", "1000"), "99.00");
  // Price units: case only, equal factors: unchanged text.
  EXPECT_EQ(p.umrechPreisEinheit("st", 1, 1, "5.5", "ST", 1, 1, 128, 51), "5.5");
  EXPECT_DOUBLE_EQ(ff::Number(p.umrechPreisEinheit("KG", 1, 1, "12", "G", 1000, 1, 128, 51)), 0.012);
  // Conversion record 25: found, missing (F000244 and the fallback).
  recs.Rec(25, {{1, "KG"}, {2, "ST"}, {3, "T-1"}, {4, "5"}, {5, "2"}, {8, "3"}});
  SCString e1 = "kg", e2 = "st";
  double f1 = 0, f2 = 0;
  EXPECT_EQ(p.holeUmrechFaktor("T-1", e1, e2, "", "", f1, f2), 0);
  EXPECT_EQ(e1, "KG");
  EXPECT_DOUBLE_EQ(f1, 2.5);
  EXPECT_DOUBLE_EQ(f2, 3);
  co.company().ClearCapture();
  SCString g1 = "KG", g2 = "M";
  EXPECT_EQ(p.holeUmrechFaktor("T-1", g1, g2, "", "", f1, f2), -1);
  EXPECT_EQ(Boxen().at(0).substr(0, 7), "F000244");
  EXPECT_EQ(p.umrechPreis("ersatz", "KG", "M", "", "", "EUR", "1", "ST", "ST", "1", "1", "EUR", "1", "T-1", 128, 51),
            "ersatz");
  // Dates: 0 days is no date; 30 days later; value date of kind 2 in December.
  long st = 0;
  EXPECT_EQ(p.testDatum("20260315", 0, st), "00000000");
  EXPECT_EQ(p.testDatum("20260315", 30, st), "20260414");
  EXPECT_EQ(st, 0);
  co.company().ClearCapture();
  EXPECT_EQ(p.testDatum("20261345", 5, st), "20261345");
  EXPECT_EQ(st, 1);
  EXPECT_EQ(Boxen().at(0).substr(0, 7), "F751003");
  p.setToScs(101, 0, "");
  p.setToScs(101, 7, "2");
  p.setToScs(125, 46, "00000000");
  EXPECT_EQ(p.valutaDatum("20261215", 0, ""), 1);
  EXPECT_EQ(p.getS(125, 46), "20270101");
  p.setToScs(101, 7, "1");
  p.SetToDOUBLE(101, 8, 10);
  p.setToScs(125, 46, "00000000");
  p.valutaDatum("20260301", 0, "");
  EXPECT_EQ(p.getS(125, 46), "20260311");
}

TEST_F(Faelle, InputTaxKeyWithAndWithoutItsSetting) {
  Steuertabelle();
  co.Ini("ERP.INI", std::string("[GLOBALS]\nGV_bukennz=") + kBukennz + "\n[EKA_VSt]\nMWSt_V19=(VS1,a,b,Vorsteuer 19)\n");
  SCPURINV& p = Start();
  SCString kz, satz, flag, vst, text;
  EXPECT_EQ(p.getMwstVSt("1", "1", "", kz, satz, flag, vst, text), 1);
  EXPECT_EQ(kz, "V19");
  EXPECT_DOUBLE_EQ(ff::Number(satz), 19);
  EXPECT_EQ(ff::TrimBlanks(vst), "VS1");
  EXPECT_EQ(ff::TrimBlanks(text), "Vorsteuer 19");
  vst = "";
  EXPECT_EQ(p.getMwstVSt("1", "2", "", kz, satz, flag, vst, text), 1);
  EXPECT_EQ(vst, "V07");  // no key: the indicator
  co.company().ClearCapture();
  EXPECT_EQ(p.getMwstVSt("1", "9", "", kz, satz, flag, vst, text), 0);  // no rule
  EXPECT_EQ(Boxen().at(0).substr(0, 7), "F751016");
  // A second code under another indicator gets its own row; counting and row 0.
  long m = -128;
  EXPECT_EQ(p.MultiSteuer("1 ", m, "V19", "19", "VS1"), 0);
  EXPECT_EQ(p.MultiSteuerAddSteuerBasis(1, -2, 100, 0), 1);
  EXPECT_EQ(p.MultiSteuerAddSteuerBasis(1, -5, 40, 3), 1);
  EXPECT_DOUBLE_EQ(p.MultiSteuerWert(0, 14), 100);
  EXPECT_DOUBLE_EQ(p.MultiSteuerWert(1, 20), 100);
  EXPECT_DOUBLE_EQ(p.MultiSteuerWert(1, 31), 40);
  EXPECT_EQ(p.MultiSteuerAddSteuerBasis(-1, -2, 100, 0), 1);
  EXPECT_EQ(p.MultiSteuerAddSteuerBasis(1, -2, 0, 0), 1);
  EXPECT_DOUBLE_EQ(p.MultiSteuerWert(0, 14), 100);
  EXPECT_EQ(p.MultiSteuerWert(9, 14), 0);
  co.company().ClearCapture();
  p.MultiSteuerVStSchl("501", 128, "*", "X", "");
  EXPECT_EQ(Boxen().at(0), "F000231:MultiSteuerVStSchl:|ReNrInt=501, Di=128, StKnTl=*, VSt=X");
}

TEST_F(Faelle, AccountDeterminationResultCodes) {
  SCPURINV& p = Start();
  recs.Rec(121, {{1, "L100"}, {2, "3400"}, {3, "1"}, {4, "5100"}});
  recs.Rec(121, {{1, " "}, {2, " "}, {3, "2"}, {4, "5200"}});
  struct Fall {
    const char* name;
    const char *schl, *art, *konto, *steuer;
    long codeEin, code;
    const char* ergebnis;
  } faelle[] = {
      {"key 1, account, tax key", "L100", "1", "3400", "1", 0, 1, "5100"},
      {"blank key, blank account", "L100", "1", "3400", "2", 0, 2, "5200"},
      {"nothing found, account stays", "L100", "", "3999", "3", 0, 3, "3999"},
      {"nothing found, blank account", "L100", "", "", "3", 0, -1, "*******"},
      {"position account kept", "L100", "1", "3400", "1", -128, 5, "3400"},
  };
  for (const auto& f : faelle) {
    SCOPED_TRACE(f.name);
    SCString ergebnis;
    long code = f.codeEin;
    EXPECT_EQ(p.KontoErmitteln(f.schl, f.art, f.konto, f.steuer, ergebnis, code), 1);
    EXPECT_EQ(code, f.code);
    EXPECT_EQ(ff::TrimBlanks(ergebnis), f.ergebnis);
  }
  p.einKontoNichtVerdichten = " 40 , 41 ";
  EXPECT_EQ(p.istKontoNichtVerdichten("4100"), 1);
  EXPECT_EQ(p.istKontoNichtVerdichten("4200"), 0);
  p.einKontoNichtVerdichten = "";
  EXPECT_EQ(p.istKontoNichtVerdichten("4100"), 0);
}

TEST_F(Faelle, BrokenCellsAndMissingRowsTraceAndGiveTheNeutralResult) {
  SCPURINV& p = Start();
  p.BST.insert_row(-1);  // a row whose order key is empty
  co.company().ClearCapture();
  EXPECT_EQ(p.suchRowBST("E 4711"), -2);
  EXPECT_EQ(p.getAnzahlPosBST(""), -1);
  EXPECT_EQ(p.getBkoAusBST(-1), 0);
  EXPECT_EQ(p.getBkoAusBST(0), 0);
  long bp = 0, re = 0;
  EXPECT_EQ(p.getRows(0, 2, bp, re), 0);
  p.D129.insert_row(-1);  // an empty link row
  long z = 0;
  EXPECT_EQ(p.getD129(z, "", ""), -9);
  EXPECT_EQ(p.getRePos("", 0, 0), 0);
  EXPECT_EQ(Boxen(), (std::vector<std::string>{"F000231:suchRowBST/|BST,get_data1",
                                               "F000231:getAnzahlPosBST/|BST,get_data1",
                                               "F000231:getBkoAusBST:|,row<0", "F000231:getBkoAusBST:|,get_data3",
                                               "F000231:getRows:|2,get_data", "F000231:getD129:|D129,get_data0,0",
                                               "F000231:getRePos-|BP,get_data"}));
  // A missing order position: F751045, the reader goes on.
  co.company().ClearCapture();
  p.setToScs(128, 10, "E");
  p.setToScs(128, 11, "9999");
  p.SetToDOUBLE(128, 14, 1);
  EXPECT_EQ(p.leseBepo(128), 1);
  EXPECT_EQ(p.b107, ff::BlankRecord(107));
  EXPECT_EQ(Boxen().at(0).substr(0, 7), "F751045");
  EXPECT_EQ(p.leseBepo(5), 0);
  EXPECT_EQ(Boxen().back(), "F000231:leseBepo-|5");
  EXPECT_EQ(p.insUPDA(129, 2, 7, 0), 0);
  EXPECT_EQ(p.UPDA.row(0).get_data(0), "129");
  EXPECT_EQ(p.UPDA.row(0).get_data(2), "7");
}

TEST_F(Faelle, SurchargeClassesAndStoredLines) {
  SCPURINV& p = Start();
  struct Fall {
    const char *porto, *fracht, *verpackung, *zuab, *code;
    long klasse;
  } faelle[] = {
      {"*", "*", "*", "*", "FR1", 2}, {"*", "*", "*", "*", "XY", 4},     {"P1", "F1", "V1", "Z1", "XY", 0},
      {"P1", "PX2", "V1", "Z1", "PX2", 2}, {"*", "*", "*", "*", "PO", 1},
  };
  for (const auto& f : faelle) {
    p.einZASPorto = f.porto;
    p.einZASFracht = f.fracht;
    p.einZASVerpackung = f.verpackung;
    p.einZASZuAb = f.zuab;
    EXPECT_EQ(p.zuAbKlasse(f.code), f.klasse) << f.code;
  }
  // A header line of kind "020" gets class 2 and the closing mark; row -2 is refused.
  p.setToScs(129, 0, "");
  p.setToScs(129, 8, "020");
  EXPECT_EQ(p.setArrayD129(-2, 0, ""), -1);
  EXPECT_EQ(p.D129.row_count(), 0);
  for (int i = 0; i < 6; ++i) p.setArrayD129(-1, 0, "");
  p.setToScs(129, 0, "");
  p.setToScs(129, 8, "050");
  EXPECT_EQ(p.setArrayD129(-1, 0, ""), 6);
  EXPECT_EQ(ff::FieldText(p.D129.row(0).get_data(0, 0), 129, 78), "2");
  EXPECT_EQ(p.D129.row(0).get_data(2), "2");
  EXPECT_EQ(ff::FieldText(p.D129.row(0).get_data(0, 0), 129, 49), "9");
  EXPECT_EQ(ff::FieldNumber(p.D129.row(6).get_data(0, 0), 129, 46), 7);
  EXPECT_EQ(ff::FieldText(p.D129.row(6).get_data(0, 0), 129, 78), " ");
}

TEST_F(Faelle, ConvertedPriceThroughTheUnitConversionAndTheCurrency) {
  SCPURINV& p = Start();
  // 10 pieces invoiced for 100.00 USD at 1.25; the part is kept in KG, 2 KG to a piece.
  recs.Rec(25, {{1, "KG"}, {2, "ST"}, {3, "T-1"}, {4, "2"}, {5, "1"}, {8, "1"}});
  Position(p, 10, "ST", 1, "ST", 1, 1);
  p.setToScs(128, 19, "T-1");
  p.setToScs(128, 68, "ST");
  p.SetToDOUBLE(128, 31, 100);
  p.setToScs(128, 26, "USD");
  p.SetToDOUBLE(128, 27, 1.25);
  p.setToScs(6, 0, "");
  p.setToScs(6, 13, "KG");
  p.setToScs(27, 0, "");
  p.setToScs(27, 7, "ST");
  p.SetToDOUBLE(27, 89, 7.77);
  EXPECT_EQ(p.rechnePreis(4, 0), 1);
  // 10.00 USD a piece, 5.00 USD a KG, 4.00 in the local currency.
  EXPECT_DOUBLE_EQ(ff::Number(p.hookDaten.Zusatzpreis()), 4.0);
  // Without a conversion record the part's own price is kept.
  p.setToScs(6, 13, "M");
  co.company().ClearCapture();
  EXPECT_EQ(p.rechnePreis(4, 0), 1);
  EXPECT_DOUBLE_EQ(ff::Number(p.hookDaten.Zusatzpreis()), 7.77);
  EXPECT_EQ(Boxen().at(0).substr(0, 7), "F000244");
}

TEST_F(Faelle, PositionStateReactionsAndSupplierReader) {
  co.Ini("PURINV.INI", "[PURINV]\nPosInRechBis40=2\nPosInRechBis60=2\nPosInRechBis4=1\nPosInRechBis50=3\n"
                       "PosInRechBis30=0\n");
  SCPURINV& p = Start("751", erptest::Script().Box("Q751006", 1).str());
  co.company().ClearCapture();
  EXPECT_EQ(p.ausINI_ZU("PURINV", "PosInRechBis", "", p.acpbZUST_P), 0);
  ASSERT_EQ(p.acpbZUST_P.row_count(), 2);
  EXPECT_EQ(p.acpbZUST_P.row(0).get_data(1), "60");
  EXPECT_EQ(p.acpbZUST_P.row(0).get_data(2), "F751025");
  EXPECT_EQ(p.acpbZUST_P.row(1).get_data(2), "M751007");
  auto b = Boxen();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].substr(0, 7), "F751024");
  // The first row whose state is above the position's decides: 20 is refused by the "60" row.
  EXPECT_EQ(p.testPosInRech("20", "E 4711/1", p.acpbZUST_P), 0);
  EXPECT_EQ(p.testPosInRech("70", "E 4711/1", p.acpbZUST_P), 1);
  GridRtBase leer(3);
  EXPECT_EQ(p.testPosInRech("20", "", leer), 1);
  // Supplier numbers: blank, too long, missing.
  SCString puffer;
  EXPECT_EQ(p.leseLief("   ", puffer), 1);
  EXPECT_EQ(p.dbStatus, -1);
  EXPECT_EQ(p.leseLief("12345678901", puffer), 1);
  EXPECT_EQ(p.dbStatus, -2);
  co.company().ClearCapture();
  EXPECT_EQ(p.leseLief("L999", puffer), 1);
  EXPECT_TRUE(p.dbStatus == 10 || p.dbStatus == 32);
  EXPECT_EQ(ff::TrimBlanks(ff::FieldText(puffer, 100, 3)), "L999");
  EXPECT_EQ(Boxen().at(0).substr(0, 7), "F000122");
  EXPECT_EQ(p.leseSatz35("   "), ff::BlankRecord(35));
}

TEST_F(Faelle, AccountSettingsOfTheSurchargeKinds) {
  co.Ini("ERP.INI", std::string("[GLOBALS]\nGV_bukennz=") + kBukennz +
                        "\n[PGM127]\nKontoFRACHT=,4711,KS1,KT1,KF1,2\nKontoPORTO=T-1\nKontoZU_AB=T-9\n"
                        "[PURINV]\nVstKennFRACHT=V19\n");
  recs.Rec(104, {{1, "T-1"}, {16, "1"}, {17, "3400"}, {37, "K37"}, {38, "K38"}, {39, "K39"}});
  SCPURINV& p = Start();
  const auto& fracht = p.kontenZuAb[1];
  EXPECT_EQ(ff::TrimBlanks(fracht[0]), "4711");
  EXPECT_EQ(fracht[0].GetLength(), DDl(129, 29));
  EXPECT_EQ(ff::TrimBlanks(fracht[1]), "KS1");
  EXPECT_EQ(fracht[4], "4");
  EXPECT_EQ(fracht[5], "2");
  EXPECT_EQ(fracht[6], "V19");
  const auto& porto = p.kontenZuAb[0];
  EXPECT_EQ(ff::TrimBlanks(porto[0]), "3400");
  EXPECT_EQ(ff::TrimBlanks(porto[3]), "K39");
  EXPECT_EQ(porto[4], "3");
  EXPECT_EQ(ff::TrimBlanks(porto[7]), "T-1");
  // The part of ZU_AB does not exist: F755008 at start-up.
  bool gemeldet = false;
  for (const auto& b : Boxen()) gemeldet |= b == "F755008:T-9";
  EXPECT_TRUE(gemeldet);
}

TEST_F(Faelle, InputChecksOfPositions) {
  SCPURINV& p = Start();
  co.company().ClearCapture();
  EXPECT_EQ(p.testLeerWert("99999999", 9), 1);
  EXPECT_EQ(p.testLeerWert("00000000", 1), 0);
  EXPECT_EQ(p.testLeerWert("99999999", 0), 0);
  EXPECT_EQ(Boxen().size(), 2u);
  EXPECT_EQ(p.testEinheitUmrechnung("T-1", "kg", "KG"), -1);
  long st = p.testEinheitUmrechnung("T-1", "KG", "ST");  // no conversion record
  EXPECT_TRUE(st == 10 || st == 32) << st;
  Position(p, 4, "ST", 1, "ST", 1, 10);
  p.SetToDOUBLE(128, 51, 25);
  EXPECT_DOUBLE_EQ(p.rechnePosBetrag(), 10);
  p.setToScs(125, 46, "20260301");
  EXPECT_DOUBLE_EQ(ff::Number(p.rechneTage("20260331", "")), 30);
  EXPECT_DOUBLE_EQ(ff::Number(p.rechneTage("20260301", "")), 0);
  // A receipt position whose price agrees with the receipt stays "1"; another price needs a correction.
  p.setToScs(128, 16, "WE");
  p.setToScs(128, 26, "EUR");
  p.SetToDOUBLE(128, 27, 1);
  p.SetToDOUBLE(128, 62, 10);
  p.setToScs(128, 63, "ST");
  p.SetToDOUBLE(128, 64, 1);
  p.setToScs(128, 68, "ST");
  p.SetToDOUBLE(128, 51, 5);
  p.SetToDOUBLE(128, 31, 50);
  p.bM128 = p.b128;
  p.setToScs(22, 0, "");
  p.SetToDOUBLE(22, 24, 10);
  p.SetToDOUBLE(22, 31, 5);
  p.setToScs(22, 69, "0");
  p.setToScs(22, 72, p.getS(125, 19));
  p.testPrKorr("", 0);
  EXPECT_EQ(p.getS(128, 91), "1");
  p.SetToDOUBLE(128, 51, 5.5);
  p.testPrKorr("", 0);
  EXPECT_EQ(p.getS(128, 91), "2");
  EXPECT_EQ(ff::CharAt(p.dd255satz, 1443), '1');
  p.SetToDOUBLE(128, 62, 9);  // quantity differs from the receipt
  p.testPrKorr("", 0);
  EXPECT_EQ(p.getS(128, 91), "0");
}

// suchRowBP finds the order position's BP row through its key index: by the
// order position (kind 2, exact) or by the invoice position (kind 1,
// trimmed), the first of equal keys, rows added after earlier searches, a
// broken row ahead of the match, and an emptied BP.
TEST_F(Faelle, OrderPositionRowsFoundByKey) {
  SCPURINV& p = Start();
  auto zeile = [&](const char* best, long pos, long anzahl) {
    p.setToScs(107, 0, "");
    p.setToScs(107, 2, "E");
    p.setToScs(107, 3, best);
    p.setToScs(107, 4, "5");
    p.SetToDOUBLE(107, 5, static_cast<double>(pos));
    p.SetToDOUBLE(107, 6, 0);
    long r = p.pos_inArrayBP(-1, anzahl);
    ASSERT_GE(r, 0);
  };
  auto such = [&](long art, const char* best, long pos, long& anzahl) {
    if (art == 2) {
      p.setToScs(107, 0, "");
      p.setToScs(107, 2, "E");
      p.setToScs(107, 3, best);
      p.setToScs(107, 4, "5");
      p.SetToDOUBLE(107, 5, static_cast<double>(pos));
      p.SetToDOUBLE(107, 6, 0);
    } else {
      p.setToScs(128, 0, "");
      p.setToScs(128, 10, "E");
      p.setToScs(128, 11, best);
      p.setToScs(128, 12, "5");
      p.SetToDOUBLE(128, 14, static_cast<double>(pos));
      p.SetToDOUBLE(128, 15, 0);
    }
    return p.suchRowBP(art, anzahl);
  };
  zeile("4711", 1, 3);
  zeile("4711", 2, 0);
  zeile("4711", 1, 7);  // the same key again: the first row wins
  struct Fall {
    long art;
    const char* best;
    long pos;
    long zeile, anzahl;
  } faelle[] = {{2, "4711", 1, 0, 3}, {1, "4711", 2, 1, 0}, {1, "4711", 1, 0, 3}, {2, "4712", 1, -1, 0}};
  for (const auto& f : faelle) {
    SCOPED_TRACE(::testing::Message() << f.art << "/" << f.best << "/" << f.pos);
    long anzahl = -5;
    EXPECT_EQ(such(f.art, f.best, f.pos, anzahl), f.zeile);
    EXPECT_EQ(anzahl, f.anzahl);
  }
  // A row added after the searches is found.
  zeile("4712", 1, 2);
  long anzahl = 0;
  EXPECT_EQ(such(2, "4712", 1, anzahl), 3);
  // A broken row: rows before it are still found, behind it the search fails.
  p.BP.insert_row(-1);
  zeile("4713", 1, 0);
  co.company().ClearCapture();
  EXPECT_EQ(such(2, "4711", 2, anzahl), 1);
  EXPECT_EQ(such(2, "4713", 1, anzahl), -2);
  EXPECT_EQ(such(2, "4799", 1, anzahl), -2);
  EXPECT_EQ(Boxen(), (std::vector<std::string>{"F000231:suchRowBP/|BP,get_data", "F000231:suchRowBP/|BP,get_data"}));
  // An emptied BP forgets its rows.
  p.initRech("");
  EXPECT_EQ(such(2, "4711", 1, anzahl), -1);
  zeile("4713", 1, 4);
  EXPECT_EQ(such(2, "4713", 1, anzahl), 0);
  EXPECT_EQ(anzahl, 4);
}
