// Price, discount and tax fields of the position masks: the price follow-up
// of the unit price (23) and the line discount (139, dispo field 39) with
// the value recomputed, the rolled discount (66, ROLLRAB), the delivered-on
// date and delivery-note fields (34, 36), the value kept in field 88, and
// the tax code fields (48, 49).
#include "frame/fields.h"
#include "runlib/ini.h"
#include "runlib/mim.h"
#include "slsdoc.h"

using namespace frame::fields;

long SCSLSDOC::WertePositionsfelder() {
  frame::LocalBlock blk;
  switch (VorigesFeld) {
    case 23:
    case 139:
      return PreisFeld();
    case 137:
      return PreiseinheitFeld();
    case 146:
    case 147:
    case 148:
    case 149:
      return AlternativmengeFeld();
    case 66:
      return RollrabattFeld();
    case 34:
    case 36:
    case 88:
      return LieferscheinFeld();
    case 48:
    case 49:
      return SteuerFeld();
    default:
      return WeiterePositionsfelder();
  }
}

// The price follow-up of fields 23 and 139: the line is valued again; a
// changed net price marks the line.
long SCSLSDOC::PreisFeld() {
  frame::LocalBlock blk;
  const long p = rtype::POSITION, d = rtype::DISPOSATZ;
  if (!FeldGesperrt) return AusgangWeiterfeld();
  long stand = 0;
  MimEntryFieldFlag(static_cast<long>(appl), ProgrammModus > 4 ? 2 : 1, 1, VorigesFeld, 2, &stand);
  EingabeSperrePosFelder();
  if (VorigesFeld == 23 && ZeilenArt == 5) {
    SCString preis = FieldTextIfDefined(PosSatz, p, 23);
    const long minus = preis.Find('-');
    if (minus >= 0) {
      OverwriteAt(preis, minus + 1, " ");
      PutFieldIfDefined(PosSatz, p, 23, preis);
      Interaktion.sMeldung = "F000223";
      MeldungZeigen();
      return AusgangAbgelehnt();
    }
  }
  const double nettoVorher = FieldNumberIfDefined(DispoSatz, d, 36);
  PositionswertBerechnen();
  if (Antwort < 0) return sEnde;
  if (WertUeberlauf) return AusgangZurueckZumFeld();
  if (VorigesFeld == 139 && !FK821Schalter && FieldNumberIfDefined(DispoSatz, d, 39) == 0)
    PutFieldIfDefined(PosSatz, p, 60, "0");
  // The value follow-up.
  if (DDFeldDefiniert(p, 176)) OverwriteAt(PosSatz, DDp(p, 176), " ");
  if (FieldNumberIfDefined(DispoSatz, d, 36) != nettoVorher && PosSatz.GetLength() >= DDp(p, 4) + 8)
    OverwriteAt(PosSatz, DDp(p, 4) + 8, "1");
  if (ProgrammModus == 6) {
    MwstMeldeModus = 2;
    MwstErmitteln();
    if (Antwort < 0) return sEnde;
  }
  return AusgangUebernommen();
}

long SCSLSDOC::RollrabattFeld() {
  frame::LocalBlock blk;
  const long p = rtype::POSITION, d = rtype::DISPOSATZ;
  SCString wert;
  IniQueryValue("SLSDOC", "ROLLRAB", wert);
  const double rolle = FieldNumberIfDefined(PosSatz, p, 66);
  if (UCASE(TrimBlanks(wert)) != "Y" || rolle == 0) return AusgangWeiterfeld();
  if (DDFeldDefiniert(p, 77)) OverwriteAt(PosSatz, DDp(p, 77), "1");
  double rabatt = 100 - rolle;
  if (rabatt <= -100) rabatt = -99;
  FormatAnfrage.appl = static_cast<long>(appl);
  FormatAnfrage.lModus = 1;
  FormatAnfrage.dWert = rabatt;
  FormatAnfrage.sFormat = DDf(d, 39);
  if (SvcFormatValue(FormatAnfrage) == 0 && FormatAnfrage.lFehler == 0)
    PutFieldIfDefined(DispoSatz, d, 39, RIGHT(FitRight(TrimBlanks(FormatAnfrage.sErgebnis), DDl(d, 39)), DDl(d, 39)));
  VorigesFeld = 139;
  return PreisFeld();
}

long SCSLSDOC::LieferscheinFeld() {
  frame::LocalBlock blk;
  const long p = rtype::POSITION;
  switch (VorigesFeld) {
    case 34:
      if (FeldGesperrt && !(VAL(MID(FieldTextIfDefined(PosSatz, p, 37) + " ", 1, 1)) > 0)) {
        Interaktion.sMeldung = "F435089";
        MeldungZeigen();
        PutFieldIfDefined(PosSatz, p, 34, MID(FieldTextIfDefined(PosGelesen, p, 34) + SPACE(8), 1, 8));
        return AusgangUebernommen();
      }
      return AusgangWeiterfeld();
    case 36:
      if (FieldNumberIfDefined(PosSatz, p, 36) == 0) {
        PutFieldIfDefined(PosSatz, p, 37, "0");
        return AusgangUebernommen();
      }
      if (FieldTextIfDefined(PosSatz, p, 36) == FieldTextIfDefined(PosGelesen, p, 36)) return AusgangWeiterfeld();
      PutFieldIfDefined(PosSatz, p, 37,
                        FieldTextIfDefined(PosGelesen, p, 37) == "1" && VAL(MID(FieldTextIfDefined(PosGelesen, p, 38), 1, 3)) > 0
                            ? "2"
                            : "1");
      return AusgangUebernommen();
    default:  // 88
      if (FieldNumberIfDefined(PosSatz, p, 39) > FieldNumberIfDefined(PosSatz, p, 88))
        PutFieldIfDefined(PosSatz, p, 88, FitRight(TrimBlanks(FieldTextIfDefined(PosSatz, p, 39)), DDl(p, 88)));
      return AusgangUebernommen();
  }
}

long SCSLSDOC::SteuerFeld() {
  frame::LocalBlock blk;
  const long p = rtype::POSITION;
  const SCString code = MID(FieldTextIfDefined(PosSatz, p, VorigesFeld) + " ", 1, 1);
  if (code == " ") {
    Interaktion.sMeldung = "F000199";
    MeldungZeigen();
    return AusgangAbgelehnt();
  }
  if (VorigesFeld == 48) {
    MwstMeldeModus = ZeilenArt == 9 || ZeilenArt == 10 ? 4 : 2;
    MwstErmitteln();
    if (Antwort < 0) return sEnde;
    FfDialog = ZeilenArt == 9 || ZeilenArt == 10 ? 1 : 2;
    FfFeld = 49;
    FfWert = 1;
    FfModus = MwstFehlt ? 1 : 2;
    FeldFlagSetzen();
    return AusgangUebernommen();
  }
  MwstMeldeModus = 2;
  MwstErmitteln();
  if (Antwort < 0) return sEnde;
  if (MwstFehlt) {
    ParameterSetzen(Interaktion.sPar1, "MW-" + MID(FieldTextIfDefined(PosSatz, p, 48) + "  ", 1, 2) +
                                           MID(FieldTextIfDefined(KopfPuffer, KopfSatzart, 76) + "   ", 1, 3));
    Interaktion.sMeldung = "F000246";
    MeldungZeigen();
    FortsetzungsArt = 37;
    FeldNr = 1;
    EreignisCode = 1000;
    return sWeiter;
  }
  return AusgangUebernommen();
}
