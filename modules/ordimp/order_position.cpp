// Order position building: a new position and its disposition record laid
// down from the header (InitAuftragsposition, command 221), completed from
// the part master with stock place, flags, cost centres and unit factors
// (FuellePositionAusTeil, command 222), the blocked-part substitution, the
// booking switch preset and the cost value of the position. Nothing here
// writes to the database: the description inserts position and disposition.
#include <cstring>

#include "frame/fields.h"
#include "ordimp.h"
#include "runlib/ini.h"
#include "euro/euro.h"
#include "runlib/sil.h"

using namespace frame::fields;
using namespace ordimp;

namespace {
bool ArtIn(char art, const char* arten) { return art != ' ' && art != 0 && std::strchr(arten, art) != nullptr; }
}  // namespace

bool SCORDIMP::Kopf171Aktiv() {
  return HasField(38, 171) && HasField(23, 75) && SvcQueryRecordLen(145) > 0;
}
bool SCORDIMP::Teil123Aktiv() {
  return HasField(6, 123) && HasField(23, 78) && SvcQueryRecordLen(147) > 0;
}

long SCORDIMP::InitAuftragsposition(const SCString& artText, long modus) {
  const long a = static_cast<long>(appl);
  SCString posVorlage = BlankRecord(47), dispoVorlage = BlankRecord(23);
  LetzterStatus = 0;
  const char art = CharAt(artText, 1);
  if (!ArtIn(art, "KSGZTAF")) {
    SchreibeFehlerLog("F448053", artText, "");
    return 2210;
  }
  SCString& kopf = Satzpuffer(38);
  SCString& pos = Satzpuffer(47);
  SCString& dispo = Satzpuffer(23);
  const SCString& kunde = Satzpuffer(41);
  if (modus == 1 || modus == 2) {
    posVorlage = pos;
    dispoVorlage = dispo;
  } else if ((art == 'S' || art == 'Z') && !OhneUpdate) {
    SCString w = BlankRecord(47);
    PutField(w, 47, 9, Satzkennung);
    PutField(w, 47, 1, SCString(CharAt(RestKopie, 1)));
    PutField(w, 47, 10, FieldText(kopf, 38, 1));
    PutField(w, 47, 11, FieldText(pos, 47, 11));
    const SCString soll = FieldText(w, 47, 9) + FieldText(w, 47, 1) + FieldText(w, 47, 10) + FieldText(w, 47, 11);
    LetzterStatus = static_cast<long>(DbsSelect(a, 47, 0, 3, w));
    if ((LetzterStatus != 0 && LetzterStatus != 10) ||
        FieldText(w, 47, 9) + FieldText(w, 47, 1) + FieldText(w, 47, 10) + FieldText(w, 47, 11) != soll) {
      SchreibeFehlerLog("F000253", FieldText(pos, 47, 11), "");
      return 2211;
    }
    SCString d = BlankRecord(23);
    PutField(d, 23, 9, Satzkennung);
    PutField(d, 23, 11, FieldText(w, 47, 10));
    PutField(d, 23, 12, FieldText(w, 47, 11));
    PutField(d, 23, 40, FieldText(w, 47, 12));
    LetzterStatus = static_cast<long>(DbsSelect(a, 23, 0, 4, d));
    if (LetzterStatus != 0) {
      SchreibeFehlerLog("F000253", FieldText(pos, 47, 11), "");
      return 2211;
    }
    posVorlage = w;
    dispoVorlage = d;
  }
  if (modus != 2) {
    const SCString posNr = FieldText(pos, 47, 11);
    for (long rt : {6L, 23L, 24L, 25L, 27L, 28L, 47L, 83L, 104L}) Satzpuffer(rt) = BlankRecord(rt);
    PutField(pos, 47, 1, SCString(art));
    PutField(pos, 47, 3, "10");
    PutFieldIfDefined(pos, 47, 4, FieldTextIfDefined(kopf, 38, 5));
    PutField(pos, 47, 5, GV_datum.Get());
    PutField(pos, 47, 6, GV_termin.Get());
    PutFieldIfDefined(pos, 47, 124, Uhrzeit4());
    PutFieldIfDefined(pos, 47, 90, GV_termin.Get());
    PutField(pos, 47, 8, FieldText(kopf, 38, 6));
    PutField(pos, 47, 9, Satzkennung);
    PutField(pos, 47, 10, FieldText(kopf, 38, 1));
    PutField(pos, 47, 11, posNr);
    if (IsBlank(posNr)) {
      SCString t;
      if (Formatieren(static_cast<double>(PosSchrittweite), DDf(47, 11), t)) PutField(pos, 47, 11, FitRight(t, DDl(47, 11)));
    }
    FeldKopieren(pos, 47, 14, kopf, 38, 13);
    FeldKopieren(pos, 47, 15, kopf, 38, 17);
    FeldKopieren(pos, 47, 16, kopf, 38, 66);
    PutField(pos, 47, 17, "1");
    PutField(pos, 47, 18, "1");
    FeldKopieren(pos, 47, 20, kopf, 38, 74);
    FeldKopieren(pos, 47, 21, kopf, 38, 49);
    PutField(pos, 47, 22, "0");
    PutField(pos, 47, 26, "1");
    PutField(pos, 47, 47,
             CharAt(FieldText(kopf, 38, 6), 2) == CharAt(RestKopie, 29) ? SCString("0") : SCString(CharAt(RestKopie, 32)));
    FeldKopieren(pos, 47, 31, kopf, 38, 68);
    FeldKopieren(pos, 47, 62, kopf, 38, 87);
    FeldKopieren(pos, 47, 33, kunde, 41, 35);
    PutFieldIfDefined(pos, 47, 34, "00000000");
    PutField(pos, 47, 37, "0");
    if (FieldChar1IfDefined(kopf, 38, 21) > '0') {
      FeldKopieren(pos, 47, 36, kopf, 38, 20);
      PutField(pos, 47, 37, "1");
    }
    if (art == 'K') {
      PutField(pos, 47, 46, "2");
      PutField(pos, 47, 57, "1");
    }
    if (art == 'Z' || art == 'T') {
      PutField(pos, 47, 40, "IND");
      if (art == 'T') PutField(pos, 47, 41, SCString(static_cast<size_t>(DDl(47, 41)), '0'));
      PutField(pos, 47, 42, MidPadded(RestKopie, 10, 4));
      if (art == 'Z') {
        for (long f : {17L, 18L}) PutField(pos, 47, f, FieldText(posVorlage, 47, f));
        FeldKopieren(pos, 47, 49, posVorlage, 47, 49);
        SCString f42 = FieldText(pos, 47, 42);
        if (LEN(f42) >= 4) {
          f42[1] = ' ';
          f42[3] = ' ';
        }
        PutField(pos, 47, 42, f42);
      }
    }
    FeldKopieren(pos, 47, 48, kopf, 38, 52);
    PutFieldIfDefined(pos, 47, 54, FieldTextIfDefined(kopf, 38, 28));
    if (HasField(47, 55)) {
      const long l55 = DDl(47, 55);
      const SCString w75 = MidPadded(FieldTextIfDefined(kopf, 38, 75), 1, l55);
      PutField(pos, 47, 55, w75);
      if (HasField(23, 18)) OverwriteAt(dispo, DDp(23, 18), w75);
    }
    if (HasField(47, 56)) {
      const SCString w78 = MidPadded(FieldTextIfDefined(kopf, 38, 78), 1, DDl(47, 56));
      PutField(pos, 47, 56, w78);
      if (HasField(23, 41)) OverwriteAt(dispo, DDp(23, 41), w78);
    }
    for (long f : {77L, 79L, 80L}) PutField(pos, 47, f, "0");
    if (ArtIn(art, "ZTAF")) return 0;
    if (HasField(41, 230) && HasField(47, 153) && !IsBlank(FieldText(kunde, 41, 230))) {
      PutField(pos, 47, 153, "");
      FeldKopieren(pos, 47, 153, kunde, 41, 230);
    }
  } else if (!ArtIn(art, "KSG")) {
    return 0;
  }
  // Disposition record of the item-like lines.
  SCString status = art == 'G' ? SCString("08") : SCString("10");
  if (CharAt(FieldText(kopf, 38, 6), 1) == CharAt(RestKopie, 23)) status = "01";
  PutField(dispo, 23, 2, status);
  PutField(dispo, 23, 4, GV_termin.Get());
  PutFieldIfDefined(dispo, 23, 56, GV_sbkurz.Get());
  PutField(dispo, 23, 6, GV_datum.Get());
  PutField(dispo, 23, 57, GV_sbkurz.Get());
  PutField(dispo, 23, 7, FieldText(pos, 47, 13));
  PutField(dispo, 23, 9, Satzkennung);
  PutField(dispo, 23, 11, FieldText(pos, 47, 10));
  PutField(dispo, 23, 12, FieldText(pos, 47, 11));
  PutField(dispo, 23, 17, FieldText(pos, 47, 14));
  PutField(dispo, 23, 31, FieldText(pos, 47, 54));
  PutField(dispo, 23, 40, FieldText(pos, 47, 12));
  if (Kopf171Aktiv()) PutField(dispo, 23, 75, FieldText(kopf, 38, 171));
  if (art == 'K' || art == 'G') return 0;
  if (OhneUpdate && modus == 0) return 0;
  // Kind S inherits from the item line it belongs to.
  PutField(pos, 47, 11, FieldText(posVorlage, 47, 11));
  PutField(dispo, 23, 12, FieldText(posVorlage, 47, 11));
  for (long f : {14L, 15L, 16L}) FeldKopieren(dispo, 23, f, dispoVorlage, 23, f);
  if (HasField(47, 55) && HasField(23, 18))
    OverwriteAt(dispo, DDp(23, 18), MidPadded(FieldText(dispoVorlage, 23, 18), 1, DDl(47, 55)));
  FeldKopieren(pos, 47, 55, posVorlage, 47, 55);
  FeldKopieren(dispo, 23, 31, dispoVorlage, 23, 31);
  for (long f : {54L, 31L, 62L, 77L, 79L, 80L, 26L, 47L, 46L, 57L}) FeldKopieren(pos, 47, f, posVorlage, 47, f);
  if (FieldChar1IfDefined(pos, 47, 46) == '1') PutField(dispo, 23, 2, "02");
  return 0;
}

long SCORDIMP::PruefeTeilSperre(SCString& teilnummer) {
  const long a = static_cast<long>(appl);
  if (!HasField(27, 101)) return 0;
  SCString teil = BlankRecord(6);
  PutField(teil, 6, 3, teilnummer);
  if (DbsSelect(a, 6, 0, 1, teil) != 0) return 0;
  SCString dispo27 = BlankRecord(27);
  PutField(dispo27, 27, 1, teilnummer);
  if (DbsSelect(a, 27, 0, 1, dispo27) != 0) return 0;
  const long b = WholeNumber(FieldText(dispo27, 27, 101));
  if (b < 1) return 0;
  SCString wert;
  const long modus = IniQueryValue("AUF", "SperrV" + WholeNumberText(static_cast<double>(b)), wert) == 0
                         ? WholeNumber(wert) : 0;
  if (modus < 1) return 0;
  SCString& pos = Satzpuffer(47);
  if (HasField(47, 175)) {
    PutField(pos, 47, 174, "");
    PutField(pos, 47, 175, "");
  }
  SCString zwei = WholeNumberText(static_cast<double>(b));
  if (b <= 9) zwei = "0" + zwei;
  const SCString schluessel = LEFT("MSPV0" + zwei, 7);
  SCString zeile = schluessel;
  SCString meldung(96, ' ');
  OverwriteAt(meldung, 1, schluessel);
  if (DbsSelect(a, 2, 0, 1, meldung) == 0 && LEFT(meldung, 7) == schluessel) zeile = MID(meldung, 8);
  if (modus == 1) {
    const SCString alt = FieldText(pos, 47, 13);
    teilnummer = FieldTextIfDefined(teil, 6, 108);
    if (HasField(47, 175)) {
      PutField(pos, 47, 174, TrimBlanks(FieldText(dispo27, 27, 101)));
      PutField(pos, 47, 175, alt);
    }
    zeile = TrimBlanksRight(zeile) + " (" + TrimBlanksRight(alt) + " --> " + TrimBlanksRight(teilnummer) + ")";
  }
  Freitextzeile(zeile);
  return modus == 1 ? 1 : 0;
}

void SCORDIMP::Freitextzeile(const SCString& text) {
  OverwriteAt(Maske, 1501, SCString(132, ' '));
  OverwriteAt(Maske, 1501, LEFT(text, 132));
  OverwriteAt(Maske, 437, "3");
  Zeilenart(95);
  OverwriteAt(Maske, 437, " ");
}

long SCORDIMP::FuellePositionAusTeil(const SCString& artText, long modus, const SCString& lagerplatz) {
  const long a = static_cast<long>(appl);
  LetzterStatus = 0;
  const char art = CharAt(artText, 1);
  if (!ArtIn(art, "KSGAF")) return 2220;
  SCString& kopf = Satzpuffer(38);
  SCString& pos = Satzpuffer(47);
  SCString& dispo = Satzpuffer(23);
  const SCString& kunde = Satzpuffer(41);
  SCString& teil = Satzpuffer(6);
  const bool artikel = ArtIn(art, "KSG");
  if (artikel) {
    SCString nr = FieldText(pos, 47, 13);
    if (PruefeTeilSperre(nr) == 1) PutField(pos, 47, 13, nr);
  }
  const SCString teilnr = FieldText(pos, 47, 13);
  auto lesen = [&](long rt, long feld, const SCString& wert) {
    SCString& p = Satzpuffer(rt);
    p = BlankRecord(rt);
    PutField(p, rt, feld, wert);
    LetzterStatus = static_cast<long>(DbsSelect(a, rt, 0, 1, p));
    if (LetzterStatus != 0) p = BlankRecord(rt);
    return LetzterStatus == 0;
  };
  if (!lesen(6, 3, teilnr)) {
    SchreibeFehlerLog("F000052", teilnr, "");
    return 2221;
  }
  const char typ = FieldChar1IfDefined(teil, 6, 1);
  const bool typErlaubt = typ == ' ' || typ == 'E' || typ == 'P' ||
                          (typ == 'A' && (KopfDatei == 49 || KalkAnfrageModus));
  if (!typErlaubt) {
    SchreibeFehlerLog("F000028", SCString(typ), "");
    return 2222;
  }
  if ((art == 'A' || art == 'F') && typ != 'P') {
    SchreibeFehlerLog("F000028", SCString(typ), "");
    return 2223;
  }
  if (!lesen(28, 1, teilnr)) {
    SchreibeFehlerLog("F000225", teilnr, "");
    return 2224;
  }
  if (!lesen(104, 1, teilnr)) {
    SchreibeFehlerLog("F000238", teilnr, "");
    return 2224;
  }
  Satzpuffer(24) = BlankRecord(24);
  if (!lesen(27, 1, teilnr)) {
    SchreibeFehlerLog("F471003", teilnr, "");
    return 2224;
  }
  SCString& kt = Satzpuffer(83);
  kt = BlankRecord(83);
  if (modus == 0) {
    bool gelesen = false;
    auto kundenteilLesen = [&]() {
      kt = BlankRecord(83);
      PutField(kt, 83, 1, "0");
      PutField(kt, 83, 2, FieldText(kopf, 38, 13));
      PutField(kt, 83, 3, teilnr);
      if (DbsSelect(a, 83, 0, 1, kt) != 0) kt = BlankRecord(83);
      gelesen = true;
    };
    if (HasField(83, 32)) {
      kundenteilLesen();
      if (FieldChar1IfDefined(kt, 83, 32) == '1') {
        SchreibeFehlerLog("F435149", "", "");
        return 2224;
      }
    }
    if (HasField(28, 72) && HasField(83, 33)) {
      if (!gelesen) kundenteilLesen();
      if (FieldChar1IfDefined(Satzpuffer(28), 28, 72) == '1' && FieldChar1IfDefined(kt, 83, 33) != '1') {
        SchreibeFehlerLog("F435150", "", "");
        return 2224;
      }
    }
  }
  PutField(dispo, 23, 8, "");
  PutField(pos, 47, 52, "");
  PutFieldIfDefined(pos, 47, 53, "");
  if (artikel && typ != 'P') {
    SCString wert;
    bool weiter = false;
    if (modus == 1) {
      PutField(dispo, 23, 8, lagerplatz);
      weiter = true;
    } else {
      const long n = IniQueryValue("ORDIMP", "LagPosErf222", wert) == 0 ? WholeNumber(wert) : 0;
      if (n > 0) {
        SCString lag;
        LiesPufferfeld(kMaske, n, DDl(24, 4), lag);
        if (!IsBlank(lag)) {
          PutField(dispo, 23, 8, lag);
          weiter = true;
        }
      }
    }
    if (!weiter) {
      FeldKopieren(dispo, 23, 8, Satzpuffer(27), 27, 2);
      const SCString kopfLager = FieldTextIfDefined(kopf, 38, 124);
      if (!IsBlank(kopfLager)) {
        const long vbLagAL = IniQueryValue("SLSDOC", "VbLagAL", wert) == 0 ? WholeNumber(wert) : 0;
        if (vbLagAL == 0) {
          PutField(dispo, 23, 8, kopfLager);
        } else {
          SCString l = BlankRecord(24);
          PutField(l, 24, 3, FieldText(teil, 6, 3));
          PutField(l, 24, 4, kopfLager);
          if (DbsSelect(a, 24, 0, 1, l) == 0) PutField(dispo, 23, 8, kopfLager);
        }
      }
      if (CharAt(FieldText(kopf, 38, 6), 2) == CharAt(RestKopie, 28)) {
        const SCString lager66 = MidPadded(FieldText(kopf, 38, 66), 1, DDl(23, 8));
        if (lager66 == FieldText(dispo, 23, 8)) {
          SchreibeFehlerLog("F435050", "", "");
          return 2225;
        }
        SCString& l = Satzpuffer(24);
        l = BlankRecord(24);
        PutField(l, 24, 3, FieldText(teil, 6, 3));
        PutField(l, 24, 4, FieldText(kopf, 38, 66));
        LetzterStatus = static_cast<long>(DbsSelect(a, 24, 0, 1, l));
        if (LetzterStatus != 0) {
          l = BlankRecord(24);
          SchreibeFehlerLog("F000157", FieldText(kopf, 38, 66), "");
          return 2225;
        }
      }
    }
    SCString& l = Satzpuffer(24);
    l = BlankRecord(24);
    PutField(l, 24, 3, FieldText(teil, 6, 3));
    PutField(l, 24, 4, FieldText(dispo, 23, 8));
    LetzterStatus = static_cast<long>(DbsSelect(a, 24, 0, 1, l));
    if (LetzterStatus != 0) {
      l = BlankRecord(24);
      SchreibeFehlerLog("F000137", teilnr, FieldText(dispo, 23, 8));
      return 2226;
    }
    FeldKopieren(pos, 47, 52, l, 24, 4);
    FeldKopieren(pos, 47, 53, l, 24, 5);
    const char lagerTyp = FieldChar1IfDefined(l, 24, 1);
    if (lagerTyp != ' ' && lagerTyp != 'E') {
      SchreibeFehlerLog("F000045", SCString(lagerTyp), "");
      return 2226;
    }
    if (modus == 1) return 0;
    VorbelegungBuchNoLag();
  }
  if (modus == 1) return 0;
  PutField(dispo, 23, 7, teilnr);
  const SCString& verkauf = Satzpuffer(28);
  const SCString& teilDispo = Satzpuffer(27);
  if (art != 'A' && art != 'F') {
    FeldKopieren(dispo, 23, 35, teil, 6, 13);
    FeldKopieren(dispo, 23, 33, verkauf, 28, 2);
  }
  if (artikel && HasField(6, 156) && HasField(47, 163) && HasField(41, 266)) {
    FeldKopieren(pos, 47, 162, teil, 6, 22);
    FeldKopieren(pos, 47, 163, teil, 6, 22);
    const double heute = Number(GV_termin.Get());
    if (FieldChar1IfDefined(kunde, 41, 266) == '1' && heute >= FieldNumber(teil, 6, 155) &&
        heute <= FieldNumber(teil, 6, 156))
      FeldKopieren(pos, 47, 163, teil, 6, 154);
  }
  SCString wert;
  const bool auskopfkst = IniQueryValue("SLSDOC", "AUSKOPFKST", wert) == 0 && UCASE(TrimBlanks(wert)) == SCString("Y");
  const long paare[3][3] = {{121, 37, 14}, {122, 38, 15}, {123, 39, 16}};
  for (auto& p : paare) {
    SCString w = FieldTextIfDefined(kopf, 38, p[0]);
    const SCString ek = FieldTextIfDefined(Satzpuffer(104), 104, p[1]);
    if (!IsBlank(ek) && (!auskopfkst || IsBlank(w))) w = ek;
    if (art != 'S' || !IsBlank(w)) PutFieldIfDefined(dispo, 23, p[2], w);
  }
  FeldKopieren(pos, 47, 17, verkauf, 28, 12);
  FeldKopieren(pos, 47, 18, verkauf, 28, 13);
  const bool konsiAnders = FieldChar1IfDefined(kopf, 38, 8) != CharAt(RestKopie, 29);
  if (konsiAnders || FieldChar1IfDefined(kopf, 38, 133) == ' ') {
    const char m = FieldChar1IfDefined(verkauf, 28, 26);
    if (m == '1') PutField(pos, 47, 26, "1");
    else if (m == '2') PutField(pos, 47, 26, "0");
  }
  if (konsiAnders) {
    const char m = FieldChar1IfDefined(verkauf, 28, 27);
    if (m == '1') PutField(pos, 47, 47, "1");
    else if (m == '2') PutField(pos, 47, 47, "0");
  }
  FeldKopieren(pos, 47, 49, verkauf, 28, 6);
  FeldKopieren(pos, 47, 32, verkauf, 28, 10);
  FeldKopieren(dispo, 23, 13, teilDispo, 27, 6);
  if (!IsBlank(FieldTextIfDefined(teil, 6, 36))) {
    FeldKopieren(pos, 47, 56, teil, 6, 36);
    FeldKopieren(dispo, 23, 41, teil, 6, 36);
  } else {
    FeldKopieren(pos, 47, 56, kopf, 38, 78);
    FeldKopieren(dispo, 23, 41, kopf, 38, 78);
  }
  if (art == 'A' || art == 'F') return 0;
  if (art == 'K' || art == 'S') ErmittleKostenpreisPos();
  if (HasField(27, 108)) FeldKopieren(pos, 47, 177, teilDispo, 27, 108);
  if (HasField(27, 109)) FeldKopieren(pos, 47, 178, teilDispo, 27, 109);
  if (Teil123Aktiv()) {
    FeldKopieren(dispo, 23, 76, teil, 6, 12);
    FeldKopieren(dispo, 23, 77, teil, 6, 65);
    FeldKopieren(dispo, 23, 78, teil, 6, 123);
    SCString d = BlankRecord(147);
    PutField(d, 147, 1, FieldText(teil, 6, 3));
    PutField(d, 147, 2, GV_termin.Get());
    auto passt = [&]() {
      return FieldText(d, 147, 1) == FieldText(teil, 6, 3) && FieldText(d, 147, 2) <= FitLeft(GV_termin.Get(), DDl(147, 2));
    };
    ULONG st = DbsSelect(a, 147, 0, 1, d);
    bool gefunden = (st == 0 || st == 10) && passt();
    if (!gefunden) {
      st = DbsFetchPrev(a, 147, 0, 1, d);
      gefunden = (st == 0 || st == 18) && passt();
    }
    if (gefunden) {
      FeldKopieren(dispo, 23, 76, d, 147, 3);
      FeldKopieren(dispo, 23, 77, d, 147, 4);
    }
  }
  return ErmittleUmrechnungsfaktor();
}

long SCORDIMP::ErmittleUmrechnungsfaktor() {
  const long a = static_cast<long>(appl);
  SCString& dispo = Satzpuffer(23);
  SCString& umr = Satzpuffer(25);
  FeldKopieren(dispo, 23, 37, Satzpuffer(6), 6, 23);
  umr = BlankRecord(25);
  const SCString e1 = UCASE(FieldText(dispo, 23, 35)), e2 = UCASE(FieldText(dispo, 23, 33));
  PutField(umr, 25, 1, e1);
  PutField(umr, 25, 2, e2);
  PutField(umr, 25, 3, FieldText(dispo, 23, 7));
  const bool gleich = TrimBlanks(e1) == TrimBlanks(e2);
  double faktor = 1;
  if (!gleich) {
    LetzterStatus = static_cast<long>(DbsSelect(a, 25, 0, 1, umr));
    if (LetzterStatus != 0) {
      SchreibeFehlerLog("F000244", FieldText(dispo, 23, 7), FieldText(dispo, 23, 33));
      umr = BlankRecord(25);
      return 2227;
    }
    double teiler = FieldNumber(umr, 25, 5);
    if (teiler == 0) teiler = 1;
    faktor = FieldNumber(umr, 25, 4) / teiler;
    if (faktor == 0) faktor = 1;
  }
  SCString t;
  if (!Formatieren(faktor, DDf(23, 34), t)) {
    LetzterStatus = 0;
    SchreibeFehlerLog("F000088", WholeNumberText(static_cast<double>(FormatAnfrage.lFehler)), "");
    return 2227;
  }
  PutField(dispo, 23, 34, FitRight(t, DDl(23, 34)));
  if (!gleich) FeldKopieren(dispo, 23, 37, umr, 25, 8);
  if (FieldNumber(dispo, 23, 37) == 0) ZahlInFeld(dispo, 23, 37, 1);
  return 0;
}

void SCORDIMP::VorbelegungBuchNoLag() {
  SCString& dispo = Satzpuffer(23);
  PutFieldIfDefined(dispo, 23, 67, " ");
  SCString wert;
  if (IniQueryValue("SLSDOC", "VbBuchNoLag", wert) != 0 || TrimBlanks(wert).IsEmpty()) return;
  SilResolveString(wert, nullptr, static_cast<long>(appl), 1);
  const SCString liste = "(" + wert + ")";
  const SCString lager = FieldText(dispo, 23, 8);
  long p = 0;
  while (p < LEN(liste)) {
    const long vorher = p;
    const SCString schluessel = TrimBlanks(liste.XprArgument(p)).Unwrap('"');
    const SCString schalter = TrimBlanks(liste.XprArgument(p)).Unwrap('"');
    if (TrimBlanks(schluessel).IsEmpty() || p <= vorher) return;
    if (FitLeft(schluessel, LEN(lager)) == lager) {
      PutFieldIfDefined(dispo, 23, 67, LEFT(schalter, 1));
      return;
    }
  }
}

void SCORDIMP::ErmittleWaehrung() {
  SCString& w44 = Satzpuffer(44);
  const SCString kopie = w44;
  Wechselkurs = 1.0;
  AktWaehrung = SCString(static_cast<size_t>(DDl(44, 1)), ' ');
  if (Waehrungsquelle == 2) {
    PutField(w44, 44, 1, FieldText(Satzpuffer(43), 43, 19));
    const long modusVorher = Waehrungsmodus;
    Waehrungsmodus = 2;
    LeseWaehrungssatz();
    Waehrungsmodus = modusVorher;
    if (Fehlerzustand < 0) return;
    AktWaehrung = FieldText(Satzpuffer(43), 43, 19);
    Wechselkurs = FieldNumber(w44, 44, 4);
  } else if (FieldChar1IfDefined(Satzpuffer(38), 38, 50) == '1') {
    AktWaehrung = FieldText(Satzpuffer(38), 38, 49);
    Wechselkurs = FieldNumber(w44, 44, 4);
  } else {
    AktWaehrung = FieldText(Satzpuffer(47), 47, 21);
    Wechselkurs = FieldNumber(Satzpuffer(47), 47, 20);
  }
  if (Wechselkurs == 0) Wechselkurs = 1;
  w44 = kopie;
}

double SCORDIMP::Umrechnen(const SCString& von, const SCString& nach, double betrag) {
  double ergebnis = betrag;
  EUR_Waeh(static_cast<long>(appl), von, nach, Wechselkurs, betrag, 1, ergebnis);
  return ergebnis;
}

void SCORDIMP::ErmittleKostenpreisPos() {
  const long a = static_cast<long>(appl);
  if (!HasField(47, 136)) return;
  const SCString& teil = Satzpuffer(6);
  const SCString& teilDispo = Satzpuffer(27);
  double c = FieldNumberIfDefined(teil, 6, 102);
  if (c <= 0) {
    c = FieldNumberIfDefined(teilDispo, 27, 14);
    if (c > 0) {
      SCString k = BlankRecord(25);
      PutField(k, 25, 1, FieldText(teil, 6, 13));
      PutField(k, 25, 2, FieldTextIfDefined(teilDispo, 27, 7));
      PutField(k, 25, 3, FieldText(teil, 6, 3));
      OverwriteAt(k, DDp(25, 1), UCASE(MidPadded(k, DDp(25, 1), 12)));
      if (MidPadded(k, DDp(25, 2), 6) != MidPadded(k, DDp(25, 1), 6)) {
        LetzterStatus = static_cast<long>(DbsSelect(a, 25, 0, 1, k));
        if (LetzterStatus == 0) {
          double s = FieldNumber(k, 25, 8);
          if (s == 0) s = 1;
          double t = FieldNumber(k, 25, 5);
          if (t == 0) t = 1;
          double v = FieldNumber(k, 25, 4) / t;
          if (v == 0) v = 1;
          c = c / (v * s);
          double f23 = FieldNumberIfDefined(teil, 6, 23);
          c = c * (f23 == 0 ? 1 : f23);
        }
      }
    } else {
      c = FieldNumberIfDefined(teil, 6, 22);
    }
  }
  Waehrungsquelle = 1;
  ErmittleWaehrung();
  const double umgerechnet = Umrechnen(GV_lwkz.Get(), FieldText(Satzpuffer(38), 38, 49), c);
  ZahlInFeld(Satzpuffer(47), 47, 136, umgerechnet);
}
