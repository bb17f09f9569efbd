// Entry function, program object, body and the field helpers shared by all
// procedures of SLSDOC.
#include "slsdoc.h"

SCSLSDOC::SCSLSDOC() { frame::ProgramConstructed(this); }

SCSLSDOC::~SCSLSDOC() { frame::ProgramDestroyed(this); }

void SCSLSDOC::Body() {
  frame::LocalBlock blk;
  StandardGlobaleBinden();
  VbVariablenInit();
  VbStartKonfig();
  // A failed start-up ends the module here; the main dialog follows the
  // start-up once it is built.
}

int SLSDOC(int applHandle) { return frame::RunEntry<SCSLSDOC>(applHandle); }

// ---- Field helpers ----

SCString SCSLSDOC::Feld(const SCString& satz, long satzart, long feld) const {
  return MID(satz, DDp(satzart, feld), DDl(satzart, feld));
}

void SCSLSDOC::FeldSetzen(SCString& satz, long satzart, long feld, const SCString& wert) {
  long pos = DDp(satzart, feld);
  long len = DDl(satzart, feld);
  if (satz.GetLength() < pos + len - 1) satz.GetBuffer(pos + len - 1);  // grow with blanks
  SCString v = wert;
  if (v.GetLength() < len) v += SPACE(len - v.GetLength());
  MID(satz, pos, len) = v;
}

SCString SCSLSDOC::LeerSatz(long satzart) { return SPACE(SvcQueryRecordLen(satzart)); }

void SCSLSDOC::ParameterSetzen(SCString& par, const SCString& text) {
  SCString v = text + "@";
  if (v.GetLength() >= par.GetLength()) par = v;
  else MID(par, 1, v.GetLength()) = v;
}
