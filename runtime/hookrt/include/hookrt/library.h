// Script runtime services beyond the script-hook classes: which
// script-function library a company's scripts call, how the engine finds it,
// and the engine's chunk cache.
#pragma once
#include <string>

#include "hookrt/interface.h"

namespace hookrt {

// The library whose functions every script of an application can call by
// name: INI section "KYR", key "FUNKTIONSBIBLIOTHEK" (module INI, then
// ERP.INI) names the module (case-insensitive, lib<lower name>.so); this one
// when the key is missing; none when its value is empty (scripts then call
// only the functions of their instance). Read at every run.
inline constexpr const char* kDefaultFunctionLibrary = "HOOKFN";

// Registers the QueryInterface export of the script-function library `name`.
// A library registers itself when it is loaded; a name without a
// registration is loaded once from the module folders (rt::LoadModuleLibrary)
// and asked for its QueryInterface export. The last registration of a name
// wins; a null fn drops the registration (the next use loads by name again).
void RegisterFunctionLibrary(const std::string& name, HookRtQueryInterfaceFn fn);

// Drops every compiled script of the chunk cache (a changed file is
// recompiled anyway; tests use this to measure a first run).
void FlushChunkCache();

}  // namespace hookrt
