// Capacity factor of a production-order line: time demand divided by the
// time the work centre (and its alternate) has available between the line's
// start and end on the factory calendar.
#include <cstdio>
#include <string>

#include "frame/fields.h"
#include "hookfn/production.h"
#include "runlib/b2c.h"
#include "runlib/date.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/fmt.h"
#include "runlib/ini.h"
#include "runlib/svc.h"

namespace {

using namespace frame::fields;

constexpr size_t kResultLength = 62;  // fields 120-125 one behind the other

struct Run {
  unsigned long appl;
  bool messages;
  SCString& line;
  SCString param1;  // "order/line@"
  long code = 0;

  void clearResults() { OverwriteAtGrowing(line, DDp(rtype::FAZEILE, 120), SCString(kResultLength, ' ')); }

  void message(const char* key, const SCString& param2) {
    if (!messages) return;
    EAInteraction rq;
    rq.appl = static_cast<long>(appl);
    rq.sMeldung = key;
    rq.sPar1 = PadAtLeast(param1, 20);
    rq.sPar2 = PadAtLeast(param2, 20);
    SvcConfirmBox(rq);
  }

  SCString centreParam() const {
    return FieldTextIfDefined(line, rtype::FAZEILE, 57) + "/" + FieldTextIfDefined(line, rtype::FAZEILE, 58) + "@";
  }
};

// Minutes since the start of the day numbering for a date-time text
// (YYMMDDhhmm); false when the time service cannot convert the date.
bool minutesOf(unsigned long appl, const SCString& dateTime, bool hundredths, double& minutes, long& result) {
  EASvcTimeOperation rq;
  rq.appl = appl;
  rq.lReserve = 0;
  rq.lOperation = 4;
  rq.lModus = 0;
  rq.lVariante = 1;
  rq.lSkala = 100000000;
  std::string in(65, ' ');
  in.replace(0, 10, MidPadded(dateTime, 1, 10).str());
  rq.sEingabe = in;
  result = SvcTimeOperation(rq);
  if (result != 0) return false;
  double day = Number(MidPadded(rq.sAusgabe, 1, 6));
  double hours = Number(MidPadded(dateTime, 7, 2));
  double mins = Number(MidPadded(dateTime, 9, 2));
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
SCString dateTimeField(const SCString& rec, long rt, long base, char selector) {
  long field = selector == '2' ? base + 3 : selector == '3' ? base + 6 : base;
  return MidClipped(FieldTextIfDefined(rec, rt, field), 1, 10);
}

bool noDate(const SCString& dateTime) {
  SCString d = MidPadded(dateTime, 1, 6);
  return d == "999999" || Number(d) == 0;
}

}  // namespace

long FstKapFaktor(unsigned long appl, HookRtInstance&, HookRtDataMWI&, long mode, int showMessages, SCString& line,
                  SCString dates, SCString workCentre, SCString plants) {
  if (CharAt(GlobalTextNoCreate("GV_rest"), 61) != FieldChar1IfDefined(line, rtype::FAZEILE, 1)) return 0;
  const std::string status = FieldTextIfDefined(line, rtype::FAZEILE, 3).str();
  if (mode == 2 && status >= "20") return 0;

  Run run{appl, showMessages != 0, line, {}};
  run.clearResults();
  if (mode == 1 && status < "20") return 0;
  if (FieldTextIfDefined(line, rtype::FAZEILE, 2) == "E") return 0;
  run.param1 = FieldTextIfDefined(line, rtype::FAZEILE, 6) + "/" + FieldTextIfDefined(line, rtype::FAZEILE, 7) + "@";

  // The line's own work centre.
  SCString centre = workCentre;
  if (FieldTextIfDefined(centre, rtype::RESSOURCE, 16) != FieldTextIfDefined(line, rtype::FAZEILE, 57) ||
      FieldTextIfDefined(centre, rtype::RESSOURCE, 3) != FieldTextIfDefined(line, rtype::FAZEILE, 58)) {
    centre = BlankRecord(rtype::RESSOURCE);
    PutFieldIfDefined(centre, rtype::RESSOURCE, 16, FieldTextIfDefined(line, rtype::FAZEILE, 57));
    PutFieldIfDefined(centre, rtype::RESSOURCE, 3, FieldTextIfDefined(line, rtype::FAZEILE, 58));
    ULONG isn = 0;
    if (DbsSelect(static_cast<long>(appl), rtype::RESSOURCE, 0, 1, centre, isn) != dbs::kOk) {
      run.message("F500001", run.centreParam());
      return 1;
    }
  }
  if (FieldTextIfDefined(centre, rtype::RESSOURCE, 24) != "1") return 0;

  SCString sameGroup = FieldTextIfDefined(line, rtype::FAZEILE, 86);
  if (!IsBlank(sameGroup)) {
    SCString v;
    IniQueryValue("FST", "AH-KAPAZ", v);
    if (static_cast<long>(Number(v)) < 2 &&
        TrimBlanksRight(FieldTextIfDefined(centre, rtype::RESSOURCE, 37)) != TrimBlanksRight(sameGroup))
      return 0;
  }

  SCString ownPlant = MidPadded(plants, 1, 2), altPlant = MidPadded(plants, 3, 2);
  bool alternate = ownPlant != FieldTextIfDefined(centre, rtype::RESSOURCE, 16);
  if (!alternate) {
    PutFieldIfDefined(line, rtype::FAZEILE, 120, FieldTextIfDefined(centre, rtype::RESSOURCE, 3));
    PutFieldIfDefined(line, rtype::FAZEILE, 121, FieldTextIfDefined(centre, rtype::RESSOURCE, 46));
  } else {
    PutFieldIfDefined(line, rtype::FAZEILE, 120, "");
    PutFieldIfDefined(line, rtype::FAZEILE, 121, FieldTextIfDefined(centre, rtype::RESSOURCE, 3));
  }

  // Start and end as minute counts.
  SCString selectors = MidPadded(FieldTextIfDefined(line, rtype::FAZEILE, 127), 1, 2);
  bool fromDates = mode == 3;
  SCString start = fromDates ? dateTimeField(dates, rtype::FAZEILEDATUM, 12, selectors[0])
                                : dateTimeField(line, rtype::FAZEILE, 14, selectors[0]);
  if (noDate(start)) {
    run.clearResults();
    return 0;
  }
  bool hundredths = CharAt(GlobalTextNoCreate("GV_rest"), 106) == '1';
  double startMin = 0, endMin = 0;
  long result = 0;
  if (!minutesOf(appl, start, hundredths, startMin, result)) {
    run.clearResults();
    run.message("F500002", std::to_string(result) + "@");
    return 2;
  }
  PutFieldIfDefined(line, rtype::FAZEILE, 122, minutesText(startMin));
  // End: record 55 field 24 (21 for "2", 27 for "3"), line field 26 (23, 29).
  long endField = fromDates ? (selectors[1] == '2' ? 21 : selectors[1] == '3' ? 27 : 24)
                            : (selectors[1] == '2' ? 23 : selectors[1] == '3' ? 29 : 26);
  SCString end = MidClipped(
      FieldTextIfDefined(fromDates ? dates : line, fromDates ? rtype::FAZEILEDATUM : rtype::FAZEILE, endField), 1, 10);
  if (noDate(end)) {
    run.clearResults();
    return 0;
  }
  if (!minutesOf(appl, end, hundredths, endMin, result)) {
    run.clearResults();
    run.message("F500003", std::to_string(result) + "@");
    return 3;
  }
  PutFieldIfDefined(line, rtype::FAZEILE, 123, minutesText(endMin));

  double demand = Number(FieldTextIfDefined(line, rtype::FAZEILE, 71));
  for (;;) {
    double factor = 0;
    if (demand != 0) {
      // Available time of the work centre between start and end.
      EASvcTimeOperation rq;
      rq.appl = appl;
      rq.lReserve = 0;
      rq.lOperation = 3;
      rq.lModus = 2;
      rq.lVariante = 3 - static_cast<long>(Number(FieldTextIfDefined(centre, rtype::RESSOURCE, 57)));
      rq.lSkala = 100000000;
      std::string in(65, ' ');
      in.replace(0, 10, MidPadded(start, 1, 10).str());
      in[22] = FieldTextIfDefined(line, rtype::FAZEILE, 63)[0];
      in.replace(23, 10, MidPadded(end, 1, 10).str());
      in.replace(33, 5, MidPadded(FieldTextIfDefined(centre, rtype::RESSOURCE, 23), 1, 5).str());
      in.replace(38, 2, MidPadded(FieldTextIfDefined(centre, rtype::RESSOURCE, 16), 1, 2).str());
      in.replace(40, 15, MidPadded(FieldTextIfDefined(centre, rtype::RESSOURCE, 3), 1, 15).str());
      // Working hours per day: the capacity value, per machine for a group
      // of the alternates' plant.
      double capacity = Number(FieldTextIfDefined(centre, rtype::RESSOURCE, 20));
      double divisor = Number(FieldTextIfDefined(centre, rtype::RESSOURCE, 19));
      if (FieldTextIfDefined(centre, rtype::RESSOURCE, 16) == altPlant && divisor != 0) capacity /= divisor;
      in.replace(55, 8, eightChars(capacity));
      rq.sEingabe = in;
      long rc = SvcTimeOperation(rq);
      if (rc != 0) {
        run.clearResults();
        run.message("F500004", std::to_string(rc) + "@");
        return 4;
      }
      double available = Number(MidPadded(rq.sAusgabe, 82, 8));
      if (available < 0) {
        if (run.code == 0) run.code = 5;
      } else if (available > 0) {
        factor = demand / available;
        double multiplier = Number(FieldTextIfDefined(line, rtype::FAZEILE, 62));
        if (alternate && multiplier > 0) factor *= multiplier;
      }
    }
    SCString text = "       1";
    if (factor != 0) {
      EASvcFormatValue fv;
      fv.appl = static_cast<long>(appl);
      fv.lModus = 1;
      fv.dWert = factor;
      fv.sFormat = "N3.4 ";
      fv.sErgebnis = SCString(22, ' ');
      if (SvcFormatValue(fv) != 0) run.code = 6;
      else text = MidPadded(fv.sErgebnis, 15, 8);
    }
    PutFieldIfDefined(line, rtype::FAZEILE, alternate ? 125 : 124, text);
    if (mode == 3) PutFieldIfDefined(line, rtype::FAZEILE, 103, "1");
    if (alternate || IsBlank(FieldTextIfDefined(line, rtype::FAZEILE, 121))) return run.code;

    // The alternate work centre in the alternates' plant.
    centre = BlankRecord(rtype::RESSOURCE);
    PutFieldIfDefined(centre, rtype::RESSOURCE, 16, altPlant);
    PutFieldIfDefined(centre, rtype::RESSOURCE, 3, FieldTextIfDefined(line, rtype::FAZEILE, 121));
    ULONG isn = 0;
    if (DbsSelect(static_cast<long>(appl), rtype::RESSOURCE, 0, 1, centre, isn) != dbs::kOk) {
      PutFieldIfDefined(line, rtype::FAZEILE, 125, "");
      PutFieldIfDefined(line, rtype::FAZEILE, 121, "");
      run.message("F500007", run.centreParam());
      return 7;
    }
    alternate = true;
  }
}
