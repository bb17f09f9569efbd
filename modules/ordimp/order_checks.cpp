// Checks of incoming values before a position is built: the deviation of a
// value from the order's value beyond a tolerance (PruefeWertabweichung,
// command 227) and the customer's part number turned into the own part
// number through record type 83, learnt the first time it comes with an own
// part number (OrdneKundenteilnummerZu, command 228).
#include <cmath>

#include "frame/fields.h"
#include "ordimp.h"
#include "runlib/ini.h"

using namespace frame::fields;
using namespace ordimp;

// PreisabweichungPruefen
long SCORDIMP::PruefeWertabweichung(const SCString& parameter) {
  OverwriteAt(Eigensatz, 1, SCString(72, ' '));
  SCString ein, aus;
  LiesPufferfeld(QuellPuffer, QuellStart, QuellLaenge, ein);
  LiesPufferfeld(ZielPuffer, ZielStart, ZielLaenge, aus);
  OverwriteAt(Eigensatz, 53, FitLeft(ein, 20));
  OverwriteAt(Eigensatz, 33, FitLeft(aus, 20));
  const double a = VAL(ein), b = VAL(aus);
  double t = 0;
  SCString wert;
  if (!TrimBlanks(parameter).IsEmpty()) t = VAL(parameter);
  else if (IniQueryValue("ORDIMP", "PROZ-SB227", wert) == 0) t = VAL(wert);
  double d = 0;
  long ergebnis = 2270;
  SCString text;
  if (!(t < 0 || b <= 0 || a <= 0)) {
    Formatieren(100 * a / b - 100, "N10.2", text);
    d = VAL(RIGHT(text, 14));
    if (std::abs(d) <= t) return 0;
    ergebnis = 2271;
  }
  OverwriteAt(Eigensatz, 29, WholeNumberText(static_cast<double>(ergebnis)));
  ++ZaehlerPreisabweichung;
  Formatieren(t, "N10.2", text);
  OverwriteAt(Eigensatz, 1, FitRight(text, 14));
  Formatieren(d, "N10.2", text);
  OverwriteAt(Eigensatz, 15, FitRight(text, 14));
  Zeilenart(94);
  return ergebnis;
}

// KundenteilnummerZuordnen
long SCORDIMP::OrdneKundenteilnummerZu() {
  const long a = static_cast<long>(appl);
  SCString wert;
  const bool feld183 = IniQueryValue("SLSDOC", "EXTTNRFELD183", wert) == 0 && UCASE(TrimBlanks(wert)) == SCString("Y");
  OverwriteAt(Eigensatz, 73, SCString(54, ' '));
  SCString& pos = Satzpuffer(47);
  PutField(pos, 47, 13, "");
  SCString kundenteil, teil;
  LiesPufferfeld(QuellPuffer, QuellStart, QuellLaenge, kundenteil);
  LiesPufferfeld(ZielPuffer, ZielStart, ZielLaenge, teil);
  kundenteil = FitLeft(kundenteil, DDl(83, 4));
  teil = FitLeft(teil, DDl(6, 3));
  OverwriteAt(Eigensatz, 73, kundenteil);
  OverwriteAt(Eigensatz, 98, teil);
  auto melden = [&](long r) {
    OverwriteAt(Eigensatz, 123, WholeNumberText(static_cast<double>(r)));
    Zeilenart(93);
    return r;
  };
  if (IsBlank(kundenteil)) {
    if (IsBlank(teil)) return melden(2280);
    PutField(pos, 47, 13, teil);
    return 0;
  }
  SCString k = FieldText(pos, 47, 14);
  if (feld183 && HasField(38, 183) && !IsBlank(FieldText(Satzpuffer(38), 38, 183))) k = FieldText(Satzpuffer(38), 38, 183);
  SCString r = BlankRecord(83);
  PutField(r, 83, 1, "0");
  PutField(r, 83, 2, k);
  PutField(r, 83, 4, kundenteil);
  const SCString schluessel2 = FieldText(r, 83, 1) + FieldText(r, 83, 2) + FieldText(r, 83, 4);
  if (DbsSelect(a, 83, 0, 2, r) == 0 && FieldText(r, 83, 1) + FieldText(r, 83, 2) + FieldText(r, 83, 4) == schluessel2) {
    const SCString eigen = FieldText(r, 83, 3);
    if (IsBlank(teil) || TrimBlanks(eigen) == TrimBlanks(teil)) {
      PutField(pos, 47, 13, eigen);
      return 0;
    }
    return melden(2281);
  }
  if (IsBlank(teil)) return melden(2282);
  r = BlankRecord(83);
  PutField(r, 83, 1, "0");
  PutField(r, 83, 2, k);
  PutField(r, 83, 3, teil);
  if (DbsSelect(a, 83, 0, 1, r) == 0) return melden(2283);
  r = BlankRecord(83);
  PutField(r, 83, 1, "0");
  PutField(r, 83, 2, k);
  PutField(r, 83, 3, teil);
  PutField(r, 83, 4, kundenteil);
  PutFieldIfDefined(r, 83, 5, "448");
  if (!OhneUpdate) {
    ULONG isn = 0;
    const ULONG st = DbsInsert(a, 83, r, isn);
    if (st != 0 && st != 42 && st != 44) SchreibeFehlerLog("F000034", "83", "");
  }
  PutField(pos, 47, 13, teil);
  return 0;
}
