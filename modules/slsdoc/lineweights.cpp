// Weights of a line and the class of its part number. The weights (position
// fields 39 and 88) follow the line quantity in the stock unit from the
// part's weights per reference quantity; the volume goes into dispo field
// 81 only where that field holds a number. The part-number class tells
// sundry parts (GV_divers prefixes, class 0), parts marked by the part rule
// (class 1) and all others (class 2).
#include "frame/fields.h"
#include "slsdoc.h"

using namespace frame::fields;

void SCSLSDOC::TeilenummerKlassifizieren() {
  frame::LocalBlock blk;
  const long p = rtype::POSITION;
  Teileklasse = 2;
  const SCString code = MidPadded(PosSatz, DDp(p, 13), 2);
  if (code != "  ") {
    for (long i = 1; i <= 9; i += 2)
      if (MID(Divers + SPACE(10), i, 2) == code) {
        Teileklasse = 0;
        return;
      }
  }
  if (FK821Schalter || ZeilenArt != 4) return;
  Teileklasse = 1;
  if (code == MID(P800Wert9 + "  ", 1, 2)) return;
  if (!P800Schalter68) {
    Teileklasse = 2;
    return;
  }
  if (!PositionVorhanden)
    Teileklasse = MID(code, 1, 1) == MID(P800Zeichen13 + " ", 1, 1) ? 1 : 2;
  else
    Teileklasse = FieldTextIfDefined(TeilSatz, rtype::TEILESTAMM, 40) == "1" ? 1 : 2;
}

void SCSLSDOC::GewichtVolumenBerechnen(long modus) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION, t = rtype::TEILESTAMM, d = rtype::DISPOSATZ;
  GewichtErgebnis = 1;
  const double gewicht = FieldNumberIfDefined(TeilSatz, t, 24), gewicht2 = FieldNumberIfDefined(TeilSatz, t, 92);
  double basis = FieldNumberIfDefined(TeilSatz, t, 46);
  if (basis <= 0) basis = 1;
  const double menge = MengeAktuell;
  auto schreiben = [&](SCString& satz, long rt, long feld, double wert, bool melden) {
    FormatAnfrage.appl = a;
    FormatAnfrage.lModus = 1;
    FormatAnfrage.dWert = wert;
    FormatAnfrage.sFormat = DDf(rt, feld);
    const long fehler = SvcFormatValue(FormatAnfrage);
    if (melden && (fehler != 0 || FormatAnfrage.lFehler != 0)) {
      Interaktion.sMeldung = "F000198";
      MeldungZeigen();
      GewichtErgebnis = 0;
    }
    PutFieldIfDefined(satz, rt, feld, RIGHT(FitRight(TrimBlanks(FormatAnfrage.sErgebnis), DDl(rt, feld)), DDl(rt, feld)));
  };
  if (modus != 2 && IsNumericField(d, 81)) {
    double masse[3];
    for (int i = 0; i < 3; ++i) {
      masse[i] = IsNumericField(rtype::TEILEDISPO, 32 + i) ? FieldNumberIfDefined(Teil27Satz, rtype::TEILEDISPO, 32 + i) : 0;
      if (masse[i] <= 0) masse[i] = 1;
    }
    schreiben(DispoSatz, d, 81, masse[0] * masse[1] * masse[2] * menge / basis, false);
  }
  if (!(modus == 2 && FieldNumberIfDefined(PosSatz, p, 39) != 0)) schreiben(PosSatz, p, 39, menge * gewicht / basis, true);
  if (modus == 2 && FieldNumberIfDefined(PosSatz, p, 88) != 0) return;
  if (gewicht > gewicht2)
    PutFieldIfDefined(PosSatz, p, 88, FitRight(TrimBlanks(FieldTextIfDefined(PosSatz, p, 39)), DDl(p, 88)));
  else
    schreiben(PosSatz, p, 88, menge * gewicht2 / basis, true);
}
