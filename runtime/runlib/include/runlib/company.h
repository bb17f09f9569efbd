// Companies and what stands behind an application handle: the Company object
// (folders, per-company services, the capture), the Application record with
// its per-area state, the default company, the source root and the runtime's
// wiring (module folders, stand-ins of outside programs, yield and
// application-end hooks).
//
// A handle maps to an Application: its company (folders, INI, record store,
// catalogue), module name, lock family, input script and per-area state.
// Areas of the runtime keep their per-application state through
// ApplState<T>() and their per-company services through Company::Service<T>();
// both are destroyed with their owner. Nothing here knows the areas above it.
// Not for: module code that only holds a handle (runlib/appl.h is enough and
// keeps <filesystem> out of the unit).
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <vector>

#include "runlib/appl.h"

namespace rt {

namespace fs = std::filesystem;

class Company {
 public:
  // creating: the company is being made (its record store may be created).
  explicit Company(fs::path root, bool creating = false);
  const fs::path& root() const { return root_; }
  // True when the company was opened to be created (CompanyOpen::kCreate):
  // only then does a missing record store become a new one.
  bool creating() const { return creating_; }
  fs::path iniDir() const { return root_ / "ini"; }
  fs::path printDir() const { return root_ / "print"; }
  fs::path protDir() const { return root_ / "prot"; }
  fs::path dataDir() const { return root_ / "data"; }
  fs::path exportDir() const { return root_ / "export"; }
  fs::path outboxDir() const { return root_ / "outbox"; }
  fs::path scriptDir() const { return root_ / "kyr"; }
  std::string name() const;  // from company INI [GENERAL] FIRMA, else folder name

  // Per-company service of type T, built on first use as T(Company&).
  template <class T>
  T& Service() {
    std::lock_guard<std::recursive_mutex> g(mu_);
    auto it = services_.find(typeid(T));
    if (it == services_.end())
      it = services_.emplace(typeid(T), std::shared_ptr<void>(std::make_shared<T>(*this))).first;
    return *static_cast<T*>(it->second.get());
  }
  template <class T>
  T* FindService() {
    std::lock_guard<std::recursive_mutex> g(mu_);
    auto it = services_.find(typeid(T));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }
  template <class T>
  void ResetService() {
    std::lock_guard<std::recursive_mutex> g(mu_);
    services_.erase(typeid(T));
  }

  // The capture of everything shown or written by applications of this company.
  void Capture(CaptureEntry e);
  std::vector<CaptureEntry> Captured(const std::string& kind = "") const;
  void ClearCapture();
  // When set, every capture entry is also printed (a person follows a batch run).
  void SetTrace(std::function<void(const CaptureEntry&)> fn) { trace_ = std::move(fn); }

 private:
  fs::path root_;
  bool creating_ = false;
  // recursive: a service may use other services of the company while it is built
  mutable std::recursive_mutex mu_;
  std::map<std::type_index, std::shared_ptr<void>> services_;
  mutable std::mutex capMu_;
  std::vector<CaptureEntry> capture_;
  std::function<void(const CaptureEntry&)> trace_;
};

// How OpenCompany treats the folder.
enum class CompanyOpen {
  // A company folder: it has ini/ and a record store data/company.db that
  // SQLite opens as a store (opened here). Anything else is an error naming
  // the folder or file; nothing is created but missing output folders
  // (print/, prot/, ...).
  kExisting,
  // A company being made (create-company, test companies): the folder, its
  // sub-folders and, on first use, the record store are created as needed.
  kCreate,
};
// Opens a company folder and creates its missing standard sub-folders.
// Throws std::runtime_error with a clear text when the folder cannot be used.
std::shared_ptr<Company> OpenCompany(const fs::path& root, CompanyOpen how = CompanyOpen::kExisting);

struct Application {
  long handle = 0;
  std::string module;           // deliverable name, upper case ("SLSDOC")
  std::shared_ptr<Company> company;
  long caller = 0;              // starting application, 0 = host
  std::string startString;      // GV_appldata of this run
  LockFamily lockFamily = LockFamily::F640;
  bool ended = false;
  bool endRequested = false;    // CBsGotoModProc / SvcCloseSystem
  std::string fatalError;       // the fatal escape the run stopped on (ApplNoteEscape)
  fs::path inputScript;         // scripted user of this run ("" = none: dialogs end at once)

  // Per-area state, destroyed at application end in reverse order of creation.
  template <class T>
  T& State() {
    auto it = stateIndex_.find(typeid(T));
    if (it != stateIndex_.end()) return *static_cast<T*>(states_[it->second].get());
    states_.emplace_back(std::shared_ptr<void>(std::make_shared<T>()));
    stateIndex_[typeid(T)] = states_.size() - 1;
    return *static_cast<T*>(states_.back().get());
  }
  template <class T>
  T* FindState() {
    auto it = stateIndex_.find(typeid(T));
    return it == stateIndex_.end() ? nullptr : static_cast<T*>(states_[it->second].get());
  }
  void DestroyStates() {
    while (!states_.empty()) states_.pop_back();
    stateIndex_.clear();
  }

 private:
  std::vector<std::shared_ptr<void>> states_;
  std::map<std::type_index, size_t> stateIndex_;
};

// Creates an application; binds GV_appldata and GV_applcaller. The handle is
// unique within the process.
long ApplCreate(std::shared_ptr<Company> company, const std::string& module, long caller = 0,
                const std::string& startString = "");
// The application, or nullptr for an unknown or ended handle.
Application* ApplFind(long appl);
// The application; a fatal escape for an unknown handle.
Application& ApplGet(long appl);
// The company of an application; appl 0 = the current application's company
// (or the process default company).
Company& ApplCompany(long appl);
// The default company for process-wide calls made outside every application.
void SetDefaultCompany(std::shared_ptr<Company> c);
std::shared_ptr<Company> DefaultCompany();

// Makes c the company of process-level calls (application handle 0: Dbs
// calls, dictionary, INI) on this thread for the lifetime of the scope, ahead
// of a running application and of the default company; CurrentAppl() is 0
// inside. For code that works on one company's store outside its
// applications (test fixtures, set-up) while applications of another
// company may be current.
class CompanyScope {
 public:
  explicit CompanyScope(std::shared_ptr<Company> c);
  ~CompanyScope() = default;
  CompanyScope(const CompanyScope&) = delete;
  CompanyScope& operator=(const CompanyScope&) = delete;
  const std::shared_ptr<Company>& company() const { return company_; }

 private:
  std::shared_ptr<Company> company_;
  ApplScope scope_;
};
// The company of the innermost scope of this thread when that is a company
// scope, else nullptr.
Company* ScopedCompany();

// Called for every application that ends (before its state is destroyed).
void OnApplEnd(std::function<void(Application&)> hook);

// Per-application state of type T (see Application::State).
template <class T>
T& ApplState(long appl) { return ApplGet(appl).State<T>(); }

// ---- Program starts: the runtime's wiring ----
// A runner starts a module or stand-in for a new application and runs it to
// its end. The host registers the real loader; stand-ins of outside programs
// register under their names.
using ModuleRunner = std::function<int(long appl)>;
// Registers a stand-in for an outside program (for example "STKPST").
void RegisterStandIn(const std::string& name, ModuleRunner runner);
bool HasStandIn(const std::string& name);
// Where module libraries are searched (lib<lower name>.so).
void AddModuleDir(const fs::path& dir);
// Code → module table of start strings (data/programs of the source tree,
// overridable by the company's own "programs" file).
std::string ModuleForStartCode(Company& c, const std::string& code);
// Work another area runs at every yield point before the queued starts (the
// GUI layer's queued actions). Hooks must tolerate being re-entered.
void OnYield(std::function<void()> hook);

// Source tree root (data/ lives below it): ERP_SOURCE_ROOT or the host's --root.
void SetSourceRoot(const fs::path& p);
fs::path SourceRoot();

}  // namespace rt
