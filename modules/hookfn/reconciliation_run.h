// One run of the customer-order reconciliation (KA_AB_Abgleich): the run
// state the steps share and the steps themselves, spread over the files
// reconciliation*.cpp. Internal to HOOKFN.
//
// Records are fixed-length texts; a field is addressed by record type and
// field number through the data dictionary. Header fields are always
// addressed with the layout of record type 38 (a quote header, type 49, has
// the same layout); the header is read from and written to the store under
// its own record type.
#pragma once
#include <array>
#include <string>

#include "frame/fields.h"
#include "hookfn/hookfn.h"
#include "runlib/dbs.h"
#include "runlib/scstring.h"

namespace hookfn::recon {

// Header fields are addressed with the layout of the order header; a quote
// header (rtype::ANGEBOTSKOPF) has the same layout, so one constant stands
// for both.
constexpr long kHead = rtype::AUFTRAGSKOPF;

// value formatted in the format of (rt, field) (SvcFormatValue, rounding
// mode 1): true and text right-aligned to the field length, or false on a
// format error (text unchanged).
bool FormatForField(long appl, double value, long rt, long field, SCString& text);
// value rounded in the format of (rt, field) (22-character result read back
// as a number): false on a format error (value unchanged).
bool RoundToField(long appl, double& value, long rt, long field);
// INI switch: the value upper-cased equals "Y" (missing key: off).
bool IniSwitch(const char* section, const char* key);
// value / divisor where a divisor of 0 counts as 1.
inline double Or1(double v) { return v == 0 ? 1 : v; }

enum LineType : long { kNone = 0, kK = 1, kS = 2, kG = 3, kZ = 4, kT = 5, kA = 6, kF = 7 };

// One waiting surcharge of a Z line (surcharge table Zuschlagliste).
struct Zuschlag {
  double proMenge = 0;     // per-quantity flag (47.111)
  double prozent = 0;      // percentage (47.30)
  double betrag = 0;       // amount (47.28)
  double kumulativ = 0;    // cumulative flag (47.79)
  double restanteil = 0;   // remaining-ratio flag (47.80)
};

class Run {
 public:
  Run(unsigned long appl, HookRtInstance& inst, HookRtDataMWI& data, SCString& header, long headerIsn,
      long headerType, long mode, long options, SCString& valueText, long& errorCount, SCString& errorList);
  long Execute();

 private:
  // ---- Frame (reconciliation.cpp) ----
  void Init();
  bool ForeignLockFound();
  bool SameOrder(const SCString& line) const;
  void StartGroup();
  // Reads the line after the current one (0/18 a line, 17 end, else error).
  unsigned long FetchNextLine(SCString& next);
  void SyncHeadCopies();

  // ---- Errors and write-back (reconciliation_errors.cpp) ----
  void AbgleichFehlerBehandeln(long nr, long& fehlerFeld, double fehlerWert,
                               const SCString& erwartetText = SCString());
  // Shorthand: error without a field.
  void Fehler(long nr) {
    long f = 0;
    AbgleichFehlerBehandeln(nr, f, 0);
  }
  void Fehler(long nr, long feld, double wert, const SCString& erwartet = SCString()) {
    AbgleichFehlerBehandeln(nr, feld, wert, erwartet);
  }
  std::string FehlerText(long nr);
  // Locks the stored line (rtype::POSITION) or disposition record (rtype::DISPOSATZ) by key
  // index, stamps the change date (a disposition record also the user),
  // updates it and reads it back into satz; on success gespeichertIsn takes
  // its ISN, a failure ends the run as failed.
  long SatzSchreiben(long rt, long index, SCString& satz, unsigned long& gespeichertIsn);
  long PositionSchreiben(SCString& pos);
  long DispoSchreiben(SCString& dispo);
  long DispoSchreibenWennGeaendert(SCString& dispo, const SCString& alsGelesen, const SCString& schluessel);
  // Formats wert in the field's format and compares it with the stored text
  // of the field in rec: formatFehler when it does not fit (text = the stored
  // text), abweichung when the numeric values differ (text = the new value
  // right-aligned to the field length), 0 when equal.
  long WertPruefen(long rt, long feld, long formatFehler, long abweichung, double wert, SCString& text,
                   const SCString& rec);
  long KopfwertPruefen(long feld, long n, double wert, SCString& text) {
    return WertPruefen(kHead, feld, n, n + 1, wert, text, kopf_);
  }
  long SetwertPruefen(long feld, double wert, SCString& text) {
    return WertPruefen(rtype::POSITION, feld, 31, 30, wert, text, kopfZeile_);
  }
  long PositionswertPruefen(long feld, double wert, SCString& text) {
    return WertPruefen(rtype::POSITION, feld, 32, 33, wert, text, zeile_);
  }
  // Checks and sets field F of the current line to x (errors 32 and 33).
  void PruefenUndSetzen(long feld, double x);
  void SysFehler(unsigned long status);

  // ---- Line checks, values, gross profit, sums (reconciliation_lines.cpp) ----
  bool ZeilenPruefen();
  void PositionswerteAbgleichen();
  void RohertragAbgleichen();
  double RohpreisBestimmen(double& rohkosten, bool& eigenerPreis);
  void PositionSummieren();
  void ZuschlaegeAnwenden();
  void NettowertSchreiben();
  bool TeilLesen(const SCString& teil, SCString& rec);
  double InHauswaehrung(const SCString& line, double betrag);

  // ---- Follow-up lines and group end (reconciliation_groups.cpp) ----
  void FolgezeileSummieren();
  void GruppeAbschliessen(bool naechsteDa, const SCString& naechste);
  void GZeileAbschliessen(bool naechsteDa, const SCString& naechste);
  void SetAbschliessen(bool naechsteDa, const SCString& naechste);
  void KopfzeileSchreiben(bool naechsteDa, const SCString& naechste);

  // ---- Header phase (reconciliation_header.cpp) ----
  void KopfAbgleichen();
  void NettowerteVerteilen();
  long FeldwertRunden(double& wert, long rt, long feld);
  double RohpreisAusFADispo(double vorgabe, const SCString& zeile);

 public:
  // ---- Arguments ----
  unsigned long applU_;
  long appl_;
  HookRtInstance& inst_;
  HookRtDataMWI& data_;
  SCString& kopf_;
  long kopfIsn_;
  long kopfTyp_;   // 38 order; any other value a quote
  long kopfSatzart_;  // record type the header is stored under (38 or 49)
  long modus_;
  long optionen_;
  SCString& wertText_;
  long& fehlerAnzahl_;
  SCString& fehlerListe_;

  // ---- Settings of the run ----
  bool ruhig_ = false;        // called in mode 4
  SCString bukennz_, rest_, lwkz_, sbkurz_, datum6_;
  char praefix_ = ' ';        // position key prefix
  std::array<char, 8> zeilenart_{};  // letters of line types 1..7
  bool abrufauftrag_ = false;        // call-off order
  bool gutschrift_ = false;          // credit note
  bool abschlagKopf_ = false;        // header's order kind is of the down-payment kind
  bool konsiAuftrag_ = false;        // consignment order
  SCString erledigtSchwelle_;        // done-state threshold
  bool nettoSchalter_ = false;       // SLSDOC NETTOWERTF112
  bool rabattSchalter_ = false;      // SLSDOC PGrabatt
  bool parameterSchalter_ = false;   // option 373 and parameter record FK821
  bool rohPreisKonfiguriert_ = false;  // a valid PGM158 RohPreis configuration was met
  long lenPos_ = 0, lenDispo_ = 0, lenKopf_ = 0;

  // ---- Run state ----
  long status_ = 0;
  long abbruch_ = 0;          // abort mark (-1 after a failed write)
  SCString zeile_;            // current line
  SCString dispo_;            // current disposition (blanks when missing)
  bool dispoDa_ = false;      // the current line has a disposition record
  SCString kopfZeile_;        // head-line copy
  SCString letzteK_;          // last K line
  SCString kopfZeileGelesen_; // head line as read
  SCString kopfDispo_;        // head-disposition copy
  SCString kopfDispoGelesen_; // head disposition as read
  SCString setKomponente_;    // the set component found for the current K line
  double gruppePos_ = 0, gruppeZeile_ = 0;  // group key (47.11, 47.12)
  long folgeKz_ = 0;          // follow-up mark: 0 head line, 2 follow-up line
  long zeilentyp_ = kNone;
  long gruppentyp_ = -1;
  unsigned long posIsn_ = 0, dispoIsn_ = 0;
  long zurueckgestellt_ = 0;  // deferred write (errors 33 and 37)
  SCString statusVorher_;     // header's status block (fields 2-4) before the run
  // Part record last read by TeilLesen for the current line: the steps of a
  // line ask for the same part several times.
  bool teilGelesen_ = false;
  bool teilDa_ = false;
  SCString teilNr_;
  SCString teilSatz_;

  // Group sums.
  double abrufMenge_ = 0, abruf25_ = 0, abruf27_ = 0;
  double setWert_ = 0, setRohertrag_ = 0, setBrutto_ = 0;

  // Header sums.
  double WertSumme = 0, WertTeilSumme = 0, RohertragSumme = 0, WertKz18Summe = 0, WertTeilKz18Summe = 0,
         WertKz17Summe = 0, BruttowertSumme = 0, Gewicht39Summe = 0, Gewicht88Summe = 0, Dispo81Summe = 0,
         TeilewertSumme = 0, GruppenrabattSumme = 0, GruppenwertSumme = 0;
  // State extremes.
  SCString hoechsterZustand_ = "10", niedrigsterZustand_ = "60", niedrigsterOffen_ = "60";
  long gezaehlteZeilen_ = 0;
  long alleErledigt_ = 1;
  long typisierteZeile_ = 0;

  // Surcharges.
  std::array<Zuschlag, 51> Zuschlagliste{};  // entries 1..50
  long ZuschlagAnzahl = 0;
  double Zuschlagsumme = 0;
  double Zeilenwert = 0, ZeilenwertTeil = 0, Laufwert = 0, LaufwertTeil = 0;
};

}  // namespace hookfn::recon
