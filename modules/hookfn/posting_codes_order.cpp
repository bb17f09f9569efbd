// Posting codes on single records of an order: free texts (203) and a value
// with the working date (916) in the production-order header, the status of
// an assignment (920), serial numbers of a manufactured item (188), the
// marking of position dispositions (905) and their free fields (917).
#include <string>

#include "frame/fields.h"
#include "posting_codes.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"

using namespace frame::fields;
using hookfn::postings::Run;
using namespace hookfn::postings;
namespace feedback = hookfn::feedback;

long LME_PC203(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString) {
  Run run(appl, inst, data, {"postingcode", "orderno", "usstring1", "usstring2", "usstring3", "usstring4", "usstring5"});
  const char* area = "PC203";
  const SCString code = run.Attr("postingcode");
  long rc = 0;
  if (code != "203") {
    rc = run.Fail(2, area, code);
  } else {
    const long rt = rtype::FAKOPF;
    SCString header = BlankRecord(rt);
    const SCString order = run.Key(run.Attr("orderno"), rt, 1);
    PutField(header, rt, 1, order);
    long isn = 0;
    long st = run.Access("Select", rt, 1, 1, header, isn);
    if (st == dbs::kNextDelivered || st == dbs::kNotFound) {
      rc = run.Fail(3, area, order);
    } else if (st != dbs::kOk) {
      rc = run.Fail(1, area, "40", feedback::CodeText(st));
    } else {
      static const char* const kKeys[] = {"PC203-Feld1", "PC203-Feld2", "PC203-Feld3", "PC203-Feld4", "PC203-Feld5"};
      for (int k = 0; k < 5; ++k) {
        const SCString text = run.Attr(("usstring" + std::to_string(k + 1)).c_str());
        if (text.IsEmpty()) continue;
        const long field = IniWhole(kKeys[k]);
        if (FieldExists(rt, field)) WriteBlanked(header, rt, field, text);
      }
      st = run.Access("Update", rt, 0, 0, header, isn);
      if (st != dbs::kOk)
        rc = run.Fail(1, area, "40", feedback::CodeText(st));
      else
        run.SetErrorCode("0");
    }
  }
  run.Release({rtype::FAKOPF});
  return rc;
}

long LMEPC916(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString) {
  Run run(appl, inst, data, {"postingcode", "orderno", "usstring1"});
  const char* area = "M31M916";
  const SCString code = run.Attr("postingcode");
  const long rt = rtype::FAKOPF;
  long rc = 0;
  if (code != "916") {
    rc = run.Fail(2, area, code);
  } else {
    SCString header = BlankRecord(rt);
    const SCString order = run.Key(run.Attr("orderno"), rt, 1);
    PutField(header, rt, 1, order);
    long isn = 0;
    long st = run.Access("Select", rt, 1, 1, header, isn);
    if (st == dbs::kNextDelivered || st == dbs::kNotFound) {
      rc = run.Fail(3, area, order);
    } else if (st != dbs::kOk) {
      rc = run.Fail(1, area, "40", feedback::CodeText(st));
    } else if (FieldChar1IfDefined(header, rt, 2) == 'E') {
      rc = run.Fail(4, area, order);
    } else if (FieldChar1IfDefined(header, rt, 2) == 'P') {
      rc = run.Fail(5, area, order, FieldText(header, rt, 3));
    } else {
      PutField(header, rt, 81, run.Key(run.Attr("usstring1"), rt, 81));
      SCString datum;
      GVdatumLesen(appl, datum);
      OverwriteFieldStartIfDefined(header, rt, 9, MidClipped(datum, 1, 6));
      st = run.Access("Update", rt, 0, 0, header, isn);
      if (st != dbs::kOk) rc = run.Fail(1, area, "40", feedback::CodeText(st));
    }
  }
  run.Release({rt});
  return rc;
}

long LMEzuo920(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString) {
  Run run(appl, inst, data, {"postingcode", "usstring1", "orderno", "posno", "usstring2", "usstring3"});
  const SCString sbkurz = GlobalText("GV_sbkurz");
  SCString termin;
  GVterminLesen(appl, termin);
  const char* area = "M31M920";
  const SCString code = run.Attr("postingcode");
  if (code != "920") return run.Fail(1, area, code);
  const SCString status = IniText("STKPST", "PC920-ZuoStat");
  if (status.IsEmpty()) return run.Fail(2, area);
  const long rt = rtype::ZUORDNUNG;
  SCString rec = BlankRecord(rt);
  PutField(rec, rt, 10, run.Attr("usstring1"));
  PutField(rec, rt, 11, run.Key(run.Attr("orderno"), rt, 11));
  PutField(rec, rt, 12, run.Key(run.Attr("posno"), rt, 12));
  PutField(rec, rt, 13, RightAligned(run.Attr("usstring2"), rt, 13));
  PutField(rec, rt, 22, run.Key(run.Attr("usstring3"), rt, 22));
  long isn = 0;
  long st = run.Access("Select", rt, 1, 1, rec, isn);
  long rc = 0;
  if (st != dbs::kOk) {
    rc = run.Fail(3, area, feedback::CodeText(st));
  } else {
    WriteBlanked(rec, rt, 24, status);
    PutFieldIfDefined(rec, rt, 14, termin);
    PutFieldIfDefined(rec, rt, 17, sbkurz);
    st = run.Access("Update", rt, 0, 0, rec, isn);
    if (st != dbs::kOk) rc = run.Fail(4, area, feedback::CodeText(st));
  }
  // The lock of the select ends here as in every other posting code.
  run.Release({rt});
  return rc;
}

namespace {

// Serial numbers of one posting: a single one, or a range whose counter
// section (position p, length n) runs from the first to the last number.
struct SerialRange {
  SCString current;
  long counter = 0, last = 0, p = 0, n = 0;
  bool range = false;
};

// Checks the range of usstring4 / usstring5 (false: an invalid range).
bool ReadRange(const SCString& from, const SCString& to, SerialRange& r) {
  const long len = static_cast<long>(from.GetLength());
  if (from.IsEmpty() || to.IsEmpty() || static_cast<long>(to.GetLength()) != len) return false;
  r.p = IniWhole("PC188-SNRpos");
  if (r.p < 1 || r.p > len) return false;
  r.n = IniWhole("PC188-SNRlng");
  if (r.n < 1 || r.p + r.n - 1 > len) return false;
  for (long i = 0; i < r.n; ++i)
    if (!IsDigit(CharAt(from, r.p + i)) || !IsDigit(CharAt(to, r.p + i))) return false;
  r.counter = std::stol(MidClipped(from, r.p, r.n).str());
  r.last = std::stol(MidClipped(to, r.p, r.n).str());
  if (r.counter > r.last) return false;
  r.current = from;
  r.range = true;
  return true;
}

}  // namespace

long LME_PC188(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString) {
  Run run(appl, inst, data,
          {"postingcode", "serialno", "usstring4", "usstring5", "itemno", "orderno", "clientname", "usdate1",
           "usstring1", "usstring2", "usstring3", "usflag1"});
  const char* area = "PC188";
  const SCString sbkurz = GlobalText("GV_sbkurz");
  SCString client = run.Attr("clientname");
  if (client.IsEmpty()) client = sbkurz;
  SCString date = GlobalText("GV_termin");
  const SCString usdate = TrimBlanks(run.Attr("usdate1"));
  if (usdate.GetLength() >= 10) date = MidPadded(usdate, 7, 4) + MidPadded(usdate, 4, 2) + MidPadded(usdate, 1, 2);

  const SCString code = TrimBlanks(run.Attr("postingcode"));
  if (code != "188") return run.Fail(1, area, code);
  const SCString from = TrimBlanks(run.Attr("usstring4")), to = TrimBlanks(run.Attr("usstring5"));
  SerialRange serials;
  if (!from.IsEmpty() || !to.IsEmpty()) {
    if (!ReadRange(from, to, serials)) return run.Fail(7, area, from, to);
  } else {
    serials.current = run.Attr("serialno");
  }
  if (TrimBlanks(serials.current).IsEmpty()) return run.Fail(2, area, serials.current);

  // The order and the item, read once without lock.
  const SCString order = FormatField(appl, Number(run.Attr("orderno")), rtype::FAKOPF, 1);
  SCString header = BlankRecord(rtype::FAKOPF);
  PutField(header, rtype::FAKOPF, 1, order);
  long isn = 0;
  long st = run.Access("Select", rtype::FAKOPF, 0, 1, header, isn);
  if (st == dbs::kNextDelivered || st == dbs::kNotFound) return run.Fail(4, area, order);
  if (st != dbs::kOk) return run.Fail(3, area, "40", feedback::CodeText(st));
  const SCString item = run.Attr("itemno");
  if (item.IsEmpty()) return run.Fail(5, area, item);
  SCString part = BlankRecord(rtype::TEILESTAMM);
  PutField(part, rtype::TEILESTAMM, 3, item);
  st = run.Access("Select", rtype::TEILESTAMM, 0, 1, part, isn);
  if (st == dbs::kNextDelivered || st == dbs::kNotFound) return run.Fail(5, area, item);
  if (st != dbs::kOk) return run.Fail(3, area, "6", feedback::CodeText(st));

  const long rt = rtype::SERIENNR;
  static const char* const kFreeKeys[] = {"PC188-Feld1", "PC188-Feld2", "PC188-Feld3", "PC188-Feld4"};
  const SCString freeValues[] = {TrimBlanks(run.Attr("usstring1")), TrimBlanks(run.Attr("usstring2")),
                                 TrimBlanks(run.Attr("usstring3")), TrimBlanks(run.Attr("usflag1"))};
  auto stamp = [&](SCString& rec) {
    PutField(rec, rt, 9, "1");
    PutFieldIfDefined(rec, rt, 71, FieldTextIfDefined(header, rtype::FAKOPF, 12));
    PutField(rec, rt, 72, order);
    PutFieldIfDefined(rec, rt, 73, date);
    PutFieldIfDefined(rec, rt, 74, client);
    for (int k = 0; k < 4; ++k) {
      const long f = IniWhole(kFreeKeys[k]);
      if (FieldExists(rt, f)) WriteBlanked(rec, rt, f, freeValues[k]);
    }
  };
  for (;;) {
    SCString rec = BlankRecord(rt);
    PutField(rec, rt, 1, serials.current);
    PutField(rec, rt, 70, item);
    long recIsn = 0;
    st = run.Access("Select", rt, 0, 1, rec, recIsn);
    if (st == dbs::kOk) {
      const double owner = FieldNumber(rec, rt, 72);
      if (owner != 0 && owner != Number(order)) return run.Fail(6, area, FieldText(rec, rt, 72), order);
      if ((st = run.Access("SelectISN", rt, 1, 1, rec, recIsn)) != dbs::kOk)
        return run.Fail(3, area, "124", feedback::CodeText(st));
      stamp(rec);
      if ((st = run.Access("Update", rt, 0, 0, rec, recIsn)) != dbs::kOk)
        return run.Fail(3, area, "124", feedback::CodeText(st));
    } else if (st == dbs::kNextDelivered || st == dbs::kNotFound) {
      rec = BlankRecord(rt);
      PutField(rec, rt, 1, serials.current);
      PutFieldIfDefined(rec, rt, 2, FieldTextIfDefined(part, rtype::TEILESTAMM, 4));
      PutField(rec, rt, 70, item);
      stamp(rec);
      PutFieldIfDefined(rec, rt, 75, date);
      if ((st = run.Access("Insert", rt, 0, 1, rec, recIsn)) != dbs::kOk)
        return run.Fail(3, area, "124", feedback::CodeText(st));
    } else {
      return run.Fail(3, area, "124", feedback::CodeText(st));
    }
    if (!serials.range || serials.counter >= serials.last) return 0;
    ++serials.counter;
    SCString digits(std::to_string(serials.counter));
    while (static_cast<long>(digits.GetLength()) < serials.n) digits = "0" + digits;
    OverwriteAt(serials.current, serials.p, digits);
  }
}

namespace {

// The position a disposition posting names: kind letter, order, position and
// sub-position of record type 23 (key 4).
struct DispoKey {
  SCString kind, order, pos, sub;
  bool withSub = false;
};

// Reads the position's record (lock 0, key 4). A missing exact key is
// accepted only for the record of the same kind, order and position: the
// record delivered next may belong to another position, which the posting
// must never change. Returns the store status (10/32 as 32 when not taken).
ULONG FindPosition(long a, const DispoKey& k, SCString& rec, ULONG& isn) {
  const long rt = rtype::DISPOSATZ;
  rec = BlankRecord(rt);
  PutField(rec, rt, 9, k.kind);
  PutField(rec, rt, 11, k.order);
  PutField(rec, rt, 12, k.pos);
  if (k.withSub) PutField(rec, rt, 40, k.sub);
  ULONG st = DbsSelect(a, rt, 0, 4, rec, isn);
  if (st == dbs::kNextDelivered) {
    const bool same = !k.withSub && FieldText(rec, rt, 9) == FitLeft(k.kind, DDl(rt, 9)) &&
                      FieldText(rec, rt, 11) == k.order && FieldText(rec, rt, 12) == k.pos;
    st = same ? dbs::kOk : dbs::kNotFound;
  }
  return st;
}

DispoKey ReadDispoKey(unsigned long appl, Run& run, SCString kind) {
  const long rt = rtype::DISPOSATZ;
  DispoKey k;
  k.kind = kind;
  k.order = FormatField(appl, Number(run.Attr("orderno")), rt, 11);
  k.pos = FormatField(appl, Number(run.Attr("posno")), rt, 12);
  k.sub = RightAligned(run.Attr("usstring2"), rt, 40);
  k.withSub = WholeNumber(k.sub) != 0;
  return k;
}

}  // namespace

long LME_PC905(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString) {
  const long a = static_cast<long>(appl);
  const long rt = rtype::DISPOSATZ;
  const SCString today = MidPadded(GlobalText("GV_termin"), 3, 6);
  Run run(appl, inst, data, {"postingcode", "usstring1", "orderno", "posno", "usstring2", "clientname"});
  SCString kind = TrimBlanks(run.Attr("usstring1"));
  if (kind.IsEmpty()) kind = "K";
  SCString client = run.Attr("clientname");
  if (client.IsEmpty()) client = GlobalText("GV_sbkurz");
  const SCString code = TrimBlanks(run.Attr("postingcode"));
  if (code != "905") return run.Fail(1, "PC905", code);
  if (kind != "A" && kind != "K") return run.Fail(5, "PC905", kind);
  if (DDp(rt, 82, 1, 0) < 1) return run.Fail(6, "PC905");
  DispoKey key = ReadDispoKey(appl, run, kind);
  auto dbError = [&](ULONG st) { return run.Fail(2, "PC205", "23", feedback::CodeText(static_cast<long>(st))); };
  // Marks the record in rec (a marked one stays as it is); 0 or the status
  // of the call that failed, its lock released.
  auto mark = [&](SCString& rec, ULONG& isn) -> ULONG {
    if (FieldChar1IfDefined(rec, rt, 82) == '1') return dbs::kOk;
    ULONG st = DbsSelect(a, rt, 1, 4, rec, isn);
    if (st == dbs::kOk) {
      PutField(rec, rt, 82, "1");
      PutField(rec, rt, 57, client);
      PutField(rec, rt, 6, today);
      st = DbsUpdate(a, rt, rec, isn, 0);
      if (st == 42 || st == 44) st = dbs::kOk;
    }
    if (st != dbs::kOk) run.Release({rt});
    return st;
  };
  const auto done = [&](const SCString& rec) {
    return FieldChar1IfDefined(rec, rt, 1) == 'E' || MidPadded(FieldText(rec, rt, 2), 1, 2) >= SCString("60");
  };
  SCString rec;
  ULONG isn = 0;
  if (WholeNumber(run.Attr("posno")) != 0) {
    ULONG st = FindPosition(a, key, rec, isn);
    if (st == dbs::kNotFound) return run.Fail(3, "PC905", kind, key.order, key.pos, key.sub);
    if (st != dbs::kOk) return dbError(st);
    if (FieldChar1IfDefined(rec, rt, 1) == 'E') return run.Fail(4, "PC905", kind, key.order, key.pos, key.sub);
    if (done(rec)) return run.Fail(7, "PC905", kind, key.order, key.pos, key.sub);
    if ((st = mark(rec, isn)) != dbs::kOk) return dbError(st);
    return 0;
  }
  // The whole order, in key order from its first record.
  rec = BlankRecord(rt);
  PutField(rec, rt, 9, kind);
  PutField(rec, rt, 11, key.order);
  ULONG st = DbsSelect(a, rt, 0, 4, rec, isn);
  if (st == dbs::kNotFound) return 0;
  if (st != dbs::kOk && st != dbs::kNextDelivered) return dbError(st);
  const SCString kindField = FitLeft(kind, DDl(rt, 9));
  for (;;) {
    if (FieldText(rec, rt, 9) != kindField || FieldText(rec, rt, 11) != key.order) return 0;
    if (!done(rec) && (st = mark(rec, isn)) != dbs::kOk) return dbError(st);
    st = DbsFetchNext(a, rt, 0, 4, rec, isn);
    if (st == dbs::kEndOfIndex) return 0;
    if (st != dbs::kOk && st != dbs::kOutsideRange) return dbError(st);
  }
}

long LME_PC917(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString) {
  const long a = static_cast<long>(appl);
  const long rt = rtype::DISPOSATZ;
  const SCString today = MidPadded(GlobalText("GV_termin"), 3, 6);
  const SCString sbkurz = GlobalText("GV_sbkurz");
  Run run(appl, inst, data,
          {"postingcode", "usstring1", "orderno", "posno", "usstring2", "usstring3", "usstring4", "usstring5"});
  SCString kind = TrimBlanks(run.Attr("usstring1"));
  if (kind.IsEmpty()) kind = "K";
  const SCString code = run.Attr("postingcode");
  if (code != "917") return run.Fail(5, "FAG", code);
  DispoKey key = ReadDispoKey(appl, run, kind);
  auto dbError = [&](ULONG st) {
    const long rc = run.Fail(2, "PC917", "23", feedback::CodeText(static_cast<long>(st)));
    run.Release({rt});
    return rc;
  };
  SCString rec;
  ULONG isn = 0;
  ULONG st = FindPosition(a, key, rec, isn);
  if (st == dbs::kNotFound) return run.Fail(1, "PC917", kind, key.order, key.pos, key.sub);
  if (st != dbs::kOk) return dbError(st);
  if (FieldChar1IfDefined(rec, rt, 1) == 'E') return run.Fail(3, "PC917", kind, key.order, key.pos, key.sub);
  if ((st = DbsSelect(a, rt, 1, 4, rec, isn)) != dbs::kOk) return dbError(st);
  static const char* const kKeys[] = {"PC917-Feld1", "PC917-Feld2", "PC917-Feld3"};
  static const char* const kValues[] = {"usstring3", "usstring4", "usstring5"};
  for (int k = 0; k < 3; ++k) {
    const long f = IniWhole(kKeys[k]);
    const SCString v = TrimBlanks(run.Attr(kValues[k]));
    if (v.IsEmpty() || f <= 0) continue;
    if (!FieldExists(rt, f)) {
      const long rc = run.Fail(4, "PC917", feedback::CodeText(f));
      run.Release({rt});
      return rc;
    }
    PutField(rec, rt, f, "");
    if (k == 2 && v == "L") continue;
    const SCString format = DDf(rt, f);
    if (CharAt(format, 1) == 'n' || CharAt(format, 1) == 'N')
      PutField(rec, rt, f, FormatField(appl, Number(v), rt, f));
    else
      PutField(rec, rt, f, v);
  }
  PutField(rec, rt, 57, sbkurz);
  PutField(rec, rt, 6, today);
  st = DbsUpdate(a, rt, rec, isn, 0);
  if (st != dbs::kOk && st != 42 && st != 44) return dbError(st);
  return 0;
}
