// The box engine and the box-like services: message, question, confirmation,
// error and timer boxes, choices, function menus, the cancel box, rights,
// frame titles and hints (interface: runlib/svc.h).
#include "boxes.h"

#include <algorithm>
#include <mutex>

#include "../textutil.h"
#include "runlib/company.h"
#include "runlib/dbs.h"
#include "runlib/globals.h"
#include "runlib/gui.h"
#include "runlib/ini.h"
#include "runlib/msg.h"
#include "runlib/script.h"
#include "runlib/svc.h"

namespace rt::ui {

namespace {

std::string join(const std::vector<std::string>& v, const char* sep) {
  std::string s;
  for (size_t i = 0; i < v.size(); ++i) s += (i ? sep : "") + v[i];
  return s;
}

std::string joinLongs(const std::vector<long>& v) {
  std::string s;
  for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + std::to_string(v[i]);
  return s;
}

std::string fillPercent(const std::string& text, const std::vector<std::string>& params) {
  std::string out;
  size_t p = 0;
  for (char c : text) {
    if (c == '%') out += p < params.size() ? params[p++] : std::string();
    else out += c;
  }
  return out;
}

}  // namespace

bool ResolveMessage(long appl, const std::string& key, const std::vector<std::string>& params, std::string& text) {
  std::string raw;
  if (!rt::FindMessage(appl, key, raw)) {
    text.clear();
    return false;
  }
  if (raw.find('@') == std::string::npos && raw.find('%') != std::string::npos) text = fillPercent(raw, params);
  else text = rt::FillPlaceholders(raw, params);
  // Catalogue texts are padded to their field: the shown text ends at its last character.
  text = rt::text::TrimPadding(std::move(text));
  return true;
}

long ShowBox(BoxRequest& r) {
  if (r.appl == 0) r.appl = CurrentAppl();
  if (r.text.empty() && !r.key.empty()) {
    if (!ResolveMessage(r.appl, r.key, r.params, r.text)) {
      r.text = "Message " + r.key + " not found";
      if (!r.params.empty()) r.text += " (" + join(r.params, ", ") + ")";
    }
  }
  long answer = 0;
  std::string how = "notice";
  Application* app = ApplFind(r.appl);
  InputScript* sc = app ? &ScriptOf(r.appl) : nullptr;
  if (r.answerKind != ScriptStep::Kind::Box) {
    answer = r.noAnswer;
    how = "default";
    if (sc) {
      if (const ScriptStep* st = sc->Take(r.answerKind)) {
        answer = st->code;
        how = "script";
      }
    }
  } else if (r.offered.size() == 1 && !r.alwaysAsk) {
    answer = r.offered.front();
    how = "only answer";
  } else if (!r.offered.empty() || r.alwaysAsk) {
    answer = r.noAnswer;
    how = "no answer in script";
    if (sc) {
      if (const ScriptStep* st = sc->TakeBox(r.key)) {
        bool ok = st->code == -1 || r.offered.empty() ||
                  std::find(r.offered.begin(), r.offered.end(), st->code) != r.offered.end();
        if (ok) {
          answer = st->code;
          how = "script";
        } else {
          ScriptError(r.appl, st->line,
                      "box " + (r.key.empty() ? std::string("\"") + r.text + "\"" : r.key) + " does not offer answer " +
                          std::to_string(st->code) + " (offered " + joinLongs(r.offered) + ")");
        }
      }
    }
  }
  if (app) {
    std::map<std::string, std::string> d{{"key", r.key},
                                         {"params", join(r.params, "|")},
                                         {"source", r.source},
                                         {"offered", joinLongs(r.offered)},
                                         {"answer", std::to_string(answer)},
                                         {"answered", how}};
    if (!r.title.empty()) d["title"] = r.title;
    app->company->Capture({"box", r.appl, r.text, std::move(d)});
  }
  return answer;
}

}  // namespace rt::ui

// ---------------------------------------------------------------- services

namespace {

using rt::ui::BoxRequest;
using rt::ui::ShowBox;

using rt::text::TrimPadding;
using rt::text::Upper;

std::string trim(std::string s) {
  s = TrimPadding(std::move(s));
  size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? "" : s.substr(b);
}

long applOf(long appl) { return appl ? appl : rt::CurrentAppl(); }

// The answers a request offers: its box-mode words up to the first 0.
std::vector<long> offeredOf(EAInteraction& rq, int words) {
  std::vector<long> v;
  for (int i = 0; i < words; ++i) {
    long w = rq.Modus(i);
    if (w == 0) break;
    v.push_back(w);
  }
  return v;
}

std::string keyOf(const EAInteraction& rq) { return trim(rq.sMeldung.str()); }

// Box text of a request: catalogue message, else the key field as text.
void fillFromRequest(BoxRequest& b, const EAInteraction& rq) {
  b.appl = applOf(rq.appl);
  b.params = rt::InteractionParams(rq);
  std::string k = keyOf(rq);
  std::string raw;
  if (rt::IsMessageKey(k) || rt::FindMessage(b.appl, k, raw)) {
    b.key = k;
  } else {
    b.text = k;
  }
}

struct SvcState {
  std::string version;
  std::string lastMimError;
  long cancelBoxOpen = 0;
};

SvcState* svcState(long appl) {
  rt::Application* a = rt::ApplFind(applOf(appl));
  return a ? &a->State<SvcState>() : nullptr;
}

std::mutex gSinkMu;
void (*gSink)(long, long, const std::string&) = nullptr;

std::mutex gStkMu;
std::vector<rt::StkpstAnswer> gStk;

bool iniList(const char* section, const char* key, const std::string& value) {
  SCString v;
  if (IniQueryValue(section, key, v) != 0) return false;
  std::string list = v.str();
  std::string want = Upper(trim(value));
  size_t p = 0;
  while (p <= list.size()) {
    size_t c = list.find(',', p);
    std::string item = Upper(trim(list.substr(p, c == std::string::npos ? std::string::npos : c - p)));
    if (item == "*" || (!item.empty() && item == want)) return true;
    if (c == std::string::npos) break;
    p = c + 1;
  }
  return false;
}

}  // namespace

long& EAInteraction::Modus(int i) {
  switch (i) {
    case 0: return lTyp;
    case 1: return lDefault;
    case 2: return lFlag;
    case 3: return lModus4;
    default: return lModus5;
  }
}

namespace rt {

std::vector<std::string> InteractionParams(const EAInteraction& rq) {
  const SCString* f[5] = {&rq.sPar1, &rq.sPar2, &rq.sPar3, &rq.sPar4, &rq.sPar5};
  std::vector<std::string> own(5);
  std::vector<bool> set(5, false);
  for (int i = 0; i < 5; ++i) {
    const std::string& s = f[i]->str();
    size_t at = s.find('@');
    own[i] = at == std::string::npos ? TrimPadding(s) : s.substr(0, at);
    set[i] = at != std::string::npos || !trim(s).empty();
  }
  // Further "@"-ended parts of field 1 fill the parameters whose own field is blank.
  std::vector<std::string> extra;
  const std::string& p1 = rq.sPar1.str();
  size_t at = p1.find('@');
  while (at != std::string::npos) {
    size_t next = p1.find('@', at + 1);
    if (next == std::string::npos) break;
    extra.push_back(p1.substr(at + 1, next - at - 1));
    at = next;
  }
  std::vector<std::string> out;
  out.push_back(own[0]);
  size_t e = 0;
  for (int i = 1; i < 5; ++i) {
    if (set[i]) out.push_back(own[i]);
    else if (e < extra.size()) out.push_back(extra[e++]);
    else out.push_back("");
  }
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

void SetMimError(long appl, const std::string& text) {
  if (SvcState* s = svcState(appl)) s->lastMimError = text;
}

std::string LastMimError(long appl) {
  SvcState* s = svcState(appl);
  return s ? s->lastMimError : "";
}

void SetProgressSink(void (*sink)(long, long, const std::string&)) {
  std::lock_guard<std::mutex> g(gSinkMu);
  gSink = sink;
}

void QueueStkpstAnswer(const StkpstAnswer& a) {
  std::lock_guard<std::mutex> g(gStkMu);
  gStk.push_back(a);
}

void ClearStkpstAnswers() {
  std::lock_guard<std::mutex> g(gStkMu);
  gStk.clear();
}

// Used by the stock-posting stand-in.
bool TakeQueuedStkpstAnswer(StkpstAnswer& a) {
  std::lock_guard<std::mutex> g(gStkMu);
  if (gStk.empty()) return false;
  a = gStk.front();
  gStk.erase(gStk.begin());
  return true;
}

}  // namespace rt

// ---- message boxes ----

long SvcMessageBox(EAInteraction& rq, long kind, const char*, const char*) {
  BoxRequest b;
  fillFromRequest(b, rq);
  b.source = "SvcMessageBox";
  // All five words: a question may offer four answers and its closing 0.
  b.offered = offeredOf(rq, 5);
  b.noAnswer = -1;
  (void)kind;
  rq.lAntwort = ShowBox(b);
  return rq.lAntwort;
}
long SvcMessageBox(EAInteraction* rq, long kind, const char* t1, const char* t2) {
  return rq ? SvcMessageBox(*rq, kind, t1, t2) : -1;
}

long SvcMessageBox(long appl, const char* textOrKey, long kind) {
  BoxRequest b;
  b.appl = applOf(appl);
  b.source = "SvcMessageBox";
  std::string t = textOrKey ? textOrKey : "";
  std::string k = trim(t);
  std::string raw;
  if (rt::IsMessageKey(k) && rt::FindMessage(b.appl, k, raw)) b.key = k;
  else b.text = t;
  switch (kind) {
    case 1: b.offered = {1, 2}; break;
    case 2: b.offered = {2, 1}; break;
    case 4: b.offered = {1, 2, 3}; break;
    case 6: b.offered = {101, 0}; b.noAnswer = 0; break;
    default: break;
  }
  return ShowBox(b);
}

long SvcConfirmBox(EAInteraction& rq) {
  BoxRequest b;
  fillFromRequest(b, rq);
  b.source = "SvcConfirmBox";
  rq.lAntwort = ShowBox(b);
  return rq.lAntwort;
}
long SvcConfirmBox(EAInteraction* rq) { return rq ? SvcConfirmBox(*rq) : 0; }

long SvcConfirmBox(const char* key, long appl) {
  BoxRequest b;
  b.appl = applOf(appl);
  b.source = "SvcConfirmBox";
  std::string k = trim(key ? key : "");
  std::string raw;
  if (rt::IsMessageKey(k) || rt::FindMessage(b.appl, k, raw)) b.key = k;
  else b.text = key ? key : "";
  return ShowBox(b);
}

long SvcMsgBox(long appl, const char* key, const char* p1, const char* p2, const char* p3, const char* p4,
               const char* p5, long) {
  BoxRequest b;
  b.appl = applOf(appl);
  b.source = "SvcMsgBox";
  b.key = trim(key ? key : "");
  for (const char* p : {p1, p2, p3, p4, p5}) {
    if (!p) break;
    b.params.push_back(p);
  }
  while (!b.params.empty() && b.params.back().empty()) b.params.pop_back();
  ShowBox(b);
  return 0;
}

long SvcTimerBox(EAInteraction& rq, long) {
  BoxRequest b;
  fillFromRequest(b, rq);
  b.source = "SvcTimerBox";
  rq.lAntwort = ShowBox(b);
  return 0;
}
long SvcTimerBox(EAInteraction* rq, long s) { return rq ? SvcTimerBox(*rq, s) : 0; }

long SvcCheckChoice(EAInteraction& rq) {
  long appl = applOf(rq.appl);
  std::vector<long> offered = offeredOf(rq, 5);
  std::string typed = trim(rq.sAuswahl.str());
  long answer = 0;
  std::string how = "typed";
  rt::Application* app = rt::ApplFind(appl);
  const rt::ScriptStep* st = app ? rt::ScriptOf(appl).Take(rt::ScriptStep::Kind::Choice) : nullptr;
  if (st) {
    how = "script";
    if (st->none) answer = -1;
    else if (std::find(offered.begin(), offered.end(), st->code) != offered.end()) answer = st->code;
  } else if (!typed.empty()) {
    char* end = nullptr;
    long n = std::strtol(typed.c_str(), &end, 10);
    if (end && !*end && std::find(offered.begin(), offered.end(), n) != offered.end()) {
      answer = n;
    } else {
      for (long o : offered) {
        SCString chars;
        if (IniQueryValue("CHOICES", std::to_string(o).c_str(), chars) == 0 &&
            Upper(chars.str()).find(Upper(typed)) != std::string::npos) {
          answer = o;
          break;
        }
      }
    }
  }
  rq.lAntwort = answer;
  if (app) {
    std::string offeredText;
    for (size_t i = 0; i < offered.size(); ++i) offeredText += (i ? "," : "") + std::to_string(offered[i]);
    app->company->Capture({"choice", appl, typed,
                           {{"offered", offeredText}, {"answer", std::to_string(answer)}, {"answered", how}}});
  }
  return answer;
}
long SvcCheckChoice(EAInteraction* rq) { return rq ? SvcCheckChoice(*rq) : 0; }

// ---- error boxes ----

namespace {
std::string sysErrorText(long status) {
  std::string t = "Systemfehler " + std::to_string(status);
  long call = DbsSysQueryAktDbsCall();
  if (call) t += " (" + rt::DbsCallName(call) + ", Satzart " + std::to_string(DbsSysQueryAktTable()) + ")";
  return t;
}

std::string dbErrorText(long status) {
  std::string t = "Datenbankfehler " + std::to_string(status);
  if (status >= 40 && status <= 44) t += ": Satz oder Tabelle von einem anderen Benutzer gesperrt";
  long table = DbsSysQueryAktTable();
  if (table) t += " (Satzart " + std::to_string(table) + ")";
  return t;
}

// Shows the error box of a request (its status as the parameter); the answer
// the script gives, else 0.
template <class Rq>
long errorBox(Rq& rq, const char* source, std::string text, rt::ScriptStep::Kind kind) {
  BoxRequest b;
  b.appl = applOf(rq.appl);
  b.source = source;
  b.text = std::move(text);
  b.params = {std::to_string(rq.lFehler)};
  b.answerKind = kind;
  b.noAnswer = 0;
  rq.lAntwort = ShowBox(b);
  return rq.lAntwort;
}

// The (appl, status) form: a request of its own.
template <class Rq>
long errorBoxFor(long appl, long status, long (*box)(Rq&)) {
  Rq rq;
  rq.appl = appl;
  rq.lFehler = status;
  return box(rq);
}
}  // namespace

long SvcSysError(EASvcSysError& rq) {
  return errorBox(rq, "SvcSysError", sysErrorText(rq.lFehler), rt::ScriptStep::Kind::SysError);
}
long SvcSysError(EASvcSysError* rq) { return rq ? SvcSysError(*rq) : 0; }
long SvcSysError(long appl, long status) { return errorBoxFor<EASvcSysError>(appl, status, SvcSysError); }

long SvcDBError(EASvcDBError& rq) {
  return errorBox(rq, "SvcDBError", dbErrorText(rq.lFehler), rt::ScriptStep::Kind::DbError);
}
long SvcDBError(EASvcDBError* rq) { return rq ? SvcDBError(*rq) : 0; }
long SvcDBError(long appl, long status) { return errorBoxFor<EASvcDBError>(appl, status, SvcDBError); }

long SvcMimError(long appl) {
  BoxRequest b;
  b.appl = applOf(appl);
  b.source = "SvcMimError";
  std::string e = rt::LastMimError(b.appl);
  b.text = e.empty() ? "Maskenfehler" : "Maskenfehler: " + e;
  ShowBox(b);
  return 0;
}

long SvcMilasError(long appl, long ch, const char* text) {
  BoxRequest b;
  b.appl = applOf(appl);
  b.source = "SvcMilasError";
  std::string t = trim(text ? text : "");
  b.text = "Listenfehler Kanal " + std::to_string(ch) + (t.empty() ? "" : ": " + t);
  ShowBox(b);
  return 0;
}
long SvcMilasError(long appl, long ch, long code) {
  return SvcMilasError(appl, ch, ("Fehler " + std::to_string(code)).c_str());
}

// ---- function menu ----

long SvcCheckF3Function(EASvcF3Function& rq) {
  long appl = applOf(rq.appl);
  std::vector<long> offered;
  for (long c : rq.lCodes) {
    if (c == 0) break;
    offered.push_back(c);
  }
  if (offered.empty() && rq.lModus != 2 && rq.lModus != 0) offered.push_back(rq.lModus);
  long answer = 0;
  std::string how = "no answer in script";
  rt::Application* app = rt::ApplFind(appl);
  if (offered.size() == 1) {
    answer = offered.front();
    how = "only function";
  } else if (!offered.empty() && app) {
    if (const rt::ScriptStep* st = rt::ScriptOf(appl).Take(rt::ScriptStep::Kind::F3)) {
      how = "script";
      if (!st->none) {
        if (std::find(offered.begin(), offered.end(), st->code) != offered.end()) {
          answer = st->code;
        } else {
          std::string o;
          for (size_t i = 0; i < offered.size(); ++i) o += (i ? "," : "") + std::to_string(offered[i]);
          rt::ScriptError(appl, st->line, "function menu does not offer " + std::to_string(st->code) +
                                              " (offered " + o + ")");
        }
      }
    }
  }
  rq.lFunktion = answer;
  if (app) {
    std::string o;
    for (size_t i = 0; i < offered.size(); ++i) o += (i ? "," : "") + std::to_string(offered[i]);
    app->company->Capture({"f3", appl, "function menu " + o,
                           {{"offered", o}, {"answer", std::to_string(answer)}, {"answered", how}}});
  }
  return answer;
}
long SvcCheckF3Function(EASvcF3Function* rq) { return rq ? SvcCheckF3Function(*rq) : 0; }

// ---- cancel box ----

long SvcCancelBox(EASvcCancelBox& rq) {
  long appl = applOf(rq.appl);
  rt::Yield();
  rt::Application* app = rt::ApplFind(appl);
  if (!app) return rq.lAbbruch;
  rt::InputScript& sc = rt::ScriptOf(appl);
  bool cancel = sc.CountCancelCheck();
  if (SvcState* s = svcState(appl)) s->cancelBoxOpen = 1;
  void (*sink)(long, long, const std::string&);
  {
    std::lock_guard<std::mutex> g(gSinkMu);
    sink = gSink;
  }
  if (sink) sink(appl, sc.cancelChecks(), TrimPadding(rq.sText.str()));
  if (cancel) {
    rq.lAbbruch = 1;
    app->company->Capture({"cancel", appl, "cancel at check " + std::to_string(sc.cancelChecks()),
                           {{"check", std::to_string(sc.cancelChecks())}}});
  }
  return rq.lAbbruch;
}
long SvcCancelBox(EASvcCancelBox* rq) { return rq ? SvcCancelBox(*rq) : 0; }

long SvcDestroyCancelBox(long appl) {
  // Modeless boxes (GuiMsgBox style 6) go with the cancel box.
  for (GwCore* f : rt::Frames(applOf(appl)))
    if (std::string(f->id()) == "MESSAGEBOX") GuiCloseFrame(f->handle(), 0);
  SvcState* s = svcState(appl);
  if (s && s->cancelBoxOpen) {
    s->cancelBoxOpen = 0;
    void (*sink)(long, long, const std::string&);
    {
      std::lock_guard<std::mutex> g(gSinkMu);
      sink = gSink;
    }
    if (sink) sink(applOf(appl), -1, "");
  }
  return 0;
}

// ---- rights, installation, system ----

long SvcIsInstalled(long, long module) {
  SCString v;
  if (IniQueryValue("INSTALLED", std::to_string(module).c_str(), v) == 0) {
    std::string t = Upper(trim(v.str()));
    if (!t.empty() && (t[0] == 'N' || t[0] == '0' || t[0] == 'F')) return 0;
  }
  return 1;
}
long SvcIsInstalled(long appl, long module, long& flag) {
  flag = SvcIsInstalled(appl, module);
  return flag;
}

long SvcIsUserAllowed(const char* rightClass, const char* value) {
  return iniList("DENY", rightClass ? rightClass : "", value ? value : "") ? 0 : 1;
}

long SvcIsProgramAllowed(const char* key) { return iniList("DENY", "PROGRAMS", key ? key : "") ? 0 : 1; }

long SvcIsLoggedIn() { return iniList("DENY", "LOGIN", "*") ? 0 : 1; }

long SvcSetVersion(long appl) {
  long a = applOf(appl);
  if (SvcState* s = svcState(a)) s->version = TrimPadding(SCGlbVar::GetText("GV_vers", a).str());
  return 0;
}

long SvcCloseSystem(long appl) {
  long a = applOf(appl);
  for (long h = rt::PgiQueryNextValidAppl(0); h > 0; h = rt::PgiQueryNextValidAppl(h))
    if (rt::Application* x = rt::ApplFind(h)) x->endRequested = true;
  if (rt::Application* x = rt::ApplFind(a)) x->company->Capture({"system", a, "close system", {}});
  return 0;
}

// ---- frame titles and hints ----

namespace {
long setTitle(long appl, const std::string& title, const char* frame) {
  long f = 0;
  if (frame && *frame) {
    for (GwCore* o : rt::Frames(appl))
      if (std::string(o->id()) == frame) f = o->handle();
  }
  if (!f) GuiApplQueryFrame(appl, &f);
  GuiFrameSetTitle(f, title.c_str());
  if (rt::Application* a = rt::ApplFind(appl))
    a->company->Capture({"frame", appl, "title " + title,
                         {{"op", "title"}, {"frame", frame ? frame : ""}, {"title", title}}});
  return 0;
}
}  // namespace

long SvcSetFrameTitle(const char* titleOrKey, long appl, const char* frame, long) {
  long a = applOf(appl);
  std::string t = titleOrKey ? titleOrKey : "";
  std::string k = trim(t), text;
  if (rt::IsMessageKey(k) && rt::ui::ResolveMessage(a, k, {}, text)) t = text;
  return setTitle(a, t, frame);
}

long SvcSetFrameTitle(EAInteraction& rq, const char* frame, long) {
  long a = applOf(rq.appl);
  std::string k = keyOf(rq), text;
  if (!rt::ui::ResolveMessage(a, k, rt::InteractionParams(rq), text)) text = k;
  return setTitle(a, text, frame);
}
long SvcSetFrameTitle(EAInteraction* rq, const char* frame, long flag) {
  return rq ? SvcSetFrameTitle(*rq, frame, flag) : 1;
}

long SvcQueryFrameTitle(SCString& title, long appl, const void*, long) {
  long f = 0;
  GuiApplQueryFrame(applOf(appl), &f);
  return GuiFrameQueryTitle(f, title, 1);
}

long SvcShowHint(EAInteraction& rq, const char* text) {
  long a = applOf(rq.appl);
  std::string k = keyOf(rq), t;
  if (text && *text) t = text;
  else if (!rt::ui::ResolveMessage(a, k, rt::InteractionParams(rq), t)) t = k;
  long f = 0;
  GuiApplQueryFocusFrame(a, &f);
  GwCore* o = rt::FrameObject(f);
  if (o) o->hint = t;
  if (rt::Application* x = rt::ApplFind(a)) x->company->Capture({"hint", a, t, {{"key", k}}});
  return 0;
}
long SvcShowHint(EAInteraction* rq, const char* text) { return rq ? SvcShowHint(*rq, text) : 1; }

long SvcShowPrintState(long appl) {
  long a = applOf(appl);
  if (rt::Application* x = rt::ApplFind(a))
    x->company->Capture({"printstate", a, "print state " + TrimPadding(SCGlbVar::GetText("GV_print", a).str()), {}});
  return 0;
}
