// Purchasing statistics (record type 136): StatistikEKA finds or creates the
// record of month, statistics part and statistics supplier, re-expresses the
// part's stored totals when its units changed, and posts a receipt, return
// delivery or value correction into it.
#include <string>

#include "frame/fields.h"
#include "hookfn/statistics.h"
#include "internal.h"
#include "runlib/dd.h"
#include "stats_util.h"

using namespace frame::fields;
using namespace hookfn::stat;

namespace {

// A failed buffer operation: general error with its code, area "KYR".
struct BufferFailure {
  long code;
};

// Everything the two record computations share.
struct EkaPosting {
  unsigned long appl;
  HookRtInstance& inst;
  HookRtDataMWI& data;
  const char* stat;          // statistics buffer
  SCString supplier;         // supplier record in use
  SCString part;             // part master in use
  SCString extra;            // record 27 in use
  SCString statPart;
  SCString G, K;             // stock unit, purchase unit (upper case)
  double Z = 1;              // numerator / denominator of G -> K
  double priceUnit = 1;
  long S = 1;                // -1 reversal
  std::string kind;          // "WE", "RU", "WK"
  long partMode = 1;
  long netOfReturns = 0;     // [EKA] LiefStatRLinDP
  bool partReplaced = false;
  bool supplierReplaced = false;
  long supplierSwitch = 1;
};

void check(long rc) {
  if (rc != 0) throw BufferFailure{rc};
}

double readNum(EkaPosting& p, long field, bool required) {
  double v = 0;
  long rc = p.inst.BufQueryField(p.stat, field, v);
  if (required) check(rc);
  return rc == 0 ? v : 0;
}

void writeNum(EkaPosting& p, long field, double v) { p.inst.BufSetField(p.stat, field, v); }

// The fields every computed record carries: supplier field 40, field 13 of
// record 27, price unit, units and factor.
void setUnits(EkaPosting& p) {
  check(p.inst.BufSetField(p.stat, 4, FieldTextIfDefined(p.supplier, rtype::LIEFERANT, 40)));
  check(p.inst.BufSetField(p.stat, 5, FieldTextIfDefined(p.extra, rtype::TEILEDISPO, 13)));
  check(p.inst.BufSetField(p.stat, 11, p.priceUnit));
  check(p.inst.BufSetField(p.stat, 12, p.K));
  check(p.inst.BufSetField(p.stat, 13, p.G));
  check(p.inst.BufSetField(p.stat, 14, p.Z));
}

void averagePrice(EkaPosting& p) {
  double a = readNum(p, 6, false), b = readNum(p, 7, false);
  if (p.netOfReturns == 1) {
    a -= readNum(p, 18, false);
    b -= readNum(p, 19, false);
  }
  if (a != 0 && b != 0) writeNum(p, 10, b / a * p.priceUnit);
}

void weight(EkaPosting& p, bool required) {
  writeNum(p, 16, readNum(p, 6, required) * p.Z * FieldNumberIfDefined(p.part, rtype::TEILESTAMM, 24));
}

// Unit conversion lookup for the statistics part: 0, or the result code.
long conversion(EkaPosting& p, const SCString& from, const SCString& to, double& factor) {
  double f3 = 1, num = 0, den = 0;
  long rc = MEUmrechnungLesen(p.appl, from, to, p.statPart, f3, num, den);
  if (rc == 10 || rc == 32) {
    p.inst.SetGeneralError(11, "SEKA", p.statPart.c_str(), p.G.c_str(), to.c_str());
    return 11;
  }
  if (rc != 0) {
    p.inst.SetGeneralError(6, "SEKA", p.statPart.c_str());
    return 6;
  }
  factor = num / den;
  return 0;
}

// Brings every stored record of the statistics part into the part's current
// units when they were computed in other units.
long reExpress(EkaPosting& p) {
  long reclen = SvcQueryRecordLen(rtype::EKSTATISTIK);
  check(p.inst.BufAssignStringAtPIS(p.stat, SCString(static_cast<size_t>(reclen), ' '), 1, -1));
  check(p.inst.BufSetField(p.stat, 2, p.statPart));
  long status = 0;
  check(p.inst.SelectBuffer(p.stat, 4, status, 0));
  SCString f2;
  BufText(p.inst, p.stat, 2, f2);
  if (status == dbs::kNotFound || TrimBlanksRight(f2) != p.statPart) return 0;
  SCString J, F;
  BufText(p.inst, p.stat, 12, J);
  BufText(p.inst, p.stat, 13, F);
  J = UpperAscii(TrimBlanksRight(J));
  F = UpperAscii(TrimBlanksRight(F));
  if (F == p.G && J == p.K) return 0;
  double L = 1, V = 1;
  if (J != p.K) {
    long rc = 0;
    if (F == J) {
      if (F != p.G) rc = conversion(p, p.G, F, L);
    } else if (F == p.G) {
      L = readNum(p, 14, false);
    } else if (F == p.K && p.G == J) {
      L = 1;
    } else {
      rc = conversion(p, p.G, J, L);
    }
    if (rc != 0) return rc;
    if (p.G != p.K) V = p.Z;
  }
  double factor = V != 0 ? L / V : 1;
  for (;;) {
    check(p.inst.LockBuffer(p.stat, 0, 0));
    setUnits(p);
    if (factor != 1) {
      for (long f : {6L, 8L, 18L}) {
        double v = readNum(p, f, false);
        if (v != 0) writeNum(p, f, v * factor);
      }
    }
    averagePrice(p);
    weight(p, false);
    check(p.inst.UpdateBuffer(p.stat));
    check(p.inst.FetchNextBuffer(p.stat, 4, status, 0));
    if (status != dbs::kOk && status != dbs::kOutsideRange) break;
    BufText(p.inst, p.stat, 2, f2);
    if (TrimBlanksRight(f2) != p.statPart) break;
  }
  return 0;
}

// Posts the movement into the locked record of its month.
void post(EkaPosting& p, const SCString& dispo) {
  const HookRtDataMWI& d = p.data;
  auto ctx = [&](int i) { return Number(d.TextA[i]); };
  setUnits(p);
  double extraCosts = d.NumA[2] + d.NumA[4] + d.NumA[5];
  double A = p.kind == "WK" ? -ctx(31) : (ctx(19) + extraCosts) * p.S;
  double received = ctx(15);
  double settledQty = received - ctx(17);
  // A posting without a received quantity settles no value per unit.
  double B = received != 0 ? A / received * settledQty : 0;
  long qtyField = p.kind == "WE" ? 6 : (p.kind == "RU" ? 18 : 0);
  if (qtyField) {
    double q;
    if (UpperAscii(TrimBlanksRight(d.TextA[10])) == p.K || p.partMode == 2) q = p.S * ctx(16);
    else if (p.K == p.G) q = p.S * ctx(14);
    // Z is stock units per purchase unit (the weight multiplies by it), so a
    // stock quantity is divided by it to count in purchase units.
    else q = ctx(14) / p.Z * p.S;
    writeNum(p, qtyField, readNum(p, qtyField, true) + q);
  }
  long valField = p.kind == "RU" ? 19 : 7;
  writeNum(p, valField, readNum(p, valField, true) + A);
  if (qtyField)
    writeNum(p, 8, readNum(p, 8, false) + settledQty * FieldNumberIfDefined(dispo, rtype::DISPOSATZ, 34) / p.Z * p.S);
  writeNum(p, 9, readNum(p, 9, false) + B);
  averagePrice(p);
  writeNum(p, 15, readNum(p, 15, true) + extraCosts * p.S);
  weight(p, true);
  long countField = p.kind == "WE" ? 17 : (p.kind == "RU" ? 20 : 0);
  if (countField) {
    long count = static_cast<long>(readNum(p, countField, true)) + p.S;
    if (count < 9999) writeNum(p, countField, static_cast<double>(count));
  }
  if (p.partReplaced) check(p.inst.BufSetField(p.stat, 22, p.partMode));
  if (p.supplierReplaced) check(p.inst.BufSetField(p.stat, 23, p.supplierSwitch));
}

// Reads record rt whose key field keyField is key into a work buffer; false
// when there is none.
bool readWork(HookRtInstance& inst, const char* name, long rt, long keyField, const SCString& key, SCString& rec) {
  check(inst.CreateBuffer(name, rt));
  long status = 0;
  long rc = inst.BufSetField(name, keyField, key);
  if (rc == 0) rc = inst.SelectBuffer(name, 1, status, 0);
  if (rc == 0 && status == dbs::kOk) BufRecord(inst, name, rec);
  inst.RemoveBuffer(name);
  check(rc);
  return status == dbs::kOk;
}

long StatistikEKAImpl(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& kindArg,
                      const SCString& source, const SCString& supplierBuf, const SCString& partBuf,
                      const SCString& partExtraBuf, const SCString& partPurchaseBuf,
                      const SCString& supplierSwitchBuf, const SCString& dispoBuf, const SCString& partSwitchBuf,
                      SCString& movementBuf, SCString& statBuf, long& posted) {
  EkaPosting p{appl, inst, data, statBuf.c_str()};
  SCString purchase, scratch;
  if (!BufRecord(inst, partBuf, p.part) || !BufRecord(inst, statBuf, scratch) ||
      !BufRecord(inst, supplierBuf, p.supplier) || !BufRecord(inst, partBuf, p.part) ||
      !BufRecord(inst, partExtraBuf, p.extra) || !BufRecord(inst, partPurchaseBuf, purchase))
    return 1;
  std::string kind = kindArg.str();
  if (kind.size() < 3) kind.resize(3, ' ');
  std::string marks;
  {
    SCString m;
    check(inst.BufQueryField(movementBuf.c_str(), 50, m));
    marks = m.str();
  }
  bool reversal = kind[2] == 'S';
  if (reversal && (marks.size() < 3 || marks[2] == ' ')) return 0;  // never posted
  p.S = reversal ? -1 : 1;
  std::string k2 = kind.substr(0, 2);
  bool unitUpdate = false;
  if (k2 == "WK" || k2 == "RU" || k2 == "WE") p.kind = k2;
  else if (kind.substr(0, 3) == "UPM") unitUpdate = true;
  else {
    inst.SetGeneralError(8, "SEKA", kindArg.c_str());
    return 8;
  }

  const SCString ctxSupplier = TrimBlanksRight(data.TextA[21]);
  const SCString ctxPart = TrimBlanksRight(data.TextA[5]);
  SCString statSupplier, month, dispo, movement;
  if (!unitUpdate) {
    if (!BufRecord(inst, dispoBuf, dispo) || !BufRecord(inst, movementBuf, movement)) return 1;
    month = MidClipped(data.TextA[29], 1, 6);
    long partSwitch = 0;
    SCString sw, statPartText;
    if (source == "P") {
      if (!BufRecord(inst, supplierSwitchBuf, scratch)) return 1;
      BufText(inst, supplierSwitchBuf, 62, sw);
      p.supplierSwitch = static_cast<long>(Number(MidClipped(sw, 1, 1)));
      BufText(inst, supplierSwitchBuf, 63, statSupplier);
      if (!BufRecord(inst, partSwitchBuf, scratch)) return 1;
      BufText(inst, partSwitchBuf, 65, sw);
      partSwitch = static_cast<long>(Number(MidClipped(sw, 1, 1)));
      BufText(inst, partSwitchBuf, 66, statPartText);
    } else {
      p.supplierSwitch =
          static_cast<long>(Number(MidClipped(FieldTextIfDefined(p.supplier, rtype::LIEFERANT, 71), 1, 1)));
      statSupplier = FieldTextIfDefined(p.supplier, rtype::LIEFERANT, 72);
      partSwitch = static_cast<long>(Number(MidClipped(FieldTextIfDefined(purchase, rtype::TEILEEINKAUF, 31), 1, 1)));
      statPartText = FieldTextIfDefined(purchase, rtype::TEILEEINKAUF, 32);
    }
    p.statPart = statPartText;
    if (p.kind == "WK" || reversal) month = MidClipped(FieldTextIfDefined(movement, rtype::LAGERBEWEGUNG, 2), 1, 6);
    if (p.supplierSwitch == 9) {
      p.supplierSwitch = 1;
      inst.GetIni(p.supplierSwitch, "EKA", "LiefStat");
    }
    if (p.supplierSwitch == 0) return 0;
    p.supplierSwitch = 1;
    if (partSwitch == 9) {
      partSwitch = 1;
      inst.GetIni(partSwitch, "EKA", "Statistik");
    }
    if (partSwitch == 0) return 0;
    p.partMode = (partSwitch == 1 || partSwitch == 2) ? partSwitch : 1;
  }
  inst.GetIni(p.netOfReturns, "EKA", "LiefStatRLinDP");
  statSupplier = IsBlank(statSupplier) ? ctxSupplier : TrimBlanksRight(statSupplier);
  p.statPart = IsBlank(p.statPart) ? ctxPart : TrimBlanksRight(p.statPart);
  if (unitUpdate) {
    statSupplier = ctxSupplier;
    p.statPart = ctxPart;
  }

  if (!unitUpdate && statSupplier != ctxSupplier) {
    if (!readWork(inst, "StaLieferant", rtype::LIEFERANT, 3, statSupplier, p.supplier)) {
      inst.SetGeneralError(3, "SEKA", statSupplier.c_str(), ctxSupplier.c_str());
      return 3;
    }
    p.supplierReplaced = true;
  }
  const SCString G0 = UpperAscii(TrimBlanksRight(FieldTextIfDefined(p.part, rtype::TEILESTAMM, 13)));
  const SCString K0 = UpperAscii(TrimBlanksRight(FieldTextIfDefined(p.extra, rtype::TEILEDISPO, 7)));
  if (!unitUpdate && p.statPart != ctxPart) {
    if (!readWork(inst, "StaTss6", rtype::TEILESTAMM, 3, p.statPart, p.part)) {
      inst.SetGeneralError(4, "SEKA", p.statPart.c_str(), ctxPart.c_str());
      return 4;
    }
    if (!readWork(inst, "StaTssMwi", rtype::TEILEDISPO, 1, p.statPart, p.extra)) {
      inst.SetGeneralError(5, "SEKA", p.statPart.c_str(), ctxPart.c_str());
      return 5;
    }
    p.partReplaced = true;
  }

  // Units of the statistics part.
  p.priceUnit = FieldNumberIfDefined(p.part, rtype::TEILESTAMM, 23);
  p.G = UpperAscii(TrimBlanksRight(FieldTextIfDefined(p.part, rtype::TEILESTAMM, 13)));
  p.K = UpperAscii(TrimBlanksRight(FieldTextIfDefined(p.extra, rtype::TEILEDISPO, 7)));
  p.Z = 1;
  auto lookup = [&](const SCString& from, const SCString& to, const SCString& forPart, double& f3,
                    double& factor) -> long {
    double num = 0, den = 0;
    f3 = 1;
    long rc = MEUmrechnungLesen(appl, from, to, forPart, f3, num, den);
    if (rc == 10 || rc == 32) {
      inst.SetGeneralError(7, "SEKA", forPart.c_str(), from.c_str(), to.c_str());
      return 7;
    }
    if (rc != 0) {
      inst.SetGeneralError(6, "SEKA", forPart.c_str());
      return 6;
    }
    factor = num / den;
    return 0;
  };
  if (p.G != p.K) {
    double f3 = 1;
    if (long rc = lookup(p.G, p.K, p.statPart, f3, p.Z)) return rc;
    p.priceUnit = f3;
  }
  if (p.priceUnit < 1) p.priceUnit = 1;
  if (!(p.partReplaced && p.partMode == 2)) {
    if (p.G != G0 || p.K != K0) {
      inst.SetGeneralError(9, "SEKA", p.statPart.c_str(), ctxPart.c_str());
      return 9;
    }
    if (G0 != K0) {
      double f3 = 1, factor = 1;
      if (long rc = lookup(G0, K0, ctxPart, f3, factor)) return rc;
      if (f3 < 1) f3 = 1;
      if (factor != p.Z || f3 != p.priceUnit) {
        inst.SetGeneralError(10, "SEKA", p.statPart.c_str(), ctxPart.c_str());
        return 10;
      }
    }
  }

  if (long rc = reExpress(p)) return rc;
  if (unitUpdate) return 0;

  // Find or create the record of month, part and supplier.
  const char* st = p.stat;
  check(
      inst.BufAssignStringAtPIS(st, SCString(static_cast<size_t>(SvcQueryRecordLen(rtype::EKSTATISTIK)), ' '), 1, -1));
  check(inst.BufSetField(st, 1, month));
  check(inst.BufSetField(st, 2, p.statPart));
  check(inst.BufSetField(st, 3, statSupplier));
  check(inst.SaveBuffer(st));
  long status = 0;
  check(inst.SelectBuffer(st, 4, status, 0));
  if (status != dbs::kOk) {
    check(inst.RestoreBuffer(st));
    check(inst.BufSetField(st, 12, p.K));
    check(inst.BufSetField(st, 13, p.G));
    check(inst.InsertBuffer(st));
    check(inst.SelectBuffer(st, 4, status, 0));
    check(status);
  }
  check(inst.LockBuffer(st, 0, 0));
  post(p, dispo);

  std::string m = marks;
  if (m.size() < 3) m.resize(3, ' ');
  m[2] = 'E';
  check(inst.BufSetField(movementBuf.c_str(), 50, SCString(m)));
  posted = 1;
  return 0;
}

}  // namespace

long StatistikEKA(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& kind,
                  const SCString& source, const SCString& supplierBuf, const SCString& partBuf,
                  const SCString& partExtraBuf, const SCString& partPurchaseBuf, const SCString& supplierSwitchBuf,
                  const SCString& dispoBuf, const SCString& partSwitchBuf, SCString& movementBuf, SCString& statBuf,
                  long& posted) {
  posted = 0;
  try {
    return StatistikEKAImpl(appl, inst, data, kind, source, supplierBuf, partBuf, partExtraBuf, partPurchaseBuf,
                            supplierSwitchBuf, dispoBuf, partSwitchBuf, movementBuf, statBuf, posted);
  } catch (const BufferFailure& f) {
    inst.SetGeneralError(f.code, "KYR");
    return f.code;
  }
}

namespace {
long StatistikEKARoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long* l, double*,
                       SCString* s) {
  return StatistikEKA(appl, inst, data, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8], s[9], s[10], l[0]);
}
}  // namespace

// The script functions of this file, by their names in the function table.
std::span<const hookfn::RouteEntry> hookfn::PurchaseStatisticsRoutes() {
  static constexpr RouteEntry kRoutes[] = {
      {"StatistikEKA", &StatistikEKARoute},
  };
  return kRoutes;
}
