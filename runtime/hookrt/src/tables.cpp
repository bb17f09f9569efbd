// table.insert, table.remove, table.move and table.sort of a script run,
// counted against the run's limits (limits.cpp). Lua's own functions move
// elements in a C loop whose length a table's __len metamethod may set to
// anything (setmetatable({}, {__len = function() return 2^50 end})), without
// running an instruction the count hook would see. insert, remove and move
// are Lua 5.4's (ltablib.c, MIT licence: same checks, texts and order of
// reads and writes) with each element move counted; sort stays Lua's own,
// charged n*log2(n) steps before it starts when no script function compares
// (a script comparator runs instructions and is counted by the hook).
//
// C style on purpose: a limit raises a Lua error from inside these loops.
#include <climits>

#include "engine.h"

namespace hookrt {

namespace {

constexpr int kTabR = 1;
constexpr int kTabW = 2;
constexpr int kTabL = 4;
constexpr int kTabRW = kTabR | kTabW;
constexpr long long kChargeEvery = 4096;

int checkfield(lua_State* L, const char* key, int n) {
  lua_pushstring(L, key);
  return lua_rawget(L, -n) != LUA_TNIL;
}

// A table, or an object whose metatable offers what is asked.
void checktab(lua_State* L, int arg, int what) {
  if (lua_type(L, arg) != LUA_TTABLE) {
    int n = 1;  // elements to pop
    if (lua_getmetatable(L, arg) && (!(what & kTabR) || checkfield(L, "__index", ++n)) &&
        (!(what & kTabW) || checkfield(L, "__newindex", ++n)) && (!(what & kTabL) || checkfield(L, "__len", ++n))) {
      lua_pop(L, n);
    } else {
      luaL_checktype(L, arg, LUA_TTABLE);  // raises the error
    }
  }
}

lua_Integer aux_getn(lua_State* L, int n, int w) {
  checktab(L, n, w | kTabL);
  return luaL_len(L, n);
}

// One element moved; every kChargeEvery moves go to the run's budget.
inline void moved(lua_State* L, long long& pending) {
  if (++pending >= kChargeEvery) {
    chargeWork(L, pending);
    pending = 0;
  }
}

int tinsert(lua_State* L) {
  lua_Integer pos;
  lua_Integer e = aux_getn(L, 1, kTabRW);
  e = static_cast<lua_Integer>(static_cast<lua_Unsigned>(e) + 1u);  // first empty element
  switch (lua_gettop(L)) {
    case 2: {  // insert at the end
      pos = e;
      break;
    }
    case 3: {
      pos = luaL_checkinteger(L, 2);
      luaL_argcheck(L, static_cast<lua_Unsigned>(pos) - 1u < static_cast<lua_Unsigned>(e), 2, "position out of bounds");
      long long pending = 0;
      for (lua_Integer i = e; i > pos; i--) {  // move up elements
        lua_geti(L, 1, i - 1);
        lua_seti(L, 1, i);  // t[i] = t[i - 1]
        moved(L, pending);
      }
      break;
    }
    default:
      return luaL_error(L, "wrong number of arguments to 'insert'");
  }
  lua_seti(L, 1, pos);  // t[pos] = v
  return 0;
}

int tremove(lua_State* L) {
  lua_Integer size = aux_getn(L, 1, kTabRW);
  lua_Integer pos = luaL_optinteger(L, 2, size);
  if (pos != size)  // a given position must lie in [1, size + 1] (Lua 5.4.4 names argument 1)
    luaL_argcheck(L, static_cast<lua_Unsigned>(pos) - 1u <= static_cast<lua_Unsigned>(size), 1,
                  "position out of bounds");
  lua_geti(L, 1, pos);  // result = t[pos]
  long long pending = 0;
  for (; pos < size; pos++) {
    lua_geti(L, 1, pos + 1);
    lua_seti(L, 1, pos);  // t[pos] = t[pos + 1]
    moved(L, pending);
  }
  lua_pushnil(L);
  lua_seti(L, 1, pos);  // remove entry t[pos]
  return 1;
}

int tmove(lua_State* L) {
  lua_Integer f = luaL_checkinteger(L, 2);
  lua_Integer e = luaL_checkinteger(L, 3);
  lua_Integer t = luaL_checkinteger(L, 4);
  int tt = !lua_isnoneornil(L, 5) ? 5 : 1;  // destination table
  checktab(L, 1, kTabR);
  checktab(L, tt, kTabW);
  if (e >= f) {  // otherwise nothing to move
    luaL_argcheck(L, f > 0 || e < LUA_MAXINTEGER + f, 3, "too many elements to move");
    lua_Integer n = e - f + 1;  // number of elements to move
    luaL_argcheck(L, t <= LUA_MAXINTEGER - n + 1, 4, "destination wrap around");
    long long pending = 0;
    if (t > e || t <= f || (tt != 1 && !lua_compare(L, 1, tt, LUA_OPEQ))) {
      for (lua_Integer i = 0; i < n; i++) {
        lua_geti(L, 1, f + i);
        lua_seti(L, tt, t + i);
        moved(L, pending);
      }
    } else {
      for (lua_Integer i = n - 1; i >= 0; i--) {
        lua_geti(L, 1, f + i);
        lua_seti(L, tt, t + i);
        moved(L, pending);
      }
    }
  }
  lua_pushvalue(L, tt);  // return the destination table
  return 1;
}

// table.sort: Lua's own (upvalue 1), charged first unless a Lua function compares.
int tsort(lua_State* L) {
  if (!(lua_type(L, 2) == LUA_TFUNCTION && !lua_iscfunction(L, 2))) {
    lua_Integer n = aux_getn(L, 1, kTabRW);
    if (n > 1) {  // Lua's own checks, so that their texts name table.sort
      luaL_argcheck(L, n < INT_MAX, 1, "array too big");
      if (!lua_isnoneornil(L, 2)) luaL_checktype(L, 2, LUA_TFUNCTION);
      long long steps = 0;
      for (lua_Integer k = n; k > 0; k >>= 1) steps += n;  // n * (log2(n) + 1), below 2^36
      chargeWork(L, steps);
    }
  }
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, 0);
  return 0;
}

}  // namespace

void replaceTableLoops(lua_State* L) {
  lua_getglobal(L, LUA_TABLIBNAME);
  const luaL_Reg fns[] = {{"insert", tinsert}, {"remove", tremove}, {"move", tmove}};
  for (const auto& f : fns) {
    lua_pushcfunction(L, f.func);
    lua_setfield(L, -2, f.name);
  }
  lua_getfield(L, -1, "sort");
  lua_pushcclosure(L, tsort, 1);
  lua_setfield(L, -2, "sort");
  lua_pop(L, 1);
}

}  // namespace hookrt
