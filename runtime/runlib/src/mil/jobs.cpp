// Print jobs: the list file of a job, its pages and lines, form sections
// with their buffer fields, the standard page header, the end of a job, and
// the per-application channel state (jobs still open are closed when the
// application ends).
// Not for: the Mil* calls (form_printer.cpp, channels.cpp, media.cpp) or the
// description language (description.cpp).
#include "jobs.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "runlib/fmt.h"
#include "runlib/globals.h"
#include "runlib/pgi.h"

namespace fs = std::filesystem;

namespace rt {
namespace mil {
namespace {

// Running numbers of list files per company.
struct PrintSeq {
  explicit PrintSeq(Company&) {}
  std::mutex mu;
  long last = -1;
};

using rt::text::TrimPadding;

std::string Two(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}

std::string ProgramName(long appl) {
  Application* a = ApplFind(appl);
  std::string p = a ? a->module : "";
  std::string menu = Trim(SCGlbVar::GetText("GV_menue", appl).str());
  if (menu.size() > 3) menu = menu.substr(0, 3);
  if (!menu.empty()) p += " " + menu;
  return p;
}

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

void EndHook(Application& a) {
  State* st = a.FindState<State>();
  if (!st || !a.company) return;
  Printer p{a.handle, *a.company, *st};
  for (auto& ch : st->ch) CloseJob(p, ch);
}

}  // namespace

std::string Today() {
  DateTime t = Now();
  return Two(t.day) + "." + Two(t.month) + "." + std::to_string(t.year);
}

std::string ClockHHMM() {
  DateTime t = Now();
  return Two(t.hour) + ":" + Two(t.minute);
}

void PutAt(std::string& line, long col, const std::string& text) {
  if (col < 1) col = 1;
  size_t at = static_cast<size_t>(col - 1);
  if (line.size() < at + text.size()) line.resize(at + text.size(), ' ');
  line.replace(at, text.size(), text);
}

State* St(long appl) {
  Application* a = ApplFind(appl);
  if (!a) return nullptr;
  static std::once_flag once;
  std::call_once(once, [] { OnApplEnd(EndHook); });
  return &a->State<State>();
}

Ctx Get(long appl) {
  State* st = St(appl);
  return Ctx{appl, st, st ? &ApplCompany(appl) : nullptr};
}

void Cap(Company& c, long appl, const std::string& event, const std::string& text,
         std::map<std::string, std::string> data) {
  data["event"] = event;
  c.Capture({"print", appl, text, std::move(data)});
}

bool BadChannel(long c) { return c < 0 || c >= kChannels; }

bool KnownChannel(const Ctx& c, long ch, SCString& err) {
  if (c && !BadChannel(ch)) return true;
  err = "Kanal " + std::to_string(ch) + " unbekannt";
  return false;
}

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

std::string BufferText(long appl, long buf, long pos, long len, bool* found) {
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

}  // namespace mil
}  // namespace rt
