// Quantities of an order position: the stock quantity through the unit
// factor, the packaging check, weights and open quantities
// (BerechnePositionsmengen, command 223), and the committed quantity of the
// part and of its stock record (BucheBedarfsmenge, command 224). The two
// records of a booking are changed together or not at all.
#include <memory>

#include "frame/fields.h"
#include "modutil/input_conversion.h"
#include "ordimp.h"
#include "runlib/ini.h"

using namespace frame::fields;
using namespace ordimp;

// PositionsmengeSetzen
long SCORDIMP::BerechnePositionsmengen(const SCString& artText, long modus) {
  LetzterStatus = 0;
  const char art = CharAt(artText, 1);
  if (art != 'K' && art != 'S' && art != 'G') return 2230;
  SCString& dispo = Satzpuffer(23);
  SCString& pos = Satzpuffer(47);
  const SCString& teil = Satzpuffer(6);
  const SCString& kopf = Satzpuffer(38);
  if (modus == 3) {
    if (art != 'K') return 2230;
    if (FieldNumber(dispo, 23, 22) <= 0) {
      PutField(dispo, 23, 22, FieldText(dispo, 23, 25));
      Freitextzeile("   Position in FrozenZone auf gelieferte Menge gesetzt, da Übergabe Menge 0 " + LEFT(pos, 4) +
                    "(VZ) " + MidPadded(pos, 34, 16) + " " + FieldText(dispo, 23, 22));
    }
  }
  const double q = FieldNumber(dispo, 23, 22);
  if (q < 0 || (q == 0 && FieldChar1IfDefined(kopf, 38, 6) != CharAt(RestKopie, 23))) {
    LetzterStatus = 0;
    SchreibeFehlerLog("F000083", "", "");
    SchreibeFehlerLog("F000231", FieldText(dispo, 23, 22), FieldText(dispo, 23, 25));
    if (q < 0) return 2231;
  }
  if (modus != 2) {
    const long r = ErmittleUmrechnungsfaktor();
    if (r != 0) return r;
  }
  Umrechnungsfaktor = FieldNumber(dispo, 23, 34);
  if (Umrechnungsfaktor == 0) Umrechnungsfaktor = 1;
  double m = q * Umrechnungsfaktor;
  SCString t;
  if (!Formatieren(m, DDf(6, 15), t)) {
    LetzterStatus = 0;
    SchreibeFehlerLog("F000087", WholeNumberText(static_cast<double>(FormatAnfrage.lFehler)), "");
    return 2231;
  }
  LetzterStatus = PackmengePruefen(m);
  if (LetzterStatus == 3) {
    LetzterStatus = 0;
    return 2231;
  }
  const double proEinheit = FieldNumberIfDefined(teil, 6, 46);
  auto gewicht = [&](long feld, double w) {
    if (proEinheit != 0) w /= proEinheit;
    if (!ZahlInFeld(pos, 47, feld, w)) {
      LetzterStatus = 0;
      SchreibeFehlerLog("F000198", "", "");
      PutFieldRightIfDefined(pos, 47, feld, FormatAnfrage.sErgebnis);
    }
  };
  const double g24 = FieldNumberIfDefined(teil, 6, 24), g92 = FieldNumberIfDefined(teil, 6, 92);
  gewicht(39, g24 * m);
  gewicht(88, (g24 > g92 ? g24 : g92) * m);
  if (modus == 2) return 0;
  auto offen = [&](long feld, double w) {
    if (!ZahlInFeld(dispo, 23, feld, w)) {
      LetzterStatus = 0;
      SchreibeFehlerLog("F000020", WholeNumberText(static_cast<double>(FormatAnfrage.lFehler)), "");
      PutFieldRightIfDefined(dispo, 23, feld, FormatAnfrage.sErgebnis);
    }
  };
  if (modus == 1) {
    PutField(dispo, 23, 23, FieldText(dispo, 23, 22));
    if (art != 'G') {
      PutField(dispo, 23, 26, FieldText(dispo, 23, 22));
      PutField(dispo, 23, 24, FieldText(dispo, 23, 22));
    }
  } else if (modus == 3) {
    double o = FieldNumber(dispo, 23, 22) - FieldNumber(dispo, 23, 25);
    offen(23, o < 0 ? 0 : o);
    if (FieldNumber(dispo, 23, 24) > FieldNumber(dispo, 23, 23)) PutField(dispo, 23, 24, FieldText(dispo, 23, 23));
    const double f22 = FieldNumber(dispo, 23, 22), f26 = FieldNumber(dispo, 23, 26), f27 = FieldNumber(dispo, 23, 27);
    if (f22 < f26 + f27) offen(26, f22 - f27 < 0 ? 0 : f22 - f27);
  }
  if (art != 'K') return 0;
  SCString wert;
  if (IniQueryValue("PGM106L", "SPEZIAL", wert) != 0 || WholeNumber(wert) != 1) return 0;
  const double p = IsBlank(FieldTextIfDefined(teil, 6, 70)) ? 1 : FieldNumberIfDefined(teil, 6, 70);
  const double av = p != 0 ? q * p : 0, bv = p != 0 ? FieldNumberIfDefined(teil, 6, 71) * q : 0;
  PutFieldIfDefined(dispo, 23, 43, "");
  PutFieldIfDefined(dispo, 23, 44, "");
  if (Formatieren(av, "N10  ", t)) PutFieldIfDefined(dispo, 23, 43, RIGHT(t, 11));
  ZahlInFeld(dispo, 23, 44, bv);
  return 0;
}

long SCORDIMP::PackmengePruefen(double& menge) {
  const long a = static_cast<long>(appl);
  if (menge == 0) return 1;
  SCString wert;
  const long modus = IniQueryValue("ORDIMP", "MNGVPE", wert) == 0 ? WholeNumber(wert) : 0;
  if (modus < 1 || modus > 3) return 0;
  const long feld = IniQueryValue("ORDIMP", "MNGVPEFELD", wert) == 0 ? WholeNumber(wert) : 0;
  if (feld < 1 || !HasField(6, feld)) return 0;
  const SCString& teil = Satzpuffer(6);
  SCString& dispo = Satzpuffer(23);
  const SCString& verkauf = Satzpuffer(28);
  const double e = FieldNumber(teil, 6, feld);
  if (e <= 0) return 0;
  SCString umr = BlankRecord(25);
  PutField(umr, 25, 1, UCASE(FieldText(teil, 6, 13)));
  PutField(umr, 25, 2, UCASE(FieldText(verkauf, 28, 2)));
  PutField(umr, 25, 3, FieldText(dispo, 23, 7));
  double b = 1;
  if (DbsSelect(a, 25, 0, 1, umr) == 0) {
    double f5 = FieldNumber(umr, 25, 5);
    b = FieldNumber(umr, 25, 4) * (f5 == 0 ? 1 : f5);
    if (b == 0) b = 1;
  }
  const long l22 = DDl(23, 22);
  SCString t;
  Formatieren(menge / b, DDf(23, 22), t);
  double am = VAL(RIGHT(t, l22));
  const SCString packtext =
      modutil::DezimalpunktAnpassen(TrimBlanks(FieldText(teil, 6, feld))) + " " + FieldText(verkauf, 28, 2);
  if (modus == 3 && e > am) {
    SchreibeFehlerLog("F435137", packtext, "");
    return 3;
  }
  const double ganz = static_cast<double>(static_cast<long long>(am / e));
  if (ganz * e == am) return 1;
  if (modus == 2) {
    SchreibeFehlerLog("F435137", packtext, "");
    return 3;
  }
  am = (ganz + 1) * e * b;
  double f34 = FieldNumber(dispo, 23, 34);
  if (f34 == 0) f34 = 1;
  am = am / f34;
  Formatieren(am, DDf(23, 22), t);
  PutField(dispo, 23, 22, RIGHT(t, l22));
  SchreibeFehlerLog("M435067", packtext,
                    modutil::DezimalpunktAnpassen(TrimBlanks(RIGHT(t, l22))) + " " + FieldText(dispo, 23, 33) + "@");
  menge = FieldNumber(dispo, 23, 22) * f34;
  return 2;
}

// DispositionFortschreiben
long SCORDIMP::BucheBedarfsmenge(long modus, const SCString& artText) {
  const long a = static_cast<long>(appl);
  LetzterStatus = 0;
  const char art = CharAt(artText, 1);
  if (art != 'K' && art != 'S') return 2240;
  SCString& teil = Satzpuffer(6);
  SCString& lager = Satzpuffer(24);
  const SCString& dispo = Satzpuffer(23);
  const SCString& pos = Satzpuffer(47);
  const char setKz = FieldChar1IfDefined(pos, 47, 46);
  if (FieldChar1IfDefined(teil, 6, 1) == 'P' ||
      FieldChar1IfDefined(Satzpuffer(38), 38, 6) == CharAt(RestKopie, 23) || (art == 'S' && setKz != '0') ||
      (art == 'K' && setKz == '0' && modus != 1))
    return 0;
  // Both records are read with a lock and written in one unit of work: on
  // every early end the unit is rolled back and the locks are released.
  SCString teilNeu = teil, lagerNeu = lager;
  ULONG isnTeil = 0, isnLager = 0;
  std::unique_ptr<dbs::UnitOfWork> arbeit;
  auto freigeben = [&]() {
    if (arbeit) arbeit->Rollback();
    if (isnTeil) DbsUnlock(a, 6, 1, isnTeil);
    if (isnLager) DbsUnlock(a, 24, 1, isnLager);
  };
  if (!OhneUpdate) {
    arbeit = std::make_unique<dbs::UnitOfWork>(a);
    LetzterStatus = static_cast<long>(DbsSelect(a, 6, 1, 1, teilNeu, isnTeil));
    if (LetzterStatus != 0) {
      isnTeil = 0;
      freigeben();
      SchreibeFehlerLog("F006002", "", "");
      return 2241;
    }
    LetzterStatus = static_cast<long>(DbsSelect(a, 24, 1, 1, lagerNeu, isnLager));
    if (LetzterStatus != 0) {
      isnLager = 0;
      freigeben();
      SchreibeFehlerLog("F024002", "", "");
      return 2242;
    }
  }
  double f = FieldNumber(dispo, 23, 34);
  if (f == 0) f = 1;
  const double n = FieldNumber(dispo, 23, 23);
  const double o = modus == 2 ? Number(MidPadded(Eigensatz, 272, 15)) : 0;
  auto neu = [&](double alt) {
    double v = modus == 1 ? alt - n * f : modus == 2 ? alt + n * f - o * f : alt + n * f;
    return v < 0 ? 0 : v;
  };
  SCString tTeil, tLager;
  if (!Formatieren(neu(FieldNumber(teilNeu, 6, 34)), DDf(6, 34), tTeil)) {
    LetzterStatus = 0;
    freigeben();
    SchreibeFehlerLog("F000040", "", "");
    return 2243;
  }
  if (!Formatieren(neu(FieldNumber(lagerNeu, 24, 12)), DDf(24, 12), tLager)) {
    LetzterStatus = 0;
    freigeben();
    SchreibeFehlerLog("F000040", "", "");
    return 2244;
  }
  if (OhneUpdate) return 0;
  PutField(teilNeu, 6, 34, FitRight(tTeil, DDl(6, 34)));
  PutField(lagerNeu, 24, 12, FitRight(tLager, DDl(24, 12)));
  LetzterStatus = static_cast<long>(DbsUpdate(a, 6, teilNeu, isnTeil));
  if (LetzterStatus != 0 && LetzterStatus != 42 && LetzterStatus != 44) {
    freigeben();
    SchreibeFehlerLog("F531046", "", "");
    return 2245;
  }
  LetzterStatus = static_cast<long>(DbsUpdate(a, 24, lagerNeu, isnLager));
  if (LetzterStatus != 0 && LetzterStatus != 42 && LetzterStatus != 44) {
    freigeben();
    SchreibeFehlerLog("F531046", "", "");
    return 2246;
  }
  LetzterStatus = 0;
  arbeit->Commit();
  arbeit.reset();
  DbsUnlock(a, 6, 1, isnTeil);
  DbsUnlock(a, 24, 1, isnLager);
  teil = teilNeu;
  lager = lagerNeu;
  return 0;
}
