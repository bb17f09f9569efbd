// Checks of the part typed into an item line after the line was filled
// from it: the same part on another line of the document (CheckDoubleArtNr,
// F435733), the sales block of the part's warehouse record (INI AUF
// "SperrV"+code, "MSPV0"+code, with a replacement part), the block of
// quotes and orders by part sales field 73 (SperreF73Ang, F435151), the
// customer's own parts (program switch 18, F435049) and the site warning
// (WARNVKTEIL, M435025).
#include "frame/fields.h"
#include "hookfn/site_values.h"
#include "runlib/ini.h"
#include "slsdoc.h"

using namespace frame::fields;

// The K lines of the document are read through the position index of the
// document (kind letter, number); the line in hand does not count. A
// statement configured under "CheckDoubleArtNr_SQL" counts them through the
// SQL plug-in instead (sqlsearches.cpp).
long SCSLSDOC::DoppelteTeilenummerPruefen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl), p = rtype::POSITION;
  SCString wert;
  IniQueryValue("SLSDOC", "CheckDoubleArtNr", wert);
  const long modus = WholeNumber(TrimBlanks(wert));
  if (modus != 1 && modus != 2) return 1;
  const SCString teil = FitLeft(FieldTextIfDefined(PosSatz, p, 13), DDl(p, 13));
  if (IsBlank(teil)) return 1;
  SCString anweisung;
  IniQueryValue("SLSDOC", "CheckDoubleArtNr_SQL", anweisung);
  anweisung = TrimBlanks(anweisung);
  long anzahl = 0;
  if (!anweisung.IsEmpty()) {
    anzahl = DoppelteTeileSqlZaehlen(anweisung);
  } else {
    SCString satz = BlankRecord(p);
    PutField(satz, p, 9, MidPadded(Belegbuchstabe, 1, 1));
    PutField(satz, p, 10, FieldTextIfDefined(KopfSatz, KopfSatzart, 1));
    const SCString beleg = FieldText(satz, p, 9) + FieldText(satz, p, 10);
    const SCString kLetter = MID(RestKennungen, 1, 1);
    ULONG isn = 0;
    long st = static_cast<long>(DbsSelect(a, p, 0, 1, satz, isn));
    while (st == dbs::kOk || st == dbs::kNextDelivered || st == dbs::kOutsideRange) {
      if (FieldText(satz, p, 9) + FieldText(satz, p, 10) != beleg) break;
      if (MidPadded(FieldText(satz, p, 1), 1, 1) == kLetter && FieldText(satz, p, 13) == teil &&
          (FieldText(satz, p, 11) != FieldTextIfDefined(PosSatz, p, 11) ||
           FieldText(satz, p, 12) != FieldTextIfDefined(PosSatz, p, 12)))
        ++anzahl;
      st = static_cast<long>(DbsFetchNext(a, p, 0, 1, satz, isn));
  }
  }
  if (anzahl <= 0) return 1;
  ParameterSetzen(Interaktion.sPar1, TrimBlanks(teil));
  Interaktion.sMeldung = "F435733";
  MeldungZeigen();
  return modus == 2 ? 0 : 1;
}

long SCSLSDOC::VerkaufssperrePruefen(SCString& teil) {
  frame::LocalBlock blk;
  const long p = rtype::POSITION;
  const long code = WholeNumber(TrimBlanks(FieldTextIfDefined(Teil27Satz, rtype::TEILEDISPO, 101)));
  if (code <= 0) return 0;
  SCString wert;
  IniQueryValue("AUF", ("SperrV" + TrimBlanks(STR(code))).c_str(), wert);
  const long art = WholeNumber(TrimBlanks(wert));
  if (art <= 0) return 0;
  if (DDFeldDefiniert(p, 174)) PutFieldIfDefined(PosSatz, p, 174, "");
  if (DDFeldDefiniert(p, 175)) PutFieldIfDefined(PosSatz, p, 175, "");
  Interaktion.sMeldung = "MSPV0" + MID(TrimBlanks(STR(100 + code)), 2, 2);
  Interaktion.appl = static_cast<long>(appl);
  SvcConfirmBox(Interaktion);
  if (art != 1) return 0;
  const SCString ersatz = TrimBlanks(FieldTextIfDefined(TeilSatz, rtype::TEILESTAMM, 108));
  if (ersatz.IsEmpty()) return 0;
  PutFieldIfDefined(PosSatz, p, 174, TrimBlanks(STR(code)));
  PutFieldIfDefined(PosSatz, p, 175, FieldTextIfDefined(PosSatz, p, 13));
  teil = ersatz;
  return 1;
}

// After the line was filled from its part: 0 go on, 1 the part went into
// the field again (replacement), 2 refused (the message shown).
long SCSLSDOC::TeilSperrenPruefen() {
  frame::LocalBlock blk;
  const long p = rtype::POSITION, t = rtype::TEILESTAMM, v = rtype::TEILEVERKAUF;
  SCString ersatz;
  if (VerkaufssperrePruefen(ersatz) == 1) {
    PutFieldIfDefined(PosSatz, p, 13, ersatz);
    IsnTeil = 0;
    TeilGelesen = FALSCH;
    return 1;
  }
  if (DDFeldDefiniert(v, 73) && MidPadded(FieldTextIfDefined(Teil28Satz, v, 73), 1, 1) == "1" &&
      MID(FieldTextIfDefined(KopfGesichert, KopfSatzart, 7), 1, 1) != GutschriftKennung) {
    SCString wert;
    IniQueryValue("SLSDOC", "SperreF73Ang", wert);
    if (KopfSatzart == rtype::AUFTRAGSKOPF || UCASE(TrimBlanks(wert)) == "Y") {
      Interaktion.sMeldung = "F435151";
      MeldungZeigen();
      IsnTeil = 0;
      return 2;
    }
  }
  // The customer's own parts: the part names its customer.
  if (BelegSchalter(18) == 1 && ZeilenArt != 10) {
    const long laenge = DDl(rtype::KUNDE, 3);
    if (FitLeft(FieldTextIfDefined(TeilSatz, t, 48), laenge) != FitLeft(FieldTextIfDefined(KundenSatz, rtype::KUNDE, 3), laenge)) {
      OverwriteAt(PosSatz, DDp(p, 13), SPACE(25));
      Interaktion.sMeldung = "F435049";
      MeldungZeigen();
      return 2;
    }
  }
  // Site warning: the part's site mark (field 52, or the site's own value).
  SCString wert;
  const bool warnen = IniQueryValue("SLSDOC", "WARNVKTEIL", wert) != 0 || TrimBlanks(wert).IsEmpty() ||
                      UCASE(TrimBlanks(wert)) == "Y";
  if (warnen) {
    SCString kennung = MidPadded(FieldTextIfDefined(TeilSatz, t, 52), 1, 1);
    SCString standort;
    if (StandortWert(appl, 1, FieldTextIfDefined(DispoSatz, rtype::DISPOSATZ, 75), FieldTextIfDefined(TeilSatz, t, 3), standort) &&
        !IsBlank(standort))
      kennung = MidPadded(standort, 1, 1);
    if (kennung != "1") {
      Interaktion.sMeldung = "M435025";
      Interaktion.appl = static_cast<long>(appl);
      SvcConfirmBox(Interaktion);
    }
  }
  return 0;
}
