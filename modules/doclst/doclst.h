// DOCLST program object: the sales document list (orders under menu 436,
// quotes under menu 433). One run of the module: selection in two masks, then
// a printed list of the matching documents with addresses, texts, positions,
// stock movements and totals on the print channels 1 and 2. Every program
// variable is a member; procedures are members split over topic files:
//   doclst.cpp     entry, constructor, body (main flow, program end)
//   startup.cpp    start-up: globals, buffers, settings, texts
//   selection.cpp  selection buffer defaults, header bound images, list start
//   dialog.cpp     selection dialog: masks, keys, field checks, look-ups
//   printrun.cpp   print run and document preparation
//   filter.cpp     document selection filter
//   positions.cpp  position classification, position lines, document change
//   channels.cpp   print channels, layouts, page header, cancel box
//   addresses.cpp  address blocks
//   reads.cpp      record reads and counters of the print run
//   values.cpp     list values: positions, document totals, run totals
//   lookups.cpp    VAT rate, position scan, texts, range check, rates
//
// Names: the body calls the list value procedure listenWerte also
// belegWerteRechnen, the position scan zaehlePositionen also
// folgePositionenLesen, the text read leseText also textLesen, and the range
// check pruefeSelVonBis also kopfBereichPruefen. The list value procedure
// calls the position kind of the current line (posArt) its list kind.
#pragma once
#include <array>
#include <vector>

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



class SCDOCLST : public _iSCB2C, public frame::StandardGlobals {
 public:
  SCDOCLST();
  ~SCDOCLST() override;
  // The program body: start-up, then selection dialog and list runs until
  // the user ends the program or a failure ends it.
  void Body();

  // ---- Ways out of the body's phases (internal control transfers) ----
  struct ProgrammEnde {};    // end of the program (key 110, mask failure, start-up failure)
  struct AbbruchAusgang {};  // abort exit of the print: cancelled text, channels closed, program end
  struct StoppAusgang {};    // cancel exit: channels closed, back to the selection dialog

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

  // ======== Global variables (the standard ones in frame::StandardGlobals) ========
  SCGlbVarLONG PV_Kanal;  // print channels of list programs: 2 = channel 1 is not used

  // ======== Record buffers (blank records, registered by buffer index) ========
  SCString parameterSatz;                 // 1: program parameter / VAT records, 128 characters
  SCString teilSatz;                      // 6
  SCString bewegungSatz;                  // 22 (also 138)
  SCString dispoSatz;                     // 23
  SCString satz27, satz28;                // 27, 28
  SCString codeSatz;                      // 35
  SCString kopfSatz;                      // 38 / 49: the header being listed
  SCString kundenSatz;                    // 41
  SCString kunde223, kunde224;            // 41 copies: further customers of the header
  SCString adressSatz;                    // 42
  SCString adresse220, adresse221, adresse222;  // 42 copies
  SCString waehrungSatz;                  // 44
  SCString textSatz;                      // 46
  std::array<SCString, 16> texte;         // 46 copies 4600 ... 4615
  SCString posSatz;                       // 47
  SCString satz83;                        // 83
  SCString kundeArbeit;                   // 41 work buffer (invoice recipient, delivery customer)

  // ======== Lines and work texts ========
  SCString maskenPuffer;  // selection and list values, 3000 characters (255 and 2)
  SCString listenZeile;   // page header line, 512 characters (252)
  SCString zeile253;      // 150 characters (253)
  SCString zeile247, zeile249;  // 305 characters each (247, 249)
  SCString kopfSatzMin, kopfSatzMax;  // header bound images (1001, 1002)
  SCString gespeicherterKopf;         // header of the last prepared document
  SCString druckTexte;                // text record "F122100", 96 characters
  SCString restText;                  // copy of GV_rest
  SCString abfrText, firmaText, datumText, wocheText, menueNr, loginText, bukennzText, teilNrStart;
  SCString milFehlertext1, milFehlertext2;
  SCString nullMengeText, nullBetragText, kursEinsText;
  SCString maske1Id, maske2Id, programmName, listenKennung;
  SCString layout201, layout202, layout203, layout204, layout205, layout206, layout207, layout215,
      layout220, layout221, layout222, layout3, layout12, layout13, layout211;
  SCString druckLayout1;

  // ======== Start-up values ========
  long kopfSatzart = 38;
  long kopfFeldAnzahl = 0;
  char buchKennz = 'A';
  char jaZeichen = 'J', neinZeichen = 'N';
  char restZeichen1 = ' ', restZeichen2 = ' ', restZeichen3 = ' ', restZeichen5 = ' ', restZeichen6 = ' ',
       restZeichen7 = ' ';
  long sumKomm = 0, kursLW = 1, datumsModus = 1;
  long spalteUhrzeit = 204, spalteAbbruch = 240;
  bool angebotsListe() const { return kopfSatzart == 49; }

  // ======== Dialog ========
  long status = 0, dlgZustand = 0, dlgFeld = 0, dlgTaste = 0, dlgAktion = 1, dlgAntwort = 0;
  long listeStarten = 0, optionenBehalten = 0, zurueckMaske1 = 0;
  SCString gueltigerPuffer;  // the mask buffer after the last accepted event
  bool abgewiesen = false;   // the event's value was rejected (and taken back)
  std::array<long, 8> wocheVorher{};  // weeks 172, 186, 912, 926, 940, 954, 2257, 2271

  // ======== Options read at list start ========
  long listenArt = 1;
  long opt6 = 0, opt18 = 0, waehrungAlle = 1, opt2530 = 1, opt228 = 1, opt229 = 1, opt230 = 0;
  std::array<long, 10> opt218bis227{};  // options 218 ... 227
  long opt960 = 0, opt961 = 0, opt962 = 0, opt963 = 0, opt2149 = 0;
  long summenFortlaufend = 1;
  double datum1Von = 0, datum1Bis = 99999999, datum2Von = 0, datum2Bis = 99999999, datum5Von = 0,
         datum5Bis = 99999999;
  long opt(long pos) const { return opt218bis227[static_cast<size_t>(pos - 218)]; }

  // ======== Print run ========
  long belegAnzahl = 0, posZaehler = 0, folgeBeleg = 0, belegBegonnen = 0, auswahlErgebnis = 0;
  double posGesamt = 0;
  SCString aktBelegNr, aktKundenNr, aktSuchName, letzteBelegNr;
  long bewegungsStatus = 0, abbruch = 0;
  long kopfLeseModus = 1, kopfSchluessel = 1, kopfEnde = 0;
  long posLeseModus = 1, posEnde = 0, bewegungLeseModus = 1, bewegungSatzart = 22;
  long hauptPosNr = -1, vorHauptPosNr = -1, ausgelHauptPosNr = -1;
  unsigned long dispoSatzId = 0;
  SCString letzterDispoCode;
  long ueberlaufGemeldet = 0;
  long posArt = 0, posGruppe = 0, posAusgelassen = 0;
  char posTyp = ' ';
  long letzteSeite = 0;

  // ======== Channels ========
  long pvKanal = 0, kanalStatus1 = 2, kanalStatus2 = 2, milStatus = 0, rahmenNeu = 1;
  bool imAbbruch = false;  // the abort exit is running: a further stop does not jump again

  // ======== Document preparation ========
  long nullBeleg = 0, waehrungFehlt = 0;
  SCString belegWaehrung;
  double belegKurs = 1, kursEinheit = 1;
  std::array<double, 5> belegBetrag{};

  // ======== List values ========
  SCString wertFormat, preisFormat;  // formats of record 6 fields 27 and 22 (amounts, prices)
  long wertLaenge = 15, preisLaenge = 15;
  long ergebnis = 0;  // result of listenWerte: 0, 1 overflow, 2 VAT record read failed
  long mwstFehler = 0;  // read-error flag of leseMwstSatz: 2 not found, 1 database error
  SCString mwstSchluessel, mwstDatum;
  struct PosWerte {
    double zeile = 0, zeile2 = 0, zeile3 = 0, zeile17 = 0, zeile18 = 0, zeileBeide = 0;
    double rest17 = 0, rest18 = 0, restBeide = 0, rest = 0, anteil51 = 0, betrag27 = 0, betrag25 = 0;
    double nettoPreis = 0, menge24 = 0, menge26 = 0, menge24_18 = 0, menge26_18 = 0, zaehlerBetrag = 0,
           betrag27_18 = 0;
  } pw;
  struct BelegSummen {
    double zeile = 0, zeile2 = 0, zeile3 = 0, s17 = 0, s18 = 0, sBeide = 0, menge24_18 = 0, menge26_18 = 0;
    double rest = 0, restArt2 = 0, menge24 = 0, menge26 = 0, rest17 = 0, rest18 = 0, restBeide = 0;
    double anteil51 = 0, betrag27 = 0, betrag27_18 = 0, betrag27Kopf = 0;
  } bs;
  struct KopfWerte {
    double prozent1 = 0, prozent2 = 0, zuschlag1 = 0, zuschlag2 = 0, teil27_1 = 0, teil27_2 = 0;
    double restTeil1 = 0, restTeil2 = 0, divisor = 0, wert90 = 0, wert97 = 0;
    double basis2Zeile = 0, basis2Rest = 0, basis2Betrag27 = 0;
  } kw;
  struct LaufSummen {
    double b1400 = 0, b1460 = 0, b1810 = 0, b1475 = 0, b1840 = 0, b1415 = 0, b1430 = 0, b1445 = 0;
    double b1825 = 0, b1870 = 0, b1855 = 0, b2369 = 0, b2414 = 0, b2429 = 0, b2219 = 0, b2234 = 0;
  } ls;
  struct Art6Basen {
    double plain = 0, kum = 0, restPlain = 0, restKum = 0, summe27 = 0;
    double m24 = 0, m24Kum = 0, m26 = 0, m26Kum = 0;
    double menge22 = 0, menge24 = 0, menge26 = 0, preisEinheit = 1;
  } a6;
  // Position scan results.
  long scanStatus = 0, anzahlM1 = 0, countdownM1 = 0, anzahlM2 = 0;
  double summe50 = 0, summe50minus27 = 0;

  // ======== Procedures: start-up and main flow (doclst.cpp, startup.cpp) ========
  bool startUp();
  void globaleBinden();
  void programmEnde();
  void bufferAnlegen(SCString& buf, long rt);

  // ======== Selection (selection.cpp) ========
  void selektionZuruecksetzen();
  void kopfBilderAufbauen();
  // Header fields tested against the bound images: position, length, kind
  // and the format's lowest value (built once at the first reset).
  struct KopfFeld {
    long feld = 0, pos = 0, len = 0;
    bool numerisch = false;
    SCString tiefst;
  };
  std::vector<KopfFeld> kopfFelder;
  void vorDialog();
  void jahrhunderteErgaenzen();
  void wochenMerken();
  void optionenZuruecksetzen();
  void listenStart();
  void layoutsFuellen();

  // ======== Dialog (dialog.cpp) ========
  void dialogLauf();
  bool maskeLaufen(long beginn, const SCString& maskeId);
  void ereignis();
  void ereignisBehandeln();
  void tasteBehandeln();
  void feldPruefen();
  void weiter(long modus, long feld, long taste = 0);
  void bereichPruefen(long vonPos, long bisPos, long len, bool vonFeld);
  void datumPruefen(long d, long w, long dGegen, long wGegen, bool vonFeld);
  void wochePruefen(long d, long w, long dGegen, long wGegen, bool vonFeld);
  void jaNeinPruefen(long pos, long feld);
  void nullEinsPruefen(long pos);
  void feldSperren(long feld, bool sperren);
  void abweisen(const char* key, long pos, long len, long pos2 = 0, long len2 = 0);
  void nachschlagen();
  long& wocheMerker(long w);
  void meldung(const char* key, const SCString& p1 = SCString(), const SCString& p2 = SCString());
  void bestaetigung(const char* key);

  // ======== Print run (printrun.cpp) ========
  void druckLauf();
  void belegVorbereiten();
  void adressenLesen();
  void adresseAusKunde(SCString& ziel, const SCString& kundenNr);

  // ======== Filter (filter.cpp) ========
  void belegPruefen();

  // ======== Positions (positions.cpp) ========
  void positionPruefen();
  void positionBeginnen();
  void positionDrucken();
  void positionsLayoutWaehlen();
  void belegAbschliessen();
  void belegWechsel();

  // ======== Channels (channels.cpp) ========
  void seitenkopfAufbauen();
  void kanalStatusLesen();
  void druckZustandPruefen();
  void druckStatusZeigen();
  void kanaeleOeffnen();
  void kanaeleSchliessen();
  void startLayoutDrucken();
  void layoutDrucken();
  void kanal1Fehler();
  void kanal2Fehler();
  void abbruchPruefen();
  void uhrzeitSetzen();
  void pvKanalLesen();
  [[noreturn]] void abbruchAusgang();

  // ======== Addresses (addresses.cpp) ========
  void kundenAdressenLesen();
  void lieferAdresseLesen();
  void ortsZeile(const SCString& rec, long rt, long fa, long fb, long fc, long p);
  ULONG adressLesen(long rt, SCString& buf);

  // ======== Reads and counters (reads.cpp) ========
  void kopfSatzLesen();
  void posSatzLesen();
  void dispoSatzLesen();
  void teilSatzLesen();
  void bewegungLesen();
  void dispoCodeTextLesen();
  void artTypTextLesen(long wahl);
  void kopfStatusTextLesen(long wahl);
  void posStatusTextLesen();
  void codeTextLesen(char art, const SCString& code, long pos, long len);
  void posZaehlerAnzeigen();
  void belegAnzahlAnzeigen();
  bool zaehlerFormatieren(double wert, long pos);

  // ======== List values (values.cpp) ========
  void listenWerte(const long& modus);
  void belegWerteRechnen(long& modus) { listenWerte(modus); }
  void positionsWerte();
  void belegEnde();
  void laufZuruecksetzen();
  void belegZuruecksetzen();
  SCString formatWertD6F27(double wert);
  SCString formatPreisD6F22(double wert);
  double gerundet(double wert);
  void wertSchreiben(long pos, double wert);
  void positionUmrechnen();
  void kopfUmrechnen();
  double kursPosition();
  double umrechnen(double wert, double kurs);

  // ======== Look-ups (lookups.cpp) ========
  void leseMwstSatz();
  void zaehlePositionen(long modus);
  void folgePositionenLesen(long typ) { zaehlePositionen(typ); }
  void leseText(long code, SCString art, SCString& ziel);
  void textLesen(long feld, const SCString& art, SCString& ziel) { leseText(feld, art, ziel); }
  long pruefeSelVonBis(long modus, SCString& von, SCString& bis, long code);
  long kopfBereichPruefen(long modus, SCString& min, SCString& max, long feld) {
    return pruefeSelVonBis(modus, min, max, feld);
  }

  // ======== Small helpers ========
  SCString mp(long pos, long len) const;           // maskenPuffer text
  void mpSetzen(long pos, const SCString& v);      // writes v at pos (keeps the length)
  void mpSetzen(long pos, long len, const SCString& v);  // v fitted into len characters
  SCString kf(long feld) const;                    // header field (layout of record type 38)
  bool kopfLeer(long feld) const;                  // header field blank or holding its format's empty value
  void sysFehler(ULONG status);
  bool istJa(long pos) const { return mp(pos, 1)[0] == jaZeichen; }
  bool istNein(long pos) const { return mp(pos, 1)[0] == neinZeichen; }
  SCString heimWaehrung(long len) const;
};
ERP_EXPORT_C int DOCLST(int appl);
