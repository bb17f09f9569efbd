// Application handles: the calls module code makes at handle level.
//
// Every module run has an application handle (long > 0). This header holds
// what code above the runtime needs with a handle in hand: the fatal-error
// escape, capture entries, lock families, the running application, the
// pinned clock and program starts by name. It stays light (no <filesystem>,
// <functional>, <typeindex>); the escape alone, which every unit needs
// through runlib/b2c.h, is in runlib/escape.h.
// Not for: the Company object, an application's per-area state, folders and
// the runtime's own wiring (host, stand-ins, yield hooks); those are in
// runlib/company.h.
#pragma once
#include <map>
#include <string>

#include "runlib/escape.h"
#include "runlib/scstring.h"

namespace rt {

class Company;
class CompanyScope;
struct Application;

// The entry function's error boundary hands every escape it catches here: an
// escape with a code other than 0 (0 = program END) means the run of appl
// stopped on a fatal error; it is kept on the application and captured
// (kind "fatal", its text and code), so the host's exit status can tell.
void ApplNoteEscape(long appl, const RuntimeEscape& e);
// The fatal error appl's run stopped on ("" none, or unknown handle).
std::string ApplFatalError(long appl);

// One event of what a run did: boxes shown, lines printed, protocol lines,
// files written, postings received. Tests inspect them; a terminal run prints
// the trace.
struct CaptureEntry {
  std::string kind;   // "box", "prot", "syslog", "file", "print", "dialog", "start", ...
  long appl = 0;
  std::string text;   // main text (CP850)
  std::map<std::string, std::string> data;
};

// Lock families of D5: the base status of a foreign-lock conflict.
enum class LockFamily { F640 = 640, F40 = 40, F512 = 512 };

// Lock family a module's applications get (host registration; default 640).
void SetModuleLockFamily(const std::string& module, LockFamily f);
LockFamily ModuleLockFamily(const std::string& module);

// Ends an application: runs the end hooks (locks, files, channels released),
// destroys its state and globals. Idempotent.
void ApplEnd(long appl);
// Handle of the application whose code is running on this thread (0 = none).
long CurrentAppl();

// Marks appl as the running application for the lifetime of the scope.
// Scopes nest per thread; the scopes themselves form the thread's chain (no
// per-thread container), so a scope that ends during process exit, after
// the thread's own objects are gone, is still sound. A scope ending out of
// order leaves the others as they stand.
class ApplScope {
 public:
  explicit ApplScope(long appl);
  ~ApplScope();
  ApplScope(const ApplScope&) = delete;
  ApplScope& operator=(const ApplScope&) = delete;

 private:
  friend class CompanyScope;
  friend struct ApplScopeChain;
  explicit ApplScope(const CompanyScope* owner);
  long appl_ = 0;
  const CompanyScope* companyScope_ = nullptr;  // set: a company scope (no application)
  ApplScope* outer_ = nullptr;
};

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
// The loaded library lib<lower name>.so of module `name` (loaded once from
// the module folders and kept); throws std::runtime_error when it cannot be
// loaded. Also for libraries reached by name, such as HOOKFN for scripts.
void* LoadModuleLibrary(const std::string& name);
// Runs module `name` as application appl: stand-in first, else loads the
// library and calls its entry. Returns the entry's result; throws
// std::runtime_error when the module cannot be loaded or has no entry.
int RunModule(const std::string& name, long appl);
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

}  // namespace rt

// The Pgi* calls are runtime calls like Dbs* and Svc*: callable unqualified.
using rt::PgiQueryKO;
using rt::PgiQueryNextValidAppl;
using rt::PgiQueryUserIndex;
using rt::PgiValidateApplHandle;
