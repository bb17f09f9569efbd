// The walk over the dependent records of a purchasing document: from the
// store through the document's index records (record type 105), or from the
// record list the caller left in the data object; each record comes with its
// disposition record.
#include <algorithm>

#include "frame/fields.h"
#include "purch_order_internal.h"
#include "runlib/b2c.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"

namespace {

using namespace frame::fields;
using hookfn::purch::FieldPair;

// The field holds `value` as it would be put into it (trailing blanks aside).
bool sameField(const SCString& rec, long rt, long field, const SCString& value) {
  long len = std::max(DDl(rt, field, 1), 0L);
  return TrimBlanksRight(FieldTextIfDefined(rec, rt, field)) == TrimBlanksRight(MidClipped(value, 1, len));
}

void msgF731008(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& index) {
  MeldungAnzeigen(appl, inst, data, "F731008", TrimBlanks(FieldTextIfDefined(index, rtype::EKZEILENINDEX, 7)),
                  FieldPair(index, rtype::EKZEILENINDEX, 5, 6), 0);
}

// Reads a dependent record by the key in its fields 2 to 6. Index 1 of the
// dependent record types may carry a further key field behind them (line
// number, date); a record delivered with status 10 whose fields 2 to 6 are
// the key asked for is the record.
long readDependent(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long rt, long lock,
                   SCString& rec, long& isn) {
  SCString key = rec;
  long st = DbsZugriff(appl, inst, data, "Select", rt, lock, 1, rec, isn);
  if (st == dbs::kNextDelivered) {
    bool same = true;
    for (long f = 2; f <= 6 && same; ++f) same = FieldTextIfDefined(rec, rt, f) == FieldTextIfDefined(key, rt, f);
    if (same) st = dbs::kOk;
  }
  return st;
}

// Disposition record of a call-off: blank when the call-off is marked as
// having none (field 38 "1", when field 44 exists), else read; a done
// call-off (field 1 "E") without one gets a blank record.
long calloffDispo(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long lock, const SCString& satz,
                  SCString& dispo, long& dispoIsn) {
  if (DDFeldVorhanden(rtype::VERTRAGSABRUF, 44) && FieldTextIfDefined(satz, rtype::VERTRAGSABRUF, 38) == "1") {
    dispo = BlankRecord(rtype::DISPOSATZ);
    return 0;
  }
  long st = DispoSatzLesen(appl, inst, data, "Select", lock, dispo, dispoIsn, rtype::VERTRAGSABRUF, satz);
  if (st == dbs::kOk) return 0;
  if (FieldChar1IfDefined(satz, rtype::VERTRAGSABRUF, 1) == 'E') {
    dispo = BlankRecord(rtype::DISPOSATZ);
    dispoIsn = 0;
    return 0;
  }
  MeldungAnzeigen(appl, inst, data, "F731054", FieldPair(satz, rtype::VERTRAGSABRUF, 14, 15), SCString(), 0);
  return st;
}

long fromStore(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& op, long& satzart,
               long lock, SCString& satz, SCString& dispo, long& isn, long& dispoIsn, long& listPos,
               SCString& index) {
  listPos = -1;
  bool next = op.view().starts_with("Next");
  const SCString& kind = data.Auftragsart();
  const SCString& number = data.Auftragsnummer();
  if (!next) {
    PutFieldByFormatIfDefined(index, rtype::EKZEILENINDEX, 2, kind);
    PutFieldByFormatIfDefined(index, rtype::EKZEILENINDEX, 3, number);
  }
  long st = DbsZugriff(appl, inst, data, next ? op : SCString("Select"), rtype::EKZEILENINDEX, 0, 1, index, isn);
  bool ours = sameField(index, rtype::EKZEILENINDEX, 2, kind) && sameField(index, rtype::EKZEILENINDEX, 3, number);
  if (!next) {
    if (st == dbs::kNextDelivered && ours) {
      st = dbs::kOk;
    } else {
      index = BlankRecord(rtype::EKZEILENINDEX);
    }
  } else if (st == dbs::kOk && !ours) {
    index = BlankRecord(rtype::EKZEILENINDEX);
    st = dbs::kEndOfIndex;
  }
  satzart = FieldWholeIfDefined(index, rtype::EKZEILENINDEX, 7);
  if (st != dbs::kOk) return st;

  satz = BlankRecord(satzart);
  for (long f = 2; f <= 6; ++f)
    PutFieldByFormatIfDefined(satz, satzart, f, FieldTextIfDefined(index, rtype::EKZEILENINDEX, f));
  switch (satzart) {
    case rtype::BESTELLPOS:
    case rtype::VERTRAGSPOS: {
      st = readDependent(appl, inst, data, satzart, lock, satz, isn);
      if (st != dbs::kOk) {
        msgF731008(appl, inst, data, index);
        return st;
      }
      st = DispoSatzLesen(appl, inst, data, "Select", lock, dispo, dispoIsn, satzart, index);
      if (st != dbs::kOk) MeldungAnzeigen(appl, inst, data, "F731042", FieldPair(satz, satzart, 3, 5), SCString(), 0);
      return st;
    }
    case rtype::ZUSCHLAG:
      st = readDependent(appl, inst, data, satzart, lock, satz, isn);
      if (st != dbs::kOk) {
        msgF731008(appl, inst, data, index);
        return st;
      }
      dispo = SCString();
      return 0;
    case rtype::VERTRAGSABRUF:
      st = readDependent(appl, inst, data, satzart, 0, satz, isn);
      if (st != dbs::kOk) {
        msgF731008(appl, inst, data, index);
        return st;
      }
      return calloffDispo(appl, inst, data, lock, satz, dispo, dispoIsn);
    default:
      satz = SCString();
      dispo = SCString();
      return 0;
  }
}

// Entry i of the record list, or null outside the list the data object holds.
DreiTextSatz* entry(HookRtDataMWI& data, long i) {
  if (!data.Satzliste || i < 0) return nullptr;
  if (data.SatzlisteAnzahl > 0 && i >= data.SatzlisteAnzahl) return nullptr;
  return data.Satzliste[i];
}

long fromList(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& op, long& satzart,
              long lock, SCString& satz, SCString& dispo, long& dispoIsn, long& listPos, SCString& index) {
  long st = dbs::kOk;
  if (listPos < 0) {
    st = dbs::kNotFound;
  } else {
    if (op.view().starts_with("Next")) ++listPos;
    DreiTextSatz* e = nullptr;
    while (true) {
      if (listPos > data.SatzlisteBis) {
        st = dbs::kEndOfIndex;
        break;
      }
      e = entry(data, listPos);
      if (!e) {
        st = dbs::kEndOfIndex;
        break;
      }
      if (!e->Text1.view().starts_with("EKA_")) break;
      ++listPos;
    }
    if (st == dbs::kOk) {
      index = e->Text1;
      satzart = FieldWholeIfDefined(index, rtype::EKZEILENINDEX, 7);
      switch (satzart) {
        case rtype::BESTELLPOS:
        case rtype::VERTRAGSPOS:
          satz = e->Text3;
          dispo = e->Text2;
          return 0;
        case rtype::ZUSCHLAG:
          satz = e->Text3;
          dispo = SCString();
          return 0;
        case rtype::VERTRAGSABRUF:
          satz = e->Text3;
          return calloffDispo(appl, inst, data, lock, satz, dispo, dispoIsn);
        default:
          satz = SCString();
          dispo = SCString();
          return 0;
      }
    }
  }
  index = BlankRecord(rtype::EKZEILENINDEX);
  satzart = 0;
  return st;
}

}  // namespace

long BestellSatzLesen(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& op,
                      long& satzart, long lock, SCString& satz, SCString& dispo, long& isn, long& dispoIsn,
                      long& listPos, SCString& index) {
  isn = 0;
  dispoIsn = 0;
  if (data.SatzlisteAktiv == 1)
    return fromList(appl, inst, data, op, satzart, lock, satz, dispo, dispoIsn, listPos, index);
  return fromStore(appl, inst, data, op, satzart, lock, satz, dispo, isn, dispoIsn, listPos, index);
}

long DispoSatzLesen(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString&, long lock,
                    SCString& dispo, long& dispoIsn, long srcType, const SCString& src) {
  dispo = BlankRecord(rtype::DISPOSATZ);
  if (srcType == rtype::BESTELLPOS || srcType == rtype::VERTRAGSPOS) {
    PutFieldByFormatIfDefined(dispo, rtype::DISPOSATZ, 9,
                              MidClipped(FieldTextIfDefined(src, rtype::EKZEILENINDEX, 2), 1, 1));
    PutFieldByFormatIfDefined(dispo, rtype::DISPOSATZ, 11, FieldTextIfDefined(src, rtype::EKZEILENINDEX, 3));
    PutFieldByFormatIfDefined(dispo, rtype::DISPOSATZ, 12, FieldTextIfDefined(src, rtype::EKZEILENINDEX, 5));
    PutFieldByFormatIfDefined(dispo, rtype::DISPOSATZ, 40, FieldTextIfDefined(src, rtype::EKZEILENINDEX, 6));
  } else if (srcType == rtype::VERTRAGSABRUF) {
    SCString bukennz = GlobalTextOrProcess("GV_bukennz", static_cast<long>(appl));
    PutFieldByFormatIfDefined(dispo, rtype::DISPOSATZ, 9, SCString(CharAt(bukennz, 12)));
    PutFieldByFormatIfDefined(dispo, rtype::DISPOSATZ, 11, FieldTextIfDefined(src, rtype::VERTRAGSABRUF, 14));
    PutFieldByFormatIfDefined(dispo, rtype::DISPOSATZ, 12, FieldTextIfDefined(src, rtype::VERTRAGSABRUF, 15));
    PutFieldByFormatIfDefined(dispo, rtype::DISPOSATZ, 40, FieldTextIfDefined(src, rtype::VERTRAGSABRUF, 16));
  }
  return DbsZugriff(appl, inst, data, "Select", rtype::DISPOSATZ, lock, 4, dispo, dispoIsn);
}
