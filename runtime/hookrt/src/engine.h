// Internals the topic files of the script engine share: the script-function
// library of a run (library.cpp), compiled chunks (chunks.cpp), the context
// of one run (run.cpp), the limits of a run (limits.cpp), the library
// functions that loop in C rebuilt to count against those limits
// (patterns.cpp, tables.cpp) and the set-up of a run's Lua state with the
// calls a script sees (bindings.cpp).
//
// Not for: anything outside runtime/hookrt/src.
#pragma once
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <lua.hpp>

#include "internal.h"

namespace hookrt {

// ---- Script-function library (library.cpp) ----
struct Library {
  _REFFUNCTION* table = nullptr;
  unsigned long count = 0;
  HookRtDispatchFn dispatch = nullptr;
};
// Fills out from the library the current application's settings name
// (hookrt/library.h); false when they name none or it cannot be found.
bool queryLibrary(Library& out);

// ---- Chunk cache (chunks.cpp) ----
struct Chunk {
  long long mtime = 0;
  long long size = -1;
  std::string code;   // dumped bytecode
  std::string error;  // compile error message ("" = compiled)
};
// The chunk name of a script file ("=" + file name).
std::string chunkNameOf(const fs::path& p);
// The compiled chunk of a script file, compiled again when its modification
// time or size changed: 0 with the chunk (a compile error is the chunk's
// error text), RCKYR_OpenScript / RCKYR_ReadScript / RCKYR_Memory without.
long getChunk(const fs::path& path, std::shared_ptr<const Chunk>& out);
// Splits "NAME:LINE: cause" into line (when line is not set yet) and cause
// when it starts with the chunk's name; else cause is the whole message.
void splitMessage(const std::string& msg, const std::string& chunkName, long& line, std::string& cause);
// Line n (1-based) of a script file without its line end; "" when absent.
std::string sourceLine(const fs::path& p, long n);

// ---- Limits of a run (limits.cpp) ----
// The settings of [KYR] (hookrt/library.h): MAXSEKUNDEN, MAXANWEISUNGEN,
// MAXSPEICHERMB of the current application, defaults where missing or bad.
struct RunLimits {
  double seconds = 0;
  long long instructions = 0;
  size_t memoryBytes = 0;
};
RunLimits readRunLimits();

enum class Stop { None, Instructions, Time };

// What a run has used of its limits. The allocator of the run's state counts
// every block; it refuses growth past the cap only while `enforced` is set
// (the script itself runs) and no binding is at work (a binding's own pushes
// never fail half-way; the script fails at its next allocation instead).
struct Budget {
  RunLimits limits;
  long long used = 0;  // instructions and library-loop steps so far
  std::chrono::steady_clock::time_point deadline;
  size_t memUsed = 0;
  bool enforced = false;
  bool memRefused = false;  // the cap refused an allocation of the script
  int inBinding = 0;
  Stop stop = Stop::None;
  char stopText[160] = {};
};

// ---- One run (run.cpp), reached by the bindings through their upvalue ----
struct FnEntry {
  const _REFFUNCTION* row;
  bool library;
};

struct ScriptFile {
  std::FILE* f = nullptr;
  bool write = false;
};
struct RunContext {
  HookRtInst* script = nullptr;
  HookRtInstance* inst = nullptr;  // null when run without an instance
  HookRtData* data = nullptr;
  long appl = 0;
  HookRtError* err = nullptr;
  Library lib;
  std::vector<FnEntry> fns;
  lua_State* L = nullptr;
  std::string chunkName;
  long currentLine = 0;
  long errLine = 0;
  long pendingCode = 0;
  std::exception_ptr escape;
  std::map<int, ScriptFile> files;
  int nextFile = 1;
  RunContext* outer = nullptr;
  Budget budget;
};

// ---- Limits of a run (limits.cpp) ----
// A new state whose allocator counts into ctx->budget; the context is found
// again from any thread of the state (runContextOf). Null without memory.
lua_State* newLimitedState(RunContext* ctx);
RunContext* runContextOf(lua_State* L);
// Starts the clock, the instruction count hook and the memory cap: from here
// on the script runs under its limits.
void startLimits(lua_State* L);
// Ends the memory cap (the host reads results and closes the state unhindered).
void endLimits(lua_State* L);
// Counts `steps` of work of a library function against the instruction
// budget and checks the clock; raises the stop error when a limit is passed.
// Call only where a Lua error may unwind (no C++ object with a destructor alive).
void chargeWork(lua_State* L, long long steps);
// xpcall whose message handler is skipped once the run is stopped, and
// setmetatable refusing __gc (finalizers run with hooks off).
void guardUnhookedCode(lua_State* L);
// The cause of a run the memory cap ended.
std::string memoryStopText(const Budget& b);

// ---- Library functions that loop in C, counted (patterns.cpp, tables.cpp) ----
// string.find/match/gmatch/gsub (Lua's pattern matcher, counting its steps),
// string.rep (an empty result without its loop); table.insert/remove/move
// (counting their element moves) and table.sort (charged before it starts
// unless a script function compares).
void replaceStringLoops(lua_State* L);
void replaceTableLoops(lua_State* L);

// ---- Set-up of a run's state (bindings.cpp) ----
// The sandboxed standard libraries and print.
void openSandbox(lua_State* L, RunContext* ctx);
// The global `data` (the data object, arrays 0-based).
void registerData(lua_State* L, RunContext* ctx);
// The buffer calls, the services, the file calls and every script function
// (library first, the script's own table last so its names win).
void registerFunctions(lua_State* L, RunContext* ctx);

}  // namespace hookrt
