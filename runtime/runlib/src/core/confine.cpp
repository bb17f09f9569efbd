// Confinement of file names to the company: the real path of a mapped name
// must lie below an allowed root (the company root or a [DRIVES] folder), and
// every open, create, list, delete and rename of a mapped name happens below
// that root without leaving it through a link, also when a link is swapped
// in after the name was mapped (rule 8 of runlib/paths.h).
// Not for: mapping names (paths.cpp) or the services' error numbers
// (files.cpp, osi.cpp).
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <vector>

#if __has_include(<linux/openat2.h>)
#include <linux/openat2.h>
#endif

#include "fileio.h"
#include "runlib/company.h"
#include "runlib/paths.h"

namespace rt {

namespace {

#if defined(SYS_openat2) && defined(RESOLVE_BENEATH)
constexpr bool kHaveOpenat2 = true;
#else
constexpr bool kHaveOpenat2 = false;
#endif

std::atomic<bool> gUseOpenat2{true};
std::atomic<bool> gKernelOpenat2{true};  // cleared on the first ENOSYS

// True when `p` is `root` or lies below it (both absolute, normal form).
bool beneath(const fs::path& p, const fs::path& root) {
  auto r = root.begin(), re = root.end();
  auto q = p.begin(), qe = p.end();
  for (; r != re; ++r, ++q) {
    if (r->empty() && std::next(r) == re) break;  // a trailing separator
    if (q == qe || *q != *r) return false;
  }
  return true;
}

// Closes a descriptor it owns when it goes out of scope.
struct Fd {
  int fd = -1;
  explicit Fd(int f = -1) : fd(f) {}
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int release() {
    int f = fd;
    fd = -1;
    return f;
  }
};

std::vector<std::string> componentsOf(const fs::path& rel) {
  std::vector<std::string> out;
  for (const auto& c : rel) {
    std::string s = c.string();
    if (s.empty() || s == ".") continue;
    out.push_back(std::move(s));
  }
  return out;
}

// A component that should be a folder is missing or not one: a link there
// (never part of a resolved path) means one was swapped in.
int notAFolder(int dirfd, const std::string& comp, int e) {
  struct stat sb;
  if ((e == ENOTDIR || e == ELOOP) && ::fstatat(dirfd, comp.c_str(), &sb, AT_SYMLINK_NOFOLLOW) == 0 &&
      S_ISLNK(sb.st_mode))
    return EXDEV;
  return e;
}

// Opens rel below dirfd component by component, following no link at all.
int walkOpen(int dirfd, const fs::path& rel, int flags, unsigned mode, int& err) {
  std::vector<std::string> comps = componentsOf(rel);
  if (comps.empty()) {
    int fd = ::openat(dirfd, ".", flags, mode);
    err = fd < 0 ? errno : 0;
    return fd;
  }
  Fd owned;
  int cur = dirfd;
  for (size_t i = 0; i + 1 < comps.size(); ++i) {
    if (comps[i] == "..") {
      err = EXDEV;
      return -1;
    }
    int next = ::openat(cur, comps[i].c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0) {
      err = notAFolder(cur, comps[i], errno);
      return -1;
    }
    Fd n(next);
    std::swap(owned.fd, n.fd);
    cur = owned.fd;
  }
  if (comps.back() == "..") {
    err = EXDEV;
    return -1;
  }
  int fd = ::openat(cur, comps.back().c_str(), flags, mode);
  err = fd < 0 ? errno : 0;
  return fd;
}

// Opens rel below dirfd: openat2 with RESOLVE_BENEATH where the kernel has
// it, else the component walk.
int openBeneath(int dirfd, const fs::path& rel, int flags, unsigned mode, int& err) {
#if defined(SYS_openat2) && defined(RESOLVE_BENEATH)
  if (gUseOpenat2.load() && gKernelOpenat2.load()) {
    struct open_how how {};
    how.flags = static_cast<unsigned long long>(flags);
    how.mode = (flags & O_CREAT) ? mode : 0;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    std::string r = rel.empty() ? std::string(".") : rel.string();
    for (;;) {
      long fd = ::syscall(SYS_openat2, dirfd, r.c_str(), &how, sizeof how);
      if (fd >= 0) {
        err = 0;
        return static_cast<int>(fd);
      }
      if (errno == EINTR || errno == EAGAIN) continue;
      break;
    }
    if (errno != ENOSYS) {
      err = errno;
      return -1;
    }
    gKernelOpenat2 = false;
  }
#endif
  return walkOpen(dirfd, rel, flags, mode, err);
}

}  // namespace

namespace fileio {

int Locate(const fs::path& mapped, long appl, fs::path& root, fs::path& rel) {
  std::error_code ec;
  fs::path real = fs::weakly_canonical(mapped, ec);
  if (ec) return ec.value() ? ec.value() : ELOOP;
  Company& company = ApplCompany(appl);
  fs::path r = fs::canonical(company.root(), ec);
  bool found = !ec && beneath(real, r);
  // Folders of the drive map are allowed roots too (a letter without a key
  // maps to the company root again).
  for (char letter = 'A'; !found && letter <= 'Z'; ++letter) {
    fs::path f = DriveFolder(letter, appl);
    if (f.empty()) continue;
    r = fs::canonical(f, ec);
    found = !ec && beneath(real, r);
  }
  if (!found) return EXDEV;
  root = r;
  rel = real.lexically_relative(r);
  if (rel.empty()) rel = ".";
  return 0;
}

}  // namespace fileio

bool IsConfinementError(int err) { return err == EXDEV || err == ELOOP; }

int OpenConfined(const fs::path& mapped, int flags, int& err, long appl, unsigned mode) {
  fs::path root, rel;
  if ((err = fileio::Locate(mapped, appl, root, rel)) != 0) return -1;
  Fd dir(::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (dir.fd < 0) {
    err = errno;
    return -1;
  }
  int fd = openBeneath(dir.fd, rel, flags | O_NOFOLLOW | O_CLOEXEC, mode, err);
  if (fd >= 0 && (flags & O_PATH)) {
    // O_PATH with O_NOFOLLOW opens a link itself: it leads nowhere we resolved
    struct stat sb;
    if (::fstat(fd, &sb) != 0 || S_ISLNK(sb.st_mode)) {
      ::close(fd);
      err = ELOOP;
      return -1;
    }
  }
  return fd;
}

int OpenParentConfined(const fs::path& mapped, std::string& leaf, int& err, long appl) {
  leaf = mapped.filename().string();
  if (leaf.empty() || leaf == "." || leaf == "..") {
    err = EINVAL;
    return -1;
  }
  return OpenConfined(mapped.parent_path(), O_PATH | O_DIRECTORY, err, appl);
}

int MakeDirsConfined(const fs::path& mapped, long appl) {
  fs::path root, rel;
  if (int e = fileio::Locate(mapped, appl, root, rel)) return e;
  Fd cur(::open(root.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (cur.fd < 0) return errno;
  for (const std::string& comp : componentsOf(rel)) {
    if (comp == "..") return EXDEV;
    int next = ::openat(cur.fd, comp.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0 && errno == ENOENT) {
      if (::mkdirat(cur.fd, comp.c_str(), 0777) != 0 && errno != EEXIST) return errno;
      next = ::openat(cur.fd, comp.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (next < 0) return notAFolder(cur.fd, comp, errno);
    Fd n(next);
    std::swap(cur.fd, n.fd);
  }
  return 0;
}

int ReadConfined(const fs::path& mapped, std::string& bytes, long appl) {
  bytes.clear();
  int err = 0;
  Fd fd(OpenConfined(mapped, O_RDONLY, err, appl));
  if (fd.fd < 0) return err;
  struct stat sb;
  if (::fstat(fd.fd, &sb) != 0) return errno;
  if (S_ISDIR(sb.st_mode)) return EISDIR;
  char buf[64 * 1024];
  for (;;) {
    ssize_t r = ::read(fd.fd, buf, sizeof buf);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return errno;
    if (r == 0) break;
    bytes.append(buf, static_cast<size_t>(r));
  }
  return 0;
}

int WriteConfined(const fs::path& mapped, std::string_view bytes, bool append, long appl) {
  int err = 0;
  Fd fd(OpenConfined(mapped, O_WRONLY | O_CREAT | (append ? O_APPEND : O_TRUNC), err, appl));
  if (fd.fd < 0) return err;
  if (!fileio::WriteAll(fd.fd, bytes.data(), bytes.size(), err)) return err;
  return ::close(fd.release()) == 0 ? 0 : errno;
}

void UseOpenat2(bool on) { gUseOpenat2 = on && kHaveOpenat2; }

}  // namespace rt
