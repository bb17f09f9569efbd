// Quantity fields of the position masks in the base unit (146, dispo field
// 46) and in the alternative units (147-149, dispo fields 47, 48, 53): the
// other quantities follow by their factors (34, 51, 52, 55; 0 counts as
// 1), then the quantity check of the ordered quantity runs. Field 137, the
// price unit (dispo field 37), is never 0 and leads into the price
// follow-up of field 139.
#include "frame/fields.h"
#include "slsdoc.h"

using namespace frame::fields;

// The target field takes the base quantity divided by the factor field, in
// the part's quantity format. False after a format error (F000087).
bool SCSLSDOC::AlternativmengeSetzen(long faktorFeld, long zielFeld, double basis) {
  frame::LocalBlock blk;
  const long d = rtype::DISPOSATZ;
  if (!DDFeldDefiniert(d, zielFeld)) return true;
  double faktor = FieldNumberIfDefined(DispoSatz, d, faktorFeld);
  if (faktor == 0) faktor = 1;
  FormatAnfrage.appl = static_cast<long>(appl);
  FormatAnfrage.lModus = 1;
  FormatAnfrage.dWert = basis / faktor;
  FormatAnfrage.sFormat = DDf(rtype::TEILESTAMM, 15);
  if (SvcFormatValue(FormatAnfrage) != 0 || FormatAnfrage.lFehler != 0) {
    ParameterSetzen(Interaktion.sPar1, TrimBlanks(STR(FormatAnfrage.lFehler)));
    Interaktion.sMeldung = "F000087";
    MeldungZeigen();
    Antwort = -2;
    return false;
  }
  PutFieldRightIfDefined(DispoSatz, d, zielFeld, RIGHT(FitRight(TrimBlanks(FormatAnfrage.sErgebnis), DDl(d, zielFeld)), DDl(d, zielFeld)));
  return true;
}

long SCSLSDOC::AlternativmengeFeld() {
  frame::LocalBlock blk;
  const long d = rtype::DISPOSATZ;
  static constexpr long kPaare[4][2] = {{34, 22}, {51, 47}, {52, 48}, {55, 53}};
  const long feld = VorigesFeld == 146 ? 46 : VorigesFeld == 147 ? 47 : VorigesFeld == 148 ? 48 : 53;
  // A dictionary without the field has nothing to carry.
  if (!DDFeldDefiniert(d, feld)) return AusgangWeiterfeld();
  double basis = 0;
  if (feld == 46) {
    basis = FieldNumberIfDefined(DispoSatz, d, 46);
  } else {
    DispoMengenfeld = feld;
    DispoMengeUmrechnen();
    if (Antwort < 0) {
      Antwort = 0;
      return AusgangAbgelehnt();
    }
    basis = MengeAktuell;
    if (DDFeldDefiniert(d, 46))
      PutFieldRightIfDefined(DispoSatz, d, 46, RIGHT(FitRight(TrimBlanks(FormatAnfrage.sErgebnis), DDl(d, 46)), DDl(d, 46)));
  }
  for (const auto& paar : kPaare) {
    if (paar[1] == feld) continue;
    if (!AlternativmengeSetzen(paar[0], paar[1], basis)) return AusgangAbgelehnt();
  }
  return MengenFeld();
}

long SCSLSDOC::PreiseinheitFeld() {
  frame::LocalBlock blk;
  const long d = rtype::DISPOSATZ;
  if (DDFeldDefiniert(d, 37) && FieldNumberIfDefined(DispoSatz, d, 37) == 0) {
    PutFieldByFormatIfDefined(DispoSatz, d, 37, "1");
    Ereignis = 1;
  }
  VorigesFeld = 139;
  return PreisFeld();
}
