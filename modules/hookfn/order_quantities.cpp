// Order quantities of the part stock: the production-order (FA), purchase
// (BB), RB and customer-order (KA) quantities of the part (record type 6
// fields 31-34) and of its warehouse stock (24 fields 9-12), lowered when an
// order position is served and raised again by the reversals. Only the
// purchase-order issue of a position in another warehouse touches the store
// (through the temporary buffer "Dispolager").
#include <string>

#include "hookfn/part_stock.h"
#include "internal.h"
#include "stock_internal.h"

using namespace frame::fields;
using namespace hookfn::stock;

namespace {

constexpr long TS = rtype::TEILESTAMM;
constexpr long LS = rtype::LAGERSATZ;
constexpr long DS = rtype::DISPOSATZ;

double orOne(double v) { return v == 0 ? 1 : v; }

// What every member reads first: the part, the stock and the dispo buffer,
// the part number, the warehouse of the stock buffer and the order-position
// text (dispo fields 9 and 11).
struct Posting {
  SCString part, warehouse, position, dispoRec;
  double factor = 1;
};

bool readPosting(HookRtInstance& inst, const SCString& partBuf, const SCString& stockBuf, const SCString& dispoBuf,
                 Posting& p) {
  SCString partRec, stockRec;
  if (!BufRecord(inst, partBuf, partRec) || !BufRecord(inst, stockBuf, stockRec) ||
      !BufRecord(inst, dispoBuf, p.dispoRec))
    return false;
  if (!Text(inst, partBuf, 3, p.part) || !Text(inst, stockBuf, 4, p.warehouse)) return false;
  p.position = FieldTextIfDefined(p.dispoRec, DS, 9) + FieldTextIfDefined(p.dispoRec, DS, 11);
  p.factor = orOne(FieldNumberIfDefined(p.dispoRec, DS, 34));
  return true;
}

long fail(HookRtInstance& inst, const Posting& p, const SCString& warehouse) {
  inst.SetGeneralError(3, "TSSDB", p.position.c_str(), p.part.c_str(), warehouse.c_str());
  return 3;
}

// new = f(old) for the part's field and then for the stock buffer's field,
// each formatted in the quantity format; 1 when a field cannot be read, 3
// when a value does not fit.
template <class F>
long postBoth(unsigned long appl, HookRtInstance& inst, const Posting& p, const SCString& partBuf, long partField,
              const SCString& stockBuf, long stockField, F newValue) {
  double old = 0;
  if (!Num(inst, partBuf, partField, old)) return 1;
  SCString text;
  if (!FormatFor(appl, newValue(old), TS, 26, TS, partField, text)) return fail(inst, p, p.warehouse);
  Put(inst, partBuf, partField, text);
  if (!Num(inst, stockBuf, stockField, old)) return 1;
  if (!FormatFor(appl, newValue(old), TS, 26, LS, stockField, text)) return fail(inst, p, p.warehouse);
  Put(inst, stockBuf, stockField, text);
  return 0;
}

// The FA and RB issue: N = X - A (- R x F when S), or X - (B + R) x F for a
// negative R, never below 0.
long reservedIssue(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& partBuf,
                   const SCString& stockBuf, const SCString& secondStockBuf, const SCString& dispoBuf,
                   long partField, long stockField) {
  Posting p;
  if (!readPosting(inst, partBuf, stockBuf, dispoBuf, p)) return 1;
  SCString second;
  const SCString& target = BufRecord(inst, secondStockBuf, second) ? secondStockBuf : stockBuf;
  const double R = Number(data.TextA[23]), A = Number(data.TextA[27]), B = Number(data.TextA[28]);
  const bool S = data.PosErledigt == 1;
  auto lower = [&](double X) {
    double N;
    if (R >= 0) {
      N = X - A;
      if (S) N -= R * p.factor;
    } else {
      const double T = B + R;
      N = T > 0 ? X - T * p.factor : X;
    }
    return N < 0 ? 0 : N;
  };
  return postBoth(appl, inst, p, partBuf, partField, target, stockField, lower);
}

// The stock buffer a KA or BB posting changes: the second one when it exists
// (and, with otherWarehouseOnly, holds another warehouse).
SCString chosenStock(HookRtInstance& inst, const SCString& stockBuf, const SCString& secondStockBuf,
                     const Posting& p, bool otherWarehouseOnly) {
  SCString second;
  if (!BufRecord(inst, secondStockBuf, second)) return stockBuf;
  if (!otherWarehouseOnly) return secondStockBuf;
  SCString wh;
  Text(inst, secondStockBuf, 4, wh);
  return SameText(wh, p.warehouse) ? stockBuf : secondStockBuf;
}

// Received r and open o (both in stock units, o at least 0): the amount an
// order issue takes off.
double issueAmount(const HookRtDataMWI& data, double received, double factor) {
  double o = Number(data.TextA[23]) * factor;
  if (o < 0) o = 0;
  double r = received;
  if (r > o) r = o;
  return data.PosErledigt == 1 ? o : r;
}

}  // namespace

long TSSFAAbgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& partBuf, SCString& stockBuf,
                 SCString& secondStockBuf, const SCString& dispoBuf) {
  return reservedIssue(appl, inst, data, partBuf, stockBuf, secondStockBuf, dispoBuf, 31, 9);
}

long TSSRBAbgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& partBuf, SCString& stockBuf,
                 SCString& secondStockBuf, const SCString& dispoBuf) {
  return reservedIssue(appl, inst, data, partBuf, stockBuf, secondStockBuf, dispoBuf, 33, 11);
}

long TSSBBAbgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& partBuf, SCString& stockBuf,
                 const SCString& dispoBuf) {
  Posting p;
  if (!readPosting(inst, partBuf, stockBuf, dispoBuf, p)) return 1;
  const SCString dispoWarehouse = FieldTextIfDefined(p.dispoRec, DS, 8);
  double old = 0;
  if (!Num(inst, partBuf, 32, old)) return 1;
  const double amount = issueAmount(data, Number(data.TextA[15]) * p.factor, p.factor);
  auto lower = [&](double x) { return x - amount < 0 ? 0 : x - amount; };
  SCString text;
  if (!FormatFor(appl, lower(old), TS, 26, TS, 32, text)) return fail(inst, p, dispoWarehouse);
  Put(inst, partBuf, 32, text);

  if (SameText(dispoWarehouse, p.warehouse)) {
    if (!Num(inst, stockBuf, 10, old)) return 1;
    if (!FormatFor(appl, lower(old), TS, 26, LS, 10, text)) return fail(inst, p, dispoWarehouse);
    Put(inst, stockBuf, 10, text);
    return 0;
  }
  // The stock record of the position's warehouse, read and locked through a
  // temporary buffer; on every failure the buffer and its lock are released.
  const char* tmp = "Dispolager";
  long rc = inst.CreateBuffer(tmp, LS, 0, 1);
  if (rc != 0) return rc;
  bool locked = false;
  auto release = [&](long code) {
    if (locked) inst.UnlockBuffer(tmp);
    inst.RemoveBuffer(tmp);
    return code;
  };
  inst.BufSetField(tmp, 3, p.part);
  inst.BufSetField(tmp, 4, dispoWarehouse);
  long isn = 0;
  rc = inst.SelectBuffer(tmp, 1, isn, 1);
  if (rc != 0) return release(rc);
  rc = inst.LockBuffer(tmp, 1, 0);
  if (rc != 0) return release(rc);
  locked = true;
  if (!Num(inst, tmp, 10, old)) return release(1);
  if (!FormatFor(appl, lower(old), TS, 26, LS, 10, text)) {
    release(0);
    return fail(inst, p, dispoWarehouse);
  }
  inst.BufSetField(tmp, 10, text);
  rc = inst.UpdateBuffer(tmp);
  if (rc != 0) return release(rc);
  locked = false;
  inst.UnlockBuffer(tmp);
  return inst.RemoveBuffer(tmp);
}

long TSSKAAbgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& partBuf, SCString& stockBuf,
                 SCString& secondStockBuf, const SCString& dispoBuf) {
  Posting p;
  if (!readPosting(inst, partBuf, stockBuf, dispoBuf, p)) return 1;
  const SCString target = chosenStock(inst, stockBuf, secondStockBuf, p, true);
  const double amount = issueAmount(data, Number(data.TextA[14]), p.factor);
  return postBoth(appl, inst, p, partBuf, 34, target, 12,
                  [&](double x) { return x - amount < 0 ? 0 : x - amount; });
}

long TSSStornoBBAbgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& partBuf,
                       SCString& stockBuf, SCString& secondStockBuf, const SCString& dispoBuf,
                       const SCString& fifthBuf) {
  Posting p;
  SCString fifth;
  if (!readPosting(inst, partBuf, stockBuf, dispoBuf, p) || !BufRecord(inst, fifthBuf, fifth)) return 1;
  const SCString target = chosenStock(inst, stockBuf, secondStockBuf, p, true);
  double amount = Number(data.TextA[15]) * p.factor;
  const double open = Number(data.TextA[23]) * p.factor;
  if (open < 0 || FieldChar1IfDefined(p.dispoRec, DS, 1) == 'E') amount += open;
  return postBoth(appl, inst, p, partBuf, 32, target, 10, [&](double x) { return (x < 0 ? 0 : x) + amount; });
}

namespace {

long raiseAgain(unsigned long appl, HookRtInstance& inst, const SCString& partBuf, const SCString& stockBuf,
                const SCString& secondStockBuf, long partField, long stockField, double amount, const Posting& p) {
  const SCString target = chosenStock(inst, stockBuf, secondStockBuf, p, false);
  return postBoth(appl, inst, p, partBuf, partField, target, stockField,
                  [&](double x) { return x + amount < 0 ? 0 : x + amount; });
}

}  // namespace

long TSSStornoFAAbgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& partBuf,
                       SCString& stockBuf, SCString& secondStockBuf, const SCString& dispoBuf,
                       const SCString& fifthBuf) {
  Posting p;
  SCString fifth;
  if (!readPosting(inst, partBuf, stockBuf, dispoBuf, p) || !BufRecord(inst, fifthBuf, fifth)) return 1;
  return raiseAgain(appl, inst, partBuf, stockBuf, secondStockBuf, 31, 9,
                    Number(data.TextA[14]), p);
}

long TSSStornoRBAbgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& partBuf,
                       SCString& stockBuf, SCString& secondStockBuf, const SCString& dispoBuf,
                       const SCString& fifthBuf) {
  Posting p;
  SCString fifth;
  if (!readPosting(inst, partBuf, stockBuf, dispoBuf, p) || !BufRecord(inst, fifthBuf, fifth)) return 1;
  return raiseAgain(appl, inst, partBuf, stockBuf, secondStockBuf, 33, 11,
                    Number(data.TextA[14]), p);
}

long TSSStornoKAAbgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& partBuf,
                       SCString& stockBuf, SCString& secondStockBuf, const SCString& dispoBuf,
                       const SCString& fifthBuf, const SCString& rest) {
  Posting p;
  SCString fifth;
  if (!readPosting(inst, partBuf, stockBuf, dispoBuf, p) || !BufRecord(inst, fifthBuf, fifth)) return 1;
  const double amount = rest == "REST" ? Number(data.TextA[23]) * p.factor : Number(data.TextA[14]);
  return raiseAgain(appl, inst, partBuf, stockBuf, secondStockBuf, 34, 12, amount, p);
}

namespace {
long TSSFAAbgangRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return TSSFAAbgang(appl, inst, data, s[0], s[1], s[2], s[3]);
}
long TSSFRBAbgangRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return TSSRBAbgang(appl, inst, data, s[0], s[1], s[2], s[3]);
}
long TSSBBAbgangRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return TSSBBAbgang(appl, inst, data, s[0], s[1], s[2]);
}
long TSSKAAbgangRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return TSSKAAbgang(appl, inst, data, s[0], s[1], s[2], s[3]);
}
long TSSStornoBBAbgangRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*,
                            SCString* s) {
  return TSSStornoBBAbgang(appl, inst, data, s[0], s[1], s[2], s[3], s[4]);
}
long TSSStornoFAAbgangRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*,
                            SCString* s) {
  return TSSStornoFAAbgang(appl, inst, data, s[0], s[1], s[2], s[3], s[4]);
}
long TSSStornoRBAbgangRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*,
                            SCString* s) {
  return TSSStornoRBAbgang(appl, inst, data, s[0], s[1], s[2], s[3], s[4]);
}
long TSSStornoKAAbgangRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*,
                            SCString* s) {
  return TSSStornoKAAbgang(appl, inst, data, s[0], s[1], s[2], s[3], s[4], s[5]);
}
}  // namespace

// The script functions of this file, by their names in the function table.
std::span<const hookfn::RouteEntry> hookfn::OrderQuantityRoutes() {
  static constexpr RouteEntry kRoutes[] = {
      {"TSSFAAbgang", &TSSFAAbgangRoute},
      {"TSSFRBAbgang", &TSSFRBAbgangRoute},
      {"TSSBBAbgang", &TSSBBAbgangRoute},
      {"TSSKAAbgang", &TSSKAAbgangRoute},
      {"TSSStornoBBAbgang", &TSSStornoBBAbgangRoute},
      {"TSSStornoFAAbgang", &TSSStornoFAAbgangRoute},
      {"TSSStornoRBAbgang", &TSSStornoRBAbgangRoute},
      {"TSSStornoKAAbgang", &TSSStornoKAAbgangRoute},
  };
  return kRoutes;
}
