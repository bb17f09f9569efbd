// Date entry of a line: the special markers ("9" open date, "0" no date),
// the check of an entered date through the runtime's date operation against
// the earliest allowed date, and the working-day number it must have.
#include "frame/fields.h"
#include "slsdoc.h"

using namespace frame::fields;

void SCSLSDOC::Sonderdatum() {
  frame::LocalBlock blk;
  SonderdatumGefunden = 0;
  const SCString& ein = DatumOperation.sEingabe;
  bool offen = false, null = false;
  if (WochenEingabe == 1) {
    offen = MID(ein, 18, 4) == "9999";
    null = MID(ein, 18, 4) == "0000";
  } else {
    offen = MID(ein, 9, 6) == "999999";
    null = MID(ein, 9, 6) == "000000";
  }
  if (!offen && !null) return;
  if (DatumOperation.sAusgabe.GetLength() < 96) DatumOperation.sAusgabe = MID(DatumOperation.sAusgabe + SPACE(96), 1, 96);
  OverwriteAt(DatumOperation.sAusgabe, 16, offen ? "999999" : "000000");
  OverwriteAt(DatumOperation.sAusgabe, 7, offen ? "99999999" : "00000000");
  SonderdatumGefunden = 1;
}

long SCSLSDOC::DatumEingabePruefen(const SCString& datum, const SCString& bezug) {
  frame::LocalBlock blk;
  DatumOperation.sEingabe = SPACE(64);
  OverwriteAt(DatumOperation.sEingabe, 9, MID(datum + SPACE(8), 3, 6));
  WochenEingabe = 0;
  Sonderdatum();
  if (SonderdatumGefunden) return 1;
  DatumOperation.lParameter = DatumsArt;
  DatumOperation.lFunktion = 10;
  DatumOperation.Function(-1);
  if (DatumOperation.lFehler != 0) {
    ParameterSetzen(Interaktion.sPar1, TrimBlanks(STR(DatumOperation.lFehler)));
    Interaktion.sMeldung = "F000015";
    MeldungZeigen();
    return 2;
  }
  if (MID(DatumOperation.sAusgabe, 7, 8) < bezug) {
    Interaktion.sMeldung = "M000033";
    MeldungZeigen();
    return 3;
  }
  if (VAL(MID(DatumOperation.sAusgabe, 23, 9)) == 0) {
    Interaktion.sMeldung = "M000022";
    MeldungZeigen();
    return 4;
  }
  return 0;
}
