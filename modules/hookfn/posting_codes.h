// The posting-code functions of the shop floor: one script function per
// posting code, each reading one stock-posting document from
// GV_STKPST_xmldata, changing the records it names and answering through its
// result, the result globals and a general error on the script instance.
// What they share (the run's frame, key formatting, INI field numbers) is
// declared here; the functions themselves are reached through the
// script-function table only.
#pragma once
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

#include "feedback.h"
#include "hookfn/hookfn.h"

namespace hookfn::postings {

// One run of a posting-code function: binds the result globals, reads the
// named attributes of the pending document (first occurrence, trailing
// blanks removed), releases the document and clears GV_STKPST_refcode and
// GV_STKPST_errortext. GV_STKPST_errorcode keeps the caller's value.
class Run {
 public:
  Run(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, std::initializer_list<const char*> attrs,
      bool keepDocument = false);
  ~Run();
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  // The document of a run that keeps it (null once closed).
  feedback::PostingDocument* Document() { return doc_.get(); }
  // Releases the document and clears GV_STKPST_refcode and
  // GV_STKPST_errortext (a run that keeps its document does this itself).
  void CloseDocument();

  // The attribute as read ("" when the document lacks it).
  SCString Attr(const char* name) const;
  // Writes code as decimal text into GV_STKPST_errorcode, records the
  // general error with area and parameters, and returns code.
  long Fail(long code, const char* area, const SCString& p1 = "", const SCString& p2 = "", const SCString& p3 = "",
            const SCString& p4 = "", const SCString& p5 = "");
  // GV_STKPST_errorcode := text.
  void SetErrorCode(const SCString& text);
  // The number of text in the format of (rt, field), exactly the field's
  // length (FeldwertFormatieren without message key).
  SCString Key(const SCString& text, long rt, long field);
  // DbsZugriff with this run's handles.
  long Access(const char* op, long rt, long lock, long index, SCString& rec, long& isn);
  void Release(std::initializer_list<long> types);

  unsigned long appl;
  HookRtInstance& inst;
  HookRtDataMWI& data;
  feedback::ResultGlobals globals;

 private:
  std::map<std::string, SCString> attrs_;
  std::unique_ptr<feedback::PostingDocument> doc_;
};

// The storage form of v in the format of (rt, field) (SvcFormatValue,
// rounding mode 1), its rightmost field-length characters; the service's
// status is not looked at.
SCString FormatField(unsigned long appl, double v, long rt, long field);
// A whole number from section STKPST (missing or not numeric: 0).
long IniWhole(const char* key);
// The text of a key of section STKPST ("" when missing).
SCString IniText(const char* section, const char* key);
// A sub-position of a disposition-like key: trimmed and right-aligned to the
// field's length (a longer one stays whole).
SCString RightAligned(const SCString& text, long rt, long field);
// Field exists with a length of at least 1 (DDl four-argument form).
bool FieldExists(long rt, long field);
// Blanks the field, then writes text from its first position.
void WriteBlanked(SCString& rec, long rt, long field, const SCString& text);

}  // namespace hookfn::postings

// ---- The posting-code functions (script ids as their rows give them) ----
long LME_PC203(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString unused);
long LMEPC916(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString unused);
long LMEzuo920(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString unused);
long LME_PC188(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString unused);
long LME_PC905(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString unused);
long LME_PC917(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString unused);

// ---- Network dates (230 to 233) and the main record 166 (950 to 954) ----
long LME_PC230(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString unused);
long LME_PC231(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString unused);
long LME_PC232(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString unused);
long LME_PC950(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString unused);
long LME_PC953(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString unused);
long LME_PC954(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString unused);

// ---- Component batches per product serial number (189, script id 200) ----
long LME_CST_R(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString unused);

// ---- Field update (918, also reached as 919) ----
long LME_PC918(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString unused);

// ---- Customer and supplier import from an outside SQL database (922) ----
long LME_PC922(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString unused);

// ---- Part creation from an outside source row (921) ----
long LME_PC921(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString unused);
// The next number of the number range (record type 1) with this key, as
// its template shows it. 0 (also for an empty key) or 1 when the range
// cannot be read or locked.
long holeNummerAusNummernkreis(const SCString& key, unsigned long appl, SCString& number);

// ---- Time and quantity declarations (codes 213 to 218) ----
long LME_PC213(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString unused);
long LME_PC214(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString unused);
long LME_PC215(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString unused);
long LME_PC216(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString unused);

namespace hookfn::postings {

// The operations of a declaration; each reports its own failures (area
// "FAG") and returns the code the declaration passes on.
// Finds and locks the operation (65), its line (53) and header (40); reads
// the work centre and the person's staff resource (9).
long pruefeArbeitsgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString orderno,
                       SCString posno, SCString moptype, SCString mopno, SCString staff, SCString& workCentre,
                       SCString& staffResource, SCString& header, SCString& line, SCString& operation,
                       long& operationIsn, long& lineIsn, long& headerIsn);
// Start (end 0): no running entry of the person on the line; end (1): the
// person's entry of that kind, read again with lock. 1 when refused.
long pruefeLaufsatz(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long end, SCString staff,
                    SCString kind, SCString line, SCString& entry, long& entryIsn);
// A new feedback record of the operation with the next sequence number.
long bildeRueckmeldesatz(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString date,
                         SCString clerk, SCString name, SCString workCentre, SCString line, SCString operation,
                         SCString& feedback);
// Copies the attributes that the keys "PC<code>-copy-<attribute>" of
// section STKPST name into fields of record. Always 1.
long kopiereXmlAttribute(feedback::PostingDocument& doc, SCString code, long rt, SCString& record);
// Updates line and operation, inserts the feedback record and, for a named
// person, its personnel copy.
long schreibeRueckmeldung(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long lineIsn,
                          long operationIsn, SCString psKey, SCString staffResource, SCString line,
                          SCString& operation, SCString& feedback);
// Working time (work centre's calendar) and elapsed time (24-hour day) of
// an end declaration of kind 1 execution, 2 set-up, 3 interruption.
long berechneBuchungszeiten(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long kind,
                            SCString entry, SCString workCentre, SCString line, SCString& feedback);
long aktualisiereArbeitsgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long completed,
                             SCString name, SCString workCentre, SCString feedback, SCString& operation);
long aktualisiereFAZeile(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long completed,
                         SCString date, SCString feedback, SCString operation, SCString workCentre, SCString& line);
long aktualisiereFAKopf(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long headerIsn,
                        SCString line, SCString feedback, SCString operation, SCString& header);

}  // namespace hookfn::postings
