// Totals, dates and states of a purchase-order header: what each order and
// contract position adds, how the open value is finished, which header field
// each total becomes; and the automatic release decision of mode "374".
#include <algorithm>

#include "frame/fields.h"
#include "purch_order_internal.h"
#include "runlib/b2c.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/fmt.h"
#include "runlib/ini.h"
#include "runlib/prot.h"

namespace hookfn::purch {

using namespace frame::fields;

namespace {

void minText(SCString& m, const SCString& v) {
  if (v < m) m = v;
}
void maxText(SCString& m, const SCString& v) {
  if (v > m) m = v;
}

bool dispo81() { return DDl(rtype::DISPOSATZ, 81, 1) > 0; }

// Where an order position (107) and a contract position (111) keep the
// values both add to the totals alike.
struct PositionFields {
  long rt;
  long quantityValue;  // 53 / 44
  long value;          // 60 / 53
  long gross;          // 62 / 55
  long surcharge;      // 63 / 56
  long extra;          // 64 / 57
  long flagAll;        // 51 / 42: counts to header fields 88 and 89
  long flagAlt;        // 52 / 43: counts to header field 90
  long delivery;       // 11 / 31: earliest and latest delivery date
};
constexpr PositionFields kOrderFields{rtype::BESTELLPOS, 53, 60, 62, 63, 64, 51, 52, 11};
constexpr PositionFields kContractFields{rtype::VERTRAGSPOS, 44, 53, 55, 56, 57, 42, 43, 31};

// The totals and dates an order or contract position adds alike.
void addPositionTotals(HeaderRun& r, const SCString& pos, const SCString& dispo, const PositionFields& f) {
  double qv = FieldNumberIfDefined(pos, f.rt, f.quantityValue), value = FieldNumberIfDefined(pos, f.rt, f.value),
         gross = FieldNumberIfDefined(pos, f.rt, f.gross);
  double surcharge = FieldNumberIfDefined(pos, f.rt, f.surcharge), extra = FieldNumberIfDefined(pos, f.rt, f.extra);
  r.T59 += surcharge;
  if (dispo81()) r.T131 += FieldNumberIfDefined(dispo, rtype::DISPOSATZ, 81);
  r.T91 += surcharge + extra;
  if (FieldTextIfDefined(pos, f.rt, 4) == "5") {
    r.T55 += qv;
    r.T56 += value;
    r.level5Value += value;
  }
  r.T57 += qv;
  r.T58 += value;
  if (FieldTextIfDefined(pos, f.rt, f.flagAll) == "1") {
    r.T88 += value;
    r.T89 += value;
  }
  if (FieldTextIfDefined(pos, f.rt, f.flagAlt) == "1") r.T90 += value;
  r.T93 += FieldNumberIfDefined(dispo, rtype::DISPOSATZ, 22);
  r.T94 -= gross - value;
  r.T96 -= gross - value;
  minText(r.D32, FieldTextIfDefined(pos, f.rt, 10));
  SCString delivery = FieldTextIfDefined(pos, f.rt, f.delivery);
  minText(r.D33, delivery);
  maxText(r.D34, delivery);
}

// Release switch of one order position: the part must allow the automatic
// release (part master field 215 "1") and the position must have a price.
void collectRelease(HeaderRun& r, const SCString& pos) {
  if (!DDFeldVorhanden(rtype::TEILESTAMM, 215)) {
    r.release = false;
    return;
  }
  SCString part = BlankRecord(rtype::TEILESTAMM);
  PutFieldIfDefined(part, rtype::TEILESTAMM, 3, FieldTextIfDefined(pos, rtype::BESTELLPOS, 8));
  ULONG isn = 0;
  ULONG st = DbsSelect(static_cast<long>(r.appl), rtype::TEILESTAMM, 0, 1, part, isn);
  if (st == dbs::kOk && FieldTextIfDefined(part, rtype::TEILESTAMM, 215) != "1") {
    r.release = false;
    return;
  }
  if (FieldNumberIfDefined(pos, rtype::BESTELLPOS, 58) <= 0) r.release = false;
}

}  // namespace

void AddOrderPosition(HeaderRun& r, const SCString& pos, const SCString& dispo) {
  r.T92 += 1;
  if (FieldChar1IfDefined(pos, rtype::BESTELLPOS, 1) != 'E') {
    r.allDone = false;
    r.openValue += FieldNumberIfDefined(pos, rtype::BESTELLPOS, 83);
  }
  r.T19 = std::max(r.T19, static_cast<double>(FieldWholeIfDefined(pos, rtype::BESTELLPOS, 16)));
  r.T21 = std::max(r.T21, static_cast<double>(FieldWholeIfDefined(pos, rtype::BESTELLPOS, 18)));

  double v63 = FieldNumberIfDefined(pos, rtype::BESTELLPOS, 63);
  r.curFirstPrice = FieldNumberIfDefined(pos, rtype::BESTELLPOS, 58);
  r.curSecondPrice = FieldNumberIfDefined(pos, rtype::BESTELLPOS, 59);
  r.curValue = FieldNumberIfDefined(pos, rtype::BESTELLPOS, 60);
  r.curGross = FieldNumberIfDefined(pos, rtype::BESTELLPOS, 62);
  r.cur63 = v63;
  r.cur6364 = v63 + FieldNumberIfDefined(pos, rtype::BESTELLPOS, 64);
  r.curQty = FieldNumberIfDefined(dispo, rtype::DISPOSATZ, 22);
  r.curDispo34 = FieldNumberIfDefined(dispo, rtype::DISPOSATZ, 34);
  r.curPos = pos;
  r.posSurchargeSum = 0;

  addPositionTotals(r, pos, dispo, kOrderFields);
  SCString f14 = FieldTextIfDefined(pos, rtype::BESTELLPOS, 14);
  minText(r.S72, f14);
  maxText(r.S73, f14);

  SCString f22 = FieldTextIfDefined(pos, rtype::BESTELLPOS, 22);
  long n = FieldWholeIfDefined(pos, rtype::BESTELLPOS, 22);
  if (n == 0) {
    if (r.P1 > f22) r.P1 = f22;
  } else if (n >= 1 && n <= 3) {
    if (r.P1 != "0" && r.P1 < f22) r.P1 = f22;
    if (r.P2 == "0" || r.P2 > f22) r.P2 = f22;
  }

  SCString f38 = FieldTextIfDefined(pos, rtype::BESTELLPOS, 38);
  if (r.H31 < f38) {
    r.H31 = f38;
    r.H30 = FieldTextIfDefined(pos, rtype::BESTELLPOS, 37);
  }
  SCString f35 = FieldTextIfDefined(pos, rtype::BESTELLPOS, 35);
  if (IsBlank(r.H82) && !IsBlank(f35)) r.H82 = f35;

  if (DDFeldVorhanden(rtype::BESTELLPOS, 117) && DDFeldVorhanden(rtype::BESTELLUNG, 135)) {
    r.T133 += FieldNumberIfDefined(pos, rtype::BESTELLPOS, 115);
    r.T134 += FieldNumberIfDefined(pos, rtype::BESTELLPOS, 116);
    r.T135 += FieldNumberIfDefined(pos, rtype::BESTELLPOS, 117);
  }
  if (r.releaseCheck) collectRelease(r, pos);
}

void AddContractPosition(HeaderRun& r, const SCString& pos, const SCString& dispo, const SCString& index) {
  r.T92 += 1;
  r.T19 = std::max(r.T19, static_cast<double>(FieldWholeIfDefined(pos, rtype::VERTRAGSPOS, 15)));
  addPositionTotals(r, pos, dispo, kContractFields);

  // The state, done flag and open value count at the roll-up, after the
  // call-offs have been summed into the contract position.
  r.groupOpen = true;
  r.groupPos = FieldWholeIfDefined(index, rtype::EKZEILENINDEX, 5);
  r.groupContract = pos;
  r.groupDispo = dispo;
  double pf = FieldNumberIfDefined(dispo, rtype::DISPOSATZ, 34);
  r.groupPf = pf == 0 ? 1 : pf;
  r.A = r.B = r.C = r.D = r.E = r.F = r.G = 0;
}

void AddCalloff(HeaderRun& r, const SCString& c, const SCString& dispo) {
  if (r.T92 == 1 && DDl(rtype::EIGENADRESSE, 28, 1) > 0 && FieldChar1IfDefined(r.head, rtype::BESTELLUNG, 107) == '2' &&
      FieldNumberIfDefined(c, rtype::VERTRAGSABRUF, 14) != 0)
    r.inst.BufSetField(r.buffer.c_str(), 111, FieldTextIfDefined(c, rtype::VERTRAGSABRUF, 14));
  if (FieldChar1IfDefined(c, rtype::VERTRAGSABRUF, 1) == 'E' &&
      FieldTextIfDefined(c, rtype::VERTRAGSABRUF, 9).str() < "40")
    return;

  bool delivered = r.vmengeLief && FieldChar1IfDefined(dispo, rtype::DISPOSATZ, 1) == 'E' &&
                   MidClipped(FieldTextIfDefined(dispo, rtype::DISPOSATZ, 2), 1, 2).str() > "39";
  double q =
      delivered ? FieldNumberIfDefined(c, rtype::VERTRAGSABRUF, 18) : FieldNumberIfDefined(c, rtype::VERTRAGSABRUF, 17);
  double k = FieldNumberIfDefined(c, rtype::VERTRAGSABRUF, 20);
  if (k == 0) k = 1;
  double cf = FieldNumberIfDefined(dispo, rtype::DISPOSATZ, 34);
  if (cf == 0) cf = 1;
  double pf = r.groupOpen ? r.groupPf : 1;
  r.A += q * k / pf;
  r.B += FieldNumberIfDefined(dispo, rtype::DISPOSATZ, 26) * cf / pf;
  r.C += FieldNumberIfDefined(dispo, rtype::DISPOSATZ, 27) * cf / pf;
  r.D += FieldNumberIfDefined(c, rtype::VERTRAGSABRUF, 18) * k / pf;
  r.E += FieldNumberIfDefined(dispo, rtype::DISPOSATZ, 28) * cf / pf;
  r.F += FieldNumberIfDefined(c, rtype::VERTRAGSABRUF, 24);
  r.G += FieldNumberIfDefined(c, rtype::VERTRAGSABRUF, 22);
}

void WriteHeader(HeaderRun& r) {
  const char* buf = r.buffer.c_str();
  HookRtInstance& inst = r.inst;
  auto setNum = [&](long field, double v, const char* key) {
    SCString t = FeldwertFormatieren(r.appl, inst, r.data, v, rtype::BESTELLUNG, field, key,
                                     SCString("D106F" + std::to_string(field)));
    inst.BufSetField(buf, field, t);
  };
  auto setText = [&](long field, const SCString& v) { inst.BufSetField(buf, field, v); };

  // Open value: the surcharge lines of the positions and then those of the
  // header raise it in proportion.
  if (r.level5Value > 0) {
    double p = 100 * r.openValue / r.level5Value;
    p = p * r.posSurchargeTotal / 100;
    r.openValue += p;
  }
  if (r.T56 > 0) {
    double p = 100 * r.openValue / r.T56;
    p = p * r.T95 / 100;
    r.openValue += p;
  } else {
    r.openValue = r.T95;
  }
  if (r.openValue < 0) r.openValue = 0;

  setNum(19, r.T19, "F731040");
  setNum(21, r.T21, "F731040");
  setNum(55, r.T55, "F731010");
  setNum(56, r.T56, "F731010");
  setNum(57, r.T57, "F731010");
  setNum(58, r.T58, "F731010");
  setNum(76, r.openValue, "F731010");
  setNum(88, r.T88, "F731010");
  setNum(89, r.T89, "F731010");
  setNum(90, r.T90, "F731010");
  setNum(59, r.T59, "F731017");
  setNum(91, r.T91, "F731017");
  setNum(92, r.T92, "F731040");
  setNum(93, r.T93, "F731015");
  setNum(94, r.T94, "F731010");
  setNum(95, r.T95, "F731010");
  setNum(96, r.T96, "F731010");
  long len131 = DDl(rtype::BESTELLUNG, 131, 1);
  if (len131 > 0) {
    EASvcFormatValue rq;
    rq.appl = static_cast<long>(r.appl);
    rq.lModus = 1;
    rq.dWert = r.T131;
    rq.sFormat = DDf(rtype::BESTELLUNG, 131, 1);
    rq.sErgebnis = SCString(22, ' ');
    SvcFormatValue(rq);
    inst.BufSetField(buf, 131, rq.sErgebnis.Right(len131));
  }
  if (DDFeldVorhanden(rtype::BESTELLPOS, 117) && DDFeldVorhanden(rtype::BESTELLUNG, 135)) {
    setNum(133, r.T133, "F731010");
    setNum(134, r.T134, "F731010");
    setNum(135, r.T135, "F731010");
  }

  if (!r.allDone && FieldChar1IfDefined(r.head, rtype::BESTELLUNG, 1) == 'E') setText(1, " ");
  bool has98 = DbsDDQueryField(rtype::BESTELLUNG, 98) == 0;
  if (r.T92 >= 1) {
    if (r.allDone) setText(1, "E");
    setText(32, r.D32);
    bool write33 = true;
    if (r.prog731) {
      SCString autotermf;
      IniQueryValue("PURWRT", "AUTOTERMF", autotermf);
      write33 = TrimBlanks(UpperCp850(autotermf)) != "N";
    }
    if (write33) {
      setText(33, r.D33);
      if (r.lieftermbest) setText(103, r.D33);
    }
    setText(34, r.D34);
    setText(72, r.S72);
    setText(73, r.S73);
    if (r.mode750) {
      setText(30, r.H30);
      setText(31, r.H31);
      setText(82, r.H82);
      setText(87, r.P1);
    }
    if (has98) {
      setText(98, r.P1);
      setText(99, r.P2);
    }
  } else {
    setText(72, "10");
    setText(73, "10");
    if (r.mode750) setText(87, "0");
    if (has98) {
      setText(98, "0");
      setText(99, "0");
    }
  }

  HookRtDataMWI& d = r.data;
  if (!d.DataText[0].IsEmpty() && DbsDDQueryField(rtype::BESTELLUNG, 86) == 0) {
    setText(81, d.Buchungsdatum());
    setText(82, d.DataText[0]);
    setText(83, d.DataText[1]);
    setText(84, d.TextA[16]);
    setText(85, d.TextA[10]);
    setText(86, d.DataText[2]);
  }
}

void ReleaseCheck(HeaderRun& r) {
  if (DDl(rtype::TEILESTAMM, 215, 1) <= 0 || DDl(rtype::BESTELLUNG, 136, 1) <= 0 || DDl(rtype::LIEFERANT, 200, 1) <= 0)
    return;
  const char* buf = r.buffer.c_str();
  HookRtInstance& inst = r.inst;
  SCString kind, state, number, supplierNo, value57, date33;
  inst.BufQueryField(buf, 2, kind);
  if (TrimBlanks(kind) != "B") return;
  inst.BufQueryField(buf, 136, state);
  SCString st = TrimBlanks(state);
  if (st != "3" && st != "4") return;
  inst.BufSetField(buf, 136, SCString("3"));
  inst.BufQueryField(buf, 3, number);
  auto log = [](const SCString& text) { SCSysLog::Output(text.c_str(), "BestFreiNo", 0, 0); };

  if (!r.release) {
    log("Freigabekennung Teilestamm (F215) oder Preis 0, Auftrag" + number.str());
    inst.BufSetField(buf, 136, SCString("4"));
  }
  SCString supplier = BlankRecord(rtype::LIEFERANT);
  inst.BufQueryField(buf, 4, supplierNo);
  PutFieldIfDefined(supplier, rtype::LIEFERANT, 3, supplierNo);
  ULONG isn = 0;
  if (DbsSelect(static_cast<long>(r.appl), rtype::LIEFERANT, 0, 1, supplier, isn) != dbs::kOk)
    supplier = BlankRecord(rtype::LIEFERANT);

  inst.BufQueryField(buf, 57, value57);
  double value = _iSCB2C::VAL(value57);
  if (value >= 0 && FieldNumberIfDefined(supplier, rtype::LIEFERANT, 76) > value) {
    log("Mindestwert nicht erreicht, Auftrag" + number.str() + " Wert Lief" +
        FieldTextIfDefined(supplier, rtype::LIEFERANT, 76) + " Bestellwert " + CompactNumberText(value));
    inst.BufSetField(buf, 136, SCString("4"));
  }
  double max = FieldNumberIfDefined(supplier, rtype::LIEFERANT, 200);
  if (max <= 0.000001) {
    SCString maxText;
    IniQueryValue("PGM137", "FreigabeMaxWert", maxText);
    max = _iSCB2C::VAL(maxText);
  }
  if (max > 0.000001 && value > max) {
    log("Max. Wert nicht erreicht, Auftrag" + number.str() + " Wert Lief" +
        FieldTextIfDefined(supplier, rtype::LIEFERANT, 200) + " Bestellwert " + CompactNumberText(value));
    inst.BufSetField(buf, 136, SCString("4"));
  }
  inst.BufQueryField(buf, 33, date33);
  double delivery = _iSCB2C::VAL(date33);
  double today = _iSCB2C::VAL(r.termin);
  if (today >= delivery) {
    log("Liefertermin <= Tagesdatum, Auftrag" + number.str() + " Termin " + CompactNumberText(delivery));
    inst.BufSetField(buf, 136, SCString("4"));
  }
}

}  // namespace hookfn::purch
