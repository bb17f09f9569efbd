// Start-up of ORDIMP: global variables, work strings and record buffers
// registered with the runtime, the data-dictionary switches, the INI
// settings, the start document of another program (posting codes 893-897)
// and the parameter records of the program, its file names and log names.
#include <algorithm>

#include "hooks/xml_dom.h"
#include "frame/fields.h"
#include "ordimp.h"
#include "runlib/ini.h"
#include "runlib/pgi.h"

using namespace frame::fields;
using namespace ordimp;

namespace {
long Spalten(const SCString& s, long pos, long len) { return WholeNumber(MidPadded(s, pos, len)); }
}  // namespace

void SCORDIMP::GlobaleBinden() { BindStandardGlobals(static_cast<long>(appl)); }

void SCORDIMP::Startvorbereitung() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  Erkennungstabelle.assign(kMaxErkennung + 1, Erkennung{});
  Befehlstabelle.assign(kMaxBefehle + 1, Befehlszeile{});
  KopfDatei = rtype::AUFTRAGSKOPF;
  Satzwahl1 = 0;
  GlobaleBinden();
  GV_vers = SCString(static_cast<size_t>(GV_vers.Get().GetLength()), ' ');

  FormatAnfrage.appl = DbViewAnfrage.appl = SysFehlerAnfrage.appl = DbFehlerAnfrage.appl = a;
  F3Anfrage.appl = Interaktion.appl = AbbruchAnfrage.appl = a;
  ZeitAnfrage.appl = a;
  FormatAnfrage.sFormat = SCString(5, ' ');
  FormatAnfrage.sErgebnis = SCString(22, ' ');
  Interaktion.sMeldung = SCString(7, ' ');
  Interaktion.sPar1 = SCString(20, ' ');
  Interaktion.sPar2 = SCString(20, ' ');
  Interaktion.sPar3 = SCString(20, ' ');
  DatumOperation.Init(a);

  Zahlvariablen.SetDimension(1, 30);
  Satzpuffer.SetDimension(0, 254);
  Textvariablen.SetDimension(1, 200);
  Textvariablen2.SetDimension(1, 100);

  SCString abfrtab = GV_abfrtab.Get();
  JaZeichen = SCString(CharAt(abfrtab, 1));
  NeinZeichen = SCString(CharAt(abfrtab, 2));
  Programmnummer = LEFT(GV_menue.Get(), 3);
  Tagesdatum = GV_datum.Get();
  Jahrhundert = LEFT(Tagesdatum, 2) < SCString("80") ? "20" : "19";
  char b11 = CharAt(GV_bukennz.Get(), 11);
  Satzkennung = SCString(b11 == ' ' ? 'K' : b11);
  RestKopie = GV_rest.Get();
  Rest22 = SCString(CharAt(RestKopie, 22));
  GV_vers = "8.0a";
  SvcSetVersion(a);

  Programmname = GV_modul.Get() + Programmnummer;
  ProgrammnameBindestrich = GV_modul.Get() + "-" + Programmnummer;
  Maske = SCString(2000, ' ');
  Eigensatz = SCString(500, ' ');
  Listenkopf = SCString(512, ' ');
  Schalterzeile = SCString(64, ' ');
  Endezeile = SCString(509, ' ');
  Meldungspuffer.Empty();
  Listenzeile = SCString(1000, ' ');
  Spurzeile = SCString(1000, ' ');
  Eingabezeile = SCString(1000, ' ');
  Ausgabezeile = SCString(1000, ' ');
  Arbeitsfeld = SCString(2048, ' ');
  LeerePosition = BlankRecord(47);
  LeereAuftragsnr = SCString(static_cast<size_t>(std::max(0L, DDl(38, 1, 1))), ' ');
  Listentexte = SCString(96, ' ');
  Arbeitstext2 = "  ";
  Fehlerzeile = SCString(250, ' ');

  Satzpuffer(1) = SCString(128, ' ');
  for (long satzart : {6, 23, 24, 25, 27, 28, 38, 41, 42, 43, 44, 46, 47, 49, 83, 104, 143}) {
    long laenge = SvcQueryRecordLen(satzart);
    if (laenge <= 0 && satzart == 143) laenge = 500;
    Satzpuffer(satzart) = SCString(static_cast<size_t>(std::max(0L, laenge)), ' ');
  }
  HilfeId1 = "H:" + Programmname + ",1#Syntaxfehler##";
  HilfeId2 = "H:" + Programmname + ",2#Syntaxfehler##";

  PgiAssociateBUFINDEX(2, Meldungspuffer, a);
  PgiAssociateBUFINDEX(3, Listenzeile, a);
  PgiAssociateBUFINDEX(4, Spurzeile, a);
  for (long satzart : {6, 23, 24, 25, 27, 28, 38, 41, 42, 43, 44, 46, 47, 49, 83, 104, 143})
    PgiAssociateBUFINDEX(satzart, Satzpuffer(satzart), a);
  PgiAssociateBUFINDEX(252, Listenkopf, a);
  PgiAssociateBUFINDEX(254, Schalterzeile, a);
  PgiAssociateBUFINDEX(kMaske, Maske, a);
  PgiAssociateBUFINDEX(256, Endezeile, a);
  PgiAssociateBUFINDEX(kEigensatz, Eigensatz, a);

  SCString nullText;
  SCString format = DDf(23, 22, 1);
  if (!format.IsEmpty() && Formatieren(0, format, nullText)) NullMenge = FitRight(nullText, DDl(23, 22, 1));
  else NullMenge = "0";

  TeilErweiterung = (DbsDDQueryField(6, 123) == 0 && DbsDDQueryField(23, 78) == 0 && DbsDDQueryTable(147) == 0);
  KopfErweiterung = (DbsDDQueryField(38, 171) == 0 && DbsDDQueryField(23, 75) == 0 && DbsDDQueryTable(145) == 0);

  GV_standort.Use("GV_standort", 0);
  GV_DatErkenn.Use("GV_DatErkenn", a);
  GV_DatMove.Use("GV_DatMove", a);
  GV_DatEdi.Use("GV_DatEdi", a);
  GV_DatEdiGen.Use("GV_DatEdiGen", a);
  GV_DatEdiFehl.Use("GV_DatEdiFehl", a);
  GV_DatEdiFals.Use("GV_DatEdiFals", a);
  GV_STKPST_xmldata.Use("GV_STKPST_xmldata", 0);
  GV_STKPST_errorcode.Use("GV_STKPST_errorcode", 0);
  GV_STKPST_errortext.Use("GV_STKPST_errortext", 0);
  GV_STKPST_refcode.Use("GV_STKPST_refcode", 0);
}

void SCORDIMP::EinstellungenLesen() {
  SCString wert;
  FehlerdateiModus = IniValueIsTrue("ORDIMP", "FEHLERDATEI");
  auto email = [&](const char* key, long& ziel) {
    ziel = 1;
    if (IniQueryValue("SLSDOC", key, wert) == 0 && !TrimBlanks(wert).IsEmpty()) {
      ziel = INTEGER(VAL(wert));
      if (ziel < 1 || ziel > 3) ziel = 1;
    }
  };
  email("VBEMAILAB", VbEmailAb);
  email("VBEMAILRECH", VbEmailRech);
  email("VBEMAILVERSAND", VbEmailVersand);
  auto ja = [&](const char* sec, const char* key) {
    return IniQueryValue(sec, key, wert) == 0 && UCASE(TrimBlanks(wert)) == SCString("Y") ? 1L : 0L;
  };
  VbEmailImmer = ja("SLSDOC", "VBEMAIL_IMMER");
  auto endung = [&](const char* key, SCString& ziel) {
    if (IniQueryValue("ORDIMP", key, wert) == 0 && !TrimBlanks(wert).IsEmpty()) ziel = TrimBlanks(wert);
  };
  endung("EXTEDI", ExtEdi);
  endung("EXTERKENN", ExtErkenn);
  endung("EXTMOVE", ExtMove);
  endung("EXTLOG", ExtLog);
  ZZmetVD = ja("SLSDOC", "ZZmetVD");
  ZahAus101Erf = ja("SLSDOC", "ZAHAUS101ERF");
  FesteSpaltenlisten = ja("ORDIMP", "Norwalde");
  MarkerFeld = 133;
  if (IniQueryValue("ORDIMP", "SB281feldMng0", wert) == 0) {
    long feld = INTEGER(VAL(wert));
    if (DDp(47, feld, 1) >= 1) MarkerFeld = feld;
  }
  SuchePerSQLSchalter = "N";
  if (IniQueryValue("EDI", "SuchePerSQL", wert) == 0) SuchePerSQLSchalter = wert;
}

void SCORDIMP::StartdokumentAuswerten() {
  HintergrundModus = KalkAnfrageModus = ExternModus = 0;
  SCString dokument = GV_STKPST_xmldata.Get();
  if (dokument.IsEmpty()) return;
  HookRt_xml_dom_impl xml;
  xml.Init();
  xml.LoadXml(dokument.c_str());
  auto attribut = [&](const char* pfad) {
    const char* v = xml.GetValueByXPath(pfad);
    return TrimBlanks(SCString(v ? v : ""));
  };
  SCString code = attribut("//@postingcode");
  if (code != SCString("895")) xml.UnInit();
  GV_STKPST_refcode = "";
  GV_STKPST_errortext = "";
  if (code == SCString("893") || code == SCString("894") || code == SCString("895") ||
      code == SCString("896") || code == SCString("897")) {
    Buchungscode = code;
    Maske[0] = 'N';
    Maske[1] = 'J';
    HintergrundModus = 1;
    KalkAnfrageModus = (code == SCString("894") || code == SCString("895"));
    ExternModus = (code == SCString("896") || code == SCString("897"));
    if (code == SCString("895")) {
      KalkAngebotNr = attribut("//@orderno");
      KalkOhneMaterialpreis = attribut("//@usflag1");
      KalkPosNr = attribut("//@usstring1");
      KalkUposNr = attribut("//@usstring2");
      xml.UnInit();
    }
    return;
  }
  // Any other code (or a document that does not parse): shown on the
  // screen, and the module goes on as an interactive run.
  if (code == SCString("895")) xml.UnInit();
  Interaktion.sMeldung = "F435093";
  MeldungsparameterSetzen(Interaktion.sPar1, code);
  MeldungAnAufrufer();
}

void SCORDIMP::ParametersaetzeLesen() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  SCString& p = Satzpuffer(1);
  auto lesen = [&](const SCString& schluessel) {
    p = SCString(128, ' ');
    OverwriteAt(p, 1, FitLeft(schluessel, 8));
    Satzwahl1 = 0;
    LiesParametersatz();
  };
  auto fehler = [&]() {
    if (Fehlerzustand < 0) return true;
    if (LetzterStatus != 0 && LetzterStatus != 10 && LetzterStatus != 32) {
      SysFehlerAnfrage.lFehler = LetzterStatus;
      SvcSysError(SysFehlerAnfrage);
      Fehlerzustand = -1;
      return true;
    }
    return false;
  };
  // 1-3: the program's own parameter record.
  lesen("P" + Programmnummer + "    ");
  if (fehler()) return;
  if (LetzterStatus == 0) {
    char stufe = CharAt(p, 19);
    Protokollstufe = stufe == 'Z' ? -1 : Spalten(p, 19, 1);
    Spurendemarke = SCString(CharAt(p, 20));
    Abbruchmodus = Spalten(p, 21, 1);
    if (Abbruchmodus > 4) Abbruchmodus = 1;
    Abbruchintervall = Spalten(p, 22, 2);
    if (Abbruchintervall < 1) Abbruchintervall = 4;
    ListeErkennung = Spalten(p, 24, 1);
    ListeMove = Spalten(p, 25, 1);
    Option26 = Spalten(p, 26, 1);
    Option27 = Spalten(p, 27, 1);
    Textlaenge = Spalten(p, 29, 2);
    Protokollflags = Spalten(p, 31, 1);
    Optionsflags = Spalten(p, 32, 1);
    Ausblendoption = Spalten(p, 33, 1);
    Updateoption = Spalten(p, 34, 1);
    Schlussdialog = Spalten(p, 35, 1);
    Formularnummer = Spalten(p, 36, 4);
    Traceflags = Spalten(p, 40, 1);
  } else {
    Protokollstufe = 2;
    Spurendemarke = " ";
    Abbruchmodus = 0;
    Abbruchintervall = 5;
    ListeErkennung = ListeMove = Option26 = Option27 = 0;
    Textlaenge = 60;
    Protokollflags = Optionsflags = Ausblendoption = Updateoption = Schlussdialog = Traceflags = 0;
    Formularnummer = 1;
  }
  SCString wert;
  if (IniQueryValue("ORDIMP", "PARdruck", wert) == 0) Protokollstufe = INTEGER(VAL(wert));
  if (IniQueryValue("ORDIMP", "Tabellendatei", wert) == 0) Tabellendatei = wert;
  GesicherteProtokollstufe = Protokollstufe;
  if (Textlaenge < 1) Textlaenge = 60;
  if (Formularnummer < 1) Formularnummer = 1;

  // 4: file names; 5: log names. Both records are created with the
  // defaults when missing, never updated here.
  struct Namen {
    const char* suffix;
    const char* vorgabe[3];
    long maske[3];
    SCGlbVarSTRING* global[3];
  };
  Namen dateien{"file", {"ERKENN.INF", "MOVE.INF", "EDI.INF"}, {100, 140, 180},
                {&GV_DatErkenn, &GV_DatMove, &GV_DatEdi}};
  Namen logs{"prot", {"EDI-GEN.LOG", "EDI-FEHL.LOG", "EDI-FALS.LOG"}, {220, 260, 60},
             {&GV_DatEdiGen, &GV_DatEdiFehl, &GV_DatEdiFals}};
  for (Namen* n : {&dateien, &logs}) {
    SCString schluessel = "P" + Programmnummer + n->suffix;
    lesen(schluessel);
    if (fehler()) return;
    if (LetzterStatus == 0) {
      for (int i = 0; i < 3; ++i) {
        SCString name = MidPadded(p, 9 + 40 * i, 40);
        OverwriteAt(Maske, n->maske[i], name);
        *n->global[i] = name;
      }
      continue;
    }
    SCString satz = SCString(128, ' ');
    OverwriteAt(satz, 1, FitLeft(schluessel, 8));
    for (int i = 0; i < 3; ++i) {
      SCString name = FitLeft(n->vorgabe[i], 40);
      OverwriteAt(Maske, n->maske[i], name);
      *n->global[i] = SCString(n->vorgabe[i]);
      OverwriteAt(satz, 9 + 40 * i, name);
    }
    ULONG isn = 0;
    LetzterStatus = static_cast<long>(DbsInsert(a, 1, satz, isn));
    if (LetzterStatus != 0) {
      SysFehlerAnfrage.lFehler = LetzterStatus;
      SvcSysError(SysFehlerAnfrage);
      Fehlerzustand = -1;
      return;
    }
  }
  // 6: sales-document parameters, evaluated from the buffer whatever the status.
  lesen("P435    ");
  if (Fehlerzustand < 0) return;
  PosSchrittweite = Spalten(p, 70, 2);
  if (PosSchrittweite < 1) PosSchrittweite = 10;
  VkOption89 = Spalten(p, 89, 1);
  UposSchrittweite = PosSchrittweite;
  if (IniQueryValue("SLSDOC", "UPOSBEIABRUF", wert) == 0) {
    UposSchrittweite = INTEGER(VAL(wert));
    if (UposSchrittweite < 1) UposSchrittweite = PosSchrittweite;
  }
  // 7: general sales parameters.
  lesen("P435 ALL");
  if (Fehlerzustand < 0) return;
  if (LetzterStatus == 0) {
    VkProzent = VAL(MidPadded(p, 9, 7));
    VkParameterText = MidPadded(p, 72, 29);
  } else {
    VkProzent = 0;
    VkParameterText = SCString(29, ' ');
  }
  // 8: protocol texts of message F122100.
  SCString text = SCString(96, ' ');
  OverwriteAt(text, 1, "F122100");
  if (DbsSelect(a, 2, 0, 1, text) == 0 && LEFT(text, 7) == SCString("F122100")) {
    Listentexte = FitLeft(text, 96);
  } else {
    Listentexte = SCString(96, ' ');
    OverwriteAt(Listentexte, 28, "*** = Feldueberlauf ");
    OverwriteAt(Listentexte, 8, "Druck abgebrochen   ");
  }
  // 9: the sales-order number range gives the first position number and step.
  lesen("NK400dis");
  if (Fehlerzustand < 0) return;
  if (LetzterStatus == 0 && LEFT(p, 8) == SCString("NK400dis")) {
    NkSchritt = Spalten(p, 35, 5);
    if (NkSchritt == 0) NkSchritt = 10;
    NkErsteNummer = Spalten(p, 30, 5);
    if (NkErsteNummer == 0) NkErsteNummer = NkSchritt;
  }
}
