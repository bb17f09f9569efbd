// Purchasing script functions called by the script hook of a goods receipt
// or its reversal. They complete records the script holds in named buffers
// (the caller stores them), except ZPosSatzEKA, which reads, locks and
// rewrites the listed purchase records itself through a work buffer.
#include <cmath>
#include <string>

#include "frame/fields.h"
#include "hookfn/purch_postings.h"
#include "internal.h"
#include "runlib/b2c.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/svc.h"

namespace {

using namespace frame::fields;

bool validMode(const std::string& m) { return m == "UP" || m == "ST"; }

long wrongMode(HookRtInstance& inst, HookRtDataMWI& data, long code, const std::string& what) {
  inst.SetGeneralError(code, "DIS", what.c_str(), data.Auftragsnummer().c_str(), data.Positionsnummer().c_str());
  return code;
}

bool have(HookRtInstance& inst, const SCString& name) {
  SCString work;
  return inst.QueryBufferWork(name.c_str(), work) == 0;
}

}  // namespace

// ---------------------------------------------------------------------------

long BPosSatzEKA(unsigned long, HookRtInstance& inst, HookRtDataMWI& data, SCString& mode, SCString& dispoBuffer,
                 SCString& sourceBuffer, SCString& posBuffer) {
  if (!have(inst, dispoBuffer) || !have(inst, sourceBuffer) || !have(inst, posBuffer)) return 1;
  const std::string m = mode.str();
  if (!validMode(m)) return wrongMode(inst, data, 4, m);
  const bool reversal = m == "ST";
  const char* pos = posBuffer.c_str();
  if (!reversal && data.ErledigtKz()) inst.BufSetField(pos, 1, SCString("E"));
  if (reversal) inst.BufSetField(pos, 1, SCString(" "));
  inst.BufSetField(pos, 14, data.Dispositionszustand());
  if (!reversal) {
    long receipts = 0;
    inst.BufQueryField(pos, 21, receipts);
    if (receipts < 999) inst.BufSetField(pos, 21, receipts + 1);
    inst.BufSetField(pos, 34, data.BewHauptnummer());
    inst.CopyField(pos, 35, sourceBuffer.c_str(), 53, 0);
    inst.BufSetField(pos, 36, data.Buchungsdatum());
  }
  double ordered = 0, received = 0, priceUnit = 0, price = 0;
  inst.BufQueryField(dispoBuffer.c_str(), 22, ordered);
  inst.BufQueryField(dispoBuffer.c_str(), 25, received);
  inst.BufQueryField(dispoBuffer.c_str(), 37, priceUnit);
  inst.BufQueryField(pos, 55, price);
  double open = ordered - received;
  if (open < 0) open = 0;
  // A price unit of 0 counts as 1 (the value would not be a number).
  inst.BufSetField(pos, 83, open * price / (priceUnit == 0 ? 1 : priceUnit));
  const long extra[4] = {71, 72, 73, 89};
  SCString* values[4] = {&data.BPosZusatz1(), &data.BPosZusatz2(), &data.BPosZusatz3(), &data.BPosZusatz4()};
  for (int i = 0; i < 4; ++i)
    if (!values[i]->IsEmpty()) inst.BufSetField(pos, extra[i], *values[i]);
  SCString flag;
  inst.BufQueryField(pos, 1, flag);
  if (flag == " ") inst.BufSetField(pos, 86, SCString("00000000"));
  return 0;
}

long ZPosSatzEKA(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& modeKind,
                 SCString& buffer) {
  if (!buffer.IsEmpty() && !have(inst, buffer)) return 1;
  long active = data.SatzlisteAktiv, first = data.SatzlisteVon, last = data.SatzlisteBis;
  data.SatzlisteAktiv = 0;
  data.SatzlisteVon = -1;
  data.SatzlisteBis = -1;
  if (active == 0 || first < 0 || last < 0) return 0;
  const std::string mk = modeKind.str();
  const std::string m = mk.substr(0, 2);
  char kind = mk.empty() ? ' ' : mk.back();
  if (kind != '5' && kind != '9') return wrongMode(inst, data, 4, m);
  SCString date;
  GVterminLesen(appl, date);
  if (!validMode(m)) return wrongMode(inst, data, 4, m);
  const bool reversal = m == "ST";

  const char* z = "ZPOS";
  long rc = inst.CreateBuffer(z, rtype::ZUSCHLAG, 0, 1);
  if (rc != 0) return rc;
  bool locked = false;
  // An error ends the walk; the record in hand is unlocked and the work
  // buffer removed, so that nothing stays locked behind the caller's back.
  auto fail = [&](long code) {
    if (locked) inst.UnlockBuffer(z);
    inst.RemoveBuffer(z);
    return code;
  };
  for (long i = first; i <= last; ++i) {
    if (!data.Satzliste || (data.SatzlisteAnzahl > 0 && i >= data.SatzlisteAnzahl) || !data.Satzliste[i]) break;
    const DreiTextSatz& e = *data.Satzliste[i];
    const SCString& rec = e.Text3;
    for (long f = 2; f <= 6; ++f)
      if ((rc = inst.BufSetField(z, f, FieldTextIfDefined(rec, rtype::ZUSCHLAG, f))) != 0) return fail(rc);
    long status = 0;
    if ((rc = inst.SelectBuffer(z, 1, status, 0)) != 0) return fail(rc);
    if (status == dbs::kNextDelivered) {
      // Index 1 carries the line number behind fields 2 to 6: the record
      // delivered is the one listed when its fields 2 to 6 agree.
      SCString found;
      inst.QueryBufferWork(z, found);
      bool same = true;
      for (long f = 2; f <= 6 && same; ++f)
        same = FieldTextIfDefined(found, rtype::ZUSCHLAG, f) == FieldTextIfDefined(rec, rtype::ZUSCHLAG, f);
      if (same) status = 0;
    }
    if (status != dbs::kOk) {
      std::string st = std::to_string(status), head = rec.str().substr(0, 20);
      inst.SetGeneralError(2, "ZPO", st.c_str(), head.c_str());
      return fail(2);
    }
    if ((rc = inst.LockBuffer(z, 1, 0)) != 0) return fail(rc);
    locked = true;
    double ordered = 0, received = 0;
    if (inst.BufQueryField(z, 27, ordered) != 0 || inst.BufQueryField(z, 52, received) != 0) return fail(1);
    double q = std::fabs(Number(MidClipped(e.Text1, 1, 15)));
    if (!reversal) {
      received += q;
    } else {
      received -= q;
      if (received < 0) received = 0;
    }
    if ((rc = inst.BufSetField(z, 52, received)) != 0) return fail(rc);
    const char* state = received >= ordered ? "50" : received == 0 ? "10" : "40";
    if ((rc = inst.BufSetField(z, 8, SCString(state))) != 0) return fail(rc);
    if ((rc = inst.BufSetField(z, 46, date)) != 0) return fail(rc);
    if ((rc = inst.BufSetField(z, 48, data.Benutzer())) != 0) return fail(rc);
    if ((rc = inst.UpdateBuffer(z)) != 0) return fail(rc);
    if ((rc = inst.UnlockBuffer(z)) != 0) return fail(rc);
    locked = false;
  }
  return inst.RemoveBuffer(z);
}

// ---------------------------------------------------------------------------

long TLBpflegen_EKA(unsigned long applU, HookRtInstance& inst, HookRtDataMWI& data, SCString& modeArg,
                    SCString& isNew, SCString& buffer3, SCString& buffer4, SCString& buffer5, SCString& buffer6,
                    SCString& buffer7, SCString& buffer8, SCString& buffer9) {
  long appl = static_cast<long>(applU);
  for (SCString* b : {&buffer9, &buffer4, &buffer6, &buffer7, &buffer8, &buffer3, &buffer5})
    if (!have(inst, *b)) return 1;
  const char* rec = buffer9.c_str();
  SCString entry;
  inst.QueryBufferWork(rec, entry);
  SCString date;
  GVterminLesen(applU, date);
  const SCString home = TrimBlanks(GlobalTextOrProcess("GV_lwkz", static_cast<long>(applU)));
  const SCString menue = GlobalTextOrProcess("GV_menue", static_cast<long>(applU));

  long mode = _iSCB2C::INTEGER(_iSCB2C::VAL(modeArg));
  if (mode == 0) return 0;
  const bool fresh = isNew.str() == "J";
  auto isHome = [&](const SCString& currency) {
    return TrimBlanks(currency).IsEmpty() || TrimBlanks(currency) == home;
  };

  double rate = _iSCB2C::VAL(data.Kurs());
  if (rate == 0) rate = 1;
  SCString c = TrimBlanks(data.Waehrung());
  if (c.IsEmpty()) c = home;

  SCString unit1, unit2;
  inst.BufQueryField(buffer3.c_str(), 13, unit1);
  inst.BufQueryField(buffer4.c_str(), 7, unit2);
  const SCString u1 = TrimBlanks(UpperCp850(unit1)), u2 = TrimBlanks(UpperCp850(unit2));
  double p = 1, k = 1;
  if (u1 == u2) {
    inst.BufQueryField(buffer3.c_str(), 23, p);
  } else {
    double factor = 1, num = 1, den = 1;
    if (MEUmrechnungLesen(applU, u1, u2, data.Teilenummer(), factor, num, den) == 0) {
      p = factor;
      k = num / den;
    }
  }

  double pe, pf, pe0 = 1, pf0 = 1, fx = 1;
  SCString mu, f;
  auto orOne = [](double x) { return x == 0 ? 1.0 : x; };
  if (fresh) {
    pe = orOne(_iSCB2C::VAL(data.Preiseinheit()));
    pf = orOne(_iSCB2C::VAL(data.PreisFaktor()));
    mu = TrimBlanks(UpperCp850(data.PreisME()));
    f = c;
  } else {
    SCString t;
    double x = 0;
    inst.BufQueryField(rec, 18, x);
    pe = orOne(x);
    inst.BufQueryField(rec, 19, t);
    mu = TrimBlanks(UpperCp850(t));
    inst.BufQueryField(rec, 21, t);
    f = TrimBlanks(t);
    if (f.IsEmpty()) f = home;
    x = 0;
    inst.BufQueryField(rec, 20, x);
    pf = orOne(x);
    pe0 = orOne(_iSCB2C::VAL(data.Preiseinheit()));
    pf0 = orOne(_iSCB2C::VAL(data.PreisFaktor()));
    if (c != f && !isHome(f)) {
      SCString r44 = BlankRecord(rtype::WAEHRUNG);
      PutFieldIfDefined(r44, rtype::WAEHRUNG, 1, f);
      ULONG isn = 0;
      ULONG st = DbsSelect(appl, rtype::WAEHRUNG, 0, 1, r44, isn);
      if (st == dbs::kOk) {
        fx = orOne(FieldNumberIfDefined(r44, rtype::WAEHRUNG, 4));
      } else if (st != dbs::kNextDelivered && st != dbs::kNotFound) {
        SvcSysError(appl, static_cast<long>(st));
        inst.SetGeneralError(4, "TLB", f.c_str());
        return 4;
      }
    }
  }

  double R = data.Einkaufspreis();
  if (p != pe) R = R / p * pe;
  double Q = data.Belegpreis();
  if (!isHome(f)) R = R / rate;
  else Q = Q * rate;
  if (!fresh) {
    if (TrimBlanks(UpperCp850(data.PreisME())) != mu) Q = Q / pf0 * pf;
    if (pe0 != pe) Q = Q / pe0 * pe;
  }
  if (u2 != mu) R = R / k * pf;

  SCString r104 = BlankRecord(rtype::TEILEEINKAUF);
  bool have104 = false;
  if (fresh) {
    PutFieldIfDefined(r104, rtype::TEILEEINKAUF, 1, data.Teilenummer());
    ULONG isn = 0;
    ULONG st = DbsSelect(appl, rtype::TEILEEINKAUF, 0, 1, r104, isn);
    if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound) {
      SvcSysError(appl, static_cast<long>(st));
      inst.SetGeneralError(4, "TLB", data.Teilenummer().c_str());
      return 4;
    }
    have104 = st == dbs::kOk;
    inst.BufSetField(rec, 1, data.Lieferant());
    inst.BufSetField(rec, 2, data.Teilenummer());
  }

  if (!TrimBlanks(data.TlbFeld3()).IsEmpty()) inst.BufSetField(rec, 3, data.TlbFeld3());
  if (fresh) inst.BufSetField(rec, 11, date);
  if (!TrimBlanks(data.TlbFeld14()).IsEmpty()) inst.BufSetField(rec, 14, data.TlbFeld14());
  if (fresh) inst.CopyField(rec, 15, buffer4.c_str(), 13, 0);

  if (mode == 1) {
    if (fresh) {
      inst.BufSetField(rec, 18, p);
      inst.BufSetField(rec, 19, u2);
      inst.BufSetField(rec, 20, k);
      SCString cur;
      inst.BufQueryField(buffer5.c_str(), 59, cur);
      inst.BufSetField(rec, 21, TrimBlanks(cur).IsEmpty() ? home : cur);
    }
  } else if (mode == 2) {
    inst.BufSetField(rec, 17, R);
    if (fresh) {
      inst.BufSetField(rec, 18, data.Preiseinheit());
      inst.BufSetField(rec, 19, data.PreisME());
      inst.BufSetField(rec, 20, data.PreisFaktor());
      inst.BufSetField(rec, 21, data.Waehrung());
      inst.BufSetField(rec, 40, data.Belegpreis());
    } else {
      inst.BufSetField(rec, 40, Q);
    }
    inst.BufSetField(rec, 41, data.Zusatzwert());
  } else {
    inst.SetGeneralError(3, "TLB", modeArg.c_str());
    return 3;
  }

  if (fresh) {
    inst.CopyField(rec, 22, buffer7.c_str(), 22, 0);
    inst.CopyField(rec, 25, buffer7.c_str(), 33, 0);
    inst.CopyField(rec, 26, buffer7.c_str(), 34, 0);
    inst.CopyField(rec, 27, buffer7.c_str(), 35, 0);
    inst.BufSetField(rec, 31, SCString("0"));
  }
  for (long i = 0; i < 6; ++i) inst.CopyField(rec, 32 + i, buffer8.c_str(), 55 + i, 0);
  // Field 42 of a new record comes from the part's purchasing record; a part
  // without one leaves it as it is.
  if (fresh && have104 && DbsDDQueryField(rtype::TEILLIEFERANT, 42) == 0) {
    long len = DDl(rtype::TEILLIEFERANT, 42, 1);
    inst.BufSetField(rec, 42, MidClipped(FieldTextIfDefined(r104, rtype::TEILEEINKAUF, 43), 1, len));
  }
  if (DDFeldVorhanden(rtype::TEILLIEFERANT, 47)) {
    double z = _iSCB2C::VAL(data.Zusatzpreis());
    if (!isHome(f)) z = z / rate;
    if (fx != 1) z = z / fx;
    if (u2 != mu) z = z / k * pf;
    inst.BufSetField(rec, 47, z);
  }

  SCString now;
  if (inst.QueryBufferWork(rec, now) != 0) return 1;
  if (now != entry) {
    inst.BufSetField(rec, 9, date);
    inst.BufSetField(rec, 10, data.Benutzer());
    inst.BufSetField(rec, 30, MidClipped(menue, 1, 3));
  }
  return 0;
}

// ---------------------------------------------------------------------------

long ProtokollSatzEKA(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& mode,
                      SCString& buffer) {
  if (!have(inst, buffer)) return 1;
  const std::string m = mode.str();
  if (!validMode(m)) return wrongMode(inst, data, 4, m);
  const bool reversal = m == "ST";
  SCString date;
  GVterminLesen(appl, date);
  const char* b = buffer.c_str();
  double q = _iSCB2C::VAL(data.Buchungsmenge());
  double quantity = 0, value = 0;
  inst.BufQueryField(b, 18, quantity);
  inst.BufQueryField(b, 23, value);
  if (!reversal) {
    quantity += q;
    value += data.Buchungswert();
  } else {
    quantity -= q;
    value -= data.Buchungswert();
  }
  if (!reversal && data.ErledigtKz()) inst.BufSetField(b, 1, SCString("E"));
  if (reversal) inst.BufSetField(b, 1, SCString(" "));
  inst.BufSetField(b, 9, data.Dispositionszustand());
  inst.BufSetField(b, 18, quantity);
  inst.BufSetField(b, 23, value);
  inst.BufSetField(b, 32, data.Benutzer());
  inst.BufSetField(b, 30, date);
  return 0;
}

long DispositionZustandEKA(unsigned long, HookRtInstance& inst, HookRtDataMWI& data, SCString& mode,
                           SCString& kind, SCString& dispoBuffer, SCString& secondBuffer) {
  if (!have(inst, dispoBuffer) || !have(inst, secondBuffer)) return 1;
  const std::string k = kind.str(), m = mode.str();
  if (k != "EKAB " && k != "EKAV ") return wrongMode(inst, data, 3, k);
  if (!validMode(m)) return wrongMode(inst, data, 4, m);
  if (k == "EKAV " || m == "UP") return 0;
  double received = 0;
  inst.BufQueryField(dispoBuffer.c_str(), 25, received);
  if (received > 0) return 0;
  SCString state;
  inst.BufQueryField(dispoBuffer.c_str(), 2, state);
  std::string s = state.str();
  if (s > "39" && !s.empty()) {
    SCString f17;
    double f15 = 0;
    inst.BufQueryField(secondBuffer.c_str(), 17, f17);
    inst.BufQueryField(secondBuffer.c_str(), 15, f15);
    s[0] = f17.str().substr(0, 1) == "1" ? '3' : f15 == 0 ? '1' : '2';
  }
  data.Dispositionszustand() = s;
  inst.BufSetField(dispoBuffer.c_str(), 2, SCString(s));
  return 0;
}

// ---------------------------------------------------------------------------

namespace {

long BPosSatzEKARoute(unsigned long a, HookRtInstance& i, HookRtDataMWI& d, long*, double*, SCString* s) {
  return BPosSatzEKA(a, i, d, s[0], s[1], s[2], s[3]);
}
long ZPosSatzEKARoute(unsigned long a, HookRtInstance& i, HookRtDataMWI& d, long*, double*, SCString* s) {
  return ZPosSatzEKA(a, i, d, s[0], s[1]);
}
long TLBpflegen_EKARoute(unsigned long a, HookRtInstance& i, HookRtDataMWI& d, long*, double*, SCString* s) {
  return TLBpflegen_EKA(a, i, d, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8]);
}
long ProtokollSatzEKARoute(unsigned long a, HookRtInstance& i, HookRtDataMWI& d, long*, double*, SCString* s) {
  return ProtokollSatzEKA(a, i, d, s[0], s[1]);
}
long DispositionZustandEKARoute(unsigned long a, HookRtInstance& i, HookRtDataMWI& d, long*, double*,
                                SCString* s) {
  return DispositionZustandEKA(a, i, d, s[0], s[1], s[2], s[3]);
}

}  // namespace

// The script functions of this file, by their names in the function table.
std::span<const hookfn::RouteEntry> hookfn::PurchPostingRoutes() {
  static constexpr RouteEntry kRoutes[] = {
      {"BPosSatzEKA", &BPosSatzEKARoute},
      {"ZPosSatzEKA", &ZPosSatzEKARoute},
      {"TLBpflegen_EKA", &TLBpflegen_EKARoute},
      {"ProtokollSatzEKA", &ProtokollSatzEKARoute},
      {"DispositionZustandEKA", &DispositionZustandEKARoute},
  };
  return kRoutes;
}
