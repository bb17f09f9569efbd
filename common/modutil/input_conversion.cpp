// Conversions of outside values for records and messages (see the header).
#include "modutil/input_conversion.h"

#include "runlib/b2c.h"
#include "runlib/dd.h"
#include "runlib/fmt.h"
#include "runlib/svc.h"

namespace modutil {

namespace {
SCString Teil(const SCString& s, long pos, long len) {
  SCString r;
  for (long i = pos; i < pos + len; ++i) r += (i >= 1 && i <= s.GetLength()) ? s[i - 1] : ' ';
  return r;
}
}  // namespace

SCString DatumEingabeUmwandeln(const SCString& wert, long satzart, long feld) {
  SCString format = DDf(satzart, feld);
  format.Trim();
  const char art = format.IsEmpty() ? 'C' : format[0];
  const long laenge = DDl(satzart, feld);
  switch (art) {
    case 'D':
    case 'd': {
      SCString text = Teil(wert, 7, 2) + "." + Teil(wert, 5, 2) + "." + (art == 'D' ? Teil(wert, 3, 2) : Teil(wert, 1, 4));
      if (text == SCString("01.01.00") || text == SCString("01.01.1900") || text == SCString("01.01.2000"))
        text = "00.00.00";
      SCString aus;
      FmtUnFormatText(aus, text, SCString(1, art));
      return aus;
    }
    case 'N': {
      EASvcFormatValue f;
      f.dWert = _iSCB2C::VAL(wert);
      f.sFormat = DDf(satzart, feld);
      f.lModus = 1;
      SvcFormatValue(f);
      SCString aus = f.sErgebnis;
      if (laenge > 0 && aus.GetLength() > laenge) aus = _iSCB2C::RIGHT(aus, laenge);
      aus.IsoToAsc();
      return aus;
    }
    case 'C': {
      SCString aus = wert;
      while (aus.GetLength() < laenge) aus += ' ';
      aus.IsoToAsc();
      return aus;
    }
    default:
      return wert;
  }
}

SCString DezimalpunktAnpassen(const SCString& zahl) {
  const char trenner = SCCfg::DecPoint();
  if (trenner == '.') return zahl;
  SCString aus = zahl;
  for (long i = 1; i < aus.GetLength(); ++i) {
    if (aus[i] == '.') {
      aus[i] = trenner;
      break;
    }
  }
  return aus;
}

}  // namespace modutil
