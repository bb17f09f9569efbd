// Stand-in for the outside stock-posting program STKPST. A module hands it
// the stock-posting document in GV_STKPST_xmldata (root "data", one element
// per posting, the posting as attributes) and starts it by start string; the
// stand-in records every posting (capture kind "posting", data = the
// attributes) and answers in GV_STKPST_errorcode, GV_STKPST_errortext and
// GV_STKPST_refcode. What it answers comes from the input script ("stkpst
// CODE [TEXT] [ref REF]" / "stkpst ignore") or from rt::QueueStkpstAnswer;
// without either it reports success with a running reference number (the
// capture's "@attributes" lists the attribute names in document order). A
// scripted error code posts nothing (capture kind "stkpst").
// A document that cannot be read is answered with error code 1 and a text
// naming the problem; nothing of it is recorded as posted.
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <atomic>

#include "../textutil.h"
#include "runlib/company.h"
#include "runlib/globals.h"
#include "runlib/script.h"
#include "runlib/svc.h"

namespace rt {
bool TakeQueuedStkpstAnswer(StkpstAnswer& a);  // boxes.cpp
}

namespace {

std::atomic<long> gRefCounter{0};

std::string xmlText(const xmlChar* s) { return s ? rt::Utf8ToCp850(reinterpret_cast<const char*>(s)) : ""; }

void answer(long code, const std::string& text, const std::string& ref) {
  SCGlbVar::SetText("GV_STKPST_errorcode", 0, SCString(std::to_string(code)));
  SCGlbVar::SetText("GV_STKPST_errortext", 0, SCString(text));
  SCGlbVar::SetText("GV_STKPST_refcode", 0, SCString(ref));
}

// Reads the postings of the document; false with why when it cannot be read.
bool readPostings(const std::string& doc, std::vector<std::map<std::string, std::string>>& postings,
                  std::string& why) {
  if (doc.find_first_not_of(" \t\r\n") == std::string::npos) {
    why = "kein Buchungsdokument uebergeben";
    return false;
  }
  xmlDocPtr d = xmlReadMemory(doc.data(), static_cast<int>(doc.size()), "stkpst.xml", nullptr,
                              XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  if (!d) {
    const xmlError* e = xmlGetLastError();
    why = "Buchungsdokument nicht lesbar";
    if (e && e->message) {
      std::string m = e->message;
      while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
      why += " (" + m + ", Zeile " + std::to_string(e->line) + ")";
    }
    return false;
  }
  xmlNodePtr root = xmlDocGetRootElement(d);
  if (!root || rt::text::Lower(reinterpret_cast<const char*>(root->name)) != "data") {
    why = std::string("Buchungsdokument ohne Wurzel \"data\"") +
          (root ? std::string(" (Wurzel \"") + reinterpret_cast<const char*>(root->name) + "\")" : "");
    xmlFreeDoc(d);
    return false;
  }
  for (xmlNodePtr n = root->children; n; n = n->next) {
    if (n->type != XML_ELEMENT_NODE) continue;
    std::map<std::string, std::string> p;
    std::string order;
    for (xmlAttrPtr a = n->properties; a; a = a->next) {
      xmlChar* v = xmlNodeListGetString(d, a->children, 1);
      p[reinterpret_cast<const char*>(a->name)] = xmlText(v);
      order += (order.empty() ? "" : ",") + std::string(reinterpret_cast<const char*>(a->name));
      xmlFree(v);
    }
    p["@attributes"] = order;
    postings.push_back(std::move(p));
  }
  xmlFreeDoc(d);
  return true;
}

int runStkpst(long appl) {
  rt::Application& app = rt::ApplGet(appl);
  std::string start = app.startString;
  // The answer the test or the user gave for this run.
  rt::StkpstAnswer ans;
  bool scripted = false;
  if (const rt::ScriptStep* st = rt::ScriptOf(appl).Take(rt::ScriptStep::Kind::Stkpst)) {
    scripted = true;
    ans.ignore = st->none;
    ans.errorcode = st->code;
    ans.errortext = st->text;
    ans.refcode = st->ref;
  } else {
    scripted = rt::TakeQueuedStkpstAnswer(ans);
  }
  if (ans.ignore) {
    app.company->Capture({"stkpst", appl, "document not taken (scripted)", {{"start", start}}});
    return 0;
  }
  std::string doc = SCGlbVar::GetText("GV_STKPST_xmldata", 0).str();
  std::vector<std::map<std::string, std::string>> postings;
  std::string why;
  if (!readPostings(doc, postings, why)) {
    answer(1, "STKPST: " + why, "");
    app.company->Capture({"stkpst", appl, "STKPST: " + why, {{"start", start}, {"errorcode", "1"}}});
    return 0;
  }
  long code = scripted ? ans.errorcode : 0;
  if (code != 0) {
    // A refused document posts nothing.
    std::string text = "STKPST error " + std::to_string(code) + (ans.errortext.empty() ? "" : ": " + ans.errortext);
    app.company->Capture({"stkpst", appl, text,
                          {{"start", start}, {"errorcode", std::to_string(code)},
                           {"postings", std::to_string(postings.size())}}});
    answer(code, ans.errortext, ans.refcode);
    return 0;
  }
  std::string ref = ans.refcode.empty() ? std::to_string(++gRefCounter) : ans.refcode;
  for (auto& p : postings) {
    std::string text = p["postingcode"] + " " + p["itemno"] + " " + p["bookquantity"];
    p["start"] = start;
    p["refcode"] = ref;
    app.company->Capture({"posting", appl, text, p});
  }
  answer(0, scripted ? ans.errortext : "", ref);
  return 0;
}

struct Registration {
  Registration() { rt::RegisterStandIn("STKPST", runStkpst); }
} gRegistration;

}  // namespace
