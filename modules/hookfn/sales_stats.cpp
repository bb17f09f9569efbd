// Sales-order statistics: building the statistics record of a position,
// finding and re-keying a position's records, monthly summaries, correction
// records of closed periods, and the update after a position changed.
#include <string>

#include "frame/fields.h"
#include "hookfn/sales_stats.h"
#include "runlib/b2c.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/ini.h"
#include "runlib/svc.h"
#include "sales_support.h"

using namespace frame::fields;
using namespace hookfn::sales;

namespace {

bool switchOn(const char* key) {
  SCString v;
  IniQueryValue("SLSDOC", key, v);
  v.Trim();
  return !v.IsEmpty() && (v[0] == 'Y' || v[0] == 'y');
}

bool ok(ULONG st) { return st == dbs::kOk || st == 42 || st == 44; }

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
  SCString fmt(double v, long field, const char* key) {
    return Formatted(appl, inst, data, v, rtype::VKSTATISTIK, field, key);
  }
  void setNum(SCString& rec, long field, double v, const char* key) {
    PutField(rec, rtype::VKSTATISTIK, field, fmt(v, field, key));
  }
};

bool same(const SCString& a, const SCString& b) { return TrimWhitespaceRight(a) == TrimWhitespaceRight(b); }

// Reads the master record of rt whose key field holds key; a blank record
// when it cannot be read.
SCString readMaster(Stat& s, long rt, long keyField, const SCString& key) {
  SCString rec = BlankRecord(rt);
  PutField(rec, rt, keyField, key);
  ULONG isn = 0;
  if (DbsSelect(s.A(), rt, 0, 1, rec, isn) != dbs::kOk) return BlankRecord(rt);
  return rec;
}

// ---------------------------------------------------------------------------
// The statistics record (kind "2") of one state of a position.
long StatistikSatzAufbauen(Stat& s, SCString& st, SCString pos, SCString dispo, SCString head, SCString cust,
                           SCString part, SCString sales, SCString extra) {
  if (!same(FieldText(part, rtype::TEILESTAMM, 3), FieldText(pos, rtype::POSITION, 13)))
    part = readMaster(s, rtype::TEILESTAMM, 3, FieldText(pos, rtype::POSITION, 13));
  if (!same(FieldText(sales, rtype::TEILEVERKAUF, 1), FieldText(part, rtype::TEILESTAMM, 3)))
    sales = readMaster(s, rtype::TEILEVERKAUF, 1, FieldText(part, rtype::TEILESTAMM, 3));
  if (!same(FieldText(extra, rtype::TEILEDISPO, 1), FieldText(part, rtype::TEILESTAMM, 3)))
    extra = readMaster(s, rtype::TEILEDISPO, 1, FieldText(part, rtype::TEILESTAMM, 3));

  SCString date = FieldText(pos, rtype::POSITION, s.dateField);
  PutField(st, rtype::VKSTATISTIK, 1, date);
  PutField(st, rtype::VKSTATISTIK, 22, s.menue);
  PutField(st, rtype::VKSTATISTIK, 2, FieldText(pos, rtype::POSITION, 13));
  PutField(st, rtype::VKSTATISTIK, 3, FieldText(pos, rtype::POSITION, 14));
  PutField(st, rtype::VKSTATISTIK, 4, FieldText(pos, rtype::POSITION, 10));
  PutField(st, rtype::VKSTATISTIK, 5, FieldText(pos, rtype::POSITION, 11));
  PutField(st, rtype::VKSTATISTIK, 6, FieldText(pos, rtype::POSITION, 12));
  PutField(st, rtype::VKSTATISTIK, 7, FieldText(cust, rtype::KUNDE, 9));
  PutField(st, rtype::VKSTATISTIK, 8, FieldText(sales, rtype::TEILEVERKAUF, 5));
  PutField(st, rtype::VKSTATISTIK, 10, FieldText(sales, rtype::TEILEVERKAUF, 2));
  PutField(st, rtype::VKSTATISTIK, 23, "2");
  PutField(st, rtype::VKSTATISTIK, 27, SCString(std::string(1, CharAt(FieldText(pos, rtype::POSITION, 1), 1))));
  PutField(st, rtype::VKSTATISTIK, 28, date.Left(8));

  // Unit factors between the part's unit and the sales unit.
  SCString partUnit = TrimWhitespaceRight(UpperCp850(FieldText(part, rtype::TEILESTAMM, 13)));
  SCString salesUnit = TrimWhitespaceRight(UpperCp850(FieldText(sales, rtype::TEILEVERKAUF, 2)));
  bool sameUnit = partUnit == salesUnit;
  double g = FieldNumber(part, rtype::TEILESTAMM, 23);
  if (g == 0) g = 1;
  double u = 1, h = g;
  if (!sameUnit) {
    double f = 1, num = 1, den = 1;
    if (MEUmrechnungLesen(s.appl, FieldText(part, rtype::TEILESTAMM, 13), FieldText(sales, rtype::TEILEVERKAUF, 2),
                          FieldText(pos, rtype::POSITION, 13), f, num, den) == 0) {
      u = num / den;
      h = f;
    } else {
      u = 1;
      h = 1;
    }
  }

  // Quantity and price in the sales unit.
  double q = FieldNumber(dispo, rtype::DISPOSATZ, 22), p = FieldNumber(dispo, rtype::DISPOSATZ, 36);
  if (TrimWhitespaceRight(UpperCp850(FieldText(dispo, rtype::DISPOSATZ, 33))) != salesUnit) {
    double f34 = FieldNumber(dispo, rtype::DISPOSATZ, 34);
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
  double r = FieldNumber(pos, rtype::POSITION, 20);
  if (r == 0) r = 1;
  double m = FieldNumber(pos, rtype::POSITION, 50) * r;
  double d = m - FieldNumber(pos, rtype::POSITION, 78) * r;
  if (d != 0) s.setNum(st, 13, d, "F731010");
  double o = 0;
  if (CharAt(FieldText(pos, rtype::POSITION, 18), 1) == '1' && FieldNumber(head, rtype::AUFTRAGSKOPF, 91) == 0) {
    o = -m * FieldNumber(head, rtype::AUFTRAGSKOPF, 37) / 100;
    if (FieldNumber(head, rtype::AUFTRAGSKOPF, 92) == 0 && FieldNumber(head, rtype::AUFTRAGSKOPF, 85) != 0) {
      double base = CharAt(FieldText(head, rtype::AUFTRAGSKOPF, 100), 1) == '1' ? m + o : m;
      o -= base * FieldNumber(head, rtype::AUFTRAGSKOPF, 85) / 100;
    }
  }
  if (o != 0) s.setNum(st, 12, o, "F731010");
  s.setNum(st, 11, m + o, "F731010");

  // Part price, price per sales price unit.
  if (!sameUnit) s.setNum(st, 17, FieldNumber(part, rtype::TEILESTAMM, 22) * u * h / g, "F731010");
  else PutField(st, rtype::VKSTATISTIK, 17, FieldText(part, rtype::TEILESTAMM, 22));
  double e = FieldNumber(dispo, rtype::DISPOSATZ, 37);
  if (e == 0) e = 1;
  if (e != h) p = p * h / e;
  s.setNum(st, 14, p, "F731010");
  s.setNum(st, 15, h, "F731040");
  PutField(st, rtype::VKSTATISTIK, 16, FieldText(sales, rtype::TEILEVERKAUF, 4));

  // The two extra prices, kept in the unit of extra field 7.
  SCString extraUnit = TrimWhitespaceRight(UpperCp850(FieldText(extra, rtype::TEILEDISPO, 7)));
  if (extraUnit == salesUnit) {
    PutField(st, rtype::VKSTATISTIK, 18, FieldText(extra, rtype::TEILEDISPO, 14));
    PutField(st, rtype::VKSTATISTIK, 19, FieldText(extra, rtype::TEILEDISPO, 24));
  } else if (extraUnit == partUnit) {
    s.setNum(st, 18, FieldNumber(extra, rtype::TEILEDISPO, 14) * u * h / g, "F731010");
    s.setNum(st, 19, FieldNumber(extra, rtype::TEILEDISPO, 24) * u * h / g, "F731010");
  } else {
    double f = 1, num = 1, den = 1, s2 = 1, t2 = 1;
    if (MEUmrechnungLesen(s.appl, FieldText(part, rtype::TEILESTAMM, 13), FieldText(extra, rtype::TEILEDISPO, 7),
                          FieldText(pos, rtype::POSITION, 13), f, num, den) == 0) {
      s2 = num / den;
      t2 = f;
    }
    s.setNum(st, 18, FieldNumber(extra, rtype::TEILEDISPO, 14) / (t2 * s2) * u * h, "F731010");
    s.setNum(st, 19, FieldNumber(extra, rtype::TEILEDISPO, 24) / (t2 * s2) * u * h, "F731010");
  }
  return 1;
}

// ---------------------------------------------------------------------------
// The stored position record of the old state of a position (index 5): 0
// found (k holds it), 2 none, -1 database error (shown).
long StatistikSatzSuchen(Stat& s, SCString& k, const SCString& oldPos) {
  k = BlankRecord(rtype::VKSTATISTIK);
  PutField(k, rtype::VKSTATISTIK, 1, FieldText(oldPos, rtype::POSITION, s.dateField));
  PutField(k, rtype::VKSTATISTIK, 2, FieldText(oldPos, rtype::POSITION, 13));
  PutField(k, rtype::VKSTATISTIK, 3, FieldText(oldPos, rtype::POSITION, 14));
  PutField(k, rtype::VKSTATISTIK, 4, FieldText(oldPos, rtype::POSITION, 10));
  PutField(k, rtype::VKSTATISTIK, 5, FieldText(oldPos, rtype::POSITION, 11));
  PutField(k, rtype::VKSTATISTIK, 6, FieldText(oldPos, rtype::POSITION, 12));
  ULONG isn = 0;
  ULONG st = DbsSelect(s.A(), rtype::VKSTATISTIK, 0, 5, k, isn);
  if (st == dbs::kNotFound) return 2;
  if (st != dbs::kOk && st != dbs::kNextDelivered) {
    s.report(st);
    return -1;
  }
  bool match = same(FieldText(k, rtype::VKSTATISTIK, 4), FieldText(oldPos, rtype::POSITION, 10)) &&
               same(FieldText(k, rtype::VKSTATISTIK, 5), FieldText(oldPos, rtype::POSITION, 11)) &&
               same(FieldText(k, rtype::VKSTATISTIK, 6), FieldText(oldPos, rtype::POSITION, 12)) &&
               same(FieldText(k, rtype::VKSTATISTIK, 1), FieldText(oldPos, rtype::POSITION, s.dateField));
  return match ? 0 : 2;
}

// Moves the position's further records still on the old dispo key (old12,
// old40) to the key in k's fields 5 and 6: 1 done or nothing to do; 0
// database error (shown).
long StatistikSchluesselUmsetzen(Stat& s, const SCString& k, const SCString& old12, const SCString& old40) {
  SCString w = k;
  PutField(w, rtype::VKSTATISTIK, 5, old12);
  PutField(w, rtype::VKSTATISTIK, 6, old40);
  SCString oldKey5 = FieldText(w, rtype::VKSTATISTIK, 5), oldKey6 = FieldText(w, rtype::VKSTATISTIK, 6);
  if (same(FieldText(k, rtype::VKSTATISTIK, 5), oldKey5) && same(FieldText(k, rtype::VKSTATISTIK, 6), oldKey6))
    return 1;
  for (;;) {
    w = k;
    PutField(w, rtype::VKSTATISTIK, 5, oldKey5);
    PutField(w, rtype::VKSTATISTIK, 6, oldKey6);
    ULONG isn = 0;
    ULONG st = DbsSelect(s.A(), rtype::VKSTATISTIK, 0, 5, w, isn);
    if (st == dbs::kNotFound) return 1;
    if (st != dbs::kOk && st != dbs::kNextDelivered) {
      s.report(st);
      return 0;
    }
    if (!same(FieldText(w, rtype::VKSTATISTIK, 4), FieldText(k, rtype::VKSTATISTIK, 4)) ||
        !same(FieldText(w, rtype::VKSTATISTIK, 5), oldKey5) || !same(FieldText(w, rtype::VKSTATISTIK, 6), oldKey6))
      return 1;
    st = DbsSelectISN(s.A(), rtype::VKSTATISTIK, 1, 5, w, isn);
    if (st != dbs::kOk) {
      s.report(st);
      return 0;
    }
    PutField(w, rtype::VKSTATISTIK, 5, FieldText(k, rtype::VKSTATISTIK, 5));
    PutField(w, rtype::VKSTATISTIK, 6, FieldText(k, rtype::VKSTATISTIK, 6));
    st = DbsUpdate(s.A(), rtype::VKSTATISTIK, w, isn, 0);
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
  SCString month = FieldText(a, rtype::VKSTATISTIK, 1);
  month.str().replace(6, 2, "00");
  SCString key = BlankRecord(rtype::VKSTATISTIK);
  PutField(key, rtype::VKSTATISTIK, 1, month);
  PutField(key, rtype::VKSTATISTIK, 2, FieldText(mode == 3 ? b : a, rtype::VKSTATISTIK, 2));
  PutField(key, rtype::VKSTATISTIK, 3, FieldText(a, rtype::VKSTATISTIK, 3));

  bool second = CharAt(FieldText(a, rtype::VKSTATISTIK, 27), 1) == CharAt(s.rest, 3);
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
  ULONG st = DbsSelect(s.A(), rtype::VKSTATISTIK, 0, 1, rec, isn);
  bool exists = false;
  if (st == dbs::kOk || st == dbs::kNextDelivered) {
    SCString f1 = FieldText(rec, rtype::VKSTATISTIK, 1);
    exists = f1.Left(6) == FieldText(a, rtype::VKSTATISTIK, 1).Left(6) && f1.Mid(6, 2) == "00" &&
             FieldText(rec, rtype::VKSTATISTIK, 2) == FieldText(key, rtype::VKSTATISTIK, 2) &&
             FieldText(rec, rtype::VKSTATISTIK, 3) == FieldText(a, rtype::VKSTATISTIK, 3);
  } else if (st != dbs::kNotFound) {
    s.report(st);
    return 0;
  }

  if (exists) {
    rec = key;
    st = DbsSelect(s.A(), rtype::VKSTATISTIK, 1, 1, rec, isn);
    if (st != dbs::kOk) {
      s.report(st);
      return 0;
    }
    for (size_t i = 0; i < nSums; ++i) {
      double v = FieldNumber(rec, rtype::VKSTATISTIK, sums[i].to);
      if (mode == 1) v += FieldNumber(a, rtype::VKSTATISTIK, sums[i].from);
      else if (mode == 2)
        v += FieldNumber(a, rtype::VKSTATISTIK, sums[i].from) - FieldNumber(b, rtype::VKSTATISTIK, sums[i].from);
      else v -= FieldNumber(b, rtype::VKSTATISTIK, sums[i].from);
      s.setNum(rec, sums[i].to, v, sums[i].overflowKey);
    }
    if (count == 1) s.setNum(rec, 24, FieldNumber(rec, rtype::VKSTATISTIK, 24) + 1, "F731040");
    PutField(rec, rtype::VKSTATISTIK, 23, "1");
    st = DbsUpdate(s.A(), rtype::VKSTATISTIK, rec, isn, 0);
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
      double v = -FieldNumber(b, rtype::VKSTATISTIK, sums[i].from);
      if (v != 0) s.setNum(rec, sums[i].from, v, sums[i].overflowKey);
    }
  }
  PutField(rec, rtype::VKSTATISTIK, 1, month);
  PutField(rec, rtype::VKSTATISTIK, 2, FieldText(key, rtype::VKSTATISTIK, 2));
  PutField(rec, rtype::VKSTATISTIK, 3, FieldText(key, rtype::VKSTATISTIK, 3));
  for (long f : {4L, 5L, 6L, 25L, 26L}) PutField(rec, rtype::VKSTATISTIK, f, "");
  PutField(rec, rtype::VKSTATISTIK, 23, "1");
  if (count == 1) s.setNum(rec, 24, 1, "F731040");
  if (second) {
    PutField(rec, rtype::VKSTATISTIK, 29, FieldText(rec, rtype::VKSTATISTIK, 9));
    PutField(rec, rtype::VKSTATISTIK, 30, FieldText(rec, rtype::VKSTATISTIK, 11));
    PutField(rec, rtype::VKSTATISTIK, 31, FieldText(rec, rtype::VKSTATISTIK, 20));
    PutField(rec, rtype::VKSTATISTIK, 32, FieldText(rec, rtype::VKSTATISTIK, 21));
    for (long f : {9L, 11L, 12L, 13L, 20L, 21L}) PutField(rec, rtype::VKSTATISTIK, f, "");
  }
  PutField(rec, rtype::VKSTATISTIK, 27, " ");
  PutField(rec, rtype::VKSTATISTIK, 28, "00000000");
  ULONG newIsn = 0;
  st = DbsInsert(s.A(), rtype::VKSTATISTIK, rec, newIsn, 0);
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
    q = FieldNumber(n, rtype::VKSTATISTIK, 9) - FieldNumber(j, rtype::VKSTATISTIK, 9);
    v = FieldNumber(n, rtype::VKSTATISTIK, 11) - FieldNumber(j, rtype::VKSTATISTIK, 11);
    if (q == 0 && v == 0) return 2;
  } else if (mode == 2) {
    q = -FieldNumber(j, rtype::VKSTATISTIK, 9);
    v = -FieldNumber(j, rtype::VKSTATISTIK, 11);
  } else {
    q = FieldNumber(n, rtype::VKSTATISTIK, 9);
    v = FieldNumber(n, rtype::VKSTATISTIK, 11);
  }
  // The old side is posted under the old state's key.
  const SCString& keyRec = mode == 2 ? j : n;
  SCString rec = keyRec;
  ULONG isn = 0;
  ULONG st = DbsSelect(s.A(), rtype::VKSTATISTIK, 0, 1, rec, isn);
  if (st == dbs::kNextDelivered || st == dbs::kNotFound) {
    m = keyRec;
    for (long f : {9L, 11L, 12L, 13L}) PutField(m, rtype::VKSTATISTIK, f, "");
    s.setNum(m, 20, q, "F731015");
    s.setNum(m, 21, v, "F731010");
    PutField(m, rtype::VKSTATISTIK, 23, "3");
    s.setNum(m, 24, 1, "F731040");
    if (mode != 1) s.setNum(m, 25, 1, "F731040");
    l = m;
    return 0;
  }
  if (st != dbs::kOk) {
    s.report(st);
    return -1;
  }
  l = rec;
  m = rec;
  s.setNum(m, 20, FieldNumber(rec, rtype::VKSTATISTIK, 20) + q, "F731015");
  s.setNum(m, 21, FieldNumber(rec, rtype::VKSTATISTIK, 21) + v, "F731010");
  PutField(m, rtype::VKSTATISTIK, 23, "3");
  s.setNum(m, 24, FieldNumber(rec, rtype::VKSTATISTIK, 24) + 1, "F731040");
  if (mode != 1) s.setNum(m, 25, FieldNumber(rec, rtype::VKSTATISTIK, 25) + 1, "F731040");
  return 1;
}

// Stores a correction record: r 1 updates l's record (read again with lock),
// r 0 inserts m. 0 done; 1 the update failed; 2 the insert failed (both
// shown).
long storeCorrection(Stat& s, long r, SCString& m, const SCString& l) {
  if (r == 1) {
    SCString rec = l;
    ULONG isn = 0;
    ULONG st = DbsSelect(s.A(), rtype::VKSTATISTIK, 1, 1, rec, isn);
    if (st != dbs::kOk) {
      s.report(st);
      return 1;
    }
    st = DbsUpdate(s.A(), rtype::VKSTATISTIK, m, isn, 0);
    if (!ok(st)) {
      s.report(st);
      return 1;
    }
    return 0;
  }
  ULONG isn = 0;
  ULONG st = DbsInsert(s.A(), rtype::VKSTATISTIK, m, isn, 0);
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
  if (DbsSelect(s.A(), rtype::VKSTATISTIK, 0, 1, j, isn) != dbs::kOk) {
    ULONG st = DbsInsert(s.A(), rtype::VKSTATISTIK, n, isn, 0);
    if (!ok(st)) {
      s.report(st);
      return End::Release;
    }
    return MonatssummeFortschreiben(s, 1, n, n, 0) == 1 ? End::Keep : End::Release;
  }
  j = n;
  ULONG st = DbsSelect(s.A(), rtype::VKSTATISTIK, 1, 1, j, isn);
  if (st != dbs::kOk) {
    s.report(st);
    return End::Release;
  }
  s.setNum(n, 9, FieldNumber(n, rtype::VKSTATISTIK, 9) + FieldNumber(j, rtype::VKSTATISTIK, 9), "F731015");
  for (long f : {11L, 12L, 13L, 21L})
    s.setNum(n, f, FieldNumber(n, rtype::VKSTATISTIK, f) + FieldNumber(j, rtype::VKSTATISTIK, f), "F731010");
  s.setNum(n, 20, FieldNumber(n, rtype::VKSTATISTIK, 20) + FieldNumber(j, rtype::VKSTATISTIK, 20), "F731015");
  for (long f : {24L, 25L, 26L}) PutField(n, rtype::VKSTATISTIK, f, FieldText(j, rtype::VKSTATISTIK, f));
  st = DbsUpdate(s.A(), rtype::VKSTATISTIK, n, isn, 0);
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
  SCString newDate = FieldText(newPos, rtype::POSITION, s.dateField),
           oldDate = FieldText(oldPos, rtype::POSITION, s.dateField);
  bool dateChanged = false, dis7Changed = false;
  bool keyChanged = FieldText(newDispo, rtype::DISPOSATZ, 12) != FieldText(oldDispo, rtype::DISPOSATZ, 12) ||
                    FieldText(newDispo, rtype::DISPOSATZ, 40) != FieldText(oldDispo, rtype::DISPOSATZ, 40);
  if (mode == 2) {
    dateChanged = newDate != oldDate;
    dis7Changed = FieldText(newDispo, rtype::DISPOSATZ, 7) != FieldText(oldDispo, rtype::DISPOSATZ, 7);
    if (!dateChanged && !dis7Changed) {
      bool changed =
          CharAt(FieldText(newPos, rtype::POSITION, 18), 1) != CharAt(FieldText(oldPos, rtype::POSITION, 18), 1);
      for (long f : {20L, 50L, 78L})
        changed = changed || FieldText(newPos, rtype::POSITION, f) != FieldText(oldPos, rtype::POSITION, f);
      for (long f : {22L, 33L, 12L, 40L})
        changed = changed || FieldText(newDispo, rtype::DISPOSATZ, f) != FieldText(oldDispo, rtype::DISPOSATZ, f);
      if (!changed) return End::Release;
    }
  }

  SCString k;
  if (StatistikSatzSuchen(s, k, oldPos) != 0) return End::Keep;

  SCString period = s.termin.Left(6);
  SCString kMonth = FieldText(k, rtype::VKSTATISTIK, 1).Left(6);
  bool move = (kMonth >= period && newDate.Left(6) == kMonth && dateChanged) || keyChanged;
  if (move) {
    SCString rec = k;
    ULONG isn = 0;
    ULONG st = DbsSelect(s.A(), rtype::VKSTATISTIK, 1, 1, rec, isn);
    if (st != dbs::kOk) {
      s.report(st);
      return End::Release;
    }
    PutField(rec, rtype::VKSTATISTIK, 5, FieldText(newDispo, rtype::DISPOSATZ, 12));
    PutField(rec, rtype::VKSTATISTIK, 6, FieldText(newDispo, rtype::DISPOSATZ, 40));
    PutField(rec, rtype::VKSTATISTIK, 1, newDate);
    s.setNum(rec, 26, FieldNumber(rec, rtype::VKSTATISTIK, 26) + 1, "F731040");
    st = DbsUpdate(s.A(), rtype::VKSTATISTIK, rec, isn, 0);
    if (!ok(st)) {
      s.report(st);
      return End::Release;
    }
    k = rec;
  }
  if (StatistikSchluesselUmsetzen(s, k, FieldText(oldDispo, rtype::DISPOSATZ, 12),
                                  FieldText(oldDispo, rtype::DISPOSATZ, 40)) == 0)
    return End::Release;

  SCString n = BlankRecord(rtype::VKSTATISTIK), j = BlankRecord(rtype::VKSTATISTIK);
  StatistikSatzAufbauen(s, n, newPos, newDispo, newHead, cust, part, sales, extra);
  StatistikSatzAufbauen(s, j, oldPos, oldDispo, oldHead, cust, part, sales, extra);
  if (mode == 3 || mode == 4)
    for (long f : {9L, 11L, 12L, 13L}) PutField(n, rtype::VKSTATISTIK, f, "");

  if (FieldText(k, rtype::VKSTATISTIK, 1).Left(6) < period) {
    // Closed period: the position record stays, the change goes into a
    // correction record of today.
    if (dateChanged) return End::Keep;
    PutField(n, rtype::VKSTATISTIK, 1, s.termin.Left(8));
    PutField(j, rtype::VKSTATISTIK, 1, s.termin.Left(8));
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
  ULONG st = DbsSelect(s.A(), rtype::VKSTATISTIK, 1, 1, rec, isn);
  if (st != dbs::kOk) {
    s.report(st);
    return End::Release;
  }
  if (mode == 3) {
    st = DbsDelete(s.A(), rtype::VKSTATISTIK, rec, isn);
    if (st != dbs::kOk && st != dbs::kGone && st != 30) s.report(st);
    return MonatssummeFortschreiben(s, 2, n, j, 1) == 1 ? End::Keep : End::Release;
  }
  for (long f : {1L, 20L, 21L, 24L, 25L, 26L})
    PutField(n, rtype::VKSTATISTIK, f, FieldText(rec, rtype::VKSTATISTIK, f));
  s.setNum(n, 24, FieldNumber(n, rtype::VKSTATISTIK, 24) + 1, "F731040");
  if (dis7Changed) s.setNum(n, 25, FieldNumber(n, rtype::VKSTATISTIK, 25) + 1, "F731040");
  st = DbsUpdate(s.A(), rtype::VKSTATISTIK, n, isn, 0);
  if (!ok(st)) {
    s.report(st);
    return End::Release;
  }
  PutField(j, rtype::VKSTATISTIK, 20, FieldText(rec, rtype::VKSTATISTIK, 20));
  PutField(j, rtype::VKSTATISTIK, 21, FieldText(rec, rtype::VKSTATISTIK, 21));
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
  if (DbsDDQueryField(rtype::VKSTATISTIK, 32) != 0) return;
  Stat s(appl);

  // Orders that the statistics do not count.
  if (CharAt(FieldText(newHeader, rtype::AUFTRAGSKOPF, 7), 1) == CharAt(s.rest, 23)) return;
  SCString kommText;
  IniQueryValue("SLSDOC", "AESTATKOMM", kommText);
  long komm = static_cast<long>(_iSCB2C::VAL(kommText));
  if (komm > 2 || komm < 0) komm = 0;
  char code = CharAt(s.rest, 28);
  char headerCode = CharAt(FieldText(newHeader, rtype::AUFTRAGSKOPF, 8), 1);
  if (komm == 2 && headerCode == code) return;
  if (komm == 1 && headerCode != code) {
    long ref = static_cast<long>(_iSCB2C::VAL(FieldText(newHeader, rtype::AUFTRAGSKOPF, 138)));
    if (ref != 0) {
      SCString other = BlankRecord(rtype::AUFTRAGSKOPF);
      PutField(other, rtype::AUFTRAGSKOPF, 1,
               Formatted(appl, s.inst, s.data, static_cast<double>(ref), rtype::AUFTRAGSKOPF, 1));
      PutField(other, rtype::AUFTRAGSKOPF, 13, FieldText(newHeader, rtype::AUFTRAGSKOPF, 13));
      ULONG isn = 0;
      if (DbsSelect(static_cast<long>(appl), rtype::AUFTRAGSKOPF, 0, 2, other, isn) == dbs::kOk &&
          CharAt(FieldText(other, rtype::AUFTRAGSKOPF, 8), 1) == code)
        return;
    }
  }

  // Positions that the statistics count.
  char kind = CharAt(FieldText(newPosition, rtype::POSITION, 1), 1);
  if (kind == CharAt(s.rest, 1)) {
    if (CharAt(FieldText(newPosition, rtype::POSITION, 57), 1) != '1') {
      bool keyChanged = FieldText(newDispo, rtype::DISPOSATZ, 12) != FieldText(oldDispo, rtype::DISPOSATZ, 12) ||
                        FieldText(newDispo, rtype::DISPOSATZ, 40) != FieldText(oldDispo, rtype::DISPOSATZ, 40);
      if (mode != 2 || !keyChanged) return;
    }
  } else if (kind == CharAt(s.rest, 3)) {
    if (!switchOn("AEstatGZ")) return;
  } else {
    return;
  }
  if ((mode == 3 || mode == 4) && !(FieldText(newPosition, rtype::POSITION, 3).Left(2) < SCString("40"))) return;
  if (mode < 1 || mode > 4) return;

  End end;
  if (mode == 1) {
    SCString n = BlankRecord(rtype::VKSTATISTIK);
    StatistikSatzAufbauen(s, n, newPosition, newDispo, newHeader, customer, part, partSales, partExtra);
    end = positionAdded(s, n);
  } else {
    end = positionChanged(s, mode, newPosition, newDispo, newHeader, oldPosition, oldDispo, oldHeader, customer,
                          part, partSales, partExtra);
  }
  if (end == End::Release) DbsUnlock(static_cast<long>(appl), rtype::VKSTATISTIK, 3, 0);
}
