// Field handlers of the position masks behind the field dispatch: the
// position status (field 3), the position date (field 7) and the
// sub-position number (field 12). Each refusal shows its message and leaves
// the field as typed; none of them writes a record.
#include "frame/fields.h"
#include "slsdoc.h"

using namespace frame::fields;

long SCSLSDOC::PositionsStatusFeld() {
  frame::LocalBlock blk;
  const long p = rtype::POSITION, d = rtype::DISPOSATZ;
  SchluesselSatz = BlankRecord(rtype::SCHLUESSELTEXT);
  OverwriteAt(SchluesselSatz, 1, "3" + SPACE(25));
  PutFieldIfDefined(SchluesselSatz, rtype::SCHLUESSELTEXT, 2,
                    Belegbuchstabe + MID(PosSatz + SPACE(3), DDp(p, 2), 3));
  AnzeigeSpalte = 1107;
  SchluesselTextAnzeigen();
  SCString status = MID(FieldTextIfDefined(PosSatz, p, 3) + "  ", 1, 2);
  if (MID(FieldTextIfDefined(DispoSatz, d, 2) + "  ", 1, 2) > SCString("09")) PutFieldIfDefined(DispoSatz, d, 2, status);
  if (PositionVorhanden && MID(FieldTextIfDefined(PosGelesen, p, 3) + "  ", 1, 2) == status && !IsBlank(status)) {
    AenderungErlaubt = WAHR;
    return AusgangUebernommen();
  }
  const bool auftrag = KopfSatzart == rtype::AUFTRAGSKOPF;
  const bool imBereich = status >= SCString("10") && (auftrag ? status < SCString("40") : status <= SCString("20"));
  if (!imBereich) {
    ParameterSetzen(Interaktion.sPar1, auftrag ? "39" : "20");
    Interaktion.sMeldung = "F701444";
    MeldungZeigen();
    return AusgangZurueckZumFeld();
  }
  const long vorher = AenderungErlaubt;
  AenderungErlaubt = WAHR;
  PositionAenderbar(2);
  const bool gesperrt = !AenderungErlaubt;
  AenderungErlaubt = vorher;
  if (vorher || MID(Belegart, 1, 1) != BelegKennung21 || !gesperrt) return AusgangUebernommen();
  Interaktion.sMeldung = "F435020";
  MeldungZeigen();
  return AusgangAbgelehnt();
}

long SCSLSDOC::PositionsDatumFeld() {
  frame::LocalBlock blk;
  const long p = rtype::POSITION, d = rtype::DISPOSATZ;
  DatumOperation.sEingabe = SPACE(64);
  DatumOperation.lParameter = 0;
  OverwriteAt(DatumOperation.sEingabe, 9, MID(FieldTextIfDefined(PosSatz, p, 7) + SPACE(6), 1, 6));
  DatumOperation.lFunktion = 10;
  DatumOperation.Function(-1);
  if (DatumOperation.lFehler != 0) {
    ParameterSetzen(Interaktion.sPar1, TrimBlanks(STR(DatumOperation.lFehler)));
    Interaktion.sMeldung = "F000015";
    MeldungZeigen();
    return AusgangAbgelehnt();
  }
  PutFieldIfDefined(PosSatz, p, 6, MID(DatumOperation.sAusgabe, 7, 8));
  PutFieldIfDefined(DispoSatz, d, 4, FieldTextIfDefined(PosSatz, p, 6));
  PutFieldIfDefined(DispoSatz, d, 56, GV_sbkurz.Get());
  return AusgangWeiterfeld();
}

// Position field 11: the typed number is kept in the field's format (right
// aligned), so that the line sorts and is found under its number.
long SCSLSDOC::PositionsnummerFeld() {
  frame::LocalBlock blk;
  const long p = rtype::POSITION;
  const SCString eingabe = TrimBlanks(FieldTextIfDefined(PosSatz, p, 11));
  bool zahl = !eingabe.IsEmpty();
  for (long i = 1; zahl && i <= eingabe.GetLength(); ++i)
    if (!IsDigit(CharAt(eingabe, i))) zahl = false;
  FormatAnfrage.appl = static_cast<long>(appl);
  FormatAnfrage.lModus = 1;
  FormatAnfrage.dWert = zahl ? static_cast<double>(WholeNumber(eingabe)) : 0;
  FormatAnfrage.sFormat = DDf(p, 11);
  if (!zahl || WholeNumber(eingabe) == 0 || SvcFormatValue(FormatAnfrage) != 0 || FormatAnfrage.lFehler != 0) {
    PutFieldIfDefined(PosSatz, p, 11, FieldTextIfDefined(PosGelesen, p, 11));
    Interaktion.sMeldung = "F000027";
    MeldungZeigen();
    return AusgangAbgelehnt();
  }
  PutFieldIfDefined(PosSatz, p, 11, FitRight(TrimBlanks(FormatAnfrage.sErgebnis), DDl(p, 11)));
  PutFieldIfDefined(DispoSatz, rtype::DISPOSATZ, 12, FieldTextIfDefined(PosSatz, p, 11));
  return AusgangWeiterfeld();
}

long SCSLSDOC::UnterpositionFeld() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION;
  const SCString eingabe = TrimBlanks(FieldTextIfDefined(PosSatz, p, 12));
  bool zahl = !eingabe.IsEmpty();
  for (long i = 1; zahl && i <= eingabe.GetLength(); ++i)
    if (!IsDigit(CharAt(eingabe, i))) zahl = false;
  if (!zahl || WholeNumber(eingabe) == 0) {
    Interaktion.sMeldung = "F000027";
    MeldungZeigen();
    return AusgangAbgelehnt();
  }
  SCString format = DDf(p, 12);
  if (MID(format, 1, 1) == "C") OverwriteAt(format, 1, "N");
  FormatAnfrage.appl = a;
  FormatAnfrage.lModus = 1;
  FormatAnfrage.dWert = static_cast<double>(WholeNumber(eingabe));
  FormatAnfrage.sFormat = format;
  if (SvcFormatValue(FormatAnfrage) != 0 || FormatAnfrage.lFehler != 0) {
    Interaktion.sMeldung = "F000027";
    MeldungZeigen();
    return AusgangAbgelehnt();
  }
  PutFieldIfDefined(PosSatz, p, 12, FitRight(TrimBlanks(FormatAnfrage.sErgebnis), DDl(p, 12)));
  PutFieldIfDefined(DispoSatz, rtype::DISPOSATZ, 40, FieldTextIfDefined(PosSatz, p, 12));
  SCString satz = PosSatz;
  if (DbsSelect(a, p, 0, 1, satz) != dbs::kOk) return AusgangUebernommen();
  Interaktion.sMeldung = "F435016";
  MeldungZeigen();
  return AusgangAbgelehnt();
}

// Dispo field 8 (mask field 108), the warehouse of the line: it must have a
// stock record of the line's part whose kind admits the line; the old stock
// record stays the line's until a new one is found.
long SCSLSDOC::LagerFeld() {
  frame::LocalBlock blk;
  const long p = rtype::POSITION, d = rtype::DISPOSATZ, l = rtype::LAGERSATZ, t = rtype::TEILESTAMM;
  const SCString lager = FieldTextIfDefined(DispoSatz, d, 8);
  PutFieldIfDefined(PosSatz, p, 52, lager);
  if (IsnLagerBestand != 0 && FieldTextIfDefined(LagerSatz, l, 3) == FieldTextIfDefined(TeilSatz, t, 3) &&
      FieldTextIfDefined(LagerSatz, l, 4) == lager)
    return AusgangWeiterfeld();
  if (MID(FieldTextIfDefined(TeilSatz, t, 1), 1, 1) == "P") {
    PutFieldIfDefined(DispoSatz, d, 8, SPACE(DDl(d, 8)));
    IsnLagerBestand = 1;
    Interaktion.sMeldung = "F000158";
    MeldungZeigen();
    return AusgangUebernommen();
  }
  if (MID(FieldTextIfDefined(KopfGesichert, KopfSatzart, 8), 1, 1) == MID(RestKennungen, 28, 1) &&
      FieldTextIfDefined(KopfGesichert, KopfSatzart, 66) == FieldTextIfDefined(PosSatz, p, 52)) {
    IsnLagerBestand = 0;
    Interaktion.sMeldung = "F435050";
    MeldungZeigen();
    return AusgangZurueckZumFeld();
  }
  SchluesselSatz = BlankRecord(rtype::SCHLUESSELTEXT);
  OverwriteAt(SchluesselSatz, 1, "0" + SPACE(25));
  PutFieldIfDefined(SchluesselSatz, rtype::SCHLUESSELTEXT, 2, lager);
  AnzeigeSpalte = 1081;
  SchluesselTextAnzeigen();
  SCString satz = BlankRecord(l);
  PutFieldIfDefined(satz, l, 3, FieldTextIfDefined(TeilSatz, t, 3));
  PutFieldIfDefined(satz, l, 4, lager);
  ULONG isn = 0;
  if (DbsSelect(static_cast<long>(appl), l, 0, 1, satz, isn) != dbs::kOk) {
    IsnLagerBestand = 0;
    Interaktion.sMeldung = "F000044";
    MeldungZeigen();
    return AusgangZurueckZumFeld();
  }
  const SCString art = MID(FieldTextIfDefined(satz, l, 1) + " ", 1, 1);
  const bool erlaubt = art == " " || art == "E" ||
                       (art == "L" && PositionVorhanden && FieldTextIfDefined(PosGelesen, p, 52) == FieldTextIfDefined(satz, l, 4));
  if (!erlaubt) {
    ParameterSetzen(Interaktion.sPar1, art);
    Interaktion.sMeldung = "F000045";
    MeldungZeigen();
    return AusgangZurueckZumFeld();
  }
  LagerSatz = satz;
  IsnLagerBestand = static_cast<long>(isn);
  PutFieldIfDefined(PosSatz, p, 53, FieldTextIfDefined(satz, l, 5));
  PutFieldIfDefined(PosSatz, p, 16, lager);
  if ((PositionVorhanden && VRFAUTOAEND[4]) || (!PositionVorhanden && VRFAUTOERF[4])) VerfuegbarkeitPruefen(2);
  return AusgangUebernommen();
}
