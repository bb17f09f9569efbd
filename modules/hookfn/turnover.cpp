// Yearly turnover: the year slot of a posting (calendar or fiscal years),
// the part-and-site record (152), and the purchasing and sales turnover of
// parts, suppliers and customers with their site records (146, 145).
#include <initializer_list>
#include <string>
#include <utility>

#include "frame/fields.h"
#include "hookfn/statistics.h"
#include "internal.h"
#include "runlib/dd.h"
#include "runlib/ini.h"
#include "stats_util.h"

using namespace frame::fields;
using namespace hookfn::stat;

namespace {

std::string yearText(long y) {
  std::string t = std::to_string(y < 0 ? -y : y);
  if (t.size() < 4) t.insert(0, 4 - t.size(), '0');
  return y < 0 ? "-" + t : t;
}

// The posting year Y of context text 29 and the texts of Y-1 and Y+1.
struct Years {
  SCString y, prev, next;
  explicit Years(const HookRtDataMWI& data) {
    y = MidClipped(data.TextA[29], 1, 4);
    long n = static_cast<long>(Number(y));
    prev = yearText(n - 1);
    next = yearText(n + 1);
  }
};

// Year slot and the year the record takes ("" when it keeps its year).
long yearSlot(unsigned long appl, HookRtDataMWI& data, long kindSwitch, const SCString& recordYear, const Years& yr,
              SCString& newYear) {
  long slot = 0, fy = 0, fn = 0, fp = 0;
  UmsatzjahrErmitteln(appl, data, kindSwitch, recordYear, yr.y, yr.prev, slot, fy, fn, fp);
  newYear = fy ? yr.y : (fn ? yr.next : (fp ? yr.prev : SCString()));
  return slot;
}

long kindSwitch(const char* key) { return IniValueIsTrue("NEUJAHR", key) ? 1 : 0; }

bool hasSite(const HookRtDataMWI& data) { return !IsBlank(data.TextC[3]); }

// Value of field f of a store record in its format (FeldwertFormatieren).
void setValue(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long rt, SCString& rec, long f,
              double v) {
  SCString text = FeldwertFormatieren(appl, inst, data, v, rt, f, SCString(), SCString());
  PutFieldRightIfDefined(rec, rt, f, text);
}

// Moves field from into field to of a store record (formatted).
void moveValue(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long rt, SCString& rec, long to,
               long from) {
  setValue(appl, inst, data, rt, rec, to, from ? FieldNumberIfDefined(rec, rt, from) : 0);
}

// The supplier-and-site (146) or customer-and-site (145) record: reads or
// creates it (locked), rolls it over into the posting's year and adds the
// amount (sign -99: subtracts correction). Store failures show msg and
// leave the record as it was.
void siteTurnover(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long rt, const SCString& owner,
                  const char* kindKey, long sign, double amount, double correction, const char* msg) {
  const Years yr(data);
  const SCString& site = data.TextC[3];
  SCString rec(static_cast<size_t>(SvcQueryRecordLen(rt)), ' ');
  PutFieldIfDefined(rec, rt, 1, owner);
  PutFieldIfDefined(rec, rt, 2, site);
  long isn = 0;
  const SCString failText = TrimBlanksRight(owner) + "/" + TrimBlanks(site);
  auto failure = [&] {
    MeldungAnzeigen(appl, inst, data, msg, SCString(std::to_string(rt)), failText, 0);
  };
  long st = DbsZugriff(appl, inst, data, "Select", rt, 1, 1, rec, isn);
  if (st == dbs::kNextDelivered || st == dbs::kNotFound) {
    rec = SCString(static_cast<size_t>(SvcQueryRecordLen(rt)), ' ');
    PutFieldIfDefined(rec, rt, 1, owner);
    PutFieldIfDefined(rec, rt, 2, site);
    PutFieldIfDefined(rec, rt, 6, yr.y);
    st = DbsZugriff(appl, inst, data, "Insert", rt, 1, 1, rec, isn);
  }
  if (st != dbs::kOk) {
    failure();
    SatzEntsperren(appl, inst, data, rt, 3, 0);
    return;
  }
  SCString newYear;
  long slot = yearSlot(appl, data, kindSwitch(kindKey), TrimBlanksRight(FieldTextIfDefined(rec, rt, 6)), yr, newYear);
  if (!newYear.IsEmpty()) PutFieldIfDefined(rec, rt, 6, newYear);
  SCString& r = rec;
  if (slot == 2) {
    moveValue(appl, inst, data, rt, r, 8, 7);
    moveValue(appl, inst, data, rt, r, 7, 0);
    moveValue(appl, inst, data, rt, r, 10, 9);
    moveValue(appl, inst, data, rt, r, 9, 11);
    moveValue(appl, inst, data, rt, r, 11, 0);
  } else if (slot == 3) {
    moveValue(appl, inst, data, rt, r, 8, 0);
    moveValue(appl, inst, data, rt, r, 7, 0);
    moveValue(appl, inst, data, rt, r, 10, 11);
    moveValue(appl, inst, data, rt, r, 11, 0);
    moveValue(appl, inst, data, rt, r, 9, 0);
  }
  if (slot != 0) {
    long target = slot == 4 ? 8 : 7;
    double stored = FieldNumberIfDefined(r, rt, target);
    setValue(appl, inst, data, rt, r, target, sign == -99 ? stored - correction : stored + sign * amount);
    if (DbsZugriff(appl, inst, data, "Update", rt, 1, 1, rec, isn) != dbs::kOk) failure();
  }
  SatzEntsperren(appl, inst, data, rt, 3, 0);
}

// Buffer field helpers of the turnover functions.
double bnum(HookRtInstance& inst, const SCString& buf, long f) { return BufNum(inst, buf, f); }
void bset(HookRtInstance& inst, const SCString& buf, long f, double v) { inst.BufSetField(buf.c_str(), f, v); }
void bsetText(HookRtInstance& inst, const SCString& buf, long f, const SCString& v) {
  inst.BufSetField(buf.c_str(), f, v);
}

// Rolls the current/prior-year field pairs of a buffer into the posting's
// year: slot 2 moves each current value into its prior-year field and clears
// the current one, slot 3 clears both.
void rollYear(HookRtInstance& inst, const SCString& buf, long slot,
              std::initializer_list<std::pair<long, long>> currentPrior) {
  if (slot != 2 && slot != 3) return;
  for (auto [current, prior] : currentPrior) {
    bset(inst, buf, prior, slot == 2 ? bnum(inst, buf, current) : 0.0);
    bset(inst, buf, current, 0.0);
  }
}

}  // namespace

void UmsatzjahrErmitteln(unsigned long, HookRtDataMWI& data, long kindSwitchOn, const SCString& recordYear,
                         const SCString& year, const SCString& previousYear, long& slot, long& takeYear,
                         long& takeNextYear, long& takePreviousYear) {
  takeYear = takeNextYear = takePreviousYear = 0;
  const std::string Y = year.str();
  const long y = static_cast<long>(Number(Y));
  const std::string mmdd = MidClipped(GlobalText("GV_gjbeginn"), 5, 4).str();
  const bool normal = IniValueIsTrue("NEUJAHR", "GJnormal") != 0;
  const std::string B = Y + mmdd;
  const std::string P = MidClipped(data.TextA[29], 1, 8).str();
  // L: the year the posting belongs to, as an offset from Y. Without a
  // fiscal-year begin (no month and day in GV_gjbeginn) years are calendar
  // years as with "0101".
  long off = 0;
  bool fiscal = kindSwitchOn && mmdd.size() == 4 && mmdd != "0101" && Number(mmdd) != 0;
  if (fiscal) {
    if (normal) off = P < B ? 0 : 1;
    else off = P >= B ? 0 : -1;
  }
  const std::string L = off == 0 ? Y : (off == 1 ? yearText(y + 1) : previousYear.str());
  const long l = y + off;
  const std::string R = TrimBlanksRight(recordYear).str();
  const std::string Lnext = yearText(l + 1), Lprev = yearText(l - 1);
  if (R == L) slot = 1;
  else if (R == Lnext) slot = 4;
  else if (R.size() == L.size() && R > Lnext) slot = 0;
  else if (R == Lprev) slot = 2;
  else slot = 3;
  if (slot == 2 || slot == 3) {
    if (off == 0) takeYear = 1;
    else if (off == 1) takeNextYear = 1;
    else takePreviousYear = 1;
  }
}

long StandortstatistikBuchen(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& group,
                             double amount, long sign) {
  if (DbsDDQueryTable(rtype::TEILSTANDORT) != 0) return 0;
  if (!hasSite(data)) return 0;
  const Years yr(data);
  const long off = group == "EKA" ? 13 : 0;
  const SCString& partNo = data.TextA[5];
  const SCString& site = data.TextC[3];
  auto fail = [&] {
    MeldungAnzeigen(appl, inst, data, "F43A063", partNo, site, 0);
    return -1L;
  };
  SCString rec(static_cast<size_t>(SvcQueryRecordLen(rtype::TEILSTANDORT)), ' ');
  PutFieldIfDefined(rec, rtype::TEILSTANDORT, 1, partNo);
  PutFieldIfDefined(rec, rtype::TEILSTANDORT, 2, site);
  long isn = 0;
  long st = DbsZugriff(appl, inst, data, "Select", rtype::TEILSTANDORT, 1, 1, rec, isn);
  if (st == dbs::kNextDelivered || st == dbs::kNotFound) {
    rec = SCString(static_cast<size_t>(SvcQueryRecordLen(rtype::TEILSTANDORT)), ' ');
    PutFieldIfDefined(rec, rtype::TEILSTANDORT, 1, partNo);
    PutFieldIfDefined(rec, rtype::TEILSTANDORT, 2, site);
    PutFieldIfDefined(rec, rtype::TEILSTANDORT, 4, yr.y);
    if (DbsZugriff(appl, inst, data, "Insert", rtype::TEILSTANDORT, 1, 1, rec, isn) != dbs::kOk) {
      fail();
      SatzEntsperren(appl, inst, data, rtype::TEILSTANDORT, 3, 0);
      return -1;
    }
  } else if (st != dbs::kOk) {
    // A record held by another application (or another store failure):
    // nothing is written; locks this call may hold are released.
    SatzEntsperren(appl, inst, data, rtype::TEILSTANDORT, 3, 0);
    return fail();
  }
  SCString newYear;
  long slot = yearSlot(appl, data, kindSwitch("GJknd"),
                       TrimBlanksRight(FieldTextIfDefined(rec, rtype::TEILSTANDORT, 4)), yr, newYear);
  if (!newYear.IsEmpty()) PutFieldIfDefined(rec, rtype::TEILSTANDORT, 4, newYear);
  SCString& r = rec;
  auto mv = [&](long to, long from) { moveValue(appl, inst, data, rtype::TEILSTANDORT, r, to, from); };
  if (slot == 2) {
    mv(6, 5), mv(5, 0), mv(8, 7), mv(7, 9), mv(9, 0);
    mv(19, 18), mv(18, 0), mv(21, 20), mv(20, 22), mv(22, 0);
  } else if (slot == 3) {
    mv(6, 0), mv(5, 0), mv(8, 9), mv(9, 0), mv(7, 0);
    mv(19, 0), mv(18, 0), mv(21, 22), mv(22, 0), mv(20, 0);
  }
  if (slot != 0) {
    long target = (slot == 4 ? 6 : 5) + off;
    double stored = FieldNumberIfDefined(r, rtype::TEILSTANDORT, target);
    setValue(appl, inst, data, rtype::TEILSTANDORT, r, target, sign == -99 ? stored - amount : stored + sign * amount);
    if (DbsZugriff(appl, inst, data, "Update", rtype::TEILSTANDORT, 1, 1, rec, isn) != dbs::kOk) {
      fail();
      SatzEntsperren(appl, inst, data, rtype::TEILSTANDORT, 3, 0);
      return -1;
    }
  }
  SatzEntsperren(appl, inst, data, rtype::TEILSTANDORT, 3, 0);
  return 1;
}

long UmsatzTeilEKA(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& partBuf,
                   const SCString& partExtraBuf, SCString& purchaseBuf, long sign) {
  SCString part, extra, purchase;
  if (!BufRecord(inst, partBuf, part) || !BufRecord(inst, partExtraBuf, extra) ||
      !BufRecord(inst, purchaseBuf, purchase))
    return 1;
  const HookRtDataMWI& d = data;
  const double turnover = Number(d.TextA[19]) + d.NumA[2] + d.NumA[4] + d.NumA[5];
  const double correction = Number(d.TextA[31]);
  if (data.DataVersion >= 7100 && hasSite(data))
    StandortstatistikBuchen(appl, inst, data, "EKA", sign == -99 ? correction : turnover, sign);
  if (sign != -99) data.UmsatzPosAnzahl += sign;

  const Years yr(data);
  SCString newYear;
  long slot = yearSlot(appl, data, kindSwitch("GJeka"),
                       TrimBlanksRight(FieldTextIfDefined(purchase, rtype::TEILEEINKAUF, 26)), yr, newYear);
  if (!newYear.IsEmpty()) bsetText(inst, purchaseBuf, 26, newYear);
  if (slot == 0) return 0;
  rollYear(inst, purchaseBuf, slot, {{27, 29}, {28, 30}});
  const long qtyField = slot == 4 ? 29 : 27, valField = slot == 4 ? 30 : 28;
  if (sign == -99) {
    // A value correction never changes quantities.
    bset(inst, purchaseBuf, valField, bnum(inst, purchaseBuf, valField) - correction);
    return 0;
  }
  bset(inst, purchaseBuf, valField, bnum(inst, purchaseBuf, valField) + sign * turnover);

  const SCString unit27 = UpperAscii(
      TrimBlanksRight(FitLeft(FieldTextIfDefined(extra, rtype::TEILEDISPO, 7), DDl(rtype::TEILESTAMM, 13, 1))));
  const SCString stockUnit = UpperAscii(TrimBlanksRight(FieldTextIfDefined(part, rtype::TEILESTAMM, 13)));
  double qty = 0;
  if (unit27 == UpperAscii(TrimBlanksRight(d.TextA[10]))) {
    qty = sign * Number(d.TextA[16]);
  } else if (unit27 == stockUnit) {
    qty = sign * Number(d.TextA[14]);
  } else {
    double f3 = 1, num = 0, den = 0;
    const SCString partNo = FieldTextIfDefined(part, rtype::TEILESTAMM, 3);
    long rc = MEUmrechnungLesen(appl, stockUnit, unit27, partNo, f3, num, den);
    if (rc == 10) return 0;  // value posted, quantity not convertible
    if (rc == -1) {
      inst.SetGeneralError(3, "STEK");
      return 3;
    }
    if (rc != 0) {
      inst.SetGeneralError(4, "STEK", TrimBlanksRight(partNo).c_str());
      return 4;
    }
    qty = Number(d.TextA[14]) / num * den * sign;
  }
  bset(inst, purchaseBuf, qtyField, bnum(inst, purchaseBuf, qtyField) + qty);
  if (DDFeldVorhanden(rtype::TEILEEINKAUF, 57) && bnum(inst, purchaseBuf, 56) > 0)
    bset(inst, purchaseBuf, 57, bnum(inst, purchaseBuf, 57) + qty);
  return 0;
}

long UmsatzLieferantEKA(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& supplierBuf,
                        long sign) {
  SCString supplier;
  if (!BufRecord(inst, supplierBuf, supplier)) return 1;
  const bool counts = DbsDDQueryField(rtype::LIEFERANT, 110) == 0;
  bsetText(inst, supplierBuf, 48, GlobalText("GV_termin"));
  const double correction = Number(data.TextA[31]);
  if (data.DataVersion >= 7100 && hasSite(data))
    siteTurnover(appl, inst, data, rtype::STANDORTLIEF, FieldTextIfDefined(supplier, rtype::LIEFERANT, 3), "GJlif",
                 sign, data.MwiDouble[4], correction, "F742033");

  const Years yr(data);
  SCString newYear;
  long slot = yearSlot(appl, data, kindSwitch("GJlif"),
                       TrimBlanksRight(FieldTextIfDefined(supplier, rtype::LIEFERANT, 73)), yr, newYear);
  if (!newYear.IsEmpty()) bsetText(inst, supplierBuf, 73, newYear);
  if (slot == 0) return 0;
  rollYear(inst, supplierBuf, slot, {{74, 75}});
  if (counts && (slot == 2 || slot == 3)) {
    inst.BufSetField(supplierBuf.c_str(), 110, slot == 2 ? static_cast<long>(bnum(inst, supplierBuf, 109)) : 0L);
    inst.BufSetField(supplierBuf.c_str(), 109, 0L);
  }
  const long valField = slot == 4 ? 75 : 74, countField = slot == 4 ? 110 : 109;
  if (sign == -99) {
    bset(inst, supplierBuf, valField, bnum(inst, supplierBuf, valField) - correction);
    return 0;
  }
  bset(inst, supplierBuf, valField, bnum(inst, supplierBuf, valField) + sign * data.MwiDouble[4]);
  if (counts) {
    long count = static_cast<long>(bnum(inst, supplierBuf, countField)) + data.UmsatzPosAnzahl;
    inst.BufSetField(supplierBuf.c_str(), countField, count < 0 ? 0L : count);
  }
  return 0;
}

long UmsatzTeilAUF(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& partBuf, double value,
                   double quantity, long sign) {
  SCString part;
  if (!BufRecord(inst, partBuf, part)) return 1;
  StandortstatistikBuchen(appl, inst, data, "AUF", value, sign);
  const Years yr(data);
  SCString newYear;
  long slot = yearSlot(appl, data, kindSwitch("GJtss"),
                       TrimBlanksRight(FieldTextIfDefined(part, rtype::TEILESTAMM, 41)), yr, newYear);
  if (!newYear.IsEmpty()) bsetText(inst, partBuf, 41, newYear);
  if (slot == 0) return 0;
  rollYear(inst, partBuf, slot, {{42, 44}, {43, 45}});
  const long qtyField = slot == 4 ? 44 : 42, valField = slot == 4 ? 45 : 43;
  bset(inst, partBuf, valField, bnum(inst, partBuf, valField) + sign * value);
  bset(inst, partBuf, qtyField, bnum(inst, partBuf, qtyField) + sign * quantity);
  return 0;
}

long UmsatzKundeAUF(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& customerBuf,
                    double value, long sign) {
  SCString customer;
  if (!BufRecord(inst, customerBuf, customer)) return 1;
  SCString custNo;
  BufText(inst, customerBuf, 3, custNo);
  if (data.DataVersion >= 7100 && hasSite(data))
    siteTurnover(appl, inst, data, rtype::STANDORT, custNo, "GJknd", sign, value, 0, "F43A060");
  const Years yr(data);
  SCString recordYear, newYear;
  BufText(inst, customerBuf, 73, recordYear);
  long slot = yearSlot(appl, data, kindSwitch("GJknd"), TrimBlanksRight(recordYear), yr, newYear);
  if (!newYear.IsEmpty()) bsetText(inst, customerBuf, 73, newYear);
  if (slot == 0) return 0;
  rollYear(inst, customerBuf, slot, {{74, 75}});
  const long valField = slot == 4 ? 75 : 74;
  bset(inst, customerBuf, valField, bnum(inst, customerBuf, valField) + sign * value);
  bsetText(inst, customerBuf, 47, data.TextA[29]);
  return 0;
}

long UmsatzTeilAbgang_EKA(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& partBuf,
                          const SCString& partExtraBuf, SCString& partPurchaseBuf) {
  return UmsatzTeilEKA(appl, inst, data, partBuf, partExtraBuf, partPurchaseBuf, -1);
}
long UmsatzTeilZugang_EKA(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& partBuf,
                          const SCString& partExtraBuf, SCString& partPurchaseBuf) {
  return UmsatzTeilEKA(appl, inst, data, partBuf, partExtraBuf, partPurchaseBuf, 1);
}
long UmsatzTeilKorrektur_EKA(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& partBuf,
                             const SCString& partExtraBuf, SCString& partPurchaseBuf) {
  return UmsatzTeilEKA(appl, inst, data, partBuf, partExtraBuf, partPurchaseBuf, -99);
}
long UmsatzAbgangLIF_EKA(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& supplierBuf) {
  return UmsatzLieferantEKA(appl, inst, data, supplierBuf, -1);
}
long UmsatzZugangLIF_EKA(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& supplierBuf) {
  return UmsatzLieferantEKA(appl, inst, data, supplierBuf, 1);
}
long UmsatzKorrekturLIF_EKA(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& supplierBuf) {
  return UmsatzLieferantEKA(appl, inst, data, supplierBuf, -99);
}
long UmsatzTeilAbgang_AUF(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& partBuf,
                          double value, double quantity) {
  return UmsatzTeilAUF(appl, inst, data, partBuf, value, quantity, -1);
}
long UmsatzTeilZugang_AUF(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& partBuf,
                          double value, double quantity) {
  return UmsatzTeilAUF(appl, inst, data, partBuf, value, quantity, 1);
}
long UmsatzAbgangKND(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& customerBuf,
                     double value) {
  return UmsatzKundeAUF(appl, inst, data, customerBuf, value, -1);
}
long UmsatzZugangKND(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& customerBuf,
                     double value) {
  return UmsatzKundeAUF(appl, inst, data, customerBuf, value, 1);
}

namespace {
long UmsatzTeilAbgang_EKARoute(unsigned long a, HookRtInstance& i, HookRtDataMWI& d, long*, double*, SCString* s) {
  return UmsatzTeilAbgang_EKA(a, i, d, s[0], s[1], s[2]);
}
long UmsatzTeilZugang_EKARoute(unsigned long a, HookRtInstance& i, HookRtDataMWI& d, long*, double*, SCString* s) {
  return UmsatzTeilZugang_EKA(a, i, d, s[0], s[1], s[2]);
}
long UmsatzTeilKorrektur_EKARoute(unsigned long a, HookRtInstance& i, HookRtDataMWI& d, long*, double*, SCString* s) {
  return UmsatzTeilKorrektur_EKA(a, i, d, s[0], s[1], s[2]);
}
long UmsatzAbgangLIF_EKARoute(unsigned long a, HookRtInstance& i, HookRtDataMWI& d, long*, double*, SCString* s) {
  return UmsatzAbgangLIF_EKA(a, i, d, s[0]);
}
long UmsatzZugangLIF_EKARoute(unsigned long a, HookRtInstance& i, HookRtDataMWI& d, long*, double*, SCString* s) {
  return UmsatzZugangLIF_EKA(a, i, d, s[0]);
}
long UmsatzKorrekturLIF_EKARoute(unsigned long a, HookRtInstance& i, HookRtDataMWI& d, long*, double*, SCString* s) {
  return UmsatzKorrekturLIF_EKA(a, i, d, s[0]);
}
long UmsatzTeilAbgang_AUFRoute(unsigned long a, HookRtInstance& i, HookRtDataMWI& d, long*, double* x, SCString* s) {
  return UmsatzTeilAbgang_AUF(a, i, d, s[0], x[0], x[1]);
}
long UmsatzTeilZugang_AUFRoute(unsigned long a, HookRtInstance& i, HookRtDataMWI& d, long*, double* x, SCString* s) {
  return UmsatzTeilZugang_AUF(a, i, d, s[0], x[0], x[1]);
}
long UmsatzAbgangKNDRoute(unsigned long a, HookRtInstance& i, HookRtDataMWI& d, long*, double* x, SCString* s) {
  return UmsatzAbgangKND(a, i, d, s[0], x[0]);
}
long UmsatzZugangKNDRoute(unsigned long a, HookRtInstance& i, HookRtDataMWI& d, long*, double* x, SCString* s) {
  return UmsatzZugangKND(a, i, d, s[0], x[0]);
}
}  // namespace

// The script functions of this file, by their names in the function table.
std::span<const hookfn::RouteEntry> hookfn::TurnoverRoutes() {
  static constexpr RouteEntry kRoutes[] = {
      {"UmsatzTeilAbgang_EKA", &UmsatzTeilAbgang_EKARoute},
      {"UmsatzTeilZugang_EKA", &UmsatzTeilZugang_EKARoute},
      {"UmsatzTeilKorrektur_EKA", &UmsatzTeilKorrektur_EKARoute},
      {"UmsatzAbgangLIF_EKA", &UmsatzAbgangLIF_EKARoute},
      {"UmsatzZugangLIF_EKA", &UmsatzZugangLIF_EKARoute},
      {"UmsatzKorrekturLIF_EKA", &UmsatzKorrekturLIF_EKARoute},
      {"UmsatzTeilAbgang_AUF", &UmsatzTeilAbgang_AUFRoute},
      {"UmsatzTeilZugang_AUF", &UmsatzTeilZugang_AUFRoute},
      {"UmsatzAbgangKND", &UmsatzAbgangKNDRoute},
      {"UmsatzZugangKND", &UmsatzZugangKNDRoute},
  };
  return kRoutes;
}
