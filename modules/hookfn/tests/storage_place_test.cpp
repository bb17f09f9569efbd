// Storage-place postings (issue, receipt, corrections, reversals), the
// movement record, the storage-place check and the putaway strategies.
#include "stock_fixture.h"

namespace {

using stocktest::StockTest;
using frame::fields::Number;

class PlacePostingTest : public StockTest {
 public:
  void SetUp() override {
    StockTest::SetUp();
    Buf("TEIL", 6, {{3, "A-100"}, {13, "STK"}, {24, "2"}, {46, "0"}});
    Buf("LCV", 87, {{1, "A-100"}});
  }
  void Buffers(const std::string& stock, const std::string& cap = "0", const std::string& used = "0",
               const std::string& bar = " ", const std::string& state = "FR", const std::string& capW = "0") {
    Buf("LP", 84, {{1, "001"}, {2, "P1"}, {5, "Regal"}, {10, bar}, {11, "2"}, {16, cap}, {17, capW}, {18, used},
                   {19, "0"}});
    Buf("LPB", 85, {{1, state}, {3, "001"}, {4, "P1"}, {5, "A-100"}, {6, "C1"}, {7, stock}});
  }
  long Issue(const std::string& q, const std::string& flag = "") {
    data.TextA[34] = q;
    SCString lp("LP"), lpb("LPB");
    return LPLAbgang(appl, inst, data, lp, lpb, "TEIL", "LCV", flag);
  }
  long Receipt(const std::string& q) {
    data.TextA[34] = q;
    SCString lp("LP"), lpb("LPB");
    return LPLZugang(appl, inst, data, lp, lpb, "TEIL", "LCV");
  }
};

TEST_F(PlacePostingTest, IssueRules) {
  struct Case {
    const char* name;
    const char* stock;
    const char* q;
    const char* bar;
    const char* state;
    const char* flag;
    const char* rest;  // GV_KYR_LPZ_Rest
    long rc;
  } cases[] = {
      {"plain issue", "10", "4", " ", "FR", "", "", 0},
      {"barred place", "10", "4", "X", "FR", "", "", 3},
      {"other stock state", "10", "4", " ", "QS", "", "", 11},
      {"other stock state, rest Ok", "10", "4", " ", "QS", "", "Ok", 0},
      {"below zero", "3", "4", " ", "FR", "", "", 6},
      {"below zero, flag J", "3", "4", " ", "FR", "J", "", 0},
      {"below zero, rest Ok", "3", "4", " ", "FR", "", "Ok", 0},
      {"does not fit", "10", "-99999999999", " ", "FR", "", "", 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SCGlbVar::SetText("GV_KYR_LPZ_Rest", appl, c.rest);
    Buffers(c.stock, "0", "0", c.bar, c.state);
    EXPECT_EQ(Issue(c.q, c.flag), c.rc);
    if (c.rc == 0) {
      EXPECT_EQ(BufNumber("LPB", 7), Number(SCString(c.stock)) - Number(SCString(c.q)));
      EXPECT_EQ(BufField("LPB", 13), "20260320");
      EXPECT_EQ(BufField("LPB", 15), "TST");
    } else {
      EXPECT_EQ(ErrorArea(), "LPL");
    }
  }
  SCString none("FEHLT"), lpb("LPB");
  EXPECT_EQ(LPLAbgang(appl, inst, data, none, lpb, "TEIL", "LCV", ""), 1);
}

TEST_F(PlacePostingTest, OccupancyAndCapacity) {
  // The only stock of the place issued completely: status "1".
  PlaceStock("P1", "C1", "5");
  Buffers("5", "100", "5");
  ASSERT_EQ(Issue("5"), 0);
  EXPECT_EQ(BufField("LP", 11), "1");
  EXPECT_EQ(BufNumber("LP", 18), 0);
  // Another part still at the place: status "2".
  PlaceStock("P1", "C9", "3", "B-200");
  Buffers("5", "100", "8");
  ASSERT_EQ(Issue("5"), 0);
  EXPECT_EQ(BufField("LP", 11), "2");

  // Receipt over the capacity: 10, nothing written; under program 384 posted.
  Buffers("0", "10", "8");
  EXPECT_EQ(Receipt("3"), 10);
  EXPECT_EQ(BufNumber("LPB", 7), 0);
  SCGlbVar::SetText("GV_menue", appl, "384");
  EXPECT_EQ(Receipt("3"), 0);
  EXPECT_EQ(BufNumber("LP", 18), 11);
  SCGlbVar::SetText("GV_menue", appl, "");
  // Mode 4 by capacity: full when the capacity is reached.
  tc.Ini("ERP.INI", "[GENERAL]\nBelegKennEinlag=4\n[CONDITION]\nFR=0\n");
  Buffers("0", "10", "7");
  ASSERT_EQ(Receipt("3"), 0);
  EXPECT_EQ(BufField("LP", 11), "3");
  EXPECT_EQ(BufField("LPB", 8), "STK");
  // Weight capacity: 2 kg per piece, 5 pieces over 8 kg.
  Buffers("0", "0", "0", " ", "FR", "8");
  EXPECT_EQ(Receipt("5"), 10);
  // A full place takes a receipt with error 9 recorded.
  Buf("LP", 84, {{1, "001"}, {2, "P1"}, {11, "3"}});
  ASSERT_EQ(Receipt("1"), 0);
  EXPECT_EQ(GeneralError(), 9);
}

TEST_F(PlacePostingTest, CorrectionsAndReversals) {
  tc.Ini("ERP.INI", "[BUCHEN]\nUnter0-001=N\n[CONDITION]\nFR=0\n");
  Buffers("3", "100", "3");
  data.TextA[34] = "-5";
  SCString lp("LP"), lpb("LPB");
  EXPECT_EQ(LPLKorrektur(appl, inst, data, lp, lpb, "TEIL", "LCV"), 6);
  EXPECT_EQ(data.TextA[34].str(), "-5");  // restored
  data.TextA[34] = "-2";
  ASSERT_EQ(LPLKorrektur(appl, inst, data, lp, lpb, "TEIL", "LCV"), 0);
  EXPECT_EQ(BufNumber("LPB", 7), 1);
  EXPECT_EQ(BufNumber("LP", 18), 1);
  // Reversal of that correction puts the 2 back.
  ASSERT_EQ(LPLStornoKorrektur(appl, inst, data, lp, lpb, "TEIL", "LCV"), 0);
  EXPECT_EQ(BufNumber("LPB", 7), 3);
  EXPECT_EQ(BufNumber("LP", 18), 3);
  // A reversed receipt may go below zero; a barred place refuses even with
  // GV_KYR_LPZ_Status "Ok".
  data.TextA[34] = "5";
  ASSERT_EQ(LPLStornoZugang(appl, inst, data, lp, lpb, "TEIL", "LCV"), 0);
  EXPECT_EQ(BufNumber("LPB", 7), -2);
  SCGlbVar::SetText("GV_KYR_LPZ_Status", appl, "Ok");
  Buffers("3", "100", "3", "X");
  EXPECT_EQ(LPLStornoAbgang(appl, inst, data, lp, lpb, "TEIL", "LCV"), 3);
}

TEST_F(PlacePostingTest, MovementRecord) {
  Place("P1");
  Place("P2");
  data.TextA[5] = "A-100";
  data.TextB[5] = "C1";
  data.TextA[7] = "001";
  data.TextB[4] = "P1";
  data.TextA[34] = "4";
  data.TextA[4] = "AB";
  Buf("BEW", 86, {});
  SCString bew("BEW");
  ASSERT_EQ(LagerplatzBewegung(appl, inst, data, "CR", "TEIL", bew), 0);
  EXPECT_EQ(BufField("BEW", 14), "001");
  EXPECT_EQ(BufField("BEW", 15), "P1");
  EXPECT_EQ(BufField("BEW", 17), "Attr-P1");
  EXPECT_EQ(BufField("BEW", 21), "Attr-P1");
  EXPECT_EQ(BufField("BEW", 41), "STK");
  EXPECT_EQ(BufField("BEW", 2), "FR");
  EXPECT_EQ(BufNumber("BEW", 39), 4);
  // A move between two places keeps each pair with its attribute.
  data.TextA[6] = "001";
  data.TextB[3] = "P2";
  Buf("BEW", 86, {});
  ASSERT_EQ(LagerplatzBewegung(appl, inst, data, "CR", "TEIL", bew), 0);
  EXPECT_EQ(BufField("BEW", 17), "Attr-P2");
  EXPECT_EQ(BufField("BEW", 21), "Attr-P1");
  ASSERT_EQ(LagerplatzBewegung(appl, inst, data, "ST", "TEIL", bew), 0);
  EXPECT_EQ(BufField("BEW", 1), "S");
  EXPECT_EQ(LagerplatzBewegung(appl, inst, data, "XX", "TEIL", bew), 3);
  EXPECT_EQ(ErrorArea(), "LBW");
  SCString none("FEHLT");
  EXPECT_EQ(LagerplatzBewegung(appl, inst, data, "CR", "TEIL", none), 1);
}

TEST_F(StockTest, CheckLagerplatzRefusals) {
  Settings();
  Place("FREI");
  Place("ART", "1", "0", "0", {{21, "XX"}});
  Place("KLA", "1", "0", "0", {{22, "XX"}});
  Place("VOLL", "3");
  Place("EINS", "2", "0", "0", {{24, "0"}});
  Place("MIX", "2", "0", "0", {{24, "1"}});
  PlaceStock("EINS", "C1", "4", "B-200");
  PlaceStock("MIX", "C1", "4", "B-200");
  struct Case {
    const char* place;
    const char* part;
    long rc;
  } cases[] = {{"FREI", "A-100", 0}, {"FEHLT", "A-100", 3}, {"FREI", "OHNE", 3}, {"ART", "A-100", 4},
               {"KLA", "A-100", 5},  {"VOLL", "A-100", 6},  {"EINS", "A-100", 7}, {"MIX", "A-100", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.place);
    SCString wh("001"), pl(c.place), part(c.part);
    EXPECT_EQ(CheckLagerplatz(appl, inst, data, wh, pl, part), c.rc);
    if (c.rc != 0) {
      EXPECT_EQ(ErrorArea(), "LPZCHK");
    }
  }
  EXPECT_EQ(Boxes(), 0u);
  // A one-part place holding another part without stock takes the part.
  recs.Rec(85, {{3, "001"}, {4, "LEER"}, {5, "B-200"}, {6, "C1"}, {7, "0"}});
  Place("LEER", "2", "0", "0", {{24, "0"}});
  SCString wh("001"), pl("LEER"), part("A-100");
  EXPECT_EQ(CheckLagerplatz(appl, inst, data, wh, pl, part), 0);
}

class PutawayTest : public StockTest {
 public:
  void SetUp() override {
    StockTest::SetUp();
    Buf("LAG", 24, {{3, "A-100"}, {4, "001"}});
  }
  long Strat(SCString& place) {
    SCString free;
    return LPZEinlagStrat2(appl, inst, data, place, "LAG", "LCV", free);
  }
};

TEST_F(PutawayTest, StrategiesSkipFullBarredAndForeignPlaces) {
  Settings({{18, "2"}});
  Buf("LCV", 87, {{1, "A-100"}, {10, "RE"}, {11, "K1"}, {18, "2"}});
  Place("A1", "1", "10", "10");                 // full by capacity
  Place("A2", "1", "0", "0", {{10, "X"}});       // barred
  Place("A3", "1", "0", "0", {{24, "0"}});       // one part only, holds another part
  PlaceStock("A3", "C1", "1", "B-200");
  Place("A4", "1", "10", "4");
  Place("B1", "2");
  SCString place, free;
  ASSERT_EQ(LPZEinlagStrat2(appl, inst, data, place, "LAG", "LCV", free), 0);
  EXPECT_EQ(place.str().substr(0, 2), "A4");
  EXPECT_EQ(Number(free), 6);
  EXPECT_EQ(data.TextB[3].str().substr(0, 2), "A4");
  // Another part arrives at A4 (one part only): the plain strategy, which
  // does not look at capacities, takes the full A1.
  recs.Rec(85, {{3, "001"}, {4, "A4"}, {5, "B-200"}, {6, "C1"}, {7, "1"}});
  SCString p2;
  ASSERT_EQ(LPZEinlagStrat(appl, inst, data, p2, "LAG", "LCV"), 0);
  EXPECT_EQ(p2.str().substr(0, 2), "A1");
  // Strategy 1 without a usable free place: 5, the occupied B1 is not tried.
  Buf("LCV", 87, {{1, "A-100"}, {10, "RE"}, {11, "K1"}, {18, "1"}});
  SCString p3;
  EXPECT_EQ(Strat(p3), 5);
  EXPECT_EQ(ErrorArea(), "LES");
  // The master place of the part in the warehouse comes first.
  Buf("LAG", 24, {{3, "A-100"}, {4, "001"}, {52, "B1"}});
  SCString p4;
  ASSERT_EQ(Strat(p4), 0);
  EXPECT_EQ(p4.str().substr(0, 2), "B1");
}

TEST_F(PutawayTest, EinlagerungsStrategieChoosesAndReportsTheBatch) {
  Settings();
  Buf("LCV", 87, {{1, "A-100"}, {2, "1"}, {10, "RE"}, {11, "K1"}});
  Place("A1", "1", "20", "5");
  Place("A2", "1");
  Batch("C1", "1");
  data.TextA[5] = "A-100";
  data.TextA[6] = "001";
  data.TextB[5] = "C1";
  Buf("CHB", 88, {});
  Buf("LPL", 84, {});
  SCString status, chb("CHB"), lpl("LPL");
  double cap = -1;
  // The posting names A2.
  data.TextB[3] = "A2";
  ASSERT_EQ(EinlagerungsStrategie(appl, inst, data, "", "", "LCV", "LAG", status, chb, lpl, cap), 0);
  EXPECT_EQ(BufField("LPL", 2), "A2");
  EXPECT_EQ(status.str().substr(0, 1), "0");
  EXPECT_EQ(BufField("CHB", 4), "C1");
  // No place named: the strategy's first free place with its capacity.
  data.TextB[3] = "";
  data.TextB[5] = "NEU";
  ASSERT_EQ(EinlagerungsStrategie(appl, inst, data, "", "", "LCV", "LAG", status, chb, lpl, cap), 0);
  EXPECT_EQ(BufField("LPL", 2), "A1");
  EXPECT_EQ(cap, 15);
  EXPECT_EQ(status.str().substr(0, 1), "1");
  // Mode 742 with a barred named place: 11, no search.
  Place("GESP", "1", "0", "0", {{10, "X"}});
  data.TextB[3] = "GESP";
  EXPECT_EQ(EinlagerungsStrategie(appl, inst, data, "742", "", "LCV", "LAG", status, chb, lpl, cap), 11);
  EXPECT_EQ(ErrorArea(), "IBU");
}

}  // namespace

namespace {

using stocktest::StockTest;

TEST_F(StockTest, LPBcheckPreparesANewRecord) {
  PlaceStock("P1", "C1", "5");
  Buf("LPB", 85, {{3, "001"}, {4, "P1"}, {5, "A-100"}, {6, "C1"}, {7, "7"}});
  SCString flag;
  ASSERT_EQ(LPBcheck(appl, inst, data, flag, "LPB"), 0);
  EXPECT_EQ(flag.str(), "N");
  EXPECT_EQ(BufNumber("LPB", 7), 7);  // an existing record leaves the buffer alone
  Buf("LPB", 85, {{3, "001"}, {4, "P2"}, {5, "A-100"}, {6, "C1"}, {7, "7"}, {9, "2"}});
  ASSERT_EQ(LPBcheck(appl, inst, data, flag, "LPB"), 0);
  EXPECT_EQ(flag.str(), "J");
  EXPECT_EQ(BufNumber("LPB", 7), 0);
  EXPECT_EQ(BufNumber("LPB", 9), 0);
  flag = "x";
  EXPECT_EQ(LPBcheck(appl, inst, data, flag, "FEHLT"), 1);
  EXPECT_EQ(flag.str(), "x");
}

TEST_F(StockTest, ReceiptRecordsLoadedOrPrepared) {
  Batch("C1", "1");
  PlaceStock("P1", "C1", "5");
  Buf("TEIL", 6, {{3, "A-100"}, {6, "Herkunft"}, {13, "STK"}, {23, "1"}});
  Buf("LAG", 24, {{3, "A-100"}, {4, "001"}});
  Buf("LCV", 87, {{1, "A-100"}, {2, "1"}, {9, "30"}});
  auto run = [&](SCString& status) {
    Buf("CHB", 88, {});
    Buf("CZS", 89, {});
    Buf("LPB", 85, {});
    SCString chb("CHB"), czs("CZS"), lpb("LPB");
    return ChaCzsLpbLesenInit(appl, inst, data, "", "", "TEIL", "LCV", "LAG", status, chb, czs, lpb);
  };
  data.TextA[5] = "A-100";
  data.TextA[6] = "001";
  data.TextB[3] = "P1";
  data.TextB[5] = "C1";
  SCString status;
  ASSERT_EQ(run(status), 0);
  EXPECT_EQ(status.str().substr(0, 3), "010");  // batch and place stock exist, the state sum is new
  EXPECT_EQ(BufNumber("LPB", 7), 5);
  EXPECT_EQ(BufField("CZS", 1), "FR");
  // A new batch: expiry 30 days after the posting date, across the month.
  data.TextB[5] = "NEU";
  data.TextB[3] = "P2";
  ASSERT_EQ(run(status), 0);
  EXPECT_EQ(status.str().substr(0, 3), "111");
  EXPECT_EQ(BufField("CHB", 16), "20260419");
  EXPECT_EQ(BufField("CHB", 20), "Herkunft");
  EXPECT_EQ(BufField("LPB", 4), "P2");
  // No batch number: 7; a barred batch: 6 after its record was loaded.
  data.TextB[5] = "";
  EXPECT_EQ(run(status), 7);
  EXPECT_EQ(ErrorArea(), "CNR");
  recs.Rec(88, {{1, "X"}, {2, "A-100"}, {3, "001"}, {4, "ALT"}});
  data.TextB[5] = "ALT";
  EXPECT_EQ(run(status), 6);
  EXPECT_EQ(BufField("CHB", 1), "X");
}

// Every script row of these functions answers through the dispatcher; with
// buffers that do not exist the answer is 1 and nothing is recorded.
TEST_F(StockTest, DispatcherRowsWithMissingBuffers) {
  const long ids[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 23, 24, 25, 26, 27,
                      28, 42, 43, 44, 55, 82, 83, 84, 85, 100, 161, 163, 164, 199, 201};
  for (long id : ids) {
    SCOPED_TRACE(id);
    inst.SetGeneralError(0, "");
    long longs[20] = {};
    double doubles[20] = {};
    SCString s[20];
    for (auto& x : s) x = "FEHLT";
    s[0] = id == 8 || id == 28 ? "CR" : "FEHLT";
    EXPECT_EQ(FunktionsVerteiler(id, appl, &inst, &data, longs, doubles, s), 1);
    EXPECT_EQ(GeneralError(), 0);
  }
  // CheckLagerplatz (65) takes values, not buffers: a place that does not exist.
  long longs[20] = {};
  double doubles[20] = {};
  SCString s[20] = {SCString("001"), SCString("NIX"), SCString("A-100")};
  EXPECT_EQ(FunktionsVerteiler(65, appl, &inst, &data, longs, doubles, s), 3);
}

}  // namespace
