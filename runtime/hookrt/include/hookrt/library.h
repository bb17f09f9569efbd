// Script runtime services beyond the script-hook classes: how the engine
// finds the script-function library whose functions every script can call.
#pragma once
#include "hookrt/interface.h"

namespace hookrt {

// Registers the script-function library of the process (its QueryInterface
// export). The library registers itself when it is loaded; without a
// registration the engine looks for an already loaded libhookfn.so, then
// loads it from the module folders. The last registration wins.
void RegisterFunctionLibrary(HookRtQueryInterfaceFn fn);

// Drops every compiled script of the chunk cache (a changed file is
// recompiled anyway; tests use this to measure a first run).
void FlushChunkCache();

}  // namespace hookrt
