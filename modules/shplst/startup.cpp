// Program object of the shipping list: construction, start-up
// (programmInitialisieren), the selection presets, the two page starts, the
// message boxes and the value formatters.
#include "modutil/modutil.h"
#include "runlib/ini.h"
#include "runlib/mil.h"
#include "runlib/mim.h"
#include "runlib/pgi.h"
#include "shplst.h"

using namespace frame::fields;

SCSHPLST::SCSHPLST() { frame::ProgramConstructed(this); }

SCSHPLST::~SCSHPLST() {
  frame::ProgramDestroyed(this);
  DbsDropTmpIndex(static_cast<long>(appl));
}

long SCSHPLST::programmInitialisieren() {
  const long a = static_cast<long>(appl);
  DatumTrenner = SCCfg::DateSep();
  StatusGesperrtKopf = 1;

  BindStandardGlobals(a);

  FormatAnfrage.appl = a;
  DbViewAnfrage.appl = a;
  SysFehlerAnfrage.appl = a;
  F3Anfrage.appl = a;
  Interaktion.appl = a;
  AbbruchAnfrage.appl = a;
  DatumOperation.Init(a);
  Kanal1Status = 1;
  Kanal2Status = 2;
  KanalOeffnen = 1;
  BildschirmArg = 1;

  GV_vers = "8.0a";
  SvcSetVersion(a);

  Abfragetabelle = GV_abfrtab.Get();
  Firma = GV_firma.Get();
  Datum = GV_datum.Get();
  Woche = GV_woche.Get();
  Menue = MidPadded(GV_menue.Get(), 1, 3);
  Loginname = GV_loginname.Get();
  Buchungskennz = FitLeft(GV_bukennz.Get(), 20);
  Rest = GV_rest.Get();
  GV_STKPST_errortext.Use("GV_STKPST_errortext", 0);
  Programmcode = TrimBlanks(GV_modul.Get()) + Menue;
  ProgrammcodeStrich = TrimBlanks(GV_modul.Get()) + "-" + Menue;
  Maske = SPACE(2000);
  Kopfpuffer = SPACE(512);
  VLPZeile = SPACE(200);
  Zeile257 = SPACE(200);
  FormularId = SPACE(50);
  Layoutzeile = SPACE(50);
  for (int i = 1; i <= 10; ++i) Art[i] = SCString(CharAt(Buchungskennz, 10 + i));

  SCString wert;
  IniQueryValue("SHPLST", "TERMNEU", wert);
  if (UCASE(TrimBlanks(wert)) == "Y") Termneu = 1;
  wert = "";
  IniQueryValue("SHPLST", "StatusGesperrtKopf", wert);
  if (UCASE(TrimBlanks(wert)) == "N") StatusGesperrtKopf = 0;

  Druckkontrollsatz = SPACE(128);
  for (SCString* b : {&Teil, &Kopf, &Kunde, &Satz42, &Position, &Charge, &Schluessel35})
    *b = SCString();
  Teil = BlankRecord(6);
  Dispo = BlankRecord(23);
  Dispo2 = BlankRecord(23);
  DispoSicherung = BlankRecord(23);
  Lagersatz = BlankRecord(24);
  Lagersatz2 = BlankRecord(24);
  Lagersatz3 = BlankRecord(24);
  Schluessel35 = BlankRecord(35);
  Kopf = BlankRecord(38);
  Kunde = BlankRecord(41);
  Satz42 = BlankRecord(42);
  Position = BlankRecord(47);
  Lagerplatz = BlankRecord(84);
  Lagerplatz2 = BlankRecord(84);
  VLPLagerplatz = BlankRecord(84);
  Platzbestand = BlankRecord(85);
  Platzbestand2 = BlankRecord(85);
  Charge = BlankRecord(88);
  Zeilenliste.clear();
  Zeilenliste.reserve(500);

  GV_mostpp = 0L;
  GV_mostmdd = Programmcode + "  ";
  GV_mostfeld = 0L;
  OverwriteAt(FormularId, 1, "H:" + Programmcode + ",1#xx##");

  const struct {
    long nr;
    SCString* s;
  } puffer[] = {{6, &Teil},       {23, &Dispo},         {1023, &Dispo2},      {251, &DispoSicherung},
                {24, &Lagersatz}, {240, &Lagersatz2},   {35, &Schluessel35},  {38, &Kopf},
                {41, &Kunde},     {42, &Satz42},        {47, &Position},      {84, &Lagerplatz},
                {840, &Lagerplatz2}, {85, &Platzbestand}, {850, &Platzbestand2}, {88, &Charge},
                {30, &Satz30},    {1, &Druckkontrollsatz}, {255, &Maske},     {252, &Kopfpuffer},
                {256, &VLPZeile}, {257, &Zeile257}, {841, &VLPLagerplatz}};
  for (const auto& p : puffer) PgiAssociateBUFINDEX(p.nr, *p.s, a);

  OverwriteAt(Druckkontrollsatz, 1, "P" + Menue + "    ");
  SCString schluessel = Druckkontrollsatz;
  if (DbsSelect(a, 1, 0, 1, schluessel) == dbs::kOk) {
    Druckkontrollsatz = FitLeft(schluessel, 128);
    Ausgabewahl = WholeNumber(MidPadded(Druckkontrollsatz, 19, 1));
  } else {
    Ausgabewahl = 0;
  }

  Textsatz = SPACE(96);
  OverwriteAt(Textsatz, 1, "F122100");
  if (DbsSelect(a, 2, 0, 1, Textsatz) != dbs::kOk) {
    Textsatz = SPACE(96);
    OverwriteAt(Textsatz, 1, "F122100");
    OverwriteAt(Textsatz, 28, "*** = Feldueberlauf ");
    OverwriteAt(Textsatz, 8, "Druck abgebrochen   ");
  }
  HilfeId1 = FitLeft("H:" + Programmcode + ",1,##", 20);
  HilfeId2 = FitLeft("H:" + Programmcode + ",2,##", 20);

  Druckmodus = PVKanal();
  kanalstatusAbfragen();
  if (Kanal1Status >= 3) {
    Druckergebnis = 99;
    GV_print = 0L;
    SvcShowPrintState(a);
    Interaktion.sMeldung = "F000200";
    Interaktion.sPar1 = SPACE(20);
    if (SvcMessageBox(Interaktion, 0) == -1) return 1;
  }
  SvcShowPrintState(a);
  return 0;
}

long SCSHPLST::zeilenlisteFreigeben() {
  Zeilenliste.clear();
  Zeilenliste.shrink_to_fit();
  return 1;
}

long SCSHPLST::selektionVorbelegen() {
  Zeilenzahl = -1;
  Jahrhundert = MidPadded(Datum, 1, 2) < SCString("80") ? "20" : "19";
  VollDatum = Jahrhundert + Datum;
  Maske = SPACE(2000);
  SetM(1, 1, "1");
  SetM(9, 1, " ");
  SetM(10, 1, " ");
  SetM(21, maskenBreite(21), Hoch(maskenBreite(21)));
  SetM(46, maskenBreite(46), Hoch(maskenBreite(46)));
  SetM(71, DDl(38, 1), FitRight(TrimBlanks(FmtQueryUHigh(DDf(38, 1))), DDl(38, 1)));
  SetM(100, maskenBreite(100), Hoch(maskenBreite(100)));
  SetM(124, 1, "2");
  SetM(125, 2, "10");
  SetM(135, 2, "50");
  SetM(490, 2, "10");
  SetM(492, 2, "50");
  SetM(496, maskenBreite(496), Hoch(maskenBreite(496)));
  SetM(607, 2, Hoch(2));
  Kanal607 = M(607, 2);
  SetM(505, maskenBreite(505), Hoch(maskenBreite(505)));
  SetM(515, maskenBreite(515), Hoch(maskenBreite(515)));
  SetM(520, 1, "0");
  SetM(521, 1, "1");
  SetM(140, 4, "   0");
  SetM(196, 8, "00000000");
  SetM(256, 6, "000000");
  SetM(262, 1, "2");
  SetM(645, maskenBreite(645), Hoch(maskenBreite(645)));
  TagnrVon = 0;
  SetM(188, 8, GV_termin.Get());
  BisDatumZahl = VAL(M(188, 8));
  DatumOperation.sEingabe = SPACE(64);
  DatumOperation.sAusgabe = SPACE(96);
  OverwriteAt(DatumOperation.sEingabe, 7, M(188, 8));
  if (datumFunktion(10, 1) != 0) {
    Interaktion.sMeldung = "F000120";
    Interaktion.sPar1 = SCString(std::to_string(DatumOperation.lFehler)) + "@";
    meldungZeigen();
    return 1;
  }
  TagnrHeute = VAL(MidPadded(DatumOperation.sAusgabe, 1, 6));
  TagnrBis = TagnrHeute;
  SetM(250, 6, MidPadded(DatumOperation.sAusgabe, 16, 6));
  SetM(1000, 1, "4");
  SetM(1008, DDl(38, 1) - 1, SCString(static_cast<size_t>(DDl(38, 1) - 1), '9'));
  SetM(1030, maskenBreite(1030), Hoch(maskenBreite(1030)));
  SetM(1065, maskenBreite(1065), Hoch(maskenBreite(1065)));
  SetM(1093, 8, GV_termin.Get());
  SetM(1101, 2, "10");
  SetM(1103, 2, "50");
  SetM(1105, 2, "10");
  SetM(1107, 2, "50");
  SetM(1114, maskenBreite(1114), Hoch(maskenBreite(1114)));
  SetM(1144, maskenBreite(1144), Hoch(maskenBreite(1144)));
  SetM(1199, maskenBreite(1199), Hoch(maskenBreite(1199)));
  SetM(1230, maskenBreite(1230), Hoch(maskenBreite(1230)));
  SetM(1235, maskenBreite(1235), Hoch(maskenBreite(1235)));
  SetM(1242, maskenBreite(1242), Hoch(maskenBreite(1242)));
  SetM(1253, maskenBreite(1253), Hoch(maskenBreite(1253)));
  SetM(1276, maskenBreite(1276), Hoch(maskenBreite(1276)));
  SetM(1291, 1, "3");
  SetM(1600, 1, "0");
  SetM(1601, 5, "    0");
  SetM(1606, 8, "00000000");
  SetM(1614, 1, "1");
  Auswahloption = Ausgabewahl;
  return 0;
}

long SCSHPLST::maske1Starten() {
  GV_mostpp = 1L;
  VLPZeilenzaehler = 0;
  GedruckteAuftraege = 0;
  EtwasGedruckt = 0;
  DbsDropTmpIndex(static_cast<long>(appl));
  OverwriteAt(Kopfpuffer, 240, SPACE(80));
  SetM(2, 1, SCString(std::to_string(Auswahloption)));
  SetM(160, 26, SPACE(26));
  SetM(220, 20, SPACE(20));
  SetM(284, 206, SPACE(206));
  Kanal607 = M(607, 2);
  EvArt = 2;
  EvFeld = 0;
  EvCode = 0;
  if (!haupt || haupt->ArbeitsdialogOeffnen() == 3) return 1;
  if (haupt->seite)
    if (GwCore* erstes = feldObjektSuchen(haupt->seite->GetFrame(), 0, 0)) GuiObjSetFocus(erstes, 1, 1);
  return 0;
}

long SCSHPLST::maske2Starten() {
  const long a = static_cast<long>(appl);
  if (!Termneu) {
    for (long f : {130L, 131L, 132L, 133L}) {
      long res = 0;
      MimPrepareEntryFieldFlag(a, 2, f, 1, &res);
      DbStatus = res;
    }
  }
  GV_mostpp = 2L;
  EvArt = 5;
  EvFeld = 0;
  EvCode = 0;
  if (!haupt || haupt->ArbeitsdialogOeffnen() == 3) return 1;
  if (haupt->seite)
    if (GwCore* erstes = feldObjektSuchen(haupt->seite->GetFrame(), 0, 0)) GuiObjSetFocus(erstes, 1, 1);
  return 0;
}

void SCSHPLST::hinweisZeigen() { meldungZeigen(); }

void SCSHPLST::meldungZeigen() {
  Interaktion.lTyp = 0;
  Interaktion.lDefault = 0;
  SvcMessageBox(Interaktion, 0);
  Interaktion.sPar1 = SPACE(20);
  Interaktion.sPar2 = SPACE(20);
}

void SCSHPLST::meldung(const char* key, const SCString& p1, const SCString& p2) {
  Interaktion.sMeldung = key;
  Interaktion.sPar1 = p1.IsEmpty() ? SPACE(20) : p1 + "@";
  Interaktion.sPar2 = p2.IsEmpty() ? SPACE(20) : p2 + "@";
  meldungZeigen();
}

long SCSHPLST::frage(const char* key, long typ, long vorgabe) {
  Interaktion.sMeldung = key;
  Interaktion.lTyp = typ;
  Interaktion.lDefault = vorgabe;
  Interaktion.lFlag = 0;
  long antwort = SvcMessageBox(Interaktion, 0);
  Interaktion.lTyp = 0;
  Interaktion.lDefault = 0;
  Interaktion.sPar1 = SPACE(20);
  Interaktion.sPar2 = SPACE(20);
  return antwort;
}

void SCSHPLST::systemFehler(long status) {
  SysFehlerAnfrage.lFehler = status;
  SvcSysError(SysFehlerAnfrage);
}

void SCSHPLST::teilfeldFormatieren() {
  FormatAnfrage.sFormat = FitLeft(DDf(6, 26), 5);
  FormatAnfrage.lModus = GV_print.Get();
  SvcFormatValue(FormatAnfrage);
  if (FormatAnfrage.lFehler != 0) OverwriteAt(Kopfpuffer, 260, MidPadded(Textsatz, 28, 20));
}

void SCSHPLST::n3Formatieren() {
  FormatAnfrage.sFormat = "N3   ";
  SvcFormatValue(FormatAnfrage);
  SetM(140, 4, MidPadded(FormatAnfrage.sErgebnis, 19, 4));
}

void SCSHPLST::n5Formatieren() {
  FormatAnfrage.sFormat = "N5   ";
  SvcFormatValue(FormatAnfrage);
}

SCString SCSHPLST::formatiert(double wert, long rt, long feld) {
  FormatAnfrage.dWert = wert;
  FormatAnfrage.sFormat = FitLeft(DDf(rt, feld), 5);
  FormatAnfrage.lModus = 1;
  SvcFormatValue(FormatAnfrage);
  return FitRight(FormatAnfrage.sErgebnis, DDl(rt, feld));
}
