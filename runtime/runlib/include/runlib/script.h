// The input script: what a user does in a run, written down so that masks,
// boxes, views, list controls and frames work without a screen. `./erp run
// MODULE --input FILE`, the test harness (erptest/script.h builds the same
// text) and every call of the dialog layer read it.
//
// Format: a text file (UTF-8; values become CP850), one step per line; a
// leading UTF-8 byte-order mark is skipped. "#" starts a comment line, blank
// lines are ignored. A value is a bare word
// (taken as it stands) or "quoted text" in which \" \\ \n \t \r are
// escapes and any other backslash stays ("C:\PRUEF\A.PDF" works; write
// "C:\\new" for a backslash before n, t or r). Numbers are decimal.
//
// Dialog steps, taken in order by MimBeginDialog / MimContinueDialog. A step
// before the next event is applied when that event is delivered.
//   event CODE [field N] [third V] [level L] [ENTRY ...]
//       the user leaves field N with event (key) CODE; the dialog call returns
//       its begin code + 1 with field N, event CODE and third output V (the
//       chosen list line or function; default 0). Without "field" the field
//       is that of the last entry by field number, else 0. "level L" states
//       the dialog level the event belongs to (1 = codes 2/3, 2 = 5/6, ...);
//       a mismatch is reported as a script error, the event still delivered.
//   end [level L]
//       the user completes the dialog: the call returns its begin code.
//   enter ENTRY ...        typing before the next event
//   select LIST ROW ...    selects rows (0-based) of list control LIST;
//                          "select LIST none" clears the selection
//   rows N                 rows selected in the mask's list box as
//                          MimScrollMultiSelectAction reports them (0 none,
//                          1 one, 2 several; default 1)
//   ENTRY is one of
//       N=VALUE            mask field N: the position the mask definition
//                          gives (data/masks); without a definition a field
//                          code rt*1000+f is record type rt, field f of the
//                          buffer registered under rt (dictionary position)
//       @POS[:LEN]=VALUE   position POS of the mask buffer (buffer index 255)
//       @BUF.POS[:LEN]=VALUE  position POS of the buffer registered as BUF
//     LEN defaults to the field's length (by number) or the value's length;
//     the value is cut or blank-padded to it. What lies beyond the buffer's
//     end (any POS or LEN up to the largest number) is not written and is
//     reported as a script error; the part inside is written.
//
// Frame-program steps, taken in order with the dialog steps while a frame
// program runs (runlib/frames.h): the host dispatches them to the callbacks
// the frame descriptions of data/masks name.
//   type CONTROL VALUE     types VALUE into field control CONTROL of the open
//                          page: written into the mask buffer (buffer 255) at
//                          the control's position, cut or blank-padded to its
//                          length; the control gets the focus
//   leave CONTROL          the user leaves field control CONTROL: the check
//                          callback of its frame runs with the control
//   press CONTROL          the user presses button CONTROL: the action
//                          callback of its frame runs with the button's action
//                          text as user data
//   action TEXT            an action without a button (a function key "F3.6",
//                          a menu entry "100"): the action callback of the
//                          frame that has the focus runs with TEXT
//   close                  the user closes the application: its close request
//                          (the close callback of the application frame)
//   select LIST ROW ...    (as above) selects rows of a list control
// A frame program whose script runs out gets the close request.
//
// Answers, each kind taken in its own order when the runtime asks:
//   box ANSWER             the next box that offers a choice (notices, which
//                          offer none, take no answer)
//   box KEY ANSWER         the next box of message KEY (taken before the
//                          in-order answers). ANSWER: a number, yes (1),
//                          no (2), cancel (-1), ok (0)
//   syserror ANSWER        the next system-error box (SvcSysError)
//   dberror ANSWER         the next database-error box (0 carry on, else give up)
//   choice VALUE | choice cancel     the next SvcCheckChoice
//   pick ROW               the next database view (SvcDBView): row ROW (1-based)
//                          of the first offered record type in index order
//   pick RT ROW            row ROW of record type RT
//   pick RT key VALUE ...  the first record of RT at or after the key built
//                          from VALUEs for the key fields of index 1
//   pick none              the user closes the view without a choice
//   f3 CODE | f3 none      the next function menu (SvcCheckF3Function)
//   text VALUE             the next text edit (SvcTextOperation): the text the
//                          user types ("\n" separates lines)
//   modal CODE             end code of the next modal frame (GuiModalFrame)
//   file PATH | file cancel          the next file selector (GwFileSelector)
//   cancel N               the N-th cancel-box check of the run reports cancel
//   break N                the N-th user-break check of a print list
//                          (MilAllowUserBreak) reports a break
//   stkpst CODE [TEXT] [ref REF] | stkpst ignore
//                          answer of the next run of the stock-posting
//                          program STKPST started from this run; "ignore"
//                          leaves the result variables untouched
//
// A script that runs out answers like a user who closes the dialog: dialog
// calls return their begin code, question boxes -1 (cancel), notices 0,
// views "nothing chosen", menus 0, modal frames 0, file selectors cancel,
// system/database errors 0. An unknown or malformed step is reported with
// its line number (capture kind "script-error") and skipped; a script never
// stops a run. Programs started from a run share the starting run's script.
#pragma once
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace rt {

struct ScriptEntry {
  bool byField = true;   // N=VALUE (true) or @[BUF.]POS[:LEN]=VALUE
  long field = 0;        // mask field number
  long buffer = 255;     // buffer index (position form)
  long pos = 0;          // 1-based (position form)
  long len = -1;         // -1: field length / value length
  std::string value;     // CP850
};

struct ScriptStep {
  enum class Kind {
    Event, End, Enter, Select, Rows,
    Box, SysError, DbError, Choice, Pick, F3, Text, Modal, File, Cancel, Break, Stkpst,
    Type, Leave, Press, Action, Close
  };
  Kind kind = Kind::Event;
  int line = 0;
  long code = 0;                    // event code; answer; row; count; end code
  long field = -1;                  // event: field (-1 = not given)
  long third = 0;                   // event: third output
  long level = 0;                   // event/end: expected level (0 = any)
  bool none = false;                // "none" / "cancel" / "ignore" forms
  long rt = 0;                      // pick: record type (0 = first offered)
  bool byKey = false;               // pick: key form
  std::vector<ScriptEntry> entries; // event/enter
  std::vector<long> rows;           // select
  std::vector<std::string> values;  // pick key values
  std::string key;                  // box: message key; select: list name; frame steps: control
  std::string text;                 // text/file/stkpst text; type: value; action: action text
  std::string ref;                  // stkpst reference
};

// Name of a step kind as written in scripts ("event", "box", ...).
const char* ScriptKindName(ScriptStep::Kind k);

class InputScript {
 public:
  // Parses script text; a bad line is reported as "line N: ..." in errors and
  // skipped. name is used in reports (file name or "script").
  static std::shared_ptr<InputScript> Parse(const std::string& text, std::vector<std::string>* errors,
                                            const std::string& name = "script");
  const std::string& name() const { return name_; }
  const std::vector<ScriptStep>& steps() const { return steps_; }

  // ---- Dialog stream ----
  // The next dialog step (event, end, enter, select, rows), consumed; null
  // when the stream is exhausted.
  const ScriptStep* NextDialogStep();
  bool DialogExhausted() const;

  // ---- Answers ----
  // The next answer of kind k (box answers: use TakeBox), consumed; null none.
  const ScriptStep* Take(ScriptStep::Kind k);
  // The next box answer for message key (keyed answers first, then in order).
  const ScriptStep* TakeBox(const std::string& key);
  // Counts one check and tells whether the script cancels at it.
  bool CountCancelCheck();
  bool CountBreakCheck();
  long cancelChecks() const { return cancelChecks_; }

  // Steps never consumed (for reports at the end of a run).
  std::vector<const ScriptStep*> Unused() const;

 private:
  std::string name_;
  std::vector<ScriptStep> steps_;
  std::vector<bool> used_;
  size_t dialogPos_ = 0;
  size_t takeFrom_[32] = {};  // per kind: steps before it are used
  std::set<long> cancelAt_, breakAt_;
  long cancelChecks_ = 0, breakChecks_ = 0;
};

// The script of an application: loaded on first use from
// Application::inputScript; a program started by another run shares its
// starter's script; without any script an empty one (exhausted at once).
// Load errors (a file that cannot be read, a folder given as the script) are
// reported as script errors of appl and leave the empty script.
InputScript& ScriptOf(long appl);
// Gives appl a script from text (tests); replaces any loaded script.
void SetInputScript(long appl, const std::string& text);
// Reports a script problem: capture kind "script-error" (text "input script
// <name> line N: what"); never stops the run.
void ScriptError(long appl, int line, const std::string& what);
// Script errors reported for appl so far.
std::vector<std::string> ScriptErrors(long appl);

}  // namespace rt
