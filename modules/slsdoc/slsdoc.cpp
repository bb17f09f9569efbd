// Program object (constructor, destructor) and the message-parameter helper
// shared by all procedures of SLSDOC; the entry function and the body are in
// dialog.cpp. Record fields are read and written with
// the frame's field vocabulary (frame/fields.h).
#include "slsdoc.h"

#include "frame/fields.h"

SCSLSDOC::SCSLSDOC() { frame::ProgramConstructed(this); }

SCSLSDOC::~SCSLSDOC() { frame::ProgramDestroyed(this); }

// ---- Message parameters ----

void SCSLSDOC::ParameterSetzen(SCString& par, const SCString& text) {
  frame::fields::OverwriteAtGrowing(par, 1, text + "@");
}
