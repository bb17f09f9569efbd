// Surcharge and discount lines and contract roll-ups of the purchase-order
// header update: each line is valued afresh from its base (current position
// or document totals) and rewritten when its text changed; the call-offs of
// a contract position are rolled up into the contract position and its
// disposition record.
#include "euro/euro.h"
#include "purch_order_internal.h"
#include "purch_records.h"

namespace hookfn::purch {

namespace {

// Formats value into field `field` of the record text (through the field's
// format, message key on overflow) and returns the value read back.
double putFormatted(HeaderRun& r, SCString& rec, long rt, long field, double value, const char* key,
                    const char* param = "") {
  SCString t = FeldwertFormatieren(r.appl, r.inst, r.data, value, rt, field, key, param);
  Put(rec, rt, field, t.str());
  return _iSCB2C::VAL(t);
}

double toLocal(HeaderRun& r, const SCString& line, double amount) {
  double result = amount;
  EUR_Waeh(static_cast<long>(r.appl), SCString(Text(line, kLine, 36)), r.lwkz, Num(line, kLine, 37), amount, 1,
           result);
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
    case 1: return r.curValue + (Text(line, kLine, 20) == "1" ? r.posSurchargeSum : 0);
    case 6:
    case 7:
      if (IsNumericField(kLine, 64))
        putFormatted(r, line, kLine, 64, Num(r.curPos, kPos, 57), "");
      else
        Put(line, kLine, 64, Text(r.curPos, kPos, 57));
      if (IsNumericField(kLine, 65))
        putFormatted(r, line, kLine, 65, Num(r.curPos, kPos, 76), "");
      else
        Put(line, kLine, 65, Text(r.curPos, kPos, 76));
      return code == 6 ? r.curFirstPrice : r.curSecondPrice;
    case 10: return r.cur63;
    case 11: return r.cur6364;
    case 13:
    case 16: return r.curQty;
    case 15: {
      if (kind != 2) return r.curValue;
      double b = Num(line, kLine, 62) * 1000;
      double f63 = Num(line, kLine, 63);
      if (f63 != 0) b /= f63;
      if (DDl(kLine, 66, 1) > 0) {
        double f66 = Num(line, kLine, 66);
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
  SCString scratch = BlankRecord(kPos);
  double price = putFormatted(r, scratch, kPos, 58, base - reduction, "F731010", "D107F58");
  double f77 = Num(r.curPos, kPos, 77);
  price /= f77 == 0 ? 1 : f77;
  double q = r.curQty * (r.curDispo34 == 0 ? 1 : r.curDispo34);
  double div = Num(line, kLine, 64);
  if (div == 0) div = 1;
  r.divisor = div;
  double newValue = putFormatted(r, scratch, kPos, 60, q * price / div, "F731010", "D107F60");
  return (code == 6 ? r.curValue : r.curGross) - newValue;
}

void rewriteLine(HeaderRun& r, SCString& line, const SCString& before) {
  if (line == before) return;
  SCString read = line;
  long isn = 0;
  long st = DbsZugriff(r.appl, r.inst, r.data, "Select", kLine, 2, 1, read, isn);
  if (st != 0) {
    MeldungAnzeigen(r.appl, r.inst, r.data, "F731008", "110", FieldPair(line, kLine, 3, 5), 0);
    SatzEntsperren(r.appl, r.inst, r.data, kLine, 1, isn);
    return;
  }
  Put(line, kLine, 46, r.termin.str().substr(0, 8));
  Put(line, kLine, 48, r.data.Benutzer().str());
  st = DbsZugriff(r.appl, r.inst, r.data, "Update", kLine, 2, 1, line, isn);
  SatzEntsperren(r.appl, r.inst, r.data, kLine, 1, isn);
  if (st != 0) return;
  ++r.rewritten;
  if (r.data.SatzlisteAktiv == 1 && r.data.Satzliste && r.listPos >= 0 && r.data.Satzliste[r.listPos])
    r.data.Satzliste[r.listPos]->Text3 = line;
}

}  // namespace

void ValueSurchargeLine(HeaderRun& r, SCString& line) {
  long code = Whole(line, kLine, 19);
  if (DDFeldVorhanden(kLine, 67) && code == 15 && Text(line, kLine, 67) == "1") return;
  SCString before = line;
  std::string level = Text(line, kLine, 4);
  bool positionLine = level == "5";
  bool closingLine = !level.empty() && level[0] == '9';
  long kind = Whole(line, kLine, 18);

  double base = lineBase(r, line, positionLine, code, kind);
  if (code != 5 && code != 14) putFormatted(r, line, kLine, 25, base, "F731075");
  base = Num(line, kLine, 25);
  double rate = Num(line, kLine, 26);
  if (DDl(kLine, 65, 1) > 1) r.divisor = Num(line, kLine, 64);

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
      if (Text(line, kLine, 15).substr(0, 3) == "MET") {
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

  bool deduction = Text(line, kLine, 17) == "-";
  double v = putFormatted(r, line, kLine, 27, value, "F731073");
  if (deduction) v = -v;

  r.T58 += v;
  r.T96 += v;
  if (positionLine) {
    r.posSurchargeSum += v;
    r.T56 += v;
    r.T94 += v;
    r.posSurchargeTotal += v;
    std::string f22 = Text(line, kLine, 22);
    if (f22 == "1" || (f22 == " " && Text(r.curPos, kPos, 52) == "1")) r.T90 += v;
    if (Text(r.curPos, kPos, 51) == "1" && (!DDFeldVorhanden(kLine, 68) || Text(line, kLine, 68) != "0")) {
      r.T88 += v;
      r.T89 += v;
    }
  } else {
    r.T95 += v;
    if (Text(line, kLine, 20) == "1") r.T89 += v;
  }

  // Base, rate and value in the local currency.
  double b = Num(line, kLine, 25);
  if (code < 10 || (code == 15 && kind == 2)) b = toLocal(r, line, b);
  putFormatted(r, line, kLine, 43, b, "F731074");
  double rt = Num(line, kLine, 26);
  if (kind != 1) rt = toLocal(r, line, rt);
  putFormatted(r, line, kLine, 44, rt, "F731074");
  double local = putFormatted(r, line, kLine, 45, toLocal(r, line, Num(line, kLine, 27)), "F731074");
  if (deduction) local = -local;
  r.T57 += local;

  rewriteLine(r, line, before);
}

void RollUp(HeaderRun& r) {
  r.groupOpen = false;
  const SCString before = r.groupContract;
  SCString c = before;
  long isn = 0;
  long st = DbsZugriff(r.appl, r.inst, r.data, "Select", kContract, 2, 1, c, isn);
  r.status = st;
  if (st != 0) {
    MeldungAnzeigen(r.appl, r.inst, r.data, "F731008", "111", FieldPair(before, kContract, 3, 5), 0);
    SatzEntsperren(r.appl, r.inst, r.data, kContract, 1, isn);
    return;
  }
  bool rolled = Text(c, kContract, 32) == "1" && Text(c, kContract, 28) == "1";
  if (rolled) {
    std::string f13 = Text(c, kContract, 13);
    if (r.A > 0) {
      std::string state = "40";
      if (Num(r.groupDispo, kDispo, 22) - r.A <= 0) state = "50";
      if (!f13.empty() && f13[0] == state[0]) state = f13;
      if (state > "49") Put(c, kContract, 1, "E");
      if (f13 > "49" && state < "50") Put(c, kContract, 1, " ");
      Put(c, kContract, 13, state);
    } else {
      if (f13 > "49") Put(c, kContract, 1, " ");
      if (f13 > "39") Put(c, kContract, 13, "30");
    }
    if (r.tnixE == 1 && Char1(before, kContract, 1) == 'E') Put(c, kContract, 1, "E");
    double g = Num(c, kContract, 53) - r.G;
    if (g < 0) g = 0;
    double f36 = Num(c, kContract, 36);
    putFormatted(r, c, kContract, 58, (f36 == 0 || f36 == 1) ? g : g * f36, "F731010");
    putFormatted(r, c, kContract, 59, g, "F731010");
    double f = Num(c, kContract, 56) - r.F;
    if (f < 0) f = 0;
    putFormatted(r, c, kContract, 60, f, "F731017");
  }

  std::string f13 = Text(c, kContract, 13);
  if (f13 < r.S72) r.S72 = f13;
  if (f13 > r.S73) r.S73 = f13;
  if (Char1(c, kContract, 1) != 'E') {
    r.allDone = false;
    r.openValue += Num(c, kContract, 59);
  }

  if (c != before) {
    Put(c, kContract, 70, r.termin.str().substr(0, 8));
    Put(c, kContract, 72, r.data.Benutzer().str());
    st = DbsZugriff(r.appl, r.inst, r.data, "Update", kContract, 2, 1, c, isn);
    r.status = st;
    if (st != 0) {
      SatzEntsperren(r.appl, r.inst, r.data, kContract, 1, isn);
      return;
    }
    ++r.rewritten;
  }
  SatzEntsperren(r.appl, r.inst, r.data, kContract, 1, isn);

  const SCString dispoBefore = r.groupDispo;
  SCString d = dispoBefore;
  long dIsn = 0;
  st = DbsZugriff(r.appl, r.inst, r.data, "Select", kDispo, 2, 4, d, dIsn);
  r.status = st;
  if (st != 0) {
    MeldungAnzeigen(r.appl, r.inst, r.data, "F731042", FieldPair(c, kContract, 3, 5), SCString(), 0);
    SatzEntsperren(r.appl, r.inst, r.data, kDispo, 1, dIsn);
    return;
  }
  char f1 = Char1(c, kContract, 1);
  if (f1 != 'S') Put(d, kDispo, 1, std::string(1, f1));
  Put(d, kDispo, 2, Text(c, kContract, 13));
  if (rolled) {
    putFormatted(r, d, kDispo, 25, r.A, "F731015");
    putFormatted(r, d, kDispo, 26, r.B, "F731015");
    putFormatted(r, d, kDispo, 27, r.C, "F731015");
    putFormatted(r, d, kDispo, 48, r.D, "F731015");
    putFormatted(r, d, kDispo, 53, r.E, "F731015");
    double w = Num(d, kDispo, 22);
    double f28 = Num(d, kDispo, 28);
    double v23 = w - f28 - r.A + r.E, v24 = w - r.A, v47 = w - r.D;
    putFormatted(r, d, kDispo, 23, v23 < 0 ? 0 : v23, "F731015");
    putFormatted(r, d, kDispo, 24, v24 < 0 ? 0 : v24, "F731015");
    putFormatted(r, d, kDispo, 47, v47 < 0 ? 0 : v47, "F731015");
  }
  if (d != dispoBefore) {
    Put(d, kDispo, 6, r.datum.str().substr(0, 6));
    Put(d, kDispo, 57, r.data.Benutzer().str());
    st = DbsZugriff(r.appl, r.inst, r.data, "Update", kDispo, 2, 4, d, dIsn);
    r.status = st;
    ++r.rewritten;
  }
  SatzEntsperren(r.appl, r.inst, r.data, kDispo, 1, dIsn);
}

}  // namespace hookfn::purch
