// Low-level file helpers: locked opens below the allowed root, complete
// writes, non-replacing rename of entries (fileio.h).
#include "fileio.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <vector>

#include "runlib/paths.h"

namespace rt::fileio {

int Open(const fs::path& p, int flags, Lock lock, int& err, long appl, int createMode) {
  bool trunc = (flags & O_TRUNC) != 0;
  int fd = rt::OpenConfined(p, flags & ~O_TRUNC, err, appl, static_cast<unsigned>(createMode));
  if (fd < 0) return -1;
  if (lock != Lock::None && ::flock(fd, (lock == Lock::Exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
    err = errno == EINTR ? EWOULDBLOCK : errno;
    ::close(fd);
    return -1;
  }
  if (trunc && ::ftruncate(fd, 0) != 0) {
    err = errno;
    ::close(fd);
    return -1;
  }
  err = 0;
  return fd;
}

bool HeldExclusively(const fs::path& p, long appl) {
  int err = 0;
  int fd = rt::OpenConfined(p, O_RDONLY, err, appl);
  if (fd < 0) return false;
  bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);  // releases the probe lock
  return held;
}

bool WriteAll(int fd, const char* data, size_t n, int& err) {
  while (n > 0) {
    ssize_t w = ::write(fd, data, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    data += w;
    n -= static_cast<size_t>(w);
  }
  err = 0;
  return true;
}

namespace {

bool entryExists(int dir, const std::string& leaf) {
  struct stat sb;
  return ::fstatat(dir, leaf.c_str(), &sb, AT_SYMLINK_NOFOLLOW) == 0;
}

// Moves a regular file to another file system: copy, then delete.
int copyAcross(int fromDir, const std::string& fromLeaf, int toDir, const std::string& toLeaf) {
  int in = ::openat(fromDir, fromLeaf.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (in < 0) return errno;
  struct stat sb;
  if (::fstat(in, &sb) != 0 || !S_ISREG(sb.st_mode)) {
    ::close(in);
    return EXDEV;  // folders and special files are not moved across
  }
  int out = ::openat(toDir, toLeaf.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, sb.st_mode & 07777);
  if (out < 0) {
    int e = errno;
    ::close(in);
    return e;
  }
  int e = 0;
  std::vector<char> buf(64 * 1024);
  for (;;) {
    ssize_t r = ::read(in, buf.data(), buf.size());
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) {
      e = errno;
      break;
    }
    if (r == 0 || !WriteAll(out, buf.data(), static_cast<size_t>(r), e)) break;
  }
  ::close(in);
  if (::close(out) != 0 && e == 0) e = errno;
  if (e != 0) {
    ::unlinkat(toDir, toLeaf.c_str(), 0);
    return e;
  }
  return ::unlinkat(fromDir, fromLeaf.c_str(), 0) == 0 ? 0 : errno;
}

}  // namespace

int RenameNoReplace(int fromDir, const std::string& fromLeaf, int toDir, const std::string& toLeaf) {
  if (::renameat2(fromDir, fromLeaf.c_str(), toDir, toLeaf.c_str(), RENAME_NOREPLACE) == 0) return 0;
  int e = errno;
  if (e == EINVAL || e == ENOSYS) {
    // file system without RENAME_NOREPLACE: link + unlink keeps it atomic
    if (::linkat(fromDir, fromLeaf.c_str(), toDir, toLeaf.c_str(), 0) == 0) {
      ::unlinkat(fromDir, fromLeaf.c_str(), 0);
      return 0;
    }
    e = errno;
    if (e == EPERM || e == EOPNOTSUPP) {
      // no hard links either: check, then rename
      if (entryExists(toDir, toLeaf)) return EEXIST;
      if (::renameat(fromDir, fromLeaf.c_str(), toDir, toLeaf.c_str()) == 0) return 0;
      e = errno;
    }
  }
  if (e != EXDEV) return e;
  if (entryExists(toDir, toLeaf)) return EEXIST;
  return copyAcross(fromDir, fromLeaf, toDir, toLeaf);
}

bool ParentExists(const fs::path& p) {
  std::error_code ec;
  fs::path parent = p.parent_path();
  return parent.empty() || fs::is_directory(parent, ec);
}

int AppendToFile(const fs::path& p, const char* data, size_t n) {
  int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  int err = 0;
  if (::flock(fd, LOCK_SH | LOCK_NB) != 0) err = errno == EINTR ? EWOULDBLOCK : errno;
  if (err == 0) WriteAll(fd, data, n, err);
  ::close(fd);
  return err;
}

}  // namespace rt::fileio
