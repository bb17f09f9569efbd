// New parts from pattern parts: the next free part number with the pattern's
// prefix and the new part's records prepared from the pattern
// (TeilnummerAusMuster, command 206); copies of the part texts TN1 and TN2
// from one part number to another (TeiletexteKopieren, command 208).
#include "frame/fields.h"
#include "ordimp.h"

using namespace frame::fields;
using namespace ordimp;

long SCORDIMP::TeilnummerAusMuster(long modus, long praefixlaenge, SCString& teil, SCString& satz27, SCString& satz28) {
  const long a = static_cast<long>(appl);
  const long l3 = DDl(6, 3);
  const SCString muster = FieldText(teil, 6, 3);
  long n = praefixlaenge;
  SCString praefix;
  if (n < 1) {
    n = LEN(TrimBlanks(muster));
    praefix = TrimBlanks(muster);
  } else {
    praefix = MidPadded(muster, 1, n);
  }
  if (n < 1 || n > l3 - 1) return 1;
  praefix = FitLeft(praefix, n);
  const double hoechste = VAL(SCString(static_cast<size_t>(l3 - n), '9'));
  auto mitNummer = [&](double nr) { return praefix + TrimBlanks(STR(nr)); };
  ULONG isn = 0;
  teil = BlankRecord(6);
  PutField(teil, 6, 3, praefix);
  ULONG st = DbsSelect(a, 6, 0, 1, teil, isn);
  if (st != 0 && modus != 2) return 2;
  teil = BlankRecord(6);
  PutField(teil, 6, 3, praefix + SCString(static_cast<size_t>(l3 - n), '9'));
  st = DbsSelect(a, 6, 0, 1, teil, isn);
  // Nothing behind the key (32) leaves the cursor at the end of the index:
  // the prefix's highest number may be the last part there.
  if ((st == 10 && LEFT(FieldText(teil, 6, 3), n) != praefix) || st == 32) st = DbsFetchPrev(a, 6, 0, 1, teil, isn);
  double nr = 0;
  if ((st == 0 || st == 10 || st == 18) && LEFT(FieldText(teil, 6, 3), n) == praefix) {
    nr = VAL(MID(FieldText(teil, 6, 3), n + 1));
    st = 0;
  }
  bool herum = false;
  while (st == 0) {
    nr += 1;
    if (nr > hoechste) {
      if (herum) return 3;
      herum = true;
      nr = 1;
    }
    teil = BlankRecord(6);
    PutField(teil, 6, 3, mitNummer(nr));
    st = DbsSelect(a, 6, 0, 1, teil, isn);
    if (st == 0 && TrimBlanks(FieldText(teil, 6, 3)) != TrimBlanks(mitNummer(nr))) st = 10;
  }
  if (st != 10 && st != 32 && st != 17 && st != 18) {
    WartenErlaubt = 0;
    LetzterStatus = static_cast<long>(st);
    BehandleDBFehler();
    return 4;
  }
  teil = BlankRecord(6);
  PutField(teil, 6, 3, praefix);
  st = DbsSelect(a, 6, 0, 1, teil, isn);
  if (st == 0 && modus != 0) {
    PutField(satz27, 27, 1, praefix);
    st = DbsSelect(a, 27, 0, 1, satz27, isn);
    if (st == 0) {
      PutField(satz28, 28, 1, praefix);
      st = DbsSelect(a, 28, 0, 1, satz28, isn);
    }
  } else if (st != 0 && modus == 2) {
    st = DbsFilReadRecord(6, teil, 1, a);
    if (st == 0) st = DbsFilReadRecord(27, satz27, 1, a);
    if (st == 0) st = DbsFilReadRecord(28, satz28, 1, a);
  }
  if (st != 0) return 2;
  PutField(teil, 6, 3, mitNummer(nr));
  return 0;
}

long SCORDIMP::TeiletexteKopieren(const SCString& alt, const SCString& neu, long modus) {
  const long a = static_cast<long>(appl);
  if (alt.IsEmpty() || neu.IsEmpty()) return 1;
  const long l4 = DDl(46, 4);
  const SCString k1 = FitLeft(alt, l4), k2 = FitLeft(neu, l4);
  if (k1 == k2) return 2;
  std::vector<const char*> arten;
  if (modus != 2) arten.push_back("TN1");
  if (modus != 1) arten.push_back("TN2");
  for (const char* art : arten) {
    SCString t;
    DbsFormatRecord(46, t);
    OverwriteAt(t, DDp(46, 1), art);
    PutField(t, 46, 4, k1);
    ULONG isn = 0;
    ULONG st = DbsSelect(a, 46, 0, 1, t, isn);
    if (st != 0 && st != 10 && st != 32) return -1;
    if (st == 32) continue;
    while (MidPadded(t, DDp(46, 1), 3) == SCString(art) && FieldText(t, 46, 4) == k1) {
      PutField(t, 46, 4, k2);
      if (!OhneUpdate) {
        SCString kopie = t;
        ULONG neuIsn = 0;
        if (DbsInsert(a, 46, kopie, neuIsn) != 0) return 3;
      }
      if (DbsSelectISN(a, 46, 0, 1, t, isn) != 0) return 4;
      st = DbsFetchNext(a, 46, 0, 1, t, isn);
      if (st == 17) break;
      if (st != 0 && st != 18) return 5;
    }
  }
  return 0;
}
