// Low-level file helpers shared by the BASIC channels (files.cpp), the Osi*
// services (osi.cpp) and the protocol writers (prot.cpp): opening with a
// non-waiting lock that other processes see (flock), complete writes, and a
// rename that never replaces. Private to the runtime library.
#pragma once
#include <cstddef>
#include <filesystem>

namespace rt::fileio {

namespace fs = std::filesystem;

enum class Lock { None, Shared, Exclusive };

// Opens `p` with `flags` (close-on-exec added; O_TRUNC is applied only after
// the lock is held) and takes the lock without waiting. Returns the fd, or -1
// with `err` = errno (EWOULDBLOCK: another handle or process holds the file).
int Open(const fs::path& p, int flags, Lock lock, int& err, int createMode = 0666);

// True while some open handle (of any process) holds `p` exclusively.
bool HeldExclusively(const fs::path& p);

// Writes all n bytes; false with err = errno on failure.
bool WriteAll(int fd, const char* data, size_t n, int& err);

// Renames without replacing an existing target (EEXIST); moves across file
// systems by copy and delete. Returns 0 or an errno value.
int RenameNoReplace(const fs::path& from, const fs::path& to);

// True when the folder that would hold `p` exists.
bool ParentExists(const fs::path& p);

// Appends bytes to a file (created when missing) under a shared lock, in one
// write so concurrent appenders never interleave within it. 0 or errno.
int AppendToFile(const fs::path& p, const char* data, size_t n);

}  // namespace rt::fileio
