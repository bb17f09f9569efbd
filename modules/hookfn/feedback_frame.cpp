// What the shop-floor feedback postings share: result globals, the pending
// stock-posting document, general errors and lock release; the services
// they call (lock release of an order, field addition, the start of the
// production feedback program, execution reported as set-up) and the routes
// of the postings.
#include <string>

#include "feedback.h"
#include "frame/fields.h"
#include "hooks/xml_dom.h"
#include "internal.h"
#include "runlib/dd.h"
#include "runlib/ini.h"
#include "runlib/osi.h"
#include "runlib/appl.h"
#include "runlib/gui.h"
#include "winlib/winlib.h"

using namespace frame::fields;

namespace hookfn::feedback {

ResultGlobals::ResultGlobals() {
  xmldata.Use("GV_STKPST_xmldata", 0);
  errorcode.Use("GV_STKPST_errorcode", 0);
  errortext.Use("GV_STKPST_errortext", 0);
  refcode.Use("GV_STKPST_refcode", 0);
}

PostingDocument::PostingDocument(const SCString& xml) : dom_(new HookRt_xml_dom_impl) {
  dom_->Init();
  dom_->LoadXml(xml.c_str());
}

PostingDocument::~PostingDocument() {
  dom_->UnInit();
  delete dom_;
}

SCString PostingDocument::Attr(const char* name) {
  const std::string xpath = std::string("//@") + name;
  const char* v = nullptr;
  try {
    v = dom_->GetValueByXPath(xpath.c_str());
  } catch (const std::exception&) {
    v = nullptr;  // no document: every attribute reads empty
  }
  return v ? SCString(v) : SCString();
}

void PostingDocument::Close() { dom_->UnInit(); }

void ReleaseLocks(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, std::initializer_list<long> types) {
  for (long rt : types) SatzEntsperren(appl, inst, data, rt, 3, 0);
}

void GeneralError(HookRtInstance& inst, long code, const char* area, const SCString& p1, const SCString& p2,
                  const SCString& p3, const SCString& p4, const SCString& p5) {
  // Unused parameters are passed empty, not left out: the error record keeps
  // a left-out parameter of an earlier error.
  inst.SetGeneralError(code, area, p1.c_str(), p2.c_str(), p3.c_str(), p4.c_str(), p5.c_str());
}

long SelectByLeadingKey(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long rt, long lock, long index,
                        SCString& rec, long& isn, std::initializer_list<long> same) {
  const SCString wanted = rec;
  long st = DbsZugriff(appl, inst, data, "Select", rt, lock, index, rec, isn);
  if (st == dbs::kNextDelivered) {
    bool match = true;
    for (long f : same) match = match && FieldText(rec, rt, f) == FieldText(wanted, rt, f);
    if (match) st = dbs::kOk;
  }
  return st;
}

SCString CodeText(long code) { return SCString(std::to_string(code)); }

}  // namespace hookfn::feedback

using namespace hookfn::feedback;

void FaSaetzeEntsperren(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long, long, long) {
  SCGlbVarSTRING code;
  code.Use("GV_STKPST_errorcode", 0);
  code = "0";
  ReleaseLocks(appl, inst, data, {rtype::FAKOPF, rtype::FAZEILE, rtype::DISPOSATZ});
}

long FeldwertAddieren(unsigned long appl, SCString& target, long rt, long field, SCString source, long srcRt,
                      long srcField) {
  // A fresh instance and data object: the message switch is off, so a sum
  // that does not fit is written as the formatter gives it, without a box.
  HookRtInstance inst;
  HookRtDataMWI data(7201);
  const double sum = Number(MidPadded(target, DDp(rt, field), DDl(rt, field))) +
                     Number(MidPadded(source, DDp(srcRt, srcField), DDl(srcRt, srcField)));
  OverwriteAtGrowing(target, DDp(rt, field), FeldwertFormatieren(appl, inst, data, sum, rt, field, "", ""));
  return 0;
}

namespace {

// GV_termin (YYYYMMDD) as DD.MM.YYYY.
SCString terminAsDeclarationDate(unsigned long appl) {
  SCString t;
  GVterminLesen(appl, t);
  return MidPadded(t, 7, 2) + "." + MidPadded(t, 5, 2) + "." + MidPadded(t, 1, 4);
}

// The one-posting document of the order's product for PRDFBK.
SCString productDocument(unsigned long appl, const SCString& code, const SCString& quantity, const SCString& header) {
  SCString lpcv;
  IniQueryValue("STKPST", "PC200-ErzeugnisMitLAG-LPCV", lpcv);
  const bool stockPlaces = WholeNumber(lpcv) == 2;
  HookRt_xml_dom_impl dom;
  dom.Init();
  dom.CreateProcessingInstruction("xml", "version='1.0' encoding='UTF-8'");
  dom.AppendNodeToDoc("data");
  dom.AppendNode("row");
  auto h = [&](long field) { return TrimBlanks(FieldTextIfDefined(header, rtype::FAKOPF, field)); };
  dom.SetAttribute("postingcode", code.c_str());
  dom.SetAttribute("orderno", FieldTextIfDefined(header, rtype::FAKOPF, 1).c_str());
  dom.SetAttribute("itemno", h(18).c_str());
  dom.SetAttribute("fromstoreid", h(60).c_str());
  dom.SetAttribute("orderrowid", h(24).c_str());
  if (stockPlaces) {
    SCString stock = BlankRecord(rtype::LAGERSATZ);
    PutFieldIfDefined(stock, rtype::LAGERSATZ, 3, FieldTextIfDefined(header, rtype::FAKOPF, 18));
    PutFieldIfDefined(stock, rtype::LAGERSATZ, 4, FieldTextIfDefined(header, rtype::FAKOPF, 60));
    ULONG isn = 0;
    const bool found = DbsSelect(static_cast<long>(appl), rtype::LAGERSATZ, 0, 1, stock, isn) == dbs::kOk;
    dom.SetAttribute("batchno", FieldTextIfDefined(header, rtype::FAKOPF, 1).c_str());
    dom.SetAttribute("fromstockplace",
                     found ? TrimBlanks(FieldTextIfDefined(stock, rtype::LAGERSATZ, 52)).c_str() : "");
    if (!found) dom.SetAttribute("batchno", "");
  } else {
    dom.SetAttribute("fromstockplace", "");
    dom.SetAttribute("batchno", "");
  }
  dom.SetAttribute("serialno", "");
  dom.SetAttribute("bookquantity", quantity.c_str());
  dom.SetAttribute("quantityunit", "");
  dom.SetAttribute("declarationdate", terminAsDeclarationDate(appl).c_str());
  dom.SetAttribute("price", "");
  const char* xml = dom.GetDocuAsXML();
  SCString text = xml ? SCString(xml) : SCString();
  dom.UnInit();
  return text;
}

}  // namespace

long RueckmeldeprogrammStarten(unsigned long appl, const SCString& code, const SCString& quantity,
                               const SCString& header) {
  GwCore* frameObject = GuiFrameQueryFrameObject(GuiApplQueryFrame(0));
  GwCallbackFn start = gw_def_mgr->function("CBsExecModProc");
  if (!start) return 1;
  if (code != "200") {
    SCGlbVarSTRING xmldata;
    xmldata.Use("GV_STKPST_xmldata", 0);
    xmldata = productDocument(appl, code, quantity, header);
  }
  GwUDStr startText(GwString("574"));
  if (start(frameObject, nullptr, startText) == 0) {
    OsiBeep();
    return 2;
  }
  if (frameObject) frameObject->process_pending_events();
  long found = -1;
  for (int pass = 0; pass < 1000 && found < 0; ++pass) {
    for (long h = PgiQueryNextValidAppl(0); h != -1; h = PgiQueryNextValidAppl(h)) {
      if (!SCGlbVar::Exists("GV_appldata", h)) continue;
      if (UpperAscii(TrimBlanks(SCGlbVar::GetText("GV_appldata", h))) == "574") {
        found = h;
        break;
      }
    }
    if (found < 0 && frameObject) frameObject->process_pending_events();
  }
  if (found >= 0)
    while (SCGlbVar::Exists("GV_appldata", found))
      if (frameObject) frameObject->process_next_event();
  return 0;
}

void AusfuehrungAlsRuesten(unsigned long appl, SCString& record, const SCString& line, long mode) {
  if (!IniValueIsTrue("PRDFBK", "SollNurRuesten")) return;
  const double setup = FieldNumberIfDefined(line, rtype::FAZEILE, 64);
  if (!(setup > 0 && FieldNumberIfDefined(line, rtype::FAZEILE, 65) == 0 &&
        FieldNumberIfDefined(line, rtype::FAZEILE, 66) == 0))
    return;
  HookRtInstance inst;
  HookRtDataMWI data(7201);
  auto move = [&](long rt, long to, long from) {
    PutFieldIfDefined(record, rt, to,
                      FeldwertFormatieren(appl, inst, data, FieldNumberIfDefined(record, rt, from), rt, to, "", ""));
  };
  if (mode == 1) {
    const long rt = rtype::RUECKMELDUNG;
    move(rt, 38, 46);
    move(rt, 39, 47);
    move(rt, 36, 38);
    move(rt, 37, 39);
    for (long f = 40; f <= 45; ++f) PutFieldIfDefined(record, rt, f, FieldTextIfDefined(record, rt, f + 8));
    for (long f = 46; f <= 53; ++f) PutFieldIfDefined(record, rt, f, SCString());
  } else if (mode == 2) {
    move(rtype::FAZEILE, 75, 77);
  }
}

namespace {

long UpdateFaAusLSRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return UpdateFaAusLS(appl, inst, data, s[0]);
}
long LMEarbgangRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return LMEarbgang(appl, inst, data, s[0]);
}
long LMENeuAGinFARoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*, SCString* s) {
  return LMENeuAGinFA(appl, inst, data, s[0]);
}
long LMEZkoArbgangRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*,
                        SCString* s) {
  return LMEZkoArbgang(appl, inst, data, s[0]);
}
long UpdateFaStatLSRoute(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, long*, double*,
                         SCString* s) {
  return UpdateFaStatLS(appl, inst, data, s[0]);
}

}  // namespace

std::span<const hookfn::RouteEntry> hookfn::FeedbackRoutes() {
  static constexpr RouteEntry kRoutes[] = {
      {"UpdateFaAusLS", &UpdateFaAusLSRoute},
      {"UpdateFaStatLS", &UpdateFaStatLSRoute},
      {"LMEarbgang", &LMEarbgangRoute},
      {"LMEZkoArbgang", &LMEZkoArbgangRoute},
      {"LMENeuAGinFA", &LMENeuAGinFARoute},
  };
  return kRoutes;
}
