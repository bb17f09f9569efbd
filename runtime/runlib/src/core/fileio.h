// Low-level file helpers shared by the BASIC channels (files.cpp), the Osi*
// services (osi.cpp) and the protocol writers (prot.cpp): opening a mapped
// name below its allowed root with a non-waiting lock that other processes
// see (flock), complete writes, and a rename that never replaces. Private to
// the runtime library.
#pragma once
#include <cstddef>
#include <filesystem>
#include <string>

namespace rt::fileio {

namespace fs = std::filesystem;

enum class Lock { None, Shared, Exclusive };

// Opens the mapped path `p` of application appl below its allowed root
// (rt::OpenConfined: links never lead outside, the last component is not
// followed) with `flags` (O_TRUNC is applied only after the lock is held)
// and takes the lock without waiting. Returns the fd, or -1 with `err` =
// errno (EWOULDBLOCK: another handle or process holds the file; EXDEV/ELOOP:
// the name leads outside the company).
int Open(const fs::path& p, int flags, Lock lock, int& err, long appl = 0, int createMode = 0666);

// True while some open handle (of any process) holds the mapped path `p`
// exclusively.
bool HeldExclusively(const fs::path& p, long appl = 0);

// Writes all n bytes; false with err = errno on failure.
bool WriteAll(int fd, const char* data, size_t n, int& err);

// Renames the entry `fromLeaf` of folder fromDir to `toLeaf` of toDir (O_PATH
// descriptors of rt::OpenParentConfined) without replacing an existing target
// (EEXIST); moves across file systems by copy and delete. Links are moved as
// links, never followed. Returns 0 or an errno value.
int RenameNoReplace(int fromDir, const std::string& fromLeaf, int toDir, const std::string& toLeaf);

// True when the folder that would hold `p` exists.
bool ParentExists(const fs::path& p);

// Appends bytes to a runtime file (created when missing) under a shared
// lock, in one write so concurrent appenders never interleave within it.
// The path is the runtime's own (not a module's name). 0 or errno.
int AppendToFile(const fs::path& p, const char* data, size_t n);

// The allowed root (real path) below which the mapped path lies and the
// path relative to it; 0, EXDEV when it lies below none, or the errno of a
// failed resolution (ELOOP for a link loop).
int Locate(const fs::path& mapped, long appl, fs::path& root, fs::path& rel);

}  // namespace rt::fileio
