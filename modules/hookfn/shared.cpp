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

namespace {

using frame::fields::FieldNumber;
using frame::fields::GlobalText;
using frame::fields::IsBlank;

// BASIC MID assignment: overwrites from 1-based pos, never changes the length.
void midSet(SCString& s, long pos, const std::string& v) {
  std::string& t = s.str();
  for (size_t i = 0; i < v.size(); ++i) {
    size_t at = static_cast<size_t>(pos - 1) + i;
    if (at >= t.size()) break;
    t[at] = v[i];
  }
}

std::string mid(const SCString& s, long pos, long len) { return _iSCB2C::MID(s, pos, len).str(); }

// Writes v left-aligned into field f of record rt (blank-padded, cut).
void putField(SCString& rec, long rt, long field, const std::string& v, long len = -1) {
  long p = DDp(rt, field);
  long l = len < 0 ? DDl(rt, field) : len;
  std::string t = v.substr(0, static_cast<size_t>(l));
  t.resize(static_cast<size_t>(l), ' ');
  midSet(rec, p, t);
}

// Parameter field of a message request: 20 blanks overwritten from position
// 1 by the parameter and "@". A longer parameter makes the field longer, so
// the "@" that ends the parameter is never cut off.
SCString paramField(const SCString& p) {
  std::string v = p.str() + "@";
  if (v.size() < 20) v.resize(20, ' ');
  return SCString(v);
}

}  // namespace

void GVdatumLesen(unsigned long, SCString& out) { out = GlobalText("GV_datum"); }
void GVsbkurzLesen(unsigned long, SCString& out) { out = GlobalText("GV_sbkurz"); }
void GVterminLesen(unsigned long, SCString& out) { out = GlobalText("GV_termin"); }

long DatumZeitZerlegen(unsigned long, SCString text, SCString& date, SCString& time) {
  text.Trim();
  if (text.IsEmpty()) return 0;
  if (text.GetLength() <= 16) text = text.str() + std::string(16, ' ');
  if (mid(text, 12, 2) == "  ") midSet(text, 12, "00:00:00");
  date = mid(text, 7, 4) + mid(text, 4, 2) + mid(text, 1, 2);
  time = mid(text, 12, 2) + mid(text, 15, 2);
  return 1;
}

SCString DatumZeitSchluessel(unsigned long, SCString date, SCString time) {
  SCString key("000000000000");
  if (_iSCB2C::VAL(date) != 0) {
    midSet(key, 1, date.str().substr(0, 8));
    if (_iSCB2C::VAL(time) != 0) midSet(key, 9, time.str().substr(0, 4));
  }
  return key;
}

long MEUmrechnungLesen(unsigned long appl, const SCString& unit1, const SCString& unit2, const SCString& part,
                       double& factor, double& numerator, double& denominator) {
  long len = SvcQueryRecordLen(25);
  if (len <= 0) return -1;
  factor = 1;
  SCString rec(static_cast<size_t>(len), ' ');
  putField(rec, 25, 1, unit1.str());
  putField(rec, 25, 2, unit2.str());
  putField(rec, 25, 3, part.str(), DDl(6, 3));
  ULONG isn = 0;
  ULONG st = DbsSelect(static_cast<long>(appl), 25, 0, 1, rec, isn);
  long result = 0;
  if (st == 0) {
    numerator = FieldNumber(rec.str(), 25, 4);
    denominator = FieldNumber(rec.str(), 25, 5);
    factor = FieldNumber(rec.str(), 25, 8);
  } else if (st == 10 || st == 32) {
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
    if (st == 18) st = 0;
    error = st != 0 && st != 17;
    blankOnError = true;
  } else if (starts("Insert")) {
    st = db.Insert(appl, rt, record, isn, 0);
    blankOnError = true;
    if (st == 0 || st == 42 || st == 44) {
      st = db.Select(appl, rt, lock, index, record, isn);
      error = st != 0 && st != 10 && st != 32;
    } else {
      error = true;
    }
  } else if (starts("Updat")) {
    st = db.Update(appl, rt, record, isn, 0);
    if (st == 42 || st == 44) st = 0;
    error = st != 0;
  } else if (starts("FilRead")) {
    st = db.FilReadRecord(rt, record, isn, appl);
    if (st == 0) st = db.SelectISN(appl, rt, lock, index, record, isn);
    error = st != 0;
  } else if (starts("SelectISN")) {
    st = db.SelectISN(appl, rt, lock, index, record, isn);
    error = st != 0;
  } else {
    st = db.Select(appl, rt, lock, index, record, isn);
    error = st != 0 && st != 10 && st != 32;
    blankOnError = true;
  }
  if (error) SvcSysError(appl, static_cast<long>(st));
  if (st == 17 || st == 32 || (error && blankOnError)) {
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
    SCString k = IsBlank(key.str()) ? SCString("F000020") : key;
    SCString p;
    if (!IsBlank(param.str())) p = param;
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
  rq.sPar1 = paramField(p1);
  rq.sPar2 = paramField(p2);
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
