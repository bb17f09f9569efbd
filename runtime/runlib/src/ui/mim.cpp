// Headless masks and dialogs: mask definitions, dialog levels, field states,
// scripted events and field entries (interface: runlib/mim.h).
#include "runlib/mim.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include "../textutil.h"
#include "runlib/company.h"
#include "runlib/dd.h"
#include "runlib/gui.h"
#include "runlib/pgi.h"
#include "runlib/script.h"
#include "runlib/svc.h"

namespace rt {

namespace {

std::atomic<long> gMaskGeneration{1};

// After this many dialog calls without a script step left the run is stopped:
// a module that keeps asking would otherwise never end unattended.
constexpr long kExhaustedLimit = 1000;

bool toLong(const std::string& s, long& v) {
  if (s.empty()) return false;
  char* end = nullptr;
  long r = std::strtol(s.c_str(), &end, 10);
  if (!end || *end) return false;
  v = r;
  return true;
}

// The mask definitions of one company, keyed by normalised help id.
struct MaskCatalog {
  explicit MaskCatalog(Company& c) : company(c) { Load(); }
  Company& company;
  long generation = 0;
  std::map<std::string, std::shared_ptr<MaskDef>> masks;

  void LoadFolder(const fs::path& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(dir, ec))
      if (e.is_regular_file() && rt::text::Upper(e.path().extension().string()) == ".MASK") files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
      std::ifstream in(f, std::ios::binary);
      std::ostringstream ss;
      ss << in.rdbuf();
      std::vector<std::string> errors;
      for (auto& m : ParseMasks(ss.str(), f.filename().string(), &errors)) {
        std::string key = NormalizeHelpId(m.helpId);
        masks[key] = std::make_shared<MaskDef>(std::move(m));
      }
      for (const auto& e : errors) company.Capture({"mask-error", 0, e, {}});
    }
  }
  void Load() {
    generation = gMaskGeneration.load();
    masks.clear();
    LoadFolder(SourceRoot() / "data" / "masks");
    LoadFolder(company.root() / "masks");
  }
  std::shared_ptr<MaskDef> Find(const std::string& helpId) {
    if (generation != gMaskGeneration.load()) Load();
    auto it = masks.find(NormalizeHelpId(helpId));
    return it == masks.end() ? nullptr : it->second;
  }
};

struct Dialog {
  long level = 0;
  long code = 0;
  std::string helpId;
  std::shared_ptr<MaskDef> mask;
  std::map<long, int> states;
  std::set<long> scriptMarked;  // fields marked 2 by the last scripted step
  long field = 0, event = 0, third = 0, lastMode = 0;
};

struct MimState {
  std::map<long, Dialog> open;
  std::map<long, std::map<long, int>> prepared;
  std::map<long, long> hide;
  long multiSelect = 1;
  long exhaustedCalls = 0;
  long refreshes = 0, scrolls = 0;
};

MimState* mimState(long appl) {
  Application* a = ApplFind(appl ? appl : CurrentAppl());
  return a ? &a->State<MimState>() : nullptr;
}

void capture(long appl, const std::string& text, std::map<std::string, std::string> data) {
  if (Application* a = ApplFind(appl)) a->company->Capture({"dialog", appl, text, std::move(data)});
}

const MaskField* maskField(const Dialog& d, long field) {
  if (!d.mask) return nullptr;
  auto it = d.mask->fields.find(field);
  return it == d.mask->fields.end() ? nullptr : &it->second;
}

bool fieldKnown(const Dialog& d, long field) {
  return !d.mask || d.mask->fields.empty() || d.mask->fields.count(field) > 0;
}

// Where an entry goes: buffer, position and length; the field it belongs to
// (-1 none). False with why when it cannot be placed.
bool placeEntry(const Dialog& d, const ScriptEntry& e, long& buffer, long& pos, long& len, long& field,
                std::string& why) {
  field = -1;
  if (e.byField) {
    field = e.field;
    if (const MaskField* f = maskField(d, e.field)) {
      buffer = f->buffer;
      pos = f->pos;
      len = f->len;
      if (pos <= 0) {
        pos = DDp(f->rt, f->rtField, 1);
        len = DDl(f->rt, f->rtField, 1);
        if (pos <= 0) {
          why = "field " + std::to_string(e.field) + " of mask " + d.helpId + ": record type " +
                std::to_string(f->rt) + " has no field " + std::to_string(f->rtField);
          return false;
        }
      }
    } else if (e.field >= 1000) {
      long r = e.field / 1000, f = e.field % 1000;
      buffer = r;
      pos = DDp(r, f, 1);
      len = DDl(r, f, 1);
      if (pos <= 0) {
        why = "field " + std::to_string(e.field) + ": record type " + std::to_string(r) + " has no field " +
              std::to_string(f);
        return false;
      }
    } else {
      why = "field " + std::to_string(e.field) + " is not defined for mask " + d.helpId;
      return false;
    }
    if (e.len >= 0) len = e.len;
    return true;
  }
  buffer = e.buffer;
  pos = e.pos;
  len = e.len >= 0 ? e.len : static_cast<long>(e.value.size());
  // The mask field that covers the position, if any.
  if (d.mask) {
    for (const auto& [n, f] : d.mask->fields) {
      if (f.buffer == buffer && f.pos > 0 && pos >= f.pos && pos < f.pos + f.len) {
        field = n;
        break;
      }
    }
  }
  return true;
}

void applyEntries(long appl, Dialog& d, const ScriptStep& st, long& lastField, std::string& log) {
  for (const auto& e : st.entries) {
    long buffer = 255, pos = 0, len = 0, field = -1;
    std::string why;
    if (!placeEntry(d, e, buffer, pos, len, field, why)) {
      ScriptError(appl, st.line, why);
      continue;
    }
    if (field >= 0) {
      auto it = d.states.find(field);
      if (it != d.states.end() && it->second == 1) {
        ScriptError(appl, st.line, "field " + std::to_string(field) + " of mask " + d.helpId +
                                       " is protected; entry \"" + e.value + "\" refused");
        continue;
      }
    }
    SCString* buf = FindBuffer(appl, buffer);
    if (!buf) {
      ScriptError(appl, st.line, "buffer " + std::to_string(buffer) + " is not registered (entry \"" + e.value +
                                     "\")");
      continue;
    }
    // Clipped to the buffer before anything is written or sized: a length or
    // position far beyond the buffer (up to the largest number the script
    // can hold) only reports, and no sum of them can overflow.
    std::string& s = buf->str();
    const std::string& v = e.value;
    size_t size = s.size();
    size_t start = pos > 0 ? static_cast<size_t>(pos - 1) : size;
    size_t want = len > 0 ? static_cast<size_t>(len) : 0;
    bool fits = pos > 0 && start <= size && want <= size - start;
    size_t n = start < size ? std::min(want, size - start) : 0;
    for (size_t i = 0; i < n; ++i) s[start + i] = i < v.size() ? v[i] : ' ';
    if (!fits)
      ScriptError(appl, st.line, "entry at position " + std::to_string(pos) + " of buffer " + std::to_string(buffer) +
                                     " reaches beyond its end (" + std::to_string(s.size()) + " characters)");
    if (field >= 0) {
      int& state = d.states[field];
      if (state == 0) {
        state = 2;
        d.scriptMarked.insert(field);
      }
      if (e.byField) lastField = field;
    }
    log += (log.empty() ? "" : " ") + (e.byField ? std::to_string(e.field) : "@" + std::to_string(buffer) + "." +
                                                                                 std::to_string(pos)) +
           "=\"" + e.value + "\"";
  }
}

void applySelect(long appl, const ScriptStep& st) {
  GwCore& list = Control(appl, st.key, GwCore::Kind::List);
  list.selected.clear();
  if (st.none) return;
  for (long r : st.rows) {
    if (r >= static_cast<long>(list.rows.size())) {
      ScriptError(appl, st.line, "list " + st.key + " has no row " + std::to_string(r) + " (" +
                                     std::to_string(list.rows.size()) + " rows)");
      continue;
    }
    list.selected.insert(r);
  }
}

template <class T>
void put(T* p, long v) {
  if (p) *p = static_cast<T>(v);
}

// Delivers the next scripted step to dialog d opened with begin code k.
template <class T>
long deliver(long appl, MimState& ms, Dialog& d, long k, T* outField, T* outEvent, T* outThird,
             std::map<std::string, std::string>& data) {
  // The marks of the previous step are dropped (unless the module set them).
  for (long f : d.scriptMarked) {
    auto it = d.states.find(f);
    if (it != d.states.end() && it->second == 2) it->second = 0;
  }
  d.scriptMarked.clear();
  // A program that started another with "goto" (or a closing system) ends
  // after the event it was handling.
  if (Application* app = ApplFind(appl); app && app->endRequested) {
    data["result"] = "ended";
    capture(appl, "dialog " + d.helpId + ": program end requested", data);
    Escape("program end requested", 0);
  }
  InputScript& sc = ScriptOf(appl);
  long lastField = 0;
  std::string entries;
  for (;;) {
    const ScriptStep* st = sc.NextDialogStep();
    if (!st) {
      if (++ms.exhaustedCalls > kExhaustedLimit) {
        std::string why = "the input script has no step left and the dialog " + d.helpId + " keeps asking (" +
                          std::to_string(kExhaustedLimit) + " calls)";
        ScriptError(appl, 0, why);
        SetMimError(appl, why);
        Escape(why, 3);
      }
      data["result"] = "completed";
      data["why"] = "script exhausted";
      return k;
    }
    switch (st->kind) {
      case ScriptStep::Kind::Enter:
        applyEntries(appl, d, *st, lastField, entries);
        continue;
      case ScriptStep::Kind::Select:
        applySelect(appl, *st);
        continue;
      case ScriptStep::Kind::Rows:
        ms.multiSelect = st->code;
        continue;
      case ScriptStep::Kind::End:
        if (st->level && st->level != d.level)
          ScriptError(appl, st->line, "\"end\" for level " + std::to_string(st->level) + " reached dialog " +
                                          d.helpId + " at level " + std::to_string(d.level));
        data["result"] = "completed";
        if (!entries.empty()) data["entries"] = entries;
        return k;
      case ScriptStep::Kind::Event: {
        if (st->level && st->level != d.level)
          ScriptError(appl, st->line, "event " + std::to_string(st->code) + " for level " + std::to_string(st->level) +
                                          " reached dialog " + d.helpId + " at level " + std::to_string(d.level));
        applyEntries(appl, d, *st, lastField, entries);
        d.event = st->code;
        d.field = st->field >= 0 ? st->field : lastField;
        d.third = st->third;
        put(outField, d.field);
        put(outEvent, d.event);
        put(outThird, d.third);
        data["result"] = "event";
        data["event"] = std::to_string(d.event);
        data["field"] = std::to_string(d.field);
        if (d.third) data["third"] = std::to_string(d.third);
        if (!entries.empty()) data["entries"] = entries;
        return k + 1;
      }
      default:
        continue;
    }
  }
}

template <class T>
long beginDialog(long appl, long code, long field, long event, const char* helpId, T* outField, T* outEvent,
                 T* outThird) {
  long a = appl ? appl : CurrentAppl();
  MimState* ms = mimState(a);
  if (!ms) return -1;
  std::string hid = helpId ? helpId : "";
  std::map<std::string, std::string> data{{"op", "begin"}, {"help", hid}, {"code", std::to_string(code)}};
  if (code == 1) {
    // Draw only: the mask shows the buffers; nothing is asked.
    data["result"] = "drawn";
    capture(a, "draw " + hid, data);
    return 1;
  }
  if (code < 2 || (code + 1) % 3 != 0) {
    std::string why = "begin code " + std::to_string(code) + " is not a dialog code";
    SetMimError(a, why);
    data["result"] = "error";
    capture(a, "begin " + hid + ": " + why, data);
    return -1;
  }
  long level = (code + 1) / 3;
  std::shared_ptr<MaskDef> mask;
  if (!hid.empty()) {
    MaskCatalog& cat = ApplGet(a).company->Service<MaskCatalog>();
    mask = cat.Find(hid);
  }
  if (mask && !mask->error.empty()) {
    SetMimError(a, mask->error);
    data["result"] = "error";
    capture(a, "begin " + hid + ": " + mask->error, data);
    return -1;
  }
  Dialog d;
  d.level = level;
  d.code = code;
  d.helpId = hid;
  d.mask = mask;
  d.field = field;
  d.event = event;
  if (mask)
    for (const auto& [n, f] : mask->fields)
      if (f.state) d.states[n] = f.state;
  auto pit = ms->prepared.find(level);
  if (pit != ms->prepared.end()) {
    for (const auto& [f, s] : pit->second) d.states[f] = s;
    ms->prepared.erase(pit);
  }
  ms->open[level] = std::move(d);
  Dialog& dl = ms->open[level];
  DialogFrame(a, level, hid);
  data["level"] = std::to_string(level);
  long rc = deliver(a, *ms, dl, code, outField, outEvent, outThird, data);
  std::string text = "begin " + hid + " (level " + std::to_string(level) + ")";
  text += rc == code + 1 ? " -> event " + data["event"] + " field " + data["field"] : " -> completed";
  capture(a, text, data);
  return rc;
}

template <class T>
long continueDialog(long appl, long code, long mode, long, long, T* outField, T* outEvent, T* outThird) {
  long a = appl ? appl : CurrentAppl();
  MimState* ms = mimState(a);
  if (!ms) return -1;
  std::map<std::string, std::string> data{{"op", "continue"}, {"code", std::to_string(code)},
                                          {"mode", std::to_string(mode)}};
  long level = code / 3;
  auto it = code >= 3 && code % 3 == 0 ? ms->open.find(level) : ms->open.end();
  if (it == ms->open.end()) {
    std::string why = "continue code " + std::to_string(code) + ": no dialog open at level " + std::to_string(level);
    SetMimError(a, why);
    data["result"] = "error";
    capture(a, why, data);
    return -1;
  }
  Dialog& d = it->second;
  d.lastMode = mode;
  data["help"] = d.helpId;
  data["level"] = std::to_string(level);
  long rc = deliver(a, *ms, d, code - 1, outField, outEvent, outThird, data);
  std::string text = "continue " + d.helpId + " mode " + std::to_string(mode);
  text += rc == code ? " -> event " + data["event"] + " field " + data["field"] : " -> completed";
  capture(a, text, data);
  return rc;
}

}  // namespace

std::string NormalizeHelpId(const std::string& helpId) {
  std::string s;
  for (char c : helpId)
    if (c != ' ' && c != '\0' && c != '\t') s += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  size_t hh = s.find("##");
  if (hh != std::string::npos) s.resize(hh + 2);
  return s;
}

std::vector<MaskDef> ParseMasks(const std::string& text, const std::string& file, std::vector<std::string>* errors) {
  std::vector<MaskDef> out;
  std::istringstream in(text);
  std::string line;
  int no = 0;
  auto fail = [&](const std::string& what) {
    std::string e = file + ":" + std::to_string(no) + ": " + what;
    if (errors) errors->push_back(e);
    if (!out.empty() && out.back().error.empty()) out.back().error = e;
  };
  while (std::getline(in, line)) {
    ++no;
    size_t hash = line.find('#');
    // "#" inside a help id ("H:SLSDOC,1#xx##") is no comment: comments start a line.
    size_t b = line.find_first_not_of(" \t\r");
    if (b == std::string::npos || line[b] == '#') continue;
    (void)hash;
    std::istringstream ls(line);
    std::vector<std::string> tk;
    std::string w;
    while (ls >> w) tk.push_back(w);
    std::string verb = rt::text::Upper(tk[0]);
    if (verb == "MASK") {
      MaskDef m;
      m.file = file;
      m.line = no;
      if (tk.size() != 2) {
        out.push_back(m);
        fail("\"mask\" needs exactly one help id");
        continue;
      }
      m.helpId = tk[1];
      out.push_back(std::move(m));
      continue;
    }
    if (verb == "FIELD") {
      if (out.empty()) {
        if (errors) errors->push_back(file + ":" + std::to_string(no) + ": \"field\" before the first \"mask\"");
        continue;
      }
      MaskField f;
      f.line = no;
      bool hasPos = false, hasLen = false, hasRt = false, hasField = false, hasBuffer = false;
      if (tk.size() < 2 || !toLong(tk[1], f.number) || f.number < 0) {
        fail("\"field\" needs a field number");
        continue;
      }
      bool bad = false;
      for (size_t i = 2; i < tk.size() && !bad; i += 2) {
        std::string k = rt::text::Upper(tk[i]);
        if (i + 1 >= tk.size()) {
          fail("\"" + tk[i] + "\" needs a value");
          bad = true;
          break;
        }
        const std::string& v = tk[i + 1];
        long n = 0;
        if (k == "NAME") {
          f.control = v;
          continue;
        }
        if (!toLong(v, n)) {
          fail("\"" + tk[i] + "\" needs a number, not \"" + v + "\"");
          bad = true;
          break;
        }
        if (k == "BUFFER") f.buffer = n, hasBuffer = true;
        else if (k == "POS") f.pos = n, hasPos = true;
        else if (k == "LEN") f.len = n, hasLen = true;
        else if (k == "RT") f.rt = n, hasRt = true;
        else if (k == "FIELD") f.rtField = n, hasField = true;
        else if (k == "FLAG") f.state = static_cast<int>(n);
        else {
          fail("unknown word \"" + tk[i] + "\"");
          bad = true;
        }
      }
      if (bad) continue;
      if (hasPos != hasLen) {
        fail("field " + std::to_string(f.number) + ": \"pos\" and \"len\" go together");
        continue;
      }
      if (hasPos && (f.pos < 1 || f.len < 1)) {
        fail("field " + std::to_string(f.number) + ": position and length must be positive");
        continue;
      }
      if (hasPos && (hasRt || hasField)) {
        fail("field " + std::to_string(f.number) + ": give either pos/len or rt/field");
        continue;
      }
      if (!hasPos && !hasField) {
        fail("field " + std::to_string(f.number) + ": needs pos/len or a dictionary field");
        continue;
      }
      if (hasField && !hasRt) {
        f.rt = hasBuffer ? (f.buffer < 1000 ? f.buffer : f.buffer % 1000) : 0;
        if (f.rt == 0 || !hasBuffer) {
          fail("field " + std::to_string(f.number) + ": a dictionary field needs its record type (rt or buffer)");
          continue;
        }
      }
      if (f.state < 0 || f.state > 2) {
        fail("field " + std::to_string(f.number) + ": flag must be 0, 1 or 2");
        continue;
      }
      if (out.back().fields.count(f.number)) {
        fail("field " + std::to_string(f.number) + " defined twice");
        continue;
      }
      out.back().fields[f.number] = f;
      continue;
    }
    fail("unknown line \"" + tk[0] + "\"");
  }
  return out;
}

const MaskDef* FindMask(long appl, const std::string& helpId) {
  Application* a = ApplFind(appl ? appl : CurrentAppl());
  if (!a) return nullptr;
  auto m = a->company->Service<MaskCatalog>().Find(helpId);
  return m.get();
}

void FlushMasks() { ++gMaskGeneration; }

std::vector<DialogInfo> OpenDialogs(long appl) {
  std::vector<DialogInfo> out;
  MimState* ms = mimState(appl);
  if (!ms) return out;
  for (const auto& [lvl, d] : ms->open)
    out.push_back({lvl, d.code, d.helpId, d.field, d.event, d.third, d.lastMode});
  return out;
}

int FieldState(long appl, long level, long field) {
  MimState* ms = mimState(appl);
  if (!ms) return -1;
  auto it = ms->open.find(level);
  if (it == ms->open.end()) return -1;
  auto f = it->second.states.find(field);
  return f == it->second.states.end() ? 0 : f->second;
}

long HideState(long appl, long area) {
  MimState* ms = mimState(appl);
  if (!ms) return 0;
  auto it = ms->hide.find(area);
  return it == ms->hide.end() ? 0 : it->second;
}

}  // namespace rt

using rt::MimState;

long MimBeginDialog(long appl, long code, long field, long event, const char* helpId, long* outField,
                    long* outEvent, long* outThird, const char*, long, long) {
  return rt::beginDialog(appl, code, field, event, helpId, outField, outEvent, outThird);
}
long MimBeginDialog(long appl, long code, long field, long event, const char* helpId, int* outField,
                    int* outEvent, int* outThird, const char*, long, long) {
  return rt::beginDialog(appl, code, field, event, helpId, outField, outEvent, outThird);
}
long MimContinueDialog(long appl, long code, long mode, long field, long event, long* outField, long* outEvent,
                       long* outThird) {
  return rt::continueDialog(appl, code, mode, field, event, outField, outEvent, outThird);
}
long MimContinueDialog(long appl, long code, long mode, long field, long event, int* outField, int* outEvent,
                       int* outThird) {
  return rt::continueDialog(appl, code, mode, field, event, outField, outEvent, outThird);
}
long MimContinueDialog(long appl, long code, long field, long event, long* outField, long* outEvent,
                       long* outThird) {
  return rt::continueDialog(appl, code, 1, field, event, outField, outEvent, outThird);
}
long MimContinueDialog(long appl, long code, long field, long event, int* outField, int* outEvent, int* outThird) {
  return rt::continueDialog(appl, code, 1, field, event, outField, outEvent, outThird);
}

long MimDestroyDialog(long appl, long level, long mode, long) {
  long a = appl ? appl : rt::CurrentAppl();
  rt::MimState* ms = rt::mimState(a);
  if (!ms) return 0;
  auto it = ms->open.find(level);
  if (it == ms->open.end()) return 0;
  std::string hid = it->second.helpId;
  ms->open.erase(it);
  rt::CloseDialogFrame(a, level);
  rt::capture(a, "destroy " + hid + " (level " + std::to_string(level) + ")",
              {{"op", "destroy"}, {"help", hid}, {"level", std::to_string(level)}, {"mode", std::to_string(mode)}});
  return 0;
}

// Redraws and scrolls change nothing a headless run could show; they are
// counted (long runs page through lists thousands of times).
long MimRefreshDialog(long appl, long, long, const char*) {
  if (rt::MimState* ms = rt::mimState(appl)) ++ms->refreshes;
  return 0;
}

long MimSetHideState(long appl, long area, long state) {
  rt::MimState* ms = rt::mimState(appl);
  if (!ms) return 0;
  ms->hide[area] = state;
  return 0;
}

long MimQueryActiveFrame(long appl, long* frame) {
  long a = appl ? appl : rt::CurrentAppl();
  if (frame) *frame = 0;
  rt::MimState* ms = rt::mimState(a);
  if (!ms || ms->open.empty()) return 0;
  const auto& [level, d] = *ms->open.rbegin();
  if (frame) *frame = rt::DialogFrame(a, level, d.helpId);
  return 0;
}
long MimQueryActiveFrame(long appl, long& frame) { return MimQueryActiveFrame(appl, &frame); }

namespace {
template <class T>
long entryFieldFlag(long appl, long level, long op, long field, long flag, T* result) {
  rt::MimState* ms = rt::mimState(appl);
  if (!ms) return 0;
  auto it = ms->open.find(level);
  if (it == ms->open.end() || !rt::fieldKnown(it->second, field)) return 0;
  rt::Dialog& d = it->second;
  int& state = d.states[field];
  switch (op) {
    case 0:
      if (result) *result = static_cast<T>(state);
      return level;
    case 1:
      state = static_cast<int>(flag);
      d.scriptMarked.erase(field);
      break;
    case 2:
      if (flag == 0 || state == flag) state = 0;
      d.scriptMarked.erase(field);
      break;
    default:
      return 0;
  }
  if (result) *result = static_cast<T>(level);
  return level;
}

template <class T>
long prepareFieldFlag(long appl, long level, long field, long flag, T* result) {
  rt::MimState* ms = rt::mimState(appl);
  if (!ms || level < 1) return 0;
  auto it = ms->open.find(level);
  if (it != ms->open.end() && !rt::fieldKnown(it->second, field)) return 0;
  auto& p = ms->prepared[level];
  auto old = p.find(field);
  if (result) *result = static_cast<T>(old == p.end() ? 0 : old->second);
  p[field] = static_cast<int>(flag);
  return level;
}
}  // namespace

long MimEntryFieldFlag(long appl, long level, long op, long field, long flag, long* result) {
  return entryFieldFlag(appl, level, op, field, flag, result);
}
long MimEntryFieldFlag(long appl, long level, long op, long field, long flag, int* result) {
  return entryFieldFlag(appl, level, op, field, flag, result);
}
long MimPrepareEntryFieldFlag(long appl, long level, long field, long flag, long* result) {
  return prepareFieldFlag(appl, level, field, flag, result);
}
long MimPrepareEntryFieldFlag(long appl, long level, long field, long flag, int* result) {
  return prepareFieldFlag(appl, level, field, flag, result);
}

long MimScrollLB(long appl, long, long, long, long) {
  if (rt::MimState* ms = rt::mimState(appl)) ++ms->scrolls;
  return 0;
}

long MimScrollMultiSelectAction(long appl, long) {
  rt::MimState* ms = rt::mimState(appl);
  if (!ms) return 0;
  return std::min<long>(ms->multiSelect, 2);
}
