// Posting code 915 (UpdateFaStatLS): a production order in status 30 to 49
// is released with status 40: its open lines that qualify get status 40 (or
// only their flag), the disposition records of the lines of two kinds get
// status 40, the header last. Record calls go to the store directly; every
// unexpected status is shown and answered with result 4. Lines and
// dispositions are written as the walk reaches them (no transaction).
#include <utility>

#include "feedback.h"
#include "frame/fields.h"
#include "runlib/svc.h"

using namespace frame::fields;
using namespace hookfn::feedback;

namespace {

class StatusPosting {
 public:
  StatusPosting(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data)
      : appl_(appl), a_(static_cast<long>(appl)), inst_(inst), data_(data) {}

  long Run() {
    ResultGlobals g;
    g.errortext = " ";
    const SCString bukennz = GlobalText("GV_bukennz"), rest = GlobalText("GV_rest");
    SCGlbVarSTRING abfrtab;
    abfrtab.Use("GV_abfrtab", 0);  // bound as every posting of this kind does; not read
    SCString code, orderno;
    {
      PostingDocument doc(g.xmldata.Get());
      code = doc.Attr("postingcode");
      orderno = doc.Attr("orderno");
      doc.Close();
    }
    code_ = code;
    if (WholeNumber(code) != 915) return fail(g, 3, code);
    order_ = FeldwertFormatieren(appl_, inst_, data_, Number(orderno), rtype::DISPOSATZ, 11, "", "");
    const SCString orderShown = TrimBlanks(order_);

    // The header, checked before anything is locked.
    SCString header = BlankRecord(rtype::FAKOPF);
    PutField(header, rtype::FAKOPF, 1, order_);
    ULONG headerIsn = 0;
    ULONG st = DbsSelect(a_, rtype::FAKOPF, 0, 1, header, headerIsn);
    if (st == dbs::kNextDelivered || st == dbs::kNotFound) return fail(g, 5, code, orderShown);
    if (st != dbs::kOk) return dbError(g, rtype::FAKOPF, st);
    switch (FieldChar1IfDefined(header, rtype::FAKOPF, 2)) {
      case ' ': break;
      case 'E': return fail(g, 6, code, orderShown);
      case 'P': return fail(g, 7, code, orderShown);
      default: return fail(g, 8, code, orderShown);
    }
    const double status = FieldNumber(header, rtype::FAKOPF, 3);
    if (status < 30 || status > 49) return fail(g, 9, code, orderShown, FieldText(header, rtype::FAKOPF, 3));
    if ((st = DbsLockSelected(a_, rtype::FAKOPF, 1, 1, header, headerIsn)) != dbs::kOk)
      return dbError(g, rtype::FAKOPF, st, true);

    // The lines of the order, in index 1 from the order number.
    SCString line = BlankRecord(rtype::FAZEILE);
    PutField(line, rtype::FAZEILE, 6, order_);
    ULONG lineIsn = 0;
    st = DbsSelect(a_, rtype::FAZEILE, 0, 1, line, lineIsn);
    if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound) return dbError(g, rtype::FAZEILE, st, true);
    const char kindOwn = CharAt(rest, 59), kindLine = CharAt(rest, 60), kindFlagOnly = CharAt(rest, 62);
    while (st != dbs::kEndOfIndex && st != dbs::kNotFound && FieldText(line, rtype::FAZEILE, 6) == order_) {
      const ULONG remembered = lineIsn;
      const char kind = FieldChar1IfDefined(line, rtype::FAZEILE, 1);
      const double lineStatus = FieldNumber(line, rtype::FAZEILE, 3);
      const bool open = FieldChar1IfDefined(line, rtype::FAZEILE, 2) == ' ';
      const bool qualifies = open && ((kind == kindFlagOnly && FieldChar1IfDefined(line, rtype::FAZEILE, 5) != '1') ||
                                      (lineStatus >= 30 && lineStatus <= 49));
      if (qualifies) {
        if ((st = DbsLockSelected(a_, rtype::FAZEILE, 1, 1, line, lineIsn)) != dbs::kOk)
          return dbError(g, rtype::FAZEILE, st, true);
        if (kind != kindFlagOnly) {
          PutField(line, rtype::FAZEILE, 3, "40");
          PutField(line, rtype::FAZEILE, 4, "40");
        }
        OverwriteFieldStartIfDefined(line, rtype::FAZEILE, 5, "1");
        st = DbsUpdate(a_, rtype::FAZEILE, line, lineIsn, 0);
        if (!written(st)) return dbError(g, rtype::FAZEILE, st, true);
        if (kind == kindOwn || kind == kindLine) {
          const char dispoKind = CharAt(bukennz, kind == kindOwn ? 13 : 14);
          if (long r = markDisposition(g, dispoKind, line)) return r;
        }
      }
      // Back on the line by its number, then on to the next.
      st = DbsSelectISN(a_, rtype::FAZEILE, 0, 1, line, remembered);
      if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound) return dbError(g, rtype::FAZEILE, st, true);
      st = DbsFetchNext(a_, rtype::FAZEILE, 0, 1, line, lineIsn);
      if (st != dbs::kOk && st != dbs::kEndOfIndex && st != dbs::kOutsideRange)
        return dbError(g, rtype::FAZEILE, st, true);
    }

    PutField(header, rtype::FAKOPF, 3, "40");
    PutField(header, rtype::FAKOPF, 4, "40");
    OverwriteFieldStartIfDefined(header, rtype::FAKOPF, 5, "1");
    st = DbsUpdate(a_, rtype::FAKOPF, header, headerIsn, 0);
    if (!written(st)) return dbError(g, rtype::FAKOPF, st, true);
    FaSaetzeEntsperren(appl_, inst_, data_, 0, 0, 0);
    return 0;
  }

 private:
  static bool written(ULONG st) { return st == dbs::kOk || st == 42 || st == 44; }

  // The disposition record of a line gets status 40. One that does not
  // exist is left out: a select without an exact hit delivers the next
  // record, which belongs to another line and is never touched.
  long markDisposition(ResultGlobals& g, char dispoKind, const SCString& line) {
    SCString dispo = BlankRecord(rtype::DISPOSATZ);
    PutField(dispo, rtype::DISPOSATZ, 9, SCString(dispoKind));
    PutField(dispo, rtype::DISPOSATZ, 11, order_);
    for (auto [to, from] : {std::pair{12L, 7L}, std::pair{40L, 8L}})
      PutField(dispo, rtype::DISPOSATZ, to,
               FeldwertFormatieren(appl_, inst_, data_, FieldNumber(line, rtype::FAZEILE, from), rtype::DISPOSATZ, to,
                                   "", ""));
    ULONG isn = 0;
    ULONG st = DbsSelect(a_, rtype::DISPOSATZ, 0, 4, dispo, isn);
    if (st == dbs::kNextDelivered || st == dbs::kNotFound) return 0;
    if (st != dbs::kOk) return dbError(g, rtype::DISPOSATZ, st, true);
    if ((st = DbsLockSelected(a_, rtype::DISPOSATZ, 1, 4, dispo, isn)) != dbs::kOk)
      return dbError(g, rtype::DISPOSATZ, st, true);
    PutField(dispo, rtype::DISPOSATZ, 2, "40");
    st = DbsUpdate(a_, rtype::DISPOSATZ, dispo, isn, 0);
    return written(st) ? 0 : dbError(g, rtype::DISPOSATZ, st, true);
  }

  long fail(ResultGlobals& g, long result, const SCString& p1, const SCString& p2 = "", const SCString& p3 = "") {
    g.errorcode = CodeText(result);
    GeneralError(inst_, result, "ULA", p1, p2, p3);
    return result;
  }

  long dbError(ResultGlobals& g, long rt, ULONG st, bool locked = false) {
    SvcSysError(a_, static_cast<long>(st));
    if (locked) ReleaseLocks(appl_, inst_, data_, {rtype::FAKOPF, rtype::FAZEILE, rtype::DISPOSATZ});
    return fail(g, 4, CodeText(rt), CodeText(static_cast<long>(st)));
  }

  unsigned long appl_;
  long a_;
  HookRtInstance& inst_;
  HookRtDataMWI& data_;
  SCString code_, order_;
};

}  // namespace

long UpdateFaStatLS(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString) {
  return StatusPosting(appl, inst, data).Run();
}
