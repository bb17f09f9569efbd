// Three small script functions: a piece of a named buffer
// (BufGetSubString), the goods-receipt inspection number of a month
// (WEPBnummer) and writing a text to a file (OSIWrite).
#include <cmath>
#include <string>

#include "hookfn/statistics.h"
#include "internal.h"
#include "runlib/dbs.h"
#include "runlib/osi.h"
#include "runlib/svc.h"
#include "stats_util.h"

using namespace hookfn::stat;

long BufGetSubString(unsigned long, HookRtInstance& inst, HookRtDataMWI&, const SCString& bufName,
                     const SCString& start, const SCString& length, SCString& result) {
  std::string rec;
  if (!BufRecord(inst, bufName, rec)) return 1;
  const double s = std::trunc(Num(start.str()));
  const double n = std::trunc(Num(length.str()));
  const double len = static_cast<double>(rec.size());
  // The piece must lie inside the buffer: a start before its first
  // character or a negative length are refused like a piece beyond its end.
  if (len < s + n - 1 || s < 1 || n < 0) {
    std::string lenText = std::to_string(rec.size());
    inst.SetGeneralError(3, "BUF", bufName.c_str(), lenText.c_str(), start.c_str(), length.c_str());
    return 3;
  }
  result = rec.substr(static_cast<size_t>(s - 1), static_cast<size_t>(n));
  return 0;
}

namespace {

// A notice box of a catalogue message with two "@"-ended parameters.
void notice(unsigned long appl, const char* key, const std::string& p1, const std::string& p2) {
  EAInteraction rq;
  rq.appl = static_cast<long>(appl);
  rq.sMeldung = key;
  rq.sPar1 = p1;
  rq.sPar2 = p2;
  SvcMessageBox(rq, 0);
}

// "value@" in a field of 20 characters (longer values keep their "@").
std::string param20(const std::string& v) {
  std::string s = v + "@";
  if (s.size() < 20) s.resize(20, ' ');
  return s;
}

}  // namespace

long WEPBnummer(unsigned long appl, HookRtInstance&, HookRtDataMWI&, const SCString& kind, SCString& date,
                SCString& number) {
  const long a = static_cast<long>(appl);
  if (std::trunc(Num(date.str())) == 0 || date == "99999999") date = Global("GV_termin");
  std::string key(128, ' ');
  key.replace(0, 4, Fit(kind.str(), 4));
  key.replace(4, 4, Fit(Mid(date.str(), 3, 4), 4));
  std::string nr(8, ' ');
  nr.replace(0, 4, key.substr(4, 4));
  number = nr;

  ULONG isn = 0;
  ULONG st = 0;
  auto failed = [&] {
    notice(appl, "FKYR001", param20(key.substr(0, 8)), param20(std::to_string(st)));
    if (isn != 0) DbsUnlock(a, 1, 1, isn);
    return static_cast<long>(st);
  };
  SCString rec(key);
  st = DbsSelect(a, 1, 0, 1, rec, isn);
  if (st == 10 || st == 32) {
    SCString fresh(key);
    ULONG newIsn = 0;
    st = DbsInsert(a, 1, fresh, newIsn, 0);
    if (st == 42 || st == 44) st = 0;
    isn = 0;
    if (st != 0) return failed();
  } else if (st != 0) {
    isn = 0;
    return failed();
  }
  rec = key;
  st = DbsSelect(a, 1, 2, 1, rec, isn);
  if (st != 0) {
    isn = 0;  // nothing of ours is held
    return failed();
  }
  std::string& r = rec.str();
  if (r.size() < 16) r.resize(16, ' ');
  const double counter = Num(Mid(r, 10, 7)) + 1;
  std::string text;
  if (!Format(appl, counter, "N6   ", 7, text)) {
    // Beyond six digits the counter goes on as plain digits in its seven
    // characters instead of turning into an overflow mark.
    text = std::to_string(static_cast<long long>(counter));
    text = text.size() < 7 ? std::string(7 - text.size(), ' ') + text : text.substr(text.size() - 7);
  }
  r.replace(9, 7, text);
  nr.replace(4, 4, r.substr(12, 4));
  for (char& c : nr)
    if (c == ' ') c = '0';
  number = nr;
  st = DbsUpdate(a, 1, rec, isn, 0);
  if (st == 42 || st == 44) st = 0;
  if (st != 0) {
    number = key.substr(4, 4) + "    ";
    return failed();
  }
  DbsUnlock(a, 1, 1, isn);
  return 0;
}

long OSIWrite(unsigned long appl, HookRtInstance&, HookRtDataMWI&, const SCString& fileName, const SCString& text,
              const SCString& mode) {
  const std::string name = fileName.str();
  long handle = 0;
  std::string error;
  long st = OsiOpen(name.c_str(), static_cast<long>(name.size()), mode == "w" ? 1 : 2, 3, handle);
  if (st != 0) {
    error = name + " (OPEN)";
  } else {
    long written = 0;
    st = OsiWrite(handle, text.str().data(), text.GetLength(), written);
    if (st != 0) {
      error = name + " (WRITE)";
      OsiClose(handle);
    } else {
      st = OsiClose(handle);
      if (st != 0) error = name + " (CLOSE)";
    }
  }
  if (st == 0) return 0;
  notice(appl, "FKYR002", error + "@", param20(std::to_string(st)));
  return st;
}

namespace {
long BufGetSubStringRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*,
                          SCString* s) {
  return BufGetSubString(appl, inst, data, s[0], s[1], s[2], s[3]);
}
long WEPBnummerRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return WEPBnummer(appl, inst, data, s[0], s[1], s[2]);
}
long OSIWriteRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return OSIWrite(appl, inst, data, s[0], s[1], s[2]);
}
const hookfn::RouteRegistrar kRoutes({{22, &BufGetSubStringRoute}, {69, &WEPBnummerRoute}, {70, &OSIWriteRoute}});
}  // namespace
