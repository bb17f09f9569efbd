// The procedures the part-stock, storage-place and strategy functions share:
// the negative-stock rule, formatting into a field's format, buffer fields,
// application globals, the place-empty test, the storage-place attribute, the
// first open entry of a fixed-width list and the two withdrawal option tests.
#include <string>

#include "runlib/fmt.h"
#include "runlib/globals.h"
#include "runlib/ini.h"
#include "runlib/svc.h"
#include "stock_internal.h"

using namespace frame::fields;

namespace hookfn::stock {

bool NegativeStockLocked() {
  return MidClipped(GlobalText("GV_mwi"), 1, 1) == MidClipped(GlobalText("GV_abfrtab"), 1, 1);
}

bool UnderZeroKey(const SCString& warehouse, bool& exists) {
  exists = false;
  const SCString key = "Unter0-" + TrimBlanksRight(warehouse);
  return IniValueIsTrue("BUCHEN", key.c_str(), exists) != 0;
}

bool UnderZeroAllowed(const SCString& warehouse) {
  bool exists = false;
  const bool allowed = UnderZeroKey(warehouse, exists);
  return exists ? allowed : !NegativeStockLocked();
}

bool FormatIn(unsigned long appl, double value, long fmtRt, long fmtField, long len, SCString& out) {
  return stat::Format(appl, value, DDf(fmtRt, fmtField), len, out);
}

bool FormatFor(unsigned long appl, double value, long fmtRt, long fmtField, long rt, long field, SCString& out) {
  return FormatIn(appl, value, fmtRt, fmtField, DDl(rt, field), out);
}

bool Text(HookRtInstance& inst, const SCString& buf, long field, SCString& out) {
  return stat::BufText(inst, buf, field, out);
}

bool Num(HookRtInstance& inst, const SCString& buf, long field, double& out) {
  SCString t;
  if (!stat::BufText(inst, buf, field, t)) {
    out = 0;
    return false;
  }
  out = Number(t);
  return true;
}

void Put(HookRtInstance& inst, const SCString& buf, long field, const SCString& text) {
  inst.BufSetField(buf.c_str(), field, text);
}

SCString MenuCode(unsigned long appl) {
  return MidClipped(TrimBlanks(GlobalText("GV_menue", static_cast<long>(appl))), 1, 3);
}

SCString ApplGlobal(unsigned long appl, const char* name) { return GlobalText(name, static_cast<long>(appl)); }

void SetApplGlobal(unsigned long appl, const char* name, const SCString& value) {
  SCGlbVar::SetText(name, static_cast<long>(appl), value);
}

long ApplGlobalNumber(unsigned long appl, const char* name) {
  return WholeNumber(GlobalText(name, static_cast<long>(appl)));
}

void SetApplGlobalNumber(unsigned long appl, const char* name, long value) {
  SCGlbVar::SetText(name, static_cast<long>(appl), SCString(std::to_string(value)));
}

SCString KeyRecord(long rt, std::initializer_list<std::pair<long, SCString>> fields) {
  SCString rec = BlankRecord(rt);
  for (const auto& f : fields) PutFieldIfDefined(rec, rt, f.first, f.second);
  return rec;
}

void ShowStoreError(unsigned long appl, ULONG status) {
  if (status >= 40 && status <= 44)
    SvcDBError(static_cast<long>(appl), static_cast<long>(status));
  else
    SvcSysError(static_cast<long>(appl), static_cast<long>(status));
}

long LagerplatzLeerPruefen(unsigned long appl, const SCString& warehouse, const SCString& place,
                           const SCString& part, const SCString& batch) {
  const long a = static_cast<long>(appl);
  constexpr long R = rtype::PLATZBESTAND;
  SCString never;
  if (IniQueryValue("LPCV", "LpBelNichtPruef", never) == 0 && TrimBlanks(never) == TrimBlanks(place)) return 0;
  SCString low = FmtQueryULow(DDf(R, 7));
  if (low.GetLength() > 0) low.str().back() = '1';
  SCString rec = KeyRecord(R, {{3, warehouse}, {4, place}});
  PutFieldRightIfDefined(rec, R, 7, low);
  ULONG isn = 0;
  ULONG st = DbsSelect(a, R, 0, 2, rec, isn);
  if (st == dbs::kNotFound) return 1;
  if (st != dbs::kOk && st != dbs::kNextDelivered) {
    SvcSysError(a, static_cast<long>(st));
    return 0;
  }
  auto samePlace = [&] {
    return SameText(FieldText(rec, R, 3), warehouse) && SameText(FieldText(rec, R, 4), place);
  };
  auto samePartBatch = [&] {
    return SameText(FieldText(rec, R, 5), part) && SameText(FieldText(rec, R, 6), batch);
  };
  long keys[11] = {};
  long count = 0;
  if (DbsDDQueryIndex(R, 2, nullptr, &count, nullptr, keys) == 0 && count >= 3 && keys[2] == 7) {
    if (!samePlace()) return 1;
    if (FieldNumber(rec, R, 7) == 0) return 1;
    if (!samePartBatch()) return 0;
  }
  for (;;) {
    if (!samePlace()) return 1;
    if (!samePartBatch() && FieldNumber(rec, R, 7) > 0) return 0;
    st = DbsFetchNext(a, R, 0, 2, rec, isn);
    if (st == dbs::kEndOfIndex) return 1;
    if (st != dbs::kOk && st != dbs::kOutsideRange) {
      SvcSysError(a, static_cast<long>(st));
      return 0;
    }
  }
}

SCString LagerplatzFeld5Lesen(unsigned long appl, const SCString& warehouse, const SCString& place) {
  constexpr long R = rtype::LAGERPLATZ;
  SCString result = BlankField(R, 5);
  SCString rec = KeyRecord(R, {{1, warehouse}, {2, place}});
  ULONG isn = 0;
  ULONG st = DbsSelect(static_cast<long>(appl), R, 0, 1, rec, isn);
  if (st == dbs::kOk ||
      (st == dbs::kNextDelivered && SameText(FieldText(rec, R, 1), warehouse) &&
       SameText(FieldText(rec, R, 2), place)))
    return FieldText(rec, R, 5);
  if (st != dbs::kNextDelivered && st != dbs::kNotFound) ShowStoreError(appl, st);
  return result;
}

SCString ErsterOffenerEintrag(const SCString& list, long n, long w, const SCString& done) {
  if (w <= 0) return SCString();
  for (long pos = 1; pos <= n * w; pos += w) {
    const SCString entry = MidPadded(list, pos, w);
    if (done.str().find(entry.str()) == std::string::npos) return entry;
  }
  return SCString();
}

long IndexVorhanden(long rt, long index) { return DbsDDQueryIndex(rt, index) == 0 ? index : 0; }

long BehaelterVollPruefen(unsigned long, HookRtInstance& inst, long lineCode, const SCString&) {
  SCString option;
  inst.GetIni(option, "PRDFBK", "BehaelterVoll");
  if (option.IsEmpty()) return 0;
  if (!DDFeldVorhanden(rtype::CHARGE, 64)) return 0;
  return (lineCode == 677 || lineCode == 678 || lineCode == 679) ? 1 : 0;
}

}  // namespace hookfn::stock
