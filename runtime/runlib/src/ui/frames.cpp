// Frame programs without a screen: the frame descriptions of data/masks
// ("*.frames"), and the loop that hands the input script's frame steps to the
// callbacks a frame program registered (interface: runlib/frames.h).
#include "runlib/frames.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>

#include "../textutil.h"
#include "runlib/company.h"
#include "runlib/gui.h"
#include "runlib/pgi.h"
#include "runlib/script.h"

namespace rt {

namespace {

bool toLong(const std::string& s, long& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  long r = std::strtol(s.c_str(), &end, 10);
  if (!end || *end) return false;
  v = r;
  return true;
}

std::string key(const std::string& resource, const std::string& name) {
  return text::Upper(resource) + "/" + text::Upper(name);
}

// The descriptions of one company: the source tree's, then the company's own.
struct FrameCatalog {
  std::map<std::string, FrameDescription> frames;
};

void loadFolder(Company& c, const fs::path& dir, FrameCatalog& cat) {
  std::error_code ec;
  if (!fs::is_directory(dir, ec)) return;
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(dir, ec))
    if (e.is_regular_file() && text::Upper(e.path().extension().string()) == ".FRAMES") files.push_back(e.path());
  std::sort(files.begin(), files.end());
  for (const auto& f : files) {
    std::ifstream in(f, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    std::vector<std::string> errors;
    for (auto& d : ParseFrameDescriptions(ss.str(), f.filename().string(), &errors))
      cat.frames[key(d.resource, d.name)] = std::move(d);
    for (const auto& e : errors) c.Capture({"mask-error", 0, e, {}});
  }
}

std::mutex gCatalogMu;
std::map<std::string, std::shared_ptr<FrameCatalog>> gCatalogs;  // by company folder

std::shared_ptr<FrameCatalog> catalogOf(Company& c) {
  std::lock_guard<std::mutex> g(gCatalogMu);
  auto& cat = gCatalogs[c.root().string()];
  if (!cat) {
    cat = std::make_shared<FrameCatalog>();
    loadFolder(c, SourceRoot() / "data" / "masks", *cat);
    loadFolder(c, c.root() / "masks", *cat);
  }
  return cat;
}

void trace(long appl, const std::string& text, std::map<std::string, std::string> data = {}) {
  if (Application* a = ApplFind(appl)) a->company->Capture({"frame", appl, text, std::move(data)});
}

// User data holding a text of its own (WINLIB's GwUDStr).
class TextUD : public GwUD {
 public:
  explicit TextUD(const std::string& t) { own_ = SCString(t); }
};

const FrameDescription* descriptionOf(long appl, GwCore* frame) {
  return frame ? FindFrameDescription(appl, frame->resource, frame->id()) : nullptr;
}

// The open application frame of a frame program (a frame without parent
// that a description names), or null.
GwCore* applicationFrame(long appl) {
  for (GwCore* f : Frames(appl))
    if (!f->closed && !f->parent() && descriptionOf(appl, f)) return f;
  return nullptr;
}

long runCallback(long appl, const std::string& name, GwCore* obj, const GwUD& ud) {
  GuiCallbackFn fn = name.empty() ? nullptr : GuiFindPrivateCallback(name.c_str(), appl);
  if (!fn) return -1;
  return fn(obj, nullptr, ud);
}

// The close request of the application; without a close callback the
// application frame is closed at once.
void closeRequest(long appl, GwCore* app) {
  const FrameDescription* d = descriptionOf(appl, app);
  long r = d ? runCallback(appl, d->close, app, GwUD()) : -1;
  trace(appl, "close request " + std::string(app->id()) + (r < 0 ? "" : " (" + d->close + ") -> " + std::to_string(r)),
        {{"op", "closerequest"}});
  if (r < 0) GuiCloseFrame(app->handle());
}

// A control of the application named by a step; reports a script error when
// there is none.
GwCore* stepControl(long appl, const ScriptStep& st) {
  GwCore* c = FindControl(appl, st.key);
  if (!c || !c->frame() || c->frame()->closed) {
    ScriptError(appl, st.line, "no control " + st.key + " on an open frame");
    return nullptr;
  }
  return c;
}

void typeInto(long appl, const ScriptStep& st) {
  GwCore* c = stepControl(appl, st);
  if (!c) return;
  if (c->bufferPos <= 0 || c->bufferLen <= 0) {
    ScriptError(appl, st.line, "control " + st.key + " is no field of the mask buffer");
    return;
  }
  SCString* buf = FindBuffer(appl, 255);
  if (!buf) {
    ScriptError(appl, st.line, "the program has no mask buffer (255) for " + st.key);
    return;
  }
  std::string v = st.text.substr(0, static_cast<size_t>(c->bufferLen));
  v.resize(static_cast<size_t>(c->bufferLen), ' ');
  std::string b = buf->str();
  size_t pos = static_cast<size_t>(c->bufferPos - 1);
  if (pos + v.size() > b.size()) {
    ScriptError(appl, st.line, "field " + st.key + " lies beyond the mask buffer");
    return;
  }
  b.replace(pos, v.size(), v);
  *buf = SCString(b);
  c->text = st.text;
  c->focus();
  trace(appl, "type " + st.key + " = \"" + st.text + "\"", {{"op", "type"}, {"control", st.key}});
}

void leaveField(long appl, const ScriptStep& st) {
  GwCore* c = stepControl(appl, st);
  if (!c) return;
  const FrameDescription* d = descriptionOf(appl, c->frame());
  c->focus();
  long r = d ? runCallback(appl, d->check, c, GwUD()) : -1;
  trace(appl, "leave " + st.key + " (field " + std::to_string(c->scanField) + ")" +
                  (r < 0 ? ": no check callback" : " -> " + std::to_string(r)),
        {{"op", "leave"}, {"control", st.key}});
}

void runAction(long appl, GwCore* obj, GwCore* frame, const std::string& action, int line) {
  const FrameDescription* d = descriptionOf(appl, frame);
  if (!d || d->action.empty()) {
    ScriptError(appl, line, "frame " + std::string(frame ? frame->id() : "?") + " has no action callback");
    return;
  }
  TextUD ud(action);
  long r = runCallback(appl, d->action, obj, ud);
  trace(appl, "action \"" + action + "\" on " + frame->id() + " -> " + std::to_string(r),
        {{"op", "action"}, {"frame", frame->id()}, {"action", action}});
}

// The newest open frame of appl that has an action callback.
GwCore* actionFrame(long appl) {
  auto frames = Frames(appl);
  for (auto it = frames.rbegin(); it != frames.rend(); ++it) {
    const FrameDescription* d = descriptionOf(appl, *it);
    if (!(*it)->closed && d && !d->action.empty()) return *it;
  }
  return nullptr;
}

void selectRows(long appl, const ScriptStep& st) {
  GwCore& list = Control(appl, st.key, GwCore::Kind::List);
  list.selected.clear();
  std::string rows;
  if (!st.none) {
    for (long r : st.rows) {
      if (r < 0 || r >= static_cast<long>(list.rows.size())) {
        ScriptError(appl, st.line, "list " + st.key + " has no row " + std::to_string(r) + " (" +
                                       std::to_string(list.rows.size()) + " rows)");
        continue;
      }
      list.selected.insert(r);
      rows += " " + std::to_string(r);
    }
  }
  trace(appl, "select " + st.key + (rows.empty() ? " none" : rows), {{"op", "select"}, {"control", st.key}});
}

}  // namespace

std::vector<FrameDescription> ParseFrameDescriptions(const std::string& textIn, const std::string& file,
                                                     std::vector<std::string>* errors) {
  std::vector<FrameDescription> out;
  std::istringstream in(textIn);
  std::string line;
  int no = 0;
  auto bad = [&](const std::string& what) {
    if (errors) errors->push_back(file + ":" + std::to_string(no) + ": " + what);
  };
  while (std::getline(in, line)) {
    ++no;
    size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    std::istringstream ls(line);
    std::vector<std::string> w;
    for (std::string t; ls >> t;) w.push_back(t);
    if (w.empty()) continue;
    std::string verb = text::Lower(w[0]);
    if (verb == "frame") {
      if (w.size() < 2 || w.size() % 2 != 0) {
        bad("frame needs a name and pairs of setting and value");
        continue;
      }
      FrameDescription d;
      d.name = w[1];
      bool ok = true;
      for (size_t i = 2; i + 1 < w.size(); i += 2) {
        std::string k = text::Lower(w[i]);
        if (k == "resource") d.resource = w[i + 1];
        else if (k == "create") d.create = w[i + 1];
        else if (k == "show") d.show = w[i + 1];
        else if (k == "close") d.close = w[i + 1];
        else if (k == "check") d.check = w[i + 1];
        else if (k == "action") d.action = w[i + 1];
        else {
          bad("unknown frame setting \"" + w[i] + "\"");
          ok = false;
        }
      }
      if (ok) out.push_back(std::move(d));
      else out.push_back(FrameDescription{});  // controls below go nowhere
      continue;
    }
    if (out.empty() || out.back().name.empty()) {
      bad("control line without a frame");
      continue;
    }
    FrameControl c;
    c.kind = verb;
    if (w.size() < 2) {
      bad(verb + " needs a name");
      continue;
    }
    c.name = w[1];
    if (verb == "field") {
      long pos = 0, len = 0;
      if (w.size() != 7 || !toLong(w[2], c.field) || c.field <= 0 || text::Lower(w[3]) != "pos" ||
          !toLong(w[4], pos) || pos <= 0 || text::Lower(w[5]) != "len" || !toLong(w[6], len) || len <= 0) {
        bad("field needs: field NAME NUMBER pos P len L");
        continue;
      }
      c.pos = pos;
      c.len = len;
    } else if (verb == "button") {
      if (w.size() != 4 || text::Lower(w[2]) != "action") {
        bad("button needs: button NAME action TEXT");
        continue;
      }
      c.action = w[3];
    } else if (verb == "list" || verb == "control") {
      if (w.size() != 2) {
        bad(verb + " takes a name only");
        continue;
      }
    } else {
      bad("unknown line \"" + w[0] + "\"");
      continue;
    }
    out.back().controls.push_back(std::move(c));
  }
  out.erase(std::remove_if(out.begin(), out.end(), [](const FrameDescription& d) { return d.name.empty(); }),
            out.end());
  return out;
}

const FrameDescription* FindFrameDescription(long appl, const std::string& resource, const std::string& name) {
  Application* a = ApplFind(appl ? appl : CurrentAppl());
  if (!a) return nullptr;
  auto cat = catalogOf(*a->company);
  auto it = cat->frames.find(key(resource, name));
  return it == cat->frames.end() ? nullptr : &it->second;
}

bool IsFrameProgram(long appl) { return applicationFrame(appl) != nullptr; }

long RunFrameSteps(long appl, long count) {
  GwCore* app = applicationFrame(appl);
  if (!app) return 0;
  ApplScope scope(appl);
  const long handle = app->handle();
  InputScript& sc = ScriptOf(appl);
  long n = 0;
  while (n < count && GuiFrameQueryFrameObject(handle) != nullptr) {
    const ScriptStep* st = sc.NextDialogStep();
    if (!st) break;
    ++n;
    switch (st->kind) {
      case ScriptStep::Kind::Type: typeInto(appl, *st); break;
      case ScriptStep::Kind::Leave: leaveField(appl, *st); break;
      case ScriptStep::Kind::Press:
        if (GwCore* c = stepControl(appl, *st)) {
          if (c->actionText.empty()) ScriptError(appl, st->line, "control " + st->key + " is no button");
          else runAction(appl, c, c->frame(), c->actionText, st->line);
        }
        break;
      case ScriptStep::Kind::Action: {
        GwCore* f = actionFrame(appl);
        if (!f) ScriptError(appl, st->line, "no open frame takes actions");
        else runAction(appl, f, f, st->text, st->line);
        break;
      }
      case ScriptStep::Kind::Select: selectRows(appl, *st); break;
      case ScriptStep::Kind::Close: closeRequest(appl, app); break;
      default:
        ScriptError(appl, st->line, std::string("\"") + ScriptKindName(st->kind) + "\" is no step of a frame program");
        break;
    }
    Yield();
  }
  return n;
}

void RunFrameProgram(long appl) {
  GwCore* app = applicationFrame(appl);
  if (!app) return;
  ApplScope scope(appl);
  long handle = app->handle();
  auto open = [&] { return GuiFrameQueryFrameObject(handle) != nullptr; };
  const FrameDescription* d = descriptionOf(appl, app);
  trace(appl, std::string("frame program ") + app->id() + " runs", {{"op", "run"}});
  if (d && !d->show.empty()) {
    long r = runCallback(appl, d->show, app, GwUD());
    trace(appl, "show " + std::string(app->id()) + " -> " + std::to_string(r), {{"op", "show"}});
  }
  Yield();
  while (open()) {
    if (RunFrameSteps(appl, 1) == 0) {
      closeRequest(appl, app);
      Yield();
      if (open()) GuiCloseFrame(handle);
      break;
    }
  }
  trace(appl, std::string("frame program ") + app->id() + " closed", {{"op", "end"}});
}

}  // namespace rt
