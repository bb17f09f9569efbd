// Stand-in for the production feedback program PRDFBK (start code "574")
// until the module itself exists. The shop-floor feedback postings start it
// and wait for its end; it takes what they hand over (the GV_PC200_*
// globals, or a stock-posting document of posting code 181/182 in
// GV_STKPST_xmldata) and records it (capture kind "prdfbk"), posting
// nothing.
#include "runlib/company.h"
#include "runlib/globals.h"

namespace {

int runPrdfbk(long appl) {
  rt::Application& app = rt::ApplGet(appl);
  std::map<std::string, std::string> d;
  for (const char* g : {"GV_PC200_Bearb", "GV_PC200_Budat", "GV_PC200_FANr", "GV_PC200_AGPos", "GV_PC200_MKerl",
                        "GV_PC200_Mengteil", "GV_PC200_MengteilM", "GV_STKPST_xmldata"})
    d[g] = SCGlbVar::GetText(g, 0).str();
  d["start"] = app.startString;
  app.company->Capture({"prdfbk", appl, "PRDFBK " + d["GV_PC200_FANr"], d});
  return 0;
}

struct Registration {
  Registration() { rt::RegisterStandIn("PRDFBK", runPrdfbk); }
} gRegistration;

}  // namespace
