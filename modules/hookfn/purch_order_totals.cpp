// Totals, dates and states of a purchase-order header: what each order and
// contract position adds, how the open value is finished, which header field
// each total becomes; and the automatic release decision of mode "374".
#include <algorithm>

#include "purch_order_internal.h"
#include "purch_records.h"
#include "runlib/dbs.h"
#include "runlib/fmt.h"
#include "runlib/ini.h"
#include "runlib/prot.h"

namespace hookfn::purch {

namespace {

void minText(std::string& m, const std::string& v) {
  if (v < m) m = v;
}
void maxText(std::string& m, const std::string& v) {
  if (v > m) m = v;
}

bool dispo81() { return DDl(kDispo, 81, 1) > 0; }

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
constexpr PositionFields kOrderFields{kPos, 53, 60, 62, 63, 64, 51, 52, 11};
constexpr PositionFields kContractFields{kContract, 44, 53, 55, 56, 57, 42, 43, 31};

// The totals and dates an order or contract position adds alike.
void addPositionTotals(HeaderRun& r, const SCString& pos, const SCString& dispo, const PositionFields& f) {
  double qv = Num(pos, f.rt, f.quantityValue), value = Num(pos, f.rt, f.value), gross = Num(pos, f.rt, f.gross);
  double surcharge = Num(pos, f.rt, f.surcharge), extra = Num(pos, f.rt, f.extra);
  r.T59 += surcharge;
  if (dispo81()) r.T131 += Num(dispo, kDispo, 81);
  r.T91 += surcharge + extra;
  if (Text(pos, f.rt, 4) == "5") {
    r.T55 += qv;
    r.T56 += value;
    r.level5Value += value;
  }
  r.T57 += qv;
  r.T58 += value;
  if (Text(pos, f.rt, f.flagAll) == "1") {
    r.T88 += value;
    r.T89 += value;
  }
  if (Text(pos, f.rt, f.flagAlt) == "1") r.T90 += value;
  r.T93 += Num(dispo, kDispo, 22);
  r.T94 -= gross - value;
  r.T96 -= gross - value;
  minText(r.D32, Text(pos, f.rt, 10));
  std::string delivery = Text(pos, f.rt, f.delivery);
  minText(r.D33, delivery);
  maxText(r.D34, delivery);
}

// Release switch of one order position: the part must allow the automatic
// release (part master field 215 "1") and the position must have a price.
void collectRelease(HeaderRun& r, const SCString& pos) {
  if (!DDFeldVorhanden(6, 215)) {
    r.release = false;
    return;
  }
  SCString part = BlankRecord(6);
  Put(part, 6, 3, Text(pos, kPos, 8));
  ULONG isn = 0;
  ULONG st = DbsSelect(static_cast<long>(r.appl), 6, 0, 1, part, isn);
  if (st == 0 && Text(part, 6, 215) != "1") {
    r.release = false;
    return;
  }
  if (Num(pos, kPos, 58) <= 0) r.release = false;
}

}  // namespace

void AddOrderPosition(HeaderRun& r, const SCString& pos, const SCString& dispo) {
  r.T92 += 1;
  if (Char1(pos, kPos, 1) != 'E') {
    r.allDone = false;
    r.openValue += Num(pos, kPos, 83);
  }
  r.T19 = std::max(r.T19, static_cast<double>(Whole(pos, kPos, 16)));
  r.T21 = std::max(r.T21, static_cast<double>(Whole(pos, kPos, 18)));

  double v63 = Num(pos, kPos, 63);
  r.curFirstPrice = Num(pos, kPos, 58);
  r.curSecondPrice = Num(pos, kPos, 59);
  r.curValue = Num(pos, kPos, 60);
  r.curGross = Num(pos, kPos, 62);
  r.cur63 = v63;
  r.cur6364 = v63 + Num(pos, kPos, 64);
  r.curQty = Num(dispo, kDispo, 22);
  r.curDispo34 = Num(dispo, kDispo, 34);
  r.curPos = pos;
  r.posSurchargeSum = 0;

  addPositionTotals(r, pos, dispo, kOrderFields);
  std::string f14 = Text(pos, kPos, 14);
  minText(r.S72, f14);
  maxText(r.S73, f14);

  std::string f22 = Text(pos, kPos, 22);
  long n = Whole(pos, kPos, 22);
  if (n == 0) {
    if (r.P1 > f22) r.P1 = f22;
  } else if (n >= 1 && n <= 3) {
    if (r.P1 != "0" && r.P1 < f22) r.P1 = f22;
    if (r.P2 == "0" || r.P2 > f22) r.P2 = f22;
  }

  std::string f38 = Text(pos, kPos, 38);
  if (r.H31 < f38) {
    r.H31 = f38;
    r.H30 = Text(pos, kPos, 37);
  }
  std::string f35 = Text(pos, kPos, 35);
  if (IsBlank(r.H82) && !IsBlank(f35)) r.H82 = f35;

  if (DDFeldVorhanden(kPos, 117) && DDFeldVorhanden(kHead, 135)) {
    r.T133 += Num(pos, kPos, 115);
    r.T134 += Num(pos, kPos, 116);
    r.T135 += Num(pos, kPos, 117);
  }
  if (r.releaseCheck) collectRelease(r, pos);
}

void AddContractPosition(HeaderRun& r, const SCString& pos, const SCString& dispo, const SCString& index) {
  r.T92 += 1;
  r.T19 = std::max(r.T19, static_cast<double>(Whole(pos, kContract, 15)));
  addPositionTotals(r, pos, dispo, kContractFields);

  // The state, done flag and open value count at the roll-up, after the
  // call-offs have been summed into the contract position.
  r.groupOpen = true;
  r.groupPos = Whole(index, 105, 5);
  r.groupContract = pos;
  r.groupDispo = dispo;
  double pf = Num(dispo, kDispo, 34);
  r.groupPf = pf == 0 ? 1 : pf;
  r.A = r.B = r.C = r.D = r.E = r.F = r.G = 0;
}

void AddCalloff(HeaderRun& r, const SCString& c, const SCString& dispo) {
  if (r.T92 == 1 && DDl(153, 28, 1) > 0 && Char1(r.head, kHead, 107) == '2' && Num(c, 112, 14) != 0)
    r.inst.BufSetField(r.buffer.c_str(), 111, SCString(Text(c, 112, 14)));
  if (Char1(c, 112, 1) == 'E' && Text(c, 112, 9) < "40") return;

  bool delivered = r.vmengeLief && Char1(dispo, kDispo, 1) == 'E' &&
                   Text(dispo, kDispo, 2).substr(0, 2) > "39";
  double q = delivered ? Num(c, 112, 18) : Num(c, 112, 17);
  double k = Num(c, 112, 20);
  if (k == 0) k = 1;
  double cf = Num(dispo, kDispo, 34);
  if (cf == 0) cf = 1;
  double pf = r.groupOpen ? r.groupPf : 1;
  r.A += q * k / pf;
  r.B += Num(dispo, kDispo, 26) * cf / pf;
  r.C += Num(dispo, kDispo, 27) * cf / pf;
  r.D += Num(c, 112, 18) * k / pf;
  r.E += Num(dispo, kDispo, 28) * cf / pf;
  r.F += Num(c, 112, 24);
  r.G += Num(c, 112, 22);
}

void WriteHeader(HeaderRun& r) {
  const char* buf = r.buffer.c_str();
  HookRtInstance& inst = r.inst;
  auto setNum = [&](long field, double v, const char* key) {
    SCString t = FeldwertFormatieren(r.appl, inst, r.data, v, kHead, field, key,
                                     SCString("D106F" + std::to_string(field)));
    inst.BufSetField(buf, field, t);
  };
  auto setText = [&](long field, const std::string& v) { inst.BufSetField(buf, field, SCString(v)); };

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
  long len131 = DDl(kHead, 131, 1);
  if (len131 > 0) {
    EASvcFormatValue rq;
    rq.appl = static_cast<long>(r.appl);
    rq.lModus = 1;
    rq.dWert = r.T131;
    rq.sFormat = DDf(kHead, 131, 1);
    rq.sErgebnis = SCString(22, ' ');
    SvcFormatValue(rq);
    inst.BufSetField(buf, 131, rq.sErgebnis.Right(len131));
  }
  if (DDFeldVorhanden(kPos, 117) && DDFeldVorhanden(kHead, 135)) {
    setNum(133, r.T133, "F731010");
    setNum(134, r.T134, "F731010");
    setNum(135, r.T135, "F731010");
  }

  if (!r.allDone && Char1(r.head, kHead, 1) == 'E') setText(1, " ");
  bool has98 = DbsDDQueryField(kHead, 98) == 0;
  if (r.T92 >= 1) {
    if (r.allDone) setText(1, "E");
    setText(32, r.D32);
    bool write33 = true;
    if (r.prog731) {
      SCString autotermf;
      IniQueryValue("PURWRT", "AUTOTERMF", autotermf);
      write33 = Trim(_iSCB2C::UCASE(autotermf).str()) != "N";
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
  if (!d.DataText[0].IsEmpty() && DbsDDQueryField(kHead, 86) == 0) {
    setText(81, d.Buchungsdatum().str());
    setText(82, d.DataText[0].str());
    setText(83, d.DataText[1].str());
    setText(84, d.TextA[16].str());
    setText(85, d.TextA[10].str());
    setText(86, d.DataText[2].str());
  }
}

void ReleaseCheck(HeaderRun& r) {
  if (DDl(6, 215, 1) <= 0 || DDl(kHead, 136, 1) <= 0 || DDl(100, 200, 1) <= 0) return;
  const char* buf = r.buffer.c_str();
  HookRtInstance& inst = r.inst;
  SCString kind, state, number, supplierNo, value57, date33;
  inst.BufQueryField(buf, 2, kind);
  if (Trim(kind.str()) != "B") return;
  inst.BufQueryField(buf, 136, state);
  std::string st = Trim(state.str());
  if (st != "3" && st != "4") return;
  inst.BufSetField(buf, 136, SCString("3"));
  inst.BufQueryField(buf, 3, number);
  auto log = [](const std::string& text) { SCSysLog::Output(text.c_str(), "BestFreiNo", 0, 0); };

  if (!r.release) {
    log("Freigabekennung Teilestamm (F215) oder Preis 0, Auftrag" + number.str());
    inst.BufSetField(buf, 136, SCString("4"));
  }
  SCString supplier = BlankRecord(100);
  inst.BufQueryField(buf, 4, supplierNo);
  Put(supplier, 100, 3, supplierNo.str());
  ULONG isn = 0;
  if (DbsSelect(static_cast<long>(r.appl), 100, 0, 1, supplier, isn) != 0) supplier = BlankRecord(100);

  inst.BufQueryField(buf, 57, value57);
  double value = _iSCB2C::VAL(value57);
  if (value >= 0 && Num(supplier, 100, 76) > value) {
    log("Mindestwert nicht erreicht, Auftrag" + number.str() + " Wert Lief" + Text(supplier, 100, 76) +
        " Bestellwert " + NumberText(value));
    inst.BufSetField(buf, 136, SCString("4"));
  }
  double max = Num(supplier, 100, 200);
  if (max <= 0.000001) {
    SCString maxText;
    IniQueryValue("PGM137", "FreigabeMaxWert", maxText);
    max = _iSCB2C::VAL(maxText);
  }
  if (max > 0.000001 && value > max) {
    log("Max. Wert nicht erreicht, Auftrag" + number.str() + " Wert Lief" + Text(supplier, 100, 200) +
        " Bestellwert " + NumberText(value));
    inst.BufSetField(buf, 136, SCString("4"));
  }
  inst.BufQueryField(buf, 33, date33);
  double delivery = _iSCB2C::VAL(date33);
  double today = _iSCB2C::VAL(r.termin);
  if (today >= delivery) {
    log("Liefertermin <= Tagesdatum, Auftrag" + number.str() + " Termin " + NumberText(delivery));
    inst.BufSetField(buf, 136, SCString("4"));
  }
}

}  // namespace hookfn::purch
