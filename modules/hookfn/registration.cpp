// Makes this library's functions known to the script engine under its name
// when the library is loaded, so the scripts of every company whose settings
// name HOOKFN (the default) can call them by name.
#include "hookfn/hookfn.h"
#include "hookrt/library.h"

namespace {
const bool registered = [] {
  hookrt::RegisterFunctionLibrary("HOOKFN", &QueryInterface);
  return true;
}();
}  // namespace
