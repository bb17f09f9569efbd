// Prices: conversion of a price between unit sets, the condition search and
// the default price of a stock movement, and the metal surcharge of a part.
#include <cmath>
#include <string>
#include <vector>

#include "euro/euro.h"
#include "frame/fields.h"
#include "hookfn/sales_prices.h"
#include "internal.h"
#include "runlib/b2c.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/fmt.h"
#include "sales_support.h"

using namespace frame::fields;
using namespace hookfn::sales;

namespace {

// ---------------------------------------------------------------------------
// Unit sets

// Works out the factor and price unit of one set that lacks them. 0 done;
// 1 record type 25 unknown; 3 the conversion record is missing (recorded).
long resolveSet(unsigned long appl, HookRtInstance& inst, const SCString& base, const SCString& qty,
                const SCString& part, const SCString& partUnit, const SCString& partPriceUnit, double& factor,
                double& priceUnit) {
  if (TrimWhitespaceRight(qty) == TrimWhitespaceRight(partUnit)) {
    factor = 1;
    priceUnit = _iSCB2C::VAL(partPriceUnit);
    return 0;
  }
  if (TrimWhitespaceRight(base) == TrimWhitespaceRight(qty)) {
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
  sBaseUnit = UpperCp850(sBaseUnit);
  sQtyUnit = UpperCp850(sQtyUnit);
  tBaseUnit = UpperCp850(tBaseUnit);
  tQtyUnit = UpperCp850(tQtyUnit);
  partUnit = UpperCp850(partUnit);

  if (tPu <= 0 || tF <= 0) {
    long rc = resolveSet(appl, inst, tBaseUnit, tQtyUnit, partNumber, partUnit, partPriceUnit, tF, tPu);
    if (rc != 0) return rc;
    tFactor = Formatted(appl, inst, data, tF, rtype::LAGERBEWEGUNG, 29);
    tPriceUnit = Formatted(appl, inst, data, tPu, rtype::LAGERBEWEGUNG, 32);
  }
  if (sPu <= 0 || sF <= 0) {
    long rc = resolveSet(appl, inst, sBaseUnit, sQtyUnit, partNumber, partUnit, partPriceUnit, sF, sPu);
    if (rc != 0) return rc;
  }
  if (TrimWhitespaceRight(sQtyUnit) != TrimWhitespaceRight(tQtyUnit) || sF != tF || sPu != tPu) {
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

long PreisUmrechnenRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long* longs, double*,
                         SCString* s) {
  return PreisUmrechnen(appl, inst, data, s[0], s[1], s[2], s[3], s[4], s[5], longs[0], longs[1], s[6], s[7], s[8],
                        s[9], s[10], s[11], s[12], s[13]);
}

// ---------------------------------------------------------------------------
// Condition search of price defaulting

// Fields 3 to 7 of a condition record: the condition key.
SCString conditionKey(const SCString& rec) {
  SCString k;
  for (long f = 3; f <= 7; ++f) k += FieldText(rec, rtype::VKKONDITION, f);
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
    if (DbsSelect(static_cast<long>(appl), rtype::PARAMETER, 0, 1, rec, isn) != dbs::kOk) return 0;
    char c = CharAt(rec, 89);
    return IsDigit(c) ? c - '0' : 0;
  }

  // Reads the condition of the key record; Condition leaves it in rec.
  Found search(const SCString& keyRec, SCString& rec) {
    SCString key = conditionKey(keyRec);
    rec = keyRec;
    long isn = 0;
    long st = DbsZugriff(appl, inst, data, "Select", rtype::VKKONDITION, 0, 1, rec, isn);
    if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound) return Found::DbError;
    if (conditionKey(rec) != key) return Found::Nothing;
    SCString type = TrimWhitespace(FieldText(rec, rtype::VKKONDITION, 8));
    if (type == "2") {
      if (scaleMode < 0) scaleMode = readScaleMode();
      double per = FieldNumber(rec, rtype::VKKONDITION, 18);
      double factor = BufNumber(inst, movement, 66);
      double needed = BufNumber(inst, movement, 21) / (per != 0 ? per : 1) * (factor != 0 ? factor : 1);
      SCString neededText = Formatted(appl, inst, data, needed, rtype::VKKONDITION, 10);
      double neededValue = _iSCB2C::VAL(neededText);
      SCString scaleKey = keyRec;
      PutField(scaleKey, rtype::VKKONDITION, 10, neededText);
      rec = scaleKey;
      st = DbsZugriff(appl, inst, data, "Select", rtype::VKKONDITION, 0, 1, rec, isn);
      if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound) return Found::DbError;
      if (scaleMode != 0 && key < conditionKey(rec)) {
        st = DbsZugriff(appl, inst, data, "Prev", rtype::VKKONDITION, 0, 1, rec, isn);
        if (st != dbs::kOk && st != dbs::kEndOfIndex) return Found::DbError;
      }
      if (conditionKey(rec) != key) return Found::Nothing;
      if (scaleMode != 0 && FieldNumber(rec, rtype::VKKONDITION, 10) > neededValue) {
        st = DbsZugriff(appl, inst, data, "Prev", rtype::VKKONDITION, 0, 1, rec, isn);
        if (st != dbs::kOk && st != dbs::kEndOfIndex) return Found::DbError;
        if (st == dbs::kEndOfIndex) return Found::Nothing;
        if (conditionKey(rec) != key) return Found::Nothing;
      }
    } else if (type != "1") {
      return Found::Nothing;
    }
    long release = static_cast<long>(FieldNumber(rec, rtype::VKKONDITION, 26));
    if (release == 0) return Found::Nothing;
    if (release != 2) return Found::Stop;
    SCString from = FieldText(rec, rtype::VKKONDITION, 20), to = FieldText(rec, rtype::VKKONDITION, 22);
    bool open = from == "00000000" && to == "99999999";
    if (!open && from <= termin && termin <= to) {
      PutField(rec, rtype::VKKONDITION, 13, FieldText(rec, rtype::VKKONDITION, 24));
      PutField(rec, rtype::VKKONDITION, 14, FieldText(rec, rtype::VKKONDITION, 25));
      PutField(rec, rtype::VKKONDITION, 96, FieldText(rec, rtype::VKKONDITION, 97));
      for (long f = 40; f <= 67; ++f) PutField(rec, rtype::VKKONDITION, f, FieldText(rec, rtype::VKKONDITION, f + 28));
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
  long len43 = SvcQueryRecordLen(rtype::VKKONDITION);
  inst.BufAssignStringAtPIS(conditionBuffer, SCString(" "), 1, len43);
  if (inst.QueryBufferWork(conditionBuffer, work) != 0) return 1;
  if (CharAt(rest, 57) < '1') return 0;

  ConditionSearch cs{appl, inst, data, movement.c_str(), termin};
  SCString part = BufText(inst, movement, 5);
  // The field's padding is no kind: only what it really holds is allowed.
  SCString allowed = TrimWhitespaceRight(BufText(inst, movement, 46));
  for (long p = 39; p <= 42; ++p) {
    char c = CharAt(rest, p);
    if (allowed.Find(c) < 0) continue;
    long kind = IsDigit(c) ? c - '0' : 0;
    if (kind == 0) return 0;
    if (kind == 2 || kind == 4) continue;
    SCString key = BlankRecord(rtype::VKKONDITION);
    PutField(key, rtype::VKKONDITION, 3, SCString(std::string(1, static_cast<char>('0' + kind))));
    std::vector<SCString> tries;
    if (kind == 1) {
      PutField(key, rtype::VKKONDITION, 5, BufText(inst, movement, 16));
      PutField(key, rtype::VKKONDITION, 6, part);
      tries.push_back(key);
    } else if (kind == 3) {
      for (long j = 1; j <= 4; ++j) {
        SCString g = ZeichenAusFeld(inst, movement.c_str(), 47, j);
        if (IsBlank(g)) continue;
        SCString k = key;
        PutField(k, rtype::VKKONDITION, 4, g);
        PutField(k, rtype::VKKONDITION, 6, part);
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
  if (given < 0 && TrimWhitespaceRight(currency) != TrimWhitespaceRight(home)) {
    SCString rec = BlankRecord(rtype::WAEHRUNG);
    PutField(rec, rtype::WAEHRUNG, 1, currency);
    ULONG isn = 0;
    ULONG st = DbsSelect(static_cast<long>(appl), rtype::WAEHRUNG, 0, 1, rec, isn);
    if (st == dbs::kNextDelivered || st == dbs::kNotFound) return 8;
    if (st != dbs::kOk) return 7;
    rate = FieldNumber(rec, rtype::WAEHRUNG, 4);
  }
  if (rate == 0) rate = 1;
  return 0;
}

// Field number of "I6F<n>" / "I27F<n>" elements (prefix length given); 0
// when the number is missing or the dictionary lacks the field.
long elementField(const SCString& elem, long prefix, long rt) {
  if (elem.GetLength() <= prefix) return 0;
  SCString digits = elem.Mid(prefix);
  for (char c : digits.str())
    if (!IsDigit(c)) return 0;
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
    inst.GetIni(list, TrimWhitespace(iniSection).c_str(), TrimWhitespace(iniKey).c_str());
  }
  if (IsBlank(list)) list = "DEF";

  long resRt = 0, resField = 0;
  SCString targetCurrency(static_cast<size_t>(DDl(rtype::WAEHRUNG, 1)), ' ');
  double targetRate = 1;
  if (target == "I22F31") {
    resRt = rtype::LAGERBEWEGUNG;
    resField = 31;
  } else if (target == "I47F23") {
    resRt = rtype::POSITION;
    resField = 23;
    targetCurrency = FitLeft(BufText(inst, mov, 50), DDl(rtype::WAEHRUNG, 1));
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
  SCString partPriceUnit = Formatted(appl, inst, data, ppu, rtype::TEILESTAMM, 23);

  long lastConversion = 0;
  SCString lastSourcePrice;
  SCString blankCurrency(static_cast<size_t>(DDl(rtype::WAEHRUNG, 1)), ' ');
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

    if (elem.view().starts_with("I6F")) {
      long n = elementField(elem, 3, 6);
      if (n == 0) return unrecognised();
      src.price = BufText(inst, partBuffer.c_str(), n);
      src.base = partUnit;
      src.qty = partUnit;
      src.factor = "1";
      src.priceUnit = partPriceUnit;
    } else if (elem.view().starts_with("I22")) {
      src.base = partUnit;
      SCString place = BufText(inst, mov, 17);
      if (IsBlank(place) && elem.Find("-P-") >= 0) continue;
      SCString search = BlankRecord(rtype::LAGERBEWEGUNG);
      PutField(search, rtype::LAGERBEWEGUNG, 5, partNo);
      PutField(search, rtype::LAGERBEWEGUNG, 17, place);
      long index = IsBlank(place) ? 5 : 6;
      if (!elem.view().ends_with("-ZB")) return unrecognised();
      SCString kind = SCString(std::string(1, CharAt(bukennz, 2)) + CharAt(bukennz, 12));
      long isn = 0;
      long st = DbsZugriff(appl, inst, data, "Select", rtype::LAGERBEWEGUNG, 0, index, search, isn);
      if (st == dbs::kNotFound) continue;
      if (st != dbs::kOk && st != dbs::kNextDelivered) {
        // The store's error has been shown; the movement keeps what is known.
        writeMovement();
        resultText = SCString(WholeNumberText(-(100 + lastConversion)));
        return 0;
      }
      SCString best = BlankRecord(rtype::LAGERBEWEGUNG);
      SCString rec = search;
      for (;;) {
        if (index == 6 && FieldText(rec, rtype::LAGERBEWEGUNG, 17) != FieldText(search, rtype::LAGERBEWEGUNG, 17))
          break;
        if (index == 5 && FieldText(rec, rtype::LAGERBEWEGUNG, 5) != FieldText(search, rtype::LAGERBEWEGUNG, 5)) break;
        bool candidate = TrimWhitespaceRight(FieldText(rec, rtype::LAGERBEWEGUNG, 7)) == TrimWhitespaceRight(kind) &&
                         FieldText(rec, rtype::LAGERBEWEGUNG, 5) == FieldText(search, rtype::LAGERBEWEGUNG, 5) &&
                         FieldText(rec, rtype::LAGERBEWEGUNG, 1) == " ";
        bool taken = false;
        if (candidate && FieldText(rec, rtype::LAGERBEWEGUNG, 2) > FieldText(best, rtype::LAGERBEWEGUNG, 2)) {
          best = rec;
          taken = true;
        }
        if (index == 6 && !taken &&
            TrimWhitespaceRight(FieldText(rec, rtype::LAGERBEWEGUNG, 7)) != TrimWhitespaceRight(kind))
          break;
        st = DbsZugriff(appl, inst, data, "Next", rtype::LAGERBEWEGUNG, 0, index, rec, isn);
        if (st == dbs::kEndOfIndex) break;
        if (st != dbs::kOk) return inst.SetGeneralError(st, "VBP", lastSourcePrice.c_str(), iniSection.c_str());
      }
      if (!elem.view().starts_with("I22F31")) continue;
      if (IsBlank(FieldText(best, rtype::LAGERBEWEGUNG, 5))) continue;  // no candidate
      src.price = FieldText(best, rtype::LAGERBEWEGUNG, 31);
      src.qty = FieldText(best, rtype::LAGERBEWEGUNG, 28);
      double f29 = FieldNumber(best, rtype::LAGERBEWEGUNG, 29);
      src.factor = Formatted(appl, inst, data, 1 / (f29 != 0 ? f29 : 1), rtype::LAGERBEWEGUNG, 29);
      src.priceUnit = FieldText(best, rtype::LAGERBEWEGUNG, 32);
    } else if (elem.view().starts_with("I27")) {
      if (inst.QueryBufferWork(record27Buffer, work) != 0) return 1;
      const char* r27 = record27Buffer.c_str();
      if (elem == "I27F17") {
        src.price = BufText(inst, r27, 17);
        src.base = partUnit;
        src.qty = partUnit;
        src.factor = "1";
        src.priceUnit = partPriceUnit;
      } else {
        long n = elem.view().starts_with("I27F") ? elementField(elem, 4, 27) : 0;
        if (n == 0) return unrecognised();
        src.price = BufText(inst, r27, n);
        src.base = partUnit;
        src.qty = BufText(inst, r27, 7);
        src.factor = "0";
        src.priceUnit = "0";
      }
    } else if (elem.view().starts_with("I28")) {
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
          if (DDFeldVorhanden(rtype::METALL, 18) && !IsBlank(product)) {
            SCString metal = BlankRecord(rtype::METALL);
            PutField(metal, rtype::METALL, 1, product);
            PutField(metal, rtype::METALL, 2, BufText(inst, mov, 5));
            long isn = 0;
            long st = DbsZugriff(appl, inst, data, "Select", rtype::METALL, 0, 1, metal, isn);
            if (st == dbs::kOk && FieldNumber(metal, rtype::METALL, 18) > 0) {
              deduction = FieldNumber(metal, rtype::METALL, 18);
              inst.BufSetField(mov, 61, deduction);
            }
          }
          double metalPrice = metalValue + metalValue * BufNumber(inst, r28, 30) / 100 - deduction;
          if (metalPrice != 0) src.price = SCString(WholeNumberText(metalPrice));
        }
      }
      src.base = partUnit;
      src.qty = BufText(inst, r28, 2);
      src.factor = "0";
      src.priceUnit = "0";
    } else if (elem.view().starts_with("I43")) {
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
      // Field 65 holds the quantity in the receipt unit, a number; the base
      // unit that factor 70 relates unit 68 to is the movement's own (30).
      src.base = BufText(inst, mov, 30);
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
    if (TrimWhitespaceRight(sCur) != TrimWhitespaceRight(tCur)) {
      double sRate = 1, tRate = 1;
      for (int side = 0; side < 2; ++side) {
        const SCString& cur = side == 0 ? sCur : tCur;
        long st = currencyRate(appl, cur, home, side == 0 ? src.rate : targetRate, side == 0 ? sRate : tRate);
        if (st == 8) return inst.SetGeneralError(8, "VBP", TrimWhitespace(cur).c_str());
        if (st != 0) return inst.SetGeneralError(7, "VBP");
      }
      mPrice = Formatted(appl, inst, data, _iSCB2C::VAL(mPrice) * sRate / tRate, rtype::LAGERBEWEGUNG, 31);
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
      data.VbpFaktorKehrwert() = Formatted(appl, inst, data, 1 / (f != 0 ? f : 1), rtype::LAGERBEWEGUNG, 29);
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

long PreisVorbelegenRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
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
  SCString fmt = DDf(rtype::POSITION, 28);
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
  SCString v = Formatted(appl, inst, data, rounded, rtype::POSITION, 28);
  SCString out = text;
  long len = DDl(rtype::POSITION, 28);
  std::string& o = out.str();
  if (o.size() < static_cast<size_t>(len)) o.resize(static_cast<size_t>(len), ' ');
  o.replace(0, static_cast<size_t>(len), v.str().substr(0, static_cast<size_t>(len)));
  return out;
}

// The part is excluded for the customer (record type 83 "0" + customer +
// part with field 9 "1").
bool excluded(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& customer,
              const SCString& part) {
  SCString rec = BlankRecord(rtype::KUNDENTEIL);
  PutField(rec, rtype::KUNDENTEIL, 1, "0");
  PutField(rec, rtype::KUNDENTEIL, 2, customer);
  PutField(rec, rtype::KUNDENTEIL, 3, part);
  long isn = 0;
  long st = DbsZugriff(appl, inst, data, "Select", rtype::KUNDENTEIL, 0, 1, rec, isn);
  return st == dbs::kOk && TrimWhitespace(FieldText(rec, rtype::KUNDENTEIL, 9)) == "1";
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
  if (customerRecord.IsEmpty()) customerRecord = BlankRecord(rtype::KUNDE);
  if (TrimWhitespace(FieldText(customerRecord, rtype::KUNDE, 140)) == "1") return 0;

  SCString customer = FieldText(customerRecord, rtype::KUNDE, 3);
  SCString part = FieldText(partRecord, rtype::TEILESTAMM, 3);
  bool withCustomer = !IsBlank(customer);
  if (withCustomer && excluded(appl, inst, data, customer, part)) return 0;

  if (factor <= 0) {
    factor = 1;
    SCString partUnit = FieldText(partRecord, rtype::TEILESTAMM, 13);
    if (TrimWhitespaceRight(UpperCp850(unit)) != TrimWhitespaceRight(UpperCp850(partUnit))) {
      double f = 1, num = 1, den = 1;
      if (MEUmrechnungLesen(appl, partUnit, unit, part, f, num, den) == 0) factor = num / den;
    }
  }
  double qty = _iSCB2C::VAL(quantity);
  double taxRate = 0;
  SCString taxCode = TrimWhitespace(FieldText(salesRecord, rtype::TEILEVERKAUF, 6));
  if (taxCode == "1") taxRate = 19;
  else if (taxCode == "2") taxRate = 7;
  long amountLen = DDl(rtype::TEILESTAMM, 27);
  bool hasBase = DDFeldVorhanden(rtype::METALL, 18) != 0, has17 = DDFeldVorhanden(rtype::METALL, 17) != 0;
  bool has20 = DDFeldVorhanden(rtype::METALL, 20) != 0, hasStep = DDFeldVorhanden(rtype::METALL, 21) != 0;

  SCString metal = BlankRecord(rtype::METALL);
  PutField(metal, rtype::METALL, 1, part);
  long metalIsn = 0;
  long st = DbsZugriff(appl, inst, data, "Select", rtype::METALL, 0, 1, metal, metalIsn);
  if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound) return -1;
  for (;;) {
    if (TrimWhitespaceRight(FieldText(metal, rtype::METALL, 1)) != TrimWhitespaceRight(part)) return 0;
    bool skip = !IsBlank(FieldText(metal, rtype::METALL, 3)) ||
                (CharAt(options, 1) != '1' && !IsBlank(FieldText(metal, rtype::METALL, 5)));
    SCString metalPart = FieldText(metal, rtype::METALL, 2);
    if (!skip && withCustomer && excluded(appl, inst, data, customer, metalPart)) skip = true;
    if (!skip) {
      SCString metalMaster = BlankRecord(rtype::TEILESTAMM), metalSales = BlankRecord(rtype::TEILEVERKAUF);
      PutField(metalMaster, rtype::TEILESTAMM, 3, metalPart);
      PutField(metalSales, rtype::TEILEVERKAUF, 1, metalPart);
      long isn = 0;
      long s1 = DbsZugriff(appl, inst, data, "Select", rtype::TEILESTAMM, 0, 1, metalMaster, isn);
      long s2 =
          s1 == dbs::kOk ? DbsZugriff(appl, inst, data, "Select", rtype::TEILEVERKAUF, 0, 1, metalSales, isn) : s1;
      if (s1 != dbs::kOk || s2 != dbs::kOk) {
        MeldungAnzeigen(appl, inst, data, "F435060", TrimWhitespace(metalPart),
                        SCString(std::to_string(s1 != dbs::kOk ? s1 : s2)), 0);
        return -1;
      }
      if (IsBlank(FieldText(metalSales, rtype::TEILEVERKAUF, 40))) {
        // Metal price: the sales price, or the quotation with its surcharge
        // less the metal base.
        double price = FieldNumber(metalSales, rtype::TEILEVERKAUF, 3);
        double quotation = FieldNumber(metalSales, rtype::TEILEVERKAUF, 29);
        double base = hasBase ? FieldNumber(metal, rtype::METALL, 18) : 0;
        if (base > 0 && quotation > 0) {
          double pct = FieldNumber(metalSales, rtype::TEILEVERKAUF, 30);
          price = quotation + (pct > 0 ? quotation * pct / 100 : 0) - base;
        }
        // The customer's condition for the metal.
        SCString cond = BlankRecord(rtype::VKKONDITION);
        PutField(cond, rtype::VKKONDITION, 3, "1");
        PutField(cond, rtype::VKKONDITION, 5, customer);
        PutField(cond, rtype::VKKONDITION, 6, metalPart);
        long cisn = 0;
        long cs = DbsZugriff(appl, inst, data, "Select", rtype::VKKONDITION, 0, 2, cond, cisn);
        if ((cs == dbs::kOk || cs == dbs::kNextDelivered) && IsBlank(FieldText(cond, rtype::VKKONDITION, 1)) &&
            TrimWhitespace(FieldText(cond, rtype::VKKONDITION, 3)) == "1" &&
            TrimWhitespaceRight(FieldText(cond, rtype::VKKONDITION, 5)) == TrimWhitespaceRight(customer) &&
            TrimWhitespaceRight(FieldText(cond, rtype::VKKONDITION, 6)) == TrimWhitespaceRight(metalPart) &&
            TrimWhitespace(FieldText(cond, rtype::VKKONDITION, 8)) == "1") {
          double from = _iSCB2C::VAL(FieldText(cond, rtype::VKKONDITION, 20).Left(8)),
                 to = _iSCB2C::VAL(FieldText(cond, rtype::VKKONDITION, 22).Left(8));
          double d = _iSCB2C::VAL(day);
          if (!(from == 0 && to == 99999999) && from <= d && d <= to)
            PutField(cond, rtype::VKKONDITION, 13, FieldText(cond, rtype::VKKONDITION, 24));
          double cp = FieldNumber(cond, rtype::VKKONDITION, 13);
          if (cp > 0) {
            price = cp;
            SCString cur = FieldText(cond, rtype::VKKONDITION, 19);
            if (!IsBlank(cur) && TrimWhitespaceRight(cur) != TrimWhitespaceRight(home)) {
              SCString rateRec = BlankRecord(rtype::WAEHRUNG);
              PutField(rateRec, rtype::WAEHRUNG, 1, cur);
              ULONG risn = 0;
              if (DbsSelect(static_cast<long>(appl), rtype::WAEHRUNG, 0, 1, rateRec, risn) == dbs::kOk) {
                double converted = 0;
                EUR_Waeh(static_cast<long>(appl), cur, home, FieldNumber(rateRec, rtype::WAEHRUNG, 4), cp, 1,
                         converted);
                double pu = FieldNumber(cond, rtype::VKKONDITION, 15), uf = FieldNumber(cond, rtype::VKKONDITION, 18),
                       mpu = FieldNumber(metalMaster, rtype::TEILESTAMM, 23);
                price = converted / ((pu != 0 ? pu : 1) * (uf != 0 ? uf : 1)) * (mpu != 0 ? mpu : 1);
              }
            }
          }
        }
        if (TrimWhitespace(FieldText(metal, rtype::METALL, 6)) == "1") price = -price;

        // Surcharge of this metal.
        double weightPerUnit = FieldNumber(metal, rtype::METALL, 7);
        double per = FieldNumber(metal, rtype::METALL, 8);
        if (per != 0) weightPerUnit /= per;
        double weight = weightPerUnit * qty;
        if (factor != 0) {
          weightPerUnit *= factor;
          weight *= factor;
        }
        price = _iSCB2C::VAL(Formatted(appl, inst, data, price, rtype::TEILESTAMM, 22));
        double mpu = FieldNumber(metalMaster, rtype::TEILESTAMM, 23);
        if (mpu == 0) mpu = 1;
        double sum = weight * price / mpu, one = weightPerUnit * price / mpu;
        if (has17 && FieldNumber(metal, rtype::METALL, 17) != 0) {
          sum *= FieldNumber(metal, rtype::METALL, 17);
          one *= FieldNumber(metal, rtype::METALL, 17);
        }
        if (has20 && FieldNumber(metal, rtype::METALL, 20) != 0) {
          sum *= FieldNumber(metal, rtype::METALL, 20);
          one *= FieldNumber(metal, rtype::METALL, 20);
        }
        SCString sumText = Formatted(appl, inst, data, sum, rtype::TEILESTAMM, 27);
        SCString oneText = Formatted(appl, inst, data, one, rtype::TEILESTAMM, 27);
        if (hasStep) {
          sumText = AufSchrittweiteRunden(appl, inst, data, sumText, FieldNumber(metal, rtype::METALL, 21));
          oneText = AufSchrittweiteRunden(appl, inst, data, oneText, FieldNumber(metal, rtype::METALL, 21));
        }

        // Totals and tax.
        total += _iSCB2C::VAL(sumText);
        totalText = Formatted(appl, inst, data, total, rtype::TEILESTAMM, 27);
        perUnit += _iSCB2C::VAL(oneText);
        perUnitText = Formatted(appl, inst, data, perUnit, rtype::TEILESTAMM, 27);
        double t = _iSCB2C::VAL(totalText), u = _iSCB2C::VAL(perUnitText);
        double taxTotal = taxRate != 0 ? t * taxRate / 100 : 0;
        double taxUnit = taxRate != 0 ? u * taxRate / 100 : 0;
        OverwriteAtGrowing(line, 1, Formatted(appl, inst, data, t + taxTotal, rtype::TEILESTAMM, 27).Left(amountLen));
        OverwriteAtGrowing(line, 16, Formatted(appl, inst, data, taxTotal, rtype::TEILESTAMM, 27).Left(amountLen));
        OverwriteAtGrowing(line, 31, Formatted(appl, inst, data, u + taxUnit, rtype::TEILESTAMM, 27).Left(amountLen));
        OverwriteAtGrowing(line, 46, Formatted(appl, inst, data, taxUnit, rtype::TEILESTAMM, 27).Left(amountLen));
      }
    }
    st = DbsZugriff(appl, inst, data, "Next", rtype::METALL, 0, 1, metal, metalIsn);
    if (st == dbs::kEndOfIndex) return 0;
    if (st != dbs::kOk) return -1;
  }
}

// The script functions of this file, by their names in the function table.
std::span<const hookfn::RouteEntry> hookfn::SalesPriceRoutes() {
  static constexpr RouteEntry kRoutes[] = {
      {"PreisVorbelegen", &PreisVorbelegenRoute},
      {"PreisUmrechnen", &PreisUmrechnenRoute},
  };
  return kRoutes;
}
