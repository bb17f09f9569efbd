// The purchasing library: price-condition lookup (question and answer
// records, initialisation, lookup over condition levels, contracts, periods
// and scales), surcharge and discount line values, position weights and the
// formatting of values into record-field formats.
//
// The library is linked into every purchasing and costing module and built
// with hidden visibility, so each module keeps its own copy. PURINV exports
// these functions and records to other modules: it links the variant
// erp_purchasing_exported, compiled without ERP_HIDDEN_COPY, in which
// ERP_EXPORT gives them default visibility (runlib/export.h).
//
// Calling order of a price question: EKA_Kond_Init once per module run,
// then per lookup EKA_Kond_Eing_Init, fill the question, EKA_Kond_Get.
#pragma once
#include "runlib/b2c.h"
#include "runlib/export.h"
#include "runlib/scstring.h"

// The question of a price-condition lookup. Text members are blank-filled to
// the length of the record-118 field they stand for (EKA_Kond_Eing_Init).
class ERP_EXPORT EAEKA_Kond_Eing {
 public:
  unsigned long appl = 0;        // application handle, set by the caller
  unsigned long stufenMax = 0;   // number of level slots (10 after EKA_Kond_Init)
  unsigned long suchModus = 0;   // 0 standard; 1-3 scan (first/lowest/highest);
                                 // 10 contract, then standard; 11-13 contract, then scan
  long letzteStufe = -1;         // index of the last used entry of stufen, -1 none
  DynLONG stufen;                // search levels 1-4 in the order they are tried
  double menge = 0;              // quantity asked for (in mengenEinheit)
  double betrag10 = 0;           // amounts for conditions priced on basis 10, 11, 12
  double betrag11 = 0;
  double betrag12 = 0;
  double gewicht20 = 0;          // weights for conditions priced on basis 20, 21
  double gewicht21 = 0;
  SCString lieferant;            // 118.1 supplier ("!" + blanks: no supplier filter in scans)
  SCString teileNr;              // 118.2 part number
  SCString vertragTeileNr;       // length of 118.2: part number of the contract lookup
  SCString teileGruppe;          // 118.3 part group
  SCString konditionsArt;        // 118.4 condition kind as number text: 5 or 9
  SCString belegArt;             // 118.5 document kind letter
  SCString datum;                // reference date YYYYMMDD
  SCString waehrungsCode;        // 118.9 currency of the answer and of betrag10-12
  SCString gewichtsEinheit;      // 118.37 unit of gewicht20/21
  SCString mengenEinheit;        // 118.10 unit of menge
  SCString preisEinheit;         // 118.10 unit the price is wanted in (blank: mengenEinheit)
};

// The answer of a price-condition lookup.
class ERP_EXPORT EAEKA_Kond_Ausg {
 public:
  long preisQuelle = 0;          // 6 conditions 118/119, 10 contract 164/165
  unsigned long dbStatus = 0;    // database status behind result 99
  long konditionsTyp = 0;        // field 8 of the condition used
  long waehrungsEinheit = 0;     // unit count of the currency (44.5), 1 without conversion
  long staffelErsatz = 0;        // 1 when the price came from the fallback scale
  double preis = 0;
  double nettoPreis = 0;         // price after the scale's discount
  double faktor13 = 0;           // condition factor 13 or the unit conversion's third factor
  double rabatt = 0;             // discount percentage
  double wert29 = 0;             // field 29 of the scale
  double faktor12 = 0;           // condition factor 12 or the unit conversion factor
  long preisGefunden = 0;
  long rabattGefunden = 0;
  long kennzeichen16 = 0;        // 1 when field 16 of the condition is set
  SCString konditionsSatz;       // the condition record
  SCString staffelSatz;          // the scale record
  SCString einheit;              // price unit (length of 118.10)
  SCString preisText;            // price in the format of 119.10
  SCString faktor13Text;         // format of 118.13
  SCString rabattText;           // format of 119.9
  SCString wert29Text;           // 119.29 as stored
  SCString waehrungsEinheitText; // format of 44.5
  SCString faktor12Text;         // format of 118.12
};

// Prepares question and answer once per module run: ten level slots, levels
// from INI PRICE/LEVEL (default 1,2,3,4; module "VNK" always 4,1).
// 0 ok; 200 a level outside 1-4 (levels read so far stay); 201 no level.
ERP_EXPORT long EKA_Kond_Init(EAEKA_Kond_Eing& eing, EAEKA_Kond_Ausg& ausg);
// Blanks the question's texts to their field lengths, datum "00000000",
// numbers 0; appl, suchModus and the levels stay.
ERP_EXPORT void EKA_Kond_Eing_Init(EAEKA_Kond_Eing& eing);

// The lookup. Results: 0 found; 1 found, discount flag with discount 0;
// 2 found, price 0; 3 price 0 and discount 0; 9 nothing found (or fallback
// scale, staffelErsatz 1); 50 amount conversion; 51 weight conversion;
// 52 formatting a result; 53 formatting the quantity; 54 unit conversion;
// 55 currency not readable; 90 unknown price basis; 99 database error
// (dbStatus); 100 document kind; 101 condition kind 0; 102 condition kind
// not 5/9; 103 key missing; 106 mengenEinheit blank; 201 no search level.
ERP_EXPORT long EKA_Kond_Get(EAEKA_Kond_Eing& eing, EAEKA_Kond_Ausg& ausg);

// Values one surcharge/discount line (record 110) of a purchase position
// (record 106) on three base values. ergebnisse: nine doubles (0-2 line
// values, 3-5 copies when the copy switch is set, 6-8 the bases used);
// zeilenKennung: 200 characters, position 1 the line-type code, position 52
// "1" for per-unit lines. Returns the formatting error code of
// kinds 6 and 7, else 0.
ERP_EXPORT long EKA_Zzeile(long appl, const SCString& position106, const SCString& zuschlag110,
                        const double& basis1, const double& basis2, const double& basis3, int unbenutzt,
                        double* ergebnisse, SCString& zeilenKennung, double basisBetrag,
                        double unbenutzt2, double divisor);

// Weight of a purchase position in the position's weight unit (106.68):
// part weight (6.24) x quantity x factor, divided by 6.46 when set (kg),
// then converted to T, G or an INI WEIGHT unit.
ERP_EXPORT double gewicht(long appl, const SCString& position106, const SCString& teil6, double& menge,
                       double& faktor);

// A value in the format of a record field (or a given format), right-aligned
// to the field length. A value that does not fit is reported (message switch
// != 0) with F000020 or the caller's key; the parameter is the caller's, else
// "D<rt>F<field>", else the error code. The text is returned also after an
// error.
ERP_EXPORT SCString EKA_Format(long appl, double wert, int meldung, unsigned long satzart, unsigned long feld);
ERP_EXPORT SCString EKA_Format(long appl, double wert, int meldung, unsigned long satzart, unsigned long feld,
                            SCString meldungsKey, SCString meldungsParameter);
ERP_EXPORT SCString EKA_Format(long appl, double wert, int meldung, SCString format, unsigned long laenge);
ERP_EXPORT SCString EKA_Format(long appl, double wert, int meldung, SCString format, unsigned long laenge,
                            SCString meldungsKey, SCString meldungsParameter);
// The same for print lines: fehler receives the error code (0 before the
// call); blankNull != 0 and value 0 give blanks of the length; zahl receives
// the returned text read as a number.
ERP_EXPORT SCString EKA_Formatprt(long appl, double wert, long meldung, unsigned long satzart, unsigned long feld,
                               int blankNull, double& zahl, long& fehler);
ERP_EXPORT SCString EKA_Formatprt(long appl, double wert, long meldung, unsigned long satzart, unsigned long feld,
                               int blankNull, double& zahl, long& fehler, SCString meldungsKey,
                               SCString meldungsParameter);
ERP_EXPORT SCString EKA_Formatprt(long appl, double wert, long meldung, SCString format, unsigned long laenge,
                               int blankNull, double& zahl, long& fehler);
ERP_EXPORT SCString EKA_Formatprt(long appl, double wert, long meldung, SCString format, unsigned long laenge,
                               int blankNull, double& zahl, long& fehler, SCString meldungsKey,
                               SCString meldungsParameter);
