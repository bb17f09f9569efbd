// Part-stock postings: the negative-stock rules, figures that do not fit,
// the zero-stock reset of record 27, reversals with the restored dates, the
// order quantities and the moving average purchase price.
#include "stock_fixture.h"

namespace {

using stocktest::StockTest;
using frame::fields::Number;

class PartStockTest : public StockTest {
 public:
  void Part(const std::string& total, const std::string& stock, const std::string& wh = "001") {
    Buf("TEIL", 6, {{3, "A-100"}, {13, "STK"}, {30, total}});
    Buf("LAG", 24, {{3, "A-100"}, {4, wh}, {8, stock}, {13, "0"}});
  }
  long Post(long kind, const std::string& q) {
    data.TextA[14] = q;
    return TSSBuchen(appl, inst, data, "TEIL", "LAG", kind, "");
  }
};

TEST_F(PartStockTest, NegativeStockRules) {
  struct Case {
    const char* name;
    const char* key;  // [BUCHEN] Unter0-001; "" absent
    bool locked;      // first characters of GV_mwi and GV_abfrtab equal
    long kind;
    const char* umlagerung;
    const char* total;
    long rc;
  } cases[] = {
      {"key true, locked", "J", true, 0, "", "20", 0},
      {"key false, not locked", "N", false, 0, "", "20", 3},
      {"no key, locked", "", true, 0, "", "20", 3},
      {"no key, not locked", "", false, 0, "", "20", 0},
      {"forced issue never refuses", "N", true, 6, "", "2", 0},
      {"total below zero, locked", "J", true, 0, "", "2", 3},
      {"transfer passes the total check", "J", true, 0, "Umlagerung", "2", 0},
      {"transfer, warehouse check still applies", "N", true, 0, "Umlagerung", "2", 3},
      {"correction below zero", "", true, 3, "", "20", 3},
      {"reversed receipt below zero", "", true, 5, "", "20", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tc.Ini("ERP.INI", std::string("[BUCHEN]\n") + (*c.key ? std::string("Unter0-001=") + c.key + "\n" : ""));
    SetGlobal("GV_abfrtab", c.locked ? "1J" : "2J");
    SCGlbVar::SetText("GV_Umlagerung", appl, c.umlagerung);
    inst.SetGeneralError(0, "");
    Part(c.total, "3");
    EXPECT_EQ(Post(c.kind, c.kind == 3 ? "-5" : "5"), c.rc);
    if (c.rc == 3) {
      EXPECT_EQ(GeneralError(), 3);
      EXPECT_EQ(BufNumber("LAG", 8), 3);  // the warehouse stock stays
    } else {
      EXPECT_EQ(BufNumber("LAG", 8), -2);
      EXPECT_EQ(BufField("LAG", 23), "20260320");
    }
  }
}

TEST_F(PartStockTest, KindsDatesAndFigures) {
  Part("10", "4");
  ASSERT_EQ(Post(1, "6"), 0);  // receipt
  EXPECT_EQ(BufNumber("TEIL", 30), 16);
  EXPECT_EQ(BufNumber("LAG", 8), 10);
  EXPECT_EQ(BufField("LAG", 21), "20260320");
  EXPECT_EQ(BufField("LAG", 23), "00000000");

  EXPECT_EQ(Post(2, "1"), 3);  // take-over into a warehouse holding stock
  EXPECT_EQ(ErrorArea(), "TSSU");
  Part("10", "0");
  EXPECT_EQ(Post(2, "7"), 0);
  EXPECT_EQ(BufNumber("LAG", 8), 7);

  Part("10", "4");
  data.TextA[29] = "20260321";
  ASSERT_EQ(Post(3, "0"), 0);  // a correction of zero writes the issue date
  EXPECT_EQ(BufField("LAG", 23), "20260321");

  // Issue from program 742 with RueckDatAbgang 0: quantities, no date.
  tc.Ini("HOOKFN.INI", "[PURRCV]\nRueckDatAbgang=0\n");
  SCGlbVar::SetText("GV_menue", appl, "742");
  Part("10", "4");
  ASSERT_EQ(Post(0, "1"), 0);
  EXPECT_EQ(BufNumber("LAG", 8), 3);
  EXPECT_EQ(BufField("LAG", 23), "00000000");

  // A figure that does not fit: code 4 for an issue, 3 for a receipt.
  Part("10", "4");
  EXPECT_EQ(Post(0, "-99999999999"), 4);
  EXPECT_EQ(ErrorArea(), "TSSA");
  EXPECT_EQ(Post(1, "99999999999"), 3);
  EXPECT_EQ(ErrorArea(), "TSSZ");

  // Missing buffer: 1, nothing recorded.
  inst.SetGeneralError(0, "");
  data.TextA[14] = "1";
  SCString p("TEIL"), s("FEHLT");
  EXPECT_EQ(TSSAbgang(appl, inst, data, p, s, ""), 1);
  EXPECT_EQ(GeneralError(), 0);
}

TEST_F(PartStockTest, RiskDateResetOnlyWhenThePostingGoesAhead) {
  recs.Rec(27, {{1, "A-100"}, {60, "20260101"}});
  tc.Ini("ERP.INI", "[PGM142]\nMengenRisikoBei0=J\n[BUCHEN]\nUnter0-001=N\n");
  auto risk = [&] { return F(27, *recs.Find(27, 1, {{1, "A-100"}}), 60); };
  Part("5", "3");
  EXPECT_EQ(Post(0, "5"), 3);  // total 0, but the warehouse refuses
  EXPECT_EQ(risk(), "20260101");
  Part("5", "5");
  EXPECT_EQ(Post(0, "5"), 0);
  EXPECT_EQ(risk(), "00000000");
  EXPECT_EQ(Post(1, "1"), 0);  // the record is free again for the next posting
}

class ReversalTest : public PartStockTest {
 public:
  // A movement of the part in warehouse 001.
  std::string Move(const std::string& dir, const std::string& date, const std::string& no, const std::string& q,
                   const std::string& mark = " ", const std::string& s = " ") {
    erptest::FieldValues v = {{1, mark}, {2, date}, {5, "A-100"}, {6, "001"}, {7, "ZB"},
                              {10, no},  {11, "1"}, {24, q},      {34, s},    {89, dir}};
    recs.Rec(22, v);
    return erptest::Record(22, v);
  }
};

TEST_F(ReversalTest, ReceiptReversalRestoresFiguresAndDate) {
  Move("+", "20260301", "1", "4");
  Move("+", "20260305", "2", "4", "S");  // reversed before: does not count
  const std::string last = Move("+", "20260310", "3", "6", " ", "S");
  Move("-", "20260312", "4", "1");
  Part("20", "12");
  inst.BufSetField("LAG", 21, "20260310");
  inst.BufSetField("LAG", 13, "6");
  ASSERT_EQ(inst.CreateBuffer("BEW", 22), 0);
  ASSERT_EQ(inst.BufSetStringAtPIS("BEW", 1, -1, SCString(last)), 0);
  SCString p("TEIL"), s("LAG"), b("BEW");
  ASSERT_EQ(TSSStornoZugang(appl, inst, data, p, s, b), 0);
  EXPECT_EQ(Number(data.TextA[14]), 6);
  EXPECT_EQ(BufNumber("TEIL", 30), 14);
  EXPECT_EQ(BufNumber("LAG", 8), 6);
  EXPECT_EQ(BufField("LAG", 21), "20260301");
  EXPECT_EQ(BufNumber("LAG", 13), 0);  // "S" stock follows

  // The export gives the same date to another module's buffers.
  SCString date, sign;
  inst.BufSetField("LAG", 21, "20260310");
  ASSERT_EQ(DatumZuAbneuStorno(appl, inst, data, p, s, b, date, sign), 0);
  EXPECT_EQ(date.str(), "20260301");
  EXPECT_EQ(sign.str(), "+");
  // A movement whose date is not the last receipt date: nothing to restore.
  inst.BufSetField("LAG", 21, "20260311");
  ASSERT_EQ(DatumZuAbneuStorno(appl, inst, data, p, s, b, date, sign), 0);
  EXPECT_TRUE(date.IsEmpty());
  // A blank direction.
  inst.BufSetField("BEW", 89, " ");
  ASSERT_EQ(DatumZuAbneuStorno(appl, inst, data, p, s, b, date, sign), 0);
  EXPECT_TRUE(sign.IsEmpty());

  // Issue reversal without checks: back up, issue date restored.
  const std::string issue = Move("-", "20260315", "5", "2");
  inst.BufSetStringAtPIS("BEW", 1, -1, SCString(issue));
  inst.BufSetField("LAG", 23, "20260315");
  data.TextA[14] = "2";
  ASSERT_EQ(TSSStornoAbgangMWI(appl, inst, data, p, s, "BEW"), 0);
  EXPECT_EQ(BufNumber("LAG", 8), 8);
  EXPECT_EQ(BufField("LAG", 23), "20260312");
}

TEST_F(PartStockTest, MovingAveragePrice) {
  SetGlobal("GV_mwi", "1      1");
  SetGlobal("GV_lwkz", "EUR");
  auto run = [&](const char* mode, const std::string& stock, const std::string& old, double q, double value,
                 const std::string& moveValue = "0", const std::string& currency = "",
                 const std::string& rate = "0") {
    Buf("TEIL", 6, {{3, "A-100"}, {13, "STK"}, {23, "1"}, {30, stock}});
    Buf("EXT", 27, {{1, "A-100"}, {7, "STK"}, {24, old}, {99, currency}, {100, old}});
    Buf("BEW", 22, {{7, "ZB"}, {33, moveValue}, {54, "12"}, {71, currency}, {72, rate}});
    data.TextA[14] = std::to_string(q);
    data.TextA[19] = std::to_string(value);
    data.BuchPreis() = value / q;
    SCString ext("EXT");
    return TSSGleitenderEK(appl, inst, data, mode, "TEIL", ext, "BEW");
  };
  ASSERT_EQ(run("N", "100", "10", 20, 240), 0);
  EXPECT_NEAR(BufNumber("EXT", 24), 10.4, 1e-9);
  ASSERT_EQ(run("S", "100", "10.4", 20, 0, "240"), 0);
  EXPECT_NEAR(BufNumber("EXT", 24), 10, 1e-9);
  data.TextA[31] = "100";
  ASSERT_EQ(run("W", "100", "10", 20, 0), 0);
  EXPECT_NEAR(BufNumber("EXT", 24), 9, 1e-9);
  // Zero stock before the receipt: the posting's unit price.
  ASSERT_EQ(run("N", "20", "10", 20, 300), 0);
  EXPECT_NEAR(BufNumber("EXT", 24), 15, 1e-9);
  // A negative quantity counts with its absolute value.
  ASSERT_EQ(run("N", "100", "10", -20, 240), 0);
  EXPECT_NEAR(BufNumber("EXT", 24), 10.4, 1e-9);
  // Foreign currency: field 100 from its own old price, values by the rate.
  tc.Ini("HOOKFN.INI", "[EKA]\nDEKP-FW=1\n");
  ASSERT_EQ(run("N", "100", "10", 20, 240, "0", "USD", "2"), 0);
  EXPECT_NEAR(BufNumber("EXT", 24), 10.4, 1e-9);
  EXPECT_NEAR(BufNumber("EXT", 100), (80 * 10 + 120) / 100.0, 1e-9);
  // The switch in GV_mwi off: nothing changes.
  SetGlobal("GV_mwi", "1      0");
  ASSERT_EQ(run("N", "100", "10", 20, 240), 0);
  EXPECT_NEAR(BufNumber("EXT", 24), 10, 1e-9);
  EXPECT_EQ(run("X", "100", "10", 20, 240), 4);
  EXPECT_EQ(ErrorArea(), "TSSGEK");
}

TEST_F(PartStockTest, OrderQuantities) {
  Buf("TEIL", 6, {{3, "A-100"}, {31, "50"}, {32, "40"}, {34, "30"}});
  Buf("LAG", 24, {{3, "A-100"}, {4, "001"}, {9, "20"}, {10, "15"}, {12, "10"}});
  Buf("DISPO", 23, {{8, "001"}, {9, "A"}, {11, "1"}, {34, "2"}});
  SCString p("TEIL"), s("LAG"), none("FEHLT");
  // FA: N = X - A - R x F when the position is complete.
  data.TextA[23] = "3";
  data.TextA[27] = "4";
  data.PosErledigt = 1;
  ASSERT_EQ(TSSFAAbgang(appl, inst, data, p, s, none, "DISPO"), 0);
  EXPECT_EQ(BufNumber("TEIL", 31), 40);
  EXPECT_EQ(BufNumber("LAG", 9), 10);
  // BB: received 10 order units (x 2), open 3 (x 2): only the open 6 go off.
  data.PosErledigt = 0;
  data.TextA[15] = "10";
  ASSERT_EQ(TSSBBAbgang(appl, inst, data, p, s, "DISPO"), 0);
  EXPECT_EQ(BufNumber("TEIL", 32), 34);
  EXPECT_EQ(BufNumber("LAG", 10), 9);
  // KA: a result below zero is stored as 0.
  data.TextA[14] = "500";
  data.TextA[23] = "500";
  ASSERT_EQ(TSSKAAbgang(appl, inst, data, p, s, none, "DISPO"), 0);
  EXPECT_EQ(BufNumber("TEIL", 34), 0);
  EXPECT_EQ(BufNumber("LAG", 12), 0);
  // The reversal of FA adds TextA[14]; the fifth buffer must exist.
  data.TextA[14] = "3";
  EXPECT_EQ(TSSStornoFAAbgang(appl, inst, data, p, s, none, "DISPO", "FEHLT"), 1);
  ASSERT_EQ(TSSStornoFAAbgang(appl, inst, data, p, s, none, "DISPO", "DISPO"), 0);
  EXPECT_EQ(BufNumber("LAG", 9), 13);
}

TEST_F(PartStockTest, PurchaseQuantityOfAnotherWarehouseGoesToTheStore) {
  recs.Rec(24, {{3, "A-100"}, {4, "002"}, {10, "15"}});
  Buf("TEIL", 6, {{3, "A-100"}, {32, "40"}});
  Buf("LAG", 24, {{3, "A-100"}, {4, "001"}, {10, "15"}});
  Buf("DISPO", 23, {{8, "002"}, {9, "A"}, {11, "1"}, {34, "1"}});
  data.TextA[15] = "5";
  data.TextA[23] = "8";
  SCString p("TEIL"), s("LAG");
  ASSERT_EQ(TSSBBAbgang(appl, inst, data, p, s, "DISPO"), 0);
  EXPECT_EQ(N(24, *recs.Find(24, 1, {{3, "A-100"}, {4, "002"}}), 10), 10);
  EXPECT_EQ(BufNumber("LAG", 10), 15);
  SCString tmp;
  EXPECT_NE(inst.QueryBufferWork("Dispolager", tmp), 0);  // removed again
  // A warehouse without a stock record: the failure releases the buffer.
  inst.BufSetField("DISPO", 8, "009");
  EXPECT_NE(TSSBBAbgang(appl, inst, data, p, s, "DISPO"), 0);
  EXPECT_NE(inst.QueryBufferWork("Dispolager", tmp), 0);
}

}  // namespace
