// The limits of one script run: how much time, how many instructions and how
// much memory a script may use (settings of [KYR], hookrt/library.h), the
// allocator of the run's Lua state that holds the memory cap, and the count
// hook that stops a run over its instruction budget or past its time.
//
// A stop is final: once a limit is passed the hook fires before every further
// instruction of every thread and raises the stop again, so a script cannot
// catch it with pcall and carry on. The run then ends as a script error
// (run.cpp). Library functions that loop in C without running instructions
// charge their steps through chargeWork (patterns.cpp, tables.cpp). Lua runs
// two kinds of script code with hooks off, out of reach of the hook: the
// message handler of an error the hook raised (xpcall's handler is skipped
// once the run is stopped) and finalizers (scripts cannot set __gc).
//
// Not for: what a stopped run leaves behind (run.cpp closes its files and its
// state as after every failure).
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine.h"
#include "hookrt/library.h"
#include "runlib/ini.h"

namespace hookrt {

namespace {

// Instructions between two calls of the count hook (clock and budget checks).
constexpr int kHookEvery = 1000;

// Trimmed INI value; false when missing or empty.
bool iniText(const char* key, std::string& out) {
  SCString v;
  if (IniQueryValue("KYR", key, v) != 0) return false;
  out = v.str();
  size_t b = out.find_first_not_of(" \t");
  size_t e = out.find_last_not_of(" \t");
  out = b == std::string::npos ? "" : out.substr(b, e - b + 1);
  return !out.empty();
}

// A positive number (decimal point or comma) no larger than max; else def.
double positiveNumber(const char* key, double def, double max) {
  std::string t;
  if (!iniText(key, t)) return def;
  for (char& c : t)
    if (c == ',') c = '.';
  char* end = nullptr;
  errno = 0;
  double v = std::strtod(t.c_str(), &end);
  if (errno || end == t.c_str() || *end || !std::isfinite(v) || v <= 0) return def;
  return v > max ? max : v;
}

// A positive whole number no larger than max; else def.
long long positiveWhole(const char* key, long long def, long long max) {
  std::string t;
  if (!iniText(key, t)) return def;
  for (char c : t)
    if (c < '0' || c > '9') return def;
  long long v = 0;
  for (char c : t) {
    if (v > (max - (c - '0')) / 10) return max;
    v = v * 10 + (c - '0');
  }
  return v > 0 ? v : def;
}

void* limitedAlloc(void* ud, void* ptr, size_t osize, size_t nsize) {
  auto* b = static_cast<Budget*>(ud);
  size_t old = ptr ? osize : 0;  // without a block osize is a type tag
  if (nsize == 0) {
    std::free(ptr);
    b->memUsed -= old;
    return nullptr;
  }
  if (nsize > old && b->enforced && b->inBinding == 0 && b->memUsed + (nsize - old) > b->limits.memoryBytes) {
    b->memRefused = true;  // Lua collects garbage, tries once more, else raises "not enough memory"
    return nullptr;
  }
  void* p = std::realloc(ptr, nsize);
  if (!p) return nullptr;
  b->memUsed = b->memUsed - old + nsize;
  return p;
}

int panicHandler(lua_State* L) {
  const char* m = lua_tostring(L, -1);
  std::fprintf(stderr, "Lua-Fehler ausserhalb eines Skriptlaufs: %s\n", m ? m : "?");
  return 0;  // Lua aborts
}

void checkLimits(Budget& b) {
  if (b.stop != Stop::None) return;
  if (b.used > b.limits.instructions) {
    b.stop = Stop::Instructions;
    std::snprintf(b.stopText, sizeof b.stopText, "Skript abgebrochen: mehr als %lld Anweisungen ([KYR] %s)",
                  b.limits.instructions, kMaxInstructionsKey);
  } else if (std::chrono::steady_clock::now() >= b.deadline) {
    b.stop = Stop::Time;
    std::snprintf(b.stopText, sizeof b.stopText, "Skript abgebrochen: laeuft laenger als %g Sekunden ([KYR] %s)",
                  b.limits.seconds, kMaxSecondsKey);
  }
}

void countHook(lua_State* L, lua_Debug*);

// The stop, raised again before every further instruction of this thread and
// of the main thread (other threads raise it at their next hook call).
[[noreturn]] void raiseStop(lua_State* L, RunContext* ctx) {
  lua_sethook(L, countHook, LUA_MASKCOUNT, 1);
  if (ctx->L && ctx->L != L) lua_sethook(ctx->L, countHook, LUA_MASKCOUNT, 1);
  lua_pushstring(L, ctx->budget.stopText);
  lua_error(L);
  std::abort();  // not reached: lua_error does not return
}

void countHook(lua_State* L, lua_Debug*) {
  RunContext* ctx = runContextOf(L);
  if (!ctx) return;
  Budget& b = ctx->budget;
  if (b.stop == Stop::None) {
    b.used += kHookEvery;
    checkLimits(b);
  }
  if (b.stop != Stop::None) raiseStop(L, ctx);
}

// The message handler a script gives xpcall, called only while the run is not
// stopped. After an error raised by the count hook Lua calls message handlers
// with hooks off, so a script's handler could loop without end.
int stoppableHandler(lua_State* L) {
  RunContext* ctx = runContextOf(L);
  if (ctx && ctx->budget.stop != Stop::None) {
    lua_pushstring(L, ctx->budget.stopText);
    return 1;
  }
  int n = lua_gettop(L);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, n, 1);
  return 1;
}

int allResults(lua_State* L, int, lua_KContext) { return lua_gettop(L); }

// xpcall(f, msgh, ...): Lua's own (upvalue 1) with msgh wrapped; f may yield
// (the call continues in allResults).
int stoppableXpcall(lua_State* L) {
  luaL_checktype(L, 2, LUA_TFUNCTION);
  lua_pushvalue(L, 2);
  lua_pushcclosure(L, stoppableHandler, 1);
  lua_replace(L, 2);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_callk(L, lua_gettop(L) - 1, LUA_MULTRET, 0, allResults);
  return allResults(L, LUA_OK, 0);
}

// setmetatable(t, mt): Lua's own (upvalue 1), refusing a metatable with
// __gc: Lua runs finalizers with hooks off, out of reach of every limit.
int noFinalizerSetmetatable(lua_State* L) {
  if (lua_type(L, 2) == LUA_TTABLE) {
    lua_pushliteral(L, "__gc");
    bool gc = lua_rawget(L, 2) != LUA_TNIL;
    lua_pop(L, 1);
    if (gc) return luaL_error(L, "setmetatable: __gc ist in Skripten nicht erlaubt");
  }
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, 1);
  return 1;
}

}  // namespace

void guardUnhookedCode(lua_State* L) {
  lua_getglobal(L, "xpcall");
  lua_pushcclosure(L, stoppableXpcall, 1);
  lua_setglobal(L, "xpcall");
  lua_getglobal(L, "setmetatable");
  lua_pushcclosure(L, noFinalizerSetmetatable, 1);
  lua_setglobal(L, "setmetatable");
}

RunLimits readRunLimits() {
  RunLimits l;
  l.seconds = positiveNumber(kMaxSecondsKey, kDefaultMaxSeconds, 1e6);
  l.instructions = positiveWhole(kMaxInstructionsKey, kDefaultMaxInstructions, 1000000000000000LL);
  l.memoryBytes = static_cast<size_t>(positiveWhole(kMaxMemoryKey, kDefaultMaxMemoryMb, 1LL << 20)) << 20;
  return l;
}

lua_State* newLimitedState(RunContext* ctx) {
  lua_State* L = lua_newstate(limitedAlloc, &ctx->budget);
  if (!L) return nullptr;
  lua_atpanic(L, panicHandler);
  // Threads created later copy the main thread's extra space.
  *static_cast<RunContext**>(lua_getextraspace(L)) = ctx;
  return L;
}

RunContext* runContextOf(lua_State* L) { return *static_cast<RunContext**>(lua_getextraspace(L)); }

void startLimits(lua_State* L) {
  RunContext* ctx = runContextOf(L);
  Budget& b = ctx->budget;
  b.deadline = std::chrono::steady_clock::now() +
               std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(b.limits.seconds));
  b.enforced = true;
  lua_sethook(L, countHook, LUA_MASKCOUNT, kHookEvery);
}

void endLimits(lua_State* L) { runContextOf(L)->budget.enforced = false; }

void chargeWork(lua_State* L, long long steps) {
  RunContext* ctx = runContextOf(L);
  if (!ctx) return;
  Budget& b = ctx->budget;
  b.used = steps > LLONG_MAX - b.used ? LLONG_MAX : b.used + steps;
  checkLimits(b);
  if (b.stop != Stop::None) raiseStop(L, ctx);
}

std::string memoryStopText(const Budget& b) {
  return "Skript abgebrochen: braucht mehr als " + std::to_string(b.limits.memoryBytes >> 20) + " MB Speicher ([KYR] " +
         kMaxMemoryKey + ")";
}

}  // namespace hookrt
