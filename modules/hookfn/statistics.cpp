// Movement statistics (record type 32): Statistik and its ten posting rules,
// and the part's purchase data after a receipt (StatistikMWI).
#include <cmath>
#include <string>

#include "frame/fields.h"
#include "hookfn/statistics.h"
#include "internal.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/svc.h"
#include "stats_util.h"

using namespace frame::fields;
using namespace hookfn::stat;

namespace {

// Everything the posting rules of one statistics record work with.
struct StatPosting {
  unsigned long appl;
  HookRtInstance& inst;
  HookRtDataMWI& data;
  SCString& rec;              // the statistics record in hand
  double& q;                  // the movement quantity, shared by the rules of this record
  bool isNew;                 // the record was not read from the store
  const SCString& partNo;  // for error reports
  const SCString& warehouse;
  const SCString& movement;
  const std::string& partnerKind;
  const SCString& dispo;
  const SCString& dueDispo;
  long level;
  const SCString& part;
  const SCString& stock;
};

long formatError(StatPosting& p) {
  p.inst.SetGeneralError(7, "STAT", p.partNo.c_str(), p.warehouse.c_str());
  return 7;
}

// field += delta, formatted in the dictionary format of (fmtRt, fmtField).
bool add(StatPosting& p, long field, double delta, long fmtRt, long fmtField) {
  return PutNumber(p.appl, rtype::STATISTIK, p.rec, field, FieldNumberIfDefined(p.rec, rtype::STATISTIK, field) + delta,
                   fmtRt, fmtField);
}

// The stock the record's level refers to: the warehouse's on levels 2 and 4,
// the part's over all warehouses on levels 1 and 3.
SCString stockText(const StatPosting& p) {
  return (p.level == 2 || p.level == 4) ? FieldTextIfDefined(p.stock, rtype::LAGERSATZ, 8)
                                        : FieldTextIfDefined(p.part, rtype::TEILESTAMM, 30);
}

// Rule 1: receipt quantity (field 7).
long StatZugangsmengeBuchen(StatPosting& p, long v) {
  if ((v == 3 || v == 4) && p.q < 0) return 0;
  double x = (v == 2 || v == 4) ? -p.q : p.q;
  if (!add(p, 7, x, rtype::TEILESTAMM, 26)) return formatError(p);
  // The opening stock of a new period excludes this receipt.
  if (p.isNew && !add(p, 21, -x, rtype::TEILESTAMM, 26)) return formatError(p);
  return 0;
}

// Rules 2 and 4: valued receipt (fields 8, 9) and valued issue (11, 12).
long valued(StatPosting& p, long v, bool issue) {
  if (v < 1 || v > 6) return 0;
  double value = Number(p.data.TextA[19]);
  if (value == 0 && (v == 1 || v == 2 || v == 5 || v == 6)) return 0;
  if (v >= 4 && (issue ? p.q > 0 : p.q < 0)) return 0;
  bool mismatch = false;
  if (v >= 3) {
    double m33 = FieldNumberIfDefined(p.movement, rtype::LAGERBEWEGUNG, 33);
    if (m33 == 0 && value != 0) mismatch = true;
    if (m33 != 0 && value == 0) {
      mismatch = true;
      if (p.q > 0) p.q = -p.q;
    }
  }
  long qtyField = issue ? 11 : 8;
  long valField = issue ? 12 : 9;
  if (v == 1 || v == 2 || v == 4 || v == 6 || mismatch) {
    bool negate = issue ? (v == 2 || v == 4) : (v == 2 || v == 6);
    if (!add(p, qtyField, negate ? -p.q : p.q, rtype::TEILESTAMM, 26)) return formatError(p);
  }
  const double* n = p.data.NumA;
  double r = value + n[1] + n[3] + n[2] + n[4] + n[5];
  if (DDFeldVorhanden(rtype::LAGERBEWEGUNG, 61)) r += n[0] * (issue ? Number(p.data.TextA[14]) : p.q);
  double stored = FieldNumberIfDefined(p.rec, rtype::STATISTIK, valField);
  double nv = stored;
  if (v == 2 || v == 6) nv = stored - r;
  else if (v == 3 || v == 5) nv = stored - Number(p.data.TextA[31]);
  else nv = stored + r;
  if (FieldNumberIfDefined(p.rec, rtype::STATISTIK, qtyField) == 0) nv = 0;
  if (!PutNumber(p.appl, rtype::STATISTIK, p.rec, valField, nv, rtype::TEILESTAMM, 27)) return formatError(p);
  return 0;
}

long StatZugangBewertetBuchen(StatPosting& p, long v) { return valued(p, v, false); }
long StatAbgangBewertetBuchen(StatPosting& p, long v) { return valued(p, v, true); }

// The warehouses whose customer issues are not inventory-relevant: INI
// [INVENTUR] LAGEREXKL, a comma list (quotes allowed).
bool excludedWarehouse(StatPosting& p) {
  SCString list;
  p.inst.GetIni(list, "INVENTUR", "LAGEREXKL");
  SCString wrapped("(" + list.str() + ")");
  const SCString wh = TrimBlanksRight(p.warehouse);
  long pos = 0;
  for (int guard = 0; guard < 10000; ++guard) {
    SCString arg = wrapped.XprArgument(pos).Unwrap('"');
    const SCString a = TrimBlanks(arg);
    if (a.IsEmpty()) break;
    if (a == wh) return true;
  }
  return false;
}

// Rule 3: issue quantity (fields 10, 27, 21).
long StatAbgangsmengeBuchen(StatPosting& p, long v) {
  if ((v == 3 || v == 4) && p.q > 0) return 0;
  double x = (v == 2 || v == 3) ? -p.q : p.q;
  if (!add(p, 10, x, rtype::TEILESTAMM, 26)) return formatError(p);
  if (p.partnerKind == "K" && !excludedWarehouse(p)) {
    add(p, 27, x, rtype::STATISTIK, 27);  // a value that does not fit leaves field 27 as it was
  }
  // The opening stock of a new period includes this issue.
  if (p.isNew && !add(p, 21, x, rtype::TEILESTAMM, 26)) return formatError(p);
  return 0;
}

// Rule 5: deviation from the due date (fields 13, 14, 15).
long StatTerminabweichungBuchen(StatPosting& p, long) {
  if (Number(FieldTextIfDefined(p.dispo, rtype::DISPOSATZ, 2)) >= 40) return 0;
  const SCString& posted = p.data.TextA[29];
  double p6 = Number(MidClipped(posted, 3, 6));
  if (p6 == 0 || p6 == 999999) return 0;
  SCString a;
  if (!DateAnalysis(p.appl, posted, a)) {
    p.inst.SetGeneralError(8, "STAT", p.partNo.c_str(), p.warehouse.c_str());
    return 8;
  }
  double due6 = Number(MidClipped(FieldTextIfDefined(p.dueDispo, rtype::DISPOSATZ, 30), 1, 6));
  if (due6 == 0 || due6 == 999999) return 0;
  SCString b;
  if (!DateAnalysis(p.appl, FieldTextIfDefined(p.dueDispo, rtype::DISPOSATZ, 29), b)) {
    p.inst.SetGeneralError(8, "STAT", p.partNo.c_str(), p.warehouse.c_str());
    return 8;
  }
  double d = Number(MidClipped(a, 1, 6)) - Number(MidClipped(b, 1, 6));
  if (d == 0) return 0;
  if (!add(p, 13, d, rtype::TEILESTAMM, 29) || !add(p, 14, p.q, rtype::TEILESTAMM, 26)) return formatError(p);
  SCString count;
  if (!Format(p.appl, FieldNumberIfDefined(p.rec, rtype::STATISTIK, 15) + 1, "N4   ", DDl(rtype::STATISTIK, 15, 1),
              count))
    return formatError(p);
  PutFieldRightIfDefined(p.rec, rtype::STATISTIK, 15, count);
  return 0;
}

// Rule 6: additional quantity (field 16).
long StatZusatzmengeBuchen(StatPosting& p, long v) {
  if (!add(p, 16, v == 2 ? -p.q : p.q, rtype::TEILESTAMM, 15)) return formatError(p);
  return 0;
}

// Rule 7: posting count and value (fields 17, 18).
long StatAnzahlWertBuchen(StatPosting& p, long) {
  double w = Number(p.data.TextA[32]);
  if (w == 0) return 0;
  if (!add(p, 18, w, rtype::TEILESTAMM, 26)) return formatError(p);
  add(p, 17, 1, rtype::STATISTIK, 17);  // a count that does not fit stays as it was
  return 0;
}

// Rule 8: quantity and additional value (fields 20, 19).
long StatMengeZusatzwertBuchen(StatPosting& p, long v) {
  double z = Number(p.data.TextA[25]);
  if (!add(p, 20, v == 2 ? -p.q : p.q, rtype::TEILESTAMM, 26)) return formatError(p);
  if (!add(p, 19, v == 2 ? -z : z, rtype::TEILESTAMM, 26)) return formatError(p);
  return 0;
}

// Rule 9: opening stock (field 21).
long StatAnfangsbestandBuchen(StatPosting& p, long v) {
  if (v == 2) {
    if (!add(p, 21, -p.q, rtype::TEILESTAMM, 26)) return formatError(p);
    return 0;
  }
  PutFieldRightIfDefined(p.rec, rtype::STATISTIK, 21, stockText(p));
  return 0;
}

// Rule 10: closing stock (field 22).
long StatEndbestandBuchen(StatPosting& p, long v) {
  if (v == 2 || v == 3) {
    if (!add(p, 22, v == 2 ? -p.q : p.q, rtype::TEILESTAMM, 26)) return formatError(p);
    return 0;
  }
  PutFieldRightIfDefined(p.rec, rtype::STATISTIK, 22, stockText(p));
  return 0;
}

using Rule = long (*)(StatPosting&, long);
const Rule kRules[10] = {StatZugangsmengeBuchen,   StatZugangBewertetBuchen, StatAbgangsmengeBuchen,
                         StatAbgangBewertetBuchen, StatTerminabweichungBuchen, StatZusatzmengeBuchen,
                         StatAnzahlWertBuchen,     StatMengeZusatzwertBuchen, StatAnfangsbestandBuchen,
                         StatEndbestandBuchen};

// A statistics record of the level and period with its key and the values
// it starts with (StatSatzVorbelegen).
void StatSatzVorbelegen(SCString& rec, const SCString& date, const SCString& part, const SCString& stock,
                        char periodCode, long level, const std::string& partnerKind, HookRtDataMWI& data) {
  rec = SCString(static_cast<size_t>(rec.GetLength()), ' ');
  PutFieldIfDefined(rec, rtype::STATISTIK, 1, MidClipped(date, 7, 4));
  SCString period = "00";
  if (periodCode == '1') period = MidClipped(date, 20, 2);
  else if (periodCode == '2') period = MidClipped(date, 11, 2);
  else if (periodCode == '3') period = "0" + MidClipped(date, 59, 1);
  PutFieldIfDefined(rec, rtype::STATISTIK, 2, period);
  PutFieldIfDefined(rec, rtype::STATISTIK, 3, FieldTextIfDefined(part, rtype::TEILESTAMM, 3));
  if (level == 2 || level == 4)
    PutFieldIfDefined(rec, rtype::STATISTIK, 4, FieldTextIfDefined(stock, rtype::LAGERSATZ, 4));
  PutFieldRightIfDefined(rec, rtype::STATISTIK, 21,
                         (level == 2 || level == 4) ? FieldTextIfDefined(stock, rtype::LAGERSATZ, 8)
                                                    : FieldTextIfDefined(part, rtype::TEILESTAMM, 30));
  PutFieldIfDefined(rec, rtype::STATISTIK, 24, std::to_string(level));
  PutFieldIfDefined(rec, rtype::STATISTIK, 25, FieldTextIfDefined(part, rtype::TEILESTAMM, 13));
  PutFieldRightIfDefined(rec, rtype::STATISTIK, 26, FieldTextIfDefined(part, rtype::TEILESTAMM, 23));
  if (level == 3 || level == 4) {
    if (partnerKind == "K") {
      PutFieldIfDefined(rec, rtype::STATISTIK, 5, "1");
      PutFieldIfDefined(rec, rtype::STATISTIK, 6, data.TextA[20]);
    } else if (partnerKind == "L") {
      PutFieldIfDefined(rec, rtype::STATISTIK, 5, "0");
      PutFieldIfDefined(rec, rtype::STATISTIK, 6, data.TextA[21]);
    }
  }
}

}  // namespace

long Statistik(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& control,
               const SCString& partnerKindArg, const SCString& correctionArg, const SCString& partBuf,
               const SCString& partExtraBuf, const SCString& stockBuf, const SCString& movementBuf,
               const SCString& dispoBuf, const SCString& dueDispoBuf) {
  SCString part, extra, stock, movement, dispo, dueDispo;
  if (!BufRecord(inst, partBuf, part) || !BufRecord(inst, partExtraBuf, extra) || !BufRecord(inst, stockBuf, stock) ||
      !BufRecord(inst, movementBuf, movement) || !BufRecord(inst, dispoBuf, dispo) ||
      !BufRecord(inst, dueDispoBuf, dueDispo))
    return 1;
  const SCString mwistat = GlobalText("GV_mwistat1");
  const SCString partNo = FieldTextIfDefined(part, rtype::TEILESTAMM, 3);
  const SCString warehouse = FieldTextIfDefined(stock, rtype::LAGERSATZ, 4);
  auto fail = [&](long code) {
    inst.SetGeneralError(code, "STAT", partNo.c_str(), warehouse.c_str());
    return code;
  };
  long recLen = SvcQueryRecordLen(rtype::STATISTIK);
  if (recLen <= 0) return fail(5);
  std::string ctrl = control.str();
  if (ctrl.size() == 11 && ctrl[10] == 'S') ctrl.resize(10);
  if (ctrl.size() != 10) return fail(3);

  long level = static_cast<long>(FieldNumberIfDefined(extra, rtype::TEILEDISPO, 12));
  if (level <= 0) return 0;
  if (level > 4) level = 4;  // the highest level there is
  if (Number(ctrl) == 0) return 0;

  const std::string partnerKind = partnerKindArg.str();
  const std::string correctionFlag = correctionArg.str();
  if (partnerKind != " " && partnerKind != "K" && partnerKind != "L") return fail(4);
  if (correctionFlag != " " && correctionFlag != "K") return fail(4);
  bool partner = (partnerKind == "K" && !IsBlank(data.TextA[20])) ||
                 (partnerKind == "L" && !IsBlank(data.TextA[21]));
  bool correction = correctionFlag == "K";
  if (correction) level = 4;
  if (!partner) {
    if (level == 4) level = 2;
    else if (level == 3) level = 1;
  }
  const long startLevel = level;

  // Period kind: 1 week, 2 month, 3 quarter, 4 year only; any other setting
  // posts the year record only, so it is never posted twice.
  char periodCode = CharAt(mwistat, 38);
  if (periodCode < '1' || periodCode > '4') periodCode = '4';

  const SCString date = correction ? FieldTextIfDefined(movement, rtype::LAGERBEWEGUNG, 2) : data.TextA[29];
  SCString analysis;
  if (!DateAnalysis(appl, date, analysis)) return fail(8);

  if (DDFeldVorhanden(rtype::LAGERBEWEGUNG, 61)) {
    double priceUnit = FieldNumberIfDefined(part, rtype::TEILESTAMM, 23);
    data.NumA[0] = FieldNumberIfDefined(movement, rtype::LAGERBEWEGUNG, 61) / (priceUnit == 0 ? 1 : priceUnit);
  }

  const long passes = periodCode == '4' ? 1 : 2;
  const double quantity = Number(data.TextA[14]);
  const long a = static_cast<long>(appl);
  SCString rec(static_cast<size_t>(recLen), ' ');
  for (;;) {
    for (long pass = 1; pass <= passes; ++pass) {
      auto build = [&] {
        StatSatzVorbelegen(rec, analysis, part, stock, periodCode, level, partnerKind, data);
        if (pass == 2) PutFieldIfDefined(rec, rtype::STATISTIK, 2, "00");
      };
      build();
      ULONG isn = 0;
      ULONG st = DbsSelect(a, rtype::STATISTIK, 0, 1, rec, isn);
      if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound) {
        SvcSysError(a, static_cast<long>(st));
        return fail(6);
      }
      if (st != dbs::kOk) {
        // A correction only changes records that exist; neither the period
        // nor the year record of this level is created.
        if (correction) break;
        build();
        isn = 0;
      } else {
        st = DbsLockSelected(a, rtype::STATISTIK, 1, 1, rec, isn);
        if (st != dbs::kOk) {
          SvcSysError(a, static_cast<long>(st));
          return fail(6);
        }
      }
      // Every record gets the same posting: the rules start from the
      // movement quantity again for each record.
      double q = quantity;
      StatPosting p{appl,      inst,        data,  rec,      q,        isn == 0, partNo, warehouse,
                    movement,  partnerKind, dispo, dueDispo,  level,    part,     stock};
      for (size_t k = 0; k < 10; ++k) {
        long v = ctrl[k] >= '0' && ctrl[k] <= '9' ? ctrl[k] - '0' : 0;
        if (v == 0) continue;
        long rc = kRules[k](p, v);
        if (rc != 0) return rc;
      }
      st = isn != 0 ? DbsUpdate(a, rtype::STATISTIK, rec, isn, 0) : DbsInsert(a, rtype::STATISTIK, rec, isn, 0);
      if (st != dbs::kOk && st != 42 && st != 44) {
        SvcSysError(a, static_cast<long>(st));
        return fail(6);
      }
    }
    // Level 4 posts 3, 2 and 1; level 3 posts 1; level 2 posts 1.
    if (level == 4) level = 3;
    else if (level == 3) level = startLevel == 4 ? 2 : 1;
    else if (level == 2) level = 1;
    else break;
  }
  return 0;
}

long StatistikMWI(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& partBuf,
                  SCString& partExtraBuf, const SCString& stockBuf) {
  SCString part, extra, stock;
  if (!BufRecord(inst, partBuf, part) || !BufRecord(inst, partExtraBuf, extra) || !BufRecord(inst, stockBuf, stock))
    return 1;
  const char* xb = partExtraBuf.c_str();
  const SCString termin = GlobalText("GV_termin");
  const SCString partNo = FieldTextIfDefined(part, rtype::TEILESTAMM, 3);
  const SCString warehouse = FieldTextIfDefined(stock, rtype::LAGERSATZ, 4);

  long keep = 0;
  inst.GetIni(keep, "PURRCV", "LtzEKbleibt");
  if (keep != 1) {
    double price = data.MwiDouble[1];
    SCString last;
    BufText(inst, partExtraBuf, 15, last);
    long toZero = 0;
    inst.GetIni(toZero, "PURRCV", "LtzEKwird0");
    if (price == 0 && Number(last) > 0 && toZero == 1)
      MeldungAnzeigen(appl, inst, data, "M742015", partNo, SCString(), 0);
    if (price != 0) {
      SCString text;
      if (!Format(appl, price, DDf(rtype::TEILESTAMM, 22), DDl(rtype::TEILEDISPO, 15), text)) {
        inst.SetGeneralError(5, "SMWI", partNo.c_str(), warehouse.c_str());
        return 5;
      }
      inst.BufSetField(xb, 15, text);
      if (DDFeldVorhanden(rtype::TEILEDISPO, 56) && last != text) inst.BufSetField(xb, 56, termin);
    }
    double second = Number(data.TextA[18]);
    if (DDFeldVorhanden(rtype::TEILEDISPO, 89) && second != 0 && BufNum(inst, partExtraBuf, 89) != second) {
      inst.BufSetField(xb, 89, second);
      inst.BufSetField(xb, 90, SCString(termin));
    }
  }
  // No supplier given (an empty or blank text) keeps the last supplier.
  if (!IsBlank(data.TextA[21])) inst.BufSetField(xb, 16, data.TextA[21]);
  return 0;
}

namespace {
long StatistikRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return Statistik(appl, inst, data, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8]);
}
long StatistikMWIRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return StatistikMWI(appl, inst, data, s[0], s[1], s[2]);
}
}  // namespace

// The script functions of this file, by their names in the function table.
std::span<const hookfn::RouteEntry> hookfn::StatisticsRoutes() {
  static constexpr RouteEntry kRoutes[] = {
      {"Statistik", &StatistikRoute},
      {"StatistikMWI", &StatistikMWIRoute},
  };
  return kRoutes;
}
