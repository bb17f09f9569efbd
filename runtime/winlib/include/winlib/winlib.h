// WINLIB, the GUI library as the modules call it, without windows.
//
// Callbacks are looked up by name through the default resource manager
// (`gw_def_mgr.function(name)` or `gw_def_mgr->function(name)`): the
// library's own callbacks below, then the named callbacks an application
// registered with GuiRegisterPrivateCBs (runlib/gui.h). A callback takes the
// object it runs for (may be null), the event (null here) and its user data
// (GwUD: a pointer to a caller's string, an own text or an integer).
//
// Library callbacks:
//   CBsCallModProc, CBsExecModProc   start the program of a start string
//       ("<code>:<params>", user data) as a new application (GV_appldata =
//       the start string); it runs at the caller's next yield point (frame
//       event processing, cancel box, sleep, waiting for a global). 1
//       started, 0 refused (unknown start code, program not allowed).
//   CBsGotoModProc                   the same, and the calling application
//       ends after its current event (its next dialog call).
//   CBgRTFEditRTFtoText              the string of the user data, RTF, is
//       replaced in place by its plain text (control words and groups
//       removed, \par as CR LF). 1.
//   CBpProcessMakroFile              runs a macro file: recorded (capture
//       kind "macro"). 1.
//   CBgGuiActivatePatchPage, CBgLayoutEnableDialog, CBgLayoutDisableDialog,
//   interpreter                      accepted, nothing to do headless. 1.
//   CBgIQUERYAutoSQLQuery, CBgIQUERYSelect, CBgIQUERYFetchNext
//                                    0: no SQL query mode.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "runlib/gui.h"
#include "runlib/scstring.h"

// ---- Events, strings, user data ----
class GwEvent {
 public:
  long type = 0;
  long key = 0;
};

class GwString {
 public:
  GwString() = default;
  GwString(const char* s) : s_(s ? s : "") {}
  GwString(const SCString& s) : s_(s.str()) {}
  GwString(const std::string& s) : s_(s) {}
  const char* text() const { return s_.c_str(); }
  operator const char*() const { return s_.c_str(); }
  long length() const { return static_cast<long>(s_.size()); }
  bool is_empty() const { return s_.empty(); }
  static const GwString& empty_string();
  const std::string& str() const { return s_; }

 private:
  std::string s_;
};

// User data with a text of its own (built from a GwString).
class GwUDStr : public GwUD {
 public:
  explicit GwUDStr(const GwString& s) { own_ = SCString(s.str()); }
  explicit GwUDStr(const char* s) { own_ = SCString(s ? s : ""); }
};

// A class or event name.
class GwAtom {
 public:
  GwAtom() = default;
  GwAtom(const char* name) : name_(name ? name : "") {}
  const char* name() const { return name_.c_str(); }
  bool operator==(const GwAtom& o) const { return name_ == o.name_; }
  bool operator!=(const GwAtom& o) const { return name_ != o.name_; }

 private:
  std::string name_;
};

class GwColor {
 public:
  GwColor() = default;
  GwColor(long pixel) : pixel_(pixel) {}
  GwColor(const char* name) : name_(name ? name : "") {}
  GwColor(long first, long second) : pixel_(first), pixel2_(second) {}
  long pixel() const { return pixel_; }
  long pixel2() const { return pixel2_; }
  const char* name() const { return name_.c_str(); }
  bool operator==(const GwColor& o) const { return pixel_ == o.pixel_ && pixel2_ == o.pixel2_ && name_ == o.name_; }

 private:
  long pixel_ = 0, pixel2_ = 0;
  std::string name_;
};

struct GwPosition {
  long x = 0, y = 0;
  GwPosition() = default;
  GwPosition(long x_, long y_) : x(x_), y(y_) {}
};
struct GwDimension {
  long width = 0, height = 0;
  GwDimension() = default;
  GwDimension(long w, long h) : width(w), height(h) {}
};
struct GwRectangle {
  GwPosition pos;
  GwDimension dim;
};

class GwSound {
 public:
  static void beep();
};

// ---- Callbacks and the resource manager ----
typedef int (*GwCallbackFn)(GwCore* obj, GwEvent* ev, const GwUD& ud);

class GwRcMgr {
 public:
  // The callback of that name, or null (library callbacks first, then the
  // running application's private callbacks).
  GwCallbackFn function(const char* name) const;
  // True while obj is a live GUI object (not closed, application running).
  bool is_valid_child(const GwCore* obj) const;
  bool is_valid_child(const GwCore* parent, const GwCore* obj) const { return parent && is_valid_child(obj); }
  // Lets `gw_def_mgr->function(...)` and `gw_def_mgr.function(...)` both work.
  GwRcMgr* operator->() { return this; }
  const GwRcMgr* operator->() const { return this; }
};
// The default resource manager.
extern GwRcMgr gw_def_mgr;

// The library callbacks (also reachable by name).
int CBsCallModProc(GwCore* obj, GwEvent* ev, const GwUD& startString);
int CBsExecModProc(GwCore* obj, GwEvent* ev, const GwUD& startString);
int CBsGotoModProc(GwCore* obj, GwEvent* ev, const GwUD& startString);
int CBgRTFEditRTFtoText(GwCore* obj, GwEvent* ev, const GwUD& text);
int CBpProcessMakroFile(GwCore* obj, GwEvent* ev, const GwUD& file);

// ---- File selector, path splitting, message box ----
// The file dialog: the script's "file PATH" (written into path) or "file
// cancel"; no step left = cancel. Returns 1 chosen, 0 cancelled. The char*
// form writes at most 259 characters and a NUL.
long GwFileSelector(SCString& path, GwCore* parent, const char* dir, const char* filter, long flag = 0,
                    const char* title = nullptr);
long GwFileSelector(char* path, GwCore* parent, const char* dir, const char* filter, long flag = 0,
                    const char* title = nullptr);
// Splits "X:\dir\name.ext" into "X:", "\dir\", "name", ".ext" (missing parts "").
void GwSplitpath(const char* path, SCString& drive, SCString& dir, SCString& name, SCString& ext);
// char* form: drive >= 3, dir/name/ext >= 256 bytes.
void GwSplitpath(const char* path, char* drive, char* dir, char* name, char* ext);
// A message box of the GUI library (recorded like every box); style 4 asks
// yes/no (1/2, -1 cancel), other styles are notices (0).
long GwMessageBox(GwCore* parent, const char* text, const char* title = nullptr, long style = 0);

// ---- Profile files ----
class GwProfileValue {
 public:
  GwProfileValue() = default;
  explicit GwProfileValue(std::string v, bool found) : v_(std::move(v)), found_(found) {}
  const char* text() const { return v_.c_str(); }
  operator const char*() const { return v_.c_str(); }
  bool found() const { return found_; }

 private:
  std::string v_;
  bool found_ = false;
};

// An INI-like profile file: "[section]" lines and "key=value" lines.
class GwProfile {
 public:
  GwProfile() = default;
  // Loads the file (a module-built name, path-mapped); false when missing.
  bool load(const char* file);
  void set_section(const char* section, long flag = 0);
  void section_clear();
  GwProfileValue value(const char* key) const;
  void set_value(const char* key, const char* value);
  // Writes the file loaded (or given); false when it cannot be written.
  bool save(const char* file = nullptr);
  const std::string& section() const { return section_; }

 private:
  std::string file_;
  std::string section_;
  std::map<std::string, std::map<std::string, std::string>> data_;
  std::vector<std::string> order_;
};
