// EDIOUT program object: hands delivery notes and invoices of customers with
// remote transmission to a transmission software as fixed-width transfer
// files ("LFD" delivery-note lines with "650" package lines in "LFSCH.DAT",
// "RGD" invoice lines in "RGDAT.DTA"). Every program variable is a member;
// procedures are members split over topic files:
//   ediout.cpp   entry, start modes, start-up, settings, end of the program
//   files.cpp    folder test, exclusive open with numbering, line writer
//   numbers.cpp  transmission numbers (number range "NK488PN")
//   fields.cpp   number texts, code lookups, transliteration, customer
//   history.cpp  transmission history of delivery notes (record type 173)
//   lfd.cpp      the delivery-note line (LFD) and its packaging levels
//   packages.cpp the package lines (650) of a position or contract level
//   rgd.cpp      the invoice transfer line (RGD)
//   write.cpp    writing the delivery-note lines and package lines
//   position.cpp position check, part kind, product position, customer part
//                number and the invoice-line lookup
//   totals.cpp   freight and surcharge lines folded into the invoice line
//   xml.cpp      XML export of EDI messages, cumulative-quantity correction
//   tail.cpp     protocol lines, packaging levels and positions, the end of
//                a delivery note
#pragma once
#include <unordered_map>

#include "contract/contract.h"
#include "erpxml/xml.h"
#include "frame/program.h"
#include "frame/subframe.h"
#include "gridrt/gridrt.h"
#include "runlib/appl.h"
#include "runlib/b2c.h"
#include "runlib/dbs.h"
#include "runlib/export.h"
#include "runlib/fmt.h"
#include "runlib/globals.h"
#include "runlib/scstring.h"
#include "runlib/svc.h"

extern "C" ERP_EXPORT int EDIOUT(int applHandle);

class SCEDIOUT : public _iSCB2C {
 public:
  SCEDIOUT();
  ~SCEDIOUT() override;
  // The program body: start mode, start-up, dialog and run, end.
  void Body();

  // ======== Request records ========
  EASvcFormatValue FormatAnfrage;
  EASvcSysError SysFehlerAnfrage;
  EAInteraction Interaktion;

  // ======== Global-variable bindings ========
  SCGlbVarSTRING GV_startupdata, GV_modul, GV_vers, GV_datum, GV_woche, GV_menue;
  SCGlbVarSTRING GV_abfrtab, GV_firma, GV_loginname, GV_bukennz, GV_teilnr, GV_rest, GV_standort;
  SCGlbVarSTRING GV_IC_selection_xml, GV_reportlinkobject, GV_mostmdd;
  SCGlbVarLONG GV_mostpp, GV_mostfeld;

  // ======== Start ========
  SCString startDaten, auswahlXml, linkObjekt;
  SCString programmNr, abfrTab, firma, datum, woche, loginName, buKennz, teilNrAlt, rest;
  SCString dfueKennz;
  SCString druckTexte;
  long satz145Vorhanden = 0;
  long zeilenLaenge = 1390, paketZeilenLaenge = 654;
  long teilNrGesichert = 0;  // GV_teilnr was copied (normal start)
  long programmEnde = 0;     // a start-up check ended the program

  // ======== Settings of section EDIOUT ========
  long dfueSw = 0;
  SCString transferOrdner;  // "Path1" with one trailing backslash
  SCString kundenArten, produktGruppe, verpackungsGruppe;
  long fracht = 0, feldBestNrDispo = 0, mengeME = 0, verwendung = 0, sysLog = 0;
  long waUnterVerpackung = 0, waZusatzVerpackung = 0;
  SCString labelFixS;
  long einzGewNk = 0, liefTerm = 0, asnNummer = 0, noLSDat = 0;
  SCString batchDatei, batchOrdner, batchName;
  long gruppierungAus = 0;
  SCString dateiLFSCH = "LFSCH.DAT", dateiJLFSCH = "JLFSCH.DAT", dateiTFSCH = "TFSCH.DAT",
           dateiRGDAT = "RGDAT.DTA", dateiWABAR;

  // ======== Record buffers ========
  SCString Teil, Bewegung, Dispo, TeilDispo, TeilVerkauf, Kopf, Kunde, Kunde2, Kunde3, Adresse, Position,
      Rechnungszeile, Uebersetzung, Historie, Vertrag, Satz145, Arbeitspuffer, MaskenKontrolle;

  // ======== Transfer files ========
  long lsDateiZaehler = 0, rechnungsDateiNummer = 0;  // numbering counters of the two files
  long reDateiZaehler = 0;  // invoice files begun in the run (1 after the first open)
  unsigned long letzterDateiStatus = 0;
  // Package line restored from the history of a repeated transmission, the
  // repeat mode (2 = repeated) and the number switch of the run.
  SCString paketZeile;
  long wiederholModus = 0;
  // The delivery-note line being built and the keys of the history.
  SCString ausgabeZeile;
  SCString lieferscheinNr, auftragsNr, positionsNr, unterPositionsNr;
  SCString historienSicherung;
  long paketLfdNr = 0;

  // ======== Start-up (ediout.cpp) ========
  void GlobaleBinden();
  // Steps 7 to 11 of a normal start; false when the program ends.
  bool StartUp();
  bool EinstellungenLesen();
  void Ende();
  SCString Ini(const char* key) const;
  long IniZahl(const char* key) const;
  void Meldung(const SCString& key, const SCString& p1 = "", const SCString& p2 = "");
  void Trace(const SCString& label, const SCString& text) const;

  // ======== Files (files.cpp) ========
  long dateiOeffnen(const SCString& ordner, const SCString& name, const SCString& modus, unsigned long& code);
  long transferDateiOeffnen(const SCString& ordner, const SCString& name, long& zaehler);
  long zeileSchreiben(long handle, const SCString& zeile, const SCString& name);
  SCString dateiIstLeer(const SCString& name, long long& groesse);

  // ======== Numbers (numbers.cpp) ========
  SCString naechsteUebertragungsNr(long position);
  long nummernSchalter() const;

  // ======== Delivery-note line (lfd.cpp) ========
  long vertragsTyp = 0, mitVertrag = 0, vertragGefunden = 0, kopfLsNr = 0, ladungsTeilung = 0, lfdSammeln = 0,
       vertragsPackung = 0, uebertragungsArt = 0, belegZaehler = 0, vertragArtB = 0, packStufe = 0,
       archivStatus = 0, lfdOffen = 0, lfdGebaut = 0, packAnzahl = 0, packAnzahl27 = 0, paketMenge = 0,
       stufenPaketAnzahl = 0, dokumentFehler = 0, verpackungsEinheit = 1;
  double packMenge = 0, zeilenMenge = 0, packGesamtMenge = 0, mengeProPack = 0, mengeProLadung = 0,
         restMenge = 0, ladungsMenge = 0, einzelGewicht = 0, nettoEinzelGewicht = 0, bruttoSumme = 0,
         nettoSumme = 0, tara = 0, innenpackMenge = 0, innenpackGewicht = 0;
  SCString empfaengerNr, abladestelle, werk, standort, lieferantenNr, teilNr, kundenTeilNr, kundenTeilNrPaket,
      teileText1, teileText2, uebertragungsDatei = "LFSCH.DAT", packTeilNr, innenpackCode, letzteTeilNr,
      ersteLsNr;
  GridRtBase lfdTabelle{4};
  long packDatenAnforderung = 0;  // the contract asks for package data (143.41 "1")
  void lfdZeileAufbauen();
  void lfdPackstufeEintragen();
  void vertragsStufenEintragen();
  void teilLesen();
  void Setzen(long pos, long len, const SCString& text);
  SCString Feld(const SCString& satz, long rt, long feld) const;

  // ======== Package lines (packages.cpp) ========
  long packDatenGewuenscht = 0, packFeld = 0, paketPhase = 0, paketNr = 0, einzelnNummerieren = 0,
       innenProAussen = 0, innenZaehler = 0, weitereZaehler = 0, ladungsAnzahl = 0, aussenPaketZaehler = 0;
  double paketRestMenge = 0;
  SCString BewegungKopie;  // the movement copy the document loop keeps
  void paketZeileVorbereiten();
  void paketZeilenAufbauen();
  void paketEinfach();
  void paketVertrag();
  // Collected LFD lines: packages shared between consecutive lines.
  void paketSammlung();
  double offeneMenge = 0, anteil = 1;
  long gleicheVolle = 0, laufFortsetzen = 0, laufAnzahl = 1, nummerBeiPaket = 0;
  SCString aktuelleNr, vorigeTeilNr;
  void labelKennzeichen();
  void PaketSetzen(long pos, long len, const SCString& text);
  void paketSpeichern();

  // ======== Invoice line (rgd.cpp) ========
  SCString rechnungsZeile, vorigeRechnungsZeile, RechnungszeileKopie, rechnungsEmpfaengerNr;
  long rechnungsZeilenLaenge = 979;
  GridRtBase rechnungsTabelle{1};
  double rechnungsMenge = 0, stueckPreis = 0;
  long zuschlagZeile = 0, rechnungOffen = 0, rechnungGeschrieben = 0, rechnungUebertragen = 0,
       rechnungsPosZaehler = 0, rechnungsAusgabe = 1;
  unsigned long rechnungsZeileAdresse = 0;
  // Writing the invoice lines: the open file, one file per invoice with
  // "FileProRE" = "Y" (invoice number -> its open file).
  long rechnungsKanal = -1, rechnungsNrWert = 0, vorigeZeileOffen = 0;
  std::unordered_map<long, long> rechnungsDateien;
  long rechnungsZeileSchreiben();
  void rechnungsDateienSchliessen();
  void rechnungsZeileAufbauen();
  void rechnungsPosEintragen();
  void RgdSetzen(long pos, long len, const SCString& text);

  // ======== Writing the delivery-note lines (write.cpp) ========
  GridRtBase paketTabelle{2}, zusatzPaketTabelle{1}, innenPaketTabelle{1}, weiterePaketTabelle{1};
  long lsKanal = -1;        // open delivery-note transfer file
  long sperrKanal = -1;     // open batch control file
  long historieFund = 0;
  long packAnzahl24 = 0, packAnzahl38 = 0, packAnzahl45 = 0;
  SCString vorigePositionsNr;
  long dateiAusgabe() const;
  // 0 written; -2 a write failed (shown; the program ends, programmEnde 1).
  long lfdZeilenSchreiben();
  long transferZeilenSchreiben();
  bool ZeileAusgeben(const SCString& zeile);

  // ======== Selection dialog and run start (dialog.cpp) ========
  long dialogStatus = 0, feldNummer = 0, ereignisCode = 0, funktionNr = 0, folgeModus = 1, aktuellesFeld = 0;
  // 0 no batch mode, 1 a batch file is set, 2 a batch list is loaded
  long batchStatus = 0;
  SCString batchListe;  // the unread rest of the batch list
  // 1 range left or table ended, 2 an empty batch entry ended the list
  long endeGrund = 0;
  long druckListeOffen = 0, druckListeVertrag = 0;
  SCString Maske(long pos, long len) const;
  void MaskeSetzen(long pos, long len, const SCString& text);
  void MaskeInitialisieren();
  void Dialog();
  void FeldBehandeln();
  void Nachschlagen();
  void BatchListeLaden();
  // The next delivery-note number of the batch list (0: an empty entry).
  long naechsterBatchEintrag();
  // false when the batch entry taken was empty.
  bool BatchSchritt();
  void Lauf();

  // ======== Movement loop and document checks (loop.cpp) ========
  // Weiter: position follows; Naechste: next movement without a reset;
  // Verwerfen: drop the document; Abbruch: the run ends; Ende: the program ends.
  enum class Schritt { Weiter, Naechste, Verwerfen, Abbruch, Ende };
  contract::Vertragssuche vertragsSuche;
  SCString kundenNr, laufEmpfaenger;
  long auftragStatus = 0, erstbelegErledigt = 0, dateienOffen = 0, dokumentOffen = 0, lsBegonnen = 0;
  // the run ended by a contract-type conflict: no "F000047"
  long laufAbgebrochen = 0;
  SCString vorigeBewegung, neueBewegung;
  void belegZuruecksetzen();
  long auftragPruefen();
  void kundeUndAdresseLesen();
  // The sequence file "WABAR.SEQ" on channel 65 (transmission software 0);
  // false when it cannot be opened ("F417001", the program ends).
  bool SequenzDateiOeffnen();
  Schritt BelegPruefen();
  void bewegungsSchleife();
  // End of the loop: "F000047", the files closed; false when the program ends.
  bool SchleifenEnde();
  bool ImBereich() const;
  void DbFehler(long status);
  void Spur(const char* label, const SCString& text) const;
  static SCString Zahl(long wert);

  // ======== Position check and product position (position.cpp) ========
  long positionsArt = 0, positionStatus = 0, teileArt = 0, letzteHauptPos = 0, letzteSetPos = 0;
  long mengenFlag1 = 0, mengenFlag2 = 0, positionenZusammengefasst = 0, volleLadungen = 0;
  double packProLadung = 0, vertragsMengeProPack = 0;
  SCString vorigeLsNr, offeneTeilNr, teileTexte[10];
  // Invoice-line lookup: 0 found, 1 declined, 2 not found, 9 none at all.
  long rechnungsZeileStatus = 0;
  SCString rechnungsNr, abgelehnteRechnungsNr, Abschlusszeile;
  long lsPositionPruefen();
  long dispoPruefen();
  void positionsArtBestimmen();
  // From a taken movement to the end of its position.
  Schritt PositionVerarbeiten();
  Schritt produktPosition();
  void kundenTeilNrLesen();
  void rechnungsZeileSuchen();
  // The buffer blanked with zeros in field 20 after a failed lookup.
  SCString LeereRechnungszeile() const;

  // ======== Freight and surcharge lines (totals.cpp) ========
  long frachtFaellig = 0, frachtGeschrieben = 0;
  SCString frachtRechnungsNr;  // the invoice whose freight was added
  // record address of the invoice line whose surcharge lines were taken
  unsigned long zuschlagVon = 0;
  // record address of the invoice line found last (0: none)
  unsigned long zuschlagAdresse = 0;
  void frachtSummieren();
  long zuschlagSummieren(unsigned long adresse, const SCString& rechnungsNummer);
  // The surcharge step of the next movement (once per invoice line).
  void zuschlagPruefen();
  static bool ZeileAusgeschlossen(const SCString& satz);

  // ======== Loop tail (tail.cpp) ========
  void protokollZeile(long element);
  void belegZaehlerZeigen();
  Schritt produktEnde();
  Schritt packPosition();
  // A packaging level of the contract (24, 27, 38) with its count; false
  // when its part is missing.
  bool packStufeAusgeben(long feld, double anzahl);
  // End of a delivery note; false when the program ends.
  bool lieferscheinEnde();
  void vertragsPackungAbschliessen();

  // ======== XML export and cumulative quantities (xml.cpp) ========
  long xmlSpur = 0;  // setting "SysLog" of the export: traces "XML-Export"
  // Always 0; every row shows M488001 (exported) or M488002 (failed).
  long exportiereAuswahl();
  // 0 exported; else the failure (output date cleared).
  long EDIausgabe(const SCString& belegNr, const SCString& kunde, long art);
  // Mode 1 sets the output date, mode 2 the transmitted mark (or clears the
  // date when `fehlgeschlagen` is not 0); 0, or 9 when a database step fails.
  long markiereNachrichten(const SCString& belegNr, long modus, long fehlgeschlagen);
  long holeSqlDaten(const SCString& belegNr, const SCString& kunde, long art);
  // 0 saved, 1 kind outside 1-4, 99 failed.
  long transformiereUndSpeichere(const SCString& xml, const SCString& belegNr, long art, const SCString& kunde);
  SCString datumIntern(const SCString& datum);
  static SCString comFehlerText(const XmlComError& e);
  void XmlSpur(const SCString& text) const;
  long korrigiereFortschrittszahlen();

  // ======== History (history.cpp) ========
  // `posNr` (not empty): the position number of a collected line in place
  // of the current position's field 11.
  long historieLesen(const SCString& art, const SCString& modus, const SCString& posNr = SCString());
  long naechsterPaketSatz(SCString& satz, long laufendeNr);

  // ======== Field procedures (fields.cpp) ========
  SCString zahlMitNullen(double wert, long breite);
  static SCString leerZuNull(const SCString& text);
  SCString positionDreistellig(const SCString& text);
  SCString einzelGewichtText(double gewicht);
  void bewegungsWertSetzen(double wert);
  static SCString umlauteErsetzen(const SCString& text);
  SCString uebersetzeCode(const SCString& code);
  SCString kennungZuStandort(const SCString& schluessel1, const SCString& schluessel2);
  void kundeLesen(const SCString& nummer);
  long rechnungsPositionLesen(SCString& position, SCString& teil, SCString& uebersetzung, SCString& text1,
                              SCString& text2);
  SCString Formatieren(double wert, const SCString& format);
  // A number into a numeric field in the field's storage form.
  void ZahlFeldSetzen(SCString& satz, long rt, long feld, const SCString& text);
};
