// Internals the topic files of the script engine share: the script-function
// library of a run (library.cpp), compiled chunks (chunks.cpp), the context
// of one run (run.cpp) and the set-up of a run's Lua state with the calls a
// script sees (bindings.cpp).
//
// Not for: anything outside runtime/hookrt/src.
#pragma once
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
};

// ---- Set-up of a run's state (bindings.cpp) ----
// The sandboxed standard libraries and print.
void openSandbox(lua_State* L, RunContext* ctx);
// The global `data` (the data object, arrays 0-based).
void registerData(lua_State* L, RunContext* ctx);
// The buffer calls, the services, the file calls and every script function
// (library first, the script's own table last so its names win).
void registerFunctions(lua_State* L, RunContext* ctx);

}  // namespace hookrt
