// Assignments of stock to order positions (record type 90) for scripts:
// booking a new assignment of a place's batch stock to the position of a
// dispo record (ZuordnungBuchen), taking the next open assignment of a
// position for a quantity still to cover (ZuordnungLesen), the four lookups
// by position, batch and storage place, and the transfer of a batch's open
// assignments with a storage-place movement (ZuordnungUmlagern), which
// moves the assigned quantities of the place stocks (85) and batch stocks
// (88) along under lock.
#include <cmath>
#include <string>

#include "hookfn/batch_stock.h"
#include "internal.h"
#include "runlib/ini.h"
#include "runlib/svc.h"
#include "stock_internal.h"

using namespace frame::fields;
using namespace hookfn::stock;

namespace {

constexpr long ZU = rtype::ZUORDNUNG;
constexpr long DS = rtype::DISPOSATZ;
constexpr long PB = rtype::PLATZBESTAND;
constexpr long CH = rtype::CHARGE;
constexpr long BW = rtype::PLATZBEWEGUNG;

constexpr long kPosAssign[4] = {10, 11, 12, 13};
constexpr long kPosDispo[4] = {9, 11, 12, 40};

SCString postingDate(unsigned long appl) {
  SCString d;
  GVterminLesen(appl, d);
  return d;
}

bool samePosition(const SCString& rec, const SCString& dispo) {
  for (int i = 0; i < 4; ++i)
    if (FieldText(rec, ZU, kPosAssign[i]) != FitLeft(FieldText(dispo, DS, kPosDispo[i]), DDl(ZU, kPosAssign[i])))
      return false;
  return true;
}

bool samePositionOf(const SCString& a, const SCString& b) {
  for (long f : kPosAssign)
    if (FieldText(a, ZU, f) != FieldText(b, ZU, f)) return false;
  return true;
}

SCString positionKey(const SCString& dispo) {
  SCString rec = BlankRecord(ZU);
  for (int i = 0; i < 4; ++i) PutField(rec, ZU, kPosAssign[i], FieldText(dispo, DS, kPosDispo[i]));
  return rec;
}

long dispoError(HookRtInstance& inst, long code, const SCString& dispo) {
  inst.SetGeneralError(code, "ZUO", FieldText(dispo, DS, 11).c_str(), FieldText(dispo, DS, 12).c_str(),
                       FieldText(dispo, DS, 40).c_str());
  return code;
}

long increment() {
  SCString v;
  IniQueryValue("Zuordnung", "Zuordnung_Increment", v);
  if (IsBlank(v)) return 100;
  const long n = static_cast<long>(std::trunc(Number(TrimBlanks(v))));
  return n < 1 ? 100 : n;
}

// The next sequence number of the position of `rec` (fields 10..13): the
// last one plus the step, 0 for the position's first. 5 on a store failure.
long ZuordnungNaechsteUnternummer(unsigned long appl, const SCString& rec, double& seq) {
  const long a = static_cast<long>(appl);
  SCString key = BlankRecord(ZU);
  for (long f : kPosAssign) PutField(key, ZU, f, FieldText(rec, ZU, f));
  OverwriteAt(key, DDp(ZU, 22), SCString(std::string(static_cast<size_t>(DDl(ZU, 22)), '\xff')));
  ULONG isn = 0;
  seq = 0;
  ULONG st = DbsSelect(a, ZU, 0, 1, key, isn);
  if (st == dbs::kOk) return 0;
  if (st != dbs::kNextDelivered && st != dbs::kNotFound) {
    SvcSysError(a, static_cast<long>(st));
    return 5;
  }
  if (st == dbs::kNextDelivered && samePositionOf(key, rec)) {
    seq = FieldNumber(key, ZU, 22) + increment();
    return 0;
  }
  // The position's last assignment lies before the search position, also
  // when nothing follows it in the index (then it is the index's last).
  st = DbsFetchPrev(a, ZU, 0, 1, key, isn);
  if (st != dbs::kOk && st != dbs::kEndOfIndex && st != dbs::kOutsideRange) {
    SvcSysError(a, static_cast<long>(st));
    return 5;
  }
  if (st == dbs::kOk && samePositionOf(key, rec)) seq = FieldNumber(key, ZU, 22) + increment();
  return 0;
}

// Moves the assigned quantity q from the movement's source to its target on
// the record type rt (85 by place, 88 by warehouse), each under lock.
long moveAssigned(unsigned long appl, HookRtInstance& inst, const SCString& move, const SCString& qText, long rt,
                  const SCString& user) {
  const long a = static_cast<long>(appl);
  const double q = Number(qText);
  const SCString part = FieldText(move, BW, 4), batch = FieldText(move, BW, 5);
  const SCString date = postingDate(appl);
  struct Side {
    SCString wh, place;
    double sign;
  } sides[2] = {{FieldText(move, BW, 18), FieldText(move, BW, 19), -1}, {FieldText(move, BW, 14), FieldText(move, BW, 15), +1}};
  if (rt == CH && sides[0].wh == sides[1].wh) return 0;
  for (const Side& s : sides) {
    auto fail = [&](ULONG st) {
      SvcSysError(a, static_cast<long>(st));
      inst.SetGeneralError(9, "ZUO", part.c_str(), s.wh.c_str(), batch.c_str());
      return 9L;
    };
    SCString rec = rt == PB ? KeyRecord(PB, {{5, part}, {3, s.wh}, {6, batch}, {4, s.place}})
                            : KeyRecord(CH, {{2, part}, {3, s.wh}, {4, batch}});
    ULONG isn = 0;
    ULONG st = DbsSelect(a, rt, 0, 1, rec, isn);
    if (st != dbs::kOk) return fail(st);
    st = DbsLockSelected(a, rt, 1, 1, rec, isn);
    if (st != dbs::kOk) return fail(st);
    const long qf = rt == PB ? 9 : 10;
    SCString text;
    FormatFor(appl, FieldNumber(rec, rt, qf) + s.sign * q, rt, qf, rt, qf, text);
    PutField(rec, rt, qf, text);
    PutField(rec, rt, rt == PB ? 13 : 24, date);
    PutField(rec, rt, rt == PB ? 15 : 26, user);
    st = DbsUpdate(a, rt, rec, isn, 0);
    if (st != dbs::kOk && st != 42 && st != 44) {
      DbsUnlock(a, rt, 1, isn, 0);
      return fail(st);
    }
  }
  return 0;
}

}  // namespace


long ZuordnungBuchen2(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, double quantity,
                      const SCString& dispoBuf, SCString& placeStockBuf, SCString& batchBuf, SCString& assignBuf) {
  SCString dispo, stock, batch, assign;
  if (!BufRecord(inst, dispoBuf, dispo) || !BufRecord(inst, placeStockBuf, stock) || !BufRecord(inst, batchBuf, batch) ||
      !BufRecord(inst, assignBuf, assign))
    return 1;
  const SCString date = postingDate(appl);
  if (quantity == 0) return 0;
  const double factor = FieldNumber(dispo, DS, 34);
  const double inUnit = factor > 0 ? quantity / factor : Number(data.TextA[13]) * quantity;
  SCString text;
  if (FormatFor(appl, FieldNumber(stock, PB, 9) + quantity, PB, 9, PB, 9, text)) Put(inst, placeStockBuf, 9, text);
  Put(inst, placeStockBuf, 13, date);
  Put(inst, placeStockBuf, 15, data.TextA[30]);
  if (FormatFor(appl, FieldNumber(batch, CH, 10) + quantity, CH, 10, CH, 10, text)) Put(inst, batchBuf, 10, text);
  Put(inst, batchBuf, 24, date);
  Put(inst, batchBuf, 26, data.TextA[30]);

  SCString rec = BlankRecord(ZU);
  PutField(rec, ZU, 2, FieldText(stock, PB, 5));
  PutField(rec, ZU, 3, FieldText(stock, PB, 3));
  PutField(rec, ZU, 4, FieldText(stock, PB, 6));
  PutField(rec, ZU, 5, FieldText(stock, PB, 4));
  if (FormatFor(appl, inUnit, ZU, 6, ZU, 6, text)) PutField(rec, ZU, 6, text);
  PutField(rec, ZU, 7, FieldText(dispo, DS, 33));
  PutField(rec, ZU, 8, FieldText(dispo, DS, 34));
  PutField(rec, ZU, 9, FieldText(dispo, DS, 35));
  for (int i = 0; i < 4; ++i) PutField(rec, ZU, kPosAssign[i], FieldText(dispo, DS, kPosDispo[i]));
  PutField(rec, ZU, 16, date);
  PutField(rec, ZU, 18, data.TextA[30]);
  for (long f = 1; f <= 21; ++f)
    if (HasField(ZU, f)) Put(inst, assignBuf, f, FieldText(rec, ZU, f));
  double seq = 0;
  if (ZuordnungNaechsteUnternummer(appl, rec, seq) != 0) return dispoError(inst, 5, dispo);
  if (FormatFor(appl, seq, ZU, 22, ZU, 22, text)) Put(inst, assignBuf, 22, text);
  return 0;
}

long ZuordnungBuchen(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& quantity,
                     const SCString& dispoBuf, SCString& placeStockBuf, SCString& batchBuf, SCString& assignBuf) {
  return ZuordnungBuchen2(appl, inst, data, Number(quantity), dispoBuf, placeStockBuf, batchBuf, assignBuf);
}

long ZuordnungLesen(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& dispoBuf,
                    SCString& assignBuf, SCString& restBuf, SCString& quantity, SCString& taken, SCString& takenStock,
                    SCString& takenNegative, SCString& found, SCString& remainder, long& isnOut,
                    const SCString& selection, const SCString& lowerLimit, const SCString& batchMode) {
  SCString dispo, assign, rest;
  if (!BufRecord(inst, dispoBuf, dispo) || !BufRecord(inst, assignBuf, assign) || !BufRecord(inst, restBuf, rest))
    return 1;
  const long a = static_cast<long>(appl);
  const SCString date = postingDate(appl);
  found = "N";
  remainder = "N";
  const bool byBatch = batchMode == "Charge";
  const SCString wh = byBatch ? FieldText(assign, ZU, 3) : FitLeft(FieldText(dispo, DS, 8), DDl(ZU, 3));
  const SCString place = FieldText(assign, ZU, 5), batch = FieldText(assign, ZU, 4);
  SCString rec = positionKey(dispo);
  ULONG isn = 0;
  ULONG st = DbsSelect(a, ZU, 0, 1, rec, isn);
  if (st == dbs::kNotFound) return 0;
  if (st != dbs::kOk && st != dbs::kNextDelivered) {
    SvcSysError(a, static_cast<long>(st));
    return dispoError(inst, 5, dispo);
  }
  const bool f24 = selection == "F24";
  SCString limit = f24 ? PadAtLeast(lowerLimit, DDl(ZU, 24)) : SCString("  ");
  for (;;) {
    if (!samePosition(rec, dispo)) return 0;
    const SCString cmp = f24 ? FieldText(rec, ZU, 24) : SCString("  ");
    if (FieldText(rec, ZU, 3) == wh && IsBlank(FieldText(rec, ZU, 1)) && !(cmp.str() < limit.str()) &&
        (!byBatch || (FieldText(rec, ZU, 5) == place && FieldText(rec, ZU, 4) == batch)))
      break;
    st = DbsFetchNext(a, ZU, 0, 1, rec, isn);
    if (st == dbs::kEndOfIndex) return 0;
    if (st != dbs::kOk && st != dbs::kOutsideRange) {
      SvcSysError(a, static_cast<long>(st));
      return dispoError(inst, 5, dispo);
    }
  }
  const ULONG takenIsn = isn;
  const double q = Number(quantity);
  double amount = FieldNumber(rec, ZU, 6), r = 0;
  if (amount > q) {
    r = amount - q;
    amount = q;
  }
  double factor = FieldNumber(rec, ZU, 8);
  if (factor == 0) factor = 1;
  SCString text;
  const double values[4] = {std::max(q - amount, 0.0), amount, amount * factor, -(amount * factor)};
  SCString* outs[4] = {&quantity, &taken, &takenStock, &takenNegative};
  for (int i = 0; i < 4; ++i) {
    if (!FormatFor(appl, values[i], ZU, 6, ZU, 6, text)) return dispoError(inst, 6, dispo);
    *outs[i] = text;
  }
  if (r != 0) {
    remainder = "J";
    SCString restRec = rec;
    if (!FormatFor(appl, r, ZU, 6, ZU, 6, text)) return dispoError(inst, 6, dispo);
    PutField(restRec, ZU, 6, text);
    for (long f = 1; f <= 22; ++f) {
      if (!HasField(ZU, f)) continue;
      if (f == 14) Put(inst, restBuf, f, date);
      else if (f == 17) Put(inst, restBuf, f, data.TextA[30]);
      else Put(inst, restBuf, f, FieldText(restRec, ZU, f));
    }
    // The run of the same part, warehouse, batch and place that follows.
    SCString walk = rec, last = rec;
    ULONG wisn = takenIsn;
    for (;;) {
      st = DbsFetchNext(a, ZU, 0, 1, walk, wisn);
      if (st == dbs::kEndOfIndex) break;
      if (st != dbs::kOk && st != dbs::kOutsideRange) {
        SvcSysError(a, static_cast<long>(st));
        return dispoError(inst, 5, dispo);
      }
      bool same = samePositionOf(walk, rec);
      for (long f : {2L, 3L, 4L, 5L}) same = same && FieldText(walk, ZU, f) == FieldText(rec, ZU, f);
      if (!same) break;
      last = walk;
    }
    if (!FormatFor(appl, FieldNumber(last, ZU, 22) + 1, ZU, 22, ZU, 22, text)) return dispoError(inst, 6, dispo);
    Put(inst, restBuf, 22, text);
  }
  for (long f : kPosAssign) Put(inst, assignBuf, f, FieldText(rec, ZU, f));
  Put(inst, assignBuf, 1, "D");
  Put(inst, assignBuf, 14, date);
  Put(inst, assignBuf, 17, data.TextA[30]);
  isnOut = static_cast<long>(takenIsn);
  found = "J";
  return 0;
}

namespace {

// The lookups by position: the first assignment (marked "D" when markedOnly).
long lookupByPosition(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& dispoBuf,
                      const SCString& assignBuf, SCString& found, long& isnOut, bool markedOnly) {
  SCString dispo, assign;
  if (!BufRecord(inst, dispoBuf, dispo) || !BufRecord(inst, assignBuf, assign)) return 1;
  const long a = static_cast<long>(appl);
  const SCString date = postingDate(appl);
  found = "N";
  SCString rec = positionKey(dispo);
  ULONG isn = 0;
  ULONG st = DbsSelect(a, ZU, 0, 1, rec, isn);
  if (st == dbs::kNotFound) return 0;
  if (st != dbs::kOk && st != dbs::kNextDelivered) {
    SvcSysError(a, static_cast<long>(st));
    return dispoError(inst, 5, dispo);
  }
  for (;;) {
    if (!samePosition(rec, dispo)) return 0;
    if (!markedOnly || CharAt(FieldText(rec, ZU, 1), 1) == 'D') break;
    st = DbsFetchNext(a, ZU, 0, 1, rec, isn);
    if (st == dbs::kEndOfIndex) return 0;
    if (st != dbs::kOk && st != dbs::kOutsideRange) {
      SvcSysError(a, static_cast<long>(st));
      return dispoError(inst, 5, dispo);
    }
  }
  found = "J";
  for (long f : kPosAssign) Put(inst, assignBuf, f, FieldText(rec, ZU, f));
  Put(inst, assignBuf, 14, date);
  Put(inst, assignBuf, 17, data.TextA[30]);
  isnOut = static_cast<long>(isn);
  return 0;
}

// The lookups by batch (source 88, or 85 with its storage place).
long lookupByBatch(unsigned long appl, HookRtInstance& inst, const SCString& srcBuf, const SCString& assignBuf,
                   SCString& found, long& isnOut, bool byPlace) {
  SCString src, assign;
  if (!BufRecord(inst, srcBuf, src) || !BufRecord(inst, assignBuf, assign)) return 1;
  const long a = static_cast<long>(appl);
  found = "N";
  const long srt = byPlace ? PB : CH;
  const SCString part = FieldText(src, srt, byPlace ? 5 : 2), wh = FieldText(src, srt, 3),
                 batch = FieldText(src, srt, byPlace ? 6 : 4);
  auto fail = [&](long code) {
    inst.SetGeneralError(code, "ZUO", part.c_str(), wh.c_str(), batch.c_str());
    return code;
  };
  SCString rec = KeyRecord(ZU, {{2, part}, {3, wh}, {4, batch}});
  const SCString key = rec;
  auto sameBatch = [&] {
    return FieldText(rec, ZU, 2) == FieldText(key, ZU, 2) && FieldText(rec, ZU, 3) == FieldText(key, ZU, 3) &&
           FieldText(rec, ZU, 4) == FieldText(key, ZU, 4);
  };
  ULONG isn = 0;
  ULONG st = DbsSelect(a, ZU, 0, 2, rec, isn);
  isnOut = static_cast<long>(isn);
  if (st == dbs::kNotFound) return 0;
  if (st != dbs::kOk && st != dbs::kNextDelivered) {
    SvcSysError(a, static_cast<long>(st));
    return fail(7);
  }
  if (!sameBatch()) return 0;
  const char mark = CharAt(FieldText(rec, ZU, 1), 1);
  if (mark != 'l' && mark != 'D' && FieldNumber(rec, ZU, 6) != 0) return fail(8);
  if (byPlace) {
    const SCString place = FitLeft(FieldText(src, PB, 4), DDl(ZU, 5));
    while (FieldText(rec, ZU, 5) != place) {
      st = DbsFetchNext(a, ZU, 0, 2, rec, isn);
      isnOut = static_cast<long>(isn);
      if (st == dbs::kEndOfIndex) return 0;
      if (st != dbs::kOk && st != dbs::kOutsideRange) {
        SvcSysError(a, static_cast<long>(st));
        return fail(7);
      }
      if (!sameBatch()) return 0;
    }
  }
  found = "J";
  for (long f : {2L, 3L, 4L}) Put(inst, assignBuf, f, FieldText(rec, ZU, f));
  if (byPlace) Put(inst, assignBuf, 5, FieldText(rec, ZU, 5));
  return 0;
}

}  // namespace

long ZuordnungLesenD(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& dispoBuf,
                     SCString& assignBuf, SCString& found, long& isn) {
  return lookupByPosition(appl, inst, data, dispoBuf, assignBuf, found, isn, true);
}
long ZuordnungLesenAlle(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& dispoBuf,
                        SCString& assignBuf, SCString& found, long& isn) {
  return lookupByPosition(appl, inst, data, dispoBuf, assignBuf, found, isn, false);
}
long ZuordnungLesenCHBAlle(unsigned long appl, HookRtInstance& inst, HookRtDataMWI&, SCString& batchBuf,
                           SCString& assignBuf, SCString& found, long& isn) {
  return lookupByBatch(appl, inst, batchBuf, assignBuf, found, isn, false);
}
long ZuordnungLesenLPBAlle(unsigned long appl, HookRtInstance& inst, HookRtDataMWI&, SCString& stockBuf,
                           SCString& assignBuf, SCString& found, long& isn) {
  return lookupByBatch(appl, inst, stockBuf, assignBuf, found, isn, true);
}

namespace hookfn::stock {

long ZuordnungBestaendeUmbuchen(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& moveBuf,
                          const SCString& qText) {
  SCString move;
  if (!BufRecord(inst, moveBuf, move)) return 1;
  return moveAssigned(appl, inst, move, qText, PB, data.TextA[30]);
}

long ZuordnungChargenbestandUmbuchen(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& moveBuf,
                          const SCString& qText) {
  SCString move;
  if (!BufRecord(inst, moveBuf, move)) return 1;
  return moveAssigned(appl, inst, move, qText, CH, data.TextA[30]);
}

}  // namespace hookfn::stock

long ZuordnungUmlagern(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& moveBuf) {
  SCString move;
  if (!BufRecord(inst, moveBuf, move)) return 1;
  const long a = static_cast<long>(appl);
  const SCString date = postingDate(appl);
  const double total = FieldNumber(move, BW, 39);
  const SCString part = FieldText(move, BW, 4), batch = FieldText(move, BW, 5);
  const SCString srcWh = FitLeft(FieldText(move, BW, 18), DDl(ZU, 3)), srcPlace = FitLeft(FieldText(move, BW, 19), DDl(ZU, 5));
  const SCString dstWh = FieldText(move, BW, 14), dstPlace = FieldText(move, BW, 15);
  // A movement onto its own place moves nothing (the walk would find the
  // assignment it has just re-keyed again).
  if (srcWh == FitLeft(dstWh, DDl(ZU, 3)) && srcPlace == FitLeft(dstPlace, DDl(ZU, 5))) return 0;
  auto fail = [&](ULONG st) {
    SvcSysError(a, static_cast<long>(st));
    inst.SetGeneralError(9, "ZUO", part.c_str(), srcWh.c_str(), batch.c_str());
    return 9L;
  };
  auto follow = [&](const SCString& qText) -> long {
    if (long rc = ZuordnungBestaendeUmbuchen(appl, inst, data, moveBuf, qText)) return rc;
    return ZuordnungChargenbestandUmbuchen(appl, inst, data, moveBuf, qText);
  };
  double moved = 0;
  while (total > moved) {
    // Index 2 orders a batch's assignments by storage place: the search
    // starts at the source place, so assignments already moved are not
    // walked again.
    SCString rec = KeyRecord(ZU, {{2, part}, {3, srcWh}, {4, batch}, {5, srcPlace}});
    const SCString key = rec;
    ULONG isn = 0;
    ULONG st = DbsSelect(a, ZU, 0, 2, rec, isn);
    if (st == dbs::kNotFound) return 0;
    if (st != dbs::kOk && st != dbs::kNextDelivered) return fail(st);
    for (;;) {
      if (FieldText(rec, ZU, 2) != FieldText(key, ZU, 2) || FieldText(rec, ZU, 3) != FieldText(key, ZU, 3) ||
          FieldText(rec, ZU, 4) != FieldText(key, ZU, 4) || FieldText(rec, ZU, 5) != srcPlace)
        return 0;
      if (IsBlank(FieldText(rec, ZU, 1))) break;
      st = DbsFetchNext(a, ZU, 0, 2, rec, isn);
      if (st == dbs::kEndOfIndex) return 0;
      if (st != dbs::kOk && st != dbs::kOutsideRange) return fail(st);
    }
    double factor = FieldNumber(rec, ZU, 8);
    if (factor == 0) factor = 1;
    const double m = FieldNumber(rec, ZU, 6) * factor;
    const double rest = total - moved;
    SCString qText;
    FormatFor(appl, m <= rest ? m : rest, ZU, 6, ZU, 6, qText);
    st = DbsLockSelected(a, ZU, 1, 2, rec, isn);
    if (st != dbs::kOk) return fail(st);
    if (m <= rest) {
      PutField(rec, ZU, 3, dstWh);
      PutField(rec, ZU, 5, dstPlace);
      PutField(rec, ZU, 14, date);
      PutField(rec, ZU, 17, data.TextA[30]);
      st = DbsUpdate(a, ZU, rec, isn, 0);
      if (st != dbs::kOk && st != 42 && st != 44) {
        DbsUnlock(a, ZU, 1, isn, 0);
        return fail(st);
      }
      if (long rc = follow(qText)) return rc;
      moved += m;
      continue;
    }
    SCString text;
    FormatFor(appl, FieldNumber(rec, ZU, 6) - rest / factor, ZU, 6, ZU, 6, text);
    PutField(rec, ZU, 6, text);
    PutField(rec, ZU, 14, date);
    PutField(rec, ZU, 17, data.TextA[30]);
    st = DbsUpdate(a, ZU, rec, isn, 0);
    if (st != dbs::kOk && st != 42 && st != 44) {
      DbsUnlock(a, ZU, 1, isn, 0);
      return fail(st);
    }
    FormatFor(appl, rest / factor, ZU, 6, ZU, 6, text);
    PutField(rec, ZU, 6, text);
    PutField(rec, ZU, 3, dstWh);
    PutField(rec, ZU, 5, dstPlace);
    double seq = 0;
    if (ZuordnungNaechsteUnternummer(appl, rec, seq) != 0) {
      inst.SetGeneralError(5, "ZUO", FieldText(rec, ZU, 11).c_str(), FieldText(rec, ZU, 12).c_str(),
                           FieldText(rec, ZU, 13).c_str());
      return 5;
    }
    FormatFor(appl, seq, ZU, 22, ZU, 22, text);
    PutField(rec, ZU, 22, text);
    ULONG newIsn = 0;
    st = DbsInsert(a, ZU, rec, newIsn);
    if (st != dbs::kOk && st != 42 && st != 44) return fail(st);
    if (long rc = follow(qText)) return rc;
    moved = total;
  }
  return 0;
}

// ---------------------------------------------------------------- routes

namespace {

long ZuordnungBuchen2Route(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double* d,
                           SCString* s) {
  return ZuordnungBuchen2(appl, inst, data, d[0], s[0], s[1], s[2], s[3]);
}
long ZuordnungBuchenRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return ZuordnungBuchen(appl, inst, data, s[0], s[1], s[2], s[3], s[4]);
}
long ZuordnungLesenRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long* l, double*,
                         SCString* s) {
  return ZuordnungLesen(appl, inst, data, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8], l[0], s[9], s[10],
                        s[11]);
}
#define HOOKFN_ZUO_LOOKUP(fn)                                                                                   \
  long fn##Route(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long* l, double*, SCString* s) { \
    return fn(appl, inst, data, s[0], s[1], s[2], l[0]);                                                        \
  }
HOOKFN_ZUO_LOOKUP(ZuordnungLesenD)
HOOKFN_ZUO_LOOKUP(ZuordnungLesenAlle)
HOOKFN_ZUO_LOOKUP(ZuordnungLesenCHBAlle)
HOOKFN_ZUO_LOOKUP(ZuordnungLesenLPBAlle)
#undef HOOKFN_ZUO_LOOKUP
long ZuordnungUmlagernRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*,
                            SCString* s) {
  return ZuordnungUmlagern(appl, inst, data, s[0]);
}

}  // namespace

std::span<const hookfn::RouteEntry> hookfn::AssignmentRoutes() {
  static constexpr RouteEntry kRoutes[] = {
      {"ZuordnungBuchen2", &ZuordnungBuchen2Route},
      {"ZuordnungBuchen", &ZuordnungBuchenRoute},
      {"ZuordnungLesen", &ZuordnungLesenRoute},
      {"ZuordnungLesenD", &ZuordnungLesenDRoute},
      {"ZuordnungLesenAlle", &ZuordnungLesenAlleRoute},
      {"ZuordnungLesenCHBAlle", &ZuordnungLesenCHBAlleRoute},
      {"ZuordnungLesenLPBAlle", &ZuordnungLesenLPBAlleRoute},
      {"ZuordnungUmlagern", &ZuordnungUmlagernRoute},
  };
  return kRoutes;
}
