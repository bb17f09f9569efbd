// The program frame every module repeats: one program object per run, built
// on the entry function's stack, plus the module's pointer to the running
// program object.
//
// A module's program object derives from _iSCB2C; its constructor body calls
// ProgramConstructed(this) after all members are built and its destructor
// body calls ProgramDestroyed(this) before they are torn down. The entry
// function is then one line: `return frame::RunEntry<SCMODULE>(appl);`.
//
// This library is linked statically into each module with hidden visibility,
// so every module has its own running-program pointer.
#pragma once
#include "runlib/appl.h"
#include "runlib/b2c.h"

namespace frame {

// The running program object of this module, null between runs.
_iSCB2C* RunningProgram();
template <class Program>
Program* Running() {
  return static_cast<Program*>(RunningProgram());
}

// Called at the end of the program object's constructor: sets the running
// program pointer and writes the object's address into the base word.
void ProgramConstructed(_iSCB2C* prog);
// Called first in the program object's destructor: clears the pointer.
void ProgramDestroyed(_iSCB2C* prog);

// Entry pattern: build the object, store the handle, skip the body when the
// runtime is not ready, run Body() and catch the runtime's escape (fatal
// error or program END) so the object is destroyed on every way out; a fatal
// escape is noted on the application (rt::ApplNoteEscape) for the host.
// Always returns 0.
template <class Program>
int RunEntry(int applHandle) {
  Program prog;
  prog.appl = static_cast<unsigned long>(applHandle);
  if (!prog.IsReady()) return 0;
  try {
    prog.Body();
  } catch (const rt::RuntimeEscape& e) {
    // the runtime left the body; the object is destroyed below
    rt::ApplNoteEscape(applHandle, e);
  }
  return 0;
}

}  // namespace frame
