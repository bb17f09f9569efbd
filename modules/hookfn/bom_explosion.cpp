// Bill-of-materials explosion, one record per call. The positions and
// sub-positions of one parent part are two streams in key order, merged by
// position number (a position before the sub-positions of its number).
// Depth-first: a position, its sub-positions, the structure of its
// component, then the next record of its list. Level by level: one pass per
// level lists every list of that level, walking down through the positions
// that lead further; the caller can exclude a position from later passes
// (marker field 13 of record type 7, kept in the store).
//
// One store cursor per record type serves all levels: coming back to a level
// re-positions it on the level's current record by record number. Our store
// answers a select whose key holds only the parent part with status 10 (no
// exact key) and may end a fetch with 18 outside a stale key range, so a
// record belongs to the list when its parent part (field 3) is the level's.
//
// State in the data object: SlLong (single values, below), SlText[0] the
// level table (41 characters per level: parent part at 0, position number at
// 25, position key 3 at 30, sub-position number at 33, its key 3 at 38),
// SlText[1] the scratch record, SlTabA the record numbers of positions
// (rows 0-31) and sub-positions (32-63), SlTabB the returned (0-30) and
// visited (31-61) counts of the level-by-level passes.
#include <algorithm>
#include <string>
#include <tuple>

#include "frame/fields.h"
#include "hookfn/bom_explosion.h"
#include "internal.h"
#include "runlib/b2c.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/svc.h"

namespace {

using namespace frame::fields;

constexpr long kPos = 0, kSub = 1, kNone = -1;
constexpr long kLevelWidth = 41;
constexpr long kLevelText = 1500;

// Indexes of SlLong.
enum Slot : int {
  kMode = 0,
  kCur,
  kDeepest,
  kLastKind,
  kSubWanted,
  kLastPosNr,
  kRetCode,
  kP73,
  kL73,
  kP74,
  kL74,
  kP75,
  kL75,
  kP77,
  kP83,
  kP84,
  kP85,
};

class Explosion {
 public:
  Explosion(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long& request, const char* posBuf,
            const char* subBuf)
      : appl_(static_cast<long>(appl)), inst_(inst), d_(data), request_(request), posBuf_(posBuf), subBuf_(subBuf) {}

  SCString wPos, wSub;
  long outStatus = 0, outLevel = 0, outIsn = 0;
  bool emitted = false;

  // ---- the call ----
  long Start(long mode, bool subWanted, const SCString& part) {
    v(kMode) = mode == 2 ? 2 : 1;  // start values other than 1 and 2 explode depth-first
    v(kCur) = 1;
    v(kDeepest) = 1;
    v(kLastKind) = kPos;
    returned(1) = 0;
    visited(1) = 0;
    v(kSubWanted) = subWanted ? 1 : 0;
    v(kP73) = DDp(rtype::STUECKLISTE, 3, 1);
    v(kL73) = std::min(DDl(rtype::STUECKLISTE, 3, 1), 25L);
    v(kP74) = DDp(rtype::STUECKLISTE, 4, 1);
    v(kL74) = std::min(DDl(rtype::STUECKLISTE, 4, 1), 5L);
    v(kP75) = DDp(rtype::STUECKLISTE, 5, 1);
    v(kL75) = std::min(DDl(rtype::STUECKLISTE, 5, 1), 3L);
    v(kP77) = DDp(rtype::STUECKLISTE, 7, 1);
    v(kP83) = DDp(rtype::STLTEXT, 3, 1);
    v(kP84) = DDp(rtype::STLTEXT, 4, 1);
    v(kP85) = DDp(rtype::STLTEXT, 5, 1);
    d_.SlText[0] = SCString(static_cast<size_t>(kLevelText), ' ');
    OverwriteAt(d_.SlText[0], 1, FitLeft(part, 25));
    return v(kMode) == 2 ? Run(kDescend) : Run(kOpen);
  }

  long Continue() {
    if (v(kLastKind) == kSub && request_ > 3) {
      request_ = 3;
    } else if (request_ > 3) {
      v(kLastPosNr) = _iSCB2C::INTEGER(FieldNumberIfDefined(wPos, rtype::STUECKLISTE, 4));
    }
    if (v(kMode) == 2) return Run(kMarkAndAdvance);
    if (request_ >= 4) return Run(kAgain);
    if (v(kCur) > 30) return Run(kAgain);
    bool equal = posNr(v(kCur)) == subNr(v(kCur));
    bool lastSub = v(kLastKind) == kSub;
    if (!equal) return Run(lastSub ? kAgain : kDown);
    if (!lastSub) return Emit(kSub, 0);
    if (!SubWieder(v(kCur))) return Fail();
    SubWeiter(v(kCur));
    if (subNr(v(kCur)) == posNr(v(kCur))) return Emit(kSub, 0);
    return Run(kDown);
  }

 private:
  enum Step {
    kOpen,          // depth-first: open the current level's list
    kAgain,         // depth-first: go on in the current level's list
    kLeave,         // depth-first: the list is done
    kDown,          // depth-first: into the component of the current position
    kDescend,       // level by level: first position of the current level
    kDeepestList,   // level by level: list the deepest level's list
    kUp,            // level by level: find the next position leading further
    kClimb,         // level by level: back to the level above
    kPass,          // level by level: the pass is over
    kMarkAndAdvance,  // level by level: continuation call
  };

  long& v(Slot s) { return d_.SlLong[s]; }
  long& posIsn(long l) { return d_.SlTabA[l]; }
  long& subIsn(long l) { return d_.SlTabA[32 + l]; }
  long& returned(long l) { return d_.SlTabB[std::min(l, 30L)]; }
  long& visited(long l) { return d_.SlTabB[31 + std::min(l, 30L)]; }

  std::string& levels() {
    std::string& t = d_.SlText[0].str();
    if (static_cast<long>(t.size()) < kLevelText) t.resize(static_cast<size_t>(kLevelText), ' ');
    return t;
  }
  size_t at(long level, long offset) { return static_cast<size_t>(kLevelWidth * (level - 1) + offset); }
  std::string parent(long l) { return levels().substr(at(l, 0), static_cast<size_t>(v(kL73))); }
  std::string posNr(long l) { return levels().substr(at(l, 25), static_cast<size_t>(v(kL74))); }
  std::string posKey(long l) { return levels().substr(at(l, 30), static_cast<size_t>(v(kL75))); }
  std::string subNr(long l) { return levels().substr(at(l, 33), static_cast<size_t>(v(kL74))); }
  std::string subKey(long l) { return levels().substr(at(l, 38), static_cast<size_t>(v(kL75))); }
  void setLevel(long l, long offset, const std::string& value) { levels().replace(at(l, offset), value.size(), value); }
  std::string exhausted() { return std::string(static_cast<size_t>(v(kL74)), '\xFF'); }

  // ---- reading steps ----
  void storePos(long l, ULONG isn) {
    posIsn(l) = static_cast<long>(isn);
    setLevel(l, 25, MidPadded(wPos, v(kP74), v(kL74)).str());
    setLevel(l, 30, MidPadded(wPos, v(kP75), v(kL75)).str());
    if (l + 1 <= (kLevelText - 1) / kLevelWidth) setLevel(l + 1, 0, MidPadded(wPos, v(kP77), v(kL73)).str());
  }
  void exhaustPos(long l) {
    posIsn(l) = 0;
    setLevel(l, 25, exhausted());
  }
  void storeSub(long l, ULONG isn) {
    subIsn(l) = static_cast<long>(isn);
    setLevel(l, 33, MidPadded(wSub, v(kP84), v(kL74)).str());
    setLevel(l, 38, MidPadded(wSub, v(kP85), v(kL75)).str());
  }
  void exhaustSub(long l) {
    subIsn(l) = 0;
    setLevel(l, 33, exhausted());
  }
  bool ofParent(const SCString& rec, long pos, long l) { return MidPadded(rec, pos, v(kL73)) == parent(l); }

  long PosFirst(long l) {
    wPos = BlankRecord(rtype::STUECKLISTE);
    OverwriteAtGrowing(wPos, v(kP73), parent(l));
    ULONG isn = 0;
    ULONG st = DbsSelect(appl_, rtype::STUECKLISTE, 0, 1, wPos, isn);
    if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound) SvcSysError(appl_, static_cast<long>(st));
    if ((st == dbs::kOk || st == dbs::kNextDelivered) && ofParent(wPos, v(kP73), l)) {
      storePos(l, isn);
      return kPos;
    }
    exhaustPos(l);
    return kNone;
  }
  long SubFirst(long l) {
    wSub = BlankRecord(rtype::STLTEXT);
    if (!v(kSubWanted)) {
      exhaustSub(l);
      return kNone;
    }
    OverwriteAtGrowing(wSub, v(kP83), parent(l));
    ULONG isn = 0;
    ULONG st = DbsSelect(appl_, rtype::STLTEXT, 0, 1, wSub, isn);
    if ((st == dbs::kOk || st == dbs::kNextDelivered) && ofParent(wSub, v(kP83), l)) {
      storeSub(l, isn);
      return kSub;
    }
    exhaustSub(l);
    return kNone;
  }
  long Choose(long l) {
    if (posIsn(l) == 0 && subIsn(l) == 0) return kNone;
    return posNr(l) > subNr(l) ? kSub : kPos;
  }
  long PosWeiter(long l) {
    ULONG isn = 0;
    ULONG st = DbsFetchNext(appl_, rtype::STUECKLISTE, 0, 1, wPos, isn);
    if (st != dbs::kOk && st != dbs::kEndOfIndex && st != dbs::kOutsideRange) SvcSysError(appl_, static_cast<long>(st));
    long next = kNone;
    if ((st == dbs::kOk || st == dbs::kOutsideRange) && ofParent(wPos, v(kP73), l)) {
      storePos(l, isn);
      next = kPos;
    } else {
      exhaustPos(l);
    }
    if (v(kMode) == 1 || l == v(kDeepest)) next = Choose(l);
    return next;
  }
  long SubWeiter(long l) {
    ULONG isn = 0;
    ULONG st = DbsFetchNext(appl_, rtype::STLTEXT, 0, 1, wSub, isn);
    if ((st == dbs::kOk || st == dbs::kOutsideRange) && ofParent(wSub, v(kP83), l)) storeSub(l, isn);
    else exhaustSub(l);
    return Choose(l);
  }
  long Weiter(long l) { return subNr(l) < posNr(l) ? SubWeiter(l) : PosWeiter(l); }
  bool PosWieder(long l) {
    if (posNr(l) == exhausted()) return true;
    OverwriteAtGrowing(wPos, v(kP73), parent(l));
    OverwriteAtGrowing(wPos, v(kP74), posNr(l));
    OverwriteAtGrowing(wPos, v(kP75), posKey(l));
    SCString& scratch = d_.SlText[1];
    ULONG st = DbsSelectISN(appl_, rtype::STUECKLISTE, 0, 1, scratch, static_cast<ULONG>(posIsn(l)));
    if (st != dbs::kOk) {
      SvcSysError(appl_, static_cast<long>(st));
      return false;
    }
    return true;
  }
  bool SubWieder(long l) {
    if (subNr(l) == exhausted()) return true;
    OverwriteAtGrowing(wSub, v(kP83), parent(l));
    OverwriteAtGrowing(wSub, v(kP84), subNr(l));
    OverwriteAtGrowing(wSub, v(kP85), subKey(l));
    ULONG st = DbsSelectISN(appl_, rtype::STLTEXT, 0, 1, wSub, static_cast<ULONG>(subIsn(l)));
    if (st != dbs::kOk) {
      SvcSysError(appl_, static_cast<long>(st));
      return false;
    }
    return true;
  }
  bool Mark(long l, const char* marker) {
    ULONG isn = 0;
    ULONG st = DbsSelect(appl_, rtype::STUECKLISTE, 0, 1, wPos, isn);
    if (st != dbs::kOk) {
      if (st != dbs::kNextDelivered && st != dbs::kNotFound) SvcSysError(appl_, static_cast<long>(st));
      return false;
    }
    PutFieldIfDefined(wPos, rtype::STUECKLISTE, 13, marker);
    st = DbsUpdate(appl_, rtype::STUECKLISTE, wPos, static_cast<ULONG>(posIsn(l)), 0);
    if (st != dbs::kOk && st != 42 && st != 44) {
      SvcSysError(appl_, static_cast<long>(st));
      return false;
    }
    return true;
  }
  bool marked() { return FieldTextIfDefined(wPos, rtype::STUECKLISTE, 13) == "1"; }

  // ---- results ----
  void WriteBuffers() {
    for (auto [rt, buf, rec] : {std::tuple<long, const char*, SCString*>{rtype::STUECKLISTE, posBuf_, &wPos},
                                {rtype::STLTEXT, subBuf_, &wSub}}) {
      long fields = 0;
      DbsDDQueryTable(rt, nullptr, nullptr, &fields);
      for (long f = 1; f <= std::min(fields, 500L); ++f)
        if (DDl(rt, f, 1) > 0) inst_.BufSetField(buf, f, SCString(FieldTextIfDefined(*rec, rt, f)));
    }
  }
  long Emit(long kind, long status) {
    long l = v(kCur);
    v(kLastKind) = kind;
    outLevel = l;
    outIsn = kind == kPos ? posIsn(l) : subIsn(l);
    outStatus = status;
    emitted = true;
    WriteBuffers();
    if (v(kMode) == 2 && kind == kPos) ++returned(l);
    return 0;
  }
  long Complete(bool writeBuffers) {
    outStatus = 2;
    if (writeBuffers) WriteBuffers();
    return 0;
  }
  long Fail() {
    v(kRetCode) = 3;
    outStatus = 3;
    return 3;
  }

  long Run(Step step) {
    while (true) {
      long& cur = v(kCur);
      switch (step) {
        // ---- depth-first ----
        case kOpen: {
          PosFirst(cur);
          SubFirst(cur);
          long k = Choose(cur);
          if (k == kNone) {
            step = kLeave;
            break;
          }
          return Emit(k, 0);
        }
        case kAgain: {
          if (!PosWieder(cur) || !SubWieder(cur)) return Fail();
          long k;
          do {
            k = Weiter(cur);
          } while (request_ == 4 && k == kSub && _iSCB2C::INTEGER(_iSCB2C::VAL(SCString(subNr(cur)))) == v(kLastPosNr));
          if (k == kNone) {
            step = kLeave;
            break;
          }
          return Emit(k, 0);
        }
        case kLeave:
          if (cur == 1) return Complete(true);
          --cur;
          step = kAgain;
          break;
        case kDown:
          ++cur;
          step = kOpen;
          break;

        // ---- level by level ----
        case kDescend:
          PosFirst(cur);
          step = cur == v(kDeepest) ? kDeepestList : kUp;
          break;
        case kDeepestList: {
          if (posIsn(cur) != 0 && marked() && !Mark(cur, "0")) return Fail();
          SubFirst(cur);
          long k = Choose(cur);
          if (k == kNone) {
            step = kClimb;
            break;
          }
          return Emit(k, 1);
        }
        case kUp:
          if (posIsn(cur) == 0) {
            step = kClimb;
            break;
          }
          if (marked()) {
            if (returned(cur) == visited(cur)) {
              step = kClimb;
              break;
            }
            if (!PosWieder(cur)) return Fail();
            PosWeiter(cur);
            break;
          }
          ++visited(cur);
          ++cur;
          step = kDescend;
          break;
        case kClimb:
          if (v(kDeepest) == 1 || (cur < v(kDeepest) && returned(cur) == visited(cur))) {
            step = kPass;
            break;
          }
          --cur;
          if (returned(cur) == visited(cur)) {
            step = kPass;
            break;
          }
          if (!PosWieder(cur)) return Fail();
          PosWeiter(cur);
          step = kUp;
          break;
        case kPass: {
          long& deepest = v(kDeepest);
          if (returned(deepest) == 0 || deepest >= 30) return Complete(false);
          ++deepest;
          for (long l = 1; l <= deepest; ++l) visited(l) = 0;
          returned(deepest) = 0;
          cur = 1;
          step = kDescend;
          break;
        }
        case kMarkAndAdvance: {
          if (v(kLastKind) == kPos && request_ != 3) {
            --returned(cur);
            if (!marked() && !Mark(cur, "1")) return Fail();
          }
          if (!PosWieder(cur) || !SubWieder(cur)) return Fail();
          while (true) {
            long k = Weiter(cur);
            if (k == kNone) break;
            if (k == kPos) {
              if (marked() && !Mark(cur, "0")) return Fail();
              return Emit(kPos, 0);
            }
            if (request_ == 4 && _iSCB2C::INTEGER(_iSCB2C::VAL(SCString(subNr(cur)))) == v(kLastPosNr)) continue;
            return Emit(kSub, 0);
          }
          step = kClimb;
          break;
        }
      }
    }
  }

  long appl_;
  HookRtInstance& inst_;
  HookRtDataMWI& d_;
  long& request_;
  const char* posBuf_;
  const char* subBuf_;
};

}  // namespace

long SLaufloesen(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long& request, long& withSub,
                 SCString& part, long& status, long& level, long&, long& isn, SCString& posBuffer,
                 SCString& subBuffer) {
  Explosion e(appl, inst, data, request, posBuffer.c_str(), subBuffer.c_str());
  if (inst.QueryBufferWork(posBuffer.c_str(), e.wPos) != 0 || inst.QueryBufferWork(subBuffer.c_str(), e.wSub) != 0)
    return 1;
  data.SlLong[kRetCode] = 0;
  long rc = request < 3 ? e.Start(request, withSub == 1, part) : e.Continue();
  status = e.outStatus;
  if (e.emitted) {
    level = e.outLevel;
    isn = e.outIsn;
  }
  return rc;
}

namespace {

// Script id 72: request, with sub-positions, part (by reference), status,
// level, (unused), record number, position buffer, sub-position buffer.
long SLaufloesenRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long* l, double*,
                      SCString* s) {
  return SLaufloesen(appl, inst, data, l[0], l[1], s[0], l[2], l[3], l[4], l[5], s[1], s[2]);
}

}  // namespace

// The script functions of this file, by their names in the function table.
std::span<const hookfn::RouteEntry> hookfn::BomExplosionRoutes() {
  static constexpr RouteEntry kRoutes[] = {
      {"SLaufloesen", &SLaufloesenRoute},
  };
  return kRoutes;
}
