// Position level of the main dialog and the entry of one line: line kinds,
// status classes and the mask chosen for them, the defaults of a new line,
// the line filled from the part master with its warehouse and stock record,
// the position number, the quantity, delivery date and value of the line,
// and the walk from the position line to storing and to the next line.
#include <cmath>

#include "frame/fields.h"
#include "hookfn/hookfn_api.h"
#include "runlib/date.h"
#include "runlib/gui.h"
#include "runlib/mim.h"
#include "slsdoc.h"
#include "winlib/winlib.h"

using namespace frame::fields;

namespace {
// A value formatted into the format of field f of record type rt, right
// aligned in the field's length; false when it does not fit.
bool Formatieren(EASvcFormatValue& anfrage, long appl, double wert, long rt, long f, SCString& text) {
  anfrage.appl = appl;
  anfrage.lModus = 1;
  anfrage.dWert = wert;
  anfrage.sFormat = DDf(rt, f);
  if (SvcFormatValue(anfrage) != 0 || anfrage.lFehler != 0) return false;
  text = FitRight(TrimBlanks(anfrage.sErgebnis), DDl(rt, f));
  return true;
}

bool DatumGueltig(const SCString& datum) {
  if (datum.GetLength() != 8) return false;
  for (long i = 1; i <= 8; ++i)
    if (!IsDigit(CharAt(datum, i))) return false;
  return rt::IsValidDate(static_cast<int>(WholeNumber(datum.Left(4))), static_cast<int>(WholeNumber(datum.Mid(4, 2))),
                         static_cast<int>(WholeNumber(datum.Mid(6, 2))));
}
}  // namespace

// ---- Line kinds, status classes, masks ----

void SCSLSDOC::StatusklasseErmitteln() {
  frame::LocalBlock blk;
  StatusklasseGesperrt = FALSCH;
  const bool kopf = ZeilenArt < 4;
  const SCString& satz = kopf ? KopfSatz : PosSatz;
  const long art = kopf ? KopfSatzart : rtype::POSITION;
  const bool neu = kopf ? !BelegVorhanden : !PositionVorhanden;
  SCString kz = MID(FieldTextIfDefined(satz, art, 2), 1, 1);
  if (neu) {
    MaskenSpalte = 1;
  } else if ((kopf && kz == "E") || (!kopf && kz != " ")) {
    MaskenSpalte = 7;
  } else {
    SCString status = MID(FieldTextIfDefined(satz, art, kopf ? 4 : 3), 1, 2);
    if (status >= SCString("10") && status < SCString("20")) MaskenSpalte = 2;
    else if (status >= SCString("20") && status < SCString("40")) MaskenSpalte = 3;
    else if (status >= SCString("40") && status < SCString("50")) MaskenSpalte = 4;
    else if (status >= SCString("50") && status < SCString("60")) MaskenSpalte = 5;
    else if (status >= SCString("60") && status < SCString("70")) MaskenSpalte = 6;
    else {
      ParameterSetzen(Interaktion.sPar1, status);
      Interaktion.sMeldung = "F435002";
      MeldungSammelnOderZeigen();
      Antwort = -2;
      return;
    }
  }
  if (kopf) return;
  long zeile = ZeilenArt - 3;
  if (zeile < 1 || zeile > 9) return;
  if (ZeilenArt == 5 && PositionVorhanden && SZeilenSchalter == 0) {
    StatusklasseGesperrt = WAHR;
    return;
  }
  if (MaskenSpalte < ZeilentypTabelle[zeile][1] || MaskenSpalte > ZeilentypTabelle[zeile][2])
    StatusklasseGesperrt = WAHR;
}

void SCSLSDOC::ZeilenartErmitteln() {
  frame::LocalBlock blk;
  SCString buchstabe = MID(FieldTextIfDefined(PosSatz, rtype::POSITION, 1), 1, 1);
  for (long i = 1; i <= 9; ++i) {
    if (buchstabe != " " && MID(RestKennungen, i, 1) == buchstabe) {
      ZeilenartErgebnis = i + 3;
      return;
    }
  }
  ParameterSetzen(Interaktion.sPar1, buchstabe);
  Interaktion.sMeldung = "F435001";
  MeldungSammelnOderZeigen();
  Antwort = -2;
}

void SCSLSDOC::MaskeErmitteln() {
  frame::LocalBlock blk;
  long zeile = MaskenArt, spalte = MaskenSpalte;
  long nummer = (zeile >= 1 && zeile <= 24 && spalte >= 1 && spalte <= 9) ? Maskentabelle[zeile][spalte][0] : 0;
  if (nummer == 0) {
    ParameterSetzen(Interaktion.sPar1, TrimBlanks(STR(spalte)) + " " + TrimBlanks(STR(zeile)));
    Interaktion.sMeldung = "F435005";
    MeldungSammelnOderZeigen();
    Antwort = -2;
    return;
  }
  MaskenName = "H:SLSDOC," + MID(STR(10000 + nummer), 3, 4) + "#xx##";
}

// ---- The defaults of a new line ----

void SCSLSDOC::PositionVorbelegen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  VorbelegAblehnung = 0;
  Antwort = 0;
  KondErzwingen = FALSCH;
  MaskenSpalte = 1;
  if (ZeilenArt >= 4 && ZeilenArt <= 12) {
    long zeile = ZeilenArt - 3;
    if (1 < ZeilentypTabelle[zeile][1] || 1 > ZeilentypTabelle[zeile][2]) {
      VorbelegAblehnung = 1;
      Interaktion.sMeldung = "F435012";
      MeldungZeigen();
      return;
    }
  }
  NeuBepreisen = WAHR;
  DispoSatz = BlankRecord(rtype::DISPOSATZ);
  PosSatz = BlankRecord(rtype::POSITION);
  DispoAlt = DispoSatz;
  PosGelesen = PosSatz;
  TeilSatz = BlankRecord(rtype::TEILESTAMM);
  Teil27Satz = BlankRecord(rtype::TEILEDISPO);
  Teil28Satz = BlankRecord(rtype::TEILEVERKAUF);
  LagerSatz = BlankRecord(rtype::LAGERSATZ);
  IsnLagerBestand = 1;
  IsnTeil = 0;
  TeilGelesen = FALSCH;
  Feld122Offen = FALSCH;
  Feld23Gesperrt = FALSCH;
  Feld25Gesperrt = FALSCH;

  const long p = rtype::POSITION, k = KopfSatzart;
  PutFieldIfDefined(PosSatz, p, 1, MID(RestKennungen, ZeilenArt - 3, 1));
  PutFieldIfDefined(PosSatz, p, 3, "10");
  const long vzk = WholeNumber(TrimBlanks(VBVZK));
  if (ZeilenArt == 4 && Menuecode != "431" && vzk >= 10 && vzk <= 39) PutFieldIfDefined(PosSatz, p, 3, TrimBlanks(STR(vzk)));
  OverwriteAt(PosSatz, DDp(p, 4), MidPadded(KopfGesichert, DDp(k, 5), 10));
  PutFieldIfDefined(PosSatz, p, 5, MID(Tagesdatum, 1, 6));
  PutFieldIfDefined(PosSatz, p, 6, MID(GV_termin.Get(), 1, 8));
  if (VbPos_ErfDatKopf) PutFieldIfDefined(PosSatz, p, 6, FieldTextIfDefined(KopfGesichert, k, 10));
  PutFieldIfDefined(PosSatz, p, 90, MID(GV_termin.Get(), 1, 8));
  if (VbPos_ErfDatKopfF90) PutFieldIfDefined(PosSatz, p, 90, FieldTextIfDefined(KopfGesichert, k, 10));
  PutFieldIfDefined(PosSatz, p, 8, MidPadded(KopfSatz, DDp(k, 6), 3));
  PutFieldIfDefined(PosSatz, p, 9, Belegbuchstabe);
  PutFieldIfDefined(PosSatz, p, 10, FieldTextIfDefined(KopfSatz, k, 1));
  PutFieldIfDefined(PosSatz, p, 14, FieldTextIfDefined(KopfSatz, k, 13));
  PutFieldIfDefined(PosSatz, p, 15, FieldTextIfDefined(KopfSatz, k, 17));
  PutFieldIfDefined(PosSatz, p, 16, FieldTextIfDefined(KopfSatz, k, 66));
  PutFieldIfDefined(PosSatz, p, 17, "1");
  PutFieldIfDefined(PosSatz, p, 18, "1");
  // Exchange rate and currency of the line.
  PutFieldIfDefined(PosSatz, p, 20, FitRight(TrimBlanks(FieldTextIfDefined(WaehrungSatz, rtype::WAEHRUNG, 4)), 12));
  if (FieldTextIfDefined(KopfSatz, k, 50) == "1") PutFieldIfDefined(PosSatz, p, 20, FieldTextIfDefined(KopfSatz, k, 74));
  PutFieldIfDefined(PosSatz, p, 21, FieldTextIfDefined(KopfSatz, k, 49));
  PutFieldIfDefined(PosSatz, p, 22, "0");
  PutFieldIfDefined(PosSatz, p, 26, Auslieferschalter.IsEmpty() ? SCString("1") : Auslieferschalter);
  if (MID(Belegart, 1, 1) == GutschriftKennung) PutFieldIfDefined(PosSatz, p, 118, VbErledigenG);
  PutFieldIfDefined(PosSatz, p, 47, MID(RestKennungen, 32, 1));
  if (ZeilenArt == 8) PutFieldIfDefined(PosSatz, p, 26, "1");
  PutFieldIfDefined(PosSatz, p, 31, FieldTextIfDefined(KopfSatz, k, 68));
  PutFieldIfDefined(PosSatz, p, 34, "00000000");
  PutFieldIfDefined(PosSatz, p, 37, "0");
  if (ZeilenArt == 4) {
    PutFieldIfDefined(PosSatz, p, 46, "2");
    PutFieldIfDefined(PosSatz, p, 57, "1");
  }
  PutFieldIfDefined(PosSatz, p, 48, FieldTextIfDefined(KopfSatz, k, 52));
  PutFieldIfDefined(PosSatz, p, 54, FieldTextIfDefined(KopfSatz, k, 28));
  PutFieldIfDefined(PosSatz, p, 77, VBverdeckt == "Y" ? "1" : "0");
  PutFieldIfDefined(PosSatz, p, 79, "0");
  PutFieldIfDefined(PosSatz, p, 80, "0");

  // Position number: the document's highest plus the step.
  long nummer = NeuePositionsnummer(Nummernschritt);
  SCString text;
  if (nummer > 0 && Formatieren(FormatAnfrage, a, static_cast<double>(nummer), p, 11, text))
    PutFieldIfDefined(PosSatz, p, 11, text);
  if (Formatieren(FormatAnfrage, a, 0, p, 12, text)) PutFieldIfDefined(PosSatz, p, 12, text);

  if (ZeilenArt < 7) {
    const long d = rtype::DISPOSATZ;
    PutFieldIfDefined(DispoSatz, d, 90, TrimBlanks(STR(ZeilenArt)));
    PutFieldIfDefined(DispoSatz, d, 2, MID(Belegart, 1, 1) == GutschriftKennung ? "01" : ZeilenArt == 6 ? "08" : "10");
    PutFieldIfDefined(DispoSatz, d, 4, MID(GV_termin.Get(), 1, 8));
    PutFieldIfDefined(DispoSatz, d, 57, GV_sbkurz.Get());
    PutFieldIfDefined(DispoSatz, d, 6, MID(Tagesdatum, 1, 6));
    PutFieldIfDefined(DispoSatz, d, 9, Belegbuchstabe);
    PutFieldIfDefined(DispoSatz, d, 11, FieldTextIfDefined(PosSatz, p, 10));
    PutFieldIfDefined(DispoSatz, d, 12, FieldTextIfDefined(PosSatz, p, 11));
    PutFieldIfDefined(DispoSatz, d, 17, FieldTextIfDefined(PosSatz, p, 14));
    PutFieldIfDefined(DispoSatz, d, 31, FieldTextIfDefined(PosSatz, p, 54));
    PutFieldIfDefined(DispoSatz, d, 40, FieldTextIfDefined(PosSatz, p, 12));
    if (Kopf172Definiert && WholeNumber(FieldTextIfDefined(KopfSatz, k, 172)) != 0)
      PutFieldIfDefined(DispoSatz, d, 39, FieldTextIfDefined(KopfSatz, k, 172));
    if (StandortFelderDefiniert) PutFieldIfDefined(DispoSatz, d, 75, FieldTextIfDefined(KopfSatz, k, 171));
    for (long f : {22L, 23L, 24L, 26L}) PutFieldIfDefined(DispoSatz, d, f, FormNull);
  }
  // Check boxes of the mask buffer.
  const long boxen[][2] = {{1127, 47}, {1128, 17}, {1129, 18}, {1145, 26}};
  for (const auto& b : boxen)
    OverwriteAt(Maskenpuffer, b[0], FieldTextIfDefined(PosSatz, p, b[1]) == "1" ? JaZeichen : NeinZeichen);
  if (ZeilenArt != 5 || TeilGelesen) {
    MaskenArt = ZeilenArt;
    MaskeErmitteln();
    if (Antwort < 0) return;
    MaskePosition = MaskenName;
  }
}

long SCSLSDOC::NeuePositionsnummer(long schritt) {
  frame::LocalBlock blk;
  if (schritt <= 0) schritt = 10;
  // The document's highest position (index 1: letter, document, position).
  SCString suche = BlankRecord(rtype::POSITION);
  PutFieldIfDefined(suche, rtype::POSITION, 9, Belegbuchstabe);
  PutFieldIfDefined(suche, rtype::POSITION, 10, FieldTextIfDefined(KopfSatz, KopfSatzart, 1));
  PutFieldIfDefined(suche, rtype::POSITION, 11, SCString(DDl(rtype::POSITION, 11), '9'));
  PutFieldIfDefined(suche, rtype::POSITION, 12, SCString(DDl(rtype::POSITION, 12), '9'));
  const long a = static_cast<long>(appl);
  ULONG isn = 0;
  SCString satz = suche;
  ULONG st = DbsSelect(a, rtype::POSITION, 0, 1, satz, isn);
  // From the record after the document's last position (or the end of the
  // index) one step back.
  st = DbsFetchPrev(a, rtype::POSITION, 0, 1, satz, isn);
  long hoechste = 0;
  if ((st == dbs::kOk || st == dbs::kOutsideRange) &&
      FieldTextIfDefined(satz, rtype::POSITION, 9) == FieldTextIfDefined(suche, rtype::POSITION, 9) &&
      FieldTextIfDefined(satz, rtype::POSITION, 10) == FieldTextIfDefined(suche, rtype::POSITION, 10))
    hoechste = WholeNumber(TrimBlanks(FieldTextIfDefined(satz, rtype::POSITION, 11)));
  long naechste = hoechste == 0 ? (PosNrErste > 0 ? PosNrErste : schritt) : hoechste + schritt;
  long grenze = static_cast<long>(std::pow(10.0, DDl(rtype::POSITION, 11))) - 1;
  DbStatus = naechste > grenze ? 1 : 0;
  return naechste > grenze ? 0 : naechste;
}

// ---- The line from the part master ----

void SCSLSDOC::PositionAusTeil() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION, d = rtype::DISPOSATZ;
  UebernahmeErgebnis = 0;
  SCString teil = MidPadded(PosSatz, DDp(p, 13), 25);
  TeilSatz = BlankRecord(rtype::TEILESTAMM);
  PutFieldIfDefined(TeilSatz, rtype::TEILESTAMM, 3, teil);
  OpTeil = 0;  // select without a lock: the line only reads its part
  SperreWarten = 0;
  TeilIO();
  if (Antwort < 0) return;
  IsnTeil = 0;
  if (DbStatus != dbs::kOk) {
    if (ZeilenArt < 6 && IsBlank(MID(teil, 3, 23))) {
      // A sundry part code: the part-creation program takes the line's data
      // from the mirrored masks.
      SCString codes = Divers;
      bool divers = false;
      for (long i = 1; i <= 9 && !IsBlank(MID(teil, 1, 2)); i += 2)
        if (MID(codes, i, 2) == MID(teil, 1, 2)) divers = true;
      if (divers) {
        UebernahmeErgebnis = 1;
        const char* start = ZeilenArt == 4
                                ? "11B:/Startupmode=Create /IniQualifier=11B /Mirror=PGM146_1_3,SLSDOC_30,SLSDOC_30_F13"
                                : "11B:/Startupmode=Create /IniQualifier=11B /Mirror=PGM146_1_3,SLSDOC_40,SLSDOC_40_F13";
        if (ZeilenArt == 4 || ZeilenArt == 5) {
          long rahmen = 0;
          GuiApplQueryFrame(a, &rahmen);
          GwCore* objekt = GuiFrameQueryFrameObject(rahmen);
          if (GwCallbackFn cb = gw_def_mgr->function("CBsCallModProc")) cb(objekt, nullptr, GwUDStr(GwString(start)));
        }
        return;
      }
    }
    ParameterSetzen(Interaktion.sPar1, TrimBlanks(teil));
    Interaktion.sMeldung = "F000053";
    PutFieldIfDefined(TeilSatz, rtype::TEILESTAMM, 4, SPACE(DDl(rtype::TEILESTAMM, 4)));
    UebernahmeErgebnis = 3;
    return;
  }
  const long teilIsn = LetzteIsn;
  SCString typ = MID(FieldTextIfDefined(TeilSatz, rtype::TEILESTAMM, 1), 1, 1);
  bool erlaubt = typ == " " || typ == "E" || typ == "P" || (typ == "A" && KopfSatzart == rtype::ANGEBOTSKOPF) ||
                 (typ == "L" && PositionVorhanden && MidPadded(PosGelesen, DDp(p, 13), 25) == teil);
  if (ZeilenArt >= 7 && typ != "P") {
    ParameterSetzen(Interaktion.sPar1, typ);
    Interaktion.sMeldung = "F435014";
    UebernahmeErgebnis = 3;
    return;
  }
  if (!erlaubt) {
    ParameterSetzen(Interaktion.sPar1, typ);
    Interaktion.sMeldung = "F000028";
    UebernahmeErgebnis = 3;
    return;
  }
  Teil28Satz = BlankRecord(rtype::TEILEVERKAUF);
  PutFieldIfDefined(Teil28Satz, rtype::TEILEVERKAUF, 1, teil);
  OpSatz28 = 0;
  Satz28IO();
  if (Antwort < 0) return;
  if (DbStatus != dbs::kOk) {
    Teil28Satz = BlankRecord(rtype::TEILEVERKAUF);
    Interaktion.sMeldung = "F000149";
    UebernahmeErgebnis = 3;
    return;
  }
  IsnTeil = teilIsn;
  Teil104Satz = BlankRecord(rtype::TEILEEINKAUF);
  PutFieldIfDefined(Teil104Satz, rtype::TEILEEINKAUF, 1, teil);
  if (DbsSelect(a, rtype::TEILEEINKAUF, 0, 1, Teil104Satz) != dbs::kOk) Teil104Satz = BlankRecord(rtype::TEILEEINKAUF);
  NeuBepreisen = WAHR;

  // Condition notice: no level-1 condition of the customer for the part.
  if (COMSG != "N" && ZeilenArt < 6) {
    KondSatz = BlankRecord(rtype::VKKONDITION);
    PutFieldIfDefined(KondSatz, rtype::VKKONDITION, 3, "1");
    PutFieldIfDefined(KondSatz, rtype::VKKONDITION, 6, teil);
    PutFieldIfDefined(KondSatz, rtype::VKKONDITION, 5, MID(FieldTextIfDefined(KundenSatz, rtype::KUNDE, 3), 1, 8));
    OpKondition = 1;
    IndexKondition = 1;
    KonditionLesen(1);
    if (Antwort < 0) return;
    if (DbStatus != dbs::kOk) {
      bool gefunden = false;
      for (long f : {40L, 101L, 102L, 103L}) {
        SCString code = FieldTextIfDefined(KopfSatz, KopfSatzart, f);
        if (IsBlank(code) || gefunden) continue;
        KondSatz = BlankRecord(rtype::VKKONDITION);
        PutFieldIfDefined(KondSatz, rtype::VKKONDITION, 3, "3");
        PutFieldIfDefined(KondSatz, rtype::VKKONDITION, 4, code);
        PutFieldIfDefined(KondSatz, rtype::VKKONDITION, 6, teil);
        KonditionLesen(1);
        if (Antwort < 0) return;
        gefunden = DbStatus == dbs::kOk;
      }
      if (!gefunden) {
        Interaktion.sMeldung = "M435018";
        MeldungSammelnOderZeigen();
      }
    }
    KondSatz = BlankRecord(rtype::VKKONDITION);
  }

  // Warehouse and stock record of the line.
  Antwort = 0;
  Teil27Satz = BlankRecord(rtype::TEILEDISPO);
  LagerSatz = BlankRecord(rtype::LAGERSATZ);
  PutFieldIfDefined(DispoSatz, d, 8, "   ");
  IsnLagerBestand = 1;
  PutFieldIfDefined(Teil27Satz, rtype::TEILEDISPO, 1, teil);
  OpSatz27 = 0;
  Satz27IO();
  if (Antwort < 0) return;
  if (DbStatus != dbs::kOk) Teil27Satz = BlankRecord(rtype::TEILEDISPO);
  if (ZeilenArt < 7 && typ != "P") {
    PutFieldIfDefined(DispoSatz, d, 8, FieldTextIfDefined(Teil27Satz, rtype::TEILEDISPO, 2));
    SCString standortLager;
    if (StandortFelderDefiniert &&
        StandortWert(appl, 2, FieldTextIfDefined(DispoSatz, d, 75), FieldTextIfDefined(TeilSatz, rtype::TEILESTAMM, 3), standortLager) &&
        !IsBlank(standortLager)) {
      PutFieldIfDefined(DispoSatz, d, 8, standortLager);
    } else {
      if (!TrimBlanks(VbLager).IsEmpty()) PutFieldIfDefined(DispoSatz, d, 8, VbLager);
      if (!IsBlank(FieldTextIfDefined(KopfSatz, KopfSatzart, 66))) PutFieldIfDefined(DispoSatz, d, 8, FieldTextIfDefined(KopfSatz, KopfSatzart, 66));
    }
    LagerSatz = BlankRecord(rtype::LAGERSATZ);
    PutFieldIfDefined(LagerSatz, rtype::LAGERSATZ, 3, FieldTextIfDefined(TeilSatz, rtype::TEILESTAMM, 3));
    PutFieldIfDefined(LagerSatz, rtype::LAGERSATZ, 4, FieldTextIfDefined(DispoSatz, d, 8));
    OpLagerBestand = 0;
    LagerBestandIO();
    if (Antwort < 0) return;
    bool fehler = false;
    if (DbStatus != dbs::kOk) {
      ParameterSetzen(Interaktion.sPar1, TrimBlanks(teil));
      ParameterSetzen(Interaktion.sPar2, TrimBlanks(FieldTextIfDefined(DispoSatz, d, 8)));
      Interaktion.sMeldung = "F000137";
      fehler = true;
    } else {
      IsnLagerBestand = LetzteIsn;
      PutFieldIfDefined(PosSatz, p, 52, FieldTextIfDefined(LagerSatz, rtype::LAGERSATZ, 4));
      SCString lagerTyp = MID(FieldTextIfDefined(LagerSatz, rtype::LAGERSATZ, 1), 1, 1);
      bool ok = lagerTyp == " " || lagerTyp == "E" ||
                (lagerTyp == "L" && PositionVorhanden &&
                 FieldTextIfDefined(PosGelesen, p, 52) == FieldTextIfDefined(PosSatz, p, 52));
      if (!ok) {
        ParameterSetzen(Interaktion.sPar1, lagerTyp);
        Interaktion.sMeldung = "F000045";
        fehler = true;
      }
    }
    if (fehler) {
      MeldungSammelnOderZeigen();
      IsnLagerBestand = 0;
    }
    SchluesselSatz = BlankRecord(rtype::SCHLUESSELTEXT);
    OverwriteAt(SchluesselSatz, 1, "0");
    PutFieldIfDefined(SchluesselSatz, rtype::SCHLUESSELTEXT, 2, FieldTextIfDefined(DispoSatz, d, 8));
    AnzeigeSpalte = 1081;
    SchluesselTextAnzeigen();
  }

  // Field defaults of the line from the part and its records.
  PutFieldIfDefined(DispoSatz, d, 7, teil);
  PutFieldIfDefined(PosSatz, p, 16, FieldTextIfDefined(DispoSatz, d, 8));
  SCString einheit = FieldTextIfDefined(TeilSatz, rtype::TEILESTAMM, 13);
  SCString vkEinheit = FieldTextIfDefined(Teil28Satz, rtype::TEILEVERKAUF, 2);
  PutFieldIfDefined(DispoSatz, d, 35, einheit);
  PutFieldIfDefined(DispoSatz, d, 33, IsBlank(vkEinheit) ? einheit : vkEinheit);
  double preiseinheit = FieldNumberIfDefined(TeilSatz, rtype::TEILESTAMM, 23);
  SCString text;
  if (Formatieren(FormatAnfrage, a, preiseinheit > 0 ? preiseinheit : 1, d, 37, text)) PutFieldIfDefined(DispoSatz, d, 37, text);
  MengenfaktorErmitteln();
  if (Antwort < 0) return;
  // A new pricing: the unit price and value start from nothing.
  PutFieldIfDefined(PosSatz, p, 23, FormNullPreis.IsEmpty() ? SCString("0") : FitRight(TrimBlanks(FormNullPreis), DDl(p, 23)));
  if (Formatieren(FormatAnfrage, a, 0, p, 25, text)) PutFieldIfDefined(PosSatz, p, 25, text);
  TeilGelesen = WAHR;
  Teilnummer3 = teil;
}

void SCSLSDOC::MengenfaktorErmitteln() {
  frame::LocalBlock blk;
  const long d = rtype::DISPOSATZ;
  EinheitSatz = BlankRecord(rtype::EINHEITUMR);
  PutFieldIfDefined(EinheitSatz, rtype::EINHEITUMR, 1, FieldTextIfDefined(DispoSatz, d, 35));
  PutFieldIfDefined(EinheitSatz, rtype::EINHEITUMR, 2, FieldTextIfDefined(DispoSatz, d, 33));
  PutFieldIfDefined(EinheitSatz, rtype::EINHEITUMR, 3, FieldTextIfDefined(DispoSatz, d, 7));
  OpEinheit = 0;
  EinheitUmrechnungIO();
  if (Antwort < 0) return;
  double faktor = 1;
  if (EinheitenVerschieden) {
    if (DbStatus != dbs::kOk) {
      // No conversion between the two units: the line keeps factor 1.
      faktor = 1;
    } else {
      double z = FieldNumberIfDefined(EinheitSatz, rtype::EINHEITUMR, 4), n = FieldNumberIfDefined(EinheitSatz, rtype::EINHEITUMR, 5);
      faktor = (z == 0 ? 1 : z) / (n == 0 ? 1 : n);
    }
  }
  SCString text;
  if (Formatieren(FormatAnfrage, static_cast<long>(appl), faktor, d, 34, text)) {
    PutFieldIfDefined(DispoSatz, d, 34, text);
  } else {
    ParameterSetzen(Interaktion.sPar1, TrimBlanks(STR(FormatAnfrage.lFehler)));
    Interaktion.sMeldung = "F000088";
    MeldungSammelnOderZeigen();
  }
}

// ---- Value of the line ----

void SCSLSDOC::PositionswertBerechnen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION, d = rtype::DISPOSATZ;
  WertUeberlauf = 0;
  double menge = FieldNumberIfDefined(DispoSatz, d, 22);
  double preis = FieldNumberIfDefined(PosSatz, p, 23);
  double pe = FieldNumberIfDefined(DispoSatz, d, 37);
  if (pe == 0) pe = 1;
  double rabatt = FieldNumberIfDefined(DispoSatz, d, 39);
  SCString waehrung = FieldTextIfDefined(PosSatz, p, 21);
  double brutto = Rundung.RundenWaehrung(menge * preis / pe, waehrung);
  double netto = Rundung.RundenWaehrung(brutto - brutto * rabatt / 100, waehrung);
  double nettoPreis = preis - preis * rabatt / 100;
  SCString text;
  auto schreiben = [&](SCString& satz, long rt, long f, double wert) {
    if (!DDFeldDefiniert(rt, f)) return;
    if (Formatieren(FormatAnfrage, a, wert, rt, f, text)) {
      PutFieldIfDefined(satz, rt, f, text);
    } else {
      WertUeberlauf = 1;
      ParameterSetzen(Interaktion.sPar1, TrimBlanks(STR(FormatAnfrage.lFehler)));
      Interaktion.sMeldung = "F000086";
      MeldungSammelnOderZeigen();
    }
  };
  // 25 and 50: the line value after the line discount (50 is what the order
  // reconciliation sums into the header); 78: before the discount.
  schreiben(PosSatz, p, 25, netto);
  schreiben(PosSatz, p, 50, netto);
  schreiben(PosSatz, p, 78, brutto);
  schreiben(PosSatz, p, 112, netto);
  schreiben(DispoSatz, d, 36, nettoPreis);
  GV_NettPrsFW = FieldTextIfDefined(DispoSatz, d, 36);  // the net price the metal surcharge takes its percentage of
  schreiben(DispoSatz, d, 26, menge);
}

// ---- Position level ----

long SCSLSDOC::PositionsebeneBetreten() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  if (!BelegVorhanden) {
    TabellenZeile = 1;
    TextzeilenNeuerBeleg();
    if (Antwort < 0) return sEnde;
  }
  for (long ebene = 1; ebene <= 5; ++ebene) MimDestroyDialog(a, ebene, 0, 1);
  SCString praefix = "R" + Menuecode + (MID(Belegart, 1, 1) == GutschriftKennung ? "G_" : "_");
  GuiApplSetRollPrefix(a, praefix.c_str());
  return sListeNeu;
}

long SCSLSDOC::PositionslisteNeu() {
  frame::LocalBlock blk;
  ScrollFeld = 1102;
  ScrollWert = 0;
  ScrollSchritt = 0;
  ListeScrollen();
  ZeileErste = 1;
  ZeileLetzte = ZeilenAnzahl;
  TabellenzeilenLeeren();
  TabellenZeile = 1;
  ListenPositionen = 0;
  ZeilenArt = StandardZeilenArt == 99 ? 4 : StandardZeilenArt;
  if (MID(Belegart, 1, 1) == AbrufKennung && AbrufKennung != " ") ZeilenArt = 6;
  MaskenArt = ZeilenArt;
  MaskenSpalte = 1;
  // A stored document lists its positions and opens the line of the first
  // row; a new document gets a new line.
  if (BelegVorhanden && IsnKopf > 0) {
    OverwriteAt(Arbeit257, 1, SPACE(5));
    AktZeile = TabellenZeile;
    LadeModus = 1;
    return TabellenzeileLaden();
  }
  return sNeueZeile;
}

long SCSLSDOC::NeueZeileVorbereiten() {
  frame::LocalBlock blk;
  PositionVorhanden = FALSCH;
  NeuePosition = WAHR;
  PositionVorbelegen();
  if (Antwort < 0) {
    Antwort = 0;
    return sBelegEndePos;
  }
  if (VorbelegAblehnung) return sBelegEndePos;
  if (ZeilenArt >= 4 && ZeilenArt <= 6) PositionIniVorbelegen(ZeilenArt - 3);
  MengenwerteMerken();
  MimSetHideState(static_cast<long>(appl), 1, 0);
  return sZeileOeffnen;
}

long SCSLSDOC::PositionszeileOeffnen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  long feld = 0;
  GV_mostpp = ZeilenArt;
  ProgrammModus = 4;
  if (RestWert56 == 0) {
    VfDialog = 1;
    VfFeld = 126;
    VfWert = (MID(FieldTextIfDefined(KopfGesichert, KopfSatzart, 7), 1, 1) == GutschriftKennung && SLmenge0 == 1) ? 0 : 1;
    FeldFlagVorbereiten();
  }
  if (Menuecode != "431") {
    VfDialog = 1;
    VfFeld = 999;
    VfWert = 1;
    FeldFlagVorbereiten();
  }
  if (LockZtyp) {
    VfDialog = 1;
    VfFeld = 1;
    VfWert = 1;
    FeldFlagVorbereiten();
  }
  if (PositionVorhanden) TeilabhaengigeFelderSperren(2, 1);
  PosFeldflagsVorbereiten(1);
  MaskenArt = ZeilenArt;
  StatusklasseErmitteln();
  if (Antwort < 0) return sEnde;
  MaskeErmitteln();
  if (Antwort < 0) return sEnde;
  MaskePosition = MaskenName;
  if (PositionVorhanden && ZeilenArt == 4 && FocusK > 0) feld = FocusK;
  FeldNr = feld;
  EreignisCode = ZeilenTabelle(TabellenZeile, 1);
  DbStatus = MimBeginDialog(a, 2, FeldNr, EreignisCode, MaskePosition.c_str(), &FeldNr, &EreignisCode, &F3Auswahl);
  return sRueckkehr;
}

long SCSLSDOC::PositionszeileFertig() {
  frame::LocalBlock blk;
  if (ZeilenArt >= 7) return sSpeichern;
  // The detail pages of a line come with their own step: a line is stored
  // from the position line once its part and quantity were accepted.
  if (!TeilGelesen) {
    ParameterSetzen(Interaktion.sPar1, TrimBlanks(FieldTextIfDefined(PosSatz, rtype::POSITION, 13)));
    Interaktion.sMeldung = "F000053";
    MeldungSammelnOderZeigen();
    return AusgangZurueckZumFeld();
  }
  if (!Feld122Offen) {
    long ausgang = MengePruefen();
    if (!Feld122Offen) return ausgang;
  }
  // The check after the entry of a new line (VRFNACHOK).
  if (!PositionVorhanden) VerfuegbarkeitPruefen(3);
  return sSpeichern;
}

long SCSLSDOC::ZurueckZurTabelle() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  AlleSperrenAufheben();
  if (DbStatus != dbs::kOk) {
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = DbStatus;
    SvcSysError(SysFehlerAnfrage);
    return sEnde;
  }
  MimDestroyDialog(a, 3, 0, 1);
  MimDestroyDialog(a, 2, 0, 1);
  // A stored line is loaded again (or the row the user picked); a new line
  // opens again.
  return ZeileNachTabelle();
}

long SCSLSDOC::BelegEndeAusPosition() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  if (ListenPositionen >= ANZPOSOHNEAKT) KopfAbgleichen();
  NeuePosition = FALSCH;
  AlleSperrenAufheben();
  if (DbStatus != dbs::kOk) {
    SysFehlerAnfrage.appl = a;
    SysFehlerAnfrage.lFehler = DbStatus;
    SvcSysError(SysFehlerAnfrage);
    return sEnde;
  }
  DbsUnlock(a, rtype::DISPOSATZ, 3, 0);
  DbsUnlock(a, rtype::POSITION, 3, 0);
  DateiEntsperren(KopfSatzart, 3);
  return sBeleg;
}

// ---- Fields of the position line ----

long SCSLSDOC::ZeilenartFeld() {
  frame::LocalBlock blk;
  long vorher = ZeilenArt;
  ZeilenartErmitteln();
  if (Antwort == -2) {
    Antwort = 0;
    return AusgangAbgelehnt();
  }
  const long neu = ZeilenartErgebnis;
  auto ablehnen = [&](const char* meldung) {
    Interaktion.sMeldung = meldung;
    MeldungSammelnOderZeigen();
    ZeilenArt = vorher;
    MaskenArt = vorher;
    PutFieldIfDefined(PosSatz, rtype::POSITION, 1, MID(RestKennungen, vorher - 3, 1));
    return AusgangAbgelehnt();
  };
  SCString art1 = MID(Belegart, 1, 1);
  if (neu == 6 && art1 != AbrufKennung) return ablehnen("F435012");
  if (neu == 5 && art1 == AbrufKennung) return ablehnen("F435012");
  if (neu == 7 && art1 == AbrufKennung && !ZZBEIABRUF) return ablehnen("F435012");
  if (neu == 9 && (art1 == GutschriftKennung || MID(Belegart, 2, 1) == BelegKennung28)) return ablehnen("F435012");
  if (neu >= 4 && neu <= 6 && art1 == BelegKennung21 && MID(FieldTextIfDefined(KopfSatz, KopfSatzart, 3), 1, 2) > SCString("20"))
    return ablehnen("F435020");
  ZeilenArt = neu;
  MaskenArt = neu;
  StatusklasseErmitteln();
  if (Antwort < 0) return sEnde;
  if (StatusklasseGesperrt) return ablehnen("F435012");
  if (neu == vorher) return AusgangWeiterfeld();
  PositionVorbelegen();
  if (Antwort < 0) return sEnde;
  if (VorbelegAblehnung != 1) {
    if (neu >= 4 && neu <= 6) PositionIniVorbelegen(neu - 3);
    return sZeileOeffnen;
  }
  ZeilenArt = vorher;
  MaskenArt = vorher;
  PutFieldIfDefined(PosSatz, rtype::POSITION, 1, MID(RestKennungen, vorher - 3, 1));
  return AusgangZurueckZumFeld();
}

long SCSLSDOC::TeilnummerFeld() {
  frame::LocalBlock blk;
  if (ZeilenArt >= 7 || PositionVorhanden) return AusgangWeiterfeld();
  SCString teil = MidPadded(PosSatz, DDp(rtype::POSITION, 13), 25);
  if (IsBlank(teil)) {
    TeilGelesen = FALSCH;
    return AusgangWeiterfeld();
  }
  // The same part on another item line of the document (CheckDoubleArtNr).
  if (DoppelteTeilenummerPruefen() == 0) return AusgangZurueckZumFeld();
  // The part already held with its stock record: nothing to do again.
  if (IsnTeil > 0 && IsnLagerBestand > 0 && MidPadded(TeilSatz, DDp(rtype::TEILESTAMM, 3), 25) == teil)
    return AusgangWeiterfeld();
  // An S-line may not carry the part of its own item line.
  if (ZeilenArt == 5) {
    const SCString pos = PosSatz;
    ErstePositionLesen();
    PosPuffer = pos;
    if (Antwort < 0) return sEnde;
    if (PositionFremd == 0 && MidPadded(ErstePosSatz, DDp(rtype::POSITION, 13), 25) == teil) {
      Interaktion.sMeldung = "F435028";
      MeldungZeigen();
      return AusgangZurueckZumFeld();
    }
  }
  // A part being replaced: its successor comes into the field and the
  // line is filled from that part when the field is left again.
  SCString ersatz;
  if (ErsatzteilMelden(teil, ersatz) == 1) {
    PutFieldIfDefined(PosSatz, rtype::POSITION, 13, MID(ersatz, 1, ersatz.GetLength() - 1));
    IsnTeil = 0;
    TeilGelesen = FALSCH;
    return AusgangNeueingabe();
  }
  UebernahmeModus = 1;
  PositionAusTeil();
  if (Antwort < 0) return sEnde;
  if (UebernahmeErgebnis == 3) {
    MeldungSammelnOderZeigen();
    TeilGelesen = FALSCH;
    return AusgangAbgelehnt();
  }
  if (UebernahmeErgebnis == 1) return AusgangNeueingabe();
  const long sperre = TeilSperrenPruefen();
  if (sperre == 1) return AusgangNeueingabe();
  if (sperre == 2) {
    TeilGelesen = FALSCH;
    return AusgangZurueckZumFeld();
  }
  PutFieldIfDefined(PosSatz, rtype::POSITION, 77, VBverdeckt == "Y" ? "1" : "0");
  SondermaskeSetzen();
  // Quantity known already (typed before the part): price it now.
  if (FieldNumberIfDefined(DispoSatz, rtype::DISPOSATZ, 22) != 0) {
    KondKontext = 4;
    KonditionenErmitteln();
    if (Antwort < 0) return sEnde;
    PositionswertBerechnen();
  }
  return AusgangUebernommen();
}

long SCSLSDOC::MengenFeld() {
  frame::LocalBlock blk;
  return MengePruefen();
}

long SCSLSDOC::MengePruefen() {
  frame::LocalBlock blk;
  const long d = rtype::DISPOSATZ;
  Feld122Offen = WAHR;
  SCString eingabe = TrimBlanks(FieldTextIfDefined(DispoSatz, d, 22));
  // Anything but a number counts as no quantity.
  bool zahl = !eingabe.IsEmpty();
  long punkte = 0;
  for (long i = 1; zahl && i <= eingabe.GetLength(); ++i) {
    char c = CharAt(eingabe, i);
    if (c == '.' || c == ',') ++punkte;
    else if (!(IsDigit(c) || (i == 1 && c == '-'))) zahl = false;
  }
  if (punkte > 1) zahl = false;
  double menge = zahl ? Number(eingabe) : 0;
  if (menge < 0 && MID(Belegart, 1, 1) != GutschriftKennung) zahl = false;
  if (menge == 0 || !zahl) {
    PutFieldIfDefined(DispoSatz, d, 22, FormNull);
    if (MID(Belegart, 1, 1) != GutschriftKennung || !zahl) {
      Feld122Offen = FALSCH;
      Interaktion.sMeldung = "F000027";
      MeldungSammelnOderZeigen();
      return BelegSchalter(24) == 1 ? AusgangZurueckZumFeld() : AusgangAbgelehnt();
    }
  }
  SCString text;
  if (!Formatieren(FormatAnfrage, static_cast<long>(appl), menge, d, 22, text)) {
    Feld122Offen = FALSCH;
    Interaktion.sMeldung = "F000040";
    MeldungSammelnOderZeigen();
    PutFieldIfDefined(DispoSatz, d, 22, FormNull);
    return AusgangAbgelehnt();
  }
  PutFieldIfDefined(DispoSatz, d, 22, text);
  if (MengenPruefungen() != 0) {
    Feld122Offen = FALSCH;
    return AusgangAbgelehnt();
  }
  menge = FieldNumberIfDefined(DispoSatz, d, 22);
  // A new line takes its open, delivery and invoice quantity from the
  // ordered quantity; a stored line keeps what was delivered.
  if (!PositionVorhanden) {
    DispoMengenVorbelegen();
  } else if (menge != VorherMenge) {
    // A stored line: the open quantity moves by the change of the ordered
    // quantity; it may not fall below zero.
    const double offen = FieldNumberIfDefined(DispoSatz, d, 23) + menge - VorherMenge;
    if (offen < 0) {
      Formatieren(FormatAnfrage, static_cast<long>(appl), VorherMenge, d, 22, text);
      PutFieldIfDefined(DispoSatz, d, 22, text);
      Feld122Offen = FALSCH;
      Interaktion.sMeldung = "F435017";
      MeldungSammelnOderZeigen();
      return BelegSchalter(24) == 1 ? AusgangZurueckZumFeld() : AusgangAbgelehnt();
    }
    if (Formatieren(FormatAnfrage, static_cast<long>(appl), offen, d, 23, text)) PutFieldIfDefined(DispoSatz, d, 23, text);
    Interaktion.sMeldung = "M435017";
    MeldungSammelnOderZeigen();
    VorherMenge = menge;
  }
  Menge = menge;
  if (TeilGelesen) {
    KondKontext = PositionVorhanden ? 3 : 4;
    KonditionenErmitteln();
    if (Antwort < 0) return sEnde;
    PositionswertBerechnen();
  }
  // The weights follow the quantity in the stock unit.
  if (TeilGelesen) {
    DispoMengenfeld = 22;
    DispoMengeUmrechnen();
    if (Antwort < 0) Antwort = 0;
    else GewichtVolumenBerechnen(1);
  }
  VerfuegbarkeitBeiFeld();
  if ((PositionVorhanden && VRFAUTOAEND[2]) || (!PositionVorhanden && VRFAUTOERF[2])) VerfuegbarkeitPruefen(2);
  return AusgangUebernommen();
}

long SCSLSDOC::LieferterminFeld() {
  frame::LocalBlock blk;
  SCString datum = FieldTextIfDefined(PosSatz, rtype::POSITION, 54);
  if (datum == "00000000" || datum == "99999999" || IsBlank(datum) || DatumGueltig(datum)) {
    PutFieldIfDefined(DispoSatz, rtype::DISPOSATZ, 31, datum);
    return AusgangWeiterfeld();
  }
  Interaktion.sMeldung = "F000120";
  MeldungSammelnOderZeigen();
  PutFieldIfDefined(PosSatz, rtype::POSITION, 54, FieldTextIfDefined(DispoSatz, rtype::DISPOSATZ, 31));
  return AusgangAbgelehnt();
}
