// Lock holder files (see lock_holder.h): creating and locking this process's
// file, judging another holder by trying its lock, clearing dead holders'
// files, and closing the files a forked child inherits.
#include "lock_holder.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <random>
#include <stdexcept>
#include <vector>

namespace rt {
namespace db {

namespace {

// The holder descriptors open in this process, closed in a forked child so
// that the child never keeps its parent's holder alive.
std::mutex gFdMu;
std::vector<int> gFds;
std::atomic<unsigned> gForks{0};

void BeforeFork() { gFdMu.lock(); }
void AfterForkParent() { gFdMu.unlock(); }
void AfterForkChild() {
  for (int fd : gFds) ::close(fd);
  gFds.clear();
  gForks.fetch_add(1);
  gFdMu.unlock();
}

void RegisterFd(int fd) {
  static std::once_flag once;
  std::call_once(once, [] { pthread_atfork(BeforeFork, AfterForkParent, AfterForkChild); });
  std::lock_guard<std::mutex> g(gFdMu);
  gFds.push_back(fd);
}

void UnregisterFd(int fd) {
  std::lock_guard<std::mutex> g(gFdMu);
  gFds.erase(std::remove(gFds.begin(), gFds.end(), fd), gFds.end());
}

std::string Errno() { return std::strerror(errno); }

// Creates dir with the permission bits (and so the sharing) of its parent:
// every user who may write the company's store must be able to add a file.
void MakeFolder(const fs::path& dir) {
  if (::mkdir(dir.c_str(), 0777) == 0) {
    struct stat parent {};
    if (::stat(dir.parent_path().c_str(), &parent) == 0) ::chmod(dir.c_str(), parent.st_mode & 07777);
    return;
  }
  if (errno == EEXIST) return;
  throw std::runtime_error("lock holder folder " + dir.string() + " cannot be created: " + Errno());
}

// Drawn from the system each time: a forked child must not repeat the
// parent's tokens.
std::string NewName(long pid, long long pstart) {
  std::random_device rd;
  unsigned long long token = (static_cast<unsigned long long>(rd()) << 32) ^ rd();
  char b[96];
  std::snprintf(b, sizeof b, "%ld-%lld-%016llx", pid, pstart, token);
  return b;
}

}  // namespace

bool IsHolderName(const std::string& name) {
  if (name.empty() || name.size() > 80) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == '-'; });
}

bool HolderAlive(const fs::path& dir, const std::string& name) {
  if (!IsHolderName(name)) return true;
  fs::path file = dir / name;
  int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) return errno != ENOENT;
  bool alive = true;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
    alive = false;
    // Still the file that was opened (names are never reused): remove it.
    struct stat opened {}, named {};
    if (::fstat(fd, &opened) == 0 && ::stat(file.c_str(), &named) == 0 && opened.st_ino == named.st_ino &&
        opened.st_dev == named.st_dev)
      ::unlink(file.c_str());
  }
  ::close(fd);
  return alive;
}

void SweepHolders(const fs::path& dir) {
  std::error_code ec;
  std::vector<std::string> names;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::string n = it->path().filename().string();
    if (IsHolderName(n)) names.push_back(n);
  }
  for (auto& n : names) HolderAlive(dir, n);
}

void HolderFile::Open(const fs::path& dir, long pid, long long pstart) {
  Close();
  MakeFolder(dir);
  SweepHolders(dir);
  for (int attempt = 0; attempt < 16; ++attempt) {
    std::string name = NewName(pid, pstart);
    fs::path file = dir / name;
    int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      throw std::runtime_error("lock holder file " + file.string() + " cannot be created: " + Errno());
    }
    // Readable by every user, whatever the umask: others test its lock.
    if (::fchmod(fd, 0644) != 0) {
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
      std::string e = Errno();
      ::close(fd);
      ::unlink(file.c_str());
      throw std::runtime_error("lock holder file " + file.string() + " cannot be locked: " + e);
    }
    // Another process may have found the file unlocked between open and
    // flock and removed it as a dead holder's: start again with a new name.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_nlink == 0) {
      ::close(fd);
      continue;
    }
    dir_ = dir;
    name_ = name;
    fd_ = fd;
    forks_ = gForks.load();
    RegisterFd(fd);
    return;
  }
  throw std::runtime_error("lock holder file in " + dir.string() + " cannot be created");
}

bool HolderFile::Owned() const { return fd_ >= 0 && forks_ == gForks.load(); }

void HolderFile::Close() {
  if (fd_ < 0) return;
  if (Owned()) {
    ::unlink((dir_ / name_).c_str());
    UnregisterFd(fd_);
    ::close(fd_);
  }
  fd_ = -1;
  name_.clear();
}

}  // namespace db
}  // namespace rt
