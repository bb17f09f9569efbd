// The record store of a company as a company service: the storage engine it
// uses (SQLite; the one place where another engine would be chosen), its
// release of ended applications, and the last error text of a thread.
#include "engine.h"

#include <atomic>
#include <memory>
#include <mutex>

#include "runlib/company.h"
#include "sqlite_store.h"

namespace rt {
namespace db {

namespace {

// The last error text of a thread. Its holder marks itself gone when the
// thread's objects are destroyed: a store that a company held by a static
// object closes during process exit, after them, sets and reads no text.
struct ErrorText {
  std::string text;
  ~ErrorText();
};
thread_local bool tErrorGone = false;
thread_local ErrorText tLastError;
ErrorText::~ErrorText() { tErrorGone = true; }

// Counts every store closed or destroyed (with its company or by
// CloseStore) and every application ended: what a thread remembers of an
// earlier call holds while the count stays.
std::atomic<unsigned long> gEpoch{0};

// The engine of one company, built on first use.
struct CompanyStore {
  explicit CompanyStore(Company& c) : engine(std::make_unique<SqliteStore>(c)) {}
  ~CompanyStore() { ++gEpoch; }
  std::unique_ptr<StorageEngine> engine;
};

// The store a thread asked for last, by company and by application: every
// Dbs call asks for one, mostly the same again.
struct LastStore {
  Company* company = nullptr;
  long appl = 0;
  StorageEngine* engine = nullptr;
  unsigned long epoch = 0;
};
thread_local LastStore tLastStore;

}  // namespace

std::string LastError() { return tErrorGone ? std::string() : tLastError.text; }

void SetLastError(std::string text) {
  if (!tErrorGone) tLastError.text = std::move(text);
}

StorageEngine& StoreOf(Company& c) {
  unsigned long epoch = gEpoch.load();
  if (tLastStore.company == &c && tLastStore.epoch == epoch) return *tLastStore.engine;
  static std::once_flag hook;
  std::call_once(hook, [] {
    OnApplEnd([](Application& a) {
      ++gEpoch;
      if (!a.company) return;
      if (CompanyStore* s = a.company->FindService<CompanyStore>()) s->engine->ReleaseAppl(a.handle);
    });
  });
  StorageEngine& engine = *c.Service<CompanyStore>().engine;
  tLastStore = {&c, 0, &engine, epoch};
  return engine;
}

StorageEngine& StoreOfAppl(long appl) {
  unsigned long epoch = gEpoch.load();
  if (appl != 0 && tLastStore.appl == appl && tLastStore.epoch == epoch) return *tLastStore.engine;
  StorageEngine& engine = StoreOf(ApplCompany(appl));
  // Only a running application is remembered: an unknown handle reaches the
  // current or default company, not a company of its own.
  if (appl != 0 && ApplFind(appl)) tLastStore.appl = appl;
  return engine;
}

void CloseStore(Company& c) { c.ResetService<CompanyStore>(); }

}  // namespace db
}  // namespace rt
