// Judging a stock issue (PruefeUnter0, Fehlbedarf) and keeping the part's
// reorder-level message (record type 36, NachrAusgabe).
#include <cmath>
#include <string>

#include "hookfn/statistics.h"
#include "internal.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/fmt.h"
#include "runlib/ini.h"
#include "stats_util.h"

using namespace hookfn::stat;

long PruefeUnter0(unsigned long, HookRtInstance& inst, HookRtDataMWI& data, const SCString& partBuf,
                  const SCString& stockBuf, double& quantity) {
  std::string part, stock, kind, warehouse;
  if (!BufRecord(inst, partBuf, part) || !BufRecord(inst, stockBuf, stock) || !BufText(inst, partBuf, 1, kind) ||
      !BufText(inst, stockBuf, 4, warehouse))
    return 1;
  data.UnterNullMenge = 0;
  quantity = 0;
  if (kind == "P") return 0;
  double total = 0, inWarehouse = 0;
  if (inst.BufQueryField(partBuf.c_str(), 30, total) != 0 || inst.BufQueryField(stockBuf.c_str(), 8, inWarehouse) != 0)
    return 1;
  const double q = Num(data.TextA[14].str());
  data.UnterNullMenge = q;
  quantity = q;
  const bool generalRule = Mid(Global("GV_mwi"), 1, 1) == Mid(Global("GV_abfrtab"), 1, 1);
  if (total - q < 0 && generalRule) return 0;
  if (inWarehouse - q < 0) {
    bool exists = false;
    std::string key = "Unter0-" + TrimRight(warehouse);
    bool allowed = IniValueIsTrue("BUCHEN", key.c_str(), exists) != 0;
    if (!exists && generalRule) return 0;
    if (exists && !allowed) return 0;
  }
  data.UnterNullMenge = 0;
  quantity = 0;
  return 0;
}

long Fehlbedarf(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString&, const SCString& kind,
                const SCString& partBuf, const SCString& partExtraBuf, const SCString& stockBuf) {
  double q = Num(data.TextA[14].str());
  if (TrimRight(kind.str()) == "ZU") q = -q;
  double stock, reference;
  if (Mid(Global("GV_mwi"), 2, 1) == "L") {
    stock = BufNum(inst, stockBuf, 8);
    reference = BufNum(inst, stockBuf, 7);
  } else {
    stock = BufNum(inst, partBuf, 30);
    reference = BufNum(inst, partExtraBuf, 23);
  }
  double shortage = 0;
  if (stock < reference) shortage = stock + q > reference ? reference - stock : q;
  std::string text;
  EASvcFormatValue defaults;
  Format(appl, shortage, DDf(6, 30), DDl(6, 30), text, defaults.lModus);
  data.TextA[32] = text;
  return 0;
}

namespace {

constexpr long kMsg = 36;

bool oneOf(const std::string& s, std::initializer_list<const char*> list) {
  for (const char* x : list)
    if (s == x) return true;
  return false;
}

}  // namespace

long NachrAusgabe(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& kindArg,
                  const SCString& text, const SCString& partBuf, const SCString& purchaseBuf,
                  const SCString& stockBuf) {
  std::string part, purchase, stock;
  if (!BufRecord(inst, partBuf, part) || !BufRecord(inst, purchaseBuf, purchase) || !BufRecord(inst, stockBuf, stock))
    return 1;
  const long a = static_cast<long>(appl);
  const std::string abfrtab = Global("GV_abfrtab");
  const std::string mwi = Global("GV_mwi");
  const std::string modul = Global("GV_modul", a);
  const std::string menue = Global("GV_menue", a);
  const std::string bukennz = Global("GV_bukennz");
  SCString todayText;
  GVdatumLesen(appl, todayText);
  const std::string today = todayText.str();
  const std::string partNo = Field(6, part, 3);
  const std::string warehouse = Field(24, stock, 4);
  const std::string c8 = data.TextA[8].str(), c9 = data.TextA[9].str();
  auto fail = [&](long code) {
    inst.SetGeneralError(code, "NA", partNo.c_str(), warehouse.c_str(), c8.c_str(), c9.c_str());
    return code;
  };
  const long recLen = SvcQueryRecordLen(kMsg);
  if (recLen <= 0) return fail(4);
  std::string kind = kindArg.str();
  if (!oneOf(kind, {"AB", "ZU", "UE", "KO", "SA", "SZ"})) return fail(3);
  if (Mid(mwi, 4, 1) != Mid(abfrtab, 2, 1)) return 0;
  if (TrimRight(Field(6, part, 14)) != "V") return 0;

  double q = Num(data.TextA[14].str());
  if (kind == "SZ" && q < 0) {
    kind = "SA";
    q = -q;
  }
  const bool perWarehouse = Mid(mwi, 2, 1) == "L";
  const double S = perWarehouse ? FieldNum(24, stock, 8) : FieldNum(6, part, 30);
  const double L = perWarehouse ? FieldNum(24, stock, 6) : FieldNum(27, purchase, 22);
  double N = S;
  if (kind == "AB" || kind == "SZ") N = S - q;
  else if (kind == "ZU" || kind == "SA") N = S + q;
  else if (kind == "KO") {
    N = S + q;
    kind = q > 0 ? "ZU" : "AB";
    q = std::fabs(q);
  }

  enum { Delete, Count, Create } action;
  if (kind == "UE") action = Delete;
  else if (L == 0) return 0;
  else if (L > S && N >= L) action = Delete;
  else if (L > S && N < L) action = Count;
  else if (S >= L && N < L) action = Create;
  else return 0;

  // The first message of the part and warehouse by key 1 (field 6 blank).
  SCString rec(static_cast<size_t>(recLen), ' ');
  PutText(kMsg, rec.str(), 3, "1");
  PutText(kMsg, rec.str(), 4, Mid(partNo, 1, 25));
  PutText(kMsg, rec.str(), 5, Mid(warehouse, 1, 3));
  PutText(kMsg, rec.str(), 6, "        ");
  ULONG isn = 0;
  ULONG st = DbsSelect(a, kMsg, 0, 1, rec, isn);
  const bool matches = (st == 0 || st == 10) && Field(kMsg, rec.str(), 3) == Fit("1", DDl(kMsg, 3, 1)) &&
                       Field(kMsg, rec.str(), 4) == Fit(partNo, DDl(kMsg, 4, 1)) &&
                       Field(kMsg, rec.str(), 5) == Fit(warehouse, DDl(kMsg, 5, 1));

  if (action == Delete) {
    if (!matches) return 0;
    if (DbsLockSelected(a, kMsg, 1, 1, rec, isn) != 0) return 0;
    DbsDelete(a, kMsg, rec, isn);  // 19 and 30 (already gone) count as done; others leave it
    return 0;
  }
  if (action == Count) {
    if (st != 0 && st != 10 && st != 32) return 0;
    if (matches) {
      if (!Blank(Field(kMsg, rec.str(), 1))) return 0;  // handled messages are not counted
      if (DbsLockSelected(a, kMsg, 1, 1, rec, isn) != 0) return 0;
      PutText(kMsg, rec.str(), 2, today);
      double counter = FieldNum(kMsg, rec.str(), 14) + ((kind == "AB" || kind == "SZ") ? 1 : -1);
      if (counter <= 0) counter = 1;
      PutNumber(appl, kMsg, rec.str(), 14, counter, kMsg, 14);
      DbsUpdate(a, kMsg, rec, isn, 0);
      return 0;
    }
    // No message yet although the stock was already below the level.
  } else if (st != 0 && st != 10 && st != 32) {
    return 0;
  }

  // Create, or refresh the message found.
  const bool refresh = matches;
  if (refresh) {
    if (DbsLockSelected(a, kMsg, 1, 1, rec, isn) != 0) return 0;
  } else {
    rec = SCString(static_cast<size_t>(recLen), ' ');
  }
  std::string& r = rec.str();
  PutText(kMsg, r, 2, today);
  PutText(kMsg, r, 3, "1");
  PutText(kMsg, r, 8, Fit(modul, 3) + Fit(menue, 3));
  PutText(kMsg, r, 9, text.str());
  PutText(kMsg, r, 10, data.TextA[0].str());
  PutText(kMsg, r, 11, data.TextA[1].str());
  PutNumber(appl, kMsg, r, 14, 1, kMsg, 14);
  double factor = 1;
  const std::string stockUnitField = Field(6, part, 13);
  if (FieldNum(27, purchase, 8) != 0) {
    PutText(kMsg, r, 16, Field(27, purchase, 8));
    PutText(kMsg, r, 17, Field(27, purchase, 7));
    std::string su = Upper(Fit(stockUnitField, DDl(25, 1, 1)));
    std::string ou = Upper(Fit(Field(27, purchase, 7), DDl(25, 2, 1)));
    if (su != ou) {
      double f3 = 1, num = 0, den = 0;
      long rc = MEUmrechnungLesen(appl, TrimRight(su), TrimRight(ou), partNo, f3, num, den);
      if (rc == -1) return 0;
      if (rc == 0) factor = num / den;
      else PutText(kMsg, r, 17, stockUnitField);
    } else {
      PutText(kMsg, r, 17, stockUnitField);
    }
  } else {
    if (!PutNumber(appl, kMsg, r, 16, q, 6, 15)) return 0;
    PutText(kMsg, r, 17, stockUnitField);
  }
  if (!PutNumber(appl, kMsg, r, 18, factor, 22, 29)) return 0;
  PutText(kMsg, r, 19, stockUnitField);
  const std::string code = Field(6, part, 53) == Fit("1", DDl(6, 53, 1)) ? Mid(bukennz, 12, 1) : Mid(bukennz, 13, 1);
  PutText(kMsg, r, 15, code);
  if (refresh) {
    DbsUpdate(a, kMsg, rec, isn, 0);
    return 0;
  }
  PutText(kMsg, r, 4, partNo);
  PutText(kMsg, r, 5, warehouse);
  PutText(kMsg, r, 6, "00000000");
  PutText(kMsg, r, 12, data.TextA[29].str());
  if (code == Mid(bukennz, 12, 1)) PutText(kMsg, r, 20, Field(6, part, 21));
  PutText(kMsg, r, 21, data.TextA[22].str());
  // A message under the second key is overwritten rather than doubled.
  SCString copy = rec;
  ULONG isn2 = 0;
  st = DbsSelect(a, kMsg, 0, 2, copy, isn2);
  if (st == 10 || st == 32) {
    DbsInsert(a, kMsg, rec, isn2, 0);
  } else if (st == 0) {
    if (DbsLockSelected(a, kMsg, 1, 2, copy, isn2) != 0) return 0;
    DbsUpdate(a, kMsg, rec, isn2, 0);
  }
  return 0;
}

namespace {
long PruefeUnter0Route(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double* d, SCString* s) {
  return PruefeUnter0(appl, inst, data, s[0], s[1], d[0]);
}
long FehlbedarfRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return Fehlbedarf(appl, inst, data, s[0], s[1], s[2], s[3], s[4]);
}
long NachrAusgabeRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return NachrAusgabe(appl, inst, data, s[0], s[1], s[2], s[3], s[4]);
}
const hookfn::RouteRegistrar kRoutes({{80, &PruefeUnter0Route}, {97, &FehlbedarfRoute}, {17, &NachrAusgabeRoute}});
}  // namespace
