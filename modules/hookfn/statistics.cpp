// Movement statistics (record type 32): Statistik and its ten posting rules,
// and the part's purchase data after a receipt (StatistikMWI).
#include <cmath>
#include <string>

#include "hookfn/statistics.h"
#include "internal.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/svc.h"
#include "stats_util.h"

using namespace hookfn::stat;

namespace {

constexpr long kStat = 32;

// Everything the posting rules of one statistics record work with.
struct StatPosting {
  unsigned long appl;
  HookRtInstance& inst;
  HookRtDataMWI& data;
  std::string& rec;           // the statistics record in hand
  double& q;                  // the movement quantity, shared by the rules of this record
  bool isNew;                 // the record was not read from the store
  const std::string& partNo;  // for error reports
  const std::string& warehouse;
  const std::string& movement;
  const std::string& partnerKind;
  const std::string& dispo;
  const std::string& dueDispo;
  long level;
  const std::string& part;
  const std::string& stock;
};

long formatError(StatPosting& p) {
  p.inst.SetGeneralError(7, "STAT", p.partNo.c_str(), p.warehouse.c_str());
  return 7;
}

// field += delta, formatted in the dictionary format of (fmtRt, fmtField).
bool add(StatPosting& p, long field, double delta, long fmtRt, long fmtField) {
  return PutNumber(p.appl, kStat, p.rec, field, FieldNum(kStat, p.rec, field) + delta, fmtRt, fmtField);
}

// The stock the record's level refers to: the warehouse's on levels 2 and 4,
// the part's over all warehouses on levels 1 and 3.
std::string stockText(const StatPosting& p) {
  return (p.level == 2 || p.level == 4) ? Field(24, p.stock, 8) : Field(6, p.part, 30);
}

// Rule 1: receipt quantity (field 7).
long StatZugangsmengeBuchen(StatPosting& p, long v) {
  if ((v == 3 || v == 4) && p.q < 0) return 0;
  double x = (v == 2 || v == 4) ? -p.q : p.q;
  if (!add(p, 7, x, 6, 26)) return formatError(p);
  // The opening stock of a new period excludes this receipt.
  if (p.isNew && !add(p, 21, -x, 6, 26)) return formatError(p);
  return 0;
}

// Rules 2 and 4: valued receipt (fields 8, 9) and valued issue (11, 12).
long valued(StatPosting& p, long v, bool issue) {
  if (v < 1 || v > 6) return 0;
  double value = Num(p.data.TextA[19].str());
  if (value == 0 && (v == 1 || v == 2 || v == 5 || v == 6)) return 0;
  if (v >= 4 && (issue ? p.q > 0 : p.q < 0)) return 0;
  bool mismatch = false;
  if (v >= 3) {
    double m33 = FieldNum(22, p.movement, 33);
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
    if (!add(p, qtyField, negate ? -p.q : p.q, 6, 26)) return formatError(p);
  }
  const double* n = p.data.NumA;
  double r = value + n[1] + n[3] + n[2] + n[4] + n[5];
  if (DDFeldVorhanden(22, 61)) r += n[0] * (issue ? Num(p.data.TextA[14].str()) : p.q);
  double stored = FieldNum(kStat, p.rec, valField);
  double nv = stored;
  if (v == 2 || v == 6) nv = stored - r;
  else if (v == 3 || v == 5) nv = stored - Num(p.data.TextA[31].str());
  else nv = stored + r;
  if (FieldNum(kStat, p.rec, qtyField) == 0) nv = 0;
  if (!PutNumber(p.appl, kStat, p.rec, valField, nv, 6, 27)) return formatError(p);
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
  std::string wh = TrimRight(p.warehouse);
  long pos = 0;
  for (int guard = 0; guard < 10000; ++guard) {
    SCString arg = wrapped.XprArgument(pos).Unwrap('"');
    std::string a = Trim(arg.str());
    if (a.empty()) break;
    if (a == wh) return true;
  }
  return false;
}

// Rule 3: issue quantity (fields 10, 27, 21).
long StatAbgangsmengeBuchen(StatPosting& p, long v) {
  if ((v == 3 || v == 4) && p.q > 0) return 0;
  double x = (v == 2 || v == 3) ? -p.q : p.q;
  if (!add(p, 10, x, 6, 26)) return formatError(p);
  if (p.partnerKind == "K" && !excludedWarehouse(p)) {
    add(p, 27, x, kStat, 27);  // a value that does not fit leaves field 27 as it was
  }
  // The opening stock of a new period includes this issue.
  if (p.isNew && !add(p, 21, x, 6, 26)) return formatError(p);
  return 0;
}

// Rule 5: deviation from the due date (fields 13, 14, 15).
long StatTerminabweichungBuchen(StatPosting& p, long) {
  if (Num(Field(23, p.dispo, 2)) >= 40) return 0;
  std::string posted = p.data.TextA[29].str();
  double p6 = Num(Mid(posted, 3, 6));
  if (p6 == 0 || p6 == 999999) return 0;
  std::string a;
  if (!DateAnalysis(p.appl, posted, a)) {
    p.inst.SetGeneralError(8, "STAT", p.partNo.c_str(), p.warehouse.c_str());
    return 8;
  }
  double due6 = Num(Mid(Field(23, p.dueDispo, 30), 1, 6));
  if (due6 == 0 || due6 == 999999) return 0;
  std::string b;
  if (!DateAnalysis(p.appl, Field(23, p.dueDispo, 29), b)) {
    p.inst.SetGeneralError(8, "STAT", p.partNo.c_str(), p.warehouse.c_str());
    return 8;
  }
  double d = Num(Mid(a, 1, 6)) - Num(Mid(b, 1, 6));
  if (d == 0) return 0;
  if (!add(p, 13, d, 6, 29) || !add(p, 14, p.q, 6, 26)) return formatError(p);
  std::string count;
  if (!Format(p.appl, FieldNum(kStat, p.rec, 15) + 1, "N4   ", DDl(kStat, 15, 1), count)) return formatError(p);
  PutRight(kStat, p.rec, 15, count);
  return 0;
}

// Rule 6: additional quantity (field 16).
long StatZusatzmengeBuchen(StatPosting& p, long v) {
  if (!add(p, 16, v == 2 ? -p.q : p.q, 6, 15)) return formatError(p);
  return 0;
}

// Rule 7: posting count and value (fields 17, 18).
long StatAnzahlWertBuchen(StatPosting& p, long) {
  double w = Num(p.data.TextA[32].str());
  if (w == 0) return 0;
  if (!add(p, 18, w, 6, 26)) return formatError(p);
  add(p, 17, 1, kStat, 17);  // a count that does not fit stays as it was
  return 0;
}

// Rule 8: quantity and additional value (fields 20, 19).
long StatMengeZusatzwertBuchen(StatPosting& p, long v) {
  double z = Num(p.data.TextA[25].str());
  if (!add(p, 20, v == 2 ? -p.q : p.q, 6, 26)) return formatError(p);
  if (!add(p, 19, v == 2 ? -z : z, 6, 26)) return formatError(p);
  return 0;
}

// Rule 9: opening stock (field 21).
long StatAnfangsbestandBuchen(StatPosting& p, long v) {
  if (v == 2) {
    if (!add(p, 21, -p.q, 6, 26)) return formatError(p);
    return 0;
  }
  PutRight(kStat, p.rec, 21, stockText(p));
  return 0;
}

// Rule 10: closing stock (field 22).
long StatEndbestandBuchen(StatPosting& p, long v) {
  if (v == 2 || v == 3) {
    if (!add(p, 22, v == 2 ? -p.q : p.q, 6, 26)) return formatError(p);
    return 0;
  }
  PutRight(kStat, p.rec, 22, stockText(p));
  return 0;
}

using Rule = long (*)(StatPosting&, long);
const Rule kRules[10] = {StatZugangsmengeBuchen,   StatZugangBewertetBuchen, StatAbgangsmengeBuchen,
                         StatAbgangBewertetBuchen, StatTerminabweichungBuchen, StatZusatzmengeBuchen,
                         StatAnzahlWertBuchen,     StatMengeZusatzwertBuchen, StatAnfangsbestandBuchen,
                         StatEndbestandBuchen};

// A statistics record of the level and period with its key and the values
// it starts with (StatSatzVorbelegen).
void StatSatzVorbelegen(std::string& rec, const std::string& date, const std::string& part, const std::string& stock,
                        char periodCode, long level, const std::string& partnerKind, HookRtDataMWI& data) {
  rec.assign(rec.size(), ' ');
  PutText(kStat, rec, 1, Mid(date, 7, 4));
  std::string period = "00";
  if (periodCode == '1') period = Mid(date, 20, 2);
  else if (periodCode == '2') period = Mid(date, 11, 2);
  else if (periodCode == '3') period = "0" + Mid(date, 59, 1);
  PutText(kStat, rec, 2, period);
  PutText(kStat, rec, 3, Field(6, part, 3));
  if (level == 2 || level == 4) PutText(kStat, rec, 4, Field(24, stock, 4));
  PutRight(kStat, rec, 21, (level == 2 || level == 4) ? Field(24, stock, 8) : Field(6, part, 30));
  PutText(kStat, rec, 24, std::to_string(level));
  PutText(kStat, rec, 25, Field(6, part, 13));
  PutRight(kStat, rec, 26, Field(6, part, 23));
  if (level == 3 || level == 4) {
    if (partnerKind == "K") {
      PutText(kStat, rec, 5, "1");
      PutText(kStat, rec, 6, data.TextA[20].str());
    } else if (partnerKind == "L") {
      PutText(kStat, rec, 5, "0");
      PutText(kStat, rec, 6, data.TextA[21].str());
    }
  }
}

}  // namespace

long Statistik(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& control,
               const SCString& partnerKindArg, const SCString& correctionArg, const SCString& partBuf,
               const SCString& partExtraBuf, const SCString& stockBuf, const SCString& movementBuf,
               const SCString& dispoBuf, const SCString& dueDispoBuf) {
  std::string part, extra, stock, movement, dispo, dueDispo;
  if (!BufRecord(inst, partBuf, part) || !BufRecord(inst, partExtraBuf, extra) || !BufRecord(inst, stockBuf, stock) ||
      !BufRecord(inst, movementBuf, movement) || !BufRecord(inst, dispoBuf, dispo) ||
      !BufRecord(inst, dueDispoBuf, dueDispo))
    return 1;
  std::string mwistat = Global("GV_mwistat1");
  std::string partNo = Field(6, part, 3);
  std::string warehouse = Field(24, stock, 4);
  auto fail = [&](long code) {
    inst.SetGeneralError(code, "STAT", partNo.c_str(), warehouse.c_str());
    return code;
  };
  long recLen = SvcQueryRecordLen(kStat);
  if (recLen <= 0) return fail(5);
  std::string ctrl = control.str();
  if (ctrl.size() == 11 && ctrl[10] == 'S') ctrl.resize(10);
  if (ctrl.size() != 10) return fail(3);

  long level = static_cast<long>(FieldNum(27, extra, 12));
  if (level <= 0) return 0;
  if (level > 4) level = 4;  // the highest level there is
  if (Num(ctrl) == 0) return 0;

  const std::string partnerKind = partnerKindArg.str();
  const std::string correctionFlag = correctionArg.str();
  if (partnerKind != " " && partnerKind != "K" && partnerKind != "L") return fail(4);
  if (correctionFlag != " " && correctionFlag != "K") return fail(4);
  bool partner = (partnerKind == "K" && !Blank(data.TextA[20].str())) ||
                 (partnerKind == "L" && !Blank(data.TextA[21].str()));
  bool correction = correctionFlag == "K";
  if (correction) level = 4;
  if (!partner) {
    if (level == 4) level = 2;
    else if (level == 3) level = 1;
  }
  const long startLevel = level;

  // Period kind: 1 week, 2 month, 3 quarter, 4 year only; any other setting
  // posts the year record only, so it is never posted twice.
  char periodCode = mwistat.size() >= 38 ? mwistat[37] : ' ';
  if (periodCode < '1' || periodCode > '4') periodCode = '4';

  std::string date = correction ? Field(22, movement, 2) : data.TextA[29].str();
  std::string analysis;
  if (!DateAnalysis(appl, date, analysis)) return fail(8);

  if (DDFeldVorhanden(22, 61)) {
    double priceUnit = FieldNum(6, part, 23);
    data.NumA[0] = FieldNum(22, movement, 61) / (priceUnit == 0 ? 1 : priceUnit);
  }

  const long passes = periodCode == '4' ? 1 : 2;
  const double quantity = Num(data.TextA[14].str());
  const long a = static_cast<long>(appl);
  SCString rec(static_cast<size_t>(recLen), ' ');
  for (;;) {
    for (long pass = 1; pass <= passes; ++pass) {
      auto build = [&] {
        StatSatzVorbelegen(rec.str(), analysis, part, stock, periodCode, level, partnerKind, data);
        if (pass == 2) PutText(kStat, rec.str(), 2, "00");
      };
      build();
      ULONG isn = 0;
      ULONG st = DbsSelect(a, kStat, 0, 1, rec, isn);
      if (st != 0 && st != 10 && st != 32) {
        SvcSysError(a, static_cast<long>(st));
        return fail(6);
      }
      if (st != 0) {
        // A correction only changes records that exist; neither the period
        // nor the year record of this level is created.
        if (correction) break;
        build();
        isn = 0;
      } else {
        st = DbsLockSelected(a, kStat, 1, 1, rec, isn);
        if (st != 0) {
          SvcSysError(a, static_cast<long>(st));
          return fail(6);
        }
      }
      // Every record gets the same posting: the rules start from the
      // movement quantity again for each record.
      double q = quantity;
      StatPosting p{appl,      inst,        data,  rec.str(), q,        isn == 0, partNo, warehouse,
                    movement,  partnerKind, dispo, dueDispo,  level,    part,     stock};
      for (size_t k = 0; k < 10; ++k) {
        long v = ctrl[k] >= '0' && ctrl[k] <= '9' ? ctrl[k] - '0' : 0;
        if (v == 0) continue;
        long rc = kRules[k](p, v);
        if (rc != 0) return rc;
      }
      st = isn != 0 ? DbsUpdate(a, kStat, rec, isn, 0) : DbsInsert(a, kStat, rec, isn, 0);
      if (st != 0 && st != 42 && st != 44) {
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
  std::string part, extra, stock;
  if (!BufRecord(inst, partBuf, part) || !BufRecord(inst, partExtraBuf, extra) || !BufRecord(inst, stockBuf, stock))
    return 1;
  const char* xb = partExtraBuf.c_str();
  std::string termin = Global("GV_termin");
  std::string partNo = Field(6, part, 3);
  std::string warehouse = Field(24, stock, 4);

  long keep = 0;
  inst.GetIni(keep, "PURRCV", "LtzEKbleibt");
  if (keep != 1) {
    double price = data.MwiDouble[1];
    std::string last;
    BufText(inst, partExtraBuf, 15, last);
    long toZero = 0;
    inst.GetIni(toZero, "PURRCV", "LtzEKwird0");
    if (price == 0 && Num(last) > 0 && toZero == 1)
      MeldungAnzeigen(appl, inst, data, "M742015", SCString(partNo), SCString(), 0);
    if (price != 0) {
      std::string text;
      if (!Format(appl, price, DDf(6, 22), DDl(27, 15), text)) {
        inst.SetGeneralError(5, "SMWI", partNo.c_str(), warehouse.c_str());
        return 5;
      }
      inst.BufSetField(xb, 15, SCString(text));
      if (DDFeldVorhanden(27, 56) && last != text) inst.BufSetField(xb, 56, SCString(termin));
    }
    double second = Num(data.TextA[18].str());
    if (DDFeldVorhanden(27, 89) && second != 0 && BufNum(inst, partExtraBuf, 89) != second) {
      inst.BufSetField(xb, 89, second);
      inst.BufSetField(xb, 90, SCString(termin));
    }
  }
  // No supplier given (an empty or blank text) keeps the last supplier.
  if (!Blank(data.TextA[21].str())) inst.BufSetField(xb, 16, data.TextA[21]);
  return 0;
}

namespace {
long StatistikRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return Statistik(appl, inst, data, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8]);
}
long StatistikMWIRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return StatistikMWI(appl, inst, data, s[0], s[1], s[2]);
}
const hookfn::RouteRegistrar kRoutes({{21, &StatistikRoute}, {18, &StatistikMWIRoute}});
}  // namespace
