// The batch stock record itself (record type 88) as scripts need it before
// and after a posting: CHBchkcreate makes sure the record of the posting's
// batch exists (created with its expiry date from the part's shelf life)
// and that the batch is not barred; CHBAbgleich spreads the flag of field
// 39 to the batch's records in every other warehouse.
#include <cmath>
#include <string>

#include "hookfn/batch_stock.h"
#include "internal.h"
#include "runlib/svc.h"
#include "stock_internal.h"

using namespace frame::fields;
using namespace hookfn::stock;

namespace {

constexpr long TS = rtype::TEILESTAMM;
constexpr long CH = rtype::CHARGE;
constexpr long LCV = rtype::TEILLCV;
constexpr long PB = rtype::PLATZBESTAND;
constexpr long LF = 100;  // supplier master: the length of its number

}  // namespace

long CHBchkcreate(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& kind,
                  SCString& batchBuf, const SCString& partBuf, const SCString& settingsBuf) {
  SCString work, partRec, settings;
  if (!BufRecord(inst, batchBuf, work) || !BufRecord(inst, partBuf, partRec) || !BufRecord(inst, settingsBuf, settings))
    return 1;
  const long a = static_cast<long>(appl);
  if (kind == "L") data.TextB[5] = FitLeft("0", DDl(PB, 6));
  Put(inst, batchBuf, 4, data.TextB[5]);
  PutField(work, CH, 4, data.TextB[5]);
  const SCString part = FieldText(work, CH, 2), wh = FieldText(work, CH, 3), no = FieldText(work, CH, 4);
  auto fail = [&](long code, const SCString& d = SCString(), const SCString& e = SCString()) {
    inst.SetGeneralError(code, "CNR", part.c_str(), wh.c_str(), no.c_str(), d.IsEmpty() ? nullptr : d.c_str(),
                         e.IsEmpty() ? nullptr : e.c_str());
    return code;
  };
  SCString probe = work;
  ULONG isn = 0;
  ULONG st = DbsSelect(a, CH, 0, 1, probe, isn);
  if (st != dbs::kOk) {
    if (st != dbs::kNextDelivered && st != dbs::kNotFound) {
      SvcSysError(a, static_cast<long>(st));
      return fail(3);
    }
    auto set = [&](long field, const SCString& text) {
      Put(inst, batchBuf, field, text);
      PutFieldIfDefined(work, CH, field, text);
    };
    set(1, "");
    for (long f : {6, 7, 8, 9, 10}) set(f, "");
    set(11, FieldText(partRec, TS, 13));
    set(12, "");
    set(13, data.TextA[29]);
    set(15, FieldText(partRec, TS, 23));
    if (!data.TextA[21].IsEmpty() && data.TextA[21] != BlankField(LF, 3)) set(19, data.TextA[21]);
    SCString origin = FieldText(partRec, TS, 6);
    if (data.DataVersion > 7100 && !data.TextD[0].IsEmpty()) origin = data.TextD[0];
    set(20, origin);
    set(25, data.TextA[29]);
    set(27, data.TextA[30]);
    set(24, data.TextA[29]);
    set(26, data.TextA[30]);
    SCString expiry;
    const long days = static_cast<long>(std::trunc(FieldNumberIfDefined(settings, LCV, 9)));
    if (long rc = ExpiryDate(appl, data.TextA[29], days, expiry); rc != 0)
      return fail(4, SCString(std::to_string(rc)));
    set(16, expiry);
    ULONG newIsn = 0;
    st = DbsInsert(a, CH, work, newIsn);
    if (st != dbs::kOk && st != 42 && st != 44) {
      SvcSysError(a, static_cast<long>(st));
      return fail(3);
    }
  }
  if (CharAt(FieldText(work, CH, 1), 1) != ' ')
    return fail(6, data.TextB[6], SCString(std::string(1, CharAt(FieldText(work, CH, 1), 1))));
  return 0;
}

long CHBAbgleich(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& batchBuf,
                 const SCString& mode) {
  SCString own;
  if (!BufRecord(inst, batchBuf, own)) return 1;
  if (!HasField(CH, 39)) return 0;
  if (CharAt(mode, 1) != '1' || CharAt(FieldText(own, CH, 39), 1) != '1') return 0;
  const long a = static_cast<long>(appl);
  SCString rec = KeyRecord(CH, {{4, FieldText(own, CH, 4)}, {2, FieldText(own, CH, 2)}});
  ULONG isn = 0;
  ULONG st = DbsSelect(a, CH, 0, 5, rec, isn);
  if (st == dbs::kNotFound) return 0;
  while (st == dbs::kOk || st == dbs::kNextDelivered || st == dbs::kOutsideRange) {
    if (FieldText(rec, CH, 4) != FieldText(own, CH, 4) || FieldText(rec, CH, 2) != FieldText(own, CH, 2)) return 0;
    if (CharAt(FieldText(rec, CH, 39), 1) != '1') {
      // The locked re-read goes by the unique key (part, warehouse, batch):
      // the batch's records of every warehouse share the walk's key.
      SCString locked = rec;
      ULONG lisn = 0;
      if (DbsSelect(a, CH, 1, 1, locked, lisn) != dbs::kOk) {
        MeldungAnzeigen(appl, inst, data, "F252004", "88", "", 1);
        return 0;
      }
      PutField(locked, CH, 39, "1");
      const ULONG up = DbsUpdate(a, CH, locked, lisn, 0);
      if (up != dbs::kOk && up != 42 && up != 44) {
        DbsUnlock(a, CH, 1, lisn, 0);
        MeldungAnzeigen(appl, inst, data, "F000041", "88", "", 1);
        return 0;
      }
    }
    st = DbsFetchNext(a, CH, 0, 5, rec, isn);
    if (st == dbs::kEndOfIndex) return 0;
  }
  MeldungAnzeigen(appl, inst, data, "F849010", SCString(std::to_string(st)), "88", 1);
  return 0;
}

// ---------------------------------------------------------------- routes

namespace {

long CHBchkcreateRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return CHBchkcreate(appl, inst, data, s[0], s[1], s[2], s[3]);
}
long CHBAbgleichRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return CHBAbgleich(appl, inst, data, s[0], s[1]);
}

}  // namespace

std::span<const hookfn::RouteEntry> hookfn::BatchRecordRoutes() {
  static constexpr RouteEntry kRoutes[] = {
      {"CHBchkcreate", &CHBchkcreateRoute},
      {"CHBAbgleich", &CHBAbgleichRoute},
  };
  return kRoutes;
}
