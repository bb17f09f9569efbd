// The standard global variables every module binds at start-up, in the
// order the modules bind them: the application's own (module, version,
// dates, menu, list settings, service flags) and the process-wide ones
// (query table, company, login, posting letters, switches, the process's
// date, week and term). A program object derives from StandardGlobals and
// calls BindStandardGlobals once it knows its application handle.
#pragma once
#include "runlib/globals.h"

namespace frame {

struct StandardGlobals {
  SCGlbVarSTRING GV_modul, GV_vers, GV_abfrtab, GV_firma, GV_datum, GV_woche, GV_menue, GV_loginname, GV_bukennz,
      GV_teilnr, GV_rest, GV_mwistat1, GV_mwistat2, GV_mwi, GV_arbzeit, GV_sms, GV_divers;
  SCGlbVarLONG GV_mostpp;
  SCGlbVarSTRING GV_mostmdd;
  SCGlbVarLONG GV_mostfeld, GV_print, GV_auskeing;
  SCGlbVarSTRING GV_termin, GV_lwkz, GV_sbkurz;
  // The process-wide date, week and term beside the application's own.
  SCGlbVarSTRING GV_datumProzess, GV_wocheProzess, GV_terminProzess;
  SCGlbVarLONG GV_SYS_ServiceRequired;
  SCGlbVarSTRING GV_SYS_ServiceVersion;

  // Binds every variable above (the application's own with appl, the
  // process-wide ones with 0).
  void BindStandardGlobals(long appl);
};

}  // namespace frame
