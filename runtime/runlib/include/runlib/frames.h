// Frame programs: modules whose entry starts an application frame and then
// runs only inside the callbacks of its frames (SHPLST). Frame descriptions
// tell the headless GUI which controls a frame has and which of the
// program's named callbacks (GuiRegisterPrivateCBs) to run for it; the
// input script's frame steps (runlib/script.h: type, leave, press, action,
// close, select) drive them.
//
// Descriptions: files "*.frames" in data/masks (and in a company's folder
// masks/, which wins for the same resource and frame), CP850 text:
//
//   # comment
//   frame SHPLST_APPLFRAME resource SHPLST create CB1 show CB2 close CB3
//   frame SHPLST_1 resource SHPLST create CB4 check CB5 action CB6
//   field SHPLST_1_F2 2 pos 11 len 8     a field control: field number 2,
//                                        mask buffer (255) positions 11-18
//   list SHPLST_2_SCRTL                  a list control
//   button SHPLST_1_DRUCK action 409     a button and its action text
//   control SHPLST_1_TITEL               any other control
//
// A control line belongs to the frame line above it. A malformed line is
// reported (capture kind "mask-error", "<file>:<line>: <what>") and skipped.
//
// Callbacks run as WINLIB calls them (object, event, user data):
//   create  by GuiStartAppl/GuiStartFrame with the new frame object, before
//           the start returns (0 = the frame could not be made);
//   show    once after the entry returned, with the application frame object;
//   check   step "leave": the field control left;
//   action  steps "press" and "action": the object (button, or the frame
//           object), no event, user data = the action text;
//   close   step "close" and the end of the script: the application frame
//           object; without a close callback the application frame is closed.
// Every step is traced (capture kind "frame").
#pragma once
#include <string>
#include <vector>

namespace rt {

struct FrameControl {
  std::string kind;    // "field", "list", "button", "control"
  std::string name;
  long field = 0;      // field controls: the field number (scan data "MimCheck")
  long pos = 0;        // field controls: mask-buffer position (1-based) and length
  long len = 0;
  std::string action;  // buttons: the action text
};

struct FrameDescription {
  std::string resource;
  std::string name;
  std::string create, show, close, check, action;  // callback names ("" none)
  std::vector<FrameControl> controls;
};

// Parses description text; bad lines go to errors as "<file>:<line>: <what>".
std::vector<FrameDescription> ParseFrameDescriptions(const std::string& text, const std::string& file,
                                                     std::vector<std::string>* errors);
// The description of frame `name` of resource `resource` for appl's company
// (names compare case-insensitively); null when there is none.
const FrameDescription* FindFrameDescription(long appl, const std::string& resource, const std::string& name);

// True while appl has an open application frame started from a description.
bool IsFrameProgram(long appl);
// Runs a frame program after its entry returned: the show callback of the
// application frame, then the script's frame steps one by one (queued GUI
// actions run after each) until the application frame is closed; a script
// that runs out sends the close request. Returns when the frame is closed.
void RunFrameProgram(long appl);
// Dispatches at most `count` frame steps of appl's script (queued GUI
// actions run after each) while its application frame is open; no show
// callback, no close request at the script's end. Returns the steps taken
// (tests that look at the program between steps).
long RunFrameSteps(long appl, long count);

}  // namespace rt
