// Applications, companies, global variables and program starts.
//
// Every module run has an application handle (long > 0). A handle maps to an
// Application: its company (folders, INI, record store, catalogue), module
// name, lock family, global variables, input script and per-area state. Areas
// of the runtime keep their per-application state through ApplState<T>() and
// their per-company services through Company::Service<T>(); both are destroyed
// with their owner. Nothing here knows the areas above it.
#pragma once
#include <any>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "runlib/scstring.h"

namespace rt {

namespace fs = std::filesystem;

// Thrown for a fatal runtime error or a program END; caught by each module's
// entry function so the program object's destructor runs.
struct RuntimeEscape : std::runtime_error {
  long code;
  explicit RuntimeEscape(const std::string& what, long code = 0) : std::runtime_error(what), code(code) {}
};
// Raises the escape (never returns). Recorded in the capture (kind "escape")
// when an application is current.
[[noreturn]] void Escape(const std::string& why, long code = 0);

// One event of what a run did: boxes shown, lines printed, protocol lines,
// files written, postings received. Tests inspect them; a terminal run prints
// the trace.
struct CaptureEntry {
  std::string kind;   // "box", "prot", "syslog", "file", "print", "dialog", "start", ...
  long appl = 0;
  std::string text;   // main text (CP850)
  std::map<std::string, std::string> data;
};

class Company {
 public:
  explicit Company(fs::path root);
  const fs::path& root() const { return root_; }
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
  // recursive: a service may use other services of the company while it is built
  mutable std::recursive_mutex mu_;
  std::map<std::type_index, std::shared_ptr<void>> services_;
  mutable std::mutex capMu_;
  std::vector<CaptureEntry> capture_;
  std::function<void(const CaptureEntry&)> trace_;
};

// Opens (and creates the standard sub-folders of) a company folder. Throws
// std::runtime_error with a clear text when the folder cannot be used.
std::shared_ptr<Company> OpenCompany(const fs::path& root);

// Lock families of D5: the base status of a foreign-lock conflict.
enum class LockFamily { F640 = 640, F40 = 40, F512 = 512 };

struct Application {
  long handle = 0;
  std::string module;           // deliverable name, upper case ("SLSDOC")
  std::shared_ptr<Company> company;
  long caller = 0;              // starting application, 0 = host
  std::string startString;      // GV_appldata of this run
  LockFamily lockFamily = LockFamily::F640;
  bool ended = false;
  bool endRequested = false;    // CBsGotoModProc / SvcCloseSystem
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

// Lock family a module's applications get (host registration; default 640).
void SetModuleLockFamily(const std::string& module, LockFamily f);
LockFamily ModuleLockFamily(const std::string& module);

// Creates an application; binds GV_appldata and GV_applcaller. The handle is
// unique within the process.
long ApplCreate(std::shared_ptr<Company> company, const std::string& module, long caller = 0,
                const std::string& startString = "");
// Ends an application: runs the end hooks (locks, files, channels released),
// destroys its state and globals. Idempotent.
void ApplEnd(long appl);
// The application, or nullptr for an unknown or ended handle.
Application* ApplFind(long appl);
// The application; a fatal escape for an unknown handle.
Application& ApplGet(long appl);
// The company of an application; appl 0 = the current application's company
// (or the process default company).
Company& ApplCompany(long appl);
// Handle of the application whose code is running on this thread (0 = none).
long CurrentAppl();
// The default company for process-wide calls made outside every application.
void SetDefaultCompany(std::shared_ptr<Company> c);
std::shared_ptr<Company> DefaultCompany();

// Marks appl as the running application for the lifetime of the scope.
class ApplScope {
 public:
  explicit ApplScope(long appl);
  ~ApplScope();
  ApplScope(const ApplScope&) = delete;
  ApplScope& operator=(const ApplScope&) = delete;
};

// Called for every application that ends (before its state is destroyed).
void OnApplEnd(std::function<void(Application&)> hook);

// Per-application state of type T (see Application::State).
template <class T>
T& ApplState(long appl) { return ApplGet(appl).State<T>(); }

// ---- Runtime-side calls of the client runtime ----
long PgiValidateApplHandle(long appl);              // 0 valid, else 3
long PgiQueryNextValidAppl(long after);             // next handle > after, or -1
long PgiQueryNextValidAppl(long after, long& next); // 0 / -1
long PgiQueryUserIndex(long appl);                  // user index (company setting, default 1)
// The runtime's option query: the company's value of option (group, option)
// from ERP.INI section OPTIONS, key "<group>.<option>" (for example
// "3.373=1"). A configured value replaces `value`; an option that is not
// configured leaves `value` as the caller preset it. Returns 0 (status too);
// mode is accepted and not used.
long PgiQueryKO(long group, long option, long mode, long& status, SCString& value);
long PgiQueryKO(long group, long option, long mode, SCString& value);

// ---- Time ----
// "Now" of the runtime: the pinned time when one is set (tests, demo), else the clock.
struct DateTime { int year, month, day, hour, minute, second; };
DateTime Now();
void PinNow(const DateTime& dt);
void UnpinNow();

// ---- Program starts ----
// A runner starts a module or stand-in for a new application and runs it to
// its end. The host registers the real loader; stand-ins of outside programs
// register under their names.
using ModuleRunner = std::function<int(long appl)>;
// Registers a stand-in for an outside program (for example "STKPST").
void RegisterStandIn(const std::string& name, ModuleRunner runner);
bool HasStandIn(const std::string& name);
// Where module libraries are searched (lib<lower name>.so).
void AddModuleDir(const fs::path& dir);
// The loaded library lib<lower name>.so of module `name` (loaded once from
// the module folders and kept); throws std::runtime_error when it cannot be
// loaded. Also for libraries reached by name, such as HOOKFN for scripts.
void* LoadModuleLibrary(const std::string& name);
// Runs module `name` as application appl: stand-in first, else loads the
// library and calls its entry. Returns the entry's result; throws
// std::runtime_error when the module cannot be loaded or has no entry.
int RunModule(const std::string& name, long appl);
// Code → module table of start strings (data/programs of the source tree,
// overridable by the company's own "programs" file).
std::string ModuleForStartCode(Company& c, const std::string& code);
// The code of a start string "<code>:<params>" or "<code>".
std::string StartCodeOf(const std::string& startString);
// Queues a start: creates the application now (GV_appldata set) and runs it
// at the next yield point. Returns the new handle, or 0 when the start code is
// unknown (start refused).
long QueueProgramStart(long caller, const std::string& startString);
// Runs every queued start (a yield point). Nested yields do not re-enter a
// program that is already running.
void Yield();
// True while appl is a queued start that has not run yet.
bool IsStartPending(long appl);
// Work another area runs at every yield point before the queued starts (the
// GUI layer's queued actions). Hooks must tolerate being re-entered.
void OnYield(std::function<void()> hook);

// What the host (or a test) knows when it starts a module run.
struct StartOptions {
  std::string menu;         // GV_menue (menu code, e.g. "431")
  std::string startupData;  // GV_startupdata
  std::string login;        // GV_loginname (default: company INI [GENERAL] USER, else "ERP")
  long print = 0;           // GV_print
};
// Binds the standard global variables of a run: per application GV_modul,
// GV_vers, GV_datum (YYMMDD), GV_woche (YYWW), GV_termin (YYYYMMDD), GV_menue,
// GV_print, GV_startupdata, GV_inipath, GV_mostpp, GV_mostfeld, GV_mostmdd,
// GV_auskeing; process-wide GV_firma, GV_loginname, GV_lwkz (home currency),
// GV_rest, GV_datum, GV_woche, GV_termin. Company values come from ERP.INI
// section GENERAL (FIRMA, LWKZ, USER); every entry of section GLOBALS (GV_rest,
// GV_bukennz, ...) is bound process-wide, a quoted value keeping its blanks.
void FillStandardGlobals(long appl, const StartOptions& opt);

// Source tree root (data/ lives below it): ERP_SOURCE_ROOT or the host's --root.
void SetSourceRoot(const fs::path& p);
fs::path SourceRoot();

}  // namespace rt

// The Pgi* calls are runtime calls like Dbs* and Svc*: callable unqualified.
using rt::PgiQueryKO;
using rt::PgiQueryNextValidAppl;
using rt::PgiQueryUserIndex;
using rt::PgiValidateApplHandle;
