// Export files. Lines are collected in memory and the file is written when
// the export is finished, so an outside reader never sees half an export.
// Folders and files are created and written below the company (a link never
// leads an export outside: runlib/paths.h rule 8).
#include "outfil/outfil.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "runlib/company.h"
#include "runlib/ini.h"
#include "runlib/paths.h"

namespace fs = std::filesystem;

struct OutFil::State {
  std::string content;
  std::string line;
  bool lineHasField = false;
  std::string sep = ";";
  std::string eol = "\r\n";
  std::string pattern;
  fs::path folder;
  long lines = 0;
};

namespace {

std::string IniText(const std::string& section, const char* key) {
  SCString v;
  if (IniQueryValue(section.c_str(), key, v) != 0) return {};
  v.Trim();
  return v.str();
}

std::string Two(int v) {
  char b[8];
  std::snprintf(b, sizeof b, "%02d", v);
  return b;
}

std::string Expand(const std::string& pattern, long n) {
  rt::DateTime t = rt::Now();
  std::string out;
  for (size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size()) {
      char c = pattern[i + 1];
      if (c == 'N') { char b[24]; std::snprintf(b, sizeof b, "%06ld", n); out += b; ++i; continue; }
      if (c == 'D') { out += std::to_string(t.year) + Two(t.month) + Two(t.day); ++i; continue; }
      if (c == 'T') { out += Two(t.hour) + Two(t.minute) + Two(t.second); ++i; continue; }
    }
    out += pattern[i];
  }
  return out;
}

}  // namespace

OutFil::OutFil(long appl, const SCString& name) : appl_(appl), name_(name.str()) {
  SCString n = name;
  n.Trim();
  name_ = n.str();
}

OutFil::~OutFil() {
  if (state_) finish_export();
}

long OutFil::start_export(long) {
  if (state_) finish_export();
  auto st = std::make_unique<State>();
  rt::Company& company = rt::ApplCompany(appl_);
  std::string section = "Export_" + name_;
  {
    rt::ApplScope scope(appl_);
    std::string sep = IniText(section, "SEPARATOR");
    if (!sep.empty()) st->sep = (sep == "TAB" || sep == "tab") ? "\t" : sep;
    std::string eol = IniText(section, "LINEEND");
    if (eol == "LF" || eol == "lf") st->eol = "\n";
    st->pattern = IniText(section, "FILE");
    std::string path = IniText(section, "PATH");
    st->folder = company.exportDir();
    if (!path.empty() && rt::MapPath(path, st->folder, appl_) != rt::kPathOk) return 1;
  }
  if (st->pattern.empty()) st->pattern = name_ + "_%N.txt";
  if (rt::MakeDirsConfined(st->folder, appl_) != 0) return 1;
  state_ = std::move(st);
  return 0;
}

long OutFil::add_field(const SCString& text) {
  if (!state_) return 2;
  std::string f = text.str();
  for (char& c : f) if (c == '\r' || c == '\n') c = ' ';
  if (state_->lineHasField) state_->line += state_->sep;
  state_->line += f;
  state_->lineHasField = true;
  return 0;
}

long OutFil::new_line() {
  if (!state_) return 2;
  state_->content += state_->line + state_->eol;
  state_->line.clear();
  state_->lineHasField = false;
  ++state_->lines;
  return 0;
}

long OutFil::finish_export() {
  if (!state_) return 2;
  if (state_->lineHasField) new_line();
  std::unique_ptr<State> st = std::move(state_);
  // The target name; a pattern with a running number takes the first free one.
  fs::path target;
  bool numbered = st->pattern.find("%N") != std::string::npos;
  std::error_code ec;
  for (long n = 1;; ++n) {
    target = st->folder / Expand(st->pattern, n);
    if (!numbered || !fs::exists(fs::symlink_status(target, ec))) break;
  }
  bool ok;
  if (fs::exists(fs::symlink_status(target, ec))) {
    ok = rt::WriteConfined(target, st->content, true, appl_) == 0;
  } else {
    // written under a temporary name, then renamed in the same folder
    std::string leaf;
    int err = 0;
    int dir = rt::OpenParentConfined(target, leaf, err, appl_);
    fs::path tmp = target;
    tmp += ".part";
    std::string tmpLeaf = leaf + ".part";
    ok = dir >= 0 && rt::WriteConfined(tmp, st->content, false, appl_) == 0;
    if (ok) ok = ::renameat(dir, tmpLeaf.c_str(), dir, leaf.c_str()) == 0;
    if (!ok && dir >= 0) ::unlinkat(dir, tmpLeaf.c_str(), 0);
    if (dir >= 0) ::close(dir);
  }
  if (!ok) return 3;
  lastFile_ = target.string();
  rt::ApplCompany(appl_).Capture({"export", appl_, st->content,
                                  {{"name", name_}, {"file", lastFile_}, {"lines", std::to_string(st->lines)}}});
  return 0;
}
