// The program base class _iSCB2C and the BASIC builtins every module uses,
// the local block of a sub-procedure, dimensioned arrays and the BASIC
// runtime error.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "runlib/escape.h"
#include "runlib/scstring.h"

namespace rt {
// A BASIC runtime error (52 bad channel/name, 53 not found, 54 bad file
// mode, 55 channel already open, 58 file exists, 61 disk full, 62 input past
// end, 64 bad file name, 67 too many files, 68 drive not mapped, 70 held or no
// permission, 75 path/file access, 76 path not found, 9 subscript, 5 illegal
// call). Code that set an error trap catches it; uncaught it is a fatal
// escape like any RuntimeEscape.
struct BasicError : RuntimeEscape {
  explicit BasicError(long number, const std::string& what) : RuntimeEscape(what, number) {}
  long number() const { return code; }
};
[[noreturn]] void RaiseBasicError(long number, const std::string& detail);
}  // namespace rt

// Program base class. Each module's program object derives from it; it lives
// on the entry function's stack for one run.
class _iSCB2C {
 public:
  _iSCB2C();
  virtual ~_iSCB2C();
  _iSCB2C(const _iSCB2C&) = delete;
  _iSCB2C& operator=(const _iSCB2C&) = delete;

  // Application handle, stored by the entry function.
  unsigned long appl = 0;
  // Word that the program object's constructor fills with its own address.
  void* selfWord = nullptr;

  // False when the runtime cannot run a program now (no application, ended
  // application): the entry then skips the body.
  bool IsReady() const;

  // String registry: a handle per registered heap string.
  long StrRegisterStringCreation(SCString* s);
  void StrReleaseRegisteredString(long handle, SCString* s);
  size_t RegisteredStringCount() const { return registry_.size(); }

  // ---- String and number builtins (BASIC semantics, 1-based positions) ----
  static double VAL(const SCString& s);           // "1.5E3" → 1500, blank/garbage → 0
  static SCString STR(double v);                  // leading blank when v >= 0
  static SCString MID(const SCString& s, long pos, long len = -1);
  static _iSCSubString MID(SCString& s, long pos, long len = -1) { return _iSCSubString(s, pos, len); }
  static SCString LEFT(const SCString& s, long n);
  static SCString RIGHT(const SCString& s, long n);
  static long LEN(const SCString& s) { return s.GetLength(); }
  static long INSTR(const SCString& s, const SCString& sub);              // 0 = not found
  static long INSTR(long start, const SCString& s, const SCString& sub);  // start 1-based
  static SCString SPACE(long n);
  static SCString STRINGS(long n, long ch);
  static SCString STRINGS(long n, const SCString& ch);  // first character repeated
  static SCString UCASE(const SCString& s);            // CP850 umlauts included
  static SCString LCASE(const SCString& s);
  static SCString LTRIM(const SCString& s);
  static SCString RTRIM(const SCString& s);
  static SCString CHR(long code);
  static long ASC(const SCString& s);                  // 0 for ""
  static double FIX(double v);                         // toward zero
  static double INT(double v);                         // floor
  static long INTEGER(double v);                       // toward zero, as long
  static SCString DATE();                              // "MM-DD-YYYY"
  static SCString TIME();                              // "HH:MM:SS"
  static void BEEP() {}
  static double pow(double a, double b);

  // ---- Sequential files on numbered channels (1..255) ----
  // Names go through the path mapper (runlib/paths.h) and are opened,
  // listed, deleted and renamed below the company: a name that leads outside
  // through a link is a bad file name (64), also when the link appears after
  // mapping. KILL and RENAME act on a link itself, never on its target.
  // Every failure raises rt::BasicError; the numbers: 52 channel not open /
  // out of 1..255, 53 file not found, 54 operation not allowed in the
  // channel's mode, 55 channel already open, 58 rename target exists,
  // 61 disk full, 62 input past end, 64 bad file name, 67 too many open files, 68 drive
  // not mapped, 70 file held by another handle or process / no permission,
  // 75 path/file access error (a folder, read/write failure), 76 path not
  // found. A handle held with "B" is seen by other processes (flock).
  //
  // mode "I" read lines; "O" write, truncating/creating; "A" append, creating
  // when missing; "B" exclusive hold of an existing file (53 when missing, 70
  // while anybody else has it open with "B"/exclusive Osi share; lines can
  // be read from its start, writes go to its end). "I", "O", "A" take a
  // shared hold, so they too get 70 while another holds the file with "B".
  // The numeric form takes the mode letter's code (65 'A', 66 'B', 73 'I',
  // 79 'O').
  void OPEN(const SCString& mode, long channel, const SCString& name);
  void OPEN(long mode, long channel, const SCString& name);
  void CLOSE(long channel);  // a channel that is not open is no error
  void CLOSE();              // all channels (also done by the destructor)
  // Next line without its CR/LF (LF or CRLF line ends; a final Ctrl-Z is the
  // DOS end mark); 62 at the end.
  void LINE_INPUT(long channel, SCString& line);
  // Writes text + CRLF (text only when newline is false) in one write, so
  // lines appended by several processes never interleave.
  void PRINTFILE(long channel, const SCString& text, bool newline = true);
  void PUT(long channel, const SCString& bytes);  // raw bytes
  bool EOFILE(long channel);  // true at the end of an input channel; always true for output channels
  long LOF(long channel);     // file size in bytes
  // Deletes a file; a last component with * or ? deletes every match (53 when
  // none matches); 70 while the file is held with "B".
  void KILL(const SCString& name);
  // Renames/moves a file (also across file systems); 53 source missing,
  // 58 target exists (a case-only change of the same file is allowed), 70 held.
  void RENAME(const SCString& from, const SCString& to);
  // First file name (as on disk, without folder) matching pattern; an empty
  // pattern gives the next match of the last pattern; "" when none is left.
  SCString DIR(const SCString& pattern = SCString());

 private:
  std::map<long, SCString*> registry_;
  long nextHandle_ = 1;
  struct Channel;
  std::map<long, std::shared_ptr<Channel>> channels_;
  std::vector<std::string> dirMatches_;
  size_t dirNext_ = 0;
};

// Local block of one sub-procedure call: subroutine returns and the error
// trap. In C++ a trap is a try/catch of rt::BasicError; the block records
// whether a trap is armed and the number of the last trapped error.
class _iSCLocalBlock {
 public:
  explicit _iSCLocalBlock(_iSCB2C* prog = nullptr) : prog_(prog) {}
  // 0 at registration; the subroutine runs and comes back with SubReturn.
  long SubRegisterReturn() { ++depth_; return 0; }
  void SubReturn() { if (depth_ > 0) --depth_; }
  void SubIgnoreReturn() { if (depth_ > 0) --depth_; }
  long Depth() const { return depth_; }
  void ErrRegisterErrorHandle() { trap_ = true; }
  void ErrReleaseErrorHandle() { trap_ = false; }
  bool TrapArmed() const { return trap_; }
  long ErrNumber = 0;
  _iSCB2C* Program() const { return prog_; }

 private:
  _iSCB2C* prog_;
  long depth_ = 0;
  bool trap_ = false;
};

// Dimensioned arrays. Constructed without bounds (all -1); SetDimension sets
// lower/upper bounds of up to two dimensions (an upper bound of -1 leaves the
// dimension unused). An index outside the bounds raises BASIC error 9.
class _iSCDynArray {
 public:
  long SetDimension(long lo1, long hi1, long lo2 = -1, long hi2 = -1);
  long LBound(int dim = 1) const { return dim == 1 ? lo1_ : lo2_; }
  long UBound(int dim = 1) const { return dim == 1 ? hi1_ : hi2_; }
  bool IsDimensioned() const { return hi1_ >= lo1_ && hi1_ >= 0; }

 protected:
  size_t index(long i, long j) const;
  size_t size() const;
  long lo1_ = -1, hi1_ = -1, lo2_ = -1, hi2_ = -1;
};

template <class T>
class DynArrayOf : public _iSCDynArray {
 public:
  long SetDimension(long lo1, long hi1, long lo2 = -1, long hi2 = -1) {
    long r = _iSCDynArray::SetDimension(lo1, hi1, lo2, hi2);
    v_.assign(size(), T());
    return r;
  }
  T& operator()(long i) { return v_[index(i, -1)]; }
  const T& operator()(long i) const { return v_[index(i, -1)]; }
  T& operator()(long i, long j) { return v_[index(i, j)]; }
  const T& operator()(long i, long j) const { return v_[index(i, j)]; }
  void Clear() { v_.assign(v_.size(), T()); }

 private:
  std::vector<T> v_;
};

using DynLONG = DynArrayOf<long>;
using DynDOUBLE = DynArrayOf<double>;
using DynSTRING = DynArrayOf<SCString>;

// Number helper of the runtime.
class SCDouble {
 public:
  // Half away from zero at `decimals` decimals.
  static double Round(double v, int decimals);
};

// Regional settings of the company: decimal point "," and date separator ".".
class SCCfg {
 public:
  static char DecPoint();
  static char DateSep();
};
