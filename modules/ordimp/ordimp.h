// ORDIMP program object: one run of the order import. Input files of outside
// systems are read line by line; a recognition file assigns each line to
// blocks, a MOVE file lists the command lines of every block, and the
// interpreter runs them over numbered buffers (record buffers by record type,
// the mask, the own record, numeric and text variables). Every program
// variable is a member; the object lives on the entry function's stack for
// one call. Procedures are members split over topic files:
//   ordimp.cpp        entry, constructor, body and its exits
//   startup.cpp       start-up, settings, start document of another program
//   dialog.cpp        main dialog, run start, file selection, profile list,
//                     protocol list header
//   description.cpp   recognition and MOVE files, block recognition, field checks
//   buffers.cpp       numbered buffers
//   interpreter.cpp   input loop, block run, dispatch, command description/end
//   cmd_fields.cpp    commands 0-42, 80, 81 (moves, dates, arithmetic, jumps)
//   cmd_report.cpp    commands 70-75, 82-89 (protocol, messages, logs, errors)
//   cmd_records.cpp   commands 100-109 and 900-999
//   records.cpp       record procedures, database errors, message output
//   contract.cpp      delivery-contract search (record type 143)
//   files.cpp         input files, end of run and program, error lines, logs,
//                     protocol list, counters, messages to the caller
//   cmd_order.cpp     commands 90-99, 200-205, 218-224 (order data, order building)
//   table.cpp         table file as a tree, command 204 (lookup in a section)
//   cmd_order2.cpp    commands 207-217 (reconciliation, conversions, error report)
//   order_minimum.cpp minimum order value surcharge
//   order_checks.cpp  value deviation check, customer part numbers
//   order_texts.cpp   position and header texts
//   order_bom.cpp     parts-list explosion into sub-positions, packing, presets
//   order_addresses.cpp delivery address numbers and address matching
//   order_parttexts.cpp text positions from part texts
//   order_delete.cpp  deleting positions, dispositions, schedule records
//   order_pattern.cpp part numbers from pattern parts, part text copies
//   pricing.cpp       position price, conditions, rounding, raw price, values
//   order_header.cpp  order header from the customer, header e-mail fields
//   order_position.cpp order position from the header and the part master,
//                     blocked parts, currency of the position, cost value
//   order_quantity.cpp position quantities, packaging check, committed quantities
//   sql_dispatch.cpp  jobs of posting codes 894-897, outside order status
//   sql_requests.cpp  SQL requests through the plug-in, SQL values, number ranges
//   sql_orders.cpp    posting code 896: posted outside orders, customer check
//   sql_header.cpp    order header and header texts from the outside header table
//   sql_positions.cpp position texts and dispositions from outside tables, order stock
//   sql_sync.cpp      posting code 897: position synchronisation, removal, addition
//   sql_configurator.cpp posting code 894: configurator requests as quotes
//   sql_recalc.cpp    posting code 895: recosting a quote position
//
// The exits of the body (end of a run, of the program, the file-error exit)
// never return to the place they were reached from: they throw one of the
// jump signals below, which the body catches at the dialog loop.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "frame/program.h"
#include "frame/standard_globals.h"
#include "frame/subframe.h"
#include "gridrt/gridrt.h"
#include "hooks/xml_dom.h"
#include "hookrt/classes.h"
#include "modutil/modutil.h"
#include "runlib/appl.h"
#include "runlib/b2c.h"
#include "runlib/date.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/export.h"
#include "runlib/fmt.h"
#include "runlib/globals.h"
#include "runlib/scstring.h"
#include "runlib/sil.h"
#include "runlib/svc.h"

using modutil::DDFeldDefiniert;

namespace ordimp {
// Back to the main dialog: its outer start (answer switches reset) or its
// inner start (the mask keeps its answers).
struct DialogNeustart {
  bool aussen = true;
};
// The module ends: the body returns to the entry function.
struct ProgrammEndeSignal {};

// One accepted line of the recognition file.
struct Erkennung {
  long block = 0;
  long reserve = 0;
  long modus = 0;
  long position = 0;
  long laenge = 0;
  SCString text;
};

// One accepted line of the MOVE file.
struct Befehlszeile {
  long block = 0;
  long zielPuffer = 0, zielStart = 0, zielLaenge = 0;
  SCString zielFormat;
  long quellPuffer = 0, quellStart = 0, quellLaenge = 0;
  SCString befehlstext;
};

// Buffer numbers of the description files.
inline constexpr long kEingabezeile = 0;
inline constexpr long kMaske = 255;
inline constexpr long kEigensatz = 448;
inline constexpr long kZahlVon = 901, kZahlBis = 930;
inline constexpr long kTextVon = 931, kTextBis = 1130;
inline constexpr long kText2Von = 1131, kText2Bis = 1230;
inline constexpr long kKonstante = 1231;
inline constexpr long kMaxErkennung = 100;  // room; at most 99 accepted
inline constexpr long kMaxBefehle = 1000;   // room; at most 999 accepted

// A value of an SQL statement, bound to its parameter marker "?" (never
// written into the statement): a text, or a whole number.
struct SqlWert {
  SCString text;
  bool zahl = false;
  static SqlWert Text(const SCString& t) { return {t, false}; }
  static SqlWert Zahl(long long n) { return {SCString(std::to_string(n)), true}; }
};
// The result document of a row-set query and its current row.
struct SqlErgebnis {
  std::unique_ptr<HookRt_xml_dom_impl> dok;
  SCString zeile;  // name of the current row node; "Data" while on a row
  bool AufZeile() const { return zeile == SCString("Data"); }
};
struct ExternerAuftrag;  // run state of one posted outside order (sql_orders.cpp)
// A whole number written with digits only (blanks around allowed, at most
// 18 digits); false for anything else (sql_requests.cpp).
bool SqlGanzeZahl(const SCString& text, long long& zahl);
// The text cut or padded to the field, written over it; an undefined field
// is left out (sql_requests.cpp).
void FeldSetzen(SCString& satz, long satzart, long feld, const SCString& wert);
}  // namespace ordimp

class SCORDIMP : public _iSCB2C, public frame::StandardGlobals {
 public:
  SCORDIMP();
  ~SCORDIMP() override;
  // The program body: start-up, then the dialog loop until the module ends.
  void Body();

  // ======== Service request records ========
  EASvcFormatValue FormatAnfrage;
  EASvcDBView DbViewAnfrage;
  EASvcSysError SysFehlerAnfrage;
  EASvcDBError DbFehlerAnfrage;
  EASvcF3Function F3Anfrage;
  EAInteraction Interaktion;  // message key, parameters, box words, answer
  EASvcCancelBox AbbruchAnfrage;
  EASvcTimeOperation ZeitAnfrage;
  ACDateOperation DatumOperation;

  // ======== Standard global variables: frame::StandardGlobals ========

  // ======== Shared status fields ========
  long Fehlerzustand = 0;    // 0; -1 ends the run; -2 handled error; answer of FrageZeigen
  long LetzterStatus = 0;    // status of the last database call
  long Protokollstufe = 0;   // trace level
  long GesicherteProtokollstufe = 0;
  long HintergrundModus = 0;  // started by another program with a posting code
  long KalkAnfrageModus = 0;  // posting codes 894, 895
  long ExternModus = 0;       // posting codes 896, 897
  SCString Buchungscode;      // posting code of the start document
  SCString KalkAngebotNr, KalkOhneMaterialpreis, KalkPosNr, KalkUposNr;  // code 895
  long OhneUpdate = 0;        // trial run: nothing is written
  long KopfDatei = rtype::AUFTRAGSKOPF;  // header record type 38 or 49
  long Satzwahl1 = 0;          // select mode of LiesParametersatz: 0, 1 lock, 2 next
  long Isn = 0;                // record number of the last select / insert
  long WartenErlaubt = 0;      // lock statuses may be retried after a question
  long Wiederholen = 0;        // BehandleDBFehler: repeat the call
  long LaufzeitFehlernummer = 0;  // runtime error number of the last trapped file error

  // ======== Registered strings and work strings ========
  SCString Maske;            // mask buffer (255), 2000 characters
  SCString Eigensatz;        // own record (448), 500 characters
  SCString Listenkopf;       // protocol list header (252), 512 characters
  SCString Schalterzeile;    // runtime buffer 254, 64 characters
  SCString Endezeile;        // end-of-run print line (256), 509 characters
  SCString Meldungspuffer;   // message line (runtime buffer 2), 200 characters when printed
  SCString Listenzeile;      // list copy of the input line (runtime buffer 3)
  SCString Spurzeile;        // trace line (runtime buffer 4)
  SCString Eingabezeile;     // buffer 0: the current input line
  SCString Ausgabezeile;     // the line written to the rewrite copy
  SCString VorigeZeile;      // previous input line (recognition mode 1)
  SCString Arbeitsfeld;      // 2048 characters before every command
  SCString Arbeitswert;      // value a command carries from read to write
  SCString LeerePosition, LeereAuftragsnr, NullMenge;
  SCString Listentexte;      // 96 characters of message F122100
  SCString HilfeId1, HilfeId2;
  SCString Programmname, ProgrammnameBindestrich, Programmnummer, Jahrhundert;
  SCString Arbeitstext2;     // two-character work text (century of date sub-code 2)
  SCString JaZeichen, NeinZeichen, Satzkennung, Rest22, RestKopie, Tagesdatum;
  SCString Fehlerzeile;      // error line of FehlerzeileSchreiben (250 characters)
  SCString Logdateiname;     // file name of the last log written

  // ======== Numbered arrays ========
  DynDOUBLE Zahlvariablen;   // 1..30 -> buffers 901-930
  DynSTRING Satzpuffer;      // 0..254: record buffers by record type
  DynSTRING Textvariablen;   // 1..200 -> buffers 931-1130
  DynSTRING Textvariablen2;  // 1..100 -> buffers 1131-1230

  // ======== Position tables ========
  GridRtBase Profiltabelle{11};  // interface kinds (import profiles)
  GridRtBase Sammeltabelle{1};   // collected lines
  long Sammelzeilen = 0;

  // ======== Script hook for the order reconciliation ========
  HookRtInstance HookInstanz;
  HookRtDataMWI HookDaten{7201};

  // ======== Module global variables ========
  SCGlbVarSTRING GV_standort, GV_DatErkenn, GV_DatMove, GV_DatEdi, GV_DatEdiGen, GV_DatEdiFehl,
      GV_DatEdiFals, GV_STKPST_xmldata, GV_STKPST_errorcode, GV_STKPST_errortext, GV_STKPST_refcode;

  // ======== Settings (INI and parameter records) ========
  long FehlerdateiModus = 0;
  long VbEmailAb = 1, VbEmailRech = 1, VbEmailVersand = 1, VbEmailImmer = 0;
  SCString ExtEdi{"INF;XML"}, ExtErkenn{"INF"}, ExtMove{"INF"}, ExtLog{"LOG"};
  long ZZmetVD = 0, ZahAus101Erf = 0, FesteSpaltenlisten = 0, MarkerFeld = 133;
  SCString SuchePerSQLSchalter{"N"};
  SCString Tabellendatei{"ORDIMP.TAB"};
  // The table file's tree for command 204: loaded by the first 204 of an
  // input file, dropped when the next input file starts and with the program.
  std::unique_ptr<SCNode> Tabellenbaum;
  long Abbruchmodus = 0, Abbruchintervall = 5, ListeErkennung = 0, ListeMove = 0, Option26 = 0,
       Option27 = 0, Textlaenge = 60, Protokollflags = 0, Optionsflags = 0, Ausblendoption = 0,
       Updateoption = 0, Schlussdialog = 0, Formularnummer = 1, Traceflags = 0;
  SCString Spurendemarke{" "};
  long PosSchrittweite = 10, UposSchrittweite = 10, VkOption89 = 0;
  double VkProzent = 0;
  SCString VkParameterText = SCString(29, ' ');
  long NkErsteNummer = 10, NkSchritt = 10;
  long TeilErweiterung = 0, KopfErweiterung = 0;  // data-dictionary switches

  // ======== Dialog and run ========
  long Dialogstatus = 0, Feldnummer = 0, Tastencode = 0, Fortsetzmodus = 0, Auswahlantwort = 0;
  long Platzhaltersuche = 0;
  long ZaehlerDateien = 0, ZaehlerZeilen = 0, ZaehlerSaetze = 0, Zaehler23 = 0, Zaehler38 = 0,
       Zaehler47 = 0, ZaehlerTextpos = 0, ZaehlerAndere = 0, ZaehlerSaetzeDatei = 0, ZaehlerFehler = 0,
       ZaehlerPreisabweichung = 0;
  SCString Eingabedatei;        // current input file, trimmed
  SCString UnkonvertierteDatei; // before any conversion
  long Profilzeile = -1;
  SCString Profilname, Schnittstellenart;
  long XslSchalter = 0, CsvSchalter = 0;
  double Laufbeginn = 0, Verarbeitungsbeginn = 0, Ladezeit = 0;
  long ListeOffen = 0, Listenstatus = 0, Listenzeilenart = 0;
  long Abbruchanfrage = 0;
  long EingefuegtJeSatzart[256] = {}, GeaendertJeSatzart[256] = {};

  // ======== Description tables ========
  std::vector<ordimp::Erkennung> Erkennungstabelle;   // 1-based, room for 100
  long ErkennungAnzahl = 0;
  std::vector<ordimp::Befehlszeile> Befehlstabelle;  // 1-based, room for 1000
  long BefehlAnzahl = 0;

  // ======== Interpreter registers ========
  long ZielPuffer = 0, ZielStart = 0, ZielLaenge = 0;
  SCString ZielFormat;
  long QuellPuffer = 0, QuellStart = 0, QuellLaenge = 0;
  SCString Befehlstext;
  long Befehlscode = 0;
  SCString Parameter;
  long ParameterGegeben = 0, Parameterwert = 0;
  long Befehlsstatus = 0, DbStatusBehalten = -1;
  long VorStatus = 0, VorDbStatus = 0, VorBefehlsindex = 0, VorBefehlscode = 0;
  long Befehlsindex = 0;
  long AktBlock = 0, Wiederaufnahme = 0, BloeckeDerZeile = 0;
  long BlockVon = 1, BlockBis = 999, StillUeberspringen = 0;
  long Ueberspringen = 0, Quellfehler = 0, Zielpufferlaenge = 0;
  long Zeilenindex = 0;  // line index of the field checks
  long AbbruchZaehler = 0;

  // ================= ordimp.cpp: exits =================
  [[noreturn]] void LaufAbschliessen();
  [[noreturn]] void ProgrammBeenden();
  [[noreturn]] void ProgrammAbbrechen();
  [[noreturn]] void DateifehlerMelden();
  [[noreturn]] void LaufVerlassen();  // failed loading: outer dialog start or program end
  void SperrenAufheben();

  // ================= startup.cpp =================
  void GlobaleBinden();
  void Startvorbereitung();
  void EinstellungenLesen();
  void StartdokumentAuswerten();
  void ParametersaetzeLesen();

  // ================= dialog.cpp =================
  void Dialog(bool aussen);
  void EreignisBehandeln();
  void MaskeInGlobale();
  void FeldPruefen();
  bool EingabePruefen(const SCString& name);
  void AnhaengenPruefen(const SCString& name);
  bool AntwortPruefen(long pos);
  void FunktionstastenWahl();
  void LaufStarten();
  bool EingabedateiFinden(bool ersterVersuch);
  void BaueListenkopf();
  long DateiAuswaehlen(long maskenpos, const SCString& endungen, SCString& name);
  void ImportprofileLaden(long& zeile);
  void ImportprofilUebernehmen(long& zeile);
  static double LaufzeitSekunden();

  // ================= description.cpp =================
  void LadeErkennung();
  void LadeMove();
  long HoleDDFeld(long satzart, long feld, long& start, long& laenge, SCString& format);
  long ErkenneBlock(long& wiederaufnahme);
  long MoveZeileZerlegen(const SCString& zeile, ordimp::Befehlszeile& b);
  void ZielfeldPruefen();
  void QuellfeldPruefen();
  static long NumerischeLaenge(double x);

  // ================= buffers.cpp =================
  void LiesPufferfeld(long puffer, long start, long laenge, SCString& text);
  void SchreibPufferfeld(long puffer, long start, long laenge, const SCString& text);
  long ZerlegeFelder(const SCString& zeile, long erster);
  void SatzpufferDimensionieren(long satzart);
  long SatzLaenge(long satzart);  // record length (and F448023 on an unknown type)

  // ================= interpreter.cpp =================
  void Eingabeschleife();
  void FuehreBlockAus();
  void FuehreBefehlAus();
  void BefehlAbschliessen();
  void BefehlszeileBeschreiben();
  void PauseBoxZeigen(const SCString& text);
  void ZielSchreiben(const SCString& wert);
  bool ZielNumerisch() const { return ZielPuffer >= ordimp::kZahlVon && ZielPuffer <= ordimp::kZahlBis; }
  bool Formatieren(double wert, const SCString& format, SCString& ergebnis);

  // ================= cmd_fields.cpp =================
  void BefehlFeld();        // 0-4, 6-9
  void BefehlRechnen();     // 10-16
  void BefehlVergleich();   // 20-37
  void BefehlSprung();      // 40-42
  void BefehlStatussprung();  // 80, 81
  void SpringeZuBlock(long block, bool neustart);

  // ================= cmd_report.cpp =================
  void BefehlProtokoll();   // 70-75
  void BefehlFehler();      // 82-89
  void FehlerschluesselSetzen(const SCString& code);
  void DBFehlerParameterSetzen();
  void MeldungsparameterSetzen(SCString& feld, const SCString& wert);

  // ================= cmd_records.cpp =================
  void BefehlSatz();        // 100-105, 109
  void BefehlSteuerung();   // 900-999
  long SchluesselWaehlen(long satzart);
  ULONG SatzLesen(long satzart, long sperre, long suchmodus);

  // ================= records.cpp =================
  void LiesParametersatz();
  void LiesBelegartParameter();
  void ZieheNummer();
  void AktualisiereKopfAusPositionen();
  void LeseTextsatz();
  void LiesDispoZurPosition();
  void SetzeStatusE();
  long ZugriffSatz25 = 0, SuchungGemacht = 0, ZugriffsartSatz43 = 0, IndexSatz43 = 1, ZugriffSatz42 = 0,
       Waehrungsmodus = 1, Waehrungsergebnis = 0;
  void LeseSatz25();
  void LeseSatz43(long artfilter);
  void LeseSatz42(const SCString& schluessel);
  void LeseWaehrungssatz();
  void BehandleDBFehler();
  void WiederholenFragen();
  void FrageZeigen();
  void MeldungAusgeben();
  void Meldung(const char* schluessel, const SCString& p1 = SCString(), const SCString& p2 = SCString());

  // ================= contract.cpp =================
  long SucheLiefervertrag(SCString& suchsatz, const SCString& sqlSchalter, long behalten, long sperre,
                          long& satznummer);
  long SucheLiefervertragZumKopf(const SCString& kopf, SCString& vertrag);

  // ================= files.cpp =================
  void EingabedateiVerarbeiten();
  void SicherungsKopie();
  void AbbruchPruefen();
  void SatzZaehlen();
  void FehlerzeileSchreiben();
  void FehlerlogSchreiben();
  void LogzeileAnhaengen();
  void DruckeProtokollzeile();
  void LaufzaehlerInMaske();
  void SchreibeFehlerLog(const SCString& schluessel, const SCString& p1, const SCString& p2);
  void SchreibeGenLog(const SCString& text, long nummer);
  void MeldungAnAufrufer();
  SCString Meldungstext(const SCString& schluessel, bool& gefunden);
  void Zeilenart(long art) { Listenzeilenart = art; DruckeProtokollzeile(); }

  // ======== Order building ========
  double Umrechnungsfaktor = 1;   // unit factor of the current position to stock units
  long Waehrungsquelle = 1;       // 2: the condition's currency, else the order's
  SCString AktWaehrung;           // currency chosen by ErmittleWaehrung
  double Wechselkurs = 1;         // exchange rate chosen by ErmittleWaehrung

  // ================= cmd_order.cpp =================
  void BefehlAuftragsdaten();   // 90-99, 200
  void BefehlAuftrag();         // 201-205, 219-224
  void TabellenwertSuchen();    // 204
  SCNode* XmlDateiLesen(const SCString& name);
  void BefehlNummernkreis();    // 90
  void BefehlNaechsteNummer();  // 91
  long NummernkreisZiehen();

  // ================= cmd_order2.cpp =================
  void BefehlAuftrag2();          // 207-217
  void BefehlAuftragsabgleich();  // 207
  double ZahlfeldFormatieren(long satzart, long feld, long laenge, double wert, const SCString& format);
  long StrukturwertSummieren(SCString& dispo);
  double ListenpreisLesen(const SCString& teil);

  // ================= order_checks.cpp =================
  long PruefeWertabweichung(const SCString& parameter);
  long OrdneKundenteilnummerZu();

  // ================= order_texts.cpp =================
  long SchreibePositionstext(const SCString& modus, const SCString& text);
  long SchreibeKopftext(const SCString& modus, const SCString& text);
  long TextSpeichern(const SCString& text, const SCString& attribut);  // text service, operation 11

  // ================= order_bom.cpp =================
  long LoeseStuecklisteAuf();
  long NaechsteUnterposition(SCString satz, long start, SCString& ergebnis);
  long VerpackungsMenge(double menge, const SCString& stueckliste, double& ergebnis);
  void SetzePositionsVorgaben(long art);
  long LiesCsvFeld(long start, long ende, long zielposition, const SCString& zeile, long& position, SCString& satz,
                   SCString& feld);

  // ================= order_addresses.cpp =================
  SCString NaechsteAdressnummer(const SCString& kunde, const SCString& modus);
  SCString LieferadresseErmitteln(long befehl);

  // ================= order_parttexts.cpp =================
  long TeiletextPositionenAnlegen(long modus);

  // ================= order_delete.cpp =================
  long PositionLoeschen(SCString position);
  long DispositionLoeschen(SCString dispo);
  long LoescheSaetze37(long modus, const SCString& wert2, const SCString& wert3, const SCString& von,
                       const SCString& bis);
  long SysFehler(long status, long ergebnis);  // SvcSysError with the status, answers the result

  // ================= order_pattern.cpp =================
  long TeilnummerAusMuster(long modus, long praefixlaenge, SCString& teil, SCString& satz27, SCString& satz28);
  long TeiletexteKopieren(const SCString& alt, const SCString& neu, long modus);

  // ================= order_minimum.cpp =================
  long PruefeMindestauftragswert(SCString& kopf, ULONG kopfIsn);
  long ErmittleMindestwertPosition(double& wert, double& differenz, ULONG& satznummer, SCString& posnr,
                                   SCString& uposnr, const SCString& kopf);

  // ================= order_header.cpp =================
  void InitAuftragskopf();
  void FuelleKopfAusKunde();
  void EmailAdressenVorbelegen();
  // Copies a field of one record into a field of another (over the source's
  // length, the rest of the target stays) when both fields are defined.
  void FeldKopieren(SCString& ziel, long zielArt, long zielFeld, const SCString& quelle, long quellArt, long quellFeld);
  // The value in the field's format, right-aligned; false when it does not fit (nothing written).
  bool ZahlInFeld(SCString& satz, long satzart, long feld, double wert);
  SCString Uhrzeit4();  // hours and minutes, four digits

  // ================= order_position.cpp =================
  long InitAuftragsposition(const SCString& art, long modus);
  long FuellePositionAusTeil(const SCString& art, long modus, const SCString& lagerplatz);
  long PruefeTeilSperre(SCString& teilnummer);
  long ErmittleUmrechnungsfaktor();
  void VorbelegungBuchNoLag();
  void ErmittleKostenpreisPos();
  void ErmittleWaehrung();
  double Umrechnen(const SCString& von, const SCString& nach, double betrag);  // EUR_Waeh, mode 1
  void Freitextzeile(const SCString& text);  // protocol line kind 95 from mask columns 1501-1632
  bool Kopf171Aktiv();
  bool Teil123Aktiv();

  // ================= pricing.cpp =================
  SCString Konditionsfolge;          // up to four condition-kind digits tried in order
  long KonditionssucheSchalter = 0;  // below 1: no condition search
  SCString Preislistenschluessel;    // price list of the kinds 3 and 4
  double Positionsmenge = 0;         // quantity of the quantity and value scales
  long Preisberechnungsart = 4;      // price mode, always 4 here
  long Preisergebnis = 0;            // 2: a scale value did not fit its format
  long Rohpreisergebnis = 0;
  void BerechnePosPreisKunde();
  void ErmittlePositionspreis();
  void ZukunftspreiseUebernehmen();
  void KonditionUebernehmen();
  void VornettopreisRunden();
  void ErmittleRohpreisPos();
  long BerechnePositionswerte();
  SCString Staffelschluessel(const SCString& satz43);
  // The value formatted with rounding mode `modus` in the format of field
  // formatFeld of record type formatArt, right-aligned into the field; false
  // when the format failed (the text is written all the same).
  bool ZahlInFeldModus(SCString& satz, long satzart, long feld, double wert, long modus, long formatArt, long formatFeld);

  // ================= order_quantity.cpp =================
  long BerechnePositionsmengen(const SCString& art, long modus);
  long PackmengePruefen(double& menge);
  long BucheBedarfsmenge(long modus, const SCString& art);

  // ======== Delivery schedules ========
  SCString FrozenZoneCursor;  // the position of the frozen-zone walk (first one in the zone)
  long FrozenZoneEnde = 0;    // day number of the zone's last day
  long FrozenZoneZeilen = 0;  // numbers the cleared and updated protocol lines
  long Abrufzeilen = 0;       // schedule-line counter

  // ================= schedule.cpp =================
  void BefehlLieferplan();  // 213, 250-282
  void StandortVorgaben();  // 254
  long AktualisiereSatz134(long ohneUpdate);
  long UebersetzeMitSatz103(const SCString& wert);  // 257
  long ErhoeheZaehlerpaar();
  SCString SucheAuftragZuFeld(const SCString& wert, const SCString& wert2, long feld, long feld2);
  SCString EindeutigeBestellnummer(const SCString& referenz);
  long NaechsteNummer();

  // ================= surcharge.cpp =================
  void BerechneVertragseinheiten();  // 255
  long ErmittleMetallzuschlag();     // 256
  long MetallzuschlagZeileAusSatz();  // 259
  long MetallzuschlagZeilenAnlegen();  // 260
  long MetallzuschlagZeileFuellen(const SCString& metall, const SCString& metallteil, const SCString& satz28,
                                  const SCString* satz104, bool sonder, bool w6, bool w151, double q, double r,
                                  long kondition, SCString& posKopie, const SCString& dispoKopie, double& upos);
  // A customer's own metal price from the price condition (record type 43,
  // index 2): `kondition` becomes 1 and `q` the converted price when it applies.
  void KonditionsMetallpreis(const SCString& kunde, const SCString& teil, double& q, long& kondition,
                             bool fehlerZuruecksetzen);
  // The metal lines of an item after a quantity change; 0, or the failing
  // status after its error-log line.
  long MetallzuschlagZeilenNachrechnen(const SCString& position, const SCString& dispo);
  long ZuschlagZeilenAusKondition();  // 274
  void TextPositionenAnlegen();       // 258
  SCString ErmittleLieferterminLZ(long modus, long zeitcode, const SCString& datum);  // 261
  SCString WertAufSchrittRunden(const SCString& wert, double schritt);
  long ZuschlagSchritt();           // sub-position step: call-off orders or others
  void ZuschlagszeileGeschrieben();  // counters and generation log of a written line
  SCString Textkennung();           // column 11 of GV_bukennz, "K" when blank

  // ================= orderchoice.cpp =================
  SCString GemerkteAuswahl;   // order chosen in a trial run, preselected in the next run
  void AuftragAuswahlListe();  // 275

  // ================= takeover.cpp =================
  void SuchePositionGleichesTeil(const SCString& parameter);  // 263
  void UebernehmePosition();                                  // 264
  void VerdichteUnterposition();                              // 269
  void ErgaenzeAbrufnummer();                                 // 270
  SCString DispoSchluessel(const SCString& pos);  // disposition key (index 4) of a position

  // ================= scheduledates.cpp =================
  long PruefeLiefertermin(const SCString& datum);  // 268
  long DatumAusWoche();                            // 279
  long PruefeVorlaufzeit();                        // 280
  long PrioritaetVorlaufzeit(long feld, const SCString& datum, long vorgabe);

  // ================= conversion.cpp =================
  long KonvertiereBestelldatei(SCString eingabe, SCString art, SCString ausgabe);
  void EingabedateiKonvertieren();  // the interface kind's conversion before an input file is read

  // ================= frozenzone.cpp =================
  long FrozenZoneBearbeiten(const SCString& auftrag, const SCString& position, long modus);
  long SchliessePositionAb(SCString position, long modus);
  long AuftragspositionenAbschliessen(const SCString& auftrag);
  long VerarbeiteFrozenZone();
  long LoescheZZeile();
  // Day number and week (as GV_woche) of a date YYYYMMDD; the date operation's error.
  long Tagesnummer(const SCString& datum, long& tag, SCString& woche);
  bool Hauptposition(const SCString& pos) const;
  bool MitMenge0Abgerufen(const SCString& pos) const;  // marker field (INI SB281feldMng0) holds "1"
  // A frozen-zone protocol text: the text, the position's columns and date, the quantity of buffer 23.
  SCString FrozenZoneZeile(const SCString& text, const SCString& pos);

  // ======== SQL interfaces (posting codes 894-897) ========
  SCString ExterneId, ExterneTabelle, ExternePosId;  // outside order id, order table, position id
  SCString IniWert;
  SCString NummernkreisSatz, NummernkreisSchluessel;  // number-range record and its key
  long AnzahlPositionen = 0;
  bool SqlLeeresErgebnis = false;  // the last checked row-set query failed for want of a result
  // Column names of the company tables as the outside database lists them
  // (DISPAUF, DISPBEW): read once per request, position 1 first.
  std::vector<SCString> SpaltenDispauf, SpaltenDispbew;
  bool SpaltenDispaufGelesen = false, SpaltenDispbewGelesen = false;
  std::vector<long> SpaltenfelderDispauf;  // position field of each DISPAUF column (0: none)

  // ================= sql_dispatch.cpp =================
  void SQLSchnittstelleAusfuehren();
  void SetzeExternenAuftragsstatus(long modus, const SCString& auftragId, const SCString& tabelle);

  // ================= sql_requests.cpp =================
  bool SqlNameZulaessig(const SCString& name);
  bool SqlAnfrageZulaessig(const SCString& tabelle, const std::vector<ordimp::SqlWert>& werte);
  SCString SqlAufruf(const char* funktion, const SCString& anweisung, const char* optionen,
                     const std::vector<ordimp::SqlWert>& werte);
  bool LiesSQLErgebnis(const SCString& anweisung, const std::vector<ordimp::SqlWert>& werte, const SCString& label,
                       ordimp::SqlErgebnis& erg, unsigned long& status, bool pruefen = true);
  void NaechsteSQLZeile(ordimp::SqlErgebnis& erg);
  void NaechsterDatenknoten(ordimp::SqlErgebnis& erg) { NaechsteSQLZeile(erg); }
  bool LiesSQLSpalte(ordimp::SqlErgebnis& erg, const char* spalte, SCString& wert);
  SCString LiesSQLSpalte(ordimp::SqlErgebnis& erg, const char* spalte);
  SCString LiesSQLWert(const SCString& anweisung, const std::vector<ordimp::SqlWert>& werte);
  SCString FuehreSQLBefehlAus(const SCString& anweisung, const std::vector<ordimp::SqlWert>& werte);
  std::vector<SCString> SpaltenDerTabelle(const char* tabelle);
  SCString WandleSQLWert(const SCString& wert, long datei, long feld, const SCString& typ);
  long ZieheNummer(const SCString& art, const SCString& aktion);
  void SqlFehler(const SCString& code, const SCString& text);

  // ================= sql_orders.cpp: posting code 896 =================
  long ImportiereGebuchtenAuftrag();
  bool ImportierePositionen(ordimp::ExternerAuftrag& lauf, long& ergebnis);
  long PruefeKunde(const SCString& kunde, SCString& kundensatz, ordimp::SqlErgebnis& zeile);
  void PositionAusSQLZeile(ordimp::SqlErgebnis& erg, SCString& pos);

  // ================= sql_configurator.cpp: posting code 894 =================
  long ImportiereKalkulationsanfrage();
  void SetzeRechenstatus(long art, const SCString& kalkulationsId);
  long PruefeAnsprechpartner(const SCString& kunde, ordimp::SqlErgebnis& zeile, SCString& kontakt, SCString& email);
  long UebernimmGeometrie(ordimp::SqlErgebnis& zeile, SCString& pos);
  long SucheMusterteil(SCString& pos, const SCString& dispo);
  long UebernimmMusterteil(const SCString& teil, SCString& pos, const SCString& dispo);
  long BerechneRingdurchmesser(SCString& pos, const SCString& dispo);
  void BerechneGewicht(SCString& pos, const SCString& dispo);
  long ErmittlePresskosten(SCString& pos, const SCString& dispo);
  // The value formatted with a fixed format (mode), right-aligned into the
  // field; false on a formatting error (nothing written). An undefined field
  // is left out.
  bool ZahlMitFormat(SCString& satz, long satzart, long feld, double wert, const char* format, long modus);

  // ================= sql_recalc.cpp: posting code 895 =================
  long KalkPos();
  long ErmittleMaterialpreis(SCString& pos);
  long ErmittleKalkulationsdaten(SCString& pos, unsigned long applHandle);

  // ================= sql_sync.cpp: posting code 897 =================
  long SynchronisierePositionExtern();
  bool BildeSyncAbfrage(const SCString& posTabelle, const SCString& dispoTabelle, const SCString& posId,
                        SCString& anweisung, std::vector<ordimp::SqlWert>& werte, GridRtBase& mappe);
  void UebernehmeSyncZeile(ordimp::SqlErgebnis& erg, GridRtBase& mappe, SCString& pos, SCString& dispo,
                           double& vorher, double& nachher, bool& mengeGebracht);
  long LoeschePositionAusSQL(const SCString& posId);
  long ErzeugePositionAusSQL(const SCString& posId, const SCString& auftragId, const SCString& posTabelle,
                             const SCString& textTabelle, const SCString& dispoTabelle, const SCString& projekt);
  bool PositionsschluesselAusDispauf(const SCString& posId, SCString& bstArt, SCString& auftrag, SCString& pos,
                                     SCString& upos);

  // ================= sql_header.cpp =================
  long UebernehmeKopfAusSQL(const SCString& kopftabelle, const SCString& neueNr, SCString& kopf,
                            const SCString& externeNr, const SCString& texttabelle);
  long UebernehmeKopftexteAusSQL(const SCString& kopf, SCString& textsatz, const SCString& neueNr, long textfeld,
                                 const SCString& textart, const SCString& externeNr, const SCString& texttabelle);
  void LeseDDSpalten(GridRtBase& tabelle, long satzart);
  SCString BildeSpaltenliste(GridRtBase& auswahl, GridRtBase& ddSpalten, const SCString& liste,
                             const SCString& alias, long satzart, long fangfeld, SCString& fangspalte);

  // ================= sql_positions.cpp =================
  long UebernehmeTexteExtern(const SCString& texttabelle, SCString& pos, SCString& textsatz, const SCString& auftragNr,
                             const SCString& kopf, long posNr, long uposNr);
  long UebernehmeDispoExtern(const SCString& dispotabelle, SCString& pos, SCString& dispo);
  long SetzeAuftragsbestand(long abziehen, long neuLesen);
};

ERP_EXPORT_C int ORDIMP(int applHandle);
