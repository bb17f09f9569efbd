// First and last line of a production order, and serial numbers drawn for
// the quantity of a production-order line.
#include <string>

#include "hookfn/production.h"
#include "prod_records.h"
#include "runlib/dbs.h"
#include "runlib/fmt.h"
#include "runlib/ini.h"

namespace {

using namespace hookfn::prodrec;

constexpr long kHeader = 40, kLine = 53, kPart = 6, kSettings = 28, kSerial = 124;

// Prefix without trailing blanks, then zeros and the counter so that zeros
// and counter together are one character shorter than the counter field.
std::string numberText(const std::string& prefix, long counter, long counterLength) {
  std::string digits = std::to_string(counter);
  long zeros = counterLength - 1 - static_cast<long>(digits.size());
  return TrimRight(prefix) + std::string(static_cast<size_t>(zeros > 0 ? zeros : 0), '0') + digits;
}

// The value in the field's format, cut to its length; false when it does
// not fit.
bool formatted(unsigned long appl, double v, long rt, long field, std::string& out) {
  EASvcFormatValue rq;
  rq.appl = static_cast<long>(appl);
  rq.lModus = 1;
  rq.dWert = v;
  rq.sFormat = DDf(rt, field);
  rq.sErgebnis = SCString(22, ' ');
  if (SvcFormatValue(rq) != 0) return false;
  out = rq.sErgebnis.Right(DDl(rt, field)).str();
  return true;
}

// Copies a field into a record of another layout: a numeric target gets the
// value in its format (left as it is when the value does not fit).
void copyInto(unsigned long appl, SCString& to, long toRt, long toField, const std::string& value) {
  if (!HasField(toRt, toField)) return;
  if (IsNumericField(toRt, toField)) {
    std::string t;
    if (formatted(appl, Number(value), toRt, toField, t)) Set(to, toRt, toField, t);
    return;
  }
  Set(to, toRt, toField, value);
}

}  // namespace

long FSTrueckMit1stemLetztemAG(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString&,
                               SCString& check, SCString& thirdBuf, SCString& headerBuf, SCString& lineBuf,
                               long reselectIndex, long& clientOut, long& posOut, SCString& flags) {
  const char client = GlobalChar("GV_rest", 61);
  clientOut = 0;
  posOut = 0;
  flags = SCString(10, ' ');

  SCString header, line, third;
  if (inst.QueryBufferWork(headerBuf.c_str(), header) != 0 || inst.QueryBufferWork(lineBuf.c_str(), line) != 0 ||
      inst.QueryBufferWork(thirdBuf.c_str(), third) != 0)
    return 1;
  if (Mid(Get(line, kLine, 1), 1, 1)[0] != client) {
    clientOut = 3;
    return 0;
  }
  bool product = Get(header, kHeader, 29) == "1";
  const char mode = Mid(check.str(), 1, 1)[0];

  auto sameOrder = [&](const SCString& other) {
    return Get(other, kLine, 1) == Get(line, kLine, 1) && Get(other, kLine, 6) == Get(line, kLine, 6);
  };

  long result = 0;
  long isn = 0;
  SCString work = line;
  if (DbsZugriff(appl, inst, data, "Select", kLine, 0, 2, work, isn) != 0) {
    result = -9;
  } else {
    bool forward = mode != '1';
    if (forward) {
      long st = DbsZugriff(appl, inst, data, "Next", kLine, 0, 2, work, isn);
      if (st == 17 || (st == 0 && !sameOrder(work))) posOut = 9;
      else if (st != 0) result = -1;
    }
    if (result == 0 && mode != '9' && posOut != 9) {
      if (forward) {
        work = line;
        if (DbsZugriff(appl, inst, data, "Select", kLine, 0, 2, work, isn) != 0) result = -9;
      }
      if (result == 0) {
        long st = DbsZugriff(appl, inst, data, "Prev", kLine, 0, 2, work, isn);
        if (st == 17 || (st == 0 && !sameOrder(work))) posOut = 1;
        else if (st != 0) result = -1;
      }
    }
    if (result == 0 && product && posOut == 9) {
      std::string threshold = Mid(third.str(), 90, 2);
      if (IsBlank(threshold)) threshold = "30";
      std::string status = Mid(Get(line, kLine, 3), 1, 2);
      if (IniValueIsTrue("PRDFBK", "ERZEUGNIS_MIT_L_AG") && status >= threshold && status <= "60" &&
          Get(line, kLine, 2) == "E")
        flags.str()[0] = '9';
      if (IniValueIsTrue("PRDFBK", "L_AG_SOFORT_ANTEILIG")) flags.str()[0] = '1';
    }
  }
  if (reselectIndex != 0) {
    SCString again = line;
    long n = 0;
    DbsZugriff(appl, inst, data, "Select", kLine, 0, reselectIndex, again, n);
  }
  return result;
}

void SerieFST(unsigned long appl, SCString, SCString part, SCString header, SCString line, long& error, long& status,
              SCString& settings, SCString& serial) {
  error = 0;
  status = 0;
  const long serialLength = DDl(kSerial, 1);
  serial = SCString(static_cast<size_t>(serialLength), ' ');

  SCString switchValue;
  IniQueryValue("SPECIAL", "SerienNrAusFst", switchValue);
  if (!HasField(kSettings, 45) || TrimRight(Get(part, kPart, 93)) != "1" ||
      static_cast<long>(Number(switchValue.str())) != 1)
    return;

  const std::string partNo = Get(part, kPart, 3);
  const long lockAppl = static_cast<long>(appl);
  SCString key = BlankRecord(kSettings);
  Set(key, kSettings, 1, partNo);
  if (Get(settings, kSettings, 1) != Get(key, kSettings, 1)) {
    SCString rec = key;
    ULONG isn = 0;
    ULONG st = DbsSelect(lockAppl, kSettings, 0, 1, rec, isn);
    if (st != 0) {
      error = 3;
      status = static_cast<long>(st);
      return;
    }
    settings = rec;
  }
  if (static_cast<long>(Number(Get(settings, kSettings, 43))) < 1) return;

  SCString termin, user;
  GVterminLesen(appl, termin);
  GVsbkurzLesen(appl, user);
  const long secondLength = DDl(kSerial, 84, 1);

  for (double remaining = Number(Get(line, kLine, 45)); remaining >= 1; remaining -= 1) {
    long counter = static_cast<long>(Number(Get(settings, kSettings, 43)));
    serial = SCString(static_cast<size_t>(serialLength), ' ');
    Set(serial, kSerial, 1, numberText(Get(settings, kSettings, 42), counter, DDl(kSettings, 43)));
    serial = serial.str().substr(0, static_cast<size_t>(serialLength));

    SCString probe = BlankRecord(kSerial);
    Set(probe, kSerial, 1, serial.str());
    Set(probe, kSerial, 70, partNo);
    ULONG isn = 0;
    if (DbsSelect(lockAppl, kSerial, 0, 1, probe, isn) == 0) {
      error = 1;
      status = 0;
      return;
    }

    SCString rec = BlankRecord(kSerial);
    Set(rec, kSerial, 1, serial.str());
    Set(rec, kSerial, 70, partNo);
    copyInto(appl, rec, kSerial, 2, Get(part, kPart, 4));
    copyInto(appl, rec, kSerial, 39, Get(header, kHeader, 10));
    copyInto(appl, rec, kSerial, 43, Get(header, kHeader, 15));
    copyInto(appl, rec, kSerial, 71, Get(header, kHeader, 12));
    copyInto(appl, rec, kSerial, 72, Get(header, kHeader, 1));
    copyInto(appl, rec, kSerial, 73, termin.str());
    copyInto(appl, rec, kSerial, 75, termin.str());
    copyInto(appl, rec, kSerial, 74, user.str());
    copyInto(appl, rec, kSerial, 79, Get(header, kHeader, 16));
    copyInto(appl, rec, kSerial, 80, Get(header, kHeader, 17));
    long second = static_cast<long>(Number(Get(settings, kSettings, 45)));
    bool withSecond = secondLength > 1 && second >= 1;
    if (withSecond) Set(rec, kSerial, 84, numberText(Get(settings, kSettings, 44), second, DDl(kSettings, 45)));
    ULONG st = DbsInsert(lockAppl, kSerial, rec, isn);
    if (st != 0 && st != 42 && st != 44) {
      error = 2;
      status = static_cast<long>(st);
      return;
    }

    // Advance the counters under a lock.
    SCString locked = key;
    ULONG settingsIsn = 0;
    st = DbsSelect(lockAppl, kSettings, 1, 1, locked, settingsIsn);
    if (st != 0) {
      if (settingsIsn != 0) DbsUnlock(lockAppl, kSettings, 1, settingsIsn);
      error = 3;
      status = static_cast<long>(st);
      return;
    }
    settings = locked;
    std::string t;
    if (formatted(appl, static_cast<double>(counter) + 1, kSettings, 43, t)) Set(settings, kSettings, 43, t);
    if (withSecond && formatted(appl, static_cast<double>(second) + 1, kSettings, 45, t)) Set(settings, kSettings, 45, t);
    st = DbsUpdate(lockAppl, kSettings, settings, settingsIsn);
    if (st != 0 && st != 42 && st != 44) {
      DbsUnlock(lockAppl, kSettings, 1, settingsIsn);
      error = 4;
      status = static_cast<long>(st);
      return;
    }
  }
}
