// Lock holder files: how one process tells whether the holder of a lock row
// in the company's store still runs, whatever PID namespace either lives in
// (not a public header).
//
// Every process that opens a company's record store creates its own file in
// <company>/data/holders/ and keeps an exclusive flock on it while the store
// is open. The file's name (process id, start time and a random token) is
// recorded in each lock row the process writes. The kernel releases the flock
// when the process dies, so a holder whose file can be locked, or whose file
// is gone, is dead; its file is removed by whoever finds it so. Process ids
// and /proc are not used for this: a process in another PID namespace (a
// container sharing the company folder) has other ids and another /proc.
//
// A forked child does not keep its parent's holder alive: the file is opened
// close-on-exec, and the child's copy of the descriptor is closed in the
// child as fork returns there (until the child first runs, the parent's
// locks may still count as alive).
// Not for: the lock rows themselves (sqlite_locks.cpp).
#pragma once
#include <filesystem>
#include <string>

namespace rt {
namespace db {

namespace fs = std::filesystem;

// This process's holder file in one folder.
class HolderFile {
 public:
  HolderFile() = default;
  ~HolderFile() { Close(); }
  HolderFile(const HolderFile&) = delete;
  HolderFile& operator=(const HolderFile&) = delete;

  // Creates dir (with the permissions of its parent folder) and this
  // process's file in it, locked, readable by every user; clears the files
  // of dead holders found there. Throws std::runtime_error naming the file
  // or folder that cannot be made.
  void Open(const fs::path& dir, long pid, long long pstart);
  // Removes the file and releases its lock (in a forked child: only forgets
  // it, the file is the parent's).
  void Close();
  // The name recorded in lock rows ("" when not open).
  const std::string& name() const { return name_; }
  // True in the process that opened it (false in a forked child).
  bool Owned() const;

 private:
  fs::path dir_;
  std::string name_;
  int fd_ = -1;
  unsigned forks_ = 0;  // fork count of the process when opened
};

// True when name is a holder file name (digits, a-f and '-'; nothing that
// leads out of the folder).
bool IsHolderName(const std::string& name);
// Whether the holder `name` in dir is alive: its file exists and is locked.
// A dead holder's file is removed. A name that is not a holder name, or a
// file that cannot be opened (permissions), counts as alive: never judged
// dead, never touched.
bool HolderAlive(const fs::path& dir, const std::string& name);
// Removes the files of dead holders in dir.
void SweepHolders(const fs::path& dir);

}  // namespace db
}  // namespace rt
