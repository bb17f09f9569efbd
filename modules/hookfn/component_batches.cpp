// Posting code 189 (LME_CST_R): a component batch built into a serial number
// of an order's product. The order line (directly or through an operation),
// the product, the serial number and the component batch are checked, both
// quantities converted into the units the records keep, and the quantities
// added to the link record of serial number, batch and order line, or a new
// link record created. Key 1 of the link records (serial number and batch)
// admits one record per serial number and component batch.
#include <string>

#include "frame/fields.h"
#include "posting_codes.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/fmt.h"

using namespace frame::fields;
using namespace hookfn::postings;
namespace feedback = hookfn::feedback;

namespace {

constexpr long kLink = rtype::CHARGENSTRUKTUR;
// The unit of an order line (its field 48; 49 is the line's factor).
constexpr long kLineUnit = 48;

SCString Upper(const SCString& s) { return UpperAscii(s); }

// The component quantity of a link record: its field is a text field, the
// quantity stands in it right-aligned with three decimals.
SCString ComponentQuantity(double v) {
  SCString out;
  rt::FormatValue(v, "N5.3 ", 1, out);
  return FitRight(out, DDl(kLink, 8));
}

}  // namespace

long LME_CST_R(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString) {
  const SCString sbkurz = GlobalText("GV_sbkurz"), bukennz = GlobalText("GV_bukennz"), rest = GlobalText("GV_rest");
  Run run(appl, inst, data,
          {"postingcode", "orderno", "posno", "usstring1", "usstring2", "usstring3", "serialno", "usnumber1",
           "usstring4", "itemno", "batchno", "bookquantity", "quantityunit", "clientname", "declarationdate"});
  const char* area = "CSTR";
  SCString user = run.Attr("clientname");
  user = user.IsEmpty() ? sbkurz : FitLeft(user, DDl(kLink, 23));
  SCString date;
  GVterminLesen(appl, date);
  if (!IsBlank(run.Attr("declarationdate"))) {
    SCString d, t;
    if (DatumZeitZerlegen(appl, run.Attr("declarationdate"), d, t)) date = d;
  }
  double componentQty = Number(run.Attr("bookquantity")), productQty = Number(run.Attr("usnumber1"));
  const SCString product = run.Attr("usstring3"), serial = run.Attr("serialno");
  const SCString component = run.Attr("itemno"), batch = run.Attr("batchno");

  auto body = [&]() -> long {
    const SCString code = run.Attr("postingcode");
    if (code != "189") return run.Fail(2, area, code);
    auto dbError = [&](long rt, long st) { return run.Fail(1, area, feedback::CodeText(rt), feedback::CodeText(st)); };
    SCString order, pos, sub;
    long isn = 0, st = 0;
    if (run.Attr("posno").IsEmpty()) {
      // The order number as the header keeps it (the link record holds it as text).
      order = run.Key(run.Attr("orderno"), rtype::FAKOPF, 1);
      pos = run.Key(run.Attr("usstring1"), kLink, 13);
      sub = FitRight(TrimBlanks(run.Attr("usstring2")), DDl(kLink, 14));
    } else {
      const long ot = rtype::RUECKMELDUNG;
      const SCString opNo = run.Key(run.Attr("posno"), ot, 4);
      SCString op = BlankRecord(ot);
      PutField(op, ot, 1, SCString(1, CharAt(rest, 60)));
      PutField(op, ot, 4, opNo);
      OverwriteAt(op, DDp(ot, 5) + DDl(ot, 5) - 1, "0");
      st = run.Access("Select", ot, 0, 1, op, isn);
      if (st == dbs::kNextDelivered || st == dbs::kNotFound) return run.Fail(5, area, opNo);
      if (st != dbs::kOk) return dbError(ot, st);
      order = FieldText(op, ot, 6);
      pos = FieldText(op, ot, 7);
      sub = FieldText(op, ot, 8);
    }
    // Header and line: the numbers in their own records' formats.
    const long ht = rtype::FAKOPF, lt = rtype::FAZEILE;
    SCString header = BlankRecord(ht);
    PutField(header, ht, 1, run.Key(order, ht, 1));
    st = run.Access("Select", ht, 0, 1, header, isn);
    if (st == dbs::kNextDelivered || st == dbs::kNotFound) return run.Fail(3, area, order);
    if (st != dbs::kOk) return dbError(ht, st);
    SCString line = BlankRecord(lt);
    PutField(line, lt, 6, run.Key(order, lt, 6));
    PutField(line, lt, 7, run.Key(pos, lt, 7));
    PutField(line, lt, 8, run.Key(sub, lt, 8));
    st = run.Access("Select", lt, 0, 1, line, isn);
    if (st == dbs::kNextDelivered || st == dbs::kNotFound) return run.Fail(4, area, order, pos, sub);
    if (st != dbs::kOk) return dbError(lt, st);
    if (CharAt(line, DDp(lt, 1)) != CharAt(rest, 60)) return run.Fail(6, area, order, pos, sub);
    const SCString orderPart = TrimBlanksRight(FieldText(header, ht, 18));
    if (orderPart != product) return run.Fail(7, area, product, orderPart);
    const SCString linePart = TrimBlanksRight(FieldText(line, lt, 51));
    if (linePart != component) return run.Fail(8, area, component, linePart);
    const long pt = rtype::TEILESTAMM;
    SCString part = BlankRecord(pt);
    PutField(part, pt, 3, FieldText(header, ht, 18));
    st = run.Access("Select", pt, 0, 1, part, isn);
    if (st == dbs::kNextDelivered || st == dbs::kNotFound) return run.Fail(11, area, FieldText(header, ht, 18));
    if (st != dbs::kOk) return dbError(pt, st);

    // quantity from unit `from` into unit `to` of partNo; false: no conversion.
    const long ut = rtype::EINHEITUMR;
    auto convert = [&](double& qty, const SCString& held, const SCString& other, const SCString& partNo, bool divide,
                       long& rc) -> bool {
      if (Upper(TrimBlanks(held)) == Upper(TrimBlanks(other))) return true;
      SCString conv = BlankRecord(ut);
      PutField(conv, ut, 1, Upper(held));
      PutField(conv, ut, 2, Upper(other));
      PutField(conv, ut, 3, FitLeft(partNo, DDl(pt, 3)));
      long cIsn = 0;
      const long s = run.Access("Select", ut, 0, 1, conv, cIsn);
      if (s == dbs::kNextDelivered || s == dbs::kNotFound) {
        rc = run.Fail(10, area, partNo, other, held);
        return false;
      }
      if (s != dbs::kOk) {
        rc = dbError(ut, s);
        return false;
      }
      double num = FieldNumber(conv, ut, 4), den = FieldNumber(conv, ut, 5);
      if (num == 0) num = 1;
      if (den == 0) den = 1;
      qty = divide ? qty * den / num : qty * num / den;
      return true;
    };
    long rc = 0;
    const SCString productUnit = FieldText(part, pt, 13), lineUnit = FieldText(line, lt, kLineUnit);
    const SCString productPostUnit =
        FitLeft(run.Attr("usstring4").IsEmpty() ? productUnit : run.Attr("usstring4"), DDl(ut, 1));
    if (!convert(productQty, productUnit, productPostUnit, product, false, rc)) return rc;
    const SCString componentPostUnit =
        FitLeft(run.Attr("quantityunit").IsEmpty() ? lineUnit : run.Attr("quantityunit"), DDl(ut, 1));
    if (!convert(componentQty, lineUnit, componentPostUnit, component, false, rc)) return rc;

    const long ct = rtype::CHARGE;
    for (const auto& [p, number] : {std::pair{product, serial}, std::pair{component, batch}}) {
      SCString ch = BlankRecord(ct);
      PutField(ch, ct, 2, p);
      PutField(ch, ct, 4, number);
      long cIsn = 0;
      st = run.Access("Select", ct, 0, 4, ch, cIsn);
      const bool found = (st == dbs::kOk || st == dbs::kNextDelivered) &&
                         TrimBlanksRight(FieldText(ch, ct, 2)) == TrimBlanksRight(FitLeft(p, DDl(ct, 2))) &&
                         TrimBlanksRight(FieldText(ch, ct, 4)) == TrimBlanksRight(FitLeft(number, DDl(ct, 4)));
      if (!found && st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound) return dbError(ct, st);
      if (!found) return run.Fail(9, area, p, number);
    }

    // The link record of this serial number, batch and order line: every
    // record of serial number and batch is looked at, so a repeated posting
    // for a second order line finds its own record.
    const char mark = CharAt(bukennz, 14);
    const SCString lOrder = FitLeft(TrimBlanks(order), DDl(kLink, 12)), lPos = run.Key(pos, kLink, 13);
    const SCString lSub = FitLeft(sub, DDl(kLink, 14));
    SCString link = BlankRecord(kLink);
    PutField(link, kLink, 2, product);
    PutField(link, kLink, 3, serial);
    PutField(link, kLink, 6, component);
    PutField(link, kLink, 7, batch);
    const SCString wanted = link;
    long linkIsn = 0;
    bool exists = false;
    st = run.Access("Select", kLink, 0, 1, link, linkIsn);
    while (st == dbs::kOk || st == dbs::kNextDelivered) {
      bool same = true;
      for (long f : {2L, 3L, 6L, 7L}) same = same && FieldText(link, kLink, f) == FieldText(wanted, kLink, f);
      if (!same) break;
      if (CharAt(link, DDp(kLink, 11)) == mark && FieldText(link, kLink, 12) == lOrder &&
          FieldText(link, kLink, 13) == lPos && FieldText(link, kLink, 14) == lSub) {
        exists = true;
        break;
      }
      st = run.Access("Next", kLink, 0, 1, link, linkIsn);
    }
    if (!exists && st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound && st != dbs::kEndOfIndex)
      return dbError(kLink, st);
    if (exists) {
      if ((st = run.Access("SelectISN", kLink, 1, 1, link, linkIsn)) != dbs::kOk) return dbError(kLink, st);
      if (!convert(productQty, productUnit, FieldText(link, kLink, 5), product, true, rc)) return rc;
      if (!convert(componentQty, lineUnit, FieldText(link, kLink, 9), component, true, rc)) return rc;
      PutField(link, kLink, 4,
               FeldwertFormatieren(appl, inst, data, FieldNumber(link, kLink, 4) + productQty, kLink, 4, "", ""));
      PutField(link, kLink, 8, ComponentQuantity(FieldNumber(link, kLink, 8) + componentQty));
      PutField(link, kLink, 20, date);
      PutField(link, kLink, 22, user);
      if ((st = run.Access("Update", kLink, 0, 0, link, linkIsn)) != dbs::kOk) return dbError(kLink, st);
      return 0;
    }
    link = wanted;
    PutField(link, kLink, 4, FeldwertFormatieren(appl, inst, data, productQty, kLink, 4, "", ""));
    PutField(link, kLink, 5, productUnit);
    PutField(link, kLink, 8, ComponentQuantity(componentQty));
    PutField(link, kLink, 9, lineUnit);
    PutField(link, kLink, 11, SCString(1, mark));
    PutField(link, kLink, 12, lOrder);
    PutField(link, kLink, 13, lPos);
    PutField(link, kLink, 14, lSub);
    PutField(link, kLink, 20, date);
    PutField(link, kLink, 21, date);
    PutField(link, kLink, 22, user);
    PutField(link, kLink, 23, user);
    PutField(link, kLink, 41, "31M-CSTR");
    long newIsn = 0;
    if ((st = run.Access("Insert", kLink, 0, 1, link, newIsn)) != dbs::kOk) return dbError(kLink, st);
    return 0;
  };
  const long rc = body();
  run.Release({kLink});
  return rc;
}
