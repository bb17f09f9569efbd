// Helpers of the statistics and stock-record functions (see stats_util.h).
#include "stats_util.h"

#include "frame/fields.h"
#include "runlib/date.h"
#include "runlib/dd.h"
#include "runlib/fmt.h"

namespace hookfn::stat {

using frame::fields::FitLeft;
using frame::fields::FitRight;
using frame::fields::Number;
using frame::fields::OverwriteAtGrowing;

namespace {
const rt::dd::FieldDef* fieldDef(long rt, long field) {
  const rt::dd::TableDef* t = rt::dd::Table(rt);
  return t ? t->Field(field) : nullptr;
}
}  // namespace

bool Format(unsigned long appl, double value, const SCString& fmt, long len, SCString& out, long mode) {
  EASvcFormatValue rq;
  rq.appl = static_cast<long>(appl);
  rq.lModus = mode;
  rq.dWert = value;
  rq.sFormat = fmt;
  rq.sErgebnis = SCString(22, ' ');
  SvcFormatValue(rq);
  out = FitRight(rq.sErgebnis, len);
  return rq.lFehler == 0;
}

bool PutNumber(unsigned long appl, long rt, SCString& rec, long field, double value, long fmtRt, long fmtField) {
  const rt::dd::FieldDef* f = fieldDef(rt, field);
  const rt::dd::FieldDef* ff = fieldDef(fmtRt, fmtField);
  if (!f || !ff) return false;
  SCString text;
  if (!Format(appl, value, SCString(ff->format), f->len, text)) return false;
  OverwriteAtGrowing(rec, f->pos, text);
  return true;
}

bool BufRecord(HookRtInstance& inst, const SCString& name, SCString& rec) {
  SCString r;
  if (inst.QueryBufferWork(name.c_str(), r) != 0) return false;
  rec = r;
  return true;
}

bool BufText(HookRtInstance& inst, const SCString& name, long field, SCString& value) {
  SCString v;
  if (inst.BufQueryField(name.c_str(), field, v) != 0) {
    value.Empty();
    return false;
  }
  value = v;
  return true;
}

double BufNum(HookRtInstance& inst, const SCString& name, long field) {
  SCString v;
  return BufText(inst, name, field, v) ? Number(v) : 0;
}

bool DateAnalysis(unsigned long appl, const SCString& yyyymmdd, SCString& result) {
  ACDateOperation op;
  op.Init(static_cast<long>(appl));
  std::string in(64, ' ');
  in.replace(6, 8, FitLeft(yyyymmdd, 8).str());
  op.sEingabe = in;
  op.lFunktion = 10;
  op.lParameter = 0;
  if (op.Function(-1) != 0) return false;
  result = op.sAusgabe;
  if (result.GetLength() < 96) result.str().resize(96, ' ');
  return true;
}

}  // namespace hookfn::stat
