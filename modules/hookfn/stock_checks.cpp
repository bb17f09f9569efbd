// Judging a stock issue (PruefeUnter0, Fehlbedarf) and keeping the part's
// reorder-level message (record type 36, NachrAusgabe).
#include <cmath>
#include <string>

#include "frame/fields.h"
#include "hookfn/statistics.h"
#include "internal.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/fmt.h"
#include "runlib/ini.h"
#include "stats_util.h"

using namespace frame::fields;
using namespace hookfn::stat;

long PruefeUnter0(unsigned long, HookRtInstance& inst, HookRtDataMWI& data, const SCString& partBuf,
                  const SCString& stockBuf, double& quantity) {
  SCString part, stock, kind, warehouse;
  if (!BufRecord(inst, partBuf, part) || !BufRecord(inst, stockBuf, stock) || !BufText(inst, partBuf, 1, kind) ||
      !BufText(inst, stockBuf, 4, warehouse))
    return 1;
  data.UnterNullMenge = 0;
  quantity = 0;
  if (kind == "P") return 0;
  double total = 0, inWarehouse = 0;
  if (inst.BufQueryField(partBuf.c_str(), 30, total) != 0 || inst.BufQueryField(stockBuf.c_str(), 8, inWarehouse) != 0)
    return 1;
  const double q = Number(data.TextA[14]);
  data.UnterNullMenge = q;
  quantity = q;
  const bool generalRule = MidClipped(GlobalText("GV_mwi"), 1, 1) == MidClipped(GlobalText("GV_abfrtab"), 1, 1);
  if (total - q < 0 && generalRule) return 0;
  if (inWarehouse - q < 0) {
    bool exists = false;
    const SCString key = "Unter0-" + TrimBlanksRight(warehouse);
    bool allowed = IniValueIsTrue("BUCHEN", key.c_str(), exists) != 0;
    if (!exists && generalRule) return 0;
    if (exists && !allowed) return 0;
  }
  data.UnterNullMenge = 0;
  quantity = 0;
  return 0;
}

long Fehlbedarf(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString&, const SCString& kind,
                const SCString& partBuf, const SCString& partExtraBuf, const SCString& stockBuf) {
  double q = Number(data.TextA[14]);
  if (TrimBlanksRight(kind) == "ZU") q = -q;
  double stock, reference;
  if (MidClipped(GlobalText("GV_mwi"), 2, 1) == "L") {
    stock = BufNum(inst, stockBuf, 8);
    reference = BufNum(inst, stockBuf, 7);
  } else {
    stock = BufNum(inst, partBuf, 30);
    reference = BufNum(inst, partExtraBuf, 23);
  }
  double shortage = 0;
  if (stock < reference) shortage = stock + q > reference ? reference - stock : q;
  SCString text;
  EASvcFormatValue defaults;
  Format(appl, shortage, DDf(rtype::TEILESTAMM, 30), DDl(rtype::TEILESTAMM, 30), text, defaults.lModus);
  data.TextA[32] = text;
  return 0;
}

namespace {

bool oneOf(const std::string& s, std::initializer_list<const char*> list) {
  for (const char* x : list)
    if (s == x) return true;
  return false;
}

}  // namespace

long NachrAusgabe(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& kindArg,
                  const SCString& text, const SCString& partBuf, const SCString& purchaseBuf,
                  const SCString& stockBuf) {
  SCString part, purchase, stock;
  if (!BufRecord(inst, partBuf, part) || !BufRecord(inst, purchaseBuf, purchase) || !BufRecord(inst, stockBuf, stock))
    return 1;
  const long a = static_cast<long>(appl);
  const SCString abfrtab = GlobalText("GV_abfrtab");
  const SCString mwi = GlobalText("GV_mwi");
  const SCString modul = GlobalText("GV_modul", a);
  const SCString menue = GlobalText("GV_menue", a);
  const SCString bukennz = GlobalText("GV_bukennz");
  SCString today;
  GVdatumLesen(appl, today);
  const SCString partNo = FieldTextIfDefined(part, rtype::TEILESTAMM, 3);
  const SCString warehouse = FieldTextIfDefined(stock, rtype::LAGERSATZ, 4);
  const std::string c8 = data.TextA[8].str(), c9 = data.TextA[9].str();
  auto fail = [&](long code) {
    inst.SetGeneralError(code, "NA", partNo.c_str(), warehouse.c_str(), c8.c_str(), c9.c_str());
    return code;
  };
  const long recLen = SvcQueryRecordLen(rtype::DISPOINDEX);
  if (recLen <= 0) return fail(4);
  std::string kind = kindArg.str();
  if (!oneOf(kind, {"AB", "ZU", "UE", "KO", "SA", "SZ"})) return fail(3);
  if (MidClipped(mwi, 4, 1) != MidClipped(abfrtab, 2, 1)) return 0;
  if (TrimBlanksRight(FieldTextIfDefined(part, rtype::TEILESTAMM, 14)) != "V") return 0;

  double q = Number(data.TextA[14]);
  if (kind == "SZ" && q < 0) {
    kind = "SA";
    q = -q;
  }
  const bool perWarehouse = MidClipped(mwi, 2, 1) == "L";
  const double S = perWarehouse ? FieldNumberIfDefined(stock, rtype::LAGERSATZ, 8)
                                 : FieldNumberIfDefined(part, rtype::TEILESTAMM, 30);
  const double L = perWarehouse ? FieldNumberIfDefined(stock, rtype::LAGERSATZ, 6)
                                 : FieldNumberIfDefined(purchase, rtype::TEILEDISPO, 22);
  double N = S;
  if (kind == "AB" || kind == "SZ") N = S - q;
  else if (kind == "ZU" || kind == "SA") N = S + q;
  else if (kind == "KO") {
    N = S + q;
    kind = q > 0 ? "ZU" : "AB";
    q = std::fabs(q);
  }

  enum { Delete, Count, Create } action;
  if (kind == "UE") action = Delete;
  else if (L == 0) return 0;
  else if (L > S && N >= L) action = Delete;
  else if (L > S && N < L) action = Count;
  else if (S >= L && N < L) action = Create;
  else return 0;

  // The first message of the part and warehouse by key 1 (field 6 blank).
  SCString rec(static_cast<size_t>(recLen), ' ');
  PutFieldIfDefined(rec, rtype::DISPOINDEX, 3, "1");
  PutFieldIfDefined(rec, rtype::DISPOINDEX, 4, MidClipped(partNo, 1, 25));
  PutFieldIfDefined(rec, rtype::DISPOINDEX, 5, MidClipped(warehouse, 1, 3));
  PutFieldIfDefined(rec, rtype::DISPOINDEX, 6, "        ");
  ULONG isn = 0;
  ULONG st = DbsSelect(a, rtype::DISPOINDEX, 0, 1, rec, isn);
  const bool matches =
      (st == dbs::kOk || st == dbs::kNextDelivered) &&
      FieldTextIfDefined(rec, rtype::DISPOINDEX, 3) == FitLeft("1", DDl(rtype::DISPOINDEX, 3, 1)) &&
      FieldTextIfDefined(rec, rtype::DISPOINDEX, 4) == FitLeft(partNo, DDl(rtype::DISPOINDEX, 4, 1)) &&
      FieldTextIfDefined(rec, rtype::DISPOINDEX, 5) == FitLeft(warehouse, DDl(rtype::DISPOINDEX, 5, 1));

  if (action == Delete) {
    if (!matches) return 0;
    if (DbsLockSelected(a, rtype::DISPOINDEX, 1, 1, rec, isn) != dbs::kOk) return 0;
    DbsDelete(a, rtype::DISPOINDEX, rec, isn);  // 19 and 30 (already gone) count as done; others leave it
    return 0;
  }
  if (action == Count) {
    if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound) return 0;
    if (matches) {
      if (!IsBlank(FieldTextIfDefined(rec, rtype::DISPOINDEX, 1))) return 0;  // handled messages are not counted
      if (DbsLockSelected(a, rtype::DISPOINDEX, 1, 1, rec, isn) != dbs::kOk) return 0;
      PutFieldIfDefined(rec, rtype::DISPOINDEX, 2, today);
      double counter = FieldNumberIfDefined(rec, rtype::DISPOINDEX, 14) + ((kind == "AB" || kind == "SZ") ? 1 : -1);
      if (counter <= 0) counter = 1;
      PutNumber(appl, rtype::DISPOINDEX, rec, 14, counter, rtype::DISPOINDEX, 14);
      DbsUpdate(a, rtype::DISPOINDEX, rec, isn, 0);
      return 0;
    }
    // No message yet although the stock was already below the level.
  } else if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound) {
    return 0;
  }

  // Create, or refresh the message found.
  const bool refresh = matches;
  if (refresh) {
    if (DbsLockSelected(a, rtype::DISPOINDEX, 1, 1, rec, isn) != dbs::kOk) return 0;
  } else {
    rec = SCString(static_cast<size_t>(recLen), ' ');
  }
  SCString& r = rec;
  PutFieldIfDefined(r, rtype::DISPOINDEX, 2, today);
  PutFieldIfDefined(r, rtype::DISPOINDEX, 3, "1");
  PutFieldIfDefined(r, rtype::DISPOINDEX, 8, FitLeft(modul, 3) + FitLeft(menue, 3));
  PutFieldIfDefined(r, rtype::DISPOINDEX, 9, text);
  PutFieldIfDefined(r, rtype::DISPOINDEX, 10, data.TextA[0]);
  PutFieldIfDefined(r, rtype::DISPOINDEX, 11, data.TextA[1]);
  PutNumber(appl, rtype::DISPOINDEX, r, 14, 1, rtype::DISPOINDEX, 14);
  double factor = 1;
  const SCString stockUnitField = FieldTextIfDefined(part, rtype::TEILESTAMM, 13);
  if (FieldNumberIfDefined(purchase, rtype::TEILEDISPO, 8) != 0) {
    PutFieldIfDefined(r, rtype::DISPOINDEX, 16, FieldTextIfDefined(purchase, rtype::TEILEDISPO, 8));
    PutFieldIfDefined(r, rtype::DISPOINDEX, 17, FieldTextIfDefined(purchase, rtype::TEILEDISPO, 7));
    const SCString su = UpperAscii(FitLeft(stockUnitField, DDl(rtype::EINHEITUMR, 1, 1)));
    const SCString ou =
        UpperAscii(FitLeft(FieldTextIfDefined(purchase, rtype::TEILEDISPO, 7), DDl(rtype::EINHEITUMR, 2, 1)));
    if (su != ou) {
      double f3 = 1, num = 0, den = 0;
      long rc = MEUmrechnungLesen(appl, TrimBlanksRight(su), TrimBlanksRight(ou), partNo, f3, num, den);
      if (rc == -1) return 0;
      if (rc == 0) factor = num / den;
      else PutFieldIfDefined(r, rtype::DISPOINDEX, 17, stockUnitField);
    } else {
      PutFieldIfDefined(r, rtype::DISPOINDEX, 17, stockUnitField);
    }
  } else {
    if (!PutNumber(appl, rtype::DISPOINDEX, r, 16, q, rtype::TEILESTAMM, 15)) return 0;
    PutFieldIfDefined(r, rtype::DISPOINDEX, 17, stockUnitField);
  }
  if (!PutNumber(appl, rtype::DISPOINDEX, r, 18, factor, rtype::LAGERBEWEGUNG, 29)) return 0;
  PutFieldIfDefined(r, rtype::DISPOINDEX, 19, stockUnitField);
  const SCString code = FieldTextIfDefined(part, rtype::TEILESTAMM, 53) == FitLeft("1", DDl(rtype::TEILESTAMM, 53, 1))
                            ? MidClipped(bukennz, 12, 1)
                            : MidClipped(bukennz, 13, 1);
  PutFieldIfDefined(r, rtype::DISPOINDEX, 15, code);
  if (refresh) {
    DbsUpdate(a, rtype::DISPOINDEX, rec, isn, 0);
    return 0;
  }
  PutFieldIfDefined(r, rtype::DISPOINDEX, 4, partNo);
  PutFieldIfDefined(r, rtype::DISPOINDEX, 5, warehouse);
  PutFieldIfDefined(r, rtype::DISPOINDEX, 6, "00000000");
  PutFieldIfDefined(r, rtype::DISPOINDEX, 12, data.TextA[29]);
  if (code == MidClipped(bukennz, 12, 1))
    PutFieldIfDefined(r, rtype::DISPOINDEX, 20, FieldTextIfDefined(part, rtype::TEILESTAMM, 21));
  PutFieldIfDefined(r, rtype::DISPOINDEX, 21, data.TextA[22]);
  // A message under the second key is overwritten rather than doubled.
  SCString copy = rec;
  ULONG isn2 = 0;
  st = DbsSelect(a, rtype::DISPOINDEX, 0, 2, copy, isn2);
  if (st == dbs::kNextDelivered || st == dbs::kNotFound) {
    DbsInsert(a, rtype::DISPOINDEX, rec, isn2, 0);
  } else if (st == dbs::kOk) {
    if (DbsLockSelected(a, rtype::DISPOINDEX, 1, 2, copy, isn2) != dbs::kOk) return 0;
    DbsUpdate(a, rtype::DISPOINDEX, rec, isn2, 0);
  }
  return 0;
}

namespace {
long PruefeUnter0Route(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double* d, SCString* s) {
  return PruefeUnter0(appl, inst, data, s[0], s[1], d[0]);
}
long FehlbedarfRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return Fehlbedarf(appl, inst, data, s[0], s[1], s[2], s[3], s[4]);
}
long NachrAusgabeRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return NachrAusgabe(appl, inst, data, s[0], s[1], s[2], s[3], s[4]);
}
}  // namespace

// The script functions of this file, by their names in the function table.
std::span<const hookfn::RouteEntry> hookfn::StockCheckRoutes() {
  static constexpr RouteEntry kRoutes[] = {
      {"PruefeUnter0", &PruefeUnter0Route},
      {"Fehlbedarf", &FehlbedarfRoute},
      {"NachrAusgabe", &NachrAusgabeRoute},
  };
  return kRoutes;
}
