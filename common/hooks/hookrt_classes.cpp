// The part of the script-hook classes (hookrt/classes.h) that every module
// contains: the data object's constructor and string numbering, and the
// error-text table.
#include <mutex>
#include <string>

#include "hookrt/classes.h"
#include "hookrt/rckyr_names.h"

HookRtDataMWI::HookRtDataMWI(unsigned long dataVersion)
    : MeldungFlag(0),
      KopfGeaendert(0),
      SatzlisteAktiv(0),
      MwiDouble{0, 0, 0, 0, 0},
      PosErledigt(0),
      OhneDispo(0),
      SchrittE(0),
      SchrittL(0),
      SatzlisteAnzahl(0),
      SatzlisteVon(0),
      SatzlisteBis(0),
      Satzliste(nullptr),
      DataVersion(dataVersion),
      UmsatzPosAnzahl(0),
      SlLong{},
      SlTabA{},
      SlTabB{},
      UnterNullMenge(0) {
  // Explosion state: nine 0, then 1, then seventeen 0.
  SlLong[9] = 1;
}

HookRtDataMWI::~HookRtDataMWI() = default;

bool HookRtDataMWI::QueryIsSubClass(unsigned long type) { return type == 0 || type == 2; }

SCString* HookRtDataMWI::StringNr(int n) {
  if (n >= 1 && n <= 39) return &TextA[n - 1];
  if (n >= 40 && n <= 62) return &TextB[n - 40];
  switch (n) {
    case 63: return &ArtText;
    case 64: return &SchlussText;
    case 65: case 66: case 67: return &SlText[n - 65];
    case 68: case 69: return &TextE[n - 68];
    case 70: case 71: case 72: case 73: return &TextC[n - 70];
    case 74: case 75: return &TextD[n - 74];
    default: return nullptr;
  }
}

SCString& HookRtError::GetErrorString(long rc) {
  static SCString text;
  static std::mutex mu;
  std::lock_guard<std::mutex> g(mu);
  const char* name = hookrt::RckyrName(rc);
  text = std::string(name ? name : "Error is not defined yet: ") + std::to_string(rc);
  return text;
}
