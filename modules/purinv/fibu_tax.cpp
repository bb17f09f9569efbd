// Tax difference lines of the financial-accounting transfer: before each of
// the two "Sx" lines of a tax row with a tax difference, the amount slots of
// work record 260 (and of its local-currency twin 1260) are rewritten so the
// line carries only the tax of that half: the full tax, then the difference.
#include "frame/fields.h"
#include "purinv.h"
#include "runlib/dd.h"

namespace ff = frame::fields;

void SCPURINV::steuerZeileFIBU(long, long haelfte) {
  const SCString vorher = b260;
  const SCString waehrung = getS(125, 18), kurs = getS(125, 19);
  auto zahl = [&](double v, long feld) { return ff::FitRight(formatZahl(v, ff::TrimBlanks(DDf(125, feld, 1))), 15); };
  auto slot = [](const SCString& s, long pos) { return ff::Number(ff::MidPadded(s, pos, 15)); };
  ff::OverwriteAt(b260, 15, zahl(0, 27));
  ff::OverwriteAt(b260, 30, zahl(0, 28));
  ff::OverwriteAt(b260, 45, zahl(0, 29));
  double a = haelfte == 1 ? slot(vorher, 135) : slot(vorher, 150);
  if ((haelfte == 1) == (gutschrift == 1)) a = -a;
  ff::OverwriteAt(b260, 60, zahl(a, 37));
  ff::OverwriteAt(b260, 75, zahl(a, 38));
  ff::OverwriteAt(b260, 90, zahl(slot(b260, 75) - slot(b260, 60), 39));
  ff::OverwriteAt(b260, 105, zahl(0, 22));
  ff::OverwriteAt(b260, 120, zahl(0, 23));
  b1260 = b260;
  const long felder[] = {27, 28, 29, 37, 38, 39, 40, 41};
  for (int i = 0; i < 8; ++i) {
    const long pos = 15 + 15 * i;
    SCString t = umrechWaehrung(lwkz, 125, felder[i], ff::MidPadded(b260, pos, 15), waehrung, kurs);
    ff::OverwriteAt(b1260, pos, ff::FitRight(t, 15));
  }
  b10260 = b260;
  b11260 = b1260;
}
