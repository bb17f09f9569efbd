// Form files: a head of settings, then numbered sections of template lines.
#include "form.h"

#include <cctype>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>

#include "../textutil.h"
#include "runlib/company.h"

namespace rt {
namespace mil {

namespace fs = std::filesystem;

const Section* Form::Find(long layout, long id) const {
  for (long l : {layout, 0L}) {
    auto it = layouts.find(l);
    if (it == layouts.end()) continue;
    auto s = it->second.find(id);
    if (s != it->second.end()) return &s->second;
  }
  return nullptr;
}

namespace {

using rt::text::Upper;
std::string Trim(std::string_view s) { return rt::text::Trim(s, " \t"); }

bool ParseLong(const std::string& s, long& out) {
  std::string t = Trim(s);
  if (t.empty()) return false;
  size_t i = 0;
  if (t[0] == '-' || t[0] == '+') i = 1;
  if (i >= t.size()) return false;
  for (size_t k = i; k < t.size(); ++k)
    if (!std::isdigit(static_cast<unsigned char>(t[k]))) return false;
  out = std::stol(t);
  return true;
}

std::vector<std::string> SplitComma(const std::string& s) { return rt::text::Split(s, ','); }

const char* kSpecials[] = {"PAGE", "DATE", "TIME", "COMPANY", "PROGRAM", "USER", "FORM"};

// Parses one template line into pieces; throws std::runtime_error(what).
std::vector<Piece> ParseTemplate(const std::string& line) {
  std::vector<Piece> out;
  std::string text;
  auto flush = [&] {
    if (!text.empty()) out.push_back({Piece::Kind::Text, text});
    text.clear();
  };
  for (size_t i = 0; i < line.size(); ++i) {
    char c = line[i];
    if (c != '{') {
      text += c;
      continue;
    }
    if (i + 1 < line.size() && line[i + 1] == '{') {
      text += '{';
      ++i;
      continue;
    }
    size_t end = line.find('}', i);
    if (end == std::string::npos) throw std::runtime_error("field without closing '}'");
    std::string inner = line.substr(i + 1, end - i - 1);
    std::vector<std::string> parts = SplitComma(inner);
    Piece p;
    std::string head = Upper(Trim(parts[0]));
    bool special = false;
    for (const char* s : kSpecials)
      if (head == s) special = true;
    if (special) {
      p.kind = Piece::Kind::Special;
      p.text = head;
      if (parts.size() > 2) throw std::runtime_error("field {" + inner + "}: too many arguments");
      if (parts.size() == 2 && (!ParseLong(parts[1], p.width) || p.width < 0))
        throw std::runtime_error("field {" + inner + "}: bad width");
    } else {
      p.kind = Piece::Kind::Field;
      if (parts.size() < 3 || parts.size() > 4) throw std::runtime_error("field {" + inner + "}: want {buffer,position,length[,format]}");
      if (!ParseLong(parts[0], p.buf) || !ParseLong(parts[1], p.pos) || !ParseLong(parts[2], p.len) || p.pos < 1 ||
          p.len < 1)
        throw std::runtime_error("field {" + inner + "}: bad buffer, position or length");
      if (parts.size() == 4) p.fmt = Trim(parts[3]);
    }
    flush();
    out.push_back(p);
    i = end;
  }
  flush();
  return out;
}

}  // namespace

std::shared_ptr<const Form> ParseForm(const std::string& name, const fs::path& file, const std::string& text) {
  auto form = std::make_shared<Form>();
  form->name = name;
  form->file = file;
  std::istringstream in(text);
  std::string line;
  int n = 0;
  long layout = 0;
  Section* sec = nullptr;
  auto fail = [&](const std::string& what) {
    throw std::runtime_error(file.string() + ":" + std::to_string(n) + ": " + what);
  };
  auto endSection = [&] {
    if (!sec) return;
    while (!sec->lines.empty() && !sec->lines.back().description && sec->lines.back().raw.empty() &&
           sec->lines.back().pieces.empty())
      sec->lines.pop_back();
  };
  while (std::getline(in, line)) {
    ++n;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string t = Trim(line);
    if (!t.empty() && t[0] == '#') continue;
    if (!t.empty() && t[0] == '[') {
      if (t.back() != ']') fail("section header without ']'");
      std::string inner = Trim(t.substr(1, t.size() - 2));
      endSection();
      if (Upper(inner).rfind("LAYOUT", 0) == 0) {
        if (!ParseLong(inner.substr(6), layout) || layout < 0) fail("bad layout number");
        sec = nullptr;
        continue;
      }
      long id = 0;
      if (!ParseLong(inner, id) || id < 0) fail("bad section number '" + inner + "'");
      auto& sections = form->layouts[layout];
      if (sections.count(id)) fail("section " + std::to_string(id) + " defined twice");
      sec = &sections[id];
      sec->id = id;
      sec->sourceLine = n;
      continue;
    }
    if (!sec) {
      if (t.empty()) continue;
      std::istringstream w(t);
      std::string key, value, extra;
      w >> key >> value >> extra;
      key = Upper(key);
      long v = 0;
      if (key == "PAGE" || key == "WIDTH" || key == "HEADER") {
        if (!extra.empty() || !ParseLong(value, v) || v < (key == "HEADER" ? 0 : 1)) fail("bad value for " + key);
        (key == "PAGE" ? form->pageLength : key == "WIDTH" ? form->width : form->header) = v;
      } else if (key == "STDHEADER") {
        value = Upper(value);
        if (value != "YES" && value != "NO") fail("STDHEADER wants YES or NO");
        form->stdHeader = value == "YES";
      } else {
        fail("unknown setting '" + key + "' (settings come before the first section)");
      }
      continue;
    }
    FormLine fl;
    std::string body = line;
    if (!body.empty() && body[0] == '>') {
      fl.description = true;
      fl.raw = body.substr(1);
    } else {
      if (!body.empty() && body[0] == '\\') body = body.substr(1);
      fl.raw = body;
      try {
        fl.pieces = ParseTemplate(body);
      } catch (const std::runtime_error& e) {
        fail(e.what());
      }
    }
    sec->lines.push_back(std::move(fl));
  }
  endSection();
  if (form->header && !form->Find(0, form->header)) {
    bool any = false;
    for (const auto& [l, secs] : form->layouts) any = any || secs.count(form->header);
    if (!any) throw std::runtime_error(file.string() + ": HEADER " + std::to_string(form->header) + " names no section");
  }
  return form;
}

namespace {

struct CacheEntry {
  fs::file_time_type mtime;
  std::shared_ptr<const Form> form;
};
std::mutex gCacheMu;
std::map<std::string, CacheEntry> gCache;

// The file `name` in folder, matched case-insensitively; empty when none.
fs::path FindIn(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return {};
  fs::path exact = folder / name;
  if (fs::is_regular_file(exact, ec)) return exact;
  std::string want = Upper(name);
  fs::path best;
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    if (!e.is_regular_file()) continue;
    std::string n = e.path().filename().string();
    if (Upper(n) == want && (best.empty() || n < best.filename().string())) best = e.path();
  }
  return best;
}

}  // namespace

std::shared_ptr<const Form> LoadForm(Company& c, const std::string& rawName, std::string& why) {
  std::string name = Trim(rawName);
  if (name.empty() || name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name == "." ||
      name == "..") {
    why = "Formular '" + name + "' unbekannt";
    return nullptr;
  }
  fs::path file = FindIn(c.root() / "forms", name);
  if (file.empty()) file = FindIn(SourceRoot() / "data" / "forms", name);
  if (file.empty()) {
    why = "Formular '" + name + "' nicht gefunden";
    return nullptr;
  }
  std::error_code ec;
  auto mtime = fs::last_write_time(file, ec);
  {
    std::lock_guard<std::mutex> g(gCacheMu);
    auto it = gCache.find(file.string());
    if (it != gCache.end() && it->second.mtime == mtime) return it->second.form;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  try {
    auto form = ParseForm(Upper(name), file, s.str());
    std::lock_guard<std::mutex> g(gCacheMu);
    gCache[file.string()] = {mtime, form};
    return form;
  } catch (const std::runtime_error& e) {
    why = e.what();
    return nullptr;
  }
}

}  // namespace mil
}  // namespace rt
