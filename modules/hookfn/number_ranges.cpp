// Number ranges: document numbers drawn under a lock on the range record,
// passing over numbers the register already holds (Belegnummer), and the
// two-part running numbers of stock movements and stock-place movements
// (BewLnr) that step a sub-number under one main number as long as they can.
//
// A range record (record type 1) holds, by character position, the last
// number drawn, the highest number, the number after the highest and, for
// running numbers, the first sub-number and the sub-number step. Short
// layout: 9, 16, 23, 30, 35; long layout: 9, 20, 31, 42, 47.
#include <string>

#include "frame/fields.h"
#include "hookfn/number_ranges.h"
#include "internal.h"
#include "runlib/b2c.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/fmt.h"
#include "runlib/ini.h"
#include "runlib/svc.h"

namespace {

using namespace frame::fields;

struct Layout {
  long current = 9, highest = 16, restart = 23, firstSub = 30, step = 35;
};
Layout shortLayout() { return Layout{}; }
Layout longLayout() { return Layout{9, 20, 31, 42, 47}; }

// value in the format `fmt`, the rightmost `width` characters; false when it
// does not fit.
bool formatNumber(long appl, double value, const SCString& fmt, long width, std::string& out) {
  EASvcFormatValue rq;
  rq.appl = appl;
  rq.lModus = 1;
  rq.dWert = value;
  rq.sFormat = fmt;
  rq.sErgebnis = SCString(22, ' ');
  SvcFormatValue(rq);
  out = rq.sErgebnis.Right(width).str();
  return rq.lFehler == 0 && (out.empty() || out[0] != '*');
}

// Question Q000031 ("search on?") with one parameter; true for yes.
bool askSearchOn(long appl, const std::string& param) {
  EAInteraction rq;
  rq.appl = appl;
  rq.sMeldung = "Q000031";
  rq.sPar1 = PadAtLeast(param + "@", 20);
  rq.lTyp = 1;
  rq.lDefault = 2;
  rq.lFlag = 0;
  return SvcMessageBox(rq) == 1;
}

}  // namespace

// ---------------------------------------------------------------------------
// Document numbers

long Belegnummer(unsigned long applU, HookRtInstance& inst, HookRtDataMWI& data, SCString& kindArg,
                 SCString& rangeKey, SCString& number, SCString& plantBuffer, SCString& sourceBuffer,
                 SCString& registerBuffer) {
  long appl = static_cast<long>(applU);
  const std::string kind = kindArg.str();
  const bool invoice = kind == "RE" || kind == "GU";
  auto error = [&](long code, const char* area, const std::string& p1 = std::string(), bool one = false,
                   const std::string& p2 = std::string(), bool two = false) {
    inst.SetGeneralError(code, area, one ? p1.c_str() : nullptr, two ? p2.c_str() : nullptr);
    return code;
  };

  if ((kind == "RP" && !DDFeldVorhanden(rtype::AUFTRAGSKOPF, 140)) ||
      (kind == "RV" && !DDFeldVorhanden(rtype::AUFTRAGSKOPF, 142)))
    return 0;
  long recLen = SvcQueryRecordLen(rtype::PARAMETER);
  if (recLen == 0) return error(6, "LNR");
  if (kind == "LS" && !IsBlank(data.Lieferscheinnummer().str())) return 0;
  if ((invoice || kind == "RP" || kind == "RV") && !IsBlank(data.Rechnungsnummer().str())) return 0;

  SCString termin;
  if (invoice) {
    SCString work;
    if (inst.QueryBufferWork(sourceBuffer.c_str(), work) != 0 ||
        inst.QueryBufferWork(registerBuffer.c_str(), work) != 0)
      return 1;
    GVterminLesen(applU, termin);
  }

  long width = DDl(rtype::LAGERBEWEGUNG, 41, 1);
  Layout lay = TrimBlanks(DDf(rtype::LAGERBEWEGUNG, 41, 1)) == "N10" ? longLayout() : shortLayout();

  long limit = 0;
  inst.GetIni(limit, "GENERAL", "NKsuchAnz");
  if (limit < 1) limit = 1000;

  std::string key = rangeKey.str();
  if (key.empty()) {
    bool siteIni = kind != "RP" && kind != "RV";
    SCString siteText;
    std::string siteCode;
    if (siteIni) {
      if (inst.GetIni(siteText, "AUF", "STANDORT") != 0 || IsBlank(siteText.str())) siteIni = false;
      else siteCode = TrimBlanks(siteText).str();
    }
    bool siteRanges = false;
    const std::string site = data.Standort().str();
    if (data.Version() >= 7100 && !site.empty()) {
      const char* siteKey = kind == "LS" ? "NKlief" : kind == "RE" ? "NKrech" : kind == "GU" ? "NKgut" : "";
      long on = 0;
      inst.GetIni(on, ("STANDORT-" + site).c_str(), siteKey);
      if (on != 0) {
        siteRanges = true;
        siteIni = false;
      }
    }
    bool plantRanges = false;
    std::string plant;
    if (!siteIni && !siteRanges && invoice) {
      SCString dummy;
      if (inst.GetIni(dummy, kind == "RE" ? "PGM106R" : "PGM106G", "Werksnr") == 0) {
        SCString work;
        if (inst.QueryBufferWork(plantBuffer.c_str(), work) != 0) return 1;
        SCString p;
        inst.BufQueryField(plantBuffer.c_str(), 85, p);
        plant = TrimBlanks(p).str();
        plantRanges = plant >= "1" && plant <= "3";
      }
    }
    if (kind == "LS") {
      key = siteRanges ? "NKlief" + site : siteIni ? "NKlinr" + siteCode : "NKliefnr";
    } else if (kind == "RE") {
      key = siteRanges ? "NKrech" + site : siteIni ? "NKrenr" + siteCode : plantRanges ? "NKrenrW" + plant : "NKrechnr";
    } else if (kind == "GU") {
      key = siteRanges ? "NKgut" + site : siteIni ? "NKgunr" + siteCode : plantRanges ? "NKgunrW" + plant : "NKgutnr";
    } else if (kind == "RP") {
      key = siteRanges ? "NKpfrech" + site : "NKpfrech";
    } else if (kind == "RV") {
      key = siteRanges ? "NKvkrech" + site : "NKvkrech";
    } else {
      key = siteRanges ? site : siteIni ? siteCode : std::string();
    }
  }

  SCString rec(static_cast<size_t>(recLen), ' ');
  OverwriteAt(rec, 1, key);
  if (IsBlank(key)) return error(3, "BENR", kind, true, rangeKey.str(), true);
  ULONG isn = 0;
  ULONG st = DbsSelect(appl, rtype::PARAMETER, 0, 1, rec, isn);
  if (st == dbs::kNextDelivered || st == dbs::kNotFound) return error(4, "BENR", key, true, kind, true);
  std::string key8 = rec.str().substr(0, 8);
  if (st != dbs::kOk) {
    SvcSysError(appl, static_cast<long>(st));
    return error(3, "LNR", key8, true);
  }
  st = DbsLockSelected(appl, rtype::PARAMETER, 1, 1, rec, isn);
  if (st != dbs::kOk) {
    SvcSysError(appl, static_cast<long>(st));
    return error(3, "LNR", key8, true);
  }
  auto unlock = [&] { DbsUnlock(appl, rtype::PARAMETER, 1, isn); };

  double current = Number(MidClipped(rec, lay.current, width));
  double highest = Number(MidClipped(rec, lay.highest, width));
  double restart = Number(MidClipped(rec, lay.restart, width));
  long attempts = 0;
  SCString work;
  while (true) {
    double next = current < highest ? current + 1 : restart;
    number = FeldwertFormatieren(applU, inst, data, next, rtype::LAGERBEWEGUNG, 41, SCString(), SCString());
    // A number of 0 or below is no document number: the range is malformed.
    if (number.IsEmpty() || number[0] == '*' || next < 1) {
      unlock();
      return error(5, "BENR", CompactNumberText(next).str(), true);
    }
    std::string formatted = number.str();
    OverwriteAt(rec, lay.current, std::string(static_cast<size_t>(width), ' '));
    OverwriteAt(rec, lay.current + width - static_cast<long>(formatted.size()), formatted);
    if (!invoice) break;

    const char* reg = registerBuffer.c_str();
    inst.BufSetField(reg, 1, termin);
    inst.BufSetField(reg, 3, SCString(" 999999"));
    if (kind == "GU") inst.BufSetField(reg, 4, SCString("G"));
    inst.CopyField(reg, 7, sourceBuffer.c_str(), 6, 0);
    inst.BufSetField(reg, 8, data.Auftragsnummer());
    inst.BufSetField(reg, 9, SCString(" 9999"));
    inst.BufSetField(reg, 10, SCString("999"));
    inst.BufSetField(reg, 20, number);
    inst.CopyField(reg, 24, sourceBuffer.c_str(), 10, 0);
    if (inst.QueryBufferWork(reg, work) != 0) {
      unlock();
      return 1;
    }
    SCString probe = work;
    ULONG rst = DbsSelect(appl, rtype::RECHNUNG, 0, 1, probe);
    if (rst != dbs::kOk && rst != dbs::kNextDelivered && rst != dbs::kNotFound) {
      unlock();
      return error(7, "BENR", rangeKey.str(), true, kind, true);
    }
    bool taken =
        rst == dbs::kOk || (rst == dbs::kNextDelivered && FieldTextIfDefined(probe, rtype::RECHNUNG, 20) == formatted);
    if (!taken) {
      probe = BlankRecord(rtype::RECHNUNG);
      PutFieldIfDefined(probe, rtype::RECHNUNG, 20, formatted);
      rst = DbsSelect(appl, rtype::RECHNUNG, 0, 3, probe);
      if (rst != dbs::kOk && rst != dbs::kNextDelivered && rst != dbs::kNotFound) {
        unlock();
        return error(7, "BENR", rangeKey.str(), true, kind, true);
      }
      taken = rst != dbs::kNotFound && FieldTextIfDefined(probe, rtype::RECHNUNG, 20) == formatted;
    }
    if (!taken) break;
    current = next;
    if (attempts >= limit) {
      if (!askSearchOn(appl, formatted)) {
        unlock();
        return error(6, "BENR", formatted, true);
      }
      attempts = 0;
    }
    ++attempts;
  }

  st = DbsUpdate(appl, rtype::PARAMETER, rec, isn, 0);
  if (st != dbs::kOk && st != 42 && st != 44) {
    SvcSysError(appl, static_cast<long>(st));
    unlock();
    return error(3, "LNR", key8, true);
  }

  if (kind == "LS") {
    data.Lieferscheinnummer() = number;
  } else if (kind == "RP" || kind == "RV") {
    data.Rechnungsnummer() = number;
  } else if (invoice) {
    long ist = inst.InsertBuffer(registerBuffer.c_str());
    if (ist != 0) return ist;
    data.Rechnungsnummer() = number;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Movement running numbers

namespace {

struct RunningMode {
  long mainRt, mainField, subRt, subField;
  SCString mainFmt, subFmt;
  long mainWidth, subWidth;
};

long BewLnr(unsigned long applU, HookRtInstance& inst, HookRtDataMWI& data, SCString& code, SCString& rangeKey,
            SCString& modeArg) {
  long appl = static_cast<long>(applU);
  auto error = [&](long c, const std::string& p1 = std::string(), bool one = false,
                   const std::string& p2 = std::string(), bool two = false) {
    inst.SetGeneralError(c, "LNR", one ? p1.c_str() : nullptr, two ? p2.c_str() : nullptr);
    return c;
  };
  SCString bukennz = GlobalTextOrProcess("GV_bukennz", static_cast<long>(applU));
  const char c11 = CharAt(bukennz, 11), c12 = CharAt(bukennz, 12), c13 = CharAt(bukennz, 13), c14 = CharAt(bukennz, 14);

  long recLen = SvcQueryRecordLen(rtype::PARAMETER);
  if (recLen == 0) return error(6);

  const std::string mode = modeArg.str();
  const bool modeE = mode == "E", modeL = mode == "L";
  RunningMode m;
  if (modeE) m = {rtype::LAGERBEWEGUNG, 10, rtype::LAGERBEWEGUNG, 11, SCString(), SCString(), 0, 0};
  else m = {rtype::PLATZBEWEGUNG, 42, rtype::PLATZBEWEGUNG, 43, SCString(), SCString(), 0, 0};
  m.mainFmt = DDf(m.mainRt, m.mainField, 1);
  m.subFmt = DDf(m.subRt, m.subField, 1);
  m.mainWidth = DDl(m.mainRt, m.mainField, 1);
  m.subWidth = DDl(m.subRt, m.subField, 1);
  Layout lay = TrimBlanks(m.mainFmt) == "N6" ? shortLayout() : longLayout();

  long limit = 1000;
  SCString limitText;
  IniQueryValue("GENERAL", "NKsuchAnz", limitText);
  if (!limitText.IsEmpty()) limit = _iSCB2C::INTEGER(_iSCB2C::VAL(limitText));

  bool markerE = data.SchrittE == -1, markerL = data.SchrittL == -1;
  if (markerE) data.SchrittE = 0;
  if (markerL) data.SchrittL = 0;
  auto done = [&] {
    if (markerE) data.SchrittE = -1;
    if (markerL) data.SchrittL = -1;
    return 0L;
  };

  // A pair counts as used when a movement already carries it.
  auto usedE = [&](const std::string& mainNo, const std::string& subNo) {
    SCString probe = BlankRecord(rtype::LAGERBEWEGUNG);
    PutFieldIfDefined(probe, rtype::LAGERBEWEGUNG, 7, data.Buchungsart());
    PutFieldIfDefined(probe, rtype::LAGERBEWEGUNG, 10, mainNo);
    PutFieldIfDefined(probe, rtype::LAGERBEWEGUNG, 11, subNo);
    SCString p138 = probe;
    return DbsSelect(appl, rtype::LAGERBEWEGUNG, 0, 4, probe) == dbs::kOk ||
           DbsSelect(appl, rtype::LAGERBEWEGUNG2, 0, 4, p138) == dbs::kOk;
  };
  auto usedL = [&](const std::string& mainNo, const std::string& subNo, bool withDate) {
    SCString probe = BlankRecord(rtype::PLATZBEWEGUNG);
    PutFieldIfDefined(probe, rtype::PLATZBEWEGUNG, 12, data.LplBuchungsart());
    PutFieldIfDefined(probe, rtype::PLATZBEWEGUNG, 42, mainNo);
    PutFieldIfDefined(probe, rtype::PLATZBEWEGUNG, 43, subNo);
    if (withDate) PutFieldIfDefined(probe, rtype::PLATZBEWEGUNG, 11, data.Buchungsdatum());
    return DbsSelect(appl, rtype::PLATZBEWEGUNG, 0, 5, probe) == dbs::kOk;
  };

  // Stepping under the current main number.
  if (modeE || modeL) {
    long& step = modeE ? data.SchrittE : data.SchrittL;
    SCString& mainNo = modeE ? data.BewHauptnummer() : data.LplHauptnummer();
    SCString& subNo = modeE ? data.BewUnternummer() : data.LplUnternummer();
    if (step != 0 && _iSCB2C::VAL(subNo) + static_cast<double>(step) < 10000) {
      long attempts = 0;
      while (true) {
        std::string next;
        if (!formatNumber(appl, _iSCB2C::VAL(subNo) + static_cast<double>(step), m.subFmt, m.subWidth, next))
          return error(5, mainNo.str(), true, subNo.str(), true);
        subNo = next;
        bool used = modeE ? usedE(mainNo.str(), next) : usedL(mainNo.str(), next, false);
        if (!used) return done();
        if (attempts >= limit) {
          if (!askSearchOn(appl, mainNo.str() + "/" + next)) return error(8, mainNo.str(), true, next, true);
          attempts = 0;
        }
        ++attempts;
      }
    }
  }

  // A new main number from the range.
  std::string key;
  if (modeE) {
    if (!rangeKey.IsEmpty()) {
      key = rangeKey.str();
    } else {
      const char pc = CharAt(code, 1);
      if (pc == c13) key = "NK600eff";
      if (pc == c12) key = "NK350eff";
      if (pc == c11) key = "NK400eff";
      if (pc == c14) key = "NKUGPeff";
    }
  } else if (modeL) {
    key = rangeKey.str();
  }
  SCString rec(static_cast<size_t>(recLen), ' ');
  OverwriteAt(rec, 1, key);
  if (IsBlank(MidClipped(rec, 1, 8))) return error(4, code.str(), true);
  ULONG isn = 0;
  ULONG st = DbsSelect(appl, rtype::PARAMETER, 0, 1, rec, isn);
  if (st == dbs::kNextDelivered || st == dbs::kNotFound) return error(7, key, true, code.str(), true);
  if (st != dbs::kOk) {
    SvcSysError(appl, static_cast<long>(st));
    return error(3, key, true);
  }
  st = DbsLockSelected(appl, rtype::PARAMETER, 1, 1, rec, isn);
  std::string key8 = rec.str().substr(0, 8);
  if (st != dbs::kOk) {
    SvcSysError(appl, static_cast<long>(st));
    return error(3, key8, true);
  }
  auto unlock = [&] { DbsUnlock(appl, rtype::PARAMETER, 1, isn); };

  long attempts = 0;
  std::string mainNo, firstSub;
  double stepValue = 0;
  while (true) {
    double current = Number(MidClipped(rec, lay.current, m.mainWidth));
    double highest = Number(MidClipped(rec, lay.highest, m.mainWidth));
    double restart = Number(MidClipped(rec, lay.restart, m.mainWidth));
    double next = current < highest ? current + 1 : restart;
    // A main number of 0 or below is no running number: the range is malformed.
    if (!formatNumber(appl, next, m.mainFmt, m.mainWidth, mainNo) || next < 1) {
      unlock();
      return error(5, mainNo, true, std::string(), true);
    }
    OverwriteAt(rec, lay.current, mainNo);
    double first = Number(MidClipped(rec, lay.firstSub, m.subWidth));
    if (first == 0) first = 10;
    stepValue = Number(MidClipped(rec, lay.step, m.subWidth));
    if (stepValue == 0) stepValue = 10;
    if (!formatNumber(appl, first, m.subFmt, m.subWidth, firstSub)) {
      unlock();
      return error(5, mainNo, true, firstSub, true);
    }
    bool used = modeE ? usedE(mainNo, firstSub) : usedL(mainNo, firstSub, true);
    if (!used) break;
    if (attempts >= limit) {
      if (!askSearchOn(appl, mainNo + "/" + firstSub)) {
        unlock();
        return error(8, mainNo, true, firstSub, true);
      }
      attempts = 0;
    }
    ++attempts;
  }
  if (isn == 0) {
    unlock();
    return error(3, key8, true);
  }
  st = DbsUpdate(appl, rtype::PARAMETER, rec, isn, 0);
  if (st != dbs::kOk && st != 42 && st != 44) {
    SvcSysError(appl, static_cast<long>(st));
    unlock();
    return error(3, key8, true);
  }

  bool marker = modeE ? markerE : markerL;
  std::string subNo = firstSub;
  if (marker && !formatNumber(appl, 1, m.subFmt, m.subWidth, subNo)) return error(5, mainNo, true, subNo, true);
  if (modeE) {
    data.BewHauptnummer() = mainNo;
    data.BewUnternummer() = subNo;
    data.SchrittE = _iSCB2C::INTEGER(stepValue);
  } else {
    data.LplHauptnummer() = mainNo;
    data.LplUnternummer() = subNo;
    data.SchrittL = _iSCB2C::INTEGER(stepValue);
  }
  return done();
}

// Script id 1: posting code, range key (by reference), mode (by reference).
long BewLnrRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return BewLnr(appl, inst, data, s[0], s[1], s[2]);
}

// Script id 79: kind, range key, number (by reference), three optional buffer names.
long BelegnummerRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*,
                      SCString* s) {
  return Belegnummer(appl, inst, data, s[0], s[1], s[2], s[3], s[4], s[5]);
}

}  // namespace

// The script functions of this file, by their names in the function table.
std::span<const hookfn::RouteEntry> hookfn::NumberRangeRoutes() {
  static constexpr RouteEntry kRoutes[] = {
      {"BewLnr", &BewLnrRoute},
      {"Belegnummer", &BelegnummerRoute},
  };
  return kRoutes;
}
