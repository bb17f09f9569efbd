// The resource manager and the library's own callbacks: program starts,
// RTF to text, macro files and the callbacks that have nothing to do
// without a screen.
#include <cstring>

#include "runlib/company.h"
#include "runlib/gui.h"
#include "runlib/svc.h"
#include "winlib/winlib.h"

GwRcMgr gw_def_mgr;

namespace {

long callerOf(GwCore* obj) { return obj && rt::ApplFind(obj->appl()) ? obj->appl() : rt::CurrentAppl(); }

// Starts the program of a start string for the caller; 1 started, 0 refused.
int startProgram(GwCore* obj, const GwUD& ud, bool gotoMode) {
  long caller = callerOf(obj);
  std::string start = ud.text().str();
  std::string code = rt::StartCodeOf(start);
  if (!code.empty() && SvcIsProgramAllowed(code.c_str()) == 0) {
    rt::ApplCompany(caller).Capture({"start", caller, start, {{"result", "refused"}, {"why", "program not allowed"}}});
    return 0;
  }
  long h = rt::QueueProgramStart(caller, start);
  if (!h) return 0;
  if (gotoMode) {
    if (rt::Application* a = rt::ApplFind(caller)) a->endRequested = true;
  }
  return 1;
}

int accepted(GwCore*, GwEvent*, const GwUD&) { return 1; }
int noSqlMode(GwCore*, GwEvent*, const GwUD&) { return 0; }

struct Entry {
  const char* name;
  GwCallbackFn fn;
};

const Entry kCallbacks[] = {
    {"CBsCallModProc", CBsCallModProc},
    {"CBsExecModProc", CBsExecModProc},
    {"CBsGotoModProc", CBsGotoModProc},
    {"CBgRTFEditRTFtoText", CBgRTFEditRTFtoText},
    {"CBpProcessMakroFile", CBpProcessMakroFile},
    {"CBgGuiActivatePatchPage", accepted},
    {"CBgLayoutEnableDialog", accepted},
    {"CBgLayoutDisableDialog", accepted},
    {"interpreter", accepted},
    {"CBgIQUERYAutoSQLQuery", noSqlMode},
    {"CBgIQUERYSelect", noSqlMode},
    {"CBgIQUERYFetchNext", noSqlMode},
};

}  // namespace

GwCallbackFn GwRcMgr::function(const char* name) const {
  if (!name) return nullptr;
  for (const auto& e : kCallbacks)
    if (std::strcmp(e.name, name) == 0) return e.fn;
  return GuiFindPrivateCallback(name, 0);
}

bool GwRcMgr::is_valid_child(const GwCore* obj) const {
  if (!obj || !rt::ApplFind(obj->appl())) return false;
  for (GwCore* f : rt::Frames(obj->appl())) {
    if (f == obj) return true;
    bool found = false;
    f->walk_through_children([&](GwCore* c) {
      if (c == obj) found = true;
      return found ? 0 : 1;
    });
    if (found) return true;
  }
  // Controls known by name belong to the application even outside a frame.
  GwCore* byName = rt::FindControl(obj->appl(), obj->id());
  return byName == obj;
}

int CBsCallModProc(GwCore* obj, GwEvent*, const GwUD& startString) { return startProgram(obj, startString, false); }
int CBsExecModProc(GwCore* obj, GwEvent*, const GwUD& startString) { return startProgram(obj, startString, false); }
int CBsGotoModProc(GwCore* obj, GwEvent*, const GwUD& startString) { return startProgram(obj, startString, true); }

int CBpProcessMakroFile(GwCore* obj, GwEvent*, const GwUD& file) {
  long appl = callerOf(obj);
  if (rt::Application* a = rt::ApplFind(appl))
    a->company->Capture({"macro", appl, file.text().str(), {{"object", obj ? obj->id() : ""}}});
  return 1;
}

const GwString& GwString::empty_string() {
  static const GwString e;
  return e;
}

void GwSound::beep() {}
