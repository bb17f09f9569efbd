// Small procedures the script functions share: three global variables, date
// and time texts, unit conversion, dictionary and store access, unlocking,
// formatting into a field's format and showing a catalogue message.
#include <string>

#include "frame/fields.h"
#include "hookfn/hookfn.h"
#include "runlib/b2c.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/fmt.h"
#include "runlib/svc.h"

using frame::fields::FieldNumber;
using frame::fields::FitLeft;
using frame::fields::GlobalText;
using frame::fields::IsBlank;
using frame::fields::MidClipped;
using frame::fields::OverwriteAt;
using frame::fields::PadAtLeast;
using frame::fields::PutField;

void GVdatumLesen(unsigned long, SCString& out) { out = GlobalText("GV_datum"); }
void GVsbkurzLesen(unsigned long, SCString& out) { out = GlobalText("GV_sbkurz"); }
void GVterminLesen(unsigned long, SCString& out) { out = GlobalText("GV_termin"); }

long DatumZeitZerlegen(unsigned long, SCString text, SCString& date, SCString& time) {
  text.Trim();
  if (text.IsEmpty()) return 0;
  if (text.GetLength() <= 16) text = text.str() + std::string(16, ' ');
  if (MidClipped(text, 12, 2) == "  ") OverwriteAt(text, 12, "00:00:00");
  date = MidClipped(text, 7, 4) + MidClipped(text, 4, 2) + MidClipped(text, 1, 2);
  time = MidClipped(text, 12, 2) + MidClipped(text, 15, 2);
  return 1;
}

SCString DatumZeitSchluessel(unsigned long, SCString date, SCString time) {
  SCString key("000000000000");
  if (_iSCB2C::VAL(date) != 0) {
    OverwriteAt(key, 1, MidClipped(date, 1, 8));
    if (_iSCB2C::VAL(time) != 0) OverwriteAt(key, 9, MidClipped(time, 1, 4));
  }
  return key;
}

long MEUmrechnungLesen(unsigned long appl, const SCString& unit1, const SCString& unit2, const SCString& part,
                       double& factor, double& numerator, double& denominator) {
  long len = SvcQueryRecordLen(rtype::EINHEITUMR);
  if (len <= 0) return -1;
  factor = 1;
  SCString rec(static_cast<size_t>(len), ' ');
  PutField(rec, rtype::EINHEITUMR, 1, unit1);
  PutField(rec, rtype::EINHEITUMR, 2, unit2);
  // The part number as long as the part master's, in the unit record's field.
  OverwriteAt(rec, DDp(rtype::EINHEITUMR, 3), FitLeft(part, DDl(rtype::TEILESTAMM, 3)));
  ULONG isn = 0;
  ULONG st = DbsSelect(static_cast<long>(appl), rtype::EINHEITUMR, 0, 1, rec, isn);
  long result = 0;
  if (st == dbs::kOk) {
    numerator = FieldNumber(rec, rtype::EINHEITUMR, 4);
    denominator = FieldNumber(rec, rtype::EINHEITUMR, 5);
    factor = FieldNumber(rec, rtype::EINHEITUMR, 8);
  } else if (st == dbs::kNextDelivered || st == dbs::kNotFound) {
    result = 10;
  } else {
    SvcSysError(static_cast<long>(appl), static_cast<long>(st));
    return static_cast<long>(st);
  }
  if (numerator == 0) numerator = 1;
  if (denominator == 0) denominator = 1;
  if (factor < 1) factor = 1;
  return result;
}

long DDFeldVorhanden(long rt, long field) { return DbsDDQueryField(rt, field) == 0 ? 1 : 0; }

namespace hookfn {

namespace {
ULONG selectDefault(long a, long r, long l, long i, SCString& b, ULONG& n) { return DbsSelect(a, r, l, i, b, n); }
ULONG nextDefault(long a, long r, long l, long i, SCString& b, ULONG& n) { return DbsFetchNext(a, r, l, i, b, n); }
ULONG prevDefault(long a, long r, long l, long i, SCString& b, ULONG& n) { return DbsFetchPrev(a, r, l, i, b, n); }
ULONG selectIsnDefault(long a, long r, long l, long i, SCString& b, ULONG n) { return DbsSelectISN(a, r, l, i, b, n); }
ULONG insertDefault(long a, long r, SCString& b, ULONG& n, long f) { return DbsInsert(a, r, b, n, f); }
ULONG updateDefault(long a, long r, SCString& b, ULONG n, long f) { return DbsUpdate(a, r, b, n, f); }
ULONG filReadDefault(long r, SCString& b, ULONG n, long a) { return DbsFilReadRecord(r, b, n, a); }

DbsCalls defaults() {
  return DbsCalls{selectDefault, nextDefault, prevDefault, selectIsnDefault, insertDefault, updateDefault,
                  filReadDefault};
}
DbsCalls g_calls = defaults();
}  // namespace

DbsCalls& DbsCallTable() { return g_calls; }
void ResetDbsCallTable() { g_calls = defaults(); }

}  // namespace hookfn

long DbsZugriff(unsigned long applU, HookRtInstance&, HookRtDataMWI&, const SCString& op, long rt, long lock,
                long index, SCString& record, long& isnRef) {
  const hookfn::DbsCalls& db = hookfn::DbsCallTable();
  long appl = static_cast<long>(applU);
  const std::string& o = op.str();
  auto starts = [&](const char* p) { return o.compare(0, std::char_traits<char>::length(p), p) == 0; };
  ULONG isn = static_cast<ULONG>(isnRef);
  ULONG st = 0;
  bool error = false;
  bool blankOnError = false;  // select, fetch, insert
  if (starts("Next") || starts("Prev")) {
    st = starts("Next") ? db.FetchNext(appl, rt, lock, index, record, isn) : db.FetchPrev(appl, rt, lock, index, record, isn);
    if (st == dbs::kOutsideRange) st = dbs::kOk;
    error = st != dbs::kOk && st != dbs::kEndOfIndex;
    blankOnError = true;
  } else if (starts("Insert")) {
    st = db.Insert(appl, rt, record, isn, 0);
    blankOnError = true;
    if (st == dbs::kOk || st == 42 || st == 44) {
      st = db.Select(appl, rt, lock, index, record, isn);
      error = st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound;
    } else {
      error = true;
    }
  } else if (starts("Updat")) {
    st = db.Update(appl, rt, record, isn, 0);
    if (st == 42 || st == 44) st = dbs::kOk;
    error = st != dbs::kOk;
  } else if (starts("FilRead")) {
    st = db.FilReadRecord(rt, record, isn, appl);
    if (st == dbs::kOk) st = db.SelectISN(appl, rt, lock, index, record, isn);
    error = st != dbs::kOk;
  } else if (starts("SelectISN")) {
    st = db.SelectISN(appl, rt, lock, index, record, isn);
    error = st != dbs::kOk;
  } else {
    st = db.Select(appl, rt, lock, index, record, isn);
    error = st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound;
    blankOnError = true;
  }
  if (error) SvcSysError(appl, static_cast<long>(st));
  if (st == dbs::kEndOfIndex || st == dbs::kNotFound || (error && blankOnError)) {
    record = SCString(static_cast<size_t>(SvcQueryRecordLen(rt)), ' ');
    isn = 0;
  }
  isnRef = static_cast<long>(isn);
  return static_cast<long>(st);
}

long SatzEntsperren(unsigned long appl, HookRtInstance&, HookRtDataMWI&, long rt, long mode, long isn) {
  return static_cast<long>(DbsUnlock(static_cast<long>(appl), rt, mode, static_cast<ULONG>(isn), 0));
}

SCString FeldwertFormatieren(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, double value, long rt,
                             long field, const SCString& key, const SCString& param) {
  EASvcFormatValue rq;
  rq.appl = static_cast<long>(appl);
  rq.sErgebnis = SCString(22, ' ');
  rq.dWert = value;
  rq.sFormat = DDf(rt, field);
  rq.lModus = 1;
  SvcFormatValue(rq);
  long len = DDl(rt, field);
  SCString result = rq.sErgebnis.Right(len);
  if (rq.lFehler != 0) {
    SCString k = IsBlank(key) ? SCString("F000020") : key;
    SCString p;
    if (!IsBlank(param)) p = param;
    else if (rt != 0 && field != 0) p = "D" + std::to_string(rt) + "F" + std::to_string(field);
    else p = std::to_string(rq.lFehler);
    MeldungAnzeigen(appl, inst, data, k, p, SCString(), 0);
  }
  return result;
}

long MeldungAnzeigen(unsigned long appl, HookRtInstance&, HookRtDataMWI& data, const SCString& key,
                     const SCString& p1, const SCString& p2, long mode) {
  EAInteraction rq;
  rq.appl = static_cast<long>(appl);
  rq.sMeldung = key;
  // Parameter fields: 20 blanks overwritten by the parameter and "@"; a
  // longer parameter makes the field longer, so its "@" is never cut off.
  rq.sPar1 = PadAtLeast(p1 + "@", 20);
  rq.sPar2 = PadAtLeast(p2 + "@", 20);
  if (mode == 2) {
    rq.lTyp = 1;
    rq.lDefault = 2;
    rq.lFlag = 0;
    SvcMessageBox(rq, 1);
    return rq.lAntwort;
  }
  if (mode == 1 || data.MeldungFlag) {
    rq.lTyp = 0;
    SvcMessageBox(rq, 0);
  }
  return 0;
}
