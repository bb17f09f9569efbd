// The storage-place movements (record type 86) of one stock movement, one
// per call (LagerplatzBewegungLesen): the script names the stock movement
// by its posting kind and running number and gets each valid movement's own
// kind and running number with a record number to continue from. Under
// program 749 only the posting's part and order count.
#include <string>

#include "hookfn/batch_stock.h"
#include "internal.h"
#include "runlib/svc.h"
#include "stock_internal.h"

using namespace frame::fields;
using namespace hookfn::stock;

namespace {

constexpr long BW = rtype::PLATZBEWEGUNG;
// The index of 86 by the stock movement's kind and running number (22, 23, 24).
constexpr long kByStockMovement = 4;

}  // namespace

long LagerplatzBewegungLesen(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& buf,
                             const SCString& kind, const SCString& no, const SCString& sub, SCString& ownKind,
                             SCString& ownNo, SCString& ownSub, SCString& isnText) {
  SCString bufRec;
  if (!BufRecord(inst, buf, bufRec)) return 1;
  const long a = static_cast<long>(appl);
  const bool p749 = MenuCode(appl) == "749";
  SCString key = BlankRecord(BW);
  PutFieldByFormatIfDefined(key, BW, 22, kind);
  PutFieldByFormatIfDefined(key, BW, 23, no);
  PutFieldByFormatIfDefined(key, BW, 24, sub);
  SCString rec = key;
  auto fail = [&](long code, ULONG st, bool show, const char* fourth = nullptr) {
    if (show) SvcSysError(a, static_cast<long>(st));
    inst.SetGeneralError(code, "LBL", kind.c_str(), no.c_str(), sub.c_str(), fourth);
    return code;
  };
  auto sameKey = [&] {
    for (long f : {22L, 23L, 24L})
      if (FieldText(rec, BW, f) != FieldText(key, BW, f)) return false;
    return true;
  };
  ULONG isn = static_cast<ULONG>(std::max(0L, WholeNumber(isnText)));
  if (isn == 0) isnText.Empty();
  bool starting = isn == 0;
  for (;;) {
    if (starting) {
      const ULONG st = DbsSelect(a, BW, 0, kByStockMovement, rec, isn);
      if (st == dbs::kNotFound) return fail(4, st, false);
      if (st != dbs::kOk && st != dbs::kNextDelivered) return fail(3, st, true);
      isnText = SCString(std::to_string(isn));
      starting = false;
    } else {
      ULONG st = DbsFilReadRecord(a, BW, isn, rec);
      if (st != dbs::kOk) return fail(3, st, true);
      st = DbsSelectISN(a, BW, 0, kByStockMovement, rec, isn);
      if (st == dbs::kNextDelivered || st == dbs::kEndOfIndex || st == dbs::kOutsideRange || st == dbs::kNotFound)
        return fail(5, st, true, "88");
      if (st != dbs::kOk) return fail(3, st, true);
      st = DbsFetchNext(a, BW, 0, kByStockMovement, rec, isn);
      if (st == dbs::kEndOfIndex) {
        isnText.Empty();
        rec = BlankRecord(BW);
      } else if (st == dbs::kOk || st == dbs::kOutsideRange) {
        isnText = SCString(std::to_string(isn));
      } else {
        return fail(3, st, true);
      }
    }
    if (!sameKey()) {
      for (long f : {12L, 42L, 43L}) Put(inst, buf, f, BlankField(BW, f));
      isnText.Empty();
      return 0;
    }
    if (!IsBlank(FieldText(rec, BW, 1))) continue;
    if (p749 && (!SameText(FieldText(rec, BW, 4), data.TextA[5]) ||
                 (!IsBlank(FieldText(rec, BW, 25)) && !SameText(FieldText(rec, BW, 26), data.TextA[8]))))
      continue;
    ownKind = FieldText(rec, BW, 12);
    ownNo = FieldText(rec, BW, 42);
    ownSub = FieldText(rec, BW, 43);
    for (long f : {12L, 42L, 43L, 11L}) Put(inst, buf, f, FieldText(rec, BW, f));
    isnText = SCString(std::to_string(isn));
    return 0;
  }
}

namespace {

long LagerplatzBewegungLesenRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*,
                                  SCString* s) {
  return LagerplatzBewegungLesen(appl, inst, data, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]);
}

}  // namespace

std::span<const hookfn::RouteEntry> hookfn::MovementReaderRoutes() {
  static constexpr RouteEntry kRoutes[] = {
      {"LagerplatzBewegungLesen", &LagerplatzBewegungLesenRoute},
  };
  return kRoutes;
}
