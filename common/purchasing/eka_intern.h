// Private helpers of the purchasing library: the conversions of the
// price-condition lookup (units, currencies, weights, scale checks) and the
// shared formatting steps. Record fields are read and written with the
// frame's field vocabulary (frame/fields.h), record types named by rtype::.
// Not exported.
#pragma once
#include "frame/fields.h"
#include "purchasing/purchasing.h"

namespace eka {

// Resets the answer of the lookup.
void AusgabeLeeren(EAEKA_Kond_Ausg& ausg);

// value in the format of field rt.field (mode 1) into out (rightmost DDl
// characters): 0, or 1 on a format error (out unchanged).
long WertFormatieren(long appl, long rt, long field, double value, SCString& out);
// Rate and unit count of a currency: 0 (1 and 1 for blank or the home
// currency), 1 when the currency record is missing.
long WaehrungsKursLesen(long appl, const SCString& waehrung, double& kurs, long& einheit);
// amount from quelle into ziel through the home currency, formatted to 119.7:
// 0; 1 / 2 source / target currency missing; 3 format error.
long BetragUmrechnen(long appl, SCString& out, const SCString& ziel, const SCString& quelle, double betrag);
// Kilograms per weight unit: 0; 1 blank unit; 2 not configured; 3 configured as 0.
// A blank unit gives factor 1 with status 1.
long GewichtsFaktor(const SCString& einheit, double& faktor);
// weight from quelle into ziel, formatted to 119.7: 0; 1 / 2 source / target
// unit failed; 3 format error.
long GewichtUmrechnen(long appl, SCString& out, const SCString& ziel, const SCString& quelle, double gewicht);
// Factor from the part's stock unit to zielEinheit (record 25) and the third
// factor: 0; 1 part missing; 2 no conversion record; 3 database error;
// 4 format error.
long EinheitenFaktor(long appl, const SCString& zielEinheit, const SCString& teileNr, double& faktor,
                     double& dritterFaktor);
// Checks a scale record against its condition: 0 usable; 1 scale value
// below the scale (or scale of another condition, no up-to flag); 8 up-to
// scale below the value; 9 scale of another condition with the up-to flag.
long StaffelPruefen(const SCString& staffel, const SCString& kondition, long periode, long bisKennzeichen,
                    const SCString& staffelWert, bool vertrag);

// Formats value by format into out (rightmost laenge characters of the
// 22-character result); returns the format error code (0 fits).
long FormatAnwenden(long appl, double wert, const SCString& format, long laenge, SCString& out);
// Shows the format error as a notice: key F000020 (or the caller's), the
// parameter the caller's, else "D<rt>F<field>", else the error code.
void FormatFehlerMelden(long appl, long fehler, unsigned long satzart, unsigned long feld, const SCString& key,
                        const SCString& parameter);

}  // namespace eka
