// The disposition record (23) and stock-movement record (22) of a posting,
// filled in the script's buffers: DispositionsSatz, BewegungsSatz and the
// movement price BewegungspreisErmitteln.
#include <cmath>
#include <string>

#include "frame/fields.h"
#include "hookfn/statistics.h"
#include "internal.h"
#include "runlib/dd.h"
#include "stats_util.h"

using namespace frame::fields;
using namespace hookfn::stat;

namespace {

bool oneOf(const std::string& s, std::initializer_list<const char*> list) {
  for (const char* x : list)
    if (s == x) return true;
  return false;
}

double orOne(double v) { return v == 0 ? 1 : v; }

}  // namespace

long DispositionsSatz(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& updateArg,
                      const SCString& documentArg, SCString& dispoBuf) {
  SCString dispo;
  if (!BufRecord(inst, dispoBuf, dispo)) return 1;
  const std::string c8 = data.TextA[8].str(), c9 = data.TextA[9].str();
  // Document kinds are five characters; a shorter text means the same kind
  // padded with blanks ("EKAB" is "EKAB ").
  const std::string doc = FitLeft(documentArg, std::max<long>(5, documentArg.GetLength())).str();
  const std::string upd = updateArg.str();
  if (!oneOf(doc, {"EKAB ", "EKAV ", "AUFLS", "AUFRE", "AUFGU", "FSTEZ", "FSTMZ"})) {
    inst.SetGeneralError(3, "DIS", documentArg.c_str(), c8.c_str(), c9.c_str());
    return 3;
  }
  if (!oneOf(upd, {"UP", "ST", "BaR", "STR", "WK"})) {
    inst.SetGeneralError(4, "DIS", updateArg.c_str(), c8.c_str(), c9.c_str());
    return 4;
  }
  const char* b = dispoBuf.c_str();
  auto num = [&](long f) { return BufNum(inst, dispoBuf, f); };
  auto ctx = [&](int i) { return Number(data.TextA[i]); };
  const bool posting = upd == "UP";
  const bool reversal = upd == "ST" || upd == "BaR" || upd == "STR";
  const bool sales = doc == "AUFLS" || doc == "AUFRE" || doc == "AUFGU";
  const bool purchasing = doc == "EKAB " || doc == "EKAV ";
  const bool production = doc == "FSTEZ" || doc == "FSTMZ";
  SCString today;
  GVdatumLesen(appl, today);

  if (upd != "WK") {
    const double P = ctx(28);
    double q = ctx(15);
    const double u = ctx(23);
    double r = upd == "BaR" ? q : ctx(17);
    const double d = upd == "BaR" ? 0 : q - r;
    long fa = 24, fb = 25;
    if (doc == "EKAV ") {
      fa = 47;
      fb = 48;
      q = q / orOne(ctx(13)) / orOne(num(34));
      r = r / orOne(ctx(13)) / orOne(num(34));
    }
    if (doc == "AUFRE" && q == 0) return 0;
    double a = num(fa), bq = num(fb);
    const double c = num(28);
    double u2;
    if (posting) {
      u2 = u - r;
      a -= q;
      bq += q;
    } else {
      u2 = u + r;
      a += q;
      bq -= q;
      if (u2 + c > P) u2 = P - c;
      if (a > P) a = P;
    }
    if (a < 0) a = 0;

    std::string t = TrimBlanksRight(FieldTextIfDefined(dispo, rtype::DISPOSATZ, 2)).str();
    if (doc == "EKAB ") {
      if (posting && data.PosErledigt) inst.BufSetField(b, 1, "E");
      else if (reversal) inst.BufSetField(b, 1, " ");
      inst.BufSetField(b, 2, data.TextA[33]);
      inst.BufSetField(b, 23, u2);
      a = u2 < 0 ? 0 : u2;
      if (posting && data.PosErledigt) a = 0;
    } else if (sales) {
      if (t >= "10" && !reversal) {
        t = data.TextA[33].str();
        if (u2 <= 0) t = (doc == "AUFLS" && t.size() > 2) ? t.substr(t.size() - 2) : "60";
        data.TextA[33] = t;
        inst.BufSetField(b, 2, SCString(t));
      }
      inst.BufSetField(b, 23, u2);
    } else if (production) {
      inst.BufSetField(b, 1, " ");
      inst.BufSetField(b, 23, u2);
      const char* status = u2 <= 0 ? "60" : (u2 == P ? "40" : "50");
      if (u2 <= 0) inst.BufSetField(b, 1, "E");
      inst.BufSetField(b, 2, status);
      a = u2;
    }
    inst.BufSetField(b, fa, a);
    if (upd != "BaR") inst.BufSetField(b, fb, bq);

    if (sales && !reversal && t >= "60" && num(27) >= P) {
      inst.BufSetField(b, 1, "E");
      data.PosErledigt = 1;
    }
    if (purchasing && upd != "BaR") inst.BufSetField(b, 26, num(26) + (posting ? d : -d));

    // Quantity and value totals.
    double x = num(27), y = num(38);
    if (ctx(11) != 0 && upd != "STR" && upd != "BaR") {
      if (posting && !sales) {
        x += q;
        y += ctx(19);
      } else if (upd == "ST") {
        x -= q;
        y -= ctx(19);
      }
      inst.BufSetField(b, 27, x);
      inst.BufSetField(b, 38, y);
    }
  } else {
    // Value correction: only the value total changes.
    inst.BufSetField(b, 27, num(27));
    inst.BufSetField(b, 38, num(38) - ctx(31));
  }
  inst.BufSetField(b, 57, data.TextA[30]);
  inst.BufSetField(b, 6, today);
  return 0;
}

SCString BewegungspreisErmitteln(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data,
                                 const SCString& partRecord, const SCString& purchaseRecord,
                                 const SCString& movementBuf, const SCString& warehouse, long& error) {
  const SCString& part = partRecord;
  const SCString& purchase = purchaseRecord;
  const SCString price = FieldTextIfDefined(purchase, rtype::TEILEDISPO, 24);
  const SCString orderUnit = UpperAscii(TrimBlanksRight(FieldTextIfDefined(purchase, rtype::TEILEDISPO, 7)));
  const SCString stockUnit = UpperAscii(TrimBlanksRight(FieldTextIfDefined(part, rtype::TEILESTAMM, 13)));
  SCString movementUnit;
  BufText(inst, movementBuf, 28, movementUnit);
  movementUnit = UpperAscii(TrimBlanksRight(movementUnit));
  if (orderUnit == movementUnit) return price;
  const SCString partNo = FieldTextIfDefined(part, rtype::TEILESTAMM, 3);
  double f3 = 1, num = 0, den = 0;
  double factor = 1, divisor = 1;
  long rc = MEUmrechnungLesen(appl, stockUnit, orderUnit,
                              MidClipped(FieldTextIfDefined(purchase, rtype::TEILEDISPO, 1), 1, 25), f3, num, den);
  if (rc == 0) {
    factor = den / num;
    divisor = f3;
  } else if (rc == -1) {
    error = 1;
    inst.SetGeneralError(1, "BEW", partNo.c_str());
    return price;
  } else {
    divisor = orOne(FieldNumberIfDefined(part, rtype::TEILESTAMM, 23));
  }
  const double m32 = orOne(BufNum(inst, movementBuf, 32));
  const double m29 = orOne(BufNum(inst, movementBuf, 29));
  const double value = std::fabs(Number(price) * factor * m32 / (m29 * divisor));
  SCString text;
  if (!Format(appl, value, DDf(rtype::TEILESTAMM, 22), DDl(rtype::LAGERBEWEGUNG, 54), text)) {
    error = 3;
    inst.SetGeneralError(3, "BEW", partNo.c_str(), warehouse.c_str(), data.TextA[8].c_str(), data.TextA[9].c_str());
    return price;
  }
  return text;
}

long BewegungsSatz(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& updateArg,
                   const SCString& partBuf, const SCString& purchaseBuf, const SCString& stockBuf,
                   SCString& movementBuf, const SCString& dispoBuf) {
  SCString part, purchase, stock, movement, dispo;
  if (!BufRecord(inst, partBuf, part) || !BufRecord(inst, purchaseBuf, purchase) || !BufRecord(inst, stockBuf, stock) ||
      !BufRecord(inst, movementBuf, movement) || !BufRecord(inst, dispoBuf, dispo))
    return 1;
  const SCString bukennz = GlobalText("GV_bukennz");
  SCString today, termin;
  GVdatumLesen(appl, today);
  GVterminLesen(appl, termin);
  const SCString partNo = FieldTextIfDefined(part, rtype::TEILESTAMM, 3);
  const SCString warehouse = FieldTextIfDefined(stock, rtype::LAGERSATZ, 4);
  const std::string c8 = data.TextA[8].str(), c9 = data.TextA[9].str();
  auto fail = [&](long code) {
    inst.SetGeneralError(code, "BEW", partNo.c_str(), warehouse.c_str(), c8.c_str(), c9.c_str());
    return code;
  };
  SCString zero;
  if (!Format(appl, 0, DDf(rtype::TEILESTAMM, 15), DDl(rtype::TEILESTAMM, 15), zero)) return fail(3);
  const std::string upd = updateArg.str();
  if (!oneOf(upd, {"CR", "UP", "ST"})) return fail(4);

  const char* m = movementBuf.c_str();
  const char* dp = dispoBuf.c_str();
  auto ctx = [&](int i) { return data.TextA[i]; };
  auto val = [&](int i) { return Number(data.TextA[i]); };
  auto set = [&](long f, const SCString& v) { inst.BufSetField(m, f, v); };
  auto setNum = [&](long f, double v) { inst.BufSetField(m, f, v); };
  auto copy = [&](long f, const char* from, long ff) { inst.CopyField(m, f, from, ff, 0); };
  const double extraCosts = data.NumA[2] + data.NumA[4] + data.NumA[5];
  auto price = [&] {
    long err = 0;
    return BewegungspreisErmitteln(appl, inst, data, part, purchase, movementBuf, warehouse, err);
  };
  auto setField26 = [&] { set(26, val(11) != 0 ? ctx(14) : zero); };
  auto setExtraNumbers = [&] {
    if (DDFeldVorhanden(rtype::LAGERBEWEGUNG, 85)) {
      setNum(83, data.NumA[3]);
      setNum(84, data.NumA[4]);
      setNum(85, data.NumA[5]);
    }
  };

  if (upd == "ST") {
    set(1, "S");
    set(4, today);
    set(49, ctx(30));
    return 0;
  }
  if (upd == "UP") {
    set(1, "");
    set(4, today);
    setField26();
    set(31, ctx(11));
    set(32, ctx(12));
    set(33, ctx(19));
    set(49, ctx(30));
    set(54, price());
    setNum(64, 0);
    if (DDFeldVorhanden(rtype::LAGERBEWEGUNG, 75) && !data.TextB[13].IsEmpty()) {
      for (long f = 67; f <= 72; ++f) set(f, data.TextB[13 + (f - 67)]);
      set(75, termin);
      if (DDFeldVorhanden(rtype::LAGERBEWEGUNG, 78)) set(78, data.SchlussText);
    }
    setExtraNumbers();
    return 0;
  }

  // Create.
  const bool withDispo = data.OhneDispo == 0;
  set(1, "");
  set(2, ctx(29));
  set(4, today);
  set(5, partNo);
  set(6, warehouse);
  set(7, ctx(4));
  set(10, ctx(0));
  set(11, ctx(1));
  copy(12, purchaseBuf.c_str(), 6);
  const SCString& c21 = data.TextA[21];
  set(16, (c21.IsEmpty() || c21 == SCString(static_cast<size_t>(DDl(rtype::LIEFERANTALT, 3, 1)), ' ')) ? ctx(20) : c21);
  set(17, ctx(22));
  if (withDispo) {
    copy(18, dp, 9);
    copy(19, dp, 11);
    copy(20, dp, 12);
    copy(39, dp, 40);
    copy(21, dp, 22);
    set(22, zero);
    setNum(23, val(23) - val(15));
  } else {
    set(18, data.ArtText);
    set(19, ctx(8));
    set(20, ctx(9));
    set(21, val(28) == 0 ? ctx(24) : ctx(28));
    setNum(22, val(23) - val(14) * val(13));
    set(23, SCString(zero));
  }
  set(24, ctx(14));
  set(25, ctx(14));
  setField26();
  set(27, zero);
  double rest = BufNum(inst, dispoBuf, 28);
  if (withDispo && val(23) > 0 && data.PosErledigt == 1) rest += val(23);
  SCString restText;
  if (!Format(appl, rest, DDf(rtype::TEILESTAMM, 15), DDl(rtype::LAGERBEWEGUNG, 27), restText)) return fail(3);
  set(27, restText);
  set(28, ctx(10));
  set(29, ctx(13));
  copy(30, partBuf.c_str(), 13);
  // Price with the extra costs per movement unit; without a movement
  // quantity there is nothing to spread them over.
  setNum(31, val(11) + (val(16) != 0 ? extraCosts / val(16) * val(12) : 0));
  set(32, ctx(12));
  setNum(33, val(19) + extraCosts);
  if (withDispo) copy(35, dp, 33);
  else set(35, ctx(10));
  if (withDispo) copy(38, dp, 8);
  set(48, ctx(30));
  set(49, ctx(30));
  set(54, price());
  setNum(63, data.NumA[1]);
  setNum(64, data.NumA[2]);
  if (DDFeldVorhanden(rtype::LAGERBEWEGUNG, 72) && !data.TextB[13].IsEmpty()) set(67, data.TextB[13]);
  setExtraNumbers();

  // Posting sign from the posting codes of GV_bukennz.
  if (DDl(rtype::LAGERBEWEGUNG, 89, 1) > 0) {
    const SCString c = MidClipped(data.TextA[4], 1, 1);
    std::string sign;
    if (!c.IsEmpty()) {
      if (c == MidClipped(bukennz, 1, 1)) sign = "-";
      if (c == MidClipped(bukennz, 2, 1)) sign = "+";
      if (c == MidClipped(bukennz, 3, 1)) sign = val(14) < 0 ? "-" : "+";
      if (c == MidClipped(bukennz, 4, 1)) sign = "+";
    }
    if (!sign.empty()) set(89, SCString(sign));
  }
  return 0;
}

namespace {
long DispositionsSatzRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*,
                           SCString* s) {
  return DispositionsSatz(appl, inst, data, s[0], s[1], s[2]);
}
long BewegungsSatzRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return BewegungsSatz(appl, inst, data, s[0], s[1], s[2], s[3], s[4], s[5]);
}
}  // namespace

// The script functions of this file, by their names in the function table.
std::span<const hookfn::RouteEntry> hookfn::PostingRecordRoutes() {
  static constexpr RouteEntry kRoutes[] = {
      {"DispositionsSatz", &DispositionsSatzRoute},
      {"BewegungsSatz", &BewegungsSatzRoute},
  };
  return kRoutes;
}
