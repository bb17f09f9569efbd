// Entry function, program object and body of ORDIMP, and the exits that end
// a run or the module: LaufAbschliessen, ProgrammBeenden, ProgrammAbbrechen,
// DateifehlerMelden and SperrenAufheben.
#include "ordimp.h"

#include "frame/fields.h"
#include "runlib/mil.h"
#include "runlib/mim.h"

using namespace frame::fields;
using namespace ordimp;

SCORDIMP::SCORDIMP() { frame::ProgramConstructed(this); }

SCORDIMP::~SCORDIMP() { frame::ProgramDestroyed(this); }

void SCORDIMP::Body() {
  frame::LocalBlock blk;
  try {
    Startvorbereitung();
    EinstellungenLesen();
    StartdokumentAuswerten();
    ParametersaetzeLesen();
    // A database error on a parameter record ends the module before the
    // dialog opens.
    if (Fehlerzustand < 0) ProgrammBeenden();
    bool aussen = true;
    for (;;) {
      try {
        Dialog(aussen);
        aussen = true;
      } catch (const DialogNeustart& d) {
        aussen = d.aussen;
      }
    }
  } catch (const ProgrammEndeSignal&) {
    // the module ends; the entry destroys the object
  }
}

int ORDIMP(int applHandle) { return frame::RunEntry<SCORDIMP>(applHandle); }

void SCORDIMP::SperrenAufheben() {
  for (long satzart = 2; satzart <= 254; ++satzart) DbsUnlock(static_cast<long>(appl), satzart, 3, 0);
}

void SCORDIMP::ProgrammBeenden() {
  CLOSE();
  SperrenAufheben();
  MilClosePrinter(static_cast<long>(appl), 0);
  ListeOffen = 0;
  GV_teilnr = "";
  throw ProgrammEndeSignal{};
}

void SCORDIMP::ProgrammAbbrechen() {
  SCString abbruch = MidPadded(Listentexte, 8, 20);
  OverwriteAt(Listenkopf, 260, abbruch);
  ProgrammBeenden();
}

void SCORDIMP::LaufVerlassen() {
  if (HintergrundModus) ProgrammBeenden();
  throw DialogNeustart{true};
}

void SCORDIMP::DateifehlerMelden() {
  SCString p1 = FitLeft(STR(static_cast<double>(LaufzeitFehlernummer)) + "@", 8);
  OverwriteAt(Interaktion.sPar1, 1, p1);
  MeldungAusgeben();
  LaufzeitFehlernummer = 0;
  if (HintergrundModus) ProgrammBeenden();
  // The run is abandoned: files are closed and locks released at the
  // dialog's start.
  throw DialogNeustart{true};
}

void SCORDIMP::LaufAbschliessen() {
  const long a = static_cast<long>(appl);
  CLOSE();
  SperrenAufheben();
  Protokollstufe = GesicherteProtokollstufe;
  LaufzaehlerInMaske();
  if (!HintergrundModus && Schlussdialog == 0) {
    Dialogstatus = 5;
    Feldnummer = 1;
    Tastencode = 0;
    MimBeginDialog(a, 5, 1, 0, HilfeId2.c_str(), &Feldnummer, &Tastencode, &Auswahlantwort, nullptr, 1, 0);
    MimDestroyDialog(a, 2, 0, 0);
  }
  if (!HintergrundModus) {
    Interaktion.sMeldung = FitLeft("M" + Programmnummer + "001", 7);
    Interaktion.sPar1 = Interaktion.sPar2 = Interaktion.sPar3 = SCString(20, ' ');
    MeldungsparameterSetzen(Interaktion.sPar1, WholeNumberText(static_cast<double>(ZaehlerDateien)));
    MeldungsparameterSetzen(Interaktion.sPar2, WholeNumberText(static_cast<double>(ZaehlerSaetze)));
    MeldungsparameterSetzen(Interaktion.sPar3, WholeNumberText(static_cast<double>(ZaehlerFehler)));
    SvcTimerBox(Interaktion);
  }
  // The collected lines belong to the whole run; only rows the table holds
  // are printed.
  long zeilen = std::min(Sammelzeilen, Sammeltabelle.row_count());
  for (long z = 0; z < zeilen; ++z) {
    Endezeile = SCString(509, ' ');
    if (z == 0) Endezeile[0] = '1';
    OverwriteAt(Endezeile, 2, Sammeltabelle.row(z).get_data(0));
    MilPrint(a, 92, nullptr);
  }
  Listenstatus = MilClosePrinter(a, 0);
  ListeOffen = 0;
  if (KalkAnfrageModus || ExternModus) ProgrammBeenden();
  if (ZaehlerSaetze > 0 || ZaehlerZeilen > 0 || Befehlsstatus != 0) {
    if (HintergrundModus) ProgrammBeenden();
    throw DialogNeustart{false};
  }
  Interaktion.sMeldung = "F000047";
  if (HintergrundModus) {
    MeldungAnAufrufer();
    ProgrammBeenden();
  }
  MeldungAusgeben();
  throw DialogNeustart{true};
}
