// Entry function, program object, body and the field helpers shared by all
// procedures of SLSDOC.
#include "slsdoc.h"

#include "frame/fields.h"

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

// Own rule: clipped at the record's end (not blank-padded to the field's
// length like frame::fields::FieldText).
SCString SCSLSDOC::Feld(const SCString& satz, long satzart, long feld) const {
  return MID(satz, DDp(satzart, feld), DDl(satzart, feld));
}

void SCSLSDOC::FeldSetzen(SCString& satz, long satzart, long feld, const SCString& wert) {
  frame::fields::PutField(satz.str(), satzart, feld, wert.str());
}

SCString SCSLSDOC::LeerSatz(long satzart) { return frame::fields::BlankRecord(satzart); }

bool SCSLSDOC::Leer(const SCString& text) { return frame::fields::IsBlank(text.str()); }

void SCSLSDOC::ParameterSetzen(SCString& par, const SCString& text) {
  SCString v = text + "@";
  if (v.GetLength() >= par.GetLength()) par = v;
  else MID(par, 1, v.GetLength()) = v;
}
