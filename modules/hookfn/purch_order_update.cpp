// The purchase-order header update: reads the header buffer, walks the
// document's dependent records, lets each add to the totals (surcharge lines
// valued, call-offs rolled up into their contract positions), writes the
// header fields and tells the caller whether the header changed. The
// dependent records it rewrites land in one unit of work: an update that
// fails leaves them as they were before the call.
#include "frame/fields.h"
#include "internal.h"
#include "purch_order_internal.h"
#include "runlib/b2c.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/ini.h"
#include "runlib/svc.h"

using namespace frame::fields;
using namespace hookfn::purch;

namespace {

// The update itself (results as KopfupdEKA's).
long UpdateHeader(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& mode,
                  SCString& buffer) {
  HeaderRun r(appl, inst, data);
  r.buffer = buffer.str();
  if (inst.QueryBufferWork(r.buffer.c_str(), r.head) != 0) return 1;

  r.lwkz = GlobalTextOrProcess("GV_lwkz", static_cast<long>(appl));
  SCString menue = GlobalTextOrProcess("GV_menue", static_cast<long>(appl));
  r.prog731 = menue.view().starts_with("731");
  r.tnixE = WholeNumber(GlobalTextOrProcess("GV_731_73TnixE", static_cast<long>(appl)));
  GVdatumLesen(appl, r.datum);
  GVterminLesen(appl, r.termin);
  data.KopfGeaendert = 0;

  for (long rt : {rtype::DISPOSATZ, rtype::EKZEILENINDEX, rtype::BESTELLPOS, rtype::ZUSCHLAG, rtype::VERTRAGSPOS,
                  rtype::VERTRAGSABRUF})
    if (SvcQueryRecordLen(rt) == 0) return -2;
  SCString index = BlankRecord(rtype::EKZEILENINDEX);

  std::string m = mode.str();
  r.releaseCheck = m == "374";
  r.mode750 = m == "750";
  bool vrt = m == "VRT";

  SCString lieftermbest;
  IniQueryValue("PURWRT", "LIEFTERMBEST", lieftermbest);
  SCString lt = TrimBlanks(lieftermbest);
  r.lieftermbest = lt == "1" || lt == "2";
  SCString vmenge;
  IniQueryValue("EKA", "VMENGELIEF", vmenge);
  SCString vm = TrimBlanks(vmenge);
  r.vmengeLief = vm == "Y" || vm == "y";

  r.T91 = FieldNumberIfDefined(r.head, rtype::BESTELLUNG, 60);
  r.H30 = FieldTextIfDefined(r.head, rtype::BESTELLUNG, 30);
  r.H31 = FieldTextIfDefined(r.head, rtype::BESTELLUNG, 31);
  r.H82 = FieldTextIfDefined(r.head, rtype::BESTELLUNG, 82);

  SCString savedKind = data.Auftragsart(), savedNumber = data.Auftragsnummer();
  if (vrt) {
    data.Auftragsart() = FieldTextIfDefined(r.head, rtype::BESTELLUNG, 2);
    data.Auftragsnummer() = FieldTextIfDefined(r.head, rtype::BESTELLUNG, 3);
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
  bool none = (st == dbs::kNotFound || st == dbs::kEndOfIndex) && satzart == 0;
  if (st != dbs::kOk && !none) {
    restore();
    return st;
  }
  if (st == dbs::kOk) {
    while (true) {
      switch (satzart) {
        case rtype::BESTELLPOS: AddOrderPosition(r, satz, dispo); break;
        case rtype::VERTRAGSPOS: AddContractPosition(r, satz, dispo, index); break;
        case rtype::ZUSCHLAG: ValueSurchargeLine(r, satz); break;
        case rtype::VERTRAGSABRUF: AddCalloff(r, satz, dispo); break;
        default: break;
      }
      st = BestellSatzLesen(appl, inst, data, "Next", satzart, 0, satz, dispo, isn, dispoIsn, r.listPos, index);
      if (st != dbs::kOk && st != dbs::kEndOfIndex) {
        restore();
        return st;
      }
      r.status = 0;
      if (r.groupOpen && FieldWholeIfDefined(index, rtype::EKZEILENINDEX, 5) != r.groupPos) RollUp(r);
      if (st == dbs::kEndOfIndex) break;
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

}  // namespace

long KopfupdEKA(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& mode, SCString& buffer) {
  dbs::UnitOfWork unit(static_cast<long>(appl));
  if (!unit.begun()) {
    SvcSysError(static_cast<long>(appl), static_cast<long>(unit.status()));
    return static_cast<long>(unit.status());
  }
  long rc = UpdateHeader(appl, inst, data, mode, buffer);
  if (rc != 0 && rc != 2) return rc;  // the scope rolls the rewrites back
  ULONG st = unit.Commit();
  if (st != dbs::kOk) {
    SvcSysError(static_cast<long>(appl), static_cast<long>(st));
    return static_cast<long>(st);
  }
  return rc;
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
