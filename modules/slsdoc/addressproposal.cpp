// The proposal of a free address number for the header's address field 32:
// one past the customer's highest address number (header field 31), or,
// when the highest possible number is in use, the first gap from 1 on.
// Numbers with characters other than digits are never counted. Only a
// proposal: no address is created.
#include "frame/fields.h"
#include "runlib/mim.h"
#include "slsdoc.h"

using namespace frame::fields;

void SCSLSDOC::AdressnummerVorschlagen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  const long k = KopfSatzart, ad = rtype::ADRESSE;
  AdressFeld = 31;
  const long w = DDl(ad, 4);
  const SCString kunde = FitLeft(FieldTextIfDefined(KopfSatz, k, 31), DDl(ad, 3));
  const SCString hoechste(w, '9');
  // Numbers are written as the fields' formats write them.
  auto nummerText = [&](long n) { return WertInFeld(static_cast<double>(n), ad, 4); };
  auto vorschlagen = [&](long n) { PutFieldIfDefined(KopfSatz, k, 32, WertInFeld(static_cast<double>(n), k, 32)); };
  auto ziffern = [](const SCString& s) {
    if (s.IsEmpty()) return false;
    for (long i = 1; i <= s.GetLength(); ++i)
      if (!IsDigit(CharAt(s, i))) return false;
    return true;
  };
  ULONG isn = 0;
  auto waehlen = [&](const SCString& nummer) {
    AdresseSatz = BlankRecord(ad);
    PutField(AdresseSatz, ad, 3, kunde);
    PutField(AdresseSatz, ad, 4, nummer);
    DbStatus = static_cast<long>(DbsSelect(a, ad, 0, 1, AdresseSatz, isn));
  };
  auto eigene = [&] { return MidPadded(AdresseSatz, DDp(ad, 3), DDl(ad, 3)) == kunde; };
  auto nummer = [&] { return TrimBlanks(MidPadded(AdresseSatz, DDp(ad, 4), w)); };

  waehlen(hoechste);
  bool luecke = DbStatus == dbs::kOk;
  if (!luecke) {
    // Nothing behind the key: the customer may hold the last addresses of
    // the file, so the search steps back from its end all the same.
    if (DbStatus != dbs::kNextDelivered && DbStatus != dbs::kNotFound) return vorschlagen(1);
    if (DbStatus == dbs::kNotFound || !eigene() || Number(nummer()) > Number(hoechste)) {
      DbStatus = static_cast<long>(DbsFetchPrev(a, ad, 0, 1, AdresseSatz, isn));
      if (DbStatus != dbs::kOk || !eigene()) return vorschlagen(1);
    }
    const SCString hoch = nummer();
    const long n = ziffern(hoch) ? WholeNumber(hoch) : 0;
    waehlen(nummerText(n + 1));
    if (!(DbStatus == dbs::kOk && eigene())) return vorschlagen(n + 1);
  }
  waehlen(nummerText(1));
  if (!(DbStatus == dbs::kOk && eigene())) return vorschlagen(1);
  long n = 1;
  for (;;) {
    DbStatus = static_cast<long>(DbsFetchNext(a, ad, 0, 1, AdresseSatz, isn));
    if ((DbStatus != dbs::kOk && DbStatus != dbs::kOutsideRange) || !eigene()) break;
    const SCString z = nummer();
    if (!ziffern(z)) continue;
    const long m = WholeNumber(z);
    if (m > n + 1) break;
    n = m;
    if (z == hoechste) {
      BEEP();
      return vorschlagen(n);
    }
  }
  vorschlagen(n + 1);
}
