// Record-text helpers of the statistics and stock-record functions.
#include "stats_util.h"

#include <algorithm>
#include <cctype>

#include "frame/fields.h"
#include "runlib/b2c.h"
#include "runlib/date.h"
#include "runlib/dd.h"
#include "runlib/fmt.h"
#include "runlib/globals.h"

namespace hookfn::stat {

std::string Mid(const std::string& s, long pos, long len) {
  if (pos < 1 || len <= 0 || static_cast<size_t>(pos) > s.size()) return "";
  return s.substr(static_cast<size_t>(pos - 1), static_cast<size_t>(len));
}

std::string TrimRight(std::string s) { return frame::fields::TrimRight(s); }

std::string Trim(const std::string& s) { return frame::fields::Trim(s); }

// Own rule: ASCII letters only (umlauts stay as they are), unlike the CP850
// upper case of frame::fields::Upper that the sales functions use.
std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

bool Blank(const std::string& s) { return frame::fields::IsBlank(s); }

std::string Fit(const std::string& s, long n) { return frame::fields::Fit(s, n); }

double Num(const std::string& s) { return frame::fields::Number(s); }

namespace {
const rt::dd::FieldDef* fieldDef(long rt, long field) {
  const rt::dd::TableDef* t = rt::dd::Table(rt);
  return t ? t->Field(field) : nullptr;
}

void place(std::string& rec, long pos, const std::string& text) {
  size_t p = static_cast<size_t>(pos - 1);
  if (rec.size() < p + text.size()) rec.resize(p + text.size(), ' ');
  rec.replace(p, text.size(), text);
}
}  // namespace

std::string Field(long rt, const std::string& rec, long field) { return frame::fields::FieldTextIfDefined(rec, rt, field); }

double FieldNum(long rt, const std::string& rec, long field) { return frame::fields::FieldNumberIfDefined(rec, rt, field); }

void PutText(long rt, std::string& rec, long field, const std::string& text) {
  frame::fields::PutFieldIfDefined(rec, rt, field, text);
}

void PutRight(long rt, std::string& rec, long field, const std::string& text) {
  frame::fields::PutFieldRightIfDefined(rec, rt, field, text);
}

bool Format(unsigned long appl, double value, const SCString& fmt, long len, std::string& out, long mode) {
  EASvcFormatValue rq;
  rq.appl = static_cast<long>(appl);
  rq.lModus = mode;
  rq.dWert = value;
  rq.sFormat = fmt;
  rq.sErgebnis = SCString(22, ' ');
  SvcFormatValue(rq);
  const std::string& r = rq.sErgebnis.str();
  size_t n = static_cast<size_t>(std::max(0L, len));
  out = r.size() >= n ? r.substr(r.size() - n) : std::string(n - r.size(), ' ') + r;
  return rq.lFehler == 0;
}

bool PutNumber(unsigned long appl, long rt, std::string& rec, long field, double value, long fmtRt, long fmtField) {
  const rt::dd::FieldDef* f = fieldDef(rt, field);
  const rt::dd::FieldDef* ff = fieldDef(fmtRt, fmtField);
  if (!f || !ff) return false;
  std::string text;
  if (!Format(appl, value, SCString(ff->format), f->len, text)) return false;
  place(rec, f->pos, text);
  return true;
}

std::string Global(const char* name, long appl) { return frame::fields::GlobalText(name, appl).str(); }

bool BufRecord(HookRtInstance& inst, const SCString& name, std::string& rec) {
  SCString r;
  if (inst.QueryBufferWork(name.c_str(), r) != 0) return false;
  rec = r.str();
  return true;
}

bool BufText(HookRtInstance& inst, const SCString& name, long field, std::string& value) {
  SCString v;
  if (inst.BufQueryField(name.c_str(), field, v) != 0) {
    value.clear();
    return false;
  }
  value = v.str();
  return true;
}

double BufNum(HookRtInstance& inst, const SCString& name, long field) {
  std::string v;
  return BufText(inst, name, field, v) ? Num(v) : 0;
}

bool DateAnalysis(unsigned long appl, const std::string& yyyymmdd, std::string& result) {
  ACDateOperation op;
  op.Init(static_cast<long>(appl));
  std::string in(64, ' ');
  in.replace(6, 8, Fit(yyyymmdd, 8));
  op.sEingabe = in;
  op.lFunktion = 10;
  op.lParameter = 0;
  if (op.Function(-1) != 0) return false;
  result = op.sAusgabe.str();
  if (result.size() < 96) result.resize(96, ' ');
  return true;
}

}  // namespace hookfn::stat
