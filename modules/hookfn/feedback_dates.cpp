// Posting codes 910 and 911 (UpdateFaAusLS): dates and times of a
// production order from the shop floor. 910 sets the order's start and end
// on the header, line 0 and the order's disposition record and the start on
// every open line of the order with its disposition record; 911 sets the
// work place, unit time and set-up time of one operation line and
// recomputes its target times. Records are written as they are reached (no
// transaction); each refusal releases the locks its table names.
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

// A date attribute split by position ("DD.MM.YYYY HH:MM"): date YYYYMMDD and
// time HHMM (four blanks when the text carries no time). Not given when the
// attribute is empty.
struct Stamp {
  bool given = false;
  SCString date, time;
  explicit Stamp(const SCString& attr) {
    SCString t = TrimBlanks(attr);
    if (t.IsEmpty()) return;
    given = true;
    if (t.GetLength() <= 16) t = t + SCString(16, ' ');
    date = MidPadded(t, 7, 4) + MidPadded(t, 4, 2) + MidPadded(t, 1, 2);
    time = MidPadded(t, 12, 2) + MidPadded(t, 15, 2);
  }
};

class DatePosting {
 public:
  DatePosting(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data)
      : appl_(appl), inst_(inst), data_(data) {}

  long Run() {
    ResultGlobals g;
    g.errortext = " ";
    bukennz_ = GlobalText("GV_bukennz");
    rest_ = GlobalText("GV_rest");
    abfrtab_ = GlobalText("GV_abfrtab");
    SCString orderno, usdate1, usdate2, usstring1, usdate3, usflag1, usstring2;
    {
      PostingDocument doc(g.xmldata.Get());
      code_ = doc.Attr("postingcode");
      orderno = TrimBlanks(doc.Attr("orderno"));
      usdate1 = doc.Attr("usdate1");
      usdate2 = doc.Attr("usdate2");
      const long c = WholeNumber(code_);
      if (c == 910) {
        usstring1 = TrimBlanks(doc.Attr("usstring1"));
        usdate3 = TrimBlanks(doc.Attr("usdate3"));
        usflag1 = TrimBlanks(doc.Attr("usflag1"));
      } else if (c == 911) {
        usstring1 = TrimBlanks(doc.Attr("usstring1"));
        usstring2 = doc.Attr("usstring2");
        centreKey_ = TrimBlanks(doc.Attr("usstring3"));
        unitTime_ = TrimBlanks(doc.Attr("bookquantity"));
        setupTime_ = TrimBlanks(doc.Attr("bookedquantity"));
      }
      doc.Close();
    }
    const long c = WholeNumber(code_);
    if (c != 910 && c != 911) return finish(g, fail(3, {code_}));
    const bool dates = c == 910;

    order_ = format(Number(orderno), rtype::DISPOSATZ, 11);
    position_ = format(dates ? 0 : Number(usstring1), rtype::DISPOSATZ, 12);
    third_ = dates ? BlankField(rtype::DISPOSATZ, 40) : usstring2;
    thirdShown_ = TrimBlanks(third_).IsEmpty() ? SCString("---") : TrimBlanks(third_);
    const Stamp start(usdate1), end(usdate2);

    // The header: checked without lock, then read with lock.
    SCString header = BlankRecord(rtype::FAKOPF);
    PutField(header, rtype::FAKOPF, 1, order_);
    long headerIsn = 0;
    long st = DbsZugriff(appl_, inst_, data_, "Select", rtype::FAKOPF, 0, 1, header, headerIsn);
    if (missing(st)) return finish(g, fail(4, {code_, TrimBlanks(order_)}));
    if (st != dbs::kOk) return finish(g, dbError(rtype::FAKOPF, st));
    if (FieldChar1IfDefined(header, rtype::FAKOPF, 2) != ' ') return finish(g, fail(5, {code_, TrimBlanks(order_)}));
    st = DbsZugriff(appl_, inst_, data_, "Select", rtype::FAKOPF, 1, 1, header, headerIsn);
    if (missing(st)) return finish(g, fail(4, {code_, TrimBlanks(order_)}, {rtype::FAKOPF}));
    if (st != dbs::kOk) return finish(g, dbError(rtype::FAKOPF, st));

    // The addressed line.
    SCString line = BlankRecord(rtype::FAZEILE);
    PutField(line, rtype::FAZEILE, 6, order_);
    PutField(line, rtype::FAZEILE, 7, position_);
    PutField(line, rtype::FAZEILE, 8, FitRight(third_, DDl(rtype::FAZEILE, 8)));
    long lineIsn = 0;
    st = selectKey(rtype::FAZEILE, 1, line, lineIsn, {6, 7});
    if (missing(st)) return finish(g, fail(6, lineParams(), {rtype::FAKOPF, rtype::FAZEILE}));
    if (st != dbs::kOk) return finish(g, dbError(rtype::FAZEILE, st));

    if (dates) {
      SCString dispo;
      long dispoIsn = 0;
      if (long r = readDisposition(CharAt(bukennz_, 13), position_, third_, dispo, dispoIsn)) return finish(g, r);
      if (start.given) {
        for (long f : {31, 34, 37}) PutField(header, rtype::FAKOPF, f, start.date);
        for (long f : {33, 36}) PutField(header, rtype::FAKOPF, f, start.time);
      }
      if (end.given) {
        for (long f : {38, 41, 44}) PutField(header, rtype::FAKOPF, f, end.date);
        for (long f : {40, 43}) PutField(header, rtype::FAKOPF, f, end.time);
      }
      if (!usstring1.IsEmpty()) PutField(header, rtype::FAKOPF, 66, usstring1.Left(1));
      if (DDFeldVorhanden(rtype::FAKOPF, 77) && !usdate3.IsEmpty())
        PutField(header, rtype::FAKOPF, 77, Stamp(usdate3).date);
      stepTwentyOnLine(line);
      PutField(header, rtype::FAKOPF, 3, FieldText(line, rtype::FAZEILE, 3));
      PutField(header, rtype::FAKOPF, 4, FieldText(line, rtype::FAZEILE, 4));
      PutField(dispo, rtype::DISPOSATZ, 2, FieldText(line, rtype::FAZEILE, 3));
      if (!usflag1.IsEmpty() && usflag1.str() >= "0" && usflag1.str() <= "9")
        PutFieldIfDefined(header, rtype::FAKOPF, 22, format(Number(usflag1), rtype::FAKOPF, 22));
      putLineDates(line, start, end);
      if (start.given) PutField(dispo, rtype::DISPOSATZ, 29, start.date);
      if (end.given) PutField(dispo, rtype::DISPOSATZ, 31, end.date);
      if ((st = update(rtype::DISPOSATZ, dispo, dispoIsn)) != 0) return finish(g, dbError(rtype::DISPOSATZ, st));
      if ((st = update(rtype::FAZEILE, line, lineIsn)) != 0) return finish(g, dbError(rtype::FAZEILE, st));
      if (long r = startOnOpenLines(line, start)) return finish(g, r);
    } else {
      if (FieldChar1IfDefined(line, rtype::FAZEILE, 2) != ' ')
        return finish(g, fail(8, lineParams(), {rtype::FAKOPF, rtype::FAZEILE}));
      putLineDates(line, start, end);
      if (long r = targetTimes(line, header)) return finish(g, r);
      if ((st = update(rtype::FAZEILE, line, lineIsn)) != 0) return finish(g, dbError(rtype::FAZEILE, st));
    }
    if ((st = update(rtype::FAKOPF, header, headerIsn)) != 0) return finish(g, dbError(rtype::FAKOPF, st));
    g.errorcode = "0";
    return 0;
  }

 private:
  static bool missing(long st) { return st == dbs::kNextDelivered || st == dbs::kNotFound || st == 640 || st == 641; }
  SCString format(double v, long rt, long field) { return FeldwertFormatieren(appl_, inst_, data_, v, rt, field, "", ""); }

  long selectKey(long rt, long index, SCString& rec, long& isn, std::initializer_list<long> same, long lock = 1) {
    return SelectByLeadingKey(appl_, inst_, data_, rt, lock, index, rec, isn, same);
  }

  long update(long rt, SCString& rec, long isn) {
    return DbsZugriff(appl_, inst_, data_, "Update", rt, 0, 0, rec, isn);
  }

  std::vector<SCString> lineParams() const {
    return {code_, TrimBlanks(order_), TrimBlanks(position_), thirdShown_};
  }

  long fail(long result, std::vector<SCString> p, std::initializer_list<long> release = {}) {
    ReleaseLocks(appl_, inst_, data_, release);
    p.resize(5);
    GeneralError(inst_, result, "ULS", p[0], p[1], p[2], p[3], p[4]);
    return result;
  }
  long dbError(long rt, long st) {
    return fail(11, {CodeText(rt), CodeText(st)}, {rtype::FAKOPF, rtype::FAZEILE, rtype::DISPOSATZ});
  }
  long finish(ResultGlobals& g, long result) {
    g.errorcode = CodeText(result);
    return result;
  }

  // The disposition record of kind `kind` of the order's position, locked.
  long readDisposition(char kind, const SCString& position, const SCString& third, SCString& dispo, long& isn) {
    dispo = BlankRecord(rtype::DISPOSATZ);
    PutField(dispo, rtype::DISPOSATZ, 9, SCString(kind));
    PutField(dispo, rtype::DISPOSATZ, 11, order_);
    PutField(dispo, rtype::DISPOSATZ, 12, position);
    PutField(dispo, rtype::DISPOSATZ, 40, FitRight(third, DDl(rtype::DISPOSATZ, 40)));
    const long st = selectKey(rtype::DISPOSATZ, 4, dispo, isn, {9, 11, 12});
    if (missing(st)) {
      std::vector<SCString> p = {code_, TrimBlanks(order_), TrimBlanks(position), TrimBlanks(third).IsEmpty() ? SCString("---") : TrimBlanks(third)};
      return fail(7, p, {rtype::FAKOPF, rtype::FAZEILE, rtype::DISPOSATZ});
    }
    return st == dbs::kOk ? 0 : dbError(rtype::DISPOSATZ, st);
  }

  static void stepTwentyOnLine(SCString& line) {
    for (long f : {3, 4})
      if (FieldText(line, rtype::FAZEILE, f) == "20") PutField(line, rtype::FAZEILE, f, "24");
  }

  static void putLineDates(SCString& line, const Stamp& start, const Stamp& end) {
    if (start.given) {
      for (long f : {13, 16, 19}) PutField(line, rtype::FAZEILE, f, start.date);
      for (long f : {15, 18, 21}) PutField(line, rtype::FAZEILE, f, start.time);
    }
    if (end.given) {
      for (long f : {22, 25, 28}) PutField(line, rtype::FAZEILE, f, end.date);
      for (long f : {24, 27, 30}) PutField(line, rtype::FAZEILE, f, end.time);
    }
  }

  // 910: the start date on every open line of the order (kind character 60
  // of GV_rest) and on its disposition record.
  long startOnOpenLines(const SCString& from, const Stamp& start) {
    const char kind = CharAt(rest_, 60);
    SCString line = from;
    PutField(line, rtype::FAZEILE, 1, SCString(kind));
    long isn = 0;
    for (bool first = true;; first = false) {
      long st = first ? DbsZugriff(appl_, inst_, data_, "Select", rtype::FAZEILE, 1, 2, line, isn)
                      : DbsZugriff(appl_, inst_, data_, "Next", rtype::FAZEILE, 1, 2, line, isn);
      if (first && st == dbs::kNextDelivered) st = dbs::kOk;
      if (st != dbs::kOk || FieldText(line, rtype::FAZEILE, 6) != FieldText(from, rtype::FAZEILE, 6) ||
          FieldChar1IfDefined(line, rtype::FAZEILE, 1) != kind)
        break;
      if (FieldChar1IfDefined(line, rtype::FAZEILE, 2) != ' ') continue;
      const SCString position = format(FieldNumber(line, rtype::FAZEILE, 7), rtype::DISPOSATZ, 12);
      const SCString third = FieldText(line, rtype::FAZEILE, 8);
      SCString dispo;
      long dispoIsn = 0;
      if (long r = readDisposition(CharAt(bukennz_, 14), position, TrimBlanks(third), dispo, dispoIsn)) return r;
      if (start.given) {
        PutField(line, rtype::FAZEILE, 19, start.date);
        PutField(dispo, rtype::DISPOSATZ, 31, start.date);
      }
      if ((st = update(rtype::DISPOSATZ, dispo, dispoIsn)) != 0) return dbError(rtype::DISPOSATZ, st);
      if ((st = update(rtype::FAZEILE, line, isn)) != 0) return dbError(rtype::FAZEILE, st);
    }
    ReleaseLocks(appl_, inst_, data_, {rtype::FAZEILE});
    return 0;
  }

  // 911: work place, unit and set-up time in the line's unit, target times.
  long targetTimes(SCString& line, const SCString& header) {
    stepTwentyOnLine(line);
    SCString centre;
    if (!centreKey_.IsEmpty()) {
      bool found = false;
      for (const char* kind : {"MG", "MA"}) {
        centre = BlankRecord(rtype::RESSOURCE);
        PutField(centre, rtype::RESSOURCE, 16, kind);
        PutField(centre, rtype::RESSOURCE, 3, centreKey_);
        long isn = 0;
        if (DbsZugriff(appl_, inst_, data_, "Select", rtype::RESSOURCE, 0, 1, centre, isn) == dbs::kOk) {
          found = true;
          break;
        }
      }
      if (!found) {
        std::vector<SCString> p = lineParams();
        p.push_back(centreKey_);
        return fail(9, p, {rtype::FAKOPF, rtype::FAZEILE});
      }
      PutField(line, rtype::FAZEILE, 57, FieldText(centre, rtype::RESSOURCE, 16));
      PutField(line, rtype::FAZEILE, 58, FieldText(centre, rtype::RESSOURCE, 3));
    }
    for (long f = 120; f <= 125; ++f) PutFieldIfDefined(line, rtype::FAZEILE, f, SCString());
    const char unit = FieldChar1IfDefined(line, rtype::FAZEILE, 63);
    const double u = unit == 'H' ? 60 : unit == 'I' ? 0.6 : 1;
    const double setupPct = FieldNumber(line, rtype::FAZEILE, 80), execPct = FieldNumber(line, rtype::FAZEILE, 81);
    const double s = setupPct == 0 ? 1 : 100 / setupPct, e = execPct == 0 ? 1 : 100 / execPct;
    double x = 0, r = 0;
    if (!unitTime_.IsEmpty()) {
      const double t = Number(unitTime_) / u;
      const double quantity = FieldNumber(line, rtype::FAZEILE, 44);
      double d = 1;
      if (FieldChar1IfDefined(line, rtype::FAZEILE, 83) == CharAt(abfrtab_, 28)) {
        x = t;
        if (DDl(rtype::FAZEILE, 178, 1) > 0 && FieldNumber(line, rtype::FAZEILE, 178) > 0) {
          double cycles = quantity / FieldNumber(line, rtype::FAZEILE, 178);
          const char rounding = FieldChar1IfDefined(line, rtype::FAZEILE, 177);
          if (rounding == '1' && cycles != static_cast<double>(static_cast<long long>(cycles)))
            cycles = static_cast<double>(static_cast<long long>(cycles)) + 1;
          else if (rounding == '2')
            cycles = static_cast<double>(static_cast<long long>(cycles));
          x = t * cycles;
        }
      } else {
        char k = FieldChar1IfDefined(line, rtype::FAZEILE, 67);
        double b = 0;
        if (k < '1') {
          SCString part = BlankRecord(rtype::TEILESTAMM);
          PutField(part, rtype::TEILESTAMM, 3, FieldText(header, rtype::FAKOPF, 18));
          long isn = 0;
          if (DbsZugriff(appl_, inst_, data_, "Select", rtype::TEILESTAMM, 0, 1, part, isn) != dbs::kOk)
            return fail(10, {TrimBlanks(FieldText(header, rtype::FAKOPF, 18))}, {rtype::FAKOPF, rtype::FAZEILE});
          const SCString base = TrimBlanks(FieldText(part, rtype::TEILESTAMM, 15));
          b = Number(base);
          k = base.IsEmpty() ? ' ' : base[0];
        }
        switch (k) {
          case '1': b = 1; break;
          case '2': b = 10; break;
          case '3': b = 100; break;
          case '4': b = 1000; break;
          case '5': b = 10000; break;
          default: break;
        }
        if (b == 0) b = 1;
        x = quantity * t / b;
        d = FieldNumber(line, rtype::FAZEILE, 62);
        if (d == 0) d = 1;
      }
      x = x * e / d;
      PutField(line, rtype::FAZEILE, 65, format(x, rtype::FAZEILE, 65));
      PutField(line, rtype::FAZEILE, 66, format(t, rtype::FAZEILE, 66));
    }
    if (!setupTime_.IsEmpty()) {
      r = Number(setupTime_) / u;
      PutField(line, rtype::FAZEILE, 54, format(r, rtype::FAZEILE, 54));
      r = r * s;
      PutField(line, rtype::FAZEILE, 64, format(r, rtype::FAZEILE, 64));
    }
    const SCString total = format(r + x, rtype::FAZEILE, 71);
    if (Number(total) != 0) {
      PutField(line, rtype::FAZEILE, 71, total);
      PutField(line, rtype::FAZEILE, 72, format(Number(total), rtype::FAZEILE, 72));
      if (FieldText(line, rtype::FAZEILE, 3).str() > "49")
        PutField(line, rtype::FAZEILE, 72,
                 format(Number(total) - FieldNumber(line, rtype::FAZEILE, 77), rtype::FAZEILE, 72));
    }
    if (IniValueIsTrue("STKPST", "PC911-Kapaz")) {
      if (FstKapFaktor(appl_, inst_, data_, 4, 0, line, "", centre, "MAMG") != 0) {
        std::vector<SCString> p = lineParams();
        p.push_back(centreKey_);
        return fail(12, p, {rtype::FAKOPF, rtype::FAZEILE});
      }
    }
    return 0;
  }

  unsigned long appl_;
  HookRtInstance& inst_;
  HookRtDataMWI& data_;
  SCString bukennz_, rest_, abfrtab_, code_, order_, position_, third_, thirdShown_;
  SCString centreKey_, unitTime_, setupTime_;
};

}  // namespace

long UpdateFaAusLS(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString) {
  return DatePosting(appl, inst, data).Run();
}
