// Part-stock postings of scripts: the posting core TSSBuchen over the part's
// total (record type 6 field 30) and its warehouse stock (24 field 8) with
// the negative-stock rules and the dates of the last receipt and issue, its
// entries TSSAbgang, TSSZugang, TSSUebernahme, TSSKorrektur and the
// reversals, the "S"-stock follow-up, the date a reversal restores
// (DatumZuAbneuStorno) and the reversals without stock checks.
#include <cmath>
#include <string>

#include "hookfn/part_stock.h"
#include "internal.h"
#include "runlib/ini.h"
#include "runlib/svc.h"
#include "stock_internal.h"

using namespace frame::fields;
using namespace hookfn::stock;

namespace {

constexpr long TS = rtype::TEILESTAMM;
constexpr long LS = rtype::LAGERSATZ;
constexpr long BW = rtype::LAGERBEWEGUNG;

struct Kind {
  const char* name;
  long formatError;
};
constexpr Kind kKinds[7] = {{"TSSA", 4}, {"TSSZ", 3}, {"TSSU", 4}, {"TSSK", 4}, {"TSSSA", 3}, {"TSSSZ", 4}, {"TSSA", 4}};

// A number read through the hook instance's INI; 1 when it cannot be read.
long IniNumberOrOne(HookRtInstance& inst, const char* section, const char* key) {
  long v = 1;
  if (inst.GetIni(v, section, key) != 0) return 1;
  return v;
}

// The zero-stock reset of the part's record 27: field 60 back to
// "00000000". The record is locked for the update and released again when
// the update does not go through.
void ResetRiskDate(unsigned long appl, const SCString& part) {
  const long a = static_cast<long>(appl);
  constexpr long R = rtype::TEILEDISPO;
  if (SvcQueryRecordLen(R) <= 0) return;
  SCString rec = KeyRecord(R, {{1, part}});
  ULONG isn = 0;
  ULONG st = DbsSelect(a, R, 1, 1, rec, isn);
  if (st != dbs::kOk) {
    if (st == dbs::kNextDelivered) DbsUnlock(a, R, 1, isn, 0);
    return;
  }
  PutFieldIfDefined(rec, R, 60, "00000000");
  st = DbsUpdate(a, R, rec, isn, 0);
  if (st != dbs::kOk && st != 42 && st != 44) DbsUnlock(a, R, 1, isn, 0);
}

}  // namespace

long TSSBuchen(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& partBuf,
               const SCString& stockBuf, long kind, const SCString& moveBuf) {
  SCString partRec, stockRec;
  if (!BufRecord(inst, partBuf, partRec) || !BufRecord(inst, stockBuf, stockRec)) return 1;
  if (kind < 0 || kind > 6) return 1;
  SCString part, warehouse;
  double oldTotal = 0, oldStock = 0;
  if (!Text(inst, partBuf, 3, part) || !Text(inst, stockBuf, 4, warehouse) || !Num(inst, partBuf, 30, oldTotal) ||
      !Num(inst, stockBuf, 8, oldStock))
    return 1;
  SCString oldTotalText, oldStockText;
  Text(inst, partBuf, 30, oldTotalText);
  Text(inst, stockBuf, 8, oldStockText);
  const double q = Number(data.TextA[14]);
  const std::string qText = data.TextA[14].str();
  const Kind& k = kKinds[kind];
  const bool locked = NegativeStockLocked();
  const SCString menu = MenuCode(appl);

  auto refuse = [&](long code, const SCString& old) {
    inst.SetGeneralError(code, k.name, part.c_str(), warehouse.c_str(), old.c_str(), qText.c_str());
    return code;
  };

  if (kind == 2 && oldStock != 0) return refuse(3, oldStockText);

  // The part's total.
  double newTotal = oldTotal + q;
  if (kind == 0 || kind == 5 || kind == 6) newTotal = oldTotal - q;
  if ((kind == 0 || kind == 5) && ApplGlobal(appl, "GV_Umlagerung") != "Umlagerung" && newTotal < 0 && locked)
    return refuse(3, oldTotalText);
  if (kind == 3 && newTotal < 0 && locked) return refuse(3, oldTotalText);

  SCString totalText, stockText;
  if (!FormatFor(appl, newTotal, TS, 26, TS, 30, totalText)) return refuse(k.formatError, oldTotalText);
  Put(inst, partBuf, 30, totalText);

  double newStock = oldStock + q;
  if (kind == 0 || kind == 5 || kind == 6) newStock = oldStock - q;
  const bool guarded = kind == 0 || kind == 3 || kind == 5;
  if (guarded && newStock < 0 && !UnderZeroAllowed(warehouse)) return refuse(3, oldStockText);
  if (!FormatFor(appl, newStock, TS, 26, LS, 8, stockText)) return refuse(k.formatError, oldStockText);

  // Record 27 is reset only once the posting goes ahead: a refused posting
  // changes nothing in the database.
  bool riskExists = false;
  if (IniValueIsTrue("PGM142", "MengenRisikoBei0", riskExists) != 0 && Number(totalText) <= 0)
    ResetRiskDate(appl, part);

  Put(inst, stockBuf, 8, stockText);
  switch (kind) {
    case 0:
      if (!(menu == "742" && IniNumberOrOne(inst, "PURRCV", "RueckDatAbgang") == 0)) Put(inst, stockBuf, 23, data.TextA[29]);
      break;
    case 1:
    case 2:
      if (!((menu == "464" || menu == "43A") && IniNumberOrOne(inst, "PGM106G", "DatZugang") == 0))
        Put(inst, stockBuf, 21, data.TextA[29]);
      break;
    case 3:
      Put(inst, stockBuf, q > 0 ? 21 : 23, data.TextA[29]);
      break;
    case 6:
      Put(inst, stockBuf, 23, data.TextA[29]);
      break;
    default:
      break;
  }

  if ((kind == 4 || kind == 5) && !moveBuf.IsEmpty()) {
    SCString date, sign, pb = partBuf, sb = stockBuf, mb = moveBuf;
    if (DatumZuAbneuStorno(appl, inst, data, pb, sb, mb, date, sign) != 0) {
      inst.SetGeneralError(3, "DAZUAB", part.c_str(), warehouse.c_str());
      return 3;
    }
    if (!date.IsEmpty()) {
      if (sign == "+") Put(inst, stockBuf, 21, date);
      else if (sign == "-") Put(inst, stockBuf, 23, date);
    }
  }
  return 0;
}

long TSSStornoSBestand(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& stockBuf,
                       const SCString& moveBuf, long kind) {
  SCString stockRec, moveRec, part, warehouse;
  if (!BufRecord(inst, stockBuf, stockRec) || !BufRecord(inst, moveBuf, moveRec)) return 1;
  if (!Text(inst, stockBuf, 3, part) || !Text(inst, stockBuf, 4, warehouse)) return 1;
  if (FieldChar1IfDefined(moveRec, BW, 34) != 'S') return 0;
  SCString oldText;
  if (!Text(inst, stockBuf, 13, oldText)) return 1;
  const double q = Number(data.TextA[14]);
  const char* name = kind == 4 ? "TSSSA" : "TSSSZ";
  const double v = kind == 4 ? Number(oldText) + q : Number(oldText) - q;
  SCString text;
  if (!FormatFor(appl, v, TS, 26, LS, 13, text)) {
    inst.SetGeneralError(4, name, part.c_str(), warehouse.c_str(), oldText.c_str(), data.TextA[14].c_str());
    return 4;
  }
  Put(inst, stockBuf, 13, text);
  return 0;
}

long DatumZuAbneuStorno(unsigned long appl, HookRtInstance& inst, HookRtDataMWI&, SCString& partBuf,
                        SCString& stockBuf, SCString& moveBuf, SCString& date, SCString& sign) {
  SCString partRec, stockRec, moveRec;
  if (!BufRecord(inst, partBuf, partRec) || !BufRecord(inst, stockBuf, stockRec) ||
      !BufRecord(inst, moveBuf, moveRec))
    return 1;
  date.Empty();
  sign.Empty();
  if (!DDFeldVorhanden(BW, 89)) return 0;
  const SCString dir = FieldText(moveRec, BW, 89);
  if (IsBlank(dir)) return 0;
  const SCString moveDate = FieldText(moveRec, BW, 2);
  if (dir == "+") {
    if (moveDate != FieldTextIfDefined(stockRec, LS, 21)) return 0;
  } else if (dir == "-") {
    if (moveDate != FieldTextIfDefined(stockRec, LS, 23)) return 0;
  } else {
    return 0;
  }
  const long a = static_cast<long>(appl);
  const SCString part = FieldText(stockRec, LS, 3);
  const SCString warehouse = FieldText(stockRec, LS, 4);
  auto fail = [&](ULONG st) {
    SvcSysError(a, static_cast<long>(st));
    inst.SetGeneralError(3, "DAZUAB", part.c_str(), warehouse.c_str());
    return 3L;
  };
  SCString rec = KeyRecord(BW, {{89, dir}, {5, part}, {6, warehouse}});
  PutField(rec, BW, 2, SCString(std::string(static_cast<size_t>(DDl(BW, 2)), '9')));
  ULONG isn = 0;
  ULONG st = DbsSelect(a, BW, 0, 9, rec, isn);
  auto sameGroup = [&] {
    return FieldText(rec, BW, 89) == dir && SameText(FieldText(rec, BW, 5), part) &&
           SameText(FieldText(rec, BW, 6), warehouse);
  };
  if (st == dbs::kNotFound) return 0;
  if (st == dbs::kNextDelivered) {
    if (!SameText(FieldText(rec, BW, 5), part) || !SameText(FieldText(rec, BW, 6), warehouse)) return 0;
  } else if (st != dbs::kOk) {
    return fail(st);
  }
  auto markReversed = [&] {
    if (FieldText(rec, BW, 7) == FieldText(moveRec, BW, 7) && FieldText(rec, BW, 10) == FieldText(moveRec, BW, 10) &&
        FieldText(rec, BW, 11) == FieldText(moveRec, BW, 11))
      PutField(rec, BW, 1, "x");
  };
  markReversed();
  while (sameGroup() && !IsBlank(FieldText(rec, BW, 1))) {
    st = DbsFetchPrev(a, BW, 0, 9, rec, isn);
    if (st == dbs::kEndOfIndex || st == dbs::kOutsideRange) return 0;
    if (st != dbs::kOk) return fail(st);
    if (!sameGroup()) return 0;
    markReversed();
  }
  if (sameGroup() && IsBlank(FieldText(rec, BW, 1))) {
    date = FieldText(rec, BW, 2);
    sign = dir;
  }
  return 0;
}

long TSSAbgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& partBuf, SCString& stockBuf,
               const SCString& force) {
  return TSSBuchen(appl, inst, data, partBuf, stockBuf, force == "J" ? 6 : 0, SCString());
}

long TSSZugang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& partBuf, SCString& stockBuf) {
  return TSSBuchen(appl, inst, data, partBuf, stockBuf, 1, SCString());
}

long TSSUebernahme(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& partBuf,
                   SCString& stockBuf) {
  return TSSBuchen(appl, inst, data, partBuf, stockBuf, 2, SCString());
}

long TSSKorrektur(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& partBuf,
                  SCString& stockBuf) {
  return TSSBuchen(appl, inst, data, partBuf, stockBuf, 3, SCString());
}

namespace {

long stornoWithMovement(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& partBuf,
                        const SCString& stockBuf, const SCString& moveBuf, long kind) {
  SCString moveRec;
  if (!BufRecord(inst, moveBuf, moveRec)) return 1;
  SCString q;
  if (!Text(inst, moveBuf, 24, q)) return 1;
  data.TextA[14] = q;
  const long rc = TSSBuchen(appl, inst, data, partBuf, stockBuf, kind, moveBuf);
  if (rc != 0) return rc;
  return TSSStornoSBestand(appl, inst, data, stockBuf, moveBuf, kind);
}

}  // namespace

long TSSStornoAbgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& partBuf,
                     SCString& stockBuf, SCString& moveBuf) {
  return stornoWithMovement(appl, inst, data, partBuf, stockBuf, moveBuf, 4);
}

long TSSStornoZugang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& partBuf,
                     SCString& stockBuf, SCString& moveBuf) {
  return stornoWithMovement(appl, inst, data, partBuf, stockBuf, moveBuf, 5);
}

namespace {

// The reversals without stock checks. sign +1 adds TextA[14], -1 takes it
// off; dateFields: which of "+"/"-" writes a restored date.
long stornoMwi(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& partBuf,
               const SCString& stockBuf, const SCString& moveBuf, double sign, bool plusDate, bool minusDate,
               long sKind) {
  SCString part, warehouse;
  if (!Text(inst, partBuf, 3, part) || !Text(inst, stockBuf, 4, warehouse)) return 1;
  // Without a movement buffer the marker counts as blank.
  SCString marker;
  const bool sMarked = Text(inst, moveBuf, 34, marker) && CharAt(marker, 1) == 'S';
  SCString oldTotal, oldStock;
  if (!Text(inst, partBuf, 30, oldTotal) || !Text(inst, stockBuf, 8, oldStock)) return 1;
  const double q = Number(data.TextA[14]);
  const char* name = sign > 0 ? "TSSSA" : (sKind == 5 && !minusDate ? "TSSSZ" : "TSSK");
  SCString text;
  if (!FormatFor(appl, Number(oldTotal) + sign * q, TS, 26, TS, 30, text)) {
    inst.SetGeneralError(4, name, part.c_str(), warehouse.c_str(), oldTotal.c_str(), data.TextA[14].c_str());
    return 4;
  }
  Put(inst, partBuf, 30, text);
  if (!FormatFor(appl, Number(oldStock) + sign * q, TS, 26, LS, 8, text)) {
    inst.SetGeneralError(4, name, part.c_str(), warehouse.c_str(), oldStock.c_str(), data.TextA[14].c_str());
    return 4;
  }
  Put(inst, stockBuf, 8, text);
  SCString date, dateSign, pb = partBuf, sb = stockBuf, mb = moveBuf;
  if (DatumZuAbneuStorno(appl, inst, data, pb, sb, mb, date, dateSign) != 0) {
    inst.SetGeneralError(3, "DAZUAB", part.c_str(), warehouse.c_str());
    return 3;
  }
  if (!date.IsEmpty()) {
    if (dateSign == "+" && plusDate) Put(inst, stockBuf, 21, date);
    if (dateSign == "-" && minusDate) Put(inst, stockBuf, 23, date);
  }
  if (sMarked) {
    const long rc = TSSStornoSBestand(appl, inst, data, stockBuf, moveBuf, sKind);
    if (rc != 0) return rc;
  }
  return 0;
}

}  // namespace

long TSSStornoAbgangMWI(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& partBuf,
                        SCString& stockBuf, const SCString& moveBuf) {
  return stornoMwi(appl, inst, data, partBuf, stockBuf, moveBuf, +1, false, true, 4);
}

long TSSStornoZugangMWI(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& partBuf,
                        SCString& stockBuf, const SCString& moveBuf) {
  return stornoMwi(appl, inst, data, partBuf, stockBuf, moveBuf, -1, true, false, 5);
}

long TSSStornoKorrektur(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& partBuf,
                        SCString& stockBuf, const SCString& moveBuf) {
  return stornoMwi(appl, inst, data, partBuf, stockBuf, moveBuf, -1, true, true,
                   Number(data.TextA[14]) < 0 ? 4 : 5);
}

namespace {
long TSSAbgangRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return TSSAbgang(appl, inst, data, s[0], s[1], s[2]);
}
long TSSZugangRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return TSSZugang(appl, inst, data, s[0], s[1]);
}
long TSSUebernahmeRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return TSSUebernahme(appl, inst, data, s[0], s[1]);
}
long TSSKorrekturRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return TSSKorrektur(appl, inst, data, s[0], s[1]);
}
long TSSStornoAbgangRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*,
                          SCString* s) {
  return TSSStornoAbgang(appl, inst, data, s[0], s[1], s[2]);
}
long TSSStornoZugangRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*,
                          SCString* s) {
  return TSSStornoZugang(appl, inst, data, s[0], s[1], s[2]);
}
long TSSStornoAbgangMWIRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*,
                             SCString* s) {
  return TSSStornoAbgangMWI(appl, inst, data, s[0], s[1], s[2]);
}
long TSSStornoZugangMWIRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*,
                             SCString* s) {
  return TSSStornoZugangMWI(appl, inst, data, s[0], s[1], s[2]);
}
long TSSStornoKorrekturRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*,
                             SCString* s) {
  return TSSStornoKorrektur(appl, inst, data, s[0], s[1], s[2]);
}
long DatumZuAbneuStornoRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*,
                             SCString* s) {
  return DatumZuAbneuStorno(appl, inst, data, s[0], s[1], s[2], s[3], s[4]);
}
}  // namespace

// The script functions of this file, by their names in the function table.
std::span<const hookfn::RouteEntry> hookfn::PartStockRoutes() {
  static constexpr RouteEntry kRoutes[] = {
      {"TSSAbgang", &TSSAbgangRoute},
      {"TSSZugang", &TSSZugangRoute},
      {"TSSUebernahme", &TSSUebernahmeRoute},
      {"TSSKorrektur", &TSSKorrekturRoute},
      {"TSSStornoAbgang", &TSSStornoAbgangRoute},
      {"TSSStornoZugang", &TSSStornoZugangRoute},
      {"TSSStornoAbgangMWI", &TSSStornoAbgangMWIRoute},
      {"TSSStornoZugangMWI", &TSSStornoZugangMWIRoute},
      {"TSSStornoKorrektur", &TSSStornoKorrekturRoute},
      {"DatumZuAbneuStorno", &DatumZuAbneuStornoRoute},
  };
  return kRoutes;
}
