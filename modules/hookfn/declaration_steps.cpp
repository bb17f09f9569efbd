// The operations of a time and quantity declaration: the check of the
// operation with its line, header, work centre and person, the running
// entries, the building and writing of the feedback record with its
// personnel copy, the working and elapsed times, and the carrying of the
// feedback into the operation, the order line and the header.
#include <string>

#include "frame/fields.h"
#include "posting_codes.h"
#include "runlib/date.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/ini.h"

using namespace frame::fields;

namespace hookfn::postings {

namespace {

constexpr long kOp = rtype::RUECKMELDUNG;
constexpr long kLine = rtype::FAZEILE;
constexpr long kHeader = rtype::FAKOPF;
constexpr long kRes = rtype::RESSOURCE;
constexpr long kEntry = rtype::OFFENEMELDUNG;

long Report(HookRtInstance& inst, long code, const SCString& p1 = "", const SCString& p2 = "",
            const SCString& p3 = "", const SCString& p4 = "") {
  SCGlbVarSTRING errorcode;
  errorcode.Use("GV_STKPST_errorcode", 0);
  errorcode = feedback::CodeText(code);
  feedback::GeneralError(inst, code, "FAG", p1, p2, p3, p4);
  return code;
}
long DbError(HookRtInstance& inst, long rt, long st) {
  return Report(inst, 1, feedback::CodeText(rt), feedback::CodeText(st));
}

// A text field copied from one record to another of possibly another type,
// written with the target field's length.
void Copy(SCString& to, long toRt, long toField, const SCString& from, long fromRt, long fromField) {
  PutField(to, toRt, toField, FieldText(from, fromRt, fromField));
}
// The 12-character stamp starting at the field's position.
SCString Stamp(const SCString& rec, long rt, long field) { return MidPadded(rec, DDp(rt, field), 12); }
void PutStamp(SCString& rec, long rt, long field, const SCString& stamp) {
  OverwriteAt(rec, DDp(rt, field), FitLeft(stamp, 12));
}
double StampNumber(const SCString& s) { return Number(TrimBlanks(s)); }

SCString Fmt(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, double v, long rt, long field) {
  return FeldwertFormatieren(appl, inst, data, v, rt, field, "", "");
}

}  // namespace

long pruefeArbeitsgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString orderno,
                       SCString posno, SCString moptype, SCString mopno, SCString staff, SCString& workCentre,
                       SCString& staffResource, SCString& header, SCString& line, SCString& operation,
                       long& operationIsn, long& lineIsn, long& headerIsn) {
  const SCString rest = GlobalText("GV_rest");
  workCentre = BlankRecord(kRes);
  staffResource = BlankRecord(kRes);
  line = BlankRecord(kLine);
  operation = BlankRecord(kOp);
  const bool completedAllowed = UpperAscii(TrimBlanks(IniText("PRDFBK", "AGerledigt"))) == "Y";
  Fmt(appl, inst, data, Number(orderno), kHeader, 1);  // reports an order number that does not fit
  const SCString opNo = Fmt(appl, inst, data, Number(posno), kOp, 4);

  PutField(operation, kOp, 1, SCString(1, CharAt(rest, 61)));
  PutField(operation, kOp, 4, opNo);
  OverwriteAt(operation, DDp(kOp, 5) + DDl(kOp, 5) - 1, "0");
  long st = DbsZugriff(appl, inst, data, "Select", kOp, 1, 1, operation, operationIsn);
  if (st == dbs::kNextDelivered || st == dbs::kNotFound) return Report(inst, 2, opNo);
  if (st != dbs::kOk) return DbError(inst, kOp, st);
  const SCString order = FieldText(operation, kOp, 6);

  Copy(line, kLine, 6, operation, kOp, 6);
  Copy(line, kLine, 7, operation, kOp, 7);
  Copy(line, kLine, 8, operation, kOp, 8);
  st = DbsZugriff(appl, inst, data, "Select", kLine, 1, 1, line, lineIsn);
  if (st == dbs::kNextDelivered || st == dbs::kNotFound) return Report(inst, 3, opNo, order);
  if (st != dbs::kOk) return DbError(inst, kLine, st);
  const char lineStatus = FieldChar1IfDefined(line, kLine, 2);
  if (lineStatus != ' ' && !(lineStatus == 'E' && completedAllowed))
    return Report(inst, 6, order, FieldText(operation, kOp, 7));

  header = BlankRecord(kHeader);
  PutField(header, kHeader, 1, order);
  st = DbsZugriff(appl, inst, data, "Select", kHeader, 1, 1, header, headerIsn);
  if (st == dbs::kNextDelivered || st == dbs::kNotFound) return Report(inst, 4, opNo, order);
  if (st != dbs::kOk) return DbError(inst, kHeader, st);
  const char headerStatus = FieldChar1IfDefined(header, kHeader, 2);
  if (headerStatus != ' ' && !(headerStatus == 'E' && completedAllowed)) return Report(inst, 7, order);

  const SCString type = moptype.IsEmpty() ? FieldText(line, kLine, 57) : FitLeft(moptype, DDl(kLine, 57));
  const SCString number = mopno.IsEmpty() ? FieldText(line, kLine, 58) : FitLeft(mopno, DDl(kLine, 58));
  OverwriteFieldStartIfDefined(workCentre, kRes, 16, type);
  OverwriteFieldStartIfDefined(workCentre, kRes, 3, number);
  long isn = 0;
  st = DbsZugriff(appl, inst, data, "Select", kRes, 0, 1, workCentre, isn);
  if (st == dbs::kNextDelivered || st == dbs::kNotFound) return Report(inst, 8, type, number, opNo, order);
  if (st != dbs::kOk) return DbError(inst, kRes, st);

  SCString p510 = BlankRecord(rtype::PARAMETER);
  OverwriteAt(p510, 1, "P510    ");
  ULONG pIsn = 0;
  const SCString staffType =
      DbsSelect(static_cast<long>(appl), rtype::PARAMETER, 0, 1, p510, pIsn) == dbs::kOk ? MidPadded(p510, 13, 2)
                                                                                       : SCString("PS");
  PutField(staffResource, kRes, 16, staffType);
  PutField(staffResource, kRes, 3, staff.IsEmpty() ? FieldText(line, kLine, 68) : staff);
  if (IsBlank(FieldText(staffResource, kRes, 3))) {
    staffResource = BlankRecord(kRes);
    return 0;
  }
  st = DbsZugriff(appl, inst, data, "Select", kRes, 0, 1, staffResource, isn);
  if (st == dbs::kNextDelivered || st == dbs::kNotFound)
    return Report(inst, 8, staffType, FieldText(line, kLine, 68), opNo, order);
  if (st != dbs::kOk) return DbError(inst, kRes, st);
  return 0;
}

long pruefeLaufsatz(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long end, SCString staff,
                    SCString kind, SCString line, SCString& entry, long& entryIsn) {
  staff = TrimBlanks(staff);
  const long staffLen = DDl(kEntry, 4);
  bool found = false;
  long isn = 0;
  entry = BlankRecord(kEntry);
  if (static_cast<long>(staff.GetLength()) <= staffLen) {
    const SCString padded = FitLeft(staff, staffLen);
    Copy(entry, kEntry, 2, line, kLine, 6);
    Copy(entry, kEntry, 3, line, kLine, 7);
    long st = DbsZugriff(appl, inst, data, "Select", kEntry, 0, 1, entry, isn);
    if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound) {
      DbError(inst, kEntry, st);
      return 1;
    }
    while (st != dbs::kNotFound && FieldText(entry, kEntry, 2) == FieldText(line, kLine, 6) &&
           FieldText(entry, kEntry, 3) == FieldText(line, kLine, 7)) {
      if (FieldText(entry, kEntry, 4) == padded && (!end || FieldText(entry, kEntry, 1) == FitLeft(kind, 1))) {
        found = true;
        break;
      }
      st = DbsZugriff(appl, inst, data, "Next", kEntry, 0, 1, entry, isn);
      if (st == dbs::kEndOfIndex) break;
      if (st != dbs::kOk) {
        DbError(inst, kEntry, st);
        return 1;
      }
    }
  }
  const SCString order = FieldText(line, kLine, 6), pos = FieldText(line, kLine, 7);
  if (!end) {
    if (!found) return 0;
    Report(inst, 20, order, pos);
    return 1;
  }
  if (!found) {
    Report(inst, 25, order, pos);
    return 1;
  }
  entryIsn = isn;
  const long st = DbsZugriff(appl, inst, data, "SelectISN", kEntry, 1, 1, entry, entryIsn);
  if (st != dbs::kOk) {
    DbError(inst, kEntry, st);
    return 1;
  }
  return 0;
}

long bildeRueckmeldesatz(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString date,
                         SCString clerk, SCString name, SCString workCentre, SCString line, SCString operation,
                         SCString& fb) {
  const SCString rest = GlobalText("GV_rest");
  // The highest sequence number of the operation: the record before the
  // first one past the operation's records in key 3.
  fb = operation;
  PutField(fb, kOp, 5, SCString(DDl(kOp, 5), '\xff'));
  long isn = 0;
  long st = DbsZugriff(appl, inst, data, "Select", kOp, 0, 3, fb, isn);
  const bool past = st == dbs::kNotFound;  // nothing after the operation's records
  if (st != dbs::kOk && st != dbs::kNextDelivered && !past) return DbError(inst, kOp, st);
  bool other = past;
  for (long f : {1L, 6L, 7L, 8L}) other = other || FieldText(fb, kOp, f) != FieldText(operation, kOp, f);
  if (other) {
    if (past) {
      // The operation's records end the file: step back from its own key.
      fb = operation;
      PutField(fb, kOp, 5, SCString(DDl(kOp, 5), '\xff'));
      st = DbsZugriff(appl, inst, data, "Prev", kOp, 0, 3, fb, isn);
    } else {
      st = DbsZugriff(appl, inst, data, "Prev", kOp, 0, 3, fb, isn);
    }
    if (st != dbs::kOk) return DbError(inst, kOp, st);
  }
  const double sequence = FieldNumber(fb, kOp, 5) + 1;

  fb = BlankRecord(kOp);
  Copy(fb, kOp, 1, operation, kOp, 1);
  PutField(fb, kOp, 2, "E");
  SCString flags = "  111";
  if (FieldChar1IfDefined(workCentre, kRes, 18) == '1') flags[2] = '0';
  if (CharAt(rest, 107) == '1') flags[3] = '0';
  if (CharAt(rest, 108) == '1') flags[4] = '0';
  PutField(fb, kOp, 3, flags);
  Copy(fb, kOp, 4, operation, kOp, 4);
  PutField(fb, kOp, 5, Fmt(appl, inst, data, sequence, kOp, 5));
  for (long f : {6L, 7L, 8L, 9L, 10L}) Copy(fb, kOp, f, operation, kOp, f);
  SCString datum;
  GVdatumLesen(appl, datum);
  PutField(fb, kOp, 11, MidPadded(datum, 1, 6));
  PutField(fb, kOp, 15, MidPadded(date, 1, 8));
  for (long f : {17L, 40L, 48L, 55L}) PutStamp(fb, kOp, f, "000000000000");
  for (long f : {20L, 43L, 51L, 58L}) PutStamp(fb, kOp, f, "999999992400");
  for (long f : {26L, 27L, 28L, 30L, 31L}) Copy(fb, kOp, f, operation, kOp, f);
  Copy(fb, kOp, 32, line, kLine, 63);
  Copy(fb, kOp, 34, workCentre, kRes, 16);
  Copy(fb, kOp, 35, workCentre, kRes, 3);
  Copy(fb, kOp, 62, line, kLine, 68);
  Copy(fb, kOp, 63, operation, kOp, 63);
  Copy(fb, kOp, 64, operation, kOp, 64);
  const bool planned = FieldText(workCentre, kRes, 16) == FitLeft(FieldText(line, kLine, 57), DDl(kRes, 16)) &&
                       FitLeft(FieldText(line, kLine, 58), DDl(kRes, 3)) == FieldText(workCentre, kRes, 3);
  Copy(fb, kOp, 71, line, kLine, 39);
  if (!planned && !IsBlank(FieldText(workCentre, kRes, 8))) Copy(fb, kOp, 71, workCentre, kRes, 8);
  Copy(fb, kOp, 72, line, kLine, 38);
  Copy(fb, kOp, 73, line, kLine, 40);
  if (!planned && !IsBlank(FieldText(workCentre, kRes, 56))) Copy(fb, kOp, 73, workCentre, kRes, 56);
  double split = FieldNumber(line, kLine, 62);
  if (split == 0) split = 1;
  PutField(fb, kOp, 89, Fmt(appl, inst, data, split, kOp, 89));
  PutField(fb, kOp, 90, clerk);
  PutField(fb, kOp, 91, clerk);
  const char kind = FieldChar1IfDefined(line, kLine, 134);
  PutField(fb, kOp, 97, SCString(1, kind == ' ' ? 'A' : kind));
  PutField(fb, kOp, 100, name);
  Copy(fb, kOp, 102, workCentre, kRes, 12);
  Copy(fb, kOp, 103, workCentre, kRes, 13);
  Copy(fb, kOp, 104, workCentre, kRes, 11);
  Copy(fb, kOp, 105, workCentre, kRes, 17);
  return 0;
}

long kopiereXmlAttribute(feedback::PostingDocument& doc, SCString code, long rt, SCString& record) {
  const SCString prefix = UpperAscii(SCString("PC") + code + "-copy-");
  SCString key, value;
  for (long n = 1; IniQueryEntry("STKPST", n, key, value) == 0; ++n) {
    if (UpperAscii(key).Left(static_cast<long>(prefix.GetLength())) != prefix) continue;
    value = TrimBlanks(value);
    if (value.IsEmpty()) continue;
    std::string attr = key.str().substr(prefix.GetLength());
    for (char& c : attr)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    const SCString text = TrimBlanks(doc.Attr(attr.c_str()));
    if (text.IsEmpty()) continue;
    const std::string v = value.str();
    const size_t comma = v.find(',');
    const long field = WholeNumber(SCString(v.substr(0, comma)));
    const long offset = comma == std::string::npos ? 0 : WholeNumber(SCString(v.substr(comma + 1)));
    if (field == 0 || !HasField(rt, field) || offset < 0 || offset > DDl(rt, field)) continue;
    OverwriteAtGrowing(record, DDp(rt, field) + offset, FitLeft(text, DDl(rt, field) - offset));
  }
  return 1;
}

long schreibeRueckmeldung(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long lineIsn,
                          long operationIsn, SCString psKey, SCString staffResource, SCString line,
                          SCString& operation, SCString& fb) {
  const SCString rest = GlobalText("GV_rest");
  long st = DbsZugriff(appl, inst, data, "Update", kLine, 0, 0, line, lineIsn);
  if (st != dbs::kOk) return DbError(inst, kLine, st);
  st = DbsZugriff(appl, inst, data, "Update", kOp, 0, 0, operation, operationIsn);
  if (st != dbs::kOk) return DbError(inst, kOp, st);
  long isn = 0;
  SCString inserted = fb;
  st = DbsZugriff(appl, inst, data, "Insert", kOp, 0, 1, inserted, isn);
  if (st != dbs::kOk) return DbError(inst, kOp, st);
  if (IsBlank(FieldText(fb, kOp, 62))) return 0;
  bool exists = false;
  const bool on = IniValueIsTrue("STKPST", psKey.c_str(), exists);
  if (exists && !on) return 0;
  SCString copy = fb;
  SCString flags = FieldText(copy, kOp, 3);
  flags[2] = '1';
  PutField(copy, kOp, 3, flags);
  PutField(copy, kOp, 5, Fmt(appl, inst, data, FieldNumber(fb, kOp, 5) + 1, kOp, 5));
  PutField(copy, kOp, 84, SCString(1, CharAt(rest, 64)));
  PutField(copy, kOp, 97, " ");
  PutField(copy, kOp, 104, "");
  PutField(copy, kOp, 105, "");
  Copy(copy, kOp, 102, staffResource, kRes, 12);
  Copy(copy, kOp, 103, staffResource, kRes, 13);
  st = DbsZugriff(appl, inst, data, "Insert", kOp, 0, 1, copy, isn);
  if (st != dbs::kOk) return DbError(inst, kOp, st);
  return 0;
}

long berechneBuchungszeiten(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long kind,
                            SCString entry, SCString workCentre, SCString line, SCString& fb) {
  struct Fields {
    long endDate, endTime, elapsed, working;
  };
  Fields f = kind == 1 ? Fields{52, 53, 46, 47} : kind == 2 ? Fields{44, 45, 38, 39} : Fields{59, 60, 54, 0};
  if (kind == 2 && FieldChar1IfDefined(fb, kOp, 97) == 'U') f.working = 96;
  // The end fields 52/44/59 are the YYMMDD tail of the end dates 51/43/58.
  const long endDate = kind == 1 ? 51 : kind == 2 ? 43 : 58;
  const SCString endDate6 = MidPadded(fb, DDp(kOp, endDate) + 2, 6);
  const SCString endTime4 = MidPadded(fb, DDp(kOp, endDate) + 8, 4);

  EASvcTimeOperation rq;
  rq.appl = appl;
  rq.lReserve = 0;
  rq.lSkala = 100000000;
  SCString in(65, ' ');
  const SCString startDate = MidPadded(entry, DDp(kEntry, 7) + 2, 6);
  const SCString startTime = MidPadded(entry, DDp(kEntry, 9), 4);
  auto common = [&](SCString& text) {
    OverwriteAt(text, 1, startDate);
    OverwriteAt(text, 7, startTime);
    OverwriteAt(text, 23, SCString(1, FieldChar1IfDefined(line, kLine, 63)));
    OverwriteAt(text, 24, endDate6);
    OverwriteAt(text, 30, endTime4);
    OverwriteAt(text, 64, "0");
  };
  SCString calendar = FieldText(workCentre, kRes, 23);
  const SCString zmallg = IniText("PGM501", "ZMallg");
  if (!zmallg.IsEmpty()) calendar = FitLeft(zmallg, DDl(kRes, 23));
  OverwriteAt(in, 34, calendar);
  OverwriteAt(in, 39, FieldText(workCentre, kRes, 16));
  OverwriteAt(in, 41, FieldText(workCentre, kRes, 3));
  double hours = FieldNumber(workCentre, kRes, 20);
  const long machines = static_cast<long>(FieldNumber(workCentre, kRes, 19));
  if (FieldText(workCentre, kRes, 16).Left(2) == "MG" && machines > 0) hours /= machines;
  OverwriteAt(in, 56, FitRight(Fmt(appl, inst, data, hours, kRes, 36), 8));
  common(in);
  double split = FieldNumber(line, kLine, 62);
  if (split == 0) split = 1;
  const bool group = FieldText(line, kLine, 57).Left(2) == "MG" && FieldText(workCentre, kRes, 16).Left(2) == "MG";
  SCGlbVarSTRING errorcode;
  errorcode.Use("GV_STKPST_errorcode", 0);

  if (kind != 3) {
    rq.lOperation = 3;
    rq.lModus = 2;
    rq.lVariante = static_cast<long>(3 - FieldNumber(workCentre, kRes, 57));
    rq.sEingabe = in;
    rq.sAusgabe = SCString(96, ' ');
    SvcTimeOperation(rq);
    if (rq.lErgebnis != 0) {
      errorcode = feedback::CodeText(rq.lErgebnis);
      feedback::GeneralError(inst, 21, "FAG", feedback::CodeText(rq.lErgebnis));
      return rq.lErgebnis;
    }
    double working = Number(TrimBlanks(MidPadded(rq.sAusgabe, 82, 8)));
    PutField(fb, kOp, 89, Fmt(appl, inst, data, split, kOp, 89));
    if (group) working *= split;
    PutField(fb, kOp, f.working, Fmt(appl, inst, data, working, kOp, f.working));
    PutField(fb, kOp, 37, Fmt(appl, inst, data, working, kOp, 37));
  }
  OverwriteAt(in, 34, "   ");
  OverwriteAt(in, 39, SCString(17, ' '));
  OverwriteAt(in, 56, "   24.00");
  common(in);
  rq.lOperation = 3;
  rq.lModus = 0;
  rq.lVariante = 1;
  rq.sEingabe = in;
  rq.sAusgabe = SCString(96, ' ');
  SvcTimeOperation(rq);
  if (rq.lErgebnis != 0) {
    errorcode = feedback::CodeText(rq.lErgebnis);
    feedback::GeneralError(inst, 22, "FAG", feedback::CodeText(rq.lErgebnis));
    return rq.lErgebnis;
  }
  double elapsed = Number(TrimBlanks(MidPadded(rq.sAusgabe, 82, 8)));
  if (group) elapsed *= split;
  PutField(fb, kOp, f.elapsed, Fmt(appl, inst, data, elapsed, kOp, f.elapsed));
  if (kind != 3) PutField(fb, kOp, 36, Fmt(appl, inst, data, elapsed, kOp, 36));
  return 0;
}

long aktualisiereArbeitsgang(unsigned long, HookRtInstance&, HookRtDataMWI&, long completed, SCString name,
                             SCString, SCString fb, SCString& op) {
  if (completed) {
    PutField(op, kOp, 2, "E");
    SCString flags = FieldText(op, kOp, 3);
    flags[2] = flags[3] = flags[4] = '1';
    PutField(op, kOp, 3, flags);
  }
  for (long f : {17L, 40L, 48L, 55L}) {
    const double mine = StampNumber(Stamp(op, kOp, f)), theirs = StampNumber(Stamp(fb, kOp, f));
    if (mine == 0 || (theirs != 0 && theirs < mine)) PutStamp(op, kOp, f, Stamp(fb, kOp, f));
  }
  for (long f : {20L, 43L, 51L, 58L}) {
    double mine = StampNumber(Stamp(op, kOp, f)), theirs = StampNumber(Stamp(fb, kOp, f));
    if (mine >= 999999990000.0) mine = 0;
    if (theirs >= 999999990000.0) theirs = 0;
    if (mine == 0 || (theirs != 0 && theirs > mine)) PutStamp(op, kOp, f, Stamp(fb, kOp, f));
  }
  SCString flags = FieldText(op, kOp, 3);
  flags[1] = '1';
  PutField(op, kOp, 3, flags);
  auto add = [&](long f) { FeldwertAddieren(0, op, kOp, f, fb, kOp, f); };
  for (long f : {11L, 91L, 71L, 72L, 73L, 15L}) Copy(op, kOp, f, fb, kOp, f);
  add(24);
  add(25);
  for (long f : {32L, 34L, 35L}) Copy(op, kOp, f, fb, kOp, f);
  for (long f : {37L, 39L, 96L}) add(f);
  Copy(op, kOp, 97, fb, kOp, 97);
  for (long f : {47L, 54L, 61L, 38L, 46L, 36L}) add(f);
  for (long f : {62L, 74L, 75L, 76L})
    if (!IsBlank(FieldText(fb, kOp, f))) Copy(op, kOp, f, fb, kOp, f);
  Copy(op, kOp, 89, fb, kOp, 89);
  PutField(op, kOp, 100, name);
  for (long f : {102L, 103L, 104L, 105L}) Copy(op, kOp, f, fb, kOp, f);
  return 0;
}

long aktualisiereFAZeile(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long completed,
                         SCString date, SCString fb, SCString op, SCString workCentre, SCString& line) {
  auto fmt = [&](double v, long f) { PutField(line, kLine, f, Fmt(appl, inst, data, v, kLine, f)); };
  if (completed) {
    PutField(line, kLine, 2, "E");
    PutField(line, kLine, 3, "6060");
    for (long f : {120L, 121L, 122L, 123L}) PutField(line, kLine, f, "");
  } else {
    if (FieldText(line, kLine, 3).Left(2) < SCString("50")) PutField(line, kLine, 3, "5050");
    if (!IniValueIsTrue("PRDFBK", "SollJNbleibt")) {
      const SCString flag = FieldText(line, kLine, 43);
      if (flag.Left(1) != "0") OverwriteAt(line, DDp(kLine, 5) + 6, flag.Left(1));
      PutField(line, kLine, 43, "0");
    }
  }
  PutField(line, kLine, 10, MidPadded(FieldText(fb, kOp, 15), 3, 6));
  fmt(FieldNumber(line, kLine, 41) + 1, 41);
  OverwriteAt(line, DDp(kLine, 42), MidPadded(date, 1, 8));
  OverwriteAt(line, DDp(kLine, 31), Stamp(op, kOp, 17));
  OverwriteAt(line, DDp(kLine, 34), Stamp(op, kOp, 20));
  FeldwertAddieren(appl, line, kLine, 46, fb, kOp, 24);
  const double open = FieldNumber(line, kLine, 47) - FieldNumber(fb, kOp, 24);
  fmt(open < 0 ? 0 : open, 47);
  if (!IsBlank(FieldText(fb, kOp, 74))) Copy(line, kLine, 56, fb, kOp, 74);
  Copy(line, kLine, 59, fb, kOp, 34);
  Copy(line, kLine, 60, fb, kOp, 35);
  double divisor = 1;
  if (FieldText(line, kLine, 57).Left(2) == "MG" && FieldText(fb, kOp, 34).Left(2) == "MG") {
    divisor = FieldNumber(line, kLine, 62);
    if (divisor == 0) divisor = 1;
  }
  if (divisor == 1) {
    FeldwertAddieren(appl, line, kLine, 75, fb, kOp, 39);
    FeldwertAddieren(appl, line, kLine, 75, fb, kOp, 96);
    FeldwertAddieren(appl, line, kLine, 76, fb, kOp, 47);
  } else {
    fmt(FieldNumber(line, kLine, 75) + (FieldNumber(fb, kOp, 39) + FieldNumber(fb, kOp, 96)) / divisor, 75);
    fmt(FieldNumber(line, kLine, 76) + FieldNumber(fb, kOp, 47) / divisor, 76);
  }
  fmt(FieldNumber(line, kLine, 75) + FieldNumber(line, kLine, 76), 77);
  const double remaining = FieldNumber(line, kLine, 71) - FieldNumber(line, kLine, 77);
  fmt(remaining < 0 ? 0 : remaining, 72);
  Copy(line, kLine, 78, op, kOp, 61);
  Copy(line, kLine, 79, op, kOp, 54);
  Copy(line, kLine, 95, op, kOp, 25);
  if (FieldChar1IfDefined(workCentre, kRes, 60) == '1') {
    Copy(line, kLine, 64, line, kLine, 75);
    Copy(line, kLine, 65, line, kLine, 76);
    Copy(line, kLine, 71, line, kLine, 77);
    fmt(0, 72);
  }
  AusfuehrungAlsRuesten(appl, line, SCString(line), 2);
  return 0;
}

long aktualisiereFAKopf(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long headerIsn,
                        SCString line, SCString fb, SCString op, SCString& header) {
  bool changed = false, passOn = false;
  if (FieldText(header, kHeader, 3).Left(2) < SCString("50")) {
    PutField(header, kHeader, 3, "5050");
    changed = passOn = true;
  }
  if (FieldText(header, kHeader, 3).Left(2) < SCString("55") &&
      UpperAscii(TrimBlanks(IniText("PRDFBK", "Vzkopf55"))) == "Y") {
    PutField(header, kHeader, 3, "5555");
    changed = passOn = true;
  }
  double earliest = StampNumber(FieldText(header, kHeader, 45));
  double lineStart = StampNumber(Stamp(line, kLine, 31));
  if (earliest == 0) earliest = 999999992400.0;
  if (lineStart == 0) lineStart = 999999992400.0;
  if (earliest > lineStart) {
    PutField(header, kHeader, 45, Stamp(line, kLine, 31));
    changed = passOn = true;
  }
  const long p5 = DDp(kHeader, 5);
  if (WholeNumber(SCString(1, CharAt(header, p5 + 5))) == 0) {
    OverwriteAt(header, p5 + 5, "1");
    changed = true;
  }
  if (!changed) return 0;
  OverwriteFieldStartIfDefined(header, kHeader, 9, MidPadded(FieldText(fb, kOp, 11), 1, 6));
  long st = DbsZugriff(appl, inst, data, "Update", kHeader, 0, 0, header, headerIsn);
  if (st != dbs::kOk) return DbError(inst, kHeader, st);
  if (!passOn) return 0;

  const SCString order = FieldText(op, kOp, 6);
  SCString zero = BlankRecord(kLine);
  // Position and sub-line 0: numeric fields hold 0 in their format.
  PutField(zero, kLine, 6, order);
  PutField(zero, kLine, 7, Fmt(appl, inst, data, 0, kLine, 7));
  PutField(zero, kLine, 8, Fmt(appl, inst, data, 0, kLine, 8));
  long isn = 0;
  st = DbsZugriff(appl, inst, data, "Select", kLine, 1, 1, zero, isn);
  if (st == dbs::kNextDelivered || st == dbs::kNotFound) return Report(inst, 9, "53", "9", order);
  if (st != dbs::kOk) return DbError(inst, kLine, st);
  Copy(zero, kLine, 2, header, kHeader, 2);
  PutField(zero, kLine, 3, FieldText(header, kHeader, 3));
  PutField(zero, kLine, 10, MidPadded(FieldText(header, kHeader, 9), 1, 6));
  OverwriteAt(zero, DDp(kLine, 31), FieldText(header, kHeader, 45));
  st = DbsZugriff(appl, inst, data, "Update", kLine, 0, 0, zero, isn);
  if (st != dbs::kOk) return DbError(inst, kLine, st);

  const long dt = rtype::DISPOSATZ;
  SCString pos = BlankRecord(dt);
  PutField(pos, dt, 9, "F");
  PutField(pos, dt, 11, order);
  PutField(pos, dt, 12, Fmt(appl, inst, data, 0, dt, 12));
  PutField(pos, dt, 40, Fmt(appl, inst, data, 0, dt, 40));
  st = DbsZugriff(appl, inst, data, "Select", dt, 1, 4, pos, isn);
  if (st == dbs::kNextDelivered || st == dbs::kNotFound) {
    SatzEntsperren(appl, inst, data, dt, 3, 0);
    return Report(inst, 9, "23", "9", order);
  }
  if (st != dbs::kOk) return DbError(inst, dt, st);
  if (FieldChar1IfDefined(header, kHeader, 2) != 'P') Copy(pos, dt, 1, header, kHeader, 2);
  PutField(pos, dt, 2, FieldText(header, kHeader, 3).Left(2));
  st = DbsZugriff(appl, inst, data, "Update", dt, 0, 0, pos, isn);
  // The position record's lock ends with the declaration.
  SatzEntsperren(appl, inst, data, dt, 3, 0);
  if (st != dbs::kOk) return DbError(inst, dt, st);
  return 0;
}

}  // namespace hookfn::postings
