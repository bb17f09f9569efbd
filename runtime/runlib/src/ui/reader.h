// A helper application of the ui area's services (private to runlib's ui
// area).
#pragma once
#include "runlib/company.h"

namespace rt::ui {

// A short-lived application (module name `module`) for reads that must not
// move the caller's cursors; ended (and its cursors dropped) when the scope
// ends.
class ReaderAppl {
 public:
  ReaderAppl(long caller, const char* module) : h_(ApplCreate(ApplGet(caller).company, module, caller, "")) {}
  ~ReaderAppl() { ApplEnd(h_); }
  ReaderAppl(const ReaderAppl&) = delete;
  ReaderAppl& operator=(const ReaderAppl&) = delete;
  long handle() const { return h_; }

 private:
  long h_;
};

}  // namespace rt::ui
