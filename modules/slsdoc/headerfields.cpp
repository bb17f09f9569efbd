// Header field handlers of the main dialog beyond the customer field: the
// status check box (2), the document date (11), the number with its mark
// (20, 21), the date that may only change while that mark is 0 (23), the delivery date (28/29), and the delivery-date
// question step (Q435007) that carries a changed header value of a stored
// document into its positions through LieferterminAendern.
#include "frame/fields.h"
#include "runlib/date.h"
#include "runlib/dbs.h"
#include "runlib/ini.h"
#include "runlib/mim.h"
#include "slsdoc.h"

using namespace frame::fields;

long SCSLSDOC::KopfFeldWeitere() {
  frame::LocalBlock blk;
  switch (VorigesFeld) {
    case 2:
      return StatusFeldKopf();
    case 11:
      return BelegdatumFeldKopf();
    case 20:
      return NummerFeldKopf();
    case 23:
      return Datum23FeldKopf();
    case 28:
    case 29:
      return LieferdatumFeldKopf();
    default:
      return AusgangWeiterfeld();
  }
}

long SCSLSDOC::LieferterminFrage(long grund, long meldung) {
  frame::LocalBlock blk;
  Interaktion.sMeldung = "Q435007";
  FrageZeigen();
  if (Antwort < 0) return sEnde;
  if (Antwort != 2) {
    LieferterminAendern(grund);
    if (Antwort < 0) return sEnde;
  }
  if (meldung != 0) {
    Interaktion.sMeldung = meldung == 1 ? "M000022" : "M000033";
    Interaktion.appl = static_cast<long>(appl);
    SvcConfirmBox(Interaktion);
  }
  return AusgangUebernommen();
}

long SCSLSDOC::StatusFeldKopf() {
  SCString box = MidPadded(Maskenpuffer, 762, 1);
  if (box != JaZeichen && box != NeinZeichen) {
    Interaktion.sMeldung = "F000046";
    MeldungZeigen();
    return AusgangAbgelehnt();
  }
  if (MidPadded(FieldTextIfDefined(KopfSatz, KopfSatzart, 2), 1, 1) != "E") PutFieldIfDefined(KopfSatz, KopfSatzart, 2, " ");
  if (box == JaZeichen) PutFieldIfDefined(KopfSatz, KopfSatzart, 2, "S");
  return AusgangUebernommen();
}

long SCSLSDOC::BelegdatumFeldKopf() {
  frame::LocalBlock blk;
  if (FeldGesperrt == 0) return AusgangWeiterfeld();
  DatumOperation.Init(static_cast<long>(appl));
  DatumOperation.lParameter = 0;
  OverwriteAtGrowing(DatumOperation.sEingabe, 9, MidPadded(FieldTextIfDefined(KopfSatz, KopfSatzart, 11), 1, 6));
  if (DatumOperation.Function(10) != 0) {
    ParameterSetzen(Interaktion.sPar1, TrimBlanks(STR(DatumOperation.lFehler)));
    Interaktion.sMeldung = "F000015";
    MeldungZeigen();
    return AusgangAbgelehnt();
  }
  SCString feld10 = FieldTextIfDefined(KopfSatz, KopfSatzart, 10);
  OverwriteAt(feld10, 1, MidPadded(DatumOperation.sAusgabe, 7, 2));
  PutFieldIfDefined(KopfSatz, KopfSatzart, 10, feld10);
  if (BelegVorhanden && MidPadded(FieldTextIfDefined(KopfSatz, KopfSatzart, 10), 1, 8) !=
                            MidPadded(FieldTextIfDefined(KopfPuffer, KopfSatzart, 10), 1, 8))
    return LieferterminFrage(6, 0);
  return AusgangWeiterfeld();
}

long SCSLSDOC::NummerFeldKopf() {
  if (FieldNumberIfDefined(KopfSatz, KopfSatzart, 20) == 0) {
    PutFieldIfDefined(KopfSatz, KopfSatzart, 21, "0");
    return AusgangUebernommen();
  }
  if (FieldTextIfDefined(KopfSatz, KopfSatzart, 20) == FieldTextIfDefined(KopfPuffer, KopfSatzart, 20))
    return AusgangWeiterfeld();
  PutFieldIfDefined(KopfSatz, KopfSatzart, 21, "1");
  if (MidPadded(FieldTextIfDefined(KopfPuffer, KopfSatzart, 21), 1, 1) == "1" &&
      FieldNumberIfDefined(KopfPuffer, KopfSatzart, 22) > 0)
    PutFieldIfDefined(KopfSatz, KopfSatzart, 21, "2");
  SCString wert;
  IniQueryValue("SLSDOC", "EXLSMSG", wert);
  if (UCASE(TrimBlanks(wert)) == "Y") {
    Interaktion.sMeldung = "M435024";
    MeldungZeigen();
  }
  return AusgangUebernommen();
}

long SCSLSDOC::Datum23FeldKopf() {
  if (FeldGesperrt == 0 || FieldNumberIfDefined(KopfSatz, KopfSatzart, 21) > 0) return AusgangWeiterfeld();
  Interaktion.sMeldung = "F435089";
  Interaktion.appl = static_cast<long>(appl);
  SvcConfirmBox(Interaktion);
  PutFieldIfDefined(KopfSatz, KopfSatzart, 23, MidPadded(FieldTextIfDefined(KopfPuffer, KopfSatzart, 23), 1, 8));
  return AusgangUebernommen();
}

long SCSLSDOC::LieferdatumFeldKopf() {
  frame::LocalBlock blk;
  // A date that does not parse is refused and the stored date comes back.
  long schritt = KopfDatumFeld();
  if (FortsetzungsArt == 33) return schritt;
  if (!BelegVorhanden) return AusgangUebernommen();
  if (MidPadded(FieldTextIfDefined(KopfSatz, KopfSatzart, 28), 1, 8) ==
      MidPadded(FieldTextIfDefined(KopfPuffer, KopfSatzart, 28), 1, 8))
    return AusgangWeiterfeld();
  return LieferterminFrage(4, 0);
}
