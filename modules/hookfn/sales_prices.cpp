// Prices: conversion of a price between unit sets, the condition search and
// the default price of a stock movement, and the metal surcharge of a part.
#include <cmath>
#include <string>
#include <vector>

#include "euro/euro.h"
#include "hookfn/sales_prices.h"
#include "internal.h"
#include "runlib/dbs.h"
#include "runlib/fmt.h"
#include "sales_support.h"

using namespace hookfn::sales;

namespace {

// ---------------------------------------------------------------------------
// Unit sets

// Works out the factor and price unit of one set that lacks them. 0 done;
// 1 record type 25 unknown; 3 the conversion record is missing (recorded).
long resolveSet(unsigned long appl, HookRtInstance& inst, const SCString& base, const SCString& qty,
                const SCString& part, const SCString& partUnit, const SCString& partPriceUnit, double& factor,
                double& priceUnit) {
  if (TrimmedRight(qty) == TrimmedRight(partUnit)) {
    factor = 1;
    priceUnit = _iSCB2C::VAL(partPriceUnit);
    return 0;
  }
  if (TrimmedRight(base) == TrimmedRight(qty)) {
    factor = 1;
    priceUnit = 1;
    return 0;
  }
  double unitFactor = 1, numerator = 1, denominator = 1;
  long rc = MEUmrechnungLesen(appl, base, qty, part, unitFactor, numerator, denominator);
  if (rc == -1) return 1;
  if (rc != 0) {
    inst.SetGeneralError(3, "UMP", part.c_str(), base.c_str(), qty.c_str());
    return 3;
  }
  factor = numerator / denominator;
  priceUnit = unitFactor;
  return 0;
}

}  // namespace

long PreisUmrechnen(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString&, SCString& price,
                    SCString& tBaseUnit, SCString& tQtyUnit, SCString& tFactor, SCString& tPriceUnit, long& rt,
                    long& field, SCString& partNumber, SCString& partUnit, SCString& partPriceUnit,
                    SCString& sourcePrice, SCString& sBaseUnit, SCString& sQtyUnit, SCString& sFactor,
                    SCString& sPriceUnit) {
  double sPu = _iSCB2C::VAL(sPriceUnit), tPu = _iSCB2C::VAL(tPriceUnit);
  double sF = _iSCB2C::VAL(sFactor), tF = _iSCB2C::VAL(tFactor);
  sBaseUnit = Upper(sBaseUnit);
  sQtyUnit = Upper(sQtyUnit);
  tBaseUnit = Upper(tBaseUnit);
  tQtyUnit = Upper(tQtyUnit);
  partUnit = Upper(partUnit);

  if (tPu <= 0 || tF <= 0) {
    long rc = resolveSet(appl, inst, tBaseUnit, tQtyUnit, partNumber, partUnit, partPriceUnit, tF, tPu);
    if (rc != 0) return rc;
    tFactor = Formatted(appl, inst, data, tF, 22, 29);
    tPriceUnit = Formatted(appl, inst, data, tPu, 22, 32);
  }
  if (sPu <= 0 || sF <= 0) {
    long rc = resolveSet(appl, inst, sBaseUnit, sQtyUnit, partNumber, partUnit, partPriceUnit, sF, sPu);
    if (rc != 0) return rc;
  }
  if (TrimmedRight(sQtyUnit) != TrimmedRight(tQtyUnit) || sF != tF || sPu != tPu) {
    // A factor or price unit that is still 0 (a part without price unit)
    // counts as 1 instead of dividing by zero.
    double v = _iSCB2C::VAL(sourcePrice) / (sF != 0 ? sF : 1) / (sPu != 0 ? sPu : 1) * tF * tPu;
    price = Formatted(appl, inst, data, v, rt, field);
  } else {
    price = sourcePrice;
  }
  return 0;
}

namespace {

long routePreisUmrechnen(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long* longs, double*,
                         SCString* s) {
  return PreisUmrechnen(appl, inst, data, s[0], s[1], s[2], s[3], s[4], s[5], longs[0], longs[1], s[6], s[7], s[8],
                        s[9], s[10], s[11], s[12], s[13]);
}

// ---------------------------------------------------------------------------
// Condition search of price defaulting

// Fields 3 to 7 of a condition record: the condition key.
SCString conditionKey(const SCString& rec) {
  SCString k;
  for (long f = 3; f <= 7; ++f) k += Fld(rec, 43, f);
  return k;
}

enum class Found { Nothing, Condition, Stop, DbError };

struct ConditionSearch {
  unsigned long appl;
  HookRtInstance& inst;
  HookRtDataMWI& data;
  const char* movement;
  SCString termin;
  long scaleMode = -1;  // read at the first scale condition

  long readScaleMode() {
    SCString rec(128, ' ');
    rec.str().replace(0, 8, "P435    ");
    ULONG isn = 0;
    if (DbsSelect(static_cast<long>(appl), 1, 0, 1, rec, isn) != 0) return 0;
    char c = CharAt(rec, 89);
    return (c >= '0' && c <= '9') ? c - '0' : 0;
  }

  // Reads the condition of the key record; Condition leaves it in rec.
  Found search(const SCString& keyRec, SCString& rec) {
    SCString key = conditionKey(keyRec);
    rec = keyRec;
    long isn = 0;
    long st = DbsZugriff(appl, inst, data, "Select", 43, 0, 1, rec, isn);
    if (st != 0 && st != 10 && st != 32) return Found::DbError;
    if (conditionKey(rec) != key) return Found::Nothing;
    SCString type = Trimmed(Fld(rec, 43, 8));
    if (type == "2") {
      if (scaleMode < 0) scaleMode = readScaleMode();
      double per = Num(rec, 43, 18);
      double factor = BufNumber(inst, movement, 66);
      double needed = BufNumber(inst, movement, 21) / (per != 0 ? per : 1) * (factor != 0 ? factor : 1);
      SCString neededText = Formatted(appl, inst, data, needed, 43, 10);
      double neededValue = _iSCB2C::VAL(neededText);
      SCString scaleKey = keyRec;
      SetFld(scaleKey, 43, 10, neededText);
      rec = scaleKey;
      st = DbsZugriff(appl, inst, data, "Select", 43, 0, 1, rec, isn);
      if (st != 0 && st != 10 && st != 32) return Found::DbError;
      if (scaleMode != 0 && key < conditionKey(rec)) {
        st = DbsZugriff(appl, inst, data, "Prev", 43, 0, 1, rec, isn);
        if (st != 0 && st != 17) return Found::DbError;
      }
      if (conditionKey(rec) != key) return Found::Nothing;
      if (scaleMode != 0 && Num(rec, 43, 10) > neededValue) {
        st = DbsZugriff(appl, inst, data, "Prev", 43, 0, 1, rec, isn);
        if (st != 0 && st != 17) return Found::DbError;
        if (st == 17) return Found::Nothing;
        if (conditionKey(rec) != key) return Found::Nothing;
      }
    } else if (type != "1") {
      return Found::Nothing;
    }
    long release = static_cast<long>(Num(rec, 43, 26));
    if (release == 0) return Found::Nothing;
    if (release != 2) return Found::Stop;
    SCString from = Fld(rec, 43, 20), to = Fld(rec, 43, 22);
    bool open = from == "00000000" && to == "99999999";
    if (!open && from <= termin && termin <= to) {
      SetFld(rec, 43, 13, Fld(rec, 43, 24));
      SetFld(rec, 43, 14, Fld(rec, 43, 25));
      SetFld(rec, 43, 96, Fld(rec, 43, 97));
      for (long f = 40; f <= 67; ++f) SetFld(rec, 43, f, Fld(rec, 43, f + 28));
    }
    return Found::Condition;
  }
};

// The price condition of the movement for the "I43" elements: 0 search done
// (condition buffer holds the condition or blanks); 1 a buffer is missing;
// 9 database error.
long VorbelegungsKonditionSuchen(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data,
                                 const SCString& movement, const SCString& conditionBuffer) {
  SCString rest = GlobalText("GV_rest");
  SCString termin = GlobalText("GV_termin");
  SCString work;
  if (inst.QueryBufferWork(movement, work) != 0) return 1;
  inst.BufSetField(movement, 31, 0L);
  long len43 = SvcQueryRecordLen(43);
  inst.BufAssignStringAtPIS(conditionBuffer, SCString(" "), 1, len43);
  if (inst.QueryBufferWork(conditionBuffer, work) != 0) return 1;
  if (CharAt(rest, 57) < '1') return 0;

  ConditionSearch cs{appl, inst, data, movement.c_str(), termin};
  SCString part = BufText(inst, movement, 5);
  // The field's padding is no kind: only what it really holds is allowed.
  SCString allowed = TrimmedRight(BufText(inst, movement, 46));
  for (long p = 39; p <= 42; ++p) {
    char c = CharAt(rest, p);
    if (allowed.Find(c) < 0) continue;
    long kind = (c >= '0' && c <= '9') ? c - '0' : 0;
    if (kind == 0) return 0;
    if (kind == 2 || kind == 4) continue;
    SCString key = BlankRecord(43);
    SetFld(key, 43, 3, SCString(std::string(1, static_cast<char>('0' + kind))));
    std::vector<SCString> tries;
    if (kind == 1) {
      SetFld(key, 43, 5, BufText(inst, movement, 16));
      SetFld(key, 43, 6, part);
      tries.push_back(key);
    } else if (kind == 3) {
      for (long j = 1; j <= 4; ++j) {
        SCString g = ZeichenAusFeld(inst, movement.c_str(), 47, j);
        if (IsBlank(g)) continue;
        SCString k = key;
        SetFld(k, 43, 4, g);
        SetFld(k, 43, 6, part);
        tries.push_back(k);
      }
    } else {
      tries.push_back(key);
    }
    for (const SCString& k : tries) {
      SCString rec;
      Found f = cs.search(k, rec);
      if (f == Found::DbError) return 9;
      if (f == Found::Stop) return 0;
      if (f == Found::Condition) {
        inst.BufSetStringAtPIS(conditionBuffer, 1, len43, rec);
        return 0;
      }
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Price defaulting

struct SourceSet {
  SCString price, base, qty, factor, priceUnit, currency;
  double rate = 1;
};

// Rate of a currency for the currency step: read from record type 44 when
// the given rate is below 0 and the currency is not the home currency, else
// 1; 0 becomes 1. 0 ok; 7 database error; 8 currency record missing.
long currencyRate(unsigned long appl, const SCString& currency, const SCString& home, double given, double& rate) {
  rate = 1;
  if (given < 0 && TrimmedRight(currency) != TrimmedRight(home)) {
    SCString rec = BlankRecord(44);
    SetFld(rec, 44, 1, currency);
    ULONG isn = 0;
    ULONG st = DbsSelect(static_cast<long>(appl), 44, 0, 1, rec, isn);
    if (st == 10 || st == 32) return 8;
    if (st != 0) return 7;
    rate = Num(rec, 44, 4);
  }
  if (rate == 0) rate = 1;
  return 0;
}

bool startsWith(const SCString& s, const char* p) { return s.str().rfind(p, 0) == 0; }
bool endsWith(const SCString& s, const char* p) {
  std::string t(p);
  return s.str().size() >= t.size() && s.str().compare(s.str().size() - t.size(), t.size(), t) == 0;
}

// Field number of "I6F<n>" / "I27F<n>" elements (prefix length given); 0
// when the number is missing or the dictionary lacks the field.
long elementField(const SCString& elem, long prefix, long rt) {
  if (elem.GetLength() <= prefix) return 0;
  SCString digits = elem.Mid(prefix);
  for (char c : digits.str())
    if (c < '0' || c > '9') return 0;
  long n = static_cast<long>(_iSCB2C::VAL(digits));
  if (n <= 0 || DDp(rt, n, 1) < 1) return 0;
  return n;
}

}  // namespace

long PreisVorbelegen(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& mode,
                     SCString& resultText, SCString& iniSection, SCString& iniKey, SCString& target,
                     SCString& movement, SCString& partBuffer, SCString& record27Buffer, SCString& salesBuffer,
                     SCString&, SCString& conditionBuffer) {
  SCString home = GlobalText("GV_lwkz");
  SCString bukennz = GlobalText("GV_bukennz");
  resultText = "-1";
  SCString work;
  if (inst.QueryBufferWork(partBuffer, work) != 0) return 1;
  if (inst.QueryBufferWork(movement, work) != 0) return 1;
  const char* mov = movement.c_str();

  if (IsBlank(iniKey)) return inst.SetGeneralError(5, "VBP");
  SCString list;
  if (iniSection == "NOINI") {
    list = iniKey;
  } else {
    if (IsBlank(iniSection)) return inst.SetGeneralError(6, "VBP");
    inst.GetIni(list, Trimmed(iniSection).c_str(), Trimmed(iniKey).c_str());
  }
  if (IsBlank(list)) list = "DEF";

  long resRt = 0, resField = 0;
  SCString targetCurrency(static_cast<size_t>(DDl(44, 1)), ' ');
  double targetRate = 1;
  if (target == "I22F31") {
    resRt = 22;
    resField = 31;
  } else if (target == "I47F23") {
    resRt = 47;
    resField = 23;
    SCString c = BufText(inst, mov, 50);
    c.str().resize(static_cast<size_t>(DDl(44, 1)), ' ');
    targetCurrency = c;
    targetRate = BufNumber(inst, mov, 53);
  } else {
    return inst.SetGeneralError(3, "VBP", target.c_str());
  }
  SCString mBase = BufText(inst, mov, 30), mQty = BufText(inst, mov, 28);
  SCString mFactor = BufText(inst, mov, 29), mPriceUnit = BufText(inst, mov, 32);
  SCString mPrice("0");

  SCString partNo = BufText(inst, partBuffer.c_str(), 3);
  SCString partUnit = BufText(inst, partBuffer.c_str(), 13);
  double ppu = BufNumber(inst, partBuffer.c_str(), 23);
  if (ppu <= 0) ppu = 1;
  SCString partPriceUnit = Formatted(appl, inst, data, ppu, 6, 23);

  long lastConversion = 0;
  SCString lastSourcePrice;
  SCString blankCurrency(static_cast<size_t>(DDl(44, 1)), ' ');
  bool found = false;
  SCString foundElement;
  SourceSet src;

  // Writes the movement's price set (every end that gets this far).
  auto writeMovement = [&] {
    inst.BufSetField(mov, 31, mPrice);
    inst.BufSetField(mov, 30, mBase);
    inst.BufSetField(mov, 28, mQty);
    inst.BufSetField(mov, 29, mFactor);
    inst.BufSetField(mov, 32, mPriceUnit);
  };
  auto unrecognised = [&] {
    return inst.SetGeneralError(4, "VBP", lastSourcePrice.c_str(), iniSection.c_str());
  };

  SCString wrapped = "(" + list + ")";
  long pos = 0;
  while (!found) {
    long remaining = wrapped.GetLength() - pos + (pos > 0 ? 1 : 0);
    if (remaining <= 2) break;
    SCString elem = wrapped.XprArgument(pos);
    src = SourceSet{};
    src.currency = blankCurrency;

    if (startsWith(elem, "I6F")) {
      long n = elementField(elem, 3, 6);
      if (n == 0) return unrecognised();
      src.price = BufText(inst, partBuffer.c_str(), n);
      src.base = partUnit;
      src.qty = partUnit;
      src.factor = "1";
      src.priceUnit = partPriceUnit;
    } else if (startsWith(elem, "I22")) {
      src.base = partUnit;
      SCString place = BufText(inst, mov, 17);
      if (IsBlank(place) && elem.Find("-P-") >= 0) continue;
      SCString search = BlankRecord(22);
      SetFld(search, 22, 5, partNo);
      SetFld(search, 22, 17, place);
      long index = IsBlank(place) ? 5 : 6;
      if (!endsWith(elem, "-ZB")) return unrecognised();
      SCString kind = SCString(std::string(1, CharAt(bukennz, 2)) + CharAt(bukennz, 12));
      long isn = 0;
      long st = DbsZugriff(appl, inst, data, "Select", 22, 0, index, search, isn);
      if (st == 32) continue;
      if (st != 0 && st != 10) {
        // The store's error has been shown; the movement keeps what is known.
        writeMovement();
        resultText = SCString(NumberText(-(100 + lastConversion)));
        return 0;
      }
      SCString best = BlankRecord(22);
      SCString rec = search;
      for (;;) {
        if (index == 6 && Fld(rec, 22, 17) != Fld(search, 22, 17)) break;
        if (index == 5 && Fld(rec, 22, 5) != Fld(search, 22, 5)) break;
        bool candidate = TrimmedRight(Fld(rec, 22, 7)) == TrimmedRight(kind) && Fld(rec, 22, 5) == Fld(search, 22, 5) &&
                         Fld(rec, 22, 1) == " ";
        bool taken = false;
        if (candidate && Fld(rec, 22, 2) > Fld(best, 22, 2)) {
          best = rec;
          taken = true;
        }
        if (index == 6 && !taken && TrimmedRight(Fld(rec, 22, 7)) != TrimmedRight(kind)) break;
        st = DbsZugriff(appl, inst, data, "Next", 22, 0, index, rec, isn);
        if (st == 17) break;
        if (st != 0) return inst.SetGeneralError(st, "VBP", lastSourcePrice.c_str(), iniSection.c_str());
      }
      if (!startsWith(elem, "I22F31")) continue;
      if (IsBlank(Fld(best, 22, 5))) continue;  // no candidate
      src.price = Fld(best, 22, 31);
      src.qty = Fld(best, 22, 28);
      double f29 = Num(best, 22, 29);
      src.factor = Formatted(appl, inst, data, 1 / (f29 != 0 ? f29 : 1), 22, 29);
      src.priceUnit = Fld(best, 22, 32);
    } else if (startsWith(elem, "I27")) {
      if (inst.QueryBufferWork(record27Buffer, work) != 0) return 1;
      const char* r27 = record27Buffer.c_str();
      if (elem == "I27F17") {
        src.price = BufText(inst, r27, 17);
        src.base = partUnit;
        src.qty = partUnit;
        src.factor = "1";
        src.priceUnit = partPriceUnit;
      } else {
        long n = startsWith(elem, "I27F") ? elementField(elem, 4, 27) : 0;
        if (n == 0) return unrecognised();
        src.price = BufText(inst, r27, n);
        src.base = partUnit;
        src.qty = BufText(inst, r27, 7);
        src.factor = "0";
        src.priceUnit = "0";
      }
    } else if (startsWith(elem, "I28")) {
      if (inst.QueryBufferWork(salesBuffer, work) != 0) return 1;
      const char* r28 = salesBuffer.c_str();
      long n = elem == "I28F3" ? 3 : elem == "I28F21" ? 21 : elem == "I28F4" ? 4 : 0;
      if (n == 0) return unrecognised();
      src.price = BufText(inst, r28, n);
      if (n == 3 && mode == "MetallNeu") {
        double metalValue = BufNumber(inst, r28, 29);
        if (metalValue > 0) {
          double deduction = BufNumber(inst, r28, 31);
          inst.BufSetField(mov, 61, deduction);
          SCString product = BufText(inst, mov, 45);
          if (DDFeldVorhanden(151, 18) && !IsBlank(product)) {
            SCString metal = BlankRecord(151);
            SetFld(metal, 151, 1, product);
            SetFld(metal, 151, 2, BufText(inst, mov, 5));
            long isn = 0;
            long st = DbsZugriff(appl, inst, data, "Select", 151, 0, 1, metal, isn);
            if (st == 0 && Num(metal, 151, 18) > 0) {
              deduction = Num(metal, 151, 18);
              inst.BufSetField(mov, 61, deduction);
            }
          }
          double metalPrice = metalValue + metalValue * BufNumber(inst, r28, 30) / 100 - deduction;
          if (metalPrice != 0) src.price = SCString(NumberText(metalPrice));
        }
      }
      src.base = partUnit;
      src.qty = BufText(inst, r28, 2);
      src.factor = "0";
      src.priceUnit = "0";
    } else if (startsWith(elem, "I43")) {
      long st = VorbelegungsKonditionSuchen(appl, inst, data, movement, conditionBuffer);
      if (st != 0) return inst.SetGeneralError(st, "VBP");
      const char* cb = conditionBuffer.c_str();
      long n = elem == "I43F13" ? 13 : elem == "I43F96" ? 96 : 0;
      if (n == 0) return unrecognised();
      SCString cond;
      inst.QueryBufferWork(conditionBuffer, cond);
      inst.BufSetField(mov, 71, BufText(inst, cb, 19));
      if (IsBlank(cond)) continue;
      src.price = BufText(inst, cb, n);
      src.base = BufText(inst, cb, 16);
      src.qty = BufText(inst, cb, 17);
      src.factor = BufText(inst, cb, 18);
      src.priceUnit = BufText(inst, cb, 15);
      src.currency = BufText(inst, cb, 19);
      src.rate = -1;
    } else if (elem == "DEF") {
      src.price = BufText(inst, mov, 67);
      src.base = BufText(inst, mov, 65);
      src.qty = BufText(inst, mov, 68);
      src.factor = BufText(inst, mov, 70);
      src.priceUnit = BufText(inst, mov, 69);
      src.currency = BufText(inst, mov, 71);
      src.rate = BufNumber(inst, mov, 72);
    } else {
      return unrecognised();
    }
    lastSourcePrice = src.price;
    if (_iSCB2C::VAL(src.price) <= 0) continue;

    long rt = resRt, fld = resField;
    SCString unusedMode, sBase = src.base, sQty = src.qty, sFactor = src.factor, sPu = src.priceUnit;
    SCString pu = partUnit, sp = src.price;
    lastConversion = PreisUmrechnen(appl, inst, data, unusedMode, mPrice, mBase, mQty, mFactor, mPriceUnit, rt, fld,
                                    partNo, pu, partPriceUnit, sp, sBase, sQty, sFactor, sPu);
    if (lastConversion != 0) continue;

    SCString sCur = IsBlank(src.currency) ? home : src.currency;
    SCString tCur = IsBlank(targetCurrency) ? home : targetCurrency;
    if (TrimmedRight(sCur) != TrimmedRight(tCur)) {
      double sRate = 1, tRate = 1;
      for (int side = 0; side < 2; ++side) {
        const SCString& cur = side == 0 ? sCur : tCur;
        long st = currencyRate(appl, cur, home, side == 0 ? src.rate : targetRate, side == 0 ? sRate : tRate);
        if (st == 8) return inst.SetGeneralError(8, "VBP", Trimmed(cur).c_str());
        if (st != 0) return inst.SetGeneralError(7, "VBP");
      }
      mPrice = Formatted(appl, inst, data, _iSCB2C::VAL(mPrice) * sRate / tRate, 22, 31);
    }
    if (_iSCB2C::VAL(mPrice) <= 0) continue;
    found = true;
    foundElement = elem;
  }

  writeMovement();
  if (found) {
    if (mode == "43A") {
      double price = _iSCB2C::VAL(mPrice);
      double f = _iSCB2C::VAL(mFactor);
      double pu = _iSCB2C::VAL(mPriceUnit);
      data.VbpPreis() = mPrice;
      data.VbpFaktorKehrwert() = Formatted(appl, inst, data, 1 / (f != 0 ? f : 1), 22, 29);
      data.VbpPreiseinheit() = mPriceUnit;
      data.VbpWert() = Formatted(appl, inst, data,
                                 _iSCB2C::VAL(data.BuchMngIntern()) * price / (pu != 0 ? pu : 1) *
                                     _iSCB2C::VAL(data.VbpFaktorKehrwert()),
                                 22, 33);
      long rt = resRt, fld = resField;
      SCString unusedMode, basePrice = mPrice, tBase = mBase, tQty = mBase, tFactor("1"), tPu = mPriceUnit;
      SCString sBase = src.base, sQty = src.qty, sFactor = src.factor, sPu = src.priceUnit, pu2 = partUnit;
      SCString sp = src.price;
      PreisUmrechnen(appl, inst, data, unusedMode, basePrice, tBase, tQty, tFactor, tPu, rt, fld, partNo, pu2,
                     partPriceUnit, sp, sBase, sQty, sFactor, sPu);
      data.VbpPreisBasiseinheit() = basePrice;
      data.VbpPreiseinheitBasis() = mPriceUnit;
    }
    resultText = foundElement;
  }
  inst.SyncApplBuffer(conditionBuffer);
  inst.SyncApplBuffer(movement);
  return 0;
}

namespace {

long routePreisVorbelegen(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return PreisVorbelegen(appl, inst, data, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8], s[9], s[10]);
}

// ---------------------------------------------------------------------------
// Metal surcharge

// Rounds the amount text up to the next multiple of step (amounts of zero or
// more; a negative amount is rounded away from zero the same way). The
// number of decimals is that of the format of field 28 of record type 47.
SCString AufSchrittweiteRunden(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& text,
                               double step) {
  if (step <= 0) return text;
  SCString fmt = DDf(47, 28);
  long decimals = 0;
  long dot = fmt.Find('.');
  if (dot >= 0) decimals = static_cast<long>(_iSCB2C::VAL(fmt.Mid(dot + 1)));
  long long scale = 1;
  for (long i = 0; i < decimals; ++i) scale *= 10;
  double amount = _iSCB2C::VAL(text);
  long long a = std::llround(std::fabs(amount) * static_cast<double>(scale));
  long long s = std::llround(step * static_cast<double>(scale));
  if (s <= 0) return text;
  long long n = a / s;
  if (n * s == a) return text;
  double rounded = static_cast<double>(n * s + s) / static_cast<double>(scale);
  if (amount < 0) rounded = -rounded;
  SCString v = Formatted(appl, inst, data, rounded, 47, 28);
  SCString out = text;
  long len = DDl(47, 28);
  std::string& o = out.str();
  if (o.size() < static_cast<size_t>(len)) o.resize(static_cast<size_t>(len), ' ');
  o.replace(0, static_cast<size_t>(len), v.str().substr(0, static_cast<size_t>(len)));
  return out;
}

// Writes text at pos (1-based) of line, extending the line with blanks when
// it is too short.
void putAt(SCString& line, long pos, const SCString& text) {
  std::string& l = line.str();
  size_t end = static_cast<size_t>(pos - 1) + static_cast<size_t>(text.GetLength());
  if (l.size() < end) l.resize(end, ' ');
  l.replace(static_cast<size_t>(pos - 1), static_cast<size_t>(text.GetLength()), text.str());
}

// The part is excluded for the customer (record type 83 "0" + customer +
// part with field 9 "1").
bool excluded(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& customer,
              const SCString& part) {
  SCString rec = BlankRecord(83);
  SetFld(rec, 83, 1, "0");
  SetFld(rec, 83, 2, customer);
  SetFld(rec, 83, 3, part);
  long isn = 0;
  long st = DbsZugriff(appl, inst, data, "Select", 83, 0, 1, rec, isn);
  return st == 0 && Trimmed(Fld(rec, 83, 9)) == "1";
}

}  // namespace

long Metallzuschlag(unsigned long appl, SCString area, SCString, SCString options, SCString partRecord, SCString,
                    SCString salesRecord, SCString customerRecord, SCString, SCString date, SCString quantity,
                    SCString unit, double factor, double& total, SCString& totalText, double& perUnit,
                    SCString& perUnitText, SCString& line) {
  HookRtInstance inst;
  HookRtDataMWI data(7201);
  SCString home = GlobalText("GV_lwkz");
  SCString day;
  GVterminLesen(appl, day);
  if (_iSCB2C::VAL(date) != 0) day = date;
  total = 0;
  totalText = "";
  perUnit = 0;
  perUnitText = "";
  if (area != "AUF") return 0;
  if (options.IsEmpty()) options = SCString(50, ' ');
  if (customerRecord.IsEmpty()) customerRecord = BlankRecord(41);
  if (Trimmed(Fld(customerRecord, 41, 140)) == "1") return 0;

  SCString customer = Fld(customerRecord, 41, 3);
  SCString part = Fld(partRecord, 6, 3);
  bool withCustomer = !IsBlank(customer);
  if (withCustomer && excluded(appl, inst, data, customer, part)) return 0;

  if (factor <= 0) {
    factor = 1;
    SCString partUnit = Fld(partRecord, 6, 13);
    if (TrimmedRight(Upper(unit)) != TrimmedRight(Upper(partUnit))) {
      double f = 1, num = 1, den = 1;
      if (MEUmrechnungLesen(appl, partUnit, unit, part, f, num, den) == 0) factor = num / den;
    }
  }
  double qty = _iSCB2C::VAL(quantity);
  double taxRate = 0;
  SCString taxCode = Trimmed(Fld(salesRecord, 28, 6));
  if (taxCode == "1") taxRate = 19;
  else if (taxCode == "2") taxRate = 7;
  long amountLen = DDl(6, 27);
  bool hasBase = DDFeldVorhanden(151, 18) != 0, has17 = DDFeldVorhanden(151, 17) != 0;
  bool has20 = DDFeldVorhanden(151, 20) != 0, hasStep = DDFeldVorhanden(151, 21) != 0;

  SCString metal = BlankRecord(151);
  SetFld(metal, 151, 1, part);
  long metalIsn = 0;
  long st = DbsZugriff(appl, inst, data, "Select", 151, 0, 1, metal, metalIsn);
  if (st != 0 && st != 10 && st != 32) return -1;
  for (;;) {
    if (TrimmedRight(Fld(metal, 151, 1)) != TrimmedRight(part)) return 0;
    bool skip = !IsBlank(Fld(metal, 151, 3)) || (CharAt(options, 1) != '1' && !IsBlank(Fld(metal, 151, 5)));
    SCString metalPart = Fld(metal, 151, 2);
    if (!skip && withCustomer && excluded(appl, inst, data, customer, metalPart)) skip = true;
    if (!skip) {
      SCString metalMaster = BlankRecord(6), metalSales = BlankRecord(28);
      SetFld(metalMaster, 6, 3, metalPart);
      SetFld(metalSales, 28, 1, metalPart);
      long isn = 0;
      long s1 = DbsZugriff(appl, inst, data, "Select", 6, 0, 1, metalMaster, isn);
      long s2 = s1 == 0 ? DbsZugriff(appl, inst, data, "Select", 28, 0, 1, metalSales, isn) : s1;
      if (s1 != 0 || s2 != 0) {
        MeldungAnzeigen(appl, inst, data, "F435060", Trimmed(metalPart), SCString(std::to_string(s1 != 0 ? s1 : s2)), 0);
        return -1;
      }
      if (IsBlank(Fld(metalSales, 28, 40))) {
        // Metal price: the sales price, or the quotation with its surcharge
        // less the metal base.
        double price = Num(metalSales, 28, 3);
        double quotation = Num(metalSales, 28, 29);
        double base = hasBase ? Num(metal, 151, 18) : 0;
        if (base > 0 && quotation > 0) {
          double pct = Num(metalSales, 28, 30);
          price = quotation + (pct > 0 ? quotation * pct / 100 : 0) - base;
        }
        // The customer's condition for the metal.
        SCString cond = BlankRecord(43);
        SetFld(cond, 43, 3, "1");
        SetFld(cond, 43, 5, customer);
        SetFld(cond, 43, 6, metalPart);
        long cisn = 0;
        long cs = DbsZugriff(appl, inst, data, "Select", 43, 0, 2, cond, cisn);
        if ((cs == 0 || cs == 10) && IsBlank(Fld(cond, 43, 1)) && Trimmed(Fld(cond, 43, 3)) == "1" &&
            TrimmedRight(Fld(cond, 43, 5)) == TrimmedRight(customer) &&
            TrimmedRight(Fld(cond, 43, 6)) == TrimmedRight(metalPart) && Trimmed(Fld(cond, 43, 8)) == "1") {
          double from = _iSCB2C::VAL(Fld(cond, 43, 20).Left(8)), to = _iSCB2C::VAL(Fld(cond, 43, 22).Left(8));
          double d = _iSCB2C::VAL(day);
          if (!(from == 0 && to == 99999999) && from <= d && d <= to) SetFld(cond, 43, 13, Fld(cond, 43, 24));
          double cp = Num(cond, 43, 13);
          if (cp > 0) {
            price = cp;
            SCString cur = Fld(cond, 43, 19);
            if (!IsBlank(cur) && TrimmedRight(cur) != TrimmedRight(home)) {
              SCString rateRec = BlankRecord(44);
              SetFld(rateRec, 44, 1, cur);
              ULONG risn = 0;
              if (DbsSelect(static_cast<long>(appl), 44, 0, 1, rateRec, risn) == 0) {
                double converted = 0;
                EUR_Waeh(static_cast<long>(appl), cur, home, Num(rateRec, 44, 4), cp, 1, converted);
                double pu = Num(cond, 43, 15), uf = Num(cond, 43, 18), mpu = Num(metalMaster, 6, 23);
                price = converted / ((pu != 0 ? pu : 1) * (uf != 0 ? uf : 1)) * (mpu != 0 ? mpu : 1);
              }
            }
          }
        }
        if (Trimmed(Fld(metal, 151, 6)) == "1") price = -price;

        // Surcharge of this metal.
        double weightPerUnit = Num(metal, 151, 7);
        double per = Num(metal, 151, 8);
        if (per != 0) weightPerUnit /= per;
        double weight = weightPerUnit * qty;
        if (factor != 0) {
          weightPerUnit *= factor;
          weight *= factor;
        }
        price = _iSCB2C::VAL(Formatted(appl, inst, data, price, 6, 22));
        double mpu = Num(metalMaster, 6, 23);
        if (mpu == 0) mpu = 1;
        double sum = weight * price / mpu, one = weightPerUnit * price / mpu;
        if (has17 && Num(metal, 151, 17) != 0) {
          sum *= Num(metal, 151, 17);
          one *= Num(metal, 151, 17);
        }
        if (has20 && Num(metal, 151, 20) != 0) {
          sum *= Num(metal, 151, 20);
          one *= Num(metal, 151, 20);
        }
        SCString sumText = Formatted(appl, inst, data, sum, 6, 27);
        SCString oneText = Formatted(appl, inst, data, one, 6, 27);
        if (hasStep) {
          sumText = AufSchrittweiteRunden(appl, inst, data, sumText, Num(metal, 151, 21));
          oneText = AufSchrittweiteRunden(appl, inst, data, oneText, Num(metal, 151, 21));
        }

        // Totals and tax.
        total += _iSCB2C::VAL(sumText);
        totalText = Formatted(appl, inst, data, total, 6, 27);
        perUnit += _iSCB2C::VAL(oneText);
        perUnitText = Formatted(appl, inst, data, perUnit, 6, 27);
        double t = _iSCB2C::VAL(totalText), u = _iSCB2C::VAL(perUnitText);
        double taxTotal = taxRate != 0 ? t * taxRate / 100 : 0;
        double taxUnit = taxRate != 0 ? u * taxRate / 100 : 0;
        putAt(line, 1, Formatted(appl, inst, data, t + taxTotal, 6, 27).Left(amountLen));
        putAt(line, 16, Formatted(appl, inst, data, taxTotal, 6, 27).Left(amountLen));
        putAt(line, 31, Formatted(appl, inst, data, u + taxUnit, 6, 27).Left(amountLen));
        putAt(line, 46, Formatted(appl, inst, data, taxUnit, 6, 27).Left(amountLen));
      }
    }
    st = DbsZugriff(appl, inst, data, "Next", 151, 0, 1, metal, metalIsn);
    if (st == 17) return 0;
    if (st != 0) return -1;
  }
}

namespace {
const hookfn::RouteRegistrar kRoutes({{77, &routePreisVorbelegen}, {78, &routePreisUmrechnen}});
}  // namespace
