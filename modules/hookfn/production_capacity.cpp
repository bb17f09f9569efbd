// Capacity factor of a production-order line: time demand divided by the
// time the work centre (and its alternate) has available between the line's
// start and end on the factory calendar.
#include <cstdio>
#include <string>

#include "hookfn/production.h"
#include "prod_records.h"
#include "runlib/date.h"
#include "runlib/dbs.h"
#include "runlib/fmt.h"
#include "runlib/ini.h"
#include "runlib/svc.h"

namespace {

using namespace hookfn::prodrec;

constexpr long kLine = 53, kDates = 55, kCentre = 9;
constexpr size_t kResultLength = 62;  // fields 120-125 one behind the other

struct Run {
  unsigned long appl;
  bool messages;
  SCString& line;
  std::string param1;  // "order/line@"
  long code = 0;

  void clearResults() { PutAt(line, static_cast<size_t>(DDp(kLine, 120)), std::string(kResultLength, ' ')); }

  void message(const char* key, const std::string& param2) {
    if (!messages) return;
    EAInteraction rq;
    rq.appl = static_cast<long>(appl);
    rq.sMeldung = key;
    auto field = [](const std::string& p) {
      std::string v = p;
      if (v.size() < 20) v.resize(20, ' ');
      return SCString(v);
    };
    rq.sPar1 = field(param1);
    rq.sPar2 = field(param2);
    SvcConfirmBox(rq);
  }

  std::string centreParam() const { return Get(line, kLine, 57) + "/" + Get(line, kLine, 58) + "@"; }
};

// Minutes since the start of the day numbering for a date-time text
// (YYMMDDhhmm); false when the time service cannot convert the date.
bool minutesOf(unsigned long appl, const std::string& dateTime, bool hundredths, double& minutes, long& result) {
  EASvcTimeOperation rq;
  rq.appl = appl;
  rq.lReserve = 0;
  rq.lOperation = 4;
  rq.lModus = 0;
  rq.lVariante = 1;
  rq.lSkala = 100000000;
  std::string in(65, ' ');
  in.replace(0, 10, Mid(dateTime, 1, 10));
  rq.sEingabe = in;
  result = SvcTimeOperation(rq);
  if (result != 0) return false;
  double day = Number(Mid(rq.sAusgabe.str(), 1, 6));
  double hours = Number(Mid(dateTime, 7, 2));
  double mins = Number(Mid(dateTime, 9, 2));
  if (hundredths) mins *= 0.6;
  minutes = (day - 1) * 1440 + hours * 60 + mins;
  return true;
}

// The minutes as 8 digits with leading zeros.
std::string minutesText(double minutes) {
  std::string t = std::to_string(100000000L + static_cast<long>(minutes));
  return t.substr(1);
}

// A number in at most 8 characters (as many decimals as fit).
std::string eightChars(double v) {
  char b[64];
  for (int decimals = 3; decimals >= 0; --decimals) {
    std::snprintf(b, sizeof b, "%8.*f", decimals, v);
    if (std::string(b).size() <= 8) return b;
  }
  return std::string(8, '*');
}

// Date-time field chosen by a selector character: base, base+3 for "2",
// base+6 for "3".
std::string dateTimeField(const SCString& rec, long rt, long base, char selector) {
  long field = selector == '2' ? base + 3 : selector == '3' ? base + 6 : base;
  return Get(rec, rt, field).substr(0, 10);
}

bool noDate(const std::string& dateTime) {
  std::string d = Mid(dateTime, 1, 6);
  return d == "999999" || Number(d) == 0;
}

}  // namespace

long FstKapFaktor(unsigned long appl, HookRtInstance&, HookRtDataMWI&, long mode, int showMessages, SCString& line,
                  SCString dates, SCString workCentre, SCString plants) {
  if (GlobalChar("GV_rest", 61) != Mid(Get(line, kLine, 1), 1, 1)[0]) return 0;
  std::string status = Get(line, kLine, 3);
  if (mode == 2 && status >= "20") return 0;

  Run run{appl, showMessages != 0, line, {}};
  run.clearResults();
  if (mode == 1 && status < "20") return 0;
  if (Get(line, kLine, 2) == "E") return 0;
  run.param1 = Get(line, kLine, 6) + "/" + Get(line, kLine, 7) + "@";

  // The line's own work centre.
  SCString centre = workCentre;
  if (Get(centre, kCentre, 16) != Get(line, kLine, 57) || Get(centre, kCentre, 3) != Get(line, kLine, 58)) {
    centre = BlankRecord(kCentre);
    Set(centre, kCentre, 16, Get(line, kLine, 57));
    Set(centre, kCentre, 3, Get(line, kLine, 58));
    ULONG isn = 0;
    if (DbsSelect(static_cast<long>(appl), kCentre, 0, 1, centre, isn) != 0) {
      run.message("F500001", run.centreParam());
      return 1;
    }
  }
  if (Get(centre, kCentre, 24) != "1") return 0;

  std::string sameGroup = Get(line, kLine, 86);
  if (!IsBlank(sameGroup)) {
    SCString v;
    IniQueryValue("FST", "AH-KAPAZ", v);
    if (static_cast<long>(Number(v.str())) < 2 && TrimRight(Get(centre, kCentre, 37)) != TrimRight(sameGroup)) return 0;
  }

  std::string ownPlant = Mid(plants.str(), 1, 2), altPlant = Mid(plants.str(), 3, 2);
  bool alternate = ownPlant != Get(centre, kCentre, 16);
  if (!alternate) {
    Set(line, kLine, 120, Get(centre, kCentre, 3));
    Set(line, kLine, 121, Get(centre, kCentre, 46));
  } else {
    Set(line, kLine, 120, "");
    Set(line, kLine, 121, Get(centre, kCentre, 3));
  }

  // Start and end as minute counts.
  std::string selectors = Mid(Get(line, kLine, 127), 1, 2);
  bool fromDates = mode == 3;
  std::string start = fromDates ? dateTimeField(dates, kDates, 12, selectors[0])
                                : dateTimeField(line, kLine, 14, selectors[0]);
  if (noDate(start)) {
    run.clearResults();
    return 0;
  }
  bool hundredths = GlobalChar("GV_rest", 106) == '1';
  double startMin = 0, endMin = 0;
  long result = 0;
  if (!minutesOf(appl, start, hundredths, startMin, result)) {
    run.clearResults();
    run.message("F500002", std::to_string(result) + "@");
    return 2;
  }
  Set(line, kLine, 122, minutesText(startMin));
  // End: record 55 field 24 (21 for "2", 27 for "3"), line field 26 (23, 29).
  long endField = fromDates ? (selectors[1] == '2' ? 21 : selectors[1] == '3' ? 27 : 24)
                            : (selectors[1] == '2' ? 23 : selectors[1] == '3' ? 29 : 26);
  std::string end = Get(fromDates ? dates : line, fromDates ? kDates : kLine, endField).substr(0, 10);
  if (noDate(end)) {
    run.clearResults();
    return 0;
  }
  if (!minutesOf(appl, end, hundredths, endMin, result)) {
    run.clearResults();
    run.message("F500003", std::to_string(result) + "@");
    return 3;
  }
  Set(line, kLine, 123, minutesText(endMin));

  double demand = Number(Get(line, kLine, 71));
  for (;;) {
    double factor = 0;
    if (demand != 0) {
      // Available time of the work centre between start and end.
      EASvcTimeOperation rq;
      rq.appl = appl;
      rq.lReserve = 0;
      rq.lOperation = 3;
      rq.lModus = 2;
      rq.lVariante = 3 - static_cast<long>(Number(Get(centre, kCentre, 57)));
      rq.lSkala = 100000000;
      std::string in(65, ' ');
      in.replace(0, 10, Mid(start, 1, 10));
      in[22] = Get(line, kLine, 63)[0];
      in.replace(23, 10, Mid(end, 1, 10));
      in.replace(33, 5, Mid(Get(centre, kCentre, 23), 1, 5));
      in.replace(38, 2, Mid(Get(centre, kCentre, 16), 1, 2));
      in.replace(40, 15, Mid(Get(centre, kCentre, 3), 1, 15));
      // Working hours per day: the capacity value, per machine for a group
      // of the alternates' plant.
      double capacity = Number(Get(centre, kCentre, 20));
      double divisor = Number(Get(centre, kCentre, 19));
      if (Get(centre, kCentre, 16) == altPlant && divisor != 0) capacity /= divisor;
      in.replace(55, 8, eightChars(capacity));
      rq.sEingabe = in;
      long rc = SvcTimeOperation(rq);
      if (rc != 0) {
        run.clearResults();
        run.message("F500004", std::to_string(rc) + "@");
        return 4;
      }
      double available = Number(Mid(rq.sAusgabe.str(), 82, 8));
      if (available < 0) {
        if (run.code == 0) run.code = 5;
      } else if (available > 0) {
        factor = demand / available;
        double multiplier = Number(Get(line, kLine, 62));
        if (alternate && multiplier > 0) factor *= multiplier;
      }
    }
    std::string text = "       1";
    if (factor != 0) {
      EASvcFormatValue fv;
      fv.appl = static_cast<long>(appl);
      fv.lModus = 1;
      fv.dWert = factor;
      fv.sFormat = "N3.4 ";
      fv.sErgebnis = SCString(22, ' ');
      if (SvcFormatValue(fv) != 0) run.code = 6;
      else text = Mid(fv.sErgebnis.str(), 15, 8);
    }
    Set(line, kLine, alternate ? 125 : 124, text);
    if (mode == 3) Set(line, kLine, 103, "1");
    if (alternate || IsBlank(Get(line, kLine, 121))) return run.code;

    // The alternate work centre in the alternates' plant.
    centre = BlankRecord(kCentre);
    Set(centre, kCentre, 16, altPlant);
    Set(centre, kCentre, 3, Get(line, kLine, 121));
    ULONG isn = 0;
    if (DbsSelect(static_cast<long>(appl), kCentre, 0, 1, centre, isn) != 0) {
      Set(line, kLine, 125, "");
      Set(line, kLine, 121, "");
      run.message("F500007", run.centreParam());
      return 7;
    }
    alternate = true;
  }
}
