// Time and quantity declarations of persons on operations (posting codes
// 213 to 218): a start opens a running entry (record type 77) and, unless
// switched off, posts the start as a feedback record; an end finds the
// running entry, completes a feedback record with the end, the working and
// elapsed times and the quantities, carries it into the operation, the order
// line and the header, and deletes the running entry. The posting of an
// end and the deletion of its running entry form one unit of work, so a
// repeated end never posts twice.
#include <string>

#include "frame/fields.h"
#include "posting_codes.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/ini.h"

using namespace frame::fields;
using namespace hookfn::postings;
namespace feedback = hookfn::feedback;

namespace {

// What sets one declaration code apart from the others.
struct Declaration {
  const char* code;
  bool end;
  const char* kind;         // "1" set-up, "2" execution, "3" interruption
  const char* dateAttr;     // the date attribute
  const char* dateName;     // its name in the refusal of an unusable date
  long startField;          // the kind's start stamp in the feedback record
  long endField;            // the kind's end stamp (end declarations)
  const char* ohneAmKey;
  long timeKind;            // berechneBuchungszeiten: 1 execution, 2 set-up, 3 interruption
};

constexpr Declaration kDeclarations[] = {
    {"213", false, "1", "startdateprep", "startdateprep", 40, 43, "PC213-OhneAM", 0},
    {"217", false, "3", "startdateinterruption", "startdateprep", 55, 58, "PC213-OhneAM", 0},
    {"215", false, "2", "startdateexec", "startdateexec", 48, 51, "PC215-OhneAM", 0},
    {"214", true, "1", "duedateprep", "duedateprep", 40, 43, "PC213-OhneAM", 2},
    // An interruption ends in 58; with OhneAM its start goes to the set-up start.
    {"218", true, "3", "duedateinterruption", "duedateprep", 40, 58, "PC213-OhneAM", 3},
    {"216", true, "2", "duedateexec", "duedateexec", 48, 51, "PC215-OhneAM", 1},
};

const Declaration* DeclarationOf(const SCString& code, const char* a, const char* b) {
  if (code != a && (b == nullptr || code != b)) return nullptr;
  for (const Declaration& d : kDeclarations)
    if (code == d.code) return &d;
  return nullptr;
}

// Date and time of a stamp over a date field and its time field.
void PutStamp(SCString& rec, long rt, long dateField, const SCString& date8, const SCString& time4) {
  OverwriteAt(rec, DDp(rt, dateField), FitLeft(date8, 8) + FitLeft(time4, 4));
}

long Declare(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, const char* acceptA,
             const char* acceptB, const char* dateAttrA, const char* dateAttrB) {
  const SCString sbkurz = GlobalText("GV_sbkurz");
  const SCString rest = GlobalText("GV_rest");
  Run run(appl, inst, data,
          {"postingcode", "orderno", "posno", "moptype", "mopno", "staffnumber", "declarationdate", "user1",
           "description", "interruptioncase", "terminated", "preptimeid", "bookquantity", "qtyscrapped",
           "qtyscrappedcase", dateAttrA, dateAttrB ? dateAttrB : dateAttrA},
          true);
  const SCString code = run.Attr("postingcode");
  const Declaration* d = DeclarationOf(code, acceptA, acceptB);
  long rc = 0;
  SCString entry;
  auto finish = [&](long result) {
    run.Release({rtype::FAKOPF, rtype::FAZEILE, rtype::RUECKMELDUNG});
    if (d && d->end) run.Release({rtype::OFFENEMELDUNG});
    return result;
  };
  if (d == nullptr || !d->end) run.CloseDocument();
  const SCString dateText = run.Attr(d ? d->dateAttr : dateAttrA);
  const bool completed = d && d->end && UpperAscii(run.Attr("terminated")) == "E";

  SCString postingDate;
  GVterminLesen(appl, postingDate);
  {
    SCString date, time;
    if (DatumZeitZerlegen(appl, run.Attr("declarationdate"), date, time)) postingDate = date;
  }
  if (d == nullptr) return finish(run.Fail(5, "FAG", code));
  if (CharAt(rest, 69) != '1') return finish(run.Fail(23, "FAG", code));
  SCString date, time;
  const long split = DatumZeitZerlegen(appl, dateText, date, time);
  const double dateNo = Number(TrimBlanks(date));
  if (!split || dateNo == 0 || dateNo == 99999999) return finish(run.Fail(24, "FAG", d->dateName));
  const SCString staff = TrimBlanks(run.Attr("staffnumber"));
  if (staff.IsEmpty()) return finish(run.Fail(24, "FAG", "staffnumber"));

  SCString workCentre, staffResource, header, line, operation;
  long opIsn = 0, lineIsn = 0, headerIsn = 0, entryIsn = 0;
  if ((rc = pruefeArbeitsgang(appl, inst, data, run.Attr("orderno"), run.Attr("posno"), run.Attr("moptype"),
                              run.Attr("mopno"), staff, workCentre, staffResource, header, line, operation, opIsn,
                              lineIsn, headerIsn)) != 0)
    return finish(rc);
  if ((rc = pruefeLaufsatz(appl, inst, data, d->end ? 1 : 0, staff, d->kind, line, entry, entryIsn)) != 0)
    return finish(rc);
  const SCString name = SCString("PC") + code;
  SCString fb;
  if ((rc = bildeRueckmeldesatz(appl, inst, data, postingDate, sbkurz, name, workCentre, line, operation, fb)) != 0)
    return finish(rc);

  const long rt = rtype::RUECKMELDUNG;
  const SCString entryDate = MidPadded(entry, DDp(rtype::OFFENEMELDUNG, 7), 8);
  const SCString entryTime = MidPadded(entry, DDp(rtype::OFFENEMELDUNG, 9), 4);
  if (d->end) PutStamp(fb, rt, 17, entryDate, entryTime);
  const bool prep = code == "214" || code == "218";
  const SCString preptime = TrimBlanks(run.Attr("preptimeid"));
  if (prep && !preptime.IsEmpty()) OverwriteAt(fb, DDp(rt, 97), preptime.Left(1));
  const SCString interruption = TrimBlanksRight(run.Attr("interruptioncase"));
  if (code != "215" && !interruption.IsEmpty()) OverwriteAt(fb, DDp(rt, 75), FitLeft(interruption, DDl(rt, 75)));
  if (!d->end) {
    PutStamp(fb, rt, 17, date, time);
    PutStamp(fb, rt, d->startField, date, time);
  } else {
    PutStamp(fb, rt, 20, date, time);
    PutStamp(fb, rt, d->endField, date, time);
  }
  OverwriteAt(fb, DDp(rt, 62), FitLeft(staff, DDl(rt, 62)));
  const SCString user1 = run.Attr("user1");
  if (!user1.IsEmpty()) OverwriteAt(fb, DDp(rt, 76), FitLeft(user1, DDl(rt, 76)));
  const SCString description = run.Attr("description");
  if (!description.IsEmpty()) {
    long field = 0;
    inst.GetIni(field, "STKPST", (name + "-FeldText").c_str());
    if (field > 0 && DDFeldVorhanden(rt, field)) OverwriteAt(fb, DDp(rt, field), FitLeft(description, DDl(rt, field)));
  }
  if (d->end) {
    kopiereXmlAttribute(*run.Document(), code, rt, fb);
    run.CloseDocument();
    if (code == "216") {
      const SCString scrapCase = run.Attr("qtyscrappedcase");
      if (!scrapCase.IsEmpty()) OverwriteAt(fb, DDp(rt, 74), FitLeft(scrapCase, DDl(rt, 74)));
    }
    if ((rc = berechneBuchungszeiten(appl, inst, data, d->timeKind, entry, workCentre, line, fb)) != 0)
      return finish(rc);
    if (IniValueIsTrue("STKPST", d->ohneAmKey)) {
      PutStamp(fb, rt, 17, entryDate, entryTime);
      PutStamp(fb, rt, d->startField, entryDate, entryTime);
    }
    if (code == "216") {
      PutField(fb, rt, 24, FeldwertFormatieren(appl, inst, data, Number(run.Attr("bookquantity")), rt, 24, "", ""));
      PutField(fb, rt, 25, FeldwertFormatieren(appl, inst, data, Number(run.Attr("qtyscrapped")), rt, 25, "", ""));
    }
  }
  rc = aktualisiereArbeitsgang(appl, inst, data, completed ? 1 : 0, name, workCentre, fb, operation);
  AusfuehrungAlsRuesten(appl, operation, line, 1);
  if (rc != 0) return finish(rc);
  if ((rc = aktualisiereFAZeile(appl, inst, data, completed ? 1 : 0, postingDate, fb, operation, workCentre, line)) != 0)
    return finish(rc);

  // From here on the declaration writes: all of it or nothing.
  dbs::UnitOfWork unit(static_cast<long>(appl));
  if (d->end || !IniValueIsTrue("STKPST", d->ohneAmKey)) {
    if ((rc = schreibeRueckmeldung(appl, inst, data, lineIsn, opIsn, name + "-PS", staffResource, line, operation,
                                   fb)) != 0)
      return finish(rc);
    if ((rc = aktualisiereFAKopf(appl, inst, data, headerIsn, line, fb, operation, header)) != 0) return finish(rc);
  }
  const long et = rtype::OFFENEMELDUNG;
  if (!d->end) {
    SCString e = BlankRecord(et);
    PutField(e, et, 1, d->kind);
    PutField(e, et, 2, FieldText(line, rtype::FAZEILE, 6));
    PutField(e, et, 3, FieldText(line, rtype::FAZEILE, 7));
    PutField(e, et, 4, FieldText(fb, rt, 62));
    PutField(e, et, 5, FieldText(fb, rt, 34).Left(2));
    PutField(e, et, 6, FieldText(fb, rt, 35));
    OverwriteAt(e, DDp(et, 7), MidPadded(fb, DDp(rt, d->startField), 8));
    OverwriteAt(e, DDp(et, 9), MidPadded(fb, DDp(rt, d->startField) + 8, 4));
    long isn = 0;
    const long st = run.Access("Insert", et, 0, 1, e, isn);
    if (st != dbs::kOk) return finish(run.Fail(1, "FAG", "77", feedback::CodeText(st)));
  } else {
    SCString e = entry;
    const ULONG st = DbsDelete(static_cast<long>(appl), et, e, static_cast<ULONG>(entryIsn));
    if (st == dbs::kGone || st == 30) {
      unit.Commit();
      return finish(static_cast<long>(st));
    }
    if (st != dbs::kOk) return finish(run.Fail(1, "FAG", "77", feedback::CodeText(static_cast<long>(st))));
  }
  if (unit.Commit() != dbs::kOk) return finish(run.Fail(1, "FAG", "77", feedback::CodeText(dbs::kDatabaseError)));
  return finish(0);
}

}  // namespace

long LME_PC213(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString) {
  // 217 reads its date from startdateinterruption in place of startdateprep.
  return Declare(appl, inst, data, "213", "217", "startdateprep", "startdateinterruption");
}
long LME_PC214(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString) {
  return Declare(appl, inst, data, "214", "218", "duedateprep", "duedateinterruption");
}
long LME_PC215(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString) {
  return Declare(appl, inst, data, "215", nullptr, "startdateexec", nullptr);
}
long LME_PC216(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString) {
  return Declare(appl, inst, data, "216", nullptr, "duedateexec", nullptr);
}
