// Operating-system services of the runtime (Osi*): files by handle, file
// names and folders, sleeping, ticks and clock, starting outside programs,
// the clipboard. Every name goes through the path mapper (runlib/paths.h)
// and is opened, listed, deleted and renamed below the company: a name that
// leads outside through a link is a bad name (187), also when the link
// appears after mapping; OsiDeleteFile and OsiRenameFile act on a link
// itself, never on its target; a search lists a link only when it leads to
// a file inside.
//
// Every call returns a status: 0 = success, else an OS status code:
//   185 file not found            187 path not found / bad or unmapped name
//                                     (also one leading outside the company)
//   186 too many open files       191 access denied (no permission, a folder)
//   164 handle not open / bad argument
//   183 in use: the file is held exclusively by another handle or process
//       (also: open exclusive while others have it open), or the target of a
//       rename/copy without overwrite exists
//   189 in use: delete/rename of a file another handle holds exclusively
//   190 end of file               192 disk full
//   113 read failure              114 write failure
//   196 program not allowed / cannot be started (OsiLaunchProcess)
//
// Handles are POSIX file descriptors of this process (> 0), so fstat/fsync
// work on them; only handles opened by OsiOpen are accepted by the other
// calls. Handles still open when the application that opened them ends are
// closed then.
#pragma once
#include <cstdint>
#include <string>

#include "runlib/scstring.h"

// ---- Files by handle ----
// name: the first len bytes of name (len <= 0: up to its NUL), blanks trimmed.
// mode 0 read an existing file; 1 create or truncate for writing; 2 and 66
// write at the end, creating the file when missing; 3 read and write an
// existing file from its start. share 0 = exclusive (no other handle of any
// process may have the file open; 183 otherwise), 3 (and every other value)
// = shared (183 only while another holds it exclusively). The form without
// share opens shared.
long OsiOpen(const char* name, long len, long mode, long share, long& handle);
long OsiOpen(const char* name, long len, long mode, long& handle);
// Reads up to len bytes; 0 with count < len at the end of the data, 190 when
// nothing was left to read. count may be omitted or null.
long OsiRead(long handle, char* buffer, long len, long& count);
long OsiRead(long handle, char* buffer, long len, long* count = nullptr);
long OsiRead(long handle, SCString& buffer, long len, long& count);  // buffer sized to at least len
long OsiRead(long handle, SCString& buffer, long len, long* count = nullptr);
// Writes len bytes (all of them or a status).
long OsiWrite(long handle, const char* buffer, long len, long& count);
long OsiWrite(long handle, const char* buffer, long len, long* count = nullptr);
long OsiClose(long handle);

// Line n (from 1) of the named file without its CR/LF; 190 when the file has
// fewer lines, 185/187 when it is missing. Reading a file line by line in
// order is linear: the file's line index is kept until it changes on disk.
long OsiTextReadLine(const char* name, long n, SCString& text);

// ---- Names and folders ----
// 1 when a file or folder of that name exists, else 0 (the flag is ignored).
long OsiFileExists(const char* name, long flag = 0);
// Size in bytes of an existing file (0 / 185 / 187).
long OsiGetFileInfo64(const char* name, long long& size);
long OsiGetFileInfo64(const char* name, unsigned long long& size);
long OsiGetFileInfo64(const char* name, long& size);
long OsiGetFileInfo64(const char* name, unsigned long& size);
// The five-argument form of the callers: (name, –, –, size, –); the three
// other arguments are not used.
template <class A, class B, class C, class S>
long OsiGetFileInfo64(const char* name, A&&, B&&, S& size, C&&) {
  return OsiGetFileInfo64(name, size);
}
// File search: the buffer holds a pattern (folder + name with * and ?); the
// first matching file's name (without folder, as on disk) is written into the
// buffer, followed by NULs up to len. 0 found, 185 none. FindNext continues
// the last search of this application; its buffer may hold the previous
// result (with or without folder) and gets the next name. Matches come in
// byte order of the names.
long OsiFindFirstFile(char* buffer, long len);
long OsiFindFirstFile(SCString& buffer, long len);
long OsiFindNextFile(char* buffer, long len);
long OsiFindNextFile(SCString& buffer, long len);
long OsiDeleteFile(const char* name);                 // 185 missing, 189 held
long OsiRenameFile(const char* from, const char* to);  // 185, 183 target exists, 189 held
// Copies a file; failIfExists 0 replaces an existing target (183 otherwise).
long OsiCopyFile(const char* from, const char* to, long failIfExists);
long OsiMakeDirectory(const char* name);  // creates missing parents; an existing folder = 0

// ---- Time and signals ----
// Sleeps ms milliseconds after letting queued program starts run (a yield
// point); Sleep is the same under the name the modules use.
long OsiSleep(long ms);
void Sleep(unsigned long ms);
void OsiBeep();  // recorded as capture kind "beep"
// Current date and time of the runtime clock (rt::Now, pinned in tests):
// date = year << 16 | month << 8 | day; time = hour << 24 | minute << 16 |
// second << 8 (hundredths 0).
long OsiGetDateTime(unsigned long& date, unsigned long& time);
// Milliseconds of a steady clock, wrapping at 2^32.
unsigned long OsiGetTickCount();

// ---- Outside programs ----
// Starts an outside program without waiting. The program part of the command
// (up to the first blank; double quotes group) must be listed in the company
// INI section [LAUNCH]: key = that program part or its last path component
// (case-insensitive), value = the executable to run (absolute, or relative to
// the company root). The rest of the command is split into arguments at blanks
// (double quotes group) and handed over as they are: no shell is involved, so
// nothing in the command is interpreted. 0 started, 196 not listed or not
// startable. Each start is recorded as capture kind "launch".
long OsiLaunchProcess(const char* command);

// ---- Clipboard (a process-local text buffer) ----
// Windows-style sequence: Open, Empty, GlobalAlloc(flags, size), GlobalLock,
// copy the text, GlobalUnlock, SetClipboardData(1 = text, block), Close.
// All return 0 on success (GlobalAlloc/GlobalLock return the block/pointer,
// null on failure). SetClipboardData takes the block over.
long OsiOpenClipboard();
long OsiEmptyClipboard();
long OsiCloseClipboard();
void* OsiGlobalAlloc(unsigned long flags, unsigned long size);
void* OsiGlobalLock(void* block);
long OsiGlobalUnlock(void* block);
long OsiGlobalFree(void* block);
long OsiSetClipboardData(unsigned long format, void* block);
// The clipboard text (the text block up to its NUL); "" when empty.
SCString OsiGetClipboardText();
