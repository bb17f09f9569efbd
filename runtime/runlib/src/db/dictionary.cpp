// The data dictionary: loading and validating the record-type files and the
// dictionary calls of the modules (DDl, DDp, DDf, DbsDDQuery*, ...).
//
// File format (one file per record type, any name ending in ".dd"):
//   # comment (also after a line's content)
//   table <rt> <NAME>                 starts the description (first line)
//   sql <SQLNAME>                     SQL table name (default T<rt>)
//   length <n>                        record length (default: end of last field)
//   kind parameter|worktable          record type 1 / the work table 64
//   label <text>                      description of the record type
//   field <n> <NAME> <format> [len <L>] [at <P>] [label <text>]
//   index <n> [unique] [atorbefore] <part> <part> ...
// A field's length is the width of a "C<w>" format, else the storage size of
// its format unless "len" gives it; its position follows the previous field
// unless "at" fixes it. An index part is a field number, or "f(o,l)" for l
// characters of field f from its o-th character. Widths, lengths, positions
// and the record length are bounded by kMaxRecordLength (a record is
// formatted and stored in one piece; the largest real record is below 2 KB),
// so a mistyped number is refused with file and line instead of sizing a
// huge record.
#include <dirent.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <stdexcept>

#include "dbimpl.h"
#include "runlib/appl.h"
#include "runlib/dd.h"
#include "runlib/fmt.h"

namespace rt {
namespace dd {

const FieldDef* TableDef::Field(long n) const {
  if (n >= 0 && static_cast<size_t>(n) < byNumber.size()) {
    int i = byNumber[static_cast<size_t>(n)];
    return i < 0 ? nullptr : &fields[static_cast<size_t>(i)];
  }
  return nullptr;
}

const IndexDef* TableDef::Index(long n) const {
  if (n == 0) n = 1;
  for (auto& ix : indexes)
    if (ix.number == n) return &ix;
  return nullptr;
}

namespace {

struct ParseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The longest record (and so every width, length and end position) a
// dictionary file may describe.
constexpr long kMaxRecordLength = 32767;
const std::string kMaxText = std::to_string(kMaxRecordLength);

std::vector<std::string> Tokens(const std::string& line) {
  std::vector<std::string> t;
  std::istringstream in(line);
  std::string w;
  while (in >> w) t.push_back(w);
  return t;
}

bool ToLong(const std::string& s, long& v) {
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  v = std::atol(s.c_str());
  return true;
}

std::string Pad5(std::string f) {
  if (f.size() < 5) f.resize(5, ' ');
  return f;
}

// Parses one dictionary file into t; throws ParseError("file:line: ...").
void ParseFile(const std::string& path, TableDef& t) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ParseError(path + ": cannot be read");
  std::string name = path;
  std::string line;
  int lineNo = 0;
  long nextPos = 1;
  long declaredLength = 0;
  int lengthLine = 0;
  bool haveTable = false;
  std::vector<int> fieldLines;
  std::set<long> fieldNumbers;
  std::vector<std::pair<std::vector<std::string>, int>> indexLines;
  auto fail = [&](int ln, const std::string& what) -> ParseError {
    return ParseError(name + ":" + std::to_string(ln) + ": " + what);
  };
  while (std::getline(in, line)) {
    ++lineNo;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string content = line;
    size_t hash = content.find('#');
    // "#" inside a label is kept when the line is a label line.
    auto toks0 = Tokens(content.substr(0, hash));
    if (toks0.empty()) continue;
    const std::string& kw = toks0[0];
    if (kw == "label") {
      size_t p = content.find("label") + 5;
      std::string lbl = content.substr(p);
      size_t a = lbl.find_first_not_of(' ');
      t.label = a == std::string::npos ? "" : lbl.substr(a);
      continue;
    }
    auto& tok = toks0;
    if (!haveTable) {
      if (kw != "table") throw fail(lineNo, "the file must start with \"table <number> <name>\"");
      if (tok.size() != 3 || !ToLong(tok[1], t.rt) || t.rt < 1 || t.rt > 9999)
        throw fail(lineNo, "expected \"table <number 1-9999> <name>\"");
      t.name = tok[2];
      t.sqlName = "T" + std::string(t.rt < 10 ? "00" : (t.rt < 100 ? "0" : "")) + std::to_string(t.rt);
      haveTable = true;
      continue;
    }
    if (kw == "table") throw fail(lineNo, "a second \"table\" line: one record type per file");
    if (kw == "sql") {
      if (tok.size() != 2) throw fail(lineNo, "expected \"sql <name>\"");
      for (char c : tok[1])
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
          throw fail(lineNo, "SQL name \"" + tok[1] + "\" may hold only letters, digits and _");
      t.sqlName = tok[1];
    } else if (kw == "length") {
      if (tok.size() != 2 || !ToLong(tok[1], declaredLength) || declaredLength < 1)
        throw fail(lineNo, "expected \"length <positive number>\"");
      if (declaredLength > kMaxRecordLength)
        throw fail(lineNo, "record length " + tok[1] + " exceeds the largest record length " + kMaxText);
      lengthLine = lineNo;
    } else if (kw == "kind") {
      if (tok.size() != 2 || (tok[1] != "parameter" && tok[1] != "worktable"))
        throw fail(lineNo, "expected \"kind parameter\" or \"kind worktable\"");
      if (tok[1] == "parameter") t.parameter = true;
      else t.workTable = true;
    } else if (kw == "field") {
      if (tok.size() < 4) throw fail(lineNo, "expected \"field <number> <name> <format> [len <n>] [at <pos>]\"");
      FieldDef f;
      if (!ToLong(tok[1], f.number) || f.number < 1 || f.number > 9999)
        throw fail(lineNo, "bad field number \"" + tok[1] + "\"");
      f.column = tok[2];
      f.name = tok[2];
      Format fm;
      // a width that does not even fit a number is refused before it is read
      if (tok[3][0] == 'C' && tok[3].size() > 10)
        throw fail(lineNo, "width of format \"" + tok[3] + "\" exceeds the largest record length " + kMaxText);
      if (!ParseFormat(tok[3], fm)) throw fail(lineNo, "unknown format \"" + tok[3] + "\"");
      if (fm.kind == 'C' && fm.width > kMaxRecordLength)
        throw fail(lineNo, "width of format \"" + tok[3] + "\" exceeds the largest record length " + kMaxText);
      if (tok[3].size() > 5 && fm.kind != 'C' && fm.kind != 'P')
        throw fail(lineNo, "format \"" + tok[3] + "\" is longer than 5 characters");
      f.format = fm.kind == 'C' ? tok[3] : Pad5(tok[3]);
      if (fm.kind == 'C' && f.format.size() < 5) f.format = Pad5(f.format);
      f.len = fm.kind == 'C' ? fm.width : FmtQueryUSize(tok[3]);
      long pos = 0;
      bool overlay = false;
      for (size_t i = 4; i < tok.size(); ++i) {
        if (tok[i] == "len" && i + 1 < tok.size()) {
          if (!ToLong(tok[i + 1], f.len) || f.len < 1 || f.len > kMaxRecordLength)
            throw fail(lineNo, "bad length \"" + tok[i + 1] + "\" (1-" + kMaxText + ")");
          ++i;
        } else if (tok[i] == "at" && i + 1 < tok.size()) {
          if (!ToLong(tok[i + 1], pos) || pos < 1 || pos > kMaxRecordLength)
            throw fail(lineNo, "bad position \"" + tok[i + 1] + "\" (1-" + kMaxText + ")");
          ++i;
        } else if (tok[i] == "over" && i + 2 < tok.size()) {
          // Another view of bytes that other fields hold: from character
          // <offset> of field <base>, defined above.
          long base = 0, offset = 0;
          if (!ToLong(tok[i + 1], base) || !ToLong(tok[i + 2], offset) || offset < 1)
            throw fail(lineNo, "expected \"over <field> <offset>\"");
          const FieldDef* b = nullptr;
          for (const auto& g : t.fields)
            if (g.number == base) b = &g;
          if (!b) throw fail(lineNo, "field " + tok[1] + " lies over field " + tok[i + 1] + ", which is not defined above it");
          pos = b->pos + offset - 1;
          overlay = true;
          i += 2;
        } else if (tok[i] == "label") {
          size_t p = content.find(" label ");
          std::string lbl = p == std::string::npos ? "" : content.substr(p + 7);
          size_t h = lbl.find('#');
          if (h != std::string::npos) lbl = lbl.substr(0, h);
          while (!lbl.empty() && lbl.back() == ' ') lbl.pop_back();
          f.name = lbl;
          break;
        } else {
          throw fail(lineNo, "unexpected \"" + tok[i] + "\" (expected len, at, over or label)");
        }
      }
      if (f.len < 1) throw fail(lineNo, "field " + tok[1] + " needs a length (\"C<width>\" or \"len <n>\")");
      if (fm.kind == 'C' && fm.width != f.len) throw fail(lineNo, "length differs from the width of format " + tok[3]);
      f.pos = pos ? pos : nextPos;
      if (f.pos + f.len - 1 > kMaxRecordLength)
        throw fail(lineNo, "field " + tok[1] + " ends at " + std::to_string(f.pos + f.len - 1) +
                               ", beyond the largest record length " + kMaxText);
      f.overlay = overlay;
      if (!overlay) nextPos = f.pos + f.len;
      if (!fieldNumbers.insert(f.number).second) throw fail(lineNo, "field " + tok[1] + " is defined twice");
      t.fields.push_back(f);
      fieldLines.push_back(lineNo);
    } else if (kw == "index") {
      indexLines.push_back({tok, lineNo});
    } else {
      throw fail(lineNo, "unknown keyword \"" + kw + "\"");
    }
  }
  if (!haveTable) throw ParseError(name + ":1: empty file (expected \"table <number> <name>\")");
  // Overlaps, in position order (views over other fields excepted; they
  // must lie inside the record the other fields make).
  std::vector<size_t> order;
  for (size_t i = 0; i < t.fields.size(); ++i)
    if (!t.fields[i].overlay) order.push_back(i);
  std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return t.fields[a].pos < t.fields[b].pos; });
  long end = 0;
  for (size_t k = 0; k < order.size(); ++k) {
    auto& f = t.fields[order[k]];
    if (k > 0) {
      auto& p = t.fields[order[k - 1]];
      if (f.pos < p.pos + p.len)
        throw fail(fieldLines[order[k]], "field " + std::to_string(f.number) + " (positions " + std::to_string(f.pos) +
                                             "-" + std::to_string(f.pos + f.len - 1) + ") overlaps field " +
                                             std::to_string(p.number));
    }
    end = std::max(end, f.pos + f.len - 1);
  }
  t.length = declaredLength ? declaredLength : end;
  for (size_t k = 0; k < t.fields.size(); ++k)
    if (t.fields[k].overlay && t.fields[k].pos + t.fields[k].len - 1 > t.length)
      throw fail(fieldLines[k], "field " + std::to_string(t.fields[k].number) + " over other fields ends at " +
                                    std::to_string(t.fields[k].pos + t.fields[k].len - 1) + ", beyond the record");
  if (t.length < 1) throw fail(lineNo, "record type " + std::to_string(t.rt) + " has no fields and no length");
  if (declaredLength && end > declaredLength) {
    for (size_t k = 0; k < t.fields.size(); ++k)
      if (t.fields[k].pos + t.fields[k].len - 1 > declaredLength)
        throw fail(fieldLines[k], "field " + std::to_string(t.fields[k].number) + " ends at " +
                                      std::to_string(t.fields[k].pos + t.fields[k].len - 1) +
                                      ", beyond the record length " + std::to_string(declaredLength) + " (line " +
                                      std::to_string(lengthLine) + ")");
  }
  std::sort(t.fields.begin(), t.fields.end(), [](const FieldDef& a, const FieldDef& b) { return a.number < b.number; });
  long maxNo = t.fields.empty() ? 0 : t.fields.back().number;
  t.byNumber.assign(static_cast<size_t>(maxNo + 1), -1);
  for (size_t i = 0; i < t.fields.size(); ++i) t.byNumber[static_cast<size_t>(t.fields[i].number)] = static_cast<int>(i);
  // Indexes.
  for (auto& [tok, ln] : indexLines) {
    IndexDef ix;
    if (tok.size() < 3 || !ToLong(tok[1], ix.number) || ix.number < 1 || ix.number > 99)
      throw fail(ln, "expected \"index <number 1-99> [unique] [atorbefore] <field> ...\"");
    for (auto& o : t.indexes)
      if (o.number == ix.number) throw fail(ln, "index " + tok[1] + " is defined twice");
    for (size_t i = 2; i < tok.size(); ++i) {
      const std::string& p = tok[i];
      if (p == "unique") {
        ix.unique = true;
        continue;
      }
      if (p == "atorbefore") {
        ix.atOrBefore = true;
        continue;
      }
      KeyPart kp;
      std::string fieldText = p, sub;
      size_t br = p.find('(');
      if (br != std::string::npos) {
        if (p.back() != ')') throw fail(ln, "bad key part \"" + p + "\" (expected f or f(offset,length))");
        fieldText = p.substr(0, br);
        sub = p.substr(br + 1, p.size() - br - 2);
      }
      if (!ToLong(fieldText, kp.field)) throw fail(ln, "bad key part \"" + p + "\"");
      const FieldDef* f = t.Field(kp.field);
      if (!f) throw fail(ln, "index " + tok[1] + " names field " + fieldText + ", which the record type does not have");
      kp.pos = f->pos;
      kp.len = f->len;
      if (!sub.empty()) {
        size_t comma = sub.find(',');
        long off = 0, len = 0;
        if (comma == std::string::npos || !ToLong(sub.substr(0, comma), off) || !ToLong(sub.substr(comma + 1), len) ||
            off < 1 || len < 1 || off + len - 1 > f->len)
          throw fail(ln, "key part \"" + p + "\" lies outside field " + fieldText);
        kp.pos = f->pos + off - 1;
        kp.len = len;
        kp.partial = true;
      }
      ix.fields.push_back(kp.field);
      ix.parts.push_back(kp);
      ix.keyLength += kp.len;
    }
    if (ix.parts.empty()) throw fail(ln, "index " + tok[1] + " has no key field");
    t.indexes.push_back(ix);
  }
  std::sort(t.indexes.begin(), t.indexes.end(), [](const IndexDef& a, const IndexDef& b) { return a.number < b.number; });
  for (auto& ix : t.indexes)
    for (auto& kp : ix.parts) {
      auto& f = t.fields[static_cast<size_t>(t.byNumber[static_cast<size_t>(kp.field)])];
      f.key = true;
    }
  if (!t.workTable && t.indexes.empty())
    throw fail(lineNo, "record type " + std::to_string(t.rt) + " has no index (\"index 1 ...\" needed)");
  if (!t.workTable && !t.Index(1)) throw fail(lineNo, "record type " + std::to_string(t.rt) + " has no index 1");
}

std::vector<std::string> DictionaryFiles(const std::string& folder) {
  std::vector<std::string> files;
  DIR* d = opendir(folder.c_str());
  if (!d) return files;
  while (dirent* e = readdir(d)) {
    std::string n = e->d_name;
    if (n.size() > 3 && n.compare(n.size() - 3, 3, ".dd") == 0) files.push_back(folder + "/" + n);
  }
  closedir(d);
  std::sort(files.begin(), files.end());
  return files;
}

void LoadFolder(Dictionary& d, const std::string& folder, bool overriding) {
  std::map<long, std::string> seen;
  for (auto& file : DictionaryFiles(folder)) {
    TableDef t;
    t.file = file;
    ParseFile(file, t);
    if (seen.count(t.rt))
      throw ParseError(file + ":1: record type " + std::to_string(t.rt) + " is also described in " + seen[t.rt]);
    seen[t.rt] = file;
    (void)overriding;
    d.tables[t.rt] = std::make_shared<TableDef>(std::move(t));
  }
}

std::mutex gDictMu;
std::shared_ptr<Dictionary> gBase;
std::atomic<long> gBaseGeneration{1};

std::shared_ptr<Dictionary> Base() {
  std::lock_guard<std::mutex> g(gDictMu);
  if (!gBase) {
    std::string folder = (SourceRoot() / "data" / "dictionary").string();
    try {
      gBase = LoadDictionary(folder);
    } catch (const std::exception& e) {
      Escape(std::string("data dictionary: ") + e.what(), 3);
    }
  }
  return gBase;
}

// The dictionary of a company: the process dictionary plus the company's own
// "dictionary" folder when it has one.
struct CompanyDictionary {
  explicit CompanyDictionary(Company& c) : company(c) {}
  Company& company;
  std::mutex mu;
  long generation = 0;
  std::shared_ptr<Dictionary> dict;
  std::shared_ptr<Dictionary> Get() {
    std::lock_guard<std::mutex> g(mu);
    long gen = gBaseGeneration.load();
    if (!dict || generation != gen) {
      auto base = Base();
      fs::path over = company.root() / "dictionary";
      std::error_code ec;
      if (fs::is_directory(over, ec) && !DictionaryFiles(over.string()).empty()) {
        auto d = std::make_shared<Dictionary>(*base);
        try {
          LoadFolder(*d, over.string(), true);
        } catch (const std::exception& e) {
          Escape(std::string("data dictionary: ") + e.what(), 3);
        }
        d->Index();
        dict = d;
      } else {
        dict = base;
      }
      generation = gen;
    }
    return dict;
  }
};

}  // namespace

void Dictionary::Index() {
  byRt.assign(1000, nullptr);
  for (auto& [n, t] : tables)
    if (n >= 0 && n < 1000) byRt[static_cast<size_t>(n)] = t.get();
}

const TableDef* Dictionary::Find(long rt) const {
  if (rt >= 0 && rt < 1000 && !byRt.empty()) return byRt[static_cast<size_t>(rt)];
  auto it = tables.find(rt);
  return it == tables.end() ? nullptr : it->second.get();
}

std::shared_ptr<Dictionary> LoadDictionary(const std::string& folder, const std::string& overrideFolder) {
  auto d = std::make_shared<Dictionary>();
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) throw std::runtime_error(folder + ": dictionary folder not found");
  try {
    LoadFolder(*d, folder, false);
    if (!overrideFolder.empty() && fs::is_directory(overrideFolder, ec)) LoadFolder(*d, overrideFolder, true);
  } catch (const ParseError& e) {
    throw std::runtime_error(e.what());
  }
  if (d->tables.empty()) throw std::runtime_error(folder + ": no record type described (files \"*.dd\")");
  d->Index();
  return d;
}

const TableDef* Find(const Dictionary& d, long rt) { return d.Find(rt); }

void SetProcessDictionary(std::shared_ptr<Dictionary> d) {
  std::lock_guard<std::mutex> g(gDictMu);
  gBase = std::move(d);
  ++gBaseGeneration;
}

std::shared_ptr<Dictionary> ForCompany(Company& c) { return c.Service<CompanyDictionary>().Get(); }

long DictionaryGeneration() { return gBaseGeneration.load(std::memory_order_relaxed); }

std::shared_ptr<Dictionary> Current() {
  Company* c = nullptr;
  try {
    c = &ApplCompany(0);
  } catch (const RuntimeEscape&) {
    c = nullptr;
  }
  if (c) return ForCompany(*c);
  return Base();
}

const TableDef* Table(long rt) {
  auto d = Current();
  return d->Find(rt);
}

std::vector<long> RecordTypes() {
  auto d = Current();
  std::vector<long> v;
  for (auto& [n, t] : d->tables) v.push_back(n);
  return v;
}

std::string FieldText(const TableDef&, const FieldDef& f, const std::string& rec) {
  if (f.pos > static_cast<long>(rec.size())) return std::string(static_cast<size_t>(f.len), ' ');
  std::string s = rec.substr(static_cast<size_t>(f.pos - 1), static_cast<size_t>(f.len));
  if (s.size() < static_cast<size_t>(f.len)) s.resize(static_cast<size_t>(f.len), ' ');
  return s;
}

bool SetField(const TableDef& t, const FieldDef& f, std::string& rec, const std::string& value) {
  Format fm;
  ParseFormat(f.format, fm);
  std::string text;
  if (fm.kind == 'N' || fm.kind == 'n' || fm.kind == 'U') {
    SCString stored;
    if (FmtUnFormatText(stored, value, f.format, 0) != 0) return false;
    std::string s = stored.str();
    size_t a = s.find_first_not_of(' ');
    s = a == std::string::npos ? "" : s.substr(a);
    if (static_cast<long>(s.size()) > f.len) return false;
    text = std::string(static_cast<size_t>(f.len) - s.size(), ' ') + s;
  } else {
    if (static_cast<long>(value.size()) > f.len) return false;
    text = value + std::string(static_cast<size_t>(f.len) - value.size(), ' ');
  }
  if (static_cast<long>(rec.size()) < t.length) rec.resize(static_cast<size_t>(t.length), ' ');
  rec.replace(static_cast<size_t>(f.pos - 1), static_cast<size_t>(f.len), text);
  return true;
}

std::string EmptyRecord(const TableDef& t) {
  std::string rec(static_cast<size_t>(t.length), ' ');
  for (auto& f : t.fields) {
    Format fm;
    if (f.overlay || !ParseFormat(f.format, fm)) continue;
    if (fm.kind == 'C') continue;
    SCString low;
    if (FmtQueryULow(low, f.format) != 0) continue;
    std::string s = low.str();
    if (static_cast<long>(s.size()) > f.len) s = s.substr(s.size() - static_cast<size_t>(f.len));
    else s = std::string(static_cast<size_t>(f.len) - s.size(), ' ') + s;
    rec.replace(static_cast<size_t>(f.pos - 1), static_cast<size_t>(f.len), s);
  }
  return rec;
}

}  // namespace dd
}  // namespace rt

using rt::dd::FieldDef;
using rt::dd::TableDef;

namespace {
const TableDef* TableOrNull(long rt) { return rt::dd::Table(rt); }

const FieldDef* FieldOrEscape(long rt, long field, const char* call) {
  const TableDef* t = TableOrNull(rt);
  if (!t) rt::Escape(std::string(call) + ": record type " + std::to_string(rt) + " is not in the data dictionary", 3);
  const FieldDef* f = t->Field(field);
  if (!f)
    rt::Escape(std::string(call) + ": record type " + std::to_string(rt) + " has no field " + std::to_string(field) +
                   " in the data dictionary",
               3);
  return f;
}

const FieldDef* FieldQuiet(long rt, long field) {
  const TableDef* t = TableOrNull(rt);
  return t ? t->Field(field) : nullptr;
}

// What get takes from a field; for an unknown record type or field `none`
// when quiet, else a fatal escape naming the call.
template <class T, class Get>
T FieldProperty(long rt, long field, long quiet, const char* call, T none, Get get) {
  if (quiet) {
    const FieldDef* f = FieldQuiet(rt, field);
    return f ? get(*f) : none;
  }
  return get(*FieldOrEscape(rt, field, call));
}
}  // namespace

long DDl(long rt, long field, long quiet, long) {
  return FieldProperty(rt, field, quiet, "DDl", 0L, [](const FieldDef& f) { return f.len; });
}

long DDp(long rt, long field, long quiet, long) {
  return FieldProperty(rt, field, quiet, "DDp", 0L, [](const FieldDef& f) { return f.pos; });
}

SCString DDf(long rt, long field, long quiet, long) {
  return FieldProperty(rt, field, quiet, "DDf", SCString(""), [](const FieldDef& f) { return SCString(f.format); });
}

unsigned long DbsDDQueryField(long rt, long field, long* pos, long* len, long* size, long* ctrl, SCString* fmt,
                              long* type) {
  const TableDef* t = TableOrNull(rt);
  if (!t) return 99;
  const FieldDef* f = t->Field(field);
  if (!f) return 1;
  if (pos) *pos = f->pos;
  if (len) *len = f->len;
  if (size) *size = f->len;
  if (ctrl) *ctrl = f->key ? 1 : 0;
  if (fmt) *fmt = f->format;
  if (type) {
    char k = f->format.empty() ? 'C' : f->format[0];
    *type = (k == 'N' || k == 'n' || k == 'U') ? 1 : ((k == 'D' || k == 'd') ? 2 : 0);
  }
  return 0;
}

unsigned long DbsDDQueryIndex(long rt, long index, long* attr, long* count, long* other, long* fields) {
  const TableDef* t = TableOrNull(rt);
  if (!t) return 99;
  const rt::dd::IndexDef* ix = t->Index(index);
  if (!ix) return 1;
  bool special = ix->atOrBefore;
  for (auto& p : ix->parts)
    if (p.partial) special = true;
  if (attr) *attr = special ? 1 : 0;
  if (count) *count = static_cast<long>(ix->parts.size());
  if (other) *other = ix->unique ? 1 : 0;
  if (fields) {
    size_t i = 0;
    for (; i < ix->fields.size() && i < 10; ++i) fields[i] = ix->fields[i];
    if (i < 10) fields[i] = 0;
  }
  return 0;
}

unsigned long DbsDDQueryTable(long rt, long* reclen, long* indexCount, long* fieldCount, SCString* name) {
  const TableDef* t = TableOrNull(rt);
  if (!t) return 99;
  if (reclen) *reclen = t->length;
  if (indexCount) *indexCount = static_cast<long>(t->indexes.size());
  if (fieldCount) *fieldCount = t->fields.empty() ? 0 : t->fields.back().number;
  if (name) *name = t->name;
  return 0;
}

long SvcQueryRecordLen(long rt) {
  const TableDef* t = TableOrNull(rt);
  return t ? t->length : 0;
}

long SvcQueryRecordLen(long, long rt) { return SvcQueryRecordLen(rt); }

unsigned long DbsFormatRecord(long rt, SCString& buf) {
  const TableDef* t = TableOrNull(rt);
  if (!t) return 99;
  buf = rt::dd::EmptyRecord(*t);
  return 0;
}

unsigned long DbsFormatRecord(long, long rt, SCString& buf) { return DbsFormatRecord(rt, buf); }

SCString DbsSysQueryTableNames(long rt) {
  const TableDef* t = TableOrNull(rt);
  return t ? SCString(t->sqlName) : SCString("");
}

SCKCol* SCKTable::KColumn(long field) {
  for (auto& c : cols_)
    if (c.Column == field) return &c;
  return nullptr;
}

SCKTable* CDBDaDictMgr::KTable(long rt) {
  auto d = rt::dd::Current();
  const TableDef* t = d->Find(rt);
  if (!t) return nullptr;
  std::lock_guard<std::mutex> g(d->tkMu);
  auto it = d->tkCache.find(rt);
  if (it != d->tkCache.end()) return it->second.get();
  auto kt = std::make_unique<SCKTable>();
  kt->RecordType = rt;
  kt->RecordLength = t->length;
  kt->Name = t->name;
  kt->SQLName = t->sqlName;
  for (auto& f : t->fields) {
    SCKCol c;
    c.Column = f.number;
    c.PIS = f.pos;
    c.Ctrl = f.key ? 1 : 0;
    c.ColName = f.column;
    c.Label = f.name;
    c.edf_.KFormat = f.format;
    c.edf_.KSize = f.len;
    rt::Format fm;
    rt::ParseFormat(f.format, fm);
    switch (fm.kind) {
      case 'N':
      case 'n':
        c.edf_.SQLFormat = "NUMERIC(" + std::to_string(fm.width + fm.decimals) + "," + std::to_string(fm.decimals) + ")";
        break;
      case 'D':
      case 'd':
      case 'P': c.edf_.SQLFormat = "DATE"; break;
      default: c.edf_.SQLFormat = "CHAR(" + std::to_string(f.len) + ")"; break;
    }
    kt->cols_.push_back(c);
  }
  SCKTable* p = kt.get();
  d->tkCache[rt] = std::move(kt);
  return p;
}
