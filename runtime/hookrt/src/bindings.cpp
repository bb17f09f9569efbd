// What a script sees, set up in a fresh Lua state per run: the sandboxed
// standard libraries, the data object as `data`, the named-buffer calls of
// the instance, the services (SetGeneralError, GetIni, ExtFormat, print),
// the file calls and every registered script function by its table name.
// Each binding turns a failure into a Lua error with its RCKYR_* code kept
// in the run context; any other exception is kept and rethrown after the run.
//
// Sandbox: no io, package, require, debug, dofile or loadfile; `load` takes
// text chunks only; os keeps clock/date/difftime/time; the string and table
// functions that loop in C count their steps (patterns.cpp, tables.cpp);
// setmetatable refuses __gc and xpcall's handler yields to a stop
// (limits.cpp). Files are reached only through FileOpen/FileReadLine/
// FileWrite/FileClose, whose names pass the runtime's path mapper (company
// folders only).
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_map>

#include "engine.h"
#include "runlib/appl.h"
#include "runlib/company.h"
#include "runlib/b2c.h"
#include "runlib/fmt.h"
#include "runlib/ini.h"
#include "runlib/paths.h"

namespace hookrt {

namespace {

struct ScriptError {
  long code;
  std::string msg;
};

RunContext* ctxOf(lua_State* L) { return static_cast<RunContext*>(lua_touserdata(L, lua_upvalueindex(1))); }

// Line of the innermost Lua frame (the script line calling us).
long scriptLine(lua_State* L) {
  lua_Debug ar;
  for (int level = 0; lua_getstack(L, level, &ar); ++level) {
    if (lua_getinfo(L, "l", &ar) && ar.currentline > 0) return ar.currentline;
  }
  return 0;
}

// Runs f; a ScriptError becomes a Lua error with its code remembered, any
// other exception is kept to be rethrown after the run (a fatal escape of
// the runtime must reach the module's entry function).
// While a binding works the memory cap refuses nothing (its pushes must not
// fail half-way); the script meets the cap at its next own allocation.
template <class F>
int guarded(lua_State* L, F&& f) {
  RunContext* ctx = ctxOf(L);
  int nret = 0;
  bool failed = false;
  ++ctx->budget.inBinding;
  try {
    nret = f(ctx);
  } catch (const ScriptError& e) {
    ctx->pendingCode = e.code;
    lua_pushlstring(L, e.msg.data(), e.msg.size());
    failed = true;
  } catch (...) {
    ctx->escape = std::current_exception();
    ctx->pendingCode = RCKYR_RTE_CurrentLine;
    lua_pushstring(L, "Programmabbruch im Skriptaufruf");
    failed = true;
  }
  --ctx->budget.inBinding;
  if (failed) return lua_error(L);  // no C++ object of this frame is alive here
  return nret;
}

// ---- argument helpers (never raise Lua errors themselves) ----
std::string argText(lua_State* L, int i, const char* fn) {
  int t = lua_type(L, i);
  if (t == LUA_TNONE || t == LUA_TNIL) return "";
  if (t == LUA_TSTRING || t == LUA_TNUMBER) {
    size_t n = 0;
    const char* s = lua_tolstring(L, i, &n);
    return std::string(s, n);
  }
  throw ScriptError{RCKYR_BadStringArgument, std::string(fn) + ": Argument " + std::to_string(i) + " muss ein Text sein"};
}

double argNumber(lua_State* L, int i, const char* fn) {
  int t = lua_type(L, i);
  if (t == LUA_TNONE || t == LUA_TNIL) return 0;
  if (t == LUA_TNUMBER) return lua_tonumber(L, i);
  if (t == LUA_TSTRING) {
    int ok = 0;
    double d = lua_tonumberx(L, i, &ok);
    if (ok) return d;
    size_t n = 0;
    const char* s = lua_tolstring(L, i, &n);
    return _iSCB2C::VAL(SCString(s, n));
  }
  throw ScriptError{RCKYR_FunctionSyntax, std::string(fn) + ": Argument " + std::to_string(i) + " muss eine Zahl sein"};
}

long argLong(lua_State* L, int i, const char* fn) {
  if (lua_isinteger(L, i)) return static_cast<long>(lua_tointeger(L, i));
  return static_cast<long>(argNumber(L, i, fn));
}

void pushText(lua_State* L, const SCString& s) { lua_pushlstring(L, s.c_str(), static_cast<size_t>(s.GetLength())); }

HookRtBufInstance& bufInst(RunContext* ctx, const char* fn) {
  if (!ctx->inst) throw ScriptError{RCKYR_BufNotFound, std::string(fn) + ": keine Puffer in diesem Lauf"};
  return *ctx->inst;
}

// ---------------------------------------------------------------------------
// Registered script functions
int callFunction(lua_State* L) {
  return guarded(L, [L](RunContext* ctx) -> int {
    const FnEntry& fe = ctx->fns[static_cast<size_t>(lua_tointeger(L, lua_upvalueindex(2)))];
    const _REFFUNCTION& row = *fe.row;
    std::string name(row.szName, strnlen(row.szName, sizeof row.szName));
    int nargs = lua_gettop(L);
    int count = static_cast<int>(row.ulParamCount);
    if (nargs > count)
      throw ScriptError{RCKYR_FunctionSyntax, name + ": zu viele Argumente (" + std::to_string(nargs) + ", erlaubt " +
                                                  std::to_string(count) + ")"};
    long longs[20] = {};
    double doubles[20] = {};
    SCString strings[20];
    int slot[20] = {};
    int nl = 0, nd = 0, ns = 0;
    for (int i = 0; i < count; ++i) {
      uint32_t type = row.aParam[i].ulType;
      uint32_t base = type & 0xFF;
      bool given = i < nargs;
      if (!given && !(type & REFTYPE_OPTIONAL))
        throw ScriptError{RCKYR_FunctionSyntax, name + ": Argument " + std::to_string(i + 1) + " fehlt"};
      if (base == REFTYPE_LONG) {
        slot[i] = nl;
        longs[nl++] = given ? argLong(L, i + 1, name.c_str()) : 0;
      } else if (base == REFTYPE_DOUBLE) {
        slot[i] = nd;
        doubles[nd++] = given ? argNumber(L, i + 1, name.c_str()) : 0;
      } else if (base == REFTYPE_STRING) {
        slot[i] = ns;
        strings[ns++] = given ? SCString(argText(L, i + 1, name.c_str())) : SCString();
      }
    }
    ctx->currentLine = scriptLine(L);
    long rc;
    if (fe.library)
      rc = ctx->lib.dispatch(static_cast<long>(row.ulId), static_cast<unsigned long>(ctx->appl), ctx->inst,
                             static_cast<HookRtDataMWI*>(ctx->data), longs, doubles, strings);
    else
      rc = ctx->script->iAcInternalDispatchFunction(static_cast<long>(row.ulId), longs, doubles, strings);
    lua_pushinteger(L, rc);
    int nret = 1;
    for (int i = 0; i < count; ++i) {
      uint32_t type = row.aParam[i].ulType;
      if (!(type & REFTYPE_BYREF)) continue;
      switch (type & 0xFF) {
        case REFTYPE_LONG: lua_pushinteger(L, longs[slot[i]]); break;
        case REFTYPE_DOUBLE: lua_pushnumber(L, doubles[slot[i]]); break;
        case REFTYPE_STRING: pushText(L, strings[slot[i]]); break;
        default: lua_pushnil(L); break;
      }
      ++nret;
    }
    return nret;
  });
}

// ---------------------------------------------------------------------------
// Buffer calls
#define BUF_FN(fname, body)                                          \
  int lua_##fname(lua_State* L) {                                    \
    return guarded(L, [L](RunContext* ctx) -> int {                  \
      const char* fn = #fname;                                       \
      HookRtBufInstance& bi = bufInst(ctx, fn);                      \
      std::string name = argText(L, 1, fn);                          \
      body                                                           \
    });                                                              \
  }
// fname(name) -> rc
#define BUF_NAME_FN(fname) BUF_FN(fname, {lua_pushinteger(L, bi.fname(name.c_str())); return 1;})
// fname(name, index [, mode]) -> rc, out
#define BUF_CURSOR_FN(fname)                                                                          \
  BUF_FN(fname, {                                                                                     \
    long out = 0;                                                                                     \
    long rc = bi.fname(name.c_str(), argLong(L, 2, fn), out, lua_isnoneornil(L, 3) ? 0 : argLong(L, 3, fn)); \
    lua_pushinteger(L, rc);                                                                           \
    lua_pushinteger(L, out);                                                                          \
    return 2;                                                                                         \
  })

BUF_FN(CreateBuffer, {
  lua_pushinteger(L, bi.CreateBuffer(name.c_str(), argLong(L, 2, fn), argLong(L, 3, fn),
                                     lua_isnoneornil(L, 4) ? 1 : argLong(L, 4, fn)));
  return 1;
})
BUF_NAME_FN(RemoveBuffer)
BUF_FN(UseAssocBuffer, {
  lua_pushinteger(L, bi.UseAssocBuffer(name.c_str(), argLong(L, 2, fn), argLong(L, 3, fn), argLong(L, 4, fn),
                                       argLong(L, 5, fn)));
  return 1;
})
BUF_NAME_FN(SyncApplBuffer)
BUF_FN(QueryBufferWork, {
  SCString rec;
  long rc = bi.QueryBufferWork(name.c_str(), rec);
  lua_pushinteger(L, rc);
  if (rc == 0) pushText(L, rec);
  else lua_pushnil(L);
  return 2;
})
BUF_FN(BufQueryField, {
  SCString v;
  long rc = bi.BufQueryField(name.c_str(), argLong(L, 2, fn), v);
  lua_pushinteger(L, rc);
  if (rc == 0) pushText(L, v);
  else lua_pushnil(L);
  return 2;
})
BUF_FN(BufSetField, {
  long field = argLong(L, 2, fn);
  long rc;
  if (lua_type(L, 3) == LUA_TNUMBER) {
    if (lua_isinteger(L, 3)) rc = bi.BufSetField(name.c_str(), field, static_cast<long>(lua_tointeger(L, 3)));
    else rc = bi.BufSetField(name.c_str(), field, static_cast<double>(lua_tonumber(L, 3)));
  } else {
    rc = bi.BufSetField(name.c_str(), field, SCString(argText(L, 3, fn)));
  }
  lua_pushinteger(L, rc);
  return 1;
})
BUF_FN(BufSetStringAtPIS, {
  lua_pushinteger(L, bi.BufSetStringAtPIS(name.c_str(), argLong(L, 2, fn), argLong(L, 3, fn),
                                          SCString(argText(L, 4, fn))));
  return 1;
})
BUF_FN(BufAssignStringAtPIS, {
  lua_pushinteger(L, bi.BufAssignStringAtPIS(name.c_str(), SCString(argText(L, 2, fn)), argLong(L, 3, fn),
                                             argLong(L, 4, fn)));
  return 1;
})
BUF_FN(CopyField, {
  std::string src = argText(L, 3, fn);
  lua_pushinteger(L, bi.CopyField(name.c_str(), argLong(L, 2, fn), src.c_str(), argLong(L, 4, fn)));
  return 1;
})
BUF_CURSOR_FN(SelectBuffer)
BUF_CURSOR_FN(FetchNextBuffer)
BUF_FN(LockBuffer, {
  lua_pushinteger(L, bi.LockBuffer(name.c_str(), lua_isnoneornil(L, 2) ? 1 : argLong(L, 2, fn)));
  return 1;
})
BUF_NAME_FN(UnlockBuffer)
BUF_NAME_FN(UpdateBuffer)
BUF_NAME_FN(InsertBuffer)
BUF_NAME_FN(SaveBuffer)
BUF_NAME_FN(RestoreBuffer)
#undef BUF_CURSOR_FN
#undef BUF_NAME_FN
#undef BUF_FN

const luaL_Reg kBufferFns[] = {
    {"CreateBuffer", lua_CreateBuffer},       {"RemoveBuffer", lua_RemoveBuffer},
    {"UseAssocBuffer", lua_UseAssocBuffer},   {"SyncApplBuffer", lua_SyncApplBuffer},
    {"QueryBufferWork", lua_QueryBufferWork}, {"BufQueryField", lua_BufQueryField},
    {"BufSetField", lua_BufSetField},         {"BufSetStringAtPIS", lua_BufSetStringAtPIS},
    {"BufAssignStringAtPIS", lua_BufAssignStringAtPIS}, {"CopyField", lua_CopyField},
    {"SelectBuffer", lua_SelectBuffer},       {"FetchNextBuffer", lua_FetchNextBuffer},
    {"LockBuffer", lua_LockBuffer},           {"UnlockBuffer", lua_UnlockBuffer},
    {"UpdateBuffer", lua_UpdateBuffer},       {"InsertBuffer", lua_InsertBuffer},
    {"SaveBuffer", lua_SaveBuffer},           {"RestoreBuffer", lua_RestoreBuffer},
    {nullptr, nullptr}};

// ---------------------------------------------------------------------------
// Services: SetGeneralError, GetIni, ExtFormat, print
int lua_SetGeneralError(lua_State* L) {
  return guarded(L, [L](RunContext* ctx) -> int {
    long code = argLong(L, 1, "SetGeneralError");
    std::string area = argText(L, 2, "SetGeneralError");
    std::string p[5];
    bool has[5] = {};
    for (int i = 0; i < 5; ++i) {
      has[i] = !lua_isnoneornil(L, 3 + i);
      if (has[i]) p[i] = argText(L, 3 + i, "SetGeneralError");
    }
    ctx->currentLine = scriptLine(L);
    HookRtBufInstance& bi = bufInst(ctx, "SetGeneralError");
    lua_pushinteger(L, bi.SetGeneralError(code, area.c_str(), has[0] ? p[0].c_str() : nullptr,
                                          has[1] ? p[1].c_str() : nullptr, has[2] ? p[2].c_str() : nullptr,
                                          has[3] ? p[3].c_str() : nullptr, has[4] ? p[4].c_str() : nullptr));
    return 1;
  });
}

// GetIni(section, key [, preset]) -> value (preset when missing), rc
int lua_GetIni(lua_State* L) {
  return guarded(L, [L](RunContext*) -> int {
    std::string section = argText(L, 1, "GetIni");
    std::string key = argText(L, 2, "GetIni");
    SCString v;
    long rc = IniQueryValue(section.c_str(), key.c_str(), v);
    if (rc == 0) pushText(L, v);
    else if (lua_isnoneornil(L, 3)) lua_pushnil(L);
    else lua_pushvalue(L, 3);
    lua_pushinteger(L, rc);
    return 2;
  });
}

// ExtFormat(value, format) -> rc, text
int lua_ExtFormat(lua_State* L) {
  return guarded(L, [L](RunContext*) -> int {
    double v = argNumber(L, 1, "ExtFormat");
    std::string fmt = argText(L, 2, "ExtFormat");
    SCString out;
    long rc = HookRtScript::ExtFormat(out, v, SCString(fmt));
    lua_pushinteger(L, rc);
    pushText(L, out);
    return 2;
  });
}

int lua_print(lua_State* L) {
  return guarded(L, [L](RunContext* ctx) -> int {
    std::string line;
    int n = lua_gettop(L);
    for (int i = 1; i <= n; ++i) {
      if (i > 1) line += '\t';
      int t = lua_type(L, i);
      if (t == LUA_TSTRING || t == LUA_TNUMBER) {
        size_t len = 0;
        const char* s = lua_tolstring(L, i, &len);
        line.append(s, len);
      } else if (t == LUA_TBOOLEAN) {
        line += lua_toboolean(L, i) ? "true" : "false";
      } else {
        line += lua_typename(L, t);
      }
    }
    rt::Company& c = rt::ApplCompany(ctx->appl);
    c.Capture({"script", ctx->appl, line, {{"script", ctx->chunkName.substr(1)}}});
    return 0;
  });
}

// load() of text chunks only (binary chunks could break the interpreter).
int lua_safeLoad(lua_State* L) {
  int n = lua_gettop(L) >= 4 ? 4 : 3;  // an absent environment stays absent
  lua_settop(L, n);
  lua_pushstring(L, "t");
  lua_replace(L, 3);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, n, LUA_MULTRET);
  return lua_gettop(L);
}

// ---------------------------------------------------------------------------
// Files through the runtime's path mapper
int lua_FileOpen(lua_State* L) {
  return guarded(L, [L](RunContext* ctx) -> int {
    std::string name = argText(L, 1, "FileOpen");
    std::string mode = lua_isnoneornil(L, 2) ? "r" : argText(L, 2, "FileOpen");
    const char* m = mode == "w" ? "wb" : mode == "a" ? "ab" : mode == "r" ? "rb" : nullptr;
    fs::path p;
    std::FILE* f = nullptr;
    int flags = mode == "w" ? O_WRONLY | O_CREAT | O_TRUNC : mode == "a" ? O_WRONLY | O_CREAT | O_APPEND : O_RDONLY;
    if (m && rt::MapPath(name, p, ctx->appl) == rt::kPathOk) {
      // opened below the company: a link never leads the script outside
      int err = 0;
      int fd = rt::OpenConfined(p, flags, err, ctx->appl);
      if (fd >= 0 && !(f = ::fdopen(fd, m))) ::close(fd);
    }
    if (!f) {
      lua_pushnil(L);
      lua_pushinteger(L, RCKYR_FileNotOpened);
      return 2;
    }
    int h = ctx->nextFile++;
    ctx->files[h] = ScriptFile{f, mode != "r"};
    lua_pushinteger(L, h);
    lua_pushinteger(L, 0);
    return 2;
  });
}

ScriptFile* fileOf(RunContext* ctx, lua_State* L, int i, long& rc) {
  int h = static_cast<int>(argLong(L, i, "File"));
  auto it = ctx->files.find(h);
  if (it == ctx->files.end()) {
    rc = RCKYR_BadFileHandle;
    return nullptr;
  }
  rc = 0;
  return &it->second;
}

// FileReadLine(h) -> line (nil at the end or on error), rc
int lua_FileReadLine(lua_State* L) {
  return guarded(L, [L](RunContext* ctx) -> int {
    long rc = 0;
    ScriptFile* sf = fileOf(ctx, L, 1, rc);
    if (sf && sf->write) rc = RCKYR_FileHandleInvalid;
    if (rc) {
      lua_pushnil(L);
      lua_pushinteger(L, rc);
      return 2;
    }
    std::string line;
    int c;
    bool any = false;
    while ((c = std::fgetc(sf->f)) != EOF) {
      any = true;
      if (c == '\n') break;
      line += static_cast<char>(c);
    }
    if (!any) {
      lua_pushnil(L);
      lua_pushinteger(L, 0);
      return 2;
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lua_pushlstring(L, line.data(), line.size());
    lua_pushinteger(L, 0);
    return 2;
  });
}

// FileWrite(h, text) -> rc
int lua_FileWrite(lua_State* L) {
  return guarded(L, [L](RunContext* ctx) -> int {
    long rc = 0;
    ScriptFile* sf = fileOf(ctx, L, 1, rc);
    if (sf && !sf->write) rc = RCKYR_FileHandleInvalid;
    std::string text = argText(L, 2, "FileWrite");
    if (!rc && std::fwrite(text.data(), 1, text.size(), sf->f) != text.size()) rc = RCKYR_WriteToFile;
    lua_pushinteger(L, rc);
    return 1;
  });
}

// FileClose(h) -> rc
int lua_FileClose(lua_State* L) {
  return guarded(L, [L](RunContext* ctx) -> int {
    long rc = 0;
    ScriptFile* sf = fileOf(ctx, L, 1, rc);
    if (sf) {
      if (std::fclose(sf->f) != 0 && sf->write) rc = RCKYR_WriteToFile;
      ctx->files.erase(static_cast<int>(argLong(L, 1, "FileClose")));
    }
    lua_pushinteger(L, rc);
    return 1;
  });
}

// ---------------------------------------------------------------------------
// The data object
enum class Kind { Long, ULong, Double, Text };

struct Slot {
  Kind kind;
  int count;  // 1 = single value, else an array proxy
  void* (*get)(HookRtData&);
};

#define MWI(expr) [](HookRtData& d) -> void* { return &(static_cast<HookRtDataMWI&>(d).expr); }
#define BASE(expr) [](HookRtData& d) -> void* { return &(d.expr); }

const std::unordered_map<std::string, Slot>& baseSlots() {
  static const std::unordered_map<std::string, Slot> m = {
      {"DataText", {Kind::Text, 20, BASE(DataText[0])}},
      {"NumA", {Kind::Double, 20, BASE(NumA[0])}},
  };
  return m;
}

const std::unordered_map<std::string, Slot>& mwiSlots() {
  static const std::unordered_map<std::string, Slot> m = {
      {"MeldungFlag", {Kind::Long, 1, MWI(MeldungFlag)}},
      {"messageSwitch", {Kind::Long, 1, MWI(MeldungFlag)}},
      {"MeldungsSchalter", {Kind::Long, 1, MWI(MeldungFlag)}},
      {"KopfGeaendert", {Kind::Long, 1, MWI(KopfGeaendert)}},
      {"SatzlisteAktiv", {Kind::Long, 1, MWI(SatzlisteAktiv)}},
      {"MwiDouble", {Kind::Double, 5, MWI(MwiDouble[0])}},
      {"Belegpreis", {Kind::Double, 1, MWI(MwiDouble[0])}},
      {"Einkaufspreis", {Kind::Double, 1, MWI(MwiDouble[1])}},
      {"BuchPreis", {Kind::Double, 1, MWI(MwiDouble[1])}},
      {"Zusatzwert", {Kind::Double, 1, MWI(MwiDouble[2])}},
      {"Buchungswert", {Kind::Double, 1, MWI(MwiDouble[3])}},
      {"LieferantenWert", {Kind::Double, 1, MWI(MwiDouble[4])}},
      {"PosErledigt", {Kind::Long, 1, MWI(PosErledigt)}},
      {"ErledigtKz", {Kind::Long, 1, MWI(PosErledigt)}},
      {"OhneDispo", {Kind::Long, 1, MWI(OhneDispo)}},
      {"SchrittE", {Kind::Long, 1, MWI(SchrittE)}},
      {"SchrittL", {Kind::Long, 1, MWI(SchrittL)}},
      {"SatzlisteAnzahl", {Kind::Long, 1, MWI(SatzlisteAnzahl)}},
      {"SatzlisteVon", {Kind::Long, 1, MWI(SatzlisteVon)}},
      {"SatzlisteBis", {Kind::Long, 1, MWI(SatzlisteBis)}},
      {"TextA", {Kind::Text, 39, MWI(TextA[0])}},
      {"TextB", {Kind::Text, 23, MWI(TextB[0])}},
      {"DataVersion", {Kind::ULong, 1, MWI(DataVersion)}},
      {"ArtText", {Kind::Text, 1, MWI(ArtText)}},
      {"UmsatzPosAnzahl", {Kind::Long, 1, MWI(UmsatzPosAnzahl)}},
      {"SchlussText", {Kind::Text, 1, MWI(SchlussText)}},
      {"SlLong", {Kind::Long, 27, MWI(SlLong[0])}},
      {"SlText", {Kind::Text, 3, MWI(SlText[0])}},
      {"TextE", {Kind::Text, 2, MWI(TextE[0])}},
      {"UnterNullMenge", {Kind::Double, 1, MWI(UnterNullMenge)}},
      {"TextC", {Kind::Text, 4, MWI(TextC[0])}},
      {"TextD", {Kind::Text, 2, MWI(TextD[0])}},
      {"Lieferscheinnummer", {Kind::Text, 1, MWI(TextE[0])}},
      {"Rechnungsnummer", {Kind::Text, 1, MWI(TextE[1])}},
      {"Standort", {Kind::Text, 1, MWI(TextC[3])}},
      {"BewHauptnummer", {Kind::Text, 1, MWI(TextA[0])}},
      {"BewUnternummer", {Kind::Text, 1, MWI(TextA[1])}},
      {"LplHauptnummer", {Kind::Text, 1, MWI(TextA[2])}},
      {"LplUnternummer", {Kind::Text, 1, MWI(TextA[3])}},
      {"Buchungsart", {Kind::Text, 1, MWI(TextA[4])}},
      {"Teilenummer", {Kind::Text, 1, MWI(TextA[5])}},
      {"Zusatzschluessel", {Kind::Text, 1, MWI(TextA[6])}},
      {"Auftragsnummer", {Kind::Text, 1, MWI(TextA[8])}},
      {"Positionsnummer", {Kind::Text, 1, MWI(TextA[9])}},
      {"VbpPreis", {Kind::Text, 1, MWI(TextA[11])}},
      {"VbpPreiseinheit", {Kind::Text, 1, MWI(TextA[12])}},
      {"VbpFaktorKehrwert", {Kind::Text, 1, MWI(TextA[13])}},
      {"BuchMngIntern", {Kind::Text, 1, MWI(TextA[14])}},
      {"Buchungsmenge", {Kind::Text, 1, MWI(TextA[15])}},
      {"Zusatzpreis", {Kind::Text, 1, MWI(TextA[18])}},
      {"VbpWert", {Kind::Text, 1, MWI(TextA[19])}},
      {"Kunde", {Kind::Text, 1, MWI(TextA[20])}},
      {"Lieferant", {Kind::Text, 1, MWI(TextA[21])}},
      {"OffeneMenge", {Kind::Text, 1, MWI(TextA[23])}},
      {"Buchungsdatum", {Kind::Text, 1, MWI(TextA[29])}},
      {"Benutzer", {Kind::Text, 1, MWI(TextA[30])}},
      {"Dispositionszustand", {Kind::Text, 1, MWI(TextA[33])}},
      {"VbpPreisBasiseinheit", {Kind::Text, 1, MWI(TextA[38])}},
      {"VbpPreiseinheitBasis", {Kind::Text, 1, MWI(TextB[1])}},
      {"Charge", {Kind::Text, 1, MWI(TextB[5])}},
      {"LplBuchungsart", {Kind::Text, 1, MWI(TextB[8])}},
      {"BewMngInternSum", {Kind::Text, 1, MWI(TextB[9])}},
      {"Auftragsart", {Kind::Text, 1, MWI(TextB[10])}},
      {"TlbFeld3", {Kind::Text, 1, MWI(TextB[11])}},
      {"TlbFeld14", {Kind::Text, 1, MWI(TextB[12])}},
      {"PreisME", {Kind::Text, 1, MWI(TextB[14])}},
      {"Preiseinheit", {Kind::Text, 1, MWI(TextB[15])}},
      {"PreisFaktor", {Kind::Text, 1, MWI(TextB[16])}},
      {"Waehrung", {Kind::Text, 1, MWI(TextB[17])}},
      {"Kurs", {Kind::Text, 1, MWI(TextB[18])}},
      {"BPosZusatz1", {Kind::Text, 1, MWI(TextB[19])}},
      {"BPosZusatz2", {Kind::Text, 1, MWI(TextB[20])}},
      {"BPosZusatz3", {Kind::Text, 1, MWI(TextB[21])}},
      {"BPosZusatz4", {Kind::Text, 1, MWI(TextB[22])}},
  };
  return m;
}
#undef MWI
#undef BASE

// The slot of a name (base slots always, the others on an MWI object); the
// pair's key outlives the run.
const std::pair<const std::string, Slot>* findSlot(HookRtData& d, const std::string& name) {
  auto& b = baseSlots();
  auto it = b.find(name);
  if (it != b.end()) return &*it;
  if (!d.QueryIsSubClass(2)) return nullptr;
  auto& m = mwiSlots();
  auto jt = m.find(name);
  return jt == m.end() ? nullptr : &*jt;
}

void pushValue(lua_State* L, Kind k, void* p) {
  switch (k) {
    case Kind::Long: lua_pushinteger(L, *static_cast<long*>(p)); break;
    case Kind::ULong: lua_pushinteger(L, static_cast<lua_Integer>(*static_cast<unsigned long*>(p))); break;
    case Kind::Double: lua_pushnumber(L, *static_cast<double*>(p)); break;
    case Kind::Text: pushText(L, *static_cast<SCString*>(p)); break;
  }
}

void setValue(lua_State* L, int idx, Kind k, void* p, const std::string& what) {
  switch (k) {
    case Kind::Long: *static_cast<long*>(p) = argLong(L, idx, what.c_str()); break;
    case Kind::ULong: *static_cast<unsigned long*>(p) = static_cast<unsigned long>(argLong(L, idx, what.c_str())); break;
    case Kind::Double: *static_cast<double*>(p) = argNumber(L, idx, what.c_str()); break;
    case Kind::Text: *static_cast<SCString*>(p) = argText(L, idx, what.c_str()); break;
  }
}

void* element(const Slot& s, void* base, int i) {
  switch (s.kind) {
    case Kind::Long: return static_cast<long*>(base) + i;
    case Kind::ULong: return static_cast<unsigned long*>(base) + i;
    case Kind::Double: return static_cast<double*>(base) + i;
    case Kind::Text: return static_cast<SCString*>(base) + i;
  }
  return nullptr;
}

// An array of the data object seen from a script: 0-based like the names the
// modules use (data.TextA[14]).
struct ArrayRef {
  const Slot* slot;
  void* base;
  const char* name;
};

const char* kDataMeta = "hookrt.data";
const char* kArrayMeta = "hookrt.array";

int arrayIndex(lua_State* L, ArrayRef*& ref) {
  ref = static_cast<ArrayRef*>(luaL_testudata(L, 1, kArrayMeta));
  if (!ref) throw ScriptError{RCKYR_VariableInvalid, "kein Feld des Datenobjekts"};
  if (!lua_isinteger(L, 2)) throw ScriptError{RCKYR_VariableInvalid, std::string("data.") + ref->name + ": Index muss eine Zahl sein"};
  lua_Integer i = lua_tointeger(L, 2);
  if (i < 0 || i >= ref->slot->count)
    throw ScriptError{RCKYR_VariableInvalid, std::string("data.") + ref->name + "[" + std::to_string(i) +
                                                 "]: Index ausserhalb 0.." + std::to_string(ref->slot->count - 1)};
  return static_cast<int>(i);
}

int array_index(lua_State* L) {
  return guarded(L, [L](RunContext*) -> int {
    ArrayRef* ref;
    int i = arrayIndex(L, ref);
    pushValue(L, ref->slot->kind, element(*ref->slot, ref->base, i));
    return 1;
  });
}

int array_newindex(lua_State* L) {
  return guarded(L, [L](RunContext*) -> int {
    ArrayRef* ref;
    int i = arrayIndex(L, ref);
    setValue(L, 3, ref->slot->kind, element(*ref->slot, ref->base, i), std::string("data.") + ref->name);
    return 0;
  });
}

int array_len(lua_State* L) {
  auto* ref = static_cast<ArrayRef*>(luaL_checkudata(L, 1, kArrayMeta));
  lua_pushinteger(L, ref->slot->count);
  return 1;
}

int data_index(lua_State* L) {
  return guarded(L, [L](RunContext* ctx) -> int {
    std::string name = argText(L, 2, "data");
    auto* entry = findSlot(*ctx->data, name);
    if (!entry) throw ScriptError{RCKYR_VariableNotFound, "data." + name + " gibt es nicht"};
    const Slot& s = entry->second;
    void* p = s.get(*ctx->data);
    if (s.count == 1) {
      pushValue(L, s.kind, p);
      return 1;
    }
    auto* ref = static_cast<ArrayRef*>(lua_newuserdatauv(L, sizeof(ArrayRef), 0));
    *ref = ArrayRef{&s, p, entry->first.c_str()};
    lua_pushvalue(L, lua_upvalueindex(2));  // the array metatable
    lua_setmetatable(L, -2);
    return 1;
  });
}

int data_newindex(lua_State* L) {
  return guarded(L, [L](RunContext* ctx) -> int {
    std::string name = argText(L, 2, "data");
    auto* entry = findSlot(*ctx->data, name);
    if (!entry) throw ScriptError{RCKYR_VariableNotFound, "data." + name + " gibt es nicht"};
    const Slot& s = entry->second;
    if (s.count != 1) throw ScriptError{RCKYR_VariableInvalid, "data." + name + " ist eine Liste (data." + name + "[i])"};
    setValue(L, 3, s.kind, s.get(*ctx->data), "data." + name);
    return 0;
  });
}

void setFn(lua_State* L, RunContext* ctx, const char* name, lua_CFunction f) {
  lua_pushlightuserdata(L, ctx);
  lua_pushcclosure(L, f, 1);
  lua_setglobal(L, name);
}

}  // namespace

// ---------------------------------------------------------------------------
// State set-up
void openSandbox(lua_State* L, RunContext* ctx) {
  luaL_requiref(L, LUA_GNAME, luaopen_base, 1);
  lua_pop(L, 1);
  luaL_requiref(L, LUA_TABLIBNAME, luaopen_table, 1);
  lua_pop(L, 1);
  luaL_requiref(L, LUA_STRLIBNAME, luaopen_string, 1);
  lua_pop(L, 1);
  luaL_requiref(L, LUA_MATHLIBNAME, luaopen_math, 1);
  lua_pop(L, 1);
  luaL_requiref(L, LUA_UTF8LIBNAME, luaopen_utf8, 1);
  lua_pop(L, 1);
  luaL_requiref(L, LUA_COLIBNAME, luaopen_coroutine, 1);
  lua_pop(L, 1);
  // os: time functions only.
  luaL_requiref(L, LUA_OSLIBNAME, luaopen_os, 0);
  lua_newtable(L);
  for (const char* keep : {"clock", "date", "difftime", "time"}) {
    lua_getfield(L, -2, keep);
    lua_setfield(L, -2, keep);
  }
  lua_setglobal(L, "os");
  lua_pop(L, 1);
  for (const char* gone : {"dofile", "loadfile", "require", "io", "package", "debug"}) {
    lua_pushnil(L);
    lua_setglobal(L, gone);
  }
  lua_getglobal(L, "load");
  lua_pushcclosure(L, lua_safeLoad, 1);
  lua_setglobal(L, "load");
  replaceStringLoops(L);
  replaceTableLoops(L);
  guardUnhookedCode(L);
  setFn(L, ctx, "print", lua_print);
}

void registerData(lua_State* L, RunContext* ctx) {
  luaL_newmetatable(L, kArrayMeta);
  lua_pushlightuserdata(L, ctx);
  lua_pushcclosure(L, array_index, 1);
  lua_setfield(L, -2, "__index");
  lua_pushlightuserdata(L, ctx);
  lua_pushcclosure(L, array_newindex, 1);
  lua_setfield(L, -2, "__newindex");
  lua_pushcfunction(L, array_len);
  lua_setfield(L, -2, "__len");
  int arrayMeta = lua_gettop(L);

  lua_newuserdatauv(L, 1, 0);
  luaL_newmetatable(L, kDataMeta);
  lua_pushlightuserdata(L, ctx);
  lua_pushvalue(L, arrayMeta);
  lua_pushcclosure(L, data_index, 2);
  lua_setfield(L, -2, "__index");
  lua_pushlightuserdata(L, ctx);
  lua_pushcclosure(L, data_newindex, 1);
  lua_setfield(L, -2, "__newindex");
  lua_setmetatable(L, -2);
  lua_setglobal(L, "data");
  lua_pop(L, 1);  // array metatable
}

void registerFunctions(lua_State* L, RunContext* ctx) {
  ctx->fns.clear();
  if (ctx->inst) {
    for (const luaL_Reg* r = kBufferFns; r->name; ++r) setFn(L, ctx, r->name, r->func);
    setFn(L, ctx, "SetGeneralError", lua_SetGeneralError);
    if (queryLibrary(ctx->lib))
      for (unsigned long i = 0; i < ctx->lib.count; ++i) ctx->fns.push_back({&ctx->lib.table[i], true});
  }
  setFn(L, ctx, "GetIni", lua_GetIni);
  setFn(L, ctx, "ExtFormat", lua_ExtFormat);
  setFn(L, ctx, "FileOpen", lua_FileOpen);
  setFn(L, ctx, "FileReadLine", lua_FileReadLine);
  setFn(L, ctx, "FileWrite", lua_FileWrite);
  setFn(L, ctx, "FileClose", lua_FileClose);
  // The script's own table comes last: its names win.
  for (const auto& f : ctx->script->RegisteredFunctions()) ctx->fns.push_back({&f, false});
  for (size_t i = 0; i < ctx->fns.size(); ++i) {
    const _REFFUNCTION& row = *ctx->fns[i].row;
    std::string name(row.szName, strnlen(row.szName, sizeof row.szName));
    if (name.empty()) continue;
    lua_pushlightuserdata(L, ctx);
    lua_pushinteger(L, static_cast<lua_Integer>(i));
    lua_pushcclosure(L, callFunction, 2);
    lua_setglobal(L, name.c_str());
  }
}

}  // namespace hookrt
