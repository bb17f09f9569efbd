// Services with request records (Svc*): message and question boxes, error
// boxes, choices, function menus, the database view, the cancel box, texts,
// rights and frame titles. Headless: every box is recorded (capture kind
// "box": key, params, resolved text, source, offered answers, answer) and
// answered from the input script (runlib/script.h); a terminal run prints it.
//
// Request records are plain structs owned by the caller; the service fills
// their out-members. Each call also has a pointer form.
#pragma once
#include <string>
#include <vector>

#include "runlib/scstring.h"

// ---- Message, question and choice request ----
// Parameters: each parameter field holds its value followed by "@" (the rest
// of the field may hold anything). sPar1 may also carry several parameters
// one after the other ("a@b@c@"): its further parts fill the parameters whose
// own fields are blank. Message texts come from the catalogue (key) with
// their "@" placeholders (or "%" when the text has no "@") filled in order.
struct EAInteraction {
  long appl = 0;
  SCString sMeldung = SCString(7, ' ');    // message key ("F435093"); a plain text is shown as it is
  SCString sPar1 = SCString(20, ' ');      // parameter fields 1..5
  SCString sPar2 = SCString(20, ' ');
  SCString sPar3 = SCString(20, ' ');
  SCString sPar4;
  SCString sPar5;
  // Box-mode words (0-terminated list, up to all five). SvcMessageBox: the
  // answers offered (0 notice; 1,2,0 yes/no default yes; 2,1,0 yes/no
  // default no; other values such as 101 or 91,92,93,3,0 offered literally).
  // SvcCheckChoice: the permitted choice numbers.
  long lTyp = 0;
  long lDefault = 0;
  long lFlag = 0;
  long lModus4 = 0;
  long lModus5 = 0;
  SCString sAuswahl;                       // SvcCheckChoice: the typed choice
  long lAntwort = 0;                       // out: the answer, -1 cancel
  // Box-mode word i (0..4).
  long& Modus(int i);
};

// Shows the request's message; the box offers the answers of the box-mode
// words. Returns the answer (also in rq.lAntwort): the chosen value, -1 for
// cancel, 0 for a notice. kind and the texts are recorded only.
long SvcMessageBox(EAInteraction& rq, long kind = 0, const char* t1 = nullptr, const char* t2 = nullptr);
long SvcMessageBox(EAInteraction* rq, long kind = 0, const char* t1 = nullptr, const char* t2 = nullptr);
// Plain form: textOrKey is a catalogue key (shown with its text) or a text.
// kind 0 notice -> 0; 1 yes/no (default yes), 2 yes/no (default no) -> 1/2;
// 4 yes/no/cancel -> 1/2/3; 6 "go on" -> 101 or 0; -1 for cancel.
long SvcMessageBox(long appl, const char* textOrKey, long kind);
// Notice with the request's message (answer 0).
long SvcConfirmBox(EAInteraction& rq);
long SvcConfirmBox(EAInteraction* rq);
long SvcConfirmBox(const char* key, long appl);
// Notice of catalogue key with up to five parameters (0-terminated list of
// texts also accepted: a null parameter ends the list). Returns 0.
long SvcMsgBox(long appl, const char* key, const char* p1 = nullptr, const char* p2 = nullptr,
               const char* p3 = nullptr, const char* p4 = nullptr, const char* p5 = nullptr, long flag = 0);
// A notice that closes by itself (recorded like a box, answer 0).
long SvcTimerBox(EAInteraction& rq, long seconds = 0);
long SvcTimerBox(EAInteraction* rq, long seconds = 0);
// Checks rq.sAuswahl against the choice numbers of the box-mode words:
// rq.lAntwort = the matching number, 0 none, -1 cancel. The script's
// "choice N" is the user's typed choice; without one the typed text counts:
// a number, or a character listed for a number in INI section CHOICES
// ("10=N"). Returns the answer.
long SvcCheckChoice(EAInteraction& rq);
long SvcCheckChoice(EAInteraction* rq);

// ---- Error boxes ----
struct EASvcSysError {
  long appl = 0;
  long lFehler = 0;     // error code (status) shown
  long lAntwort = 0;    // out: the answer (script "syserror N", default 0)
};
long SvcSysError(EASvcSysError& rq);
long SvcSysError(EASvcSysError* rq);
long SvcSysError(long appl, long status);

struct EASvcDBError {
  long appl = 0;
  long lFehler = 0;     // database status (40..44)
  long lAntwort = 0;    // out: 0 carry on, else give up (script "dberror N", default 0)
};
long SvcDBError(EASvcDBError& rq);
long SvcDBError(EASvcDBError* rq);
long SvcDBError(long appl, long status);

// Shows the error of the last dialog call of appl (recorded as a box).
long SvcMimError(long appl);
// Shows a print-list error of channel ch (text or error code).
long SvcMilasError(long appl, long ch, const char* text);
long SvcMilasError(long appl, long ch, long code);

// ---- Function menu ----
// lModus is the first request word (2 = menu); lCodes the offered function
// codes, 0-terminated. No codes and lModus not 2: lModus is the one function
// asked for. One offered function: answered with it (the function is
// available). Several: the script's "f3 CODE" (must be offered), else 0.
struct EASvcF3Function {
  long appl = 0;
  long lModus = 0;
  long lCodes[32] = {};
  long lFunktion = 0;   // out: the chosen code, 0 none
};
long SvcCheckF3Function(EASvcF3Function& rq);
long SvcCheckF3Function(EASvcF3Function* rq);

// ---- Database view (pick list over record types) ----
struct EASvcDBViewTable {
  long lSatzart = 0;    // record type, 0 ends the list
  long lReserve = 0;
  long lIndex = 0;      // index number (0 = 1)
};
struct EASvcDBView {
  long appl = 0;
  long lRahmen = 0;            // parent frame (MimQueryActiveFrame)
  long lModus = 0;             // view mode/kind as the caller sets it
  long lProgTeil = 0;          // program part / dialog code (GV_mostpp)
  long lFeld = 0;              // field code
  EASvcDBViewTable tabellen[8];  // offered record types
  long lWiederholen = 0;       // in/out: repeat word; the view sets it to 0
  long lGewaehlt = 0;          // out: 6 a record was chosen, 0 nothing
  long lSatzartGewaehlt = 0;   // out: record type of the chosen record
  unsigned long ulIsn = 0;     // out: its record number
  SCString sSatz = SCString(2048, ' ');   // out: the chosen record (2048 blanks when none)
  SCString sText = SCString(4096, ' ');   // second work area (kept)
};
// The script's "pick" chooses the record (read through the record store);
// the caller takes what it needs from sSatz. Returns lGewaehlt.
long SvcDBView(EASvcDBView& rq);
long SvcDBView(EASvcDBView* rq);

// ---- Cancel box ----
// Each call is one check (a yield point: started programs run): lAbbruch
// becomes 1 when the script cancels at this check ("cancel N"), else it is
// left as the caller set it. sText (optional) is the progress text shown.
struct EASvcCancelBox {
  long appl = 0;
  SCString sText;
  long lAbbruch = 0;    // out: non-zero = the user pressed cancel
};
long SvcCancelBox(EASvcCancelBox& rq);
long SvcCancelBox(EASvcCancelBox* rq);
long SvcDestroyCancelBox(long appl);

// ---- Texts (record types 46, 114, 37) ----
// Operation codes and statuses: see SvcTextOperation below.
struct EASvcText {
  long appl = 0;
  long lOperation = 0;
  long lSatzart = 46;                      // text store: 46, 114 or 37
  SCString sSchluessel;                    // text key
  SCString sText = SCString(3000, ' ');    // the text (lines separated by CR LF)
  SCString sZeile = SCString(80, ' ');     // the first/current line
  SCString sAttribute = SCString(6, ' ');  // print flags / attributes
  SCString sZusatz;                        // extra fields kept with the text
  SCString sKennung = SCString(2, ' ');    // two-character field; 2nd = "1" after a change
  long lErsteZeile = 0;                    // first-line mark
  long lStatus = 0;                        // out: status of the operation
};
// 1 reset the request (key kept); 2 load for editing (0 unchanged, 5 changed
// by a scripted edit, 2 no text and no edit); 4, 8 read by key (0, 5 none);
// 9 read with a text lock (0, 5 none, -2 held by another application) and
// start line mode (further 8s on the same key deliver the next line, 5 after
// the last); 10 release the lock (0, 1 nothing held); 5, 11 store (a scripted
// edit first when the script gives one); 6 delete (0, 5 none); 7 build the
// first line. Returns the status (also in lStatus).
long SvcTextOperation(EASvcText& rq);
long SvcTextOperation(EASvcText* rq);

// ---- Rights, installation, system ----
// Company settings in ERP.INI: section INSTALLED (module number = N/0 for a
// module that is not installed), section DENY (right class = comma list of
// denied values, "*" all; key PROGRAMS = denied program keys; key LOGIN = N
// for no login). Default: installed, allowed, logged in.
long SvcIsInstalled(long appl, long module);             // 1 installed, 0 not
long SvcIsInstalled(long appl, long module, long& flag); // flag = result as well
long SvcIsUserAllowed(const char* rightClass, const char* value);  // 1 allowed
long SvcIsProgramAllowed(const char* key);                         // 1 allowed
long SvcIsLoggedIn();                                              // 1
// Program version from GV_vers (recorded). 0.
long SvcSetVersion(long appl);
// Ends every application after the current one returns. 0.
long SvcCloseSystem(long appl);

// ---- Frame titles and hints ----
// Title of the application's frame (frame name null) or of the named frame:
// a catalogue key is replaced by its text. 0.
long SvcSetFrameTitle(const char* titleOrKey, long appl, const char* frame = nullptr, long flag = 1);
// Title from the request's message key and parameters.
long SvcSetFrameTitle(EAInteraction& rq, const char* frame = nullptr, long flag = 1);
long SvcSetFrameTitle(EAInteraction* rq, const char* frame = nullptr, long flag = 1);
long SvcQueryFrameTitle(SCString& title, long appl, const void* obj = nullptr, long flag = 1);
// A hint line from the request's message (recorded).
long SvcShowHint(EAInteraction& rq, const char* text = nullptr);
long SvcShowHint(EAInteraction* rq, const char* text = nullptr);
long SvcShowPrintState(long appl);

namespace rt {
// Progress of long work: called at every cancel-box check with the number
// of checks so far and the box's text (the host prints a progress line).
void SetProgressSink(void (*sink)(long appl, long checks, const std::string& text));
// Parameters of an interaction request as the box shows them.
std::vector<std::string> InteractionParams(const EAInteraction& rq);
// The text of the last error of a dialog call (SvcMimError shows it);
// MimBeginDialog/MimContinueDialog set it.
void SetMimError(long appl, const std::string& text);
std::string LastMimError(long appl);
// Scripted answers of the stock-posting stand-in outside a script (tests):
// queued per process, taken when no "stkpst" step is left.
struct StkpstAnswer {
  bool ignore = false;     // leave the result variables untouched
  long errorcode = 0;
  std::string errortext;   // CP850
  std::string refcode;     // "" = running number
};
void QueueStkpstAnswer(const StkpstAnswer& a);
void ClearStkpstAnswers();
}  // namespace rt
