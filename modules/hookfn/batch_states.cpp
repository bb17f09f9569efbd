// Batch state sums (record type 89) and batch-state assignments (97) of
// scripts: issue, receipt, corrections and reversals of the quantity of one
// batch in one stock state, the same in the source state of a state change,
// the assignment of a state quantity to an order position (taken from its
// dispo record, 23), the search for the dependent state sums and place
// stocks of a batch, and the posting kinds of a run (SetBuchungsart).
#include <cmath>
#include <string>

#include "hookfn/batch_stock.h"
#include "internal.h"
#include "runlib/svc.h"
#include "stock_internal.h"

using namespace frame::fields;
using namespace hookfn::stock;

namespace {

constexpr long TS = rtype::TEILESTAMM;
constexpr long CZ = rtype::CHARGENSTATUS;
constexpr long CV = rtype::CHARGENZUORD;
constexpr long DS = rtype::DISPOSATZ;
constexpr long PB = rtype::PLATZBESTAND;
constexpr long CH = rtype::CHARGE;
constexpr long BW = rtype::LAGERBEWEGUNG;

// ---------------------------------------------------------------- state sums

enum class Sum { Issue, Receipt, ReverseIssue, ReverseReceipt };

long czsError(HookRtInstance& inst, long code, const SCString& rec, const SCString& last) {
  inst.SetGeneralError(code, "CZS", FieldText(rec, CZ, 1).c_str(),
                       (FieldText(rec, CZ, 2) + " " + FieldText(rec, CZ, 3)).c_str(), FieldText(rec, CZ, 4).c_str(),
                       last.c_str());
  return code;
}
long czsError(HookRtInstance& inst, long code, const SCString& rec, const SCString& qty, const SCString& q) {
  inst.SetGeneralError(code, "CZS", FieldText(rec, CZ, 1).c_str(),
                       (FieldText(rec, CZ, 2) + " " + FieldText(rec, CZ, 3)).c_str(), FieldText(rec, CZ, 4).c_str(),
                       qty.c_str(), q.c_str());
  return code;
}

long postSum(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& buf, Sum kind,
             const SCString& flag) {
  SCString rec;
  if (!BufRecord(inst, buf, rec)) return 1;
  bool negative = true;
  if (kind == Sum::Issue)
    negative = UnderZeroAllowed(FieldText(rec, CZ, 3)) || flag == "J" || MenuCode(appl) == "535";
  const double q = Number(data.TextA[34]);
  if (FieldText(rec, CZ, 1) != FitLeft(data.TextB[6], DDl(CZ, 1)) || TrimBlanksRight(data.TextB[6]).GetLength() > DDl(CZ, 1))
    return czsError(inst, 3, rec, data.TextB[6]);
  const SCString old = FieldText(rec, CZ, 5);
  const double v = (kind == Sum::Issue || kind == Sum::ReverseReceipt) ? Number(old) - q : Number(old) + q;
  if (kind == Sum::Issue && v < 0 && !negative) return czsError(inst, 5, rec, old, data.TextA[34]);
  SCString text;
  if (!FormatFor(appl, v, TS, 26, CZ, 5, text)) return czsError(inst, 4, rec, old, data.TextA[34]);
  Put(inst, buf, 5, text);
  if (kind == Sum::Issue || kind == Sum::Receipt) {
    if (FieldText(rec, CZ, 12).str() < data.TextA[29].str()) Put(inst, buf, 12, data.TextA[29]);
    Put(inst, buf, 14, data.TextA[30]);
  }
  return 0;
}

// A correction: by the sign of the quantity one of two postings; the
// negative branch runs with the absolute quantity and restores TextA[34].
long correctSum(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& buf, bool reversal) {
  SCString rec;
  if (!BufRecord(inst, buf, rec)) return 1;
  const double q = Number(data.TextA[34]);
  const bool viaIssue = reversal ? q <= 0 : q < 0;
  if (!viaIssue) return postSum(appl, inst, data, buf, reversal ? Sum::ReverseReceipt : Sum::Receipt, "");
  SCString text;
  if (!FormatFor(appl, std::fabs(q), TS, 26, PB, 7, text))
    return czsError(inst, 4, rec, FieldText(rec, CZ, 5), data.TextA[34]);
  const SCString saved = data.TextA[34];
  data.TextA[34] = text;
  const long rc = postSum(appl, inst, data, buf, reversal ? Sum::ReverseIssue : Sum::Issue, "N");
  data.TextA[34] = saved;
  return rc;
}

long sumInSourceState(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& buf, Sum kind) {
  SCString rec;
  if (!BufRecord(inst, buf, rec)) return 1;
  const SCString saved = data.TextB[6];
  data.TextB[6] = data.TextB[7];
  const long rc = postSum(appl, inst, data, buf, kind, "N");
  data.TextB[6] = saved;
  return rc;
}

// ---------------------------------------------------------------- assignments

struct Assignment {
  SCString rec, dispo;
  SCString pw, f4, f5, f6;  // message texts
  bool Load(HookRtInstance& inst, const SCString& buf, const SCString& dispoBuf) {
    if (!BufRecord(inst, buf, rec) || !BufRecord(inst, dispoBuf, dispo)) return false;
    pw = FieldText(rec, CV, 2) + " " + FieldText(rec, CV, 3);
    f4 = FieldText(rec, CV, 4);
    f5 = FieldText(rec, CV, 5);
    f6 = FieldText(rec, CV, 6);
    return true;
  }
  long Fail(HookRtInstance& inst, long code, const SCString& state, const SCString& last) const {
    inst.SetGeneralError(code, "CZV", pw.c_str(), f4.c_str(), state.c_str(), f5.c_str(), last.c_str());
    return code;
  }
};

bool expectedState(const HookRtDataMWI& data, const SCString& kind, SCString& state) {
  if (kind == "V") state = data.TextB[7];
  else if (kind == "N") state = data.TextB[6];
  else return false;
  return true;
}

bool sameState(const SCString& rec, const SCString& state) {
  return FieldText(rec, CV, 1) == FitLeft(state, DDl(CV, 1)) && TrimBlanksRight(state).GetLength() <= DDl(CV, 1);
}

void stampAssignment(HookRtInstance& inst, HookRtDataMWI& data, const Assignment& a, const SCString& buf) {
  if (FieldText(a.rec, CV, 15).str() < data.TextA[29].str()) Put(inst, buf, 15, data.TextA[29]);
  Put(inst, buf, 16, data.TextA[30]);
}

constexpr long kRefAssign[4] = {10, 11, 12, 13};
constexpr long kRefDispo[4] = {9, 11, 12, 40};

// A numeric reference field counts as empty when it is blank or zero: new
// records carry zeros there.
bool hasRef(const SCString& rec, long rt, const long* fields) {
  for (int i = 0; i < 4; ++i) {
    const SCString t = FieldText(rec, rt, fields[i]);
    if (IsBlank(t)) continue;
    if (IsNumericField(rt, fields[i]) && Number(t) == 0) continue;
    return true;
  }
  return false;
}

}  // namespace

long CZSAbgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& sumBuf, const SCString& flag) {
  return postSum(appl, inst, data, sumBuf, Sum::Issue, flag);
}
long CZSZugang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& sumBuf) {
  return postSum(appl, inst, data, sumBuf, Sum::Receipt, "");
}
long CZSStornoAbgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& sumBuf) {
  return postSum(appl, inst, data, sumBuf, Sum::ReverseIssue, "");
}
long CZSStornoZugang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& sumBuf) {
  return postSum(appl, inst, data, sumBuf, Sum::ReverseReceipt, "");
}
long CZSKorrektur(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& sumBuf) {
  return correctSum(appl, inst, data, sumBuf, false);
}
long CZSStornoKorrektur(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& sumBuf) {
  return correctSum(appl, inst, data, sumBuf, true);
}
long CZSAbgangVon(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& sumBuf) {
  return sumInSourceState(appl, inst, data, sumBuf, Sum::Issue);
}
long CZSZugangVon(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& sumBuf) {
  return sumInSourceState(appl, inst, data, sumBuf, Sum::Receipt);
}
long CZSStornoAbgangVon(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& sumBuf) {
  return sumInSourceState(appl, inst, data, sumBuf, Sum::ReverseIssue);
}
long CZSStornoZugangVon(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& sumBuf) {
  return sumInSourceState(appl, inst, data, sumBuf, Sum::ReverseReceipt);
}

long CZVAbgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& assignBuf,
               const SCString& dispoBuf, const SCString& kind, SCString& usedUp) {
  Assignment a;
  if (!a.Load(inst, assignBuf, dispoBuf)) return 1;
  SCString state;
  if (!expectedState(data, kind, state)) return a.Fail(inst, 6, FieldText(a.rec, CV, 1), a.f6);
  if (!sameState(a.rec, state)) return a.Fail(inst, 3, state, FieldText(a.rec, CV, 1));
  usedUp = "N";
  double v = Number(a.f6) - Number(data.TextA[34]);
  if (v <= 0) {
    v = 0;
    usedUp = "J";
  }
  SCString text;
  if (!FormatFor(appl, v, TS, 26, CV, 6, text)) return a.Fail(inst, 4, state, a.f6);
  Put(inst, assignBuf, 6, text);
  stampAssignment(inst, data, a, assignBuf);
  return 0;
}

long CZVZugang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& assignBuf,
               const SCString& dispoBuf, const SCString& kind) {
  Assignment a;
  if (!a.Load(inst, assignBuf, dispoBuf)) return 1;
  SCString state;
  if (!expectedState(data, kind, state)) return a.Fail(inst, 6, FieldText(a.rec, CV, 1), a.f6);
  if (!sameState(a.rec, state)) return a.Fail(inst, 3, state, FieldText(a.rec, CV, 1));
  SCString text;
  if (!FormatFor(appl, Number(a.f6) + Number(data.TextA[34]), TS, 26, CV, 6, text))
    return a.Fail(inst, 4, state, a.f6);
  Put(inst, assignBuf, 6, text);
  const bool own = hasRef(a.rec, CV, kRefAssign), theirs = hasRef(a.dispo, DS, kRefDispo);
  if (own && theirs)
    for (int i = 0; i < 4; ++i)
      if (!SameText(FieldText(a.rec, CV, kRefAssign[i]), FieldText(a.dispo, DS, kRefDispo[i])))
        return a.Fail(inst, 5, state, a.f6);
  if (theirs) {
    for (int i = 0; i < 4; ++i) Put(inst, assignBuf, kRefAssign[i], FieldText(a.dispo, DS, kRefDispo[i]));
    Put(inst, assignBuf, 7, FieldText(a.dispo, DS, 35));
    double factor = std::fabs(FieldNumber(a.dispo, DS, 34));
    if (factor == 0) factor = 1;
    if (!FormatFor(appl, factor, BW, 29, DS, 34, text)) return a.Fail(inst, 4, state, a.f6);
    Put(inst, assignBuf, 8, text);
    Put(inst, assignBuf, 9, FieldText(a.dispo, DS, 33));
    Put(inst, assignBuf, 14, FieldText(a.dispo, DS, 2));
  }
  stampAssignment(inst, data, a, assignBuf);
  return 0;
}

long CZVKorrektur(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& assignBuf,
                  const SCString& dispoBuf, const SCString& kind, SCString& usedUp) {
  Assignment a;
  if (!a.Load(inst, assignBuf, dispoBuf)) return 1;
  usedUp = "N";
  const double q = Number(data.TextA[34]);
  if (q >= 0) return CZVZugang(appl, inst, data, assignBuf, dispoBuf, kind);
  SCString text;
  if (!FormatFor(appl, -q, TS, 26, PB, 7, text)) return a.Fail(inst, 4, FieldText(a.rec, CV, 1), data.TextA[34]);
  const SCString saved = data.TextA[34];
  data.TextA[34] = text;
  const long rc = CZVAbgang(appl, inst, data, assignBuf, dispoBuf, kind, usedUp);
  data.TextA[34] = saved;
  return rc;
}

namespace {

// The first record of the batch on index 1 of rt (part, warehouse and batch
// in fields pf, wf, bf); 0 with found "N" when the batch has none.
struct Dependent {
  long rt, pf, wf, bf, qty, assigned;
  const char* area;
  long storeCode, stockCode;
  std::initializer_list<long> copied;
};

long firstDependent(unsigned long appl, HookRtInstance& inst, const SCString& batchBuf, const SCString& depBuf,
                    SCString& found, long& isnOut, const Dependent& d) {
  SCString batch, dep;
  if (!BufRecord(inst, batchBuf, batch) || !BufRecord(inst, depBuf, dep)) return 1;
  found = "N";
  const SCString part = FieldText(batch, CH, 2), wh = FieldText(batch, CH, 3), no = FieldText(batch, CH, 4);
  SCString rec = KeyRecord(d.rt, {{d.pf, part}, {d.wf, wh}, {d.bf, no}});
  ULONG isn = 0;
  const ULONG st = DbsSelect(static_cast<long>(appl), d.rt, 0, 1, rec, isn);
  isnOut = static_cast<long>(isn);
  if (st == dbs::kNotFound) return 0;
  auto fail = [&](long code) {
    inst.SetGeneralError(code, d.area, part.c_str(), wh.c_str(), no.c_str());
    return code;
  };
  if (st != dbs::kOk && st != dbs::kNextDelivered) {
    SvcSysError(static_cast<long>(appl), static_cast<long>(st));
    return fail(d.storeCode);
  }
  if (FieldText(rec, d.rt, d.pf) != part || FieldText(rec, d.rt, d.wf) != wh || FieldText(rec, d.rt, d.bf) != no)
    return 0;
  const bool exempt = d.rt == PB && CharAt(FieldText(rec, PB, 2), 1) == 'l';
  if (!exempt && (FieldNumber(rec, d.rt, d.qty) != 0 || (d.assigned && FieldNumber(rec, d.rt, d.assigned) != 0)))
    return fail(d.stockCode);
  found = "J";
  for (long f : d.copied) Put(inst, depBuf, f, FieldText(rec, d.rt, f));
  return 0;
}

}  // namespace

long ZustandssummenLesenCHBAlle(unsigned long appl, HookRtInstance& inst, HookRtDataMWI&, SCString& batchBuf,
                                SCString& sumBuf, SCString& found, long& isn) {
  return firstDependent(appl, inst, batchBuf, sumBuf, found, isn, {CZ, 2, 3, 4, 5, 0, "CZS", 6, 7, {2, 3, 4}});
}

long LagerplatzbestaendeLesenCHBAlle(unsigned long appl, HookRtInstance& inst, HookRtDataMWI&, SCString& batchBuf,
                                     SCString& stockBuf, SCString& found, long& isn) {
  return firstDependent(appl, inst, batchBuf, stockBuf, found, isn, {PB, 5, 3, 6, 7, 9, "LPL", 12, 13, {5, 3, 6, 4}});
}

long SetBuchungsart(unsigned long, HookRtInstance&, HookRtDataMWI& data, SCString& kind, SCString& kind2) {
  if (!IsBlank(kind)) data.TextA[4] = kind;
  if (!IsBlank(kind2)) data.TextB[8] = kind2;
  return 0;
}

// ---------------------------------------------------------------- routes

namespace {

#define HOOKFN_SUM_ROUTE(fn)                                                                                 \
  long fn##Route(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) { \
    return fn(appl, inst, data, s[0]);                                                                       \
  }
HOOKFN_SUM_ROUTE(CZSZugang)
HOOKFN_SUM_ROUTE(CZSKorrektur)
HOOKFN_SUM_ROUTE(CZSStornoAbgang)
HOOKFN_SUM_ROUTE(CZSStornoZugang)
HOOKFN_SUM_ROUTE(CZSStornoKorrektur)
HOOKFN_SUM_ROUTE(CZSAbgangVon)
HOOKFN_SUM_ROUTE(CZSZugangVon)
HOOKFN_SUM_ROUTE(CZSStornoAbgangVon)
HOOKFN_SUM_ROUTE(CZSStornoZugangVon)
#undef HOOKFN_SUM_ROUTE

long CZSAbgangRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return CZSAbgang(appl, inst, data, s[0], s[1]);
}
long CZVAbgangRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return CZVAbgang(appl, inst, data, s[0], s[1], s[2], s[3]);
}
long CZVZugangRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return CZVZugang(appl, inst, data, s[0], s[1], s[2]);
}
long CZVKorrekturRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return CZVKorrektur(appl, inst, data, s[0], s[1], s[2], s[3]);
}
long ZustandssummenLesenCHBAlleRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long* l, double*,
                                     SCString* s) {
  return ZustandssummenLesenCHBAlle(appl, inst, data, s[0], s[1], s[2], l[0]);
}
long LagerplatzbestaendeLesenCHBAlleRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long* l,
                                          double*, SCString* s) {
  return LagerplatzbestaendeLesenCHBAlle(appl, inst, data, s[0], s[1], s[2], l[0]);
}
long SetBuchungsartRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return SetBuchungsart(appl, inst, data, s[0], s[1]);
}

}  // namespace

std::span<const hookfn::RouteEntry> hookfn::BatchStateRoutes() {
  static constexpr RouteEntry kRoutes[] = {
      {"CZSAbgang", &CZSAbgangRoute},
      {"CZSZugang", &CZSZugangRoute},
      {"CZSKorrektur", &CZSKorrekturRoute},
      {"CZSStornoAbgang", &CZSStornoAbgangRoute},
      {"CZSStornoZugang", &CZSStornoZugangRoute},
      {"CZSStornoKorrektur", &CZSStornoKorrekturRoute},
      {"CZSAbgangVon", &CZSAbgangVonRoute},
      {"CZSZugangVon", &CZSZugangVonRoute},
      {"CZSStornoAbgangVon", &CZSStornoAbgangVonRoute},
      {"CZSStornoZugangVon", &CZSStornoZugangVonRoute},
      {"CZVAbgang", &CZVAbgangRoute},
      {"CZVZugang", &CZVZugangRoute},
      {"CZVKorrektur", &CZVKorrekturRoute},
      {"ZustandssummenLesenCHBAlle", &ZustandssummenLesenCHBAlleRoute},
      {"LagerplatzbestaendeLesenCHBAlle", &LagerplatzbestaendeLesenCHBAlleRoute},
      {"SetBuchungsart", &SetBuchungsartRoute},
  };
  return kRoutes;
}
