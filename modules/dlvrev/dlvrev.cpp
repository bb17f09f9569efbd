// Entry function, program object, start-up and settings of DLVREV, and the
// end of the run.
#include "dlvrev.h"

#include "frame/fields.h"
#include "runlib/dd.h"
#include "runlib/ini.h"
#include "runlib/mil.h"
#include "runlib/pgi.h"

using namespace frame::fields;

SCDLVREV::SCDLVREV() { frame::ProgramConstructed(this); }

SCDLVREV::~SCDLVREV() { frame::ProgramDestroyed(this); }

int DLVREV(int applHandle) { return frame::RunEntry<SCDLVREV>(applHandle); }

void SCDLVREV::Body() { lieferungStornieren(); }

void SCDLVREV::lieferungStornieren() {
  frame::LocalBlock blk;
  StartUp();
  try {
    Auswahldialog();
  } catch (...) {
    Ende();
    throw;
  }
  Ende();
}

void SCDLVREV::StandardGlobaleBinden() {
  const long a = static_cast<long>(appl);
  GV_modul.Use("GV_modul", a);
  GV_vers.Use("GV_vers", a);
  GV_datum.Use("GV_datum", a);
  GV_woche.Use("GV_woche", a);
  GV_menue.Use("GV_menue", a);
  GV_mostmdd.Use("GV_mostmdd", a);
  GV_termin.Use("GV_termin", a);
  GV_mostpp.Use("GV_mostpp", a);
  GV_mostfeld.Use("GV_mostfeld", a);
  GV_print.Use("GV_print", a);
  GV_ProjVersand.Use("GV_ProjVersand", a);
  GV_abfrtab.Use("GV_abfrtab", 0);
  GV_firma.Use("GV_firma", 0);
  GV_loginname.Use("GV_loginname", 0);
  GV_bukennz.Use("GV_bukennz", 0);
  GV_teilnr.Use("GV_teilnr", 0);
  GV_rest.Use("GV_rest", 0);
  GV_mwistat1.Use("GV_mwistat1", 0);
  GV_mwi.Use("GV_mwi", 0);
  GV_lwkz.Use("GV_lwkz", 0);
  GV_sbkurz.Use("GV_sbkurz", 0);
}

void SCDLVREV::StartUp() {
  const long a = static_cast<long>(appl);
  StandardGlobaleBinden();
  for (auto* rq : {&FormatAnfrage.appl, &DbViewAnfrage.appl, &SysFehlerAnfrage.appl, &DbFehlerAnfrage.appl,
                   &F3Anfrage.appl, &Interaktion.appl})
    *rq = a;
  GV_vers = "8.0b";
  SvcSetVersion(a);
  Abfragetabelle = GV_abfrtab.Get();
  Arbeitsdatum = MidPadded(GV_datum.Get(), 1, 6);
  Bukennz = GV_bukennz.Get();
  Rest = GV_rest.Get();
  Mwi = GV_mwi.Get();
  Mwistat1 = GV_mwistat1.Get();
  TeilnrAlt = GV_teilnr.Get();
  Hauswaehrung = GV_lwkz.Get();
  Benutzerkurz = GV_sbkurz.Get();
  Menuecode = MidPadded(GV_menue.Get(), 1, 3);
  GV_ProjVersand = "";
  Programmname = GV_modul.Get() + Menuecode;
  Druckkontrollsatz = SCString(128, ' ');

  // record buffers, blank records of their lengths
  struct {
    SCString* puffer;
    long rt;
  } const puffer[] = {
      {&Teil, 6},          {&Bewegung, 22},      {&Dispo, 23},       {&Lager, 24},       {&Einheit, 25},
      {&TeilDispo, 27},    {&TeilVerkauf, 28},   {&Schluessel, 35},  {&LagerText, 35},   {&Statistik, 32},
      {&Meldesatz, 36},    {&Kopf, 38},          {&Kunde, 41},       {&KundeLiefer, 41}, {&Adresse, 42},
      {&Position, 47},     {&KopfZusatz, 93},    {&PosZusatz, 94},   {&Platz, 84},       {&PlatzBestand, 85},
      {&Zuordnung, 86},    {&Charge, 87},        {&Vertrag, 143},    {&Lieferschein, 82}, {&Logistik, 169},
      {&Historie, 173},
  };
  for (const auto& p : puffer) *p.puffer = BlankRecord(p.rt);
  BewegungKopie = BewegungGebucht = BewegungGeschrieben = GegenbewegungKopie = Bewegung;
  DispoVorher = DispoNachher = Dispo;
  LagerKopie1 = LagerKopie2 = Lager;
  KundeKopie = Kunde;
  PositionKopie = Position;
  Puffer254 = SCString(100, ' ');
  Maskenpuffer = SCString(1000, ' ');
  MaskenSicherung = SCString(1000, ' ');
  Puffer253 = SCString(200, ' ');
  Druckstatuszeile = SCString(200, ' ');
  Fehlerzeile = SCString(1000, ' ');

  JaZeichen = MidPadded(Abfragetabelle, 1, 1);
  NeinZeichen = MidPadded(Abfragetabelle, 2, 1);
  Bewegungscode = MidPadded(Bukennz, 11, 1);
  GV_mostpp = 0;
  GV_mostfeld = 0;
  GV_mostmdd = Programmname + "  ";

  struct {
    long index;
    SCString* puffer;
  } const zuordnung[] = {
      {253, &Puffer253},   {255, &Maskenpuffer}, {257, &Druckstatuszeile}, {1, &Druckkontrollsatz},
      {6, &Teil},          {22, &Bewegung},      {23, &Dispo},             {1023, &DispoVorher},
      {24, &Lager},        {25, &Einheit},       {27, &TeilDispo},         {32, &Statistik},
      {35, &Schluessel},   {135, &LagerText},    {36, &Meldesatz},         {38, &Kopf},
      {41, &Kunde},        {42, &Adresse},       {47, &Position},          {93, &KopfZusatz},
      {94, &PosZusatz},    {254, &Puffer254},    {84, &Platz},             {85, &PlatzBestand},
      {86, &Zuordnung},    {87, &Charge},        {999, &Fehlerzeile},      {143, &Vertrag},
  };
  for (const auto& z : zuordnung) PgiAssociateBUFINDEX(z.index, *z.puffer, a);

  if (IniValueIsTrue("DLVREV", "VBPRINT")) MilTogglePrintState(a, 1);
  EinstellungenLesen();

  // the position extension (94) is kept where the parameter record asks for it
  zusatzAktiv = Parameterschalter2 != 0 && SvcQueryRecordLen(94) > 0 ? 1 : 0;
  FormatAnfrage.lModus = 1;
  mengeFormatieren(0, MengeNullText, 6, 15);
  HilfeMaske1 = "H:" + Programmname + ",1,1000#Syntaxfehler##";
  HilfeMaske2 = "H:" + Programmname + ",2,1000#Syntaxfehler##";
  GV_mostpp = 1;
  Listenzeilen.assign(static_cast<size_t>(Listengroesse + 2), Zeile{});
  for (long r = 1; r <= Listengroesse + 1; ++r) Listenzeilen[static_cast<size_t>(r)].nummer = r;
}

void SCDLVREV::EinstellungenLesen() {
  const long a = static_cast<long>(appl);
  SCString wert;
  IniQueryValue("DLVREV", "StornoLpz", wert);
  StornoLagerplatz = TrimBlanksRight(wert);
  if (!StornoLagerplatz.IsEmpty() && StornoLagerplatz.GetLength() < DDl(84, 2, 1))
    StornoLagerplatz = FitLeft(StornoLagerplatz, DDl(84, 2, 1));

  // print parameters: "P454" gives the defaults of the switches
  long wertA = 0, wertB = 0;
  SCString satz = SCString("P454    ") + SCString(120, ' ');
  ULONG isn = 0;
  if (DbsSelect(a, 1, 0, 1, satz, isn) == dbs::kOk) {
    wertA = WholeNumber(MidPadded(satz, 35, 1));
    wertB = WholeNumber(MidPadded(satz, 39, 1));
  }
  Druckkontrollsatz = FitLeft(SCString("P") + Menuecode + "    ", 128);
  bool gefunden = DbsSelect(a, 1, 0, 1, Druckkontrollsatz, isn) == dbs::kOk;
  if (gefunden) {
    Bestaetigungszeichen = MidPadded(Druckkontrollsatz, 9, 1);
    Statistikparameter = MidPadded(Druckkontrollsatz, 10, 10);
    Parameterschalter1 = WholeNumber(MidPadded(Druckkontrollsatz, 20, 1));
    Parameterschalter2 = WholeNumber(MidPadded(Druckkontrollsatz, 21, 1));
    if (IsBlank(Bestaetigungszeichen)) gefunden = false;
  }
  if (!gefunden) {
    Bestaetigungszeichen = "S";
    Statistikparameter = "0022001001";
  }
  if ((wertA == 1 || wertA == 2) && Parameterschalter1 == 0) Parameterschalter1 = wertA;
  if (wertB != 0 && Parameterschalter2 == 0) Parameterschalter2 = wertB;

  wert = "";
  IniQueryValue("DLVREV", "MngZuLief", wert);
  MengeZuLiefernModus = IsBlank(wert) ? 2 : WholeNumber(wert);
  wert = "";
  IniQueryValue("DLVREV", "MngZuLiefAusS", wert);
  MengeZuLiefernAusSModus = WholeNumber(wert);
  wert = "";
  IniQueryValue("DLVREV", "MngZuFakt", wert);
  MengeZuFakturierenModus = IsBlank(wert) ? -1 : WholeNumber(wert);
  if (MengeZuFakturierenModus == 1) {
    wert = "";
    IniQueryValue("PGM106L", "LiefNachFakt", wert);
    if (WholeNumber(wert) == 0) MengeZuFakturierenModus = -1;
  }
  wert = "";
  IniQueryValue("DLVREV", "WhdLS", wert);
  LieferscheinsatzModus = WholeNumber(wert);

  // script file of hook "459-SBU"
  SCString ordner;
  IniQueryValue("PATH", "KYR", ordner);
  ordner = TrimBlanks(ordner);
  if (ordner.IsEmpty()) {
    SCGlbVarULONG aufrufer;
    aufrufer.Use("GV_applcaller", a);
    const long caller = static_cast<long>(aufrufer.Get());
    ordner = SCGlbVar::GetText("GV_inipath", caller ? caller : a);
  }
  if (ordner.IsEmpty() || CharAt(ordner, ordner.GetLength()) != '\\') ordner = ordner + "\\";
  SCString name;
  IniQueryValue("KYR", "459-SBU", name);
  name = TrimBlanks(name);
  if (name.IsEmpty()) name = "459-SBU";
  Skriptdatei = ordner + name + ".KYR";

  wert = "";
  IniQueryValue("DLVREV", "ANZPOS", wert);
  Listengroesse = WholeNumber(wert);
  if (Listengroesse < 10) Listengroesse = 100;
}

void SCDLVREV::LieferungAbschliessen() {
  if (LieferungStorniert && Number(Lieferscheinnummer) != 0) lieferscheinStornieren(Lieferscheinnummer);
  LieferungStorniert = 0;
  Lieferscheinnummer = SCString();
}

void SCDLVREV::Ende() {
  LieferungAbschliessen();
  MilClosePrinter(static_cast<long>(appl), 0, nullptr);
  GV_teilnr = TeilnrAlt;
}

SCString SCDLVREV::Maske(long pos, long len) const { return MidPadded(Maskenpuffer, pos, len); }

void SCDLVREV::MaskeSetzen(long pos, const SCString& text, long len) { OverwriteAt(Maskenpuffer, pos, FitLeft(text, len)); }

SCString SCDLVREV::MaskeAuftrag() const { return Maske(20, DDl(38, 1, 1)); }

SCString SCDLVREV::AuftragText(const SCString& text) {
  SCString satz = BlankRecord(38);
  ZahlSetzen(satz, 38, 1, text);
  return FieldText(satz, 38, 1);
}

void SCDLVREV::ZahlSetzen(SCString& satz, long rt, long feld, const SCString& text) {
  const SCString fmt = DDf(rt, feld, 1);
  const char k = CharAt(fmt, 1);
  if (k == 'N' || k == 'n') {
    if (wertFormatieren(Number(text), fmt, satz, rt, feld) != 0) PutFieldIfDefined(satz, rt, feld, "");
  } else {
    PutFieldIfDefined(satz, rt, feld, TrimBlanks(text));
  }
}
