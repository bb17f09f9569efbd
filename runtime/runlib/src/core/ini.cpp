// INI files: parsed once per file and modification time, looked up in the
// order program file → module file → company file. A parsed file indexes its
// sections and each section its keys (case-insensitively), so parsing is
// linear and a look-up does not depend on the number of sections.
#include "runlib/ini.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <unordered_map>
#include <vector>

#include <unistd.h>

#include "../textutil.h"
#include "runlib/company.h"
#include "runlib/globals.h"

namespace rt {

struct IniFile {
  struct Entry {
    std::string key, value;
  };
  struct Section {
    std::string name;
    std::vector<Entry> entries;                    // file order (IniQueryEntry)
    std::unordered_map<std::string, size_t> keys;  // folded key → entry
    const Entry* get(const std::string& key) const {
      auto it = keys.find(fold(key));
      return it == keys.end() ? nullptr : &entries[it->second];
    }
    // A key seen again replaces the value and keeps the first place.
    void put(std::string key, std::string value) {
      auto [it, added] = keys.emplace(fold(key), entries.size());
      if (added) entries.push_back({std::move(key), std::move(value)});
      else entries[it->second].value = std::move(value);
    }
  };
  std::vector<Section> sections;
  std::unordered_map<std::string, size_t> index;  // folded section name → section
  fs::file_time_type mtime{};

  Section* find(const std::string& s) {
    auto it = index.find(fold(s));
    return it == index.end() ? nullptr : &sections[it->second];
  }
  Section& add(const std::string& name) {
    auto [it, added] = index.emplace(fold(name), sections.size());
    if (added) sections.push_back({name, {}, {}});
    return sections[it->second];
  }
  // The case-folded form both look-ups compare (as equalNoCase does).
  static std::string fold(const std::string& s) {
    std::string f = s;
    for (char& c : f) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return f;
  }
  static bool equalNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
             return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
  }
};

namespace {

using text::Lower;
std::string trim(std::string_view s) { return text::Trim(s); }

IniFile parse(std::istream& in) {
  IniFile f;
  std::string line;
  IniFile::Section* cur = nullptr;
  while (std::getline(in, line)) {
    std::string t = trim(line);
    if (t.empty() || t[0] == ';' || t[0] == '#') continue;
    if (t[0] == '[') {
      size_t close = t.find(']');
      std::string name = trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
      cur = &f.add(name);
      continue;
    }
    if (!cur) continue;  // entries before the first section are ignored
    size_t eq = t.find('=');
    std::string k = trim(eq == std::string::npos ? t : t.substr(0, eq));
    std::string v = eq == std::string::npos ? "" : trim(t.substr(eq + 1));
    cur->put(std::move(k), std::move(v));
  }
  return f;
}

std::mutex gMu;
std::map<std::string, std::shared_ptr<IniFile>> gCache;
unsigned long gGeneration = 0;  // changes with every write and flush

// Case-insensitive lookup of a file name in a folder.
// Case-insensitive lookup of a file name in a folder. The folder's listing is
// cached until the folder changes, so a lookup costs one stat.
struct FolderListing {
  fs::file_time_type mtime{};
  std::map<std::string, std::vector<std::string>> byLower;  // lower-case name → names on disk (sorted)
};
std::mutex gDirMu;
std::map<std::string, FolderListing> gDirs;

fs::path resolveIn(const fs::path& dir, const std::string& name) {
  std::error_code ec;
  fs::path exact = dir / name;
  auto mt = fs::last_write_time(dir, ec);
  if (ec) return exact;
  std::lock_guard<std::mutex> g(gDirMu);
  FolderListing& l = gDirs[dir.string()];
  if (l.byLower.empty() || l.mtime != mt) {
    l.byLower.clear();
    l.mtime = mt;
    for (auto& de : fs::directory_iterator(dir, ec)) {
      std::string n = de.path().filename().string();
      l.byLower[Lower(n)].push_back(n);
    }
    for (auto& [k, v] : l.byLower) std::sort(v.begin(), v.end());
  }
  auto it = l.byLower.find(Lower(name));
  if (it == l.byLower.end()) return exact;
  for (const auto& n : it->second)
    if (n == name) return exact;
  return dir / it->second.front();
}

std::shared_ptr<IniFile> load(const fs::path& p) {
  std::error_code ec;
  auto mt = fs::last_write_time(p, ec);
  if (ec) return nullptr;
  std::lock_guard<std::mutex> g(gMu);
  auto it = gCache.find(p.string());
  if (it != gCache.end() && it->second->mtime == mt) return it->second;
  std::ifstream in(p, std::ios::binary);
  if (!in) return nullptr;
  auto f = std::make_shared<IniFile>(parse(in));
  f->mtime = mt;
  gCache[p.string()] = f;
  return f;
}

// ---- writing: the file's text is edited in place, so comments, blank
// lines and the order of everything else stay as they were ----

struct RawLines {
  std::vector<std::string> lines;
  std::string eol = "\r\n";
};

RawLines readRaw(const fs::path& p) {
  RawLines r;
  std::ifstream in(p, std::ios::binary);
  if (!in) return r;
  std::ostringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  if (!text.empty() && text.find("\r\n") == std::string::npos && text.find('\n') != std::string::npos) r.eol = "\n";
  size_t i = 0;
  while (i < text.size()) {
    size_t nl = text.find('\n', i);
    std::string line = text.substr(i, nl == std::string::npos ? std::string::npos : nl - i);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    r.lines.push_back(std::move(line));
    if (nl == std::string::npos) break;
    i = nl + 1;
  }
  return r;
}

// Writes to a temporary file and renames it over the old one, so a failed
// write never leaves half a file.
bool writeRaw(const fs::path& p, const RawLines& r) {
  std::string text;
  for (const auto& l : r.lines) text += l + r.eol;
  fs::path tmp = p;
  tmp += ".tmp" + std::to_string(::getpid());
  {
    std::ofstream o(tmp, std::ios::binary | std::ios::trunc);
    o << text;
    o.close();
    if (!o) {
      std::error_code ec;
      fs::remove(tmp, ec);
      return false;
    }
  }
  std::error_code ec;
  fs::rename(tmp, p, ec);
  {
    std::lock_guard<std::mutex> g(gMu);
    gCache.erase(p.string());
    ++gGeneration;
  }
  if (ec) fs::remove(tmp, ec);
  return !ec;
}

// Section name of a header line, or false.
bool headerOf(const std::string& line, std::string& name) {
  std::string t = trim(line);
  if (t.empty() || t[0] != '[') return false;
  size_t close = t.find(']');
  name = trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
  return true;
}

// Key of an entry line (false for comments and blank lines).
bool keyOf(const std::string& line, std::string& key) {
  std::string t = trim(line);
  if (t.empty() || t[0] == ';' || t[0] == '#' || t[0] == '[') return false;
  size_t eq = t.find('=');
  key = trim(eq == std::string::npos ? t : t.substr(0, eq));
  return true;
}

std::string oneLine(const char* v) {
  std::string s = v ? v : "";
  for (char& c : s)
    if (c == '\r' || c == '\n') c = ' ';
  return s;
}

std::string qualifierOf(const std::string& start) {
  std::string up = text::Upper(start);
  size_t p = up.find("/INIQUALIFIER=");
  if (p == std::string::npos) return "";
  p += 14;
  size_t e = start.find_first_of(" /", p);
  return trim(start.substr(p, e == std::string::npos ? std::string::npos : e - p));
}

// The files a lookup reads, most specific first.
std::vector<fs::path> chain() {
  std::vector<fs::path> files;
  long a = CurrentAppl();
  Company* c = nullptr;
  if (Application* app = a ? ApplFind(a) : nullptr) {
    c = app->company.get();
    std::string q = qualifierOf(app->startString);
    if (!q.empty()) files.push_back(resolveIn(c->iniDir(), q + ".INI"));
    if (!app->module.empty()) files.push_back(resolveIn(c->iniDir(), app->module + ".INI"));
  } else if (auto d = DefaultCompany()) {
    c = d.get();
  }
  if (c) files.push_back(resolveIn(c->iniDir(), "ERP.INI"));
  return files;
}

bool lookup(const char* section, const char* key, std::string* value, fs::path* where = nullptr) {
  for (const auto& p : chain()) {
    auto f = load(p);
    if (!f) continue;
    if (auto* s = f->find(section ? section : ""))
      if (const IniFile::Entry* e = s->get(key ? key : "")) {
        if (where) *where = p;
        if (value) *value = e->value;
        return true;
      }
  }
  return false;
}

bool isTrue(const std::string& v) {
  std::string t = trim(v);
  if (t.empty()) return false;
  char c = static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])));
  return c == 'Y' || c == 'T' || c == 'J' || c == '1';
}

fs::path profilePath() {
  Company& c = ApplCompany(CurrentAppl());
  std::string user = SCGlbVar::GetText("GV_loginname", 0).str();
  user = trim(user);
  if (user.empty()) user = "USER";
  for (auto& ch : user)
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  return c.iniDir() / ("PROFILE_" + user + ".INI");
}

long setIn(const fs::path& p, const char* section, const char* key, const char* value) {
  RawLines r = readRaw(p);
  std::string val = oneLine(value), sec = oneLine(section), k = oneLine(key);
  bool inSection = false, sectionSeen = false, replaced = false;
  size_t lastEntry = 0;  // index after the last line of the (last) section
  for (size_t i = 0; i < r.lines.size(); ++i) {
    std::string name, lineKey;
    if (headerOf(r.lines[i], name)) {
      inSection = IniFile::equalNoCase(name, sec);
      if (inSection) {
        sectionSeen = true;
        lastEntry = i + 1;
      }
      continue;
    }
    if (!inSection) continue;
    if (keyOf(r.lines[i], lineKey)) {
      lastEntry = i + 1;
      if (IniFile::equalNoCase(lineKey, k)) {
        r.lines[i] = lineKey + "=" + val;
        replaced = true;
      }
    }
  }
  if (!replaced) {
    if (sectionSeen) {
      r.lines.insert(r.lines.begin() + static_cast<long>(lastEntry), k + "=" + val);
    } else {
      if (!r.lines.empty() && !trim(r.lines.back()).empty()) r.lines.push_back("");
      r.lines.push_back("[" + sec + "]");
      r.lines.push_back(k + "=" + val);
    }
  }
  return writeRaw(p, r) ? 0 : 1;
}

}  // namespace

void IniFlushCache() {
  std::lock_guard<std::mutex> g(gMu);
  gCache.clear();
  ++gGeneration;
}

unsigned long IniGeneration() {
  std::lock_guard<std::mutex> g(gMu);
  return gGeneration;
}

}  // namespace rt

using namespace rt;

long IniQueryValue(const char* section, const char* key, SCString& value) {
  std::string v;
  if (lookup(section, key, &v)) {
    value = v;
    return 0;
  }
  value.Empty();
  return 1;
}

long IniValueIsTrue(const char* section, const char* key) {
  SCString v;
  return IniQueryValue(section, key, v) == 0 && isTrue(v.str()) ? 1 : 0;
}

long IniValueIsTrue(const char* section, const char* key, long defaultValue) {
  SCString v;
  if (IniQueryValue(section, key, v) != 0 || trim(v.str()).empty()) return defaultValue ? 1 : 0;
  return isTrue(v.str()) ? 1 : 0;
}

long IniValueIsTrue(const char* section, const char* key, bool& exists) {
  SCString v;
  exists = IniQueryValue(section, key, v) == 0;
  return exists && isTrue(v.str()) ? 1 : 0;
}

long IniQueryEntry(const char* section, long n, SCString& key, SCString& value) {
  key.Empty();
  value.Empty();
  if (n < 1) return 1;
  // Entries of the most specific file that has the section.
  for (const auto& p : chain()) {
    auto f = load(p);
    if (!f) continue;
    if (auto* s = f->find(section ? section : "")) {
      if (static_cast<size_t>(n) > s->entries.size()) return 1;
      key = s->entries[static_cast<size_t>(n - 1)].key;
      value = s->entries[static_cast<size_t>(n - 1)].value;
      return 0;
    }
  }
  return 1;
}

long IniSetValue(const char* section, const char* key, const char* value) {
  if (!section || !key) return 1;
  fs::path where;
  if (!lookup(section, key, nullptr, &where)) {
    auto files = chain();
    if (files.empty()) return 1;
    // a new key goes into the module's file (second last is the module file
    // when an application runs; the company file otherwise)
    where = files.size() >= 2 ? files[files.size() - 2] : files.back();
  }
  return setIn(where, section, key, value);
}

long GuiPrfQueryValue(const char* section, const char* key, SCString& value) {
  value.Empty();
  auto f = load(profilePath());
  if (!f) return 1;
  if (auto* s = f->find(section ? section : ""))
    if (const IniFile::Entry* e = s->get(key ? key : "")) {
      std::string v = e->value;
      if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
      value = v;
      return 0;
    }
  return 1;
}

long GuiPrfSetValue(const char* section, const char* key, const char* value) {
  if (!section || !key) return 1;
  return setIn(profilePath(), section, key, value);
}

long GuiPrfRemoveSection(const char* section) {
  fs::path p = profilePath();
  RawLines r = readRaw(p);
  if (r.lines.empty()) return 0;
  RawLines kept;
  kept.eol = r.eol;
  bool drop = false;
  for (auto& line : r.lines) {
    std::string name;
    if (headerOf(line, name)) drop = IniFile::equalNoCase(name, section ? section : "");
    if (!drop) kept.lines.push_back(std::move(line));
  }
  return writeRaw(p, kept) ? 0 : 1;
}
