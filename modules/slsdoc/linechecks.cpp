// Checks of the current line: whether it may still be changed (from the
// document's and the line's state and the header's status range), and the
// warnings the user acknowledges about its quantities, its part's value and
// quantity, its shares and a blank site-dependent field.
#include "frame/fields.h"
#include "runlib/ini.h"
#include "slsdoc.h"

using namespace frame::fields;

void SCSLSDOC::PositionAenderbar(long art) {
  frame::LocalBlock blk;
  const long p = rtype::POSITION, k = KopfSatzart;
  StatusAusserhalb = 0;
  if (MID(FieldTextIfDefined(KopfSatz, k, 2), 1, 1) == "E") {
    AenderungErlaubt = 0;
    return;
  }
  if (MID(FieldTextIfDefined(PosSatz, p, 2) + " ", 1, 1) != " ") {
    AenderungErlaubt = 0;
    return;
  }
  if (art != 3 && !PositionVorhanden) return;
  if (ZeilenArt > 5) return;
  const SCString f57 = FieldTextIfDefined(PosSatz, p, 57);
  if (ZeilenArt == 4 && f57 < SCString("1")) return;
  if (ZeilenArt == 5 && f57 == "1") return;
  Arbeitskennzeichen = MID(FieldTextIfDefined(PosSatz, p, 3), 1, 2);
  const SCString von = MID(FieldTextIfDefined(KopfSatz, k, 3), 1, 2), bis = MID(FieldTextIfDefined(KopfSatz, k, 4), 1, 2);
  if (art <= 1) {
    if (Arbeitskennzeichen == von || Arbeitskennzeichen == bis) AenderungErlaubt = 0;
    return;
  }
  if (Arbeitskennzeichen < von || Arbeitskennzeichen > bis) {
    AenderungErlaubt = 0;
    StatusAusserhalb = 1;
    return;
  }
  if (art == 3) return;
  AenderungErlaubt = 0;
  const SCString geladen = MID(FieldTextIfDefined(PosGelesen, p, 3), 1, 2);
  if (geladen != von && geladen != bis) AenderungErlaubt = 1;
}

void SCSLSDOC::DispoMengenPruefen() {
  frame::LocalBlock blk;
  const long d = rtype::DISPOSATZ;
  auto n = [&](long f) { return FieldNumberIfDefined(DispoSatz, d, f); };
  if (n(23) - n(24) < 0) {
    Interaktion.sMeldung = "M435004";
    MeldungZeigen();
  } else if (n(22) - n(26) - n(27) < 0) {
    Interaktion.sMeldung = "M435005";
    MeldungZeigen();
  }
}

void SCSLSDOC::TeilWertNullWarnen() {
  frame::LocalBlock blk;
  if (!VP0melden || ZeilenArt > 6) return;
  if (PosSatz == PosGelesen && DispoSatz == DispoPuffer) return;
  if (FieldNumberIfDefined(TeilSatz, rtype::TEILESTAMM, 22) > 0) return;
  Interaktion.sMeldung = "M435056";
  MeldungZeigen();
}

void SCSLSDOC::TeilMengenHinweis() {
  frame::LocalBlock blk;
  if (PositionVorhanden || ZeilenArt != 4 || !LBMELDEN) return;
  if (FieldNumberIfDefined(TeilSatz, rtype::TEILESTAMM, 30) <= 0) return;
  ParameterSetzen(Interaktion.sPar1, FieldTextIfDefined(TeilSatz, rtype::TEILESTAMM, 30));
  ParameterSetzen(Interaktion.sPar2, FieldTextIfDefined(TeilSatz, rtype::TEILESTAMM, 13));
  Interaktion.sMeldung = "M435044";
  MeldungZeigen();
}

void SCSLSDOC::AnteileSummePruefen() {
  frame::LocalBlock blk;
  const long p = rtype::POSITION;
  if (!DDFeldDefiniert(p, 117)) return;
  double summe = 0;
  for (long f : {115L, 116L, 117L}) summe += FieldNumberIfDefined(PosSatz, p, f);
  if (DDFeldDefiniert(p, 215))
    for (long f = 209; f <= 215; ++f) summe += FieldNumberIfDefined(PosSatz, p, f);
  // Shares are compared in hundredths, as the fields hold them.
  const long hundertstel = static_cast<long>(summe * 100 + (summe < 0 ? -0.5 : 0.5));
  if (hundertstel == 0 || hundertstel == 10000) return;
  Interaktion.sMeldung = "F435092";
  MeldungZeigen();
}

void SCSLSDOC::LeerfeldWarnungStandort() {
  frame::LocalBlock blk;
  if (PositionVorhanden || ZeilenArt > 6) return;
  if (!DDFeldDefiniert(rtype::POSITION, 129) || !DDFeldDefiniert(KopfSatzart, 171) ||
      !DDFeldDefiniert(rtype::TEILESTAMM, 124))
    return;
  const SCString abschnitt = "STANDORT-" + RTRIM(FieldTextIfDefined(KopfSatz, KopfSatzart, 171));
  if (!IniValueIsTrue(abschnitt.c_str(), "WARNPSLEER")) return;
  if (!IsBlank(FieldTextIfDefined(PosSatz, rtype::POSITION, 129))) return;
  Interaktion.sMeldung = "M435048";
  MeldungZeigen();
}
