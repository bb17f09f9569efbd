// The string interpreter: finds function calls and global references in a
// text and replaces them by their values. Reading a text takes time linear
// in its length (nested calls: at most 17 levels deep), and no exception
// leaves an interpreter call.
#include "runlib/sil.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>

#include "runlib/company.h"
#include "runlib/dd.h"
#include "runlib/fmt.h"
#include "runlib/globals.h"
#include "runlib/pgi.h"
#include "../textutil.h"
#include "quoting.h"
#include "sql.h"

namespace fs = std::filesystem;

namespace rt {
namespace sil {
namespace {

using text::Trim;
using text::Upper;
bool IdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool IdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::mutex gMacroMu;
std::map<std::string, SilMacro>& Macros() {
  static auto& m = *new std::map<std::string, SilMacro>;
  return m;
}

// Where each "(" of a text closes: the ")" that brings the depth back to 0,
// where parentheses inside double quotes do not count (a doubled quote is a
// character; a quote closes as ClosesQuote says). Worked out for all
// positions in one pass from the end, so finding the calls of a text takes
// linear time however many of them never close.
class Closers {
 public:
  explicit Closers(const std::string& t);
  // The ")" closing the "(" at open, or npos.
  size_t At(size_t open) const {
    uint32_t c = open + 1 < close_.size() ? close_[open + 1] : kNone;
    return c == kNone ? std::string::npos : c;
  }

 private:
  static constexpr uint32_t kNone = UINT32_MAX;
  // [i]: reading from i outside quotes at depth 1, the ")" that ends it.
  std::vector<uint32_t> close_;
};

Closers::Closers(const std::string& t) {
  size_t n = t.size();
  if (n >= kNone) return;  // 4 GiB and more: no call closes
  close_.assign(n + 1, kNone);
  // inQuote1/inQuote2: reading from i+1 / i+2 inside quotes, the position
  // just after the quote that closes.
  uint32_t inQuote1 = kNone, inQuote2 = kNone;
  size_t nonBlank = n;  // the first character after i that is no blank or tab
  for (size_t i = n; i-- > 0;) {
    char c = t[i];
    uint32_t inQuote = inQuote1;
    if (c == '"') {
      if (i + 1 < n && t[i + 1] == '"') inQuote = inQuote2;
      else if (nonBlank >= n || t[nonBlank] == ',' || t[nonBlank] == ')') inQuote = static_cast<uint32_t>(i + 1);
    }
    uint32_t end = close_[i + 1];
    if (c == ')') {
      end = static_cast<uint32_t>(i);
    } else if (c == '(') {
      end = close_[i + 1] == kNone ? kNone : close_[close_[i + 1] + 1];
    } else if (c == '"') {
      end = inQuote1 == kNone ? kNone : close_[inQuote1];
    }
    close_[i] = end;
    inQuote2 = inQuote1;
    inQuote1 = inQuote;
    if (c != ' ' && c != '\t') nonBlank = i;
  }
}

// Top-level arguments of an argument text (without the parentheses).
std::vector<std::string> SplitArgs(const std::string& t) {
  std::vector<std::string> out;
  SplitTopLevel(t, false, out);
  return out;
}

struct Resolver {
  long appl;
  long status = 0;
  int sqlEnabled = -1;  // the plug-in's switch, read once

  void Fail(long s) {
    if (status == 0) status = s;
  }

  bool SqlEnabled() {
    if (sqlEnabled < 0) sqlEnabled = PluginEnabled(appl) ? 1 : 0;
    return sqlEnabled == 1;
  }
  // A function the interpreter may replace (upper-case name).
  bool Known(const std::string& n);
  std::string Resolve(const std::string& text, int depth);
  bool Call(const std::string& name, const std::string& argText, int depth, std::string& result);
  bool Dispatch(const std::string& name, const std::string& argText, int depth, std::string& result);

  std::vector<std::string> ResolvedArgs(const std::string& argText, int depth) {
    std::vector<std::string> out;
    for (const auto& a : SplitArgs(argText)) out.push_back(Resolve(Unquote(a), depth + 1));
    return out;
  }

  std::string Sql(bool exec, const std::string& argText, bool& handled);
  std::string SendMail(const std::vector<std::string>& a);
  std::string ScreenFormat(const std::vector<std::string>& a);
  bool DbField(const std::vector<std::string>& a, std::string& result);
};

bool Resolver::Known(const std::string& n) {
  if (n == "SQLSELECT" || n == "SQLEXEC") return SqlEnabled();
  if (n == "SENDMAIL" || n == "SCREENFORMAT" || n == "TRIM" || n == "ASCTOISO" || n == "DBFIELD") return true;
  std::lock_guard<std::mutex> g(gMacroMu);
  return Macros().count(n) > 0;
}

std::string Resolver::Resolve(const std::string& t, int depth) {
  if (depth > 16) return t;
  std::string out;
  std::unique_ptr<Closers> closers;  // made at the first call name
  size_t paren = 0;                  // the first ")" after the last "$(" (npos: none)
  bool parenKnown = false;
  for (size_t i = 0; i < t.size();) {
    char c = t[i];
    if (c == '$' && i + 1 < t.size() && (t[i + 1] == '(' || IdentStart(t[i + 1]))) {
      size_t start = i + 1, end;
      std::string name;
      if (t[i + 1] == '(') {
        if (!parenKnown || (paren != std::string::npos && paren < i + 2)) {
          paren = t.find(')', i + 2);
          parenKnown = true;
        }
        end = paren;
        if (end == std::string::npos) {
          out += c;
          ++i;
          continue;
        }
        name = Trim(t.substr(i + 2, end - i - 2));
        ++end;
      } else {
        end = start;
        while (end < t.size() && IdentChar(t[end])) ++end;
        name = t.substr(start, end - start);
      }
      if (!name.empty() && SCGlbVar::Exists(name.c_str(), appl)) {
        out += SCGlbVar::GetText(name.c_str(), appl).str();
      } else if (!name.empty() && SCGlbVar::Exists(name.c_str(), 0)) {
        out += SCGlbVar::GetText(name.c_str(), 0).str();
      } else {
        out += t.substr(i, end - i);
      }
      i = end;
      continue;
    }
    if (IdentStart(c) && (i == 0 || !IdentChar(t[i - 1]))) {
      size_t e = i;
      while (e < t.size() && IdentChar(t[e])) ++e;
      std::string name = t.substr(i, e - i);
      if (e < t.size() && t[e] == '(' && Known(Upper(name))) {
        if (!closers) closers = std::make_unique<Closers>(t);
        size_t close = closers->At(e);
        std::string result;
        if (close != std::string::npos && Call(name, t.substr(e + 1, close - e - 1), depth, result)) {
          out += result;
          i = close + 1;
          continue;
        }
      }
      out += name;
      i = e;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
}

// A function that fails by an exception gives status 1 and its message in
// the call's place.
bool Resolver::Call(const std::string& name, const std::string& argText, int depth, std::string& result) {
  try {
    return Dispatch(name, argText, depth, result);
  } catch (const std::exception& e) {
    Fail(1);
    result = name + ": " + e.what();
  } catch (...) {
    Fail(1);
    result = name + ": Fehler";
  }
  return true;
}

bool Resolver::Dispatch(const std::string& name, const std::string& argText, int depth, std::string& result) {
  std::string n = Upper(name);
  if (n == "SQLSELECT" || n == "SQLEXEC") {
    bool handled = false;
    result = Sql(n == "SQLEXEC", argText, handled);
    return handled;
  }
  if (n == "SENDMAIL") {
    result = SendMail(ResolvedArgs(argText, depth));
    return true;
  }
  if (n == "SCREENFORMAT") {
    result = ScreenFormat(ResolvedArgs(argText, depth));
    return true;
  }
  if (n == "TRIM") {
    auto a = ResolvedArgs(argText, depth);
    result = Trim(a.empty() ? "" : a[0]);
    return true;
  }
  if (n == "ASCTOISO") {
    auto a = ResolvedArgs(argText, depth);
    result = Cp850ToCp1252(a.empty() ? "" : a[0]);
    return true;
  }
  if (n == "DBFIELD") {
    // The arguments are resolved once, as one text: an unknown table or
    // field leaves the call with them, as it stands, and nested calls of
    // unknown fields do not resolve their arguments again and again.
    std::string resolved = Resolve(argText, depth + 1);
    std::vector<std::string> args;
    for (const auto& a : SplitArgs(resolved)) args.push_back(Unquote(a));
    bool found = false;
    try {
      found = DbField(args, result);
    } catch (const std::exception&) {
      found = false;  // no usable dictionary: the call stays
    }
    if (!found) result = name + "(" + resolved + ")";
    return true;
  }
  SilMacro macro;
  {
    std::lock_guard<std::mutex> g(gMacroMu);
    auto it = Macros().find(n);
    if (it == Macros().end()) return false;
    macro = it->second;
  }
  long s = 0;
  result = macro(appl, ResolvedArgs(argText, depth), s);
  if (s != 0) Fail(s);
  return true;
}

// Parameter values after the options of an SQL call.
bool ParseParam(const std::string& raw, SqlParam& p) {
  std::string t = Trim(raw);
  if (t.size() > 1 && (t[0] == '@' || t[0] == ':' || t[0] == '$')) {
    size_t eq = t.find('=');
    if (eq == std::string::npos) return false;
    p.name = Trim(t.substr(0, eq));
    t = Trim(t.substr(eq + 1));
  }
  bool quoted = false;
  std::string v = Unquote(t, &quoted);
  if (quoted) {
    p.kind = SqlParam::Kind::Text;
    p.value = v;
    return true;
  }
  if (Upper(v) == "NULL" || v.empty()) {
    p.kind = SqlParam::Kind::Null;
    return true;
  }
  if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) {
    // Two hex digits per byte, nothing else (no sign or blank inside).
    auto hex = [](char c) {
      return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    };
    if (v.size() % 2) return false;
    std::string bytes;
    for (size_t i = 2; i < v.size(); i += 2) {
      int hi = hex(v[i]), lo = hex(v[i + 1]);
      if (hi < 0 || lo < 0) return false;
      bytes += static_cast<char>(hi * 16 + lo);
    }
    p.kind = SqlParam::Kind::Blob;
    p.value = bytes;
    return true;
  }
  return ParseNumber(v, p);
}

std::string Resolver::Sql(bool exec, const std::string& argText, bool& handled) {
  handled = false;
  if (!SqlEnabled()) return {};
  handled = true;
  auto args = SplitArgs(argText);
  if (args.size() < 3) {
    Fail(1);
    return "SQL-Fehler (1): Aufruf ohne Quelle, Anweisung oder Optionen";
  }
  std::string src = Unquote(args[0]);
  std::string statement = Unquote(args[1]);
  std::string opts = Upper(Trim(args[2]));
  bool xml = opts.find("/XML") != std::string::npos;
  std::vector<SqlParam> params;
  for (size_t i = 3; i < args.size(); ++i) {
    SqlParam p;
    if (!ParseParam(args[i], p)) {
      Fail(1);
      return "SQL-Fehler (1): Wert '" + Trim(args[i]) + "' nicht verwendbar";
    }
    params.push_back(p);
  }
  SqlResult r = RunSql(appl, src, statement, params);
  if (r.status != 0) {
    Fail(r.status);
    return r.message;
  }
  if (exec) return {};
  if (xml) {
    std::string doc;
    if (!r.rows.empty()) {
      auto name = [](const std::string& col) {
        std::string n;
        for (char c : col) n += (IdentChar(c) || c == '-' || c == '.') ? c : '_';
        if (n.empty() || !IdentStart(n[0])) n = "_" + n;
        return n;
      };
      auto esc = [](const std::string& v) {
        std::string o;
        for (char c : v) {
          if (c == '&') o += "&amp;";
          else if (c == '<') o += "&lt;";
          else if (c == '>') o += "&gt;";
          else if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\n' && c != '\r') o += ' ';  // not allowed in XML
          else o += c;
        }
        return o;
      };
      doc = "<ResultSet>";
      for (const auto& row : r.rows) {
        doc += "<Data>";
        for (size_t k = 0; k < r.columns.size(); ++k) {
          std::string n = Cp850ToCp1252(Utf8ToCp850(name(r.columns[k])));
          doc += "<" + n + ">" + esc(Cp850ToCp1252(Utf8ToCp850(row[k]))) + "</" + n + ">";
        }
        doc += "</Data>";
      }
      doc += "</ResultSet>";
    }
    SCGlbVar::SetText("GV_SQLSelect_XML", appl, doc);
    return {};
  }
  if (r.rows.empty()) return {};
  std::string out;
  for (size_t k = 0; k < r.rows[0].size(); ++k) out += (k ? "," : "") + Utf8ToCp850(r.rows[0][k]);
  return out;
}

struct MailSeq {
  explicit MailSeq(Company&) {}
  std::mutex mu;
  long last = 0;
};

std::string Resolver::SendMail(const std::vector<std::string>& a) {
  auto arg = [&](size_t i) { return i < a.size() ? a[i] : std::string(); };
  std::string to = Trim(arg(0)), cc = Trim(arg(1)), subject = arg(2), body = arg(3);
  if (to.empty()) {
    Fail(1);
    return "SendMail: kein Empfaenger";
  }
  Company& c = ApplCompany(appl);
  fs::path dir = c.outboxDir();
  std::error_code ec;
  fs::create_directories(dir, ec);
  fs::path file;
  {
    auto& seq = c.Service<MailSeq>();
    std::lock_guard<std::mutex> g(seq.mu);
    do {
      char name[32];
      std::snprintf(name, sizeof name, "mail_%06ld.txt", ++seq.last);
      file = dir / name;
    } while (fs::exists(file, ec));
  }
  DateTime t = Now();
  char when[32];
  std::snprintf(when, sizeof when, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  std::string text = "To: " + to + "\r\n" + (cc.empty() ? "" : "Cc: " + cc + "\r\n") + "Subject: " + subject +
                     "\r\nDate: " + when + "\r\n\r\n" + body + "\r\n";
  std::ofstream o(file, std::ios::binary | std::ios::trunc);
  o << text;
  if (!o) {
    Fail(2);
    return "SendMail: " + file.string() + " kann nicht geschrieben werden";
  }
  c.Capture({"mail", appl, body, {{"to", to}, {"cc", cc}, {"subject", subject}, {"file", file.string()}}});
  return {};
}

std::string Resolver::ScreenFormat(const std::vector<std::string>& a) {
  std::string value = a.empty() ? "" : a[0];
  std::string fmt = a.size() > 1 ? Trim(a[1]) : "";
  Format f;
  if (!ParseFormat(fmt, f)) return value;
  SCString out;
  if (f.kind == 'N' || f.kind == 'n') {
    SCString stored;
    if (FormatValue(std::strtod(Trim(value).c_str(), nullptr), SCString(fmt), 1, stored) != 0) return Trim(value);
    std::string s = Trim(stored.str());
    if (FmtFormatText(SCString(s), out, SCString(fmt)) != 0) return s;
    return Trim(out.str());
  }
  if (f.kind == 'C') return value;
  if (FmtFormatText(SCString(Trim(value)), out, SCString(fmt)) != 0) return value;
  return out.str();
}

bool Resolver::DbField(const std::vector<std::string>& a, std::string& result) {
  if (a.size() < 2) return false;
  std::string table = Upper(Trim(a[0])), field = Upper(Trim(a[1]));
  const dd::TableDef* t = nullptr;
  for (long rt : dd::RecordTypes()) {
    const dd::TableDef* d = dd::Table(rt);
    if (d && (Upper(d->sqlName) == table || Upper(d->name) == table)) {
      t = d;
      break;
    }
  }
  if (!t) return false;
  const dd::FieldDef* f = nullptr;
  for (const auto& fd : t->fields)
    if (Upper(fd.column) == field || std::to_string(fd.number) == field) f = &fd;
  if (!f) return false;
  SCString* buf = FindBuffer(appl, t->rt);
  std::string v = buf ? dd::FieldText(*t, *f, buf->str()) : std::string();
  v = text::TrimPadding(std::move(v));
  result = v;
  return true;
}

}  // namespace
}  // namespace sil

void SilRegisterMacro(const std::string& name, SilMacro fn) {
  std::lock_guard<std::mutex> g(sil::gMacroMu);
  sil::Macros()[sil::Upper(name)] = std::move(fn);
}

void SilUnregisterMacro(const std::string& name) {
  std::lock_guard<std::mutex> g(sil::gMacroMu);
  sil::Macros().erase(sil::Upper(name));
}

std::string SilQuote(const std::string& value) {
  std::string q = "\"";
  for (char c : value) q += c == '"' ? std::string("\"\"") : std::string(1, c);
  return q + "\"";
}

}  // namespace rt

unsigned long SilResolveString(SCString& text, const void* functions, long appl, long flag) {
  (void)functions;
  (void)flag;
  if (appl != 0 && !rt::ApplFind(appl)) return 3;
  rt::sil::Resolver r{appl};
  std::string out;
  try {
    out = r.Resolve(text.str(), 0);
  } catch (...) {
    return 1;  // (out of memory) the text stays as it was
  }
  text = out;
  return static_cast<unsigned long>(r.status);
}

SCString SilDo(const SCString& text, long appl) {
  if (appl != 0 && !rt::ApplFind(appl)) return SCString();
  rt::sil::Resolver r{appl};
  std::string t = text.str();
  std::string out;
  try {
    out = r.Resolve(t, 0);
  } catch (...) {
    return SCString();  // (out of memory) nothing
  }
  // A whole SQL call the interpreter does not know (plug-in switched off)
  // answers nothing.
  std::string head = rt::sil::Upper(rt::sil::Trim(t).substr(0, 10));
  if (out == t && (head.rfind("SQLSELECT(", 0) == 0 || head.rfind("SQLEXEC(", 0) == 0)) return SCString();
  return SCString(out);
}
