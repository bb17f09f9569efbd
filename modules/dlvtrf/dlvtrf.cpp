// Entry function, program object, body and start-up of DLVTRF, and the small
// helpers every topic file uses (messages, fields, mask positions, formats).
#include "dlvtrf.h"

#include "frame/fields.h"
#include "runlib/dd.h"
#include "runlib/ini.h"
#include "runlib/mil.h"
#include "runlib/pgi.h"
#include "runlib/script.h"

namespace fld = frame::fields;

SCDLVTRF::SCDLVTRF() { frame::ProgramConstructed(this); }

SCDLVTRF::~SCDLVTRF() { frame::ProgramDestroyed(this); }

int DLVTRF(int applHandle) { return frame::RunEntry<SCDLVTRF>(applHandle); }

void SCDLVTRF::Body() {
  try {
    Startup();
    Dialog();
  } catch (const ProgrammEnde&) {
    // the closing steps ran in beendeProgramm
  }
  GV_teilnr = teilnrKopie;
}

void SCDLVTRF::StandardGlobaleBinden() { BindStandardGlobals(static_cast<long>(appl)); }

void SCDLVTRF::Startup() {
  long a = static_cast<long>(appl);
  hostDatei.Leeren();
  hostDatei.LeseEinstellungen(a, 8);
  StandardGlobaleBinden();
  GV_vers = SCString(static_cast<size_t>(GV_vers.Get().GetLength()), ' ');
  layoutNr = 1;
  formatAnfrage.appl = sysFehlerAnfrage.appl = f3Anfrage.appl = interaktion.appl = abbruchAnfrage.appl = a;
  datumOperation.Init(a);
  GV_vers = "8.0a";
  SvcSetVersion(a);

  abfrtabKopie = GV_abfrtab.Get();
  firmaKopie = GV_firma.Get();
  datumKopie = GV_datum.Get();
  wocheKopie = GV_woche.Get();
  menueId = LEFT(GV_menue.Get(), 3);
  loginKopie = GV_loginname.Get();
  bukennzKopie = GV_bukennz.Get();
  teilnrKopie = GV_teilnr.Get();
  restKopie = GV_rest.Get();
  extraMenue = IniValueIsTrue("DLVTRF", "EXTRAMENUE") ? 1 : 0;
  if (menueId == SCString("453") || !extraMenue) {
    programmName = iniSektion = "DLVTRF";
  } else {
    programmName = iniSektion = GV_modul.Get() + menueId;
  }

  maskenPuffer = SPACE(1000);
  kopfPuffer = SPACE(512);
  listenKennung = GV_modul.Get() + "-" + menueId;
  bukennzZeichen = fld::CharAt(bukennzKopie, 11);
  meldungsSatz = SPACE(96);
  parameterSatz = SPACE(128);
  austauschPuffer = SPACE(500);
  satz6 = fld::BlankRecord(rtype::TEILESTAMM);
  satz23 = fld::BlankRecord(rtype::DISPOSATZ);
  satz24 = fld::BlankRecord(rtype::LAGERSATZ);
  satz25 = fld::BlankRecord(25);
  satz28 = fld::BlankRecord(28);
  satz35 = fld::BlankRecord(35);
  satz38 = fld::BlankRecord(rtype::AUFTRAGSKOPF);
  satz38b = satz38;
  satz41 = fld::BlankRecord(rtype::KUNDE);
  satz41b = satz41;
  leerPuffer41 = satz41;
  leerPuffer41b = satz41;
  satz42 = fld::BlankRecord(rtype::ADRESSE);
  satz46 = fld::BlankRecord(rtype::TEXTE);
  satz46c = satz46;
  satz47 = fld::BlankRecord(rtype::POSITION);
  satz47b = satz47;
  satz250 = satz47;
  satz83 = fld::BlankRecord(83);
  satz85 = fld::BlankRecord(85);
  puffer253 = SPACE(150);
  satz88 = fld::BlankRecord(88);
  satz90 = fld::BlankRecord(rtype::ZUORDNUNG);

  GV_mostpp = 0;
  GV_mostfeld = 0;
  GV_mostmdd = programmName + "  ";
  struct {
    long nr;
    SCString* buf;
  } puffer[] = {{1, &parameterSatz}, {6, &satz6},     {23, &satz23},  {24, &satz24},      {25, &satz25},
                {28, &satz28},       {35, &satz35},   {38, &satz38},  {41, &satz41},      {42, &satz42},
                {46, &satz46},       {47, &satz47},   {83, &satz83},  {85, &satz85},      {250, &satz250},
                {251, &leerPuffer41}, {252, &kopfPuffer}, {253, &puffer253}, {255, &maskenPuffer},
                {256, &leerPuffer41b}, {257, &satz41b}, {300, &austauschPuffer}, {460, &satz46c}, {88, &satz88}, {90, &satz90}};
  for (auto& p : puffer) PgiAssociateBUFINDEX(p.nr, *p.buf, a);

  hatFeld47_103 = fld::HasField(rtype::POSITION, 103) ? 1 : 0;
  hatDispo75 = (fld::HasField(rtype::DISPOSATZ, 75) && fld::HasField(106, 105)) ? 1 : 0;
  leseEinstellungen();
  leseListenparameter();
}

void SCDLVTRF::beendeProgramm() {
  long a = static_cast<long>(appl);
  MilClosePrinter(a, 0, nullptr);
  DbsDropTmpIndex(a);
  tempIndexAktiv = 0;
  kandidatenTabelle.delete_all_rows();
  zuordnungsTabelle.delete_all_rows();
  if (hostDatei.Offen) hostDatei.Schliessen(0, 0);  // a file left open is committed, not lost
  throw ProgrammEnde{};
}

// ---- Helpers ----

void SCDLVTRF::Meldung(const char* key, const SCString& p1, const SCString& p2) {
  interaktion.appl = static_cast<long>(appl);
  interaktion.sMeldung = key;
  interaktion.sPar1 = p1.IsEmpty() ? SPACE(20) : fld::PadAtLeast(p1 + "@", 20);
  interaktion.sPar2 = p2.IsEmpty() ? SPACE(20) : fld::PadAtLeast(p2 + "@", 20);
  interaktion.lTyp = 0;
  interaktion.lDefault = 0;
  SvcMessageBox(interaktion, 0);
  interaktion.sPar1 = SPACE(20);
  interaktion.sPar2 = SPACE(20);
}

void SCDLVTRF::Bestaetigung(const char* key) {
  interaktion.appl = static_cast<long>(appl);
  interaktion.sMeldung = key;
  SvcConfirmBox(interaktion);
}

void SCDLVTRF::SysFehler(long st) {
  sysFehlerAnfrage.appl = static_cast<long>(appl);
  sysFehlerAnfrage.lFehler = st;
  SvcSysError(sysFehlerAnfrage);
}

SCString SCDLVTRF::F(const SCString& rec, long rt, long f) const { return fld::FieldTextIfDefined(rec, rt, f); }

void SCDLVTRF::P(SCString& rec, long rt, long f, const SCString& v) { fld::PutFieldIfDefined(rec, rt, f, v); }

SCString SCDLVTRF::M(long pos, long len) const { return fld::MidPadded(maskenPuffer, pos, len); }

void SCDLVTRF::SetM(long pos, const SCString& v) { fld::OverwriteAt(maskenPuffer, pos, v); }

char SCDLVTRF::K(long n) const { return fld::CharAt(restKopie, n); }

bool SCDLVTRF::Leer(const SCString& s) { return fld::IsBlank(s); }

void SCDLVTRF::Ueberlaufvermerk() {
  SCString vermerk = fld::MidPadded(meldungsSatz, 28, 20);
  fld::OverwriteAt(kopfPuffer, 260, vermerk);
}

SCString SCDLVTRF::Formatiere(double v, const SCString& fmt, long len) {
  formatAnfrage.appl = static_cast<long>(appl);
  formatAnfrage.lModus = 1;
  formatAnfrage.dWert = v;
  formatAnfrage.sFormat = fmt;
  SvcFormatValue(formatAnfrage);
  if (formatAnfrage.lFehler != 0) Ueberlaufvermerk();
  return fld::FitRight(formatAnfrage.sErgebnis, len);
}
