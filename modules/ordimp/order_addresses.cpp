// Delivery addresses of a customer (record type 42): the next free address
// number in decimal digits or in digits and capital letters
// (NaechsteAdressnummer, command 205), and the address that matches a
// prepared one, or the prepared one inserted under a new number
// (LieferadresseErmitteln).
#include <cstring>

#include "frame/fields.h"
#include "ordimp.h"

using namespace frame::fields;
using namespace ordimp;

namespace {
const char* const kZiffern = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The number plus 1 in the base; false when every digit is the highest.
bool Hochzaehlen(SCString& nummer, long basis) {
  const char hoechste = kZiffern[basis - 1];
  for (long i = _iSCB2C::LEN(nummer); i >= 1; --i) {
    if (nummer[i - 1] == hoechste) continue;
    const char* p = std::strchr(kZiffern, nummer[i - 1]);
    nummer[i - 1] = kZiffern[(p - kZiffern) + 1];
    for (long j = i + 1; j <= _iSCB2C::LEN(nummer); ++j) nummer[j - 1] = '0';
    return true;
  }
  return false;
}
bool NurZiffern(const SCString& nummer, long basis) {
  for (long i = 1; i <= _iSCB2C::LEN(nummer); ++i) {
    const char* p = std::strchr(kZiffern, nummer[i - 1]);
    if (nummer[i - 1] == 0 || !p || p - kZiffern >= basis) return false;
  }
  return true;
}
SCString Normiert(const SCString& s) {
  SCString r;
  const SCString u = _iSCB2C::UCASE(TrimBlanks(s));
  for (long i = 1; i <= _iSCB2C::LEN(u); ++i)
    if (u[i - 1] != ' ') r += u[i - 1];
  return r;
}
}  // namespace

SCString SCORDIMP::NaechsteAdressnummer(const SCString& kunde, const SCString& modus) {
  const long w = DDl(42, 4);
  const long basis = CharAt(modus, 1) == '1' ? 36 : 10;
  const SCString hoechste(static_cast<size_t>(w), kZiffern[basis - 1]);
  SCString erste = SCString(static_cast<size_t>(w - 1), '0') + "1";
  SCString& a = Satzpuffer(42);
  const SCString k = FitLeft(kunde, DDl(42, 3));
  auto lesen = [&](long zugriff) {
    ZugriffSatz42 = zugriff;
    LeseSatz42(k);
    ZugriffSatz42 = 0;
    return LetzterStatus;
  };
  a = BlankRecord(42);
  PutField(a, 42, 3, k);
  PutField(a, 42, 4, hoechste);
  long st = lesen(1);
  bool luecke = st == 0;
  if (!luecke) {
    // Nothing behind the key (32) leaves the cursor at the end of the index:
    // the customer's highest number may be the last record there, so it is
    // read backwards as after a record of another customer.
    if (st != 10 && st != 32) return erste;
    if (st == 32 || FieldText(a, 42, 3) != k || FieldText(a, 42, 4) > hoechste) {
      if (lesen(2) != 0) return erste;
    }
    SCString nummer = FieldText(a, 42, 4);
    if (FieldText(a, 42, 3) != k) return erste;
    if (NurZiffern(nummer, basis)) {
      Hochzaehlen(nummer, basis);
      return nummer;
    }
    luecke = true;
  }
  a = BlankRecord(42);
  PutField(a, 42, 3, k);
  PutField(a, 42, 4, erste);
  if (lesen(1) != 0) return erste;
  SCString kandidat = SCString(static_cast<size_t>(w - 1), '0') + "2";
  for (;;) {
    const SCString n = FieldText(a, 42, 4);
    if (n == hoechste || n > kandidat) break;
    if (n == kandidat && !Hochzaehlen(kandidat, basis)) break;
    if (lesen(3) != 0) break;
  }
  return kandidat;
}

SCString SCORDIMP::LieferadresseErmitteln(long befehl) {
  const long a = static_cast<long>(appl);
  const long w = DDl(42, 4);
  const SCString leer(static_cast<size_t>(w), ' ');
  SCString& buf = Satzpuffer(42);
  const SCString P = buf;
  const SCString kunde = FieldText(P, 42, 3);
  if (IsBlank(kunde)) return leer;
  const bool suchen = !(befehl == 273 && IsBlank(FieldTextIfDefined(P, 42, 17)));
  if (suchen) {
    buf = BlankRecord(42);
    PutField(buf, 42, 3, kunde);
    ZugriffSatz42 = 1;
    LeseSatz42(kunde);
    ZugriffSatz42 = 0;
    if ((LetzterStatus == 0 || LetzterStatus == 10) && FieldText(buf, 42, 3) == kunde) {
      for (;;) {
        if (befehl == 273) {
          if (FieldTextIfDefined(buf, 42, 17) == FieldTextIfDefined(P, 42, 17)) return FieldText(buf, 42, 4);
        } else {
          bool gleich = true;
          for (long f : {10L, 11L, 5L, 8L})
            if (Normiert(FieldTextIfDefined(buf, 42, f)) != Normiert(FieldTextIfDefined(P, 42, f))) {
              gleich = false;
              break;
            }
          if (gleich) return FieldText(buf, 42, 4);
        }
        ZugriffSatz42 = 3;
        LeseSatz42(kunde);
        ZugriffSatz42 = 0;
        if (LetzterStatus != 0) break;
      }
    }
  }
  if (IsBlank(FieldTextIfDefined(P, 42, 5)) || IsBlank(FieldTextIfDefined(P, 42, 11))) return leer;
  const SCString nummer = NaechsteAdressnummer(kunde, Parameterwert == 1 ? SCString("1") : SCString(" "));
  if (IsBlank(nummer)) return leer;
  buf = P;
  PutField(buf, 42, 4, nummer);
  PutFieldIfDefined(buf, 42, 2, GV_datum.Get());
  ULONG isn = 0;
  const ULONG st = DbsInsert(a, 42, buf, isn);
  Isn = static_cast<long>(isn);
  if (st != 0) {
    SchreibeFehlerLog("F448044", WholeNumberText(static_cast<double>(st)), "");
    return leer;
  }
  return nummer;
}
