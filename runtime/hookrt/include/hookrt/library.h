// Script runtime services beyond the script-hook classes: which
// script-function library a company's scripts call, how the engine finds it,
// the limits of every script run, and the engine's chunk cache.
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

// ---- Limits of a script run ----
// Every run has a wall-clock limit, an instruction budget and a memory cap,
// read at every run from INI section "KYR" (module INI, then ERP.INI):
//   MAXSEKUNDEN     seconds of wall-clock time (a decimal number; default 30)
//   MAXANWEISUNGEN  Lua instructions (default 1000000000); each step of the
//                   library functions that loop inside C (pattern matching
//                   of string.find/match/gmatch/gsub, the element moves of
//                   table.insert/remove/move, a sort without a script
//                   comparator charged n*log2(n) before it starts) counts as one
//   MAXSPEICHERMB   megabytes of the run's Lua state (default 256)
// A missing, empty or not positive value means the default. The clock and
// the budget are checked every 1000 instructions and every 4096 library
// steps; a script function of the library (HOOKFN) or of the instance is
// never interrupted, the check follows when it returns.
// A run over its time or budget ends as RCKYR_RTE_CurrentLine with the cause
// "Skript abgebrochen: laeuft laenger als N Sekunden ([KYR] MAXSEKUNDEN)" /
// "... mehr als N Anweisungen ([KYR] MAXANWEISUNGEN)"; the script cannot
// catch this stop (pcall). A run whose allocation the cap refused and that
// fails of it ends as RCKYR_Memory with "Skript abgebrochen: braucht mehr
// als N MB Speicher ([KYR] MAXSPEICHERMB)" (a script that catches the
// memory error with pcall and goes on is not stopped). Either way the run
// fails like any failing script: its files are closed, what it already did
// through buffers and script functions stays as after any other error, and
// the next run starts afresh.
inline constexpr const char* kMaxSecondsKey = "MAXSEKUNDEN";
inline constexpr const char* kMaxInstructionsKey = "MAXANWEISUNGEN";
inline constexpr const char* kMaxMemoryKey = "MAXSPEICHERMB";
inline constexpr double kDefaultMaxSeconds = 30;
inline constexpr long long kDefaultMaxInstructions = 1000000000LL;
inline constexpr long long kDefaultMaxMemoryMb = 256;

// Drops every compiled script of the chunk cache (a changed file is
// recompiled anyway; tests use this to measure a first run).
void FlushChunkCache();

}  // namespace hookrt
