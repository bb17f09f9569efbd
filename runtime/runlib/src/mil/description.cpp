// The print description language of MilInterpret (runlib/mil.h): a text of
// fragments separated by "#" (H: form sections, S:/V:/F: text, values and
// fills at a column, D:/M: line feeds, Q: conditions, J:/l: jumps to labels,
// W: width, Z: page length; printer attributes accepted) run on a print job.
// Not for: the job writer (jobs.cpp) or the channel calls (channels.cpp).
#include <cctype>
#include <cstdlib>

#include "jobs.h"
#include "runlib/fmt.h"

namespace rt {
namespace mil {
namespace {

using rt::text::Upper;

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

}  // namespace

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

namespace {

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

}  // namespace
}  // namespace mil
}  // namespace rt
