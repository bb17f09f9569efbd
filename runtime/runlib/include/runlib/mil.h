// Print lists: channels, forms and the print description language.
//
// Channels 0-9 of an application. Channel 0 is the form printer of
// MilSetForm/MilOpenPrinter/MilPrint/MilClosePrinter (calls without a channel
// argument use it); channel 1 is the screen list and channel 2 the printer of
// list programs that feed them with MilOpenChannel/MilInterpret/
// MilCloseChannel; any channel may be used either way. A channel c >= 1 that
// has a form of its own (MilSetForm with channel c) and was switched on with
// MilChangeChannelState(appl, c, 1) goes along with channel 0: while channel
// 0 prints, c prints the same line numbers with its own form into a list of
// its own (a second document layout).
//
// Output: every print job writes one text file (CP850, CRLF lines, form feed
// between pages) into the company's print folder, named
// "<nnnn>_<MODULE>_<FORM>_K<channel>.txt", and records in the company capture
// (kind "print", data "event"):
//   "open"   a job began             data: channel, form, file
//   "line"   one printed line        text: the line; data: channel, form,
//            line (form line number, "" for free description text), page,
//            and for every buffer field shown "<buf>:<pos>:<len>" = the raw
//            buffer text
//   "page"   a new page began        data: channel, page
//   "close"  the job ended           data: channel, file, lines, pages, mark
//   "state"  print state switched    data: print (GV_print)
//   "break"  the user broke off      (MilAllowUserBreak answered 1)
//   "error"  a form or description could not be used; text: why
// A job still open when the application ends is closed (nothing is lost).
//
// Forms are files data/forms/<FORM> (a company folder forms/ may hold its own
// version of a form); their format is described in data/forms/README. A form
// has numbered sections (form lines); MilPrint and "H:" print a section, whose
// lines take their fields from the buffers the module registered
// (PgiAssociateBUFINDEX), read at the moment of printing.
//
// The print description language of MilInterpret: fragments separated by
// "#", the text ends at "##" (or its end). Fragments:
//   H:form,n    print section n of form (a following plain fragment is the
//               text reported when the form or section is missing)
//   S:col,text  put text at column col of the current line
//   V:col,buf,pos,fmt  put the value at position pos of buffer buf in format
//               fmt at column col ("C10" 10 characters as they stand; "N6",
//               "N9.2" numbers read in their storage size, shown with the
//               company decimal point, right-aligned; "D"/"d" dates; "U" time
//               HHMM as HH:MM); "V:col,,,P" the page number
//   F:col,Cx,n  n characters x from column col
//   D:n         n = 0: nothing; n >= 1: end the current line and add n-1
//               empty lines
//   M:n         as D:n;  M:Zn  empty lines up to line n of the page
//   Q:!a,!b,op,fragment  do fragment when a op b holds; a/b: L current line,
//               S first line of a page, P page, a number, each with +n/-n;
//               op 0 "=", 1 "<", 2 ">", 3 "<=", 4 ">=", 5 "<>"
//   J:>label    go forward to "l:label";  l:label  a label
//   W:n         line width (1 = 80, 2 = 96, 3 = 132, else 96)
//   Z:top,bottom,length,...  page: length - bottom lines per page
//   T:, P:, K:, U:, O:, A:  printer attributes (accepted, no effect on text)
// A line is numbered from 1 on its page; when a page is full the next line
// starts a new page (form feed, standard header, the form's header section).
//
// Status codes (callers compare with 0): 0 ok; 1 unknown form/section/
// channel or no form set; 2 bad description text; 3 channel switched off;
// 4 printing cancelled by the user; 5 file cannot be written. Where a call
// has an error text argument it receives the reason (CP850).
#pragma once
#include "runlib/scstring.h"

// ---- Forms ----
// Sets the form (and its layout: sections of "LAYOUT n" take precedence over
// the common ones) of channel ch (default 0). 0 ok; 1 form unknown or bad.
long MilSetForm(long appl, const char* form, long layout, const char* text = nullptr);
long MilSetForm(long appl, long ch, const char* form, long layout, const char* text = nullptr);
// 0 when form `form` defines section n; text = its first line, text2 = the
// rest of its lines (joined by "\n"), both as written in the form.
long MilReadMDDTab(const char* form, long n, SCString& text);
long MilReadMDDTab(long appl, const char* form, long n, SCString& text);
long MilReadMDDTab(long appl, const char* form, long n, SCString& text, SCString& text2);
// Standard page header on channel 0's list: company, program, date and page
// number at the top of every page (a form can refuse it: STDHEADER NO).
long MilCreateStdFormHeader(long appl);
// Fills the list header buffer (index 252; the runtime's own 512 characters
// when the module registered none) with the standard header texts: program
// 1-7, version 9-12, "Woche:" 86, week 93-97, "Datum:" 101, date 108-115,
// "Blatt:" 121, company + "/" 137-167, user 168-182, "Datum:" 184, date
// 191-198, "Uhr:" 200, time 204-208, "Anzahl Sätze:" 210-222.
long MilUpdateFormHeader(long appl);

// ---- Form printer (channel 0 unless given) ----
// Opens a print job with the channel's form. first = 1 starts a new list;
// first = 0 continues the channel's previous list (same file, next page).
// mode is accepted and recorded. 0 ok; 1 no form; 3 off; 5 file.
long MilOpenPrinter(long appl, long ch, long mode, long first, const char* text = nullptr);
// Ends the job (0 also when none is open).
long MilClosePrinter(long appl, long ch = 0, const char* text = nullptr);
// Prints form section `line`. Without an open job the channel's previous
// list is continued (a new one when there was none). 0 ok; 1 no form or the
// form has no such section; 3 off; 4 cancelled.
long MilPrint(long appl, long line, const char* text = nullptr);
long MilPrint(long appl, long ch, long line, const char* text);
// 0 / 1 = list aborted mark / 2 = field-overflow mark: a job that ends while
// the mark is set gets a closing line saying so.
long MilSetErrorText(long appl, long mode);
// Current page of the channel's job: value > 0 sets it (the page being
// printed, or the first page of the next job when the channel has none);
// value <= 0 asks: page = the current page number. A channel without a job
// answers for the application's most recent job. 0 ok; 1 unknown channel.
long MilCurrentPageNumber(long appl, long ch, long value, long& page, SCString& err);
long MilCurrentPageNumber(long appl, long ch, long value, long& page);
long MilCurrentPageNumber(long appl, long ch, long value);

// ---- Channels ----
// Opens a job on the channel; lines interpreted before the open go at its
// start. 0 ok; 1 bad channel; 3 switched off; 5 file.
long MilOpenChannel(long appl, long ch, SCString& err);
long MilOpenChannel(long appl, long ch);
// Ends the channel's job (0 also when none is open); a cancelled channel is
// ready again afterwards.
long MilCloseChannel(long appl, long ch, SCString& err);
long MilCloseChannel(long appl, long ch);
// Interprets a description text (see above) on the channel. 0 ok; 1 form or
// section missing; 2 bad text; 3 off; 4 cancelled.
long MilInterpret(long appl, long ch, const char* text, SCString& err);
// State: 1 open, 2 ready (closed), 3 switched off, 4 cancelled by the user
// (reported once; the channel is ready afterwards). 0 ok; 1 bad channel.
long MilQueryChannelStatus(long appl, long ch, long& state, SCString& err);
// Switches the channel off (a job on it ends) or on again. `flag` (in: any)
// returns 1 when the channel is now on, 0 when off. 0 ok; 1 bad channel.
long MilToggleChannel(long appl, long ch, long& flag, SCString& err);
// state 0 switches the channel off, 1 on (see the channel-0 companions above).
long MilChangeChannelState(long appl, long ch, long state);
// Screen frame of a channel: recorded only. 0.
long MilOpenScreenFrame(long appl, long ch, SCString& err, long newFrame);
long MilCloseScreenFrame(long appl, const char* name = nullptr);
// Print preview refresh: nothing to do. 0.
long MilRefreshPreview(long appl);
// Loads the channel with its medium: 0 (recorded).
long MilLoadChannel(long appl, long ch, SCString& err);

// ---- Media (printers) ----
// The media are the entries of INI section MEDIA (name = "description;type;
// location"); without that section "LIST" (the list file) and "SCREEN".
// Channel 1 starts on SCREEN, the others on LIST.
long MilSetChannelMedium(long appl, long ch, const char* medium);  // 0; 1 unknown medium/channel
long MilQueryChannelMedium(long appl, long ch, SCString& medium);   // 0; 1 bad channel
long MilSaveMedia(long appl, long ch);     // ch 0 = every channel; 0
long MilRestoreMedia(long appl, long ch);  // back to the saved media; 0
// The printer directory: media names, 24 characters each, in order.
long MilQueryPRDIR(SCString& text);
// Selects entry `index` (1-based) of the printer directory for the channel;
// index 0 keeps the medium and returns its entry. 0 ok; 1 no such entry.
long MilSelectChannel(long appl, long ch, long index, long& selected, SCString& err);
long MilSelectChannel(long appl, long ch, const char* medium, SCString& err);
// Media enumeration of the running application's company: "" after the last.
long MilQueryFirstMedia(SCString& name);
long MilQueryNextMedia(SCString& name);
long MilQueryMediaInfo(const char* name, SCString& description, long& type, SCString& location);  // 0; 1 unknown

// ---- Print state and user break ----
// mode 1 on, 0 off, -1 toggle: GV_print of the application. 0.
long MilTogglePrintState(long appl, long mode);
long MilShowPrintState(long appl);  // recorded only; 0
// A yield point; 1 when the user breaks off the list here (input script
// step "break N": the N-th check of the run), else 0.
long MilAllowUserBreak(long appl, const char* text = nullptr, long flag = 0);

namespace rt {
// The user cancels printing on a channel (what a user does in the print
// preview): its job ends with the abort mark and the channel reports state 4
// once. For tests and the input script.
void MilCancelChannel(long appl, long ch);
}  // namespace rt
