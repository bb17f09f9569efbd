// A posting handed to STKPST and the wait for its answer (see
// stkpst_start.h).
#include "hooks/stkpst_start.h"

#include "frame/fields.h"
#include "hooks/xml_dom.h"
#include "runlib/appl.h"
#include "runlib/globals.h"
#include "runlib/gui.h"
#include "runlib/pgi.h"
#include "winlib/winlib.h"

namespace hooks {

long StkpstBuchungStarten(long a, const SCString& start, const StkpstAttribute& attribute, bool mitRahmen) {
  SCString xml;
  {
    HookRt_xml_dom_impl doc;
    if (doc.Init() != 0) {
      SCString text =
          "Microsoft XML Parser ist auf diesem System nicht installiert. Wird von MDE-Schnittstelle benoetigt. Bitte "
          "installieren Sie die aktuelle Version des MSXML Parsers oder wenden Sie sich an den Systemadministrator";
      text.IsoToAsc();
      GuiMsgBox(text, 3, "Fehler", 0, nullptr, a, nullptr, nullptr, 1);
      return -1001;
    }
    doc.CreateProcessingInstruction("xml", "version='1.0' encoding='UTF-8'");
    doc.AppendNodeToDoc("data");
    doc.AppendNode("row");
    for (const auto& [name, wert] : attribute) {
      SCString v = wert;
      v.AscToIso();
      doc.SetAttribute(name, v);
    }
    const char* text = doc.GetDocuAsXML();
    xml = text ? text : "";
    doc.UnInit();
  }
  SCGlbVarSTRING xmldata, fehlertext, referenz;
  SCGlbVarLONG fehlercode;
  xmldata.Use("GV_STKPST_xmldata", 0);
  fehlercode.Use("GV_STKPST_errorcode", 0);
  fehlertext.Use("GV_STKPST_errortext", 0);
  referenz.Use("GV_STKPST_refcode", 0);

  long rahmen = 0;
  GuiApplQueryFrame(a, &rahmen);
  if (rahmen == 0 && mitRahmen) {
    const long rc = GuiStartAppl("MENROT", "ADUMMY", a, &rahmen, 8);
    if (rc != 0) {
      fehlercode = rc;
      return -1004;
    }
  }
  GwCore* objekt = GuiFrameQueryFrameObject(rahmen);
  if (objekt) objekt->process_pending_events();

  const SCString vorgabe = start + " konnte nicht gestartet werden";
  fehlercode = 0L;
  fehlertext = vorgabe;
  referenz = "";
  GwCallbackFn aufruf = gw_def_mgr.function("CBsCallModProc");
  if (!aufruf) return -1002;
  xmldata = xml;
  if (aufruf(objekt, nullptr, GwUDStr(GwString(start))) == 0) {
    xmldata = "";
    return -1003;
  }
  if (objekt) objekt->process_pending_events();
  const SCString gesucht = frame::fields::UpperCp850(start);
  long gefunden = 0;
  for (int durchlauf = 0; durchlauf < 1000 && gefunden == 0; ++durchlauf) {
    for (long h = PgiQueryNextValidAppl(0); h != -1 && gefunden == 0; h = PgiQueryNextValidAppl(h))
      if (frame::fields::UpperCp850(SCGlbVar::GetText("GV_appldata", h)) == gesucht) gefunden = h;
    if (gefunden != 0) break;
    // The started program may already have answered inside the callback.
    if (fehlertext.Get() != vorgabe) break;
    if (objekt) objekt->process_pending_events();
  }
  if (gefunden != 0) {
    while (SCGlbVar::Exists("GV_appldata", gefunden)) {
      if (objekt) objekt->wait_event();
      else rt::Yield();
    }
  }
  xmldata = "";
  if (fehlertext.Get() == vorgabe) return -1004;
  return fehlercode.Get();
}

}  // namespace hooks
