// Makes this library's functions known to the script engine when the library
// is loaded, so every script of the process can call them by name.
#include "hookfn/hookfn.h"
#include "hookrt/library.h"

namespace {
const bool registered = [] {
  hookrt::RegisterFunctionLibrary(&QueryInterface);
  return true;
}();
}  // namespace
