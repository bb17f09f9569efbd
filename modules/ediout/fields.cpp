// Field procedures of the transfer records: numbers right-aligned with
// leading zeros, decimal commas, texts without German special characters,
// the customer's codes (record type 83), the identification of the company
// at the customer (record type 145 or the customer record) and the reads of
// a customer and of an invoice line's position.
#include <string>

#include "ediout.h"
#include "frame/fields.h"
#include "runlib/dd.h"

using namespace frame::fields;

SCString SCEDIOUT::Formatieren(double wert, const SCString& format) {
  FormatAnfrage.dWert = wert;
  FormatAnfrage.sFormat = format;
  SvcFormatValue(FormatAnfrage);
  return FormatAnfrage.sErgebnis;
}

void SCEDIOUT::ZahlFeldSetzen(SCString& satz, long rt, long feld, const SCString& text) {
  PutField(satz, rt, feld, FitRight(Formatieren(Number(TrimBlanks(text)), DDf(rt, feld)), DDl(rt, feld)));
}

SCString SCEDIOUT::leerZuNull(const SCString& text) {
  SCString s = text;
  for (long i = 0; i < s.GetLength(); ++i)
    if (s[i] == ' ') s[i] = '0';
  return s;
}

SCString SCEDIOUT::zahlMitNullen(double wert, long breite) {
  const SCString format = breite < 13 ? SCString("N12") : "N" + SCString(std::to_string(breite).c_str());
  return leerZuNull(FitRight(Formatieren(wert, format), breite));
}

SCString SCEDIOUT::positionDreistellig(const SCString& text) {
  const SCString t = TrimBlanks(text);
  long n = WholeNumber(t);
  if (!t.IsEmpty() && CharAt(t, t.GetLength()) == '0' && n > 999) n /= 10;
  return zahlMitNullen(static_cast<double>(n), 3);
}

SCString SCEDIOUT::einzelGewichtText(double gewicht) {
  const SCString format = einzGewNk > 0 ? "N9." + SCString(std::to_string(einzGewNk).c_str()) : SCString("N12");
  SCString s = FitRight(Formatieren(gewicht, format), 8);
  s.Replace(".", ",");
  return leerZuNull(s);
}

void SCEDIOUT::bewegungsWertSetzen(double wert) {
  const long laenge = DDl(22, 24);
  const SCString s = FitRight(Formatieren(wert, DDf(22, 24)), laenge);
  PutField(Bewegung, 22, 24, s);
  OverwriteAt(Arbeitspuffer, 79, "*");
}

SCString SCEDIOUT::umlauteErsetzen(const SCString& text) {
  // CP850, the code page of the records: Ä 0x8E, Ö 0x99, Ü 0x9A, ä 0x84,
  // ö 0x94, ü 0x81, ß 0xE1
  static const struct {
    char zeichen;
    const char* ersatz;
  } tabelle[] = {{'\x8E', "Ae"}, {'\x99', "Oe"}, {'\x9A', "Ue"}, {'\x84', "ae"},
                 {'\x94', "oe"}, {'\x81', "ue"}, {'\xE1', "ss"}};
  SCString s = text;
  for (const auto& t : tabelle) s.Replace(std::string_view(&t.zeichen, 1), t.ersatz);
  return s;
}

SCString SCEDIOUT::uebersetzeCode(const SCString& code) {
  SCString satz = BlankRecord(83);
  PutField(satz, 83, 1, "0");
  PutField(satz, 83, 2, FieldText(Position, 47, 14));
  PutField(satz, 83, 3, code);
  ULONG isn = 0;
  if (DbsSelect(static_cast<long>(appl), 83, 0, 1, satz, isn) == dbs::kOk && !IsBlank(FieldText(satz, 83, 4)))
    return FieldText(satz, 83, 4);
  return code;
}

SCString SCEDIOUT::kennungZuStandort(const SCString& schluessel1, const SCString& schluessel2) {
  if (satz145Vorhanden) {
    Satz145 = BlankRecord(145);
    PutField(Satz145, 145, 1, schluessel1);
    PutField(Satz145, 145, 2, schluessel2);
    const SCString f1 = FieldText(Satz145, 145, 1), f2 = FieldText(Satz145, 145, 2);
    ULONG isn = 0;
    // index 1 of record 145 also holds field 3: the record behind the key
    // with the same fields 1 and 2 is the customer's identification
    const ULONG st = DbsSelect(static_cast<long>(appl), 145, 0, 1, Satz145, isn);
    const bool gefunden = st == dbs::kOk || (st == 10 && FieldText(Satz145, 145, 1) == f1 && FieldText(Satz145, 145, 2) == f2);
    if (gefunden && !IsBlank(FieldText(Satz145, 145, 3).Left(9))) return FieldText(Satz145, 145, 3);
  }
  const SCString f58 = FieldText(Kunde, 41, 58);
  return IsBlank(f58) ? FieldText(Kunde, 41, 62) : f58;
}

void SCEDIOUT::kundeLesen(const SCString& nummer) {
  PutField(Kunde3, 41, 3, nummer);
  ULONG isn = 0;
  const ULONG st = DbsSelect(static_cast<long>(appl), 41, 0, 1, Kunde3, isn);
  if (st == 10 || st == 32) {
    Kunde3 = BlankRecord(41);
    Meldung("F000227", nummer);
  }
}

long SCEDIOUT::rechnungsPositionLesen(SCString& position, SCString& teil, SCString& uebersetzung, SCString& text1,
                                      SCString& text2) {
  const long a = static_cast<long>(appl);
  ULONG isn = 0;
  position = BlankRecord(47);
  PutField(position, 47, 9, "K ");
  // order, position and sub-position as numbers in the position's storage form
  ZahlFeldSetzen(position, 47, 10, FieldText(Rechnungszeile, 50, 8));
  ZahlFeldSetzen(position, 47, 11, FieldText(Rechnungszeile, 50, 9));
  ZahlFeldSetzen(position, 47, 12, FieldText(Rechnungszeile, 50, 10));
  if (DbsSelect(a, 47, 0, 1, position, isn) != dbs::kOk) return 0;
  teil = BlankRecord(6);
  PutField(teil, 6, 3, FieldText(position, 47, 13));
  if (DbsSelect(a, 6, 0, 1, teil, isn) != dbs::kOk) return 0;
  uebersetzung = BlankRecord(83);
  PutField(uebersetzung, 83, 1, "0");
  PutField(uebersetzung, 83, 2, FieldText(position, 47, 14));
  PutField(uebersetzung, 83, 3, FieldText(position, 47, 13));
  if (DbsSelect(a, 83, 0, 1, uebersetzung, isn) != dbs::kOk) return 1;
  if (!IsBlank(FieldText(uebersetzung, 83, 4))) text1 = text2 = FieldText(uebersetzung, 83, 4);
  return 1;
}
