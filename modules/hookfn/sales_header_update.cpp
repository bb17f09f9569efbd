// The update of a sales-order header from all lines of a document
// (KopfupdAUF): lowest and highest status, completion mark, delivery-note
// and invoice numbers and dates, delivery counter, weight and invoiced
// amounts; the completion marks of a main line taken back in the store when
// its sub-lines are not all complete.
#include <string>

#include "frame/fields.h"
#include "internal.h"
#include "runlib/b2c.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/ini.h"
#include "hookfn/sales_docs.h"
#include "sales_docs_internal.h"

using namespace frame::fields;
using namespace hookfn::sales;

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
    threshold = UpperCp850(TrimWhitespace(v)) == "Y" ? "10" : "20";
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
  bool setLinesCount = UpperCp850(TrimWhitespace(setLines)) == "Y";
  if (SvcQueryRecordLen(rtype::DISPOSATZ) == 0 || SvcQueryRecordLen(rtype::POSITION) == 0) return -2;

  double c175 = _iSCB2C::VAL(SCString(std::string(1, CharAt(ctl, 175))));
  SCString lowest("99"), lowestComplete("99"), highest("00");
  long countedLines = 0, openPrepayments = 0;
  bool allComplete = true, groupComplete = true, groupSeen = false;
  bool has118 = DDFeldVorhanden(rtype::POSITION, 118) != 0;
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
    if (st == dbs::kOk) {
      PutField(rec, rt, rt == rtype::POSITION ? 2 : 1, " ");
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
      char W = CharAt(FieldText(pText, rtype::POSITION, 2), 1);
      SCString J = FieldText(pText, rtype::POSITION, 3).Left(2);

      if (isOneOf(k, {200, 201, 210, 211})) {
        groupSeen = true;
        if (W != 'E') groupComplete = false;
      } else if (isOneOf(k, {100, 101, 110, 111}) && groupSeen) {
        if (has118 && FieldNumber(pText, rtype::POSITION, 118) != 0) groupComplete = true;
        if (!groupComplete) {
          if (W == 'E') takeBack(rtype::POSITION, 1, pText);
          if (CharAt(FieldText(dText, rtype::DISPOSATZ, 1), 1) == 'E') takeBack(rtype::DISPOSATZ, 4, dText);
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
        double n82 = FieldNumber(pText, rtype::POSITION, 82), n83 = FieldNumber(pText, rtype::POSITION, 83);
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

  bool has175 = DDFeldVorhanden(rtype::AUFTRAGSKOPF, 175) != 0;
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
        b.set(head, 116,
              FeldwertFormatieren(appl, inst, data, _iSCB2C::VAL(MidPadded(ctl, 406, 15)), rtype::TEILESTAMM, 28, "",
                                  ""));
      if (DDFeldVorhanden(rtype::AUFTRAGSKOPF, 164)) b.setLong(head, 164, 0);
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
    double a1 = _iSCB2C::VAL(MidPadded(ctl, 61, 15)), a2 = _iSCB2C::VAL(MidPadded(ctl, 76, 15));
    if (reversal) {
      a1 = -a1;
      a2 = -a2;
    }
    b.setNum(head, 106, b.num(head, 106) + a1);
    b.setNum(head, 107, b.num(head, 107) + a2);
  } else if (code == 32) {
    if (DDFeldVorhanden(rtype::AUFTRAGSKOPF, 140)) {
      b.set(head, 140, data.Rechnungsnummer());
      b.set(head, 139, data.Buchungsdatum());
    }
  } else if (code == 33) {
    if (DDFeldVorhanden(rtype::AUFTRAGSKOPF, 142)) {
      b.set(head, 142, data.Rechnungsnummer());
      b.set(head, 141, data.Buchungsdatum());
    }
  }

  if ((code == 2 && c175 == 0) || code == 3 || code == 4) {
    if (CharAt(ctl, 174) == '3' && TrimWhitespace(b.text(head, 72)) != "1" && openPrepayments != 0) allComplete = false;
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

namespace {

long KopfupdAUFRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return KopfupdAUF(appl, inst, data, s[0], s[1], s[2]);
}

}  // namespace

// The script functions of this file, by their names in the function table.
std::span<const hookfn::RouteEntry> hookfn::SalesHeaderRoutes() {
  static constexpr RouteEntry kRoutes[] = {
      {"KopfupdAUF", &KopfupdAUFRoute},
  };
  return kRoutes;
}
