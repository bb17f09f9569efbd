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
// Names are bytes: no code-page conversion happens on the way to the disk.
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
// file names only, in byte order. Empty when the folder does not exist.
std::vector<std::string> ListMatches(const fs::path& mappedPattern);

}  // namespace rt
