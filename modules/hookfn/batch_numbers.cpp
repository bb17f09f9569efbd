// Batch numbers (NrChargeAuft, NrCharge): a number built from the part's or
// the general number pattern — literals, escaped characters, the day of the
// year, year, week, month and day of the posting date, and the counter
// positions "#" (filled), "*" (unfilled) and "$" (sub-counter) — with the
// counter kept per part (part storage settings, record type 87, fields 6
// and 23) or shared by all parts (parameter record "PLCV"). A numbering
// that restarts per period continues from the highest number of the period
// found among the batch stock records (88). Every candidate is tested
// against the part's batches; a taken number is skipped.
//
// A number is never handed out twice: the counter is read and stored under
// a lock (the shared record, or the settings record through the caller's
// buffer), and the counter a draw used is always stored, also when the
// period search supplied it.
#include <cmath>
#include <string>

#include "hookfn/batch_stock.h"
#include "hookrt/classes.h"
#include "internal.h"
#include "runlib/date.h"
#include "runlib/svc.h"
#include "stock_internal.h"

using namespace frame::fields;
using namespace hookfn::stock;

namespace {

constexpr long PR = 1;  // parameter record
constexpr long CH = rtype::CHARGE;
constexpr long LCV = rtype::TEILLCV;
constexpr long PB = rtype::PLATZBESTAND;

std::string Pad(const std::string& s, size_t n) {
  std::string r = s.substr(0, std::min(s.size(), n));
  r.resize(n, ' ');
  return r;
}

// Date service operation 10 for an eight-digit date: its result text.
std::string DateInfo(unsigned long appl, const SCString& date) {
  ACDateOperation op;
  op.Init(static_cast<long>(appl));
  std::string in(64, ' ');
  in.replace(6, 8, Pad(date.str(), 8));
  op.sEingabe = in;
  if (op.Function(10) != 0) return std::string(96, ' ');
  return Pad(op.sAusgabe.str(), 96);
}

// The counter formatted by an edit format; false when it does not fit.
bool Edit(double v, const std::string& fmt, std::string& out) {
  SCString r;
  if (HookRtScript::ExtFormat(r, v, SCString(fmt)) != 0) return false;
  out = r.str();
  return true;
}

struct Draw {
  unsigned long appl;
  HookRtInstance& inst;
  HookRtDataMWI& data;
  SCString buf;
  SCString settings;
  SCString part;
  // The settings.
  std::string pattern;
  double start = 0, end = 0;
  char fill = '0';
  bool restart = false;
  long askEvery = 100;
  // The counter home.
  bool shared = false;
  bool sharedExists = false;
  bool sharedLocked = false;
  bool ownLocked = false;
  SCString sharedRec;
  ULONG sharedIsn = 0;
  double last = 0;
  std::string storedPeriod;  // shared: period key; own: date
  // The number being built.
  size_t len = 0;
  std::string number, templ, periodKey, prefix;
  size_t L = 0;
  bool weekKind = false;

  long a() const { return static_cast<long>(appl); }
  void Release() {
    if (sharedLocked) DbsUnlock(a(), PR, 1, sharedIsn, 0);
    sharedLocked = false;
    if (ownLocked) inst.UnlockBuffer(buf.c_str());
    ownLocked = false;
  }
  long Fail(long code, const char* area, const SCString& p1 = SCString(), const SCString& p2 = SCString()) {
    Release();
    inst.SetGeneralError(code, area, p1.IsEmpty() ? nullptr : p1.c_str(), p2.IsEmpty() ? nullptr : p2.c_str());
    return code;
  }

  void ReadSettings() {
    long n = 100;
    if (inst.GetIni(n, "GENERAL", "ChaSuchAnzahl") == 0) askEvery = n;
    SCString ini;
    inst.GetIni(ini, "GENERAL", "NrCharge");
    const SCString wrapped = "(" + ini + ")";
    long pos = 0;
    SCString args[5];
    for (int i = 0; i < 5 && pos < static_cast<long>(wrapped.GetLength()); ++i) args[i] = wrapped.XprArgument(pos);
    if (!IsBlank(args[0])) pattern = args[0].str();
    if (!IsBlank(args[1])) start = std::trunc(Number(args[1]));
    if (!IsBlank(args[2])) end = std::trunc(Number(args[2]));
    if (!IsBlank(args[3])) fill = CharAt(TrimBlanks(args[3]), 1);
    if (!IsBlank(args[4])) restart = CharAt(TrimBlanks(args[4]), 1) == 'Y';
  }

  // The counter home: the shared record read under lock, or the part's own
  // counter from the settings record, locked and read afresh through the
  // caller's buffer so that a parallel draw waits for this one.
  long ReadCounter() {
    if (shared) {
      sharedRec = SCString(std::string(static_cast<size_t>(SvcQueryRecordLen(PR)), ' '));
      OverwriteAt(sharedRec, 1, "PLCV    ");
      const ULONG st = DbsSelect(a(), PR, 1, 1, sharedRec, sharedIsn);
      if (st == dbs::kOk) {
        sharedLocked = true;
        sharedExists = true;
        last = std::trunc(Number(MidPadded(sharedRec, 9, 15)));
        storedPeriod = MidPadded(sharedRec, 24, 8).str();
        return 0;
      }
      if (st == dbs::kNextDelivered) DbsUnlock(a(), PR, 1, sharedIsn, 0);
      if (st == dbs::kNextDelivered || st == dbs::kNotFound) {
        last = 0;
        storedPeriod = std::string(8, ' ');
        return 0;
      }
      SvcSysError(a(), static_cast<long>(st));
      return Fail(5, "NRC", "PLCV");
    }
    if (const long st = inst.LockBuffer(buf.c_str(), 1); st != 0) return Fail(st, "KYR");
    ownLocked = true;
    BufRecord(inst, buf, settings);
    if (!IsBlank(FieldText(settings, LCV, 3))) pattern = FieldText(settings, LCV, 3).str();
    if (FieldNumber(settings, LCV, 4) != 0) start = std::trunc(FieldNumber(settings, LCV, 4));
    if (FieldNumber(settings, LCV, 5) != 0) end = std::trunc(FieldNumber(settings, LCV, 5));
    last = std::trunc(FieldNumber(settings, LCV, 6));
    storedPeriod = FieldText(settings, LCV, 23).str();
    restart = DDFeldVorhanden(LCV, 30) && FieldNumber(settings, LCV, 30) != 0;
    return 0;
  }

  // Escapes, the day of the year and the date elements of the pattern.
  void Prepare(const SCString& date, const SCString& week) {
    for (size_t q = pattern.find('\\'); q != std::string::npos; q = pattern.find('\\', q + 1)) {
      if (q + 1 < pattern.size()) {
        if (q < len) number[q] = pattern[q + 1];
        pattern[q + 1] = ' ';
      }
      pattern.erase(q, 1);
    }
    const std::string d = Pad(date.str(), 8), w = Pad(week.str(), 4);
    auto take = [&](const std::string& element, const std::string& value, bool key) -> long {
      const size_t p = pattern.find(element);
      if (p == std::string::npos) return -1;
      for (size_t i = 0; i < element.size(); ++i) {
        if (p + i < len) number[p + i] = value[i];
        pattern[p + i] = ' ';
      }
      if (key) periodKey += value;
      return static_cast<long>(p) + 1;  // 1-based
    };
    if (const size_t p = pattern.find("TIJ"); p != std::string::npos) take("TIJ", DateInfo(appl, date).substr(31, 3), false);
    long pos = -1;
    if (pattern.find("JJJJ") != std::string::npos) {
      pos = take("JJJJ", d.substr(0, 4), true);
      L = static_cast<size_t>(pos + 3);
    } else if ((pos = take("JJ", d.substr(2, 2), true)) > 0) {
      L = static_cast<size_t>(pos + 1);
    }
    auto period = [&](long p, bool extend) {
      if (p <= 0 || L == 0) return;
      if (extend && L < static_cast<size_t>(p + 1)) L = static_cast<size_t>(p + 1);
      else L = 0;
    };
    if (pattern.find("WW") != std::string::npos) {
      period(take("WW", w.substr(2, 2), true), true);
      weekKind = true;
    } else {
      const long m = take("MM", d.substr(4, 2), true);
      period(m, true);
      period(take("TT", d.substr(6, 2), true), m > 0);
    }
    periodKey = Pad(periodKey, 8);
  }

  bool NewPeriod(const SCString& date, const SCString& week) {
    if (!restart) return false;
    if (shared) return storedPeriod != periodKey;
    if (weekKind) return DateInfo(appl, SCString(storedPeriod)).substr(17, 4) != Pad(week.str(), 4);
    return Pad(storedPeriod, 8) != Pad(date.str(), 8);
  }

  // The highest counter of the period among the batch numbers; status in st.
  bool PeriodSearch(size_t firstHash, size_t hashes, double& found, long& st) {
    SCString rec = KeyRecord(CH, {{4, SCString(templ)}});
    const long index = shared ? 5 : 4;
    if (!shared) PutField(rec, CH, 2, part);
    ULONG isn = 0;
    ULONG s = DbsSelect(a(), CH, 0, index, rec, isn);
    st = 0;
    if (s == dbs::kNotFound) return false;
    if (s != dbs::kOk && s != dbs::kNextDelivered) {
      st = static_cast<long>(s);
      return false;
    }
    auto prefixOf = [&] { return TrimBlanks(MidPadded(FieldText(rec, CH, 4), 1, static_cast<long>(L))).str(); };
    auto matches = [&] { return (shared || FieldText(rec, CH, 2) == part) && prefixOf() == prefix; };
    if (!matches()) {
      const bool beyond = prefixOf() > prefix || (!shared && FieldText(rec, CH, 2).str() > part.str());
      if (!beyond) return false;
      s = DbsFetchPrev(a(), CH, 0, index, rec, isn);
      if (s == dbs::kEndOfIndex) return false;
      if (s != dbs::kOk && s != dbs::kOutsideRange) {
        st = static_cast<long>(s);
        return false;
      }
      if (!matches()) return false;
    }
    found = std::trunc(Number(MidPadded(FieldText(rec, CH, 4), static_cast<long>(firstHash), static_cast<long>(hashes))));
    return true;
  }

  // Is the number one of the part's batches already?
  bool Taken() {
    SCString rec = KeyRecord(CH, {{2, part}, {4, SCString(number)}});
    ULONG isn = 0;
    const ULONG st = DbsSelect(a(), CH, 0, 4, rec, isn);
    return (st == dbs::kNextDelivered || st == dbs::kOk) && FieldText(rec, CH, 2) == part &&
           FieldText(rec, CH, 4) == FitLeft(SCString(number), DDl(CH, 4));
  }

  long Store(double counter) {
    if (shared) {
      std::string text;
      Edit(counter, "U15", text);
      const long rl = SvcQueryRecordLen(PR);
      ULONG st;
      if (sharedExists) {
        OverwriteAt(sharedRec, 9, SCString(Pad(text, 15)));
        OverwriteAt(sharedRec, 24, SCString(periodKey));
        st = DbsUpdate(a(), PR, sharedRec, sharedIsn, 0);
        if (st == dbs::kOk) sharedLocked = false;  // the update released it
      } else {
        sharedRec = SCString(std::string(static_cast<size_t>(rl), ' '));
        OverwriteAt(sharedRec, 1, "PLCV    ");
        OverwriteAt(sharedRec, 9, SCString(Pad(text, 15)));
        OverwriteAt(sharedRec, 24, SCString(periodKey));
        ULONG isn = 0;
        st = DbsInsert(a(), PR, sharedRec, isn);
      }
      if (st != dbs::kOk && st != 42 && st != 44) {
        SvcSysError(a(), static_cast<long>(st));
        return Fail(5, "NRC", "PLCV    ");
      }
      Release();
      return 0;
    }
    inst.BufSetField(buf.c_str(), 6, counter);
    const SCString date = [&] {
      SCString d;
      GVterminLesen(appl, d);
      return d;
    }();
    inst.BufSetField(buf.c_str(), 23, date);
    inst.SyncApplBuffer(buf.c_str());
    inst.SetGeneralError(0, "KYR");
    const long st = inst.UpdateBuffer(buf.c_str());
    ownLocked = false;
    if (st != 0) {
      inst.UnlockBuffer(buf.c_str());
      inst.SetGeneralError(st, "KYR");
      return st;
    }
    return 0;
  }
};

}  // namespace

long NrChargeAuft(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& settingsBuf,
                  const SCString& mode) {
  Draw d{appl, inst, data, settingsBuf, {}, {}};
  if (!BufRecord(inst, settingsBuf, d.settings)) return 1;
  if (SvcQueryRecordLen(PR) <= 0) {
    inst.SetGeneralError(7, "NRC");
    return 7;
  }
  SCString date;
  GVterminLesen(appl, date);
  const SCString week = GlobalText("GV_woche");
  d.part = FieldText(d.settings, LCV, 1);
  d.len = static_cast<size_t>(DDl(PB, 6));
  if (CharAt(FieldText(d.settings, LCV, 2), 1) != '1') {
    data.TextB[5] = SCString(std::string(d.len, ' '));
    return 0;
  }
  d.ReadSettings();
  SCString frei;
  if (inst.GetIni(frei, "PURRCV", "ChargeFreiAuft") == 0 && CharAt(TrimBlanks(frei), 1) == 'Y' &&
      !data.TextB[5].IsEmpty())
    return 0;
  d.shared = CharAt(FieldText(d.settings, LCV, 7), 1) != '0';
  if (long rc = d.ReadCounter()) return rc;
  d.pattern = TrimBlanks(SCString(d.pattern)).str();
  if (d.pattern.empty() || d.start == 0) return d.Fail(3, "NRC", d.part);
  if (d.end == 0 || d.end == d.start) d.end = 999999999;

  d.number.assign(d.len, ' ');
  d.Prepare(date, week);
  bool newPeriod = d.NewPeriod(date, week);

  const bool nextAsked = UpperAscii(mode) == "NEXT";
  bool next = false;
  d.templ = d.number;
  d.prefix = d.number;
  size_t hashes = 0, stars = 0, dollars = 0, firstHash = 0, firstDollar = 0;
  std::string subText;
  for (size_t i = 0; i < d.pattern.size() && i < d.len; ++i) {
    const char c = d.pattern[i];
    if (c == '$') {
      if (dollars == 0 && nextAsked) {
        next = true;
        d.number = Pad(data.TextB[5].str(), d.len);
      }
      if (dollars++ == 0) firstDollar = i + 1;
      subText += d.number[i];
      d.templ[i] = 'z';
    } else if (c == '#') {
      if (hashes++ == 0) firstHash = i + 1;
      d.templ[i] = 'z';
    } else if (c == '*') {
      ++stars;
    } else if (c != ' ') {
      d.number[i] = c;
      d.templ[i] = c;
      if (i + 1 < d.L) d.prefix[i] = c;
    }
  }
  d.prefix = TrimBlanks(SCString(d.prefix)).str();

  double counter = d.last;
  bool store = false;
  long attempts = 0;
  for (;;) {
    if (dollars > 0) {
      const double sub = next ? std::trunc(Number(SCString(subText))) + 1 : 1;
      if (!Edit(sub, "U(0)" + std::to_string(dollars), subText)) return d.Fail(4, "NRC", d.part);
    }
    if (newPeriod && d.L != 0 && hashes > 0 && !next && d.L < firstHash && (dollars == 0 || d.L < firstDollar)) {
      double found = 0;
      long st = 0;
      if (d.PeriodSearch(firstHash, hashes, found, st)) {
        d.last = found;
        newPeriod = false;
      } else if (st != 0) {
        SvcSysError(d.a(), st);
        return d.Fail(st, "KYR");
      }
    }
    std::string hashText, starText;
    if (!next && (hashes > 0 || stars > 0)) {
      counter = (d.last < d.start || d.last >= d.end || newPeriod) ? d.start : d.last + 1;
      // The counter a draw used is stored, also when the period search
      // supplied its predecessor: the next draw continues behind it.
      store = true;
      std::string f = "U(";
      f += d.fill;
      if ((hashes > 0 && !Edit(counter, f + ")" + std::to_string(hashes), hashText)) ||
          (stars > 0 && !Edit(counter, "U" + std::to_string(stars), starText)))
        return d.Fail(4, "NRC", d.part);
    }
    size_t kh = 0, ks = 0, kd = 0;
    for (size_t i = 0; i < d.pattern.size() && i < d.len; ++i) {
      const char c = d.pattern[i];
      if (c == '$' && kd < subText.size()) d.number[i] = subText[kd++];
      else if (c == '#' && !next && kh < hashText.size()) d.number[i] = hashText[kh++];
      else if (c == '*' && !next && ks < starText.size()) d.number[i] = starText[ks++];
    }
    if (dollars > 0) {
      next = true;
      if (Number(SCString(subText)) >= std::pow(10.0, static_cast<double>(dollars)) - 1) next = false;
    }
    newPeriod = false;
    d.last = counter;
    if (!d.Taken()) break;
    if (attempts == 0 || attempts >= d.askEvery) {
      if (MeldungAnzeigen(appl, inst, data, "Q088001", SCString(d.number), d.part, 2) != 1)
        return d.Fail(6, "NRC", d.part, SCString(d.number));
      attempts = 1;
    }
    ++attempts;
  }
  // The number is handed out only once its counter is stored: a draw whose
  // counter could not be written leaves TextB[5] as it was, so a second
  // application cannot be handed the same number.
  if (store) {
    if (long rc = d.Store(counter)) return rc;
  }
  data.TextB[5] = SCString(d.number);
  d.Release();
  return 0;
}

long NrCharge(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& settingsBuf) {
  return NrChargeAuft(appl, inst, data, settingsBuf, "Start");
}

// ---------------------------------------------------------------- routes

namespace {

long NrChargeRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return NrCharge(appl, inst, data, s[0]);
}
long NrChargeAuftRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return NrChargeAuft(appl, inst, data, s[0], s[1]);
}

}  // namespace

std::span<const hookfn::RouteEntry> hookfn::BatchNumberRoutes() {
  static constexpr RouteEntry kRoutes[] = {
      {"NrCharge", &NrChargeRoute},
      {"NrChargeAuft", &NrChargeAuftRoute},
  };
  return kRoutes;
}
