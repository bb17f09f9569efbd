// Arithmetic of a metal surcharge line (position record type 47, "M" in
// character 9 of field 4) that sales documents and the order import share:
// the metal weight of the line for a quantity, its amount in document
// currency from the stored rate, price unit and factors, and the rounding of
// that amount up to the line's rounding step.
#pragma once
#include "runlib/scstring.h"

namespace modutil {

// Weight of the line: field 149 divided by field 144 (when not 0), times
// the quantity (disposition field 22) and, when not 0, disposition field 34.
double MetallGewicht(const SCString& position, const SCString& dispo);

// Amount of the line for weight `gewicht`: weight × field 142 / field 143
// (0 counts as 1), × field 146 when not 0 and, when field 157 is defined,
// × field 156 when not 0.
double MetallBetrag(const SCString& position, double gewicht);

// The amount text `betrag` (field 28) rounded up to the next multiple of
// `schritt` in the decimals of field 28's format; unchanged when `schritt` is
// not above 0, when the amount already is a multiple, or when the rounded
// value cannot be formatted.
SCString MetallBetragAufSchritt(long appl, const SCString& betrag, double schritt);

}  // namespace modutil
