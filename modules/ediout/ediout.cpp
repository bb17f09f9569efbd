// Entry function, start modes, start-up and settings of EDIOUT, and the
// common end of the program.
#include "ediout.h"

#include "frame/fields.h"
#include "modutil/messages.h"
#include "runlib/dd.h"
#include "runlib/ini.h"
#include "runlib/mil.h"
#include "runlib/osi.h"
#include "runlib/pgi.h"
#include "runlib/prot.h"

using namespace frame::fields;

SCEDIOUT::SCEDIOUT() { frame::ProgramConstructed(this); }

SCEDIOUT::~SCEDIOUT() { frame::ProgramDestroyed(this); }

int EDIOUT(int applHandle) { return frame::RunEntry<SCEDIOUT>(applHandle); }

void SCEDIOUT::Body() {
  frame::LocalBlock blk;
  GlobaleBinden();
  // the grid export and the correction of cumulative quantities are started
  // by other programs; neither opens the dialog
  if (!auswahlXml.IsEmpty() && linkObjekt == "488IC") {
    exportiereAuswahl();
    GV_reportlinkobject = "";
    return;
  }
  if (startDaten.Find("NeFoZa") >= 0) {
    korrigiereFortschrittszahlen();
    return;
  }
  try {
    if (StartUp()) Dialog();
  } catch (...) {
    Ende();
    throw;
  }
  Ende();
}

void SCEDIOUT::GlobaleBinden() {
  const long a = static_cast<long>(appl);
  GV_startupdata.Use("GV_startupdata", a);
  startDaten = GV_startupdata.Get();
  GV_modul.Use("GV_modul", a);
  GV_vers.Use("GV_vers", a);
  GV_datum.Use("GV_datum", a);
  GV_woche.Use("GV_woche", a);
  GV_menue.Use("GV_menue", a);
  GV_abfrtab.Use("GV_abfrtab", 0);
  GV_firma.Use("GV_firma", 0);
  GV_loginname.Use("GV_loginname", 0);
  GV_bukennz.Use("GV_bukennz", 0);
  GV_teilnr.Use("GV_teilnr", 0);
  GV_rest.Use("GV_rest", 0);
  GV_vers = SCString(GV_vers.Get().GetLength(), ' ');
  GV_vers = "8.0b";
  SvcSetVersion(a);
  FormatAnfrage.appl = SysFehlerAnfrage.appl = Interaktion.appl = a;
  GV_standort.Use("GV_standort", 0);
  satz145Vorhanden = DbsDDQueryTable(145) == 0 ? 1 : 0;
  if (satz145Vorhanden) Satz145 = BlankRecord(145);
  GV_IC_selection_xml.Use("GV_IC_selection_xml", a);
  GV_reportlinkobject.Use("GV_reportlinkobject", 0);
  GV_mostpp.Use("GV_mostpp", a);
  GV_mostfeld.Use("GV_mostfeld", a);
  GV_mostmdd.Use("GV_mostmdd", a);
  auswahlXml = GV_IC_selection_xml.Get();
  auswahlXml.Trim();
  linkObjekt = GV_reportlinkobject.Get();
  linkObjekt.Trim();
}

bool SCEDIOUT::StartUp() {
  const long a = static_cast<long>(appl);
  abfrTab = GV_abfrtab.Get();
  firma = GV_firma.Get();
  datum = GV_datum.Get();
  woche = GV_woche.Get();
  loginName = GV_loginname.Get();
  buKennz = GV_bukennz.Get();
  teilNrAlt = GV_teilnr.Get();
  teilNrGesichert = 1;
  rest = GV_rest.Get();
  programmNr = MidPadded(GV_menue.Get(), 1, 3);
  dfueKennz = MidPadded(buKennz, 11, 1);

  struct {
    SCString* puffer;
    long rt;
  } const puffer[] = {
      {&Teil, 6},     {&Bewegung, 22}, {&Dispo, 23},    {&TeilDispo, 27},      {&TeilVerkauf, 28},
      {&Kopf, 38},    {&Kunde, 41},    {&Kunde2, 41},   {&Kunde3, 41},         {&Adresse, 42},
      {&Position, 47}, {&Rechnungszeile, 50}, {&Uebersetzung, 83}, {&Historie, 173}, {&Vertrag, 143},
  };
  for (const auto& p : puffer) *p.puffer = BlankRecord(p.rt);
  Arbeitspuffer = SCString(1000, ' ');
  // number switch of the run: transmission numbers are drawn
  OverwriteAt(Arbeitspuffer, 21, "1");
  struct {
    long index;
    SCString* puffer;
  } const zuordnung[] = {
      {6, &Teil},      {22, &Bewegung},       {23, &Dispo},        {27, &TeilDispo}, {28, &TeilVerkauf},
      {38, &Kopf},     {41, &Kunde},          {2041, &Kunde2},     {3041, &Kunde3},  {42, &Adresse},
      {47, &Position}, {50, &Rechnungszeile}, {83, &Uebersetzung}, {173, &Historie}, {255, &Arbeitspuffer},
  };
  for (const auto& z : zuordnung) PgiAssociateBUFINDEX(z.index, *z.puffer, a);

  // print texts: "F122100", else the built-in ones
  druckTexte = FitLeft("F122100", 96);
  ULONG isn = 0;
  if (DbsSelect(a, 2, 0, 1, druckTexte, isn) != dbs::kOk) {
    druckTexte = FitLeft("F122100", 96);
    OverwriteAt(druckTexte, 8, FitLeft("Druck abgebrochen", 20));
    OverwriteAt(druckTexte, 28, FitLeft("*** = Feldueberlauf  ", 20));
  }

  if (!EinstellungenLesen()) {
    programmEnde = 1;
    return false;
  }
  MaskenKontrolle = SCString(20, ' ');
  OverwriteAt(MaskenKontrolle, 1, FitLeft("H:AUF" + programmNr + ",1#xx#", 14));
  MilSetForm(a, "EDIOUT", 1);
  return true;
}

SCString SCEDIOUT::Ini(const char* key) const {
  SCString wert;
  IniQueryValue("EDIOUT", key, wert);
  return wert;
}

long SCEDIOUT::IniZahl(const char* key) const { return WholeNumber(TrimBlanks(Ini(key))); }

bool SCEDIOUT::EinstellungenLesen() {
  dfueSw = IniZahl("DFUE-SW");
  if (dfueSw == 0) {
    Meldung("F000252", "DFUE-SW", "EDIOUT");
    return false;
  }
  // the start always takes folder key "Path1"; the run takes "Path" + DFUE-SW
  transferOrdner = TrimBlanks(Ini("Path1"));
  if (transferOrdner.IsEmpty()) {
    Meldung("F000252", "Path1", "EDIOUT");
    return false;
  }
  if (CharAt(transferOrdner, transferOrdner.GetLength()) != '\\') transferOrdner = transferOrdner + "\\";
  dateiWABAR = transferOrdner + "WABAR.SEQ";
  OverwriteAt(Arbeitspuffer, 73, SCString(std::to_string(dfueSw).c_str()));

  const long gruppenLaenge = DDl(27, 36, 1);
  kundenArten = TrimBlanks(Ini("Kunde"));
  produktGruppe = Ini("Produkt");
  verpackungsGruppe = Ini("Verpackung");
  gruppierungAus = kundenArten.IsEmpty() || produktGruppe.IsEmpty() || verpackungsGruppe.IsEmpty() ? 1 : 0;
  if (!produktGruppe.IsEmpty() && produktGruppe.GetLength() < gruppenLaenge)
    produktGruppe = FitLeft(produktGruppe, gruppenLaenge);
  if (!verpackungsGruppe.IsEmpty() && verpackungsGruppe.GetLength() < gruppenLaenge)
    verpackungsGruppe = FitLeft(verpackungsGruppe, gruppenLaenge);
  fracht = IniZahl("Fracht");
  feldBestNrDispo = IniZahl("FldBestNrDis");
  mengeME = IniZahl("MengeME");
  verwendung = IniZahl("Verwend");
  sysLog = IniZahl("SysLog");
  if (gruppierungAus) {
    waUnterVerpackung = IniZahl("WaUnterVerpackung");
    waZusatzVerpackung = IniZahl("WaZusatzVerpackung");
  }
  labelFixS = Ini("LabelFixS");
  einzGewNk = IniZahl("EinzGewNk");
  liefTerm = IniZahl("LiefTerm");
  if (liefTerm != 174) liefTerm = 0;
  asnNummer = IniZahl("ASNNummer");
  batchDatei = Ini("Batch");
  batchOrdner = SCString();
  batchName = SCString();
  if (!batchDatei.IsEmpty()) {
    const long p = batchDatei.ReverseFind('\\');
    if (p >= 0) {
      batchOrdner = batchDatei.Left(p + 1);
      batchName = batchDatei.Mid(p + 1);
    }
  }
  noLSDat = IniZahl("NoLSDat");
  uebertragungsArt = dfueSw;
  batchStatus = batchName.IsEmpty() ? 0 : 1;
  return true;
}

void SCEDIOUT::Ende() {
  // the files still open; a failed close leaves its channel as it was
  if (noLSDat == 0 && lsKanal >= 0) {
    letzterDateiStatus = static_cast<unsigned long>(OsiClose(lsKanal));
    if (letzterDateiStatus == 0) lsKanal = -1;
  }
  rechnungsDateienSchliessen();
  if (rechnungsKanal >= 0) {
    letzterDateiStatus = static_cast<unsigned long>(OsiClose(rechnungsKanal));
    if (letzterDateiStatus == 0) rechnungsKanal = -1;
  }
  if (sperrKanal >= 0) {
    letzterDateiStatus = static_cast<unsigned long>(OsiClose(sperrKanal));
    if (letzterDateiStatus == 0) sperrKanal = -1;
  }
  if (teilNrGesichert) GV_teilnr = teilNrAlt;
}

void SCEDIOUT::Meldung(const SCString& key, const SCString& p1, const SCString& p2) {
  Interaktion.sPar1 = p1;
  Interaktion.sPar2 = p2;
  modutil::MeldungBoxZeigen(Interaktion, key);
}

void SCEDIOUT::Trace(const SCString& label, const SCString& text) const {
  SCSysLog::Output(text.c_str(), label.c_str());
}
