// INI settings and the per-user GUI profile.
//
// The INI files of a company live in its ini/ folder. A lookup reads, in this
// order: the file named by "/IniQualifier=" in the running application's start
// string, the module's own file (<MODULE>.INI), then the company file ERP.INI.
// Sections and keys compare case-insensitively; values are trimmed. A file is
// parsed once per modification time (and again after a write through these
// calls) into an index of its sections and keys, so a look-up costs the same
// however many sections the file has. A section or key that appears twice
// is merged: later values replace earlier ones at the first place. The
// calls work on the running application (rt::CurrentAppl); outside every
// application they read the default company's ERP.INI.
#pragma once
#include "runlib/scstring.h"

// 0 when the key was found (the value may be empty), else non-zero and value "".
long IniQueryValue(const char* section, const char* key, SCString& value);
// 1 when the trimmed upper-cased value starts with "Y", "T", "J" or "1".
long IniValueIsTrue(const char* section, const char* key);
long IniValueIsTrue(const char* section, const char* key, long defaultValue);
long IniValueIsTrue(const char* section, const char* key, bool& exists);
// The n-th (from 1) entry of a section in file order; 0 found, else non-zero.
long IniQueryEntry(const char* section, long n, SCString& key, SCString& value);
// Writes through to the file that holds the key (else the module's file,
// else ERP.INI outside every application). The file's other lines, comments
// and order stay as they are; line breaks in the value become blanks.
long IniSetValue(const char* section, const char* key, const char* value);

// Per-user profile (ini/PROFILE_<user>.INI); values may be in double quotes,
// which are removed on reading. 0 found / written.
long GuiPrfQueryValue(const char* section, const char* key, SCString& value);
long GuiPrfSetValue(const char* section, const char* key, const char* value);
long GuiPrfRemoveSection(const char* section);

namespace rt {
// Parses INI text (for tests and the loader): section → ordered key/value.
struct IniFile;
// Drops every cached INI file (after a test rewrites files).
void IniFlushCache();
// A number that changes whenever this process writes an INI file or flushes
// the cache; services that keep values derived from INI settings compare it.
unsigned long IniGeneration();
}  // namespace rt
