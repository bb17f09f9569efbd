// Parser and per-application state of the input script (format: script.h).
#include "runlib/script.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "../textutil.h"
#include "runlib/company.h"
#include "runlib/scstring.h"

namespace rt {

namespace {

using Kind = ScriptStep::Kind;

struct Token {
  std::string text;      // quotes removed, escapes resolved
  std::string raw;       // as written
  size_t eq = std::string::npos;  // position of the first unquoted '=' in text
  bool quoted = false;
};

// Splits a line into tokens; a quoted part belongs to the token it touches
// (13="a b" is one token). Returns false on an unterminated quote.
bool tokenize(const std::string& line, std::vector<Token>& out, std::string& err) {
  size_t i = 0, n = line.size();
  while (i < n) {
    while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    if (i >= n) break;
    Token t;
    size_t start = i;
    while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
      if (line[i] == '"') {
        t.quoted = true;
        ++i;
        bool closed = false;
        while (i < n) {
          char c = line[i];
          if (c == '\\' && i + 1 < n) {
            // \" \\ \n \t \r are escapes; any other backslash stays (paths).
            char e = line[i + 1];
            if (e == 'n') t.text += '\n';
            else if (e == 't') t.text += '\t';
            else if (e == 'r') t.text += '\r';
            else if (e == '"' || e == '\\') t.text += e;
            else t.text += std::string{c, e};
            i += 2;
            continue;
          }
          if (c == '"') {
            closed = true;
            ++i;
            break;
          }
          t.text += c;
          ++i;
        }
        if (!closed) {
          err = "missing closing quote";
          return false;
        }
        continue;
      }
      if (line[i] == '=' && t.eq == std::string::npos) t.eq = t.text.size();
      t.text += line[i];
      ++i;
    }
    t.raw = line.substr(start, i - start);
    out.push_back(std::move(t));
  }
  return true;
}

bool parseLong(const std::string& s, long& v) {
  if (s.empty()) return false;
  errno = 0;
  char* end = nullptr;
  long r = std::strtol(s.c_str(), &end, 10);
  if (errno || !end || *end) return false;
  v = r;
  return true;
}

// Box/error answers: numbers or the words yes/no/cancel/ok.
bool parseAnswer(const Token& t, long& v) {
  if (!t.quoted) {
    std::string w = rt::text::Lower(t.text);
    if (w == "yes" || w == "ja") return v = 1, true;
    if (w == "no" || w == "nein") return v = 2, true;
    if (w == "cancel") return v = -1, true;
    if (w == "ok") return v = 0, true;
  }
  return parseLong(t.text, v);
}

// N=VALUE, @POS[:LEN]=VALUE, @BUF.POS[:LEN]=VALUE
bool parseEntry(const Token& t, ScriptEntry& e, std::string& err) {
  if (t.eq == std::string::npos) {
    err = "entry \"" + t.raw + "\" needs the form N=VALUE or @POS=VALUE";
    return false;
  }
  std::string lhs = t.text.substr(0, t.eq);
  e.value = t.text.substr(t.eq + 1);
  if (!lhs.empty() && lhs[0] == '@') {
    e.byField = false;
    std::string where = lhs.substr(1);
    std::string lenPart;
    size_t colon = where.find(':');
    if (colon != std::string::npos) {
      lenPart = where.substr(colon + 1);
      where = where.substr(0, colon);
    }
    size_t dot = where.find('.');
    long buf = 255, pos = 0, len = -1;
    bool ok = true;
    if (dot != std::string::npos) {
      ok = parseLong(where.substr(0, dot), buf) && parseLong(where.substr(dot + 1), pos);
    } else {
      ok = parseLong(where, pos);
    }
    if (ok && !lenPart.empty()) ok = parseLong(lenPart, len) && len >= 0;
    if (!ok || pos < 1) {
      err = "bad buffer position \"" + lhs + "\"";
      return false;
    }
    e.buffer = buf;
    e.pos = pos;
    e.len = len;
    return true;
  }
  long f;
  if (!parseLong(lhs, f) || f < 0) {
    err = "bad field number \"" + lhs + "\"";
    return false;
  }
  e.byField = true;
  e.field = f;
  return true;
}

bool isEntryToken(const Token& t) { return t.eq != std::string::npos; }

// Parses one line into a step; false with err on a bad line.
bool parseStep(const std::vector<Token>& tk, ScriptStep& s, std::string& err) {
  std::string verb = rt::text::Lower(tk[0].text);
  auto need = [&](size_t n) {
    if (tk.size() < n) {
      err = "\"" + verb + "\" needs more values";
      return false;
    }
    return true;
  };
  auto num = [&](size_t i, long& v, const char* what) {
    if (i >= tk.size() || !parseLong(tk[i].text, v)) {
      err = std::string("\"") + verb + "\": " + what + " must be a number";
      return false;
    }
    return true;
  };
  auto noExtra = [&](size_t n) {
    if (tk.size() > n) {
      err = "\"" + verb + "\": unexpected \"" + tk[n].raw + "\"";
      return false;
    }
    return true;
  };

  if (verb == "event") {
    s.kind = Kind::Event;
    if (!num(1, s.code, "the event code")) return false;
    for (size_t i = 2; i < tk.size(); ++i) {
      std::string w = rt::text::Lower(tk[i].text);
      if (isEntryToken(tk[i])) {
        ScriptEntry e;
        if (!parseEntry(tk[i], e, err)) return false;
        s.entries.push_back(std::move(e));
      } else if (w == "field" || w == "third" || w == "level") {
        long v;
        if (!num(i + 1, v, w.c_str())) return false;
        if (w == "field") s.field = v;
        else if (w == "third") s.third = v;
        else s.level = v;
        ++i;
      } else {
        err = "\"event\": unexpected \"" + tk[i].raw + "\"";
        return false;
      }
    }
    return true;
  }
  // Frame-program steps: type CONTROL VALUE, leave CONTROL, press CONTROL,
  // action TEXT, close.
  if (verb == "type") {
    s.kind = Kind::Type;
    if (!need(3)) return false;
    s.key = tk[1].text;
    s.text = tk[2].text;
    return noExtra(3);
  }
  if (verb == "leave" || verb == "press") {
    s.kind = verb == "leave" ? Kind::Leave : Kind::Press;
    if (!need(2)) return false;
    s.key = tk[1].text;
    return noExtra(2);
  }
  if (verb == "action") {
    s.kind = Kind::Action;
    if (!need(2)) return false;
    s.text = tk[1].text;
    return noExtra(2);
  }
  if (verb == "close") {
    s.kind = Kind::Close;
    return noExtra(1);
  }
  if (verb == "end") {
    s.kind = Kind::End;
    if (tk.size() == 3 && rt::text::Lower(tk[1].text) == "level") return num(2, s.level, "level");
    return noExtra(1);
  }
  if (verb == "enter") {
    s.kind = Kind::Enter;
    if (!need(2)) return false;
    for (size_t i = 1; i < tk.size(); ++i) {
      ScriptEntry e;
      if (!parseEntry(tk[i], e, err)) return false;
      s.entries.push_back(std::move(e));
    }
    return true;
  }
  if (verb == "select") {
    s.kind = Kind::Select;
    if (!need(3)) return false;
    s.key = tk[1].text;
    if (tk.size() == 3 && rt::text::Lower(tk[2].text) == "none") {
      s.none = true;
      return true;
    }
    for (size_t i = 2; i < tk.size(); ++i) {
      long r;
      if (!num(i, r, "a row") ) return false;
      if (r < 0) {
        err = "\"select\": rows count from 0";
        return false;
      }
      s.rows.push_back(r);
    }
    return true;
  }
  if (verb == "rows") {
    s.kind = Kind::Rows;
    if (!num(1, s.code, "the row count") || !noExtra(2)) return false;
    if (s.code < 0) {
      err = "\"rows\": the count must not be negative";
      return false;
    }
    return true;
  }
  if (verb == "box" || verb == "syserror" || verb == "dberror") {
    s.kind = verb == "box" ? Kind::Box : verb == "syserror" ? Kind::SysError : Kind::DbError;
    if (!need(2)) return false;
    size_t ai = 1;
    if (verb == "box" && tk.size() == 3) {
      s.key = tk[1].text;
      ai = 2;
    }
    if (!noExtra(ai + 1)) return false;
    if (!parseAnswer(tk[ai], s.code)) {
      err = "\"" + verb + "\": answer \"" + tk[ai].raw + "\" is not a number, yes, no, cancel or ok";
      return false;
    }
    return true;
  }
  if (verb == "choice") {
    s.kind = Kind::Choice;
    if (!need(2) || !noExtra(2)) return false;
    if (rt::text::Lower(tk[1].text) == "cancel") {
      s.none = true;
      s.code = -1;
      return true;
    }
    return num(1, s.code, "the choice");
  }
  if (verb == "pick") {
    s.kind = Kind::Pick;
    if (!need(2)) return false;
    if (rt::text::Lower(tk[1].text) == "none") {
      s.none = true;
      return noExtra(2);
    }
    long a;
    if (!num(1, a, "the row")) return false;
    if (tk.size() == 2) {
      s.code = a;
    } else if (rt::text::Lower(tk[2].text) == "key") {
      if (tk.size() < 4) {
        err = "\"pick\": key needs values";
        return false;
      }
      s.rt = a;
      s.byKey = true;
      for (size_t i = 3; i < tk.size(); ++i) s.values.push_back(tk[i].text);
      return true;
    } else {
      s.rt = a;
      if (!num(2, s.code, "the row") || !noExtra(3)) return false;
    }
    if (s.code < 1) {
      err = "\"pick\": rows count from 1";
      return false;
    }
    return true;
  }
  if (verb == "f3") {
    s.kind = Kind::F3;
    if (!need(2) || !noExtra(2)) return false;
    if (rt::text::Lower(tk[1].text) == "none") {
      s.none = true;
      return true;
    }
    return num(1, s.code, "the function code");
  }
  if (verb == "text") {
    s.kind = Kind::Text;
    if (!need(2) || !noExtra(2)) return false;
    s.text = tk[1].text;
    return true;
  }
  if (verb == "modal") {
    s.kind = Kind::Modal;
    return need(2) && num(1, s.code, "the end code") && noExtra(2);
  }
  if (verb == "file") {
    s.kind = Kind::File;
    if (!need(2) || !noExtra(2)) return false;
    if (!tk[1].quoted && rt::text::Lower(tk[1].text) == "cancel") s.none = true;
    else s.text = tk[1].text;
    return true;
  }
  if (verb == "cancel" || verb == "break") {
    s.kind = verb == "cancel" ? Kind::Cancel : Kind::Break;
    if (!need(2) || !num(1, s.code, "the check number") || !noExtra(2)) return false;
    if (s.code < 1) {
      err = "\"" + verb + "\": checks count from 1";
      return false;
    }
    return true;
  }
  if (verb == "stkpst") {
    s.kind = Kind::Stkpst;
    if (!need(2)) return false;
    if (rt::text::Lower(tk[1].text) == "ignore") {
      s.none = true;
      return noExtra(2);
    }
    if (!num(1, s.code, "the error code")) return false;
    for (size_t i = 2; i < tk.size(); ++i) {
      if (!tk[i].quoted && rt::text::Lower(tk[i].text) == "ref") {
        if (i + 1 >= tk.size()) {
          err = "\"stkpst\": ref needs a value";
          return false;
        }
        s.ref = tk[++i].text;
      } else if (s.text.empty()) {
        s.text = tk[i].text;
      } else {
        err = "\"stkpst\": unexpected \"" + tk[i].raw + "\"";
        return false;
      }
    }
    return true;
  }
  err = "unknown step \"" + tk[0].raw + "\"";
  return false;
}

bool isDialogKind(Kind k) {
  return k == Kind::Event || k == Kind::End || k == Kind::Enter || k == Kind::Select || k == Kind::Rows ||
         k == Kind::Type || k == Kind::Leave || k == Kind::Press || k == Kind::Action || k == Kind::Close;
}

}  // namespace

const char* ScriptKindName(ScriptStep::Kind k) {
  switch (k) {
    case Kind::Event: return "event";
    case Kind::End: return "end";
    case Kind::Enter: return "enter";
    case Kind::Select: return "select";
    case Kind::Rows: return "rows";
    case Kind::Box: return "box";
    case Kind::SysError: return "syserror";
    case Kind::DbError: return "dberror";
    case Kind::Choice: return "choice";
    case Kind::Pick: return "pick";
    case Kind::F3: return "f3";
    case Kind::Text: return "text";
    case Kind::Modal: return "modal";
    case Kind::File: return "file";
    case Kind::Cancel: return "cancel";
    case Kind::Break: return "break";
    case Kind::Stkpst: return "stkpst";
    case Kind::Type: return "type";
    case Kind::Leave: return "leave";
    case Kind::Press: return "press";
    case Kind::Action: return "action";
    case Kind::Close: return "close";
  }
  return "?";
}

std::shared_ptr<InputScript> InputScript::Parse(const std::string& text, std::vector<std::string>* errors,
                                                const std::string& name) {
  auto sc = std::make_shared<InputScript>();
  sc->name_ = name;
  // A UTF-8 byte-order mark (editors write one) is not part of line 1.
  std::string_view body = text;
  if (body.substr(0, 3) == "\xEF\xBB\xBF") body.remove_prefix(3);
  std::string dos = Utf8ToCp850(body);
  std::istringstream in(dos);
  std::string line;
  int no = 0;
  while (std::getline(in, line)) {
    ++no;
    size_t b = line.find_first_not_of(" \t\r");
    if (b == std::string::npos || line[b] == '#') continue;
    std::vector<Token> tk;
    std::string err;
    ScriptStep s;
    s.line = no;
    if (!tokenize(line, tk, err) || tk.empty() || !parseStep(tk, s, err)) {
      if (errors) errors->push_back("line " + std::to_string(no) + ": " + err);
      continue;
    }
    if (s.kind == Kind::Cancel) sc->cancelAt_.insert(s.code);
    if (s.kind == Kind::Break) sc->breakAt_.insert(s.code);
    sc->steps_.push_back(std::move(s));
  }
  sc->used_.assign(sc->steps_.size(), false);
  for (size_t i = 0; i < sc->steps_.size(); ++i) {
    Kind k = sc->steps_[i].kind;
    if (k == Kind::Cancel || k == Kind::Break) sc->used_[i] = true;  // counted, not taken
  }
  return sc;
}

const ScriptStep* InputScript::NextDialogStep() {
  while (dialogPos_ < steps_.size()) {
    size_t i = dialogPos_++;
    if (isDialogKind(steps_[i].kind)) {
      used_[i] = true;
      return &steps_[i];
    }
  }
  return nullptr;
}

bool InputScript::DialogExhausted() const {
  for (size_t i = dialogPos_; i < steps_.size(); ++i)
    if (isDialogKind(steps_[i].kind)) return false;
  return true;
}

const ScriptStep* InputScript::Take(ScriptStep::Kind k) {
  // Steps of one kind are taken in order: everything before the hint is used.
  size_t& from = takeFrom_[static_cast<size_t>(k)];
  for (size_t i = from; i < steps_.size(); ++i) {
    if (!used_[i] && steps_[i].kind == k) {
      used_[i] = true;
      from = i + 1;
      return &steps_[i];
    }
  }
  from = steps_.size();
  return nullptr;
}

const ScriptStep* InputScript::TakeBox(const std::string& key) {
  if (!key.empty()) {
    for (size_t i = 0; i < steps_.size(); ++i) {
      if (!used_[i] && steps_[i].kind == Kind::Box && !steps_[i].key.empty() && steps_[i].key == key) {
        used_[i] = true;
        return &steps_[i];
      }
    }
  }
  size_t& from = takeFrom_[static_cast<size_t>(Kind::Box)];
  for (size_t i = from; i < steps_.size(); ++i) {
    if (!used_[i] && steps_[i].kind == Kind::Box && steps_[i].key.empty()) {
      used_[i] = true;
      from = i + 1;
      return &steps_[i];
    }
  }
  from = steps_.size();
  return nullptr;
}

bool InputScript::CountCancelCheck() { return cancelAt_.count(++cancelChecks_) > 0; }
bool InputScript::CountBreakCheck() { return breakAt_.count(++breakChecks_) > 0; }

std::vector<const ScriptStep*> InputScript::Unused() const {
  std::vector<const ScriptStep*> out;
  for (size_t i = 0; i < steps_.size(); ++i)
    if (!used_[i]) out.push_back(&steps_[i]);
  return out;
}

// ---------------------------------------------------------------- per application

namespace {

struct ScriptHolder {
  std::shared_ptr<InputScript> script;
  std::vector<std::string> errors;
};

void report(Application& app, const std::string& text) {
  app.State<ScriptHolder>().errors.push_back(text);
  app.company->Capture({"script-error", app.handle, text, {}});
}

std::shared_ptr<InputScript> load(Application& app) {
  ScriptHolder& h = app.State<ScriptHolder>();
  if (h.script) return h.script;
  if (!app.inputScript.empty()) {
    std::string name = app.inputScript.filename().string();
    std::error_code ec;
    if (fs::is_directory(app.inputScript, ec)) {
      h.script = InputScript::Parse("", nullptr, name);
      report(app, "input script " + app.inputScript.string() + " is a folder, not a file");
      return h.script;
    }
    std::ifstream in(app.inputScript, std::ios::binary);
    if (!in) {
      h.script = InputScript::Parse("", nullptr, name);
      report(app, "input script " + app.inputScript.string() + " cannot be read");
      return h.script;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    std::vector<std::string> errors;
    h.script = InputScript::Parse(ss.str(), &errors, name);
    for (const auto& e : errors) report(app, "input script " + name + " " + e);
    return h.script;
  }
  // A started program shares the script of the run that started it.
  if (app.caller) {
    if (Application* c = ApplFind(app.caller)) {
      h.script = load(*c);
      return h.script;
    }
  }
  h.script = InputScript::Parse("", nullptr, "none");
  return h.script;
}

}  // namespace

InputScript& ScriptOf(long appl) {
  Application& app = ApplGet(appl ? appl : CurrentAppl());
  return *load(app);
}

void SetInputScript(long appl, const std::string& text) {
  Application& app = ApplGet(appl);
  std::vector<std::string> errors;
  app.State<ScriptHolder>().script = InputScript::Parse(text, &errors, "script");
  for (const auto& e : errors) report(app, "input script " + e);
}

void ScriptError(long appl, int line, const std::string& what) {
  Application* app = ApplFind(appl ? appl : CurrentAppl());
  if (!app) return;
  std::string name = load(*app)->name();
  std::string text = "input script " + name + (line > 0 ? " line " + std::to_string(line) : std::string()) +
                     ": " + what;
  report(*app, text);
}

std::vector<std::string> ScriptErrors(long appl) {
  Application* app = ApplFind(appl);
  if (!app) return {};
  ScriptHolder* h = app->FindState<ScriptHolder>();
  return h ? h->errors : std::vector<std::string>{};
}

}  // namespace rt
