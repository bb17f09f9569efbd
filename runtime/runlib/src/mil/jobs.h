// Print jobs of an application's print-list channels (private to the print
// lists): the channel state kept per application and the job writer (list
// file, pages, lines, form sections) that the form printer, the channel calls
// and the description language share.
// Not for: the Mil* calls themselves (form_printer.cpp, channels.cpp,
// media.cpp) or the description language (description.cpp).
#pragma once
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../textutil.h"
#include "form.h"
#include "runlib/company.h"
#include "runlib/scstring.h"

namespace rt {
namespace mil {

constexpr long kChannels = 10;
// Statuses of the Mil* calls (runlib/mil.h) and channel states.
constexpr long kOk = 0, kUnknown = 1, kBadText = 2, kOff = 3, kCancelled = 4, kFile = 5;
constexpr long kReady = 2, kOffState = 3, kCancelState = 4;

// One print job: the lines of one list file.
struct Job {
  long channel = 0;
  std::string module;
  std::shared_ptr<const Form> form;  // form whose header/page settings apply
  std::filesystem::path file;
  bool append = false;    // continues an earlier list file
  bool opened = false;    // file created; before that lines are held
  std::vector<std::string> held;
  std::ofstream out;
  long page = 1;          // number of the current (or first) page
  bool started = false;   // a page has begun
  bool pageOpen = false;  // the current page has room
  bool formFeed = false;  // the next line starts a new page on paper
  long line = 1;          // number of the next line on the page
  long pageLength = 72;
  long width = 132;
  bool pageSet = false;   // page length given by the description (Z:)
  bool stdHeader = false;
  bool inHeader = false;  // page header being printed (never starts a page itself)
  std::string cur;        // line being composed by the description language
  long lines = 0, pages = 0;
};

struct Channel {
  long state = kReady;
  std::string medium, savedMedium;
  bool mediumSaved = false;
  std::shared_ptr<const Form> form;
  long layout = 1;
  std::unique_ptr<Job> job;
  std::filesystem::path lastFile;
  long lastPage = 0;
  long pendingPage = 0;      // first page of the next job (MilCurrentPageNumber)
  bool companion = false;    // prints along with channel 0
  bool companionJob = false; // its job was opened by channel 0
};

struct State {
  State() {
    for (long c = 0; c < kChannels; ++c) ch[c].medium = c == 1 ? "SCREEN" : "LIST";
  }
  Channel ch[kChannels];
  long errorMark = 0;
  bool stdHeader0 = false;
  long lastJobChannel = -1;
  SCString own252;
};

// What the job writer works with: the application, its company and its
// print-list state.
struct Printer {
  long appl;
  Company& company;
  State& st;
};

// The application's print-list state and company, or null for a bad handle.
struct Ctx {
  long appl;
  State* st;
  Company* company;
  explicit operator bool() const { return st != nullptr; }
  Printer P() { return Printer{appl, *company, *st}; }
};
Ctx Get(long appl);
// The print-list state of an application (null for a bad handle); jobs still
// open when the application ends are closed.
State* St(long appl);

inline std::string Trim(std::string_view s) { return text::Trim(s, " "); }
// Today as DD.MM.YYYY and the time as HH:MM (the runtime's clock).
std::string Today();
std::string ClockHHMM();
// Writes text at 1-based column col of line (blank-padded).
void PutAt(std::string& line, long col, const std::string& text);
// Records a print event in the company capture (kind "print", data "event").
void Cap(Company& c, long appl, const std::string& event, const std::string& text,
         std::map<std::string, std::string> data = {});

bool BadChannel(long c);
// True when appl prints and ch names a channel; else err says so.
bool KnownChannel(const Ctx& c, long ch, SCString& err);

// ---- The job writer ----
// Opens the list file of a job (creating the print folder) and writes the
// lines held so far. false when the file cannot be written.
bool OpenFile(Printer& p, Job& j);
// A new page: form feed, standard header, the form's header section.
void StartPage(Printer& p, Job& j);
// One printed line (a new page first when the page is full); lineId and the
// buffer fields shown go into the capture.
void EmitLine(Printer& p, Job& j, const std::string& text, const std::string& lineId,
              std::map<std::string, std::string> fields = {});
// Ends the line the description language is composing.
void FlushCur(Printer& p, Job& j);
// Prints the lines of a form section (templates and description lines).
void PrintSection(Printer& p, Job& j, const Form& form, const Section& s, int depth, std::string* err);
// Ends a job: the composed line, the abort/overflow mark, the file.
void CloseJob(Printer& p, Channel& ch);
// A new job on channel c; cont = append to the channel's last list.
Job& NewJob(Printer& p, long c, bool cont);
// Raw text of a buffer area (blanks where the buffer is missing or short).
std::string BufferText(long appl, long buf, long pos, long len, bool* found = nullptr);
// Shown form of a stored value in format fmt ("" or C: as stored).
std::string Shown(const std::string& raw, const std::string& fmt, long width, bool rightAlignNumbers);

// Interprets a description text on the job (description.cpp).
long Interpret(Printer& p, Job& j, const std::string& text, int depth, std::string& err);

}  // namespace mil
}  // namespace rt
