// Minimum order value of a customer (41.364, rule 41.365, fixed amount
// 41.366): when a document is completed below the minimum it gets a
// surcharge item line, either the fixed amount (part INI MinAufArtFix) or the
// missing difference (part MinAufArtDiff); a difference line follows later
// changes of the document value, and goes to 0 once the minimum is reached.
// Quotes only show the shortfall. The order is reconciled after a change.
#include "frame/fields.h"
#include "hookfn/hookfn_api.h"
#include "runlib/ini.h"
#include "slsdoc.h"

using namespace frame::fields;

namespace {
SCString IniWert(const char* key) {
  SCString wert;
  IniQueryValue("SLSDOC", key, wert);
  return wert;
}
}  // namespace

// The stored form of an INI text for a record field: character fields
// padded to the field length, numbers in the field's format.
SCString SCSLSDOC::DatumEingabeUmwandeln(const SCString& text, long satzart, long feld) {
  frame::LocalBlock blk;
  SCString format = TrimBlanks(DDf(satzart, feld));
  const SCString art = format.IsEmpty() ? SCString("C") : MID(format, 1, 1);
  if (art == "C") return text.GetLength() >= DDl(satzart, feld) ? text : FitLeft(text, DDl(satzart, feld));
  if (art == "N") {
    FormatAnfrage.appl = static_cast<long>(appl);
    FormatAnfrage.lModus = 1;
    FormatAnfrage.dWert = VAL(TrimBlanks(text));
    FormatAnfrage.sFormat = DDf(satzart, feld);
    SvcFormatValue(FormatAnfrage);
    return FitRight(TrimBlanks(FormatAnfrage.sErgebnis), DDl(satzart, feld));
  }
  return text;
}

long SCSLSDOC::MindestwertpositionSuchen(double& belegwert, double& differenzwert, long& isn, SCString& position,
                                         SCString& zeile) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION;
  const SCString fix = DatumEingabeUmwandeln(IniWert("MinAufArtFix"), p, 13);
  const SCString diff = DatumEingabeUmwandeln(IniWert("MinAufArtDiff"), p, 13);
  SCString satz = BlankRecord(p);
  PutFieldIfDefined(satz, p, 9, Belegbuchstabe);
  PutFieldIfDefined(satz, p, 10, FieldTextIfDefined(KopfPuffer, KopfSatzart, 1));
  ULONG nr = 0;
  ULONG st = DbsSelect(a, p, 0, 1, satz, nr);
  if (st != dbs::kOk && st != dbs::kNextDelivered) {
    if (st == dbs::kNotFound) return 2;
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = static_cast<long>(st);
    SvcSysError(SysFehlerAnfrage);
    return 0;
  }
  char art = 0;
  double wert = 0;
  while (st == dbs::kOk || st == dbs::kNextDelivered) {
    if (FieldTextIfDefined(satz, p, 9) != MID(Belegbuchstabe, 1, 1) ||
        FieldTextIfDefined(satz, p, 10) != FieldTextIfDefined(KopfPuffer, KopfSatzart, 1))
      break;
    const SCString teil = FieldTextIfDefined(satz, p, 13);
    if (!IsBlank(fix) && teil == MidPadded(fix, 1, DDl(p, 13))) {
      art = 'F';
      wert = FieldNumberIfDefined(satz, p, 24);
      break;
    }
    if (!IsBlank(diff) && teil == MidPadded(diff, 1, DDl(p, 13))) {
      art = 'D';
      wert = differenzwert = FieldNumberIfDefined(satz, p, 24);
      position = FieldTextIfDefined(satz, p, 11);
      zeile = FieldTextIfDefined(satz, p, 12);
      isn = static_cast<long>(nr);
      break;
    }
    st = DbsFetchNext(a, p, 0, 1, satz, nr);
  }
  belegwert -= wert;
  return art == 'F' ? 0 : art == 'D' ? 1 : 2;
}

long SCSLSDOC::MindestwertpositionAnlegen(double betrag, const SCString& teil) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION, d = rtype::DISPOSATZ;
  GV_mostpp = 4;
  NeuePosition = WAHR;
  PositionVorhanden = FALSCH;
  ZeilenArt = MaskenArt = 4;
  PositionVorbelegen();
  if (VorbelegAblehnung || Antwort < 0) return 0;
  const long nummer = NeuePositionsnummer(Nummernschritt);
  if (nummer == 0) {
    if (DbStatus == 1) {
      Interaktion.sMeldung = "F531001";
      MeldungZeigen();
    }
    return 0;
  }
  auto zahl = [&](SCString& satz, long rt, long feld, double wert) {
    FormatAnfrage.appl = a;
    FormatAnfrage.lModus = 1;
    FormatAnfrage.dWert = wert;
    FormatAnfrage.sFormat = DDf(rt, feld);
    if (SvcFormatValue(FormatAnfrage) != 0 || FormatAnfrage.lFehler != 0) return false;
    PutFieldIfDefined(satz, rt, feld, FitRight(TrimBlanks(FormatAnfrage.sErgebnis), DDl(rt, feld)));
    return true;
  };
  zahl(PosSatz, p, 11, static_cast<double>(nummer));
  PutFieldIfDefined(PosSatz, p, 13, teil);
  zahl(PosSatz, p, 12, static_cast<double>(UposSchritt < 1 ? 20 : UposSchritt));
  PositionAusTeil();
  if (Antwort < 0) return 0;
  if (UebernahmeErgebnis == 3) {
    MeldungZeigen();
    return 0;
  }
  PutFieldIfDefined(PosSatz, p, 54, MID(GV_termin.Get(), 1, 8));
  PutFieldIfDefined(PosSatz, p, 47, "1");
  PutFieldIfDefined(PosSatz, p, 22, "1");
  if (Rundung.RundungAktiv() == 1) betrag = Rundung.RundenWaehrung(betrag, FieldTextIfDefined(PosSatz, p, 21));
  // Price, value and home-currency value of the line: the next check takes
  // the surcharge back out of the document value through field 24.
  for (long f : {23L, 24L, 25L, 50L, 51L}) zahl(PosSatz, p, f, betrag);
  for (long f : {22L, 23L, 24L, 26L}) zahl(DispoSatz, d, f, 1);
  PutFieldIfDefined(DispoSatz, d, 12, FieldTextIfDefined(PosSatz, p, 11));
  PutFieldIfDefined(DispoSatz, d, 40, FieldTextIfDefined(PosSatz, p, 12));
  PutFieldIfDefined(DispoSatz, d, 36, FieldTextIfDefined(PosSatz, p, 25));
  PutFieldIfDefined(DispoSatz, d, 6, MID(Tagesdatum, 1, 6));
  PutFieldIfDefined(DispoSatz, d, 57, GV_sbkurz.Get());
  PutFieldIfDefined(DispoSatz, d, 7, teil);
  // Position and dispo record land together.
  dbs::UnitOfWork einheit(a);
  if (!einheit.begun()) return 0;
  PosPuffer = PosSatz;
  OpPosition = 5;
  SperreWarten = 1;
  PositionIO();
  if (Antwort < 0 || DbStatus != dbs::kOk) {
    einheit.Rollback();
    return 0;
  }
  IsnPosition = LetzteIsn;
  DispoPuffer = DispoSatz;
  OpDispo = 5;
  DispoIO();
  if (Antwort < 0 || DbStatus != dbs::kOk || einheit.Commit() != dbs::kOk) {
    if (einheit.begun()) einheit.Rollback();
    return 0;
  }
  IsnDispo = LetzteIsn;
  PosGelesen = PosSatz;
  DispoAlt = DispoSatz;
  Interaktion.sMeldung = "M435076";
  SvcConfirmBox(Interaktion);
  return 1;
}

long SCSLSDOC::MindestauftragswertPruefen(SCString& kopf) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION, k = KopfSatzart, kd = rtype::KUNDE;
  if (MID(FieldTextIfDefined(kopf, k, 7), 1, 1) == GutschriftKennung ||
      MID(FieldTextIfDefined(KopfSatz, k, 6), 1, 1) == AbrufKennung ||
      MID(FieldTextIfDefined(KopfSatz, k, 2), 1, 1) == "E")
    return 1;
  const SCString meldTyp = TrimBlanks(IniWert("MinMeldTyp"));
  double belegwert = FieldNumberIfDefined(kopf, k, 90);
  const double minimum = FieldNumberIfDefined(KundenSatz, kd, 364);
  const SCString regel = TrimBlanks(FieldTextIfDefined(KundenSatz, kd, 365));
  if (regel.IsEmpty() || minimum == 0) return 1;
  if (FieldNumberIfDefined(kopf, k, 38) > belegwert && FieldNumberIfDefined(kopf, k, 37) != 0)
    belegwert = FieldNumberIfDefined(kopf, k, 38);
  double differenzwert = 0;
  long isn = 0;
  SCString position, zeile;
  const long art = MindestwertpositionSuchen(belegwert, differenzwert, isn, position, zeile);
  if (belegwert >= minimum && art == 2) return 1;
  const SCString waehrung = " " + TrimBlanks(FieldTextIfDefined(kopf, k, 49));
  auto parameter = [&](SCString& feld, double wert) {
    ParameterSetzen(feld, MID(TrimBlanks(STR(wert)) + waehrung, 1, 19));
  };
  auto abgleichen = [&]() -> long {
    SCString ergebnis, liste;
    long fehler = 0;
    KA_AB_Abgleich(appl, HookInstanz, HookDaten, kopf, IsnKopf, KopfSatzart, 4, 0, ergebnis, fehler, liste);
    return 1;
  };
  // The difference line, read for change; its value fields get `wert`.
  auto differenzzeileSetzen = [&](double wert) -> bool {
    SCString satz = BlankRecord(p);
    PutFieldIfDefined(satz, p, 9, Belegbuchstabe);
    PutFieldIfDefined(satz, p, 10, FieldTextIfDefined(KopfPuffer, k, 1));
    PutFieldIfDefined(satz, p, 11, position);
    PutFieldIfDefined(satz, p, 12, zeile);
    ULONG nr = static_cast<ULONG>(isn);
    ULONG st = DbsSelect(a, p, 1, 1, satz, nr);
    auto fehler = [&](ULONG status) {
      SysFehlerAnfrage.appl = a;
      SysFehlerAnfrage.lFehler = static_cast<long>(status);
      SvcSysError(SysFehlerAnfrage);
      return false;
    };
    if (st != dbs::kOk) return fehler(st);
    if (wert != 0 && Rundung.RundungAktiv() == 1) wert = Rundung.RundenWaehrung(wert, FieldTextIfDefined(satz, p, 21));
    for (long f : {23L, 24L, 25L, 50L}) {
      FormatAnfrage.appl = a;
      FormatAnfrage.lModus = 1;
      FormatAnfrage.dWert = wert;
      FormatAnfrage.sFormat = DDf(p, f);
      if (SvcFormatValue(FormatAnfrage) == 0 && FormatAnfrage.lFehler == 0)
        PutFieldIfDefined(satz, p, f, FitRight(TrimBlanks(FormatAnfrage.sErgebnis), DDl(p, f)));
    }
    if (wert != 0) PutFieldIfDefined(satz, p, 51, FieldTextIfDefined(satz, p, 25));
    st = DbsUpdate(a, p, satz, nr, 0);
    if (st != dbs::kOk && st != 42 && st != 44) {
      fehler(st);
      DbsUnlock(a, p, 1, nr);
      return false;
    }
    DbsUnlock(a, p, 1, nr);
    return true;
  };

  if (belegwert >= minimum) {
    parameter(Interaktion.sPar1, minimum);
    Interaktion.sMeldung = "M435077";
    MeldungZeigen();
    if (art != 1) return 1;
    // The minimum is reached: price and values of the difference line go to 0.
    if (!differenzzeileSetzen(0)) return 1;
    return abgleichen();
  }
  if (art == 0) return 1;
  const double differenz = minimum - belegwert;
  if (KopfSatzart == rtype::ANGEBOTSKOPF) {
    parameter(Interaktion.sPar1, minimum);
    parameter(Interaktion.sPar2, belegwert);
    Interaktion.sMeldung = "M435075";
    MeldungZeigen();
    return 1;
  }
  if (art == 1) {
    if (differenz == differenzwert) return 1;
    if (!differenzzeileSetzen(differenz)) return 1;
    return abgleichen();
  }
  if (meldTyp == "1") {
    parameter(Interaktion.sPar1, minimum);
    parameter(Interaktion.sPar2, belegwert);
    Interaktion.sMeldung = "Q435050";
    FrageZeigen();
    if (Antwort == 2) {
      Antwort = 0;
      return 0;
    }
    Antwort = 0;
  } else if (meldTyp == "0") {
    parameter(Interaktion.sPar1, minimum);
    parameter(Interaktion.sPar2, belegwert);
    Interaktion.sMeldung = "M435075";
    MeldungZeigen();
  }
  const SCString fix = DatumEingabeUmwandeln(IniWert("MinAufArtFix"), p, 13);
  const SCString diff = DatumEingabeUmwandeln(IniWert("MinAufArtDiff"), p, 13);
  const bool fest = regel == "1";
  const double betrag = fest ? FieldNumberIfDefined(KundenSatz, kd, 366) : differenz;
  const SCString teil = fest ? fix : diff;
  if (IsBlank(teil)) {
    Interaktion.sMeldung = "M435078";
    MeldungZeigen();
    return 1;
  }
  const long gemerkt = ZeilenArt;
  MindestwertpositionAnlegen(betrag, teil);
  Antwort = 0;
  ZeilenArt = MaskenArt = gemerkt;
  return abgleichen();
}
