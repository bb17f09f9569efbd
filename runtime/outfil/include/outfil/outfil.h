// Export files: lines of separated text fields written under an export name.
// Where a name's export goes is configured in the INI section
// "Export_" + name (read through the application's INI files):
//   FILE       file name; "%N" = running number, "%D" = YYYYMMDD, "%T" = HHMMSS
//              (default: <name>_%N.txt)
//   PATH       folder, through the path mapper (default: the company's
//              export folder)
//   SEPARATOR  field separator; "TAB" for a tab (default ";")
//   LINEEND    "CRLF" (default) or "LF"
// Field texts are written as the caller gives them (CP850); a line break
// inside a field becomes a blank so that it cannot split the record. The file
// appears complete at finish_export (written under a temporary name first);
// when a file of that name already exists the export is appended to it. Every
// finished export is recorded in the company capture (kind "export").
#pragma once
#include <memory>
#include <string>

#include "runlib/scstring.h"

class OutFil {
 public:
  OutFil(long appl, const SCString& name);
  // An export still open when the object goes is finished (nothing lost).
  ~OutFil();
  OutFil(const OutFil&) = delete;
  OutFil& operator=(const OutFil&) = delete;

  // Begins a new export (an open one is finished first). 0 ok; 1 the folder
  // or file cannot be written.
  long start_export(long reserved = 0);
  // Appends one field to the current line. 0 ok; 2 no export started.
  long add_field(const SCString& text);
  long add_field(const char* text) { return add_field(SCString(text)); }
  // Ends the current line. 0 ok; 2 no export started; 3 write failed.
  long new_line();
  // Ends the export (an unfinished line is ended first) and makes the file
  // appear. 0 ok; 2 no export started; 3 write/rename failed.
  long finish_export();

  bool started() const { return state_ != nullptr; }
  // Full path of the file of the last finished export ("" none).
  const std::string& last_file() const { return lastFile_; }

 private:
  struct State;
  long appl_;
  std::string name_;
  std::unique_ptr<State> state_;
  std::string lastFile_;
};
