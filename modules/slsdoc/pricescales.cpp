// Pieces of the price-scale overview of a part: the search of the customer's
// price condition whose scales the overview lists (kinds in the order of
// characters 39-42 of the flag string, the customer's price groups for the
// kinds 3 and 4), and the twelve availability figures of the part and its
// warehouse, from the master totals or counted from the dispo records up to
// a to-date, written into the dialog buffer.
#include "frame/fields.h"
#include "runlib/ini.h"
#include "slsdoc.h"

using namespace frame::fields;

long SCSLSDOC::StaffelKonditionSuchen(SCString& kond, const SCString& kunde, const SCString& teil,
                                      const SCString& teil28) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long k = rtype::VKKONDITION, kd = rtype::KUNDE;
  SCString ini;
  IniQueryValue("PGM108", "OhneKndRE", ini);
  const bool eigenerKunde = UCASE(TrimBlanks(ini)) == "Y";
  const long gruppenLaenge = DDl(k, 4);
  auto gruppe = [&](long feld) { return MidPadded(FieldTextIfDefined(kunde, kd, feld), 1, gruppenLaenge); };
  SCString preisgruppe = gruppe(31);
  long zaehler = 1;
  const long grenze = DDFeldDefiniert(kd, 317) && DDFeldDefiniert(rtype::AUFTRAGSKOPF, 245) ? 10 : 4;
  SCString kundennummer = MID(FieldTextIfDefined(kunde, kd, 3), 1, 8);
  if (!IsBlank(MID(FieldTextIfDefined(kunde, kd, 24), 1, 8)) && !eigenerKunde)
    kundennummer = MID(FieldTextIfDefined(kunde, kd, 24), 1, 8);
  auto sysFehler = [&](ULONG st) {
    DbStatus = static_cast<long>(st);
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = DbStatus;
    SvcSysError(SysFehlerAnfrage);
    return 1L;
  };
  for (long stelle = 39; stelle <= 42;) {
    const long art = WholeNumber(TrimBlanks(MID(RestKennungen, stelle, 1)));
    if (art == 0 || art > 4) return 1;
    kond = BlankRecord(k);
    PutFieldIfDefined(kond, k, 3, TrimBlanks(STR(art)));
    if (art == 1 || art == 3) PutFieldIfDefined(kond, k, 6, FieldTextIfDefined(teil, rtype::TEILESTAMM, 3));
    if (art == 2 || art == 4) PutFieldIfDefined(kond, k, 7, MID(FieldTextIfDefined(teil28, rtype::TEILEVERKAUF, 5), 1, 4));
    if (art <= 2) PutFieldIfDefined(kond, k, 5, kundennummer);
    else PutFieldIfDefined(kond, k, 4, preisgruppe);
    const SCString schluessel = kond;
    ULONG isn = 0;
    ULONG st = DbsSelect(a, k, 0, 1, kond, isn);
    if (st == dbs::kNotFound) return 1;
    if (st != dbs::kOk && st != dbs::kNextDelivered) return sysFehler(st);
    for (;;) {
      bool gleich = true;
      for (long f = 3; f <= 7; ++f)
        if (FieldTextIfDefined(kond, k, f) != FieldTextIfDefined(schluessel, k, f)) gleich = false;
      if (!gleich) break;
      if (IsBlank(FieldTextIfDefined(kond, k, 1))) return 0;
      st = DbsFetchNext(a, k, 0, 1, kond, isn);
      if (st == dbs::kEndOfIndex) break;
      if (st != dbs::kOk && st != dbs::kOutsideRange) return sysFehler(st);
    }
    // The further price groups of the customer for the kinds 3 and 4.
    bool weiter = false;
    if (art >= 3) {
      while (zaehler < grenze && !weiter) {
        const long feld = zaehler <= 3 ? 94 + zaehler : 308 + zaehler;
        ++zaehler;
        const SCString kandidat = gruppe(feld);
        if (IsBlank(kandidat)) continue;
        preisgruppe = kandidat;
        weiter = true;
      }
    }
    if (weiter) continue;
    zaehler = 1;
    preisgruppe = gruppe(31);
    ++stelle;
  }
  return 1;
}

bool SCSLSDOC::VerfuegbarkeitszahlenErmitteln() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long t = rtype::TEILESTAMM, l = rtype::LAGERSATZ, d = rtype::DISPOSATZ;
  if (StaffelPuffer.GetLength() < 1000) StaffelPuffer = PadAtLeast(StaffelPuffer, 1000);
  // Status ranges of the five kinds: customer orders, purchase orders,
  // production orders, reservations, quotes (PGM108, -1 = the default of the
  // flag string).
  const char* vonKey[5] = {"KAVON", "BESTVON", "FAVON", "RESVON", "ANGVON"};
  const char* bisKey[5] = {"KABIS", "BESTBIS", "FABIS", "RESBIS", "ANGBIS"};
  const long vorgabe[5] = {72, 76, 78, 80, 74};
  long von[5], bis[5];
  for (int i = 0; i < 5; ++i) {
    SCString wert;
    IniQueryValue("PGM108", vonKey[i], wert);
    von[i] = TrimBlanks(wert).IsEmpty() ? -1 : WholeNumber(TrimBlanks(wert));
    wert = SCString();
    IniQueryValue("PGM108", bisKey[i], wert);
    bis[i] = TrimBlanks(wert).IsEmpty() ? 99 : WholeNumber(TrimBlanks(wert));
  }
  // Whole part (index 0) and warehouse (1): on hand, customer orders,
  // purchase orders, production orders, reservations.
  double bestand[2] = {FieldNumberIfDefined(TeilSatz, t, 30), FieldNumberIfDefined(LagerSatz, l, 8)};
  double summe[2][4] = {{FieldNumberIfDefined(TeilSatz, t, 34), FieldNumberIfDefined(TeilSatz, t, 32),
                         FieldNumberIfDefined(TeilSatz, t, 31), FieldNumberIfDefined(TeilSatz, t, 33)},
                        {FieldNumberIfDefined(LagerSatz, l, 12), FieldNumberIfDefined(LagerSatz, l, 10),
                         FieldNumberIfDefined(LagerSatz, l, 9), FieldNumberIfDefined(LagerSatz, l, 11)}};
  for (int i = 0; i < 4; ++i)
    if (von[i] == 99) summe[0][i] = summe[1][i] = 0;
  auto verfuegbar = [&](int w) { return bestand[w] + summe[w][1] + summe[w][2] - summe[w][3] - summe[w][0]; };
  auto zahl = [&](long spalte, double wert) {
    FormatAnfrage.appl = a;
    FormatAnfrage.lModus = 1;
    FormatAnfrage.dWert = wert;
    FormatAnfrage.sFormat = DDf(t, 26);
    SvcFormatValue(FormatAnfrage);
    OverwriteAt(StaffelPuffer, spalte, FitRight(TrimBlanks(FormatAnfrage.sErgebnis), DDl(t, 26)));
  };
  zahl(340, verfuegbar(0));
  zahl(360, verfuegbar(1));
  const SCString bisDatum = MID(StaffelPuffer, 42, 8);
  if (bisDatum != "99999999") {
    for (auto& w : summe)
      for (double& s : w) s = 0;
    const SCString teilNr = MidPadded(TeilSatz, DDp(t, 3), 25);
    const SCString lager = MID(FieldTextIfDefined(LagerSatz, l, 4), 1, 3);
    SCString satz = BlankRecord(d);
    PutFieldIfDefined(satz, d, 7, FieldTextIfDefined(TeilSatz, t, 3));
    ULONG isn = 0;
    ULONG st = DbsSelect(a, d, 0, 6, satz, isn);
    auto sysFehler = [&](ULONG status) {
      SysFehlerAnfrage.appl = a;
      SysFehlerAnfrage.lFehler = static_cast<long>(status);
      SvcSysError(SysFehlerAnfrage);
      return false;
    };
    if (st != dbs::kNotFound && st != dbs::kOk && st != dbs::kNextDelivered) return sysFehler(st);
    while (st == dbs::kOk || st == dbs::kNextDelivered || st == dbs::kOutsideRange) {
      if (MidPadded(satz, DDp(d, 7), 25) != teilNr) break;
      if (IsBlank(FieldTextIfDefined(satz, d, 1)) && !(FieldTextIfDefined(satz, d, 31) > bisDatum)) {
        const SCString art = MID(FieldTextIfDefined(satz, d, 9), 1, 1);
        for (int i = 0; i < 5; ++i) {
          if (MID(Bukennz, 11 + i, 1) != art) continue;
          const long unten = von[i] == -1 ? WholeNumber(MID(RestKennungen, vorgabe[i], 2)) : von[i];
          const long status = WholeNumber(TrimBlanks(FieldTextIfDefined(satz, d, 2)));
          double f34 = FieldNumberIfDefined(satz, d, 34);
          if (f34 == 0) f34 = 1;
          const double menge = FieldNumberIfDefined(satz, d, 23);
          if (unten <= status && status <= bis[i] && menge > 0) {
            const int spalte = i == 4 ? 0 : i;
            summe[0][spalte] += menge * f34;
            if (!IsBlank(lager) && lager == MID(FieldTextIfDefined(satz, d, 8), 1, 3)) summe[1][spalte] += menge * f34;
          }
          break;
        }
      }
      st = DbsFetchNext(a, d, 0, 6, satz, isn);
      if (st == dbs::kEndOfIndex) break;
      if (st != dbs::kOk && st != dbs::kOutsideRange) return sysFehler(st);
    }
  }
  const long spalten[2][4] = {{100, 120, 140, 160}, {200, 220, 240, 260}};
  for (int w = 0; w < 2; ++w)
    for (int i = 0; i < 4; ++i) zahl(spalten[w][i], summe[w][i]);
  zahl(300, verfuegbar(0));
  zahl(320, verfuegbar(1));
  return true;
}
