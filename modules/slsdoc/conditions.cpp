// Customer/part price conditions (record type 43) that follow the prices
// users type into positions: with INI SLSDOC COUPD "Y" a typed price that
// differs from the customer's condition updates it (kind "1") or creates one
// after a question; quote positions generate conditions of kind "2" by
// CoGenM431. Both run while the dispo record of a position is stored and
// change nothing but condition records.
#include "euro/euro.h"
#include "frame/fields.h"
#include "runlib/ini.h"
#include "slsdoc.h"

using namespace frame::fields;

// The search key of the customer/part condition: kind "1", the customer
// (or the header's field 34 unless switch 2 says 2) and the part.
SCString SCSLSDOC::KundenTeilSchluessel() {
  const long k = rtype::VKKONDITION;
  SCString satz = BlankRecord(k);
  PutFieldIfDefined(satz, k, 3, "1");
  PutFieldIfDefined(satz, k, 5, MID(FieldTextIfDefined(KundenSatz, rtype::KUNDE, 3), 1, 8));
  const SCString k34 = MID(FieldTextIfDefined(KopfPuffer, KopfSatzart, 34), 1, 8);
  if (!IsBlank(k34) && !(BelegSchalter.IsDimensioned() && BelegSchalter(2) == 2)) PutFieldIfDefined(satz, k, 5, k34);
  PutFieldIfDefined(satz, k, 6, FieldTextIfDefined(TeilSatz, rtype::TEILESTAMM, 3));
  return satz;
}

namespace {
bool GleicherSchluessel(const SCString& a, const SCString& b) {
  for (long f = 3; f <= 7; ++f)
    if (FieldTextIfDefined(a, rtype::VKKONDITION, f) != FieldTextIfDefined(b, rtype::VKKONDITION, f)) return false;
  return true;
}
}  // namespace

// The position's price, units and currency into a condition record.
void SCSLSDOC::KonditionAusPositionFuellen(SCString& kond) {
  const long k = rtype::VKKONDITION, p = rtype::POSITION, d = rtype::DISPOSATZ;
  PutFieldIfDefined(kond, k, 2, MID(Tagesdatum, 1, 6));
  PutFieldIfDefined(kond, k, 13, FieldTextIfDefined(PosSatz, p, 23));
  PutFieldIfDefined(kond, k, 15, FieldTextIfDefined(DispoSatz, d, 37));
  PutFieldIfDefined(kond, k, 16, FieldTextIfDefined(DispoSatz, d, 35));
  PutFieldIfDefined(kond, k, 17, FieldTextIfDefined(DispoSatz, d, 33));
  PutFieldIfDefined(kond, k, 18, FieldTextIfDefined(DispoSatz, d, 34));
  SCString waehrung = FieldTextIfDefined(KopfPuffer, KopfSatzart, 49);
  if (IsBlank(waehrung)) waehrung = MidPadded(RestKennungen, 33, DDl(KopfSatzart, 49));
  PutFieldIfDefined(kond, k, 19, waehrung);
  if (DDFeldDefiniert(k, 122)) PutFieldIfDefined(kond, k, 122, MID(GV_termin.Get(), 1, 8));
}

void SCSLSDOC::KonditionAusPositionAendern() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long k = rtype::VKKONDITION, p = rtype::POSITION, d = rtype::DISPOSATZ;
  if (UCASE(TrimBlanks(COUPD)) != "Y") return;
  if (PositionVorhanden && FieldTextIfDefined(DispoAlt, d, 37) == FieldTextIfDefined(DispoSatz, d, 37) &&
      FieldTextIfDefined(DispoAlt, d, 34) == FieldTextIfDefined(DispoSatz, d, 34) &&
      UCASE(FieldTextIfDefined(DispoAlt, d, 33)) == UCASE(FieldTextIfDefined(DispoSatz, d, 33)) &&
      FieldTextIfDefined(PosGelesen, p, 23) == FieldTextIfDefined(PosSatz, p, 23))
    return;
  const SCString schluessel = KundenTeilSchluessel();
  SCString kond = schluessel;
  ULONG isn = 0;
  ULONG st = DbsSelect(a, k, 0, 1, kond, isn);
  auto eins = [](double x) { return x == 0 ? 1 : x; };
  auto preisText = [&](double wert) {
    FormatAnfrage.appl = a;
    FormatAnfrage.lModus = 1;
    FormatAnfrage.dWert = wert;
    FormatAnfrage.sFormat = DDf(rtype::TEILESTAMM, 22);
    SvcFormatValue(FormatAnfrage);
    return FitRight(TrimBlanks(FormatAnfrage.sErgebnis), DDl(p, 23));
  };
  const SCString getippt = FieldTextIfDefined(PosSatz, p, 23);
  if ((st == dbs::kOk || st == dbs::kNextDelivered) && GleicherSchluessel(kond, schluessel)) {
    if (FieldTextIfDefined(kond, k, 8) != "1") return;
    KonditionGueltigkeitAnwenden(kond, MID(FieldTextIfDefined(DispoSatz, d, 31), 1, 8));
    // The condition's price in the position's currency, unit and factor.
    const SCString haus = Lwkz;
    const SCString kw = IsBlank(FieldTextIfDefined(kond, k, 19)) ? haus : FieldTextIfDefined(kond, k, 19);
    KursQuelle = 2;
    KursWaehrung = kw;
    KursErmitteln();
    if (Antwort < 0) return;
    double wert = 0;
    EUR_Waeh(a, kw, haus, Kurs, FieldNumberIfDefined(kond, k, 13), 1, wert);
    wert /= eins(FieldNumberIfDefined(kond, k, 15)) * eins(FieldNumberIfDefined(kond, k, 18));
    KursQuelle = 1;
    KursErmitteln();
    if (Antwort < 0) return;
    const SCString beleg = IsBlank(FieldTextIfDefined(WaehrungSatz, rtype::WAEHRUNG, 1))
                               ? haus
                               : FieldTextIfDefined(WaehrungSatz, rtype::WAEHRUNG, 1);
    double b = 0;
    EUR_Waeh(a, haus, beleg, Kurs, wert, 1, b);
    const SCString text =
        preisText(b * eins(FieldNumberIfDefined(DispoSatz, d, 37)) * eins(FieldNumberIfDefined(DispoSatz, d, 34)));
    if (TrimBlanks(text) == TrimBlanks(getippt)) return;
    ParameterSetzen(Interaktion.sPar1, TrimBlanks(text));
    Interaktion.sMeldung = "Q435015";
    FrageZeigen();
    const bool ja = Antwort == 1;
    Antwort = 0;
    if (!ja) return;
    SCString gesperrt = kond;
    DbStatus = static_cast<long>(DbsLockSelected(a, k, 1, 1, gesperrt, isn));
    if (DbStatus != dbs::kOk) {
      BEEP();
      return;
    }
    KonditionAusPositionFuellen(kond);
    DbStatus = static_cast<long>(DbsUpdate(a, k, kond, isn, 0));
    if (DbStatus != dbs::kOk && DbStatus != 42 && DbStatus != 44) BEEP();
    DbsUnlock(a, k, 1, isn);
    return;
  }
  // No condition of this customer and part.
  if (!PositionVorhanden && KondSuchSchalter < 1) return;
  const long kontext = KondKontext, nur = KondNurErmitteln;
  KondKontext = 7;
  KondNurErmitteln = FALSCH;
  KonditionenErmitteln();
  KondKontext = kontext;
  KondNurErmitteln = nur;
  if (Antwort < 0) return;
  const SCString text = FitRight(TrimBlanks(FormatAnfrage.sErgebnis), DDl(p, 23));
  if (TrimBlanks(text) == TrimBlanks(getippt)) return;
  ParameterSetzen(Interaktion.sPar1, MID(TrimBlanks(text), 1, 19));
  Interaktion.sMeldung = "Q435014";
  FrageZeigen();
  const bool ja = Antwort == 1;
  Antwort = 0;
  if (!ja) return;
  SCString neu = BlankRecord(k);
  for (long f = 3; f <= 7; ++f) PutFieldIfDefined(neu, k, f, FieldTextIfDefined(schluessel, k, f));
  PutFieldIfDefined(neu, k, 8, "1");
  PutFieldIfDefined(neu, k, 10, MID(FormEins, 1, DDl(k, 10)));
  KonditionAusPositionFuellen(neu);
  PutFieldIfDefined(neu, k, 20, "00000000");
  PutFieldIfDefined(neu, k, 22, "99999999");
  PutFieldIfDefined(neu, k, 26, "2");
  PutFieldIfDefined(neu, k, 27, "1");
  PutFieldIfDefined(neu, k, 28, "1");
  PutFieldIfDefined(neu, k, 39, "0");
  for (long s = 1; s <= 8; ++s)
    for (long f : {7 * s + 36, 7 * s + 37, 7 * s + 39}) PutFieldIfDefined(neu, k, f, "0");
  long neuIsn = 0;
  DbStatus = static_cast<long>(DbsInsert(a, k, neu, neuIsn, 0));
  if (DbStatus != dbs::kOk && DbStatus != 42 && DbStatus != 44) BEEP();
}

// A new quote line generates the customer's condition of kind "2" (INI
// CoGenM431 1-3): conditions of other kinds for the customer and part give
// way; an existing generated condition keeps its units and currency, and
// the line's quantity and price are brought into them.
void SCSLSDOC::KonditionGenerieren() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long k = rtype::VKKONDITION, p = rtype::POSITION, d = rtype::DISPOSATZ;
  if (KopfSatzart != rtype::ANGEBOTSKOPF) return;
  SCString ini;
  IniQueryValue("SLSDOC", "CoGenM431", ini);
  const long modus = WholeNumber(TrimBlanks(ini));
  if (modus == 0 || modus > 3) return;
  if (DDFeldDefiniert(rtype::KUNDE, 338) && FieldTextIfDefined(KundenSatz, rtype::KUNDE, 338) == "1") return;
  auto sysFehler = [&](ULONG st) {
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = static_cast<long>(st);
    SvcSysError(SysFehlerAnfrage);
  };
  auto eins = [](double x) { return x == 0 ? 1 : x; };
  const SCString schluessel = KundenTeilSchluessel();
  SCString alt;
  bool vorhanden = false;
  for (long runde = 0; runde < 1000; ++runde) {
    SCString kond = schluessel;
    ULONG isn = 0;
    ULONG st = DbsSelect(a, k, 0, 1, kond, isn);
    if (st == dbs::kNotFound) break;
    if (st != dbs::kOk && st != dbs::kNextDelivered) return sysFehler(st);
    if (!GleicherSchluessel(kond, schluessel)) break;
    if (FieldTextIfDefined(kond, k, 8) == "2") {
      alt = kond;
      vorhanden = true;
      break;
    }
    SCString weg = kond;
    st = DbsSelect(a, k, 1, 1, weg, isn);
    if (st != dbs::kOk) return sysFehler(st);
    st = DbsDelete(a, k, weg, isn);
    if (st != dbs::kOk && st != dbs::kGone && st != 30) return sysFehler(st);
  }
  bool ersetzen = false;
  ULONG altIsn = 0;
  if (vorhanden) {
    // The line's quantity in the generated condition's units.
    double menge = FieldNumberIfDefined(DispoSatz, d, 22);
    if (UCASE(FieldTextIfDefined(alt, k, 17)) != UCASE(FieldTextIfDefined(DispoSatz, d, 33)))
      menge = menge * eins(FieldNumberIfDefined(DispoSatz, d, 34)) / eins(FieldNumberIfDefined(alt, k, 18));
    FormatAnfrage.appl = a;
    FormatAnfrage.lModus = 1;
    FormatAnfrage.dWert = menge;
    FormatAnfrage.sFormat = DDf(k, 10);
    SvcFormatValue(FormatAnfrage);
    PutFieldIfDefined(alt, k, 10, FitRight(TrimBlanks(FormatAnfrage.sErgebnis), DDl(k, 10)));
    SCString genau = alt;
    ersetzen = DbsSelect(a, k, 0, 1, genau, altIsn) == dbs::kOk;
  } else if (modus == 2) {
    SvcConfirmBox("M435071", a);
  } else if (modus == 3) {
    Interaktion.sMeldung = "Q435042";
    FrageZeigen();
    const bool ja = Antwort == 1;
    Antwort = 0;
    if (!ja) return;
  }
  if (ersetzen) {
    SCString gesperrt = alt;
    ULONG st = DbsLockSelected(a, k, 1, 1, gesperrt, altIsn);
    if (st != dbs::kOk) return sysFehler(st);
  }
  SCString neu = BlankRecord(k);
  for (long f = 3; f <= 7; ++f) PutFieldIfDefined(neu, k, f, FieldTextIfDefined(schluessel, k, f));
  KonditionAusPositionFuellen(neu);
  PutFieldIfDefined(neu, k, 8, "2");
  // The line quantity in the condition's quantity format, so that a later
  // line of the same quantity finds this record by its key.
  FormatAnfrage.appl = a;
  FormatAnfrage.lModus = 1;
  FormatAnfrage.dWert = FieldNumberIfDefined(DispoSatz, d, 22);
  FormatAnfrage.sFormat = DDf(k, 10);
  SvcFormatValue(FormatAnfrage);
  PutFieldIfDefined(neu, k, 10, FitRight(TrimBlanks(FormatAnfrage.sErgebnis), DDl(k, 10)));
  PutFieldIfDefined(neu, k, 14, FieldTextIfDefined(DispoSatz, d, 39));
  PutFieldIfDefined(neu, k, 20, MID(GV_termin.Get(), 1, 8));
  PutFieldIfDefined(neu, k, 22, "99999999");
  PutFieldIfDefined(neu, k, 24, FieldTextIfDefined(PosSatz, p, 23));
  PutFieldIfDefined(neu, k, 25, FieldTextIfDefined(DispoSatz, d, 39));
  PutFieldIfDefined(neu, k, 26, "2");
  PutFieldIfDefined(neu, k, 27, "1");
  PutFieldIfDefined(neu, k, 28, "1");
  PutFieldIfDefined(neu, k, 39, "0");
  for (long s = 1; s <= 8; ++s)
    for (long f : {7 * s + 36, 7 * s + 37, 7 * s + 39}) PutFieldIfDefined(neu, k, f, "0");
  if (DDFeldDefiniert(k, 125)) {
    PutFieldIfDefined(neu, k, 124, FieldTextIfDefined(PosSatz, p, 10));
    PutFieldIfDefined(neu, k, 125, FieldTextIfDefined(PosSatz, p, 11));
  }
  if (vorhanden) {
    for (long f : {10L, 15L, 16L, 17L, 18L, 19L, 26L, 27L, 28L, 39L}) PutFieldIfDefined(neu, k, f, FieldTextIfDefined(alt, k, f));
    // The price in the old condition's currency, factor and price unit.
    const double p0 = FieldNumberIfDefined(PosSatz, p, 23);
    double preis = p0;
    SCString kw = FieldTextIfDefined(KopfPuffer, KopfSatzart, 49);
    if (IsBlank(kw)) kw = Lwkz;
    SCString zw = FieldTextIfDefined(neu, k, 19);
    if (IsBlank(zw)) zw = Lwkz;
    if (UCASE(TrimBlanks(kw)) != UCASE(TrimBlanks(zw))) {
      KursQuelle = 1;
      KursErmitteln();
      if (Antwort < 0) return;
      const SCString beleg = IsBlank(FieldTextIfDefined(WaehrungSatz, rtype::WAEHRUNG, 1))
                                 ? Lwkz
                                 : FieldTextIfDefined(WaehrungSatz, rtype::WAEHRUNG, 1);
      double haus = 0, ziel = 0;
      EUR_Waeh(a, beleg, Lwkz, Kurs, preis, 1, haus);
      KursQuelle = 2;
      KursWaehrung = zw;
      KursErmitteln();
      if (Antwort < 0) return;
      EUR_Waeh(a, Lwkz, zw, Kurs, haus, 1, ziel);
      preis = ziel;
    }
    const double df = eins(FieldNumberIfDefined(DispoSatz, d, 34)), kf = eins(FieldNumberIfDefined(neu, k, 18));
    if (df != kf) preis = preis * kf / df;
    const double dp = eins(FieldNumberIfDefined(DispoSatz, d, 37)), kp = eins(FieldNumberIfDefined(neu, k, 15));
    if (dp != kp) preis = preis * kp / dp;
    if (preis != p0) {
      FormatAnfrage.appl = a;
      FormatAnfrage.lModus = 1;
      FormatAnfrage.dWert = preis;
      FormatAnfrage.sFormat = DDf(k, 13);
      SvcFormatValue(FormatAnfrage);
      const SCString text = FitRight(TrimBlanks(FormatAnfrage.sErgebnis), DDl(k, 13));
      PutFieldIfDefined(neu, k, 13, text);
      PutFieldIfDefined(neu, k, 24, text);
    }
  }
  ULONG st = 0;
  if (ersetzen) {
    st = DbsUpdate(a, k, neu, altIsn, 0);
    DbsUnlock(a, k, 1, altIsn);
  } else {
    long nr = 0;
    st = DbsInsert(a, k, neu, nr, 0);
  }
  if (st != dbs::kOk && st != 42 && st != 44) sysFehler(st);
}
