// Deleting what a replaced delivery schedule left behind: an order position
// with its disposition record and individual texts (PositionLoeschen), a
// disposition record with its open quantity taken back from the part and
// the stock record (DispositionLoeschen, one unit of work), and the walk
// over and deletion of the schedule records of record type 37 in a range
// (LoescheSaetze37, command 210).
#include <memory>

#include "frame/fields.h"
#include "ordimp.h"

using namespace frame::fields;
using namespace ordimp;

long SCORDIMP::SysFehler(long status, long ergebnis) {
  SysFehlerAnfrage.lFehler = status;
  SvcSysError(SysFehlerAnfrage);
  return ergebnis;
}

long SCORDIMP::PositionLoeschen(SCString position) {
  const long a = static_cast<long>(appl);
  ULONG isn = 0;
  ULONG st = DbsSelect(a, 47, 0, 1, position, isn);
  if (st != 0 && st != 10 && st != 32) return SysFehler(static_cast<long>(st), 1002);
  const char art = FieldChar1IfDefined(position, 47, 1);
  const bool mitDispo = art != ' ' && (art == CharAt(RestKopie, 1) || art == CharAt(RestKopie, 2) || art == CharAt(RestKopie, 3));
  const bool mitText = art != ' ' && (art == CharAt(RestKopie, 4) || art == CharAt(RestKopie, 5));
  if (mitDispo) {
    SCString d = BlankRecord(23);
    PutField(d, 23, 9, Satzkennung);
    PutField(d, 23, 11, FieldText(position, 47, 10));
    PutField(d, 23, 12, FieldText(position, 47, 11));
    PutField(d, 23, 40, FieldText(position, 47, 12));
    const long r = DispositionLoeschen(d);
    if (r > 0) return r;
  }
  if (mitText) {
    SCString schluessel(static_cast<size_t>(DDl(46, 2)), ' ');
    OverwriteAt(schluessel, 1, Satzkennung);
    OverwriteAt(schluessel, 3, FieldText(position, 47, 10));
    OverwriteAt(schluessel, 10, FieldText(position, 47, 11));
    OverwriteAt(schluessel, 15, FieldText(position, 47, 12));
    for (;;) {
      SCString t = BlankRecord(46);
      PutField(t, 46, 1, "IND");
      PutField(t, 46, 2, schluessel);
      ULONG tisn = 0;
      const ULONG ts = DbsSelect(a, 46, 0, 1, t, tisn);
      if (ts == 32 || (ts != 0 && ts != 10)) break;
      if (LEFT(FieldText(t, 46, 1), 3) != SCString("IND") || FieldText(t, 46, 2) != schluessel) break;
      if (DbsLockSelected(a, 46, 1, 1, t, tisn) != 0) break;
      const ULONG ds = DbsDelete(a, 46, t, tisn);
      if (ds != 0 && ds != 19 && ds != 30) break;
    }
  }
  if (DbsLockSelected(a, 47, 1, 1, position, isn) != 0) return SysFehler(LetzterStatus, 2104);
  DbsDelete(a, 47, position, isn);
  DbsUnlock(a, 47, 1, isn);
  return 0;
}

long SCORDIMP::DispositionLoeschen(SCString dispo) {
  const long a = static_cast<long>(appl);
  ULONG disn = 0;
  ULONG st = DbsSelect(a, 23, 0, 4, dispo, disn);
  if (st != 0) return SysFehler(static_cast<long>(st), -1);
  double f = FieldNumber(dispo, 23, 34);
  if (f == 0) f = 1;
  const double q = FieldNumber(dispo, 23, 23) * f;
  // The part, the stock record and the disposition change together or not
  // at all; every lock taken here is released on every path.
  dbs::UnitOfWork arbeit(a);
  ULONG tisn = 0, lisn = 0;
  auto ende = [&](long status, long ergebnis) {
    arbeit.Rollback();
    if (tisn) DbsUnlock(a, 6, 1, tisn);
    if (lisn) DbsUnlock(a, 24, 1, lisn);
    DbsUnlock(a, 23, 1, disn);
    return SysFehler(status, ergebnis);
  };
  if (q > 0 && FieldChar1IfDefined(dispo, 23, 1) != 'E' && MidPadded(FieldText(dispo, 23, 2), 1, 2) >= SCString("10")) {
    SCString teil = BlankRecord(6);
    PutField(teil, 6, 3, FieldText(dispo, 23, 7));
    ULONG isn = 0;
    st = DbsSelect(a, 6, 0, 1, teil, isn);
    if (st != 0) return ende(static_cast<long>(st), 1002);
    if (FieldChar1IfDefined(teil, 6, 1) != 'P') {
      if ((st = DbsLockSelected(a, 6, 1, 1, teil, isn)) != 0) return ende(static_cast<long>(st), 2104);
      tisn = isn;
      SCString t;
      FormatAnfrage.dWert = FieldNumber(teil, 6, 34) - q;
      FormatAnfrage.sFormat = DDf(6, 26);
      FormatAnfrage.lModus = 0;
      SvcFormatValue(FormatAnfrage);
      PutField(teil, 6, 34, RIGHT(FormatAnfrage.sErgebnis, DDl(6, 34)));
      st = DbsUpdate(a, 6, teil, isn, 0);
      if (st != 0 && st != 42 && st != 44) return ende(static_cast<long>(st), 1023);
      SCString lager = BlankRecord(24);
      PutField(lager, 24, 3, FieldText(dispo, 23, 7));
      PutField(lager, 24, 4, FieldText(dispo, 23, 8));
      ULONG l = 0;
      st = DbsSelect(a, 24, 0, 1, lager, l);
      if (st != 0) return ende(static_cast<long>(st), 1002);
      if ((st = DbsLockSelected(a, 24, 1, 1, lager, l)) != 0) return ende(static_cast<long>(st), 2104);
      lisn = l;
      FormatAnfrage.dWert = FieldNumber(lager, 24, 12) - q;
      FormatAnfrage.sFormat = DDf(6, 26);
      FormatAnfrage.lModus = 0;
      SvcFormatValue(FormatAnfrage);
      PutField(lager, 24, 12, RIGHT(FormatAnfrage.sErgebnis, DDl(24, 12)));
      st = DbsUpdate(a, 24, lager, l, 0);
      if (st != 0 && st != 42 && st != 44) return ende(static_cast<long>(st), 2104);
    }
  }
  if ((st = DbsLockSelected(a, 23, 1, 4, dispo, disn)) != 0) return ende(static_cast<long>(st), 2104);
  st = DbsDelete(a, 23, dispo, disn);
  if (st != 0 && st != 19 && st != 30) return ende(static_cast<long>(st), 2105);
  arbeit.Commit();
  if (tisn) DbsUnlock(a, 6, 1, tisn);
  if (lisn) DbsUnlock(a, 24, 1, lisn);
  DbsUnlock(a, 23, 1, disn);
  return 0;
}

long SCORDIMP::LoescheSaetze37(long modus, const SCString& wert2, const SCString& wert3, const SCString& von,
                               const SCString& bis) {
  const long a = static_cast<long>(appl);
  if (!HasField(37, 16)) return -1;
  const long zugriff = modus == 0 ? 0 : 2;
  SCString w = BlankRecord(37);
  PutField(w, 37, 2, wert2);
  PutField(w, 37, 3, wert3);
  PutField(w, 37, 16, von);
  ULONG isn = 0;
  ULONG st = DbsSelect(a, 37, zugriff, 1, w, isn);
  if (st == 641) return 1;
  if (st == 32) return 0;
  if (st != 0 && st != 10) return -1;
  for (;;) {
    if (FieldText(w, 37, 2) != FitLeft(wert2, DDl(37, 2)) || FieldText(w, 37, 3) != FitLeft(wert3, DDl(37, 3)) ||
        FieldText(w, 37, 16) < FitLeft(von, DDl(37, 16)) || FieldText(w, 37, 16) > FitLeft(bis, DDl(37, 16)))
      return 0;
    if (modus == 2) {
      st = DbsDelete(a, 37, w, isn);
      if (st != 0) {
        LetzterStatus = static_cast<long>(st);
        BehandleDBFehler();
        return 2;
      }
    }
    st = DbsFetchNext(a, 37, zugriff, 1, w, isn);
    if (st == 641) return 1;
    // The end of the index ends the walk: every record in the range was met.
    if (st == 17) return 0;
    if (st != 0 && st != 10 && st != 32 && st != 18) return -1;
  }
}
