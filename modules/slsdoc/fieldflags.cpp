// Mask field and dialog helpers: the entry flags of mask fields (editable,
// read-only, marked), the configured field locks of positions and headers,
// the required header fields, beginning a dialog on the current mask and
// saving the global mask position.
#include "frame/fields.h"
#include "runlib/fmt.h"
#include "runlib/gui.h"
#include "runlib/mim.h"
#include "slsdoc.h"

using namespace frame::fields;

void SCSLSDOC::FeldFlagSetzen() {
  FfDialog = MimEntryFieldFlag(static_cast<long>(appl), FfDialog, FfWert, FfFeld, FfModus, &FfModus);
}

void SCSLSDOC::FeldFlagVorbereiten() {
  VfDialog = MimPrepareEntryFieldFlag(static_cast<long>(appl), VfDialog, VfFeld, VfWert, &VfWert);
}

void SCSLSDOC::PosFeldflagsVorbereiten(long dialog) {
  frame::LocalBlock blk;
  if (!PositionVorhanden) {
    if (ZeilenArt == 7) {
      for (long feld : {1028L, 1142L, 1146L, 1156L, 1157L}) {
        VfDialog = dialog;
        VfFeld = feld;
        VfWert = 1;
        FeldFlagVorbereiten();
      }
      if (METALLZUS != 4) {
        VfDialog = dialog;
        VfFeld = 2001;
        VfWert = 1;
        FeldFlagVorbereiten();
      }
    }
    return;
  }
  if ((ZeilenArt == 4 || ZeilenArt == 5) && MID(FieldTextIfDefined(DispoSatz, rtype::DISPOSATZ, 3), 6, 1) == "1") {
    for (long i = 1; i <= 29 && MBPLOCKEDFIELDS[i] != 0; ++i) {
      VfDialog = dialog;
      VfFeld = MBPLOCKEDFIELDS[i];
      VfWert = 1;
      FeldFlagVorbereiten();
    }
  }
}

void SCSLSDOC::TeilabhaengigeFelderSperren(long art, long dialog) {
  frame::LocalBlock blk;
  if (ZeilenArt < 4 || ZeilenArt > 6 || SperrePreisFeldD6 == 0) return;
  SCString wert = TrimBlanksRight(FieldTextIfDefined(TeilSatz, rtype::TEILESTAMM, SperrePreisFeldD6));
  long flag = wert == SperrePreisFeldwert ? 2 : 1;
  for (long feld : {23L, 25L, 137L, 139L}) {
    if (art == 2) {
      if (flag == 2) return;
      VfDialog = dialog;
      VfFeld = feld;
      VfWert = 1;
      FeldFlagVorbereiten();
    } else {
      FfDialog = dialog;
      FfWert = 1;
      FfFeld = feld;
      FfModus = flag;
      FeldFlagSetzen();
    }
  }
}

void SCSLSDOC::KopfFelderFreigeben() {
  frame::LocalBlock blk;
  long flag = 1;
  if (MID(Zustandscode, 2, 1) == MID(RestKennungen, 28, 1)) {
    flag = BelegVorhanden ? 1 : 0;
    if (IsBlank(MID(FieldTextIfDefined(KopfSatz, KopfSatzart, 66), 1, 3))) flag = 2;
  }
  VfDialog = 2;
  VfFeld = 66;
  VfWert = flag;
  FeldFlagVorbereiten();
  if (MID(Zustandscode, 2, 1) != MID(RestKennungen, 29, 1)) {
    VfDialog = 2;
    VfFeld = 102;
    VfWert = 1;
    FeldFlagVorbereiten();
  }
}

void SCSLSDOC::EingabeSperrePosFelder() {
  frame::LocalBlock blk;
  FfDialog = 1;
  FfWert = 1;
  FfFeld = 23;
  FfModus = 2;
  FeldFlagSetzen();
  Feld23Gesperrt = WAHR;
  FfDialog = 1;
  FfWert = 1;
  FfFeld = 25;
  FfModus = 2;
  FeldFlagSetzen();
  Feld25Gesperrt = WAHR;
  TeilabhaengigeFelderSperren(1, 1);
}

long SCSLSDOC::EingabeFeldFlagAbfragen(long dialog) {
  FeldGesperrt = 1;
  long flag = 0;
  long status = MimEntryFieldFlag(static_cast<long>(appl), dialog, 0, FeldNr, 2, &flag);
  if (EreignisCode == 0 && flag != 2) FeldGesperrt = 0;
  return status;
}

void SCSLSDOC::DialogBeginnen() {
  DbStatus = MimBeginDialog(static_cast<long>(appl), DbStatus, FeldNr, EreignisCode, MaskenName.c_str(), &FeldNr,
                            &EreignisCode, &F3Auswahl, nullptr, 1, 0);
}

void SCSLSDOC::VerfuegbarkeitBeiFeld() {
  if (VorigesFeld != 122) return;
  if ((PositionVorhanden && VRFAUTOAEND[1]) || (!PositionVorhanden && VRFAUTOERF[1])) VerfuegbarkeitPruefen(2);
}

void SCSLSDOC::GlobalwertSichern() { MostppGesichert = GV_mostpp.Get(); }

void SCSLSDOC::GlobalwertWiederherstellen() {
  GV_mostpp = MostppGesichert;
  GV_mostfeld = 0;
}

// ---- Required header fields ----

namespace {
// The text of mask field `feld` of the open mask `maske`, read where the
// mask definition puts it, with the format of its dictionary field (empty
// when the definition names a position instead). False when the mask or
// field is not defined.
bool MaskenfeldLesen(long appl, const SCString& maske, long feld, SCString* puffer[], const long nummern[], int n,
                     SCString& text, SCString& format) {
  const rt::MaskDef* def = rt::FindMask(appl, maske.c_str());
  if (!def || !def->error.empty()) return false;
  auto it = def->fields.find(feld);
  if (it == def->fields.end()) return false;
  const rt::MaskField& f = it->second;
  const SCString* quelle = nullptr;
  for (int i = 0; i < n; ++i)
    if (nummern[i] == f.buffer) quelle = puffer[i];
  if (!quelle) return false;
  if (f.pos > 0) {
    text = MidPadded(*quelle, f.pos, f.len);
    format = SCString();
  } else {
    long rt = f.rt ? f.rt : (f.buffer < 1000 ? f.buffer : f.buffer % 1000);
    text = MidPadded(*quelle, DDp(rt, f.rtField), DDl(rt, f.rtField));
    format = DDf(rt, f.rtField);
  }
  return true;
}
}  // namespace

long SCSLSDOC::PflichtfelderPruefen(long art, long feld) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  long rahmen = 0;
  GuiApplQueryFocusFrame(a, &rahmen);
  const long mostpp = GV_mostpp.Get();
  if (BelegVorhanden || mostpp < 1 || mostpp > 3) return 0;
  auto seite = [&](long z) {
    long art9 = PflichtfeldTabelle[z][2];
    return mostpp == 1 ? art9 == 9 : art9 == 1 || art9 == 2;
  };
  const long dialog = mostpp == 1 ? 1 : 2;
  if (art == 2) {
    for (long z = 1; z <= 30 && PflichtfeldTabelle[z][1] != 0; ++z) {
      if (!seite(z) || PflichtfeldTabelle[z][1] != feld) continue;
      if (PflichtfeldTabelle[z][4] != 1) {
        PflichtfeldTabelle[z][3] = 1;
        return 0;
      }
      PflichtfeldTabelle[z][3] = 0;
      // The entry buffer of the field is found through the mask definition
      // of the open mask (the headless stand-in of the focused frame's
      // current buffer).
      SCString* puffer[] = {&KopfSatz, &Maskenpuffer, &Maskenpuffer2};
      const long nummern[] = {38, 2, 202};
      SCString text, format;
      const SCString& maske = mostpp == 1 ? MaskeKopf1 : mostpp == 2 ? MaskeKopf2 : MaskeKopf3;
      if (!MaskenfeldLesen(a, maske, feld, puffer, nummern, 3, text, format)) {
        PflichtfeldTabelle[z][3] = 1;
        return 0;
      }
      text = TrimBlanks(text);
      if (text.IsEmpty()) return 10;
      if (format.IsEmpty() || MID(format, 1, 1) == "C") {
        PflichtfeldTabelle[z][3] = 1;
        return 0;
      }
      SCString leer;
      FmtQueryULow(leer, format);
      if (TrimBlanks(leer) == text) return 10;
      PflichtfeldTabelle[z][3] = 1;
      return 0;
    }
    return 0;
  }
  for (long z = 1; z <= 30 && PflichtfeldTabelle[z][1] != 0; ++z) {
    if (!seite(z) || PflichtfeldTabelle[z][3] != 0) continue;
    long seitenArt = PflichtfeldTabelle[z][2];
    if (art == 1) return seitenArt;
    for (long y = z; y <= 30 && PflichtfeldTabelle[y][1] != 0; ++y) {
      if (!seite(y) || PflichtfeldTabelle[y][3] != 0) continue;
      long vorher = 0;
      MimPrepareEntryFieldFlag(a, dialog, PflichtfeldTabelle[y][1], 2, &vorher);
    }
    return seitenArt;
  }
  return 0;
}
