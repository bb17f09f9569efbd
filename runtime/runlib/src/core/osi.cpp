// Operating-system services (Osi*): handles, names, folders, time, outside
// programs and the clipboard. Statuses and rules are in runlib/osi.h. File
// names are opened, listed, deleted and renamed below the company (links
// never lead outside: runlib/paths.h rule 8).
#include "runlib/osi.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "fileio.h"
#include "runlib/company.h"
#include "runlib/ini.h"
#include "runlib/paths.h"

namespace {

namespace fs = std::filesystem;
using rt::fileio::Lock;

constexpr long kOk = 0;
constexpr long kBadHandle = 164;
constexpr long kInUse = 183;
constexpr long kNotFound = 185;
constexpr long kTooMany = 186;
constexpr long kNoPath = 187;
constexpr long kHeld = 189;
constexpr long kEof = 190;
constexpr long kDenied = 191;
constexpr long kDiskFull = 192;
constexpr long kReadFail = 113;
constexpr long kWriteFail = 114;
constexpr long kNotAllowed = 196;

long osStatus(int e, const fs::path& p) {
  switch (e) {
    case 0: return kOk;
    case ENOENT: return rt::fileio::ParentExists(p) ? kNotFound : kNoPath;
    case ENOTDIR: case ENAMETOOLONG: return kNoPath;
    case EXDEV: case ELOOP: return kNoPath;  // a link leads outside the company: a bad name
    case EWOULDBLOCK: return kInUse;
    case EEXIST: return kInUse;
    case EACCES: case EPERM: case EROFS: case EISDIR: case ETXTBSY: return kDenied;
    case EMFILE: case ENFILE: return kTooMany;
    case ENOSPC: case EDQUOT: return kDiskFull;
    default: return kDenied;
  }
}

// The name as the callers pass it: the first len bytes (or up to the NUL).
std::string_view nameOf(const char* name, long len) {
  if (!name) return {};
  size_t n = std::strlen(name);
  if (len > 0 && static_cast<size_t>(len) < n) n = static_cast<size_t>(len);
  return std::string_view(name, n);
}

bool mapName(std::string_view name, fs::path& out) { return rt::MapPath(name, out, 0) == rt::kPathOk; }

// The stat of what a mapped path leads to inside the company: kOk or the
// status of the failure.
long statMapped(const fs::path& p, struct stat& sb) {
  int err = 0;
  int fd = rt::OpenConfined(p, O_PATH, err);
  if (fd < 0) return osStatus(err, p);
  int r = ::fstat(fd, &sb);
  err = errno;
  ::close(fd);
  return r == 0 ? kOk : osStatus(err, p);
}

// The mapped path of a file name and its stat: kOk, kNoPath or the status of
// the failure.
long statOf(const char* name, fs::path& p, struct stat& sb) {
  if (!mapName(nameOf(name, 0), p)) return kNoPath;
  return statMapped(p, sb);
}

// The folder of a mapped path (confined, O_PATH) and its last component.
struct Parent {
  int fd = -1;
  int err = 0;
  std::string leaf;
  explicit Parent(const fs::path& p) { fd = rt::OpenParentConfined(p, leaf, err); }
  ~Parent() {
    if (fd >= 0) ::close(fd);
  }
  Parent(const Parent&) = delete;
  Parent& operator=(const Parent&) = delete;
  // The entry's own kind (a link is not followed): false when missing.
  bool stat(const std::string& name, struct stat& sb) const {
    return ::fstatat(fd, name.c_str(), &sb, AT_SYMLINK_NOFOLLOW) == 0;
  }
};

// ---- handle table ----
struct Handle {
  long appl = 0;
  fs::path path;
  bool written = false;
};

struct Handles {
  std::mutex mu;
  std::map<long, Handle> open;
  bool hooked = false;
};

Handles& handles() {
  static Handles& h = *new Handles;
  return h;
}

void closeHandle(long h, rt::Company* company);

void ensureEndHook() {
  auto& t = handles();
  std::lock_guard<std::mutex> g(t.mu);
  if (t.hooked) return;
  t.hooked = true;
  rt::OnApplEnd([](rt::Application& app) {
    std::vector<long> mine;
    {
      std::lock_guard<std::mutex> g2(handles().mu);
      for (auto& [h, info] : handles().open)
        if (info.appl == app.handle) mine.push_back(h);
    }
    for (long h : mine) closeHandle(h, app.company.get());
  });
}

bool knownHandle(long h, bool markWritten = false) {
  std::lock_guard<std::mutex> g(handles().mu);
  auto it = handles().open.find(h);
  if (it == handles().open.end()) return false;
  if (markWritten) it->second.written = true;
  return true;
}

// Closes a handle; a file written through it is recorded as capture "file"
// (company: the given one, else the opener's or the running one).
void closeHandle(long h, rt::Company* company) {
  Handle info;
  {
    std::lock_guard<std::mutex> g(handles().mu);
    auto it = handles().open.find(h);
    if (it == handles().open.end()) return;
    info = it->second;
    handles().open.erase(it);
  }
  ::close(static_cast<int>(h));
  if (!info.written) return;
  long a = info.appl ? info.appl : rt::CurrentAppl();
  if (!company && (rt::ApplFind(a) || rt::DefaultCompany())) company = &rt::ApplCompany(a);
  if (company) company->Capture({"file", a, info.path.string(), {{"mode", "osi"}}});
}

// ---- text line index of OsiTextReadLine ----
struct LineCache {
  std::mutex mu;
  fs::path path;
  off_t size = -1;
  struct timespec mtime {};
  std::string data;
  std::vector<size_t> starts;  // offset of each line
};

LineCache& lineCache() {
  static LineCache& c = *new LineCache;
  return c;
}

// ---- file search ----
struct Search {
  fs::path dir;
  std::vector<std::string> names;
  size_t next = 0;
};

Search& searchState() {
  long a = rt::CurrentAppl();
  if (rt::ApplFind(a)) return rt::ApplState<Search>(a);
  static Search& processSearch = *new Search;
  return processSearch;
}

void putName(char* buffer, long len, const std::string& name) {
  if (len <= 0) return;
  size_t n = std::min(name.size(), static_cast<size_t>(len - 1));
  std::memcpy(buffer, name.data(), n);
  std::memset(buffer + n, 0, static_cast<size_t>(len) - n);
}

long findFirst(std::string_view pattern, std::string& found) {
  fs::path p;
  if (!mapName(pattern, p)) return kNoPath;
  Search& s = searchState();
  s.dir = p.parent_path();
  s.names = rt::ListMatches(p, rt::CurrentAppl());
  s.next = 0;
  if (s.names.empty()) return kNotFound;
  found = s.names[s.next++];
  return kOk;
}

long findNext(std::string_view previous, std::string& found) {
  Search& s = searchState();
  // continue after the name the buffer holds, when it is one of the matches
  std::string prev(previous);
  size_t cut = prev.find_last_of("\\/:");
  if (cut != std::string::npos) prev = prev.substr(cut + 1);
  size_t b = prev.find_first_not_of(' ');
  size_t e = prev.find_last_not_of(' ');
  prev = b == std::string::npos ? std::string() : prev.substr(b, e - b + 1);
  auto it = std::find(s.names.begin(), s.names.end(), prev);
  if (it != s.names.end()) s.next = static_cast<size_t>(it - s.names.begin()) + 1;
  if (s.next >= s.names.size()) return kNotFound;
  found = s.names[s.next++];
  return kOk;
}

using FindStep = long (*)(std::string_view, std::string&);

// A search step on a name buffer of len bytes: the name found replaces the
// buffer's contents.
long findInto(FindStep step, char* buffer, long len) {
  if (!buffer || len <= 0) return kBadHandle;
  std::string found;
  long st = step(nameOf(buffer, len), found);
  if (st == kOk) putName(buffer, len, found);
  return st;
}

long findInto(FindStep step, SCString& buffer, long len) {
  if (len <= 0) return kBadHandle;
  std::string found;
  long st = step(nameOf(buffer.c_str(), std::min<long>(len, buffer.GetLength())), found);
  if (st == kOk) putName(buffer.GetBufferSetLength(std::max<long>(len, buffer.GetLength())), len, found);
  return st;
}

// The file size in another integer type.
template <class T>
long fileSizeAs(const char* name, T& size) {
  long long s = 0;
  long st = OsiGetFileInfo64(name, s);
  size = static_cast<T>(s);
  return st;
}

// ---- clipboard ----
struct Clipboard {
  std::mutex mu;
  std::string text;
  bool open = false;
  std::map<void*, std::unique_ptr<std::vector<char>>> blocks;
};

Clipboard& clipboard() {
  static Clipboard& c = *new Clipboard;
  return c;
}

// Splits a command line at blanks; double quotes group (and are removed).
std::vector<std::string> splitCommand(std::string_view cmd) {
  std::vector<std::string> out;
  std::string cur;
  bool quoted = false, have = false;
  for (char c : cmd) {
    if (c == '"') {
      quoted = !quoted;
      have = true;
      continue;
    }
    if (c == ' ' && !quoted) {
      if (have) out.push_back(std::move(cur));
      cur.clear();
      have = false;
      continue;
    }
    cur += c;
    have = true;
  }
  if (have) out.push_back(std::move(cur));
  return out;
}

bool equalNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
         });
}

}  // namespace

// ---------------------------------------------------------------- handles

long OsiOpen(const char* name, long len, long mode, long share, long& handle) {
  handle = 0;
  fs::path p;
  if (!mapName(nameOf(name, len), p)) return kNoPath;
  int flags;
  switch (mode) {
    case 0: flags = O_RDONLY; break;
    case 1: flags = O_WRONLY | O_CREAT | O_TRUNC; break;
    case 2: case 66: flags = O_WRONLY | O_CREAT | O_APPEND; break;
    case 3: flags = O_RDWR; break;
    default: return kBadHandle;
  }
  int err = 0;
  int fd = rt::fileio::Open(p, flags, share == 0 ? Lock::Exclusive : Lock::Shared, err);
  if (fd < 0) return osStatus(err, p);
  struct stat sb;
  if (::fstat(fd, &sb) == 0 && S_ISDIR(sb.st_mode)) {
    ::close(fd);
    return kDenied;
  }
  ensureEndHook();
  {
    std::lock_guard<std::mutex> g(handles().mu);
    handles().open[fd] = Handle{rt::CurrentAppl(), p, mode != 0};
  }
  handle = fd;
  return kOk;
}

long OsiOpen(const char* name, long len, long mode, long& handle) { return OsiOpen(name, len, mode, 3, handle); }

long OsiRead(long handle, char* buffer, long len, long* count) {
  if (count) *count = 0;
  if (!knownHandle(handle) || !buffer || len < 0) return kBadHandle;
  long got = 0;
  while (got < len) {
    ssize_t r = ::read(static_cast<int>(handle), buffer + got, static_cast<size_t>(len - got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return kReadFail;
    if (r == 0) break;
    got += r;
  }
  if (count) *count = got;
  return got == 0 && len > 0 ? kEof : kOk;
}

long OsiRead(long handle, char* buffer, long len, long& count) { return OsiRead(handle, buffer, len, &count); }

long OsiRead(long handle, SCString& buffer, long len, long* count) {
  if (len > buffer.GetLength()) buffer.GetBufferSetLength(len);
  return OsiRead(handle, buffer.GetBuffer(), len, count);
}

long OsiRead(long handle, SCString& buffer, long len, long& count) { return OsiRead(handle, buffer, len, &count); }

long OsiWrite(long handle, const char* buffer, long len, long* count) {
  if (count) *count = 0;
  if (!knownHandle(handle, true) || len < 0 || (!buffer && len > 0)) return kBadHandle;
  int err = 0;
  if (!rt::fileio::WriteAll(static_cast<int>(handle), buffer, static_cast<size_t>(len), err))
    return err == ENOSPC || err == EDQUOT ? kDiskFull : kWriteFail;
  if (count) *count = len;
  return kOk;
}

long OsiWrite(long handle, const char* buffer, long len, long& count) { return OsiWrite(handle, buffer, len, &count); }

long OsiClose(long handle) {
  if (!knownHandle(handle)) return kBadHandle;
  closeHandle(handle, nullptr);
  return kOk;
}

long OsiTextReadLine(const char* name, long n, SCString& text) {
  text.Empty();
  fs::path p;
  if (!mapName(nameOf(name, 0), p)) return kNoPath;
  int err = 0;
  int fd = rt::fileio::Open(p, O_RDONLY, Lock::None, err);
  if (fd < 0) return osStatus(err, p);
  struct stat sb;
  if (::fstat(fd, &sb) != 0 || S_ISDIR(sb.st_mode)) {
    ::close(fd);
    return kDenied;
  }
  LineCache& c = lineCache();
  std::lock_guard<std::mutex> g(c.mu);
  if (c.path != p || c.size != sb.st_size || c.mtime.tv_sec != sb.st_mtim.tv_sec ||
      c.mtime.tv_nsec != sb.st_mtim.tv_nsec) {
    if (::flock(fd, LOCK_SH | LOCK_NB) != 0) {
      ::close(fd);
      return kInUse;
    }
    std::string data(static_cast<size_t>(sb.st_size), '\0');
    size_t got = 0;
    while (got < data.size()) {
      ssize_t r = ::read(fd, data.data() + got, data.size() - got);
      if (r < 0 && errno == EINTR) continue;
      if (r <= 0) break;
      got += static_cast<size_t>(r);
    }
    data.resize(got);
    c.path = p;
    c.size = sb.st_size;
    c.mtime = sb.st_mtim;
    c.data = std::move(data);
    c.starts.clear();
    for (size_t i = 0; i < c.data.size();) {
      c.starts.push_back(i);
      size_t nl = c.data.find('\n', i);
      i = nl == std::string::npos ? c.data.size() : nl + 1;
    }
  }
  ::close(fd);
  if (n < 1 || static_cast<size_t>(n) > c.starts.size()) return kEof;
  size_t b = c.starts[static_cast<size_t>(n - 1)];
  size_t e = static_cast<size_t>(n) < c.starts.size() ? c.starts[static_cast<size_t>(n)] : c.data.size();
  while (e > b && (c.data[e - 1] == '\n' || c.data[e - 1] == '\r')) --e;
  text = SCString(c.data.data() + b, e - b);
  return kOk;
}

// ---------------------------------------------------------------- names, folders

long OsiFileExists(const char* name, long) {
  fs::path p;
  struct stat sb;
  return statOf(name, p, sb) == kOk ? 1 : 0;
}

long OsiGetFileInfo64(const char* name, long long& size) {
  size = 0;
  fs::path p;
  struct stat sb;
  if (long st = statOf(name, p, sb)) return st;
  if (S_ISDIR(sb.st_mode)) return kNotFound;
  size = static_cast<long long>(sb.st_size);
  return kOk;
}

long OsiGetFileInfo64(const char* name, unsigned long long& size) { return fileSizeAs(name, size); }
long OsiGetFileInfo64(const char* name, long& size) { return fileSizeAs(name, size); }
long OsiGetFileInfo64(const char* name, unsigned long& size) { return fileSizeAs(name, size); }

long OsiFindFirstFile(char* buffer, long len) { return findInto(findFirst, buffer, len); }
long OsiFindFirstFile(SCString& buffer, long len) { return findInto(findFirst, buffer, len); }
long OsiFindNextFile(char* buffer, long len) { return findInto(findNext, buffer, len); }
long OsiFindNextFile(SCString& buffer, long len) { return findInto(findNext, buffer, len); }

long OsiDeleteFile(const char* name) {
  fs::path p;
  if (!mapName(nameOf(name, 0), p)) return kNoPath;
  Parent dir(p);
  if (dir.fd < 0) return dir.err == ENOENT ? kNoPath : osStatus(dir.err, p);
  struct stat sb;
  if (!dir.stat(dir.leaf, sb)) return osStatus(errno, p);
  if (S_ISDIR(sb.st_mode)) return kDenied;
  if (rt::fileio::HeldExclusively(p)) return kHeld;
  // the entry itself goes, never a link's target
  return ::unlinkat(dir.fd, dir.leaf.c_str(), 0) == 0 ? kOk : osStatus(errno, p);
}

long OsiRenameFile(const char* from, const char* to) {
  fs::path src, dst;
  if (!mapName(nameOf(from, 0), src) || !mapName(nameOf(to, 0), dst)) return kNoPath;
  Parent sdir(src);
  if (sdir.fd < 0) return sdir.err == ENOENT ? kNoPath : osStatus(sdir.err, src);
  struct stat ss, ds;
  if (!sdir.stat(sdir.leaf, ss)) return osStatus(ENOENT, src);
  if (rt::fileio::HeldExclusively(src)) return kHeld;
  Parent ddir(dst);
  if (ddir.fd < 0) return ddir.err == ENOENT ? kNoPath : osStatus(ddir.err, dst);
  if (ddir.stat(ddir.leaf, ds)) {
    if (ss.st_dev != ds.st_dev || ss.st_ino != ds.st_ino) return kInUse;
    // a case-only change of the same file: take the caller's spelling
    std::string_view t = nameOf(to, 0);
    size_t cut = t.find_last_of("\\/:");
    std::string last(cut == std::string_view::npos ? t : t.substr(cut + 1));
    while (!last.empty() && last.back() == ' ') last.pop_back();
    fs::path target = dst.parent_path() / last;
    return ::renameat(sdir.fd, sdir.leaf.c_str(), ddir.fd, last.c_str()) == 0 ? kOk : osStatus(errno, target);
  }
  int e = rt::fileio::RenameNoReplace(sdir.fd, sdir.leaf, ddir.fd, ddir.leaf);
  return e == 0 ? kOk : osStatus(e, dst);
}

long OsiCopyFile(const char* from, const char* to, long failIfExists) {
  fs::path src, dst;
  if (!mapName(nameOf(from, 0), src) || !mapName(nameOf(to, 0), dst)) return kNoPath;
  struct stat ss, ds;
  if (long st = statMapped(src, ss)) return st;
  if (S_ISDIR(ss.st_mode)) return kDenied;
  bool exists = statMapped(dst, ds) == kOk;
  if (exists && failIfExists) return kInUse;
  if (exists && ss.st_dev == ds.st_dev && ss.st_ino == ds.st_ino) return kOk;
  if (exists && rt::fileio::HeldExclusively(dst)) return kHeld;
  int err = 0;
  int in = rt::fileio::Open(src, O_RDONLY, Lock::Shared, err);
  if (in < 0) return osStatus(err, src);
  int out = rt::fileio::Open(dst, O_WRONLY | O_CREAT | O_TRUNC, Lock::Shared, err);
  if (out < 0) {
    ::close(in);
    return osStatus(err, dst);
  }
  long st = kOk;
  std::vector<char> buf(64 * 1024);
  for (;;) {
    ssize_t r = ::read(in, buf.data(), buf.size());
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      st = kReadFail;
      break;
    }
    if (r == 0) break;
    if (!rt::fileio::WriteAll(out, buf.data(), static_cast<size_t>(r), err)) {
      st = err == ENOSPC || err == EDQUOT ? kDiskFull : kWriteFail;
      break;
    }
  }
  ::close(in);
  ::close(out);
  return st;
}

long OsiMakeDirectory(const char* name) {
  fs::path p;
  if (!mapName(nameOf(name, 0), p)) return kNoPath;
  int e = rt::MakeDirsConfined(p);
  if (e == 0) return kOk;
  return e == ENOTDIR || e == EEXIST ? kDenied : osStatus(e, p);
}

// ---------------------------------------------------------------- time, signals

long OsiSleep(long ms) {
  rt::Yield();
  if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  return kOk;
}

void Sleep(unsigned long ms) { OsiSleep(static_cast<long>(ms)); }

void OsiBeep() {
  long a = rt::CurrentAppl();
  if (rt::ApplFind(a) || rt::DefaultCompany()) rt::ApplCompany(a).Capture({"beep", a, "", {}});
}

long OsiGetDateTime(unsigned long& date, unsigned long& time) {
  rt::DateTime n = rt::Now();
  date = static_cast<unsigned long>(n.year) << 16 | static_cast<unsigned long>(n.month) << 8 |
         static_cast<unsigned long>(n.day);
  time = static_cast<unsigned long>(n.hour) << 24 | static_cast<unsigned long>(n.minute) << 16 |
         static_cast<unsigned long>(n.second) << 8;
  return kOk;
}

unsigned long OsiGetTickCount() {
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now().time_since_epoch())
                .count();
  return static_cast<unsigned long>(static_cast<uint32_t>(ms));
}

// ---------------------------------------------------------------- outside programs

long OsiLaunchProcess(const char* command) {
  std::string cmd(nameOf(command, 0));
  long a = rt::CurrentAppl();
  rt::Company* company = nullptr;
  if (rt::ApplFind(a) || rt::DefaultCompany()) company = &rt::ApplCompany(a);
  auto record = [&](const std::string& result) {
    if (company) company->Capture({"launch", a, cmd, {{"result", result}}});
  };
  std::vector<std::string> words = splitCommand(cmd);
  if (words.empty() || !company) {
    record("refused");
    return kNotAllowed;
  }
  // the program must be listed in [LAUNCH]
  std::string prog = words[0];
  std::string base = prog.substr(prog.find_last_of("\\/:") == std::string::npos ? 0 : prog.find_last_of("\\/:") + 1);
  std::string exe;
  for (long i = 1;; ++i) {
    SCString key, value;
    if (IniQueryEntry("LAUNCH", i, key, value) != 0) break;
    std::string k = key.str();
    if (equalNoCase(k, prog) || equalNoCase(k, base)) {
      exe = value.Trim().str();
      break;
    }
  }
  if (exe.empty()) {
    record("refused");
    return kNotAllowed;
  }
  fs::path exePath(exe);
  if (!exePath.is_absolute()) exePath = company->root() / exePath;
  if (::access(exePath.c_str(), X_OK) != 0) {
    record("not startable");
    return kNotAllowed;
  }
  // argv and the working folder are prepared before fork: after it only
  // async-signal-safe calls run.
  std::vector<std::string> args;
  args.push_back(exePath.string());
  for (size_t i = 1; i < words.size(); ++i) args.push_back(words[i]);
  std::vector<char*> argv;
  for (auto& s : args) argv.push_back(s.data());
  argv.push_back(nullptr);
  std::string cwd = company->root().string();
  int pipefd[2];
  if (::pipe2(pipefd, O_CLOEXEC) != 0) {
    record("not startable");
    return kNotAllowed;
  }
  pid_t child = ::fork();
  if (child < 0) {
    ::close(pipefd[0]);
    ::close(pipefd[1]);
    record("not startable");
    return kNotAllowed;
  }
  if (child == 0) {
    // the intermediate child starts the program and leaves at once, so the
    // program is never a zombie of ours
    ::close(pipefd[0]);
    pid_t grandchild = ::fork();
    if (grandchild == 0) {
      ::setsid();
      if (::chdir(cwd.c_str()) != 0) {
      }
      ::execv(argv[0], argv.data());
      int e = errno;
      ssize_t w = ::write(pipefd[1], &e, sizeof e);
      (void)w;
      ::_exit(127);
    }
    ::_exit(grandchild < 0 ? 1 : 0);
  }
  ::close(pipefd[1]);
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  int execErr = 0;
  ssize_t r;
  while ((r = ::read(pipefd[0], &execErr, sizeof execErr)) < 0 && errno == EINTR) {
  }
  ::close(pipefd[0]);
  bool started = WIFEXITED(status) && WEXITSTATUS(status) == 0 && r == 0;
  record(started ? "started" : "not startable");
  return started ? kOk : kNotAllowed;
}

// ---------------------------------------------------------------- clipboard

long OsiOpenClipboard() {
  std::lock_guard<std::mutex> g(clipboard().mu);
  clipboard().open = true;
  return kOk;
}

long OsiEmptyClipboard() {
  std::lock_guard<std::mutex> g(clipboard().mu);
  if (!clipboard().open) return kBadHandle;
  clipboard().text.clear();
  return kOk;
}

long OsiCloseClipboard() {
  std::lock_guard<std::mutex> g(clipboard().mu);
  clipboard().open = false;
  return kOk;
}

void* OsiGlobalAlloc(unsigned long, unsigned long size) {
  auto block = std::make_unique<std::vector<char>>(size + 1, '\0');
  void* key = block.get();
  std::lock_guard<std::mutex> g(clipboard().mu);
  clipboard().blocks[key] = std::move(block);
  return key;
}

void* OsiGlobalLock(void* block) {
  std::lock_guard<std::mutex> g(clipboard().mu);
  auto it = clipboard().blocks.find(block);
  return it == clipboard().blocks.end() ? nullptr : it->second->data();
}

long OsiGlobalUnlock(void* block) {
  std::lock_guard<std::mutex> g(clipboard().mu);
  return clipboard().blocks.count(block) ? kOk : kBadHandle;
}

long OsiGlobalFree(void* block) {
  std::lock_guard<std::mutex> g(clipboard().mu);
  return clipboard().blocks.erase(block) ? kOk : kBadHandle;
}

long OsiSetClipboardData(unsigned long format, void* block) {
  std::string text;
  {
    std::lock_guard<std::mutex> g(clipboard().mu);
    auto& cb = clipboard();
    auto it = cb.blocks.find(block);
    if (!cb.open || it == cb.blocks.end()) return kBadHandle;
    const std::vector<char>& b = *it->second;
    if (format == 1) text.assign(b.data(), ::strnlen(b.data(), b.size()));
    cb.blocks.erase(it);
    cb.text = text;
  }
  long a = rt::CurrentAppl();
  if (rt::ApplFind(a) || rt::DefaultCompany()) rt::ApplCompany(a).Capture({"clipboard", a, text, {}});
  return kOk;
}

SCString OsiGetClipboardText() {
  std::lock_guard<std::mutex> g(clipboard().mu);
  return SCString(clipboard().text);
}
