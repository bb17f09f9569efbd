// The path mapper: every file name a module builds (Windows style, with
// backslashes, drive letters, UNC names and any upper/lower case) becomes a
// path below the company's folders. Every file service of the runtime (BASIC
// channels, Osi*, protocol files, scripts, print and export files) maps its
// names here; nothing else touches raw names.
//
// Rules, in order:
//   1. Blanks around the name are trimmed; the name ends at its first NUL.
//   2. "\" becomes "/".
//   3. "X:" (drive letter, also "X:name") maps to the company's drive map:
//      ERP.INI section [DRIVES], key X = folder (absolute, or relative to the
//      company root). A letter without a key maps to the company root; a key
//      with an empty value or "-" means "not mapped" (68), as does a mapped
//      folder that does not exist.
//   4. A UNC name "\\host\share\rest" maps "rest" below the company root.
//   5. A name starting with "\" or "/" (root of the current drive) and a
//      relative name both start at the company root.
//   6. Each component is resolved against the disk: an exact match first,
//      else the first case-insensitive match (CP850 letters) in byte order of
//      the names; a component that matches nothing keeps the caller's
//      spelling (new files are created as the caller wrote them).
//   7. "." is dropped; ".." steps back one resolved component but never above
//      the mapped root (drive folder or company root): such a name is refused
//      as a bad file name (64), so no name reaches outside the company's
//      folders except through the drive map.
//   8. Symbolic links are followed only while they stay inside: the real path
//      of the name (every link resolved; a part that does not exist yet taken
//      as written) must lie below the company root or below a folder of the
//      [DRIVES] map (the allowed roots). Any other name is refused as a bad
//      file name (64), so a link in a company folder never leads a file
//      service to a file outside.
// Names are bytes: no code-page conversion happens on the way to the disk.
//
// The mapped path is returned as mapped (links not replaced). Between mapping
// and use a link may be swapped in, so the file services never open a mapped
// path directly: they open, create, list, delete and rename through the
// confined calls below, which resolve the name again below its allowed root
// and refuse (EXDEV) whatever leads outside at the moment of access. The
// last component is never followed when it is itself a link to a place that
// cannot be resolved (ELOOP), and deleting or renaming acts on the entry
// itself, never on a link's target.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

namespace fs = std::filesystem;

// Status of a mapping, in BASIC error numbers.
constexpr long kPathOk = 0;
constexpr long kPathBadName = 64;    // empty, control characters, ':' after the drive, ".." above the root
constexpr long kPathNoDrive = 68;    // drive letter not mapped / mapped folder missing

// Maps `name` for application appl (0 = the running application, else the
// default company). Returns kPathOk and the path in `out`, or a status.
long MapPath(std::string_view name, fs::path& out, long appl = 0);
// The same; throws rt::BasicError with the status on failure.
fs::path MapPath(std::string_view name, long appl = 0);

// Folder a drive letter maps to; empty when the letter is not mapped.
fs::path DriveFolder(char letter, long appl = 0);

// Case-insensitive wildcard match of one file name ("*" any run, "?" one
// character; "*.*" also matches names without a dot, as on Windows).
bool NameMatches(std::string_view name, std::string_view pattern);

// The regular files matching a mapped pattern (folder + name pattern; a
// pattern without wildcards matches that one name case-insensitively),
// file names only, in byte order. Empty when the folder does not exist or
// lies outside the allowed roots; a link is listed only when it leads to a
// regular file inside them.
std::vector<std::string> ListMatches(const fs::path& mappedPattern, long appl = 0);

// ---- Confined access to mapped paths (rule 8) ----
// Results are POSIX: a descriptor (>= 0) or -1 with err = errno. Beyond the
// usual errno values: EXDEV = the real path leaves the allowed roots (also
// when a link was swapped in after mapping), ELOOP = the last component is a
// link (or a link loop). Callers report both as a bad file name.
bool IsConfinementError(int err);
// Opens a mapped path below its allowed root with open(2) flags (O_NOFOLLOW
// and O_CLOEXEC are added; O_CREAT creates with mode). Uses openat2 with
// RESOLVE_BENEATH where the kernel has it, else walks the components without
// following links.
int OpenConfined(const fs::path& mapped, int flags, int& err, long appl = 0, unsigned mode = 0666);
// The folder that holds a mapped path, as an O_PATH descriptor for the *at
// calls, and the last component in `leaf` (unlinkat/renameat on it act on
// the entry itself).
int OpenParentConfined(const fs::path& mapped, std::string& leaf, int& err, long appl = 0);
// Creates a mapped folder and its missing parents below the allowed root
// (an existing folder is fine). 0 or an errno value.
int MakeDirsConfined(const fs::path& mapped, long appl = 0);
// Whole-file read and write of a mapped path (write: create or truncate, or
// append). 0 or an errno value.
int ReadConfined(const fs::path& mapped, std::string& bytes, long appl = 0);
int WriteConfined(const fs::path& mapped, std::string_view bytes, bool append = false, long appl = 0);

// For tests: false makes the confined calls use the component walk instead
// of openat2, as on kernels without it.
void UseOpenat2(bool on);

}  // namespace rt
