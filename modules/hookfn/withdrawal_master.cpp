// Withdrawal from the part's master storage place (EntnahmStratStammLpl):
// the place that the part-stock record of a warehouse names (record type 24
// field 52), with the batch of the part's stock record there, proposed for
// the posting quantity without any strategy.
#include <string>

#include "hookfn/storage_places.h"
#include "internal.h"
#include "runlib/svc.h"
#include "stock_internal.h"

using namespace frame::fields;
using namespace hookfn::stock;

namespace {
constexpr long TS = rtype::TEILESTAMM;
constexpr long LS = rtype::LAGERSATZ;
constexpr long PB = rtype::PLATZBESTAND;
constexpr long LCV = rtype::TEILLCV;
constexpr long CH = rtype::CHARGE;
}  // namespace

long EntnahmStratStammLpl(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& warehouse,
                          SCString& batch, SCString& place, SCString& quantity, const SCString& settingsBuf) {
  SCString settings;
  if (!BufRecord(inst, settingsBuf, settings)) return 1;
  const long a = static_cast<long>(appl);
  const SCString part = FieldText(settings, LCV, 1);
  auto storeError = [&](ULONG st) {
    SvcSysError(a, static_cast<long>(st));
    inst.SetGeneralError(4, "ENT", part.c_str());
    return 4L;
  };
  auto ok = [](ULONG st) { return st == dbs::kOk || st == dbs::kNextDelivered || st == dbs::kNotFound; };
  SCString stock = KeyRecord(LS, {{3, part}, {4, warehouse}});
  ULONG isn = 0;
  ULONG st = DbsSelect(a, LS, 0, 1, stock, isn);
  if (!ok(st)) return storeError(st);
  if (st != dbs::kOk) {
    quantity.Empty();
    return 0;
  }
  place = FieldTextIfDefined(stock, LS, 52);
  batch = BlankField(PB, 6);
  SCString placeStock = KeyRecord(PB, {{5, part}, {3, warehouse}, {4, place}});
  st = DbsSelect(a, PB, 0, 4, placeStock, isn);
  if (!ok(st)) return storeError(st);
  if (st == dbs::kNotFound ||
      (st == dbs::kNextDelivered &&
       (!SameText(FieldText(placeStock, PB, 5), part) || !SameText(FieldText(placeStock, PB, 3), warehouse) ||
        !SameText(FieldText(placeStock, PB, 4), place)))) {
    quantity.Empty();
    return 0;
  }
  batch = FieldText(placeStock, PB, 6);
  SCString batchRec = KeyRecord(CH, {{2, FieldText(placeStock, PB, 5)}, {3, FieldText(placeStock, PB, 3)},
                                     {4, FieldText(placeStock, PB, 6)}});
  st = DbsSelect(a, CH, 0, 1, batchRec, isn);
  if (!ok(st)) return storeError(st);
  if (st != dbs::kOk) {
    quantity.Empty();
    return 0;
  }
  batch = FieldText(placeStock, PB, 6);
  place = FieldText(placeStock, PB, 4);
  SCString text;
  if (!FormatFor(appl, Number(data.TextA[14]), TS, 26, TS, 26, text)) {
    inst.SetGeneralError(9, "ENT", part.c_str());
    return 9;
  }
  quantity = text;
  return 0;
}

namespace {
long EntnahmStratStammLplRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*,
                               SCString* s) {
  return EntnahmStratStammLpl(appl, inst, data, s[0], s[1], s[2], s[3], s[4]);
}
}  // namespace

// The script function of this file, by its name in the function table.
std::span<const hookfn::RouteEntry> hookfn::WithdrawalMasterRoutes() {
  static constexpr RouteEntry kRoutes[] = {
      {"EntnahmStratStammLpl", &EntnahmStratStammLplRoute},
  };
  return kRoutes;
}
