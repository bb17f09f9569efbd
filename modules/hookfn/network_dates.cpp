// Dates reported from the shop floor for a production order named by its
// network number (posting codes 230 to 233), and the status and entry
// postings on a main record of record type 166 with its records 168, 169,
// 171 and 172 (posting codes 950 to 954).
#include <string>

#include "frame/fields.h"
#include "hookfn/production.h"
#include "posting_codes.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/fmt.h"

using namespace frame::fields;
using namespace hookfn::postings;
namespace feedback = hookfn::feedback;

namespace {

// A date text DD.MM.YYYY from 2019 on (day and month not checked against
// each other) as YYYYMMDD; false when it is not of that form.
bool NetworkDate(const SCString& text, SCString& out) {
  if (text.GetLength() != 10 || CharAt(text, 3) != '.' || CharAt(text, 6) != '.') return false;
  const long day = WholeNumber(MidPadded(text, 1, 2)), month = WholeNumber(MidPadded(text, 4, 2));
  const long year = WholeNumber(MidPadded(text, 7, 4));
  if (day < 1 || day > 31 || month < 1 || month > 12 || year < 2019) return false;
  out = MidPadded(text, 7, 4) + MidPadded(text, 4, 2) + MidPadded(text, 1, 2);
  return true;
}

// The sub-position of a key: a numeric key field holds it as a number in
// its format (an empty one as 0), a text field right-aligned.
SCString SubPosition(Run& run, const SCString& text, long rt, long field) {
  const char f = CharAt(DDf(rt, field), 1);
  if (f == 'n' || f == 'N') return run.Key(TrimBlanks(text), rt, field);
  return RightAligned(text, rt, field);
}

// Flag not blank, or status at or above the limit.
bool Closed(const SCString& rec, long rt, long flagField, long statusField, const char* limit) {
  return CharAt(rec, DDp(rt, flagField)) != ' ' || MidPadded(rec, DDp(rt, statusField), 2) >= SCString(limit);
}

void PutDates(SCString& rec, long rt, std::initializer_list<long> fields, const SCString& date) {
  for (long f : fields) PutField(rec, rt, f, date);
}

// What the three network postings share up to their record work; 0 and
// done set when the posting ends without a word (no order, no date).
struct NetworkPosting {
  Run run;
  SCString start, end, order;
  NetworkPosting(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data)
      : run(appl, inst, data,
            {"postingcode", "OriNetworkNo_KLARWERK", "Position_KLARWERK", "UnterPosition_KLARWERK", "ZpMatBewegung",
             "ZpStart", "ZpEnde"}) {}
  long Db(long rt, long st) { return run.Fail(5, "PC230", feedback::CodeText(rt), feedback::CodeText(st)); }
  long Closed7(const SCString& pos, const SCString& rec, long rt, long flagField, long statusField) {
    return run.Fail(7, "PC230", TrimBlanks(order) + " " + TrimBlanks(pos),
                    SCString(1, CharAt(rec, DDp(rt, flagField))), MidPadded(rec, DDp(rt, statusField), 2));
  }
};

}  // namespace

long LME_PC230(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString) {
  NetworkPosting p(appl, inst, data);
  Run& run = p.run;
  const SCString code = run.Attr("postingcode");
  long rc = 0;
  if (code != "230") {
    rc = run.Fail(1, "PC230", code);
  } else if (WholeNumber(run.Attr("OriNetworkNo_KLARWERK")) < 1) {
    return 0;
  } else {
    SCString moved;
    if (!NetworkDate(run.Attr("ZpMatBewegung"), moved)) {
      rc = run.Fail(2, "PC230", run.Attr("ZpMatBewegung"));
    } else {
      const long dt = rtype::DISPOSATZ, lt = rtype::FAZEILE;
      SCString dispo = BlankRecord(dt);
      p.order = run.Key(run.Attr("OriNetworkNo_KLARWERK"), dt, 11);
      const SCString pos = run.Key(run.Attr("Position_KLARWERK"), dt, 12);
      PutField(dispo, dt, 9, "R");
      PutField(dispo, dt, 11, p.order);
      PutField(dispo, dt, 12, pos);
      PutField(dispo, dt, 40, SubPosition(run, run.Attr("UnterPosition_KLARWERK"), dt, 40));
      long dIsn = 0, lIsn = 0;
      long st = run.Access("Select", dt, 1, 4, dispo, dIsn);
      if (st != dbs::kOk) {
        rc = p.Db(dt, st);
      } else if (Closed(dispo, dt, 1, 2, "50")) {
        rc = p.Closed7(pos, dispo, dt, 1, 2);
      } else {
        // The line's key from the disposition's numbers, each in the
        // line field's own format (the two record types differ in width).
        SCString line = BlankRecord(lt);
        PutField(line, lt, 6, run.Key(FieldText(dispo, dt, 11), lt, 6));
        PutField(line, lt, 7, run.Key(FieldText(dispo, dt, 12), lt, 7));
        PutField(line, lt, 8, run.Key(FieldText(dispo, dt, 40), lt, 8));
        st = run.Access("Select", lt, 1, 1, line, lIsn);
        if (st != dbs::kOk) {
          rc = p.Db(lt, st);
        } else {
          PutField(line, lt, 19, moved);
          PutField(dispo, dt, 31, moved);
          if ((st = run.Access("Update", dt, 0, 0, dispo, dIsn)) != dbs::kOk)
            rc = p.Db(dt, st);
          else if ((st = run.Access("Update", lt, 0, 0, line, lIsn)) != dbs::kOk)
            rc = p.Db(lt, st);
          else
            run.SetErrorCode("0");
        }
      }
    }
  }
  run.Release({rtype::DISPOSATZ, rtype::FAKOPF, rtype::FAZEILE});
  return rc;
}

namespace {

// Start and end of 231/232: both valid and in order; 0 or the result.
long StartAndEnd(NetworkPosting& p) {
  if (!NetworkDate(p.run.Attr("ZpStart"), p.start)) return p.run.Fail(2, "PC230", p.run.Attr("ZpStart"));
  if (!NetworkDate(p.run.Attr("ZpEnde"), p.end)) return p.run.Fail(2, "PC230", p.run.Attr("ZpEnde"));
  if (p.end < p.start) return p.run.Fail(3, "PC230", p.start, p.end);
  return 0;
}

}  // namespace

long LME_PC231(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString) {
  NetworkPosting p(appl, inst, data);
  Run& run = p.run;
  const SCString code = run.Attr("postingcode");
  long rc = 0;
  if (code != "231") {
    rc = run.Fail(1, "PC230", code);
  } else if (WholeNumber(run.Attr("OriNetworkNo_KLARWERK")) < 1) {
    return 0;
  } else if ((rc = StartAndEnd(p)) == 0) {
    const long lt = rtype::FAZEILE, rt9 = rtype::RESSOURCE;
    SCString line = BlankRecord(lt);
    p.order = run.Key(run.Attr("OriNetworkNo_KLARWERK"), lt, 6);
    const SCString pos = run.Key(run.Attr("Position_KLARWERK"), lt, 7);
    PutField(line, lt, 6, p.order);
    PutField(line, lt, 7, pos);
    PutField(line, lt, 8, SubPosition(run, run.Attr("UnterPosition_KLARWERK"), lt, 8));
    long isn = 0;
    long st = run.Access("Select", lt, 1, 1, line, isn);
    if (st != dbs::kOk) {
      rc = p.Db(lt, st);
    } else if (Closed(line, lt, 2, 3, "50")) {
      rc = p.Closed7(pos, line, lt, 2, 3);
    } else {
      PutDates(line, lt, {13, 16, 19}, p.start);
      PutDates(line, lt, {22, 25, 28}, p.end);
      SCString catalogue = BlankRecord(rt9);
      PutField(catalogue, rt9, 16, FieldText(line, lt, 57));
      PutField(catalogue, rt9, 3, FieldText(line, lt, 58));
      long cIsn = 0;
      st = run.Access("Select", rt9, 0, 1, catalogue, cIsn);
      if (st == dbs::kNextDelivered || st == dbs::kNotFound) {
        rc = run.Fail(8, "M31M205", FieldText(line, lt, 57), FieldText(line, lt, 58), p.order + " " + pos);
      } else if (st != dbs::kOk) {
        rc = p.Db(rt9, st);
      } else if (FstKapFaktor(appl, inst, data, 1, 0, line, "", catalogue, "MAMG") != 0) {
        rc = run.Fail(12, "M31M205", code, p.order, pos, FieldText(catalogue, rt9, 16) + FieldText(catalogue, rt9, 3));
      } else if ((st = run.Access("Update", lt, 0, 0, line, isn)) != dbs::kOk) {
        rc = p.Db(lt, st);
      } else {
        run.SetErrorCode("0");
      }
    }
  }
  run.Release({rtype::FAZEILE});
  return rc;
}

long LME_PC232(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString) {
  NetworkPosting p(appl, inst, data);
  Run& run = p.run;
  const SCString code = run.Attr("postingcode");
  long rc = 0;
  if (code != "232" && code != "233") {
    rc = run.Fail(1, "PC230", code);
  } else if (WholeNumber(run.Attr("OriNetworkNo_KLARWERK")) < 1 || WholeNumber(run.Attr("ZpStart")) < 1 ||
             WholeNumber(run.Attr("ZpEnde")) < 1) {
    return 0;
  } else if ((rc = StartAndEnd(p)) == 0) {
    const long ht = rtype::FAKOPF, dt = rtype::DISPOSATZ, lt = rtype::FAZEILE;
    SCString header = BlankRecord(ht), dispo = BlankRecord(dt), line = BlankRecord(lt);
    p.order = run.Key(run.Attr("OriNetworkNo_KLARWERK"), ht, 1);
    PutField(header, ht, 1, p.order);
    long hIsn = 0, dIsn = 0, lIsn = 0;
    long st = run.Access("Select", ht, 1, 1, header, hIsn);
    if (st == dbs::kNextDelivered || st == dbs::kNotFound) {
      rc = run.Fail(4, "PC230", p.order);
    } else if (st != dbs::kOk) {
      rc = p.Db(ht, st);
    } else if (Closed(header, ht, 2, 3, "60")) {
      rc = run.Fail(6, "PC230", p.order, SCString(1, CharAt(header, DDp(ht, 2))), MidPadded(header, DDp(ht, 3), 2));
    } else {
      // The order's own disposition record and line: position 0, which
      // numeric key fields hold as 0 in their format.
      PutField(dispo, dt, 9, "F");
      PutField(dispo, dt, 11, p.order);
      PutField(dispo, dt, 12, run.Key("0", dt, 12));
      PutField(dispo, dt, 40, run.Key("0", dt, 40));
      if ((st = run.Access("Select", dt, 1, 4, dispo, dIsn)) != dbs::kOk) {
        rc = p.Db(dt, st);
      } else {
        PutField(line, lt, 6, run.Key(FieldText(dispo, dt, 11), lt, 6));
        PutField(line, lt, 7, run.Key(FieldText(dispo, dt, 12), lt, 7));
        PutField(line, lt, 8, run.Key("0", lt, 8));
        if ((st = run.Access("Select", lt, 1, 1, line, lIsn)) != dbs::kOk) {
          rc = p.Db(lt, st);
        } else {
          PutDates(header, ht, {31, 34, 37}, p.start);
          PutDates(header, ht, {38, 41, 44}, p.end);
          PutDates(line, lt, {13, 16, 19}, p.start);
          PutDates(line, lt, {22, 25, 28}, p.end);
          PutField(dispo, dt, 29, p.start);
          PutField(dispo, dt, 31, p.end);
          if ((st = run.Access("Update", ht, 0, 0, header, hIsn)) != dbs::kOk)
            rc = p.Db(ht, st);
          else if ((st = run.Access("Update", dt, 0, 0, dispo, dIsn)) != dbs::kOk)
            rc = p.Db(dt, st);
          else if ((st = run.Access("Update", lt, 0, 0, line, lIsn)) != dbs::kOk)
            rc = p.Db(lt, st);
          else
            run.SetErrorCode("0");
        }
      }
    }
  }
  run.Release({rtype::DISPOSATZ, rtype::FAKOPF, rtype::FAZEILE});
  return rc;
}

// ---------------------------------------------------------------- 950 to 954

namespace {

constexpr long kMain = rtype::BUCHUNGKOPF;

// Opening of the record-166 postings: code and dictionary check, the main
// record read without lock. 0, or the result to return at once.
long OpenMain(Run& run, bool codeOk, long testRt, long testField, SCString& number, SCString& main, bool& dbError) {
  dbError = false;
  const SCString code = run.Attr("postingcode");
  if (!codeOk || DDl(testRt, testField, 1, 0) < 1) return run.Fail(5, "FAG", code);
  number = FormatField(run.appl, Number(run.Attr("usstring1")), kMain, 1);
  main = BlankRecord(kMain);
  PutField(main, kMain, 1, number);
  ULONG isn = 0;
  const ULONG st = DbsSelect(static_cast<long>(run.appl), kMain, 0, 1, main, isn);
  if (st == dbs::kNextDelivered || st == dbs::kNotFound) return run.Fail(1, "PC250", number);
  if (st != dbs::kOk) {
    dbError = true;
    return run.Fail(2, "PC950", feedback::CodeText(kMain), feedback::CodeText(static_cast<long>(st)));
  }
  return 0;
}

long DbFail(Run& run, long rt, ULONG st) {
  return run.Fail(2, "PC950", feedback::CodeText(rt), feedback::CodeText(static_cast<long>(st)));
}

bool Written(ULONG st) { return st == dbs::kOk || st == 42 || st == 44; }

// Sets every record of rt that belongs to the main record to the status.
long PassRecords(Run& run, long rt, const SCString& number, const SCString& status, long flagF, long statusF,
                 long dateF, long timeF, long userF, const SCString& termin, const SCString& user) {
  const long a = static_cast<long>(run.appl);
  SCString rec = BlankRecord(rt);
  PutField(rec, rt, 1, number);
  ULONG isn = 0;
  ULONG st = DbsSelect(a, rt, 0, 1, rec, isn);
  if (st == dbs::kNotFound) return 0;
  if (st != dbs::kOk && st != dbs::kNextDelivered) return DbFail(run, rt, st);
  while (FieldText(rec, rt, 1) == number) {
    if (FieldText(rec, rt, statusF) != FitLeft(status, DDl(rt, statusF))) {
      if ((st = DbsSelect(a, rt, 1, 1, rec, isn)) != dbs::kOk) return DbFail(run, rt, st);
      PutField(rec, rt, flagF, " ");
      PutField(rec, rt, statusF, status);
      PutField(rec, rt, dateF, termin);
      PutField(rec, rt, timeF, "0000");
      PutField(rec, rt, userF, user);
      if (!Written(st = DbsUpdate(a, rt, rec, isn, 0))) return DbFail(run, rt, st);
    }
    st = DbsFetchNext(a, rt, 0, 1, rec, isn);
    if (st == dbs::kEndOfIndex) return 0;
    if (st != dbs::kOk && st != dbs::kOutsideRange) return DbFail(run, rt, st);
  }
  return 0;
}

}  // namespace

long LME_PC950(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString) {
  SCString termin;
  GVterminLesen(appl, termin);
  const SCString user = GlobalText("GV_sbkurz");
  Run run(appl, inst, data,
          {"postingcode", "usstring1", "usstring2", "usstring3", "usstring4", "usnumber1", "usnumber2"});
  const SCString code = run.Attr("postingcode");
  SCString number, main;
  bool dbError = false;
  long rc = OpenMain(run, code == "950" || code == "951", kMain, 30, number, main, dbError);
  if (rc != 0 && !dbError) return rc;
  const long a = static_cast<long>(appl);
  if (rc == 0) {
    const SCString status = code == "951" ? "40" : "30";
    if (CharAt(main, DDp(kMain, 2)) != ' ' || MidPadded(main, DDp(kMain, 3), 2) > status)
      return run.Fail(3, "PC950", number, SCString(1, CharAt(main, DDp(kMain, 2))), MidPadded(main, DDp(kMain, 3), 2));
    ULONG isn = 0;
    ULONG st = DbsSelect(a, kMain, 1, 1, main, isn);
    if (st != dbs::kOk) {
      rc = DbFail(run, kMain, st);
    } else {
      PutField(main, kMain, 3, status);
      if (code == "951") {
        const SCString n1 = TrimBlanks(run.Attr("usnumber1")), n2 = TrimBlanks(run.Attr("usnumber2"));
        const SCString s4 = TrimBlanks(run.Attr("usstring4")), s3 = run.Attr("usstring3");
        if (!n1.IsEmpty()) PutField(main, kMain, 5, FormatField(appl, Number(n1), kMain, 5));
        if (!n2.IsEmpty() && DDp(kMain, 31, 1, 0) > 0) PutField(main, kMain, 31, FormatField(appl, Number(n2), kMain, 31));
        if (!s4.IsEmpty()) PutField(main, kMain, 28, s4);
        PutField(main, kMain, 29, run.Attr("usstring2"));
        SCString date = termin, d, t;
        if (!s3.IsEmpty() && DatumZeitZerlegen(appl, s3, d, t)) date = d;
        PutField(main, kMain, 30, date);
      }
      PutField(main, kMain, 20, termin);
      PutField(main, kMain, 21, "0000");
      PutField(main, kMain, 22, user);
      if (!Written(st = DbsUpdate(a, kMain, main, isn, 0))) {
        rc = DbFail(run, kMain, st);
      } else if ((rc = PassRecords(run, rtype::BUCHUNG168, number, status, 7, 8, 15, 16, 17, termin, user)) == 0) {
        rc = PassRecords(run, rtype::BUCHUNG169, number, status, 11, 12, 16, 17, 18, termin, user);
      }
    }
  }
  run.Release({kMain, rtype::BUCHUNG168, rtype::BUCHUNG169});
  return rc;
}

long LME_PC953(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString) {
  Run run(appl, inst, data, {"postingcode", "usstring1", "usstring2", "usnumber1", "usflag1"});
  const long rt = rtype::BUCHUNGEINTRAG, a = static_cast<long>(appl);
  SCString number, main;
  bool dbError = false;
  if (long rc = OpenMain(run, run.Attr("postingcode") == "953", rt, 5, number, main, dbError)) return rc;
  // The highest entry: the record before the key past every entry.
  SCString rec = BlankRecord(rt);
  PutField(rec, rt, 1, number);
  PutField(rec, rt, 2, FmtQueryUHigh(DDf(rt, 2)));
  ULONG isn = 0;
  long highest = 0;
  ULONG st = DbsSelect(a, rt, 0, 1, rec, isn);
  if (st == dbs::kOk || st == dbs::kNextDelivered) {
    if (FieldText(rec, rt, 1) == number) {
      highest = WholeNumber(FieldText(rec, rt, 2));
    } else {
      st = DbsFetchPrev(a, rt, 0, 1, rec, isn);
      if (st == dbs::kOk || st == dbs::kOutsideRange)
        highest = FieldText(rec, rt, 1) == number ? WholeNumber(FieldText(rec, rt, 2)) : 0;
      else if (st != dbs::kEndOfIndex)
        return DbFail(run, rt, st);
    }
  } else if (st == dbs::kNotFound) {
    // A key past every record: the highest entry may still be the last one.
    st = DbsFetchPrev(a, rt, 0, 1, rec, isn);
    if ((st == dbs::kOk || st == dbs::kOutsideRange) && FieldText(rec, rt, 1) == number)
      highest = WholeNumber(FieldText(rec, rt, 2));
  } else {
    return DbFail(run, rt, st);
  }
  SCString entry = BlankRecord(rt);
  PutField(entry, rt, 1, number);
  EASvcFormatValue rq;
  rq.appl = a;
  rq.lModus = 1;
  rq.dWert = static_cast<double>(highest + 1);
  rq.sFormat = DDf(rt, 2);
  rq.sErgebnis = SCString(22, ' ');
  if (SvcFormatValue(rq) != 0) return run.Fail(4, "PC950", "171", number);
  PutField(entry, rt, 2, FitRight(rq.sErgebnis, DDl(rt, 2)));
  PutField(entry, rt, 3, FormatField(appl, Number(run.Attr("usflag1")), rt, 3));
  PutField(entry, rt, 4, FormatField(appl, Number(run.Attr("usnumber1")), rt, 4));
  PutField(entry, rt, 5, run.Attr("usstring2"));
  st = DbsInsert(a, rt, entry, isn, 0);
  if (st == dbs::kDuplicate) return run.Fail(5, "PC950", "171", number);
  if (!Written(st)) return DbFail(run, rt, st);
  return 0;
}

long LME_PC954(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString) {
  Run run(appl, inst, data,
          {"postingcode", "usstring1", "usstring2", "usnumber1", "usnumber2", "usnumber3", "usnumber4", "usflag1",
           "usflag2"});
  const long rt = rtype::BUCHUNG172, a = static_cast<long>(appl);
  SCString number, main;
  bool dbError = false;
  if (long rc = OpenMain(run, run.Attr("postingcode") == "954", rt, 5, number, main, dbError)) return rc;
  SCString entry = BlankRecord(rt);
  PutField(entry, rt, 1, number);
  const char* sources[] = {"usflag1", "usnumber1", "usnumber2", "usnumber3", "usnumber4", "usflag2"};
  for (long f = 2; f <= 7; ++f) PutField(entry, rt, f, FormatField(appl, Number(run.Attr(sources[f - 2])), rt, f));
  PutField(entry, rt, 8, run.Attr("usstring2"));
  ULONG isn = 0;
  const ULONG st = DbsInsert(a, rt, entry, isn, 0);
  if (st == dbs::kDuplicate) return run.Fail(6, "PC950", "172", number);
  if (!Written(st)) return DbFail(run, rt, st);
  return 0;
}
