// Three small script functions: a substring of a named buffer
// (BufGetSubString), the goods-receipt inspection number of a month
// (WEPBnummer) and writing a text to a file (OSIWrite).
#include <cmath>
#include <string>

#include "frame/fields.h"
#include "hookfn/statistics.h"
#include "internal.h"
#include "runlib/dbs.h"
#include "runlib/osi.h"
#include "runlib/svc.h"
#include "stats_util.h"

using namespace frame::fields;
using namespace hookfn::stat;

long BufGetSubString(unsigned long, HookRtInstance& inst, HookRtDataMWI&, const SCString& bufName,
                     const SCString& start, const SCString& length, SCString& result) {
  SCString rec;
  if (!BufRecord(inst, bufName, rec)) return 1;
  const double s = std::trunc(Number(start));
  const double n = std::trunc(Number(length));
  const double len = static_cast<double>(rec.GetLength());
  // The substring must lie inside the buffer: a start before its first
  // character or a negative length are refused like a substring beyond its end.
  if (len < s + n - 1 || s < 1 || n < 0) {
    std::string lenText = std::to_string(rec.GetLength());
    inst.SetGeneralError(3, "BUF", bufName.c_str(), lenText.c_str(), start.c_str(), length.c_str());
    return 3;
  }
  result = MidClipped(rec, static_cast<long>(s), static_cast<long>(n));
  return 0;
}

namespace {

// A notice box of a catalogue message with two "@"-ended parameters.
void notice(unsigned long appl, const char* key, const SCString& p1, const SCString& p2) {
  EAInteraction rq;
  rq.appl = static_cast<long>(appl);
  rq.sMeldung = key;
  rq.sPar1 = p1;
  rq.sPar2 = p2;
  SvcMessageBox(rq, 0);
}

}  // namespace

long WEPBnummer(unsigned long appl, HookRtInstance&, HookRtDataMWI&, const SCString& kind, SCString& date,
                SCString& number) {
  const long a = static_cast<long>(appl);
  if (std::trunc(Number(date)) == 0 || date == "99999999") date = GlobalText("GV_termin");
  std::string key(128, ' ');
  key.replace(0, 4, FitLeft(kind, 4).str());
  key.replace(4, 4, FitLeft(MidClipped(date, 3, 4), 4).str());
  std::string nr(8, ' ');
  nr.replace(0, 4, key.substr(4, 4));
  number = nr;

  ULONG isn = 0;
  ULONG st = 0;
  auto failed = [&] {
    notice(appl, "FKYR001", PadAtLeast(key.substr(0, 8) + "@", 20), PadAtLeast(std::to_string(st) + "@", 20));
    if (isn != 0) DbsUnlock(a, rtype::PARAMETER, 1, isn);
    return static_cast<long>(st);
  };
  SCString rec(key);
  st = DbsSelect(a, rtype::PARAMETER, 0, 1, rec, isn);
  if (st == dbs::kNextDelivered || st == dbs::kNotFound) {
    SCString fresh(key);
    ULONG newIsn = 0;
    st = DbsInsert(a, rtype::PARAMETER, fresh, newIsn, 0);
    if (st == 42 || st == 44) st = dbs::kOk;
    isn = 0;
    if (st != dbs::kOk) return failed();
  } else if (st != dbs::kOk) {
    isn = 0;
    return failed();
  }
  rec = key;
  st = DbsSelect(a, rtype::PARAMETER, 2, 1, rec, isn);
  if (st != dbs::kOk) {
    isn = 0;  // nothing of ours is held
    return failed();
  }
  std::string& r = rec.str();
  if (r.size() < 16) r.resize(16, ' ');
  const double counter = Number(MidClipped(r, 10, 7)) + 1;
  SCString text;
  if (!Format(appl, counter, "N6   ", 7, text)) {
    // Beyond six digits the counter goes on as plain digits in its seven
    // characters instead of turning into an overflow mark.
    text = FitRight(std::to_string(static_cast<long long>(counter)), 7);
  }
  r.replace(9, 7, text.str());
  nr.replace(4, 4, r.substr(12, 4));
  for (char& c : nr)
    if (c == ' ') c = '0';
  number = nr;
  st = DbsUpdate(a, rtype::PARAMETER, rec, isn, 0);
  if (st == 42 || st == 44) st = dbs::kOk;
  if (st != dbs::kOk) {
    number = key.substr(4, 4) + "    ";
    return failed();
  }
  DbsUnlock(a, rtype::PARAMETER, 1, isn);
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
  notice(appl, "FKYR002", error + "@", PadAtLeast(std::to_string(st) + "@", 20));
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
}  // namespace

// The script functions of this file, by their names in the function table.
std::span<const hookfn::RouteEntry> hookfn::UtilityRoutes() {
  static constexpr RouteEntry kRoutes[] = {
      {"BufGetSubString", &BufGetSubStringRoute},
      {"WEPBnummer", &WEPBnummerRoute},
      {"OSIWrite", &OSIWriteRoute},
  };
  return kRoutes;
}
