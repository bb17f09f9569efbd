// The text service (SvcTextOperation): texts kept as line records in the
// text stores 46 (texts), 114 (text heads/modules) and 37 (request text
// lines). A text is every record whose characters before the line-number
// field equal the request's key, in line-number order; one record per line.
//
//   store  key from field  line-number field  text field  attributes
//   46     1 (to 9)        10                 11          12 (first line)
//   114    2 (to 3)        4                  6           -
//   37     1               2                  3           -
//
// The request's key is placed at the key's first field (for 114 the leading
// marker field stays blank). Reads go through a helper application, so the
// caller's cursors on the store do not move; writes, deletes and the text
// lock belong to the caller's application (a lock of another application
// gives -2).
#include <algorithm>
#include <map>

#include "../textutil.h"
#include "runlib/appl.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/script.h"
#include "runlib/svc.h"
#include "reader.h"

namespace {

struct Layout {
  long rt, keyField, lineField, textField, attrField;
};
const Layout kLayouts[] = {{46, 1, 10, 11, 12}, {114, 2, 4, 6, 0}, {37, 1, 2, 3, 0}};

struct Place {
  long pos = 0, len = 0;
};

struct Store {
  long rt = 0;
  Place key;    // position of the request key
  Place region; // everything before the line number (the text's identity)
  Place line, text, attr;
  bool lineNumeric = false;
  const rt::dd::TableDef* table = nullptr;
};

bool storeOf(long rt, Store& s, std::string& why) {
  const Layout* l = nullptr;
  for (const auto& x : kLayouts)
    if (x.rt == rt) l = &x;
  if (!l) {
    why = "record type " + std::to_string(rt) + " is no text store (46, 114, 37)";
    return false;
  }
  s.rt = rt;
  s.table = rt::dd::Table(rt);
  if (!s.table) {
    why = "the dictionary does not know record type " + std::to_string(rt);
    return false;
  }
  auto place = [&](long f, Place& p) {
    const rt::dd::FieldDef* d = s.table->Field(f);
    if (!d) return false;
    p.pos = d->pos;
    p.len = d->len;
    return true;
  };
  if (!place(l->lineField, s.line) || !place(l->textField, s.text) || !place(l->keyField, s.key)) {
    why = "record type " + std::to_string(rt) + " lacks a field of the text layout";
    return false;
  }
  if (l->attrField) place(l->attrField, s.attr);
  s.key.len = s.line.pos - s.key.pos;
  s.region = {1, s.line.pos - 1};
  const rt::dd::FieldDef* lf = s.table->Field(l->lineField);
  s.lineNumeric = !lf->format.empty() && (lf->format[0] == 'n' || lf->format[0] == 'N');
  return true;
}

using rt::text::TrimPadding;

std::string fit(const std::string& v, long len) {
  std::string r = v.substr(0, static_cast<size_t>(std::max<long>(len, 0)));
  r.resize(static_cast<size_t>(std::max<long>(len, 0)), ' ');
  return r;
}

std::string pad(const std::string& v, long minLen) {
  std::string r = v;
  if (static_cast<long>(r.size()) < minLen) r.resize(static_cast<size_t>(minLen), ' ');
  return r;
}

// Lines of a request text: CR LF or LF separate lines; trailing blanks and
// trailing empty lines are no text; lines longer than the text field wrap.
std::vector<std::string> splitText(const std::string& text, long width) {
  std::vector<std::string> lines;
  std::string body = TrimPadding(text);
  size_t p = 0;
  while (p <= body.size()) {
    size_t e = body.find('\n', p);
    std::string l = body.substr(p, e == std::string::npos ? std::string::npos : e - p);
    if (!l.empty() && l.back() == '\r') l.pop_back();
    l = TrimPadding(l);
    if (width > 0 && static_cast<long>(l.size()) > width) {
      for (size_t i = 0; i < l.size(); i += static_cast<size_t>(width)) lines.push_back(l.substr(i, static_cast<size_t>(width)));
    } else {
      lines.push_back(l);
    }
    if (e == std::string::npos) break;
    p = e + 1;
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

std::string joinText(const std::vector<std::string>& lines) {
  std::string t;
  for (size_t i = 0; i < lines.size(); ++i) t += (i ? "\r\n" : "") + lines[i];
  return t;
}

bool isLockConflict(ULONG st) { return (st >= 40 && st <= 44) || (st >= 512 && st <= 896); }

using rt::ui::ReaderAppl;

struct TextRecord {
  ULONG isn;
  std::string rec;
};

// The records of the text with key region `region` in line order.
ULONG readText(long appl, const Store& s, const std::string& region, std::vector<TextRecord>& out) {
  out.clear();
  ReaderAppl reader(appl, "TEXTSVC");
  SCString buf;
  DbsFormatRecord(s.rt, buf);
  std::string r = buf.str();
  r.replace(0, static_cast<size_t>(s.region.len), region);
  buf = SCString(r);
  ULONG isn = 0;
  ULONG st = DbsSelect(reader.handle(), s.rt, 0, 1, buf, isn);
  while (st == 0 || st == 10 || st == 18) {
    if (buf.str().compare(0, static_cast<size_t>(s.region.len), region) != 0) break;
    out.push_back({isn, buf.str()});
    st = DbsFetchNext(reader.handle(), s.rt, 0, 1, buf, isn);
  }
  return (st == 0 || st == 10 || st == 17 || st == 18 || st == 32) ? 0 : st;
}

std::string lineOf(const Store& s, const TextRecord& r) {
  return TrimPadding(r.rec.substr(static_cast<size_t>(s.text.pos - 1), static_cast<size_t>(s.text.len)));
}

struct ReqState {
  bool lineMode = false;
  std::string key;
  std::vector<std::string> lines;
  size_t next = 0;
  ULONG lockIsn = 0;
  long lockRt = 0;
};

struct TextState {
  std::map<const EASvcText*, ReqState> byRequest;
};

// The request's text field (at least 3000 characters) and line field (at
// least 80).
void putText(EASvcText& rq, const std::string& text) {
  rq.sText = SCString(pad(text, std::max<long>(rq.sText.GetLength(), 3000)));
}
void putLine(EASvcText& rq, const std::string& line) {
  rq.sZeile = SCString(fit(line, std::max<long>(rq.sZeile.GetLength(), 80)));
}
// The whole text and its first line.
void putLines(EASvcText& rq, const std::vector<std::string>& lines) {
  putText(rq, joinText(lines));
  putLine(rq, lines.empty() ? "" : lines.front());
}

void fillRequest(EASvcText& rq, const Store& s, const std::vector<TextRecord>& recs) {
  std::vector<std::string> lines;
  for (const auto& r : recs) lines.push_back(lineOf(s, r));
  putLines(rq, lines);
  if (s.attr.len > 0 && !recs.empty()) {
    std::string a = recs.front().rec.substr(static_cast<size_t>(s.attr.pos - 1), static_cast<size_t>(s.attr.len));
    rq.sAttribute = SCString(fit(a, std::max<long>(rq.sAttribute.GetLength(), s.attr.len)));
  }
}

std::string lineNumber(const Store& s, long n) {
  std::string d = std::to_string(n);
  if (s.lineNumeric) return std::string(static_cast<size_t>(std::max<long>(s.line.len - static_cast<long>(d.size()), 0)), ' ') + d;
  return std::string(static_cast<size_t>(std::max<long>(s.line.len - static_cast<long>(d.size()), 0)), '0') + d;
}

// Deletes the records of a text: 0, -2 when another application holds a
// line, else the store's status.
long deleteLines(long appl, const Store& s, const std::vector<TextRecord>& recs) {
  for (auto& r : recs) {
    SCString b(r.rec);
    ULONG d = DbsDelete(appl, s.rt, b, r.isn);
    if (isLockConflict(d)) return -2;
    if (d != 0 && d != 19) return static_cast<long>(d);
  }
  return 0;
}

// Replaces the stored text by lines; 0, 5 when nothing changed, -2 when
// another application holds a line, else the store's status.
long storeText(long appl, EASvcText& rq, const Store& s, const std::string& region,
               const std::vector<std::string>& lines) {
  std::vector<TextRecord> old;
  ULONG st = readText(appl, s, region, old);
  if (st) return static_cast<long>(st);
  std::string attr = s.attr.len > 0 ? fit(rq.sAttribute.str(), s.attr.len) : "";
  bool same = old.size() == lines.size();
  for (size_t i = 0; same && i < lines.size(); ++i) same = lineOf(s, old[i]) == TrimPadding(fit(lines[i], s.text.len));
  if (same && s.attr.len > 0 && !old.empty())
    same = old.front().rec.substr(static_cast<size_t>(s.attr.pos - 1), static_cast<size_t>(s.attr.len)) == attr;
  if (same) return 5;
  if (long d = deleteLines(appl, s, old)) return d;
  for (size_t i = 0; i < lines.size(); ++i) {
    SCString buf;
    DbsFormatRecord(s.rt, buf);
    std::string r = buf.str();
    r.replace(0, static_cast<size_t>(s.region.len), region);
    r.replace(static_cast<size_t>(s.line.pos - 1), static_cast<size_t>(s.line.len), lineNumber(s, static_cast<long>(i) + 1));
    r.replace(static_cast<size_t>(s.text.pos - 1), static_cast<size_t>(s.text.len), fit(lines[i], s.text.len));
    if (i == 0 && s.attr.len > 0) r.replace(static_cast<size_t>(s.attr.pos - 1), static_cast<size_t>(s.attr.len), attr);
    buf = SCString(r);
    ULONG isn = 0;
    ULONG ins = DbsInsert(appl, s.rt, buf, isn);
    if (isLockConflict(ins)) return -2;
    if (ins != 0) return static_cast<long>(ins);
  }
  return 0;
}

// The scripted edit for this call, if the script gives one (lines of "\n").
bool scriptedEdit(long appl, std::string& text) {
  const rt::ScriptStep* st = rt::ScriptOf(appl).Take(rt::ScriptStep::Kind::Text);
  if (!st) return false;
  text.clear();
  for (char c : st->text) {
    if (c == '\n') text += "\r\n";
    else text += c;
  }
  return true;
}

void capture(long appl, const EASvcText& rq, const std::string& what) {
  if (rt::Application* a = rt::ApplFind(appl))
    a->company->Capture({"text", appl, what,
                         {{"op", std::to_string(rq.lOperation)},
                          {"rt", std::to_string(rq.lSatzart)},
                          {"key", TrimPadding(rq.sSchluessel.str())},
                          {"status", std::to_string(rq.lStatus)}}});
}

}  // namespace

long SvcTextOperation(EASvcText& rq) {
  long appl = rq.appl ? rq.appl : rt::CurrentAppl();
  rt::Application* app = rt::ApplFind(appl);
  if (!app) return rq.lStatus = 3;
  Store s;
  std::string why;
  if (!storeOf(rq.lSatzart, s, why)) {
    rq.lStatus = 1;
    capture(appl, rq, why);
    return rq.lStatus;
  }
  TextState& ts = app->State<TextState>();
  ReqState& rs = ts.byRequest[&rq];
  std::string key = fit(rq.sSchluessel.str(), s.key.len);
  std::string region(static_cast<size_t>(s.region.len), ' ');
  region.replace(static_cast<size_t>(s.key.pos - 1), key.size(), key);
  long op = rq.lOperation;
  // Line mode (after a 9) continues only with 8s on the same key.
  bool continueLines = rs.lineMode && op == 8 && rs.key == region;
  if (!continueLines) rs.lineMode = false;

  std::vector<TextRecord> recs;
  long status = 0;
  std::string what;
  // Reads the stored text into recs; false (status set) when the store fails.
  auto readStored = [&] {
    status = static_cast<long>(readText(appl, s, region, recs));
    return status == 0;
  };
  switch (op) {
    case 1:
      putText(rq, "");
      putLine(rq, "");
      rq.sAttribute = SCString(std::string(static_cast<size_t>(rq.sAttribute.GetLength()), ' '));
      status = 0;
      what = "reset";
      break;
    case 2: {
      if (!readStored()) break;
      fillRequest(rq, s, recs);
      std::string edit;
      if (scriptedEdit(appl, edit)) {
        auto newLines = splitText(edit, s.text.len);
        std::vector<std::string> oldLines;
        for (const auto& r : recs) oldLines.push_back(lineOf(s, r));
        putLines(rq, newLines);
        bool changed = newLines != oldLines;
        if (changed && rq.sKennung.GetLength() >= 2) rq.sKennung[1] = '1';
        status = changed ? 5 : 0;
        what = changed ? "edited" : "edited, unchanged";
      } else {
        status = recs.empty() ? 2 : 0;
        what = recs.empty() ? "no text" : "loaded";
      }
      break;
    }
    case 4:
    case 8:
      if (continueLines) {
        if (rs.next < rs.lines.size()) {
          putLine(rq, rs.lines[rs.next++]);
          status = 0;
        } else {
          rs.lineMode = false;
          status = 5;
        }
        what = "next line";
        break;
      }
      if (!readStored()) break;
      if (recs.empty()) status = 5;
      else fillRequest(rq, s, recs);
      what = "read";
      break;
    case 9: {
      if (!readStored()) break;
      if (recs.empty()) {
        status = 5;
        what = "read and lock: no text";
        break;
      }
      SCString b(recs.front().rec);
      ULONG l = DbsLockSelected(appl, s.rt, 1, 1, b, recs.front().isn);
      if (l != 0) {
        status = isLockConflict(l) ? -2 : static_cast<long>(l);
        what = "read and lock: held";
        break;
      }
      rs.lockIsn = recs.front().isn;
      rs.lockRt = s.rt;
      fillRequest(rq, s, recs);
      rs.lineMode = true;
      rs.key = region;
      rs.lines.clear();
      for (const auto& r : recs) rs.lines.push_back(lineOf(s, r));
      rs.next = 1;
      status = 0;
      what = "read and lock";
      break;
    }
    case 10:
      if (rs.lockIsn) {
        DbsUnlock(appl, rs.lockRt, 1, rs.lockIsn);
        rs.lockIsn = 0;
        status = 0;
      } else {
        status = 1;
      }
      what = "release";
      break;
    case 5:
    case 11: {
      std::string text = rq.sText.str();
      std::string edit;
      if (scriptedEdit(appl, edit)) {
        text = edit;
        putText(rq, text);
        if (rq.sKennung.GetLength() >= 2) rq.sKennung[1] = '1';
      }
      status = storeText(appl, rq, s, region, splitText(text, s.text.len));
      what = status == 0 ? "stored" : status == 5 ? "store not needed" : "store failed";
      break;
    }
    case 6: {
      if (!readStored()) break;
      status = deleteLines(appl, s, recs);
      if (status == 0 && recs.empty()) status = 5;
      what = "delete";
      break;
    }
    case 7: {
      auto lines = splitText(rq.sText.str(), 0);
      putLine(rq, lines.empty() ? "" : lines.front());
      status = 0;
      what = "first line";
      break;
    }
    default:
      status = 1;
      what = "unknown operation";
  }
  rq.lStatus = status;
  capture(appl, rq, what);
  return status;
}

long SvcTextOperation(EASvcText* rq) { return rq ? SvcTextOperation(*rq) : 1; }
