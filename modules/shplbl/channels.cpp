// Print channels of SHPLBL: channel states, the cancelled-print check
// (F000200), the start and label forms interpreted on channels 1 and 2,
// channel errors, opening and closing, printing on/off, the cancel box and
// the error ends. PV_Kanal 2 leaves channel 1 alone.
#include "frame/fields.h"
#include "runlib/mil.h"
#include "shplbl.h"

using namespace frame::fields;

namespace {
bool vorhanden(const SCString& form) { return !IsBlank(form); }
}  // namespace

void SCSHPLBL::pvKanalLesen() { KanalVorgabe = WholeNumber(GlobalTextOrProcess("PV_Kanal", static_cast<long>(appl))); }

void SCSHPLBL::zeitSetzen() {
  if (Zeitspalte != 0) OverwriteAt(Listenpuffer, Zeitspalte, TIME().Left(5));
}

void SCSHPLBL::DruckstatusZeigen() { SvcShowPrintState(static_cast<long>(appl)); }

void SCSHPLBL::KanalstatusAbfragen() {
  const long a = static_cast<long>(appl);
  Kanal1Status = 1;
  if (KanalVorgabe != 2 && MilQueryChannelStatus(a, 1, Kanal1Status, Kanal1Fehler) != 0)
    SvcMilasError(a, 1, Kanal1Fehler.c_str());
  Kanal2Status = 2;
  if (MilQueryChannelStatus(a, 2, Kanal2Status, Kanal2Fehler) != 0) SvcMilasError(a, 2, Kanal2Fehler.c_str());
}

void SCSHPLBL::AbbruchPruefen() {
  KanalRc = 0;
  KanalstatusAbfragen();
  if (Kanal1Status < 3) return;
  KanalRc = 99;
  GV_print = 0;
  DruckstatusZeigen();
  Meldungsantwort = meldung("F000200");
  if (Meldungsantwort == -1) Fehlerende();
}

// Interprets a form on channel 1 (unless PV_Kanal is 2) and on channel 2
// (channel 2 only while its state is at most `grenze2`).
void SCSHPLBL::FormInterpretieren(const SCString& form, bool nurOffen) {
  const long a = static_cast<long>(appl);
  const SCString text = TrimBlanksRight(form);
  Form1Laenge = form.GetLength();
  Form2Laenge = 0;
  if (KanalVorgabe != 2 && vorhanden(form)) {
    KanalRc = MilInterpret(a, 1, text.c_str(), Kanal1Fehler);
    if (KanalRc != 0) {
      Kanal1FehlerMelden();
      Fehlerende();
    }
  }
  if (Kanal2Status > (nurOffen ? 1 : 2)) return;
  if (vorhanden(form)) {
    KanalRc = MilInterpret(a, 2, text.c_str(), Kanal2Fehler);
    if (KanalRc != 0) Kanal2FehlerMelden();
  }
}

void SCSHPLBL::StartformInterpretieren() {
  AbbruchPruefen();
  if (KanalRc != 0) Fehlerende();
  FormInterpretieren(Startform, false);
}

void SCSHPLBL::Kanal1FehlerMelden() {
  const long a = static_cast<long>(appl);
  if (Kanal1Fehler.str().empty() || KanalRc == 99)
    SvcMilasError(a, 1, KanalRc);
  else
    SvcMilasError(a, 1, Kanal1Fehler.c_str());
  if (KanalRc == 77) OverwriteAt(Listenpuffer, Abbruchtextspalte, MidPadded(Listentexte, 8, 20));
  KanalstatusAbfragen();
  if (Kanal1Status < 2) MilCloseChannel(a, 1, Kanal1Fehler);
  KanalRc = 99;
  GV_print = 0;
  DruckstatusZeigen();
}

void SCSHPLBL::Kanal2FehlerMelden() {
  const long a = static_cast<long>(appl);
  if (Kanal2Fehler.str().empty() || KanalRc == 99)
    SvcMilasError(a, 2, KanalRc);
  else
    SvcMilasError(a, 2, Kanal2Fehler.c_str());
  if (KanalRc == 77) OverwriteAt(Listenpuffer, Abbruchtextspalte, MidPadded(Listentexte, 8, 20));
  KanalstatusAbfragen();
  if (Kanal2Status < 2) MilCloseChannel(a, 2, Kanal2Fehler);
  KanalRc = 2;
  if (KanalVorgabe == 2) return;
  long flag = 0;
  if (MilToggleChannel(a, 2, flag, Kanal2Fehler) != 0) {
    SvcMilasError(a, 2, Kanal2Fehler.c_str());
  } else if (flag != 0) {
    if (MilToggleChannel(a, 2, flag, Kanal2Fehler) != 0)
      SvcMilasError(a, 2, Kanal2Fehler.c_str());
    else
      KanalRc = flag;
  }
}

void SCSHPLBL::KanaeleOeffnen() {
  const long a = static_cast<long>(appl);
  pvKanalLesen();
  KanalRc = 0;
  if (DruckAktiv == 0) return;
  AbbruchPruefen();
  if (KanalRc != 0) Fehlerende();
  if (KanalVorgabe != 2 && Kanal1Status != 2) MilCloseChannel(a, 1, Kanal1Fehler);
  if (Kanal2Status <= 1) MilCloseChannel(a, 2, Kanal2Fehler);
  StartformInterpretieren();
  if (KanalVorgabe != 2) {
    KanalRc = MilOpenChannel(a, 1, Kanal1Fehler);
    if (KanalRc == 0) {
      SvcDestroyCancelBox(a);
      KanalRc = MilOpenScreenFrame(a, 1, Kanal1Fehler, Bildschirmausgabe);
    }
    if (KanalRc != 0) {
      Kanal1FehlerMelden();
      Fehlerende();
    }
  }
  if (Kanal2Status != 2) return;
  KanalRc = MilOpenChannel(a, 2, Kanal2Fehler);
  if (KanalRc != 0) Kanal2FehlerMelden();
}

void SCSHPLBL::EinheitDrucken() {
  pvKanalLesen();
  zeitSetzen();
  AbbruchPruefen();
  if (KanalRc != 0) Fehlerende();
  if (Kanal1Status > 1 && KanalVorgabe != 2) {
    KanalRc = 87;
    Kanal1FehlerMelden();
    Fehlerende();
  }
  FormInterpretieren(Etikettform, true);
}

void SCSHPLBL::KanaeleSchliessen() {
  const long a = static_cast<long>(appl);
  pvKanalLesen();
  zeitSetzen();
  KanalRc = 0;
  KanalstatusAbfragen();
  if (Kanal1Status >= 3) {
    // A cancelled print is reported here too; closing goes on.
    GV_print = 0;
    DruckstatusZeigen();
    if (meldung("F000200") == -1) Meldungsantwort = -1;
  }
  if (Kanal2Status <= 1) MilCloseChannel(a, 2, Kanal2Fehler);
  KanalRc = 0;
  if (Kanal1Status > 1 || KanalVorgabe == 2) return;
  MilCloseChannel(a, 1, Kanal1Fehler);
}

void SCSHPLBL::DruckUmschalten() {
  pvKanalLesen();
  KanalRc = 0;
  GV_print = 1 - GV_print.Get();
  DruckstatusZeigen();
  if (GV_print.Get() == 1)
    AbbruchPruefen();
  else
    KanaeleSchliessen();
}

void SCSHPLBL::AbbruchboxPruefen() {
  Abbruch = 0;
  AbbruchBox.appl = static_cast<long>(appl);
  AbbruchBox.lAbbruch = 0;
  SvcCancelBox(AbbruchBox);
  if (AbbruchBox.lAbbruch == 0) return;
  pvKanalLesen();
  Meldungsantwort = 1;
  Abbruch = 1;
  GV_print = 0;
  DruckstatusZeigen();
  OverwriteAt(Listenpuffer, Abbruchtextspalte, MidPadded(Listentexte, 8, 20));
  KanaeleSchliessen();
}

void SCSHPLBL::Systemfehlerende(ULONG status) {
  sysFehler(status);
  Fehlerende();
}

void SCSHPLBL::Maskenfehlerende() {
  SvcMimError(static_cast<long>(appl));
  Fehlerende();
}

// The cancel text into the list buffer, channels closed, program end.
void SCSHPLBL::Fehlerende() {
  static thread_local bool imFehlerende = false;
  if (!imFehlerende) {
    imFehlerende = true;
    OverwriteAt(Listenpuffer, 240, MidPadded(Listentexte, 8, 20));
    try {
      KanaeleSchliessen();
    } catch (const ProgrammEnde&) {
    }
    imFehlerende = false;
  }
  throw ProgrammEnde{};
}
