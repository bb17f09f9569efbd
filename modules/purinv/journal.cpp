// Print procedures of the invoice journal (program 753) on the print form
// "PGM125": the printer opened with the form on the first invoice, per
// invoice the heading lines 70 and 71 and the header line 60, lines 100 and
// 101 per position, 115 per surcharge line of a position, 120 after the
// positions, 130 per closing surcharge, 140 and 142 per further tax rate,
// 200 and 210 at the invoice's end; the list totals into dd255 3000 + 200g
// + 15k. The lines take their values from the registered buffers.
#include <string>

#include "frame/fields.h"
#include "purinv.h"
#include "runlib/mil.h"

namespace ff = frame::fields;

long SCPURINV::druckZeile(long zeile) {
  prtStatus = MilPrint(ApplHandle(), 0, zeile, nullptr);
  return prtStatus == 0 ? 1 : 0;
}

long SCPURINV::druckUeberschrift() {
  pfSetzen(2000, 1, "1");
  if (!druckZeile(70)) return 0;
  pfSetzen(2000, 1, "");
  if (!druckZeile(71)) return 0;
  kopfGedruckt = 1;
  return 1;
}

long SCPURINV::druckBeginn() {
  const long a = ApplHandle();
  if (!prtOffen) {
    prtStatus = MilSetForm(a, 0, formName.c_str(), 1);
    if (prtStatus != 0) return 0;
    prtStatus = MilOpenPrinter(a, 0, 1, ersterDruck);
    if (prtStatus != 0) return 0;
    prtOffen = 1;
    ersterDruck = 0;
  }
  return druckUeberschrift() && druckZeile(60) ? 1 : 0;
}

long SCPURINV::druckSchliessen() {
  prtStatus = 0;
  if (prtOffen) prtStatus = MilClosePrinter(ApplHandle(), 0);
  prtOffen = 0;
  return prtStatus;
}

long SCPURINV::druckSummen(long gruppe) {
  for (long k = 0; k < 6; ++k)
    setToScs(255, 3000 + 200 * gruppe + 15 * k, formatFeld(laufSummen[gruppe][1][k], 125, 27));
  if (gruppe == 1 || pgmNr != 755) return 1;
  pfSetzen(2000, 1, "1");
  return druckZeile(600);
}

long SCPURINV::DruckAbschlZuAb(long art) {
  long n = 1;
  for (long i = 0; i < D129.row_count(); ++i) {
    long z = i;
    if (getD129(z, "", "") < 0) {
      Spur("DruckAbschlZuAb:", "getD129");
      return 1;
    }
    if (getL(129, 78) != art || getD(129, 45) != 0) continue;
    if (getD(129, 20) == 0 && getD(129, 21) == 0) continue;
    pfSetzen(3984, 2, ff::FitRight(SCString(std::to_string(n)), 2));
    if (!druckZeile(130)) return prtStatus;
    ++n;
  }
  return 0;
}

long SCPURINV::journalRechnung() {
  kopfGedruckt = 0;
  if (!druckBeginn()) return 0;
  GridRtBase& l = liste(2);
  for (long e = 0; e < l.row_count(); ++e) {
    long bp = -1, re = -1;
    if (!getRows(e, 2, bp, re) || !getRePos("DRUCK", bp, re)) return -9;
    if (!druckZeile(100) || !druckZeile(101)) return 0;
    const double posIntern = getD(128, 97);
    for (long d = 0; d < D129.row_count(); ++d) {
      long z = d;
      if (getD129(z, "", "") < 0) return -9;
      if (getD(129, 45) != posIntern || getS(129, 49) == "5" || getS(129, 1) == "V" || getD(129, 21) == 0) continue;
      if (!druckZeile(115)) return 0;
    }
  }
  if (!druckZeile(120)) return 0;
  pfSetzen(3981, 2, ff::FitRight(SCString(std::to_string(MuSt.row_count())), 2));
  for (long art = 1; art <= 4; ++art)
    if (DruckAbschlZuAb(art) != 0) return 0;
  if (!druckZeile(140)) return 0;
  pfSetzen(3981, 2, ff::FitRight(SCString(std::to_string(MuSt.row_count())), 2));
  for (long t = 1; t < MuSt.row_count(); ++t) {
    if (setUstVstBuf(t) == 0) continue;
    pfSetzen(3984, 2, ff::FitRight(SCString(std::to_string(t + 1)), 2));
    if (!druckZeile(142)) return 0;
  }
  return druckZeile(200) && druckZeile(210) ? 1 : 0;
}
