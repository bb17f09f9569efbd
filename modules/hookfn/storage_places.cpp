// Storage-place postings of scripts: the issue and receipt of one part and
// batch at one storage place (stock record type 85, place 84) with the bar,
// stock-state, negative-stock and capacity rules and the occupancy status,
// the corrections by a signed quantity and the reversals. They work on the
// script's buffers only; the script writes them back.
#include <cmath>
#include <string>

#include "hookfn/storage_places.h"
#include "internal.h"
#include "runlib/ini.h"
#include "stock_internal.h"

using namespace frame::fields;
using namespace hookfn::stock;

namespace {

constexpr long TS = rtype::TEILESTAMM;
constexpr long LP = rtype::LAGERPLATZ;
constexpr long PB = rtype::PLATZBESTAND;
constexpr long LCV = rtype::TEILLCV;

// The four records of a storage-place posting and the texts of its
// messages: P (part and warehouse), L (batch and place), S (stock as read).
struct PlacePosting {
  SCString placeBuf, stockBuf, partBuf, settingsBuf;
  SCString place, stock, part, settings;
  SCString P, L, S;

  bool Load(HookRtInstance& inst) {
    if (!BufRecord(inst, placeBuf, place) || !BufRecord(inst, stockBuf, stock) ||
        !BufRecord(inst, partBuf, part) || !BufRecord(inst, settingsBuf, settings))
      return false;
    P = FieldText(stock, PB, 5) + " " + FieldText(stock, PB, 3);
    L = FieldText(stock, PB, 6) + " " + FieldText(stock, PB, 4);
    S = FieldText(stock, PB, 7);
    return true;
  }
  // Writes a field into the place or stock buffer and its copy.
  void PutPlace(HookRtInstance& inst, long field, const SCString& text) {
    Put(inst, placeBuf, field, text);
    PutFieldIfDefined(place, LP, field, text);
  }
  void PutStock(HookRtInstance& inst, long field, const SCString& text) {
    Put(inst, stockBuf, field, text);
    PutFieldIfDefined(stock, PB, field, text);
  }
  double Weight(double q) const {
    const double unit = FieldNumber(part, TS, 46);
    return FieldNumber(part, TS, 24) * q / (unit == 0 ? 1 : unit);
  }
};

long lplError(HookRtInstance& inst, long code, const SCString& a, const SCString& b, const SCString& c,
              const SCString& d = SCString()) {
  inst.SetGeneralError(code, "LPL", a.c_str(), b.c_str(), c.c_str(), d.IsEmpty() ? nullptr : d.c_str());
  return code;
}

// Occupancy mode from a setting: 1 and 2 give 2 (for the issue), 2, 3, 4
// give that mode (for the receipt); anything else leaves the default 2.
long issueMode(long v) { return v == 4 ? 4 : 2; }
long receiptMode(long v) { return (v == 3 || v == 4) ? v : 2; }

long withdrawalMode(const PlacePosting& p) {
  const long f20 = WholeNumber(FieldTextIfDefined(p.settings, LCV, 20));
  if (f20 != 0) return issueMode(f20);
  SCString ini;
  IniQueryValue("GENERAL", "BelegKennEntn", ini);
  return IsBlank(ini) ? 2 : issueMode(WholeNumber(ini));
}

long putawayMode(const PlacePosting& p) {
  if (HasField(LP, 32) && WholeNumber(FieldText(p.place, LP, 32)) != 0)
    return receiptMode(WholeNumber(FieldText(p.place, LP, 32)));
  const long f19 = WholeNumber(FieldTextIfDefined(p.settings, LCV, 19));
  if (f19 != 0) return receiptMode(f19);
  SCString ini;
  IniQueryValue("GENERAL", "BelegKennEinlag", ini);
  return IsBlank(ini) ? 2 : receiptMode(WholeNumber(ini));
}

// The occupancy status after the place quantities were updated.
void applyOccupancy(HookRtInstance& inst, PlacePosting& p, long mode) {
  const char* status = "2";
  if (mode == 1) status = "1";
  else if (mode == 3) status = "3";
  else if (mode == 4) {
    const double cap = FieldNumberIfDefined(p.place, LP, 16);
    const double used = FieldNumberIfDefined(p.place, LP, 18);
    if (cap != 0) {
      if (cap <= used) status = "3";
      if (used <= 0) status = "1";
    }
  }
  p.PutPlace(inst, 11, status);
}

bool earlier(const SCString& date, const SCString& than) { return date.str() < than.str(); }

// The place quantity and weight moved by sign x q: 7 / 8 when they do not
// fit (reported only when report is set; unreported, the fields stay).
long moveOccupied(unsigned long appl, HookRtInstance& inst, PlacePosting& p, double signedQ, bool report,
                  const SCString& qText) {
  SCString text;
  if (FieldNumberIfDefined(p.place, LP, 16) != 0) {
    if (FormatFor(appl, FieldNumber(p.place, LP, 18) + signedQ, TS, 26, LP, 18, text))
      p.PutPlace(inst, 18, text);
    else if (report)
      return lplError(inst, 7, p.P, p.L, p.S, qText);
  }
  if (FieldNumberIfDefined(p.place, LP, 17) != 0) {
    const double w = p.Weight(std::fabs(signedQ)) * (signedQ < 0 ? -1 : 1);
    if (FormatFor(appl, FieldNumber(p.place, LP, 19) + w, TS, 28, LP, 19, text))
      p.PutPlace(inst, 19, text);
    else if (report)
      return lplError(inst, 8, p.P, p.L, FieldText(p.place, LP, 19));
  }
  return 0;
}

PlacePosting posting(const SCString& placeBuf, const SCString& stockBuf, const SCString& partBuf,
                     const SCString& settingsBuf) {
  PlacePosting p;
  p.placeBuf = placeBuf;
  p.stockBuf = stockBuf;
  p.partBuf = partBuf;
  p.settingsBuf = settingsBuf;
  return p;
}

// The sign of TextA[34] chooses the posting; a negative quantity goes in as
// its absolute value and TextA[34] is restored afterwards.
template <class Negative, class Positive>
long bySign(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& stockBuf, bool zeroIsNegative,
            Negative negative, Positive positive) {
  SCString stockRec;
  if (!BufRecord(inst, stockBuf, stockRec)) return 1;
  const double q = Number(data.TextA[34]);
  if (q > 0 || (q == 0 && !zeroIsNegative)) return positive();
  const SCString saved = data.TextA[34];
  SCString text;
  if (!FormatFor(appl, std::fabs(q), TS, 26, PB, 7, text)) {
    return lplError(inst, 7, FieldText(stockRec, PB, 5) + " " + FieldText(stockRec, PB, 3),
                    FieldText(stockRec, PB, 6) + " " + FieldText(stockRec, PB, 4), FieldText(stockRec, PB, 7), saved);
  }
  data.TextA[34] = text;
  const long rc = negative();
  data.TextA[34] = saved;
  return rc;
}

}  // namespace

long LPLAbgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& placeBuf, SCString& stockBuf,
               const SCString& partBuf, const SCString& settingsBuf, const SCString& flag) {
  PlacePosting p = posting(placeBuf, stockBuf, partBuf, settingsBuf);
  if (!p.Load(inst)) return 1;
  const SCString q = data.TextA[34];
  const bool rest = ApplGlobal(appl, "GV_KYR_LPZ_Rest") == "Ok";
  bool negativeAllowed = UnderZeroAllowed(FieldText(p.stock, PB, 3));
  if (flag == "J" || MenuCode(appl) == "535") negativeAllowed = true;
  long mode = withdrawalMode(p);

  if (ApplGlobal(appl, "GV_KYR_LPZ_Status") != "Ok" && !IsBlank(FieldText(p.place, LP, 10)))
    return lplError(inst, 3, p.P, p.L, FieldText(p.place, LP, 10));
  const SCString state = FieldText(p.stock, PB, 1);
  if (!rest && !IsBlank(state) && !SameText(state, data.TextB[6])) {
    const SCString where = data.TextA[7] + "; " + data.TextA[6] + "; " + data.TextB[4] + "; " + data.TextB[3] + "; " +
                           data.TextB[7] + "; " + data.TextB[6];
    return lplError(inst, 11, p.P, p.L, state, where);
  }
  if (IsBlank(state)) p.PutStock(inst, 1, data.TextB[6]);
  const double newStock = FieldNumber(p.stock, PB, 7) - Number(q);
  if (newStock < 0 && !rest && !negativeAllowed) return lplError(inst, 6, p.P, p.L, p.S, q);
  SCString text;
  if (!FormatFor(appl, newStock, TS, 26, PB, 7, text)) return lplError(inst, 7, p.P, p.L, p.S, q);
  p.PutStock(inst, 7, text);
  const SCString d13 = FieldText(p.stock, PB, 13);
  if (Number(d13) == 0 || earlier(d13, data.TextA[29])) p.PutStock(inst, 13, data.TextA[29]);
  p.PutStock(inst, 15, data.TextA[30]);
  if (HasField(PB, 21)) p.PutStock(inst, 21, "");
  if (const long rc = moveOccupied(appl, inst, p, -Number(q), !rest, q); rc != 0) return rc;
  if (newStock <= 0 && LagerplatzLeerPruefen(appl, FieldText(p.stock, PB, 3), FieldText(p.stock, PB, 4),
                                             FieldText(p.stock, PB, 5), FieldText(p.stock, PB, 6)) == 1) {
    mode = 1;
    if (HasField(LP, 35)) p.PutPlace(inst, 35, "");
  }
  applyOccupancy(inst, p, mode);
  if (HasField(LP, 20) && earlier(FieldText(p.place, LP, 20), data.TextA[29])) p.PutPlace(inst, 20, data.TextA[29]);
  if (newStock == 0 && HasField(PB, 20)) p.PutStock(inst, 20, "");
  return 0;
}

long LPLZugang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& placeBuf, SCString& stockBuf,
               const SCString& partBuf, const SCString& settingsBuf) {
  PlacePosting p = posting(placeBuf, stockBuf, partBuf, settingsBuf);
  if (!p.Load(inst)) return 1;
  const SCString q = data.TextA[34];
  const double qn = Number(q);
  const bool rest = ApplGlobal(appl, "GV_KYR_LPZ_Rest") == "Ok";
  const bool program384 = MenuCode(appl) == "384";
  const long mode = putawayMode(p);

  if (ApplGlobal(appl, "GV_KYR_LPZ_Status") != "Ok" && !IsBlank(FieldText(p.place, LP, 10)))
    return lplError(inst, 3, p.P, p.L, FieldText(p.place, LP, 10));
  const SCString state = FieldText(p.stock, PB, 1);
  if (!rest) {
    if (FieldChar1IfDefined(p.place, LP, 11) == '3' && !program384) lplError(inst, 9, p.P, p.L, p.S, q);
    const double capQ = FieldNumberIfDefined(p.place, LP, 16);
    const double capW = FieldNumberIfDefined(p.place, LP, 17);
    if (capQ != 0 && !program384 && FieldNumber(p.place, LP, 18) + qn > capQ) return lplError(inst, 10, p.P, p.L, p.S, q);
    if (capW != 0 && !program384 && FieldNumber(p.place, LP, 19) + p.Weight(qn) > capW)
      return lplError(inst, 10, p.P, p.L, p.S, q);
    if (!IsBlank(state) && !SameText(state, data.TextB[6])) return lplError(inst, 11, p.P, p.L, state);
  }
  if (IsBlank(state)) p.PutStock(inst, 1, data.TextB[6]);
  const double newStock = FieldNumber(p.stock, PB, 7) + qn;
  SCString text;
  if (!FormatFor(appl, newStock, TS, 26, PB, 7, text)) return lplError(inst, 7, p.P, p.L, p.S, q);
  p.PutStock(inst, 7, text);
  p.PutStock(inst, 8, FieldText(p.part, TS, 13));
  if (earlier(FieldText(p.stock, PB, 13), data.TextA[29])) p.PutStock(inst, 13, data.TextA[29]);
  p.PutStock(inst, 15, data.TextA[30]);
  if (HasField(PB, 17)) p.PutStock(inst, 17, FieldTextIfDefined(p.place, LP, 5));
  if (const long rc = moveOccupied(appl, inst, p, qn, true, q); rc != 0) return rc;
  applyOccupancy(inst, p, mode);
  if (HasField(LP, 20) && earlier(FieldText(p.place, LP, 20), data.TextA[29])) p.PutPlace(inst, 20, data.TextA[29]);
  if (HasField(PB, 20)) {
    if (data.TextC[2] != "00000000" && data.TextC[2] != "        ") p.PutStock(inst, 20, data.TextC[2]);
    if (newStock == 0) p.PutStock(inst, 20, "");
  }
  if (HasField(LP, 35) && FieldChar1IfDefined(p.place, LP, 33) == 'V') {
    const SCString project = FieldText(p.place, LP, 35);
    if (IsBlank(project)) {
      if (!IsBlank(data.TextA[22])) p.PutPlace(inst, 35, data.TextA[22]);
    } else if (!SameText(project, data.TextA[22])) {
      SetApplGlobal(appl, "GV_ProjVersand", project);
    }
  }
  return 0;
}

namespace {

// The reversals: dir -1 takes the quantity out (reversed receipt), +1 puts
// it back (reversed issue); no negative-stock, stock-state or capacity check.
long reversal(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, PlacePosting& p, double dir) {
  if (!p.Load(inst)) return 1;
  const SCString q = data.TextA[34];
  long mode = dir < 0 ? withdrawalMode(p) : putawayMode(p);
  if (!IsBlank(FieldText(p.place, LP, 10))) return lplError(inst, 3, p.P, p.L, FieldText(p.place, LP, 10));
  const double newStock = FieldNumber(p.stock, PB, 7) + dir * Number(q);
  SCString text;
  if (!FormatFor(appl, newStock, TS, 26, PB, 7, text)) return lplError(inst, 7, p.P, p.L, p.S, q);
  p.PutStock(inst, 7, text);
  if (const long rc = moveOccupied(appl, inst, p, dir * Number(q), true, q); rc != 0) return rc;
  if (dir < 0 && newStock <= 0 &&
      LagerplatzLeerPruefen(appl, FieldText(p.stock, PB, 3), FieldText(p.stock, PB, 4), FieldText(p.stock, PB, 5),
                            FieldText(p.stock, PB, 6)) == 1) {
    mode = 1;
    if (HasField(LP, 35)) p.PutPlace(inst, 35, "");
  }
  applyOccupancy(inst, p, mode);
  return 0;
}

}  // namespace

long LPLStornoZugang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& placeBuf,
                     SCString& stockBuf, const SCString& partBuf, const SCString& settingsBuf) {
  PlacePosting p = posting(placeBuf, stockBuf, partBuf, settingsBuf);
  return reversal(appl, inst, data, p, -1);
}

long LPLStornoAbgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& placeBuf,
                     SCString& stockBuf, const SCString& partBuf, const SCString& settingsBuf) {
  PlacePosting p = posting(placeBuf, stockBuf, partBuf, settingsBuf);
  return reversal(appl, inst, data, p, +1);
}

long LPLKorrektur(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& placeBuf,
                  SCString& stockBuf, const SCString& partBuf, const SCString& settingsBuf) {
  return bySign(
      appl, inst, data, stockBuf, false,
      [&] { return LPLAbgang(appl, inst, data, placeBuf, stockBuf, partBuf, settingsBuf, "N"); },
      [&] { return LPLZugang(appl, inst, data, placeBuf, stockBuf, partBuf, settingsBuf); });
}

long LPLStornoKorrektur(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& placeBuf,
                        SCString& stockBuf, const SCString& partBuf, const SCString& settingsBuf) {
  return bySign(
      appl, inst, data, stockBuf, true,
      [&] { return LPLStornoAbgang(appl, inst, data, placeBuf, stockBuf, partBuf, settingsBuf); },
      [&] { return LPLStornoZugang(appl, inst, data, placeBuf, stockBuf, partBuf, settingsBuf); });
}

namespace {
long LPLAbgangRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return LPLAbgang(appl, inst, data, s[0], s[1], s[2], s[3], s[4]);
}
long LPLZugangRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return LPLZugang(appl, inst, data, s[0], s[1], s[2], s[3]);
}
long LPLKorrekturRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return LPLKorrektur(appl, inst, data, s[0], s[1], s[2], s[3]);
}
long LPLStornoAbgangRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*,
                          SCString* s) {
  return LPLStornoAbgang(appl, inst, data, s[0], s[1], s[2], s[3]);
}
long LPLStornoZugangRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*,
                          SCString* s) {
  return LPLStornoZugang(appl, inst, data, s[0], s[1], s[2], s[3]);
}
long LPLStornoKorrekturRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*,
                             SCString* s) {
  return LPLStornoKorrektur(appl, inst, data, s[0], s[1], s[2], s[3]);
}
}  // namespace

// The script functions of this file, by their names in the function table.
std::span<const hookfn::RouteEntry> hookfn::StoragePlaceRoutes() {
  static constexpr RouteEntry kRoutes[] = {
      {"LPLAbgang", &LPLAbgangRoute},
      {"LPLZugang", &LPLZugangRoute},
      {"LPLKorrektur", &LPLKorrekturRoute},
      {"LPLStornoAbgang", &LPLStornoAbgangRoute},
      {"LPLStornoZugang", &LPLStornoZugangRoute},
      {"LPLStornoKorrektur", &LPLStornoKorrekturRoute},
  };
  return kRoutes;
}
