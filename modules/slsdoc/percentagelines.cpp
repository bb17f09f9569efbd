// Lines that carry an amount as a percentage of a base: after the user
// edited base, percentage or amount, the other two are recomputed, rounded
// per currency, and base and amount are converted into the home currency.
// Mode 7 keeps base 25, amount 28 (home 24, 29); mode 9 keeps base 28,
// amount 25 (home 29, 24); the percentage stands in field 30 in both.
#include "euro/euro.h"
#include "frame/fields.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
constexpr double kKeinWert = -1111111111;
}

// Writes `wert` with `format` right-aligned into field `feld` of the line;
// false on a format error.
bool SCSLSDOC::ProzentzeileSchreiben(long feld, double wert, const SCString& format) {
  FormatAnfrage.appl = static_cast<long>(appl);
  FormatAnfrage.lModus = 1;
  FormatAnfrage.dWert = wert;
  FormatAnfrage.sFormat = format;
  if (SvcFormatValue(FormatAnfrage) != 0 || FormatAnfrage.lFehler != 0) return false;
  PutFieldIfDefined(PosSatz, rtype::POSITION, feld, FitRight(TrimBlanks(FormatAnfrage.sErgebnis), DDl(rtype::POSITION, feld)));
  return true;
}

// The home-currency value of a document-currency amount into `feld`.
bool SCSLSDOC::ProzentzeileHauswert(long feld, double betrag) {
  KursQuelle = 1;
  KursErmitteln();
  if (Antwort < 0) return false;
  const SCString beleg = IsBlank(FieldTextIfDefined(WaehrungSatz, rtype::WAEHRUNG, 1))
                             ? Lwkz
                             : FieldTextIfDefined(WaehrungSatz, rtype::WAEHRUNG, 1);
  double haus = 0;
  EUR_Waeh(static_cast<long>(appl), beleg, Lwkz, Kurs, betrag, 1, haus);
  return ProzentzeileSchreiben(feld, Rundung.RundenStandard(haus), DDf(rtype::TEILESTAMM, 27));
}

void SCSLSDOC::ProzentAusBetragRechnen() {
  frame::LocalBlock blk;
  const long p = rtype::POSITION;
  const SCString betragFormat = DDf(rtype::TEILESTAMM, 27), prozentFormat = DDf(p, 30);
  const SCString waehrung = FieldTextIfDefined(PosSatz, p, 21);
  auto fehler = [&] {
    AenderungsRegister = kKeinWert;
    Interaktion.sMeldung = "F435024";
    MeldungZeigen();
    ProzentFehler = 1;
  };
  auto leer = [&](long f) { PutFieldIfDefined(PosSatz, p, f, SPACE(DDl(p, f))); };
  ProzentFehler = 0;
  const double basis = FieldNumberIfDefined(PosSatz, p, 25);
  const double prozent = FieldNumberIfDefined(PosSatz, p, 30);
  double betrag = FieldNumberIfDefined(PosSatz, p, 28);
  if (ProzentBearbeitet == 2) {
    if (betrag == AenderungsRegister) return;
    const bool stern = MID(TrimBlanks(FieldTextIfDefined(PosSatz, p, 30)), 1, 1) == "*";
    if (prozent != 0 || stern) {
      AenderungsRegister = betrag;
      if (basis != 0) {
        if (!ProzentzeileSchreiben(30, betrag * 100 / basis, prozentFormat)) return fehler();
      } else if (betrag != 0) {
        leer(30);
      }
    }
  } else if (prozent != 0) {
    if (basis == 0) {
      leer(24);
      leer(28);
      PutFieldIfDefined(PosSatz, p, 111, " ");
      AenderungsRegister = 0;
      leer(29);
      return;
    }
    if (!ProzentzeileSchreiben(28, Rundung.RundenWaehrung(basis * prozent / 100, waehrung), betragFormat)) return fehler();
    betrag = FieldNumberIfDefined(PosSatz, p, 28);
    AenderungsRegister = betrag;
  }
  if (!ProzentzeileHauswert(29, betrag) || !ProzentzeileHauswert(24, basis)) return fehler();
  if (Rundung.RundungAktiv() && !ProzentzeileSchreiben(28, Rundung.RundenWaehrung(betrag, waehrung), betragFormat))
    return fehler();
}

void SCSLSDOC::BetragAusProzentRechnen() {
  frame::LocalBlock blk;
  const long p = rtype::POSITION;
  const SCString betragFormat = DDf(rtype::TEILESTAMM, 27), prozentFormat = DDf(p, 30);
  const SCString waehrung = FieldTextIfDefined(PosSatz, p, 21);
  auto fehler = [&] {
    AenderungsRegister = kKeinWert;
    Interaktion.sMeldung = "F435024";
    MeldungZeigen();
    ProzentFehler = 1;
  };
  auto leer = [&](long f) { PutFieldIfDefined(PosSatz, p, f, SPACE(DDl(p, f))); };
  ProzentFehler = 0;
  double basis = FieldNumberIfDefined(PosSatz, p, 28);
  const double prozent = FieldNumberIfDefined(PosSatz, p, 30);
  double betrag = FieldNumberIfDefined(PosSatz, p, 25);
  bool rechnen = true;
  if (ProzentBearbeitet == 2) {
    if (basis == 0) {
      for (long f : {28L, 29L, 24L, 25L, 30L}) leer(f);
      AenderungsRegister = 0;
      return;
    }
  } else if (ProzentBearbeitet == 3) {
    if (betrag == AenderungsRegister) return;
    AenderungsRegister = betrag;
    if (basis != 0) {
      if (!ProzentzeileSchreiben(30, betrag * 100 / basis, prozentFormat)) return fehler();
    } else {
      leer(30);
      leer(28);
      leer(29);
    }
    rechnen = false;
  } else if (prozent == 0) {
    for (long f : {28L, 29L, 24L, 25L}) leer(f);
    AenderungsRegister = 0;
    return;
  }
  if (rechnen) {
    if (!ProzentzeileSchreiben(25, Rundung.RundenWaehrung(basis * prozent / 100, waehrung), betragFormat)) return fehler();
    betrag = FieldNumberIfDefined(PosSatz, p, 25);
    AenderungsRegister = betrag;
  }
  if (!ProzentzeileHauswert(24, betrag) || !ProzentzeileHauswert(29, basis)) return fehler();
}
