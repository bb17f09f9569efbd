// Address blocks of the list: the customer of a document, the invoice
// recipient, two further customers of the header and the delivery address,
// composed into the mask buffer (four 40-character lines and a place line
// each) and into buffers of their own for the list layouts.
#include "doclst.h"
#include "frame/fields.h"

using namespace frame::fields;

namespace {
// Last non-blank position of a field written at p with length len, or 0.
long letztesZeichen(const SCString& text, long p) {
  const SCString t = TrimBlanksRight(text);
  return t.GetLength() ? p + t.GetLength() - 1 : 0;
}
}  // namespace

// A record read by key 1; other statuses than found, 10 and 32 are shown.
// Returns the status.
ULONG SCDOCLST::adressLesen(long rt, SCString& buf) {
  const ULONG st = DbsSelect(static_cast<long>(appl), rt, 0, 1, buf);
  if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound) sysFehler(st);
  return st;
}

// Place line from fields A, B, C of a record at position p: B two positions
// behind A's last character (at p when A is blank), C likewise behind B (one
// position behind B's start when B is blank).
void SCDOCLST::ortsZeile(const SCString& rec, long rt, long fa, long fb, long fc, long p) {
  const SCString a = FieldText(rec, rt, fa), b = FieldText(rec, rt, fb), c = FieldText(rec, rt, fc);
  long pb = p;
  if (!IsBlank(a)) {
    mpSetzen(p, a);
    pb = letztesZeichen(a, p) + 2;
  }
  mpSetzen(pb, b);
  const long pc = IsBlank(b) ? pb + 1 : letztesZeichen(b, pb) + 2;
  mpSetzen(pc, c);
}

void SCDOCLST::kundenAdressenLesen() {
  if (kf(17).Left(1) == "1") {
    mpSetzen(250, SCString(201, ' '));
    kundenSatz = BlankRecord(41);
    PutField(kundenSatz, 41, 3, aktKundenNr);
    if (adressLesen(41, kundenSatz) != dbs::kOk) kundenSatz = BlankRecord(41);
    adressSatz = BlankRecord(42);
    PutField(adressSatz, 42, 3, MidPadded(kf(13), 1, 8));
    PutField(adressSatz, 42, 4, MidPadded(kf(73), 1, 5));
    if (adressLesen(42, adressSatz) == dbs::kOk) {
      ortsZeile(adressSatz, 42, 9, 10, 11, 410);
      mpSetzen(250, 40, FieldText(adressSatz, 42, 5));
      mpSetzen(290, 40, FieldText(adressSatz, 42, 6));
      mpSetzen(330, 40, FieldText(adressSatz, 42, 7));
      mpSetzen(370, 40, FieldText(adressSatz, 42, 8));
    }
  } else if (FitLeft(FieldText(kundenSatz, 41, 3), 8) != aktKundenNr) {
    mpSetzen(250, SCString(201, ' '));
    kundenSatz = BlankRecord(41);
    PutField(kundenSatz, 41, 3, aktKundenNr);
    if (adressLesen(41, kundenSatz) != dbs::kOk) {
      kundenSatz = BlankRecord(41);
    } else {
      ortsZeile(kundenSatz, 41, 14, 15, 16, 410);
      mpSetzen(250, 40, FieldText(kundenSatz, 41, 4));
      mpSetzen(290, 40, FieldText(kundenSatz, 41, 11));
      mpSetzen(330, 40, FieldText(kundenSatz, 41, 12));
      mpSetzen(370, 40, FieldText(kundenSatz, 41, 13));
      mpSetzen(1801, SCString(1, FieldText(kundenSatz, 41, 34)[0] == '1' ? jaZeichen : neinZeichen));
    }
  }
  mpSetzen(247, "0");
  mpSetzen(460, SCString(201, ' '));
  const SCString rechEmpf = kf(67);
  if (!IsBlank(rechEmpf)) {
    const long l13 = DDl(38, 13);
    if (MidPadded(rechEmpf, 1, l13) == kf(13)) {
      mpSetzen(460, mp(250, 201));
      mpSetzen(247, "2");
    } else {
      kundeArbeit = BlankRecord(41);
      PutField(kundeArbeit, 41, 3, MidPadded(rechEmpf, 1, 8));
      if (adressLesen(41, kundeArbeit) != dbs::kOk) {
        kundeArbeit = BlankRecord(41);
      } else {
        mpSetzen(620, SCString(41, ' '));
        ortsZeile(kundeArbeit, 41, 14, 15, 16, 620);
        mpSetzen(247, "1");
        mpSetzen(460, 40, FieldText(kundeArbeit, 41, 4));
        mpSetzen(500, 40, FieldText(kundeArbeit, 41, 11));
        mpSetzen(540, 40, FieldText(kundeArbeit, 41, 12));
        mpSetzen(580, 40, FieldText(kundeArbeit, 41, 13));
      }
    }
  }
  for (auto [feld, buf] : {std::pair<long, SCString*>{86, &kunde223}, {36, &kunde224}}) {
    *buf = BlankRecord(41);
    if (IsBlank(kf(feld))) continue;
    PutField(*buf, 41, 3, MidPadded(kf(feld), 1, 8));
    if (adressLesen(41, *buf) != dbs::kOk) *buf = BlankRecord(41);
  }
}

void SCDOCLST::lieferAdresseLesen() {
  mpSetzen(1600, SCString(201, ' '));
  if (IsBlank(kf(30))) return;
  if (!kopfLeer(32)) {
    adresse221 = BlankRecord(42);
    PutField(adresse221, 42, 3, kf(31));
    PutField(adresse221, 42, 4, kf(32));
    if (adressLesen(42, adresse221) != dbs::kOk) return;
    mpSetzen(1760, SCString(41, ' '));
    ortsZeile(adresse221, 42, 9, 10, 11, 1760);
    mpSetzen(1600, 40, FieldText(adresse221, 42, 5));
    mpSetzen(1640, 40, FieldText(adresse221, 42, 6));
    mpSetzen(1680, 40, FieldText(adresse221, 42, 7));
    mpSetzen(1720, 40, FieldText(adresse221, 42, 8));
    return;
  }
  kundeArbeit = BlankRecord(41);
  PutField(kundeArbeit, 41, 3, kf(31));
  if (adressLesen(41, kundeArbeit) != dbs::kOk) return;
  mpSetzen(1760, SCString(41, ' '));
  ortsZeile(kundeArbeit, 41, 14, 15, 16, 1760);
  mpSetzen(1600, 40, FieldText(kundeArbeit, 41, 4));
  mpSetzen(1640, 40, FieldText(kundeArbeit, 41, 11));
  mpSetzen(1680, 40, FieldText(kundeArbeit, 41, 12));
  mpSetzen(1720, 40, FieldText(kundeArbeit, 41, 13));
}
