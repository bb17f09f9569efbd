// Entry function and program object of SLSDOC.
#include "slsdoc.h"

SCSLSDOC* pSLSDOC = nullptr;

SCSLSDOC::SCSLSDOC() {
  pSLSDOC = this;
  selfWord = this;
}

SCSLSDOC::~SCSLSDOC() { pSLSDOC = nullptr; }

void SCSLSDOC::Body() {
  GV_modul.Use("GV_modul", static_cast<long>(appl));
  GV_datum.Use("GV_datum", static_cast<long>(appl));
  GV_menue.Use("GV_menue", static_cast<long>(appl));
}

int SLSDOC(int applHandle) {
  SCSLSDOC prog;
  prog.appl = static_cast<unsigned long>(applHandle);
  if (!prog.IsReady()) return 0;
  try {
    prog.Body();
  } catch (const rt::RuntimeEscape&) {
    // fatal error or program end: the object is destroyed on the way out
  }
  return 0;
}
