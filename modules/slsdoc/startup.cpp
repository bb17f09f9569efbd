// Start-up of SLSDOC: the numeric working values, the feature flags from the
// data dictionary, the module's global variables, the record buffers and
// their buffer indexes, the help ids, the parameter records and the settings.
// A missing required parameter record leaves Antwort at -1 and ends the
// start-up at once.
#include <algorithm>
#include <cmath>

#include "frame/fields.h"
#include "runlib/pgi.h"
#include "slsdoc.h"

using namespace frame::fields;

void SCSLSDOC::StandardGlobaleBinden() { BindStandardGlobals(static_cast<long>(appl)); }

void SCSLSDOC::VbVariablenInit() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  // Numeric settings and working values start at 0 (member initialisers);
  // these are the exceptions.
  SnrErsteStelle = 5;
  SnrStellenzahl = 9;
  EASvcText* anfragen[4] = {&TextAnfrage, &TextAnfrage2, &TextAnfrage3, &TextAnfrage114};
  const long satzarten[4] = {rtype::TEXTE, rtype::TEXTE, rtype::TEXTE, rtype::TEXTKOPF};
  for (int i = 0; i < 4; ++i) {
    anfragen[i]->appl = a;
    anfragen[i]->lSatzart = satzarten[i];
  }
  Datendatei = "435.DAT";
  // The other request records answer for this application too.
  FormatAnfrage.appl = a;
  DbViewAnfrage.appl = a;
  SysFehlerAnfrage.appl = a;
  DbFehlerAnfrage.appl = a;
  F3Anfrage.appl = a;
  Interaktion.appl = a;
  AbbruchAnfrage.appl = a;
  ZeitAnfrage.appl = appl;
  DatumOperation.Init(a);
}

void SCSLSDOC::ProgrammGlobaleBinden() {
  const long a = static_cast<long>(appl);
  GV_BruttWertFaktFW.Use("GV_BruttWertFaktFW", a);
  GV_BruttWertFaktFW = SPACE(DDl(rtype::POSITION, 50));
  GV_GUI_lastbufferchangedvalue.Use("GV_GUI_lastbufferchangedvalue", a);
  GV_NettPrsFW.Use("GV_NettPrsFW", a);
  GV_NettPrsFW = SPACE(DDl(rtype::DISPOSATZ, 36));
  GV_KonsiLag.Use("GV_KonsiLag", a);
  GV_KonsiLag = SPACE(DDl(rtype::LAGERSATZ, 4));
  GV_WOTEXT_AG.Use("GV_WOTEXT_AG", a);
  GV_WOTEXT_AG = " ";
  GV_WOTEXT_AEB.Use("GV_WOTEXT_AEB", a);
  GV_WOTEXT_AEB = " ";
  GV_VrfAlle.Use("GV_VrfAlle", a);
  GV_VrfAlle = SPACE(DDl(rtype::TEILESTAMM, 26));
  GV_VrfLag.Use("GV_VrfLag", a);
  GV_VrfLag = SPACE(DDl(rtype::TEILESTAMM, 26));
  GV_VZmax.Use("GV_VZmax", a);
  GV_VZmax = SPACE(20);
  GV_AdrDivJN.Use("GV_AdrDivJN", a);
  GV_AdrDivJN = " ";
  GV_AdrGelBest.Use("GV_AdrGelBest", a);
  GV_AdrGelBest = " ";
  GV_AdrGelBestBeleg.Use("GV_AdrGelBestBeleg", a);
  GV_AdrGelBestBeleg = " ";
  SCGlbVarSTRING* adr[6] = {&GV_AdrPLZ1, &GV_AdrEmail, &GV_AdrWeb, &GV_AdrEUUSTID, &GV_AdrMW, &GV_AdrEULAND};
  const char* adrNamen[6] = {"GV_AdrPLZ1", "GV_AdrEmail", "GV_AdrWeb", "GV_AdrEUUSTID", "GV_AdrMW", "GV_AdrEULAND"};
  for (int i = 0; i < 6; ++i) {
    adr[i]->Use(adrNamen[i], a);
    if (Adresse28Definiert) *adr[i] = SPACE(DDl(rtype::ADRESSE, 23 + i));
  }
  GV_multiscroll.Use("GV_multiscroll", a);
  GV_multiscroll = 0;
  GV_auskeingModul.Use("GV_auskeing", a);
  GV_standort.Use("GV_standort", 0);
  GV_ZuFaktAuftrag.Use("GV_ZuFaktAuftrag", a);
  GV_ZuFaktAuftrag = SPACE(DDl(rtype::POSITION, 25));
  GV_NeuePosition.Use("GV_NeuePosition", a);
  GV_NeuePosition = SPACE(DDl(rtype::POSITION, 11));
  GV_LagerPlatz.Use("GV_LagerPlatz", a);
  GV_LagerPlatz = SPACE(DDl(rtype::LAGERPLATZ, 4));
  GV_STKPST_xmldata.Use("GV_STKPST_xmldata", 0);
  GV_STKPST_errorcode.Use("GV_STKPST_errorcode", 0);
  GV_STKPST_errortext.Use("GV_STKPST_errortext", 0);
  GV_STKPST_refcode.Use("GV_STKPST_refcode", 0);
}

void SCSLSDOC::PufferAnlegen() {
  const long a = static_cast<long>(appl);
  // One blank record per buffer, of its record type's length.
  struct Puffer {
    SCString* s;
    long satzart;
  };
  const Puffer puffer[] = {
      {&TeilSatz, rtype::TEILESTAMM}, {&ZweitTeilSatz, rtype::TEILESTAMM}, {&Verweis124Teil, rtype::TEILESTAMM},
      {&TeilSatz4, rtype::TEILESTAMM}, {&Teil1246, rtype::TEILESTAMM}, {&SLZeile, rtype::STUECKLISTE},
      {&SLUnterzeileSatz, rtype::STLTEXT}, {&BewegungSatz, rtype::LAGERBEWEGUNG}, {&DispoSatz, rtype::DISPOSATZ},
      {&DispoPuffer, rtype::DISPOSATZ}, {&DispoAlt, rtype::DISPOSATZ}, {&ErsteDispoSatz, rtype::DISPOSATZ},
      {&DispoSatz5, rtype::DISPOSATZ}, {&DispoSatz6, rtype::DISPOSATZ}, {&DispoSatz7, rtype::DISPOSATZ},
      {&LagerSatz, rtype::LAGERSATZ}, {&LagerSatz2, rtype::LAGERSATZ}, {&LagerSatz3, rtype::LAGERSATZ},
      {&LagerSatz4, rtype::LAGERSATZ}, {&EinheitSatz, rtype::EINHEITUMR}, {&Teil27Satz, rtype::TEILEDISPO},
      {&Teil28Satz, rtype::TEILEVERKAUF}, {&ZweitTeil28Satz, rtype::TEILEVERKAUF},
      {&SchluesselSatz, rtype::SCHLUESSELTEXT}, {&SchluesselSatz0, rtype::SCHLUESSELTEXT},
      {&Datei36Satz, rtype::DISPOINDEX}, {&KopfPuffer, KopfSatzart}, {&KopfSatz, KopfSatzart},
      {&KopfGesichert, KopfSatzart}, {&KundenSatz, rtype::KUNDE}, {&Kunde86Satz, rtype::KUNDE},
      {&Kunde67Satz, rtype::KUNDE}, {&KundenSatz5, rtype::KUNDE}, {&KundenSatz6, rtype::KUNDE},
      {&KundenSatz7, rtype::KUNDE}, {&KundenSatz8, rtype::KUNDE}, {&KundenSatz9, rtype::KUNDE},
      {&KundenSatz10, rtype::KUNDE}, {&AdresseSatz, rtype::ADRESSE}, {&AdresseNeu, rtype::ADRESSE},
      {&AdresseSatz3, rtype::ADRESSE}, {&AdresseSatz4, rtype::ADRESSE}, {&AdresseSatz5, rtype::ADRESSE},
      {&AdresseSatz6, rtype::ADRESSE}, {&AdresseSatz7, rtype::ADRESSE}, {&KondSatz, rtype::VKKONDITION},
      {&WaehrungSatz, rtype::WAEHRUNG}, {&WaehrungSatz2, rtype::WAEHRUNG}, {&TextSatz, rtype::TEXTE},
      {&TextSatz2, rtype::TEXTE}, {&PosPuffer, rtype::POSITION}, {&PosSatz, rtype::POSITION},
      {&PosGelesen, rtype::POSITION}, {&ErstePosSatz, rtype::POSITION}, {&PosSatz5, rtype::POSITION},
      {&PosSatz6, rtype::POSITION}, {&PosSatz7, rtype::POSITION}, {&Satz83Puffer, rtype::KUNDENTEIL},
      {&Satz83Puffer2, rtype::KUNDENTEIL}, {&LagerPlatzSatz, rtype::LAGERPLATZ}, {&KopfZusatzSatz, rtype::KOPFZUSATZ},
      {&ZusatzSatz, rtype::POSZUSATZ}, {&ZusatzSatzAktuell, rtype::POSZUSATZ}, {&ZusatzSatzGeladen, rtype::POSZUSATZ},
      {&ZusatzSatzVergleich, rtype::POSZUSATZ}, {&AnsprechpartnerSatz, rtype::ANSPRECHPARTNER},
      {&Ansprechpartner2Satz, rtype::ANSPRECHPARTNER}, {&SpediteurSatz, rtype::LIEFERANT},
      {&SpediteurSatz2, rtype::LIEFERANT}, {&SpediteurSatz3, rtype::LIEFERANT}, {&Satz101, rtype::ZAHLBED},
      {&BenutzerSatz, rtype::BENUTZER}, {&Teil104Satz, rtype::TEILEEINKAUF}, {&Verweis124Satz, rtype::SERIENNR},
      {&Verweis124Zweit, rtype::SERIENNR}, {&Satz190, rtype::ARBEITSSTATION},
  };
  for (const auto& p : puffer) *p.s = BlankRecord(p.satzart);
  // Kunde183Satz (buffer 417) is sized by its reader.
  Satz143 = Tabelle143Definiert ? BlankRecord(rtype::LIEFERABRUF) : SPACE(500);
  long groesste = 0;
  for (long rt : {rtype::ARBEITSPUFFER, rtype::KATALOGTEIL, rtype::ARTIKELNR, rtype::STUECKLISTE})
    groesste = std::max(groesste, SvcQueryRecordLen(rt));
  Arbeitssatz = SPACE(groesste);
  Druckpuffer = SPACE(549);
  Maskenpuffer = SPACE(2600);
  Maskenpuffer2 = SPACE(1000);
  Arbeitstext203 = SPACE(3000);
  Arbeitstext205 = SPACE(3000);
  Schalterzeile = SPACE(64);
  Arbeit255 = SPACE(500);
  Suchgrenze256 = SPACE(500);
  Arbeit257 = SPACE(400);
  Arbeit258 = SPACE(1000);
  Arbeit259 = SPACE(400);
  Arbeit260 = SPACE(400);
  Arbeit261 = SPACE(400);
  Arbeit262 = SPACE(100);
  Arbeit263 = SPACE(500);
  Arbeit264 = SPACE(1000);
  Arbeit265 = SPACE(1000);
  // Search bound: from character 6 the character 254 over the length of
  // stock field 4, from character 15 "9" over the length of position field
  // 11 less one.
  MID(Suchgrenze256, 6, DDl(rtype::LAGERSATZ, 4)) = STRINGS(DDl(rtype::LAGERSATZ, 4), 254);
  MID(Suchgrenze256, 15, DDl(rtype::POSITION, 11) - 1) = STRINGS(DDl(rtype::POSITION, 11) - 1, '9');

  // Text requests: key strings as long as the key part of their record.
  EASvcText* texte46[3] = {&TextAnfrage, &TextAnfrage2, &TextAnfrage3};
  for (EASvcText* t : texte46) {
    t->sSchluessel = SPACE(DDp(rtype::TEXTE, 11) - 1);
    t->sText = SPACE(3000);
    t->sZeile = SPACE(80);
    t->sAttribute = SPACE(6);
  }
  TextAnfrage114.sSchluessel = SPACE(DDp(rtype::TEXTKOPF, 5) - 2);
  TextAnfrage114.sText = SPACE(3000);
  TextAnfrage114.sZeile = SPACE(80);
  TextAnfrage114.sZusatz = SPACE(66);
  TextAnfrage114.sKennung = SPACE(2);

  // Help ids, 20 characters, left-aligned.
  auto id = [](const char* text) { return FitLeft(text, 20); };
  SCString* ids18[8] = {&HilfeId1, &HilfeId2, &HilfeId3, &HilfeId4, &HilfeId5, &HilfeId6, &HilfeId7, &HilfeId8};
  for (int i = 0; i < 8; ++i) *ids18[i] = id(("H:SLSDOC  ," + std::to_string(i + 1) + "#xx##").c_str());
  HilfeId9 = id("H:SLSDOC,9#xx##");
  HilfeId19 = id("H:SLSDOC,19#xx##");
  SCString* ids214[6] = {&HilfeId214, &HilfeId215, &HilfeId216, &HilfeId217, &HilfeId218, &HilfeId219};
  for (int i = 0; i < 6; ++i) *ids214[i] = id(("H:SLSDOC," + std::to_string(214 + i) + "#xx##").c_str());
  HilfeId99 = id("H:SLSDOC,99#xx##");

  // Buffer indexes for masks and scripts, in this order.
  struct Index {
    long nummer;
    SCString* s;
  };
  const Index indexe[] = {
      {2, &Maskenpuffer}, {6, &TeilSatz}, {23, &DispoSatz}, {2300, &DispoPuffer}, {2301, &DispoAlt},
      {24, &LagerSatz}, {25, &EinheitSatz}, {27, &Teil27Satz}, {28, &Teil28Satz}, {35, &SchluesselSatz0},
      {38, &KopfSatz}, {41, &KundenSatz}, {411, &Kunde86Satz}, {412, &Kunde67Satz}, {413, &KundenSatz5},
      {414, &KundenSatz6}, {415, &KundenSatz7}, {416, &KundenSatz8}, {417, &Kunde183Satz},
      {418, &KundenSatz9}, {419, &KundenSatz10}, {42, &AdresseSatz}, {421, &AdresseNeu},
      {422, &AdresseSatz3}, {423, &AdresseSatz4}, {424, &AdresseSatz5}, {425, &AdresseSatz6},
      {426, &AdresseSatz7}, {43, &KondSatz}, {44, &WaehrungSatz}, {47, &PosSatz}, {4700, &PosPuffer},
      {4701, &PosGelesen}, {83, &Satz83Puffer}, {830, &Satz83Puffer2}, {840, &LagerPlatzSatz},
      {93, &KopfZusatzSatz}, {94, &ZusatzSatz}, {98, &AnsprechpartnerSatz}, {981, &Ansprechpartner2Satz},
      {100, &SpediteurSatz}, {1000, &SpediteurSatz2}, {1001, &SpediteurSatz3}, {101, &Satz101},
      {104, &Teil104Satz}, {124, &Verweis124Satz}, {1240, &Druckpuffer}, {1241, &Verweis124Zweit},
      {1246, &Teil1246}, {143, &Satz143}, {199, &Arbeitssatz}, {200, &TextAnfrage.sText},
      {204, &TextAnfrage2.sText}, {201, &TextAnfrage3.sText}, {202, &Maskenpuffer2},
      {203, &Arbeitstext203}, {205, &Arbeitstext205}, {249, &RestKennungen}, {254, &Schalterzeile},
      {255, &Arbeit255}, {256, &Suchgrenze256}, {257, &Arbeit257}, {258, &Arbeit258}, {259, &Arbeit259},
      {260, &Arbeit260}, {261, &Arbeit261}, {262, &Arbeit262}, {263, &Arbeit263}, {264, &Arbeit264},
      {265, &Arbeit265},
  };
  for (const auto& i : indexe) PgiAssociateBUFINDEX(i.nummer, *i.s, a);
}

void SCSLSDOC::VbStartKonfig() {
  frame::LocalBlock blk;
  const long a = static_cast<long>(appl);
  // 1. version
  GV_vers = "8.0f";
  SvcSetVersion(a);

  // 2. feature flags from the data dictionary
  auto feld = [&](long rt, long f) { return DDFeldDefiniert(rt, f) != 0; };
  auto tabelle = [](long rt) { return DbsDDQueryTable(rt) == dbs::kOk; };
  Adresse28Definiert = feld(rtype::ADRESSE, 28);
  Kopf145Definiert = feld(rtype::AUFTRAGSKOPF, 145);
  Kopf172Definiert = feld(rtype::AUFTRAGSKOPF, 172);
  Kunde149Definiert = feld(rtype::KUNDE, 149);
  Kunde167Kopf169Definiert = feld(rtype::KUNDE, 167) && feld(rtype::AUFTRAGSKOPF, 169);
  Kunde166Definiert = feld(rtype::KUNDE, 166);
  Satz83Feld9Definiert = feld(rtype::KUNDENTEIL, 9);
  Tabelle143Definiert = tabelle(rtype::LIEFERABRUF);
  Kopf123Definiert = feld(rtype::AUFTRAGSKOPF, 123);
  Kopf124Definiert = feld(rtype::AUFTRAGSKOPF, 124);
  StandortFelderDefiniert = feld(rtype::AUFTRAGSKOPF, 171) && feld(rtype::KUNDE, 171) && feld(rtype::DISPOSATZ, 75) &&
                            tabelle(rtype::STANDORT);
  Teil123Definiert = feld(rtype::TEILESTAMM, 123) && feld(rtype::DISPOSATZ, 78) && tabelle(rtype::DATWERTE);
  if (Kopf145Definiert) {
    KopfFeld133 = SPACE(DDl(rtype::AUFTRAGSKOPF, 133));
    KopfFeld134 = SPACE(DDl(rtype::AUFTRAGSKOPF, 134));
    KopfFeld135 = SPACE(DDl(rtype::AUFTRAGSKOPF, 135));
    KopfFeld136 = SPACE(DDl(rtype::AUFTRAGSKOPF, 136));
  }

  // 3. the module's global variables
  ProgrammGlobaleBinden();

  // 4.
  Antwort = 0;
  BelegSchalter.SetDimension(0, 28);

  // 5. copies of the standard globals and what follows from them
  Abfragetabelle = GV_abfrtab.Get();
  Tagesdatum = GV_datum.Get();
  Loginname = GV_loginname.Get();
  Teilnummer = GV_teilnr.Get();
  RestKennungen = GV_rest.Get();
  if (RestKennungen.GetLength() < 128) RestKennungen += SPACE(128 - RestKennungen.GetLength());
  Divers = GV_divers.Get();
  Bukennz = GV_bukennz.Get();
  Mwi = GV_mwi.Get();
  Lwkz = GV_lwkz.Get();
  if (MID(RestKennungen, 14, 1) == " ") MID(RestKennungen, 14, 1) = "G";
  MID(RestKennungen, 31, 1) = "I";
  BelegKennung20 = MID(RestKennungen, 20, 1);
  BelegKennung21 = MID(RestKennungen, 21, 1);
  AbrufKennung = MID(RestKennungen, 22, 1);
  GutschriftKennung = MID(RestKennungen, 23, 1);
  BelegKennung28 = MID(RestKennungen, 28, 1);
  BelegKennung29 = MID(RestKennungen, 29, 1);
  RestWert56 = INTEGER(VAL(MID(RestKennungen, 56, 1)));
  RestWert113 = INTEGER(VAL(MID(RestKennungen, 113, 1)));
  JaZeichen = MID(Abfragetabelle, 1, 1);
  NeinZeichen = MID(Abfragetabelle, 2, 1);
  Menuecode = LEFT(GV_menue.Get(), 3);
  KopfSatzart = Menuecode == "431" ? rtype::ANGEBOTSKOPF : rtype::AUFTRAGSKOPF;
  if (Menuecode == "431") {
    Belegbuchstabe = MID(Bukennz, 15, 1);
    if (Belegbuchstabe.IsEmpty() || Belegbuchstabe == " ") Belegbuchstabe = "A";
  } else {
    Belegbuchstabe = MID(Bukennz, 11, 1);
    if (Belegbuchstabe.IsEmpty() || Belegbuchstabe == " ") Belegbuchstabe = "K";
  }
  Jahrhundert = LEFT(Tagesdatum, 2) < SCString("80") ? "20" : "19";
  Zustandscode = "aa";

  // 6. record buffers, text requests, help ids, buffer indexes
  PufferAnlegen();

  // 7. "P800    "
  ParameterRecordsP800();
  if (Antwort < 0) return;

  // 8. formatted constants, working values, FK821 switch
  auto formatiert = [&](double wert, long rt, long f, long laenge, SCString& ziel) {
    FormatAnfrage.appl = a;
    FormatAnfrage.lModus = 1;
    FormatAnfrage.dWert = wert;
    FormatAnfrage.sFormat = DDf(rt, f);
    if (SvcFormatValue(FormatAnfrage) == 0 && FormatAnfrage.lFehler == 0) ziel = RIGHT(FormatAnfrage.sErgebnis, laenge);
  };
  formatiert(0, rtype::TEILESTAMM, 15, DDl(rtype::DISPOSATZ, 22), FormNull);
  formatiert(1, rtype::TEILESTAMM, 15, DDl(rtype::DISPOSATZ, 22), FormEins);
  formatiert(0, rtype::LAGERBEWEGUNG, 36, DDl(rtype::POSITION, 30), FormNullBewegung);
  formatiert(0, rtype::TEILESTAMM, 27, DDl(rtype::POSITION, 25), FormNullPreis);
  MaxUnterposition = static_cast<long>(std::pow(10.0, DDl(rtype::POSITION, 12))) - 1;
  ParameterFK821();
  GV_mostpp = 0;
  GV_mostfeld = 0;
  GV_mostmdd = SPACE(8);
  if (Antwort < 0) return;  // the FK821 record could not be read

  // 9. the menu's record and the further parameter records
  ParameterRecordsMenue();
  if (Antwort < 0) return;

  // 10. work-station id and user record
  {
    SCGlbVarSTRING station;
    station.Use("GV_station", 0);
    Arbeitsplatz = FitLeft(RTRIM(station.Get()), 16);
  }
  BenutzerSatz = BlankRecord(rtype::BENUTZER);
  PutField(BenutzerSatz, rtype::BENUTZER, 1, GV_sbkurz.Get());
  ULONG isn = 0;
  if (DbsSelect(a, rtype::BENUTZER, 0, 1, BenutzerSatz, isn) != dbs::kOk) BenutzerSatz = BlankRecord(rtype::BENUTZER);

  // 11. the INI settings
  EinstellungenLesen();
}
