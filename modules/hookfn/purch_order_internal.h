// State of one purchase-order header update and the steps that work on it:
// the running totals of order and contract positions, the valuation of
// surcharge and discount lines, the roll-up of call-offs into contract
// positions and the automatic release check.
#pragma once
#include <string>

#include "frame/fields.h"
#include "hookfn/purch_order.h"
#include "runlib/dbs.h"

namespace hookfn::purch {

// "a/b" of two fields' trimmed texts (message parameter naming a record).
inline SCString FieldPair(const SCString& rec, long rt, long a, long b) {
  using frame::fields::FieldTextIfDefined;
  using frame::fields::TrimBlanks;
  return TrimBlanks(FieldTextIfDefined(rec, rt, a)) + "/" + TrimBlanks(FieldTextIfDefined(rec, rt, b));
}

struct HeaderRun {
  HeaderRun(unsigned long a, HookRtInstance& i, HookRtDataMWI& d) : appl(a), inst(i), data(d) {}
  unsigned long appl;
  HookRtInstance& inst;
  HookRtDataMWI& data;

  // Call and environment.
  std::string buffer;         // header buffer name
  SCString head;              // header text read at the start
  bool mode750 = false;
  bool releaseCheck = false;  // mode "374"
  bool prog731 = false;       // GV_menue begins with "731"
  SCString lwkz, termin, datum;
  long tnixE = 0;             // GV_731_73TnixE
  bool lieftermbest = false;  // PURWRT LIEFTERMBEST "1" or "2"
  bool vmengeLief = false;    // EKA VMENGELIEF "Y": call-offs count their delivered quantity
  long listPos = -1;          // position in the record list (record-list source)

  // Running totals (each named after the header field it ends in).
  double T19 = 0, T21 = 0, T55 = 0, T56 = 0, T57 = 0, T58 = 0, T59 = 0, T88 = 0, T89 = 0, T90 = 0, T91 = 0,
         T92 = 0, T93 = 0, T94 = 0, T95 = 0, T96 = 0, T131 = 0, T133 = 0, T134 = 0, T135 = 0;
  double openValue = 0, level5Value = 0, posSurchargeTotal = 0;
  SCString D32 = "99999999", D33 = "99999999", D34 = "00000000", S72 = "99", S73 = "00", P1 = "1", P2 = "0";
  SCString H30, H31, H82;
  bool allDone = true;
  bool release = true;  // automatic release still possible

  // Current order position (for the surcharge lines that follow it).
  double curFirstPrice = 0, curSecondPrice = 0, curValue = 0, curGross = 0, cur63 = 0, cur6364 = 0, curQty = 0;
  double curDispo34 = 0, posSurchargeSum = 0;
  SCString curPos;
  double divisor = 0;  // working value divisor of per-unit lines

  // Open roll-up group of a contract position.
  bool groupOpen = false;
  long groupPos = 0;
  SCString groupContract, groupDispo;  // as the walk handed them out
  double groupPf = 1;                  // field 34 of the contract position's disposition record (0 as 1)
  double A = 0, B = 0, C = 0, D = 0, E = 0, F = 0, G = 0;

  long rewritten = 0;  // dependent records rewritten during the run
  long status = 0;     // status of the last database step that counts
};

// An order position (record type 107) or contract position (111) with its
// disposition record adds to the totals; a contract position opens its
// roll-up group.
void AddOrderPosition(HeaderRun& r, const SCString& pos, const SCString& dispo);
void AddContractPosition(HeaderRun& r, const SCString& pos, const SCString& dispo, const SCString& index);
// A call-off record (112) adds to the sums of the open group.
void AddCalloff(HeaderRun& r, const SCString& calloff, const SCString& dispo);
// Rolls the open group up into its contract position and disposition record.
void RollUp(HeaderRun& r);
// Values a surcharge or discount line (110); rewrites it when it changed.
// `line` is the record as the walk handed it out (updated in place).
void ValueSurchargeLine(HeaderRun& r, SCString& line);
// Finishes the totals and writes them into the header buffer.
void WriteHeader(HeaderRun& r);
// Automatic release decision (header field 136), mode "374".
void ReleaseCheck(HeaderRun& r);

}  // namespace hookfn::purch
