// Header mask and button states of the main dialog: entry-field flags of
// single fields, the header group, register pages and buttons by the
// invoice's state and kind, the position registers, the summary entry and
// the header tax fields. Each switch remembers what it last did and calls
// the runtime only on a change.
#include <string>

#include "frame/fields.h"
#include "purinv.h"
#include "runlib/gui.h"
#include "runlib/mim.h"
#include "runlib/svc.h"

namespace ff = frame::fields;

long SCPURINV::setFeldFlag2(long teil, long feld) { return MimEntryFieldFlag(ApplHandle(), teil, 2, feld, 1); }
long SCPURINV::setFeldFlag1(long teil, long feld) { return MimEntryFieldFlag(ApplHandle(), teil, 1, feld, 1); }
long SCPURINV::setFeldFlag1Wert2(long teil, long feld) { return MimEntryFieldFlag(ApplHandle(), teil, 1, feld, 2); }
long SCPURINV::resetFeldFlag1(long teil, long feld) { return MimEntryFieldFlag(ApplHandle(), teil, 1, feld, 0); }

long SCPURINV::prepFeldFlag(long teil, long feld) {
  long aus = 0;
  return MimPrepareEntryFieldFlag(ApplHandle(), teil, feld, 1, &aus) == teil ? 1 : 0;
}

long SCPURINV::setWBKenn(long flag, long wert) {
  char kz = 'N';
  if (anzModus == 0) kz = flag != 0 ? 'W' : 'B';
  else if (anzModus == 2) kz = wert == 0 ? 'B' : wert == 1 ? 'W' : 'N';
  ff::OverwriteAt(dd255satz, 327, SCString(1, kz));
  return kz == 'B' ? 0 : kz == 'W' ? 1 : 2;
}

void SCPURINV::Feld125083EinAus(const SCString& modus) {
  if (modus == "EIN") setFeldFlag2(1, 125083);
  else setFeldFlag1(1, 125083);
}

void SCPURINV::DialogKopfEinAus() {
  const long a = ApplHandle();
  if (kopfGruppeEin) {
    GuiControlDisable(a, "PURINV_1", "PURINV_1_KOPF");
    kopfGruppeEin = 0;
    return;
  }
  GuiControlEnable(a, "PURINV_1", "PURINV_1_KOPF");
  kopfGruppeEin = 1;
  if (!eingabeEin) DialogKopfButtons("ohne Test");
  Feld125083EinAus("EIN");
  DialogKopfRegisterAus("");
}

void SCPURINV::DialogKopfRegisterAus(const SCString& modus) {
  const long a = ApplHandle();
  GuiControlEnable(a, "PURINV_1", "PB_BBUEB");
  const bool anz = modus == "Anzahlung" && anzModus == 1;
  for (long seite = anz ? 1 : 0; seite <= (anz ? 3 : 5); ++seite) GuiControlDisableRegister(a, "PURINV_1_REG", seite);
  if (modus != "Anzahlung") eingabeEin = 0;
  else if (anzModus == 1) Feld125083EinAus("AUS");
}

void SCPURINV::DialogKopfButtons(const SCString& modus) {
  const long a = ApplHandle();
  const char* m = "PURINV_1";
  const bool offen = ff::IsBlank(getS(125, 1)) && getS(125, 7) < SCString("40");
  const bool editierbar = offen || modus == "ohne Test";
  if (editierbar) {
    long von = 0, bis = 5;
    if (modus == "Anzahlung weg") {
      eingabeEin = 0;
      von = 1, bis = 3;
      if (anzModus == 0) GuiControlDisable(a, m, "PB_DETA");
      if (anzModus != 1) Feld125083EinAus("EIN");
    }
    if (!eingabeEin) {
      for (long s = von; s <= bis; ++s)
        if (!(anzModus == 1 && s >= 1 && s <= 3)) GuiControlEnableRegister(a, "PURINV_1_REG", s);
      if (anzModus == 0 || anzANZ("") == 0) GuiControlDisable(a, m, "PB_DETA");
      else GuiControlEnable(a, m, "PB_DETA");
      if (offen) GuiControlEnable(a, m, "PB_DELALL");
      if (anzModus == 1) Feld125083EinAus("AUS");
      bool kurs = ff::TrimBlanks(getS(125, 18)) != ff::TrimBlanks(lwkz) && (getL(106, 48) != 0 || einRechDatKurs);
      if (kurs) setFeldFlag2(1, 125019);
      else setFeldFlag1(1, 125019);
      if (STL_REM.row_count() == 0 && ANZ.row_count() == 0) GuiControlDisable(a, m, "PB_BBUEB");
      eingabeEin = 1;
    }
  } else if (eingabeEin) {
    DialogKopfRegisterAus("");
  }
  DialogKopfSteuerEinAus("EIN/AUS");
  if (eingabeEin && modus == "Anzahlung" && anzModus == 1) DialogKopfRegisterAus("Anzahlung");
  if (!eingabeEin) {
    for (int i = 1; i <= 6; ++i) {
      GuiControlEnable(a, m, ("PB_CANCEL" + std::to_string(i)).c_str());
      GuiControlEnable(a, m, ("PB_OK" + std::to_string(i)).c_str());
    }
    if (anzModus != 0 && ANZ.row_count() > 0) GuiControlEnable(a, m, "PB_DETA");
    GuiControlEnable(a, m, "PB_MEMO");
    GuiControlEnable(a, m, "PB_DET4");
    if (anzModus != 1)
      for (const char* b : {"PB_DETP", "PB_DETF", "PB_DETV", "PB_DETZ", "PB_SUMM"}) GuiControlEnable(a, m, b);
    for (long f : {31L, 61L, 98L}) setFeldFlag2(1, f);
    GuiControlEnable(a, m, "PURINV_1_BEST");
    setFeldFlag2(1, 99);
    GuiControlEnable(a, m, "PURINV_1_LIEF");
    for (long f : {125005L, 125006L, 125015L, 125025L, 125026L, 125030L, 125031L}) setFeldFlag2(1, f);
    if (getS(125, 7) < SCString("60")) {
      if (getS(125, 7) < SCString("40") && (STL_REM.row_count() > 0 || ANZ.row_count() > 0))
        GuiControlEnable(a, m, "PB_BBUEB");
      setFeldFlag2(1, 125001);
      setFeldFlag2(1, 125007);
    }
  }
}

void SCPURINV::EingabeFelderEinAus(const SCString& modus) {
  for (long f : {527L, 128531L, 128551L, 128604L, 128601L}) {
    if (modus == "nichtEingabe") {
      setFeldFlag1(1, f);
    } else if (modus == "nichtEingabeVorDia") {
      if (!prepFeldFlag(dialogTeil, f)) SvcMimError(ApplHandle());
    } else {
      setFeldFlag2(1, f);
    }
  }
}

void SCPURINV::DialogPosButtons() {
  const long a = ApplHandle();
  const bool offen = ff::IsBlank(getS(128, 1)) && getS(128, 2) < SCString("40");
  if (offen && !posRegisterEin) {
    for (long s = 0; s <= 2; ++s) GuiControlEnableRegister(a, "PURINV_21_REG", s);
    GuiControlEnable(a, "PURINV_21", "PB_GEPR");
    posRegisterEin = 1;
  } else if (!offen && posRegisterEin) {
    for (long s = 0; s <= 2; ++s) GuiControlDisableRegister(a, "PURINV_21_REG", s);
    GuiControlDisable(a, "PURINV_21", "PB_GEPR");
    posRegisterEin = 0;
  }
  if (posRegisterEin) {
    if (einMultiSteuer) setFeldFlag2(2, 128020);
    else setFeldFlag1(2, 128020);
  } else {
    GuiControlEnable(a, "PURINV_21", "PB_MEMO");
    setFeldFlag2(2, 71);
    if (getS(128, 2) < SCString("60")) {
      setFeldFlag2(2, 128001);
      setFeldFlag2(2, 128002);
    }
  }
}

void SCPURINV::DialogSummeEinAus() {
  const long a = ApplHandle();
  if (getS(125, 7) < SCString("40")) {
    if (!summeEin) {
      GuiControlEnable(a, "PURINV_90", "PURINV_90_EING");
      summeEin = 1;
    }
  } else if (summeEin) {
    GuiControlDisable(a, "PURINV_90", "PURINV_90_EING");
    summeEin = 0;
  }
}

void SCPURINV::DialogKopfSteuerEinAus(const SCString&) {
  if (GV_mostpp.Get() == 0) return;
  const bool aus = GV_mostpp.Get() < 2 || MuSt.row_count() < 2 || ff::CharAt(dd255satz, 305) == '*' ||
                   getS(125, 7) >= SCString("40");
  const long felder[] = {2, 3, 4, 125028, 125023};
  if (aus) {
    if (kopfSteuerEin == 1) {
      for (long f : felder) setFeldFlag1(1, f);
      kopfSteuerEin = 0;
    }
  } else if (kopfSteuerEin == 0 && summeEin) {
    for (long f : felder) setFeldFlag2(1, f);
    kopfSteuerEin = 1;
  }
}
