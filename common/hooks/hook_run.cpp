// The hook run of the modules: script lookup by hook key, run, failure report.
#include "hooks/hook_run.h"

#include "frame/fields.h"
#include "runlib/appl.h"
#include "runlib/b2c.h"
#include "runlib/globals.h"
#include "runlib/ini.h"
#include "runlib/prot.h"
#include "runlib/svc.h"

namespace hooks {

using frame::fields::TrimWhitespace;

namespace {
bool endsWithSeparator(const SCString& s) {
  return !s.IsEmpty() && (s[s.GetLength() - 1] == '\\' || s[s.GetLength() - 1] == '/');
}
}  // namespace

SCString HookScriptName(const char* hookKey) {
  SCString v;
  if (IniQueryValue("KYR", hookKey, v) == 0 && !TrimWhitespace(v).IsEmpty()) return TrimWhitespace(v);
  return SCString(hookKey);
}

SCString HookScriptFolder(long appl) {
  SCString v;
  if (!(IniQueryValue("KYR", "PATH", v) == 0 && !TrimWhitespace(v).IsEmpty()) &&
      !(IniQueryValue("PATH", "KYR", v) == 0 && !TrimWhitespace(v).IsEmpty())) {
    long caller = static_cast<long>(_iSCB2C::VAL(SCGlbVar::GetText("GV_applcaller", appl)));
    v = caller ? SCGlbVar::GetText("GV_inipath", caller) : SCString();
    if (TrimWhitespace(v).IsEmpty()) v = SCGlbVar::GetText("GV_inipath", appl);
  }
  v = TrimWhitespace(v);
  if (!v.IsEmpty() && !endsWithSeparator(v)) v = v.str() + "\\";
  return v;
}

SCString HookScriptFile(long appl, const char* hookKey) {
  SCString name = HookScriptName(hookKey);
  SCString upper = name;
  upper.MakeUpper();
  if (upper.GetLength() < 4 || upper.Right(4).str() != ".KYR") name = name.str() + ".KYR";
  return HookScriptFolder(appl).str() + name.str();
}

void WriteProtocolLine(long, const char* protocolFile, const SCString& line) {
  if (!protocolFile || !*protocolFile) return;
  KCProt prot(protocolFile, 1);
  prot.Write((line.str() + "\n").c_str());
}

long RunHook(long appl, HookRtInstance& inst, HookRtData& data, const SCString& scriptFile,
             const char* protocolFile) {
  inst.QueryErrorObject().Clear();
  inst.SetApplHandle(appl);
  long rc = inst.Run(scriptFile, data, 1);
  if (rc != 0) {
    HookRtError& err = inst.QueryErrorObject();
    err.BuildMsgText(107);
    SCString shortText, longText;
    err.QueryMsgText(shortText, 0);
    err.QueryMsgText(longText, 1);
    SvcMessageBox(appl, shortText.c_str(), 0);
    WriteProtocolLine(appl, protocolFile, longText);
  }
  return rc;
}

long RunHook(long appl, const SCString& scriptFile, const char* protocolFile, const HookStep& prepare,
             const HookStep& after) {
  HookRtInstance inst;
  HookRtDataMWI data(7201);
  inst.SetApplHandle(appl);
  if (prepare) prepare(inst, data);
  long rc = RunHook(appl, inst, data, scriptFile, protocolFile);
  if (after) after(inst, data);
  return rc;
}

}  // namespace hooks
