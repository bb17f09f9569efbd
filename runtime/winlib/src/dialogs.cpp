// File selector, path splitting, the library's message box and profile
// files (read and written below the company: runlib/paths.h rule 8).
#include <cstring>
#include <fstream>
#include <sstream>

#include "runlib/company.h"
#include "runlib/gui.h"
#include "runlib/paths.h"
#include "runlib/script.h"
#include "winlib/winlib.h"

namespace {

long applOf(const GwCore* obj) { return obj && rt::ApplFind(obj->appl()) ? obj->appl() : rt::CurrentAppl(); }

std::string trim(const std::string& s) {
  size_t b = s.find_first_not_of(" \t\r\n");
  if (b == std::string::npos) return "";
  size_t e = s.find_last_not_of(" \t\r\n");
  return s.substr(b, e - b + 1);
}

std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

long GwFileSelector(SCString& path, GwCore* parent, const char* dir, const char* filter, long, const char*) {
  long appl = applOf(parent);
  std::string chosen;
  bool ok = false;
  if (rt::ApplFind(appl)) {
    if (const rt::ScriptStep* st = rt::ScriptOf(appl).Take(rt::ScriptStep::Kind::File)) {
      if (!st->none) {
        chosen = st->text;
        ok = true;
      }
    }
    rt::ApplCompany(appl).Capture({"file-selector", appl, ok ? chosen : "cancel",
                                   {{"dir", dir ? dir : ""}, {"filter", filter ? filter : ""},
                                    {"proposal", trim(path.str())}}});
  }
  if (!ok) return 0;
  path = SCString(chosen);
  return 1;
}

long GwFileSelector(char* path, GwCore* parent, const char* dir, const char* filter, long flag, const char* title) {
  SCString p(path ? path : "");
  long rc = GwFileSelector(p, parent, dir, filter, flag, title);
  if (rc && path) {
    size_t n = std::min<size_t>(p.str().size(), 259);
    std::memcpy(path, p.c_str(), n);
    path[n] = '\0';
  }
  return rc;
}

void GwSplitpath(const char* path, SCString& drive, SCString& dir, SCString& name, SCString& ext) {
  std::string p = path ? path : "";
  std::string d, rest = p;
  if (rest.size() >= 2 && rest[1] == ':') {
    d = rest.substr(0, 2);
    rest = rest.substr(2);
  }
  size_t slash = rest.find_last_of("\\/");
  std::string folder = slash == std::string::npos ? "" : rest.substr(0, slash + 1);
  std::string file = slash == std::string::npos ? rest : rest.substr(slash + 1);
  size_t dot = file.find_last_of('.');
  std::string base = dot == std::string::npos ? file : file.substr(0, dot);
  std::string e = dot == std::string::npos ? "" : file.substr(dot);
  drive = SCString(d);
  dir = SCString(folder);
  name = SCString(base);
  ext = SCString(e);
}

void GwSplitpath(const char* path, char* drive, char* dir, char* name, char* ext) {
  SCString d, f, n, e;
  GwSplitpath(path, d, f, n, e);
  auto copy = [](char* to, const SCString& s, size_t cap) {
    if (!to) return;
    size_t k = std::min<size_t>(s.str().size(), cap - 1);
    std::memcpy(to, s.c_str(), k);
    to[k] = '\0';
  };
  copy(drive, d, 3);
  copy(dir, f, 256);
  copy(name, n, 256);
  copy(ext, e, 256);
}

long GwMessageBox(GwCore* parent, const char* text, const char* title, long style) {
  long appl = applOf(parent);
  return GuiMsgBox(text, style, title, 0, nullptr, appl);
}

// ---- profile files ----

bool GwProfile::load(const char* file) {
  file_ = file ? file : "";
  data_.clear();
  order_.clear();
  std::filesystem::path p;
  std::string bytes;
  if (rt::MapPath(file_, p) != rt::kPathOk || rt::ReadConfined(p, bytes) != 0) return false;
  std::istringstream in(bytes);
  std::string line, sec;
  while (std::getline(in, line)) {
    std::string t = trim(line);
    if (t.empty() || t[0] == ';') continue;
    if (t.front() == '[' && t.back() == ']') {
      sec = lower(trim(t.substr(1, t.size() - 2)));
      if (!data_.count(sec)) order_.push_back(sec);
      data_[sec];
      continue;
    }
    size_t eq = t.find('=');
    if (eq == std::string::npos) continue;
    data_[sec][lower(trim(t.substr(0, eq)))] = trim(t.substr(eq + 1));
  }
  return true;
}

void GwProfile::set_section(const char* section, long) {
  section_ = lower(trim(section ? section : ""));
  if (!data_.count(section_)) {
    order_.push_back(section_);
    data_[section_];
  }
}

void GwProfile::section_clear() { data_[section_].clear(); }

GwProfileValue GwProfile::value(const char* key) const {
  auto s = data_.find(section_);
  if (s == data_.end()) return GwProfileValue();
  auto k = s->second.find(lower(trim(key ? key : "")));
  if (k == s->second.end()) return GwProfileValue();
  std::string v = k->second;
  if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
  return GwProfileValue(v, true);
}

void GwProfile::set_value(const char* key, const char* value) {
  if (!data_.count(section_)) order_.push_back(section_);
  data_[section_][lower(trim(key ? key : ""))] = value ? value : "";
}

bool GwProfile::save(const char* file) {
  if (file) file_ = file;
  std::filesystem::path p;
  if (file_.empty() || rt::MapPath(file_, p) != rt::kPathOk) return false;
  std::string out;
  for (const auto& sec : order_) {
    auto it = data_.find(sec);
    if (it == data_.end()) continue;
    out += "[" + sec + "]\r\n";
    for (const auto& [k, v] : it->second) out += k + "=" + v + "\r\n";
  }
  // created and written below the company: a link never leads outside
  return rt::MakeDirsConfined(p.parent_path()) == 0 && rt::WriteConfined(p, out) == 0;
}
