// GUI objects without windows: frames, controls, list controls, private
// callbacks and actions. Every object exists as state that modules set and
// query and tests inspect; nothing is drawn. Frames are known by a frame
// handle (long, unique in the process, 0 = none) and have a frame object
// (GwCore, the object WINLIB's callbacks receive). Controls and list controls
// belong to an application and are known by name; a name used for the first
// time creates the control (there is no screen description to check it
// against). List rows are 0-based; a row is the text "c1|c2|...|", column n
// its n-th "|"-separated part (0-based).
//
// Statuses: 0 done; 1 unknown frame/object or empty control name; 2 row or
// column out of range.
#pragma once
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "runlib/scstring.h"

class GwCore;
class GwEvent;

// User data of a GUI callback: a pointer to a caller's string (the callback
// may change it in place), a text of its own, or an integer. WINLIB's GwUDStr
// is a GwUD with a text of its own.
class GwUD {
 public:
  GwUD() = default;
  explicit GwUD(SCString* s) : str_(s) {}
  explicit GwUD(SCString& s) : str_(&s) {}
  explicit GwUD(long v) : int_(v) {}
  explicit GwUD(int v) : int_(v) {}
  virtual ~GwUD() = default;
  // The caller's string, or null.
  SCString* str() const { return str_; }
  // The text: the caller's string, else the own text.
  SCString text() const { return str_ ? *str_ : own_; }
  long integer() const { return int_; }
  void set_integer(long v) { int_ = v; }

 protected:
  SCString* str_ = nullptr;
  SCString own_;
  long int_ = 0;
};

// ---- The headless GUI object ----
// A frame (kind Frame) or a control (Control, List, Page, Menu). WINLIB's
// object operations that modules call are members; the rest of the state is
// plain data the runtime's Gui* calls keep.
class GwCore {
 public:
  enum class Kind { Frame, Control, List, Page, Menu, Box };
  GwCore(Kind kind, long appl, std::string name, GwCore* parent);
  ~GwCore();
  GwCore(const GwCore&) = delete;
  GwCore& operator=(const GwCore&) = delete;

  Kind kind() const { return kind_; }
  long appl() const { return appl_; }
  // WINLIB object operations.
  const char* id() const { return name_.c_str(); }
  void set_id(const char* id) { name_ = id ? id : ""; }
  GwCore* parent() const { return parent_; }
  // Moves the object under another parent (a control a new window takes over).
  void reparent(GwCore* p) { parent_ = p; }
  GwCore* frame();                      // the frame object this object belongs to
  long state() const;                   // bit 0x1: enabled; 0x2: visible
  bool is_iconic() const { return iconic_; }
  void deiconify() { iconic_ = false; }
  void iconify() { iconic_ = true; }
  void focus();                         // gives the object the input focus
  GwCore* first_control();              // first child, or null
  // Child by name (whole subtree); null when none.
  GwCore* find_child(const char* name);
  // Calls fn for every descendant (depth first); stops when fn returns 0.
  void walk_through_children(const std::function<int(GwCore*)>& fn);
  // Event processing: handles pending events (queued actions, started
  // programs) and returns. Both are yield points of the cooperative runtime.
  void process_pending_events();
  void process_next_event() { process_pending_events(); }
  // The waiting operation: one turn of waiting for an event.
  void wait_event() { process_pending_events(); }

  // Frame handle (frames only; 0 for controls).
  long handle() const { return handle_; }

  // ---- State kept for Gui* calls and tests ----
  std::string resource;                 // frames: description (CGW) name
  std::string title;                    // frame title / list titles
  std::string hint;                     // frame hint text
  std::string text;                     // control text
  bool enabled = true;
  bool visible = true;
  bool registerEnabled = true;          // register (tab) pages of the control
  std::string color, color2;            // GuiControlSetColor
  long toggle = 0;                      // toggle state
  bool rangeEnabled = true;             // GuiObjEnable/DisableRange
  void* data = nullptr;                 // GuiFrameSetData
  void (*dataRelease)(void*) = nullptr;
  std::vector<std::string> rows;        // list rows
  std::set<long> selected;              // selected rows
  long sortType = 0, sortColumn = -1, sortColumn2 = -1;
  long firstVisible = 0;
  long endCode = 0;                     // modal frames
  bool closed = false;
  std::vector<GwCore*> children;
  // Set from a frame description (runlib/frames.h): the field number the
  // control carries as scan data "MimCheck" (0: no field), its place in the
  // mask buffer (buffer 255), a button's action text; frames: marks a
  // program keeps on its frame (for example 0x20 locked by the program).
  long scanField = 0;
  long bufferPos = 0, bufferLen = 0;
  std::string actionText;
  long frameFlags = 0;

 private:
  friend struct GuiRegistry;
  Kind kind_;
  long appl_;
  std::string name_;
  GwCore* parent_;
  long handle_ = 0;
  bool iconic_ = false;
};

// ---- Frames ----
// Starts a headless frame `name` of description `resource` for appl under
// parent frame (0 = the application frame). out (may be null) receives the
// new frame handle. 0 started; 3 invalid application. When data/masks holds
// a frame description of resource/name (runlib/frames.h) the frame gets its
// controls and its create callback runs before the call returns; a create
// callback answering 0 closes the frame again and the start fails (1).
long GuiStartFrame(const char* resource, const char* name, long parent, long appl, long* out, long mode = 0);
// Modal frame: created, "shown" and closed at once; the end code comes from
// the input script ("modal CODE", default 0) into endCode (may be null).
// Returns 0 (shown); 3 invalid application.
long GuiModalFrame(const char* resource, const char* name, long parent, long appl, long* endCode = nullptr,
                   long x = 0, long y = -1, long mode = 0);
// The application frame of a program ("<resource>" / frame name). The menu
// root "MENROT"/"ADUMMY" is a plain headless frame too. 0 started; a frame
// description is used as by GuiStartFrame (1 when its create callback fails).
long GuiStartAppl(const char* resource, const char* name, long appl, long* out = nullptr, long mode = 0);
long GuiModalAppl(const char* resource, const char* name, long appl, long* out = nullptr, long x = -1,
                  long mode = 0);
// Closes a frame (its controls go with it; a data pointer with a release
// function is released). 0 / 1 unknown frame.
long GuiCloseFrame(long frame, long mode = 0);
// The application frame of appl (created on first use): 0 and frame set.
long GuiApplQueryFrame(long appl, long* frame);
long GuiApplQueryFrame(long appl, long& frame);
long GuiApplQueryFrame(long appl);
// The frame with the input focus (the last frame started or focused).
long GuiApplQueryFocusFrame(long appl, long* frame);
long GuiApplQueryFocusFrame(long appl, long& frame);
// The frame object of a frame: 0 and obj set; 1 unknown frame (obj null).
long GuiFrameQueryFrameObject(long frame, GwCore** obj);
long GuiFrameQueryFrameObject(long frame, GwCore*& obj);
GwCore* GuiFrameQueryFrameObject(long frame);
// The open frame named `dialog` of program `program` ("PRDFBK", "PRDFBK_22"):
// 0 and frame set; 1 none.
long GuiNameQueryFrame(const char* program, const char* dialog, long* frame, long appl = -1);
long GuiNameQueryFrame(const char* program, const char* dialog, long& frame, long appl = -1);
// Child object of a frame by name. Headless every named control exists: a
// missing child is created under the frame (and is the application's control
// of that name). Null only for an unknown frame or an empty name.
GwCore* GuiFrameFindChild(long frame, const char* name, long flag = 0);
long GuiFrameSetHintText(long frame, const char* text);
long GuiFrameSetData(long frame, void* data, void (*release)(void*) = nullptr);
long GuiFrameQueryData(long frame, void** data);
void* GuiFrameQueryData(long frame);
long GuiFrameQueryTitle(long frame, SCString& title, long flag = 1);
long GuiFrameSetTitle(long frame, const char* title);
long GuiFrameQueryName(long frame, SCString& name);
long GuiFrameQueryFocusObject(long frame, GwCore** obj);
long GuiFrameQueryFocusObject(long frame, GwCore*& obj);

// ---- Objects ----
long GuiObjQueryFrame(GwCore* obj, long* frame);
long GuiObjQueryFrame(GwCore* obj, long& frame);
long GuiObjQueryApplHandle(GwCore* obj);
long GuiObjSetFocus(GwCore* obj, long a = 1, long b = 1);
long GuiObjSetText(GwCore* obj, const char* text);
long GuiObjQueryText(GwCore* obj, SCString& text);
long GuiObjSetTitle(GwCore* obj, const char* titles, long a = 0, const void* widths = nullptr, long b = 0);
long GuiObjEnable(GwCore* obj);
long GuiObjDisable(GwCore* obj);
long GuiObjUpdate(GwCore* obj);
long GuiObjUpdateBuffer(GwCore* obj);
long GuiObjEnableRange(GwCore* obj, long range = 0);
long GuiObjDisableRange(GwCore* obj, long range = 0);
long GuiObjAddItem(GwCore* list, const char* text, long pos = -1);
long GuiObjQueryItem(GwCore* list, SCString& text, long row, long col = -1);
long GuiObjSetItem(GwCore* list, const char* text, long row, long col = -1);
long GuiObjDeleteItem(GwCore* list, long row);
long GuiObjDeleteAllItems(GwCore* list);
long GuiObjQueryItemCount(GwCore* list);
long GuiObjSelectItem(GwCore* list, long row);
long GuiObjQueryFirstSelectedItem(GwCore* list);
long GuiObjQuerySelectedItemCount(GwCore* list);
long GuiObjQuerySelectedItemList(GwCore* list, std::vector<long>& rows);
long GuiObjSetSorting(GwCore* list, long type, long col, long col2 = -1);
long GuiObjQuerySorting(GwCore* list, long* type, long* col);
long GuiObjQueryItemPos(GwCore* list, const char* text, long col = -1);
// Queues an action on an object (a yield point runs it): action 1 closes the
// object's frame; action 18 runs the named callback of the request
// (GuiPostedCall); every other action goes to the application's private
// action handler (object, action, data). 0 queued.
long GuiObjTriggerAction(GwCore* obj, long action, void* data = nullptr);
long GuiObjTriggerAction(GwCore* obj, long action, long data);

// A request for action 18: the callback `name` is run with intArg and text.
struct GuiPostedCall {
  std::string name;
  long intArg = 0;
  std::string text;
};

// ---- Private callbacks and the action handler of an application ----
// A named callback as WINLIB calls it.
typedef int (*GuiCallbackFn)(GwCore* obj, GwEvent* ev, const GwUD& ud);
struct GuiNamedCallback {
  const char* name;
  GuiCallbackFn fn;
};
// Registers a table of named callbacks (ended by an entry with null name)
// for appl; WINLIB's GwRcMgr::function finds them by name. 0 registered;
// 1 null table; 3 invalid application.
long GuiRegisterPrivateCBs(const GuiNamedCallback* table, long appl);
typedef long (*GuiActionHandler)(GwCore* obj, long action, void* data);
long GuiRegisterPrivateActionHandler(GuiActionHandler handler, long appl);
// The callback of that name registered by appl (or by the current
// application when appl is 0); null when none.
GuiCallbackFn GuiFindPrivateCallback(const char* name, long appl = 0);
// Description section tables of DATMAN (kept only). 0.
long GuiRegisterPrivateScanner(const void* table, long appl);
// Scan data of a description: "MimCheck" of a control that a frame
// description gives a field number: 0 and record = the address of that number
// (a long); everything else 1 (record null).
long GuiObjQueryScanData(GwCore* obj, const char* name, void** record, long instance = 0);
long GuiObjQueryScanNameInstances(GwCore* obj, const char* name);

// ---- Controls by name (per application) ----
// The optional frame/mask name of the three-argument forms only qualifies
// the control; controls are unique per application by name.
long GuiControlSetText(long appl, const char* control, const char* text);
long GuiControlQueryText(long appl, const char* control, SCString& text);
long GuiControlSetFocus(long appl, const char* control, long a = 1, long b = 1);
long GuiControlEnable(long appl, const char* control);
long GuiControlEnable(long appl, const char* frame, const char* control);
long GuiControlDisable(long appl, const char* control);
long GuiControlDisable(long appl, const char* frame, const char* control);
long GuiControlEnableRegister(long appl, const char* control, long page = -1);
long GuiControlDisableRegister(long appl, const char* control, long page = -1);
long GuiControlSetColor(long appl, const char* control, const char* color, const char* color2 = "");
long GuiControlUpdate(long appl, const char* control);
long GuiApplControlsUpdate(long appl, long flag = 0);
long GuiNotifyBufferChanged(long appl, const char* name, long index = 0);
long GuiNotifyBufferChanged(long appl, long buffer, long index);
long GuiBufferQueryData(long appl, const char* name, SCString& data);
long GuiToggleSetState(long appl, const char* control, long state);
long GuiToggleQueryState(long appl, const char* control, long* state);
long GuiToggleQueryState(long appl, const char* control);

// ---- List controls by name ----
// Appends (pos -1) or inserts a row before pos. 0 / 2 pos beyond the end.
long GuiScrollAddItem(long appl, const char* list, const char* text, long pos = -1);
// Replaces a row (col -1) or one column of it. 0 / 2.
long GuiScrollSetItem(long appl, const char* list, const char* text, long row, long col = -1);
// Row text (col -1, whole row with its "|"s) or one column into text. 0 / 2
// (text "").
long GuiScrollQueryItem(long appl, const char* list, SCString& text, long row, long col = -1);
long GuiScrollDeleteItem(long appl, const char* list, long row);
long GuiScrollDeleteAllItems(long appl, const char* list);
// Row count (first form); 0 and count (second).
long GuiScrollQueryItemCount(long appl, const char* list);
long GuiScrollQueryItemCount(long appl, const char* list, long& count);
long GuiScrollQueryItemCount(long appl, const char* list, long* count);
// Index of the first selected row, -1 none (first form); 0 and index (second).
long GuiScrollQueryFirstSelectedItem(long appl, const char* list);
long GuiScrollQueryFirstSelectedItem(long appl, const char* list, long& row);
long GuiScrollQuerySelectedItemCount(long appl, const char* list);
long GuiScrollQuerySelectedItemCount(long appl, const char* list, long& count);
long GuiScrollSelectItem(long appl, const char* list, long row);
long GuiScrollDeselectItem(long appl, const char* list, long row);
long GuiScrollDeselectAllItems(long appl, const char* list);
// Titles separated by "|"; the column count and widths are kept only.
long GuiScrollSetTitle(long appl, const char* list, const char* titles, long columns = 0,
                       const void* widths = nullptr, long flag = 0);
long GuiScrollSetSorting(long appl, const char* list, long type, long col = -1, long col2 = 0);
long GuiScrollSetFirstVisibleItem(long appl, const char* list, long row);
long GuiScrollQueryFirstVisibleItem(long appl, const char* list);
long GuiScrollQueryFirstVisibleItem(long appl, const char* list, long& row);
// Row of the first row whose text (col -1) or column equals text; -1 none.
long GuiScrollQueryItemPos(long appl, const char* list, const char* text, long col = -1);

// ---- Boxes and the rest ----
// Message box of the GUI layer: recorded as a box (kind "box", source
// "GuiMsgBox"); answer from the script when buttons are offered (style 4 =
// yes/no: 1/2; other styles notice, answer 0). A modeless box (style 6)
// stays "open" until SvcDestroyCancelBox or GuiCloseFrame of its object.
long GuiMsgBox(const char* text, long style, const char* title, long nButtons = 0, const void* buttons = nullptr,
               long appl = 0, const char* extra = nullptr, GwCore** box = nullptr, long flag = 0,
               long parent = 0);
long GuiApplSetRollPrefix(long appl, const char* prefix);
long GuiPresetReadAllPresets(long appl, long flag = 0);
long GuiUseResFile(const char* file, long appl = 0);
long GuiUnUseResFile(const char* file, long appl = 0);
long GuiAddMenuTree(GwCore* menu, long kind, void* entry, long flag = 1);
// Replaces the CGW name and dialog id in text by the start parameters'
// substitutions (none headless: text unchanged). 0.
long GuiReplaceCGWandGID(SCString& cgw, SCString& text);

namespace rt {
// ---- Inspection (tests, trace) ----
// The control/list of appl by name; null when never used.
GwCore* FindControl(long appl, const std::string& name);
// Creates when missing (the Gui* calls use this).
GwCore& Control(long appl, const std::string& name, GwCore::Kind kind = GwCore::Kind::Control);
// The object of a frame handle; null when unknown or closed.
GwCore* FrameObject(long frame);
// Open frames of appl, oldest first.
std::vector<GwCore*> Frames(long appl);
std::string RollPrefix(long appl);
// A headless frame of a dialog level (MimQueryActiveFrame): created on first
// use, closed with the level.
long DialogFrame(long appl, long level, const std::string& helpId);
void CloseDialogFrame(long appl, long level);
// Runs the queued GUI actions of the process (a yield point calls it).
void RunGuiActions();
}  // namespace rt
