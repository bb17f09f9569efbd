// The shop-floor feedback postings of production orders: script functions a
// terminal script calls while a stock-posting document is pending in
// GV_STKPST_xmldata. What they share: the result globals, reading the
// document's attributes, the result protocol (errorcode text, general error
// on the script instance) and the release of record locks. Internal to
// HOOKFN; the postings are reached through the script-function table.
#pragma once
#include <initializer_list>

#include "hookfn/hookfn.h"
#include "runlib/globals.h"

class HookRt_xml_dom_impl;

namespace hookfn::feedback {

// The four result globals of a posting, bound process-wide for one call.
struct ResultGlobals {
  ResultGlobals();
  SCGlbVarSTRING xmldata, errorcode, errortext, refcode;
};

// The pending stock-posting document: attributes are taken from their first
// occurrence anywhere in it ("//@name"), trailing blanks removed; a missing
// or empty attribute, and every attribute of a document that cannot be
// read, is the empty text.
class PostingDocument {
 public:
  explicit PostingDocument(const SCString& xml);
  ~PostingDocument();
  PostingDocument(const PostingDocument&) = delete;
  PostingDocument& operator=(const PostingDocument&) = delete;
  SCString Attr(const char* name);
  // Releases the document once every attribute is read.
  void Close();

 private:
  HookRt_xml_dom_impl* dom_;
};

// Releases every lock of appl on each record type (SatzEntsperren mode 3).
void ReleaseLocks(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, std::initializer_list<long> types);

// A general error on the script instance with up to five parameter texts.
void GeneralError(HookRtInstance& inst, long code, const char* area, const SCString& p1 = "",
                  const SCString& p2 = "", const SCString& p3 = "", const SCString& p4 = "",
                  const SCString& p5 = "");

// A select by key (DbsZugriff) whose key leaves a later part blank: the
// record delivered next (status 10) counts as found (0) when it has the
// key's fields `same`.
long SelectByLeadingKey(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long rt, long lock, long index,
                        SCString& rec, long& isn, std::initializer_list<long> same);

// Decimal text of a result code.
SCString CodeText(long code);

}  // namespace hookfn::feedback

// ---- Services of the feedback postings ----
// GV_STKPST_errorcode := "0"; releases appl's locks on record types 40, 53
// and 23. The three numbers are not used.
void FaSaetzeEntsperren(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long a, long b, long c);
// Adds field (srcRt, srcField) of source to field (rt, field) of target and
// writes the sum in the target field's format (a format error is not shown).
// Always 0.
long FeldwertAddieren(unsigned long appl, SCString& target, long rt, long field, SCString source, long srcRt,
                      long srcField);
// Starts the production feedback program (start text "574") and waits for
// its end. For a code other than "200" it first puts a one-posting document
// of the order's product (header = production-order header) into
// GV_STKPST_xmldata. 0 started and ended (also when it never showed up),
// 1 no start callback, 2 start refused.
long RueckmeldeprogrammStarten(unsigned long appl, const SCString& code, const SCString& quantity,
                               const SCString& header);
// With [PRDFBK] SollNurRuesten on and an operation of set-up time only:
// mode 1 moves the execution times of a feedback record (record type 65)
// to its set-up fields, mode 2 the actual execution time of an operation
// line (53) to its set-up field.
void AusfuehrungAlsRuesten(unsigned long appl, SCString& record, const SCString& line, long mode);

// ---- The posting functions (script ids 190, 192, 193, 194, 198) ----
long UpdateFaAusLS(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString unused);
long UpdateFaStatLS(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString unused);
long LMEZkoArbgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString unused);
long LMEarbgang(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString unused);
long LMENeuAGinFA(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString unused);
