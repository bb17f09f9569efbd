// Entry function, program object, body and the message-parameter helper
// shared by all procedures of SLSDOC. Record fields are read and written with
// the frame's field vocabulary (frame/fields.h).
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

// ---- Message parameters ----

void SCSLSDOC::ParameterSetzen(SCString& par, const SCString& text) {
  frame::fields::OverwriteAtGrowing(par, 1, text + "@");
}
