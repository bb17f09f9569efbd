// Masks and dialogs (Mim*), headless. A dialog level is opened with a begin
// code k (1 draw only; 2 main; 5, 8, 11, 14 deeper levels: level = (k+1)/3)
// and continued with k+1. Each call returns k+1 when an event waits (field,
// event and third output filled) and k when the dialog was completed or left;
// anything else is an error (the caller shows SvcMimError). The events come
// from the input script (runlib/script.h); field entries are written into
// the registered buffers at the positions of the mask definition
// (data/masks, below). A script that has run out completes every dialog.
//
// Mask definitions: files "*.mask" in <source root>/data/masks and in the
// company's folder "masks" (which wins for the same help id):
//   # comment
//   mask H:SLSDOC,1#xx##          starts a mask (help id; blanks and case ignored)
//   field N [buffer B] [pos P len L | rt R field F] [flag S] [name CONTROL]
//     N  the field code the dialog calls use (a mask field number or rt*1000+f)
//     B  the registered buffer (default 255, the mask buffer)
//     P/L  position and length in that buffer, or the dictionary position of
//        field F of record type R (R defaults to B below 1000, else B % 1000)
//     S  the field's state when the mask opens (0 plain, 1 protected,
//        2 marked mandatory)
// A bad line makes the mask unusable: MimBeginDialog on it returns -1 and
// SvcMimError shows the file and line.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runlib/scstring.h"

// Begins a dialog level: code k (see above), start field and event, the help
// id of the mask; out: field, event, third output (the chosen list line or
// function). text and the last two words are accepted and ignored.
long MimBeginDialog(long appl, long code, long field, long event, const char* helpId, long* outField,
                    long* outEvent, long* outThird, const char* text = nullptr, long x = 1, long opt = 0);
long MimBeginDialog(long appl, long code, long field, long event, const char* helpId, int* outField,
                    int* outEvent, int* outThird, const char* text = nullptr, long x = 1, long opt = 0);
// Continues level code/3 after an event with continuation mode (1 continue,
// 4 restart, 5 redisplay, 16 end of line, 33 re-enter, 37 back to field, ...;
// all recorded) and the field and event to resume at.
long MimContinueDialog(long appl, long code, long mode, long field, long event, long* outField, long* outEvent,
                       long* outThird);
long MimContinueDialog(long appl, long code, long mode, long field, long event, int* outField, int* outEvent,
                       int* outThird);
// Without a mode: mode 1.
long MimContinueDialog(long appl, long code, long field, long event, long* outField, long* outEvent,
                       long* outThird);
long MimContinueDialog(long appl, long code, long field, long event, int* outField, int* outEvent,
                       int* outThird);
// Closes dialog level `level` (nothing open there is no error). 0.
long MimDestroyDialog(long appl, long level, long mode = 0, long x = 1);
// Redraws a line of the list area (recorded). 0.
long MimRefreshDialog(long appl, long x, long line, const char* text);
// Hide state of an area of the active mask (kept, recorded). 0.
long MimSetHideState(long appl, long area, long state);
// The frame of the active (deepest open) dialog level, 0 when none. 0.
long MimQueryActiveFrame(long appl, long* frame);
long MimQueryActiveFrame(long appl, long& frame);
// Field states of an open level: 0 plain, 1 protected, 2 marked (changed by
// the user in the last step, or mandatory). op 0 query: result = state;
// op 1 set state to flag; op 2 clear: state 0 when it equals flag or flag is
// 0. Returns the level (and for ops 1 and 2 writes it to result); unknown
// level or field: 0, result unchanged.
long MimEntryFieldFlag(long appl, long level, long op, long field, long flag, long* result = nullptr);
long MimEntryFieldFlag(long appl, long level, long op, long field, long flag, int* result);
// The state the field gets when `level` is next begun (applied after the
// mask definition's own states). Returns the level and writes the state
// prepared before (0 none) to result; 0 for a field that the mask open at
// that level defines not (a level without definition knows every field).
long MimPrepareEntryFieldFlag(long appl, long level, long field, long flag, long* result = nullptr);
long MimPrepareEntryFieldFlag(long appl, long level, long field, long flag, int* result);
// Scrolls the list area (recorded). 0.
long MimScrollLB(long appl, long first, long last, long n, long x = 1);
// Rows selected in the list area: 0 none, 1 one, 2 several (script "rows").
long MimScrollMultiSelectAction(long appl, long x = 1);

namespace rt {

// ---- Mask definitions ----
struct MaskField {
  long number = 0;
  long buffer = 255;
  long pos = 0;       // 0 = from the dictionary (rt, field)
  long len = 0;
  long rt = 0;
  long rtField = 0;
  int state = 0;
  std::string control;
  int line = 0;
};
struct MaskDef {
  std::string helpId;   // as written
  std::string file;
  int line = 0;
  std::string error;    // non-empty: the mask is unusable
  std::map<long, MaskField> fields;
};
// Normalised help id: blanks removed, upper case, cut after "##".
std::string NormalizeHelpId(const std::string& helpId);
// Parses mask-definition text; problems go to errors ("file:line: what") and
// mark the mask concerned unusable.
std::vector<MaskDef> ParseMasks(const std::string& text, const std::string& file, std::vector<std::string>* errors);
// The definition of a help id for appl's company (null when none).
const MaskDef* FindMask(long appl, const std::string& helpId);
// Drops the cached definitions of every company (tests that write masks).
void FlushMasks();

// ---- Inspection (tests, trace) ----
struct DialogInfo {
  long level = 0;
  long code = 0;         // begin code
  std::string helpId;
  long field = 0, event = 0, third = 0;  // last delivered
  long lastMode = 0;     // last continuation mode
};
// Open dialog levels of appl, lowest first.
std::vector<DialogInfo> OpenDialogs(long appl);
// State of a field of an open level (-1 when the level is not open).
int FieldState(long appl, long level, long field);
long HideState(long appl, long area);

}  // namespace rt
