// Binding of the standard global variables (see standard_globals.h).
#include "frame/standard_globals.h"

namespace frame {

void StandardGlobals::BindStandardGlobals(long a) {
  GV_modul.Use("GV_modul", a);
  GV_vers.Use("GV_vers", a);
  GV_abfrtab.Use("GV_abfrtab", 0);
  GV_firma.Use("GV_firma", 0);
  GV_datum.Use("GV_datum", a);
  GV_woche.Use("GV_woche", a);
  GV_menue.Use("GV_menue", a);
  GV_loginname.Use("GV_loginname", 0);
  GV_bukennz.Use("GV_bukennz", 0);
  GV_teilnr.Use("GV_teilnr", 0);
  GV_rest.Use("GV_rest", 0);
  GV_mwistat1.Use("GV_mwistat1", 0);
  GV_mwistat2.Use("GV_mwistat2", 0);
  GV_mwi.Use("GV_mwi", 0);
  GV_arbzeit.Use("GV_arbzeit", 0);
  GV_sms.Use("GV_sms", 0);
  GV_divers.Use("GV_divers", 0);
  GV_mostpp.Use("GV_mostpp", a);
  GV_mostmdd.Use("GV_mostmdd", a);
  GV_mostfeld.Use("GV_mostfeld", a);
  GV_print.Use("GV_print", a);
  GV_auskeing.Use("GV_auskeing", a);
  GV_termin.Use("GV_termin", a);
  GV_lwkz.Use("GV_lwkz", 0);
  GV_sbkurz.Use("GV_sbkurz", 0);
  GV_datumProzess.Use("GV_datum", 0);
  GV_wocheProzess.Use("GV_woche", 0);
  GV_terminProzess.Use("GV_termin", 0);
  GV_SYS_ServiceRequired.Use("GV_SYS_ServiceRequired", a);
  GV_SYS_ServiceVersion.Use("GV_SYS_ServiceVersion", a);
}

}  // namespace frame
