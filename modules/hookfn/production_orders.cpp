// The shared steps of the postings that append a finished operation line to
// a production order (see production_orders.h).
#include "production_orders.h"

#include <string>

#include "frame/fields.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/ini.h"

using namespace frame::fields;

namespace hookfn::production {

void PutStatus(SCString& rec, long rt, const SCString& pair) {
  if (DDl(rt, 3, 1) >= 4) {
    PutFieldIfDefined(rec, rt, 3, pair + pair);
  } else {
    PutFieldIfDefined(rec, rt, 3, pair);
    if (HasField(rt, 4)) PutFieldIfDefined(rec, rt, 4, pair);
  }
}

void CopyField(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& to, long toRt, long toField,
               const SCString& from, long fromRt, long fromField) {
  if (!HasField(toRt, toField)) return;
  SCString v = FieldTextIfDefined(from, fromRt, fromField);
  if (IsNumericField(toRt, toField)) v = FeldwertFormatieren(appl, inst, data, Number(v), toRt, toField, "", "");
  else if (IsNumericField(fromRt, fromField)) v = TrimBlanks(v);
  PutFieldIfDefined(to, toRt, toField, v);
}

void PutWholeNumber(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& rec, long rt, long field,
                    long v) {
  PutFieldIfDefined(rec, rt, field,
                    IsNumericField(rt, field)
                        ? FeldwertFormatieren(appl, inst, data, static_cast<double>(v), rt, field, "", "")
                        : SCString(std::to_string(v)));
}

SCString NewLinePosition(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& order,
                         long lock, long& st) {
  // Select behind the order's last line, then step back.
  SCString last = BlankRecord(rtype::FAZEILE);
  PutFieldIfDefined(last, rtype::FAZEILE, 6, order);
  const SCString lineOrder = FieldTextIfDefined(last, rtype::FAZEILE, 6);
  OverwriteAtGrowing(last, DDp(rtype::FAZEILE, 7), SCString(static_cast<size_t>(DDl(rtype::FAZEILE, 7)), '\xFF'));
  OverwriteAtGrowing(last, DDp(rtype::FAZEILE, 8), SCString(static_cast<size_t>(DDl(rtype::FAZEILE, 8)), '\xFF'));
  long isn = 0;
  st = DbsZugriff(appl, inst, data, "Select", rtype::FAZEILE, lock, 1, last, isn);
  if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound) return SCString();
  if (FieldTextIfDefined(last, rtype::FAZEILE, 6) != lineOrder) {
    st = DbsZugriff(appl, inst, data, "Prev", rtype::FAZEILE, 0, 1, last, isn);
    if (st != dbs::kOk) return SCString();
    if (FieldTextIfDefined(last, rtype::FAZEILE, 6) != lineOrder) last = BlankRecord(rtype::FAZEILE);
  }
  st = 0;
  const long lineNo = static_cast<long>(Number(FieldTextIfDefined(last, rtype::FAZEILE, 7))) / 10 * 10 + 10;
  return FeldwertFormatieren(appl, inst, data, static_cast<double>(lineNo), rtype::FAZEILE, 7, "", "");
}

long DrawReference(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& reference) {
  SCString range = BlankRecord(rtype::PARAMETER);
  OverwriteAtGrowing(range, 1, "NKref1  ");
  ULONG rangeIsn = 0;
  long st = static_cast<long>(DbsSelect(static_cast<long>(appl), rtype::PARAMETER, 1, 1, range, rangeIsn));
  if (st != dbs::kOk) return st;
  double current = Number(MidPadded(range, 39, 10));
  const double highest = Number(MidPadded(range, 49, 10));
  const double restart = Number(MidPadded(range, 59, 10));
  current = current >= highest ? restart : current + 1;
  reference = FeldwertFormatieren(appl, inst, data, current, rtype::RUECKMELDUNG, 4, "", "");
  // The number keeps all its digits, right-aligned in the counter's ten places.
  OverwriteAtGrowing(range, 39, FitRight(TrimBlanks(reference), 10));
  st = static_cast<long>(DbsUpdate(static_cast<long>(appl), rtype::PARAMETER, range, rangeIsn));
  return st == 42 || st == 44 ? 0 : st;
}

bool ReferenceTaken(unsigned long appl, const SCString& client, const SCString& reference) {
  SCString exists = BlankRecord(rtype::RUECKMELDUNG);
  PutFieldIfDefined(exists, rtype::RUECKMELDUNG, 1, client);
  PutFieldIfDefined(exists, rtype::RUECKMELDUNG, 4, reference);
  OverwriteAtGrowing(exists, DDp(rtype::RUECKMELDUNG, 5) + DDl(rtype::RUECKMELDUNG, 5) - 1, "0");
  return DbsSelect(static_cast<long>(appl), rtype::RUECKMELDUNG, 0, 1, exists) == dbs::kOk;
}

SCString LineFromFeedback(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& client,
                          const SCString& order, const SCString& position, const SCString& feedback) {
  SCString line = BlankRecord(rtype::FAZEILE);
  PutFieldIfDefined(line, rtype::FAZEILE, 1, client);
  PutFieldIfDefined(line, rtype::FAZEILE, 2, "E");
  PutStatus(line, rtype::FAZEILE, "60");
  PutFieldIfDefined(line, rtype::FAZEILE, 6, order);
  PutFieldIfDefined(line, rtype::FAZEILE, 7, position);
  static const long kCopies[][2] = {{10, 11}, {37, 4},  {42, 15}, {31, 17}, {33, 19}, {34, 20}, {36, 22},
                                    {38, 72}, {39, 71}, {40, 73}, {48, 26}, {49, 27}, {50, 28}, {51, 30},
                                    {52, 31}, {63, 32}, {59, 34}, {60, 35}, {76, 46}, {77, 47}};
  for (const auto& c : kCopies) CopyField(appl, inst, data, line, rtype::FAZEILE, c[0], feedback, rtype::RUECKMELDUNG, c[1]);
  for (long f : {41, 67}) PutWholeNumber(appl, inst, data, line, rtype::FAZEILE, f, 1);
  for (long f : {46, 47, 72, 75, 78, 79, 95}) PutWholeNumber(appl, inst, data, line, rtype::FAZEILE, f, 0);
  return line;
}

bool StepHeaderStatus(SCString& header) {
  bool changed = false;
  if (MidPadded(FieldTextIfDefined(header, rtype::FAKOPF, 3), 1, 2).str() < "50") {
    PutStatus(header, rtype::FAKOPF, "50");
    changed = true;
  }
  SCString v;
  IniQueryValue("PRDFBK", "Vzkopf55", v);
  v.MakeUpper();
  if (MidPadded(FieldTextIfDefined(header, rtype::FAKOPF, 3), 1, 2).str() < "55" && v == "Y") {
    PutStatus(header, rtype::FAKOPF, "55");
    changed = true;
  }
  return changed;
}

}  // namespace hookfn::production
