// The posting initialisations of a posting run of a batch-managed part:
// the share of one storage place and batch taken from the run's total
// (TextA[14]) less its running sum (TextB[9]), the check of the part stock,
// batch stock, state sum, storage place and place stock records with their
// keys set in the script's buffers, and the quantity, unit, factor and value
// of the share left in the data object for the postings that follow; the
// variants without record checks (InitBuchungMenge), with the quantities
// kept by the script (InitBuchungZUO, InitBuchungZUO2) and for the reversal
// of a storage-place movement (InitBuchungStorno); and the run switches.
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
constexpr long LB = rtype::LAGERBEWEGUNG;
constexpr long LS = rtype::LAGERSATZ;
constexpr long LP = rtype::LAGERPLATZ;
constexpr long PB = rtype::PLATZBESTAND;
constexpr long CH = rtype::CHARGE;
constexpr long CZ = rtype::CHARGENSTATUS;
constexpr long BW = rtype::PLATZBEWEGUNG;

// The keys of one posting share and the buffers its five records go to.
struct Share {
  SCString part, batch, place, warehouse;
  SCString stockBuf, placeBuf, batchBuf, placeStockBuf, sumBuf;

  long Fail(HookRtInstance& inst, long code, const SCString& extra = SCString()) const {
    inst.SetGeneralError(code, "IBU", part.c_str(), batch.c_str(), place.c_str(), warehouse.c_str(),
                         extra.IsEmpty() ? nullptr : extra.c_str());
    return code;
  }
};

bool buffersExist(HookRtInstance& inst, std::initializer_list<const SCString*> names) {
  SCString rec;
  for (const SCString* n : names)
    if (!BufRecord(inst, *n, rec)) return false;
  return true;
}

// Reads rt by index 1 with these keys; 0 found, `missing` for 10 / 32, 5 for
// any other status (shown first).
long readRecord(unsigned long appl, HookRtInstance& inst, const Share& s, long rt,
                std::initializer_list<std::pair<long, SCString>> keys, long missing, SCString& rec) {
  rec = KeyRecord(rt, keys);
  ULONG isn = 0;
  const ULONG st = DbsSelect(static_cast<long>(appl), rt, 0, 1, rec, isn);
  if (st == dbs::kOk) return 0;
  if (st == dbs::kNextDelivered || st == dbs::kNotFound) return s.Fail(inst, missing);
  SvcSysError(static_cast<long>(appl), static_cast<long>(st));
  return s.Fail(inst, 5);
}

void setKeys(HookRtInstance& inst, const SCString& buf, std::initializer_list<std::pair<long, SCString>> keys) {
  for (const auto& k : keys) Put(inst, buf, k.first, k.second);
}

SCString firstChar(const SCString& rec, long rt, long field) { return SCString(std::string(1, CharAt(FieldText(rec, rt, field), 1))); }

// The switches of the record checks: the reversal lifts some bar tests and
// adds the stock tests of its side.
struct CheckRules {
  bool batchBar = true;
  bool placeBar = true;
  bool stockTest = false;
  double quantity = 0;
  SCString moveQuantity;
};

// The five record checks, in order: part stock, batch stock, state sum,
// storage place, place stock.
long checkRecords(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const Share& s,
                  const CheckRules& rules = {}, SCString* placeStock = nullptr) {
  SCString rec;
  if (long rc = readRecord(appl, inst, s, LS, {{3, s.part}, {4, s.warehouse}}, 6, rec)) return rc;
  const char st = CharAt(FieldText(rec, LS, 1), 1);
  if (st != ' ' && st != 'E' && st != 'L') return s.Fail(inst, 7, firstChar(rec, LS, 1));
  setKeys(inst, s.stockBuf, {{3, s.part}, {4, s.warehouse}});

  if (long rc = readRecord(appl, inst, s, CH, {{2, s.part}, {3, s.warehouse}, {4, s.batch}}, 8, rec)) return rc;
  if (rules.batchBar && CharAt(FieldText(rec, CH, 1), 1) != ' ') return s.Fail(inst, 9, firstChar(rec, CH, 1));
  if (rules.stockTest && FieldNumber(rec, CH, 7) < rules.quantity) {
    inst.SetGeneralError(15, "IBU", (TrimBlanksRight(s.part) + ", " + s.warehouse).c_str(), s.batch.c_str(), s.place.c_str(),
                         FieldText(rec, CH, 7).c_str(), rules.moveQuantity.c_str());
    return 15;
  }
  setKeys(inst, s.batchBuf, {{2, s.part}, {3, s.warehouse}, {4, s.batch}});

  if (long rc = readRecord(appl, inst, s, CZ, {{1, data.TextB[6]}, {2, s.part}, {3, s.warehouse}, {4, s.batch}}, 10,
                           rec))
    return rc;
  setKeys(inst, s.sumBuf, {{1, data.TextB[6]}, {2, s.part}, {3, s.warehouse}, {4, s.batch}});

  if (long rc = readRecord(appl, inst, s, LP, {{1, s.warehouse}, {2, s.place}}, 11, rec)) return rc;
  if (rules.placeBar && CharAt(FieldText(rec, LP, 10), 1) != ' ') return s.Fail(inst, 12, firstChar(rec, LP, 10));
  setKeys(inst, s.placeBuf, {{1, s.warehouse}, {2, s.place}});

  if (long rc = readRecord(appl, inst, s, PB, {{5, s.part}, {3, s.warehouse}, {6, s.batch}, {4, s.place}}, 13, rec))
    return rc;
  if (rules.stockTest && FieldNumber(rec, PB, 7) < rules.quantity) {
    inst.SetGeneralError(16, "IBU", (TrimBlanksRight(s.part) + ", " + s.warehouse).c_str(), s.batch.c_str(), s.place.c_str(),
                         FieldText(rec, PB, 7).c_str(), rules.moveQuantity.c_str());
    return 16;
  }
  setKeys(inst, s.placeStockBuf, {{5, s.part}, {3, s.warehouse}, {6, s.batch}, {4, s.place}});
  if (placeStock) *placeStock = rec;
  return 0;
}

// Negative stock of the warehouse allowed by [BUCHEN] Unter0- or the general
// lock; the override is the caller's.
bool negativeAllowed(const SCString& warehouse) { return UnderZeroAllowed(warehouse); }

// Quantity, unit and factor of the share in the data object (steps shared
// by the initialisations): 4 when the share does not fit, 1 when the factor
// does not.
long shareElements(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const Share& s,
                   const SCString& partRec, double share, SCString* shareText) {
  SCString text;
  if (!FormatFor(appl, share, TS, 15, TS, 15, text)) return s.Fail(inst, 4);
  data.TextA[34] = text;
  data.TextA[35] = text;
  data.TextA[36] = FieldText(partRec, TS, 13);
  if (shareText) *shareText = text;
  if (!FormatFor(appl, 1.0, LB, 29, LB, 29, text)) return 1;
  data.TextA[37] = text;
  return 0;
}

long shareValue(unsigned long appl, HookRtDataMWI& data, double share) {
  double unit = Number(data.TextB[1]);
  if (unit == 0) unit = 1;
  const double value = share == 0 ? 0 : Number(data.TextA[38]) * share / unit;
  SCString text;
  if (!FormatFor(appl, value, TS, 27, TS, 27, text)) return 1;
  data.TextB[2] = text;
  return 0;
}

}  // namespace

long InitBuchungLPZ(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& mode,
                    const SCString& partBuf, const SCString& batch, const SCString& place, const SCString& warehouse,
                    SCString& quantity, SCString& stockBuf, SCString& placeBuf, SCString& batchBuf,
                    SCString& placeStockBuf, SCString& sumBuf, SCString& runningSum, const SCString& negative) {
  if (!buffersExist(inst, {&partBuf, &stockBuf, &placeBuf, &batchBuf, &placeStockBuf, &sumBuf})) return 1;
  SCString partRec;
  BufRecord(inst, partBuf, partRec);
  const bool allowed = negativeAllowed(warehouse) || negative == "J";
  Share s{FieldText(partRec, TS, 3), batch, place, warehouse, stockBuf, placeBuf, batchBuf, placeStockBuf, sumBuf};
  const double requested = Number(quantity);
  double sum = Number(data.TextB[9]);
  const double remaining = Number(data.TextA[14]) - sum;
  data.TextA[5] = s.part;
  data.TextA[7] = warehouse;
  data.TextB[5] = batch;
  data.TextB[4] = place;
  SCString stock;
  if (long rc = checkRecords(appl, inst, data, s, {}, &stock)) return rc;
  const double placeStock = FieldNumber(stock, PB, 7);
  double share = remaining >= requested ? requested : remaining;
  double shortfall = 0;
  if (!allowed) shortfall = std::min(placeStock - share, 0.0);
  if (share <= 0) return s.Fail(inst, 3);
  if (CharAt(mode, 1) != 'D') share = std::max(share + shortfall, 0.0);

  sum += share;
  SCString text;
  if (!FormatFor(appl, sum, TS, 26, TS, 26, text)) return s.Fail(inst, 4);
  data.TextB[9] = text;
  runningSum = text;
  if (long rc = shareElements(appl, inst, data, s, partRec, share, &quantity)) return rc;
  return shareValue(appl, data, share);
}

long InitBuchungMenge(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& partBuf,
                      const SCString& batch, const SCString& place, const SCString& warehouse,
                      const SCString& quantity, SCString& runningSum, const SCString& limitText) {
  SCString partRec;
  if (!BufRecord(inst, partBuf, partRec)) return 1;
  Share s{FieldText(partRec, TS, 3), batch, place, warehouse, {}, {}, {}, {}, {}};
  double requested = Number(quantity);
  double sum = Number(data.TextB[9]);
  double remaining = Number(data.TextA[14]) - sum;
  const double limit = Number(limitText);
  if (limit != 0 && limit < remaining) remaining = limit;
  if (requested == 0) requested = remaining;
  const double share = remaining >= requested ? requested : remaining;
  if (share <= 0) return s.Fail(inst, 3);
  sum += share;
  SCString text;
  if (!FormatFor(appl, sum, TS, 26, TS, 26, text)) return s.Fail(inst, 4);
  data.TextB[9] = text;
  if (!FormatFor(appl, sum, LB, 24, LB, 24, text)) return s.Fail(inst, 4);
  runningSum = text;
  if (long rc = shareElements(appl, inst, data, s, partRec, share, nullptr)) return rc;
  if (long rc = shareValue(appl, data, share)) return rc;
  data.TextA[5] = s.part;
  data.TextA[7] = warehouse;
  data.TextB[5] = batch;
  data.TextB[4] = place;
  return 0;
}

long InitBuchungZUO2(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& partBuf,
                     const SCString& batch, const SCString& place, const SCString& warehouse, double total,
                     double& runningSum, double& quantity, SCString& stockBuf, SCString& placeBuf,
                     SCString& batchBuf, SCString& placeStockBuf, SCString& sumBuf) {
  if (!buffersExist(inst, {&partBuf, &stockBuf, &placeBuf, &batchBuf, &placeStockBuf, &sumBuf})) return 1;
  SCString partRec;
  BufRecord(inst, partBuf, partRec);
  Share s{FieldText(partRec, TS, 3), batch, place, warehouse, stockBuf, placeBuf, batchBuf, placeStockBuf, sumBuf};
  const SCString menu = MenuCode(appl);
  double share = total - runningSum;
  if (share >= quantity) share = quantity;
  quantity = share;
  if (share <= 0) {
    if (share == 0 && (menu == "454" || menu == "463" || menu == "43A" || menu == "45B")) return 0;
    return s.Fail(inst, 3);
  }
  runningSum += share;
  data.TextA[5] = s.part;
  data.TextA[7] = warehouse;
  data.TextB[5] = batch;
  data.TextB[4] = place;
  return checkRecords(appl, inst, data, s);
}

long InitBuchungZUO(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& partBuf,
                    const SCString& batch, const SCString& place, const SCString& warehouse, const SCString& total,
                    SCString& runningSum, SCString& quantity, SCString& stockBuf, SCString& placeBuf,
                    SCString& batchBuf, SCString& placeStockBuf, SCString& sumBuf) {
  double sum = Number(runningSum), q = Number(quantity);
  const long rc = InitBuchungZUO2(appl, inst, data, partBuf, batch, place, warehouse, Number(total), sum, q, stockBuf,
                                  placeBuf, batchBuf, placeStockBuf, sumBuf);
  runningSum = FeldwertFormatieren(appl, inst, data, sum, TS, 26, "", "");
  quantity = FeldwertFormatieren(appl, inst, data, q, TS, 26, "", "");
  return rc;
}

long InitBuchungStorno(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& partBuf,
                       const SCString& moveBuf, SCString& stockBuf, SCString& placeBuf, SCString& batchBuf,
                       SCString& placeStockBuf, SCString& sumBuf, SCString& runningSum) {
  if (!buffersExist(inst, {&partBuf, &moveBuf, &stockBuf, &placeBuf, &batchBuf, &placeStockBuf, &sumBuf})) return 1;
  SCString partRec, move, placeStockRec;
  BufRecord(inst, partBuf, partRec);
  BufRecord(inst, moveBuf, move);
  BufRecord(inst, placeStockBuf, placeStockRec);
  const SCString menu = MenuCode(appl);
  Share s{FieldText(move, BW, 4), FieldText(move, BW, 5), {}, {}, stockBuf, placeBuf, batchBuf, placeStockBuf, sumBuf};
  const char kind = CharAt(FieldText(move, BW, 12), 1);
  if (kind == '2') {
    s.warehouse = FieldText(move, BW, 14);
    s.place = FieldText(move, BW, 15);
  } else if (kind == '3') {
    s.warehouse = FieldText(move, BW, 18);
    s.place = FieldText(move, BW, 19);
  } else {
    s.place = IsBlank(FieldText(move, BW, 15)) ? FieldText(move, BW, 19) : FieldText(move, BW, 15);
    s.warehouse = IsBlank(FieldText(move, BW, 14)) ? FieldText(move, BW, 18) : FieldText(move, BW, 14);
    return s.Fail(inst, 17);
  }
  const bool allowed = negativeAllowed(s.warehouse) || menu == "535";
  data.TextB[6] = FieldText(move, BW, 2);
  if (menu == "535" && FieldText(placeStockRec, PB, 1) != FieldText(move, BW, 2))
    data.TextB[6] = FieldText(placeStockRec, PB, 1);
  const double q = FieldNumber(move, BW, 39);
  if (q <= 0) return s.Fail(inst, 3);

  SCString text;
  if (!FormatFor(appl, Number(data.TextB[9]) + q, TS, 26, TS, 26, text)) return s.Fail(inst, 4);
  data.TextB[9] = text;
  runningSum = text;
  if (long rc = shareElements(appl, inst, data, s, partRec, q, nullptr)) return rc;
  if (FormatFor(appl, FieldNumber(move, BW, 10) / q, TS, 22, TS, 22, text)) data.TextA[38] = text;

  data.TextA[5] = s.part;
  data.TextA[7] = s.warehouse;
  data.TextB[5] = s.batch;
  data.TextB[4] = s.place;
  CheckRules rules;
  rules.batchBar = menu != "742";
  rules.placeBar = ApplGlobal(appl, "GV_KYR_LPZ_Status") != "Ok";
  rules.stockTest = kind == '2' && !allowed;
  rules.quantity = q;
  rules.moveQuantity = FieldText(move, BW, 39);
  if (long rc = checkRecords(appl, inst, data, s, rules)) return rc;
  Put(inst, moveBuf, 37, GlobalTextOrProcess("GV_termin", static_cast<long>(appl)));
  return 0;
}

// ---------------------------------------------------------------- run switches

long SetBuchMngIntern(unsigned long, HookRtInstance&, HookRtDataMWI& data, const SCString& text, SCString& former) {
  former = data.TextA[14];
  data.TextA[14] = text;
  return 0;
}

long ResetBuchMngIntern(unsigned long, HookRtInstance&, HookRtDataMWI& data, const SCString& text) {
  data.TextA[14] = text;
  return 0;
}

long ResetBewMngInternSum(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& former) {
  former = data.TextB[9];
  SCString text;
  if (!FormatFor(appl, 0, TS, 26, TS, 26, text)) {
    inst.SetGeneralError(3, "RIS");
    return 3;
  }
  data.TextB[9] = text;
  return 0;
}

long SetBewMngInternSum(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& text) {
  SCString formatted;
  if (!FormatFor(appl, Number(text), TS, 26, TS, 26, formatted)) {
    inst.SetGeneralError(3, "RIS");
    return 3;
  }
  data.TextB[9] = formatted;
  return 0;
}

long SetCharge(unsigned long, HookRtInstance&, HookRtDataMWI& data, SCString& text) {
  data.TextB[5] = text;
  return 0;
}

// ---------------------------------------------------------------- routes

namespace {

long InitBuchungLPZRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return InitBuchungLPZ(appl, inst, data, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8], s[9], s[10], s[11],
                        s[12]);
}
long InitBuchungMengeRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*,
                           SCString* s) {
  return InitBuchungMenge(appl, inst, data, s[0], s[1], s[2], s[3], s[4], s[5], s[6]);
}
long InitBuchungZUORoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return InitBuchungZUO(appl, inst, data, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8], s[9], s[10], s[11]);
}
long InitBuchungZUO2Route(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double* d,
                          SCString* s) {
  return InitBuchungZUO2(appl, inst, data, s[0], s[1], s[2], s[3], d[0], d[1], d[2], s[4], s[5], s[6], s[7], s[8]);
}
long InitBuchungStornoRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*,
                            SCString* s) {
  return InitBuchungStorno(appl, inst, data, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]);
}
long SetBuchMngInternRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*,
                           SCString* s) {
  return SetBuchMngIntern(appl, inst, data, s[0], s[1]);
}
long ResetBuchMngInternRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*,
                             SCString* s) {
  return ResetBuchMngIntern(appl, inst, data, s[0]);
}
long ResetBewMngInternSumRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*,
                               SCString* s) {
  return ResetBewMngInternSum(appl, inst, data, s[0]);
}
long SetBewMngInternSumRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*,
                             SCString* s) {
  return SetBewMngInternSum(appl, inst, data, s[0]);
}
long SetChargeRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return SetCharge(appl, inst, data, s[0]);
}

}  // namespace

std::span<const hookfn::RouteEntry> hookfn::PostingInitRoutes() {
  static constexpr RouteEntry kRoutes[] = {
      {"InitBuchungLPZ", &InitBuchungLPZRoute},
      {"InitBuchungMenge", &InitBuchungMengeRoute},
      {"InitBuchungZUO", &InitBuchungZUORoute},
      {"InitBuchungZUO2", &InitBuchungZUO2Route},
      {"InitBuchungStorno", &InitBuchungStornoRoute},
      {"SetBuchMngIntern", &SetBuchMngInternRoute},
      {"ResetBuchMngIntern", &ResetBuchMngInternRoute},
      {"ResetBewMngInternSum", &ResetBewMngInternSumRoute},
      {"SetBewMngInternSum", &SetBewMngInternSumRoute},
      {"SetCharge", &SetChargeRoute},
  };
  return kRoutes;
}
