// Position lookup, the line table of the position list, list rows of
// positions and the GUI callbacks of SLSDOC.
#include "frame/fields.h"
#include "runlib/gui.h"
#include "runlib/mim.h"
#include "winlib/winlib.h"
#include "slsdoc.h"

using namespace frame::fields;

void SCSLSDOC::PositionLesen() {
  frame::LocalBlock blk;
  PositionStatus = 0;
  PosPuffer = BlankRecord(rtype::POSITION);
  SCString zeilentyp = MID(RestKennungen, ZeilentypIndex, 1);
  PutField(PosPuffer, rtype::POSITION, 9, Belegbuchstabe);
  PutField(PosPuffer, rtype::POSITION, 1, zeilentyp);
  PutField(PosPuffer, rtype::POSITION, 10, FieldTextClipped(KopfSatz, KopfSatzart, 1));
  PutField(PosPuffer, rtype::POSITION, 11, MID(FieldTextClipped(PosSatz, rtype::POSITION, 11), 1, 5));
  IndexPosition = 3;
  OpPosition = 0;
  SperreWarten = 0;
  PositionIO();
  if (Antwort < 0) return;
  PositionStatus = PositionFremd;
  if (MID(FieldTextClipped(PosPuffer, rtype::POSITION, 1), 1, 1) != zeilentyp) PositionStatus = 2;
}

void SCSLSDOC::ListeScrollen() {
  frame::LocalBlock blk;
  MimScrollLB(static_cast<long>(appl), ScrollFeld, ScrollWert, ScrollSchritt, 1);
}

void SCSLSDOC::TabellenzeilenLeeren() {
  frame::LocalBlock blk;
  for (long i = ZeileErste; i <= ZeileLetzte; ++i)
    for (long c = 2; c <= 5; ++c) ZeilenTabelle(i, c) = 0;
}

void SCSLSDOC::TabellenzeilenSchieben() {
  frame::LocalBlock blk;
  for (long i = ZeileVon; i >= ZeileBis; --i)
    for (long c = 2; c <= 5; ++c) ZeilenTabelle(i, c) = ZeilenTabelle(i - 1, c);
}

void SCSLSDOC::TabellenzeilenAufruecken() {
  frame::LocalBlock blk;
  for (long i = ZeileVon; i <= ZeileBis; ++i)
    for (long c = 2; c <= 5; ++c) ZeilenTabelle(i, c) = ZeilenTabelle(i + 1, c);
}

// ---- GUI callbacks and list rows ----

void SCSLSDOC::RtfTextAufloesen(SCString& text) {
  frame::LocalBlock blk;
  long p = INSTR(text, "$RTF$");
  if (p == 0 || MID(text, p + 5, 1) != "[") return;
  long ende = INSTR(p + 6, text, "]");
  SCString name = ende > 0 ? MID(text, p + 6, ende - p - 6) : MID(text, p + 6);
  SCGlbVarSTRING global;
  global.Use(name, static_cast<long>(appl));
  SCString arbeit = global.Get();
  if (GwCallbackFn fn = gw_def_mgr.function("CBgRTFEditRTFtoText")) {
    GwUD ud(&arbeit);
    fn(nullptr, nullptr, ud);
  }
  arbeit.Replace("\r", "");
  text = arbeit;
}

long SCSLSDOC::MakroDateiAusfuehren(const SCString& datei) {
  frame::LocalBlock blk;
  GwCallbackFn fn = gw_def_mgr.function("CBpProcessMakroFile");
  if (KopfSatzart == rtype::ANGEBOTSKOPF) {
    long rahmen = 0;
    GwCore* objekt = nullptr;
    GuiApplQueryFocusFrame(static_cast<long>(appl), &rahmen);
    GuiFrameQueryFrameObject(rahmen, &objekt);
    if (fn) {
      GwUDStr ud{GwString(datei.c_str())};
      fn(objekt, nullptr, ud);
    }
  }
  return 1;
}

void SCSLSDOC::KZeileInListe(long* zeilenNr, const SCString& position, long* weiter) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  if (*weiter == 0) {
    GuiScrollDeleteAllItems(a, "SCH435E_KZEIL_SC");
    *zeilenNr = -1;
  }
  ++*zeilenNr;
  SCString zeile;
  for (long f : {9L, 1L, 10L, 13L, 14L, 11L, 52L, 2L, 3L, 7L, 61L})
    zeile += FieldTextClipped(position, rtype::POSITION, f) + "|";
  GuiScrollAddItem(a, "SCH435E_KZEIL_SC", zeile, -1);
}

long SCSLSDOC::PositionenGleich(const SCString& links, const SCString& rechts) {
  for (long f : {123L, 121L, 89L, 133L, 65L})
    if (FieldTextClipped(links, rtype::POSITION, f) != FieldTextClipped(rechts, rtype::POSITION, f)) return 0;
  if (MID(links, 639, 1) != MID(rechts, 639, 1)) return 0;
  if (FieldTextClipped(links, rtype::POSITION, 131) != FieldTextClipped(rechts, rtype::POSITION, 131)) return 0;
  return 1;
}
