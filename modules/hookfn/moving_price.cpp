// The moving average purchase price of a part (record type 27 field 24, and
// field 100 in the part's foreign currency): TSSGleitenderEK computes it
// from the stock, the old price and the value of a receipt, a reversal or a
// revaluation and writes it into the script's part-extension buffer.
#include <cmath>
#include <string>

#include "hookfn/part_stock.h"
#include "internal.h"
#include "runlib/ini.h"
#include "stock_internal.h"

using namespace frame::fields;
using namespace hookfn::stock;

namespace {

constexpr long TS = rtype::TEILESTAMM;
constexpr long TD = rtype::TEILEDISPO;
constexpr long BW = rtype::LAGERBEWEGUNG;

double orOne(double v) { return v == 0 ? 1 : v; }

double iniNumber(HookRtInstance& inst, const char* section, const char* key) {
  double v = 0;
  if (inst.GetIni(v, section, key) != 0) return 0;
  return v;
}

}  // namespace

long TSSGleitenderEK(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& modeArg,
                     const SCString& partBuf, SCString& extBuf, const SCString& moveBuf) {
  SCString partRec, extRec, moveRec;
  if (!BufRecord(inst, partBuf, partRec) || !BufRecord(inst, extBuf, extRec) ||
      !BufRecord(inst, moveBuf, moveRec))
    return 1;
  const SCString lwkz = GlobalText("GV_lwkz");
  const SCString mwi = GlobalText("GV_mwi");
  const SCString part = FieldText(partRec, TS, 3);
  const std::string mode = modeArg.str();
  if (mode != "N" && mode != "S" && mode != "W") {
    inst.SetGeneralError(4, "TSSGEK", part.c_str());
    return 4;
  }
  if (Number(MidClipped(mwi, 8, 1)) == 0) return 0;
  if (iniNumber(inst, "KYR", "DEKPnurMitZB") == 1 && MidClipped(FieldText(moveRec, BW, 7), 1, 2) != "ZB") return 0;

  // Units: B converts the stock unit into the unit of record 27, w is the
  // price unit.
  const SCString stockUnit = UpperAscii(TrimBlanksRight(FieldText(partRec, TS, 13)));
  const SCString extUnit = UpperAscii(TrimBlanksRight(FieldTextIfDefined(extRec, TD, 7)));
  double B = 1, w = FieldNumber(partRec, TS, 23);
  if (stockUnit != extUnit) {
    double third = 1, num = 0, den = 0;
    const long rc = MEUmrechnungLesen(appl, stockUnit, extUnit, MidClipped(FieldText(extRec, TD, 1), 1, 25), third,
                                      num, den);
    if (rc == -1) {
      inst.SetGeneralError(3, "TSSGEK", part.c_str());
      return 3;
    }
    if (rc == 0) {
      B = den / num;
      w = third;
    } else if (rc != 10) {
      inst.SetGeneralError(5, "TSSGEK", stockUnit.c_str(), extUnit.c_str());
      return 5;
    }
  }
  w = orOne(w);

  bool neko = false;
  const bool withNeko = IniValueIsTrue("KYR", "DEKPmitNeko", neko) != 0;
  const bool preis0 = iniNumber(inst, "KYR", "DEKPmitPreis0") == 1;
  const double preis0From = iniNumber(inst, "KYR", "DEKPmitPreis0ab");
  const bool negLB = iniNumber(inst, "KYR", "DEKPbeiNegLB") == 1;
  const SCString extCurrency = FieldTextIfDefined(extRec, TD, 99);
  const bool foreign = DDFeldVorhanden(TD, 100) && iniNumber(inst, "EKA", "DEKP-FW") != 0 && !IsBlank(extCurrency) &&
                       !SameText(extCurrency, lwkz) && SameText(extCurrency, FieldTextIfDefined(moveRec, BW, 71));

  const double v = FieldNumber(partRec, TS, 30);
  const double m = std::fabs(Number(data.TextA[14]));
  double D = Number(data.TextA[19]);
  double Cv = FieldNumberIfDefined(moveRec, BW, 33);
  double A = data.BuchPreis();
  if (withNeko) {
    const double n = FieldNumberIfDefined(moveRec, BW, 61);
    if (n != 0) {
      A += n;
      const double x = n * m / orOne(FieldNumber(partRec, TS, 23));
      D += x;
      Cv += x;
    }
    D += data.NumA[1] + data.NumA[3];
    Cv += FieldNumberIfDefined(moveRec, BW, 63);
  }
  const double costs = data.NumA[2] + data.NumA[4] + data.NumA[5] + data.NumA[6];
  D += costs;
  if (mode != "S" && m > 0) A += costs / m / B * w;
  const double moveDate = FieldNumberIfDefined(moveRec, BW, 2);

  for (long h : {24L, 100L}) {
    if (h == 100) {
      if (!foreign) return 0;
      const double rate = FieldNumberIfDefined(moveRec, BW, 72);
      if (rate != 0 && rate != 1) {
        A /= rate;
        D /= rate;
        Cv /= rate;
      }
    }
    double o = 0;
    Num(inst, extBuf, h, o);
    o = std::fabs(o);
    bool accepted = false;
    double t = 0;
    auto receiptFormula = [&] {
      if (v > m && v > 0 && o > 0) {
        t = ((v - m) * o * B / w + D) / (v * B) * w;
        accepted = t >= 0;
      }
    };
    if (preis0) {
      if (mode == "N" && D == 0) return 0;
      if (Cv == 0 && moveDate >= preis0From) {
        if (mode == "W") {
          receiptFormula();
        } else if (mode == "S") {
          return 0;
        }
      }
    }
    if (!accepted) {
      if (mode == "N") {
        receiptFormula();
      } else if (mode == "W" && v > m) {
        t = (v * o * B / w - Number(data.TextA[31])) / (v * B) * w;
        accepted = t >= 0;
      } else if (mode == "S" && v > m) {
        t = (v * o * B / w - Cv) / ((v - m) * B) * w;
        accepted = t >= 0;
      }
    }
    if (!accepted) {
      if (mode == "N" || mode == "W") {
        if (negLB && m > 0 && o > 0 && (o + A) / 2 >= 0) {
          t = (o + A) / 2;
        } else {
          t = A < 0 ? 0 : A;
        }
      } else {
        t = FieldNumberIfDefined(moveRec, BW, 54);
        if (UpperAscii(TrimBlanksRight(FieldTextIfDefined(moveRec, BW, 28))) != extUnit)
          t = t * orOne(FieldNumberIfDefined(moveRec, BW, 29)) / orOne(FieldNumberIfDefined(moveRec, BW, 32)) / B * w;
        if (t < 0) t = 0;
      }
    }
    SCString text;
    if (!FormatIn(appl, t, TS, 22, DDl(TD, h), text)) {
      const SCString tText = CompactNumberText(t);
      inst.SetGeneralError(6, "TSSGEK", part.c_str(), tText.c_str());
      return 6;
    }
    Put(inst, extBuf, h, text);
  }
  return 0;
}

namespace {
long TSSGleitenderEKRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*,
                          SCString* s) {
  return TSSGleitenderEK(appl, inst, data, s[0], s[1], s[2], s[3]);
}
}  // namespace

// The script function of this file, by its name in the function table.
std::span<const hookfn::RouteEntry> hookfn::MovingPriceRoutes() {
  static constexpr RouteEntry kRoutes[] = {
      {"TSSGleitenderEK", &TSSGleitenderEKRoute},
  };
  return kRoutes;
}
