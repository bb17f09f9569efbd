// The records around a storage-place posting: the movement record of the
// posting (LagerplatzBewegung, record type 86), the check whether a part may
// go into a place (CheckLagerplatz), the preparation of a new place-stock
// record (LPBcheck) and the loading or preparing of the batch, state-sum and
// place-stock records of a receipt (ChaCzsLpbLesenInit).
#include <string>

#include "hookfn/storage_places.h"
#include "internal.h"
#include "runlib/date.h"
#include "runlib/svc.h"
#include "stock_internal.h"

using namespace frame::fields;
using namespace hookfn::stock;

namespace {

constexpr long TS = rtype::TEILESTAMM;
constexpr long LS = rtype::LAGERSATZ;
constexpr long LP = rtype::LAGERPLATZ;
constexpr long PB = rtype::PLATZBESTAND;
constexpr long PW = rtype::PLATZBEWEGUNG;
constexpr long LCV = rtype::TEILLCV;
constexpr long CH = rtype::CHARGE;
constexpr long CZ = rtype::CHARGENSTATUS;

}  // namespace

long LagerplatzBewegung(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& mode,
                        const SCString& partBuf, SCString& moveBuf) {
  SCString rec;
  if (!BufRecord(inst, moveBuf, rec)) return 1;
  SCString termin;
  GVterminLesen(appl, termin);
  if (mode != "CR" && mode != "UP" && mode != "ST") {
    inst.SetGeneralError(3, "LBW", data.TextA[5].c_str(), data.TextA[6].c_str(), data.TextA[8].c_str(),
                         data.TextA[9].c_str());
    return 3;
  }
  // Numbers of the data object go into numeric fields in the field's own
  // format (a text that is no number stays as it is).
  auto put = [&](long field, const SCString& text) {
    SCString value = text, formatted;
    if (IsNumericField(PW, field) && !IsBlank(text) && FormatFor(appl, Number(text), PW, field, PW, field, formatted))
      value = formatted;
    Put(inst, moveBuf, field, value);
    PutFieldIfDefined(rec, PW, field, value);
  };
  if (mode == "CR") {
    put(1, "");
    put(2, data.TextB[6]);
    put(4, data.TextA[5]);
    put(5, data.TextB[5]);
    put(7, data.TextA[35]);
    put(8, data.TextA[36]);
    put(10, data.TextB[2]);
    put(11, data.TextA[29]);
    put(12, data.TextB[8]);
    put(14, data.TextA[6]);
    put(15, data.TextB[3]);
    put(18, data.TextA[7]);
    put(19, data.TextB[4]);
    put(22, data.TextA[4]);
    put(23, data.TextA[0]);
    put(24, data.TextA[1]);
    put(34, termin);
    put(35, data.TextA[30]);
    put(36, data.TextB[7]);
    put(37, termin);
    put(38, data.TextA[30]);
    put(39, data.TextA[34]);
    put(40, data.TextA[37]);
    SCString unit;
    if (Text(inst, partBuf, 13, unit)) put(41, unit);
    put(42, data.TextA[2]);
    put(43, data.TextA[3]);
  } else if (mode == "UP") {
    put(10, data.TextB[2]);
    put(37, termin);
    put(38, data.TextA[30]);
  } else {
    put(1, "S");
  }
  if (IsBlank(FieldText(rec, PW, 14))) put(14, FieldText(rec, PW, 18));
  if (IsBlank(FieldText(rec, PW, 15))) put(15, FieldText(rec, PW, 19));
  if (IsBlank(FieldText(rec, PW, 18))) put(18, FieldText(rec, PW, 14));
  if (IsBlank(FieldText(rec, PW, 19))) put(19, FieldText(rec, PW, 15));
  put(17, LagerplatzFeld5Lesen(appl, FieldText(rec, PW, 14), FieldText(rec, PW, 15)));
  put(21, LagerplatzFeld5Lesen(appl, FieldText(rec, PW, 18), FieldText(rec, PW, 19)));
  put(16, "");
  put(20, "");
  return 0;
}

long CheckLagerplatz(unsigned long appl, HookRtInstance& inst, HookRtDataMWI&, SCString& warehouse, SCString& place,
                     SCString& part) {
  const long a = static_cast<long>(appl);
  auto refuse = [&](long code, const SCString& first = SCString()) {
    if (first.IsEmpty())
      inst.SetGeneralError(code, "LPZCHK", part.c_str(), warehouse.c_str(), place.c_str());
    else
      inst.SetGeneralError(code, "LPZCHK", first.c_str(), part.c_str(), warehouse.c_str(), place.c_str());
    return code;
  };
  SCString settings = KeyRecord(LCV, {{1, part}});
  ULONG isn = 0;
  ULONG st = DbsSelect(a, LCV, 0, 1, settings, isn);
  if (st != dbs::kOk) {
    if (st != dbs::kNextDelivered && st != dbs::kNotFound) SvcSysError(a, static_cast<long>(st));
    return refuse(3);
  }
  SCString placeRec = KeyRecord(LP, {{1, warehouse}, {2, place}});
  st = DbsSelect(a, LP, 0, 1, placeRec, isn);
  if (st != dbs::kOk) {
    if (st != dbs::kNextDelivered && st != dbs::kNotFound) SvcSysError(a, static_cast<long>(st));
    return refuse(3);
  }
  if (!SameText(FieldText(placeRec, LP, 21), FieldText(settings, LCV, 10)))
    return refuse(4, FieldText(placeRec, LP, 21));
  if (!SameText(FieldText(placeRec, LP, 22), FieldText(settings, LCV, 11)))
    return refuse(5, FieldText(placeRec, LP, 22));
  if (FieldChar1IfDefined(placeRec, LP, 11) == '3') return refuse(6);
  const char onePart = FieldChar1IfDefined(placeRec, LP, 24);
  if (onePart == '0' || onePart == ' ') {
    const SCString settingsPart = FieldText(settings, LCV, 1);
    SCString stock = KeyRecord(PB, {{3, warehouse}, {4, place}});
    st = DbsSelect(a, PB, 0, 2, stock, isn);
    if (st == dbs::kNotFound) return 0;
    if (st != dbs::kOk && st != dbs::kNextDelivered) {
      SvcSysError(a, static_cast<long>(st));
      return refuse(3);
    }
    for (;;) {
      if (!SameText(FieldText(stock, PB, 3), warehouse) || !SameText(FieldText(stock, PB, 4), place)) return 0;
      if (!SameText(FieldText(stock, PB, 5), settingsPart) && FieldNumber(stock, PB, 7) != 0) return refuse(7);
      st = DbsFetchNext(a, PB, 0, 2, stock, isn);
      if (st == dbs::kEndOfIndex) return 0;
      if (st != dbs::kOk && st != dbs::kOutsideRange) {
        SvcSysError(a, static_cast<long>(st));
        return refuse(3);
      }
    }
  }
  return 0;
}

long LPBcheck(unsigned long appl, HookRtInstance& inst, HookRtDataMWI&, SCString& flag, const SCString& stockBuf) {
  SCString rec;
  if (!BufRecord(inst, stockBuf, rec)) return 1;
  flag = "N";
  const long a = static_cast<long>(appl);
  SCString copy = rec;
  ULONG isn = 0;
  ULONG st = DbsSelect(a, PB, 0, 1, copy, isn);
  auto fail = [&](long code) {
    inst.SetGeneralError(code, "LPBC", FieldText(rec, PB, 5).c_str(), FieldText(rec, PB, 3).c_str(),
                         FieldText(rec, PB, 4).c_str(), FieldText(rec, PB, 6).c_str());
    return code;
  };
  if (st == dbs::kOk) return 0;
  if (st != dbs::kNextDelivered && st != dbs::kNotFound) {
    SvcSysError(a, static_cast<long>(st));
    return fail(3);
  }
  flag = "J";
  for (long field : {7L, 9L}) {
    SCString zero;
    if (!FormatFor(appl, 0, PB, field, PB, field, zero)) return fail(4);
    Put(inst, stockBuf, field, zero);
  }
  return 0;
}

namespace hookfn::stock {

// The expiry date of a new batch: the posting date plus the shelf life in
// days; "99999999" without shelf life. Non-zero: the date operation's code.
long ExpiryDate(unsigned long appl, const SCString& postingDate, long days, SCString& out) {
  if (days == 0) {
    out = "99999999";
    return 0;
  }
  ACDateOperation op;
  op.Init(static_cast<long>(appl));
  std::string in(64, ' ');
  in.replace(6, 8, FitLeft(postingDate, 8).str());
  op.sEingabe = in;
  if (long rc = op.Function(10); rc != 0) return rc;
  const long day = WholeNumber(MidClipped(op.sAusgabe, 1, 6)) + days;
  std::string in2(64, ' ');
  const std::string dayText = std::to_string(day);
  if (dayText.size() > 6) return 5;
  in2.replace(0, 6, std::string(6 - dayText.size(), ' ') + dayText);
  op.sEingabe = in2;
  if (long rc = op.Function(0); rc != 0) return rc;
  out = MidClipped(op.sAusgabe, 7, 8);
  return 0;
}

}  // namespace hookfn::stock

long ChaCzsLpbLesenInit(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& mode,
                        const SCString&, const SCString& partBuf, const SCString& settingsBuf,
                        const SCString& stockBuf, SCString& status, SCString& batchBuf, SCString& stateBuf,
                        SCString& placeStockBuf) {
  SCString settings, batchRec, stateRec, partRec, placeRec, stockRec;
  if (!BufRecord(inst, settingsBuf, settings) || !BufRecord(inst, batchBuf, batchRec) ||
      !BufRecord(inst, stateBuf, stateRec) || !BufRecord(inst, partBuf, partRec) ||
      !BufRecord(inst, placeStockBuf, placeRec) || !BufRecord(inst, stockBuf, stockRec))
    return 1;
  const long a = static_cast<long>(appl);
  status = "000" + SCString(std::string(17, ' '));
  SCString warehouse = FieldText(stockRec, LS, 4);
  SCString part = FieldText(settings, LCV, 1);
  if (FieldChar1IfDefined(settings, LCV, 2) == '3') {
    SCString zero = BlankField(CH, 4);
    OverwriteAt(zero, 1, "0");
    Put(inst, batchBuf, 4, zero);
    PutField(batchRec, CH, 4, zero);
    data.TextB[5] = zero;
  }
  if (mode != "KONSI") {
    warehouse = data.TextA[6];
    part = data.TextA[5];
  }
  const SCString batch = data.TextB[5];
  if (IsBlank(batch)) {
    inst.SetGeneralError(7, "CNR", part.c_str(), warehouse.c_str(), mode.c_str());
    return 7;
  }
  const SCString place = data.TextB[3];
  const SCString state = data.TextB[6];

  // Batch stock record (88).
  PutField(batchRec, CH, 2, part);
  PutField(batchRec, CH, 3, warehouse);
  PutField(batchRec, CH, 4, batch);
  SCString copy = batchRec;
  ULONG isn = 0;
  ULONG st = DbsSelect(a, CH, 0, 1, copy, isn);
  if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound) {
    SvcSysError(a, static_cast<long>(st));
    inst.SetGeneralError(3, "CNR", part.c_str(), warehouse.c_str(), batch.c_str());
    return 3;
  }
  if (st == dbs::kOk) {
    batchRec = copy;
    inst.BufSetStringAtPIS(batchBuf.c_str(), 1, -1, batchRec);
  } else {
    SCString expiry;
    if (WholeNumber(FieldText(batchRec, CH, 16)) == 0) {
      if (long rc = ExpiryDate(appl, data.TextA[29], WholeNumber(FieldTextIfDefined(settings, LCV, 9)), expiry);
          rc != 0) {
        const SCString code(std::to_string(rc));
        inst.SetGeneralError(4, "CNR", part.c_str(), warehouse.c_str(), batch.c_str(), code.c_str());
        return 4;
      }
    }
    auto put = [&](long field, const SCString& text) {
      Put(inst, batchBuf, field, text);
      PutFieldIfDefined(batchRec, CH, field, text);
    };
    SCString zero;
    FormatFor(appl, 0, CH, 7, CH, 7, zero);
    put(1, "");
    put(2, part);
    put(3, warehouse);
    put(4, batch);
    put(6, "");
    for (long f : {7L, 8L, 9L, 10L}) put(f, zero);
    if (HasField(CH, 11)) put(11, FieldText(partRec, TS, 13));
    if (HasField(CH, 12)) put(12, zero);
    if (HasField(CH, 13) && WholeNumber(FieldText(batchRec, CH, 13)) == 0) put(13, data.TextA[29]);
    if (HasField(CH, 15)) put(15, FieldText(partRec, TS, 23));
    if (!expiry.IsEmpty()) put(16, expiry);
    if (HasField(CH, 19) && IsBlank(FieldText(batchRec, CH, 19)) && !IsBlank(data.TextA[21])) put(19, data.TextA[21]);
    if (IsBlank(FieldTextIfDefined(batchRec, CH, 20))) {
      SCString origin = FieldTextIfDefined(partRec, TS, 6);
      if (data.DataVersion > 7100 && !data.TextD[0].IsEmpty()) origin = data.TextD[0];
      put(20, origin);
    }
    put(24, data.TextA[29]);
    if (HasField(CH, 25)) put(25, data.TextA[29]);
    put(26, data.TextA[30]);
    if (HasField(CH, 27)) put(27, data.TextA[30]);
    OverwriteAt(status, 1, "1");
  }
  if (FieldChar1IfDefined(batchRec, CH, 1) != ' ') {
    const SCString bar = FieldText(batchRec, CH, 1);
    inst.SetGeneralError(6, "CNR", part.c_str(), warehouse.c_str(), batch.c_str(), state.c_str(), bar.c_str());
    return 6;
  }

  // Batch state sum (89).
  SCString sum = KeyRecord(CZ, {{1, state}, {2, part}, {3, warehouse}, {4, batch}});
  long lisn = 0;
  if (DbsZugriff(appl, inst, data, "Select", CZ, 0, 1, sum, lisn) == 0) {
    inst.BufSetStringAtPIS(stateBuf.c_str(), 1, -1, sum);
  } else {
    SCString zero;
    FormatFor(appl, 0, CZ, 5, CZ, 5, zero);
    Put(inst, stateBuf, 1, state);
    Put(inst, stateBuf, 2, part);
    Put(inst, stateBuf, 3, warehouse);
    Put(inst, stateBuf, 4, batch);
    Put(inst, stateBuf, 5, zero);
    if (HasField(CZ, 6)) Put(inst, stateBuf, 6, FieldText(partRec, TS, 13));
    if (HasField(CZ, 13)) Put(inst, stateBuf, 13, data.TextA[29]);
    if (HasField(CZ, 15)) Put(inst, stateBuf, 15, data.TextA[30]);
    OverwriteAt(status, 2, "1");
  }

  // Place stock (85).
  SCString stock = KeyRecord(PB, {{3, warehouse}, {4, place}, {5, part}, {6, batch}});
  if (DbsZugriff(appl, inst, data, "Select", PB, 0, 1, stock, lisn) == 0) {
    inst.BufSetStringAtPIS(placeStockBuf.c_str(), 1, -1, stock);
  } else {
    SCString zero;
    FormatFor(appl, 0, PB, 7, PB, 7, zero);
    Put(inst, placeStockBuf, 1, state);
    Put(inst, placeStockBuf, 2, " ");
    Put(inst, placeStockBuf, 3, warehouse);
    Put(inst, placeStockBuf, 4, place);
    Put(inst, placeStockBuf, 5, part);
    Put(inst, placeStockBuf, 6, batch);
    Put(inst, placeStockBuf, 7, zero);
    Put(inst, placeStockBuf, 8, FieldText(partRec, TS, 13));
    Put(inst, placeStockBuf, 9, zero);
    if (HasField(PB, 14)) Put(inst, placeStockBuf, 14, data.TextA[29]);
    if (HasField(PB, 16)) Put(inst, placeStockBuf, 16, data.TextA[30]);
    OverwriteAt(status, 3, "1");
  }
  return 0;
}

namespace {
long LagerplatzBewegungRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*,
                             SCString* s) {
  return LagerplatzBewegung(appl, inst, data, s[0], s[1], s[2]);
}
long CheckLagerplatzRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*,
                          SCString* s) {
  return CheckLagerplatz(appl, inst, data, s[0], s[1], s[2]);
}
long LPBcheckRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return LPBcheck(appl, inst, data, s[0], s[1]);
}
long ChaCzsLpbLesenInitRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*,
                             SCString* s) {
  return ChaCzsLpbLesenInit(appl, inst, data, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8]);
}
}  // namespace

// The script functions of this file, by their names in the function table.
std::span<const hookfn::RouteEntry> hookfn::PlaceRecordRoutes() {
  static constexpr RouteEntry kRoutes[] = {
      {"LagerplatzBewegung", &LagerplatzBewegungRoute},
      {"CheckLagerplatz", &CheckLagerplatzRoute},
      {"LPBcheck", &LPBcheckRoute},
      {"ChaCzsLpbLesenInit", &ChaCzsLpbLesenInitRoute},
  };
  return kRoutes;
}
