// Low-level file helpers: locked opens, complete writes, non-replacing rename.
#include "fileio.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace rt::fileio {

int Open(const fs::path& p, int flags, Lock lock, int& err, int createMode) {
  bool trunc = (flags & O_TRUNC) != 0;
  int fd = ::open(p.c_str(), (flags & ~O_TRUNC) | O_CLOEXEC, createMode);
  if (fd < 0) {
    err = errno;
    return -1;
  }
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

bool HeldExclusively(const fs::path& p) {
  int fd = ::open(p.c_str(), O_RDONLY | O_CLOEXEC);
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

int RenameNoReplace(const fs::path& from, const fs::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  int e = errno;
  if (e == EINVAL || e == ENOSYS) {
    // file system without RENAME_NOREPLACE: link + unlink keeps it atomic
    if (::link(from.c_str(), to.c_str()) == 0) {
      ::unlink(from.c_str());
      return 0;
    }
    e = errno;
    if (e == EPERM || e == EOPNOTSUPP) {
      // no hard links either: check, then rename
      std::error_code ec;
      if (fs::exists(to, ec)) return EEXIST;
      if (::rename(from.c_str(), to.c_str()) == 0) return 0;
      e = errno;
    }
  }
  if (e != EXDEV) return e;
  std::error_code ec;
  if (fs::exists(to, ec)) return EEXIST;
  fs::copy_file(from, to, fs::copy_options::none, ec);
  if (ec) return ec.value();
  fs::remove(from, ec);
  return ec ? ec.value() : 0;
}

bool ParentExists(const fs::path& p) {
  std::error_code ec;
  fs::path parent = p.parent_path();
  return parent.empty() || fs::is_directory(parent, ec);
}

int AppendToFile(const fs::path& p, const char* data, size_t n) {
  int err = 0;
  int fd = Open(p, O_WRONLY | O_CREAT | O_APPEND, Lock::Shared, err);
  if (fd < 0) return err;
  WriteAll(fd, data, n, err);
  ::close(fd);
  return err;
}

}  // namespace rt::fileio
