// The customer-order reconciliation KA_AB_Abgleich: its entry (export and
// script function 162), the start of a run, the walk over the order's lines
// in key order and the field helpers of the run. The line steps, the group
// end and the header phase live in the other reconciliation*.cpp files.
#include "hookfn/reconciliation.h"

#include <algorithm>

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

// ---------------------------------------------------------------- fields

char Ch1(const SCString& rec, long rt, long field) { return CharAt(Fld(rec, rt, field), 1); }

void SetFldStart(SCString& rec, long rt, long field, const std::string& text) {
  long len = DDl(rt, field, 1);
  if (len <= 0) return;
  const std::string t = text.substr(0, static_cast<size_t>(len));
  std::string& s = rec.str();
  size_t from = static_cast<size_t>(DDp(rt, field, 1) - 1);
  if (s.size() < from + t.size()) s.resize(from + t.size(), ' ');
  s.replace(from, t.size(), t);
}

char CharAt(const std::string& s, size_t n) { return n >= 1 && n <= s.size() ? s[n - 1] : ' '; }

bool FormatForField(long appl, double value, long rt, long field, std::string& text) {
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
  const std::string& r = rq.sErgebnis.str();
  size_t l = static_cast<size_t>(len);
  text = r.size() >= l ? r.substr(r.size() - l) : std::string(l - r.size(), ' ') + r;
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
  return Upper(v.str()) == "Y";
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
      kopfSatzart_(headerType == 38 ? 38 : 49),
      modus_(mode),
      optionen_(options),
      wertText_(valueText),
      fehlerAnzahl_(errorCount),
      fehlerListe_(errorList) {}

void Run::Init() {
  auto global = [](const char* name) {
    SCGlbVarSTRING g;
    g.Use(name, 0);
    return g.Get().str();
  };
  bukennz_ = global("GV_bukennz");
  lwkz_ = global("GV_lwkz");
  rest_ = global("GV_rest");
  sbkurz_ = global("GV_sbkurz");
  SCString datum;
  GVdatumLesen(applU_, datum);
  datum6_ = datum.str().substr(0, 6);
  datum6_.resize(6, ' ');

  fehlerAnzahl_ = 0;
  fehlerListe_ = "";

  nettoSchalter_ = IniSwitch("SLSDOC", "NETTOWERTF112");

  SCString option(" ");
  long optStatus = 0;
  PgiQueryKO(3, 373, 1, optStatus, option);
  if (TrimRight(option.str()) == "1") {
    SCString p = BlankRecord(1);
    p.str().replace(0, 5, "FK821");  // key of the parameter record
    ULONG isn = 0;
    parameterSchalter_ = DbsSelect(appl_, 1, 0, 1, p, isn) == 0;
  }

  lenKopf_ = SvcQueryRecordLen(kHead);
  if (kopf_.GetLength() < lenKopf_) kopf_.str().resize(static_cast<size_t>(lenKopf_), ' ');
  if (kopfTyp_ == 38) {
    praefix_ = CharAt(bukennz_, 11);
    erledigtSchwelle_ = "40";
  } else {
    praefix_ = CharAt(bukennz_, 15);
    SCString v;
    inst_.GetIni(v, "PGM105", "AGerlVZegal");
    erledigtSchwelle_ = Upper(v.str()) == "Y" ? "10" : "20";
  }
  hoechsterZustand_ = "10";
  niedrigsterZustand_ = "60";
  niedrigsterOffen_ = "60";
  lenDispo_ = SvcQueryRecordLen(kDispo);
  lenPos_ = SvcQueryRecordLen(kLine);

  if (modus_ == 4) {
    modus_ = 1;
    ruhig_ = true;
  }
  if (modus_ == 5) wertText_ = SCString(static_cast<size_t>(std::max(0L, DDl(kLine, 25, 1))), ' ');
  rabattSchalter_ = IniSwitch("SLSDOC", "PGrabatt");

  for (size_t i = 1; i <= 7; ++i) zeilenart_[i] = CharAt(rest_, i);
  // A kind letter of GV_rest that is blank configures no kind.
  auto kind = [&](char c, size_t restPos) { return CharAt(rest_, restPos) != ' ' && c == CharAt(rest_, restPos); };
  std::string art = Fld(kopf_, kHead, 6);
  abrufauftrag_ = kind(CharAt(art, 1), 22);
  gutschrift_ = kind(CharAt(art, 1), 23);
  abschlagKopf_ = kind(CharAt(art, 2), 29);
  konsiAuftrag_ = kind(Ch1(kopf_, kHead, 8), 28);
  statusVorher_ = kopf_.str().substr(static_cast<size_t>(DDp(kHead, 2) - 1), 5);

  zeile_ = BlankRecord(kLine);
  dispo_ = BlankRecord(kDispo);
  kopfZeile_ = letzteK_ = kopfZeileGelesen_ = zeile_;
  kopfDispo_ = kopfDispoGelesen_ = dispo_;
}

void Run::SysFehler(unsigned long status) { SvcSysError(appl_, static_cast<long>(status)); }

bool Run::SameOrder(const SCString& line) const {
  std::string a = Fld(line, kLine, 10), b = Fld(kopf_, kHead, 1);
  auto trim = [](std::string s) {
    size_t f = s.find_first_not_of(' ');
    return f == std::string::npos ? std::string() : TrimRight(s.substr(f));
  };
  return trim(a) == trim(b) && !trim(b).empty() && Ch1(line, kLine, 9) == praefix_;
}

void Run::StartGroup() {
  kopfZeile_ = letzteK_ = kopfZeileGelesen_ = zeile_;
  kopfDispo_ = kopfDispoGelesen_ = BlankRecord(kDispo);
  gruppePos_ = Num(zeile_, kLine, 11);
  gruppeZeile_ = Num(zeile_, kLine, 12);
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
  next = BlankRecord(kLine);
  SetFld(next, kLine, 9, Fld(zeile_, kLine, 9));
  SetFld(next, kLine, 10, Fld(zeile_, kLine, 10));
  SetFld(next, kLine, 11, Fld(zeile_, kLine, 11));
  SetFld(next, kLine, 12, Fld(zeile_, kLine, 12));
  ULONG isn = 0;
  ULONG st = DbsSelect(appl_, kLine, 0, 1, next, isn);
  if (st == 10) {  // the current line is gone: the following one is the next
    posIsn_ = isn;
    return 0;
  }
  if (st == 32) return 17;
  if (st != 0) return st;
  st = DbsFetchNext(appl_, kLine, 0, 1, next, isn);
  if (st == 0 || st == 18) posIsn_ = isn;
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
  SCString line = BlankRecord(kLine);
  SetFld(line, kLine, 9, std::string(1, praefix_));
  SetFld(line, kLine, 10, Fld(kopf_, kHead, 1));
  ULONG isn = 0;
  ULONG st = DbsSelect(appl_, kLine, 0, 1, line, isn);
  if (st == 32) return false;
  if (st != 0 && st != 10) {
    SysFehler(st);
    return true;
  }
  while (SameOrder(line)) {
    if (held(kLine, isn)) return true;
    SCString d = BlankRecord(kDispo);
    SetFld(d, kDispo, 9, Fld(line, kLine, 9));
    SetFld(d, kDispo, 11, Fld(kopf_, kHead, 1));
    SetFld(d, kDispo, 12, Fld(line, kLine, 11));
    SetFld(d, kDispo, 40, Fld(line, kLine, 12));
    ULONG disn = 0;
    if (DbsSelect(appl_, kDispo, 0, 4, d, disn) == 0 && held(kDispo, disn)) return true;
    st = DbsFetchNext(appl_, kLine, 0, 1, line, isn);
    if (st == 17) break;
    if (st != 0 && st != 18) {
      SysFehler(st);
      return true;
    }
  }
  return false;
}

long Run::Execute() {
  Init();
  if ((modus_ == 1 || modus_ == 3) && ForeignLockFound()) return -1;

  SCString erste = BlankRecord(kLine);
  SetFld(erste, kLine, 9, std::string(1, praefix_));
  SetFld(erste, kLine, 10, Fld(kopf_, kHead, 1));
  ULONG isn = 0;
  ULONG st = DbsSelect(appl_, kLine, 0, 1, erste, isn);
  if (st == 32) {
    status_ = 1;
  } else if (st != 0 && st != 10) {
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
      folgeKz_ = (Num(zeile_, kLine, 11) == gruppePos_ && Num(zeile_, kLine, 12) == gruppeZeile_) ? 0 : 2;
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
      bool da = st == 0 || st == 18;
      if (!da && st != 17) {
        SysFehler(st);
        return -1;
      }
      if (da && SameOrder(naechste) && Num(naechste, kLine, 11) == gruppePos_) {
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

const RouteRegistrar kRoutes({{162, &KA_AB_AbgleichRoute}});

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
  return run.Execute();
}
