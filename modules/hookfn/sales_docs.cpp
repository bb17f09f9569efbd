// Sales documents: update of a sales-order line and of the order header
// after a document, serial-number, stock-movement and outgoing-invoice
// records of a document line.
#include <cmath>
#include <string>

#include "euro/euro.h"
#include "hookfn/sales_docs.h"
#include "internal.h"
#include "runlib/dbs.h"
#include "runlib/ini.h"
#include "sales_support.h"

using namespace hookfn::sales;

namespace {

bool isOneOf(long k, std::initializer_list<long> set) {
  for (long v : set)
    if (v == k) return true;
  return false;
}
bool booking(long k) { return isOneOf(k, {100, 101, 110, 111, 200, 201, 210, 211}); }

// Buffer access of one call by name.
struct Buffers {
  HookRtInstance& inst;
  SCString text(const SCString& b, long f) { return BufText(inst, b.c_str(), f); }
  double num(const SCString& b, long f) { return BufNumber(inst, b.c_str(), f); }
  void set(const SCString& b, long f, const SCString& v) { inst.BufSetField(b.c_str(), f, v); }
  void set(const SCString& b, long f, const char* v) { inst.BufSetField(b.c_str(), f, SCString(v)); }
  void setNum(const SCString& b, long f, double v) { inst.BufSetField(b.c_str(), f, v); }
  void setLong(const SCString& b, long f, long v) { inst.BufSetField(b.c_str(), f, v); }
  void copy(const SCString& t, long tf, const SCString& s, long sf) { inst.CopyField(t.c_str(), tf, s.c_str(), sf, 0); }
  void setChar(const SCString& b, long f, long pos, const char* c) { ZeichenInFeldSetzen(inst, b.c_str(), f, pos, c); }
  char charOf(const SCString& b, long f, long pos) {
    SCString c = ZeichenAusFeld(inst, b.c_str(), f, pos);
    return c.IsEmpty() ? ' ' : c[0];
  }
  // Status of a field: its first two characters.
  SCString status(const SCString& b, long f) { return text(b, f).Left(2); }
  long iniNumber(const char* section, const char* key, bool* present = nullptr) {
    long v = 0;
    long rc = inst.GetIni(v, section, key);
    if (present) *present = rc == 0;
    return rc == 0 ? v : 0;
  }
};

// Trimmed texts are equal (document numbers stored left- or right-aligned).
bool sameNumber(const SCString& a, const SCString& b) { return Trimmed(a) == Trimmed(b); }

}  // namespace

// ---------------------------------------------------------------------------
// Sales-order position update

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
        if (DDFeldVorhanden(47, 155)) b.set(pos, 155, date);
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
    double q = Num(dispoStart, 23, 25), p = Num(dispoStart, 23, 27);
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
    if (DDFeldVorhanden(38, 175) && b.num(head, 175) != 0) data.ErledigtKz() = 0;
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

  if (DDFeldVorhanden(47, 118)) {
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
  if (mode == "UPAL") A = _iSCB2C::VAL(Bytes(lineText, 41, 56));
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
    if (DbsSelect(static_cast<long>(appl), 1, 0, 1, rec, isn) == 0) {
      char c = CharAt(rec, 19);
      value = SCString(std::string(1, c == ' ' ? '0' : c));
    }
  }
  b.set(pos, 26, value);
}

void PositionUpdate::setLine() {
  double R = b.num(dispo, 22), Q = 0, P = 0;
  bool allComplete = true;
  SCString lineKey = Fld(dispoStart, 23, 12);
  if (data.Satzliste && data.SatzlisteVon >= 0) {
    for (long i = data.SatzlisteVon; i <= data.SatzlisteBis; ++i) {
      const DreiTextSatz* e = ListEntry(data, i);
      if (!e) continue;
      SCString key = Fld(e->Text1, 23, 12);
      if (key < lineKey) continue;
      if (key > lineKey) break;
      long k = EntryLineKind(e->Text1);
      if (booking(k) && CharAt(Fld(e->Text3, 47, 2), 1) != 'E') allComplete = false;
      if (isOneOf(k, {101, 111, 201, 211})) Q += Num(e->Text1, 23, 25);
      if (isOneOf(k, {110, 111, 210, 211})) P += Num(e->Text1, 23, 27);
    }
  }
  b.setNum(dispo, 24, 0.0);
  b.setNum(dispo, 25, Q);
  b.setNum(dispo, 27, P);
  if (ctlByte(174) == '2' && data.ErledigtKz() && Q >= R) {
    if (DDFeldVorhanden(38, 175) && b.num(head, 175) != 0 && R > P) data.ErledigtKz() = 0;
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
    if (Upper(Trimmed(byQuantity)) == "Y") {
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
      double L = _iSCB2C::VAL(Bytes(lineText, 233, 247));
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
    if (DDFeldVorhanden(47, 92)) {
      b.set(pos, 92, data.Rechnungsnummer());
      b.set(pos, 91, data.Buchungsdatum());
    }
  } else if (kind == Kind::RV) {
    if (DDFeldVorhanden(47, 94)) {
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
    double J = b.num(pos, 27) - _iSCB2C::VAL(Bytes(lineText, 233, 247));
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
  if (DDFeldVorhanden(47, 118) && b.num(pos, 118) == 3) {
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
  if (u.reversal) u.V = _iSCB2C::VAL(Bytes(lineText, 61, 76));
  u.D2 = u.b.text(dispoBuffer, 2);
  GVterminLesen(appl, u.date);
  u.shortDate = u.date.Right(6);
  u.A = _iSCB2C::VAL(data.Buchungsmenge());
  u.N = _iSCB2C::VAL(data.OffeneMenge()) - _iSCB2C::VAL(data.Buchungsmenge());
  u.K = static_cast<long>(_iSCB2C::VAL(Bytes(lineText, 630, 632)));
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

// ---------------------------------------------------------------------------
// Sales-order header update

long KopfupdAUF(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString kind, SCString controlBuffer,
                SCString& headerBuffer) {
  SCString start, ctl;
  if (inst.QueryBufferWork(headerBuffer, start) != 0) return 1;
  if (inst.QueryBufferWork(controlBuffer, ctl) != 0) return 1;
  data.KopfGeaendert = 0;
  Buffers b{inst};
  const SCString& head = headerBuffer;

  long code = -1;
  bool reversal = false, deliveryMark = false;
  SCString threshold("40");
  if (kind == "AN") {
    code = 0;
    SCString v;
    IniQueryValue("PGM105", "AGerlVZegal", v);
    threshold = Upper(Trimmed(v)) == "Y" ? "10" : "20";
  } else if (kind == "AB") {
    code = 1;
  } else if (kind == "AEB") {
    code = 5;
  } else if (kind == "LS" || kind == "LSAL") {
    code = 2;
    deliveryMark = _iSCB2C::VAL(SCString(std::string(1, CharAt(ctl, 171)))) != 0;
  } else if (kind == "RE") {
    code = 3;
  } else if (kind == "RS") {
    code = 3;
    reversal = true;
  } else if (kind == "GU") {
    code = 4;
  } else if (kind == "RP") {
    code = 32;
  } else if (kind == "RV") {
    code = 33;
  } else {
    return inst.SetGeneralError(3, "AKO", kind.c_str(), data.Auftragsnummer().c_str());
  }
  SCString setLines;
  inst.GetIni(setLines, "SLSDOC", "GZ-VZkopf");
  bool setLinesCount = Upper(Trimmed(setLines)) == "Y";
  if (SvcQueryRecordLen(23) == 0 || SvcQueryRecordLen(47) == 0) return -2;

  double c175 = _iSCB2C::VAL(SCString(std::string(1, CharAt(ctl, 175))));
  SCString lowest("99"), lowestComplete("99"), highest("00");
  long countedLines = 0, openPrepayments = 0;
  bool allComplete = true, groupComplete = true, groupSeen = false;
  bool has118 = DDFeldVorhanden(47, 118) != 0;
  auto track = [&](const SCString& J, char W) {
    if (J < lowest) lowest = J;
    if (J > highest) highest = J;
    if (W == 'E' && J < lowestComplete) lowestComplete = J;
    if (W != 'E') allComplete = false;
  };
  // Takes the completion mark of a record back in the database.
  auto takeBack = [&](long rt, long index, const SCString& text) {
    SCString rec = text;
    long isn = 0;
    long st = DbsZugriff(appl, inst, data, "Select", rt, 1, index, rec, isn);
    if (st == 0) {
      SetFld(rec, rt, rt == 47 ? 2 : 1, " ");
      DbsZugriff(appl, inst, data, "Update", rt, 0, 0, rec, isn);
    } else {
      SatzEntsperren(appl, inst, data, rt, 3, 0);
    }
  };

  if (data.Satzliste && data.SatzlisteVon >= 0) {
    for (long i = data.SatzlisteBis; i >= data.SatzlisteVon; --i) {
      const DreiTextSatz* e = ListEntry(data, i);
      if (!e) continue;
      long k = EntryLineKind(e->Text1);
      const SCString& dText = e->Text1;
      const SCString& pText = e->Text3;
      char W = CharAt(Fld(pText, 47, 2), 1);
      SCString J = Fld(pText, 47, 3).Left(2);

      if (isOneOf(k, {200, 201, 210, 211})) {
        groupSeen = true;
        if (W != 'E') groupComplete = false;
      } else if (isOneOf(k, {100, 101, 110, 111}) && groupSeen) {
        if (has118 && Num(pText, 47, 118) != 0) groupComplete = true;
        if (!groupComplete) {
          if (W == 'E') takeBack(47, 1, pText);
          if (CharAt(Fld(dText, 23, 1), 1) == 'E') takeBack(23, 4, dText);
        }
        groupComplete = true;
        groupSeen = false;
      }

      if (isOneOf(k, {100, 101, 200, 201})) {
        if (W != 'E') allComplete = false;
      } else if (isOneOf(k, {110, 111, 210, 211})) {
        if (!(W == 'E' && J < threshold)) {
          ++countedLines;
          track(J, W);
        }
      } else if (k == 300) {
        if (setLinesCount && (W != 'E' || J >= threshold)) track(J, W);
        if ((code == 2 || code == 3) && W != 'E') allComplete = false;
      } else if (k == 600) {
        double n82 = Num(pText, 47, 82), n83 = Num(pText, 47, 83);
        if ((W == ' ' && n82 == 0) || n83 == 0) ++openPrepayments;
        if (W == 'E' && n82 != 0 && n83 != 0) allComplete = false;
      } else if (k == 700) {
        if (code == 3 && W != 'E') allComplete = false;
      }
    }
  }

  if (countedLines > 0) {
    b.set(head, 3, allComplete ? lowestComplete : lowest);
    b.set(head, 4, highest);
  }

  bool has175 = DDFeldVorhanden(38, 175) != 0;
  if (code == 2) {
    if (CharAt(ctl, 174) == '2' && c175 == 0 && allComplete && !(has175 && b.num(head, 175) != 0)) b.set(head, 2, "E");
    if (!data.Lieferscheinnummer().IsEmpty()) {
      b.set(head, 20, data.Lieferscheinnummer());
      b.set(head, 21, "0");
      b.set(head, 23, data.Buchungsdatum());
      if (deliveryMark) b.set(head, 21, "1");
    }
    if (c175 == 0) {
      long n = static_cast<long>(b.num(head, 22)) + 1;
      if (n < 100) b.setLong(head, 22, n);
      bool present = false;
      long kg = b.iniNumber("PGM106L", "KgInKopf", &present);
      if (present && kg != 0)
        b.set(head, 116, FeldwertFormatieren(appl, inst, data, _iSCB2C::VAL(Bytes(ctl, 406, 420)), 6, 28, "", ""));
      if (DDFeldVorhanden(38, 164)) b.setLong(head, 164, 0);
    }
  } else if (code == 3 || code == 4) {
    if (reversal) {
      if (sameNumber(b.text(head, 25), data.Rechnungsnummer())) {
        b.setLong(head, 25, 0);
        b.set(head, 26, "00000000");
      }
    } else {
      b.setLong(head, 22, 0);
      b.set(head, 25, data.Rechnungsnummer());
      b.set(head, 26, data.Buchungsdatum());
    }
    double a1 = _iSCB2C::VAL(Bytes(ctl, 61, 75)), a2 = _iSCB2C::VAL(Bytes(ctl, 76, 90));
    if (reversal) {
      a1 = -a1;
      a2 = -a2;
    }
    b.setNum(head, 106, b.num(head, 106) + a1);
    b.setNum(head, 107, b.num(head, 107) + a2);
  } else if (code == 32) {
    if (DDFeldVorhanden(38, 140)) {
      b.set(head, 140, data.Rechnungsnummer());
      b.set(head, 139, data.Buchungsdatum());
    }
  } else if (code == 33) {
    if (DDFeldVorhanden(38, 142)) {
      b.set(head, 142, data.Rechnungsnummer());
      b.set(head, 141, data.Buchungsdatum());
    }
  }

  if ((code == 2 && c175 == 0) || code == 3 || code == 4) {
    if (CharAt(ctl, 174) == '3' && Trimmed(b.text(head, 72)) != "1" && openPrepayments != 0) allComplete = false;
    if (allComplete) b.set(head, 2, "E");
    if (reversal) b.set(head, 2, " ");
  }

  SCString now;
  if (inst.QueryBufferWork(headerBuffer, now) != 0) return 1;
  if (now != start) {
    data.KopfGeaendert = 1;
    inst.SyncApplBuffer(headerBuffer);
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Serial-number record

long SerieAUF(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString kind, SCString mode,
              SCString& serialBuffer, long& result, SCString b5, SCString b6, SCString b7, SCString b8, SCString b9,
              SCString b10, SCString serial) {
  SCString work;
  for (const SCString* name : {&serialBuffer, &b5, &b6, &b7, &b8, &b9, &b10})
    if (inst.QueryBufferWork(*name, work) != 0) return 1;
  result = 0;
  bool delivery = kind == "LS";
  if (!delivery && kind != "RE") {
    inst.SetGeneralError(3, "SNR", kind.c_str(), kind.c_str());
    result = 3;
    return 3;
  }
  Buffers b{inst};
  const SCString& sn = serialBuffer;
  SCString date;
  GVterminLesen(appl, date);

  if (mode != "ST") {
    if (mode == "INS") {
      inst.BufAssignStringAtPIS(sn.c_str(), SCString(" "), 1, SvcQueryRecordLen(124));
      b.set(sn, 1, serial);
      b.copy(sn, 70, b10, 13);
    }
    b.copy(sn, 2, b5, 4);
    b.copy(sn, 8, b9, 36);
    b.set(sn, 9, "2");
    b.copy(sn, 39, b10, 14);
    b.copy(sn, 40, b6, 4);
    b.copy(sn, 41, b6, 15);
    b.copy(sn, 42, b6, 16);
    b.copy(sn, 43, b10, 10);
    if (delivery) {
      b.set(sn, 75, date);
      if (!data.Lieferscheinnummer().IsEmpty()) b.set(sn, 44, data.Lieferscheinnummer());
      b.set(sn, 45, date);
    } else {
      if (!data.Rechnungsnummer().IsEmpty()) b.set(sn, 46, data.Rechnungsnummer());
      b.set(sn, 47, date);
    }
    static const long from8[] = {3, 5, 6, 7, 9, 10, 11, 8};
    static const long from7[] = {3, 4, 11, 12, 14, 15, 16, 13};
    static const long to[] = {48, 50, 51, 52, 53, 54, 55, 78};
    bool useB8 = !IsBlank(b.text(b8, 3));
    for (size_t i = 0; i < 8; ++i) b.copy(sn, to[i], useB8 ? b8 : b7, useB8 ? from8[i] : from7[i]);
    b.copy(sn, 71, b10, 55);
    if (b.num(sn, 75) == 0) b.set(sn, 75, date);
    b.copy(sn, 79, b10, 11);
    b.copy(sn, 80, b10, 12);
  } else if (delivery) {
    b.set(sn, 9, "3");
    if (sameNumber(b.text(b10, 44), data.Lieferscheinnummer())) {
      b.setLong(sn, 44, 0);
      b.set(sn, 45, "00000000");
    }
  } else {
    if (_iSCB2C::VAL(data.BuchMngIntern()) != 0) b.set(sn, 9, "3");
    if (sameNumber(b.text(b10, 46), data.Rechnungsnummer())) {
      b.setLong(sn, 46, 0);
      b.set(sn, 47, "00000000");
    }
  }
  b.set(sn, 73, date);
  b.set(sn, 74, data.Benutzer());
  inst.SyncApplBuffer(sn.c_str());
  return 0;
}

// ---------------------------------------------------------------------------
// Stock movement and outgoing invoice of a sales-order line

long BewegungsSatzAUF(unsigned long, HookRtInstance& inst, HookRtDataMWI& data, SCString mode, SCString, SCString b3,
                      SCString positionBuffer, SCString& movementBuffer, SCString dispoBuffer) {
  SCString work, posText;
  if (inst.QueryBufferWork(b3, work) != 0) return 1;
  if (inst.QueryBufferWork(positionBuffer, posText) != 0) return 1;
  if (inst.QueryBufferWork(movementBuffer, work) != 0) return 1;
  if (inst.QueryBufferWork(dispoBuffer, work) != 0) return 1;
  Buffers b{inst};
  const SCString& mov = movementBuffer;
  if (mode == "KL") {
    b.set(mov, 11, data.BewUnternummer());
    return 0;
  }
  if (mode != "CR")
    return inst.SetGeneralError(4, "BEW", data.Teilenummer().c_str(), data.Zusatzschluessel().c_str(),
                                data.Auftragsnummer().c_str(), data.Positionsnummer().c_str());
  double booked = _iSCB2C::VAL(data.Buchungsmenge());
  b.setNum(mov, 22, _iSCB2C::VAL(data.OffeneMenge()) - booked);
  b.setNum(mov, 23, 0.0);
  b.setNum(mov, 27, 0.0);
  if (Num(posText, 47, 37) != 0) {
    b.set(mov, 40, "3");
    b.copy(mov, 41, positionBuffer, 36);
  } else {
    b.set(mov, 40, "0");
    if (!data.Lieferscheinnummer().IsEmpty()) {
      if (b.num(dispoBuffer, 27) >= booked + b.num(dispoBuffer, 25)) b.set(mov, 40, "2");
      b.set(mov, 41, data.Lieferscheinnummer());
    }
  }
  if (!data.Rechnungsnummer().IsEmpty()) {
    b.set(mov, 40, "1");
    b.set(mov, 41, data.Rechnungsnummer());
  }
  b.copy(mov, 42, b3, 6);
  b.copy(mov, 43, b3, 68);
  b.copy(mov, 44, positionBuffer, 19);
  b.set(mov, 65, data.Buchungsmenge());
  b.copy(mov, 66, dispoBuffer, 34);
  return 0;
}

long RechnungAusgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString mode,
                     SCString& invoiceBuffer, SCString b3, SCString b4, SCString dispoBuffer) {
  SCString work;
  if (inst.QueryBufferWork(invoiceBuffer, work) != 0) return 1;
  if (inst.QueryBufferWork(b3, work) != 0) return 1;
  if (inst.QueryBufferWork(b4, work) != 0) return 1;
  SCString clerk = GlobalText("GV_sbkurz");
  SCString date;
  GVterminLesen(appl, date);
  Buffers b{inst};
  const SCString& r = invoiceBuffer;
  if (mode == "ST") {
    SCString kindText = b.text(r, 6);
    if (kindText.GetLength() >= 2) kindText[1] = 'S';
    b.set(r, 6, kindText);
    b.set(r, 126, date);
    b.set(r, 127, clerk);
    return 0;
  }
  long n = static_cast<long>(b.num(b3, 3));
  b.setLong(r, 3, n == 999999 ? 1 : n + 1);
  b.set(r, 18, date);
  b.set(r, 20, data.Rechnungsnummer());
  if (b.num(r, 21) == 0) b.copy(r, 21, b4, 23);
  if (b.num(r, 23) == 0) b.copy(r, 23, b4, 20);
  if (mode == "SR") return 0;
  char k4 = CharAt(b.text(r, 4), 1), k5 = CharAt(b.text(r, 5), 1);
  if (k4 != 'S' && (k5 == 'K' || k5 == 'S') && b.text(r, 10) < SCString("A  ")) {
    if (inst.QueryBufferWork(dispoBuffer, work) != 0) return 1;
    double q22 = b.num(dispoBuffer, 22), q25 = b.num(dispoBuffer, 25);
    if (q25 >= q22 || CharAt(b.text(dispoBuffer, 1), 1) == 'E') b.setNum(r, 28, q25 * b.num(dispoBuffer, 34));
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Script entries

namespace {

long routePositionAUF(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return PositionAUF(appl, inst, data, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8]);
}
long routeKopfupdAUF(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return KopfupdAUF(appl, inst, data, s[0], s[1], s[2]);
}
long routeSerieAUF(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long* l, double*, SCString* s) {
  return SerieAUF(appl, inst, data, s[0], s[1], s[2], l[0], s[3], s[4], s[5], s[6], s[7], s[8], s[9]);
}
long routeBewegungsSatzAUF(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return BewegungsSatzAUF(appl, inst, data, s[0], s[1], s[2], s[3], s[4], s[5]);
}
long routeRechnungAusgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return RechnungAusgang(appl, inst, data, s[0], s[1], s[2], s[3], s[4]);
}

const hookfn::RouteRegistrar kRoutes({{150, &routePositionAUF},
                                      {151, &routeKopfupdAUF},
                                      {81, &routeSerieAUF},
                                      {152, &routeBewegungsSatzAUF},
                                      {154, &routeRechnungAusgang}});

}  // namespace
