// The records a sales-document script builds for a line: the serial-number
// record of a delivered or invoiced serial number (SerieAUF), the stock
// movement of a delivery or invoice (BewegungsSatzAUF) and the
// outgoing-invoice record (RechnungAusgang).
#include <string>

#include "frame/fields.h"
#include "internal.h"
#include "runlib/b2c.h"
#include "runlib/dd.h"
#include "hookfn/sales_docs.h"
#include "sales_docs_internal.h"

using namespace frame::fields;
using namespace hookfn::sales;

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
      inst.BufAssignStringAtPIS(sn.c_str(), SCString(" "), 1, SvcQueryRecordLen(rtype::SERIENNR));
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
  if (FieldNumber(posText, rtype::POSITION, 37) != 0) {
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

namespace {

long SerieAUFRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long* l, double*, SCString* s) {
  return SerieAUF(appl, inst, data, s[0], s[1], s[2], l[0], s[3], s[4], s[5], s[6], s[7], s[8], s[9]);
}
long BewegungsSatzAUFRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return BewegungsSatzAUF(appl, inst, data, s[0], s[1], s[2], s[3], s[4], s[5]);
}
long RechnungAusgangRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return RechnungAusgang(appl, inst, data, s[0], s[1], s[2], s[3], s[4]);
}

}  // namespace

// The script functions of this file, by their names in the function table.
std::span<const hookfn::RouteEntry> hookfn::SalesDocRecordRoutes() {
  static constexpr RouteEntry kRoutes[] = {
      {"SerieAUF", &SerieAUFRoute},
      {"BewegungsSatzAUF", &BewegungsSatzAUFRoute},
      {"RechnungAusgang", &RechnungAusgangRoute},
  };
  return kRoutes;
}
