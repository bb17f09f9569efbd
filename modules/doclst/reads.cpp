// Record reads of the print run: document headers in the order of the list
// kind, the positions of a document with their disposition records, the
// part of a position with its further part records, the stock movements of
// a disposition, the code texts of record type 35, and the three run
// counters shown in the mask buffer.
#include "doclst.h"
#include "frame/fields.h"

using namespace frame::fields;

namespace {
// Index of the header record type for a key number of the list: 1 document
// number, 2 customer number, 3 search name (index 7 of the dictionary).
long kopfIndex(long schluessel) { return schluessel == 3 ? 7 : schluessel; }

bool gleicherText(const SCString& a, const SCString& b) { return TrimBlanks(a) == TrimBlanks(b); }
}  // namespace

void SCDOCLST::kopfSatzLesen() {
  const long a = static_cast<long>(appl);
  kopfEnde = 0;
  ULONG st;
  if (kopfLeseModus == 2) {
    st = DbsFetchNext(a, kopfSatzart, 0, kopfIndex(kopfSchluessel), kopfSatz);
    if (st != dbs::kOk && st != dbs::kOutsideRange) {
      if (st != dbs::kEndOfIndex) sysFehler(st);
      kopfEnde = 1;
      folgeBeleg = 1;
      return;
    }
  } else {
    kopfSatz = BlankRecord(38);
    PutField(kopfSatz, 38, 1, aktBelegNr);
    PutField(kopfSatz, 38, 13, aktKundenNr);
    PutField(kopfSatz, 38, 14, aktSuchName);
    kopfSchluessel = listenArt == 2 ? 2 : listenArt == 3 ? 3 : 1;
    st = DbsSelect(a, kopfSatzart, 0, kopfIndex(kopfSchluessel), kopfSatz);
    if (st != dbs::kOk && st != dbs::kNextDelivered) {
      if (st != dbs::kNotFound) sysFehler(st);
      kopfEnde = 1;
      folgeBeleg = 1;
      return;
    }
  }
  folgeBeleg = 1;
  aktBelegNr = FitLeft(kf(1), 7);
  aktKundenNr = FitLeft(kf(13), 8);
  aktSuchName = FitLeft(kf(14), 20);
  if (kopfLeseModus == 1) folgeBeleg = 0;
}

void SCDOCLST::posSatzLesen() {
  const long a = static_cast<long>(appl);
  posEnde = 0;
  ULONG st;
  if (posLeseModus == 2) {
    st = DbsFetchNext(a, 47, 0, 1, posSatz);
    if (st != dbs::kOk && st != dbs::kOutsideRange) {
      if (st != dbs::kEndOfIndex) sysFehler(st);
      posEnde = 1;
      return;
    }
  } else {
    posSatz = BlankRecord(47);
    PutField(posSatz, 47, 9, SCString(1, buchKennz) + " ");
    PutField(posSatz, 47, 10, FieldText(kopfSatz, 38, 1));
    st = DbsSelect(a, 47, 0, 1, posSatz);
    if (st != dbs::kOk && st != dbs::kNextDelivered) {
      if (st != dbs::kNotFound) sysFehler(st);
      posEnde = 1;
      return;
    }
  }
  if (FieldText(posSatz, 47, 9)[0] != buchKennz || FieldText(posSatz, 47, 10) != FieldText(kopfSatz, 38, 1)) {
    posEnde = 1;
    return;
  }
  vorHauptPosNr = hauptPosNr;
  hauptPosNr = static_cast<long>(FieldNumber(posSatz, 47, 11));
  dispoSatzLesen();
}

void SCDOCLST::dispoSatzLesen() {
  dispoSatz = BlankRecord(23);
  PutField(dispoSatz, 23, 9, SCString(1, buchKennz) + " ");
  PutField(dispoSatz, 23, 11, FieldText(posSatz, 47, 10));
  PutField(dispoSatz, 23, 12, FieldText(posSatz, 47, 11));
  PutField(dispoSatz, 23, 40, FieldText(posSatz, 47, 12));
  ULONG isn = 0;
  const ULONG st = DbsSelect(static_cast<long>(appl), 23, 0, 4, dispoSatz, isn);
  if (st == dbs::kOk) {
    dispoSatzId = isn;
    return;
  }
  if (st == dbs::kNextDelivered || st == dbs::kNotFound) {
    dispoSatzId = 0;
    dispoSatz = BlankRecord(23);
    return;
  }
  sysFehler(st);
  abbruchAusgang();
}

void SCDOCLST::teilSatzLesen() {
  const long a = static_cast<long>(appl);
  if (posArt == 5) {
    teilSatz = BlankRecord(6);
    PutField(teilSatz, 6, 3, FieldText(posSatz, 47, 13));
    if (DbsSelect(a, 6, 0, 1, teilSatz) != dbs::kOk) teilSatz = BlankRecord(6);
    return;
  }
  if (dispoSatzId == 0) return;
  const SCString teilNr = MidPadded(FieldText(dispoSatz, 23, 7), 1, 25);
  SCString teil = BlankRecord(6);
  PutField(teil, 6, 3, teilNr);
  ULONG st = DbsSelect(a, 6, 0, 1, teil);
  if (st == dbs::kNextDelivered || st == dbs::kNotFound) {
    meldung("F000052", TrimBlanksRight(teilNr));
    return;
  }
  if (st != dbs::kOk) {
    sysFehler(st);
    abbruchAusgang();
  }
  teilSatz = teil;
  satz27 = BlankRecord(27);
  PutField(satz27, 27, 1, teilNr);
  st = DbsSelect(a, 27, 0, 1, satz27);
  if (st == dbs::kNextDelivered || st == dbs::kNotFound) {
    satz27 = BlankRecord(27);
  } else if (st != dbs::kOk) {
    sysFehler(st);
    abbruchAusgang();
  }
  satz83 = BlankRecord(83);
  PutField(satz83, 83, 1, "0");
  PutField(satz83, 83, 2, FieldText(posSatz, 47, 14));
  PutField(satz83, 83, 3, FieldText(posSatz, 47, 13));
  if (DbsSelect(a, 83, 0, 1, satz83) != dbs::kOk) satz83 = BlankRecord(83);
  satz28 = BlankRecord(28);
  PutField(satz28, 28, 1, FieldText(teilSatz, 6, 3));
  if (DbsSelect(a, 28, 0, 1, satz28) != dbs::kOk) satz28 = BlankRecord(28);
}

void SCDOCLST::bewegungLesen() {
  const long a = static_cast<long>(appl);
  bewegungsStatus = 0;
  bewegungSatzart = FieldText(teilSatz, 6, 1)[0] == 'P' ? 138 : 22;
  ULONG st;
  if (bewegungLeseModus != 2) {
    bewegungSatz = BlankRecord(22);
    PutField(bewegungSatz, 22, 18, FieldText(dispoSatz, 23, 9).Left(1));
    PutField(bewegungSatz, 22, 19, TrimBlanks(FieldText(dispoSatz, 23, 11)));
    PutField(bewegungSatz, 22, 20, FieldText(dispoSatz, 23, 12));
    PutField(bewegungSatz, 22, 39, FieldText(dispoSatz, 23, 40));
    st = DbsSelect(a, bewegungSatzart, 0, 2, bewegungSatz);
    if (st != dbs::kOk && st != dbs::kNextDelivered) {
      if (st != dbs::kNotFound) sysFehler(st);
      bewegungsStatus = 2;
      return;
    }
  } else {
    st = DbsFetchNext(a, bewegungSatzart, 0, 2, bewegungSatz);
    if (st != dbs::kOk && st != dbs::kOutsideRange) {
      if (st != dbs::kEndOfIndex) sysFehler(st);
      bewegungsStatus = 2;
      return;
    }
  }
  const bool gehoert = gleicherText(FieldText(bewegungSatz, 22, 18), SCString(1, buchKennz)) &&
                       gleicherText(FieldText(bewegungSatz, 22, 19), FieldText(dispoSatz, 23, 11)) &&
                       FieldNumber(bewegungSatz, 22, 20) == FieldNumber(dispoSatz, 23, 12) &&
                       FieldNumber(bewegungSatz, 22, 39) == FieldNumber(dispoSatz, 23, 40);
  if (!gehoert) {
    bewegungsStatus = 2;
    return;
  }
  if (!gleicherText(FieldText(bewegungSatz, 22, 8), SCString(1, bukennzText[0])) ||
      !gleicherText(FieldText(bewegungSatz, 22, 9), SCString(1, buchKennz)))
    bewegungsStatus = 1;
}

void SCDOCLST::codeTextLesen(char art, const SCString& code, long pos, long len) {
  codeSatz = BlankRecord(35);
  PutField(codeSatz, 35, 1, SCString(1, art));
  PutField(codeSatz, 35, 2, code);
  if (DbsSelect(static_cast<long>(appl), 35, 0, 1, codeSatz) != dbs::kOk) codeSatz = BlankRecord(35);
  mpSetzen(pos, len, FieldTextIfDefined(codeSatz, 35, 5));
}

void SCDOCLST::dispoCodeTextLesen() {
  const SCString code = MidPadded(FieldText(dispoSatz, 23, 8), 1, 3);
  if (code == letzterDispoCode) return;
  codeTextLesen('0', code, 680, 20);
  letzterDispoCode = code;
}

void SCDOCLST::artTypTextLesen(long wahl) {
  if (wahl == 1)
    codeTextLesen('7', kf(7).Left(1), 700, 40);
  else
    codeTextLesen('7', " " + kf(8).Left(1), 740, 40);
}

void SCDOCLST::kopfStatusTextLesen(long wahl) {
  const SCString basis = SCString(1, buchKennz) + MidPadded(kf(2), 1, 1);
  if (wahl == 1)
    codeTextLesen('3', basis + MidPadded(kf(3), 1, 2), 780, 20);
  else
    codeTextLesen('3', basis + MidPadded(kf(4), 1, 2), 800, 20);
}

void SCDOCLST::posStatusTextLesen() {
  codeTextLesen('3',
                MidPadded(FieldText(posSatz, 47, 9), 1, 1) + MidPadded(FieldText(posSatz, 47, 2), 1, 1) +
                    MidPadded(FieldText(posSatz, 47, 3), 1, 2),
                840, 20);
}

// A counter in six positions of the mask buffer; false when it does not fit
// (the field-overflow legend is then laid into the page header).
bool SCDOCLST::zaehlerFormatieren(double wert, long pos) {
  FormatAnfrage.dWert = wert;
  FormatAnfrage.sFormat = "N5   ";
  FormatAnfrage.lModus = 1;
  SvcFormatValue(FormatAnfrage);
  if (FormatAnfrage.lFehler != 0) {
    OverwriteAt(listenZeile, 260, MidPadded(druckTexte, 28, 20));
    return false;
  }
  mpSetzen(pos, MidPadded(FormatAnfrage.sErgebnis, 17, 6));
  return true;
}

void SCDOCLST::posZaehlerAnzeigen() {
  if (ueberlaufGemeldet == 1) return;
  if (!zaehlerFormatieren(static_cast<double>(posZaehler), 832)) ueberlaufGemeldet = 1;
  if (!zaehlerFormatieren(posGesamt, 826)) ueberlaufGemeldet = 1;
}

void SCDOCLST::belegAnzahlAnzeigen() { zaehlerFormatieren(static_cast<double>(belegAnzahl), 820); }
