// DLVREV program object: one run of the reversal of delivered order lines.
// The user picks an order (or a customer's latest order, or a delivery), the
// module lists its stock movements (record types 22 and 138) and reverses the
// one the user confirms: quantities back to disposition, part, stock record
// and storage places, the reversal written into the order positions, the
// movement marked, statistics, reorder proposals, contract, delivery note and
// its transmission history corrected, the order reconciled and the reversal
// list printed. Every program variable is a member; procedures are members
// split over topic files:
//   dlvrev.cpp      entry, constructor, start-up and settings
//   dialog.cpp      selection dialog, event dispatch, field checks
//   movements.cpp   movement cursor, list line, list load and paging,
//                   per-movement flow and run-through mode
//   readers.cpp     part, stock, disposition, position, header, locks
//   reversal.cpp    stornoBuchen: one line's reversal in one unit of work
//   positions.cpp   positionZugriff, sub-, main and third-kind positions,
//                   reconciliation
//   followups.cpp   contract, history 173, delivery note 82, logistics 169,
//                   record 94, reorder proposals 36, statistics 32,
//                   allocations 84-86, the stock-date seam
//   output.cpp      reversal list, addresses, key texts, script hook,
//                   STKPST posting
// Names: the procedures carry the names of the reversal procedures; the main
// program calls some of them by other names (bewegungPositionieren =
// bewegungSuchen, bewegungAnzeigen = bewegungsZeileVorbereiten, auftragLesen
// = auftragsKopfLesen, zfBuchungSenden = zfBuchen, liefervertragFortschreiben
// = vertragKorrigieren, lagerplatzDatumSetzen = letztesDatumKorrigieren).
#pragma once
#include <vector>

#include "frame/program.h"
#include "frame/subframe.h"
#include "hookrt/classes.h"
#include "runlib/appl.h"
#include "runlib/b2c.h"
#include "runlib/dbs.h"
#include "runlib/export.h"
#include "runlib/fmt.h"
#include "runlib/globals.h"
#include "runlib/scstring.h"
#include "runlib/svc.h"

extern "C" ERP_EXPORT int DLVREV(int applHandle);

class SCDLVREV : public _iSCB2C {
 public:
  SCDLVREV();
  ~SCDLVREV() override;
  // The program body: lieferungStornieren.
  void Body();
  // The main program: start-up, then the dialog until the run ends.
  void lieferungStornieren();

  // ======== Request records ========
  EASvcFormatValue FormatAnfrage;
  EASvcDBView DbViewAnfrage;
  EASvcSysError SysFehlerAnfrage;
  EASvcDBError DbFehlerAnfrage;
  EASvcF3Function F3Anfrage;
  EAInteraction Interaktion;

  // ======== Global-variable bindings ========
  SCGlbVarSTRING GV_modul, GV_vers, GV_datum, GV_woche, GV_menue, GV_mostmdd, GV_termin, GV_ProjVersand;
  SCGlbVarLONG GV_mostpp, GV_mostfeld, GV_print;
  SCGlbVarSTRING GV_abfrtab, GV_firma, GV_loginname, GV_bukennz, GV_teilnr, GV_rest, GV_mwistat1, GV_mwi,
      GV_lwkz, GV_sbkurz;

  // ======== Start-up values ========
  SCString Programmname;         // GV_modul + first three characters of GV_menue
  SCString Menuecode;
  SCString Arbeitsdatum;         // GV_datum (YYMMDD) as taken at start-up
  SCString Benutzerkurz;         // GV_sbkurz
  SCString Hauswaehrung;         // GV_lwkz
  SCString Rest, Bukennz, Abfragetabelle, Mwi, Mwistat1;
  SCString TeilnrAlt;            // GV_teilnr at start (given back at the end)
  SCString JaZeichen, NeinZeichen, Bestaetigungszeichen;
  SCString Bewegungscode;        // bewegungsGruppe: character 11 of GV_bukennz
  SCString Statistikparameter;   // statistikSchluessel, 10 digits
  long Parameterschalter1 = 0, Parameterschalter2 = 0;
  long MengeZuLiefernModus = 2, MengeZuLiefernAusSModus = 0, MengeZuFakturierenModus = -1;
  long LieferscheinsatzModus = 0;  // WhdLS
  long Listengroesse = 100;        // ANZPOS
  SCString StornoLagerplatz;       // StornoLpz
  SCString Skriptdatei;            // script file of hook "459-SBU"
  SCString MengeNullText;          // 0 in the quantity format
  SCString HilfeMaske1, HilfeMaske2;

  // ======== Record buffers ========
  SCString Druckkontrollsatz;
  SCString Teil, Bewegung, BewegungKopie, BewegungGebucht, BewegungGeschrieben, GegenbewegungKopie;
  SCString Dispo, DispoVorher, DispoNachher;
  SCString Lager, LagerKopie1, LagerKopie2;
  SCString Einheit, TeilDispo, TeilVerkauf, Statistik, Schluessel, LagerText, Meldesatz;
  SCString Kopf, Kunde, KundeKopie, KundeLiefer, Adresse;
  SCString Position, PositionKopie;
  SCString Platz, PlatzBestand, Zuordnung, Charge, KopfZusatz, PosZusatz, Vertrag;
  SCString Lieferschein, Logistik, Historie;

  // ======== Mask and print buffers ========
  SCString Maskenpuffer;           // 1000 characters, buffer 255
  SCString MaskenSicherung;        // copy taken when mask 2 opens
  SCString Druckstatuszeile;       // 200 characters, buffer 257
  SCString Fehlerzeile;            // 1000 characters, buffer 999
  SCString Puffer253, Puffer254;
  SCString AuftragAlt, AuftragNeu, AuftragGewaehlt;  // order printed last / of the line / selected
  SCString Auswahlwert;            // selection value (delivery number) of mask field 1
  SCString Lieferscheinnummer;     // lieferNummer of the current delivery
  SCString Kundensicherung;
  SCString LetzterProjektText;

  // ======== Dialog state ========
  long Dialogebene = 1, Dialogstatus = 0, Feldnummer = 0, Ereigniscode = 0, Folgeaktion = 0, Dritter = 0;
  long AuftragGewaehltSchalter = 0, WertGewaehlt = 0, FehlerUebergehen = 0, ListeVerborgen = 0;
  long Wertsuche = 0;              // value entered in mask field 1 (value search)
  long FrageUeberspringen = 0;     // skip Q459013 after the switch to record type 138
  long Bestaetigt = 0;             // the user confirmed the movement shown
  long AblehnungenGesehen = 0;     // a movement got a reason character
  long HauptpositionErledigt = 0;
  long SeiteZurueck = 0, SeiteVor = 0, CursorHoch = 0, CursorRunter = 0;
  long Programmende = 0;           // the run ends
  long DialogVerlassen = 0;        // a record is held by another user: leave the dialog
  long AuftragProBewegung = 0;
  long StatusUnter40Gesehen = 0;
  long LieferungStorniert = 0;     // a line of the current delivery was reversed
  // The section of the main program that runs next (its jump targets).
  enum class Schritt { Neustart, Status1, Fortsetzen, Laden, ZeileA, StatusC, Navigation, Verlassen, Ende };
  Schritt Naechster = Schritt::Neustart;
  long AktiverCode() const { return Dialogebene == 1 ? 2 : 5; }

  // ======== Movement cursor ========
  long bewegungsDatei = 22, bewegungsOp = 6, bewegungsIndex = 2;
  long mitAuftragsNr = 0, mitLieferNr = 0, bewegungSperren = 0, suchErgebnis = 0;
  unsigned long bewegungsIsn = 0, startIsn = 0;
  struct Zeile {
    long satzart = 0;
    long nummer = 0;
    unsigned long isn = 0;
  };
  std::vector<Zeile> Listenzeilen;  // rows 0 .. Listengroesse + 1
  long Cursorzeile = 1;
  long Mengenfaktor1 = 1, Mengenfaktor2 = 1;

  // ======== Readers ========
  long leseModus = 0, teilStatus = 0, pTeil = 0, lagerStatus = 0, dispoFehlt = 0, ohneFehlerMeldung = 0;
  long dispoArt = 0, zusatzAktiv = 0;
  unsigned long teilIsn = 0, lagerIsn = 0, dispoIsn = 0, positionsIsn = 0, zusatzIsn = 0, kopfIsn = 0;
  long kopfStatus = 0, andererKunde = 0, konsignation = 0, statusUnter40 = 0, kopfSuche = 1;
  long kundenStatus = 0;

  // ======== Reversal quantities ========
  long Fehlernummer = 0;
  double BestellMenge = 0, OffenMenge = 0, OffenVerhaeltnis = 0, Menge24 = 0, Menge26 = 0, Menge27 = 0;
  double Einheitsfaktor = 1, Bewegungsmenge = 0, StornoMenge = 0, OffenZuwachs = 0, OffenNeu = 0;
  double Anteil = 0;
  double LagerVorher = 0, LagerNachher = 0, KonsiVorher = 0, KonsiNachher = 0;
  long Gegenbewegung = 0;          // a counter-movement was stored
  long ZweiterSkriptlauf = 0;
  long paarModus = 0, paarFehlt = 0, suchRichtung = 0;
  unsigned long ursprungIsn = 0, paarIsn = 0;
  long bestandsModus = 0;
  double buchungsMenge = 0, unterLimitMenge = 0, statistikWert = 0, statistikWertLager = 0,
         statistikBestandLager = 0;
  long prozedurFehler = 0;
  long ZfErgebnis = 0;             // zfBuchen after the line's unit of work
  SCString ZfBewegung;             // the movement it posts

  // ======== Hook objects ========
  HookRtInstance HookInstanz;
  HookRtDataMWI HookDaten{7201};
  HookRtInstance AbgleichInstanz;  // the main program's pair for the reconciliation
  HookRtDataMWI AbgleichDaten{7201};

  // ======== dlvrev.cpp ========
  void StandardGlobaleBinden();
  void StartUp();
  void EinstellungenLesen();
  void Ende();
  // End of a delivery whose lines were reversed: its delivery note (WhdLS).
  void LieferungAbschliessen();

  // ======== dialog.cpp ========
  void Auswahldialog();             // restart point and dialog loop of level 1
  void AuswahlNeustart();
  void EreignisVerteilen();          // event dispatch of both levels
  void Fortsetzen();                 // MimContinueDialog of the active level
  void Abschluss();                  // completion of mask 1
  void Abschluss20();                // the finishing step (action 20)
  void FeldPruefen(long feld);
  void PositionPruefen(long feld);
  void Datenbankansicht();
  void fehlernummerMelden();
  long Meldung(const char* key, const SCString& p1 = SCString(), const SCString& p2 = SCString(),
               const SCString& p3 = SCString(), const SCString& p4 = SCString(), long frage = 0);

  // ======== movements.cpp ========
  long bewegungSuchen(unsigned long& isn);
  long bewegungsZeileVorbereiten();
  void ListeLaden();
  void ZeileLesen();                 // step A and the per-movement dialog
  void Bewegungsdialog();
  void Pruefungen(SCString& grund);
  void Stornosequenz();
  void NaechsteZeile();
  long SeiteVorwaerts(long zaehler);
  long SeiteRueckwaerts(long zaehler);
  void Durchlauf();                  // run-through mode
  void DialogVerlassenAusfuehren();
  long ZeileSchreiben(long zeile);

  // ======== readers.cpp ========
  long bewegungsTeilLesen();
  long lagerLesen();
  long dispoUndPositionLesen();
  void lagerTextLesen();
  long bewegungAusDispo(double menge);
  long sperrenAufheben(long satzart);
  long positionsSperrenAufheben(long satzart, unsigned long isn);
  long auftragsKopfLesen();
  void auftragsKopfPruefen();
  void kopfZusatzLesen(long modus);
  long mengeFormatieren(double wert, SCString& text, long rt, long feld);
  long bestandFormatieren(double wert, SCString& text, long rt, long feld);
  long wertFormatieren(double wert, const SCString& format, SCString& ziel, long rt, long feld);
  bool Sperrstatus(ULONG st) const { return st >= 640 && st <= 767; }
  long SystemFehler(ULONG st);

  // ======== reversal.cpp ========
  void stornoBuchen();
  long DispoUndPositionSchreiben();
  long BewegungMarkieren();

  // ======== positions.cpp ========
  long positionZugriff(long op, long index, unsigned long& isn, long& ergebnis);
  void unterpositionenStornieren();
  void hauptpositionStornieren();
  void nebenpositionStornieren();
  void lieferscheinbezugLoeschen();
  void auftragAbgleichen();
  long UnterDispoLesen(unsigned long& isn);

  // ======== followups.cpp ========
  long vertragKorrigieren(long schreibSchalter, const SCString& modus, double menge);
  long produktPruefen(const SCString& modus);
  long uebertragungLoeschen(long schreibSchalter);
  long logistikStatusSetzen(const SCString& referenz);
  long lieferscheinStornieren(const SCString& nummer);
  void dispoMengeMindern();
  long letztesDatumKorrigieren();
  void posZusatzIO(long op);
  void posZusatzMengen(long modus);
  long gegenbewegungSuchen();
  void bestellvorschlagPflegen();
  void statistikFortschreiben();
  long lagerplatzZuordnungenStornieren(const SCString& modus);

  // ======== output.cpp ========
  long stornoZeileDrucken(long zeile, const char* modus);
  void kundenAdresseSetzen();
  void lieferAdresseSetzen();
  void auftraggeberAdresseSetzen();
  void schluesselTexteSetzen();
  long stornoSkriptAusfuehren();
  long zfBuchen();

  // Fields of the mask buffer.
  SCString Maske(long pos, long len) const;
  void MaskeSetzen(long pos, const SCString& text, long len);
  SCString MaskeAuftrag() const;
  // The order number of the mask in the form of header field 1 ("0004711").
  SCString AuftragText(const SCString& text);
  // A number field written through its format, a text field as it stands.
  void ZahlSetzen(SCString& satz, long rt, long feld, const SCString& text);
};

// The call of HOOKFN's DatumZuAbneuStorno (part-stock script functions): with the movement, stock and part buffers known to the
// instance as "Bewegung", "Lager" and "Teil", the last receipt or withdrawal date
// before the reversed movement and its sign ("+" receipt, "-" withdrawal); empty
// outputs when the stock record's date is not the movement's. Result 0; 1
// when a named buffer is missing; a database status when a read fails.
namespace dlvrev {
using DatumZuAbneuStornoFn = long (*)(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data,
                                      const char* teil, const char* lager, const char* bewegung, SCString& datum,
                                      SCString& vorzeichen);
// The function letztesDatumKorrigieren calls: HOOKFN's (tests may put their own).
DatumZuAbneuStornoFn& DatumZuAbneuStornoFunktion();
}  // namespace dlvrev
