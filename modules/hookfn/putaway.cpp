// Putaway strategies: the storage place of a warehouse a receipt is put
// into. LPZEinlagStrat and LPZEinlagStrat2 walk the free (occupancy "1") and
// occupied ("2") places of the warehouse through index 2 of record type 84
// in the order of the part's strategy and ask CheckLagerplatz for each;
// EinlagerungsStrategie first takes the posting's place or the part's
// master place and reports the batch record and the free capacity as well.
#include <string>

#include "hookfn/storage_places.h"
#include "internal.h"
#include "runlib/fmt.h"
#include "runlib/ini.h"
#include "runlib/svc.h"
#include "stock_internal.h"

using namespace frame::fields;
using namespace hookfn::stock;

namespace {

constexpr long LS = rtype::LAGERSATZ;
constexpr long LP = rtype::LAGERPLATZ;
constexpr long LCV = rtype::TEILLCV;
constexpr long CH = rtype::CHARGE;
constexpr long BW = rtype::LAGERBEWEGUNG;

// Putaway strategy 1 to 3 (2 when outside): the part's field 18, else
// [GENERAL] EinlagStrategie.
long strategyOf(HookRtInstance* inst, const SCString& settings) {
  long s = WholeNumber(FieldTextIfDefined(settings, LCV, 18));
  if (s == 0) {
    if (inst) {
      long v = 0;
      if (inst->GetIni(v, "GENERAL", "EinlagStrategie") == 0) s = v;
    } else {
      SCString v;
      if (IniQueryValue("GENERAL", "EinlagStrategie", v) == 0 && !IsBlank(v)) s = WholeNumber(v);
    }
    if (s == 0) s = 2;
  }
  return (s < 1 || s > 3) ? 2 : s;
}

// The occupancy states a strategy searches, in order.
std::string kindsOf(long strategy) { return strategy == 1 ? "1" : strategy == 2 ? "12" : "21"; }

bool liftAllowed(unsigned long appl) {
  const SCString key = "M" + TrimBlanks(GlobalText("GV_menue", static_cast<long>(appl))) + "-KYR";
  return IniValueIsTrue("VURADI", key.c_str()) != 0;
}

// Free capacity of a place: capacity - used (0 when the place keeps none);
// full when the capacity is used up.
double freeCapacity(const SCString& place, bool& full) {
  full = false;
  const double cap = FieldNumberIfDefined(place, LP, 16);
  if (cap == 0) return 0;
  double free = cap - FieldNumberIfDefined(place, LP, 18);
  if (free <= 0) {
    full = true;
    free = 0;
  }
  return free;
}

enum class Walk { Found, Exhausted, EndOfFile, NothingAtKey, StoreError };

// Walks the places of one occupancy state of the warehouse (index 2: bar
// character blank, state, warehouse) until accept says yes.
template <class Accept>
Walk walkKind(unsigned long appl, const SCString& warehouse, char kind, SCString& place, Accept accept) {
  const long a = static_cast<long>(appl);
  place = KeyRecord(LP, {{11, SCString(std::string(1, kind))}, {1, warehouse}});
  ULONG isn = 0;
  ULONG st = DbsSelect(a, LP, 0, 2, place, isn);
  if (st == dbs::kNotFound) return Walk::NothingAtKey;
  if (st != dbs::kOk && st != dbs::kNextDelivered) {
    SvcSysError(a, static_cast<long>(st));
    return Walk::StoreError;
  }
  for (;;) {
    if (!IsBlank(FieldText(place, LP, 10)) || FieldChar1IfDefined(place, LP, 11) != kind ||
        !SameText(FieldText(place, LP, 1), warehouse))
      return Walk::Exhausted;
    if (accept(place)) return Walk::Found;
    st = DbsFetchNext(a, LP, 0, 2, place, isn);
    if (st == dbs::kEndOfIndex) return Walk::EndOfFile;
    if (st != dbs::kOk && st != dbs::kOutsideRange) {
      SvcSysError(a, static_cast<long>(st));
      return Walk::StoreError;
    }
  }
}

long les(HookRtInstance& inst, long code, const SCString& part, const SCString& warehouse) {
  inst.SetGeneralError(code, "LES", part.c_str(), warehouse.c_str());
  return code;
}

}  // namespace

long LPZEinlagStrat(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& place,
                    const SCString& stockBuf, const SCString& settingsBuf) {
  SCString stock, settings;
  if (!BufRecord(inst, stockBuf, stock) || !BufRecord(inst, settingsBuf, settings)) return 1;
  place = BlankField(LP, 2);
  data.TextB[3] = place;
  SCString part = FieldText(settings, LCV, 1), warehouse = FieldText(stock, LS, 4);
  if (SvcQueryRecordLen(LP) <= 0) return les(inst, 3, part, warehouse);
  const std::string kinds = kindsOf(strategyOf(nullptr, settings));
  SCString rec;
  for (char kind : kinds) {
    const Walk w = walkKind(appl, warehouse, kind, rec, [&](const SCString& r) {
      SCString p = FieldText(r, LP, 2);
      const long rc = CheckLagerplatz(appl, inst, data, warehouse, p, part);
      return rc == 0 || rc == 6;
    });
    if (w == Walk::StoreError) return les(inst, 4, part, warehouse);
    if (w == Walk::Found) {
      place = FieldText(rec, LP, 2);
      data.TextB[3] = place;
      return 0;
    }
  }
  return les(inst, 5, part, warehouse);
}

long LPZEinlagStrat2(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& place,
                     const SCString& stockBuf, const SCString& settingsBuf, SCString& freeOut) {
  SCString stock, settings;
  if (!BufRecord(inst, stockBuf, stock) || !BufRecord(inst, settingsBuf, settings)) return 1;
  const long a = static_cast<long>(appl);
  place = BlankField(LP, 2);
  data.TextB[3] = place;
  SCString part = FieldText(settings, LCV, 1), warehouse = FieldText(stock, LS, 4);
  if (SvcQueryRecordLen(LP) <= 0) return les(inst, 3, part, warehouse);
  const bool lift = liftAllowed(appl);
  double free = 0;
  SCString chosen;
  const SCString master = FieldTextIfDefined(stock, LS, 52);
  if (!IsBlank(master)) {
    SCString rec = KeyRecord(LP, {{1, warehouse}, {2, master}});
    ULONG isn = 0;
    if (DbsSelect(a, LP, 0, 1, rec, isn) == dbs::kOk && IsBlank(FieldText(rec, LP, 10)) &&
        FieldChar1IfDefined(rec, LP, 11) != '3')
      chosen = FieldText(rec, LP, 2);
  }
  if (chosen.IsEmpty()) {
    const std::string kinds = kindsOf(strategyOf(nullptr, settings));
    SCString rec;
    for (char kind : kinds) {
      const Walk w = walkKind(appl, warehouse, kind, rec, [&](const SCString& r) {
        bool full = false;
        free = freeCapacity(r, full);
        SCString p = FieldText(r, LP, 2);
        const long rc = CheckLagerplatz(appl, inst, data, warehouse, p, part);
        const bool passes = (rc == 0 || rc == 6) && (!HasField(LP, 33) || IsBlank(FieldText(r, LP, 33))) &&
                            !(HasField(LP, 34) && FieldChar1IfDefined(r, LP, 34) == '1' && !lift);
        return passes && !full;
      });
      if (w == Walk::Found) {
        chosen = FieldText(rec, LP, 2);
        break;
      }
      if (w == Walk::StoreError) return les(inst, 4, part, warehouse);
      if (w == Walk::NothingAtKey) {
        SvcSysError(a, static_cast<long>(dbs::kNotFound));
        inst.SetGeneralError(7, "LES");
        return 7;
      }
      if (w == Walk::EndOfFile) return les(inst, 5, part, warehouse);
    }
    if (chosen.IsEmpty()) return les(inst, 5, part, warehouse);
  }
  const SCString high = FmtQueryUHigh(DDf(BW, 24));
  if (free > Number(high)) free = Number(high);
  SCString text;
  if (!FormatFor(appl, free, BW, 24, BW, 24, text)) return les(inst, 6, part, warehouse);
  freeOut = text;
  place = chosen;
  data.TextB[3] = chosen;
  return 0;
}

long EinlagerungsStrategie(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& mode,
                           const SCString&, const SCString& settingsBuf, const SCString& stockBuf, SCString& status,
                           SCString& batchBuf, SCString& placeBuf, double& capacity) {
  SCString stock, settings;
  if (!BufRecord(inst, stockBuf, stock) || !BufRecord(inst, settingsBuf, settings)) return 1;
  const long a = static_cast<long>(appl);
  SCString batchRec;
  if (!BufRecord(inst, batchBuf, batchRec)) batchRec = BlankRecord(CH);
  SCString warehouse = FieldText(stock, LS, 4), part = FieldText(settings, LCV, 1), batch, place;
  if (mode == "KONSI") {
    SCString placeRec;
    if (BufRecord(inst, placeBuf, placeRec)) place = FieldText(placeRec, LP, 2);
    batch = FieldText(batchRec, CH, 4);
  } else {
    warehouse = data.TextA[6];
    part = data.TextA[5];
    batch = data.TextB[5];
    place = data.TextB[3];
  }
  status = SCString(std::string(20, ' '));
  data.TextB[3] = BlankField(LP, 2);
  const bool lift = liftAllowed(appl);

  // The tests c to e of a place of the search; free is its free capacity.
  double free = 0;
  auto passes = [&](const SCString& r, bool& full) {
    free = freeCapacity(r, full);
    if (HasField(LP, 33) && !IsBlank(FieldText(r, LP, 33))) return false;
    if (HasField(LP, 34) && FieldChar1IfDefined(r, LP, 34) == '1' && !lift) return false;
    SCString p = FieldText(r, LP, 2);
    return CheckLagerplatz(appl, inst, data, warehouse, p, part) == 0;
  };

  SCString chosen;
  bool named = !IsBlank(place);
  if (!named) place = FieldTextIfDefined(stock, LS, 52);
  if (!IsBlank(place)) {
    SCString rec = KeyRecord(LP, {{1, warehouse}, {2, place}});
    ULONG isn = 0;
    const bool usable = DbsSelect(a, LP, 0, 1, rec, isn) == dbs::kOk && IsBlank(FieldText(rec, LP, 10)) &&
                        FieldChar1IfDefined(rec, LP, 11) != '3';
    if (usable && (!named || mode == "742")) {
      chosen = rec;
    } else if (usable) {
      bool full = false;
      if (passes(rec, full) && !full) chosen = rec;
      else free = 0;
    } else if (named && mode == "742") {
      inst.SetGeneralError(11, "IBU", part.c_str(), batch.c_str(), place.c_str(), warehouse.c_str());
      return 11;
    }
  }
  if (chosen.IsEmpty()) {
    const std::string kinds = kindsOf(strategyOf(&inst, settings));
    for (size_t pass = 0; pass < kinds.size() && chosen.IsEmpty(); ++pass) {
      SCString rec;
      const Walk w = walkKind(appl, warehouse, kinds[pass], rec, [&](const SCString& r) {
        bool full = false;
        return passes(r, full) && !full;
      });
      if (w == Walk::Found) chosen = rec;
      else if (w == Walk::StoreError) {
        inst.SetGeneralError(4, "LES", part.c_str(), warehouse.c_str());
        return 4;
      } else if (w == Walk::NothingAtKey) {
        inst.SetGeneralError(7, "LES");
        return 7;
      }
    }
    if (chosen.IsEmpty()) {
      inst.SetGeneralError(5, "LES", part.c_str(), warehouse.c_str());
      return 5;
    }
  }
  inst.BufSetStringAtPIS(placeBuf.c_str(), 1, -1, chosen);
  data.TextB[3] = FieldText(chosen, LP, 2);
  OverwriteAt(status, 1, "0");
  if (FieldChar1IfDefined(settings, LCV, 2) == '3') {
    batch = BlankField(CH, 4);
    OverwriteAt(batch, 1, "0");
    Put(inst, batchBuf, 4, batch);
    data.TextB[5] = batch;
  }
  if (IsBlank(batch)) {
    OverwriteAt(status, 1, "2");
  } else {
    SCString key = KeyRecord(CH, {{2, part}, {3, warehouse}, {4, batch}});
    ULONG isn = 0;
    if (DbsSelect(a, CH, 0, 1, key, isn) != dbs::kOk)
      OverwriteAt(status, 1, "1");
    else
      inst.BufSetStringAtPIS(batchBuf.c_str(), 1, -1, key);
  }
  const SCString t = FeldwertFormatieren(appl, inst, data, free, BW, 24, SCString(), SCString());
  capacity = Number(t);
  return 0;
}

namespace {
long LPZEinlagStratRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return LPZEinlagStrat(appl, inst, data, s[0], s[1], s[2]);
}
long LPZEinlagStrat2Route(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*,
                          SCString* s) {
  return LPZEinlagStrat2(appl, inst, data, s[0], s[1], s[2], s[3]);
}
long EinlagerungsStrategieRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double* d,
                                SCString* s) {
  return EinlagerungsStrategie(appl, inst, data, s[0], s[1], s[2], s[3], s[4], s[5], s[6], d[0]);
}
}  // namespace

// The script functions of this file, by their names in the function table.
std::span<const hookfn::RouteEntry> hookfn::PutawayRoutes() {
  static constexpr RouteEntry kRoutes[] = {
      {"LPZEinlagStrat", &LPZEinlagStratRoute},
      {"LPZEinlagStrat2", &LPZEinlagStrat2Route},
      {"EinlagerungsStrategie", &EinlagerungsStrategieRoute},
  };
  return kRoutes;
}
