// Purchase-order header update against a real company: an order with
// positions, surcharge and discount lines on position and document level and
// a contract position with two call-offs; through the export, a script and
// the record list of the data object.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

#include "hookfn/bom_explosion.h"
#include "hookfn/number_ranges.h"
#include "hookfn/purch_order.h"
#include "hookfn/site_values.h"
#include "purch_test_fixture.h"
#include "runlib/company_setup.h"

namespace {

using purchtest::PurchFixture;

constexpr const char* kOrder = "4500001";

class PurchHeaderUpdateTest : public PurchFixture {
 protected:
  void SetUp() override {
    PurchFixture::SetUp();
    data.Auftragsart() = "B";
    data.Auftragsnummer() = kOrder;
    data.SatzlisteAktiv = 0;
    data.SatzlisteVon = -1;
    data.SatzlisteBis = -1;
  }

  // Index record, dependent record and (for positions) disposition record of
  // one line of the order.
  void Index(const std::string& level, long pos, long sub, long rt) {
    recs.Rec(105, {{2, "B"}, {3, kOrder}, {4, level}, {5, std::to_string(pos)}, {6, std::to_string(sub)},
                   {7, std::to_string(rt)}});
  }
  erptest::FieldValues Key(const std::string& level, long pos, long sub, long line = 0) {
    erptest::FieldValues k{{2, "B"}, {3, kOrder}, {4, level}, {5, std::to_string(pos)}, {6, std::to_string(sub)}};
    if (line) k.push_back({7, std::to_string(line)});
    return k;
  }
  void Dispo(const std::string& kind, const std::string& doc, long pos, erptest::FieldValues more) {
    erptest::FieldValues f{{9, kind}, {11, doc}, {12, std::to_string(pos)}, {40, "0"}};
    f.insert(f.end(), more.begin(), more.end());
    recs.Rec(23, f);
  }
  void Rec(long rt, erptest::FieldValues key, erptest::FieldValues more) {
    key.insert(key.end(), more.begin(), more.end());
    recs.Rec(rt, key);
  }
  std::string Read(long rt, erptest::FieldValues key) { return recs.Find(rt, 1, key).value_or(""); }

  // The order of the tests: two positions, each with a surcharge line, a
  // contract position with two call-offs, and two document lines.
  void BuildOrder() {
    Index("5", 10, 0, 107);
    Rec(107, Key("5", 10, 0),
        {{1, " "}, {8, "A-100"}, {10, "20260301"}, {11, "20260410"}, {14, "20"}, {16, "3"}, {22, "1"},
         {51, "1"}, {53, "400"}, {57, "1"}, {58, "100"}, {59, "110"}, {60, "400"}, {62, "440"}, {63, "4"},
         {64, "1"}, {77, "1"}, {83, "400"}});
    Dispo("B", kOrder, 10, {{22, "4"}, {34, "1"}});
    // Discount of 10 % on the first price, taken off the position value.
    Index("5", 10, 1, 110);
    Rec(110, Key("5", 10, 1, 1), {{17, "-"}, {18, "1"}, {19, "6"}, {26, "10"}, {64, "1"}});

    Index("5", 20, 0, 107);
    Rec(107, Key("5", 20, 0),
        {{1, "E"}, {8, "A-100"}, {10, "20260305"}, {11, "20260420"}, {14, "50"}, {16, "1"}, {22, "2"},
         {53, "200"}, {58, "100"}, {59, "100"}, {60, "200"}, {62, "200"}, {63, "2"}, {77, "1"}});
    Dispo("B", kOrder, 20, {{22, "2"}, {34, "1"}});
    // 5 per unit of the position's quantity.
    Index("5", 20, 1, 110);
    Rec(110, Key("5", 20, 1, 1), {{18, "2"}, {19, "13"}, {22, "1"}, {26, "5"}});

    // Contract position of 100 units worth 1000, called off by 60 and 40.
    Index("5", 30, 0, 111);
    Rec(111, Key("5", 30, 0, 0),
        {{1, " "}, {10, "20260201"}, {13, "30"}, {28, "1"}, {31, "20261231"}, {32, "1"}, {44, "1000"},
         {53, "1000"}, {55, "1000"}, {56, "100"}});
    Dispo("B", kOrder, 30, {{22, "100"}, {34, "1"}});
    Index("5", 30, 1, 112);
    Rec(112, Key("5", 30, 1, 0), {{14, "4500002"}, {15, "10"}, {16, "0"}, {17, "60"}, {18, "60"}, {20, "1"},
                                  {22, "600"}, {24, "60"}});
    Dispo("L", "4500002", 10, {{26, "60"}, {27, "6"}, {34, "1"}});
    Index("5", 30, 2, 112);
    Rec(112, Key("5", 30, 2, 0), {{14, "4500003"}, {15, "10"}, {16, "0"}, {17, "40"}, {18, "40"}, {20, "1"},
                                  {22, "400"}, {24, "40"}});
    Dispo("L", "4500003", 10, {{26, "40"}, {27, "4"}, {34, "1"}});

    // Document lines: 2 % of the position values, 5 per position.
    Index("9", 9999, 1, 110);
    Rec(110, Key("9", 9999, 1, 1), {{18, "1"}, {19, "1"}, {26, "2"}});
    Index("9", 9999, 2, 110);
    Rec(110, Key("9", 9999, 2, 1), {{18, "2"}, {19, "12"}, {26, "5"}});

    Buffer("Bestellkopf", 106, erptest::Record(106, {{1, " "}, {2, "B"}, {3, kOrder}, {4, "70001"}, {60, "2"}}));
  }

  void ExpectHeaderTotals(const char* buf) {
    struct {
      long field;
      double value;
    } cases[] = {{19, 3},     {21, 0},     {55, 1600},  {56, 1570},   {57, 1616.4}, {58, 1616.4},
                 {76, 404.1}, {88, 360},   {89, 360},   {90, 10},     {59, 106},    {91, 109},
                 {92, 3},     {93, 106},   {94, -70},   {95, 46.4},   {96, -23.6}};
    for (auto& c : cases) EXPECT_NEAR(BufNum(buf, c.field), c.value, 1e-9) << "field " << c.field;
    EXPECT_EQ(BufField(buf, 1), "");  // one position still open
    EXPECT_EQ(BufField(buf, 32), "20260201");
    EXPECT_EQ(BufField(buf, 33), "20260410");
    EXPECT_EQ(BufField(buf, 34), "20261231");
    EXPECT_EQ(BufField(buf, 72), "20");
    EXPECT_EQ(BufField(buf, 73), "50");
    EXPECT_EQ(BufField(buf, 98), "2");
    EXPECT_EQ(BufField(buf, 99), "1");
  }

  // The records the update may rewrite, as stored.
  std::string Dependents() {
    std::string all;
    for (long rt : {110L, 111L, 23L})
      for (const auto& r : recs.All(rt)) all += r + "\n";
    return all;
  }

  void ExpectDependentsRewritten() {
    std::string discount = Read(110, Key("5", 10, 1, 1));
    EXPECT_DOUBLE_EQ(Number(110, discount, 25), 100);  // base: first price
    EXPECT_DOUBLE_EQ(Number(110, discount, 27), 40);   // 400 - 4 x 90
    EXPECT_DOUBLE_EQ(Number(110, discount, 45), 40);
    EXPECT_EQ(Trimmed(110, discount, 46), "20260316");
    EXPECT_EQ(Trimmed(110, discount, 48), "MM");
    std::string perUnit = Read(110, Key("5", 20, 1, 1));
    EXPECT_DOUBLE_EQ(Number(110, perUnit, 25), 2);
    EXPECT_DOUBLE_EQ(Number(110, perUnit, 27), 10);
    std::string closing = Read(110, Key("9", 9999, 2, 1));
    EXPECT_DOUBLE_EQ(Number(110, closing, 25), 3);  // number of positions
    EXPECT_DOUBLE_EQ(Number(110, closing, 27), 15);

    std::string contract = Read(111, Key("5", 30, 0, 0));
    EXPECT_EQ(Trimmed(111, contract, 13), "50");
    EXPECT_EQ(Trimmed(111, contract, 1), "E");
    EXPECT_DOUBLE_EQ(Number(111, contract, 59), 0);
    EXPECT_DOUBLE_EQ(Number(111, contract, 60), 0);
    EXPECT_EQ(Trimmed(111, contract, 72), "MM");
    std::string dispo = recs.Find(23, 4, {{9, "B"}, {11, kOrder}, {12, "30"}, {40, "0"}}).value_or("");
    EXPECT_EQ(Trimmed(23, dispo, 1), "E");
    EXPECT_EQ(Trimmed(23, dispo, 2), "50");
    EXPECT_DOUBLE_EQ(Number(23, dispo, 25), 100);  // called off
    EXPECT_DOUBLE_EQ(Number(23, dispo, 26), 100);
    EXPECT_DOUBLE_EQ(Number(23, dispo, 27), 10);
    EXPECT_DOUBLE_EQ(Number(23, dispo, 48), 100);
    EXPECT_DOUBLE_EQ(Number(23, dispo, 24), 0);  // nothing left to call off
    EXPECT_EQ(Trimmed(23, dispo, 57), "MM");
  }
};

TEST_F(PurchHeaderUpdateTest, AllRewritesDependentsAndWritesTheHeader) {
  BuildOrder();
  SCGlbVar::SetText("GV_menue", appl, "731");
  SCString mode("ALL"), buf("Bestellkopf");
  EXPECT_EQ(KopfupdEKA(appl, inst, data, mode, buf), 2) << "order writing that rewrote lines";
  EXPECT_EQ(data.KopfGeaendert, 1);
  ExpectHeaderTotals("Bestellkopf");
  ExpectDependentsRewritten();

  // A second run finds everything up to date: nothing rewritten, header the same.
  std::string before = BufText("Bestellkopf");
  EXPECT_EQ(KopfupdEKA(appl, inst, data, mode, buf), 0);
  EXPECT_EQ(data.KopfGeaendert, 0);
  EXPECT_EQ(BufText("Bestellkopf"), before);
}

TEST_F(PurchHeaderUpdateTest, ScriptCallsTheUpdateByName) {
  BuildOrder();
  tc.File("kyr/KOPF.KYR", R"(
local rc, name = KopfupdEKA("ALL", "Bestellkopf")
data.TextA[1] = rc .. "|" .. name .. "|" .. data.KopfGeaendert
return 0
)");
  EXPECT_EQ(inst.Run("kyr\\KOPF.KYR", data, 1), 0);
  EXPECT_EQ(data.TextA[1].str(), "0|Bestellkopf|1");
  ExpectHeaderTotals("Bestellkopf");
  ExpectDependentsRewritten();
}

TEST_F(PurchHeaderUpdateTest, RecordListGivesTheSameHeader) {
  BuildOrder();
  // The caller's list: every index record with its disposition and dependent
  // record, and a marker entry the walk passes over.
  std::vector<DreiTextSatz> entries;
  std::vector<std::string> index = recs.All(105);
  entries.push_back({SCString("EKA_MARKER"), SCString(), SCString()});
  for (const std::string& ix : index) {
    long rt = static_cast<long>(Number(105, ix, 7));
    long pos = static_cast<long>(Number(105, ix, 5)), sub = static_cast<long>(Number(105, ix, 6));
    std::string level = Trimmed(105, ix, 4);
    std::string dep = rt == 110 ? Read(110, Key(level, pos, sub, 1)) : Read(rt, Key(level, pos, sub, 0));
    std::string dispo;
    if (rt == 107 || rt == 111)
      dispo = recs.Find(23, 4, {{9, "B"}, {11, kOrder}, {12, std::to_string(pos)}, {40, "0"}}).value_or("");
    entries.push_back({SCString(ix), SCString(dispo), SCString(dep)});
  }
  entries.push_back({SCString("EKA_ENDE"), SCString(), SCString()});
  std::vector<DreiTextSatz*> list;
  for (auto& e : entries) list.push_back(&e);
  data.Satzliste = list.data();
  data.SatzlisteAnzahl = static_cast<long>(list.size());
  data.SatzlisteAktiv = 1;
  data.SatzlisteVon = 0;
  data.SatzlisteBis = static_cast<long>(list.size()) - 1;

  SCString mode("ALL"), buf("Bestellkopf");
  EXPECT_EQ(KopfupdEKA(appl, inst, data, mode, buf), 0);
  ExpectHeaderTotals("Bestellkopf");
  ExpectDependentsRewritten();
  // The rewritten surcharge line also stands in the list.
  EXPECT_DOUBLE_EQ(Number(110, entries[2].Text3.str(), 27), 40);
  data.Satzliste = nullptr;
}

TEST_F(PurchHeaderUpdateTest, VrtTakesKindAndNumberFromTheHeaderAndPutsThemBack) {
  BuildOrder();
  data.Auftragsart() = "X";
  data.Auftragsnummer() = "999";
  SCString mode("VRT"), buf("Bestellkopf");
  EXPECT_EQ(KopfupdEKA(appl, inst, data, mode, buf), 0);
  ExpectHeaderTotals("Bestellkopf");
  EXPECT_EQ(data.Auftragsart().str(), "X");
  EXPECT_EQ(data.Auftragsnummer().str(), "999");
}

TEST_F(PurchHeaderUpdateTest, OrderWithoutLinesGetsStateTen) {
  Buffer("Bestellkopf", 106,
         erptest::Record(106, {{1, "E"}, {2, "B"}, {3, kOrder}, {33, "20260401"}, {72, "40"}, {73, "40"}}));
  SCString mode("ALL"), buf("Bestellkopf");
  EXPECT_EQ(KopfupdEKA(appl, inst, data, mode, buf), 0);
  EXPECT_EQ(BufField("Bestellkopf", 72), "10");
  EXPECT_EQ(BufField("Bestellkopf", 73), "10");
  EXPECT_EQ(BufField("Bestellkopf", 33), "20260401");  // dates stay
  EXPECT_EQ(BufField("Bestellkopf", 1), "E");
  EXPECT_EQ(data.KopfGeaendert, 1);

  // Another document behind it: the first read lands there (10), nothing written.
  recs.Rec(105, {{2, "B"}, {3, "4500009"}, {4, "5"}, {5, "10"}, {6, "0"}, {7, "107"}});
  Buffer("Bestellkopf", 106, erptest::Record(106, {{2, "B"}, {3, kOrder}, {72, "40"}}));
  std::string before = BufText("Bestellkopf");
  EXPECT_EQ(KopfupdEKA(appl, inst, data, mode, buf), 10);
  EXPECT_EQ(BufText("Bestellkopf"), before);
  EXPECT_EQ(data.KopfGeaendert, 0);
}

TEST_F(PurchHeaderUpdateTest, BadInputEndsWithoutWritingTheHeader) {
  SCString mode("ALL"), missing("Kopf"), buf("Bestellkopf");
  EXPECT_EQ(KopfupdEKA(appl, inst, data, mode, missing), 1);

  // A position whose record is missing: F731008, the read's status, header untouched.
  BuildOrder();
  Index("5", 15, 0, 107);
  std::string before = BufText("Bestellkopf");
  size_t shown = Boxes("F731008");
  long rc = KopfupdEKA(appl, inst, data, mode, buf);
  EXPECT_TRUE(rc == 10 || rc == 32) << rc;
  EXPECT_EQ(BufText("Bestellkopf"), before);
  EXPECT_EQ(Boxes("F731008"), shown + 1);
}

// The walk over the order's index records fails at its last record, after
// the surcharge lines, the contract position and its disposition record were
// rewritten.
int gIndexReads = 0;
ULONG FailTheLastIndexRead(long a, long rt, long lock, long index, SCString& buf, ULONG& isn) {
  if (rt == 105 && ++gIndexReads == 8) return dbs::kDatabaseError;
  return DbsFetchNext(a, rt, lock, index, buf, isn);
}

TEST_F(PurchHeaderUpdateTest, FailedUpdateLeavesTheDependentRecordsAsTheyWere) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
  } cases[] = {
      // position 15 is walked after the surcharge line of position 10
      {"position without its record", [&] { Index("5", 15, 0, 107); }},
      {"failing read of the index", [&] { hookfn::DbsCallTable().FetchNext = FailTheLastIndexRead; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (long rt : {105L, 107L, 110L, 111L, 112L, 23L}) DbsDeleteAll(appl, rt);
    BuildOrder();
    gIndexReads = 0;
    c.arrange();
    std::string before = Dependents();
    SCString mode("ALL"), buf("Bestellkopf");
    long rc = KopfupdEKA(appl, inst, data, mode, buf);
    hookfn::ResetDbsCallTable();
    EXPECT_TRUE(rc != 0 && rc != 2) << rc;
    EXPECT_EQ(Dependents(), before);
  }
}

// A process killed inside the update leaves nothing of what it rewrote; it
// stops when it is about to write the contract position, after the
// surcharge lines of the positions before it.
int gStopPipe = -1;
ULONG StopAtTheContractPosition(long a, long rt, SCString& buf, ULONG isn, long flag) {
  if (rt == 111) {
    char c = 's';
    if (write(gStopPipe, &c, 1) != 1) _exit(4);
    pause();
  }
  return DbsUpdate(a, rt, buf, isn, flag);
}

TEST_F(PurchHeaderUpdateTest, KilledUpdateLeavesNothingOfItsRewrites) {
  BuildOrder();
  std::string before = Dependents();
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  rt::DbsCloseStore(tc.company());  // no connection of this process across the fork
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    gStopPipe = fds[1];
    hookfn::DbsCallTable().Update = StopAtTheContractPosition;
    SCString mode("ALL"), buf("Bestellkopf");
    KopfupdEKA(appl, inst, data, mode, buf);
    _exit(0);
  }
  char c = 0;
  ASSERT_EQ(read(fds[0], &c, 1), 1);
  EXPECT_EQ(Dependents(), before) << "nothing is visible before the update ends";
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  close(fds[0]);
  close(fds[1]);
  EXPECT_EQ(Dependents(), before);
  // The next update runs through.
  SCGlbVar::SetText("GV_menue", appl, "731");
  SCString mode("ALL"), buf("Bestellkopf");
  EXPECT_EQ(KopfupdEKA(appl, inst, data, mode, buf), 2);
  ExpectDependentsRewritten();
}

TEST_F(PurchHeaderUpdateTest, PositionWithoutDispositionRecordReportsF731042) {
  Index("5", 10, 0, 107);
  Rec(107, Key("5", 10, 0), {{60, "100"}});
  Buffer("Bestellkopf", 106, erptest::Record(106, {{2, "B"}, {3, kOrder}}));
  std::string before = BufText("Bestellkopf");
  SCString mode("ALL"), buf("Bestellkopf");
  long rc = KopfupdEKA(appl, inst, data, mode, buf);
  EXPECT_TRUE(rc == 10 || rc == 32) << rc;
  EXPECT_EQ(Boxes("F731042"), 1u);
  EXPECT_EQ(BufText("Bestellkopf"), before);
}

TEST_F(PurchHeaderUpdateTest, CalloffWithoutDispositionRecordReportsF731054) {
  Index("5", 30, 0, 111);
  Rec(111, Key("5", 30, 0, 0), {{1, " "}, {13, "30"}, {28, "1"}, {53, "100"}});
  Dispo("B", kOrder, 30, {{22, "10"}, {34, "1"}});
  // An open call-off whose order has no disposition record.
  Index("5", 30, 1, 112);
  Rec(112, Key("5", 30, 1, 0), {{1, " "}, {14, "4500002"}, {15, "10"}, {16, "0"}, {17, "5"}});
  Buffer("Bestellkopf", 106, erptest::Record(106, {{2, "B"}, {3, kOrder}}));
  std::string before = BufText("Bestellkopf");
  SCString mode("ALL"), buf("Bestellkopf");
  long rc = KopfupdEKA(appl, inst, data, mode, buf);
  EXPECT_TRUE(rc == 10 || rc == 32) << rc;  // the status of the disposition read
  EXPECT_EQ(BufText("Bestellkopf"), before);
  EXPECT_EQ(Boxes("F731054"), 1u);
  EXPECT_EQ(Boxes("params=4500002/10"), 1u);
  // The message goes through the data object's message switch.
  data.MeldungFlag = 0;
  EXPECT_EQ(KopfupdEKA(appl, inst, data, mode, buf), rc);
  EXPECT_EQ(Boxes("F731054"), 1u);
}

TEST_F(PurchHeaderUpdateTest, SurchargeLineOverflowsShowTheirMessagesAndGoOn) {
  // A position worth 5 000 000 000: a header line on the position values
  // (code 01) gets a base too large for field 25.
  Index("5", 10, 0, 107);
  Rec(107, Key("5", 10, 0), {{1, " "}, {4, "5"}, {53, "5000000000"}, {60, "5000000000"}, {62, "5000000000"}});
  Dispo("B", kOrder, 10, {{22, "1"}, {34, "1"}});
  Index("9", 9999, 1, 110);
  Rec(110, Key("9", 9999, 1, 1), {{18, "3"}, {19, "1"}, {26, "1"}});
  // A line in USD at 0.001 per EUR with an entered base (code 05) whose
  // value is too large for field 27 and whose local base and value are too
  // large for fields 43 and 45.
  Index("9", 9999, 2, 110);
  Rec(110, Key("9", 9999, 2, 1),
      {{18, "2"}, {19, "5"}, {25, "999999999"}, {26, "99999"}, {36, "USD"}, {37, "0.001"}});
  Buffer("Bestellkopf", 106, erptest::Record(106, {{2, "B"}, {3, kOrder}}));
  struct Fall {
    long schalter;  // the data object's message switch
    size_t boxen;   // boxes per message parameter
  } faelle[] = {{1, 1}, {0, 0}};
  for (const Fall& f : faelle) {
    SCOPED_TRACE(f.schalter);
    data.MeldungFlag = f.schalter;
    size_t vorher = Boxes();
    size_t f25 = Boxes("params=D110F25"), f27 = Boxes("params=D110F27"), f43 = Boxes("params=D110F43");
    SCString mode("ALL"), buf("Bestellkopf");
    long rc = KopfupdEKA(appl, inst, data, mode, buf);
    EXPECT_TRUE(rc == 0 || rc == 2) << rc;  // the update goes on and writes the header
    EXPECT_EQ(Boxes("params=D110F25") - f25, f.boxen);
    EXPECT_EQ(Boxes("params=D110F27") - f27, f.boxen);
    EXPECT_EQ(Boxes("params=D110F43") - f43, f.boxen);
    if (f.schalter) {
      EXPECT_GE(Boxes("F731075"), 1u);
      EXPECT_GE(Boxes("F731073"), 1u);
      EXPECT_GE(Boxes("F731074"), 1u);
    } else {
      EXPECT_EQ(Boxes(), vorher);
    }
    EXPECT_EQ(BufField("Bestellkopf", 92), "1");
  }
}

TEST_F(PurchHeaderUpdateTest, TotalsOfFields131To135) {
  // Field 131 sums disposition field 81, fields 133 to 135 the position
  // fields 115 to 117.
  for (long pos : {10L, 20L}) {
    Index("5", pos, 0, 107);
    Rec(107, Key("5", pos, 0),
        {{1, " "}, {115, std::to_string(pos)}, {116, "1.5"}, {117, pos == 10 ? "2" : "-3"}, {60, "1"}});
    Dispo("B", kOrder, pos, {{22, "1"}, {34, "1"}, {81, pos == 10 ? "3" : "4"}});
  }
  Buffer("Bestellkopf", 106, erptest::Record(106, {{2, "B"}, {3, kOrder}}));
  SCString mode("ALL"), buf("Bestellkopf");
  EXPECT_EQ(KopfupdEKA(appl, inst, data, mode, buf), 0);
  EXPECT_DOUBLE_EQ(BufNum("Bestellkopf", 131), 7);
  EXPECT_DOUBLE_EQ(BufNum("Bestellkopf", 133), 30);
  EXPECT_DOUBLE_EQ(BufNum("Bestellkopf", 134), 3);
  EXPECT_DOUBLE_EQ(BufNum("Bestellkopf", 135), -1);
  EXPECT_EQ(Boxes("F731010"), 0u);

  // A sum too large for field 133 shows F731010 with the field and goes on.
  for (long pos = 30; pos < 140; pos += 10) {
    Index("5", pos, 0, 107);
    Rec(107, Key("5", pos, 0), {{1, " "}, {115, "9999999999"}});
    Dispo("B", kOrder, pos, {{22, "1"}, {34, "1"}});
  }
  EXPECT_EQ(KopfupdEKA(appl, inst, data, mode, buf), 0);
  EXPECT_EQ(Boxes("F731010"), 1u);
  EXPECT_EQ(Boxes("params=D106F133"), 1u);
  EXPECT_DOUBLE_EQ(BufNum("Bestellkopf", 134), 3);
  EXPECT_EQ(BufField("Bestellkopf", 92), "13");
}

TEST_F(PurchHeaderUpdateTest, CalloffsBelowTheContractKeepAFinerState) {
  // 30 of 100 called off, stored state "45": the state stays, field 1 as it was.
  Index("5", 30, 0, 111);
  Rec(111, Key("5", 30, 0, 0), {{1, " "}, {13, "45"}, {28, "1"}, {32, "1"}, {53, "1000"}, {56, "100"}});
  Dispo("B", kOrder, 30, {{22, "100"}, {34, "1"}});
  Index("5", 30, 1, 112);
  Rec(112, Key("5", 30, 1, 0), {{14, "4500002"}, {15, "10"}, {16, "0"}, {17, "30"}, {22, "300"}, {24, "30"}});
  Dispo("L", "4500002", 10, {{34, "1"}});
  // A done call-off below state 40 adds nothing; it has no disposition record.
  Index("5", 30, 2, 112);
  Rec(112, Key("5", 30, 2, 0), {{1, "E"}, {9, "30"}, {14, "4500004"}, {15, "10"}, {16, "0"}, {17, "50"}});
  Buffer("Bestellkopf", 106, erptest::Record(106, {{2, "B"}, {3, kOrder}, {107, "2"}}));
  SCString mode("ALL"), buf("Bestellkopf");
  EXPECT_EQ(KopfupdEKA(appl, inst, data, mode, buf), 0);
  // A single contract position: each call-off, also a passed-over one, names
  // its order in header field 111; the last one stays.
  EXPECT_EQ(BufField("Bestellkopf", 111), "4500004");
  std::string contract = Read(111, Key("5", 30, 0, 0));
  EXPECT_EQ(Trimmed(111, contract, 13), "45");
  EXPECT_EQ(Trimmed(111, contract, 1), "");
  EXPECT_DOUBLE_EQ(Number(111, contract, 59), 700);
  EXPECT_DOUBLE_EQ(Number(111, contract, 60), 70);
  EXPECT_DOUBLE_EQ(BufNum("Bestellkopf", 76), 700);  // open value of the contract
  std::string dispo = recs.Find(23, 4, {{9, "B"}, {11, kOrder}, {12, "30"}, {40, "0"}}).value_or("");
  EXPECT_DOUBLE_EQ(Number(23, dispo, 24), 70);
}

TEST_F(PurchHeaderUpdateTest, ContractWithoutCalloffsFallsBackToThirty) {
  struct Case {
    const char* tnixE;
    const char* flag;
    const char* wantFlag;
  } cases[] = {{"0", "E", ""}, {"1", "E", "E"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.tnixE);
    SCGlbVar::SetText("GV_731_73TnixE", 0, c.tnixE);
    recs.Rec(111, {{2, "B"}, {3, kOrder}, {4, "5"}, {5, "30"}, {6, "0"}, {1, c.flag}, {13, "55"}, {28, "1"},
                   {32, "1"}, {53, "10"}, {56, "1"}});
    Index("5", 30, 0, 111);
    Dispo("B", kOrder, 30, {{22, "1"}});
    Buffer("Bestellkopf", 106, erptest::Record(106, {{2, "B"}, {3, kOrder}}));
    SCString mode("ALL"), buf("Bestellkopf");
    EXPECT_EQ(KopfupdEKA(appl, inst, data, mode, buf), 0);
    std::string contract = Read(111, Key("5", 30, 0, 0));
    EXPECT_EQ(Trimmed(111, contract, 13), "30");
    EXPECT_EQ(Trimmed(111, contract, 1), c.wantFlag);
    DbsDeleteAll(appl, 111);
    DbsDeleteAll(appl, 105);
    DbsDeleteAll(appl, 23);
  }
}

TEST_F(PurchHeaderUpdateTest, HeaderFieldsByModeAndSettings) {
  BuildOrder();
  struct Case {
    const char* menue;
    const char* ini;
    const char* mode;
    const char* f33;
    const char* f103;
    const char* f87;
  } cases[] = {
      {"737", "", "ALL", "20260410", "", ""},
      {"737", "[PURWRT]\nLIEFTERMBEST=1\n", "ALL", "20260410", "20260410", ""},
      {"731", "[PURWRT]\nLIEFTERMBEST=2\nAUTOTERMF=n\n", "ALL", "20260101", "", ""},
      {"731", "[PURWRT]\nLIEFTERMBEST=2\n", "ALL", "20260410", "20260410", ""},
      {"737", "", "750", "20260410", "", "2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.menue) + " " + c.ini + " " + c.mode);
    SCGlbVar::SetText("GV_menue", appl, c.menue);
    tc.Ini("ERP.INI", c.ini);
    Buffer("Bestellkopf", 106, erptest::Record(106, {{2, "B"}, {3, kOrder}, {33, "20260101"}}));
    SCString mode(c.mode), buf("Bestellkopf");
    long rc = KopfupdEKA(appl, inst, data, mode, buf);
    EXPECT_TRUE(rc == 0 || rc == 2) << rc;
    EXPECT_EQ(BufField("Bestellkopf", 33), c.f33);
    EXPECT_EQ(BufField("Bestellkopf", 103), *c.f103 ? c.f103 : "00000000");
    EXPECT_EQ(BufField("Bestellkopf", 87), c.f87);
  }
  // Texts of the data object go to header fields 81 to 86.
  data.DataText[0] = "T0";
  data.DataText[1] = "T1";
  data.DataText[2] = "T2";
  data.Buchungsdatum() = "20260316";
  data.TextA[16] = "T16";
  data.TextA[10] = "T10";
  SCString mode("ALL"), buf("Bestellkopf");
  KopfupdEKA(appl, inst, data, mode, buf);
  EXPECT_EQ(BufField("Bestellkopf", 81), "20260316");
  EXPECT_EQ(BufField("Bestellkopf", 82), "T0");
  EXPECT_EQ(BufField("Bestellkopf", 83), "T1");
  EXPECT_EQ(BufField("Bestellkopf", 84), "T16");
  EXPECT_EQ(BufField("Bestellkopf", 85), "T10");
  EXPECT_EQ(BufField("Bestellkopf", 86), "T2");
}

class PurchReleaseCheckTest : public PurchHeaderUpdateTest {
 protected:
  void Order(const std::string& delivery, const std::string& price, const std::string& partFlag,
             const std::string& value) {
    DbsDeleteAll(appl, 6);
    DbsDeleteAll(appl, 105);
    DbsDeleteAll(appl, 107);
    DbsDeleteAll(appl, 23);
    recs.Rec(6, {{3, "A-100"}, {215, partFlag}});
    Index("5", 10, 0, 107);
    Rec(107, Key("5", 10, 0),
        {{8, "A-100"}, {11, delivery}, {53, value}, {58, price}, {60, value}, {62, value}, {83, value}});
    Dispo("B", kOrder, 10, {{22, "1"}});
    Buffer("Bestellkopf", 106, erptest::Record(106, {{2, "B"}, {3, kOrder}, {4, "70001"}, {136, "4"}}));
  }
};

TEST_F(PurchReleaseCheckTest, DecidesTheAutomaticRelease) {
  recs.Rec(100, {{3, "70001"}, {76, "50"}, {200, "1000"}});
  struct Case {
    const char* delivery;
    const char* price;
    const char* flag;
    const char* value;
    const char* state;
    const char* log;  // expected log line start ("" none)
  } cases[] = {
      {"20260401", "10", "1", "500", "3", ""},
      {"20260316", "10", "1", "500", "4", "Liefertermin <= Tagesdatum, Auftrag4500001"},
      {"20260401", "0", "1", "500", "4", "Freigabekennung Teilestamm (F215) oder Preis 0, Auftrag4500001"},
      {"20260401", "10", "0", "500", "4", "Freigabekennung Teilestamm (F215) oder Preis 0, Auftrag"},
      {"20260401", "10", "1", "20", "4", "Mindestwert nicht erreicht, Auftrag4500001"},
      {"20260401", "10", "1", "2000", "4", "Max. Wert nicht erreicht, Auftrag4500001"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.delivery) + " " + c.price + " " + c.flag + " " + c.value);
    Order(c.delivery, c.price, c.flag, c.value);
    size_t logged = SysLog().size();
    SCString mode("374"), buf("Bestellkopf");
    EXPECT_EQ(KopfupdEKA(appl, inst, data, mode, buf), 0);
    EXPECT_EQ(BufField("Bestellkopf", 136), c.state);
    auto log = SysLog();
    if (*c.log) {
      ASSERT_EQ(log.size(), logged + 1);
      EXPECT_NE(log.back().find(c.log), std::string::npos) << log.back();
      EXPECT_NE(log.back().find("BestFreiNo"), std::string::npos) << log.back();
    } else {
      EXPECT_EQ(log.size(), logged);
    }
  }
  // A header with release state "1" is left alone.
  Order("20260316", "0", "0", "20");
  ASSERT_EQ(inst.BufSetField("Bestellkopf", 136, SCString("1")), 0);
  SCString mode("374"), buf("Bestellkopf");
  EXPECT_EQ(KopfupdEKA(appl, inst, data, mode, buf), 0);
  EXPECT_EQ(BufField("Bestellkopf", 136), "1");
}

// The demo company's purchase order, number ranges, structure and site value.
TEST_F(PurchHeaderUpdateTest, DemoCompany) {
  namespace fs = std::filesystem;
  fs::path tpl = tc.root() / "demo-template";
  fs::copy(rt::SourceRoot() / "data" / "demo", tpl, fs::copy_options::recursive);
  fs::create_directories(tpl / "ini");
  fs::create_directories(tpl / "kyr");
  rt::CreateCompanyFromTemplate(tpl, tc.root());
  SCGlbVar::SetText("GV_bukennz", 0, "          K   A");

  auto head = recs.Find(106, 1, {{2, "B"}, {3, "4500100"}});
  ASSERT_TRUE(head.has_value());
  Buffer("Bestellkopf", 106, *head);
  data.Auftragsnummer() = "4500100";
  SCString mode("374"), buf("Bestellkopf");
  EXPECT_EQ(KopfupdEKA(appl, inst, data, mode, buf), 0);
  EXPECT_EQ(BufNum("Bestellkopf", 92), 3);
  // 1250 - 2 % + 378 + 3675 + 25 document surcharge
  EXPECT_DOUBLE_EQ(BufNum("Bestellkopf", 58), 1250 - 25 + 378 + 3675 + 25);
  EXPECT_EQ(BufField("Bestellkopf", 136), "4") << "part master without release flag";
  auto contract = recs.Find(111, 1, {{2, "B"}, {3, "4500100"}, {4, "5"}, {5, "30"}, {6, "0"}});
  ASSERT_TRUE(contract.has_value());
  EXPECT_EQ(Trimmed(111, *contract, 13), "40");
  EXPECT_DOUBLE_EQ(Number(111, *contract, 60), 300);

  SCString kind("LS"), key, number, none;
  EXPECT_EQ(Belegnummer(appl, inst, data, kind, key, number, none, none, none), 0);
  EXPECT_EQ(number.str(), "8100001");

  long request = 1, withSub = 1, status = 0, level = 0, unused = 0, isn = 0;
  SCString part("B-100"), pb("SLPOS"), sb("SLUPOS");
  Buffer("SLPOS", 7, "");
  Buffer("SLUPOS", 8, "");
  int records = 0;
  while (records < 20) {
    ASSERT_EQ(SLaufloesen(appl, inst, data, request, withSub, part, status, level, unused, isn, pb, sb), 0);
    if (status == 2) break;
    ++records;
    request = 3;
  }
  EXPECT_EQ(records, 5);

  SCString value;
  EXPECT_EQ(StandortWert(appl, 2, "01", "A-100", value), 1);
  EXPECT_EQ(SCString(value).Trim().str(), "2");
}

}  // namespace
