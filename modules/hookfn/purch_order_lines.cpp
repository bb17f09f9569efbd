// Surcharge and discount lines and contract roll-ups of the purchase-order
// header update: each line is valued afresh from its base (current position
// or document totals) and rewritten when its text changed; the call-offs of
// a contract position are rolled up into the contract position and its
// disposition record.
#include "euro/euro.h"
#include "frame/fields.h"
#include "purch_order_internal.h"
#include "runlib/b2c.h"
#include "runlib/dd.h"

namespace hookfn::purch {

using namespace frame::fields;

namespace {

// Formats value into field `field` of the record text (through the field's
// format, message key on overflow) and returns the value read back.
double putFormatted(HeaderRun& r, SCString& rec, long rt, long field, double value, const char* key,
                    const char* param = "") {
  SCString t = FeldwertFormatieren(r.appl, r.inst, r.data, value, rt, field, key, param);
  PutFieldIfDefined(rec, rt, field, t);
  return _iSCB2C::VAL(t);
}

double toLocal(HeaderRun& r, const SCString& line, double amount) {
  double result = amount;
  EUR_Waeh(static_cast<long>(r.appl), FieldTextIfDefined(line, rtype::ZUSCHLAG, 36), r.lwkz,
           FieldNumberIfDefined(line, rtype::ZUSCHLAG, 37), amount, 1, result);
  return result;
}

// Base of a line by its base code.
double lineBase(HeaderRun& r, SCString& line, bool positionLine, long code, long kind) {
  if (!positionLine) {
    switch (code) {
      case 1: return r.T56;
      case 2: return r.T88;
      case 3: return r.T89;
      case 4: return r.T90;
      case 10: return r.T59;
      case 11: return r.T91;
      case 12: return r.T92;
      case 13: return r.T93;
      default: return 0;
    }
  }
  switch (code) {
    case 1: return r.curValue + (FieldTextIfDefined(line, rtype::ZUSCHLAG, 20) == "1" ? r.posSurchargeSum : 0);
    case 6:
    case 7:
      if (IsNumericField(rtype::ZUSCHLAG, 64))
        putFormatted(r, line, rtype::ZUSCHLAG, 64, FieldNumberIfDefined(r.curPos, rtype::BESTELLPOS, 57), "");
      else
        PutFieldIfDefined(line, rtype::ZUSCHLAG, 64, FieldTextIfDefined(r.curPos, rtype::BESTELLPOS, 57));
      if (IsNumericField(rtype::ZUSCHLAG, 65))
        putFormatted(r, line, rtype::ZUSCHLAG, 65, FieldNumberIfDefined(r.curPos, rtype::BESTELLPOS, 76), "");
      else
        PutFieldIfDefined(line, rtype::ZUSCHLAG, 65, FieldTextIfDefined(r.curPos, rtype::BESTELLPOS, 76));
      return code == 6 ? r.curFirstPrice : r.curSecondPrice;
    case 10: return r.cur63;
    case 11: return r.cur6364;
    case 13:
    case 16: return r.curQty;
    case 15: {
      if (kind != 2) return r.curValue;
      double b = FieldNumberIfDefined(line, rtype::ZUSCHLAG, 62) * 1000;
      double f63 = FieldNumberIfDefined(line, rtype::ZUSCHLAG, 63);
      if (f63 != 0) b /= f63;
      if (DDl(rtype::ZUSCHLAG, 66, 1) > 0) {
        double f66 = FieldNumberIfDefined(line, rtype::ZUSCHLAG, 66);
        if (f66 != 0) b *= f66;
      }
      b *= r.curQty;
      if (r.curDispo34 != 0) b *= r.curDispo34;
      return b;
    }
    default: return 0;
  }
}

// Kind 1 of codes 6 and 7 on a position line: the value is what the reduced
// price takes off the position value (code 6) or the gross value (code 7).
double reducedPriceValue(HeaderRun& r, const SCString& line, long code, double base, double rate) {
  double reduction = rate * base / 100;
  SCString scratch = BlankRecord(rtype::BESTELLPOS);
  double price = putFormatted(r, scratch, rtype::BESTELLPOS, 58, base - reduction, "F731010", "D107F58");
  double f77 = FieldNumberIfDefined(r.curPos, rtype::BESTELLPOS, 77);
  price /= f77 == 0 ? 1 : f77;
  double q = r.curQty * (r.curDispo34 == 0 ? 1 : r.curDispo34);
  double div = FieldNumberIfDefined(line, rtype::ZUSCHLAG, 64);
  if (div == 0) div = 1;
  r.divisor = div;
  double newValue = putFormatted(r, scratch, rtype::BESTELLPOS, 60, q * price / div, "F731010", "D107F60");
  return (code == 6 ? r.curValue : r.curGross) - newValue;
}

void rewriteLine(HeaderRun& r, SCString& line, const SCString& before) {
  if (line == before) return;
  SCString read = line;
  long isn = 0;
  long st = DbsZugriff(r.appl, r.inst, r.data, "Select", rtype::ZUSCHLAG, 2, 1, read, isn);
  if (st != dbs::kOk) {
    MeldungAnzeigen(r.appl, r.inst, r.data, "F731008", "110", FieldPair(line, rtype::ZUSCHLAG, 3, 5), 0);
    SatzEntsperren(r.appl, r.inst, r.data, rtype::ZUSCHLAG, 1, isn);
    return;
  }
  PutFieldIfDefined(line, rtype::ZUSCHLAG, 46, MidClipped(r.termin, 1, 8));
  PutFieldIfDefined(line, rtype::ZUSCHLAG, 48, r.data.Benutzer());
  st = DbsZugriff(r.appl, r.inst, r.data, "Update", rtype::ZUSCHLAG, 2, 1, line, isn);
  SatzEntsperren(r.appl, r.inst, r.data, rtype::ZUSCHLAG, 1, isn);
  if (st != dbs::kOk) return;
  ++r.rewritten;
  if (r.data.SatzlisteAktiv == 1 && r.data.Satzliste && r.listPos >= 0 && r.data.Satzliste[r.listPos])
    r.data.Satzliste[r.listPos]->Text3 = line;
}

}  // namespace

void ValueSurchargeLine(HeaderRun& r, SCString& line) {
  long code = FieldWholeIfDefined(line, rtype::ZUSCHLAG, 19);
  if (DDFeldVorhanden(rtype::ZUSCHLAG, 67) && code == 15 && FieldTextIfDefined(line, rtype::ZUSCHLAG, 67) == "1")
    return;
  SCString before = line;
  SCString level = FieldTextIfDefined(line, rtype::ZUSCHLAG, 4);
  bool positionLine = level == "5";
  bool closingLine = !level.IsEmpty() && level[0] == '9';
  long kind = FieldWholeIfDefined(line, rtype::ZUSCHLAG, 18);

  double base = lineBase(r, line, positionLine, code, kind);
  if (code != 5 && code != 14) putFormatted(r, line, rtype::ZUSCHLAG, 25, base, "F731075");
  base = FieldNumberIfDefined(line, rtype::ZUSCHLAG, 25);
  double rate = FieldNumberIfDefined(line, rtype::ZUSCHLAG, 26);
  if (DDl(rtype::ZUSCHLAG, 65, 1) > 1) r.divisor = FieldNumberIfDefined(line, rtype::ZUSCHLAG, 64);

  double value = 0;
  switch (kind) {
    case 1:
      if (!closingLine && (code == 6 || code == 7))
        value = reducedPriceValue(r, line, code, base, rate);
      else
        value = rate * base / 100;
      break;
    case 2: {
      value = rate * base;
      if (code == 16 && r.divisor > 0) value = rate * base / r.divisor;
      if (MidClipped(FieldTextIfDefined(line, rtype::ZUSCHLAG, 15), 1, 3) == "MET") {
        double v = value;
        value = v / 1000;
        if (r.divisor > 0) value = v / 1000 / r.divisor;
      }
      break;
    }
    case 3:
    case 4: value = rate; break;
    default: value = 0; break;
  }

  bool deduction = FieldTextIfDefined(line, rtype::ZUSCHLAG, 17) == "-";
  double v = putFormatted(r, line, rtype::ZUSCHLAG, 27, value, "F731073");
  if (deduction) v = -v;

  r.T58 += v;
  r.T96 += v;
  if (positionLine) {
    r.posSurchargeSum += v;
    r.T56 += v;
    r.T94 += v;
    r.posSurchargeTotal += v;
    SCString f22 = FieldTextIfDefined(line, rtype::ZUSCHLAG, 22);
    if (f22 == "1" || (f22 == " " && FieldTextIfDefined(r.curPos, rtype::BESTELLPOS, 52) == "1")) r.T90 += v;
    if (FieldTextIfDefined(r.curPos, rtype::BESTELLPOS, 51) == "1" &&
        (!DDFeldVorhanden(rtype::ZUSCHLAG, 68) || FieldTextIfDefined(line, rtype::ZUSCHLAG, 68) != "0")) {
      r.T88 += v;
      r.T89 += v;
    }
  } else {
    r.T95 += v;
    if (FieldTextIfDefined(line, rtype::ZUSCHLAG, 20) == "1") r.T89 += v;
  }

  // Base, rate and value in the local currency.
  double b = FieldNumberIfDefined(line, rtype::ZUSCHLAG, 25);
  if (code < 10 || (code == 15 && kind == 2)) b = toLocal(r, line, b);
  putFormatted(r, line, rtype::ZUSCHLAG, 43, b, "F731074");
  double rt = FieldNumberIfDefined(line, rtype::ZUSCHLAG, 26);
  if (kind != 1) rt = toLocal(r, line, rt);
  putFormatted(r, line, rtype::ZUSCHLAG, 44, rt, "F731074");
  double local = putFormatted(r, line, rtype::ZUSCHLAG, 45,
                              toLocal(r, line, FieldNumberIfDefined(line, rtype::ZUSCHLAG, 27)), "F731074");
  if (deduction) local = -local;
  r.T57 += local;

  rewriteLine(r, line, before);
}

void RollUp(HeaderRun& r) {
  r.groupOpen = false;
  const SCString before = r.groupContract;
  SCString c = before;
  long isn = 0;
  long st = DbsZugriff(r.appl, r.inst, r.data, "Select", rtype::VERTRAGSPOS, 2, 1, c, isn);
  r.status = st;
  if (st != dbs::kOk) {
    MeldungAnzeigen(r.appl, r.inst, r.data, "F731008", "111", FieldPair(before, rtype::VERTRAGSPOS, 3, 5), 0);
    SatzEntsperren(r.appl, r.inst, r.data, rtype::VERTRAGSPOS, 1, isn);
    return;
  }
  bool rolled =
      FieldTextIfDefined(c, rtype::VERTRAGSPOS, 32) == "1" && FieldTextIfDefined(c, rtype::VERTRAGSPOS, 28) == "1";
  if (rolled) {
    const std::string f13 = FieldTextIfDefined(c, rtype::VERTRAGSPOS, 13).str();
    if (r.A > 0) {
      std::string state = "40";
      if (FieldNumberIfDefined(r.groupDispo, rtype::DISPOSATZ, 22) - r.A <= 0) state = "50";
      if (!f13.empty() && f13[0] == state[0]) state = f13;
      if (state > "49") PutFieldIfDefined(c, rtype::VERTRAGSPOS, 1, "E");
      if (f13 > "49" && state < "50") PutFieldIfDefined(c, rtype::VERTRAGSPOS, 1, " ");
      PutFieldIfDefined(c, rtype::VERTRAGSPOS, 13, SCString(state));
    } else {
      if (f13 > "49") PutFieldIfDefined(c, rtype::VERTRAGSPOS, 1, " ");
      if (f13 > "39") PutFieldIfDefined(c, rtype::VERTRAGSPOS, 13, "30");
    }
    if (r.tnixE == 1 && FieldChar1IfDefined(before, rtype::VERTRAGSPOS, 1) == 'E')
      PutFieldIfDefined(c, rtype::VERTRAGSPOS, 1, "E");
    double g = FieldNumberIfDefined(c, rtype::VERTRAGSPOS, 53) - r.G;
    if (g < 0) g = 0;
    double f36 = FieldNumberIfDefined(c, rtype::VERTRAGSPOS, 36);
    putFormatted(r, c, rtype::VERTRAGSPOS, 58, (f36 == 0 || f36 == 1) ? g : g * f36, "F731010");
    putFormatted(r, c, rtype::VERTRAGSPOS, 59, g, "F731010");
    double f = FieldNumberIfDefined(c, rtype::VERTRAGSPOS, 56) - r.F;
    if (f < 0) f = 0;
    putFormatted(r, c, rtype::VERTRAGSPOS, 60, f, "F731017");
  }

  SCString f13 = FieldTextIfDefined(c, rtype::VERTRAGSPOS, 13);
  if (f13 < r.S72) r.S72 = f13;
  if (f13 > r.S73) r.S73 = f13;
  if (FieldChar1IfDefined(c, rtype::VERTRAGSPOS, 1) != 'E') {
    r.allDone = false;
    r.openValue += FieldNumberIfDefined(c, rtype::VERTRAGSPOS, 59);
  }

  if (c != before) {
    PutFieldIfDefined(c, rtype::VERTRAGSPOS, 70, MidClipped(r.termin, 1, 8));
    PutFieldIfDefined(c, rtype::VERTRAGSPOS, 72, r.data.Benutzer());
    st = DbsZugriff(r.appl, r.inst, r.data, "Update", rtype::VERTRAGSPOS, 2, 1, c, isn);
    r.status = st;
    if (st != dbs::kOk) {
      SatzEntsperren(r.appl, r.inst, r.data, rtype::VERTRAGSPOS, 1, isn);
      return;
    }
    ++r.rewritten;
  }
  SatzEntsperren(r.appl, r.inst, r.data, rtype::VERTRAGSPOS, 1, isn);

  const SCString dispoBefore = r.groupDispo;
  SCString d = dispoBefore;
  long dIsn = 0;
  st = DbsZugriff(r.appl, r.inst, r.data, "Select", rtype::DISPOSATZ, 2, 4, d, dIsn);
  r.status = st;
  if (st != dbs::kOk) {
    MeldungAnzeigen(r.appl, r.inst, r.data, "F731042", FieldPair(c, rtype::VERTRAGSPOS, 3, 5), SCString(), 0);
    SatzEntsperren(r.appl, r.inst, r.data, rtype::DISPOSATZ, 1, dIsn);
    return;
  }
  char f1 = FieldChar1IfDefined(c, rtype::VERTRAGSPOS, 1);
  if (f1 != 'S') PutFieldIfDefined(d, rtype::DISPOSATZ, 1, SCString(f1));
  PutFieldIfDefined(d, rtype::DISPOSATZ, 2, FieldTextIfDefined(c, rtype::VERTRAGSPOS, 13));
  if (rolled) {
    putFormatted(r, d, rtype::DISPOSATZ, 25, r.A, "F731015");
    putFormatted(r, d, rtype::DISPOSATZ, 26, r.B, "F731015");
    putFormatted(r, d, rtype::DISPOSATZ, 27, r.C, "F731015");
    putFormatted(r, d, rtype::DISPOSATZ, 48, r.D, "F731015");
    putFormatted(r, d, rtype::DISPOSATZ, 53, r.E, "F731015");
    double w = FieldNumberIfDefined(d, rtype::DISPOSATZ, 22);
    double f28 = FieldNumberIfDefined(d, rtype::DISPOSATZ, 28);
    double v23 = w - f28 - r.A + r.E, v24 = w - r.A, v47 = w - r.D;
    putFormatted(r, d, rtype::DISPOSATZ, 23, v23 < 0 ? 0 : v23, "F731015");
    putFormatted(r, d, rtype::DISPOSATZ, 24, v24 < 0 ? 0 : v24, "F731015");
    putFormatted(r, d, rtype::DISPOSATZ, 47, v47 < 0 ? 0 : v47, "F731015");
  }
  if (d != dispoBefore) {
    PutFieldIfDefined(d, rtype::DISPOSATZ, 6, MidClipped(r.datum, 1, 6));
    PutFieldIfDefined(d, rtype::DISPOSATZ, 57, r.data.Benutzer());
    st = DbsZugriff(r.appl, r.inst, r.data, "Update", rtype::DISPOSATZ, 2, 4, d, dIsn);
    r.status = st;
    ++r.rewritten;
  }
  SatzEntsperren(r.appl, r.inst, r.data, rtype::DISPOSATZ, 1, dIsn);
}

}  // namespace hookfn::purch
