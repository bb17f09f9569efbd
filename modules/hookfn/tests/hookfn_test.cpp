// HOOKFN's interface to the script engine (table, QueryInterface,
// dispatcher) and its shared procedures.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "erptest/company.h"
#include "hookfn/hookfn.h"
#include "hookrt/classes.h"
#include "hookrt/interface.h"
#include "internal.h"
#include "runlib/appl.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/globals.h"

namespace {

std::string nameOf(const _REFFUNCTION& f) { return std::string(f.szName, strnlen(f.szName, sizeof f.szName)); }

struct Table {
  _REFFUNCTION* rows = nullptr;
  unsigned long count = 0;
  HookRtDispatchFn dispatch = nullptr;
  Table() { EXPECT_EQ(QueryInterface(&rows, &count, &dispatch), 1); }
  const _REFFUNCTION* Find(const std::string& name) const {
    for (unsigned long i = 0; i < count; ++i)
      if (nameOf(rows[i]) == name) return &rows[i];
    return nullptr;
  }
};

TEST(QueryInterfaceTest, HandsOutTableCountAndDispatcher) {
  Table t;
  EXPECT_EQ(t.count, 159u);
  EXPECT_EQ(t.dispatch, &FunktionsVerteiler);
  EXPECT_EQ(nameOf(t.rows[0]), "BewLnr");
  EXPECT_EQ(nameOf(t.rows[158]), "FSTrueckMit1stemLetztemAG");
}

TEST(QueryInterfaceTest, OneNullPointerStoresNothing) {
  _REFFUNCTION* const tableMark = reinterpret_cast<_REFFUNCTION*>(0x1234);
  const unsigned long countMark = 77;
  HookRtDispatchFn const dispatchMark = reinterpret_cast<HookRtDispatchFn>(0x5678);
  for (int nullAt = 0; nullAt < 3; ++nullAt) {
    _REFFUNCTION* table = tableMark;
    unsigned long count = countMark;
    HookRtDispatchFn dispatch = dispatchMark;
    long rc = QueryInterface(nullAt == 0 ? nullptr : &table, nullAt == 1 ? nullptr : &count,
                             nullAt == 2 ? nullptr : &dispatch);
    EXPECT_EQ(rc, 0) << nullAt;
    EXPECT_EQ(table, tableMark) << nullAt;
    EXPECT_EQ(count, countMark) << nullAt;
    EXPECT_EQ(dispatch, dispatchMark) << nullAt;
  }
}

TEST(RefFunctionTableTest, RecordLayoutAndRows) {
  EXPECT_EQ(sizeof(_REFFUNCTION), 212u);
  EXPECT_EQ(offsetof(_REFFUNCTION, ulId), 32u);
  EXPECT_EQ(offsetof(_REFFUNCTION, ulParamCount), 48u);
  EXPECT_EQ(offsetof(_REFFUNCTION, aParam), 52u);
  Table t;
  std::set<uint32_t> ids;
  for (unsigned long i = 0; i < t.count; ++i) {
    const _REFFUNCTION& f = t.rows[i];
    SCOPED_TRACE(nameOf(f));
    EXPECT_TRUE(ids.insert(f.ulId).second);
    EXPECT_EQ(f.lReserved, -1);
    EXPECT_EQ(f.ulReserved, 0u);
    EXPECT_GE(f.ulParamCount, 1u);
    EXPECT_LE(f.ulParamCount, 16u);
    bool optional = false;
    for (uint32_t k = 0; k < 20; ++k) {
      if (k >= f.ulParamCount) {
        EXPECT_EQ(f.aParam[k].ulType, 0u);
        continue;
      }
      EXPECT_EQ(f.aParam[k].ulReserved, 0u);
      bool opt = f.aParam[k].ulType & REFTYPE_OPTIONAL;
      if (optional) {
        EXPECT_TRUE(opt) << "optional parameters are trailing";
      }
      optional = optional || opt;
    }
    // Rows with optional parameters carry the flag (so does NrChargeAuft).
    EXPECT_EQ(f.ulFlags, (optional || nameOf(f) == "NrChargeAuft") ? 0x10000u : 0u);
  }

  struct Row {
    const char* name;
    uint32_t id;
    std::vector<uint32_t> types;
  } rows[] = {
      {"BewLnr", 1, {0x2, 0x202, 0x202}},
      {"TSSAbgang", 2, {0x202, 0x202, 0x402}},
      {"TSSFRBAbgang", 13, {0x202, 0x202, 0x202, 0x2}},
      {"SLaufloesen", 72, {0x201, 0x201, 0x202, 0x201, 0x201, 0x201, 0x201, 0x2, 0x2}},
      {"NrChargeAuft", 52, {0x202, 0x2}},
      {"PostAnschrift", 76, {0x201, 0x1, 0x2, 0x1, 0x2, 0x202, 0x202}},
      {"PruefeUnter0", 80, {0x2, 0x2, 0x204}},
      {"KA_AB_Abgleich", 162, {0x202, 0x1, 0x1, 0x1, 0x1, 0x202, 0x201, 0x202}},
      {"InitBuchungZUO2", 2049, {0x2, 0x2, 0x2, 0x2, 0x4, 0x204, 0x204, 0x202, 0x202, 0x202, 0x202, 0x202}},
      {"ZuordnungBuchen2", 2051, {0x4, 0x2, 0x202, 0x202, 0x202}},
      {"EntnahmeStrategie", 161,
       {0x2, 0x2, 0x2, 0x2, 0x4, 0x2, 0x2, 0x2, 0x202, 0x204, 0x202, 0x202, 0x202, 0x204, 0x402, 0x402}},
      {"PreisUmrechnen", 78, {0x2, 0x202, 0x202, 0x202, 0x202, 0x202, 0x1, 0x1, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2, 0x2}},
      {"LME_PC918", 918, {0x2}},
      {"LME_PC919", 919, {0x2}},
      {"LMEPC916", 202, {0x2}},
      {"FSTrueckMit1stemLetztemAG", 189, {0x2, 0x2, 0x2, 0x2, 0x1, 0x201, 0x201, 0x202, 0x0}},
  };
  for (const auto& r : rows) {
    const _REFFUNCTION* f = t.Find(r.name);
    ASSERT_NE(f, nullptr) << r.name;
    EXPECT_EQ(f->ulId, r.id) << r.name;
    ASSERT_EQ(f->ulParamCount, r.types.size()) << r.name;
    for (size_t k = 0; k < r.types.size(); ++k) EXPECT_EQ(f->aParam[k].ulType, r.types[k]) << r.name << " " << k;
  }
}

// A data object that answers as a plain one does (type 0 only). The engine
// hands the dispatcher whatever data object the script runs with; this one is
// a real object of the parameter's type, so the refusal is tested without
// casting a plain object to a type it does not have.
struct PlainDataAnswers : HookRtDataMWI {
  unsigned long QueryKyrDataType() override { return 0; }
  bool QueryIsSubClass(unsigned long type) override { return type == 0; }
};

TEST(DispatcherTest, WrongDataObjectAndUnroutedIds) {
  HookRtInstance inst;
  long longs[20] = {};
  double doubles[20] = {};
  SCString strings[20];
  PlainDataAnswers plain;
  EXPECT_EQ(FunktionsVerteiler(1, 1, &inst, &plain, longs, doubles, strings), 987);
  EXPECT_EQ(FunktionsVerteiler(1, 1, &inst, nullptr, longs, doubles, strings), 987);
  HookRtDataMWI data;
  for (long id : {68L, 0L, -1L, 189L, 233L, 920L, 916L, 923L, 3000L})
    EXPECT_EQ(FunktionsVerteiler(id, 1, &inst, &data, longs, doubles, strings), 2) << id;
}

// Every row of the function table has a route, except the row the table
// leaves without one; every route names a row.
TEST(RouteTableTest, EveryRowHasARouteAndEveryRouteARow) {
  const std::set<std::string> notYetBuilt;
  // The table's own row without a route (id 920 has no row at all).
  const std::set<std::string> neverRouted = {"FSTrueckMit1stemLetztemAG"};
  // Rows that take the route of another row's procedure.
  const std::set<std::string> sharing = {"LME_PC919", "LME_PC951"};

  Table t;
  for (const std::string& name : notYetBuilt) EXPECT_NE(t.Find(name), nullptr) << "no such row: " << name;
  for (unsigned long i = 0; i < t.count; ++i) {
    const std::string name = nameOf(t.rows[i]);
    const hookfn::Route route = hookfn::RouteForId(static_cast<long>(t.rows[i].ulId));
    const bool unrouted = notYetBuilt.count(name) != 0 || neverRouted.count(name) != 0;
    EXPECT_EQ(route == nullptr, unrouted) << name;
    EXPECT_EQ(route, hookfn::RouteOf(name)) << name;
  }
  std::set<std::string> routed;
  for (const hookfn::RouteEntry& e : hookfn::Routes()) {
    EXPECT_NE(t.Find(e.name), nullptr) << "route of a function the table lacks: " << e.name;
    EXPECT_TRUE(routed.insert(e.name).second) << "two routes: " << e.name;
    EXPECT_NE(e.route, nullptr) << e.name;
  }
  EXPECT_EQ(routed.size() + sharing.size() + notYetBuilt.size() + neverRouted.size(), size_t{t.count});
  // Rows that share one procedure dispatch alike.
  EXPECT_EQ(hookfn::RouteForId(919), hookfn::RouteForId(918));
  EXPECT_EQ(hookfn::RouteForId(951), hookfn::RouteForId(950));
}

// ---- shared procedures ----
class SharedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tc.File("data/dictionary/t6.dd",
            "table 6 TEILESTAMM\n"
            "field 1 KZ C1\n"
            "field 3 TEILNR C15\n"
            "field 15 MENGE N5.2\n"
            "index 1 unique 3\n");
    tc.File("data/dictionary/t25.dd",
            "table 25 MEUMRECHNUNG\n"
            "field 1 VON C3\n"
            "field 2 NACH C3\n"
            "field 3 TEIL C15\n"
            "field 4 ZAEHLER N7.3\n"
            "field 5 NENNER N7.3\n"
            "field 8 FAKTOR N5\n"
            "index 1 unique 1 2 3\n");
    rt::dd::SetProcessDictionary(rt::dd::LoadDictionary((rt::SourceRoot() / "data/dictionary").string(),
                                                        (tc.root() / "data/dictionary").string()));
    appl = tc.App("HOOKFN");
    scope = std::make_unique<rt::ApplScope>(appl);
  }
  void TearDown() override {
    hookfn::ResetDbsCallTable();
    scope.reset();
    rt::dd::SetProcessDictionary(nullptr);
  }
  size_t Boxes() { return tc.Captured("box").size(); }

  erptest::TestCompany tc;
  long appl = 0;
  std::unique_ptr<rt::ApplScope> scope;
  HookRtInstance inst;
  HookRtDataMWI data;
};

TEST_F(SharedTest, DatumZeitZerlegenAndSchluessel) {
  SCString date("x"), time("y");
  EXPECT_EQ(DatumZeitZerlegen(appl, "   ", date, time), 0);
  EXPECT_EQ(date.str(), "x");
  EXPECT_EQ(DatumZeitZerlegen(appl, " 16.03.2026 ", date, time), 1);
  EXPECT_EQ(date.str(), "20260316");
  EXPECT_EQ(time.str(), "0000");
  EXPECT_EQ(DatumZeitZerlegen(appl, "01.02.2025 13:45:10", date, time), 1);
  EXPECT_EQ(date.str(), "20250201");
  EXPECT_EQ(time.str(), "1345");

  EXPECT_EQ(DatumZeitSchluessel(appl, "20250201", "1345").str(), "202502011345");
  EXPECT_EQ(DatumZeitSchluessel(appl, "20250201", "0000").str(), "202502010000");
  EXPECT_EQ(DatumZeitSchluessel(appl, "0", "1345").str(), "000000000000");
  EXPECT_EQ(DatumZeitSchluessel(appl, "", "").str(), "000000000000");
}

TEST_F(SharedTest, GlobalsAndDictionary) {
  SCGlbVar::SetText("GV_termin", 0, "20260316");
  SCGlbVar::SetText("GV_sbkurz", 0, "MM");
  SCString out;
  GVterminLesen(appl, out);
  EXPECT_EQ(out.str(), "20260316");
  GVsbkurzLesen(appl, out);
  EXPECT_EQ(out.str(), "MM");
  EXPECT_EQ(DDFeldVorhanden(rtype::TEILESTAMM, 15), 1);
  EXPECT_EQ(DDFeldVorhanden(rtype::TEILESTAMM, 16), 0);
  EXPECT_EQ(DDFeldVorhanden(9999, 1), 0);
}

TEST_F(SharedTest, FeldwertFormatierenOverflowShowsOnlyWithMessageSwitch) {
  long len = DDl(rtype::TEILESTAMM, 15);
  SCString ok = FeldwertFormatieren(appl, inst, data, 12.345, rtype::TEILESTAMM, 15, "", "");
  EXPECT_EQ(ok.GetLength(), len);
  EXPECT_EQ(SCString(ok).Trim().str(), "12.35");

  size_t before = Boxes();
  SCString over = FeldwertFormatieren(appl, inst, data, 1234567.0, rtype::TEILESTAMM, 15, "", "");
  EXPECT_EQ(over.GetLength(), len);
  EXPECT_EQ(over[0], '*');
  EXPECT_EQ(Boxes(), before) << "no box without the message switch";

  data.MeldungFlag = 1;
  over = FeldwertFormatieren(appl, inst, data, 1234567.0, rtype::TEILESTAMM, 15, "", "");
  EXPECT_EQ(over[0], '*');
  auto boxes = tc.Captured("box");
  ASSERT_EQ(boxes.size(), before + 1);
  std::string all = boxes.back().text;
  for (auto& [k, v] : boxes.back().data) all += "|" + k + "=" + v;
  EXPECT_NE(all.find("F000020"), std::string::npos) << all;
  EXPECT_NE(all.find("D6F15"), std::string::npos) << all;

  // The caller's key and text win.
  FeldwertFormatieren(appl, inst, data, 1234567.0, rtype::TEILESTAMM, 15, "F742033", "Menge");
  boxes = tc.Captured("box");
  all = boxes.back().text;
  for (auto& [k, v] : boxes.back().data) all += "|" + k + "=" + v;
  EXPECT_NE(all.find("F742033"), std::string::npos) << all;
  EXPECT_NE(all.find("Menge"), std::string::npos) << all;
}

TEST_F(SharedTest, MeldungAnzeigenModes) {
  size_t before = Boxes();
  EXPECT_EQ(MeldungAnzeigen(appl, inst, data, "F000020", "a", "", 0), 0);
  EXPECT_EQ(Boxes(), before);
  EXPECT_EQ(MeldungAnzeigen(appl, inst, data, "F000020", "a", "", 1), 0);
  EXPECT_EQ(Boxes(), before + 1);
  data.MeldungFlag = 1;
  EXPECT_EQ(MeldungAnzeigen(appl, inst, data, "F000020", "a", "", 0), 0);
  EXPECT_EQ(Boxes(), before + 2);
}

// The store as DbsZugriff sees it: each call answers with a scripted status.
struct FakeStore {
  static inline std::string last;
  static inline ULONG status = 0;
  static inline ULONG selectStatus = 0;
  static ULONG Select(long, long, long, long, SCString& b, ULONG& n) {
    last += "Select;";
    if (selectStatus == 0) { b = "GELESEN"; n = 5; }
    return selectStatus;
  }
  static ULONG Next(long, long, long, long, SCString& b, ULONG& n) {
    last += "Next;";
    if (status == 0 || status == 18) { b = "NAECHST"; n = 6; }
    return status;
  }
  static ULONG Prev(long, long, long, long, SCString&, ULONG&) { last += "Prev;"; return status; }
  static ULONG SelectISN(long, long, long, long, SCString&, ULONG) { last += "SelectISN;"; return status; }
  static ULONG Insert(long, long, SCString&, ULONG& n, long) { last += "Insert;"; n = 9; return status; }
  static ULONG Update(long, long, SCString&, ULONG, long) { last += "Update;"; return status; }
  static ULONG FilRead(long, SCString&, ULONG, long) { last += "FilRead;"; return status; }
};

TEST_F(SharedTest, DbsZugriffByOperationText) {
  hookfn::DbsCallTable() = {FakeStore::Select, FakeStore::Next, FakeStore::Prev, FakeStore::SelectISN,
                            FakeStore::Insert, FakeStore::Update, FakeStore::FilRead};
  long rl = SvcQueryRecordLen(rtype::TEILESTAMM);
  struct Case {
    const char* op;
    ULONG status;        // status of the operation's own call
    ULONG selectStatus;  // status of a following select
    long rc;
    const char* calls;
    bool box;
    bool blanked;
  } cases[] = {
      {"Next", 17, 0, 17, "Next;", false, true},           // end of the table: blank, no error
      {"NextKey", 18, 0, 0, "Next;", false, false},        // outside the range counts as found
      {"Next", 19, 0, 19, "Next;", true, true},
      {"Prev", 17, 0, 17, "Prev;", false, true},
      {"Update", 44, 0, 0, "Update;", false, false},       // 44 of an update is success
      {"Update", 42, 0, 0, "Update;", false, false},
      {"Update", 41, 0, 41, "Update;", true, false},       // a failed update keeps the buffer
      {"Insert", 0, 0, 0, "Insert;Select;", false, false},
      {"Insert", 44, 10, 10, "Insert;Select;", false, false},
      {"Insert", 14, 0, 14, "Insert;", true, true},
      {"FilRead", 0, 0, 0, "FilRead;SelectISN;", false, false},
      {"FilRead", 17, 0, 17, "FilRead;", true, true},
      {"SelectISN", 17, 0, 17, "SelectISN;", true, true},
      {"SelectISN", 32, 0, 32, "SelectISN;", true, true},
      {"SelectISN", 41, 0, 41, "SelectISN;", true, false},  // a failed read by record number keeps the text
      {"FilRead", 41, 0, 41, "FilRead;", true, false},
      {"Select", 0, 32, 32, "Select;", false, true},
      {"Lesen", 0, 10, 10, "Select;", false, false},
      {"Select", 0, 97, 97, "Select;", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.op) + " " + std::to_string(c.status));
    FakeStore::last.clear();
    FakeStore::status = c.status;
    FakeStore::selectStatus = c.selectStatus;
    SCString rec("ALT");
    long isn = 3;
    size_t before = Boxes();
    EXPECT_EQ(DbsZugriff(appl, inst, data, c.op, rtype::TEILESTAMM, 0, 1, rec, isn), c.rc);
    EXPECT_EQ(FakeStore::last, c.calls);
    EXPECT_EQ(Boxes(), before + (c.box ? 1 : 0));
    if (c.blanked) {
      EXPECT_EQ(rec.str(), std::string(static_cast<size_t>(rl), ' '));
      EXPECT_EQ(isn, 0);
    } else {
      EXPECT_NE(isn, 0);
    }
  }
}

// A record of rt with the given field values.
SCString Record(long rt, std::initializer_list<std::pair<long, std::string>> fields) {
  const rt::dd::TableDef* t = rt::dd::Table(rt);
  std::string rec(static_cast<size_t>(t->length), ' ');
  for (const auto& [f, v] : fields) rt::dd::SetField(*t, *t->Field(f), rec, v);
  return rec;
}

TEST_F(SharedTest, DbsZugriffNextAtTheEndOfTheRealStore) {
  SCString a = Record(6, {{3, "A"}}), b = Record(6, {{3, "B"}});
  ULONG isn = 0;
  ASSERT_EQ(DbsInsert(appl, rtype::TEILESTAMM, a, isn), 0u);
  ASSERT_EQ(DbsInsert(appl, rtype::TEILESTAMM, b, isn), 0u);
  SCString rec = Record(6, {{3, "B"}});
  long n = 0;
  size_t before = Boxes();
  EXPECT_EQ(DbsZugriff(appl, inst, data, "Select", rtype::TEILESTAMM, 0, 1, rec, n), 0);
  EXPECT_NE(n, 0);
  EXPECT_EQ(DbsZugriff(appl, inst, data, "Next", rtype::TEILESTAMM, 0, 1, rec, n), 17);
  EXPECT_EQ(rec.str(), std::string(static_cast<size_t>(SvcQueryRecordLen(rtype::TEILESTAMM)), ' '));
  EXPECT_EQ(n, 0);
  EXPECT_EQ(Boxes(), before);
  // Insert reads the new record back by its key.
  SCString c = Record(6, {{3, "C"}, {15, "1.5"}});
  EXPECT_EQ(DbsZugriff(appl, inst, data, "Insert", rtype::TEILESTAMM, 0, 1, c, n), 0);
  EXPECT_NE(n, 0);
  EXPECT_EQ(c.str().substr(1, 1), "C");
}

TEST_F(SharedTest, MEUmrechnungLesen) {
  SCString r = Record(25, {{1, "KG"}, {2, "ST"}, {3, "4711"}, {4, "3"}, {5, "0"}, {8, "0"}});
  ULONG isn = 0;
  ASSERT_EQ(DbsInsert(appl, rtype::EINHEITUMR, r, isn), 0u);
  double factor = 9, num = 0, den = 0;
  EXPECT_EQ(MEUmrechnungLesen(appl, "KG", "ST", "4711", factor, num, den), 0);
  EXPECT_EQ(num, 3);
  EXPECT_EQ(den, 1);     // 0 becomes 1
  EXPECT_EQ(factor, 1);  // below 1 becomes 1

  num = 4;
  den = 0;
  factor = 9;
  EXPECT_EQ(MEUmrechnungLesen(appl, "KG", "XX", "4711", factor, num, den), 10);
  EXPECT_EQ(num, 4);  // the caller's values stay
  EXPECT_EQ(den, 1);
  EXPECT_EQ(factor, 1);
}

TEST_F(SharedTest, ScriptsCallTheTableFunctionsByName) {
  tc.File("kyr/RUF.KYR", R"(
local rc, a, b = TSSAbgang("x", "y")
data.TextA[0] = rc .. "|" .. a .. "|" .. b
local rc2 = LME_PC919("<xml/>")
data.TextA[1] = tostring(rc2)
return 0
)");
  inst.SetApplHandle(appl);
  // The field update refuses the missing posting code with a general error.
  EXPECT_EQ(inst.Run("kyr\\RUF.KYR", data, 1), static_cast<long>(RCKYR_ErrorIS));
  // No such buffers: 1, by-reference values come back unchanged; the field
  // update without a posting document: its wrong posting code, 2.
  EXPECT_EQ(data.TextA[0].str(), "1|x|y");
  EXPECT_EQ(data.TextA[1].str(), "2");
}

}  // namespace
