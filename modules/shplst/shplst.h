// SHPLST, the shipping list (menu 451): a frame program. Its entry starts the
// application frame SHPLST_APPLFRAME and opens work-dialog page SHPLST_1;
// from then on the module runs only in the callbacks of its frames, which
// call the mask handler maskeVerarbeiten once per GUI event. The classes:
//   Applikation        one GUI frame of the program (start, lookups, texts)
//   HauptApplikation   the application frame, holding the open page and the
//                      program object SCSHPLST
//   DialogApplikation  a work-dialog page (SHPLST_1 selection, SHPLST_2 list)
//   SCSHPLST           the program object: every program variable; its
//                      procedures are split over topic files:
//     entry.cpp     StartProgramm, callbacks, the frame classes
//     startup.cpp   construction, programmInitialisieren, presets, page starts
//     mask.cpp      maskeVerarbeiten: field checks, date window, actions
//     lookups.cpp   record reads, filters, page header, stock figures
//     run.cpp       versandlisteErstellen: list fill, work file, print pass,
//                   write-back, new delivery date, print channels
//     shipping.cpp  shipping stock places, source stock, moves, marks,
//                   the stock-posting document
// A "frame record" of the runtime is the frame handle (long); the window
// object is the frame's GwCore.
#pragma once
#include <map>
#include <vector>

#include "frame/fields.h"
#include "frame/program.h"
#include "frame/standard_globals.h"
#include "runlib/b2c.h"
#include "runlib/date.h"
#include "runlib/dbs.h"
#include "runlib/dd.h"
#include "runlib/export.h"
#include "runlib/fmt.h"
#include "runlib/globals.h"
#include "runlib/gui.h"
#include "runlib/scstring.h"
#include "runlib/svc.h"

class HauptApplikation;
class DialogApplikation;

// ---------------------------------------------------------------- Applikation
class Applikation {
 public:
  Applikation(unsigned long appl, long typ, const char* resource, const char* frame, long datenFrame,
              long elternFrame);
  ~Applikation();
  long StartFrame(long startModus);
  long AttachFrame(GwCore* gwFrame, long frame);
  GwCore* GwObjectPointer(const char* name);
  long SetGwObjectText(const char* name, const char* text);
  long SetGwObjectText(const char* name, unsigned long breite, long zahl);
  SCString Format(const char* prefix, unsigned long breite, const char* suffix);
  long EnableGwObject(const char* name, long flag);
  long IsGwObjectEnabled(const char* name);
  void ShowMessage(const char* key, const char* parameter);
  unsigned long GetApplHandle() const { return appl_; }
  GwCore* GetGwFrame() const { return gwFrame_; }
  long GetFrame() const { return frame_; }
  long GetDataFrame() const { return datenFrame_ ? datenFrame_ : frame_; }
  long GetParentFrame() const { return elternFrame_; }

 protected:
  unsigned long appl_;
  long typ_;
  GwCore* gwFrame_ = nullptr;
  long frame_ = 0;
  long datenFrame_;
  long elternFrame_;
  SCString resource_;
  SCString frameName_;
};

// ---------------------------------------------------------------- program object
class SCSHPLST : public _iSCB2C, public frame::StandardGlobals {
 public:
  SCSHPLST();
  ~SCSHPLST() override;

  HauptApplikation* haupt = nullptr;

  // ---- service requests ----
  EASvcFormatValue FormatAnfrage;
  EASvcDBView DbViewAnfrage;
  EASvcSysError SysFehlerAnfrage;
  EASvcF3Function F3Anfrage;
  EAInteraction Interaktion;
  EASvcCancelBox AbbruchAnfrage;
  ACDateOperation DatumOperation;

  // ---- global variables ----
  // (the standard ones in frame::StandardGlobals)
  SCGlbVarSTRING GV_STKPST_errortext;

  // ---- copies of the globals ----
  SCString Abfragetabelle, Firma, Datum, Woche, Menue, Loginname, Buchungskennz, Rest;
  SCString Programmcode, ProgrammcodeStrich;
  SCString Art[11];  // Art[1..10]: character 10 + i of the posting flags
  char DatumTrenner = '.';

  // ---- record buffers ----
  SCString Teil, Dispo, Dispo2, DispoSicherung, Lagersatz, Lagersatz2, Lagersatz3, Schluessel35, Kopf, Kunde,
      Satz42, Position, Lagerplatz, Lagerplatz2, Platzbestand, Platzbestand2, Charge, Satz30;
  SCString Druckkontrollsatz, Maske, Kopfpuffer, Zeile256, Zeile257, Zeile256Kopie, Textsatz, Titeltext;
  SCString FormularId, HilfeId1, HilfeId2, Layoutzeile;

  // ---- switches and counters ----
  long Termneu = 0;             // INI TERMNEU
  long StatusGesperrtKopf = 1;  // INI StatusGesperrtKopf
  long Ausgabewahl = 0;         // position 19 of the print-control record
  long Auswahloption = 0;       // current selection option
  long DbStatus = 0;
  // event variables of the mask handler
  long EvArt = 0, EvFeld = 0, EvCode = 0, EvFlags = 0;
  long AktFeld = 0, AufgeschobeneAktion = 0;
  // date window
  SCString Jahrhundert, VollDatum, Kanal607;
  double TagnrHeute = 0, TagnrBis = 0, TagnrVon = 0, BisDatumZahl = 0;
  long Tage = 0;
  // line list and row array
  std::vector<SCString> Zeilenliste;
  long Zeilenzahl = -1;
  long ZeilenZugefuegt = 0;
  // print
  long Kanal1Status = 1, Kanal2Status = 2, Druckergebnis = 0, KanalOeffnen = 1, Druckmodus = 0;
  long BildschirmArg = 1, Abgebrochen = 0, EtwasGedruckt = 0, JobPositionen = 0, JobZeilen = 0;
  long VLPZeilenzaehler = 0, GedruckteAuftraege = 0;
  SCString Kanal1Text, Kanal2Text;
  // run
  long Listenmodus = 1, NeueSeiteProAuftrag = 0, TerminLauf = 0, LagerbereichOffen = 0, Druckbedingung = 0,
       Mengenbedingung = 1;
  double VonDatum = 0, BisDatum = 0;
  long DatumNr = 0;
  double EffektivDatum = 0, Zeilenmenge = 0;
  SCString LetzterAuftrag;
  long KopfPfad = 1, DispoPfad = 4, KopfErgebnis = 0, NeuerKopf = 0, KundenErgebnis = 0, DispoErgebnis = 0,
       TeilErgebnis = 0, FilterKopf = 0, FilterKunde = 0, FilterDispo = 0, FilterTeil = 0;
  unsigned long DispoIsn = 0;
  std::map<unsigned long, unsigned long> ArbeitsIsn;  // work-file record -> its disposition
  long Rueckschreiben = 0, RueckFehler = 0, PositionErgebnis = 0;
  unsigned long PositionIsn = 0;
  // stock figures
  double Bestand = 0, Summe[6] = {}, Verfuegbar = 0, Restbestand = 0, PlatzMenge = 0;
  SCString LetztesTeilSumme, LetztesTeilBestand, AktTeil, AktLager, ErsterLagerplatz;
  double LetzteGrenzeSumme = -1;
  long LagerplatzStatus = 0, GenauerPlatz = 0, SummeOk = 1;
  long BewegungsStatus = 0;
  // ---- shipping places ----
  double VLPRestmenge = 0, VLPGesamtmenge = 0, VLPUeberschuss = 0;
  long VLPGedeckt = 0, VLPUmlagerungGeprueft = 0, VLPGruppenlauf = 0;
  SCString VLPLagerplatz, VLPZeile, VLPZeileSicherung, VLPNummer;
  unsigned long QuellIsn = 0;
  long Index85 = 1;
  struct Entnahme {
    unsigned long isn;
    double menge;
  };
  struct GruppenEntnahme {
    unsigned long position;
    long index;
    double menge;
  };
  struct Tabelle {
    long voll = 0;
  };
  std::vector<Entnahme> VLPEntnahmen;                   // capacity 5000
  std::map<unsigned long, long> VLPEntnahmeIndex;       // record number -> entry
  std::vector<GruppenEntnahme> VLPGruppenEntnahmen;     // capacity 5000
  std::vector<GruppenEntnahme> VLPGesicherteEntnahmen;  // capacity 10000
  std::map<std::pair<unsigned long, long>, double> VLPGesichertIndex;  // (position, entry) -> not yet taken
  std::map<unsigned long, long> VLPPositionsergebnis;   // capacity 1000
  long EntnahmenVoll = 0, GruppenVoll = 0, GesichertVoll = 0, ErgebnisVoll = 0;

  // ---- startup.cpp ----
  long programmInitialisieren();
  long zeilenlisteFreigeben();
  long selektionVorbelegen();
  long maske1Starten();
  long maske2Starten();
  void hinweisZeigen();
  void meldungZeigen();
  void meldung(const char* key, const SCString& p1 = SCString(), const SCString& p2 = SCString());
  long frage(const char* key, long typ = 1, long vorgabe = 2);
  void systemFehler(long status);
  void teilfeldFormatieren();
  void n3Formatieren();
  void n5Formatieren();
  SCString formatiert(double wert, long rt, long feld);  // last DDl characters of the field's format
  // mask-buffer helpers
  SCString M(long pos, long len) const { return frame::fields::MidPadded(Maske, pos, len); }
  void SetM(long pos, long len, const SCString& v) { frame::fields::OverwriteAt(Maske, pos, frame::fields::FitLeft(v, len)); }
  SCString Hoch(long len) const { return SCString(static_cast<size_t>(len > 0 ? len : 0), static_cast<char>(254)); }

  // ---- mask.cpp ----
  long maskeVerarbeiten(long& art, long& feld, long& code, long& flags);
  long feldPruefen();
  long datumsfenster(long feld);
  long vonSeiteRechnen(bool pruefen);
  long bisDatumRechnen();
  long tageVonFeld();
  long tageRechnen();
  void tageZeigen();
  long ausgabeUmschalten();
  long aktionAusfuehren();
  long zweiterAufruf();
  long f3Suche();
  long zeilenLoeschen();
  long seiteGeoeffnet();
  long datumFunktion(long funktion, long jhFlag);
  // outcome setters
  long ergebnis(long flags, long fokus, bool geaendert);
  long RueckFeld = 0, RueckFlags = 0, RueckCode = 0;

  // ---- lookups.cpp ----
  void kopfAufbauen();
  void teilLesen();
  void bestandErmitteln();
  void lagerplaetzeLesen(bool erst);
  void ersterLagerplatz();
  void bedarfSummieren();
  void mengenAufbereiten();
  void restbestandRechnen();
  void wocheErmitteln();
  void leseKopf(long wie);
  void leseKopfZurDispo();
  void leseKunde();
  void ersteDispoLesen();
  void naechsteDispoLesen();
  void codeTextHolen(long art);
  void zaehlerEintragen();
  void titelText();
  void kopfFilterListe();
  void kundenFilterListe();
  void dispoFilterListe();
  void teileFilter();
  void kopfFilterDruck();
  void kundenFilterDruck();
  long dispoFilterDruck();
  void satz42Lesen();
  void ermittleVersanddatum();
  long dispoIndex(long pfad) const;
  bool zwischen(const SCString& rec, long rt, long feld, long von, long bis, long len = 0) const;

  // ---- run.cpp ----
  long versandlisteErstellen();
  void listeFuellen();
  void zeileAnhaengen();
  long arbeitsdateiAufbauen();
  long druckLauf();
  long positionSchritte(long pass);
  long druckbedingungErfuellt() const;
  void leseAuftragsposition();
  void positionZurueckschreiben();
  void terminNeuBerechnen();
  long positionDrucken();
  long bewegungenDrucken();
  void naechsteBewegungLesen(long& modus);
  // print steps: a result other than 0 ends the run with that result
  long zeileAusgeben();
  long seitenformAusgeben();
  long kanaeleOeffnen();
  long kanaeleSchliessen();
  void kanalstatusAbfragen();
  long kanalstatusPruefen();
  void kanal1Fehler();
  void kanal2Fehler();
  void druckstatusZeigen();
  long abbruchPruefen();
  long laufBeenden();
  long Laufende = 0;  // set when a print step ends the run: 1 failure, 3 normal end
  long PVKanal() const;
  void uhrzeitEintragen();

  // ---- shipping.cpp ----
  long ermittleVersandLP(long flag);
  bool merkmalPasst(const SCString& platz) const;
  long pruefeVersandLager();
  long sucheQuellbestand(long modus);
  double umrechnen(double menge, const SCString& einheit, const SCString& bestandEinheit) const;
  double fruehereEntnahmen(unsigned long isn, double menge, long& eintrag) const;
  double eigeneGruppenmenge(long eintrag) const;
  bool buchen(unsigned long isn, long eintrag, double h);
  void tabelleVoll(long& schalter);
  long umlagernZumVersandLP(long flag);
  long pruefePositionsgruppe(long& aus);
  void holeVLPNummer();
  long gibVLPMarkenFrei();
  long bucheUmlagerung(const char* startString, const std::vector<std::pair<const char*, SCString>>& satz);
};

// ---------------------------------------------------------------- frame objects
class HauptApplikation : public Applikation {
 public:
  explicit HauptApplikation(unsigned long appl);
  ~HauptApplikation();
  long ArbeitsdialogOeffnen();
  long ArbeitsdialogSchliessen();
  void DialogSperren(long frame);
  void DialogEntsperren(long frame);
  DialogApplikation* seite = nullptr;
  SCSHPLST prog;
};

class DialogApplikation : public Applikation {
 public:
  DialogApplikation(unsigned long appl, const char* name, long applFrame, HauptApplikation* owner);
  ~DialogApplikation();
  long schliessend = 0;
  HauptApplikation* owner;
};

// Width of the mask pair whose from or to field starts at pos (0: none).
long maskenBreite(long pos);

// Callback helpers shared by the entry and the tests.
HauptApplikation* ApplikationSuchen(GwCore* obj);
void MeldungMitParameter(const char* key, const char* parameter, unsigned long appl);
GwCore* feldObjektSuchen(long frame, long feld, long n);
long feldnummer(GwCore* obj);

extern "C" {
ERP_EXPORT int StartProgramm(int appl);
}
int CBp451DialogCreate(GwCore* obj, GwEvent* ev, const GwUD& ud);
int CBp451mdDialogCreate(GwCore* obj, GwEvent* ev, const GwUD& ud);
int CBp451MainShow(GwCore* obj, GwEvent* ev, const GwUD& ud);
int CBp451ApplClose(GwCore* obj, GwEvent* ev, const GwUD& ud);
int CBp451CheckField(GwCore* obj, GwEvent* ev, const GwUD& ud);
int CBp451Action(GwCore* obj, GwEvent* ev, const GwUD& ud);
long PrivateAktionBehandeln(GwCore* obj, long aktion, void* antwort);
