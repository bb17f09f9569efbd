// Batch structures (record type 91): which batches went into which. For a
// production order ChargenstrukturCreate links every product batch (the
// order's movements of kind code 13) with every component batch (kind code
// 14); for the document kinds 11, 12 and 16 it writes one record per
// storage-place movement (86) of a document position. ChargenstrukturDelete
// removes a document's records again. The kind codes are the characters of
// GV_bukennz. In quiet mode (a non-blank result text on entry) failures are
// only reported by the code in the result text.
#include <map>
#include <string>
#include <vector>

#include "hookfn/batch_stock.h"
#include "internal.h"
#include "runlib/svc.h"
#include "stock_internal.h"

using namespace frame::fields;
using namespace hookfn::stock;

namespace {

constexpr long CS = rtype::CHARGENSTRUKTUR;
constexpr long BW = rtype::PLATZBEWEGUNG;
constexpr long CH = rtype::CHARGE;
constexpr long FA = rtype::FAKOPF;

SCString Code(long n) { return MidPadded(GlobalText("GV_bukennz"), n, 1); }

// ---------------------------------------------------------------- checks

long BelegPruefen(unsigned long appl, const SCString& kind, const SCString& doc) {
  if (kind == Code(11) || kind == Code(12) || kind == Code(16)) return 1;
  if (kind != Code(13)) return 0;
  SCString rec = BlankRecord(FA);
  PutFieldByFormatIfDefined(rec, FA, 1, doc);
  ULONG isn = 0;
  const ULONG st = DbsSelect(static_cast<long>(appl), FA, 0, 1, rec, isn);
  if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound) SvcSysError(static_cast<long>(appl), static_cast<long>(st));
  return st == dbs::kOk && CharAt(FieldText(rec, FA, 2), 1) == 'E' ? 1 : 0;
}

long Vorhanden(unsigned long appl, const SCString& kind, const SCString& doc, const SCString& pos) {
  const bool whole = kind == Code(14);
  if (!whole && kind != Code(11) && kind != Code(12) && kind != Code(16)) return 0;
  SCString rec = KeyRecord(CS, {{11, kind}, {12, doc}});
  if (!whole) PutFieldByFormatIfDefined(rec, CS, 13, pos);
  const SCString key = rec;
  ULONG isn = 0;
  const ULONG st = DbsSelect(static_cast<long>(appl), CS, 0, 3, rec, isn);
  if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound) {
    SvcSysError(static_cast<long>(appl), static_cast<long>(st));
    return 1;
  }
  if (st == dbs::kNotFound) return 0;
  bool same = FieldText(rec, CS, 11) == FieldText(key, CS, 11) && FieldText(rec, CS, 12) == FieldText(key, CS, 12);
  if (!whole) same = same && FieldText(rec, CS, 13) == FieldText(key, CS, 13);
  return same ? 1 : 0;
}

// The movements of a document (index 3 of 86: fields 25, 26, 27).
struct Movements {
  unsigned long appl;
  SCString kind, doc, pos;
  SCString rec, key;
  ULONG isn = 0;
  bool Matches() const {
    for (long f : {25L, 26L, 27L})
      if ((f != 27 || !pos.IsEmpty()) && FieldText(rec, BW, f) != FieldText(key, BW, f)) return false;
    return true;
  }
  bool First() {
    key = KeyRecord(BW, {{25, kind}, {26, doc}});
    if (!pos.IsEmpty()) PutFieldByFormatIfDefined(key, BW, 27, pos);
    rec = key;
    const ULONG st = DbsSelect(static_cast<long>(appl), BW, 0, 3, rec, isn);
    if (st == dbs::kNotFound) return false;
    if (st != dbs::kOk && st != dbs::kNextDelivered) {
      SvcSysError(static_cast<long>(appl), static_cast<long>(st));
      return false;
    }
    return Matches();
  }
  bool Next() {
    const ULONG st = DbsFetchNext(static_cast<long>(appl), BW, 0, 3, rec, isn);
    if (st == dbs::kEndOfIndex) return false;
    if (st != dbs::kOk && st != dbs::kOutsideRange) {
      SvcSysError(static_cast<long>(appl), static_cast<long>(st));
      return false;
    }
    return Matches();
  }
};

// ---------------------------------------------------------------- batch table

// One batch of one part: part, batch, posting-unit quantity and unit,
// stock-unit quantity and unit, earliest date, the reference (25..28).
using Row = std::vector<SCString>;

Row NewRow(const SCString& m) {
  return {FieldText(m, BW, 4),  FieldText(m, BW, 5),  FieldText(m, BW, 7),  FieldText(m, BW, 8),
          FieldText(m, BW, 39), FieldText(m, BW, 41), FieldText(m, BW, 11), FieldText(m, BW, 25),
          FieldText(m, BW, 26), FieldText(m, BW, 27), FieldText(m, BW, 28)};
}

long AddToRow(unsigned long appl, Row& r, const SCString& m) {
  if (r[0] != FieldText(m, BW, 4) || r[1] != FieldText(m, BW, 5)) return 7;
  const bool negate = MidPadded(FieldText(m, BW, 22), 1, 2) == Code(2) + Code(14);
  const double sign = negate ? -1 : 1;
  SCString text;
  const double first = r[3] == FieldText(m, BW, 8) ? Number(r[2]) + sign * FieldNumber(m, BW, 7) : 0;
  if (!FormatFor(appl, first, BW, 7, BW, 7, text)) return 8;
  r[2] = text;
  if (r[5] != FieldText(m, BW, 41)) return 7;
  if (!FormatFor(appl, Number(r[4]) + sign * FieldNumber(m, BW, 39), BW, 39, BW, 39, text)) return 8;
  r[4] = text;
  if (WholeNumber(r[6]) == 0 || WholeNumber(r[6]) > WholeNumber(FieldText(m, BW, 11))) r[6] = FieldText(m, BW, 11);
  return 0;
}

// Rows in the order their batches first appear, found by part and batch.
struct BatchTable {
  std::vector<Row> rows;
  std::map<std::pair<std::string, std::string>, size_t> index;
  long Add(unsigned long appl, const SCString& m, bool negateNew) {
    const auto key = std::make_pair(FieldText(m, BW, 4).str(), FieldText(m, BW, 5).str());
    if (auto it = index.find(key); it != index.end()) return AddToRow(appl, rows[it->second], m);
    Row r = NewRow(m);
    if (negateNew) {
      SCString text;
      if (!FormatFor(appl, -FieldNumber(m, BW, 7), BW, 7, BW, 7, text)) return -8;
      r[2] = text;
      if (!FormatFor(appl, -FieldNumber(m, BW, 39), BW, 39, BW, 39, text)) return -8;
      r[4] = text;
    }
    index.emplace(key, rows.size());
    rows.push_back(std::move(r));
    return 0;
  }
};

// ---------------------------------------------------------------- writers

long Insert(unsigned long appl, SCString& rec) {
  ULONG isn = 0;
  const ULONG st = DbsInsert(static_cast<long>(appl), CS, rec, isn);
  if (st == dbs::kOk || st == 42 || st == 44) return 0;
  SvcSysError(static_cast<long>(appl), static_cast<long>(st));
  return 4;
}

void Stamp(SCString& rec, const HookRtDataMWI& data) {
  PutField(rec, CS, 1, " ");
  PutField(rec, CS, 20, data.TextA[29]);
  PutField(rec, CS, 21, data.TextA[29]);
  PutField(rec, CS, 22, data.TextA[30]);
  PutField(rec, CS, 23, data.TextA[30]);
}

long PaarSchreiben(unsigned long appl, const HookRtDataMWI& data, const Row& b, const Row& l) {
  SCString rec = BlankRecord(CS);
  PutField(rec, CS, 2, b[0]);
  PutField(rec, CS, 3, b[1]);
  const bool bFirst = b[3] != BlankField(CS, 5), lFirst = l[3] != BlankField(CS, 9);
  PutField(rec, CS, 4, bFirst ? b[2] : b[4]);
  PutField(rec, CS, 5, bFirst ? b[3] : b[5]);
  PutField(rec, CS, 6, l[0]);
  PutField(rec, CS, 7, l[1]);
  PutField(rec, CS, 8, lFirst ? l[2] : l[4]);
  PutField(rec, CS, 9, lFirst ? l[3] : l[5]);
  PutField(rec, CS, 10, b[6]);
  for (long f = 11; f <= 14; ++f) PutField(rec, CS, f, l[static_cast<size_t>(f - 4)]);
  Stamp(rec, data);
  return Insert(appl, rec);
}

SCString MovementRecord(const HookRtDataMWI& data, const SCString& m) {
  SCString rec = BlankRecord(CS);
  PutField(rec, CS, 2, FieldText(m, BW, 4));
  PutField(rec, CS, 6, FieldText(m, BW, 4));
  PutField(rec, CS, 3, FieldText(m, BW, 5));
  PutField(rec, CS, 7, FieldText(m, BW, 5));
  PutField(rec, CS, 4, FieldText(m, BW, 7));
  PutField(rec, CS, 5, FieldText(m, BW, 8));
  PutField(rec, CS, 8, FieldText(m, BW, 39));
  PutField(rec, CS, 9, FieldText(m, BW, 41));
  PutField(rec, CS, 10, FieldText(m, BW, 11));
  for (long f = 11; f <= 14; ++f) PutField(rec, CS, f, FieldText(m, BW, f + 14));
  Stamp(rec, data);
  return rec;
}

long PositionSchreiben(unsigned long appl, const HookRtDataMWI& data, const SCString& m) {
  SCString rec = MovementRecord(data, m);
  PutField(rec, CS, 16, data.TextA[20]);
  if (!data.TextE[0].IsEmpty()) {
    PutField(rec, CS, 24, FieldText(m, BW, 11));
    PutField(rec, CS, 25, data.TextE[0]);
  }
  if (!data.TextE[1].IsEmpty()) {
    PutField(rec, CS, 26, FieldText(m, BW, 11));
    PutField(rec, CS, 27, data.TextE[1]);
  }
  return Insert(appl, rec);
}

long ChargeSchreiben(unsigned long appl, const HookRtDataMWI& data, const SCString& m) {
  SCString rec = MovementRecord(data, m);
  PutField(rec, CS, 17, data.TextA[21]);
  SCString batch = KeyRecord(CH, {{2, FieldText(m, BW, 4)}, {3, FieldText(m, BW, 14)}, {4, FieldText(m, BW, 5)}});
  ULONG isn = 0;
  const ULONG st = DbsSelect(static_cast<long>(appl), CH, 0, 1, batch, isn);
  if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound)
    SvcSysError(static_cast<long>(appl), static_cast<long>(st));
  if (st != dbs::kOk) batch = BlankRecord(CH);
  PutField(rec, CS, 15, FieldTextIfDefined(batch, CH, 5));
  PutField(rec, CS, 18, FieldTextIfDefined(batch, CH, 20));
  return Insert(appl, rec);
}

}  // namespace

long ChargenstrukturCreate(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& kind,
                           SCString& doc, SCString& result) {
  const bool quiet = !IsBlank(result);
  auto fail = [&](long code) {
    inst.SetGeneralError(quiet ? 0 : code, "CST", kind.c_str(), doc.c_str());
    result = SCString(std::to_string(code));
    return quiet ? 0L : code;
  };
  if (kind != Code(11) && kind != Code(12) && kind != Code(13) && kind != Code(16)) return fail(3);
  if (kind == Code(13)) {
    if (BelegPruefen(appl, kind, doc) == 0) return fail(6);
    if (Vorhanden(appl, Code(14), doc, "") != 0) return fail(9);
    BatchTable parents, children;
    Movements mv{appl, Code(13), doc, {}};
    if (!mv.First()) return 0;
    for (bool more = true; more; more = mv.Next())
      if (IsBlank(FieldText(mv.rec, BW, 1)))
        if (long rc = parents.Add(appl, mv.rec, false)) return fail(rc);
    Movements cm{appl, Code(14), doc, {}};
    if (!cm.First()) return 0;
    for (bool more = true; more; more = cm.Next()) {
      if (!IsBlank(FieldText(cm.rec, BW, 1))) continue;
      const bool negate = MidPadded(FieldText(cm.rec, BW, 22), 1, 1) == Code(16);
      const long rc = children.Add(appl, cm.rec, negate);
      if (rc == -8) return 8;
      if (rc) return fail(rc);
    }
    for (const Row& b : parents.rows)
      for (const Row& l : children.rows)
        if (long rc = PaarSchreiben(appl, data, b, l)) return fail(rc);
  } else {
    if (data.TextA[8] != doc || IsBlank(data.TextA[9])) return fail(6);
    if (BelegPruefen(appl, kind, doc) == 0) return fail(6);
    if (Vorhanden(appl, kind, doc, data.TextA[9]) != 0) return fail(9);
    Movements mv{appl, kind, doc, data.TextA[9]};
    if (!mv.First()) return 0;
    for (bool more = true; more; more = mv.Next()) {
      if (!IsBlank(FieldText(mv.rec, BW, 1))) continue;
      const long rc = kind == Code(11) ? PositionSchreiben(appl, data, mv.rec) : ChargeSchreiben(appl, data, mv.rec);
      if (rc) return fail(rc);
    }
  }
  result = "0";
  return 0;
}

long ChargenstrukturDelete(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& kindIn,
                           const SCString& doc, SCString& result, SCString&) {
  const bool quiet = !IsBlank(result);
  SCString kind = kindIn;
  auto fail = [&](long code) {
    inst.SetGeneralError(quiet ? 0 : code, "CST", kind.c_str(), doc.c_str());
    result = SCString(std::to_string(code));
    return quiet ? 0L : code;
  };
  if (kind != Code(11) && kind != Code(12) && kind != Code(13) && kind != Code(14) && kind != Code(16)) return fail(3);
  const bool filter = kind != Code(13);
  if (!filter) kind = Code(14);
  const long a = static_cast<long>(appl);
  SCString probe = KeyRecord(CS, {{11, kind}, {12, doc}});
  if (filter) PutFieldByFormatIfDefined(probe, CS, 13, data.TextA[9]);
  // 1 a matching record read into rec, 0 none, -1 failure 4.
  auto read = [&](SCString& rec, ULONG& isn) -> int {
    rec = probe;
    const ULONG st = DbsSelect(a, CS, 0, 3, rec, isn);
    if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound) {
      SvcSysError(a, static_cast<long>(st));
      return -1;
    }
    if (st == dbs::kNotFound) return 0;
    bool same = FieldText(rec, CS, 11) == FieldText(probe, CS, 11) && FieldText(rec, CS, 12) == FieldText(probe, CS, 12);
    if (filter) same = same && FieldText(rec, CS, 13) == FieldText(probe, CS, 13);
    return same ? 1 : 0;
  };
  SCString rec;
  ULONG isn = 0;
  int found = read(rec, isn);
  if (found < 0) return fail(4);
  if (found == 0) return fail(5);
  ULONG lastGone = 0;
  for (;;) {
    found = read(rec, isn);
    if (found < 0) return fail(4);
    if (found == 0) break;
    // A delete that reported the record gone while it is still there would
    // find it again forever: stop with the failure instead.
    if (lastGone != 0 && isn == lastGone) return fail(4);
    ULONG st = DbsLockSelected(a, CS, 1, 3, rec, isn);
    if (st != dbs::kOk) {
      SvcSysError(a, static_cast<long>(st));
      return fail(4);
    }
    st = DbsDelete(a, CS, rec, isn);
    if (st != dbs::kOk && st != dbs::kGone && st != 30) {
      DbsUnlock(a, CS, 1, isn, 0);
      SvcSysError(a, static_cast<long>(st));
      return fail(4);
    }
    lastGone = st == dbs::kOk ? 0 : isn;
  }
  result = "0";
  return 0;
}


// ---------------------------------------------------------------- one movement

long ChargenStruktur(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& docKind,
                     const SCString& mode, SCString&, const SCString& flagBuf, const SCString& batchBuf,
                     const SCString& moveBuf, const SCString& stockMoveBuf, const SCString& extraBuf) {
  SCString stockMove, extra, m, batch;
  if (!BufRecord(inst, stockMoveBuf, stockMove)) return 1;
  if (!extraBuf.IsEmpty() && !BufRecord(inst, extraBuf, extra)) return 1;
  if (!BufRecord(inst, moveBuf, m) || !BufRecord(inst, batchBuf, batch)) return 1;
  SCString noStructure;
  inst.BufQueryField(flagBuf.c_str(), 2, noStructure);
  if (noStructure == "3") return 0;
  const long a = static_cast<long>(appl);
  const SCString code = MidPadded(FieldText(stockMove, rtype::LAGERBEWEGUNG, 7), 1, 2);
  const bool fa = code == Code(1) + Code(11), fb = code == Code(2) + Code(11), fc = code == Code(2) + Code(12),
             fd = code == Code(1) + Code(16);
  const bool linked = fa || fb || fc || fd;
  const SCString part = FieldText(m, BW, 4), no = FieldText(m, BW, 5);
  const bool full = DDFeldVorhanden(CS, 41);

  if (mode != "DEL") {
    SCString rec = BlankRecord(CS);
    PutField(rec, CS, 1, " ");
    PutField(rec, CS, 2, part);
    PutField(rec, CS, 3, no);
    PutField(rec, CS, 4, FieldText(m, BW, 7));
    PutField(rec, CS, 5, FieldText(m, BW, 8));
    if (linked) {
      PutField(rec, CS, 6, part);
      PutField(rec, CS, 7, no);
    }
    PutField(rec, CS, 8, FieldText(m, BW, 39));
    PutField(rec, CS, 9, FieldText(m, BW, 41));
    PutField(rec, CS, 10, FieldText(m, BW, 11));
    for (long f = 11; f <= 14; ++f) PutField(rec, CS, f, FieldText(m, BW, f + 14));
    PutField(rec, CS, 15, FieldTextIfDefined(batch, CH, 5));
    if (fa || fb) PutField(rec, CS, 16, data.TextA[20]);
    if (fc || fd) PutField(rec, CS, 17, data.TextA[21]);
    PutField(rec, CS, 18, FieldTextIfDefined(batch, CH, 20));
    PutField(rec, CS, 20, data.TextA[29]);
    PutField(rec, CS, 21, data.TextA[29]);
    PutField(rec, CS, 22, data.TextA[30]);
    PutField(rec, CS, 23, data.TextA[30]);
    if ((fa || fb) && !data.TextE[0].IsEmpty()) {
      PutField(rec, CS, 24, FieldText(m, BW, 11));
      PutField(rec, CS, 25, data.TextE[0]);
    }
    if ((fa || fb) && !data.TextE[1].IsEmpty()) {
      PutField(rec, CS, 26, FieldText(m, BW, 11));
      PutField(rec, CS, 27, data.TextE[1]);
      if (docKind == "RE") PutField(rec, CS, 24, FieldText(m, BW, 11));
    }
    PutFieldIfDefined(rec, CS, 28, FieldTextIfDefined(batch, CH, 28));
    const long moveFields[5] = {44, 45, 46, 50, 52};
    for (long i = 0; i < 5; ++i) PutFieldIfDefined(rec, CS, 29 + i, FieldTextIfDefined(m, BW, moveFields[i]));
    if (full) {
      PutField(rec, CS, 34, FieldText(stockMove, rtype::LAGERBEWEGUNG, 7));
      PutField(rec, CS, 35, FieldText(stockMove, rtype::LAGERBEWEGUNG, 10));
      PutField(rec, CS, 36, FieldText(stockMove, rtype::LAGERBEWEGUNG, 11));
      PutField(rec, CS, 37, FieldText(m, BW, 12));
      PutField(rec, CS, 38, FieldText(m, BW, 42));
      PutField(rec, CS, 39, FieldText(m, BW, 43));
      PutField(rec, CS, 40, FieldText(m, BW, 11));
      PutField(rec, CS, 41, FieldTextIfDefined(m, BW, 13));
    }
    Insert(appl, rec);
    return 0;
  }

  // Delete the record written for this movement.
  SCString key = BlankRecord(CS);
  for (long f = 11; f <= 14; ++f) PutField(key, CS, f, FieldText(m, BW, f + 14));
  SCString rec = key;
  long isn = 0;
  long st = DbsZugriff(appl, inst, data, "Select", CS, 0, 3, rec, isn);
  if (st == static_cast<long>(dbs::kNextDelivered)) st = 0;
  if (st == static_cast<long>(dbs::kNotFound)) return 0;
  while (st == 0) {
    bool sameRef = true;
    for (long f = 11; f <= 14; ++f) sameRef = sameRef && FieldText(rec, CS, f) == FieldText(key, CS, f);
    if (!sameRef) break;
    const bool mine = FieldText(rec, CS, 2) == FitLeft(part, DDl(CS, 2)) && FieldText(rec, CS, 3) == FitLeft(no, DDl(CS, 3)) &&
                      FieldText(rec, CS, 6) == (linked ? FitLeft(part, DDl(CS, 6)) : BlankField(CS, 6)) &&
                      FieldText(rec, CS, 7) == (linked ? FitLeft(no, DDl(CS, 7)) : BlankField(CS, 7)) && full &&
                      linked && FieldText(rec, CS, 37) == FitLeft(FieldText(m, BW, 12), DDl(CS, 37)) &&
                      FieldText(rec, CS, 38) == FieldText(m, BW, 42) && FieldText(rec, CS, 39) == FieldText(m, BW, 43);
    if (mine) {
      const ULONG uisn = static_cast<ULONG>(isn);
      if (DbsLockSelected(a, CS, 1, 3, rec, uisn) != dbs::kOk) break;
      const ULONG d = DbsDelete(a, CS, rec, uisn);
      if (d == dbs::kOk || d == dbs::kGone || d == 30) return 0;
      DbsUnlock(a, CS, 1, uisn, 0);
      break;
    }
    st = DbsZugriff(appl, inst, data, "Next", CS, 0, 3, rec, isn);
  }
  if (fa || fc || fd) {
    EAInteraction rq;
    rq.appl = a;
    rq.sMeldung = "F459018";
    rq.sPar1 = TrimBlanks(TrimBlanks(part) + "/" + no) + "@";
    rq.sPar2 = FieldText(m, BW, 25) + "/" + FieldText(m, BW, 26) + "/" + FieldText(m, BW, 27) + "/" +
               FieldText(m, BW, 28) + "@";
    rq.sPar3 = FieldText(m, BW, 7) + "@";
    rq.sPar4 = FieldText(m, BW, 8) + "@";
    rq.lTyp = 0;
    SvcMessageBox(rq, 0);
  }
  return 0;
}

// ---------------------------------------------------------------- routes

namespace {

long ChargenstrukturCreateRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*,
                                SCString* s) {
  return ChargenstrukturCreate(appl, inst, data, s[0], s[1], s[2]);
}
long ChargenstrukturDeleteRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*,
                                SCString* s) {
  return ChargenstrukturDelete(appl, inst, data, s[0], s[1], s[2], s[3]);
}

long ChargenStrukturRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*,
                          SCString* s) {
  return ChargenStruktur(appl, inst, data, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7]);
}

}  // namespace

std::span<const hookfn::RouteEntry> hookfn::BatchStructureRoutes() {
  static constexpr RouteEntry kRoutes[] = {
      {"ChargenstrukturCreate", &ChargenstrukturCreateRoute},
      {"ChargenstrukturDelete", &ChargenstrukturDeleteRoute},
      {"ChargenStruktur", &ChargenStrukturRoute},
  };
  return kRoutes;
}
