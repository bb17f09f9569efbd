// Other costs of a production order: an outside cost from a purchase-invoice
// position becomes a finished order line with its feedback record, and the
// order's status moves on.
#include <string>

#include "frame/fields.h"
#include "hookfn/production.h"
#include "production_orders.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/ini.h"

namespace {

using namespace frame::fields;
using namespace hookfn::production;

struct Booking {
  unsigned long appl;
  HookRtInstance& inst;
  HookRtDataMWI& data;
  const std::string& code;
  const std::string& position;
  SCString order;  // as in the position text
  long headerIsn = 0;

  long fail(long rc, const std::string& p1, const std::string& p2 = std::string(), bool second = false) {
    inst.SetGeneralError(rc, "ZAG", p1.c_str(), second ? p2.c_str() : nullptr);
    return rc;
  }
  long dbFail(long rt, long status) { return fail(1, std::to_string(rt), std::to_string(status), true); }

  SCString positionText(long at, long len) const { return MidPadded(position, at, len); }

  long run();
};

long Booking::run() {
  order = positionText(1, DDl(rtype::FAKOPF, 1));
  const std::string orderNo = TrimBlanks(order).str();

  // The order header, locked for the status change at the end.
  SCString header = BlankRecord(rtype::FAKOPF);
  PutFieldIfDefined(header, rtype::FAKOPF, 1, order);
  long st = DbsZugriff(appl, inst, data, "Select", rtype::FAKOPF, 1, 1, header, headerIsn);
  if (st == dbs::kNextDelivered || st == dbs::kNotFound) return fail(3, orderNo);
  if (st != dbs::kOk) return dbFail(rtype::FAKOPF, st);
  if (FieldTextIfDefined(header, rtype::FAKOPF, 2) == "E") return fail(4, orderNo);
  long status = static_cast<long>(Number(MidPadded(FieldTextIfDefined(header, rtype::FAKOPF, 3), 1, 2)));
  if (status < 30 || status > 59)
    return fail(6, orderNo, TrimBlanksRight(FieldTextIfDefined(header, rtype::FAKOPF, 3)).str(), true);

  // The order must have lines.
  SCString probe = BlankRecord(rtype::FAZEILE);
  PutFieldIfDefined(probe, rtype::FAZEILE, 6, order);
  const SCString lineOrder = FieldTextIfDefined(probe, rtype::FAZEILE, 6);
  PutFieldIfDefined(probe, rtype::FAZEILE, 7, FeldwertFormatieren(appl, inst, data, 0, rtype::FAZEILE, 7, "", ""));
  long isn = 0;
  st = DbsZugriff(appl, inst, data, "Select", rtype::FAZEILE, 0, 1, probe, isn);
  if (st == dbs::kNotFound || (st == dbs::kNextDelivered && FieldTextIfDefined(probe, rtype::FAZEILE, 6) != lineOrder))
    return fail(3, orderNo);
  if (st != dbs::kOk && st != dbs::kNextDelivered) return dbFail(rtype::FAZEILE, st);

  // Cost text of the feedback record.
  SCString costs = BlankRecord(rtype::PARAMETER);
  OverwriteAtGrowing(costs, 1, "KOSTEN  ");
  SCString costText(8, ' ');
  if (DbsSelect(static_cast<long>(appl), rtype::PARAMETER, 0, 1, costs) == dbs::kOk) costText = MidPadded(costs, 52, 8);

  // The position behind the order's last line.
  const SCString lineText = NewLinePosition(appl, inst, data, order, 1, st);
  if (st != 0) return dbFail(rtype::FAZEILE, st);

  // Next reference number.
  SCString reference;
  if ((st = DrawReference(appl, inst, data, reference)) != 0) return fail(9, orderNo, std::to_string(st), true);
  const SCString client(CharAt(GlobalTextNoCreate("GV_rest"), 66));
  const long seqLast = DDp(rtype::RUECKMELDUNG, 5) + DDl(rtype::RUECKMELDUNG, 5) - 1;
  if (ReferenceTaken(appl, client, reference)) return fail(10, TrimBlanks(reference).str(), orderNo, true);

  // The feedback record carrying the cost.
  SCString datum, termin, user;
  GVdatumLesen(appl, datum);
  GVterminLesen(appl, termin);
  GVsbkurzLesen(appl, user);
  SCString fb = BlankRecord(rtype::RUECKMELDUNG);
  PutFieldIfDefined(fb, rtype::RUECKMELDUNG, 1, client);
  PutFieldIfDefined(fb, rtype::RUECKMELDUNG, 2, "E");
  const long flags = DDp(rtype::RUECKMELDUNG, 3);
  OverwriteAtGrowing(fb, flags + 1, "1110");
  if (CharAt(GlobalTextNoCreate("GV_rest"), 107) == '1') OverwriteAtGrowing(fb, flags + 3, "0");
  if (CharAt(GlobalTextNoCreate("GV_rest"), 108) == '1') OverwriteAtGrowing(fb, flags + 4, "0");
  PutFieldIfDefined(fb, rtype::RUECKMELDUNG, 4, reference);
  OverwriteAtGrowing(fb, seqLast, "0");
  PutFieldIfDefined(fb, rtype::RUECKMELDUNG, 6, order);
  PutFieldIfDefined(fb, rtype::RUECKMELDUNG, 7, lineText);
  PutFieldIfDefined(fb, rtype::RUECKMELDUNG, 9, FieldTextIfDefined(header, rtype::FAKOPF, 11));
  PutFieldIfDefined(fb, rtype::RUECKMELDUNG, 10, positionText(210, DDl(rtype::RUECKMELDUNG, 10)));
  PutFieldIfDefined(fb, rtype::RUECKMELDUNG, 29, positionText(66, DDl(rtype::RUECKMELDUNG, 29)));
  PutFieldIfDefined(fb, rtype::RUECKMELDUNG, 30, positionText(161, DDl(rtype::RUECKMELDUNG, 30)));
  PutFieldIfDefined(fb, rtype::RUECKMELDUNG, 11, MidPadded(datum, 1, 6));
  PutFieldIfDefined(fb, rtype::RUECKMELDUNG, 15, MidPadded(termin, 1, 8));
  for (long f : {17, 20, 40, 43, 48, 51, 55, 58}) {
    long len = DDl(rtype::RUECKMELDUNG, f, 1);
    if (len > 0) PutFieldIfDefined(fb, rtype::RUECKMELDUNG, f, SCString(static_cast<size_t>(len), '0'));
  }
  PutFieldIfDefined(fb, rtype::RUECKMELDUNG, 71, FieldTextIfDefined(header, rtype::FAKOPF, 54));
  PutFieldIfDefined(fb, rtype::RUECKMELDUNG, 72, FieldTextIfDefined(header, rtype::FAKOPF, 55));
  PutFieldIfDefined(fb, rtype::RUECKMELDUNG, 73, costText);
  for (long f : {76, 90, 91}) PutFieldIfDefined(fb, rtype::RUECKMELDUNG, f, user);
  PutFieldIfDefined(fb, rtype::RUECKMELDUNG, 100, code);
  long fbIsn = 0;
  st = DbsZugriff(appl, inst, data, "Insert", rtype::RUECKMELDUNG, 0, 1, fb, fbIsn);
  if (st != dbs::kOk) return dbFail(rtype::RUECKMELDUNG, st);

  // The finished line of the cost.
  SCString line = LineFromFeedback(appl, inst, data, client, order, lineText, fb);
  CopyField(appl, inst, data, line, rtype::FAZEILE, 9, fb, rtype::RUECKMELDUNG, 10);
  CopyField(appl, inst, data, line, rtype::FAZEILE, 119, fb, rtype::RUECKMELDUNG, 29);
  PutFieldIfDefined(line, rtype::FAZEILE, 86, positionText(235, DDl(rtype::FAZEILE, 86)));
  PutFieldIfDefined(line, rtype::FAZEILE, 117, positionText(16, 50));
  long docSize = 0;
  DbsDDQueryField(rtype::EINGANGSRECHNUNG, 13, nullptr, nullptr, &docSize);
  PutFieldIfDefined(line, rtype::FAZEILE, 135,
                    positionText(docSize == 40 ? 280 : 250, DDl(rtype::EINGANGSRECHNUNG, 13)));
  PutFieldIfDefined(line, rtype::FAZEILE, 166, positionText(186, DDl(rtype::EINGANGSRECHNUNG, 12)));
  PutFieldIfDefined(line, rtype::FAZEILE, 167, positionText(270, DDl(rtype::EINGANGSRECHNUNG, 14)));
  long target = 0;
  if (inst.GetIni(target, "PRDFBK", "FeldLB-ZM") == 0 && target > 0 && HasField(rtype::FAZEILE, target))
    PutFieldIfDefined(line, rtype::FAZEILE, target, positionText(81, DDl(rtype::FAZEILE, target)));
  long lineIsn = 0;
  st = DbsZugriff(appl, inst, data, "Insert", rtype::FAZEILE, 0, 1, line, lineIsn);
  if (st != dbs::kOk) return dbFail(rtype::FAZEILE, st);

  // The order's status moves on.
  const bool changed = StepHeaderStatus(header);
  if (changed) {
    PutFieldIfDefined(header, rtype::FAKOPF, 9, MidPadded(FieldTextIfDefined(fb, rtype::RUECKMELDUNG, 11), 1, 6));
    st = DbsZugriff(appl, inst, data, "Update", rtype::FAKOPF, 0, 1, header, headerIsn);
    if (st != dbs::kOk) return dbFail(rtype::FAKOPF, st);
  }
  return 0;
}

}  // namespace

long SonstKostFST(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString code, SCString position,
                  long&) {
  Booking b{appl, inst, data, code.str(), position.str(), {}, 0};
  long rc = b.run();
  for (long rt : {rtype::PARAMETER, rtype::FAKOPF, rtype::FAZEILE, rtype::RUECKMELDUNG})
    SatzEntsperren(appl, inst, data, rt, 3, 0);
  return rc;
}
