// Entry function, program object and body of SHPLBL (start-up, new
// selection, the dialog with its label runs, program end), and the small
// helpers every procedure of the module uses.
#include "shplbl.h"

#include "frame/fields.h"
#include "frame/subframe.h"

using namespace frame::fields;

SCSHPLBL::SCSHPLBL() { frame::ProgramConstructed(this); }

SCSHPLBL::~SCSHPLBL() { frame::ProgramDestroyed(this); }

int SHPLBL(int applHandle) { return frame::RunEntry<SCSHPLBL>(applHandle); }

void SCSHPLBL::Body() {
  frame::LocalBlock blk;
  try {
    startUp();
    neueAuswahl();
    dialogSchleife();
  } catch (const ProgrammEnde&) {
  }
  // Program end: GV_teilnr as it was at the start.
  if (GV_teilnr.IsBound()) GV_teilnr = TeilNr;
}

// ---- Helpers ----

SCString SCSHPLBL::mp(long pos, long len) const { return MidPadded(Maskenpuffer, pos, len); }

void SCSHPLBL::mpSetzen(long pos, const SCString& v) { OverwriteAt(Maskenpuffer, pos, v); }

void SCSHPLBL::mpSetzen(long pos, long len, const SCString& v) { OverwriteAt(Maskenpuffer, pos, FitLeft(v, len)); }

// The value in the format, right-aligned in 22 characters; "" when the
// format refuses it.
SCString SCSHPLBL::formatiert(double wert, const SCString& format) {
  FormatAnfrage.appl = static_cast<long>(appl);
  FormatAnfrage.lModus = 1;
  FormatAnfrage.dWert = wert;
  FormatAnfrage.sFormat = format;
  if (SvcFormatValue(FormatAnfrage) != 0) return SCString();
  return FitRight(FormatAnfrage.sErgebnis, 22);
}

void SCSHPLBL::sysFehler(ULONG st) {
  SysFehlerAnfrage.appl = static_cast<long>(appl);
  SysFehlerAnfrage.lFehler = static_cast<long>(st);
  SvcSysError(SysFehlerAnfrage);
}

// A message box; the parameter is closed with "@". typ1/typ2 are the
// option fields (1, 2 ask for an answer). Returns the answer.
long SCSHPLBL::meldung(const char* key, const SCString& par1, long typ1, long typ2) {
  Interaktion.appl = static_cast<long>(appl);
  Interaktion.sMeldung = key;
  Interaktion.sPar1 = par1.GetLength() ? par1 : SCString(20, ' ');
  Interaktion.sPar2 = SCString(20, ' ');
  Interaktion.sPar3 = SCString(20, ' ');
  Interaktion.lTyp = typ1;
  Interaktion.lDefault = typ2;
  return SvcMessageBox(Interaktion);
}

void SCSHPLBL::bestaetigung(const char* key) {
  Interaktion.appl = static_cast<long>(appl);
  Interaktion.sMeldung = key;
  Interaktion.sPar1 = SCString(20, ' ');
  Interaktion.sPar2 = SCString(20, ' ');
  Interaktion.sPar3 = SCString(20, ' ');
  SvcConfirmBox(Interaktion);
}
