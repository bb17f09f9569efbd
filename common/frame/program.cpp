// The running-program-object pointer of the module.
#include "frame/program.h"

namespace frame {

namespace {
_iSCB2C* gRunning = nullptr;
}

_iSCB2C* RunningProgram() { return gRunning; }

void ProgramConstructed(_iSCB2C* prog) {
  gRunning = prog;
  prog->selfWord = prog;
}

void ProgramDestroyed(_iSCB2C* prog) {
  if (gRunning == prog) gRunning = nullptr;
}

}  // namespace frame
