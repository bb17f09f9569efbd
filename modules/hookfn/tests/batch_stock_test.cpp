// Batch stock functions: the posting run of a batch-managed part over two
// storage places and its reversal from the movement records, run as a Lua
// script against a throw-away company; the batch stock issue and receipt
// rules, the postings in the source state of a state change, the creation
// of a batch stock record, state sums, batch-state assignments and the
// posting initialisations' error codes.
#include "hookfn/batch_stock.h"
#include "stock_fixture.h"

namespace {

using frame::fields::Number;
using stocktest::StockTest;

class BatchStockTest : public StockTest {
 public:
  void SetUp() override {
    StockTest::SetUp();
    tc.Ini("ERP.INI", "[CONDITION]\nFR=0,frei\nQS=1,Qualitaet\nSP=3,nicht gefuehrt\n");
  }
  // The records of a batch-managed part with batch CH1 in warehouse 001.
  void Stock(const std::string& batchQty = "14") {
    recs.Rec(24, {{3, "A-100"}, {4, "001"}, {8, batchQty}});
    recs.Rec(88, {{2, "A-100"}, {3, "001"}, {4, "CH1"}, {7, batchQty}, {12, "28"}, {14, "2"}, {15, "1"}});
    recs.Rec(89, {{1, "FR"}, {2, "A-100"}, {3, "001"}, {4, "CH1"}, {5, batchQty}});
  }
  std::string Rec(long rt, erptest::FieldValues key) {
    auto r = recs.Find(rt, 1, key);
    if (!r) ADD_FAILURE() << "no record of type " << rt;
    return r ? *r : erptest::Record(rt, {});
  }
  double PlaceQty(const std::string& place) {
    return N(85, Rec(85, {{5, "A-100"}, {3, "001"}, {6, "CH1"}, {4, place}}), 7);
  }
  double BatchQty() { return N(88, Rec(88, {{2, "A-100"}, {3, "001"}, {4, "CH1"}}), 7); }
  double SumQty(const std::string& state = "FR") {
    return N(89, Rec(89, {{2, "A-100"}, {3, "001"}, {4, "CH1"}, {1, state}}), 5);
  }
  // The script's buffers of a posting run.
  void Buffers() {
    Buf("TEIL", 6, {{3, "A-100"}, {13, "STK"}});
    Buf("LCV", 87, {{1, "A-100"}, {8, "1"}});
    for (auto [name, rt] : {std::pair{"LAG", 24L}, {"PLATZ", 84L}, {"CHARGE", 88L}, {"LPB", 85L}, {"CZS", 89L}})
      ASSERT_EQ(inst.CreateBuffer(name, rt), 0);
  }
  long Run(const std::string& script) {
    tc.File("kyr/CHB.KYR", script);
    data.TextA[1] = "";
    inst.Run("kyr\\CHB.KYR", data, 1);
    return data.TextA[1].IsEmpty() ? -1 : std::stol(data.TextA[1].str());
  }
  // A batch stock buffer with columns 7 / 8, value and price.
  void BatchBuf(const std::string& q7, const std::string& value, const std::string& price,
                const std::string& bar = " ", const std::string& q8 = "0") {
    Buf("CHB", 88, {{1, bar}, {2, "A-100"}, {3, "001"}, {4, "CH1"}, {7, q7}, {8, q8}, {12, value}, {14, price},
                    {15, "1"}, {24, "20260301"}});
    Buf("BEW", 86, {{4, "A-100"}});
    Buf("LCV", 87, {{1, "A-100"}, {8, "1"}});
  }
};

// The helpers every posting-run script shares: read the records whose keys
// the initialisation set, locked, and write them back.
const char* kScriptHelpers = R"(
local function load(name)
  local rc = SelectBuffer(name, 1, 1)
  if rc ~= 0 then return rc end
  return LockBuffer(name, 1)
end
local function save(name)
  return UpdateBuffer(name)
end
local function fail(where, rc)
  data.TextA[1] = tostring(rc)
  data.TextA[2] = where
  return rc
end
)";

TEST_F(BatchStockTest, PostingRunOverTwoPlacesAndItsReversal) {
  Stock("14");
  Place("P1");
  Place("P2");
  PlaceStock("P1", "CH1", "4");
  PlaceStock("P2", "CH1", "10");
  Buffers();
  data.TextA[38] = "2.5";
  data.TextB[1] = "1";
  SCGlbVar::SetText("GV_termin", appl, "20260320");

  // Withdrawal of 6: the share of P1 is limited by its stock (4), P2 gives the rest.
  const std::string run = std::string(kScriptHelpers) + R"(
SetBuchungsart("", "3")
local rc, former = SetBuchMngIntern("6", "")
rc = ResetBewMngInternSum("")
for _, place in ipairs({"P1", "P2"}) do
  local q, sum
  rc, q, _, _, _, _, _, sum = InitBuchungLPZ("", "TEIL", "CH1", place, "001", "99", "LAG", "PLATZ", "CHARGE", "LPB", "CZS", "")
  if rc ~= 0 then return fail("init " .. place, rc) end
  data.TextA[3] = (data.TextA[3] or "") .. place .. "=" .. q .. ";"
  for _, b in ipairs({"PLATZ", "LPB", "CHARGE", "CZS"}) do
    rc = load(b)
    if rc ~= 0 then return fail("load " .. b, rc) end
  end
  rc = LPLAbgang("PLATZ", "LPB", "TEIL", "LCV", "")
  if rc ~= 0 then return fail("LPLAbgang", rc) end
  CreateBuffer("BEW", 86)
  rc = CHBAbgang("CHARGE", "BEW", "LCV", "")
  if rc ~= 0 then return fail("CHBAbgang", rc) end
  rc = CZSAbgang("CZS", "")
  if rc ~= 0 then return fail("CZSAbgang", rc) end
  rc = LagerplatzBewegung("CR", "TEIL", "BEW")
  if rc ~= 0 then return fail("LagerplatzBewegung", rc) end
  for _, b in ipairs({"PLATZ", "LPB", "CHARGE", "CZS"}) do
    rc = save(b)
    if rc ~= 0 then return fail("save " .. b, rc) end
  end
  rc = InsertBuffer("BEW")
  if rc ~= 0 then return fail("insert", rc) end
end
data.TextA[1] = "0"
return 0
)";
  ASSERT_EQ(Run(run), 0) << data.TextA[2].str() << " " << inst.QueryErrorObject().QueryPrefixMSG().str();
  EXPECT_EQ(data.TextA[3].str().substr(0, 6), "P1=   ");
  EXPECT_EQ(PlaceQty("P1"), 0);
  EXPECT_EQ(PlaceQty("P2"), 8);
  EXPECT_EQ(BatchQty(), 8);
  EXPECT_EQ(SumQty(), 8);
  EXPECT_EQ(Number(data.TextB[9]), 6);  // the running sum reached the total
  const auto moves = recs.All(86);
  ASSERT_EQ(moves.size(), 2u);
  double moved = 0;
  for (const auto& m : moves) {
    moved += N(86, m, 39);
    EXPECT_EQ(F(86, m, 12), "3");
    EXPECT_EQ(F(86, m, 5), "CH1");
  }
  EXPECT_EQ(moved, 6);
  // The batch value follows the remaining stock at the unchanged price.
  EXPECT_EQ(N(88, Rec(88, {{2, "A-100"}, {3, "001"}, {4, "CH1"}}), 12), 16);

  // The reversal, driven by the movement records.
  const std::string reversal = std::string(kScriptHelpers) + R"(
local rc = ResetBewMngInternSum("")
CreateBuffer("BEW", 86)
BufSetField("BEW", 4, "A-100")
BufSetField("BEW", 5, "CH1")
local st = SelectBuffer("BEW", 1, 1)
local n = 0
while st == 0 or st == 10 do
  LockBuffer("BEW", 1)
  rc = InitBuchungStorno("TEIL", "BEW", "LAG", "PLATZ", "CHARGE", "LPB", "CZS", "")
  if rc ~= 0 then return fail("init", rc) end
  for _, b in ipairs({"PLATZ", "LPB", "CHARGE", "CZS"}) do
    rc = load(b)
    if rc ~= 0 then return fail("load " .. b, rc) end
  end
  rc = LPLStornoAbgang("PLATZ", "LPB", "TEIL", "LCV")
  if rc ~= 0 then return fail("LPLStornoAbgang", rc) end
  rc = CHBStornoAbgang("CHARGE", "BEW", "LCV")
  if rc ~= 0 then return fail("CHBStornoAbgang", rc) end
  rc = CZSStornoAbgang("CZS")
  if rc ~= 0 then return fail("CZSStornoAbgang", rc) end
  for _, b in ipairs({"PLATZ", "LPB", "CHARGE", "CZS", "BEW"}) do
    rc = save(b)
    if rc ~= 0 then return fail("save " .. b, rc) end
  end
  n = n + 1
  st = FetchNextBuffer("BEW", 1, 1)
end
data.TextA[2] = tostring(n)
data.TextA[1] = "0"
return 0
)";
  ASSERT_EQ(Run(reversal), 0) << data.TextA[2].str() << " " << inst.QueryErrorObject().QueryPrefixMSG().str();
  EXPECT_EQ(data.TextA[2].str(), "2");
  EXPECT_EQ(PlaceQty("P1"), 4);
  EXPECT_EQ(PlaceQty("P2"), 10);
  EXPECT_EQ(BatchQty(), 14);
  EXPECT_EQ(SumQty(), 14);
  EXPECT_EQ(Number(data.TextB[9]), 6);
  for (const auto& m : recs.All(86)) EXPECT_EQ(F(86, m, 37), "20260320");
}

TEST_F(BatchStockTest, IssueRules) {
  struct Case {
    const char* name;
    const char* state;
    const char* q;
    const char* bar;
    const char* ini;  // [BUCHEN]
    const char* flag;
    const char* menu;
    long rc;
    double column;  // the stock column afterwards
  } cases[] = {
      {"to exactly zero", "FR", "5", " ", "", "", "", 0, 0},
      {"below zero, locked", "FR", "6", " ", "", "", "", 8, 5},
      {"below zero, key true", "FR", "6", " ", "Unter0-001=J\n", "", "", 0, -1},
      {"below zero, flag J", "FR", "6", " ", "Unter0-001=N\n", "J", "", 0, -1},
      {"below zero, program 535", "FR", "6", " ", "", "", "535", 0, -1},
      {"barred", "FR", "1", "X", "", "", "", 4, 5},
      {"barred first character under 742", "FR", "1", "X", "", "", "742", 0, 4},
      {"class 3 changes nothing", "SP", "1", "X", "", "", "", 0, 5},
      {"no class", "XX", "1", " ", "", "", "", 3, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    tc.Ini("ERP.INI", std::string("[CONDITION]\nFR=0,frei\nSP=3\n[BUCHEN]\n") + c.ini);
    SCGlbVar::SetText("GV_menue", appl, c.menu);
    BatchBuf("5", "10", "2", c.bar);
    data.TextB[6] = c.state;
    data.TextA[34] = c.q;
    SCString b("CHB");
    EXPECT_EQ(CHBAbgang(appl, inst, data, b, "BEW", "LCV", c.flag), c.rc);
    EXPECT_EQ(BufNumber("CHB", 7), c.column);
    if (c.rc == 0 && std::string(c.state) == "FR") {
      EXPECT_EQ(BufNumber("CHB", 12), c.column * 2);  // remaining stock at the unchanged price
      EXPECT_EQ(BufField("CHB", 6), "20260320");      // strategy 1: the first posting's date
      EXPECT_EQ(BufField("CHB", 26), "TST");
    }
    if (c.rc > 1) {
      EXPECT_EQ(ErrorArea(), "CHB");
    }
  }
}

TEST_F(BatchStockTest, ReceiptValuationAndReversals) {
  // A receipt onto positive stock adds the posting value.
  BatchBuf("10", "20", "2");
  data.TextA[34] = "5";
  data.TextB[2] = "15";
  SCString b("CHB");
  ASSERT_EQ(CHBZugang(appl, inst, data, b, "BEW", "LCV"), 0);
  EXPECT_EQ(BufNumber("CHB", 7), 15);
  EXPECT_EQ(BufNumber("CHB", 12), 35);
  EXPECT_NEAR(BufNumber("CHB", 14), 35.0 / 15, 0.0001);
  // Its reversal takes the value out again.
  ASSERT_EQ(CHBStornoZugang(appl, inst, data, b, "BEW", "LCV"), 0);
  EXPECT_EQ(BufNumber("CHB", 7), 10);
  EXPECT_NEAR(BufNumber("CHB", 12), 20, 0.01);

  // A receipt onto a negative total re-averages: 3 x (|12 / 5| + 2) / 2.
  BatchBuf("-2", "0", "2");
  data.TextB[2] = "12";
  ASSERT_EQ(CHBZugang(appl, inst, data, b, "BEW", "LCV"), 0);
  EXPECT_EQ(BufNumber("CHB", 7), 3);
  EXPECT_NEAR(BufNumber("CHB", 12), 6.6, 0.001);

  // A receipt to exactly 0 keeps the old price, made positive.
  BatchBuf("-5", "0", "-2");
  ASSERT_EQ(CHBZugang(appl, inst, data, b, "BEW", "LCV"), 0);
  EXPECT_EQ(BufNumber("CHB", 12), 0);
  EXPECT_EQ(BufNumber("CHB", 14), 2);

  // Corrections: -4 issues 4 and restores TextA[34]; the value correction
  // changes the value only.
  BatchBuf("10", "20", "2");
  data.TextA[34] = "-4";
  ASSERT_EQ(CHBKorrektur(appl, inst, data, b, "BEW", "LCV"), 0);
  EXPECT_EQ(BufNumber("CHB", 7), 6);
  EXPECT_EQ(data.TextA[34].str(), "-4");
  data.TextA[34] = "0";
  data.TextA[31] = "4";
  data.TextB[2] = "keep";
  ASSERT_EQ(CHBWerteKorrektur(appl, inst, data, b, "BEW", "LCV"), 0);
  EXPECT_EQ(BufNumber("CHB", 7), 6);
  EXPECT_NEAR(BufNumber("CHB", 12), 8, 0.001);  // 12 - 4
  EXPECT_EQ(data.TextB[2].str(), "keep");
  EXPECT_EQ(data.TextA[34].str(), "0");

  // A reversed correction of 0 reverses an issue of 0.
  ASSERT_EQ(CHBStornoKorrektur(appl, inst, data, b, "BEW", "LCV"), 0);
  EXPECT_EQ(BufNumber("CHB", 7), 6);

  // Missing buffer: 1, nothing recorded.
  inst.SetGeneralError(0, "");
  SCString none("FEHLT");
  EXPECT_EQ(CHBZugang(appl, inst, data, none, "BEW", "LCV"), 1);
  EXPECT_EQ(GeneralError(), 0);
}

TEST_F(BatchStockTest, StateChangeWithTheVonPostings) {
  // 3 of batch CH1 move from quality inspection (QS, class 1 = column 8)
  // to free stock (FR, column 7).
  BatchBuf("0", "0", "2", " ", "5");
  Buf("CZSQS", 89, {{1, "QS"}, {2, "A-100"}, {3, "001"}, {4, "CH1"}, {5, "5"}});
  Buf("CZSFR", 89, {{1, "FR"}, {2, "A-100"}, {3, "001"}, {4, "CH1"}, {5, "0"}});
  data.TextB[6] = "FR";
  data.TextB[7] = "QS";
  data.TextA[34] = "3";
  SCString b("CHB"), qs("CZSQS"), fr("CZSFR");
  ASSERT_EQ(CHBAbgangVon(appl, inst, data, b, "BEW", "LCV"), 0);
  ASSERT_EQ(CHBZugang(appl, inst, data, b, "BEW", "LCV"), 0);
  ASSERT_EQ(CZSAbgangVon(appl, inst, data, qs), 0);
  ASSERT_EQ(CZSZugang(appl, inst, data, fr), 0);
  EXPECT_EQ(BufNumber("CHB", 8), 2);
  EXPECT_EQ(BufNumber("CHB", 7), 3);
  EXPECT_EQ(BufNumber("CZSQS", 5), 2);
  EXPECT_EQ(BufNumber("CZSFR", 5), 3);
  EXPECT_EQ(data.TextB[6].str(), "FR");

  // Issuing more than the source holds: refused, state restored, and the
  // error names the source state.
  data.TextA[34] = "9";
  EXPECT_EQ(CHBAbgangVon(appl, inst, data, b, "BEW", "LCV"), 8);
  EXPECT_EQ(CZSAbgangVon(appl, inst, data, qs), 5);
  EXPECT_EQ(data.TextB[6].str(), "FR");
  // A source-state sum posted on the wrong record: 3 with the source state.
  EXPECT_EQ(CZSAbgangVon(appl, inst, data, fr), 3);
  EXPECT_EQ(ErrorParam(4), "QS");

  // The corrections in the source state: +2 issues from QS, -2 receives.
  data.TextA[34] = "2";
  ASSERT_EQ(CHBKorrekturVon(appl, inst, data, b, "BEW", "LCV"), 0);
  EXPECT_EQ(BufNumber("CHB", 8), 0);
  data.TextA[34] = "-2";
  ASSERT_EQ(CHBKorrekturVon(appl, inst, data, b, "BEW", "LCV"), 0);
  EXPECT_EQ(BufNumber("CHB", 8), 2);
  EXPECT_EQ(data.TextA[34].str(), "-2");
  EXPECT_EQ(data.TextB[6].str(), "FR");
}

TEST_F(BatchStockTest, CheckCreateMakesTheRecordWithItsExpiryAndRefusesABarredBatch) {
  Buf("TEIL", 6, {{3, "A-100"}, {6, "Herkunft"}, {13, "STK"}, {23, "1"}});
  Buf("LCV", 87, {{1, "A-100"}, {9, "10"}});
  Buf("CHB", 88, {{2, "A-100"}, {3, "001"}});
  data.TextB[5] = "NEU1";
  data.TextA[21] = "L4711";
  SCString b("CHB");
  ASSERT_EQ(CHBchkcreate(appl, inst, data, "", b, "TEIL", "LCV"), 0);
  const std::string rec = Rec(88, {{2, "A-100"}, {3, "001"}, {4, "NEU1"}});
  EXPECT_EQ(F(88, rec, 16), "20260330");  // 20 March + 10 days
  EXPECT_EQ(F(88, rec, 11), "STK");
  EXPECT_EQ(F(88, rec, 19), "L4711");
  EXPECT_EQ(F(88, rec, 20), "Herkunft");
  EXPECT_EQ(F(88, rec, 27), "TST");
  EXPECT_EQ(BufField("CHB", 4), "NEU1");

  // Kind "L": batch "0"; no shelf life: 99999999.
  Buf("LCV", 87, {{1, "A-100"}, {9, "0"}});
  ASSERT_EQ(CHBchkcreate(appl, inst, data, "L", b, "TEIL", "LCV"), 0);
  EXPECT_EQ(F(88, Rec(88, {{2, "A-100"}, {3, "001"}, {4, "0"}}), 16), "99999999");
  EXPECT_EQ(data.TextB[5].str().substr(0, 2), "0 ");

  // An existing batch whose buffer carries a bar character: 6.
  Buf("CHB", 88, {{1, "S"}, {2, "A-100"}, {3, "001"}});
  data.TextB[5] = "NEU1";
  EXPECT_EQ(CHBchkcreate(appl, inst, data, "", b, "TEIL", "LCV"), 6);
  EXPECT_EQ(ErrorArea(), "CNR");
  EXPECT_EQ(recs.All(88).size(), 2u);
}

TEST_F(BatchStockTest, FlagReconciliationSpreadsOverWarehouses) {
  for (const char* wh : {"001", "002", "003"}) recs.Rec(88, {{2, "A-100"}, {3, wh}, {4, "CH1"}});
  recs.Rec(88, {{2, "A-100"}, {3, "001"}, {4, "CH2"}});
  recs.Rec(88, {{2, "B-200"}, {3, "001"}, {4, "CH1"}});
  Buf("CHB", 88, {{2, "A-100"}, {3, "002"}, {4, "CH1"}, {39, "1"}});
  EXPECT_EQ(CHBAbgleich(appl, inst, data, "CHB", "0"), 0);
  EXPECT_EQ(F(88, Rec(88, {{2, "A-100"}, {3, "001"}, {4, "CH1"}}), 39), "");
  EXPECT_EQ(CHBAbgleich(appl, inst, data, "CHB", "1"), 0);
  for (const char* wh : {"001", "002", "003"}) EXPECT_EQ(F(88, Rec(88, {{2, "A-100"}, {3, wh}, {4, "CH1"}}), 39), "1");
  EXPECT_EQ(F(88, Rec(88, {{2, "A-100"}, {3, "001"}, {4, "CH2"}}), 39), "");
  EXPECT_EQ(F(88, Rec(88, {{2, "B-200"}, {3, "001"}, {4, "CH1"}}), 39), "");
  EXPECT_EQ(Boxes(), 0u);
}

TEST_F(BatchStockTest, StateSumsAndAssignments) {
  // Sums: reversal of a receipt may go below zero; a correction of -3
  // refused below zero keeps TextA[34].
  Buf("CZS", 89, {{1, "FR"}, {2, "A-100"}, {3, "001"}, {4, "CH1"}, {5, "2"}, {12, "20260401"}});
  SCString z("CZS");
  data.TextA[34] = "3";
  ASSERT_EQ(CZSStornoZugang(appl, inst, data, z), 0);
  EXPECT_EQ(BufNumber("CZS", 5), -1);
  data.TextA[34] = "-3";
  EXPECT_EQ(CZSKorrektur(appl, inst, data, z), 5);
  EXPECT_EQ(data.TextA[34].str(), "-3");
  data.TextA[34] = "4";
  ASSERT_EQ(CZSZugang(appl, inst, data, z), 0);
  EXPECT_EQ(BufNumber("CZS", 5), 3);
  EXPECT_EQ(BufField("CZS", 12), "20260401");  // a later date stays
  EXPECT_EQ(BufField("CZS", 14), "TST");

  // Assignments: the receipt takes over the dispo record's position; an
  // issue beyond the quantity empties it.
  Buf("CZV", 97, {{1, "FR"}, {2, "A-100"}, {3, "001"}, {6, "0"}});
  Buf("DISPO", 23, {{2, "30"}, {9, "A"}, {11, "1234"}, {12, "10"}, {40, "0"}, {34, "0"}, {35, "STK"}});
  data.TextA[34] = "5";
  ASSERT_EQ(CZVZugang(appl, inst, data, "CZV", "DISPO", "N"), 0);
  EXPECT_EQ(BufNumber("CZV", 6), 5);
  EXPECT_EQ(BufNumber("CZV", 11), 1234);
  EXPECT_EQ(BufNumber("CZV", 8), 1);  // factor 0 is stored as 1
  EXPECT_EQ(BufField("CZV", 14), "30");
  Buf("DISPO2", 23, {{9, "A"}, {11, "9999"}, {12, "10"}, {40, "0"}});
  EXPECT_EQ(CZVZugang(appl, inst, data, "CZV", "DISPO2", "N"), 5);
  EXPECT_EQ(CZVZugang(appl, inst, data, "CZV", "DISPO", "n"), 6);
  EXPECT_EQ(CZVZugang(appl, inst, data, "CZV", "DISPO", "V"), 3);
  SCString usedUp;
  data.TextA[34] = "-99";
  ASSERT_EQ(CZVKorrektur(appl, inst, data, "CZV", "DISPO", "N", usedUp), 0);
  EXPECT_EQ(usedUp.str(), "J");
  EXPECT_EQ(data.TextA[34].str(), "-99");
}

TEST_F(BatchStockTest, InitialisationErrorsAndDependents) {
  Stock("5");
  Place("P1", "1", "0", "0", {{10, "X"}});
  PlaceStock("P1", "CH1", "5");
  Buffers();
  data.TextA[14] = "3";
  data.TextB[9] = "0";
  SCString q("9"), lag("LAG"), pl("PLATZ"), ch("CHARGE"), lpb("LPB"), czs("CZS"), sum;
  auto init = [&](const char* place) {
    return InitBuchungLPZ(appl, inst, data, "", "TEIL", "CH1", place, "001", q, lag, pl, ch, lpb, czs, sum, "");
  };
  EXPECT_EQ(init("P1"), 12);  // the place is barred
  EXPECT_EQ(ErrorParam(5), "X");
  EXPECT_EQ(BufField("CHARGE", 4), "CH1");  // records before it passed
  EXPECT_EQ(init("P9"), 11);
  SCGlbVar::SetText("GV_KYR_LPZ_Status", appl, "Ok");
  data.TextB[9] = "3";
  q = "1";
  SCString d("D");
  EXPECT_EQ(InitBuchungLPZ(appl, inst, data, d, "TEIL", "CH1", "P1", "001", q, lag, pl, ch, lpb, czs, sum, ""), 12);

  // Reversal initialisation: kind 2 needs the stock, kind blank is refused.
  Buf("BEW", 86, {{2, "FR"}, {4, "A-100"}, {5, "CH1"}, {12, "2"}, {14, "001"}, {15, "P1"}, {39, "8"}});
  SCString none;
  EXPECT_EQ(InitBuchungStorno(appl, inst, data, "TEIL", "BEW", lag, pl, ch, lpb, czs, none), 15);
  EXPECT_EQ(ErrorParam(1), "A-100, 001");
  Buf("BEW", 86, {{2, "FR"}, {4, "A-100"}, {5, "CH1"}, {39, "8"}});
  EXPECT_EQ(InitBuchungStorno(appl, inst, data, "TEIL", "BEW", lag, pl, ch, lpb, czs, none), 17);

  // The dependents of a batch: the first state sum still holds stock.
  Buf("CHB", 88, {{2, "A-100"}, {3, "001"}, {4, "CH1"}});
  SCString found;
  long isn = 0;
  SCString cb("CHB"), cz("CZS"), lp("LPB");
  EXPECT_EQ(ZustandssummenLesenCHBAlle(appl, inst, data, cb, cz, found, isn), 7);
  EXPECT_EQ(found.str(), "N");
  EXPECT_EQ(LagerplatzbestaendeLesenCHBAlle(appl, inst, data, cb, lp, found, isn), 13);
  Buf("CHB", 88, {{2, "A-100"}, {3, "001"}, {4, "CH9"}});
  EXPECT_EQ(ZustandssummenLesenCHBAlle(appl, inst, data, cb, cz, found, isn), 0);
  EXPECT_EQ(found.str(), "N");
}

}  // namespace
