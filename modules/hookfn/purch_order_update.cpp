// The purchase-order header update: reads the header buffer, walks the
// document's dependent records, lets each add to the totals (surcharge lines
// valued, call-offs rolled up into their contract positions), writes the
// header fields and tells the caller whether the header changed.
#include "internal.h"
#include "purch_order_internal.h"
#include "purch_records.h"
#include "runlib/dd.h"
#include "runlib/ini.h"

using namespace hookfn::purch;

long KopfupdEKA(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& mode, SCString& buffer) {
  HeaderRun r(appl, inst, data);
  r.buffer = buffer.str();
  if (inst.QueryBufferWork(r.buffer.c_str(), r.head) != 0) return 1;

  r.lwkz = Global("GV_lwkz", appl);
  SCString menue = Global("GV_menue", appl);
  r.prog731 = menue.str().rfind("731", 0) == 0;
  r.tnixE = _iSCB2C::INTEGER(_iSCB2C::VAL(Global("GV_731_73TnixE", appl)));
  GVdatumLesen(appl, r.datum);
  GVterminLesen(appl, r.termin);
  data.KopfGeaendert = 0;

  for (long rt : {23L, 105L, 107L, 110L, 111L, 112L})
    if (SvcQueryRecordLen(rt) == 0) return -2;
  SCString index = BlankRecord(kIndex);

  std::string m = mode.str();
  r.releaseCheck = m == "374";
  r.mode750 = m == "750";
  bool vrt = m == "VRT";

  SCString lieftermbest;
  IniQueryValue("PURWRT", "LIEFTERMBEST", lieftermbest);
  std::string lt = Trim(lieftermbest.str());
  r.lieftermbest = lt == "1" || lt == "2";
  SCString vmenge;
  IniQueryValue("EKA", "VMENGELIEF", vmenge);
  std::string vm = Trim(vmenge.str());
  r.vmengeLief = vm == "Y" || vm == "y";

  r.T91 = Num(r.head, kHead, 60);
  r.H30 = Text(r.head, kHead, 30);
  r.H31 = Text(r.head, kHead, 31);
  r.H82 = Text(r.head, kHead, 82);

  SCString savedKind = data.Auftragsart(), savedNumber = data.Auftragsnummer();
  if (vrt) {
    data.Auftragsart() = SCString(Text(r.head, kHead, 2));
    data.Auftragsnummer() = SCString(Text(r.head, kHead, 3));
  }
  auto restore = [&] {
    if (vrt) {
      data.Auftragsart() = savedKind;
      data.Auftragsnummer() = savedNumber;
    }
  };

  long satzart = 0, isn = 0, dispoIsn = 0;
  SCString satz, dispo;
  r.listPos = data.SatzlisteVon;
  long st = BestellSatzLesen(appl, inst, data, "Select", satzart, 0, satz, dispo, isn, dispoIsn, r.listPos, index);
  // 32 and 17 mean "no dependent records" only when the walk found no index
  // record; a position whose own record or disposition record is missing
  // ends the update like any failed read.
  bool none = (st == 32 || st == 17) && satzart == 0;
  if (st != 0 && !none) {
    restore();
    return st;
  }
  if (st == 0) {
    while (true) {
      switch (satzart) {
        case 107: AddOrderPosition(r, satz, dispo); break;
        case 111: AddContractPosition(r, satz, dispo, index); break;
        case 110: ValueSurchargeLine(r, satz); break;
        case 112: AddCalloff(r, satz, dispo); break;
        default: break;
      }
      st = BestellSatzLesen(appl, inst, data, "Next", satzart, 0, satz, dispo, isn, dispoIsn, r.listPos, index);
      if (st != 0 && st != 17) {
        restore();
        return st;
      }
      r.status = 0;
      if (r.groupOpen && Whole(index, kIndex, 5) != r.groupPos) RollUp(r);
      if (st == 17) break;
    }
  }

  WriteHeader(r);
  if (r.releaseCheck) ReleaseCheck(r);

  SCString after;
  if (inst.QueryBufferWork(r.buffer.c_str(), after) != 0) {
    restore();
    return 1;
  }
  if (after != r.head) {
    data.KopfGeaendert = 1;
    inst.SyncApplBuffer(r.buffer.c_str());
  }
  restore();
  if (r.prog731 && r.rewritten > 0) return 2;
  return r.status;
}

namespace {

// Script id 101: mode, header buffer name (by reference).
long KopfupdEKARoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return KopfupdEKA(appl, inst, data, s[0], s[1]);
}

}  // namespace

// The script functions of this file, by their names in the function table.
std::span<const hookfn::RouteEntry> hookfn::PurchOrderRoutes() {
  static constexpr RouteEntry kRoutes[] = {
      {"KopfupdEKA", &KopfupdEKARoute},
  };
  return kRoutes;
}
