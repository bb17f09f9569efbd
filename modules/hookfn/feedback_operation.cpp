// Posting code 200 (LMEarbgang): the feedback of one operation of a
// production order (good and scrap quantity, set-up and execution time,
// resource, staff member, start and end). The planned feedback record of
// the operation accumulates it, the operation line and the header move on,
// a record of its own is stored in single-record mode and for the staff
// member, and the follow-ups run: the next operation's status, the
// first operation's share handed to the production feedback program, the
// product posted with the last operation. Documents of the shop-floor
// product HYDRA carry other units and are converted. Records are written
// one after the other (no transaction); every exit releases the locks.
#include <initializer_list>
#include <vector>

#include "feedback.h"
#include "frame/fields.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/ini.h"

using namespace frame::fields;
using namespace hookfn::feedback;

namespace {

constexpr long kFb = rtype::RUECKMELDUNG;
constexpr long kLine = rtype::FAZEILE;
constexpr long kHead = rtype::FAKOPF;
const char* const kNoStart = "000000000000";
const char* const kNoEnd = "999999992400";

// The 12 characters of a stamp (date YYYYMMDD, time HHMM) at a field.
SCString StampAt(const SCString& rec, long rt, long field) { return MidPadded(rec, DDp(rt, field), 12); }
void PutStamp(SCString& rec, long rt, long field, const SCString& v) { OverwriteAtGrowing(rec, DDp(rt, field), v); }
bool RealEnd(const SCString& v) { return Number(v) < 999999990000.0; }
bool NoStart(const SCString& v) { return Number(v) == 0; }

class OperationFeedback {
 public:
  OperationFeedback(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data)
      : appl_(appl), inst_(inst), data_(data) {}

  long Run() {
    ResultGlobals g;
    bindHandOver();
    rest_ = GlobalText("GV_rest");
    bukennz_ = GlobalText("GV_bukennz");
    user_ = GlobalText("GV_sbkurz");
    GVterminLesen(appl_, postingDate_);
    if (long r = read(g)) return r;  // HYDRA refusals: nothing else is touched
    long rc = post();
    if (rc == 0) rc = followUps();
    if (rc != 0) {
      g.errorcode = CodeText(rc);
      GeneralError(inst_, rc, "FAG", p_[0], p_[1], p_[2], p_[3], p_[4]);
    }
    ReleaseLocks(appl_, inst_, data_, {kLine, kFb, rtype::DISPOSATZ});
    ReleaseLocks(appl_, inst_, data_, {kHead, kLine});
    return rc;
  }

 private:
  // ---- hand-over globals ----
  void bindHandOver() {
    bearb_.Use("GV_PC200_Bearb", 0);
    budat_.Use("GV_PC200_Budat", 0);
    fanr_.Use("GV_PC200_FANr", 0);
    agpos_.Use("GV_PC200_AGPos", 0);
    mkerl_.Use("GV_PC200_MKerl", 0);
    mengteil_.Use("GV_PC200_Mengteil", 0);
    mengteilM_.Use("GV_PC200_MengteilM", 0);
    bearb_ = "";
    budat_ = "";
    fanr_ = "";
    agpos_ = 0L;
    mkerl_ = 0L;
    mengteil_ = 0.0;
    mengteilM_ = 0.0;
  }

  // ---- the document ----
  long read(ResultGlobals& g) {
    PostingDocument doc(g.xmldata.Get());
    code_ = doc.Attr("postingcode");
    orderno_ = doc.Attr("orderno");
    feedbackNo_ = doc.Attr("posno");
    moptype_ = doc.Attr("moptype");
    mopno_ = doc.Attr("mopno");
    staffMode_ = WholeNumber(doc.Attr("usflag1")) == 1;
    terminated_ = UpperAscii(TrimBlanks(doc.Attr("terminated")));
    if (staffMode_) terminated_ = " ";
    exectime_ = Number(doc.Attr("exectime"));
    preptime_ = Number(doc.Attr("preptime"));
    good_ = Number(doc.Attr("bookquantity"));
    scrap_ = Number(doc.Attr("qtyscrapped"));
    scrapCase_ = doc.Attr("qtyscrappedcase");
    declaration_ = doc.Attr("declarationdate");
    const SCString user = doc.Attr("user"), user1 = doc.Attr("user1");
    userShown_ = !user1.IsEmpty() ? user1 : user;
    staffNo_ = doc.Attr("staffnumber");
    transition_ = doc.Attr("transitiontime");
    interruption_ = doc.Attr("interruptiontime");
    interruptionCase_ = doc.Attr("interruptioncase");
    for (const char* a : {"startdate", "duedate", "startdateprep", "duedateprep", "startdateexec", "duedateexec",
                          "startdateinterruption", "duedateinterruption"})
      dates_.push_back(doc.Attr(a));
    description_ = doc.Attr("description");
    hydra_ = doc.Attr("software") == "HYDRA";
    if (hydra_) {
      long reject = doc.Attr("hysart") == "P" ? 18 : 0;
      staffNo_ = "";
      if (doc.Attr("hyherkunft") == "S") reject = 17;
      if (reject) {
        g.errorcode = CodeText(reject);
        GeneralError(inst_, reject, "FAG", feedbackNo_);
        return reject;
      }
      long n = 7;
      inst_.GetIni(n, "PGM133", "HYDRAlenAufNr");
      if (n != 6) n = 7;
      const SCString whole = orderno_;
      orderno_ = whole.Left(n);
      hydraPosition_ = format(Number(MidClipped(whole, n + 1, DDl(kFb, 7))), kLine, 7);
      if (TrimBlanks(mopno_).IsEmpty()) {
        mopno_ = moptype_;
        moptype_ = "MG";
      } else {
        moptype_ = "MA";
      }
      dates_[4] = DatumZeitSchluessel(appl_, dates_[4], doc.Attr("hystarttime"));
      dates_[5] = DatumZeitSchluessel(appl_, dates_[5], doc.Attr("hyduetime"));
      salary_ = doc.Attr("salary");
      good_ /= 1000;
      scrap_ /= 1000;
    }
    doc.Close();
    g.refcode = "";
    g.errortext = "";
    SCString date, time;
    if (DatumZeitZerlegen(appl_, declaration_, date, time) == 1) postingDate_ = date;
    return 0;
  }

  // A date attribute as a 12-character stamp; empty when not given. HYDRA
  // documents carry their execution start and end as YYYYMMDDHHMM already.
  bool stampOf(const SCString& attr, SCString& stamp) {
    const SCString t = TrimBlanks(attr);
    if (t.GetLength() == 12 && t.view().find_first_not_of("0123456789") == std::string::npos) {
      if (Number(t) == 0) return false;
      stamp = t;
      return true;
    }
    SCString date, time;
    if (DatumZeitZerlegen(appl_, attr, date, time) != 1) return false;
    stamp = FitLeft(date, 8) + FitLeft(time, 4);
    return true;
  }

  // ---- checks, the new record, the updates ----
  long post() {
    if (code_ != "200") return fail(5, {code_});
    SCString v;
    IniQueryValue("PRDFBK", "AGerledigt", v);
    finishedAllowed_ = UpperAscii(v) == "Y";
    SCString next;
    IniQueryValue("PRDMAT", "VZ-LKNEXTAG", next);
    nextStatus_ = next.str() > "40" && next.str() < "50" ? WholeNumber(next) : 0;
    const SCString order = format(Number(orderno_), kHead, 1);
    const SCString feedback = format(Number(feedbackNo_), kFb, 4);

    planned_ = BlankRecord(kFb);
    PutField(planned_, kFb, 1, SCString(CharAt(rest_, 61)));
    PutField(planned_, kFb, 4, feedback);
    OverwriteAt(planned_, DDp(kFb, 5) + DDl(kFb, 5) - 1, "0");
    long st = DbsZugriff(appl_, inst_, data_, "Select", kFb, 1, 1, planned_, plannedIsn_);
    if (missing(st)) return fail(2, {feedbackNo_});
    if (st != dbs::kOk) return dbError(kFb, st);
    const SCString plannedOrder = TrimBlanks(FieldText(planned_, kFb, 6));

    line_ = BlankRecord(kLine);
    for (long f : {6, 7, 8}) copyKey(line_, kLine, f, planned_, kFb, f);
    st = DbsZugriff(appl_, inst_, data_, "Select", kLine, 1, 1, line_, lineIsn_);
    if (missing(st)) return fail(3, {feedbackNo_, plannedOrder});
    if (st != dbs::kOk) return dbError(kLine, st);
    if (hydra_) {
      if (Number(FieldText(line_, kLine, 6)) != Number(orderno_) ||
          Number(FieldText(line_, kLine, 7)) != Number(hydraPosition_))
        return fail(3, {feedbackNo_, plannedOrder});
      const char unit = FieldChar1IfDefined(line_, kLine, 63);
      const double factor = unit == 'M' ? 60 : unit == 'I' ? 100 : 1;
      exectime_ = exectime_ / 100 * factor;
      preptime_ = preptime_ / 100 * factor;
    }
    const char lineDone = FieldChar1IfDefined(line_, kLine, 2);
    if (!(lineDone == ' ' || (lineDone == 'E' && finishedAllowed_)))
      return fail(6, {plannedOrder, TrimBlanks(FieldText(planned_, kFb, 7))});

    header_ = BlankRecord(kHead);
    copyKey(header_, kHead, 1, planned_, kFb, 6);
    st = DbsZugriff(appl_, inst_, data_, "Select", kHead, 1, 1, header_, headerIsn_);
    if (missing(st)) return fail(4, {feedbackNo_, plannedOrder});
    if (st != dbs::kOk) return dbError(kHead, st);
    const char headerDone = FieldChar1IfDefined(header_, kHead, 2);
    if (!(headerDone == ' ' || (headerDone == 'E' && finishedAllowed_))) return fail(7, {plannedOrder});

    if (TrimBlanks(moptype_).IsEmpty()) moptype_ = FieldText(line_, kLine, 57);
    if (TrimBlanks(mopno_).IsEmpty()) mopno_ = FieldText(line_, kLine, 58);
    moptype_ = FitLeft(moptype_, DDl(kLine, 57));
    mopno_ = FitLeft(mopno_, DDl(kLine, 58));
    resource_ = BlankRecord(rtype::RESSOURCE);
    PutField(resource_, rtype::RESSOURCE, 16, moptype_);
    PutField(resource_, rtype::RESSOURCE, 3, mopno_);
    long isn = 0;
    st = DbsZugriff(appl_, inst_, data_, "Select", rtype::RESSOURCE, 0, 1, resource_, isn);
    if (missing(st)) return fail(8, {TrimBlanks(moptype_), TrimBlanks(mopno_), feedbackNo_, plannedOrder});
    if (st != dbs::kOk) return dbError(rtype::RESSOURCE, st);

    SCString p510 = BlankRecord(rtype::PARAMETER);
    OverwriteAtGrowing(p510, 1, "P510    ");
    SCString staffKind("PS");
    if (DbsSelect(static_cast<long>(appl_), rtype::PARAMETER, 0, 1, p510) == dbs::kOk) staffKind = MidPadded(p510, 13, 2);
    staffKey_ = !staffNo_.IsEmpty() ? staffNo_ : FitLeft(FieldText(line_, kLine, 68), DDl(rtype::RESSOURCE, 3));
    staff_ = BlankRecord(rtype::RESSOURCE);
    if (!IsBlank(staffKey_)) {
      PutField(staff_, rtype::RESSOURCE, 16, staffKind);
      PutField(staff_, rtype::RESSOURCE, 3, staffKey_);
      st = DbsZugriff(appl_, inst_, data_, "Select", rtype::RESSOURCE, 0, 1, staff_, isn);
      if (missing(st)) return fail(8, {TrimBlanks(staffKind), TrimBlanks(staffKey_), feedbackNo_, plannedOrder});
      if (st != dbs::kOk) return dbError(rtype::RESSOURCE, st);
    }
    if (staffMode_ && IsBlank(staffKey_)) return fail(19, {TrimBlanks(FieldText(planned_, kFb, 4))});

    if (long r = buildFeedback()) return r;
    return writeAll();
  }

  long buildFeedback() {
    const bool single = CharAt(rest_, 69) == '1';
    fb_ = BlankRecord(kFb);
    if (single) {
      long seq = 0;
      if (long r = highestSequence(seq)) return r;
      fb_ = BlankRecord(kFb);
      PutField(fb_, kFb, 5, format(static_cast<double>(seq + 1), kFb, 5));
    }
    for (long f : {1, 4, 6, 7, 8, 9, 10}) PutFieldIfDefined(fb_, kFb, f, FieldTextIfDefined(planned_, kFb, f));
    PutField(fb_, kFb, 2, "E");
    const long flags = DDp(kFb, 3);
    OverwriteAt(fb_, flags + 2, "111");
    if (FieldChar1IfDefined(resource_, rtype::RESSOURCE, 18) == '1') OverwriteAt(fb_, flags + 2, "0");
    if (CharAt(rest_, 107) == '1') OverwriteAt(fb_, flags + 3, "0");
    if (CharAt(rest_, 108) == '1') OverwriteAt(fb_, flags + 4, "0");
    SCString working;
    GVdatumLesen(appl_, working);
    PutField(fb_, kFb, 11, MidPadded(working, 1, 6));
    PutField(fb_, kFb, 15, MidPadded(postingDate_, 1, 8));

    // Starts and ends; the whole operation spans the earliest start and the
    // latest end given.
    const long pairs[][2] = {{17, 20}, {40, 43}, {48, 51}, {55, 58}};
    for (int i = 0; i < 4; ++i) {
      for (int k = 0; k < 2; ++k) {
        const long field = pairs[i][k];
        SCString stamp;
        PutStamp(fb_, kFb, field, k == 0 ? kNoStart : kNoEnd);
        if (stampOf(dates_[static_cast<size_t>(i * 2 + k)], stamp)) PutStamp(fb_, kFb, field, stamp);
      }
      if (i > 0) widen(fb_, pairs[i][0], pairs[i][1], StampAt(fb_, kFb, 17), StampAt(fb_, kFb, 20));
    }

    const bool otherResource = FieldText(resource_, rtype::RESSOURCE, 16) != FieldText(line_, kLine, 57) ||
                               FieldText(resource_, rtype::RESSOURCE, 3) != FieldText(line_, kLine, 58);
    const SCString r8 = FieldText(resource_, rtype::RESSOURCE, 8), r56 = FieldText(resource_, rtype::RESSOURCE, 56);
    PutField(fb_, kFb, 71, otherResource && !IsBlank(r8) ? r8 : FieldText(line_, kLine, 39));
    PutField(fb_, kFb, 72, FieldText(line_, kLine, 38));
    PutField(fb_, kFb, 73, otherResource && !IsBlank(r56) ? r56 : FieldText(line_, kLine, 40));

    putNumber(fb_, 24, good_);
    putNumber(fb_, 25, scrap_);
    for (long f : {26, 27, 28, 30, 31}) PutFieldIfDefined(fb_, kFb, f, FieldTextIfDefined(planned_, kFb, f));
    PutField(fb_, kFb, 32, FitLeft(FieldText(line_, kLine, 63), DDl(kFb, 32)));
    PutField(fb_, kFb, 34, FieldText(resource_, rtype::RESSOURCE, 16));
    PutField(fb_, kFb, 35, FieldText(resource_, rtype::RESSOURCE, 3));

    double count = FieldNumber(line_, kLine, 62);
    if (count == 0) count = 1;
    putNumber(fb_, 89, count);
    const double factor =
        TrimBlanks(FieldText(line_, kLine, 57)) == "MG" && TrimBlanks(FieldText(resource_, rtype::RESSOURCE, 16)) == "MG"
            ? count
            : 1;
    const double setup = preptime_ * factor, exec = exectime_ * factor;
    putNumber(fb_, 37, setup + exec);
    PutField(fb_, kFb, 36, FieldText(fb_, kFb, 37));
    putNumber(fb_, 38, setup);
    const char kind = FieldChar1IfDefined(line_, kLine, 134);
    putNumber(fb_, kind == 'U' ? 96 : 39, setup);
    PutField(fb_, kFb, 97, SCString(kind == ' ' ? 'A' : kind));
    putNumber(fb_, 47, exec);
    PutField(fb_, kFb, 46, FieldText(fb_, kFb, 47));
    if (!transition_.IsEmpty()) putNumber(fb_, 61, Number(transition_));
    if (!interruption_.IsEmpty()) putNumber(fb_, 54, Number(interruption_));

    PutField(fb_, kFb, 62, !staffNo_.IsEmpty() ? staffNo_ : FieldText(line_, kLine, 68));
    PutField(fb_, kFb, 63, !salary_.IsEmpty() ? salary_ : FieldText(planned_, kFb, 63));
    PutField(fb_, kFb, 64, FieldText(planned_, kFb, 64));
    PutField(fb_, kFb, 74, scrapCase_);
    PutField(fb_, kFb, 75, interruptionCase_);
    PutField(fb_, kFb, 76, userShown_);
    for (long f : {90, 91}) PutField(fb_, kFb, f, user_);
    PutField(fb_, kFb, 100, "PC200");
    const long fromResource[][2] = {{102, 12}, {103, 13}, {104, 11}, {105, 17}};
    for (const auto& c : fromResource) copyText(fb_, kFb, c[0], resource_, rtype::RESSOURCE, c[1]);
    long descriptionField = 0;
    inst_.GetIni(descriptionField, "STKPST", "PC200-FeldText");
    if (!description_.IsEmpty() && descriptionField > 0 && DDFeldVorhanden(kFb, descriptionField))
      PutField(fb_, kFb, descriptionField, description_);
    return 0;
  }

  // start/end of one pair against the current earliest start and latest end.
  static void widen(SCString& rec, long startField, long endField, const SCString& start, const SCString& end) {
    const SCString s = StampAt(rec, kFb, startField), e = StampAt(rec, kFb, endField);
    if (NoStart(start) || (!NoStart(s) && Number(s) < Number(start))) PutStamp(rec, kFb, 17, s);
    if (!RealEnd(end) || (RealEnd(e) && Number(e) > Number(end))) PutStamp(rec, kFb, 20, e);
  }

  // The highest sequence number of the operation's feedback records.
  long highestSequence(long& seq) {
    SCString probe = planned_;
    OverwriteAt(probe, DDp(kFb, 5), SCString(static_cast<size_t>(DDl(kFb, 5)), '\xFF'));
    long isn = 0;
    long st = DbsZugriff(appl_, inst_, data_, "Select", kFb, 0, 3, probe, isn);
    // Nothing behind the operation's records (32): the last record of the
    // index is the candidate, as for a record of another operation.
    if (st != dbs::kOk && st != dbs::kNextDelivered && st != dbs::kNotFound) return dbError(kFb, st);
    bool same = st != dbs::kNotFound;
    for (long f : {1, 6, 7, 8}) same = same && FieldText(probe, kFb, f) == FieldText(planned_, kFb, f);
    if (!same) {
      st = DbsZugriff(appl_, inst_, data_, "Prev", kFb, 0, 3, probe, isn);
      if (st != dbs::kOk) return dbError(kFb, st);
    }
    seq = IsBlank(probe) ? 0 : WholeNumber(FieldText(probe, kFb, 5));
    return 0;
  }

  long writeAll() {
    SCString plannedAsRead = planned_;
    const bool done = terminated_ == "E";
    // The planned feedback record accumulates the feedback.
    const long flags = DDp(kFb, 3);
    if (done) {
      PutField(planned_, kFb, 2, "E");
      OverwriteAt(planned_, flags + 2, "111");
      if (CharAt(rest_, 69) != '1') {
        if (FieldChar1IfDefined(resource_, rtype::RESSOURCE, 18) == '1') OverwriteAt(planned_, flags + 2, "0");
        if (CharAt(rest_, 107) == '1') OverwriteAt(planned_, flags + 3, "0");
        if (CharAt(rest_, 108) == '1') OverwriteAt(planned_, flags + 4, "0");
      }
    }
    for (long s : {17, 40, 48, 55}) {
      const SCString mine = StampAt(planned_, kFb, s), theirs = StampAt(fb_, kFb, s);
      if (NoStart(mine) || (!NoStart(theirs) && Number(theirs) < Number(mine))) PutStamp(planned_, kFb, s, theirs);
    }
    for (long e : {20, 43, 51, 58}) {
      const SCString mine = StampAt(planned_, kFb, e), theirs = StampAt(fb_, kFb, e);
      if (!RealEnd(mine) || (RealEnd(theirs) && Number(theirs) > Number(mine))) PutStamp(planned_, kFb, e, theirs);
    }
    OverwriteAt(planned_, flags + 1, "1");
    for (long f : {11, 91, 71, 72, 73, 15, 32, 34, 35, 97, 89, 102, 103, 104, 105})
      PutField(planned_, kFb, f, FieldText(fb_, kFb, f));
    PutField(planned_, kFb, 100, "PC200");
    for (long f : {62, 74, 75, 76})
      if (!IsBlank(FieldText(fb_, kFb, f))) PutField(planned_, kFb, f, FieldText(fb_, kFb, f));
    for (long f : {24, 25, 36, 37, 38, 39, 46, 47, 54, 61, 96}) FeldwertAddieren(appl_, planned_, kFb, f, fb_, kFb, f);
    AusfuehrungAlsRuesten(appl_, planned_, SCString(line_), 1);

    // The operation line.
    if (done) {
      PutField(line_, kLine, 2, "E");
      putStatus(line_, "60");
      for (long f = 120; f <= 123; ++f) PutFieldIfDefined(line_, kLine, f, SCString());
    } else {
      if (FieldText(line_, kLine, 3).str() < "50") putStatus(line_, "50");
      if (!IniValueIsTrue("PRDFBK", "SollJNbleibt")) {
        const SCString flag = FieldText(line_, kLine, 43);
        if (TrimBlanks(flag) != "0") OverwriteAt(line_, DDp(kLine, 5) + 6, flag.Left(1));
        PutField(line_, kLine, 43, "0");
      }
    }
    PutField(line_, kLine, 10, MidPadded(postingDate_, 3, 6));
    putLineNumber(41, FieldNumber(line_, kLine, 41) + 1);
    PutField(line_, kLine, 42, postingDate_);
    if (!staffMode_) {
      for (auto [to, from] : {std::pair{31L, 17L}, std::pair{33L, 19L}, std::pair{34L, 20L}, std::pair{36L, 22L}})
        PutField(line_, kLine, to, FieldText(planned_, kFb, from));
      FeldwertAddieren(appl_, line_, kLine, 46, fb_, kFb, 24);
      const double open = FieldNumber(line_, kLine, 47) - good_;
      putLineNumber(47, open < 0 ? 0 : open);
      if (!IsBlank(FieldText(fb_, kFb, 74))) PutField(line_, kLine, 56, scrapCase_);
      PutField(line_, kLine, 59, FieldText(resource_, rtype::RESSOURCE, 16));
      PutField(line_, kLine, 60, FieldText(resource_, rtype::RESSOURCE, 3));
      putLineNumber(75, FieldNumber(planned_, kFb, 39));
      FeldwertAddieren(appl_, line_, kLine, 75, planned_, kFb, 96);
      putLineNumber(76, FieldNumber(planned_, kFb, 47));
      putLineNumber(77, FieldNumber(planned_, kFb, 37));
      const double rest = FieldNumber(line_, kLine, 71) - FieldNumber(line_, kLine, 77);
      putLineNumber(72, rest < 0 ? 0 : rest);
      putLineNumber(78, FieldNumber(planned_, kFb, 61));
      putLineNumber(79, FieldNumber(planned_, kFb, 54));
      putLineNumber(95, FieldNumber(planned_, kFb, 25));
      if (FieldChar1IfDefined(resource_, rtype::RESSOURCE, 60) == '1') {
        putLineNumber(64, FieldNumber(line_, kLine, 75));
        putLineNumber(65, FieldNumber(line_, kLine, 76));
        putLineNumber(71, FieldNumber(line_, kLine, 77));
        putLineNumber(72, 0);
      }
      AusfuehrungAlsRuesten(appl_, line_, SCString(line_), 2);
    }

    // The header.
    bool headerChanged = false, statusChanged = false;
    if (FieldText(header_, kHead, 3).str() < "50") {
      putHeaderStatus("50");
      statusChanged = true;
    }
    SCString v55;
    IniQueryValue("PRDFBK", "Vzkopf55", v55);
    if (FieldText(header_, kHead, 3).str() < "55" && UpperAscii(v55) == "Y") {
      putHeaderStatus("55");
      statusChanged = true;
    }
    const long mark = DDp(kHead, 5) + 5;
    if (WholeNumber(SCString(CharAt(header_, mark))) == 0) {
      OverwriteAt(header_, mark, "1");
      headerChanged = true;
    }
    headerChanged = headerChanged || statusChanged;

    // Writing.
    long st = DbsZugriff(appl_, inst_, data_, "Update", kLine, 0, 0, line_, lineIsn_);
    if (st != dbs::kOk) return dbError(kLine, st);
    SCString plannedOut = planned_;
    if (staffMode_) {
      plannedOut = plannedAsRead;
      OverwriteAt(plannedOut, flags + 1, "1");
      for (long f : {11, 91, 15, 62}) PutField(plannedOut, kFb, f, FieldText(fb_, kFb, f));
      PutField(plannedOut, kFb, 100, "PC200");
      if (!IsBlank(FieldText(fb_, kFb, 76))) PutField(plannedOut, kFb, 76, FieldText(fb_, kFb, 76));
    }
    st = DbsZugriff(appl_, inst_, data_, "Update", kFb, 0, 0, plannedOut, plannedIsn_);
    if (st != dbs::kOk) return dbError(kFb, st);
    const bool single = CharAt(rest_, 69) == '1';
    long isn = 0;
    if (single && !staffMode_) {
      SCString stored = fb_;
      st = DbsZugriff(appl_, inst_, data_, "Insert", kFb, 0, 1, stored, isn);
      if (st != dbs::kOk) return dbError(kFb, st);
    }
    bool staffRecord = !IsBlank(FieldText(fb_, kFb, 62));
    if (staffRecord && !staffMode_) {
      bool exists = false;
      const bool on = IniValueIsTrue("STKPST", "PC200-PS", exists) != 0;
      staffRecord = !exists || on;
    }
    if (staffRecord) {
      long seq = 0;
      if (single && !staffMode_) {
        seq = WholeNumber(FieldText(fb_, kFb, 5));
      } else if (long r = highestSequence(seq)) {
        return r;
      }
      SCString rec = fb_;
      PutField(rec, kFb, 5, format(static_cast<double>(seq + 1), kFb, 5));
      PutFieldIfDefined(rec, kFb, 84, SCString(CharAt(rest_, 64)));
      for (long f : {104, 105}) PutField(rec, kFb, f, SCString());
      copyText(rec, kFb, 102, staff_, rtype::RESSOURCE, 12);
      copyText(rec, kFb, 103, staff_, rtype::RESSOURCE, 13);
      st = DbsZugriff(appl_, inst_, data_, "Insert", kFb, 0, 1, rec, isn);
      if (st != dbs::kOk) return dbError(kFb, st);
    }
    if (headerChanged) {
      PutField(header_, kHead, 9, FieldText(fb_, kFb, 11));
      st = DbsZugriff(appl_, inst_, data_, "Update", kHead, 0, 0, header_, headerIsn_);
      if (st != dbs::kOk) return dbError(kHead, st);
    }
    if (statusChanged) {
      const SCString order = FieldText(planned_, kFb, 6);
      SCString zero = BlankRecord(kLine);
      copyKey(zero, kLine, 6, planned_, kFb, 6);
      PutField(zero, kLine, 7, format(0, kLine, 7));
      st = selectFirst(kLine, 1, 1, zero, isn, {6, 7});
      if (missing(st)) return fail(9, {"53", CodeText(st), TrimBlanks(order)});
      if (st != dbs::kOk) return dbError(kLine, st);
      PutField(zero, kLine, 2, FieldText(header_, kHead, 2));
      PutField(zero, kLine, 3, FieldText(header_, kHead, 3));
      PutField(zero, kLine, 4, FieldText(header_, kHead, 4));
      if ((st = DbsZugriff(appl_, inst_, data_, "Update", kLine, 0, 0, zero, isn)) != dbs::kOk)
        return dbError(kLine, st);
      SCString dispo = BlankRecord(rtype::DISPOSATZ);
      PutField(dispo, rtype::DISPOSATZ, 9, SCString(CharAt(bukennz_, 13)));
      PutField(dispo, rtype::DISPOSATZ, 11, format(Number(order), rtype::DISPOSATZ, 11));
      PutField(dispo, rtype::DISPOSATZ, 12, format(0, rtype::DISPOSATZ, 12));
      st = selectFirst(rtype::DISPOSATZ, 4, 1, dispo, isn, {9, 11, 12});
      if (missing(st)) return fail(9, {"23", CodeText(st), TrimBlanks(order)});
      if (st != dbs::kOk) return dbError(rtype::DISPOSATZ, st);
      if (FieldChar1IfDefined(header_, kHead, 2) != 'P') PutField(dispo, rtype::DISPOSATZ, 1, FieldText(header_, kHead, 2));
      PutField(dispo, rtype::DISPOSATZ, 2, FieldText(header_, kHead, 3));
      if ((st = DbsZugriff(appl_, inst_, data_, "Update", rtype::DISPOSATZ, 0, 0, dispo, isn)) != dbs::kOk)
        return dbError(rtype::DISPOSATZ, st);
    }
    ReleaseLocks(appl_, inst_, data_, {kLine, kFb, rtype::DISPOSATZ});
    ReleaseLocks(appl_, inst_, data_, {kHead, kLine});
    return 0;
  }

  // ---- follow-ups ----
  long followUps() {
    const bool done = FieldChar1IfDefined(line_, kLine, 2) == 'E';
    if (!staffMode_) {
      if (nextStatus_ > 0 && done)
        if (long r = nextOperation()) return r;
      if (IniValueIsTrue("STKPST", "PC200-1AG_Pos_AnteiligA") || IniValueIsTrue("STKPST", "PC200-1AG_Pos_AnteiligM"))
        if (long r = firstOperation()) return r;
    }
    ReleaseLocks(appl_, inst_, data_, {rtype::DISPOSATZ, kHead, kLine, kFb});
    return productPosting(done);
  }

  long nextOperation() {
    SCString rec = line_;
    ULONG isn = 0;
    const long a = static_cast<long>(appl_);
    ULONG st = DbsSelect(a, kLine, 0, 2, rec, isn);
    if (st != dbs::kOk) return fail(1, {"53", CodeText(static_cast<long>(st))});
    for (;;) {
      if (FieldText(rec, kLine, 1) != FieldText(line_, kLine, 1) || FieldText(rec, kLine, 6) != FieldText(line_, kLine, 6) ||
          FieldText(rec, kLine, 7).str() < FieldText(line_, kLine, 7).str())
        return 0;
      const long status = WholeNumber(MidPadded(FieldText(rec, kLine, 3), 1, 2));
      if (FieldChar1IfDefined(rec, kLine, 2) == ' ' && status >= 30) {
        if (status >= nextStatus_) return 0;
        st = DbsSelect(a, kLine, 1, 2, rec, isn);
        if (st != dbs::kOk) return fail(1, {"53", CodeText(static_cast<long>(st))});
        PutField(rec, kLine, 3, CodeText(nextStatus_));
        PutField(rec, kLine, 4, CodeText(nextStatus_));
        PutField(rec, kLine, 10, MidPadded(postingDate_, 3, 6));
        st = DbsUpdate(a, kLine, rec, isn, 0);
        if (st == dbs::kOk || st == 42 || st == 44) return 0;
        return fail(1, {"53", CodeText(static_cast<long>(st))});
      }
      st = DbsFetchNext(a, kLine, 0, 2, rec, isn);
      if (st == dbs::kEndOfIndex) return 0;
      if (st != dbs::kOk && st != dbs::kOutsideRange) return fail(1, {"53", CodeText(static_cast<long>(st))});
    }
  }

  long firstOperation() {
    SCString first = BlankRecord(kLine);
    PutField(first, kLine, 1, FieldText(line_, kLine, 1));
    PutField(first, kLine, 6, FieldText(line_, kLine, 6));
    long isn = 0;
    const long st = DbsZugriff(appl_, inst_, data_, "Select", kLine, 1, 2, first, isn);
    if (st == dbs::kNotFound) return 0;
    if (st != dbs::kOk && st != dbs::kNextDelivered) return fail(1, {"53", CodeText(st)});
    for (long f : {1, 6, 7})
      if (FieldText(first, kLine, f) != FieldText(line_, kLine, f)) return 0;
    SatzEntsperren(appl_, inst_, data_, kHead, 3, 0);
    const double planned = FieldNumber(first, kLine, 45);
    bearb_ = FieldText(fb_, kFb, 76);
    budat_ = postingDate_;
    fanr_ = FieldText(first, kLine, 6);
    agpos_ = WholeNumber(FieldText(first, kLine, 7));
    mkerl_ = terminated_ == "E" ? -1L : 0L;
    const double share = good_ == 0 ? 0 : planned == 0 ? 1 : good_ / planned;
    mengteil_ = share;
    mengteilM_ = share;
    if (IniValueIsTrue("PRDFBK", "MATERIAL_SOLL_MIT_AUSSCHUSS")) {
      if (planned != 0) mengteil_ = (good_ + scrap_) / planned;
      else mengteilM_ = 1.0;
    }
    const long r = RueckmeldeprogrammStarten(appl_, "200", "", "");
    if (r != 0) return fail(16, {CodeText(r), TrimBlanks(FieldText(planned_, kFb, 6))});
    fanr_ = "";
    return 0;
  }

  long productPosting(bool done) {
    long w = 0;
    inst_.GetIni(w, "STKPST", "PC200-ErzeugnisMitLAG");
    if (!(good_ > 0 && FieldText(header_, kHead, 29) == "1" && w != 0)) return 0;
    if (w < 2 && !done) return 0;
    const long a = static_cast<long>(appl_);
    SCString rec = line_;
    ULONG isn = 0;
    ULONG st = DbsSelect(a, kLine, 0, 2, rec, isn);
    if (st != dbs::kOk) return fail(1, {"53", CodeText(static_cast<long>(st))});
    st = DbsFetchNext(a, kLine, 0, 2, rec, isn);
    if (st != dbs::kOk && st != dbs::kEndOfIndex && st != dbs::kOutsideRange)
      return fail(1, {"53", CodeText(static_cast<long>(st))});
    if (st != dbs::kEndOfIndex && FieldText(rec, kLine, 1) == FieldText(line_, kLine, 1) &&
        FieldText(rec, kLine, 6) == FieldText(line_, kLine, 6))
      return 0;  // not the order's last operation
    const SCString orderShown = TrimBlanks(orderno_) + "/0";
    SCString zero = BlankRecord(kLine);
    PutField(zero, kLine, 6, FieldText(line_, kLine, 6));
    PutField(zero, kLine, 7, format(0, kLine, 7));
    long zeroIsn = 0;
    const long zst = selectFirst(kLine, 1, 0, zero, zeroIsn, {6, 7});
    if (missing(zst)) return fail(9, {"53", CodeText(zst), orderShown});
    if (zst != dbs::kOk) return fail(1, {"53", CodeText(zst)});
    const double plannedOp = FieldNumber(line_, kLine, 45);
    const bool useTotal = done && w == 1;
    double q = useTotal ? FieldNumber(line_, kLine, 46) : good_;
    if (plannedOp > 0) q = FieldNumber(zero, kLine, 45) / plannedOp * q;
    const SCString quantity = format(q, kLine, 46);
    fanr_ = "vonPC200nachPC18x";
    const long r = RueckmeldeprogrammStarten(appl_, done ? "181" : "182", quantity, header_);
    if (r != 0) return fail(16, {CodeText(r), orderShown});
    ReleaseLocks(appl_, inst_, data_, {kHead, kLine});
    return 0;
  }

  // ---- helpers ----
  static bool missing(long st) { return st == dbs::kNextDelivered || st == dbs::kNotFound; }
  SCString format(double v, long rt, long field) { return FeldwertFormatieren(appl_, inst_, data_, v, rt, field, "", ""); }
  void putNumber(SCString& rec, long field, double v) { PutField(rec, kFb, field, format(v, kFb, field)); }
  void putLineNumber(long field, double v) { PutField(line_, kLine, field, format(v, kLine, field)); }
  void putStatus(SCString& rec, const char* pair) {
    PutField(rec, kLine, 3, pair);
    PutField(rec, kLine, 4, pair);
  }
  void putHeaderStatus(const char* pair) {
    PutField(header_, kHead, 3, pair);
    PutField(header_, kHead, 4, pair);
  }
  // A key field taken over by its value (numeric) or text.
  void copyKey(SCString& to, long toRt, long toField, const SCString& from, long fromRt, long fromField) {
    const SCString v = FieldText(from, fromRt, fromField);
    PutField(to, toRt, toField, IsNumericField(toRt, toField) ? format(Number(v), toRt, toField) : v);
  }
  void copyText(SCString& to, long toRt, long toField, const SCString& from, long fromRt, long fromField) {
    const SCString v = FieldTextIfDefined(from, fromRt, fromField);
    PutFieldIfDefined(to, toRt, toField, IsNumericField(fromRt, fromField) ? TrimBlanks(v) : v);
  }
  long selectFirst(long rt, long index, long lock, SCString& rec, long& isn, std::initializer_list<long> same) {
    return SelectByLeadingKey(appl_, inst_, data_, rt, lock, index, rec, isn, same);
  }
  long fail(long result, std::vector<SCString> p) {
    p.resize(5);
    for (size_t i = 0; i < 5; ++i) p_[i] = p[i];
    return result;
  }
  long dbError(long rt, long st) { return fail(1, {CodeText(rt), CodeText(st)}); }

  unsigned long appl_;
  HookRtInstance& inst_;
  HookRtDataMWI& data_;
  SCGlbVarSTRING bearb_, budat_, fanr_;
  SCGlbVarLONG agpos_, mkerl_;
  SCGlbVarDOUBLE mengteil_, mengteilM_;
  SCString rest_, bukennz_, user_, postingDate_;
  SCString code_, orderno_, feedbackNo_, moptype_, mopno_, terminated_, scrapCase_, declaration_, userShown_;
  SCString staffNo_, transition_, interruption_, interruptionCase_, description_, salary_, hydraPosition_;
  std::vector<SCString> dates_;
  bool staffMode_ = false, hydra_ = false, finishedAllowed_ = false;
  long nextStatus_ = 0;
  double exectime_ = 0, preptime_ = 0, good_ = 0, scrap_ = 0;
  SCString planned_, line_, header_, resource_, staff_, staffKey_, fb_;
  long plannedIsn_ = 0, lineIsn_ = 0, headerIsn_ = 0;
  SCString p_[5];
};

}  // namespace

long LMEarbgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString) {
  return OperationFeedback(appl, inst, data).Run();
}
