// Local blocks and registered strings on the running program object.
#include "frame/subframe.h"

_iSCLocalBlock* LocalBlockOpen(void* storage) {
  return new (storage) _iSCLocalBlock(frame::RunningProgram());
}

void LocalBlockClose(_iSCLocalBlock* block) {
  if (block) block->~_iSCLocalBlock();
}

void RegStr::Register() {
  str = new SCString();
  owner = frame::RunningProgram();
  handle = owner ? owner->StrRegisterStringCreation(str) : 0;
}

RegStr::RegStr() { Register(); }

RegStr::RegStr(const SCString& s) {
  Register();
  *str = s;
}

RegStr::RegStr(const _iSCSubString& s) {
  Register();
  // Only a non-empty window with data is copied; the string is sized first.
  if (s.GetLength() != 0 && s.data() != nullptr) {
    long n = s.GetLength();
    char* buf = str->GetBufferSetLength(n);
    if (buf) std::memcpy(buf, s.data(), static_cast<size_t>(n));
  }
}

RegStr::RegStr(const char* s) {
  Register();
  *str = s;
}

RegStr::RegStr(const RegStr& other) {
  Register();
  if (other.str) *str = *other.str;
}

RegStr::~RegStr() {
  try {
    if (owner) owner->StrReleaseRegisteredString(handle, str);
  } catch (...) {
    // release never throws
  }
  delete str;
  str = nullptr;
}

RegStr& RegStr::operator=(const RegStr& other) {
  if (this != &other) *str = other.str ? *other.str : SCString();
  return *this;
}
RegStr& RegStr::operator=(const SCString& s) {
  *str = s;
  return *this;
}
RegStr& RegStr::operator=(const _iSCSubString& s) {
  *str = SCString(s);
  return *this;
}
RegStr& RegStr::operator=(const char* s) {
  *str = s;
  return *this;
}
RegStr& RegStr::operator+=(const RegStr& other) {
  if (other.str) *str += *other.str;
  return *this;
}
RegStr& RegStr::operator+=(const SCString& s) {
  *str += s;
  return *this;
}
RegStr& RegStr::operator+=(const _iSCSubString& s) {
  *str += SCString(s);
  return *this;
}
RegStr& RegStr::operator+=(const char* s) {
  *str += s;
  return *this;
}

RegStr* RegStrCreate(void* holder) { return new (holder) RegStr(); }
RegStr* RegStrCreateFromString(void* holder, const SCString& s) { return new (holder) RegStr(s); }
RegStr* RegStrCreateFromSubString(void* holder, const _iSCSubString& s) { return new (holder) RegStr(s); }
RegStr* RegStrCreateCopy(void* holder, const RegStr& other) { return new (holder) RegStr(other); }
RegStr* RegStrCreateFromChars(void* holder, const char* s) { return new (holder) RegStr(s); }
void RegStrRelease(RegStr* holder) noexcept {
  if (holder) holder->~RegStr();
}
SCString& RegStrQueryString(RegStr* holder) { return *holder->str; }
RegStr* RegStrAssignRegStr(RegStr* holder, const RegStr& src) { *holder = src; return holder; }
RegStr* RegStrAssignString(RegStr* holder, const SCString& src) { *holder = src; return holder; }
RegStr* RegStrAssignSubString(RegStr* holder, const _iSCSubString& src) { *holder = src; return holder; }
RegStr* RegStrAssignChars(RegStr* holder, const char* src) { *holder = src; return holder; }
RegStr* RegStrAppendRegStr(RegStr* holder, const RegStr& src) { *holder += src; return holder; }
RegStr* RegStrAppendString(RegStr* holder, const SCString& src) { *holder += src; return holder; }
RegStr* RegStrAppendSubString(RegStr* holder, const _iSCSubString& src) { *holder += src; return holder; }
RegStr* RegStrAppendChars(RegStr* holder, const char* src) { *holder += src; return holder; }
char* RegStrGetBuffer(RegStr* holder) { return holder->str->GetBuffer(); }
RegStr* RegStrIsoToAsc(RegStr* holder) { holder->str->IsoToAsc(); return holder; }
RegStr* RegStrAscToIso(RegStr* holder) { holder->str->AscToIso(); return holder; }
