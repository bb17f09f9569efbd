// The customer-order reconciliation KA_AB_Abgleich: its entry (export and
// script function 162), the start of a run, the walk over the order's lines
// in key order and the field helpers of the run. The line steps, the group
// end and the header phase live in the other reconciliation*.cpp files.
// A writing run (modes 1, 3 and 4) stores its corrections of lines,
// dispositions and header in one unit of work: a run that fails leaves the
// order's records as they were before the call.
#include "hookfn/reconciliation.h"

#include <algorithm>

#include "frame/fields.h"
#include "internal.h"
#include "reconciliation_run.h"
#include "runlib/appl.h"
#include "runlib/b2c.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/fmt.h"
#include "runlib/globals.h"
#include "runlib/ini.h"
#include "runlib/svc.h"

namespace hookfn::recon {

using namespace frame::fields;

// ---------------------------------------------------------------- fields

bool FormatForField(long appl, double value, long rt, long field, SCString& text) {
  long len = DDl(rt, field, 1);
  if (len <= 0) return false;
  EASvcFormatValue rq;
  rq.appl = appl;
  rq.lModus = 1;
  rq.dWert = value;
  rq.sFormat = DDf(rt, field, 1);
  rq.sErgebnis = SCString(22, ' ');
  SvcFormatValue(rq);
  if (rq.lFehler != 0) return false;
  text = FitRight(rq.sErgebnis, len);
  return true;
}

bool RoundToField(long appl, double& value, long rt, long field) {
  EASvcFormatValue rq;
  rq.appl = appl;
  rq.lModus = 1;
  rq.dWert = value;
  rq.sFormat = DDf(rt, field, 1);
  rq.sErgebnis = SCString(22, ' ');
  if (rq.sFormat.str().empty()) return false;
  SvcFormatValue(rq);
  if (rq.lFehler != 0) return false;
  value = _iSCB2C::VAL(rq.sErgebnis);
  return true;
}

bool IniSwitch(const char* section, const char* key) {
  SCString v;
  if (IniQueryValue(section, key, v) != 0) return false;
  return UpperCp850(v) == "Y";
}

// ---------------------------------------------------------------- the run

Run::Run(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& header, long headerIsn,
         long headerType, long mode, long options, SCString& valueText, long& errorCount, SCString& errorList)
    : applU_(appl),
      appl_(static_cast<long>(appl)),
      inst_(inst),
      data_(data),
      kopf_(header),
      kopfIsn_(headerIsn),
      kopfTyp_(headerType),
      // Any header type other than an order is a quote; the store is never
      // asked for a record type the caller made up.
      kopfSatzart_(headerType == rtype::AUFTRAGSKOPF ? rtype::AUFTRAGSKOPF : rtype::ANGEBOTSKOPF),
      modus_(mode),
      optionen_(options),
      wertText_(valueText),
      fehlerAnzahl_(errorCount),
      fehlerListe_(errorList) {}

void Run::Init() {
  bukennz_ = GlobalText("GV_bukennz");
  lwkz_ = GlobalText("GV_lwkz");
  rest_ = GlobalText("GV_rest");
  sbkurz_ = GlobalText("GV_sbkurz");
  SCString datum;
  GVdatumLesen(applU_, datum);
  datum6_ = FitLeft(datum, 6);

  fehlerAnzahl_ = 0;
  fehlerListe_ = "";

  nettoSchalter_ = IniSwitch("SLSDOC", "NETTOWERTF112");

  SCString option(" ");
  long optStatus = 0;
  PgiQueryKO(3, 373, 1, optStatus, option);
  if (TrimBlanksRight(option) == "1") {
    SCString p = BlankRecord(rtype::PARAMETER);
    p.str().replace(0, 5, "FK821");  // key of the parameter record
    ULONG isn = 0;
    parameterSchalter_ = DbsSelect(appl_, rtype::PARAMETER, 0, 1, p, isn) == dbs::kOk;
  }

  lenKopf_ = SvcQueryRecordLen(kHead);
  if (kopf_.GetLength() < lenKopf_) kopf_.str().resize(static_cast<size_t>(lenKopf_), ' ');
  if (kopfTyp_ == rtype::AUFTRAGSKOPF) {
    praefix_ = CharAt(bukennz_, 11);
    erledigtSchwelle_ = "40";
  } else {
    praefix_ = CharAt(bukennz_, 15);
    SCString v;
    inst_.GetIni(v, "PGM105", "AGerlVZegal");
    erledigtSchwelle_ = UpperCp850(v) == "Y" ? "10" : "20";
  }
  hoechsterZustand_ = "10";
  niedrigsterZustand_ = "60";
  niedrigsterOffen_ = "60";
  lenDispo_ = SvcQueryRecordLen(rtype::DISPOSATZ);
  lenPos_ = SvcQueryRecordLen(rtype::POSITION);

  if (modus_ == 4) {
    modus_ = 1;
    ruhig_ = true;
  }
  if (modus_ == 5) wertText_ = SCString(static_cast<size_t>(std::max(0L, DDl(rtype::POSITION, 25, 1))), ' ');
  rabattSchalter_ = IniSwitch("SLSDOC", "PGrabatt");

  for (size_t i = 1; i <= 7; ++i) zeilenart_[i] = CharAt(rest_, i);
  // A kind letter of GV_rest that is blank configures no kind.
  auto kind = [&](char c, size_t restPos) { return CharAt(rest_, restPos) != ' ' && c == CharAt(rest_, restPos); };
  const SCString art = FieldTextIfDefined(kopf_, kHead, 6);
  abrufauftrag_ = kind(CharAt(art, 1), 22);
  gutschrift_ = kind(CharAt(art, 1), 23);
  abschlagKopf_ = kind(CharAt(art, 2), 29);
  konsiAuftrag_ = kind(FieldChar1IfDefined(kopf_, kHead, 8), 28);
  statusVorher_ = MidClipped(kopf_, DDp(kHead, 2), 5);

  zeile_ = BlankRecord(rtype::POSITION);
  dispo_ = BlankRecord(rtype::DISPOSATZ);
  kopfZeile_ = letzteK_ = kopfZeileGelesen_ = zeile_;
  kopfDispo_ = kopfDispoGelesen_ = dispo_;
}

void Run::SysFehler(unsigned long status) { SvcSysError(appl_, static_cast<long>(status)); }

bool Run::SameOrder(const SCString& line) const {
  const SCString a = TrimBlanks(FieldTextIfDefined(line, rtype::POSITION, 10));
  const SCString b = TrimBlanks(FieldTextIfDefined(kopf_, kHead, 1));
  return a == b && !b.IsEmpty() && FieldChar1IfDefined(line, rtype::POSITION, 9) == praefix_;
}

void Run::StartGroup() {
  kopfZeile_ = letzteK_ = kopfZeileGelesen_ = zeile_;
  kopfDispo_ = kopfDispoGelesen_ = BlankRecord(rtype::DISPOSATZ);
  gruppePos_ = FieldNumberIfDefined(zeile_, rtype::POSITION, 11);
  gruppeZeile_ = FieldNumberIfDefined(zeile_, rtype::POSITION, 12);
  gruppentyp_ = -1;
  abrufMenge_ = abruf25_ = abruf27_ = 0;
  setWert_ = setRohertrag_ = setBrutto_ = 0;
}

void Run::SyncHeadCopies() {
  // Every change made to the head line while it is in work (corrections,
  // recomputed values, net value) is kept in the head-line copy, so that
  // writing the head line at the group's end never brings back old values.
  kopfZeile_ = zeile_;
  if (dispoDa_) kopfDispo_ = dispo_;
}

unsigned long Run::FetchNextLine(SCString& next) {
  // The steps of a line read other records of type 47 through the same
  // index; the walk therefore starts again from the current line's key.
  next = BlankRecord(rtype::POSITION);
  PutFieldIfDefined(next, rtype::POSITION, 9, FieldTextIfDefined(zeile_, rtype::POSITION, 9));
  PutFieldIfDefined(next, rtype::POSITION, 10, FieldTextIfDefined(zeile_, rtype::POSITION, 10));
  PutFieldIfDefined(next, rtype::POSITION, 11, FieldTextIfDefined(zeile_, rtype::POSITION, 11));
  PutFieldIfDefined(next, rtype::POSITION, 12, FieldTextIfDefined(zeile_, rtype::POSITION, 12));
  ULONG isn = 0;
  ULONG st = DbsSelect(appl_, rtype::POSITION, 0, 1, next, isn);
  if (st == dbs::kNextDelivered) {  // the current line is gone: the following one is the next
    posIsn_ = isn;
    return 0;
  }
  if (st == dbs::kNotFound) return dbs::kEndOfIndex;
  if (st != dbs::kOk) return st;
  st = DbsFetchNext(appl_, rtype::POSITION, 0, 1, next, isn);
  if (st == dbs::kOk || st == dbs::kOutsideRange) posIsn_ = isn;
  return st;
}

bool Run::ForeignLockFound() {
  // A writing run first makes sure that no record it may write is held by
  // another application: otherwise it would leave the order half corrected.
  auto held = [&](long rt, ULONG isn) {
    long state = 0;
    if (isn == 0) return false;
    DbsTestLockOnISN(appl_, rt, isn, state);
    if (state == 0) return false;
    SysFehler(static_cast<unsigned long>(state));
    return true;
  };
  if (kopfIsn_ > 0 && held(kopfSatzart_, static_cast<ULONG>(kopfIsn_))) return true;
  SCString line = BlankRecord(rtype::POSITION);
  PutFieldIfDefined(line, rtype::POSITION, 9, SCString(praefix_));
  PutFieldIfDefined(line, rtype::POSITION, 10, FieldTextIfDefined(kopf_, kHead, 1));
  ULONG isn = 0;
  ULONG st = DbsSelect(appl_, rtype::POSITION, 0, 1, line, isn);
  if (st == dbs::kNotFound) return false;
  if (st != dbs::kOk && st != dbs::kNextDelivered) {
    SysFehler(st);
    return true;
  }
  while (SameOrder(line)) {
    if (held(rtype::POSITION, isn)) return true;
    SCString d = BlankRecord(rtype::DISPOSATZ);
    PutFieldIfDefined(d, rtype::DISPOSATZ, 9, FieldTextIfDefined(line, rtype::POSITION, 9));
    PutFieldIfDefined(d, rtype::DISPOSATZ, 11, FieldTextIfDefined(kopf_, kHead, 1));
    PutFieldIfDefined(d, rtype::DISPOSATZ, 12, FieldTextIfDefined(line, rtype::POSITION, 11));
    PutFieldIfDefined(d, rtype::DISPOSATZ, 40, FieldTextIfDefined(line, rtype::POSITION, 12));
    ULONG disn = 0;
    if (DbsSelect(appl_, rtype::DISPOSATZ, 0, 4, d, disn) == dbs::kOk && held(rtype::DISPOSATZ, disn)) return true;
    st = DbsFetchNext(appl_, rtype::POSITION, 0, 1, line, isn);
    if (st == dbs::kEndOfIndex) break;
    if (st != dbs::kOk && st != dbs::kOutsideRange) {
      SysFehler(st);
      return true;
    }
  }
  return false;
}

long Run::Execute() {
  Init();
  if ((modus_ == 1 || modus_ == 3) && ForeignLockFound()) return -1;

  SCString erste = BlankRecord(rtype::POSITION);
  PutFieldIfDefined(erste, rtype::POSITION, 9, SCString(praefix_));
  PutFieldIfDefined(erste, rtype::POSITION, 10, FieldTextIfDefined(kopf_, kHead, 1));
  ULONG isn = 0;
  ULONG st = DbsSelect(appl_, rtype::POSITION, 0, 1, erste, isn);
  if (st == dbs::kNotFound) {
    status_ = 1;
  } else if (st != dbs::kOk && st != dbs::kNextDelivered) {
    SysFehler(st);
    return -1;
  } else {
    zeile_ = erste;
    posIsn_ = isn;
    StartGroup();
    for (;;) {
      if (!SameOrder(zeile_)) {
        status_ = 2;
        break;
      }
      teilGelesen_ = false;  // each line reads its part afresh
      folgeKz_ = (FieldNumberIfDefined(zeile_, rtype::POSITION, 11) == gruppePos_ &&
                  FieldNumberIfDefined(zeile_, rtype::POSITION, 12) == gruppeZeile_)
                     ? 0
                     : 2;
      bool bekannt = ZeilenPruefen();
      if (abbruch_ == -1) return -1;
      if (bekannt) {
        PositionswerteAbgleichen();
        if (abbruch_ == -1) return -1;
        zurueckgestellt_ = 0;
        RohertragAbgleichen();
        PositionSummieren();
        if (zeilentyp_ == kK) letzteK_ = zeile_;
        if (folgeKz_ == 0) SyncHeadCopies();
        if (abbruch_ == -1) return -1;
        if (folgeKz_ != 0) FolgezeileSummieren();
      }

      SCString naechste;
      st = FetchNextLine(naechste);
      bool da = st == dbs::kOk || st == dbs::kOutsideRange;
      if (!da && st != dbs::kEndOfIndex) {
        SysFehler(st);
        return -1;
      }
      if (da && SameOrder(naechste) && FieldNumberIfDefined(naechste, rtype::POSITION, 11) == gruppePos_) {
        zeile_ = naechste;
        continue;
      }
      GruppeAbschliessen(da, naechste);
      if (!da) break;
      if (abbruch_ == -1) return -1;
      zeile_ = naechste;
      if (SameOrder(zeile_)) StartGroup();
    }
    if (abbruch_ == -1) return -1;
    if (status_ != 2) status_ = 3;
  }
  KopfAbgleichen();
  return abbruch_ == -1 ? -1 : 0;
}

namespace {

long KA_AB_AbgleichRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long* longs, double*,
                         SCString* strings) {
  return KA_AB_Abgleich(appl, inst, data, strings[0], longs[0], longs[1], longs[2], longs[3], strings[1], longs[4],
                        strings[2]);
}

}  // namespace

}  // namespace hookfn::recon

extern "C" long KA_AB_Abgleich(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& header,
                               long headerIsn, long headerType, long mode, long options, SCString& valueText,
                               long& errorCount, SCString& errorList) {
  if (mode < 1 || mode > 5) {
    // Nothing is read or written for a mode the function does not know.
    errorCount = 0;
    errorList = "";
    return -1;
  }
  hookfn::recon::Run run(appl, inst, data, header, headerIsn, headerType, mode, options, valueText, errorCount,
                         errorList);
  if (mode == 2 || mode == 5) return run.Execute();  // reads only
  dbs::UnitOfWork unit(static_cast<long>(appl));
  if (!unit.begun()) {
    errorCount = 0;
    errorList = "";
    SvcSysError(static_cast<long>(appl), static_cast<long>(unit.status()));
    return -1;
  }
  // A failed run returns with the unit open: the scope rolls it back.
  long rc = run.Execute();
  if (rc == -1) return rc;
  ULONG st = unit.Commit();
  if (st != dbs::kOk) {
    SvcSysError(static_cast<long>(appl), static_cast<long>(st));
    return -1;
  }
  return rc;
}

// The script functions of this file, by their names in the function table.
std::span<const hookfn::RouteEntry> hookfn::ReconciliationRoutes() {
  static constexpr RouteEntry kRoutes[] = {
      {"KA_AB_Abgleich", &recon::KA_AB_AbgleichRoute},
  };
  return kRoutes;
}
