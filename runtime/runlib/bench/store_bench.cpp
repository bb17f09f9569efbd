// Record store against raw prepared SQLite statements on the same table
// shape (part master, 100,000 records): select by full key, select plus a
// 1,000-record fetch-next scan, insert, lock-update-unlock. Each store
// benchmark has a raw twin doing the same work; compare their times.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "erptest/company.h"
#include "erptest/records.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"

namespace {

constexpr int kRecords = 100000;
constexpr long kRt = 6;

struct World {
  std::unique_ptr<erptest::TestCompany> co;
  long appl = 0;
  const rt::dd::TableDef* def = nullptr;
  std::string proto;  // an empty part record
  sqlite3* raw = nullptr;
  sqlite3_stmt *rawSelect = nullptr, *rawScan = nullptr, *rawInsert = nullptr, *rawUpdate = nullptr,
               *rawLockPut = nullptr, *rawLockDel = nullptr, *rawBegin = nullptr, *rawCommit = nullptr;
  long nextInsert = kRecords;
  long nextRawInsert = kRecords;

  std::string PartNo(long i) const {
    char b[32];
    std::snprintf(b, sizeof b, "T%07ld", i);
    return b;
  }
  std::string Rec(long i) const {
    std::string r = proto;
    std::string p = PartNo(i);
    const auto* f = def->Field(3);
    r.replace(static_cast<size_t>(f->pos - 1), p.size(), p);
    const auto* f7 = def->Field(7);
    std::string sel = "S" + std::to_string(i % 97);
    r.replace(static_cast<size_t>(f7->pos - 1), sel.size(), sel);
    return r;
  }
  std::string Key(const rt::dd::IndexDef& ix, const std::string& rec) const {
    std::string k;
    for (auto& p : ix.parts) k.append(rec, static_cast<size_t>(p.pos - 1), static_cast<size_t>(p.len));
    return k;
  }

  static void Check(int rc, sqlite3* db, const char* what) {
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
      std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
      std::abort();
    }
  }
  sqlite3_stmt* Prep(const std::string& sql) {
    sqlite3_stmt* s = nullptr;
    Check(sqlite3_prepare_v3(raw, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr), raw, sql.c_str());
    return s;
  }

  World() {
    co = std::make_unique<erptest::TestCompany>();
    appl = co->App("BENCH");
    def = rt::dd::Table(kRt);
    proto = erptest::Record(kRt, {});
    // The store.
    for (long i = 0; i < kRecords; ++i) {
      SCString b(Rec(i * 2));  // even numbers: room for "next" keys between them
      ULONG isn = 0;
      if (DbsInsert(appl, kRt, b, isn, 0) != 0) std::abort();
    }
    // The raw twin: same columns, same SQL indexes, same pragmas.
    std::string file = (co->root() / "data" / "raw.db").string();
    Check(sqlite3_open(file.c_str(), &raw), raw, "open");
    sqlite3_exec(raw, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, nullptr);
    std::string cols, qs, ixs;
    int n = 1;
    for (auto& ix : def->indexes) {
      std::string k = "k" + std::to_string(ix.number);
      cols += ", " + k + " BLOB";
      qs += ", ?" + std::to_string(++n);
      ixs += std::string("CREATE ") + (ix.unique ? "UNIQUE " : "") + "INDEX t_" + k + " ON t(" + k + ");";
    }
    sqlite3_exec(raw, ("CREATE TABLE t(isn INTEGER PRIMARY KEY AUTOINCREMENT, rec BLOB NOT NULL" + cols + ");" + ixs +
                       "CREATE TABLE locks(rt INTEGER, isn INTEGER, appl INTEGER, pid INTEGER, PRIMARY KEY(rt, isn))"
                       " WITHOUT ROWID;")
                          .c_str(),
                 nullptr, nullptr, nullptr);
    std::string kcols;
    for (auto& ix : def->indexes) kcols += ", k" + std::to_string(ix.number);
    rawInsert = Prep("INSERT INTO t(rec" + kcols + ") VALUES(?1" + qs + ")");
    sqlite3_exec(raw, "BEGIN", nullptr, nullptr, nullptr);
    for (long i = 0; i < kRecords; ++i) RawInsert(Rec(i * 2));
    sqlite3_exec(raw, "COMMIT", nullptr, nullptr, nullptr);
    rawSelect = Prep("SELECT isn, rec FROM t WHERE k1 >= ?1 ORDER BY k1, isn LIMIT 1");
    rawScan = Prep("SELECT isn, rec FROM t WHERE k1 >= ?1 ORDER BY k1, isn");
    std::string set;
    n = 1;
    for (auto& ix : def->indexes) set += ", k" + std::to_string(ix.number) + "=?" + std::to_string(++n);
    rawUpdate = Prep("UPDATE t SET rec=?1" + set + " WHERE isn=?" + std::to_string(n + 1));
    rawLockPut = Prep("INSERT INTO locks(rt, isn, appl, pid) VALUES(6, ?1, 1, 1)");
    rawLockDel = Prep("DELETE FROM locks WHERE rt=6 AND isn=?1");
    rawBegin = Prep("BEGIN IMMEDIATE");
    rawCommit = Prep("COMMIT");
  }
  // Binds rec and its key per index from parameter 1 on; the next free
  // parameter number.
  int BindRecord(sqlite3_stmt* s, const std::string& rec) const {
    sqlite3_bind_blob(s, 1, rec.data(), static_cast<int>(rec.size()), SQLITE_TRANSIENT);
    int n = 2;
    for (auto& ix : def->indexes) {
      std::string k = Key(ix, rec);
      sqlite3_bind_blob(s, n++, k.data(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
    }
    return n;
  }
  void RawInsert(const std::string& rec) {
    BindRecord(rawInsert, rec);
    Check(sqlite3_step(rawInsert), raw, "raw insert");
    sqlite3_reset(rawInsert);
  }
  // The first record at or after the index-1 key of buf, read into buf: its
  // record number, 0 when there is none.
  long long RawSelect(SCString& buf) {
    std::string key = Key(*def->Index(1), buf.str());
    sqlite3_bind_blob(rawSelect, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    long long isn = 0;
    if (sqlite3_step(rawSelect) == SQLITE_ROW) {
      isn = sqlite3_column_int64(rawSelect, 0);
      buf.str().assign(static_cast<const char*>(sqlite3_column_blob(rawSelect, 1)),
                       static_cast<size_t>(sqlite3_column_bytes(rawSelect, 1)));
    }
    sqlite3_reset(rawSelect);
    return isn;
  }
  void Step(sqlite3_stmt* s) {
    Check(sqlite3_step(s), raw, "step");
    sqlite3_reset(s);
  }
};

World* gWorld = nullptr;
World& W() {
  if (!gWorld) gWorld = new World();
  return *gWorld;
}

std::string KeyBuf(long i) { return W().Rec(i); }

void BM_Store_SelectFullKey(benchmark::State& state) {
  World& w = W();
  std::mt19937 rng(1);
  SCString buf;
  ULONG isn = 0;
  for (auto _ : state) {
    buf = KeyBuf((rng() % kRecords) * 2);
    ULONG st = DbsSelect(w.appl, kRt, 0, 1, buf, isn);
    if (st != 0) state.SkipWithError("not found");
    benchmark::DoNotOptimize(buf);
  }
}
BENCHMARK(BM_Store_SelectFullKey);

void BM_Raw_SelectFullKey(benchmark::State& state) {
  World& w = W();
  std::mt19937 rng(1);
  SCString buf;
  for (auto _ : state) {
    buf = KeyBuf((rng() % kRecords) * 2);
    long long isn = w.RawSelect(buf);
    if (isn == 0) state.SkipWithError("not found");
    benchmark::DoNotOptimize(isn);
  }
}
BENCHMARK(BM_Raw_SelectFullKey);

void BM_Store_SelectNextScan1000(benchmark::State& state) {
  World& w = W();
  std::mt19937 rng(2);
  SCString buf;
  ULONG isn = 0;
  for (auto _ : state) {
    buf = KeyBuf((rng() % (kRecords - 2000)) * 2 + 1);  // odd: no exact key, the next record is delivered
    if (DbsSelect(w.appl, kRt, 0, 1, buf, isn) != 10) state.SkipWithError("select");
    for (int i = 0; i < 1000; ++i) {
      ULONG st = DbsFetchNext(w.appl, kRt, 0, 1, buf, isn);
      if (st != 0 && st != 18) state.SkipWithError("fetch");
    }
  }
  state.SetItemsProcessed(state.iterations() * 1001);
}
BENCHMARK(BM_Store_SelectNextScan1000);

void BM_Raw_SelectNextScan1000(benchmark::State& state) {
  World& w = W();
  std::mt19937 rng(2);
  SCString buf;
  for (auto _ : state) {
    buf = KeyBuf((rng() % (kRecords - 2000)) * 2 + 1);
    std::string key = w.Key(*w.def->Index(1), buf.str());
    sqlite3_bind_blob(w.rawScan, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    for (int i = 0; i < 1001; ++i) {
      if (sqlite3_step(w.rawScan) != SQLITE_ROW) state.SkipWithError("scan");
      long long isn = sqlite3_column_int64(w.rawScan, 0);
      buf.str().assign(static_cast<const char*>(sqlite3_column_blob(w.rawScan, 1)),
                       static_cast<size_t>(sqlite3_column_bytes(w.rawScan, 1)));
      benchmark::DoNotOptimize(isn);
    }
    sqlite3_reset(w.rawScan);
  }
  state.SetItemsProcessed(state.iterations() * 1001);
}
BENCHMARK(BM_Raw_SelectNextScan1000);

void BM_Store_Insert(benchmark::State& state) {
  World& w = W();
  for (auto _ : state) {
    SCString b(w.Rec(w.nextInsert++ * 2 + 1000000));
    ULONG isn = 0;
    if (DbsInsert(w.appl, kRt, b, isn, 0) != 0) state.SkipWithError("insert");
  }
}
BENCHMARK(BM_Store_Insert);

void BM_Raw_Insert(benchmark::State& state) {
  World& w = W();
  for (auto _ : state) w.RawInsert(w.Rec(w.nextRawInsert++ * 2 + 1000000));
}
BENCHMARK(BM_Raw_Insert);

void BM_Store_LockUpdateUnlock(benchmark::State& state) {
  World& w = W();
  std::mt19937 rng(3);
  SCString buf;
  ULONG isn = 0;
  for (auto _ : state) {
    buf = KeyBuf((rng() % kRecords) * 2);
    if (DbsSelect(w.appl, kRt, 1, 1, buf, isn) != 0) state.SkipWithError("lock");
    buf[w.def->Field(4)->pos - 1] = static_cast<char>('A' + rng() % 26);
    if (DbsUpdate(w.appl, kRt, buf, isn, 0) != 0) state.SkipWithError("update");
    DbsUnlock(w.appl, kRt, 1, isn);
  }
}
BENCHMARK(BM_Store_LockUpdateUnlock);

// The same work with raw statements: read by key, enter a lock row in its own
// transaction, update the record with its keys and remove the lock row in one
// transaction, then the (empty) unlock.
void BM_Raw_LockUpdateUnlock(benchmark::State& state) {
  World& w = W();
  std::mt19937 rng(3);
  SCString buf;
  for (auto _ : state) {
    buf = KeyBuf((rng() % kRecords) * 2);
    long long isn = w.RawSelect(buf);
    if (isn == 0) state.SkipWithError("select");
    w.Step(w.rawBegin);
    sqlite3_bind_int64(w.rawLockPut, 1, isn);
    w.Step(w.rawLockPut);
    w.Step(w.rawCommit);
    buf[w.def->Field(4)->pos - 1] = static_cast<char>('A' + rng() % 26);
    w.Step(w.rawBegin);
    sqlite3_bind_int64(w.rawUpdate, w.BindRecord(w.rawUpdate, buf.str()), isn);
    w.Step(w.rawUpdate);
    sqlite3_bind_int64(w.rawLockDel, 1, isn);
    w.Step(w.rawLockDel);
    w.Step(w.rawCommit);
    sqlite3_bind_int64(w.rawLockDel, 1, isn);
    w.Step(w.rawLockDel);
  }
}
BENCHMARK(BM_Raw_LockUpdateUnlock);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  delete gWorld;  // removes the throw-away company
  return 0;
}
