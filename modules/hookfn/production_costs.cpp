// Other costs of a production order: an outside cost from a purchase-invoice
// position becomes a finished order line with its feedback record, and the
// order's status moves on.
#include <string>

#include "hookfn/production.h"
#include "prod_records.h"
#include "runlib/dbs.h"
#include "runlib/ini.h"

namespace {

using namespace hookfn::prodrec;

constexpr long kParam = 1, kHeader = 40, kLine = 53, kFeedback = 65;

// Writes a two-character status into field 3 and, where the record keeps the
// status twice (four characters from field 3), into the second pair too.
void putStatus(SCString& rec, long rt, const std::string& pair) {
  if (DDl(rt, 3, 1) >= 4) {
    Set(rec, rt, 3, pair + pair);
  } else {
    Set(rec, rt, 3, pair);
    if (HasField(rt, 4)) Set(rec, rt, 4, pair);
  }
}

struct Booking {
  unsigned long appl;
  HookRtInstance& inst;
  HookRtDataMWI& data;
  const std::string& code;
  const std::string& position;
  std::string order;  // as in the position text
  long headerIsn = 0;

  long fail(long rc, const std::string& p1, const std::string& p2 = std::string(), bool second = false) {
    inst.SetGeneralError(rc, "ZAG", p1.c_str(), second ? p2.c_str() : nullptr);
    return rc;
  }
  long dbFail(long rt, long status) { return fail(1, std::to_string(rt), std::to_string(status), true); }

  std::string positionText(size_t at, long len) const { return Mid(position, at, static_cast<size_t>(len)); }

  std::string format(double v, long rt, long field) {
    return FeldwertFormatieren(appl, inst, data, v, rt, field, "", "").str();
  }
  // A number into a field: in its format when it is numeric, else as text.
  void putNumber(SCString& rec, long rt, long field, long v) {
    Set(rec, rt, field, IsNumericField(rt, field) ? format(static_cast<double>(v), rt, field) : std::to_string(v));
  }
  // Copies a field between record types of different layouts: a numeric
  // target gets the value in its format, a numeric source its digits
  // left-aligned, otherwise the text itself.
  void copy(SCString& to, long toRt, long toField, const SCString& from, long fromRt, long fromField) {
    if (!HasField(toRt, toField)) return;
    std::string v = Get(from, fromRt, fromField);
    if (IsNumericField(toRt, toField)) v = format(Number(v), toRt, toField);
    else if (IsNumericField(fromRt, fromField)) v = Trim(v);
    Set(to, toRt, toField, v);
  }

  long run();
};

long Booking::run() {
  order = positionText(1, DDl(kHeader, 1));
  std::string orderNo = Trim(order);

  // The order header, locked for the status change at the end.
  SCString header = BlankRecord(kHeader);
  Set(header, kHeader, 1, order);
  long st = DbsZugriff(appl, inst, data, "Select", kHeader, 1, 1, header, headerIsn);
  if (st == 10 || st == 32) return fail(3, orderNo);
  if (st != 0) return dbFail(kHeader, st);
  if (Get(header, kHeader, 2) == "E") return fail(4, orderNo);
  long status = static_cast<long>(Number(Mid(Get(header, kHeader, 3), 1, 2)));
  if (status < 30 || status > 59) return fail(6, orderNo, TrimRight(Get(header, kHeader, 3)), true);

  // The order must have lines.
  SCString probe = BlankRecord(kLine);
  Set(probe, kLine, 6, order);
  const std::string lineOrder = Get(probe, kLine, 6);
  Set(probe, kLine, 7, format(0, kLine, 7));
  long isn = 0;
  st = DbsZugriff(appl, inst, data, "Select", kLine, 0, 1, probe, isn);
  if (st == 32 || (st == 10 && Get(probe, kLine, 6) != lineOrder)) return fail(3, orderNo);
  if (st != 0 && st != 10) return dbFail(kLine, st);

  // Cost text of the feedback record.
  SCString costs = BlankRecord(kParam);
  PutAt(costs, 1, "KOSTEN  ");
  std::string costText(8, ' ');
  if (DbsSelect(static_cast<long>(appl), kParam, 0, 1, costs) == 0) costText = Mid(costs.str(), 52, 8);

  // The order's last line: select behind it, then step back.
  SCString last = BlankRecord(kLine);
  Set(last, kLine, 6, order);
  PutAt(last, static_cast<size_t>(DDp(kLine, 7)), std::string(static_cast<size_t>(DDl(kLine, 7)), '\xFF'));
  PutAt(last, static_cast<size_t>(DDp(kLine, 8)), std::string(static_cast<size_t>(DDl(kLine, 8)), '\xFF'));
  st = DbsZugriff(appl, inst, data, "Select", kLine, 1, 1, last, isn);
  if (st != 0 && st != 10 && st != 32) return dbFail(kLine, st);
  if (Get(last, kLine, 6) != lineOrder) {
    st = DbsZugriff(appl, inst, data, "Prev", kLine, 0, 1, last, isn);
    if (st != 0) return dbFail(kLine, st);
    if (Get(last, kLine, 6) != lineOrder) {
      last = BlankRecord(kLine);
      Set(last, kLine, 6, order);
    }
  }
  long lineNo = static_cast<long>(Number(Get(last, kLine, 7))) / 10 * 10 + 10;
  std::string lineText = format(static_cast<double>(lineNo), kLine, 7);

  // Next reference number.
  SCString range = BlankRecord(kParam);
  PutAt(range, 1, "NKref1  ");
  ULONG rangeIsn = 0;
  st = static_cast<long>(DbsSelect(static_cast<long>(appl), kParam, 1, 1, range, rangeIsn));
  if (st != 0) return fail(9, orderNo, std::to_string(st), true);
  double current = Number(Mid(range.str(), 39, 10));
  double highest = Number(Mid(range.str(), 49, 10));
  double restart = Number(Mid(range.str(), 59, 10));
  current = current >= highest ? restart : current + 1;
  std::string reference = format(current, kFeedback, 4);
  std::string stored = Trim(reference);
  stored = std::string(stored.size() < 10 ? 10 - stored.size() : 0, ' ') + stored.substr(0, 10);
  PutAt(range, 39, stored);
  st = static_cast<long>(DbsUpdate(static_cast<long>(appl), kParam, range, rangeIsn));
  if (st != 0 && st != 42 && st != 44) return fail(9, orderNo, std::to_string(st), true);

  const std::string client(1, GlobalChar("GV_rest", 66));
  const size_t seqLast = static_cast<size_t>(DDp(kFeedback, 5) + DDl(kFeedback, 5) - 1);
  SCString exists = BlankRecord(kFeedback);
  Set(exists, kFeedback, 1, client);
  Set(exists, kFeedback, 4, reference);
  PutAt(exists, seqLast, "0");
  if (DbsSelect(static_cast<long>(appl), kFeedback, 0, 1, exists) == 0) return fail(10, Trim(reference), orderNo, true);

  // The feedback record carrying the cost.
  SCString datum, termin, user;
  GVdatumLesen(appl, datum);
  GVterminLesen(appl, termin);
  GVsbkurzLesen(appl, user);
  SCString fb = BlankRecord(kFeedback);
  Set(fb, kFeedback, 1, client);
  Set(fb, kFeedback, 2, "E");
  const size_t flags = static_cast<size_t>(DDp(kFeedback, 3));
  PutAt(fb, flags + 1, "1110");
  if (GlobalChar("GV_rest", 107) == '1') PutAt(fb, flags + 3, "0");
  if (GlobalChar("GV_rest", 108) == '1') PutAt(fb, flags + 4, "0");
  Set(fb, kFeedback, 4, reference);
  PutAt(fb, seqLast, "0");
  Set(fb, kFeedback, 6, order);
  Set(fb, kFeedback, 7, lineText);
  Set(fb, kFeedback, 9, Get(header, kHeader, 11));
  Set(fb, kFeedback, 10, positionText(210, DDl(kFeedback, 10)));
  Set(fb, kFeedback, 29, positionText(66, DDl(kFeedback, 29)));
  Set(fb, kFeedback, 30, positionText(161, DDl(kFeedback, 30)));
  Set(fb, kFeedback, 11, Mid(datum.str(), 1, 6));
  Set(fb, kFeedback, 15, Mid(termin.str(), 1, 8));
  for (long f : {17, 20, 40, 43, 48, 51, 55, 58}) {
    long len = DDl(kFeedback, f, 1);
    if (len > 0) Set(fb, kFeedback, f, std::string(static_cast<size_t>(len), '0'));
  }
  Set(fb, kFeedback, 71, Get(header, kHeader, 54));
  Set(fb, kFeedback, 72, Get(header, kHeader, 55));
  Set(fb, kFeedback, 73, costText);
  for (long f : {76, 90, 91}) Set(fb, kFeedback, f, user.str());
  Set(fb, kFeedback, 100, code);
  long fbIsn = 0;
  st = DbsZugriff(appl, inst, data, "Insert", kFeedback, 0, 1, fb, fbIsn);
  if (st != 0) return dbFail(kFeedback, st);

  // The finished line of the cost.
  SCString line = BlankRecord(kLine);
  Set(line, kLine, 1, client);
  Set(line, kLine, 2, "E");
  putStatus(line, kLine, "60");
  Set(line, kLine, 6, order);
  Set(line, kLine, 7, lineText);
  static const long kCopies[][2] = {{9, 10},  {10, 11}, {37, 4},  {42, 15}, {31, 17}, {33, 19}, {34, 20},
                                    {36, 22}, {38, 72}, {39, 71}, {40, 73}, {48, 26}, {49, 27}, {50, 28},
                                    {51, 30}, {52, 31}, {63, 32}, {59, 34}, {60, 35}, {76, 46}, {77, 47},
                                    {119, 29}};
  for (const auto& c : kCopies) copy(line, kLine, c[0], fb, kFeedback, c[1]);
  for (long f : {41, 67}) putNumber(line, kLine, f, 1);
  for (long f : {46, 47, 72, 75, 78, 79, 95}) putNumber(line, kLine, f, 0);
  Set(line, kLine, 86, positionText(235, DDl(kLine, 86)));
  Set(line, kLine, 117, positionText(16, 50));
  long docSize = 0;
  DbsDDQueryField(125, 13, nullptr, nullptr, &docSize);
  Set(line, kLine, 135, positionText(docSize == 40 ? 280 : 250, DDl(125, 13)));
  Set(line, kLine, 166, positionText(186, DDl(125, 12)));
  Set(line, kLine, 167, positionText(270, DDl(125, 14)));
  long target = 0;
  if (inst.GetIni(target, "PRDFBK", "FeldLB-ZM") == 0 && target > 0 && HasField(kLine, target))
    Set(line, kLine, target, positionText(81, DDl(kLine, target)));
  long lineIsn = 0;
  st = DbsZugriff(appl, inst, data, "Insert", kLine, 0, 1, line, lineIsn);
  if (st != 0) return dbFail(kLine, st);

  // The order's status moves on.
  bool changed = false;
  if (Mid(Get(header, kHeader, 3), 1, 2) < "50") {
    putStatus(header, kHeader, "50");
    changed = true;
  }
  SCString v;
  IniQueryValue("PRDFBK", "Vzkopf55", v);
  v.MakeUpper();
  if (Mid(Get(header, kHeader, 3), 1, 2) < "55" && v.str() == "Y") {
    putStatus(header, kHeader, "55");
    changed = true;
  }
  if (changed) {
    Set(header, kHeader, 9, Mid(Get(fb, kFeedback, 11), 1, 6));
    st = DbsZugriff(appl, inst, data, "Update", kHeader, 0, 1, header, headerIsn);
    if (st != 0) return dbFail(kHeader, st);
  }
  return 0;
}

}  // namespace

long SonstKostFST(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString code, SCString position,
                  long&) {
  Booking b{appl, inst, data, code.str(), position.str(), {}, 0};
  long rc = b.run();
  for (long rt : {kParam, kHeader, kLine, kFeedback}) SatzEntsperren(appl, inst, data, rt, 3, 0);
  return rc;
}
