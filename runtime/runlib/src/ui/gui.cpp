// Headless GUI objects: frames, controls, list controls, private callbacks
// and queued actions (interface: runlib/gui.h).
#include "runlib/gui.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <mutex>

#include "../textutil.h"
#include "boxes.h"
#include "runlib/company.h"
#include "runlib/frames.h"
#include "runlib/script.h"

namespace {

// The cells of a list row ("a|b|c"); a row ending in "|" has no empty last cell.
std::vector<std::string> splitColumns(const std::string& row) {
  std::vector<std::string> cols = rt::text::Split(row, '|');
  if (cols.back().empty()) cols.pop_back();
  return cols;
}

std::string joinColumns(const std::vector<std::string>& cols) {
  std::string s;
  for (const auto& c : cols) s += c + "|";
  return s;
}

}  // namespace

// ---------------------------------------------------------------- registry

struct GuiRegistry {
  std::mutex mu;
  std::map<long, GwCore*> frames;  // open frames by handle
  long next = 1000;

  static GuiRegistry& get() {
    static GuiRegistry& r = *new GuiRegistry;
    return r;
  }
  long add(GwCore* f) {
    std::lock_guard<std::mutex> g(mu);
    long h = next++;
    f->handle_ = h;
    frames[h] = f;
    return h;
  }
  void remove(GwCore* f) {
    std::lock_guard<std::mutex> g(mu);
    if (f->handle_) frames.erase(f->handle_);
  }
  GwCore* find(long h) {
    std::lock_guard<std::mutex> g(mu);
    auto it = frames.find(h);
    return it == frames.end() ? nullptr : it->second;
  }
};

namespace {

struct Action {
  long appl = 0;
  GwCore* obj = nullptr;
  long action = 0;
  void* data = nullptr;
  long intData = 0;
};

struct ActionQueue {
  std::mutex mu;
  std::deque<Action> q;
  bool running = false;
};

ActionQueue& actions() {
  static ActionQueue& a = *new ActionQueue;
  return a;
}

// The GUI state of one application; destroyed at application end.
struct GuiState {
  long appl = 0;
  std::vector<std::unique_ptr<GwCore>> objects;  // owns every object of the application
  std::map<std::string, GwCore*> controls;       // by name
  long applFrame = 0;
  long focusFrame = 0;
  GwCore* focusObject = nullptr;
  std::string rollPrefix;
  std::map<std::string, GuiCallbackFn> callbacks;
  GuiActionHandler actionHandler = nullptr;
  std::map<long, long> dialogFrames;     // dialog level -> frame
  std::map<long, GwCore*> dialogObjects;  // dialog level -> its frame object (reused)
  std::vector<GwCore*> frames;            // open frames, oldest first
  std::vector<const void*> scanners;

  ~GuiState() {
    // Every frame is closed first, so a release function that closes further
    // frames (a frame program's pages) finds nothing left to close.
    std::vector<std::pair<void (*)(void*), void*>> releases;
    for (auto& o : objects) {
      if (o->kind() != GwCore::Kind::Frame || o->closed) continue;
      o->closed = true;
      GuiRegistry::get().remove(o.get());
      if (o->dataRelease && o->data) releases.emplace_back(o->dataRelease, o->data);
      o->data = nullptr;
    }
    for (auto& [release, data] : releases) release(data);
    // Queued actions of this application die with it.
    std::lock_guard<std::mutex> g(actions().mu);
    auto& q = actions().q;
    q.erase(std::remove_if(q.begin(), q.end(), [this](const Action& a) { return a.appl == appl; }), q.end());
  }
};

std::once_flag gHookOnce;

void ensureHook() {
  std::call_once(gHookOnce, [] { rt::OnYield([] { rt::RunGuiActions(); }); });
}

GuiState* stateOf(long appl) {
  ensureHook();
  rt::Application* a = rt::ApplFind(appl ? appl : rt::CurrentAppl());
  if (!a) return nullptr;
  GuiState& s = a->State<GuiState>();
  s.appl = a->handle;
  return &s;
}

GwCore* newObject(GuiState& s, GwCore::Kind kind, const std::string& name, GwCore* parent) {
  s.objects.push_back(std::make_unique<GwCore>(kind, s.appl, name, parent));
  GwCore* o = s.objects.back().get();
  if (parent) parent->children.push_back(o);
  return o;
}

long newFrame(GuiState& s, const std::string& resource, const std::string& name, long parent) {
  GwCore* p = parent ? GuiRegistry::get().find(parent) : nullptr;
  GwCore* f = newObject(s, GwCore::Kind::Frame, name, p);
  f->resource = resource;
  long h = GuiRegistry::get().add(f);
  s.frames.push_back(f);
  s.focusFrame = h;
  return h;
}

void forgetFrame(GuiState& s, GwCore* f) {
  s.frames.erase(std::remove(s.frames.begin(), s.frames.end(), f), s.frames.end());
}

long applFrameOf(GuiState& s) {
  if (!s.applFrame || !GuiRegistry::get().find(s.applFrame)) {
    rt::Application* a = rt::ApplFind(s.appl);
    std::string name = a ? a->module + "_APPLFRAME" : "APPLFRAME";
    s.applFrame = newFrame(s, a ? a->module : "", name, 0);
  }
  return s.applFrame;
}

void capture(long appl, const std::string& kind, const std::string& text,
             std::map<std::string, std::string> data = {}) {
  rt::Application* a = rt::ApplFind(appl);
  if (a) a->company->Capture({kind, appl, text, std::move(data)});
}

GwCore* listOf(long appl, const char* name) {
  if (!name || !*name) return nullptr;
  if (!stateOf(appl)) return nullptr;
  return &rt::Control(appl, name, GwCore::Kind::List);
}

void closeFrame(GwCore* f) {
  if (!f || f->closed) return;
  f->closed = true;
  if (f->dataRelease && f->data) f->dataRelease(f->data);
  f->data = nullptr;
  GuiRegistry::get().remove(f);
  GuiState* s = stateOf(f->appl());
  if (s) {
    forgetFrame(*s, f);
    if (s->focusFrame == f->handle()) s->focusFrame = s->applFrame == f->handle() ? 0 : s->applFrame;
    if (s->applFrame == f->handle()) s->applFrame = 0;
  }
  capture(f->appl(), "frame", std::string("close ") + f->id(), {{"op", "close"}, {"frame", f->id()}});
}

// A frame of a description (runlib/frames.h) gets its controls, then its
// create callback runs. 0 started (also without a description); 1 the
// create callback answered 0 and the frame is closed again.
long describedFrame(GuiState& s, long h) {
  GwCore* f = GuiRegistry::get().find(h);
  const rt::FrameDescription* d = f ? rt::FindFrameDescription(s.appl, f->resource, f->id()) : nullptr;
  if (!d) return 0;
  for (const rt::FrameControl& c : d->controls) {
    GwCore::Kind kind = c.kind == "list" ? GwCore::Kind::List : GwCore::Kind::Control;
    GwCore* o = nullptr;
    auto it = s.controls.find(c.name);
    if (it != s.controls.end()) {
      // A control of a page opened before: the new window takes it over fresh.
      o = it->second;
      if (GwCore* old = o->parent())
        old->children.erase(std::remove(old->children.begin(), old->children.end(), o), old->children.end());
      o->reparent(f);
      f->children.push_back(o);
      o->rows.clear();
      o->selected.clear();
      o->firstVisible = 0;
      o->enabled = true;
    } else {
      o = newObject(s, kind, c.name, f);
      s.controls[c.name] = o;
    }
    o->scanField = c.field;
    o->bufferPos = c.pos;
    o->bufferLen = c.len;
    o->actionText = c.action;
  }
  if (d->create.empty()) return 0;
  GuiCallbackFn fn = GuiFindPrivateCallback(d->create.c_str(), s.appl);
  long r = fn ? fn(f, nullptr, GwUD()) : 0;
  capture(s.appl, "frame", std::string("create ") + f->id() + " (" + d->create + ") -> " + std::to_string(r),
          {{"op", "create"}, {"frame", f->id()}, {"callback", d->create}, {"result", std::to_string(r)}});
  if (r != 0) return 0;
  closeFrame(f);
  return 1;
}

}  // namespace

// ---------------------------------------------------------------- GwCore

GwCore::GwCore(Kind kind, long appl, std::string name, GwCore* parent)
    : kind_(kind), appl_(appl), name_(std::move(name)), parent_(parent) {}

GwCore::~GwCore() { GuiRegistry::get().remove(this); }

GwCore* GwCore::frame() {
  GwCore* o = this;
  while (o && o->kind_ != Kind::Frame) o = o->parent_;
  return o ? o : this;
}

long GwCore::state() const { return (enabled ? 0x1 : 0) | (visible ? 0x2 : 0); }

void GwCore::focus() {
  if (GuiState* s = stateOf(appl_)) {
    s->focusObject = this;
    if (GwCore* f = frame(); f && f->handle_) s->focusFrame = f->handle_;
  }
}

GwCore* GwCore::first_control() { return children.empty() ? nullptr : children.front(); }

GwCore* GwCore::find_child(const char* name) {
  if (!name) return nullptr;
  for (GwCore* c : children) {
    if (c->name_ == name) return c;
    if (GwCore* d = c->find_child(name)) return d;
  }
  return nullptr;
}

void GwCore::walk_through_children(const std::function<int(GwCore*)>& fn) {
  std::function<bool(GwCore*)> walk = [&](GwCore* o) {
    for (GwCore* c : o->children) {
      if (fn(c) == 0) return false;
      if (!walk(c)) return false;
    }
    return true;
  };
  walk(this);
}

void GwCore::process_pending_events() { rt::Yield(); }

// ---------------------------------------------------------------- frames

long GuiStartFrame(const char* resource, const char* name, long parent, long appl, long* out, long mode) {
  GuiState* s = stateOf(appl);
  if (!s) return 3;
  long h = newFrame(*s, resource ? resource : "", name ? name : "", parent);
  if (out) *out = h;
  capture(s->appl, "frame", std::string("start ") + (name ? name : ""),
          {{"op", "start"}, {"frame", name ? name : ""}, {"resource", resource ? resource : ""},
           {"mode", std::to_string(mode)}});
  return describedFrame(*s, h);
}

long GuiModalFrame(const char* resource, const char* name, long parent, long appl, long* endCode, long, long,
                   long) {
  GuiState* s = stateOf(appl);
  if (!s) return 3;
  long h = newFrame(*s, resource ? resource : "", name ? name : "", parent);
  GwCore* f = GuiRegistry::get().find(h);
  long code = 0;
  rt::InputScript& sc = rt::ScriptOf(s->appl);
  if (const rt::ScriptStep* st = sc.Take(rt::ScriptStep::Kind::Modal)) code = st->code;
  f->endCode = code;
  if (endCode) *endCode = code;
  capture(s->appl, "frame", std::string("modal ") + (name ? name : "") + " -> " + std::to_string(code),
          {{"op", "modal"}, {"frame", name ? name : ""}, {"resource", resource ? resource : ""},
           {"endcode", std::to_string(code)}});
  closeFrame(f);
  if (s->focusFrame == 0 || s->focusFrame == h) s->focusFrame = parent;
  return 0;
}

long GuiStartAppl(const char* resource, const char* name, long appl, long* out, long mode) {
  GuiState* s = stateOf(appl);
  if (!s) return 3;
  long h = newFrame(*s, resource ? resource : "", name ? name : "", 0);
  s->applFrame = h;
  if (out) *out = h;
  capture(s->appl, "frame", std::string("start application ") + (name ? name : ""),
          {{"op", "startappl"}, {"frame", name ? name : ""}, {"resource", resource ? resource : ""},
           {"mode", std::to_string(mode)}});
  return describedFrame(*s, h);
}

long GuiModalAppl(const char* resource, const char* name, long appl, long* out, long x, long mode) {
  GuiState* s = stateOf(appl);
  if (!s) return 3;
  long code = 0;
  long rc = GuiModalFrame(resource, name, 0, appl, &code, 0, x, mode);
  if (out) *out = 0;
  return rc;
}

long GuiCloseFrame(long frame, long) {
  GwCore* f = GuiRegistry::get().find(frame);
  if (!f) return 1;
  closeFrame(f);
  return 0;
}

long GuiApplQueryFrame(long appl, long* frame) {
  GuiState* s = stateOf(appl);
  if (!s) {
    if (frame) *frame = 0;
    return 3;
  }
  long h = applFrameOf(*s);
  if (frame) *frame = h;
  return 0;
}
long GuiApplQueryFrame(long appl, long& frame) { return GuiApplQueryFrame(appl, &frame); }
long GuiApplQueryFrame(long appl) {
  long f = 0;
  GuiApplQueryFrame(appl, &f);
  return f;
}

long GuiApplQueryFocusFrame(long appl, long* frame) {
  GuiState* s = stateOf(appl);
  if (!s) {
    if (frame) *frame = 0;
    return 3;
  }
  long h = s->focusFrame && GuiRegistry::get().find(s->focusFrame) ? s->focusFrame : applFrameOf(*s);
  if (frame) *frame = h;
  return 0;
}
long GuiApplQueryFocusFrame(long appl, long& frame) { return GuiApplQueryFocusFrame(appl, &frame); }

long GuiFrameQueryFrameObject(long frame, GwCore** obj) {
  GwCore* f = GuiRegistry::get().find(frame);
  if (obj) *obj = f;
  return f ? 0 : 1;
}
long GuiFrameQueryFrameObject(long frame, GwCore*& obj) { return GuiFrameQueryFrameObject(frame, &obj); }
GwCore* GuiFrameQueryFrameObject(long frame) { return GuiRegistry::get().find(frame); }

long GuiNameQueryFrame(const char* program, const char* dialog, long* frame, long appl) {
  if (frame) *frame = 0;
  std::string want = dialog ? dialog : "";
  std::string prog = program ? program : "";
  long a = appl > 0 ? appl : rt::CurrentAppl();
  for (GwCore* f : rt::Frames(a)) {
    std::string n = f->id();
    if (n == want || n == prog + "_" + want || (want.empty() && f->resource == prog)) {
      if (frame) *frame = f->handle();
      return 0;
    }
  }
  return 1;
}
long GuiNameQueryFrame(const char* program, const char* dialog, long& frame, long appl) {
  return GuiNameQueryFrame(program, dialog, &frame, appl);
}

GwCore* GuiFrameFindChild(long frame, const char* name, long) {
  GwCore* f = GuiRegistry::get().find(frame);
  if (!f || !name || !*name) return nullptr;
  if (GwCore* c = f->find_child(name)) return c;
  GuiState* s = stateOf(f->appl());
  if (!s) return nullptr;
  auto it = s->controls.find(name);
  if (it != s->controls.end()) return it->second;
  GwCore* c = newObject(*s, GwCore::Kind::Control, name, f);
  s->controls[name] = c;
  return c;
}

long GuiFrameSetHintText(long frame, const char* text) {
  GwCore* f = GuiRegistry::get().find(frame);
  if (!f) return 1;
  f->hint = text ? text : "";
  capture(f->appl(), "frame", std::string("hint ") + f->hint, {{"op", "hint"}, {"frame", f->id()}});
  return 0;
}

long GuiFrameSetData(long frame, void* data, void (*release)(void*)) {
  GwCore* f = GuiRegistry::get().find(frame);
  if (!f) return 1;
  if (f->data && f->dataRelease && f->data != data) f->dataRelease(f->data);
  f->data = data;
  f->dataRelease = release;
  return 0;
}

long GuiFrameQueryData(long frame, void** data) {
  GwCore* f = GuiRegistry::get().find(frame);
  if (data) *data = f ? f->data : nullptr;
  return f ? 0 : 1;
}
void* GuiFrameQueryData(long frame) {
  GwCore* f = GuiRegistry::get().find(frame);
  return f ? f->data : nullptr;
}

long GuiFrameQueryTitle(long frame, SCString& title, long) {
  GwCore* f = GuiRegistry::get().find(frame);
  title = f ? SCString(f->title) : SCString();
  return f ? 0 : 1;
}

long GuiFrameSetTitle(long frame, const char* title) {
  GwCore* f = GuiRegistry::get().find(frame);
  if (!f) return 1;
  f->title = title ? title : "";
  return 0;
}

long GuiFrameQueryName(long frame, SCString& name) {
  GwCore* f = GuiRegistry::get().find(frame);
  name = f ? SCString(f->id()) : SCString();
  return f ? 0 : 1;
}

long GuiFrameQueryFocusObject(long frame, GwCore** obj) {
  GwCore* f = GuiRegistry::get().find(frame);
  if (obj) *obj = nullptr;
  if (!f) return 1;
  GuiState* s = stateOf(f->appl());
  GwCore* o = s ? s->focusObject : nullptr;
  if (o && o->frame() != f) o = nullptr;
  if (obj) *obj = o;
  return o ? 0 : 1;
}
long GuiFrameQueryFocusObject(long frame, GwCore*& obj) { return GuiFrameQueryFocusObject(frame, &obj); }

// ---------------------------------------------------------------- objects

long GuiObjQueryFrame(GwCore* obj, long* frame) {
  if (frame) *frame = 0;
  if (!obj) return 1;
  GwCore* f = obj->frame();
  if (!f || f->kind() != GwCore::Kind::Frame || f->closed) return 1;
  if (frame) *frame = f->handle();
  return 0;
}
long GuiObjQueryFrame(GwCore* obj, long& frame) { return GuiObjQueryFrame(obj, &frame); }

long GuiObjQueryApplHandle(GwCore* obj) { return obj ? obj->appl() : 0; }

long GuiObjSetFocus(GwCore* obj, long, long) {
  if (!obj) return 1;
  obj->focus();
  return 0;
}

long GuiObjSetText(GwCore* obj, const char* text) {
  if (!obj) return 1;
  obj->text = text ? text : "";
  return 0;
}

long GuiObjQueryText(GwCore* obj, SCString& text) {
  text = obj ? SCString(obj->text) : SCString();
  return obj ? 0 : 1;
}

long GuiObjSetTitle(GwCore* obj, const char* titles, long, const void*, long) {
  if (!obj) return 1;
  obj->title = titles ? titles : "";
  return 0;
}

long GuiObjEnable(GwCore* obj) {
  if (!obj) return 1;
  obj->enabled = true;
  return 0;
}
long GuiObjDisable(GwCore* obj) {
  if (!obj) return 1;
  obj->enabled = false;
  return 0;
}
long GuiObjUpdate(GwCore* obj) { return obj ? 0 : 1; }
long GuiObjUpdateBuffer(GwCore* obj) { return obj ? 0 : 1; }
long GuiObjEnableRange(GwCore* obj, long) {
  if (!obj) return 1;
  obj->rangeEnabled = true;
  return 0;
}
long GuiObjDisableRange(GwCore* obj, long) {
  if (!obj) return 1;
  obj->rangeEnabled = false;
  return 0;
}

long GuiObjAddItem(GwCore* list, const char* text, long pos) {
  if (!list) return 1;
  std::string t = text ? text : "";
  if (pos < 0) {
    list->rows.push_back(t);
    return 0;
  }
  if (pos > static_cast<long>(list->rows.size())) return 2;
  list->rows.insert(list->rows.begin() + pos, t);
  // Selection marks stay on their rows.
  std::set<long> sel;
  for (long r : list->selected) sel.insert(r >= pos ? r + 1 : r);
  list->selected = sel;
  return 0;
}

long GuiObjQueryItem(GwCore* list, SCString& text, long row, long col) {
  text = SCString();
  if (!list) return 1;
  if (row < 0 || row >= static_cast<long>(list->rows.size())) return 2;
  const std::string& r = list->rows[static_cast<size_t>(row)];
  if (col < 0) {
    text = SCString(r);
    return 0;
  }
  auto cols = splitColumns(r);
  if (col >= static_cast<long>(cols.size())) return 2;
  text = SCString(cols[static_cast<size_t>(col)]);
  return 0;
}

long GuiObjSetItem(GwCore* list, const char* text, long row, long col) {
  if (!list) return 1;
  if (row < 0 || row >= static_cast<long>(list->rows.size())) return 2;
  std::string& r = list->rows[static_cast<size_t>(row)];
  if (col < 0) {
    r = text ? text : "";
    return 0;
  }
  auto cols = splitColumns(r);
  if (col >= static_cast<long>(cols.size())) cols.resize(static_cast<size_t>(col) + 1);
  cols[static_cast<size_t>(col)] = text ? text : "";
  r = joinColumns(cols);
  return 0;
}

long GuiObjDeleteItem(GwCore* list, long row) {
  if (!list) return 1;
  if (row < 0 || row >= static_cast<long>(list->rows.size())) return 2;
  list->rows.erase(list->rows.begin() + row);
  std::set<long> sel;
  for (long r : list->selected)
    if (r != row) sel.insert(r > row ? r - 1 : r);
  list->selected = sel;
  return 0;
}

long GuiObjDeleteAllItems(GwCore* list) {
  if (!list) return 1;
  list->rows.clear();
  list->selected.clear();
  list->firstVisible = 0;
  return 0;
}

long GuiObjQueryItemCount(GwCore* list) { return list ? static_cast<long>(list->rows.size()) : 0; }

long GuiObjSelectItem(GwCore* list, long row) {
  if (!list) return 1;
  if (row < 0 || row >= static_cast<long>(list->rows.size())) return 2;
  list->selected.insert(row);
  return 0;
}

long GuiObjQueryFirstSelectedItem(GwCore* list) {
  if (!list || list->selected.empty()) return -1;
  return *list->selected.begin();
}

long GuiObjQuerySelectedItemCount(GwCore* list) { return list ? static_cast<long>(list->selected.size()) : 0; }

long GuiObjQuerySelectedItemList(GwCore* list, std::vector<long>& rows) {
  rows.clear();
  if (!list) return 1;
  rows.assign(list->selected.begin(), list->selected.end());
  return 0;
}

long GuiObjSetSorting(GwCore* list, long type, long col, long col2) {
  if (!list) return 1;
  list->sortType = type;
  list->sortColumn = col;
  list->sortColumn2 = col2;
  return 0;
}

long GuiObjQuerySorting(GwCore* list, long* type, long* col) {
  if (!list) return 1;
  if (type) *type = list->sortType;
  if (col) *col = list->sortColumn;
  return 0;
}

long GuiObjQueryItemPos(GwCore* list, const char* text, long col) {
  if (!list) return -1;
  std::string want = text ? text : "";
  for (size_t i = 0; i < list->rows.size(); ++i) {
    if (col < 0) {
      if (list->rows[i] == want) return static_cast<long>(i);
    } else {
      auto cols = splitColumns(list->rows[i]);
      if (col < static_cast<long>(cols.size()) && cols[static_cast<size_t>(col)] == want)
        return static_cast<long>(i);
    }
  }
  return -1;
}

long GuiObjTriggerAction(GwCore* obj, long action, void* data) {
  long appl = obj ? obj->appl() : rt::CurrentAppl();
  if (!rt::ApplFind(appl)) return 3;
  ensureHook();
  std::lock_guard<std::mutex> g(actions().mu);
  actions().q.push_back({appl, obj, action, data, 0});
  return 0;
}

long GuiObjTriggerAction(GwCore* obj, long action, long data) {
  long appl = obj ? obj->appl() : rt::CurrentAppl();
  if (!rt::ApplFind(appl)) return 3;
  ensureHook();
  std::lock_guard<std::mutex> g(actions().mu);
  actions().q.push_back({appl, obj, action, nullptr, data});
  return 0;
}

// ---------------------------------------------------------------- private callbacks

long GuiRegisterPrivateCBs(const GuiNamedCallback* table, long appl) {
  if (!table) return 1;
  GuiState* s = stateOf(appl);
  if (!s) return 3;
  for (const GuiNamedCallback* e = table; e->name; ++e)
    if (e->fn) s->callbacks[e->name] = e->fn;
  return 0;
}

long GuiRegisterPrivateActionHandler(GuiActionHandler handler, long appl) {
  GuiState* s = stateOf(appl);
  if (!s) return 3;
  s->actionHandler = handler;
  return 0;
}

GuiCallbackFn GuiFindPrivateCallback(const char* name, long appl) {
  if (!name) return nullptr;
  GuiState* s = stateOf(appl);
  if (!s) return nullptr;
  auto it = s->callbacks.find(name);
  return it == s->callbacks.end() ? nullptr : it->second;
}

long GuiRegisterPrivateScanner(const void* table, long appl) {
  GuiState* s = stateOf(appl);
  if (!s) return 3;
  s->scanners.push_back(table);
  return 0;
}

long GuiObjQueryScanData(GwCore* obj, const char* name, void** record, long) {
  if (record) *record = nullptr;
  if (!obj || !name || std::string(name) != "MimCheck" || obj->scanField == 0) return 1;
  if (record) *record = &obj->scanField;
  return 0;
}

long GuiObjQueryScanNameInstances(GwCore*, const char*) { return 0; }

// ---------------------------------------------------------------- controls by name

namespace {
GwCore* controlOf(long appl, const char* name) {
  if (!name || !*name) return nullptr;
  if (!stateOf(appl)) return nullptr;
  return &rt::Control(appl, name);
}

// Applies change to the named control: 0, or 1 when there is no such control.
template <class F>
long onControl(long appl, const char* name, F&& change) {
  GwCore* c = controlOf(appl, name);
  if (!c) return 1;
  change(*c);
  return 0;
}
}  // namespace

long GuiControlSetText(long appl, const char* control, const char* text) {
  return onControl(appl, control, [&](GwCore& c) { c.text = text ? text : ""; });
}

long GuiControlQueryText(long appl, const char* control, SCString& text) {
  GwCore* c = controlOf(appl, control);
  text = c ? SCString(c->text) : SCString();
  return c ? 0 : 1;
}

long GuiControlSetFocus(long appl, const char* control, long, long) {
  return onControl(appl, control, [&](GwCore& c) { c.focus(); });
}

long GuiControlEnable(long appl, const char* control) {
  return onControl(appl, control, [&](GwCore& c) { c.enabled = true; });
}
long GuiControlEnable(long appl, const char*, const char* control) { return GuiControlEnable(appl, control); }
long GuiControlDisable(long appl, const char* control) {
  return onControl(appl, control, [&](GwCore& c) { c.enabled = false; });
}
long GuiControlDisable(long appl, const char*, const char* control) { return GuiControlDisable(appl, control); }
long GuiControlEnableRegister(long appl, const char* control, long) {
  return onControl(appl, control, [&](GwCore& c) { c.registerEnabled = true; });
}
long GuiControlDisableRegister(long appl, const char* control, long) {
  return onControl(appl, control, [&](GwCore& c) { c.registerEnabled = false; });
}
long GuiControlSetColor(long appl, const char* control, const char* color, const char* color2) {
  return onControl(appl, control, [&](GwCore& c) {
    c.color = color ? color : "";
    c.color2 = color2 ? color2 : "";
  });
}
long GuiControlUpdate(long appl, const char* control) { return controlOf(appl, control) ? 0 : 1; }
long GuiApplControlsUpdate(long appl, long) { return stateOf(appl) ? 0 : 3; }
long GuiNotifyBufferChanged(long appl, const char*, long) { return stateOf(appl) ? 0 : 3; }
long GuiNotifyBufferChanged(long appl, long, long) { return stateOf(appl) ? 0 : 3; }
long GuiBufferQueryData(long appl, const char* name, SCString& data) {
  GwCore* c = controlOf(appl, name);
  data = c ? SCString(c->text) : SCString();
  return c ? 0 : 1;
}
long GuiToggleSetState(long appl, const char* control, long state) {
  return onControl(appl, control, [&](GwCore& c) { c.toggle = state; });
}
long GuiToggleQueryState(long appl, const char* control, long* state) {
  GwCore* c = controlOf(appl, control);
  if (state) *state = c ? c->toggle : 0;
  return c ? 0 : 1;
}
long GuiToggleQueryState(long appl, const char* control) {
  GwCore* c = controlOf(appl, control);
  return c ? c->toggle : 0;
}

// ---------------------------------------------------------------- list controls

long GuiScrollAddItem(long appl, const char* list, const char* text, long pos) {
  return GuiObjAddItem(listOf(appl, list), text, pos);
}
long GuiScrollSetItem(long appl, const char* list, const char* text, long row, long col) {
  return GuiObjSetItem(listOf(appl, list), text, row, col);
}
long GuiScrollQueryItem(long appl, const char* list, SCString& text, long row, long col) {
  return GuiObjQueryItem(listOf(appl, list), text, row, col);
}
long GuiScrollDeleteItem(long appl, const char* list, long row) {
  return GuiObjDeleteItem(listOf(appl, list), row);
}
long GuiScrollDeleteAllItems(long appl, const char* list) { return GuiObjDeleteAllItems(listOf(appl, list)); }
long GuiScrollQueryItemCount(long appl, const char* list) { return GuiObjQueryItemCount(listOf(appl, list)); }
long GuiScrollQueryItemCount(long appl, const char* list, long& count) {
  GwCore* l = listOf(appl, list);
  count = GuiObjQueryItemCount(l);
  return l ? 0 : 1;
}
long GuiScrollQueryItemCount(long appl, const char* list, long* count) {
  long c = 0;
  long rc = GuiScrollQueryItemCount(appl, list, c);
  if (count) *count = c;
  return rc;
}
long GuiScrollQueryFirstSelectedItem(long appl, const char* list) {
  return GuiObjQueryFirstSelectedItem(listOf(appl, list));
}
long GuiScrollQueryFirstSelectedItem(long appl, const char* list, long& row) {
  GwCore* l = listOf(appl, list);
  row = GuiObjQueryFirstSelectedItem(l);
  return l ? 0 : 1;
}
long GuiScrollQuerySelectedItemCount(long appl, const char* list) {
  return GuiObjQuerySelectedItemCount(listOf(appl, list));
}
long GuiScrollQuerySelectedItemCount(long appl, const char* list, long& count) {
  GwCore* l = listOf(appl, list);
  count = GuiObjQuerySelectedItemCount(l);
  return l ? 0 : 1;
}
long GuiScrollSelectItem(long appl, const char* list, long row) {
  return GuiObjSelectItem(listOf(appl, list), row);
}
long GuiScrollDeselectItem(long appl, const char* list, long row) {
  GwCore* l = listOf(appl, list);
  if (!l) return 1;
  l->selected.erase(row);
  return 0;
}
long GuiScrollDeselectAllItems(long appl, const char* list) {
  GwCore* l = listOf(appl, list);
  if (!l) return 1;
  l->selected.clear();
  return 0;
}
long GuiScrollSetTitle(long appl, const char* list, const char* titles, long, const void*, long) {
  return GuiObjSetTitle(listOf(appl, list), titles);
}
long GuiScrollSetSorting(long appl, const char* list, long type, long col, long col2) {
  return GuiObjSetSorting(listOf(appl, list), type, col, col2);
}
long GuiScrollSetFirstVisibleItem(long appl, const char* list, long row) {
  GwCore* l = listOf(appl, list);
  if (!l) return 1;
  if (row < 0 || (row > 0 && row >= static_cast<long>(l->rows.size()))) return 2;
  l->firstVisible = row;
  return 0;
}
long GuiScrollQueryFirstVisibleItem(long appl, const char* list) {
  GwCore* l = listOf(appl, list);
  return l ? l->firstVisible : 0;
}
long GuiScrollQueryFirstVisibleItem(long appl, const char* list, long& row) {
  GwCore* l = listOf(appl, list);
  row = l ? l->firstVisible : 0;
  return l ? 0 : 1;
}
long GuiScrollQueryItemPos(long appl, const char* list, const char* text, long col) {
  return GuiObjQueryItemPos(listOf(appl, list), text, col);
}

// ---------------------------------------------------------------- boxes and the rest

long GuiMsgBox(const char* text, long style, const char* title, long nButtons, const void*, long appl,
               const char*, GwCore** box, long, long) {
  long a = appl ? appl : rt::CurrentAppl();
  if (box) *box = nullptr;
  rt::ui::BoxRequest r;
  r.appl = a;
  r.source = "GuiMsgBox";
  r.text = text ? text : "";
  r.title = title ? title : "";
  if (style == 4) r.offered = {1, 2};
  else if (style == 5) r.offered = {1, 2, 3};
  r.noAnswer = r.offered.empty() ? 0 : -1;
  (void)nButtons;
  long answer = rt::ui::ShowBox(r);
  if (style == 6 && box) {
    if (GuiState* s = stateOf(a)) {
      long h = newFrame(*s, "", "MESSAGEBOX", 0);
      GwCore* f = GuiRegistry::get().find(h);
      f->text = r.text;
      f->title = r.title;
      *box = f;
    }
  }
  return answer;
}

long GuiApplSetRollPrefix(long appl, const char* prefix) {
  GuiState* s = stateOf(appl);
  if (!s) return 3;
  s->rollPrefix = prefix ? prefix : "";
  return 0;
}

long GuiPresetReadAllPresets(long appl, long) { return stateOf(appl) ? 0 : 3; }
long GuiUseResFile(const char*, long) { return 0; }
long GuiUnUseResFile(const char*, long) { return 0; }
long GuiAddMenuTree(GwCore* menu, long, void*, long) { return menu ? 0 : 1; }
long GuiReplaceCGWandGID(SCString&, SCString&) { return 0; }

// ---------------------------------------------------------------- inspection

namespace rt {

GwCore* FindControl(long appl, const std::string& name) {
  GuiState* s = stateOf(appl);
  if (!s) return nullptr;
  auto it = s->controls.find(name);
  return it == s->controls.end() ? nullptr : it->second;
}

GwCore& Control(long appl, const std::string& name, GwCore::Kind kind) {
  GuiState* s = stateOf(appl);
  if (!s) throw RuntimeEscape("invalid application handle " + std::to_string(appl), 3);
  auto it = s->controls.find(name);
  if (it != s->controls.end()) return *it->second;
  GwCore* parent = GuiRegistry::get().find(applFrameOf(*s));
  GwCore* c = newObject(*s, kind, name, parent);
  s->controls[name] = c;
  return *c;
}

GwCore* FrameObject(long frame) { return GuiRegistry::get().find(frame); }

std::vector<GwCore*> Frames(long appl) {
  GuiState* s = stateOf(appl);
  return s ? s->frames : std::vector<GwCore*>{};
}

std::string RollPrefix(long appl) {
  GuiState* s = stateOf(appl);
  return s ? s->rollPrefix : "";
}

long DialogFrame(long appl, long level, const std::string& helpId) {
  GuiState* s = stateOf(appl);
  if (!s) return 0;
  auto it = s->dialogFrames.find(level);
  if (it != s->dialogFrames.end() && GuiRegistry::get().find(it->second)) {
    GwCore* f = GuiRegistry::get().find(it->second);
    if (f->id() != helpId) f->set_id(helpId.c_str());
    return it->second;
  }
  // A level's frame object is reused from one dialog to the next, so a run
  // that opens thousands of dialogs keeps a handful of objects.
  long h;
  auto o = s->dialogObjects.find(level);
  if (o != s->dialogObjects.end()) {
    GwCore* f = o->second;
    f->closed = false;
    f->set_id(helpId.c_str());
    f->hint.clear();
    f->title.clear();
    h = GuiRegistry::get().add(f);
    s->frames.push_back(f);
    s->focusFrame = h;
  } else {
    h = newFrame(*s, "", helpId, applFrameOf(*s));
    s->dialogObjects[level] = GuiRegistry::get().find(h);
  }
  s->dialogFrames[level] = h;
  return h;
}

void CloseDialogFrame(long appl, long level) {
  GuiState* s = stateOf(appl);
  if (!s) return;
  auto it = s->dialogFrames.find(level);
  if (it == s->dialogFrames.end()) return;
  GwCore* f = GuiRegistry::get().find(it->second);
  s->dialogFrames.erase(it);
  if (f) {
    f->closed = true;
    forgetFrame(*s, f);
    if (s->focusFrame == f->handle()) s->focusFrame = 0;
    GuiRegistry::get().remove(f);
  }
}

void RunGuiActions() {
  {
    std::lock_guard<std::mutex> g(actions().mu);
    if (actions().running) return;
    actions().running = true;
  }
  for (;;) {
    Action a;
    {
      std::lock_guard<std::mutex> g(actions().mu);
      if (actions().q.empty()) {
        actions().running = false;
        return;
      }
      a = actions().q.front();
      actions().q.pop_front();
    }
    try {
      if (!ApplFind(a.appl)) continue;
      ApplScope scope(a.appl);
      if (a.action == 1) {
        if (a.obj) closeFrame(a.obj->frame());
      } else if (a.action == 18) {
        std::unique_ptr<GuiPostedCall> call(static_cast<GuiPostedCall*>(a.data));
        if (call) {
          if (GuiCallbackFn fn = GuiFindPrivateCallback(call->name.c_str(), a.appl)) {
            GwUD ud(call->intArg);
            fn(a.obj, nullptr, ud);
          }
        }
      } else {
        GuiState* s = stateOf(a.appl);
        if (s && s->actionHandler) s->actionHandler(a.obj, a.action, a.data ? a.data : reinterpret_cast<void*>(a.intData));
      }
    } catch (...) {
      std::lock_guard<std::mutex> g(actions().mu);
      actions().running = false;
      throw;
    }
  }
}

}  // namespace rt
