// SCString: the 8-bit byte string of every module and of the runtime
// interface. Texts are DOS Latin (CP850) bytes unless a call says otherwise;
// a whole database record is one SCString. Positions in the BASIC builtins
// are 1-based; the members here follow the usual 0-based C++ conventions.
#pragma once
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

class _iSCSubString;

class SCString {
 public:
  SCString() = default;
  SCString(const char* s) : s_(s ? s : "") {}
  SCString(const char* s, size_t n) : s_(s, n) {}
  SCString(std::string s) : s_(std::move(s)) {}
  SCString(std::string_view s) : s_(s) {}
  SCString(size_t n, char c) : s_(n, c) {}
  explicit SCString(char c) : s_(1, c) {}
  SCString(const _iSCSubString& sub);

  // Length and raw access.
  long GetLength() const { return static_cast<long>(s_.size()); }
  bool IsEmpty() const { return s_.empty(); }
  void Empty() { s_.clear(); }
  const char* c_str() const { return s_.c_str(); }
  operator const char*() const { return s_.c_str(); }
  // Writable buffer of the current length (NUL-terminated behind it).
  char* GetBuffer() { return s_.data(); }
  char* GetBuffer(long minLen) {
    if (minLen > GetLength()) s_.resize(static_cast<size_t>(minLen), ' ');
    return s_.data();
  }
  // Resizes to exactly n bytes (new bytes are NUL) and returns the buffer.
  char* GetBufferSetLength(long n) {
    s_.resize(n < 0 ? 0 : static_cast<size_t>(n), '\0');
    return s_.data();
  }
  // Cuts the string at its first NUL (n < 0) or at n bytes.
  void ReleaseBuffer(long n = -1) {
    if (n < 0) s_.resize(std::strlen(s_.c_str()));
    else if (static_cast<size_t>(n) < s_.size()) s_.resize(static_cast<size_t>(n));
  }
  // 0-based; an index outside the string raises BASIC error 9 (subscript).
  char GetAt(long i) const;
  void SetAt(long i, char c);
  char operator[](long i) const { return s_[static_cast<size_t>(i)]; }
  char& operator[](long i) { return s_[static_cast<size_t>(i)]; }

  std::string& str() { return s_; }
  const std::string& str() const { return s_; }
  std::string_view view() const { return s_; }

  // 0-based substring helpers (clipped, never throw).
  SCString Left(long n) const;
  SCString Right(long n) const;
  SCString Mid(long first, long n = -1) const;
  long Find(char c, long start = 0) const;
  long Find(std::string_view sub, long start = 0) const;
  long ReverseFind(char c) const;
  SCString& MakeUpper();
  SCString& MakeLower();
  SCString& TrimLeft();
  SCString& TrimRight();
  SCString& Trim() { TrimRight(); return TrimLeft(); }
  long Replace(std::string_view from, std::string_view to);
  int Compare(const SCString& o) const { return s_.compare(o.s_) < 0 ? -1 : (s_ == o.s_ ? 0 : 1); }
  int CompareNoCase(const SCString& o) const;

  // Code pages: IsoToAsc converts Windows CP1252 to DOS CP850, AscToIso the
  // reverse (unmapped characters become '?'). The pch forms convert a C buffer
  // in place.
  SCString& IsoToAsc();
  SCString& AscToIso();
  static void pchIsoToAsc(char* p);
  static void pchAscToIso(char* p);
  static void pchIsoToAsc(char* p, long len);  // exactly len bytes (NULs included)
  static void pchAscToIso(char* p, long len);

  // Next comma-separated argument of "(a,b,...)" from position pos (0-based,
  // updated past the argument); quotes are respected, "()" yields "".
  SCString XprArgument(long& pos) const;
  // Removes one pair of surrounding quote characters q (and blanks around).
  SCString Unwrap(char q = '"') const;
  // Wildcard match (* and ?), case-insensitive when noCase != 0.
  bool isLike(const SCString& pattern, int noCase = 1) const;

  SCString& operator=(const char* s) { s_ = s ? s : ""; return *this; }
  SCString& operator=(const std::string& s) { s_ = s; return *this; }
  SCString& operator=(char c) { s_.assign(1, c); return *this; }
  SCString& operator+=(const SCString& o) { s_ += o.s_; return *this; }
  SCString& operator+=(const char* o) { s_ += o ? o : ""; return *this; }
  SCString& operator+=(char c) { s_ += c; return *this; }

  friend SCString operator+(const SCString& a, const SCString& b) { return SCString(a.s_ + b.s_); }
  friend SCString operator+(const SCString& a, const char* b) { return SCString(a.s_ + (b ? b : "")); }
  friend SCString operator+(const char* a, const SCString& b) { return SCString((a ? a : "") + b.s_); }
  friend SCString operator+(const SCString& a, char b) { return SCString(a.s_ + b); }
  friend bool operator==(const SCString& a, const SCString& b) { return a.s_ == b.s_; }
  friend bool operator==(const SCString& a, const char* b) { return a.s_ == (b ? b : ""); }
  friend bool operator!=(const SCString& a, const SCString& b) { return a.s_ != b.s_; }
  friend bool operator!=(const SCString& a, const char* b) { return !(a == b); }
  friend bool operator<(const SCString& a, const SCString& b) { return a.s_ < b.s_; }
  friend bool operator>(const SCString& a, const SCString& b) { return a.s_ > b.s_; }
  friend bool operator<=(const SCString& a, const SCString& b) { return a.s_ <= b.s_; }
  friend bool operator>=(const SCString& a, const SCString& b) { return a.s_ >= b.s_; }

 private:
  std::string s_;
};

// A writable window on an SCString: the result of MID. Assigning to it
// overwrites the window in place without changing the string's length
// (BASIC MID$ statement); reading it gives the clipped substring.
class _iSCSubString {
 public:
  _iSCSubString(SCString& base, long pos1, long len);  // pos1 1-based, len < 0 = to end
  _iSCSubString& operator=(const SCString& v);
  _iSCSubString& operator=(const char* v) { return *this = SCString(v); }
  _iSCSubString& operator=(const _iSCSubString& v) { return *this = SCString(v); }
  long GetLength() const { return len_; }
  const char* data() const { return len_ > 0 ? base_->c_str() + off_ : nullptr; }
  std::string_view view() const { return std::string_view(base_->c_str() + off_, static_cast<size_t>(len_)); }
  // Reading a window as an SCString goes through SCString's converting
  // constructor only: a conversion operator beside it makes every
  // initialisation from a window ambiguous (clang rejects it).
  SCString str() const { return SCString(view()); }

  // Comparisons read the window's bytes.
  friend bool operator==(const _iSCSubString& a, const _iSCSubString& b) { return a.view() == b.view(); }
  friend bool operator!=(const _iSCSubString& a, const _iSCSubString& b) { return a.view() != b.view(); }
  friend bool operator==(const _iSCSubString& a, const char* b) { return a.view() == std::string_view(b ? b : ""); }
  friend bool operator!=(const _iSCSubString& a, const char* b) { return !(a == b); }
  friend bool operator==(const _iSCSubString& a, const SCString& b) { return a.view() == b.view(); }
  friend bool operator!=(const _iSCSubString& a, const SCString& b) { return a.view() != b.view(); }
  friend bool operator==(const SCString& a, const _iSCSubString& b) { return a.view() == b.view(); }
  friend bool operator!=(const SCString& a, const _iSCSubString& b) { return a.view() != b.view(); }
  friend bool operator<(const _iSCSubString& a, const _iSCSubString& b) { return a.view() < b.view(); }
  friend bool operator>(const _iSCSubString& a, const _iSCSubString& b) { return a.view() > b.view(); }
  friend bool operator<(const _iSCSubString& a, const char* b) { return a.view() < std::string_view(b ? b : ""); }
  friend bool operator>(const _iSCSubString& a, const char* b) { return a.view() > std::string_view(b ? b : ""); }
  friend bool operator<(const _iSCSubString& a, const SCString& b) { return a.view() < b.view(); }
  friend bool operator>(const _iSCSubString& a, const SCString& b) { return a.view() > b.view(); }
  friend bool operator<=(const _iSCSubString& a, const SCString& b) { return a.view() <= b.view(); }
  friend bool operator>=(const _iSCSubString& a, const SCString& b) { return a.view() >= b.view(); }
  friend bool operator<(const SCString& a, const _iSCSubString& b) { return a.view() < b.view(); }
  friend bool operator>(const SCString& a, const _iSCSubString& b) { return a.view() > b.view(); }
  friend bool operator<=(const SCString& a, const _iSCSubString& b) { return a.view() <= b.view(); }
  friend bool operator>=(const SCString& a, const _iSCSubString& b) { return a.view() >= b.view(); }
  friend bool operator<=(const _iSCSubString& a, const _iSCSubString& b) { return a.view() <= b.view(); }
  friend bool operator>=(const _iSCSubString& a, const _iSCSubString& b) { return a.view() >= b.view(); }
  friend bool operator<=(const _iSCSubString& a, const char* b) { return a.view() <= std::string_view(b ? b : ""); }
  friend bool operator>=(const _iSCSubString& a, const char* b) { return a.view() >= std::string_view(b ? b : ""); }
  friend SCString operator+(const _iSCSubString& a, const char* b) { return SCString(a) + b; }
  friend SCString operator+(const char* a, const _iSCSubString& b) { return a + SCString(b); }
  friend SCString operator+(const SCString& a, const _iSCSubString& b) { return a + SCString(b); }
  friend SCString operator+(const _iSCSubString& a, const SCString& b) { return SCString(a) + b; }
  friend SCString operator+(const _iSCSubString& a, const _iSCSubString& b) { return SCString(a) + SCString(b); }

 private:
  SCString* base_;
  long off_ = 0;  // 0-based start within base
  long len_ = 0;  // clipped length
};

inline SCString::SCString(const _iSCSubString& sub) : s_(sub.view()) {}

namespace rt {
// UTF-8 text → CP850 bytes (runtime form; the _dos literal below is the
// compile-time form for source literals).
std::string Utf8ToCp850(std::string_view utf8);
std::string Cp850ToUtf8(std::string_view dos);
std::string Cp1252ToCp850(std::string_view s);
std::string Cp850ToCp1252(std::string_view s);
// ISO-8859-1 differs from CP1252 only in 0x80–0x9F; these map those as control codes.
std::string Latin1ToCp850(std::string_view s);
std::string Cp850ToLatin1(std::string_view s);
// In-place forms over exactly n bytes.
void Cp1252ToCp850InPlace(char* p, size_t n);
void Cp850ToCp1252InPlace(char* p, size_t n);
// Upper/lower case of one CP850 byte (ASCII letters and the accented letters
// of the code page: 0x84 'ä' <-> 0x8E 'Ä', 0x94 <-> 0x99, 0x81 <-> 0x9A, ...;
// 'ß' has no upper case and stays).
unsigned char Cp850Upper(unsigned char c);
unsigned char Cp850Lower(unsigned char c);
}  // namespace rt
