// SLSDOC program object: one run of the sales-document module (quotes,
// orders, credit notes). Every program variable is a member; the object lives
// on the entry function's stack for one run. Procedures are members split
// over topic files:
//   slsdoc.cpp      entry, constructor, body
//   messages.cpp    database error policy, message and question boxes
//   records.cpp     record routines (one per record type) and their hooks
//   readers.cpp     master-data readers of header and line
//   texts.cpp       text records of header and positions
//   addresses.cpp   address records of the document customers
//   lines.cpp       position lookup, line table, list rows, GUI callbacks
//   startup.cpp     VbVariablenInit, VbStartKonfig
//   parameters.cpp  parameter records, part-number substitution
//   settings.cpp    the INI settings read at start-up
//
// Names: the line-work procedures call Antwort, LetzteIsn and SperreWarten
// also ProgStatus, DbIsn and SperrWarten, BelegSchalter also Schaltertabelle,
// and the header mask string Maskenpuffer. Buffers carry the role names of
// those procedures: KopfPuffer (header record of KopfIO) and KopfSatz (its
// working copy), PosPuffer (buffer of PositionIO) and PosSatz (the position
// being edited), DispoPuffer and DispoSatz.
#pragma once
#include <functional>
#include <vector>

#include "frame/program.h"
#include "frame/standard_globals.h"
#include "frame/rounding.h"
#include "frame/subframe.h"
#include "gridrt/gridrt.h"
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
#include "runlib/svc.h"

using modutil::DDFeldDefiniert;

class SCSLSDOC : public _iSCB2C, public frame::StandardGlobals {
 public:
  SCSLSDOC();
  ~SCSLSDOC() override;
  // The program body: the main dialog over quotes, orders and credit notes
  // (VbHauptDialog, dialog.cpp).
  void Body();

  static constexpr long WAHR = 1;
  static constexpr long FALSCH = 0;

  // ======== Service request records (one per service, reused) ========
  EASvcFormatValue FormatAnfrage;
  EASvcDBView DbViewAnfrage;
  EASvcSysError SysFehlerAnfrage;
  EASvcDBError DbFehlerAnfrage;
  EASvcF3Function F3Anfrage;
  EAInteraction Interaktion;  // the prepared message: key, parameters, box words, answer
  EASvcCancelBox AbbruchAnfrage;
  EASvcTimeOperation ZeitAnfrage;
  ACDateOperation DatumOperation;

  // ======== Global-variable bindings: the standard set is frame::StandardGlobals (bound in Body) ========

  // ======== Status words shared by all procedures ========
  long Antwort = 0;       // answer of the last question / sub-procedure; < 0 failure
  long DbStatus = 0;      // status of the last database call (before a call: search mode)
  long LetzteIsn = 0;     // ISN the last select, fetch or insert delivered
  long Wiederholen = 0;   // 1: the user chose to retry a locked record
  long SperreWarten = 0;  // lock statuses lead to the lock question
  long SammelModus = 0;   // database errors and messages are collected (unattended postings)

  // ======== Record routines: operations, ISNs, indexes, results ========
  long OpProText = 0, OpParameter = 0, OpTeil = 0, OpLagerBestand = 0, OpEinheit = 0, OpDispo = 0,
       OpPosition = 0, OpKopf = 0, OpKondition = 0, OpSatz196 = 0, OpSatz199 = 0, OpDatei36 = 0,
       OpSatz27 = 0, OpSatz28 = 0;
  long IsnText = 0, IsnTeil = 0, IsnLagerBestand = 0, IsnDispo = 0, IsnPosition = 0, IsnKopf = 0,
       IsnDatei36 = 0;
  long IndexPosition = 1, IndexKopf = 1, IndexKondition = 1;
  long ProTextFehlt = 0, PositionFremd = 0, EinheitenVerschieden = 0;

  // ======== Record buffers (blank records of their record length) ========
  SCString P800Satz;                          // parameter record (1), 128 characters
  SCString TeilSatz, ZweitTeilSatz, TeilSatz4;  // part (6)
  SCString Verweis124Teil;                    // part named by the serial-number record (6)
  SCString Teil1246;                          // a second string of record 6's length (buffer 1246)
  SCString SLZeile;                           // parts-list line (7)
  SCString SLUnterzeileSatz;                  // parts-list sub-line (8)
  SCString BewegungSatz;                      // stock movement (22)
  SCString DispoSatz;                         // the current dispo record (23)
  SCString DispoPuffer, DispoAlt, ErsteDispoSatz, DispoSatz5, DispoSatz6, DispoSatz7;  // (23)
  SCString LagerSatz, LagerSatz2, LagerSatz3, LagerSatz4;  // stock (24)
  SCString EinheitSatz;                       // unit conversion (25)
  SCString Teil27Satz;                        // part stock data (27)
  SCString Teil28Satz, ZweitTeil28Satz;       // part sales data (28)
  SCString SchluesselSatz, SchluesselSatz0;   // key texts (35): shown / key type "0"
  SCString Datei36Satz;                       // record 36
  SCString KopfPuffer;                        // header record of KopfIO (KopfSatzart)
  SCString KopfSatz;                          // header working copy the masks edit
  SCString KopfGesichert;                     // saved header
  SCString KundenSatz;                        // customer of the header (41)
  SCString Kunde86Satz, Kunde67Satz, KundenSatz5, KundenSatz6, KundenSatz7, KundenSatz8,
      Kunde183Satz, KundenSatz9, KundenSatz10;  // further customer buffers (411-419)
  SCString AdresseSatz;                       // address (42)
  SCString AdresseNeu;                        // prepared new address
  SCString AdresseSatz3, AdresseSatz4, AdresseSatz5, AdresseSatz6, AdresseSatz7;
  SCString KondSatz;                          // condition (43)
  SCString WaehrungSatz, WaehrungSatz2;       // currency (44)
  SCString TextSatz, TextSatz2;               // text records (46)
  SCString PosPuffer;                         // position buffer of PositionIO (47)
  SCString PosSatz;                           // position working copy (the line being edited)
  SCString PosGelesen, ErstePosSatz, PosSatz5, PosSatz6, PosSatz7;  // (47)
  SCString Satz83Puffer, Satz83Puffer2;       // external part numbers (83)
  SCString LagerPlatzSatz;                    // storage place (84)
  SCString KopfZusatzSatz;                    // header extension (93)
  SCString ZusatzSatz, ZusatzSatzAktuell, ZusatzSatzGeladen, ZusatzSatzVergleich;  // (94)
  SCString AnsprechpartnerSatz, Ansprechpartner2Satz;  // contact persons (98)
  SCString SpediteurSatz, SpediteurSatz2, SpediteurSatz3;  // forwarders (100)
  SCString Satz101;                           // record 101 named in the header
  SCString BenutzerSatz;                      // user record (103)
  SCString Teil104Satz;                       // record 104
  SCString Verweis124Satz;                    // serial-number record (124)
  SCString Verweis124Zweit;                   // a second string of record 124's length (1241)
  SCString Verweis124Kopf;                    // header field 255 as read with the header
  SCString Satz143;                           // record 143 (or 500 blanks)
  SCString Satz190;                           // record 190
  SCString Arbeitssatz;                       // shared work buffer (7, 192, 195, 196, 199)
  SCString Druckpuffer;                       // work record of 549 characters (1240)

  // ======== Mask strings, work strings ========
  SCString Maskenpuffer;    // header mask string, 2600 characters (buffer 2)
  SCString Maskenpuffer2;   // second mask string, 1000 characters (buffer 202)
  SCString Arbeitstext203, Arbeitstext205;  // 3000 characters each
  SCString Schalterzeile;   // flag line, 64 characters (buffer 254)
  SCString Arbeit255, Suchgrenze256, Arbeit257, Arbeit258, Arbeit259, Arbeit260, Arbeit261,
      Arbeit262, Arbeit263, Arbeit264, Arbeit265;  // work strings 255-265
  SCString IniText;         // the shared work string of the settings reader

  // ======== Text requests ========
  EASvcText TextAnfrage;      // document language
  EASvcText TextAnfrage2;     // second language (header field 226)
  EASvcText TextAnfrage3;
  EASvcText TextAnfrage114;   // texts of record type 114

  // ======== Dimensioned arrays ========
  DynLONG BelegSchalter;      // program switches 1-27 from the menu's parameter record
  DynLONG ZeilenTabelle;      // line table of the position list

  // ======== Currency rounding, script hook ========
  WaehrungRundung Rundung;
  HookRtInstance HookInstanz;
  HookRtDataMWI HookDaten{7201};

  // ======== Global-variable bindings, module set (bound in VbStartKonfig) ========
  SCGlbVarSTRING GV_GUI_lastbufferchangedvalue, GV_ZuFaktAuftrag, GV_AdrDivJN, GV_AdrEmail,
      GV_AdrEULAND, GV_AdrEUUSTID, GV_AdrGelBest, GV_AdrGelBestBeleg, GV_AdrMW, GV_AdrPLZ1,
      GV_AdrWeb, GV_BruttWertFaktFW, GV_KonsiLag, GV_NettPrsFW, GV_standort, GV_VrfAlle, GV_VrfLag,
      GV_VZmax, GV_WOTEXT_AG, GV_WOTEXT_AEB, GV_NeuePosition, GV_LagerPlatz;
  SCGlbVarSTRING GV_STKPST_xmldata, GV_STKPST_errorcode, GV_STKPST_errortext, GV_STKPST_refcode;
  SCGlbVarLONG GV_auskeingModul, GV_multiscroll;

  // ======== Start-up values (VbStartKonfig) ========
  SCString Menuecode;        // first three characters of GV_menue
  long KopfSatzart = rtype::AUFTRAGSKOPF;  // orders; ANGEBOTSKOPF for quotes
  SCString Belegbuchstabe;   // document-kind letter of the positions (position field 9)
  SCString Jahrhundert;      // "19" / "20" of the working date
  SCString Zustandscode;
  SCString Abfragetabelle;   // copy of GV_abfrtab
  SCString Tagesdatum;       // copy of GV_datum (YYMMDD), the working date
  SCString Loginname, Teilnummer, Divers, Bukennz, Mwi, Lwkz;  // copies of standard globals
  SCString RestKennungen;    // copy of GV_rest: the system flag string (buffer 249)
  SCString BelegKennung20, BelegKennung21, AbrufKennung, GutschriftKennung, BelegKennung28,
      BelegKennung29;        // characters 20, 21, 22, 23, 28, 29 of the flag string
  long RestWert56 = 0, RestWert113 = 0;  // characters 56 and 113 as numbers
  SCString JaZeichen, NeinZeichen;       // characters 1 and 2 of GV_abfrtab
  // feature flags from the data dictionary
  long Adresse28Definiert = 0;           // 42.28
  long Kopf145Definiert = 0;             // 38.145
  long Kopf172Definiert = 0;             // 38.172
  long Kunde149Definiert = 0;            // 41.149
  long Kunde167Kopf169Definiert = 0;     // 41.167 and 38.169
  long Kunde166Definiert = 0;            // 41.166
  long Satz83Feld9Definiert = 0;         // 83.9
  long Tabelle143Definiert = 0;          // record type 143
  long Kopf123Definiert = 0;             // 38.123 (contact person)
  long Kopf124Definiert = 0;             // 38.124 (key type "0")
  long StandortFelderDefiniert = 0;      // 38.171, 41.171, 23.75, table 145
  long Teil123Definiert = 0;             // 6.123, 23.78, table 147
  // four header work fields of the length of header fields 133-136 (when 38.145 exists)
  SCString KopfFeld133, KopfFeld134, KopfFeld135, KopfFeld136;
  // formatted constants
  SCString FormNull, FormEins;           // 0 and 1 in the format of part field 15, length of dispo field 22
  SCString FormNullBewegung;             // 0 in the format of 22.36, length of position field 30
  SCString FormNullPreis;                // 0 in the format of part field 27, length of position field 25
  long MaxUnterposition = 0;             // largest sub-position number
  SCString Arbeitsplatz;                 // work-station id, 16 characters
  long SnrErsteStelle = 0, SnrStellenzahl = 0;  // running number inside a serial number
  SCString Datendatei;                   // "435.DAT"
  // help ids (20 characters each)
  SCString HilfeId1, HilfeId2, HilfeId3, HilfeId4, HilfeId5, HilfeId6, HilfeId7, HilfeId8, HilfeId9,
      HilfeId19, HilfeId214, HilfeId215, HilfeId216, HilfeId217, HilfeId218, HilfeId219, HilfeId99;
  SCString HilfeIdDetail;                // "H:SLSDOC,800#xx##" or ",801#"

  // ======== Parameter records ========
  SCString P800Wert9;                    // P800 characters 9-10
  SCString P800Zeichen13;                // P800 character 13
  long P800Schalter67 = 0, P800Schalter68 = 0, P800Schalter71 = 0;
  long DatumsArt = 0;                    // menu record character 9
  long ZeilentypTabelle[10][3] = {};     // rows 0-9, columns 1 and 2
  long ZeilentypenErlaubt = 0;
  SCString MaskenWahl;                   // menu record characters 60-67
  long UposSchritt = 0;                  // menu record characters 70-71
  long Menue72 = 0;                      // menu record character 72
  double MindestBelegwert = -1;          // "P435-AW " characters 9-23, -1 none
  double RohProzent = 0;                 // "P435 ALL" 9-15
  SCString FrachtTeil, AbschlagTeil;     // "P435 ALL" 16-40, 41-65
  SCString KundenVorgabe;                // "P435 ALL" 72-100
  SCString DetailWert;                   // "P435 ALL" 101-102
  SCString KennzeichenListe;             // "P435 KOM" 9-128
  long TnrUmsetzen = 0;                  // "P435 TNR" exists
  SCString TnrMarker;
  long TnrSatzart = 0, TnrIndex = 0, TnrSchluesselFeld = 0, TnrErgebnisFeld = 0;
  long FK821Schalter = WAHR;

  // ======== Settings (named by their INI keys; "-" written "_") ========
  // positions, line kinds, texts, masks
  long ANZPOS = 299, ANZPOSStart = 299, ANZPOSOHNEAKT = 99999, ZTYP = 4, LockZtyp = 0;
  SCString TEXTGENIDK[4];                // items 1-3
  long TEXTGENIDKEin[4] = {};
  long TEXTGENPOS = 0, VBposKfirst = 0, UPOSBEIABRUF = 0;
  long SZeilenSchalter = 1;              // S-Zeile
  long OhnePosEingabeK = 0, OhnePosFeldK = 13, OhnePosFeldKA = 122, FocusK = 0, TZnachK = 0;
  long PflichtfeldTabelle[31][5] = {};   // rows 1-30: mask field, page kind, filled, content check
  long MBPLOCKEDFIELDS[30] = {};         // items 1-29
  long MBPLOCKEDFIELDSAnzahl = 0;
  long MBPDELETE = 1;
  SCString VBSET, VBSETListe, VBSETVAR, VBSETVARListe;
  long VbWoTextInd[7] = {};              // items 1-6: 1 Y, 2 N, 0 not given
  long IntTextQuitt = 0, INDDATEI38 = 0, INDDATEI41 = 0, INDDATEI49 = 0;
  SCString NKANGNR, NKAUFNR, NKGUTNR;
  long VbPos_ErfDatKopf = 0, VbPos_ErfDatKopfF90 = 0, ALLESERL = 0;
  SCString VbErledigenG;
  long RegBestell = 0;
  // serial numbers, stock, availability, parts lists, quantities
  long SERIENNR = 0, SERIENNRMNG = 0, SERIENNRMNG_S_B = 0, SerienNrEdit = 0;
  long AusKinS[3] = {};
  long SNR_Ausk = 0, PROTSNRLNG = 0, VRFAUTOFELD = 0;
  long VRFAUTOAEND[6] = {};              // items 1-5
  long VRFAUTOERF[5] = {};               // items 1-4
  SCString VRFBB, VRFFB, VbLager;
  long VbLagerVertr = 0, VbInternLager = 0, VbLagStoDat = 0;
  SCString LBlief;
  long LBMELDEN = 0;
  SCString NEXTTSS;
  long VBKTAUSTSS = 0;
  SCString COMSG;
  long S_ZEILEMNG = 0, S_ZEILEMNGLIEF = 0, S_ZEILETERM = 0, S_ZEILEVL = 0;
  SCString S_ZEILEVAR;
  long VARPRSMULT = 0, SpezMenge = 0, SLmenge0 = 0, MNGFAKTAUSLIEF = 0, VbMngGutschrift = 0,
       VbMngSpezFeld = 0, GEWICHTNEU = 0;
  // prices, conditions, surcharges
  long CO_RAB = 0, CO_OHNEVK = 0, CO_KNDRAB = 0, CO_Verpackung = 0, COPREIS0 = 0, COPEUME = 0,
       COaktuellMon = 0, CoLiefTerm = 0;
  SCString COUPD, COMSGTYP, COMSGROH, COMSGROHMUSS, ROHPRS0;
  long PreisB = 0, VARPRSLOCK = 1, TESTPREIS = 3, ZINKPREISPRUEF = 0;
  SCString ZINKTEIL;
  long METALLZUS = 0, ZZBEIABRUF = 0, ZZMETBEIABRUF = 0, ZZKONDBEIABRUF = 0, ZZmetVD = 0,
       S_ZEILEZUAB2 = 0;
  SCString TNRWKZ;
  long TNRWKZPRS = 0, TNRWKZzz = 0, SperrePreisFeldD6 = 0;
  SCString SperrePreisFeldwert, FRACHTTNR, MIN, AF4, VBVZK;
  long VBVPM = 0;
  SCString VBGZ, VBverdeckt;
  // header, customer, addresses, dates, e-mail, checks
  long ANRJESTATION = 0, EXTTNRALLEKND = 0, EXTTNRLIESALLEKND = 0, EXTTNRFELD183 = 0, AUSRECHNR = 0,
       AUSRECHNRMW = 0, AUSVERSANDMW = 0, AUSVERSANDMWAEND = 0, AUSKOPFKST = 0, AUSKOPFKT = 0,
       AUSKOPFKA = 0;
  SCString MWST_NEU;                     // raw value
  long MWST_NEULaenge = 0;               // 0 = switched off
  long MWST_NEUKundePos = 0, MWST_NEUKopfPos = 0, MWST_NEUWertLaenge = 0;
  long KREDANZ = 0, KREDPRUEF = 0, CHECKSB = 0, CHECKIB = 0, VBEMAILAB = 1, VBEMAILRECH = 1,
       VBEMAILVERSAND = 1, VBEMAIL_IMMER = 0, VBLIEFTERM = -1, TERMBINLIEF = 0, TermBinWunsch = 0,
       TermBinWunschP = 0, TERMLIEFINB = 0, TERMB1FELD = 0, TERMB1FELDnicht3 = 0, TermLiefInAF = 0,
       TermLiefInAZ = 0, TermLZprioSpez = 0;
  SCString VERSAND;
  long VRSLISTE = 0, RAZAD = 0, LiefAdrPrio = 0, Zediz = 0, SpezKunde = 0, PL1ausVersand = 0,
       PSKOMMSPEZ = 0, AENDUNSZEICH = 0, AENDSB42 = 0, STATKNDEGAL = 0, ZAHAUS101 = 0,
       ZAHAUS101ERF = 0, VP0melden = 0, NIVTEST = 0;

  // ======== Variables of the readers, texts, addresses, line table ========
  long AnzeigeSpalte = 0;    // column of the header mask string for key texts
  long WaehrungOp = 0;       // 2: the currency buffer is only checked
  long BelegVorhanden = 0;   // the document exists in the database
  long ZeilenArt = 0;        // line kind of the current position (4 K, 5 S, 6 G, ...)
  long ProgrammModus = 0;    // dialog state
  long Ereignis = 0;         // current dialog event
  long OpText = 0, TextFeld = 0, TextSpalte1 = 0, TextSpalte2 = 0, AttributSpalte = 0,
       TextSchluesselErgebnis = 0;
  SCString TextArt, Suchschluessel;
  long OpAdresse = 0, IsnAdresse = 0, AdressFeld = 0, AdressSpalte = 0;
  long ZeileErste = 0, ZeileLetzte = 0, ZeileVon = 0, ZeileBis = 0;
  long ScrollFeld = 1102, ScrollWert = 0, ScrollSchritt = 0;
  long ZeilentypIndex = 1, PositionStatus = 0;

  // ======== Procedures ========
  // messages.cpp
  void DbFehlerBehandeln();
  void SperreAbfragen();
  void MeldungZeigen();
  void FrageZeigen();
  void MeldungSammelnOderZeigen();
  // records.cpp
  void ProTextIO();
  void ParameterLesen();
  void TeilIO();
  void LagerBestandIO();
  void EinheitUmrechnungIO();
  void DispoIO();
  void PositionIO();
  void KopfIO();
  void KundeLesen();
  void KonditionLesen(long nurLeere);
  void Satz196Lesen();
  void Satz199Lesen();
  void Datei36IO();
  void Satz27IO();
  void Satz28IO();
  void Verweissatz124Lesen(long satzart, long feld, const SCString& art);
  void DatBestIDSetzen(SCString& satz, long typ, long satzart);
  void KopfZusatzsatzLesen(long art);
  long PresskostenBerechnen(SCString& position);  // also called MaterialkostenSummieren
  long MaTypZugelassen(const SCString& art);
  // readers.cpp
  void AnsprechpartnerLesen();
  void Ansprechpartner2Lesen();
  void Kunde183Lesen();
  void Kunde86Lesen();
  void Kunde67Anzeigen();
  void SpediteurLesen(long modus);
  void Satz101Lesen();
  void WaehrungLesen();
  void SchluesselTextAnzeigen();
  void SchluesselText0Lesen();
  void SchluesselText3Lesen(long quelle);
  void LagerPlatzLesen();
  void StuecklistenzeileSuchen();
  // Selects `satz` by the key already in it (index 1, no lock) into DbStatus,
  // with the ISN into LetzteIsn when `isnMerken`; blanks `satz` when nothing
  // is found.
  void StammsatzLesen(SCString& satz, long satzart, bool isnMerken);
  // texts.cpp
  void TexteIO();
  void TextSchluesselBilden();
  void TexteLoeschen();
  // addresses.cpp
  void AdresseIO();
  // lines.cpp
  void PositionLesen();
  void ListeScrollen();
  void TabellenzeilenLeeren();
  void TabellenzeilenSchieben();
  void TabellenzeilenAufruecken();
  void RtfTextAufloesen(SCString& text);
  long MakroDateiAusfuehren(const SCString& datei);
  void KZeileInListe(long* zeilenNr, const SCString& position, long* weiter);
  long PositionenGleich(const SCString& links, const SCString& rechts);
  // startup.cpp
  void VbVariablenInit();
  void VbStartKonfig();
  // parameters.cpp
  void FremdTeilnummerUmsetzen();
  // settings.cpp
  void EinstellungenLesen();

  // ---- Message parameters ----
  // Puts `text` followed by "@" at the start of a message parameter field.
  static void ParameterSetzen(SCString& par, const SCString& text);

  // ---- Steps of the start-up and the settings reader ----
  // settings.cpp: reads section/key into IniText; true when the key was found.
  bool IniLesen(const char* section, const char* key);
  void SettingsPositionen();
  void SettingsBestand();
  void SettingsPreise();
  void SettingsKopf();
  void PflichtfelderLesen();
  // parameters.cpp: reads parameter record `schluessel` (8 characters) into
  // P800Satz; true when found. Leaves Antwort < 0 after a hard error.
  bool ParameterSatzLesen(const SCString& schluessel);
  void ParameterRecordsP800();
  void ParameterFK821();
  void ParameterRecordsMenue();
  // Shows F000007 for a missing required parameter record; Antwort -1.
  void ParameterFehlt(const SCString& parameter);
  // texts.cpp: the key rules shared by TexteIO and TextSchluesselBilden.
  void TextSchluesselRegeln(bool positionsText);
  // startup.cpp
  void StandardGlobaleBinden();
  void ProgrammGlobaleBinden();
  void PufferAnlegen();

  // ======== Main dialog (dialog.cpp): state of the event loop ========
  long FeldNr = 0;             // field handed to and returned by the dialog calls
  long EreignisCode = 0;       // event code returned by the dialog calls
  long VorigesFeld = 0;        // field of the event being dispatched
  long F3Auswahl = 0;          // third output of the dialog calls
  long FortsetzungsArt = 1;    // continue mode of the next MimContinueDialog
  long GesicherterModus = 0;   // state to return to after the text dialog
  long SeitenUeberspringen = 0;       // header masks 2 and 3 skipped (event 108)
  long KopfNeustartAnfrage = 0;       // show header mask 2 again (completion check)
  long PositionVorhanden = 0;  // the position line holds a stored position
  long MaskenArt = 1;          // row of the mask table
  long MaskenSpalte = 0;       // status class of header or position (column of the mask table)
  long TabellenZeile = 1, ZeilenAnzahl = 0;  // current row, rows of the position table
  long StandardZeilenArt = 99; // line kind a new line starts with (ZTYP; 99 = 4)
  long NeuePosition = 0;       // a new position is being entered
  long ListenPositionen = 0;   // rows loaded into the list plus positions entered
  long GutschriftSchalter = 0; // the document is a credit note
  long MwiSchalter = 0;        // character 5 of GV_mwi is the "no" letter
  long Nummernschritt = 0;     // PosNrAbstand: step between position numbers (0 until loaded)
  long PosNrErste = 0;         // first position number of a document
  long KopfDialogModus = 0;    // 0 a new document, 1 a stored one (number ranges, defaults)
  long WaehrungFehlt = 0;      // KopfUnvollstaendig: the header's currency is missing
  long KennzeichenSperre = 0;  // KennzeichenListePruefen blocked the document
  long AbschlussNeustart = 0;  // completion check asks for header mask 2 again
  long ProtUntergrenze = 20, ProtObergrenze = 99;  // "P435PROT" bounds
  SCString ProtSchalter;       // "P435PROT" characters 13-16
  SCString Belegart;           // document kind: header field 6, two characters
  SCString Artschalter;        // ten kind switches for header field 5 (AusliefernVorbelegen)
  SCString Auslieferschalter;  // delivery switch of new positions (position field 26)
  long Maskentabelle[25][10][2] = {};  // rows 1-24, columns 1-9, (first, second) mask number
  SCString MaskeKopf1, MaskeKopf2, MaskeKopf3, MaskePosition;  // help ids of the open masks
  SCString MaskenName;         // mask id built by MaskeErmitteln
  long VorbelegSchritt = 0;    // KopfVorbelegen: 0 new document, 1 after the customer, 2 texts
  long Lieferwoche = 0;        // displayed delivery-week value
  SCString Startdaten;         // copy of GV_startupdata
  SCString Teilnummer3;        // the part number kept for GV_teilnr at the end
  long StatusklasseGesperrt = 0;  // StatusklasseErmitteln refused the line kind
  long ZeilenartErgebnis = 0;  // ZeilenartErmitteln: the line kind found
  long VorbelegAblehnung = 0;  // PositionVorbelegen refused the line kind
  long UebernahmeModus = 0;    // PositionAusTeil: take-over mode
  long UebernahmeErgebnis = 0; // PositionAusTeil: 0 done, 1 sundry part, 3 error
  long TeilGelesen = 0;        // the part of the line was read (IsnTeil valid)
  long Feld122Offen = 0, Feld23Gesperrt = 0, Feld25Gesperrt = 0;  // flag-2 switches of the line
  long FeldGesperrt = 0;       // result of EingabeFeldFlagAbfragen
  long FfDialog = 0, FfWert = 0, FfFeld = 0, FfModus = 0;  // request of FeldFlagSetzen
  long VfDialog = 0, VfFeld = 0, VfWert = 0;                // request of FeldFlagVorbereiten
  long MostppGesichert = 0;
  // conditions and prices
  long KondKontext = 0;        // search context of the condition lookup (1-7)
  SCString KondReihenfolge;    // search order (four level digits)
  long KondSuchSchalter = 0;   // search switch (search only when 1 or more)
  long KondKeine = 0;          // no condition applied
  long KondBestaetigen = 0;    // a condition needs the caller's decision
  long KondRundung = 0;        // price rounding due
  long KondNurErmitteln = 0;   // determine only
  long KondNeuPreis1 = 0, KondNeuPreis2 = 0;  // new-price switches
  long NeuBepreisen = 0;       // re-price request
  long KondErzwingen = 0;      // forced search
  long KondPreisFeld = 23;     // price field of the lookup (23 or 25)
  double Wertregister = 0;     // value register of the price procedures
  double Standardpreis = 0;    // default unit price left by StandardpreisSetzen
  double Menge = 0;            // quantity variable of the lookup (dispo field 22)
  double Kurs = 1;             // rate variable of KursErmitteln
  long KursQuelle = 1;         // 1 the line's rate, else a currency record
  SCString KursWaehrung;       // currency KursErmitteln looks up
  long WertModus = 0;          // PositionswertBerechnen: value mode
  long WertUeberlauf = 0;      // PositionswertBerechnen: a value did not fit
  // storing
  long BedarfFehler = 0;       // BedarfsmengeFortschreiben failed
  long TeilGeaendert = 0, LagerGeaendert = 0;  // part / warehouse of a stored line changed
  double Mengenfaktor = 1;     // quantity factor of the last posting
  SCString TeilGeladen, LagerGeladen;  // part and stock record as loaded for change
  long IsnTeilGeladen = 0, IsnLagerGeladen = 0;
  SCString PosVorher, DispoVorher;     // "before" copies taken by DispoSatzSchreiben
  SCString DispoVorgaenger;    // dispo record kept for the next position
  SCString Umlaufnummer;       // circulation number drawn in this run (5 digits)
  long UmlaufGezogen = 0;
  long NummernkreisGesperrt = 0;  // the number-range record is locked by this run
  long IsnNummernkreis = 0;

  // Steps of the main dialog's state machine: every handler returns the step
  // the loop of VbHauptDialog takes next.
  enum Schritt : long {
    sBeleg,          // the document loop: next document
    sVorgaben,       // the document-defaults level
    sKopfEbene,      // the header level: open the first header mask
    sKopfFertig,     // the first header mask was completed
    sKopf2,          // open header mask 2
    sKopf2Fertig,    // header mask 2 completed
    sKopf3,          // open header mask 3
    sKopf3Fertig,    // header mask 3 completed
    sPositionsebene, // enter the position level
    sListeNeu,       // restart the position list
    sNeueZeile,      // prepare a new line
    sZeileOeffnen,   // open the position line
    sZeileFertig,    // the position line was completed
    sSpeichern,      // store the position
    sZurTabelle,     // back to the table
    sBelegEndePos,   // end of the document from the position level
    sWeiter,         // the continue step (MimContinueDialog)
    sRueckkehr,      // a dialog call returned: go on by state
    sEreignis,       // dispatch the event
    sDialogFehler,   // dialog error: SvcMimError, module end
    sEnde,           // module end
  };
  // Exits: they set FortsetzungsArt, FeldNr and EreignisCode and return sWeiter.
  long AusgangWeiterfeld();     // next-field exit (1, 1)
  long AusgangFortfahren();     // proceed exit (1, 0)
  long AusgangBeep();           // beep, then the proceed exit
  long AusgangAbgelehnt();      // refused exit (33, 0)
  long AusgangNeueingabe();     // re-entry exit (5, 0, 1000)
  long AusgangUebernommen();    // accepted exit (5, 1, 1000)
  long AusgangZurueckZumFeld(); // back-to-field exit (37, 0, 1000)
  long AusgangPositionVerlassen();  // position-leave exit (16, 0)
  // dialog.cpp: handlers of the loop
  long EreignisVerteilen();
  long FeldEreignis();          // field events 0-3 and 53 (common entry, field dispatch)
  long VerlassenEreignis();     // events 50, 51, 55, 56
  long MaskenEnde();            // event 100
  long PositionPruefenVorVerlassen();  // the checks before leaving a position
  long Ereignis106();
  long ModulVerlassen();        // event 110
  void ModulBeenden();          // the module-end steps
  // header.cpp: header flow
  long KopfMaske1Fertig();
  long KopfMaske2Oeffnen(long stufe);
  long KopfMaske2Fertig(long stufe);
  long KopfFeld();              // header field dispatch
  // lineentry.cpp: position level and line fields
  long PositionsebeneBetreten();
  long PositionslisteNeu();
  long NeueZeileVorbereiten();
  long PositionszeileOeffnen();
  long PositionszeileFertig();
  long PositionSpeichern();
  long ZurueckZurTabelle();
  long BelegEndeAusPosition();
  long ZeilenartFeld();         // position field 1
  long TeilnummerFeld();        // position field 13
  long MengenFeld();            // position field 122 (dispo field 22)
  long MengePruefen();          // the quantity check
  long LieferterminFeld();      // position field 54
  long KopfDatumFeld();         // header field 28

  // ======== Procedures of the main dialog ========
  // dialog.cpp: the event loop (Body runs it), its exits and the module end.
  void VbHauptDialog();
  // header.cpp: header flow, defaults, document kind, numbers, write-back.
  void KopfVorbelegen();
  void KopfAusKunde();
  void AusliefernVorbelegen();
  void BelegnummerVergeben();
  void NummernkreisFreigeben();    // releases the number-range lock this run holds
  void KopfZurueckschreiben(long aufruf);
  void KopfAbgleichen();
  void ProTextSchreiben();
  long PflichtfelderPruefen(long art, long feld = 0);
  // fieldflags.cpp: mask field and dialog helpers.
  void FeldFlagSetzen();
  void FeldFlagVorbereiten();
  void PosFeldflagsVorbereiten(long dialog);
  void TeilabhaengigeFelderSperren(long art, long dialog);
  void KopfFelderFreigeben();
  void EingabeSperrePosFelder();
  long EingabeFeldFlagAbfragen(long dialog);
  void DialogBeginnen();
  void VerfuegbarkeitBeiFeld();
  void GlobalwertSichern();
  void GlobalwertWiederherstellen();
  // lineentry.cpp: line kinds, status classes, masks, the line from the part.
  void StatusklasseErmitteln();
  void ZeilenartErmitteln();
  void MaskeErmitteln();
  void PositionVorbelegen();
  void PositionAusTeil();
  long NeuePositionsnummer(long schritt);
  void PositionswertBerechnen();
  void MengenfaktorErmitteln();
  // pricing.cpp: condition lookup and prices.
  void KonditionenErmitteln();
  void KonditionSatzSuchen();
  void KonditionGueltigkeitAnwenden(SCString& kondition, const SCString& datum);
  void KonditionAufPositionAnwenden();
  void KursErmitteln();
  void StandardpreisSetzen();
  // storing.cpp: storing a position.
  long PositionBedarfBuchen();
  void BedarfsmengeFortschreiben();
  long DispoSatzSchreiben(long art);
  long UmlaufnummerZiehen();
  long PositionSatzSchreiben(long art);
  void AlleSperrenAufheben();
  void DateiEntsperren(long satzart, long modus);

  // ======== Header fields, header changes carried into the positions ========
  // headerfields.cpp: header fields 2, 11, 20, 23, 28/29 and the
  // delivery-date question step (Q435007).
  long KopfFeldWeitere();
  long LieferterminFrage(long grund, long meldung);
  long StatusFeldKopf();
  long BelegdatumFeldKopf();
  long NummerFeldKopf();
  long Datum23FeldKopf();
  long LieferdatumFeldKopf();
  long RabattPaarFeldKopf();
  long BelegnummerFeldKopf();
  long BelegOeffnen();            // the common tail that opens a stored document
  long KundeBelegSuchen();        // customer field while stored documents are worked on
  void InternerTextLesen();       // internal text of the opened document into InternerText
  void GesonderteAdresseLesen();  // header field 17 "1": the document's address as its customer's
  long IsnKunde = 0;              // record number of the document's customer
  long ZielwertFeldKopf();
  // headerentries.cpp: further header fields (partners, dates, currency, tax,
  // payment kind, extension, reference, site).
  long AusgangMit(long art, long feld, long ereignis);  // exit with its own values (ereignis < 0: kept)
  long KopfFeldNachtrag();
  long Referenz14FeldKopf();
  long Schluessel66FeldKopf();
  long VertreterFeldKopf(long feld);
  long AnsprechpartnerFeldKopf();
  long Ansprechpartner2FeldKopf(long feld);
  long SpediteurFeldKopf();
  long Kunde36FeldKopf();
  long SeriennummerFeldKopf();
  long SeriennummerAusListe = 0;     // field 79 took its serial number from the lookup list
  long Schalter237FeldKopf();
  long Basisdatum236FeldKopf();
  long WaehrungFeldKopf();
  long JaNeinFeldKopf(long feld);
  long SteuerFeldKopf();
  long ZahlartFolge();
  long Zahldatum60FeldKopf();
  long Zahlungsbedingung88FeldKopf();
  long KopfZusatzFeldKopf();
  long VorbelegungsFeldKopf();
  long ReferenzFeldKopf();
  long ProjekttextFeldKopf();
  long KopfwertFeldKopf(long feld);
  long LagerFeldKopf();
  long AndererBelegFeldKopf();
  long StandortFeldKopf();
  void KopfMakroAnwenden(const char* schluessel);  // INI VBKOPF / VBKOPFSPEZ: field,value pairs
  // headerdialogs.cpp: header text fields, text dialog (state 9), closing
  // header dialog (state 10).
  bool KopfTextWaehlen(long feld);   // text kind and display columns of a header text field
  void TextAnzeigeLeeren();
  void TextAnzeigen();
  SCString TextAnfrageSchluessel();  // key of TextSatz up to field 10, field 10 blank
  long TextFeldKopf(long feld);
  long IndividuellerText();
  long TextAttributFeldKopf(long feld);
  long TextAttributeSpeichern();
  long TextDialogOeffnen();
  long TextDialogSchliessen();
  long AbschlussDialogAufrufen();    // event 346: required fields, then the closing header dialog
  long AbschlussDialogOeffnen();
  long AbschlussDialogFertig();
  long SeitendialogRueckkehr(long code);  // a call of the dialog of state 9 or 10 returned
  long SeitendialogEnde();           // event 100 in state 9 or 10
  SCString InternerText = SCString(3000, ' ');  // the whole internal text (header field 47)
  long TextDialogModus = 0;          // ProgrammModus before the text dialog
  long AbschlussMostpp = 0, AbschlussModus = 0;  // GV_mostpp and ProgrammModus before the closing dialog
  long KopfUmschreiben = 0;          // rewrite request of the closing dialog (set by field 90)
  // recipients.cpp: the further recipients of the header and their fields.
  long EmpfKundenFeld = 0, EmpfAdressFeld = 0, EmpfAnzeigeSpalte = 0;  // AdresseInKopf: in
  long EmpfMerkmal = 0, EmpfKennzGesetzt = 0;                          // AdresseInKopf: out
  SCString EmpfKennzeichen = " ";
  SCString Kunde36Satz, ABKundeSatz;                                   // customers of fields 36 and 114 (41)
  SCString VersandAdresseSatz, RechnungAdresseSatz, ABAdresseSatz;     // addresses of 31, 34, 114 (42)
  SCString* EmpfKundenPuffer(long feld);
  SCString* EmpfAdressPuffer(long feld);
  void AdresseLaden(long kundenFeld, long adressFeld, long spalte);
  bool AdressnummerLeer(long feld);  // an address-number field of the header holds no number
  long AdresseKeineNummer = 0;       // AdressnummerErmitteln: the customer has no free number left
  long EmpfaengerKundeFeld(long feld, long spalte);
  long EmpfaengerAdressFeld(long feld, long spalte);
  long EmpfaengerAdressePruefen(long kundenFeld, bool mitAdresse);
  // positionlist.cpp: the position pick list of the document completion.
  void PositionslisteFuellen();
  long PositionsFeldNr = 0;          // dialog field number of the position chosen (number * 100 + 1079)
  // emails.cpp: the e-mail fields 143-145 of the header.
  long EmailQuelle(long feld) const;
  SCString EmailAnsprechpartner();
  SCString EmailEmpfaenger(long kundenFeld, long adressFeld);
  bool EmailOhneFrage();
  // deliverydates.cpp: LieferterminAendern(mode) and its helpers.
  void LieferterminAendern(long modus);
  long Unveraendert = 0;          // mode 25 left a position out (the dialog shows F435152)
  void LieferterminZeileSchreiben();
  void SperreMelden(long satzart, const SCString& position);
  SCString WertInFeld(double wert, long satzart, long feld);
  long WerteNeuRechnen(long artIndex);  // mode 16: position values from the dispo's new discount
  long LagerwechselBuchen(const SCString& position);
  // releasedialog.cpp: release dialog and the release modes 2, 3, 13.
  long LieferFakturaDialog();
  void FreigabeBereichZuruecksetzen();
  void FreigabeVorbereiten(long modus);
  bool FreigabePositionPruefen(long modus);
  bool FreigabePositionSetzen(long modus);
  void FreigabeDispoSetzen(long modus);
  void FreigabeKopfAbschliessen(long modus);
  long FreigabeModus = 0, FreigabeErgebnis = 0, FreigabeAbbruch = 0;
  // hooks.cpp: the script hooks "435-DEL" and "435-ZUO".
  long DelHookAusfuehren();
  // allocation.cpp: open allocation records, the shipping stock place.
  void ReservierungAenderungPruefen();
  long VersandlagerplatzErmitteln(long& A, long& B, long& C, long& D, SCString& platzOhne, SCString& platzMit);
  bool VersandMerkmalAn();
  void VersandlagerplatzZuordnen();
  // headerprocs.cpp: header-side checks; the order-requirement record.
  void AuftragsbedarfSchreiben();
  // positionmenu.cpp: the VZ change of a position.
  void PositionUmnummerieren(const SCString& neueNummer);
  long Satz83Modus = 0;           // Satz83Fortschreiben: 1 read, 2 look up, 3 store
  long Satz83Ergebnis = 1;        // 0: found / read without a database error
  long ArtAbgelehnt = 0;          // BelegStatusLagerPruefen refused the kind change
  long KopfModusSchalter = 1;     // header mode switch of the main dialog (off: customer code only)
  // Customer records of the shipping recipient (header field 31) and of the
  // invoice recipient (header field 34), filled when the recipients are read.
  SCString VersandKundeSatz, RechnungKundeSatz;
  // ======== Dependent lines of a new item line ========
  // followups.cpp: the follow-up cycle after a new position was stored.
  long NeuePositionFolgezeilen();  // -1: the module ends
  long FolgezeileSpeichern();      // stores a generated line like a new one; -1: the module ends
  long PositionEinheitSchreiben(); // storing.cpp: bedarf, dispo, position in one unit of work
  void NeueZeileInTabelle();       // storing.cpp: the stored new position enters the table
  // structurelines.cpp: the part rule, S-lines, sub-positions.
  void SondermaskeSetzen();
  void GenerierteZeileZeigen();
  long Sondermaske = WAHR;          // alternative first page; parts lists give the S-lines
  long SZeilenSchritt = 0;          // 1 first call of a generation, 2 the further calls
  long SZeilenEnde = 1;             // 1: no S-line was prepared
  long StrukturZeilenOffen = 0;     // the S-lines of the stored item line are still to be made
  double SZMenge = 0, SZBasismenge = 1;
  SCString SLLetzteZeile;           // the parts-list line read last (the cursor of the source)
  long UposDirekt = 0, UposFehler = 0;
  // surchargelines.cpp: surcharge lines (kind 7) of a new item line.
  long ZuschlagSchritt = 0;         // 0 idle, 1-7 the source handled last, 100 stop
  long ZuschlagZeilenart = 0;       // line kind of the item line while its surcharge lines are made
  double WkzBetrag = 0;             // part-value surcharge of the stored item line (0 none)
  long AnbruchFall = 0, AnbruchKz = 0;  // broken-package case and mark of the stored item line
  SCString ZuschlagKondition;       // the condition taken over for the item line
  long ZuschlagModus = 1;           // PositionswerteSummieren: 1 current line, 2 stored line
  double Zuschlagsumme = 0, WertMitZuschlag = 0;  // results of PositionswerteSummieren
  long MwstFehlt = 0, MwstMeldeModus = 0;         // MwstErmitteln: no VAT record / message mode
  double MwstBetrag = 0, BruttoMitZuschlag = 0;   // MwstErmitteln: VAT and gross value shown

  // quantities.cpp: quantity checks of an entered line quantity.
  void MengenEinstellungenLesen();
  double EinheitenFaktor(const SCString& andereEinheit);  // part unit -> other unit (1 when none)
  long MengenPruefungen();          // 0 passes; else the user returns to the quantity
  long MNGVPE = 0, MNGVPEFELD = 0, MNGMIND = 0, MNGMINDKONDEP = 0;
  SCString GebindeEinheit;          // GEBINDE-ME
  long GebindeGesetzt = 0;
  double MengeAktuell = 0;          // the line quantity in the stock unit

  // completion.cpp: completing lines by hand, the interface change file.
  void KopfStatusErmitteln();
  long BedarfModus = 0;             // BedarfsmengeAusbuchen: 1 deleted, 2 completed, 3 difference, 4 booked back in
  double Ausbuchmenge = 0;          // BedarfsmengeAusbuchen mode 3: the open quantity to book out

  // linechecks.cpp: the changeability rule and the warnings of a line.
  void AnteileSummePruefen();
  long AenderungErlaubt = 1;        // PositionAenderbar: the line may be changed
  long StatusAusserhalb = 0;        // PositionAenderbar: the status lies outside the header's range
  SCString Arbeitskennzeichen;      // PositionAenderbar: the line's status
  // deletion.cpp: deleting the stored line of the current row.
  long PositionLoeschen();          // 1 deleted, 0 refused or not confirmed, -1 the module ends
  void NachPositionLoeschen();
  ULONG BedarfssatzVermindern();    // the order requirement of a deleted item line

  // linedates.cpp: date entry of a line.
  long WochenEingabe = 0;           // 1: the date was entered as a week
  long SonderdatumGefunden = 0;     // Sonderdatum recognised the open or the no-date marker

  // serialnumbers.cpp: serial numbers from the range "NKSNR? ".
  long SnrVorlageLesen(bool sperren);
  long SeriennummerZiehen();        // 0 drawn, 1 no proposal, -1 the module ends
  long SnrZaehlerZurueckschreiben();
  void SnrBereichFreigeben();
  SCString SnrBereich;              // the range record (parameter record "NKSNR? ")
  SCString SnrVorlage, SnrVorschlag;  // template and proposed serial number (position field 19)
  long SnrSperre = 0;               // ISN of the locked range record; 0 not held
  double SnrLetzte = 0;             // the number drawn last
  long SnrGefunden = 0;             // SeriennummerVorhanden: the number is in the serial-number file

  // positionfields.cpp: field handlers of the position masks.
  long PositionsStatusFeld();       // position field 3
  long PositionsDatumFeld();        // position field 7
  long PositionsnummerFeld();       // position field 11 (number kept in its format)
  long UnterpositionFeld();         // position field 12
  long LagerFeld();                 // mask field 108: the warehouse (dispo field 8)

  // ======== Parts lists: the walk, the explosion into positions, a parts list from document lines ========
  // bomwalk.cpp: the multi-level walk over record types 7 and 8 (one walk per
  // program object; its state lives here between the calls).
  void NaechsteStuecklistenzeile();
  long StuecklisteZyklusPruefen(const SCString& teil);  // 1: a cycle below `teil` was reported (F000117)
  bool StuecklistenzeileGueltig(const SCString& zeile, const SCString& stichtag) const;
  SCString SLKopfTeil;              // start part of the walk
  long SLOhneUnterzeilen = 0;       // 1: lines only
  long SLSchritt = 1;               // walk mode: 1 start, 3 descend, 4 pass over, 5 go on
  long SLEnde = 2;                  // 0 an item delivered, 2 end, 3 database error shown
  long SLUnterzeile = 0;            // 0 a line (SLZeile), 1 a text (SLUnterzeileSatz)
  long SLStufe = 0;                 // level of the delivered item (1 = the start part's own list)
  long SLLeise = 0;                 // 1: the walk records cycles and depth instead of showing them
  SCString SLZyklusTeil;            // the part met again below itself (blank: none)
  static constexpr long kSLMaxStufen = 31;
  struct SLEbene {
    SCString teil;                  // part whose list this level walks
    SCString zPos, zUpos, tPos, tUpos;  // current line and text: position, sub-position
    ULONG zIsn = 0, tIsn = 0;       // their record numbers (0: none)
    SCString zKomponente;           // component of the current line
  };
  SLEbene SLEbenen[kSLMaxStufen + 1];
  long SLAktStufe = 0, SLOhneTexte = 0, SLTexteUpos = 0, SLAbstiegOffen = 0;
  double SLUebergangen = -1;        // position passed over in mode 4
  // bomexplode.cpp: picked parts exploded into positions, one per call.
  void StuecklistenTextzeileAnlegen();
  long AuswahlAnzahl = 0, AuswahlIndex = 0;
  SCString AuswahlTeilNr[10], AuswahlEinheit[10];
  double AuswahlMenge[10] = {};
  double SLMenge = 0, SLBasismenge = 1, SLKopfBasismenge = 1;
  double SLStufenMenge[kSLMaxStufen + 2] = {};
  long PosNrZaehler = 0, UposZaehler = 0, SLPosNr = -1, StuecklisteLaeuft = 0;
  // bomwrite.cpp: the rows of list "SLSDOC_SL_LB" written as the parts list
  // of a new parent part (TeilSatz), replacing its old list in one unit of work.
  long StuecklisteAusBelegSchreiben(long zeilen);  // records written; -1 nothing written after a failure
  long SLErsetzen = 0;              // 1: the user agreed to replace the existing list
  // bomdialog.cpp: the parts-list creation dialog (mask ",SL#", data in buffer 206).
  long StuecklisteAusBelegAnlegen();  // 0 left with event 106, else 1
  SCString SLDialogDaten;
  // spareparts.cpp: the spare-parts table of a machine (4 columns: line
  // record number, kind 2/1 group 0 spare part, quantity, part).
  long ErsatzteileAufloesen(const SCString& teil);  // 0 filled, 1 part missing, 2 contains itself, 3 walk, 4 table, 5 none/cancelled
  GridRtBase ErsatzteilTabelle{4};
  long ErsatzteilZeilen = 0;
  SCString ErsatzteilKlasse = "3";  // class filter of the spare-parts dialog
  SCString ErsatzteilStichtag;      // its reference date (YYYYMMDD)
  long ErsatzteilzeileAnlegen(long modus, const SCString& teil);  // 0 a line made
  long ErsatzteilGruppentextAnlegen(const SCString& teil, long art);
  static void PlatzhalterErsetzen(const SCString& platzhalter, SCString& text, const SCString& ersatz);
  long ErsatzteilLauf = 0;          // lines are being made from the table
  long ErsatzteilAktZeile = 0;      // the current row of the table
  // dimensions.cpp: quantity from the dimensions of the detail mask and waste.
  void MengeAusAbmessungen();
  void MengeMitVerschnitt();
  void MengeInMaske(long pos, double menge);
  double AbmessungsMenge = 0, VerschnittMenge = 0;
  long FormatUeberlauf = 0;         // a quantity did not fit, or the waste was 100 % or more
  // addressproposal.cpp: a free address number of the customer of header field 31.
  void AdressnummerVorschlagen();
  // completionmarks.cpp: the marks of a completed document and of one line.
  void BelegPositionenAbschliessen();
  long PositionKennzeichnen();      // 1 the line is marked
  // completiongate.cpp: the questions before a document area is left.
  long Hauptbereich = 0;            // 1 document selection, 2-3 header pages, 4+ line entry
  long AbschlussAufruf = 0;         // 0 the full gate, else the line question alone
  long AbschlussVeto = 0;           // 1: the user stays in the document
  long PosGespeichert = 0;          // the loaded line has been stored again
  long KennzeichenFehler = 0;       // KennzeichenListePruefen refused the document type
  // positionload.cpp: the position list and a stored line loaded for editing.
  long LadeModus = 1;               // PositionLaden: 1 the list, 2 for editing, 3 refresh a row, 4 row AktZeile
  long AktZeile = 1;                // the row to load (modes 2 and 4)
  long LadeIsn = 0;                 // ISN of the line loaded; the row to refresh (mode 3)
  long LadeZeile = 1;               // the row being filled
  long ListeLeer = 0;               // 1: the list build found no line (F435004)
  long LadenOhneDialog = 0;         // loading for an interface, without a dialog
  long ErsteLesen = 0;              // ErstePositionLesen also for lines other than S-lines
  long TabZeileAendern = 1;         // TeilPruefungWiederholen: the row rewritten
  long VersteckteNummer = -1, LetzteKZeile = -1;  // list filters: hidden position, last item line taken
  long TZnachKAktiv = 0;            // T-after-K request of a list from a start position
  SCString LagerFilter, DispoFilter, TeilFilter;  // list filters taken out of the start key
  long Wochenwert = 0;              // delivery week shown when the line was loaded
  double MengeGeladen = 0, LadewertMaterial = 0;
  SCString LadewertPos18, LadewertPos25, LadewertPos28, LadewertPos39, LadewertPos50, LadewertPos51, LadewertPos88,
      LadewertDispo22, LadewertDispo33, MengeFeld24, MengeFeld26;  // values kept at load
  bool PositionNachIsnLesen(long isn);
  void PositionBearbeitenLaden();
  void BearbeitungEinrichten();
  void ListenzeileErneuern();
  void ListenzeileLaden();
  void ListenzeileZeigen();
  void PositionslisteAufbauen();
  long ZeileVorbereiten(long modus);   // 0 prepared, 1 skipped by a list filter, -1 stop
  long LadeStatusPruefen();
  SCString LieferwocheText(const SCString& datum);
  SCString FormatiertRechts(double wert, const SCString& format, long laenge);
  // positionlevel.cpp: stored lines on the position level, the action field.
  long GewaehlteZeile = 0;          // the table row picked with a leave event (0 none)
  long TabellenzeileLaden();        // loads row AktZeile (load mode set by the caller), opens the line
  void ZeilenwahlMerken();
  long ZeileNachTabelle();
  long AuswahlFeld();               // mask field 150
  long PositionEinfuegenAktion();
  long NeueZeileEinfuegen();
  long PositionLoeschenAktion();
  long TabelleNachLoeschen(long zeile);
  long PositionErledigenAktion();
  long ZeilenartEreignis(long ereignis);  // events 657-663
  // paging.cpp: inputs and results of PositionenBlaettern and the neighbour searches.
  long BlaetterRichtung = 0, BlaetterStartzeile = 1, BlaetterWeiter = 0, BlaetterPruefung = 0, BlaetterUmlauf = 0,
       BlaetterStill = 0, BlaetterEnde = 0, SchiebeStart = 1, SchiebeEnde = 1;
  long PosLeseArt = 0, PosLeseErgebnis = 0;
  // linefields.cpp: further fields of the position masks.
  long DispoMengenfeld = 22;        // DispoMengeUmrechnen: the dispo quantity field converted
  double VorherMenge = 0, VorherLiefermenge = 0, FakturMengeWert = 0;  // quantities as last accepted
  SCString GemerkteEinheit;         // the sales unit last accepted (blank: none)
  long FreieSeriennummer = 0;       // a serial number typed by hand for a quantity of 1
  SCString LieferantSatzPos;        // supplier record (100) named by position field 188
  void MengenwerteMerken();
  bool EinheitenmengeSetzen(long faktorFeld, long zielFeld);
  static bool DatumLesbar(const SCString& datum);
  long WeiterePositionsfelder();    // the fields below, by VorigesFeld
  long KontrollkaestchenFeld();     // 153-156
  long LiefermengeFeld();           // 124, 159
  long EinheitFeld();               // 133
  long LieferdatumFeld();           // 54, 132
  long LieferwocheFeld();           // 152
  long LieferdatumUebernehmen();
  void LiefertermineNachLieferzeit(const SCString& datum);
  long SeriennummerFeld();          // 19
  bool SeriennummerErlaubt(const SCString& feld, const SCString& vorschlag) const;
  long LagerplatzFeld();            // 265
  long KostenstelleFeld();          // 275
  long TeillieferungFeld();         // 1127
  long Verweis100Feld();            // 1188
  long KundenteilFeld();            // 163
  long MetallsatzFeld();            // 1028
  void DispoMengenVorbelegen();     // open, delivery and invoice quantity of a new line
  // availability.cpp: the line checked last by the automatic availability check.
  double VrfMenge = 0;
  SCString VrfTeil, VrfLager, VrfFeld32;
  void VerfuegbarkeitZuruecksetzen();
  // serialassign.cpp: the serial-number record of a line; 1 accepted or
  // nothing to do, 0 refused or failed (message shown).
  long SeriennummernZuordnen(long modus, const SCString& nummer);  // 1 check, 4 assign
  SCString Seriennummer124Satz;     // the serial-number record (124) checked or created last
  // linevalues.cpp: price, discount and tax fields of the position masks.
  long WertePositionsfelder();      // the fields below, then those of linefields.cpp
  long PreisFeld();                 // 23, 139
  long RollrabattFeld();            // 66
  long LieferscheinFeld();          // 34, 36, 88
  long SteuerFeld();                // 48, 49
  // linecustomers.cpp: the line's own customers, replacement parts, the
  // available quantity shown.
  SCString KundeSatz147, AdresseSatz147, KundeSatz201, AdresseSatz201;
  void AdresseAusKundeFuellen(const SCString& kunde, SCString& adresse);
  long PosKundePruefen(long kundenFeld, long adressFeld, SCString& kunde, SCString& adresse);
  long ErsatzteilMelden(const SCString& teil, SCString& ersatz);  // 1 replaced (F731122)
  // lineweights.cpp: weights of a line, the class of its part number.
  long Teileklasse = 2;             // TeilenummerKlassifizieren: 0 sundry, 1 part rule, 2 other
  long GewichtErgebnis = 1;         // GewichtVolumenBerechnen: 0 a weight did not fit (F000198)
  // parttexts.cpp: text lines of a new item line from the part's texts.
  long TextStart = 0, TexteFertig = 1, TextartZaehler = 0, ZeilenartGemerkt = 4, ErsteAusGeladen = 0, UrsTextKz = 0;
  // linepresets.cpp: presets of a new line from the INI lists.
  void PositionIniVorbelegen(long art);  // 1 VBPOSK, 2 VBPOSS, 3 VBPOSG, 4 VBPOSKAUSG

  // ======== Header changes and line steps completed on the item-line helpers ========
  // positiondates.cpp: mode 14 weights and mode 24 delivery date of a position.
  long PositionGewichtNeuRechnen();  // 0: dispo record or part missing, the run ends
  long LieferterminNeuBerechnen();   // 1: the position's delivery date changed
  // headerdates.cpp: header fields 100 and 174, the steps after a header
  // delivery date, the delivery date from the base date 236.
  void KopfWocheAnzeigen();
  void KopfWocheAusDatum();
  long LieferdatumKopfFolgeschritte();
  long LieferwocheFeldKopf();
  long Termin174FeldKopf();
  long Basisdatum236Liefertermin();  // -1: the question was left
  // changeline.cpp: the position line of "435.DAT".
  long AenderungsZeilenArt = 0;  // 1 new, 2 changed, 3 deleted; 0 clear (set from PositionVorhanden)
  // textlines.cpp: the TEXTGENIDK text lines of a new document.
  void TextzeilenNeuerBeleg();
  // partchecks.cpp: sales blocks, own parts and the site warning of a part.
  long TeilSperrenPruefen();  // 0 go on, 1 replacement part in field 13, 2 refused
  // linekinds.cpp: the place of a new line under its head line. Result: 1
  // refused, message prepared (F000027, F435016, F435032); 2 a called
  // procedure failed; 3 no item line before a call-off Z line; 5 S-line
  // prepared (NaechstesMaskenfeld); 6 no free sub-position; 7 prepared;
  // 8 refused with F435015 shown; 9 Z line without an item line.
  long NeueZeileZuordnen();
  long KopfzeileFehlt = 0, NaechstesMaskenfeld = 1, KZeileEingegeben = 0, UposGescheitert = 0;
  // linequantities.cpp: quantity fields 146-149, price unit 137.
  bool AlternativmengeSetzen(long faktorFeld, long zielFeld, double basis);
  long AlternativmengeFeld();
  long PreiseinheitFeld();
  // ======== Mobile data entry and the stock-posting exchange ========
  // mde.cpp: postings handed over in GV_STKPST_xmldata (890-892, 900, 901,
  // 903, 908), run in collect mode.
  void MdeBuchungVerteilen();
  void MdePositionBuchen(long code);
  void MdePositionAnlegen();
  void MdePositionAendern();
  void MdePositionErledigen();
  long MdeWerteUebernehmen();
  void MdeZusatzfeldSetzen(const SCString& schluessel, const SCString& wert);
  long PositionsnummerErmitteln();
  long UnterpositionsnummerErmitteln();
  void MdeMengeBuchen();
  void MdeSeriennummerBuchen();
  void MdeDruck908();
  // Values of a position posting (890-892) as read by MdePositionBuchen.
  struct MdePosting {
    long Code = 0;
    SCString Beleg, PosNr, UPos, Teil, Menge, Status, Preis, Benutzer, KopfZustand;
    SCString Datum[4];     // items 1-3: YYYYMMDD or empty
    SCString Zusatz[11];   // items 2-10: user strings
    SCString HauptPosition;  // main position of a header in call-off state (890)
  } Mde;
  // Loads the position in PosPuffer (IsnPosition) with dispo, part and stock
  // as the working copies of a change; -1 when the dispo record is missing.
  long PositionFuerAenderungLaden();
  // polledrun.cpp: the polled delivery-report interface run ("/Start=45J").
  void AuslieferungsmengenEinlesen();
  long AuslieferungssatzBuchen(const SCString& satz, long layout, long probe, const SCString& protokoll,
                               long& ersteZeile);
  long SchnittstellenProtokollSchreiben(long probe, SCString name, SCString text, long ersteZeile);
  SCString Schnittstellendialog;  // dialog record of the interface run (1000 characters, buffer 4501)
  // maintenancerun.cpp: the maintenance-part run (menu code "12S").
  void WartungslaufDialog();
  void WartungslaufAusfuehren();
  void WartungslaufFehlerzeile(const SCString& code, const SCString& ref1, const SCString& ref2,
                               const SCString& status, const SCString& text);
  void WartungslisteOeffnen();
  static long WartungNaechsterTermin(long letzterService, long intervall);
  long WartungKopfAnlegen(const SCString& ownerSatz, const SCString& zeilenNr, bool& kundeOk, bool probe);
  long WartungPositionAnlegen(long intervall, const SCString& zeilenNr, bool probe);
  SCString WartungArtikel;         // service article of the run ("PFLEGE" or the water article)
  SCString Wartungswahl;           // selection buffer of the run (500 characters, buffer 4502)
  bool WartungListeOffen = false;  // the run list was opened in this run
  long WartungFehler = 0;          // error lines of this run
  // renumber.cpp: renumbering of all positions of the current document.
  long PositionenNeuNummerieren();
  // stkpstexchange.cpp: a stock transfer handed to STKPST (posting code 193).
  long LagerUmbuchungStarten(const SCString& start, const SCString& vonLager, const SCString& nachLager,
                             const SCString& menge);

  // ======== Procedures of the later steps ========
  // Declared with the program object so that the steps that widen the dialog
  // only add their bodies; none of them is called yet.
  void PositionLaden();
  void PositionManuellErledigen(long modus);
  long ErsatzteilMelden(SCString& position, long feldPosition, SCString& teil);
  void StuecklistenBestandPruefen();
  void PositionstextBilden(long art);
  void MwstErmitteln();
  long VerpackungseinheitPruefen();
  long MindestmengePruefen();
  long MindestmengeKonditionPruefen();
  void GebindeMengePruefen();
  void NaechstePositionSuchen();
  void VorigePositionSuchen();
  void BedarfsmengeAusbuchen();
  void PositionenBlaettern();
  long PosKunde147Pruefen();
  long PosKunde201Pruefen();
  void VerfuegbarkeitAnzeigen();
  void SZeilenWertInKZeile(long modus);
  void DialogTitelSetzen();
  void ZeilenpufferTauschen(long modus);
  void TeiletexteUebernehmen(long modus);
  void PosStatusUmschalten();
  void StrukturZeilenErzeugen();
  void DispoMengeAnpassen();
  void DispoMengeUmrechnen();
  void BruttopreisPruefen();
  void TeilPruefungWiederholen();
  void ErstePositionLesen();
  void PositionDetailDialog();
  void TeilenummerKlassifizieren();
  void KennzeichenListePruefen();
  void BelegAbschlussPruefen(long schalter);
  void PositionsnummerVerarbeiten();
  void NeuePositionVorschlagen();
  void KZeilenSucheDialog();
  void TextzeileAnlegen(const SCString& schluessel);
  void ZusatzsatzVerarbeiten(long operation);
  long ZusatzwerteBerechnen(long gruppe);
  void ProzentsummePruefen();
  void DispoWerteInPositionKopieren();
  void GewichtVolumenBerechnen(long modus);
  void IndexsatzErneuern();
  void RinggewichtBerechnen(SCString& position, SCString& dispo);
  void TeilsaetzeAnlegen();
  void PositionAenderbar(long art);
  void PositionAusStuecklistenzeile(long modus, const SCString& a, const SCString& b);
  long StuecklistenPositionenErzeugen(long modus);
  void ErsatzteilPositionenErzeugen(long modus, const SCString& teil);
  long ErsatzteilListeAufbauen();
  void VerkaufsStuecklistePruefen();
  void KundenKennzeichenUebernehmen();
  void BelegUmnummerieren();
  void FrachtpositionAnlegen();
  void AdresseInKopf();
  void KopfAusKunde34(long art);
  void LieferdatenPruefen(long art);
  void EmailAdressenSetzen();
  void EmailSpezAuswerten();
  void AdressHinweiseZeigen();
  long KreditlimitPruefen(long art);
  void VerfuegbarkeitPruefen(long modus);
  void LeerfeldWarnungStandort();
  void PositionRohertragPruefen();
  void Satz83Fortschreiben();
  void PositionAenderungSchreiben();
  void KonditionAusPositionAendern();
  void KonditionGenerieren();
  void KonditionZeigen();
  void KonditionsFensterOeffnen();
  void NettopreisAusKondition();
  void PreisRundungAnwenden();
  void ReservierungHinweis();
  void DispoMengenAbgleichen();
  void TeilWertNullWarnen();
  void LetzteMengeInVerkaufsdaten();
  void NeuePositionFolgeschritte();
  void ZuschlagszeilenErzeugen();
  void SZeilenDispoAnpassen();
  void P800ZaehlerZiehen();
  void SeriennummernZuordnen();
  void WartungsteileErzeugen();
  void SchnittstelleAbfragen();
  long LiefervertragSuchen(const SCString& kopf, SCString& vertrag);
  void AdresseAusKunde(const SCString& kunde, SCString& adresse);
  long AdressfelderPruefen();
  void AdressnummerErmitteln();
  void AuslieferdatumWerktag();
  void BasispreisUmrechnen();
  long BelegFertigMelden();
  void BelegStatusLagerPruefen();
  void BetragAusProzentRechnen();
  void Bewegungsnummer164Pruefen();
  long BuchenOhneLagerPruefen();
  long DatumEingabePruefen(const SCString& datum, const SCString& bezug);
  SCString DezimalpunktAnpassen(const SCString& text);
  void DispoLesen();
  void DispoMengenPruefen();
  long DoppelteTeilenummerPruefen();
  long DoppelteTeileSqlZaehlen(SCString anweisung);  // sqlsearches.cpp
  void EinheitUmrechnungLesen(long modus, const SCString& einheit);
  void EmailAnsprechpartnerFragen();
  void EmailUebernahmeFragen();
  void Feld88Bestaetigen();
  long IoDateiOeffnen(long art, long zugriff, long teilen, const SCString& name);
  long IoDateiSchliessen(long handle);
  long IoDateiSchreiben(long handle, const SCString& text);
  void KonditionEinheitPruefen();
  void KopfFeldInPositionen(long positionsFeld, long kopfFeld, long modus);
  void KundenSpezTextLesen();
  void KundenStatusPruefen();
  long KundenreferenzDoppeltPruefen();
  int LagerBedarfsmengeKorrigieren();
  void LieferscheinnummerZiehen();
  SCString LieferterminAusLieferzeit(SCString& ergebnis, long art, long modus, const SCString& basis);
  void LieferwocheAnzeigen();
  int LieferzeitZeitraumPruefen(long kundenFeld, const SCString& datum, long lieferzeit);
  long Maske7Oeffnen();
  long MaterialpreisAngebot();
  long MengeEinheitDialog();
  void MengeGegenBestandPruefen(long art);
  void MengenVorgabeUebernehmen();
  void MindestbestellwertPruefen(SCString& kopf);
  long MindestmengeVergleichen();
  void NeueLieferadresseAnlegen();
  void NeuteilNummerLesen();
  long NivSucheAusfuehren();
  void PackstueckeBerechnen();
  long PositionAuswahlListe();
  void PositionGeloeschtNachbearbeiten();
  long PositionMarkieren();
  void PositionTeilUebernehmen();
  long PositionVZAendern();
  long PositionVervollstaendigen(long quelle);
  void PositionenFreigeben(long modus);
  long PositionenNeuBewerten();
  long PositionenSammeln();
  long PositionsKostenAlleRechnen();
  void PositionsKostenRechnen(SCString& position);
  void PositionsgewichtErmitteln(long modus);
  void PositionsnummerVorschlagen();
  void PositionsteilVorschlagen();
  void PositionstexteLoeschen();
  void PositionswerteSummieren();
  void PreisAusKostenSetzen(long variante, long art);
  void PreisStaffelDialog();
  void ProzentAusBetragRechnen();
  long ProzentPaarPruefen(long art);
  long ReservierungVorhanden(long operation, const SCString& dispo, long vorhanden);
  long SeriennummerSperrePruefen();
  void SeriennummerVorhanden();
  void SeriennummernFolgeZuordnen();
  void SeriennummernserieAnlegen();
  long SkontoPruefen();
  long SlListeDialog();
  void Sonderdatum();
  long StandortBerechtigungPruefen();
  void StuecklisteWeiterlesen();
  long StuecklistenMengeUmrechnen(long modus, double menge, const SCString& zeile, double& ergebnis);
  long SuchTeilLaden(SCString& teil, long schalter, long& fokusFeld);
  void TeilMengenHinweis();
  long TeilecheckMakroPruefen(long art);
  void TeilwertInPositionKopieren(long modus);
  long TerminWartezeitPruefen(long art);
  void TermineAusKopfUebernehmen();
  void UnterpositionErmitteln();
  void VKPreisAusVPBerechnen();
  long VerkaufssperrePruefen(SCString& teil);  // 1: the replacement part in teil
  void VersandplatzZuordnen();
  long WaageLesen();
  SCString WertInFeldformat(double betrag, long zeigen, const SCString& format, long laenge, const SCString& meldung,
                            const SCString& feldname);
  void ZZeileMetallanteilPruefen(const SCString& dispo);
  void Zusatzfelder100Vorbelegen();

  // ======== Metal surcharge lines and the storing side steps of a line ========
  // metalsurcharge.cpp: the metal surcharge run after a new item line, the
  // metal lines per metal record, their recomputation and rounding.
  void MetallzuschlagErmitteln();
  long MetallzuschlagBerechnen(long modus, const SCString& metall);  // 0 the line was filled, 1 not
  void MetallzuschlagZeileRechnen(long modus, SCString& position);
  SCString AufFeldformatRunden(const SCString& betrag, double schritt);
  void MetallListeFuellen();
  long MetallFortsetzung = 0;   // a metal line was made: call the run again once it is stored
  long MetallDurchlauf = 0;     // a walk over the metal records of the item part is in progress
  long MetallZeilenart = 0;     // line kind saved when the run started
  long WartungsLauf = 0;        // the maintenance-part run is working
  SCString Metallcode;          // metal code of the item part (one character)
  double Metallgewicht = 0;     // metal weight of the last line computation
  SCString MetallAuswahl;       // metal selection field of the surcharge-line mask (15 characters)
  SCString MetallSatz;          // the metal record (151) the walk stands on
  SCString MetallDispo;         // dispo record of the stored item line the metal lines follow
  // linesidesteps.cpp: change switches of a stored line, the metal lines
  // after a change, tax fields of the surcharge lines.
  void PosAenderungenErmitteln();
  void MetallteilPruefen();
  void WasserteilMetall();
  void UnterpositionenAngleichen();
  void PositionNebenschritte();  // the side steps after the position record was written
  long DatumGeaendert = 0, Pos126Geaendert = 0, Pos125Geaendert = 0, MengeGeaendert = 0;
  long Feld24Geaendert = 0, Feld26Geaendert = 0;
  double MengenVerhaeltnis = 1, Feld24Verhaeltnis = -1;
  // margins.cpp: negative gross margin of item lines and the header mark.
  void RohertragKennzeichnen();
  void RohertragNegativPruefen(const SCString& marke);
  // generated.cpp: freight and percentage positions.
  void ProzentpositionAnlegen(long abschluss);  // 1: only when the document has none yet
  bool PositionsartDurchlaufen(const SCString& buchstabe, const std::function<bool(SCString& satz, ULONG isn)>& schritt);
  bool GenerierteWertzeileVorbereiten(long art);
  bool GenerierteWertzeileSpeichern(double wert, bool mitWert);
  // collecting.cpp: merging the item lines of a part (PositionenSammeln,
  // PositionenNeuBewerten) with the selection of the dialog.
  long SammelPosVon = 0, SammelPosBis = 99999;
  SCString SammelTeilVon, SammelTeilBis = SCString(25, '~');
  SCString SammelFuehrung;  // the group lead being processed (F435068 names its position)
  // minimumvalue.cpp: the customer's minimum order value.
  long MindestauftragswertPruefen(SCString& kopf);  // 0: the user declined the surcharge line
  long MindestwertpositionSuchen(double& belegwert, double& differenzwert, long& isn, SCString& position,
                                 SCString& zeile);  // 0 fixed line, 1 difference line, 2 none
  long MindestwertpositionAnlegen(double betrag, const SCString& teil);
  SCString DatumEingabeUmwandeln(const SCString& text, long satzart, long feld);
  // conditions.cpp: conditions that follow typed prices (COUPD).
  SCString KundenTeilSchluessel();
  void KonditionAusPositionFuellen(SCString& kond);
  // rawprice.cpp: raw cost and gross margin of a line (position field 51).
  long RohpreisErmitteln();      // 0: the margin notice M435009 was shown
  long RohTeileingabe = 0;       // the line is in its part-entry phase (a new line)
  long RohTeilBehalten = WAHR;   // off after the part number was changed in the line detail
  long RohLeise = 0;             // no notices, any margin accepted
  double RohKosten = 0, RohErtrag = 0, RohFaktor = 1;
  // pricescales.cpp: condition search and availability figures of the
  // price-scale overview.
  long StaffelKonditionSuchen(SCString& kond, const SCString& kunde, const SCString& teil, const SCString& teil28);
  bool VerfuegbarkeitszahlenErmitteln();  // false after a database error (shown)
  SCString StaffelPuffer;                 // dialog buffer of the overview (to-date at 42-49, figures 100-360)
  // lastsale.cpp: sales block of a part, last sale in the part's sales data.
  void LetzteVerkaufsmengeSchreiben();
  // percentagelines.cpp: base, percentage and amount of a percentage line
  // (ProzentAusBetragRechnen, BetragAusProzentRechnen).
  long ProzentBearbeitet = 1;              // what was edited (mode 7: 2 amount; mode 9: 2 base, 3 amount, 1 percentage)
  long ProzentFehler = 0;                  // 1 after a failed recalculation
  double AenderungsRegister = -1111111111; // the value the last recalculation worked from (none)
  bool ProzentzeileSchreiben(long feld, double wert, const SCString& format);
  bool ProzentzeileHauswert(long feld, double betrag);
  // ringweights.cpp: ring weight (RinggewichtBerechnen) and the metal weight
  // check of a loaded metal surcharge line.
  void ZZeileMetallgewichtPruefen(const SCString& dispo);
  // linetakeover.cpp: the take-over steps of PositionVorbelegen.
  long VorbelegOperation = 1;    // set by the caller: 1 new line, 2 call-off take-over, 3 completion from the
                                 // item line, 4 sub-line, 5 generated line, 7 sub-line of a call-off; back to 1 after
  SCString UebernahmeMerkwert;   // first six characters of dispo field 33 of a taken-over line
  long ErsatzteilRaster = 0;     // lines are being generated from the spare-parts grid
  bool AbrufUebernahme(long operation);  // false: the pre-fill ends (Antwort negative)
  void AusErsterZeileVervollstaendigen();
  // pricescalelist.cpp: the list "PGM108_1_LBOX" of the price-scale overview.
  SCString StaffelParameter;            // parameter record "P447": "per" word at 9-11, list header from 12
  SCString StaffelTeil, StaffelTeil28;  // part (6) and part sales data (28) of the overview
  SCString StaffelKunde;                // customer (41) of the overview
  SCString StaffelAnzeige;              // display copy of the condition listed (43)
  SCString StaffelDezimal = ",";        // decimal character of the list lines
  double StaffelPreiseinheit = 1;
  std::vector<SCString> StaffelZeilen;  // the lines listed, at most 999 kept
  void PreisStaffelListeAufbauen();
  bool StaffelPreiseinheitErmitteln();  // false: no unit conversion (F000244 shown)
  void StaffelZeileListen(const SCString& zeile);
  // headerpercentages.cpp: header fields 248 and 249 after an entry.
  long KopfProzentePruefen(long argument);  // 1 field 248, 2 field 249; 0: refused
};

ERP_EXPORT_C int SLSDOC(int appl);
