// Side steps of storing a sales-document line. The dispo step notes what
// changed against the line as last stored (dates, quantities, factor); after
// the position record was written, a changed item line brings its metal
// surcharge lines up to date (the single metal line of METALLZUS 3 by the
// quantities in metal weight, every metal line after a quantity change) and
// hands its tax fields 48 and 49 on to its surcharge lines.
#include <functional>

#include "euro/euro.h"
#include "frame/fields.h"
#include "runlib/ini.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {

bool ZahlSchreiben(EASvcFormatValue& anfrage, long appl, SCString& satz, long rt, long feld, double wert,
                   long formatArt = 0, long formatFeld = 0) {
  if (!DDFeldDefiniert(rt, feld)) return false;
  anfrage.appl = appl;
  anfrage.lModus = 1;
  anfrage.dWert = wert;
  anfrage.sFormat = formatArt ? DDf(formatArt, formatFeld) : DDf(rt, feld);
  if (SvcFormatValue(anfrage) != 0 || anfrage.lFehler != 0) return false;
  PutFieldIfDefined(satz, rt, feld, FitRight(TrimBlanks(anfrage.sErgebnis), DDl(rt, feld)));
  return true;
}

bool GleichePosition(const SCString& a, const SCString& b) {
  const long p = rtype::POSITION;
  return FieldTextIfDefined(a, p, 9) == FieldTextIfDefined(b, p, 9) &&
         FieldTextIfDefined(a, p, 10) == FieldTextIfDefined(b, p, 10) &&
         FieldTextIfDefined(a, p, 11) == FieldTextIfDefined(b, p, 11);
}

// Walks the surcharge lines (kind letter of character 4 of the flag string)
// of the item line `kopf` in sub-position order through index 3. In a
// call-off document the walk stops before the next item line of the same
// position. `schritt` gets each line with its record number and returns
// false to end the walk. Returns false when a read failed.
bool ZuschlagszeilenDurchlaufen(SCSLSDOC& s, const SCString& kopf,
                                const std::function<bool(SCString& satz, ULONG isn)>& schritt) {
  const long a = static_cast<long>(s.appl);
  const long p = rtype::POSITION;
  SCString grenze(DDl(p, 12), static_cast<char>(255));
  if (SCSLSDOC::MID(s.Belegart, 1, 1) == s.AbrufKennung) {
    SCString satz = kopf;
    ULONG isn = 0;
    if (DbsSelect(a, p, 0, 3, satz, isn) != dbs::kOk) return false;
    if (!GleichePosition(satz, kopf)) return true;
    ULONG st = DbsFetchNext(a, p, 0, 3, satz, isn);
    if (st != dbs::kOk && st != dbs::kOutsideRange) return st == dbs::kEndOfIndex;
    if (GleichePosition(satz, kopf) && SCSLSDOC::MID(FieldTextIfDefined(satz, p, 1), 1, 1) == SCSLSDOC::MID(s.RestKennungen, 1, 1))
      grenze = FieldTextIfDefined(satz, p, 12);
  }
  const SCString z = SCSLSDOC::MID(s.RestKennungen, 4, 1);
  SCString satz = kopf;
  PutFieldIfDefined(satz, p, 1, z);
  ULONG isn = 0;
  ULONG st = DbsSelect(a, p, 0, 3, satz, isn);
  while (st == dbs::kOk || st == dbs::kNextDelivered || st == dbs::kOutsideRange) {
    if (!GleichePosition(satz, kopf) || SCSLSDOC::MID(FieldTextIfDefined(satz, p, 1), 1, 1) != z ||
        !(FieldTextIfDefined(satz, p, 12) < grenze))
      return true;
    if (!schritt(satz, isn)) return true;
    st = DbsFetchNext(a, p, 0, 3, satz, isn);
  }
  return st == dbs::kNotFound || st == dbs::kEndOfIndex;
}

}  // namespace

void SCSLSDOC::PosAenderungenErmitteln() {
  frame::LocalBlock blk;
  const long d = rtype::DISPOSATZ, p = rtype::POSITION;
  const SCString& alt = DispoAlt;
  const SCString& neu = DispoSatz;
  if (FieldTextIfDefined(alt, d, 31) != FieldTextIfDefined(neu, d, 31)) DatumGeaendert = 1;
  if (FieldTextIfDefined(PosGelesen, p, 126) != FieldTextIfDefined(PosSatz, p, 126)) Pos126Geaendert = 1;
  if (FieldTextIfDefined(PosGelesen, p, 125) != FieldTextIfDefined(PosSatz, p, 125)) Pos125Geaendert = 1;
  const double alt22 = FieldNumberIfDefined(alt, d, 22), neu22 = FieldNumberIfDefined(neu, d, 22);
  const bool mengeAnders =
      alt22 != neu22 || FieldNumberIfDefined(alt, d, 34) != FieldNumberIfDefined(neu, d, 34);
  if (mengeAnders) {
    MengeGeaendert = 1;
    MengenVerhaeltnis = alt22;
    if (alt22 != 0) MengenVerhaeltnis = neu22 / alt22;
  }
  const bool f24 = FieldNumberIfDefined(alt, d, 24) != FieldNumberIfDefined(neu, d, 24);
  if (f24) Feld24Verhaeltnis = neu22 == 0 ? -1 : FieldNumberIfDefined(neu, d, 24) / neu22;
  Feld24Geaendert = f24 ? 1 : 0;
  Feld26Geaendert = FieldNumberIfDefined(alt, d, 26) != FieldNumberIfDefined(neu, d, 26) ? 1 : 0;
}

// The side steps after the position record of a line was written, in this
// order: the METALLZUS 3 metal line, the metal lines after a quantity
// change, the tax fields of the surcharge lines.
void SCSLSDOC::PositionNebenschritte() {
  frame::LocalBlock blk;
  if (!PositionVorhanden || ZeilenArt != 4) return;
  MetallteilPruefen();
  if (Antwort < 0) return;
  WasserteilMetall();
  if (Antwort < 0) return;
  UnterpositionenAngleichen();
}

void SCSLSDOC::UnterpositionenAngleichen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION;
  if (!PositionVorhanden || ZeilenArt != 4) return;
  const SCString kopf = PosSatz;
  ZuschlagszeilenDurchlaufen(*this, kopf, [&](SCString& satz, ULONG isn) {
    if (MID(FieldTextIfDefined(satz, p, 2), 1, 1) == "E") return true;
    if (FieldTextIfDefined(satz, p, 48) == FieldTextIfDefined(kopf, p, 48) &&
        FieldTextIfDefined(satz, p, 49) == FieldTextIfDefined(kopf, p, 49))
      return true;
    SCString zeile = satz;
    ULONG nr = isn;
    DbStatus = static_cast<long>(DbsLockSelected(a, p, 1, 1, zeile, nr));
    if (DbStatus != dbs::kOk) {
      DbFehlerBehandeln();
      return false;
    }
    PutFieldIfDefined(zeile, p, 48, FieldTextIfDefined(kopf, p, 48));
    PutFieldIfDefined(zeile, p, 49, FieldTextIfDefined(kopf, p, 49));
    DbStatus = static_cast<long>(DbsUpdate(a, p, zeile, nr, 0));
    if (DbStatus != dbs::kOk) {
      DbFehlerBehandeln();
      return false;
    }
    return true;
  });
  Antwort = 0;
}

void SCSLSDOC::MetallteilPruefen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION, d = rtype::DISPOSATZ, t = rtype::TEILESTAMM;
  if (METALLZUS != 3 || !PositionVorhanden || ZeilenArt != 4 || MID(Belegart, 1, 1) == AbrufKennung) return;
  if (!Feld24Geaendert && !Feld26Geaendert) return;
  SCString teil = BlankRecord(t);
  PutFieldIfDefined(teil, t, 3, FieldTextIfDefined(PosSatz, p, 13));
  if (DbsSelect(a, t, 0, 1, teil) != dbs::kOk) return;
  double w = FieldNumberIfDefined(teil, t, 50);
  if (w <= 0) return;
  if ((Kopf145Definiert && FieldTextIfDefined(KundenSatz, rtype::KUNDE, 140) == "1") ||
      (Satz83Feld9Definiert && FieldTextIfDefined(Satz83Puffer, rtype::KUNDENTEIL, 9) == "1")) {
    Metallcode = " ";
    return;
  }
  Metallcode = MID(FieldTextIfDefined(teil, t, 51) + " ", 1, 1);
  if (IsBlank(Metallcode)) {
    Antwort = 0;
    return;
  }
  if (FieldNumberIfDefined(teil, t, 46) != 0) w /= FieldNumberIfDefined(teil, t, 46);
  SCString pruef;
  IniQueryValue("SLSDOC", "METALLTEILPRUEF", pruef);
  const bool pruefen = UCASE(TrimBlanks(pruef)) != "N";
  SCString zuschlagTeil = FitLeft("METALLZUSCHLAG", 25);
  if (pruefen) {
    P800Satz = SPACE(128);
    OverwriteAt(P800Satz, 1, "METALL" + Metallcode + " ");
    OpParameter = 0;
    ParameterLesen();
    if (Antwort < 0) {
      Antwort = 0;
      return;
    }
    if (DbStatus == dbs::kOk) zuschlagTeil = MID(P800Satz, 9, 25);
  }
  // The line right after the item line.
  SCString satz = PosSatz;
  PutFieldIfDefined(satz, p, 1, MID(RestKennungen, 1, 1));
  ULONG isn = 0;
  if (DbsSelect(a, p, 0, 3, satz, isn) != dbs::kOk || !GleichePosition(satz, PosSatz) ||
      MID(FieldTextIfDefined(satz, p, 2), 1, 1) == "E")
    return;
  ULONG st = DbsFetchNext(a, p, 0, 3, satz, isn);
  if ((st != dbs::kOk && st != dbs::kOutsideRange) || FieldTextIfDefined(satz, p, 9) != FieldTextIfDefined(PosSatz, p, 9) ||
      FieldTextIfDefined(satz, p, 10) != FieldTextIfDefined(PosSatz, p, 10) ||
      MID(FieldTextIfDefined(satz, p, 2), 1, 1) == "E")
    return;
  if (pruefen && MidPadded(FieldTextIfDefined(satz, p, 13), 1, 25) != FitLeft(zuschlagTeil, 25)) return;
  if (Feld26Geaendert) {
    DbStatus = static_cast<long>(DbsLockSelected(a, p, 1, 1, satz, isn));
    if (DbStatus != dbs::kOk) {
      DbFehlerBehandeln();
      Antwort = 0;
      return;
    }
  }
  // The item line's buffers come back at the end.
  const SCString posKopf = PosSatz, posGelesen = PosGelesen, dispoKopf = DispoSatz, dispoAlt = DispoAlt;
  const long isnPos = IsnPosition, isnDispo = IsnDispo;
  SCString dispo = BlankRecord(d);
  PutFieldIfDefined(dispo, d, 9, Belegbuchstabe);
  PutFieldIfDefined(dispo, d, 11, FieldTextIfDefined(satz, p, 10));
  PutFieldIfDefined(dispo, d, 12, FieldTextIfDefined(satz, p, 11));
  PutFieldIfDefined(dispo, d, 40, FieldTextIfDefined(satz, p, 12));
  ULONG dIsn = 0;
  bool fehler = false;
  if (DbsSelect(a, d, 1, 4, dispo, dIsn) == dbs::kOk) {
    double faktor = FieldNumberIfDefined(dispoKopf, d, 34);
    if (faktor == 0) faktor = 1;
    if (Feld24Geaendert) {
      Metallgewicht = w * FieldNumberIfDefined(dispoKopf, d, 24) * faktor;
      ZahlSchreiben(FormatAnfrage, a, dispo, d, 24, Metallgewicht);
    }
    bool stempeln = true;
    if (Feld26Geaendert) {
      Metallgewicht = w * FieldNumberIfDefined(dispoKopf, d, 26) * faktor;
      ZahlSchreiben(FormatAnfrage, a, dispo, d, 26, Metallgewicht);
      PosSatz = satz;
      DispoSatz = dispo;
      WertModus = 1;
      PositionswertBerechnen();
      stempeln = Antwort >= 0 && !WertUeberlauf;
      if (stempeln) {
        dispo = DispoSatz;
        DbStatus = static_cast<long>(DbsUpdate(a, p, PosSatz, isn, 0));
        stempeln = DbStatus == dbs::kOk;
        if (!stempeln) DbFehlerBehandeln();
      }
    }
    if (stempeln) {
      PutFieldIfDefined(dispo, d, 6, MID(Tagesdatum, 1, 6));
      PutFieldIfDefined(dispo, d, 57, GV_sbkurz.Get());
      DbStatus = static_cast<long>(DbsUpdate(a, d, dispo, dIsn, 0));
      if (DbStatus != dbs::kOk) {
        DbFehlerBehandeln();
        if (Antwort >= 0) Antwort = -2;
        fehler = true;
      }
    }
  }
  PosSatz = posKopf;
  PosGelesen = posGelesen;
  DispoSatz = dispoKopf;
  DispoAlt = dispoAlt;
  IsnPosition = isnPos;
  IsnDispo = isnDispo;
  if (!fehler) Antwort = 0;
}

void SCSLSDOC::WasserteilMetall() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION, d = rtype::DISPOSATZ, t = rtype::TEILESTAMM, v = rtype::TEILEVERKAUF;
  if (!PositionVorhanden || ZeilenArt != 4) return;
  if (MID(Belegart, 1, 1) == AbrufKennung && !ZZMETBEIABRUF) return;
  SCString wasser, ini;
  IniQueryValue("PGM154", "WasserTeil", wasser);
  if (TrimBlanks(wasser).IsEmpty()) wasser = "WASSER";
  wasser = FitLeft(TrimBlanks(wasser), DDl(t, 3));
  IniQueryValue("PGM154", "WASSER", ini);
  if (UCASE(TrimBlanks(ini)) == "Y" && MidPadded(FieldTextIfDefined(PosSatz, p, 13), 1, DDl(t, 3)) == wasser) return;
  if (!MengeGeaendert) return;
  SCString teil = BlankRecord(t);
  PutFieldIfDefined(teil, t, 3, FieldTextIfDefined(PosSatz, p, 13));
  if (DbsSelect(a, t, 0, 1, teil) != dbs::kOk) teil = BlankRecord(t);
  const SCString kopf = PosSatz, kopfDispo = DispoSatz;
  const SCString gemerkt = MetallDispo;
  MetallDispo = kopfDispo;
  const bool proMetall = DDl(p, 149) > 1;
  bool fehler = false;
  ZuschlagszeilenDurchlaufen(*this, kopf, [&](SCString& satz, ULONG isn) {
    if (MID(FieldTextIfDefined(satz, p, 4) + SPACE(9), 9, 1) != "M") return true;
    if (MID(FieldTextIfDefined(satz, p, 2), 1, 1) == "E" || FieldTextIfDefined(satz, p, 3) >= SCString("50")) {
      ParameterSetzen(Interaktion.sPar1, TrimBlanks(FieldTextIfDefined(satz, p, 12)));
      Interaktion.sMeldung = "F435061";
      MeldungZeigen();
      Antwort = 0;
      return true;
    }
    SCString zeile = satz;
    ULONG nr = isn;
    DbStatus = static_cast<long>(DbsLockSelected(a, p, 1, 1, zeile, nr));
    if (DbStatus != dbs::kOk) {
      DbFehlerBehandeln();
      Antwort = 0;
      return false;
    }
    if (proMetall && !IsBlank(FieldTextIfDefined(zeile, p, 145))) {
      if (FieldNumberIfDefined(zeile, p, 30) != 0) return true;
      MetallzuschlagZeileRechnen(2, zeile);
    } else {
      Metallcode = MID(FieldTextIfDefined(teil, t, 51) + " ", 1, 1);
      if (IsBlank(Metallcode)) return true;
      P800Satz = SPACE(128);
      OverwriteAt(P800Satz, 1, "METALL" + Metallcode + " ");
      OpParameter = 0;
      ParameterLesen();
      if (Antwort < 0) {
        Antwort = 0;
        return true;
      }
      if (DbStatus != dbs::kOk || FieldNumberIfDefined(zeile, p, 30) != 0) return true;
      SCString z28 = BlankRecord(v);
      PutFieldIfDefined(z28, v, 1, MID(P800Satz, 9, 25));
      if (DbsSelect(a, v, 0, 1, z28) != dbs::kOk || FieldNumberIfDefined(z28, v, 3) == 0) return true;
      double gewicht = FieldNumberIfDefined(teil, t, 50);
      if (FieldNumberIfDefined(teil, t, 46) != 0) gewicht /= FieldNumberIfDefined(teil, t, 46);
      gewicht *= FieldNumberIfDefined(kopfDispo, d, 22);
      if (FieldNumberIfDefined(kopfDispo, d, 34) != 0) gewicht *= FieldNumberIfDefined(kopfDispo, d, 34);
      Metallgewicht = gewicht;
      double pe = FieldNumberIfDefined(zeile, p, 53);
      if (pe == 0) pe = 1;
      const double betrag = FieldNumberIfDefined(zeile, p, 58) * gewicht / pe;
      ZahlSchreiben(FormatAnfrage, a, zeile, p, 28, betrag, t, 27);
      const SCString beleg = IsBlank(FieldTextIfDefined(WaehrungSatz, rtype::WAEHRUNG, 1))
                                 ? Lwkz
                                 : FieldTextIfDefined(WaehrungSatz, rtype::WAEHRUNG, 1);
      double inHaus = 0;
      EUR_Waeh(a, beleg, Lwkz, FieldNumberIfDefined(zeile, p, 20), betrag, 1, inHaus);
      ZahlSchreiben(FormatAnfrage, a, zeile, p, 29, inHaus);
      ZahlSchreiben(FormatAnfrage, a, zeile, p, 39, gewicht);
    }
    DbStatus = static_cast<long>(DbsUpdate(a, p, zeile, nr, 0));
    if (DbStatus != dbs::kOk) {
      DbFehlerBehandeln();
      fehler = true;
      return false;
    }
    return true;
  });
  MetallDispo = gemerkt;
  if (fehler) Antwort = 0;
}
