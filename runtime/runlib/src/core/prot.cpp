// Protocol files and the system log of a company.
#include "runlib/prot.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "fileio.h"
#include "runlib/company.h"
#include "runlib/paths.h"

namespace {

namespace fs = std::filesystem;

long statusOf(int e) {
  switch (e) {
    case 0: return 0;
    case ENOENT: case ENOTDIR: return 187;
    case EXDEV: case ELOOP: return 187;  // a link leads outside the company: a bad name
    case ENOSPC: case EDQUOT: return 192;
    case EMFILE: case ENFILE: return 186;
    case EWOULDBLOCK: return 183;
    default: return 191;
  }
}

rt::Company* companyOf(long appl) {
  if (rt::ApplFind(appl) || rt::DefaultCompany()) return &rt::ApplCompany(appl);
  return nullptr;
}

// Protocol file path: plain names in prot/ (case-insensitively), names with
// a folder or drive through the path mapper.
bool protPath(const std::string& name, long appl, fs::path& out) {
  rt::Company* c = companyOf(appl);
  if (!c) return false;
  if (name.find_first_of("\\/:") != std::string::npos) return rt::MapPath(name, out, appl) == rt::kPathOk;
  std::string rel = "prot\\" + name;
  return rt::MapPath(rel, out, appl) == rt::kPathOk;
}

// Text → CRLF lines, one line end guaranteed at the end.
std::string crlfLines(const char* text, std::string& shown) {
  std::string out;
  size_t n = std::strlen(text);
  out.reserve(n + 2);
  for (size_t i = 0; i < n; ++i) {
    char c = text[i];
    if (c == '\r' && i + 1 < n && text[i + 1] == '\n') continue;
    if (c == '\n') out += "\r\n";
    else out += c;
  }
  shown = out;
  if (shown.size() >= 2 && shown.compare(shown.size() - 2, 2, "\r\n") == 0) shown.resize(shown.size() - 2);
  else out += "\r\n";
  return out;
}

std::string timestamp() {
  rt::DateTime n = rt::Now();
  char b[32];
  std::snprintf(b, sizeof b, "%04d-%02d-%02d %02d:%02d:%02d", n.year, n.month, n.day, n.hour, n.minute, n.second);
  return b;
}

}  // namespace

KCProt::KCProt(const char* name, long) : appl_(rt::CurrentAppl()), name_(name ? name : "") {
  size_t e = name_.find_last_not_of(' ');
  name_.resize(e == std::string::npos ? 0 : e + 1);
  fs::path p;
  if (!protPath(name_, appl_, p)) {
    status_ = 187;
    return;
  }
  int err = 0;
  fd_ = rt::fileio::Open(p, O_WRONLY | O_CREAT | O_APPEND, rt::fileio::Lock::Shared, err, appl_);
  status_ = fd_ < 0 ? statusOf(err) : 0;
}

KCProt::~KCProt() { Close(); }

void KCProt::Close() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

long KCProt::Write(const char* text) {
  std::string shown;
  std::string bytes = crlfLines(text ? text : "", shown);
  long st = status_;
  if (fd_ >= 0) {
    int err = 0;
    st = rt::fileio::WriteAll(fd_, bytes.data(), bytes.size(), err) ? 0 : statusOf(err);
  } else if (st == 0) {
    st = 164;
  }
  if (rt::Company* c = companyOf(appl_)) c->Capture({"prot", appl_, shown, {{"file", name_}}});
  return st;
}

long SCSysLog::Output(const char* text, const char* source, long status, long level) {
  long appl = rt::CurrentAppl();
  rt::Company* c = companyOf(appl);
  if (!c) return 187;
  std::string t = text ? text : "", src = source ? source : "";
  std::string line = timestamp() + " " + src + " " + std::to_string(status) + " " + std::to_string(level) + " " + t;
  for (char& ch : line)
    if (ch == '\r' || ch == '\n') ch = ' ';
  line += "\r\n";
  int e = rt::fileio::AppendToFile(c->protDir() / "SYSLOG.TXT", line.data(), line.size());
  c->Capture({"syslog", appl, t, {{"source", src}, {"status", std::to_string(status)}, {"level", std::to_string(level)}}});
  return statusOf(e);
}
