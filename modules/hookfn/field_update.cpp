// Field update of posting codes 918 and 919: up to five fields of one record
// of any record type, named by record type, index and key text; the target
// fields come from the INI file (918) or from the document (919). Follow-ups:
// the sales-order header guard and the position date of a disposition (918
// on record type 23), the sales-order header found by its order number (919
// on record type 38), and the status of the outside calculation requests
// after a 919 posting.
#include <string>

#include "frame/fields.h"
#include "posting_codes.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/sil.h"

using namespace frame::fields;
using namespace hookfn::postings;
namespace feedback = hookfn::feedback;

namespace {

bool NumericFormat(long rt, long field) {
  const char c = CharAt(DDf(rt, field), 1);
  return c == 'N' || c == 'n';
}

SCString Quoted(const SCString& s) { return SCString("\"") + s + "\""; }

// Sets the calculation requests of the record's offer that are in progress
// to "Processed" or "OnHold". The offer number goes in as a bound value, and
// only when it is a plain decimal number.
void kalkulationsStatusSetzen(bool succeeded, const SCString& record, unsigned long appl, HookRtInstance& inst) {
  const long pt = rtype::POSITION;
  const SCString offer = TrimBlanks(MidPadded(record, DDp(pt, 10), DDl(pt, 10)));
  const SCString second = MidPadded(record, DDp(pt, 11), DDl(pt, 11));
  const SCString third = MidPadded(record, DDp(pt, 12), DDl(pt, 12));
  if (offer.IsEmpty()) return;
  for (char c : offer.str())
    if (!IsDigit(c)) return;
  const SCString command =
      SCString("SQLExec(ORDIMP,\"update SF_CalculationRequests set CalculationStatus = ? "
               "where OfferNumber = ? and CalculationStatus = 'InProgress'\",/CMD,\"") +
      (succeeded ? "Processed" : "OnHold") + "\",\"" + offer + "\")";
  const SCString answer = SilDo(command, static_cast<long>(appl));
  if (!answer.IsEmpty()) feedback::GeneralError(inst, 24, "PC919", "MT", answer, offer, second, third);
}

}  // namespace

long LME_PC918(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString) {
  Run run(appl, inst, data,
          {"postingcode", "usflag1", "usflag2", "description", "usstring1", "usstring2", "usstring3", "usstring4",
           "usstring5", "usnumber1", "usnumber2", "usnumber3", "usnumber4", "usnumber5"});
  const SCString code = run.Attr("postingcode");
  const long numeric = WholeNumber(code);
  const long f = WholeNumber(run.Attr("usflag1")), x = WholeNumber(run.Attr("usflag2"));
  const std::string fText = std::to_string(f);
  const bool dispoFollowUp =
      numeric == 918 && f == rtype::DISPOSATZ && WholeNumber(IniText("STKPST", ("PC918-" + fText + "-Feld1-SB").c_str())) == 1;
  const bool headerMode = numeric == 919 && f == rtype::AUFTRAGSKOPF && IniText("STKPST", "PC919-KorrDat38") == "Y";
  const char* area = "PC918";
  long rc = 0;
  SCString record;
  long isn = 0;
  bool targetRead = false;
  auto run918 = [&]() -> long {
    if (code != "918" && code != "919") return run.Fail(2, area, code);
    if (DDl(f, 1, 1, 0) <= 0) return run.Fail(4, area, feedback::CodeText(f));
    long attr = 0, fields[11] = {0};
    if (DbsDDQueryIndex(f, x, &attr, nullptr, nullptr, fields) != 0) return run.Fail(5, area, feedback::CodeText(x));
    if (attr != 0) return run.Fail(6, area, feedback::CodeText(x));

    // The key record from the key text: parts separated by a backslash and
    // the one character after it.
    record = BlankRecord(f);
    const std::string keyText = run.Attr("description").Unwrap('"').str();
    size_t from = 0;
    for (int k = 0; k < 6 && fields[k] != 0 && !keyText.empty() && from < keyText.size(); ++k) {
      const size_t bs = keyText.find('\\', from);
      const std::string part = keyText.substr(from, bs == std::string::npos ? std::string::npos : bs - from);
      if (part.empty()) break;
      const SCString value = NumericFormat(f, fields[k])
                                 ? FeldwertFormatieren(appl, inst, data, Number(SCString(part)), f, fields[k], "", "")
                                 : SCString(part);
      OverwriteAt(record, DDp(f, fields[k]), FitLeft(value, DDl(f, fields[k])).Left(DDl(f, fields[k])));
      if (bs == std::string::npos) break;
      from = bs + 2;
    }

    // The sales-order header must be free of other users' locks.
    auto headerFree = [&](const SCString& order, long notFoundCode, bool withType) -> long {
      const long ht = rtype::AUFTRAGSKOPF;
      SCString header = BlankRecord(ht);
      PutField(header, ht, 1, order);
      long hIsn = 0;
      long st = run.Access("Select", ht, 0, 1, header, hIsn);
      if (st == dbs::kNextDelivered || st == dbs::kNotFound)
        return withType ? run.Fail(notFoundCode, area, "38", Quoted(order)) : run.Fail(notFoundCode, area, Quoted(order));
      if (st != dbs::kOk) return run.Fail(1, area, "38", feedback::CodeText(st));
      long state = 0;
      const ULONG t = DbsTestLockOnISN(static_cast<long>(appl), ht, static_cast<ULONG>(hIsn), state);
      if (t != dbs::kOk) {
        run.Fail(1, area, "38", feedback::CodeText(static_cast<long>(t)));
        run.SetErrorCode("-99");
        return 1;
      }
      if (state != 0) {
        run.Fail(7, area);
        run.SetErrorCode("-99");
        return 7;
      }
      if (headerMode) record = header;
      return 0;
    };
    if (dispoFollowUp) {
      if (long r = headerFree(FieldText(record, rtype::DISPOSATZ, 11), 3, false)) return r;
    } else if (headerMode) {
      if (long r = headerFree(MidPadded(SCString(keyText), 3, 7), 111, true)) return r;
    }

    long st = run.Access("Select", f, 1, x, record, isn);
    if (st == dbs::kNextDelivered || st == dbs::kNotFound) return run.Fail(3, area, Quoted(SCString(keyText)));
    if (st != dbs::kOk) return run.Fail(1, area, feedback::CodeText(f), feedback::CodeText(st));
    targetRead = true;
    for (int n = 1; n <= 5; ++n) {
      SCString value = run.Attr(("usstring" + std::to_string(n)).c_str()).Unwrap('"');
      if (value.IsEmpty()) continue;
      const long field = numeric == 919
                             ? WholeNumber(run.Attr(("usnumber" + std::to_string(n)).c_str()))
                             : WholeNumber(IniText("STKPST", ("PC918-" + fText + "-Feld" + std::to_string(n)).c_str()));
      if (field <= 0 || DDl(f, field, 1, 0) <= 0) continue;
      if (value == "SPACE") value = SCString(DDl(f, field), ' ');
      if (NumericFormat(f, field))
        PutField(record, f, field, FeldwertFormatieren(appl, inst, data, Number(value), f, field, "", ""));
      else
        PutField(record, f, field, value);
    }
    // The failed update is reported with the record type it concerns.
    if ((st = run.Access("Update", f, 0, 0, record, isn)) != dbs::kOk)
      return run.Fail(1, area, feedback::CodeText(f), feedback::CodeText(st));

    if (dispoFollowUp) {
      const long pt = rtype::POSITION, dt = rtype::DISPOSATZ;
      SCString pos = BlankRecord(pt);
      PutField(pos, pt, 9, FieldText(record, dt, 9));
      PutField(pos, pt, 10, FieldText(record, dt, 11));
      PutField(pos, pt, 11, FieldText(record, dt, 12));
      PutField(pos, pt, 12, FieldText(record, dt, 40));
      long pIsn = 0;
      st = run.Access("Select", pt, 1, 1, pos, pIsn);
      if (st == dbs::kNextDelivered || st == dbs::kNotFound)
        return run.Fail(3, area, Quoted(FieldText(record, dt, 9) + FieldText(record, dt, 10) + FieldText(record, dt, 11)));
      if (st != dbs::kOk) return run.Fail(1, area, "47", feedback::CodeText(st));
      PutField(pos, pt, 54, FieldText(record, dt, 31));
      if ((st = run.Access("Update", pt, 0, 0, pos, pIsn)) != dbs::kOk)
        return run.Fail(1, area, "47", feedback::CodeText(st));
      run.SetErrorCode("0");
      SatzEntsperren(appl, inst, data, pt, 3, 0);
    }
    return 0;
  };
  rc = run918();
  if (f > 0 && DDl(f, 1, 1, 0) > 0) run.Release({f});
  // Only a record that was read names an offer: a posting that failed
  // before leaves every calculation request alone.
  if (numeric == 919 && targetRead && IniText("ORDIMP-MT", "Marlowtide") == "Y")
    kalkulationsStatusSetzen(rc == 0, record, appl, inst);
  return rc;
}
