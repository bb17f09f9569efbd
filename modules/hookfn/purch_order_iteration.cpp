// The walk over the dependent records of a purchasing document: from the
// store through the document's index records (record type 105), or from the
// record list the caller left in the data object; each record comes with its
// disposition record.
#include <algorithm>

#include "purch_order_internal.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"

namespace {

using namespace hookfn::purch;

bool startsWith(const SCString& s, const char* p) { return s.str().rfind(p, 0) == 0; }

// The field holds `value` as it would be put into it (trailing blanks aside).
bool sameField(const SCString& rec, long rt, long field, const SCString& value) {
  long len = std::max(DDl(rt, field, 1), 0L);
  return TrimRight(Text(rec, rt, field)) == TrimRight(value.str().substr(0, static_cast<size_t>(len)));
}

void msgF731008(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& index) {
  MeldungAnzeigen(appl, inst, data, "F731008", SCString(TrimmedText(index, kIndex, 7)), FieldPair(index, kIndex, 5, 6), 0);
}

// Reads a dependent record by the key in its fields 2 to 6. Index 1 of the
// dependent record types may carry a further key field behind them (line
// number, date); a record delivered with status 10 whose fields 2 to 6 are
// the key asked for is the record.
long readDependent(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long rt, long lock,
                   SCString& rec, long& isn) {
  SCString key = rec;
  long st = DbsZugriff(appl, inst, data, "Select", rt, lock, 1, rec, isn);
  if (st == 10) {
    bool same = true;
    for (long f = 2; f <= 6 && same; ++f) same = Text(rec, rt, f) == Text(key, rt, f);
    if (same) st = 0;
  }
  return st;
}

// Disposition record of a call-off: blank when the call-off is marked as
// having none (field 38 "1", when field 44 exists), else read; a done
// call-off (field 1 "E") without one gets a blank record.
long calloffDispo(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long lock, const SCString& satz,
                  SCString& dispo, long& dispoIsn) {
  if (DDFeldVorhanden(112, 44) && Text(satz, 112, 38) == "1") {
    dispo = BlankRecord(kDispo);
    return 0;
  }
  long st = DispoSatzLesen(appl, inst, data, "Select", lock, dispo, dispoIsn, 112, satz);
  if (st == 0) return 0;
  if (Char1(satz, 112, 1) == 'E') {
    dispo = BlankRecord(kDispo);
    dispoIsn = 0;
    return 0;
  }
  MeldungAnzeigen(appl, inst, data, "F731054", FieldPair(satz, 112, 14, 15), SCString(), 0);
  return st;
}

long fromStore(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const SCString& op, long& satzart,
               long lock, SCString& satz, SCString& dispo, long& isn, long& dispoIsn, long& listPos,
               SCString& index) {
  listPos = -1;
  bool next = startsWith(op, "Next");
  const SCString& kind = data.Auftragsart();
  const SCString& number = data.Auftragsnummer();
  if (!next) {
    PutValue(index, kIndex, 2, kind.str());
    PutValue(index, kIndex, 3, number.str());
  }
  long st = DbsZugriff(appl, inst, data, next ? op : SCString("Select"), kIndex, 0, 1, index, isn);
  bool ours = sameField(index, kIndex, 2, kind) && sameField(index, kIndex, 3, number);
  if (!next) {
    if (st == 10 && ours) {
      st = 0;
    } else {
      index = BlankRecord(kIndex);
    }
  } else if (st == 0 && !ours) {
    index = BlankRecord(kIndex);
    st = 17;
  }
  satzart = Whole(index, kIndex, 7);
  if (st != 0) return st;

  satz = BlankRecord(satzart);
  for (long f = 2; f <= 6; ++f) PutValue(satz, satzart, f, Text(index, kIndex, f));
  switch (satzart) {
    case 107:
    case 111: {
      st = readDependent(appl, inst, data, satzart, lock, satz, isn);
      if (st != 0) {
        msgF731008(appl, inst, data, index);
        return st;
      }
      st = DispoSatzLesen(appl, inst, data, "Select", lock, dispo, dispoIsn, satzart, index);
      if (st != 0) MeldungAnzeigen(appl, inst, data, "F731042", FieldPair(satz, satzart, 3, 5), SCString(), 0);
      return st;
    }
    case 110:
      st = readDependent(appl, inst, data, satzart, lock, satz, isn);
      if (st != 0) {
        msgF731008(appl, inst, data, index);
        return st;
      }
      dispo = SCString();
      return 0;
    case 112:
      st = readDependent(appl, inst, data, satzart, 0, satz, isn);
      if (st != 0) {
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
  long st = 0;
  if (listPos < 0) {
    st = 32;
  } else {
    if (startsWith(op, "Next")) ++listPos;
    DreiTextSatz* e = nullptr;
    while (true) {
      if (listPos > data.SatzlisteBis) {
        st = 17;
        break;
      }
      e = entry(data, listPos);
      if (!e) {
        st = 17;
        break;
      }
      if (!startsWith(e->Text1, "EKA_")) break;
      ++listPos;
    }
    if (st == 0) {
      index = e->Text1;
      satzart = Whole(index, kIndex, 7);
      switch (satzart) {
        case 107:
        case 111:
          satz = e->Text3;
          dispo = e->Text2;
          return 0;
        case 110:
          satz = e->Text3;
          dispo = SCString();
          return 0;
        case 112:
          satz = e->Text3;
          return calloffDispo(appl, inst, data, lock, satz, dispo, dispoIsn);
        default:
          satz = SCString();
          dispo = SCString();
          return 0;
      }
    }
  }
  index = BlankRecord(kIndex);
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
  dispo = BlankRecord(kDispo);
  if (srcType == 107 || srcType == 111) {
    PutValue(dispo, kDispo, 9, Text(src, kIndex, 2).substr(0, 1));
    PutValue(dispo, kDispo, 11, Text(src, kIndex, 3));
    PutValue(dispo, kDispo, 12, Text(src, kIndex, 5));
    PutValue(dispo, kDispo, 40, Text(src, kIndex, 6));
  } else if (srcType == 112) {
    SCString bukennz = Global("GV_bukennz", appl);
    std::string c12 = bukennz.GetLength() >= 12 ? std::string(1, bukennz[11]) : std::string(" ");
    PutValue(dispo, kDispo, 9, c12);
    PutValue(dispo, kDispo, 11, Text(src, 112, 14));
    PutValue(dispo, kDispo, 12, Text(src, 112, 15));
    PutValue(dispo, kDispo, 40, Text(src, 112, 16));
  }
  return DbsZugriff(appl, inst, data, "Select", kDispo, lock, 4, dispo, dispoIsn);
}
