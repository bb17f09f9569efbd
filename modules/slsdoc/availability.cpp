// Availability of the part of a line: stock on hand plus the incoming
// totals (production and purchase orders) less the outgoing ones (call-off
// orders and committed quantities), over all warehouses or in the line's
// warehouse, up to the line's delivery date. The totals are summed afresh
// over the open dispo records of the part up to that date (or taken as
// stored for the open date "99999999"). Mode 2 is the automatic check
// while a line is entered or changed (GV_VrfAlle, GV_VrfLag, M435026,
// M435027); mode 3 the check after a new line was entered (VRFNACHOK).
// Nothing is written to the database.
#include "frame/fields.h"
#include "runlib/ini.h"
#include "runlib/sil.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
// The four totals in the order of the part fields 31, 32, 33, 34 (stock
// fields 9, 10, 11, 12).
struct Summen {
  double teil[4] = {0, 0, 0, 0};
  double lager[4] = {0, 0, 0, 0};
};
}  // namespace

void SCSLSDOC::VerfuegbarkeitPruefen(long modus) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long d = rtype::DISPOSATZ, t = rtype::TEILESTAMM, l = rtype::LAGERSATZ, p = rtype::POSITION;
  const SCString format = DDf(t, 26);
  const long laenge = DDl(t, 26);
  if (Maskenpuffer.GetLength() < 2060) Maskenpuffer = Maskenpuffer + SPACE(2060 - Maskenpuffer.GetLength());
  auto formatiert = [&](double wert, long option) {
    FormatAnfrage.appl = a;
    FormatAnfrage.lModus = option;
    FormatAnfrage.dWert = wert;
    FormatAnfrage.sFormat = format;
    SvcFormatValue(FormatAnfrage);
    return RIGHT(FitRight(TrimBlanks(FormatAnfrage.sErgebnis), laenge), laenge);
  };
  auto bildschirm = [&](const SCString& wert) {
    SCString text = "ScreenFormat(" + TrimBlanks(wert) + "," + format + ")";
    SilResolveString(text, nullptr, a, 1);
    return TrimBlanks(text);
  };
  double menge = VAL(MID(Maskenpuffer, 2014, 15));
  const SCString f46 = FieldTextIfDefined(PosSatz, p, 46);
  const bool artPasst = (ZeilenArt == 4 && f46 >= SCString("1")) || (ZeilenArt == 5 && f46 < SCString("1"));
  const bool teilP = MID(FieldTextIfDefined(TeilSatz, t, 1), 1, 1) == "P";
  bool lagerweise = false;
  double faktor = FieldNumberIfDefined(DispoSatz, d, 34);
  if (faktor == 0) faktor = 1;

  if (modus == 2) {
    auto nichtPruefen = [&]() {
      GV_VrfAlle = SPACE(laenge);
      GV_VrfLag = SPACE(laenge);
      Antwort = 0;
    };
    if (VRFAUTOFELD == 0 || !IsBlank(FieldTextIfDefined(DispoSatz, d, 1)) || MID(Belegart, 1, 1) == GutschriftKennung ||
        teilP || !artPasst)
      return nichtPruefen();
    if (VRFAUTOFELD != 9999 && FieldTextIfDefined(TeilSatz, t, VRFAUTOFELD) != "1") return nichtPruefen();
    const bool unveraendert = FieldTextIfDefined(DispoSatz, d, 7) == VrfTeil && FieldTextIfDefined(DispoSatz, d, 32) == VrfFeld32 &&
                              FieldTextIfDefined(DispoSatz, d, 8) == VrfLager;
    SCString wert;
    IniQueryValue("SLSDOC", "VRFAUTOLAGER", wert);
    lagerweise = UCASE(TrimBlanks(wert)) != "N";
    OverwriteAt(Maskenpuffer, 2000, MID(FieldTextIfDefined(DispoSatz, d, 31) + SPACE(8), 1, 8));
    menge = FieldNumberIfDefined(DispoSatz, d, 23) * faktor;
    if (PositionVorhanden) {
      double altFaktor = FieldNumberIfDefined(DispoAlt, d, 34);
      if (altFaktor == 0) altFaktor = 1;
      menge -= FieldNumberIfDefined(DispoAlt, d, 23) * altFaktor;
    }
    if (unveraendert && menge == VrfMenge) return;
    GV_VrfAlle = SPACE(laenge);
    GV_VrfLag = SPACE(laenge);
    VrfMenge = menge;
    VrfTeil = FieldTextIfDefined(DispoSatz, d, 7);
    VrfLager = FieldTextIfDefined(DispoSatz, d, 8);
    VrfFeld32 = FieldTextIfDefined(DispoSatz, d, 32);
  } else if (modus == 3) {
    SCString wert;
    IniQueryValue("SLSDOC", "VRFNACHOK", wert);
    const long nachOk = static_cast<long>(VAL(TrimBlanks(wert)));
    if (Menuecode == "431" || nachOk < 1 || nachOk > 3 || teilP || !artPasst) return;
    lagerweise = true;
    OverwriteAt(Maskenpuffer, 2000, MID(FieldTextIfDefined(DispoSatz, d, 31) + SPACE(8), 1, 8));
  } else {
    // Mode 1 belongs to the availability window of the document dialog.
    return;
  }

  // The totals.
  for (const auto& [pos, breite] : {std::pair{950L, 16L}, {1545L, 20L}, {1565L, 20L}, {2029L, 16L}, {2045L, 16L}})
    OverwriteAt(Maskenpuffer, pos, SPACE(breite));
  double bestandTeil = FieldNumberIfDefined(TeilSatz, t, 30);
  const double bestandLager = FieldNumberIfDefined(LagerSatz, l, 8);
  if (lagerweise) bestandTeil = bestandLager;
  Summen s;
  const SCString grenze = MID(Maskenpuffer, 2000, 8);
  if (grenze == "99999999") {
    for (int i = 0; i < 4; ++i) {
      s.teil[i] = FieldNumberIfDefined(TeilSatz, t, 31 + i);
      s.lager[i] = FieldNumberIfDefined(LagerSatz, l, 9 + i);
    }
  } else {
    // The open dispo records of the part (and warehouse) in date order.
    const SCString teil = MidPadded(TeilSatz, DDp(t, 3), 25);
    const SCString lager = MID(FieldTextIfDefined(LagerSatz, l, 4) + SPACE(3), 1, 3);
    const long index = lagerweise ? 1 : 10;
    SCString satz = BlankRecord(d);
    PutFieldIfDefined(satz, d, 7, teil);
    if (lagerweise) PutFieldIfDefined(satz, d, 8, lager);
    ULONG st = DbsSelect(a, d, 0, index, satz);
    static constexpr long kMindest[5] = {72, 76, 78, 80, 74};
    static constexpr int kSumme[5] = {3, 1, 0, 2, 3};  // 34, 32, 31, 33, 34
    while (st == dbs::kOk || st == dbs::kNextDelivered || st == dbs::kOutsideRange) {
      if (MidPadded(satz, DDp(d, 7), 25) != teil) break;
      if (lagerweise && FieldTextIfDefined(satz, d, 8) != FieldTextIfDefined(LagerSatz, l, 4)) break;
      if (MID(FieldTextIfDefined(satz, d, 31) + SPACE(8), 1, 8) > grenze) break;
      // Completed dispo records stand between the open ones in this index.
      if (IsBlank(FieldTextIfDefined(satz, d, 1))) {
        const SCString art = MID(FieldTextIfDefined(satz, d, 9), 1, 1);
        for (int i = 0; i < 5; ++i) {
          if (art != MID(Bukennz + SPACE(15), 11 + i, 1)) continue;
          const double offen = FieldNumberIfDefined(satz, d, 23);
          if (FieldTextIfDefined(satz, d, 2) >= MID(RestKennungen + SPACE(81), kMindest[i], 2) && offen > 0) {
            double f = FieldNumberIfDefined(satz, d, 34);
            if (f == 0) f = 1;
            s.teil[kSumme[i]] += offen * f;
            if (FieldTextIfDefined(satz, d, 8) == FieldTextIfDefined(LagerSatz, l, 4)) s.lager[kSumme[i]] += offen * f;
          }
          break;
        }
      }
      st = DbsFetchNext(a, d, 0, index, satz);
    }
    if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kOutsideRange && st != dbs::kEndOfIndex &&
        st != dbs::kNotFound) {
      DbStatus = static_cast<long>(st);
      DbFehlerBehandeln();
      Antwort = 0;
      return;
    }
  }

  if (modus == 3) {
    const SCString pq = formatiert(FieldNumberIfDefined(DispoSatz, d, 22) * faktor, 1);
    const double pqr = VAL(pq);
    const double frei = bestandLager - s.lager[2] - s.lager[3];
    const SCString freiText = formatiert(frei, 1);
    ParameterSetzen(Interaktion.sPar1, bildschirm(pq));
    ParameterSetzen(Interaktion.sPar2, TrimBlanks(FieldTextIfDefined(TeilSatz, t, 13)));
    ParameterSetzen(Interaktion.sPar3, bildschirm(formatiert(bestandLager, 1)));
    ParameterSetzen(Interaktion.sPar4, bildschirm(freiText));
    SCString wert;
    IniQueryValue("SLSDOC", "VRFNACHOK", wert);
    const long nachOk = static_cast<long>(VAL(TrimBlanks(wert)));
    const char* meldung = nullptr;
    if (nachOk == 1) meldung = "M435053";
    if (nachOk == 2 && pqr > bestandLager) meldung = "M435054";
    if (nachOk == 3 && pqr > VAL(freiText)) meldung = "M435055";
    if (meldung) {
      Interaktion.sMeldung = meldung;
      MeldungZeigen();
    }
    Antwort = 0;
    return;
  }

  const double teilFrei = bestandTeil + s.teil[1] + s.teil[0] - s.teil[2] - s.teil[3];
  const double lagerFrei = bestandLager + s.lager[1] + s.lager[0] - s.lager[2] - s.lager[3];
  OverwriteAt(Maskenpuffer, 1545, formatiert(teilFrei, 0));
  OverwriteAt(Maskenpuffer, 1565, formatiert(lagerFrei, 0));
  OverwriteAt(Maskenpuffer, 2029, formatiert(teilFrei - menge, 0));
  OverwriteAt(Maskenpuffer, 2045, formatiert(lagerFrei - menge, 0));
  GV_VrfAlle = formatiert((teilFrei - menge) / faktor, 0);
  GV_VrfLag = formatiert((lagerFrei - menge) / faktor, 0);
  SCString wert;
  IniQueryValue("SLSDOC", "VRFAUTOMELD", wert);
  if (UCASE(TrimBlanks(wert)) == "Y") {
    const SCString einheit = FieldTextIfDefined(DispoSatz, d, 33);
    if (!lagerweise && VAL(GV_VrfAlle.Get()) < 0) {
      ParameterSetzen(Interaktion.sPar1, LTRIM(GV_VrfAlle.Get()) + " " + einheit);
      Interaktion.sMeldung = "M435026";
      MeldungZeigen();
    } else if (lagerweise && VAL(GV_VrfLag.Get()) < 0) {
      ParameterSetzen(Interaktion.sPar1, LTRIM(GV_VrfLag.Get()) + " " + einheit);
      Interaktion.sMeldung = "M435027";
      MeldungZeigen();
    }
  }
  VerfuegbarkeitAnzeigen();
  Antwort = 0;
}

// Opening a line for change forgets the line checked last, so that the
// automatic check runs for it again.
void SCSLSDOC::VerfuegbarkeitZuruecksetzen() {
  VrfMenge = 0;
  VrfTeil = SCString();
  VrfLager = SCString();
  VrfFeld32 = SCString();
}
