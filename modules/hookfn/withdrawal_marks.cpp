// The withdrawal strategy by marks (EntnahmStratKenn, and EntnahmStrat with
// fixed marks): one place-stock record of one batch in one store per call,
// tried first on the part's master storage place of the given store, else
// found by walking the part's batches (record type 88) in strategy order and
// the place stock of each batch (85) with the place tests. The caller hands
// the batch and place cursors of the previous result back for the next one.
#include <string>
#include <vector>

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
constexpr long LS = rtype::LAGERSATZ;
constexpr long LP = rtype::LAGERPLATZ;
constexpr long PB = rtype::PLATZBESTAND;
constexpr long LCV = rtype::TEILLCV;
constexpr long CH = rtype::CHARGE;

// The arguments of one call.
struct Args {
  SCString& store;      // 1 given store
  SCString& batch;      // 2 out
  SCString& place;      // 3 in/out
  SCString& prevStore;  // 4 in/out
  SCString& quantity;   // 5 out
  SCString& mainFlag;   // 6 out
  SCString& batchCur;   // 7 in/out
  SCString& placeCur;   // 8 in/out
  SCString& mode;       // 9 in/out
  const SCString& group;  // 11
  const SCString& kind;   // 12
  const SCString& mark;   // 13
};

enum class Next { StoreStep, PassStart, PlaceWalk, Result, NothingFound, Fail };

class Kenn {
 public:
  Kenn(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, Args& a, const SCString& settings)
      : appl_(appl), a_(static_cast<long>(appl)), inst_(inst), data_(data), a(a), settings_(settings) {}

  long Run();

 private:
  long error(long code, const SCString& text = SCString()) {
    inst_.SetGeneralError(code, "ENT", part_.c_str(), text.IsEmpty() ? nullptr : text.c_str());
    code_ = code;
    return code;
  }
  long storeError(ULONG st, long code = 4, const SCString& text = SCString()) {
    SvcSysError(a_, static_cast<long>(st));
    return error(code, text);
  }
  SCString scriptIni(const char* section, const char* key) {
    SCString v;
    inst_.GetIni(v, section, key);
    return v;
  }
  bool containerRule() {
    return !scriptIni("PRDFBK", "BehaelterVoll").IsEmpty() && DDFeldVorhanden(CH, 64) &&
           BehaelterVollPruefen(appl_, inst_, WholeNumber(GlobalText("GV_Linienf")), batchRec_) == 1;
  }
  // The drawing check value (2 switches the check on).
  long drawingCheckValue() {
    if (!DDFeldVorhanden(CH, 68)) return 0;
    if (menu_ == "453") return WholeNumber(scriptIni("DLVTRF", "PruefZNR"));
    if (menu_ == "574") return WholeNumber(scriptIni("PRDFBK", "PruefZNR"));
    return 0;
  }
  bool drawingMatches(const SCString& rec) {
    return TrimBlanks(FieldText(rec, CH, 68)) == TrimBlanks(data_.DataText[3]) &&
           TrimBlanks(FieldTextIfDefined(rec, CH, 69)) == TrimBlanks(data_.DataText[4]);
  }
  double menuMinimum(double available) {
    if (menu_ == "565" && HasField(LCV, 41) && FieldNumber(settings_, LCV, 41) > available) return 0;
    return available;
  }
  // The place tests of a place-stock record: true when the place is excluded.
  bool placeExcluded(const SCString& stock);
  long shortcut(Next& next);
  Next storeStep();
  Next passStart();
  Next batchLoop();
  Next placeWalk();
  long writeResult();

  unsigned long appl_;
  long a_;
  HookRtInstance& inst_;
  HookRtDataMWI& data_;
  Args& a;
  const SCString& settings_;
  long code_ = 0;

  SCString part_, menu_, condition_, current_, batchStore_, batchNo_, mainStore_;
  SCString batchRec_, placeRec_;
  std::vector<SCString> stores_;
  bool listMode_ = false, forward_ = true, belowZero_ = false, modeDBatch_ = false, modeDPlace_ = false;
  bool lift_ = false, liftOnly_ = false, allocTest_ = true, masterFlag_ = true, givenPlace_ = false;
  bool containerFull_ = false, drawingCheck_ = false, batchRepositioned_ = false, placeAdvance_ = false;
  long batchIndex_ = 3, placeIndex_ = 1, mainSwitch_ = 0;
  double available_ = 0;
};

bool Kenn::placeExcluded(const SCString& stock) {
  if (a.mode == "D" || !HasField(LP, 33)) return false;
  SCString place = KeyRecord(LP, {{1, FieldText(stock, PB, 3)}, {2, FieldText(stock, PB, 4)}});
  ULONG isn = 0;
  if (DbsSelect(a_, LP, 0, 1, place, isn) != dbs::kOk) return false;
  if (HasField(LP, 36) && ApplGlobal(appl_, "GV_KYR_LPZ_NoZuord") == "Ok" && TrimBlanks(FieldText(place, LP, 36)) == "1")
    return true;
  const char m = FieldChar1IfDefined(place, LP, 33);
  if (!givenPlace_ && a.mark != SCString(std::string(1, m))) {
    if (HasField(LP, 34)) {
      const char l = FieldChar1IfDefined(place, LP, 34);
      if (l == '1' && !lift_) return true;
      if (liftOnly_ && l != '1') return true;
    }
    if (IniValueIsTrue("PRDFBK", "MatStratGrupp") != 0 && !a.group.IsEmpty()) return m != CharAt(a.group, 1);
    return m != ' ' && m != 'G';
  }
  return false;
}

long Kenn::shortcut(Next& next) {
  next = Next::StoreStep;  // "no shortcut": on with the store list
  if (a.mode == "D" || a.store.IsEmpty() || a.store == BlankField(LS, 4)) return 0;
  if (!a.batchCur.IsEmpty() || !a.placeCur.IsEmpty() || !HasField(LS, 52)) return 0;
  SCString stock = KeyRecord(LS, {{3, part_}, {4, a.store}});
  ULONG isn = 0;
  ULONG st = DbsSelect(a_, LS, 0, 1, stock, isn);
  if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound) return storeError(st);
  if (st != dbs::kOk) return 0;
  const SCString master = FieldText(stock, LS, 52);
  if (!givenPlace_ && (IsBlank(master) || !masterFlag_)) return 0;
  SCString rec = KeyRecord(PB, {{5, part_}, {3, a.store}});
  if (givenPlace_) PutField(rec, PB, 4, a.place);
  st = DbsSelect(a_, PB, 0, 3, rec, isn);
  if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound) return storeError(st);
  if (st == dbs::kNotFound) return 0;
  auto ours = [&] { return SameText(FieldText(rec, PB, 5), part_) && SameText(FieldText(rec, PB, 3), a.store); };
  if (!ours()) return 0;
  double available = menuMinimum(FieldNumber(rec, PB, 7) - FieldNumber(rec, PB, 9));
  if (givenPlace_ && SameText(FieldText(rec, PB, 4), a.place) && SameText(FieldText(rec, PB, 1), condition_)) {
    a.placeCur = SCString(std::to_string(isn));
    return 0;
  }
  while (!(available > 0 && SameText(FieldText(rec, PB, 1), condition_) && SameText(FieldText(rec, PB, 4), master))) {
    st = DbsFetchNext(a_, PB, 0, 3, rec, isn);
    if (st == dbs::kEndOfIndex) return 0;
    if (st != dbs::kOk && st != dbs::kOutsideRange) return storeError(st);
    if (!ours()) return 0;
    if (givenPlace_ && !SameText(FieldText(rec, PB, 4), a.place)) continue;
    if (HasField(LP, 33) && !givenPlace_) {
      SCString place = KeyRecord(LP, {{1, FieldText(rec, PB, 3)}, {2, FieldText(rec, PB, 4)}});
      ULONG pisn = 0;
      const ULONG pst = DbsSelect(a_, LP, 0, 1, place, pisn);
      if (pst != dbs::kOk && pst != dbs::kNextDelivered && pst != dbs::kNotFound) return storeError(pst);
      if (pst == dbs::kOk) {
        const char m = FieldChar1IfDefined(place, LP, 33);
        const char l = FieldChar1IfDefined(place, LP, 34);
        if (HasField(LP, 36) && ApplGlobal(appl_, "GV_KYR_LPZ_NoZuord") == "Ok" &&
            TrimBlanks(FieldText(place, LP, 36)) == "1")
          continue;
        if (m != ' ' && m != 'G') continue;
        if (HasField(LP, 34) && ((l == '1' && !lift_) || (liftOnly_ && l != '1'))) continue;
      }
    }
    available = menuMinimum(FieldNumber(rec, PB, 7) - FieldNumber(rec, PB, 9));
    a.placeCur = SCString(std::to_string(isn));
  }
  SCString b = KeyRecord(CH, {{2, FieldText(rec, PB, 5)}, {3, FieldText(rec, PB, 3)}, {4, FieldText(rec, PB, 6)}});
  ULONG bisn = 0;
  st = DbsSelect(a_, CH, 0, 1, b, bisn);
  if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound) return storeError(st);
  if (st != dbs::kOk) return 0;
  batchRec_ = b;
  // The batch walk starts from here without the store list: all stores.
  auto toBatchWalk = [&] {
    forward_ = true;
    current_.Empty();
    listMode_ = false;
    belowZero_ = false;
    mainSwitch_ = 0;
    next = Next::PassStart;
  };
  if (containerRule() && FieldChar1IfDefined(b, CH, 64) != '1') {
    toBatchWalk();
    return 0;
  }
  drawingCheck_ = false;
  if (drawingCheckValue() == 2 && !drawingMatches(b)) {
    drawingCheck_ = true;
    data_.DataText[5] = "Z";
    toBatchWalk();
    return 0;
  }
  placeRec_ = rec;
  available_ = available;
  next = Next::Result;
  return 0;
}

Next Kenn::storeStep() {
  if (listMode_) {
    if (stores_.empty()) return Next::NothingFound;
    current_ = stores_.front();
    stores_.erase(stores_.begin());
  } else {
    current_ = BlankField(LS, 4);
  }
  belowZero_ = UnderZeroAllowed(current_);
  if (ApplGlobal(appl_, "GV_vuradi574") == "1") belowZero_ = true;
  return Next::PassStart;
}

Next Kenn::passStart() {
  batchIndex_ = 3;
  containerFull_ = containerRule();
  if (!scriptIni("PGM501", "LagausDialog").IsEmpty()) {
    current_ = FitLeft(a.store, DDl(LS, 4));
    batchIndex_ = 2;
  }
  if (listMode_) batchIndex_ = 2;
  placeIndex_ = IniValueIsTrue("LPCV", "StratSort") != 0 ? 3 : 1;
  SCString withQty;
  IniQueryValue("GENERAL", "EntnStrategieMitMenge", withQty);
  if (WholeNumber(withQty) != 0) {
    const long sorted = placeIndex_ == 1 ? 6 : 7;
    if (IndexVorhanden(PB, sorted)) placeIndex_ = sorted;
  }
  SCString rec = KeyRecord(CH, {{2, part_}, {3, current_}});
  if (!forward_) PutField(rec, CH, 6, SCString(std::string(static_cast<size_t>(DDl(CH, 6)), '\xff')));
  ULONG isn = 0;
  ULONG st;
  if (a.batchCur.IsEmpty()) {
    st = DbsSelect(a_, CH, 0, batchIndex_, rec, isn);
    if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound) {
      storeError(st);
      return Next::Fail;
    }
    // Nothing at or after the key: forward there is no batch left (nothing
    // found); backward the index's last record is the one before it.
    if (st == dbs::kNotFound && forward_) return listMode_ ? Next::StoreStep : Next::NothingFound;
    if (!forward_ && (st == dbs::kNotFound || !SameText(FieldText(rec, CH, 2), part_) ||
                      (listMode_ && !SameText(FieldText(rec, CH, 3), current_)))) {
      st = DbsFetchPrev(a_, CH, 0, batchIndex_, rec, isn);
      if (st == dbs::kEndOfIndex) return listMode_ ? Next::StoreStep : Next::NothingFound;
      if (st != dbs::kOk && st != dbs::kOutsideRange) {
        storeError(st);
        return Next::Fail;
      }
    }
    a.placeCur.Empty();
  } else {
    isn = static_cast<ULONG>(WholeNumber(a.batchCur));
    st = DbsFilReadRecord(CH, rec, isn, a_);
    if (st != dbs::kOk) {
      storeError(st);
      return Next::Fail;
    }
    st = DbsSelectISN(a_, CH, 0, batchIndex_, rec, isn);
    if (st != dbs::kOk) {
      if (st == 10 || st == 17 || st == 18 || st == 32) error(8, "88");
      else storeError(st);
      return Next::Fail;
    }
    if (batchRepositioned_) {
      st = forward_ ? DbsFetchNext(a_, CH, 0, batchIndex_, rec, isn) : DbsFetchPrev(a_, CH, 0, batchIndex_, rec, isn);
      if (st == dbs::kEndOfIndex) {
        a.batchCur.Empty();
        a.placeCur.Empty();
        return listMode_ ? Next::StoreStep : Next::NothingFound;
      }
      if (st != dbs::kOk && st != dbs::kOutsideRange) {
        storeError(st);
        return Next::Fail;
      }
      a.placeCur.Empty();
    } else {
      batchRepositioned_ = true;
    }
  }
  a.batchCur = SCString(std::to_string(isn));
  batchRec_ = rec;
  if (!scriptIni("PGM501", "LagausDialog").IsEmpty() && !SameText(FieldText(rec, CH, 3), current_)) {
    error(5, "88");
    return Next::Fail;
  }
  return batchLoop();
}

Next Kenn::batchLoop() {
  modeDBatch_ = a.mode == "D" && belowZero_;
  const bool expiryOff = ApplGlobal(appl_, "GV_KYR_CHB_Verfall") == "Ok";
  for (;;) {
    SCString& b = batchRec_;
    // The record reached must be of the part (and, in list mode, the store).
    if (!SameText(FieldText(b, CH, 2), part_)) {
      a.batchCur.Empty();
      a.placeCur.Empty();
      return listMode_ ? Next::StoreStep : Next::NothingFound;
    }
    if (listMode_ && !SameText(FieldText(b, CH, 3), current_)) {
      a.batchCur.Empty();
      a.placeCur.Empty();
      return stores_.empty() ? Next::NothingFound : Next::StoreStep;
    }
    const bool hasFlag39 = DDl(CH, 39, 1) > 0;
    const char f39 = FieldChar1IfDefined(b, CH, 39);
    const double expiry = Number(FieldTextIfDefined(b, CH, 16));
    const bool expired = !expiryOff && Number(data_.TextA[29]) >= expiry && expiry != 0;
    const bool acceptable = FieldChar1IfDefined(b, CH, 1) == ' ' && FieldNumber(b, CH, 7) != 0 &&
                            !(hasFlag39 && f39 == '1' && a.kind == "1") &&
                            !(hasFlag39 && f39 != '1' && a.kind == "2") &&
                            !(allocTest_ && FieldNumberIfDefined(b, CH, 10) > 0 && a.kind == "1") && !expired &&
                            !containerFull_ && !drawingCheck_;
    bool taken = acceptable || modeDBatch_;
    if (!taken) {
      if (!expiryOff && WholeNumber(FieldTextIfDefined(b, CH, 16)) != 0 &&
          FieldTextIfDefined(b, CH, 16).str() <= data_.TextA[29].str()) {
        long mark = 0;
        inst_.GetIni(mark, "GENERAL", "ChaVerfall");
        if (mark == 1 && FieldChar1IfDefined(b, CH, 1) == ' ') {
          SCString rec = b;
          const ULONG isn = static_cast<ULONG>(WholeNumber(a.batchCur));
          if (DbsLockSelected(a_, CH, 1, batchIndex_, rec, isn) == dbs::kOk) {
            PutField(rec, CH, 1, "X");
            PutFieldIfDefined(rec, CH, 24, data_.TextA[29]);
            PutFieldIfDefined(rec, CH, 26, data_.TextA[30]);
            DbsUpdate(a_, CH, rec, isn, 0);
          }
          DbsUnlock(a_, CH, 1, isn, 0);
          SCString again = b;
          long lisn = 0;
          DbsZugriff(appl_, inst_, data_, "Select", CH, 0, batchIndex_, again, lisn);
        }
      }
      if (containerRule() && FieldChar1IfDefined(b, CH, 64) == '1') {
        containerFull_ = false;
        taken = true;
      } else if (drawingCheckValue() == 2) {
        drawingCheck_ = true;
        if (drawingMatches(b)) {
          data_.DataText[5].Empty();
          drawingCheck_ = false;
          taken = true;
        } else {
          data_.DataText[5] = "Z";
        }
      }
    }
    if (taken) {
      batchStore_ = FieldText(b, CH, 3);
      batchNo_ = FieldText(b, CH, 4);
      batchRepositioned_ = true;
      return Next::PlaceWalk;
    }
    ULONG isn = static_cast<ULONG>(WholeNumber(a.batchCur));
    const ULONG st =
        forward_ ? DbsFetchNext(a_, CH, 0, batchIndex_, b, isn) : DbsFetchPrev(a_, CH, 0, batchIndex_, b, isn);
    if (st == dbs::kEndOfIndex) {
      a.batchCur.Empty();
      a.placeCur.Empty();
      return listMode_ ? Next::StoreStep : Next::NothingFound;
    }
    if (st != dbs::kOk && st != dbs::kOutsideRange) {
      storeError(st);
      return Next::Fail;
    }
    a.batchCur = SCString(std::to_string(isn));
    a.placeCur.Empty();
  }
}

Next Kenn::placeWalk() {
  SCString rec = KeyRecord(PB, {{5, part_}, {3, batchStore_}, {6, batchNo_}});
  const bool onlyGiven = a.kind == "3" || givenPlace_;
  if (onlyGiven) PutField(rec, PB, 4, a.place);
  PutField(rec, PB, 7, FeldwertFormatieren(appl_, inst_, data_, 0.001, PB, 7, SCString(), SCString()));
  ULONG isn = 0;
  ULONG st;
  if (a.placeCur.IsEmpty()) {
    st = DbsSelect(a_, PB, 0, placeIndex_, rec, isn);
    if (st == dbs::kNotFound) return Next::PassStart;  // the batch has no place stock
    if (st != dbs::kOk && st != dbs::kNextDelivered) {
      storeError(st, 4, "85");
      return Next::Fail;
    }
  } else {
    isn = static_cast<ULONG>(WholeNumber(a.placeCur));
    st = DbsFilReadRecord(PB, rec, isn, a_);
    if (st != dbs::kOk) {
      storeError(st);
      return Next::Fail;
    }
    st = DbsSelectISN(a_, PB, 0, placeIndex_, rec, isn);
    if (st != dbs::kOk) {
      if (st == 10 || st == 17 || st == 18 || st == 32) error(8, "85");
      else storeError(st);
      return Next::Fail;
    }
    if (placeAdvance_) {
      st = DbsFetchNext(a_, PB, 0, placeIndex_, rec, isn);
      // The previous place was the last record of the index: the batch's
      // places are used up, the next batch follows.
      if (st == dbs::kEndOfIndex) {
        a.placeCur.Empty();
        return Next::PassStart;
      }
      if (st != dbs::kOk && st != dbs::kOutsideRange) {
        storeError(st);
        return Next::Fail;
      }
    } else {
      placeAdvance_ = true;
    }
  }
  a.placeCur = SCString(std::to_string(isn));
  auto ours = [&] {
    return SameText(FieldText(rec, PB, 5), part_) && SameText(FieldText(rec, PB, 3), batchStore_) &&
           SameText(FieldText(rec, PB, 6), batchNo_);
  };
  if (!ours()) {
    a.placeCur.Empty();
    return Next::PassStart;
  }
  if ((onlyGiven && !SameText(FieldText(rec, PB, 4), a.place)) || placeExcluded(rec)) {
    available_ = 0;
    modeDPlace_ = false;
  } else {
    available_ = menuMinimum(FieldNumber(rec, PB, 7) - FieldNumber(rec, PB, 9));
    modeDPlace_ = a.mode == "D" && belowZero_;
  }
  for (;;) {
    if ((available_ > 0 && SameText(FieldText(rec, PB, 1), condition_)) || modeDPlace_) {
      placeRec_ = rec;
      return Next::Result;
    }
    // At the end of the index the batch's places are used up: the next
    // batch follows (its store may still have more).
    st = DbsFetchNext(a_, PB, 0, placeIndex_, rec, isn);
    if (st == dbs::kEndOfIndex) {
      a.placeCur.Empty();
      return Next::PassStart;
    }
    if (st != dbs::kOk && st != dbs::kOutsideRange) {
      storeError(st);
      return Next::Fail;
    }
    if (!ours()) {
      a.placeCur.Empty();
      return Next::PassStart;
    }
    if ((onlyGiven && !SameText(FieldText(rec, PB, 4), a.place)) || placeExcluded(rec)) {
      available_ = 0;
      modeDPlace_ = false;
      a.placeCur.Empty();
    } else {
      available_ = menuMinimum(FieldNumber(rec, PB, 7) - FieldNumber(rec, PB, 9));
      a.placeCur = SCString(std::to_string(isn));
    }
  }
}

long Kenn::writeResult() {
  a.batch = FieldText(placeRec_, PB, 6);
  a.place = FieldText(placeRec_, PB, 4);
  a.prevStore = FieldText(placeRec_, PB, 3);
  double q = available_;
  const double posting = Number(data_.TextA[14]);
  if (a.mode == "D" && belowZero_ && posting > q) q = posting;
  SCString text;
  if (!FormatFor(appl_, q, TS, 26, TS, 26, text)) return error(9);
  a.quantity = text;
  a.mainFlag = (mainSwitch_ == 2 && SameText(mainStore_, a.prevStore)) ? "J" : "N";
  a.mode = "N";
  return 0;
}

long Kenn::Run() {
  menu_ = TrimBlanks(GlobalText("GV_menue", a_));
  condition_ = data_.TextB[6];
  lift_ = IniValueIsTrue("VURADI", ("M" + menu_ + "-KYR").c_str()) != 0;
  if (lift_ && menu_ == "565") liftOnly_ = IniValueIsTrue("VURADI", "M565-ZUONURSCHNITT") != 0;
  bool exists = false;
  allocTest_ = !(IniValueIsTrue("PWEP", "ZUOgepr", exists) == 0 && exists);
  masterFlag_ = !(IniValueIsTrue("KYR", "StammLPentnahme", exists) == 0 && exists);
  givenPlace_ = !a.place.IsEmpty() && a.mark == "V";
  part_ = FieldText(settings_, LCV, 1);
  if (WholeNumber(a.batchCur) == 0) a.batchCur.Empty();
  if (WholeNumber(a.placeCur) == 0) a.placeCur.Empty();

  Next next = Next::StoreStep;
  bool fromShortcut = false;
  if (a.kind != "1" && a.kind != "3") {
    if (const long rc = shortcut(next); rc != 0) return rc;
    fromShortcut = next != Next::StoreStep;
  }
  if (!fromShortcut) {
    const long w = DDl(LS, 4);
    SCString v;
    mainSwitch_ = IniQueryValue("GENERAL", "EntnLagKenn", v) == 0 && !IsBlank(v)
                      ? WholeNumber(v)
                      : WholeNumber(FieldTextIfDefined(settings_, LCV, 17));
    if (mainSwitch_ < 1 || mainSwitch_ > 2) mainSwitch_ = 1;
    auto add = [&](const SCString& s) { stores_.push_back(FitLeft(s, w)); };
    if (a.kind == "1") {
      if (!a.store.IsEmpty()) add(a.store);
      mainSwitch_ = 1;
      mainStore_.Empty();
      listMode_ = true;
    } else {
      mainStore_ = mainSwitch_ == 2 ? FieldTextIfDefined(settings_, LCV, 16) : SCString();
      if (!IsBlank(a.store)) {
        add(a.store);
        listMode_ = true;
      }
      if (!IsBlank(mainStore_)) {
        add(mainStore_);
        listMode_ = true;
      }
      if (listMode_) {
        SCString rec = KeyRecord(LS, {{3, part_}});
        ULONG isn = 0;
        ULONG st = DbsSelect(a_, LS, 0, 1, rec, isn);
        if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound) return storeError(st);
        if (st == dbs::kNotFound || !SameText(FieldText(rec, LS, 3), part_)) return error(5, part_);
        while (SameText(FieldText(rec, LS, 3), part_)) {
          const SCString s = FieldText(rec, LS, 4);
          if (!SameText(s, a.store) && !SameText(s, mainStore_)) add(s);
          st = DbsFetchNext(a_, LS, 0, 1, rec, isn);
          if (st == dbs::kEndOfIndex) break;
          if (st != dbs::kOk && st != dbs::kOutsideRange) return storeError(st);
        }
      }
    }
    if (listMode_ && stores_.empty()) return error(5, "?");
    if (listMode_ && !a.batchCur.IsEmpty()) {
      const SCString previous = FitLeft(a.prevStore, w);
      while (!stores_.empty() && stores_.front() != previous) stores_.erase(stores_.begin());
      if (stores_.empty()) {
        a.quantity.Empty();
        return 0;
      }
    }
    batchRepositioned_ = false;
    placeAdvance_ = !a.batchCur.IsEmpty() && a.mode != "D";
    SCString cond;
    long condClass = 1;
    if (IniQueryValue("CONDITION", TrimBlanks(condition_).c_str(), cond) == 0 && !IsBlank(cond)) {
      std::string t = TrimBlanks(cond).str();
      const size_t comma = t.find(',');
      if (comma != std::string::npos) t = t.substr(0, comma);
      condClass = WholeNumber(TrimBlanks(SCString(t)));
    }
    if (condClass != 0) return error(6, condition_);
    long strategy = WholeNumber(FieldTextIfDefined(settings_, LCV, 8));
    if (strategy == 0) {
      SCString s;
      strategy = IniQueryValue("GENERAL", "EntnStrategie", s) == 0 && !IsBlank(s) ? WholeNumber(s) : 1;
    }
    if (strategy < 1 || strategy > 9) strategy = 1;
    forward_ = strategy == 1 || strategy == 4 || strategy == 5 || strategy == 6 || strategy == 8;
    next = Next::StoreStep;
  }

  for (int guard = 0; guard < 1000000; ++guard) {
    switch (next) {
      case Next::StoreStep: next = storeStep(); break;
      case Next::PassStart: next = passStart(); break;
      case Next::PlaceWalk: next = placeWalk(); break;
      case Next::Result: return writeResult();
      case Next::NothingFound: a.quantity.Empty(); return 0;
      case Next::Fail: return code_;
      default: return code_;
    }
  }
  a.quantity.Empty();
  return 0;
}

}  // namespace

long EntnahmStratKenn(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& store,
                      SCString& batch, SCString& place, SCString& prevStore, SCString& quantity, SCString& mainFlag,
                      SCString& batchCursor, SCString& placeCursor, SCString& mode, const SCString& settingsBuf,
                      SCString& group, const SCString& kind, const SCString& mark) {
  SCString settings;
  if (!BufRecord(inst, settingsBuf, settings)) return 1;
  Args a{store, batch, place, prevStore, quantity, mainFlag, batchCursor, placeCursor, mode, group, kind, mark};
  return Kenn(appl, inst, data, a, settings).Run();
}

long EntnahmStrat(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& store, SCString& batch,
                  SCString& place, SCString& prevStore, SCString& quantity, SCString& mainFlag, SCString& batchCursor,
                  SCString& placeCursor, SCString& mode, const SCString& settingsBuf) {
  SCString settings;
  if (!BufRecord(inst, settingsBuf, settings)) return 1;
  SCString group;
  return EntnahmStratKenn(appl, inst, data, store, batch, place, prevStore, quantity, mainFlag, batchCursor,
                          placeCursor, mode, settingsBuf, group, " ", SCString());
}

namespace {
long EntnahmStratKennRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*,
                           SCString* s) {
  return EntnahmStratKenn(appl, inst, data, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8], s[9], s[10],
                          s[11], s[12]);
}
long EntnahmStratRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return EntnahmStrat(appl, inst, data, s[0], s[1], s[2], s[3], s[4], s[5], s[6], s[7], s[8], s[9]);
}
}  // namespace

// The script functions of this file, by their names in the function table.
std::span<const hookfn::RouteEntry> hookfn::WithdrawalMarkRoutes() {
  static constexpr RouteEntry kRoutes[] = {
      {"EntnahmStratKenn", &EntnahmStratKennRoute},
      {"EntnahmStrat", &EntnahmStratRoute},
  };
  return kRoutes;
}
