// Entry function, program object, the body with its phases (start-up,
// selection defaults, selection dialog, list runs, program end) and the
// small helpers every procedure of DOCLST uses.
#include "doclst.h"

#include "frame/fields.h"
#include "frame/subframe.h"

using namespace frame::fields;

SCDOCLST::SCDOCLST() { frame::ProgramConstructed(this); }

SCDOCLST::~SCDOCLST() { frame::ProgramDestroyed(this); }

int DOCLST(int applHandle) { return frame::RunEntry<SCDOCLST>(applHandle); }

void SCDOCLST::Body() {
  frame::LocalBlock blk;
  try {
    if (startUp()) {
      selektionZuruecksetzen();
      for (;;) {
        dialogLauf();  // returns when a list run starts
        try {
          druckLauf();
        } catch (const StoppAusgang&) {
          kanaeleSchliessen();  // the cancel exit: back to the selection
        }
      }
    }
  } catch (const ProgrammEnde&) {
  } catch (const AbbruchAusgang&) {
  }
  programmEnde();
}

// End of the program: the cancelled text in the page header, channels
// closed, GV_teilnr as it was at the start.
void SCDOCLST::programmEnde() {
  if (listenZeile.GetLength() >= spalteAbbruch + 19) OverwriteAt(listenZeile, spalteAbbruch, MidPadded(druckTexte, 8, 20));
  if (GV_teilnr.IsBound()) {
    try {
      kanaeleSchliessen();
    } catch (const AbbruchAusgang&) {
    }
    GV_teilnr = teilNrStart;
  }
}

// ---- Helpers ----

SCString SCDOCLST::mp(long pos, long len) const { return MidPadded(maskenPuffer, pos, len); }

void SCDOCLST::mpSetzen(long pos, const SCString& v) { OverwriteAt(maskenPuffer, pos, v); }

void SCDOCLST::mpSetzen(long pos, long len, const SCString& v) { OverwriteAt(maskenPuffer, pos, FitLeft(v, len)); }

SCString SCDOCLST::kf(long feld) const { return FieldText(kopfSatz, 38, feld); }

bool SCDOCLST::kopfLeer(long feld) const {
  const SCString t = kf(feld);
  return IsBlank(t) || t == FitRight(FmtQueryULow(DDf(38, feld)), DDl(38, feld));
}

SCString SCDOCLST::heimWaehrung(long len) const { return MidPadded(restText, 33, len); }

void SCDOCLST::sysFehler(ULONG st) {
  SysFehlerAnfrage.appl = static_cast<long>(appl);
  SysFehlerAnfrage.lFehler = static_cast<long>(st);
  SvcSysError(SysFehlerAnfrage);
}

void SCDOCLST::meldung(const char* key, const SCString& p1, const SCString& p2) {
  Interaktion.appl = static_cast<long>(appl);
  Interaktion.sMeldung = key;
  Interaktion.sPar1 = p1.GetLength() ? p1 + "@" : SCString(20, ' ');
  Interaktion.sPar2 = p2.GetLength() ? p2 + "@" : SCString(20, ' ');
  Interaktion.sPar3 = SCString(20, ' ');
  Interaktion.lTyp = 0;
  Interaktion.lDefault = 0;
  SvcMessageBox(Interaktion);
}

void SCDOCLST::bestaetigung(const char* key) {
  Interaktion.appl = static_cast<long>(appl);
  Interaktion.sMeldung = key;
  Interaktion.sPar1 = SCString(20, ' ');
  Interaktion.sPar2 = SCString(20, ' ');
  Interaktion.sPar3 = SCString(20, ' ');
  SvcConfirmBox(Interaktion);
}
