// SHPLBL program object: shipping labels (menu 457). The user chooses a label
// kind (1 DPD, 2 universal, 3 address, 4 forwarder, 5 goods-issue note,
// 6 transport label of form PGM185) on the kind mask, bounds the selection on
// the kind's selection mask, and the run prints every label of the selected
// order headers, positions or goods-issue lines through the print channels
// 1 and 2. Every program variable is a member; the procedures are members
// split over topic files:
//   shplbl.cpp     entry, constructor, body, program end, small helpers
//   startup.cpp    start-up: globals, buffers, own customer, texts, settings
//   dialog.cpp     kind mask, selection masks, dialog loop, field checks,
//                  from/to rule, sender look-up
//   channels.cpp   print channels, cancel box, error ends
//   run.cpp        run control, order and goods-issue walks, header and
//                  position reads, recipient addresses, texts
//   labels.cpp     label count, goods-issue note data, label loop, label
//                  number range
#pragma once
#include <algorithm>
#include <array>
#include <string>

#include "frame/program.h"
#include "frame/standard_globals.h"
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

class SCSHPLBL : public _iSCB2C, public frame::StandardGlobals {
 public:
  SCSHPLBL();
  ~SCSHPLBL() override;
  // The program body: start-up, dialog and label runs until the end key or
  // an error end.
  void Body();

  // Internal ways out of the body's phases.
  struct ProgrammEnde {};  // Fehlerende has run: the body ends
  struct LaufEnde {};      // the label run ends with its closing messages

  // ======== Service request records ========
  EASvcFormatValue FormatAnfrage;
  EASvcDBView DbViewAnfrage;
  EASvcSysError SysFehlerAnfrage;
  EASvcDBError DbFehlerAnfrage;
  EASvcF3Function F3Anfrage;
  EAInteraction Interaktion;
  EASvcCancelBox AbbruchBox;
  EASvcTimeOperation ZeitAnfrage;
  ACDateOperation DatumOperation;

  // ======== Copies taken at start-up ========
  SCString Abfrtab, Firma, Datum, Woche, LoginName, TeilNr, Rest, Bukennz, Menuekz;
  SCString ModulMenue, ModulMenue2, ModulStrichMenue;
  char bukennz11 = ' ', bukennz1 = ' ', rest1 = ' ', rest2 = ' ', rest5 = ' ', rest23 = ' ';

  // ======== Buffers (registered by buffer index) ========
  SCString Maskenpuffer;   // 255: fields of the kind and selection masks, 3000 characters
  SCString Bildpuffer;     // 254: screen buffer, 64 characters
  SCString Listenpuffer;   // 252: time at 204, cancel text at 240; 512 characters
  SCString parameterSatz;  // 1
  SCString teilSatz;       // 6
  SCString waSatz;         // 22: goods-issue line
  SCString dispoSatz;      // 23
  SCString satz27, satz28; // 27, 28
  SCString codeSatz;       // 35
  SCString kopfSatz;       // 38
  SCString kundenSatz;     // 41: customer of the order (display buffer)
  SCString adressSatz;     // 42
  SCString posSatz;        // 47
  SCString posSatz2;       // 1047: position walk of the text lines
  SCString posSatzB;       // second position buffer (no index)
  SCString satz83;         // 83: customer part
  SCString satz104;        // 104
  SCString Kundenkopie;    // 241: goods recipient's customer master
  std::array<SCString, 4> texte;  // 244, 245, 246, 247: text keys FU1, FU2, VRS, KOP
  SCString eigenAnschrift; // 153
  SCString vertragSatz;    // 143
  SCString einheitSatz;    // 173
  SCString Anschriftkopie; // 2042: address of the order in the layout of 42
  SCString Einheitnummer;  // 3001
  SCString Etikettbereich; // 3173: 654 characters
  SCString Einheitkopie;   // 1173: 128 characters
  SCString Auftragskopf2;  // 1038
  SCString Barcodedaten;   // 302: 500 characters
  SCString kundeArbeit;    // 41 work buffer for look-ups (no index)
  SCString Einheitsatz;    // second blank string of the length of 173
  SCString Anschriftsicherung;  // 201 characters: saved delivery-address block

  // ======== Texts, forms, settings ========
  SCString Listentexte;     // text record "F122100", 96 characters
  SCString EigeneKundennr;  // 8 characters
  SCString StartKundennr = SCString(8, ' ');  // own customer number of the start-up
  SCString Maskenkennung;   // 50 characters
  SCString Startform, EtikettformArt, Textform, Etikettform;  // 30 characters each
  SCString Startform2, Etikettform2;  // second-channel counterparts (never filled)
  SCString Kanal1Fehler, Kanal2Fehler;

  // A field location of the settings (record type, column, length, flag of 22).
  struct Feldort {
    long satzart = 0, spalte = 0, laenge = 0, flag = 0;
  };
  Feldort anzAdr, anzSpedi, anzDPD, anzUniversal, anzWa, anzJeGebinde;
  long Etiwarn = 1, PosText = 0;

  // ======== Numbers ========
  long Status = 0, Fortsetzung = 0, Feldnr = 0, Taste = 0, Meldungsantwort = 0;
  long Kanal1Status = 2, Kanal2Status = 2, Form1Laenge = 0, Form2Laenge = 0, Abbruch = 0, DruckAktiv = 1;
  long Abbruchtextspalte = 240, Zeitspalte = 204, KanalVorgabe = 0, Bildschirmausgabe = 1, KanalRc = 0;
  long AuswahlmaskeAktiv = 0, Etikettenart = 0, SenderFehlt = 0;
  long Auswahlergebnis = 0, OhneEtikett = 0, EtikettenGedruckt = 0, DruckerOffen = 0;
  long Lesemodus = 1, KeineKoepfe = 0, WalkStopp = 0, WaOption = 0;
  long WaKanal = 0, LetzteZeilennr = -1;
  SCString WaMedium;
  double WaKopien = 1;
  double AnzahlEtiketten = 0, Menge = 0, EtikettNr = 0;
  long MengeJeGebinde = 0;

  // ======== Start-up (startup.cpp) ========
  void startUp();
  void leseFeldort(const char* sektion, const char* schluessel, long& satzart, long vorgabeSatzart,
                   long& spalte, const char* vorgabeOrt, long& laenge, long vorgabeLaenge, long& flag);

  // ======== Dialog (dialog.cpp) ========
  void neueAuswahl();
  void artMaskeOeffnen();
  void artGewaehlt();
  void auswahlmaskeOeffnen();
  void senderLesen();
  void mostmddSetzen(const char* code);
  bool maskeNeu = false;  // a handler opened a mask: its result is in Status
  void dialogSchleife();
  void ereignisBehandeln();
  void feldBehandeln();
  void suchen();
  void vonBisRegel(long laenge, long vonPos, long bisPos, bool vonFeld);
  void statusPruefen(long feld);
  void weiter(long f, long n) { Fortsetzung = f, Feldnr = n; }
  void bleiben() { Fortsetzung = 37, Feldnr = 0, Taste = 1000; }
  void nachgefuellt() { Fortsetzung = 5, Feldnr = 1, Taste = 1000; }

  // ======== Channels (channels.cpp) ========
  void DruckstatusZeigen();
  void KanalstatusAbfragen();
  void AbbruchPruefen();
  void StartformInterpretieren();
  void FormInterpretieren(const SCString& form, bool kanal2NurOffen);
  void Kanal1FehlerMelden();
  void Kanal2FehlerMelden();
  void KanaeleOeffnen();
  void EinheitDrucken();
  void KanaeleSchliessen();
  void DruckUmschalten();
  void AbbruchboxPruefen();
  [[noreturn]] void Fehlerende();
  [[noreturn]] void Maskenfehlerende();
  [[noreturn]] void Systemfehlerende(ULONG status);
  void pvKanalLesen();
  void zeitSetzen();

  // ======== Run (run.cpp) ========
  void etikettenlauf();
  bool zaehlerPruefen();
  void auftragsDurchlauf();
  void warenausgangsDurchlauf();
  void KopfLesen();
  void PositionenDurchlaufen();
  void DispoLesen();
  void KundenteilLesen();
  void TeilLesen();
  void UnterzeilenDrucken();
  bool positionFaellt(const SCString& pos) const;
  void auftragPruefen();
  void empfaengerAdressen();
  void ortsZeile(long basis, const SCString& satz, long rt, long fLand, long fPlz, long fOrt);
  bool kundeLesen(SCString& puffer, const SCString& nr);
  bool adresseLesen(const SCString& nr, const SCString& adrNr);
  void AuftragstexteSetzen();
  void PositionstexteDrucken();

  // ======== Labels (labels.cpp) ========
  void etikettenEinesSatzes();
  bool etikettenZaehlen();
  void warenausgangsDaten();
  void etikettenSchleife();
  double feldortWert(const Feldort& ort, const SCString& satz) const;
  SCString naechsteEtikettNr();
  long holeDruckkanal(const char* schluessel, SCString& medium, long& kopien);
  void mengeMitNullen(long pos, double wert, const SCString& format);

  // ======== Transport labels (transport.cpp) ========
  long sucheVertrag(SCString& vertrag, SCString position, SCString kopf);
  long sucheVertragSatz(SCString kopf, SCString position, SCString& vertrag);
  long leseEigeneAnschrift(SCString& anschrift, SCString position, SCString kopf);
  long naechsteVersandeinheit(SCString& einheit, SCString wa, SCString& satz, SCString& kopie, SCString& nummer,
                              long modus);
  long pruefeWarenausgang();
  void bildeBarcodedaten(SCString& maske, SCString kopf, SCString position, SCString kunde, SCString vertrag,
                         SCString kopf2, SCString& einheit, SCString& bereich, SCString& nummer, SCString kundenteil,
                         SCString& daten);
  void barcodeDatenBilden() {
    bildeBarcodedaten(Maskenpuffer, kopfSatz, posSatz, kundenSatz, vertragSatz, Auftragskopf2, Einheitkopie,
                      Etikettbereich, Einheitnummer, satz83, Barcodedaten);
  }

  // ======== Helpers ========
  // Length of the goods-issue document-number range at 460 / 467: the
  // field's length, at most the 7 characters between the two positions.
  // Length of the customer-kind range at 216 / 217: one character (the
  // positions lie one apart).
  static long kundenartLaenge() { return std::min<long>(DDl(41, 8), 1); }
  static long belegLaenge() { return std::min<long>(DDl(22, 19), 7); }
  SCString mp(long pos, long len) const;
  void mpSetzen(long pos, const SCString& v);
  void mpSetzen(long pos, long len, const SCString& v);
  SCString formatiert(double wert, const SCString& format);
  void sysFehler(ULONG status);
  long meldung(const char* key, const SCString& par1 = SCString(), long typ1 = 0, long typ2 = 0);
  void bestaetigung(const char* key);
  bool istJa(char c) const { return Abfrtab.GetLength() > 0 && c == Abfrtab[0]; }
};

ERP_EXPORT_C int SHPLBL(int appl);
