// Application table, companies, capture, pinned time and program starts.
#include "runlib/company.h"

#include <dlfcn.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <deque>
#include <fstream>
#include <optional>
#include <set>

#include "../textutil.h"
#include "runlib/dbs.h"
#include "runlib/globals.h"
#include "runlib/ini.h"

namespace rt {

namespace {

struct ApplTable {
  std::mutex mu;
  std::map<long, std::unique_ptr<Application>> apps;
  long next = 1;
  std::vector<std::function<void(Application&)>> endHooks;
  std::map<std::string, LockFamily> families;
  std::shared_ptr<Company> defaultCompany;
};

// Never destroyed, like the other registries of the runtime: a company held
// by a static object (a benchmark's company) may be made before the first
// use of a registry and so end after it, at process exit; its applications
// still end through this table and its hooks then. What the table holds at
// exit is released by ReleaseAtExit.
ApplTable& table() {
  static ApplTable& t = *new ApplTable;
  return t;
}

// At process exit the default company and the applications never ended are
// released (their record stores close). Made on the first SetDefaultCompany
// or ApplCreate: it ends after the objects made before it, before the
// runtime's own namespace-scope objects.
struct ReleaseAtExit {
  ~ReleaseAtExit() {
    std::shared_ptr<Company> company;
    std::map<long, std::unique_ptr<Application>> apps;
    {
      std::lock_guard<std::mutex> g(table().mu);
      company = std::move(table().defaultCompany);
      apps = std::move(table().apps);
      table().apps.clear();
    }
  }
};
void ReleaseWithProcessExit() { static ReleaseAtExit release; }

// The innermost scope of this thread. A plain pointer: it has nothing to
// destroy at thread end, so scopes held by objects that end during process
// exit (after the thread's own objects) still find a sound chain.
thread_local ApplScope* tInnermost = nullptr;

}  // namespace

// Reads the thread's chain of scopes.
struct ApplScopeChain {
  static const ApplScope* Innermost() { return tInnermost; }
  static long Appl(const ApplScope* s) { return s ? s->appl_ : 0; }
  static const CompanyScope* OfCompany(const ApplScope* s) { return s ? s->companyScope_ : nullptr; }
};

[[noreturn]] void Escape(const std::string& why, long code) {
  long a = CurrentAppl();
  if (a) {
    if (Application* app = ApplFind(a)) {
      CaptureEntry e{"escape", a, why, {{"code", std::to_string(code)}}};
      app->company->Capture(std::move(e));
    }
  }
  throw RuntimeEscape(why, code);
}

void ApplNoteEscape(long appl, const RuntimeEscape& e) {
  if (e.code == 0) return;
  Application* app = ApplFind(appl);
  if (!app || !app->fatalError.empty()) return;
  app->fatalError = e.what();
  app->company->Capture({"fatal", appl, e.what(), {{"code", std::to_string(e.code)}}});
}

std::string ApplFatalError(long appl) {
  Application* app = ApplFind(appl);
  return app ? app->fatalError : std::string();
}

// ---------------------------------------------------------------- Company

Company::Company(fs::path root, bool creating) : root_(std::move(root)), creating_(creating) {}

std::string Company::name() const {
  return root_.filename().string();
}

void Company::Capture(CaptureEntry e) {
  std::function<void(const CaptureEntry&)> tr;
  {
    std::lock_guard<std::mutex> g(capMu_);
    capture_.push_back(e);
    tr = trace_;
  }
  if (tr) tr(e);
}

std::vector<CaptureEntry> Company::Captured(const std::string& kind) const {
  std::lock_guard<std::mutex> g(capMu_);
  if (kind.empty()) return capture_;
  std::vector<CaptureEntry> out;
  for (const auto& e : capture_)
    if (e.kind == kind) out.push_back(e);
  return out;
}

void Company::ClearCapture() {
  std::lock_guard<std::mutex> g(capMu_);
  capture_.clear();
}

std::shared_ptr<Company> OpenCompany(const fs::path& root, CompanyOpen how) {
  std::error_code ec;
  if (root.empty()) throw std::runtime_error("company folder not given");
  bool create = how == CompanyOpen::kCreate;
  if (fs::exists(root, ec) && !fs::is_directory(root, ec))
    throw std::runtime_error("company folder " + root.string() + " is not a folder");
  auto c = std::make_shared<Company>(fs::absolute(root, ec), create);
  if (!create) {
    // A company is what create-company makes: INI files and a record store.
    if (!fs::is_directory(root, ec))
      throw std::runtime_error("company folder " + root.string() + " does not exist (create-company makes one)");
    bool ini = fs::is_directory(c->iniDir(), ec);
    bool store = fs::exists(c->dataDir() / "company.db", ec);
    if (!ini && !store)
      throw std::runtime_error(root.string() + " is not a company folder: it has no ini/ and no data/company.db"
                               " (create-company makes one)");
    if (!ini) throw std::runtime_error("company folder " + root.string() + " has no ini/ folder");
    // Its store is opened now, before anything is made in the folder, so
    // that a missing, empty or foreign file is reported here, naming it.
    DbsOpenStore(*c);
  }
  for (const char* sub : {"ini", "print", "prot", "data", "export", "outbox", "kyr"}) {
    fs::create_directories(c->root() / sub, ec);
    if (ec) throw std::runtime_error("cannot create " + (c->root() / sub).string() + ": " + ec.message());
  }
  return c;
}

// ---------------------------------------------------------------- Applications

void SetModuleLockFamily(const std::string& module, LockFamily f) {
  std::lock_guard<std::mutex> g(table().mu);
  table().families[text::Upper(module)] = f;
}

LockFamily ModuleLockFamily(const std::string& module) {
  std::lock_guard<std::mutex> g(table().mu);
  auto it = table().families.find(text::Upper(module));
  if (it != table().families.end()) return it->second;
  std::string m = text::Upper(module);
  if (m == "SLSDOC") return LockFamily::F40;
  if (m == "ORDIMP") return LockFamily::F512;
  return LockFamily::F640;
}

long ApplCreate(std::shared_ptr<Company> company, const std::string& module, long caller,
                const std::string& startString) {
  if (!company) throw std::runtime_error("application without company");
  ReleaseWithProcessExit();
  auto app = std::make_unique<Application>();
  app->module = text::Upper(module);
  app->company = std::move(company);
  app->caller = caller;
  app->startString = startString;
  app->lockFamily = ModuleLockFamily(app->module);
  long h;
  {
    std::lock_guard<std::mutex> g(table().mu);
    h = table().next++;
    app->handle = h;
    table().apps[h] = std::move(app);
  }
  SCGlbVar::SetText("GV_appldata", h, SCString(startString));
  SCGlbVar::SetText("GV_applcaller", h, SCString(std::to_string(caller)));
  return h;
}

void ApplEnd(long appl) {
  std::unique_ptr<Application> app;
  std::vector<std::function<void(Application&)>> hooks;
  {
    std::lock_guard<std::mutex> g(table().mu);
    auto it = table().apps.find(appl);
    if (it == table().apps.end() || it->second->ended) return;
    it->second->ended = true;
    hooks = table().endHooks;
  }
  Application* a = nullptr;
  {
    std::lock_guard<std::mutex> g(table().mu);
    a = table().apps[appl].get();
  }
  for (auto& h : hooks) {
    try {
      h(*a);
    } catch (...) {
      // an end hook never stops the others
    }
  }
  a->DestroyStates();
  {
    std::lock_guard<std::mutex> g(table().mu);
    auto it = table().apps.find(appl);
    app = std::move(it->second);
    table().apps.erase(it);
  }
}

Application* ApplFind(long appl) {
  std::lock_guard<std::mutex> g(table().mu);
  auto it = table().apps.find(appl);
  if (it == table().apps.end() || it->second->ended) return nullptr;
  return it->second.get();
}

Application& ApplGet(long appl) {
  if (Application* a = ApplFind(appl)) return *a;
  if (appl == 0) {
    long cur = CurrentAppl();
    if (cur) {
      if (Application* a = ApplFind(cur)) return *a;
    }
  }
  throw RuntimeEscape("invalid application handle " + std::to_string(appl), 3);
}

Company& ApplCompany(long appl) {
  if (appl) {
    if (Application* a = ApplFind(appl)) return *a->company;
  }
  if (Company* scoped = ScopedCompany()) return *scoped;
  long cur = CurrentAppl();
  if (cur) {
    if (Application* a = ApplFind(cur)) return *a->company;
  }
  auto d = DefaultCompany();
  if (!d) throw RuntimeEscape("no company open", 3);
  return *d;
}

long CurrentAppl() { return ApplScopeChain::Appl(ApplScopeChain::Innermost()); }

Company* ScopedCompany() {
  const CompanyScope* cs = ApplScopeChain::OfCompany(ApplScopeChain::Innermost());
  return cs ? cs->company().get() : nullptr;
}

void SetDefaultCompany(std::shared_ptr<Company> c) {
  ReleaseWithProcessExit();
  std::lock_guard<std::mutex> g(table().mu);
  table().defaultCompany = std::move(c);
}

std::shared_ptr<Company> DefaultCompany() {
  if (const CompanyScope* cs = ApplScopeChain::OfCompany(ApplScopeChain::Innermost())) return cs->company();
  std::lock_guard<std::mutex> g(table().mu);
  if (table().defaultCompany) return table().defaultCompany;
  if (long cur = CurrentAppl()) {
    auto it = table().apps.find(cur);
    if (it != table().apps.end()) return it->second->company;
  }
  return nullptr;
}

ApplScope::ApplScope(long appl) : appl_(appl), outer_(tInnermost) { tInnermost = this; }

ApplScope::ApplScope(const CompanyScope* owner) : companyScope_(owner), outer_(tInnermost) { tInnermost = this; }

ApplScope::~ApplScope() {
  if (tInnermost == this) {
    tInnermost = outer_;
    return;
  }
  // Ended out of order: unlink this scope only.
  for (ApplScope* s = tInnermost; s; s = s->outer_)
    if (s->outer_ == this) {
      s->outer_ = outer_;
      return;
    }
}

CompanyScope::CompanyScope(std::shared_ptr<Company> c) : company_(std::move(c)), scope_(this) {
  if (!company_) throw std::runtime_error("company scope without company");
}

void OnApplEnd(std::function<void(Application&)> hook) {
  std::lock_guard<std::mutex> g(table().mu);
  table().endHooks.push_back(std::move(hook));
}

long PgiValidateApplHandle(long appl) { return ApplFind(appl) ? 0 : 3; }

long PgiQueryNextValidAppl(long after) {
  Yield();
  std::lock_guard<std::mutex> g(table().mu);
  for (auto it = table().apps.upper_bound(after); it != table().apps.end(); ++it)
    if (!it->second->ended) return it->first;
  return -1;
}

long PgiQueryNextValidAppl(long after, long& next) {
  next = PgiQueryNextValidAppl(after);
  return next < 0 ? -1 : 0;
}

long PgiQueryUserIndex(long appl) {
  (void)appl;
  SCString v;
  if (IniQueryValue("GENERAL", "USERINDEX", v) == 0) {
    long n = std::atol(v.c_str());
    if (n > 0 && n < 100) return n;
  }
  return 1;
}

// ---------------------------------------------------------------- Time

namespace {
std::mutex gNowMu;
std::optional<DateTime> gPinned;
}  // namespace

DateTime Now() {
  {
    std::lock_guard<std::mutex> g(gNowMu);
    if (gPinned) return *gPinned;
  }
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

void PinNow(const DateTime& dt) {
  std::lock_guard<std::mutex> g(gNowMu);
  gPinned = dt;
}

void UnpinNow() {
  std::lock_guard<std::mutex> g(gNowMu);
  gPinned.reset();
}

// ---------------------------------------------------------------- Program starts

namespace {

struct Starts {
  std::mutex mu;
  std::map<std::string, ModuleRunner> standIns;
  std::vector<fs::path> moduleDirs;
  std::map<std::string, void*> libs;  // loaded libraries stay loaded
  std::deque<long> queued;
  std::set<long> running;
  std::vector<std::function<void()>> yieldHooks;
  fs::path sourceRoot;
};

Starts& starts() {
  static Starts& s = *new Starts;
  return s;
}

// Entry names that differ from the deliverable name.
const char* entryNameFor(const std::string& module) {
  if (module == "DATMAN") return "StartDatman";
  if (module == "SHPLST") return "StartProgramm";
  return nullptr;
}

}  // namespace

void RegisterStandIn(const std::string& name, ModuleRunner runner) {
  std::lock_guard<std::mutex> g(starts().mu);
  starts().standIns[text::Upper(name)] = std::move(runner);
}

bool HasStandIn(const std::string& name) {
  std::lock_guard<std::mutex> g(starts().mu);
  return starts().standIns.count(text::Upper(name)) > 0;
}

void AddModuleDir(const fs::path& dir) {
  std::lock_guard<std::mutex> g(starts().mu);
  if (std::find(starts().moduleDirs.begin(), starts().moduleDirs.end(), dir) == starts().moduleDirs.end())
    starts().moduleDirs.push_back(dir);
}

void* LoadModuleLibrary(const std::string& nameIn) {
  std::string name = text::Upper(nameIn);
  std::vector<fs::path> dirs;
  {
    std::lock_guard<std::mutex> g(starts().mu);
    auto li = starts().libs.find(name);
    if (li != starts().libs.end()) return li->second;
    dirs = starts().moduleDirs;
  }
  if (const char* env = std::getenv("ERP_MODULE_DIR")) dirs.emplace_back(env);
  std::string file = "lib" + text::Lower(name) + ".so";
  // A library the process already holds (linked in, or loaded by name) is used as it is.
  void* lib = dlopen(file.c_str(), RTLD_NOW | RTLD_NOLOAD);
  std::string errors;
  for (const auto& d : dirs) {
    if (lib) break;
    fs::path p = d / file;
    std::error_code ec;
    if (!fs::exists(p, ec)) continue;
    lib = dlopen(p.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) errors += std::string(" ") + dlerror();
  }
  if (!lib) throw std::runtime_error("module " + name + " cannot be loaded (" + file + " not found" + errors + ")");
  std::lock_guard<std::mutex> g(starts().mu);
  starts().libs[name] = lib;
  return lib;
}

int RunModule(const std::string& nameIn, long appl) {
  std::string name = text::Upper(nameIn);
  ModuleRunner standIn;
  {
    std::lock_guard<std::mutex> g(starts().mu);
    auto it = starts().standIns.find(name);
    if (it != starts().standIns.end()) standIn = it->second;
  }
  if (standIn) {
    ApplScope scope(appl);
    return standIn(appl);
  }
  void* lib = LoadModuleLibrary(name);
  const char* entry = entryNameFor(name);
  void* sym = dlsym(lib, entry ? entry : name.c_str());
  if (!sym) throw std::runtime_error("module " + name + " has no entry function " + (entry ? entry : name));
  auto fn = reinterpret_cast<int (*)(int)>(sym);
  ApplScope scope(appl);
  return fn(static_cast<int>(appl));
}

void SetSourceRoot(const fs::path& p) {
  std::lock_guard<std::mutex> g(starts().mu);
  starts().sourceRoot = p;
}

fs::path SourceRoot() {
  {
    std::lock_guard<std::mutex> g(starts().mu);
    if (!starts().sourceRoot.empty()) return starts().sourceRoot;
  }
  if (const char* env = std::getenv("ERP_SOURCE_ROOT")) return env;
  return fs::current_path();
}

std::string StartCodeOf(const std::string& s) {
  std::string t = text::Trim(s);
  size_t colon = t.find(':');
  return text::Upper(text::Trim(colon == std::string::npos ? t : t.substr(0, colon)));
}

namespace {
// Reads "code  MODULE  # comment" lines.
void readProgramTable(const fs::path& file, std::map<std::string, std::string>& out) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    line = text::Trim(line);
    if (line.empty()) continue;
    size_t sp = line.find_first_of(" \t");
    if (sp == std::string::npos) continue;
    out[text::Upper(line.substr(0, sp))] = text::Upper(text::Trim(line.substr(sp)));
  }
}
}  // namespace

std::string ModuleForStartCode(Company& c, const std::string& code) {
  std::map<std::string, std::string> t;
  readProgramTable(SourceRoot() / "data" / "programs", t);
  readProgramTable(c.root() / "programs", t);
  auto it = t.find(text::Upper(code));
  return it == t.end() ? "" : it->second;
}

long QueueProgramStart(long caller, const std::string& startString) {
  Company& c = ApplCompany(caller);
  std::string module = ModuleForStartCode(c, StartCodeOf(startString));
  if (module.empty()) {
    c.Capture({"start", caller, startString, {{"result", "refused"}}});
    return 0;
  }
  std::shared_ptr<Company> comp;
  if (Application* a = ApplFind(caller)) comp = a->company;
  else comp = DefaultCompany();
  long h = ApplCreate(comp, module, caller, startString);
  // The started program sees the caller's standard globals.
  for (const char* gv : {"GV_inipath", "GV_datum", "GV_termin", "GV_woche", "GV_menue", "GV_print"}) {
    if (caller && SCGlbVar::Exists(gv, caller)) SCGlbVar::SetText(gv, h, SCGlbVar::GetText(gv, caller));
  }
  SCGlbVar::SetText("GV_modul", h, SCString(module));
  c.Capture({"start", caller, startString, {{"module", module}, {"appl", std::to_string(h)}}});
  std::lock_guard<std::mutex> g(starts().mu);
  starts().queued.push_back(h);
  return h;
}

bool IsStartPending(long appl) {
  std::lock_guard<std::mutex> g(starts().mu);
  return std::find(starts().queued.begin(), starts().queued.end(), appl) != starts().queued.end();
}

void OnYield(std::function<void()> hook) {
  std::lock_guard<std::mutex> g(starts().mu);
  starts().yieldHooks.push_back(std::move(hook));
}

void Yield() {
  std::vector<std::function<void()>> hooks;
  {
    std::lock_guard<std::mutex> g(starts().mu);
    hooks = starts().yieldHooks;
  }
  for (auto& h : hooks) h();
  for (;;) {
    long h;
    {
      std::lock_guard<std::mutex> g(starts().mu);
      if (starts().queued.empty()) return;
      h = starts().queued.front();
      starts().queued.pop_front();
      starts().running.insert(h);
    }
    Application* a = ApplFind(h);
    if (a) {
      std::string module = a->module;
      Company* comp = a->company.get();
      try {
        RunModule(module, h);
      } catch (const RuntimeEscape&) {
      } catch (const std::exception& ex) {
        comp->Capture({"start-error", h, ex.what(), {{"module", module}}});
      }
      ApplEnd(h);
    }
    std::lock_guard<std::mutex> g(starts().mu);
    starts().running.erase(h);
  }
}

}  // namespace rt
