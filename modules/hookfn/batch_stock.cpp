// Batch stock postings of scripts on the batch stock record (record type 88)
// held in a buffer: issue, receipt (moving-average valuation), signed and
// value corrections, their reversals and the same postings in the source
// stock state (TextB[7]). The stock column is chosen by the condition class
// of the stock state ([CONDITION]); the withdrawal sort key follows the
// part's withdrawal strategy. They change the buffer only; the script
// writes it back.
#include <cmath>
#include <string>

#include "hookfn/batch_stock.h"
#include "internal.h"
#include "runlib/ini.h"
#include "stock_internal.h"

using namespace frame::fields;
using namespace hookfn::stock;

namespace {

constexpr long TS = rtype::TEILESTAMM;
constexpr long CH = rtype::CHARGE;
constexpr long LCV = rtype::TEILLCV;
constexpr long BW = rtype::PLATZBEWEGUNG;

// The three buffers of a batch posting and what every posting derives from
// them: the key texts of its messages, the stock column and the strategy.
struct BatchPosting {
  SCString batchBuf, moveBuf, settingsBuf;
  SCString batch, move, settings;
  SCString part, warehouse, number;
  long column = 0;  // 7, 8 or 9; 0 for class 3 (not kept)
  long strategy = 1;

  bool Load(HookRtInstance& inst) {
    if (!BufRecord(inst, batchBuf, batch) || !BufRecord(inst, moveBuf, move) ||
        !BufRecord(inst, settingsBuf, settings))
      return false;
    part = FieldText(batch, CH, 2);
    warehouse = FieldText(batch, CH, 3);
    number = FieldText(batch, CH, 4);
    return true;
  }
  long Fail(HookRtInstance& inst, long code, const SCString& a, const SCString& b = SCString()) const {
    inst.SetGeneralError(code, "CHB", part.c_str(), warehouse.c_str(), number.c_str(), a.c_str(),
                         b.IsEmpty() ? nullptr : b.c_str());
    return code;
  }
  // Condition class of the stock state: false (code 3 recorded) when there
  // is none or it is not 0..3.
  bool ChooseColumn(HookRtInstance& inst, const SCString& state) {
    SCString v;
    IniQueryValue("CONDITION", TrimBlanksRight(state).c_str(), v);
    v = TrimBlanks(v);
    const size_t comma = v.str().find(',');
    const SCString cls = TrimBlanks(SCString(v.str().substr(0, comma)));
    const double n = std::trunc(Number(cls));
    if (IsBlank(cls) || n < 0 || n > 3) {
      Fail(inst, 3, state);
      return false;
    }
    column = n == 3 ? 0 : 7 + static_cast<long>(n);
    return true;
  }
  void ChooseStrategy() {
    long s = static_cast<long>(std::trunc(FieldNumberIfDefined(settings, LCV, 8)));
    if (s == 0) {
      SCString ini;
      IniQueryValue("GENERAL", "EntnStrategie", ini);
      if (!IsBlank(ini)) s = static_cast<long>(std::trunc(Number(TrimBlanks(ini))));
    }
    strategy = (s < 1 || s > 9) ? 1 : s;
  }
  double Num(HookRtInstance& inst, long field) const {
    double v = 0;
    hookfn::stock::Num(inst, batchBuf, field, v);
    return v;
  }
  SCString Txt(HookRtInstance& inst, long field) const {
    SCString v;
    Text(inst, batchBuf, field, v);
    return v;
  }
  double Total(HookRtInstance& inst) const { return Num(inst, 7) + Num(inst, 8) + Num(inst, 9); }
  double PriceUnit(HookRtInstance& inst) const {
    const double u = Num(inst, 15);
    return u == 0 ? 1 : u;
  }
};

BatchPosting posting(const SCString& b, const SCString& m, const SCString& s) {
  BatchPosting p;
  p.batchBuf = b;
  p.moveBuf = m;
  p.settingsBuf = s;
  return p;
}

// The withdrawal sort key (field 6) after an issue or receipt.
void SetSortKey(HookRtInstance& inst, HookRtDataMWI& data, const BatchPosting& p) {
  const char* b = p.batchBuf.c_str();
  switch (p.strategy) {
    case 1:
    case 2:
      if (Number(p.Txt(inst, 6)) == 0) Put(inst, p.batchBuf, 6, data.TextA[29]);
      break;
    case 3:
    case 4:
      Put(inst, p.batchBuf, 6, "");
      inst.CopyField(b, 6, b, 14);
      break;
    case 5:
      Put(inst, p.batchBuf, 6, "");
      inst.CopyField(b, 6, b, 4);
      break;
    case 6:
    case 7: {
      const SCString expiry = p.Txt(inst, 16);
      Put(inst, p.batchBuf, 6, Number(expiry) == 0 ? SCString("99999999") : expiry);
      break;
    }
    default:
      break;
  }
}

// A reversal lets only a price-ordered sort key follow the price.
void FollowPrice(HookRtInstance& inst, const BatchPosting& p) {
  if (p.strategy != 3 && p.strategy != 4) return;
  Put(inst, p.batchBuf, 6, "");
  inst.CopyField(p.batchBuf.c_str(), 6, p.batchBuf.c_str(), 14);
}

// Production and expiry dates taken over from the movement.
void TakeMovementDates(HookRtInstance& inst, const BatchPosting& p) {
  const double prod = std::trunc(FieldNumberIfDefined(p.move, BW, 31));
  if (prod != 0) Put(inst, p.batchBuf, 13, FieldText(p.move, BW, 31));
  const double expiry = std::trunc(FieldNumberIfDefined(p.move, BW, 32));
  if (expiry != 0) Put(inst, p.batchBuf, 16, FieldText(p.move, BW, 32));
}

// Stock value and price after a receipt or a reversed receipt: the posting
// value added (sign +1) or taken out (-1), re-averaged when it would not
// make sense, the price following the value.
long Revalue(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const BatchPosting& p, double q,
             double sign) {
  const double total = p.Total(inst);
  const double unit = p.PriceUnit(inst);
  const double postValue = Number(data.TextB[2]);
  double value = p.Num(inst, 12) + sign * postValue;
  const double unitPrice = std::fabs(p.Num(inst, 14)) / unit;
  // A quantity of 0 reaching the averaging step (a value correction) keeps
  // the old unit price instead of dividing by it.
  if (total > 0 && (q > total || value < 0))
    value = total * ((q != 0 ? std::fabs(postValue / q) : unitPrice) + unitPrice) / 2;
  SCString text;
  const SCString old12 = p.Txt(inst, 12), old14 = p.Txt(inst, 14);
  if (!FormatFor(appl, total == 0 ? 0.0 : value, TS, 27, CH, 12, text)) return p.Fail(inst, 7, old12);
  Put(inst, p.batchBuf, 12, text);
  const double price = total == 0 ? std::fabs(p.Num(inst, 14)) : std::fabs(value / total * unit);
  if (!FormatFor(appl, price, TS, 22, CH, 14, text)) return p.Fail(inst, 6, old14);
  Put(inst, p.batchBuf, 14, text);
  return 0;
}

// Issue value: remaining total times the price as it stands.
long ValueAtPrice(unsigned long appl, HookRtInstance& inst, const BatchPosting& p, bool positive) {
  double price = p.Num(inst, 14);
  if (positive) price = std::fabs(price);
  SCString text;
  const SCString old12 = p.Txt(inst, 12);
  if (!FormatFor(appl, p.Total(inst) * price / p.PriceUnit(inst), TS, 27, CH, 12, text)) return p.Fail(inst, 7, old12);
  Put(inst, p.batchBuf, 12, text);
  return 0;
}

// The new stock column; code 5 when it does not fit.
long SetColumn(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const BatchPosting& p, double v,
               const SCString& old) {
  SCString text;
  if (!FormatFor(appl, v, TS, 26, CH, p.column, text)) return p.Fail(inst, 5, old, data.TextA[34]);
  Put(inst, p.batchBuf, p.column, text);
  return 0;
}

// Replaces TextA[34] by the formatted quantity for the run of one
// inner posting and restores it; code 5 when it does not fit.
template <class Run>
long WithQuantity(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const BatchPosting& p, double q,
                  Run run) {
  SCString text;
  if (!FormatFor(appl, q, TS, 26, CH, 7, text)) return p.Fail(inst, 5, SCString(), data.TextA[34]);
  const SCString saved = data.TextA[34];
  data.TextA[34] = text;
  const long rc = run();
  data.TextA[34] = saved;
  return rc;
}

// Runs a posting with TextB[7] as the stock state and restores TextB[6].
template <class Run>
long InSourceState(HookRtDataMWI& data, Run run) {
  const SCString saved = data.TextB[6];
  data.TextB[6] = data.TextB[7];
  const long rc = run();
  data.TextB[6] = saved;
  return rc;
}

}  // namespace

long CHBAbgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& batchBuf,
               const SCString& moveBuf, const SCString& settingsBuf, const SCString& flag) {
  BatchPosting p = posting(batchBuf, moveBuf, settingsBuf);
  if (!p.Load(inst)) return 1;
  const SCString menu = MenuCode(appl);
  const bool negative = UnderZeroAllowed(p.warehouse) || flag == "J" || menu == "535";
  if (!p.ChooseColumn(inst, data.TextB[6])) return 3;
  if (p.column == 0) return 0;
  p.ChooseStrategy();
  const double q = Number(data.TextA[34]);
  SCString bar = FieldText(p.batch, CH, 1);
  if (menu == "742" && bar.GetLength() > 0) bar.str()[0] = ' ';
  if (!IsBlank(bar)) return p.Fail(inst, 4, data.TextB[6], FieldText(p.batch, CH, 1));
  if (!IsBlank(FieldTextIfDefined(p.move, BW, 6))) Put(inst, batchBuf, 5, FieldText(p.move, BW, 6));
  const SCString old = p.Txt(inst, p.column);
  const double v = Number(old) - q;
  if (v < 0 && !negative) return p.Fail(inst, 8, old, data.TextA[34]);
  if (long rc = SetColumn(appl, inst, data, p, v, old)) return rc;
  if (long rc = ValueAtPrice(appl, inst, p, false)) return rc;
  TakeMovementDates(inst, p);
  SetSortKey(inst, data, p);
  const SCString d24 = p.Txt(inst, 24);
  if (Number(d24) == 0 || d24.str() < data.TextA[29].str()) Put(inst, batchBuf, 24, data.TextA[29]);
  Put(inst, batchBuf, 26, data.TextA[30]);
  return 0;
}

long CHBZugang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& batchBuf,
               const SCString& moveBuf, const SCString& settingsBuf) {
  BatchPosting p = posting(batchBuf, moveBuf, settingsBuf);
  if (!p.Load(inst)) return 1;
  if (!p.ChooseColumn(inst, data.TextB[6])) return 3;
  if (p.column == 0) return 0;
  p.ChooseStrategy();
  const double q = Number(data.TextA[34]);
  if (!IsBlank(FieldText(p.batch, CH, 1))) return p.Fail(inst, 4, data.TextB[6], FieldText(p.batch, CH, 1));
  if (!IsBlank(FieldTextIfDefined(p.move, BW, 6))) Put(inst, batchBuf, 5, FieldText(p.move, BW, 6));
  const SCString old = p.Txt(inst, p.column);
  if (long rc = SetColumn(appl, inst, data, p, Number(old) + q, old)) return rc;
  if (long rc = Revalue(appl, inst, data, p, q, +1)) return rc;
  TakeMovementDates(inst, p);
  SetSortKey(inst, data, p);
  if (p.Txt(inst, 24).str() < data.TextA[29].str()) Put(inst, batchBuf, 24, data.TextA[29]);
  Put(inst, batchBuf, 26, data.TextA[30]);
  if (IsBlank(p.Txt(inst, 27))) Put(inst, batchBuf, 27, data.TextA[30]);
  if (data.DataVersion >= 7001 && !data.TextC[1].IsEmpty() && data.TextC[1] != BlankField(rtype::PLATZBESTAND, 6) &&
      HasField(CH, 32))
    Put(inst, batchBuf, 32, data.TextC[1]);
  if (!data.DataText[3].IsEmpty() && HasField(CH, 68)) {
    Put(inst, batchBuf, 68, data.DataText[3]);
    Put(inst, batchBuf, 69, data.DataText[4]);
  }
  return 0;
}

long CHBKorrektur(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& batchBuf,
                  const SCString& moveBuf, const SCString& settingsBuf) {
  BatchPosting p = posting(batchBuf, moveBuf, settingsBuf);
  if (!p.Load(inst)) return 1;
  const double q = Number(data.TextA[34]);
  if (q < 0)
    return WithQuantity(appl, inst, data, p, -q,
                        [&] { return CHBAbgang(appl, inst, data, batchBuf, moveBuf, settingsBuf, "N"); });
  return CHBZugang(appl, inst, data, batchBuf, moveBuf, settingsBuf);
}

long CHBWerteKorrektur(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& batchBuf,
                       const SCString& moveBuf, const SCString& settingsBuf) {
  BatchPosting p = posting(batchBuf, moveBuf, settingsBuf);
  if (!p.Load(inst)) return 1;
  if (Number(data.TextA[34]) < 0) return 0;
  SCString value;
  const bool valueFits = FormatFor(appl, -Number(data.TextA[31]), TS, 27, CH, 12, value);
  return WithQuantity(appl, inst, data, p, 0, [&] {
    if (!valueFits) return p.Fail(inst, 7, FieldText(p.batch, CH, 12));
    const SCString saved = data.TextB[2];
    data.TextB[2] = value;
    const long rc = CHBZugang(appl, inst, data, batchBuf, moveBuf, settingsBuf);
    data.TextB[2] = saved;
    return rc;
  });
}

long CHBStornoAbgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& batchBuf,
                     const SCString& moveBuf, const SCString& settingsBuf) {
  BatchPosting p = posting(batchBuf, moveBuf, settingsBuf);
  if (!p.Load(inst)) return 1;
  if (!p.ChooseColumn(inst, data.TextB[6])) return 3;
  if (p.column == 0) return 0;
  p.ChooseStrategy();
  const SCString old = p.Txt(inst, p.column);
  if (long rc = SetColumn(appl, inst, data, p, Number(old) + Number(data.TextA[34]), old)) return rc;
  if (long rc = ValueAtPrice(appl, inst, p, true)) return rc;
  FollowPrice(inst, p);
  return 0;
}

long CHBStornoZugang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& batchBuf,
                     const SCString& moveBuf, const SCString& settingsBuf) {
  BatchPosting p = posting(batchBuf, moveBuf, settingsBuf);
  if (!p.Load(inst)) return 1;
  if (!p.ChooseColumn(inst, data.TextB[6])) return 3;
  if (p.column == 0) return 0;
  p.ChooseStrategy();
  const double q = Number(data.TextA[34]);
  const SCString old = p.Txt(inst, p.column);
  if (long rc = SetColumn(appl, inst, data, p, Number(old) - q, old)) return rc;
  if (long rc = Revalue(appl, inst, data, p, q, -1)) return rc;
  FollowPrice(inst, p);
  return 0;
}

long CHBStornoKorrektur(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& batchBuf,
                        const SCString& moveBuf, const SCString& settingsBuf) {
  BatchPosting p = posting(batchBuf, moveBuf, settingsBuf);
  if (!p.Load(inst)) return 1;
  const double q = Number(data.TextA[34]);
  if (q > 0) return CHBStornoZugang(appl, inst, data, batchBuf, moveBuf, settingsBuf);
  return WithQuantity(appl, inst, data, p, -q,
                      [&] { return CHBStornoAbgang(appl, inst, data, batchBuf, moveBuf, settingsBuf); });
}

namespace {

// The "Von" postings: the same buffers, TextB[7] as the state.
using Posting = long (*)(unsigned long, HookRtInstance&, HookRtDataMWI&, SCString&, const SCString&, const SCString&);

long VonPosting(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& b, const SCString& m,
                const SCString& s, Posting run) {
  BatchPosting p = posting(b, m, s);
  if (!p.Load(inst)) return 1;
  return InSourceState(data, [&] { return run(appl, inst, data, b, m, s); });
}

// The correction variants hand over the quantity formatted anew (negated
// for the correction) before the state is switched.
long VonCorrection(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& b, const SCString& m,
                   const SCString& s, double q, Posting run) {
  BatchPosting p = posting(b, m, s);
  if (!p.Load(inst)) return 1;
  return WithQuantity(appl, inst, data, p, q, [&] { return InSourceState(data, [&] { return run(appl, inst, data, b, m, s); }); });
}

long IssueN(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& b, const SCString& m,
            const SCString& s) {
  return CHBAbgang(appl, inst, data, b, m, s, "N");
}

}  // namespace

long CHBAbgangVon(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& b, const SCString& m,
                  const SCString& s) {
  return VonPosting(appl, inst, data, b, m, s, &IssueN);
}
long CHBZugangVon(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& b, const SCString& m,
                  const SCString& s) {
  return VonPosting(appl, inst, data, b, m, s, &CHBZugang);
}
long CHBKorrekturVon(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& b, const SCString& m,
                     const SCString& s) {
  return VonCorrection(appl, inst, data, b, m, s, -Number(data.TextA[34]), &CHBKorrektur);
}
long CHBStornoAbgangVon(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& b,
                        const SCString& m, const SCString& s) {
  return VonPosting(appl, inst, data, b, m, s, &CHBStornoAbgang);
}
long CHBStornoZugangVon(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& b,
                        const SCString& m, const SCString& s) {
  return VonPosting(appl, inst, data, b, m, s, &CHBStornoZugang);
}
long CHBStornoKorrekturVon(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& b,
                           const SCString& m, const SCString& s) {
  return VonCorrection(appl, inst, data, b, m, s, Number(data.TextA[34]), &CHBStornoKorrektur);
}

// ---------------------------------------------------------------- routes

namespace {

#define HOOKFN_CHB_ROUTE(fn)                                                                                \
  long fn##Route(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) { \
    return fn(appl, inst, data, s[0], s[1], s[2]);                                                          \
  }
HOOKFN_CHB_ROUTE(CHBZugang)
HOOKFN_CHB_ROUTE(CHBKorrektur)
HOOKFN_CHB_ROUTE(CHBWerteKorrektur)
HOOKFN_CHB_ROUTE(CHBStornoAbgang)
HOOKFN_CHB_ROUTE(CHBStornoZugang)
HOOKFN_CHB_ROUTE(CHBStornoKorrektur)
HOOKFN_CHB_ROUTE(CHBAbgangVon)
HOOKFN_CHB_ROUTE(CHBZugangVon)
HOOKFN_CHB_ROUTE(CHBKorrekturVon)
HOOKFN_CHB_ROUTE(CHBStornoAbgangVon)
HOOKFN_CHB_ROUTE(CHBStornoZugangVon)
HOOKFN_CHB_ROUTE(CHBStornoKorrekturVon)
#undef HOOKFN_CHB_ROUTE

long CHBAbgangRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return CHBAbgang(appl, inst, data, s[0], s[1], s[2], s[3]);
}

}  // namespace

std::span<const hookfn::RouteEntry> hookfn::BatchStockRoutes() {
  static constexpr RouteEntry kRoutes[] = {
      {"CHBAbgang", &CHBAbgangRoute},
      {"CHBZugang", &CHBZugangRoute},
      {"CHBKorrektur", &CHBKorrekturRoute},
      {"CHBWerteKorrektur", &CHBWerteKorrekturRoute},
      {"CHBStornoAbgang", &CHBStornoAbgangRoute},
      {"CHBStornoZugang", &CHBStornoZugangRoute},
      {"CHBStornoKorrektur", &CHBStornoKorrekturRoute},
      {"CHBAbgangVon", &CHBAbgangVonRoute},
      {"CHBZugangVon", &CHBZugangVonRoute},
      {"CHBKorrekturVon", &CHBKorrekturVonRoute},
      {"CHBStornoAbgangVon", &CHBStornoAbgangVonRoute},
      {"CHBStornoZugangVon", &CHBStornoZugangVonRoute},
      {"CHBStornoKorrekturVon", &CHBStornoKorrekturVonRoute},
  };
  return kRoutes;
}
