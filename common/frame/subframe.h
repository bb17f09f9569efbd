// Sub-procedure frame helpers and registered strings.
//
// Every sub-procedure of a module runs inside a local block of the runtime
// (subroutine returns, error trap). LocalBlockOpen/LocalBlockClose build and
// tear down that block on caller-provided storage; the LocalBlock scope does
// both, so the block is closed on every way out of the procedure.
//
// A registered string (RegStr) is a heap SCString that the running program
// object knows by a handle. The RegStr* helpers work on holder storage like
// the runtime's own helpers; the RegStr class wraps them so a holder is
// created registered, released unregistered, and copies never share a string.
#pragma once
#include <new>

#include "frame/program.h"
#include "runlib/b2c.h"
#include "runlib/scstring.h"

// ---- Local block ----
_iSCLocalBlock* LocalBlockOpen(void* storage);
void LocalBlockClose(_iSCLocalBlock* block);

namespace frame {
// The local block of one sub-procedure call, opened on construction and
// closed on every way out.
class LocalBlock {
 public:
  LocalBlock() : block_(LocalBlockOpen(&storage_)) {}
  ~LocalBlock() { LocalBlockClose(block_); }
  LocalBlock(const LocalBlock&) = delete;
  LocalBlock& operator=(const LocalBlock&) = delete;
  _iSCLocalBlock* operator->() { return block_; }
  _iSCLocalBlock& get() { return *block_; }

 private:
  alignas(_iSCLocalBlock) unsigned char storage_[sizeof(_iSCLocalBlock)];
  _iSCLocalBlock* block_;
};
}  // namespace frame

// ---- Registered strings ----
class RegStr {
 public:
  RegStr();                                // RegStrCreate
  explicit RegStr(const SCString& s);      // RegStrCreateFromString
  explicit RegStr(const _iSCSubString& s); // RegStrCreateFromSubString
  explicit RegStr(const char* s);          // RegStrCreateFromChars
  RegStr(const RegStr& other);             // RegStrCreateCopy
  ~RegStr();                               // RegStrRelease
  RegStr& operator=(const RegStr& other);
  RegStr& operator=(const SCString& s);
  RegStr& operator=(const _iSCSubString& s);
  RegStr& operator=(const char* s);
  RegStr& operator+=(const RegStr& other);
  RegStr& operator+=(const SCString& s);
  RegStr& operator+=(const _iSCSubString& s);
  RegStr& operator+=(const char* s);

  SCString& Get() { return *str; }
  const SCString& Get() const { return *str; }
  operator SCString&() { return *str; }
  operator const SCString&() const { return *str; }

  // The heap string (owned) and the handle the program object gave it.
  SCString* str = nullptr;
  long handle = 0;
  // The program object the string is registered with (the running one at
  // creation); release unregisters there even when the running pointer has
  // already been cleared.
  _iSCB2C* owner = nullptr;

 private:
  void Register();
};

RegStr* RegStrCreate(void* holder);
RegStr* RegStrCreateFromString(void* holder, const SCString& s);
RegStr* RegStrCreateFromSubString(void* holder, const _iSCSubString& s);
RegStr* RegStrCreateCopy(void* holder, const RegStr& other);
RegStr* RegStrCreateFromChars(void* holder, const char* s);
// Unregisters, then deletes the string when the pointer is not null. Never throws.
void RegStrRelease(RegStr* holder) noexcept;
SCString& RegStrQueryString(RegStr* holder);
RegStr* RegStrAssignRegStr(RegStr* holder, const RegStr& src);
RegStr* RegStrAssignString(RegStr* holder, const SCString& src);
RegStr* RegStrAssignSubString(RegStr* holder, const _iSCSubString& src);
RegStr* RegStrAssignChars(RegStr* holder, const char* src);
RegStr* RegStrAppendRegStr(RegStr* holder, const RegStr& src);
RegStr* RegStrAppendString(RegStr* holder, const SCString& src);
RegStr* RegStrAppendSubString(RegStr* holder, const _iSCSubString& src);
RegStr* RegStrAppendChars(RegStr* holder, const char* src);
char* RegStrGetBuffer(RegStr* holder);
RegStr* RegStrIsoToAsc(RegStr* holder);
RegStr* RegStrAscToIso(RegStr* holder);
