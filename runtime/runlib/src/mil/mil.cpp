// Print lists: the channels of an application, their print jobs (one list
// file each), the form printer and the print description language.
#include "runlib/mil.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <mutex>

#include "../textutil.h"
#include "form.h"
#include "runlib/company.h"
#include "runlib/fmt.h"
#include "runlib/globals.h"
#include "runlib/ini.h"
#include "runlib/pgi.h"
#include "runlib/script.h"

namespace fs = std::filesystem;

namespace rt {
namespace mil {
namespace {

constexpr long kChannels = 10;
constexpr long kOk = 0, kUnknown = 1, kBadText = 2, kOff = 3, kCancelled = 4, kFile = 5;
constexpr long kReady = 2, kOffState = 3, kCancelState = 4;

// One print job: the lines of one list file.
struct Job {
  long channel = 0;
  std::string module;
  std::shared_ptr<const Form> form;  // form whose header/page settings apply
  fs::path file;
  bool append = false;    // continues an earlier list file
  bool opened = false;    // file created; before that lines are held
  std::vector<std::string> held;
  std::ofstream out;
  long page = 1;          // number of the current (or first) page
  bool started = false;   // a page has begun
  bool pageOpen = false;  // the current page has room
  bool formFeed = false;  // the next line starts a new page on paper
  long line = 1;          // number of the next line on the page
  long pageLength = 72;
  long width = 132;
  bool pageSet = false;   // page length given by the description (Z:)
  bool stdHeader = false;
  bool inHeader = false;  // page header being printed (never starts a page itself)
  std::string cur;        // line being composed by the description language
  long lines = 0, pages = 0;
};

struct Channel {
  long state = kReady;
  std::string medium, savedMedium;
  bool mediumSaved = false;
  std::shared_ptr<const Form> form;
  long layout = 1;
  std::unique_ptr<Job> job;
  fs::path lastFile;
  long lastPage = 0;
  long pendingPage = 0;      // first page of the next job (MilCurrentPageNumber)
  bool companion = false;    // prints along with channel 0
  bool companionJob = false; // its job was opened by channel 0
};

struct State {
  State() {
    for (long c = 0; c < kChannels; ++c) ch[c].medium = c == 1 ? "SCREEN" : "LIST";
  }
  Channel ch[kChannels];
  long errorMark = 0;
  bool stdHeader0 = false;
  long lastJobChannel = -1;
  SCString own252;
};

// Running numbers of list files per company.
struct PrintSeq {
  explicit PrintSeq(Company&) {}
  std::mutex mu;
  long last = -1;
};

using rt::text::Upper;
std::string Trim(std::string_view s) { return rt::text::Trim(s, " "); }
using rt::text::TrimPadding;
std::string Two(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}
std::string Today() {
  DateTime t = Now();
  return Two(t.day) + "." + Two(t.month) + "." + std::to_string(t.year);
}
std::string ClockHHMM() {
  DateTime t = Now();
  return Two(t.hour) + ":" + Two(t.minute);
}
// Writes text at 1-based column col of line (blank-padded).
void PutAt(std::string& line, long col, const std::string& text) {
  if (col < 1) col = 1;
  size_t at = static_cast<size_t>(col - 1);
  if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
  line.replace(at, text.size(), text);
}

void EndHook(Application& a);

State* St(long appl) {
  Application* a = ApplFind(appl);
  if (!a) return nullptr;
  static std::once_flag once;
  std::call_once(once, [] { OnApplEnd(EndHook); });
  return &a->State<State>();
}

void Cap(Company& c, long appl, const std::string& event, const std::string& text,
         std::map<std::string, std::string> data = {}) {
  data["event"] = event;
  c.Capture({"print", appl, text, std::move(data)});
}

std::string ProgramName(long appl) {
  Application* a = ApplFind(appl);
  std::string p = a ? a->module : "";
  std::string menu = Trim(SCGlbVar::GetText("GV_menue", appl).str());
  if (menu.size() > 3) menu = menu.substr(0, 3);
  if (!menu.empty()) p += " " + menu;
  return p;
}

// ---------------------------------------------------------------- jobs

struct Printer {
  long appl;
  Company& company;
  State& st;
};

void WriteRaw(Printer& p, Job& j, const std::string& text) {
  std::string l = (j.formFeed ? "\f" : "") + text;
  j.formFeed = false;
  if (j.opened) {
    j.out << l << "\r\n";
  } else {
    j.held.push_back(l);
  }
  (void)p;
}

void EmitLine(Printer& p, Job& j, const std::string& text, const std::string& lineId,
              std::map<std::string, std::string> fields = {});

void StartPage(Printer& p, Job& j);

// Opens the list file of a job (creating the print folder) and writes the
// lines held so far. false when the file cannot be written.
bool OpenFile(Printer& p, Job& j) {
  if (j.opened) return true;
  std::error_code ec;
  if (j.file.empty()) {
    fs::path dir = p.company.printDir();
    fs::create_directories(dir, ec);
    auto& seq = p.company.Service<PrintSeq>();
    long n;
    {
      std::lock_guard<std::mutex> g(seq.mu);
      if (seq.last < 0) {
        seq.last = 0;
        for (const auto& e : fs::directory_iterator(dir, ec))
          seq.last = std::max(seq.last, std::atol(e.path().filename().string().c_str()));
      }
      n = ++seq.last;
    }
    char num[16];
    std::snprintf(num, sizeof num, "%04ld", n % 100000);
    std::string form = j.form ? j.form->name : "LISTE";
    j.file = dir / (std::string(num) + "_" + (j.module.empty() ? std::string("LIST") : j.module) + "_" + form + "_K" +
                    std::to_string(j.channel) + ".txt");
  }
  j.out.open(j.file, std::ios::binary | (j.append ? std::ios::app : std::ios::trunc));
  if (!j.out) return false;
  j.opened = true;
  for (const auto& l : j.held) j.out << l << "\r\n";
  j.held.clear();
  Cap(p.company, p.appl, "open", "",
      {{"channel", std::to_string(j.channel)}, {"form", j.form ? j.form->name : ""}, {"file", j.file.string()}});
  return true;
}

std::string SpecialValue(Printer& p, Job& j, const std::string& name) {
  if (name == "PAGE") return std::to_string(j.page);
  if (name == "DATE") return Today();
  if (name == "TIME") return ClockHHMM();
  if (name == "COMPANY") return p.company.name();
  if (name == "PROGRAM") return ProgramName(p.appl);
  if (name == "USER") return Trim(SCGlbVar::GetText("GV_loginname", 0).str());
  if (name == "FORM") return j.form ? j.form->name : "";
  return {};
}

// Raw text of a buffer area (blanks where the buffer is missing or short).
std::string BufferText(long appl, long buf, long pos, long len, bool* found = nullptr) {
  std::string out(static_cast<size_t>(len), ' ');
  SCString* b = FindBuffer(appl, buf);
  if (found) *found = b != nullptr;
  if (!b) return out;
  const std::string& s = b->str();
  for (long i = 0; i < len; ++i) {
    size_t k = static_cast<size_t>(pos - 1 + i);
    if (k < s.size()) out[static_cast<size_t>(i)] = s[k];
  }
  return out;
}

// Shown form of a stored value in format fmt ("" or C: as stored).
std::string Shown(const std::string& raw, const std::string& fmt, long width, bool rightAlignNumbers) {
  if (!fmt.empty() && (fmt[0] == 'U' || fmt[0] == 'u')) {  // time HHMM
    std::string t = Trim(raw);
    return t.size() >= 4 ? t.substr(0, 2) + ":" + t.substr(2, 2) : raw;
  }
  Format f;
  if (fmt.empty() || !ParseFormat(fmt, f) || f.kind == 'C') return raw;
  SCString out;
  SCString in(raw);
  if (f.kind == 'N' || f.kind == 'n') {
    // The value in its storage form first, so that the decimals show.
    SCString stored;
    if (FormatValue(std::strtod(Trim(raw).c_str(), nullptr), SCString(fmt), 1, stored) != 0) return raw;
    in = SCString(Trim(stored.str()));
  }
  SCString code(fmt);
  if (FmtFormatText(in, out, code) != 0) return raw;
  std::string s = out.str();
  if ((f.kind == 'N' || f.kind == 'n') && rightAlignNumbers && static_cast<long>(s.size()) < width)
    s = std::string(static_cast<size_t>(width) - s.size(), ' ') + s;
  return s;
}

std::string RenderTemplate(Printer& p, Job& j, const FormLine& fl, std::map<std::string, std::string>& fields) {
  std::string out;
  for (const auto& pc : fl.pieces) {
    switch (pc.kind) {
      case Piece::Kind::Text:
        out += pc.text;
        break;
      case Piece::Kind::Special: {
        std::string v = SpecialValue(p, j, pc.text);
        if (pc.width > 0) {
          if (static_cast<long>(v.size()) < pc.width) {
            std::string pad(static_cast<size_t>(pc.width) - v.size(), ' ');
            v = pc.text == "PAGE" ? pad + v : v + pad;
          } else {
            v = v.substr(0, static_cast<size_t>(pc.width));
          }
        }
        out += v;
        break;
      }
      case Piece::Kind::Field: {
        bool found = false;
        std::string raw = BufferText(p.appl, pc.buf, pc.pos, pc.len, &found);
        fields[std::to_string(pc.buf) + ":" + std::to_string(pc.pos) + ":" + std::to_string(pc.len)] =
            found ? raw : "<not registered>";
        std::string v = Shown(raw, pc.fmt, pc.len, true);
        if (static_cast<long>(v.size()) < pc.len) v.resize(static_cast<size_t>(pc.len), ' ');
        out += v;
        break;
      }
    }
  }
  return out;
}

void StdHeaderLines(Printer& p, Job& j) {
  std::string l = p.company.name();
  std::string prog = ProgramName(p.appl);
  long progCol = std::max<long>(static_cast<long>(l.size()) + 3, j.width / 2 - static_cast<long>(prog.size()) / 2);
  PutAt(l, progCol, prog);
  std::string right = "Datum: " + Today() + "  Blatt: " + std::to_string(j.page);
  long rightCol = std::max<long>(static_cast<long>(l.size()) + 3, j.width - static_cast<long>(right.size()) + 1);
  PutAt(l, rightCol, right);
  EmitLine(p, j, l, "header");
  EmitLine(p, j, std::string(static_cast<size_t>(std::max<long>(j.width, 1)), '-'), "header");
}

void PrintSection(Printer& p, Job& j, const Form& form, const Section& s, int depth, std::string* err);

void StartPage(Printer& p, Job& j) {
  if (j.started) {
    ++j.page;
    j.formFeed = true;
  }
  j.started = true;
  j.pageOpen = true;
  j.line = 1;
  ++j.pages;
  Cap(p.company, p.appl, "page", "", {{"channel", std::to_string(j.channel)}, {"page", std::to_string(j.page)}});
  j.inHeader = true;
  if (j.stdHeader && (!j.form || j.form->stdHeader)) StdHeaderLines(p, j);
  if (j.form && j.form->header) {
    const Channel& ch = p.st.ch[j.channel];
    long layout = ch.form == j.form ? ch.layout : 1;
    if (const Section* h = j.form->Find(layout, j.form->header)) PrintSection(p, j, *j.form, *h, 0, nullptr);
  }
  j.inHeader = false;
}

void EmitLine(Printer& p, Job& j, const std::string& text, const std::string& lineId,
              std::map<std::string, std::string> fields) {
  if (!j.pageOpen && !j.inHeader) StartPage(p, j);
  std::string t = TrimPadding(text);
  WriteRaw(p, j, t);
  ++j.line;
  ++j.lines;
  fields["channel"] = std::to_string(j.channel);
  fields["form"] = j.form ? j.form->name : "";
  fields["line"] = lineId;
  fields["page"] = std::to_string(j.page);
  Cap(p.company, p.appl, "line", t, std::move(fields));
  if (j.line > j.pageLength) j.pageOpen = false;
}

void FlushCur(Printer& p, Job& j) {
  if (j.cur.empty()) return;
  std::string c = j.cur;
  j.cur.clear();
  EmitLine(p, j, c, "");
}

long Interpret(Printer& p, Job& j, const std::string& text, int depth, std::string& err);

void PrintSection(Printer& p, Job& j, const Form& form, const Section& s, int depth, std::string* err) {
  FlushCur(p, j);
  for (const auto& fl : s.lines) {
    if (fl.description) {
      std::string e;
      if (Interpret(p, j, fl.raw, depth + 1, e) != kOk) {
        Cap(p.company, p.appl, "error", e, {{"form", form.name}, {"line", std::to_string(s.id)}});
        if (err) *err = e;
      }
      continue;
    }
    std::map<std::string, std::string> fields;
    std::string line = RenderTemplate(p, j, fl, fields);
    EmitLine(p, j, line, std::to_string(s.id), std::move(fields));
  }
}

// Ends a job: the composed line, the abort/overflow mark, the file.
void CloseJob(Printer& p, Channel& ch) {
  if (!ch.job) return;
  Job& j = *ch.job;
  FlushCur(p, j);
  long mark = p.st.errorMark;
  if (mark == 1 || mark == 2) {
    if (j.lines > 0 || j.opened) EmitLine(p, j, mark == 1 ? "*** Liste abgebrochen ***" : "*** = Feldueberlauf", "mark");
  }
  bool written = j.opened || !j.held.empty();
  if (!j.opened && !j.held.empty()) OpenFile(p, j);
  if (j.opened) j.out.close();
  if (written) {
    ch.lastFile = j.file;
    ch.lastPage = j.page;
    Cap(p.company, p.appl, "close", "",
        {{"channel", std::to_string(j.channel)}, {"file", j.file.string()}, {"lines", std::to_string(j.lines)},
         {"pages", std::to_string(j.pages)}, {"mark", std::to_string(mark)}});
  }
  ch.job.reset();
  ch.companionJob = false;
}

void EndHook(Application& a) {
  State* st = a.FindState<State>();
  if (!st || !a.company) return;
  Printer p{a.handle, *a.company, *st};
  for (auto& ch : st->ch) CloseJob(p, ch);
}

// A new job on channel c; continue = append to the channel's last list.
Job& NewJob(Printer& p, long c, bool cont) {
  Channel& ch = p.st.ch[c];
  if (ch.job) CloseJob(p, ch);
  auto j = std::make_unique<Job>();
  j->channel = c;
  if (Application* a = ApplFind(p.appl)) j->module = a->module;
  j->form = ch.form;
  if (ch.form) {
    j->pageLength = ch.form->pageLength;
    j->width = ch.form->width;
  }
  j->stdHeader = c == 0 && p.st.stdHeader0;
  if (cont && !ch.lastFile.empty()) {
    j->file = ch.lastFile;
    j->append = true;
    j->page = ch.lastPage;
    j->started = true;  // the next line starts the following page
    j->formFeed = false;
  }
  if (ch.pendingPage > 0) {
    j->page = j->started ? ch.pendingPage - 1 : ch.pendingPage;
    ch.pendingPage = 0;
  }
  ch.job = std::move(j);
  p.st.lastJobChannel = c;
  return *ch.job;
}

bool BadChannel(long c) { return c < 0 || c >= kChannels; }

// ---------------------------------------------------------------- description language

bool ToLong(const std::string& s, long& v) {
  std::string t = Trim(s);
  if (t.empty()) return false;
  char* end = nullptr;
  v = std::strtol(t.c_str(), &end, 10);
  return end && *end == '\0';
}

// "!L+3", "!S", "!P", "!71", "71"
bool Operand(const Job& j, std::string s, long& v) {
  s = Trim(s);
  if (!s.empty() && s[0] == '!') s = s.substr(1);
  if (s.empty()) return false;
  size_t k = 0;
  char base = static_cast<char>(std::toupper(static_cast<unsigned char>(s[0])));
  if (base == 'L') v = (j.started && !j.pageOpen) ? 1 : j.line, k = 1;  // a full page: the next line is line 1
  else if (base == 'S') v = 1, k = 1;
  else if (base == 'P') v = j.page, k = 1;
  else {
    size_t e = 0;
    while (e < s.size() && std::isdigit(static_cast<unsigned char>(s[e]))) ++e;
    if (e == 0) return false;
    v = std::stol(s.substr(0, e));
    k = e;
  }
  while (k < s.size()) {
    char op = s[k];
    if (op != '+' && op != '-') return false;
    size_t e = k + 1;
    while (e < s.size() && std::isdigit(static_cast<unsigned char>(s[e]))) ++e;
    if (e == k + 1) return false;
    long n = std::stol(s.substr(k + 1, e - k - 1));
    v = op == '+' ? v + n : v - n;
    k = e;
  }
  return true;
}

// Splits "a,b,c" into at most n parts (the last keeps further commas).
std::vector<std::string> SplitN(const std::string& s, size_t n) {
  std::vector<std::string> out;
  size_t start = 0;
  while (out.size() + 1 < n) {
    size_t c = s.find(',', start);
    if (c == std::string::npos) break;
    out.push_back(s.substr(start, c - start));
    start = c + 1;
  }
  out.push_back(s.substr(start));
  return out;
}

void LineFeeds(Printer& p, Job& j, long n) {
  if (n <= 0) return;
  std::string c = j.cur;
  j.cur.clear();
  EmitLine(p, j, c, "");
  for (long i = 1; i < n; ++i) EmitLine(p, j, "", "");
}

long Fragment(Printer& p, Job& j, const std::vector<std::string>& frags, size_t& i, int depth, std::string& err);

long Interpret(Printer& p, Job& j, const std::string& text, int depth, std::string& err) {
  if (depth > 8) {
    err = "Druckbeschreibung: zu tief verschachtelt";
    return kBadText;
  }
  std::vector<std::string> frags;
  size_t start = 0;
  for (;;) {
    size_t h = text.find('#', start);
    std::string f = text.substr(start, h == std::string::npos ? std::string::npos : h - start);
    if (h == std::string::npos) {
      if (!Trim(f).empty()) frags.push_back(f);
      break;
    }
    if (f.empty()) break;  // "##" ends the text
    frags.push_back(f);
    start = h + 1;
  }
  for (size_t i = 0; i < frags.size(); ++i) {
    long rc = Fragment(p, j, frags, i, depth, err);
    if (rc != kOk) return rc;
  }
  return kOk;
}

bool IsOp(const std::string& f) {
  return f.size() >= 2 && f[1] == ':' && std::isalpha(static_cast<unsigned char>(f[0]));
}

long Bad(std::string& err, const std::string& frag) {
  err = "Druckbeschreibung fehlerhaft: '" + frag + "'";
  return kBadText;
}

long RunOp(Printer& p, Job& j, const std::vector<std::string>& frags, size_t& i, const std::string& f, int depth,
           std::string& err) {
  char op = static_cast<char>(std::toupper(static_cast<unsigned char>(f[0])));
  bool lower = std::islower(static_cast<unsigned char>(f[0]));
  std::string a = f.substr(2);
  if (lower && f[0] == 'l') return kOk;  // label
  switch (op) {
    case 'H': {
      auto parts = SplitN(a, 2);
      long n = 0;
      if (parts.size() != 2 || !ToLong(parts[1], n)) return Bad(err, f);
      std::string missing = (i + 1 < frags.size() && !IsOp(frags[i + 1])) ? Trim(frags[i + 1]) : "";
      std::string why;
      auto form = LoadForm(p.company, parts[0], why);
      const Section* s = nullptr;
      if (form) {
        long layout = 1;
        Channel& ch = p.st.ch[j.channel];
        if (ch.form && ch.form->name == form->name) layout = ch.layout;
        s = form->Find(layout, n);
        if (!s) why = "Formular " + form->name + " hat keine Zeile " + std::to_string(n);
      }
      if (!s) {
        err = missing.empty() ? why : missing + " (" + why + ")";
        Cap(p.company, p.appl, "error", err, {{"channel", std::to_string(j.channel)}});
        return kUnknown;
      }
      if (!j.form) {
        j.form = form;
        if (!j.pageSet) j.pageLength = form->pageLength;
        j.width = form->width;
      }
      PrintSection(p, j, *form, *s, depth, nullptr);
      if (!missing.empty()) ++i;  // the missing-form text is not printed
      return kOk;
    }
    case 'S': {
      auto parts = SplitN(a, 2);
      long col = 0;
      if (parts.size() != 2 || !ToLong(parts[0], col)) return Bad(err, f);
      PutAt(j.cur, col, parts[1]);
      return kOk;
    }
    case 'V': {
      auto parts = SplitN(a, 4);
      long col = 0;
      if (parts.size() != 4 || !ToLong(parts[0], col)) return Bad(err, f);
      std::string fmt = Trim(parts[3]);
      if (Upper(fmt) == "P") {
        PutAt(j.cur, col, std::to_string(j.page));
        return kOk;
      }
      long buf = 0, pos = 0;
      if (!ToLong(parts[1], buf) || !ToLong(parts[2], pos) || pos < 1 || fmt.empty()) return Bad(err, f);
      long len = 0;
      Format fm;
      if (fmt[0] == 'U' || fmt[0] == 'u') len = 4;  // time HHMM
      else if (!ParseFormat(fmt, fm)) return Bad(err, f);
      else if (fm.kind == 'C') len = fm.width;
      else if (fm.kind == 'D') len = 6;
      else if (fm.kind == 'd') len = 8;
      else len = FmtQueryUSize(SCString(fmt));
      if (len < 1) return Bad(err, f);
      bool found = false;
      std::string raw = BufferText(p.appl, buf, pos, len, &found);
      (void)found;
      PutAt(j.cur, col, Shown(raw, fmt, len, true));
      return kOk;
    }
    case 'F': {
      auto parts = SplitN(a, 3);
      long col = 0, n = 0;
      if (parts.size() != 3 || !ToLong(parts[0], col) || !ToLong(parts[2], n) || n < 0) return Bad(err, f);
      std::string c = Trim(parts[1]);
      char fill = c.size() >= 2 && (c[0] == 'C' || c[0] == 'c') ? c[1] : (c.empty() ? ' ' : c[0]);
      PutAt(j.cur, col, std::string(static_cast<size_t>(n), fill));
      return kOk;
    }
    case 'D':
    case 'M': {
      std::string t = Trim(a);
      if (op == 'M' && !t.empty() && (t[0] == 'Z' || t[0] == 'z')) {
        long target = 0;
        if (!ToLong(t.substr(1), target)) return Bad(err, f);
        if (!j.cur.empty()) FlushCur(p, j);
        if (!j.pageOpen && target > 1) StartPage(p, j);
        while (j.pageOpen && j.line < target) EmitLine(p, j, "", "");
        return kOk;
      }
      long n = 0;
      if (!ToLong(t, n) || n < 0) return Bad(err, f);
      LineFeeds(p, j, n);
      return kOk;
    }
    case 'Q': {
      auto parts = SplitN(a, 4);
      long x = 0, y = 0, cmp = 0;
      if (parts.size() != 4 || !Operand(j, parts[0], x) || !Operand(j, parts[1], y) || !ToLong(parts[2], cmp))
        return Bad(err, f);
      bool hold = cmp == 0 ? x == y : cmp == 1 ? x < y : cmp == 2 ? x > y : cmp == 3 ? x <= y : cmp == 4 ? x >= y
                                                                                              : x != y;
      if (cmp < 0 || cmp > 5) return Bad(err, f);
      if (!hold) return kOk;
      std::string action = parts[3];
      if (!IsOp(action)) return Bad(err, f);
      return RunOp(p, j, frags, i, action, depth, err);
    }
    case 'J': {
      std::string label = Trim(a);
      if (!label.empty() && label[0] == '>') label = label.substr(1);
      size_t k = i + 1;
      while (k < frags.size() && !(frags[k].size() >= 2 && frags[k][0] == 'l' && frags[k][1] == ':' &&
                                   Trim(frags[k].substr(2)) == label))
        ++k;
      i = k;  // at the label (or past the end when there is none)
      return kOk;
    }
    case 'W': {
      long w = 0;
      if (!ToLong(a, w)) return Bad(err, f);
      j.width = w == 1 ? 80 : w == 2 ? 96 : w == 3 ? 132 : 96;
      return kOk;
    }
    case 'Z': {
      auto parts = SplitN(a, 4);
      long top = 0, bottom = 0, length = 0;
      if (parts.size() < 3 || !ToLong(parts[0], top) || !ToLong(parts[1], bottom) || !ToLong(parts[2], length))
        return Bad(err, f);
      long usable = length > bottom ? length - bottom : length;
      if (usable < 1) return Bad(err, f);
      j.pageLength = usable;
      j.pageSet = true;
      return kOk;
    }
    case 'T':
    case 'P':
    case 'K':
    case 'U':
    case 'O':
    case 'A':
      return kOk;
    default:
      return Bad(err, f);
  }
}

long Fragment(Printer& p, Job& j, const std::vector<std::string>& frags, size_t& i, int depth, std::string& err) {
  const std::string& f = frags[i];
  if (!IsOp(f)) return kOk;  // plain text outside an H: call
  return RunOp(p, j, frags, i, f, depth, err);
}

// ---------------------------------------------------------------- media

struct Medium {
  std::string name, description, location;
  long type = 0;
};

std::vector<Medium> Media(long appl) {
  std::vector<Medium> out;
  ApplScope scope(appl);
  SCString key, value;
  for (long n = 1; IniQueryEntry("MEDIA", n, key, value) == 0; ++n) {
    Medium m;
    m.name = Trim(key.str());
    std::string v = value.str();
    size_t a = v.find(';');
    m.description = Trim(v.substr(0, a));
    if (a != std::string::npos) {
      size_t b = v.find(';', a + 1);
      m.type = std::atol(Trim(v.substr(a + 1, b == std::string::npos ? std::string::npos : b - a - 1)).c_str());
      if (b != std::string::npos) m.location = Trim(v.substr(b + 1));
    }
    if (!m.name.empty()) out.push_back(m);
  }
  if (out.empty()) {
    out.push_back({"LIST", "Listendatei", "print", 1});
    out.push_back({"SCREEN", "Bildschirm", "", 0});
  }
  return out;
}

const Medium* FindMedium(const std::vector<Medium>& media, const std::string& name) {
  std::string n = Upper(Trim(name));
  for (const auto& m : media)
    if (Upper(m.name) == n) return &m;
  return nullptr;
}

thread_local std::vector<Medium> tEnum;
thread_local size_t tEnumPos = 0;

}  // namespace
}  // namespace mil
}  // namespace rt

using namespace rt::mil;

namespace {
// The application's print-list state and company, or null for a bad handle.
struct Ctx {
  long appl;
  State* st;
  rt::Company* company;
  explicit operator bool() const { return st != nullptr; }
  Printer P() { return Printer{appl, *company, *st}; }
};
Ctx Get(long appl) {
  State* st = St(appl);
  return Ctx{appl, st, st ? &rt::ApplCompany(appl) : nullptr};
}

// True when appl prints and ch names a channel; else err says so.
bool KnownChannel(const Ctx& c, long ch, SCString& err) {
  if (c && !BadChannel(ch)) return true;
  err = "Kanal " + std::to_string(ch) + " unbekannt";
  return false;
}

// True (err saying so) when the channel is switched off.
bool SwitchedOff(const Channel& chn, long ch, SCString& err) {
  if (chn.state != kOffState) return false;
  err = "Kanal " + std::to_string(ch) + " ist ausgeschaltet";
  return true;
}
}  // namespace

// ---------------------------------------------------------------- forms

long MilSetForm(long appl, const char* form, long layout, const char* text) {
  return MilSetForm(appl, 0, form, layout, text);
}

long MilSetForm(long appl, long ch, const char* form, long layout, const char* text) {
  (void)text;
  Ctx c = Get(appl);
  if (!c || BadChannel(ch)) return kUnknown;
  std::string why;
  auto f = LoadForm(*c.company, form ? form : "", why);
  if (!f) {
    Cap(*c.company, appl, "error", why, {{"channel", std::to_string(ch)}});
    return kUnknown;
  }
  Channel& chn = c.st->ch[ch];
  chn.form = f;
  chn.layout = layout;
  if (chn.job) {
    chn.job->form = f;
    chn.job->width = f->width;
    if (!chn.job->started) chn.job->pageLength = f->pageLength;
  }
  if (ch == 0) c.st->stdHeader0 = false;
  return kOk;
}

long MilReadMDDTab(long appl, const char* form, long n, SCString& text, SCString& text2) {
  text = "";
  text2 = "";
  rt::Company* company = nullptr;
  if (rt::ApplFind(appl)) company = &rt::ApplCompany(appl);
  else if (auto d = rt::DefaultCompany()) company = d.get();
  if (!company) return kUnknown;
  std::string why;
  auto f = LoadForm(*company, form ? form : "", why);
  if (!f) return kUnknown;
  long layout = 1;
  if (State* st = St(appl)) {
    if (st->ch[0].form && st->ch[0].form->name == f->name) layout = st->ch[0].layout;
  }
  const Section* s = f->Find(layout, n);
  if (!s) return kUnknown;
  for (size_t i = 0; i < s->lines.size(); ++i) {
    std::string l = (s->lines[i].description ? ">" : "") + s->lines[i].raw;
    if (i == 0) text = l;
    else text2 += (i > 1 ? "\n" : "") + l;
  }
  return kOk;
}

long MilReadMDDTab(long appl, const char* form, long n, SCString& text) {
  SCString rest;
  return MilReadMDDTab(appl, form, n, text, rest);
}

long MilReadMDDTab(const char* form, long n, SCString& text) {
  SCString rest;
  return MilReadMDDTab(rt::CurrentAppl(), form, n, text, rest);
}

long MilCreateStdFormHeader(long appl) {
  Ctx c = Get(appl);
  if (!c) return kUnknown;
  c.st->stdHeader0 = true;
  if (Job* j = c.st->ch[0].job.get(); j && !j->started) j->stdHeader = true;
  return kOk;
}

long MilUpdateFormHeader(long appl) {
  Ctx c = Get(appl);
  if (!c) return kUnknown;
  SCString* b = rt::FindBuffer(appl, 252);
  if (!b) {
    c.st->own252 = SCString(512, ' ');
    PgiAssociateBUFINDEX(252, c.st->own252, appl);
    b = rt::FindBuffer(appl, 252);
    if (!b) return kUnknown;
  }
  std::string& s = b->str();
  auto put = [&](long pos, long len, std::string v) {
    v.resize(static_cast<size_t>(len), ' ');
    for (long i = 0; i < len; ++i) {
      size_t k = static_cast<size_t>(pos - 1 + i);
      if (k < s.size()) s[k] = v[static_cast<size_t>(i)];
    }
  };
  put(1, 319, "");
  std::string modul = Trim(SCGlbVar::GetText("GV_modul", appl).str());
  std::string menu = Trim(SCGlbVar::GetText("GV_menue", appl).str()).substr(0, 3);
  if (modul.empty()) {
    rt::Application* a = rt::ApplFind(appl);
    modul = a ? a->module : "";
  }
  std::string week = SCGlbVar::GetText("GV_woche", appl).str();
  std::string date = SCGlbVar::GetText("GV_datum", appl).str();
  week.resize(4, ' ');
  date.resize(6, ' ');
  std::string dmy = date.substr(4, 2) + "." + date.substr(2, 2) + "." + date.substr(0, 2);
  put(1, 7, modul + (menu.empty() ? "" : "-" + menu));
  put(9, 4, SCGlbVar::GetText("GV_vers", appl).str());
  put(86, 6, "Woche:");
  put(93, 5, week.substr(2, 2) + "." + week.substr(0, 2));
  put(101, 6, "Datum:");
  put(108, 8, dmy);
  put(121, 6, "Blatt:");
  put(137, 31, Trim(SCGlbVar::GetText("GV_firma", 0).str()) + "/");
  put(168, 15, Trim(SCGlbVar::GetText("GV_loginname", 0).str()));
  put(184, 6, "Datum:");
  put(191, 8, dmy);
  put(200, 4, "Uhr:");
  put(204, 5, ClockHHMM());
  put(210, 13, rt::Utf8ToCp850("Anzahl Sätze:"));
  return kOk;
}

// ---------------------------------------------------------------- form printer

namespace {
void OpenCompanions(Ctx& c, Printer& p, bool cont) {
  for (long k = 1; k < kChannels; ++k) {
    Channel& ch = c.st->ch[k];
    if (!ch.companion || !ch.form || ch.state == kOffState) continue;
    if (ch.job && !ch.companionJob) continue;  // printing on its own
    Job& j = NewJob(p, k, cont);
    ch.companionJob = true;
    OpenFile(p, j);
  }
}

long PrintOn(Ctx& c, Printer& p, long ch, long line, bool companions) {
  Channel& chn = c.st->ch[ch];
  if (chn.state == kOffState) return kOff;
  if (chn.state == kCancelState) return kCancelled;
  if (!chn.form) {
    Cap(*c.company, c.appl, "error", "kein Formular gesetzt", {{"channel", std::to_string(ch)}});
    return kUnknown;
  }
  const Section* s = chn.form->Find(chn.layout, line);
  if (!s) {
    Cap(*c.company, c.appl, "error",
        "Formular " + chn.form->name + " hat keine Zeile " + std::to_string(line), {{"channel", std::to_string(ch)}});
    return kUnknown;
  }
  if (!chn.job) {
    Job& j = NewJob(p, ch, true);
    if (!OpenFile(p, j)) return kFile;
    if (ch == 0) OpenCompanions(c, p, true);
  }
  if (!chn.job->opened && !OpenFile(p, *chn.job)) return kFile;
  PrintSection(p, *chn.job, *chn.form, *s, 0, nullptr);
  c.st->lastJobChannel = ch;
  if (companions) {
    for (long k = 1; k < kChannels; ++k) {
      Channel& other = c.st->ch[k];
      if (!other.companionJob || !other.job || !other.form) continue;
      if (const Section* os = other.form->Find(other.layout, line)) PrintSection(p, *other.job, *other.form, *os, 0, nullptr);
    }
  }
  return kOk;
}
}  // namespace

long MilOpenPrinter(long appl, long ch, long mode, long first, const char* text) {
  (void)text;
  Ctx c = Get(appl);
  if (!c || BadChannel(ch)) return kUnknown;
  Channel& chn = c.st->ch[ch];
  if (!chn.form) {
    Cap(*c.company, appl, "error", "kein Formular gesetzt", {{"channel", std::to_string(ch)}});
    return kUnknown;
  }
  if (chn.state == kOffState) return kOff;
  if (chn.state == kCancelState) chn.state = kReady;
  Printer p = c.P();
  Job& j = NewJob(p, ch, first == 0);
  if (!OpenFile(p, j)) return kFile;
  Cap(*c.company, appl, "printer", "",
      {{"channel", std::to_string(ch)}, {"mode", std::to_string(mode)}, {"first", std::to_string(first)}});
  if (ch == 0) OpenCompanions(c, p, first == 0);
  return kOk;
}

long MilClosePrinter(long appl, long ch, const char* text) {
  (void)text;
  Ctx c = Get(appl);
  if (!c || BadChannel(ch)) return kOk;
  Printer p = c.P();
  CloseJob(p, c.st->ch[ch]);
  if (ch == 0)
    for (long k = 1; k < kChannels; ++k)
      if (c.st->ch[k].companionJob) CloseJob(p, c.st->ch[k]);
  return kOk;
}

long MilPrint(long appl, long line, const char* text) { return MilPrint(appl, 0, line, text); }

long MilPrint(long appl, long ch, long line, const char* text) {
  (void)text;
  Ctx c = Get(appl);
  if (!c || BadChannel(ch)) return kUnknown;
  Printer p = c.P();
  return PrintOn(c, p, ch, line, ch == 0);
}

long MilSetErrorText(long appl, long mode) {
  Ctx c = Get(appl);
  if (!c) return kUnknown;
  c.st->errorMark = mode;
  return kOk;
}

long MilCurrentPageNumber(long appl, long ch, long value, long& page, SCString& err) {
  Ctx c = Get(appl);
  if (!KnownChannel(c, ch, err)) return kUnknown;
  Channel& chn = c.st->ch[ch];
  if (value > 0) {
    if (Job* j = chn.job.get()) {
      j->page = (j->started && !j->pageOpen) ? value - 1 : value;
    } else {
      chn.pendingPage = value;
    }
    page = value;
    return kOk;
  }
  if (chn.job) {
    page = chn.job->page;
  } else if (chn.lastPage > 0) {
    page = chn.lastPage;
  } else if (c.st->lastJobChannel >= 0) {
    Channel& last = c.st->ch[c.st->lastJobChannel];
    page = last.job ? last.job->page : last.lastPage;
  } else {
    page = 0;
  }
  return kOk;
}

long MilCurrentPageNumber(long appl, long ch, long value, long& page) {
  SCString err;
  return MilCurrentPageNumber(appl, ch, value, page, err);
}

long MilCurrentPageNumber(long appl, long ch, long value) {
  long page = 0;
  return MilCurrentPageNumber(appl, ch, value, page);
}

// ---------------------------------------------------------------- channels

long MilOpenChannel(long appl, long ch, SCString& err) {
  Ctx c = Get(appl);
  if (!KnownChannel(c, ch, err)) return kUnknown;
  Channel& chn = c.st->ch[ch];
  if (SwitchedOff(chn, ch, err)) return kOff;
  if (chn.state == kCancelState) chn.state = kReady;
  Printer p = c.P();
  if (!chn.job) NewJob(p, ch, false);
  if (!OpenFile(p, *chn.job)) {
    err = "Liste " + chn.job->file.string() + " kann nicht geschrieben werden";
    return kFile;
  }
  return kOk;
}

long MilOpenChannel(long appl, long ch) {
  SCString err;
  return MilOpenChannel(appl, ch, err);
}

long MilCloseChannel(long appl, long ch, SCString& err) {
  (void)err;
  Ctx c = Get(appl);
  if (!c || BadChannel(ch)) return kOk;
  Printer p = c.P();
  Channel& chn = c.st->ch[ch];
  CloseJob(p, chn);
  if (chn.state == kCancelState) chn.state = kReady;
  return kOk;
}

long MilCloseChannel(long appl, long ch) {
  SCString err;
  return MilCloseChannel(appl, ch, err);
}

long MilInterpret(long appl, long ch, const char* text, SCString& err) {
  Ctx c = Get(appl);
  if (!KnownChannel(c, ch, err)) return kUnknown;
  Channel& chn = c.st->ch[ch];
  if (SwitchedOff(chn, ch, err)) return kOff;
  if (chn.state == kCancelState) {
    err = "Druck abgebrochen";
    return kCancelled;
  }
  Printer p = c.P();
  if (!chn.job) NewJob(p, ch, false);
  std::string e;
  long rc = Interpret(p, *chn.job, text ? text : "", 0, e);
  c.st->lastJobChannel = ch;
  if (rc != kOk) {
    err = e;
    if (rc == kBadText) Cap(*c.company, appl, "error", e, {{"channel", std::to_string(ch)}});
  }
  return rc;
}

long MilQueryChannelStatus(long appl, long ch, long& state, SCString& err) {
  Ctx c = Get(appl);
  if (!KnownChannel(c, ch, err)) return kUnknown;
  Channel& chn = c.st->ch[ch];
  if (chn.state == kCancelState) {
    state = kCancelState;
    chn.state = kReady;
  } else if (chn.job && chn.job->opened) {
    state = 1;
  } else {
    state = chn.state;
  }
  return kOk;
}

long MilToggleChannel(long appl, long ch, long& flag, SCString& err) {
  Ctx c = Get(appl);
  if (!KnownChannel(c, ch, err)) return kUnknown;
  Channel& chn = c.st->ch[ch];
  Printer p = c.P();
  if (chn.state == kOffState) {
    chn.state = kReady;
    flag = 1;
  } else {
    CloseJob(p, chn);
    chn.state = kOffState;
    flag = 0;
  }
  Cap(*c.company, appl, "toggle", "", {{"channel", std::to_string(ch)}, {"on", std::to_string(flag)}});
  return kOk;
}

long MilChangeChannelState(long appl, long ch, long state) {
  Ctx c = Get(appl);
  if (!c || BadChannel(ch)) return kUnknown;
  Channel& chn = c.st->ch[ch];
  if (state == 0) {
    Printer p = c.P();
    CloseJob(p, chn);
    chn.state = kOffState;
    chn.companion = false;
  } else {
    if (chn.state != kReady) chn.state = kReady;
    chn.companion = ch != 0;
  }
  return kOk;
}

long MilOpenScreenFrame(long appl, long ch, SCString& err, long newFrame) {
  (void)err;
  Ctx c = Get(appl);
  if (!c) return kUnknown;
  Cap(*c.company, appl, "screen", "", {{"channel", std::to_string(ch)}, {"new", std::to_string(newFrame)}});
  return kOk;
}

long MilCloseScreenFrame(long appl, const char* name) {
  (void)appl;
  (void)name;
  return kOk;
}

long MilRefreshPreview(long appl) {
  (void)appl;
  return kOk;
}

long MilLoadChannel(long appl, long ch, SCString& err) {
  Ctx c = Get(appl);
  if (!KnownChannel(c, ch, err)) return kUnknown;
  return kOk;
}

// ---------------------------------------------------------------- media

long MilSetChannelMedium(long appl, long ch, const char* medium) {
  Ctx c = Get(appl);
  if (!c || BadChannel(ch)) return kUnknown;
  auto media = Media(appl);
  const Medium* m = FindMedium(media, medium ? medium : "");
  if (!m) {
    Cap(*c.company, appl, "error", std::string("Medium '") + (medium ? medium : "") + "' unbekannt",
        {{"channel", std::to_string(ch)}});
    return kUnknown;
  }
  c.st->ch[ch].medium = m->name;
  return kOk;
}

long MilQueryChannelMedium(long appl, long ch, SCString& medium) {
  Ctx c = Get(appl);
  if (!c || BadChannel(ch)) return kUnknown;
  medium = c.st->ch[ch].medium;
  return kOk;
}

long MilSaveMedia(long appl, long ch) {
  Ctx c = Get(appl);
  if (!c || BadChannel(ch)) return kUnknown;
  for (long k = 0; k < kChannels; ++k) {
    if (ch != 0 && k != ch) continue;
    c.st->ch[k].savedMedium = c.st->ch[k].medium;
    c.st->ch[k].mediumSaved = true;
  }
  return kOk;
}

long MilRestoreMedia(long appl, long ch) {
  Ctx c = Get(appl);
  if (!c || BadChannel(ch)) return kUnknown;
  for (long k = 0; k < kChannels; ++k) {
    if (ch != 0 && k != ch) continue;
    if (c.st->ch[k].mediumSaved) c.st->ch[k].medium = c.st->ch[k].savedMedium;
  }
  return kOk;
}

long MilQueryPRDIR(SCString& text) {
  std::string out;
  auto media = Media(rt::CurrentAppl());
  for (size_t i = 0; i < media.size() && i < 40; ++i) {
    std::string n = media[i].name;
    n.resize(24, ' ');
    out += n;
  }
  text = out;
  return kOk;
}

long MilSelectChannel(long appl, long ch, long index, long& selected, SCString& err) {
  Ctx c = Get(appl);
  if (!KnownChannel(c, ch, err)) return kUnknown;
  auto media = Media(appl);
  if (index == 0) {
    selected = 0;
    for (size_t i = 0; i < media.size(); ++i)
      if (Upper(media[i].name) == Upper(c.st->ch[ch].medium)) selected = static_cast<long>(i) + 1;
    return kOk;
  }
  if (index < 0 || index > static_cast<long>(media.size())) {
    err = "Drucker " + std::to_string(index) + " nicht vorhanden";
    return kUnknown;
  }
  c.st->ch[ch].medium = media[static_cast<size_t>(index - 1)].name;
  selected = index;
  return kOk;
}

long MilSelectChannel(long appl, long ch, const char* medium, SCString& err) {
  long rc = MilSetChannelMedium(appl, ch, medium);
  if (rc != kOk) err = std::string("Medium '") + (medium ? medium : "") + "' unbekannt";
  return rc;
}

long MilQueryFirstMedia(SCString& name) {
  tEnum = Media(rt::CurrentAppl());
  tEnumPos = 0;
  return MilQueryNextMedia(name);
}

long MilQueryNextMedia(SCString& name) {
  name = tEnumPos < tEnum.size() ? tEnum[tEnumPos++].name : std::string();
  return kOk;
}

long MilQueryMediaInfo(const char* name, SCString& description, long& type, SCString& location) {
  auto media = Media(rt::CurrentAppl());
  const Medium* m = FindMedium(media, name ? name : "");
  if (!m) return kUnknown;
  description = m->description;
  type = m->type;
  location = m->location;
  return kOk;
}

// ---------------------------------------------------------------- print state, user break

long MilTogglePrintState(long appl, long mode) {
  Ctx c = Get(appl);
  if (!c) return kUnknown;
  long now = std::atol(SCGlbVar::GetText("GV_print", appl).c_str());
  long v = mode == 1 ? 1 : mode == 0 ? 0 : (now == 1 ? 0 : 1);
  SCGlbVar::SetText("GV_print", appl, std::to_string(v));
  Cap(*c.company, appl, "state", "", {{"print", std::to_string(v)}});
  return kOk;
}

long MilShowPrintState(long appl) {
  (void)appl;
  return kOk;
}

long MilAllowUserBreak(long appl, const char* text, long flag) {
  (void)text;
  (void)flag;
  rt::Yield();
  Ctx c = Get(appl);
  if (!c) return 0;
  if (!rt::ScriptOf(appl).CountBreakCheck()) return 0;
  Cap(*c.company, appl, "break", "");
  return 1;
}

namespace rt {
void MilCancelChannel(long appl, long ch) {
  Ctx c = Get(appl);
  if (!c || BadChannel(ch)) return;
  Channel& chn = c.st->ch[ch];
  Printer p = c.P();
  if (chn.job) {
    FlushCur(p, *chn.job);
    if (chn.job->lines > 0 || chn.job->opened) EmitLine(p, *chn.job, "*** Druck abgebrochen ***", "mark");
    CloseJob(p, chn);
  }
  chn.state = kCancelState;
  Cap(*c.company, appl, "cancel", "", {{"channel", std::to_string(ch)}});
}
}  // namespace rt
