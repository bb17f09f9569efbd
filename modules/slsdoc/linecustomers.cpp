// Checks of a line's own references: the customer and address of position
// fields 147/148 (and 201/202 where the record has them), the replacement
// part of a part being replaced (PGM144 ErsetzungMelden), the available
// quantity of the line's part in its warehouse and the delivery week of
// the line's date. The customer's own address is taken into the address
// buffer by meaning: names, street, postcode, town, country.
#include "frame/fields.h"
#include "runlib/ini.h"
#include "slsdoc.h"

using namespace frame::fields;

void SCSLSDOC::AdresseAusKundeFuellen(const SCString& kunde, SCString& adresse) {
  const long k = rtype::KUNDE, r = rtype::ADRESSE;
  adresse = BlankRecord(r);
  static constexpr long felder[][2] = {{3, 3}, {5, 4}, {6, 11}, {7, 12}, {9, 13}, {10, 15}, {11, 16}, {12, 14}, {15, 70}, {24, 106}};
  for (const auto& f : felder) PutFieldIfDefined(adresse, r, f[0], FieldTextIfDefined(kunde, k, f[1]));
}

long SCSLSDOC::PosKundePruefen(long kundenFeld, long adressFeld, SCString& kunde, SCString& adresse) {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long p = rtype::POSITION, k = rtype::KUNDE, r = rtype::ADRESSE;
  if (!DDFeldDefiniert(p, adressFeld) || !DDFeldDefiniert(p, kundenFeld)) return 1;
  kunde = BlankRecord(k);
  adresse = BlankRecord(r);
  const SCString nummer = FieldTextIfDefined(PosSatz, p, kundenFeld);
  if (IsBlank(nummer)) return 1;
  PutFieldIfDefined(kunde, k, 3, nummer);
  if (DbsSelect(a, k, 0, 1, kunde) != dbs::kOk || TrimBlanks(FieldTextIfDefined(kunde, k, 3)) != TrimBlanks(nummer)) {
    ParameterSetzen(Interaktion.sPar1, TrimBlanksRight(nummer));
    Interaktion.sMeldung = "F000227";
    MeldungZeigen();
    kunde = BlankRecord(k);
    adresse = BlankRecord(r);
    PutFieldIfDefined(PosSatz, p, adressFeld, SPACE(DDl(p, adressFeld)));
    return 0;
  }
  const SCString adressNr = FieldTextIfDefined(PosSatz, p, adressFeld);
  if (IsBlank(adressNr)) {
    AdresseAusKundeFuellen(kunde, adresse);
    return 1;
  }
  PutFieldIfDefined(adresse, r, 3, nummer);
  PutFieldByFormatIfDefined(adresse, r, 4, TrimBlanks(adressNr));
  const SCString schluessel = adresse;
  if (DbsSelect(a, r, 0, 1, adresse) == dbs::kOk && FieldTextIfDefined(adresse, r, 3) == FieldTextIfDefined(schluessel, r, 3) &&
      FieldTextIfDefined(adresse, r, 4) == FieldTextIfDefined(schluessel, r, 4))
    return 1;
  ParameterSetzen(Interaktion.sPar1, TrimBlanksRight(adressNr));
  ParameterSetzen(Interaktion.sPar2, TrimBlanksRight(nummer));
  Interaktion.sMeldung = "F000228";
  MeldungZeigen();
  PutFieldIfDefined(PosSatz, p, adressFeld, SPACE(DDl(p, adressFeld)));
  AdresseAusKundeFuellen(kunde, adresse);
  return 0;
}

long SCSLSDOC::PosKunde147Pruefen() { return PosKundePruefen(147, 148, KundeSatz147, AdresseSatz147); }
long SCSLSDOC::PosKunde201Pruefen() { return PosKundePruefen(201, 202, KundeSatz201, AdresseSatz201); }

long SCSLSDOC::ErsatzteilMelden(const SCString& teil, SCString& ersatz) {
  frame::LocalBlock blk;
  const long t = rtype::TEILESTAMM;
  SCString wert;
  IniQueryValue("PGM144", "ErsetzungMelden", wert);
  if (TrimBlanks(wert) != "Y") return 0;
  SCString satz = BlankRecord(t);
  PutFieldIfDefined(satz, t, 3, teil);
  if (DbsSelect(static_cast<long>(appl), t, 0, 1, satz) != dbs::kOk ||
      TrimBlanks(FieldTextIfDefined(satz, t, 3)) != TrimBlanks(teil))
    return 0;
  const SCString nachfolger = FieldTextIfDefined(satz, t, 108);
  if (IsBlank(nachfolger)) return 0;
  const SCString status = MID(FieldTextIfDefined(satz, t, 1) + " ", 1, 1);
  if (status != "l" && status != "L" && status != "i") return 0;
  ParameterSetzen(Interaktion.sPar1, TrimBlanksRight(nachfolger));
  Interaktion.sMeldung = "F731122";
  MeldungZeigen();
  ersatz = nachfolger + "@";
  return 1;
}

void SCSLSDOC::VerfuegbarkeitAnzeigen() {
  frame::LocalBlock blk;
  const long l = rtype::LAGERSATZ;
  const SCString satz = IsnLagerBestand <= 1 ? BlankRecord(l) : LagerSatz;
  const double menge = FieldNumberIfDefined(satz, l, 8) + (VRFBB == "N" ? 0 : FieldNumberIfDefined(satz, l, 10)) +
                       (VRFFB == "N" ? 0 : FieldNumberIfDefined(satz, l, 9)) - FieldNumberIfDefined(satz, l, 11) -
                       FieldNumberIfDefined(satz, l, 12);
  const long laenge = DDl(rtype::TEILESTAMM, 26);
  FormatAnfrage.appl = static_cast<long>(appl);
  FormatAnfrage.lModus = 0;
  FormatAnfrage.dWert = menge;
  FormatAnfrage.sFormat = DDf(rtype::TEILESTAMM, 26);
  SvcFormatValue(FormatAnfrage);
  if (Maskenpuffer.GetLength() < 1565 + laenge) Maskenpuffer = Maskenpuffer + SPACE(1565 + laenge - Maskenpuffer.GetLength());
  OverwriteAt(Maskenpuffer, 1565, RIGHT(FitRight(TrimBlanks(FormatAnfrage.sErgebnis), laenge), laenge));
}

void SCSLSDOC::LieferwocheAnzeigen() {
  frame::LocalBlock blk;
  const SCString datum = MID(FieldTextIfDefined(PosSatz, rtype::POSITION, 61) + SPACE(6), 1, 6);
  if (Maskenpuffer.GetLength() < 1106) Maskenpuffer = Maskenpuffer + SPACE(1106 - Maskenpuffer.GetLength());
  OverwriteAt(Maskenpuffer, 1101, LieferwocheText(datum));
  Wochenwert = WholeNumber(TrimBlanks(MID(Maskenpuffer, 1103, 4)));
}
