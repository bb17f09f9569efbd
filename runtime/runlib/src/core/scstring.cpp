// SCString members and the writable MID window.
#include "runlib/scstring.h"

#include "runlib/b2c.h"

#include <algorithm>
#include <cctype>

namespace {
unsigned char upper850(unsigned char c) { return rt::Cp850Upper(c); }

bool likeAt(const char* s, const char* p, bool noCase) {
  for (; *p; ++p) {
    if (*p == '*') {
      while (p[1] == '*') ++p;
      if (!p[1]) return true;
      for (const char* t = s; *t; ++t)
        if (likeAt(t, p + 1, noCase)) return true;
      return likeAt(s + std::char_traits<char>::length(s), p + 1, noCase);
    }
    if (!*s) return false;
    if (*p != '?') {
      unsigned char a = static_cast<unsigned char>(*s), b = static_cast<unsigned char>(*p);
      if (noCase ? upper850(a) != upper850(b) : a != b) return false;
    }
    ++s;
  }
  return *s == 0;
}
}  // namespace

char SCString::GetAt(long i) const {
  if (i < 0 || static_cast<size_t>(i) >= s_.size()) rt::RaiseBasicError(9, "string index " + std::to_string(i));
  return s_[static_cast<size_t>(i)];
}

void SCString::SetAt(long i, char c) {
  if (i < 0 || static_cast<size_t>(i) >= s_.size()) rt::RaiseBasicError(9, "string index " + std::to_string(i));
  s_[static_cast<size_t>(i)] = c;
}

SCString SCString::Left(long n) const {
  if (n <= 0) return SCString();
  return SCString(s_.substr(0, static_cast<size_t>(n)));
}

SCString SCString::Right(long n) const {
  if (n <= 0) return SCString();
  size_t len = s_.size();
  size_t k = std::min(len, static_cast<size_t>(n));
  return SCString(s_.substr(len - k));
}

SCString SCString::Mid(long first, long n) const {
  if (first < 0) first = 0;
  if (static_cast<size_t>(first) >= s_.size() || n == 0) return SCString();
  return SCString(s_.substr(static_cast<size_t>(first), n < 0 ? std::string::npos : static_cast<size_t>(n)));
}

long SCString::Find(char c, long start) const {
  if (start < 0) start = 0;
  size_t p = s_.find(c, static_cast<size_t>(start));
  return p == std::string::npos ? -1 : static_cast<long>(p);
}

long SCString::Find(std::string_view sub, long start) const {
  if (start < 0) start = 0;
  if (static_cast<size_t>(start) > s_.size()) return -1;
  size_t p = s_.find(sub, static_cast<size_t>(start));
  return p == std::string::npos ? -1 : static_cast<long>(p);
}

long SCString::ReverseFind(char c) const {
  size_t p = s_.rfind(c);
  return p == std::string::npos ? -1 : static_cast<long>(p);
}

SCString& SCString::MakeUpper() {
  for (auto& c : s_) c = static_cast<char>(upper850(static_cast<unsigned char>(c)));
  return *this;
}

SCString& SCString::MakeLower() {
  for (auto& c : s_) c = static_cast<char>(rt::Cp850Lower(static_cast<unsigned char>(c)));
  return *this;
}

SCString& SCString::TrimLeft() {
  size_t b = s_.find_first_not_of(" \t\r\n");
  s_.erase(0, b == std::string::npos ? s_.size() : b);
  return *this;
}

SCString& SCString::TrimRight() {
  size_t e = s_.find_last_not_of(" \t\r\n");
  s_.resize(e == std::string::npos ? 0 : e + 1);
  return *this;
}

long SCString::Replace(std::string_view from, std::string_view to) {
  if (from.empty()) return 0;
  long n = 0;
  size_t p = 0;
  while ((p = s_.find(from, p)) != std::string::npos) {
    s_.replace(p, from.size(), to);
    p += to.size();
    ++n;
  }
  return n;
}

int SCString::CompareNoCase(const SCString& o) const {
  size_t n = std::min(s_.size(), o.s_.size());
  for (size_t i = 0; i < n; ++i) {
    unsigned char a = upper850(static_cast<unsigned char>(s_[i]));
    unsigned char b = upper850(static_cast<unsigned char>(o.s_[i]));
    if (a != b) return a < b ? -1 : 1;
  }
  return s_.size() == o.s_.size() ? 0 : (s_.size() < o.s_.size() ? -1 : 1);
}

SCString& SCString::IsoToAsc() {
  rt::Cp1252ToCp850InPlace(s_.data(), s_.size());
  return *this;
}

SCString& SCString::AscToIso() {
  rt::Cp850ToCp1252InPlace(s_.data(), s_.size());
  return *this;
}

void SCString::pchIsoToAsc(char* p) {
  if (p) rt::Cp1252ToCp850InPlace(p, std::strlen(p));
}

void SCString::pchAscToIso(char* p) {
  if (p) rt::Cp850ToCp1252InPlace(p, std::strlen(p));
}

void SCString::pchIsoToAsc(char* p, long len) {
  if (p && len > 0) rt::Cp1252ToCp850InPlace(p, static_cast<size_t>(len));
}

void SCString::pchAscToIso(char* p, long len) {
  if (p && len > 0) rt::Cp850ToCp1252InPlace(p, static_cast<size_t>(len));
}

SCString SCString::XprArgument(long& pos) const {
  size_t i = pos < 0 ? 0 : static_cast<size_t>(pos);
  // skip an opening parenthesis and blanks before the argument
  while (i < s_.size() && (s_[i] == ' ' || s_[i] == '(')) ++i;
  std::string arg;
  char quote = 0;
  int depth = 0;
  for (; i < s_.size(); ++i) {
    char c = s_[i];
    if (quote) {
      arg += c;
      if (c == quote) quote = 0;
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      arg += c;
      continue;
    }
    if (c == '(') ++depth;
    if (c == ')') {
      if (depth == 0) break;
      --depth;
    }
    if (c == ',' && depth == 0) break;
    arg += c;
  }
  if (i < s_.size()) ++i;  // past the comma or closing parenthesis
  pos = static_cast<long>(i);
  SCString r(arg);
  r.Trim();
  return r;
}

SCString SCString::Unwrap(char q) const {
  SCString t(*this);
  t.Trim();
  if (t.GetLength() >= 2 && t[0] == q && t[t.GetLength() - 1] == q) return t.Mid(1, t.GetLength() - 2);
  return t;
}

bool SCString::isLike(const SCString& pattern, int noCase) const {
  return likeAt(s_.c_str(), pattern.c_str(), noCase != 0);
}

_iSCSubString::_iSCSubString(SCString& base, long pos1, long len) : base_(&base) {
  long n = base.GetLength();
  long off = pos1 < 1 ? 0 : pos1 - 1;
  if (off > n) off = n;
  long l = len < 0 ? n - off : std::min(len, n - off);
  off_ = off;
  len_ = l < 0 ? 0 : l;
}

_iSCSubString& _iSCSubString::operator=(const SCString& v) {
  long n = std::min(len_, v.GetLength());
  for (long i = 0; i < n; ++i) (*base_)[off_ + i] = v[i];
  return *this;
}
