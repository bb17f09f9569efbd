// Sales-order statistics: building the statistics record of a position,
// finding and re-keying a position's records, monthly summaries, correction
// records of closed periods, and the update after a position changed.
#include <string>

#include "hookfn/sales_stats.h"
#include "runlib/dbs.h"
#include "runlib/ini.h"
#include "runlib/svc.h"
#include "sales_support.h"

using namespace hookfn::sales;

namespace {

constexpr long kStat = 142;

bool switchOn(const char* key) {
  SCString v;
  IniQueryValue("SLSDOC", key, v);
  v.Trim();
  return !v.IsEmpty() && (v[0] == 'Y' || v[0] == 'y');
}

bool ok(ULONG st) { return st == 0 || st == 42 || st == 44; }

// What one call works with: its own instance and data object for the value
// formatting (messages off), the global texts and the date field.
struct Stat {
  unsigned long appl;
  HookRtInstance inst;
  HookRtDataMWI data{7201};
  SCString rest, termin, menue;
  long dateField = 6;

  explicit Stat(unsigned long a) : appl(a) {
    rest = GlobalText("GV_rest");
    termin = GlobalText("GV_termin");
    menue = GlobalText("GV_menue", static_cast<long>(a));
    dateField = switchOn("AESTATF90") ? 90 : 6;
  }
  long A() const { return static_cast<long>(appl); }
  void report(ULONG st) { SvcSysError(A(), static_cast<long>(st)); }
  SCString fmt(double v, long field, const char* key) { return Formatted(appl, inst, data, v, kStat, field, key); }
  void setNum(SCString& rec, long field, double v, const char* key) { SetFld(rec, kStat, field, fmt(v, field, key)); }
};

bool same(const SCString& a, const SCString& b) { return TrimmedRight(a) == TrimmedRight(b); }

// Reads the master record of rt whose key field holds key; a blank record
// when it cannot be read.
SCString readMaster(Stat& s, long rt, long keyField, const SCString& key) {
  SCString rec = BlankRecord(rt);
  SetFld(rec, rt, keyField, key);
  ULONG isn = 0;
  if (DbsSelect(s.A(), rt, 0, 1, rec, isn) != 0) return BlankRecord(rt);
  return rec;
}

// ---------------------------------------------------------------------------
// The statistics record (kind "2") of one state of a position.
long StatistikSatzAufbauen(Stat& s, SCString& st, SCString pos, SCString dispo, SCString head, SCString cust,
                           SCString part, SCString sales, SCString extra) {
  if (!same(Fld(part, 6, 3), Fld(pos, 47, 13))) part = readMaster(s, 6, 3, Fld(pos, 47, 13));
  if (!same(Fld(sales, 28, 1), Fld(part, 6, 3))) sales = readMaster(s, 28, 1, Fld(part, 6, 3));
  if (!same(Fld(extra, 27, 1), Fld(part, 6, 3))) extra = readMaster(s, 27, 1, Fld(part, 6, 3));

  SCString date = Fld(pos, 47, s.dateField);
  SetFld(st, kStat, 1, date);
  SetFld(st, kStat, 22, s.menue);
  SetFld(st, kStat, 2, Fld(pos, 47, 13));
  SetFld(st, kStat, 3, Fld(pos, 47, 14));
  SetFld(st, kStat, 4, Fld(pos, 47, 10));
  SetFld(st, kStat, 5, Fld(pos, 47, 11));
  SetFld(st, kStat, 6, Fld(pos, 47, 12));
  SetFld(st, kStat, 7, Fld(cust, 41, 9));
  SetFld(st, kStat, 8, Fld(sales, 28, 5));
  SetFld(st, kStat, 10, Fld(sales, 28, 2));
  SetFld(st, kStat, 23, "2");
  SetFld(st, kStat, 27, SCString(std::string(1, CharAt(Fld(pos, 47, 1), 1))));
  SetFld(st, kStat, 28, date.Left(8));

  // Unit factors between the part's unit and the sales unit.
  SCString partUnit = TrimmedRight(Upper(Fld(part, 6, 13)));
  SCString salesUnit = TrimmedRight(Upper(Fld(sales, 28, 2)));
  bool sameUnit = partUnit == salesUnit;
  double g = Num(part, 6, 23);
  if (g == 0) g = 1;
  double u = 1, h = g;
  if (!sameUnit) {
    double f = 1, num = 1, den = 1;
    if (MEUmrechnungLesen(s.appl, Fld(part, 6, 13), Fld(sales, 28, 2), Fld(pos, 47, 13), f, num, den) == 0) {
      u = num / den;
      h = f;
    } else {
      u = 1;
      h = 1;
    }
  }

  // Quantity and price in the sales unit.
  double q = Num(dispo, 23, 22), p = Num(dispo, 23, 36);
  if (TrimmedRight(Upper(Fld(dispo, 23, 33))) != salesUnit) {
    double f34 = Num(dispo, 23, 34);
    if (f34 != 0 && f34 != 1) {
      q *= f34;
      p /= f34;
    }
    if (!sameUnit) {
      q /= u;
      p *= u;
    }
  }
  s.setNum(st, 9, q, "F731015");

  // Value difference and header discounts.
  double r = Num(pos, 47, 20);
  if (r == 0) r = 1;
  double m = Num(pos, 47, 50) * r;
  double d = m - Num(pos, 47, 78) * r;
  if (d != 0) s.setNum(st, 13, d, "F731010");
  double o = 0;
  if (CharAt(Fld(pos, 47, 18), 1) == '1' && Num(head, 38, 91) == 0) {
    o = -m * Num(head, 38, 37) / 100;
    if (Num(head, 38, 92) == 0 && Num(head, 38, 85) != 0) {
      double base = CharAt(Fld(head, 38, 100), 1) == '1' ? m + o : m;
      o -= base * Num(head, 38, 85) / 100;
    }
  }
  if (o != 0) s.setNum(st, 12, o, "F731010");
  s.setNum(st, 11, m + o, "F731010");

  // Part price, price per sales price unit.
  if (!sameUnit) s.setNum(st, 17, Num(part, 6, 22) * u * h / g, "F731010");
  else SetFld(st, kStat, 17, Fld(part, 6, 22));
  double e = Num(dispo, 23, 37);
  if (e == 0) e = 1;
  if (e != h) p = p * h / e;
  s.setNum(st, 14, p, "F731010");
  s.setNum(st, 15, h, "F731040");
  SetFld(st, kStat, 16, Fld(sales, 28, 4));

  // The two extra prices, kept in the unit of extra field 7.
  SCString extraUnit = TrimmedRight(Upper(Fld(extra, 27, 7)));
  if (extraUnit == salesUnit) {
    SetFld(st, kStat, 18, Fld(extra, 27, 14));
    SetFld(st, kStat, 19, Fld(extra, 27, 24));
  } else if (extraUnit == partUnit) {
    s.setNum(st, 18, Num(extra, 27, 14) * u * h / g, "F731010");
    s.setNum(st, 19, Num(extra, 27, 24) * u * h / g, "F731010");
  } else {
    double f = 1, num = 1, den = 1, s2 = 1, t2 = 1;
    if (MEUmrechnungLesen(s.appl, Fld(part, 6, 13), Fld(extra, 27, 7), Fld(pos, 47, 13), f, num, den) == 0) {
      s2 = num / den;
      t2 = f;
    }
    s.setNum(st, 18, Num(extra, 27, 14) / (t2 * s2) * u * h, "F731010");
    s.setNum(st, 19, Num(extra, 27, 24) / (t2 * s2) * u * h, "F731010");
  }
  return 1;
}

// ---------------------------------------------------------------------------
// The stored position record of the old state of a position (index 5): 0
// found (k holds it), 2 none, -1 database error (shown).
long StatistikSatzSuchen(Stat& s, SCString& k, const SCString& oldPos) {
  k = BlankRecord(kStat);
  SetFld(k, kStat, 1, Fld(oldPos, 47, s.dateField));
  SetFld(k, kStat, 2, Fld(oldPos, 47, 13));
  SetFld(k, kStat, 3, Fld(oldPos, 47, 14));
  SetFld(k, kStat, 4, Fld(oldPos, 47, 10));
  SetFld(k, kStat, 5, Fld(oldPos, 47, 11));
  SetFld(k, kStat, 6, Fld(oldPos, 47, 12));
  ULONG isn = 0;
  ULONG st = DbsSelect(s.A(), kStat, 0, 5, k, isn);
  if (st == 32) return 2;
  if (st != 0 && st != 10) {
    s.report(st);
    return -1;
  }
  bool match = same(Fld(k, kStat, 4), Fld(oldPos, 47, 10)) && same(Fld(k, kStat, 5), Fld(oldPos, 47, 11)) &&
               same(Fld(k, kStat, 6), Fld(oldPos, 47, 12)) && same(Fld(k, kStat, 1), Fld(oldPos, 47, s.dateField));
  return match ? 0 : 2;
}

// Moves the position's further records still on the old dispo key (old12,
// old40) to the key in k's fields 5 and 6: 1 done or nothing to do; 0
// database error (shown).
long StatistikSchluesselUmsetzen(Stat& s, const SCString& k, const SCString& old12, const SCString& old40) {
  SCString w = k;
  SetFld(w, kStat, 5, old12);
  SetFld(w, kStat, 6, old40);
  SCString oldKey5 = Fld(w, kStat, 5), oldKey6 = Fld(w, kStat, 6);
  if (same(Fld(k, kStat, 5), oldKey5) && same(Fld(k, kStat, 6), oldKey6)) return 1;
  for (;;) {
    w = k;
    SetFld(w, kStat, 5, oldKey5);
    SetFld(w, kStat, 6, oldKey6);
    ULONG isn = 0;
    ULONG st = DbsSelect(s.A(), kStat, 0, 5, w, isn);
    if (st == 32) return 1;
    if (st != 0 && st != 10) {
      s.report(st);
      return 0;
    }
    if (!same(Fld(w, kStat, 4), Fld(k, kStat, 4)) || !same(Fld(w, kStat, 5), oldKey5) ||
        !same(Fld(w, kStat, 6), oldKey6))
      return 1;
    st = DbsSelectISN(s.A(), kStat, 1, 5, w, isn);
    if (st != 0) {
      s.report(st);
      return 0;
    }
    SetFld(w, kStat, 5, Fld(k, kStat, 5));
    SetFld(w, kStat, 6, Fld(k, kStat, 6));
    st = DbsUpdate(s.A(), kStat, w, isn, 0);
    if (!ok(st)) {
      s.report(st);
      return 0;
    }
  }
}

// ---------------------------------------------------------------------------
// Monthly summary (kind "1") of the month, part and field 3 of a record that
// was added (mode 1: + a), changed from b to a (2: + a - b) or taken away
// (3: - b). count 1 counts the call in field 24. 1 done; 0 database error
// (shown).
long MonatssummeFortschreiben(Stat& s, long mode, const SCString& a, const SCString& b, long count) {
  SCString month = Fld(a, kStat, 1);
  month.str().replace(6, 2, "00");
  SCString key = BlankRecord(kStat);
  SetFld(key, kStat, 1, month);
  SetFld(key, kStat, 2, Fld(mode == 3 ? b : a, kStat, 2));
  SetFld(key, kStat, 3, Fld(a, kStat, 3));

  bool second = CharAt(Fld(a, kStat, 27), 1) == CharAt(s.rest, 3);
  struct Sum {
    long from, to;
    const char* overflowKey;
  };
  static const Sum normal[] = {{9, 9, "F731015"},   {11, 11, "F731010"}, {12, 12, "F731010"},
                               {13, 13, "F731010"}, {20, 20, "F731015"}, {21, 21, "F731010"}};
  static const Sum secondKind[] = {{9, 29, "F731015"}, {11, 30, "F731010"}, {20, 31, "F731015"}, {21, 32, "F731010"}};
  const Sum* sums = second ? secondKind : normal;
  size_t nSums = second ? 4 : 6;

  SCString rec = key;
  ULONG isn = 0;
  ULONG st = DbsSelect(s.A(), kStat, 0, 1, rec, isn);
  bool exists = false;
  if (st == 0 || st == 10) {
    SCString f1 = Fld(rec, kStat, 1);
    exists = f1.Left(6) == Fld(a, kStat, 1).Left(6) && f1.Mid(6, 2) == "00" &&
             Fld(rec, kStat, 2) == Fld(key, kStat, 2) && Fld(rec, kStat, 3) == Fld(a, kStat, 3);
  } else if (st != 32) {
    s.report(st);
    return 0;
  }

  if (exists) {
    rec = key;
    st = DbsSelect(s.A(), kStat, 1, 1, rec, isn);
    if (st != 0) {
      s.report(st);
      return 0;
    }
    for (size_t i = 0; i < nSums; ++i) {
      double v = Num(rec, kStat, sums[i].to);
      if (mode == 1) v += Num(a, kStat, sums[i].from);
      else if (mode == 2) v += Num(a, kStat, sums[i].from) - Num(b, kStat, sums[i].from);
      else v -= Num(b, kStat, sums[i].from);
      s.setNum(rec, sums[i].to, v, sums[i].overflowKey);
    }
    if (count == 1) s.setNum(rec, 24, Num(rec, kStat, 24) + 1, "F731040");
    SetFld(rec, kStat, 23, "1");
    st = DbsUpdate(s.A(), kStat, rec, isn, 0);
    if (!ok(st)) {
      s.report(st);
      return 0;
    }
    return 1;
  }

  // A new summary: a copy of the added record. A record taken away from a
  // month without summary leaves its negated values there, as if a summary
  // holding 0 had been reduced by it.
  rec = mode == 3 ? b : a;
  if (mode == 3) {
    for (size_t i = 0; i < nSums; ++i) {
      double v = -Num(b, kStat, sums[i].from);
      if (v != 0) s.setNum(rec, sums[i].from, v, sums[i].overflowKey);
    }
  }
  SetFld(rec, kStat, 1, month);
  SetFld(rec, kStat, 2, Fld(key, kStat, 2));
  SetFld(rec, kStat, 3, Fld(key, kStat, 3));
  for (long f : {4L, 5L, 6L, 25L, 26L}) SetFld(rec, kStat, f, "");
  SetFld(rec, kStat, 23, "1");
  if (count == 1) s.setNum(rec, 24, 1, "F731040");
  if (second) {
    SetFld(rec, kStat, 29, Fld(rec, kStat, 9));
    SetFld(rec, kStat, 30, Fld(rec, kStat, 11));
    SetFld(rec, kStat, 31, Fld(rec, kStat, 20));
    SetFld(rec, kStat, 32, Fld(rec, kStat, 21));
    for (long f : {9L, 11L, 12L, 13L, 20L, 21L}) SetFld(rec, kStat, f, "");
  }
  SetFld(rec, kStat, 27, " ");
  SetFld(rec, kStat, 28, "00000000");
  ULONG newIsn = 0;
  st = DbsInsert(s.A(), kStat, rec, newIsn, 0);
  if (!ok(st)) {
    s.report(st);
    return 0;
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Correction record (kind "3") dated today for a change of a position whose
// record lies in a closed month. mode 1 the difference n - j, 2 the old side
// j taken away, 3 the new side n added. 0 m is new (l = m); 1 m is the
// updated form of the existing record l; 2 nothing to post; -1 database
// error (shown).
long KorrekturSatzBilden(Stat& s, long mode, SCString& m, SCString& l, const SCString& n, const SCString& j) {
  if (mode <= 1) mode = 1;
  double q = 0, v = 0;
  if (mode == 1) {
    q = Num(n, kStat, 9) - Num(j, kStat, 9);
    v = Num(n, kStat, 11) - Num(j, kStat, 11);
    if (q == 0 && v == 0) return 2;
  } else if (mode == 2) {
    q = -Num(j, kStat, 9);
    v = -Num(j, kStat, 11);
  } else {
    q = Num(n, kStat, 9);
    v = Num(n, kStat, 11);
  }
  // The old side is posted under the old state's key.
  const SCString& keyRec = mode == 2 ? j : n;
  SCString rec = keyRec;
  ULONG isn = 0;
  ULONG st = DbsSelect(s.A(), kStat, 0, 1, rec, isn);
  if (st == 10 || st == 32) {
    m = keyRec;
    for (long f : {9L, 11L, 12L, 13L}) SetFld(m, kStat, f, "");
    s.setNum(m, 20, q, "F731015");
    s.setNum(m, 21, v, "F731010");
    SetFld(m, kStat, 23, "3");
    s.setNum(m, 24, 1, "F731040");
    if (mode != 1) s.setNum(m, 25, 1, "F731040");
    l = m;
    return 0;
  }
  if (st != 0) {
    s.report(st);
    return -1;
  }
  l = rec;
  m = rec;
  s.setNum(m, 20, Num(rec, kStat, 20) + q, "F731015");
  s.setNum(m, 21, Num(rec, kStat, 21) + v, "F731010");
  SetFld(m, kStat, 23, "3");
  s.setNum(m, 24, Num(rec, kStat, 24) + 1, "F731040");
  if (mode != 1) s.setNum(m, 25, Num(rec, kStat, 25) + 1, "F731040");
  return 1;
}

// Stores a correction record: r 1 updates l's record (read again with lock),
// r 0 inserts m. 0 done; 1 the update failed; 2 the insert failed (both
// shown).
long storeCorrection(Stat& s, long r, SCString& m, const SCString& l) {
  if (r == 1) {
    SCString rec = l;
    ULONG isn = 0;
    ULONG st = DbsSelect(s.A(), kStat, 1, 1, rec, isn);
    if (st != 0) {
      s.report(st);
      return 1;
    }
    st = DbsUpdate(s.A(), kStat, m, isn, 0);
    if (!ok(st)) {
      s.report(st);
      return 1;
    }
    return 0;
  }
  ULONG isn = 0;
  ULONG st = DbsInsert(s.A(), kStat, m, isn, 0);
  if (!ok(st)) {
    s.report(st);
    return 2;
  }
  return 0;
}

// How a call ends: keep the locks (the last summary was written, or a path
// the statistics leave as it is) or release them.
enum class End { Keep, Release };

End positionAdded(Stat& s, SCString& n) {
  SCString j = n;
  ULONG isn = 0;
  if (DbsSelect(s.A(), kStat, 0, 1, j, isn) != 0) {
    ULONG st = DbsInsert(s.A(), kStat, n, isn, 0);
    if (!ok(st)) {
      s.report(st);
      return End::Release;
    }
    return MonatssummeFortschreiben(s, 1, n, n, 0) == 1 ? End::Keep : End::Release;
  }
  j = n;
  ULONG st = DbsSelect(s.A(), kStat, 1, 1, j, isn);
  if (st != 0) {
    s.report(st);
    return End::Release;
  }
  s.setNum(n, 9, Num(n, kStat, 9) + Num(j, kStat, 9), "F731015");
  for (long f : {11L, 12L, 13L, 21L}) s.setNum(n, f, Num(n, kStat, f) + Num(j, kStat, f), "F731010");
  s.setNum(n, 20, Num(n, kStat, 20) + Num(j, kStat, 20), "F731015");
  for (long f : {24L, 25L, 26L}) SetFld(n, kStat, f, Fld(j, kStat, f));
  st = DbsUpdate(s.A(), kStat, n, isn, 0);
  if (!ok(st)) {
    s.report(st);
    return End::Release;
  }
  return MonatssummeFortschreiben(s, 2, n, j, 0) == 1 ? End::Keep : End::Release;
}

// Summary mode after a correction record was stored: the difference to the
// record it replaced, or the whole new record.
long correctionSummary(Stat& s, long r, const SCString& m, const SCString& l) {
  return MonatssummeFortschreiben(s, r == 1 ? 2 : 1, m, l, 1);
}

End positionChanged(Stat& s, long mode, const SCString& newPos, const SCString& newDispo, const SCString& newHead,
                    const SCString& oldPos, const SCString& oldDispo, const SCString& oldHead, const SCString& cust,
                    const SCString& part, const SCString& sales, const SCString& extra) {
  SCString newDate = Fld(newPos, 47, s.dateField), oldDate = Fld(oldPos, 47, s.dateField);
  bool dateChanged = false, dis7Changed = false;
  bool keyChanged = Fld(newDispo, 23, 12) != Fld(oldDispo, 23, 12) || Fld(newDispo, 23, 40) != Fld(oldDispo, 23, 40);
  if (mode == 2) {
    dateChanged = newDate != oldDate;
    dis7Changed = Fld(newDispo, 23, 7) != Fld(oldDispo, 23, 7);
    if (!dateChanged && !dis7Changed) {
      bool changed = CharAt(Fld(newPos, 47, 18), 1) != CharAt(Fld(oldPos, 47, 18), 1);
      for (long f : {20L, 50L, 78L}) changed = changed || Fld(newPos, 47, f) != Fld(oldPos, 47, f);
      for (long f : {22L, 33L, 12L, 40L}) changed = changed || Fld(newDispo, 23, f) != Fld(oldDispo, 23, f);
      if (!changed) return End::Release;
    }
  }

  SCString k;
  if (StatistikSatzSuchen(s, k, oldPos) != 0) return End::Keep;

  SCString period = s.termin.Left(6);
  SCString kMonth = Fld(k, kStat, 1).Left(6);
  bool move = (kMonth >= period && newDate.Left(6) == kMonth && dateChanged) || keyChanged;
  if (move) {
    SCString rec = k;
    ULONG isn = 0;
    ULONG st = DbsSelect(s.A(), kStat, 1, 1, rec, isn);
    if (st != 0) {
      s.report(st);
      return End::Release;
    }
    SetFld(rec, kStat, 5, Fld(newDispo, 23, 12));
    SetFld(rec, kStat, 6, Fld(newDispo, 23, 40));
    SetFld(rec, kStat, 1, newDate);
    s.setNum(rec, 26, Num(rec, kStat, 26) + 1, "F731040");
    st = DbsUpdate(s.A(), kStat, rec, isn, 0);
    if (!ok(st)) {
      s.report(st);
      return End::Release;
    }
    k = rec;
  }
  if (StatistikSchluesselUmsetzen(s, k, Fld(oldDispo, 23, 12), Fld(oldDispo, 23, 40)) == 0) return End::Release;

  SCString n = BlankRecord(kStat), j = BlankRecord(kStat);
  StatistikSatzAufbauen(s, n, newPos, newDispo, newHead, cust, part, sales, extra);
  StatistikSatzAufbauen(s, j, oldPos, oldDispo, oldHead, cust, part, sales, extra);
  if (mode == 3 || mode == 4)
    for (long f : {9L, 11L, 12L, 13L}) SetFld(n, kStat, f, "");

  if (Fld(k, kStat, 1).Left(6) < period) {
    // Closed period: the position record stays, the change goes into a
    // correction record of today.
    if (dateChanged) return End::Keep;
    SetFld(n, kStat, 1, s.termin.Left(8));
    SetFld(j, kStat, 1, s.termin.Left(8));
    SCString m, l;
    if (dis7Changed) {
      long r = KorrekturSatzBilden(s, 2, m, l, n, j);
      if (r != 0 && r != 1) return End::Release;
      long stored = storeCorrection(s, r, m, l);
      if (stored == 2) return End::Keep;
      if (stored != 0) return End::Release;
      if (correctionSummary(s, r, m, l) != 1) return End::Release;
      r = KorrekturSatzBilden(s, 3, m, l, n, j);
      if (r != 0 && r != 1) return End::Release;
      stored = storeCorrection(s, r, m, l);
      if (stored == 2) return End::Keep;
      if (stored != 0) return End::Release;
      return correctionSummary(s, r, m, l) == 1 ? End::Keep : End::Release;
    }
    long r = KorrekturSatzBilden(s, 1, m, l, n, j);
    if (r != 0 && r != 1) return End::Release;
    long stored = storeCorrection(s, r, m, l);
    if (stored == 2) return End::Keep;
    if (stored != 0) return End::Release;
    return correctionSummary(s, r, m, l) == 1 ? End::Keep : End::Release;
  }

  // Open period: the position record itself is rewritten (or deleted).
  SCString rec = k;
  ULONG isn = 0;
  ULONG st = DbsSelect(s.A(), kStat, 1, 1, rec, isn);
  if (st != 0) {
    s.report(st);
    return End::Release;
  }
  if (mode == 3) {
    st = DbsDelete(s.A(), kStat, rec, isn);
    if (st != 0 && st != 19 && st != 30) s.report(st);
    return MonatssummeFortschreiben(s, 2, n, j, 1) == 1 ? End::Keep : End::Release;
  }
  for (long f : {1L, 20L, 21L, 24L, 25L, 26L}) SetFld(n, kStat, f, Fld(rec, kStat, f));
  s.setNum(n, 24, Num(n, kStat, 24) + 1, "F731040");
  if (dis7Changed) s.setNum(n, 25, Num(n, kStat, 25) + 1, "F731040");
  st = DbsUpdate(s.A(), kStat, n, isn, 0);
  if (!ok(st)) {
    s.report(st);
    return End::Release;
  }
  SetFld(j, kStat, 20, Fld(rec, kStat, 20));
  SetFld(j, kStat, 21, Fld(rec, kStat, 21));
  if (dis7Changed) {
    if (MonatssummeFortschreiben(s, 3, n, j, 1) != 1) return End::Release;
    return MonatssummeFortschreiben(s, 1, n, j, 1) == 1 ? End::Keep : End::Release;
  }
  return MonatssummeFortschreiben(s, 2, n, j, 1) == 1 ? End::Keep : End::Release;
}

}  // namespace

void AEstatAUF(unsigned long appl, long mode, SCString newPosition, SCString newDispo, SCString newHeader,
               SCString oldPosition, SCString oldDispo, SCString oldHeader, SCString customer, SCString part,
               SCString partSales, SCString partExtra) {
  if (!switchOn("AEstat")) return;
  if (DbsDDQueryField(kStat, 32) != 0) return;
  Stat s(appl);

  // Orders that the statistics do not count.
  if (CharAt(Fld(newHeader, 38, 7), 1) == CharAt(s.rest, 23)) return;
  SCString kommText;
  IniQueryValue("SLSDOC", "AESTATKOMM", kommText);
  long komm = static_cast<long>(_iSCB2C::VAL(kommText));
  if (komm > 2 || komm < 0) komm = 0;
  char code = CharAt(s.rest, 28);
  char headerCode = CharAt(Fld(newHeader, 38, 8), 1);
  if (komm == 2 && headerCode == code) return;
  if (komm == 1 && headerCode != code) {
    long ref = static_cast<long>(_iSCB2C::VAL(Fld(newHeader, 38, 138)));
    if (ref != 0) {
      SCString other = BlankRecord(38);
      SetFld(other, 38, 1, Formatted(appl, s.inst, s.data, static_cast<double>(ref), 38, 1));
      SetFld(other, 38, 13, Fld(newHeader, 38, 13));
      ULONG isn = 0;
      if (DbsSelect(static_cast<long>(appl), 38, 0, 2, other, isn) == 0 && CharAt(Fld(other, 38, 8), 1) == code)
        return;
    }
  }

  // Positions that the statistics count.
  char kind = CharAt(Fld(newPosition, 47, 1), 1);
  if (kind == CharAt(s.rest, 1)) {
    if (CharAt(Fld(newPosition, 47, 57), 1) != '1') {
      bool keyChanged =
          Fld(newDispo, 23, 12) != Fld(oldDispo, 23, 12) || Fld(newDispo, 23, 40) != Fld(oldDispo, 23, 40);
      if (mode != 2 || !keyChanged) return;
    }
  } else if (kind == CharAt(s.rest, 3)) {
    if (!switchOn("AEstatGZ")) return;
  } else {
    return;
  }
  if ((mode == 3 || mode == 4) && !(Fld(newPosition, 47, 3).Left(2) < SCString("40"))) return;
  if (mode < 1 || mode > 4) return;

  End end;
  if (mode == 1) {
    SCString n = BlankRecord(kStat);
    StatistikSatzAufbauen(s, n, newPosition, newDispo, newHeader, customer, part, partSales, partExtra);
    end = positionAdded(s, n);
  } else {
    end = positionChanged(s, mode, newPosition, newDispo, newHeader, oldPosition, oldDispo, oldHeader, customer,
                          part, partSales, partExtra);
  }
  if (end == End::Release) DbsUnlock(static_cast<long>(appl), kStat, 3, 0);
}
