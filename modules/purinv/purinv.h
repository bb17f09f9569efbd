// PURINV program object: one run of the purchase-invoice module. The invoice
// is held as numbered record buffers (rcbuf::PufferHost: field access by
// buffer and field number) and in-memory position tables; every procedure is
// a member, split over topic files:
//   purinv.cpp     entry, construction, buffer table, table sizing, buffer registration
//   buffers.cpp    dd255 work record, blanking the buffers, field arithmetic, list formatting
//   settings.cpp   start values, INI readers of the lists and standard texts
//   arrays.cpp     BP, RE, goods and invoice lists, BST, D129, UPDA
//   taxes.cpp      several tax rates per invoice (MuSt), tax indicators
//   prices.cpp     position prices, unit, currency and date conversions
//   zuab.cpp       surcharge and discount amounts of a position
//   totals.cpp     invoice totals, local-currency copies, print values
//   readers.cpp    readers of orders, receipts and master data
//   takeover.cpp   positions and header from receipts and orders, accounts
//   payments.cpp   down payments
//   effects.cpp    script runner and price effects after verification
//   dialog.cpp, open.cpp, order.cpp, write.cpp   the main road of menu 751
//   receipts.cpp   receipt selection, delivery lists, list rows, 453/339/457
//   posprices.cpp, anzwrite.cpp, links.cpp   more of the writer
//   updates.cpp, refresh.cpp, actions.cpp, stamps.cpp, selection.cpp   helpers
#pragma once
#include <array>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "frame/program.h"
#include "frame/standard_globals.h"
#include "frame/rounding.h"
#include "gridrt/gridrt.h"
#include "hookrt/classes.h"
#include "rcbuf/rcbuf.h"
#include "runlib/appl.h"
#include "runlib/b2c.h"
#include "runlib/date.h"
#include "runlib/export.h"
#include "runlib/globals.h"
#include "runlib/scstring.h"
#include "runlib/svc.h"

class SCPURINV : public _iSCB2C, public rcbuf::PufferHost, public frame::StandardGlobals {
 public:
  SCPURINV();
  ~SCPURINV() override;
  // Start-up up to the dialog (the dialog itself follows with the main road).
  void Body();

  // ---- rcbuf::PufferHost ----
  SCString* Puffer(long nr) override;
  long dd255(long nr, long& satz, long& feld) override;
  long ApplHandle() const override { return static_cast<long>(appl); }
  SCString FeldFormat(double wert, long satzart, long feld) override;

  // ======== Set-up of go ========
  // Binds the global variables of the run (standard set).
  void GlobaleBinden();
  // Sizes every position table (column counts and widths) and fills the list
  // references; 0 done, else 1 after the trace "go:" with the failing step.
  long tabellenGroessen();
  // Registers the record buffers with the mask runtime under their numbers.
  void pufferAnmelden();
  // The set-up of go up to the settings: bindings, P1-P3, start values,
  // buffers, dd255, tables, registration. 0 done, else 1.
  long startVorbereiten();

  // ======== Record buffers and dd255 (buffers.cpp) ========
  long dd255init();
  long dd255set(long nr, long satz, long feld);
  long initPuffer(long modus);
  void initSaetze(long modus);
  long rechne(long puffer, long ziel, long f1, char op, long f2);
  SCString formatAusPuffer(long puffer, long feld, const SCString& format, long trimmen, SCString& label);
  long satz146Vorhanden();

  // ======== Start values and settings (settings.cpp) ========
  void initVariablen();
  void ausINI_Einstellungen();
  long ausINI_STL(const SCString& sektion, const SCString& prefix, GridRtBase& feld);
  long ausINI_Vb(const SCString& sektion, const SCString& key, long zielSatz, long quellSatz, GridRtBase& feld);
  double ausINI_Test(const SCString& key, double& wert, SCString& flag1, SCString& flag2);
  long ladeStdTexte();
  // Account settings of the additional-cost kinds PORTO, FRACHT, VERPACKUNG, ZU_AB.
  void ausINI_Konto(const SCString& art, std::array<SCString, 8>& texte);
  void ausINI_Konten();
  std::array<std::array<SCString, 8>, 4> kontenZuAb;
  long ausINI_ZU(const SCString& sektion, const SCString& prefix, const SCString&, GridRtBase& feld);
  long testPosInRech(const SCString& zustand, const SCString& posText, GridRtBase& feld);

  // ======== Position tables (arrays.cpp) ========
  GridRtBase& liste(long nr);
  long pos_inArrayBP(long zeile, long anzahl);
  long pos_inArrayRE(long anzahl, long einfuegen, long isn);
  long pos_inArrayGel(long listeNr, long bpZeile, long d129Zeile, long& neueZeile);
  long pos_inArrayRx(long listeNr, long bpZeile, long reZeile);
  long getRePos(const SCString& modus, long bpZeile, long reZeile);
  long getRows(long zeile, long listeNr, long& bpZeile, long& reZeile);
  long anzVerw(long anzahl, long bpZeile, long reZeile);
  long anzPos(long);
  void merkeKontierung(const SCString& satz128, const SCString& modus);
  void minMaxBelegNr(long listeNr);
  long setArrayBST(long zeile, const SCString& bestSchl, long anzahl);
  long suchRowBST(const SCString& bestSchl);
  long getAnzahlPosBST(const SCString& bestNr);
  long getBkoAusBST(long zeile);
  long anzRowsD129();
  long getD129(long& zeile, const SCString& modus, const SCString& steuerSchl);
  long setArrayD129(long zeile, long isnStatus, const SCString& text);
  long insUPDA(long satzart, long art, long zeile, long zeile2);

  // ======== Lists, saving, tax keys of lines (lists.cpp) ========
  long setAnzahlPos(long listeNr, const SCString& bestellung, long modus, long variante);
  long setListenBestLief(long);
  long suchRowListe(long start, long listeNr, long nummer, long& reZeile, long& listZeile);
  long suchRx_uebRE(long muss, long listeNr, long reZeile);
  long loePos(long zeile, long listeNr);
  long getCursorPos();
  long deselectScrolls(const SCString& behalten);
  long RechnungSave(long modus);
  long RechnungRestore(long modus);
  long zuAbKlasse(const SCString& code);
  // The additional-cost kind of a surcharge key (the same classes).
  long holeZASArt(const SCString& schl, const SCString&) { return zuAbKlasse(schl); }
  long vstSchlZuAb(long reZeile);
  long showZuAbZeilen(const SCString& liste, long eintrag, GridRtBase& felder);
  long showAnzZeile(long eintrag);
  long setStKenn(long listeNr);
  void setAbwFarbe();
  void setPRTwert(long pf, const SCString& bild, double wert, long basis);
  void setSktBetr();
  void setPRTbuf(long ziel, long zielFeld, long quelle, long quellFeld);
  void showSteuerKz(long satzart);
  void setPosStatus20();

  // ======== Mask and button states (masks.cpp) ========
  long setFeldFlag2(long teil, long feld);
  long setFeldFlag1(long teil, long feld);
  long setFeldFlag1Wert2(long teil, long feld);
  long resetFeldFlag1(long teil, long feld);
  long prepFeldFlag(long teil, long feld);
  long setWBKenn(long flag, long wert);
  void Feld125083EinAus(const SCString& modus);
  void DialogKopfEinAus();
  void DialogKopfRegisterAus(const SCString& modus);
  void DialogKopfButtons(const SCString& modus);
  void EingabeFelderEinAus(const SCString& modus);
  void DialogPosButtons();
  void DialogSummeEinAus();
  void DialogKopfSteuerEinAus(const SCString& modus);
  long kopfGruppeEin = 0, eingabeEin = 1, posRegisterEin = 1, summeEin = 1, kopfSteuerEin = 1, dialogTeil = 1;

  // ======== Texts (texts.cpp) ========
  long leseTextKopf(const SCString& schl, long flag, long nurSuchen);
  long leseTextZeilen(GridRtBase& feld, const SCString& eigner, const SCString& art);
  long leseTextePos(GridRtBase& feld, const SCString& eigner, const SCString& art);
  long leseTexteRech(GridRtBase& feld);
  long loeTexteBest(GridRtBase& feld, const SCString& eigner);
  long pos_inArrayTXR(GridRtBase& feld, const SCString& schl, long zeile, const SCString& eigner);
  long getTID(long zeile, GridRtBase& feld, SCString& schl, SCString& eigner);
  long getTIDstd(long zeile, GridRtBase& feld, SCString& schl);
  long showAlleZeilenInTXR(const SCString& liste, GridRtBase& feld);
  long setTID(GridRtBase& feld, const SCString& schl);
  long testTextKey(const SCString& schl, const SCString& referenz);
  EASvcText textAnfrage;
  SCString textRech, textPos, stdTextEigner;

  // ======== Taxes (taxes.cpp) ========
  long MultiSteuer(const SCString& schl, long& modus, const SCString& kz, const SCString& satz,
                   const SCString& vstSchl);
  long MultiSteuerAddSteuerBasis(long zeile, long art, double betrag, long index);
  long MultiSteuerAnzRows();
  long MultiSteuerFindRow(const SCString& schl);
  long MultiSteuerFirstRow();
  double MultiSteuerWert(long zeile, long spalte);
  long MultiSteuerRechne(double& steuerA, double& steuerB, double& steuerC, double& basisC, long modus);
  void MultiSteuerVStSchl(const SCString& reNr, long satzart, const SCString& schl, const SCString& vstSchl,
                          const SCString& text);
  long getMwst(const SCString& gruppe, const SCString& code, const SCString& land, const SCString& datum,
               SCString& kz, SCString& satz, SCString& flag);
  long getMwstVSt(const SCString& gruppe, const SCString& code, const SCString& land, SCString& kz,
                  SCString& satz, SCString& flag, SCString& vstSchl, SCString& text);
  long setMwstPositionen(long listeNr);
  long anzahlSteuerSaetze();
  void MuStNeu();

  // ======== Prices and conversions (prices.cpp) ========
  long rechnePreis(long was, long aus);
  long posBetrMitZuAbPos(long modus);
  long posZuAbAbschl(long zeigen);
  long istPreisGleich();
  long holeUmrechFaktor(const SCString& teil, SCString& einheit1, SCString& einheit2, const SCString& fText1,
                        const SCString& fText2, double& faktor1, double& faktor2);
  long leseUmrechnung(const SCString& teil, const SCString& einheit1, const SCString& einheit2, double& faktor2,
                      double& zaehler, double& nenner);
  SCString formatFeld(double wert, long satzart, long feld);
  SCString formatZahl(double wert, const SCString& bild);
  SCString umrechWaehrung(const SCString& ziel, long satzart, long feld, const SCString& betrag,
                          const SCString& quelle, const SCString& kurs);
  SCString umrechPreisEinheit(const SCString& einheitA, double a1, double a2, const SCString& preis,
                              const SCString& einheitB, double b1, double b2, long satzart, long feld);
  SCString umrechPreis(const SCString& ersatz, const SCString& e11, const SCString& e12, const SCString& f11,
                       const SCString& f12, const SCString& ziel, const SCString& preis, const SCString& e21,
                       const SCString& e22, const SCString& f21, const SCString& f22, const SCString& quelle,
                       const SCString& kurs, const SCString& teil, long satzart, long feld);
  double testPreisEinheit(double betrag, double preis, double menge, double preisEinheit);
  long posPreisTest(long zeigen, const SCString& modus);
  void testPrKorr(const SCString& text, long listeNr);
  long testLeerWert(const SCString& text, long modus);
  long testEinheitUmrechnung(const SCString& teil, const SCString& einheit1, const SCString& einheit2);
  double rechnePosBetrag();
  SCString rechneTage(const SCString& datum, const SCString& modus);
  long aktZeile = -1;            // current row of the current list
  SCString formatZahlKDT(double wert, const SCString& bild, long trimmen);
  SCString testDatum(const SCString& datum, long tage, long& status);
  long valutaDatum(const SCString& datum, long art, const SCString& modus);
  long testRundung(const SCString& waehrung);
  void setRechWaehrung(const SCString& waehrung);

  // ======== Surcharge and discount amounts (zuab.cpp) ========
  double zu_ab(long& fehler, long art, long seite, long zielFeld, long zeile);
  // The order's surcharge record 110 of a closing line (BST column 5) into buffer 110.
  long holeZposAbschl();
  // Rows of D129 whose line belongs to the whole invoice (field 45 = 0); kept
  // while D129 does not change its rows, so the closing lines are found
  // without a walk over every position's lines.
  const std::vector<long>& abschlZeilen();
  void d129IndexVerwerfen() { abschlGueltig_ = false; }
  // Index of BP by the order-position key (107 fields 2 to 6, trimmed):
  // rows in ascending order; rows are only appended, so the index follows
  // the row count and is dropped when BP is emptied.
  void bpIndexVerwerfen() {
    bpIndex_.clear();
    bpIndexZeilen_ = 0;
    bpKaputt_ = -1;
  }
  static SCString bpSchluessel(const SCString* teile);

  // ======== Totals (totals.cpp) ========
  long summeRechnungGesamt(long listeNr, long modus, long listZeile, long flag, long steuerZeile);
  long summe_WW(long listeNr);
  long summeRechnung(long modus, long pruefModus, long steuerZeile);
  void setKopfRest();
  long setSummenBuf();
  long setAbschlBetrag(const SCString& art, double betrag);
  void lwUmrechKopf();
  void lwUmrechPos();
  void lwUmrech129();
  void setPRTkopie(long pf, const SCString& wert);
  long setUstVstBuf(long zeile);
  long pruefRechWert(long modus, const SCString& text);

  // ======== Readers (readers.cpp) ========
  long leseBestPos106(const SCString& schl, long sperre, long& isn, long wiederher, long meldung);
  long leseBepo(long quelle);
  long leseDis(long quelle);
  long leseBew(long quelle);
  long leseBewFolge(const SCString& modus, const SCString& filter);
  long leseKonto121(SCString& puffer);
  long leseSatz27(const SCString& schl, long meldung);
  long leseTeil(const SCString& modus, const SCString& teil, const SCString& zweit, const SCString& platz,
                long meldung);
  long leseKurs(const SCString& waehrung);
  long leseWaehrung(const SCString& schl, const SCString& modus);
  SCString leseSatz35(const SCString& wert);
  long kursAbfrage();
  long leseLief(const SCString& nummer, SCString& puffer);
  long leseSatz117();

  // ======== Take-over (takeover.cpp) ========
  void initPos();
  long ausSatzNach128(double& restMenge, long quelle, const SCString& modus);
  long ausBPosNach125();
  long KontoErmitteln(const SCString& schl1, const SCString& art, const SCString& konto, const SCString& steuerSchl,
                      SCString& ergebnis, long& code);
  long istKontoNichtVerdichten(const SCString& konto);
  SCString holeSAPbewKennz();

  // ======== Price effects (effects.cpp) ========
  long leseZuordnung(const SCString& modus, const SCString& art);
  long buchePreisKorr(long& korrigiert, long& fehlgeschlagen);
  long preisNach22();
  long preisNach65();
  long runSkript(const SCString& name);
  long setFIBUperiode(long fibuZeile);

  // ======== Down payments (payments.cpp) ========
  long setANZbetr(long zeile);
  long anzANZ(const SCString& auswahl);
  void setANZdiff();
  long pruefANZ(const SCString& modus, const SCString& aktion);
  void DialogANZEinAus();
  long anzMaskeEin = 1;
  long getANZ(const SCString& modus, long zeile, long& zeileB);
  long pos_inArrayANZ(long zeile);
  long delAlleANZpos();
  long leseANZpos(const SCString& modus);
  long bildeANZsatz(const SCString& modus, double betrag);
  void lwUmrechANZ();
  long suchRowANZb();
  long suchRowANZzuVER();
  void setMwstKopf(const SCString& kopfKz, long zeilen, long satzart);
  long testBestPos();
  SCString b140Druck, b140DruckLw;  // print copies of the down payment (not reached by getS)

  // ======== Start-up, cycle loop and main dialog (dialog.cpp) ========
  // Start-up and cycles of programs 745, 751 and 752 (the runs of 752 to 755
  // are not part of this stage: their programs end after the dialog).
  void go();
  // The main dialog body: 0 closed, -8 start again, -9 end.
  long hauptDialog(long& fibuZeile, long& keineUebergabe);
  // Field-event prologue and dispatch; the continuation is left in fCode,
  // fFeld, fEreignis. A result other than 0 ends the body with it.
  long ereignisVerteilen();
  long feldVerteilen();
  long befehlVerteilen();
  // The stage end of the dialog (closing lines of a new invoice, header to
  // positions); result codes 10..14, -9.
  long dialogStufeEnde();
  // The take-over start: all rows of the current goods list with the mode.
  long uebernahmeStart(long modus);
  // Save (1030, 1031, the end of 461) and the reset for the next invoice.
  long speichern(long ereignisNr);
  long naechsteRechnung();
  void setFokusFeld(long maske, long feld, const SCString& name, const SCString& pruefen);
  void zeigeStatus();
  // Continuations handed to MimContinueDialog.
  void weiter() { fCode = 1, fFeld = 1, fEreignis = 0; }
  void wiederholen() { fCode = 1, fFeld = 0, fEreignis = 0; }
  void naechstesFeld() { fCode = 5, fFeld = 1, fEreignis = 1000; }
  void bleiben() { fCode = 5, fFeld = 0, fEreignis = 1000; }
  void fortsetzung37() { fCode = 37, fFeld = 0, fEreignis = 1000; }
  void kopfAkzeptiert() { bM125 = b125, naechstesFeld(); }
  SCString hilfeId, hilfeId21, maskenName = "PURINV_1";
  long dlgEbene = 1, dlgErgebnis = 0, fCode = 12, fFeld = 0, fEreignis = 1000;
  long ereignisseImZyklus = 0;
  long feldCode = 0, ereignisCode = 0, zeilenIndex = 0, aktFeld = 0;
  long uebModus = 0, aktGutZeile = -1, aktListe = 0, startZeile = 0, endeZeile = 0, zielListe = 1;
  long wbnKenn = 0;              // W/B/N indicator: 1 W, 0 B, 2 N
  long einBestNrSummen = 0, einBestNrSummenVerr = 1, einReNrintAbfrage = 0;
  SCString einRText;

  // ======== Opening an invoice (open.cpp) ========
  long feldRechNr();
  long initRech(const SCString& modus);
  long initAuftrag(long gab, long rab, long rem, GridRtBase& texte, const SCString& textSchl);
  // The header search: the database view request with the view's last
  // answer, and the forced reloads that make the next search run even when
  // the number did not change (the header picked in the view; the header
  // of the supplier in hand). Every search clears both.
  long suchKopf125(long mitAnsicht, long mitLief);
  long rechSuchen(const SCString& nr, char schalter);
  EASvcDBView dbAnsicht;
  long neuLadenAnsicht = 0, neuLadenLief = 0;
  long leseRech(long modus, long uebergabe);
  long konvZuAbAbschl();
  long checkLiefNr(long& ergebnis, const SCString& aufrufer);
  long ausZahlEmpf(const SCString& modus);
  long testZahlEmpf(const SCString& lief, const SCString& rechLief, const SCString& key, long einmal, long& gezeigt);
  long testWaehrung(const SCString& waehrung);
  long isn125 = 0;               // record number of the stored header, 0 new
  long kopfSperre = 0;           // locked header record
  long liefGefunden = 0, liefAkzeptiert = 0;
  long gutschriftZustand = 0;

  // ======== Order take-over (order.cpp) ========
  long L_t1c21(long flag);
  long L_t1f451_453();
  long suchRowBP(long art, long& anzahl);
  long setMengenBpo_Bew(long bpZeile, long reZeile, double menge, long funktion);
  long leseZuAbAbschl(const SCString& bestSchl);
  long leseZuAbPos(long quelle, long listeNr);
  long insAbschlZuAb(long artIndex, const SCString& text);
  long ausKopfNach129(const SCString& steuerSchl);
  // Commands 454, 1454 and 461: positions out of the invoice (461 then saves).
  long positionenEntfernen(long befehl);
  long positionHeraus(long reZeile, long bp);
  long interaktiv = 0, unmarkiert = 0, teilHinweis = 0;
  SCString aktionText;

  // ======== Position prices into order, part and price records (posprices.cpp) ========
  void ausINI_PreisTSS();
  long stufe107(long op, SCString& netto, SCString& brutto);
  void preiseNach107(long stufe, const SCString& netto, const SCString& brutto);
  // Part master prices (record 27): 0 done or nothing to do, -70, -20.
  long PreisTSS(long op);
  long preisNach104(long op);
  // Positions without order reference (row -1: every UPDA row): 1, 0 failure.
  long schreibPosOhneBest(long zeile);
  long einPreisTSS = 0;
  SCString einPreisTSS14 = "*", einPreisTSS15 = "*";

  // ======== Changes over every position (updates.cpp) ========
  long updaPosit(const SCString& modus, long listeNr, GridRtBase& felder);
  long updaShowStaZu(const SCString& modus, long listeNr, GridRtBase& felderRAB, GridRtBase& felderRAL,
                     GridRtBase& felderREM);

  // ======== Price refresh from the orders (refresh.cpp) ========
  SCString getString(long puffer, long feld, const SCString& modus, SCString satz);
  void setString(long puffer, long feld, const SCString& wert, SCString& satz);
  // 1 every position handled, 0 not allowed (F751057) or a failure.
  long HolePreisNeuBELS();

  // ======== Text stamps, link defaults, account identifiers (stamps.cpp) ========
  // Writes a text with its stamp (mode 1 new, 2 changed): 1 written, 0 failed.
  long setAenderStempel(long modus, SCString& schl, const SCString& text);
  // The header text's stamp before a save; 0 on a failure of the text list.
  long kopfTextStempel(long& geaendert);
  long ausTeilNach129(const SCString& teil, const SCString& konto, const SCString& modus);
  void ausZASNach129(long art, const SCString& modus);
  SCString holeKontoKenn(long satzart, const SCString& vorgabe);

  // ======== Down-payment lines in the check and the writer (anzwrite.cpp) ========
  long testRechANZ();
  long schreibANZ();
  long anzZurueckVor461();
  // End of the down-payment stage (10): 14, 13 with the detail, -9.
  long anzStufeEnde();

  // ======== Shared action routines (actions.cpp) ========
  // Re-check after position field 104 changed: 11 unchanged, 12 done, -9.
  long akzptPreisAbw();
  // Reset before an imported invoice: 0, -9.
  long initXmlRechnung();
  // BP row of an order number and part number; -1 none, -2 a row without key.
  long suchRowBP2(long modus, long& anzahl, const SCString& bestNr, const SCString& teil);
  // Cost-accounting element of a surcharge kind ("KoKenn", "KoSt", "KoTr",
  // "KoArt") from [PRICE] ZuAbP-<kind>; at least 8 characters.
  SCString holeZuAbPKontierung(const SCString& name, const SCString& art);

  // ======== Stored links of removed positions (links.cpp) ========
  // Links (record 129) of positions taken off the invoice, as stored, with
  // their record numbers: deleted by the next save.
  std::vector<std::pair<SCString, long>> geloeschte129_;
  long loeLinksSchreiben();
  // The first-link rows that RE and the goods lists keep follow a D129 row
  // that was deleted.
  void d129ZeileEntfernt(long zeile);

  // ======== Selection ranges and date helpers (selection.cpp) ========
  void initSelektion();
  long pruefBereich(char seite, long von, long bis, long laenge);
  long pruefDatumBereich(char seite, char art, long dv, long db, long wv, long wb);
  SCString wocheZuDatum(const SCString& woche);
  SCString datumZuWoche(const SCString& datum);
  SCString insZeitStempel(const SCString& text);
  // 1 when the current position lies within every range, else 0.
  long pruefSelektion();

  // ======== Goods receipts into the invoice, list rows (receipts.cpp) ========
  void ausINI_Wareneingang();
  // Receipt reader over 22 and 138 ("start", "next"); 0 on a database failure.
  long leseWE(const SCString& modus, const SCString& lief);
  SCString weBestSchl();
  bool weMitBestellung();
  long initLiefersch(long gal, long ral, long rem, GridRtBase& texte, const SCString& text, long flag);
  long texteOhnePos(const SCString& bestSchl, long rem, GridRtBase& texte, const SCString& text);
  long listeAbbauen(long listeNr, const char* name, const char* proz);
  long feldWE11();
  long feldWE25();
  long feldWE26();
  long wareneingangAuswahl(bool zuruecksetzen, long ausFeld);
  long weEinPosten(SCString& bestSchl, SCString& lpcv, double& rest, long& r128);
  long weAuswahlEnde(const SCString& bestSchl, long ausFeld);
  long listenZeile(long feld);
  long uebernahmeAuswahl();
  long dialog20Schliessen();
  long positionenZuruecksetzen();
  long weStatus = 1;             // 0 a receipt stands in -22, positive none left
  long weAuswahlArt = 7;         // 2 by order number, 7 by receipt document
  long bestFlag = 1;             // the current receipt belongs to an order
  long einFilterWE = 0;
  SCString einMarkAbZuWE = "40";
  std::unordered_map<long, std::vector<long>> remNachBp_;
  std::unordered_set<long> ralRe_;

  // ======== Checks before writing and the writer (write.cpp) ========
  long testRech(long listeNr, long ereignisNr);
  long schreibRech(long nummerGegeben, long ereignisNr, long posRest);
  long schreibPos(long updaZeile, long art);
  long setZuAbKenn(long op);
  // Next number of the number range "NK750RE" (record 1); -99 none drawn.
  long holeNummer(const SCString& schl, long& nummer);
  long rechGeaendert = 0, aenderModus = 0, isnSatz = 0, isn128 = 0;

  // ======== Financial transfer and Intrastat (fibu_params.cpp, fibu_file.cpp, fibu_checks.cpp, fibu_tax.cpp, fibu_sums.cpp, intrastat.cpp) ========
  // Target list FIBU from the parameter records of program 755 or 754 with
  // the run lock: the last row index, or -1, -2, -3, -9.
  long leseFIBUpar(const SCString& pgm);
  // Selects a target row (its kind, settings and texts): the row, or -1, -2, -9.
  long holeFIBU(long zeile, long dialog);
  void initFIBUauswahl();
  void leseParameterPG157();
  long leseParSatz(SCString& puffer, const SCString& schl, long& isn, long zeigen);
  // One line of the target's transfer script into its file: 0, 1 script
  // failed, -1 file not opened, -2 not written, -3 no such file.
  long schreibFIBUzeile(const SCString& art, long zeile, long probe, long ueberspringen);
  long dateiOeffnen(const SCString& ordner, const SCString& name);
  long dateiSchliessen();
  void resetSteuerSatz();
  SCString pruefeErsteDatei(long zeile);
  SCString laufendeNr(long pos);
  long pruefeOKDatei();
  long schreibOKDatei();
  // Amount slots of work records 260/1260 for "Sx" line half 1 (full tax) or 2 (difference).
  void steuerZeileFIBU(long steuerZeile, long haelfte);
  // Consolidation by account and tax indicator (0, -9), the transfer totals
  // of block 0 of fibuSummen (the count, -9, -1), the transferred state.
  long verdichtRech(long listeNr);
  long summeFIBU(long listeNr, const SCString& modus, long& letztePos, long& letzteZuAb);
  long setZustandInFIBU(long listeNr, long endgueltig, long ohneAnz);
  // Header totals from the tax table (with or without down payments): 1.
  long summeKopfFIBU(const SCString& modus);
  // The link record in 129/1129 as a position in 128/1128 and its print copies.
  void posAusZuAb();
  double rundFeld(double x, long satz, long feld);
  double fibuSummen[3][2][7] = {};  // blocks of rows 0 invoice / 1 local currency
  // Account checks of positions, link records and down payments: the error
  // level (0, 1 input-tax account, 2 account, 3 both; "???" in the record), -9.
  long testPos(long listeNr, long& stufe);
  long testZuAb(long stufe, long start);
  long testANZ(long& stufe);
  long kostenAus104();
  void setzeKontoZuAb();
  bool vstAusSchluessel(long satz, long fSchl, long fKonto, long fText);
  // Intrastat arrivals (record 61) of the invoice's foreign positions.
  long intrastat(long listeNr, long probe);
  // Shows a message with exactly these parameters (none left from before).
  void meldung(const SCString& key, const SCString& p1 = "", const SCString& p2 = "", const SCString& p3 = "");
  // Work-record text by position (pseudo-field number) and length.
  SCString pfText(long nr, long len) const;
  void pfSetzen(long nr, long len, const SCString& text);
  SCString fibuPar = SCString(128, ' ');       // settings record of the selected target
  SCString parSatzPG157 = SCString(128, ' ');  // parameter record PG157
  SCString steuerSatzFIBU = SCString(300, ' ');  // control record of the transfer script
  SCString zeilenPuffer = SCString(3000, ' ');   // line buffer of the transfer script
  SCString dateiZusatz;                        // file-name suffix of kind 3
  long dateiNr = 0, dateiHandle = 0, okDateiErlaubt = 1;
  SCString dateiName;                          // name of the open transfer file


  // ======== Verification of an invoice (detail.cpp, headerchecks.cpp,
  // poschecks.cpp, checked.cpp, pricecheck.cpp, subdialogs.cpp) ========
  // Loop head for the sub-dialogs (dialog codes 3, 10, 20, 30-34, 41, 90,
  // 99): first events, dispatch, closing. 0 go on, else the body's result.
  long unterDialogSchritt();
  // Field and command events of the verification; true when handled (the
  // result, 0 or the body's end code, in rc).
  bool pruefFeld(long& rc);
  bool pruefBefehl(long& rc);
  // Continuation after the dialog-step routine by its result.
  long dialogeFortsetzung(long rc);
  void posAkzeptiert() { bM128 = b128, naechstesFeld(); }
  // Origin-country marking of the position detail before every event.
  void herkunftFarbe();
  // Lists and position detail (detail.cpp).
  long positionOeffnen();
  long positionInit();
  long positionSchliessen();
  long befehlAbbruch();
  // Header checks (headerchecks.cpp).
  long kopfFeld(long feld);
  long kopfStatus();
  long kopfBetrag(long feld);
  long kopfAnzModus();
  long kopfSteuerEintrag();
  long kopfLiefGespeichert();
  // From/to fields of the receipt selection (dialog 20).
  long vonBisFeld(long feld);
  // The state rules of header, position and down payment: the message key
  // of a refused step from alt to neu, nullptr when it is allowed.
  static const char* statusVerboten(const SCString& neu, const SCString& alt);
  // A number text as a field takes it (blank allowed).
  static bool zahlText(const SCString& text);
  // Position checks (poschecks.cpp).
  long posFeld(long feld);
  long posStatus();
  long posSteuer();
  long posAnnahme(long feld);
  long posPreisKorrFeld();
  long linieSteuer();
  double posMengeUmrech();
  // Checked states (checked.cpp).
  long befehlGeprueft();
  long befehlPosGeprueft();
  long befehlAnzStatus(long befehl);
  long befehlAnzGeprueft();
  // Supplier turnover by fiscal year: 1 done or nothing to do, 0 supplier
  // not readable, 14/-42 rewrite failed.
  long umsatzLiefGJ(const SCString& lief, const SCString& datum, const SCString& gutschr, const SCString& betrag,
                    long umkehr);
  static void gjZuordnung(long& art, long& a, long& b, long& c, long gjSchalter, const SCString& s,
                          const SCString& y, const SCString& yVor, const SCString& gjBeginn, const SCString& termin);
  // The turnover booked by 458 while the invoice waits for its save: taken
  // back when the checked state is discarded.
  void umsatzZuruecknehmen();
  void umsatzGespeichert() { umsatzOffen = 0; }
  long umsatzOffen = 0;
  SCString umsatzAltStatus, umsatzAltDatum, umsatzAltPruefer;
  SCString umsatzLief, umsatzDatum, umsatzGutschr, umsatzBetrag;
  // Price check of program 745 (pricecheck.cpp).
  long befehlPreisKorr();
  long neueAuswahl();
  // Field events of the price-check mask of 745; true when handled.
  bool pruefFeld745(long& rc);
  // The date range of the price check (1444/1452): 1 when it was corrected.
  long datumVonBis(bool bis);
  // Sub-dialogs (subdialogs.cpp).
  long dialogOeffnen(long code, long ebene, const SCString& hilfe);
  long anzFuellen();
  long anzFeld(long feld);
  void zeigeANZZeile(long zeile);
  void DialogANZButtons();
  long abschlFuellen();
  long abschlZeileWahl();
  long abschlDetail(long listZeile);
  long abschlDetailEnde();
  long posZuAbWahl();
  long posZuAbDetail(long zeile);
  long posZuAbDetailEnde();
  long zuAbFeld(long feld);
  void DialogAbschlZuAb();
  void DialogPosZuAb();
  long summenFuellen();
  long summenFeld(long feld);
  long projektFeld(long feld);
  long befehlSonstKost();
  long befehlTextKey(long befehl);
  long befehlOeffnen(long befehl);
  long ergebnisLiegtVor = 0;     // an opener left the dialog result: no MimContinueDialog
  long posGeaendert = 0, posBestaetigt = 0, zuabBestaetigt = 0, letztesEreignis = 0;
  long posBp = -1, posRe = -1, steuerZeilePos = 0, verknZeile = -1;
  long zuabDetail = 0, zuabZeile = -1, zuabListZeile = -1;
  SCString zuabArt;
  long summenZeile = 0, anzGeladen = 0, pspZeile = -1;
  SCString b128Start;            // the position as the detail opened
  SCString txtPosKopie;          // position text as last read
  SCString txtRechKopie;         // invoice text as last read
  long textFeld(long feld);
  long textListe(long feld);
  // Value selection from a database view (command 104).
  long wertAuswahl();

  // ======== Re-keying by supplier, program end, rate of 745
  // (rekey.cpp, programend.cpp, ratefield.cpp) ========
  // The opening of an invoice after the header search (its status st).
  long rechOeffnen(long st, const SCString& nr, char schalter);
  // Header of the invoice number and the new supplier: 1 found (into
  // gefunden with its record number), 0 none, -9.
  long kopfNeuerSchluesselSuchen(SCString& gefunden, long& isnGef);
  // Leaves the invoice for the one stored under the new key (gefunden) or
  // for a new one of the new supplier (nullptr).
  long rechNeuerSchluessel(const SCString* gefunden, long isnGef);
  // Command 110; whether the invoice has changes not saved (1), 0, -9.
  long befehlEnde();
  // Program 745: list and correction fields enterable ("aufEingabe") or not
  // ("nichtEingabe"; "nichtEingabeVorDia" before the mask is begun).
  void setEingabePRK(const SCString& modus);
  long rechHatAenderungen();
  SCString b125Gelesen;          // the header as the stored invoice was opened
  // anzPos through an index of RE by order-position key while the receipts
  // of a selection are read (reindex.cpp); -1 rows indexed: index off.
  void reIndexAn();
  void reIndexAus();
  long anzPosIndex();
  std::unordered_map<std::string, std::vector<long>> reIndex_;
  long reIndexZeilen_ = -1;
  SCString reMemo_;
  long einAbboFragen = 0;

  static constexpr long WAHR = 1;
  static constexpr long FALSCH = 0;

  // ======== Service requests ========
  ACDateOperation datumOp;

  // ======== Global-variable bindings ========
  // (the standard set in frame::StandardGlobals)
  SCGlbVarSTRING GV_Liefnr, GV_GUI_lastbufferchangedvalue;

  // ======== Program values ========
  long pgmNr = 751;
  SCString pgmNrText = "751";
  SCString lwkz;                 // local currency (GV_lwkz)
  long anzModus = 0;             // invoice kind: 0 ordinary, 1 down-payment invoice, 2 offsets down payments
  long gutschrift = 0;           // 1: credit note
  long rechGespeichert = 0;      // 1: a stored invoice is loaded for change
  long ohneBestModus = 0;        // 1: invoice without order reference
  long isn = 0;                  // record number of the last read
  long isn27 = 0;
  long isn129 = 0;               // D129 column 1 of the link last read
  long pf125_13a = 401, pf125_13b = 1228, pf125_13c = 1248;
  long satz146 = 0;              // the record-146 flag
  long aktD129Zeile = -1;        // current link row
  long aktAnzZeile = -1;         // current down-payment row
  long listAuswahl = 2;          // list selector of the dialog
  long stlGalZeile = -1;         // selected row of STL_GAL
  long MultiSteuerAnzahl = 0;
  long steuerDatGeaendert = 0;
  double steuerExtra = 0;        // extra tax result of MultiSteuerRechne mode 3
  double verteilBasis = 0;       // distribution base of the closing amounts
  long aktBstZeile = -1;
  long bepoGefunden = 0;
  long bewStatus22 = 17, bewStatus138 = 17, bewQuelle = 22, bewSchluessel = 2;
  SCString bewPuffer22;
  long bewZuBestellung = 1;
  SCString bestKz;               // order prefix (one character)
  SCString weKz;                 // receipt code (two characters)
  SCString keinDatum = "00000000";
  SCString maxDatum = "99999999";
  long kursGelesen = 0;
  SCString satz146Schluessel;
  SCString kontoVar;             // account of KontoErmitteln
  SCString scriptDatei;          // script file of the run (folder, name, ".KYR")
  long fibuArt = -1;             // interface kind of the financial transfer
  SCString b254;                 // work line of the price-correction script
  SCString konto121Puffer;
  // current tax values
  SCString steuerKz, steuerSatz, steuerFlag, vstSchl, vstText;
  // texts of the state display
  SCString txtJa = "Ja", txtNein = "Nein", txtErfassen = "Erfassen", txtAendern = "Aendern";

  // settings read at start-up
  long einMultiSteuer = 0, einRechDatKurs = 0, einVbRechDat = 0, einVbMngPlanWE = 3, einVbMngPlanB = 2,
       einVbBetr = 1, einVbMngRech = 1, einFeldUrsprungsland = 0, einReNrint = 0, einMaterialKorrektur = 0,
       einMaterialKorrekturVon = 0, einBuText = 0, einSkontoBetrag = 0, einRabattPos = 0, einPreisZuAbAbschl = 0,
       einTLB_Auto = 0;
  SCString einMarkAbZuB = "40", einKontoNichtVerdichten, einZASPorto = "*", einZASFracht = "*",
           einZASVerpackung = "*", einZASZuAb = "*";
  double einTestPosWert = 0, einTestPosWertP = 0, einTestPreisP = 0, einTestRechWert = 0, einTestRechWertP = 0;
  long listZaehler = 0;          // list row counter of pruefRechWert
  SCString einTestFlag[5][2];

  // ======== Record buffers ========
  SCString b1, b6, b22, bM22, b23, b24, b25, b27, b35, b40, b44, b61, b65, b84, b86, b88, b100, b1100, b101, b104,
      b106, b107, bM107, b110, b114, b116, b117, b121, b138;
  SCString b125, b1125, b10125, b11125, bM125;
  SCString b128, b1128, b10128, b11128, bM128;
  SCString b129, b1129, b10129, b11129, bM129;
  SCString b139, bM139, b140, b1140, b10140, b11140, b2140, bM140, bM2140;
  SCString b11401, b11402;
  SCString b252, dd255satz, b256, b257, b258, b259, b260, b1260, b10260, b11260, b300, b301;

  // ======== Position tables ========
  GridRtBase t255dd, D129, BST, BP, FIBU, RE, UPDA, ANZ, ANZb;
  GridRtBase STLfld_GAB, STLfld_RAB, STLfld_GAL, STLfld_RAL, STLfld_REM, STLfld_ANZ, STLfld_SUMM, STLfld_VER,
      STLfld_ZuAbA, STLfld_ZuAbP;
  GridRtBase Vb128B, Vb140A, MuSt, TXR_K, TXR_P, STL_GAB, STL_GAL, STL_RAB, STL_RAL, STL_REM, STL_ZuAbP,
      acpbZUST_P;
  std::array<GridRtBase*, 7> listen{};
  std::vector<long> abschlZeilen_;
  std::vector<char> istAbschl_;
  bool abschlGueltig_ = false;
  std::unordered_map<std::string, std::vector<long>> bpIndex_;
  long bpIndexZeilen_ = 0;
  long bpKaputt_ = -1;  // first BP row too short to hold the key, -1 none

  // ======== List and transfer runs of programs 752 to 755 (runs.cpp) ========
  // Cycle start of the run programs: form, target list, selection values
  // of the transfer; 0 go on, -9 end of the module.
  long laufVorbereiten();
  // Invoice run of 752, 753, 755 over the selected headers: 0 back to the
  // selection dialog, -9 end of the module.
  long rechnungsLauf(long& fibuZeile, long& keineUebergabe);
  // initRech("ALL") that keeps the target list FIBU.
  bool rechZuruecksetzen();
  // Failure report of a transfer line (result in rc): 0 back to the dialog.
  long laufFehler(long rc);
  // End steps of the run programs before the module ends.
  void laufEnde(long fibuZeile);
  // Intrastat report of the invoice being saved (setting INTRASTAT of
  // PGM127 is 1, origin in header field 16, not reported yet): negative ends
  // the save.
  long intrastatBeimSpeichern();
  // Field events of the selection masks of 753-755 (selfields.cpp): 0, or
  // -9 / -10 as the body's result.
  long auswahlFeld(long feld);
  // Closing line "Z#" of an open transfer file, the file closed and the line
  // state reset: 0, or the failing line's result.
  long uebergabeDateiSchliessen();
  // Mask start of the run programs: the target list of 754/755 before the
  // first open, the target with messages and the folder test after the
  // second; 0, or -9.
  long laufMaskeVorbereiten();
  long laufMaskeGeoeffnet();
  SCString auswahlKopie;  // dd255 1000-1299 as last accepted
  // Journal of 753 on the form PGM125 (journal.cpp): 1 printed, 0 print
  // error, -9 a read failed.
  long druckZeile(long zeile);
  long druckUeberschrift();
  long druckBeginn();
  long druckSchliessen();
  long druckSummen(long gruppe);
  long DruckAbschlZuAb(long art);
  long journalRechnung();
  long prtStatus = 0, prtOffen = 0, ersterDruck = 1, kopfGedruckt = 0;
  long fibuZeileAkt = 0, laufIndex = 3, laufModus = 1;
  // Selection of an invoice header (buffer 125, supplier in 1100): 1 take,
  // 0 skip, 2 stop reading.
  long selektRech(long index, long wiederholen);
  long pruefIndex125(long index, long vorher);
  // Supplier run of 754 over record 100: 0 back to the dialog, -9 end.
  long lieferantenLauf();
  long selektLief();
  // Field of a buffer outside the dd255 range from/to (a field the
  // dictionary lacks is never outside).
  bool ausserhalbBereich(long puffer, long feld, long von, long bis);
  void summenLoeschen(long stufe);
  void summeRechAddieren();
  void gesamtSummeAddieren();
  double laufSummen[3][2][7] = {};
  SCString formName, einDiffKto = "99999999", einPathFIBU, einMwstZuAbSpez;
  long einIntrastat = 0, laufProbe = 0, laufErgebnis = 0, laufBelege = 0, intrastatGemeldet = 0;

  // ======== Script hook, rounding ========
  HookRtInstance hookInstanz;
  HookRtDataMWI hookDaten{7201};
  WaehrungRundung rundung;
};

ERP_EXPORT_C int PURINV(int appl);
