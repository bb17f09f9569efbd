// The withdrawal strategy EntnahmeStrategie (sequences, strategy order,
// warehouse selections, expiry, refusals), the master-place withdrawal,
// and a script that issues a quantity over three storage places with the
// strategy, the part-stock and place postings and the movement records.
#include "stock_fixture.h"

namespace {

using stocktest::StockTest;
using frame::fields::Number;

struct Proposal {
  long rc = 0;
  std::string message, warehouse, place, batch;
  double quantity = 0;
};

class WithdrawalTest : public StockTest {
 public:
  void SetUp() override {
    StockTest::SetUp();
    Settings();
    PartStock("001", "30");
    Buf("DISPO", 23, {{8, "001"}, {9, "A"}, {11, "1"}});
    Buf("LCV", 87, {{1, "A-100"}, {8, "1"}});
    ResetSequence();
  }
  void ResetSequence() {
    SCGlbVar::SetText("GV_ENT_ChbISN", appl, "0");
    SCGlbVar::SetText("GV_ENT_LpbISN", appl, "0");
  }
  // Three batches of the part in warehouse 001, each on its own place.
  void ThreePlaces() {
    for (const char* p : {"P1", "P2", "P3"}) Place(p, "2");
    Batch("C1", "1");
    Batch("C2", "2");
    Batch("C3", "3");
    PlaceStock("P1", "C1", "10");
    PlaceStock("P2", "C2", "8");
    PlaceStock("P3", "C3", "12");
  }
  Proposal Next(double requested, const std::string& warehouses = "001", const std::string& batch = "",
                const std::string& places = "") {
    SCString mode, groups, lcv("LCV"), dispo("DISPO"), wh(warehouses), pl(places), ch(batch), msg, w, p, b;
    Proposal r;
    r.rc = EntnahmeStrategie(appl, inst, data, mode, groups, lcv, dispo, requested, wh, pl, ch, msg, r.quantity, w, p,
                             b, total, "", "");
    r.message = TrimBlanksRight(msg).str();
    r.warehouse = TrimBlanksRight(w).str();
    r.place = TrimBlanksRight(p).str();
    r.batch = TrimBlanksRight(b).str();
    return r;
  }
  static SCString TrimBlanksRight(const SCString& s) { return frame::fields::TrimBlanksRight(s); }
  // place:quantity of every proposal of a sequence.
  std::string Sequence(double requested, const std::string& warehouses = "001") {
    total = 0;
    ResetSequence();
    std::string out;
    for (int i = 0; i < 10; ++i) {
      Proposal r = Next(requested, warehouses);
      if (r.rc != 0) return out + "rc" + std::to_string(r.rc);
      if (r.quantity == 0) break;
      out += r.place + ":" + frame::fields::CompactNumberText(r.quantity).str() + " ";
      if (total >= requested) break;
    }
    return out;
  }
  double total = 0;
};

TEST_F(WithdrawalTest, SequenceOverThePlacesInStrategyOrder) {
  ThreePlaces();
  EXPECT_EQ(Sequence(25), "P1:10 P2:8 P3:7 ");
  EXPECT_EQ(total, 25);
  EXPECT_EQ(SCGlbVar::GetText("GV_ENT_ChbISN", appl).str(), "0");  // the satisfied sequence resets itself
  EXPECT_EQ(SCGlbVar::GetText("GV_ENT_PWEP", appl).str(), "0");
  // More than there is: every place, then quantity 0.
  EXPECT_EQ(Sequence(100), "P1:10 P2:8 P3:12 ");
  // The cursor reset restarts the sequence.
  EXPECT_EQ(Sequence(5), "P1:5 ");
  // Strategy 2 reads the batches backward.
  Buf("LCV", 87, {{1, "A-100"}, {8, "2"}});
  EXPECT_EQ(Sequence(25), "P3:12 P2:8 P1:5 ");
  // Over all warehouses (no selection).
  Buf("LCV", 87, {{1, "A-100"}, {8, "1"}});
  EXPECT_EQ(Sequence(15, ""), "P1:10 P2:5 ");
}

TEST_F(WithdrawalTest, PlacesThatCannotGive) {
  ThreePlaces();
  Place("P4", "2", "0", "0", {{10, "X"}});  // barred place
  Batch("C4", "0");
  PlaceStock("P4", "C4", "50");
  recs.Rec(85, {{1, "QS"}, {3, "001"}, {4, "P1"}, {5, "A-100"}, {6, "C0"}, {7, "50"}});  // condition class 1
  Batch("C0", "00");
  Batch("CX", "01", "20260301");  // expired
  Place("PX", "2");
  PlaceStock("PX", "CX", "50");
  tc.Ini("HOOKFN.INI", "[GENERAL]\nChaVerfall=1\n");
  EXPECT_EQ(Sequence(12), "P1:10 P2:2 ");
  auto expired = recs.Find(88, 1, {{2, "A-100"}, {3, "001"}, {4, "CX"}});
  EXPECT_EQ(F(88, *expired, 1), "X");
  EXPECT_EQ(F(88, *expired, 24), "20260320");
  // With GV_KYR_CHB_Verfall "Ok" expiry dates are ignored (CX is marked "X"
  // now, so a fresh expired batch shows it).
  Batch("CY", "02", "20260301");
  Place("PY", "2");
  PlaceStock("PY", "CY", "50");
  SCGlbVar::SetText("GV_KYR_CHB_Verfall", appl, "Ok");
  EXPECT_EQ(Sequence(12), "PY:12 ");
}

TEST_F(WithdrawalTest, SelectionsAndRefusals) {
  ThreePlaces();
  Proposal r = Next(5, "!:");
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.message, "Kein Lager angegeben bei '!:'");
  EXPECT_EQ(r.quantity, 0);
  ResetSequence();
  r = Next(5, "!:001");
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.place, "P1");
  // A single warehouse without a part-stock record: 5.
  ResetSequence();
  total = 0;
  r = Next(5, "009");
  EXPECT_EQ(r.rc, 5);
  EXPECT_EQ(ErrorArea(), "ENT");
  EXPECT_EQ(SCGlbVar::GetText("GV_ENT_ChbISN", appl).str(), "0");
  // A blocked single warehouse: 13; in a list it is passed over.
  PartStock("002", "5", "X");
  ResetSequence();
  r = Next(5, "002");
  EXPECT_EQ(r.rc, 13);
  ResetSequence();
  r = Next(5, "!:002,001");
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.warehouse, "001");
  // Only blocked warehouses: nothing, result 0, blank outputs.
  PartStock("003", "5", "X");
  ResetSequence();
  r = Next(5, "!:002,003");
  EXPECT_EQ(r.rc, 0);
  EXPECT_EQ(r.quantity, 0);
  EXPECT_EQ(r.place, "");
  // A batch number: only that batch.
  ResetSequence();
  r = Next(5, "001", "C2");
  EXPECT_EQ(r.place, "P2");
  // Missing buffer: 1, nothing recorded.
  inst.SetGeneralError(0, "");
  SCString mode, groups, lcv("FEHLT"), dispo("DISPO"), wh, pl, ch, msg, w, p, b;
  double q = -1, req = 1;
  EXPECT_EQ(EntnahmeStrategie(appl, inst, data, mode, groups, lcv, dispo, req, wh, pl, ch, msg, q, w, p, b, total, "",
                              ""),
            1);
  EXPECT_EQ(GeneralError(), 0);
}

TEST_F(WithdrawalTest, MasterPlace) {
  ThreePlaces();
  recs.Rec(24, {{3, "A-100"}, {4, "002"}, {8, "9"}, {52, "P2"}});
  recs.Rec(85, {{1, "FR"}, {3, "002"}, {4, "P2"}, {5, "A-100"}, {6, "C2"}, {7, "0"}});
  Batch("C2", "2", "99991231", "002");
  data.TextA[14] = "7";
  SCString wh("002"), batch, place, qty;
  ASSERT_EQ(EntnahmStratStammLpl(appl, inst, data, wh, batch, place, qty, "LCV"), 0);
  EXPECT_EQ(TrimBlanksRight(place).str(), "P2");
  EXPECT_EQ(TrimBlanksRight(batch).str(), "C2");
  EXPECT_EQ(Number(qty), 7);
  SCString none("009");
  ASSERT_EQ(EntnahmStratStammLpl(appl, inst, data, none, batch, place, qty, "LCV"), 0);
  EXPECT_TRUE(qty.IsEmpty());
}

TEST_F(WithdrawalTest, ShareModeAndDefaultWarehouse) {
  ThreePlaces();
  // Share mode: first-stage batches first, the second-stage batch C1 once
  // the search over all warehouses finds no more.
  Buf("LCV", 87, {{1, "A-100"}, {2, "1"}, {8, "1"}, {32, "1"}});
  Buf("DISPO", 23, {{8, "001"}, {9, "A"}, {11, "1"}, {22, "10"}, {34, "1"}});
  tc.Ini("HOOKFN.INI", "[PWEP]\nAnteil=50\n");
  // Mark C1 as a second-stage batch in the store.
  {
    SCString key(erptest::KeyRecord(88, {{2, "A-100"}, {3, "001"}, {4, "C1"}}));
    ULONG isn = 0;
    ASSERT_EQ(DbsSelect(appl, rtype::CHARGE, 1, 1, key, isn), 0u);
    frame::fields::PutField(key, rtype::CHARGE, 39, "1");
    ASSERT_EQ(DbsUpdate(appl, rtype::CHARGE, key, isn, 0), 0u);
  }
  EXPECT_EQ(Sequence(100, ""), "P2:8 P3:12 P1:10 ");
  // Plain mode again; warehouse choice 2 tries the part's default warehouse
  // first: 002 has no stock, so the search goes on over all warehouses.
  tc.Ini("HOOKFN.INI", "");
  PartStock("002", "0");
  Buf("LCV", 87, {{1, "A-100"}, {8, "1"}, {16, "002"}, {17, "2"}});
  EXPECT_EQ(Sequence(12, ""), "P1:10 P2:2 ");
  // "*:" with one warehouse searches only that warehouse.
  total = 0;
  ResetSequence();
  Proposal r = Next(5, "*:001");
  EXPECT_EQ(r.warehouse, "001");
  EXPECT_EQ(r.place, "P1");
}

// ---- Withdrawal by marks ----
class KennTest : public WithdrawalTest {
 public:
  struct Out {
    long rc;
    std::string batch, place, store, qty, main;
  };
  // One call; the cursors and store of the previous call are handed back.
  Out Call(const std::string& store = "001", const std::string& kind = " ") {
    SCString st(store), b, mainFlag, lcv("LCV"), group, q;
    Out o;
    o.rc = EntnahmStratKenn(appl, inst, data, st, b, place, prevStore, q, mainFlag, batchCur, placeCur, mode, lcv,
                            group, kind, "");
    o.batch = TrimBlanksRight(b).str();
    o.place = TrimBlanksRight(place).str();
    o.store = TrimBlanksRight(prevStore).str();
    o.qty = TrimBlanksRight(frame::fields::TrimBlanks(q)).str();
    o.main = mainFlag.str();
    return o;
  }
  void Restart() {
    place.Empty();
    prevStore.Empty();
    batchCur.Empty();
    placeCur.Empty();
    mode.Empty();
  }
  // place:quantity of every result until nothing is found.
  std::string Walk(const std::string& store = "001") {
    Restart();
    std::string out;
    for (int i = 0; i < 10; ++i) {
      Out o = Call(store);
      if (o.rc != 0) return out + "rc" + std::to_string(o.rc);
      if (o.qty.empty()) break;
      out += o.place + ":" + frame::fields::CompactNumberText(Number(SCString(o.qty))).str() + " ";
    }
    return out;
  }
  SCString place, prevStore, batchCur, placeCur, mode;
};

TEST_F(KennTest, ForwardBackwardAndTheMasterPlace) {
  ThreePlaces();
  EXPECT_EQ(Walk(), "P1:10 P2:8 P3:12 ");
  Buf("LCV", 87, {{1, "A-100"}, {8, "2"}});
  EXPECT_EQ(Walk(), "P3:12 P2:8 P1:10 ");
  // Over all stores (no store given): the same batches.
  EXPECT_EQ(Walk(""), "P3:12 P2:8 P1:10 ");
  // The master place of the part in the store wins the first call.
  recs.Rec(24, {{3, "A-100"}, {4, "002"}, {8, "9"}, {52, "P9"}});
  Place("P9", "2");
  Batch("C9", "9", "99991231", "002");
  recs.Rec(85, {{1, "FR"}, {3, "002"}, {4, "P9"}, {5, "A-100"}, {6, "C9"}, {7, "4"}});
  Restart();
  Out o = Call("002");
  EXPECT_EQ(o.place, "P9");
  EXPECT_EQ(o.store, "002");
  EXPECT_EQ(o.qty, "4.000");
  EXPECT_EQ(o.main, "N");
  // A condition that is not released: 6.
  data.TextB[6] = "QS";
  Restart();
  EXPECT_EQ(Call("001").rc, 6);
  EXPECT_EQ(ErrorArea(), "ENT");
  // Missing work buffer: 1.
  SCString st("001"), b, q, m, g, none("FEHLT");
  EXPECT_EQ(EntnahmStrat(appl, inst, data, st, b, place, prevStore, q, m, batchCur, placeCur, mode, none), 1);
}

TEST_F(KennTest, StoreListOnlyTheGivenStore) {
  ThreePlaces();
  PartStock("002", "5");
  Batch("C5", "0", "99991231", "002");
  recs.Rec(85, {{1, "FR"}, {3, "002"}, {4, "P5"}, {5, "A-100"}, {6, "C5"}, {7, "6"}});
  // Store 001 first, then the part's other store 002.
  EXPECT_EQ(Walk("001"), "P1:10 P2:8 P3:12 P5:6 ");
  // Kind "1": the given store alone; empty: 5.
  Restart();
  Out o = Call("002", "1");
  EXPECT_EQ(o.place, "P5");
  Restart();
  EXPECT_EQ(Call("", "1").rc, 5);
}

// The main road of a script: withdraw 25 over the three places, post the
// part stock and each place, write the movement records and the buffers.
TEST_F(WithdrawalTest, ScriptIssuesOverThreePlaces) {
  ThreePlaces();
  recs.Rec(6, {{3, "A-100"}, {13, "STK"}, {30, "30"}});
  tc.File("kyr/ENTN.KYR", R"(
local function load(name, rt, fields)
  CreateBuffer(name, rt, 0)
  for f, v in pairs(fields) do BufSetField(name, f, v) end
  local rc = SelectBuffer(name, 1, 1)
  return rc
end
load("TEIL", 6, {[3] = "A-100"})
load("LAG", 24, {[3] = "A-100", [4] = "001"})
load("LCV", 87, {[1] = "A-100"})
data.TextA[14] = "25"
local rc = TSSAbgang("TEIL", "LAG")
if rc ~= 0 then return 100 + rc end
local total, n = 0, 0
while true do
  local rc2, msg, q, wh, pl, ch, t = EntnahmeStrategie("", "", "LCV", "DISPO", 25, "001", "", "", "", 0, "", "", "", total)
  if rc2 ~= 0 then return 200 + rc2 end
  if q == 0 then break end
  total = t
  n = n + 1
  load("LP", 84, {[1] = wh, [2] = pl})
  load("LPB", 85, {[5] = "A-100", [3] = wh, [6] = ch, [4] = pl})
  data.TextA[5] = "A-100"
  data.TextA[7] = wh
  data.TextB[4] = pl
  data.TextB[5] = ch
  data.TextA[34] = tostring(q)
  local rc3 = LPLAbgang("LP", "LPB", "TEIL", "LCV")
  if rc3 ~= 0 then return 300 + rc3 end
  LockBuffer("LP", 0)
  LockBuffer("LPB", 0)
  UpdateBuffer("LP")
  UpdateBuffer("LPB")
  CreateBuffer("BEW", 86, 0)
  local rc4 = LagerplatzBewegung("CR", "TEIL", "BEW")
  if rc4 ~= 0 then return 400 + rc4 end
  InsertBuffer("BEW")
  if total >= 25 then break end
end
LockBuffer("TEIL", 0)
LockBuffer("LAG", 0)
UpdateBuffer("TEIL")
UpdateBuffer("LAG")
data.TextA[0] = string.format("%d|%g", n, total)
return 0
)");
  Buf("DISPO", 23, {{8, "001"}});
  ASSERT_EQ(inst.Run("kyr\\ENTN.KYR", data, 1), 0);
  EXPECT_EQ(data.TextA[0].str(), "3|25");
  EXPECT_EQ(N(6, *recs.Find(6, 1, {{3, "A-100"}}), 30), 5);
  EXPECT_EQ(N(24, *recs.Find(24, 1, {{3, "A-100"}, {4, "001"}}), 8), 5);
  auto stock = [&](const char* p, const char* c) {
    return N(85, *recs.Find(85, 1, {{5, "A-100"}, {3, "001"}, {6, c}, {4, p}}), 7);
  };
  EXPECT_EQ(stock("P1", "C1"), 0);
  EXPECT_EQ(stock("P2", "C2"), 0);
  EXPECT_EQ(stock("P3", "C3"), 5);
  EXPECT_EQ(F(84, *PlaceRec("P1"), 11), "1");  // emptied
  EXPECT_EQ(F(84, *PlaceRec("P3"), 11), "2");
  const auto moves = recs.All(86, 2);
  ASSERT_EQ(moves.size(), 3u);
  double moved = 0;
  for (const auto& m : moves) {
    moved += N(86, m, 39);
    EXPECT_EQ(F(86, m, 18), "001");
    EXPECT_EQ(F(86, m, 14), "001");
    EXPECT_EQ(F(86, m, 19), F(86, m, 15));
    EXPECT_EQ(F(86, m, 41), "STK");
  }
  EXPECT_EQ(moved, 25);
}

}  // namespace
