// Yearly turnover: the year slot of a posting (calendar or fiscal years),
// the part-and-site record (152), and the purchasing and sales turnover of
// parts, suppliers and customers with their site records (146, 145).
#include <initializer_list>
#include <string>
#include <utility>

#include "hookfn/statistics.h"
#include "internal.h"
#include "runlib/dd.h"
#include "runlib/ini.h"
#include "stats_util.h"

using namespace hookfn::stat;

namespace {

std::string yearText(long y) {
  std::string t = std::to_string(y < 0 ? -y : y);
  if (t.size() < 4) t.insert(0, 4 - t.size(), '0');
  return y < 0 ? "-" + t : t;
}

// The posting year Y of context text 29 and the texts of Y-1 and Y+1.
struct Years {
  std::string y, prev, next;
  explicit Years(const HookRtDataMWI& data) {
    y = Mid(data.TextA[29].str(), 1, 4);
    long n = static_cast<long>(Num(y));
    prev = yearText(n - 1);
    next = yearText(n + 1);
  }
};

// Year slot and the year the record takes ("" when it keeps its year).
long yearSlot(unsigned long appl, HookRtDataMWI& data, long kindSwitch, const std::string& recordYear,
              const Years& yr, std::string& newYear) {
  long slot = 0, fy = 0, fn = 0, fp = 0;
  UmsatzjahrErmitteln(appl, data, kindSwitch, recordYear, yr.y, yr.prev, slot, fy, fn, fp);
  newYear = fy ? yr.y : (fn ? yr.next : (fp ? yr.prev : ""));
  return slot;
}

long kindSwitch(const char* key) { return IniValueIsTrue("NEUJAHR", key) ? 1 : 0; }

bool hasSite(const HookRtDataMWI& data) { return !Blank(data.TextC[3].str()); }

// Value of field f of a store record in its format (FeldwertFormatieren).
void setValue(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long rt, std::string& rec, long f,
              double v) {
  SCString text = FeldwertFormatieren(appl, inst, data, v, rt, f, SCString(), SCString());
  PutRight(rt, rec, f, text.str());
}

// Moves field from into field to of a store record (formatted).
void moveValue(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long rt, std::string& rec, long to,
               long from) {
  setValue(appl, inst, data, rt, rec, to, from ? FieldNum(rt, rec, from) : 0);
}

// The supplier-and-site (146) or customer-and-site (145) record: reads or
// creates it (locked), rolls it over into the posting's year and adds the
// amount (sign -99: subtracts correction). Store failures show msg and
// leave the record as it was.
void siteTurnover(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long rt, const std::string& owner,
                  const char* kindKey, long sign, double amount, double correction, const char* msg) {
  const Years yr(data);
  const std::string site = data.TextC[3].str();
  SCString rec(static_cast<size_t>(SvcQueryRecordLen(rt)), ' ');
  PutText(rt, rec.str(), 1, owner);
  PutText(rt, rec.str(), 2, site);
  long isn = 0;
  std::string failText = TrimRight(owner) + "/" + Trim(site);
  auto failure = [&] {
    MeldungAnzeigen(appl, inst, data, msg, SCString(std::to_string(rt)), SCString(failText), 0);
  };
  long st = DbsZugriff(appl, inst, data, "Select", rt, 1, 1, rec, isn);
  if (st == 10 || st == 32) {
    rec = SCString(static_cast<size_t>(SvcQueryRecordLen(rt)), ' ');
    PutText(rt, rec.str(), 1, owner);
    PutText(rt, rec.str(), 2, site);
    PutText(rt, rec.str(), 6, yr.y);
    st = DbsZugriff(appl, inst, data, "Insert", rt, 1, 1, rec, isn);
  }
  if (st != 0) {
    failure();
    SatzEntsperren(appl, inst, data, rt, 3, 0);
    return;
  }
  std::string newYear;
  long slot = yearSlot(appl, data, kindSwitch(kindKey), TrimRight(Field(rt, rec.str(), 6)), yr, newYear);
  if (!newYear.empty()) PutText(rt, rec.str(), 6, newYear);
  std::string& r = rec.str();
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
    double stored = FieldNum(rt, r, target);
    setValue(appl, inst, data, rt, r, target, sign == -99 ? stored - correction : stored + sign * amount);
    if (DbsZugriff(appl, inst, data, "Update", rt, 1, 1, rec, isn) != 0) failure();
  }
  SatzEntsperren(appl, inst, data, rt, 3, 0);
}

// Buffer field helpers of the turnover functions.
double bnum(HookRtInstance& inst, const SCString& buf, long f) { return BufNum(inst, buf, f); }
void bset(HookRtInstance& inst, const SCString& buf, long f, double v) { inst.BufSetField(buf.c_str(), f, v); }
void bsetText(HookRtInstance& inst, const SCString& buf, long f, const std::string& v) {
  inst.BufSetField(buf.c_str(), f, SCString(v));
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
  const long y = static_cast<long>(Num(Y));
  const std::string mmdd = Mid(Global("GV_gjbeginn"), 5, 4);
  const bool normal = IniValueIsTrue("NEUJAHR", "GJnormal") != 0;
  const std::string B = Y + mmdd;
  const std::string P = Mid(data.TextA[29].str(), 1, 8);
  // L: the year the posting belongs to, as an offset from Y. Without a
  // fiscal-year begin (no month and day in GV_gjbeginn) years are calendar
  // years as with "0101".
  long off = 0;
  bool fiscal = kindSwitchOn && mmdd.size() == 4 && mmdd != "0101" && Num(mmdd) != 0;
  if (fiscal) {
    if (normal) off = P < B ? 0 : 1;
    else off = P >= B ? 0 : -1;
  }
  const std::string L = off == 0 ? Y : (off == 1 ? yearText(y + 1) : previousYear.str());
  const long l = y + off;
  const std::string R = TrimRight(recordYear.str());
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
  constexpr long rt = 152;
  if (DbsDDQueryTable(rt) != 0) return 0;
  if (!hasSite(data)) return 0;
  const Years yr(data);
  const long off = group == "EKA" ? 13 : 0;
  const std::string partNo = data.TextA[5].str();
  const std::string site = data.TextC[3].str();
  auto fail = [&] {
    MeldungAnzeigen(appl, inst, data, "F43A063", SCString(partNo), SCString(site), 0);
    return -1L;
  };
  SCString rec(static_cast<size_t>(SvcQueryRecordLen(rt)), ' ');
  PutText(rt, rec.str(), 1, partNo);
  PutText(rt, rec.str(), 2, site);
  long isn = 0;
  long st = DbsZugriff(appl, inst, data, "Select", rt, 1, 1, rec, isn);
  if (st == 10 || st == 32) {
    rec = SCString(static_cast<size_t>(SvcQueryRecordLen(rt)), ' ');
    PutText(rt, rec.str(), 1, partNo);
    PutText(rt, rec.str(), 2, site);
    PutText(rt, rec.str(), 4, yr.y);
    if (DbsZugriff(appl, inst, data, "Insert", rt, 1, 1, rec, isn) != 0) {
      fail();
      SatzEntsperren(appl, inst, data, rt, 3, 0);
      return -1;
    }
  } else if (st != 0) {
    // A record held by another application (or another store failure):
    // nothing is written; locks this call may hold are released.
    SatzEntsperren(appl, inst, data, rt, 3, 0);
    return fail();
  }
  std::string newYear;
  long slot = yearSlot(appl, data, kindSwitch("GJknd"), TrimRight(Field(rt, rec.str(), 4)), yr, newYear);
  if (!newYear.empty()) PutText(rt, rec.str(), 4, newYear);
  std::string& r = rec.str();
  auto mv = [&](long to, long from) { moveValue(appl, inst, data, rt, r, to, from); };
  if (slot == 2) {
    mv(6, 5), mv(5, 0), mv(8, 7), mv(7, 9), mv(9, 0);
    mv(19, 18), mv(18, 0), mv(21, 20), mv(20, 22), mv(22, 0);
  } else if (slot == 3) {
    mv(6, 0), mv(5, 0), mv(8, 9), mv(9, 0), mv(7, 0);
    mv(19, 0), mv(18, 0), mv(21, 22), mv(22, 0), mv(20, 0);
  }
  if (slot != 0) {
    long target = (slot == 4 ? 6 : 5) + off;
    double stored = FieldNum(rt, r, target);
    setValue(appl, inst, data, rt, r, target, sign == -99 ? stored - amount : stored + sign * amount);
    if (DbsZugriff(appl, inst, data, "Update", rt, 1, 1, rec, isn) != 0) {
      fail();
      SatzEntsperren(appl, inst, data, rt, 3, 0);
      return -1;
    }
  }
  SatzEntsperren(appl, inst, data, rt, 3, 0);
  return 1;
}

long UmsatzTeilEKA(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& partBuf,
                   const SCString& partExtraBuf, SCString& purchaseBuf, long sign) {
  std::string part, extra, purchase;
  if (!BufRecord(inst, partBuf, part) || !BufRecord(inst, partExtraBuf, extra) ||
      !BufRecord(inst, purchaseBuf, purchase))
    return 1;
  const HookRtDataMWI& d = data;
  const double turnover = Num(d.TextA[19].str()) + d.NumA[2] + d.NumA[4] + d.NumA[5];
  const double correction = Num(d.TextA[31].str());
  if (data.DataVersion >= 7100 && hasSite(data))
    StandortstatistikBuchen(appl, inst, data, "EKA", sign == -99 ? correction : turnover, sign);
  if (sign != -99) data.UmsatzPosAnzahl += sign;

  const Years yr(data);
  std::string newYear;
  long slot = yearSlot(appl, data, kindSwitch("GJeka"), TrimRight(Field(104, purchase, 26)), yr, newYear);
  if (!newYear.empty()) bsetText(inst, purchaseBuf, 26, newYear);
  if (slot == 0) return 0;
  rollYear(inst, purchaseBuf, slot, {{27, 29}, {28, 30}});
  const long qtyField = slot == 4 ? 29 : 27, valField = slot == 4 ? 30 : 28;
  if (sign == -99) {
    // A value correction never changes quantities.
    bset(inst, purchaseBuf, valField, bnum(inst, purchaseBuf, valField) - correction);
    return 0;
  }
  bset(inst, purchaseBuf, valField, bnum(inst, purchaseBuf, valField) + sign * turnover);

  const std::string unit27 = Upper(TrimRight(Fit(Field(27, extra, 7), DDl(6, 13, 1))));
  const std::string stockUnit = Upper(TrimRight(Field(6, part, 13)));
  double qty = 0;
  if (unit27 == Upper(TrimRight(d.TextA[10].str()))) {
    qty = sign * Num(d.TextA[16].str());
  } else if (unit27 == stockUnit) {
    qty = sign * Num(d.TextA[14].str());
  } else {
    double f3 = 1, num = 0, den = 0;
    std::string partNo = Field(6, part, 3);
    long rc = MEUmrechnungLesen(appl, stockUnit, unit27, partNo, f3, num, den);
    if (rc == 10) return 0;  // value posted, quantity not convertible
    if (rc == -1) {
      inst.SetGeneralError(3, "STEK");
      return 3;
    }
    if (rc != 0) {
      inst.SetGeneralError(4, "STEK", TrimRight(partNo).c_str());
      return 4;
    }
    qty = Num(d.TextA[14].str()) / num * den * sign;
  }
  bset(inst, purchaseBuf, qtyField, bnum(inst, purchaseBuf, qtyField) + qty);
  if (DDFeldVorhanden(104, 57) && bnum(inst, purchaseBuf, 56) > 0)
    bset(inst, purchaseBuf, 57, bnum(inst, purchaseBuf, 57) + qty);
  return 0;
}

long UmsatzLieferantEKA(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& supplierBuf,
                        long sign) {
  std::string supplier;
  if (!BufRecord(inst, supplierBuf, supplier)) return 1;
  const bool counts = DbsDDQueryField(100, 110) == 0;
  bsetText(inst, supplierBuf, 48, Global("GV_termin"));
  const double correction = Num(data.TextA[31].str());
  if (data.DataVersion >= 7100 && hasSite(data))
    siteTurnover(appl, inst, data, 146, Field(100, supplier, 3), "GJlif", sign, data.MwiDouble[4], correction,
                 "F742033");

  const Years yr(data);
  std::string newYear;
  long slot = yearSlot(appl, data, kindSwitch("GJlif"), TrimRight(Field(100, supplier, 73)), yr, newYear);
  if (!newYear.empty()) bsetText(inst, supplierBuf, 73, newYear);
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
  std::string part;
  if (!BufRecord(inst, partBuf, part)) return 1;
  StandortstatistikBuchen(appl, inst, data, "AUF", value, sign);
  const Years yr(data);
  std::string newYear;
  long slot = yearSlot(appl, data, kindSwitch("GJtss"), TrimRight(Field(6, part, 41)), yr, newYear);
  if (!newYear.empty()) bsetText(inst, partBuf, 41, newYear);
  if (slot == 0) return 0;
  rollYear(inst, partBuf, slot, {{42, 44}, {43, 45}});
  const long qtyField = slot == 4 ? 44 : 42, valField = slot == 4 ? 45 : 43;
  bset(inst, partBuf, valField, bnum(inst, partBuf, valField) + sign * value);
  bset(inst, partBuf, qtyField, bnum(inst, partBuf, qtyField) + sign * quantity);
  return 0;
}

long UmsatzKundeAUF(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& customerBuf,
                    double value, long sign) {
  std::string customer;
  if (!BufRecord(inst, customerBuf, customer)) return 1;
  std::string custNo;
  BufText(inst, customerBuf, 3, custNo);
  if (data.DataVersion >= 7100 && hasSite(data))
    siteTurnover(appl, inst, data, 145, custNo, "GJknd", sign, value, 0, "F43A060");
  const Years yr(data);
  std::string recordYear, newYear;
  BufText(inst, customerBuf, 73, recordYear);
  long slot = yearSlot(appl, data, kindSwitch("GJknd"), TrimRight(recordYear), yr, newYear);
  if (!newYear.empty()) bsetText(inst, customerBuf, 73, newYear);
  if (slot == 0) return 0;
  rollYear(inst, customerBuf, slot, {{74, 75}});
  const long valField = slot == 4 ? 75 : 74;
  bset(inst, customerBuf, valField, bnum(inst, customerBuf, valField) + sign * value);
  bsetText(inst, customerBuf, 47, data.TextA[29].str());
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
using R = long;
R r102(unsigned long a, HookRtInstance& i, HookRtDataMWI& d, long*, double*, SCString* s) {
  return UmsatzTeilAbgang_EKA(a, i, d, s[0], s[1], s[2]);
}
R r103(unsigned long a, HookRtInstance& i, HookRtDataMWI& d, long*, double*, SCString* s) {
  return UmsatzTeilZugang_EKA(a, i, d, s[0], s[1], s[2]);
}
R r111(unsigned long a, HookRtInstance& i, HookRtDataMWI& d, long*, double*, SCString* s) {
  return UmsatzTeilKorrektur_EKA(a, i, d, s[0], s[1], s[2]);
}
R r104(unsigned long a, HookRtInstance& i, HookRtDataMWI& d, long*, double*, SCString* s) {
  return UmsatzAbgangLIF_EKA(a, i, d, s[0]);
}
R r105(unsigned long a, HookRtInstance& i, HookRtDataMWI& d, long*, double*, SCString* s) {
  return UmsatzZugangLIF_EKA(a, i, d, s[0]);
}
R r112(unsigned long a, HookRtInstance& i, HookRtDataMWI& d, long*, double*, SCString* s) {
  return UmsatzKorrekturLIF_EKA(a, i, d, s[0]);
}
R r155(unsigned long a, HookRtInstance& i, HookRtDataMWI& d, long*, double* x, SCString* s) {
  return UmsatzTeilAbgang_AUF(a, i, d, s[0], x[0], x[1]);
}
R r156(unsigned long a, HookRtInstance& i, HookRtDataMWI& d, long*, double* x, SCString* s) {
  return UmsatzTeilZugang_AUF(a, i, d, s[0], x[0], x[1]);
}
R r157(unsigned long a, HookRtInstance& i, HookRtDataMWI& d, long*, double* x, SCString* s) {
  return UmsatzAbgangKND(a, i, d, s[0], x[0]);
}
R r158(unsigned long a, HookRtInstance& i, HookRtDataMWI& d, long*, double* x, SCString* s) {
  return UmsatzZugangKND(a, i, d, s[0], x[0]);
}
const hookfn::RouteRegistrar kRoutes({{102, &r102},
                                      {103, &r103},
                                      {111, &r111},
                                      {104, &r104},
                                      {105, &r105},
                                      {112, &r112},
                                      {155, &r155},
                                      {156, &r156},
                                      {157, &r157},
                                      {158, &r158}});
}  // namespace
