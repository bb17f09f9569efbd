// Presets of a new line from the INI lists VBPOSK (item lines), VBPOSS
// (S-lines), VBPOSG (lines of kind 6) and VBPOSKAUSG (item lines built from
// outside data): pairs of a field reference ("D23F" or "D47F" and a field
// number) and a value, written into the dispo or position record of the
// line. The list goes through the string interpreter first.
#include "frame/fields.h"
#include "runlib/ini.h"
#include "runlib/sil.h"
#include "slsdoc.h"

using namespace frame::fields;

void SCSLSDOC::PositionIniVorbelegen(long art) {
  frame::LocalBlock blk;
  const char* schluessel = art == 1 ? "VBPOSK" : art == 2 ? "VBPOSS" : art == 3 ? "VBPOSG" : art == 4 ? "VBPOSKAUSG" : nullptr;
  if (!schluessel) return;
  SCString liste;
  IniQueryValue("SLSDOC", schluessel, liste);
  if (TrimBlanks(liste).IsEmpty()) return;
  SilResolveString(liste, nullptr, static_cast<long>(appl), 1);
  liste = "(" + liste + ")";
  long pos = 0;
  for (;;) {
    const SCString feld = TrimBlanks(liste.XprArgument(pos));
    const SCString wert = TrimBlanks(liste.XprArgument(pos)).Unwrap('"');
    if (feld.GetLength() < 5) return;
    const SCString art4 = UCASE(MID(feld, 1, 4));
    if (art4 != "D23F" && art4 != "D47F") return;
    const long nummer = WholeNumber(TrimBlanks(MID(feld, 5)));
    if (nummer < 1) return;
    const long rt = art4 == "D23F" ? rtype::DISPOSATZ : rtype::POSITION;
    SCString& satz = rt == rtype::DISPOSATZ ? DispoSatz : PosSatz;
    if (!DDFeldDefiniert(rt, nummer)) continue;
    const long laenge = DDl(rt, nummer);
    OverwriteAt(satz, DDp(rt, nummer), FitLeft(wert, laenge));
  }
}
