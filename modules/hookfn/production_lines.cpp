// First and last line of a production order, and serial numbers drawn for
// the quantity of a production-order line.
#include <string>

#include "frame/fields.h"
#include "hookfn/production.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/fmt.h"
#include "runlib/ini.h"

namespace {

using namespace frame::fields;

// Prefix without trailing blanks, then zeros and the counter so that zeros
// and counter together are one character shorter than the counter field.
SCString numberText(const SCString& prefix, long counter, long counterLength) {
  std::string digits = std::to_string(counter);
  long zeros = counterLength - 1 - static_cast<long>(digits.size());
  return TrimBlanksRight(prefix) + std::string(static_cast<size_t>(zeros > 0 ? zeros : 0), '0') + digits;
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
void copyInto(unsigned long appl, SCString& to, long toRt, long toField, const SCString& value) {
  if (!HasField(toRt, toField)) return;
  if (IsNumericField(toRt, toField)) {
    std::string t;
    if (formatted(appl, Number(value), toRt, toField, t)) PutFieldIfDefined(to, toRt, toField, t);
    return;
  }
  PutFieldIfDefined(to, toRt, toField, value);
}

}  // namespace

long FSTrueckMit1stemLetztemAG(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString&,
                               SCString& check, SCString& thirdBuf, SCString& headerBuf, SCString& lineBuf,
                               long reselectIndex, long& clientOut, long& posOut, SCString& flags) {
  const char client = CharAt(GlobalTextNoCreate("GV_rest"), 61);
  clientOut = 0;
  posOut = 0;
  flags = SCString(10, ' ');

  SCString header, line, third;
  if (inst.QueryBufferWork(headerBuf.c_str(), header) != 0 || inst.QueryBufferWork(lineBuf.c_str(), line) != 0 ||
      inst.QueryBufferWork(thirdBuf.c_str(), third) != 0)
    return 1;
  if (FieldChar1IfDefined(line, rtype::FAZEILE, 1) != client) {
    clientOut = 3;
    return 0;
  }
  bool product = FieldTextIfDefined(header, rtype::FAKOPF, 29) == "1";
  const char mode = CharAt(check, 1);

  auto sameOrder = [&](const SCString& other) {
    return FieldTextIfDefined(other, rtype::FAZEILE, 1) == FieldTextIfDefined(line, rtype::FAZEILE, 1) &&
           FieldTextIfDefined(other, rtype::FAZEILE, 6) == FieldTextIfDefined(line, rtype::FAZEILE, 6);
  };

  long result = 0;
  long isn = 0;
  SCString work = line;
  if (DbsZugriff(appl, inst, data, "Select", rtype::FAZEILE, 0, 2, work, isn) != dbs::kOk) {
    result = -9;
  } else {
    bool forward = mode != '1';
    if (forward) {
      long st = DbsZugriff(appl, inst, data, "Next", rtype::FAZEILE, 0, 2, work, isn);
      if (st == dbs::kEndOfIndex || (st == dbs::kOk && !sameOrder(work))) posOut = 9;
      else if (st != dbs::kOk) result = -1;
    }
    if (result == 0 && mode != '9' && posOut != 9) {
      if (forward) {
        work = line;
        if (DbsZugriff(appl, inst, data, "Select", rtype::FAZEILE, 0, 2, work, isn) != dbs::kOk) result = -9;
      }
      if (result == 0) {
        long st = DbsZugriff(appl, inst, data, "Prev", rtype::FAZEILE, 0, 2, work, isn);
        if (st == dbs::kEndOfIndex || (st == dbs::kOk && !sameOrder(work))) posOut = 1;
        else if (st != dbs::kOk) result = -1;
      }
    }
    if (result == 0 && product && posOut == 9) {
      SCString threshold = MidPadded(third, 90, 2);
      if (IsBlank(threshold)) threshold = "30";
      const SCString status = MidPadded(FieldTextIfDefined(line, rtype::FAZEILE, 3), 1, 2);
      if (IniValueIsTrue("PRDFBK", "ERZEUGNIS_MIT_L_AG") && status >= threshold && status.str() <= "60" &&
          FieldTextIfDefined(line, rtype::FAZEILE, 2) == "E")
        flags.str()[0] = '9';
      if (IniValueIsTrue("PRDFBK", "L_AG_SOFORT_ANTEILIG")) flags.str()[0] = '1';
    }
  }
  if (reselectIndex != 0) {
    SCString again = line;
    long n = 0;
    DbsZugriff(appl, inst, data, "Select", rtype::FAZEILE, 0, reselectIndex, again, n);
  }
  return result;
}

void SerieFST(unsigned long appl, SCString, SCString part, SCString header, SCString line, long& error, long& status,
              SCString& settings, SCString& serial) {
  error = 0;
  status = 0;
  const long serialLength = DDl(rtype::SERIENNR, 1);
  serial = SCString(static_cast<size_t>(serialLength), ' ');

  SCString switchValue;
  IniQueryValue("SPECIAL", "SerienNrAusFst", switchValue);
  if (!HasField(rtype::TEILEVERKAUF, 45) || TrimBlanksRight(FieldTextIfDefined(part, rtype::TEILESTAMM, 93)) != "1" ||
      static_cast<long>(Number(switchValue)) != 1)
    return;

  const SCString partNo = FieldTextIfDefined(part, rtype::TEILESTAMM, 3);
  const long lockAppl = static_cast<long>(appl);
  SCString key = BlankRecord(rtype::TEILEVERKAUF);
  PutFieldIfDefined(key, rtype::TEILEVERKAUF, 1, partNo);
  if (FieldTextIfDefined(settings, rtype::TEILEVERKAUF, 1) != FieldTextIfDefined(key, rtype::TEILEVERKAUF, 1)) {
    SCString rec = key;
    ULONG isn = 0;
    ULONG st = DbsSelect(lockAppl, rtype::TEILEVERKAUF, 0, 1, rec, isn);
    if (st != dbs::kOk) {
      error = 3;
      status = static_cast<long>(st);
      return;
    }
    settings = rec;
  }
  if (static_cast<long>(Number(FieldTextIfDefined(settings, rtype::TEILEVERKAUF, 43))) < 1) return;

  SCString termin, user;
  GVterminLesen(appl, termin);
  GVsbkurzLesen(appl, user);
  const long secondLength = DDl(rtype::SERIENNR, 84, 1);

  for (double remaining = Number(FieldTextIfDefined(line, rtype::FAZEILE, 45)); remaining >= 1; remaining -= 1) {
    long counter = static_cast<long>(Number(FieldTextIfDefined(settings, rtype::TEILEVERKAUF, 43)));
    serial = SCString(static_cast<size_t>(serialLength), ' ');
    PutFieldIfDefined(
        serial, rtype::SERIENNR, 1,
        numberText(FieldTextIfDefined(settings, rtype::TEILEVERKAUF, 42), counter, DDl(rtype::TEILEVERKAUF, 43)));
    serial = MidClipped(serial, 1, serialLength);

    SCString probe = BlankRecord(rtype::SERIENNR);
    PutFieldIfDefined(probe, rtype::SERIENNR, 1, serial);
    PutFieldIfDefined(probe, rtype::SERIENNR, 70, partNo);
    ULONG isn = 0;
    if (DbsSelect(lockAppl, rtype::SERIENNR, 0, 1, probe, isn) == dbs::kOk) {
      error = 1;
      status = 0;
      return;
    }

    SCString rec = BlankRecord(rtype::SERIENNR);
    PutFieldIfDefined(rec, rtype::SERIENNR, 1, serial);
    PutFieldIfDefined(rec, rtype::SERIENNR, 70, partNo);
    copyInto(appl, rec, rtype::SERIENNR, 2, FieldTextIfDefined(part, rtype::TEILESTAMM, 4));
    copyInto(appl, rec, rtype::SERIENNR, 39, FieldTextIfDefined(header, rtype::FAKOPF, 10));
    copyInto(appl, rec, rtype::SERIENNR, 43, FieldTextIfDefined(header, rtype::FAKOPF, 15));
    copyInto(appl, rec, rtype::SERIENNR, 71, FieldTextIfDefined(header, rtype::FAKOPF, 12));
    copyInto(appl, rec, rtype::SERIENNR, 72, FieldTextIfDefined(header, rtype::FAKOPF, 1));
    copyInto(appl, rec, rtype::SERIENNR, 73, termin);
    copyInto(appl, rec, rtype::SERIENNR, 75, termin);
    copyInto(appl, rec, rtype::SERIENNR, 74, user);
    copyInto(appl, rec, rtype::SERIENNR, 79, FieldTextIfDefined(header, rtype::FAKOPF, 16));
    copyInto(appl, rec, rtype::SERIENNR, 80, FieldTextIfDefined(header, rtype::FAKOPF, 17));
    long second = static_cast<long>(Number(FieldTextIfDefined(settings, rtype::TEILEVERKAUF, 45)));
    bool withSecond = secondLength > 1 && second >= 1;
    if (withSecond)
      PutFieldIfDefined(
          rec, rtype::SERIENNR, 84,
          numberText(FieldTextIfDefined(settings, rtype::TEILEVERKAUF, 44), second, DDl(rtype::TEILEVERKAUF, 45)));
    ULONG st = DbsInsert(lockAppl, rtype::SERIENNR, rec, isn);
    if (st != dbs::kOk && st != 42 && st != 44) {
      error = 2;
      status = static_cast<long>(st);
      return;
    }

    // Advance the counters under a lock.
    SCString locked = key;
    ULONG settingsIsn = 0;
    st = DbsSelect(lockAppl, rtype::TEILEVERKAUF, 1, 1, locked, settingsIsn);
    if (st != dbs::kOk) {
      if (settingsIsn != 0) DbsUnlock(lockAppl, rtype::TEILEVERKAUF, 1, settingsIsn);
      error = 3;
      status = static_cast<long>(st);
      return;
    }
    settings = locked;
    std::string t;
    if (formatted(appl, static_cast<double>(counter) + 1, rtype::TEILEVERKAUF, 43, t))
      PutFieldIfDefined(settings, rtype::TEILEVERKAUF, 43, t);
    if (withSecond && formatted(appl, static_cast<double>(second) + 1, rtype::TEILEVERKAUF, 45, t))
      PutFieldIfDefined(settings, rtype::TEILEVERKAUF, 45, t);
    st = DbsUpdate(lockAppl, rtype::TEILEVERKAUF, settings, settingsIsn);
    if (st != dbs::kOk && st != 42 && st != 44) {
      DbsUnlock(lockAppl, rtype::TEILEVERKAUF, 1, settingsIsn);
      error = 4;
      status = static_cast<long>(st);
      return;
    }
  }
}
