// The update of a sales-order line after a document of the sales cycle
// (PositionAUF): status codes, completion marks, document numbers and dates,
// delivered, invoiced and open quantities and values of the position and
// dispo buffers, and the partial cancellation of a line.
#include <cmath>
#include <string>

#include "euro/euro.h"
#include "frame/fields.h"
#include "hookfn/sales_docs.h"
#include "internal.h"
#include "runlib/b2c.h"
#include "runlib/dbs.h"
#include "hookfn/sales_docs.h"
#include "runlib/dd.h"
#include "runlib/ini.h"
#include "sales_docs_internal.h"
#include "sales_support.h"

using namespace frame::fields;
using namespace hookfn::sales;

namespace {

enum class Kind { AN, AB, AEB, LS, LG, LGE, LR, RE, RG, RP, RV, GU, None };

Kind kindOf(const SCString& k) {
  static const std::pair<const char*, Kind> table[] = {
      {"AN", Kind::AN}, {"AB", Kind::AB}, {"AEB", Kind::AEB}, {"LS", Kind::LS}, {"LG", Kind::LG}, {"LGE", Kind::LGE},
      {"LR", Kind::LR}, {"RE", Kind::RE}, {"RG", Kind::RG},   {"RP", Kind::RP}, {"RV", Kind::RV}, {"GU", Kind::GU}};
  for (const auto& [t, kind] : table)
    if (k == t) return kind;
  return Kind::None;
}

struct PositionUpdate {
  unsigned long appl;
  HookRtInstance& inst;
  HookRtDataMWI& data;
  Buffers b;
  SCString mode;
  Kind kind;
  bool reversal;
  SCString dateSwitch, ctl, head, line, dispo, pos;  // buffer names
  SCString ctlText, lineText, dispoStart;            // texts kept at the start
  SCString home, date, shortDate;
  double A = 0, N = 0, V = 0;
  long K = 0;
  char Y = ' ';
  SCString D2, S;
  bool counted = false, statusCopy = false;
  long switchValue = 0;

  bool d2AtLeast10() const { return D2 >= SCString("10"); }
  char ctlByte(long n) const { return CharAt(ctlText, n); }
  double ctlNumber(long n) const { return _iSCB2C::VAL(SCString(std::string(1, ctlByte(n)))); }
  SCString notYetStatus() const { return Y == '1' ? SCString("20") : SCString("10"); }
  void complete() {
    b.set(pos, 2, "E");
    b.set(pos, 3, "60");
  }

  // Value to invoice from the quantity to invoice (dispo field 26), less
  // the discount, in the line currency (position field 25) and in the home
  // currency (field 24).
  void valueToInvoice(double quantity) {
    double pu = b.num(dispo, 37);
    // A missing price unit counts as 1 instead of dividing by zero.
    double value = b.num(pos, 23) * quantity / (pu != 0 ? pu : 1);
    value -= b.num(dispo, 39) * value / 100;
    b.setNum(pos, 25, value);
    double rate = b.num(pos, 20);
    if (rate != 1) EUR_Waeh(static_cast<long>(appl), b.text(pos, 21), home, rate, value, 1, value);
    b.setNum(pos, 24, value);
  }
  // Amount in the home currency by the data object's currency and rate.
  double homeAmount(double amount) {
    double result = amount;
    EUR_Waeh(static_cast<long>(appl), data.Waehrung(), home, _iSCB2C::VAL(data.Kurs()), amount, 1, result);
    return result;
  }

  void firstPass();
  void deliveredToInvoice();
  void deliverySwitch();
  void setLine();
  void secondPass();
  void bookInvoice();
  void partialCancellation();
};

void PositionUpdate::firstPass() {
  SCString dz = data.Dispositionszustand();
  switch (kind) {
    case Kind::AN:
    case Kind::AB:
    case Kind::AEB:
      if (b.status(pos, 3) < dz) b.set(pos, 3, dz);
      if (statusCopy && d2AtLeast10()) b.copy(dispo, 2, pos, 3);
      if (kind == Kind::AEB) {
        if (DDFeldVorhanden(rtype::POSITION, 155)) b.set(pos, 155, date);
      } else {
        b.setChar(pos, 4, 2, "1");
        b.set(pos, CharAt(dateSwitch, 1) == '1' ? 86 : 85, date);
      }
      return;
    case Kind::LG:
    case Kind::LGE:
    case Kind::RG:
      if (K == 300) setLine();
      return;
    case Kind::LS:
      if (counted) b.setChar(pos, 4, 5, "1");
      else b.setChar(pos, 4, 4, "1");
      b.set(pos, 34, date);
      if (!data.Lieferscheinnummer().IsEmpty()) b.set(pos, 36, data.Lieferscheinnummer());
      if (counted) {
        long c = static_cast<long>(b.num(pos, 38));
        if (c + 1 < 100) b.setLong(pos, 38, c + 1);
      }
      break;
    case Kind::RE:
    case Kind::GU:
      break;
    default:
      return;
  }
  if (!booking(K)) return;

  // Delivery note, invoice and credit note of a booking line.
  S = dz;
  if (reversal) {
    double q = FieldNumber(dispoStart, rtype::DISPOSATZ, 25), p = FieldNumber(dispoStart, rtype::DISPOSATZ, 27);
    if (p - V <= 0) {
      S = "40";
      if (N <= 0) S = "60";
      if (q == 0) S = notYetStatus();
    }
    data.Dispositionszustand() = S;
    b.set(dispo, 1, " ");
    b.copy(pos, 2, dispo, 1);
    b.set(pos, 26, "0");
    b.set(pos, 47, "0");
  } else if (N <= 0 && S < SCString("51")) {
    S = "60";
  }
  b.set(pos, 3, S);
  if (d2AtLeast10()) b.set(dispo, 2, S);
  if (reversal) return;

  if (ctlByte(174) == '4' && S == "60" && counted && b.iniNumber("PGM106L", "MusterErl") == 1) {
    b.setNum(dispo, 26, 0.0);
    b.set(dispo, 1, "E");
  }
  if (ctlByte(173) == '1') {
    b.set(pos, 3, "60");
    if (d2AtLeast10()) b.set(dispo, 2, "60");
    S = "60";
  }
  if (ctlByte(174) == '2' && counted && data.ErledigtKz() && S == "60") {
    if (DDFeldVorhanden(rtype::AUFTRAGSKOPF, 175) && b.num(head, 175) != 0) data.ErledigtKz() = 0;
    if (data.ErledigtKz()) {
      b.setNum(dispo, 26, 0.0);
      b.set(dispo, 1, "E");
    }
  }
  if (d2AtLeast10()) b.copy(pos, 3, dispo, 2);
  b.copy(pos, 2, dispo, 1);

  if (kind == Kind::LS) {
    if (counted && b.iniNumber("PGM106L", "KennAusfass") == 1) b.setChar(pos, 4, 4, "0");
    deliveredToInvoice();
    if (counted) switchValue = b.iniNumber("PGM106L", "LiefBereit");
  } else if (kind == Kind::RE) {
    switchValue = b.iniNumber("PGM106R", "LiefBereit");
  } else {
    switchValue = 0;
  }
  deliverySwitch();

  if (DDFeldVorhanden(rtype::POSITION, 118)) {
    long t = static_cast<long>(b.num(pos, 118));
    bool invoice = kind == Kind::RE || kind == Kind::GU;
    if ((t == 1 && counted) || (t == 2 && invoice)) {
      b.set(dispo, 1, "E");
      b.set(pos, 2, "E");
    } else if (t == 3 && (counted || invoice)) {
      b.set(dispo, 1, " ");
      b.set(pos, 2, " ");
    }
  }
}

void PositionUpdate::deliveredToInvoice() {
  if (mode == "UPAL") A = _iSCB2C::VAL(MidPadded(lineText, 41, 16));
  bool applies = ctlNumber(175) != 0 || (counted && mode != "UPAL");
  long toInvoice = applies ? b.iniNumber("PGM106L", "LiefNachFakt") : 0;
  if (A == 0 || toInvoice == 0) return;
  double q = b.num(dispo, 26) + A;
  b.setNum(dispo, 26, q);
  valueToInvoice(q);
}

void PositionUpdate::deliverySwitch() {
  if (!(N > 0 && switchValue != 0 && S < SCString("60"))) return;
  SCString value = b.text(pos, 26);
  if (switchValue == 1) {
    value = "0";
  } else if (switchValue == 2) {
    SCString rec(128, ' ');
    rec.str().replace(0, 6, "P435" + b.text(head, 6).Left(2).str());
    ULONG isn = 0;
    if (DbsSelect(static_cast<long>(appl), rtype::PARAMETER, 0, 1, rec, isn) == dbs::kOk) {
      char c = CharAt(rec, 19);
      value = SCString(std::string(1, c == ' ' ? '0' : c));
    }
  }
  b.set(pos, 26, value);
}

void PositionUpdate::setLine() {
  double R = b.num(dispo, 22), Q = 0, P = 0;
  bool allComplete = true;
  SCString lineKey = FieldText(dispoStart, rtype::DISPOSATZ, 12);
  if (data.Satzliste && data.SatzlisteVon >= 0) {
    for (long i = data.SatzlisteVon; i <= data.SatzlisteBis; ++i) {
      const DreiTextSatz* e = ListEntry(data, i);
      if (!e) continue;
      SCString key = FieldText(e->Text1, rtype::DISPOSATZ, 12);
      if (key < lineKey) continue;
      if (key > lineKey) break;
      long k = EntryLineKind(e->Text1);
      if (booking(k) && CharAt(FieldText(e->Text3, rtype::POSITION, 2), 1) != 'E') allComplete = false;
      if (isOneOf(k, {101, 111, 201, 211})) Q += FieldNumber(e->Text1, rtype::DISPOSATZ, 25);
      if (isOneOf(k, {110, 111, 210, 211})) P += FieldNumber(e->Text1, rtype::DISPOSATZ, 27);
    }
  }
  b.setNum(dispo, 24, 0.0);
  b.setNum(dispo, 25, Q);
  b.setNum(dispo, 27, P);
  if (ctlByte(174) == '2' && data.ErledigtKz() && Q >= R) {
    if (DDFeldVorhanden(rtype::AUFTRAGSKOPF, 175) && b.num(head, 175) != 0 && R > P) data.ErledigtKz() = 0;
    if (data.ErledigtKz() && allComplete) b.set(dispo, 1, "E");
  }
  b.set(dispo, 6, shortDate);
  R = b.num(dispo, 22);
  double O = b.num(dispo, 25);
  SCString dz = data.Dispositionszustand();
  if (b.status(pos, 3) < dz) b.set(pos, 3, dz);
  if (O >= R) b.set(pos, 3, "60");

  if (kind == Kind::LG || kind == Kind::LGE) {
    long c = static_cast<long>(b.num(pos, 38));
    if (reversal) {
      if (counted) {
        b.setChar(pos, 4, 5, "0");
        if (c > 1) --c;
      } else {
        b.setChar(pos, 4, 4, "0");
      }
      if (sameNumber(b.text(pos, 36), data.Lieferscheinnummer())) {
        b.setLong(pos, 36, 0);
        b.set(pos, 34, "00000000");
      }
    } else {
      if (counted) {
        b.setChar(pos, 4, 5, "1");
        if (c < 99) ++c;
      } else {
        b.setChar(pos, 4, 4, "1");
      }
      b.set(pos, 34, date);
      if (!data.Lieferscheinnummer().IsEmpty()) b.set(pos, 36, data.Lieferscheinnummer());
      b.set(pos, 37, kind == Kind::LGE ? "1" : "0");
    }
    b.setLong(pos, 38, c);
  } else {  // RG
    b.setNum(dispo, 27, P);
    if (reversal) {
      b.setChar(pos, 4, 8, "0");
      if (sameNumber(b.text(pos, 82), data.Rechnungsnummer())) {
        b.setLong(pos, 82, 0);
        b.set(pos, 83, "00000000");
      }
    } else {
      b.setChar(pos, 4, 8, "1");
      if (!data.Rechnungsnummer().IsEmpty()) b.set(pos, 82, data.Rechnungsnummer());
      b.set(pos, 83, date);
      b.setNum(dispo, 26, 0.0);
    }
  }

  if (reversal) {
    b.set(dispo, 1, " ");
    b.copy(pos, 2, dispo, 1);
    S = dz;
    if (P <= 0) {
      S = "40";
      if (N <= 0) S = "60";
      if (Q == 0) S = notYetStatus();
    }
    if (S < b.status(pos, 3)) b.set(pos, 3, S);
  } else {
    SCString byQuantity;
    inst.GetIni(byQuantity, "SLSDOC", "GZ-VZausMng");
    if (UpperCp850(TrimWhitespace(byQuantity)) == "Y") {
      S = P <= 0 ? (Q >= R ? "60" : "40") : (R > Q ? "50" : "60");
      b.set(pos, 3, S);
    }
    if (allComplete && P >= R && Q >= R) b.set(dispo, 1, "E");
    if (CharAt(b.text(dispo, 1), 1) == 'E') b.set(pos, 2, "E");
  }
}

void PositionUpdate::secondPass() {
  bool invoice = kind == Kind::RE || kind == Kind::GU;
  if ((kind == Kind::LS || kind == Kind::LR) && booking(K) && !reversal) {
    bool present = false;
    long rest = b.iniNumber("PGM106L", "RestNachLief", &present);
    if (present && rest != 0 && b.num(dispo, 23) > 0) b.copy(dispo, 24, dispo, 23);
    return;
  }
  if (invoice && ctlNumber(177) == 1) {
    if (!isOneOf(K, {110, 111, 210, 211})) return;
    double R = b.num(dispo, 22), P = b.num(dispo, 27);
    if (S >= SCString("60") && P >= R) {
      data.ErledigtKz() = 1;
      b.set(pos, 2, "E");
    }
    if (d2AtLeast10()) b.copy(dispo, 2, pos, 3);
    b.copy(dispo, 1, pos, 2);
    return;
  }
  if (invoice) {
    if (reversal) {
      if (sameNumber(b.text(pos, 82), data.Rechnungsnummer())) {
        b.setChar(pos, 4, 8, "0");
        b.setLong(pos, 82, 0);
        b.set(pos, 83, "00000000");
      }
    } else {
      b.setChar(pos, 4, 8, "1");
      if (!(K == 600 && CharAt(b.text(pos, 2), 1) == 'E')) {
        if (!data.Rechnungsnummer().IsEmpty()) b.set(pos, 82, data.Rechnungsnummer());
        b.set(pos, 83, date);
      }
    }
    b.setLong(pos, 38, 0);
    SCString dz = data.Dispositionszustand();
    if (isOneOf(K, {100, 101, 200, 201})) {
      if (S >= SCString("60") && !reversal) {
        b.set(dispo, 1, "E");
        data.ErledigtKz() = 1;
      }
      bookInvoice();
    } else if (isOneOf(K, {110, 111, 210, 211})) {
      bookInvoice();
    } else if (K == 400) {
      double L = _iSCB2C::VAL(MidPadded(lineText, 233, 15));
      if (reversal) {
        b.setNum(pos, 27, b.num(pos, 27) - L);
        b.set(pos, 2, " ");
      } else {
        b.setNum(pos, 27, b.num(pos, 27) + L);
      }
      if (b.charOf(pos, 4, 9) == 'A') {
        complete();
      } else {
        double J = b.num(pos, 27);
        if (b.num(pos, 111) != 0 || b.num(pos, 30) != 0) {
          if (reversal) b.set(pos, 3, J == 0 ? notYetStatus() : dz);
          else if (data.ErledigtKz()) complete();
          else b.set(pos, 3, dz);
        } else if (b.num(pos, 80) != 0) {
          if (reversal) b.set(pos, 3, J == 0 ? notYetStatus() : dz);
          else if (std::fabs(J) >= std::fabs(b.num(pos, 28))) complete();
          else b.set(pos, 3, "50");
        } else {
          if (reversal) b.set(pos, 3, notYetStatus());
          else complete();
        }
      }
    } else if (K == 600) {
      char mark = CharAt(b.text(pos, 2), 1);
      bool changed = true;
      if (!reversal && mark == 'E') {
        b.set(pos, 2, "S");
        b.setChar(pos, 4, 8, "1");
      } else if (!reversal && mark == ' ') {
        b.set(pos, 2, "E");
        b.set(pos, 3, "60");
      } else if (reversal && mark == 'E') {
        b.set(pos, 2, " ");
        b.set(pos, 3, notYetStatus());
      } else if (reversal && mark == 'S') {
        b.set(pos, 2, "E");
        b.setChar(pos, 4, 8, "0");
      } else {
        changed = false;
      }
      if (changed) b.set(pos, 5, shortDate);
    } else if (K == 700) {
      if (reversal) {
        b.set(pos, 2, " ");
        b.set(pos, 3, notYetStatus());
      } else {
        complete();
      }
    }
    return;
  }
  if (kind == Kind::RP) {
    b.setChar(pos, 4, 7, "1");
    if (DDFeldVorhanden(rtype::POSITION, 92)) {
      b.set(pos, 92, data.Rechnungsnummer());
      b.set(pos, 91, data.Buchungsdatum());
    }
  } else if (kind == Kind::RV) {
    if (DDFeldVorhanden(rtype::POSITION, 94)) {
      b.set(pos, 94, data.Rechnungsnummer());
      b.set(pos, 93, data.Buchungsdatum());
    }
    if (K == 600 && b.iniNumber("PGM106R", "Vorauszahlung") == 1 && b.text(pos, 2) == " ") b.set(pos, 2, "E");
  }
}

void PositionUpdate::bookInvoice() {
  double R = b.num(dispo, 22), T = b.num(dispo, 26), P = b.num(dispo, 27);
  if (reversal) {
    P -= V;
    b.setNum(dispo, 27, P);
    double J = b.num(pos, 27) - _iSCB2C::VAL(MidPadded(lineText, 233, 15));
    b.setNum(pos, 27, J);
    b.setNum(dispo, 38, homeAmount(J));
    T += V;
    b.setNum(dispo, 26, T);
    if (kind == Kind::GU && T == 0) {
      double pu = b.num(dispo, 37);
      double value = b.num(pos, 23) / (pu != 0 ? pu : 1);
      value -= b.num(dispo, 39) * value / 100;
      b.setNum(pos, 25, value);
      double rate = b.num(pos, 20);
      if (rate != 1) EUR_Waeh(static_cast<long>(appl), b.text(pos, 21), home, rate, value, 1, value);
      b.setNum(pos, 24, value);
    } else {
      valueToInvoice(T);
    }
    return;
  }
  P += T;
  b.setNum(dispo, 27, P);
  b.setNum(dispo, 26, 0.0);
  S = data.Dispositionszustand();
  if (N <= 0) S = "60";
  if (kind == Kind::GU && b.iniNumber("PGM106G", "nichtBuchen") != 0 && P >= R) S = "60";
  b.set(pos, 3, S);
  if (ctlByte(173) == '1') {
    b.set(pos, 3, "60");
    S = "60";
  }
  if (S >= SCString("60") && P >= R) {
    data.ErledigtKz() = 1;
    b.set(pos, 2, "E");
  }
  if (d2AtLeast10()) b.copy(dispo, 2, pos, 3);
  b.copy(dispo, 1, pos, 2);
  double invoiced = b.num(pos, 25);
  b.setNum(pos, 27, b.num(pos, 27) + invoiced);
  b.setNum(dispo, 38, b.num(dispo, 38) + homeAmount(invoiced));
  if (kind == Kind::RE && N > 0) {
    static const std::pair<const char*, long> forced[] = {{"ZwangAB", 2}, {"ZwangAF", 4}, {"ZwangLS", 5}};
    for (const auto& [key, ch] : forced) {
      bool present = false;
      long v = b.iniNumber("PGM106R", key, &present);
      if (present && v == 1 && b.charOf(head, 5, ch) == 'M') b.setChar(pos, 4, ch, "M");
    }
  }
  b.setLong(pos, 24, 0);
  b.setLong(pos, 25, 0);
  if (DDFeldVorhanden(rtype::POSITION, 118) && b.num(pos, 118) == 3) {
    b.set(dispo, 1, " ");
    b.set(pos, 2, " ");
  }
}

void PositionUpdate::partialCancellation() {
  double old = b.num(dispo, 22);
  double R = old - A;
  if (R < 0) R = 0;
  b.setNum(dispo, 22, R);
  double n = N < R ? N : R;
  if (n < 0) n = 0;
  b.setNum(dispo, 23, n);
  double o = b.num(dispo, 24) - A;
  if (o > n) o = n;
  if (o < 0) o = 0;
  b.setNum(dispo, 24, o);
  if (R > 0 && old != 0)
    for (long f : {50L, 78L, 51L, 39L, 88L}) b.setNum(pos, f, b.num(pos, f) * R / old);
}

}  // namespace

long PositionAUF(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString mode, SCString kind,
                 SCString dateSwitch, SCString controlBuffer, SCString headerBuffer, SCString lineBuffer,
                 SCString& dispoBuffer, SCString& otherBuffer, SCString& positionBuffer) {
  SCString dispoText, other, posText, headText, ctlText, lineText;
  if (inst.QueryBufferWork(dispoBuffer, dispoText) != 0) return 1;
  if (inst.QueryBufferWork(otherBuffer, other) != 0) return 1;
  if (inst.QueryBufferWork(positionBuffer, posText) != 0) return 1;
  if (inst.QueryBufferWork(headerBuffer, headText) != 0) return 1;
  if (inst.QueryBufferWork(controlBuffer, ctlText) != 0) return 1;
  if (inst.QueryBufferWork(lineBuffer, lineText) != 0) return 1;
  SCString home = GlobalText("GV_lwkz");
  if (mode != "UP" && mode != "UPAL" && mode != "UPAT" && mode != "ST")
    return inst.SetGeneralError(4, "DIS", mode.c_str(), data.Auftragsnummer().c_str(), data.Positionsnummer().c_str());
  Kind k = kindOf(kind);
  if (k == Kind::None)
    return inst.SetGeneralError(3, "APO", kind.c_str(), data.Auftragsnummer().c_str(), data.Positionsnummer().c_str());

  PositionUpdate u{appl, inst, data, Buffers{inst}, mode, k, mode == "ST", dateSwitch, controlBuffer, headerBuffer,
                   lineBuffer, dispoBuffer, positionBuffer, ctlText, lineText, dispoText, home};
  if (u.reversal) u.V = _iSCB2C::VAL(MidPadded(lineText, 61, 16));
  u.D2 = u.b.text(dispoBuffer, 2);
  GVterminLesen(appl, u.date);
  u.shortDate = u.date.Right(6);
  u.A = _iSCB2C::VAL(data.Buchungsmenge());
  u.N = _iSCB2C::VAL(data.OffeneMenge()) - _iSCB2C::VAL(data.Buchungsmenge());
  u.K = static_cast<long>(_iSCB2C::VAL(MidPadded(lineText, 630, 3)));
  u.Y = u.b.charOf(positionBuffer, 4, 2);
  u.counted = mode == "UPAL" || ((k == Kind::LS || k == Kind::LG || k == Kind::LGE) && u.ctlNumber(175) == 0);
  u.statusCopy = booking(u.K) || u.K == 300;
  u.S = data.Dispositionszustand();
  u.b.set(positionBuffer, 5, u.shortDate);
  if (mode == "UPAT") {
    u.partialCancellation();
    return 0;
  }
  u.firstPass();
  u.secondPass();
  if (u.statusCopy) {
    u.b.set(dispoBuffer, 57, data.Benutzer());
    u.b.set(dispoBuffer, 6, u.shortDate);
    inst.SyncApplBuffer(dispoBuffer);
  }
  return 0;
}

namespace {

long PositionAUFRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return PositionAUF(appl, inst, data, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8]);
}

}  // namespace

// The script functions of this file, by their names in the function table.
std::span<const hookfn::RouteEntry> hookfn::SalesPositionRoutes() {
  static constexpr RouteEntry kRoutes[] = {
      {"PositionAUF", &PositionAUFRoute},
  };
  return kRoutes;
}
