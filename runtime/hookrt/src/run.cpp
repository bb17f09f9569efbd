// One script run: the application it runs for, the script file through the
// path mapper and the chunk cache, a fresh sandboxed state with the bindings
// under the run's limits (limits.cpp), the call with a message handler that
// finds the failing line, and the outcome in the error object (code, script,
// line, source line, cause).
// Also the members of the script classes that run and compile scripts.
#include <filesystem>
#include <string>

#include "engine.h"
#include "runlib/appl.h"
#include "runlib/company.h"
#include "runlib/b2c.h"
#include "runlib/fmt.h"
#include "runlib/paths.h"

namespace hookrt {

namespace {

thread_local RunContext* t_ctx = nullptr;

int messageHandler(lua_State* L) {
  auto* ctx = static_cast<RunContext*>(lua_touserdata(L, lua_upvalueindex(1)));
  lua_Debug ar;
  for (int level = 1; lua_getstack(L, level, &ar); ++level) {
    if (lua_getinfo(L, "l", &ar) && ar.currentline > 0) {
      ctx->errLine = ar.currentline;
      break;
    }
  }
  if (!lua_isstring(L, 1)) {
    if (lua_isnoneornil(L, 1)) lua_pushstring(L, "Fehler ohne Text");
    else luaL_tolstring(L, 1, nullptr);
  }
  return 1;
}

long classify(const std::string& msg) {
  if (msg.find("attempt to call a nil value (global '") != std::string::npos) return RCKYR_FunctionUnknown;
  if (msg.find("attempt to perform 'n//0'") != std::string::npos ||
      msg.find("attempt to perform 'n%%0'") != std::string::npos ||
      msg.find("attempt to divide by zero") != std::string::npos)
    return RCKYR_RTE_LongDivByZero;
  return RCKYR_RTE_CurrentLine;
}

void fail(HookRtError& err, long rc, const fs::path& file, const std::string& shown, long line, const std::string& cause) {
  err.SetRcLast(rc);
  err.SetScriptFile(shown);
  err.SetScriptLineNr(line);
  err.SetScriptLine(line > 0 ? SCString(sourceLine(file, line)) : SCString());
  err.AddElement("HookRt", "RunScript", rc, cause);
}

struct CtxGuard {
  RunContext* saved;
  explicit CtxGuard(RunContext* c) : saved(t_ctx) { t_ctx = c; }
  ~CtxGuard() { t_ctx = saved; }
};

}  // namespace

long CurrentScriptLine() { return t_ctx ? t_ctx->currentLine : 0; }

// The run itself (see HookRtInst::RunScript).
long Run(HookRtInst& script, HookRtInstance* inst, HookRtData& data, const SCString& scriptName, HookRtError& err) {
  long appl = inst && inst->QueryApplHandle() ? inst->QueryApplHandle()
              : script.QueryInstApplHandle()  ? script.QueryInstApplHandle()
                                               : script.GetApplHandle();
  if (!appl) appl = rt::CurrentAppl();
  std::string shown = scriptName.str();
  while (!shown.empty() && (shown.back() == ' ' || shown.back() == '\0')) shown.pop_back();
  while (!shown.empty() && shown.front() == ' ') shown.erase(0, 1);
  err.SetRcLast(0);
  err.SetRcGeneral(0);

  std::unique_ptr<rt::ApplScope> scope;
  if (appl && rt::CurrentAppl() != appl && rt::ApplFind(appl)) scope = std::make_unique<rt::ApplScope>(appl);

  fs::path path;
  if (shown.empty() || rt::MapPath(shown, path, appl) != rt::kPathOk) {
    fail(err, RCKYR_OpenScript, path, shown, 0, "Skriptdatei nicht gefunden");
    return RCKYR_OpenScript;
  }
  std::shared_ptr<const Chunk> chunk;
  long rc = getChunk(path, chunk);
  if (rc) {
    fail(err, rc, path, shown, 0, rc == RCKYR_OpenScript ? "Skriptdatei nicht gefunden" : "Skriptdatei nicht lesbar");
    return rc;
  }
  std::string chunkName = chunkNameOf(path);
  if (!chunk->error.empty()) {
    long line = 0;
    std::string cause;
    splitMessage(chunk->error, chunkName, line, cause);
    fail(err, RCKYR_FunctionSyntax, path, shown, line, cause);
    return RCKYR_FunctionSyntax;
  }

  if (inst) inst->RefreshAssociated();
  RunContext ctx;
  ctx.script = &script;
  ctx.inst = inst;
  ctx.data = &data;
  ctx.appl = appl;
  ctx.err = &err;
  ctx.chunkName = chunkName;
  CtxGuard guard(&ctx);

  ctx.budget.limits = readRunLimits();
  lua_State* L = newLimitedState(&ctx);
  if (!L) {
    fail(err, RCKYR_Memory, path, shown, 0, "kein Speicher");
    return RCKYR_Memory;
  }
  ctx.L = L;
  openSandbox(L, &ctx);
  registerData(L, &ctx);
  lua_pushinteger(L, appl);
  lua_setglobal(L, "appl");
  registerFunctions(L, &ctx);

  lua_pushlightuserdata(L, &ctx);
  lua_pushcclosure(L, messageHandler, 1);
  int msgh = lua_gettop(L);
  long result = 0;
  int status = luaL_loadbufferx(L, chunk->code.data(), chunk->code.size(), chunkName.c_str(), "b");
  if (status == LUA_OK) {
    startLimits(L);
    status = lua_pcall(L, 0, 1, msgh);
    endLimits(L);
  }
  bool ok = status == LUA_OK && ctx.budget.stop == Stop::None;
  std::string message;
  if (ok) {
    int isnum = 0;
    lua_Number v = lua_tonumberx(L, -1, &isnum);
    if (isnum && lua_type(L, -1) == LUA_TNUMBER) result = static_cast<long>(v);
  } else {
    const char* m = lua_tostring(L, -1);
    message = m ? m : "?";
  }
  for (auto& [h, f] : ctx.files) std::fclose(f.f);
  ctx.files.clear();
  lua_close(L);
  if (ctx.escape) std::rethrow_exception(ctx.escape);

  if (!ok) {
    long line = ctx.errLine;
    std::string cause;
    splitMessage(message, chunkName, line, cause);
    long code = ctx.pendingCode ? ctx.pendingCode : classify(message);
    if (ctx.budget.stop != Stop::None) {
      // Over its time or instruction budget: whatever the script made of the stop.
      code = RCKYR_RTE_CurrentLine;
      cause = ctx.budget.stopText;
    } else if (ctx.budget.memRefused &&
               (status == LUA_ERRMEM || message.find("not enough memory") != std::string::npos)) {
      code = RCKYR_Memory;
      cause = memoryStopText(ctx.budget);
    }
    fail(err, code, path, shown, line, cause);
    return code;
  }
  if (result != 0) {
    err.SetRcLast(result);
    err.SetScriptFile(shown);
    err.AddElement("HookRt", "RunScript", result, "Skript endet mit " + std::to_string(result));
    return result;
  }
  if (err.QueryRcGeneral() != 0) {
    long line = err.QueryScriptLineNr();
    fail(err, RCKYR_ErrorIS, path, shown, line, "");
    // The cause is the function's general error (area and parameters).
    err.QueryErrElement(err.QueryNumErrElements() - 1)->SetMsgText("");
    return RCKYR_ErrorIS;
  }
  return 0;
}

}  // namespace hookrt

// ---------------------------------------------------------------------------
// Class members of the runtime
long HookRtInst::RunScript(SCString script, HookRtData& data, int, void*, HookRtScript*, int) {
  HookRtBufInstance* owner = nullptr;
  if (auto* self = dynamic_cast<HookRt*>(this)) owner = self->QueryOwner();
  auto* inst = dynamic_cast<HookRtInstance*>(owner);
  HookRtError& err = inst ? inst->QueryErrorObject() : error_;
  return hookrt::Run(*this, inst, data, script, err);
}

long HookRtInstance::Run(SCString scriptFile, HookRtData& data, int mode) {
  return Engine().RunScript(scriptFile, data, mode, this, nullptr, 0);
}

long HookRtScript::Precompile(SCString& script, unsigned long, HookRtScript*, int) {
  std::filesystem::path path;
  std::string name = script.str();
  if (rt::MapPath(name, path, GetApplHandle()) != rt::kPathOk) return RCKYR_OpenScript;
  std::shared_ptr<const hookrt::Chunk> chunk;
  long rc = hookrt::getChunk(path, chunk);
  if (rc) return rc;
  return chunk->error.empty() ? 0L : static_cast<long>(RCKYR_FunctionSyntax);
}

long HookRtScript::ExtFormat(SCString& result, double value, const SCString& format) {
  return rt::ExtFormat(result, value, format);
}

long HookRtScript::ExtFormat(SCString& result, const SCString& value, const SCString& format) {
  return rt::ExtFormat(result, _iSCB2C::VAL(value), format);
}
