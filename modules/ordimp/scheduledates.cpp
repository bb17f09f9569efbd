// Dates of delivery schedules: a delivery date checked against today and the
// fixed delivery weekdays (268, question Q448001), the date of a weekday of a
// week (279), a date checked against the lead time (280), and the customer's
// lead time that applies to a date (PrioritaetVorlaufzeit).
#include "frame/fields.h"
#include "ordimp.h"

using namespace frame::fields;
using namespace ordimp;

long SCORDIMP::PruefeLiefertermin(const SCString& datum) {
  ZielSchreiben("0000");
  auto fehler = [&](const char* text, long ergebnis) {
    ZielSchreiben(text);
    SchreibeFehlerLog("F448077", datum, "");
    return ergebnis;
  };
  if (LEN(datum) != 8) return fehler("2681", 2681);
  long d1 = 0, d0 = 0;
  SCString k1, k0;
  if (Tagesnummer(datum, d1, k1) != 0) return fehler("2682", 2682);
  const long w = static_cast<long>(VAL(MidPadded(DatumOperation.sAusgabe, 22, 1)));
  if (Tagesnummer(GV_termin.Get(), d0, k0) != 0) return fehler("2683", 2683);
  if (d1 - d0 >= 3 && w == (VAL(k1) == VAL(k0) ? 5 : 2)) return 0;
  SCString anzeige = "ScreenFormat(" + datum + ",d)";
  SilResolveString(anzeige, nullptr, static_cast<long>(appl), 1);
  Interaktion.sMeldung = "Q448001";
  Interaktion.sPar1 = anzeige + "@";
  FrageZeigen();
  ZielSchreiben(Fehlerzustand == 1 ? "0001" : "0002");
  Fehlerzustand = 0;
  return 0;
}

long SCORDIMP::DatumAusWoche() {
  ZielSchreiben("00000000");
  long tag = Parameterwert;
  if (tag < 1 || tag > 7) tag = 4;
  SCString woche;
  LiesPufferfeld(QuellPuffer, QuellStart, QuellLaenge, woche);
  woche = MidPadded(woche, 1, 4);
  if (VAL(woche) == 0) return 0;
  DatumOperation.Init(static_cast<long>(appl));
  SCString ein(64, ' ');
  OverwriteAt(ein, 18, woche);
  DatumOperation.sEingabe = ein;
  if (DatumOperation.Function(21) != 0) return 0;
  const long d = static_cast<long>(VAL(MidPadded(DatumOperation.sAusgabe, 1, 6)));
  const long w = static_cast<long>(VAL(MidPadded(DatumOperation.sAusgabe, 22, 1)));
  ein = SCString(64, ' ');
  OverwriteAt(ein, 1, FitRight(TrimBlanks(STR(static_cast<double>(d + tag - w))), 6));
  DatumOperation.sEingabe = ein;
  if (DatumOperation.Function(0) != 0) return 0;
  ZielSchreiben(MidPadded(DatumOperation.sAusgabe, 7, 8));
  return 0;
}

long SCORDIMP::PruefeVorlaufzeit() {
  SCString t;
  LiesPufferfeld(QuellPuffer, QuellStart, 8, t);
  t = MidPadded(t, 1, 8);
  auto ergebnis = [&](const char* zeichen, long r) {
    SchreibPufferfeld(ZielPuffer, ZielStart, 1, zeichen);
    return r;
  };
  ergebnis(" ", 0);
  if (VAL(t) == 0 || t == SCString("99999999")) return 0;
  if (MidPadded(GV_termin.Get(), 1, 8) > t) return ergebnis("1", 1);
  double vorlauf = FieldNumberIfDefined(Satzpuffer(27), 27, 41);
  if (vorlauf <= 0 && HasField(41, 308)) vorlauf = FieldNumber(Satzpuffer(41), 41, 308);
  if (vorlauf == 0) return 0;
  SCString f;
  if (!Formatieren(vorlauf, "N5.5", f)) return ergebnis("2", 2);
  ZeitAnfrage.appl = appl;
  ZeitAnfrage.lOperation = 1;
  ZeitAnfrage.lModus = 2;
  ZeitAnfrage.lVariante = 2;
  SCString ein(65, ' ');
  OverwriteAt(ein, 1, MidPadded(Tagesdatum, 1, 6) + "2400");
  OverwriteAt(ein, 11, RIGHT(FitRight(f, 22), 12));
  OverwriteAt(ein, 23, "T");
  ZeitAnfrage.sEingabe = ein;
  if (SvcTimeOperation(ZeitAnfrage) != 0) return ergebnis("2", 2);
  if (MidPadded(ZeitAnfrage.sAusgabe, 7, 4) > SCString("2048")) return ergebnis("2", 2);
  if (MidPadded(ZeitAnfrage.sAusgabe, 7, 8) > t) return ergebnis("1", 1);
  return 0;
}

long SCORDIMP::PrioritaetVorlaufzeit(long feld, const SCString& datum, long vorgabe) {
  const SCString& kunde = Satzpuffer(41);
  const double n = FieldNumberIfDefined(kunde, 41, feld);
  const long v = static_cast<long>(FieldNumberIfDefined(kunde, 41, 340));
  if (n == 0) return vorgabe;
  const SCString heute = DATE();  // MM-DD-YYYY
  const SCString jmt = MidPadded(heute, 7, 4) + MidPadded(heute, 1, 2) + MidPadded(heute, 4, 2);
  SCString f;
  Formatieren(n + 1, "N5.5", f);
  ZeitAnfrage.appl = appl;
  ZeitAnfrage.lOperation = 1;
  ZeitAnfrage.lModus = 0;
  ZeitAnfrage.lVariante = 1;
  SCString ein(65, ' ');
  OverwriteAt(ein, 1, MidPadded(jmt, 3, 6));
  OverwriteAt(ein, 11, RIGHT(FitRight(f, 22), 12));
  OverwriteAt(ein, 23, "T");
  ZeitAnfrage.sEingabe = ein;
  if (SvcTimeOperation(ZeitAnfrage) != 0) return 0;
  if (MidPadded(ZeitAnfrage.sAusgabe, 7, 8) < MidPadded(datum, 1, 8)) return 0;
  return v;
}
