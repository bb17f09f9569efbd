// The path mapper: Windows-style names of the modules → paths below the
// company's folders (rules in paths.h), refusing names whose real path leaves
// them, and the listing of matching files. Not a file service itself:
// confined opening lives in confine.cpp, locking and error numbers in
// files.cpp and osi.cpp.
#include "runlib/paths.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "fileio.h"

#include "runlib/company.h"
#include "runlib/b2c.h"
#include "runlib/ini.h"
#include "runlib/scstring.h"

namespace rt {

namespace {

bool equalNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (Cp850Upper(static_cast<unsigned char>(a[i])) != Cp850Upper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

bool hasWildcard(std::string_view s) { return s.find_first_of("*?") != std::string_view::npos; }

// Trims blanks, cuts at the first NUL.
std::string_view cleanName(std::string_view name) {
  size_t nul = name.find('\0');
  if (nul != std::string_view::npos) name = name.substr(0, nul);
  size_t b = name.find_first_not_of(' ');
  if (b == std::string_view::npos) return {};
  size_t e = name.find_last_not_of(' ');
  return name.substr(b, e - b + 1);
}

// Reads the drive map entry of a letter: 1 mapped (folder set), 0 not mapped.
bool driveFolder(char letter, long appl, fs::path& folder) {
  Company& c = ApplCompany(appl);
  SCString v;
  char key[2] = {static_cast<char>(std::toupper(static_cast<unsigned char>(letter))), 0};
  long found;
  if (appl != 0 && appl != CurrentAppl() && ApplFind(appl)) {
    ApplScope scope(appl);
    found = IniQueryValue("DRIVES", key, v);
  } else {
    found = IniQueryValue("DRIVES", key, v);
  }
  if (found != 0) {
    folder = c.root();
    return true;
  }
  v.Trim();
  if (v.IsEmpty() || v == "-") return false;
  fs::path p(v.str());
  folder = p.is_absolute() ? p : c.root() / p;
  std::error_code ec;
  return fs::is_directory(folder, ec);
}

// Resolves the components below base, case-insensitively (rule 6 and 7).
long resolve(const fs::path& base, const std::vector<std::string_view>& comps, fs::path& out) {
  std::vector<fs::path> back;
  fs::path cur = base;
  for (std::string_view comp : comps) {
    if (comp.empty() || comp == ".") continue;
    if (comp == "..") {
      if (back.empty()) return kPathBadName;
      cur = back.back();
      back.pop_back();
      continue;
    }
    back.push_back(cur);
    fs::path exact = cur / fs::path(std::string(comp));
    std::error_code ec;
    if (fs::exists(fs::symlink_status(exact, ec))) {
      cur = std::move(exact);
      continue;
    }
    std::string best;
    if (fs::is_directory(cur, ec)) {
      for (fs::directory_iterator it(cur, ec), end; !ec && it != end; it.increment(ec)) {
        std::string n = it->path().filename().string();
        if (equalNoCase(n, comp) && (best.empty() || n < best)) best = std::move(n);
      }
    }
    cur = best.empty() ? std::move(exact) : cur / best;
  }
  out = std::move(cur);
  return kPathOk;
}

bool likeAt(const char* s, const char* se, const char* p, const char* pe) {
  while (p < pe) {
    if (*p == '*') {
      while (p < pe && *p == '*') ++p;
      if (p == pe) return true;
      for (const char* t = s; t <= se; ++t)
        if (likeAt(t, se, p, pe)) return true;
      return false;
    }
    if (s == se) return false;
    if (*p != '?' && Cp850Upper(static_cast<unsigned char>(*s)) != Cp850Upper(static_cast<unsigned char>(*p)))
      return false;
    ++s;
    ++p;
  }
  return s == se;
}

}  // namespace

long MapPath(std::string_view nameIn, fs::path& out, long appl) {
  out.clear();
  std::string name(cleanName(nameIn));
  if (name.empty()) return kPathBadName;
  for (char& ch : name) {
    if (static_cast<unsigned char>(ch) < 0x20) return kPathBadName;
    if (ch == '\\') ch = '/';
  }
  Company& company = ApplCompany(appl);
  fs::path base = company.root();
  std::string_view rest = name;
  if (rest.size() >= 2 && rest[1] == ':' && std::isalpha(static_cast<unsigned char>(rest[0]))) {
    if (!driveFolder(rest[0], appl, base)) return kPathNoDrive;
    rest.remove_prefix(2);
  } else if (rest.size() >= 2 && rest[0] == '/' && rest[1] == '/') {
    // \\host\share\rest: host and share stand for the company root
    rest.remove_prefix(2);
    for (int skip = 0; skip < 2; ++skip) {
      size_t slash = rest.find('/');
      rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
    }
  }
  if (rest.find(':') != std::string_view::npos) return kPathBadName;
  std::vector<std::string_view> comps;
  while (!rest.empty()) {
    size_t slash = rest.find('/');
    comps.push_back(rest.substr(0, slash));
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  if (long st = resolve(base, comps, out)) return st;
  // rule 8: the real path stays below an allowed root
  fs::path root, rel;
  if (fileio::Locate(out, appl, root, rel) != 0) {
    out.clear();
    return kPathBadName;
  }
  return kPathOk;
}

fs::path MapPath(std::string_view name, long appl) {
  fs::path p;
  long st = MapPath(name, p, appl);
  if (st != kPathOk) RaiseBasicError(st, "file name \"" + std::string(name) + "\"");
  return p;
}

fs::path DriveFolder(char letter, long appl) {
  fs::path p;
  if (!std::isalpha(static_cast<unsigned char>(letter)) || !driveFolder(letter, appl, p)) return {};
  return p;
}

bool NameMatches(std::string_view name, std::string_view pattern) {
  if (pattern == "*.*") return true;
  return likeAt(name.data(), name.data() + name.size(), pattern.data(), pattern.data() + pattern.size());
}

std::vector<std::string> ListMatches(const fs::path& mappedPattern, long appl) {
  std::vector<std::string> out;
  fs::path dir = mappedPattern.parent_path();
  std::string pat = mappedPattern.filename().string();
  if (pat.empty()) return out;
  bool wild = hasWildcard(pat);
  int err = 0;
  int fd = OpenConfined(dir, O_RDONLY | O_DIRECTORY, err, appl);
  if (fd < 0) return out;
  DIR* d = ::fdopendir(fd);
  if (!d) {
    ::close(fd);
    return out;
  }
  while (dirent* e = ::readdir(d)) {
    std::string n = e->d_name;
    if (n == "." || n == ".." || !(wild ? NameMatches(n, pat) : equalNoCase(n, pat))) continue;
    struct stat sb;
    if (::fstatat(fd, n.c_str(), &sb, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISLNK(sb.st_mode)) {
      // a link counts when it leads to a regular file inside
      int lf = OpenConfined(dir / n, O_PATH, err, appl);
      if (lf < 0) continue;
      bool regular = ::fstat(lf, &sb) == 0 && S_ISREG(sb.st_mode);
      ::close(lf);
      if (!regular) continue;
    } else if (!S_ISREG(sb.st_mode)) {
      continue;
    }
    out.push_back(std::move(n));
  }
  ::closedir(d);
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace rt
