// One hook run as every module does it: find the script of a hook point, run
// it with an instance and a data object, and report a failure (short text in
// a message box, long text as a line of the module's protocol file).
#pragma once
#include <functional>

#include "hookrt/classes.h"

namespace hooks {

// Script name of a hook point: INI section "KYR", key hookKey ("435-DEL");
// the key itself when the entry is missing or empty.
SCString HookScriptName(const char* hookKey);
// Script folder of appl, ending in "\": INI section "KYR" key "PATH", else
// section "PATH" key "KYR", else GV_inipath of the calling application
// (GV_applcaller; the application's own GV_inipath when that is empty).
SCString HookScriptFolder(long appl);
// Folder + name + ".KYR" (no second ".KYR" when the name has one).
SCString HookScriptFile(long appl, const char* hookKey);

// Runs scriptFile with the caller's instance and data object (buffers
// attached, data filled by the caller): clears the instance's error object,
// sets the application handle and runs. A non-zero result is a failure: the
// short text is shown in a message box and the long text written as a line
// to protocolFile (company protocol folder; none when null or empty).
// Returns the run's result.
long RunHook(long appl, HookRtInstance& inst, HookRtData& data, const SCString& scriptFile,
             const char* protocolFile);

// The same with an instance and a data object (7201) of its own for this one
// run: prepare attaches buffers and fills the data object before the run,
// after (optional) reads what the script left, whatever the result.
using HookStep = std::function<void(HookRtInstance&, HookRtDataMWI&)>;
long RunHook(long appl, const SCString& scriptFile, const char* protocolFile, const HookStep& prepare,
             const HookStep& after = {});

// Appends text and a line feed to a protocol file (company protocol folder).
void WriteProtocolLine(long appl, const char* protocolFile, const SCString& line);

}  // namespace hooks
