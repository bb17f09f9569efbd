// The withdrawal strategy EntnahmeStrategie: one proposal per call of where
// a quantity of a part is withdrawn (warehouse, storage place, batch and the
// quantity the place gives), over the warehouse and place selections,
// the part's strategy order, the share mode, and the resumption of a
// sequence through the GV_ENT_* globals of the application. The search for a
// batch and a place (EntnahmeKandidatSuchen) walks the batch stock (record
// type 88) by index 2 or 3 and the place stock (85) of each batch by the
// place index: reads by key, never a scan of the part's records.
#include <string>

#include "hookfn/storage_places.h"
#include "internal.h"
#include "runlib/fmt.h"
#include "runlib/ini.h"
#include "runlib/svc.h"
#include "stock_internal.h"

using namespace frame::fields;
using namespace hookfn::stock;

namespace {

constexpr long TS = rtype::TEILESTAMM;
constexpr long DS = rtype::DISPOSATZ;
constexpr long LS = rtype::LAGERSATZ;
constexpr long LP = rtype::LAGERPLATZ;
constexpr long PB = rtype::PLATZBESTAND;
constexpr long LCV = rtype::TEILLCV;
constexpr long CH = rtype::CHARGE;
constexpr long ZU = rtype::ZUORDNUNG;

// The items of one candidate search (owned by the strategy, kept between
// the searches of one call).
struct Search {
  SCString mode, groups, part, placeList, batchNo, message, warehouse, placeType;
  SCString batchRec, placeRec;
  long placeCount = 0, batchIsn = 0, placeIsn = 0, batchIndex = 2, placeIndex = 1, zeroMode = 0, stage = 0;
  double requested = 0, available = 0;
  bool forward = true, fullySpecified = false;
};

bool ok(long st) { return st == 0 || st == 10; }

// The condition class of a stock state: [CONDITION] <state>; must exist and
// its leading number be 0.
bool conditionUsable(HookRtInstance& inst, const SCString& state) {
  SCString v;
  const SCString key = TrimBlanks(state);
  if (key.IsEmpty() || inst.GetIni(v, "CONDITION", key.c_str()) != 0) return false;
  SCString t = TrimBlanks(v);
  const size_t comma = t.str().find(',');
  if (comma != std::string::npos) t = TrimBlanks(SCString(t.str().substr(0, comma)));
  return WholeNumber(t) == 0;
}

// The tests of a place-stock record and its storage place (B.5); 1 passes,
// 0 fails, 4 / 7 end the search.
long placeTests(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, Search& s) {
  const long a = static_cast<long>(appl);
  const SCString& r = s.placeRec;
  if (s.mode == "NoStLp" &&
      ApplGlobal(appl, "GV_ENT_LagPlatzDone").str().find(FieldText(r, PB, 4).str()) != std::string::npos)
    return 0;
  if (!IsBlank(FieldText(r, PB, 2))) return 0;
  if (!conditionUsable(inst, FieldText(r, PB, 1))) return 0;
  data.TextB[6] = FieldText(r, PB, 1);
  s.available = FieldNumber(r, PB, 7) - FieldNumberIfDefined(r, PB, 9);
  if (s.zeroMode == 2 && s.requested > s.available) s.available = s.requested;
  if (s.available <= 0 && s.zeroMode == 0) s.zeroMode = 1;
  if (s.available <= 0 && (s.zeroMode == 1 || !s.fullySpecified)) return 0;
  SCString place = KeyRecord(LP, {{1, FieldText(r, PB, 3)}, {2, FieldText(r, PB, 4)}});
  ULONG isn = 0;
  const ULONG st = DbsSelect(a, LP, 0, 1, place, isn);
  // A place without a master record is unusable (also at the end of the
  // index, where the store answers 32).
  if (st == dbs::kNextDelivered || st == dbs::kNotFound) return 0;
  if (st != dbs::kOk) {
    SvcSysError(a, static_cast<long>(st));
    s.message = "84";
    return 4;
  }
  if (!IsBlank(FieldText(place, LP, 10))) return 0;
  const SCString mark = FieldTextIfDefined(place, LP, 33);
  if (!s.placeType.IsEmpty()) {
    if (!SameText(mark, s.placeType)) return 0;
    SCString shipping;
    IniQueryValue("LPCV", "VersandLP-Merkmal", shipping);
    if (s.placeType == "V" && TrimBlanks(shipping) == "1" && HasField(LP, 38)) {
      SCString partRec = KeyRecord(TS, {{3, s.part}});
      if (DbsSelect(a, TS, 0, 1, partRec, isn) == dbs::kOk) {
        const bool flags = FieldChar1IfDefined(partRec, TS, 52) == '1' && FieldChar1IfDefined(partRec, TS, 53) == '1';
        if (flags == IsBlank(FieldText(place, LP, 38))) return 0;
      }
    }
  } else if (!IsBlank(mark) && !SameText(mark, "G")) {
    return 0;
  }
  if (HasField(LP, 34) && !IsBlank(FieldText(place, LP, 34))) return 0;
  const SCString group = FieldTextIfDefined(place, LP, 4);
  if (s.mode == "LPGR" && !SameText(s.groups, group)) return 0;
  if (s.mode == "LPGRA") {
    bool found = false;
    for (long pos = 1; pos < 30; pos += 6) {
      const SCString g = MidPadded(s.groups, pos, 6);
      if (IsBlank(g)) break;
      if (SameText(g, group)) found = true;
    }
    if (!found) return 0;
  }
  if (HasField(LP, 36) && ApplGlobal(appl, "GV_KYR_LPZ_NoZuord") == "Ok" && FieldChar1IfDefined(place, LP, 36) == '1')
    return 0;
  return 1;
}

// Marks an expired batch "X" with the posting date and text (GENERAL
// ChaVerfall 1). The record is re-read by its number with a lock; a failing
// update is not reported.
void markExpired(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, Search& s, long index) {
  long mark = 0;
  if (inst.GetIni(mark, "GENERAL", "ChaVerfall") != 0 || mark != 1 || FieldChar1IfDefined(s.batchRec, CH, 1) != ' ')
    return;
  const long a = static_cast<long>(appl);
  SCString rec = s.batchRec;
  const ULONG isn = static_cast<ULONG>(s.batchIsn);
  if (DbsLockSelected(a, CH, 1, index, rec, isn) == dbs::kOk) {
    PutField(rec, CH, 1, "X");
    PutFieldIfDefined(rec, CH, 24, data.TextA[29]);
    PutFieldIfDefined(rec, CH, 26, data.TextA[30]);
    DbsUpdate(a, CH, rec, isn, 0);
  }
  DbsUnlock(a, CH, 1, isn, 0);
  // Back onto the batch so the walk goes on from it.
  SCString again = s.batchRec;
  long lisn = 0;
  DbsZugriff(appl, inst, data, "Select", CH, 0, index, again, lisn);
}

}  // namespace

namespace {

// The candidate search: 0 found (batch and place records, cursors, warehouse
// and available quantity describe it), 4 store failure (message names the
// record), 7 status 32 on a batch select, 17 nothing (more).
long EntnahmeKandidatSuchen(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, Search& s) {
  const bool keyed = s.batchIndex == 2;
  SCString zuo;
  inst.GetIni(zuo, "PWEP", "ZUOgepr");
  const bool assignedLast = s.stage != 0 && zuo == "Yes";
  const long placeWidth = DDl(LP, 2);
  s.available = 0;
  s.batchNo = TrimBlanks(s.batchNo);
  SCString current = ErsterOffenerEintrag(s.placeList, s.placeCount, placeWidth, ApplGlobal(appl, "GV_ENT_LagPlatzDone"));
  bool listActive = !current.IsEmpty();
  const long batchIndex = (keyed && !s.batchNo.IsEmpty()) ? 1 : s.batchIndex;
  const bool checkExpiry = ApplGlobal(appl, "GV_KYR_CHB_Verfall") != "Ok";
  const SCString minQty = FeldwertFormatieren(appl, inst, data, 0.001, PB, 7, SCString(), SCString());
  bool toPlaces = s.placeIsn != 0;

  for (;;) {
    if (!toPlaces) {
      // A. Next batch.
      s.placeIsn = 0;
      bool selected = false;
      long st;
      if (s.batchIsn != 0) {
        st = DbsZugriff(appl, inst, data, s.forward ? "Next" : "Prev", CH, 0, batchIndex, s.batchRec, s.batchIsn);
      } else {
        selected = true;
        s.batchRec = KeyRecord(CH, {{2, s.part}});
        if (keyed) PutField(s.batchRec, CH, 3, s.warehouse);
        if (!s.batchNo.IsEmpty()) PutField(s.batchRec, CH, 4, s.batchNo);
        else if (!s.forward) PutField(s.batchRec, CH, 6, FmtQueryUHigh(DDf(CH, 6)).IsEmpty()
                                                            ? SCString(std::string(static_cast<size_t>(DDl(CH, 6)), '\xff'))
                                                            : FmtQueryUHigh(DDf(CH, 6)));
        st = DbsZugriff(appl, inst, data, "Select", CH, 0, batchIndex, s.batchRec, s.batchIsn);
        // Reading backward from behind the part's last batch: at the end of
        // the index the store has nothing at or after the key; the last
        // record of the index is the one before it.
        if (st == dbs::kNotFound && !s.forward)
          st = DbsZugriff(appl, inst, data, "Prev", CH, 0, batchIndex, s.batchRec, s.batchIsn);
      }
      if (st == dbs::kEndOfIndex || st == dbs::kNotFound) {
        s.batchIsn = 0;
      } else if (!ok(st)) {
        s.message = "88";
        return 4;
      }
      if (s.batchIsn != 0 && selected && !s.forward &&
          (s.part.str() < FieldText(s.batchRec, CH, 2).str() ||
           (keyed && s.warehouse.str() < FieldText(s.batchRec, CH, 3).str())))
        continue;  // behind the part's range: the next read steps back
      if (s.batchIsn != 0 && (!SameText(FieldText(s.batchRec, CH, 2), s.part) ||
                              (keyed && !SameText(FieldText(s.batchRec, CH, 3), s.warehouse))))
        s.batchIsn = 0;
      if (s.batchIsn == 0) {
        if (!listActive) return 17;
        SetApplGlobal(appl, "GV_ENT_LagPlatzDone", ApplGlobal(appl, "GV_ENT_LagPlatzDone") + current);
        current = ErsterOffenerEintrag(s.placeList, s.placeCount, placeWidth, ApplGlobal(appl, "GV_ENT_LagPlatzDone"));
        listActive = !current.IsEmpty();
        continue;
      }
      const SCString& b = s.batchRec;
      if (FieldChar1IfDefined(b, CH, 1) != ' ') continue;
      if (!s.batchNo.IsEmpty() && !SameText(FieldText(b, CH, 4), s.batchNo)) continue;
      const bool secondStage = FieldChar1IfDefined(b, CH, 39) == '1';
      const bool assigned = FieldNumberIfDefined(b, CH, 10) != 0;
      if (s.stage == 1 && (secondStage || (assignedLast && assigned))) continue;
      if (s.stage == 2 && !(assignedLast && assigned) && !secondStage) continue;
      if (checkExpiry) {
        const SCString expiry = FieldTextIfDefined(b, CH, 16);
        if (Number(expiry) != 0 && expiry.str() <= data.TextA[29].str()) {
          markExpired(appl, inst, data, s, batchIndex);
          continue;
        }
      }
      if (!keyed) {
        s.warehouse = FieldText(b, CH, 3);
        if (ApplGlobal(appl, "GV_ENT_LagerDone").str().find(s.warehouse.str()) != std::string::npos) continue;
      }
    }
    toPlaces = false;
    // B. Places of the batch.
    for (;;) {
      s.available = 0;
      long st;
      if (s.placeIsn != 0) {
        st = DbsZugriff(appl, inst, data, "Next", PB, 0, s.placeIndex, s.placeRec, s.placeIsn);
      } else {
        s.placeRec = KeyRecord(PB, {{3, s.warehouse}, {5, s.part}, {6, FieldText(s.batchRec, CH, 4)}});
        if (listActive) PutField(s.placeRec, PB, 4, current);
        PutField(s.placeRec, PB, 7, minQty);
        st = DbsZugriff(appl, inst, data, "Select", PB, 0, s.placeIndex, s.placeRec, s.placeIsn);
      }
      // The batch's places are used up (also at the end of the index).
      if (st == dbs::kEndOfIndex || st == dbs::kNotFound) {
        s.placeIsn = 0;
        break;
      }
      if (!ok(st)) {
        s.message = "85";
        return 4;
      }
      const SCString& r = s.placeRec;
      if (!SameText(FieldText(r, PB, 5), s.part)) break;
      if (!SameText(FieldText(r, PB, 3), s.warehouse) || !SameText(FieldText(r, PB, 6), FieldText(s.batchRec, CH, 4)))
        break;
      if (listActive && !SameText(FieldText(r, PB, 4), current)) continue;
      const long t = placeTests(appl, inst, data, s);
      if (t == 4 || t == 7) return t;
      if (t == 1) return 0;
    }
  }
}

}  // namespace

namespace {

// A warehouse or place selection: mode 1 single, 2 only these ("!:"),
// 3 these first ("*:"), 4 all; the entries padded to width w.
struct Selection {
  long mode = 4;
  SCString list;
  long count = 0;
};

bool parseSelection(const SCString& text, long w, Selection& sel) {
  const SCString t = TrimBlanks(text);
  sel = Selection{};
  if (t.IsEmpty()) return true;
  const std::string& s = t.str();
  if (s.size() > 1 && (s.compare(0, 2, "!:") == 0 || s.compare(0, 2, "*:") == 0)) {
    sel.mode = s[0] == '!' ? 2 : 3;
    const SCString wrapped("(" + s.substr(2) + ")");
    long pos = 0;
    for (int guard = 0; guard < 1000; ++guard) {
      const long before = pos;
      SCString arg = TrimBlanks(wrapped.XprArgument(pos));
      if (arg.IsEmpty() || pos == before) break;
      sel.list = sel.list + FitLeft(arg, w);
      ++sel.count;
    }
    if (sel.mode == 2 && sel.count == 1) sel.mode = 1;
    if (sel.mode == 2 && sel.count == 0) return false;
    if (sel.mode == 3 && sel.count == 0) sel.mode = 4;
    return true;
  }
  sel.mode = 1;
  sel.list = FitLeft(t, w);
  sel.count = 1;
  return true;
}

// A quantity of the dispo record in stock units.
double convert(double q, const SCString& dispo) {
  const double factor = FieldNumberIfDefined(dispo, DS, 34);
  if (SameText(FieldTextIfDefined(dispo, DS, 35), FieldTextIfDefined(dispo, DS, 33)) && factor == 1) return q;
  return q * factor;
}

}  // namespace

long EntnahmeStrategie(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& mode,
                       SCString& groups, SCString& settingsBuf, SCString& dispoBuf, double& requested,
                       SCString& warehouses, SCString& places, SCString& batch, SCString& message, double& quantity,
                       SCString& warehouseOut, SCString& placeOut, SCString& batchOut, double& total,
                       SCString zeroStockMode, SCString placeType) {
  SCString settings, dispo;
  if (!BufRecord(inst, settingsBuf, settings) || !BufRecord(inst, dispoBuf, dispo)) return 1;
  const long a = static_cast<long>(appl);
  const long whWidth = DDl(LS, 4), placeWidth = DDl(LP, 2);
  message.Empty();
  quantity = 0;
  warehouseOut = BlankField(LS, 4);
  placeOut = BlankField(LP, 2);
  batchOut = BlankField(CH, 4);
  const SCString part = FieldText(settings, LCV, 1);
  const bool noMaster = mode == "NoStLp";

  auto failureExit = [&](long code) {
    SetApplGlobalNumber(appl, "GV_ENT_PWEP", 0);
    quantity = 0;
    warehouseOut = BlankField(LS, 4);
    placeOut = BlankField(LP, 2);
    batchOut = BlankField(CH, 4);
    SetApplGlobalNumber(appl, "GV_ENT_ChbISN", 0);
    SetApplGlobalNumber(appl, "GV_ENT_LpbISN", 0);
    if (noMaster) SetApplGlobal(appl, "GV_ENT_LagPlatzDone", "");
    return code;
  };
  auto error = [&](long code, const SCString& p2 = SCString(), const SCString& p3 = SCString()) {
    inst.SetGeneralError(code, "ENT", part.c_str(), p2.IsEmpty() ? nullptr : p2.c_str(),
                         p3.IsEmpty() ? nullptr : p3.c_str());
    return failureExit(code);
  };

  bool exists = false;
  const bool masterKey = IniValueIsTrue("KYR", "StammLPentnahme", exists) != 0;
  const bool masterAllowed = !(exists && !masterKey) && !noMaster;

  Selection whSel, placeSel;
  if (!parseSelection(warehouses, whWidth, whSel)) {
    message = "Kein Lager angegeben bei '!:'";
    return failureExit(0);
  }
  if (!parseSelection(places, placeWidth, placeSel)) {
    message = "Kein Lagerplatz angegeben bei '!:'";
    return failureExit(0);
  }
  Search s;
  s.mode = mode;
  s.groups = groups;
  s.part = part;
  s.requested = requested;
  s.batchNo = batch;
  s.placeType = placeType;
  s.zeroMode = WholeNumber(zeroStockMode);
  s.fullySpecified = s.zeroMode != 0 && whSel.mode == 1 && placeSel.mode == 1 && !IsBlank(batch);

  long strategy = WholeNumber(FieldTextIfDefined(settings, LCV, 8));
  if (strategy == 0) {
    SCString v;
    strategy = IniQueryValue("GENERAL", "EntnStrategie", v) == 0 && !IsBlank(v) ? WholeNumber(v) : 1;
  }
  if (strategy < 1 || strategy > 9) strategy = 1;
  s.forward = strategy == 1 || strategy == 4 || strategy == 5 || strategy == 6 || strategy == 8;

  long placeIndex = IniValueIsTrue("LPCV", "StratSort") != 0 ? 3 : 1;
  SCString withQty;
  IniQueryValue("GENERAL", "EntnStrategieMitMenge", withQty);
  if (!s.fullySpecified && Number(withQty) != 0) {
    const long sorted = placeIndex == 1 ? 6 : 7;
    if (IndexVorhanden(PB, sorted)) placeIndex = sorted;
  }

  // Share mode.
  long stage = 0;
  double share = 0;
  inst.GetIni(share, "PWEP", "Anteil");
  const char batchKind = FieldChar1IfDefined(settings, LCV, 2);
  if (share > 0 && FieldNumberIfDefined(settings, LCV, 32) != 0 && (batchKind == '1' || batchKind == '2')) {
    const double q = convert(FieldNumberIfDefined(dispo, DS, 22), dispo);
    double minimum = q * share / 100;
    if (FieldNumberIfDefined(settings, LCV, 33) > minimum) minimum = FieldNumberIfDefined(settings, LCV, 33);
    if (minimum > q) minimum = q;
    stage = ApplGlobalNumber(appl, "GV_ENT_PWEP");
    if (stage == 0) stage = 1;
    if (stage == 1) {
      SCString zuo;
      inst.GetIni(zuo, "PWEP", "ZUOgepr");
      const bool assignedLast = zuo == "Yes";
      double taken = FieldNumberIfDefined(dispo, DS, 25);
      SCString z = KeyRecord(ZU, {{10, FieldTextIfDefined(dispo, DS, 9)}, {11, FieldTextIfDefined(dispo, DS, 11)},
                                  {12, FieldTextIfDefined(dispo, DS, 12)}, {13, FieldTextIfDefined(dispo, DS, 40)}});
      auto position = [](const SCString& r) {
        return FieldText(r, ZU, 10) + FieldText(r, ZU, 11) + FieldText(r, ZU, 12) + FieldText(r, ZU, 13);
      };
      const SCString ref = position(z);
      ULONG isn = 0;
      ULONG st = DbsSelect(a, ZU, 0, 1, z, isn);
      if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound) {
        SvcSysError(a, static_cast<long>(st));
        return error(4);
      }
      while (st != dbs::kNotFound && position(z) == ref) {
        SCString b = KeyRecord(CH, {{2, part}, {3, FieldText(z, ZU, 3)}, {4, FieldText(z, ZU, 4)}});
        ULONG bisn = 0;
        if (DbsSelect(a, CH, 0, 1, b, bisn) != dbs::kOk) break;
        if (!(FieldChar1IfDefined(b, CH, 39) == '1' || (assignedLast && FieldNumberIfDefined(b, CH, 10) != 0)))
          taken += FieldNumber(z, ZU, 6);
        st = DbsFetchNext(a, ZU, 0, 1, z, isn);
        if (st == dbs::kEndOfIndex) break;
        if (st != dbs::kOk && st != dbs::kOutsideRange) {
          SvcSysError(a, static_cast<long>(st));
          return error(4);
        }
      }
      if (convert(taken, dispo) >= minimum) stage = 2;
    }
  }
  s.stage = stage;

  // A new sequence starts from empty done lists, so what an earlier sequence
  // used up does not steer the choice of its single warehouse.
  long batchIsn = ApplGlobalNumber(appl, "GV_ENT_ChbISN");
  long placeIsn = ApplGlobalNumber(appl, "GV_ENT_LpbISN");
  const bool resumedCall = batchIsn != 0 || placeIsn != 0;
  SCString current;
  long whMode = whSel.mode;
  if (stage == 0 && whSel.count <= 1) {
    current = ErsterOffenerEintrag(whSel.list, whSel.count, whWidth,
                                   resumedCall ? ApplGlobal(appl, "GV_ENT_LagerDone") : SCString());
    whMode = current.IsEmpty() ? 4 : 1;
  }
  SetApplGlobalNumber(appl, "GV_ENT_PWEP", stage);
  s.batchIsn = batchIsn;
  s.placeIsn = placeIsn;
  if (s.batchIsn != 0) {
    s.batchRec = BlankRecord(CH);
    if (DbsZugriff(appl, inst, data, "FilRead", CH, 0, 2, s.batchRec, s.batchIsn) != 0) return error(8, "88");
    current = FieldText(s.batchRec, CH, 3);
  }
  if (s.placeIsn != 0) {
    s.placeRec = BlankRecord(PB);
    if (DbsZugriff(appl, inst, data, "FilRead", PB, 0, placeIndex, s.placeRec, s.placeIsn) != 0)
      return error(8, "85");
  }

  enum class Pass { Resumed, First, Later } pass = Pass::First;
  bool foundAll = false, resumeAll = false, defaultTried = false;
  SCString done;
  auto markDone = [&](const SCString& wh) {
    done = done + FitLeft(wh, whWidth);
    SetApplGlobal(appl, "GV_ENT_LagerDone", done);
  };
  auto search = [&](const SCString& wh, long bIndex, long pIndex) {
    s.warehouse = wh;
    s.batchIndex = bIndex;
    s.placeIndex = pIndex;
    return EntnahmeKandidatSuchen(appl, inst, data, s);
  };

  enum class Step { Start, Dispatch, Check, Next, Result } step = Step::Start;
  for (int guard = 0; guard < 100000; ++guard) {
    switch (step) {
      case Step::Start:
        if (s.batchIsn != 0 || s.placeIsn != 0) {
          pass = Pass::Resumed;
          stage = s.stage = ApplGlobalNumber(appl, "GV_ENT_PWEP");
        } else {
          SetApplGlobal(appl, "GV_ENT_LagerDone", "");
          SetApplGlobal(appl, "GV_ENT_LastCharge", "");
          SetApplGlobal(appl, "GV_ENT_LagPlatzDone", "");
          SetApplGlobalNumber(appl, "GV_ENT_LastChargeMitLagerISN", 0);
          if (pass == Pass::First) SetApplGlobalNumber(appl, "GV_ENT_PWEP", stage);
          if (stage != 0) {
            SCString lagNo;
            inst.GetIni(lagNo, "PWEP", "LagNo");
            Selection excluded;
            parseSelection(lagNo, whWidth, excluded);
            SetApplGlobal(appl, "GV_ENT_LagerDone", excluded.list);
            if (stage == 2) pass = Pass::Later;
          }
        }
        done = ApplGlobal(appl, "GV_ENT_LagerDone");
        step = Step::Dispatch;
        break;

      case Step::Dispatch: {
        if (resumeAll) {
          resumeAll = false;
          const long isn = ApplGlobalNumber(appl, "GV_ENT_LastChargeMitLagerISN");
          SetApplGlobalNumber(appl, "GV_ENT_LastChargeMitLagerISN", 0);
          if (isn != 0) {
            foundAll = false;
            pass = Pass::Later;
            s.batchIsn = isn;
            s.batchRec = ApplGlobal(appl, "GV_ENT_LastCharge");
            if (DbsZugriff(appl, inst, data, "SelectISN", CH, 0, 3, s.batchRec, s.batchIsn) != 0)
              return error(8, "88");
            break;
          }
        }
        if (pass == Pass::Resumed) {
          step = Step::Check;
          break;
        }
        s.placeIsn = 0;
        if (whMode == 2 || whMode == 3) {
          current = ErsterOffenerEintrag(whSel.list, whSel.count, whWidth, done);
          step = current.IsEmpty() ? Step::Next : Step::Check;
          break;
        }
        if (whMode == 4) {
          if (pass == Pass::First && stage == 0 && !defaultTried) {
            long choice = WholeNumber(FieldTextIfDefined(settings, LCV, 17));
            if (choice == 0) inst.GetIni(choice, "GENERAL", "EntnLagKenn");
            const SCString defaultWh = FieldTextIfDefined(settings, LCV, 16);
            if (choice == 2 && !IsBlank(defaultWh)) {
              defaultTried = true;
              current = defaultWh;
              step = Step::Check;
              break;
            }
          }
          s.placeList = SCString();
          s.placeCount = 0;
          const long rc = search(SCString(), 3, 1);
          if (rc == 0) {
            message.Empty();
            SetApplGlobal(appl, "GV_ENT_LastCharge", s.batchRec);
            SetApplGlobalNumber(appl, "GV_ENT_LastChargeMitLagerISN", s.batchIsn);
            foundAll = true;
            current = FieldText(s.placeRec, PB, 3);
            step = Step::Check;
            break;
          }
          if (rc == 4) {
            message = s.message;
            return error(4, s.message);
          }
          if (rc == 7) return error(7);
          if (stage == 1) {
            stage = s.stage = 2;
            SetApplGlobalNumber(appl, "GV_ENT_PWEP", 2);
            s.batchIsn = s.placeIsn = 0;
            step = Step::Start;
            break;
          }
          return failureExit(0);
        }
        step = Step::Check;
        break;
      }

      case Step::Check: {
        SCString stock = KeyRecord(LS, {{3, part}, {4, current}});
        ULONG isn = 0;
        const ULONG st = DbsSelect(a, LS, 0, 1, stock, isn);
        if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound) {
          SvcSysError(a, static_cast<long>(st));
          return error(4);
        }
        if (st != dbs::kOk) return error(5, current);
        const char status = FieldChar1IfDefined(stock, LS, 1);
        bool skip = false;
        if (status != ' ' && status != 'E' && status != 'L') {
          if (whMode == 1) return error(13, current, SCString(std::string(1, status)));
          skip = true;
        } else if (FieldNumber(stock, LS, 8) <= 0) {
          if (s.zeroMode == 0) s.zeroMode = 1;
          skip = s.zeroMode == 1 || !s.fullySpecified;
        }
        if (skip) {
          markDone(current);
          current.Empty();
          step = Step::Next;
          break;
        }
        s.placeList = placeSel.mode == 1 || placeSel.mode == 2 || placeSel.mode == 3 ? placeSel.list : SCString();
        s.placeCount = placeSel.count;
        const SCString master = FieldTextIfDefined(stock, LS, 52);
        if ((placeSel.mode == 3 || placeSel.mode == 4) && !IsBlank(master) && masterAllowed) {
          s.placeList = FitLeft(master, placeWidth) + s.placeList;
          ++s.placeCount;
        }
        if (pass != Pass::Resumed && noMaster && !IsBlank(master))
          SetApplGlobal(appl, "GV_ENT_LagPlatzDone", FitLeft(master, placeWidth));
        step = Step::Next;
        break;
      }

      case Step::Next: {
        if (!current.IsEmpty()) {
          if (foundAll) {
            step = Step::Result;
            break;
          }
          const long rc = search(current, 2, placeIndex);
          if (rc == 0) {
            message.Empty();
            step = Step::Result;
            break;
          }
          if (rc == 4) {
            message = s.message;
            return error(4, s.message);
          }
          if (rc == 7) return error(7);
          message.Empty();
          if (whMode == 1) return failureExit(0);
          s.placeIsn = 0;
          pass = Pass::Later;
          quantity = 0;
          resumeAll = true;
          markDone(current);
          current.Empty();
          step = Step::Dispatch;
          break;
        }
        foundAll = false;
        s.placeIsn = 0;
        if (whMode == 1) return failureExit(0);
        if (whMode == 2 || whMode == 3) {
          current = ErsterOffenerEintrag(whSel.list, whSel.count, whWidth, done);
          if (current.IsEmpty()) {
            if (whMode == 2) return failureExit(0);
            whMode = 4;
          }
        }
        if (!current.IsEmpty()) {
          step = Step::Check;
          break;
        }
        resumeAll = true;
        if (pass == Pass::Resumed) pass = Pass::Later;
        step = Step::Dispatch;
        break;
      }

      case Step::Result: {
        quantity = s.available;
        if (total + quantity >= requested) {
          quantity = Number(FeldwertFormatieren(appl, inst, data, requested - total, PB, 7, SCString(), SCString()));
          s.batchIsn = s.placeIsn = 0;
          stage = 0;
        }
        SetApplGlobalNumber(appl, "GV_ENT_PWEP", stage);
        SetApplGlobalNumber(appl, "GV_ENT_ChbISN", s.batchIsn);
        SetApplGlobalNumber(appl, "GV_ENT_LpbISN", s.placeIsn);
        total += quantity;
        warehouseOut = FitLeft(current, whWidth);
        placeOut = FieldText(s.placeRec, PB, 4);
        batchOut = FieldText(s.placeRec, PB, 6);
        message.Empty();
        if (noMaster) SetApplGlobal(appl, "GV_ENT_LagPlatzDone", "");
        return 0;
      }
    }
  }
  return failureExit(0);
}

namespace {
long EntnahmeStrategieRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double* d,
                            SCString* s) {
  return EntnahmeStrategie(appl, inst, data, s[0], s[1], s[2], s[3], d[0], s[4], s[5], s[6], s[7], d[1], s[8], s[9],
                           s[10], d[2], s[11], s[12]);
}
}  // namespace

// The script function of this file, by its name in the function table.
std::span<const hookfn::RouteEntry> hookfn::WithdrawalRoutes() {
  static constexpr RouteEntry kRoutes[] = {
      {"EntnahmeStrategie", &EntnahmeStrategieRoute},
  };
  return kRoutes;
}
