// Look-ups of the list values: the VAT rate of a position on a date, the
// scan of the further positions of a main position, the header and
// position texts, and the from/to check of a header field bound.
#include "doclst.h"
#include "frame/fields.h"

using namespace frame::fields;

void SCDOCLST::leseMwstSatz() {
  const long a = static_cast<long>(appl);
  auto lesen = [&](const SCString& schluessel) {
    parameterSatz = FitLeft(schluessel, 128);
    const ULONG st = DbsSelect(a, 1, 0, 1, parameterSatz);
    if (st == dbs::kOk) return true;
    mwstFehler = 2;
    if (st != dbs::kNextDelivered && st != dbs::kNotFound) {
      sysFehler(st);
      mwstFehler = 1;
    }
    if (mwstFehler == 2) bestaetigung("M000045");
    parameterSatz = SCString(128, ' ');
    return false;
  };
  if (!lesen(FitLeft("MW-" + FitLeft(mwstSchluessel, 5), 8))) return;
  double aenderung = Number(MidPadded(parameterSatz, 9, 8));
  if (aenderung == 0) aenderung = 99999999;
  double datum = Number(MidPadded(mwstDatum, 1, 6));
  if (datum == 0) datum = Number(MidPadded(datumText, 1, 6));
  datum += datum < 800000 ? 20000000 : 19000000;
  const SCString code = MidPadded(parameterSatz, datum > aenderung ? 20 : 17, 3);
  lesen("MWST " + code);
}

void SCDOCLST::zaehlePositionen(long modus) {
  const long a = static_cast<long>(appl);
  scanStatus = 0;
  if (modus == 1) {
    anzahlM1 = 0;
  } else {
    anzahlM2 = 0;
    summe50 = summe50minus27 = 0;
  }
  const SCString gespeichert = posSatz;
  const char typ = modus == 1 ? restText[3] : restText[1];
  const SCString belegNr = FieldText(gespeichert, 47, 10);
  const double posNr = FieldNumber(gespeichert, 47, 11);
  PutField(posSatz, 47, 9, SCString(1, buchKennz) + " ");
  PutField(posSatz, 47, 1, SCString(1, typ));
  ULONG st = DbsSelect(a, 47, 0, 3, posSatz);
  if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound) {
    sysFehler(st);
    scanStatus = -1;
    return;
  }
  long anzahl = 0;
  while (st != dbs::kNotFound) {
    if (FieldText(posSatz, 47, 9)[0] != buchKennz || FieldText(posSatz, 47, 10) != belegNr ||
        FieldNumber(posSatz, 47, 11) != posNr)
      break;
    if (FieldText(posSatz, 47, 1)[0] != typ) break;
    ++anzahl;
    if (modus != 1) {
      const double f50 = FieldNumber(posSatz, 47, 50);
      summe50 += f50;
      summe50minus27 += f50 - FieldNumber(posSatz, 47, 27);
    }
    st = DbsFetchNext(a, 47, 0, 3, posSatz);
    if (st == dbs::kEndOfIndex) break;
    if (st != dbs::kOk && st != dbs::kOutsideRange) {
      sysFehler(st);
      scanStatus = -1;
      return;
    }
  }
  if (modus == 1) {
    anzahlM1 = anzahl;
    countdownM1 = anzahl;
  } else {
    anzahlM2 = anzahl;
  }
  posSatz = gespeichert;
  st = DbsSelect(a, 47, 0, 1, posSatz);
  if (st != dbs::kOk) {
    sysFehler(st);
    scanStatus = -1;
  }
}

void SCDOCLST::leseText(long code, SCString art, SCString& ziel) {
  static constexpr struct {
    long code;
    const char* art;
  } kIndividuell[] = {{98, "ZU1"},  {99, "ZU2"},  {151, "KO2"}, {152, "KO3"}, {153, "VR2"}, {154, "VR3"},
                      {155, "FU3"}, {156, "FU4"}, {157, "FU5"}, {158, "FU6"}};
  ziel = BlankRecord(46);
  // The key image holds the empty value of each numeric field, as every
  // stored text record does where its key leaves a number open.
  DbsFormatRecord(46, textSatz);
  PutField(textSatz, 46, 1, art);
  PutField(textSatz, 46, 9, kf(48));
  if (code != 0) {
    const SCString feld = kf(code);
    if (IsBlank(feld)) return;
    const SCString nummer = MidPadded(feld, 1, DDl(46, 3));
    if (nummer.view().find_first_not_of('0') != std::string_view::npos) {
      PutField(textSatz, 46, 3, nummer);
    } else {
      PutField(textSatz, 46, 1, "IND");
      SCString einzelArt = art;
      for (const auto& e : kIndividuell)
        if (e.code == code) einzelArt = e.art;
      PutField(textSatz, 46, 8, einzelArt);
      PutField(textSatz, 46, 5, SCString(1, buchKennz));
      PutField(textSatz, 46, 6, kf(1));
    }
  } else {
    if (IsBlank(art)) return;
    if (TrimBlanks(art) == "IND") {
      PutField(textSatz, 46, 5, SCString(1, buchKennz));
      PutField(textSatz, 46, 6, kf(1));
      PutField(textSatz, 46, 7, FieldText(posSatz, 47, 11));
      PutField(textSatz, 46, 8, FieldText(posSatz, 47, 12));
    } else if (art.Left(2) == "TN") {
      PutField(textSatz, 46, 4, MidPadded(FieldText(posSatz, 47, 13), 1, 25));
    } else if (art.Left(3) == "TKN") {
      PutField(textSatz, 46, 4, FieldText(posSatz, 47, 13));
      PutField(textSatz, 46, 13, FieldText(posSatz, 47, 14));
    } else if (art.Left(3) == "URS") {
      const long l3 = DDl(46, 3);
      PutField(textSatz, 46, 3, SCString(static_cast<size_t>(l3 - 1), '0') + "1");
    } else {
      PutField(textSatz, 46, 3, MidPadded(FieldText(posSatz, 47, 41), 1, DDl(46, 3)));
    }
  }
  EASvcText anfrage;
  anfrage.appl = static_cast<long>(appl);
  anfrage.lSatzart = 46;
  anfrage.lOperation = 2;
  const long p10 = DDp(46, 10);
  anfrage.sSchluessel = textSatz.Left(p10 - 1) + SCString(static_cast<size_t>(DDl(46, 10)), ' ');
  SvcTextOperation(anfrage);
  if (anfrage.lStatus == 0) {
    const SCString attr = MidPadded(anfrage.sAttribute, 1, 6);
    PutField(textSatz, 46, 11, anfrage.sZeile);
    PutField(textSatz, 46, 12, attr);
    PutField(textSatz, 46, 15, attr.Mid(4, 1));
    PutFieldIfDefined(textSatz, 46, 16, attr.Mid(5, 1));
  }
  if (code == 0) {
    PutField(textSatz, 46, 12, FieldText(posSatz, 47, 42));
    PutField(textSatz, 46, 15, FieldText(posSatz, 47, 87).Left(1));
    if (HasField(47, 154)) PutFieldIfDefined(textSatz, 46, 16, FieldText(posSatz, 47, 154));
  }
  if (HasField(47, 154)) {
    if (FieldTextIfDefined(textSatz, 46, 16) == "1") PutFieldIfDefined(textSatz, 46, 16, "E");
    PutField(posSatz, 47, 154, FieldTextIfDefined(textSatz, 46, 16));
  }
  ziel = textSatz;
}

// From/to check of header field bound `code` (101-400 lower, 401-700
// upper). Out of order: the message, and the other bound of the caller's
// images takes the value just entered (the message tells the user so).
long SCDOCLST::pruefeSelVonBis(long modus, SCString& von, SCString& bis, long code) {
  const long feld = modus == 1 ? code - 100 : code - 400;
  if (!HasField(38, feld)) return 1;
  const SCString v = FieldText(von, 38, feld), b = FieldText(bis, 38, feld);
  const bool inOrdnung = UpperAscii(DDf(38, feld).Left(1)) == "N" ? Number(b) >= Number(v) : v <= b;
  if (inOrdnung) return 1;
  if (modus == 1) {
    bestaetigung("M000012");
    PutField(bis, 38, feld, v);
    return 2;
  }
  bestaetigung("M000013");
  PutField(von, 38, feld, b);
  return 3;
}
