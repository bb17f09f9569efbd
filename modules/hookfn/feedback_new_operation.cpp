// Posting code 205 (LMENeuAGinFA): an operation from the operations
// catalogue is added to an existing production order as a new line, built
// from the header, the order's line 0, the catalogue operation and the
// posting; its capacity fields are computed before the insert. Orders at
// status 30 or above also get the operation's feedback record with a new
// reference number from "NKref". Nothing is written before the feedback
// record; the header lock is released on every exit.
#include <vector>

#include "feedback.h"
#include "frame/fields.h"
#include "hookfn/production.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/ini.h"

using namespace frame::fields;
using namespace hookfn::feedback;

namespace {

constexpr long kLine = rtype::FAZEILE;
constexpr long kHead = rtype::FAKOPF;
constexpr long kFb = rtype::RUECKMELDUNG;
constexpr long kCat = rtype::RESSOURCE;

class NewOperation {
 public:
  NewOperation(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data) : appl_(appl), inst_(inst), data_(data) {}

  long Run() {
    ResultGlobals g;
    const SCString user = GlobalText("GV_sbkurz"), rest = GlobalText("GV_rest"), arbzeit = GlobalText("GV_arbzeit");
    SCString code, orderno, posno, kind, number, prep, exec, start, due, description;
    {
      PostingDocument doc(g.xmldata.Get());
      code = doc.Attr("postingcode");
      orderno = doc.Attr("orderno");
      posno = doc.Attr("posno");
      kind = doc.Attr("moptype");
      number = doc.Attr("mopno");
      prep = doc.Attr("preptime");
      exec = doc.Attr("exectime");
      start = doc.Attr("startdateexec");
      due = doc.Attr("duedateexec");
      description = doc.Attr("description");
      doc.Close();
    }
    g.refcode = "";
    g.errortext = "";
    SCString termin, datum;
    GVterminLesen(appl_, termin);
    GVdatumLesen(appl_, datum);

    SCString v;
    long maxStatus = 29;
    if (IniQueryValue("STKPST", "PC205-VZmax", v) == 0 && WholeNumber(v) >= 1) maxStatus = WholeNumber(v);
    SCString lineStatus("10");
    if (IniQueryValue("STKPST", "PC205-VZ", v) == 0) {
      const long s = WholeNumber(v);
      if (s >= 1 && s <= 29 && s != 15 && s != 28) lineStatus = SCString(s < 10 ? "0" : "") + CodeText(s);
    }
    if (code != "205") return fail(g, 2, {code});

    order_ = format(Number(orderno), kHead, 1);
    header_ = BlankRecord(kHead);
    PutField(header_, kHead, 1, order_);
    long st = DbsZugriff(appl_, inst_, data_, "Select", kHead, 1, 1, header_, headerIsn_);
    if (st == dbs::kNextDelivered || st == dbs::kNotFound) return fail(g, 3, {order_});
    if (st != dbs::kOk) return dbError(g, kHead, st);
    const char flag = FieldChar1IfDefined(header_, kHead, 2);
    if (flag == 'E') return fail(g, 4, {order_});
    if (flag == 'P') return fail(g, 5, {order_, FieldText(header_, kHead, 3)});
    if (FieldWholeIfDefined(header_, kHead, 3) > maxStatus) return fail(g, 6, {order_, FieldText(header_, kHead, 3)});

    SCString zero = BlankRecord(kLine);
    PutField(zero, kLine, 6, order_);
    PutField(zero, kLine, 7, format(0, kLine, 7));
    long isn = 0;
    st = SelectByLeadingKey(appl_, inst_, data_, kLine, 0, 1, zero, isn, {6, 7});
    if (st == dbs::kNextDelivered || st == dbs::kNotFound) return fail(g, 3, {order_});
    if (st != dbs::kOk) return dbError(g, kLine, st);

    long position = 0;
    if (!posno.IsEmpty()) {
      position = WholeNumber(posno);
    } else {
      SCString last = BlankRecord(kLine);
      PutField(last, kLine, 6, order_);
      OverwriteAt(last, DDp(kLine, 7), SCString(static_cast<size_t>(DDl(kLine, 7)), '\xFF'));
      OverwriteAt(last, DDp(kLine, 8), SCString(static_cast<size_t>(DDl(kLine, 8)), '\xFF'));
      st = DbsZugriff(appl_, inst_, data_, "Select", kLine, 0, 1, last, isn);
      if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound) return dbError(g, kLine, st);
      if (FieldText(last, kLine, 6) != FieldText(zero, kLine, 6)) {
        st = DbsZugriff(appl_, inst_, data_, "Prev", kLine, 0, 1, last, isn);
        if (st != dbs::kOk) return dbError(g, kLine, st);
        if (FieldText(last, kLine, 6) != FieldText(zero, kLine, 6)) {
          last = BlankRecord(kLine);
          PutField(last, kLine, 6, order_);
        }
      }
      position = WholeNumber(FieldText(last, kLine, 7)) / 10 * 10 + 10;
    }
    const SCString positionText = format(static_cast<double>(position), kLine, 7);
    SCString taken = BlankRecord(kLine);
    PutField(taken, kLine, 6, order_);
    PutField(taken, kLine, 7, positionText);
    st = SelectByLeadingKey(appl_, inst_, data_, kLine, 0, 1, taken, isn, {6, 7});
    if (st == dbs::kOk) return fail(g, 7, {order_, positionText});
    if (st != dbs::kNextDelivered && st != dbs::kNotFound) return dbError(g, kLine, st);

    SCString costs = BlankRecord(rtype::PARAMETER);
    OverwriteAtGrowing(costs, 1, "KOSTEN  ");
    SCString costDefault(8, ' ');
    if (DbsSelect(static_cast<long>(appl_), rtype::PARAMETER, 0, 1, costs) == dbs::kOk)
      costDefault = MidPadded(costs, 36, 8);

    cat_ = BlankRecord(kCat);
    PutField(cat_, kCat, 16, kind);
    PutField(cat_, kCat, 3, number);
    st = DbsZugriff(appl_, inst_, data_, "Select", kCat, 0, 1, cat_, isn);
    if (st == dbs::kNextDelivered || st == dbs::kNotFound) {
      g.errorcode = CodeText(8);
      GeneralError(inst_, 8, "FAG", kind, number, order_);
      return 8;
    }
    if (st != dbs::kOk) return dbError(g, kCat, st);

    // The new line.
    const bool atThirty = FieldText(header_, kHead, 3).str() >= "30";
    SCString line = BlankRecord(kLine);
    PutField(line, kLine, 1, SCString(CharAt(rest, 61)));
    PutField(line, kLine, 3, atThirty ? SCString("30") : lineStatus);
    PutField(line, kLine, 4, atThirty ? SCString("30") : lineStatus);
    PutField(line, kLine, 6, order_);
    PutField(line, kLine, 7, positionText);
    copy(line, 9, header_, kHead, 12);
    PutField(line, kLine, 10, MidPadded(datum, 1, 6));
    PutField(line, kLine, 11, MidPadded(termin, 1, 8));
    auto stampFromHeader = [&](long field) { return MidPadded(header_, DDp(kHead, field), 12); };
    const bool fromThirty = FieldChar1IfDefined(header_, kHead, 30) == '1';
    putDates(line, start, stampFromHeader(31), MidPadded(header_, DDp(kHead, 37), 8), 13, 15, 16, 19);
    PutField(line, kLine, 21, MidPadded(header_, DDp(kHead, fromThirty ? 36 : 33), 4));
    putDates(line, due, stampFromHeader(38), MidPadded(header_, DDp(kHead, 44), 8), 22, 24, 25, 28);
    PutField(line, kLine, 30, MidPadded(header_, DDp(kHead, fromThirty ? 40 : 43), 4));
    OverwriteAt(line, DDp(kLine, 34), "999999992400");
    copy(line, 38, header_, kHead, 55);
    const SCString cat8 = FieldText(cat_, kCat, 8), cat56 = FieldText(cat_, kCat, 56);
    if (!IsBlank(cat8)) PutField(line, kLine, 39, cat8);
    else copy(line, 39, header_, kHead, 54);
    PutField(line, kLine, 40, IsBlank(cat56) ? costDefault : cat56);
    PutField(line, kLine, 43, FieldText(cat_, kCat, 26).Left(1));
    copy(line, 44, header_, kHead, 19);
    copy(line, 45, zero, kLine, 45);
    copy(line, 47, zero, kLine, 45);
    for (long f : {48, 49, 50, 51, 52, 55}) copy(line, f, zero, kLine, f);
    PutField(line, kLine, 57, FieldText(cat_, kCat, 16));
    PutField(line, kLine, 58, FieldText(cat_, kCat, 3));
    putNumber(line, 62, 1);
    PutField(line, kLine, 63, SCString(CharAt(arbzeit, 2)));
    putNumber(line, 67, 1);
    const long fromCat[][2] = {{69, 9}, {70, 10}, {73, 14}, {74, 15}, {80, 31}, {81, 32}, {83, 39}, {84, 38},
                               {88, 43}, {89, 44}, {90, 45}, {139, 64}, {140, 62}, {149, 73}};
    for (const auto& c : fromCat) copy(line, c[0], cat_, kCat, c[1]);
    if (FieldChar1IfDefined(header_, kHead, 6) == 'A') copy(line, 86, header_, kHead, 26);
    else copy(line, 86, cat_, kCat, 37);
    PutField(line, kLine, 87, "0");
    copy(line, 94, zero, kLine, 94);
    PutField(line, kLine, 109, FieldText(cat_, kCat, 54).Left(1));
    PutField(line, kLine, 115, description);
    const char capacity = FieldChar1IfDefined(cat_, kCat, 55);
    if (capacity < '2') PutField(line, kLine, 127, "330");
    else if (capacity == '2') PutField(line, kLine, 127, "121");
    else if (capacity == '3') PutField(line, kLine, 127, "120");
    if (!IsBlank(FieldText(line, kLine, 86))) copy(line, 128, cat_, kCat, 17);
    putNumber(line, 129, 1);
    const bool perCycle = FieldChar1IfDefined(line, kLine, 83) == 'P';
    putNumber(line, 130,
              FieldNumber(line, kLine, 128) * (perCycle ? 1 : FieldNumber(line, kLine, 45)));
    PutField(line, kLine, 132, FieldText(cat_, kCat, 58).Left(1));
    PutField(line, kLine, 134, "A");
    if (DDl(kLine, 170, 1) > 0) copy(line, 170, zero, kLine, 170);

    // Times.
    const double setup = Number(prep), execution = Number(exec);
    const double p80 = FieldNumber(line, kLine, 80), p81 = FieldNumber(line, kLine, 81);
    const double setupFactor = p80 == 0 ? 1 : 100 / p80, execFactor = p81 == 0 ? 1 : 100 / p81;
    double amount = execution, divisor = 1;
    if (!perCycle) {
      amount = FieldNumber(line, kLine, 44) * execution;
      divisor = FieldNumber(line, kLine, 62);
      if (divisor == 0) divisor = 1;
    }
    putNumber(line, 54, setup);
    putNumber(line, 66, execution);
    const double setupTotal = setup * setupFactor, execTotal = amount * execFactor / divisor;
    putNumber(line, 64, setupTotal);
    putNumber(line, 65, execTotal);
    putNumber(line, 71, setupTotal + execTotal);
    PutField(line, kLine, 72, format(FieldNumber(line, kLine, 71), kLine, 72));

    if (FstKapFaktor(appl_, inst_, data_, 1, 0, line, "", cat_, "MAMG") != 0)
      return fail(g, 12, {code, order_, posno, number});
    if (atThirty)
      if (long r = feedbackRecord(g, line, rest, user, termin, datum)) return r;
    st = DbsZugriff(appl_, inst_, data_, "Insert", kLine, 0, 1, line, isn);
    if (st != dbs::kOk) return dbError(g, kLine, st);
    return 0;
  }

 private:
  SCString format(double v, long rt, long field) { return FeldwertFormatieren(appl_, inst_, data_, v, rt, field, "", ""); }
  void putNumber(SCString& line, long field, double v) { PutField(line, kLine, field, format(v, kLine, field)); }
  // A field of the new line from another record: numbers by value, texts as they are.
  void copy(SCString& line, long field, const SCString& from, long rt, long fromField) {
    const SCString t = FieldTextIfDefined(from, rt, fromField);
    PutFieldIfDefined(line, kLine, field,
                      IsNumericField(kLine, field) ? format(Number(t), kLine, field)
                                                   : (IsNumericField(rt, fromField) ? TrimBlanks(t) : t));
  }

  // One date of the new line (start or end): from the header, or the
  // posting's date and time over the header's.
  void putDates(SCString& line, const SCString& attr, const SCString& headerStamp, const SCString& headerDate8,
                long dateField, long timeField, long secondField, long thirdField) {
    SCString date, time;
    const bool given = DatumZeitZerlegen(appl_, attr, date, time) == 1;
    OverwriteAt(line, DDp(kLine, dateField), headerStamp);
    if (!given) {
      OverwriteAt(line, DDp(kLine, secondField), headerStamp);
      OverwriteAt(line, DDp(kLine, thirdField), headerDate8);
      return;
    }
    OverwriteAt(line, DDp(kLine, dateField), FitLeft(date, 8));
    PutField(line, kLine, timeField, FitLeft(time, 4));
    const SCString stamp = MidPadded(line, DDp(kLine, dateField), 12);
    OverwriteAt(line, DDp(kLine, secondField), stamp);
    OverwriteAt(line, DDp(kLine, thirdField), stamp);
  }

  // The operation's feedback record with a reference from "NKref".
  long feedbackRecord(ResultGlobals& g, SCString& line, const SCString& rest, const SCString& user,
                      const SCString& termin, const SCString& datum) {
    SCString reference(static_cast<size_t>(DDl(kLine, 37)), ' ');
    SCString range = BlankRecord(rtype::PARAMETER);
    OverwriteAtGrowing(range, 1, "NKref   ");
    ULONG rangeIsn = 0;
    const long a = static_cast<long>(appl_);
    long st = static_cast<long>(DbsSelect(a, rtype::PARAMETER, 1, 1, range, rangeIsn));
    const SCString headerOrder = FieldText(header_, kHead, 1);
    if (st != dbs::kOk) return fail(g, 9, {headerOrder, CodeText(st)});
    const double last = Number(MidPadded(range, 9, 10)), high = Number(MidPadded(range, 19, 10)),
                 restart = Number(MidPadded(range, 29, 10));
    const double next = last >= high ? restart : last + 1;
    const SCString formatted = format(next, kFb, 4);
    OverwriteAt(reference, 1, formatted);
    // The counter keeps every digit of the number: right-aligned in its ten
    // places (cutting the formatted text's first character would drop one).
    OverwriteAtGrowing(range, 9, FitRight(TrimBlanks(formatted), 10));
    st = static_cast<long>(DbsUpdate(a, rtype::PARAMETER, range, rangeIsn, 0));
    if (st != dbs::kOk && st != 42 && st != 44) return fail(g, 9, {headerOrder, CodeText(st)});

    const long seqLast = DDp(kFb, 5) + DDl(kFb, 5) - 1;
    SCString probe = BlankRecord(kFb);
    PutField(probe, kFb, 1, FieldText(line, kLine, 1));
    PutField(probe, kFb, 4, formatted);
    OverwriteAt(probe, seqLast, "0");
    if (DbsSelect(a, kFb, 0, 1, probe) == dbs::kOk) return fail(g, 10, {FieldText(probe, kFb, 4), headerOrder});
    probe = BlankRecord(kFb);
    OverwriteAt(probe, seqLast, "0");
    for (long f : {6, 7, 8}) PutField(probe, kFb, f, FieldText(line, kLine, f));
    if (DbsSelect(a, kFb, 0, 2, probe) == dbs::kOk) return fail(g, 10, {FieldText(probe, kFb, 4), headerOrder});

    SCString fb = BlankRecord(kFb);
    PutField(fb, kFb, 1, FieldText(line, kLine, 1));
    const long flags = DDp(kFb, 3);
    OverwriteAt(fb, flags, "  111");
    if (FieldChar1IfDefined(cat_, kCat, 18) == '1') OverwriteAt(fb, flags + 2, "0");
    if (CharAt(rest, 107) == '1') OverwriteAt(fb, flags + 3, "0");
    if (CharAt(rest, 108) == '1') OverwriteAt(fb, flags + 4, "0");
    PutField(fb, kFb, 4, formatted);
    OverwriteAt(fb, seqLast, "0");
    for (long f : {6, 7, 8}) PutField(fb, kFb, f, FieldText(line, kLine, f));
    PutFieldIfDefined(fb, kFb, 9, FieldTextIfDefined(header_, kHead, 11));
    PutFieldIfDefined(fb, kFb, 10, FieldTextIfDefined(line, kLine, 9));
    PutField(fb, kFb, 11, MidPadded(datum, 1, 6));
    for (long f : {15, 17, 40, 48, 55}) OverwriteAt(fb, DDp(kFb, f), "00000000");
    for (long f : {20, 43, 51, 58}) OverwriteAt(fb, DDp(kFb, f), "99999999");
    for (long f : {22, 45, 53, 60}) OverwriteAt(fb, DDp(kFb, f), "2400");
    const long fromLine[][2] = {{23, 43}, {26, 48}, {27, 49}, {28, 50}, {30, 51}, {31, 52}, {32, 63},
                                {62, 68}, {63, 69}, {64, 70}, {71, 39}, {72, 38}, {73, 40}};
    for (const auto& c : fromLine) {
      if (!HasField(kFb, c[0])) continue;
      const SCString t = FieldTextIfDefined(line, kLine, c[1]);
      PutField(fb, kFb, c[0], IsNumericField(kFb, c[0]) ? format(Number(t), kFb, c[0]) : t);
    }
    PutField(fb, kFb, 89, format(FieldNumber(line, kLine, 62), kFb, 89));
    PutFieldIfDefined(fb, kFb, 90, user);
    long isn = 0;
    st = DbsZugriff(appl_, inst_, data_, "Insert", kFb, 0, 1, fb, isn);
    if (st != dbs::kOk) return dbError(g, kFb, st);
    PutField(line, kLine, 37, FieldText(fb, kFb, 4));
    PutField(line, kLine, 146, MidPadded(termin, 1, 8));
    PutField(line, kLine, 147, user);
    return 0;
  }

  long fail(ResultGlobals& g, long result, std::vector<SCString> p) {
    p.resize(5);
    g.errorcode = CodeText(result);
    GeneralError(inst_, result, "M31M205", p[0], p[1], p[2], p[3], p[4]);
    return result;
  }
  long dbError(ResultGlobals& g, long rt, long st) { return fail(g, 1, {CodeText(rt), CodeText(st)}); }

  unsigned long appl_;
  HookRtInstance& inst_;
  HookRtDataMWI& data_;
  SCString order_, header_, cat_;
  long headerIsn_ = 0;
};

}  // namespace

long LMENeuAGinFA(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString) {
  const long rc = NewOperation(appl, inst, data).Run();
  SatzEntsperren(appl, inst, data, kHead, 3, 0);
  return rc;
}
