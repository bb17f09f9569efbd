// The record store of a company as a company service: the storage engine it
// uses (SQLite; the one place where another engine would be chosen), its
// release of ended applications, and the last error text of a thread.
#include "engine.h"

#include <memory>
#include <mutex>

#include "runlib/company.h"
#include "sqlite_store.h"

namespace rt {
namespace db {

namespace {

thread_local std::string tLastError;

// The engine of one company, built on first use.
struct CompanyStore {
  explicit CompanyStore(Company& c) : engine(std::make_unique<SqliteStore>(c)) {}
  std::unique_ptr<StorageEngine> engine;
};

}  // namespace

std::string LastError() { return tLastError; }

void SetLastError(std::string text) { tLastError = std::move(text); }

StorageEngine& StoreOf(Company& c) {
  static std::once_flag hook;
  std::call_once(hook, [] {
    OnApplEnd([](Application& a) {
      if (!a.company) return;
      if (CompanyStore* s = a.company->FindService<CompanyStore>()) s->engine->ReleaseAppl(a.handle);
    });
  });
  return *c.Service<CompanyStore>().engine;
}

void CloseStore(Company& c) { c.ResetService<CompanyStore>(); }

}  // namespace db
}  // namespace rt
