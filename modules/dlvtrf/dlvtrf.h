// DLVTRF program object: one allocation run session (menu 453). The user
// selects open sales-order lines in one selection mask; the run collects
// them in the work table (record type 64), holds back lines without stock,
// prints list P453 in one or more copies and, in the last copy of a real
// run, releases the lines, reconciles their orders and hands them to the
// external warehouses (TORAK host files, Viadat delivery requests).
// Procedures are members split over topic files:
//   dlvtrf.cpp      entry, constructor, body, start-up, shared helpers
//   settings.cpp    INI settings, parameter record, layout, list heading
//   mask.cpp        selection mask: defaults, dialog, events, field checks
//   selection.cpp   scan driver and per-line selection
//   worktable.cpp   work table, candidate table, stock candidates
//   pass.cpp        processing pass, list line, records, quantities
//   allocation.cpp  allocation records, allocation and per-line scripts
//   release.cpp     release, order reconciliation, Viadat requests
//   texts.cpp       order header block, texts, accompanying and demand lines, code summary
//   hostfile.cpp    transfer file to the external warehouse
#pragma once
#include <string>
#include <vector>

#include "dbsend/dbsend.h"
#include "extwh/torak.h"
#include "frame/program.h"
#include "frame/standard_globals.h"
#include "gridrt/gridrt.h"
#include "hookrt/classes.h"
#include "hooks/data_vka.h"
#include "runlib/b2c.h"
#include "runlib/date.h"
#include "runlib/dbs.h"
#include "runlib/export.h"
#include "runlib/fmt.h"
#include "runlib/globals.h"
#include "runlib/scstring.h"
#include "runlib/svc.h"

class SCDLVTRF : public _iSCB2C, public frame::StandardGlobals {
 public:
  SCDLVTRF();
  ~SCDLVTRF() override;
  void Body();

  // Thrown by beendeProgramm: leaves the body after the closing steps.
  struct ProgrammEnde {};
  // Thrown to leave a pass for the selection mask (Parts of the pass).
  struct ZurueckZurMaske {};

  // ======== Service records ========
  EASvcFormatValue formatAnfrage;
  EASvcSysError sysFehlerAnfrage;
  EASvcF3Function f3Anfrage;
  EAInteraction interaktion;
  EASvcCancelBox abbruchAnfrage;
  ACDateOperation datumOperation;

  // ======== Global variables ========
  // (the standard ones in frame::StandardGlobals)

  // ======== Program state ========
  long status = 0;
  SCString programmName, menueId, iniSektion, listenKennung, fensterTitel, hilfeId;
  long extraMenue = 0;
  SCString maskenPuffer;  // 1000 characters, buffer 255
  SCString kopfPuffer;    // 512 characters, buffer 252
  long probelauf = 1;
  long hatFeld47_103 = 0;
  long hatDispo75 = 0;  // disposition field 75 and field 105 of record type 106
  char bukennzZeichen = ' ';
  SCString abfrtabKopie, firmaKopie, datumKopie, wocheKopie, loginKopie, bukennzKopie, teilnrKopie, restKopie;
  long mengenFeld = 24;
  SCString formularName;
  long layoutNr = 1;
  SCString formZeile1, formZeile2, formZeile3, formZeile4;
  long mitKopfblock = 0, mitNrJeKunde = 0, mitKennzeichensumme = 0;

  // Record buffers (exchange-buffer numbers in dlvtrf.cpp).
  SCString parameterSatz, meldungsSatz, austauschPuffer, probelaufTitel;
  SCString satz6, satz23, satz24, satz25, satz28, satz35, satz38, satz38b, satz41, satz41b, satz42, satz46,
      satz46c, satz47, satz47b, satz250, satz83, satz85, puffer253, leerPuffer41, leerPuffer41b;
  SCString satz88, satz90;  // stock item and allocation of the allocation lines (buffers 88, 90)

  // ======== Settings ========
  long nolistPos = 0, nolistLen = 0;
  SCString nolistWert;
  SCString sprachKz;
  long zuordnung = 0, zuordnungDefault = 0, clcLpcv = 0;
  SCString vbvz[3][3];  // code sets VbVZ, VbVZ1, VbVZ2, three codes each
  long uebergabeDatum = 0;
  long mitAuftragskopf = 0, mitAuftragskopfNrJeKunde = 0, prodKenn = 0, jeZeile = 0;
  long zuLiefMng = 0;
  std::vector<SCString> pkNoListe;
  struct Zusatzfeld {
    long ziel, quelle, laenge;
  };
  std::vector<Zusatzfeld> trkK38, trkP47;
  struct Zuweisung {
    long pos, len, feld;
    SCString format;
  };
  std::vector<Zuweisung> afListe;
  long hostLayout = 0, hostAuftragstexte = 0;
  SCString skriptDatei;
  long indexNr = 5;
  long sortFelder[10] = {0, 10, 14, 52, 53, 13, 103, 11, 54, 19};
  SCString parSortStufen;  // default sort levels (parameter positions 20-23)

  // ======== Run state ========
  long scanIndex = 5;
  long einPass = 1;
  long textModus = 0;
  char passArt = ' ';
  long tempIndexAktiv = 0;
  long mengenWahl = 0;
  long sortStufe[5] = {0, 0, 0, 0, 0};
  SCString letzteAuftragsnummer, letztePosition;
  long restExemplare = 1, exemplare = 1;
  ULONG scanIsn = 0;
  long keyFelder[7] = {0, 0, 0, 0, 0, 0, 0};
  long indexFelder[7] = {0, 0, 0, 0, 0, 0, 0};  // key fields of the scan index
  long fehlerFlag = 0;
  long zeilenFehler = 0;
  long freigabeFehler = 0;
  long benutzerAbbruch = 0;
  long gruppenStart = 0;
  long zeilenZaehler = 0, belegZaehler = 0;
  long neuerDruckauftrag = 1;
  double gruppenWert = 0, zweitWert = 0, zeilenWert = 0;
  double mengenSumme[3] = {0, 0, 0};
  double zeilenMenge[3] = {0, 0, 0};
  double faktor = 1;
  SCString letzterKopfSchluessel;  // last order key read (7 characters)
  long eigeneLieferadresse = 0;
  SCString letzterLeitSchluessel;
  SCString zugeordneteMenge, dispoGeaendert, skriptAntwort;
  ULONG positionsIsn = 0;
  SCString summenAuftrag;
  double vonWoche = -1, bisWoche = -1;  // last accepted from-week and to-week of the mask
  long summenZeilen = 0;

  // Candidate table (passes 0/2 walk it in key order).
  GridRtBase kandidatenTabelle{3};
  long kandidatenAnzahl = 0;
  struct Kandidat {
    std::string schluessel, position;
  };
  std::vector<Kandidat> kandidatenNeu;  // collected during the scan, sorted once
  std::vector<SCString> komplettAuftraege;
  std::vector<std::string> markiertePositionen;  // sorted order+position keys of marked rows
  GridRtBase zuordnungsTabelle{2};

  // Code summary (layout 7).
  SCString kennzeichenWerte[100];
  long kennzeichenZaehler[100] = {};
  long kennzeichenLetzter = -1, kennzeichenCursor = 0;

  // Hooks.
  HookRtInstance hookInstanz;
  HookRtDataVKA hookDaten;

  // Viadat requests.
  DbSend viadatExport;
  long viadatOffen = 0, viadatZeileAngelegt = 0, viadatZeilenNr = 0;
  SCString viadatAuftragsNr;
  struct ViadatDispo {
    SCString schluessel;  // dispo record with its key fields
    SCString menge24;     // field 24 before the release set it to 0
  };
  std::vector<ViadatDispo> viadatDispos;

  // Host file.
  TorakHostDatei hostDatei;
  SCString hostAuftrag, hostTeilsatz, hostPositionssatz;
  long hostSatzart = 0;
  SCString textZeilen[201];
  long textZeilenAnzahl = 0;

  // ======== dlvtrf.cpp ========
  void StandardGlobaleBinden();
  void Startup();
  void beendeProgramm();
  // Message with up to two parameters (each followed by "@"), box kind 0.
  void Meldung(const char* key, const SCString& p1 = "", const SCString& p2 = "");
  void Bestaetigung(const char* key);
  void SysFehler(long st);
  SCString F(const SCString& rec, long rt, long f) const;
  void P(SCString& rec, long rt, long f, const SCString& v);
  SCString M(long pos, long len) const;
  void SetM(long pos, const SCString& v);
  char K(long n) const;  // character n of the copy of GV_rest
  // Formats v with fmt (mode 1); the rightmost len characters; an error
  // writes the overflow note into the heading.
  SCString Formatiere(double v, const SCString& fmt, long len);
  void Ueberlaufvermerk();
  static bool Leer(const SCString& s);

  // ======== settings.cpp ========
  void leseEinstellungen();
  void leseEintraege(const char* praefix, long minLen, long rt, std::vector<Zusatzfeld>& ziel);
  void leseAfEintraege();
  void leseListenparameter();
  void waehleLayout();
  void bildeListenkopf();
  static SCString PruefeVbVZ(const SCString& wert, int satz);

  // ======== mask.cpp ========
  void setzeMaskenvorgaben();
  void Dialog();
  long behandleMaskenereignis(long& modus, long& feld, long& ereignis);
  void pruefeMaskenfeld(long feld, long ereignis, long& modus, long& rfeld, long& rereignis);
  void pruefeSortierung();
  void Suchhilfe(long feld, long& modus, long& rf, long& re);
  // Date and week fields 14-17; false when the field was refused.
  bool pruefeDatumWoche(long feld, long& modus, long& rf, long& re);
  long AnzahlIndizes47() const;
  void IndexFelder(long index, long* felder) const;

  // ======== selection.cpp ========
  void starteLauf();
  long durchsuchePositionen(char art);
  long pruefeAuftragsposition();
  long pruefeBereich(long feld, long vonPos, long bisPos);
  long PositionsFehler(const char* key, const SCString& par, ULONG st, bool ohneSys1032);

  // ======== worktable.cpp ========
  long bereiteLaufVor();
  long uebernehmeInArbeitstabelle();
  long sammleVortexte();
  SCString bildeKandidatenschluessel();
  void baueKandidatenTabelle();
  long pruefePositionsauswahl(long pass);
  void merkeKomplettauftrag(long pass, bool komplett, const SCString& auftrag);
  void markiereKomplettauftraege();
  void bildeMarkierungsIndex();
  long ueberspringeMarkiertePositionen();

  // ======== pass.cpp ========
  void durchlaufeArbeitstabelle();
  void verarbeiteListenzeile();
  void Gruppenwechsel(bool textZeile);
  void formatiereWertsummen();
  void formatiereMengensummen();
  void formatiereZeilenzahl();
  void leseZeilensaetze(bool voll);
  void leseSatz83();
  void berechneMengen();
  void NeuesDokument();

  // ======== allocation.cpp ========
  long pruefeZuordnungsmenge(SCString& menge);
  long sammleZuordnungen();
  long druckeZuordnung(long zeile, SCString& menge);
  long pruefeZNR(const SCString& zuordnung, SCString& charge);
  long zuordnungDeckt();
  long starteZuordnungsskript(SCString& menge);
  void starteZeilenskript();
  void MeldeSkriptfehler();

  // ======== release.cpp ========
  void gibZeileFrei();
  static SCString HebeStatus(const SCString& st, const SCString& c1, const SCString& c2, const SCString& c3);
  void gleicheAuftragAb();
  long sendeLieferauftragViadat();
  long schliesseViadatAuftrag();

  // ======== texts.cpp ========
  void druckeAuftragskopf();
  long empfaengerGewechselt();
  void druckeAuftragstexte();
  long druckeTextbaustein(long feld, const char* art);
  void zieheZuordnungsnummer();
  void druckeKopfposition();
  long sucheTextsatz(long art);
  void druckeVersandtext();
  void druckeFusstexte();
  void druckeBegleitzeile();
  void druckeFolgetexte();
  void druckeBedarfszeilen();
  void zaehleKennzeichen();
  long naechstesKennzeichen(SCString& wert, long& anzahl);
  void druckeKennzeichensumme();
  void leseTextzeilen(const SCString& textSatz);
  static SCString zahlRechtsbuendig(const SCString& wert, long breite);

  // ======== hostfile.cpp ========
  void schreibeHostsatz();
  void schreibeHosttexte();
  void schliesseHostdatei();
  void meldeHostfehler();
  bool SchreibeHostZeile(const SCString& teil);
};

ERP_EXPORT_C int DLVTRF(int appl);
