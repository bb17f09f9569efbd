// Posting code 201 (LMEZkoArbgang): work reported on a work place becomes a
// finished operation line appended to the production order, with its
// feedback record; the feedback number comes from "NKref1" and the order's
// status and dates move along. Records are written one after the other (no
// transaction); every exit releases the locks on 1, 40, 53 and 65.
#include "feedback.h"
#include "frame/fields.h"
#include "production_orders.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"

using namespace frame::fields;
using namespace hookfn::feedback;
using namespace hookfn::production;

namespace {

class AddedOperation {
 public:
  AddedOperation(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data)
      : appl_(appl), inst_(inst), data_(data) {}

  long Run() {
    ResultGlobals g;
    const SCString rest = GlobalText("GV_rest"), arbzeit = GlobalText("GV_arbzeit"), user = GlobalText("GV_sbkurz");
    SCGlbVarSTRING bukennz;
    bukennz.Use("GV_bukennz", 0);  // bound as the other postings do; not read
    SCString code, orderno, declaration, kind, place, exectime, staff, description;
    {
      PostingDocument doc(g.xmldata.Get());
      code = doc.Attr("postingcode");
      orderno = doc.Attr("orderno");
      declaration = doc.Attr("declarationdate");
      kind = doc.Attr("moptype");
      place = doc.Attr("mopno");
      exectime = doc.Attr("exectime");
      staff = doc.Attr("staffnumber");
      description = doc.Attr("description");
      doc.Close();
    }
    g.refcode = "";
    g.errortext = "";
    SCString postingDate, time, workingDate;
    GVterminLesen(appl_, postingDate);
    if (!declaration.IsEmpty()) DatumZeitZerlegen(appl_, declaration, postingDate, time);
    GVdatumLesen(appl_, workingDate);

    if (code != "201") return fail(g, 2, "ZAG", code);
    order_ = format(Number(orderno), rtype::FAKOPF, 1);

    SCString header = BlankRecord(rtype::FAKOPF);
    PutField(header, rtype::FAKOPF, 1, order_);
    long headerIsn = 0;
    long st = DbsZugriff(appl_, inst_, data_, "Select", rtype::FAKOPF, 1, 1, header, headerIsn);
    if (st == dbs::kNextDelivered || st == dbs::kNotFound) return fail(g, 3, "ZAG", order_);
    if (st != dbs::kOk) return dbFail(g, rtype::FAKOPF, st);
    const char flag = FieldChar1IfDefined(header, rtype::FAKOPF, 2);
    if (flag == 'E') return fail(g, 4, "ZAG", order_);
    const long s = FieldWholeIfDefined(header, rtype::FAKOPF, 3);
    if (flag == 'P' && s >= 30 && s <= 60) return fail(g, 5, "ZAG", order_, FieldText(header, rtype::FAKOPF, 3));
    if (s < 30 || s >= 60) return fail(g, 6, "ZAG", order_, FieldText(header, rtype::FAKOPF, 3));

    // Line 0 of the order.
    SCString lineZero = BlankRecord(rtype::FAZEILE);
    PutField(lineZero, rtype::FAZEILE, 6, order_);
    PutField(lineZero, rtype::FAZEILE, 7, format(0, rtype::FAZEILE, 7));
    long isn = 0;
    // The key's third part is left blank: the line delivered next is line 0
    // when it has the order and position asked for.
    st = SelectByLeadingKey(appl_, inst_, data_, rtype::FAZEILE, 0, 1, lineZero, isn, {6, 7});
    if (st == dbs::kNextDelivered || st == dbs::kNotFound) return fail(g, 3, "ZAG", order_);
    if (st != dbs::kOk) return dbFail(g, rtype::FAZEILE, st);

    const SCString position = NewLinePosition(appl_, inst_, data_, order_, 0, st);
    if (st != 0) return dbFail(g, rtype::FAZEILE, st);

    SCString costs = BlankRecord(rtype::PARAMETER);
    OverwriteAtGrowing(costs, 1, "KOSTEN  ");
    SCString costText(8, ' ');
    if (DbsSelect(static_cast<long>(appl_), rtype::PARAMETER, 0, 1, costs) == dbs::kOk)
      costText = MidPadded(costs, 52, 8);

    SCString centre = BlankRecord(rtype::RESSOURCE);
    PutField(centre, rtype::RESSOURCE, 16, kind);
    PutField(centre, rtype::RESSOURCE, 3, place);
    st = DbsZugriff(appl_, inst_, data_, "Select", rtype::RESSOURCE, 0, 1, centre, isn);
    if (st == dbs::kNextDelivered || st == dbs::kNotFound) return fail(g, 8, "FAG", kind, place, order_);
    if (st != dbs::kOk) return dbFail(g, rtype::RESSOURCE, st);

    // The feedback record.
    const SCString client(CharAt(rest, 66));
    SCString fb = BlankRecord(rtype::RUECKMELDUNG);
    PutField(fb, rtype::RUECKMELDUNG, 1, client);
    PutField(fb, rtype::RUECKMELDUNG, 2, "E");
    const long flags = DDp(rtype::RUECKMELDUNG, 3);
    OverwriteAt(fb, flags + 1, "1110");
    if (FieldChar1IfDefined(centre, rtype::RESSOURCE, 18) == '1') OverwriteAt(fb, flags + 2, "0");
    if (CharAt(rest, 107) == '1') OverwriteAt(fb, flags + 3, "0");
    if (CharAt(rest, 108) == '1') OverwriteAt(fb, flags + 4, "0");
    PutField(fb, rtype::RUECKMELDUNG, 11, MidPadded(workingDate, 1, 6));
    PutField(fb, rtype::RUECKMELDUNG, 15, MidPadded(postingDate, 1, 8));
    for (long f : {90, 91}) PutFieldIfDefined(fb, rtype::RUECKMELDUNG, f, user);

    SCString reference;
    if ((st = DrawReference(appl_, inst_, data_, reference)) != 0)
      return fail(g, 9, "ZAG", order_, CodeText(st));
    PutField(fb, rtype::RUECKMELDUNG, 4, reference);
    const long seqLast = DDp(rtype::RUECKMELDUNG, 5) + DDl(rtype::RUECKMELDUNG, 5) - 1;
    OverwriteAt(fb, seqLast, "0");
    if (ReferenceTaken(appl_, client, reference)) return fail(g, 10, "ZAG", TrimBlanks(reference), order_);

    PutField(fb, rtype::RUECKMELDUNG, 6, order_);
    PutField(fb, rtype::RUECKMELDUNG, 7, position);
    PutFieldIfDefined(fb, rtype::RUECKMELDUNG, 9, FieldTextIfDefined(header, rtype::FAKOPF, 11));
    PutFieldIfDefined(fb, rtype::RUECKMELDUNG, 10, FieldTextIfDefined(header, rtype::FAKOPF, 12));
    for (long f : {17, 40, 48, 55}) OverwriteAtGrowing(fb, DDp(rtype::RUECKMELDUNG, f), "000000000000");
    for (long f : {20, 43, 51, 58}) OverwriteAtGrowing(fb, DDp(rtype::RUECKMELDUNG, f), "999999992400");
    for (long f : {26, 27}) CopyField(appl_, inst_, data_, fb, rtype::RUECKMELDUNG, f, lineZero, rtype::FAZEILE, 49);
    PutWholeNumber(appl_, inst_, data_, fb, rtype::RUECKMELDUNG, 28, 1);
    CopyField(appl_, inst_, data_, fb, rtype::RUECKMELDUNG, 30, lineZero, rtype::FAZEILE, 51);
    CopyField(appl_, inst_, data_, fb, rtype::RUECKMELDUNG, 31, lineZero, rtype::FAZEILE, 52);
    PutFieldIfDefined(fb, rtype::RUECKMELDUNG, 32, SCString(CharAt(arbzeit, 2)));
    PutFieldIfDefined(fb, rtype::RUECKMELDUNG, 34, kind);
    PutFieldIfDefined(fb, rtype::RUECKMELDUNG, 35, place);
    const double hours = Number(exectime);
    for (long f : {36, 37, 46, 47}) PutFieldIfDefined(fb, rtype::RUECKMELDUNG, f, format(hours, rtype::RUECKMELDUNG, f));
    PutFieldIfDefined(fb, rtype::RUECKMELDUNG, 62, staff);
    const SCString centreCost = FieldTextIfDefined(centre, rtype::RESSOURCE, 8);
    PutFieldIfDefined(fb, rtype::RUECKMELDUNG, 71,
                      IsBlank(centreCost) ? FieldTextIfDefined(header, rtype::FAKOPF, 54) : centreCost);
    PutFieldIfDefined(fb, rtype::RUECKMELDUNG, 72, FieldTextIfDefined(header, rtype::FAKOPF, 55));
    const SCString centreText = FieldTextIfDefined(centre, rtype::RESSOURCE, 56);
    PutFieldIfDefined(fb, rtype::RUECKMELDUNG, 73, IsBlank(centreText) ? costText : centreText);
    PutFieldIfDefined(fb, rtype::RUECKMELDUNG, 84, SCString(CharAt(rest, 61)));
    PutFieldIfDefined(fb, rtype::RUECKMELDUNG, 100, "PC201");
    const long fromCentre[][2] = {{102, 12}, {103, 13}, {104, 11}, {105, 17}};
    for (const auto& c : fromCentre)
      CopyField(appl_, inst_, data_, fb, rtype::RUECKMELDUNG, c[0], centre, rtype::RESSOURCE, c[1]);
    long fbIsn = 0;
    st = DbsZugriff(appl_, inst_, data_, "Insert", rtype::RUECKMELDUNG, 0, 1, fb, fbIsn);
    if (st != dbs::kOk) return dbFail(g, rtype::RUECKMELDUNG, st);

    // The finished line, built from the feedback record as stored.
    SCString line = LineFromFeedback(appl_, inst_, data_, client, order_, position, fb);
    PutFieldIfDefined(line, rtype::FAZEILE, 9, FieldTextIfDefined(header, rtype::FAKOPF, 12));
    PutFieldIfDefined(line, rtype::FAZEILE, 68, staff);
    PutFieldIfDefined(line, rtype::FAZEILE, 117, FitLeft(description, 50));
    long lineIsn = 0;
    st = DbsZugriff(appl_, inst_, data_, "Insert", rtype::FAZEILE, 0, 1, line, lineIsn);
    if (st != dbs::kOk) return dbFail(g, rtype::FAZEILE, st);

    // The header follows: status, latest start, fed-back mark.
    bool changed = StepHeaderStatus(header);
    auto stamp = [](const SCString& t) {
      const double v = Number(t);
      return v == 0 ? 999999992400.0 : v;
    };
    const SCString lineStart = MidPadded(line, DDp(rtype::FAZEILE, 31), 12);
    if (HasField(rtype::FAKOPF, 45)) {
      const SCString headerStamp = MidPadded(header, DDp(rtype::FAKOPF, 45), 12);
      if (stamp(lineStart) > stamp(headerStamp)) {
        OverwriteAt(header, DDp(rtype::FAKOPF, 45), lineStart);
        changed = true;
      }
    }
    const long mark = DDp(rtype::FAKOPF, 5) + 5;
    if (WholeNumber(SCString(CharAt(header, mark))) == 0) {
      OverwriteAt(header, mark, "1");
      changed = true;
    }
    if (changed) {
      PutFieldIfDefined(header, rtype::FAKOPF, 9, MidPadded(FieldTextIfDefined(fb, rtype::RUECKMELDUNG, 11), 1, 6));
      st = DbsZugriff(appl_, inst_, data_, "Update", rtype::FAKOPF, 0, 1, header, headerIsn);
      if (st != dbs::kOk) return dbFail(g, rtype::FAKOPF, st);
    }
    return 0;
  }

 private:
  SCString format(double v, long rt, long field) { return FeldwertFormatieren(appl_, inst_, data_, v, rt, field, "", ""); }

  long fail(ResultGlobals& g, long result, const char* area, const SCString& p1, const SCString& p2 = "",
            const SCString& p3 = "") {
    g.errorcode = CodeText(result);
    GeneralError(inst_, result, area, p1, p2, p3);
    return result;
  }
  long dbFail(ResultGlobals& g, long rt, long st) { return fail(g, 1, "ZAG", CodeText(rt), CodeText(st)); }

  unsigned long appl_;
  HookRtInstance& inst_;
  HookRtDataMWI& data_;
  SCString order_;
};

}  // namespace

long LMEZkoArbgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString) {
  const long rc = AddedOperation(appl, inst, data).Run();
  ReleaseLocks(appl, inst, data, {rtype::PARAMETER, rtype::FAKOPF, rtype::FAZEILE, rtype::RUECKMELDUNG});
  return rc;
}
