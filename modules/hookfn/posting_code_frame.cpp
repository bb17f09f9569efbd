// The frame every posting-code function runs in: the result globals, the
// attributes of the pending stock-posting document, the failure protocol
// (errorcode text and general error), key formatting and the INI field
// numbers; and the route table of the posting codes.
#include <string>

#include "frame/fields.h"
#include "internal.h"
#include "posting_codes.h"
#include "runlib/dd.h"
#include "runlib/fmt.h"
#include "runlib/ini.h"

using namespace frame::fields;

namespace hookfn::postings {

Run::Run(unsigned long a, HookRtInstance& i, HookRtDataMWI& d, std::initializer_list<const char*> attrs,
         bool keepDocument)
    : appl(a), inst(i), data(d), doc_(std::make_unique<feedback::PostingDocument>(globals.xmldata.Get())) {
  for (const char* name : attrs) attrs_[name] = doc_->Attr(name);
  if (!keepDocument) CloseDocument();
}

Run::~Run() = default;

void Run::CloseDocument() {
  if (doc_) {
    doc_->Close();
    doc_.reset();
  }
  globals.refcode = "";
  globals.errortext = "";
}

SCString Run::Attr(const char* name) const {
  auto it = attrs_.find(name);
  return it == attrs_.end() ? SCString() : it->second;
}

long Run::Fail(long code, const char* area, const SCString& p1, const SCString& p2, const SCString& p3,
               const SCString& p4, const SCString& p5) {
  globals.errorcode = feedback::CodeText(code);
  feedback::GeneralError(inst, code, area, p1, p2, p3, p4, p5);
  return code;
}

void Run::SetErrorCode(const SCString& text) { globals.errorcode = text; }

SCString Run::Key(const SCString& text, long rt, long field) {
  return FeldwertFormatieren(appl, inst, data, Number(text), rt, field, "", "");
}

long Run::Access(const char* op, long rt, long lock, long index, SCString& rec, long& isn) {
  return DbsZugriff(appl, inst, data, op, rt, lock, index, rec, isn);
}

void Run::Release(std::initializer_list<long> types) { feedback::ReleaseLocks(appl, inst, data, types); }

SCString FormatField(unsigned long appl, double v, long rt, long field) {
  EASvcFormatValue rq;
  rq.appl = static_cast<long>(appl);
  rq.lModus = 1;
  rq.dWert = v;
  rq.sFormat = DDf(rt, field);
  rq.sErgebnis = SCString(22, ' ');
  SvcFormatValue(rq);
  return FitRight(rq.sErgebnis, DDl(rt, field));
}

long IniWhole(const char* key) { return WholeNumber(IniText("STKPST", key)); }

SCString IniText(const char* section, const char* key) {
  SCString v;
  if (IniQueryValue(section, key, v) != 0) return SCString();
  return v;
}

SCString RightAligned(const SCString& text, long rt, long field) {
  const SCString t = TrimBlanks(text);
  const long len = DDl(rt, field);
  return static_cast<long>(t.GetLength()) < len ? FitRight(t, len) : t;
}

bool FieldExists(long rt, long field) { return field > 0 && DDl(rt, field, 1, 0) >= 1; }

void WriteBlanked(SCString& rec, long rt, long field, const SCString& text) {
  PutField(rec, rt, field, text);  // left-aligned over blanks, cut to the field
}

}  // namespace hookfn::postings

namespace {

#define POSTING_ROUTE(fn)                                                                                   \
  long fn##Route(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) { \
    return fn(appl, inst, data, s[0]);                                                                      \
  }
POSTING_ROUTE(LME_PC203)
POSTING_ROUTE(LMEPC916)
POSTING_ROUTE(LMEzuo920)
POSTING_ROUTE(LME_PC188)
POSTING_ROUTE(LME_PC905)
POSTING_ROUTE(LME_PC917)
POSTING_ROUTE(LME_PC213)
POSTING_ROUTE(LME_PC214)
POSTING_ROUTE(LME_PC215)
POSTING_ROUTE(LME_PC216)
POSTING_ROUTE(LME_PC230)
POSTING_ROUTE(LME_PC231)
POSTING_ROUTE(LME_PC232)
POSTING_ROUTE(LME_PC950)
POSTING_ROUTE(LME_PC953)
POSTING_ROUTE(LME_PC954)
POSTING_ROUTE(LME_PC918)
POSTING_ROUTE(LME_PC922)
POSTING_ROUTE(LME_CST_R)
POSTING_ROUTE(LME_PC921)
#undef POSTING_ROUTE

}  // namespace

std::span<const hookfn::RouteEntry> hookfn::PostingCodeRoutes() {
  static constexpr RouteEntry kRoutes[] = {
      {"LME_PC203", &LME_PC203Route}, {"LMEPC916", &LMEPC916Route},   {"LMEzuo920", &LMEzuo920Route},
      {"LME_PC188", &LME_PC188Route}, {"LME_PC905", &LME_PC905Route}, {"LME_PC917", &LME_PC917Route},
      {"LME_PC213", &LME_PC213Route}, {"LME_PC214", &LME_PC214Route}, {"LME_PC215", &LME_PC215Route},
      {"LME_PC216", &LME_PC216Route}, {"LME_PC230", &LME_PC230Route}, {"LME_PC231", &LME_PC231Route},
      {"LME_PC232", &LME_PC232Route}, {"LME_PC950", &LME_PC950Route}, {"LME_PC953", &LME_PC953Route},
      {"LME_PC954", &LME_PC954Route}, {"LME_PC918", &LME_PC918Route},
      {"LME_PC922", &LME_PC922Route}, {"LME_CST_R", &LME_CST_RRoute},
      {"LME_PC921", &LME_PC921Route},
  };
  return kRoutes;
}
