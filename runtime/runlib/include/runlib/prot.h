// Protocol files (KCProt) and the system log (SCSysLog) of a company.
//
// A protocol file is a text file in the company's prot/ folder ("AUF-FEHL.PRO",
// "EKA-FEHL.DAT"); a name with a folder or drive goes through the path
// mapper instead. A name that leads outside the company through a link is
// not opened (status 187). Lines end with CRLF; bytes are written as given (CP850).
// Every line written is also recorded as capture kind "prot" (data "file" =
// the name as given). The system log is prot/SYSLOG.TXT, one line per entry,
// recorded as capture kind "syslog".
#pragma once
#include <string>

#include "runlib/scstring.h"

class KCProt {
 public:
  // Opens (creating when missing) the protocol file for appending. Every
  // mode appends (the callers use 1).
  KCProt(const char* name, long mode = 1);
  ~KCProt();
  KCProt(const KCProt&) = delete;
  KCProt& operator=(const KCProt&) = delete;

  // Appends text as one or more lines: each LF (or CRLF) inside ends a line,
  // and a text not ending with a line end gets one, so "text\n" and "text"
  // both write "text" CRLF. 0 written, else an OS status (osi.h codes).
  long Write(const char* text);
  // 0 when the file is open.
  long Status() const { return status_; }
  void Close();

 private:
  int fd_ = -1;
  long status_ = 0;
  long appl_ = 0;
  std::string name_;
};

class SCSysLog {
 public:
  // Appends "YYYY-MM-DD HH:MM:SS <source> <status> <level> <text>" to the
  // company system log. Returns 0, or an OS status when it cannot be written
  // (the capture is recorded in every case).
  static long Output(const char* text, const char* source = "", long status = 0, long level = 0);
};
